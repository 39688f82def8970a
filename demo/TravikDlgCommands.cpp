// CTravikDlg: the enable toggle, the position texts, the right click on the Test slider, the colour button,
// "Precision" and "Bad Params".

#include "TravikDlg.h"

#include <stdexcept>
#include <string>

#include "ErrorText.h"

namespace {

constexpr COLORREF kEnabledFace = RGB(152, 251, 152);
constexpr COLORREF kDisabledFace = RGB(255, 228, 196);
constexpr Gdiplus::ARGB kDefaultBarColor = 0xFF5B7ACA;  // the slider's own default

}  // namespace

void CTravikDlg::OnBnClickedEnableSliders() {
    // The push-like check box has already changed its state when the click arrives.
    if (btnEnable.SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED) {
        btnEnable.SetFaceColor(kEnabledFace, TRUE);
        slShort.EnableWindow(TRUE);
        ShowShortPos();
    } else {
        btnEnable.SetFaceColor(kDisabledFace, TRUE);
        slShort.EnableWindow(FALSE);
        stShortPos.SetWindowText(L"Slider is disabled");
    }
}

void CTravikDlg::OnThumbPosition(NMHDR* pNMHDR, LRESULT* pResult) {
    // The notification carries no value: the position is read back from the slider.
    switch (pNMHDR->idFrom) {
        case IDC_SLIDER_SHORT:
            ShowShortPos();
            break;
        case IDC_SLIDER_DOUBLE:
            ShowDoublePos();
            break;
        default:
            AfxMessageBox(L"Wrong Notification", MB_OK);
            break;
    }
    *pResult = 1;
}

void CTravikDlg::OnNMRClickTest(NMHDR* /*pNMHDR*/, LRESULT* pResult) {
    *pResult = 1;
}

Gdiplus::ARGB CTravikDlg::PickBarColor() {
    CColorDialog dialog;
    if (dialog.DoModal() != IDOK) {
        return kDefaultBarColor;
    }
    Gdiplus::Color picked;
    picked.SetFromCOLORREF(dialog.GetColor());
    return picked.GetValue();
}

void CTravikDlg::OnBnClickedSliderColor() {
    slTest.SetBarColor(PickBarColor());
}

void CTravikDlg::OnBnClickedPrecision() {
    // The position text keeps its old value until the slider reports a new position.
    slDouble.SetPrecision(slDouble.m_nPrecision == 1 ? 3 : 1);
}

void CTravikDlg::OnBnClickedBadParams() {
    // Both ends round to 0 at precision -1, so the slider always refuses these values and stays as it was.
    try {
        if (!slTest.SetInitVals(-0.0002, 0.0002, -1, 0)) {
            throw std::invalid_argument("Wrong parameters in slTest.SetInitVals(-0.0002, 0.0002, -1, 0)");
        }
    } catch (const std::exception& error) {
        const std::wstring text = TravikDemo::WidenText(error.what());
        const std::wstring caption = TravikDemo::ReadableTypeName(error);
        MessageBox(text.c_str(), caption.c_str(), MB_ICONERROR);
    }
}
