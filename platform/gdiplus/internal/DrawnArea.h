#pragma once
// What of an image is known to be still fully transparent. A new bitmap is transparent everywhere; each drawing
// operation on it either names the rectangle it touched or, when it cannot, counts as touching everything. Images
// the layer did not make itself, or handed out for others to draw on, count as touched everywhere.
//
// The record rides on the Cairo surface as its user data, so that it follows the pixels whoever draws them. It also
// says whether Cairo itself still takes the image for clear (nothing drawn since it was made), since Cairo then
// rounds some compositing differently.

#include "PathGradientRaster.h"

#include <cairo.h>

namespace Gdiplus::detail {

// A new image, which Cairo takes for clear; or one whose pixels were all made transparent, which Cairo has been
// told is not clear.
void MarkUntouched(cairo_surface_t* surface, bool cairoClear);
void MarkTouched(cairo_surface_t* surface, const DeviceRect& area);
void MarkAllTouched(cairo_surface_t* surface);
// True when no pixel of area (device pixels) has been drawn since the image was made.
bool IsUntouched(cairo_surface_t* surface, const DeviceRect& area);
// True when nothing has been drawn on the image since Cairo made it.
bool IsPristine(cairo_surface_t* surface);

}  // namespace Gdiplus::detail
