// Dialog template 103: the demonstration dialog. The order of the items is the tab and z-order.

#include "DemoResources.h"
#include "Resource.h"
#include "WinConstants.h"

namespace TravikDemo {
namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// WS_TABSTOP is left for each row to add: of the four sliders only IDC_SLIDER_DOUBLE goes without
// it, so Tab passes it by.
constexpr DWORD kSlider = kChild | TBS_BOTH | TBS_NOTICKS;
// BS_ICON shows an image instead of text, so these rows have empty captions and InitButtons
// supplies the picture and the accessible name.
constexpr DWORD kImageButton = kChild | BS_PUSHBUTTON | BS_ICON | WS_TABSTOP;
constexpr wchar_t kButton[] = L"button";
constexpr wchar_t kStatic[] = L"static";
constexpr wchar_t kTrackbar[] = L"msctls_trackbar32";

// Each row gives id, class, text, x, y, width, height and style, in dialog units that scale with
// the font. IDOK stands first and so takes the initial focus. IDC_STATIC is shared by rows that
// the dialog never looks up by id. The Test slider spans 94 to 389 inside its group box, 7 to 405,
// which leaves 87 units on the left and 16 on the right before HorizontalBand stops "Move Left"
// and "Move Right".
constexpr DialogItemTemplate kItems[] = {
    {IDOK, kButton, L"OK", 266, 318, 50, 23, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP},
    {IDCANCEL, kButton, L"Cancel", 335, 318, 50, 23, kChild | BS_PUSHBUTTON | WS_TABSTOP},
    {IDC_SLIDER_SHORT, kTrackbar, L"", 223, 37, 154, 22, kSlider | WS_TABSTOP},
    {IDC_SLIDER_DOUBLE, kTrackbar, L"", 224, 90, 154, 22, kSlider},
    {IDC_ENABLE_SLIDERS, kButton, L"Enable Sliders", 7, 37, 56, 23,
     kChild | BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP},
    {IDC_STATIC, kButton, L"", 71, 26, 334, 44, kChild | BS_GROUPBOX | BS_FLAT},
    {IDC_STATIC, kButton, L"", 71, 79, 334, 44, kChild | BS_GROUPBOX | BS_FLAT},
    {IDC_SHORT_POS, kStatic, L"", 93, 38, 114, 20, kChild | SS_LEFT | WS_BORDER | WS_GROUP},
    {IDC_DOUBLE_POS, kStatic, L"", 93, 91, 114, 20, kChild | SS_LEFT | WS_BORDER | WS_GROUP},
    {IDC_SLIDER_TEST, kTrackbar, L"", 94, 158, 295, 86, kSlider | WS_TABSTOP},
    {IDC_SLIDER_LONG, kTrackbar, L"", 94, 297, 295, 14, kSlider | WS_TABSTOP},
    {IDC_NARROW, kButton, L"", 93, 251, 37, 26, kImageButton},
    {IDC_WIDEN, kButton, L"", 174, 251, 37, 26, kImageButton},
    {IDC_MOVE_LEFT, kButton, L"", 255, 251, 37, 26, kImageButton},
    {IDC_MOVE_RIGHT, kButton, L"", 336, 251, 37, 26, kImageButton},
    {IDC_TALLER, kButton, L"", 24, 216, 37, 26, kImageButton},
    {IDC_SHORTER, kButton, L"", 25, 182, 37, 26, kImageButton},
    {IDC_SLIDER_COLOR, kButton, L"", 24, 250, 37, 26, kImageButton | BS_NOTIFY},
    {IDC_STATIC, kStatic, L"Slider Color", 22, 277, 37, 8, kChild | SS_CENTER | WS_GROUP},
    {IDC_TEST_OPTIONS, kButton, L"Test Options", 9, 147, 59, 23, kChild | BS_PUSHBUTTON | WS_TABSTOP},
    {IDC_PRECISION, kButton, L"Precision", 7, 89, 56, 23, kChild | BS_PUSHBUTTON | WS_TABSTOP},
    {IDC_TEST_GROUP, kButton, L"", 7, 124, 398, 164, kChild | BS_GROUPBOX | WS_GROUP},
    {IDC_BAD_PARAMS, kButton, L"Bad Params", 17, 318, 50, 23, kChild | BS_PUSHBUTTON | WS_TABSTOP},
};

}  // namespace

// Visible to other source files only because the header declares it extern; constexpr alone would
// give it internal linkage.
constexpr DialogTemplate kDemoDialogTemplate = {
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_SHELLFONT,
    WS_EX_APPWINDOW,
    0,
    0,
    419,
    375,
    L"Travik",
    L"MS Shell Dlg",
    8,
    0,
    0,
    1,
    kItems,
};

}  // namespace TravikDemo
