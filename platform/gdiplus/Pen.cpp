// Pens: colour, width, dashes, alignment, caps and joins, validated as they are set.

#include "Pen.h"

#include "Brush.h"

#include <cmath>

namespace Gdiplus {
namespace {

// Holds the state of a pen and checks each change before storing it, so that the stroking code can
// read the values as they are. A pen made from an unusable brush stays invalid: its setters and
// GetColor then fail, while the other getters still return the stored values. Failures are
// remembered in lastStatus_ until GetLastStatus collects them. The dash style and the dash lengths
// are two views of one setting and change together.
REAL CleanWidth(REAL width) {
    return std::isfinite(width) ? std::max(width, 0.0f) : 1.0f;
}

}  // namespace

// A width that is not finite becomes 1 here and a negative one 0; SetWidth refuses the former
// instead and leaves the old width.
Pen::Pen(const Color& color, REAL width) : color_(color), width_(CleanWidth(width)) {}

// Only the brush's colour is copied, so the brush may change or go away afterwards.
Pen::Pen(const Brush* brush, REAL width) : width_(CleanWidth(width)) {
    if (brush == nullptr || !brush->IsValid()) {
        valid_ = false;
        lastStatus_ = InvalidParameter;
    } else if (brush->GetType() == BrushTypeSolidColor) {
        static_cast<const SolidBrush*>(brush)->GetColor(&color_);
    } else {
        valid_ = false;
        lastStatus_ = NotImplemented;
    }
}

Pen::~Pen() = default;

Pen* Pen::Clone() const {
    // Copies everything, the validity and any pending status included; the caller owns the result.
    return new Pen(*this);
}

Status Pen::setStatus(Status status) const {
    // Only failures are stored, so a later success does not hide an earlier error.
    if (status != Ok) {
        lastStatus_ = status;
    }
    return status;
}

Status Pen::GetLastStatus() const {
    // Reading resets the status, so a second call returns Ok unless something failed in between.
    Status s = lastStatus_;
    lastStatus_ = Ok;
    return s;
}

Status Pen::SetWidth(REAL width) {
    if (!valid_ || !std::isfinite(width)) {
        return setStatus(InvalidParameter);
    }
    width_ = std::max(width, 0.0f);
    return Ok;
}

REAL Pen::GetWidth() const {
    return width_;
}

Status Pen::SetColor(const Color& color) {
    if (!valid_) {
        return setStatus(InvalidParameter);
    }
    color_ = color;
    return Ok;
}

Status Pen::GetColor(Color* color) const {
    if (color == nullptr || !valid_) {
        return setStatus(InvalidParameter);
    }
    *color = color_;
    return Ok;
}

Status Pen::SetDashStyle(DashStyle dashStyle) {
    if (!valid_) {
        return setStatus(InvalidParameter);
    }
    switch (dashStyle) {
        case DashStyleSolid:
            dashes_.clear();
            break;
        case DashStyleDash:
            dashes_ = {3, 1};
            break;
        case DashStyleDot:
            dashes_ = {1, 1};
            break;
        case DashStyleDashDot:
            dashes_ = {3, 1, 1, 1};
            break;
        case DashStyleDashDotDot:
            dashes_ = {3, 1, 1, 1, 1, 1};
            break;
        case DashStyleCustom:
            // Custom keeps the lengths already there: after DashDot they stay 3, 1, 1, 1. Only a
            // solid pen, which has none, gets 1, 1.
            if (dashes_.empty()) {
                dashes_ = {1, 1};
            }
            break;
        default:
            // Returns before dashStyle_ is assigned, so style and lengths still match.
            return setStatus(InvalidParameter);
    }
    dashStyle_ = dashStyle;
    return Ok;
}

DashStyle Pen::GetDashStyle() const {
    return dashStyle_;
}

Status Pen::SetDashPattern(const REAL* dashArray, INT count) {
    if (!valid_ || dashArray == nullptr || count <= 0) {
        return setStatus(InvalidParameter);
    }
    // The whole array is checked before anything is stored; one bad entry leaves the old pattern
    // intact.
    for (INT i = 0; i < count; ++i) {
        if (!std::isfinite(dashArray[i]) || dashArray[i] <= 0) {
            return setStatus(InvalidParameter);
        }
    }
    dashes_.assign(dashArray, dashArray + count);
    dashStyle_ = DashStyleCustom;
    return Ok;
}

INT Pen::GetDashPatternCount() const {
    return INT(dashes_.size());
}

Status Pen::SetDashOffset(REAL dashOffset) {
    if (!valid_ || !std::isfinite(dashOffset)) {
        return setStatus(InvalidParameter);
    }
    dashOffset_ = dashOffset;
    return Ok;
}

REAL Pen::GetDashOffset() const {
    return dashOffset_;
}

Status Pen::SetAlignment(PenAlignment penAlignment) {
    if (!valid_ || (penAlignment != PenAlignmentCenter && penAlignment != PenAlignmentInset)) {
        return setStatus(InvalidParameter);
    }
    alignment_ = penAlignment;
    return Ok;
}

PenAlignment Pen::GetAlignment() const {
    return alignment_;
}

Status Pen::SetLineCap(LineCap startCap, LineCap, INT) {
    // The end cap and dash cap are ignored.
    return SetStartCap(startCap);
}

Status Pen::SetStartCap(LineCap startCap) {
    // The range test relies on the order of the enum's values.
    if (!valid_ || startCap < LineCapFlat || startCap > LineCapRound) {
        return setStatus(InvalidParameter);
    }
    startCap_ = startCap;
    return Ok;
}

// Cairo has one cap for both ends of a line: the start cap stands for both.
Status Pen::SetEndCap(LineCap endCap) {
    return SetStartCap(endCap);
}

LineCap Pen::GetStartCap() const {
    return startCap_;
}

Status Pen::SetLineJoin(LineJoin lineJoin) {
    if (!valid_ || lineJoin < LineJoinMiter || lineJoin > LineJoinMiterClipped) {
        return setStatus(InvalidParameter);
    }
    lineJoin_ = lineJoin;
    return Ok;
}

LineJoin Pen::GetLineJoin() const {
    return lineJoin_;
}

}  // namespace Gdiplus
