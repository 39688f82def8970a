/*
 * Turns window settings held by the program into X properties that a window manager, task bar or
 * compositor reads. Intern must run first on the connection, because nearly all the setters take
 * their property names and types from the Atoms it returns. Text passes through a UTF-8 conversion
 * and icons through PackNetWmIcon before being written, while the initial setup of a managed
 * window combines several smaller setters. Properties are replaced whole, so a later call
 * overrides an earlier one. No state is kept here, and nothing here flushes the connection
 * explicitly.
 */
#include "X11Properties.h"

#include "Utf8.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace Backend::x11 {
namespace {

// One premultiplied ARGB32 pixel as straight ARGB.
std::uint32_t Unpremultiply(std::uint32_t pixel) {
    // Premultiplied channels were scaled by alpha, so dividing by it restores them. With alpha 128
    // and a stored channel of 64, (64 * 255 + 64) / 128 gives 128.
    const std::uint32_t a = pixel >> 24;
    // Full transparency carries no colour to recover, and the division below would be by zero.
    if (a == 0) {
        return 0;
    }
    if (a == 0xFF) {
        return pixel;
    }
    // Adding a / 2 rounds to nearest. The cap matters when a channel exceeds its alpha, which
    // valid premultiplied data never has: the quotient would pass 255 and spill into the
    // neighbouring channel when shifted.
    auto channel = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (channel((pixel >> 16) & 0xFF) << 16) | (channel((pixel >> 8) & 0xFF) << 8) |
           channel(pixel & 0xFF);
}

// Format 32 makes Xlib read an array of longs, even where a long has 64 bits, so the count is in
// items, not bytes. An array of 32-bit integers would be misread there.
void ReplaceCardinals(Display* display, Window window, Atom property, const long* items, int count) {
    XChangeProperty(display, window, property, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(items), count);
}

// _MOTIF_WM_HINTS: the functions and decorations the window manager offers, moving and closing always.
void SetMotifHints(Display* display, Window window, const Atoms& atoms, const ManagedSetup& setup) {
    // These bits go into the first item and tell the window manager which of the following items
    // hold meaningful values.
    constexpr long kFunctions = 1, kDecorations = 2;
    constexpr long kFuncResize = 2, kFuncMove = 4, kFuncMinimize = 8, kFuncMaximize = 16, kFuncClose = 32;
    constexpr long kDecorBorder = 2, kDecorResizeHandle = 4, kDecorTitle = 8, kDecorMenu = 16;
    constexpr long kDecorMinimize = 32, kDecorMaximize = 64;
    long functions = kFuncMove | kFuncClose;
    long decorations = kDecorBorder | kDecorTitle | kDecorMenu;
    if (setup.resizable) {
        functions |= kFuncResize;
        decorations |= kDecorResizeHandle;
    }
    if (setup.minimizable) {
        functions |= kFuncMinimize;
        decorations |= kDecorMinimize;
    }
    if (setup.maximizable) {
        functions |= kFuncMaximize;
        decorations |= kDecorMaximize;
    }
    // The order is fixed: flags, functions, decorations, input mode, status. The last two stay
    // zero and have no flag set, so they are ignored. A dialog with all three options off gets
    // functions 4 | 32 = 36 and decorations 2 | 8 | 16 = 26.
    const long hints[5] = {kFunctions | kDecorations, functions, decorations, 0, 0};
    // This property uses its own atom as its type too, rather than a predefined type such as
    // CARDINAL.
    XChangeProperty(display, window, atoms.motifWmHints, atoms.motifWmHints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), 5);
}

}  // namespace

Atoms Atoms::Intern(Display* display) {
    // The order of the names matches the order of the members filled below.
    std::array<const char*, 24> names{
        "WM_PROTOCOLS",
        "WM_DELETE_WINDOW",
        "WM_STATE",
        "WM_CHANGE_STATE",
        "UTF8_STRING",
        "_NET_WM_NAME",
        "_NET_WM_ICON",
        "_NET_WM_STATE",
        "_NET_WM_STATE_ABOVE",
        "_NET_WM_STATE_HIDDEN",
        "_NET_WM_WINDOW_TYPE",
        "_NET_WM_WINDOW_TYPE_DIALOG",
        "_NET_WM_WINDOW_TYPE_NORMAL",
        "_NET_WM_WINDOW_TYPE_POPUP_MENU",
        "_NET_WM_WINDOW_TYPE_TOOLTIP",
        "_MOTIF_WM_HINTS",
        "WM_CLIENT_MACHINE",
        "_NET_WM_PID",
        "_NET_WM_WINDOW_OPACITY",
        "_NET_ACTIVE_WINDOW",
        "_NET_WORKAREA",
        "_NET_CURRENT_DESKTOP",
        "_NET_SUPPORTING_WM_CHECK",
        "RESOURCE_MANAGER",
    };
    std::array<Atom, names.size()> atoms{};
    // False asks the server to create names it does not know yet, so an atom is valid even if no
    // other program has used it. The cast only satisfies Xlib's signature.
    XInternAtoms(display, const_cast<char**>(names.data()), static_cast<int>(names.size()), False, atoms.data());
    Atoms a;
    std::size_t i = 0;
    // Matching is purely by position: index 3 pairs "WM_CHANGE_STATE" with wmChangeState. A new
    // atom needs an entry at the same place in both lists and a larger array size; a mismatch
    // compiles but gives members the wrong atoms.
    for (Atom* member : {&a.wmProtocols,
                         &a.wmDeleteWindow,
                         &a.wmState,
                         &a.wmChangeState,
                         &a.utf8String,
                         &a.netWmName,
                         &a.netWmIcon,
                         &a.netWmState,
                         &a.netWmStateAbove,
                         &a.netWmStateHidden,
                         &a.netWmWindowType,
                         &a.netWmWindowTypeDialog,
                         &a.netWmWindowTypeNormal,
                         &a.netWmWindowTypePopupMenu,
                         &a.netWmWindowTypeTooltip,
                         &a.motifWmHints,
                         &a.wmClientMachine,
                         &a.netWmPid,
                         &a.netWmWindowOpacity,
                         &a.netActiveWindow,
                         &a.netWorkArea,
                         &a.netCurrentDesktop,
                         &a.netSupportingWmCheck,
                         &a.resourceManager}) {
        *member = atoms[i++];
    }
    return a;
}

std::string Utf8FromWide(std::wstring_view text) {
    return Win32::WideToUtf8(text);
}

// The images follow one another without a separator, since each width and height tell the reader
// where the next begins. A single 2 by 1 image gives four items: 2, 1 and two pixels.
std::vector<long> PackNetWmIcon(std::span<cairo_surface_t* const> images) {
    std::vector<long> items;
    for (cairo_surface_t* image : images) {
        if (image == nullptr || cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE) {
            continue;
        }
        const cairo_format_t format = cairo_image_surface_get_format(image);
        const int width = cairo_image_surface_get_width(image);
        const int height = cairo_image_surface_get_height(image);
        if ((format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) || width <= 0 || height <= 0) {
            continue;
        }
        // Drawing that cairo still holds back must reach the memory before the pixels are read
        // directly.
        cairo_surface_flush(image);
        const unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        items.push_back(width);
        items.push_back(height);
        for (int y = 0; y < height; ++y) {
            // The stride is in bytes and may exceed width * 4, so each row is located by it before
            // the cast to pixels.
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
            for (int x = 0; x < width; ++x) {
                // The top byte of an RGB24 pixel is undefined. Forcing it to 0xFF makes the pixel
                // opaque, and Unpremultiply then returns it unchanged.
                const std::uint32_t pixel = format == CAIRO_FORMAT_RGB24 ? (row[x] | 0xFF000000u) : row[x];
                items.push_back(static_cast<long>(Unpremultiply(pixel)));
            }
        }
    }
    return items;
}

void SetWindowTitle(Display* display, Window window, const Atoms& atoms, std::wstring_view title) {
    const std::string utf8 = Utf8FromWide(title);
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    // The length counts UTF-8 bytes, not characters, and leaves out the terminator. An empty title
    // writes an empty property.
    const int length = static_cast<int>(utf8.size());
    XChangeProperty(display, window, atoms.netWmName, atoms.utf8String, 8, PropModeReplace, bytes, length);
    XChangeProperty(display, window, XA_WM_NAME, atoms.utf8String, 8, PropModeReplace, bytes, length);
}

void SetWindowIcon(Display* display, Window window, const Atoms& atoms, std::span<cairo_surface_t* const> images) {
    const std::vector<long> items = PackNetWmIcon(images);
    // Deleting the property keeps an earlier icon from staying on the window.
    if (items.empty()) {
        XDeleteProperty(display, window, atoms.netWmIcon);
        return;
    }
    ReplaceCardinals(display, window, atoms.netWmIcon, items.data(), static_cast<int>(items.size()));
}

// Meant to run before the window is mapped, as window managers read these properties when they
// start managing it.
void SetUpManagedWindow(Display* display, Window window, const Atoms& atoms, const ManagedSetup& setup) {
    // XSetWMProtocols replaces the whole list, so any further protocol has to join this array.
    Atom protocols[] = {atoms.wmDeleteWindow};
    XSetWMProtocols(display, window, protocols, 1);

    const Atom type = setup.dialog ? atoms.netWmWindowTypeDialog : atoms.netWmWindowTypeNormal;
    XChangeProperty(display, window, atoms.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&type), 1);

    XWMHints hints{};
    // The flags mark input and initial_state as the only fields to be read; the other, zeroed ones
    // are ignored.
    hints.flags = InputHint | StateHint;
    hints.input = setup.acceptsFocus ? True : False;
    hints.initial_state = NormalState;
    XSetWMHints(display, window, &hints);

    SetSizeHints(display, window, setup.x, setup.y, setup.width, setup.height, setup.resizable);
    SetMotifHints(display, window, atoms, setup);

    const long pid = static_cast<long>(getpid());
    ReplaceCardinals(display, window, atoms.netWmPid, &pid, 1);

    // Without an owner the property is left as it is, not removed.
    if (setup.transientFor != None) {
        XSetTransientForHint(display, window, setup.transientFor);
    }
}

void SetSizeHints(Display* display, Window window, int x, int y, int width, int height, bool resizable) {
    XSizeHints size{};
    // The US flags present the place and size as the user's choice, which window managers tend to
    // respect more than the program's own P flags.
    size.flags = USPosition | USSize | PPosition | PSize;
    size.x = x;
    size.y = y;
    size.width = width;
    size.height = height;
    // The hints are written as a whole, so a later call with resizable true also lifts limits set
    // by an earlier one.
    if (!resizable) {
        size.flags |= PMinSize | PMaxSize;
        size.min_width = size.max_width = width;
        size.min_height = size.max_height = height;
    }
    XSetWMNormalHints(display, window, &size);
}

void SetProgramIdentity(Display* display, Window window, const Atoms& atoms) {
    // The name is copied into a string because XClassHint takes pointers to non-const characters.
    std::string instance = program_invocation_short_name != nullptr ? program_invocation_short_name : "";
    if (instance.empty()) {
        instance = "travik";
    }
    std::string className = "Travik";
    XClassHint hint{instance.data(), className.data()};
    XSetClassHint(display, window, &hint);
    char host[256] = {};
    // Passing one byte less than the zeroed buffer keeps a terminator at the end for strlen. If no
    // name is available, the property is not written.
    if (gethostname(host, sizeof host - 1) == 0 && host[0] != '\0') {
        XChangeProperty(display, window, atoms.wmClientMachine, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(host), static_cast<int>(std::strlen(host)));
    }
}

void SetPopupType(Display* display, Window window, const Atoms& atoms, bool tooltip, bool menu) {
    if (!tooltip && !menu) {
        return;
    }
    // When both flags are set, the tooltip type wins.
    const Atom type = tooltip ? atoms.netWmWindowTypeTooltip : atoms.netWmWindowTypePopupMenu;
    XChangeProperty(display, window, atoms.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&type), 1);
}

void SetWindowOpacity(Display* display, Window window, const Atoms& atoms, std::uint8_t opacity) {
    // Without the property a window counts as opaque, so removing it also undoes an earlier
    // translucency.
    if (opacity == 255) {
        XDeleteProperty(display, window, atoms.netWmWindowOpacity);
        return;
    }
    // The property spans the 32-bit range: 0xFFFFFFFF is opaque.
    const long value = static_cast<long>(static_cast<std::uint32_t>(opacity) * 0x01010101u);
    // The multiplication repeats the byte four times, spreading 0 to 255 evenly over the range:
    // 128 becomes 0x80808080.
    ReplaceCardinals(display, window, atoms.netWmWindowOpacity, &value, 1);
}

void SetAboveState(Display* display, Window window, const Atoms& atoms, bool above, bool mapped) {
    if (!mapped) {
        // A window manager reads _NET_WM_STATE when the window is mapped; until then the program owns it.
        if (above) {
            XChangeProperty(display, window, atoms.netWmState, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&atoms.netWmStateAbove), 1);
        } else {
            XDeleteProperty(display, window, atoms.netWmState);
        }
        return;
    }
    // Once the window is mapped its state belongs to the window manager, so this is a request that
    // it may refuse, and the property is not touched here.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atoms.netWmState;
    event.xclient.format = 32;
    event.xclient.data.l[0] = above ? 1 : 0;  // _NET_WM_STATE_ADD or _NET_WM_STATE_REMOVE
    event.xclient.data.l[1] = static_cast<long>(atoms.netWmStateAbove);
    event.xclient.data.l[2] = 0;
    event.xclient.data.l[3] = 1;  // the request comes from an ordinary program
    // The message goes to the root window, with these masks, because that is where the window
    // manager listens; the window field names the one to change.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

}  // namespace Backend::x11
