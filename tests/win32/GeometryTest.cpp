// Window geometry: sizes of any value, coordinate mapping, WM_SIZE and WM_MOVE only for real changes, the work
// area and the screen's metrics.
#include "WindowFixture.h"

#include <limits>
#include <utility>

namespace win32test {
namespace {

using GeometryTest = WindowTest;

TEST_F(GeometryTest, AnySizeIsTakenAndNothingBreaks) {
    HWND top = topLevel({0, 0, 100, 100}, RGB(10, 20, 30));
    HWND c = child(top, {10, 10, 60, 60}, RGB(0, 0, 0));
    struct Case {
        int width, height;
        LONG expectedWidth, expectedHeight;
    } childCases[] = {{0, 0, 0, 0}, {-5, -7, 0, 0}, {40, 30, 40, 30}, {1 << 30, 5, 32767, 5}};
    for (const Case& k : childCases) {
        EXPECT_TRUE(MoveWindow(c, 5, 5, k.width, k.height, TRUE));
        session.runUntilIdle();
        RECT r;
        GetClientRect(c, &r);
        EXPECT_EQ(r.right, k.expectedWidth) << k.width;
        EXPECT_EQ(r.bottom, k.expectedHeight) << k.height;
    }
    // A top-level's backing store is held to twice the screen.
    MoveWindow(top, -100000, 50, 1 << 30, -3, TRUE);
    session.runUntilIdle();
    RECT r;
    GetWindowRect(top, &r);
    EXPECT_EQ(r.left, -100000);
    EXPECT_EQ(r.right - r.left, 3840);
    EXPECT_EQ(r.bottom - r.top, 0);
    MoveWindow(top, 0, 0, 0, 0, TRUE);
    InvalidateRect(top, nullptr, TRUE);
    EXPECT_TRUE(session.runUntilIdle());
    HDC dc = GetDC(top);
    RECT any{0, 0, 10, 10};
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    EXPECT_TRUE(FillRect(dc, &any, brush));
    ReleaseDC(top, dc);
    DeleteObject(brush);
}

// Every int is a request the window system holds to its limits: sizes to 0..32767 for a child, coordinates to
// 2^24, with no overflow on the way (the sanitizer build checks that), also at creation and in the rectangle
// helpers, which saturate at the range of LONG.
TEST_F(GeometryTest, PlacesAndSizesAtTheLimitsOfIntAreHeld) {
    HWND top = topLevel({0, 0, 100, 100}, RGB(10, 20, 30));
    HWND c = child(top, {10, 10, 60, 60}, RGB(0, 0, 0));
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    const struct {
        int x, y, width, height;
        RECT expected;  // in the parent's client coordinates
    } cases[] = {
        {kMax, kMax, kMax, kMax, {1 << 24, 1 << 24, (1 << 24) + 32767, (1 << 24) + 32767}},
        {kMin, kMin, kMin, kMin, {-(1 << 24), -(1 << 24), -(1 << 24), -(1 << 24)}},
        {kMin, kMax, kMax, 1, {-(1 << 24), 1 << 24, -(1 << 24) + 32767, (1 << 24) + 1}},
        {5, 6, 7, 8, {5, 6, 12, 14}},
    };
    for (const auto& k : cases) {
        EXPECT_TRUE(MoveWindow(c, k.x, k.y, k.width, k.height, TRUE)) << k.x;
        EXPECT_TRUE(SetWindowPos(c, nullptr, k.x, k.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER)) << k.x;
        EXPECT_TRUE(SetWindowPos(c, nullptr, 0, 0, k.width, k.height, SWP_NOMOVE | SWP_NOZORDER)) << k.x;
        RECT r;
        GetWindowRect(c, &r);
        MapWindowPoints(nullptr, top, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_TRUE(EqualRect(&r, &k.expected)) << k.x << " " << r.left << " " << r.top << " " << r.right;
        EXPECT_TRUE(session.runUntilIdle());
    }
    HWND made = CreateWindowExW(0, kClass, L"", WS_CHILD, kMax, kMin, kMax, kMax, top, nullptr, nullptr, this);
    ASSERT_NE(made, nullptr);
    RECT r;
    GetClientRect(made, &r);
    EXPECT_EQ(r.right, 32767);
    DestroyWindow(made);

    RECT big{kMax - 1, kMin + 1, kMax, kMin + 2};
    OffsetRect(&big, kMax, kMin);
    EXPECT_EQ(big.left, kMax);
    EXPECT_EQ(big.top, kMin);
    InflateRect(&big, kMin, kMax);
    EXPECT_EQ(big.left, kMax);
    EXPECT_EQ(big.top, kMin);
}

TEST_F(GeometryTest, CoordinatesMapThroughEveryLevel) {
    HWND top = topLevel({100, 200, 500, 600}, RGB(0, 0, 0));
    HWND mid = child(top, {10, 20, 210, 220}, RGB(0, 0, 0));
    HWND leaf = child(mid, {5, 6, 55, 56}, RGB(0, 0, 0));
    POINT p{1, 2};
    ClientToScreen(leaf, &p);
    EXPECT_EQ(p.x, 116);
    EXPECT_EQ(p.y, 228);
    ScreenToClient(mid, &p);
    EXPECT_EQ(p.x, 6);
    EXPECT_EQ(p.y, 8);
    RECT r;
    GetWindowRect(leaf, &r);
    EXPECT_EQ(r.left, 115);
    EXPECT_EQ(r.bottom, 276);
    POINT pts[2] = {{0, 0}, {10, 10}};
    MapWindowPoints(leaf, top, pts, 2);
    EXPECT_EQ(pts[0].x, 15);
    EXPECT_EQ(pts[1].y, 36);
    POINT q{0, 0};
    MapWindowPoints(nullptr, leaf, &q, 1);
    EXPECT_EQ(q.x, -115);
    EXPECT_EQ(ChildWindowFromPoint(top, {20, 30}), mid);
    EXPECT_EQ(ChildWindowFromPoint(top, {300, 300}), top);
    EXPECT_EQ(ChildWindowFromPoint(top, {-1, 0}), nullptr);
}

TEST_F(GeometryTest, SizeAndMoveAreReportedOnlyWhenTheyChange) {
    HWND top = topLevel({0, 0, 300, 300}, RGB(0, 0, 0));
    HWND c = child(top, {10, 10, 110, 60}, RGB(0, 0, 0));
    log.clear();
    MoveWindow(c, 20, 10, 100, 50, TRUE);
    EXPECT_EQ(count(WM_MOVE, c), 1u);
    EXPECT_EQ(count(WM_SIZE, c), 0u);
    EXPECT_EQ(GET_X_LPARAM(messages(WM_MOVE, c)[0].lParam), 20);
    MoveWindow(c, 20, 10, 90, 50, TRUE);
    EXPECT_EQ(count(WM_SIZE, c), 1u);
    EXPECT_EQ(LOWORD(messages(WM_SIZE, c)[0].lParam), 90);
    MoveWindow(c, 20, 10, 90, 50, TRUE);
    EXPECT_EQ(count(WM_MOVE, c), 1u);
    EXPECT_EQ(count(WM_SIZE, c), 1u);
}

TEST(ScreenTest, WorkAreaScreenAndResolutionComeFromTheDriver) {
    Backend::HeadlessOptions options;
    options.screen = {1280, 800};
    options.workArea = Backend::Rect{0, 30, 1280, 740};
    options.dpi = 144;
    Win32::HeadlessSession session(options);
    RECT work;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work.top, 30);
    EXPECT_EQ(work.bottom, 770);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 48);
    HDC dc = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 144);
    ReleaseDC(nullptr, dc);
    // A new resolution holds for what is measured from then on; none (0) is the default one.
    for (const auto& [dpi, expected] : {std::pair{120, 120}, std::pair{0, USER_DEFAULT_SCREEN_DPI}}) {
        session.driver().changeDpi(dpi);
        dc = GetDC(nullptr);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), expected);
        ReleaseDC(nullptr, dc);
    }
    EXPECT_EQ(GetTickCount(), 0u);
    session.advance(1234);
    EXPECT_EQ(GetTickCount(), 1234u);
}

// A window that the user (the window manager) moves under a still pointer: the child the pointer was over gets
// its leave, the window now under the pointer its move, as after a move of the pointer itself.
TEST_F(GeometryTest, AWindowMovedUnderAStillPointerGivesLeaveAndMove) {
    HWND top = topLevel({0, 0, 300, 300}, RGB(0, 0, 0));
    HWND c = child(top, {100, 100, 200, 200}, RGB(0, 0, 0));
    session.moveTo({150, 150});
    TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, c, 0};
    ASSERT_TRUE(TrackMouseEvent(&tme));
    std::size_t movesBefore = count(WM_MOUSEMOVE, top);
    session.driver().moveByUser(session.driver().visibleSurfaces().front(), {100, 0, 300, 300});
    session.runUntilIdle();
    RECT rc{};
    GetWindowRect(top, &rc);
    EXPECT_EQ(rc.left, 100);
    EXPECT_EQ(count(WM_MOUSELEAVE, c), 1u);
    ASSERT_EQ(count(WM_MOUSEMOVE, top), movesBefore + 1);
    LPARAM at = messages(WM_MOUSEMOVE, top).back().lParam;
    EXPECT_EQ(GET_X_LPARAM(at), 50);
    EXPECT_EQ(GET_Y_LPARAM(at), 150);
}

// A screen that changes while the program runs (a resize, a monitor added): the screen size, the work area and
// the desktop window follow, and so does what is placed in them.
TEST_F(GeometryTest, TheScreenSizeAndWorkAreaFollowAScreenChange) {
    session.driver().changeScreen({800, 600}, Backend::Rect{0, 30, 800, 570});
    session.runUntilIdle();
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(work.top, 30);
    EXPECT_EQ(work.bottom, 600);
    RECT desktop{};
    GetWindowRect(GetDesktopWindow(), &desktop);
    EXPECT_EQ(desktop.right, 800);
    EXPECT_EQ(desktop.bottom, 600);
    // The pointer stays on the smaller screen.
    SetCursorPos(1500, 900);
    POINT p{};
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 799);
    EXPECT_EQ(p.y, 599);
}

}  // namespace
}  // namespace win32test
