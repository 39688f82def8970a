// Rows of premultiplied pixels laid by hand: every route through the row blend (eight, four and one pixel at a
// time; runs skipped as transparent or copied as opaque) gives the pixels of the per-channel formula, with both
// roundings; and one colour over grounds of every kind.

#include "internal/PixelBlend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace travik_test {
namespace {

using Gdiplus::detail::BlendRounding;

// s + d * (255 - alpha of s) / 255 per channel with the given half, held at 255.
std::uint32_t Over(std::uint32_t s, std::uint32_t d, std::uint32_t half) {
    const std::uint32_t ia = 255 - (s >> 24);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t t = ((d >> shift) & 0xFF) * ia + half;
        const std::uint32_t c = ((s >> shift) & 0xFF) + ((t + (t >> 8)) >> 8);
        out |= std::min<std::uint32_t>(c, 255) << shift;
    }
    return out;
}

// A premultiplied pixel: transparent, opaque or translucent as kind says.
std::uint32_t Pixel(std::mt19937& rng, int kind) {
    const std::uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : 1 + rng() % 254;
    auto channel = [&] { return a == 0 ? 0 : std::uint32_t(rng() % (a + 1)); };
    return a << 24 | channel() << 16 | channel() << 8 | channel();
}

TEST(PixelBlendTest, RowsGiveThePixelsOfTheFormulaOnEveryRoute) {
    std::mt19937 rng(7);
    // Runs of one kind (long enough to be skipped or copied eight or four at a time) and mixed runs, in rows of
    // every length up to 70 that start at every offset up to 8.
    for (int pattern = 0; pattern < 5; ++pattern) {
        for (int length = 1; length <= 70; ++length) {
            for (int offset = 0; offset < 8; ++offset) {
                std::vector<std::uint32_t> s(std::size_t(length + offset)), d(s.size());
                for (std::size_t i = 0; i < s.size(); ++i) {
                    const int run = int(i / 9) % 3;  // nine pixels of one kind, then the next kind
                    const int kind = pattern < 3 ? pattern : pattern == 3 ? run : int(rng() % 3);
                    s[i] = Pixel(rng, kind);
                    d[i] = Pixel(rng, int(rng() % 3));
                }
                for (auto [rounding, half] :
                     {std::pair{BlendRounding::HalfDown, 127u}, {BlendRounding::HalfUp, 128u}}) {
                    std::vector<std::uint32_t> got = d;
                    Gdiplus::detail::BlendRow(got.data() + offset, s.data() + offset, length, rounding);
                    for (std::size_t i = 0; i < s.size(); ++i) {
                        const std::uint32_t want = int(i) < offset ? d[i] : Over(s[i], d[i], half);
                        ASSERT_EQ(got[i], want) << "pattern " << pattern << ", length " << length << ", offset "
                                                << offset << ", half " << half << ", pixel " << i;
                    }
                }
            }
        }
    }
}

TEST(PixelBlendTest, OneToThreePixelsAreLaidInOneStepAndThePixelsPastThemStay) {
    std::mt19937 rng(5);
    for (int trial = 0; trial < 3000; ++trial) {
        const int count = 1 + trial % 3;
        std::uint32_t s[4], d[4];
        for (int i = 0; i < 4; ++i) {
            s[i] = Pixel(rng, int(rng() % 3));
            d[i] = Pixel(rng, int(rng() % 3));
        }
        for (auto [rounding, half] : {std::pair{BlendRounding::HalfDown, 127u}, {BlendRounding::HalfUp, 128u}}) {
            std::uint32_t got[4] = {d[0], d[1], d[2], d[3]};
            Gdiplus::detail::BlendFew(got, s, count, rounding);
            for (int i = 0; i < 4; ++i) {
                ASSERT_EQ(got[i], i < count ? Over(s[i], d[i], half) : d[i])
                    << "trial " << trial << ", half " << half << ", pixel " << i;
            }
        }
    }
}

TEST(PixelBlendTest, AColourGivesThePixelsOfTheFormulaOverEveryGround) {
    std::mt19937 rng(11);
    // Grounds of one colour (a vertical gradient's row), of stretches of one colour that change inside and between
    // groups of eight, transparent, and mixed; in rows of every length up to 70 that start at every offset up to 8.
    const std::uint32_t colours[] = {0xB4B4B4B4u, 0x9B9B0000u, 0x01000000u, 0xFF102030u};
    for (const std::uint32_t p : colours) {
        for (int ground = 0; ground < 5; ++ground) {
            for (int length = 1; length <= 70; ++length) {
                for (int offset = 0; offset < 8; ++offset) {
                    std::vector<std::uint32_t> d(std::size_t(length + offset));
                    std::uint32_t stretch = Pixel(rng, 2);
                    for (std::size_t i = 0; i < d.size(); ++i) {
                        const std::size_t every = ground == 1 ? 13 : ground == 2 ? 8 : 0;
                        if (every != 0 && i % every == 0) {
                            stretch = Pixel(rng, int(rng() % 3));
                        }
                        d[i] = ground == 0 ? 0xFFC0D0FFu : ground == 3 ? 0u : every != 0 ? stretch : Pixel(rng, 2);
                    }
                    std::vector<std::uint32_t> got = d;
                    Gdiplus::detail::BlendColour(got.data() + offset, p, length, BlendRounding::HalfUp);
                    for (std::size_t i = 0; i < d.size(); ++i) {
                        const std::uint32_t want = int(i) < offset ? d[i] : Over(p, d[i], 128);
                        ASSERT_EQ(got[i], want) << "colour " << std::hex << p << std::dec << ", ground " << ground
                                                << ", length " << length << ", offset " << offset << ", pixel " << i;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace travik_test
