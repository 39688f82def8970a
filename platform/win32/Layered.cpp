// Layered top-level windows: a colour key whose pixels are transparent to the eye and to the pointer, a
// constant opacity, and WS_EX_TRANSPARENT windows that all pointer input passes through.
#include "internal/Internal.h"

namespace Win32::detail {

std::uint32_t RgbOfColorref(COLORREF colour) {
    return (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}

void PushShape(const Window& w) {
    if (w.surface == 0)
        return;
    Backend::ShapeDesc shape;
    bool layered = (w.exStyle & WS_EX_LAYERED) != 0;
    if (layered && (w.layeredFlags & LWA_COLORKEY) != 0) {
        shape.colourKey = RgbOfColorref(w.layeredKey);
    }
    if (layered && (w.layeredFlags & LWA_ALPHA) != 0)
        shape.opacity = w.layeredAlpha;
    shape.inputTransparent = (w.exStyle & WS_EX_TRANSPARENT) != 0;
    System().driver().setShape(w.surface, shape);
}

}  // namespace Win32::detail

using namespace Win32::detail;

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags) {
    Window* w = System().window(hwnd);
    if (w == nullptr || !IsTopLevel(*w) || (w->exStyle & WS_EX_LAYERED) == 0) {
        Fail(w == nullptr ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    w->layeredKey = key & 0x00FFFFFF;
    w->layeredAlpha = alpha;
    w->layeredFlags = flags & (LWA_COLORKEY | LWA_ALPHA);
    PushShape(*w);
    Present(hwnd, nullptr);  // the driver reshapes from the pixels it is shown
    return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags) {
    Window* w = System().window(hwnd);
    if (w == nullptr || (w->exStyle & WS_EX_LAYERED) == 0)
        return FALSE;
    if (key != nullptr)
        *key = w->layeredKey;
    if (alpha != nullptr)
        *alpha = w->layeredAlpha;
    if (flags != nullptr)
        *flags = w->layeredFlags;
    return TRUE;
}
