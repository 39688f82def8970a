#pragma once
// The turning points of an elliptical arc as Bézier segments, worked out once for each size and angles. An arc's
// sines and cosines depend only on its width, height, start and sweep, not on where it lies, so the corners of
// every rounded rectangle of one radius share them; the points are then the centre plus these values, computed
// by the same expressions as before, so they are the same to the last bit.

#include "GdiplusTypes.h"

#include <array>
#include <cstddef>

namespace Gdiplus::detail {

// One segment: the cosines and sines of its start and end parameters, and the length factor of its handles.
struct ArcSegment {
    double cos0, sin0, cos1, sin1, k;
};

struct ArcTurns {
    int segments = 0;  // 1 to 4
    std::array<ArcSegment, 4> segment{};
};

// The turns of the last few arc shapes drawn.
class ArcTurnsCache {
public:
    const ArcTurns& Find(REAL width, REAL height, REAL startAngle, REAL sweepAngle);
    void Clear() { used_ = 0; }

private:
    struct Entry {
        REAL width, height, start, sweep;
        ArcTurns turns;
    };
    static constexpr std::size_t kEntries = 16;
    std::array<Entry, kEntries> entries_{};
    std::size_t used_ = 0;
    std::size_t next_ = 0;  // the entry replaced next, round robin
};

}  // namespace Gdiplus::detail
