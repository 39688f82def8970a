#pragma once
// What the X server tells about the screen: its resolution and the work area that panels leave free.

#include "Backend.h"

#include <X11/Xlib.h>

#include <optional>
#include <span>

namespace Backend::x11 {

// The Xft.dpi resource of a resource-manager string (the RESOURCE_MANAGER property of the root window), when it
// holds a usable resolution.
std::optional<int> DpiFromResources(const char* resources);

// The resolution that a screen's size in pixels and millimetres gives, when the server reports a plausible size.
std::optional<int> DpiFromPhysicalSize(int pixels, int millimetres);

// Xft.dpi, else the screen's physical size, else 96: the order desktop programs follow.
int ScreenDpi(Display* display, int screen);

// The work area of the current desktop from the values of _NET_WORKAREA (x, y, width, height per desktop),
// clipped to the screen; the whole screen when the values are missing or leave nothing.
Rect WorkAreaFromValues(std::span<const long> values, long desktop, Size screen);

// Reads _NET_WORKAREA and _NET_CURRENT_DESKTOP of the screen's root window, for a screen of the size.
Rect ScreenWorkArea(Display* display, int screen, Size size);

}  // namespace Backend::x11
