#pragma once
// Premultiplied pixels laid over others, with the rounding that Cairo and Pixman use, so that a picture laid by
// hand gives the pixels that Cairo would give.

#include <cairo.h>

#include <cstdint>

namespace Gdiplus::detail {

struct GraphicsState;

// How halves round in s + d * (255 - alpha of s) / 255: down as Cairo's interpolation of an opaque colour with a
// coverage does, up as Pixman's OVER does.
enum class BlendRounding { HalfDown, HalfUp };

// Lays count pixels of s over those of d.
void BlendRow(std::uint32_t* d, const std::uint32_t* s, int count, BlendRounding rounding);
// BlendRow for fewer than four pixels where four can be read at s and read and written at d (the edge of a
// stroke, inside the rows of picture and target).
void BlendFew(std::uint32_t* d, const std::uint32_t* s, int count, BlendRounding rounding);
// Lays one premultiplied colour over count pixels of d, as BlendRow with that colour in every pixel of s does.
void BlendColour(std::uint32_t* d, std::uint32_t p, int count, BlendRounding rounding);

// Sets count pixels of d to p (32-byte stores where the processor has AVX2).
void FillColour(std::uint32_t* d, std::uint32_t p, int count);

// Lays an ARGB32 image over the target of state at whole device pixels (x, y), unscaled, within the target and
// its clip, as Cairo's OVER does; false (nothing drawn) where these rules do not hold: another compositing mode,
// a clip that is not the context's region, a target that is not an ARGB32 image.
bool BlendImageAt(GraphicsState& state, cairo_surface_t* source, int x, int y);

}  // namespace Gdiplus::detail
