#pragma once
// The items of a popup menu as the menu window shows them: read from the menu, measured and stacked.

#include "ControlText.h"
#include "WinUser.h"

#include <vector>

namespace travik::controls {

struct MenuEntry {
    UINT id = 0;
    MenuItemText text;
    bool separator = false;
    bool disabled = false;
    bool checked = false;
    bool popup = false;
    RECT rect{};  // in the menu window's client coordinates
};

struct MenuLayout {
    std::vector<MenuEntry> entries;
    SIZE size{};        // of the whole menu window
    int textLeft = 0;   // where labels begin (after the check column)
    int checkSize = 0;  // the check mark's square
    int shortcutRight = 0;
};

// Reads the menu's items and lays them out at a resolution.
MenuLayout LayoutMenu(HMENU menu, float dpi);

// Where a menu of the size opens for a screen point and TPM_ alignment flags, inside the work area. With no room
// below it opens upward: ending at the point, or with an exclusion rectangle (the button that opened it) at
// that rectangle's top, so that it never covers what it was opened from.
RECT PlaceMenu(SIZE size, UINT flags, POINT at, const RECT* exclude, const RECT& work);

// The entry under a client point, or -1.
int EntryAt(const MenuLayout& layout, POINT point);
// Whether the entry can be chosen (a command that is not greyed).
bool IsChoosable(const MenuEntry& entry);
// The next entry that can be highlighted from index in the direction (+1 or -1), wrapping; -1 when none.
int NextSelectable(const MenuLayout& layout, int index, int direction);
// The entries that a key chooses: those whose mnemonic is the key, or else whose label starts with it.
std::vector<int> EntriesForKey(const MenuLayout& layout, wchar_t key);

}  // namespace travik::controls
