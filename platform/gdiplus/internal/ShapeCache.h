#pragma once
// Pictures of fills and strokes, drawn once and copied after. A fill or stroke is keyed by everything that decides
// its pixels: the path in user space with the transform to device pixels, the fill rule, the anti-aliasing and
// the brush or pen. Its picture is rasterised alone on a transparent image at the same device position, so that
// laying it on the target (a copy where the target is still transparent there, a blend elsewhere) gives the pixels
// that drawing it directly gives.

#include "LruCache.h"

#include <cairo.h>

#include <cstdint>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Gdiplus {
class GraphicsPath;
}

namespace Gdiplus::detail {

struct GraphicsState;

struct SurfaceRelease {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfaceRef = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

// How Cairo lays a shape's colour on pixels already painted, which the cached picture must repeat to the last
// bit: an opaque solid colour is interpolated with the coverage, halves rounded down; any other source is blended
// through the coverage as Pixman's OVER does, halves rounded up.
enum class ShapeBlend { OpaqueColour, Composite };

// Pixels x1 to x2 (exclusive) of row y of a picture: where it is not transparent, short gaps included. A long
// stretch of one colour (inside a translucent box) is a run of its own that names the colour, laid without reading
// the picture; the others keep their pixels from index at of the picture's pixels.
struct PixelRun {
    int y;
    int x1;
    int x2;
    std::uint32_t colour = 0;  // the premultiplied colour of every pixel of the run, or 0 where they differ
    int at = 0;
};

// A shape's picture: the runs of its non-transparent pixels (an outline is mostly transparent inside) and their
// pixels one run after another, and where the picture goes in device pixels: for a picture of a shape that looks
// the same wherever it is (see DrawShape), relative to the whole pixel its path starts from.
struct ShapePicture {
    int x = 0;
    int y = 0;
    int width = 0;  // the picture's box; 0 when it has no pixels
    int height = 0;
    std::vector<PixelRun> runs;
    std::vector<std::uint32_t> pixels;  // four transparent pixels past the last run's, for four-pixel steps
    ShapeBlend blend = ShapeBlend::Composite;
};

using ShapeCache = LruCache<ShapePicture>;

// The shapes drawn lately, by a hash of their keys: a shape's picture is made the second time it is drawn, so that
// shapes drawn once cost no more than drawing them.
class SeenShapes {
public:
    explicit SeenShapes(std::size_t budget) : seen_(budget) {}
    // Whether the key was seen lately; it is remembered from now on either way.
    bool SeenBefore(std::string_view key);
    void Clear() { seen_.Clear(); }
    std::size_t Bytes() const { return seen_.Bytes(); }

private:
    LruCache<char> seen_;
};

// Fills or strokes the current path of state.cr through the context's shape cache and clears the path. key names
// the brush or pen; pad is how far beyond the path's points (in device pixels) the shape may reach; paint sets the
// source and fills or strokes the current path of the Cairo context it is given. Where the cache cannot serve (a
// clip, another compositing mode, a target that is not an image, a path of straight lines only, which Cairo
// composites by other rules) the shape is drawn directly.
// source, where given, is the layer's path to draw in place of the current path (which is then empty): it names
// the shape, and is laid on the context only where the picture is not served.
// A movable shape (a solid colour, a pen) looks the same wherever its path lies as long as the path's points in
// Cairo's fixed-point device coordinates keep their places relative to one another and to the pixel grid: Cairo
// rasterises whole-pixel translations of a path to the same coverage. Its picture is named by those points
// relative to the whole pixel the path starts from, so that a thumb at a new place is laid from the picture made
// where it once lay at the same sub-pixel phase.
void DrawShape(GraphicsState& state, std::string key, double pad, ShapeBlend blend, const GraphicsPath* source,
               bool movable, const std::function<void(cairo_t*)>& paint);

// Cairo's 24.8 fixed-point value of a device coordinate, as Cairo converts the points of a path: rounded to a
// multiple of 1/256 (halves to even) by one addition of a large constant, and the low 32 bits of the sum.
std::int32_t FixedCoordinate(double v);

// Appends the bytes of a value to a key.
template <typename T>
void AppendKey(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace Gdiplus::detail
