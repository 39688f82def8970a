// The slider's value texts: the one way a number becomes text (fixed or scientific notation, whichever is
// shorter), and the composite texts of the value box, the slider area and the tip.

#include "TravikCtrl.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>
#include <system_error>

#include "QuantumMath.h"

namespace Travik {

namespace {

constexpr wchar_t kCaptionSeparator[] = L", ";

// |x|, or the quantum when |x| is below a hundredth of it: a value too small to count is sized as one quantum.
double SizingMagnitude(int nPrecision, double dValue) {
    const double q = QuantumOf(nPrecision);
    const double t = QuantumOf(static_cast<long long>(nPrecision) + 2);
    const double a = std::fabs(dValue);
    return a >= t ? a : q;
}

// The integer part of log10(a), truncated toward zero, as a double (a may be huge or tiny).
double TruncatedLog10(double a) {
    return std::trunc(std::log10(a));
}

std::wostringstream ClassicStream() {
    std::wostringstream os;
    os.imbue(std::locale::classic());
    return os;
}

// No double has a digit that counts past the 324th decimal (the smallest one is 4.9e-324), nor more than 17
// significant digits: no notation asks for more decimals than that, whatever the precision.
constexpr int kMostDecimals = 324;

// The longest fixed conversion: a sign, 309 integer digits, the point and every decimal.
constexpr int kLongestFixed = 1 + 309 + 1 + kMostDecimals;

std::wstring WriteFixed(double dValue, int nDecimals) {
    // The shortest way to the exact, correctly rounded digits, as the stream below would write them.
    char digits[kLongestFixed];
    const int decimals = std::min(nDecimals, kMostDecimals);
    if (decimals >= 0) {
        const auto [end, error] =
            std::to_chars(digits, digits + sizeof digits, dValue, std::chars_format::fixed, decimals);
        if (error == std::errc()) {
            return std::wstring(digits, end);
        }
    }
    std::wostringstream os = ClassicStream();
    os << std::fixed << std::setprecision(decimals) << dValue;
    return os.str();
}

// The exponent conversion with at least three exponent digits: 1.0e-006, 2.5e+012, 1.0e+300.
std::wstring WriteScientific(double dValue, int nDecimals) {
    std::wostringstream os = ClassicStream();
    os << std::scientific << std::setprecision(std::min(nDecimals, kMostDecimals)) << dValue;
    std::wstring text = os.str();
    const std::size_t e = text.find(L'e');
    if (e == std::wstring::npos || e + 1 >= text.size()) {
        return text;  // inf or nan: no exponent to widen
    }
    const std::size_t digits = e + 2;  // after the exponent's sign
    const std::size_t count = text.size() - digits;
    if (count < 3) {
        text.insert(digits, 3 - count, L'0');
    }
    return text;
}

}  // namespace

CTravikCtrl::TextLayout CTravikCtrl::FixedLayout(int nPrecision, double dValue) const {
    const double a = SizingMagnitude(nPrecision, dValue);
    const double digits = a > 1 ? TruncatedLog10(a) + 1 : 1;
    const double width = digits + (nPrecision > 0 ? nPrecision + 1.0 : 0.0) + (dValue < 0 ? 1 : 0);
    return {SaturatingInt(width), nPrecision > 0 ? nPrecision : 0};
}

CTravikCtrl::TextLayout CTravikCtrl::ScientificLayout(int nPrecision, double dValue) const {
    if (!IsFloating()) {
        return {std::numeric_limits<int>::max(), 0};  // the fixed notation always wins
    }
    const double n = TruncatedLog10(SizingMagnitude(nPrecision, dValue));
    double decimals = n + nPrecision;
    double width = n + nPrecision + 2 + (dValue < 0 ? 1 : 0);
    if (decimals < 1) {
        decimals = 1;
        width = 3;
    }
    return {SaturatingInt(width + 5), SaturatingInt(decimals)};
}

std::wstring CTravikCtrl::FormatValue(bool bRound, double dValue) const {
    const double x = bRound ? RoundToPrecision(m_nPrecision, dValue) : dValue;
    const TextLayout fixed = FixedLayout(m_nPrecision, x);
    const TextLayout scientific = ScientificLayout(m_nPrecision, x);
    if (fixed.nWidth < scientific.nWidth) {
        return WriteFixed(x, fixed.nDecimals);
    }
    return WriteScientific(x, scientific.nDecimals);
}

std::wstring CTravikCtrl::GetRangeText() const {
    std::wstring strMin = FormatValue(Rounding::ToPrecision, m_dMin);
    std::wstring strMax = FormatValue(Rounding::ToPrecision, m_dMax);
    return strMin.length() > strMax.length() ? strMin : strMax;
}

int CTravikCtrl::GetWidestTipText(std::wstring& strText) const {
    std::wstring strValueLine = kValuePrefix + GetRangeText();
    if (m_strCaption.empty()) {
        strText = strValueLine;
        return 1;
    }
    strText = strValueLine.length() < m_strCaption.length() ? m_strCaption : strValueLine;
    return 2;
}

std::wstring CTravikCtrl::GetLabelText() const {
    if (m_strCaption.empty()) {
        return kValuePrefix + m_strValue;
    }
    return m_strCaption + kCaptionSeparator + kValuePrefix + m_strValue;
}

}  // namespace Travik
