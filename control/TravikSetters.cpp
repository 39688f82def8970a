// The setters with which the owner changes a live slider: range, value, precision, caption, font, text alignment
// and bar colour. Each validates first and changes nothing when a check fails; none notifies the parent.

#include "TravikCtrl.h"

#include <cmath>

#include "QuantumMath.h"

namespace Travik {

bool CTravikCtrl::SetRange(double dMin, double dMax) {
    double rmin = 0;
    double rmax = 0;
    if (!ValidateRange(dMin, dMax, m_nPrecision, Rounding::ToPrecision, rmin, rmax)) {
        return false;
    }
    m_dMin = rmin;
    m_dMax = rmax;
    // The value is held inside the new range as it is, without rounding; clamping is no failure.
    StoreValue(m_dValue, Rounding::ToPrecision);
    m_nState = StateLayout;
    Redraw();
    return true;
}

bool CTravikCtrl::SetPos(double dValue) {
    // No comparison holds a NaN inside the range: it would be stored as the value. The control keeps its value
    // and reports the refusal as it reports a clamped value.
    if (std::isnan(dValue)) {
        return false;
    }
    const double r = RoundToPrecision(m_nPrecision, dValue);
    StoreValue(r, Rounding::None);
    Redraw();
    UpdateTipWnd();
    return m_dValue == r;
}

bool CTravikCtrl::SetPrecision(int nPrecision) {
    double rmin = 0;
    double rmax = 0;
    if (!ValidateRange(m_dMin, m_dMax, nPrecision, Rounding::None, rmin, rmax)) {
        return false;
    }
    // Minimum, maximum and value keep their stored values; only the value's text follows the new precision.
    m_nPrecision = nPrecision;
    m_strValue = FormatValue(Rounding::ToPrecision, m_dValue);
    m_nState = StateLayout;
    Redraw();
    return true;
}

void CTravikCtrl::ChangeCaption(const std::wstring& strCaption) {
    m_strCaption = strCaption;
    m_nState = StateLayout;
    Redraw();
}

std::wstring CTravikCtrl::GetCaption() const {
    return m_strCaption;
}

void CTravikCtrl::SetFontAttributes(int nStyle, const wchar_t* szFamily) {
    m_nFontStyle = nStyle;
    m_strFontFamily = szFamily != nullptr ? szFamily : L"";
    m_nState = StateLayout;
    Redraw();
}

void CTravikCtrl::SetTextAlignment(Gdiplus::StringAlignment align, Gdiplus::StringAlignment lineAlign) {
    m_format.SetAlignment(align);
    m_format.SetLineAlignment(lineAlign);
    Redraw();
}

Gdiplus::StringAlignment CTravikCtrl::GetTextAlignment() const {
    return m_format.GetAlignment();
}

void CTravikCtrl::SetBarColor(Gdiplus::ARGB color) {
    m_crBar = Gdiplus::Color{color};
    Redraw();
}

}  // namespace Travik
