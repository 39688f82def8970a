#pragma once
// Premultiplied pixels laid over others, with the rounding that Cairo and Pixman use, so that a picture laid by
// hand gives the pixels that Cairo would give.

#include <cairo.h>

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Gdiplus::detail {

struct GraphicsState;

// How halves round in s + d * (255 - alpha of s) / 255: down as Cairo's interpolation of an opaque colour with a
// coverage does, up as Pixman's OVER does.
enum class BlendRounding { HalfDown, HalfUp };

// Lays count pixels of s over those of d.
void BlendRow(std::uint32_t* d, const std::uint32_t* s, int count, BlendRounding rounding);

#if defined(__SSE2__)
// Four premultiplied pixels p over four q, halves rounded as Half (0x7F down, 0x80 up) says. With t = x * a + half
// below 65536, (t + (t >> 8)) >> 8 is the high half of t * 257, one multiplication.
template <std::uint32_t Half>
inline __m128i BlendFour(__m128i p, __m128i q) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(std::int16_t(Half));
    // 255 - alpha in each channel's lane: the inverted pixels widened, their alpha lanes copied across.
    const __m128i inverse = _mm_xor_si128(p, _mm_set1_epi32(-1));
    __m128i ia = _mm_unpacklo_epi8(inverse, zero);
    __m128i ib = _mm_unpackhi_epi8(inverse, zero);
    ia = _mm_shufflehi_epi16(_mm_shufflelo_epi16(ia, 0xFF), 0xFF);
    ib = _mm_shufflehi_epi16(_mm_shufflelo_epi16(ib, 0xFF), 0xFF);
    __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(q, zero), ia), half);
    __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(q, zero), ib), half);
    lo = _mm_mulhi_epu16(lo, _mm_set1_epi16(257));
    hi = _mm_mulhi_epu16(hi, _mm_set1_epi16(257));
    return _mm_adds_epu8(p, _mm_packus_epi16(lo, hi));
}
#endif

// BlendRow for fewer than four pixels where four can be read at s and read and written at d (the edge of a
// stroke, inside the rows of picture and target); inline, since an outline's picture has one or two such runs in
// every row.
inline void BlendFew(std::uint32_t* d, const std::uint32_t* s, int count, BlendRounding rounding) {
#if defined(__SSE2__)
    // The pixels past count are taken as transparent, which leaves them as they are: s + d * 255 / 255 is d with
    // either half.
    const __m128i lanes = _mm_cmpgt_epi32(_mm_set1_epi32(count), _mm_setr_epi32(0, 1, 2, 3));
    const __m128i p = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)), lanes);
    const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                     rounding == BlendRounding::HalfDown ? BlendFour<0x7F>(p, q) : BlendFour<0x80>(p, q));
#else
    BlendRow(d, s, count, rounding);
#endif
}

// Lays one premultiplied colour over count pixels of d, as BlendRow with that colour in every pixel of s does.
void BlendColour(std::uint32_t* d, std::uint32_t p, int count, BlendRounding rounding);

// Sets count pixels of d to p (32-byte stores where the processor has AVX2).
void FillColour(std::uint32_t* d, std::uint32_t p, int count);

// Lays an ARGB32 image over the target of state at whole device pixels (x, y), unscaled, within the target and
// its clip, as Cairo's OVER does; false (nothing drawn) where these rules do not hold: another compositing mode,
// a clip that is not the context's region, a target that is not an ARGB32 image.
bool BlendImageAt(GraphicsState& state, cairo_surface_t* source, int x, int y);

}  // namespace Gdiplus::detail
