// CMFCButton's look and images, and CMFCMenuButton's popup menu.

#include "AfxMFCButton.h"

#include "AfxApp.h"
#include "WinUser.h"

// --- CMFCButton -------------------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CMFCButton, CButton)

BEGIN_MESSAGE_MAP(CMFCButton, CButton)
ON_WM_PAINT()
ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CMFCButton::CMFCButton()
    : m_nFlatStyle(BUTTONSTYLE_3D), m_nAlignStyle(ALIGN_CENTER), m_bDrawFocus(TRUE), m_clrFace(CLR_DEFAULT) {}

// Each slot is reset to empty, which frees only the handles that the button owns.
CMFCButton::~CMFCButton() {
    for (OwnedImage& image : m_images) {
        image.Reset();
    }
}

// The old handle is freed according to the type it was stored with, so type must still hold the
// old value at that point. Passing the handle that is already stored frees nothing and only
// updates its type and ownership. A null handle is never marked as owned.
void CMFCButton::OwnedImage::Reset(HANDLE newHandle, UINT newType, bool own) {
    if (owned && handle != nullptr && handle != newHandle) {
        if (type == IMAGE_ICON) {
            DestroyIcon(static_cast<HICON>(handle));
        } else {
            DeleteObject(handle);
        }
    }
    handle = newHandle;
    type = newType;
    owned = own && newHandle != nullptr;
}

// Fills three neighbouring slots, so it depends on the order of ImageSlot: Plain (0) fills 0 to 2
// and Checked (3) fills 3 to 5. No other value may be passed as first. One type and one ownership
// flag apply to all three handles, and a null handle empties its slot.
void CMFCButton::SetImages(ImageSlot first, HANDLE normal, HANDLE hot, HANDLE disabled, UINT type, bool own) {
    m_images[first].Reset(normal, type, own);
    m_images[first + 1].Reset(hot, type, own);
    m_images[first + 2].Reset(disabled, type, own);
    if (m_hWnd != nullptr) {
        // Reset may just have freed handles that the window was given earlier, so the new look
        // goes out at once instead of waiting for the next paint.
        SyncAppearance(FALSE);
        Invalidate(FALSE);
    }
}

HBITMAP CMFCButton::LoadResourceBitmap(UINT id) {
    // Id 0 stands for "no image", which is what the defaulted hot and disabled ids of the setters
    // pass.
    if (id == 0) {
        return nullptr;
    }
    return LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id));
}

void CMFCButton::SetImage(HICON hIcon, BOOL bAutoDestroy, HICON hIconHot, HICON hIconDisabled, BOOL) {
    SetImages(Plain, hIcon, hIconHot, hIconDisabled, IMAGE_ICON, bAutoDestroy != FALSE);
}

void CMFCButton::SetImage(HBITMAP hBitmap, BOOL bAutoDestroy, HBITMAP hBitmapHot, BOOL, HBITMAP hBitmapDisabled) {
    SetImages(Plain, hBitmap, hBitmapHot, hBitmapDisabled, IMAGE_BITMAP, bAutoDestroy != FALSE);
}

// The bitmaps are loaded here and nobody else holds their handles, so the button has to own them.
void CMFCButton::SetImage(UINT uiBmpResId, UINT uiBmpHotResId, UINT uiBmpDsblResID) {
    SetImages(Plain, LoadResourceBitmap(uiBmpResId), LoadResourceBitmap(uiBmpHotResId),
              LoadResourceBitmap(uiBmpDsblResID), IMAGE_BITMAP, true);
}

void CMFCButton::SetCheckedImage(HICON hIcon, BOOL bAutoDestroy, HICON hIconHot, HICON hIconDisabled, BOOL) {
    SetImages(Checked, hIcon, hIconHot, hIconDisabled, IMAGE_ICON, bAutoDestroy != FALSE);
}

void CMFCButton::SetCheckedImage(HBITMAP hBitmap, BOOL bAutoDestroy, HBITMAP hBitmapHot, BOOL,
                                 HBITMAP hBitmapDisabled) {
    SetImages(Checked, hBitmap, hBitmapHot, hBitmapDisabled, IMAGE_BITMAP, bAutoDestroy != FALSE);
}

void CMFCButton::SetCheckedImage(UINT uiBmpResId, UINT uiBmpHotResId, UINT uiBmpDsblResID) {
    SetImages(Checked, LoadResourceBitmap(uiBmpResId), LoadResourceBitmap(uiBmpHotResId),
              LoadResourceBitmap(uiBmpDsblResID), IMAGE_BITMAP, true);
}

// Without a window the colour is only stored; OnPaint hands it over later.
void CMFCButton::SetFaceColor(COLORREF crFace, BOOL bRedraw) {
    m_clrFace = crFace;
    if (m_hWnd != nullptr) {
        SyncAppearance(bRedraw);
    }
}

CSize CMFCButton::SizeToContent(BOOL bCalcOnly) {
    if (m_hWnd == nullptr) {
        return CSize();
    }
    // The window measures with the look it was last given, so fields set directly since the last
    // paint must reach it before the question is asked.
    SyncAppearance(FALSE);
    SIZE size{0, 0};
    SendMessage(BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&size));
    if (!bCalcOnly) {
        SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return CSize(size);
}

// The handles in the result are borrowed from m_images and stay valid only until the slot is
// reset.
ButtonAppearance CMFCButton::BuildAppearance() const {
    ButtonAppearance look;
    look.face = m_clrFace;
    switch (m_nFlatStyle) {
        case BUTTONSTYLE_FLAT:
            look.frame = ButtonFrame::Flat;
            break;
        case BUTTONSTYLE_SEMIFLAT:
            look.frame = ButtonFrame::SemiFlat;
            break;
        case BUTTONSTYLE_NOBORDERS:
            look.frame = ButtonFrame::None;
            break;
        // BUTTONSTYLE_3D lands here, as does any value outside the enum.
        default:
            look.frame = ButtonFrame::Raised;
            break;
    }
    look.textAlign = m_nAlignStyle == ALIGN_LEFT    ? ButtonTextAlign::Left
                     : m_nAlignStyle == ALIGN_RIGHT ? ButtonTextAlign::Right
                                                    : ButtonTextAlign::Center;
    look.image = m_images[Plain].View();
    look.hotImage = m_images[Hot].View();
    look.disabledImage = m_images[Disabled].View();
    look.checkedImage = m_images[Checked].View();
    look.drawFocus = m_bDrawFocus != FALSE;
    return look;
}

// BuildAppearance is virtual, so a derived button's additions are included. The look lives on this
// stack frame, which works because SendMessage returns only after the window has handled the
// message; a posted message would carry a dangling pointer.
void CMFCButton::SyncAppearance(BOOL bRedraw) {
    ButtonAppearance look = BuildAppearance();
    SendMessage(BCM_SETAPPEARANCE, static_cast<WPARAM>(bRedraw), reinterpret_cast<LPARAM>(&look));
}

void CMFCButton::OnPaint() {
    // Passes FALSE because a paint is already running; asking for another one from here could
    // repeat without end. Default then draws with the look just sent.
    SyncAppearance(FALSE);
    Default();
}

void CMFCButton::OnNcDestroy() {
    // The window goes before the object: it must not keep handles that the object frees.
    ButtonAppearance none;
    SendMessage(BCM_SETAPPEARANCE, FALSE, reinterpret_cast<LPARAM>(&none));
    Default();
}

// --- CMFCMenuButton ---------------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CMFCMenuButton, CMFCButton)

BEGIN_MESSAGE_MAP(CMFCMenuButton, CMFCButton)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_KEYDOWN()
ON_MESSAGE(WM_GETDLGCODE, &CMFCMenuButton::OnGetDlgCodeMessage)
ON_MESSAGE(BM_CLICK, &CMFCMenuButton::OnClickMessage)
END_MESSAGE_MAP()

CMFCMenuButton::CMFCMenuButton()
    : m_hMenu(nullptr), m_bOSMenu(TRUE), m_bRightArrow(FALSE), m_bStayPressed(FALSE), m_nMenuResult(0) {}

CMFCMenuButton::~CMFCMenuButton() = default;

ButtonAppearance CMFCMenuButton::BuildAppearance() const {
    ButtonAppearance look = CMFCButton::BuildAppearance();
    look.dropArrow = true;
    return look;
}

// Runs the menu modally and returns once it has closed. The result is cleared first, so a missing
// menu, a disabled button or a cancelled menu all leave 0 in m_nMenuResult.
void CMFCMenuButton::OnShowMenu() {
    m_nMenuResult = 0;
    if (m_hMenu == nullptr || !IsWindowEnabled()) {
        return;
    }
    CRect rc;
    GetWindowRect(&rc);
    SendMessage(BM_SETSTATE, TRUE, 0);
    // TPM_RETURNCMD makes the call return the chosen id, or 0 for none, instead of sending the
    // menu's own WM_COMMAND to the button.
    UINT flags = TPM_RETURNCMD | TPM_LEFTALIGN;
    // For a button with left 10, top 20, right 110 and bottom 45, the menu opens at (10, 45), or
    // at (110, 20) with m_bRightArrow.
    int x = m_bRightArrow ? rc.right : rc.left;
    int y = m_bRightArrow ? rc.top : rc.bottom;
    // A menu that has no room below the button opens above it, never over it.
    TPMPARAMS params{sizeof(TPMPARAMS), rc};
    UINT command = static_cast<UINT>(::TrackPopupMenuEx(m_hMenu, flags, x, y, m_hWnd, &params));
    // Messages are dispatched while the menu is open, so the window may be destroyed by now. In
    // that case the choice is dropped and the parent is not told.
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd)) {
        return;
    }
    SendMessage(BM_SETSTATE, FALSE, 0);
    // Stored before the parent is notified, because its handler reads the choice from here.
    m_nMenuResult = static_cast<int>(command);
    if (command != 0) {
        if (CWnd* parent = GetParent()) {
            // The message carries the button's id, not the command's: if button 1001 yields
            // command 40010, the parent gets BN_CLICKED from 1001 and finds 40010 in
            // m_nMenuResult.
            parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), BN_CLICKED),
                                reinterpret_cast<LPARAM>(m_hWnd));
        }
    }
}

// Default is not called, so the button class does not start its own press and release handling for
// this click.
void CMFCMenuButton::OnLButtonDown(UINT, CPoint) {
    if (CWnd::GetFocus() != this) {
        SetFocus();
    }
    OnShowMenu();
}

// A click from outside (an assistive technology's action) opens the menu, as a click with the pointer does.
LRESULT CMFCMenuButton::OnClickMessage(WPARAM, LPARAM) {
    OnShowMenu();
    return 0;
}

// The second press of a quick pair arrives as a double click; it is treated as one more press, so
// it is not lost.
void CMFCMenuButton::OnLButtonDblClk(UINT nFlags, CPoint point) {
    OnLButtonDown(nFlags, point);
}

void CMFCMenuButton::OnKeyDown(UINT nChar, UINT, UINT) {
    if (nChar == VK_SPACE || nChar == VK_RETURN || nChar == VK_DOWN) {
        OnShowMenu();
        // Returning without Default keeps the button from also treating the key as a press of its
        // own.
        return;
    }
    Default();
}

// Mapped as a raw message because the handler of AfxCrack_GetDlgCode gets no arguments, while this
// one needs the key in wParam and the MSG in lParam. The bits that Default reports are kept, and
// lParam may be null when no particular message is being asked about.
LRESULT CMFCMenuButton::OnGetDlgCodeMessage(WPARAM wParam, LPARAM lParam) {
    LRESULT code = Default();
    // Enter and Down open the menu instead of pressing the dialog's default button or moving the focus.
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (msg != nullptr && msg->message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_DOWN)) {
        code |= DLGC_WANTMESSAGE;
    }
    return code;
}
