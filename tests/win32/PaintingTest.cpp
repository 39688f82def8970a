// Painting: WM_PAINT only when the queue is idle, RDW_UPDATENOW painting before it returns, device contexts
// clipped to the update region, children composed into the top-level in z-order, backgrounds from the class
// brush, Gdiplus::Graphics on a window.
#include "WindowFixture.h"

#include "Gdiplus.h"

namespace win32test {
namespace {

using PaintingTest = WindowTest;

// COLORREF keeps red in the lowest byte, so kBlue is 0x00FF0000; the tests pass these through Argb
// before comparing them with a screen pixel.
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);

TEST_F(PaintingTest, PaintWaitsForTheQueueToEmpty) {
    HWND w = topLevel({10, 10, 110, 110}, kBlue);
    log.clear();
    InvalidateRect(w, nullptr, FALSE);
    PostMessageW(w, WM_APP, 0, 0);
    EXPECT_EQ(count(WM_PAINT), 0u) << "invalidating paints nothing by itself";
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_APP) << "the posted message comes before the paint";
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_PAINT);
    // Handling the message clears the update region. Left undispatched, the paint would be offered
    // again by the next PeekMessageW.
    DispatchMessageW(&msg);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) << "a painted window asks for nothing more";
}

TEST_F(PaintingTest, UpdateNowPaintsBeforeReturningWithoutErasing) {
    HWND top = topLevel({10, 10, 210, 210}, kBlue);
    HWND c = child(top, {20, 20, 120, 70}, kGreen);
    EXPECT_EQ(session.pixel(c, {5, 5}), Argb(kGreen));
    fill(c, kRed);
    log.clear();
    RedrawWindow(c, nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE | RDW_UPDATENOW);
    EXPECT_EQ(count(WM_PAINT, c), 1u);
    EXPECT_EQ(count(WM_ERASEBKGND, c), 0u);
    EXPECT_EQ(session.pixel(c, {5, 5}), Argb(kRed)) << "on the screen before any loop ran";
    EXPECT_EQ(session.pixel(top, {5, 5}), Argb(kBlue));
}

TEST_F(PaintingTest, ContextsAreClippedToTheUpdateRegion) {
    HWND w = topLevel({10, 10, 110, 110}, kBlue);
    // fill sets the colour used by later paints and invalidates nothing itself, so just the part
    // invalidated below turns red and the rest stays blue. The part covers x 20 to 39 and y 30 to
    // 49, since its right and bottom edges are outside.
    fill(w, kRed);
    RECT part{20, 30, 40, 50};
    InvalidateRect(w, &part, FALSE);
    session.runUntilIdle();
    EXPECT_EQ(session.pixel(w, {25, 35}), Argb(kRed));
    EXPECT_EQ(session.pixel(w, {39, 49}), Argb(kRed));
    EXPECT_EQ(session.pixel(w, {40, 49}), Argb(kBlue)) << "right edge outside";
    EXPECT_EQ(session.pixel(w, {19, 35}), Argb(kBlue));
    EXPECT_EQ(session.pixel(w, {5, 5}), Argb(kBlue));
}

TEST_F(PaintingTest, ChildrenComposeInZOrderOverTheirParent) {
    HWND top = topLevel({0, 0, 200, 200}, kBlue);
    HWND upper = child(top, {10, 10, 110, 110}, kRed);  // created first: above its later siblings
    HWND lower = child(top, {60, 60, 160, 160}, kGreen);
    EXPECT_EQ(GetWindow(top, GW_CHILD), upper);
    EXPECT_EQ(GetWindow(upper, GW_HWNDNEXT), lower);
    EXPECT_EQ(session.pixel({80, 80}), Argb(kRed));
    EXPECT_EQ(session.pixel({150, 150}), Argb(kGreen));
    EXPECT_EQ(session.pixel({5, 150}), Argb(kBlue));

    // Repainting the lower one alone never draws over the one above it.
    RedrawWindow(lower, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(session.pixel({80, 80}), Argb(kRed));

    // The flags keep position and size, so the zeros are ignored and only the z-order changes. No
    // RedrawWindow is needed: the raise itself has to bring the newly uncovered part to the
    // screen.
    SetWindowPos(lower, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    session.runUntilIdle();
    EXPECT_EQ(session.pixel({80, 80}), Argb(kGreen));
}

TEST_F(PaintingTest, AMovedChildUncoversItsParent) {
    HWND top = topLevel({0, 0, 200, 200}, kBlue);
    HWND c = child(top, {10, 10, 60, 60}, kRed);
    EXPECT_EQ(session.pixel({20, 20}), Argb(kRed));
    // The child leaves 10 to 59 and now covers 100 to 149, so both the old place and the new one
    // need fresh pixels. Hiding it later uncovers the parent in the same manner.
    MoveWindow(c, 100, 100, 50, 50, TRUE);
    session.runUntilIdle();
    EXPECT_EQ(session.pixel({20, 20}), Argb(kBlue));
    EXPECT_EQ(session.pixel({120, 120}), Argb(kRed));
    ShowWindow(c, SW_HIDE);
    session.runUntilIdle();
    EXPECT_EQ(session.pixel({120, 120}), Argb(kBlue));
}

TEST_F(PaintingTest, APaintHandlerThatNeverBeginsPaintingIsNotAskedForever) {
    HWND w = topLevel({0, 0, 50, 50}, kBlue);
    // Answers WM_PAINT without BeginPaint, so the handler never validates the update region. By
    // plain Win32 rules the message would then keep coming; here runUntilIdle has to end, with one
    // WM_PAINT sent.
    on(w, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        return m == WM_PAINT ? std::optional<LRESULT>(0) : std::nullopt;
    });
    log.clear();
    InvalidateRect(w, nullptr, TRUE);
    EXPECT_TRUE(session.runUntilIdle());
    EXPECT_EQ(count(WM_PAINT, w), 1u);
}

TEST_F(PaintingTest, TheClassBrushErasesTheBackground) {
    HBRUSH brush = CreateSolidBrush(kGreen);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"Brushed";
    wc.hbrBackground = brush;
    ASSERT_NE(RegisterClassW(&wc), 0);
    HWND top = topLevel({0, 0, 100, 100}, kBlue);
    HWND c = CreateWindowExW(0, L"Brushed", L"", WS_CHILD | WS_VISIBLE, 10, 10, 30, 30, top, nullptr, nullptr, nullptr);
    session.runUntilIdle();
    EXPECT_EQ(session.pixel(c, {15, 15}), Argb(kGreen));

    // A system colour works as a brush too, as COLOR_x + 1.
    HWND c2 =
        CreateWindowExW(0, L"Brushed", L"", WS_CHILD | WS_VISIBLE, 50, 10, 30, 30, top, nullptr, nullptr, nullptr);
    // The unary plus turns the lambda into a function pointer, which reinterpret_cast can convert.
    // The procedure is replaced after creation, so the window has to be redrawn with RDW_ERASE to
    // get a WM_ERASEBKGND through it.
    SetWindowLongPtrW(c2, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) {
                          if (m == WM_ERASEBKGND) {
                              RECT r{0, 0, 30, 30};
                              // COLOR_WINDOW is 5, so the brush value is 6. The added 1 keeps
                              // colour index 0 from looking like a null brush.
                              FillRect(reinterpret_cast<HDC>(w), &r,
                                       reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)));
                              return LRESULT{1};
                          }
                          return DefWindowProcW(h, m, w, l);
                      }));
    RedrawWindow(c2, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(session.pixel(c2, {15, 15}), Argb(GetSysColor(COLOR_WINDOW)));
    // The windows go first, as their class still refers to the brush deleted next.
    DestroyWindow(top);
    DeleteObject(brush);
}

TEST_F(PaintingTest, GraphicsForAWindowDrawsIntoItsClientArea) {
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    HWND top = topLevel({0, 0, 100, 100}, kBlue);
    HWND c = child(top, {20, 20, 80, 80}, kBlue);
    {
        // The inner blocks end the life of the GDI+ objects before GdiplusShutdown; none may be
        // left then. The end of this one also releases the window's context, which is what brings
        // the drawing to the screen.
        Gdiplus::Graphics graphics(c);
        EXPECT_EQ(graphics.GetLastStatus(), Gdiplus::Ok);
        Gdiplus::SolidBrush brush(Gdiplus::Color(255, 0, 255, 0));
        graphics.FillRectangle(&brush, -50, -50, 200, 200);  // clipped to the child
    }
    EXPECT_EQ(session.pixel(c, {30, 30}), Argb(kGreen)) << "presented when the graphics let its context go";
    EXPECT_EQ(session.pixel(top, {10, 10}), Argb(kBlue));
    {
        // A constructor cannot return an error, so one given a handle that names no window reports
        // it through GetLastStatus.
        Gdiplus::Graphics dead(reinterpret_cast<HWND>(static_cast<LONG_PTR>(12345)));
        EXPECT_NE(dead.GetLastStatus(), Gdiplus::Ok);
    }
    DestroyWindow(top);
    Gdiplus::GdiplusShutdown(token);
}

}  // namespace
}  // namespace win32test
