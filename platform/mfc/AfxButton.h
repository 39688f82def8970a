#pragma once
// CButton: a window of the standard "button" class (push buttons, check boxes, radio buttons, group boxes).

#include "TravikExport.h"
#include "AfxGeometry.h"
#include "AfxWnd.h"
#include "WinTypes.h"

class TRAVIK_API CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)

public:
    CButton();
    ~CButton() override;

    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
    int GetCheck() const;
    void SetCheck(int nCheck);
    // The check state with BST_PUSHED, BST_FOCUS (and BST_HOT) added.
    UINT GetState() const;
    void SetState(BOOL bHighlight);
    UINT GetButtonStyle() const;
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);
    HBITMAP SetBitmap(HBITMAP hBitmap);
    HBITMAP GetBitmap() const;
    HICON SetIcon(HICON hIcon);
    HICON GetIcon() const;
    // Clicks the button as a user would: its check changes as its kind does, then the parent gets BN_CLICKED.
    void Click();
};
