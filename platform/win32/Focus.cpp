// Activation of top-level windows and the keyboard focus.
#include "internal/Internal.h"

namespace Win32::detail {

bool Activatable(const Window& w) {
    return IsTopLevel(w) && (w.exStyle & WS_EX_NOACTIVATE) == 0 && !w.destroying;
}

namespace {

// The uppermost shown, enabled window that the top-level owns, directly or through other owned windows.
HWND EnabledOwnedWindow(HWND top) {
    WindowSystem& ws = System();
    for (HWND h : ws.topLevels) {
        Window* w = ws.window(h);
        if (w == nullptr || h == top || !Activatable(*w) || !ShownOnScreen(*w) || (w->style & WS_DISABLED) != 0)
            continue;
        for (Window* o = ws.window(w->owner); o != nullptr; o = ws.window(o->owner)) {
            if (o->handle == top)
                return h;
        }
    }
    return nullptr;
}

}  // namespace

bool Activate(HWND top, bool tellDriver) {
    WindowSystem& ws = System();
    Window* t = ws.window(top);
    if (top != nullptr && (t == nullptr || !Activatable(*t)))
        return false;
    if (t != nullptr && (t->style & WS_DISABLED) != 0) {
        if (HWND owned = EnabledOwnedWindow(top))
            return Activate(owned, true);  // the driver put the owner first: it learns otherwise
    }
    if (ws.active == top)
        return true;
    HWND old = ws.active;
    ws.active = top;
    if (Window* o = ws.window(old))
        Send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, o->minimized ? 1 : 0), reinterpret_cast<LPARAM>(top));
    if (ws.active != top)
        return false;  // the deactivated window activated another one itself
    if (top == nullptr) {
        NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, nullptr, OBJID_CLIENT, CHILDID_SELF);
        if (ws.focus != nullptr)
            ChangeFocus(nullptr);
        return true;
    }
    PlaceInStack(top, HWND_TOP);
    t = ws.window(top);
    if (t == nullptr)
        return false;
    if (tellDriver && t->surface != 0)
        ws.driver().activate(t->surface);
    Send(top, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, t->minimized ? 1 : 0), reinterpret_cast<LPARAM>(old));
    if (ws.active == top)
        NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, top, OBJID_CLIENT, CHILDID_SELF);
    // The keyboard focus never stays in a window that is no longer active.
    if (ws.focus != nullptr && TopLevelOf(ws.focus) != ws.active)
        ChangeFocus(nullptr);
    return ws.active == top;
}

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
        HWND top = TopLevelOf(hwnd);
        if (top != ws.active && !Activate(top, true))
            return;
        if (ws.window(hwnd) == nullptr)
            return;
    }
    HWND old = ws.focus;
    if (old == hwnd)
        return;
    // The focus moves before WM_KILLFOCUS, so the window that loses it already sees itself unfocused.
    ws.focus = hwnd;
    if (ws.window(old) != nullptr)
        Send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (ws.focus != hwnd)
        return;  // a handler moved the focus on
    if (hwnd == nullptr) {
        NotifyWinEvent(EVENT_OBJECT_FOCUS, nullptr, OBJID_CLIENT, CHILDID_SELF);
        return;
    }
    if (ws.window(hwnd) != nullptr)
        Send(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(ws.window(old) != nullptr ? old : nullptr), 0);
    if (ws.focus == hwnd)
        NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd, OBJID_CLIENT, CHILDID_SELF);
}
}  // namespace Win32::detail
