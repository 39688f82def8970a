// The path gradient's fan, rasterised in device pixels.
//
// Sections: colour planes (one affine function per channel and triangle); the span shader (eight pixels at a
// time in 16-bit lanes); triangle scan conversion; the fan.

#include "PathGradientRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Gdiplus::detail {
namespace {

// The largest image the rasteriser makes; a bigger fill is limited to the clip, which keeps it within this.
constexpr long long kMaxPixels = 1LL << 26;
// How far the fan is grown beyond the boundary, in pixels, so that the fill's anti-aliased rim finds colours.
constexpr double kGrowth = 1.0;
// Device coordinates are held to this range before any conversion to int.
constexpr double kCoordinateLimit = 1e7;

struct Vertex {
    double x;
    double y;
};

// Rounds to the nearest integer, halves away from zero, without a library call.
inline std::int64_t Round(double v) {
    return v >= 0 ? std::int64_t(v + 0.5) : -std::int64_t(0.5 - v);
}

// --- Colour planes ----------------------------------------------------------------------------------------------
// One colour channel (0 to 255) as an affine function of the position: value = a + bx * x + by * y.
struct Plane {
    double a = 0;
    double bx = 0;
    double by = 0;
    double At(const Vertex& p) const { return a + bx * p.x + by * p.y; }
};

double Determinant(const Vertex (&p)[3]) {
    return (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
}

// The plane through three values at three points; a sliver of a triangle gets the mean, since its gradients
// would be meaningless.
Plane PlaneThrough(const Vertex (&p)[3], const double (&v)[3]) {
    double det = Determinant(p);
    if (std::fabs(det) < 1e-3) {
        return {(v[0] + v[1] + v[2]) / 3, 0, 0};
    }
    double bx = ((v[1] - v[0]) * (p[2].y - p[0].y) - (v[2] - v[0]) * (p[1].y - p[0].y)) / det;
    double by = ((v[2] - v[0]) * (p[1].x - p[0].x) - (v[1] - v[0]) * (p[2].x - p[0].x)) / det;
    return {v[0] - bx * p[0].x - by * p[0].y, bx, by};
}

// The planes of a triangle: the colours interpolated across its corners. The grown rim carries them on, so it
// may leave 0..255 slightly; the shader clamps.
void MakePlanes(const Vertex (&corners)[3], const ARGB (&colors)[3], Plane (&planes)[4]) {
    for (int channel = 0; channel < 4; ++channel) {
        int shift = 24 - channel * 8;
        double v[3];
        for (int k = 0; k < 3; ++k) {
            v[k] = double((colors[k] >> shift) & 0xFF);
        }
        planes[channel] = PlaneThrough(corners, v);
    }
}

// --- The span shader --------------------------------------------------------------------------------------------
// A colour plane in 16.16 fixed point over pixel indices, with the rounding half folded in: the value at pixel
// (col, row) is a + bx * col + by * row, in wrapping 32-bit arithmetic (the true value always fits).
struct FixedPlane {
    std::uint32_t a;
    std::uint32_t bx;
    std::uint32_t by;
};

FixedPlane ToFixed(const Plane& p) {
    auto fix = [](double v) { return std::uint32_t(std::int32_t(Round(std::clamp(v, -30000.0, 30000.0) * 65536.0))); };
    // Pixel (col, row) has its centre at (col + 0.5, row + 0.5).
    return {fix(p.a + 0.5 * p.bx + 0.5 * p.by + 0.5), fix(p.bx), fix(p.by)};
}

// c * a / 255, rounded, for 8-bit c and a.
inline std::uint32_t Premultiply(std::uint32_t c, std::uint32_t a) {
    std::uint32_t t = c * a + 128;
    return (t + (t >> 8)) >> 8;
}

// A 16.16 value as a channel: its integer part held to 0..255.
inline std::uint32_t Channel(std::uint32_t v) {
    auto i = static_cast<std::int32_t>(v) >> 16;
    return std::uint32_t(i < 0 ? 0 : (i > 255 ? 255 : i));
}

// Short spans (the slivers of a fan near a rounded corner) and spans that stray far out of range are shaded a
// pixel at a time from the 16.16 values.
void ShadeShort(std::uint32_t* out, int count, const std::uint32_t (&start)[4], const std::uint32_t (&step)[4]) {
    std::uint32_t va = start[0], vr = start[1], vg = start[2], vb = start[3];
    for (int i = 0; i < count; ++i) {
        std::uint32_t alpha = Channel(va);
        out[i] = (alpha << 24) | (Premultiply(Channel(vr), alpha) << 16) | (Premultiply(Channel(vg), alpha) << 8) |
                 Premultiply(Channel(vb), alpha);
        va += step[0];
        vr += step[1];
        vg += step[2];
        vb += step[3];
    }
}

// Long spans go eight pixels at a time in 16-bit lanes, which every SIMD unit adds, multiplies and clamps
// natively. A lane holds a channel less 128 in signed 9.7 fixed point, so that it reaches from -128 to 384 and
// the slight overshoot of the grown rim clamps correctly; the lanes add with unsigned (wrapping) arithmetic and
// clamp as signed. The rounded steps drift by at most a quarter of a unit over this many pixels, after which the
// start is taken again from the exact plane.
constexpr int kAnchorPixels = 64;
constexpr int kShortSpan = 8;
// Spans whose ends reach beyond this take the scalar path.
constexpr std::int32_t kLaneLow = -120 << 16;
constexpr std::int32_t kLaneHigh = 375 << 16;

using I16x8 = std::int16_t __attribute__((vector_size(16)));
using U16x8 = std::uint16_t __attribute__((vector_size(16)));

inline U16x8 ToChannel(U16x8 lanes) {
    constexpr std::int16_t kLow = -(128 << 7);
    constexpr std::int16_t kHigh = (128 << 7) - 1;
    I16x8 v = I16x8(lanes);
    v = v > kLow ? v : kLow;
    v = v < kHigh ? v : kHigh;
    return U16x8(v + std::int16_t(128 << 7)) >> 7;
}

inline U16x8 Premultiply8(U16x8 c, U16x8 a) {
    U16x8 t = c * a + 128;
    return (t + (t >> 8)) >> 8;
}

struct Block {
    U16x8 low;   // pixels 0 to 3, each as two 16-bit halves: (green, blue) then (alpha, red)
    U16x8 high;  // pixels 4 to 7
};

inline Block Pack(U16x8 va, U16x8 vr, U16x8 vg, U16x8 vb) {
    U16x8 a = ToChannel(va);
    U16x8 ar = (a << 8) | Premultiply8(ToChannel(vr), a);
    U16x8 gb = (Premultiply8(ToChannel(vg), a) << 8) | Premultiply8(ToChannel(vb), a);
    return {__builtin_shufflevector(gb, ar, 0, 8, 1, 9, 2, 10, 3, 11),
            __builtin_shufflevector(gb, ar, 4, 12, 5, 13, 6, 14, 7, 15)};
}

void ShadeLong(std::uint32_t* out, int count, const std::uint32_t (&start)[4], const std::uint32_t (&step)[4]) {
    static constexpr U16x8 kLanes = {0, 1, 2, 3, 4, 5, 6, 7};
    auto lane = [](std::uint32_t v) { return std::uint16_t((static_cast<std::int32_t>(v) - (128 << 16)) >> 9); };
    auto laneStep = [](std::uint32_t v) { return std::uint16_t(static_cast<std::int32_t>(v + 0x100) >> 9); };
    const std::uint16_t sa = laneStep(step[0]), sr = laneStep(step[1]), sg = laneStep(step[2]), sb = laneStep(step[3]);
    U16x8 va = lane(start[0]) + sa * kLanes;
    U16x8 vr = lane(start[1]) + sr * kLanes;
    U16x8 vg = lane(start[2]) + sg * kLanes;
    U16x8 vb = lane(start[3]) + sb * kLanes;
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        Block block = Pack(va, vr, vg, vb);
        std::memcpy(out + i, &block, sizeof block);
        va += std::uint16_t(sa * 8);
        vr += std::uint16_t(sr * 8);
        vg += std::uint16_t(sg * 8);
        vb += std::uint16_t(sb * 8);
    }
    if (i < count) {
        std::uint32_t tail[8];
        Block block = Pack(va, vr, vg, vb);
        std::memcpy(tail, &block, sizeof block);
        for (int k = 0; i + k < count; ++k) {
            out[i + k] = tail[k];
        }
    }
}

// A span of pixels starting at (col, row), in anchored pieces.
void ShadeSpan(std::uint32_t* out, int col, int row, int count, const FixedPlane (&planes)[4]) {
    const std::uint32_t step[4] = {planes[0].bx, planes[1].bx, planes[2].bx, planes[3].bx};
    for (int done = 0; done < count; done += kAnchorPixels) {
        const int n = std::min(kAnchorPixels, count - done);
        std::uint32_t start[4];
        bool fits = n >= kShortSpan;
        for (int c = 0; c < 4; ++c) {
            start[c] = planes[c].a + planes[c].bx * std::uint32_t(col + done) + planes[c].by * std::uint32_t(row);
            auto first = static_cast<std::int32_t>(start[c]);
            auto last = static_cast<std::int32_t>(start[c] + step[c] * std::uint32_t(n - 1));
            fits = fits && first > kLaneLow && first < kLaneHigh && last > kLaneLow && last < kLaneHigh;
        }
        if (fits) {
            ShadeLong(out + done, n, start, step);
        } else {
            ShadeShort(out + done, n, start, step);
        }
    }
}

// --- Triangle scan conversion -----------------------------------------------------------------------------------
// The smallest integer not below v; coordinates are held far inside the range of int before this.
inline int Ceil(double v) {
    int t = int(v);
    return t + (v > double(t) ? 1 : 0);
}

// One side of a triangle, with its ends in a canonical order (upper end first, then leftmost) and its crossings
// with the pixel rows in 16.16 fixed point, less half a pixel: the first column whose centre lies at or right of
// the crossing on row r is ceil(At(r)). Two triangles sharing a side derive the same numbers from the same ends,
// so neither leaves a gap nor paints a pixel twice.
struct Edge {
    std::int64_t x0;  // at row r0
    std::int64_t dx;  // per row
    int r0;
    Edge(const Vertex& a, const Vertex& b) {
        const Vertex* p = &a;
        const Vertex* q = &b;
        if (p->y > q->y || (p->y == q->y && p->x > q->x)) {
            std::swap(p, q);
        }
        double slope = q->y > p->y ? (q->x - p->x) / (q->y - p->y) : 0;
        r0 = Ceil(p->y - 0.5);
        double x = std::clamp(p->x - 0.5 + (r0 + 0.5 - p->y) * slope, -kCoordinateLimit, kCoordinateLimit);
        x0 = Round(x * 65536.0);
        // A side steeper than this spans no second row; its step is never used.
        dx = Round(std::clamp(slope, -kCoordinateLimit, kCoordinateLimit) * 65536.0);
    }
    std::int64_t At(int row) const { return x0 + dx * (row - r0); }
};

inline int CeilFixed(std::int64_t v) {
    return int((v + 0xFFFF) >> 16);
}

struct Target {
    std::uint32_t* pixels;
    int stride;  // in pixels
    DeviceRect area;
};

// The rows of one part of a triangle (between two of its corners' heights), bounded by two sides.
void FillRows(int rowFirst, int rowEnd, const Edge& left, const Edge& right, const FixedPlane (&planes)[4],
              const Target& target) {
    const DeviceRect& area = target.area;
    const std::uint32_t step[4] = {planes[0].bx, planes[1].bx, planes[2].bx, planes[3].bx};
    for (int row = rowFirst; row < rowEnd; ++row) {
        const int colFirst = std::max(area.x1, CeilFixed(left.At(row)));
        const int colEnd = std::min(area.x2, CeilFixed(right.At(row)));
        if (colFirst >= colEnd) {
            continue;
        }
        std::uint32_t* out = target.pixels + std::ptrdiff_t(row - area.y1) * target.stride + (colFirst - area.x1);
        const int count = colEnd - colFirst;
        if (count < kShortSpan) {
            std::uint32_t start[4];
            for (int c = 0; c < 4; ++c) {
                start[c] = planes[c].a + planes[c].bx * std::uint32_t(colFirst) + planes[c].by * std::uint32_t(row);
            }
            ShadeShort(out, count, start, step);
        } else {
            ShadeSpan(out, colFirst, row, count, planes);
        }
    }
}

// The pixels whose centres lie in the triangle, in its colours: the rows from the top corner to the middle one,
// then from the middle one to the bottom, each between the long side and a short one.
void FillTriangle(const Vertex (&corners)[3], const Plane (&colorPlanes)[4], const Target& target) {
    const Vertex* v[3] = {&corners[0], &corners[1], &corners[2]};
    std::sort(v, v + 3, [](const Vertex* a, const Vertex* b) { return a->y < b->y || (a->y == b->y && a->x < b->x); });
    const double cross = (v[1]->x - v[0]->x) * (v[2]->y - v[0]->y) - (v[1]->y - v[0]->y) * (v[2]->x - v[0]->x);
    const DeviceRect& area = target.area;
    const int rowTop = std::max(area.y1, Ceil(v[0]->y - 0.5));
    const int rowMiddle = std::clamp(Ceil(v[1]->y - 0.5), area.y1, area.y2);
    const int rowBottom = std::min(area.y2, Ceil(v[2]->y - 0.5));
    if (cross == 0 || rowTop >= rowBottom) {
        return;
    }
    // The middle corner lies left of the long side when top, middle, bottom turn counter-clockwise on screen.
    const bool middleLeft = cross < 0;
    const Edge longSide(*v[0], *v[2]);
    const Edge upper(*v[0], *v[1]);
    const Edge lower(*v[1], *v[2]);
    FixedPlane planes[4];
    for (int c = 0; c < 4; ++c) {
        planes[c] = ToFixed(colorPlanes[c]);
    }
    FillRows(rowTop, std::min(rowMiddle, rowBottom), middleLeft ? upper : longSide, middleLeft ? longSide : upper,
             planes, target);
    FillRows(std::max(rowMiddle, rowTop), rowBottom, middleLeft ? lower : longSide, middleLeft ? longSide : lower,
             planes, target);
}

Vertex ToDevice(const cairo_matrix_t& m, const PointF& p) {
    double x = p.X, y = p.Y;
    cairo_matrix_transform_point(&m, &x, &y);
    return {x, y};
}

bool Sane(const Vertex& v) {
    return std::fabs(v.x) < kCoordinateLimit && std::fabs(v.y) < kCoordinateLimit;
}

}  // namespace

// --- The fan ----------------------------------------------------------------------------------------------------
cairo_surface_t* RasterizePathGradient(const PathGradientBrush& brush, const cairo_matrix_t& toDevice,
                                       const DeviceRect& limit, int* originX, int* originY) {
    const std::vector<PointF>& boundary = brush.Boundary();
    const size_t n = boundary.size();
    if (n < 2) {
        return nullptr;
    }
    std::vector<Vertex> points(n);
    double minX = kCoordinateLimit, minY = kCoordinateLimit, maxX = -kCoordinateLimit, maxY = -kCoordinateLimit;
    for (size_t i = 0; i < n; ++i) {
        points[i] = ToDevice(toDevice, boundary[i]);
        if (!Sane(points[i])) {
            return nullptr;
        }
        minX = std::min(minX, points[i].x);
        minY = std::min(minY, points[i].y);
        maxX = std::max(maxX, points[i].x);
        maxY = std::max(maxY, points[i].y);
    }
    const Vertex centre = ToDevice(toDevice, brush.CenterPoint());
    if (!Sane(centre)) {
        return nullptr;
    }

    DeviceRect area;
    area.x1 = std::max(limit.x1, int(std::floor(minX - kGrowth - 1)));
    area.y1 = std::max(limit.y1, int(std::floor(minY - kGrowth - 1)));
    area.x2 = std::min(limit.x2, int(std::ceil(maxX + kGrowth + 1)));
    area.y2 = std::min(limit.y2, int(std::ceil(maxY + kGrowth + 1)));
    const long long w = area.x2 - area.x1, h = area.y2 - area.y1;
    if (w <= 0 || h <= 0 || w * h > kMaxPixels) {
        return nullptr;
    }
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w), int(h));
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return nullptr;
    }
    cairo_surface_flush(image);
    const Target target{reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(image)),
                        cairo_image_surface_get_stride(image) / 4, area};

    // Each boundary point moved away from the centre by the growth.
    std::vector<Vertex> grown(n);
    for (size_t i = 0; i < n; ++i) {
        double dx = points[i].x - centre.x, dy = points[i].y - centre.y;
        double len = std::hypot(dx, dy);
        grown[i] = len > 1e-9 ? Vertex{points[i].x + dx / len * kGrowth, points[i].y + dy / len * kGrowth} : points[i];
    }
    const ARGB centreColor = brush.CenterColor();
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        const Vertex original[3] = {centre, points[i], points[j]};
        const Vertex corners[3] = {centre, grown[i], grown[j]};
        if (Determinant(corners) == 0) {
            continue;  // consecutive equal points, where a line meets an arc
        }
        const ARGB colors[3] = {centreColor, brush.ColorOfPoint(i), brush.ColorOfPoint(j)};
        Plane planes[4];
        MakePlanes(original, colors, planes);
        FillTriangle(corners, planes, target);
    }
    cairo_surface_mark_dirty(image);
    *originX = area.x1;
    *originY = area.y1;
    return image;
}

}  // namespace Gdiplus::detail
