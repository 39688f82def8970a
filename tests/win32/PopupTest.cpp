// Top-level popups and the composed screen: colour-key popups that show and pass clicks to what lies below,
// input-transparent popups, topmost and bottom placement, and screenshots of overlapping top-levels.
#include "WindowFixture.h"

#include "DeviceContext.h"

#include <cairo.h>
#include <unistd.h>

#include <filesystem>

namespace win32test {
namespace {

using PopupTest = WindowTest;

// The brush in the paint handler and the key given to SetLayeredWindowAttributes both use this
// constant; they must stay identical, since only an exact colour match is cut out.
constexpr COLORREF kKey = RGB(240, 255, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);

// The popup is 100 by 100 at (150, 150), so its key half covers screen x 150 to 199 and its yellow
// half 200 to 249. The tests probe (170, 200) for the first and (230, 200) for the second; moving
// either window means moving those points too.
class ColourKeyPopupTest : public WindowTest {
protected:
    // A blue window below, and above it a layered popup whose left half is the key colour.
    void SetUp() override {
        below = topLevel({100, 100, 400, 400}, kBlue);
        // Created without WS_VISIBLE so that nothing is painted until the handler and the colour
        // key are in place. It comes after the blue window, which therefore lies beneath it.
        popup = topLevel({150, 150, 250, 250}, kYellow, WS_POPUP, WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_NOACTIVATE);
        on(popup, [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m != WM_PAINT)
                return std::nullopt;
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            RECT left{0, 0, 50, 100};
            RECT right{50, 0, 100, 100};
            HBRUSH key = CreateSolidBrush(kKey);
            HBRUSH yellow = CreateSolidBrush(kYellow);
            FillRect(dc, &left, key);
            FillRect(dc, &right, yellow);
            DeleteObject(key);
            DeleteObject(yellow);
            EndPaint(h, &ps);
            return 0;
        });
        // The alpha of 0 has no effect because LWA_COLORKEY is passed without LWA_ALPHA.
        ASSERT_TRUE(SetLayeredWindowAttributes(popup, kKey, 0, LWA_COLORKEY));
        // The zeros are ignored under SWP_NOMOVE and SWP_NOSIZE. This call is what shows the
        // popup, and the pump after it lets the first paint happen before a test reads pixels.
        SetWindowPos(popup, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
        session.runUntilIdle();
    }

    HWND below = nullptr;
    HWND popup = nullptr;
};

TEST_F(ColourKeyPopupTest, KeyPixelsShowAndPassClicksToTheWindowBelow) {
    EXPECT_EQ(session.pixel({170, 200}), Argb(kBlue)) << "the key half shows the window below";
    EXPECT_EQ(session.pixel({230, 200}), Argb(kYellow));
    session.click({170, 200});
    EXPECT_EQ(count(WM_LBUTTONDOWN, below), 1u);
    EXPECT_EQ(count(WM_LBUTTONDOWN, popup), 0u);
    session.click({230, 200});
    EXPECT_EQ(count(WM_LBUTTONDOWN, popup), 1u) << "an opaque pixel of a layered window takes the click";
    // WS_EX_NOACTIVATE lets the popup receive the click without becoming active, so the window
    // activated by the earlier click keeps that role.
    EXPECT_EQ(GetActiveWindow(), below);

    // The new bit is OR-ed into the current style so that the layered and topmost bits survive.
    // The same point that hit the popup a moment ago now reaches the blue window, raising its
    // count from 1 to 2.
    SetWindowLongPtrW(popup, GWL_EXSTYLE, GetWindowLongPtrW(popup, GWL_EXSTYLE) | WS_EX_TRANSPARENT);
    session.click({230, 200});
    EXPECT_EQ(count(WM_LBUTTONDOWN, popup), 1u) << "a transparent window lets everything through";
    EXPECT_EQ(count(WM_LBUTTONDOWN, below), 2u);
    // The visible surfaces are listed from the top down, so the front one is the popup. This
    // checks that the style change reached the driver as well as the hit testing.
    EXPECT_TRUE(session.driver().surface(session.driver().visibleSurfaces().front())->shape.inputTransparent);
}

// One rule decides what a black key cuts out, for the eye and for the pointer alike: the colour, never the alpha.
// A transparent pixel is black too, so it is cut out; a colour one step from the key is not.
TEST_F(WindowTest, ABlackKeyCutsOutBlackPixelsWhateverTheirAlpha) {
    HWND under = topLevel({100, 100, 400, 400}, kBlue);
    HWND keyed = topLevel({150, 150, 180, 250}, kYellow, WS_POPUP, WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_NOACTIVATE);
    on(keyed, [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        // Three columns, written as they are: opaque black, fully transparent, and almost black.
        cairo_t* cr = cairo_create(dc->surface);
        // Shifts drawing by the origin of the DC, so that the columns below can be given in client
        // coordinates.
        cairo_translate(cr, dc->originX, dc->originY);
        // SOURCE overwrites the pixel including its alpha. With the default OVER operator the
        // fully transparent column would leave the old contents in place and test nothing.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        // The last column has a red component of 1 out of 255, the smallest step away from the
        // black key.
        const double columns[3][4] = {{0, 0, 0, 1}, {0, 0, 0, 0}, {1 / 255.0, 0, 0, 1}};
        for (int i = 0; i < 3; ++i) {
            cairo_set_source_rgba(cr, columns[i][0], columns[i][1], columns[i][2], columns[i][3]);
            cairo_rectangle(cr, 10 * i, 0, 10, 100);
            cairo_fill(cr);
        }
        cairo_destroy(cr);
        EndPaint(h, &ps);
        return 0;
    });
    ASSERT_TRUE(SetLayeredWindowAttributes(keyed, RGB(0, 0, 0), 0, LWA_COLORKEY));
    SetWindowPos(keyed, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    session.runUntilIdle();
    const bool cutOut[3] = {true, true, false};
    for (int i = 0; i < 3; ++i) {
        // The middle of each column: x is 155, 165 and 175, well away from the column borders.
        POINT p{150 + 10 * i + 5, 200};
        SCOPED_TRACE(testing::Message() << "column " << i);
        // Painting and hit testing are checked at the same point, so a rule applied to one but not
        // the other fails here.
        EXPECT_EQ(session.pixel(p) == Argb(kBlue), cutOut[i]);
        EXPECT_EQ(WindowFromPoint(p), cutOut[i] ? under : keyed);
    }
}

TEST_F(ColourKeyPopupTest, BottomTakesTheTopmostStatusAwayAndTopmostGivesItBack) {
    ASSERT_NE(GetWindowLongPtrW(popup, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    // HWND_BOTTOM both lowers the popup and clears its topmost bit. It stays visible, so the blue
    // at (230, 200) comes from stacking and not from hiding.
    SetWindowPos(popup, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    session.runUntilIdle();
    EXPECT_EQ(GetWindowLongPtrW(popup, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_EQ(session.pixel({230, 200}), Argb(kBlue)) << "still shown, but behind";
    SetWindowPos(popup, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    session.runUntilIdle();
    EXPECT_EQ(session.pixel({230, 200}), Argb(kYellow));
    // A new normal window does not cover a topmost one.
    topLevel({0, 0, 500, 500}, RGB(0, 0, 0));
    EXPECT_EQ(session.pixel({230, 200}), Argb(kYellow));
    // The black window covers the blue one but stays under the topmost popup, so the key half now
    // shows black.
    EXPECT_EQ(session.pixel({170, 200}), 0xFF000000u);
}

TEST_F(PopupTest, ScreenshotComposesOverlappingTopLevels) {
    HWND first = topLevel({100, 100, 300, 300}, RGB(255, 0, 0));
    topLevel({200, 200, 400, 400}, RGB(0, 255, 0));
    // The process id keeps test runs going on at the same time from overwriting each other's file.
    auto path = std::filesystem::temp_directory_path() / ("travik-win32-screen-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(session.saveScreen(path.string()));
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    // Cairo reports a failed load through the status of the surface it returns, not through a null
    // pointer.
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 1920);
    EXPECT_EQ(cairo_image_surface_get_height(png), 1080);
    auto at = [png](int x, int y) {
        // The stride counts bytes, so the row offset is added before the cast to 32-bit pixels.
        const unsigned char* row = cairo_image_surface_get_data(png) + y * cairo_image_surface_get_stride(png);
        // A PNG without alpha loads as RGB24, whose top byte is undefined; forcing it to FF makes
        // the values comparable.
        return reinterpret_cast<const std::uint32_t*>(row)[x] | 0xFF000000u;
    };
    EXPECT_EQ(at(150, 150), 0xFFFF0000u);
    EXPECT_EQ(at(250, 250), 0xFF00FF00u) << "the later window is on top";
    EXPECT_EQ(at(350, 350), 0xFF00FF00u);
    EXPECT_EQ(at(50, 50), Backend::kDesktopColour);
    cairo_surface_destroy(png);
    std::filesystem::remove(path);

    SetActiveWindow(first);  // activation raises
    EXPECT_EQ(session.pixel({250, 250}), 0xFFFF0000u);
    ShowWindow(first, SW_HIDE);
    // Only the first window covered (150, 150), so hiding it leaves the desktop there, while (250,
    // 250) falls back to the second window.
    EXPECT_EQ(session.pixel({150, 150}), Backend::kDesktopColour);
    EXPECT_EQ(session.pixel({250, 250}), 0xFF00FF00u);
}

TEST_F(PopupTest, ManagedAndPopupSurfacesCarryTitleIconAndOwner) {
    // The fixture's helper gives no title, so the window is created directly. The last argument
    // must still be the fixture, because the window procedure takes it from there on WM_NCCREATE.
    HWND dialog = CreateWindowExW(0, kClass, L"Travik", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 10, 10, 200,
                                  100, nullptr, nullptr, nullptr, this);
    HWND tip = topLevel({0, 0, 20, 20}, RGB(0, 0, 0), WS_POPUP | WS_VISIBLE, WS_EX_NOACTIVATE);
    session.runUntilIdle();
    // The tip was created last and is in front, which leaves the dialog at the back. The pointer
    // is kept over the calls below, so the later checks see the driver's own record change.
    const auto* d = session.driver().surface(session.driver().visibleSurfaces().back());
    const auto* t = session.driver().surface(session.driver().visibleSurfaces().front());
    ASSERT_NE(d, nullptr);
    ASSERT_NE(t, nullptr);
    // The caption makes the dialog a managed surface; the tip has none and becomes a popup
    // surface.
    EXPECT_EQ(d->kind, Backend::SurfaceKind::Managed);
    EXPECT_EQ(d->title, L"Travik");
    EXPECT_EQ(t->kind, Backend::SurfaceKind::Popup);
    EXPECT_FALSE(t->acceptsFocus);
    SetWindowTextW(dialog, L"Renamed");
    EXPECT_EQ(d->title, L"Renamed");
    HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
    ASSERT_NE(icon, nullptr);
    SendMessageW(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    EXPECT_FALSE(d->iconSizes.empty());
    EXPECT_EQ(SendMessageW(dialog, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(icon));
    DestroyWindow(tip);
}

TEST_F(PopupTest, ClosingFromTheWindowManagerDestroysTheWindow) {
    HWND dialog = topLevel({10, 10, 100, 100}, RGB(0, 0, 0), WS_POPUP | WS_CAPTION | WS_VISIBLE);
    session.driver().requestClose(session.driver().visibleSurfaces().front());
    // The request becomes WM_CLOSE once the queue is pumped. No handler is installed here, so the
    // message reaches DefWindowProcW, which destroys the window.
    session.runUntilIdle();
    EXPECT_EQ(count(WM_CLOSE, dialog), 1u);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(session.driver().visibleSurfaces().empty());
}

}  // namespace
}  // namespace win32test
