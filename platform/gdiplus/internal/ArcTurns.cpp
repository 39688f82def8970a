// The turns of elliptical arcs and the small cache of them.

#include "ArcTurns.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace Gdiplus::detail {
namespace {

// Splits an elliptical arc into Bézier segments of at most about a quarter turn and keeps recent
// results, so that Find measures only shapes it does not hold.
constexpr double kDegrees = std::numbers::pi / 180.0;

ArcTurns Measure(REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
    const double rx = width / 2.0, ry = height / 2.0;
    const double sweep = std::clamp(double(sweepAngle), -360.0, 360.0);
    // Turns a true angle into the ellipse's parameter; the two differ unless rx equals ry.
    auto parameter = [&](double degrees) {
        double a = degrees * kDegrees;
        return std::atan2(rx * std::sin(a), ry * std::cos(a));
    };
    ArcTurns turns;
    // The small tolerance keeps 90 degrees at one segment; 91 gives two, and 0 still gives one.
    turns.segments = std::clamp(int(std::ceil(std::fabs(sweep) / 90.0 - 1e-9)), 1, 4);
    const double step = sweep / turns.segments;
    double a0 = startAngle;
    double t0 = parameter(a0);
    for (int i = 0; i < turns.segments; ++i) {
        double a1 = a0 + step;
        double t1 = parameter(a1);
        // atan2 wraps at half a turn: on a circle, 170 to 260 degrees yields -100, raised here to
        // 260.
        if (sweep > 0) {
            while (t1 <= t0) {
                t1 += 2 * std::numbers::pi;
            }
        } else if (sweep < 0) {
            while (t1 >= t0) {
                t1 -= 2 * std::numbers::pi;
            }
        }
        turns.segment[i] = {std::cos(t0), std::sin(t0), std::cos(t1), std::sin(t1),
                            4.0 / 3.0 * std::tan((t1 - t0) / 4.0)};
        a0 = a1;
        t0 = t1;
    }
    return turns;
}

}  // namespace

const ArcTurns& ArcTurnsCache::Find(REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
    const REAL key[4] = {width, height, startAngle, sweepAngle};
    for (std::size_t i = 0; i < used_; ++i) {
        // Compares bytes, so Entry must begin with these four values in this order.
        if (std::memcmp(&entries_[i], key, sizeof key) == 0) {
            return entries_[i].turns;
        }
    }
    Entry& entry = entries_[used_ < kEntries ? used_++ : next_];
    if (used_ == kEntries) {
        next_ = (next_ + 1) % kEntries;
    }
    entry = Entry{width, height, startAngle, sweepAngle, Measure(width, height, startAngle, sweepAngle)};
    return entry.turns;
}

}  // namespace Gdiplus::detail
