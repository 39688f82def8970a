// Shapes, paths and pens on small bitmaps, checked by pixel probes.

#include "DrawingTest.h"

#include <cstring>
#include <vector>

namespace travik_test {
namespace {

using GdiplusShapeTest = DrawingTest;

TEST_F(GdiplusShapeTest, NewBitmapIsFullyTransparent) {
    Bitmap bitmap(7, 5, PixelFormat32bppARGB);
    BitmapData data;
    ASSERT_EQ(bitmap.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data), Ok);
    for (UINT y = 0; y < data.Height; ++y) {
        auto* row = reinterpret_cast<const ARGB*>(static_cast<const BYTE*>(data.Scan0) + y * data.Stride);
        for (UINT x = 0; x < data.Width; ++x) {
            ASSERT_EQ(row[x], 0u) << x << "," << y;
        }
    }
    EXPECT_EQ(bitmap.UnlockBits(&data), Ok);
}

TEST_F(GdiplusShapeTest, RoundedRectangleLeavesCornersTransparentAndFillsInside) {
    Canvas canvas(40, 30);
    GraphicsPath path(FillModeAlternate);
    AddRoundRect(path, RectF(0, 0, 39, 29), 5);
    SolidBrush blue(Color(0xFF2040C0));
    ASSERT_EQ(canvas.graphics.FillPath(&blue, &path), Ok);

    for (auto [x, y] : {std::pair{0, 0}, {39, 0}, {0, 29}, {39, 29}}) {
        EXPECT_EQ(canvas.AlphaAt(x, y), 0) << "corner " << x << "," << y;
    }
    EXPECT_EQ(canvas.At(20, 15), 0xFF2040C0u);
    EXPECT_EQ(canvas.At(5, 15), 0xFF2040C0u);
    EXPECT_EQ(canvas.At(20, 1), 0xFF2040C0u) << "the straight edges reach the bitmap's edge";
    EXPECT_GT(canvas.AlphaAt(1, 1), 0) << "the arc passes near the corner pixel's neighbour";
}

TEST_F(GdiplusShapeTest, PathArcsRunClockwiseFromThePositiveXAxis) {
    // A quarter arc from 0 to 90 degrees in the square (0,0,20,20) runs from the right (20,10) down to (10,20).
    GraphicsPath path;
    ASSERT_EQ(path.AddArc(0.0f, 0.0f, 20.0f, 20.0f, 0.0f, 90.0f), Ok);
    std::vector<PointF> points(size_t(path.GetPointCount()));
    ASSERT_EQ(points.size(), 4u);
    path.GetPathPoints(points.data(), int(points.size()));
    EXPECT_NEAR(points.front().X, 20, 1e-4);
    EXPECT_NEAR(points.front().Y, 10, 1e-4);
    EXPECT_NEAR(points.back().X, 10, 1e-4);
    EXPECT_NEAR(points.back().Y, 20, 1e-4);

    // Filling closes the open figure: a half disc made of one arc and nothing else is filled.
    Canvas canvas(21, 21);
    path.Reset();
    path.AddArc(0.0f, 0.0f, 20.0f, 20.0f, 0.0f, 180.0f);
    SolidBrush black(Color(0xFF000000));
    canvas.graphics.FillPath(&black, &path);
    EXPECT_EQ(canvas.AlphaAt(10, 15), 255) << "below the centre: inside the lower half";
    EXPECT_EQ(canvas.AlphaAt(10, 5), 0) << "above the centre: the upper half stays empty";
}

TEST_F(GdiplusShapeTest, ArcsKeepTheirPointsWhetherTheirTurnsAreNewKeptOrWorkedOutAgain) {
    // The turns of the last few arc shapes are kept: 40 shapes (more than are kept), each added when it is new and
    // again at once (kept), and all again in a second round (worked out again): the same points every time.
    auto pointsOf = [](int i) {
        GraphicsPath path;
        const REAL size = 3.0f + REAL(i % 20) * 1.7f;
        path.AddArc(REAL(i) * 0.37f, 11.25f, size, size * (i < 20 ? 1.0f : 0.6f), REAL(i * 37 % 360) - 180.0f,
                    REAL(i * 53 % 700) - 350.0f);
        std::vector<PointF> points(size_t(path.GetPointCount()));
        path.GetPathPoints(points.data(), int(points.size()));
        return points;
    };
    auto same = [](const std::vector<PointF>& a, const std::vector<PointF>& b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(PointF)) == 0;
    };
    std::vector<std::vector<PointF>> first;
    for (int i = 0; i < 40; ++i) {
        first.push_back(pointsOf(i));
        EXPECT_TRUE(same(first.back(), pointsOf(i))) << "arc " << i << " kept";
    }
    for (int i = 39; i >= 0; --i) {
        EXPECT_TRUE(same(first[size_t(i)], pointsOf(i))) << "arc " << i << " in the second round";
    }
}

TEST_F(GdiplusShapeTest, FillModesDifferOnOverlappingFigures) {
    // Two nested squares in the same direction: alternate leaves a hole, winding does not.
    PointF outer[] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
    PointF inner[] = {{5, 5}, {15, 5}, {15, 15}, {5, 15}};
    for (FillMode mode : {FillModeAlternate, FillModeWinding}) {
        Canvas canvas(21, 21);
        GraphicsPath path(mode);
        path.AddPolygon(outer, 4);
        path.AddPolygon(inner, 4);
        SolidBrush black(Color(0xFF000000));
        canvas.graphics.FillPath(&black, &path);
        EXPECT_EQ(canvas.AlphaAt(2, 2), 255);
        EXPECT_EQ(canvas.AlphaAt(10, 10), mode == FillModeAlternate ? 0 : 255) << "mode " << mode;
    }
}

TEST_F(GdiplusShapeTest, DashedPenLeavesGapsWhereSolidPenDoesNot) {
    auto countGaps = [](DashStyle style) {
        Canvas canvas(40, 10, SmoothingModeNone);
        Pen pen(Color(0xFF000000), 1.0f);
        pen.SetDashStyle(style);
        canvas.graphics.DrawLine(&pen, 2.0f, 5.0f, 37.0f, 5.0f);
        int gaps = 0, inked = 0;
        for (int x = 3; x < 36; ++x) {
            (canvas.AlphaAt(x, 5) == 0 ? gaps : inked)++;
            EXPECT_EQ(canvas.AlphaAt(x, 4), 0) << "a one-pixel line at y = 5 covers row 5 alone";
        }
        return std::pair{gaps, inked};
    };
    auto [solidGaps, solidInk] = countGaps(DashStyleSolid);
    EXPECT_EQ(solidGaps, 0);
    auto [dashGaps, dashInk] = countGaps(DashStyleDash);
    // Dash 3, gap 1 (in pen widths): about a quarter of the line is gaps.
    EXPECT_GE(dashGaps, 6);
    EXPECT_GE(dashInk, 3 * dashGaps - 3);
}

TEST_F(GdiplusShapeTest, InsetPenStaysInsideThePathWhileCentredPenStraddlesIt) {
    const RectF thumb(10, 10, 20, 20);
    auto inkOutside = [&](PenAlignment alignment) {
        Canvas canvas(40, 40);
        GraphicsPath path;
        AddRoundRect(path, thumb, 5);
        Pen pen(Color(0xFF000000), 1.0f);
        pen.SetWidth(2.0f);
        pen.SetAlignment(alignment);
        EXPECT_EQ(canvas.graphics.DrawPath(&pen, &path), Ok);
        // Pixel centres lie on integer coordinates: the inset line covers y 10 to 12, row 11 in full; the
        // centred one covers y 9 to 11, row 10 in full.
        EXPECT_EQ(canvas.AlphaAt(20, alignment == PenAlignmentInset ? 11 : 10), 255);
        int outside = 0;
        for (int i = 12; i < 28; ++i) {
            outside += canvas.AlphaAt(i, 9) + canvas.AlphaAt(i, 31) + canvas.AlphaAt(9, i) + canvas.AlphaAt(31, i);
        }
        return outside;
    };
    EXPECT_EQ(inkOutside(PenAlignmentInset), 0);
    EXPECT_GT(inkOutside(PenAlignmentCenter), 0) << "a centred 2-pixel pen reaches a pixel beyond the outline";
}

TEST_F(GdiplusShapeTest, OnePixelOutlineAtIntegerCoordinatesIsCrisp) {
    // Pixel centres sit at integer coordinates, so the controls' outline of (0, 0, W - 1, H - 1) covers the
    // bitmap's outermost pixels exactly.
    Canvas canvas(20, 10);
    Pen pen(Color(0xFF000000), 1.0f);
    canvas.graphics.DrawRectangle(&pen, RectF(0, 0, 19, 9));
    EXPECT_EQ(canvas.At(10, 0), 0xFF000000u);
    EXPECT_EQ(canvas.At(10, 9), 0xFF000000u);
    EXPECT_EQ(canvas.At(0, 5), 0xFF000000u);
    EXPECT_EQ(canvas.At(19, 5), 0xFF000000u);
    EXPECT_EQ(canvas.AlphaAt(10, 1), 0);
}

TEST_F(GdiplusShapeTest, DrawImageBlendsOverExistingPixelsAndCopiesOpaquePixelsUnchanged) {
    Canvas target(20, 20);
    SolidBrush red(Color(0xFFFF0000));
    target.graphics.FillRectangle(&red, 0, 0, 20, 20);

    Bitmap picture(4, 4, PixelFormat32bppARGB);
    picture.SetPixel(0, 0, Color(0x800000FF));  // half-transparent blue
    picture.SetPixel(1, 0, Color(0xFF12AB34));  // opaque green
    // (2, 0) stays fully transparent.
    ASSERT_EQ(target.graphics.DrawImage(&picture, 5, 6), Ok);

    EXPECT_TRUE(ColorNear(target.At(5, 6), 0xFF7F0080, 2)) << "blue blended half over red";
    EXPECT_EQ(target.At(6, 6), 0xFF12AB34u) << "at 1:1 an opaque pixel arrives unchanged";
    EXPECT_EQ(target.At(7, 6), 0xFFFF0000u) << "a transparent pixel leaves the target as it was";
    EXPECT_EQ(target.At(4, 6), 0xFFFF0000u);

    // Scaled to twice its size through the rectangle form, a uniform picture covers exactly that rectangle.
    Bitmap green(4, 4, PixelFormat32bppARGB);
    Graphics(&green).Clear(Color(0xFF12AB34));
    ASSERT_EQ(target.graphics.DrawImage(&green, Rect(10, 10, 8, 8)), Ok);
    EXPECT_EQ(target.At(14, 14), 0xFF12AB34u);
    EXPECT_EQ(target.At(10, 17), 0xFF12AB34u);
    EXPECT_EQ(target.At(9, 14), 0xFFFF0000u);
    EXPECT_EQ(target.At(18, 14), 0xFFFF0000u);
}

}  // namespace
}  // namespace travik_test
