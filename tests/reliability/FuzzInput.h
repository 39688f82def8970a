#pragma once
// Reads a fuzzer's bytes as a sequence of typed choices; past the end every read gives zero.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Travik::testing {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool Empty() const { return m_pos >= m_size; }

    std::uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }

    template <typename T>
    T Raw() {
        unsigned char bytes[sizeof(T)] = {};
        for (unsigned char& b : bytes) {
            b = Byte();
        }
        T value;
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }

    // A double: most often one of the values that break arithmetic, otherwise any bit pattern.
    double Double();
    // A precision: mostly near the useful range, sometimes any int.
    int Precision();
    // An int in [lo, hi].
    int Range(int lo, int hi) {
        const unsigned span = static_cast<unsigned>(hi - lo) + 1U;
        return lo + static_cast<int>(Raw<std::uint16_t>() % span);
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

}  // namespace Travik::testing
