// The x11 driver on its own against a private Xvfb: what the window system cannot show through its own API —
// the screen's description as the server gives it, and the properties a window manager reads.
// GoogleTest comes before every X header: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>

#include "Backend.h"
#include "X11Driver.h"

#include "XvfbFixture.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace x11test {
namespace {

using namespace Backend;

// Keeps every event the driver delivers.
class EventLog final : public EventSink {
public:
    void onEvent(const Event& event) override { events.push_back(event); }
    bool Has(EventType type) const {
        for (const Event& e : events) {
            if (e.type == type) {
                return true;
            }
        }
        return false;
    }
    // The last event of the type (the log must have one).
    const Event& Last(EventType type) const {
        return *std::find_if(events.rbegin(), events.rend(), [type](const Event& e) { return e.type == type; });
    }
    std::vector<Event> events;
};

class X11DriverTest : public XvfbTest {
protected:
    void SetUp() override {
        XvfbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        driver_ = x11::X11Driver::Open(DisplayName().c_str());
        ASSERT_NE(driver_, nullptr);
        driver_->setSink(&log_);
    }
    void TearDown() override {
        driver_.reset();
        XvfbTest::TearDown();
    }
    // One round of the driver's loop, as short as a wait can be without spinning the test.
    void Pump() { driver_->wait(driver_->nowMs() + 10); }

    std::unique_ptr<x11::X11Driver> driver_;
    EventLog log_;
};

TEST_F(X11DriverTest, ScreenSizeDpiAndWorkAreaFollowTheServer) {
    EXPECT_EQ(driver_->screenSize().width, kScreenWidth);
    EXPECT_EQ(driver_->screenSize().height, kScreenHeight);
    // No Xft.dpi yet: the physical size Xvfb reports gives its -dpi, not the fallback of 96.
    EXPECT_EQ(driver_->dpi(), kScreenDpi);
    EXPECT_EQ(driver_->workArea().width, kScreenWidth);

    // A desktop environment publishes its settings while the program runs; the driver follows them.
    Probe().SetText(Probe().root(), "RESOURCE_MANAGER", "Xft.antialias:\t1\nXft.dpi:\t144\n");
    Probe().SetCardinals(Probe().root(), "_NET_WORKAREA", {0, 0, 1024, 768, 0, 28, 1000, 740});
    Probe().SetCardinals(Probe().root(), "_NET_CURRENT_DESKTOP", {1});
    EXPECT_TRUE(Eventually([&] { return driver_->dpi() == 144 && driver_->workArea().y == 28; }, [&] { Pump(); }))
        << driver_->dpi() << " " << driver_->workArea().y;
    const Rect area = driver_->workArea();
    EXPECT_EQ(area.x, 0);
    EXPECT_EQ(area.width, 1000);
    EXPECT_EQ(area.height, 740);

    Probe().DeleteProperty(Probe().root(), "RESOURCE_MANAGER");
    Probe().DeleteProperty(Probe().root(), "_NET_WORKAREA");
    EXPECT_TRUE(
        Eventually([&] { return driver_->dpi() == kScreenDpi && driver_->workArea().y == 0; }, [&] { Pump(); }));
}

TEST_F(X11DriverTest, ManagedSurfacesCarryTheWindowManagerProtocols) {
    SurfaceDesc ownerDesc;
    ownerDesc.rect = {100, 100, 300, 200};
    ownerDesc.title = L"Owner";
    const SurfaceId owner = driver_->createSurface(ownerDesc);
    SurfaceDesc dialogDesc;
    dialogDesc.rect = {150, 150, 200, 100};
    dialogDesc.title = L"Gr\u00FC\u00DFe <b>\u2713</b>";
    dialogDesc.owner = owner;
    const SurfaceId dialog = driver_->createSurface(dialogDesc);
    SurfaceDesc popupDesc;
    popupDesc.kind = SurfaceKind::Popup;
    popupDesc.rect = {10, 10, 50, 20};
    popupDesc.acceptsFocus = false;
    const SurfaceId popup = driver_->createSurface(popupDesc);
    Pump();

    const Window dialogWindow = driver_->nativeWindow(dialog);
    EXPECT_EQ(Probe().Text(dialogWindow, "_NET_WM_NAME"),
              "Gr\xC3\xBC\xC3\x9F"
              "e <b>\xE2\x9C\x93</b>");
    const std::vector<Atom> protocols = Probe().Atoms(dialogWindow, "WM_PROTOCOLS");
    EXPECT_NE(std::find(protocols.begin(), protocols.end(), Probe().Intern("WM_DELETE_WINDOW")), protocols.end());
    EXPECT_EQ(Probe().Atoms(dialogWindow, "_NET_WM_WINDOW_TYPE"),
              std::vector<Atom>{Probe().Intern("_NET_WM_WINDOW_TYPE_DIALOG")});
    Window transientFor = None;
    ASSERT_TRUE(XGetTransientForHint(Probe().display(), dialogWindow, &transientFor));
    EXPECT_EQ(transientFor, driver_->nativeWindow(owner));

    XWindowAttributes attributes{};
    XGetWindowAttributes(Probe().display(), driver_->nativeWindow(popup), &attributes);
    EXPECT_TRUE(attributes.override_redirect);
    XGetWindowAttributes(Probe().display(), dialogWindow, &attributes);
    EXPECT_FALSE(attributes.override_redirect);

    // The icon goes out as _NET_WM_ICON; an empty list takes it away again.
    cairo_surface_t* icon = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 2);
    cairo_t* cr = cairo_create(icon);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_t* const images[] = {icon};
    driver_->setIcon(dialog, images);
    Pump();
    EXPECT_EQ(Probe().Cardinals(dialogWindow, "_NET_WM_ICON"),
              (std::vector<long>{2, 2, 0xFFFF0000L, 0xFFFF0000L, 0xFFFF0000L, 0xFFFF0000L}));
    driver_->setIcon(dialog, {});
    Pump();
    EXPECT_TRUE(Probe().Cardinals(dialogWindow, "_NET_WM_ICON").empty());
    cairo_surface_destroy(icon);

    // The close button of a window manager sends WM_DELETE_WINDOW; the driver reports it, it destroys nothing.
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = dialogWindow;
    close.xclient.message_type = Probe().Intern("WM_PROTOCOLS");
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(Probe().Intern("WM_DELETE_WINDOW"));
    XSendEvent(Probe().display(), dialogWindow, False, NoEventMask, &close);
    XSync(Probe().display(), False);
    EXPECT_TRUE(Eventually([&] { return log_.Has(EventType::CloseRequested); }, [&] { Pump(); }));
    EXPECT_EQ(log_.Last(EventType::CloseRequested).surface, dialog);
}

TEST_F(X11DriverTest, MinimisingWithoutAWindowManagerUnmapsUntilShownAgain) {
    SurfaceDesc desc;
    desc.rect = {40, 40, 120, 80};
    const SurfaceId surface = driver_->createSurface(desc);
    driver_->showSurface(surface, false);
    const Window window = driver_->nativeWindow(surface);
    auto mapState = [&] {
        XWindowAttributes attributes{};
        XGetWindowAttributes(Probe().display(), window, &attributes);
        return attributes.map_state;
    };
    EXPECT_TRUE(Eventually([&] { return mapState() == IsViewable; }, [&] { Pump(); }));

    driver_->iconifySurface(surface);
    EXPECT_TRUE(
        Eventually([&] { return mapState() == IsUnmapped && log_.Has(EventType::IconicChanged); }, [&] { Pump(); }));
    EXPECT_TRUE(log_.Last(EventType::IconicChanged).iconic);

    log_.events.clear();
    driver_->showSurface(surface, false);
    EXPECT_TRUE(
        Eventually([&] { return mapState() == IsViewable && log_.Has(EventType::IconicChanged); }, [&] { Pump(); }));
    EXPECT_FALSE(log_.Last(EventType::IconicChanged).iconic);
}

// An event that arrives while the driver waits for a reply of its own, in the middle of handling an event that
// gives the window system nothing (here a WM_STATE it must read back), is read off the socket with that reply.
// The wait delivers it at once instead of sleeping on a socket that has nothing more to show.
TEST_F(X11DriverTest, AnEventReadWithAReplyIsDeliveredWithoutWaitingForTheNext) {
    SurfaceDesc desc;
    desc.rect = {60, 60, 120, 80};
    const SurfaceId surface = driver_->createSurface(desc);
    driver_->showSurface(surface, false);
    const Window window = driver_->nativeWindow(surface);
    EXPECT_TRUE(Eventually([&] { return log_.Has(EventType::Exposed); }, [&] { Pump(); }));
    while (driver_->wait(driver_->nowMs() + 100) == WaitResult::Events) {
    }
    log_.events.clear();

    // Another client holds the server while the driver asks for WM_STATE: the close request it sends meanwhile
    // reaches the driver before the reply does.
    std::thread other([name = DisplayName(), window] {
        Display* display = XOpenDisplay(name.c_str());
        if (display == nullptr) {
            return;
        }
        const Atom wmState = XInternAtom(display, "WM_STATE", False);
        XGrabServer(display);
        const long normal[2] = {NormalState, 0};
        XChangeProperty(display, window, wmState, wmState, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(normal), 2);
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the driver is in its round trip
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = window;
        close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        XSendEvent(display, window, False, NoEventMask, &close);
        XUngrabServer(display);
        XSync(display, False);
        XCloseDisplay(display);
    });
    const std::uint64_t deadline = driver_->nowMs() + 5000;
    WaitResult result = WaitResult::Events;
    while (!log_.Has(EventType::CloseRequested) && result == WaitResult::Events) {
        result = driver_->wait(deadline);
    }
    other.join();
    EXPECT_TRUE(log_.Has(EventType::CloseRequested)) << "the close request waited for the next event";
}

// Sets an environment variable for one scope, as a user's shell would have set it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(X11DriverTest, TheAutomaticChoiceTakesX11WhenTheDisplayOpens) {
    struct Case {
        const char* display;
        const char* backend;
        DriverChoice choice;
        const char* expected;  // nullptr: no driver
    };
    const std::string live = DisplayName();
    const Case cases[] = {
        {live.c_str(), nullptr, DriverChoice::Automatic, "x11"},
        {live.c_str(), "headless", DriverChoice::Automatic, "headless"},
        {":64999", nullptr, DriverChoice::Automatic, "headless"},  // a display nobody serves
        {nullptr, nullptr, DriverChoice::Automatic, "headless"},
        {nullptr, nullptr, DriverChoice::X11, nullptr},
        {live.c_str(), nullptr, DriverChoice::X11, "x11"},
    };
    for (const Case& c : cases) {
        ScopedEnv display("DISPLAY", c.display);
        ScopedEnv backend("TRAVIK_BACKEND", c.backend);
        const std::unique_ptr<Driver> driver = CreateDriver(c.choice);
        if (c.expected == nullptr) {
            EXPECT_EQ(driver, nullptr) << (c.display ? c.display : "(no DISPLAY)");
        } else {
            ASSERT_NE(driver, nullptr);
            EXPECT_EQ(driver->name(), c.expected) << (c.display ? c.display : "(no DISPLAY)");
        }
    }
}

}  // namespace
}  // namespace x11test
