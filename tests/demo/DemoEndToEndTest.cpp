// travik-demo as a user meets it: the built program runs as a separate process on a private Xvfb, is driven with
// XTest (a drag on the SHORT slider, a key press on it, a click on OK) and watched through XGetImage captures.

#include "ChildProcess.h"

// GoogleTest comes before Xlib, whose macros (None, Bool) would clash with its names.
#include <gtest/gtest.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using TravikTest::WaitFor;

// A private X server for one test, on a display number it chooses itself (-displayfd).
class PrivateXvfb {
public:
    PrivateXvfb() {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        const std::string fd = std::to_string(fds[1]);
        auto server = TravikTest::ChildProcess::Start(
            {"Xvfb", "-displayfd", fd, "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"}, {}, {fds[1]});
        close(fds[1]);
        if (server) {
            server_.emplace(std::move(*server));
        }
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') {
            number.push_back(c);
        }
        close(fds[0]);
        if (!number.empty()) {
            name_ = ":" + number;
        }
    }
    const std::string& name() const { return name_; }

private:
    std::optional<TravikTest::ChildProcess> server_;
    std::string name_;
};

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
};

std::string WindowTitle(Display* display, Window window) {
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 256, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr) {
        title.assign(reinterpret_cast<char*>(data), count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    if (title.empty()) {
        char* name = nullptr;
        if (XFetchName(display, window, &name) && name != nullptr) {
            title = name;
            XFree(name);
        }
    }
    return title;
}

// The mapped top-level window titled "Travik", as a rectangle on the screen.
std::optional<ScreenRect> FindDialog(Display* display) {
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::optional<ScreenRect> found;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) {
        return found;
    }
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable ||
            WindowTitle(display, children[i]) != "Travik") {
            continue;
        }
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display, children[i], root, 0, 0, &x, &y, &child);
        found = ScreenRect{x, y, attributes.width, attributes.height};
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

// The pixels of a screen rectangle, as one string of 32-bit values.
std::string Capture(Display* display, const ScreenRect& rc) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), rc.x, rc.y, static_cast<unsigned>(rc.width),
                              static_cast<unsigned>(rc.height), AllPlanes, ZPixmap);
    std::string pixels;
    if (image == nullptr) {
        return pixels;
    }
    for (int y = 0; y < rc.height; ++y) {
        for (int x = 0; x < rc.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            pixels.append(reinterpret_cast<const char*>(&p), sizeof(p));
        }
    }
    XDestroyImage(image);
    return pixels;
}

// Dialog units of template 103 mapped to the screen from the dialog's own size (419 x 375 units), so the test
// needs no knowledge of the dialog font's metrics.
class DialogUnits {
public:
    explicit DialogUnits(const ScreenRect& dialog) : dialog_(dialog) {}
    int X(double du) const { return dialog_.x + static_cast<int>(du * dialog_.width / 419.0 + 0.5); }
    int Y(double du) const { return dialog_.y + static_cast<int>(du * dialog_.height / 375.0 + 0.5); }
    ScreenRect Rect(double x, double y, double w, double h) const {
        return {X(x), Y(y), X(x + w) - X(x), Y(y + h) - Y(y)};
    }

private:
    ScreenRect dialog_;
};

void MovePointer(Display* display, int x, int y) {
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    XSync(display, False);
    std::this_thread::sleep_for(100ms);
}

void Button(Display* display, bool down) {
    XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
    XSync(display, False);
    std::this_thread::sleep_for(150ms);
}

void Key(Display* display, KeySym key, bool down) {
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), down ? True : False, CurrentTime);
    XSync(display, False);
    std::this_thread::sleep_for(150ms);
}

TEST(DemoEndToEnd, DragKeyAndOkOnARealDisplay) {
    PrivateXvfb xvfb;
    ASSERT_FALSE(xvfb.name().empty()) << "Xvfb did not start";
    Display* display = XOpenDisplay(xvfb.name().c_str());
    ASSERT_NE(display, nullptr);

    auto demo = TravikTest::ChildProcess::Start({TRAVIK_DEMO_BINARY}, {"DISPLAY=" + xvfb.name()});
    ASSERT_TRUE(demo.has_value());

    std::optional<ScreenRect> dialog;
    ASSERT_TRUE(WaitFor([&] { return (dialog = FindDialog(display)).has_value(); })) << "no dialog appeared";
    const DialogUnits du(*dialog);
    const ScreenRect shortSlider = du.Rect(223, 37, 154, 22);
    const ScreenRect shortPos = du.Rect(93, 38, 114, 20);
    const int sliderY = shortSlider.y + shortSlider.height / 2;

    // The start-up text is painted once the dialog shows; wait until two captures in a row agree.
    std::string before;
    ASSERT_TRUE(WaitFor([&] {
        std::this_thread::sleep_for(200ms);
        std::string now = Capture(display, shortPos);
        const bool settled = !now.empty() && now == before;
        before = std::move(now);
        return settled;
    }));

    // Drag: press on the slider's left part (the value jumps there), move right, release.
    MovePointer(display, shortSlider.x + shortSlider.width / 4, sliderY);
    MovePointer(display, shortSlider.x + shortSlider.width / 4 + 1, sliderY);
    Button(display, true);
    for (int step = 1; step <= 8; ++step) {
        MovePointer(display, shortSlider.x + shortSlider.width / 4 + step * shortSlider.width / 32, sliderY);
    }
    Button(display, false);
    std::string afterDrag;
    EXPECT_TRUE(WaitFor([&] { return (afterDrag = Capture(display, shortPos)) != before; }))
        << "the position text did not change after the drag";

    // A key on the focused slider steps the value; its release reports the new position.
    Key(display, XK_Right, true);
    Key(display, XK_Right, false);
    EXPECT_TRUE(WaitFor([&] { return Capture(display, shortPos) != afterDrag; }))
        << "the position text did not change after the key";

    // OK ends the dialog and the program.
    const ScreenRect ok = du.Rect(266, 318, 50, 23);
    MovePointer(display, ok.x + ok.width / 2, ok.y + ok.height / 2);
    Button(display, true);
    Button(display, false);
    std::optional<int> status;
    EXPECT_TRUE(WaitFor([&] { return (status = demo->TryWait()).has_value(); })) << "the program did not end";
    if (status) {
        EXPECT_EQ(*status, 0);
    }
    XCloseDisplay(display);
}

}  // namespace
