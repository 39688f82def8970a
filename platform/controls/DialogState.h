#pragma once
// The dialog manager's own record of one dialog window (internal to the controls layer).

#include "DialogUnits.h"
#include "WinUser.h"

namespace travik::controls {

// What a modal loop waits for; lives on the stack of the call that runs the loop.
struct ModalRun {
    bool ended = false;      // EndDialog was called, or the dialog was destroyed
    bool hasResult = false;  // EndDialog was called
    INT_PTR result = 0;
};

struct DialogState {
    static constexpr const wchar_t* kPropertyName = L"travik.dialog";

    DLGPROC proc = nullptr;
    BaseUnits units;
    int defaultId = 0;         // the default push button's id, 0 when there is none
    HWND lastFocus = nullptr;  // the control that had the focus when the dialog was last deactivated
    ModalRun* run = nullptr;   // set while a modal loop runs for the dialog
    HWND owner = nullptr;      // the owner a modal dialog disabled, to enable again at its end
    bool ownerDisabled = false;
};

// What CreateWindowEx hands the dialog class on WM_NCCREATE.
struct DialogCreateParams {
    BaseUnits units;
};

DialogState* DialogStateOf(HWND dialog);

// The dialog manager's moves of the focus: the control gets the focus and the default push button follows it.
void DialogSetFocus(HWND dialog, HWND control);
// Makes the push button that has the focus, or else the dialog's default button, the one drawn as default.
void UpdateDefaultButton(HWND dialog, HWND focus);

// A control asks its dialog to call UpdateDefaultButton with wParam as the window getting the focus.
inline constexpr UINT kCheckDefaultButtonMessage = WM_USER + 0x3C71;

// Nested loops tell their owner with WM_ENTERIDLE when the queue runs empty, with one of these as wParam.
inline constexpr WPARAM kIdleDialogBox = 0;
inline constexpr WPARAM kIdleMenu = 2;

}  // namespace travik::controls
