#include "PathGradientRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Gdiplus::detail {
namespace {

// The largest image the rasteriser makes; a bigger fill is limited to the clip, which keeps it within this.
constexpr long long kMaxPixels = 1LL << 26;
// How far the fan is grown beyond the boundary, in pixels.
constexpr double kGrowth = 1.0;

struct Vertex {
    double x;
    double y;
};

// One colour channel (0 to 255) as an affine function of the pixel centre: value = a + bx * x + by * y.
struct Plane {
    double a;
    double bx;
    double by;
};

struct Triangle {
    Vertex v[3];      // grown corners, which bound the pixels
    Plane planes[4];  // alpha, red, green, blue from the original corners
};

// A sliver of a triangle gets the mean of its colours: its gradients would be meaningless and could overflow.
void MakePlanes(const Vertex (&p)[3], const ARGB (&colors)[3], Plane (&planes)[4]) {
    double det = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
    bool sliver = std::fabs(det) < 1e-3;
    for (int channel = 0; channel < 4; ++channel) {
        int shift = 24 - channel * 8;
        double c0 = double((colors[0] >> shift) & 0xFF);
        double c1 = double((colors[1] >> shift) & 0xFF);
        double c2 = double((colors[2] >> shift) & 0xFF);
        if (sliver) {
            planes[channel] = {(c0 + c1 + c2) / 3, 0, 0};
            continue;
        }
        double bx = ((c1 - c0) * (p[2].y - p[0].y) - (c2 - c0) * (p[1].y - p[0].y)) / det;
        double by = ((c2 - c0) * (p[1].x - p[0].x) - (c1 - c0) * (p[2].x - p[0].x)) / det;
        double a = c0 - bx * p[0].x - by * p[0].y;
        planes[channel] = {a, bx, by};
    }
}

// Where a horizontal line crosses the edge from p to q; both triangles that share an edge pass its ends in the
// same order, so they agree to the last bit.
double CrossingX(const Vertex& p, const Vertex& q, double y) {
    return p.x + (q.x - p.x) * ((y - p.y) / (q.y - p.y));
}

inline std::uint32_t Clamp255(double v) {
    v = v < 0 ? 0 : (v > 255 ? 255 : v);
    return std::uint32_t(v + 0.5);
}

inline std::uint32_t Premultiply(std::uint32_t c, std::uint32_t a) {
    std::uint32_t t = c * a + 128;
    return (t + (t >> 8)) >> 8;
}

void FillTriangle(const Triangle& t, std::uint32_t* pixels, int stride, const DeviceRect& area) {
    double top = std::min({t.v[0].y, t.v[1].y, t.v[2].y});
    double bottom = std::max({t.v[0].y, t.v[1].y, t.v[2].y});
    int rowFirst = std::max(area.y1, int(std::ceil(top - 0.5)));
    int rowEnd = std::min(area.y2, int(std::ceil(bottom - 0.5)));
    static constexpr int kEdges[3][2] = {{0, 1}, {1, 2}, {2, 0}};
    for (int row = rowFirst; row < rowEnd; ++row) {
        double y = row + 0.5;
        double left = 1e300, right = -1e300;
        for (const auto& e : kEdges) {
            // Edges are taken with their ends in a canonical order (upper end first).
            const Vertex* p = &t.v[e[0]];
            const Vertex* q = &t.v[e[1]];
            if (p->y > q->y || (p->y == q->y && p->x > q->x)) {
                std::swap(p, q);
            }
            if (y < p->y || y >= q->y) {
                continue;
            }
            double x = CrossingX(*p, *q, y);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        if (!(right > left)) {
            continue;
        }
        int colFirst = std::max(area.x1, int(std::ceil(left - 0.5)));
        int colEnd = std::min(area.x2, int(std::ceil(right - 0.5)));
        if (colFirst >= colEnd) {
            continue;
        }
        double x0 = colFirst + 0.5;
        double v[4];
        double step[4];
        for (int c = 0; c < 4; ++c) {
            const Plane& pl = t.planes[c];
            v[c] = pl.a + pl.bx * x0 + pl.by * y;
            step[c] = pl.bx;
        }
        std::uint32_t* out = pixels + std::ptrdiff_t(row - area.y1) * stride + (colFirst - area.x1);
        for (int col = colFirst; col < colEnd; ++col) {
            std::uint32_t a = Clamp255(v[0]);
            std::uint32_t r = Premultiply(Clamp255(v[1]), a);
            std::uint32_t g = Premultiply(Clamp255(v[2]), a);
            std::uint32_t b = Premultiply(Clamp255(v[3]), a);
            *out++ = (a << 24) | (r << 16) | (g << 8) | b;
            v[0] += step[0];
            v[1] += step[1];
            v[2] += step[2];
            v[3] += step[3];
        }
    }
}

}  // namespace

cairo_surface_t* RasterizePathGradient(const PathGradientBrush& brush, const cairo_matrix_t& toDevice,
                                       const DeviceRect& limit, int* originX, int* originY) {
    const std::vector<PointF>& boundary = brush.Boundary();
    size_t n = boundary.size();
    if (n < 2) {
        return nullptr;
    }
    std::vector<Vertex> points(n);
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (size_t i = 0; i < n; ++i) {
        double x = boundary[i].X, y = boundary[i].Y;
        cairo_matrix_transform_point(&toDevice, &x, &y);
        if (!std::isfinite(x) || !std::isfinite(y)) {
            return nullptr;
        }
        points[i] = {x, y};
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    Vertex centre{brush.CenterPoint().X, brush.CenterPoint().Y};
    cairo_matrix_transform_point(&toDevice, &centre.x, &centre.y);

    DeviceRect area;
    area.x1 = std::max(limit.x1, int(std::floor(minX - kGrowth - 1)));
    area.y1 = std::max(limit.y1, int(std::floor(minY - kGrowth - 1)));
    area.x2 = std::min(limit.x2, int(std::ceil(maxX + kGrowth + 1)));
    area.y2 = std::min(limit.y2, int(std::ceil(maxY + kGrowth + 1)));
    long long w = area.x2 - area.x1, h = area.y2 - area.y1;
    if (w <= 0 || h <= 0 || w * h > kMaxPixels) {
        return nullptr;
    }
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w), int(h));
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return nullptr;
    }
    cairo_surface_flush(image);
    auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(image));
    int stride = cairo_image_surface_get_stride(image) / 4;

    // Each boundary point moved away from the centre by the growth.
    std::vector<Vertex> grown(n);
    for (size_t i = 0; i < n; ++i) {
        double dx = points[i].x - centre.x, dy = points[i].y - centre.y;
        double len = std::hypot(dx, dy);
        grown[i] = len > 1e-9 ? Vertex{points[i].x + dx / len * kGrowth, points[i].y + dy / len * kGrowth} : points[i];
    }
    ARGB centreColor = brush.CenterColor();
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        Triangle t;
        Vertex original[3] = {centre, points[i], points[j]};
        ARGB colors[3] = {centreColor, brush.ColorOfPoint(i), brush.ColorOfPoint(j)};
        MakePlanes(original, colors, t.planes);
        t.v[0] = centre;
        t.v[1] = grown[i];
        t.v[2] = grown[j];
        FillTriangle(t, pixels, stride, area);
    }
    cairo_surface_mark_dirty(image);
    *originX = area.x1;
    *originY = area.y1;
    return image;
}

}  // namespace Gdiplus::detail
