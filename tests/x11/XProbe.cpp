/*
 * Acts as a second X client beside the program under test: it injects input through XTest, reads
 * pixels and the pointer from the root window, puts up windows of its own and reads or writes
 * window properties. The requests that change something end in XSync, so the server has handled
 * them when the method returns, though the program under test may not have reacted yet. Eventually
 * bridges that gap by alternating a check with a pump step until a deadline. Windows made here
 * stay on a list that the destructor works through before it closes the connection.
 */
#include "XProbe.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <stdexcept>

namespace x11test {

XProbe::XProbe(const std::string& displayName) {
    display_ = XOpenDisplay(displayName.c_str());
    if (display_ == nullptr) {
        // Throwing here means the destructor never runs, so it can count on an open display.
        throw std::runtime_error("cannot open display " + displayName);
    }
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    // A server without XTest does not fail construction; the result is only recorded.
    hasXTest_ = XTestQueryExtension(display_, &eventBase, &errorBase, &major, &minor) != 0;
}

XProbe::~XProbe() {
    for (Window window : foreign_) {
        XDestroyWindow(display_, window);
    }
    XCloseDisplay(display_);
}

std::uint32_t XProbe::Pixel(int x, int y) {
    XImage* image = XGetImage(display_, root(), x, y, 1, 1, AllPlanes, ZPixmap);
    // The top byte is set, so this value equals no 0x00RRGGBB colour and a comparison with one
    // fails.
    if (image == nullptr) {
        return 0xFFFFFFFFu;
    }
    const unsigned long pixel = XGetPixel(image, 0, 0);
    // Scale each channel by its mask, so the answer does not depend on the visual's layout.
    auto channel = [pixel](unsigned long mask) -> std::uint32_t {
        // Without this check a zero mask would keep the shift loop from ever finding a set bit.
        if (mask == 0) {
            return 0;
        }
        int shift = 0;
        while (((mask >> shift) & 1u) == 0) {
            ++shift;
        }
        const unsigned long max = mask >> shift;
        // Adding half of max rounds to nearest. With mask 0xF800, shift is 11 and max 31, so a
        // channel value of 16 gives (4080 + 15) / 31 = 132.
        return static_cast<std::uint32_t>((((pixel & mask) >> shift) * 255 + max / 2) / max);
    };
    const std::uint32_t rgb =
        (channel(image->red_mask) << 16) | (channel(image->green_mask) << 8) | channel(image->blue_mask);
    XDestroyImage(image);
    return rgb;
}

void XProbe::MovePointer(int x, int y) {
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
    // False keeps events already queued on this connection, so a caller can still pick them up
    // afterwards.
    XSync(display_, False);
}

void XProbe::PressButton(unsigned button) {
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XSync(display_, False);
}

void XProbe::ReleaseButton(unsigned button) {
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    XSync(display_, False);
}

void XProbe::PressKey(KeySym keysym) {
    // The keysym is mapped to a physical key; no modifier is pressed along with it.
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), True, CurrentTime);
    XSync(display_, False);
}

void XProbe::ReleaseKey(KeySym keysym) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), False, CurrentTime);
    XSync(display_, False);
}

void XProbe::PointerPosition(int* x, int* y) {
    Window rootReturn = None;
    Window child = None;
    int winX = 0;
    int winY = 0;
    unsigned mask = 0;
    XQueryPointer(display_, root(), &rootReturn, &child, x, y, &winX, &winY, &mask);
}

Window XProbe::CreateForeignWindow(int x, int y, int width, int height, std::uint32_t rgb) {
    XSetWindowAttributes attributes{};
    // Keeps a window manager from redirecting the map or placing the window elsewhere.
    attributes.override_redirect = True;
    attributes.background_pixel = rgb;  // a 24-bit TrueColor visual takes the colour as it is
    const Window window =
        XCreateWindow(display_, root(), x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                      CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapWindow(display_, window);
    XSync(display_, False);
    foreign_.push_back(window);
    return window;
}

void XProbe::SetCardinals(Window window, const char* property, const std::vector<long>& values) {
    // Format 32 makes Xlib read an array of long, even where long has 64 bits, hence the vector's
    // element type.
    XChangeProperty(display_, window, Intern(property), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
    XSync(display_, False);
}

void XProbe::SetText(Window window, const char* property, const std::string& text) {
    XChangeProperty(display_, window, Intern(property), XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    XSync(display_, False);
}

void XProbe::DeleteProperty(Window window, const char* property) {
    XDeleteProperty(display_, window, Intern(property));
    XSync(display_, False);
}

namespace {

// Owns the buffer Xlib allocates and frees it on every return path. Pass it by pointer, as a copy
// would free the same buffer twice.
struct RawProperty {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned char* data = nullptr;
    ~RawProperty() {
        if (data != nullptr) {
            XFree(data);
        }
    }
};

void Read(Display* display, Window window, Atom property, RawProperty* out) {
    unsigned long remaining = 0;
    // The length counts 32-bit units, so up to 4 MiB is read. An absent property leaves format at
    // 0, which the callers' format checks turn into an empty result.
    XGetWindowProperty(display, window, property, 0, 1 << 20, False, AnyPropertyType, &out->type, &out->format,
                       &out->count, &remaining, &out->data);
}

}  // namespace

std::vector<long> XProbe::Cardinals(Window window, const char* property) {
    RawProperty raw;
    Read(display_, window, Intern(property), &raw);
    if (raw.format != 32 || raw.data == nullptr) {
        return {};
    }
    // Xlib hands 32-bit items back in longs, sign-extended; the protocol's items are unsigned.
    const auto* items = reinterpret_cast<const long*>(raw.data);
    std::vector<long> values;
    for (unsigned long i = 0; i < raw.count; ++i) {
        // With 64-bit longs, an item of 0xFFFFFFFF arrives as -1 and leaves here as 4294967295.
        values.push_back(static_cast<long>(static_cast<std::uint32_t>(items[i])));
    }
    return values;
}

std::vector<Atom> XProbe::Atoms(Window window, const char* property) {
    // Atoms travel as 32-bit items too, and Cardinals checks the format but not the property's
    // type.
    std::vector<long> items = Cardinals(window, property);
    return std::vector<Atom>(items.begin(), items.end());
}

std::string XProbe::Text(Window window, const char* property) {
    RawProperty raw;
    Read(display_, window, Intern(property), &raw);
    if (raw.format != 8 || raw.data == nullptr) {
        return {};
    }
    // The length comes from the item count, so embedded zero bytes survive.
    return std::string(reinterpret_cast<const char*>(raw.data), raw.count);
}

// The condition is tested before the first pump, so one that already holds pumps nothing. Time is
// checked only between pumps: a pump that blocks delays the timeout by as long as it blocks.
bool Eventually(const std::function<bool()>& done, const std::function<void()>& pump,
                std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) {
            // One last look, since the condition may have come true after the check above.
            return done();
        }
        pump();
    }
    return true;
}

}  // namespace x11test
