#pragma once
// Cairo interoperation for the platform's own layers (the window system and the standard controls): bitmaps made
// from Cairo surfaces, and the Cairo surface or context behind a bitmap or a graphics. Never included by the
// slider library or the demo.

#include "TravikExport.h"
#include "Bitmap.h"
#include "Graphics.h"

#include <cairo.h>

#include <memory>

namespace Gdiplus::Interop {

// A bitmap that shares an ARGB32 image surface (it takes a reference): drawing into either shows in both.
// Any other surface, or null, gives an invalid bitmap.
TRAVIK_API std::unique_ptr<Bitmap> WrapSurface(cairo_surface_t* surface);

// A bitmap holding a copy of any surface's pixels (its extents for image surfaces, or width x height from its
// origin for others). Null or a zero size gives an invalid bitmap.
TRAVIK_API std::unique_ptr<Bitmap> CopySurface(cairo_surface_t* surface);
TRAVIK_API std::unique_ptr<Bitmap> CopySurface(cairo_surface_t* surface, int width, int height);

// The ARGB32 image surface behind a bitmap (premultiplied alpha), owned by the bitmap; null when invalid.
// Call cairo_surface_mark_dirty after writing its data directly.
TRAVIK_API cairo_surface_t* SurfaceOf(const Bitmap* bitmap);

// The Cairo context of a graphics, with its world transform and clip; owned by the graphics; null when invalid.
TRAVIK_API cairo_t* ContextOf(const Graphics* graphics);

}  // namespace Gdiplus::Interop
