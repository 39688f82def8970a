#pragma once
// The drawing layer's small numeric helpers: finiteness checks of coordinates and the integer-to-float
// conversions of points and rectangles that the integer overloads of the API forward through.

#include "GdiplusTypes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Gdiplus::detail {

inline bool Finite(REAL v) {
    return std::isfinite(v);
}
inline bool Finite(REAL a, REAL b, REAL c, REAL d) {
    return Finite(a) && Finite(b) && Finite(c) && Finite(d);
}
inline bool Finite(const PointF& p) {
    return Finite(p.X) && Finite(p.Y);
}
inline bool Finite(const RectF& r) {
    return Finite(r.X, r.Y, r.Width, r.Height);
}
inline bool FinitePoints(const PointF* points, INT count) {
    return std::all_of(points, points + count, [](const PointF& p) { return Finite(p); });
}

inline PointF ToF(const Point& p) {
    return PointF(REAL(p.X), REAL(p.Y));
}
inline RectF ToF(const Rect& r) {
    return RectF(REAL(r.X), REAL(r.Y), REAL(r.Width), REAL(r.Height));
}
// The points as floats; empty for a null array or a count below 1.
inline std::vector<PointF> ToF(const Point* points, INT count) {
    std::vector<PointF> out;
    if (points == nullptr || count < 1) {
        return out;
    }
    out.reserve(size_t(count));
    std::transform(points, points + count, std::back_inserter(out), [](const Point& p) { return ToF(p); });
    return out;
}

}  // namespace Gdiplus::detail
