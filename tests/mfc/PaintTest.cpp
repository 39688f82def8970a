// Painting through the framework: CPaintDC pairs BeginPaint with EndPaint, what it draws reaches the screen,
// RedrawWindow with RDW_UPDATENOW paints before it returns, and WM_ERASEBKGND lends its DC to the handler.

#include "MfcFixture.h"

namespace {

using MfcTest::HeadlessTest;

class CFilledWnd : public CWnd {
public:
    COLORREF colour = RGB(0, 200, 0);
    int paints = 0;
    int erases = 0;
    bool eraseHadDC = false;
    bool paintHadDC = false;

protected:
    afx_msg void OnPaint() {
        CPaintDC dc(this);
        ++paints;
        paintHadDC = dc.m_hDC != nullptr && dc.m_ps.hdc == dc.m_hDC;
        CRect client;
        GetClientRect(client);
        dc.FillSolidRect(client, colour);
    }
    afx_msg BOOL OnEraseBkgnd(CDC* pDC) {
        ++erases;
        eraseHadDC = pDC && pDC->m_hDC != nullptr;
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFilledWnd, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

class Paint : public HeadlessTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW), L"", WS_POPUP | WS_VISIBLE,
                                 CRect(100, 100, 160, 140), nullptr, 0));
        ASSERT_TRUE(session.runUntilIdle());
    }
    CFilledWnd wnd;
};

TEST_F(Paint, PaintDCDrawsToTheScreenAndValidatesTheWindow) {
    EXPECT_GE(wnd.paints, 1);
    EXPECT_TRUE(wnd.paintHadDC);
    EXPECT_EQ(session.pixel(wnd, POINT{5, 5}), 0xFF00C800u);
    RECT update{};
    EXPECT_FALSE(GetUpdateRect(wnd, &update, FALSE));  // EndPaint ran: nothing left to paint

    const int before = wnd.paints;
    wnd.colour = RGB(200, 0, 0);
    wnd.Invalidate(FALSE);
    ASSERT_TRUE(session.runUntilIdle());  // a paint that never ended its painting would repeat forever
    EXPECT_EQ(wnd.paints, before + 1);
    EXPECT_EQ(session.pixel(wnd, POINT{30, 20}), 0xFFC80000u);
}

TEST_F(Paint, RedrawWindowWithUpdateNowPaintsBeforeItReturns) {
    const int before = wnd.paints;
    wnd.colour = RGB(0, 0, 200);
    wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE | RDW_UPDATENOW);
    EXPECT_EQ(wnd.paints, before + 1);
    ASSERT_TRUE(session.runUntilIdle());
    EXPECT_EQ(wnd.paints, before + 1);
    EXPECT_EQ(session.pixel(wnd, POINT{1, 1}), 0xFF0000C8u);
}

TEST_F(Paint, EraseHandlerGetsTheDCOfThePaint) {
    const int erasesBefore = wnd.erases;
    wnd.Invalidate(TRUE);
    ASSERT_TRUE(session.runUntilIdle());
    EXPECT_EQ(wnd.erases, erasesBefore + 1);
    EXPECT_TRUE(wnd.eraseHadDC);
}

// A CPaintDC of an object without a window has no DC and ends nothing.
TEST_F(Paint, PaintDCOfAWindowlessObjectIsEmpty) {
    CWnd none;
    CPaintDC dc(&none);
    EXPECT_EQ(dc.m_hDC, nullptr);
    dc.FillSolidRect(0, 0, 10, 10, RGB(1, 2, 3));
    EXPECT_FALSE(dc.DrawIcon(0, 0, nullptr));
}

}  // namespace
