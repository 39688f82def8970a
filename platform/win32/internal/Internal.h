#pragma once
// The window system's internal operations shared between its files, grouped by the file that defines them.

#include "State.h"
#include "WinUser.h"

#include <cstdint>
#include <optional>

namespace Win32::detail {

// Functions that take a handle, and that clean-up code calls, fail when no session runs instead of starting
// one: a handle of an ended session names nothing, and a destructor running after the end must not open a
// display.
inline bool NoSession() {
    return SystemIfRunning() == nullptr;
}

// --- WindowTree.cpp ---------------------------------------------------------------------------------------------
bool IsTopLevel(const Window& w);
HWND TopLevelOf(HWND hwnd);
// Where the window's client origin lies on the screen, and in its top-level's backing store.
POINT ClientOriginOnScreen(const Window& w);
POINT OriginInTop(const Window& w);
int Width(const RECT& r);
int Height(const RECT& r);
// Shown on the screen: the window and all its ancestors are visible and its top-level is not minimised.
bool ShownOnScreen(const Window& w);
bool IsAncestorOf(HWND ancestor, HWND hwnd);  // also true when both are the same window
std::vector<HWND>* SiblingsOf(const Window& w);
// Z-order of top-levels: topmost band first, owned windows above their owners; the driver follows.
void NormaliseStack();
void SyncStack();
void PlaceInStack(HWND hwnd, HWND insertAfter);

// --- Painting.cpp -----------------------------------------------------------------------------------------------
enum class ChildRule { Default, All, None };
// Adds to the update region (client coordinates; null region: the whole client area) and, by the rule, to the
// children's. Default: the children too, unless the window has WS_CLIPCHILDREN.
void Invalidate(HWND hwnd, const cairo_region_t* region, bool erase, ChildRule rule);
void Validate(HWND hwnd, const cairo_region_t* region, ChildRule rule);
// The part of the client area that drawing may touch: inside every ancestor, outside the siblings above it (and
// its children with WS_CLIPCHILDREN); transparent siblings (group boxes) cover nothing. Client coordinates.
RegionPtr VisibleRegion(const Window& w);
// The first window that needs a WM_PAINT, parents before children and lower siblings before upper ones.
HWND FindWindowToPaint(HWND filter);
// Sends the WM_PAINT the window (and by the rule its children) needs, now.
void PaintNow(HWND hwnd, ChildRule rule);
// Sends one WM_PAINT; a procedure that neither begins painting nor validates is taken to have painted, so that
// it is not asked again forever.
void DispatchPaint(HWND hwnd);
// Shows a region of a top-level's backing store (store coordinates) on the screen.
void Present(HWND top, const cairo_region_t* region);
// Makes the backing store match the window's size, keeping the old pixels where they still fit.
void FitStore(Window& top);
void FreeContextsOf(HWND hwnd);
// The colour of a brush: a solid brush or a COLOR_x + 1 value. False for anything else.
bool BrushColour(HBRUSH brush, COLORREF* colour);

// --- DefWindowProc.cpp ------------------------------------------------------------------------------------------
// Hands the window's big and small icons (WM_SETICON) to its native surface.
void PushIcons(const Window& w);

// --- Layered.cpp ------------------------------------------------------------------------------------------------
// A COLORREF (0x00BBGGRR) as the 0x00RRGGBB of a colour key and of backing-store pixels.
std::uint32_t RgbOfColorref(COLORREF colour);
// Tells the driver how a top-level's pixels and input area are shaped (colour key, opacity, input transparency).
void PushShape(const Window& w);

// --- WindowClasses.cpp ------------------------------------------------------------------------------------------
std::shared_ptr<WindowClass> FindClass(LPCWSTR nameOrAtom);

// --- Resources.cpp ----------------------------------------------------------------------------------------------
// The resources of a module handle; null names the program's module.
const ResourceModule* ModuleOf(HINSTANCE instance);
// A resource name as a numeric id ("#129" or MAKEINTRESOURCE(129)); 0 when it is neither.
UINT ResourceId(LPCWSTR name);

// --- Messages.cpp -----------------------------------------------------------------------------------------------
LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void DropMessagesFor(HWND hwnd);

// --- HitTesting.cpp ---------------------------------------------------------------------------------------------
// The window under a screen point: capture first when asked, then z-order; hidden, disabled and transparent
// windows and colour-key pixels let the point through.
HWND WindowUnder(POINT screen, bool honourCapture);
// The top-level window a screen point reaches (disabled ones included), or null.
HWND TopLevelUnder(POINT screen);
POINT KeepInClip(POINT p);

// --- Focus.cpp --------------------------------------------------------------------------------------------------
// A top-level that may become the active window.
bool Activatable(const Window& w);
// Makes the top-level the active window. A disabled one that owns an enabled window (the modal dialog or message
// box it waits for) gives the activation to that window instead.
bool Activate(HWND top, bool tellDriver);
void ActivateAnotherThan(HWND leaving);
void ChangeFocus(HWND hwnd);

// --- PointerGrab.cpp --------------------------------------------------------------------------------------------
void UpdatePointerGrab();
void ForgetInputOf(HWND hwnd);

// --- InputTranslation.cpp ---------------------------------------------------------------------------------------
// Turns the native entry at the queue index into messages, in place (possibly none).
void TranslateNativeEntry(std::size_t index);
// The virtual key of a pointer button (VK_LBUTTON, ...), 0 for none.
int ButtonKey(Backend::PointerButton button);

// --- Timers.cpp -------------------------------------------------------------------------------------------------
std::optional<std::uint64_t> NextTimerDueAt();
bool TakeDueTimer(MSG* msg, HWND filter, bool remove);
void KillTimersOf(HWND hwnd);

// --- WindowLifecycle.cpp ----------------------------------------------------------------------------------------
void SetVisible(HWND hwnd, bool visible, bool activate);
// Minimises or restores a top-level; fromNative: the driver reported it, so it is not told again.
void SetMinimized(HWND hwnd, bool minimized, bool fromNative);

// --- Geometry.cpp -----------------------------------------------------------------------------------------------
// A rectangle the window can take: sizes never negative and never beyond what a backing store can hold.
RECT ClampedRect(const Window& w, RECT r);
// The same for a place and a size of any int, worked out without overflow.
RECT ClampedRect(const Window& w, std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height);
// A SetWindowPos flag of our own: the driver reported the move, so it is not told again.
constexpr UINT kFromNative = 0x80000000u;
// Moves and sizes a window (rectangle in its parent's client coordinates, or on the screen for a top-level),
// invalidating what the move uncovers and tells the driver; sends no message.
bool MoveTo(HWND hwnd, RECT rect, UINT flags);

// --- Images.cpp -------------------------------------------------------------------------------------------------
// The icon's images as surfaces, for the driver.
std::vector<cairo_surface_t*> IconImages(HICON icon);

// --- SystemInfo.cpp ---------------------------------------------------------------------------------------------
void Fail(DWORD error);

}  // namespace Win32::detail
