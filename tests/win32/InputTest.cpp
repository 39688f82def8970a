// Input: hit testing, capture, cursor confinement, SetCursorPos, leave tracking, key state and repeat, focus
// and activation.
#include "WindowFixture.h"

namespace win32test {
namespace {

using InputTest = WindowTest;
using Backend::PointerButton;

// GET_X_LPARAM and GET_Y_LPARAM sign-extend the two 16-bit halves of lParam, so a point above or
// left of the window stays negative. A y of -80 is stored as 65456, which unsigned unpacking would
// give back as it is.
POINT ClientPoint(const Logged& m) {
    return {GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
}

TEST_F(InputTest, MouseMessagesCarryClientCoordinatesAndButtonFlags) {
    HWND top = topLevel({100, 100, 300, 300}, RGB(0, 0, 0));
    // A child's rectangle is relative to its parent's client area, so this one starts at (150,
    // 140) on the screen and the pointer at (160, 150) is (10, 10) inside it.
    HWND c = child(top, {50, 40, 150, 140}, RGB(0, 0, 0));
    session.moveTo({160, 150});
    session.press(PointerButton::Left);
    auto downs = messages(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].hwnd, c);
    EXPECT_EQ(ClientPoint(downs[0]).x, 10);
    EXPECT_EQ(ClientPoint(downs[0]).y, 10);
    EXPECT_EQ(downs[0].wParam & MK_LBUTTON, MK_LBUTTON);
    session.release(PointerButton::Left);
    ASSERT_EQ(count(WM_LBUTTONUP, c), 1u);
    EXPECT_EQ(messages(WM_LBUTTONUP, c)[0].wParam & MK_LBUTTON, 0u);
}

// One reason for a window to take no pointer input. The two styles are given at creation, while
// hidden is applied afterwards with ShowWindow. The name also becomes part of the test's name, so
// it must be unique and hold only letters, digits and underscores.
struct PassThroughCase {
    const char* name;
    DWORD style;  // extra style of the child over the parent
    DWORD exStyle;
    bool hidden;
};

class PassThroughTest : public WindowTest, public ::testing::WithParamInterface<PassThroughCase> {};

TEST_P(PassThroughTest, WindowsThatTakeNoInputLetItThroughToThoseBelow) {
    const PassThroughCase& c = GetParam();
    HWND top = topLevel({0, 0, 200, 200}, RGB(0, 0, 0));
    HWND below = child(top, {0, 0, 200, 200}, RGB(0, 0, 0));
    HWND over = child(top, {20, 20, 120, 120}, RGB(0, 0, 0), 0, c.style, c.exStyle);
    // Children created first lie above later siblings, so without this raise the window named
    // below would cover the other one and take the click whatever the case. The zero position and
    // size are ignored because of the two flags.
    SetWindowPos(over, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (c.hidden)
        ShowWindow(over, SW_HIDE);
    session.click({50, 50});
    // Both counts are needed: a click that got lost would satisfy the zero here, and only the one
    // for the window underneath shows that it went through.
    EXPECT_EQ(count(WM_LBUTTONDOWN, over), 0u) << c.name;
    EXPECT_EQ(count(WM_LBUTTONDOWN, below), 1u) << c.name;
    EXPECT_NE(WindowFromPoint({50, 50}), over) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Windows, PassThroughTest,
                         ::testing::Values(PassThroughCase{"hidden", 0, 0, true},
                                           PassThroughCase{"disabled", WS_DISABLED, 0, false},
                                           PassThroughCase{"transparent", 0, WS_EX_TRANSPARENT, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, CaptureRoutesThePointerToItsWindowOutsideIt) {
    HWND top = topLevel({100, 100, 300, 300}, RGB(0, 0, 0));
    HWND c = child(top, {0, 0, 50, 50}, RGB(0, 0, 0));
    HWND other = topLevel({400, 0, 600, 200}, RGB(0, 0, 0));
    EXPECT_EQ(SetCapture(c), nullptr);
    EXPECT_EQ(GetCapture(), c);
    session.moveTo({450, 20});  // over the other window
    session.click({450, 20});
    EXPECT_EQ(count(WM_MOUSEMOVE, other), 0u);
    EXPECT_EQ(count(WM_LBUTTONDOWN, other), 0u);
    auto moves = messages(WM_MOUSEMOVE, c);
    ASSERT_FALSE(moves.empty());
    // The capturing child starts at (100, 100) on the screen, so the pointer at (450, 20) is 450 -
    // 100 = 350 and 20 - 100 = -80 in its coordinates.
    EXPECT_EQ(ClientPoint(moves.back()).x, 350);
    EXPECT_EQ(ClientPoint(moves.back()).y, -80) << "negative client coordinates keep their sign";
    EXPECT_EQ(count(WM_LBUTTONDOWN, c), 1u);
    // Emptied before the release, so the single WM_CAPTURECHANGED counted below can only come from
    // ReleaseCapture. It also shows that the button going up in the click did not end an explicit
    // capture.
    log.clear();
    ReleaseCapture();
    EXPECT_EQ(count(WM_CAPTURECHANGED, c), 1u);
    EXPECT_EQ(GetCapture(), nullptr);
    session.moveTo({460, 30});
    EXPECT_EQ(count(WM_MOUSEMOVE, other), 1u);
    EXPECT_EQ(count(WM_MOUSEMOVE, c), 0u);
}

TEST_F(InputTest, ClipCursorHoldsThePointerInside) {
    HWND w = topLevel({0, 0, 400, 400}, RGB(0, 0, 0));
    // The rectangle is half open: x may run from 100 to 199 and y from 100 to 149. A target of
    // (500, 20) is pulled to the nearest allowed point, (199, 100).
    RECT clip{100, 100, 200, 150};
    ClipCursor(&clip);
    session.moveTo({500, 20});
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 199);  // the right and bottom edges are outside
    EXPECT_EQ(p.y, 100);
    EXPECT_EQ(ClientPoint(messages(WM_MOUSEMOVE, w).back()).x, 199);
    EXPECT_EQ(session.driver().pointerPosition().x, 199) << "the native pointer is held too";
    SetCursorPos(0, 0);
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 100);
    ClipCursor(nullptr);
    session.moveTo({300, 300});
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 300);
}

// A window destroyed during a press (itself, or its parent, also from inside one of its own handlers) takes the
// capture and the confinement it made with it, so the pointer is free again; a confinement made without a press
// is the program's and stays.
TEST_F(InputTest, DestroyingTheWindowOfAPressEndsCaptureAndConfinement) {
    enum class Destroy { Window, Parent, FromItsOwnHandler };
    for (Destroy which : {Destroy::Window, Destroy::Parent, Destroy::FromItsOwnHandler}) {
        HWND top = topLevel({0, 0, 800, 600}, RGB(0, 0, 0));
        HWND parent = child(top, {100, 100, 700, 400}, RGB(0, 0, 0));
        HWND pressed = child(parent, {10, 10, 300, 50}, RGB(0, 0, 0));
        // The lambda refers to the loop variable, so the window must not outlive its round;
        // destroying top at the end of the loop body sees to that.
        on(pressed, [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message == WM_LBUTTONDOWN) {
                SetCapture(hwnd);
                RECT clip{110, 110, 400, 150};
                ClipCursor(&clip);
                if (which == Destroy::FromItsOwnHandler)
                    DestroyWindow(hwnd);
                return 0;
            }
            return std::nullopt;
        });
        session.moveTo({200, 120});
        session.press(PointerButton::Left);
        // The button is still down here. In the third case the handler has already destroyed the
        // window inside press, so a second DestroyWindow would act on a dead handle.
        if (which != Destroy::FromItsOwnHandler)
            DestroyWindow(which == Destroy::Window ? pressed : parent);
        EXPECT_EQ(GetCapture(), nullptr);
        // Far outside the rectangle but inside top; a confinement left over would stop the pointer
        // at (399, 149).
        session.moveTo({790, 590});
        POINT p;
        GetCursorPos(&p);
        EXPECT_EQ(p.x, 790) << int(which);
        EXPECT_EQ(p.y, 590) << int(which);
        session.release(PointerButton::Left);
        DestroyWindow(top);
    }
    HWND top = topLevel({0, 0, 400, 400}, RGB(0, 0, 0));
    HWND c = child(top, {10, 10, 100, 100}, RGB(0, 0, 0));
    RECT clip{50, 50, 60, 60};
    ClipCursor(&clip);
    // No button is down, so the end of this window leaves the rectangle alone and x 300 is held to
    // 59, the last column before the right edge at 60.
    DestroyWindow(c);
    session.moveTo({300, 300});
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 59) << "a confinement without a press stays";
    ClipCursor(nullptr);
}

TEST_F(InputTest, SetCursorPosGivesALaterMouseMove) {
    HWND w = topLevel({0, 0, 400, 400}, RGB(0, 0, 0));
    std::size_t movesDuringCall = 0;
    on(w, [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_LBUTTONDOWN) {
            // Taken as a difference, so that only moves delivered while the cursor calls run are
            // counted. Zero means the message waits until the handler has returned.
            std::size_t before = count(WM_MOUSEMOVE, w);
            SetCursorPos(250, 260);
            POINT p;
            GetCursorPos(&p);
            EXPECT_EQ(p.x, 250);  // the cursor is there at once
            movesDuringCall = count(WM_MOUSEMOVE, w) - before;
        }
        return std::nullopt;
    });
    session.moveTo({10, 10});
    log.clear();
    session.press(PointerButton::Left);
    EXPECT_EQ(movesDuringCall, 0u);
    auto moves = messages(WM_MOUSEMOVE, w);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(ClientPoint(moves[0]).x, 250);
    EXPECT_EQ(ClientPoint(moves[0]).y, 260);
    session.release(PointerButton::Left);
}

TEST_F(InputTest, LeaveTrackingGivesExactlyOneLeavePerRequest) {
    HWND top = topLevel({0, 0, 300, 300}, RGB(0, 0, 0));
    HWND c = child(top, {100, 100, 200, 200}, RGB(0, 0, 0));
    // Asks for one WM_MOUSELEAVE for the child. The request is used up when the leave is
    // delivered, so a further leave needs a new call.
    auto arm = [&] {
        TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, c, 0};
        return TrackMouseEvent(&tme);
    };
    session.moveTo({150, 150});
    ASSERT_TRUE(arm());
    EXPECT_TRUE(arm()) << "arming twice is still one request";
    session.moveTo({160, 160});
    EXPECT_EQ(count(WM_MOUSELEAVE, c), 0u);
    // Out, in and out again on one request: the first exit uses it up, and the second one at (40,
    // 40) gives nothing.
    session.moveTo({50, 50});
    session.moveTo({150, 150});
    session.moveTo({40, 40});
    EXPECT_EQ(count(WM_MOUSELEAVE, c), 1u);
    ASSERT_TRUE(arm());  // the pointer is already outside: the leave comes at once
    session.runUntilIdle();
    EXPECT_EQ(count(WM_MOUSELEAVE, c), 2u);
    session.moveTo({150, 150});
    ASSERT_TRUE(arm());
    TRACKMOUSEEVENT cancel{sizeof(TRACKMOUSEEVENT), TME_LEAVE | TME_CANCEL, c, 0};
    TrackMouseEvent(&cancel);
    session.moveTo({40, 40});
    EXPECT_EQ(count(WM_MOUSELEAVE, c), 2u);
}

// The window that holds the capture has all of the pointer's events and is not left while it holds it; its
// leave comes when it gives the capture up away from it.
TEST_F(InputTest, ACapturingWindowIsLeftOnlyWhenItGivesTheCaptureUp) {
    HWND top = topLevel({0, 0, 300, 300}, RGB(0, 0, 0));
    HWND c = child(top, {100, 100, 200, 200}, RGB(0, 0, 0));
    TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, c, 0};
    session.moveTo({150, 150});
    ASSERT_TRUE(TrackMouseEvent(&tme));
    SetCapture(c);
    session.moveTo({40, 40});
    ASSERT_TRUE(TrackMouseEvent(&tme));  // outside, but captured: armed, not answered at once
    session.runUntilIdle();
    EXPECT_EQ(count(WM_MOUSELEAVE, c), 0u);
    // The pointer is at (40, 40), away from the window, so giving up the capture answers the
    // request. It was armed twice, yet one leave comes.
    ReleaseCapture();
    session.runUntilIdle();
    EXPECT_EQ(count(WM_MOUSELEAVE, c), 1u);

    session.moveTo({150, 150});
    ASSERT_TRUE(TrackMouseEvent(&tme));
    SetCapture(c);
    ReleaseCapture();  // given up over the window: no leave until the pointer goes
    session.runUntilIdle();
    EXPECT_EQ(count(WM_MOUSELEAVE, c), 1u);
    session.moveTo({40, 40});
    EXPECT_EQ(count(WM_MOUSELEAVE, c), 2u);
}

TEST_F(InputTest, KeysGoToTheFocusWithRepeatsAndAsyncState) {
    HWND top = topLevel({0, 0, 300, 300}, RGB(0, 0, 0));
    HWND c = child(top, {0, 0, 100, 100}, RGB(0, 0, 0));
    SetFocus(c);
    // Holds the state as seen from inside WM_KEYDOWN, to show that the key counts as down before
    // its message is handled.
    SHORT stateInHandler = 0;
    on(c, [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_KEYDOWN)
            stateInHandler = GetAsyncKeyState(VK_LEFT);
        return std::nullopt;
    });
    EXPECT_EQ(GetAsyncKeyState(VK_LEFT), 0);
    session.keyDown(VK_LEFT);
    EXPECT_NE(GetAsyncKeyState(VK_LEFT) & 0x8000, 0);
    EXPECT_NE(stateInHandler & 0x8000, 0);
    session.keyDown(VK_LEFT);  // held: the key repeats
    session.keyUp(VK_LEFT);
    EXPECT_EQ(GetAsyncKeyState(VK_LEFT), 0);
    auto downs = messages(WM_KEYDOWN, c);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>(VK_LEFT));
    // Bit 30 of lParam tells whether the key was down before the message, which is how a program
    // tells a repeat from a first press. Bit 31, checked for the key up below, marks a release.
    EXPECT_EQ(downs[0].lParam & (1 << 30), 0) << "first press";
    EXPECT_NE(downs[1].lParam & (1 << 30), 0) << "repeat: the key was down before";
    auto ups = messages(WM_KEYUP, c);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_NE(static_cast<DWORD>(ups[0].lParam) & 0x80000000u, 0u);

    session.press(PointerButton::Left);
    EXPECT_NE(GetAsyncKeyState(VK_LBUTTON) & 0x8000, 0);
    session.release(PointerButton::Left);
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);

    session.type(L"a.");
    auto chars = messages(WM_CHAR, c);
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>(L'a'));
    EXPECT_EQ(chars[1].wParam, static_cast<WPARAM>(L'.')) << "a character without a key of its own";
}

TEST_F(InputTest, FocusIsKilledBeforeItIsSet) {
    HWND top = topLevel({0, 0, 300, 300}, RGB(0, 0, 0));
    HWND a = child(top, {0, 0, 100, 100}, RGB(0, 0, 0));
    HWND b = child(top, {100, 0, 200, 100}, RGB(0, 0, 0));
    SetFocus(a);
    // Starts as a, so the comparison with b below fails if the handler never ran.
    HWND focusDuringKill = a;
    on(a, [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_KILLFOCUS)
            focusDuringKill = GetFocus();
        return std::nullopt;
    });
    log.clear();
    EXPECT_EQ(SetFocus(b), a);
    // Only the two focus messages are kept from the log, and comparing the whole list catches a
    // wrong order as well as a duplicate or a message to another window.
    std::vector<std::pair<HWND, UINT>> order;
    for (const Logged& m : log) {
        if (m.message == WM_KILLFOCUS || m.message == WM_SETFOCUS)
            order.emplace_back(m.hwnd, m.message);
    }
    EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{{a, WM_KILLFOCUS}, {b, WM_SETFOCUS}}));
    EXPECT_EQ(messages(WM_KILLFOCUS, a)[0].wParam, reinterpret_cast<WPARAM>(b));
    EXPECT_EQ(messages(WM_SETFOCUS, b)[0].wParam, reinterpret_cast<WPARAM>(a));
    EXPECT_EQ(focusDuringKill, b) << "the window losing the focus already sees it gone";
    EXPECT_EQ(GetFocus(), b);

    EnableWindow(b, FALSE);
    EXPECT_EQ(GetFocus(), nullptr) << "a disabled window keeps no focus";
    // A null result alone proves little, since nothing had the focus before either; the GetFocus
    // after it shows that the call changed nothing.
    EXPECT_EQ(SetFocus(b), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(InputTest, NoActivateWindowsAreNeverActivated) {
    HWND main = topLevel({0, 0, 300, 300}, RGB(0, 0, 0));
    EXPECT_EQ(GetActiveWindow(), main);
    HWND tip = topLevel({400, 0, 500, 100}, RGB(0, 0, 0), WS_POPUP, WS_EX_NOACTIVATE | WS_EX_TOPMOST);
    ShowWindow(tip, SW_SHOW);
    session.runUntilIdle();
    EXPECT_TRUE(IsWindowVisible(tip));
    EXPECT_EQ(GetActiveWindow(), main);
    session.click({450, 50});
    EXPECT_EQ(count(WM_LBUTTONDOWN, tip), 1u) << "it still gets its clicks";
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_EQ(SetActiveWindow(tip), nullptr);
    EXPECT_EQ(SetFocus(tip), nullptr);
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_EQ(session.driver().activeSurface(), session.driver().visibleSurfaces().back())
        << "the native side never activated it either";
}

TEST_F(InputTest, ClickingAnInactiveWindowActivatesAndRaisesIt) {
    HWND first = topLevel({0, 0, 200, 200}, RGB(255, 0, 0));
    // Created later, so it is active and lies on top. The two overlap from 100 to 199 in both
    // directions; (50, 50) hits only the first window, and (150, 150), in the overlap, turns red
    // only once that one is raised.
    HWND second = topLevel({100, 100, 300, 300}, RGB(0, 255, 0));
    EXPECT_EQ(GetActiveWindow(), second);
    session.click({50, 50});
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(count(WM_ACTIVATE, second), 2u);  // activated at creation, then deactivated
    EXPECT_EQ(LOWORD(messages(WM_ACTIVATE, second).back().wParam), WA_INACTIVE);
    EXPECT_EQ(session.pixel({150, 150}), Argb(RGB(255, 0, 0)));
}

}  // namespace
}  // namespace win32test
