// Short texts are laid out first as one line that is never wrapped (Pango then shapes their runs once); where that
// is kept, it must be the very layout that wrapping gives: the same lines, extents, glyphs and pixels, for every
// alignment, with one layout made. Where it is not kept, the text is laid out again, wrapping.

#include "DrawingTest.h"
#include "internal/Context.h"
#include "internal/TextLayout.h"

#include <pango/pangocairo.h>

#include <cstring>
#include <string>
#include <vector>

namespace travik_test {
namespace {

using TextLayoutTest = DrawingTest;

// Everything of a layout that decides what it measures and draws: per line its extents and baseline, per run its
// glyphs and their geometry; the layout's extents.
std::vector<int> Shape(PangoLayout* layout) {
    std::vector<int> out;
    const auto add = [&](const PangoRectangle& r) { out.insert(out.end(), {r.x, r.y, r.width, r.height}); };
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    add(ink);
    add(logical);
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    do {
        pango_layout_iter_get_line_extents(it, &ink, &logical);
        add(ink);
        add(logical);
        out.push_back(pango_layout_iter_get_baseline(it));
        for (GSList* r = pango_layout_iter_get_line_readonly(it)->runs; r != nullptr; r = r->next) {
            const PangoGlyphString* glyphs = static_cast<PangoGlyphItem*>(r->data)->glyphs;
            out.push_back(-glyphs->num_glyphs);
            for (int i = 0; i < glyphs->num_glyphs; ++i) {
                const PangoGlyphInfo& g = glyphs->glyphs[i];
                out.insert(out.end(), {int(g.glyph), g.geometry.width, g.geometry.x_offset, g.geometry.y_offset});
            }
        }
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    return out;
}

std::vector<unsigned char> Drawn(PangoLayout* layout, double x, double y) {
    constexpr int kWidth = 260, kHeight = 90;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, 0.1, 0.2, 0.6, 0.9);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<unsigned char> pixels(data, data + std::size_t(cairo_image_surface_get_stride(surface)) * kHeight);
    cairo_surface_destroy(surface);
    return pixels;
}

TEST_F(TextLayoutTest, ShortTextsOnOneLineAreTheWrappedLayoutLaidOutOnce) {
    const struct {
        const wchar_t* text;
        REAL width;
        std::uint64_t layouts;  // 1: kept as one line; 2: laid out again, wrapping
    } cases[] = {
        {L"0.671521", 200, 1},
        {L"Test", 200, 1},
        {L"Hello world", 200, 1},
        {L"trailing  ", 200, 1},
        {L"e\u0301\u0302 marks", 200, 1},
        {L"\u05E9\u05DC\u05D5\u05DD", 200, 1},  // right to left
        {L"WWWWWW", 65, 2},                     // wider than the font's average advance tells
        {L"abc \u05D0\u05D1\u05D2", 200, 2},    // two runs
        // Wrapped at once: too long for the box by the average advance; a tab, which is placed by the width
        // before it; a separator or a control character, which may break the line.
        {L"Hello world", 30, 1},
        {L"\t1 tab", 200, 1},
        {L"one\u2028two", 200, 1},
        {L"one\ntwo", 200, 1},
        {L"one\x0Btwo", 200, 1},
    };
    Font plain(L"DejaVu Sans", 12.0f, FontStyleRegular, UnitPixel);
    Font styled(L"DejaVu Serif", 17.3f, FontStyleBoldItalic | FontStyleUnderline, UnitPixel);
    const StringAlignment alignments[] = {StringAlignmentNear, StringAlignmentCenter, StringAlignmentFar};
    detail::Context& context = detail::Context::Get();
    context.SetCachesEnabled(false);  // every text laid out in the shared layout
    for (const Font* font : {&plain, &styled}) {
        for (StringAlignment align : alignments) {
            for (const auto& c : cases) {
                SCOPED_TRACE(testing::Message()
                             << "text " << testing::PrintToString(std::wstring(c.text)) << ", width " << c.width
                             << ", alignment " << int(align) << (font == &styled ? ", styled" : ""));
                StringFormat format;
                format.SetAlignment(align);
                format.SetLineAlignment(StringAlignmentCenter);
                const RectF rect(3.3f, 2.6f, c.width, 60.0f);
                detail::TextBlock block;
                const std::uint64_t before = context.LayoutsMade();
                ASSERT_EQ(detail::LayOutText(c.text, int(std::wcslen(c.text)), *font, 96.0f, rect, &format,
                                             detail::GlyphRendering::Smooth, &block),
                          Ok);
                EXPECT_EQ(context.LayoutsMade() - before, c.layouts);
                PangoLayout* wrapped = pango_layout_copy(block.layout);
                pango_layout_set_ellipsize(wrapped, PANGO_ELLIPSIZE_NONE);
                EXPECT_EQ(Shape(block.layout), Shape(wrapped));
                EXPECT_TRUE(Drawn(block.layout, block.originX, block.originY) ==
                            Drawn(wrapped, block.originX, block.originY));
                g_object_unref(wrapped);
            }
        }
    }
    context.SetCachesEnabled(true);
}

}  // namespace
}  // namespace travik_test
