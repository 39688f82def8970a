// The caches of shape pictures and text layouts change no pixel: slider pictures drawn with the caches off, then
// three times with them on (shapes first seen, then put in the cache, then served by it), on new and on already painted
// bitmaps, at several sizes, thumb places, states and scales, compare byte for byte. Likewise images laid at whole
// pixels, which the layer then blends by hand, against Cairo's own compositing; new bitmaps whose drawing is held
// back until it is read, with kept pictures of repeated frames, read every way and in the middle of the drawing; and
// texts in several styles, clips, colours and transforms.

#include "DeviceContext.h"
#include "GdiplusInterop.h"
#include "DrawingTest.h"
#include "internal/Context.h"
#include "internal/DeferredDrawing.h"
#include "internal/DrawnArea.h"
#include "internal/GraphicsState.h"
#include "internal/ImageStore.h"

#include <cairo.h>

#include <cmath>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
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

// The control's drawing steps: body, value box, slider area with its caption, thumb with its focus outline; shift
// moves all of it by a world translation.
void Paint(Graphics& g, const Scene& s, REAL shift = 0) {
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    g.ResetTransform();
    g.ScaleTransform(s.scale, s.scale);
    g.TranslateTransform(shift, shift);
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

TEST_F(CacheIdentityTest, EllipsesAreTheSameWithAndWithoutTheCaches) {
    // Shapes that the layer builds itself, not from a path of the caller's, on a painted ground.
    const auto render = [] {
        Bitmap bitmap(120, 80, PixelFormat32bppARGB);
        Graphics g(&bitmap);
        g.Clear(Color(0x40806040));
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        SolidBrush fill(Color(0xB4FFFFFF));
        Pen pen(Color(0xFF000000), 1.5f);
        g.FillEllipse(&fill, 10.3f, 7.6f, 90.0f, 60.0f);
        g.DrawEllipse(&pen, 10.3f, 7.6f, 90.0f, 60.0f);
        return Pixels(bitmap);
    };
    detail::Context::Get().SetCachesEnabled(false);
    const auto direct = render();
    detail::Context::Get().SetCachesEnabled(true);
    for (int pass = 0; pass < 3; ++pass) {  // first seen, filling the cache, served by it
        EXPECT_TRUE(SamePixels(render(), direct, 120)) << "pass " << pass;
    }
    EXPECT_GT(detail::Context::Get().Shapes().Size(), 0u) << "the ellipses were served by the cache";
}

TEST_F(CacheIdentityTest, ShapePicturesStayWithinTheirBudget) {
    // Ever new places of a large shape: the least recently used pictures leave.
    detail::ShapeCache& cache = detail::Context::Get().Shapes();
    Bitmap bitmap(600, 400, PixelFormat32bppARGB);
    Graphics g(&bitmap);
    // Read once, the bitmap draws every shape at once instead of holding its drawing back.
    ASSERT_EQ(g.Flush(), Ok);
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
    ASSERT_EQ(ga.Flush(), Ok);  // drawn now, while the cache serves
    detail::Context::Get().SetCachesEnabled(false);
    ASSERT_EQ(gb.FillPath(&brush, &last), Ok);
    EXPECT_EQ(cache.Size(), 0u) << "disabling empties the cache";
    EXPECT_TRUE(Pixels(a) == Pixels(b));
}

TEST_F(CacheIdentityTest, PointsAreNamedAsCairoHoldsThem) {
    // A movable shape is named by its points worked out as Cairo converts them; on a table of transforms and of
    // points (random ones, and halves of 1/256, where the rounding ties), each must be the point Cairo holds.
    const cairo_matrix_t transforms[] = {
        {1, 0, 0, 1, 0, 0},
        {1, 0, 0, 1, 0.3, -0.2},
        {1.5, 0, 0, 1.5, 0, 0},
        {1.37, 0, 0, 1.37, -12.25, 7.1},
        {1.1, 0.6, -0.6, 1.1, 40.5, -3.75},
    };
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_t* cr = cairo_create(surface);
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed;
    };
    for (const cairo_matrix_t& m : transforms) {
        for (int i = 0; i < 4000; ++i) {
            const float x = i % 2 == 0 ? float(int(next() % 1536000) - 768000) / 512.0f
                                       : float(double(next()) / 4294967296.0 * 6000.0 - 3000.0);
            const float y = float(double(next()) / 4294967296.0 * 6000.0 - 3000.0);
            cairo_set_matrix(cr, &m);
            cairo_new_path(cr);
            cairo_move_to(cr, x, y);
            cairo_identity_matrix(cr);
            cairo_path_t* path = cairo_copy_path(cr);
            ASSERT_EQ(path->num_data, 2);
            double dx = x, dy = y;
            cairo_matrix_transform_point(&m, &dx, &dy);
            EXPECT_EQ(detail::FixedCoordinate(dx), std::lround(path->data[1].point.x * 256.0)) << x << ", " << y;
            EXPECT_EQ(detail::FixedCoordinate(dy), std::lround(path->data[1].point.y * 256.0)) << x << ", " << y;
            cairo_path_destroy(path);
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

struct MovedShape {
    const char* name;
    float scale;  // a world scale, as a graphics at another resolution
    ARGB fill;    // 0: not filled
    float pen;    // 0: not outlined
    bool dashed;
};

TEST_F(CacheIdentityTest, ShapesMovedByWholePixelsAreLaidFromOnePicture) {
    // A thumb-like outline whose points are multiples of 1/64, so that its points keep their places relative to one
    // another and to the pixel grid when it moves by whole pixels: its picture from one place serves the others,
    // and where it passes the image's edge, those where it is cut alike.
    const MovedShape shapes[] = {
        {"outline", 1.0f, 0, 1.0f, false},
        {"translucent fill", 1.0f, 0xB4FFFFFF, 0, false},
        {"opaque fill, wide outline", 1.0f, 0xFF336699, 2.5f, false},
        {"dashed outline, scaled", 1.5f, 0, 1.0f, true},
    };
    struct Place {
        float x;  // world units: moves by multiples of 2 are whole pixels at both scales
        float y;
        int servedBy;  // the earlier place whose picture serves this one (same sub-pixel phase, same cut), or -1
    };
    const Place places[] = {
        {30.328125f, 20.75f, -1}, {68.328125f, 20.75f, 0},   {30.328125f, 32.75f, 0},
        {154.328125f, 64.75f, 0}, {30.359375f, 20.75f, -1},   // another phase
        {-7.671875f, 20.75f, -1}, {280.328125f, 20.75f, -1},  // cut by the image's edges
        {60.328125f, 0.75f, -1},  {100.328125f, 0.75f, 7},    // cut by the top edge alike
    };
    const auto render = [](const MovedShape& m, const Place& at, Ground ground) {
        Bitmap bitmap(300, 140, PixelFormat32bppARGB);
        Graphics g(&bitmap);
        // Read once, the bitmap draws every shape at once, through the shape cache.
        EXPECT_EQ(g.Flush(), Ok);
        if (ground == Ground::Cleared) {
            g.Clear(Color(0x40806040));
        }
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        g.ScaleTransform(m.scale, m.scale);
        GraphicsPath path;
        const float x = at.x, y = at.y;
        path.AddBezier(x, y + 5, x, y + 2.25f, x + 2.25f, y, x + 5, y);
        path.AddLine(x + 5, y, x + 16.5f, y);
        path.AddBezier(x + 16.5f, y, x + 19.25f, y, x + 21.5f, y + 2.25f, x + 21.5f, y + 5);
        path.AddLine(x + 21.5f, y + 5, x + 21.5f, y + 13.5f);
        path.AddBezier(x + 21.5f, y + 13.5f, x + 21.5f, y + 16.25f, x + 19.25f, y + 18.5f, x + 16.5f, y + 18.5f);
        path.AddLine(x + 16.5f, y + 18.5f, x + 5, y + 18.5f);
        path.AddBezier(x + 5, y + 18.5f, x + 2.25f, y + 18.5f, x, y + 16.25f, x, y + 13.5f);
        path.CloseFigure();
        if (m.fill != 0) {
            SolidBrush brush{Color(m.fill)};
            EXPECT_EQ(g.FillPath(&brush, &path), Ok);
        }
        if (m.pen > 0) {
            Pen pen(Color(0xFF000000), m.pen);
            if (m.dashed) {
                pen.SetDashStyle(DashStyleDash);
            }
            EXPECT_EQ(g.DrawPath(&pen, &path), Ok);
        }
        return Pixels(bitmap);
    };
    detail::ShapeCache& cache = detail::Context::Get().Shapes();
    for (Ground ground : {Ground::New, Ground::Cleared}) {
        for (const MovedShape& m : shapes) {
            SCOPED_TRACE(testing::Message() << m.name << ", ground " << int(ground));
            detail::Context::Get().SetCachesEnabled(false);
            std::vector<std::vector<std::uint32_t>> direct;
            for (const Place& at : places) {
                direct.push_back(render(m, at, ground));
            }
            detail::Context::Get().SetCachesEnabled(true);
            render(m, places[0], ground);  // seen once: drawn directly
            EXPECT_TRUE(SamePixels(render(m, places[0], ground), direct[0], 300)) << "the picture made";
            for (std::size_t i = 0; i < std::size(places); ++i) {
                SCOPED_TRACE(testing::Message() << "place " << i);
                const std::size_t pictures = cache.Size();
                EXPECT_TRUE(SamePixels(render(m, places[i], ground), direct[i], 300));
                EXPECT_TRUE(SamePixels(render(m, places[i], ground), direct[i], 300)) << "again";
                if (places[i].servedBy >= 0) {
                    EXPECT_EQ(cache.Size(), pictures) << "laid from the picture of place " << places[i].servedBy;
                }
            }
        }
    }
}

struct TextCase {
    const WCHAR* text;
    RectF rect;
    int style;
    int flags;
    ARGB colour;
    float scale;  // a world scale, as a graphics at another resolution
    TextRenderingHint hint;
    bool gradient;  // a path-gradient brush, whose centre colour the glyphs take
};

TEST_F(CacheIdentityTest, TextsAreTheSameWithAndWithoutTheCaches) {
    // Texts in several styles, clips, colours, hints and a scale, with the layouts cached or not, each drawn on a new
    // bitmap and on painted ones, with a translucent shape over it afterwards (laid by the shape cache).
    const TextCase cases[] = {
        {L"0.618034", RectF(10.3f, 5.7f, 80.0f, 24.0f), FontStyleRegular, 0, 0xFF000000, 1.0f,
         TextRenderingHintSystemDefault, false},
        {L"Underlined and struck", RectF(3.5f, 30.25f, 150.0f, 20.0f), FontStyleUnderline | FontStyleStrikeout, 0,
         0xC0203040, 1.0f, TextRenderingHintAntiAlias, false},
        {L"Wrapped over lines that do not all show in the box", RectF(100.4f, 2.0f, 70.0f, 33.0f), FontStyleItalic, 0,
         0xFF102030, 1.0f, TextRenderingHintAntiAliasGridFit, false},
        {L"Cut by the box", RectF(20.0f, 50.6f, 35.5f, 9.5f), FontStyleBold, StringFormatFlagsNoWrap, 0x80FF0000, 1.0f,
         TextRenderingHintSystemDefault, false},
        {L"Not cut", RectF(150.0f, 60.0f, 10.0f, 5.0f), FontStyleRegular,
         StringFormatFlagsNoClip | StringFormatFlagsNoWrap, 0xFF000000, 1.0f, TextRenderingHintSingleBitPerPixelGridFit,
         false},
        {L"Scaled", RectF(60.0f, 30.0f, 60.0f, 20.0f), FontStyleRegular, 0, 0xFF000000, 1.37f,
         TextRenderingHintSystemDefault, true},
        {L"   ", RectF(5.0f, 5.0f, 40.0f, 20.0f), FontStyleRegular, 0, 0xFF000000, 1.0f, TextRenderingHintSystemDefault,
         false},
    };
    const auto render = [](const TextCase& c, Ground ground) {
        Bitmap bitmap(200, 80, PixelFormat32bppARGB);
        Graphics g(&bitmap);
        if (ground == Ground::Cleared) {
            g.Clear(Color(0x40806040));
        } else if (ground == Ground::Spotted) {
            g.Clear(Color(0xFFE0E8F0));
        }
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        g.SetTextRenderingHint(c.hint);
        g.TranslateTransform(0.3f, -0.2f);
        g.ScaleTransform(c.scale, c.scale);
        StringFormat format(c.flags);
        format.SetAlignment(StringAlignmentCenter);
        format.SetLineAlignment(StringAlignmentCenter);
        Font font(L"DejaVu Sans", 13.0f, c.style, UnitPixel);
        SolidBrush solid{Color(c.colour)};
        GraphicsPath outline;
        AddRoundRect(outline, c.rect, 3.0f);
        PathGradientBrush fan(&outline);
        fan.SetCenterColor(Color(c.colour));
        const Brush* brush = c.gradient ? static_cast<const Brush*>(&fan) : &solid;
        EXPECT_EQ(g.DrawString(c.text, -1, &font, c.rect, &format, brush), Ok);
        SolidBrush veil(Color(0x60FFFFFF));
        g.FillPath(&veil, &outline);
        return Pixels(bitmap);
    };
    for (Ground ground : {Ground::New, Ground::Cleared, Ground::Spotted}) {
        for (const TextCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "text " << (&c - cases) << ", ground " << int(ground));
            detail::Context::Get().SetCachesEnabled(false);
            const auto direct = render(c, ground);
            detail::Context::Get().SetCachesEnabled(true);
            for (int pass = 0; pass < 3; ++pass) {  // first seen, filling the cache, served by it
                EXPECT_TRUE(SamePixels(render(c, ground), direct, 200)) << "pass " << pass;
            }
        }
    }
}

// Premultiplied pixels of every alpha, with runs of transparent and of opaque ones, from a seed.
void Noise(unsigned char* data, int stride, int width, int height, std::uint32_t seed) {
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            std::uint32_t a = seed >> 24;
            if ((x / 9 + y) % 5 == 0) {
                a = 0;
            } else if ((x / 11 + y) % 7 == 0) {
                a = 255;
            }
            std::uint32_t p = a << 24;
            for (int shift = 0; shift < 24; shift += 8) {
                p |= ((seed >> (shift / 2 + 3)) % (a + 1)) << shift;
            }
            row[x] = p;
        }
    }
}

void Noise(Bitmap& bitmap, std::uint32_t seed) {
    BitmapData data{};
    Rect all(0, 0, INT(bitmap.GetWidth()), INT(bitmap.GetHeight()));
    ASSERT_EQ(bitmap.LockBits(&all, ImageLockModeWrite, PixelFormat32bppPARGB, &data), Ok);
    Noise(static_cast<unsigned char*>(data.Scan0), data.Stride, INT(data.Width), INT(data.Height), seed);
    bitmap.UnlockBits(&data);
}

struct Placement {
    REAL x;
    REAL y;
    REAL shiftX;  // a world translation before the image is drawn
    REAL shiftY;
    bool clipped;  // a clip of the graphics' own on top
};

TEST_F(CacheIdentityTest, LongTextsAreLaidOutOnceAndMeasureAsWithoutTheCaches) {
    // Texts whose layouts are too big for the layout cache, measured as a slider measures its caption at every
    // paint, with a short text (a new value) measured between: after the first measures, none is laid out again.
    std::wstring words(1 << 20, L'x');
    for (std::size_t i = 5; i < words.size(); i += 6) {
        words[i] = L' ';
    }
    const struct {
        const char* name;
        std::size_t length;
        RectF rect;
        INT flags;
    } cases[] = {
        {"its key within the cache's budget, its visible lines laid out", 50000, RectF(3, 2, 442, 140), 0},
        {"its key past the cache's budget", std::size_t(1) << 20, RectF(3, 2, 442, 140), 0},
        {"laid out whole in a tall box", 50000, RectF(0, 0, 3000, 20000), 0},
        {"laid out whole on one line", 20000, RectF(0, 0, 0, 0), StringFormatFlagsNoWrap},
    };
    Bitmap bitmap(40, 40, PixelFormat32bppARGB);
    Graphics g(&bitmap);
    Font font(L"DejaVu Sans", 12.0f, FontStyleRegular, UnitPixel);
    struct Measured {
        RectF box;
        INT fitted = -1;
        INT lines = -1;
        bool operator==(const Measured& o) const { return box.Equals(o.box) && fitted == o.fitted && lines == o.lines; }
    };
    for (const auto& c : cases) {
        StringFormat format(c.flags);
        format.SetAlignment(StringAlignmentCenter);
        format.SetLineAlignment(StringAlignmentCenter);
        const auto measure = [&](const std::wstring& text) {
            Measured m;
            EXPECT_EQ(
                g.MeasureString(text.c_str(), INT(text.size()), &font, c.rect, &format, &m.box, &m.fitted, &m.lines),
                Ok);
            return m;
        };
        const std::wstring text = words.substr(0, c.length);
        detail::Context::Get().SetCachesEnabled(false);
        const Measured expected = measure(text);
        detail::Context::Get().SetCachesEnabled(true);
        std::uint64_t laidOut = 0;
        for (int paint = 0; paint < 4; ++paint) {
            if (paint == 2) {
                laidOut = detail::Context::Get().LayoutsMade();
            }
            EXPECT_EQ(measure(text), expected) << c.name << ", measure " << paint;
            measure(L"0." + std::to_wstring(paint));
        }
        EXPECT_EQ(detail::Context::Get().LayoutsMade() - laidOut, 2u) << c.name << ": only the short texts";
    }
}

TEST_F(CacheIdentityTest, ImagesLaidAtWholePixelsAreTheSameAsCairoLaysThem) {
    const Placement placements[] = {
        {0, 0, 0, 0, false}, {17, 9, 0, 0, false},    {-7, -5, 0, 0, false},   {150, 60, 0, 0, false},
        {5, 6, 3, 4, false}, {10.5f, 3, 0, 0, false}, {4, 4, 0.25f, 0, false}, {12, 8, 0, 0, true},
    };
    Bitmap image(90, 70, PixelFormat32bppARGB);
    Noise(image, 7);
    for (int target = 0; target < 3; ++target) {  // a new bitmap, a painted bitmap, a device context with a clip
        for (const Placement& p : placements) {
            SCOPED_TRACE(testing::Message() << "target " << target << ", at " << p.x << ", " << p.y << " shifted "
                                            << p.shiftX << ", " << p.shiftY << (p.clipped ? ", clipped" : ""));
            std::vector<std::uint32_t> pictures[2];
            for (int cached = 0; cached < 2; ++cached) {
                detail::Context::Get().SetCachesEnabled(cached == 1);
                const auto draw = [&](Graphics& g) {
                    g.TranslateTransform(p.shiftX, p.shiftY);
                    if (p.clipped) {
                        g.SetClip(RectF(20, 15, 100, 30));
                    }
                    ASSERT_EQ(g.DrawImage(&image, p.x, p.y, 90.0f, 70.0f), Ok);
                };
                if (target < 2) {
                    Bitmap bitmap(200, 100, PixelFormat32bppARGB);
                    if (target == 1) {
                        Noise(bitmap, 11);
                    }
                    {
                        Graphics g(&bitmap);
                        draw(g);
                    }
                    pictures[cached] = Pixels(bitmap);
                } else {
                    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 100);
                    cairo_surface_flush(surface);
                    Noise(cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface), 200, 100, 13);
                    cairo_surface_mark_dirty(surface);
                    HDC__ dc;
                    dc.surface = surface;
                    dc.originX = 13;
                    dc.originY = 7;
                    dc.clip = cairo_region_create();
                    const cairo_rectangle_int_t parts[] = {{0, 0, 60, 50}, {80, 20, 100, 70}};
                    for (const auto& r : parts) {
                        cairo_region_union_rectangle(dc.clip, &r);
                    }
                    {
                        Graphics g(&dc);
                        draw(g);
                    }
                    cairo_surface_flush(surface);
                    const unsigned char* data = cairo_image_surface_get_data(surface);
                    for (int y = 0; y < 100; ++y) {
                        const auto* row = reinterpret_cast<const std::uint32_t*>(
                            data + std::ptrdiff_t(y) * cairo_image_surface_get_stride(surface));
                        pictures[cached].insert(pictures[cached].end(), row, row + 200);
                    }
                    cairo_region_destroy(dc.clip);
                    cairo_surface_destroy(surface);
                }
            }
            ASSERT_EQ(pictures[0].size(), 200u * 100u);
            EXPECT_TRUE(SamePixels(pictures[1], pictures[0], 200));
        }
    }
}

// --- Held-back drawing of new bitmaps ---------------------------------------------------------------------------

// The bitmap laid on a painted target as a paint lays its picture on the window: at whole pixels (the layer's own
// blend) and at a fractional place (Cairo's).
std::vector<std::uint32_t> Laid(Bitmap& picture) {
    const int w = INT(picture.GetWidth()) + 8, h = INT(picture.GetHeight()) + 6;
    Bitmap target(w, h, PixelFormat32bppARGB);
    {
        Graphics g(&target);
        g.Clear(Color(0x40806040));
        EXPECT_EQ(g.DrawImage(&picture, 3, 2), Ok);
        EXPECT_EQ(g.DrawImage(&picture, 4.5f, 3.25f, REAL(picture.GetWidth()), REAL(picture.GetHeight())), Ok);
    }
    return Pixels(target);
}

// A frame of a scene: the control's steps on a new bitmap, laid on a target.
std::vector<std::uint32_t> Frame(const Scene& s, REAL shift = 0) {
    Bitmap bitmap(s.width, s.height, PixelFormat32bppARGB);
    Graphics g(&bitmap);
    Paint(g, s, shift);
    return Laid(bitmap);
}

TEST_F(CacheIdentityTest, RepeatedFramesAreServedWithTheirOwnPixels) {
    const Scene scenes[] = {
        {442, 140, 1.0f, 0.37f, 0x9BFF0000, 0x8C00FF00, true, L"0.123456"},
        {230, 23, 1.0f, 0.5f, 0x9BFFFFFF, 0x8CBDCDE9, true, L"0.5"},
        {663, 210, 1.5f, 0.2519f, 0x9BFF0000, 0x8C00FF00, true, L"42"},
        {17, 9, 1.0f, 0.5f, 0x9BFFFFFF, 0x8CBDCDE9, false, L"7"},
    };
    for (const Scene& s : scenes) {
        SCOPED_TRACE(testing::Message() << s.width << " x " << s.height);
        // The same frame with one step changed: another value text, another thumb place, another state colour; and
        // all of it moved by the transform.
        Scene text = s, place = s, state = s;
        text.value = L"-9";
        place.thumb = s.thumb + 0.001f;
        state.centre = 0x9B00FF00;
        detail::Context::Get().SetCachesEnabled(false);
        const auto direct = Frame(s);
        const std::vector<std::uint32_t> otherDirect[] = {Frame(text), Frame(place), Frame(state)};
        const auto movedDirect = Frame(s, 0.5f);
        detail::Context::Get().SetCachesEnabled(true);
        for (int pass = 0; pass < 3; ++pass) {  // drawn, then kept, then served
            EXPECT_TRUE(SamePixels(Frame(s), direct, s.width + 8)) << "pass " << pass;
        }
        EXPECT_GT(detail::Context::Get().Pictures().Size(), 0u) << "the repeated frame was kept";
        const Scene* others[] = {&text, &place, &state};
        for (int i = 0; i < 3; ++i) {
            for (int pass = 0; pass < 3; ++pass) {
                EXPECT_TRUE(SamePixels(Frame(*others[i]), otherDirect[i], s.width + 8))
                    << "changed step " << i << ", pass " << pass;
            }
            EXPECT_TRUE(SamePixels(Frame(s), direct, s.width + 8)) << "the first frame again after change " << i;
        }
        for (int pass = 0; pass < 3; ++pass) {  // the same steps under another transform
            EXPECT_TRUE(SamePixels(Frame(s, 0.5f), movedDirect, s.width + 8)) << "moved, pass " << pass;
        }
    }
    EXPECT_LE(detail::Context::Get().Pictures().Bytes(), detail::Context::Get().Pictures().Budget());
}

TEST_F(CacheIdentityTest, ANewBitmapIsClearWhenItsPixelsAreFirstNeeded) {
    // A new bitmap's memory is cleared only when its pixels are needed: it must never show what the memory held
    // (a bitmap of the same size full of noise just went), whether it is read at once, read after its frame was
    // served without drawing it, or drawn on at once.
    Scene s{442, 140, 1.0f, 0.37f, 0x9BFF0000, 0x8C00FF00, true, L"0.37"};
    detail::Context::Get().SetCachesEnabled(false);
    const auto direct = [&] {
        Bitmap bitmap(s.width, s.height, PixelFormat32bppARGB);
        Graphics g(&bitmap);
        Paint(g, s);
        return Pixels(bitmap);
    }();
    detail::Context::Get().SetCachesEnabled(true);
    const std::vector<std::uint32_t> clear(std::size_t(s.width) * std::size_t(s.height), 0u);
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(testing::Message() << "way " << way);
        {
            Bitmap used(s.width, s.height, PixelFormat32bppARGB);
            Noise(used, 5 + std::uint32_t(way));
        }
        Bitmap bitmap(s.width, s.height, PixelFormat32bppARGB);
        if (way == 0) {
            EXPECT_TRUE(SamePixels(Pixels(bitmap), clear, s.width)) << "read at once";
            continue;
        }
        {
            Graphics g(&bitmap);
            if (way == 2) {
                g.Clear(Color(0));  // drawn at once
            }
            Paint(g, s);
        }
        Laid(bitmap);  // served from a kept picture where it can be
        EXPECT_TRUE(SamePixels(Pixels(bitmap), direct, s.width)) << "read after its frame was laid";
    }
}

TEST_F(CacheIdentityTest, FramesOverAFilledRectangleAreServedWithTheirOwnPixels) {
    // A tip's frame: a key-coloured ground filled as a rectangle, a balloon and a text; the same frame with the
    // ground a pixel shorter, and with it one unit bluer. Each is drawn, kept and served in turn.
    const auto frame = [](const RectF& ground, ARGB colour) {
        Bitmap bitmap(120, 40, PixelFormat32bppARGB);
        Graphics g(&bitmap);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        SolidBrush key{Color(colour)};
        g.FillRectangle(&key, ground);
        GraphicsPath path;
        AddRoundRect(path, RectF(4.5f, 3.5f, 100.0f, 30.0f), 5.0f);
        SolidBrush fill(Color(0xE0FFFFE0));
        g.FillPath(&fill, &path);
        Font font(L"DejaVu Sans", 9.0f, FontStyleRegular, UnitWorld);
        SolidBrush ink(Color(0xFF000000));
        g.DrawString(L"12.5", -1, &font, RectF(8, 8, 90, 20), nullptr, &ink);
        return Laid(bitmap);
    };
    const std::pair<RectF, ARGB> cases[] = {{RectF(-1, -1, 122, 42), 0xFFF0FFFF},
                                            {RectF(-1, -1, 122, 40), 0xFFF0FFFF},
                                            {RectF(-1, -1, 122, 42), 0xFFF0FFFE}};
    detail::Context::Get().SetCachesEnabled(false);
    std::vector<std::vector<std::uint32_t>> direct;
    for (const auto& [ground, colour] : cases) {
        direct.push_back(frame(ground, colour));
    }
    detail::Context::Get().SetCachesEnabled(true);
    for (int pass = 0; pass < 3; ++pass) {
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            EXPECT_TRUE(SamePixels(frame(cases[i].first, cases[i].second), direct[i], 128))
                << "case " << i << ", pass " << pass;
        }
    }
    EXPECT_GT(detail::Context::Get().Pictures().Size(), 0u) << "the repeated frames were kept";
}

TEST_F(CacheIdentityTest, FramesWithSomeStepsChangedAreDrawnOnAKeptBackground) {
    // A new value at every frame: its text and the thumb's place change, the other steps stay. Three controls of
    // different sizes and resolutions take turns, as a slider and its tip do in a drag (the large one as the big
    // slider at twice the resolution).
    const Scene scenes[] = {
        {442, 140, 1.0f, 0.37f, 0x9BFF0000, 0x8C00FF00, false, L""},
        {884, 280, 2.0f, 0.2519f, 0x9BFF0000, 0x8C00FF00, true, L""},
        {230, 23, 1.0f, 0.5f, 0x9BFFFFFF, 0x8CBDCDE9, false, L""},
    };
    const WCHAR* texts[] = {L"0.618034", L"0.236068", L"0.854102", L"0.472136", L"0.090170", L"0.708204"};
    detail::Context& context = detail::Context::Get();
    std::vector<Scene> frames[std::size(scenes)];
    std::vector<std::vector<std::uint32_t>> direct[std::size(scenes)];
    context.SetCachesEnabled(false);
    for (std::size_t k = 0; k < std::size(scenes); ++k) {
        for (std::size_t i = 0; i < std::size(texts); ++i) {
            Scene f = scenes[k];
            f.thumb = 0.05f + 0.1537f * REAL(i);
            f.value = texts[i];
            frames[k].push_back(f);
            direct[k].push_back(Frame(f));
        }
    }
    context.SetCachesEnabled(true);
    std::uint64_t served[std::size(scenes)] = {};
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < std::size(texts); ++i) {
            for (std::size_t k = 0; k < std::size(scenes); ++k) {
                const std::uint64_t before = context.BackgroundsServed();
                EXPECT_TRUE(SamePixels(Frame(frames[k][i]), direct[k][i], scenes[k].width + 8))
                    << scenes[k].width << " x " << scenes[k].height << ", frame " << i << ", pass " << pass;
                served[k] += context.BackgroundsServed() - before;
            }
        }
    }
    for (std::size_t k = 0; k < std::size(scenes); ++k) {
        EXPECT_GE(served[k], std::size(texts))
            << scenes[k].width << " x " << scenes[k].height << " drawn on its kept background";
    }
}

TEST_F(CacheIdentityTest, AChangedStepUnderALaterOneIsDrawnInItsPlace) {
    // The changing text lies partly under a translucent box drawn after it (and, second, under nothing but a
    // bitmap whose first step is the one that changes): moved after the box it would show over it.
    const auto frame = [](const WCHAR* text, bool under, ARGB ground) {
        Bitmap bitmap(120, 40, PixelFormat32bppARGB);
        Graphics g(&bitmap);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        GraphicsPath path;
        AddRoundRect(path, RectF(1.5f, 1.5f, 116.0f, 36.0f), 5.0f);
        SolidBrush body{Color(ground)};
        g.FillPath(&body, &path);
        Font font(L"DejaVu Sans", 14.0f, FontStyleRegular, UnitWorld);
        SolidBrush ink(Color(0xFF000000));
        g.DrawString(text, -1, &font, RectF(4, 6, 90, 26), nullptr, &ink);
        AddRoundRect(path, under ? RectF(30.5f, 4.5f, 80.0f, 30.0f) : RectF(96.5f, 4.5f, 20.0f, 30.0f), 5.0f);
        SolidBrush box(Color(0xB4FFFFFF));
        g.FillPath(&box, &path);
        return Laid(bitmap);
    };
    detail::Context& context = detail::Context::Get();
    struct Case {
        bool under;
        bool groundChanges;
        bool servedOnBackground;
    };
    for (const Case c : {Case{true, false, false}, Case{false, false, true}, Case{false, true, false}}) {
        SCOPED_TRACE(testing::Message() << "under " << c.under << ", ground changes " << c.groundChanges);
        const WCHAR* texts[] = {L"123.45", L"678.9", L"1.2345", L"98765", L"4.4"};
        const auto ground = [&](std::size_t i) { return c.groundChanges ? ARGB(0xFFC0D0F0u + i) : ARGB(0xFFC0D0F0u); };
        context.SetCachesEnabled(false);
        std::vector<std::vector<std::uint32_t>> direct;
        for (std::size_t i = 0; i < std::size(texts); ++i) {
            direct.push_back(frame(texts[i], c.under, ground(i)));
        }
        context.SetCachesEnabled(true);
        const std::uint64_t served = context.BackgroundsServed();
        for (std::size_t i = 0; i < std::size(texts); ++i) {
            EXPECT_TRUE(SamePixels(frame(texts[i], c.under, ground(i)), direct[i], 128)) << "frame " << i;
        }
        EXPECT_EQ(context.BackgroundsServed() > served, c.servedOnBackground);
    }
}

TEST_F(CacheIdentityTest, AChangedStepAfterStepsThatDrewNothingIsDrawnInItsPlace) {
    // The steps before the changing one leave every pixel transparent, so Cairo still takes the image for clear
    // when it comes, and composites it by the rules for a clear image; the step after it stays.
    const auto frame = [](REAL x, ARGB before) {
        Bitmap bitmap(96, 30, PixelFormat32bppARGB);
        Graphics g(&bitmap);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        GraphicsPath path;
        AddRoundRect(path, RectF(1.5f, 1.5f, 90.0f, 26.0f), 5.0f);
        SolidBrush first{Color(before)};
        g.FillPath(&first, &path);
        AddRoundRect(path, RectF(x, 3.3f, 21.7f, 19.1f), 5.0f);
        LinearGradientBrush fill(RectF(x, 3.3f, 21.7f, 19.1f), Color(0x9BFF2040), Color(0x40FFFFFF), 90.0f, FALSE);
        g.FillPath(&fill, &path);
        AddRoundRect(path, RectF(66.5f, 2.5f, 26.0f, 22.0f), 5.0f);
        SolidBrush box(Color(0xB4FFFFFF));
        g.FillPath(&box, &path);
        return Laid(bitmap);
    };
    detail::Context& context = detail::Context::Get();
    for (const ARGB before : {ARGB(0x00000000), ARGB(0x80C0D0F0)}) {
        SCOPED_TRACE(testing::Message() << "first step's colour " << std::hex << before);
        const REAL places[] = {2.1f, 5.37f, 9.93f, 14.2f, 20.05f, 31.6f};
        context.SetCachesEnabled(false);
        std::vector<std::vector<std::uint32_t>> direct;
        for (const REAL x : places) {
            direct.push_back(frame(x, before));
        }
        context.SetCachesEnabled(true);
        const std::uint64_t served = context.BackgroundsServed();
        for (std::size_t i = 0; i < std::size(places); ++i) {
            EXPECT_TRUE(SamePixels(frame(places[i], before), direct[i], 104)) << "frame " << i;
        }
        EXPECT_EQ(context.BackgroundsServed() > served, before != 0);
    }
}

TEST_F(CacheIdentityTest, ATextNamesEveryPixelItsGlyphsTouch) {
    // What a text drawn directly says it touched holds every pixel it changed: overhanging italics, stacked marks,
    // right-to-left text, large and small sizes, scaled transforms, no clip, and a clip that cuts.
    struct Case {
        const WCHAR* text;
        const WCHAR* family;
        REAL size;
        int style;
        REAL scale;
        bool clips;
        RectF rect;
    };
    const Case cases[] = {
        {L"fff jjj", L"DejaVu Serif", 30.0f, FontStyleItalic, 1, true, RectF(20, 10, 150, 60)},
        {L"Wolf \u0141", L"DejaVu Sans", 9.0f, FontStyleBoldItalic, 1, true, RectF(3.3f, 2.7f, 80, 14)},
        {L"a\u0301\u0302\u0303\u0304 y\u0323\u0324", L"DejaVu Sans", 24.0f, FontStyleRegular, 1, false,
         RectF(30, 30, 0, 0)},
        {L"\u0645\u0631\u062D\u0628\u0627 0.618", L"DejaVu Sans", 18.0f, FontStyleRegular, 1, true,
         RectF(10, 20, 160, 40)},
        {L"0.671521", L"DejaVu Sans", 17.5f, FontStyleRegular, 1.5f, true, RectF(40, 0, 90, 30)},
        {L"Clipped at the edge of its box", L"DejaVu Sans", 20.0f, FontStyleUnderline, 1, true,
         RectF(5.5f, 5.5f, 70, 18)},
        {L"\u00C5\u0306 Tiny", L"DejaVu Sans Mono", 4.0f, FontStyleStrikeout, 0.8f, false, RectF(50, 50, 60, 9)},
    };
    detail::Context::Get().SetCachesEnabled(false);  // drawn at once, so that the text names its own pixels
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << ", scale " << c.scale);
        Bitmap bitmap(200, 110, PixelFormat32bppARGB);
        cairo_surface_t* surface = bitmap.Store()->surface;
        {
            Graphics g(&bitmap);
            g.SetTextRenderingHint(TextRenderingHintAntiAlias);
            g.TranslateTransform(10, 8);
            g.ScaleTransform(c.scale, c.scale);
            Font font(c.family, c.size, c.style, UnitPixel);
            StringFormat format(c.clips ? 0 : StringFormatFlagsNoClip);
            SolidBrush ink(Color(0xFF102030));
            detail::StartTouchCount(surface);
            ASSERT_EQ(g.DrawString(c.text, -1, &font, c.rect, &format, &ink), Ok);
        }
        const detail::TouchedArea touched = detail::TouchedSince(surface);
        const std::vector<std::uint32_t> pixels = Pixels(bitmap);
        int drawn = 0;
        for (int y = 0; y < 110; ++y) {
            for (int x = 0; x < 200; ++x) {
                if (pixels[std::size_t(y) * 200 + std::size_t(x)] == 0) {
                    continue;
                }
                ++drawn;
                const detail::DeviceRect& b = touched.box;
                EXPECT_TRUE(touched.all || (touched.any && x >= b.x1 && x < b.x2 && y >= b.y1 && y < b.y2))
                    << "pixel (" << x << ", " << y << ") outside (" << b.x1 << ", " << b.y1 << ") - (" << b.x2 << ", "
                    << b.y2 << ")";
            }
        }
        EXPECT_GT(drawn, 0);
        EXPECT_FALSE(touched.all) << "a text names its area";
    }
}

TEST_F(CacheIdentityTest, FramesThatNeverRepeatAreDrawnAtOnceUntilOneDoes) {
    const detail::HoldingPolicy& policy = detail::Context::Get().Holding();
    Scene s{230, 23, 1.0f, 0.5f, 0x9BFFFFFF, 0x8CBDCDE9, true, L"0.5"};
    detail::Context::Get().SetCachesEnabled(false);
    const auto direct = Frame(s);
    detail::Context::Get().SetCachesEnabled(true);
    ASSERT_TRUE(policy.hold);
    for (int i = 0; i < detail::HoldingPolicy::kMissesBeforeDrawingAtOnce; ++i) {
        Scene other = s;  // another size: every step differs from the frame before
        other.width = s.width + 1 + i;
        other.thumb = REAL(i) / 10.0f;
        Frame(other);
    }
    EXPECT_FALSE(policy.hold) << "no frame was served: new bitmaps draw at once";
    for (int pass = 0; pass < 3; ++pass) {  // drawn at once, then kept, then found kept
        EXPECT_TRUE(SamePixels(Frame(s), direct, s.width + 8)) << "drawn at once, pass " << pass;
    }
    EXPECT_TRUE(policy.hold) << "a frame that a kept picture would have served";
    EXPECT_TRUE(SamePixels(Frame(s), direct, s.width + 8)) << "served again";
}

TEST_F(CacheIdentityTest, ANewValueIsLaidOutOncePerFrameAndAServedFrameLaysOutNone) {
    // A value box's frame with a new value text each time, whether new bitmaps hold their drawing back (the first
    // frames) or draw at once (once none was served); then one frame again, drawn, kept and served.
    const auto frame = [](const std::wstring& value) {
        Bitmap bitmap(120, 40, PixelFormat32bppARGB);
        Graphics g(&bitmap);
        Font font(L"DejaVu Sans", 11.0f, FontStyleRegular, UnitWorld);
        StringFormat format;
        format.SetAlignment(StringAlignmentCenter);
        format.SetLineAlignment(StringAlignmentCenter);
        SolidBrush ink(Color(0xFF000000));
        EXPECT_EQ(g.DrawString(value.c_str(), -1, &font, RectF(4.5f, 3.25f, 100, 30), &format, &ink), Ok);
        return Laid(bitmap);
    };
    detail::Context& context = detail::Context::Get();
    const int frames = 2 * detail::HoldingPolicy::kMissesBeforeDrawingAtOnce;
    context.SetCachesEnabled(false);
    std::vector<std::vector<std::uint32_t>> direct;
    for (int i = 0; i < frames; ++i) {
        direct.push_back(frame(L"0." + std::to_wstring(1000 + 7 * i)));
    }
    context.SetCachesEnabled(true);
    for (int i = 0; i < frames; ++i) {
        const std::uint64_t before = context.LayoutsMade();
        EXPECT_TRUE(SamePixels(frame(L"0." + std::to_wstring(1000 + 7 * i)), direct[std::size_t(i)], 128))
            << "frame " << i;
        EXPECT_EQ(context.LayoutsMade() - before, 1u) << "frame " << i;
    }
    EXPECT_FALSE(context.Holding().hold);
    for (int pass = 0; pass < 4; ++pass) {  // drawn at once, kept, then served with its drawing held back
        frame(L"0.1000");
    }
    const std::uint64_t before = context.LayoutsMade();
    EXPECT_TRUE(SamePixels(frame(L"0.1000"), direct[0], 128));
    EXPECT_EQ(context.LayoutsMade(), before) << "served from a kept picture";
}

TEST_F(CacheIdentityTest, ABitmapOfManyStepsIsTheSameAsDrawnAtOnce) {
    // More steps than a bitmap holds back: the first ones are drawn when the limit is reached, the rest at once.
    const auto frame = [] {
        Bitmap bitmap(160, 90, PixelFormat32bppARGB);
        Graphics g(&bitmap);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        for (int i = 0; i < 150; ++i) {
            SolidBrush brush(Color(ARGB(0x30000000u + std::uint32_t(i) * 0x10307u)));
            g.FillEllipse(&brush, REAL(i % 37) * 3.3f, REAL(i % 11) * 6.1f, 40.0f, 25.0f);
        }
        return Laid(bitmap);
    };
    detail::Context::Get().SetCachesEnabled(false);
    const auto direct = frame();
    detail::Context::Get().SetCachesEnabled(true);
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_TRUE(SamePixels(frame(), direct, 168)) << "pass " << pass;
    }
}

// Something that reads or writes a bitmap in the middle of its drawing; what it read, as pixels.
struct Reader {
    const char* name;
    std::function<std::vector<std::uint32_t>(Bitmap&, Graphics&)> read;
};

std::vector<std::uint32_t> Surface(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    std::vector<std::uint32_t> out;
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            cairo_image_surface_get_data(surface) + std::ptrdiff_t(y) * cairo_image_surface_get_stride(surface));
        out.insert(out.end(), row, row + w);
    }
    return out;
}

TEST_F(CacheIdentityTest, EveryReaderSeesTheStepsDrawnBeforeIt) {
    const std::string png = ::testing::TempDir() + "held_back.png";
    const Reader readers[] = {
        {"GetPixel",
         [](Bitmap& b, Graphics&) {
             std::vector<std::uint32_t> out;
             for (INT x = 0; x < INT(b.GetWidth()); x += 13) {
                 Color c;
                 b.GetPixel(x, x % INT(b.GetHeight()), &c);
                 out.push_back(c.GetValue());
             }
             return out;
         }},
        {"LockBits", [](Bitmap& b, Graphics&) { return Pixels(b); }},
        {"LockBits to write",
         [](Bitmap& b, Graphics&) {
             BitmapData data{};
             Rect part(10, 3, 20, 5);
             if (b.LockBits(&part, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppPARGB, &data) == Ok) {
                 static_cast<std::uint32_t*>(data.Scan0)[2] = 0x80402010;
                 b.UnlockBits(&data);
             }
             return std::vector<std::uint32_t>{};
         }},
        {"SetPixel",
         [](Bitmap& b, Graphics&) {
             b.SetPixel(5, 4, Color(0x80336699));
             return std::vector<std::uint32_t>{};
         }},
        {"SavePng",
         [png](Bitmap& b, Graphics&) {
             b.SavePng(png.c_str());
             cairo_surface_t* saved = cairo_image_surface_create_from_png(png.c_str());
             std::vector<std::uint32_t> out = Surface(saved);
             cairo_surface_destroy(saved);
             return out;
         }},
        {"SurfaceOf", [](Bitmap& b, Graphics&) { return Surface(Interop::SurfaceOf(&b)); }},
        {"ContextOf",
         [](Bitmap&, Graphics& g) {
             cairo_t* cr = Interop::ContextOf(&g);
             cairo_set_source_rgba(cr, 0.2, 0.4, 0.6, 0.5);
             cairo_rectangle(cr, 20, 4, 30, 8);
             cairo_fill(cr);
             return std::vector<std::uint32_t>{};
         }},
        {"CopySurface", [](Bitmap& b, Graphics&) { return Pixels(*Interop::CopySurface(Interop::SurfaceOf(&b))); }},
        {"DrawImage onto itself",
         [](Bitmap& b, Graphics& g) {
             g.DrawImage(&b, 7.0f, 3.0f);
             return std::vector<std::uint32_t>{};
         }},
        {"DrawImage onto another", [](Bitmap& b, Graphics&) { return Laid(b); }},
        {"a rectangle",
         [](Bitmap&, Graphics& g) {
             SolidBrush brush(Color(0x6000FF00));
             g.FillRectangle(&brush, 12.0f, 2.0f, 40.0f, 9.0f);
             return std::vector<std::uint32_t>{};
         }},
        {"a clear",
         [](Bitmap&, Graphics& g) {
             g.Clear(Color(0x20FFFFFF));
             return std::vector<std::uint32_t>{};
         }},
        {"another graphics",
         [](Bitmap& b, Graphics&) {
             Graphics other(&b);
             Pen pen(Color(0xFF0000FF), 3.0f);
             GraphicsPath path;
             AddRoundRect(path, RectF(2.5f, 2.5f, 60.0f, 15.0f), 4.0f);
             other.DrawPath(&pen, &path);
             return std::vector<std::uint32_t>{};
         }},
        {"a clip and a measure",
         [](Bitmap&, Graphics& g) {
             Font font(L"DejaVu Sans", 9.0f, FontStyleRegular, UnitWorld);
             RectF box;
             g.MeasureString(L"Measured", -1, &font, RectF(0, 0, 100, 20), nullptr, &box);
             g.SetClip(RectF(0, 0, 150, 18));
             return std::vector<std::uint32_t>{};
         }},
    };
    const Scene s{230, 23, 1.0f, 0.5f, 0x9BFFFFFF, 0x8CBDCDE9, true, L"0.5"};
    // The scene, the reader, then more steps: a translucent ellipse and a text over the picture.
    const auto frame = [&s](const Reader& reader, std::vector<std::uint32_t>* read) {
        Bitmap bitmap(s.width, s.height, PixelFormat32bppARGB);
        Graphics g(&bitmap);
        Paint(g, s);
        *read = reader.read(bitmap, g);
        SolidBrush veil(Color(0x50FF8000));
        g.FillEllipse(&veil, 30.3f, 2.2f, 120.0f, 17.0f);
        Font font(L"DejaVu Sans", 8.0f, FontStyleBold, UnitWorld);
        SolidBrush ink(Color(0xFF202020));
        g.DrawString(L"after", -1, &font, RectF(100, 2, 80, 18), nullptr, &ink);
        return Laid(bitmap);
    };
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.name);
        std::vector<std::uint32_t> directRead, read;
        detail::Context::Get().SetCachesEnabled(false);
        const auto direct = frame(reader, &directRead);
        detail::Context::Get().SetCachesEnabled(true);
        for (bool atOnce : {false, true}) {  // held back, or drawn at once and named
            for (int pass = 0; pass < 3; ++pass) {
                detail::Context::Get().Holding().hold = !atOnce;
                EXPECT_TRUE(SamePixels(frame(reader, &read), direct, s.width + 8))
                    << "pass " << pass << (atOnce ? ", drawn at once" : "");
                EXPECT_TRUE(read == directRead) << "what the reader saw, pass " << pass << (atOnce ? ", at once" : "");
            }
        }
    }
    std::remove(png.c_str());
}

TEST_F(CacheIdentityTest, APictureDrawnOnABackgroundStaysAsItIsWhileItIsRead) {
    // Pictures of new values are drawn on the working copy of a kept background; one still held when the next
    // comes keeps its pixels, and the next is drawn on a copy of its own.
    const WCHAR* texts[] = {L"0.25", L"0.5", L"0.75", L"1.25", L"1.5", L"1.75"};
    std::vector<Scene> frames;
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        frames.push_back(Scene{230, 40, 1.0f, 0.1f + 0.13f * REAL(i), 0x9BFFFFFF, 0x8CBDCDE9, false, texts[i]});
    }
    const auto bitmapPixels = [](const Scene& f) {
        Bitmap bitmap(f.width, f.height, PixelFormat32bppARGB);
        {
            Graphics g(&bitmap);
            Paint(g, f);
        }
        return Pixels(bitmap);
    };
    detail::Context& context = detail::Context::Get();
    context.SetCachesEnabled(false);
    std::vector<std::vector<std::uint32_t>> direct;
    for (const Scene& f : frames) {
        direct.push_back(bitmapPixels(f));
    }
    context.SetCachesEnabled(true);
    for (std::size_t i = 0; i < 3; ++i) {
        Frame(frames[i]);  // the background is made and serves
    }
    const std::uint64_t served = context.BackgroundsServed();
    std::vector<std::unique_ptr<Bitmap>> bitmaps;
    std::vector<detail::SurfaceRef> held;
    for (std::size_t i = 3; i < frames.size(); ++i) {
        bitmaps.push_back(std::make_unique<Bitmap>(frames[i].width, frames[i].height, PixelFormat32bppARGB));
        Graphics g(bitmaps.back().get());
        Paint(g, frames[i]);
        // The bitmap's own surface, taken without drawing what it holds back (as its store would).
        held.push_back(detail::PictureToRead(cairo_get_target(g.State()->cr)));
    }
    EXPECT_EQ(context.BackgroundsServed() - served, frames.size() - 3);
    for (std::size_t k = 0; k < held.size(); ++k) {
        EXPECT_EQ(Surface(held[k].get()), direct[k + 3]) << "picture " << k + 3 << ", read while the others came";
        EXPECT_EQ(Pixels(*bitmaps[k]), direct[k + 3]) << "its bitmap, read after";
    }
}

}  // namespace
}  // namespace travik_test
