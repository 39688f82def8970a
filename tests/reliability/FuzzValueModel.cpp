// Fuzzes the value model: any sequence of initialisations, setters, reads and texts with arbitrary doubles and
// precisions. After every step the model's invariants hold, or the step was refused and nothing changed.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzInput.h"
#include "QuantumMath.h"
#include "TravikCtrl.h"

namespace Travik::testing {
namespace {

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

void CheckInvariants(const CTravikCtrl& c, int step) {
    if (!(c.m_dMin < c.m_dMax)) {
        Fail("minimum not below maximum", c, step);
    }
    if (!SpansOneQuantum(c.m_dMax - c.m_dMin, QuantumOf(c.m_nPrecision))) {
        Fail("range narrower than one quantum", c, step);
    }
    // The cap is checked on the ends as passed, before rounding; rounding can carry an end across a power of ten
    // (99999.99999999999 becomes 100000 at precision 10), which costs the stored ends one digit of the cap.
    if (c.m_nPrecision > c.MaxDecimals(std::fmax(std::fabs(c.m_dMin), std::fabs(c.m_dMax))) + 1) {
        Fail("precision above its cap", c, step);
    }
    if (!(c.m_dMin <= c.m_dValue && c.m_dValue <= c.m_dMax)) {
        Fail("value outside the range", c, step);
    }
    // Setting a value writes its text as stored, every other change writes it rounded; the two differ only when
    // a clamp stored an end that is not a multiple of the present quantum (after a coarser SetPrecision).
    if (c.m_strValue != c.FormatValue(true, c.m_dValue) && c.m_strValue != c.FormatValue(false, c.m_dValue)) {
        Fail("value text is not the text of the value", c, step);
    }
}

template <typename T>
void Run(FuzzInput& in) {
    CTravikCtrlT<T> ctrl;
    for (int step = 0; !in.Empty() && step < 256; ++step) {
        const Snapshot before(ctrl);
        bool accepted = true;
        switch (in.Byte() % 8) {
            case 0: {
                const double min = in.Double(), max = in.Double();
                const int p = in.Precision();
                accepted = ctrl.CTravikCtrl::SetInitVals(min, max, p, in.Double());
                break;
            }
            case 1: {
                const double min = in.Double();
                accepted = ctrl.SetRange(min, in.Double());
                break;
            }
            case 2:
                ctrl.SetPos(in.Double());  // clamps, or refuses a value that is not a number
                break;
            case 3:
                accepted = ctrl.SetPrecision(in.Precision());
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
            case 6:
                (void)ctrl.FormatValue(in.Byte() % 2 == 0, in.Double());
                break;
            default:
                ctrl.SetCaption(in.Byte() % 2 == 0 ? L"" : L"Caption");
                break;
        }
        if (!accepted && !(Snapshot(ctrl) == before)) {
            Fail("a refused step changed the model", ctrl, step);
        }
        CheckInvariants(ctrl, step);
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
