#pragma once
// Powers of ten for quanta, and the one safe way from a double to an int. Shared by the value model, the value
// texts and the key handler, so every quantum is computed the same way.

#include <cfloat>
#include <cmath>
#include <limits>

namespace Travik {

// 10^e by repeated squaring and multiplication. Overflows to infinity for large e, never to undefined behaviour.
inline double PowerOfTen(unsigned long long e) {
    double result = 1.0;
    double base = 10.0;
    while (e != 0) {
        if ((e & 1ULL) != 0) {
            result *= base;
        }
        e >>= 1;
        if (e != 0) {
            base *= base;
        }
    }
    return result;
}

// The quantum 10^-p of precision p: 10^|p|, or its reciprocal when p is positive. Any int is a valid argument.
inline double QuantumOf(long long nPrecision) {
    const unsigned long long magnitude = nPrecision < 0 ? 0ULL - static_cast<unsigned long long>(nPrecision)
                                                        : static_cast<unsigned long long>(nPrecision);
    const double power = PowerOfTen(magnitude);
    return nPrecision > 0 ? 1.0 / power : power;
}

// Truncates toward zero and saturates at the limits of int; NaN gives 0.
inline int SaturatingInt(double d) {
    if (std::isnan(d)) {
        return 0;
    }
    if (d <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    if (d >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(d);
}

// Multiples n x q of a decimal quantum carry binary rounding error (0.8 - 0.7000000000000001 is
// 0.09999999999999987): comparisons at the scale of a quantum allow this share of it, far below any real
// difference between multiples.
constexpr double kQuantumError = 1e-9;

// Whether a range of the given width holds at least one quantum, up to that error.
inline bool SpansOneQuantum(double dWidth, double dQuantum) {
    return dWidth >= dQuantum * (1.0 - kQuantumError);
}

// Whether a lies beyond b by more than that error, which is never more than the binary error of numbers of their
// size: a quantum far coarser than the numbers (SetPrecision(-41) on a range that starts at 346) would otherwise
// hide whole units, and a value of 346 would pass for the multiple 0 below the range.
inline bool BeyondByMoreThanError(double a, double b, double dQuantum) {
    const double error = std::fmin(dQuantum * kQuantumError, 8 * DBL_EPSILON * std::fmax(std::fabs(a), std::fabs(b)));
    return a - b > error;
}

}  // namespace Travik
