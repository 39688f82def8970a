// Graphics: shapes, paths and images.

#include "Graphics.h"

#include "internal/Numeric.h"
#include "internal/CairoPath.h"
#include "internal/DeferredDrawing.h"
#include "internal/DrawnArea.h"
#include "internal/GraphicsState.h"
#include "internal/ImageStore.h"
#include "internal/PixelBlend.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Gdiplus {
namespace {

using detail::Finite;
using detail::FinitePoints;
using detail::ToF;

using Grid = detail::GraphicsState::Grid;

// A mode other than FillModeWinding falls to even-odd, so cairo gets a valid rule for whatever
// value comes in. The rules differ on overlaps: where two squares wound the same way overlap,
// winding fills the shared part and even-odd leaves it empty.
cairo_fill_rule_t RuleOf(FillMode mode) {
    return mode == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD;
}

// Reads points[0] at once, so the caller must have ruled out null and a count below 1. It adds to
// cairo's current path without clearing it, which is why the callers call cairo_new_path first.
void AppendPolyline(cairo_t* cr, const PointF* points, INT count, bool close) {
    cairo_move_to(cr, points[0].X, points[0].Y);
    for (INT i = 1; i < count; ++i) {
        cairo_line_to(cr, points[i].X, points[i].Y);
    }
    // Closing draws the edge from the last point back to the first and gives that corner a line
    // join instead of two end caps.
    if (close) {
        cairo_close_path(cr);
    }
}

}  // namespace

// --- Lines ------------------------------------------------------------------------------------------------------
Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
    // Both ends go through DrawLines, so the state, pen and finiteness checks sit in one place for
    // single lines and polylines.
    PointF points[2] = {{x1, y1}, {x2, y2}};
    return DrawLines(pen, points, 2);
}

Status Graphics::DrawLine(const Pen* pen, const PointF& pt1, const PointF& pt2) {
    return DrawLine(pen, pt1.X, pt1.Y, pt2.X, pt2.Y);
}

Status Graphics::DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2) {
    // REAL is a float, exact for whole numbers up to 16777216; beyond that neighbouring integers
    // can merge, as 16777217 does with 16777216.
    return DrawLine(pen, REAL(x1), REAL(y1), REAL(x2), REAL(y2));
}

Status Graphics::DrawLine(const Pen* pen, const Point& pt1, const Point& pt2) {
    return DrawLine(pen, pt1.X, pt1.Y, pt2.X, pt2.Y);
}

Status Graphics::DrawLines(const Pen* pen, const PointF* points, INT count) {
    // The state is checked before anything reads state_. Methods that can hand their work to a
    // Defer helper call checkState() here; those that draw at once call check().
    if (Status s = check(); s != Ok) {
        return s;
    }
    // The order matters: FinitePoints walks the array, so it runs after the null and count tests
    // have passed.
    if (pen == nullptr || points == nullptr || count < 2 || !FinitePoints(points, count)) {
        return setStatus(InvalidParameter);
    }
    // Cairo transforms coordinates as they are added, so the matrix has to be in place before the
    // first point. Setting it afterwards would leave the path in the wrong position.
    state_->UseMatrix(Grid::Shapes);
    cairo_new_path(state_->cr);
    AppendPolyline(state_->cr, points, count, false);
    return setStatus(detail::StrokeCurrentPath(*state_, *pen, false, CAIRO_FILL_RULE_EVEN_ODD));
}

Status Graphics::DrawLines(const Pen* pen, const Point* points, INT count) {
    // The array is converted before the PointF overload can test it, so null must be caught here.
    // The converted points outlive the call, since a temporary lasts to the end of the full
    // expression.
    if (points == nullptr) {
        return setStatus(InvalidParameter);
    }
    return DrawLines(pen, ToF(points, count).data(), count);
}

// --- Rectangles -------------------------------------------------------------------------------------------------
Status Graphics::DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height) {
    if (Status s = check(); s != Ok) {
        return s;
    }
    if (pen == nullptr || !Finite(x, y, width, height)) {
        return setStatus(InvalidParameter);
    }
    state_->UseMatrix(Grid::Shapes);
    cairo_new_path(state_->cr);
    // Negative sizes are clamped, not mirrored: width -5 and height 10 become a 0 by 10 rectangle.
    // It still goes to the stroke, whereas FillRectangle returns early for such a size.
    cairo_rectangle(state_->cr, x, y, std::max(width, 0.0f), std::max(height, 0.0f));
    return setStatus(detail::StrokeCurrentPath(*state_, *pen, true, CAIRO_FILL_RULE_EVEN_ODD));
}

Status Graphics::DrawRectangle(const Pen* pen, const RectF& r) {
    return DrawRectangle(pen, r.X, r.Y, r.Width, r.Height);
}
Status Graphics::DrawRectangle(const Pen* pen, const Rect& r) {
    return DrawRectangle(pen, r.X, r.Y, r.Width, r.Height);
}
Status Graphics::DrawRectangle(const Pen* pen, INT x, INT y, INT width, INT height) {
    return DrawRectangle(pen, REAL(x), REAL(y), REAL(width), REAL(height));
}

Status Graphics::FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height) {
    if (Status s = checkState(); s != Ok) {
        return s;
    }
    if (brush == nullptr || !Finite(x, y, width, height)) {
        return setStatus(InvalidParameter);
    }
    // An empty rectangle is dropped before it can be deferred. When DeferFillRectangle returns
    // true it has taken the rectangle and nothing is drawn now; on false the fill goes to cairo
    // below.
    if (width <= 0 || height <= 0 || detail::DeferFillRectangle(*state_, *brush, RectF(x, y, width, height))) {
        return Ok;
    }
    state_->UseMatrix(Grid::Shapes);
    cairo_new_path(state_->cr);
    cairo_rectangle(state_->cr, x, y, width, height);
    return setStatus(detail::FillCurrentPath(*state_, *brush, CAIRO_FILL_RULE_EVEN_ODD));
}

Status Graphics::FillRectangle(const Brush* brush, const RectF& r) {
    return FillRectangle(brush, r.X, r.Y, r.Width, r.Height);
}
Status Graphics::FillRectangle(const Brush* brush, const Rect& r) {
    return FillRectangle(brush, r.X, r.Y, r.Width, r.Height);
}
Status Graphics::FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height) {
    return FillRectangle(brush, REAL(x), REAL(y), REAL(width), REAL(height));
}

// --- Ellipses ---------------------------------------------------------------------------------------------------
Status Graphics::DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height) {
    GraphicsPath path;
    // Bad numbers are reported here if there is a state. Without one the empty path goes on to
    // DrawPath, whose checkState() then decides the status.
    if (Finite(x, y, width, height)) {
        // A width or height of zero or less adds no points, so DrawPath sees an empty path and
        // returns Ok without drawing, given a pen and a usable state.
        path.AddEllipse(x, y, width, height);
    } else if (state_) {
        return setStatus(InvalidParameter);
    }
    return DrawPath(pen, &path);
}

Status Graphics::DrawEllipse(const Pen* pen, const RectF& r) {
    return DrawEllipse(pen, r.X, r.Y, r.Width, r.Height);
}
Status Graphics::DrawEllipse(const Pen* pen, const Rect& r) {
    return DrawEllipse(pen, r.X, r.Y, r.Width, r.Height);
}
Status Graphics::DrawEllipse(const Pen* pen, INT x, INT y, INT width, INT height) {
    return DrawEllipse(pen, REAL(x), REAL(y), REAL(width), REAL(height));
}

// The ellipse becomes a path, so it gets the same deferral and checks as other paths in FillPath,
// including the early Ok for an empty one.
Status Graphics::FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height) {
    GraphicsPath path;
    if (Finite(x, y, width, height)) {
        path.AddEllipse(x, y, width, height);
    } else if (state_) {
        return setStatus(InvalidParameter);
    }
    return FillPath(brush, &path);
}

Status Graphics::FillEllipse(const Brush* brush, const RectF& r) {
    return FillEllipse(brush, r.X, r.Y, r.Width, r.Height);
}
Status Graphics::FillEllipse(const Brush* brush, const Rect& r) {
    return FillEllipse(brush, r.X, r.Y, r.Width, r.Height);
}
Status Graphics::FillEllipse(const Brush* brush, INT x, INT y, INT width, INT height) {
    return FillEllipse(brush, REAL(x), REAL(y), REAL(width), REAL(height));
}

// --- Polygons ---------------------------------------------------------------------------------------------------
Status Graphics::DrawPolygon(const Pen* pen, const PointF* points, INT count) {
    if (Status s = check(); s != Ok) {
        return s;
    }
    // Two points are enough: the closed outline then runs to the second point and back.
    if (pen == nullptr || points == nullptr || count < 2 || !FinitePoints(points, count)) {
        return setStatus(InvalidParameter);
    }
    state_->UseMatrix(Grid::Shapes);
    cairo_new_path(state_->cr);
    // With closing on, three points give three edges, where DrawLines would give two.
    AppendPolyline(state_->cr, points, count, true);
    return setStatus(detail::StrokeCurrentPath(*state_, *pen, true, CAIRO_FILL_RULE_EVEN_ODD));
}

Status Graphics::DrawPolygon(const Pen* pen, const Point* points, INT count) {
    if (points == nullptr) {
        return setStatus(InvalidParameter);
    }
    return DrawPolygon(pen, ToF(points, count).data(), count);
}

Status Graphics::FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode fillMode) {
    if (Status s = check(); s != Ok) {
        return s;
    }
    // One point is accepted here, unlike in DrawPolygon; its closed figure encloses no area.
    if (brush == nullptr || points == nullptr || count < 1 || !FinitePoints(points, count)) {
        return setStatus(InvalidParameter);
    }
    state_->UseMatrix(Grid::Shapes);
    cairo_new_path(state_->cr);
    AppendPolyline(state_->cr, points, count, true);
    return setStatus(detail::FillCurrentPath(*state_, *brush, RuleOf(fillMode)));
}

Status Graphics::FillPolygon(const Brush* brush, const Point* points, INT count, FillMode fillMode) {
    if (points == nullptr) {
        return setStatus(InvalidParameter);
    }
    return FillPolygon(brush, ToF(points, count).data(), count, fillMode);
}

// --- Paths ------------------------------------------------------------------------------------------------------
Status Graphics::DrawPath(const Pen* pen, const GraphicsPath* path) {
    if (Status s = checkState(); s != Ok) {
        return s;
    }
    if (pen == nullptr || path == nullptr) {
        return setStatus(InvalidParameter);
    }
    // An empty path is a success, while a null one is an error. The count is tested first, so
    // DeferStroke is never given an empty path; if it returns true, the stroke must not be drawn
    // again here.
    if (path->GetPointCount() == 0 || detail::DeferStroke(*state_, *pen, *path)) {
        return Ok;
    }
    state_->UseMatrix(Grid::Shapes);
    // No points are added here, unlike for rectangles and polygons. The path itself is handed to
    // StrokeCurrentPath, and clearing first keeps figures of an earlier call out of the stroke.
    cairo_new_path(state_->cr);
    return setStatus(detail::StrokeCurrentPath(*state_, *pen, true, RuleOf(path->GetFillMode()), path));
}

Status Graphics::FillPath(const Brush* brush, const GraphicsPath* path) {
    if (Status s = checkState(); s != Ok) {
        return s;
    }
    if (brush == nullptr || path == nullptr) {
        return setStatus(InvalidParameter);
    }
    // As in DrawPath, a true result from the Defer helper ends the call, and the code below is the
    // immediate route.
    if (path->GetPointCount() == 0 || detail::DeferFill(*state_, *brush, *path)) {
        return Ok;
    }
    state_->UseMatrix(Grid::Shapes);
    cairo_new_path(state_->cr);
    return setStatus(detail::FillCurrentPath(*state_, *brush, RuleOf(path->GetFillMode()), path));
}

// --- Images -----------------------------------------------------------------------------------------------------
Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height) {
    if (Status s = check(); s != Ok) {
        return s;
    }
    if (image == nullptr || image->StoreAsRecorded() == nullptr || !Finite(x, y, width, height)) {
        return setStatus(InvalidParameter);
    }
    // Besides skipping invisible work, this keeps the scale factors below above zero. A zero scale
    // makes the matrix non-invertible, which puts a cairo context into a lasting error state.
    if (width <= 0 || height <= 0) {
        return Ok;
    }
    cairo_t* cr = state_->cr;
    // An image whose drawing is held back may be read from a kept picture of the same steps.
    const detail::SurfaceRef picture = detail::PictureToRead(image->StoreAsRecorded()->surface);
    // This raw pointer comes from picture, which therefore stays in scope until the drawing is
    // done.
    cairo_surface_t* source = picture.get();
    const double iw = image->StoreAsRecorded()->width, ih = image->StoreAsRecorded()->height;
    // Drawing an image into itself reads from a copy.
    bool selfCopy = source == cairo_get_target(cr);
    if (selfCopy) {
        // From here source is a surface owned by this function, so it has to be destroyed before
        // returning. ARGB32 keeps the alpha channel in the copy.
        source = cairo_surface_create_similar_image(source, CAIRO_FORMAT_ARGB32, int(iw), int(ih));
        cairo_t* copy = cairo_create(source);
        cairo_set_source_surface(copy, picture.get(), 0, 0);
        cairo_set_operator(copy, CAIRO_OPERATOR_SOURCE);
        cairo_paint(copy);
        // The context goes away but the surface stays, because source holds its own reference.
        cairo_destroy(copy);
    }
    // The save protects the caller's matrix, source, operator and antialiasing, so both exits
    // below must restore. Cairo's current path is not covered by it.
    cairo_save(cr);
    state_->UseMatrix(Grid::Exact);
    // After these two steps, image pixels are the drawing unit. A 100 by 50 image drawn at (10,
    // 20) in size 200 by 100 is scaled by 2, so its corner (100, 50) lands on (210, 120) before
    // the world transform.
    cairo_translate(cr, x, y);
    cairo_scale(cr, width / iw, height / ih);
    // Cairo fixes the pattern to the matrix in force at this call, so the source has to be set
    // after the translate and scale.
    cairo_set_source_surface(cr, source, 0, 0);
    // At the image's own size on whole device pixels the pixels are copied unchanged; otherwise they are
    // interpolated by the graphics' interpolation mode.
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // With no other transform, a 32 by 32 image drawn 32 by 32 at (10, 20) is exact. At x = 10.5
    // the offset differs from its floor, 10, and the image is interpolated.
    bool exact =
        m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 && m.x0 == std::floor(m.x0) && m.y0 == std::floor(m.y0);
    // The limits on the offsets keep the conversion to int in range. A self copy is kept out
    // because this early return does not destroy it. If BlendImageAt returns false, the cairo
    // drawing below takes over.
    if (exact && !selfCopy && std::abs(m.x0) < 1e7 && std::abs(m.y0) < 1e7 &&
        detail::BlendImageAt(*state_, source, int(m.x0), int(m.y0))) {
        cairo_restore(cr);
        detail::MarkAllTouched(cairo_get_target(cr));
        return Ok;
    }
    cairo_filter_t filter = CAIRO_FILTER_GOOD;
    // An exact placement overrides the interpolation mode, as nearest sampling then hits each
    // pixel once. Modes not named in this chain keep CAIRO_FILTER_GOOD.
    if (exact || state_->interpolation == InterpolationModeNearestNeighbor) {
        filter = CAIRO_FILTER_NEAREST;
    } else if (state_->interpolation == InterpolationModeLowQuality) {
        filter = CAIRO_FILTER_FAST;
    } else if (state_->interpolation == InterpolationModeHighQualityBicubic ||
               state_->interpolation == InterpolationModeHighQuality) {
        filter = CAIRO_FILTER_BEST;
    }
    // Filter and extend belong to the pattern, not the context, so they are set after the source
    // has been chosen.
    cairo_pattern_set_filter(cairo_get_source(cr), filter);
    // Padding repeats the border pixels outwards. Without it, interpolation at the rim would mix
    // in transparent black and give a scaled image faded edges.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    // With source copy the image's alpha replaces what is there, so a transparent pixel clears the
    // destination; otherwise it leaves the destination showing.
    cairo_set_operator(cr,
                       state_->compositing == CompositingModeSourceCopy ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, iw, ih);
    // An exact image has its edges on pixel boundaries and needs no edge coverage. Other
    // placements can end inside a pixel and are smoothed there.
    cairo_set_antialias(cr, exact ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT);
    cairo_fill(cr);
    cairo_restore(cr);
    detail::MarkAllTouched(cairo_get_target(cr));
    // Without a self copy, source is borrowed from picture and must not be released here.
    if (selfCopy) {
        cairo_surface_destroy(source);
    }
    return Ok;
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y) {
    if (image == nullptr || image->StoreAsRecorded() == nullptr) {
        // Without a state_ the status comes from check() instead of being recorded through
        // setStatus.
        return state_ ? setStatus(InvalidParameter) : check();
    }
    // The image's own width and height make the scale 1, so at whole offsets without a scaling
    // transform this can take the exact route.
    return DrawImage(image, x, y, REAL(image->GetWidth()), REAL(image->GetHeight()));
}

Status Graphics::DrawImage(Image* image, const PointF& point) {
    return DrawImage(image, point.X, point.Y);
}
Status Graphics::DrawImage(Image* image, INT x, INT y) {
    return DrawImage(image, REAL(x), REAL(y));
}
Status Graphics::DrawImage(Image* image, const Point& point) {
    return DrawImage(image, point.X, point.Y);
}
Status Graphics::DrawImage(Image* image, const RectF& r) {
    return DrawImage(image, r.X, r.Y, r.Width, r.Height);
}
Status Graphics::DrawImage(Image* image, INT x, INT y, INT width, INT height) {
    return DrawImage(image, REAL(x), REAL(y), REAL(width), REAL(height));
}
Status Graphics::DrawImage(Image* image, const Rect& r) {
    return DrawImage(image, r.X, r.Y, r.Width, r.Height);
}

}  // namespace Gdiplus
