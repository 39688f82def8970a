// The slider's value model: construction and destruction, rounding to the precision, the precision cap and the
// validated initialisation. Nothing here needs a window except Redraw, which does nothing without one.

#include "TravikCtrl.h"

#include <cmath>
#include <limits>

#include "QuantumMath.h"
#include "TipWnd.h"

namespace Travik {

IMPLEMENT_DYNAMIC(CTravikCtrl, CWnd)

CTravikCtrl::CTravikCtrl(int nValueType)
    : m_fMaxFontSize(10.0f),
      m_fMinFontSize(24.0f),
      m_nValueType(nValueType),
      m_nState(StateLayout),
      m_strValue(nValueType > 6 ? L"0.0" : L"0"),
      m_dScale(0.0),
      m_dMin(0.0),
      m_dMax(255.0),
      m_dValue(0.0),
      m_rcBounds(0, 0, 0, 0),
      m_rcValueBox(0, 0, 0, 0),
      m_rcTrack(0, 0, 0, 0),
      m_rcThumb(0, 0, 0, 0),
      m_rcSlider(0, 0, 0, 0),
      m_format(0),
      m_nFontStyle(Gdiplus::FontStyleRegular),
      m_strFontFamily(L"Palatino Linotype"),
      m_fFontSize(0.0f),
      m_bTrackingLeave(FALSE),
      m_nPrecision(nValueType > 6 ? 1 : 0),
      m_nMaxDigits(15),
      m_pTipWnd(nullptr) {
    m_format.SetAlignment(Gdiplus::StringAlignmentCenter);
    m_format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    m_crBar = Gdiplus::Color(0xFF5B7ACA);
}

CTravikCtrl::~CTravikCtrl() {
    DestroyTipWnd();
}

double CTravikCtrl::RoundToPrecision(int nPrecision, double dValue) {
    const double q = QuantumOf(nPrecision);
    if (std::fabs(dValue) < q / 100.0) {
        return 0.0;
    }
    const double quotient = dValue / q;
    // From 2^53 quanta on (and for NaN and infinities) neighbouring doubles lie more than a quantum apart: the
    // value is its own nearest multiple.
    constexpr double kWholeLimit = 9007199254740992.0;  // 2^53
    if (!(std::fabs(quotient) < kWholeLimit)) {
        return dValue;
    }
    double n = std::round(quotient);  // halves away from zero
    // From 2^51 quanta on, the quotient's own rounding error can reach half a unit, and the multiple it names need
    // not be the nearest; the value would then round once more to another one. The exact remainder decides.
    constexpr double kCloseLimit = 2251799813685248.0;  // 2^51
    if (std::fabs(n) >= kCloseLimit) {
        const double remainder = std::fma(-n, q, dValue);
        if (remainder > q / 2) {
            n += 1;
        } else if (remainder < -q / 2) {
            n -= 1;
        }
    }
    return n != 0 ? n * q : 0.0;  // no -0 for a value that rounds to 0
}

int CTravikCtrl::MaxDecimals(double dMagnitude) const {
    if (!IsFloating()) {
        return 0;
    }
    const int nLimit = m_nValueType == ValueTypeDouble ? 307 : 37;
    const double dLog = std::log10(std::fabs(dMagnitude));
    if (std::isnan(dLog)) {
        return std::numeric_limits<int>::min();  // no precision suits a magnitude that is not a number
    }
    if (dLog == -std::numeric_limits<double>::infinity()) {
        return nLimit;  // a magnitude of 0 has no digits before the point
    }
    const double dDigits = std::trunc(dLog) + (dLog >= 0 ? 1.0 : 0.0);
    return SaturatingInt(std::fmin(static_cast<double>(nLimit), m_nMaxDigits - dDigits));
}

bool CTravikCtrl::ValidateRange(double dMin, double dMax, int nPrecision, Rounding ends, double& rmin,
                                double& rmax) const {
    // Every check is a pure test and any failure gives false, so their order decides nothing.
    if (!std::isfinite(dMax - dMin)) {
        return false;
    }
    if (nPrecision > MaxDecimals(std::fmax(std::fabs(dMin), std::fabs(dMax)))) {
        return false;
    }
    const bool bRound = ends == Rounding::ToPrecision;
    const double lo = bRound ? RoundToPrecision(nPrecision, dMin) : dMin;
    const double hi = bRound ? RoundToPrecision(nPrecision, dMax) : dMax;
    // Rounding can carry an end past the largest double (DBL_MAX at precision -308 rounds to 2e308): every
    // number stored is finite, so such a range is refused, as is a precision whose quantum is not a finite
    // positive number.
    // The ends kept as they are (SetPrecision) must round to finite numbers as well: their texts, GetPos and the
    // keys round them at the new precision.
    const double q = QuantumOf(nPrecision);
    if (!std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(hi - lo) || !std::isfinite(q) || !(q > 0) ||
        !std::isfinite(RoundToPrecision(nPrecision, lo)) || !std::isfinite(RoundToPrecision(nPrecision, hi))) {
        return false;
    }
    if (!(hi > lo)) {
        return false;
    }
    if (!SpansOneQuantum(hi - lo, q)) {
        return false;
    }
    rmin = lo;
    rmax = hi;
    return true;
}

bool CTravikCtrl::SetInitVals(double dMin, double dMax, int nPrecision, double dValue) {
    double rmin = 0;
    double rmax = 0;
    if (!ValidateRange(dMin, dMax, nPrecision, Rounding::ToPrecision, rmin, rmax)) {
        return false;
    }
    const double rv = RoundToPrecision(nPrecision, dValue);
    if (!(rmin <= rv && rv <= rmax)) {
        return false;
    }
    m_dMin = rmin;
    m_dMax = rmax;
    m_nPrecision = nPrecision;
    StoreValue(rv, Rounding::None);
    m_nState = StateLayout;
    return true;
}

void CTravikCtrl::StoreValue(double dValue, Rounding textRounding) {
    m_dValue = HoldInRange(dValue);
    m_strValue = FormatValue(textRounding, m_dValue);
}

double CTravikCtrl::HoldInRange(double dValue) const {
    if (std::isnan(dValue)) {
        return m_dValue;  // no comparison holds a NaN inside the range
    }
    const double v = dValue < m_dMin ? m_dMin : dValue > m_dMax ? m_dMax : dValue;
    const double q = QuantumOf(m_nPrecision);
    const double r = RoundToPrecision(m_nPrecision, v);
    double held = v;
    if (BeyondByMoreThanError(r, m_dMax, q)) {
        held = RoundToPrecision(m_nPrecision, r - q);
    } else if (BeyondByMoreThanError(m_dMin, r, q)) {
        held = RoundToPrecision(m_nPrecision, r + q);
    } else if (v != dValue) {
        // A value clamped to an end takes the multiple the end rounds to: after a coarser SetPrecision the end
        // itself need not be one (2^63 at precision -7), and its text would not be the text of a multiple.
        held = r;
    }
    // The multiple may lie a binary hair outside the range; it rounds the same from inside. A range that holds
    // no multiple at all keeps the plain clamp.
    if (!(m_dMin - held <= q * kQuantumError && held - m_dMax <= q * kQuantumError)) {
        return v;
    }
    return held < m_dMin ? m_dMin : held > m_dMax ? m_dMax : held;
}

void CTravikCtrl::SetCaption(const wchar_t* szCaption) {
    m_strCaption = szCaption != nullptr ? szCaption : L"";
    m_nState = StateLayout;
}

void CTravikCtrl::Redraw() {
    if (::IsWindow(m_hWnd)) {
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE | RDW_UPDATENOW);
        // Every change of the value, the range, the caption or the state ends in a repaint.
        ::NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, m_hWnd, OBJID_CLIENT, CHILDID_SELF);
    }
}

}  // namespace Travik
