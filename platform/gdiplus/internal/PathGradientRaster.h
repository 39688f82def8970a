#pragma once
// Rasterising a path gradient: a fan of triangles from the centre to each pair of consecutive boundary points,
// with the colours interpolated linearly across each triangle, written into an ARGB32 image in device pixels.

#include "Brush.h"

#include <cairo.h>

namespace Gdiplus::detail {

struct DeviceRect {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};

// How the fan is shaded: its rows stepped from one to the next and their short pieces (thin triangles, the ends of
// spans) four pixels at a time where the processor has SSE2, or each row worked out from its number and shaded one
// pixel at a time; both give the same pixels (the second is the reference for tests).
enum class FanShading { Vector, PixelByPixel };

// The fan's pixels within limit (device pixels), as a new image whose top-left pixel lies at
// (*originX, *originY); null when nothing would be drawn. The fan is grown by about a pixel beyond the boundary
// (with the colours of the boundary's triangles carried on), so that the anti-aliased edge of the fill always
// finds a colour.
cairo_surface_t* RasterizePathGradient(const PathGradientBrush& brush, const cairo_matrix_t& toDevice,
                                       const DeviceRect& limit, int* originX, int* originY,
                                       FanShading shading = FanShading::Vector);

}  // namespace Gdiplus::detail
