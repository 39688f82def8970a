// The caches of shape pictures and text layouts change no pixel: slider pictures drawn with the caches off, then
// three times with them on (shapes first seen, then put in the cache, then served by it), on new and on already painted
// bitmaps, at several sizes, thumb places, states and scales, compare byte for byte.

#include "DrawingTest.h"
#include "internal/Context.h"

#include <cstdio>
#include <vector>

namespace travik_test {
namespace {

struct Scene {
    int width;
    int height;
    float scale;   // a world transform, as a graphics at another resolution
    float thumb;   // the thumb's place along the track, 0 to 1
    ARGB centre;   // the thumb's centre colour, by state
    ARGB second;   // its second surround colour, by state
    bool focused;  // the dashed focus outline inside the thumb
    const WCHAR* value;
};

// The control's drawing steps: body, value box, slider area with its caption, thumb with its focus outline.
void Paint(Graphics& g, const Scene& s) {
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    g.ResetTransform();
    g.ScaleTransform(s.scale, s.scale);
    const REAL w = REAL(s.width) / s.scale, h = REAL(s.height) / s.scale;
    const REAL m = h * 0.05f + 0.5f;
    const RectF body(m, m, w - 2 * m, h - 2 * m);
    GraphicsPath path(FillModeAlternate);
    Pen pen(Color(0xFF000000), 1.0f);

    AddRoundRect(path, body, 5.0f);
    LinearGradientBrush gradient(body, Color(0xFFC0D0FF), Color(0xFFFFFFFF), 90.0f, FALSE);
    gradient.SetWrapMode(WrapModeTile);
    gradient.SetBlendTriangularShape(0.35f, 1.0f);
    g.FillPath(&gradient, &path);
    g.DrawPath(&pen, &path);

    StringFormat format;
    format.SetAlignment(StringAlignmentCenter);
    format.SetLineAlignment(StringAlignmentCenter);
    Font font(L"DejaVu Sans", std::max(4.0f, body.Height * 0.3f), FontStyleRegular, UnitWorld);
    SolidBrush black(Color(0xFF000000));
    SolidBrush box(Color(0xB4FFFFFF));

    const RectF valueBox(body.X + 4.3f, body.Y + 3.7f, body.Width * 0.2f, body.Height - 7.4f);
    AddRoundRect(path, valueBox, 5.0f);
    g.FillPath(&box, &path);
    g.DrawPath(&pen, &path);
    g.DrawString(s.value, -1, &font, valueBox, &format, &black);

    const RectF area(valueBox.GetRight() + 4.1f, valueBox.Y, body.GetRight() - valueBox.GetRight() - 8.2f,
                     valueBox.Height);
    AddRoundRect(path, area, 5.0f);
    g.FillPath(&box, &path);
    g.DrawPath(&pen, &path);
    g.DrawString(L"Test", -1, &font, area, &format, &black);

    const REAL tw = std::max(6.0f, area.Height * 0.4f);
    const RectF thumb(area.X + (area.Width - tw) * s.thumb, area.Y + 1.3f, tw, area.Height - 2.6f);
    AddRoundRect(path, thumb, 5.0f);
    PathGradientBrush fan(&path);
    fan.SetCenterColor(Color(s.centre));
    Color surround[4] = {Color(0xC8E3F3FF), Color(s.second), Color(0xC86796A1), Color(0xC84C7692)};
    INT n = 4;
    fan.SetSurroundColors(surround, &n);
    g.FillPath(&fan, &path);
    g.DrawPath(&pen, &path);
    if (s.focused) {
        Pen dashed(Color(0xFF000000), 1.0f);
        dashed.SetDashStyle(DashStyleDash);
        AddRoundRect(path, RectF(thumb.X + 3, thumb.Y + 3, thumb.Width - 6, thumb.Height - 6), 5.0f);
        g.DrawPath(&dashed, &path);
    }
}

// The picture's pixels, premultiplied as stored.
std::vector<std::uint32_t> Pixels(Bitmap& bitmap) {
    BitmapData data{};
    Rect all(0, 0, INT(bitmap.GetWidth()), INT(bitmap.GetHeight()));
    std::vector<std::uint32_t> out;
    if (bitmap.LockBits(&all, ImageLockModeRead, PixelFormat32bppPARGB, &data) != Ok) {
        return out;
    }
    for (UINT y = 0; y < data.Height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(data.Scan0) +
                                                                 std::ptrdiff_t(y) * data.Stride);
        out.insert(out.end(), row, row + data.Width);
    }
    bitmap.UnlockBits(&data);
    return out;
}

// Byte for byte, or where and by how much the pictures first differ.
::testing::AssertionResult SamePixels(const std::vector<std::uint32_t>& actual,
                                      const std::vector<std::uint32_t>& expected, int width) {
    if (actual.size() != expected.size()) {
        return ::testing::AssertionFailure() << "sizes " << actual.size() << " and " << expected.size();
    }
    std::size_t differ = 0, first = 0;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] != expected[i] && differ++ == 0) {
            first = i;
        }
    }
    if (differ == 0) {
        return ::testing::AssertionSuccess();
    }
    char text[128];
    std::snprintf(text, sizeof text, "%zu pixels differ, the first at (%zu, %zu): 0x%08X for 0x%08X", differ,
                  first % std::size_t(width), first / std::size_t(width), unsigned(actual[first]),
                  unsigned(expected[first]));
    return ::testing::AssertionFailure() << text;
}

enum class Ground { New, Cleared, ClearedTransparent, Spotted };

// One picture on a new bitmap, or on one already painted: all over (a translucent clear), made transparent again
// by a clear, or in spots.
std::vector<std::uint32_t> Render(const Scene& s, Ground ground) {
    Bitmap bitmap(s.width, s.height, PixelFormat32bppARGB);
    if (ground == Ground::Spotted) {
        for (int x = 0; x < s.width; x += 7) {
            bitmap.SetPixel(x, (x * 3) % s.height, Color(0x80336699));
        }
    }
    Graphics g(&bitmap);
    if (ground == Ground::Cleared) {
        g.Clear(Color(0x40806040));
    } else if (ground == Ground::ClearedTransparent) {
        g.Clear(Color(0x00000000));
    }
    Paint(g, s);
    return Pixels(bitmap);
}

class CacheIdentityTest : public DrawingTest {
protected:
    void TearDown() override {
        detail::Context::Get().SetCachesEnabled(true);
        DrawingTest::TearDown();
    }
};

TEST_F(CacheIdentityTest, SliderPicturesAreTheSameWithAndWithoutTheCaches) {
    const Scene scenes[] = {
        {442, 140, 1.0f, 0.0f, 0x9BFFFFFF, 0x8CBDCDE9, false, L"-0.567894"},
        {442, 140, 1.0f, 0.37f, 0x9BFF0000, 0x8C00FF00, true, L"0.123456"},
        {442, 140, 1.0f, 1.0f, 0x9B00FF00, 0x8CFF6400, false, L"1.000000"},
        {230, 23, 1.0f, 0.5f, 0x9BFFFFFF, 0x8CBDCDE9, true, L"0.5"},
        {230, 23, 1.0f, 0.8133f, 0x00FFFFFF, 0x8CBDCDE9, false, L"-1"},
        {663, 210, 1.5f, 0.2519f, 0x9BFF0000, 0x8C00FF00, true, L"42"},
        {884, 280, 2.0f, 0.666f, 0x9B00FF00, 0x8CFF6400, false, L"-0.000001"},
        {17, 9, 1.0f, 0.5f, 0x9BFFFFFF, 0x8CBDCDE9, false, L"7"},
    };
    for (Ground ground : {Ground::New, Ground::Cleared, Ground::ClearedTransparent, Ground::Spotted}) {
        for (const Scene& s : scenes) {
            SCOPED_TRACE(testing::Message() << s.width << " x " << s.height << " at " << s.scale << ", thumb "
                                            << s.thumb << ", ground " << int(ground));
            detail::Context::Get().SetCachesEnabled(false);
            const auto direct = Render(s, ground);
            detail::Context::Get().SetCachesEnabled(true);
            const auto first = Render(s, ground);  // shapes seen once are drawn directly
            const auto filling = Render(s, ground);
            const auto served = Render(s, ground);
            ASSERT_EQ(direct.size(), std::size_t(s.width) * std::size_t(s.height));
            EXPECT_TRUE(SamePixels(first, direct, s.width)) << "the first picture with the caches on";
            EXPECT_TRUE(SamePixels(filling, direct, s.width)) << "the picture that fills the caches";
            EXPECT_TRUE(SamePixels(served, direct, s.width)) << "the picture served by the caches";
        }
    }
}

TEST_F(CacheIdentityTest, ShapePicturesStayWithinTheirBudget) {
    // Ever new places of a large shape: the least recently used pictures leave.
    detail::ShapeCache& cache = detail::Context::Get().Shapes();
    Bitmap bitmap(600, 400, PixelFormat32bppARGB);
    Graphics g(&bitmap);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    SolidBrush brush(Color(0x80FF0000));
    for (int i = 0; i < 200; ++i) {
        GraphicsPath path;
        AddRoundRect(path, RectF(1.0f + REAL(i) / 200.0f, 1.0f, 500.0f, 300.0f), 5.0f);
        // A shape's picture is made when it is drawn a second time.
        ASSERT_EQ(g.FillPath(&brush, &path), Ok);
        ASSERT_EQ(g.FillPath(&brush, &path), Ok);
        ASSERT_LE(cache.Bytes(), cache.Budget());
    }
    EXPECT_GT(cache.Size(), 1u);
    // The latest shape is served from the cache and is what drawing it directly gives.
    GraphicsPath last;
    AddRoundRect(last, RectF(1.0f + 199.0f / 200.0f, 1.0f, 500.0f, 300.0f), 5.0f);
    Bitmap a(600, 400, PixelFormat32bppARGB), b(600, 400, PixelFormat32bppARGB);
    Graphics ga(&a), gb(&b);
    ga.SetSmoothingMode(SmoothingModeAntiAlias);
    gb.SetSmoothingMode(SmoothingModeAntiAlias);
    ASSERT_EQ(ga.FillPath(&brush, &last), Ok);
    detail::Context::Get().SetCachesEnabled(false);
    ASSERT_EQ(gb.FillPath(&brush, &last), Ok);
    EXPECT_EQ(cache.Size(), 0u) << "disabling empties the cache";
    EXPECT_TRUE(Pixels(a) == Pixels(b));
}

}  // namespace
}  // namespace travik_test
