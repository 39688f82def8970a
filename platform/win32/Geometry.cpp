// Geometry: window and client rectangles, moving and sizing, z-order changes, coordinate mapping and the
// rectangle helpers.
//
// A window may be asked for any place and size: negative sizes become 0, sizes beyond what a backing store can hold
// are cut down (top-levels to twice the screen, children to 32767 pixels) and coordinates are held to 2^24, all
// worked out in 64 bits, so no request can overflow, crash or exhaust memory.
//
// Sections: clamping and moving; window positions; mapping; rectangles.
#include "internal/Internal.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Win32::detail {

namespace {

// Equals 16777216. A left edge held to this plus a child's largest width reaches 16809983, well
// inside a 32-bit LONG.
constexpr std::int64_t kMaxCoordinate = 1 << 24;
constexpr std::int64_t kMaxChildExtent = 32767;

// The limit for one axis. A top-level gets twice the screen but at least 1024, so a very small
// screen still allows a usable window: a 1920 x 400 screen gives 3840 across and 1024 down,
// because 2 * 400 is below the floor.
std::int64_t MaxExtent(const Window& w, bool horizontal) {
    if (!IsTopLevel(w))
        return kMaxChildExtent;
    Backend::Size screen = System().driver().screenSize();
    return std::max<std::int64_t>(1024, 2 * static_cast<std::int64_t>(horizontal ? screen.width : screen.height));
}

}  // namespace

// --- Clamping and moving ----------------------------------------------------------------------------------------
RECT ClampedRect(const Window& w, std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height) {
    // Place and size are clamped separately and the far edges are added afterwards, so a window
    // asked for beyond the limit is pushed back whole instead of losing width or height.
    std::int64_t left = std::clamp<std::int64_t>(x, -kMaxCoordinate, kMaxCoordinate);
    std::int64_t top = std::clamp<std::int64_t>(y, -kMaxCoordinate, kMaxCoordinate);
    width = std::clamp<std::int64_t>(width, 0, MaxExtent(w, true));
    height = std::clamp<std::int64_t>(height, 0, MaxExtent(w, false));
    // Narrowing to LONG loses nothing here because both terms of each sum are already bounded.
    return {static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(left + width),
            static_cast<LONG>(top + height)};
}

RECT ClampedRect(const Window& w, RECT r) {
    // The subtraction is widened first, since right - left of two extreme LONG values does not fit
    // in 32 bits. An inverted rectangle collapses onto its left or top edge: {10, 10, 4, 30} has
    // width -6, which becomes 0, and the result is {10, 10, 10, 30}.
    return ClampedRect(w, r.left, r.top, std::int64_t{r.right} - r.left, std::int64_t{r.bottom} - r.top);
}

// Stores a new rectangle and brings the surface, the backing store and the painting into line with
// it. It returns true only when the stored rectangle changed, and of the flags it reads just
// SWP_NOREDRAW and kFromNative. The WM_WINDOWPOS messages are left to SetWindowPos.
bool MoveTo(HWND hwnd, RECT rect, UINT flags) {
    WindowSystem& ws = System();
    Window* w = ws.window(hwnd);
    if (w == nullptr)
        return false;
    RECT next = ClampedRect(*w, rect);
    RECT old = w->rect;
    // The comparison uses the clamped rectangle, so an oversized request for a window already at
    // the limit counts as no change and causes no repaint.
    if (EqualRect(&next, &old))
        return false;
    bool resized = Width(next) != Width(old) || Height(next) != Height(old);
    bool redraw = (flags & SWP_NOREDRAW) == 0;
    // The new rectangle must be in place before the calls below, which are handed only the window
    // or its handle. The copy in old keeps the previous place for the repaint.
    w->rect = next;
    if (IsTopLevel(*w)) {
        // A change that carries kFromNative is not passed back to the driver.
        if (w->surface != 0 && (flags & kFromNative) == 0)
            ws.driver().moveSurface(w->surface, {next.left, next.top, Width(next), Height(next)});
        // A top-level that only moved keeps its store and its pixels. With SWP_NOREDRAW the store
        // is still fitted to the new size and only the repaint is skipped.
        if (resized) {
            FitStore(*w);
            if (redraw)
                Invalidate(hwnd, nullptr, true, ChildRule::All);
        }
        return true;
    }
    if (redraw && (w->style & WS_VISIBLE) != 0) {
        // The parent shows again where the window was and paints under where it is; the window repaints whole.
        cairo_rectangle_int_t before{old.left, old.top, Width(old), Height(old)};
        cairo_rectangle_int_t after{next.left, next.top, Width(next), Height(next)};
        RegionPtr region(cairo_region_create_rectangle(&before));
        // Both rectangles are in the parent's client coordinates, as a child's rect is. The region
        // holds the two places and not their bounding box: a child moved from x 0..20 to 100..120
        // leaves the strip 20..100 alone.
        cairo_region_union_rectangle(region.get(), &after);
        Invalidate(w->parent, region.get(), true, ChildRule::Default);
        Invalidate(hwnd, nullptr, true, ChildRule::All);
    }
    return true;
}

}  // namespace Win32::detail

using namespace Win32::detail;

// --- Window positions -------------------------------------------------------------------------------------------
BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    Window* w = System().window(hwnd);
    if (w == nullptr || rect == nullptr) {
        Fail(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // A child's rect is relative to its parent, so only its size can be used here and the position
    // has to come from the screen origin.
    POINT origin = ClientOriginOnScreen(*w);
    *rect = {origin.x, origin.y, origin.x + Width(w->rect), origin.y + Height(w->rect)};
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    Window* w = System().window(hwnd);
    if (w == nullptr || rect == nullptr) {
        Fail(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = {0, 0, Width(w->rect), Height(w->rect)};
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    // Goes through SetWindowPos so that the window gets the same messages as for any other move.
    // The null insertAfter has no effect because SWP_NOZORDER is set.
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint != FALSE ? 0 : SWP_NOREDRAW));
}

// Asks the window first, then moves, restacks, shows, hides or activates it, and finally reports
// the result. The handlers that run on the way may destroy the window, so the pointer is looked up
// again after such steps and never carried across them.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    WindowSystem& ws = System();
    Window* w = ws.window(hwnd);
    if (w == nullptr || hwnd == ws.desktop) {
        Fail(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The handler can edit this structure: its place, size and hwndInsertAfter are read back
    // below. kFromNative is internal and is masked out of what programs see, while MoveTo still
    // receives it through flags.
    WINDOWPOS pos{hwnd, insertAfter, x, y, width, height, flags & ~kFromNative};
    Send(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if ((w = ws.window(hwnd)) == nullptr)
        return FALSE;
    // Read after the message, because the handler may itself have moved the window. The comparison
    // at the end then measures this call's change alone.
    RECT before = w->rect;
    // Any int is a request: the place is worked out in 64 bits and held to the window system's limits.
    const bool moves = (flags & SWP_NOMOVE) == 0;
    const bool sizes = (flags & SWP_NOSIZE) == 0;
    // An axis that is not to change takes its values from before. With SWP_NOSIZE and x = 5, y =
    // 7, a window at {0, 0, 100, 50} gets {5, 7, 105, 57}.
    RECT target = ClampedRect(*w, moves ? pos.x : before.left, moves ? pos.y : before.top,
                              sizes ? pos.cx : Width(before), sizes ? pos.cy : Height(before));
    MoveTo(hwnd, target, flags);
    if ((flags & SWP_NOZORDER) == 0 && ws.window(hwnd) != nullptr) {
        PlaceInStack(hwnd, pos.hwndInsertAfter);
        if (!IsTopLevel(*ws.window(hwnd)) && (flags & SWP_NOREDRAW) == 0)
            Invalidate(hwnd, nullptr, true, ChildRule::All);  // it may now show above siblings it was under
    }
    bool activate = (flags & SWP_NOACTIVATE) == 0;
    // Showing wins when both show and hide are given. With neither, activation applies only to a
    // top-level that is already visible, so a plain move never activates a child or brings up a
    // hidden window.
    if ((flags & SWP_SHOWWINDOW) != 0)
        SetVisible(hwnd, true, activate);
    else if ((flags & SWP_HIDEWINDOW) != 0)
        SetVisible(hwnd, false, false);
    else if (activate && ws.window(hwnd) != nullptr && IsTopLevel(*ws.window(hwnd)) && IsWindowVisible(hwnd))
        Activate(hwnd, true);
    // The request was carried out before the window went away, so this still counts as success,
    // unlike a window destroyed by WM_WINDOWPOSCHANGING.
    if ((w = ws.window(hwnd)) == nullptr)
        return TRUE;
    // Only what changed is reported, so a window is not laid out again for a move that did not happen.
    WINDOWPOS done{hwnd,           pos.hwndInsertAfter, w->rect.left,        w->rect.top,
                   Width(w->rect), Height(w->rect),     flags & ~kFromNative};
    // Bits are only added to the caller's flags. A window already at the requested place that gets
    // a new width is reported with SWP_NOMOVE but without SWP_NOSIZE.
    if (w->rect.left == before.left && w->rect.top == before.top)
        done.flags |= SWP_NOMOVE;
    if (Width(w->rect) == Width(before) && Height(w->rect) == Height(before))
        done.flags |= SWP_NOSIZE;
    Send(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
    // Both bits set means that neither place nor size changed, and then no location event is
    // raised.
    if ((done.flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
        NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, hwnd, OBJID_CLIENT, CHILDID_SELF);
    return TRUE;
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD, BOOL, DWORD) {
    // No window has a non-client area here: the window rectangle is the client rectangle.
    return rect != nullptr ? TRUE : FALSE;
}

// --- Mapping ----------------------------------------------------------------------------------------------------
namespace {

// The screen position of a window's client origin; the desktop and null are the screen itself.
bool OriginOf(HWND hwnd, POINT* origin) {
    WindowSystem& ws = System();
    if (hwnd == nullptr || hwnd == ws.desktop) {
        *origin = {0, 0};
        return true;
    }
    Window* w = ws.window(hwnd);
    // The output is left unset on failure, so callers must test the result before using it.
    if (w == nullptr)
        return false;
    *origin = ClientOriginOnScreen(*w);
    return true;
}

}  // namespace

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    POINT origin;
    // Null is refused here although OriginOf takes it for the screen; MapWindowPoints does accept
    // it.
    if (point == nullptr || hwnd == nullptr || !OriginOf(hwnd, &origin))
        return FALSE;
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    POINT origin;
    if (point == nullptr || hwnd == nullptr || !OriginOf(hwnd, &origin))
        return FALSE;
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

// Every point is shifted by the difference of the two origins. From a window at (100, 50) to one
// at (30, 20) the shift is (70, 30), so (5, 5) becomes (75, 35).
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT a;
    POINT b;
    if (!OriginOf(from, &a) || !OriginOf(to, &b)) {
        Fail(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LONG dx = a.x - b.x;
    LONG dy = a.y - b.y;
    // A null array is allowed: the caller still gets the offset.
    for (UINT i = 0; points != nullptr && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // The low word is the x shift and the high word the y shift, each cut to 16 bits. Two windows
    // with the same origin also give 0, the value returned on failure.
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

// --- Rectangles -------------------------------------------------------------------------------------------------
BOOL PtInRect(const RECT* rect, POINT point) {
    // Left and top edges are inside, right and bottom are outside, so a point on the border of two
    // adjoining rectangles belongs to just one of them. An empty or inverted rectangle contains no
    // point.
    return rect != nullptr && point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
                   point.y < rect->bottom
               ? TRUE
               : FALSE;
}

namespace {

// A coordinate plus an offset, held to the range of LONG instead of overflowing.
LONG Shifted(LONG value, std::int64_t by) {
    return static_cast<LONG>(std::clamp<std::int64_t>(std::int64_t{value} + by, std::numeric_limits<LONG>::min(),
                                                      std::numeric_limits<LONG>::max()));
}

}  // namespace

BOOL InflateRect(LPRECT rect, int dx, int dy) {
    if (rect == nullptr)
        return FALSE;
    // The offset is widened before it is negated, because the negative of the smallest int does
    // not fit in an int. Negative offsets shrink and may invert: {0, 0, 10, 10} by -6 becomes {6,
    // 6, 4, 4}, which IsRectEmpty reports as empty.
    rect->left = Shifted(rect->left, -std::int64_t{dx});
    rect->top = Shifted(rect->top, -std::int64_t{dy});
    rect->right = Shifted(rect->right, dx);
    rect->bottom = Shifted(rect->bottom, dy);
    return TRUE;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
    if (rect == nullptr)
        return FALSE;
    // Each edge is held to the range separately, so a rectangle pushed against the limit gets
    // narrower instead of wrapping round.
    rect->left = Shifted(rect->left, dx);
    rect->right = Shifted(rect->right, dx);
    rect->top = Shifted(rect->top, dy);
    rect->bottom = Shifted(rect->bottom, dy);
    return TRUE;
}

BOOL IsRectEmpty(const RECT* rect) {
    return rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top ? TRUE : FALSE;
}

BOOL IntersectRect(LPRECT result, const RECT* a, const RECT* b) {
    if (result == nullptr || a == nullptr || b == nullptr)
        return FALSE;
    // Built in a local, so result may be the same rectangle as a or b. Rectangles that only touch
    // do not intersect: {0, 0, 10, 10} and {10, 0, 20, 10} give left = right = 10, which is empty.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        *result = {0, 0, 0, 0};
        return FALSE;
    }
    *result = r;
    return TRUE;
}

BOOL UnionRect(LPRECT result, const RECT* a, const RECT* b) {
    if (result == nullptr || a == nullptr || b == nullptr)
        return FALSE;
    bool emptyA = IsRectEmpty(a) != FALSE;
    bool emptyB = IsRectEmpty(b) != FALSE;
    if (emptyA && emptyB) {
        *result = {0, 0, 0, 0};
        return FALSE;
    }
    // An empty rectangle adds nothing, not even its position: {0, 0, 0, 0} with {50, 50, 60, 60}
    // gives the second one and not {0, 0, 60, 60}.
    if (emptyA || emptyB) {
        *result = emptyA ? *b : *a;
        return TRUE;
    }
    *result = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
               std::max(a->bottom, b->bottom)};
    return TRUE;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
    // Compares coordinates exactly, so two empty rectangles at different places are unequal, and
    // so are two null pointers.
    return a != nullptr && b != nullptr && a->left == b->left && a->top == b->top && a->right == b->right &&
                   a->bottom == b->bottom
               ? TRUE
               : FALSE;
}

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
    if (rect == nullptr)
        return FALSE;
    *rect = {left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) {
    return SetRect(rect, 0, 0, 0, 0);
}

BOOL CopyRect(LPRECT to, const RECT* from) {
    if (to == nullptr || from == nullptr)
        return FALSE;
    *to = *from;
    return TRUE;
}
