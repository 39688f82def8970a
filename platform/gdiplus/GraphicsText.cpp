// Graphics: measuring and drawing text.

#include "Graphics.h"

#include "internal/Numeric.h"
#include "internal/CairoPath.h"
#include "internal/DrawnArea.h"
#include "internal/GraphicsState.h"
#include "internal/ShapeCache.h"
#include "internal/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <string>

namespace Gdiplus {
namespace {

using detail::Finite;

using detail::GlyphRendering;

detail::GlyphRendering RenderingOf(TextRenderingHint hint) {
    switch (hint) {
        case TextRenderingHintSingleBitPerPixel:
        case TextRenderingHintSingleBitPerPixelGridFit:
            return GlyphRendering::Aliased;
        case TextRenderingHintAntiAliasGridFit:
        case TextRenderingHintClearTypeGridFit:
            return GlyphRendering::GridFit;
        default:
            return GlyphRendering::Smooth;
    }
}

// The length in wchar_t units, or -2 when it is not valid.
INT EffectiveLength(const WCHAR* string, INT length) {
    if (string == nullptr || length < -1) {
        return -2;
    }
    return length == -1 ? INT(std::wcslen(string)) : length;
}

// Whether the layout is drawn as one composite of glyphs: a single line of a single run, with no glyph Pango draws as a
// box of its own and no underline or strikeout (which are filled over the glyphs). Cairo blends one such run through
// one mask, so its picture laid later gives the same pixels; pixels covered by two composites would round otherwise.
bool DrawnInOnePass(PangoLayout* layout, int style) {
    if ((style & (FontStyleUnderline | FontStyleStrikeout)) != 0 || pango_layout_get_line_count(layout) != 1) {
        return false;
    }
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
    if (line == nullptr || line->runs == nullptr || line->runs->next != nullptr) {
        return false;
    }
    const auto* run = static_cast<const PangoGlyphItem*>(line->runs->data);
    for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
        if ((run->glyphs->glyphs[i].glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

Status Graphics::MeasureString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                               const StringFormat* stringFormat, RectF* boundingBox, INT* codepointsFitted,
                               INT* linesFilled) const {
    if (codepointsFitted != nullptr) {
        *codepointsFitted = 0;
    }
    if (linesFilled != nullptr) {
        *linesFilled = 0;
    }
    if (boundingBox != nullptr) {
        *boundingBox = RectF();
    }
    if (Status s = check(); s != Ok) {
        return s;
    }
    INT n = EffectiveLength(string, length);
    if (n < 0 || font == nullptr || !font->IsAvailable() || boundingBox == nullptr || !Finite(layoutRect)) {
        return setStatus(InvalidParameter);
    }
    detail::TextBlock block;
    Status s =
        detail::LayOutText(string, n, *font, state_->dpiY, layoutRect, stringFormat, GlyphRendering::Smooth, &block);
    if (s != Ok) {
        return setStatus(s);
    }
    *boundingBox = block.box;
    if (codepointsFitted != nullptr) {
        *codepointsFitted = block.codepointsFitted;
    }
    if (linesFilled != nullptr) {
        *linesFilled = block.visibleLines;
    }
    return Ok;
}

Status Graphics::MeasureString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                               RectF* boundingBox) const {
    return MeasureString(string, length, font, layoutRect, nullptr, boundingBox);
}

Status Graphics::MeasureString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                               RectF* boundingBox) const {
    return MeasureString(string, length, font, RectF(origin.X, origin.Y, 0, 0), nullptr, boundingBox);
}

Status Graphics::MeasureString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                               const StringFormat* stringFormat, RectF* boundingBox) const {
    return MeasureString(string, length, font, RectF(origin.X, origin.Y, 0, 0), stringFormat, boundingBox);
}

Status Graphics::MeasureString(const WCHAR* string, INT length, const Font* font, const SizeF& layoutRectSize,
                               const StringFormat* stringFormat, SizeF* size, INT* codepointsFitted,
                               INT* linesFilled) const {
    if (size == nullptr) {
        return setStatus(InvalidParameter);
    }
    RectF box;
    Status s = MeasureString(string, length, font, RectF(0, 0, layoutRectSize.Width, layoutRectSize.Height),
                             stringFormat, &box, codepointsFitted, linesFilled);
    *size = SizeF(box.Width, box.Height);
    return s;
}

Status Graphics::DrawString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                            const StringFormat* stringFormat, const Brush* brush) {
    if (Status s = check(); s != Ok) {
        return s;
    }
    INT n = EffectiveLength(string, length);
    if (n < 0 || font == nullptr || !font->IsAvailable() || brush == nullptr || !brush->IsValid() ||
        !Finite(layoutRect)) {
        return setStatus(InvalidParameter);
    }
    detail::TextBlock block;
    Status s = detail::LayOutText(string, n, *font, state_->dpiY, layoutRect, stringFormat,
                                  RenderingOf(state_->textHint), &block);
    if (s != Ok || block.visibleLines == 0) {
        return setStatus(s);
    }
    cairo_t* cr = state_->cr;
    cairo_save(cr);
    state_->UseMatrix(detail::GraphicsState::Grid::Exact);
    // Clipped to the layout rectangle in each direction that has a size, and always to the lines that fit.
    const int flags = stringFormat ? stringFormat->GetFormatFlags() : 0;
    const bool clips = (flags & StringFormatFlagsNoClip) == 0;
    const double big = 1e7;
    double x1 = -big, x2 = big, y1 = -big, y2 = big;
    if (clips && layoutRect.Width > 0) {
        x1 = layoutRect.X;
        x2 = layoutRect.GetRight();
    }
    if (clips && layoutRect.Height > 0) {
        y1 = layoutRect.Y;
        y2 = layoutRect.GetBottom();
    }
    if (block.hidesLines) {
        y1 = std::max(y1, double(block.box.Y));
        y2 = std::min(y2, double(block.box.GetBottom()));
    }
    const auto paint = [&](cairo_t* c, const cairo_pattern_t* pattern, const Color& color) {
        cairo_new_path(c);
        cairo_rectangle(c, x1, y1, x2 - x1, y2 - y1);
        cairo_clip(c);
        if (pattern != nullptr) {
            cairo_set_source(c, const_cast<cairo_pattern_t*>(pattern));
        } else {
            cairo_set_source_rgba(c, color.GetRed() / 255.0, color.GetGreen() / 255.0, color.GetBlue() / 255.0,
                                  color.GetAlpha() / 255.0);
        }
        cairo_set_operator(c, CAIRO_OPERATOR_OVER);
        cairo_move_to(c, block.originX, block.originY);
        pango_cairo_show_layout(c, block.layout);
    };
    if (brush->GetType() == BrushTypeLinearGradient) {
        cairo_pattern_t* pattern = detail::CreateLinearPattern(*static_cast<const LinearGradientBrush*>(brush));
        paint(cr, pattern, Color());
        cairo_pattern_destroy(pattern);
        cairo_restore(cr);
        detail::MarkAllTouched(cairo_get_target(cr));
        return Ok;
    }
    // Glyphs take a solid colour; a path gradient gives them its centre colour.
    Color color;
    if (brush->GetType() == BrushTypePathGradient) {
        static_cast<const PathGradientBrush*>(brush)->GetCenterColor(&color);
    } else {
        static_cast<const SolidBrush*>(brush)->GetColor(&color);
    }
    // A text drawn in one pass goes through the picture cache: drawn again at the same place (a value shown before)
    // it is laid from its picture. Its pixels lie within the ink of the layout, cut by the clip, with a margin for
    // the glyphs' anti-aliased edges.
    PangoRectangle ink;
    pango_layout_get_extents(block.layout, &ink, nullptr);
    const double inkX1 = std::max(x1, block.originX + double(ink.x) / PANGO_SCALE);
    const double inkY1 = std::max(y1, block.originY + double(ink.y) / PANGO_SCALE);
    const double inkX2 = std::min(x2, block.originX + double(std::int64_t(ink.x) + ink.width) / PANGO_SCALE);
    const double inkY2 = std::min(y2, block.originY + double(std::int64_t(ink.y) + ink.height) / PANGO_SCALE);
    if (inkX1 < inkX2 && inkY1 < inkY2 && DrawnInOnePass(block.layout, font->GetStyle())) {
        cairo_matrix_t ctm;
        cairo_get_matrix(cr, &ctm);
        double dx1 = HUGE_VAL, dy1 = HUGE_VAL, dx2 = -HUGE_VAL, dy2 = -HUGE_VAL;
        for (const double ux : {inkX1, inkX2}) {
            for (const double uy : {inkY1, inkY2}) {
                double x = ux, y = uy;
                cairo_matrix_transform_point(&ctm, &x, &y);
                dx1 = std::min(dx1, x);
                dy1 = std::min(dy1, y);
                dx2 = std::max(dx2, x);
                dy2 = std::max(dy2, y);
            }
        }
        // A few pixels, and more for large glyphs, whose synthetic emboldening may reach past the ink Pango reports.
        const double scale = std::max(std::hypot(ctm.xx, ctm.yx), std::hypot(ctm.xy, ctm.yy));
        const double margin = 3.0 + 0.25 * double(font->PixelSize(state_->dpiY)) * scale;
        std::string key = "T";
        key +=
            detail::LayoutKey(string, n, *font, state_->dpiY, layoutRect, stringFormat, RenderingOf(state_->textHint));
        detail::AppendKey(key, block.originX);
        detail::AppendKey(key, block.originY);
        for (const double v : {x1, y1, x2, y2}) {
            detail::AppendKey(key, v);
        }
        detail::AppendKey(key, color.GetValue());
        detail::DrawPicture(*state_, std::move(key), dx1 - margin, dy1 - margin, dx2 + margin, dy2 + margin,
                            [&](cairo_t* c) { paint(c, nullptr, color); });
    } else {
        paint(cr, nullptr, color);
        detail::MarkAllTouched(cairo_get_target(cr));
    }
    cairo_restore(cr);
    return Ok;
}

Status Graphics::DrawString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                            const Brush* brush) {
    return DrawString(string, length, font, RectF(origin.X, origin.Y, 0, 0), nullptr, brush);
}

Status Graphics::DrawString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                            const StringFormat* stringFormat, const Brush* brush) {
    return DrawString(string, length, font, RectF(origin.X, origin.Y, 0, 0), stringFormat, brush);
}

}  // namespace Gdiplus
