// Paths: figures of lines and cubic Béziers, arcs turned into Béziers, closed shapes, bounds and hit tests.

#include "GraphicsPath.h"

#include "internal/Numeric.h"
#include "internal/CairoPath.h"
#include "internal/Context.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace Gdiplus {
namespace {

using detail::Finite;
using detail::ToF;

}  // namespace

GraphicsPath::GraphicsPath(FillMode fillMode) : fillMode_(fillMode) {}

// points_ and types_ run in parallel: the type at an index says how its point is reached, and a
// close flag on a figure's last point ends it. figureOpen_ tells whether the next segment
// continues the last figure.
GraphicsPath::GraphicsPath(const PointF* points, const BYTE* types, INT count, FillMode fillMode)
    : fillMode_(fillMode) {
    if (points == nullptr || types == nullptr || count < 0) {
        // A constructor cannot return a status, so the error waits in lastStatus_ for
        // GetLastStatus, and the path stays empty.
        lastStatus_ = InvalidParameter;
        return;
    }
    points_.assign(points, points + count);
    types_.assign(types, types + count);
    // The count guards back(), which is undefined on an empty vector. If the last point lacks the
    // close flag, a segment added later joins on to it.
    figureOpen_ = count > 0 && !(types_.back() & PathPointTypeCloseSubpath);
}

GraphicsPath::~GraphicsPath() = default;

// The caller owns the new path. An error pending in lastStatus_ is not carried over.
GraphicsPath* GraphicsPath::Clone() const {
    auto* copy = new GraphicsPath(fillMode_);
    copy->points_ = points_;
    copy->types_ = types_;
    copy->figureOpen_ = figureOpen_;
    return copy;
}

// Ok is passed through without being stored, so a later success does not hide an earlier error.
Status GraphicsPath::setStatus(Status status) const {
    if (status != Ok) {
        lastStatus_ = status;
    }
    return status;
}

// Reading clears the error: after one failed AddLine, the first call returns InvalidParameter and
// the next returns Ok.
Status GraphicsPath::GetLastStatus() const {
    Status s = lastStatus_;
    lastStatus_ = Ok;
    return s;
}

// The fill mode goes back to alternate too, whatever the constructor was given. A pending error in
// lastStatus_ survives.
Status GraphicsPath::Reset() {
    points_.clear();
    types_.clear();
    figureOpen_ = false;
    fillMode_ = FillModeAlternate;
    return Ok;
}

Status GraphicsPath::SetFillMode(FillMode fillMode) {
    // A rejected value leaves the current mode as it was.
    if (fillMode != FillModeAlternate && fillMode != FillModeWinding) {
        return setStatus(InvalidParameter);
    }
    fillMode_ = fillMode;
    return Ok;
}

FillMode GraphicsPath::GetFillMode() const {
    return fillMode_;
}

// No point is stored; the next segment simply begins with a start point. Calling this twice
// therefore leaves no empty figure behind.
Status GraphicsPath::StartFigure() {
    figureOpen_ = false;
    return Ok;
}

Status GraphicsPath::CloseFigure() {
    // The flag is added to the last point's type, so a line end (1) becomes 0x81 and no extra
    // point is needed. With no open figure nothing is marked, so a repeated call has no effect.
    if (figureOpen_ && !types_.empty()) {
        types_.back() |= PathPointTypeCloseSubpath;
    }
    figureOpen_ = false;
    return Ok;
}

Status GraphicsPath::CloseAllFigures() {
    for (size_t i = 0; i < types_.size(); ++i) {
        // A figure ends at the last point or just before a start point. For start, line, start,
        // line, line the flags go on indexes 1 and 4. The mask removes flags so that the bare
        // types can be compared.
        bool lastOfFigure = i + 1 == types_.size() || (types_[i + 1] & PathPointTypePathTypeMask) == PathPointTypeStart;
        if (lastOfFigure) {
            types_[i] |= PathPointTypeCloseSubpath;
        }
    }
    figureOpen_ = false;
    return Ok;
}

// Keeps the two arrays the same length by growing them together. It checks nothing, so callers
// validate their points first.
void GraphicsPath::appendPoint(const PointF& point, BYTE type) {
    if (points_.capacity() == 0) {
        // Room for a rounded rectangle at once, not grown point by point.
        constexpr std::size_t kFirstRoom = 32;
        points_.reserve(kFirstRoom);
        types_.reserve(kFirstRoom);
    }
    points_.push_back(point);
    types_.push_back(type);
}

// A segment continues the open figure, joined by a line from its last point, or starts a new figure.
void GraphicsPath::beginSegment(const PointF& first) {
    // The joining point is stored even if it equals the last one. Lines (0,0)-(10,0) and
    // (10,0)-(10,10) added in turn give four points, with (10,0) twice.
    if (figureOpen_ && !points_.empty()) {
        appendPoint(first, PathPointTypeLine);
    } else {
        appendPoint(first, PathPointTypeStart);
        figureOpen_ = true;
    }
}

Status GraphicsPath::AddLine(const PointF& pt1, const PointF& pt2) {
    // Both points are tested before either is added, so a failed call leaves the path unchanged.
    if (!Finite(pt1) || !Finite(pt2)) {
        return setStatus(InvalidParameter);
    }
    beginSegment(pt1);
    appendPoint(pt2, PathPointTypeLine);
    return Ok;
}

Status GraphicsPath::AddLine(REAL x1, REAL y1, REAL x2, REAL y2) {
    return AddLine(PointF(x1, y1), PointF(x2, y2));
}
Status GraphicsPath::AddLine(const Point& pt1, const Point& pt2) {
    return AddLine(ToF(pt1), ToF(pt2));
}
Status GraphicsPath::AddLine(INT x1, INT y1, INT x2, INT y2) {
    return AddLine(Point(x1, y1), Point(x2, y2));
}

Status GraphicsPath::AddLines(const PointF* points, INT count) {
    // One point is accepted: it extends an open figure by a line or starts a new figure. The null
    // and count tests come first because all_of reads the array.
    if (points == nullptr || count < 1 ||
        !std::all_of(points, points + count, [](const PointF& p) { return Finite(p); })) {
        return setStatus(InvalidParameter);
    }
    beginSegment(points[0]);
    for (INT i = 1; i < count; ++i) {
        appendPoint(points[i], PathPointTypeLine);
    }
    return Ok;
}

Status GraphicsPath::AddLines(const Point* points, INT count) {
    // The count must be tested before the vector is sized, since a negative one would turn into a
    // huge size_t.
    if (points == nullptr || count < 1) {
        return setStatus(InvalidParameter);
    }
    std::vector<PointF> converted(static_cast<size_t>(count));
    std::transform(points, points + count, converted.begin(), [](const Point& p) { return ToF(p); });
    return AddLines(converted.data(), count);
}

// The arc as cubic Béziers of at most 90 degrees each. The angles are true angles on the ellipse, so each is
// turned into the ellipse's parameter before the control points are placed.
void GraphicsPath::addArcBeziers(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
    double rx = width / 2.0, ry = height / 2.0;
    double cx = x + rx, cy = y + ry;
    // The lookup takes size and angles but no position; the centre is added in the loop below.
    const detail::ArcTurns& turns = detail::Context::Get().Arcs().Find(width, height, startAngle, sweepAngle);
    for (int i = 0; i < turns.segments; ++i) {
        const detail::ArcSegment& s = turns.segment[std::size_t(i)];
        // For a circle in the box (0, 0, 100, 100) the centre is (50, 50). A quarter from angle 0
        // starts at (100, 50) and ends at (50, 100), clockwise on a screen where y grows
        // downwards.
        PointF p0(REAL(cx + rx * s.cos0), REAL(cy + ry * s.sin0));
        PointF p3(REAL(cx + rx * s.cos1), REAL(cy + ry * s.sin1));
        // The control points lie on the tangents, forward from the start and back from the end.
        // With the usual k of about 0.5523 for a quarter, the circle above gets (100, 77.6) and
        // (77.6, 100).
        PointF p1(REAL(p0.X - s.k * rx * s.sin0), REAL(p0.Y + s.k * ry * s.cos0));
        PointF p2(REAL(p3.X + s.k * rx * s.sin1), REAL(p3.Y - s.k * ry * s.cos1));
        // Later pieces start where the previous one ended, so a start point is added once: n
        // pieces give 1 + 3n points, which is 13 for four quarters.
        if (i == 0) {
            beginSegment(p0);
        }
        // A zero sweep leaves just the start point, which can still join an open figure by a line.
        if (sweepAngle == 0) {
            return;
        }
        appendPoint(p1, PathPointTypeBezier);
        appendPoint(p2, PathPointTypeBezier);
        appendPoint(p3, PathPointTypeBezier);
    }
}

Status GraphicsPath::AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
    // An empty box is an error here, whereas AddEllipse accepts it and adds nothing.
    if (!Finite(x) || !Finite(y) || !Finite(width) || !Finite(height) || !Finite(startAngle) || !Finite(sweepAngle) ||
        width <= 0 || height <= 0) {
        return setStatus(InvalidParameter);
    }
    // The arc joins an open figure by a line, so four corner arcs followed by CloseFigure make a
    // rounded rectangle.
    addArcBeziers(x, y, width, height, startAngle, sweepAngle);
    return Ok;
}

Status GraphicsPath::AddArc(const RectF& rect, REAL startAngle, REAL sweepAngle) {
    return AddArc(rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle);
}
Status GraphicsPath::AddArc(const Rect& rect, REAL startAngle, REAL sweepAngle) {
    return AddArc(REAL(rect.X), REAL(rect.Y), REAL(rect.Width), REAL(rect.Height), startAngle, sweepAngle);
}
Status GraphicsPath::AddArc(INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle) {
    return AddArc(REAL(x), REAL(y), REAL(width), REAL(height), startAngle, sweepAngle);
}

Status GraphicsPath::AddBezier(const PointF& pt1, const PointF& pt2, const PointF& pt3, const PointF& pt4) {
    if (!Finite(pt1) || !Finite(pt2) || !Finite(pt3) || !Finite(pt4)) {
        return setStatus(InvalidParameter);
    }
    // The first point joins or starts a figure as for a line. The curve itself is the three Bézier
    // points after it, which must stay together.
    beginSegment(pt1);
    appendPoint(pt2, PathPointTypeBezier);
    appendPoint(pt3, PathPointTypeBezier);
    appendPoint(pt4, PathPointTypeBezier);
    return Ok;
}

Status GraphicsPath::AddBezier(REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4) {
    return AddBezier(PointF(x1, y1), PointF(x2, y2), PointF(x3, y3), PointF(x4, y4));
}

// Needs at least one point, as it reads points[0] and marks the last type. An open figure before
// it is left unclosed, since this one always begins with a start point.
Status GraphicsPath::addClosedFigure(const PointF* points, INT count) {
    appendPoint(points[0], PathPointTypeStart);
    for (INT i = 1; i < count; ++i) {
        appendPoint(points[i], PathPointTypeLine);
    }
    types_.back() |= PathPointTypeCloseSubpath;
    // The next segment must not attach itself to the closed figure.
    figureOpen_ = false;
    return Ok;
}

Status GraphicsPath::AddPolygon(const PointF* points, INT count) {
    if (points == nullptr || count < 2 ||
        !std::all_of(points, points + count, [](const PointF& p) { return Finite(p); })) {
        return setStatus(InvalidParameter);
    }
    return addClosedFigure(points, count);
}

Status GraphicsPath::AddPolygon(const Point* points, INT count) {
    // This test also keeps a negative count from sizing the vector below.
    if (points == nullptr || count < 2) {
        return setStatus(InvalidParameter);
    }
    std::vector<PointF> converted(count);
    std::transform(points, points + count, converted.begin(), [](const Point& p) { return ToF(p); });
    return AddPolygon(converted.data(), count);
}

Status GraphicsPath::AddRectangle(const RectF& rect) {
    if (!Finite(rect.X) || !Finite(rect.Y) || !Finite(rect.Width) || !Finite(rect.Height)) {
        return setStatus(InvalidParameter);
    }
    if (rect.Width <= 0 || rect.Height <= 0) {
        return Ok;  // nothing to add
    }
    // The fourth edge comes from the close flag, so four points are enough. The rectangle (10, 20,
    // 30, 40) gives (10,20), (40,20), (40,60) and (10,60).
    PointF corners[4] = {
        {rect.X, rect.Y}, {rect.GetRight(), rect.Y}, {rect.GetRight(), rect.GetBottom()}, {rect.X, rect.GetBottom()}};
    return addClosedFigure(corners, 4);
}

Status GraphicsPath::AddRectangle(const Rect& rect) {
    return AddRectangle(RectF(REAL(rect.X), REAL(rect.Y), REAL(rect.Width), REAL(rect.Height)));
}

Status GraphicsPath::AddEllipse(REAL x, REAL y, REAL width, REAL height) {
    if (!Finite(x) || !Finite(y) || !Finite(width) || !Finite(height)) {
        return setStatus(InvalidParameter);
    }
    if (width <= 0 || height <= 0) {
        return Ok;
    }
    // Any open figure is left first; otherwise a line would run from its last point to the
    // ellipse.
    figureOpen_ = false;
    addArcBeziers(x, y, width, height, 0, 360);
    types_.back() |= PathPointTypeCloseSubpath;
    // Adding the arc opened a figure again, so it has to be ended a second time.
    figureOpen_ = false;
    return Ok;
}

Status GraphicsPath::AddEllipse(const RectF& rect) {
    return AddEllipse(rect.X, rect.Y, rect.Width, rect.Height);
}
Status GraphicsPath::AddEllipse(const Rect& rect) {
    return AddEllipse(REAL(rect.X), REAL(rect.Y), REAL(rect.Width), REAL(rect.Height));
}
Status GraphicsPath::AddEllipse(INT x, INT y, INT width, INT height) {
    return AddEllipse(REAL(x), REAL(y), REAL(width), REAL(height));
}

Status GraphicsPath::AddPath(const GraphicsPath* addingPath, BOOL connect) {
    if (addingPath == nullptr) {
        return setStatus(InvalidParameter);
    }
    if (addingPath->points_.empty()) {
        return Ok;
    }
    // Copied first: the path may be added to itself.
    std::vector<PointF> points = addingPath->points_;
    std::vector<BYTE> types = addingPath->types_;
    // Without an open figure to continue, connect has no effect and the added path keeps its own
    // start point.
    bool joins = connect && figureOpen_ && !points_.empty();
    if (joins) {
        // The start type becomes a line type while the flag bits stay. Later figures in the added
        // path keep their start points, so the first one alone is joined.
        types[0] = (types[0] & ~PathPointTypePathTypeMask) | PathPointTypeLine;
    }
    points_.insert(points_.end(), points.begin(), points.end());
    types_.insert(types_.end(), types.begin(), types.end());
    // The added path's last point decides: if it is not closed, the next segment continues that
    // figure.
    figureOpen_ = !(types_.back() & PathPointTypeCloseSubpath);
    return Ok;
}

INT GraphicsPath::GetPointCount() const {
    return INT(points_.size());
}

Status GraphicsPath::GetPathPoints(PointF* points, INT count) const {
    // The count is the room in the caller's array. More than needed is fine, and the surplus
    // entries are left untouched.
    if (points == nullptr || count < GetPointCount()) {
        return setStatus(InvalidParameter);
    }
    std::copy(points_.begin(), points_.end(), points);
    return Ok;
}

Status GraphicsPath::GetPathTypes(BYTE* types, INT count) const {
    if (types == nullptr || count < GetPointCount()) {
        return setStatus(InvalidParameter);
    }
    std::copy(types_.begin(), types_.end(), types);
    return Ok;
}

Status GraphicsPath::GetLastPoint(PointF* lastPoint) const {
    if (lastPoint == nullptr || points_.empty()) {
        return setStatus(InvalidParameter);
    }
    *lastPoint = points_.back();
    return Ok;
}

Status GraphicsPath::GetBounds(RectF* bounds, const void* matrix, const Pen* pen) const {
    if (bounds == nullptr) {
        return setStatus(InvalidParameter);
    }
    *bounds = RectF();
    // The result was already set to an empty rectangle, so a caller that ignores this status does
    // not read stale bounds.
    if (matrix != nullptr || pen != nullptr) {
        return setStatus(NotImplemented);
    }
    if (points_.empty()) {
        return Ok;
    }
    // The box covers the stored points, control points included, so it can exceed the curve. A
    // Bézier through (0,0), (0,10), (10,10), (10,0) gives height 10, though the curve reaches only
    // 7.5.
    REAL x1 = points_[0].X, y1 = points_[0].Y, x2 = x1, y2 = y1;
    for (const PointF& p : points_) {
        x1 = std::min(x1, p.X);
        y1 = std::min(y1, p.Y);
        x2 = std::max(x2, p.X);
        y2 = std::max(y2, p.Y);
    }
    *bounds = RectF(x1, y1, x2 - x1, y2 - y1);
    return Ok;
}

Status GraphicsPath::GetBounds(Rect* bounds, const void* matrix, const Pen* pen) const {
    if (bounds == nullptr) {
        return setStatus(InvalidParameter);
    }
    RectF f;
    Status s = GetBounds(&f, matrix, pen);
    // Rounds outwards so that the integer box contains the exact one: from 1.2 to 3.5 gives left
    // 1, right 4 and width 3. If the call above failed, f is empty and so is the result.
    int left = int(std::floor(f.X)), top = int(std::floor(f.Y));
    *bounds = Rect(left, top, int(std::ceil(f.GetRight())) - left, int(std::ceil(f.GetBottom())) - top);
    return s;
}

BOOL GraphicsPath::IsVisible(REAL x, REAL y) const {
    if (points_.empty() || !Finite(x) || !Finite(y)) {
        return FALSE;
    }
    // The hit test is pure geometry and ignores the surface's size, so one pixel is enough to get
    // a context.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    detail::AppendPath(cr, *this);
    cairo_set_fill_rule(cr, fillMode_ == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    // Filling treats open figures as closed, so a point inside an unclosed outline counts as
    // inside. The path's fill mode decides for overlaps and holes.
    BOOL inside = cairo_in_fill(cr, x, y) ? TRUE : FALSE;
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    return inside;
}

}  // namespace Gdiplus
