// The path gradient's fan, rasterised alone: its rows stepped from one to the next and their short pieces shaded
// four pixels at a time give the pixels of the rows worked out one by one and shaded one pixel at a time, to the
// bit, for thumbs of several sizes and colour sets (some overshooting 0..255 in the grown rim) at many sub-pixel
// places.

#include "DrawingTest.h"
#include "internal/PathGradientRaster.h"

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace travik_test {
namespace {

struct FanCase {
    RectF rect;
    ARGB centre;
    ARGB surround[4];
};

// How the fan is seen: its transform to device pixels and the device pixels it is limited to.
struct FanView {
    double scale;
    double angle;  // radians
    detail::DeviceRect limit;
};

// The fan of a rounded rectangle's path gradient, alone, as premultiplied pixels with its size and origin.
std::vector<std::uint32_t> Fan(const FanCase& c, const FanView& view, REAL dx, REAL dy, detail::FanShading shading) {
    GraphicsPath path;
    AddRoundRect(path, RectF(c.rect.X + dx, c.rect.Y + dy, c.rect.Width, c.rect.Height), 5.0f);
    PathGradientBrush brush(&path);
    brush.SetCenterColor(Color(c.centre));
    Color surround[4] = {Color(c.surround[0]), Color(c.surround[1]), Color(c.surround[2]), Color(c.surround[3])};
    INT n = 4;
    brush.SetSurroundColors(surround, &n);
    cairo_matrix_t toDevice;
    cairo_matrix_init_scale(&toDevice, view.scale, view.scale);
    cairo_matrix_rotate(&toDevice, view.angle);
    int x = 0, y = 0;
    cairo_surface_t* fan = detail::RasterizePathGradient(brush, toDevice, view.limit, &x, &y, shading);
    std::vector<std::uint32_t> out;
    if (fan == nullptr) {
        return out;
    }
    cairo_surface_flush(fan);
    const int w = cairo_image_surface_get_width(fan), h = cairo_image_surface_get_height(fan);
    const int stride = cairo_image_surface_get_stride(fan);
    const unsigned char* data = cairo_image_surface_get_data(fan);
    out = {std::uint32_t(w), std::uint32_t(h), std::uint32_t(x), std::uint32_t(y)};
    for (int row = 0; row < h; ++row) {
        const auto* p = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(row) * stride);
        out.insert(out.end(), p, p + w);
    }
    cairo_surface_destroy(fan);
    return out;
}

class PathGradientRasterTest : public DrawingTest {};

TEST_F(PathGradientRasterTest, FourPixelStepsGiveThePixelsOfThePixelLoops) {
    const FanCase cases[] = {
        // the slider's thumb, enabled and pressed
        {RectF(10.2f, 20.5f, 60.0f, 60.0f), 0x9BFFFFFF, {0xC8E3F3FF, 0x8CBDCDE9, 0xC86796A1, 0xC84C7692}},
        {RectF(3.7f, 2.1f, 23.0f, 97.0f), 0x9BFF0000, {0xC8E3F3FF, 0x8C00FF00, 0xC86796A1, 0xC84C7692}},
        // strong contrasts, which the grown rim carries past 0 and 255
        {RectF(0.4f, 0.9f, 12.0f, 9.0f), 0xFF000000, {0xFFFFFFFF, 0x00FF00FF, 0xFF00FF00, 0x80FF0000}},
        {RectF(5.5f, 7.25f, 140.0f, 31.0f), 0x00FFFFFF, {0xFF0000FF, 0xFFFFFF00, 0x10000000, 0xFFFFFFFF}},
    };
    const FanView views[] = {
        {1.0, 0.0, {-1000, -1000, 1000, 1000}},
        // scaled and turned: sides of every slope
        {1.25, 0.3, {-1000, -1000, 1000, 1000}},
        // cut on every side by the limit: rows and spans that start at its edges
        {1.0, 0.0, {9, 24, 40, 60}},
    };
    for (const FanView& view : views) {
        for (const FanCase& c : cases) {
            for (int k = 0; k < 40; ++k) {  // sub-pixel places
                const double t = double(k) * 0.6180339887498949;
                const REAL dx = REAL(t - double(long(t))) * 7.0f, dy = REAL(k % 5) * 0.23f;
                const auto vector = Fan(c, view, dx, dy, detail::FanShading::Vector);
                if (&view != &views[2]) {
                    ASSERT_FALSE(vector.empty());
                }
                ASSERT_TRUE(vector == Fan(c, view, dx, dy, detail::FanShading::PixelByPixel))
                    << "view " << (&view - views) << ", case " << (&c - cases) << " at " << dx << ", " << dy;
            }
        }
    }
}

}  // namespace
}  // namespace travik_test
