#pragma once
// CMFCButton and CMFCMenuButton: buttons with a face colour, images for their states, a flat or framed look and
// a size that fits their content; and a button that opens a popup menu below itself.
//
// The fields and setters live here; the button window ("button" class) draws them. The object hands its look to
// the window before every paint, so a field set directly (m_nFlatStyle, m_nAlignStyle) shows at the next paint.

#include "TravikExport.h"
#include "AfxButton.h"
#include "AfxGeometry.h"
#include "ControlMessages.h"
#include "WinTypes.h"

class TRAVIK_API CMFCButton : public CButton {
    DECLARE_DYNAMIC(CMFCButton)

public:
    enum FlatStyle { BUTTONSTYLE_3D, BUTTONSTYLE_FLAT, BUTTONSTYLE_SEMIFLAT, BUTTONSTYLE_NOBORDERS };
    enum AlignStyle { ALIGN_LEFT, ALIGN_RIGHT, ALIGN_CENTER };

    CMFCButton();
    ~CMFCButton() override;

    // Images for the unchecked (plain), hot and disabled states. With bAutoDestroy the button owns the handles
    // and frees them when they are replaced or the button is destroyed. Images by resource id are loaded from
    // the application's resources and always owned. Colours of bitmaps are never remapped: the image keeps its
    // pixels (bMap3dColors and bAlphaBlend are accepted for the signatures' sake).
    void SetImage(HICON hIcon, BOOL bAutoDestroy = TRUE, HICON hIconHot = nullptr, HICON hIconDisabled = nullptr,
                  BOOL bAlphaBlend = FALSE);
    void SetImage(HBITMAP hBitmap, BOOL bAutoDestroy = TRUE, HBITMAP hBitmapHot = nullptr, BOOL bMap3dColors = TRUE,
                  HBITMAP hBitmapDisabled = nullptr);
    void SetImage(UINT uiBmpResId, UINT uiBmpHotResId = 0, UINT uiBmpDsblResID = 0);
    // The images shown while a check box button is checked.
    void SetCheckedImage(HICON hIcon, BOOL bAutoDestroy = TRUE, HICON hIconHot = nullptr, HICON hIconDisabled = nullptr,
                         BOOL bAlphaBlend = FALSE);
    void SetCheckedImage(HBITMAP hBitmap, BOOL bAutoDestroy = TRUE, HBITMAP hBitmapHot = nullptr,
                         BOOL bMap3dColors = TRUE, HBITMAP hBitmapDisabled = nullptr);
    void SetCheckedImage(UINT uiBmpResId, UINT uiBmpHotResId = 0, UINT uiBmpDsblResID = 0);

    // The face colour (COLORREF); with bRedraw the button repaints before the call returns.
    void SetFaceColor(COLORREF crFace, BOOL bRedraw = TRUE);
    COLORREF GetFaceColor() const { return m_clrFace; }

    // Resizes the button to fit its image and text (the top-left corner stays); with bCalcOnly only returns the
    // size.
    virtual CSize SizeToContent(BOOL bCalcOnly = FALSE);

    FlatStyle m_nFlatStyle;
    AlignStyle m_nAlignStyle;
    BOOL m_bDrawFocus;

protected:
    // The look handed to the button window; CMFCMenuButton adds its arrow.
    virtual ButtonAppearance BuildAppearance() const;
    // Hands the look to the window; with bRedraw it repaints at once.
    void SyncAppearance(BOOL bRedraw);

    afx_msg void OnPaint();
    afx_msg void OnNcDestroy();
    DECLARE_MESSAGE_MAP()

private:
    struct OwnedImage {
        HANDLE handle = nullptr;
        UINT type = IMAGE_BITMAP;
        bool owned = false;
        void Reset(HANDLE newHandle = nullptr, UINT newType = IMAGE_BITMAP, bool own = false);
        ButtonImage View() const { return {handle, type}; }
    };
    enum ImageSlot { Plain, Hot, Disabled, Checked, CheckedHot, CheckedDisabled, SlotCount };

    void SetImages(ImageSlot first, HANDLE normal, HANDLE hot, HANDLE disabled, UINT type, bool own);
    static HBITMAP LoadResourceBitmap(UINT id);

    OwnedImage m_images[SlotCount];
    COLORREF m_clrFace;
};

class TRAVIK_API CMFCMenuButton : public CMFCButton {
    DECLARE_DYNAMIC(CMFCMenuButton)

public:
    CMFCMenuButton();
    ~CMFCMenuButton() override;

    // The popup shown on a click (not owned); the chosen command's id lands in m_nMenuResult, 0 when none was
    // chosen, and a chosen command is followed by BN_CLICKED to the parent.
    HMENU m_hMenu;
    // TRUE: the system's popup menu; FALSE: the framework's own. Both are the same popup menu here.
    BOOL m_bOSMenu;
    // TRUE: the menu opens to the right of the button instead of below it.
    BOOL m_bRightArrow;
    // TRUE: the button stays drawn pressed while its menu is open.
    BOOL m_bStayPressed;
    int m_nMenuResult;

protected:
    ButtonAppearance BuildAppearance() const override;
    // Opens the menu, runs it and reports the choice.
    virtual void OnShowMenu();

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg LRESULT OnGetDlgCodeMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnClickMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
