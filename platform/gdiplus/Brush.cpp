// Brushes: solid colours, linear gradients (direction from a rectangle and an angle, blends and preset colours)
// and path gradients (boundary, centre and surround colours).
//
// Sections: Brush; SolidBrush; LinearGradientBrush; PathGradientBrush.

#include "Brush.h"

#include "GraphicsPath.h"

#include "internal/Numeric.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Gdiplus {
namespace {

using detail::Finite;
using detail::ToF;

// Straight-alpha interpolation of two colours, t from 0 (a) to 1 (b).
ARGB Mix(ARGB a, ARGB b, REAL t) {
    ARGB out = 0;
    // The four bytes are mixed separately, alpha like the rest, and colours are not weighted by
    // alpha. Going from 0 to 255 at t = 0.25 gives 63.75, which rounds to 64.
    for (int shift = 0; shift < 32; shift += 8) {
        double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        auto c = ARGB(std::lround(ca + (cb - ca) * t));
        out |= std::min<ARGB>(c, 255) << shift;
    }
    return out;
}

// Accepts positions that start at exactly 0, end at exactly 1 and never go down. Equal neighbours
// are allowed and make a hard edge, as in 0, 0.5, 0.5, 1. The count is tested before the last
// element is read.
bool ValidPositions(const REAL* positions, INT count) {
    if (positions == nullptr || count < 2 || positions[0] != 0.0f || positions[count - 1] != 1.0f) {
        return false;
    }
    for (INT i = 1; i < count; ++i) {
        // Written as a negated comparison so that NaN is refused too, since comparing with NaN
        // yields false.
        if (!(positions[i] >= positions[i - 1])) {
            return false;
        }
    }
    return true;
}

}  // namespace

// --- Brush ------------------------------------------------------------------------------------------------------
Brush::~Brush() = default;

// Success leaves the recorded status alone, so an unread failure survives later calls that work.
Status Brush::setStatus(Status status) const {
    if (status != Ok) {
        lastStatus_ = status;
    }
    return status;
}

// Reading the status clears lastStatus_ but not valid_, so the brush stays invalid after its error
// has been reported.
void Brush::invalidate(Status status) {
    valid_ = false;
    lastStatus_ = status;
}

Status Brush::GetLastStatus() const {
    Status s = lastStatus_;
    lastStatus_ = Ok;
    return s;
}

// --- SolidBrush -------------------------------------------------------------------------------------------------
SolidBrush::SolidBrush(const Color& color) : Brush(BrushTypeSolidColor), color_(color) {}
SolidBrush::~SolidBrush() = default;
// The caller owns the copy and has to delete it.
Brush* SolidBrush::Clone() const {
    return new SolidBrush(*this);
}

Status SolidBrush::GetColor(Color* color) const {
    if (color == nullptr) {
        return setStatus(InvalidParameter);
    }
    *color = color_;
    return Ok;
}

Status SolidBrush::SetColor(const Color& color) {
    color_ = color;
    return Ok;
}

// --- LinearGradientBrush ----------------------------------------------------------------------------------------
LinearGradientBrush::LinearGradientBrush(const PointF& point1, const PointF& point2, const Color& color1,
                                         const Color& color2)
    : Brush(BrushTypeLinearGradient), start_(point1), end_(point2), colors_{color1, color2} {
    // Two equal points give no direction for the gradient to run in, so they are refused along
    // with infinities and NaN.
    if (!std::isfinite(point1.X) || !std::isfinite(point1.Y) || !std::isfinite(point2.X) || !std::isfinite(point2.Y) ||
        point1.Equals(point2)) {
        invalidate(InvalidParameter);
        return;
    }
    // The rectangle is the box around both points, whichever comes first: (10, 20) to (4, 50)
    // gives X 4, Y 20, width 6, height 30. A horizontal or vertical line gives a height or width
    // of 0, which is valid here but not in the constructors that take a rectangle.
    rect_ = RectF(std::min(point1.X, point2.X), std::min(point1.Y, point2.Y), std::fabs(point2.X - point1.X),
                  std::fabs(point2.Y - point1.Y));
}

LinearGradientBrush::LinearGradientBrush(const Point& point1, const Point& point2, const Color& color1,
                                         const Color& color2)
    : LinearGradientBrush(PointF(REAL(point1.X), REAL(point1.Y)), PointF(REAL(point2.X), REAL(point2.Y)), color1,
                          color2) {}

LinearGradientBrush::LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2,
                                         LinearGradientMode mode)
    : Brush(BrushTypeLinearGradient) {
    // Indexed by the mode's value, so the range check below has to come before the lookup.
    static constexpr REAL kAngles[] = {0, 90, 45, 135};
    if (mode < LinearGradientModeHorizontal || mode > LinearGradientModeBackwardDiagonal) {
        invalidate(InvalidParameter);
        return;
    }
    REAL angle = kAngles[mode];
    // The diagonal modes follow the rectangle's diagonal.
    if (mode >= LinearGradientModeForwardDiagonal && rect.Width > 0 && rect.Height > 0) {
        // For a rectangle of 200 by 100 the forward angle is about 26.57 degrees and the backward
        // one about 153.43. A square gives the table's 45 and 135. An empty rectangle skips this
        // step and is refused in initFromRect.
        double a = std::atan2(double(rect.Height), double(rect.Width)) * 180.0 / std::numbers::pi;
        angle = REAL(mode == LinearGradientModeForwardDiagonal ? a : 180.0 - a);
    }
    initFromRect(rect, color1, color2, angle);
}

LinearGradientBrush::LinearGradientBrush(const Rect& rect, const Color& color1, const Color& color2,
                                         LinearGradientMode mode)
    : LinearGradientBrush(ToF(rect), color1, color2, mode) {}

LinearGradientBrush::LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2, REAL angle,
                                         BOOL isAngleScalable)
    : Brush(BrushTypeLinearGradient) {
    if (isAngleScalable && std::isfinite(angle) && rect.Width > 0 && rect.Height > 0) {
        // A scalable angle is the angle in a square that is then stretched to the rectangle.
        double a = angle * std::numbers::pi / 180.0;
        // Stretching multiplies the direction's parts by width and height: 45 degrees on 200 by
        // 100 becomes atan2(70.7, 141.4), about 26.57 degrees. Using atan2 keeps the quadrant, so
        // angles beyond 90 still point the right way; 270 comes out as -90, the same direction.
        double scaled = std::atan2(std::sin(a) * rect.Height, std::cos(a) * rect.Width);
        angle = REAL(scaled * 180.0 / std::numbers::pi);
    }
    // Bad angles and empty rectangles skip the scaling and arrive here unchanged, so that one
    // place refuses them.
    initFromRect(rect, color1, color2, angle);
}

LinearGradientBrush::LinearGradientBrush(const Rect& rect, const Color& color1, const Color& color2, REAL angle,
                                         BOOL isAngleScalable)
    : LinearGradientBrush(ToF(rect), color1, color2, angle, isAngleScalable) {}

// The gradient runs along the angle's direction from the rectangle's corner that comes first along it to the
// one that comes last, so that the first colour touches the rectangle at one corner and the second at the other.
void LinearGradientBrush::initFromRect(const RectF& rect, const Color& color1, const Color& color2, REAL angle) {
    rect_ = rect;
    colors_[0] = color1;
    colors_[1] = color2;
    if (!Finite(rect) || !std::isfinite(angle) || rect.Width <= 0 || rect.Height <= 0) {
        invalidate(InvalidParameter);
        return;
    }
    double a = angle * std::numbers::pi / 180.0;
    // A unit vector, so the projections below are distances along the gradient. With y growing
    // downwards, positive angles turn clockwise.
    double dx = std::cos(a), dy = std::sin(a);
    PointF corners[4] = {
        {rect.X, rect.Y}, {rect.GetRight(), rect.Y}, {rect.X, rect.GetBottom()}, {rect.GetRight(), rect.GetBottom()}};
    double lo = 1e300, hi = -1e300;
    PointF first;
    for (const PointF& c : corners) {
        double projection = c.X * dx + c.Y * dy;
        // The strict comparison keeps the earlier corner on a tie. At 0 degrees both left corners
        // project equally and the top left one is kept, so the line runs along the top edge.
        if (projection < lo) {
            lo = projection;
            first = c;
        }
        hi = std::max(hi, projection);
    }
    start_ = first;
    // The end is the start moved by the whole projected length, and need not be a corner itself.
    // At 45 degrees on a rectangle of 200 by 100 at the origin the length is about 212.1 and the
    // end is (150, 150), below the rectangle but level with the last corner along the gradient.
    end_ = PointF(REAL(first.X + dx * (hi - lo)), REAL(first.Y + dy * (hi - lo)));
}

LinearGradientBrush::~LinearGradientBrush() = default;
Brush* LinearGradientBrush::Clone() const {
    return new LinearGradientBrush(*this);
}

// Blend and preset colours are left in place. With a blend the new colours are mixed at the next
// call of Stops; with preset colours they have no effect there until a blend replaces the presets.
Status LinearGradientBrush::SetLinearColors(const Color& color1, const Color& color2) {
    if (!IsValid()) {
        return setStatus(InvalidParameter);
    }
    colors_[0] = color1;
    colors_[1] = color2;
    return Ok;
}

// The array must have room for two colours.
Status LinearGradientBrush::GetLinearColors(Color* colors) const {
    if (colors == nullptr || !IsValid()) {
        return setStatus(InvalidParameter);
    }
    colors[0] = colors_[0];
    colors[1] = colors_[1];
    return Ok;
}

Status LinearGradientBrush::GetRectangle(RectF* rect) const {
    if (rect == nullptr || !IsValid()) {
        return setStatus(InvalidParameter);
    }
    *rect = rect_;
    return Ok;
}

// Each value is rounded by itself, halves away from zero, so the right edge can shift: X 0.5 with
// width 10.5 ends at 11, but the result is X 1 with width 11, ending at 12.
Status LinearGradientBrush::GetRectangle(Rect* rect) const {
    if (rect == nullptr || !IsValid()) {
        return setStatus(InvalidParameter);
    }
    *rect = Rect(INT(std::lround(rect_.X)), INT(std::lround(rect_.Y)), INT(std::lround(rect_.Width)),
                 INT(std::lround(rect_.Height)));
    return Ok;
}

Status LinearGradientBrush::SetWrapMode(WrapMode wrapMode) {
    if (!IsValid() || wrapMode < WrapModeTile || wrapMode > WrapModeClamp) {
        return setStatus(InvalidParameter);
    }
    wrapMode_ = wrapMode;
    return Ok;
}

WrapMode LinearGradientBrush::GetWrapMode() const {
    return wrapMode_;
}

Status LinearGradientBrush::SetGammaCorrection(BOOL useGammaCorrection) {
    if (!IsValid()) {
        return setStatus(InvalidParameter);
    }
    gamma_ = useGammaCorrection;  // kept for GetGammaCorrection; colours are always mixed without gamma
    return Ok;
}

BOOL LinearGradientBrush::GetGammaCorrection() const {
    return gamma_;
}

// A factor is the share of the second colour at its position: 0 gives the first colour, 1 the
// second.
Status LinearGradientBrush::SetBlend(const REAL* blendFactors, const REAL* blendPositions, INT count) {
    if (!IsValid() || blendFactors == nullptr || !ValidPositions(blendPositions, count)) {
        return setStatus(InvalidParameter);
    }
    blendFactors_.assign(blendFactors, blendFactors + count);
    blendPositions_.assign(blendPositions, blendPositions + count);
    // Stops looks at preset colours first, so they must go or the new blend would be ignored.
    presetColors_.clear();
    presetPositions_.clear();
    return Ok;
}

// A brush without a blend counts as one entry, matching the single pair that GetBlend writes in
// that case.
INT LinearGradientBrush::GetBlendCount() const {
    return INT(blendFactors_.empty() ? 1 : blendFactors_.size());
}

Status LinearGradientBrush::GetBlend(REAL* blendFactors, REAL* blendPositions, INT count) const {
    // Count is the room in both arrays. It may be larger than needed, and the surplus entries are
    // not written.
    if (blendFactors == nullptr || blendPositions == nullptr || count < GetBlendCount()) {
        return setStatus(InvalidParameter);
    }
    if (blendFactors_.empty()) {
        blendFactors[0] = 1;
        blendPositions[0] = 0;
        return Ok;
    }
    std::copy(blendFactors_.begin(), blendFactors_.end(), blendFactors);
    std::copy(blendPositions_.begin(), blendPositions_.end(), blendPositions);
    return Ok;
}

Status LinearGradientBrush::SetBlendTriangularShape(REAL focus, REAL scale) {
    // The negated ranges also refuse NaN, as in ValidPositions.
    if (!IsValid() || !(focus >= 0 && focus <= 1) || !(scale >= 0 && scale <= 1)) {
        return setStatus(InvalidParameter);
    }
    // A focus at either end needs only two points; the general form would repeat position 0 or 1.
    // With focus 0.25 and scale 0.8 the general form gives factors 0, 0.8, 0 at positions 0, 0.25,
    // 1, so the colour goes 80 percent of the way to the second and back.
    if (focus == 0) {
        blendPositions_ = {0, 1};
        blendFactors_ = {scale, 0};
    } else if (focus == 1) {
        blendPositions_ = {0, 1};
        blendFactors_ = {0, scale};
    } else {
        blendPositions_ = {0, focus, 1};
        blendFactors_ = {0, scale, 0};
    }
    presetColors_.clear();
    presetPositions_.clear();
    return Ok;
}

Status LinearGradientBrush::SetBlendBellShape(REAL focus, REAL scale) {
    if (!IsValid() || !(focus >= 0 && focus <= 1) || !(scale >= 0 && scale <= 1)) {
        return setStatus(InvalidParameter);
    }
    // Each side of the focus follows a normal distribution's cumulative curve, sampled finely enough that the
    // linear interpolation between samples is not visible.
    constexpr int kSteps = 16;
    // Maps t from 0 to 1 onto the normal distribution from two deviations below the mean to two
    // above. It gives about 0.023 at t = 0, 0.5 in the middle and 0.977 at t = 1, so it never
    // quite reaches 0 or 1 and the callers set the ends themselves.
    auto bell = [](double t) { return 0.5 * (1 + std::erf((t - 0.5) * 2 * 2.0 / std::numbers::sqrt2)); };
    blendPositions_.clear();
    blendFactors_.clear();
    if (focus > 0) {
        // The loop stops one step short of the focus, whose sample is added once after it. A focus
        // inside the range gives 16 + 1 + 16 = 33 samples, one at either end gives 17.
        for (int i = 0; i < kSteps; ++i) {
            double t = double(i) / kSteps;
            blendPositions_.push_back(REAL(t * focus));
            // The first factor is forced to 0; the curve's own value would start the brush with
            // about 2 percent of the second colour mixed in.
            blendFactors_.push_back(REAL(scale * (i == 0 ? 0.0 : bell(t))));
        }
    }
    blendPositions_.push_back(focus);
    blendFactors_.push_back(scale);
    if (focus < 1) {
        // Starts at 1 because the focus already has its sample. The falling side uses 1 - bell(t),
        // with the last factor forced to 0 so that the brush ends on the pure first colour.
        for (int i = 1; i <= kSteps; ++i) {
            double t = double(i) / kSteps;
            blendPositions_.push_back(REAL(focus + t * (1 - focus)));
            blendFactors_.push_back(REAL(scale * (i == kSteps ? 0.0 : 1 - bell(t))));
        }
    }
    if (blendPositions_.front() != 0) {
        blendPositions_.insert(blendPositions_.begin(), 0);
        blendFactors_.insert(blendFactors_.begin(), blendFactors_.front());
    }
    presetColors_.clear();
    presetPositions_.clear();
    return Ok;
}

Status LinearGradientBrush::SetInterpolationColors(const Color* presetColors, const REAL* blendPositions, INT count) {
    if (!IsValid() || presetColors == nullptr || !ValidPositions(blendPositions, count)) {
        return setStatus(InvalidParameter);
    }
    // The validation above is complete before anything is cleared, so a refused call keeps the
    // previous colours.
    presetColors_.clear();
    for (INT i = 0; i < count; ++i) {
        presetColors_.push_back(presetColors[i].GetValue());
    }
    presetPositions_.assign(blendPositions, blendPositions + count);
    // A brush holds either preset colours or a blend, so setting one discards the other.
    // Afterwards GetBlendCount returns 1 again.
    blendFactors_.clear();
    blendPositions_.clear();
    return Ok;
}

INT LinearGradientBrush::GetInterpolationColorCount() const {
    return INT(presetColors_.size());
}

// Turns whichever form is set into one list of positions and colours: preset colours first, then
// the blend, then the two plain colours at 0 and 1. The list is built anew at each call, so it
// follows later changes to the brush.
std::vector<LinearGradientBrush::Stop> LinearGradientBrush::Stops() const {
    std::vector<Stop> stops;
    if (!presetColors_.empty()) {
        for (size_t i = 0; i < presetColors_.size(); ++i) {
            stops.push_back({presetPositions_[i], presetColors_[i]});
        }
    } else if (!blendFactors_.empty()) {
        for (size_t i = 0; i < blendFactors_.size(); ++i) {
            // Mixing is done only at the blend's positions. Black to white with factor 0.5 gives
            // 127.5 in each colour channel, which rounds to 128.
            stops.push_back({blendPositions_[i], Mix(colors_[0].GetValue(), colors_[1].GetValue(), blendFactors_[i])});
        }
    } else {
        stops.push_back({0, colors_[0].GetValue()});
        stops.push_back({1, colors_[1].GetValue()});
    }
    return stops;
}

// --- PathGradientBrush ------------------------------------------------------------------------------------------
PathGradientBrush::PathGradientBrush(const GraphicsPath* path) : Brush(BrushTypePathGradient) {
    // A null path and a path with too few points are both refused, but with different statuses.
    if (path == nullptr || path->GetPointCount() < 2) {
        invalidate(path == nullptr ? InvalidParameter : OutOfMemory);
        return;
    }
    // The outline is copied, so later changes to the path do not reach the brush.
    points_ = path->Points();
    types_ = path->Types();
    fillMode_ = path->GetFillMode();
    initCenter();
}

PathGradientBrush::PathGradientBrush(const PointF* points, INT count, WrapMode wrapMode)
    : Brush(BrushTypePathGradient), wrapMode_(wrapMode) {
    if (points == nullptr || count < 2) {
        invalidate(points == nullptr ? InvalidParameter : OutOfMemory);
        return;
    }
    points_.assign(points, points + count);
    // Gives plain points the types of one closed figure: a start, then lines, with the close flag
    // added to the last type so that it remains a line. Assigning there instead would lose the
    // line type.
    types_.assign(size_t(count), PathPointTypeLine);
    types_.front() = PathPointTypeStart;
    types_.back() |= PathPointTypeCloseSubpath;
    initCenter();
}

// The temporary array from ToF lives until the other constructor has copied its points. A null
// pointer is passed on so that the check there reports it.
PathGradientBrush::PathGradientBrush(const Point* points, INT count, WrapMode wrapMode)
    : PathGradientBrush(points == nullptr ? nullptr : ToF(points, count).data(), count, wrapMode) {}

PathGradientBrush::~PathGradientBrush() = default;
Brush* PathGradientBrush::Clone() const {
    return new PathGradientBrush(*this);
}

// The centroid of the boundary polygon's area; the mean of its points when it encloses no area.
void PathGradientBrush::initCenter() {
    // The sum of the cross products is twice the signed area, which is why the division below is
    // by 3 and not 6. For a square with corners at 0 and 10 it is 200 and cx is 3000, so the
    // centre is 3000 / 600 = 5. The sign cancels, so the points may run either way round.
    double area = 0, cx = 0, cy = 0, mx = 0, my = 0;
    size_t n = points_.size();
    for (size_t i = 0; i < n; ++i) {
        const PointF& p = points_[i];
        // The last point is joined to the first, whether or not the path is closed. Types are not
        // looked at, so the control points of curves count as corners.
        const PointF& q = points_[(i + 1) % n];
        double cross = double(p.X) * q.Y - double(q.X) * p.Y;
        area += cross;
        cx += (p.X + q.X) * cross;
        cy += (p.Y + q.Y) * cross;
        mx += p.X;
        my += p.Y;
    }
    // Points on one line enclose nothing and would divide by zero or by rounding noise; their mean
    // is used instead.
    if (std::fabs(area) > 1e-9) {
        centerPoint_ = PointF(REAL(cx / (3 * area)), REAL(cy / (3 * area)));
    } else {
        centerPoint_ = PointF(REAL(mx / double(n)), REAL(my / double(n)));
    }
}

Status PathGradientBrush::SetCenterColor(const Color& color) {
    if (!IsValid()) {
        return setStatus(InvalidParameter);
    }
    center_ = color;
    return Ok;
}

Status PathGradientBrush::GetCenterColor(Color* color) const {
    if (color == nullptr || !IsValid()) {
        return setStatus(InvalidParameter);
    }
    *color = center_;
    return Ok;
}

// The point need not lie inside the boundary; it only has to be finite.
Status PathGradientBrush::SetCenterPoint(const PointF& point) {
    if (!IsValid() || !std::isfinite(point.X) || !std::isfinite(point.Y)) {
        return setStatus(InvalidParameter);
    }
    centerPoint_ = point;
    return Ok;
}

Status PathGradientBrush::GetCenterPoint(PointF* point) const {
    if (point == nullptr || !IsValid()) {
        return setStatus(InvalidParameter);
    }
    *point = centerPoint_;
    return Ok;
}

Status PathGradientBrush::SetSurroundColors(const Color* colors, INT* count) {
    // The null checks must stand before the reads of *count. At least one colour is required
    // because ColorOfPoint takes the last one when the list runs short.
    if (!IsValid() || colors == nullptr || count == nullptr || *count < 1 || *count > GetPointCount()) {
        return setStatus(InvalidParameter);
    }
    surround_.clear();
    for (INT i = 0; i < *count; ++i) {
        surround_.push_back(colors[i].GetValue());
    }
    return Ok;
}

Status PathGradientBrush::GetSurroundColors(Color* colors, INT* count) const {
    // On entry *count is the room in the array, and on success it becomes the number of colours
    // written. Too little room changes nothing.
    if (!IsValid() || colors == nullptr || count == nullptr || *count < GetSurroundColorCount()) {
        return setStatus(InvalidParameter);
    }
    for (size_t i = 0; i < surround_.size(); ++i) {
        colors[i] = Color(surround_[i]);
    }
    *count = GetSurroundColorCount();
    return Ok;
}

INT PathGradientBrush::GetSurroundColorCount() const {
    return INT(surround_.size());
}
INT PathGradientBrush::GetPointCount() const {
    return INT(points_.size());
}

// Points beyond the list repeat its last colour: red and blue on four points give red, blue, blue,
// blue. The list must not be empty, since back() has no meaning then.
ARGB PathGradientBrush::ColorOfPoint(size_t index) const {
    return index < surround_.size() ? surround_[index] : surround_.back();
}

Status PathGradientBrush::GetRectangle(RectF* rect) const {
    if (rect == nullptr || !IsValid()) {
        return setStatus(InvalidParameter);
    }
    // Each point is added as a line of no length, so the bounds cover all stored points, including
    // the control points of curves, which can lie outside the curve itself.
    GraphicsPath path;
    for (const PointF& p : points_) {
        path.AddLine(p, p);
    }
    return path.GetBounds(rect);
}

Status PathGradientBrush::SetWrapMode(WrapMode wrapMode) {
    if (!IsValid() || wrapMode < WrapModeTile || wrapMode > WrapModeClamp) {
        return setStatus(InvalidParameter);
    }
    wrapMode_ = wrapMode;
    return Ok;
}

WrapMode PathGradientBrush::GetWrapMode() const {
    return wrapMode_;
}

// The value is dropped, unlike in the linear brush, which keeps it for its getter; the call only
// reports whether the brush is valid.
Status PathGradientBrush::SetGammaCorrection(BOOL) {
    return IsValid() ? Ok : setStatus(InvalidParameter);
}

}  // namespace Gdiplus
