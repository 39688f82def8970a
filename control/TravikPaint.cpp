// The slider's paint: a pending layout first, then the picture composed in one off-screen ARGB bitmap (body,
// value box, slider area, thumb) and drawn onto the window in one operation.
//
// Sections: colours; text drawing; OnPaint; DrawBody; DrawValueBox; DrawSliderArea; DrawThumb.

#include "TravikCtrl.h"

#include <cfloat>

namespace Travik {

namespace {

constexpr float kCornerRadius = 5.0f;

constexpr Gdiplus::ARGB kWhite = 0xFFFFFFFF;
constexpr Gdiplus::ARGB kBlack = 0xFF000000;
constexpr Gdiplus::ARGB kBoxFill = 0xB4FFFFFF;

constexpr Gdiplus::ARGB kCentrePressed = 0x9BFF0000;
constexpr Gdiplus::ARGB kCentreHotOrFocused = 0x9B00FF00;
constexpr Gdiplus::ARGB kCentreEnabled = 0x9BFFFFFF;
constexpr Gdiplus::ARGB kCentreDisabled = 0x00FFFFFF;

constexpr Gdiplus::ARGB kSurround1 = 0xC8E3F3FF;
constexpr Gdiplus::ARGB kSurround2Pressed = 0x8C00FF00;
constexpr Gdiplus::ARGB kSurround2Hot = 0x8CFF6400;
constexpr Gdiplus::ARGB kSurround2Other = 0x8CBDCDE9;
constexpr Gdiplus::ARGB kSurround3 = 0xC86796A1;
constexpr Gdiplus::ARGB kSurround4Enabled = 0xC84C7692;
constexpr Gdiplus::ARGB kSurround4Disabled = 0x374C7692;

// The body's gradient runs from the bar colour at the top to white at 35 % of the height and back.
constexpr float kBodyAngle = 90.0f;
constexpr float kBodyBlendFocus = 0.35f;

// A focus cue inset of at least this size is drawn as a dashed rounded rectangle; a smaller one as a thick line
// inside the thumb's own outline.
constexpr float kFocusInset = 3.0f;
constexpr float kFocusMinSize = 5.0f;

// Every text of the control: a fresh font in the control's family, style and fitted size, laid out in its box by
// the control's format, in opaque black.
void DrawControlText(Gdiplus::Graphics& g, const CTravikCtrl& ctrl, const std::wstring& strText,
                     const Gdiplus::RectF& rcLayout) {
    Gdiplus::Font font(ctrl.m_strFontFamily.c_str(), ctrl.m_fFontSize, ctrl.m_nFontStyle, Gdiplus::UnitWorld);
    Gdiplus::SolidBrush brush(Gdiplus::Color{kBlack});
    g.DrawString(strText.c_str(), -1, &font, rcLayout, &ctrl.m_format, &brush);
}

// Fills the path with a solid colour and outlines it in black.
void FillAndOutline(Gdiplus::Graphics& g, Gdiplus::GraphicsPath& path, Gdiplus::ARGB fill) {
    Gdiplus::SolidBrush brush(Gdiplus::Color{fill});
    g.FillPath(&brush, &path);
    Gdiplus::Pen pen(Gdiplus::Color{kBlack}, 1.0f);
    g.DrawPath(&pen, &path);
}

}  // namespace

// --- OnPaint ---------------------------------------------------------------------------------------------------

void CTravikCtrl::OnPaint() {
    CPaintDC dc(this);
    Gdiplus::Graphics screen(dc.m_hDC);

    if (m_nState == StateLayout) {
        CalcLayout(screen);
        POINT pt{0, 0};
        ::GetCursorPos(&pt);
        ::ScreenToClient(m_hWnd, &pt);
        if (m_rcSlider.Contains(static_cast<float>(pt.x), static_cast<float>(pt.y))) {
            m_nState = StateHot;
            ArmLeaveTracking();
        } else {
            m_nState = StateNormal;
        }
        RepositionTipWnd();
    }

    // Only the part of the client area that shows is drawn: the visible clip bounds V of the paint, which exclude
    // what the parent hides and what the system did not ask to repaint. The off-screen bitmap has V's size and
    // the drawing is shifted by V's origin, so every step still draws in client coordinates and the picture
    // lands where a whole repaint would put it. When nothing shows there is no bitmap and the steps draw nothing,
    // but they still run: the thumb step keeps the thumb on the value.
    Gdiplus::Rect rcVisible(0, 0, 0, 0);
    screen.GetVisibleClipBounds(&rcVisible);

    Gdiplus::Bitmap bitmap(rcVisible.Width, rcVisible.Height, Gdiplus::PixelFormat32bppARGB);
    Gdiplus::Graphics g(&bitmap);
    g.TranslateTransform(static_cast<Gdiplus::REAL>(-rcVisible.X), static_cast<Gdiplus::REAL>(-rcVisible.Y));
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::GraphicsPath path(Gdiplus::FillModeAlternate);

    DrawBody(g, path);
    if (m_rcValueBox.Width > FLT_EPSILON && m_rcValueBox.Height > FLT_EPSILON) {
        DrawValueBox(g, path);
    }
    DrawSliderArea(g, path);
    DrawThumb(g, path);

    screen.DrawImage(&bitmap, rcVisible.X, rcVisible.Y, rcVisible.Width, rcVisible.Height);
}

// --- DrawBody --------------------------------------------------------------------------------------------------

void CTravikCtrl::DrawBody(Gdiplus::Graphics& g, Gdiplus::GraphicsPath& path) {
    BuildRoundRectPath(path, m_rcBounds, kCornerRadius);
    Gdiplus::LinearGradientBrush brush(m_rcBounds, m_crBar, Gdiplus::Color{kWhite}, kBodyAngle, FALSE);
    brush.SetWrapMode(Gdiplus::WrapModeTile);
    brush.SetBlendTriangularShape(kBodyBlendFocus, 1.0f);
    g.FillPath(&brush, &path);
    Gdiplus::Pen pen(Gdiplus::Color{kBlack}, 1.0f);
    g.DrawPath(&pen, &path);
}

// --- DrawValueBox ----------------------------------------------------------------------------------------------

void CTravikCtrl::DrawValueBox(Gdiplus::Graphics& g, Gdiplus::GraphicsPath& path) {
    BuildRoundRectPath(path, m_rcValueBox, kCornerRadius);
    FillAndOutline(g, path, kBoxFill);
    // The layout sized the box for the longer of the range texts, so every value fits.
    DrawControlText(g, *this, m_strValue, m_rcValueBox);
}

// --- DrawSliderArea --------------------------------------------------------------------------------------------

void CTravikCtrl::DrawSliderArea(Gdiplus::Graphics& g, Gdiplus::GraphicsPath& path) {
    BuildRoundRectPath(path, m_rcSlider, kCornerRadius);
    FillAndOutline(g, path, kBoxFill);

    // Without a value box the slider area carries the value as well; each candidate is shown only whole.
    Gdiplus::RectF box;
    const std::wstring* pText = nullptr;
    std::wstring strLabel;
    if (m_rcValueBox.Width == 0.0f) {
        strLabel = GetLabelText();
        if (TextFits(g, strLabel, m_rcSlider, box, m_fFontSize)) {
            pText = &strLabel;
        }
    }
    if (pText == nullptr && TextFits(g, m_strCaption, m_rcSlider, box, m_fFontSize)) {
        pText = &m_strCaption;
    }
    if (pText != nullptr && !pText->empty()) {
        DrawControlText(g, *this, *pText, m_rcSlider);
    }
}

// --- DrawThumb -------------------------------------------------------------------------------------------------

void CTravikCtrl::DrawThumb(Gdiplus::Graphics& g, Gdiplus::GraphicsPath& path) {
    // The thumb follows the value without a new layout: it is re-centred on the value at every paint.
    PlaceThumb();

    const bool bFocused = m_hWnd != nullptr && ::GetFocus() == m_hWnd;
    const bool bEnabled = IsWindowEnabled() != FALSE;

    BuildRoundRectPath(path, m_rcThumb, kCornerRadius);
    Gdiplus::PathGradientBrush brush(&path);

    Gdiplus::ARGB centre = kCentreDisabled;
    if (m_nState == StatePressed) {
        centre = kCentrePressed;
    } else if (m_nState == StateHot || bFocused) {
        centre = kCentreHotOrFocused;
    } else if (bEnabled) {
        centre = kCentreEnabled;
    }
    brush.SetCenterColor(Gdiplus::Color{centre});

    const Gdiplus::ARGB second = m_nState == StatePressed ? kSurround2Pressed
                                 : m_nState == StateHot   ? kSurround2Hot
                                                          : kSurround2Other;
    Gdiplus::Color surround[4] = {Gdiplus::Color{kSurround1}, Gdiplus::Color{second}, Gdiplus::Color{kSurround3},
                                  Gdiplus::Color(bEnabled ? kSurround4Enabled : kSurround4Disabled)};
    INT nColors = 4;
    brush.SetSurroundColors(surround, &nColors);

    g.FillPath(&brush, &path);
    Gdiplus::Pen pen(Gdiplus::Color{kBlack}, 1.0f);
    g.DrawPath(&pen, &path);

    if (!bFocused) {
        return;
    }
    Gdiplus::Pen focusPen(Gdiplus::Color{kBlack}, 1.0f);
    const Gdiplus::RectF inset(m_rcThumb.X + kFocusInset, m_rcThumb.Y + kFocusInset, m_rcThumb.Width - 2 * kFocusInset,
                               m_rcThumb.Height - 2 * kFocusInset);
    if (inset.Width >= kFocusMinSize && inset.Height >= kFocusMinSize) {
        BuildRoundRectPath(path, inset, kCornerRadius);
        focusPen.SetDashStyle(Gdiplus::DashStyleDash);
    } else {
        // The path still holds the thumb's outline: a 2-pixel line along the inside of its edge.
        focusPen.SetWidth(2.0f);
        focusPen.SetAlignment(Gdiplus::PenAlignmentInset);
    }
    g.DrawPath(&focusPen, &path);
}

}  // namespace Travik
