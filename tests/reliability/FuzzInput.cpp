#include "FuzzInput.h"

#include <climits>
#include <cmath>
#include <limits>

namespace Travik::testing {

double FuzzInput::Double() {
    static constexpr double kInteresting[] = {
        0.0,
        -0.0,
        1.0,
        -1.0,
        0.5,
        10.0,
        255.0,
        23.98,
        105.0,
        -50.3,
        345.6,
        10000.0,
        1e7,
        -1e7,
        0.0002,
        -0.0002,
        1e-5,
        99999.99999999999,
        9.95,
        32767.0,
        32768.0,
        -32769.0,
        2147483647.0,
        2147483648.0,
        1e15,
        1e16,
        9.2233720368547758e18,
        1e300,
        -1e300,
        1e308,
        1e-307,
        -1e-307,
        1e-310,
        -std::numeric_limits<double>::max(),
        std::numeric_limits<double>::max(),
        std::numeric_limits<double>::min(),
        std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
    };
    const std::uint8_t selector = Byte();
    if (selector < 150) {
        return kInteresting[selector % (sizeof(kInteresting) / sizeof(kInteresting[0]))];
    }
    if (selector < 180) {
        return static_cast<double>(Raw<std::int32_t>()) / 100.0;  // an ordinary decimal
    }
    if (selector < 230) {
        // A few digits at any power of ten, from the subnormals to the largest doubles, of either sign.
        const double digits = static_cast<double>(Raw<std::uint16_t>() % 10000) / 1000.0;
        const int exponent = Range(-330, 310);
        const double value = digits * std::pow(10.0, exponent);
        return (selector & 1) != 0 ? -value : value;
    }
    return Raw<double>();  // any bit pattern: subnormals, NaN payloads, huge
}

int FuzzInput::Precision() {
    const std::uint8_t selector = Byte();
    if (selector < 120) {
        return static_cast<int>(selector % 40) - 12;  // -12 .. 27
    }
    if (selector < 240) {
        return Range(-330, 330);  // every precision at which a double still has digits, and past it
    }
    switch (selector % 4) {
        case 0:
            return INT_MIN;
        case 1:
            return INT_MAX;
        case 2:
            return 307 + selector % 3;
        default:
            return Raw<std::int32_t>();
    }
}

}  // namespace Travik::testing
