#pragma once
// The tests' own connection to the X server: XTest input as a user would give it, and pixels read back from the
// screen with XGetImage, as anyone looking at the screen would see them.

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace x11test {

class XProbe {
public:
    explicit XProbe(const std::string& displayName);
    ~XProbe();
    XProbe(const XProbe&) = delete;
    XProbe& operator=(const XProbe&) = delete;

    Display* display() const { return display_; }
    Window root() const { return DefaultRootWindow(display_); }
    bool hasXTest() const { return hasXTest_; }

    // The colour (0x00RRGGBB) of a screen pixel, as the server composed it from every window.
    std::uint32_t Pixel(int x, int y);

    // XTest input; each call is flushed and synchronised with the server.
    void MovePointer(int x, int y);
    void PressButton(unsigned button);
    void ReleaseButton(unsigned button);
    void PressKey(KeySym keysym);
    void ReleaseKey(KeySym keysym);

    // The pointer's position on the screen, straight from the server.
    void PointerPosition(int* x, int* y);

    // A top-level window of another client in the same server: a plain window of one colour, mapped at the
    // rectangle. It is destroyed with the probe.
    Window CreateForeignWindow(int x, int y, int width, int height, std::uint32_t rgb);

    // Sets a property of 32-bit items (or 8-bit text) on a window, as a desktop environment would.
    void SetCardinals(Window window, const char* property, const std::vector<long>& values);
    void SetText(Window window, const char* property, const std::string& text);
    void DeleteProperty(Window window, const char* property);
    std::vector<long> Cardinals(Window window, const char* property);
    std::vector<Atom> Atoms(Window window, const char* property);
    std::string Text(Window window, const char* property);
    Atom Intern(const char* name) { return XInternAtom(display_, name, False); }

private:
    Display* display_ = nullptr;
    bool hasXTest_ = false;
    std::vector<Window> foreign_;
};

// Runs pump until done() holds or the time is up; returns done()'s last answer. X servers and clients run
// concurrently, so the tests wait for what they expect instead of guessing how long it takes.
bool Eventually(const std::function<bool()>& done, const std::function<void()>& pump,
                std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

}  // namespace x11test
