// The dialog class "#32770": the dialog procedure's host, the default push button, focus keeping across
// activation, and EndDialog.
//
// Every message goes to the dialog procedure first. When it returns TRUE the message is handled and its result is
// what the procedure left in DWLP_MSGRESULT (or, for the few messages that answer directly, the procedure's own
// return value); when it returns FALSE the class's default handling below runs.

#include "DialogState.h"
#include "StandardClasses.h"

#include "ControlMessages.h"
#include "ControlPaint.h"
#include "WindowState.h"
#include "WinUser.h"

#include <memory>

namespace travik::controls {

// The class is checked before the state is read, so a window of another class gives null here.
// EndDialog and the focus functions rely on that to ignore windows that are not dialogs.
DialogState* DialogStateOf(HWND dialog) {
    if (dialog == nullptr || !IsWindowOfClass(dialog, kDialogClass)) {
        return nullptr;
    }
    return StateOf<DialogState>(dialog);
}

namespace {

// For these messages a non-zero return goes straight back to the sender. A brush returned for
// WM_CTLCOLORSTATIC would otherwise be lost, because DWLP_MSGRESULT is cleared before the
// procedure runs.
bool AnswersDirectly(UINT message) {
    return message == WM_INITDIALOG || message == WM_QUERYDRAGICON || message == WM_CTLCOLORSTATIC;
}

bool IsPushButton(HWND control) {
    if (control == nullptr || !IsWindowOfClass(control, kButtonClass)) {
        return false;
    }
    // The button type is a number in the low style bits, not a set of flags, so it has to be
    // masked out and compared as a whole.
    DWORD type = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE)) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

HWND DefaultButton(HWND dialog, const DialogState& state) {
    if (state.defaultId == 0) {
        return nullptr;
    }
    HWND button = GetDlgItem(dialog, state.defaultId);
    // The stored id may belong to no control, or to one that is not a push button. Both count as
    // having no default button.
    return IsPushButton(button) ? button : nullptr;
}

void SetButtonDefaultLook(HWND button, bool isDefault) {
    DWORD style = static_cast<DWORD>(GetWindowLongPtrW(button, GWL_STYLE));
    DWORD type = style & BS_TYPEMASK;
    DWORD wanted = isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    // Comparing first avoids a needless repaint, since BM_SETSTYLE is sent with its redraw
    // argument set and UpdateDefaultButton calls this for each push button among the children.
    if (type != wanted) {
        SendMessageW(button, BM_SETSTYLE, wanted, TRUE);
    }
}

// The remembered control is a bare handle. Since it was stored, the control may have been
// destroyed, hidden or disabled, so it is checked again before it gets the focus.
bool IsUsableFocus(HWND dialog, HWND control) {
    return control != nullptr && IsWindow(control) && IsChild(dialog, control) && IsWindowVisible(control) &&
           IsWindowEnabled(control);
}

void RestoreFocus(HWND dialog, DialogState& state) {
    HWND focus = GetFocus();
    // When the focus is already inside the dialog it is recorded and left alone. Moving it here
    // would override a control that was just given the focus.
    if (focus != nullptr && IsChild(dialog, focus)) {
        state.lastFocus = focus;
        return;
    }
    HWND target = IsUsableFocus(dialog, state.lastFocus) ? state.lastFocus : GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (target != nullptr) {
        DialogSetFocus(dialog, target);
    }
}

LRESULT GetDefaultId(const DialogState& state) {
    if (state.defaultId != 0) {
        // The id goes in the low word and DC_HASDEFID in the high word, so a caller can tell a
        // real answer from the 0 that means no default button.
        return MAKELONG(static_cast<WORD>(state.defaultId), DC_HASDEFID);
    }
    return 0;
}

void SetDefaultId(HWND dialog, DialogState& state, int id) {
    state.defaultId = id;
    // The id is stored first because the update reads it. A push button that has the focus keeps
    // the default look, and the new default shows once the focus leaves the push buttons.
    UpdateDefaultButton(dialog, GetFocus());
}

// A non-zero low word of lParam means wParam is the handle of the control to focus. Otherwise
// wParam gives the direction: zero moves to the next tab stop, non-zero to the previous one.
void NextDialogControl(HWND dialog, WPARAM wParam, LPARAM lParam) {
    HWND target;
    if (LOWORD(static_cast<DWORD_PTR>(lParam)) != 0) {
        target = reinterpret_cast<HWND>(wParam);
    } else {
        HWND focus = GetFocus();
        // A focus outside this dialog is no starting point for the search, so null is passed
        // instead.
        if (focus != nullptr && !IsChild(dialog, focus)) {
            focus = nullptr;
        }
        target = GetNextDlgTabItem(dialog, focus, wParam != 0 ? TRUE : FALSE);
    }
    if (target != nullptr && IsChild(dialog, target)) {
        DialogSetFocus(dialog, target);
    }
}

// Closing is turned into a Cancel click, which the dialog procedure decides on. A disabled Cancel
// button blocks it. Without a Cancel button the command is still posted, with a null control
// handle.
void PostCancel(HWND dialog) {
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (cancel != nullptr && !IsWindowEnabled(cancel)) {
        return;
    }
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
}

LRESULT DefaultDialogMessage(HWND dialog, DialogState* state, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages can arrive before WM_NCCREATE has attached the state, and these get the system's
    // default handling.
    if (state == nullptr) {
        return DefWindowProcW(dialog, message, wParam, lParam);
    }
    switch (message) {
        case WM_GETACCESSIBLEINFO:
            if (auto* info = reinterpret_cast<ACCESSIBLEINFO*>(lParam)) {
                // A role already set by the dialog procedure is kept. The procedure must return
                // FALSE after setting it, so that the modal flag below is still filled in.
                if (info->role == AccessibleRole::Unknown) {
                    info->role = AccessibleRole::Dialog;
                }
                info->modal = state->run != nullptr ? TRUE : FALSE;
                return TRUE;
            }
            return FALSE;
        case WM_ERASEBKGND:
            EraseWithDialogFace(dialog, reinterpret_cast<HDC>(wParam));
            return 1;
        case WM_PAINT: {
            PaintSession paint(dialog);
            FillBox(paint.Graphics(), paint.Client(), colors::kDialogFace);
            return 0;
        }
        case WM_CLOSE:
            PostCancel(dialog);
            return 0;
        case WM_COMMAND:
        case WM_CTLCOLORSTATIC:
            return 0;
        case DM_GETDEFID:
            return GetDefaultId(*state);
        case DM_SETDEFID:
            SetDefaultId(dialog, *state, static_cast<int>(wParam));
            return TRUE;
        case WM_NEXTDLGCTL:
            NextDialogControl(dialog, wParam, lParam);
            return 0;
        case kCheckDefaultButtonMessage:
            UpdateDefaultButton(dialog, reinterpret_cast<HWND>(wParam));
            return 0;
        case WM_ACTIVATE:
            // On deactivation the focused control is remembered, so that RestoreFocus can return
            // to it on the next activation.
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus != nullptr && IsChild(dialog, focus)) {
                    state->lastFocus = focus;
                }
                return 0;
            }
            RestoreFocus(dialog, *state);
            return 0;
        case WM_SETFOCUS:
            RestoreFocus(dialog, *state);
            return 0;
        default:
            return DefWindowProcW(dialog, message, wParam, lParam);
    }
}

// The run must be marked before the state that points to it is freed. hasResult stays as it was,
// which tells the loop's caller whether EndDialog supplied a result.
void OnNcDestroy(HWND dialog) {
    DialogState* state = StateOf<DialogState>(dialog);
    if (state != nullptr && state->run != nullptr) {
        // A dialog destroyed without EndDialog still ends its modal loop.
        state->run->ended = true;
    }
    DestroyState<DialogState>(dialog);
}

}  // namespace

void DialogSetFocus(HWND dialog, HWND control) {
    if (control == nullptr) {
        return;
    }
    if (DialogState* state = DialogStateOf(dialog)) {
        // Recorded before SetFocus, which sends messages synchronously, so that handlers running
        // inside that call already see the new control.
        state->lastFocus = control;
    }
    SetFocus(control);
    UpdateDefaultButton(dialog, control);
}

// At most one button is emphasised. With OK as the default, focusing Cancel moves the look to
// Cancel, and moving on to an edit field gives it back to OK.
void UpdateDefaultButton(HWND dialog, HWND focus) {
    DialogState* state = DialogStateOf(dialog);
    if (state == nullptr) {
        return;
    }
    HWND emphasised = (IsPushButton(focus) && IsChild(dialog, focus)) ? focus : DefaultButton(dialog, *state);
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsPushButton(child)) {
            SetButtonDefaultLook(child, child == emphasised);
        }
    }
}

LRESULT DialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto state = std::make_unique<DialogState>();
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        if (create != nullptr && create->lpCreateParams != nullptr) {
            state->units = static_cast<const DialogCreateParams*>(create->lpCreateParams)->units;
        }
        if (AttachState(hwnd, std::move(state)) == nullptr) {
            // Returning FALSE from WM_NCCREATE makes the window's creation fail, so no dialog goes
            // on without its state.
            return FALSE;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    DialogState* state = StateOf<DialogState>(hwnd);
    if (state != nullptr && state->proc != nullptr) {
        DLGPROC proc = state->proc;
        // Cleared so that a handled message with no explicit result yields 0. A message sent to
        // the same dialog from inside the procedure clears the slot again, so a procedure should
        // set its result last.
        SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, 0);
        INT_PTR handled = proc(hwnd, message, wParam, lParam);
        // The procedure sees WM_NCDESTROY first and can drop its own data. The state is then freed
        // whatever the procedure returned.
        if (message == WM_NCDESTROY) {
            OnNcDestroy(hwnd);
            return DefWindowProcW(hwnd, message, wParam, lParam);
        }
        if (handled != 0) {
            if (AnswersDirectly(message)) {
                return handled;
            }
            return IsWindow(hwnd) ? GetWindowLongPtrW(hwnd, DWLP_MSGRESULT) : 0;
        }
        // The procedure may have destroyed the dialog.
        state = IsWindow(hwnd) ? StateOf<DialogState>(hwnd) : nullptr;
        if (state == nullptr) {
            return 0;
        }
    } else if (message == WM_NCDESTROY) {
        OnNcDestroy(hwnd);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return DefaultDialogMessage(hwnd, state, message, wParam, lParam);
}

}  // namespace travik::controls

// Records the result, frees the owner and hides the dialog, but does not destroy the window. For a
// dialog without a modal loop there is no run to mark, and the result is dropped.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    using namespace travik::controls;
    DialogState* state = DialogStateOf(dialog);
    if (state == nullptr) {
        return FALSE;
    }
    if (state->run != nullptr) {
        state->run->ended = true;
        state->run->hasResult = true;
        state->run->result = result;
    }
    // Give the owner back its input before the dialog disappears, so that it becomes the active window again.
    if (state->ownerDisabled && IsWindow(state->owner)) {
        EnableWindow(state->owner, TRUE);
        state->ownerDisabled = false;
    }
    ShowWindow(dialog, SW_HIDE);
    // Wake the modal loop if it waits for a message.
    PostMessageW(dialog, WM_NULL, 0, 0);
    return TRUE;
}
