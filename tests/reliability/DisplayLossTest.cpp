// travik-demo loses its X display: it runs as a separate process on a private Xvfb, which the test kills while the
// program sits in one of its loops (the dialog idle; a drag with the pointer grabbed and the value tip open; the
// message box of "Bad Params" in its nested loop). The program must end by itself, soon, with an error exit code
// and a message that says why, and without a sanitizer report.

#include "ChildProcess.h"
#include "XvfbServer.h"

// GoogleTest comes before Xlib, whose macros (None, Bool) would clash with its names.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using TravikTest::WaitFor;

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
};

std::string Title(Display* display, Window window) {
    XTextProperty property;
    std::string title;
    if (XGetWMName(display, window, &property) != 0 && property.value != nullptr) {
        title.assign(reinterpret_cast<const char*>(property.value), property.nitems);
        XFree(property.value);
    }
    return title;
}

// The viewable top-level window with this title, as a rectangle on the screen.
std::optional<ScreenRect> FindWindow(Display* display, const std::string& title) {
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::optional<ScreenRect> found;
    if (XQueryTree(display, root, &root, &parent, &children, &count) == 0) {
        return found;
    }
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) == 0 || attributes.map_state != IsViewable ||
            Title(display, children[i]) != title) {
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

// Whether an override-redirect window (a popup: the value tip, a menu) is on the screen.
bool PopupShown(Display* display) {
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned int count = 0;
    bool shown = false;
    if (XQueryTree(display, root, &root, &parent, &children, &count) == 0) {
        return false;
    }
    for (unsigned int i = 0; i < count && !shown; ++i) {
        XWindowAttributes attributes;
        shown = XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable &&
                attributes.override_redirect;
    }
    if (children != nullptr) {
        XFree(children);
    }
    return shown;
}

// A point of the dialog given in the units of its template (419 x 375), mapped from the dialog's own size.
struct DialogPoint {
    double x;
    double y;
};

class Pointer {
public:
    Pointer(Display* display, const ScreenRect& dialog) : m_display(display), m_dialog(dialog) {}
    void MoveTo(DialogPoint du) {
        XTestFakeMotionEvent(m_display, DefaultScreen(m_display),
                             m_dialog.x + static_cast<int>(du.x * m_dialog.width / 419),
                             m_dialog.y + static_cast<int>(du.y * m_dialog.height / 375), CurrentTime);
        Sync();
    }
    void Button(unsigned int button, bool down) {
        XTestFakeButtonEvent(m_display, button, down ? True : False, CurrentTime);
        Sync();
    }

private:
    void Sync() {
        XSync(m_display, False);
        std::this_thread::sleep_for(150ms);
    }
    Display* m_display;
    ScreenRect m_dialog;
};

// What the program is doing when its display goes away.
enum class Busy { Idle, DraggingWithTip, MessageBoxOpen };

class DisplayLossTest : public ::testing::TestWithParam<Busy> {};

TEST_P(DisplayLossTest, TheDemoEndsWithAMessageAndAnErrorExit) {
    if (x11test::XvfbServer::FindProgram().empty()) {
        GTEST_SKIP() << "Xvfb is not installed; the x11 tests need it (Debian: apt-get install xvfb)";
    }
    std::string whyNot;
    std::unique_ptr<x11test::XvfbServer> server = x11test::XvfbServer::Start({1280, 1024, 96}, &whyNot);
    ASSERT_NE(server, nullptr) << whyNot;
    Display* display = XOpenDisplay(server->display().c_str());
    ASSERT_NE(display, nullptr);

    auto demo = TravikTest::ChildProcess::Start({TRAVIK_DEMO_BINARY}, {"DISPLAY=" + server->display()}, {}, true);
    ASSERT_TRUE(demo.has_value());
    std::optional<ScreenRect> dialog;
    ASSERT_TRUE(WaitFor([&] { return (dialog = FindWindow(display, "Travik")).has_value(); })) << "no dialog";
    std::this_thread::sleep_for(300ms);  // its first paint

    Pointer pointer(display, *dialog);
    switch (GetParam()) {
        case Busy::Idle:
            break;
        case Busy::DraggingWithTip:
            // The SHORT slider: a right click opens its tip, a left press grabs and confines the pointer.
            pointer.MoveTo({250, 48});
            pointer.MoveTo({252, 48});
            pointer.Button(3, true);
            pointer.Button(3, false);
            ASSERT_TRUE(WaitFor([&] { return PopupShown(display); })) << "the tip did not open";
            pointer.Button(1, true);
            pointer.MoveTo({300, 48});
            break;
        case Busy::MessageBoxOpen:
            pointer.MoveTo({42, 329});
            pointer.Button(1, true);
            pointer.Button(1, false);
            ASSERT_TRUE(WaitFor([&] { return FindWindow(display, "std::invalid_argument").has_value(); }))
                << "the message box did not open";
            break;
    }
    // Our own connection goes first, or Xlib would end this process when the server dies.
    XCloseDisplay(display);
    server->Kill();

    std::optional<int> status = demo->Wait(20s);
    ASSERT_TRUE(status.has_value()) << "the program hung after its display was lost";
    const std::string errors = demo->Stderr();
    EXPECT_GT(*status, 0) << errors;
    EXPECT_LT(*status, 128) << "the program was killed by a signal: " << errors;
    EXPECT_NE(errors.find("lost the connection to the X display"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(While, DisplayLossTest,
                         ::testing::Values(Busy::Idle, Busy::DraggingWithTip, Busy::MessageBoxOpen),
                         [](const ::testing::TestParamInfo<Busy>& info) {
                             switch (info.param) {
                                 case Busy::Idle:
                                     return "Idle";
                                 case Busy::DraggingWithTip:
                                     return "DraggingWithTip";
                                 default:
                                     return "MessageBoxOpen";
                             }
                         });

}  // namespace
