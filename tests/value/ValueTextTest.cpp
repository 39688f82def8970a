// The value texts: FormatValue's choice of notation and its writing, and the composite texts.

#include <cmath>
#include <limits>

#include "ValueFixture.h"

namespace Travik::testing {
namespace {

using ValueText = ValueTest;

// A positive precision counts decimals; a negative one rounds to tens, hundreds and so on, so -1
// means multiples of 10.
struct FormatCase {
    int precision;
    double value;
    const wchar_t* text;
};

// The shorter of the fixed and the scientific text wins. Zero at precision 5 is 0.00000, 7
// characters against the 8 of 0.0e+000, so it stays fixed; at precision 6 both have 8 and the
// scientific one is taken. At precision -10 the 13 digits of 2.5e12 lose to the 9 characters of
// 2.50e+012.
TEST_F(ValueText, FormatValueWritesTheShorterNotation) {
    const FormatCase cases[] = {
        {1, 0, L"0.0"},
        {5, 0, L"0.00000"},
        {6, 0, L"0.0e+000"},  // a tie goes to the scientific notation
        {10, 0, L"0.0e+000"},
        {6, -0.567894, L"-0.567894"},
        {6, 0.05, L"0.050000"},
        {6, 0.00005, L"0.000050"},
        {6, 0.000005, L"5.0e-006"},
        {6, -0.000005, L"-5.0e-006"},
        {10, 10.6, L"10.6000000000"},
        {10, 10000, L"10000.0000000000"},
        {2, 23.98, L"23.98"},
        {2, -0.004, L"0.00"},  // rounds to 0, without a sign
        {1, 0.25, L"0.3"},
        {-1, 120, L"120"},
        {-1, 0, L"0"},
        {2, 2.5e12, L"2500000000000.00"},
        {-10, 2.5e12, L"2.50e+012"},
    };
    for (const FormatCase& c : cases) {
        CTravikCtrlT<double> db;
        // The range is wide enough to hold every row's value. The stored value stays 0, as
        // FormatValue writes its argument and not m_dValue.
        Configure(db, -1e301, 1e301, c.precision, 0);
        EXPECT_EQ(db.FormatValue(true, c.value), c.text) << "precision " << c.precision << ", value " << c.value;
    }
}

TEST_F(ValueText, IntegerControlsNeverShowAPointOrAnExponent) {
    CTravikCtrlT<long> lg;
    Configure(lg, -1e7, 1e7, -2, -527);
    // The quantum is 100: -527 is -5.27 quanta, which rounds to -5 and so to -500.
    EXPECT_EQ(lg.FormatValue(true, -527), L"-500");
    EXPECT_EQ(lg.FormatValue(true, 0), L"0");
    CTravikCtrlT<short> sh;
    Configure(sh, 0, 255, 0, 255);
    EXPECT_EQ(sh.FormatValue(true, 255), L"255");
    // The argument is neither clamped to the range 0 to 255 nor converted to short, so a value far
    // beyond both is written in full.
    EXPECT_EQ(sh.FormatValue(true, 1e9), L"1000000000");
}

TEST_F(ValueText, FormatValueWithoutRoundingWritesTheValueAsStored) {
    CTravikCtrlT<double> db;
    Configure(db, 0, 10, 1, 0);
    EXPECT_EQ(db.FormatValue(false, 0.25), L"0.2");   // the stream's own rounding of 0.25 (binary 0.25 ties even)
    EXPECT_EQ(db.FormatValue(true, 0.25), L"0.3");    // the model's rounding, halves away from zero
}

TEST_F(ValueText, NonFiniteValuesAreWrittenWithoutUndefinedBehaviour) {
    CTravikCtrlT<double> db;
    Configure(db, 0, 10, 1, 0);
    const double inf = std::numeric_limits<double>::infinity();
    // Only a non-empty text is asked for; the wording for infinity and NaN is left open.
    EXPECT_FALSE(db.FormatValue(true, inf).empty());
    EXPECT_FALSE(db.FormatValue(false, std::nan("")).empty());
}

TEST_F(ValueText, TheRangeTextIsTheLongerEnd) {
    CTravikCtrlT<double> db;
    Configure(db, 0, 10000, 10, 0);
    EXPECT_EQ(db.GetRangeText(), L"10000.0000000000");  // the minimum's 0.0e+000 is shorter
    // The minus sign decides here: -1.000000 has 9 characters, 1.000000 only 8.
    Configure(db, -1, 1, 6, 0);
    EXPECT_EQ(db.GetRangeText(), L"-1.000000");
    Configure(db, 0, 9, 0, 0);
    EXPECT_EQ(db.GetRangeText(), L"9");  // equal lengths give the maximum's text
}

// The result is the number of lines in the tip, 1 without a caption and 2 with one, and the widest
// line comes back through the argument. The value line is built from the range text, not the
// current value: the value is 0 here, yet the text shows -1.000000. Width is judged by character
// count.
TEST_F(ValueText, TheWidestTipTextIsTheCaptionOrTheValueLine) {
    CTravikCtrlT<double> db;
    Configure(db, -1, 1, 6, 0);
    std::wstring text;
    EXPECT_EQ(db.GetWidestTipText(text), 1);
    EXPECT_EQ(text, L"Val = -1.000000");

    db.SetCaption(L"Test");
    EXPECT_EQ(db.GetWidestTipText(text), 2);
    EXPECT_EQ(text, L"Val = -1.000000");

    db.SetCaption(L"A caption longer than the value line");
    EXPECT_EQ(db.GetWidestTipText(text), 2);
    EXPECT_EQ(text, L"A caption longer than the value line");

    db.SetCaption(L"Exactly fifteen");  // as long as "Val = -1.000000": the value line wins the tie
    EXPECT_EQ(db.GetWidestTipText(text), 2);
    EXPECT_EQ(text, L"Val = -1.000000");
}

TEST_F(ValueText, TheLabelJoinsCaptionAndValueText) {
    CTravikCtrlT<double> db;
    // Set by hand, because the label takes the stored text as it is and does not format m_dValue.
    db.m_strValue = L"0.5";
    EXPECT_EQ(db.GetLabelText(), L"Val = 0.5");
    db.SetCaption(L"Test");
    EXPECT_EQ(db.GetLabelText(), L"Test, Val = 0.5");
    db.SetCaption(L"<b>&amp;</b>");  // plain text, whatever its characters
    EXPECT_EQ(db.GetLabelText(), L"<b>&amp;</b>, Val = 0.5");
}

// Unlike Configure, SetInitVals also refreshes m_strValue. The second call on the same control
// shows that the text follows the new precision, from ten decimals to six.
TEST_F(ValueText, SetInitValsWritesTheValueText) {
    CTravikCtrlT<double> db;
    ASSERT_TRUE(db.SetInitVals(0, 10000, 10, 10.6));
    EXPECT_EQ(db.m_strValue, L"10.6000000000");
    ASSERT_TRUE(db.SetInitVals(-1, 1, 6, -0.567894));
    EXPECT_EQ(db.m_strValue, L"-0.567894");
}

}  // namespace
}  // namespace Travik::testing
