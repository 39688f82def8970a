// The dialog manager's keyboard: Tab and Shift+Tab through the tab stops, arrows within a group, Enter for the
// default push button, Escape for Cancel, mnemonic letters, and WM_GETDLGCODE to let a control keep the keys it
// wants.

#include "DialogState.h"
#include "StandardClasses.h"

#include "ControlText.h"
#include "WinUser.h"

#include <string>
#include <vector>

namespace travik::controls {

namespace {

// A snapshot in z-order, so windows reordered during a search do not disturb the walk. Only direct
// children are listed.
std::vector<HWND> ChildrenInOrder(HWND dialog) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    return children;
}

DWORD StyleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
}

bool CanTakeFocus(HWND hwnd) {
    return IsWindowVisible(hwnd) && IsWindowEnabled(hwnd);
}

int IndexOf(const std::vector<HWND>& children, HWND hwnd) {
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i] == hwnd) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The direct child of the dialog that holds the window (the window itself for a control).
HWND ControlOf(HWND dialog, HWND hwnd) {
    // The focus may sit in a window nested inside a control, which a search over direct children
    // would not find. Climbing gives the control itself, or null when the window is not under the
    // dialog.
    while (hwnd != nullptr && GetParent(hwnd) != dialog) {
        hwnd = GetParent(hwnd);
    }
    return hwnd;
}

// Given a message, the control can answer for that very key; with null it describes itself in
// general. No control gives 0, which claims no keys.
LRESULT DialogCode(HWND control, MSG* msg) {
    if (control == nullptr) {
        return 0;
    }
    return SendMessageW(control, WM_GETDLGCODE, msg != nullptr ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
}

bool KeyDown(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

void PressDefaultButton(HWND dialog, HWND focus, LRESULT focusCode) {
    int id = IDOK;
    HWND button = nullptr;
    // A focused push button takes Enter itself, whichever button is the default. Otherwise the id
    // comes from DM_GETDEFID, or stays IDOK when the dialog reports none.
    if ((focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0) {
        button = focus;
        id = GetDlgCtrlID(focus);
    } else {
        LRESULT def = SendMessageW(dialog, DM_GETDEFID, 0, 0);
        if (HIWORD(static_cast<DWORD_PTR>(def)) == DC_HASDEFID) {
            id = LOWORD(static_cast<DWORD_PTR>(def));
        }
        button = GetDlgItem(dialog, id);
    }
    // A disabled button swallows Enter, but a missing one does not: WM_COMMAND then goes out with
    // a null control handle.
    if (button != nullptr && !IsWindowEnabled(button)) {
        return;
    }
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void PressCancel(HWND dialog) {
    // Without a cancel button the dialog still gets IDCANCEL; only a disabled one blocks it.
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (cancel != nullptr && !IsWindowEnabled(cancel)) {
        return;
    }
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
}

void MoveInGroup(HWND dialog, HWND focus, bool previous) {
    // Coming back to the start ends the walk with no change. The loop has a bound because a hidden
    // or disabled start may never be offered as a candidate.
    HWND start = focus;
    HWND candidate = focus;
    // Statics and group boxes are members of a group but never take the focus.
    for (int guard = 0; guard < 1024; ++guard) {
        candidate = GetNextDlgGroupItem(dialog, candidate, previous ? TRUE : FALSE);
        if (candidate == nullptr || candidate == start) {
            return;
        }
        LRESULT code = DialogCode(candidate, nullptr);
        if ((code & DLGC_STATIC) == 0) {
            break;
        }
    }
    DialogSetFocus(dialog, candidate);
    // Moving onto a radio button with an arrow also selects it, hence the click after the focus
    // change.
    if ((DialogCode(candidate, nullptr) & DLGC_RADIOBUTTON) != 0) {
        SendMessageW(candidate, BM_CLICK, 0, 0);
    }
}

wchar_t MnemonicOf(HWND control) {
    int length = GetWindowTextLengthW(control);
    if (length <= 0) {
        return 0;
    }
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(control, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return ParseMnemonic(text).key;
}

// A letter or digit chooses the control whose text marks it: a button is clicked, a static label hands the focus
// to the next control that can take it.
bool HandleMnemonic(HWND dialog, wchar_t key) {
    std::vector<HWND> children = ChildrenInOrder(dialog);
    for (std::size_t i = 0; i < children.size(); ++i) {
        HWND control = children[i];
        // A text without a marker yields 0, which matches no key. The first match in z-order wins,
        // and hidden or disabled controls are passed over, labels included.
        if (!CanTakeFocus(control) || MnemonicOf(control) != key) {
            continue;
        }
        LRESULT code = DialogCode(control, nullptr);
        if ((code & DLGC_STATIC) != 0) {
            // The search does not wrap; a label with nothing suitable after it still consumes the
            // key.
            for (std::size_t j = i + 1; j < children.size(); ++j) {
                if (CanTakeFocus(children[j]) && (DialogCode(children[j], nullptr) & DLGC_STATIC) == 0) {
                    DialogSetFocus(dialog, children[j]);
                    return true;
                }
            }
            return true;
        }
        DialogSetFocus(dialog, control);
        if ((code & DLGC_BUTTON) != 0) {
            SendMessageW(control, BM_CLICK, 0, 0);
        }
        return true;
    }
    return false;
}

bool IsMnemonicKey(WPARAM key) {
    // Virtual key codes of letters and digits equal their upper-case ASCII codes, so they compare
    // directly with the keys that KeyOf produces.
    return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
}

// Handles a key press for the dialog; false when the message is to be dispatched as usual.
bool HandleKeyDown(HWND dialog, MSG* msg) {
    HWND focus = GetFocus();
    HWND control = focus != nullptr && IsChild(dialog, focus) ? focus : nullptr;
    LRESULT code = DialogCode(control, msg);
    // Tested before the switch, so a control that claims the message also gets Tab, Enter and
    // Escape.
    if ((code & DLGC_WANTMESSAGE) != 0) {
        return false;
    }
    bool alt = msg->message == WM_SYSKEYDOWN;
    switch (msg->wParam) {
        case VK_TAB:
            if ((code & DLGC_WANTTAB) != 0) {
                return false;
            }
            if (HWND next = GetNextDlgTabItem(dialog, ControlOf(dialog, control), KeyDown(VK_SHIFT) ? TRUE : FALSE)) {
                DialogSetFocus(dialog, next);
            }
            return true;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if ((code & DLGC_WANTARROWS) != 0 || control == nullptr) {
                return false;
            }
            MoveInGroup(dialog, ControlOf(dialog, control), msg->wParam == VK_LEFT || msg->wParam == VK_UP);
            return true;
        case VK_RETURN:
            PressDefaultButton(dialog, control, code);
            return true;
        case VK_ESCAPE:
            PressCancel(dialog);
            return true;
        default:
            break;
    }
    // Without Alt, a letter acts only while the focus takes no characters: O typed in an edit
    // field is text, Alt+O looks for a control.
    if (IsMnemonicKey(msg->wParam) && (alt || (code & (DLGC_WANTCHARS | DLGC_HASSETSEL)) == 0)) {
        if (HandleMnemonic(dialog, static_cast<wchar_t>(msg->wParam)) || alt) {
            return true;
        }
    }
    return false;
}

}  // namespace

}  // namespace travik::controls

BOOL IsDialogMessageW(HWND dialog, LPMSG msg) {
    using namespace travik::controls;
    if (msg == nullptr || dialog == nullptr || !IsWindow(dialog)) {
        return FALSE;
    }
    // FALSE leaves the message to the caller. TRUE means it was consumed or already dispatched
    // here, so the caller must not dispatch it again.
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) {
        return FALSE;
    }
    if ((msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && HandleKeyDown(dialog, msg)) {
        return TRUE;
    }
    TranslateMessage(msg);
    DispatchMessageW(msg);
    return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    using namespace travik::controls;
    std::vector<HWND> children = ChildrenInOrder(dialog);
    int count = static_cast<int>(children.size());
    if (count == 0) {
        return nullptr;
    }
    int start = control != nullptr ? IndexOf(children, control) : -1;
    if (start < 0) {
        // Chosen so that the first step lands on an end of the list: with 5 children, forward
        // starts from 4 and reaches 0, backward starts from 0 and reaches 4.
        start = previous ? 0 : count - 1;
    }
    for (int step = 1; step <= count; ++step) {
        // Adding count * 2 keeps the remainder from going negative: with 5 children, start 1 and
        // step 3 backwards, (1 - 3 + 10) % 5 = 3. The last step returns to the start, so a lone
        // tab stop finds itself.
        int i = previous ? (start - step + count * 2) % count : (start + step) % count;
        HWND candidate = children[static_cast<std::size_t>(i)];
        if ((StyleOf(candidate) & WS_TABSTOP) != 0 && CanTakeFocus(candidate)) {
            return candidate;
        }
    }
    return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    using namespace travik::controls;
    std::vector<HWND> children = ChildrenInOrder(dialog);
    int index = IndexOf(children, control);
    if (index < 0) {
        return nullptr;
    }
    // The group runs from the nearest WS_GROUP control at or before the control to the next one after it.
    int first = index;
    // With WS_GROUP on children 1 and 4, control 2 gives first 1 and last 4, last being exclusive.
    // With no WS_GROUP before it, the group starts at child 0.
    while (first > 0 && (StyleOf(children[static_cast<std::size_t>(first)]) & WS_GROUP) == 0) {
        --first;
    }
    int last = index + 1;
    while (last < static_cast<int>(children.size()) &&
           (StyleOf(children[static_cast<std::size_t>(last)]) & WS_GROUP) == 0) {
        ++last;
    }
    int size = last - first;
    for (int step = 1; step < size; ++step) {
        int offset = index - first;
        // Wraps inside the group: in that example, going backwards from 2 tries 1, then 3. The
        // control itself is not tried, but it is returned when no other member can take the focus.
        int i = first + (previous ? (offset - step + size * 2) % size : (offset + step) % size);
        HWND candidate = children[static_cast<std::size_t>(i)];
        if (CanTakeFocus(candidate)) {
            return candidate;
        }
    }
    return control;
}
