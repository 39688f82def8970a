// Input: hit testing, turning native input into messages, capture, cursor confinement, leave tracking, key
// state, focus and activation.
//
// Sections: hit testing; activation and focus; the pointer grab; turning native input into messages; the input
// functions.
#include "internal/Internal.h"

#include <algorithm>
#include <cstdlib>

namespace Win32::detail {

namespace {

// The right and bottom edges are outside, so two windows that share an edge don't both claim its
// pixels. A rectangle {0, 0, 10, 10} holds (9, 9) but not (10, 9).
bool Contains(const RECT& r, POINT p) {
    return p.x >= r.left && p.y >= r.top && p.x < r.right && p.y < r.bottom;
}

// Visibility and WS_DISABLED are not looked at here; ActivateAnotherThan adds those tests for
// itself when it looks for a successor.
bool Activatable(const Window& w) {
    return IsTopLevel(w) && (w.exStyle & WS_EX_NOACTIVATE) == 0 && !w.destroying;
}

// A colour-key pixel (or a fully transparent layered window) lets the pointer through.
bool KeyedOutAt(const Window& top, POINT screen) {
    if ((top.exStyle & WS_EX_LAYERED) == 0)
        return false;
    // Alpha 0 decides for the whole window before a pixel is read, so it works without a store and
    // whatever the colour key is.
    if ((top.layeredFlags & LWA_ALPHA) != 0 && top.layeredAlpha == 0)
        return true;
    if ((top.layeredFlags & LWA_COLORKEY) == 0 || !top.store)
        return false;
    // The window rectangle is in screen coordinates while the store starts at the window's own
    // corner. A point outside the store, which may be smaller than the rectangle, counts as not
    // keyed out.
    int x = screen.x - top.rect.left;
    int y = screen.y - top.rect.top;
    cairo_surface_t* store = top.store.get();
    if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(store) || y >= cairo_image_surface_get_height(store))
        return false;
    // Cairo may still hold drawing back from the image memory; without the flush the direct read
    // below could see old pixels.
    cairo_surface_flush(store);
    const unsigned char* row =
        cairo_image_surface_get_data(store) + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(store);
    std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
    COLORREF key = top.layeredKey;
    // A COLORREF has red in its low byte, the pixel has it in bits 16 to 23, so red and blue
    // change places. RGB(255, 0, 128) is 0x8000FF as a COLORREF and becomes 0xFF0080 here.
    std::uint32_t keyRgb = (static_cast<std::uint32_t>(GetRValue(key)) << 16) |
                           (static_cast<std::uint32_t>(GetGValue(key)) << 8) | GetBValue(key);
    // The pixel must be fully opaque to match: with a lower alpha, the same colour bits still take
    // the pointer.
    return (pixel >> 24) == 0xFF && (pixel & 0xFFFFFF) == keyRgb;
}

// The deepest window under a point of hwnd's client area that takes input, or null when the point passes
// through hwnd and everything in it.
HWND TakerIn(HWND hwnd, POINT client, POINT screen) {
    WindowSystem& ws = System();
    Window* w = ws.window(hwnd);
    if (w == nullptr)
        return nullptr;
    // Iterates over a copy, because the WM_NCHITTEST sent further down runs window procedures that
    // may create, destroy or reorder children. For the same reason each handle is looked up again
    // before use.
    std::vector<HWND> children = w->children;
    for (HWND child : children) {
        Window* c = ws.window(child);
        // A disabled child is passed over, so the point can still go to a sibling or to the
        // parent. WindowUnder treats a disabled top-level differently and ends the search there.
        if (c == nullptr || (c->style & WS_VISIBLE) == 0 || (c->style & WS_DISABLED) != 0 ||
            (c->exStyle & WS_EX_TRANSPARENT) != 0 || !Contains(c->rect, client))
            continue;
        // A child's rectangle is relative to its parent's client area, so the point is shifted at
        // each level: (50, 40) over a child at (30, 10) becomes (20, 30). If the child's whole
        // subtree declines, the loop goes on to the next sibling.
        if (HWND found = TakerIn(child, {client.x - c->rect.left, client.y - c->rect.top}, screen))
            return found;
    }
    // The procedures asked in the loop may have destroyed this window, and the pointer w must not
    // be trusted after them.
    if (ws.window(hwnd) == nullptr)
        return nullptr;
    // The window itself is asked after its children, in screen coordinates. HTTRANSPARENT is the
    // one answer that declines; any other result counts as a hit.
    if (Send(hwnd, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y))) ==
        HTTRANSPARENT)
        return nullptr;
    return ws.window(hwnd) != nullptr ? hwnd : nullptr;
}

// The casts keep the low 16 bits, so points left of or above the window, common during a capture,
// survive: -5 is packed as 0xFFFB and reads back as -5 when taken as a signed short. If the window
// is gone, the origin is (0, 0) and the screen point passes through unchanged.
LPARAM ClientPointParam(HWND hwnd, POINT screen) {
    Window* w = System().window(hwnd);
    POINT origin = w == nullptr ? POINT{0, 0} : ClientOriginOnScreen(*w);
    return MAKELPARAM(static_cast<WORD>(screen.x - origin.x), static_cast<WORD>(screen.y - origin.y));
}

}  // namespace

// --- Hit testing ------------------------------------------------------------------------------------------------
HWND WindowUnder(POINT screen, bool honourCapture) {
    WindowSystem& ws = System();
    // With honourCapture a live capture window is the answer wherever the point lies. A handle
    // left from a destroyed window fails the lookup and the normal search runs.
    if (honourCapture && ws.window(ws.capture) != nullptr)
        return ws.capture;
    // Copied for the same reason as the children in TakerIn: hit testing sends messages, and their
    // handlers may change the stack.
    std::vector<HWND> stack = ws.topLevels;
    for (HWND top : stack) {
        Window* t = ws.window(top);
        if (t == nullptr || (t->style & WS_VISIBLE) == 0 || t->minimized || !Contains(t->rect, screen) ||
            (t->exStyle & WS_EX_TRANSPARENT) != 0 || KeyedOutAt(*t, screen))
            continue;
        if ((t->style & WS_DISABLED) != 0)
            return nullptr;  // a disabled window swallows the pointer
        // A null result means that the whole tree of this top-level let the point through, so the
        // search continues with the next one in the list.
        if (HWND found = TakerIn(top, {screen.x - t->rect.left, screen.y - t->rect.top}, screen))
            return found;
    }
    return nullptr;
}

// Limits a point to the clip rectangle, or to the screen when there is none. Right and bottom are
// exclusive, so the last position is one less: a clip of {10, 10, 20, 20} turns (25, 5) into (19,
// 10). The inner std::max keeps the upper bound from falling below the lower one, which std::clamp
// does not allow.
POINT KeepInClip(POINT p) {
    WindowSystem& ws = System();
    Backend::Size screen = ws.driver().screenSize();
    RECT bounds{0, 0, std::max(1, screen.width), std::max(1, screen.height)};
    if (ws.clip)
        bounds = *ws.clip;
    p.x = std::clamp(p.x, bounds.left, std::max(bounds.left, bounds.right - 1));
    p.y = std::clamp(p.y, bounds.top, std::max(bounds.top, bounds.bottom - 1));
    return p;
}

// --- Activation and focus ---------------------------------------------------------------------------------------
bool Activate(HWND top, bool tellDriver) {
    WindowSystem& ws = System();
    Window* t = ws.window(top);
    // A null handle is valid and means that no window is active; any other must name a live window
    // that can be activated.
    if (top != nullptr && (t == nullptr || !Activatable(*t)))
        return false;
    if (ws.active == top)
        return true;
    HWND old = ws.active;
    // Set before the messages go out, so handlers already see the new state, and a nested Activate
    // from one of them can be noticed by comparing ws.active afterwards.
    ws.active = top;
    if (Window* o = ws.window(old))
        Send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, o->minimized ? 1 : 0), reinterpret_cast<LPARAM>(top));
    if (ws.active != top)
        return false;  // the deactivated window activated another one itself
    if (top == nullptr) {
        if (ws.focus != nullptr)
            ChangeFocus(nullptr);
        return true;
    }
    PlaceInStack(top, HWND_TOP);
    // Looked up again, since the WM_ACTIVATE handler of the old window may have destroyed this one
    // and left the earlier pointer dangling.
    t = ws.window(top);
    if (t == nullptr)
        return false;
    // Callers pass false for tellDriver when the change was reported by the driver, so it is not
    // sent back to where it came from.
    if (tellDriver && t->surface != 0)
        ws.driver().activate(t->surface);
    Send(top, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, t->minimized ? 1 : 0), reinterpret_cast<LPARAM>(old));
    // The keyboard focus never stays in a window that is no longer active.
    if (ws.focus != nullptr && TopLevelOf(ws.focus) != ws.active)
        ChangeFocus(nullptr);
    // The handlers may have activated something else in the meantime; true means that the window
    // is still the active one at the end.
    return ws.active == top;
}

// Does nothing unless the leaving window is the active one. Its owner is tried first, then the
// top-levels in list order; when none is usable, next stays null and Activate clears both the
// activation and the focus.
void ActivateAnotherThan(HWND leaving) {
    WindowSystem& ws = System();
    if (ws.active != leaving)
        return;
    auto usable = [&](HWND h) {
        Window* w = ws.window(h);
        return h != leaving && w != nullptr && Activatable(*w) && ShownOnScreen(*w) && (w->style & WS_DISABLED) == 0;
    };
    HWND next = nullptr;
    if (Window* l = ws.window(leaving); l != nullptr && usable(l->owner))
        next = l->owner;
    for (std::size_t i = 0; next == nullptr && i < ws.topLevels.size(); ++i) {
        if (usable(ws.topLevels[i]))
            next = ws.topLevels[i];
    }
    Activate(next, true);
}

void ChangeFocus(HWND hwnd) {
    WindowSystem& ws = System();
    if (hwnd != nullptr) {
        // Focus implies activation: the top-level is activated first, and if that is refused the
        // focus stays where it is. When the old focus lies in another top-level, Activate has
        // normally cleared it already, so WM_SETFOCUS then names no previous window.
        HWND top = TopLevelOf(hwnd);
        if (top != ws.active && !Activate(top, true))
            return;
        // Activation runs handlers, which may have destroyed the window that was to get the focus.
        if (ws.window(hwnd) == nullptr)
            return;
    }
    // Read after the activation, because that may have moved or cleared the focus itself.
    HWND old = ws.focus;
    if (old == hwnd)
        return;
    // The focus moves before WM_KILLFOCUS, so the window that loses it already sees itself unfocused.
    ws.focus = hwnd;
    if (ws.window(old) != nullptr)
        Send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (ws.focus != hwnd || hwnd == nullptr)
        return;  // a handler moved the focus on
    if (ws.window(hwnd) != nullptr)
        Send(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(ws.window(old) != nullptr ? old : nullptr), 0);
}

// --- The pointer grab -------------------------------------------------------------------------------------------
void UpdatePointerGrab() {
    // Derives the driver's grab from ws.capture and ws.clip, so it has to run after either of them
    // changes. A clip without a capture is held through the active window's surface; a capture
    // without a clip grabs without confining.
    WindowSystem& ws = System();
    if (ws.capture == nullptr && !ws.clip) {
        ws.driver().ungrabPointer();
        return;
    }
    Window* top = ws.window(TopLevelOf(ws.capture != nullptr ? ws.capture : ws.active));
    Backend::SurfaceId surface = top != nullptr ? top->surface : 0;
    std::optional<Backend::Rect> confine;
    if (ws.clip)
        confine = Backend::Rect{ws.clip->left, ws.clip->top, Width(*ws.clip), Height(*ws.clip)};
    ws.driver().grabPointer(surface, confine);
}

// Drops the references that the input state holds to a window. The fields are cleared directly, so
// no WM_KILLFOCUS, WM_CAPTURECHANGED or WM_ACTIVATE is sent to it. Capture and clip are cleared
// before UpdatePointerGrab, which would otherwise renew the grab for this window.
void ForgetInputOf(HWND hwnd) {
    WindowSystem& ws = System();
    ws.leaveTracked.erase(std::remove(ws.leaveTracked.begin(), ws.leaveTracked.end(), hwnd), ws.leaveTracked.end());
    // A confinement made during a press ends with the window of the press: nobody is left to lift it.
    if (ws.clip && ws.clipOwner == hwnd)
        ws.clip.reset();
    if (ws.clipOwner == hwnd)
        ws.clipOwner = nullptr;
    if (ws.capture == hwnd)
        ws.capture = nullptr;
    UpdatePointerGrab();
    if (ws.focus == hwnd)
        ws.focus = nullptr;
    if (ws.active == hwnd)
        ws.active = nullptr;
    // Otherwise a press on the forgotten window could still count as the first half of a double
    // click.
    if (ws.lastClick.hwnd == hwnd)
        ws.lastClick = {};
}

// --- Turning native input into messages -------------------------------------------------------------------------
namespace {

// Reads the state as of the input cooked so far, not the live keyboard: syncKeys changes when
// CookButton or CookKey handles an event.
bool Down(int key) {
    return System().syncKeys[static_cast<std::size_t>(key)];
}

// CookButton updates the key state before calling this, so a left press carries MK_LBUTTON and the
// matching release does not. A left press with Shift held gives MK_LBUTTON | MK_SHIFT, which is 5.
WPARAM MouseFlags() {
    WPARAM flags = 0;
    if (Down(VK_LBUTTON))
        flags |= MK_LBUTTON;
    if (Down(VK_RBUTTON))
        flags |= MK_RBUTTON;
    if (Down(VK_MBUTTON))
        flags |= MK_MBUTTON;
    if (Down(VK_SHIFT))
        flags |= MK_SHIFT;
    if (Down(VK_CONTROL))
        flags |= MK_CONTROL;
    return flags;
}

UINT ButtonMessage(Backend::PointerButton button, bool press) {
    switch (button) {
        case Backend::PointerButton::Left:
            return press ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        case Backend::PointerButton::Right:
            return press ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        case Backend::PointerButton::Middle:
            return press ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        case Backend::PointerButton::None:
            break;
    }
    return 0;
}

MSG Message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, const Backend::Event& e) {
    return {hwnd, message, wParam, lParam, static_cast<DWORD>(e.timeMs), {e.position.x, e.position.y}};
}

// One WM_MOUSELEAVE for every armed request whose window the pointer is no longer over. The window that holds
// the capture has all of the pointer's events, as a pointer grab keeps them, and is not left until it gives the
// capture up.
void Leaves(HWND under, const Backend::Event& e, std::vector<MSG>& out) {
    WindowSystem& ws = System();
    std::vector<HWND> tracked;
    // The list is emptied and refilled with the requests that stay armed. One that fires is
    // thereby used up, and the window must call TrackMouseEvent again for another leave message.
    tracked.swap(ws.leaveTracked);
    for (HWND h : tracked) {
        if (h == under || h == ws.capture)
            ws.leaveTracked.push_back(h);
        else if (ws.window(h) != nullptr)
            out.push_back(Message(h, WM_MOUSELEAVE, 0, 0, e));
    }
}

// The window that gave up the capture is left now when the pointer is not over it.
void LeaveAfterCapture(HWND old) {
    WindowSystem& ws = System();
    auto it = std::find(ws.leaveTracked.begin(), ws.leaveTracked.end(), old);
    // Posted rather than added to a list of cooked messages, because this runs from SetCapture and
    // ReleaseCapture, outside the cooking of an event.
    if (it != ws.leaveTracked.end() && old != ws.capture && WindowUnder(ws.cursor, false) != old) {
        ws.leaveTracked.erase(it);
        Post(old, WM_MOUSELEAVE, 0, 0);
    }
}

void CookMove(const Backend::Event& e, std::vector<MSG>& out) {
    WindowSystem& ws = System();
    POINT p = KeepInClip({e.position.x, e.position.y});
    // Tested without regard to the capture, because leave tracking needs the window that is really
    // under the pointer. The move itself goes to the capture window if there is one, and it
    // follows the leave messages in the output.
    HWND under = WindowUnder(p, false);
    Leaves(under, e, out);
    HWND target = ws.window(ws.capture) != nullptr ? ws.capture : under;
    if (target != nullptr)
        out.push_back(Message(target, WM_MOUSEMOVE, MouseFlags(), ClientPointParam(target, p), e));
}

// A press on a window of an inactive top-level activates it first, unless the window declines.
bool ActivateForClick(HWND target, UINT message) {
    WindowSystem& ws = System();
    HWND top = TopLevelOf(target);
    Window* t = ws.window(top);
    if (t == nullptr || top == ws.active || !Activatable(*t))
        return true;
    // The result says whether the press is still delivered, apart from whether it activates.
    // MA_ACTIVATE does both, MA_ACTIVATEANDEAT activates and swallows the press, MA_NOACTIVATE
    // just delivers it, and MA_NOACTIVATEANDEAT does neither. An unknown answer such as 0 delivers
    // without activating.
    LRESULT answer = Send(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                          MAKELPARAM(static_cast<WORD>(HTCLIENT), static_cast<WORD>(message)));
    if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT)
        Activate(top, true);
    return answer != MA_ACTIVATEANDEAT && answer != MA_NOACTIVATEANDEAT;
}

UINT DoubleClickOf(UINT message) {
    switch (message) {
        case WM_LBUTTONDOWN:
            return WM_LBUTTONDBLCLK;
        case WM_RBUTTONDOWN:
            return WM_RBUTTONDBLCLK;
        default:
            return message;
    }
}

void CookButton(const Backend::Event& e, std::vector<MSG>& out) {
    WindowSystem& ws = System();
    bool press = e.type == Backend::EventType::PointerPressed;
    int key = ButtonKey(e.button);
    UINT message = ButtonMessage(e.button, press);
    if (key == 0)
        return;
    // Recorded before a target is sought, so the button state stays right even when no window
    // takes the event or the press is swallowed.
    ws.syncKeys[static_cast<std::size_t>(key)] = press;
    POINT p = KeepInClip({e.position.x, e.position.y});
    HWND target = ws.window(ws.capture) != nullptr ? ws.capture : WindowUnder(p, false);
    if (target == nullptr)
        return;
    if (press) {
        // WM_MOUSEACTIVATE and the activation run handlers, so the target is checked again before
        // its class is read below.
        if (!ActivateForClick(target, message) || ws.window(target) == nullptr)
            return;
        Window* w = ws.window(target);
        auto& last = ws.lastClick;
        // The second press must hit the same window with the same button within 500 ms and 2
        // pixels each way, and the class must ask for double clicks. After a press at 1000 ms on
        // (100, 100), one at 1400 ms on (102, 99) is doubled; at 1600 ms it would be a new first
        // press.
        bool doubled = w->cls != nullptr && (w->cls->style & CS_DBLCLKS) != 0 && last.hwnd == target &&
                       last.message == message && e.timeMs - last.time <= 500 && std::abs(last.pos.x - p.x) <= 2 &&
                       std::abs(last.pos.y - p.y) <= 2;
        if (doubled) {
            message = DoubleClickOf(message);
            // Cleared so that a third quick press starts over as a plain press and does not make a
            // second double click.
            last = {};
        } else {
            last = {target, message, e.timeMs, p};
        }
    }
    out.push_back(Message(target, message, MouseFlags(), ClientPointParam(target, p), e));
}

// What a key types when the driver did not say: letters, digits and the control characters of a few keys.
char32_t CharacterOf(int key) {
    bool shift = Down(VK_SHIFT);
    bool caps = System().toggled[VK_CAPITAL];
    // Shift and Caps Lock cancel each other out: one of them gives 'A', both or neither give 'a'.
    if (key >= 'A' && key <= 'Z')
        return static_cast<char32_t>(shift != caps ? key : key - 'A' + 'a');
    // A shifted digit types a symbol that depends on the keyboard layout, so it falls through to
    // 0, meaning no character.
    if (key >= '0' && key <= '9' && !shift)
        return static_cast<char32_t>(key);
    switch (key) {
        case VK_SPACE:
            return U' ';
        case VK_RETURN:
            return U'\r';
        case VK_TAB:
            return U'\t';
        case VK_BACK:
            return U'\b';
        case VK_ESCAPE:
            return U'\x1b';
        default:
            return 0;
    }
}

bool ExtendedKey(int key) {
    return (key >= VK_PRIOR && key <= VK_DOWN) || key == VK_INSERT || key == VK_DELETE || key == VK_RCONTROL;
}

void CookKey(const Backend::Event& e, std::vector<MSG>& out) {
    WindowSystem& ws = System();
    bool down = e.type == Backend::EventType::KeyDown;
    int key = e.virtualKey;
    if (key <= 0 || key >= 256)
        return;
    // The lock flips on the first press; auto-repeat and the release leave it alone, or holding
    // the key would make it flicker.
    if (down && !e.repeat && key == VK_CAPITAL)
        ws.toggled[VK_CAPITAL] = !ws.toggled[VK_CAPITAL];
    ws.syncKeys[static_cast<std::size_t>(key)] = down;
    HWND target = ws.window(ws.focus) != nullptr ? ws.focus : ws.active;
    if (ws.window(target) == nullptr)
        return;
    // Read after the key state was updated. When Alt itself is released this is already false, so
    // the separate test for VK_MENU is what makes that release a WM_SYSKEYUP.
    bool alt = Down(VK_MENU);
    bool system = alt || key == VK_MENU;
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    // The low bits hold a repeat count of 1. Bit 24 marks an extended key, 29 that Alt is held, 30
    // that the key was down before, and 31 a release. Releasing the left arrow without Alt gives
    // 0xC1000001.
    DWORD lParam = 1;
    if (ExtendedKey(key))
        lParam |= 1u << 24;
    if (alt)
        lParam |= 1u << 29;
    if (!down || e.repeat)
        lParam |= 1u << 30;
    if (!down)
        lParam |= 1u << 31;
    MSG m = Message(target, message, static_cast<WPARAM>(key), static_cast<LPARAM>(lParam), e);
    // Kept for presses alone, with the character the driver supplied or, if it gave none, the
    // guess of CharacterOf.
    if (down)
        ws.lastKey = {target, static_cast<WPARAM>(key), m.time, e.character != 0 ? e.character : CharacterOf(key)};
    out.push_back(m);
}

HWND WindowOfSurface(Backend::SurfaceId surface) {
    WindowSystem& ws = System();
    for (HWND top : ws.topLevels) {
        Window* t = ws.window(top);
        // Surface 0 stands for no surface. Without the last test, an event that carries 0 would
        // match the first window that has none.
        if (t != nullptr && t->surface == surface && surface != 0)
            return top;
    }
    return nullptr;
}

void CookSystemEvent(const Backend::Event& e, std::vector<MSG>& out) {
    WindowSystem& ws = System();
    HWND top = WindowOfSurface(e.surface);
    switch (e.type) {
        case Backend::EventType::CloseRequested:
            // The close request becomes a WM_SYSCOMMAND message, so the window's procedure decides
            // what happens. The other events handled here change the window system directly and
            // add nothing to the output.
            if (top != nullptr)
                out.push_back(Message(top, WM_SYSCOMMAND, SC_CLOSE, 0, e));
            break;
        case Backend::EventType::Exposed:
            // As on the original system, an exposed part is painted again: its WM_PAINT also tells a waiting
            // loop that the window is on the screen now.
            if (top != nullptr) {
                cairo_rectangle_int_t r{e.rect.x, e.rect.y, std::max(0, e.rect.width), std::max(0, e.rect.height)};
                RegionPtr region(cairo_region_create_rectangle(&r));
                Invalidate(top, region.get(), false, ChildRule::All);
            }
            break;
        case Backend::EventType::FocusChanged:
            // A loss of focus counts only while that window is still the active one. If the gain
            // of another window was handled first, the late loss changes nothing.
            if (e.focused && top != nullptr && top != ws.active)
                Activate(top, false);
            else if (!e.focused && top != nullptr && top == ws.active)
                Activate(nullptr, false);
            break;
        case Backend::EventType::SurfaceMoved:
            if (top != nullptr)
                SetWindowPos(top, nullptr, e.rect.x, e.rect.y, e.rect.width, e.rect.height,
                             SWP_NOZORDER | SWP_NOACTIVATE | kFromNative);
            break;
        case Backend::EventType::IconicChanged:
            // Acts on a real difference only, so a report of the state the window already has is
            // ignored.
            if (Window* t = ws.window(top); t != nullptr && t->minimized != e.iconic)
                SetMinimized(top, e.iconic, true);
            break;
        case Backend::EventType::DisplayLost:
            // Every loop ends, with the exit code of a failure unless the program was already quitting.
            if (!ws.quitPending)
                ws.quitCode = 1;
            ws.starved = true;
            ws.quitPending = true;
            break;
        default:
            break;
    }
}

}  // namespace

int ButtonKey(Backend::PointerButton button) {
    switch (button) {
        case Backend::PointerButton::Left:
            return VK_LBUTTON;
        case Backend::PointerButton::Right:
            return VK_RBUTTON;
        case Backend::PointerButton::Middle:
            return VK_MBUTTON;
        case Backend::PointerButton::None:
            break;
    }
    return 0;
}

// Replaces one native queue entry by the messages it stands for, which may be none or several. The
// index must refer to an existing entry that holds a native event.
void CookNativeEntry(std::size_t index) {
    WindowSystem& ws = System();
    // Copied and removed before the work starts: cooking calls window procedures that may change
    // the queue, and then neither a reference nor the index would be sure to mean this entry.
    Backend::Event e = ws.queue[index].event;
    ws.queue.erase(ws.queue.begin() + static_cast<std::ptrdiff_t>(index));
    std::vector<MSG> out;
    switch (e.type) {
        case Backend::EventType::PointerMoved:
            CookMove(e, out);
            break;
        case Backend::EventType::PointerLeft:
            // No window is under the pointer now, so every armed request fires except that of the
            // capture holder.
            Leaves(nullptr, e, out);
            break;
        case Backend::EventType::PointerPressed:
        case Backend::EventType::PointerReleased:
            CookButton(e, out);
            break;
        case Backend::EventType::PointerWheel: {
            // The wheel goes to the focus window, or else the active one, not to the window under
            // the pointer. Its position stays in screen coordinates, unlike that of the other
            // mouse messages.
            HWND target = ws.window(ws.focus) != nullptr ? ws.focus : ws.active;
            if (target != nullptr)
                out.push_back(Message(target, WM_MOUSEWHEEL,
                                      MAKEWPARAM(static_cast<WORD>(MouseFlags()), static_cast<WORD>(e.wheelDelta)),
                                      MAKELPARAM(static_cast<WORD>(e.position.x), static_cast<WORD>(e.position.y)), e));
            break;
        }
        case Backend::EventType::KeyDown:
        case Backend::EventType::KeyUp:
            CookKey(e, out);
            break;
        default:
            CookSystemEvent(e, out);
            break;
    }
    // The procedures called while cooking may have changed the queue; the messages go where the entry was, or at
    // the end when the queue shrank below it.
    std::size_t at = std::min(index, ws.queue.size());
    // Advancing the position with each insert keeps the order: for index 2, a leave and a move
    // land at 2 and 3.
    for (const MSG& m : out) {
        QueueEntry entry;
        entry.msg = m;
        ws.queue.insert(ws.queue.begin() + static_cast<std::ptrdiff_t>(at++), entry);
    }
}

}  // namespace Win32::detail

using namespace Win32::detail;

// --- The input functions ----------------------------------------------------------------------------------------
HWND SetCapture(HWND hwnd) {
    WindowSystem& ws = System();
    if (ws.window(hwnd) == nullptr || hwnd == ws.desktop)
        return nullptr;
    HWND old = ws.capture;
    // Changed before WM_CAPTURECHANGED is sent, so the old holder's handler already sees the new
    // one.
    ws.capture = hwnd;
    UpdatePointerGrab();
    if (old != nullptr && old != hwnd && ws.window(old) != nullptr) {
        Send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
        LeaveAfterCapture(old);
    }
    // The handler may have destroyed the old holder, so its handle is returned only if it still
    // names a window.
    return ws.window(old) != nullptr ? old : nullptr;
}

BOOL ReleaseCapture() {
    if (NoSession())
        return 0;
    WindowSystem& ws = System();
    HWND old = ws.capture;
    ws.capture = nullptr;
    // The pointer can stay grabbed after this if a clip rectangle is still set.
    UpdatePointerGrab();
    if (ws.window(old) != nullptr) {
        Send(old, WM_CAPTURECHANGED, 0, 0);
        LeaveAfterCapture(old);
    }
    return TRUE;
}

HWND GetCapture() {
    WindowSystem& ws = System();
    return ws.window(ws.capture) != nullptr ? ws.capture : nullptr;
}

BOOL ClipCursor(const RECT* rect) {
    WindowSystem& ws = System();
    if (rect == nullptr) {
        ws.clip.reset();
        ws.clipOwner = nullptr;
        UpdatePointerGrab();
        return TRUE;
    }
    Backend::Size screen = ws.driver().screenSize();
    RECT r{std::max<LONG>(rect->left, 0), std::max<LONG>(rect->top, 0), std::min<LONG>(rect->right, screen.width),
           std::min<LONG>(rect->bottom, screen.height)};
    // An empty or inverted rectangle still confines to a single point.
    r.right = std::max(r.right, r.left + 1);
    // With the line above this leaves at least one pixel each way. On a screen larger than that,
    // {-50, 10, 200, 5} becomes {0, 10, 200, 11}, a single row.
    r.bottom = std::max(r.bottom, r.top + 1);
    ws.clip = r;
    // Ties the clip to the window that holds the capture, so ForgetInputOf can lift it together
    // with that window. Without a capture there is no owner, and the clip stays until it is
    // replaced or lifted by a null rectangle.
    ws.clipOwner = ws.window(ws.capture) != nullptr ? ws.capture : nullptr;
    // A cursor outside the new clip is moved in at once; the driver's pointer is warped only when
    // the position really changes.
    POINT kept = KeepInClip(ws.cursor);
    if (kept.x != ws.cursor.x || kept.y != ws.cursor.y) {
        ws.cursor = kept;
        ws.driver().warpPointer({kept.x, kept.y});
    }
    UpdatePointerGrab();
    return TRUE;
}

BOOL GetClipCursor(LPRECT rect) {
    if (rect == nullptr)
        return FALSE;
    WindowSystem& ws = System();
    Backend::Size screen = ws.driver().screenSize();
    *rect = ws.clip ? *ws.clip : RECT{0, 0, screen.width, screen.height};
    return TRUE;
}

BOOL GetCursorPos(LPPOINT point) {
    if (point == nullptr)
        return FALSE;
    *point = System().cursor;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    WindowSystem& ws = System();
    // The request is limited to the clip or the screen first, so the stored position and the
    // driver's pointer agree on the limited point.
    POINT p = KeepInClip({x, y});
    ws.cursor = p;
    ws.driver().warpPointer({p.x, p.y});
    return TRUE;
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT event) {
    WindowSystem& ws = System();
    if (event == nullptr)
        return FALSE;
    auto& tracked = ws.leaveTracked;
    if ((event->dwFlags & TME_QUERY) != 0) {
        // Several windows can be armed at once, but a query has room for one and reports the one
        // at the front of the list.
        HWND h = tracked.empty() ? nullptr : tracked.front();
        event->dwFlags = h != nullptr ? TME_LEAVE : 0;
        event->hwndTrack = h;
        return TRUE;
    }
    if (ws.window(event->hwndTrack) == nullptr) {
        Fail(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    HWND hwnd = event->hwndTrack;
    bool armed = std::find(tracked.begin(), tracked.end(), hwnd) != tracked.end();
    if ((event->dwFlags & TME_CANCEL) != 0) {
        if ((event->dwFlags & TME_LEAVE) != 0)
            tracked.erase(std::remove(tracked.begin(), tracked.end(), hwnd), tracked.end());
        return TRUE;
    }
    // Hover tracking is accepted but never reported: nothing in this system asks for it.
    if ((event->dwFlags & TME_LEAVE) == 0 || armed)
        return TRUE;
    if (WindowUnder(ws.cursor, false) != hwnd && hwnd != ws.capture)
        Post(hwnd, WM_MOUSELEAVE, 0, 0);  // the pointer has already left: the leave comes at once
    else
        tracked.push_back(hwnd);
    return TRUE;
}

SHORT GetAsyncKeyState(int virtualKey) {
    WindowSystem& ws = System();
    if (virtualKey <= 0 || virtualKey >= 256)
        return 0;
    // The driver's live answer comes first; the recorded asyncKeys serve when it has none. Only
    // the high bit is reported, with no low bit for a press since the last call.
    std::optional<bool> native = ws.driver().asyncKeyDown(virtualKey);
    bool down = native ? *native : ws.asyncKeys[static_cast<std::size_t>(virtualKey)];
    return down ? static_cast<SHORT>(0x8000) : 0;
}

SHORT GetKeyState(int virtualKey) {
    WindowSystem& ws = System();
    if (virtualKey <= 0 || virtualKey >= 256)
        return 0;
    auto index = static_cast<std::size_t>(virtualKey);
    // Unlike GetAsyncKeyState, this follows the input cooked so far, so a press still waiting in
    // the queue is not seen yet. Caps Lock switched on gives 1 when released, and the high bit as
    // well while it is held.
    SHORT state = ws.syncKeys[index] ? static_cast<SHORT>(0x8000) : 0;
    if (ws.toggled[index])
        state = static_cast<SHORT>(state | 1);
    return state;
}

HWND SetFocus(HWND hwnd) {
    WindowSystem& ws = System();
    // Taken before ChangeFocus, whose activation and messages may move the focus or destroy the
    // old window.
    HWND old = ws.window(ws.focus) != nullptr ? ws.focus : nullptr;
    if (hwnd != nullptr) {
        Window* w = ws.window(hwnd);
        if (w == nullptr || hwnd == ws.desktop) {
            Fail(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        Window* top = ws.window(TopLevelOf(hwnd));
        // Never activated windows never take the keyboard focus, and disabled ones get no keys.
        if (top == nullptr || (top->exStyle & WS_EX_NOACTIVATE) != 0 || (w->style & WS_DISABLED) != 0)
            return nullptr;
    }
    ChangeFocus(hwnd);
    return old;
}

HWND GetFocus() {
    WindowSystem& ws = System();
    return ws.window(ws.focus) != nullptr ? ws.focus : nullptr;
}

HWND GetActiveWindow() {
    WindowSystem& ws = System();
    return ws.window(ws.active) != nullptr ? ws.active : nullptr;
}

HWND SetActiveWindow(HWND hwnd) {
    HWND old = GetActiveWindow();
    HWND top = TopLevelOf(hwnd);
    // Null can mean a failure or that no window was active before; the result does not tell them
    // apart.
    if (top == nullptr || !Activate(top, true))
        return nullptr;
    return old;
}

BOOL SetForegroundWindow(HWND hwnd) {
    HWND top = TopLevelOf(hwnd);
    return top != nullptr && Activate(top, true) ? TRUE : FALSE;
}

HWND GetForegroundWindow() {
    return GetActiveWindow();
}

HWND WindowFromPoint(POINT point) {
    return WindowUnder(point, false);
}

// Looks at direct children only and takes the first whose rectangle holds the point, even if it is
// hidden or disabled, and sends no WM_NCHITTEST. The point is relative to the parent: outside it
// the result is null, inside it but over no child it is the parent.
HWND ChildWindowFromPoint(HWND parent, POINT point) {
    WindowSystem& ws = System();
    Window* p = ws.window(parent);
    if (p == nullptr)
        return nullptr;
    if (point.x < 0 || point.y < 0 || point.x >= Width(p->rect) || point.y >= Height(p->rect))
        return nullptr;
    for (HWND child : p->children) {
        Window* c = ws.window(child);
        if (c != nullptr && Contains(c->rect, point))
            return child;
    }
    return parent;
}

HCURSOR SetCursor(HCURSOR cursor) {
    WindowSystem& ws = System();
    HCURSOR old = ws.currentCursor;
    ws.currentCursor = cursor;
    return old;
}
