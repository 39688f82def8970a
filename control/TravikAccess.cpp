// What the slider tells assistive technologies: its role, its value as GetPos gives it with the range, the step and
// the value text, and a value set from outside, which takes the road of a change made by the user.

#include "TravikCtrl.h"

#include <cmath>

#include "QuantumMath.h"

namespace Travik {

LRESULT CTravikCtrl::OnGetAccessibleInfo(WPARAM, LPARAM lParam) {
    auto* pInfo = reinterpret_cast<ACCESSIBLEINFO*>(lParam);
    if (pInfo == nullptr) {
        return FALSE;
    }
    pInfo->role = AccessibleRole::Slider;
    // The caption names the slider; without one the dialog's label before it may.
    pInfo->hasName = m_strCaption.empty() ? FALSE : TRUE;
    const std::size_t nCount = std::min(m_strCaption.size(), std::size(pInfo->name) - 1);
    m_strCaption.copy(pInfo->name, nCount);
    pInfo->name[nCount] = L'\0';
    return TRUE;
}

LRESULT CTravikCtrl::OnGetAccessibleValue(WPARAM, LPARAM lParam) {
    auto* pValue = reinterpret_cast<ACCESSIBLEVALUE*>(lParam);
    if (pValue == nullptr) {
        return FALSE;
    }
    const double dRounded = RoundToPrecision(m_nPrecision, m_dValue);
    // The value GetPos gives for the control's value type.
    if (IsFloating()) {
        pValue->value = dRounded;
    } else if (m_nValueType == ValueTypeShort) {
        pValue->value = ConvertRoundedValue<short>(dRounded);
    } else {
        pValue->value = static_cast<double>(ConvertRoundedValue<long>(dRounded));
    }
    pValue->minimum = m_dMin;
    pValue->maximum = m_dMax;
    pValue->increment = QuantumOf(m_nPrecision);
    const std::size_t nCount = std::min(m_strValue.size(), std::size(pValue->text) - 1);
    m_strValue.copy(pValue->text, nCount);
    pValue->text[nCount] = L'\0';
    return TRUE;
}

LRESULT CTravikCtrl::OnSetAccessibleValue(WPARAM, LPARAM lParam) {
    const auto* pWanted = reinterpret_cast<const double*>(lParam);
    if (pWanted == nullptr || std::isnan(*pWanted) || !::IsWindowEnabled(m_hWnd)) {
        return FALSE;
    }
    // Rounded and held in the range as a movement key does; an infinity lands on an end.
    const double r = RoundToPrecision(m_nPrecision, *pWanted);
    m_dValue = r < m_dMin ? m_dMin : r > m_dMax ? m_dMax : r;
    m_strValue = FormatValue(Rounding::None, m_dValue);
    Redraw();
    NotifyParent(TKN_THUMBTRACK);
    UpdateTipWnd();
    NotifyParent(TKN_THUMBPOSITION);
    return TRUE;
}

}  // namespace Travik
