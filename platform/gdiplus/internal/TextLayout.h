#pragma once
// Laying text out in a rectangle with Pango: wrapping, the lines that fit, alignment, and the box and counts that
// MeasureString reports. DrawString draws exactly what this lays out.

#include "Context.h"
#include "Font.h"
#include "StringFormat.h"

#include <pango/pangocairo.h>

namespace Gdiplus::detail {

struct TextBlock {
    PangoLayout* layout = nullptr;  // the context's shared layout, valid until the next layout
    double originX = 0;             // where the layout's top-left corner goes, in world coordinates
    double originY = 0;
    int visibleLines = 0;
    int codepointsFitted = 0;  // wchar_t units of the input
    RectF box;                 // the visible lines' logical extents
    bool hidesLines = false;   // some lines lie below the rectangle and must not be drawn
};

// Lays out length wchar_t units of text (no terminator needed) in the rectangle. Zero width or height means no
// limit that way; then the text is aligned to the rectangle's edge as to a point.
Status LayOutText(const wchar_t* text, int length, const Font& font, REAL dpi, const RectF& rect,
                  const StringFormat* format, GlyphRendering rendering, TextBlock* block);

}  // namespace Gdiplus::detail
