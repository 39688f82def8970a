// The setters with which the owner changes a live slider: range, value, precision, caption, font, text alignment
// and bar colour. Each validates first and changes nothing when a check fails; none notifies the parent.

#include "TravikCtrl.h"

#include <cmath>

#include "QuantumMath.h"

namespace Travik {

bool CTravikCtrl::SetRange(double dMin, double dMax) {
    if (!std::isfinite(dMax - dMin)) {
        return false;
    }
    const double rmin = RoundToPrecision(m_nPrecision, dMin);
    const double rmax = RoundToPrecision(m_nPrecision, dMax);
    if (!(rmax > rmin)) {
        return false;
    }
    if (m_nPrecision > MaxDecimals(std::fmax(std::fabs(dMin), std::fabs(dMax)))) {
        return false;
    }
    if (!SpansOneQuantum(rmax - rmin, QuantumOf(m_nPrecision))) {
        return false;
    }
    m_dMin = rmin;
    m_dMax = rmax;
    // The value is held inside the new range as it is, without rounding; clamping is no failure.
    if (rmin > m_dValue) {
        m_dValue = rmin;
    } else if (rmax < m_dValue) {
        m_dValue = rmax;
    }
    m_strValue = FormatValue(Rounding::ToPrecision, m_dValue);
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
    const double v = r < m_dMin ? m_dMin : r > m_dMax ? m_dMax : r;
    const bool bExact = v == r;
    m_dValue = HoldInRange(v);
    m_strValue = FormatValue(Rounding::None, m_dValue);
    Redraw();
    UpdateTipWnd();
    return bExact;
}

bool CTravikCtrl::SetPrecision(int nPrecision) {
    if (nPrecision > MaxDecimals(std::fmax(std::fabs(m_dMin), std::fabs(m_dMax)))) {
        return false;
    }
    if (!SpansOneQuantum(m_dMax - m_dMin, QuantumOf(nPrecision))) {
        return false;
    }
    // Minimum, maximum and value keep their stored values; only their texts follow the new precision.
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
