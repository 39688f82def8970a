#pragma once
// A path: figures of lines and Bézier curves, with a fill mode.
//
// Points and types are kept as added, in the classic layout (a start point, then line or Bézier points, a close
// flag on a figure's last point). AddLine, AddLines, AddArc and AddBezier extend the current figure, joining it by
// a line from its last point; AddPolygon, AddRectangle and AddEllipse each add a closed figure of their own.
// Filling closes open figures.

#include "TravikExport.h"
#include "GdiplusBase.h"
#include "GdiplusTypes.h"

#include <vector>

namespace Gdiplus {

class Pen;

class TRAVIK_API GraphicsPath : public GdiplusBase {
public:
    explicit GraphicsPath(FillMode fillMode = FillModeAlternate);
    GraphicsPath(const PointF* points, const BYTE* types, INT count, FillMode fillMode = FillModeAlternate);
    ~GraphicsPath();
    GraphicsPath(const GraphicsPath&) = delete;
    GraphicsPath& operator=(const GraphicsPath&) = delete;

    GraphicsPath* Clone() const;
    Status GetLastStatus() const;

    Status Reset();
    Status SetFillMode(FillMode fillMode);
    FillMode GetFillMode() const;

    Status StartFigure();
    Status CloseFigure();
    Status CloseAllFigures();

    Status AddLine(const PointF& pt1, const PointF& pt2);
    Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2);
    Status AddLine(const Point& pt1, const Point& pt2);
    Status AddLine(INT x1, INT y1, INT x2, INT y2);
    Status AddLines(const PointF* points, INT count);
    Status AddLines(const Point* points, INT count);

    // An arc of the ellipse inscribed in the rectangle, from startAngle over sweepAngle, both in degrees measured
    // clockwise from the positive x axis (y grows downward). Angles are true angles on the ellipse.
    Status AddArc(const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
    Status AddArc(const Rect& rect, REAL startAngle, REAL sweepAngle);
    Status AddArc(INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle);

    Status AddBezier(const PointF& pt1, const PointF& pt2, const PointF& pt3, const PointF& pt4);
    Status AddBezier(REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4);

    Status AddPolygon(const PointF* points, INT count);
    Status AddPolygon(const Point* points, INT count);
    Status AddRectangle(const RectF& rect);
    Status AddRectangle(const Rect& rect);
    Status AddEllipse(const RectF& rect);
    Status AddEllipse(REAL x, REAL y, REAL width, REAL height);
    Status AddEllipse(const Rect& rect);
    Status AddEllipse(INT x, INT y, INT width, INT height);
    Status AddPath(const GraphicsPath* addingPath, BOOL connect);

    INT GetPointCount() const;
    Status GetPathPoints(PointF* points, INT count) const;
    Status GetPathTypes(BYTE* types, INT count) const;
    Status GetLastPoint(PointF* lastPoint) const;
    // The bounds of the points (control points included). The matrix and pen arguments of the classic signature
    // are accepted and must be null.
    Status GetBounds(RectF* bounds, const void* matrix = nullptr, const Pen* pen = nullptr) const;
    Status GetBounds(Rect* bounds, const void* matrix = nullptr, const Pen* pen = nullptr) const;

    // Whether the point lies inside the filled path (its figures closed, by the fill mode).
    BOOL IsVisible(REAL x, REAL y) const;
    BOOL IsVisible(const PointF& point) const { return IsVisible(point.X, point.Y); }

    // The stored points and types, for the layer's own drawing code.
    const std::vector<PointF>& Points() const { return points_; }
    const std::vector<BYTE>& Types() const { return types_; }

private:
    Status setStatus(Status status) const;
    void appendPoint(const PointF& point, BYTE type);
    void beginSegment(const PointF& first);
    Status addClosedFigure(const PointF* points, INT count);
    void addArcBeziers(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);

    std::vector<PointF> points_;
    std::vector<BYTE> types_;
    FillMode fillMode_;
    bool figureOpen_ = false;  // the next segment continues the last figure
    mutable Status lastStatus_ = Ok;
};

}  // namespace Gdiplus
