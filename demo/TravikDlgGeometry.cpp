// CTravikDlg: the six buttons that move and resize the Test slider at once. Each computes the new window
// rectangle on the screen, tests its guard, and only then moves the slider; a failed guard does nothing.

#include "TravikDlg.h"

CRect CTravikDlg::TestRectOnScreen() const {
    CRect rc;
    slTest.GetWindowRect(&rc);
    return rc;
}

CRect CTravikDlg::ClientRectOnScreen(const CWnd& wnd) {
    // The group box has no frame outside its client area, so its client rectangle is its whole window.
    CRect rc;
    wnd.GetClientRect(&rc);
    wnd.ClientToScreen(&rc);
    return rc;
}

CRect CTravikDlg::HorizontalBand() const {
    const CRect group = ClientRectOnScreen(*GetDlgItem(IDC_TEST_GROUP));
    const CRect client = ClientRectOnScreen(*this);
    return CRect(group.left, client.top, group.right, client.bottom);
}

CRect CTravikDlg::TallerBand() const {
    const CRect group = ClientRectOnScreen(*GetDlgItem(IDC_TEST_GROUP));
    const CRect client = ClientRectOnScreen(*this);
    return CRect(client.left, group.top, client.right, client.bottom);
}

bool CTravikDlg::IsInside(const CRect& band, const CRect& rc) {
    // Touching an edge of the band counts as inside; an empty intersection never does.
    CRect common;
    return common.IntersectRect(&band, &rc) && common == rc;
}

void CTravikDlg::MoveTestSlider(CRect rcScreen) {
    ScreenToClient(&rcScreen);
    slTest.MoveWindow(&rcScreen, TRUE);
}

void CTravikDlg::OnBnClickedNarrow() {
    CRect rc = TestRectOnScreen();
    rc.left += kGeometryStep;
    rc.right -= kGeometryStep;
    if (rc.Width() > kGeometryStep) {
        MoveTestSlider(rc);
    }
}

void CTravikDlg::OnBnClickedWiden() {
    CRect rc = TestRectOnScreen();
    rc.left -= kGeometryStep;
    rc.right += kGeometryStep;
    if (IsInside(HorizontalBand(), rc)) {
        MoveTestSlider(rc);
    }
}

void CTravikDlg::OnBnClickedMoveLeft() {
    CRect rc = TestRectOnScreen();
    rc.OffsetRect(-kGeometryStep, 0);
    if (IsInside(HorizontalBand(), rc)) {
        MoveTestSlider(rc);
    }
}

void CTravikDlg::OnBnClickedMoveRight() {
    CRect rc = TestRectOnScreen();
    rc.OffsetRect(kGeometryStep, 0);
    if (IsInside(HorizontalBand(), rc)) {
        MoveTestSlider(rc);
    }
}

void CTravikDlg::OnBnClickedShorter() {
    // The bottom edge stays; only the top comes down.
    CRect rc = TestRectOnScreen();
    rc.top += kGeometryStep;
    if (rc.Height() > kGeometryStep) {
        MoveTestSlider(rc);
    }
}

void CTravikDlg::OnBnClickedTaller() {
    CRect rc = TestRectOnScreen();
    rc.top -= kGeometryStep;
    if (IsInside(TallerBand(), rc)) {
        MoveTestSlider(rc);
    }
}
