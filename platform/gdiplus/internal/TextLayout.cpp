// Text laid out with Pango in a rectangle: wrapping, visible lines, fitted characters, alignment.

#include "TextLayout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace Gdiplus::detail {
namespace {

double AlignmentFactor(StringAlignment a) {
    switch (a) {
        case StringAlignmentCenter:
            return 0.5;
        case StringAlignmentFar:
            return 1.0;
        default:
            return 0.0;
    }
}

PangoAlignment PangoAlignmentOf(StringAlignment a) {
    switch (a) {
        case StringAlignmentCenter:
            return PANGO_ALIGN_CENTER;
        case StringAlignmentFar:
            return PANGO_ALIGN_RIGHT;
        default:
            return PANGO_ALIGN_LEFT;
    }
}

int PangoUnits(double pixels) {
    double units = pixels * PANGO_SCALE;
    return units >= double(INT_MAX) ? INT_MAX : int(std::lround(units));
}

// The number of code points, which are the wchar_t units of the input, in the first bytes of UTF-8 text.
int CodepointsIn(const std::string& utf8, int bytes) {
    int count = 0;
    for (int i = 0; i < bytes && i < int(utf8.size()); ++i) {
        if ((static_cast<unsigned char>(utf8[size_t(i)]) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

struct LineBox {
    double top;
    double bottom;
    double left;
    double right;
    int startIndex;
};

void SetAttributes(PangoLayout* layout, int style) {
    if ((style & (FontStyleUnderline | FontStyleStrikeout)) == 0) {
        pango_layout_set_attributes(layout, nullptr);
        return;
    }
    PangoAttrList* attributes = pango_attr_list_new();
    if (style & FontStyleUnderline) {
        pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    }
    if (style & FontStyleStrikeout) {
        pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
    }
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
}

}  // namespace

Status LayOutText(const wchar_t* text, int length, const Font& font, REAL dpi, const RectF& rect,
                  const StringFormat* format, GlyphRendering rendering, TextBlock* block) {
    *block = TextBlock();
    block->box = RectF(rect.X, rect.Y, 0, 0);
    if (length == 0) {
        return Ok;
    }
    Context& context = Context::Get();
    const int flags = format ? format->GetFormatFlags() : 0;
    const StringAlignment align = format ? format->GetAlignment() : StringAlignmentNear;
    const StringAlignment lineAlign = format ? format->GetLineAlignment() : StringAlignmentNear;
    const double width = std::max(0.0, double(rect.Width));
    const double height = std::max(0.0, double(rect.Height));
    const bool wraps = (flags & StringFormatFlagsNoWrap) == 0 && width > 0;

    // Plain text only: the characters are never read as markup.
    const std::string utf8 = ToUtf8(text, size_t(length));
    const Face& face = context.FaceFor(*font.Record(), font.GetStyle(), font.PixelSize(dpi));
    PangoLayout* layout = context.LayoutFor(rendering);
    pango_layout_set_font_description(layout, face.description);
    SetAttributes(layout, font.GetStyle());
    pango_layout_set_auto_dir(layout, FALSE);
    pango_layout_set_alignment(layout, PangoAlignmentOf(align));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_width(layout, wraps ? PangoUnits(width) : -1);
    pango_layout_set_text(layout, utf8.data(), int(utf8.size()));

    // The lines that show: all of them without a height; else those that start inside it, or with
    // StringFormatFlagsLineLimit those that end inside it.
    std::vector<LineBox> lines;
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(it, nullptr, &logical);
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
        lines.push_back({double(logical.y) / PANGO_SCALE, double(logical.y + logical.height) / PANGO_SCALE,
                         double(logical.x) / PANGO_SCALE, double(logical.x + logical.width) / PANGO_SCALE,
                         line ? line->start_index : 0});
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);

    constexpr double kTolerance = 1e-3;
    int visible = 0;
    for (const LineBox& line : lines) {
        bool shows = height <= 0 || ((flags & StringFormatFlagsLineLimit) ? line.bottom <= height + kTolerance
                                                                          : line.top < height - kTolerance);
        if (!shows) {
            break;
        }
        ++visible;
    }
    block->layout = layout;
    block->visibleLines = visible;
    block->hidesLines = visible < int(lines.size());
    block->codepointsFitted = block->hidesLines ? CodepointsIn(utf8, lines[size_t(visible)].startIndex) : length;
    if (visible == 0) {
        return Ok;
    }

    double left = lines[0].left, right = lines[0].right;
    for (int i = 0; i < visible; ++i) {
        left = std::min(left, lines[size_t(i)].left);
        right = std::max(right, lines[size_t(i)].right);
    }
    const double blockHeight = lines[size_t(visible - 1)].bottom;

    // A wrapped layout is aligned by Pango within the width; otherwise the whole block is placed by hand, which
    // also centres it on a point when there is no width.
    PangoRectangle all;
    pango_layout_get_extents(layout, nullptr, &all);
    double layoutWidth = double(all.width) / PANGO_SCALE;
    block->originX = wraps ? rect.X : rect.X + (width - layoutWidth) * AlignmentFactor(align);
    block->originY = rect.Y + (height - blockHeight) * AlignmentFactor(lineAlign);
    block->box = RectF(REAL(block->originX + left), REAL(block->originY), REAL(right - left), REAL(blockHeight));
    return Ok;
}

}  // namespace Gdiplus::detail
