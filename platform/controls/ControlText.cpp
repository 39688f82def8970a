/*
 * Strips the mnemonic markers from control and menu texts in one pass, recording the marked
 * character's position and key; a menu text is split at its tab first, and only its label goes
 * through that pass.
 */
#include "ControlText.h"

namespace travik::controls {

wchar_t KeyOf(wchar_t ch) {
    if (ch >= L'a' && ch <= L'z') {
        return static_cast<wchar_t>(ch - L'a' + L'A');
    }
    return ch;
}

MnemonicText ParseMnemonic(std::wstring_view raw) {
    MnemonicText result;
    result.display.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        wchar_t ch = raw[i];
        if (ch != L'&') {
            result.display.push_back(ch);
            continue;
        }
        // A lone "&" at the end marks nothing; "&&" is a literal ampersand.
        if (i + 1 >= raw.size()) {
            break;
        }
        wchar_t next = raw[++i];
        // Only the first marker counts: "S&ave E&xit" gives "Save Exit" with underline 1 and key
        // 'A'.
        if (next != L'&' && result.underline < 0) {
            result.underline = static_cast<int>(result.display.size());
            result.key = KeyOf(next);
        }
        result.display.push_back(next);
    }
    return result;
}

MenuItemText ParseMenuItemText(std::wstring_view raw) {
    MenuItemText result;
    std::size_t tab = raw.find(L'\t');
    // Without a tab, substr takes the whole text.
    result.label = ParseMnemonic(raw.substr(0, tab));
    if (tab != std::wstring_view::npos) {
        result.shortcut = std::wstring(raw.substr(tab + 1));
    }
    return result;
}

}  // namespace travik::controls
