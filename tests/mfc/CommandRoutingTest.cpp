// Commands and notifications between windows: a child's WM_COMMAND and WM_NOTIFY reach its parent's map (by
// code and id), synchronously, with the handler's result; notifications are reflected to a child that handles
// them itself.

#include <string>
#include <vector>

#include "MfcFixture.h"

namespace {

using MfcTest::HeadlessTest;

// Notification codes for the tests: the parent's map has an entry for this one but none for
// kThumbTrack, so the two tell a match by code from a match by id alone.
constexpr UINT kThumbPosition = 4;
constexpr UINT kThumbTrack = 5;

class CParentWnd : public CWnd {
public:
    // Handlers append in the order they run, so comparing the whole log checks order and count,
    // and also that nothing else was called.
    std::vector<std::string> log;

protected:
    afx_msg void OnEnable() { log.push_back("OnEnable"); }
    afx_msg void OnPosition(NMHDR* pNMHDR, LRESULT* pResult) {
        log.push_back("OnPosition " + std::to_string(pNMHDR->idFrom));
        *pResult = 1;
    }
    afx_msg void OnRange(UINT nID) { log.push_back("OnRange " + std::to_string(nID)); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CParentWnd, CWnd)
ON_BN_CLICKED(1002, &CParentWnd::OnEnable)
ON_NOTIFY(kThumbPosition, 1000, &CParentWnd::OnPosition)
ON_COMMAND_RANGE(1007, 1012, &CParentWnd::OnRange)
END_MESSAGE_MAP()

// A control that handles its own click; the _EX form lets the parent see the click too.
class CSelfClickingWnd : public CWnd {
public:
    int clicks = 0;
    BOOL letParentSee = FALSE;

protected:
    // The return value decides the routing: TRUE ends it at the control, FALSE lets the parent's
    // map see the click as well.
    afx_msg BOOL OnClicked() {
        ++clicks;
        return !letParentSee;
    }
    // The plain reflecting form has no return value to pass the notification on with. It answers
    // through pResult, and 9 differs from the parent handler's 1, so a test can tell who answered.
    afx_msg void OnTrack(NMHDR*, LRESULT* pResult) {
        ++clicks;
        *pResult = 9;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSelfClickingWnd, CWnd)
ON_CONTROL_REFLECT_EX(BN_CLICKED, &CSelfClickingWnd::OnClicked)
ON_NOTIFY_REFLECT(kThumbTrack, &CSelfClickingWnd::OnTrack)
END_MESSAGE_MAP()

class CommandRouting : public HeadlessTest {
protected:
    void SetUp() override {
        // A failed assertion in SetUp keeps the test body from running, so the tests can rely on
        // the parent window.
        ASSERT_TRUE(
            parent.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    }
    // Sends what a button would send its parent: id in the low word, code in the high word, and
    // the control's handle. It goes to the fixture's own parent, so the child must belong to that
    // window.
    void Click(HWND child) {
        parent.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(::GetDlgCtrlID(child)), BN_CLICKED),
                           reinterpret_cast<LPARAM>(child));
    }
    // Finds the parent through the child, so it also serves windows outside the fixture. The
    // header may live on the stack because SendMessage returns only after the handler is done.
    LRESULT Notify(HWND child, UINT code) {
        NMHDR header{child, static_cast<UINT_PTR>(::GetDlgCtrlID(child)), code};
        return ::SendMessageW(::GetParent(child), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    }

    CParentWnd parent;
};

TEST_F(CommandRouting, ChildNotificationsReachTheParentsMapByCodeAndId) {
    const HWND enable = CreatePlain(parent, 1002);
    const HWND slider = CreatePlain(parent, 1000);
    const HWND other = CreatePlain(parent, 1006);
    Click(enable);
    EXPECT_EQ(Notify(slider, kThumbPosition), 1);  // the handler's result is SendMessage's
    EXPECT_EQ(Notify(slider, kThumbTrack), 0);     // another code
    EXPECT_EQ(Notify(other, kThumbPosition), 0);   // another id
    // Id 1006 is just below the range 1007 to 1012 and has no entry of its own, so this click
    // leaves no trace in the log.
    Click(other);
    EXPECT_EQ(parent.log, (std::vector<std::string>{"OnEnable", "OnPosition 1000"}));
}

TEST_F(CommandRouting, RangesHandTheIdToTheHandler) {
    Click(CreatePlain(parent, 1007));
    Click(CreatePlain(parent, 1012));
    // One past the last id: both ends of the range are included, 1013 is not.
    Click(CreatePlain(parent, 1013));
    // A menu command has code 0 and no control handle. BN_CLICKED is 0 too, which is why the same
    // range entry also catches the clicks above.
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(1010, 0), 0);  // a menu command
    EXPECT_EQ(parent.log, (std::vector<std::string>{"OnRange 1007", "OnRange 1012", "OnRange 1010"}));
}

TEST_F(CommandRouting, ReflectedNotificationsStayWithTheControlUnlessItLetsThemGo) {
    CSelfClickingWnd control;
    // Uses id 1002, for which the parent has a click entry. An empty log after the first click
    // therefore shows that the control kept it, not that the parent had no handler.
    ASSERT_TRUE(control.SubclassWindow(CreatePlain(parent, 1002)));
    Click(control);
    EXPECT_EQ(control.clicks, 1);
    EXPECT_TRUE(parent.log.empty());

    control.letParentSee = TRUE;
    Click(control);
    EXPECT_EQ(control.clicks, 2);
    EXPECT_EQ(parent.log, (std::vector<std::string>{"OnEnable"}));

    // The parent has no entry for this code, so the 9 can only come from the control's own
    // handler.
    EXPECT_EQ(Notify(control, kThumbTrack), 9);
    EXPECT_EQ(control.clicks, 3);
}

// The parent's handler may call back into the control before the notification returns.
class CAskingParent : public CWnd {
public:
    CString seenText;

protected:
    // Reads the text from the sending window while the notification is still being handled.
    afx_msg void OnPosition(NMHDR* pNMHDR, LRESULT*) { FromHandle(pNMHDR->hwndFrom)->GetWindowText(seenText); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CAskingParent, CWnd)
ON_NOTIFY(kThumbPosition, 1000, &CAskingParent::OnPosition)
END_MESSAGE_MAP()

TEST_F(CommandRouting, NotificationIsHandledBeforeSendMessageReturns) {
    CAskingParent asking;
    ASSERT_TRUE(asking.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    const HWND slider = CreatePlain(asking, 1000);
    SetWindowTextW(slider, L"value 3");
    // The text is checked right after this call with no message loop in between, so the handler
    // must have run inside it.
    Notify(slider, kThumbPosition);
    EXPECT_TRUE(asking.seenText == L"value 3");
}

}  // namespace
