#pragma once
// The pixels behind bitmap and icon handles, for the platform's own layers (the standard controls draw button
// images and message-box icons with them). Never included by the slider library or the demo.

#include "TravikExport.h"
#include "WinTypes.h"

#include <cairo.h>

namespace Win32 {

// The ARGB32 image surface (premultiplied alpha) of a loaded or created bitmap, owned by the bitmap: valid until
// DeleteObject. Null for anything that is not a live bitmap.
TRAVIK_API cairo_surface_t* BitmapSurface(HBITMAP bitmap);

// The icon's image that best fits cx x cy (the smallest at least that large, else the largest), scaled to exactly
// cx x cy when it differs, as a new ARGB32 image surface reference that the caller releases with
// cairo_surface_destroy. cx or cy of 0 or less takes the icon's own size (the one it was loaded for). Null for
// anything that is not a live icon.
TRAVIK_API cairo_surface_t* IconSurface(HICON icon, int cx, int cy);

// A bitmap holding a copy of an image surface's pixels; null for a null or empty surface. Freed by DeleteObject.
TRAVIK_API HBITMAP CreateBitmapFromSurface(cairo_surface_t* surface);

}  // namespace Win32
