// CreateEx: framework classes from AfxRegisterWndClass, the object bound before the window's first message,
// the caller's creation parameter, failed creation, and windows of a class the framework does not own.

#include <string>
#include <vector>

#include "MfcFixture.h"

namespace {

using MfcTest::HeadlessTest;
using MfcTest::kAnswered;

// Creates windows through CWnd and checks what the object, its message map and the window system
// report afterwards. CHookedWnd is the probe: its handlers run inside CreateEx and store what they
// saw in public fields, which a test reads once the call has returned. Its createResult works the
// other way and has to be set before CreateEx, because OnCreate returns it during that call. Tests
// of plain creation, parenting and z-order use bare CWnd objects, and a local subclass covers a
// window class with its own procedure.
class CHookedWnd : public CWnd {
public:
    bool boundAtNcCreate = false;
    bool boundAtCreate = false;
    LPVOID paramAtCreate = nullptr;
    int createResult = 0;
    std::vector<UINT> messages;

protected:
    afx_msg LRESULT OnNcCreate(WPARAM, LPARAM) {
        // FromHandlePermanent looks up existing bindings and makes no temporary wrapper, so a
        // match proves that this very object is attached to the handle.
        boundAtNcCreate = FromHandlePermanent(m_hWnd) == this;
        // The default processing has to answer, because a zero result from WM_NCCREATE aborts the
        // creation.
        return Default();
    }
    afx_msg int OnCreate(LPCREATESTRUCT cs) {
        boundAtCreate = FromHandlePermanent(m_hWnd) == this;
        paramAtCreate = cs->lpCreateParams;
        return createResult;
    }
    afx_msg void OnSize(UINT, int, int) { messages.push_back(WM_SIZE); }
    afx_msg void OnDestroy() { messages.push_back(WM_DESTROY); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHookedWnd, CWnd)
ON_MESSAGE(WM_NCCREATE, &CHookedWnd::OnNcCreate)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

using WndCreate = HeadlessTest;

TEST_F(WndCreate, RegisteredClassNamesAreStableAndDistinct) {
    const LPCTSTR tip = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_SAVEBITS);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_SAVEBITS), tip);
    const LPCTSTR other = AfxRegisterWndClass(CS_VREDRAW);
    ASSERT_NE(other, nullptr);
    // Compares the texts, not the addresses. A name kept in one buffer that each registration
    // overwrites would make both strings equal and fail here.
    EXPECT_NE(std::wstring(other), std::wstring(tip));
    WNDCLASSW wc{};
    ASSERT_TRUE(GetClassInfoW(AfxGetInstanceHandle(), tip, &wc));
    EXPECT_EQ(wc.style, CS_VREDRAW | CS_HREDRAW | CS_SAVEBITS);
    EXPECT_EQ(wc.lpfnWndProc, &AfxWndProc);
}

TEST_F(WndCreate, ObjectIsBoundBeforeTheFirstMessageAndSeesTheCallersParameter) {
    CHookedWnd wnd;
    int userData = 0;
    ASSERT_TRUE(wnd.CreateEx(WS_EX_TOPMOST | WS_EX_NOACTIVATE, AfxRegisterWndClass(CS_HREDRAW), nullptr, WS_POPUP, 0, 0,
                             0, 0, nullptr, nullptr, &userData));
    ASSERT_NE(wnd.m_hWnd, nullptr);
    EXPECT_TRUE(wnd.boundAtNcCreate);
    EXPECT_TRUE(wnd.boundAtCreate);
    EXPECT_EQ(wnd.paramAtCreate, &userData);
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
    EXPECT_EQ(wnd.GetExStyle() & WS_EX_TOPMOST, WS_EX_TOPMOST);

    // The window was created 0 x 0, so 40 x 30 changes its size as well as its place; a move alone
    // would bring no WM_SIZE.
    wnd.MoveWindow(5, 5, 40, 30);
    EXPECT_NE(std::find(wnd.messages.begin(), wnd.messages.end(), WM_SIZE), wnd.messages.end());
    ASSERT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(wnd.messages.back(), static_cast<UINT>(WM_DESTROY));
}

TEST_F(WndCreate, CreateFailsWhenOnCreateRefuses) {
    CHookedWnd wnd;
    // A result of -1 from WM_CREATE makes the system destroy the window, so CreateEx reports
    // failure.
    wnd.createResult = -1;
    EXPECT_FALSE(wnd.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    // The object can be used again.
    wnd.createResult = 0;
    EXPECT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
}

TEST_F(WndCreate, ChildWindowGetsItsIdAndParent) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100),
                                nullptr, 0));
    // Declared after the parent, so it is destructed first, while the parent's window still
    // exists.
    CWnd child;
    // Create adds WS_CHILD itself, which is why 1005 is taken as a control id and not as a menu
    // handle.
    ASSERT_TRUE(child.Create(AfxRegisterWndClass(0), L"child", WS_VISIBLE, CRect(10, 10, 50, 30), &parent, 1005));
    EXPECT_EQ(child.GetDlgCtrlID(), 1005);
    EXPECT_EQ(child.GetParent(), &parent);
    EXPECT_EQ(parent.GetDlgItem(1005), &child);
    CString text;
    child.GetWindowText(text);
    EXPECT_TRUE(text == L"child");
}

// A class the framework does not own runs its own procedure first; the object takes the window over as soon as
// it exists, and from then on its map comes first.
TEST_F(WndCreate, WindowOfAForeignClassIsSubclassedAfterCreation) {
    class CAnswering : public CWnd {
    public:
        LRESULT Answer() { return SendMessage(kAnswered + 1, 2, 0); }

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            // The base call comes first so that the class's own procedure supplies the answer that
            // is then scaled.
            const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
            return message == kAnswered + 1 ? result * 10 : result;
        }
    };
    CAnswering wnd;
    ASSERT_TRUE(wnd.CreateEx(0, MfcTest::kPlainClass, L"", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr));
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
    // The class's procedure answers 1002 and the override multiplies it by 10, so 10020 shows that
    // both ran.
    EXPECT_EQ(wnd.Answer(), 10020);
}

TEST_F(WndCreate, SetWindowPosTakesTheZOrderSentinels) {
    CWnd a, b;
    ASSERT_TRUE(a.CreateEx(0, AfxRegisterWndClass(0), L"a", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), nullptr, 0));
    ASSERT_TRUE(b.CreateEx(0, AfxRegisterWndClass(0), L"b", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), nullptr, 0));
    // Both windows cover the same square and b, created last, starts above a. The flags make the
    // four zeros ignored, so only the z-order changes.
    ASSERT_TRUE(b.SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
    EXPECT_EQ(WindowFromPoint(POINT{10, 10}), a.m_hWnd);
    ASSERT_TRUE(b.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
    EXPECT_EQ(WindowFromPoint(POINT{10, 10}), b.m_hWnd);
    EXPECT_EQ(b.GetExStyle() & WS_EX_TOPMOST, WS_EX_TOPMOST);
}

}  // namespace
