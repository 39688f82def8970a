// Gdiplus::Graphics for a window: the drawing layer declares it, the window system defines it, because only the
// window system knows what a window handle names. The graphics owns a context from GetDC and hands it back
// through the context's release hook when it is destroyed.
#include "Graphics.h"

#include "DeviceContext.h"
#include "WinUser.h"

namespace {

void ReleaseWindowContext(HDC__* self) {
    ReleaseDC(self->window, self);
}

HDC TakeWindowContext(HWND hwnd) {
    if (!IsWindow(hwnd))
        return nullptr;  // an invalid handle gives an invalid graphics, never a context on the screen
    HDC dc = GetDC(hwnd);
    if (dc != nullptr)
        dc->release = ReleaseWindowContext;
    return dc;
}

}  // namespace

Gdiplus::Graphics::Graphics(HWND hwnd) : Graphics(TakeWindowContext(hwnd), OwnsContext{}) {}
