// Timers on the virtual clock, and modal loops that keep every window's timers running.
#include "WindowFixture.h"

namespace win32test {
namespace {

using TimersTest = WindowTest;

// Keeps the order of the log, so the result shows the order in which the timers fired.
std::vector<WPARAM> TimerIds(const std::vector<Logged>& timers) {
    std::vector<WPARAM> ids;
    for (const Logged& t : timers)
        ids.push_back(t.wParam);
    return ids;
}

TEST_F(TimersTest, ATimerFiresOncePerPeriod) {
    HWND w = topLevel({0, 0, 50, 50}, RGB(0, 0, 0));
    ASSERT_EQ(SetTimer(w, 1, 100, nullptr), 1u);
    session.advance(99);
    EXPECT_EQ(count(WM_TIMER, w), 0u);
    session.advance(1);
    EXPECT_EQ(count(WM_TIMER, w), 1u);
    // The clock now stands at 1000, which makes ten periods of 100 in all.
    session.advance(900);
    EXPECT_EQ(count(WM_TIMER, w), 10u);
    EXPECT_TRUE(KillTimer(w, 1));
    // The second call fails because the timer is already gone.
    EXPECT_FALSE(KillTimer(w, 1));
    session.advance(1000);
    EXPECT_EQ(count(WM_TIMER, w), 10u);
}

TEST_F(TimersTest, TheSameIdReplacesARunningTimer) {
    HWND w = topLevel({0, 0, 50, 50}, RGB(0, 0, 0));
    SetTimer(w, 4, 2000, nullptr);
    session.advance(1500);
    SetTimer(w, 4, 2000, nullptr);  // chosen again before it fired: it starts over
    // The clock reaches 3499. The first timer would have fired at 2000 and the replacement is due
    // at 3500, so a single message at that moment proves the restart.
    session.advance(1999);
    EXPECT_EQ(count(WM_TIMER, w), 0u);
    session.advance(1);
    EXPECT_EQ(count(WM_TIMER, w), 1u);
}

TEST_F(TimersTest, TimersFireInTheOrderTheyFallDue) {
    HWND w = topLevel({0, 0, 50, 50}, RGB(0, 0, 0));
    on(w, [](HWND h, UINT m, WPARAM id, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_TIMER)
            KillTimer(h, id);  // one-shot, as the demonstration's tests are
        return std::nullopt;
    });
    SetTimer(w, 2, 300, nullptr);
    SetTimer(w, 3, 100, nullptr);
    SetTimer(w, 9, 300, nullptr);
    session.advance(1000);
    // Timer 3 is due at 100. Timers 2 and 9 are both due at 300 and fire in the order they were
    // set.
    EXPECT_EQ(TimerIds(messages(WM_TIMER, w)), (std::vector<WPARAM>{3, 2, 9}));
}

TEST_F(TimersTest, ACallbackTimerCallsItsProcedureAndTimersEndWithTheirWindow) {
    HWND w = topLevel({0, 0, 50, 50}, RGB(0, 0, 0));
    // The callback cannot capture anything, so the count is kept in a window property, where null
    // stands for zero.
    SetPropW(w, L"Calls", nullptr);
    SetTimer(w, 1, 50, [](HWND h, UINT, UINT_PTR, DWORD) {
        SetPropW(h, L"Calls", reinterpret_cast<HANDLE>(reinterpret_cast<INT_PTR>(GetPropW(h, L"Calls")) + 1));
    });
    // Four periods of 50 fit into 200, which gives four calls.
    session.advance(200);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(GetPropW(w, L"Calls")), 4);
    EXPECT_EQ(count(WM_TIMER, w), 0u) << "the callback, not the procedure, gets a callback timer";
    DestroyWindow(w);
    EXPECT_FALSE(Win32::NextTimerDue().has_value());
}

TEST_F(TimersTest, AModalLoopInsideAHandlerStillFiresAnotherWindowsTimer) {
    HWND dialog = topLevel({0, 0, 100, 100}, RGB(0, 0, 0));
    HWND other = topLevel({200, 0, 300, 100}, RGB(0, 0, 0));
    bool done = false;
    on(other, [&](HWND h, UINT m, WPARAM id, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_TIMER) {
            KillTimer(h, id);
            done = true;
        }
        return std::nullopt;
    });
    int loops = 0;
    on(dialog, [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_APP)
            return std::nullopt;
        MSG msg;
        // The flag is tested before each GetMessageW, so the loop ends once the handler of the
        // other window has set it and does not wait for a further message.
        while (!done && GetMessageW(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            ++loops;
        }
        return 0;
    });
    // Time passes only while the program waits, in steps the driver's script hands out.
    int steps = 0;
    // Each wait moves the clock by 10, so the timer at 2000 needs about 200 steps. The limit of
    // 1000 bounds the script if the timer never fires.
    session.driver().setScript([&](Backend::HeadlessDriver& d) {
        d.letTimePass(10);
        return ++steps < 1000;
    });
    SetTimer(other, 7, 2000, nullptr);
    std::uint64_t before = session.driver().nowMs();
    // The message is sent, not posted, so the modal loop runs inside this call and the checks
    // below see its outcome.
    SendMessageW(dialog, WM_APP, 0, 0);
    EXPECT_TRUE(done);
    EXPECT_EQ(count(WM_TIMER, other), 1u);
    EXPECT_EQ(session.driver().nowMs() - before, 2000u) << "the wait stopped exactly when the timer fell due";
    EXPECT_GT(loops, 0);
}

}  // namespace
}  // namespace win32test
