// The headless driver on its own, through the driver interface the window system uses: waiting and virtual
// time, the confined pointer, the composed screen; and the choice of a driver.
#include "Backend.h"
#include "HeadlessDriver.h"
#include "WinConstants.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <tuple>
#include <vector>

namespace {

using Backend::EventType;
using Backend::HeadlessDriver;
using Backend::WaitResult;

// Keeps a copy of each event in order of arrival, so a test can look at them after the wait that
// delivered them.
struct Recorder : Backend::EventSink {
    void onEvent(const Backend::Event& e) override { events.push_back(e); }
    std::vector<Backend::Event> events;
};

// Sets only the kind and the rectangle; the other fields keep the defaults of SurfaceDesc.
Backend::SurfaceDesc Desc(Backend::SurfaceKind kind, Backend::Rect rect) {
    Backend::SurfaceDesc desc;
    desc.kind = kind;
    desc.rect = rect;
    return desc;
}

class HeadlessDriverTest : public ::testing::Test {
protected:
    HeadlessDriverTest() { driver.setSink(&sink); }
    HeadlessDriver driver;
    Recorder sink;
};

TEST_F(HeadlessDriverTest, TimePassesOnlyWhenGivenAndStopsAtEachDeadline) {
    EXPECT_EQ(driver.wait(100), WaitResult::Starved) << "no script, no time to pass: nothing can ever come";
    EXPECT_EQ(driver.nowMs(), 0u);
    // This grants time but does not move the clock; the waits below spend it. The first takes 100
    // of the 250 ms and the one without a deadline takes the other 150.
    driver.letTimePass(250);
    EXPECT_EQ(driver.wait(100), WaitResult::Deadline);
    EXPECT_EQ(driver.nowMs(), 100u);
    // Deadlines are points on the driver's clock, not durations. The clock already stands at 100,
    // so no more of the granted time is used.
    EXPECT_EQ(driver.wait(100), WaitResult::Deadline) << "a deadline in the past only polls";
    EXPECT_EQ(driver.nowMs(), 100u);
    EXPECT_EQ(driver.wait(std::nullopt), WaitResult::Events) << "without a deadline the rest passes at once";
    EXPECT_EQ(driver.nowMs(), 250u);
    // advanceClock moves the clock itself, with no wait: 250 + 50 = 300.
    driver.advanceClock(50);
    EXPECT_EQ(driver.nowMs(), 300u);
}

TEST_F(HeadlessDriverTest, AScriptRunsWhenAWaitFindsNothing) {
    int calls = 0;
    // The return value says whether the script has more to do. Call 1 presses a key and returns
    // true, call 2 returns true without doing anything, and call 3 returns false, which the wait
    // reports as Starved.
    driver.setScript([&](HeadlessDriver& d) {
        ++calls;
        if (calls == 1)
            d.pressKey(VK_LEFT);
        return calls < 3;
    });
    EXPECT_EQ(driver.wait(0), WaitResult::Deadline) << "polling never runs the script";
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(driver.wait(std::nullopt), WaitResult::Events);
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].type, EventType::KeyDown);
    // The script adds no event this time, yet the result is Events: a caller must not take that
    // result as proof that its sink received something.
    EXPECT_EQ(driver.wait(std::nullopt), WaitResult::Events);
    EXPECT_EQ(driver.wait(std::nullopt), WaitResult::Starved) << "the script has nothing more to do";
}

TEST_F(HeadlessDriverTest, ThePointerStaysOnTheScreenAndInsideAConfiningGrab) {
    driver.movePointer({-50, 5000});
    EXPECT_EQ(driver.pointerPosition().x, 0);
    EXPECT_EQ(driver.pointerPosition().y, 1079);
    // The rectangle is x, y, width, height, so the pointer may stand at x 100 to 149 and y 100 to
    // 119. A later move to x = 400 therefore ends at 100 + 50 - 1 = 149.
    driver.grabPointer(0, Backend::Rect{100, 100, 50, 20});
    EXPECT_EQ(driver.pointerPosition().x, 100) << "a confining grab pulls the pointer in";
    driver.movePointer({400, 110});
    EXPECT_EQ(driver.pointerPosition().x, 149);
    driver.ungrabPointer();
    driver.movePointer({400, 110});
    EXPECT_EQ(driver.pointerPosition().x, 400);
    // A deadline of 0 polls without letting time pass, so that the sink has its events before they
    // are checked.
    driver.wait(0);
    ASSERT_FALSE(sink.events.empty());
    EXPECT_EQ(sink.events.back().type, EventType::PointerMoved);
    EXPECT_EQ(sink.events.back().position.x, 400);
}

TEST_F(HeadlessDriverTest, TheScreenComposesPresentedSurfacesWithKeysAndOpacity) {
    // The caller owns the returned surface and destroys it at the end of the test; only the
    // drawing context is released here.
    auto solid = [](int w, int h, double r, double g, double b) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, r, g, b);
        cairo_paint(cr);
        cairo_destroy(cr);
        return s;
    };
    // The two surfaces overlap from x = 50 to 99. The probe at x = 60 lies in both, the one at x =
    // 120 only in the upper one, with the desktop behind it.
    Backend::SurfaceId below = driver.createSurface(Desc(Backend::SurfaceKind::Managed, {0, 0, 100, 100}));
    Backend::SurfaceId above = driver.createSurface(Desc(Backend::SurfaceKind::Popup, {50, 0, 100, 100}));
    cairo_surface_t* red = solid(100, 100, 1, 0, 0);
    // 240 / 255 gives the byte 0xF0, so these pixels are 0xFFF0FFFF and match the colour key
    // 0xF0FFFF set below exactly.
    cairo_surface_t* keyed = solid(100, 100, 240 / 255.0, 1, 1);
    Backend::Rect all{0, 0, 100, 100};
    // Presented while still hidden: the contents are kept and appear once the surface is shown.
    driver.present(below, red, {&all, 1});
    driver.present(above, keyed, {&all, 1});
    driver.showSurface(below, false);
    EXPECT_EQ(driver.pixel({60, 10}), 0xFFFF0000u);
    EXPECT_EQ(driver.pixel({120, 10}), Backend::kDesktopColour) << "hidden surfaces do not show";
    driver.showSurface(above, false);
    EXPECT_EQ(driver.pixel({60, 10}), 0xFFF0FFFFu);
    Backend::ShapeDesc shape;
    shape.colourKey = 0xF0FFFF;
    driver.setShape(above, shape);
    EXPECT_EQ(driver.pixel({60, 10}), 0xFFFF0000u) << "key pixels show what lies below";
    EXPECT_EQ(driver.pixel({120, 10}), Backend::kDesktopColour);
    // The key is removed first, so that only the opacity of 0 can let the red surface show
    // through.
    shape.colourKey.reset();
    shape.opacity = 0;
    driver.setShape(above, shape);
    EXPECT_EQ(driver.pixel({60, 10}), 0xFFFF0000u);
    // The surface named first here must also be the first that visibleSurfaces gives, so the test
    // depends on both using the same order.
    Backend::SurfaceId order[] = {below, above};
    driver.restack(order);
    EXPECT_EQ(driver.visibleSurfaces().front(), below);
    cairo_surface_destroy(red);
    cairo_surface_destroy(keyed);
}

TEST_F(HeadlessDriverTest, APresentShowsItsDirtyRectanglesOnlyAndKeepsTheRest) {
    auto fill = [](cairo_surface_t* s, double r, double g, double b) {
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, r, g, b);
        cairo_paint(cr);
        cairo_destroy(cr);
    };
    Backend::SurfaceId id = driver.createSurface(Desc(Backend::SurfaceKind::Managed, {10, 20, 40, 30}));
    driver.showSurface(id, false);
    cairo_surface_t* store = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 30);
    fill(store, 0, 0, 1);
    Backend::Rect all{0, 0, 40, 30};
    driver.present(id, store, {&all, 1});
    // The whole store turns green, but only the listed rectangles may reach the screen. A pixel
    // that is still blue was kept from the first present.
    fill(store, 0, 1, 0);
    // Rectangles inside, reaching past the right and bottom edges, before the top left corner, and empty.
    Backend::Rect dirty[] = {{3, 4, 5, 2}, {36, 27, 10, 10}, {-5, -5, 7, 6}, {20, 10, 0, 5}, {20, 10, 5, -1}};
    driver.present(id, store, dirty);
    // Dirty rectangles count from the surface's corner and pixel() from the screen's, so the
    // surface's origin (10, 20) is added.
    auto shown = [&](int x, int y) { return driver.pixel({10 + x, 20 + y}); };
    const std::uint32_t blue = 0xFF0000FFu, green = 0xFF00FF00u;
    // The points sit on both sides of each edge. {3, 4, 5, 2} covers x 3 to 7 and y 4 to 5, so (7,
    // 5) is green and (8, 5) and (3, 6) are blue. {36, 27, 10, 10} is cut to x 36 to 39 and y 27
    // to 29. {-5, -5, 7, 6} leaves only (0, 0) and (1, 0). The rectangles with a width of 0 or a
    // height of -1 change nothing.
    for (auto [x, y, colour] : {std::tuple{3, 4, green},
                                {7, 5, green},
                                {8, 5, blue},
                                {3, 6, blue},
                                {2, 4, blue},
                                {39, 29, green},
                                {36, 27, green},
                                {35, 29, blue},
                                {0, 0, green},
                                {1, 0, green},
                                {2, 0, blue},
                                {1, 1, blue},
                                {20, 10, blue},
                                {24, 10, blue}}) {
        EXPECT_EQ(shown(x, y), colour) << x << "," << y;
    }
    cairo_surface_destroy(store);
}

// An explicit request for X11 gives null when the display cannot be opened, whereas the default
// choice falls back to the headless driver.
TEST(DriverChoiceTest, HeadlessWhenAskedOrWhenNoDisplayOpens) {
    EXPECT_EQ(Backend::CreateDriver(Backend::DriverChoice::Headless)->name(), "headless");
    const char* display = std::getenv("DISPLAY");
    // Copied because setenv and unsetenv may invalidate the text that getenv points to.
    std::string saved = display != nullptr ? display : "";
    setenv("DISPLAY", ":93517", 1);  // a display no server offers
    EXPECT_EQ(Backend::CreateDriver(Backend::DriverChoice::X11), nullptr);
    EXPECT_EQ(Backend::CreateDriver()->name(), "headless");
    unsetenv("DISPLAY");
    EXPECT_EQ(Backend::CreateDriver()->name(), "headless");
    // The environment belongs to the whole process, so later tests need the old value back. If
    // there was none, the unsetenv above has already restored that state.
    if (display != nullptr)
        setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace
