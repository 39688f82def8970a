// The value tip: opened and closed by the right button, sized for the widest value, placed above or below the
// slider area within the work area, pointing at the thumb, transparent around the balloon and to the mouse.

#include "SliderFixture.h"

namespace Travik::testing {
namespace {

class SliderTipTest : public SliderFixture {
protected:
    // A 0 to 255 short slider of 410 x 40 at (10, y) in the parent, hot.
    CTravikCtrlT<short>& Slider(int y = 100, const wchar_t* szCaption = nullptr) {
        auto& s =
            AddSlider<short>({10, y, 420, y + 40}, std::tuple<short, short, int, short>{0, 255, 0, 100}, szCaption);
        MoveTo(s, POINT{300, 20});
        TakeNotifications();
        return s;
    }
    RECT Anchor(const CTravikCtrl& s) {
        RECT rc = RectFToRect(s.m_rcSlider);
        POINT a{rc.left, rc.top};
        POINT b{rc.right, rc.bottom};
        ClientToScreen(s.m_hWnd, &a);
        ClientToScreen(s.m_hWnd, &b);
        return RECT{a.x, a.y, b.x, b.y};
    }
    static float FontHeight() {
        Gdiplus::Font font(L"Verdana", 8.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
        return font.GetHeight(96.0f);
    }
    // The centre of the thumb as the paint drew it, in the tip's client coordinates.
    float PointerX(const CTravikCtrl& s) {
        const RECT ctrl = ScreenRect(s.m_hWnd);
        const RECT tip = ScreenRect(s.m_pTipWnd->m_hWnd);
        return static_cast<float>(ctrl.left - tip.left) + GetRectCenter(s.m_rcThumb).X;
    }
};

TEST_F(SliderTipTest, RightButtonOpensAboveTheSliderAreaAndClosesAgain) {
    auto& s = Slider();
    RightClick(s, POINT{300, 20});
    ASSERT_NE(s.m_pTipWnd, nullptr);
    const HWND hTip = s.m_pTipWnd->m_hWnd;
    EXPECT_TRUE(::IsWindowVisible(hTip));
    EXPECT_NE(::GetWindowLongPtrW(hTip, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_EQ(::GetFocus(), s.m_hWnd);
    // Only the placeholder's own right-click notice: the slider itself sends nothing.
    EXPECT_EQ(TakeCodes(), (std::vector<UINT>{NM_RCLICK}));

    // "Val = 255" fits in the slider area: the body is two pixels wider than the anchor, the window three.
    const RECT anchor = Anchor(s);
    const RECT tip = ScreenRect(hTip);
    const LONG mid = anchor.top + (anchor.bottom - anchor.top) / 2;
    EXPECT_TRUE(s.m_pTipWnd->m_bAbove);
    EXPECT_EQ(tip.left, anchor.left);
    EXPECT_EQ(tip.right - tip.left, anchor.right - anchor.left + 3);
    EXPECT_EQ(tip.bottom, mid + 1);
    EXPECT_FLOAT_EQ(s.m_pTipWnd->m_rcBody.Width, static_cast<float>(anchor.right - anchor.left + 2));
    EXPECT_NEAR(s.m_pTipWnd->m_rcBody.Height, 1.5f * FontHeight(), 1e-3);
    EXPECT_EQ(tip.top, anchor.top - static_cast<LONG>(std::ceil(s.m_pTipWnd->m_rcBody.Height + 0.5f)) - 5);
    EXPECT_NEAR(s.m_pTipWnd->m_ptPointer.X, PointerX(s), 1e-3);
    EXPECT_FLOAT_EQ(s.m_pTipWnd->m_ptPointer.Y, s.m_pTipWnd->m_rcWindow.Height);
    EXPECT_EQ(s.m_pTipWnd->m_strValue, L"100");

    RightClick(s, POINT{20, 20});  // anywhere
    EXPECT_EQ(s.m_pTipWnd, nullptr);
    EXPECT_FALSE(::IsWindow(hTip));
}

TEST_F(SliderTipTest, CaptionGivesTwoLinesAndALongOneWidensTheTip) {
    auto& s = Slider(100, L"Test");
    RightClick(s, POINT{300, 20});
    ASSERT_NE(s.m_pTipWnd, nullptr);
    EXPECT_EQ(s.m_pTipWnd->m_strCaption, L"Test");
    // Two lines: 2.2 times the measured height of the widest line.
    Gdiplus::Bitmap bitmap(1, 1);
    Gdiplus::Graphics g(&bitmap);
    Gdiplus::Font font(L"Verdana", 8.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
    Gdiplus::RectF line;
    g.MeasureString(L"Val = 255", -1, &font, Gdiplus::RectF(0, 0, 1000, 100), &s.m_pTipWnd->m_format, &line);
    EXPECT_NEAR(s.m_pTipWnd->m_rcBody.Height, 2.2f * line.Height, 0.01f);
    RightClick(s, POINT{300, 20});

    s.ChangeCaption(std::wstring(120, L'M'));
    RightClick(s, POINT{300, 20});
    ASSERT_NE(s.m_pTipWnd, nullptr);
    const RECT anchor = Anchor(s);
    const RECT tip = ScreenRect(s.m_pTipWnd->m_hWnd);
    EXPECT_GT(tip.right - tip.left, anchor.right - anchor.left + 100);
}

TEST_F(SliderTipTest, NearTheTopOfTheWorkAreaTheTipStandsBelow) {
    ::MoveWindow(Parent(), 100, 0, 600, 300, TRUE);
    auto& s = Slider(5);
    RightClick(s, POINT{300, 20});
    ASSERT_NE(s.m_pTipWnd, nullptr);
    const RECT anchor = Anchor(s);
    const RECT tip = ScreenRect(s.m_pTipWnd->m_hWnd);
    const CTipWnd& t = *s.m_pTipWnd;
    EXPECT_FALSE(t.m_bAbove);
    EXPECT_EQ(tip.top, anchor.top + (anchor.bottom - anchor.top) / 2);
    EXPECT_GT(tip.bottom, anchor.bottom + 5);
    // The body at the bottom of the window, the pointer rising from it to the middle of the slider area.
    EXPECT_FLOAT_EQ(t.m_rcBody.Y + t.m_rcBody.Height, t.m_rcWindow.Height);
    EXPECT_FLOAT_EQ(t.m_ptPointer.Y, 0.0f);
}

TEST_F(SliderTipTest, NearTheRightEdgeOfTheWorkAreaTheTipAlignsToTheRightEnd) {
    ::MoveWindow(Parent(), 1920 - 430, 300, 430, 200, TRUE);
    const std::wstring caption(100, L'M');  // far wider than the slider area
    auto& s = Slider(100, caption.c_str());
    RightClick(s, POINT{300, 20});
    ASSERT_NE(s.m_pTipWnd, nullptr);
    const RECT anchor = Anchor(s);
    const RECT tip = ScreenRect(s.m_pTipWnd->m_hWnd);
    EXPECT_EQ(tip.right, anchor.right + 1);
    EXPECT_LT(tip.left, anchor.left);
}

TEST_F(SliderTipTest, DraggingMovesOnlyThePointerAndTheValueLine) {
    auto& s = Slider();
    RightClick(s, POINT{300, 20});
    ASSERT_NE(s.m_pTipWnd, nullptr);
    const RECT placed = ScreenRect(s.m_pTipWnd->m_hWnd);
    MoveTo(s, ThumbCentre(s));
    Press();
    ASSERT_EQ(s.m_nState, CTravikCtrl::StatePressed);
    for (int x : {20, 90, 160, 250, 330, 400}) {
        MoveTo(s, POINT{x, 20});
        ASSERT_NE(s.m_pTipWnd, nullptr);
        const RECT now = ScreenRect(s.m_pTipWnd->m_hWnd);
        EXPECT_TRUE(::EqualRect(&now, &placed)) << "x " << x;
        EXPECT_EQ(s.m_pTipWnd->m_strValue, s.m_strValue);
        EXPECT_NEAR(s.m_pTipWnd->m_ptPointer.X, PointerX(s), 1e-3);
        // The pointer holds an unrounded value; the tip shows it rounded.
        EXPECT_EQ(s.m_pTipWnd->m_strValue, s.FormatValue(Rounding::ToPrecision, s.m_dValue));
    }
    Release();
    EXPECT_TRUE(s.SetPos(7));
    EXPECT_EQ(s.m_pTipWnd->m_strValue, L"7");
    EXPECT_NEAR(s.m_pTipWnd->m_ptPointer.X, PointerX(s), 1e-3);
}

TEST_F(SliderTipTest, AroundTheBalloonTheWindowsBelowShowAndTakeTheMouse) {
    auto& s = Slider();
    RightClick(s, POINT{300, 20});
    ASSERT_NE(s.m_pTipWnd, nullptr);
    Idle();
    const RECT tip = ScreenRect(s.m_pTipWnd->m_hWnd);
    const CTipWnd& t = *s.m_pTipWnd;
    // The window's top-left pixel lies outside the body's rounded corner: the parent shows through.
    EXPECT_EQ(Session().pixel(POINT{tip.left, tip.top}), kParentArgb);
    // Just inside the body's left edge, clear of the centred text: the balloon's light yellow.
    const POINT inBody{tip.left + 3, tip.top + static_cast<LONG>(t.m_rcBody.Height / 2)};
    EXPECT_EQ(Session().pixel(inBody), 0xFFFFFFE0u);
    // A press on the balloon reaches the parent below it.
    const int before = m_nParentLeftPresses;
    Session().click(inBody);
    EXPECT_EQ(m_nParentLeftPresses, before + 1);
}

TEST_F(SliderTipTest, NoTipWhileTheThumbsCentreIsOutsideTheParent) {
    auto& s = Slider();
    ::MoveWindow(s.m_hWnd, -150, 100, 410, 40, TRUE);  // the thumb at 100 of 255 now stands left of the parent
    Idle();
    ASSERT_FALSE(s.IsThumbVisibleInParent());
    MoveTo(s, POINT{300, 20});
    RightClick(s, POINT{300, 20});
    EXPECT_EQ(s.m_pTipWnd, nullptr);

    // An open tip closes when a layout finds the thumb outside, and does not come back by itself.
    ::MoveWindow(s.m_hWnd, 10, 100, 410, 40, TRUE);
    Idle();
    RightClick(s, POINT{300, 20});
    ASSERT_NE(s.m_pTipWnd, nullptr);
    ::MoveWindow(s.m_hWnd, -150, 100, 410, 40, TRUE);
    EXPECT_EQ(s.m_pTipWnd, nullptr);
    ::MoveWindow(s.m_hWnd, 10, 100, 410, 40, TRUE);
    EXPECT_EQ(s.m_pTipWnd, nullptr);
}

TEST_F(SliderTipTest, MovingTheControlReplacesTheOpenTip) {
    auto& s = Slider();
    RightClick(s, POINT{300, 20});
    ASSERT_NE(s.m_pTipWnd, nullptr);
    const RECT before = ScreenRect(s.m_pTipWnd->m_hWnd);
    ::MoveWindow(s.m_hWnd, 40, 120, 410, 40, TRUE);
    ASSERT_NE(s.m_pTipWnd, nullptr);
    const RECT after = ScreenRect(s.m_pTipWnd->m_hWnd);
    EXPECT_EQ(after.left - before.left, 30);
    EXPECT_EQ(after.top - before.top, 20);
    EXPECT_TRUE(::IsWindowVisible(s.m_pTipWnd->m_hWnd));
}

TEST_F(SliderTipTest, MeasuringEndsForTextsThatNeverStandOnOneLine) {
    CTipWnd tip;
    // A graphics that cannot measure: the widening stops at once and keeps the minimum width.
    Gdiplus::Bitmap invalid(0, 0);
    Gdiplus::Graphics broken(&invalid);
    EXPECT_FLOAT_EQ(tip.MeasureTip(broken, L"Val = 255", 1, 40.0f).Width, 40.0f);

    // A line break keeps a text on two lines however wide the box: the widening stops past its natural width.
    Gdiplus::Bitmap bitmap(1, 1);
    Gdiplus::Graphics g(&bitmap);
    const Gdiplus::SizeF twoLines = tip.MeasureTip(g, L"First line\nSecond", 2, 10.0f);
    EXPECT_GT(twoLines.Width, 10.0f);
    EXPECT_LT(twoLines.Width, 200.0f);

    // An ordinary text ends at the first width of minWidth plus whole font heights on which it stands on one line.
    const float fh = Gdiplus::Font(L"Verdana", 8.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint).GetHeight(&g);
    const std::wstring text = L"Val = 10000.0000000000";
    const Gdiplus::SizeF one = tip.MeasureTip(g, text, 1, 10.0f);
    const float steps = (one.Width - 10.0f) / fh;
    EXPECT_NEAR(steps, std::round(steps), 1e-3);
    Gdiplus::Font font(L"Verdana", 8.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
    Gdiplus::RectF box;
    INT fitted = 0;
    INT lines = 0;
    g.MeasureString(text.c_str(), -1, &font, Gdiplus::RectF(0, 0, one.Width - fh, 1.5f * fh), &tip.m_format, &box,
                    &fitted, &lines);
    EXPECT_TRUE(lines > 1 || fitted < static_cast<INT>(text.size())) << "one step narrower must not fit";
}

// The tip measures on the window's graphics and draws on a bitmap's: at every resolution its text fills the
// balloon in the same proportion (the ink of "Val = 100" about half the body's height).
class SliderTipDpiTest : public SliderTipTest, public ::testing::WithParamInterface<int> {
protected:
    SliderTipDpiTest() { m_options.dpi = GetParam(); }
};

TEST_P(SliderTipDpiTest, TheTextIsDrawnAtTheSizeItWasMeasuredAt) {
    auto& s = Slider();
    RightClick(s, POINT{300, 20});
    ASSERT_NE(s.m_pTipWnd, nullptr);
    const Gdiplus::RectF body = s.m_pTipWnd->m_rcBody;
    const RECT tip = ScreenRect(s.m_pTipWnd->m_hWnd);
    int inkTop = -1;
    int inkBottom = -1;
    for (int y = static_cast<int>(body.Y) + 2; y < static_cast<int>(body.Y + body.Height) - 2; ++y) {
        for (int x = static_cast<int>(body.X) + 4; x < static_cast<int>(body.X + body.Width) - 4; ++x) {
            const std::uint32_t p = Session().pixel(POINT{tip.left + x, tip.top + y});
            if (((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60) {
                inkTop = inkTop < 0 ? y : inkTop;
                inkBottom = y;
                break;
            }
        }
    }
    ASSERT_GE(inkTop, 0) << "no text in the balloon";
    const float share = static_cast<float>(inkBottom - inkTop + 1) / body.Height;
    EXPECT_GT(share, 0.35f) << "ink " << inkBottom - inkTop + 1 << " px in a body of " << body.Height;
    EXPECT_LT(share, 0.7f);
}

INSTANTIATE_TEST_SUITE_P(Dpi, SliderTipDpiTest, ::testing::Values(96, 192));

}  // namespace
}  // namespace Travik::testing
