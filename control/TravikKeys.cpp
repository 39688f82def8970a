// The slider's key handlers: six movement keys step the value, jump to the ends or page through the range and put
// the cursor on the thumb; releasing any key ends the press.

#include "TravikCtrl.h"

#include "QuantumMath.h"

namespace Travik {

namespace {

// Ten steps of the quantum for Page Up and Page Down.
constexpr double kPageSteps = 10.0;

// The value a movement key leads to from v, held within the range; false for every other key.
bool SteppedValue(UINT nChar, double v, double q, double dMin, double dMax, double& dNew) {
    switch (nChar) {
        case VK_RIGHT:
            dNew = v + q > dMax ? dMax : v + q;
            return true;
        case VK_LEFT:
            dNew = v - q < dMin ? dMin : v - q;
            return true;
        case VK_NEXT:
            dNew = v + kPageSteps * q > dMax ? dMax : v + kPageSteps * q;
            return true;
        case VK_PRIOR:
            dNew = v - kPageSteps * q < dMin ? dMin : v - kPageSteps * q;
            return true;
        case VK_END:
            dNew = dMax;
            return true;
        case VK_HOME:
            dNew = dMin;
            return true;
        default:
            return false;
    }
}

}  // namespace

void CTravikCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    (void)nRepCnt;
    (void)nFlags;
    const double q = QuantumOf(m_nPrecision);
    // The cursor goes to the thumb's vertical centre as it was before the step.
    const float cy = m_rcThumb.Y + m_rcThumb.Height * 0.5f;
    double dNew = m_dValue;
    if (!SteppedValue(nChar, m_dValue, q, m_dMin, m_dMax, dNew)) {
        Default();
        return;
    }
    m_press.bHolding = false;  // the key owns the value now
    // The stored value is rounded: its text needs no second rounding.
    StoreValue(RoundToPrecision(m_nPrecision, dNew), Rounding::None);
    const float cx = ThumbCenterX();

    POINT pt{SaturatingInt(cx), SaturatingInt(cy + 0.5f)};
    ::ClientToScreen(m_hWnd, &pt);
    ::SetCursorPos(pt.x, pt.y);

    m_nState = StatePressed;
    Redraw();
    NotifyParent(TKN_THUMBTRACK);
    UpdateTipWnd();
    Default();
}

void CTravikCtrl::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
    (void)nChar;
    (void)nRepCnt;
    (void)nFlags;
    // Any key ends a press, also one that was never handled: a key released during a mouse drag ends the drag.
    if (m_nState == StatePressed) {
        NotifyParent(TKN_THUMBPOSITION);
    }
    SetInputState(StateHot);
    ArmLeaveTracking();
    Redraw();
    Default();
}

}  // namespace Travik
