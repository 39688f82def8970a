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
// True for an image whose pixels are its device pixels (no device offset or scale), as the areas above name them.
bool IsDeviceImage(cairo_surface_t* surface);

// What a stretch of drawing touched, told apart from what the image as a whole has: everything (some drawing
// could not name its area, or the image keeps no record), nothing, or the pixels within box.
struct TouchedArea {
    bool all = false;
    bool any = false;
    DeviceRect box;
    // Whether this area and other may share a pixel.
    bool Meets(const TouchedArea& other) const;
};
// Counts what is touched from now on, apart from what was before; TouchedSince tells it. A new count replaces
// the one before.
void StartTouchCount(cairo_surface_t* surface);
TouchedArea TouchedSince(cairo_surface_t* surface);

}  // namespace Gdiplus::detail
