#pragma once
// Texts of controls and menu items: the "&" mnemonic markers and the tab that separates a menu item's shortcut.
//
// Texts are plain text: "&&" shows one ampersand, "&x" shows x underlined and makes x the item's key. Nothing else
// in a text has a meaning.

#include <string>
#include <string_view>

namespace travik::controls {

struct MnemonicText {
    std::wstring display;  // the text as shown, markers removed
    int underline = -1;    // index into display of the underlined character, or -1
    wchar_t key = 0;       // the mnemonic key in upper case, or 0
};

MnemonicText ParseMnemonic(std::wstring_view raw);

// The upper-case form of a character as far as keys go (ASCII letters; everything else unchanged).
wchar_t KeyOf(wchar_t ch);

// A menu item text split at its first tab: the label and the shortcut shown right-aligned.
struct MenuItemText {
    MnemonicText label;
    std::wstring shortcut;
};

MenuItemText ParseMenuItemText(std::wstring_view raw);

}  // namespace travik::controls
