#pragma once
// Messages of the standard controls beyond the classic constants, for the framework classes above them.
//
// The button's appearance message carries what the framework's feature-pack buttons add to a plain button: a face
// colour, a flat frame, images for the checked, hot and disabled states, a drop-down arrow. The button window
// draws all of it, so every button looks alike whoever sets it up.

#include "WinConstants.h"
#include "WinTypes.h"

// --- Buttons ----------------------------------------------------------------------------------------------------
constexpr UINT BCM_FIRST = 0x1600;
// lParam: SIZE* that receives the size the button needs for its text and image. Returns TRUE.
constexpr UINT BCM_GETIDEALSIZE = BCM_FIRST + 0x0001;
// wParam: TRUE to repaint now; lParam: const ButtonAppearance*. The button copies it; the handles stay the
// caller's.
constexpr UINT BCM_SETAPPEARANCE = BCM_FIRST + 0x0080;
// BM_GETSTATE also reports the pointer hovering over the button.
constexpr WPARAM BST_HOT = 0x0200;

// A face colour of CLR_DEFAULT keeps the look's own face.
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

enum class ButtonFrame : int {
    Raised = 0,    // a border at all times
    Flat = 1,      // a border only while hot, pressed or focused
    SemiFlat = 2,  // as Raised
    None = 3,      // never a border
};

enum class ButtonTextAlign : int { Left = 0, Right = 1, Center = 2 };

struct ButtonImage {
    HANDLE handle = nullptr;  // HBITMAP or HICON
    UINT type = IMAGE_BITMAP;
};

struct ButtonAppearance {
    COLORREF face = CLR_DEFAULT;
    ButtonFrame frame = ButtonFrame::Raised;
    ButtonTextAlign textAlign = ButtonTextAlign::Center;
    ButtonImage image;          // replaces the BM_SETIMAGE image when set
    ButtonImage hotImage;       // while the pointer is over the button
    ButtonImage disabledImage;  // while the button is disabled (else the image drawn faded)
    ButtonImage checkedImage;   // while a check box or push-like check box is checked
    bool dropArrow = false;     // a menu button's arrow at the right
    bool drawFocus = true;
};

// --- Statics --------------------------------------------------------------------------------------------------
constexpr UINT STM_GETICON = 0x0171;
// Sent by a static to its parent before it paints: wParam the paint's HDC, lParam the static. A parent that
// returns a brush has the static's background filled with it; 0 keeps the look's face.
constexpr UINT WM_CTLCOLORSTATIC = 0x0138;

// --- Trackbars --------------------------------------------------------------------------------------------------
constexpr UINT TBM_SETRANGEMIN = WM_USER + 7;
constexpr UINT TBM_SETRANGEMAX = WM_USER + 8;
constexpr UINT TBM_SETPAGESIZE = WM_USER + 21;
constexpr UINT TBM_GETPAGESIZE = WM_USER + 22;
constexpr UINT TBM_SETLINESIZE = WM_USER + 23;
constexpr UINT TBM_GETLINESIZE = WM_USER + 24;

namespace travik::controls {
// The scroll notification a trackbar sends its parent when its position changes, with the request in the low word
// of wParam and the trackbar's window as lParam.
constexpr UINT kTrackbarScrollMessage = 0x0114;  // WM_HSCROLL
constexpr WORD TB_LINEUP = 0;
constexpr WORD TB_LINEDOWN = 1;
constexpr WORD TB_PAGEUP = 2;
constexpr WORD TB_PAGEDOWN = 3;
constexpr WORD TB_THUMBPOSITION = 4;
constexpr WORD TB_TOP = 6;
constexpr WORD TB_BOTTOM = 7;
constexpr WORD TB_ENDTRACK = 8;
}  // namespace travik::controls
