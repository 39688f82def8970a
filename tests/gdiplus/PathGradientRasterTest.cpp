// The path gradient's fan, rasterised alone, keeps its pixels to the bit: thumbs of several sizes and colour sets
// (some overshooting 0..255 in the grown rim) at many sub-pixel places, hashed and compared with the hash of the
// pixels the rasteriser has always made. A change of the fan's arithmetic that moves one channel of one pixel by
// one fails here, before any picture shows it.

#include "DrawingTest.h"
#include "internal/PathGradientRaster.h"

#include <cairo.h>

#include <cstdint>

namespace travik_test {
namespace {

struct FanCase {
    RectF rect;
    ARGB centre;
    ARGB surround[4];
};

// FNV-1a over the image's size, origin and pixels.
void Hash(std::uint64_t& h, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        h = (h ^ ((v >> (8 * i)) & 0xFF)) * 1099511628211ull;
    }
}

std::uint64_t FanHash(const FanCase& c, int places) {
    std::uint64_t h = 14695981039346656037ull;
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    for (int k = 0; k < places; ++k) {
        const double t = double(k) * 0.6180339887498949;
        const REAL dx = REAL(t - double(long(t))) * 7.0f, dy = REAL(k % 5) * 0.23f;
        GraphicsPath path;
        AddRoundRect(path, RectF(c.rect.X + dx, c.rect.Y + dy, c.rect.Width, c.rect.Height), 5.0f);
        PathGradientBrush brush(&path);
        brush.SetCenterColor(Color(c.centre));
        Color surround[4] = {Color(c.surround[0]), Color(c.surround[1]), Color(c.surround[2]), Color(c.surround[3])};
        INT n = 4;
        brush.SetSurroundColors(surround, &n);
        int x = 0, y = 0;
        cairo_surface_t* fan =
            detail::RasterizePathGradient(brush, identity, detail::DeviceRect{-1000, -1000, 1000, 1000}, &x, &y);
        if (fan == nullptr) {
            Hash(h, 0xDEADu);
            continue;
        }
        cairo_surface_flush(fan);
        const int w = cairo_image_surface_get_width(fan), hgt = cairo_image_surface_get_height(fan);
        const int stride = cairo_image_surface_get_stride(fan);
        const unsigned char* data = cairo_image_surface_get_data(fan);
        Hash(h, std::uint32_t(w));
        Hash(h, std::uint32_t(hgt));
        Hash(h, std::uint32_t(x));
        Hash(h, std::uint32_t(y));
        for (int row = 0; row < hgt; ++row) {
            const auto* p = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(row) * stride);
            for (int col = 0; col < w; ++col) {
                Hash(h, p[col]);
            }
        }
        cairo_surface_destroy(fan);
    }
    return h;
}

class PathGradientRasterTest : public DrawingTest {};

TEST_F(PathGradientRasterTest, TheFanKeepsItsPixels) {
    const struct {
        FanCase fan;
        std::uint64_t hash;
    } cases[] = {
        // the slider's thumb, enabled and pressed
        {{RectF(10.2f, 20.5f, 60.0f, 60.0f), 0x9BFFFFFF, {0xC8E3F3FF, 0x8CBDCDE9, 0xC86796A1, 0xC84C7692}},
         0xadd4b1e925f4ff76ull},
        {{RectF(3.7f, 2.1f, 23.0f, 97.0f), 0x9BFF0000, {0xC8E3F3FF, 0x8C00FF00, 0xC86796A1, 0xC84C7692}},
         0x5684621407ee90e8ull},
        // strong contrasts, which the grown rim carries past 0 and 255
        {{RectF(0.4f, 0.9f, 12.0f, 9.0f), 0xFF000000, {0xFFFFFFFF, 0x00FF00FF, 0xFF00FF00, 0x80FF0000}},
         0xcd6fb6cef8b56f15ull},
        {{RectF(5.5f, 7.25f, 140.0f, 31.0f), 0x00FFFFFF, {0xFF0000FF, 0xFFFFFF00, 0x10000000, 0xFFFFFFFF}},
         0x976cd8c7c2776faeull},
    };
    for (const auto& c : cases) {
        const std::uint64_t h = FanHash(c.fan, 40);
        EXPECT_EQ(h, c.hash) << "case " << (&c - cases) << std::hex << ": 0x" << h;
    }
}

}  // namespace
}  // namespace travik_test
