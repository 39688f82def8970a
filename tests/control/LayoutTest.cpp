// Layout: the rectangles, the scale and the font size that the paint computes when a layout is pending.

#include "SliderFixture.h"

namespace Travik::testing {
namespace {

using SliderLayoutTest = SliderFixture;

void ExpectRect(const Gdiplus::RectF& rc, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(rc.X, x);
    EXPECT_FLOAT_EQ(rc.Y, y);
    EXPECT_FLOAT_EQ(rc.Width, w);
    EXPECT_FLOAT_EQ(rc.Height, h);
}

TEST_F(SliderLayoutTest, TwoHundredByThirtyAtNinetySixDpi) {
    auto& s = AddSlider<short>({10, 10, 210, 40});
    ExpectRect(s.m_rcBounds, 0, 0, 199, 29);
    EXPECT_FLOAT_EQ(s.m_fMinFontSize, 96.0f * 8 / 72);
    EXPECT_FLOAT_EQ(s.m_fMaxFontSize, 24.0f);
    EXPECT_FLOAT_EQ(s.m_fFontSize, 11.25f);
    // J = 58.5 is not below K = 43.5, and the text "255" leaves 6 pixels of room in K.
    ExpectRect(s.m_rcValueBox, 155.5f, 3, 39.5f, 23);
    ExpectRect(s.m_rcSlider, 2, 3, 153.5f, 23);
    ExpectRect(s.m_rcTrack, 13.5f, 3, 130.5f, 23);
    EXPECT_DOUBLE_EQ(s.m_dScale, 130.5 / 255);
    ExpectRect(s.m_rcThumb, 2, 3, 23, 23);

    // The value alone moves the thumb: no layout, yet the next paint re-centres it on the value.
    EXPECT_TRUE(s.SetPos(255));
    EXPECT_NE(s.m_nState, CTravikCtrl::StateLayout);
    EXPECT_FLOAT_EQ(s.m_rcThumb.X + s.m_rcThumb.Width, 155.5f);
    EXPECT_TRUE(s.SetPos(100));
    EXPECT_FLOAT_EQ(s.m_rcThumb.X + s.m_rcThumb.Width / 2, 64.676471f);  // 13.5 + 100 x 130.5 / 255
}

TEST_F(SliderLayoutTest, FontSizeIsHeldBetweenEightAndEighteenPoints) {
    struct Case {
        int clientHeight;
        float fontSize;
    };
    // Bounds heights 20 (7.2 px, below 8 pt), 29 (11.25 px) and 80 (34.2 px, above 18 pt).
    for (const Case& c : {Case{21, 96.0f * 8 / 72}, Case{30, 11.25f}, Case{81, 24.0f}}) {
        auto& s = AddSlider<short>({0, 0, 300, c.clientHeight});
        EXPECT_FLOAT_EQ(s.m_fFontSize, c.fontSize) << "client height " << c.clientHeight;
        EXPECT_FLOAT_EQ(s.CalcFontSize(static_cast<float>(c.clientHeight - 1)), c.fontSize);
    }
}

TEST_F(SliderLayoutTest, NarrowControlHasNoValueBoxAndAFifthWideThumb) {
    // 30 % of the inner width (16.5) leaves less than 6 pixels beside "255": no value box, and a slider area
    // less than five times as wide as high gets a thumb one fifth of its width wide.
    auto& s = AddSlider<short>({0, 0, 60, 30});
    ExpectRect(s.m_rcValueBox, 0, 0, 0, 0);
    ExpectRect(s.m_rcSlider, 2, 3, 55, 23);
    EXPECT_FLOAT_EQ(s.m_rcThumb.Width, 11);
    EXPECT_FLOAT_EQ(s.m_rcThumb.Height, 23);
    ExpectRect(s.m_rcTrack, 7.5f, 3, 44, 23);
}

TEST_F(SliderLayoutTest, RangeTextThatDoesNotFitGivesNoValueBox) {
    // A wide control whose range texts are far wider than 30 % of it.
    auto& s = AddSlider<double>({0, 0, 160, 30}, std::tuple{-1.0, 1.0, 14, 0.0});
    ExpectRect(s.m_rcValueBox, 0, 0, 0, 0);
    ExpectRect(s.m_rcSlider, 2, 3, 155, 23);
}

// A layout rectangle of no width or no height holds no text, though the text layout would read it as "no
// limit"; an empty text fits anywhere.
TEST_F(SliderLayoutTest, NoTextFitsARectangleWithoutWidthOrHeight) {
    auto& s = AddSlider<short>({10, 10, 210, 40});
    Gdiplus::Bitmap bitmap(1, 1);
    Gdiplus::Graphics g(&bitmap);
    Gdiplus::RectF box;
    EXPECT_TRUE(s.TextFits(g, L"255", Gdiplus::RectF(0, 0, 100, 30), box, 12));
    for (const Gdiplus::RectF& rc : {Gdiplus::RectF(0, 0, 0, 30), Gdiplus::RectF(0, 0, 100, 0),
                                     Gdiplus::RectF(0, 0, 0, 0), Gdiplus::RectF(0, 0, -5, 30)}) {
        EXPECT_FALSE(s.TextFits(g, L"255", rc, box, 12)) << rc.Width << " x " << rc.Height;
        EXPECT_EQ(box.Width, 0.0f);
        EXPECT_TRUE(s.TextFits(g, L"", rc, box, 12));
    }
}

TEST_F(SliderLayoutTest, GeometryChangesLayOutAgain) {
    auto& s = AddSlider<short>({0, 0, 200, 30});
    MoveWindow(s.m_hWnd, 0, 0, 300, 40, TRUE);
    Idle();
    ExpectRect(s.m_rcBounds, 0, 0, 299, 39);

    // A range whose texts are too wide for 30 % of the inner width takes the value box away.
    EXPECT_TRUE(s.SetRange(-3.0e10, 3.0e10));
    EXPECT_FLOAT_EQ(s.m_rcValueBox.Width, 0.0f);
    EXPECT_TRUE(s.SetRange(0, 9));
    EXPECT_GT(s.m_rcValueBox.Width, 0.0f);
    EXPECT_DOUBLE_EQ(s.m_dScale, s.m_rcTrack.Width / 9.0);
}

TEST_F(SliderLayoutTest, LayoutPicksHotWhenThePointerIsOverTheSliderArea) {
    auto& s = AddSlider<short>({0, 0, 200, 30});
    MoveTo(s, POINT{100, 15});
    EXPECT_EQ(s.m_nState, CTravikCtrl::StateHot);
    s.SetInitVals(0, 100, 0, 50);
    EXPECT_EQ(s.m_nState, CTravikCtrl::StateLayout);
    s.Redraw();
    EXPECT_EQ(s.m_nState, CTravikCtrl::StateHot);
    EXPECT_TRUE(s.m_bTrackingLeave);

    MoveTo(s, POINT{185, 15});  // the value box: inside the bounds, outside the slider area
    s.SetInitVals(0, 100, 0, 50);
    s.Redraw();
    EXPECT_EQ(s.m_nState, CTravikCtrl::StateNormal);
}

TEST(SliderGeometryTest, RectFToRectTakesTheLargestIntegerRectangleInside) {
    const RECT r = RectFToRect(Gdiplus::RectF(2.5f, 3.0f, 153.5f, 22.75f));
    EXPECT_EQ(r.left, 3);
    EXPECT_EQ(r.top, 3);
    EXPECT_EQ(r.right, 156);
    EXPECT_EQ(r.bottom, 25);
    const Gdiplus::PointF c = GetRectCenter(Gdiplus::RectF(2, 3, 23, 23));
    EXPECT_FLOAT_EQ(c.X, 13.5f);
    EXPECT_FLOAT_EQ(c.Y, 14.5f);
}

TEST(SliderGeometryTest, RoundRectPathStartsAtTheTopLeftArcAndReplacesThePath) {
    Gdiplus::GraphicsPath path;
    path.AddLine(0.0f, 0.0f, 50.0f, 50.0f);
    BuildRoundRectPath(path, Gdiplus::RectF(10, 20, 30, 40), 5);
    const auto& pts = path.Points();
    ASSERT_FALSE(pts.empty());
    EXPECT_FLOAT_EQ(pts.front().X, 10);
    EXPECT_FLOAT_EQ(pts.front().Y, 25);
    EXPECT_FLOAT_EQ(pts.back().X, 10);
    EXPECT_FLOAT_EQ(pts.back().Y, 25);
    Gdiplus::RectF bounds;
    path.GetBounds(&bounds);
    EXPECT_FLOAT_EQ(bounds.X, 10);
    EXPECT_FLOAT_EQ(bounds.Y, 20);
    EXPECT_FLOAT_EQ(bounds.Width, 30);
    EXPECT_FLOAT_EQ(bounds.Height, 40);
}

}  // namespace
}  // namespace Travik::testing
