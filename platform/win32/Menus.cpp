// Menus as data: creation, loading from a resource module, items by command or by position, check marks and
// enabling. Showing a popup menu is the standard controls' work (TrackPopupMenu).
#include "internal/Internal.h"

#include <algorithm>
#include <set>

namespace Win32::detail {

namespace {

// Serves both as the failure result and as the id of items that open a submenu. Returned as a BOOL
// it reads as -1.
constexpr UINT kNotFound = 0xFFFFFFFFu;
// The bits an item may store. Lookup flags such as MF_BYPOSITION are masked off.
constexpr UINT kStateBits = MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_POPUP;

HMENU NewMenu(bool popup) {
    auto menu = std::make_unique<Menu>();
    menu->popup = popup;
    // The session's table owns the menu from here on; callers hold only a handle, valid until
    // Destroy removes the entry.
    return HandleOf<HMENU>(System().menus.add(std::move(menu)));
}

HMENU BuildMenu(const MenuItemTemplate* items, std::size_t count, bool popup, int depth) {
    HMENU handle = NewMenu(popup);
    Menu* menu = System().menu(handle);
    if (menu == nullptr)
        return nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        const MenuItemTemplate& t = items[i];
        MenuItem item;
        item.id = t.id;
        item.text = std::wstring(t.text);
        item.flags = t.flags & kStateBits;
        // The root is depth 0, so menus are built down to depth 16, and a popup item found there
        // gets an empty submenu. A popup template without children also gets an empty one.
        if ((t.flags & MF_POPUP) != 0) {
            // A template nested deeper than any menu needs is cut off rather than followed without end.
            item.submenu = depth < 16 ? BuildMenu(t.children, t.children != nullptr ? t.childCount : 0, true, depth + 1)
                                      : NewMenu(true);
            item.id = kNotFound;
        }
        // Looked up afresh for each item, because building a submenu adds menus to the same table.
        menu = System().menu(handle);
        menu->items.push_back(std::move(item));
    }
    return handle;
}

// The item named by a command (searched in submenus too) or by a position.
MenuItem* FindItem(HMENU handle, UINT item, UINT flags, int depth = 0) {
    Menu* menu = System().menu(handle);
    // The depth limit ends the search when menus contain each other, which AppendMenuW permits as
    // long as a menu is not added directly to itself.
    if (menu == nullptr || depth > 16)
        return nullptr;
    // A position counts separators and popup items too, and refers to this menu alone, without
    // descending.
    if ((flags & MF_BYPOSITION) != 0)
        return item < menu->items.size() ? &menu->items[item] : nullptr;
    // This menu's own commands are tried before any submenu, so an outer item wins over a nested
    // one with the same id. Separators and popup items never match by id.
    for (MenuItem& it : menu->items) {
        if (it.submenu == nullptr && it.id == item && (it.flags & MF_SEPARATOR) == 0)
            return &it;
    }
    for (MenuItem& it : menu->items) {
        if (it.submenu != nullptr) {
            if (MenuItem* found = FindItem(it.submenu, item, flags, depth + 1))
                return found;
        }
    }
    return nullptr;
}

void Destroy(HMENU handle, std::set<HMENU>& seen) {
    // A menu reachable by two paths, or through a cycle, is handled only once.
    if (!seen.insert(handle).second)
        return;
    // The entry leaves the table first, while the local pointer keeps the items alive for the loop
    // below.
    std::unique_ptr<Menu> menu = System().menus.remove(reinterpret_cast<std::uintptr_t>(handle));
    if (!menu)
        return;
    for (const MenuItem& item : menu->items) {
        if (item.submenu != nullptr)
            Destroy(item.submenu, seen);
    }
}

}  // namespace

}  // namespace Win32::detail

using namespace Win32::detail;

HMENU CreateMenu() {
    return NewMenu(false);
}

HMENU CreatePopupMenu() {
    return NewMenu(true);
}

BOOL DestroyMenu(HMENU menu) {
    if (NoSession())
        return 0;
    if (System().menu(menu) == nullptr) {
        Fail(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    std::set<HMENU> seen;
    Destroy(menu, seen);
    return TRUE;
}

BOOL IsMenu(HMENU menu) {
    if (NoSession())
        return 0;
    return System().menu(menu) != nullptr ? TRUE : FALSE;
}

HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name) {
    const ResourceModule* module = ModuleOf(instance);
    UINT id = ResourceId(name);
    if (module != nullptr && id != 0) {
        for (const auto& entry : module->menus) {
            // The loaded menu is a bar, not a popup; its nested menus are made popups by
            // BuildMenu.
            if (entry.id == id && entry.resource != nullptr)
                return BuildMenu(entry.resource->items.data(), entry.resource->items.size(), false, 0);
        }
    }
    Fail(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

HMENU GetSubMenu(HMENU menu, int position) {
    Menu* m = System().menu(menu);
    if (m == nullptr || position < 0 || static_cast<std::size_t>(position) >= m->items.size())
        return nullptr;
    return m->items[static_cast<std::size_t>(position)].submenu;
}

int GetMenuItemCount(HMENU menu) {
    Menu* m = System().menu(menu);
    if (m == nullptr) {
        Fail(ERROR_INVALID_MENU_HANDLE);
        // Kept apart from 0, which is the count of an empty menu.
        return -1;
    }
    return static_cast<int>(m->items.size());
}

UINT GetMenuItemID(HMENU menu, int position) {
    Menu* m = System().menu(menu);
    if (m == nullptr || position < 0 || static_cast<std::size_t>(position) >= m->items.size())
        return kNotFound;
    const MenuItem& item = m->items[static_cast<std::size_t>(position)];
    // An item with a submenu has no command, so it gives the same answer as a bad position.
    return item.submenu != nullptr ? kNotFound : item.id;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    MenuItem* it = FindItem(menu, item, flags);
    if (it == nullptr)
        return kNotFound;
    if (it->submenu != nullptr) {
        // A popup item reports its item count in the high byte, as on the original system.
        Menu* sub = System().menu(it->submenu);
        // Capped at 255 to fit its byte. A grayed popup with 3 items yields 0x0311: count 3,
        // MF_POPUP 0x10 and MF_GRAYED 0x01.
        UINT count = sub != nullptr ? static_cast<UINT>(std::min<std::size_t>(sub->items.size(), 0xFF)) : 0;
        return (count << 8) | (it->flags & 0xFF) | MF_POPUP;
    }
    return it->flags & (MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_SEPARATOR);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
    // The check argument carries the lookup mode as well as the new state. The pointer leads into
    // the menu's item vector, so it must not be kept across an append.
    MenuItem* it = FindItem(menu, item, check);
    if (it == nullptr)
        return kNotFound;
    DWORD previous = (it->flags & MF_CHECKED) != 0 ? MF_CHECKED : MF_UNCHECKED;
    if ((check & MF_CHECKED) != 0)
        it->flags |= MF_CHECKED;
    else
        it->flags &= ~MF_CHECKED;
    return previous;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
    MenuItem* it = FindItem(menu, item, enable);
    if (it == nullptr)
        return static_cast<BOOL>(kNotFound);
    BOOL previous = static_cast<BOOL>(it->flags & (MF_GRAYED | MF_DISABLED));
    // Both bits are replaced together, so MF_ENABLED, which is 0, clears them. Passing MF_DISABLED
    // for a grayed item stores 2 and returns the earlier 1.
    it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return previous;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
    WindowSystem& ws = System();
    Menu* m = ws.menu(menu);
    if (m == nullptr) {
        Fail(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    MenuItem item;
    item.flags = flags & kStateBits;
    if ((flags & MF_POPUP) != 0) {
        auto sub = reinterpret_cast<HMENU>(idOrPopup);
        if (ws.menu(sub) == nullptr || sub == menu) {
            Fail(ERROR_INVALID_MENU_HANDLE);
            return FALSE;
        }
        // Only the handle is stored, but destroying this menu later destroys the submenu with it.
        item.submenu = sub;
        item.id = kNotFound;
    } else {
        item.id = static_cast<UINT>(idOrPopup);
    }
    // A separator drops any text passed for it, and a null text leaves the item's text empty.
    if ((flags & MF_SEPARATOR) == 0 && text != nullptr)
        item.text = text;
    m->items.push_back(std::move(item));
    return TRUE;
}

int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int size, UINT flags) {
    MenuItem* it = FindItem(menu, item, flags);
    if (it == nullptr)
        return 0;
    // Without a usable buffer the full length is returned, not counting the terminator, so a
    // caller can size its buffer as that plus one.
    if (buffer == nullptr || size <= 0)
        return static_cast<int>(it->text.size());
    // One place is kept for the terminator: "Open" with size 3 copies "Op" and returns 2, and size
    // 1 writes only the terminator and returns 0.
    std::size_t count = std::min<std::size_t>(it->text.size(), static_cast<std::size_t>(size) - 1);
    std::copy_n(it->text.data(), count, buffer);
    buffer[count] = L'\0';
    return static_cast<int>(count);
}
