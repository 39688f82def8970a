#pragma once
// Powers of ten for quanta, and the one safe way from a double to an int. Shared by the value model, the value
// texts and the key handler, so every quantum is computed the same way.

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace Travik {

// 10^e and 10^-e for e up to 308, each the double nearest to it, as the literals 1e<e> and 1e-<e> are: products of
// powers round at every step and, from 10^23 on, miss the nearest double by a few units in its last place, so that
// a value stored at one precision was no multiple of the quantum it was checked against.
struct PowersOfTen {
    static constexpr std::size_t kCount = 309;
    std::array<double, kCount> up{};
    std::array<double, kCount> down{};
    PowersOfTen() {
        for (std::size_t e = 0; e < kCount; ++e) {
            up[e] = std::strtod(("1e" + std::to_string(e)).c_str(), nullptr);
            down[e] = std::strtod(("1e-" + std::to_string(e)).c_str(), nullptr);
        }
    }
    static const PowersOfTen& Get() {
        static const PowersOfTen powers;
        return powers;
    }
};

// 10^e; infinity past the largest double.
inline double PowerOfTen(unsigned long long e) {
    return e < PowersOfTen::kCount ? PowersOfTen::Get().up[e] : HUGE_VAL;
}

// The quantum 10^-p of precision p: 10^|p|, or 10^-p when p is positive (0 past 10^-308). Any int is a valid argument.
inline double QuantumOf(long long nPrecision) {
    if (nPrecision <= 0) {
        return PowerOfTen(0ULL - static_cast<unsigned long long>(nPrecision));
    }
    const auto e = static_cast<unsigned long long>(nPrecision);
    return e < PowersOfTen::kCount ? PowersOfTen::Get().down[e] : 0.0;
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
