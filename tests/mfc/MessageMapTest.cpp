// Message maps without windows: which entry a message reaches (most derived map first, then the bases) and the
// arguments the crackers hand to the handlers.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "Afx.h"

namespace {

// Two chained message maps are exercised by calling OnWndMsg directly, so no window is ever
// created. Most handlers append one line with their decoded arguments to a shared log, while
// others only return a value. Each table-driven test builds a fresh CDerivedTarget, dispatches a
// single message and compares both the result and the log, which together show which entry ran and
// what it was given.
constexpr UINT kSum = WM_USER + 5;
// Serves as a notification code, not a window message. Entries exist for it with ids 1000 and 1001
// only, so id 1005 or code 5 must find nothing.
constexpr UINT kThumbPosition = 4;

class CBaseTarget : public CWnd {
public:
    // Handlers of both classes write here, so the text and the number of lines tell which map's
    // entry ran.
    std::vector<std::string> log;

    // Gives the tests a public way into OnWndMsg. An unhandled message yields -1 whatever was left
    // in result; a handler that itself returned -1 can be told apart only through pHandled.
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam, BOOL* pHandled = nullptr) {
        LRESULT result = -1;
        const BOOL handled = OnWndMsg(message, wParam, lParam, &result);
        if (pHandled)
            *pHandled = handled;
        return handled ? result : -1;
    }

protected:
    afx_msg void OnPaint() { log.push_back("Base::OnPaint"); }
    afx_msg void OnSize(UINT nType, int cx, int cy) {
        log.push_back("Base::OnSize " + std::to_string(nType) + " " + std::to_string(cx) + " " + std::to_string(cy));
    }
    afx_msg void OnTimer(UINT_PTR nIDEvent) { log.push_back("Base::OnTimer " + std::to_string(nIDEvent)); }
    // CDerivedTarget hides this function rather than overriding it. The choice between the two for
    // button 1013 therefore rests on the order in which the maps are searched.
    afx_msg void OnOptions() { log.push_back("Base::OnOptions"); }
    afx_msg void OnHelpCommand() { log.push_back("Base::OnHelp"); }
    DECLARE_MESSAGE_MAP()
};

// These entries are reached only if the derived map has no match. WM_PAINT and button 1013 appear
// in both maps, so a CDerivedTarget must never log the base lines for them.
BEGIN_MESSAGE_MAP(CBaseTarget, CWnd)
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_TIMER()
ON_BN_CLICKED(1013, &CBaseTarget::OnOptions)
ON_COMMAND(ID_HELP, &CBaseTarget::OnHelpCommand)
END_MESSAGE_MAP()

class CDerivedTarget : public CBaseTarget {
protected:
    afx_msg void OnPaint() { log.push_back("Derived::OnPaint"); }
    // Each coordinate is a sign-extended 16-bit half of lParam: the low word 0xFFFB arrives as -5,
    // not 65531.
    afx_msg void OnMove(int x, int y) { log.push_back("OnMove " + std::to_string(x) + " " + std::to_string(y)); }
    // The repeat count is the low word of lParam and the flags are the high word, so MAKELPARAM(3,
    // 0x14B) logs 3 and 331.
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
        log.push_back("OnKeyDown " + std::to_string(nChar) + " " + std::to_string(nRepCnt) + " " +
                      std::to_string(nFlags));
    }
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point) {
        log.push_back("OnLButtonDown " + std::to_string(nFlags) + " " + std::to_string(point.x) + " " +
                      std::to_string(point.y));
    }
    afx_msg void OnKillFocus(CWnd* pNewWnd) { log.push_back(pNewWnd ? "OnKillFocus wnd" : "OnKillFocus null"); }
    // The value is not a real cursor. It only has to come back unchanged as the dispatch result.
    afx_msg HCURSOR OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(static_cast<UINT_PTR>(0x1234)); }
    // Leaves the log empty, so its case recognises the call by the result alone: 2 + 3 = 5.
    afx_msg LRESULT OnSum(WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam) + lParam; }
    afx_msg void OnOptions() { log.push_back("Derived::OnOptions"); }
    // One function serves two ids, and idFrom in the log shows which entry led here. The value
    // stored in *pResult becomes the result of the dispatch.
    afx_msg void OnThumbPosition(NMHDR* pNMHDR, LRESULT* pResult) {
        log.push_back("OnThumbPosition " + std::to_string(pNMHDR->idFrom));
        *pResult = 1;
    }
    afx_msg void OnRightClick(NMHDR*, LRESULT* pResult) {
        log.push_back("OnRightClick");
        *pResult = 2;
    }
    DECLARE_MESSAGE_MAP()
};

// Naming CBaseTarget as the base links the two maps; without that link WM_SIZE, WM_TIMER and
// ID_HELP would go unhandled here.
BEGIN_MESSAGE_MAP(CDerivedTarget, CBaseTarget)
ON_WM_PAINT()
ON_WM_MOVE()
ON_WM_KEYDOWN()
ON_WM_LBUTTONDOWN()
ON_WM_KILLFOCUS()
ON_WM_QUERYDRAGICON()
ON_MESSAGE(kSum, &CDerivedTarget::OnSum)
ON_BN_CLICKED(1013, &CDerivedTarget::OnOptions)
ON_NOTIFY(kThumbPosition, 1000, &CDerivedTarget::OnThumbPosition)
ON_NOTIFY(kThumbPosition, 1001, &CDerivedTarget::OnThumbPosition)
ON_NOTIFY(NM_RCLICK, 1005, &CDerivedTarget::OnRightClick)
END_MESSAGE_MAP()

struct MessageCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    const char* expectedLog;  // null: no handler runs
    LRESULT expectedResult;   // -1: not handled
};

// Void handlers expect 0. Because Dispatch starts from -1, this also checks that the map stored a
// result for them.
const MessageCase kMessageCases[] = {
    {"most derived handler wins", WM_PAINT, 0, 0, "Derived::OnPaint", 0},
    {"base map is reached", WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 40), "Base::OnSize 0 300 40", 0},
    {"move coordinates are signed", WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(-5), 7), "OnMove -5 7", 0},
    {"key arguments", WM_KEYDOWN, VK_LEFT, MAKELPARAM(3, 0x14B), "OnKeyDown 37 3 331", 0},
    {"mouse flags and signed point", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, static_cast<WORD>(-2)),
     "OnLButtonDown 1 10 -2", 0},
    {"kill focus without a window", WM_KILLFOCUS, 0, 0, "OnKillFocus null", 0},
    {"timer id", WM_TIMER, 7, 0, "Base::OnTimer 7", 0},
    {"message entry result", kSum, 2, 3, nullptr, 5},
    {"handle results pass back", WM_QUERYDRAGICON, 0, 0, nullptr, 0x1234},
    {"no entry anywhere", WM_CHAR, L'a', 0, nullptr, -1},
    {"button click by id, derived first", WM_COMMAND, MAKEWPARAM(1013, BN_CLICKED), 0, "Derived::OnOptions", 0},
    {"command of the base map", WM_COMMAND, MAKEWPARAM(ID_HELP, 0), 0, "Base::OnHelp", 0},
    {"command without a handler", WM_COMMAND, MAKEWPARAM(1014, BN_CLICKED), 0, nullptr, -1},
};

void PrintTo(const MessageCase& c, std::ostream* os) {
    *os << c.name;
}

class MessageMapDispatch : public ::testing::TestWithParam<MessageCase> {};

// Exactly one log line means that the base handler did not run as well. The size is asserted first
// because indexing an empty log would be undefined.
TEST_P(MessageMapDispatch, ReachesTheRightHandler) {
    const MessageCase& c = GetParam();
    CDerivedTarget target;
    EXPECT_EQ(target.Dispatch(c.message, c.wParam, c.lParam), c.expectedResult);
    if (c.expectedLog) {
        ASSERT_EQ(target.log.size(), 1u);
        EXPECT_EQ(target.log[0], c.expectedLog);
    } else {
        EXPECT_TRUE(target.log.empty());
    }
}

// Test names may hold only letters, digits and underscores, so "timer id" becomes "timer_id". Case
// names must still differ after this replacement.
INSTANTIATE_TEST_SUITE_P(Cases, MessageMapDispatch, ::testing::ValuesIn(kMessageCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

// WM_NOTIFY matches both the code and the id; the codes use all 32 bits (NM_RCLICK is negative).
struct NotifyCase {
    UINT code;
    UINT_PTR id;
    const char* expectedLog;
    LRESULT expectedResult;
};

void PrintTo(const NotifyCase& c, std::ostream* os) {
    *os << "code " << c.code << ", id " << c.id;
}

class NotifyDispatch : public ::testing::TestWithParam<NotifyCase> {};

TEST_P(NotifyDispatch, MatchesCodeAndId) {
    const NotifyCase& c = GetParam();
    CDerivedTarget target;
    // The id travels both in the header and in wParam. The header can live on the stack because
    // the dispatch finishes before the test body goes on.
    NMHDR header{nullptr, c.id, c.code};
    EXPECT_EQ(target.Dispatch(WM_NOTIFY, c.id, reinterpret_cast<LPARAM>(&header)), c.expectedResult);
    if (c.expectedLog) {
        ASSERT_EQ(target.log.size(), 1u);
        EXPECT_EQ(target.log[0], c.expectedLog);
    } else {
        EXPECT_TRUE(target.log.empty());
    }
}

// NM_RCLICK is -5, stored as 0xFFFFFFFB; masked to 0xFFFB it must no longer match the entry.
INSTANTIATE_TEST_SUITE_P(Cases, NotifyDispatch,
                         ::testing::Values(NotifyCase{kThumbPosition, 1000, "OnThumbPosition 1000", 1},
                                           NotifyCase{kThumbPosition, 1001, "OnThumbPosition 1001", 1},
                                           NotifyCase{kThumbPosition, 1005, nullptr, -1},
                                           NotifyCase{5, 1000, nullptr, -1},
                                           NotifyCase{NM_RCLICK, 1005, "OnRightClick", 2},
                                           NotifyCase{NM_CLICK, 1005, nullptr, -1},
                                           // The low word of NM_RCLICK alone is another code.
                                           NotifyCase{NM_RCLICK & 0xFFFF, 1005, nullptr, -1}));

}  // namespace
