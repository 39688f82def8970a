// Dialog helpers by control id, and the dialog units of a dialog.

#include "DialogState.h"

#include "ControlPaint.h"
#include "ControlsTheme.h"
#include "DialogUnits.h"
#include "WinUser.h"

// A missing control gives 0, just like a message answered with 0, so IsDlgButtonChecked reports a
// missing button as unchecked.
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    return control != nullptr ? SendMessageW(control, message, wParam, lParam) : 0;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
    HWND control = GetDlgItem(dialog, id);
    return control != nullptr ? SetWindowTextW(control, text) : FALSE;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND control = GetDlgItem(dialog, id);
    if (control == nullptr) {
        return FALSE;
    }
    // The control's answer is ignored: TRUE says only that the id was found.
    SendMessageW(control, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    travik::controls::DialogState* state = travik::controls::DialogStateOf(dialog);
    // The conversion needs the units kept in the dialog's state, so a window without one gives
    // FALSE and leaves the rectangle untouched.
    if (state == nullptr || rect == nullptr) {
        return FALSE;
    }
    *rect = travik::controls::DluRectToPixels(state->units, *rect);
    return TRUE;
}

LONG GetDialogBaseUnits() {
    using namespace travik::controls;
    // Measured with the interface font, not a dialog's own; for a dialog in another font,
    // MapDialogRect is the one to use.
    BaseUnits units = MeasureBaseUnits(kUiFontFace, static_cast<int>(kUiFontPoints), ScreenDpi());
    return MAKELONG(static_cast<WORD>(units.cx), static_cast<WORD>(units.cy));
}
