// Paths onto Cairo, and fills and strokes with the layer's brushes and pens.

#include "CairoPath.h"

#include "DrawnArea.h"
#include "GraphicsState.h"
#include "PathGradientRaster.h"
#include "ShapeCache.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Gdiplus::detail {
namespace {

// Puts paths onto a Cairo context and fills or strokes them with the layer's brushes and pens. The
// fill and stroke functions set up the context, gather in a key the values their painting depends
// on, and hand DrawShape that key with a lambda that does the painting. The shape is either the
// context's current path or the source path passed along. An inset outline is the exception: it is
// stroked directly and marks the whole target as touched. Invalid brushes and pens clear the
// current path, so it cannot leak into the next drawing.
void SetAntialias(GraphicsState& state) {
    bool smooth = state.smoothing == SmoothingModeAntiAlias || state.smoothing == SmoothingModeAntiAlias8x8 ||
                  state.smoothing == SmoothingModeHighQuality;
    cairo_set_antialias(state.cr, smooth ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void SetOperator(GraphicsState& state) {
    cairo_set_operator(state.cr,
                       state.compositing == CompositingModeSourceCopy ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
}

void SetSourceArgb(cairo_t* cr, ARGB argb) {
    Color c(argb);
    cairo_set_source_rgba(cr, c.GetRed() / 255.0, c.GetGreen() / 255.0, c.GetBlue() / 255.0, c.GetAlpha() / 255.0);
}

cairo_extend_t ExtendOf(WrapMode mode) {
    // Clamp carries the end colours on outwards, Tile starts the gradient again, and every other
    // mode mirrors it.
    switch (mode) {
        case WrapModeTile:
            return CAIRO_EXTEND_REPEAT;
        case WrapModeClamp:
            return CAIRO_EXTEND_PAD;
        default:
            return CAIRO_EXTEND_REFLECT;
    }
}

}  // namespace

// The caller owns the returned pattern and must destroy it. Its points are in the brush's
// coordinates, so it has to be set as source while the world matrix is in force.
cairo_pattern_t* CreateLinearPattern(const LinearGradientBrush& brush) {
    PointF a = brush.StartPoint();
    PointF b = brush.EndPoint();
    cairo_pattern_t* pattern = cairo_pattern_create_linear(a.X, a.Y, b.X, b.Y);
    for (const auto& stop : brush.Stops()) {
        // Cairo takes channels from 0 to 1, so a byte of 51 becomes 0.2.
        Color c(stop.color);
        cairo_pattern_add_color_stop_rgba(pattern, stop.offset, c.GetRed() / 255.0, c.GetGreen() / 255.0,
                                          c.GetBlue() / 255.0, c.GetAlpha() / 255.0);
    }
    cairo_pattern_set_extend(pattern, ExtendOf(brush.GetWrapMode()));
    return pattern;
}

namespace {

void AppendPointKey(std::string& key, const PointF& p) {
    AppendKey(key, p.X);
    AppendKey(key, p.Y);
}

// Fills with a path gradient: the fan is rasterised in device pixels over the part of the brush that the clip
// lets through (nothing outside the brush's path is painted), and the result is composited through the fill's own
// anti-aliased coverage.
Status FillWithPathGradient(GraphicsState& state, const PathGradientBrush& brush, const GraphicsPath* source) {
    cairo_t* cr = state.cr;
    const cairo_matrix_t toDevice = state.WorldToDevice(GraphicsState::Grid::Shapes);
    // The matrix is read before the clip query and put back after it, so the fill runs under the
    // transform it was called with, whatever the query leaves set.
    cairo_matrix_t current;
    cairo_get_matrix(cr, &current);
    double cx1, cy1, cx2, cy2;
    state.DeviceClipExtents(&cx1, &cy1, &cx2, &cy2);
    cairo_set_matrix(cr, &current);
    DeviceRect limit;
    // Rounded outwards to whole pixels: a clip from 10.3 to 20.2 gives 10 to 21. The bound of 1e7
    // keeps an unlimited clip within the range of int.
    limit.x1 = int(std::floor(std::max(cx1, -1e7)));
    limit.y1 = int(std::floor(std::max(cy1, -1e7)));
    limit.x2 = int(std::ceil(std::min(cx2, 1e7)));
    limit.y2 = int(std::ceil(std::min(cy2, 1e7)));
    // An empty clip is a success with nothing to paint, but the path must still be dropped.
    if (limit.x2 <= limit.x1 || limit.y2 <= limit.y1) {
        cairo_new_path(cr);
        return Ok;
    }
    // The leading letter keeps the keys of the different kinds of painting apart. The fan depends
    // on the matrix, the limit, the centre and each boundary point with its colour, so anything
    // new that alters it belongs here too.
    std::string key = "P";
    AppendKey(key, toDevice);
    AppendKey(key, limit);
    AppendPointKey(key, brush.CenterPoint());
    AppendKey(key, brush.CenterColor());
    const std::vector<PointF>& boundary = brush.Boundary();
    for (size_t i = 0; i < boundary.size(); ++i) {
        AppendPointKey(key, boundary[i]);
        AppendKey(key, brush.ColorOfPoint(i));
    }
    // The lambda refers to locals of this function, so it is valid only until the function
    // returns.
    DrawShape(state, std::move(key), 1.0, ShapeBlend::Composite, source, false, [&](cairo_t* c) {
        int originX = 0, originY = 0;
        cairo_surface_t* fan = RasterizePathGradient(brush, toDevice, limit, &originX, &originY);
        if (fan == nullptr) {
            cairo_new_path(c);
            return;
        }
        cairo_matrix_t m;
        cairo_get_matrix(c, &m);
        // The fan is already in device pixels, so it is placed under the identity matrix, where
        // nearest filtering copies it pixel for pixel. Cairo keeps a path in device space, so
        // changing the matrix does not move the shape.
        cairo_identity_matrix(c);
        cairo_set_source_surface(c, fan, originX, originY);
        cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_NEAREST);
        cairo_set_matrix(c, &m);
        cairo_fill(c);
        // Gives up our reference; the context keeps its own for as long as the fan is its source.
        cairo_surface_destroy(fan);
    });
    return Ok;
}

}  // namespace

void AppendPathPoints(cairo_t* cr, const PointF* points, const BYTE* types, size_t count) {
    bool figureStarted = false;
    for (size_t i = 0; i < count; ++i) {
        BYTE kind = types[i] & PathPointTypePathTypeMask;
        const PointF& p = points[i];
        // The first point, and the one after a closed figure, starts a figure whatever its type
        // says, so a line or curve never lacks a current point.
        if (kind == PathPointTypeStart || !figureStarted) {
            cairo_move_to(cr, p.X, p.Y);
            // A curve uses three points at once. For a start point and three Bézier points, i = 1
            // draws with points 1 to 3. With fewer than three left, each remaining point becomes a
            // line.
            figureStarted = true;
        } else if (kind == PathPointTypeBezier && i + 2 < count) {
            const PointF& q = points[i + 1];
            const PointF& r = points[i + 2];
            cairo_curve_to(cr, p.X, p.Y, q.X, q.Y, r.X, r.Y);
            i += 2;
        } else {
            cairo_line_to(cr, p.X, p.Y);
        }
        // After a curve, i already stands on its last point, which is the one that carries the
        // close flag.
        if (types[i] & PathPointTypeCloseSubpath) {
            cairo_close_path(cr);
            figureStarted = false;
        }
    }
}

void AppendPath(cairo_t* cr, const GraphicsPath& path) {
    AppendPathPoints(cr, path.Points().data(), path.Types().data(), path.Points().size());
}

Status FillCurrentPath(GraphicsState& state, const Brush& brush, cairo_fill_rule_t rule, const GraphicsPath* source) {
    cairo_t* cr = state.cr;
    if (!brush.IsValid()) {
        cairo_new_path(cr);
        return InvalidParameter;
    }
    cairo_set_fill_rule(cr, rule);
    SetAntialias(state);
    SetOperator(state);
    switch (brush.GetType()) {
        case BrushTypeSolidColor: {
            Color c;
            static_cast<const SolidBrush&>(brush).GetColor(&c);
            const ARGB argb = c.GetValue();
            std::string key = "S";
            AppendKey(key, argb);
            // Only an alpha of 255 counts as opaque; 254 already has to be composited.
            const ShapeBlend blend = c.GetAlpha() == 255 ? ShapeBlend::OpaqueColour : ShapeBlend::Composite;
            DrawShape(state, std::move(key), 1.0, blend, source, true, [argb](cairo_t* target) {
                SetSourceArgb(target, argb);
                cairo_fill(target);
            });
            return Ok;
        }
        case BrushTypeLinearGradient: {
            const auto& linear = static_cast<const LinearGradientBrush&>(brush);
            // Both end points, the wrap mode and every stop go into the key, as each of them
            // changes the colours.
            std::string key = "L";
            AppendPointKey(key, linear.StartPoint());
            AppendPointKey(key, linear.EndPoint());
            AppendKey(key, linear.GetWrapMode());
            for (const auto& stop : linear.Stops()) {
                AppendKey(key, stop.offset);
                AppendKey(key, stop.color);
            }
            DrawShape(state, std::move(key), 1.0, ShapeBlend::Composite, source, false, [&linear](cairo_t* target) {
                cairo_pattern_t* pattern = CreateLinearPattern(linear);
                cairo_set_source(target, pattern);
                cairo_fill(target);
                cairo_pattern_destroy(pattern);
            });
            return Ok;
        }
        case BrushTypePathGradient:
            return FillWithPathGradient(state, static_cast<const PathGradientBrush&>(brush), source);
        default:
            cairo_new_path(cr);
            return NotImplemented;
    }
}

Status StrokeCurrentPath(GraphicsState& state, const Pen& pen, bool isOutline, cairo_fill_rule_t rule,
                         const GraphicsPath* source) {
    cairo_t* cr = state.cr;
    if (!pen.IsValid()) {
        cairo_new_path(cr);
        return InvalidParameter;
    }
    SetAntialias(state);
    SetOperator(state);
    Color color;
    pen.GetColor(&color);
    // The inset branch strokes with this source; the lambda at the end sets the colour again on
    // its own target.
    SetSourceArgb(cr, color.GetValue());
    // A width of 0 draws the thinnest line the device shows.
    double width = pen.GetWidth();
    // Measures one device pixel in user units: at a scale of 2 this gives 0.5. hypot keeps it
    // right under rotation. It must come before the dashes, which are multiples of the width.
    if (width <= 0) {
        double ux = 1, uy = 0;
        cairo_device_to_user_distance(cr, &ux, &uy);
        width = std::hypot(ux, uy);
    }
    std::vector<double> dashes;
    for (REAL d : pen.DashLengths()) {
        // Cairo wants lengths in user units, so a dash pattern of 3, 1 at width 2 becomes 6 on and
        // 2 off. An empty list turns dashing off.
        dashes.push_back(std::max(double(d), 0.0) * width);
    }
    cairo_set_dash(cr, dashes.data(), int(dashes.size()), pen.GetDashOffset() * width);
    switch (pen.GetStartCap()) {
        case LineCapSquare:
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
            break;
        case LineCapRound:
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            break;
        default:
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
            break;
    }
    switch (pen.GetLineJoin()) {
        case LineJoinBevel:
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
            break;
        case LineJoinRound:
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            break;
        default:
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
            // A corner whose miter would exceed ten line widths is bevelled instead. Both miter
            // joins end up here.
            cairo_set_miter_limit(cr, 10.0);
            break;
    }
    if (isOutline && pen.GetAlignment() == PenAlignmentInset) {
        // Keep the inner half of a stroke twice as wide: exactly the pen's width inside the outline.
        if (source != nullptr) {
            AppendPath(cr, *source);
        }
        // Clipping uses up the current path, so it is copied first and appended again for the
        // stroke. At width 3 the stroke is 6 wide, and the clip removes the outer 3.
        cairo_path_t* outline = cairo_copy_path(cr);
        cairo_save(cr);
        cairo_set_fill_rule(cr, rule);
        cairo_clip(cr);
        cairo_append_path(cr, outline);
        cairo_set_line_width(cr, width * 2);
        cairo_stroke(cr);
        cairo_restore(cr);
        cairo_path_destroy(outline);
        // This branch bypasses DrawShape and works out no bounds, so the whole target is marked.
        MarkAllTouched(cairo_get_target(cr));
        return Ok;
    }
    cairo_set_line_width(cr, width);
    // The stroke reaches half its width beyond the path, times the miter limit at a sharp corner, times the root
    // of two at a square cap, in device pixels.
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    // The larger row sum bounds how far a user-space distance can reach along either device axis.
    // A rotation by 45 degrees gives about 1.41, so the estimate may be too large but not too
    // small.
    const double scale = std::max(std::fabs(ctm.xx) + std::fabs(ctm.xy), std::fabs(ctm.yx) + std::fabs(ctm.yy));
    // The floor of 1.5 covers the root of two. Width 2 with a miter limit of 10 at scale 1 gives 1
    // * 10 + 2 = 12 pixels.
    const double reach = width / 2 * std::max(cairo_get_miter_limit(cr), 1.5) * scale + 2;
    // The width and dashes enter in user units after the zero-width rule, so a thinnest line has a
    // different key at a different scale.
    std::string key = "K";
    AppendKey(key, color.GetValue());
    AppendKey(key, width);
    AppendKey(key, cairo_get_line_cap(cr));
    AppendKey(key, cairo_get_line_join(cr));
    AppendKey(key, cairo_get_miter_limit(cr));
    AppendKey(key, pen.GetDashOffset() * width);
    for (double d : dashes) {
        AppendKey(key, d);
    }
    const ARGB argb = color.GetValue();
    const ShapeBlend blend = color.GetAlpha() == 255 ? ShapeBlend::OpaqueColour : ShapeBlend::Composite;
    // The target need not be cr, so every stroke setting is applied to it again, with the cap,
    // join and miter limit read back from cr.
    DrawShape(state, std::move(key), reach, blend, source, true, [&](cairo_t* target) {
        SetSourceArgb(target, argb);
        cairo_set_line_width(target, width);
        cairo_set_dash(target, dashes.data(), int(dashes.size()), pen.GetDashOffset() * width);
        cairo_set_line_cap(target, cairo_get_line_cap(cr));
        cairo_set_line_join(target, cairo_get_line_join(cr));
        cairo_set_miter_limit(target, cairo_get_miter_limit(cr));
        cairo_stroke(target);
    });
    return Ok;
}

}  // namespace Gdiplus::detail
