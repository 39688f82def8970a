// Text laid out with Pango in a rectangle: wrapping, visible lines, fitted characters, alignment.

#include "TextLayout.h"

#include "Utf8.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstring>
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

// Pango positions marks by looking back over every mark before them to their base, so a run of marks costs the
// square of its length. More than 30 marks on one character are never legible (the Unicode stream-safe limit on
// combining characters in a row is 30); the ones past the 30th are left out of the layout and counted with their
// character.
constexpr int kMaxMarksInRow = 30;

// Lines below the rectangle are never shown, and Pango re-shapes the rest of a paragraph for every line it wraps,
// so a long paragraph costs the square of its length. When the height bounds the lines, only a prefix of the text
// is laid out, doubled until it holds every line that shows and two more: greedy line breaking decides each of
// those lines from the text before the next one's start, so they are the lines of the whole text.
constexpr int kFirstPrefix = 256;
constexpr int kLinesBeyondVisible = 2;

// A wrapping layout shapes every run that fits on its line twice (once to measure it, once more to keep). The
// first line of each paragraph of an ellipsizing layout is never wrapped, and its runs are shaped once; when such
// a layout comes out as one line of one run that needed no ellipsis, that run fits the width, so wrapping would
// have kept it whole on one line as well, shaped from the same text, and Pango aligns it in the same width: it is
// the wrapped layout. A short text (a value, a label) that the font's average advance puts within the width is laid
// out that way first, and laid out again wrapping when it does not come out so. A text with a control character
// or a line or paragraph separator always wraps: an ellipsizing line ignores a line separator, and Pango places a
// tab by the width before it.
constexpr int kMostUnitsTriedOnOneLine = 64;

bool BreaksOrTabs(wchar_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

// The part of the input that is laid out: its UTF-8 and, for each code point of it, its index in the input.
struct LaidOutText {
    std::string utf8;
    std::vector<int> source;
    int consumed = 0;  // input units read: up to the next kept code point

    // The input index of the code point that starts at a byte of the UTF-8.
    int SourceIndexAt(int byte) const {
        std::size_t count = 0;
        for (int i = 0; i < byte && i < int(utf8.size()); ++i) {
            if ((static_cast<unsigned char>(utf8[size_t(i)]) & 0xC0) != 0x80) {
                ++count;
            }
        }
        return count < source.size() ? source[count] : consumed;
    }
};

bool IsMark(wchar_t c) {
    return c > 0 && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF) && g_unichar_ismark(gunichar(c));
}

// Up to limit code points of the input, without the marks past the limit of a row.
LaidOutText TextToLayOut(const wchar_t* text, int length, int limit) {
    LaidOutText out;
    out.utf8.reserve(size_t(std::min(length, limit)));
    out.source.reserve(size_t(std::min(length, limit)));
    int marks = 0;
    int i = 0;
    for (; i < length; ++i) {
        marks = IsMark(text[i]) ? marks + 1 : 0;
        if (marks > kMaxMarksInRow) {
            continue;
        }
        if (int(out.source.size()) == limit) {
            break;
        }
        out.source.push_back(i);
        Win32::AppendUtf8(out.utf8, static_cast<char32_t>(text[i]));
    }
    out.consumed = i;
    return out;
}

struct LineBox {
    double top;  // pixels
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

// Whether the layout holds one line of one run, not ellipsized.
bool IsOneWholeRun(PangoLayout* layout) {
    if (pango_layout_is_ellipsized(layout) || pango_layout_get_line_count(layout) != 1) {
        return false;
    }
    const PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
    return line != nullptr && line->runs != nullptr && line->runs->next == nullptr;
}

// Lays the text out in the given layout.
Status LayOutTextIn(PangoLayout* layout, const wchar_t* text, int length, const Font& font, REAL dpi, const RectF& rect,
                    const StringFormat* format, TextBlock* block) {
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

    const Face& face = context.FaceFor(*font.Record(), font.GetStyle(), font.PixelSize(dpi));
    pango_layout_set_font_description(layout, face.description);
    SetAttributes(layout, font.GetStyle());
    pango_layout_set_auto_dir(layout, FALSE);
    pango_layout_set_alignment(layout, PangoAlignmentOf(align));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_width(layout, wraps ? PangoUnits(width) : -1);
    bool oneLineTried = wraps && length <= kMostUnitsTriedOnOneLine && length * face.charWidth <= width &&
                        std::none_of(text, text + length, BreaksOrTabs);
    pango_layout_set_ellipsize(layout, oneLineTried ? PANGO_ELLIPSIZE_END : PANGO_ELLIPSIZE_NONE);

    // The lines that show: all of them without a height; else those that start inside it, or with
    // StringFormatFlagsLineLimit those that end inside it.
    constexpr double kTolerance = 1e-3;
    auto shows = [&](const LineBox& line) {
        return height <= 0 || ((flags & StringFormatFlagsLineLimit) ? line.bottom <= height + kTolerance
                                                                    : line.top < height - kTolerance);
    };
    const bool bounded = wraps && height > 0;
    LaidOutText laidOut;
    std::vector<LineBox> lines;
    int visible = 0;
    for (int limit = bounded ? kFirstPrefix : INT_MAX;; limit = limit > INT_MAX / 2 ? INT_MAX : limit * 2) {
        // Plain text only: the characters are never read as markup.
        laidOut = TextToLayOut(text, length, limit);
        pango_layout_set_text(layout, laidOut.utf8.data(), int(laidOut.utf8.size()));
        context.CountLayout();
        if (oneLineTried) {
            oneLineTried = false;
            if (!IsOneWholeRun(layout)) {
                pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
                context.CountLayout();
            }
        }
        lines.clear();
        PangoLayoutIter* it = pango_layout_get_iter(layout);
        do {
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(it, nullptr, &logical);
            PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
            // Sums in 64 bits: the extents of a long text pass the range of int in Pango units.
            lines.push_back(
                {double(logical.y) / PANGO_SCALE, double(std::int64_t(logical.y) + logical.height) / PANGO_SCALE,
                 double(logical.x) / PANGO_SCALE, double(std::int64_t(logical.x) + logical.width) / PANGO_SCALE,
                 line ? line->start_index : 0});
        } while (pango_layout_iter_next_line(it));
        pango_layout_iter_free(it);
        visible = int(std::find_if_not(lines.begin(), lines.end(), shows) - lines.begin());
        if (laidOut.consumed >= length || int(lines.size()) > visible + kLinesBeyondVisible) {
            break;
        }
    }
    block->layout = layout;
    block->visibleLines = visible;
    block->hidesLines = visible < int(lines.size());
    block->codepointsFitted = block->hidesLines ? laidOut.SourceIndexAt(lines[size_t(visible)].startIndex) : length;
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
    block->originX = rect.X;
    if (!wraps) {
        PangoRectangle all;
        pango_layout_get_extents(layout, nullptr, &all);
        block->originX += (width - double(all.width) / PANGO_SCALE) * AlignmentFactor(align);
    }
    block->originY = rect.Y + (height - blockHeight) * AlignmentFactor(lineAlign);
    block->box = RectF(REAL(block->originX + left), REAL(block->originY), REAL(right - left), REAL(blockHeight));
    return Ok;
}

}  // namespace

namespace {

// Everything but the text that a layout and its place depend on.
std::string LayoutKeyHead(const Font& font, REAL dpi, const RectF& rect, const StringFormat* format,
                          GlyphRendering rendering, std::size_t textBytes) {
    std::string key;
    key.reserve(64 + textBytes);
    AppendKey(key, rendering);
    AppendKey(key, font.Record()->id);
    AppendKey(key, font.GetStyle());
    AppendKey(key, font.PixelSize(dpi));
    AppendKey(key, rect);
    AppendKey(key, format ? format->GetFormatFlags() : 0);
    AppendKey(key, format ? format->GetAlignment() : StringAlignmentNear);
    AppendKey(key, format ? format->GetLineAlignment() : StringAlignmentNear);
    return key;
}

// Whether key is head followed by the text's units.
bool KeyNames(const std::string& key, const std::string& head, const wchar_t* text, std::size_t textBytes) {
    return key.size() == head.size() + textBytes && key.compare(0, head.size(), head) == 0 &&
           std::memcmp(key.data() + head.size(), text, textBytes) == 0;
}

// What a kept layout is charged: Pango keeps about a glyph record and a few attributes per character it laid out
// (of a long text in a rectangle with a height, only the part up to its last visible lines) beside the text.
std::size_t LayoutBytes(std::size_t keyBytes, PangoLayout* layout) {
    const int laidOut = layout != nullptr ? pango_layout_get_character_count(layout) : 0;
    return 2048 + keyBytes + std::size_t(std::max(0, laidOut)) * 96;
}

}  // namespace

Status LayOutText(const wchar_t* text, int length, const Font& font, REAL dpi, const RectF& rect,
                  const StringFormat* format, GlyphRendering rendering, TextBlock* block) {
    Context& context = Context::Get();
    if (length == 0 || !context.CachesEnabled()) {
        context.Shared(rendering).key.clear();
        return LayOutTextIn(context.LayoutFor(rendering), text, length, font, dpi, rect, format, block);
    }
    const std::size_t textBytes = std::size_t(length) * sizeof(wchar_t);
    std::string key = LayoutKeyHead(font, dpi, rect, format, rendering, textBytes);
    LongLayout& longLayout = context.LastLongLayout();
    if (longLayout.laidOut.layout != nullptr && KeyNames(longLayout.key, key, text, textBytes)) {
        *block = longLayout.laidOut.block;
        return Ok;
    }
    LayoutCache& cache = context.Layouts();
    // A text whose key alone passes the cache's budget is never looked up there (hashing its key would cost a
    // pass over the text at every paint): it is laid out at once and kept as the most recent long layout.
    const bool cacheable = LayoutBytes(key.size() + textBytes, nullptr) <= cache.Budget();
    key.append(reinterpret_cast<const char*>(text), textBytes);
    if (cacheable) {
        if (const CachedLayout* hit = cache.Find(key)) {
            *block = hit->block;
            return Ok;
        }
    }
    // A text laid out for the first time stays in the shared layout: most are never asked for again (a new value
    // at every step of a drag); one that is measured and then drawn is kept the second time. Until another text is
    // laid out there, the shared layout serves it as well, so that a new text measured and then drawn is laid out
    // once.
    SharedLayout& shared = context.Shared(rendering);
    if (!shared.key.empty() && shared.key == key) {
        *block = shared.block;
        return Ok;
    }
    const bool keep = !cacheable || context.RecentLayouts().SeenBefore(key);
    shared.key.clear();
    if (Status status = LayOutTextIn(context.LayoutFor(rendering), text, length, font, dpi, rect, format, block);
        status != Ok || !keep) {
        if (status == Ok && cacheable) {
            shared.key = key;
            shared.block = *block;
        }
        return status;
    }
    // The shared layout, now holding the text, is handed to the cache that keeps it (block names it); the next
    // text is laid out in a new shared layout. The most recent layout too big for the cache (a long text) is kept
    // alone; one too big for that as well stays in the shared layout.
    const std::size_t bytes = LayoutBytes(key.size(), context.LayoutFor(rendering));
    if (cacheable && bytes <= cache.Budget()) {
        CachedLayout made;
        made.layout.reset(context.TakeLayout(rendering));
        made.block = *block;
        cache.Insert(std::move(key), std::move(made), bytes);
    } else if (bytes <= Context::kLongLayoutBudget) {
        longLayout.key = std::move(key);
        longLayout.laidOut.layout.reset(context.TakeLayout(rendering));
        longLayout.laidOut.block = *block;
        longLayout.bytes = bytes;
    }
    return Ok;
}

}  // namespace Gdiplus::detail
