#pragma once
// Resources as data: dialog templates, menus and images that a program compiles into itself and hands to the
// window system as one module (see RegisterResourceModule in WinUser.h). Nothing is read from files.

#include <cstddef>
#include <span>
#include <string_view>

#include "WinTypes.h"

// One control of a dialog template (the extended template's item). Rectangles are in dialog units.
struct DialogItemTemplate {
    int id;                  // IDC_STATIC (-1) for anonymous controls
    std::wstring_view className;  // "button", "static", "msctls_trackbar32", ...
    std::wstring_view text;
    short x, y, cx, cy;
    DWORD style;             // WS_CHILD | WS_VISIBLE are part of it, as in a resource script
    DWORD exStyle = 0;
};

// A dialog template (the extended template). Its items are created in this order, which is the tab and z-order.
struct DialogTemplate {
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;
    std::wstring_view caption;
    std::wstring_view fontFace;  // "MS Shell Dlg"
    WORD pointSize;
    WORD weight;
    BYTE italic;
    BYTE charset;
    std::span<const DialogItemTemplate> items;
};

// One item of a menu template: a command (id, text, flags such as MF_CHECKED or MF_GRAYED), a separator
// (MF_SEPARATOR) or a popup (MF_POPUP with its own items). "&&" in a text shows one ampersand; "&x" marks a
// mnemonic.
struct MenuItemTemplate {
    UINT id;
    std::wstring_view text;
    UINT flags;
    const MenuItemTemplate* children = nullptr;  // for MF_POPUP: the popup's items
    std::size_t childCount = 0;
};

struct MenuTemplate {
    std::span<const MenuItemTemplate> items;  // the menu bar's items; usually popups
};

// An image resource: PNG bytes compiled into the program. An icon group is one entry per size.
struct ImageResource {
    std::span<const unsigned char> png;
};

struct IconResource {
    std::span<const ImageResource> images;  // the sizes of one icon group, any order
};

template <typename T>
struct ResourceEntry {
    UINT id;
    const T* resource;
};

// Everything a program's module offers, looked up by numeric id.
struct ResourceModule {
    std::span<const ResourceEntry<DialogTemplate>> dialogs;
    std::span<const ResourceEntry<MenuTemplate>> menus;
    std::span<const ResourceEntry<ImageResource>> bitmaps;
    std::span<const ResourceEntry<IconResource>> icons;
};
