#pragma once
// A pen: colour (or brush), width in world units, dash style, alignment, caps and joins.

#include "TravikExport.h"
#include "GdiplusBase.h"
#include "GdiplusTypes.h"

#include <vector>

namespace Gdiplus {

class Brush;

class TRAVIK_API Pen : public GdiplusBase {
public:
    explicit Pen(const Color& color, REAL width = 1.0f);
    // A pen that strokes with a solid brush's colour; other brushes give an invalid pen (NotImplemented).
    explicit Pen(const Brush* brush, REAL width = 1.0f);
    ~Pen();
    Pen(const Pen&) = default;
    Pen& operator=(const Pen&) = default;

    Pen* Clone() const;
    Status GetLastStatus() const;

    // A negative width counts as 0; a width of 0 draws the thinnest visible line (one pixel).
    Status SetWidth(REAL width);
    REAL GetWidth() const;
    Status SetColor(const Color& color);
    Status GetColor(Color* color) const;
    Unit GetUnit() const { return UnitWorld; }

    // Dash lengths are multiples of the pen's width: dash 3 on 1 off, dot 1 on 1 off, and their combinations.
    Status SetDashStyle(DashStyle dashStyle);
    DashStyle GetDashStyle() const;
    Status SetDashPattern(const REAL* dashArray, INT count);
    INT GetDashPatternCount() const;
    Status SetDashOffset(REAL dashOffset);
    REAL GetDashOffset() const;

    // PenAlignmentInset keeps the whole stroke of a closed figure inside its outline.
    Status SetAlignment(PenAlignment penAlignment);
    PenAlignment GetAlignment() const;

    Status SetLineCap(LineCap startCap, LineCap endCap, INT dashCap = 0);
    Status SetStartCap(LineCap startCap);
    Status SetEndCap(LineCap endCap);
    LineCap GetStartCap() const;
    Status SetLineJoin(LineJoin lineJoin);
    LineJoin GetLineJoin() const;

    // The dash lengths in multiples of the width; empty for a solid pen.
    const std::vector<REAL>& DashLengths() const { return dashes_; }
    bool IsValid() const { return valid_; }

private:
    Status setStatus(Status status) const;

    Color color_;
    REAL width_;
    DashStyle dashStyle_ = DashStyleSolid;
    std::vector<REAL> dashes_;
    REAL dashOffset_ = 0;
    PenAlignment alignment_ = PenAlignmentCenter;
    LineCap startCap_ = LineCapFlat;
    LineJoin lineJoin_ = LineJoinMiter;
    bool valid_ = true;
    mutable Status lastStatus_ = Ok;
};

}  // namespace Gdiplus
