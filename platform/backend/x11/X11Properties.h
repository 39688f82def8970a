#pragma once
// Window-manager properties of a native window: its title, its icon and the protocols and hints that make a
// managed window behave like a dialog.

#include <X11/Xlib.h>
#include <cairo.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Backend::x11 {

// The atoms the driver uses, interned in one round trip.
struct Atoms {
    Atom wmProtocols = None;
    Atom wmDeleteWindow = None;
    Atom wmState = None;
    Atom wmChangeState = None;
    Atom utf8String = None;
    Atom netWmName = None;
    Atom netWmIcon = None;
    Atom netWmState = None;
    Atom netWmStateAbove = None;
    Atom netWmStateHidden = None;
    Atom netWmWindowType = None;
    Atom netWmWindowTypeDialog = None;
    Atom netWmWindowTypeNormal = None;
    Atom netWmWindowTypePopupMenu = None;
    Atom netWmWindowTypeTooltip = None;
    Atom motifWmHints = None;
    Atom wmClientMachine = None;
    Atom netWmPid = None;
    Atom netWmWindowOpacity = None;
    Atom netActiveWindow = None;
    Atom netWorkArea = None;
    Atom netCurrentDesktop = None;
    Atom netSupportingWmCheck = None;
    Atom resourceManager = None;

    static Atoms Intern(Display* display);
};

// UTF-8 of a wide string; code points that UTF-8 cannot carry (surrogates, values above U+10FFFF) become U+FFFD.
std::string Utf8FromWide(std::wstring_view text);

// The items of _NET_WM_ICON for the images: per image its width, its height and its pixels as straight
// (not premultiplied) ARGB, one item per pixel, rows from the top. Images that are not ARGB32 or RGB24 image
// surfaces, or are empty, are left out. Items are longs because Xlib takes 32-bit property items as longs.
std::vector<long> PackNetWmIcon(std::span<cairo_surface_t* const> images);

// Sets WM_NAME and _NET_WM_NAME (both UTF-8; the text is plain, never markup).
void SetWindowTitle(Display* display, Window window, const Atoms& atoms, std::wstring_view title);

// Sets _NET_WM_ICON, or removes it when no image is usable.
void SetWindowIcon(Display* display, Window window, const Atoms& atoms, std::span<cairo_surface_t* const> images);

// What a managed window needs from the start: WM_DELETE_WINDOW instead of being killed, a dialog or normal
// window type, the keyboard-input hint, its pid, its position taken as asked (the program places its dialogs
// itself), with an owner WM_TRANSIENT_FOR so that it stays above the owner, and the functions the window manager
// offers (a window that is not resizable keeps its size: equal minimum and maximum sizes).
struct ManagedSetup {
    bool dialog = false;
    bool acceptsFocus = true;
    Window transientFor = None;
    int x = 0;
    int y = 0;
    int width = 1;
    int height = 1;
    bool resizable = true;
    bool maximizable = true;
    bool minimizable = true;
};
void SetUpManagedWindow(Display* display, Window window, const Atoms& atoms, const ManagedSetup& setup);

// WM_NORMAL_HINTS for the window's place and size; a window that is not resizable gets its size as both its
// minimum and its maximum.
void SetSizeHints(Display* display, Window window, int x, int y, int width, int height, bool resizable);

// What every window of the program carries so that window rules and task bars can match it: WM_CLASS (instance
// from the program's name, class "Travik") and WM_CLIENT_MACHINE.
void SetProgramIdentity(Display* display, Window window, const Atoms& atoms);

// _NET_WM_WINDOW_TYPE of an override-redirect popup (a tip or a menu); nothing for other popups.
void SetPopupType(Display* display, Window window, const Atoms& atoms, bool tooltip, bool menu);

// Sets _NET_WM_WINDOW_OPACITY, which a compositing manager applies to the whole window (255: removed, opaque).
void SetWindowOpacity(Display* display, Window window, const Atoms& atoms, std::uint8_t opacity);

// Adds or removes _NET_WM_STATE_ABOVE: on a mapped window through the window manager, on an unmapped one by
// writing the property that the window manager reads when the window is mapped.
void SetAboveState(Display* display, Window window, const Atoms& atoms, bool above, bool mapped);

}  // namespace Backend::x11
