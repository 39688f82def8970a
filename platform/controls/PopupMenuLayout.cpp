/*
 * Turns a menu handle into a list of entries with rectangles, then answers questions about that
 * list by position, by key and by direction. LayoutMenu reads every item first, because the widest
 * label and shortcut decide the columns of all rows, and only then stacks the rectangles. The
 * lookups work on the finished layout alone and keep no state, so an index stays valid as long as
 * the layout is unchanged. PlaceMenu is separate: it needs just the measured size, and returns a
 * screen rectangle.
 */
#include "PopupMenuLayout.h"

#include "ControlPaint.h"
#include "ControlsTheme.h"

#include <algorithm>
#include <string>

namespace travik::controls {

namespace {

std::wstring ItemString(HMENU menu, int position) {
    wchar_t buffer[512] = {};
    int length = GetMenuStringW(menu, static_cast<UINT>(position), buffer, 512, MF_BYPOSITION);
    // A negative length from a failed call becomes an empty string, and 511 leaves room for the
    // terminator in the buffer.
    return std::wstring(buffer, static_cast<std::size_t>(std::clamp(length, 0, 511)));
}

MenuEntry ReadEntry(HMENU menu, int position) {
    MenuEntry entry;
    UINT state = GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
    // The failure value has every bit set, and would otherwise read as a separator that is also
    // disabled and checked.
    if (state == static_cast<UINT>(-1)) {
        state = 0;
    }
    entry.id = GetMenuItemID(menu, position);
    entry.separator = (state & MF_SEPARATOR) != 0;
    entry.popup = (state & MF_POPUP) != 0 || GetSubMenu(menu, position) != nullptr;
    entry.disabled = (state & (MF_GRAYED | MF_DISABLED)) != 0;
    entry.checked = (state & MF_CHECKED) != 0;
    if (!entry.separator) {
        entry.text = ParseMenuItemText(ItemString(menu, position));
    }
    return entry;
}

}  // namespace

MenuLayout LayoutMenu(HMENU menu, float dpi) {
    MenuLayout layout;
    Metrics m(dpi);
    // The count is -1 on failure; it becomes an empty layout, which TrackPopupMenuEx turns down.
    int count = std::max(0, GetMenuItemCount(menu));
    MeasureContext measure;
    Gdiplus::Font font = UiFont(dpi);
    float fontHeight = font.GetHeight(dpi);
    int border = m.Line();
    int padY = m.Px(4);
    int itemHeight = std::max(m.Px(24), static_cast<int>(fontHeight) + m.Px(10));
    int separatorHeight = m.Px(9);
    int checkColumn = m.Px(30);
    int labelWidth = 0;
    int shortcutWidth = 0;
    bool anyPopup = false;
    for (int i = 0; i < count; ++i) {
        MenuEntry entry = ReadEntry(menu, i);
        if (!entry.separator) {
            // Adding 1 before the cast rounds up, so a label is not measured short: 57.3 gives 58.
            labelWidth =
                std::max(labelWidth,
                         static_cast<int>(MeasureText(measure.Graphics(), font, entry.text.label.display).Width + 1));
            if (!entry.text.shortcut.empty()) {
                shortcutWidth =
                    std::max(shortcutWidth,
                             static_cast<int>(MeasureText(measure.Graphics(), font, entry.text.shortcut).Width + 1));
            }
        }
        // One popup entry reserves arrow space in all rows, so the shortcut column stays aligned.
        anyPopup = anyPopup || entry.popup;
        layout.entries.push_back(std::move(entry));
    }
    layout.textLeft = border + checkColumn;
    layout.checkSize = m.Px(16);
    // With unscaled pixels, a border of 1, labels 80 wide and shortcuts 40 wide: 31 + 80 + 68 + 28
    // + 1 = 208. The shortcuts then end at 208 - 1 - 20 = 187.
    int width = layout.textLeft + labelWidth + (shortcutWidth > 0 ? m.Px(28) + shortcutWidth : 0) + m.Px(28) +
                (anyPopup ? m.Px(12) : 0) + border;
    // Must precede shortcutRight and the rectangles, which derive from the final width.
    width = std::max(width, m.Px(140));
    layout.shortcutRight = width - border - m.Px(20) - (anyPopup ? m.Px(12) : 0);
    int y = border + padY;
    for (MenuEntry& entry : layout.entries) {
        int h = entry.separator ? separatorHeight : itemHeight;
        // Each row begins where the last one ended. PtInRect leaves out the bottom edge, so a
        // shared edge belongs to the lower row.
        entry.rect = {border, y, width - border, y + h};
        y += h;
    }
    layout.size = {width, y + padY + border};
    return layout;
}

int EntryAt(const MenuLayout& layout, POINT point) {
    for (std::size_t i = 0; i < layout.entries.size(); ++i) {
        if (PtInRect(&layout.entries[i].rect, point)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool IsChoosable(const MenuEntry& entry) {
    return !entry.separator && !entry.disabled && !entry.popup;
}

int NextSelectable(const MenuLayout& layout, int index, int direction) {
    int count = static_cast<int>(layout.entries.size());
    if (count == 0) {
        return -1;
    }
    int i = index;
    // At most count steps: enough to come back to the start, so a sole selectable entry finds
    // itself, and a menu of separators ends with -1.
    for (int step = 0; step < count; ++step) {
        if (i < 0) {
            i = direction > 0 ? 0 : count - 1;
        } else {
            // Adding count keeps the remainder from going negative: from 0 upward among 5 entries,
            // (0 - 1 + 5) % 5 is 4.
            i = (i + direction + count) % count;
        }
        if (!layout.entries[static_cast<std::size_t>(i)].separator) {
            return i;
        }
    }
    return -1;
}

std::vector<int> EntriesForKey(const MenuLayout& layout, wchar_t key) {
    std::vector<int> marked;
    std::vector<int> initials;
    for (std::size_t i = 0; i < layout.entries.size(); ++i) {
        const MenuEntry& entry = layout.entries[i];
        if (entry.separator) {
            continue;
        }
        const MnemonicText& label = entry.text.label;
        // A label with a mnemonic answers to that key alone, not to its first letter.
        if (label.key != 0) {
            if (label.key == key) {
                marked.push_back(static_cast<int>(i));
            }
        } else if (!label.display.empty() && KeyOf(label.display.front()) == key) {
            initials.push_back(static_cast<int>(i));
        }
    }
    return marked.empty() ? initials : marked;
}

RECT PlaceMenu(SIZE size, UINT flags, POINT at, const RECT* exclude, const RECT& work) {
    int width = size.cx;
    int height = size.cy;
    int x = at.x;
    int y = at.y;
    if ((flags & TPM_CENTERALIGN) != 0) {
        x -= width / 2;
    } else if ((flags & TPM_RIGHTALIGN) != 0) {
        x -= width;
    }
    if ((flags & TPM_VCENTERALIGN) != 0) {
        y -= height / 2;
    } else if ((flags & TPM_BOTTOMALIGN) != 0) {
        y -= height;
    }
    if (y + height > work.bottom) {
        // No room below: open upward, above what opened the menu.
        int bottom = exclude != nullptr ? std::min(static_cast<int>(exclude->top), y) : y;
        if (bottom - height >= work.top) {
            y = bottom - height;
        }
    }
    // The outer max wins, so a menu larger than the work area keeps its left and top edges
    // visible.
    x = std::max(static_cast<int>(work.left), std::min(x, static_cast<int>(work.right) - width));
    y = std::max(static_cast<int>(work.top), std::min(y, static_cast<int>(work.bottom) - height));
    return {x, y, x + width, y + height};
}

}  // namespace travik::controls
