/*
 * Supplies a dialog template with many kinds of control and a dialog procedure that writes what it
 * receives into a DialogLog. The creator passes the log as the creation parameter; WM_INITDIALOG
 * attaches it to the window as a property, and later messages find it there until WM_NCDESTROY
 * takes it off. The log stays the caller's and must outlive the dialog. Separately, a pixel count
 * over a screen rectangle lets tests tell drawn text from an empty background.
 */
#include "ControlsTestSupport.h"

#include <algorithm>
#include <cstdlib>

namespace controls_test {

namespace {

constexpr const wchar_t* kLogProperty = L"controls_test.log";

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// The order is both tab order and z-order, and WS_GROUP opens a group that runs to the next item
// with that style. So the arrow-key group of the first push button ends with the check box, and
// the group box closes the radio group. The focus and group tests depend on this order and these
// styles.
constexpr DialogItemTemplate kEveryControl[] = {
    {kPushId, L"button", L"&Push", 7, 7, 60, 16, kChild | BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP},
    {kSecondPushId, L"button", L"Second", 72, 7, 60, 16, kChild | BS_PUSHBUTTON | WS_TABSTOP},
    {kPushLikeId, L"button", L"Push-like", 137, 7, 60, 16, kChild | BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP},
    {kCheckId, L"button", L"&Check box", 7, 30, 80, 12, kChild | BS_AUTOCHECKBOX | WS_TABSTOP},
    {kRadio1Id, L"button", L"Radio &one", 92, 30, 60, 12, kChild | BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP},
    {kRadio2Id, L"button", L"Radio two", 157, 30, 60, 12, kChild | BS_AUTORADIOBUTTON},
    {kGroupId, L"button", L"Group", 7, 46, 236, 52, kChild | BS_GROUPBOX | WS_GROUP},
    {kStaticId, L"static", L"A static text long enough to wrap over two lines", 14, 58, 110, 20, kChild | SS_LEFT},
    {kBorderedStaticId, L"static", L"Bordered", 130, 58, 106, 14, kChild | SS_CENTER | WS_BORDER},
    {kTrackbarId, L"msctls_trackbar32", L"", 14, 80, 100, 14, kChild | TBS_BOTH | TBS_NOTICKS | WS_TABSTOP | WS_GROUP},
    {kNoTabTrackbarId, L"msctls_trackbar32", L"", 130, 80, 106, 14, kChild | TBS_BOTH | TBS_NOTICKS},
    {kDisabledId, L"button", L"Disabled", 7, 104, 60, 16, kChild | BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED},
    {kImageId, L"button", L"", 72, 102, 30, 22, kChild | BS_PUSHBUTTON | BS_ICON | WS_TABSTOP},
    {IDOK, L"button", L"OK", 138, 138, 50, 16, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
    {IDCANCEL, L"button", L"Cancel", 193, 138, 50, 16, kChild | BS_PUSHBUTTON | WS_TABSTOP},
};

// The size of 250 by 160 dialog units is repeated as numbers in the dialog units test, so both
// change together.
constexpr DialogTemplate kEveryControlTemplate = {
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    0,
    10,
    10,
    250,
    160,
    L"Every control",
    L"MS Shell Dlg",
    8,
    0,
    0,
    1,
    kEveryControl,
};

// Null until WM_INITDIALOG has attached the log, and again after WM_NCDESTROY has removed it.
DialogLog* LogOf(HWND dialog) {
    return static_cast<DialogLog*>(GetPropW(dialog, kLogProperty));
}

}  // namespace

// Needs a DialogLog as the creation parameter, since WM_INITDIALOG uses it without a check. The
// return value only says whether a message was handled.
INT_PTR CALLBACK RecordingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            auto* log = reinterpret_cast<DialogLog*>(lParam);
            // The log is attached and its dialog handle filled in before onInit runs, so whatever
            // onInit sets off is recorded and can use log.dialog.
            SetPropW(dialog, kLogProperty, log);
            log->dialog = dialog;
            if (log->onInit) {
                log->onInit(dialog);
            }
            // TRUE lets the dialog manager focus the first tab stop. FALSE keeps the focus that
            // onInit has set.
            return log->focusFirst ? TRUE : FALSE;
        }
        case WM_COMMAND: {
            DialogLog* log = LogOf(dialog);
            if (log == nullptr) {
                return FALSE;
            }
            int id = LOWORD(wParam);
            int code = HIWORD(wParam);
            log->commands.emplace_back(id, code);
            bool ends =
                id == IDOK || id == IDCANCEL || std::find(log->endOn.begin(), log->endOn.end(), id) != log->endOn.end();
            // The command is already recorded, even if it ends the dialog. BN_CLICKED is 0, which
            // is also the code sent for Enter and Escape, so keys end the dialog just as clicks
            // do.
            if (ends && code == BN_CLICKED) {
                EndDialog(dialog, id);
            }
            return TRUE;
        }
        case WM_NOTIFY: {
            DialogLog* log = LogOf(dialog);
            if (log == nullptr) {
                return FALSE;
            }
            log->notifications.push_back(reinterpret_cast<const NMHDR*>(lParam)->code);
            // The sender of WM_NOTIFY gets its result from this slot. The TRUE below only tells
            // the dialog manager to use it.
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, log->notifyResult);
            return TRUE;
        }
        case WM_TIMER:
            if (DialogLog* log = LogOf(dialog)) {
                ++log->timerTicks;
                return TRUE;
            }
            return FALSE;
        case WM_NCDESTROY:
            // A window's properties have to be removed before it is gone, and this is its last
            // message.
            RemovePropW(dialog, kLogProperty);
            return FALSE;
        default:
            return FALSE;
    }
}

const DialogTemplate& EveryControlTemplate() {
    return kEveryControlTemplate;
}

// The right and bottom edges are excluded, so an empty rectangle gives 0. A pixel counts when its
// worst channel is off by more than the tolerance: against white with 24, 0xE7E7E7 (off by 24)
// does not count but 0xE6E6E6 (off by 25) does.
int PixelsUnlike(Backend::HeadlessDriver& driver, RECT screen, std::uint32_t rgb, int tolerance) {
    int count = 0;
    for (int y = screen.top; y < screen.bottom; ++y) {
        for (int x = screen.left; x < screen.right; ++x) {
            std::uint32_t p = driver.pixel({x, y});
            // The channels become signed before the subtraction, as an unsigned difference below
            // zero would wrap to a huge value.
            int dr = std::abs(static_cast<int>((p >> 16) & 0xFF) - static_cast<int>((rgb >> 16) & 0xFF));
            int dg = std::abs(static_cast<int>((p >> 8) & 0xFF) - static_cast<int>((rgb >> 8) & 0xFF));
            int db = std::abs(static_cast<int>(p & 0xFF) - static_cast<int>(rgb & 0xFF));
            if (std::max({dr, dg, db}) > tolerance) {
                ++count;
            }
        }
    }
    return count;
}

}  // namespace controls_test
