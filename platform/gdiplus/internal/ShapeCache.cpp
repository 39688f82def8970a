// Drawing fills and strokes through the cache of their pictures.

#include "ShapeCache.h"

#include "CairoPath.h"
#include "Context.h"
#include "DrawnArea.h"
#include "GraphicsPath.h"
#include "GraphicsState.h"
#include "PixelBlend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <climits>
#include <cstring>

namespace Gdiplus::detail {
namespace {

struct PathRelease {
    void operator()(cairo_path_t* p) const { cairo_path_destroy(p); }
};
using PathRef = std::unique_ptr<cairo_path_t, PathRelease>;  // a copy of a path, owned

bool CacheServes(const GraphicsState& state, cairo_surface_t* target) {
    if (!Context::Get().CachesEnabled() || state.compositing != CompositingModeSourceOver || !state.clips.empty() ||
        state.baseClip != nullptr || !IsDeviceImage(target)) {
        return false;
    }
    return cairo_image_surface_get_format(target) == CAIRO_FORMAT_ARGB32;
}

// The path's elements and points in the key, and the device pixels its points reach.
// False for a path without curves: Cairo fills rectangles by other means than the span renderer that the
// blending below repeats.
bool DescribePath(const cairo_path_t* path, const cairo_matrix_t& ctm, std::string& key, double* x1, double* y1,
                  double* x2, double* y2) {
    key += 'C';
    *x1 = *y1 = HUGE_VAL;
    *x2 = *y2 = -HUGE_VAL;
    bool curved = false;
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t& head = path->data[i];
        curved = curved || head.header.type == CAIRO_PATH_CURVE_TO;
        AppendKey(key, static_cast<int>(head.header.type));
        for (int k = 1; k < head.header.length; ++k) {
            const double ux = path->data[i + k].point.x, uy = path->data[i + k].point.y;
            AppendKey(key, ux);
            AppendKey(key, uy);
            const double dx = ctm.xx * ux + ctm.xy * uy + ctm.x0, dy = ctm.yx * ux + ctm.yy * uy + ctm.y0;
            if (!std::isfinite(dx) || !std::isfinite(dy)) {
                return false;
            }
            *x1 = std::min(*x1, dx);
            *y1 = std::min(*y1, dy);
            *x2 = std::max(*x2, dx);
            *y2 = std::max(*y2, dy);
        }
    }
    return curved && *x1 <= *x2;
}

// The same from the layer's path that the context's path was built from with ctm: its point types and points.
bool DescribeSource(const GraphicsPath& source, const cairo_matrix_t& ctm, std::string& key, double* x1, double* y1,
                    double* x2, double* y2) {
    *x1 = *y1 = HUGE_VAL;
    *x2 = *y2 = -HUGE_VAL;
    bool curved = false;
    const std::vector<PointF>& points = source.Points();
    const std::vector<BYTE>& types = source.Types();
    if (points.size() != types.size()) {
        return false;
    }
    key.reserve(key.size() + 32 + types.size() + points.size() * sizeof(PointF));
    key += 'G';
    key.append(reinterpret_cast<const char*>(types.data()), types.size());
    key.append(reinterpret_cast<const char*>(points.data()), points.size() * sizeof(PointF));
    bool figureStarted = false;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // A curve where the path is laid as one: a Bézier point that does not start a figure, with two more.
        const BYTE kind = types[i] & PathPointTypePathTypeMask;
        curved = curved || (figureStarted && kind == PathPointTypeBezier && i + 2 < points.size());
        figureStarted = (types[i] & PathPointTypeCloseSubpath) == 0;
        const double ux = points[i].X, uy = points[i].Y;
        const double dx = ctm.xx * ux + ctm.xy * uy + ctm.x0, dy = ctm.yx * ux + ctm.yy * uy + ctm.y0;
        if (!std::isfinite(dx) || !std::isfinite(dy)) {
            return false;
        }
        *x1 = std::min(*x1, dx);
        *y1 = std::min(*y1, dy);
        *x2 = std::max(*x2, dx);
        *y2 = std::max(*y2, dy);
    }
    return curved && *x1 <= *x2;
}

// The smallest rectangle of the image holding every non-transparent pixel; empty when there is none.
DeviceRect OpaqueBox(cairo_surface_t* image) {
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    DeviceRect box{w, h, 0, 0};
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        int first = 0;
        while (first < w && row[first] == 0) {
            ++first;
        }
        if (first == w) {
            continue;
        }
        int last = w;
        while (row[last - 1] == 0) {
            --last;
        }
        box.x1 = std::min(box.x1, first);
        box.x2 = std::max(box.x2, last);
        box.y1 = std::min(box.y1, y);
        box.y2 = y + 1;
    }
    return box;
}

// The runs of the picture's rows that hold its non-transparent pixels; gaps shorter than this stay in a run.
constexpr int kRunGap = 16;

// Stretches of one colour at least this long are runs of their own.
constexpr int kColourRun = 16;

// Row y's pixels x1 to x2 (of the picture's box) as runs: its long stretches of one colour, and what lies between
// them, whose pixels are kept.
void AddRun(ShapePicture& picture, const std::uint32_t* row, int y, int x1, int x2) {
    const auto keep = [&](int from, int to) {
        picture.runs.push_back(PixelRun{y, from, to, 0, int(picture.pixels.size())});
        picture.pixels.insert(picture.pixels.end(), row + from, row + to);
    };
    int start = x1;  // where the pixels not yet in a run begin
    int x = x1;
    while (x < x2) {
        int end = x + 1;
        while (end < x2 && row[end] == row[x]) {
            ++end;
        }
        if (end - x >= kColourRun && row[x] != 0) {
            if (start < x) {
                keep(start, x);
            }
            picture.runs.push_back(PixelRun{y, x, end, row[x]});
            start = end;
        }
        x = end;
    }
    if (start < x2) {
        keep(start, x2);
    }
}

// The runs of the picture's box within image, whose pixel (0, 0) is the box's (box.x1, box.y1).
void FindRuns(ShapePicture& picture, cairo_surface_t* image, const DeviceRect& box) {
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int w = box.x2 - box.x1;
    for (int y = 0; y < box.y2 - box.y1; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y + box.y1) * stride) + box.x1;
        int x = 0;
        while (x < w) {
            while (x < w && row[x] == 0) {
                ++x;
            }
            if (x == w) {
                break;
            }
            const int first = x;
            int last = x;  // one past the last non-transparent pixel so far
            while (x < w && x - last < kRunGap) {
                if (row[x] != 0) {
                    last = x + 1;
                }
                ++x;
            }
            AddRun(picture, row, y, first, last);
            x = last;
        }
    }
    picture.pixels.resize(picture.pixels.size() + 4, 0);
    picture.runs.shrink_to_fit();
    picture.pixels.shrink_to_fit();
}

// The picture of the path (none: paint draws all of it) drawn alone with cr's settings, within device pixels
// area; false when no image could be made. A path in device space is laid without cr's transform, which the
// drawing then uses.
bool Rasterise(cairo_t* cr, const cairo_path_t* path, bool deviceSpace, const DeviceRect& area,
               const std::function<void(cairo_t*)>& paint, ShapePicture& picture) {
    SurfaceRef scratch(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, area.x2 - area.x1, area.y2 - area.y1));
    if (cairo_surface_status(scratch.get()) != CAIRO_STATUS_SUCCESS) {
        return false;
    }
    // Cairo composites onto an image it takes for clear by other rules; the scratch image is taken for clear
    // exactly when the target is.
    if (!IsPristine(cairo_get_target(cr))) {
        cairo_surface_mark_dirty(scratch.get());
    }
    cairo_surface_set_device_offset(scratch.get(), -area.x1, -area.y1);
    cairo_t* s = cairo_create(scratch.get());
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    cairo_set_antialias(s, cairo_get_antialias(cr));
    cairo_set_fill_rule(s, cairo_get_fill_rule(cr));
    cairo_set_tolerance(s, cairo_get_tolerance(cr));
    cairo_set_operator(s, CAIRO_OPERATOR_OVER);
    if (path != nullptr) {
        if (!deviceSpace) {
            cairo_set_matrix(s, &ctm);
        }
        cairo_append_path(s, path);
    }
    cairo_set_matrix(s, &ctm);
    paint(s);
    cairo_destroy(s);
    cairo_surface_flush(scratch.get());

    if (cairo_surface_status(scratch.get()) != CAIRO_STATUS_SUCCESS) {
        return false;
    }
    const DeviceRect box = OpaqueBox(scratch.get());
    if (box.x2 <= box.x1) {
        return true;
    }
    picture.x = area.x1 + box.x1;
    picture.y = area.y1 + box.y1;
    picture.width = box.x2 - box.x1;
    picture.height = box.y2 - box.y1;
    FindRuns(picture, scratch.get(), box);
    return true;
}

std::size_t BytesOf(const ShapePicture& picture) {
    constexpr std::size_t kEntry = 256;  // the key, the list and index nodes, the vectors' own records
    return kEntry + picture.runs.capacity() * sizeof(PixelRun) + picture.pixels.capacity() * sizeof(std::uint32_t);
}

// Lays the picture, moved by (dx, dy) device pixels, on the target: copied where the target is still transparent,
// blended over it elsewhere.
void Lay(cairo_surface_t* target, const ShapePicture& picture, int dx, int dy) {
    if (picture.width == 0) {
        return;
    }
    const int w = picture.width, h = picture.height;
    const DeviceRect area{picture.x + dx, picture.y + dy, picture.x + dx + w, picture.y + dy + h};
    const bool copy = IsUntouched(target, area);
    const int targetWidth = cairo_image_surface_get_width(target);
    cairo_surface_flush(target);
    const int to = cairo_image_surface_get_stride(target);
    const std::uint32_t* src = picture.pixels.data();
    unsigned char* dst = cairo_image_surface_get_data(target) + std::ptrdiff_t(area.y1) * to + area.x1 * 4;
    const BlendRounding rounding =
        picture.blend == ShapeBlend::OpaqueColour ? BlendRounding::HalfDown : BlendRounding::HalfUp;
    for (const PixelRun& run : picture.runs) {
        auto* d = reinterpret_cast<std::uint32_t*>(dst + std::ptrdiff_t(run.y) * to) + run.x1;
        const std::uint32_t* s = src + run.at;
        const int n = run.x2 - run.x1;
        if (run.colour != 0) {
            if (copy) {
                FillColour(d, run.colour, n);
            } else {
                BlendColour(d, run.colour, n, rounding);
            }
        } else if (copy) {
            std::memcpy(d, s, std::size_t(n) * 4);
        } else if (const int tail = n & 3; tail != 0 && area.x1 + run.x2 - tail + 4 <= targetWidth) {
            // Whole groups of four, then the last one to three pixels in one four-pixel step (the picture's
            // pixels end with four transparent ones). Most runs of an outline are such a step alone.
            if (n > tail) {
                BlendRow(d, s, n - tail, rounding);
            }
            BlendFew(d + (n - tail), s + (n - tail), tail, rounding);
        } else {
            BlendRow(d, s, n, rounding);
        }
    }
    cairo_surface_mark_dirty_rectangle(target, area.x1, area.y1, w, h);
    MarkTouched(target, area);
}

}  // namespace

std::int32_t FixedCoordinate(double v) {
    constexpr double kMagic = double(1LL << (52 - 8)) * 1.5;
    const double sum = v + kMagic;
    std::uint64_t bits;
    std::memcpy(&bits, &sum, sizeof bits);
    return std::int32_t(std::uint32_t(bits));
}

bool SeenShapes::SeenBefore(std::string_view key) {
    const std::size_t hash = std::hash<std::string_view>()(key);
    std::string digest(reinterpret_cast<const char*>(&hash), sizeof hash);
    if (seen_.Find(digest) != nullptr) {
        return true;
    }
    constexpr std::size_t kEntry = 96;  // the digest, its list and index nodes
    seen_.Insert(std::move(digest), 0, kEntry);
    return false;
}

namespace {

// The target's state and the transform in the key: every shape and picture depends on them.
void AppendTargetKey(std::string& key, cairo_t* cr, cairo_surface_t* target, ShapeBlend blend) {
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    AppendKey(key, blend);
    AppendKey(key, IsPristine(target));
    AppendKey(key, cairo_get_fill_rule(cr));
    AppendKey(key, cairo_get_antialias(cr));
    AppendKey(key, cairo_get_tolerance(cr));
    AppendKey(key, ctm);
}

// The device pixels from (x1, y1) to (x2, y2) grown by pad, held to the image (whose size goes in the key: where a
// picture passes the image's edge, it is cut there on the scratch image too); false when nothing is left or the
// picture would be too big to keep.
bool AreaWithin(cairo_surface_t* target, double x1, double y1, double x2, double y2, double pad, std::string& key,
                DeviceRect* area) {
    const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    AppendKey(key, w);
    AppendKey(key, h);
    const double limit = 1e7;
    *area = {int(std::clamp(std::floor(x1 - pad), 0.0, limit)), int(std::clamp(std::floor(y1 - pad), 0.0, limit)),
             int(std::clamp(std::ceil(x2 + pad), 0.0, double(w))),
             int(std::clamp(std::ceil(y2 + pad), 0.0, double(h)))};
    return area->x1 < area->x2 && area->y1 < area->y2 &&
           std::size_t(area->x2 - area->x1) * std::size_t(area->y2 - area->y1) * 4 <=
               Context::Get().Shapes().Budget() / 4;
}

constexpr double kFixedRange = double(1 << 22);  // pixels; well inside the 24 integer bits

// A movable shape's key from its elements and its points in fixed-point device coordinates: the points relative
// to the whole pixel (*originX, *originY) at their top left, and the device pixels (area) its picture covers, pad
// beyond the points and within the image. False for a picture too big to keep or empty.
bool MovableKey(cairo_t* cr, cairo_surface_t* target, double pad, const std::string& shape,
                const std::vector<std::int32_t>& points, std::string& key, DeviceRect* area, int* originX,
                int* originY) {
    std::int32_t x1 = INT32_MAX, y1 = INT32_MAX, x2 = INT32_MIN, y2 = INT32_MIN;
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
        x1 = std::min(x1, points[i]);
        x2 = std::max(x2, points[i]);
        y1 = std::min(y1, points[i + 1]);
        y2 = std::max(y2, points[i + 1]);
    }
    if (points.empty()) {
        return false;
    }
    const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    // Where the picture passes the image's edge it is cut there, on the scratch image as on the target: the cut
    // goes in the key with the rest of the box, which is worked out from relative points only.
    const int ox = x1 >> 8, oy = y1 >> 8;
    DeviceRect rel{
        int(std::floor(double(x1 - ox * 256) / 256.0 - pad)), int(std::floor(double(y1 - oy * 256) / 256.0 - pad)),
        int(std::ceil(double(x2 - ox * 256) / 256.0 + pad)), int(std::ceil(double(y2 - oy * 256) / 256.0 + pad))};
    rel = {std::max(rel.x1, -ox), std::max(rel.y1, -oy), std::min(rel.x2, w - ox), std::min(rel.y2, h - oy)};
    if (rel.x1 >= rel.x2 || rel.y1 >= rel.y2 ||
        std::size_t(rel.x2 - rel.x1) * std::size_t(rel.y2 - rel.y1) * 4 > Context::Get().Shapes().Budget() / 4) {
        return false;
    }
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    key.reserve(key.size() + 128 + shape.size() + points.size() * sizeof(std::int32_t));
    key += 'M';
    AppendKey(key, IsPristine(target));
    AppendKey(key, cairo_get_fill_rule(cr));
    AppendKey(key, cairo_get_antialias(cr));
    AppendKey(key, cairo_get_tolerance(cr));
    // The transform's own part (a pen's shape in device pixels depends on it), not its translation.
    for (const double v : {ctm.xx, ctm.yx, ctm.xy, ctm.yy}) {
        AppendKey(key, v);
    }
    AppendKey(key, rel);
    key += shape;
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
        AppendKey(key, points[i] - ox * 256);
        AppendKey(key, points[i + 1] - oy * 256);
    }
    *area = {rel.x1 + ox, rel.y1 + oy, rel.x2 + ox, rel.y2 + oy};
    *originX = ox;
    *originY = oy;
    return true;
}

// The current path of cr as Cairo holds it (owned, or null), in fixed-point device coordinates: its elements and
// points. False for a path without curves or outside the range of the coordinates.
bool DevicePathOf(cairo_t* cr, PathRef* devicePath, std::string* shape, std::vector<std::int32_t>* points) {
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    // With no transform, Cairo hands out the points it holds, exactly: its 24.8 fixed-point device coordinates.
    cairo_identity_matrix(cr);
    PathRef path(cairo_copy_path(cr));
    cairo_set_matrix(cr, &ctm);
    if (path->status != CAIRO_STATUS_SUCCESS) {
        return false;
    }
    points->reserve(std::size_t(path->num_data) * 2);
    bool curved = false;
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t& head = path->data[i];
        curved = curved || head.header.type == CAIRO_PATH_CURVE_TO;
        AppendKey(*shape, static_cast<int>(head.header.type));
        for (int k = 1; k < head.header.length; ++k) {
            const double x = path->data[i + k].point.x, y = path->data[i + k].point.y;
            if (!(std::fabs(x) < kFixedRange && std::fabs(y) < kFixedRange)) {
                return false;
            }
            points->push_back(std::int32_t(std::lround(x * 256.0)));
            points->push_back(std::int32_t(std::lround(y * 256.0)));
        }
    }
    if (!curved) {
        return false;
    }
    *devicePath = std::move(path);
    return true;
}

// The points of the layer's path in Cairo's fixed-point device coordinates, worked out as Cairo does when the
// path is laid on cr (each point through the transform, then converted), with its point types: what names the
// shape without laying it. False for a path without curves or outside the range of the coordinates.
bool SourcePointsOf(const GraphicsPath& source, cairo_t* cr, std::string* shape, std::vector<std::int32_t>* points) {
    const std::vector<PointF>& from = source.Points();
    const std::vector<BYTE>& types = source.Types();
    if (from.size() != types.size()) {
        return false;
    }
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    shape->reserve(1 + types.size());
    shape->push_back('G');
    shape->append(reinterpret_cast<const char*>(types.data()), types.size());
    points->reserve(from.size() * 2);
    bool curved = false, figureStarted = false;
    for (std::size_t i = 0; i < from.size(); ++i) {
        const BYTE kind = types[i] & PathPointTypePathTypeMask;
        curved = curved || (figureStarted && kind == PathPointTypeBezier && i + 2 < from.size());
        figureStarted = (types[i] & PathPointTypeCloseSubpath) == 0;
        double x = from[i].X, y = from[i].Y;
        cairo_matrix_transform_point(&ctm, &x, &y);
        if (!(std::fabs(x) < kFixedRange && std::fabs(y) < kFixedRange)) {
            return false;
        }
        points->push_back(FixedCoordinate(x));
        points->push_back(FixedCoordinate(y));
    }
    return curved;
}

// Where a picture is drawn from: its path (owned, or null when layPath lays it on state.cr where it is needed), in
// user or device space, and the whole pixel its picture is laid relative to.
struct PictureSource {
    PathRef path;
    bool deviceSpace = false;
    int originX = 0;
    int originY = 0;
};

// Serves a keyed picture from the cache, makes it (the second time the key is drawn) or draws it directly (the
// first time). A picture drawn directly touches area.
void ServePicture(GraphicsState& state, std::string key, const DeviceRect& area, ShapeBlend blend, PictureSource from,
                  const std::function<void()>& layPath, const std::function<void(cairo_t*)>& paint) {
    cairo_t* cr = state.cr;
    cairo_surface_t* target = cairo_get_target(cr);
    ShapeCache& cache = Context::Get().Shapes();
    PathRef path = std::move(from.path);
    const ShapePicture* picture = cache.Find(key);
    if (picture == nullptr && !Context::Get().RecentShapes().SeenBefore(key)) {
        // A picture seen for the first time is drawn directly: most are never drawn again (a thumb in a drag).
        layPath();
        paint(cr);
        MarkTouched(target, area);
        return;
    }
    if (picture == nullptr && path == nullptr) {
        layPath();
        path.reset(cairo_copy_path(cr));
    }
    ShapePicture made;
    if (picture == nullptr && ((path != nullptr && path->status != CAIRO_STATUS_SUCCESS) ||
                               !Rasterise(cr, path.get(), from.deviceSpace, area, paint, made))) {
        layPath();
        paint(cr);
        MarkAllTouched(target);
        return;
    }
    cairo_new_path(cr);
    if (picture == nullptr) {
        made.blend = blend;
        made.x -= from.originX;
        made.y -= from.originY;
        const std::size_t bytes = BytesOf(made);
        picture = bytes <= cache.Budget() ? cache.Insert(std::move(key), std::move(made), bytes) : &made;
    }
    Lay(target, *picture, from.originX, from.originY);
}

}  // namespace

void DrawShape(GraphicsState& state, std::string key, double pad, ShapeBlend blend, const GraphicsPath* source,
               bool movable, const std::function<void(cairo_t*)>& paint) {
    cairo_t* cr = state.cr;
    cairo_surface_t* target = cairo_get_target(cr);
    PathRef path;
    DeviceRect area;
    bool cached = CacheServes(state, target);
    const auto layPath = [&] {
        if (source != nullptr) {
            AppendPath(cr, *source);
            source = nullptr;
        }
    };
    if (cached && movable) {
        key += blend == ShapeBlend::OpaqueColour ? 'o' : 'c';
        PictureSource from;
        std::string shape;
        std::vector<std::int32_t> points;
        if (source != nullptr) {
            // Named by the points Cairo will hold, worked out without laying the path (each point through the
            // transform, then converted as Cairo converts): a picture served needs no path at all.
            if (SourcePointsOf(*source, cr, &shape, &points) &&
                MovableKey(cr, target, pad, shape, points, key, &area, &from.originX, &from.originY)) {
                ServePicture(state, std::move(key), area, blend, std::move(from), layPath, paint);
                return;
            }
        } else if (DevicePathOf(cr, &from.path, &shape, &points)) {
            from.deviceSpace = true;
            if (MovableKey(cr, target, pad, shape, points, key, &area, &from.originX, &from.originY)) {
                ServePicture(state, std::move(key), area, blend, std::move(from), layPath, paint);
                return;
            }
        }
        layPath();
        paint(cr);
        MarkAllTouched(target);
        return;
    }
    if (cached) {
        AppendTargetKey(key, cr, target, blend);
        cairo_matrix_t ctm;
        cairo_get_matrix(cr, &ctm);
        double x1, y1, x2, y2;
        if (source != nullptr) {
            cached = DescribeSource(*source, ctm, key, &x1, &y1, &x2, &y2);
        } else {
            path.reset(cairo_copy_path(cr));
            cached = path->status == CAIRO_STATUS_SUCCESS && DescribePath(path.get(), ctm, key, &x1, &y1, &x2, &y2);
        }
        cached = cached && AreaWithin(target, x1, y1, x2, y2, pad, key, &area);
    }
    if (!cached) {
        layPath();
        paint(cr);
        MarkAllTouched(target);
        return;
    }
    PictureSource from;
    from.path = std::move(path);
    ServePicture(state, std::move(key), area, blend, std::move(from), layPath, paint);
}

}  // namespace Gdiplus::detail
