// Graphics: measuring and drawing text.

#include "Graphics.h"

#include "internal/DeferredDrawing.h"
#include "internal/Numeric.h"
#include "internal/CairoPath.h"
#include "internal/DrawnArea.h"
#include "internal/GraphicsState.h"
#include "internal/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <utility>

namespace Gdiplus {
namespace {

using detail::Finite;

using detail::GlyphRendering;

// Measures and draws strings along one route: the arguments are checked, detail::LayOutText fills
// a TextBlock, and then either its box and counts are reported or its Pango layout is shown
// through Cairo. The point overloads turn their origin into a rectangle of zero size and forward
// to the rectangle versions. DrawString first offers the text to detail::DeferText and stops there
// if it is taken; otherwise it clips, sets the source, shows the glyphs and marks the pixels they
// touched. Both resolve the length with EffectiveLength, and argument errors go through setStatus.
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
    // Null is refused even with a length of 0. Only -1 asks for a count, so -5 gives -2, which
    // callers catch with n < 0.
    if (string == nullptr || length < -1) {
        return -2;
    }
    // With -1 the string must be terminated: L"abc" gives 3. An explicit length is used without
    // looking for a terminator.
    return length == -1 ? INT(std::wcslen(string)) : length;
}

}  // namespace

Status Graphics::MeasureString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                               const StringFormat* stringFormat, RectF* boundingBox, INT* codepointsFitted,
                               INT* linesFilled) const {
    // The results are zeroed before the first check, so a caller that ignores a failure reads
    // zeros rather than old values.
    if (codepointsFitted != nullptr) {
        *codepointsFitted = 0;
    }
    if (linesFilled != nullptr) {
        *linesFilled = 0;
    }
    if (boundingBox != nullptr) {
        *boundingBox = RectF();
    }
    if (Status s = checkState(); s != Ok) {
        return s;
    }
    INT n = EffectiveLength(string, length);
    // The box is required, while the two counts are optional. A length of 0 passes and still goes
    // through the layout.
    if (n < 0 || font == nullptr || !font->IsAvailable() || boundingBox == nullptr || !Finite(layoutRect)) {
        return setStatus(InvalidParameter);
    }
    // Measuring lays out with Smooth whatever the text hint is, whereas DrawString uses the hint's
    // own rendering.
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
    // The zero-sized rectangle is the same form the point overloads of DrawString use, so both lay
    // out from the same input.
    return MeasureString(string, length, font, RectF(origin.X, origin.Y, 0, 0), nullptr, boundingBox);
}

Status Graphics::MeasureString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                               const StringFormat* stringFormat, RectF* boundingBox) const {
    return MeasureString(string, length, font, RectF(origin.X, origin.Y, 0, 0), stringFormat, boundingBox);
}

Status Graphics::MeasureString(const WCHAR* string, INT length, const Font* font, const SizeF& layoutRectSize,
                               const StringFormat* stringFormat, SizeF* size, INT* codepointsFitted,
                               INT* linesFilled) const {
    // This must be checked here: the call below gets a local box, so it could not notice a null
    // size.
    if (size == nullptr) {
        return setStatus(InvalidParameter);
    }
    // Only a size is wanted, so the layout sits at the origin and the box's position is dropped.
    // On failure the box is still zero and so is the size.
    RectF box;
    Status s = MeasureString(string, length, font, RectF(0, 0, layoutRectSize.Width, layoutRectSize.Height),
                             stringFormat, &box, codepointsFitted, linesFilled);
    *size = SizeF(box.Width, box.Height);
    return s;
}

namespace {

// Names what the layout just shown at the current point touched: the device pixels of its glyphs' ink (Pango's
// ink extents, grown by two pixels for the anti-aliased edges and the glyphs' rounding to whole pixels), within
// the clip. cr's transform is the text's; the clip is as the text was drawn.
void MarkTextTouched(cairo_t* cr, const detail::TextBlock& block) {
    cairo_surface_t* target = cairo_get_target(cr);
    // Without a device image there are no pixel bounds to work out, so the whole target counts as
    // touched.
    if (!detail::IsDeviceImage(target)) {
        detail::MarkAllTouched(target);
        return;
    }
    PangoRectangle ink;
    pango_layout_get_extents(block.layout, &ink, nullptr);
    // Pango reports extents in units of 1/PANGO_SCALE relative to the layout's origin; adding the
    // block's origin places them in the text's user space.
    const double ix = block.originX + double(ink.x) / PANGO_SCALE, iy = block.originY + double(ink.y) / PANGO_SCALE;
    const double iw = double(ink.width) / PANGO_SCALE, ih = double(ink.height) / PANGO_SCALE;
    double x1 = HUGE_VAL, y1 = HUGE_VAL, x2 = -HUGE_VAL, y2 = -HUGE_VAL;
    // All four corners are transformed because under rotation or shear any of them may be the
    // outermost. The infinite starting values let the first corner set every bound.
    for (const auto& [cx, cy] : {std::pair{ix, iy}, {ix + iw, iy}, {ix, iy + ih}, {ix + iw, iy + ih}}) {
        double dx = cx, dy = cy;
        cairo_user_to_device(cr, &dx, &dy);
        x1 = std::min(x1, dx);
        y1 = std::min(y1, dy);
        x2 = std::max(x2, dx);
        y2 = std::max(y2, dy);
    }
    constexpr double kGlyphEdge = 2.0;
    // With the identity matrix the clip extents come back in device pixels. This has to follow the
    // corner loop, which needs the text's matrix; the caller's cairo_restore brings that back.
    cairo_identity_matrix(cr);
    double cx1, cy1, cx2, cy2;
    cairo_clip_extents(cr, &cx1, &cy1, &cx2, &cy2);
    const double w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    // The box is grown, cut to the clip, then to the surface. A left edge at 10.4 becomes 8.4 and
    // is floored to 8 below; a right edge at 30.2 becomes 32.2 and is raised to 33.
    x1 = std::clamp(std::max(x1 - kGlyphEdge, cx1), 0.0, w);
    y1 = std::clamp(std::max(y1 - kGlyphEdge, cy1), 0.0, h);
    x2 = std::clamp(std::min(x2 + kGlyphEdge, cx2), 0.0, w);
    y2 = std::clamp(std::min(y2 + kGlyphEdge, cy2), 0.0, h);
    // Text wholly right of the surface has both x values clamped to w, which leaves an empty
    // range.
    if (!(x1 < x2 && y1 < y2)) {
        return;  // nothing shows
    }
    detail::MarkTouched(
        target, detail::DeviceRect{int(std::floor(x1)), int(std::floor(y1)), int(std::ceil(x2)), int(std::ceil(y2))});
}

}  // namespace

Status Graphics::DrawString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                            const StringFormat* stringFormat, const Brush* brush) {
    if (Status s = checkState(); s != Ok) {
        return s;
    }
    INT n = EffectiveLength(string, length);
    if (n < 0 || font == nullptr || !font->IsAvailable() || brush == nullptr || !brush->IsValid() ||
        !Finite(layoutRect)) {
        return setStatus(InvalidParameter);
    }
    // Tested after the arguments, so an empty string with a null brush still reports
    // InvalidParameter.
    if (n == 0) {
        return Ok;
    }
    // A text held back is laid out only when it is drawn for real (never, when a kept picture serves).
    if (detail::DeferText(*state_, string, n, *font, layoutRect, stringFormat, *brush)) {
        return Ok;
    }
    detail::TextBlock block;
    Status s = detail::LayOutText(string, n, *font, state_->dpiY, layoutRect, stringFormat,
                                  RenderingOf(state_->textHint), &block);
    // Leaving here, before cairo_save, keeps save and restore paired. A layout with no visible
    // line is a success that draws nothing.
    if (s != Ok || block.visibleLines == 0) {
        return setStatus(s);
    }
    cairo_t* cr = state_->cr;
    // Matrix, clip, source and operator all change below; the restore at the end undoes them
    // together.
    cairo_save(cr);
    state_->UseMatrix(detail::GraphicsState::Grid::Exact);
    // Clipped to the layout rectangle in each direction that has a size, and always to the lines that fit.
    const int flags = stringFormat ? stringFormat->GetFormatFlags() : 0;
    const bool clips = (flags & StringFormatFlagsNoClip) == 0;
    // Stands for "no limit" in a direction. The point overloads have zero width and height, so
    // they keep this range both ways.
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
    // Narrows the range even under the no-clip flag. With a layout from 0 to 50 and a box from 0
    // to 40, drawing stops at 40, so no hidden line shows in part.
    if (block.hidesLines) {
        y1 = std::max(y1, double(block.box.Y));
        y2 = std::min(y2, double(block.box.GetBottom()));
    }
    cairo_new_path(cr);
    cairo_rectangle(cr, x1, y1, x2 - x1, y2 - y1);
    cairo_clip(cr);
    // The source is set after UseMatrix because Cairo ties a pattern to the matrix in force at
    // that moment. The context holds its own reference, so ours is released at once.
    if (brush->GetType() == BrushTypeLinearGradient) {
        cairo_pattern_t* pattern = detail::CreateLinearPattern(*static_cast<const LinearGradientBrush*>(brush));
        cairo_set_source(cr, pattern);
        cairo_pattern_destroy(pattern);
    } else {
        // Glyphs take a solid colour; a path gradient gives them its centre colour.
        Color color;
        if (brush->GetType() == BrushTypePathGradient) {
            static_cast<const PathGradientBrush*>(brush)->GetCenterColor(&color);
        } else {
            // Whatever is not a gradient is cast to SolidBrush, so a new kind of brush needs its
            // own branch before this one.
            static_cast<const SolidBrush*>(brush)->GetColor(&color);
        }
        cairo_set_source_rgba(cr, color.GetRed() / 255.0, color.GetGreen() / 255.0, color.GetBlue() / 255.0,
                              color.GetAlpha() / 255.0);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_move_to(cr, block.originX, block.originY);
    pango_cairo_show_layout(cr, block.layout);
    // Must run before the restore, since it reads the text's matrix and clip from cr.
    MarkTextTouched(cr, block);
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
