#pragma once
// CColorDialog: the modal colour picker of the standard controls (ChooseColor).

#include "TravikExport.h"
#include "AfxDialog.h"
#include "WinTypes.h"

class TRAVIK_API CColorDialog : public CDialog {
    DECLARE_DYNAMIC(CColorDialog)

public:
    // The initial colour is shown when it is not 0 or when dwFlags has CC_RGBINIT.
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);
    ~CColorDialog() override;

    // IDOK with the picked colour, or IDCANCEL. The dialog is owned by the parent given, else by the
    // application's main window, which stays disabled (its timers still run) while the dialog is open.
    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_cc.rgbResult; }
    void SetCurrentColor(COLORREF clr);

    CHOOSECOLOR m_cc;

private:
    COLORREF m_customColors[16];
};
