#pragma once
// Laying text out in a rectangle with Pango: wrapping, the lines that fit, alignment, and the box and counts that
// MeasureString reports. DrawString draws exactly what this lays out.

#include "Context.h"
#include "Font.h"
#include "StringFormat.h"
#include "TextBlock.h"

#include <pango/pangocairo.h>

namespace Gdiplus::detail {

// Lays out length wchar_t units of text (no terminator needed) in the rectangle. Zero width or height means no
// limit that way; then the text is aligned to the rectangle's edge as to a point. Layouts asked for a second
// time are kept in the context's layout cache, so that the same text in the same font, rectangle and format is
// then not laid out again; the most recent one too big for that cache (a long text) is kept alone. Until another
// text is laid out, the last one laid out is served as well: a text measured and then drawn in the same rectangle at
// every paint is laid out once for both at the first paint, at most once more at a later one (to be kept), and
// never after.
// A short text that fits on one line is laid out once, as one line never wrapped (which is what wrapping gives it).
Status LayOutText(const wchar_t* text, int length, const Font& font, REAL dpi, const RectF& rect,
                  const StringFormat* format, GlyphRendering rendering, TextBlock* block);

}  // namespace Gdiplus::detail
