// The "button" class: push buttons, check boxes (also push-like), radio buttons and group boxes.
//
// A click is a left press and a release inside the button, or Space pressed and released while it has the focus;
// an auto check box or radio button changes its check first, then the parent gets BN_CLICKED. Group boxes take no
// input at all: they let the pointer through to what lies below them.
//
// Sections: kinds and images; the parent; clicks; pointer; keys; messages.

#include "ButtonState.h"
#include "DialogState.h"
#include "StandardClasses.h"

#include "WindowState.h"
#include "WinUser.h"

#include <memory>

namespace travik::controls {

// --- Kinds and images -------------------------------------------------------------------------------------------

ButtonKind KindOf(DWORD style) {
    // The type is a number in the low four bits, so it is masked out and compared whole. Types
    // without a case, BS_OWNERDRAW among them, count as push buttons.
    switch (style & BS_TYPEMASK) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case 0x0005:  // BS_3STATE
        case 0x0006:  // BS_AUTO3STATE
            return ButtonKind::CheckBox;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return ButtonKind::Radio;
        case BS_GROUPBOX:
            return ButtonKind::GroupBox;
        default:
            return ButtonKind::Push;
    }
}

// BS_PUSHLIKE has an effect only on check boxes and radio buttons; on a push button or group box
// the bit is ignored.
bool IsPushLike(DWORD style) {
    ButtonKind kind = KindOf(style);
    return (style & BS_PUSHLIKE) != 0 && (kind == ButtonKind::CheckBox || kind == ButtonKind::Radio);
}

// The first state that applies and has an image of its own wins: disabled, then checked, then hot,
// then the normal image. A disabled, checked button without a disabled image thus shows its
// checked one. The image set with BM_SETIMAGE comes last, and the result's handle may be null.
ButtonImage CurrentImage(const ButtonView& view) {
    const ButtonAppearance& look = view.state->look;
    if (!view.enabled && look.disabledImage.handle != nullptr) {
        return look.disabledImage;
    }
    if (view.checked && look.checkedImage.handle != nullptr) {
        return look.checkedImage;
    }
    if (view.state->hot && look.hotImage.handle != nullptr) {
        return look.hotImage;
    }
    return look.image.handle != nullptr ? look.image : view.state->classicImage;
}

namespace {

// Read afresh from the window on each use, so a style changed by BM_SETSTYLE takes effect with the
// next message.
DWORD StyleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
}

// --- The parent -------------------------------------------------------------------------------------------------

void Notify(HWND hwnd, WORD code) {
    HWND parent = GetParent(hwnd);
    if (parent != nullptr) {
        // The id is cut to 16 bits to fit the low word. The send returns only after the parent has
        // handled it, and its handler may do anything, even destroy this button; the callers here
        // do not touch the button's state afterwards.
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd)), code),
                     reinterpret_cast<LPARAM>(hwnd));
    }
}

bool ParentIsDialog(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    return parent != nullptr && IsWindowOfClass(parent, kDialogClass);
}

// In a dialog the focus has to move through WM_NEXTDLGCTL, so that the dialog can keep its default
// button in step; TRUE says that wParam is a window rather than a direction.
void TakeFocus(HWND hwnd) {
    if (GetFocus() == hwnd) {
        return;
    }
    if (ParentIsDialog(hwnd)) {
        SendMessageW(GetParent(hwnd), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hwnd), TRUE);
    } else {
        SetFocus(hwnd);
    }
}

void Repaint(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
}

// --- Clicks -----------------------------------------------------------------------------------------------------

void UncheckGroupRadios(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    if (parent == nullptr) {
        return;
    }
    // The group is a ring, so the walk ends when it comes back to the start: for A, B, C with B
    // clicked it visits C, then A, then stops. Only auto radio buttons are cleared, and
    // BM_SETCHECK sends no BN_CLICKED, so clearing them does not set off further clicks.
    for (HWND other = GetNextDlgGroupItem(parent, hwnd, FALSE); other != nullptr && other != hwnd;
         other = GetNextDlgGroupItem(parent, other, FALSE)) {
        if (IsWindowOfClass(other, kButtonClass) && (StyleOf(other) & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
            SendMessageW(other, BM_SETCHECK, BST_UNCHECKED, 0);
        }
    }
}

// Shared end of mouse, Space and BM_CLICK. The parent is told last, so its BN_CLICKED handler
// already reads the new check with BM_GETCHECK. Types without a case, such as BS_CHECKBOX, leave
// the check to the program.
void Click(HWND hwnd, ButtonState& state) {
    switch (StyleOf(hwnd) & BS_TYPEMASK) {
        case BS_AUTOCHECKBOX:
            // Anything other than checked becomes checked, including an indeterminate state set
            // earlier with BM_SETCHECK.
            state.check = state.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
            Repaint(hwnd);
            break;
        case 0x0006:  // BS_AUTO3STATE: unchecked, checked, indeterminate
            state.check = state.check == BST_UNCHECKED
                              ? BST_CHECKED
                              : (state.check == BST_CHECKED ? BST_INDETERMINATE : BST_UNCHECKED);
            Repaint(hwnd);
            break;
        case BS_AUTORADIOBUTTON:
            // Clicking a radio button that is already checked changes nothing, but the parent
            // still gets BN_CLICKED.
            if (state.check != BST_CHECKED) {
                state.check = BST_CHECKED;
                Repaint(hwnd);
                UncheckGroupRadios(hwnd);
            }
            break;
        default:
            break;
    }
    NotifyWinEvent(EVENT_OBJECT_STATECHANGE, hwnd, OBJID_CLIENT, CHILDID_SELF);
    Notify(hwnd, BN_CLICKED);
}

// Does nothing when the state stays the same, so repeated moves and repeated key-downs cause
// neither repaints nor accessibility events.
void SetPushed(HWND hwnd, ButtonState& state, bool pushed) {
    if (state.pushed != pushed) {
        state.pushed = pushed;
        Repaint(hwnd);
        NotifyWinEvent(EVENT_OBJECT_STATECHANGE, hwnd, OBJID_CLIENT, CHILDID_SELF);
    }
}

// --- Pointer ----------------------------------------------------------------------------------------------------

bool Inside(HWND hwnd, LPARAM lParam) {
    RECT rc{};
    GetClientRect(hwnd, &rc);
    // While the button has the capture, coordinates can be negative and must be read as signed: a
    // low word of 0xFFFB is -5, not 65531. PtInRect leaves out the right and bottom edges, so in a
    // button 80 wide x = 79 is inside and x = 80 is not.
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return PtInRect(&rc, pt) != 0;
}

void SetHot(HWND hwnd, ButtonState& state, bool hot) {
    // One leave request covers the whole stay of the pointer, so it is made once and remembered.
    // If the request fails, leaveArmed stays false and the next move inside tries again.
    if (hot && !state.leaveArmed) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, hwnd, 0};
        state.leaveArmed = TrackMouseEvent(&track) != 0;
    }
    if (state.hot != hot) {
        state.hot = hot;
        Repaint(hwnd);
    }
}

void OnLeftDown(HWND hwnd, ButtonState& state) {
    // The focus moves first, so its messages and the handlers they run are over before tracking
    // begins. The capture then makes sure that a release outside the button still arrives here.
    TakeFocus(hwnd);
    state.tracking = true;
    SetCapture(hwnd);
    SetPushed(hwnd, state, true);
}

void OnMouseMove(HWND hwnd, ButtonState& state, LPARAM lParam) {
    bool inside = Inside(hwnd, lParam);
    // During a press the button follows the pointer: it pops up when dragged out and goes down
    // again when dragged back in.
    if (state.tracking) {
        SetPushed(hwnd, state, inside);
    }
    SetHot(hwnd, state, inside);
}

void OnLeftUp(HWND hwnd, ButtonState& state, LPARAM lParam) {
    // A release counts only if the press is still being tracked; a press cancelled by losing the
    // focus or the capture ends here without a click.
    if (!state.tracking) {
        return;
    }
    // Cleared before ReleaseCapture, so that the WM_CAPTURECHANGED it causes finds no press to
    // cancel.
    state.tracking = false;
    bool inside = Inside(hwnd, lParam);
    SetPushed(hwnd, state, false);
    if (GetCapture() == hwnd) {
        ReleaseCapture();
    }
    // Comes last, with the capture already given up: the parent may open a dialog from BN_CLICKED,
    // and that dialog needs the mouse.
    if (inside) {
        Click(hwnd, state);
    }
}

// --- Keys -------------------------------------------------------------------------------------------------------

void OnFocusChange(HWND hwnd, ButtonState& state, bool gained, HWND other) {
    // Losing the focus cancels a press, by mouse or by Space, without a click. The pushed flag is
    // set directly because the Repaint below covers it.
    if (!gained) {
        state.spaceDown = false;
        if (state.tracking && GetCapture() == hwnd) {
            state.tracking = false;
            ReleaseCapture();
        }
        state.pushed = false;
    }
    Repaint(hwnd);
    if ((StyleOf(hwnd) & BS_NOTIFY) != 0) {
        Notify(hwnd, gained ? BN_SETFOCUS : BN_KILLFOCUS);
    }
    if (ParentIsDialog(hwnd)) {
        // The dialog is told where the focus is now: on this button when gained, otherwise on the
        // window that takes it, which may be null.
        SendMessageW(GetParent(hwnd), kCheckDefaultButtonMessage, reinterpret_cast<WPARAM>(gained ? hwnd : other), 0);
    }
}

LRESULT DialogCodeOf(DWORD style) {
    switch (KindOf(style)) {
        case ButtonKind::GroupBox:
            return DLGC_STATIC;
        case ButtonKind::Radio:
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case ButtonKind::CheckBox:
            return DLGC_BUTTON;
        case ButtonKind::Push:
            return DLGC_BUTTON |
                   ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    }
    return DLGC_BUTTON;
}

// Bitmap and icon share one slot, so setting either replaces the other. Any other type has no
// slot, and the caller then answers 0.
ButtonImage* ClassicImageSlot(ButtonState& state, WPARAM type) {
    return (type == IMAGE_BITMAP || type == IMAGE_ICON) ? &state.classicImage : nullptr;
}

// --- Messages ---------------------------------------------------------------------------------------------------

LRESULT HandleButtonMessage(HWND hwnd, ButtonState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    bool groupBox = KindOf(StyleOf(hwnd)) == ButtonKind::GroupBox;
    switch (message) {
        case WM_GETACCESSIBLEINFO: {
            auto* info = reinterpret_cast<ACCESSIBLEINFO*>(lParam);
            if (info == nullptr) {
                return FALSE;
            }
            DWORD style = StyleOf(hwnd);
            switch (KindOf(style)) {
                case ButtonKind::GroupBox:
                    info->role = AccessibleRole::Grouping;
                    break;
                case ButtonKind::Radio:
                    info->role = AccessibleRole::RadioButton;
                    info->checkable = TRUE;
                    break;
                case ButtonKind::CheckBox:
                    info->role = IsPushLike(style) ? AccessibleRole::ToggleButton : AccessibleRole::CheckBox;
                    info->checkable = TRUE;
                    break;
                case ButtonKind::Push:
                    info->role = state.look.dropArrow ? AccessibleRole::MenuButton : AccessibleRole::PushButton;
                    break;
            }
            return TRUE;
        }
        case WM_PAINT:
            PaintButton(hwnd, state);
            return 0;
        case WM_ERASEBKGND:
            // Reports the background as erased without drawing, so the button's look comes from
            // PaintButton alone and does not flash between two steps.
            return 1;
        case WM_NCHITTEST:
            // The -1 is HTTRANSPARENT.
            return groupBox ? -1 : DefWindowProcW(hwnd, message, wParam, lParam);
        case WM_GETDLGCODE:
            return DialogCodeOf(StyleOf(hwnd));
        case WM_LBUTTONDOWN:
        // The second press of a double click is handled like a first one, so quick clicking loses
        // no click.
        case WM_LBUTTONDBLCLK:
            if (!groupBox) {
                OnLeftDown(hwnd, state);
            }
            return 0;
        case WM_MOUSEMOVE:
            if (!groupBox) {
                OnMouseMove(hwnd, state, lParam);
            }
            return 0;
        case WM_LBUTTONUP:
            OnLeftUp(hwnd, state, lParam);
            return 0;
        case WM_MOUSELEAVE:
            // The request was used up by this message; with the flag cleared, the next move inside
            // arms it again.
            state.leaveArmed = false;
            SetHot(hwnd, state, false);
            return 0;
        case WM_CAPTURECHANGED:
            // lParam is the window that takes the capture. If it is another one, the press is
            // dropped without a click.
            if (state.tracking && reinterpret_cast<HWND>(lParam) != hwnd) {
                state.tracking = false;
                SetPushed(hwnd, state, false);
            }
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_SPACE && !groupBox) {
                state.spaceDown = true;
                SetPushed(hwnd, state, true);
                return 0;
            }
            break;
        case WM_KEYUP:
            // spaceDown ensures that the press also happened here: when Space goes down in another
            // control and the focus then moves to this button, the release does not click it.
            if (wParam == VK_SPACE && state.spaceDown) {
                state.spaceDown = false;
                SetPushed(hwnd, state, false);
                Click(hwnd, state);
                return 0;
            }
            break;
        case WM_SETFOCUS:
            OnFocusChange(hwnd, state, true, nullptr);
            return 0;
        case WM_KILLFOCUS:
            OnFocusChange(hwnd, state, false, reinterpret_cast<HWND>(wParam));
            return 0;
        case WM_ENABLE:
            if (wParam == FALSE) {
                state.hot = false;
                state.pushed = false;
            }
            Repaint(hwnd);
            return 0;
        case WM_SETTEXT: {
            // The default procedure stores the new text, so it has to run before the repaint is
            // asked for.
            LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
            Repaint(hwnd);
            return result;
        }
        case BM_GETCHECK:
            return static_cast<LRESULT>(state.check);
        case BM_SETCHECK:
            // A check set by message sends no BN_CLICKED, so a program can update its buttons from
            // a handler without being called back.
            if (state.check != wParam) {
                state.check = wParam;
                Repaint(hwnd);
                NotifyWinEvent(EVENT_OBJECT_STATECHANGE, hwnd, OBJID_CLIENT, CHILDID_SELF);
            }
            return 0;
        case BM_GETSTATE:
            // The check number and the flag bits do not overlap: checked, pushed and focused gives
            // 1 | 4 | 8 = 0x000D.
            return static_cast<LRESULT>(state.check | (state.pushed ? BST_PUSHED : 0) |
                                        (GetFocus() == hwnd ? BST_FOCUS : 0) | (state.hot ? BST_HOT : 0));
        case BM_SETSTATE:
            SetPushed(hwnd, state, wParam != 0);
            return 0;
        case BM_SETSTYLE: {
            // Only the low word, the button's own styles, is replaced; visibility, tab stop and
            // the like stay. For example, 0x50010000 with wParam 1 becomes 0x50010001, a default
            // push button.
            DWORD style = (StyleOf(hwnd) & ~0xFFFFu) | LOWORD(wParam);
            SetWindowLongPtrW(hwnd, GWL_STYLE, static_cast<LONG_PTR>(style));
            if (lParam != 0) {
                Repaint(hwnd);
            }
            return 0;
        }
        case BM_CLICK:
            if (IsWindowEnabled(hwnd) && !groupBox) {
                Click(hwnd, state);
            }
            return 0;
        case BM_GETIMAGE:
            if (ButtonImage* slot = ClassicImageSlot(state, wParam)) {
                // A handle of the other type is not returned: asking for an icon while a bitmap is
                // set gives null.
                return reinterpret_cast<LRESULT>(slot->type == wParam ? slot->handle : nullptr);
            }
            return 0;
        case BM_SETIMAGE:
            if (ButtonImage* slot = ClassicImageSlot(state, wParam)) {
                // The previous handle goes back to the sender, whatever its type, and is not
                // destroyed here; the sender decides what becomes of it.
                HANDLE old = slot->handle;
                *slot = {reinterpret_cast<HANDLE>(lParam), static_cast<UINT>(wParam)};
                Repaint(hwnd);
                return reinterpret_cast<LRESULT>(old);
            }
            return 0;
        case BCM_GETIDEALSIZE:
            if (lParam == 0) {
                return FALSE;
            }
            *reinterpret_cast<SIZE*>(lParam) = IdealButtonSize(hwnd, state);
            return TRUE;
        case BCM_SETAPPEARANCE:
            if (lParam != 0) {
                // The structure is copied, so the sender's own may go away after the call. With a
                // nonzero wParam the button is repainted before the call returns; with 0 nothing
                // is invalidated, which suits a sender that repaints later.
                state.look = *reinterpret_cast<const ButtonAppearance*>(lParam);
                if (wParam != 0) {
                    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
                }
            }
            return TRUE;
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

// Ties the button's state to the life of its window: it is attached at WM_NCCREATE and freed at
// WM_NCDESTROY. Messages that arrive outside that span find no state and get the default handling.
LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        if (AttachState(hwnd, std::make_unique<ButtonState>()) == nullptr) {
            // Answering FALSE to WM_NCCREATE makes the creation of the window fail, so no button
            // exists without its state.
            return FALSE;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    if (message == WM_CREATE && KindOf(StyleOf(hwnd)) == ButtonKind::GroupBox) {
        // The pointer passes through a group box to the controls it frames.
        LONG_PTR ex = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
        SetWindowLongPtrW(hwnd, GWL_EXSTYLE, ex | static_cast<LONG_PTR>(WS_EX_TRANSPARENT));
    }
    if (message == WM_NCDESTROY) {
        DestroyState<ButtonState>(hwnd);
        // Returns at once, because the state is gone and must not reach HandleButtonMessage.
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    ButtonState* state = StateOf<ButtonState>(hwnd);
    if (state == nullptr) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return HandleButtonMessage(hwnd, *state, message, wParam, lParam);
}

}  // namespace travik::controls
