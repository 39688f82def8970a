// Messages and window life: synchronous and nested sends, posting order, loops and WM_QUIT, handles that never
// alias, creation and destruction order, subclassing.
#include "WindowFixture.h"

#include <set>

namespace win32test {
namespace {

using MessagesTest = WindowTest;

// Each procedure is entered while its caller's is still running, and a is entered a second time
// inside its own first call. The results add up on the way out: 40 from the nested call, 42 from
// b, which adds 2, and 43 from a, which adds 1.
TEST_F(MessagesTest, SendRunsTheProcedureBeforeReturningAndNests) {
    HWND a = topLevel({0, 0, 50, 50}, RGB(0, 0, 0));
    HWND b = topLevel({60, 0, 110, 50}, RGB(0, 0, 0));
    std::vector<std::string> trace;
    on(a, [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER) {
            trace.push_back("a in");
            LRESULT r = SendMessageW(b, WM_USER + 1, 0, 0);
            trace.push_back("a out " + std::to_string(r));
            return r + 1;
        }
        if (m == WM_USER + 2) {
            trace.push_back("a nested");
            return 40;
        }
        return std::nullopt;
    });
    on(b, [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_USER + 1)
            return std::nullopt;
        trace.push_back("b in");
        return SendMessageW(a, WM_USER + 2, 0, 0) + 2;
    });
    EXPECT_EQ(SendMessageW(a, WM_USER, 0, 0), 43);
    EXPECT_EQ(trace, (std::vector<std::string>{"a in", "b in", "a nested", "a out 42"}));
}

TEST_F(MessagesTest, PostedMessagesComeInOrderAndBeforePaint) {
    HWND a = topLevel({0, 0, 50, 50}, RGB(0, 0, 0));
    HWND b = topLevel({60, 0, 110, 50}, RGB(0, 0, 0));
    log.clear();
    InvalidateRect(a, nullptr, FALSE);
    // Even numbers go to a and odd ones to b, so the order checked below is that of one queue
    // shared by both windows, not of one window's messages. The invalidation was made first and
    // its WM_PAINT must still come last.
    for (UINT i = 0; i < 6; ++i)
        EXPECT_TRUE(PostMessageW(i % 2 == 0 ? a : b, WM_APP + i, i, 0));
    EXPECT_TRUE(log.empty()) << "posting calls no procedure";
    session.runUntilIdle();
    std::vector<UINT> order;
    for (const Logged& m : log) {
        if (m.message >= WM_APP || m.message == WM_PAINT)
            order.push_back(m.message);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_APP, WM_APP + 1, WM_APP + 2, WM_APP + 3, WM_APP + 4, WM_APP + 5, WM_PAINT}));
    EXPECT_FALSE(PostMessageW(reinterpret_cast<HWND>(static_cast<LONG_PTR>(12345)), WM_APP, 0, 0));
}

TEST_F(MessagesTest, GetMessageDispatchesUntilQuit) {
    HWND a = topLevel({0, 0, 50, 50}, RGB(0, 0, 0));
    PostMessageW(a, WM_APP, 0, 0);
    // PostQuitMessage only notes that a quit is due; GetMessageW hands out WM_QUIT with 7 in
    // wParam once the posted messages are gone.
    PostQuitMessage(7);
    PostMessageW(a, WM_APP + 1, 0, 0);  // still comes before the quit
    MSG msg;
    std::vector<UINT> got;
    // GetMessageW returns 0 for WM_QUIT, so the loop ends with that message still in msg and never
    // in got. Comparing with > 0 also ends the loop on the -1 that Win32 uses for an error.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        got.push_back(msg.message);
        DispatchMessageW(&msg);
    }
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_EQ(got, (std::vector<UINT>{WM_APP, WM_APP + 1}));
}

TEST_F(MessagesTest, ABlockingLoopWithNothingToWaitForEnds) {
    // Headless input only comes from a script; without one the loop must end rather than wait forever.
    topLevel({0, 0, 50, 50}, RGB(0, 0, 0));
    MSG msg;
    // Nobody called PostQuitMessage, so this WM_QUIT is made by the session because the queue is
    // empty and no further event can come.
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.message, WM_QUIT);
}

TEST_F(MessagesTest, ALostDisplayEndsEveryLoopWithAFailureCode) {
    HWND a = topLevel({0, 0, 50, 50}, RGB(0, 0, 0));
    PostMessageW(a, WM_APP, 0, 0);
    session.driver().loseDisplay();
    MSG msg;
    ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, WM_APP) << "what was queued before still comes";
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.wParam, 1u);
    // The quit is given again on a further call, not used up by the first. A modal loop that ends
    // on it can so leave the loop around it to end in the same way.
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), FALSE) << "an outer loop ends too";
    EXPECT_EQ(msg.wParam, 1u);
}

TEST_F(MessagesTest, HandlesOfDestroyedWindowsNeverNameLaterOnes) {
    std::set<HWND> dead;
    for (int i = 0; i < 200; ++i) {
        HWND w = CreateWindowExW(0, kClass, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, this);
        ASSERT_TRUE(IsWindow(w));
        EXPECT_EQ(dead.count(w), 0u) << "handle reused after " << i << " windows";
        DestroyWindow(w);
        EXPECT_FALSE(IsWindow(w));
        dead.insert(w);
    }
    // Values no window was given: null, small numbers, -1, and 1 << 40, whose low 32 bits are all
    // zero and which would look like null if a handle were cut to 32 bits.
    for (LONG_PTR bogus : {LONG_PTR{0}, LONG_PTR{1}, LONG_PTR{-1}, LONG_PTR{12345}, LONG_PTR{1} << 40})
        EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(bogus)));
}

TEST_F(MessagesTest, DestructionTellsParentsFirstAndFreesChildrenFirst) {
    HWND top = topLevel({0, 0, 100, 100}, RGB(0, 0, 0));
    HWND mid = child(top, {0, 0, 50, 50}, RGB(0, 0, 0));
    HWND leaf = child(mid, {0, 0, 10, 10}, RGB(0, 0, 0));
    SetPropW(mid, L"Object", reinterpret_cast<HANDLE>(0x1234));
    HANDLE seenAtEnd = nullptr;
    on(mid, [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_NCDESTROY)
            seenAtEnd = GetPropW(h, L"Object");  // the framework finds its object there to the last message
        return std::nullopt;
    });
    // Queued for a window that is gone before the loop runs; the check at the end expects it never
    // to reach a procedure.
    PostMessageW(leaf, WM_APP, 0, 0);
    log.clear();
    EXPECT_TRUE(DestroyWindow(top));
    std::vector<std::pair<HWND, UINT>> order;
    for (const Logged& m : log) {
        if (m.message == WM_DESTROY || m.message == WM_NCDESTROY)
            order.emplace_back(m.hwnd, m.message);
    }
    // WM_DESTROY goes down the tree while the children still exist, and WM_NCDESTROY comes back
    // up, so a parent's last message follows those of its children.
    std::vector<std::pair<HWND, UINT>> expected{{top, WM_DESTROY},    {mid, WM_DESTROY},   {leaf, WM_DESTROY},
                                                {leaf, WM_NCDESTROY}, {mid, WM_NCDESTROY}, {top, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(seenAtEnd, reinterpret_cast<HANDLE>(0x1234));
    for (HWND h : {top, mid, leaf})
        EXPECT_FALSE(IsWindow(h));
    log.clear();
    session.runUntilIdle();
    EXPECT_EQ(count(WM_APP), 0u) << "a message posted to a destroyed window is dropped";
}

// A plain TEST with a session of its own, because the session has to end in the middle of the
// test. The handles are declared outside the block so that they outlive it.
TEST(SessionTest, CleanUpAfterTheEndStartsNoNewSession) {
    HWND w = nullptr;
    HMENU menu = nullptr;
    {
        Win32::HeadlessSession session;
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = L"Plain";
        RegisterClassW(&wc);
        w = CreateWindowExW(0, L"Plain", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        menu = CreateMenu();
        SetTimer(w, 1, 100, nullptr);
        ASSERT_TRUE(Win32::SessionRunning());
    }
    EXPECT_FALSE(Win32::SessionRunning());
    EXPECT_FALSE(DestroyWindow(w));
    EXPECT_FALSE(DestroyMenu(menu));
    EXPECT_FALSE(KillTimer(w, 1));
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(SendMessageW(w, WM_CLOSE, 0, 0), 0);
    // Asked again after the calls above: a late clean-up call must fail, and must not bring up a
    // session as a side effect.
    EXPECT_FALSE(Win32::SessionRunning());

    Win32::HeadlessSession next;
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"Plain";
    RegisterClassW(&wc);
    HWND later = CreateWindowExW(0, L"Plain", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // The new window and menu are made before the old handles are tested, so a number given out
    // twice would make the old handle look alive.
    HMENU laterMenu = CreateMenu();
    EXPECT_NE(later, w);
    EXPECT_FALSE(IsWindow(w)) << "a handle of an ended session names nothing in the next";
    EXPECT_FALSE(IsMenu(menu));
    EXPECT_TRUE(IsMenu(laterMenu));
}

TEST_F(MessagesTest, CreationFailsCleanly) {
    EXPECT_EQ(CreateWindowExW(0, L"NoSuchClass", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    EXPECT_EQ(CreateWindowExW(0, kClass, L"", WS_CHILD, 0, 0, 10, 10, nullptr, nullptr, nullptr, this), nullptr)
        << "a child window needs a parent";

    // A procedure that refuses WM_CREATE gets no window, and its window's end is told as usual.
    WNDCLASSW wc{};
    wc.lpszClassName = L"Refusing";
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        // -1 from WM_CREATE makes CreateWindowExW destroy the window and return null. Other
        // messages, among them those of that destruction, get the default handling.
        return m == WM_CREATE ? -1 : DefWindowProcW(h, m, w, l);
    };
    ASSERT_NE(RegisterClassW(&wc), 0);
    EXPECT_EQ(RegisterClassW(&wc), 0) << "a class name is registered once";
    EXPECT_EQ(CreateWindowExW(0, L"refusing", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_TRUE(UnregisterClassW(L"Refusing", nullptr)) << "the refused window left no window of the class behind";
}

TEST_F(MessagesTest, SubclassedWindowsDefaultReachesTheOldProcedure) {
    HWND w = topLevel({0, 0, 50, 50}, RGB(0, 0, 0));
    on(w, [](HWND, UINT m, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER)
            return static_cast<LRESULT>(wParam * 10);  // the original procedure's answer
        return std::nullopt;
    });
    // A lambda without captures converts to a plain function pointer, so it cannot carry the old
    // procedure along and reads it from a window property. The property therefore has to be set
    // before the procedure is swapped.
    WNDPROC subclass = [](HWND h, UINT m, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (m == WM_USER + 1)
            return 99;  // handled by the subclass alone
        auto previous = reinterpret_cast<WNDPROC>(GetPropW(h, L"Previous"));
        return CallWindowProcW(previous, h, m, wParam, lParam) + 1;
    };
    auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(w, GWLP_WNDPROC));
    SetPropW(w, L"Previous", reinterpret_cast<HANDLE>(previous));
    EXPECT_EQ(reinterpret_cast<WNDPROC>(SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclass))),
              previous);
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(w, GWLP_WNDPROC)), subclass);
    log.clear();
    // The original procedure answers 4 * 10 = 40 and the subclass adds 1. WM_USER + 1 stops in the
    // subclass and so is missing from the log.
    EXPECT_EQ(SendMessageW(w, WM_USER, 4, 0), 41);
    EXPECT_EQ(SendMessageW(w, WM_USER + 1, 0, 0), 99);
    EXPECT_EQ(count(WM_USER), 1u);
    EXPECT_EQ(count(WM_USER + 1), 0u);
    SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
}

TEST_F(MessagesTest, WindowDataAndTextRoundTrip) {
    HWND top = topLevel({0, 0, 50, 50}, RGB(0, 0, 0));
    HWND c = child(top, {0, 0, 10, 10}, RGB(0, 0, 0), 1005);
    EXPECT_EQ(GetDlgCtrlID(c), 1005);
    EXPECT_EQ(GetDlgItem(top, 1005), c);
    EXPECT_EQ(GetParent(c), top);
    EXPECT_EQ(GetAncestor(c, GA_ROOT), top);
    EXPECT_TRUE(IsChild(top, c));
    EXPECT_TRUE(SetWindowTextW(c, L"Slider thumb position is at 1"));
    wchar_t buffer[64];
    EXPECT_EQ(GetWindowTextW(c, buffer, 64), 29);
    EXPECT_STREQ(buffer, L"Slider thumb position is at 1");
    // The size counts the terminator: 7 leaves room for the 6 letters of "Slider". The stored text
    // is not touched, as the length of 29 afterwards shows.
    EXPECT_EQ(GetWindowTextW(c, buffer, 7), 6) << "a short buffer gets the text cut, terminated";
    EXPECT_STREQ(buffer, L"Slider");
    EXPECT_EQ(GetWindowTextLengthW(c), 29);
    EXPECT_EQ(SetPropW(c, L"A", reinterpret_cast<HANDLE>(1)), TRUE);
    EXPECT_EQ(GetPropW(c, L"a"), reinterpret_cast<HANDLE>(1)) << "property names ignore case";
    EXPECT_EQ(RemovePropW(c, L"A"), reinterpret_cast<HANDLE>(1));
    EXPECT_EQ(GetPropW(c, L"A"), nullptr);
    wchar_t name[32];
    EXPECT_GT(GetClassNameW(c, name, 32), 0);
    EXPECT_STREQ(name, kClass);
}

}  // namespace
}  // namespace win32test
