#include "X11Screen.h"
#include "WinConstants.h"

#include <X11/Xatom.h>
#include <X11/Xresource.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace Backend::x11 {
namespace {

// Resolutions outside this range come from servers that report no real monitor size (or a size of a few
// millimetres); they would make every font unreadable, so they are not believed.
constexpr int kLowestDpi = 24;
constexpr int kHighestDpi = 960;
constexpr int kDefaultDpi = USER_DEFAULT_SCREEN_DPI;

std::optional<int> Plausible(double dpi) {
    if (!std::isfinite(dpi)) {
        return std::nullopt;
    }
    const long rounded = std::lround(dpi);
    if (rounded < kLowestDpi || rounded > kHighestDpi) {
        return std::nullopt;
    }
    return static_cast<int>(rounded);
}

// A window property of 32-bit items, read whole; empty when absent or of another type.
std::vector<long> CardinalProperty(Display* display, Window window, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(display, window, property, 0, 1024, False, XA_CARDINAL, &type, &format, &count, &remaining,
                           &data) == Success &&
        type == XA_CARDINAL && format == 32 && data != nullptr) {
        // Xlib hands 32-bit items back as longs, whatever the size of a long.
        const auto* items = reinterpret_cast<const long*>(data);
        values.assign(items, items + count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return values;
}

// The RESOURCE_MANAGER property as it is now. XResourceManagerString would give the copy Xlib took when the
// display was opened, which misses a desktop's later change of Xft.dpi.
std::string ResourceString(Display* display, Window root) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(display, root, XA_RESOURCE_MANAGER, 0, 1 << 16, False, XA_STRING, &type, &format, &count,
                           &remaining, &data) == Success &&
        type == XA_STRING && format == 8 && data != nullptr) {
        text.assign(reinterpret_cast<const char*>(data), count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return text;
}

}  // namespace

std::optional<int> DpiFromResources(const char* resources) {
    if (resources == nullptr) {
        return std::nullopt;
    }
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    if (database == nullptr) {
        return std::nullopt;
    }
    std::optional<int> dpi;
    char* type = nullptr;
    XrmValue value{};
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr) {
        // The value is text such as "96" or "120.5"; anything else is ignored.
        char* end = nullptr;
        const double parsed = std::strtod(value.addr, &end);
        if (end != value.addr) {
            dpi = Plausible(parsed);
        }
    }
    XrmDestroyDatabase(database);
    return dpi;
}

std::optional<int> DpiFromPhysicalSize(int pixels, int millimetres) {
    if (pixels <= 0 || millimetres <= 0) {
        return std::nullopt;
    }
    return Plausible(pixels * 25.4 / millimetres);
}

int ScreenDpi(Display* display, int screen) {
    if (auto dpi = DpiFromResources(ResourceString(display, RootWindow(display, screen)).c_str())) {
        return *dpi;
    }
    if (auto dpi = DpiFromPhysicalSize(DisplayHeight(display, screen), DisplayHeightMM(display, screen))) {
        return *dpi;
    }
    return kDefaultDpi;
}

Rect WorkAreaFromValues(std::span<const long> values, long desktop, Size screen) {
    const Rect whole{0, 0, screen.width, screen.height};
    const std::size_t desktops = values.size() / 4;
    if (desktops == 0) {
        return whole;
    }
    const std::size_t index = desktop >= 0 && static_cast<std::size_t>(desktop) < desktops ? desktop : 0;
    const long* area = values.data() + index * 4;
    const long left = std::max(area[0], 0L);
    const long top = std::max(area[1], 0L);
    const long right = std::min(area[0] + area[2], static_cast<long>(screen.width));
    const long bottom = std::min(area[1] + area[3], static_cast<long>(screen.height));
    if (right <= left || bottom <= top) {
        return whole;
    }
    return Rect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                static_cast<int>(bottom - top)};
}

Rect ScreenWorkArea(Display* display, int screen, Size size) {
    const Window root = RootWindow(display, screen);
    const std::vector<long> areas = CardinalProperty(display, root, XInternAtom(display, "_NET_WORKAREA", False));
    const std::vector<long> current =
        CardinalProperty(display, root, XInternAtom(display, "_NET_CURRENT_DESKTOP", False));
    return WorkAreaFromValues(areas, current.empty() ? 0 : current.front(), size);
}

}  // namespace Backend::x11
