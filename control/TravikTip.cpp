// The slider's side of the value tip: whether the thumb can be seen in the parent, and the updates, re-placing
// and closing of the tip window it owns.

#include "TravikCtrl.h"

#include "QuantumMath.h"
#include "TipWnd.h"

namespace Travik {

bool CTravikCtrl::IsThumbVisibleInParent() const {
    // A control without a parent has nowhere to show its thumb, so it shows no tip either.
    const HWND hParent = ::GetParent(m_hWnd);
    if (hParent == nullptr) {
        return false;
    }
    const Gdiplus::PointF centre(m_rcThumb.X + m_rcThumb.Width * 0.5f, m_rcThumb.Y + m_rcThumb.Height * 0.5f);
    POINT pt{SaturatingInt(RoundToPrecision(0, centre.X)), SaturatingInt(RoundToPrecision(0, centre.Y))};
    ::ClientToScreen(m_hWnd, &pt);

    RECT rc{0, 0, 0, 0};
    ::GetClientRect(hParent, &rc);
    POINT topLeft{rc.left, rc.top};
    POINT bottomRight{rc.right, rc.bottom};
    ::ClientToScreen(hParent, &topLeft);
    ::ClientToScreen(hParent, &bottomRight);
    const RECT rcParent{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    return ::PtInRect(&rcParent, pt) != FALSE;
}

void CTravikCtrl::UpdateTipWnd() {
    if (m_pTipWnd == nullptr) {
        return;
    }
    // A tip whose thumb has left the parent's client area closes; it does not come back by itself.
    if (!IsThumbVisibleInParent()) {
        DestroyTipWnd();
        return;
    }
    RECT rcCtrl{0, 0, 0, 0};
    RECT rcTip{0, 0, 0, 0};
    ::GetWindowRect(m_hWnd, &rcCtrl);
    ::GetWindowRect(m_pTipWnd->m_hWnd, &rcTip);
    const float x = static_cast<float>(rcCtrl.left - rcTip.left) + ThumbCenterX();
    m_pTipWnd->SetCaption(m_strCaption);
    m_pTipWnd->ShowValue(FormatValue(Rounding::ToPrecision, m_dValue), x);
}

bool CTravikCtrl::RepositionTipWnd() {
    if (m_pTipWnd == nullptr) {
        return false;
    }
    std::wstring strText;
    const int nLines = GetWidestTipText(strText);
    if (!m_pTipWnd->MoveTip(strText, nLines, SliderRectOnScreen())) {
        return false;
    }
    UpdateTipWnd();
    return true;
}

bool CTravikCtrl::DestroyTipWnd() {
    if (m_pTipWnd == nullptr) {
        return false;
    }
    if (::IsWindow(m_pTipWnd->m_hWnd)) {
        m_pTipWnd->DestroyWindow();
    }
    delete m_pTipWnd;
    m_pTipWnd = nullptr;
    return true;
}

}  // namespace Travik
