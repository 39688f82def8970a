// Hit testing: which window a screen point reaches, and where the cursor confinement keeps the pointer.
#include "internal/Internal.h"

#include <algorithm>

namespace Win32::detail {

namespace {

// A colour-key pixel (or a fully transparent layered window) lets the pointer through.
bool KeyedOutAt(const Window& top, POINT screen) {
    if ((top.exStyle & WS_EX_LAYERED) == 0)
        return false;
    if ((top.layeredFlags & LWA_ALPHA) != 0 && top.layeredAlpha == 0)
        return true;
    if ((top.layeredFlags & LWA_COLORKEY) == 0 || !top.store)
        return false;
    int x = screen.x - top.rect.left;
    int y = screen.y - top.rect.top;
    cairo_surface_t* store = top.store.get();
    if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(store) || y >= cairo_image_surface_get_height(store))
        return false;
    cairo_surface_flush(store);
    const unsigned char* row =
        cairo_image_surface_get_data(store) + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(store);
    return Backend::IsKeyPixel(reinterpret_cast<const std::uint32_t*>(row)[x], RgbOfColorref(top.layeredKey));
}

// Whether the point reaches the top-level window rather than passing through it.
bool Hits(const Window& t, POINT screen) {
    return (t.style & WS_VISIBLE) != 0 && !t.minimized && PtInRect(&t.rect, screen) &&
           (t.exStyle & WS_EX_TRANSPARENT) == 0 && !KeyedOutAt(t, screen);
}

// The deepest window under a point of hwnd's client area that takes input, or null when the point passes
// through hwnd and everything in it.
HWND TakerIn(HWND hwnd, POINT client, POINT screen) {
    WindowSystem& ws = System();
    Window* w = ws.window(hwnd);
    if (w == nullptr)
        return nullptr;
    std::vector<HWND> children = w->children;
    for (HWND child : children) {
        Window* c = ws.window(child);
        if (c == nullptr || (c->style & WS_VISIBLE) == 0 || (c->style & WS_DISABLED) != 0 ||
            (c->exStyle & WS_EX_TRANSPARENT) != 0 || !PtInRect(&c->rect, client))
            continue;
        if (HWND found = TakerIn(child, {client.x - c->rect.left, client.y - c->rect.top}, screen))
            return found;
    }
    if (ws.window(hwnd) == nullptr)
        return nullptr;
    if (Send(hwnd, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y))) ==
        HTTRANSPARENT)
        return nullptr;
    return ws.window(hwnd) != nullptr ? hwnd : nullptr;
}

}  // namespace

HWND WindowUnder(POINT screen, bool honourCapture) {
    WindowSystem& ws = System();
    if (honourCapture && ws.window(ws.capture) != nullptr)
        return ws.capture;
    std::vector<HWND> stack = ws.topLevels;
    for (HWND top : stack) {
        Window* t = ws.window(top);
        if (t == nullptr || !Hits(*t, screen))
            continue;
        if ((t->style & WS_DISABLED) != 0)
            return nullptr;  // a disabled window swallows the pointer
        if (HWND found = TakerIn(top, {screen.x - t->rect.left, screen.y - t->rect.top}, screen))
            return found;
    }
    return nullptr;
}

HWND TopLevelUnder(POINT screen) {
    WindowSystem& ws = System();
    for (HWND top : ws.topLevels) {
        Window* t = ws.window(top);
        if (t != nullptr && Hits(*t, screen))
            return top;
    }
    return nullptr;
}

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
}  // namespace Win32::detail
