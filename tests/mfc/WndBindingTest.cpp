// Binding CWnd objects to windows: FromHandle and its temporary objects, Attach and Detach, subclassing and
// Default, the current message under re-entrant dispatch, and the order of the end of a window.

#include <string>
#include <vector>

#include "MfcFixture.h"

namespace {

using MfcTest::HeadlessTest;
using MfcTest::kAnswered;

constexpr UINT kAddOne = kAnswered + 1;   // handled: Default's result plus one
constexpr UINT kSwallow = kAnswered + 2;  // handled without Default
constexpr UINT kPassOn = kAnswered + 3;   // not in the map
constexpr UINT kNested = kAnswered + 4;   // handled: sends kInner to itself, then Default
constexpr UINT kInner = kAnswered + 5;    // handled: Default

// Takes over a plain window and adds to what its previous procedure answers.
class CAddingWnd : public CWnd {
public:
    std::vector<std::string> log;

protected:
    afx_msg LRESULT OnAddOne(WPARAM, LPARAM) { return Default() + 1; }
    afx_msg LRESULT OnSwallow(WPARAM, LPARAM) { return 7; }
    afx_msg LRESULT OnNested(WPARAM wParam, LPARAM) {
        const LRESULT inner = SendMessage(kInner, wParam + 1, 0);
        log.push_back("inner " + std::to_string(inner));
        return Default();  // still the outer message
    }
    afx_msg LRESULT OnInner(WPARAM, LPARAM) { return Default(); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CAddingWnd, CWnd)
ON_MESSAGE(kAddOne, &CAddingWnd::OnAddOne)
ON_MESSAGE(kSwallow, &CAddingWnd::OnSwallow)
ON_MESSAGE(kNested, &CAddingWnd::OnNested)
ON_MESSAGE(kInner, &CAddingWnd::OnInner)
END_MESSAGE_MAP()

using WndBinding = HeadlessTest;

TEST_F(WndBinding, FromHandleGivesOneObjectPerWindow) {
    const HWND hWnd = CreatePlain();
    CWnd* first = CWnd::FromHandle(hWnd);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_hWnd, hWnd);
    EXPECT_EQ(CWnd::FromHandle(hWnd), first);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);  // only a temporary one
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
}

// The temporary object belongs to its window: it goes with the window (ASan sees any leak), and a destroyed
// handle gives no object.
TEST_F(WndBinding, TemporaryObjectsEndWithTheirWindow) {
    const HWND hWnd = CreatePlain();
    CWnd* temporary = CWnd::FromHandle(hWnd);
    ASSERT_NE(temporary, nullptr);
    // The foreign window still behaves as before.
    EXPECT_EQ(SendMessageW(hWnd, kAddOne, 5, 0), 1005);
    DestroyWindow(hWnd);
    EXPECT_EQ(CWnd::FromHandle(hWnd), nullptr);
    EXPECT_EQ(SeenCount(WM_NCDESTROY), 1);
}

TEST_F(WndBinding, AttachTakesThePlaceOfATemporaryObject) {
    const HWND hWnd = CreatePlain();
    ASSERT_NE(CWnd::FromHandle(hWnd), nullptr);
    CWnd permanent;
    ASSERT_TRUE(permanent.Attach(hWnd));
    EXPECT_EQ(CWnd::FromHandle(hWnd), &permanent);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), &permanent);
    EXPECT_EQ(SendMessageW(hWnd, kAddOne, 1, 0), 1001);
    CWnd second;
    EXPECT_FALSE(second.Attach(hWnd));  // one permanent object per window
    EXPECT_EQ(permanent.Detach(), hWnd);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    EXPECT_TRUE(IsWindow(hWnd));  // Detach leaves the window alone
    EXPECT_EQ(SendMessageW(hWnd, kAddOne, 2, 0), 1002);
    DestroyWindow(hWnd);
}

TEST_F(WndBinding, SubclassedWindowReachesItsPreviousProcedureThroughDefault) {
    const HWND hWnd = CreatePlain();
    CAddingWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(hWnd));
    EXPECT_EQ(CWnd::FromHandle(hWnd), &wnd);

    seen.clear();
    EXPECT_EQ(SendMessageW(hWnd, kAddOne, 5, 0), 1006);  // Default got the previous procedure's 1005
    EXPECT_EQ(SendMessageW(hWnd, kPassOn, 3, 0), 1003);  // no entry: straight to the previous procedure
    EXPECT_EQ(SendMessageW(hWnd, kSwallow, 9, 0), 7);    // handled without Default
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].message, kAddOne);
    EXPECT_EQ(seen[1].message, kPassOn);

    EXPECT_EQ(wnd.UnsubclassWindow(), hWnd);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hWnd, GWLP_WNDPROC)), &MfcTest::PlainProc);
    EXPECT_EQ(SendMessageW(hWnd, kSwallow, 9, 0), 1009);  // the map no longer sees it
    DestroyWindow(hWnd);
}

TEST_F(WndBinding, SubclassingAWindowThatHasATemporaryObjectKeepsTheChain) {
    const HWND hWnd = CreatePlain();
    ASSERT_NE(CWnd::FromHandle(hWnd), nullptr);  // the temporary object subclasses the window
    CAddingWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(hWnd));
    // The map runs once and its Default reaches the plain procedure once: the temporary left no extra link.
    EXPECT_EQ(SendMessageW(hWnd, kAddOne, 5, 0), 1006);
    EXPECT_EQ(SeenCount(kAddOne), 1);
    EXPECT_EQ(wnd.UnsubclassWindow(), hWnd);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hWnd, GWLP_WNDPROC)), &MfcTest::PlainProc);
    DestroyWindow(hWnd);
}

// A window whose own procedure binds a permanent object to it while a temporary object is still dispatching the
// message: the temporary must outlive that dispatch (ASan sees a use after free otherwise).
constexpr UINT kAdopt = WM_APP + 0x200;
constexpr const wchar_t* kAdopterProperty = L"MfcTest.Adopter";

LRESULT AdoptingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kAdopt) {
        auto* adopter = static_cast<CWnd*>(GetPropW(hWnd, kAdopterProperty));
        return adopter && adopter->SubclassWindow(hWnd);
    }
    return MfcTest::PlainProc(hWnd, message, wParam, lParam);
}

TEST_F(WndBinding, PermanentObjectCanReplaceATemporaryOneInTheMiddleOfItsDispatch) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &AdoptingProc;
    wc.lpszClassName = L"MfcTestAdopting";
    ASSERT_NE(RegisterClassW(&wc), 0);
    const HWND hWnd =
        CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(CWnd::FromHandle(hWnd), nullptr);
    CAddingWnd adopter;
    SetPropW(hWnd, kAdopterProperty, &adopter);
    EXPECT_EQ(SendMessageW(hWnd, kAdopt, 0, 0), TRUE);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), &adopter);
    EXPECT_EQ(SendMessageW(hWnd, kAddOne, 4, 0), 1005);
    EXPECT_EQ(SendMessageW(hWnd, kSwallow, 0, 0), 7);
}

// A handler that sends a message to its own window and then calls Default must still pass on its own message.
TEST_F(WndBinding, CurrentMessageSurvivesReentrantDispatch) {
    const HWND hWnd = CreatePlain();
    CAddingWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(hWnd));
    seen.clear();
    EXPECT_EQ(SendMessageW(hWnd, kNested, 10, 0), 1010);
    ASSERT_EQ(wnd.log.size(), 1u);
    EXPECT_EQ(wnd.log[0], "inner 1011");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].message, kInner);
    EXPECT_EQ(seen[0].wParam, 11u);
    EXPECT_EQ(seen[1].message, kNested);
    EXPECT_EQ(seen[1].wParam, 10u);
}

// Destroying the window from inside one of its handlers: the object lets go of the window at once, but
// PostNcDestroy (where an object may delete itself) waits until the handler has returned.
class CClosingWnd : public CWnd {
public:
    bool postNcDestroyed = false;
    bool postNcDestroyedInsideHandler = false;
    HWND hWndAfterDestroy = reinterpret_cast<HWND>(1);

protected:
    afx_msg void OnClose() {
        DestroyWindow();
        hWndAfterDestroy = m_hWnd;
        postNcDestroyedInsideHandler = postNcDestroyed;
    }
    void PostNcDestroy() override { postNcDestroyed = true; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CClosingWnd, CWnd)
ON_WM_CLOSE()
END_MESSAGE_MAP()

TEST_F(WndBinding, WindowDestroyedInsideItsHandlerEndsAfterTheHandler) {
    const HWND hWnd = CreatePlain();
    CClosingWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(hWnd));
    SendMessageW(hWnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(wnd.hWndAfterDestroy, nullptr);
    EXPECT_FALSE(wnd.postNcDestroyedInsideHandler);
    EXPECT_TRUE(wnd.postNcDestroyed);
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(SeenCount(WM_NCDESTROY), 1);  // the previous procedure saw the end too
}

TEST_F(WndBinding, DestroyingTheObjectDestroysTheWindowItOwns) {
    HWND hWnd = nullptr;
    {
        CAddingWnd wnd;
        hWnd = CreatePlain();
        ASSERT_TRUE(wnd.SubclassWindow(hWnd));
    }
    EXPECT_FALSE(IsWindow(hWnd));
    // The window's last messages went to the previous procedure, not to the destroyed object.
    EXPECT_EQ(SeenCount(WM_NCDESTROY), 1);
}

TEST_F(WndBinding, AWindowCannotBeSubclassedTwiceOrAfterItsEnd) {
    const HWND hWnd = CreatePlain();
    CAddingWnd first, second;
    ASSERT_TRUE(first.SubclassWindow(hWnd));
    EXPECT_FALSE(second.SubclassWindow(hWnd));
    EXPECT_FALSE(first.SubclassWindow(CreatePlain()));  // already bound
    first.DestroyWindow();
    EXPECT_FALSE(second.SubclassWindow(hWnd));
    EXPECT_EQ(second.m_hWnd, nullptr);
}

}  // namespace
