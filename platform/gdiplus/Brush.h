#pragma once
// Brushes: the base class, a solid colour, a linear gradient over a rectangle, and a path gradient that runs from
// a centre colour to colours at a path's points.

#include "TravikExport.h"
#include "GdiplusBase.h"
#include "GdiplusTypes.h"

#include <vector>

namespace Gdiplus {

class GraphicsPath;

class TRAVIK_API Brush : public GdiplusBase {
public:
    virtual ~Brush();
    Brush& operator=(const Brush&) = delete;

    virtual Brush* Clone() const = 0;
    BrushType GetType() const { return type_; }
    Status GetLastStatus() const;
    bool IsValid() const { return valid_; }

protected:
    explicit Brush(BrushType type) : type_(type) {}
    Brush(const Brush&) = default;
    Status setStatus(Status status) const;
    void invalidate(Status status);

private:
    BrushType type_;
    bool valid_ = true;
    mutable Status lastStatus_ = Ok;
};

class TRAVIK_API SolidBrush : public Brush {
public:
    explicit SolidBrush(const Color& color);
    SolidBrush(const SolidBrush&) = default;
    ~SolidBrush() override;

    Brush* Clone() const override;
    Status GetColor(Color* color) const;
    Status SetColor(const Color& color);

private:
    Color color_;
};

// A gradient along a direction. Made from a rectangle and an angle (degrees, clockwise from +x), the first colour
// lies on the line through the rectangle's corner that comes first along the direction and the second on the line
// through the opposite corner; outside that band the gradient repeats by the wrap mode (tile by default).
class TRAVIK_API LinearGradientBrush : public Brush {
public:
    LinearGradientBrush(const PointF& point1, const PointF& point2, const Color& color1, const Color& color2);
    LinearGradientBrush(const Point& point1, const Point& point2, const Color& color1, const Color& color2);
    LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2, LinearGradientMode mode);
    LinearGradientBrush(const Rect& rect, const Color& color1, const Color& color2, LinearGradientMode mode);
    LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2, REAL angle,
                        BOOL isAngleScalable = FALSE);
    LinearGradientBrush(const Rect& rect, const Color& color1, const Color& color2, REAL angle,
                        BOOL isAngleScalable = FALSE);
    LinearGradientBrush(const LinearGradientBrush&) = default;
    ~LinearGradientBrush() override;

    Brush* Clone() const override;

    Status SetLinearColors(const Color& color1, const Color& color2);
    Status GetLinearColors(Color* colors) const;  // two colours
    Status GetRectangle(RectF* rect) const;
    Status GetRectangle(Rect* rect) const;
    Status SetWrapMode(WrapMode wrapMode);
    WrapMode GetWrapMode() const;
    Status SetGammaCorrection(BOOL useGammaCorrection);
    BOOL GetGammaCorrection() const;

    // Blend factors (0 = first colour, 1 = second) at positions along the gradient (0 to 1, first 0, last 1).
    Status SetBlend(const REAL* blendFactors, const REAL* blendPositions, INT count);
    INT GetBlendCount() const;
    Status GetBlend(REAL* blendFactors, REAL* blendPositions, INT count) const;
    // A triangular blend: the factor rises linearly from 0 at the start to scale at focus and falls back to 0 at
    // the end.
    Status SetBlendTriangularShape(REAL focus, REAL scale = 1.0f);
    // A bell-shaped blend with the same focus and scale.
    Status SetBlendBellShape(REAL focus, REAL scale = 1.0f);
    // Colours at positions along the gradient, replacing the two colours and the blend.
    Status SetInterpolationColors(const Color* presetColors, const REAL* blendPositions, INT count);
    INT GetInterpolationColorCount() const;

    // The gradient's start and end points in world coordinates, and its colour stops (offset 0..1, colour).
    struct Stop {
        REAL offset;
        ARGB color;
    };
    PointF StartPoint() const { return start_; }
    PointF EndPoint() const { return end_; }
    std::vector<Stop> Stops() const;

private:
    void initFromRect(const RectF& rect, const Color& color1, const Color& color2, REAL angle);

    RectF rect_;
    PointF start_;
    PointF end_;
    Color colors_[2];
    WrapMode wrapMode_ = WrapModeTile;
    BOOL gamma_ = FALSE;
    std::vector<REAL> blendFactors_;
    std::vector<REAL> blendPositions_;
    std::vector<ARGB> presetColors_;
    std::vector<REAL> presetPositions_;
};

// A gradient from a centre colour to colours at the points of a path, drawn as a fan of triangles from the centre
// to each pair of consecutive points with the colours interpolated across each triangle. The surround colours go
// to the path's points from its first point on; the last one given goes to every further point.
class TRAVIK_API PathGradientBrush : public Brush {
public:
    explicit PathGradientBrush(const GraphicsPath* path);
    PathGradientBrush(const PointF* points, INT count, WrapMode wrapMode = WrapModeClamp);
    PathGradientBrush(const Point* points, INT count, WrapMode wrapMode = WrapModeClamp);
    PathGradientBrush(const PathGradientBrush&) = default;
    ~PathGradientBrush() override;

    Brush* Clone() const override;

    Status SetCenterColor(const Color& color);
    Status GetCenterColor(Color* color) const;
    // The centre defaults to the centroid of the path's area.
    Status SetCenterPoint(const PointF& point);
    Status GetCenterPoint(PointF* point) const;
    // At most GetPointCount() colours; *count is set to the number taken.
    Status SetSurroundColors(const Color* colors, INT* count);
    Status GetSurroundColors(Color* colors, INT* count) const;
    INT GetSurroundColorCount() const;
    INT GetPointCount() const;
    Status GetRectangle(RectF* rect) const;
    Status SetWrapMode(WrapMode wrapMode);
    WrapMode GetWrapMode() const;
    Status SetGammaCorrection(BOOL useGammaCorrection);

    // The boundary (closed, Bézier control points included as points), the fill mode and the colour of each
    // boundary point.
    const std::vector<PointF>& Boundary() const { return points_; }
    const std::vector<BYTE>& BoundaryTypes() const { return types_; }
    FillMode BoundaryFillMode() const { return fillMode_; }
    ARGB CenterColor() const { return center_.GetValue(); }
    PointF CenterPoint() const { return centerPoint_; }
    ARGB ColorOfPoint(size_t index) const;

private:
    void initCenter();

    std::vector<PointF> points_;
    std::vector<BYTE> types_;
    FillMode fillMode_ = FillModeAlternate;
    Color center_ = Color(0xFFFFFFFF);
    PointF centerPoint_;
    std::vector<ARGB> surround_ = {0xFFFFFFFF};
    WrapMode wrapMode_ = WrapModeClamp;
};

}  // namespace Gdiplus
