// The pointer grab that capture and cursor confinement ask of the driver, and forgetting a window's input state.
#include "internal/Internal.h"

#include <algorithm>

namespace Win32::detail {

void UpdatePointerGrab() {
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

void ForgetInputOf(HWND hwnd) {
    WindowSystem& ws = System();
    ws.leaveTracked.erase(std::remove(ws.leaveTracked.begin(), ws.leaveTracked.end(), hwnd), ws.leaveTracked.end());
    // A confinement made during a press ends with the window of the press: nobody is left to lift it.
    bool released = false;
    if (ws.clipOwner == hwnd) {
        released = ws.clip.has_value();
        ws.clip.reset();
        ws.clipOwner = nullptr;
    }
    if (ws.capture == hwnd) {
        ws.capture = nullptr;
        released = true;
    }
    if (released)
        UpdatePointerGrab();
    if (ws.focus == hwnd)
        ws.focus = nullptr;
    if (ws.active == hwnd)
        ws.active = nullptr;
    if (ws.lastClick.hwnd == hwnd)
        ws.lastClick = {};
}
}  // namespace Win32::detail
