// The mouse: hover, the press that grabs the thumb or jumps, the drag, the release, capture and confinement,
// the movement-key guard, focus loss and leaving. Every notification is checked in order, with the value that
// GetPos gave inside the parent's handler.

#include "SliderFixture.h"

namespace Travik::testing {
namespace {

class SliderPointerTest : public SliderFixture {
protected:
    // A 0 to 255 short slider of 200 x 30 (thumb 23 wide, track from 13.5 to 144), hot, notifications cleared.
    CTravikCtrlT<short>& HotSlider(short value = 0) {
        auto& s = AddSlider<short>({10, 10, 210, 40}, std::tuple<short, short, int, short>{0, 255, 0, value});
        MoveTo(s, POINT{120, 20});
        EXPECT_EQ(s.m_nState, CTravikCtrl::StateHot);
        TakeNotifications();
        return s;
    }
    RECT SliderOnScreen(const CTravikCtrl& s) {
        RECT rc = RectFToRect(s.m_rcSlider);
        POINT a{rc.left, rc.top};
        POINT b{rc.right, rc.bottom};
        ClientToScreen(s.m_hWnd, &a);
        ClientToScreen(s.m_hWnd, &b);
        return RECT{a.x, a.y, b.x, b.y};
    }
};

constexpr UINT kTrack = TKN_THUMBTRACK;
constexpr UINT kPosition = TKN_THUMBPOSITION;

TEST_F(SliderPointerTest, EnteringMakesHotOnceAndTheLastColumnIsOutside) {
    auto& s = AddSlider<short>({10, 10, 210, 40});
    MoveTo(s, POINT{50, 10});
    MoveTo(s, POINT{60, 12});
    EXPECT_EQ(TakeCodes(), (std::vector<UINT>{kTrack}));
    EXPECT_TRUE(s.m_bTrackingLeave);

    // The last column lies outside the bounds: every move there notifies and leaves the control normal.
    MoveTo(s, POINT{199, 12});
    MoveTo(s, POINT{199, 13});
    EXPECT_EQ(s.m_nState, CTravikCtrl::StateNormal);
    EXPECT_EQ(TakeCodes(), (std::vector<UINT>{kTrack, kTrack}));
}

// A window can hear of the pointer or of the focus before it first paints at its size: a slider that appears
// under the pointer gets the enter's move while still hidden. Whatever arrives then leaves the pending layout to
// the paint, which lays the slider out at its size and takes hot or normal from the cursor.
TEST_F(SliderPointerTest, InputBeforeTheFirstPaintAtANewSizeKeepsTheLayoutPending) {
    struct Case {
        const char* name;
        UINT message;
    };
    const Case cases[] = {{"move", WM_MOUSEMOVE},
                          {"leave", WM_MOUSELEAVE},
                          {"release", WM_LBUTTONUP},
                          {"focus loss", WM_KILLFOCUS},
                          {"key release", WM_KEYUP}};
    int y = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& s = AddSlider<short>({10, y, 210, y + 30});
        ::ShowWindow(s.m_hWnd, SW_HIDE);
        ::MoveWindow(s.m_hWnd, 10, y, 400, 50, TRUE);  // a hidden window does not paint: the layout waits
        y += 55;
        ASSERT_EQ(s.m_nState, CTravikCtrl::StateLayout);
        const POINT inside{300, 25};  // in the new slider area, outside the old bounds
        MoveTo(s, inside);
        ::SendMessage(s.m_hWnd, c.message, 0, MAKELPARAM(inside.x, inside.y));

        ::ShowWindow(s.m_hWnd, SW_SHOW);
        Idle();
        EXPECT_NEAR(s.m_rcBounds.Width, 400.0f, 2.0f);
        EXPECT_NE(Pixel(s, POINT{350, 40}), kParentArgb);  // the body is drawn across the new width
        EXPECT_EQ(s.m_nState, CTravikCtrl::StateHot);
    }
}

// Two presses in quick succession at one spot are two presses: the slider answers no double-clicks, so its
// placeholder must not turn the second into one.
TEST_F(SliderPointerTest, AQuickSecondPressIsAPress) {
    auto& s = HotSlider(0);
    MoveTo(s, POINT{100, 20});
    Press();
    Release();
    TakeNotifications();
    Press();  // now on the thumb: it grabs it, and the cursor's move onto its centre comes back as a drag
    EXPECT_EQ(s.m_nState, CTravikCtrl::StatePressed);
    Release();
    EXPECT_EQ(TakeCodes(), (std::vector<UINT>{kTrack, kPosition}));
}

TEST_F(SliderPointerTest, PressOnTheThumbSendsNothingAndItsReleaseSendsThePosition) {
    // At 85 the thumb's centre falls on a whole pixel (x = 57), so the value under it is 85 exactly.
    auto& s = HotSlider(85);
    const POINT centre = ThumbCentre(s);
    ASSERT_EQ(centre.x, 57);
    MoveTo(s, POINT{centre.x - 6, centre.y + 3});  // on the thumb, off its centre
    TakeNotifications();
    Press();
    // The press keeps the value and puts the cursor on the thumb's centre. The only notice is that of the
    // cursor's move, which comes back as an ordinary pressed move at the centre; a jump would have said 73.
    EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{kTrack, 85}}));
    EXPECT_EQ(s.m_nState, CTravikCtrl::StatePressed);
    EXPECT_EQ(s.GetPos(), 85);
    EXPECT_EQ(CursorInClient(s).x, centre.x);
    EXPECT_EQ(CursorInClient(s).y, centre.y);
    EXPECT_EQ(::GetFocus(), s.m_hWnd);
    EXPECT_EQ(::GetCapture(), s.m_hWnd);
    RECT clip{};
    ASSERT_TRUE(::GetClipCursor(&clip));
    const RECT expected = SliderOnScreen(s);
    EXPECT_TRUE(::EqualRect(&clip, &expected));

    Release();
    EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{kPosition, 85}}));
    EXPECT_EQ(s.m_nState, CTravikCtrl::StateHot);
    EXPECT_EQ(::GetCapture(), nullptr);
}

// The press puts the cursor on the thumb's centre truncated to pixels; that move comes back as a pressed move,
// which reports the drag but keeps the value. Without a further move, the release reports the value unchanged.
TEST_F(SliderPointerTest, PressOnTheThumbKeepsTheValueUntilThePointerMoves) {
    auto& s = HotSlider(100);
    const POINT centre = ThumbCentre(s);
    ASSERT_EQ(centre.x, 64);  // the value under x = 64 is 98.7, which GetPos gives as 99
    MoveTo(s, POINT{centre.x + 5, centre.y - 4});
    TakeNotifications();
    Press();
    EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{kTrack, 100}}));
    EXPECT_EQ(s.m_dValue, 100.0);
    EXPECT_EQ(s.m_strValue, L"100");
    MoveTo(s, POINT{centre.x, centre.y + 3});  // straight down from where the press left the cursor
    Release();
    EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{kTrack, 100}, {kPosition, 100}}));
    EXPECT_EQ(s.m_dValue, 100.0);

    // Once the pointer moves to another column the value follows it, back to the press's column included.
    MoveTo(s, POINT{centre.x + 5, centre.y});
    Press();
    MoveTo(s, POINT{centre.x + 1, centre.y});
    MoveTo(s, POINT{centre.x, centre.y});
    Release();
    EXPECT_EQ(TakeNotifications(),
              (std::vector<Notification>{{kTrack, 100}, {kTrack, 101}, {kTrack, 99}, {kPosition, 99}}));
}

class SliderLongPointerTest : public SliderPointerTest {
protected:
    // The demonstration's "Min Height Slide": long, -10000000 to 10000000 at precision -2, 230 x 23. The thumb is
    // 16 pixels wide and one pixel is about 139,000.
    CTravikCtrlT<long>& LongSlider() {
        auto& s = AddSlider<long>({10, 60, 240, 83}, std::tuple<long, long, int, long>{-10000015, 10000015, -2, -527},
                                  L"Min Height Slide");
        MoveTo(s, POINT{20, 11});
        EXPECT_EQ(s.m_nState, CTravikCtrl::StateHot);
        TakeNotifications();
        return s;
    }
};

TEST_F(SliderLongPointerTest, PressOnTheThumbOfACoarseSliderKeepsTheValue) {
    auto& s = LongSlider();
    const POINT centre = ThumbCentre(s);
    MoveTo(s, POINT{centre.x - 5, centre.y});
    TakeNotifications();
    Press();
    Release();
    EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{kTrack, -500}, {kPosition, -500}}));
    EXPECT_EQ(s.m_strValue, L"-500");
}

// The right edge of the slider area is outside its confinement: a press in its last column is moved one pixel
// left by the confinement before the cursor goes to the thumb's centre. Neither move is the user's.
TEST_F(SliderLongPointerTest, PressOnTheThumbInTheLastColumnKeepsTheValue) {
    auto& s = LongSlider();
    const float right = s.m_rcSlider.X + s.m_rcSlider.Width;
    const LONG last = static_cast<LONG>(std::ceil(right)) - 1;
    ASSERT_GT(static_cast<float>(last), s.m_rcTrack.X + s.m_rcTrack.Width);  // beyond the track: the maximum
    s.SetPos(9950000);
    Idle();
    ASSERT_TRUE(s.m_rcThumb.Contains(static_cast<float>(last), 11.0f));
    MoveTo(s, POINT{last, 11});
    TakeNotifications();
    Press();
    Release();
    EXPECT_EQ(TakeNotifications(),
              (std::vector<Notification>{{kTrack, 9950000}, {kTrack, 9950000}, {kPosition, 9950000}}));
}

class SliderClippedPointerTest : public SliderPointerTest {
protected:
    // A 0 to 255 short slider at 200 in a slider of 200 x 30 whose left half lies outside its parent: the thumb
    // (centre at x = 115) is in the visible half.
    CTravikCtrlT<short>& ClippedSlider() {
        auto& s = AddSlider<short>({-100, 10, 100, 40}, std::tuple<short, short, int, short>{0, 255, 0, 200});
        MoveTo(s, POINT{150, 20});
        EXPECT_EQ(s.m_nState, CTravikCtrl::StateHot);
        MoveTo(s, ThumbCentre(s));
        TakeNotifications();
        return s;
    }
};

// The capturing slider keeps the pointer over the part its parent clips: the drag goes on there, and the
// release reports where it ended. Only then is the slider left.
TEST_F(SliderClippedPointerTest, DraggingOverTheClippedPartFollowsThePointer) {
    auto& s = ClippedSlider();
    Press();
    for (LONG x : {60, 30}) {
        MoveTo(s, POINT{x, 20});
        EXPECT_EQ(s.m_nState, CTravikCtrl::StatePressed) << "x " << x;
    }
    Release();
    EXPECT_EQ(TakeNotifications(),
              (std::vector<Notification>{{kTrack, 200}, {kTrack, 91}, {kTrack, 32}, {kPosition, 32}}));
    EXPECT_EQ(s.m_nState, CTravikCtrl::StateNormal);
    EXPECT_FALSE(s.m_bTrackingLeave);
    MoveTo(s, POINT{40, 20});   // over nothing of the slider's: no message reaches it
    MoveTo(s, POINT{150, 20});  // back into sight: hot once
    EXPECT_EQ(TakeCodes(), (std::vector<UINT>{kTrack}));
}

// A press that the pointer leaves, once the slider lost the capture to its owner or when a window system sends
// the leave to a capturing window, ends at once: one TKN_THUMBPOSITION with the value it ended at, no capture, no
// confinement, and the moves after it are moves without a press.
TEST_F(SliderClippedPointerTest, APressThatALeaveEndsReportsItsEndOnce) {
    auto& s = ClippedSlider();
    Press();
    MoveTo(s, POINT{120, 20});
    ::SetCapture(Parent());    // the owner takes the pointer
    MoveTo(s, POINT{60, 20});  // over the clipped part: the slider is left
    EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{kTrack, 200}, {kTrack, 208}, {kPosition, 208}}));
    EXPECT_EQ(s.m_nState, CTravikCtrl::StateNormal);
    RECT clip{};
    ::GetClipCursor(&clip);
    const RECT confined = SliderOnScreen(s);
    EXPECT_FALSE(::EqualRect(&clip, &confined));
    Release();
    ::ReleaseCapture();
    Idle();
    EXPECT_TRUE(TakeNotifications().empty());

    MoveTo(s, ThumbCentre(s));  // hot again
    Press();
    MoveTo(s, POINT{130, 20});
    ::SendMessageW(s.m_hWnd, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(::GetCapture(), nullptr);
    MoveTo(s, POINT{140, 20});  // hover, not a drag: hot once
    MoveTo(s, POINT{150, 20});
    Release();
    EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{
                                       {kTrack, 208}, {kTrack, 208}, {kTrack, 228}, {kPosition, 228}, {kTrack, 228}}));
    EXPECT_EQ(s.m_nState, CTravikCtrl::StateHot);
}

TEST_F(SliderPointerTest, PressBesideTheThumbJumpsToThePointer) {
    struct Case {
        int x;
        double pos;
    };
    // Left of the track (within half a thumb of the slider area's left edge): exactly the minimum. Right of the
    // track's end: the maximum. In between: the value under the pointer, rounded by GetPos.
    for (const Case& c : {Case{3, 0}, Case{150, 255}, Case{79, 128}}) {
        auto& s = HotSlider(c.x < 50 ? 255 : 0);
        MoveTo(s, POINT{c.x, 15});
        TakeNotifications();
        Press();
        EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{kTrack, c.pos}})) << "x " << c.x;
        if (c.x == 3) {
            EXPECT_EQ(s.m_dValue, s.m_dMin);
        }
        EXPECT_EQ(s.m_strValue, std::to_wstring(static_cast<int>(c.pos)));
        Release();
        EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{kPosition, c.pos}}));
        ::DestroyWindow(s.m_hWnd);
    }
}

// A press at either end of the track after a coarser precision gives the last multiple inside the range, where
// the end itself would round beyond it.
TEST_F(SliderPointerTest, PressAtAnEndAfterACoarserPrecisionStaysInside) {
    for (const LONG x : {3L, 150L}) {
        auto& s = AddSlider<double>({10, 10, 210, 40}, std::tuple<double, double, int, double>{-0.25, 0.25, 2, 0});
        ASSERT_TRUE(s.SetPrecision(1));
        MoveTo(s, POINT{100, 20});
        MoveTo(s, POINT{x, 20});
        TakeNotifications();
        Press();
        Release();
        const double end = x < 50 ? -0.2 : 0.2;
        EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{kTrack, end}, {kPosition, end}})) << "x " << x;
        EXPECT_EQ(s.m_strValue, x < 50 ? L"-0.2" : L"0.2");
        ::DestroyWindow(s.m_hWnd);
    }
}

TEST_F(SliderPointerTest, DraggingNotifiesEveryMoveInsideTheSliderArea) {
    auto& s = HotSlider(100);
    const POINT centre = ThumbCentre(s);
    MoveTo(s, centre);
    Press();
    TakeNotifications();

    MoveTo(s, POINT{centre.x, centre.y + 2});  // vertical only: the value stays, the owner still hears
    MoveTo(s, POINT{centre.x, centre.y - 2});
    const double held = s.GetPos();
    EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{kTrack, held}, {kTrack, held}}));

    MoveTo(s, POINT{200, centre.y});  // confined: the cursor stops at the slider area's right edge
    EXPECT_LE(CursorInClient(s).x, 155);
    EXPECT_EQ(s.GetPos(), 255);
    EXPECT_LE(s.m_dValue, s.m_dMax);
    TakeNotifications();
    Release();
    EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{kPosition, 255}}));
}

TEST_F(SliderPointerTest, PressWhileNotHotDoesNothingAndOnTheValueBoxOnlyFocuses) {
    auto& s = AddSlider<short>({10, 10, 210, 40});
    MoveTo(s, POINT{199, 15});  // outside the bounds: normal
    TakeNotifications();
    Press();
    EXPECT_NE(::GetFocus(), s.m_hWnd);
    EXPECT_EQ(s.m_nState, CTravikCtrl::StateNormal);
    Release();
    EXPECT_TRUE(TakeNotifications().empty());

    MoveTo(s, POINT{120, 15});
    MoveTo(s, POINT{180, 15});  // the value box: still hot
    TakeNotifications();
    Press();
    EXPECT_EQ(::GetFocus(), s.m_hWnd);
    EXPECT_EQ(s.m_nState, CTravikCtrl::StateHot);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(s.GetPos(), 0);
    Release();
    EXPECT_TRUE(TakeNotifications().empty());
}

TEST_F(SliderPointerTest, HeldMovementKeyFreezesThePointer) {
    auto& s = HotSlider(100);
    ::SetFocus(s.m_hWnd);
    Idle();
    TakeNotifications();
    KeyDown(VK_LEFT);  // steps once and puts the cursor on the thumb
    EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{kTrack, 99}}));
    MoveTo(s, POINT{60, 15});
    Press();
    MoveTo(s, POINT{30, 15});
    Release();
    EXPECT_TRUE(TakeNotifications().empty());
    EXPECT_EQ(s.GetPos(), 99);
    EXPECT_EQ(s.m_nState, CTravikCtrl::StatePressed);
    EXPECT_EQ(::GetCapture(), nullptr);
    KeyUp(VK_LEFT);
    EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{kPosition, 99}}));
}

TEST_F(SliderPointerTest, LosingTheFocusEndsThePressSilently) {
    auto& s = HotSlider(100);
    MoveTo(s, ThumbCentre(s));
    Press();
    MoveTo(s, POINT{100, 15});
    TakeNotifications();
    ::SetFocus(Parent());
    Idle();
    EXPECT_EQ(::GetCapture(), nullptr);
    RECT clip{};
    ::GetClipCursor(&clip);
    const RECT confined = SliderOnScreen(s);
    EXPECT_FALSE(::EqualRect(&clip, &confined));
    EXPECT_EQ(s.m_nState, CTravikCtrl::StateHot);  // the cursor is over the track
    MoveTo(s, POINT{60, 15});
    Release();
    EXPECT_TRUE(TakeNotifications().empty());
}

TEST_F(SliderPointerTest, LeavingMakesNormalAndClosesTheTip) {
    auto& s = HotSlider(100);
    RightClick(s, POINT{120, 20});
    ASSERT_NE(s.m_pTipWnd, nullptr);
    MoveTo(s, POINT{120, 80});  // below the slider, over the parent
    EXPECT_EQ(s.m_pTipWnd, nullptr);
    EXPECT_EQ(s.m_nState, CTravikCtrl::StateNormal);
    EXPECT_FALSE(s.m_bTrackingLeave);
    MoveTo(s, POINT{120, 20});
    EXPECT_TRUE(s.m_bTrackingLeave);  // hot again, and a new leave request
}

TEST_F(SliderPointerTest, PointerMapsBackToTheValueItShows) {
    auto& s = HotSlider();
    struct Case {
        float x;
        double value;
    };
    // The track runs from 13.5 to 144 for 0 to 255.
    for (const Case& c : {Case{13.5f, 0}, Case{14.011765f, 1}, Case{78.494118f, 127}, Case{64.676471f, 100},
                          Case{143.48824f, 254}, Case{144, 255}}) {
        double back = -1;
        ASSERT_TRUE(s.PosToValue(c.x, back));
        EXPECT_NEAR(back, c.value, 1e-4) << "x " << c.x;
        // Painted at that value, the thumb's centre is at that x.
        s.SetPos(c.value);
        EXPECT_NEAR(GetRectCenter(s.m_rcThumb).X, c.x, 1e-4) << "value " << c.value;
    }
    double untouched = 42;
    s.m_dScale = 0;
    EXPECT_FALSE(s.PosToValue(20, untouched));
    EXPECT_EQ(untouched, 42);
}

}  // namespace
}  // namespace Travik::testing
