#pragma once
// The device context behind an HDC: where a Gdiplus::Graphics made from an HDC draws.
//
// The window system makes these for BeginPaint and GetDC; Graphics(HDC) only reads them. Only the platform's own
// layers include this header: it names Cairo types.

#include "TravikExport.h"
#include <cairo.h>

#include "WinTypes.h"
#include "WinConstants.h"

struct TRAVIK_API HDC__ {
    // The surface drawn into (a top-level window's backing store, or an image). Not owned by the context.
    cairo_surface_t* surface = nullptr;
    // Where the window's client origin lies on the surface, in surface pixels.
    int originX = 0;
    int originY = 0;
    // The region that drawing may touch, in client coordinates (the update region clipped to the client area and
    // to the window's visible part). Owned by the context; nullptr means the whole surface.
    cairo_region_t* clip = nullptr;
    // Resolution of the device, dots per inch.
    float dpiX = USER_DEFAULT_SCREEN_DPI;
    float dpiY = USER_DEFAULT_SCREEN_DPI;
    // The window the context belongs to, or nullptr.
    HWND window = nullptr;
    // Called by a Graphics that owns the context (Graphics(HWND)) when it is destroyed; the window system frees
    // the context there. nullptr for contexts the window system releases itself (EndPaint, ReleaseDC).
    void (*release)(HDC__* self) = nullptr;
};
