// The slider's layout: the body, the value box, the slider area, the track, the thumb, the scale and the font
// size, computed from the client area and the screen's resolution when a layout is pending. Also the small
// geometry helpers that the paint, the input handlers and the tip share.
//
// Sections: geometry helpers; CalcLayout; the value axis (value to x and back); CalcFontSize; CalcValueBox;
// TextFits.

#include "TravikCtrl.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Travik {

namespace {

constexpr float kPointsPerInch = 72.0f;
constexpr float kMaxFontPoints = 18.0f;
constexpr float kMinFontPoints = 8.0f;
constexpr float kMarginX = 2.0f;  // inner margin left and right of the bounds
constexpr float kMarginY = 3.0f;  // inner margin above and below
constexpr float kValueBoxShareOfWidth = 0.3f;
constexpr float kValueBoxHeights = 1.5f;
constexpr float kValueBoxTextRoom = 6.0f;
constexpr float kValueBoxRightGap = 4.0f;
constexpr float kThumbShareOfSlider = 0.2f;

// Degenerate client areas (0 x 0, 1 x 1, a few pixels) would otherwise give rectangles of negative size, which
// turn into a thumb wider than its slider area and a track that runs backwards. Lengths below zero become zero;
// for every size that leaves room for the margins this changes nothing.
float NonNegative(float f) {
    return f > 0.0f ? f : 0.0f;
}

}  // namespace

// --- Geometry helpers ------------------------------------------------------------------------------------------

void BuildRoundRectPath(Gdiplus::GraphicsPath& path, const Gdiplus::RectF& rc, float r) {
    const float x = rc.X;
    const float y = rc.Y;
    const float w = rc.Width;
    const float h = rc.Height;
    const float d = 2.0f * r;
    path.Reset();
    path.AddArc(x, y, d, d, 180.0f, 90.0f);
    path.AddLine(x + r, y, x + w - r, y);
    path.AddArc(x + w - d, y, d, d, 270.0f, 90.0f);
    path.AddLine(x + w, y + r, x + w, y + h - r);
    path.AddArc(x + w - d, y + h - d, d, d, 0.0f, 90.0f);
    path.AddLine(x + w - r, y + h, x + r, y + h);
    path.AddArc(x, y + h - d, d, d, 90.0f, 90.0f);
    path.AddLine(x, y + h - r, x, y + r);
}

Gdiplus::PointF GetRectCenter(const Gdiplus::RectF& rc) {
    return Gdiplus::PointF(rc.X + rc.Width * 0.5f, rc.Y + rc.Height * 0.5f);
}

RECT RectFToRect(const Gdiplus::RectF& rc) {
    // Coordinates beyond the range of LONG (a NaN included) cannot name a pixel; they are held at the limits so
    // that the conversion itself is always defined.
    auto toLong = [](float f) -> LONG {
        constexpr float kLimit = 1.0e9f;
        if (!(f > -kLimit)) {
            return static_cast<LONG>(-kLimit);
        }
        if (!(f < kLimit)) {
            return static_cast<LONG>(kLimit);
        }
        return static_cast<LONG>(f);
    };
    RECT r;
    r.left = toLong(std::ceil(rc.X));
    r.top = toLong(std::ceil(rc.Y));
    r.right = toLong(std::floor(rc.X + rc.Width));
    r.bottom = toLong(std::floor(rc.Y + rc.Height));
    return r;
}

// --- CalcLayout ------------------------------------------------------------------------------------------------

void CTravikCtrl::CalcLayout(Gdiplus::Graphics& g) {
    // The body is the whole client area. The control's own repaints cover all of it, so this equals the visible
    // clip bounds of their paints; a paint the system asks for on a part of the window would otherwise lay the
    // control out in that part alone. Without a window (a surface of its own) the clip bounds are all there is.
    Gdiplus::RectF rcArea;
    RECT rcClient;
    if (::IsWindow(m_hWnd) && ::GetClientRect(m_hWnd, &rcClient)) {
        rcArea = Gdiplus::RectF(static_cast<float>(rcClient.left), static_cast<float>(rcClient.top),
                                static_cast<float>(rcClient.right - rcClient.left),
                                static_cast<float>(rcClient.bottom - rcClient.top));
    } else {
        g.GetVisibleClipBounds(&rcArea);
    }
    m_rcBounds =
        Gdiplus::RectF(rcArea.X, rcArea.Y, NonNegative(rcArea.Width - 1.0f), NonNegative(rcArea.Height - 1.0f));

    const float dpi = g.GetDpiY();
    m_fMinFontSize = dpi * kMinFontPoints / kPointsPerInch;
    m_fMaxFontSize = dpi * kMaxFontPoints / kPointsPerInch;
    m_fFontSize = CalcFontSize(m_rcBounds.Height);

    CalcValueBox(g, m_rcBounds, m_rcValueBox);

    const Gdiplus::RectF& s = m_rcSlider;
    const float t = kThumbShareOfSlider * s.Width;
    const float m = s.Height > t ? t : s.Height;
    m_rcTrack = Gdiplus::RectF(s.X + m / 2.0f, s.Y, s.Width - m, s.Height);
    // A track of no width has no scale: every reader treats 0 as "no mapping" instead of dividing by it.
    // A range far narrower than a pixel (1e-307 wide) would give more pixels per unit than a double holds: the
    // scale is held at the largest double, and the mapping below works with the share of the range instead.
    m_dScale = m_rcTrack.Width > 0.0f ? std::fmin(static_cast<double>(m_rcTrack.Width) / (m_dMax - m_dMin),
                                                  std::numeric_limits<double>::max())
                                      : 0.0;
    m_rcThumb = Gdiplus::RectF(s.X, s.Y, m, s.Height);
    PlaceThumb();
}

// --- The value axis --------------------------------------------------------------------------------------------
// The thumb's centre runs along the track: x = m_rcTrack.X + (value - m_dMin) x m_dScale. These two functions are
// that mapping and its inverse; the layout and the paint (through PlaceThumb), the keys, the pointer and the tip
// all go through them.

float CTravikCtrl::ThumbCenterX() const {
    if (m_dScale == 0.0) {
        return 0.0f;
    }
    // The share of the range below the value, times the track's width: finite for every range, also where the
    // scale itself would not be.
    const double share = std::clamp((m_dValue - m_dMin) / (m_dMax - m_dMin), 0.0, 1.0);
    return m_rcTrack.X + static_cast<float>(share * m_rcTrack.Width);
}

bool CTravikCtrl::PosToValue(float x, double& dValue) const {
    if (m_dScale == 0.0) {
        return false;
    }
    const float d = x - m_rcTrack.X;
    // Neither rounded nor clamped: a single-precision sum can land a hair beyond an end, and the value is held
    // inside the range where it is stored.
    dValue = static_cast<double>(d) / m_rcTrack.Width * (m_dMax - m_dMin) + m_dMin;
    return true;
}

void CTravikCtrl::PlaceThumb() {
    const float h = m_rcThumb.Width * 0.5f;
    const float c0 = m_rcThumb.X + h;
    const float c1 = m_dScale == 0.0 ? h : ThumbCenterX();
    m_rcThumb.X += c1 - c0;
}

RECT CTravikCtrl::SliderRectOnScreen() const {
    RECT rc = RectFToRect(m_rcSlider);
    POINT topLeft{rc.left, rc.top};
    POINT bottomRight{rc.right, rc.bottom};
    ::ClientToScreen(m_hWnd, &topLeft);
    ::ClientToScreen(m_hWnd, &bottomRight);
    return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// --- CalcFontSize ----------------------------------------------------------------------------------------------

float CTravikCtrl::CalcFontSize(float fHeight) const {
    float s = (1.5f * fHeight - 6.0f) * 0.3f;
    if (s > m_fMaxFontSize) {
        s = m_fMaxFontSize;
    }
    if (m_fMinFontSize > s) {
        s = m_fMinFontSize;
    }
    return s;
}

// --- CalcValueBox ----------------------------------------------------------------------------------------------

float CTravikCtrl::CalcValueBox(Gdiplus::Graphics& g, const Gdiplus::RectF& rcBounds, Gdiplus::RectF& rcValueBox) {
    const Gdiplus::RectF& r = rcBounds;
    rcValueBox = Gdiplus::RectF(0.0f, 0.0f, 0.0f, 0.0f);
    const Gdiplus::RectF inner(r.X + kMarginX, r.Y + kMarginY, NonNegative(r.Width - 2.0f * kMarginX),
                               NonNegative(r.Height - 2.0f * kMarginY));

    float w = 0.0f;
    {
        Gdiplus::RectF box;
        if (!TextFits(g, GetRangeText(), inner, box, m_fFontSize)) {
            m_rcSlider = inner;
            return -1.0f;
        }
        w = box.Width;
    }

    const float j = kValueBoxShareOfWidth * inner.Width;
    const float k = kValueBoxHeights * r.Height;
    float width = -1.0f;
    if (j < k) {
        if (w < j - kValueBoxTextRoom) {
            width = j;
        }
    } else if (w <= k - kValueBoxTextRoom) {
        width = k;
    } else if (w <= j - kValueBoxTextRoom) {
        width = j;
    }
    if (width < 0.0f) {
        m_rcSlider = inner;
        return -1.0f;
    }

    rcValueBox = Gdiplus::RectF(r.X + r.Width - width, r.Y + kMarginY, width - kValueBoxRightGap,
                                NonNegative(r.Height - 2.0f * kMarginY));
    m_rcSlider = Gdiplus::RectF(r.X + kMarginX, r.Y + kMarginY, NonNegative(r.Width - width - kMarginX),
                                NonNegative(r.Height - 2.0f * kMarginY));
    return width;
}

// --- TextFits --------------------------------------------------------------------------------------------------

bool CTravikCtrl::TextFits(Gdiplus::Graphics& g, const std::wstring& strText, const Gdiplus::RectF& rcLayout,
                           Gdiplus::RectF& rcBox, float fFontSize) const {
    // The Font constructor that takes a family name falls back to the generic sans-serif family when the name is
    // not installed, so the text is always measured in some font.
    if (strText.empty()) {
        rcBox = Gdiplus::RectF(rcLayout.X, rcLayout.Y, 0.0f, 0.0f);
        return true;
    }
    // A layout rectangle of zero width or height means "no limit" to the text layout; here it is a slider area or
    // an inner rectangle with no room at all, in which no text fits.
    if (!(rcLayout.Width > 0.0f && rcLayout.Height > 0.0f)) {
        rcBox = Gdiplus::RectF(rcLayout.X, rcLayout.Y, 0.0f, 0.0f);
        return false;
    }
    Gdiplus::Font font(m_strFontFamily.c_str(), fFontSize, m_nFontStyle, Gdiplus::UnitPixel);
    INT nFitted = 0;
    INT nLines = 0;
    Gdiplus::RectF box(0.0f, 0.0f, 0.0f, 0.0f);
    const Gdiplus::Status status =
        g.MeasureString(strText.c_str(), -1, &font, rcLayout, &m_format, &box, &nFitted, &nLines);
    rcBox = box;
    // A failed measurement fits nothing. The count is compared with the text's length in wchar_t units, which a
    // count in UTF-16 units can only exceed.
    return status == Gdiplus::Ok && nLines <= 1 && nFitted >= static_cast<INT>(strText.size());
}

}  // namespace Travik
