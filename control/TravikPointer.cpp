// The slider's mouse handlers: the left press that grabs the thumb or makes the value jump, the drag, the release,
// hover and leave, and the right button that opens or closes the value tip.
//
// Every hit test takes the pointer's client coordinates as floats and the rule of Gdiplus::RectF::Contains: left
// and top edges inside, right and bottom edges outside.

#include "TravikCtrl.h"

#include "QuantumMath.h"
#include "TipWnd.h"

namespace Travik {

namespace {

constexpr int kMovementKeys[] = {VK_PRIOR, VK_NEXT, VK_END, VK_HOME, VK_LEFT, VK_RIGHT};

// While a movement key is held the key handler owns the value. Its own SetCursorPos comes back as a WM_MOUSEMOVE,
// and neither that move nor any real pointer activity may touch the value then.
bool IsMovementKeyDown() {
    for (int vk : kMovementKeys) {
        if ((static_cast<unsigned short>(::GetAsyncKeyState(vk)) & 0x8000U) != 0) {
            return true;
        }
    }
    return false;
}

bool Contains(const Gdiplus::RectF& rc, CPoint point) {
    return rc.Contains(static_cast<float>(point.x), static_cast<float>(point.y));
}

// The pointer's x held within the track, whose right edge is summed in single precision.
float ClampToTrack(const Gdiplus::RectF& rcTrack, float x) {
    const float right = rcTrack.X + rcTrack.Width;
    if (x < rcTrack.X) {
        return rcTrack.X;
    }
    if (x > right) {
        return right;
    }
    return x;
}

}  // namespace

void CTravikCtrl::FollowPointer(float x) {
    // Without a scale the value stays as it is; its text is still rebuilt.
    double dValue = m_dValue;
    PosToValue(ClampToTrack(m_rcTrack, x), dValue);
    StoreValue(dValue, Rounding::ToPrecision);
}

void CTravikCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
    (void)nFlags;
    if (IsMovementKeyDown() || m_nState != StateHot) {
        return;
    }
    SetFocus();
    if (!Contains(m_rcSlider, point)) {
        return;
    }
    ::SetCapture(m_hWnd);
    const LONG xBefore = CursorClientX();
    const RECT rcConfine = SliderRectOnScreen();
    ::ClipCursor(&rcConfine);
    const LONG xConfined = CursorClientX();

    const bool bJump = !Contains(m_rcThumb, point);
    m_press = PointerPress{};
    m_press.bConfining = true;
    if (bJump) {
        FollowPointer(static_cast<float>(point.x));
    } else {
        // Grabbing the thumb keeps the value and puts the cursor on the thumb's centre, so that the drag starts
        // from the value itself. Both cursor moves come back as pressed moves; they keep the value.
        const Gdiplus::PointF centre = GetRectCenter(m_rcThumb);
        POINT pt{SaturatingInt(centre.X), SaturatingInt(centre.Y)};
        ::ClientToScreen(m_hWnd, &pt);
        ::SetCursorPos(pt.x, pt.y);
        m_press.bHolding = true;
        m_press.xCentre = CursorClientX();
        m_press.xConfined = xConfined != xBefore ? xConfined : m_press.xCentre;
    }

    m_nState = StatePressed;
    Redraw();
    if (bJump) {
        NotifyParent(TKN_THUMBTRACK);
        UpdateTipWnd();
    }
}

void CTravikCtrl::OnMouseMove(UINT nFlags, CPoint point) {
    (void)nFlags;
    if (IsMovementKeyDown()) {
        return;
    }
    if (m_nState == StatePressed) {
        // Every move inside the slider area counts, also one that leaves the value as it was.
        if (!Contains(m_rcSlider, point)) {
            return;
        }
        if (!m_press.Holds(point.x)) {
            m_press.bHolding = false;
            FollowPointer(static_cast<float>(point.x));
        }
    } else if (m_nState == StateLayout) {
        // The rectangles are not yet those of the window's size; the paint lays them out and decides hot or
        // normal from the cursor.
        Redraw();
        return;
    } else if (Contains(m_rcBounds, point)) {
        if (m_nState == StateHot) {
            return;
        }
        m_nState = StateHot;
        ArmLeaveTracking();
    } else {
        m_nState = StateNormal;
    }
    Redraw();
    UpdateTipWnd();
    NotifyParent(TKN_THUMBTRACK);
}

void CTravikCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
    (void)nFlags;
    if (IsMovementKeyDown()) {
        // The key owns the value and the press, but the capture and the confinement belong to the button: kept
        // past its release, they would hold the cursor inside the slider with no button down.
        if (::GetCapture() == m_hWnd) {
            ::ReleaseCapture();
            ::ClipCursor(nullptr);
        }
        return;
    }
    // The owner hears of the end of the press while the control is still pressed and still holds the capture.
    if (m_nState == StatePressed) {
        NotifyParent(TKN_THUMBPOSITION);
    }
    ::ReleaseCapture();
    ::ClipCursor(nullptr);
    m_press = PointerPress{};
    SetInputState(Contains(m_rcSlider, point) ? StateHot : StateNormal);
    Redraw();
}

LRESULT CTravikCtrl::OnMouseLeave(WPARAM wParam, LPARAM lParam) {
    (void)wParam;
    (void)lParam;
    // A leave ends a press: the owner hears of its end as at a release, the capture and the confinement go, and
    // later moves are moves without a press. A window that holds the capture is not left, so a press of the
    // mouse meets a leave only once something else took the capture; a press by a key, when the cursor it puts
    // on the thumb is not over the control.
    if (m_nState == StatePressed) {
        NotifyParent(TKN_THUMBPOSITION);
        if (::GetCapture() == m_hWnd) {
            ::ReleaseCapture();
        }
        if (m_press.bConfining) {
            ::ClipCursor(nullptr);
        }
        m_press = PointerPress{};
    }
    if (m_pTipWnd != nullptr) {
        DestroyTipWnd();
    }
    m_bTrackingLeave = FALSE;
    SetInputState(StateNormal);
    Redraw();
    return 0;
}

void CTravikCtrl::OnRButtonDown(UINT nFlags, CPoint point) {
    (void)nFlags;
    (void)point;
    if (m_pTipWnd != nullptr) {
        DestroyTipWnd();
    } else if (IsThumbVisibleInParent()) {
        const RECT rcAnchor = SliderRectOnScreen();
        m_pTipWnd = new CTipWnd();
        m_pTipWnd->SetOwner(this);
        std::wstring strText;
        const int nLines = GetWidestTipText(strText);
        if (m_pTipWnd->CreateTip(strText, nLines, rcAnchor)) {
            UpdateTipWnd();
            SetFocus();
        } else {
            DestroyTipWnd();
        }
    }
    Default();
}

}  // namespace Travik
