// What an assistive technology is told of a window: its role, states, name, description, value and label, read
// from the window system and from what the window answers, at the moment of the question.
#include "AccessibleObjects.h"

#include "Utf8.h"

#include <vector>

namespace travik::a11y {

namespace {

// The enum value is the bit number, so a whole set of states fits in one 64-bit word: state number
// 3 gives 1 << 3 = 8.
constexpr std::uint64_t Bit(AtkStateType state) {
    return std::uint64_t{1} << static_cast<unsigned>(state);
}

std::wstring TextOf(HWND hwnd) {
    int length = GetWindowTextLengthW(hwnd);
    if (length <= 0)
        return {};
    // The extra place holds the terminator: a text of 4 characters needs a buffer of 5.
    std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1);
    int got = GetWindowTextW(hwnd, buffer.data(), length + 1);
    // The second call's count decides, not the length asked for first, so a text that came out
    // shorter brings no trailing zeros along.
    return std::wstring(buffer.data(), static_cast<std::size_t>(got > 0 ? got : 0));
}

DWORD StyleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
}

// A role that takes keyboard focus whether or not its window has a tab stop.
bool FocusableRole(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::PushButton:
        case AccessibleRole::MenuButton:
        case AccessibleRole::ToggleButton:
        case AccessibleRole::CheckBox:
        case AccessibleRole::RadioButton:
        case AccessibleRole::Slider:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Goes by the style bit alone, so an owned popup or dialog counts as top-level although it has an
// owner.
bool IsTopLevelWindow(HWND hwnd) {
    return (StyleOf(hwnd) & WS_CHILD) == 0;
}

ACCESSIBLEINFO InfoOf(HWND hwnd) {
    ACCESSIBLEINFO info;
    // A window that does not know the message leaves every fact at its default, even if it had
    // written into the structure.
    if (SendMessageW(hwnd, WM_GETACCESSIBLEINFO, 0, reinterpret_cast<LPARAM>(&info)) == FALSE)
        info = ACCESSIBLEINFO{};
    // The window filled this array itself; the forced terminator keeps later readers of the name
    // from running past its end.
    info.name[std::size(info.name) - 1] = L'\0';
    return info;
}

// The topLevel flag matters only when the window gave no role. The switch has no default, so a
// role without a case here would also end at that fallback.
AtkRole RoleOf(const ACCESSIBLEINFO& info, bool topLevel) {
    switch (info.role) {
        case AccessibleRole::Dialog:
            return ATK_ROLE_DIALOG;
        case AccessibleRole::Alert:
            return ATK_ROLE_ALERT;
        case AccessibleRole::PushButton:
            return ATK_ROLE_PUSH_BUTTON;
        case AccessibleRole::MenuButton:
            return ATK_ROLE_PUSH_BUTTON;  // with the has-popup state
        case AccessibleRole::ToggleButton:
            return ATK_ROLE_TOGGLE_BUTTON;
        case AccessibleRole::CheckBox:
            return ATK_ROLE_CHECK_BOX;
        case AccessibleRole::RadioButton:
            return ATK_ROLE_RADIO_BUTTON;
        case AccessibleRole::Grouping:
            return ATK_ROLE_PANEL;
        case AccessibleRole::Label:
            return ATK_ROLE_LABEL;
        case AccessibleRole::Slider:
            return ATK_ROLE_SLIDER;
        case AccessibleRole::ToolTip:
            return ATK_ROLE_TOOL_TIP;
        case AccessibleRole::Menu:
            return ATK_ROLE_MENU;
        case AccessibleRole::Unknown:
            break;
    }
    return topLevel ? ATK_ROLE_WINDOW : ATK_ROLE_PANEL;
}

std::uint64_t StatesOf(HWND hwnd) {
    // A destroyed window gets this one state and is asked nothing more, since every step below
    // needs a live handle.
    if (!IsWindow(hwnd))
        return Bit(ATK_STATE_DEFUNCT);
    const ACCESSIBLEINFO info = InfoOf(hwnd);
    const DWORD style = StyleOf(hwnd);
    const bool top = IsTopLevelWindow(hwnd);
    std::uint64_t states = 0;
    if (IsWindowEnabled(hwnd))
        states |= Bit(ATK_STATE_ENABLED) | Bit(ATK_STATE_SENSITIVE);
    if ((style & WS_VISIBLE) != 0)
        states |= Bit(ATK_STATE_VISIBLE);
    // Visible is the window's own style bit, while showing also needs visible ancestors and a
    // top-level that is not minimised. A visible button in a hidden dialog is therefore visible
    // but not showing.
    HWND topWindow = top ? hwnd : GetAncestor(hwnd, GA_ROOT);
    if (IsWindowVisible(hwnd) && !IsIconic(topWindow))
        states |= Bit(ATK_STATE_SHOWING);
    if (!top && ((style & WS_TABSTOP) != 0 || FocusableRole(info.role)))
        states |= Bit(ATK_STATE_FOCUSABLE);
    if (GetFocus() == hwnd)
        states |= Bit(ATK_STATE_FOCUSED);
    if (top && GetActiveWindow() == hwnd)
        states |= Bit(ATK_STATE_ACTIVE);
    if (info.modal != FALSE)
        states |= Bit(ATK_STATE_MODAL);
    // Only a window that called itself checkable is asked for its check mark; another kind of
    // window need not understand the button message.
    if (info.checkable != FALSE) {
        states |= Bit(ATK_STATE_CHECKABLE);
        LRESULT check = SendMessageW(hwnd, BM_GETCHECK, 0, 0);
        if (check == BST_CHECKED)
            states |= Bit(ATK_STATE_CHECKED);
        if (check == BST_INDETERMINATE)
            states |= Bit(ATK_STATE_INDETERMINATE);
        // A push-like check box is drawn pressed while checked.
        if (info.role == AccessibleRole::ToggleButton && check == BST_CHECKED)
            states |= Bit(ATK_STATE_PRESSED);
    }
    if (info.role == AccessibleRole::PushButton || info.role == AccessibleRole::MenuButton ||
        info.role == AccessibleRole::ToggleButton) {
        if ((SendMessageW(hwnd, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0)
            states |= Bit(ATK_STATE_PRESSED);
        // The low four bits hold the button's type as a number, not as flags, so they are masked
        // and compared whole. Testing the bit of BS_DEFPUSHBUTTON (1) would also match an
        // automatic check box (3).
        if ((style & 0x0F) == BS_DEFPUSHBUTTON)
            states |= Bit(ATK_STATE_DEFAULT);
    }
    if (info.role == AccessibleRole::MenuButton)
        states |= Bit(ATK_STATE_HAS_POPUP);
    if (info.role == AccessibleRole::Slider)
        states |= Bit(ATK_STATE_HORIZONTAL);
    if (info.role == AccessibleRole::Label || info.role == AccessibleRole::ToolTip)
        states |= Bit(ATK_STATE_SINGLE_LINE);
    return states;
}

// Takes the first source that answers: the name attached to the window, the name the window
// reports, its text, then its label's text. The first two are returned as they stand, ampersands
// included; only text from the last two has its mnemonics removed.
std::string NameOf(HWND hwnd) {
    std::wstring name;
    if (GetAccessibleName(hwnd, &name))
        return Win32::WideToUtf8(name);
    if (ACCESSIBLEINFO info = InfoOf(hwnd); info.hasName != FALSE)
        return Win32::WideToUtf8(info.name);
    name = TextOf(hwnd);
    if (name.empty()) {
        if (HWND label = LabelOf(hwnd))
            name = TextOf(label);
    }
    // A mnemonic's ampersand is not spoken; a doubled one is a plain ampersand.
    std::wstring plain;
    // An ampersand is skipped and the character after it is copied unseen, so "&Save && Exit"
    // becomes "Save & Exit". One at the very end has nothing to mark and is kept.
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == L'&' && i + 1 < name.size())
            ++i;
        plain += name[i];
    }
    return Win32::WideToUtf8(plain);
}

std::string DescriptionOf(HWND hwnd) {
    std::wstring description;
    if (GetAccessibleDescription(hwnd, &description))
        return Win32::WideToUtf8(description);
    return {};
}

// The structure is cleared before the window is asked, so no value of an earlier question remains
// in it. False means that the window has no value to tell.
bool ValueOf(HWND hwnd, ACCESSIBLEVALUE* value) {
    *value = ACCESSIBLEVALUE{};
    if (SendMessageW(hwnd, WM_GETACCESSIBLEVALUE, 0, reinterpret_cast<LPARAM>(value)) == FALSE)
        return false;
    value->text[std::size(value->text) - 1] = L'\0';
    return true;
}

bool ItemInfoOf(HWND hwnd, int index, ACCESSIBLEITEM* item) {
    *item = ACCESSIBLEITEM{};
    // A negative index is refused before the cast, which would turn -1 into a huge unsigned item
    // number.
    if (index < 0 ||
        SendMessageW(hwnd, WM_GETACCESSIBLEITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)) == FALSE)
        return false;
    item->name[std::size(item->name) - 1] = L'\0';
    return true;
}

// A static labels the control that follows it in template order when the static has no tab stop and the control
// shows no text of its own, as a dialog manager names a trackbar or an edit field.
HWND LabelOf(HWND control) {
    // Text or an attached name of its own rules out a label. The null argument asks only whether a
    // name exists.
    if (control == nullptr || IsTopLevelWindow(control) || !TextOf(control).empty() ||
        GetAccessibleName(control, nullptr))
        return nullptr;
    if (ACCESSIBLEINFO info = InfoOf(control); info.hasName != FALSE && info.name[0] != L'\0')
        return nullptr;
    // Only the sibling directly before the control counts; a static two places ahead does not
    // label it.
    HWND previous = GetWindow(control, GW_HWNDPREV);
    if (previous == nullptr || InfoOf(previous).role != AccessibleRole::Label ||
        (StyleOf(previous) & WS_TABSTOP) != 0 || TextOf(previous).empty())
        return nullptr;
    return previous;
}

// The reverse of LabelOf, and answered by it, so that both directions of the relation agree: a
// static followed by a control with its own text labels nothing.
HWND LabelTarget(HWND label) {
    if (label == nullptr || IsTopLevelWindow(label))
        return nullptr;
    HWND next = GetWindow(label, GW_HWNDNEXT);
    return next != nullptr && LabelOf(next) == label ? next : nullptr;
}

}  // namespace travik::a11y
