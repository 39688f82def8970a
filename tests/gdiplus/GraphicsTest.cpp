// Graphics on a device context, on an image: origin, clip, resolution, transform, Clear.

#include "DrawingTest.h"

#include "DeviceContext.h"
#include "GdiplusInterop.h"

#include <cairo.h>

namespace travik_test {
namespace {

using GdiplusGraphicsTest = DrawingTest;

// A device context over a window-sized surface, the way the window system makes one for a child window.
struct Context {
    // Cairo clears a new ARGB32 image surface to zero, so a pixel no test has drawn on reads back
    // with alpha 0.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 80);
    HDC__ dc;
    // The clip rectangles are in client coordinates, counted from the origin, not in surface
    // pixels: with origin (20, 10), a clip starting at (0, 0) opens at surface pixel (20, 10).
    Context(int originX, int originY, std::initializer_list<cairo_rectangle_int_t> clip, float dpi) {
        dc.surface = surface;
        dc.originX = originX;
        dc.originY = originY;
        dc.clip = cairo_region_create();
        for (const auto& r : clip) {
            // The region starts empty and grows by one rectangle at a time, so overlapping
            // rectangles merge and an empty list leaves an empty clip.
            cairo_region_union_rectangle(dc.clip, &r);
        }
        dc.dpiX = dc.dpiY = dpi;
    }
    // A Graphics declared after its Context is destroyed first, so the surface and the region are
    // still there while it goes.
    ~Context() {
        cairo_region_destroy(dc.clip);
        cairo_surface_destroy(surface);
    }
    // Takes surface coordinates, with the origin already added, and checks no range: x must be 0
    // to 99 and y 0 to 79. The flush finishes pending drawing before the pixels are read directly.
    BYTE AlphaAt(int x, int y) const {
        cairo_surface_flush(surface);
        // The stride counts bytes, so the row offset is added to the byte pointer before the cast
        // to 32-bit pixels.
        auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                      y * cairo_image_surface_get_stride(surface));
        return BYTE(row[x] >> 24);
    }
};

TEST_F(GdiplusGraphicsTest, ContextGivesOriginClipBoundsAndResolution) {
    Context context(20, 10, {{0, 0, 30, 20}}, 120.0f);
    {
        // The inner block ends the Graphics before the surface is read below.
        Graphics g(&context.dc);
        ASSERT_EQ(g.GetLastStatus(), Ok);
        EXPECT_EQ(g.GetDpiX(), 120.0f);
        EXPECT_EQ(g.GetDpiY(), 120.0f);
        RectF bounds;
        ASSERT_EQ(g.GetVisibleClipBounds(&bounds), Ok);
        EXPECT_TRUE(bounds.Equals(RectF(0, 0, 30, 20))) << bounds.X << "," << bounds.Y << " " << bounds.Width;
        Rect ibounds;
        ASSERT_EQ(g.GetVisibleClipBounds(&ibounds), Ok);
        EXPECT_TRUE(ibounds.Equals(Rect(0, 0, 30, 20)));

        SolidBrush black(Color(0xFF000000));
        // The fill reaches far past the clip on all four sides, so the edges found below are the
        // clip's and not the rectangle's.
        g.FillRectangle(&black, -50, -50, 500, 500);
    }
    // Client (0, 0) is surface (20, 10); nothing outside the clip is touched.
    EXPECT_EQ(context.AlphaAt(20, 10), 255);
    // The last pixel inside the clip: 20 + 30 - 1 = 49 across and 10 + 20 - 1 = 29 down. The
    // probes after it lie just left, right and below.
    EXPECT_EQ(context.AlphaAt(49, 29), 255);
    EXPECT_EQ(context.AlphaAt(19, 10), 0);
    EXPECT_EQ(context.AlphaAt(50, 15), 0);
    EXPECT_EQ(context.AlphaAt(25, 30), 0);
}

TEST_F(GdiplusGraphicsTest, ClipOfSeveralRectanglesHasTheirBoundingBox) {
    Context context(0, 0, {{2, 3, 10, 10}, {40, 30, 5, 5}}, 96.0f);
    Graphics g(&context.dc);
    RectF bounds;
    g.GetVisibleClipBounds(&bounds);
    // The right edge is max(12, 45) = 45 and the bottom max(13, 35) = 35, which from (2, 3) gives
    // 43 by 32.
    EXPECT_TRUE(bounds.Equals(RectF(2, 3, 43, 32)));
    SolidBrush black(Color(0xFF000000));
    g.FillRectangle(&black, 0, 0, 100, 80);
    // This Graphics is still alive when the pixels are read, so its drawing is flushed by hand.
    g.Flush();
    EXPECT_EQ(context.AlphaAt(20, 20), 0) << "between the two rectangles";
    EXPECT_EQ(context.AlphaAt(42, 32), 255);
}

TEST_F(GdiplusGraphicsTest, OwningGraphicsReleasesItsContextOnce) {
    struct Released {
        // HWND and int* are unrelated pointer types, so the cast goes through void*. The hook only
        // counts; the surface and the region stay with Context, which frees them.
        static void Hook(HDC__* dc) { ++*static_cast<int*>(static_cast<void*>(dc->window)); }
    };
    int released = 0;
    Context context(0, 0, {{0, 0, 10, 10}}, 96.0f);
    // The hook finds its counter through the context's window field, as the window system finds its window.
    context.dc.window = reinterpret_cast<HWND>(&released);
    context.dc.release = &Released::Hook;
    { Graphics borrowed(&context.dc); }
    EXPECT_EQ(released, 0) << "a borrowed context goes back through EndPaint or ReleaseDC";
    { Graphics owning(&context.dc, Graphics::OwnsContext{}); }
    EXPECT_EQ(released, 1);
}

TEST_F(GdiplusGraphicsTest, SetClipTranslateAndReset) {
    Canvas canvas(40, 40);
    Graphics& g = canvas.graphics;
    SolidBrush black(Color(0xFF000000));
    ASSERT_EQ(g.SetClip(RectF(10, 10, 10, 10)), Ok);
    RectF bounds;
    g.GetVisibleClipBounds(&bounds);
    EXPECT_TRUE(bounds.Equals(RectF(10, 10, 10, 10)));
    g.FillRectangle(&black, 0, 0, 40, 40);
    EXPECT_EQ(canvas.AlphaAt(10, 10), 255);
    EXPECT_EQ(canvas.AlphaAt(19, 19), 255);
    EXPECT_EQ(canvas.AlphaAt(20, 15), 0);
    EXPECT_EQ(canvas.AlphaAt(9, 15), 0);

    ASSERT_EQ(g.ResetClip(), Ok);
    ASSERT_EQ(g.TranslateTransform(25, 30), Ok);
    g.GetVisibleClipBounds(&bounds);
    // With the clip reset, the whole 40 by 40 canvas is visible. World coordinates are device ones
    // less the translation, so its corner is (0 - 25, 0 - 30).
    EXPECT_TRUE(bounds.Equals(RectF(-25, -30, 40, 40))) << "bounds are in world coordinates";
    g.FillRectangle(&black, 0, 0, 3, 3);
    // The 3 by 3 square at world (0, 0) lands on device columns 25 to 27 and rows 30 to 32.
    EXPECT_EQ(canvas.AlphaAt(26, 31), 255);
    EXPECT_EQ(canvas.AlphaAt(24, 31), 0);
    ASSERT_EQ(g.ResetTransform(), Ok);
    g.Clear(Color(0x00000000));
    // This pixel was painted opaque black under the clip above; blending a transparent colour over
    // it would have left it black.
    EXPECT_EQ(canvas.At(15, 15), 0u) << "Clear replaces the pixels, alpha included";
}

TEST_F(GdiplusGraphicsTest, GraphicsFromImageAndInteropShareTheSurface) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    {
        std::unique_ptr<Bitmap> wrapped = Interop::WrapSurface(surface);
        ASSERT_EQ(wrapped->GetWidth(), 8u);
        EXPECT_EQ(Interop::SurfaceOf(wrapped.get()), surface);
        std::unique_ptr<Graphics> g(Graphics::FromImage(wrapped.get()));
        SolidBrush red(Color(0xFFFF0000));
        g->FillRectangle(&red, 0, 0, 8, 8);
    }
    cairo_surface_flush(surface);
    EXPECT_EQ(*reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface)), 0xFFFF0000u);

    std::unique_ptr<Bitmap> copy = Interop::CopySurface(surface);
    // Both temporaries live until the end of the full statement, so the wrapped bitmap outlasts
    // the Clear that draws through it.
    Graphics(Interop::WrapSurface(surface).get()).Clear(Color(0xFF0000FF));
    Color c;
    copy->GetPixel(3, 3, &c);
    EXPECT_EQ(c.GetValue(), 0xFFFF0000u) << "a copy keeps the pixels it was made from";
    // Gives up the reference held since creation; the wrappers destroyed earlier left it in place,
    // as the reads after them need.
    cairo_surface_destroy(surface);

    EXPECT_EQ(Interop::WrapSurface(nullptr)->GetLastStatus(), InvalidParameter);
}

}  // namespace
}  // namespace travik_test
