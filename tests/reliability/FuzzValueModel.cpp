// Fuzzes the value model: any sequence of initialisations, setters, reads and texts with doubles over the whole
// exponent range and precisions from -330 to 330 and beyond. After every step the model's invariants hold (every
// stored number finite, the ends multiples of their quantum, the precision cap exactly, the value text read back
// independently of FormatValue), or the step was refused and nothing changed.

#include <cfloat>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzInput.h"
#include "QuantumMath.h"
#include "TravikCtrl.h"

namespace Travik::testing {
namespace {

// Set TRAVIK_FUZZ_TRACE=1 to have every step and the model after it written to stderr.
const bool kTrace = std::getenv("TRAVIK_FUZZ_TRACE") != nullptr;

struct Snapshot {
    double min, max, value;
    int precision;
    std::wstring text;

    explicit Snapshot(const CTravikCtrl& c)
        : min(c.m_dMin), max(c.m_dMax), value(c.m_dValue), precision(c.m_nPrecision), text(c.m_strValue) {}
    bool operator==(const Snapshot& o) const {
        return same(min, o.min) && same(max, o.max) && same(value, o.value) && precision == o.precision &&
               text == o.text;
    }
    static bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }
};

[[noreturn]] void Fail(const char* what, const CTravikCtrl& c, int step) {
    std::fprintf(stderr, "step %d: %s (min %.17g max %.17g value %.17g precision %d text %ls)\n", step, what, c.m_dMin,
                 c.m_dMax, c.m_dValue, c.m_nPrecision, c.m_strValue.c_str());
    std::abort();
}

// What the fuzzer knows of the last accepted change of the range and the precision, to check the rules exactly.
struct History {
    int endsPrecision;    // the precision at which the ends were last rounded
    double capMagnitude;  // the magnitude the precision cap was last checked against
};

// The longest text any double may have: a sign, the 309 digits of the largest double, a point and the most
// decimals any notation writes (the smallest doubles have their first digit at the 324th decimal).
constexpr std::size_t kLongestText = 1 + 309 + 1 + 324;

// Reads the value text without FormatValue: fixed notation with exactly max(p, 0) decimals, or, for a floating
// type, the exponent notation (one digit, a point, at least one digit, e, a sign and at least three exponent
// digits). Either way the text must read back as the value to within one unit of its last digit (the text of
// the stored value or of the value rounded to the precision, whichever the last change wrote).
const char* TextProblem(const std::wstring& text, double value, int precision, bool floating) {
    if (text.empty() || text.size() > kLongestText) {
        return "value text empty or too long";
    }
    std::size_t i = text[0] == L'-' ? 1 : 0;
    const std::size_t intStart = i;
    while (i < text.size() && std::iswdigit(text[i])) {
        ++i;
    }
    const std::size_t intDigits = i - intStart;
    std::size_t decimals = 0;
    bool point = false;
    if (i < text.size() && text[i] == L'.') {
        point = true;
        ++i;
        while (i < text.size() && std::iswdigit(text[i])) {
            ++i;
            ++decimals;
        }
    }
    double unit = 0;
    if (i == text.size()) {
        if (intDigits == 0 || point != (precision > 0) || decimals != std::size_t(precision > 0 ? precision : 0)) {
            return "fixed notation with the wrong number of decimals";
        }
        unit = std::pow(10.0, -double(decimals));
    } else {
        if (!floating || intDigits != 1 || !point || decimals < 1 || text[i] != L'e') {
            return "neither fixed nor exponent notation";
        }
        ++i;
        if (i >= text.size() || (text[i] != L'+' && text[i] != L'-')) {
            return "exponent without a sign";
        }
        const std::size_t expStart = ++i;
        while (i < text.size() && std::iswdigit(text[i])) {
            ++i;
        }
        if (i != text.size() || i - expStart < 3) {
            return "exponent of fewer than three digits";
        }
        const double exponent = std::wcstod(text.c_str() + expStart - 1, nullptr);
        unit = std::pow(10.0, exponent - double(decimals));
    }
    // A text rounded to a coarse quantum (a negative precision) is off by up to one quantum.
    unit = std::fmax(unit, QuantumOf(precision));
    const double shown = std::wcstod(text.c_str(), nullptr);
    const double error = std::fabs(shown - value);
    if (!(error <= unit + 1e-15 * std::fabs(value) || (std::isinf(shown) && std::fabs(value) > 1e307))) {
        return "value text does not read back as the value";
    }
    return nullptr;
}

void CheckInvariants(const CTravikCtrl& c, const History& h, int step) {
    const double q = QuantumOf(c.m_nPrecision);
    if (!std::isfinite(c.m_dMin) || !std::isfinite(c.m_dMax) || !std::isfinite(c.m_dValue) ||
        !std::isfinite(c.m_dScale) || !std::isfinite(q) || !(q > 0)) {
        Fail("a stored number or the quantum is not finite", c, step);
    }
    if (!(c.m_dMin < c.m_dMax)) {
        Fail("minimum not below maximum", c, step);
    }
    if (!SpansOneQuantum(c.m_dMax - c.m_dMin, q)) {
        Fail("range narrower than one quantum", c, step);
    }
    // Multiples of a decimal quantum in binary: rounding an end again may move it by the error of the quantum's
    // representation, which at 16 digits (integer sliders have no cap on the magnitude) is a few units in the last
    // place of the end.
    const double qEnds = QuantumOf(h.endsPrecision);
    auto isMultiple = [qEnds, &h](double end) {
        const double error = std::fabs(CTravikCtrl::RoundToPrecision(h.endsPrecision, end) - end);
        return error <= std::fmax(qEnds * kQuantumError, 8 * DBL_EPSILON * std::fabs(end));
    };
    if (!isMultiple(c.m_dMin) || !isMultiple(c.m_dMax)) {
        Fail("an end is not a multiple of the quantum it was set with", c, step);
    }
    if (c.m_nPrecision > c.MaxDecimals(h.capMagnitude)) {
        Fail("precision above its cap", c, step);
    }
    if (!(c.m_dMin <= c.m_dValue && c.m_dValue <= c.m_dMax)) {
        Fail("value outside the range", c, step);
    }
    if (const char* problem = TextProblem(c.m_strValue, c.m_dValue, c.m_nPrecision, c.m_nValueType > 6)) {
        Fail(problem, c, step);
    }
}

double Magnitude(double a, double b) {
    return std::fmax(std::fabs(a), std::fabs(b));
}

template <typename T>
void Run(FuzzInput& in) {
    CTravikCtrlT<T> ctrl;
    History history{ctrl.m_nPrecision, Magnitude(ctrl.m_dMin, ctrl.m_dMax)};
    for (int step = 0; !in.Empty() && step < 256; ++step) {
        const Snapshot before(ctrl);
        bool accepted = true;
        History next = history;
        const int op = in.Byte() % 8;
        switch (op) {
            case 0: {
                const double min = in.Double(), max = in.Double();
                const int p = in.Precision();
                accepted = ctrl.CTravikCtrl::SetInitVals(min, max, p, in.Double());
                next = {p, Magnitude(min, max)};
                break;
            }
            case 1: {
                const double min = in.Double(), max = in.Double();
                accepted = ctrl.SetRange(min, max);
                next = {ctrl.m_nPrecision, Magnitude(min, max)};
                break;
            }
            case 2:
                ctrl.SetPos(in.Double());  // clamps, or refuses a value that is not a number
                break;
            case 3:
                accepted = ctrl.SetPrecision(in.Precision());
                next.capMagnitude = Magnitude(ctrl.m_dMin, ctrl.m_dMax);
                break;
            case 4:
                (void)ctrl.GetPos();
                break;
            case 5: {
                std::wstring text;
                const int lines = ctrl.GetWidestTipText(text);
                if ((lines != 1 && lines != 2) || text.empty()) {
                    Fail("widest tip text", ctrl, step);
                }
                (void)ctrl.GetLabelText();
                break;
            }
            case 6: {
                // Any double, in range or not, has a text of bounded length in the present precision.
                // Read one at a time: the order in which a call's arguments are read is the compiler's.
                const bool rounded = in.Byte() % 2 == 0;
                if (ctrl.FormatValue(rounded, in.Double()).size() > kLongestText) {
                    Fail("the text of a double is too long", ctrl, step);
                }
                break;
            }
            default:
                ctrl.SetCaption(in.Byte() % 2 == 0 ? L"" : L"Caption");
                break;
        }
        if (!accepted && !(Snapshot(ctrl) == before)) {
            Fail("a refused step changed the model", ctrl, step);
        }
        if (accepted) {
            history = next;
        }
        if (kTrace) {
            std::fprintf(stderr, "step %d: op %d %s: min %.17g max %.17g value %.17g precision %d text %ls\n", step, op,
                         accepted ? "accepted" : "refused", ctrl.m_dMin, ctrl.m_dMax, ctrl.m_dValue, ctrl.m_nPrecision,
                         ctrl.m_strValue.c_str());
        }
        CheckInvariants(ctrl, history, step);
    }
}

struct GdiplusSession {
    GdiplusSession() {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
    }
    ~GdiplusSession() { Gdiplus::GdiplusShutdown(token); }
    ULONG_PTR token = 0;
};

}  // namespace
}  // namespace Travik::testing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Travik::testing;
    static GdiplusSession session;  // one drawing context for the whole run, as a program has
    FuzzInput in(data, size);
    switch (in.Byte() % 3) {
        case 0:
            Run<short>(in);
            break;
        case 1:
            Run<long>(in);
            break;
        default:
            Run<double>(in);
            break;
    }
    return 0;
}
