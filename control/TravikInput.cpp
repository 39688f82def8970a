// The slider's message map, its one way of talking to the owner (WM_NOTIFY), the leave request, and the handlers
// of the window's own events: focus loss, size and move. The mouse handlers are in TravikPointer.cpp and the key
// handlers in TravikKeys.cpp.

#include "TravikCtrl.h"

namespace Travik {

BEGIN_MESSAGE_MAP(CTravikCtrl, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_MOUSELEAVE, &CTravikCtrl::OnMouseLeave)
ON_WM_RBUTTONDOWN()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_KILLFOCUS()
ON_WM_SIZE()
ON_WM_MOVE()
ON_MESSAGE(WM_GETACCESSIBLEINFO, &CTravikCtrl::OnGetAccessibleInfo)
ON_MESSAGE(WM_GETACCESSIBLEVALUE, &CTravikCtrl::OnGetAccessibleValue)
ON_MESSAGE(WM_SETACCESSIBLEVALUE, &CTravikCtrl::OnSetAccessibleValue)
END_MESSAGE_MAP()

LRESULT CTravikCtrl::NotifyParent(UINT nCode) {
    NMHDR hdr;
    hdr.hwndFrom = m_hWnd;
    hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    hdr.code = nCode;
    // Sent, not posted: the owner's handler runs now and may read the value back from this control.
    CWnd* pParent = CWnd::FromHandle(::GetParent(m_hWnd));
    if (pParent == nullptr || pParent->m_hWnd == nullptr) {
        return 0;
    }
    return ::SendMessage(pParent->m_hWnd, WM_NOTIFY, static_cast<WPARAM>(hdr.idFrom), reinterpret_cast<LPARAM>(&hdr));
}

void CTravikCtrl::ArmLeaveTracking() {
    if (m_bTrackingLeave) {
        return;
    }
    TRACKMOUSEEVENT tme;
    tme.cbSize = sizeof(TRACKMOUSEEVENT);
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = m_hWnd;
    tme.dwHoverTime = 0;
    // A failed request leaves the flag clear, so the next change to hot asks again.
    m_bTrackingLeave = ::TrackMouseEvent(&tme);
}

void CTravikCtrl::SetInputState(int nState) {
    // A window hears of the pointer or the focus before its first paint at a new size, e.g. the move of a pointer
    // that a window appears under: dropping the pending layout then would keep the old rectangles for good.
    if (m_nState != StateLayout) {
        m_nState = nState;
    }
}

LONG CTravikCtrl::CursorClientX() const {
    POINT pt{0, 0};
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_hWnd, &pt);
    return pt.x;
}

void CTravikCtrl::OnKillFocus(CWnd* pNewWnd) {
    (void)pNewWnd;
    Default();
    POINT pt{0, 0};
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_hWnd, &pt);
    SetInputState(m_rcTrack.Contains(static_cast<float>(pt.x), static_cast<float>(pt.y)) ? StateHot : StateNormal);
    // A press ends with the focus: the capture and the confinement go with it, without TKN_THUMBPOSITION.
    const bool bCaptured = ::GetCapture() == m_hWnd && m_hWnd != nullptr;
    if (bCaptured || m_press.bConfining) {
        ::ClipCursor(nullptr);
    }
    if (bCaptured) {
        ::ReleaseCapture();
    }
    m_press = PointerPress{};
    Redraw();
}

void CTravikCtrl::OnSize(UINT nType, int cx, int cy) {
    (void)nType;
    (void)cx;
    (void)cy;
    m_nState = StateLayout;
    Redraw();
}

void CTravikCtrl::OnMove(int x, int y) {
    (void)x;
    (void)y;
    m_nState = StateLayout;
    Redraw();
}

}  // namespace Travik
