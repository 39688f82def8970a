#pragma once
// The demonstration dialog: four sliders (short, double twice, long), the position texts of the first two, image
// buttons that move, resize and recolour the Test slider, the "Test Options" menu of timed tests, "Precision" and
// "Bad Params".
//
// Sections: construction and data exchange; start-up and painting (TravikDlg.cpp); the enable toggle, position
// texts, colour, precision and bad parameters (TravikDlgCommands.cpp); the geometry buttons
// (TravikDlgGeometry.cpp); the test menu and its timers (TravikDlgTimedTests.cpp).

#include "Afx.h"
#include "Gdiplus.h"
#include "Resource.h"
#include "TravikCtrl.h"

class CTravikDlg : public CDialog {
public:
    enum { IDD = IDD_TRAVIK_DIALOG };

    CTravikDlg();
    ~CTravikDlg() override;

    // The dialog's controls, bound in DoDataExchange. They are public, as the class wizard leaves its dialog
    // data, so that the tour and the tests can read the sliders' state.
    HICON m_hIcon;
    Travik::CTravikCtrlT<short> slShort;
    Travik::CTravikCtrlT<double> slDouble;
    Travik::CTravikCtrlT<double> slTest;  // every test acts on it
    Travik::CTravikCtrlT<long> slLong;
    CMFCButton btnEnable;
    CStatic stShortPos;
    CStatic stDoublePos;
    CMFCButton btnNarrow;
    CMFCButton btnWiden;
    CMFCButton btnLeft;
    CMFCButton btnRight;
    CMFCButton btnShorter;
    CMFCButton btnTaller;
    CMFCButton btnColor;
    CMFCMenuButton btnOptions;
    CMenu menuOptions;  // menu 129; its items carry the check marks of the test commands
    CButton btnPrecision;
    Gdiplus::Color clrPending;  // bar colour chosen by "Bar Color", applied by timer 1

    // Timer ids of the test menu's commands, one each; every timer fires once, after kTestDelayMs.
    enum TestTimer : UINT_PTR {
        TimerBarColor = 1,
        TimerStringFormat,
        TimerFontAttributes,
        TimerChangeCaption,
        TimerChangeValue,
        TimerChangeMinMax,
        TimerChangePrecision,
        TimerMoveSlider,
        TimerChangeSize,
    };
    static constexpr UINT kTestDelayMs = 2000;
    static constexpr int kGeometryStep = 10;  // pixels per click of a geometry button or run of tests 8 and 9

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnBnClickedEnableSliders();
    afx_msg void OnThumbPosition(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnNMRClickTest(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnBnClickedNarrow();
    afx_msg void OnBnClickedWiden();
    afx_msg void OnBnClickedMoveLeft();
    afx_msg void OnBnClickedMoveRight();
    afx_msg void OnBnClickedShorter();
    afx_msg void OnBnClickedTaller();
    afx_msg void OnBnClickedSliderColor();
    afx_msg void OnBnClickedTestOptions();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnBnClickedPrecision();
    afx_msg void OnBnClickedBadParams();
    DECLARE_MESSAGE_MAP()

private:
    void InitSliders();
    void InitButtons();
    void ShowShortPos();
    void ShowDoublePos();

    // Runs the modal colour dialog: the picked colour made opaque on OK, the slider's default bar colour else.
    Gdiplus::ARGB PickBarColor();

    // The geometry buttons: the Test slider's window rectangle on the screen, the bands it must stay inside, and
    // the move itself (from screen to client coordinates, repainted).
    CRect TestRectOnScreen() const;
    static CRect ClientRectOnScreen(const CWnd& wnd);
    CRect HorizontalBand() const;  // group box 1017 across, the dialog's client area down
    CRect TallerBand() const;      // the dialog's client area across, from the group box's top down
    static bool IsInside(const CRect& band, const CRect& rc);
    void MoveTestSlider(CRect rcScreen);

    // The test menu: the timer a command arms (0 for none), the check-mark toggle, and the timed tests.
    static UINT_PTR TimerForCommand(UINT nCommand);
    void ToggleMenuCheck(UINT nCommand);
    bool IsMenuItemChecked(UINT nCommand);
    void RunTimedTest(UINT_PTR nTimer);
    void ShiftTestSlider(int dxLeft, int dWidth);
};
