/*
 * Fills a CHOOSECOLOR at construction and hands it to ChooseColorW in DoModal, which leaves the
 * picked colour in the same structure.
 */
#include "AfxColorDialog.h"

#include "WinUser.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CColorDialog, CDialog)

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : CDialog(), m_cc{} {
    m_pParentWnd = pParentWnd;
    std::fill(std::begin(m_customColors), std::end(m_customColors), RGB(255, 255, 255));
    m_cc.lStructSize = sizeof(CHOOSECOLOR);
    m_cc.rgbResult = clrInit;
    // Zero is both black and the default argument, so black becomes the starting colour only
    // through CC_RGBINIT in dwFlags or SetCurrentColor.
    m_cc.Flags = dwFlags | (clrInit != 0 ? CC_RGBINIT : 0);
    m_cc.lpCustColors = m_customColors;
}

CColorDialog::~CColorDialog() = default;

void CColorDialog::SetCurrentColor(COLORREF clr) {
    m_cc.rgbResult = clr;
    m_cc.Flags |= CC_RGBINIT;
}

INT_PTR CColorDialog::DoModal() {
    CWnd* owner = CWnd::GetSafeOwner(m_pParentWnd);
    m_cc.hwndOwner = owner != nullptr ? owner->GetSafeHwnd() : nullptr;
    m_cc.lpCustColors = m_customColors;
    return ChooseColorW(&m_cc) ? IDOK : IDCANCEL;
}
