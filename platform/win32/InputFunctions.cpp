// The input functions: capture, cursor confinement and position, leave tracking, key state, focus and activation.
#include "internal/Internal.h"

#include <algorithm>

using namespace Win32::detail;

namespace {

// The window that gave up the capture is left now when the pointer is not over it.
void LeaveAfterCapture(HWND old) {
    WindowSystem& ws = System();
    auto it = std::find(ws.leaveTracked.begin(), ws.leaveTracked.end(), old);
    // The request is one-shot, so it is erased before the leave is posted. The capture is compared
    // again because the old window's procedure has just run WM_CAPTURECHANGED and may have taken
    // the capture back, in which case it is not left.
    if (it != ws.leaveTracked.end() && old != ws.capture && WindowUnder(ws.cursor, false) != old) {
        ws.leaveTracked.erase(it);
        Post(old, WM_MOUSELEAVE, 0, 0);
    }
}

}  // namespace

HWND SetCapture(HWND hwnd) {
    WindowSystem& ws = System();
    if (ws.window(hwnd) == nullptr || hwnd == ws.desktop)
        return nullptr;
    HWND old = ws.capture;
    // The new holder is stored before the old one is told, so a WM_CAPTURECHANGED handler that
    // asks GetCapture already sees the change.
    ws.capture = hwnd;
    UpdatePointerGrab();
    if (old != nullptr && old != hwnd && ws.window(old) != nullptr) {
        Send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
        LeaveAfterCapture(old);
    }
    // The handle is looked up again because its procedure ran above and may have destroyed the
    // window. A null result can mean a refused request or simply that there was no earlier holder.
    return ws.window(old) != nullptr ? old : nullptr;
}

BOOL ReleaseCapture() {
    if (NoSession())
        return 0;
    WindowSystem& ws = System();
    HWND old = ws.capture;
    // Cleared before the message goes out, since LeaveAfterCapture treats a window that still
    // holds the capture as not left.
    ws.capture = nullptr;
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
    // The request is cut to the screen: on 1920x1080, {-50, 100, 300, 2000} becomes {0, 100, 300,
    // 1080}.
    RECT r{std::max<LONG>(rect->left, 0), std::max<LONG>(rect->top, 0), std::min<LONG>(rect->right, screen.width),
           std::min<LONG>(rect->bottom, screen.height)};
    // An empty or inverted rectangle still confines to a single point.
    r.right = std::max(r.right, r.left + 1);
    r.bottom = std::max(r.bottom, r.top + 1);
    ws.clip = r;
    // The clip is tied to whichever live window holds the capture at this moment, or to none.
    ws.clipOwner = ws.window(ws.capture) != nullptr ? ws.capture : nullptr;
    POINT kept = KeepInClip(ws.cursor);
    // The pointer is warped only when the new clip really moves it, so clipping around its present
    // position causes no native motion.
    if (kept.x != ws.cursor.x || kept.y != ws.cursor.y) {
        ws.cursor = kept;
        ws.driver().warpPointer({kept.x, kept.y});
    }
    UpdatePointerGrab();
    return TRUE;
}

// With no clip set the whole screen is reported, not a failure.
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
    POINT p = KeepInClip({x, y});
    // The stored position changes at once, so GetCursorPos answers with it without waiting for a
    // native event. A point outside the clip is pulled in and the call still succeeds.
    ws.cursor = p;
    ws.driver().warpPointer({p.x, p.y});
    return TRUE;
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT event) {
    WindowSystem& ws = System();
    if (event == nullptr)
        return FALSE;
    auto& tracked = ws.leaveTracked;
    // A query ignores the window passed in and overwrites the structure with the oldest armed
    // request, or with zero flags and a null window when there is none.
    if ((event->dwFlags & TME_QUERY) != 0) {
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
    // A window that is already armed is not added again, so one leave answers repeated requests.
    bool armed = std::find(tracked.begin(), tracked.end(), hwnd) != tracked.end();
    if ((event->dwFlags & TME_CANCEL) != 0) {
        if ((event->dwFlags & TME_LEAVE) != 0)
            tracked.erase(std::remove(tracked.begin(), tracked.end(), hwnd), tracked.end());
        return TRUE;
    }
    // Hover tracking is accepted but never reported: nothing in this system asks for it.
    if ((event->dwFlags & TME_LEAVE) == 0 || armed)
        return TRUE;
    // The capture holder counts as under the pointer wherever the pointer is, the same rule Leaves
    // follows.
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
    // The driver's answer wins when it has one; the recorded asyncKeys are only the fallback.
    std::optional<bool> native = ws.driver().asyncKeyDown(virtualKey);
    bool down = native ? *native : ws.asyncKeys[static_cast<std::size_t>(virtualKey)];
    return down ? static_cast<SHORT>(0x8000) : 0;
}

SHORT GetKeyState(int virtualKey) {
    WindowSystem& ws = System();
    if (virtualKey <= 0 || virtualKey >= 256)
        return 0;
    auto index = static_cast<std::size_t>(virtualKey);
    // syncKeys changes as native events are translated, so this state keeps step with the messages
    // rather than the hardware. A toggled key that is held gives 0x8001, and 0x0001 once released.
    SHORT state = ws.syncKeys[index] ? static_cast<SHORT>(0x8000) : 0;
    if (ws.toggled[index])
        state = static_cast<SHORT>(state | 1);
    return state;
}

HWND SetFocus(HWND hwnd) {
    WindowSystem& ws = System();
    // Taken before ChangeFocus, which replaces it. A null hwnd skips the checks below and clears
    // the focus.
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
    // Read before Activate changes it. The caller gets null both when activation fails and when no
    // window was active before.
    HWND old = GetActiveWindow();
    HWND top = TopLevelOf(hwnd);
    if (top == nullptr || !Activate(top, true))
        return nullptr;
    return old;
}

BOOL SetForegroundWindow(HWND hwnd) {
    HWND top = TopLevelOf(hwnd);
    return top != nullptr && Activate(top, true) ? TRUE : FALSE;
}

HWND GetForegroundWindow() {
    // A single active window serves the whole system, so foreground and active are the same here.
    return GetActiveWindow();
}

HWND WindowFromPoint(POINT point) {
    return WindowUnder(point, false);
}

HWND ChildWindowFromPoint(HWND parent, POINT point) {
    WindowSystem& ws = System();
    Window* p = ws.window(parent);
    if (p == nullptr)
        return nullptr;
    // The point is relative to the parent, and the far edges are outside: a width of 100 accepts x
    // from 0 to 99.
    if (point.x < 0 || point.y < 0 || point.x >= Width(p->rect) || point.y >= Height(p->rect))
        return nullptr;
    // Only direct children are tried, and the first match in list order wins, whether or not it is
    // visible or enabled. A point over no child yields the parent itself.
    for (HWND child : p->children) {
        Window* c = ws.window(child);
        if (c != nullptr && PtInRect(&c->rect, point))
            return child;
    }
    return parent;
}

HCURSOR SetCursor(HCURSOR cursor) {
    WindowSystem& ws = System();
    HCURSOR old = ws.currentCursor;
    // The handle is only recorded here; no driver call is made.
    ws.currentCursor = cursor;
    return old;
}
