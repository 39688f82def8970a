// CTravikDlg: the "Test Options" menu and its one-shot timers. Choosing a command arms the timer of its test and
// toggles the command's check mark; the test runs on the Test slider two seconds later, once per arming.

#include "TravikDlg.h"

UINT_PTR CTravikDlg::TimerForCommand(UINT nCommand) {
    switch (nCommand) {
        case ID_OPTIONS_BARCOLOR:
            return TimerBarColor;
        case ID_OPTIONS_STRINGFORMAT:
            return TimerStringFormat;
        case ID_OPTIONS_FONTATTRIBUTES:
            return TimerFontAttributes;
        case ID_OPTIONS_CHANGECAPTION:
            return TimerChangeCaption;
        case ID_OPTIONS_CHANGEVALUE:
            return TimerChangeValue;
        case ID_OPTIONS_CHANGEMINMAX:
            return TimerChangeMinMax;
        case ID_OPTIONS_CHANGEPRECISION:
            return TimerChangePrecision;
        case ID_OPTIONS_MOVESLIDER:
            return TimerMoveSlider;
        case ID_OPTIONS_CHANGESIZE:
            return TimerChangeSize;
        default:
            return 0;  // "Change Init Vals" and anything else arm nothing
    }
}

void CTravikDlg::OnBnClickedTestOptions() {
    const UINT nCommand = btnOptions.m_nMenuResult;
    const UINT_PTR nTimer = TimerForCommand(nCommand);
    if (nTimer == TimerBarColor) {
        // The colour is chosen now; timer 1 applies whatever clrPending holds when it fires.
        clrPending = Gdiplus::Color(PickBarColor());
    }
    if (nTimer != 0) {
        SetTimer(nTimer, kTestDelayMs, nullptr);  // a running timer of the same id starts again
    }
    ToggleMenuCheck(nCommand);
}

bool CTravikDlg::IsMenuItemChecked(UINT nCommand) {
    return menuOptions.GetMenuState(nCommand, MF_BYCOMMAND) != 0;
}

void CTravikDlg::ToggleMenuCheck(UINT nCommand) {
    const UINT nCheck = IsMenuItemChecked(nCommand) ? MF_UNCHECKED : MF_CHECKED;
    menuOptions.CheckMenuItem(nCommand, MF_BYCOMMAND | nCheck);
}

void CTravikDlg::OnTimer(UINT_PTR nIDEvent) {
    RunTimedTest(nIDEvent);
    KillTimer(nIDEvent);  // every arming gives exactly one run
}

void CTravikDlg::RunTimedTest(UINT_PTR nTimer) {
    using namespace Gdiplus;
    switch (nTimer) {
        case TimerBarColor:
            slTest.SetBarColor(clrPending.GetValue());
            break;
        case TimerStringFormat:
            if (slTest.GetTextAlignment() == StringAlignmentCenter) {
                slTest.SetTextAlignment(StringAlignmentFar, StringAlignmentFar);
            } else {
                slTest.SetTextAlignment(StringAlignmentCenter, StringAlignmentCenter);
            }
            break;
        case TimerFontAttributes:
            if (slTest.m_nFontStyle != 0) {
                slTest.SetFontAttributes(FontStyleRegular, L"Palatino Linotype");
            } else {
                slTest.SetFontAttributes(FontStyleBoldItalic, L"Arial");
            }
            break;
        case TimerChangeCaption:
            slTest.ChangeCaption(slTest.GetCaption().size() == 4 ? L"Test This Slider" : L"Test");
            break;
        case TimerChangeValue:
            slTest.SetPos(slTest.GetPos() == 23.98 ? 105.0 : 23.98);
            break;
        case TimerChangeMinMax:
            if (Travik::CTravikCtrl::RoundToPrecision(slTest.m_nPrecision, slTest.m_dMin) == -1) {
                slTest.SetRange(-50.3, 345.6);
            } else {
                slTest.SetRange(-1.0, 1.0);
            }
            break;
        case TimerChangePrecision:
            slTest.SetPrecision(slTest.m_nPrecision == 10 ? 9 : 10);
            break;
        case TimerMoveSlider: {
            const int d = IsMenuItemChecked(ID_OPTIONS_MOVESLIDER) ? kGeometryStep : -kGeometryStep;
            ShiftTestSlider(d, 0);
            break;
        }
        case TimerChangeSize: {
            const int d = IsMenuItemChecked(ID_OPTIONS_CHANGESIZE) ? kGeometryStep : -kGeometryStep;
            ShiftTestSlider(d, -d);
            break;
        }
        default:
            break;  // not a test of ours: the timer is only stopped
    }
}

void CTravikDlg::ShiftTestSlider(int dxLeft, int dWidth) {
    // No bounds or sizes are checked here: repeated runs may carry the slider across the group box.
    CRect rc = TestRectOnScreen();
    ScreenToClient(&rc);
    slTest.MoveWindow(rc.left + dxLeft, rc.top, rc.Width() + dWidth, rc.Height(), TRUE);
}
