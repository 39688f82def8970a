// The keys: six movement keys step, page and jump; releasing any key ends a press.

#include "SliderFixture.h"

namespace Travik::testing {
namespace {

constexpr UINT kTrack = TKN_THUMBTRACK;
constexpr UINT kPosition = TKN_THUMBPOSITION;

class SliderKeyTest : public SliderFixture {
protected:
    template <typename T>
    CTravikCtrlT<T>& FocusedSlider(T min, T max, int precision, T value) {
        auto& s = AddSlider<T>({10, 10, 410, 40}, std::tuple<T, T, int, T>{min, max, precision, value});
        ::SetFocus(s.m_hWnd);
        Idle();
        TakeNotifications();
        return s;
    }
};

TEST_F(SliderKeyTest, StepsPagesAndJumpsByThePrecision) {
    struct Case {
        int key;
        double from;
        double to;
    };
    // Precision 3 on 0 to 10: steps of 0.001, pages of 0.01.
    for (const Case& c :
         {Case{VK_LEFT, 5, 4.999}, Case{VK_RIGHT, 5, 5.001}, Case{VK_NEXT, 5, 5.01}, Case{VK_PRIOR, 5, 4.99},
          Case{VK_HOME, 5, 0}, Case{VK_END, 5, 10}, Case{VK_PRIOR, 0.005, 0}, Case{VK_NEXT, 9.995, 10}}) {
        auto& s = FocusedSlider<double>(0, 10, 3, c.from);
        KeyDown(c.key);
        KeyUp(c.key);
        EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{kTrack, c.to}, {kPosition, c.to}}))
            << "key " << c.key << " from " << c.from;
        EXPECT_EQ(s.m_strValue, s.FormatValue(Rounding::ToPrecision, c.to));
        ::DestroyWindow(s.m_hWnd);
    }
}

// After a coarser precision the ends of the range need not be multiples of the quantum: 0.25 at precision 1 would
// round to 0.3, beyond the range. The keys stop at the last multiple inside, and the value box, the tip and GetPos
// all say so.
TEST_F(SliderKeyTest, EndAfterACoarserPrecisionStopsAtTheLastMultipleInside) {
    auto& s = FocusedSlider<double>(0, 0.25, 2, 0);
    ASSERT_TRUE(s.SetPrecision(1));
    RightClick(s, POINT{100, 15});
    ASSERT_NE(s.m_pTipWnd, nullptr);
    TakeNotifications();
    KeyDown(VK_END);
    KeyUp(VK_END);
    EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{kTrack, 0.2}, {kPosition, 0.2}}));
    EXPECT_EQ(s.m_strValue, L"0.2");
    EXPECT_EQ(s.m_pTipWnd->m_strValue, L"0.2");
    EXPECT_LE(s.GetPos(), s.m_dMax);
}

TEST_F(SliderKeyTest, EveryKeyStopsAtAMultipleInsideTheRange) {
    struct Case {
        int key;
        double from;
        double to;
    };
    // -0.25 to 0.25 set at precision 2, then precision 1: the multiples inside run from -0.2 to 0.2.
    for (const Case& c : {Case{VK_END, 0, 0.2}, Case{VK_RIGHT, 0.2, 0.2}, Case{VK_NEXT, 0.2, 0.2},
                          Case{VK_HOME, 0, -0.2}, Case{VK_LEFT, -0.2, -0.2}, Case{VK_PRIOR, -0.2, -0.2}}) {
        auto& s = FocusedSlider<double>(-0.25, 0.25, 2, c.from);
        ASSERT_TRUE(s.SetPrecision(1));
        KeyDown(c.key);
        KeyUp(c.key);
        EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{kTrack, c.to}, {kPosition, c.to}}))
            << "key " << c.key << " from " << c.from;
        EXPECT_EQ(s.m_strValue, c.to < 0 ? L"-0.2" : L"0.2") << "key " << c.key;
        ::DestroyWindow(s.m_hWnd);
    }
}

TEST_F(SliderKeyTest, PageDownAtPrecisionMinusTwoAddsAThousand) {
    auto& s = FocusedSlider<long>(-10000015, 10000015, -2, -527);
    ASSERT_EQ(s.GetPos(), -500);
    KeyDown(VK_NEXT);
    EXPECT_EQ(s.GetPos(), 500);
    EXPECT_EQ(s.m_strValue, L"500");
    KeyUp(VK_NEXT);
    EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{kTrack, 500}, {kPosition, 500}}));
}

TEST_F(SliderKeyTest, RightAtTheMaximumStillRepaintsMovesAndNotifies) {
    auto& s = FocusedSlider<double>(0, 10, 1, 9.9);
    KeyDown(VK_RIGHT);
    KeyDown(VK_RIGHT);  // an auto-repeat at the maximum
    EXPECT_EQ(s.m_dValue, 10.0);
    EXPECT_EQ(s.m_strValue, L"10.0");
    EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{kTrack, 10}, {kTrack, 10}}));
    EXPECT_EQ(s.m_nState, CTravikCtrl::StatePressed);
    // The cursor stands on the thumb's centre.
    const POINT cursor = CursorInClient(s);
    const POINT centre = ThumbCentre(s);
    EXPECT_EQ(cursor.x, centre.x);
    EXPECT_EQ(cursor.y, static_cast<LONG>(s.m_rcThumb.Y + s.m_rcThumb.Height * 0.5f + 0.5f));
    KeyUp(VK_RIGHT);
    EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{kPosition, 10}}));
    EXPECT_EQ(s.m_nState, CTravikCtrl::StateHot);
    EXPECT_TRUE(s.m_bTrackingLeave);
}

TEST_F(SliderKeyTest, UpAndDownAreOnlyPassedOn) {
    auto& s = FocusedSlider<short>(0, 255, 0, 100);
    MoveTo(s, POINT{300, 15});
    TakeNotifications();
    const CPoint before = CursorInClient(s);
    KeyDown(VK_UP);
    KeyDown(VK_DOWN);
    EXPECT_EQ(s.GetPos(), 100);
    EXPECT_NE(s.m_nState, CTravikCtrl::StatePressed);
    EXPECT_EQ(CursorInClient(s).x, before.x);
    EXPECT_TRUE(TakeNotifications().empty());
    // Their release still makes the control hot; it was not pressed, so it sends nothing.
    KeyUp(VK_DOWN);
    EXPECT_EQ(s.m_nState, CTravikCtrl::StateHot);
    EXPECT_TRUE(TakeNotifications().empty());
}

TEST_F(SliderKeyTest, ReleasingAnyKeyEndsAMouseDrag) {
    auto& s = FocusedSlider<short>(0, 255, 0, 100);
    MoveTo(s, ThumbCentre(s));
    Press();
    MoveTo(s, POINT{100, 15});
    const double dragged = s.GetPos();
    TakeNotifications();

    KeyDown(VK_SHIFT);
    KeyUp(VK_SHIFT);
    EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{kPosition, dragged}}));
    EXPECT_EQ(s.m_nState, CTravikCtrl::StateHot);
    // The drag is over: moves no longer change the value, yet capture and confinement stay until the release,
    // which sends nothing.
    EXPECT_EQ(::GetCapture(), s.m_hWnd);
    MoveTo(s, POINT{40, 15});
    EXPECT_EQ(s.GetPos(), dragged);
    Release();
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_TRUE(TakeNotifications().empty());
}

}  // namespace
}  // namespace Travik::testing
