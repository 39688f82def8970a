#pragma once
// Image surfaces that hand their pixel buffer on to the image that replaces them: a window that shrinks, or grows
// back within a size it had, gets its new backing store or presented copy without fresh memory. Fresh memory is
// what a resize costs most: every page of it faults in when first touched, and under AddressSanitizer every large
// block is mapped anew and unmapped when it leaves the quarantine.

#include "TravikExport.h"

#include <cairo.h>

#include <cstddef>

namespace Backend {

// How much larger than a new image's needs a buffer may be and still be taken over.
inline constexpr std::size_t kReplaceableSlack = std::size_t{8} << 20;

// A new ARGB32 image of width x height whose pixels are undefined (the caller paints every one). It is made over
// the buffer of old when old was made here, nobody else holds a reference to old, and its buffer is large enough
// without being more than kReplaceableSlack larger; otherwise over a new buffer. Takes the caller's reference to old
// (null for none) in every case. Never null: sizes an image cannot have give an image in an error state, as
// cairo_image_surface_create does.
TRAVIK_API cairo_surface_t* ReplaceImage(cairo_surface_t* old, int width, int height);

// The bytes of the buffer under an image made by ReplaceImage, 0 for any other image.
TRAVIK_API std::size_t ReplaceableCapacity(cairo_surface_t* image);

}  // namespace Backend
