// travik-demo under a real window manager: openbox on a private 640x480 Xvfb, one server and one window manager
// for the whole suite, the program started anew by each test. Everything is checked from outside, with Xlib, as
// the window manager and a user see it: the dialog's frame and hints, its identity, the window types of the tip
// and the menu, the menu that must open upward on so small a screen, and the close button of a disabled owner.
//
// The suite is skipped, with a message, only where Xvfb or openbox is not installed.

// GoogleTest comes before every X header: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "XProbe.h"
#include "XvfbServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using TravikTest::WaitFor;

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

bool OnPath(const std::string& program) {
    std::istringstream dirs(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (access((dir + "/" + program).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
};

class WindowManagerTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        if (x11test::XvfbServer::FindProgram().empty() || !OnPath("openbox")) {
            return;
        }
        server_ = x11test::XvfbServer::Start({kScreenWidth, kScreenHeight, 96}, &whyNot_).release();
        if (server_ == nullptr) {
            return;
        }
        // No session manager, no autostart: the window manager alone.
        auto wm = TravikTest::ChildProcess::Start({"openbox", "--sm-disable"}, {"DISPLAY=" + server_->display()});
        if (!wm.has_value()) {
            whyNot_ = "openbox did not start";
            return;
        }
        openbox_ = new TravikTest::ChildProcess(std::move(*wm));
    }
    static void TearDownTestSuite() {
        delete openbox_;  // ends the window manager before its server
        openbox_ = nullptr;
        delete server_;
        server_ = nullptr;
    }

protected:
    void SetUp() override {
        if (x11test::XvfbServer::FindProgram().empty()) {
            GTEST_SKIP() << "Xvfb is not installed; the x11 tests need it (Debian: apt-get install xvfb)";
        }
        if (!OnPath("openbox")) {
            GTEST_SKIP() << "openbox is not installed; the window-manager tests need it (Debian: apt-get install "
                            "openbox, or scripts/install-deps.sh)";
        }
        ASSERT_NE(server_, nullptr) << "Xvfb is installed but did not start: " << whyNot_;
        ASSERT_NE(openbox_, nullptr) << whyNot_;
        probe_ = std::make_unique<x11test::XProbe>(server_->display());
        // The program's windows come and go while the test looks at them: a window gone meanwhile is no failure.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        ASSERT_TRUE(WaitFor([&] { return !probe_->Cardinals(probe_->root(), "_NET_SUPPORTING_WM_CHECK").empty(); }))
            << "openbox did not take the screen";
        auto demo = TravikTest::ChildProcess::Start({TRAVIK_DEMO_BINARY}, {"DISPLAY=" + server_->display()});
        ASSERT_TRUE(demo.has_value());
        demo_.emplace(std::move(*demo));
        ASSERT_TRUE(WaitFor([&] { return (dialog_ = FindClient("Travik")) != 0; })) << "no dialog";
        std::this_thread::sleep_for(400ms);  // its first paint, and the window manager's placement
        box_ = Geometry(dialog_);
    }
    void TearDown() override {
        demo_.reset();
        probe_.reset();
    }

    Display* D() { return probe_->display(); }

    std::string Name(Window w) {
        XTextProperty property;
        std::string name;
        if (XGetWMName(D(), w, &property) != 0 && property.value != nullptr) {
            name.assign(reinterpret_cast<const char*>(property.value), property.nitems);
            XFree(property.value);
        }
        return name;
    }
    bool Viewable(Window w) {
        XWindowAttributes a;
        return XGetWindowAttributes(D(), w, &a) != 0 && a.map_state == IsViewable;
    }
    std::vector<Window> Children(Window w) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        std::vector<Window> out;
        if (XQueryTree(D(), w, &root, &parent, &children, &count) != 0 && children != nullptr) {
            out.assign(children, children + count);
            XFree(children);
        }
        return out;
    }
    Window ParentOf(Window w) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(D(), w, &root, &parent, &children, &count) != 0 && children != nullptr) {
            XFree(children);
        }
        return parent;
    }
    // The viewable client window with this title, inside the window manager's frames.
    Window FindClient(const std::string& title, Window under = 0) {
        for (Window w : Children(under == 0 ? probe_->root() : under)) {
            if (Viewable(w) && Name(w) == title) {
                return w;
            }
            if (Window found = FindClient(title, w)) {
                return found;
            }
        }
        return 0;
    }
    // The program's viewable override-redirect window on the screen (a tip or a menu), or 0.
    Window FindPopup() {
        for (Window w : Children(probe_->root())) {
            XWindowAttributes a;
            if (XGetWindowAttributes(D(), w, &a) != 0 && a.map_state == IsViewable && a.override_redirect &&
                a.x + a.width > 1 && a.y + a.height > 1 && Class(w) == "Travik") {
                return w;
            }
        }
        return 0;
    }
    std::string Class(Window w) {
        XClassHint cls{};
        if (XGetClassHint(D(), w, &cls) == 0) {
            return {};
        }
        std::string name = cls.res_class != nullptr ? cls.res_class : "";
        XFree(cls.res_name);
        XFree(cls.res_class);
        return name;
    }
    Box Geometry(Window w) {
        XWindowAttributes a{};
        XGetWindowAttributes(D(), w, &a);
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(D(), w, probe_->root(), 0, 0, &x, &y, &child);
        return {x, y, a.width, a.height};
    }
    // A point of the dialog in the units of its template (419 x 375), mapped from the dialog's own size.
    void MoveTo(double dx, double dy) {
        probe_->MovePointer(box_.x + static_cast<int>(dx * box_.width / 419),
                            box_.y + static_cast<int>(dy * box_.height / 375));
    }
    int DialogY(double dy) const { return box_.y + static_cast<int>(dy * box_.height / 375); }
    void Click(unsigned button) {
        probe_->PressButton(button);
        probe_->ReleaseButton(button);
    }
    void Key(KeySym key) {
        probe_->PressKey(key);
        probe_->ReleaseKey(key);
    }
    // What a window manager's close button sends.
    void RequestClose(Window w) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = w;
        event.xclient.message_type = probe_->Intern("WM_PROTOCOLS");
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(probe_->Intern("WM_DELETE_WINDOW"));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(D(), w, False, NoEventMask, &event);
        XSync(D(), False);
    }
    bool HasAtom(const std::vector<Atom>& atoms, const char* name) {
        Atom a = probe_->Intern(name);
        return std::find(atoms.begin(), atoms.end(), a) != atoms.end();
    }

    static x11test::XvfbServer* server_;
    static TravikTest::ChildProcess* openbox_;
    static std::string whyNot_;
    std::unique_ptr<x11test::XProbe> probe_;
    std::optional<TravikTest::ChildProcess> demo_;
    Window dialog_ = 0;
    Box box_;
};

x11test::XvfbServer* WindowManagerTest::server_ = nullptr;
TravikTest::ChildProcess* WindowManagerTest::openbox_ = nullptr;
std::string WindowManagerTest::whyNot_;

TEST_F(WindowManagerTest, TheDialogIsFramedFixedInSizeAndNamedForWindowRules) {
    // Framed: reparented into the window manager's frame, which says how thick it is.
    EXPECT_NE(ParentOf(dialog_), probe_->root());
    EXPECT_EQ(probe_->Cardinals(dialog_, "_NET_FRAME_EXTENTS").size(), 4u);
    // Inside the work area's top-left however large it is.
    EXPECT_GE(box_.x, 0);
    EXPECT_GE(box_.y, 0);

    XSizeHints hints{};
    long supplied = 0;
    ASSERT_NE(XGetWMNormalHints(D(), dialog_, &hints, &supplied), 0);
    ASSERT_NE(hints.flags & PMinSize, 0);
    ASSERT_NE(hints.flags & PMaxSize, 0);
    EXPECT_EQ(hints.min_width, hints.max_width);
    EXPECT_EQ(hints.min_height, hints.max_height);
    EXPECT_EQ(hints.min_width, box_.width);
    EXPECT_EQ(hints.min_height, box_.height);

    // _MOTIF_WM_HINTS: functions without resize (2) and maximise (16), with minimise (8): the template has
    // WS_MINIMIZEBOX only.
    std::vector<long> motif = probe_->Cardinals(dialog_, "_MOTIF_WM_HINTS");
    ASSERT_EQ(motif.size(), 5u);
    EXPECT_EQ(motif[1] & 2, 0);
    EXPECT_EQ(motif[1] & 16, 0);
    EXPECT_NE(motif[1] & 8, 0);
    // The window manager took the hints: it offers neither resizing nor maximising.
    std::vector<Atom> allowed = probe_->Atoms(dialog_, "_NET_WM_ALLOWED_ACTIONS");
    EXPECT_FALSE(HasAtom(allowed, "_NET_WM_ACTION_RESIZE"));
    EXPECT_FALSE(HasAtom(allowed, "_NET_WM_ACTION_MAXIMIZE_HORZ"));
    EXPECT_TRUE(HasAtom(allowed, "_NET_WM_ACTION_CLOSE"));

    XClassHint cls{};
    ASSERT_NE(XGetClassHint(D(), dialog_, &cls), 0);
    EXPECT_STREQ(cls.res_name, "travik-demo");
    EXPECT_STREQ(cls.res_class, "Travik");
    XFree(cls.res_name);
    XFree(cls.res_class);
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    EXPECT_EQ(probe_->Text(dialog_, "WM_CLIENT_MACHINE"), host);
}

TEST_F(WindowManagerTest, TheTipAndTheMenuCarryTheirWindowTypesAndTheMenuOpensAboveItsButton) {
    // The short slider's tip: a right click opens it, another closes it.
    MoveTo(300, 48);
    Click(3);
    Window tip = 0;
    ASSERT_TRUE(WaitFor([&] { return (tip = FindPopup()) != 0; })) << "the tip did not open";
    std::vector<Atom> type = probe_->Atoms(tip, "_NET_WM_WINDOW_TYPE");
    EXPECT_TRUE(HasAtom(type, "_NET_WM_WINDOW_TYPE_TOOLTIP"));
    Click(3);
    ASSERT_TRUE(WaitFor([&] { return FindPopup() == 0; })) << "the tip did not close";
    // Open again, it closes when the dialog moves away under the still pointer, as after a move of the pointer.
    Click(3);
    ASSERT_TRUE(WaitFor([&] { return FindPopup() != 0; })) << "the tip did not open again";
    XMoveWindow(D(), dialog_, box_.x + 150, box_.y);
    XSync(D(), False);
    EXPECT_TRUE(WaitFor([&] { return FindPopup() == 0; }, 5s)) << "the tip stayed after the dialog moved";
    XMoveWindow(D(), dialog_, box_.x, box_.y);
    XSync(D(), False);
    ASSERT_TRUE(WaitFor([&] { return Geometry(dialog_).x < box_.x + 10; })) << "the dialog did not move back";
    std::this_thread::sleep_for(300ms);
    box_ = Geometry(dialog_);

    // "Test Options" sits too low on this screen for its menu to open below it.
    MoveTo(38, 158);
    Click(1);
    Window menu = 0;
    ASSERT_TRUE(WaitFor([&] { return (menu = FindPopup()) != 0; })) << "the menu did not show";
    std::this_thread::sleep_for(300ms);  // the opening click's release has arrived
    EXPECT_TRUE(Viewable(menu)) << "the release of the opening click chose an item";
    EXPECT_TRUE(HasAtom(probe_->Atoms(menu, "_NET_WM_WINDOW_TYPE"), "_NET_WM_WINDOW_TYPE_POPUP_MENU"));
    Box placed = Geometry(menu);
    EXPECT_LE(placed.y + placed.height, DialogY(147) + 1) << "the menu covers its button";
    EXPECT_LE(placed.y + placed.height, kScreenHeight);
    Key(XK_Escape);
    EXPECT_TRUE(WaitFor([&] { return FindPopup() == 0; })) << "Escape did not end the menu";
}

TEST_F(WindowManagerTest, TheCloseButtonOfADisabledOwnerIsIgnoredWhileItsMessageBoxRuns) {
    // "Bad Params" lies below this small screen: the dialog is moved up first, as a user would drag it.
    XMoveWindow(D(), dialog_, box_.x, kScreenHeight - box_.height);
    XSync(D(), False);
    ASSERT_TRUE(WaitFor([&] { return Geometry(dialog_).y < 0; })) << "the window manager did not move the dialog";
    std::this_thread::sleep_for(300ms);
    box_ = Geometry(dialog_);
    MoveTo(42, 329);
    Click(1);
    Window box = 0;
    ASSERT_TRUE(WaitFor([&] { return (box = FindClient("std::invalid_argument")) != 0; }))
        << "the message box did not open";
    RequestClose(dialog_);
    std::this_thread::sleep_for(500ms);
    EXPECT_FALSE(demo_->TryWait().has_value()) << "the program ended";
    EXPECT_NE(FindClient("Travik"), 0u) << "the owner was withdrawn";
    EXPECT_TRUE(Viewable(box));
    // The box still answers Return.
    Key(XK_Return);
    EXPECT_TRUE(WaitFor([&] { return FindClient("std::invalid_argument") == 0; })) << "the box did not close";
    EXPECT_NE(FindClient("Travik"), 0u);
    // Enabled again, the dialog closes as asked.
    RequestClose(dialog_);
    std::optional<int> status = demo_->Wait(10s);
    ASSERT_TRUE(status.has_value()) << "the dialog did not close";
    EXPECT_EQ(*status, 0);
}

}  // namespace
