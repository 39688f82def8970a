// The value model: initial fields, rounding, the precision cap, SetInitVals' checks in their order, GetPos.

#include <climits>
#include <cmath>
#include <limits>

#include "QuantumMath.h"
#include "ValueFixture.h"

namespace Travik::testing {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");

using ValueModel = ValueTest;

TEST_F(ValueModel, StartsWithTheDefaultRangeAndTheTypesPrecision) {
    CTravikCtrlT<short> sh;
    CTravikCtrlT<long> lg;
    CTravikCtrlT<double> db;
    for (const CTravikCtrl* ctrl : {static_cast<CTravikCtrl*>(&sh), static_cast<CTravikCtrl*>(&lg)}) {
        EXPECT_EQ(ctrl->m_dMin, 0.0);
        EXPECT_EQ(ctrl->m_dMax, 255.0);
        EXPECT_EQ(ctrl->m_dValue, 0.0);
        EXPECT_EQ(ctrl->m_nPrecision, 0);
        EXPECT_EQ(ctrl->m_strValue, L"0");
    }
    EXPECT_EQ(sh.m_nValueType, 1);
    EXPECT_EQ(lg.m_nValueType, 5);
    EXPECT_EQ(db.m_nValueType, 8);
    EXPECT_EQ(db.m_dMax, 255.0);
    EXPECT_EQ(db.m_nPrecision, 1);
    EXPECT_EQ(db.m_strValue, L"0.0");
    EXPECT_EQ(db.m_nState, CTravikCtrl::StateLayout);
    EXPECT_EQ(db.m_crBar.GetValue(), 0xFF5B7ACAu);
    EXPECT_EQ(db.m_strFontFamily, L"Palatino Linotype");
    EXPECT_EQ(db.m_nMaxDigits, 15);
    EXPECT_EQ(db.m_pTipWnd, nullptr);
    EXPECT_EQ(db.GetTextAlignment(), Gdiplus::StringAlignmentCenter);
    EXPECT_EQ(db.m_format.GetLineAlignment(), Gdiplus::StringAlignmentCenter);
    EXPECT_TRUE(db.GetCaption().empty());
    // The texts the constructor writes are the ones FormatValue gives for 0.
    EXPECT_EQ(db.FormatValue(true, 0.0), db.m_strValue);
    EXPECT_EQ(sh.FormatValue(true, 0.0), sh.m_strValue);
}

struct RoundCase {
    int precision;
    double value;
    double expected;
};

TEST_F(ValueModel, RoundsToTheNearestMultipleOfTheQuantumHalvesAwayFromZero) {
    const RoundCase cases[] = {
        {-2, -527, -500},
        {-2, -10000015, -10000000},
        {-2, 10000015, 10000000},
        {0, 2.5, 3},
        {0, -2.5, -3},
        {0, 7.4, 7},
        {0, 0.4, 0},
        {2, 0.00004, 0},  // below a hundredth of the quantum 0.01
        {1, 0.25, 0.30000000000000004},
        {6, -0.567894, -0.567894},
    };
    for (const RoundCase& c : cases) {
        EXPECT_DOUBLE_EQ(CTravikCtrl::RoundToPrecision(c.precision, c.value), c.expected)
            << "precision " << c.precision << ", value " << c.value;
    }
    // "Exactly 0", without a sign.
    EXPECT_FALSE(std::signbit(CTravikCtrl::RoundToPrecision(2, -0.00004)));
    EXPECT_FALSE(std::signbit(CTravikCtrl::RoundToPrecision(2, -0.004)));
}

TEST_F(ValueModel, RoundingIsDefinedForEveryArgument) {
    // Quotients beyond the 64-bit range, infinities and NaN come back as they went in.
    EXPECT_EQ(CTravikCtrl::RoundToPrecision(10, 1e300), 1e300);
    EXPECT_EQ(CTravikCtrl::RoundToPrecision(0, kInf), kInf);
    EXPECT_EQ(CTravikCtrl::RoundToPrecision(0, -kInf), -kInf);
    EXPECT_TRUE(std::isnan(CTravikCtrl::RoundToPrecision(3, kNaN)));
    // Precisions whose power overflows: a quantum of 0 keeps the value, an infinite one rounds everything to 0.
    EXPECT_EQ(CTravikCtrl::RoundToPrecision(INT_MAX, 1.5), 1.5);
    EXPECT_EQ(CTravikCtrl::RoundToPrecision(INT_MIN, 1e300), 0.0);
    EXPECT_EQ(CTravikCtrl::RoundToPrecision(-400, 12345.0), 0.0);
}

TEST_F(ValueModel, AMultipleOfAFarQuantumRoundsToItself) {
    // Each quantum is the double nearest to its power of ten, as its literal is: 10^300 as a product of powers was
    // four units off, so the maximum 1e300 was no multiple at precision -300 and its text changed with the next
    // rounding. Rounding a rounded value changes nothing.
    EXPECT_EQ(CTravikCtrl::RoundToPrecision(-300, 1e300), 1e300);
    EXPECT_EQ(CTravikCtrl::RoundToPrecision(-23, 1e23), 1e23);
    EXPECT_EQ(CTravikCtrl::RoundToPrecision(300, 1e-300), 1e-300);
    const struct {
        int precision;
        double value;
    } cases[] = {{-300, 3.3e300}, {-23, -7e23}, {-308, 1e308}, {23, 5e-23}, {-40, 1.23456e45}, {12, 0.3}};
    for (const auto& c : cases) {
        const double r = CTravikCtrl::RoundToPrecision(c.precision, c.value);
        EXPECT_EQ(CTravikCtrl::RoundToPrecision(c.precision, r), r) << "precision " << c.precision;
    }
}

TEST_F(ValueModel, RoundingARoundedValueChangesNothingUpToTheLastQuantumADoubleShows) {
    // Between 2^51 and 2^53 quanta the quotient's own rounding can name a multiple next to the nearest one: at
    // precision -2, 884600000000000256 rounded to 884600000000000384 and back, so a stored value's text changed
    // with the next rounding. Every rounded value is a fixed point, and it lies within half a quantum (and the
    // doubles' spacing there) of the value.
    EXPECT_EQ(CTravikCtrl::RoundToPrecision(-2, 884600000000000256.0), 884600000000000256.0);
    EXPECT_EQ(CTravikCtrl::RoundToPrecision(0, 0.49999999999999994), 0.0);
    EXPECT_EQ(CTravikCtrl::RoundToPrecision(0, -2.5), -3.0);
    EXPECT_EQ(CTravikCtrl::RoundToPrecision(1, 0.25), 3 * QuantumOf(1));  // the decimal half, as before
    for (const int precision : {-2, -7, 0, 3}) {
        const double q = QuantumOf(precision);
        unsigned long long state = 1;
        for (int i = 0; i < 20000; ++i) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            // quotients from 2^49 to 2^55 quanta, either sign
            const double quanta = std::ldexp(1.0 + double(state >> 12) * 0x1p-52, 49 + int(state % 7));
            const double value = (state & 8) != 0 ? -quanta * q : quanta * q;
            const double r = CTravikCtrl::RoundToPrecision(precision, value);
            ASSERT_EQ(CTravikCtrl::RoundToPrecision(precision, r), r)
                << "precision " << precision << ", value " << value;
            const double spacing = std::nextafter(std::fabs(value), kInf) - std::fabs(value);
            ASSERT_LE(std::fabs(r - value), q / 2 + spacing) << "value " << value;
        }
    }
}

TEST_F(ValueModel, CapsThePrecisionAtFifteenSignificantDigits) {
    CTravikCtrlT<double> db;
    const struct {
        double magnitude;
        int expected;
    } cases[] = {{10000, 10}, {345.6, 12}, {1, 14}, {0.5, 15}, {0.05, 16}, {1e-300, 307}};
    for (const auto& c : cases) {
        EXPECT_EQ(db.MaxDecimals(c.magnitude), c.expected) << c.magnitude;
    }
    CTravikCtrlT<short> sh;
    CTravikCtrlT<long> lg;
    for (double m : {0.0, 0.05, 1.0, 1e9}) {
        EXPECT_EQ(sh.MaxDecimals(m), 0);
        EXPECT_EQ(lg.MaxDecimals(m), 0);
    }
    // A magnitude of 0 has no digits before the point: the type's limit, never a converted minus infinity.
    EXPECT_EQ(db.MaxDecimals(0.0), 307);
    EXPECT_LT(db.MaxDecimals(kInf), -1000);
    EXPECT_EQ(db.MaxDecimals(kNaN), INT_MIN);
}

struct InitCase {
    double min, max;
    int precision;
    double value;
    bool accepted = false;
    double expectedMin = 0, expectedMax = 0, expectedValue = 0;
};

TEST_F(ValueModel, SetInitValsAcceptsOnlyValidRangesAndRoundsThem) {
    const InitCase cases[] = {
        {0, 10000, 10, 10.6, true, 0, 10000, 10.6},
        {0, 10000, 11, 10.6, false},      // above the cap of 10 for 10000
        {-0.0002, 0.0002, -1, 0, false},  // both ends round to 0
        {0, 10, 0, 11, false},            // the rounded value lies outside
        {0, 10, 0, 10.4, true, 0, 10, 10},
        {0, 0.5, 0, 0, true, 0, 1, 0},
        {0, 0.4, 0, 0, false},
        {0, 99, -2, 0, true, 0, 100, 0},
        {0, 49, -2, 0, false},
        {-1, 1, 6, -0.567894, true, -1, 1, -0.567894},
        {0, kInf, 0, 0, false},
        {-kInf, 0, 0, 0, false},
        {kNaN, 1, 0, 0, false},
        {0, 1, 0, kNaN, false},
        {0, 1, 0, kInf, false},
        {0, 1, INT_MIN, 0, false},  // every value rounds to 0
    };
    for (const InitCase& c : cases) {
        CTravikCtrlT<double> db;
        EXPECT_EQ(db.SetInitVals(c.min, c.max, c.precision, c.value), c.accepted)
            << c.min << " .. " << c.max << " p " << c.precision << " v " << c.value;
        if (c.accepted) {
            EXPECT_EQ(db.m_dMin, c.expectedMin);
            EXPECT_EQ(db.m_dMax, c.expectedMax);
            EXPECT_DOUBLE_EQ(db.m_dValue, c.expectedValue);
            EXPECT_EQ(db.m_nPrecision, c.precision);
        }
    }
}

TEST_F(ValueModel, SetInitValsOnALongRoundsToHundreds) {
    CTravikCtrlT<long> lg;
    ASSERT_TRUE(lg.SetInitVals(-10000015, 10000015, -2, -527));
    EXPECT_EQ(lg.m_dMin, -10000000);
    EXPECT_EQ(lg.m_dMax, 10000000);
    EXPECT_EQ(lg.m_dValue, -500);
    EXPECT_EQ(lg.m_strValue, L"-500");
    EXPECT_EQ(lg.GetPos(), -500);
    EXPECT_EQ(lg.m_nState, CTravikCtrl::StateLayout);
}

TEST_F(ValueModel, AnIntegerControlTakesNoPositivePrecision) {
    CTravikCtrlT<short> sh;
    EXPECT_FALSE(sh.SetInitVals(0, 10, 1, 1));
    EXPECT_FALSE(sh.SetInitVals(-30000, 30000, 1, 0));
    EXPECT_TRUE(sh.SetInitVals(0, 10, 0, 1));
}

// A refused initialisation leaves every field as it was. One row per check, each failing only that check.
TEST_F(ValueModel, SetInitValsRefusesWithoutChangingAnything) {
    CTravikCtrlT<double> db;
    ASSERT_TRUE(db.SetInitVals(-1, 1, 6, 0.25));
    db.SetCaption(L"Kept");
    db.m_nState = CTravikCtrl::StateHot;
    const InitCase refused[] = {
        {0, kInf, 0, 0},      // 1: the difference is not finite
        {0, 10000, 11, 0},    // 2: above the cap
        {0.2, 0.4, 0, 0},     // 3: both ends round to 0
        {0, 0.004, 2, 0},     // 3: the maximum rounds to the minimum
        {0, 10, 0, -1},       // 5: the rounded value lies below
        {0, 10, 0, 10.5001},  // 5: and above
    };
    for (const InitCase& c : refused) {
        EXPECT_FALSE(db.SetInitVals(c.min, c.max, c.precision, c.value)) << c.min << " .. " << c.max;
        EXPECT_EQ(db.m_dMin, -1);
        EXPECT_EQ(db.m_dMax, 1);
        EXPECT_EQ(db.m_nPrecision, 6);
        EXPECT_EQ(db.m_dValue, 0.25);
        EXPECT_EQ(db.m_strValue, L"0.250000");
        EXPECT_EQ(db.m_nState, CTravikCtrl::StateHot);
        EXPECT_EQ(db.GetCaption(), L"Kept");
    }
}

// Ends that are neighbouring multiples of the quantum are one quantum apart even when n x q carries binary
// error (0.8 - 0.7000000000000001 is just below 0.1): such ranges are valid.
TEST_F(ValueModel, NeighbouringMultiplesAreOneQuantumApart) {
    CTravikCtrlT<double> db;
    EXPECT_TRUE(db.SetInitVals(0.7, 0.8, 1, 0.7));
    EXPECT_EQ(db.m_strValue, L"0.7");
    EXPECT_TRUE(db.SetInitVals(0.07, 0.08, 2, 0.08));
}

TEST_F(ValueModel, GetPosRoundsAndConvertsToTheType) {
    CTravikCtrlT<short> sh;
    ASSERT_TRUE(sh.SetInitVals(-10, 10, 0, 0));
    sh.m_dValue = 7.5;  // left there by the pointer
    EXPECT_EQ(sh.GetPos(), 8);
    sh.m_dValue = -7.5;
    EXPECT_EQ(sh.GetPos(), -8);

    CTravikCtrlT<double> db;
    ASSERT_TRUE(db.SetInitVals(0, 10000, 10, 10.6));
    EXPECT_DOUBLE_EQ(db.GetPos(), 10.6);
}

TEST_F(ValueModel, GetPosSaturatesInsteadOfWrapping) {
    CTravikCtrlT<short> sh;
    ASSERT_TRUE(sh.CTravikCtrl::SetInitVals(0, 100000, 0, 40000));  // no check ties the range to the type
    EXPECT_EQ(sh.GetPos(), 32767);
    ASSERT_TRUE(sh.CTravikCtrl::SetInitVals(-100000, 0, 0, -40000));
    EXPECT_EQ(sh.GetPos(), -32768);

    CTravikCtrlT<long> lg;
    ASSERT_TRUE(lg.CTravikCtrl::SetInitVals(0, 1e12, -2, 5e11));
    EXPECT_EQ(lg.GetPos(), INT_MAX);  // through int, as on the original 32-bit target
    EXPECT_EQ(ConvertRoundedValue<short>(kNaN), 0);
}

}  // namespace
}  // namespace Travik::testing
