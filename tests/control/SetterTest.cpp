// The run-time setters: their checks in order, what they change, the repaint, and that none notifies.

#include "SliderFixture.h"

#include <limits>

namespace Travik::testing {
namespace {

class SliderSetterTest : public SliderFixture {
protected:
    CTravikCtrlT<double>& DoubleSlider(double min, double max, int precision, double value) {
        auto& s = AddSlider<double>({10, 10, 410, 40}, std::tuple{min, max, precision, value});
        TakeNotifications();
        return s;
    }
    // A rejected call must not paint: a paint would lay out the pending layout planted here.
    static void PlantLayout(CTravikCtrl& s) { s.m_nState = CTravikCtrl::StateLayout; }
    static void ExpectUnpainted(const CTravikCtrl& s) { EXPECT_EQ(s.m_nState, CTravikCtrl::StateLayout); }
};

TEST_F(SliderSetterTest, SetPosClampsAndReportsTheClamping) {
    auto& s = DoubleSlider(-1, 1, 6, -0.567894);
    EXPECT_FALSE(s.SetPos(23.98));
    EXPECT_EQ(s.GetPos(), 1.0);
    EXPECT_EQ(s.m_strValue, L"1.000000");
    EXPECT_TRUE(s.SetRange(-50.3, 345.6));
    EXPECT_TRUE(s.SetPos(23.98));
    EXPECT_EQ(s.m_strValue, L"23.980000");
    EXPECT_NE(s.m_nState, CTravikCtrl::StateLayout);  // painted, and the value needs no layout

    auto& t = DoubleSlider(0, 10, 2, 0);
    EXPECT_TRUE(t.SetPos(10.004));
    EXPECT_EQ(t.m_dValue, 10.0);
    EXPECT_FALSE(t.SetPos(10.006));
    EXPECT_EQ(t.m_dValue, 10.0);
    EXPECT_FALSE(t.SetPos(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(t.m_dValue, 10.0);
    EXPECT_FALSE(t.SetPos(-std::numeric_limits<double>::infinity()));
    EXPECT_EQ(t.m_dValue, 0.0);
    EXPECT_TRUE(TakeNotifications().empty());
}

// After a coarser precision a clamped value goes to the last multiple of the quantum inside the range: its text
// and GetPos agree and stay inside.
TEST_F(SliderSetterTest, SetPosClampedAfterACoarserPrecisionStopsAtAMultipleInside) {
    auto& s = AddSlider<short>({10, 10, 410, 40});
    ASSERT_TRUE(s.SetPrecision(-2));
    EXPECT_FALSE(s.SetPos(1000));
    EXPECT_EQ(s.m_strValue, L"200");
    EXPECT_EQ(s.GetPos(), 200);
    EXPECT_FALSE(s.SetPos(250));  // rounds to 300, beyond 255
    EXPECT_EQ(s.GetPos(), 200);
    EXPECT_TRUE(s.SetPos(-20));
    EXPECT_EQ(s.m_strValue, L"0");

    auto& d = DoubleSlider(-0.25, 0.25, 2, 0);
    ASSERT_TRUE(d.SetPrecision(1));
    EXPECT_FALSE(d.SetPos(-7));
    EXPECT_EQ(d.m_strValue, L"-0.2");
    EXPECT_DOUBLE_EQ(d.GetPos(), -0.2);
    EXPECT_TRUE(TakeNotifications().empty());
}

TEST_F(SliderSetterTest, SetPosRefusesNotANumber) {
    auto& s = DoubleSlider(0, 10, 2, 4.5);
    PlantLayout(s);
    EXPECT_FALSE(s.SetPos(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(s.m_dValue, 4.5);
    EXPECT_EQ(s.m_strValue, L"4.50");
    ExpectUnpainted(s);
}

TEST_F(SliderSetterTest, SetRangeChecksInOrderAndClampsTheValue) {
    auto& s = DoubleSlider(-50.3, 345.6, 6, 105);
    EXPECT_TRUE(s.SetRange(-1, 1));
    EXPECT_EQ(s.m_dValue, 1.0);
    EXPECT_EQ(s.m_strValue, L"1.000000");
    EXPECT_NE(s.m_nState, CTravikCtrl::StateLayout);

    struct Rejected {
        double min;
        double max;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Rejected& r : {Rejected{5, 5}, Rejected{-inf, 1}, Rejected{0, inf}, Rejected{nan, 1}, Rejected{2, 1},
                              Rejected{-1e12, 1e12}}) {  // the last: 13 digits leave no room for 6 decimals
        PlantLayout(s);
        EXPECT_FALSE(s.SetRange(r.min, r.max)) << r.min << " to " << r.max;
        EXPECT_EQ(s.m_dMin, -1.0);
        EXPECT_EQ(s.m_dMax, 1.0);
        EXPECT_EQ(s.m_dValue, 1.0);
        ExpectUnpainted(s);
    }

    auto& t = AddSlider<short>({10, 50, 410, 80});
    EXPECT_FALSE(t.SetRange(0, 0.4));  // both ends round to 0
    EXPECT_TRUE(t.SetRange(0, 0.5));   // the maximum rounds to 1
    EXPECT_EQ(t.m_dMax, 1.0);
    EXPECT_TRUE(TakeNotifications().empty());
}

TEST_F(SliderSetterTest, SetPrecisionCapsTheDigitsAndKeepsTheStoredValues) {
    auto& s = DoubleSlider(-50.3, 345.6, 6, 0);
    EXPECT_TRUE(s.SetPrecision(10));
    PlantLayout(s);
    EXPECT_FALSE(s.SetPrecision(13));  // the cap for 345.6 is 12
    ExpectUnpainted(s);
    EXPECT_EQ(s.m_nPrecision, 10);

    auto& d = DoubleSlider(0, 10000, 1, 10.6);
    EXPECT_TRUE(d.SetPrecision(3));
    EXPECT_EQ(d.m_strValue, L"10.600");
    EXPECT_TRUE(d.SetPrecision(0));
    EXPECT_EQ(d.m_strValue, L"11");
    EXPECT_TRUE(d.SetPrecision(1));
    EXPECT_EQ(d.m_strValue, L"10.6");
    EXPECT_DOUBLE_EQ(d.m_dValue, 10.6);

    auto& sh = AddSlider<short>({10, 50, 410, 80});
    EXPECT_FALSE(sh.SetPrecision(1));
    auto& l = AddSlider<long>({10, 90, 410, 120}, std::tuple<long, long, int, long>{-10000000, 10000000, 0, 0});
    EXPECT_TRUE(l.SetPrecision(-3));
    EXPECT_EQ(l.m_dMin, -10000000.0);
    EXPECT_EQ(l.m_dMax, 10000000.0);
    EXPECT_FALSE(l.SetPrecision(-8));  // a quantum of 10^8 is wider than the range
    EXPECT_TRUE(TakeNotifications().empty());
}

// "Spans one quantum" allows the binary error of neighbouring multiples (a billionth of the quantum), as
// SetInitVals does, and nothing more.
TEST_F(SliderSetterTest, SetRangeAndSetPrecisionAllowOnlyTheBinaryErrorOfAQuantum) {
    auto& s = DoubleSlider(0, 10, 1, 0);
    EXPECT_TRUE(s.SetRange(0.7, 0.8));  // 0.8 - 0.7000000000000001 is 0.09999999999999987
    EXPECT_DOUBLE_EQ(s.m_dMin, 0.7);
    EXPECT_DOUBLE_EQ(s.m_dMax, 0.8);
    EXPECT_TRUE(s.SetPrecision(2));
    EXPECT_TRUE(s.SetPrecision(1));
    PlantLayout(s);
    EXPECT_FALSE(s.SetPrecision(0));
    ExpectUnpainted(s);

    auto& t = DoubleSlider(0, 0.0999999, 7, 0);  // a millionth short of 0.1
    PlantLayout(t);
    EXPECT_FALSE(t.SetPrecision(1));
    EXPECT_EQ(t.m_nPrecision, 7);
    ExpectUnpainted(t);
    EXPECT_TRUE(t.SetPrecision(2));
}

TEST_F(SliderSetterTest, AppearanceSettersRepaintAndTextsStayPlain) {
    auto& s = AddSlider<short>({10, 10, 410, 40});
    EXPECT_EQ(s.GetCaption(), L"");

    s.SetFontAttributes(Gdiplus::FontStyleBold, L"<i>No Such Family</i>");
    EXPECT_EQ(s.GetFontStyle(), Gdiplus::FontStyleBold);
    EXPECT_EQ(s.m_strFontFamily, L"<i>No Such Family</i>");
    EXPECT_NE(s.m_nState, CTravikCtrl::StateLayout);  // laid out and painted with the fallback family
    s.SetFontAttributes(Gdiplus::FontStyleRegular, nullptr);
    EXPECT_EQ(s.m_strFontFamily, L"");

    // Markup in a caption is measured and drawn as the characters it is.
    Gdiplus::Bitmap bitmap(1, 1);
    Gdiplus::Graphics g(&bitmap);
    Gdiplus::RectF plain;
    Gdiplus::RectF marked;
    const Gdiplus::RectF wide(0, 0, 1000, 40);
    ASSERT_TRUE(s.TextFits(g, L"x", wide, plain, 12));
    ASSERT_TRUE(s.TextFits(g, L"<b>x</b>&amp;", wide, marked, 12));
    EXPECT_GT(marked.Width, 5 * plain.Width);
    s.ChangeCaption(L"<b>x</b>&amp;");
    EXPECT_EQ(s.GetCaption(), L"<b>x</b>&amp;");

    PlantLayout(s);
    s.SetBarColor(0xFF00FF00);
    s.SetTextAlignment(Gdiplus::StringAlignmentNear, Gdiplus::StringAlignmentNear);
    // Neither makes a layout pending; the planted one was carried out by their repaints.
    EXPECT_NE(s.m_nState, CTravikCtrl::StateLayout);
    EXPECT_EQ(s.m_crBar.GetValue(), 0xFF00FF00u);
    Idle();
    EXPECT_GT(Green(Pixel(s, POINT{200, 1})), 200);
    EXPECT_TRUE(TakeNotifications().empty());
}

}  // namespace
}  // namespace Travik::testing
