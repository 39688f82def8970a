// Premultiplied pixels laid over others: rows by hand (SSE2, AVX2 where the processor has it) and whole images.

#include "PixelBlend.h"

#include "Context.h"
#include "GraphicsState.h"

#include <algorithm>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace Gdiplus::detail {
namespace {

// Two channels (bits 0-7 and 16-23) times an 8-bit factor over 255, rounded with the given half.
template <std::uint32_t Half>
inline std::uint32_t Scale2(std::uint32_t x, std::uint32_t a) {
    std::uint32_t t = (x & 0x00FF00FFu) * a + Half * 0x00010001u;
    return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Two channels added, each held at 255.
inline std::uint32_t AddSaturated2(std::uint32_t x, std::uint32_t y) {
    std::uint32_t t = x + y;
    t |= 0x01000100u - ((t >> 8) & 0x00FF00FFu);
    return t & 0x00FF00FFu;
}

// Premultiplied s over d: s + d * (255 - alpha of s) / 255 per channel, the sum held at 255; one pixel at a time.
template <std::uint32_t Half>
void BlendPixels(std::uint32_t* d, const std::uint32_t* s, int count) {
    for (int i = 0; i < count; ++i) {
        const std::uint32_t p = s[i];
        if (p == 0) {
            continue;
        }
        if ((p >> 24) == 255) {  // d * 0 rounds to 0 with either half: the pixel itself
            d[i] = p;
            continue;
        }
        const std::uint32_t ia = 255 - (p >> 24);
        const std::uint32_t q = d[i];
        d[i] = AddSaturated2(p & 0x00FF00FFu, Scale2<Half>(q, ia)) |
               (AddSaturated2((p >> 8) & 0x00FF00FFu, Scale2<Half>(q >> 8, ia)) << 8);
    }
}

#if defined(__SSE2__)
// The same, four pixels at a time in the 16-bit lanes of SSE2 (every x86-64 has them; see BlendFour).
template <std::uint32_t Half>
void BlendRowNarrow(std::uint32_t* d, const std::uint32_t* s, int count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i ones = _mm_set1_epi32(-1);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(p, zero)) == 0xFFFF) {
            continue;
        }
        if ((_mm_movemask_epi8(_mm_cmpeq_epi8(p, ones)) & 0x8888) == 0x8888) {  // four opaque pixels
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), p);
            continue;
        }
        const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), BlendFour<Half>(p, q));
    }
    BlendPixels<Half>(d + i, s + i, count - i);
}

// Eight pixels at a time with AVX2, where the processor has it; each 128-bit half unpacks, shuffles and packs on
// its own, so the pixels keep their order.
template <std::uint32_t Half>
__attribute__((target("avx2"))) inline __m256i BlendEight(__m256i p, __m256i q) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i half = _mm256_set1_epi16(std::int16_t(Half));
    // The alpha byte of pixels 0 and 1 (low lanes) or 2 and 3 (high lanes) of each half, into all four lanes of
    // its pixel, the high bytes zero.
    const __m256i lowAlpha = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3, -1, 3, -1, 3,
                                              -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
    const __m256i highAlpha = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1, 11, -1,
                                               11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
    const __m256i inverse = _mm256_xor_si256(p, _mm256_set1_epi32(-1));
    __m256i lo = _mm256_add_epi16(
        _mm256_mullo_epi16(_mm256_unpacklo_epi8(q, zero), _mm256_shuffle_epi8(inverse, lowAlpha)), half);
    __m256i hi = _mm256_add_epi16(
        _mm256_mullo_epi16(_mm256_unpackhi_epi8(q, zero), _mm256_shuffle_epi8(inverse, highAlpha)), half);
    lo = _mm256_mulhi_epu16(lo, _mm256_set1_epi16(257));
    hi = _mm256_mulhi_epu16(hi, _mm256_set1_epi16(257));
    return _mm256_adds_epu8(p, _mm256_packus_epi16(lo, hi));
}

// A row of eight or more pixels that is not a whole number of groups of eight ends with the last eight, worked
// out from the pixels as they were before the groups before them were stored: stored after those, they give the
// pixels that overlap with the last group again, unchanged.
template <std::uint32_t Half>
__attribute__((target("avx2"))) void BlendRowWide(std::uint32_t* d, const std::uint32_t* s, int count) {
    const __m256i ones = _mm256_set1_epi32(-1);
    const bool lastEight = count > 8 && (count & 7) != 0;
    __m256i last = ones;
    if (lastEight) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + count - 8));
        const __m256i q = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + count - 8));
        const bool opaque =
            (std::uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(p, ones))) & 0x88888888u) == 0x88888888u;
        last = opaque ? p : BlendEight<Half>(p, q);
    }
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        if (_mm256_testz_si256(p, p)) {
            continue;
        }
        // Eight opaque pixels are themselves: d * 0 rounds to 0 with either half.
        if ((std::uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(p, ones))) & 0x88888888u) == 0x88888888u) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), p);
            continue;
        }
        const __m256i q = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), BlendEight<Half>(p, q));
    }
    if (lastEight) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + count - 8), last);
        i = count;
    }
    // The upper halves of the vector registers are cleared before any SSE code runs again (the compiler does not
    // do it here): left dirty, they slow down every SSE instruction after them, Pixman's and the fan's too.
    _mm256_zeroupper();
    BlendRowNarrow<Half>(d + i, s + i, count - i);
}
#endif

template <std::uint32_t Half>
void BlendRowAs(std::uint32_t* d, const std::uint32_t* s, int count) {
#if defined(__SSE2__)
    if (count < 4) {  // the edge of a stroke
        BlendPixels<Half>(d, s, count);
        return;
    }
    static const bool wide = __builtin_cpu_supports("avx2") != 0;
    if (wide) {
        BlendRowWide<Half>(d, s, count);
    } else {
        BlendRowNarrow<Half>(d, s, count);
    }
#else
    BlendPixels<Half>(d, s, count);
#endif
}

// One premultiplied colour p over count pixels: the same arithmetic with the colour's factors worked out once.
template <std::uint32_t Half>
void BlendColourPixels(std::uint32_t* d, std::uint32_t p, int count) {
    const std::uint32_t ia = 255 - (p >> 24);
    const std::uint32_t rb = p & 0x00FF00FFu, ag = (p >> 8) & 0x00FF00FFu;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t q = d[i];
        d[i] = AddSaturated2(rb, Scale2<Half>(q, ia)) | (AddSaturated2(ag, Scale2<Half>(q >> 8, ia)) << 8);
    }
}

#if defined(__SSE2__)
template <std::uint32_t Half>
void BlendColourNarrow(std::uint32_t* d, std::uint32_t p, int count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(std::int16_t(Half));
    const __m128i colour = _mm_set1_epi32(std::int32_t(p));
    const __m128i ia = _mm_set1_epi16(std::int16_t(255 - (p >> 24)));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(q, zero), ia), half);
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(q, zero), ia), half);
        lo = _mm_mulhi_epu16(lo, _mm_set1_epi16(257));
        hi = _mm_mulhi_epu16(hi, _mm_set1_epi16(257));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_adds_epu8(colour, _mm_packus_epi16(lo, hi)));
    }
    BlendColourPixels<Half>(d + i, p, count - i);
}

template <std::uint32_t Half>
__attribute__((target("avx2"))) inline __m256i BlendColourEight(__m256i colour, __m256i ia, __m256i q) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i half = _mm256_set1_epi16(std::int16_t(Half));
    __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(q, zero), ia), half);
    __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(q, zero), ia), half);
    lo = _mm256_mulhi_epu16(lo, _mm256_set1_epi16(257));
    hi = _mm256_mulhi_epu16(hi, _mm256_set1_epi16(257));
    return _mm256_adds_epu8(colour, _mm256_packus_epi16(lo, hi));
}

// Ends as BlendRowWide does, with the last eight worked out first.
template <std::uint32_t Half>
__attribute__((target("avx2"))) void BlendColourWide(std::uint32_t* d, std::uint32_t p, int count) {
    const __m256i colour = _mm256_set1_epi32(std::int32_t(p));
    const __m256i ia = _mm256_set1_epi16(std::int16_t(255 - (p >> 24)));
    const bool lastEight = count > 8 && (count & 7) != 0;
    const __m256i last =
        lastEight
            ? BlendColourEight<Half>(colour, ia, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + count - 8)))
            : colour;
    // The eight pixels blended last and what they gave: where the next eight are the same (a row of one colour,
    // as a vertical gradient leaves it), so is the result.
    __m256i before = _mm256_setzero_si256();
    __m256i after = colour;  // transparent pixels give the colour itself
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i q = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(q, before)) != -1) {
            before = q;
            after = BlendColourEight<Half>(colour, ia, q);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), after);
    }
    if (lastEight) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + count - 8), last);
        i = count;
    }
    _mm256_zeroupper();  // as in BlendRowWide
    BlendColourNarrow<Half>(d + i, p, count - i);
}

#endif

template <std::uint32_t Half>
void BlendColourAs(std::uint32_t* d, std::uint32_t p, int count) {
#if defined(__SSE2__)
    static const bool wide = __builtin_cpu_supports("avx2") != 0;
    if (wide) {
        BlendColourWide<Half>(d, p, count);
    } else {
        BlendColourNarrow<Half>(d, p, count);
    }
#else
    BlendColourPixels<Half>(d, p, count);
#endif
}

#if defined(__SSE2__)
__attribute__((target("avx2"))) void FillColourWide(std::uint32_t* d, std::uint32_t p, int count) {
    const __m256i colour = _mm256_set1_epi32(std::int32_t(p));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), colour);
    }
    std::fill_n(d + i, count - i, p);
}
#endif

bool PlainImage(cairo_surface_t* surface) {
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
        return false;
    }
    double ox = 0, oy = 0, sx = 1, sy = 1;
    cairo_surface_get_device_offset(surface, &ox, &oy);
    cairo_surface_get_device_scale(surface, &sx, &sy);
    return ox == 0 && oy == 0 && sx == 1 && sy == 1;
}

}  // namespace

void BlendRow(std::uint32_t* d, const std::uint32_t* s, int count, BlendRounding rounding) {
    if (rounding == BlendRounding::HalfDown) {
        BlendRowAs<0x7F>(d, s, count);
    } else {
        BlendRowAs<0x80>(d, s, count);
    }
}

void BlendColour(std::uint32_t* d, std::uint32_t p, int count, BlendRounding rounding) {
    if (rounding == BlendRounding::HalfDown) {
        BlendColourAs<0x80>(d, p, count);
    } else {
        BlendColourAs<0x80>(d, p, count);
    }
}

void FillColour(std::uint32_t* d, std::uint32_t p, int count) {
#if defined(__SSE2__)
    static const bool wide = __builtin_cpu_supports("avx2") != 0;
    if (wide) {
        FillColourWide(d, p, count);
        return;
    }
#endif
    std::fill_n(d, count, p);
}

bool BlendImageAt(GraphicsState& state, cairo_surface_t* source, int x, int y) {
    cairo_surface_t* target = cairo_get_target(state.cr);
    if (!Context::Get().CachesEnabled() || state.compositing != CompositingModeSourceOver || !state.clips.empty() ||
        source == target || !PlainImage(target) || !PlainImage(source) ||
        cairo_surface_status(source) != CAIRO_STATUS_SUCCESS) {
        return false;
    }
    const int tw = cairo_image_surface_get_width(target), th = cairo_image_surface_get_height(target);
    const int sw = cairo_image_surface_get_width(source), sh = cairo_image_surface_get_height(source);
    cairo_rectangle_int_t area{x, y, sw, sh};
    cairo_region_t* region = cairo_region_create_rectangle(&area);
    const cairo_rectangle_int_t whole{0, 0, tw, th};
    cairo_region_intersect_rectangle(region, &whole);
    if (state.baseClip != nullptr) {
        cairo_region_intersect(region, state.baseClip);
    }
    if (cairo_region_status(region) != CAIRO_STATUS_SUCCESS) {
        cairo_region_destroy(region);
        return false;
    }
    cairo_surface_flush(source);
    cairo_surface_flush(target);
    const int from = cairo_image_surface_get_stride(source), to = cairo_image_surface_get_stride(target);
    const unsigned char* src = cairo_image_surface_get_data(source);
    unsigned char* dst = cairo_image_surface_get_data(target);
    const int n = cairo_region_num_rectangles(region);
    for (int i = 0; i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(region, i, &r);
        for (int row = r.y; row < r.y + r.height; ++row) {
            auto* d = reinterpret_cast<std::uint32_t*>(dst + std::ptrdiff_t(row) * to) + r.x;
            const auto* s = reinterpret_cast<const std::uint32_t*>(src + std::ptrdiff_t(row - y) * from) + (r.x - x);
            BlendRowAs<0x80>(d, s, r.width);
        }
        cairo_surface_mark_dirty_rectangle(target, r.x, r.y, r.width, r.height);
    }
    cairo_region_destroy(region);
    return true;
}

}  // namespace Gdiplus::detail
