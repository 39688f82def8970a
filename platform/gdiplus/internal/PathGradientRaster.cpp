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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    std::uint32_t At(int col, int row) const { return a + bx * std::uint32_t(col) + by * std::uint32_t(row); }
    // The value at column 0 of row; the value at (col, row) is RowBase(row) + bx * col, as At gives it.
    std::uint32_t RowBase(int row) const { return a + by * std::uint32_t(row); }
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

// One pixel from 16.16 values, clamped.
inline std::uint32_t ClampedPixel(const std::uint32_t (&v)[4]) {
    std::uint32_t alpha = Channel(v[0]);
    return (alpha << 24) | (Premultiply(Channel(v[1]), alpha) << 16) | (Premultiply(Channel(v[2]), alpha) << 8) |
           Premultiply(Channel(v[3]), alpha);
}

// Pixels one at a time from the 16.16 values: short spans of triangles that reach outside 0..255, and triangles
// too steep for the 16-bit lanes.
void ShadeScalar(std::uint32_t* out, int count, const std::uint32_t (&start)[4], const std::uint32_t (&step)[4]) {
    std::uint32_t v[4] = {start[0], start[1], start[2], start[3]};
    for (int i = 0; i < count; ++i) {
        out[i] = ClampedPixel(v);
        for (int c = 0; c < 4; ++c) {
            v[c] += step[c];
        }
    }
}

// Short spans of triangles that stay within 0..255 keep all four channels in one 64-bit word, in 16-bit fields
// of 8.8 fixed point (blue lowest, alpha highest). The word advances by one addition of the packed signed steps:
// the sum of the fields' true values is exact, and it decodes field by field because each true value stays
// within 0..255.5. Red, green and blue are premultiplied together by one multiplication.
inline std::uint64_t PackedWord(const std::uint32_t (&start)[4]) {
    std::uint64_t word = 0;
    for (int c = 0; c < 4; ++c) {
        word |= std::uint64_t(std::uint16_t(static_cast<std::int32_t>(start[c]) >> 8)) << (16 * (3 - c));
    }
    return word;
}

inline std::uint64_t PackedStep(const std::uint32_t (&step)[4]) {
    // Unsigned arithmetic: a one-pixel span may carry a step far too large for its field, which wraps harmlessly
    // (it is never added) but would overflow a signed product.
    std::uint64_t stride = 0;
    for (int c = 0; c < 4; ++c) {
        stride += std::uint64_t(std::int64_t(static_cast<std::int32_t>(step[c] + 0x80) >> 8)) << (16 * (3 - c));
    }
    return stride;
}

inline std::uint32_t PackedPixel(std::uint64_t word) {
    constexpr std::uint64_t kLowBytes = 0x000000FF00FF00FFull;
    constexpr std::uint64_t kHalves = 0x0000008000800080ull;
    const std::uint64_t alpha = word >> 56;
    std::uint64_t t = ((word >> 8) & kLowBytes) * alpha + kHalves;
    t = ((t + ((t >> 8) & kLowBytes)) >> 8) & kLowBytes;
    return std::uint32_t((alpha << 24) | ((t >> 16) & 0xFF0000) | ((t >> 8) & 0xFF00) | (t & 0xFF));
}

void ShadePacked(std::uint32_t* out, int count, const std::uint32_t (&start)[4], const std::uint32_t (&step)[4]) {
    std::uint64_t word = PackedWord(start);
    const std::uint64_t stride = PackedStep(step);
    for (int i = 0; i < count; ++i) {
        out[i] = PackedPixel(word);
        word += stride;
    }
}

// Longer spans go eight pixels at a time in 16-bit lanes, which every SIMD unit adds, multiplies and clamps
// natively. A lane holds a channel less 128 in signed 9.7 fixed point, so that it reaches from -128 to 384 and
// the slight overshoot of the grown rim clamps correctly; lanes add with unsigned (wrapping) arithmetic and clamp
// as signed. The rounded steps drift by at most half a unit over this many pixels, after which the start is
// taken again from the exact plane.
constexpr int kAnchorPixels = 128;
constexpr int kShortSpan = 4;
constexpr std::int32_t kLaneBias = 128 << 16;

using I16x8 = std::int16_t __attribute__((vector_size(16)));
using U16x8 = std::uint16_t __attribute__((vector_size(16)));

template <bool Clamp>
inline U16x8 ToChannel(U16x8 lanes) {
    if constexpr (Clamp) {
        constexpr std::int16_t kLow = -(128 << 7);
        constexpr std::int16_t kHigh = (128 << 7) - 1;
        I16x8 v = I16x8(lanes);
        v = v > kLow ? v : kLow;
        v = v < kHigh ? v : kHigh;
        lanes = U16x8(v);
    }
    return (lanes + std::uint16_t(128 << 7)) >> 7;
}

// c * a / 255 rounded: with t = c * a + 128, (t + (t >> 8)) >> 8 equals (t * 257) >> 16, the high half of one
// 16-bit product where the instruction set has it.
inline U16x8 Premultiply8(U16x8 c, U16x8 a) {
    U16x8 t = c * a + 128;
#if defined(__SSE2__)
    return U16x8(_mm_mulhi_epu16(__m128i(t), _mm_set1_epi16(257)));
#else
    return (t + (t >> 8)) >> 8;
#endif
}

#if defined(__SSE2__)
// The first count (at most four; none when count <= 0) of four pixels stored at out; the others read and written
// back as they are.
inline void StoreFirst(std::uint32_t* out, __m128i pixels, int count) {
    const __m128i keep = _mm_cmpgt_epi32(_mm_set1_epi32(count), _mm_setr_epi32(0, 1, 2, 3));
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_or_si128(_mm_and_si128(keep, pixels), _mm_andnot_si128(keep, old)));
}
#endif

struct Block {
    U16x8 low;   // pixels 0 to 3, each as two 16-bit halves: (green, blue) then (alpha, red)
    U16x8 high;  // pixels 4 to 7
};

template <bool Clamp>
inline Block Pack(const U16x8 (&v)[4]) {
    U16x8 a = ToChannel<Clamp>(v[0]);
    U16x8 ar = (a << 8) | Premultiply8(ToChannel<Clamp>(v[1]), a);
    U16x8 gb = (Premultiply8(ToChannel<Clamp>(v[2]), a) << 8) | Premultiply8(ToChannel<Clamp>(v[3]), a);
    return {__builtin_shufflevector(gb, ar, 0, 8, 1, 9, 2, 10, 3, 11),
            __builtin_shufflevector(gb, ar, 4, 12, 5, 13, 6, 14, 7, 15)};
}

// What a triangle's spans are shaded with, worked out once per triangle.
struct Shader {
    FixedPlane planes[4];
    std::uint32_t step[4];  // 16.16 per pixel
    U16x8 laneSteps[4];     // lane i holds i steps, in lane units
    U16x8 blockStep[4];     // eight steps
    bool lanes;             // every pixel fits the 16-bit lanes
    bool clamps;            // some pixel leaves 0..255 (in the grown rim)

    Shader(const Plane (&colorPlanes)[4], const Vertex (&corners)[3]) : lanes(true), clamps(false) {
        static constexpr U16x8 kLanes = {0, 1, 2, 3, 4, 5, 6, 7};
        for (int c = 0; c < 4; ++c) {
            planes[c] = ToFixed(colorPlanes[c]);
            step[c] = planes[c].bx;
            auto laneStep = std::uint16_t(static_cast<std::int32_t>(step[c] + 0x100) >> 9);
            laneSteps[c] = laneStep * kLanes;
            blockStep[c] = U16x8{} + std::uint16_t(laneStep * 8);
            // The plane is affine, so its values over the triangle lie between those at the corners.
            for (const Vertex& v : corners) {
                double value = colorPlanes[c].At(v);
                lanes = lanes && value > -120 && value < 375;
                clamps = clamps || value < 0 || value > 255;
            }
        }
    }

    template <bool Clamp>
    void ShadeLanes(std::uint32_t* out, int col, const std::uint32_t (&base)[4], int count, bool vector) const {
        for (int done = 0; done < count; done += kAnchorPixels) {
            const int n = std::min(kAnchorPixels, count - done);
            U16x8 v[4];
            for (int c = 0; c < 4; ++c) {
                const std::uint32_t value = base[c] + planes[c].bx * std::uint32_t(col + done);
                auto start = std::uint16_t(static_cast<std::int32_t>(value - kLaneBias) >> 9);
                v[c] = start + laneSteps[c];
            }
            std::uint32_t* o = out + done;
            int i = 0;
            for (; i + 8 <= n; i += 8) {
                Block block = Pack<Clamp>(v);
                std::memcpy(o + i, &block, sizeof block);
                for (int c = 0; c < 4; ++c) {
                    v[c] += blockStep[c];
                }
            }
            if (i < n) {
                const Block block = Pack<Clamp>(v);
#if defined(__SSE2__)
                if (vector) {
                    // The last one to seven pixels in two four-pixel stores that keep what lies past the span
                    // (within the row, or its padding on the right).
                    const int rest = n - i;
                    if (rest >= 4) {
                        std::memcpy(o + i, &block.low, sizeof block.low);
                        StoreFirst(o + i + 4, __m128i(block.high), rest - 4);
                    } else {
                        StoreFirst(o + i, __m128i(block.low), rest);
                    }
                    continue;
                }
#endif
                std::uint32_t tail[8];
                std::memcpy(tail, &block, sizeof block);
                for (int k = 0; i + k < n; ++k) {
                    o[i + k] = tail[k];
                }
            }
        }
    }

    // The values at column 0 of row.
    void RowBases(int row, std::uint32_t (&base)[4]) const {
        for (int c = 0; c < 4; ++c) {
            base[c] = planes[c].RowBase(row);
        }
    }

    // count pixels from column col of a row whose values at column 0 are base.
    void Shade(std::uint32_t* out, int col, const std::uint32_t (&base)[4], int count, bool vector) const {
        if (!lanes || count < kShortSpan) {
            std::uint32_t start[4];
            for (int c = 0; c < 4; ++c) {
                start[c] = base[c] + planes[c].bx * std::uint32_t(col);
            }
            if (lanes && !clamps && count <= kAnchorPixels) {
                ShadePacked(out, count, start, step);
            } else {
                ShadeScalar(out, count, start, step);
            }
        } else if (clamps) {
            ShadeLanes<true>(out, col, base, count, vector);
        } else {
            ShadeLanes<false>(out, col, base, count, vector);
        }
    }
};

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
    double px, py, slope;  // the upper end and the slope, for geometry
    Edge(const Vertex& a, const Vertex& b) {
        const Vertex* p = &a;
        const Vertex* q = &b;
        if (p->y > q->y || (p->y == q->y && p->x > q->x)) {
            std::swap(p, q);
        }
        px = p->x;
        py = p->y;
        slope = q->y > p->y ? (q->x - p->x) / (q->y - p->y) : 0;
        r0 = Ceil(p->y - 0.5);
        double x = std::clamp(p->x - 0.5 + (r0 + 0.5 - p->y) * slope, -kCoordinateLimit, kCoordinateLimit);
        x0 = Round(x * 65536.0);
        // A side steeper than this spans no second row; its step is never used.
        dx = Round(std::clamp(slope, -kCoordinateLimit, kCoordinateLimit) * 65536.0);
    }
    std::int64_t At(int row) const { return x0 + dx * (row - r0); }
    double XAt(double y) const { return px + (y - py) * slope; }
};

inline int CeilFixed(std::int64_t v) {
    return int((v + 0xFFFF) >> 16);
}

struct Target {
    std::uint32_t* pixels;
    int stride;  // in pixels
    DeviceRect area;
    bool vector;  // thin rows and the ends of spans four pixels at a time
};

// Thin triangles (the slivers of a fan near a rounded corner) cover at most this many pixels of a row. Their rows
// are short and irregular, so each row shades a whole block and keeps the pixels inside the span by selection,
// without branches; the image has this many columns of padding on the right for the block's overhang.
constexpr int kThinWidth = 4;

#if defined(__SSE2__)
// Four pixels of a thin row at once, with the arithmetic of the pixel loops above lane by lane.
// Packed: the four 64-bit words of PackedWord and its steps, two to a register; each 16-bit field's high byte is
// its channel, premultiplied as PackedPixel does.
inline __m128i PackedPixels4(std::uint64_t word, const std::uint64_t (&steps)[4]) {
    const __m128i base = _mm_set1_epi64x(std::int64_t(word));
    const __m128i w01 = _mm_add_epi64(base, _mm_set_epi64x(std::int64_t(steps[1]), std::int64_t(steps[0])));
    const __m128i w23 = _mm_add_epi64(base, _mm_set_epi64x(std::int64_t(steps[3]), std::int64_t(steps[2])));
    const __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const auto premultiply = [&](__m128i words) {
        const __m128i c = _mm_srli_epi16(words, 8);  // (b, g, r, a) of two pixels
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, 0xFF), 0xFF);
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(c, a), _mm_set1_epi16(128));
        const __m128i p = _mm_mulhi_epu16(t, _mm_set1_epi16(257));
        return _mm_or_si128(_mm_and_si128(alphaLane, c), _mm_andnot_si128(alphaLane, p));
    };
    return _mm_packus_epi16(premultiply(w01), premultiply(w23));
}

// Clamped: the four 16.16 values of each channel, the integer parts held to 0..255 and premultiplied as
// ClampedPixel does. offsets[c] holds 0 to 3 steps of channel c (wrapping, as the pixel loop's additions).
inline __m128i ClampedPixels4(const std::uint32_t (&start)[4], const __m128i (&offsets)[4]) {
    __m128i v[4];
    for (int c = 0; c < 4; ++c) {
        v[c] = _mm_srai_epi32(_mm_add_epi32(_mm_set1_epi32(std::int32_t(start[c])), offsets[c]), 16);
    }
    const __m128i zero = _mm_setzero_si128(), top = _mm_set1_epi16(255);
    const auto held = [&](__m128i x) { return _mm_min_epi16(_mm_max_epi16(x, zero), top); };
    const __m128i ar = held(_mm_packs_epi32(v[0], v[1]));  // a0..a3, r0..r3
    const __m128i gb = held(_mm_packs_epi32(v[2], v[3]));  // g0..g3, b0..b3
    const __m128i a = _mm_unpacklo_epi64(ar, ar);
    const __m128i half = _mm_set1_epi16(128), k257 = _mm_set1_epi16(257);
    const __m128i rr = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi64(ar, ar), a), half), k257);
    const __m128i pgb = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(gb, a), half), k257);  // g', b' (a twice)
    const __m128i bg = _mm_unpacklo_epi16(_mm_unpackhi_epi64(pgb, pgb), pgb);                // b0 g0 b1 g1 ...
    const __m128i ra = _mm_unpacklo_epi16(rr, a);                                            // r0 a0 r1 a1 ...
    return _mm_packus_epi16(_mm_unpacklo_epi32(bg, ra), _mm_unpackhi_epi32(bg, ra));
}
#endif

// A thin row's first pixel in the target, how many of its pixels the fan covers, and the shading there.
struct ThinRow {
    std::uint32_t* out;
    int count;
    std::uint32_t start[4];
};

// The row's place and width; its shading is worked out only where it covers a pixel (most rows of a sliver near
// the fan's centre cover none).
ThinRow StartThinRow(int row, const Edge& left, const Edge& right, const Shader& shader, const Target& target) {
    const DeviceRect& area = target.area;
    const int colFirst = std::clamp(CeilFixed(left.At(row)), area.x1, area.x2);
    ThinRow r{target.pixels + std::ptrdiff_t(row - area.y1) * target.stride + (colFirst - area.x1),
              std::min(area.x2, CeilFixed(right.At(row))) - colFirst,
              {}};
    if (r.count > 0) {
        for (int c = 0; c < 4; ++c) {
            r.start[c] = shader.planes[c].At(colFirst, row);
        }
    }
    return r;
}

template <bool Packed>
void FillThinRows(int rowFirst, int rowEnd, const Edge& left, const Edge& right, const Shader& shader,
                  const Target& target) {
    const std::uint32_t(&step)[4] = shader.step;
#if defined(__SSE2__)
    if (target.vector) {
        std::uint64_t packedSteps[4] = {0, 0, 0, 0};
        __m128i offsets[4];
        if constexpr (Packed) {
            const std::uint64_t stride = PackedStep(step);
            for (int k = 1; k < kThinWidth; ++k) {
                packedSteps[k] = packedSteps[k - 1] + stride;
            }
        } else {
            for (int c = 0; c < 4; ++c) {
                offsets[c] =
                    _mm_setr_epi32(0, std::int32_t(step[c]), std::int32_t(step[c] * 2u), std::int32_t(step[c] * 3u));
            }
        }
        // The crossings stepped from row to row; a row's values worked out only where it covers a pixel (rows of
        // a sliver near the fan's centre often cover none).
        const DeviceRect& area = target.area;
        std::int64_t xLeft = left.At(rowFirst), xRight = right.At(rowFirst);
        std::uint32_t* line = target.pixels + std::ptrdiff_t(rowFirst - area.y1) * target.stride;
        for (int row = rowFirst; row < rowEnd; ++row, xLeft += left.dx, xRight += right.dx, line += target.stride) {
            const int colFirst = std::clamp(CeilFixed(xLeft), area.x1, area.x2);
            const int count = std::min(area.x2, CeilFixed(xRight)) - colFirst;
            if (count <= 0) {
                continue;
            }
            std::uint32_t start[4];
            for (int c = 0; c < 4; ++c) {
                start[c] = shader.planes[c].At(colFirst, row);
            }
            std::uint32_t* out = line + (colFirst - area.x1);
            if constexpr (Packed) {
                StoreFirst(out, PackedPixels4(PackedWord(start), packedSteps), count);
            } else {
                StoreFirst(out, ClampedPixels4(start, offsets), count);
            }
        }
        return;
    }
#endif
    for (int row = rowFirst; row < rowEnd; ++row) {
        ThinRow r = StartThinRow(row, left, right, shader, target);
        if (r.count <= 0) {
            continue;
        }
        std::uint32_t pixels[kThinWidth];
        if constexpr (Packed) {
            std::uint64_t word = PackedWord(r.start);
            const std::uint64_t stride = PackedStep(step);
            for (int k = 0; k < kThinWidth; ++k) {
                pixels[k] = PackedPixel(word);
                word += stride;
            }
        } else {
            for (int k = 0; k < kThinWidth; ++k) {
                pixels[k] = ClampedPixel(r.start);
                for (int c = 0; c < 4; ++c) {
                    r.start[c] += step[c];
                }
            }
        }
        for (int k = 0; k < kThinWidth; ++k) {
            r.out[k] = k < r.count ? pixels[k] : r.out[k];
        }
    }
}

// The rows of one part of a triangle (between two of its corners' heights), bounded by two sides: each row's
// crossings and values worked out from the row's number (the reference for the stepped loop below).
void FillRowsOneByOne(int rowFirst, int rowEnd, const Edge& left, const Edge& right, const Shader& shader,
                      const Target& target) {
    const DeviceRect& area = target.area;
    for (int row = rowFirst; row < rowEnd; ++row) {
        const int colFirst = std::max(area.x1, CeilFixed(left.At(row)));
        const int colEnd = std::min(area.x2, CeilFixed(right.At(row)));
        if (colFirst < colEnd) {
            std::uint32_t base[4];
            shader.RowBases(row, base);
            shader.Shade(target.pixels + std::ptrdiff_t(row - area.y1) * target.stride + (colFirst - area.x1), colFirst,
                         base, colEnd - colFirst, target.vector);
        }
    }
}

// The same rows with the crossings and the values at column 0 stepped from row to row by one addition each, which
// gives the same numbers in their wrapping fixed-point arithmetic; a fan's triangles cross many rows with few
// pixels each, where the row's own work is most of the cost.
void FillRows(int rowFirst, int rowEnd, const Edge& left, const Edge& right, const Shader& shader,
              const Target& target) {
    if (!target.vector) {
        FillRowsOneByOne(rowFirst, rowEnd, left, right, shader, target);
        return;
    }
    if (rowFirst >= rowEnd) {
        return;
    }
    const DeviceRect& area = target.area;
    std::int64_t xLeft = left.At(rowFirst), xRight = right.At(rowFirst);
    std::uint32_t base[4];
    shader.RowBases(rowFirst, base);
    std::uint32_t* line = target.pixels + std::ptrdiff_t(rowFirst - area.y1) * target.stride;
    for (int row = rowFirst;;) {
        const int colFirst = std::max(area.x1, CeilFixed(xLeft));
        const int colEnd = std::min(area.x2, CeilFixed(xRight));
        if (colFirst < colEnd) {
            shader.Shade(line + (colFirst - area.x1), colFirst, base, colEnd - colFirst, true);
        }
        if (++row == rowEnd) {
            return;
        }
        xLeft += left.dx;
        xRight += right.dx;
        for (int c = 0; c < 4; ++c) {
            base[c] += shader.planes[c].by;
        }
        line += target.stride;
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
    const Shader shader(colorPlanes, corners);
    // The widest row of a triangle is at its middle corner's height.
    const double width = std::fabs(longSide.XAt(v[1]->y) - v[1]->x);
    auto fill = FillRows;
    if (width < kThinWidth - 0.1) {
        fill = shader.lanes && !shader.clamps ? FillThinRows<true> : FillThinRows<false>;
    }
    fill(rowTop, std::min(rowMiddle, rowBottom), middleLeft ? upper : longSide, middleLeft ? longSide : upper, shader,
         target);
    fill(std::max(rowMiddle, rowTop), rowBottom, middleLeft ? lower : longSide, middleLeft ? longSide : lower, shader,
         target);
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
                                       const DeviceRect& limit, int* originX, int* originY, FanShading shading) {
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
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w) + kThinWidth, int(h));
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return nullptr;
    }
    cairo_surface_flush(image);
    const Target target{reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(image)),
                        cairo_image_surface_get_stride(image) / 4, area, shading == FanShading::Vector};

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
