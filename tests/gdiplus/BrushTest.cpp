// Brushes: the body's linear gradient with its triangular blend, gradient directions, and path gradients.

#include "DrawingTest.h"

namespace travik_test {
namespace {

using GdiplusBrushTest = DrawingTest;

constexpr ARGB kBar = 0xFF5B7ACA;
constexpr ARGB kWhite = 0xFFFFFFFF;

TEST_F(GdiplusBrushTest, BodyGradientIsBarColourAtTopAndBottomAndWhiteAtThirtyFivePercent) {
    Canvas canvas(442, 140);
    const RectF bounds(0, 0, 441, 139);
    GraphicsPath path;
    AddRoundRect(path, bounds, 5);
    LinearGradientBrush body(bounds, Color(kBar), Color(kWhite), 90.0f, FALSE);
    ASSERT_EQ(body.SetBlendTriangularShape(0.35f, 1.0f), Ok);
    body.SetWrapMode(WrapModeTile);
    ASSERT_EQ(canvas.graphics.FillPath(&body, &path), Ok);
    EXPECT_EQ(canvas.AlphaAt(0, 0), 0) << "the rounded corner stays transparent";
    // The edge rows of the fill are partly covered (pixel centres lie on the outline); the brush's colours
    // are probed over a fill that covers every pixel.
    canvas.graphics.FillRectangle(&body, -1, -1, 444, 142);

    const int x = 220;
    EXPECT_TRUE(ColorNear(canvas.At(x, 0), kBar, 2));
    EXPECT_TRUE(ColorNear(canvas.At(x, 139), kBar, 2));
    EXPECT_TRUE(ColorNear(canvas.At(x, 49), kWhite, 2)) << "35 % of 139 is row 48.65";
    // Linear in between: halfway to the focus is halfway between the colours.
    EXPECT_TRUE(ColorNear(canvas.At(x, 24), 0xFFADBCE4, 4));
    EXPECT_TRUE(ColorNear(canvas.At(x, 94), 0xFFADBCE4, 4));
    EXPECT_EQ(canvas.At(x, 60), canvas.At(x + 150, 60)) << "the colour does not change along a row";
}

TEST_F(GdiplusBrushTest, GradientAngleSetsWhichEdgeHasTheFirstColour) {
    struct Case {
        REAL angle;
        int firstX, firstY;  // a pixel on the first colour's edge
        int secondX, secondY;
    };
    const Case cases[] = {
        {0, 0, 10, 39, 10},
        {90, 20, 0, 20, 19},
        {180, 39, 10, 0, 10},
        {270, 20, 19, 20, 0},
    };
    for (const Case& c : cases) {
        Canvas canvas(40, 20);
        LinearGradientBrush brush(RectF(0, 0, 39, 19), Color(0xFFFF0000), Color(0xFF0000FF), c.angle, FALSE);
        brush.SetWrapMode(WrapModeClamp);  // so that the far edge shows the second colour, not the next tile
        canvas.graphics.FillRectangle(&brush, -1, -1, 42, 22);
        EXPECT_TRUE(ColorNear(canvas.At(c.firstX, c.firstY), 0xFFFF0000, 2)) << "angle " << c.angle;
        EXPECT_TRUE(ColorNear(canvas.At(c.secondX, c.secondY), 0xFF0000FF, 2)) << "angle " << c.angle;
        EXPECT_TRUE(ColorNear(canvas.At((c.firstX + c.secondX) / 2, (c.firstY + c.secondY) / 2), 0xFF800080, 12));
    }
}

TEST_F(GdiplusBrushTest, PathGradientInterpolatesFromCentreToEachPointsColour) {
    // A square with a colour at each corner and a black centre: each triangle of the fan blends its three.
    Canvas canvas(41, 41);
    PointF corners[] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    GraphicsPath path;
    path.AddPolygon(corners, 4);
    PathGradientBrush brush(&path);
    brush.SetCenterColor(Color(0xFF000000));
    Color surround[] = {Color(0xFFFF0000), Color(0xFF00FF00), Color(0xFF0000FF), Color(0xFFFFFFFF)};
    INT count = 4;
    ASSERT_EQ(brush.SetSurroundColors(surround, &count), Ok);
    PointF centre;
    brush.GetCenterPoint(&centre);
    EXPECT_NEAR(centre.X, 20, 1e-4);
    EXPECT_NEAR(centre.Y, 20, 1e-4);
    ASSERT_EQ(canvas.graphics.FillPath(&brush, &path), Ok);

    EXPECT_TRUE(ColorNear(canvas.At(20, 20), 0xFF000000, 4)) << "centre colour at the centre";
    EXPECT_TRUE(ColorNear(canvas.At(1, 1), 0xFFFF0000, 16));
    EXPECT_TRUE(ColorNear(canvas.At(39, 1), 0xFF00FF00, 16));
    EXPECT_TRUE(ColorNear(canvas.At(39, 39), 0xFF0000FF, 16));
    EXPECT_TRUE(ColorNear(canvas.At(1, 39), 0xFFFFFFFF, 16));
    // Middle of the top edge: half red, half green, at the edge of its triangle.
    EXPECT_TRUE(ColorNear(canvas.At(20, 1), 0xFF7A7A00, 12));
    // Halfway from the centre to the red corner: half black, half red.
    EXPECT_TRUE(ColorNear(canvas.At(10, 10), 0xFF800000, 12));
}

TEST_F(GdiplusBrushTest, PathGradientSurroundColoursGoFromTheFirstPointAndTheLastFillsTheRest) {
    // The thumb: a rounded square whose path starts at the top-left corner's arc.
    Canvas canvas(60, 60);
    const RectF thumb(10, 10, 40, 40);
    GraphicsPath path;
    AddRoundRect(path, thumb, 5);
    PathGradientBrush brush(&path);
    brush.SetCenterColor(Color(0xFFFF0000));
    Color surround[] = {Color(0xFF00FF00), Color(0xFF00FF00), Color(0xFF00FF00), Color(0xFF0000FF)};
    INT count = 4;
    ASSERT_EQ(brush.SetSurroundColors(surround, &count), Ok);
    ASSERT_EQ(canvas.graphics.FillPath(&brush, &path), Ok);

    EXPECT_TRUE(ColorNear(canvas.At(30, 30), 0xFFFF0000, 6));
    EXPECT_TRUE(ColorNear(canvas.At(13, 12), 0xFF00FF00, 40)) << "the first points: the top-left corner";
    for (auto [x, y] : {std::pair{30, 11}, {49, 30}, {30, 49}, {11, 30}}) {
        EXPECT_TRUE(ColorNear(canvas.At(x, y), 0xFF0000FF, 20)) << x << "," << y << ": the last colour";
    }
    EXPECT_EQ(canvas.AlphaAt(10, 10), 0) << "the corner outside the arc stays transparent";

    INT tooMany = path.GetPointCount() + 1;
    std::vector<Color> colors(size_t(tooMany), Color(0xFF000000));
    EXPECT_EQ(brush.SetSurroundColors(colors.data(), &tooMany), InvalidParameter);
}

TEST_F(GdiplusBrushTest, PathGradientEdgePixelsKeepTheSurroundColour) {
    // The right edge at x = 49.75 leaves column 50 a quarter covered with its centre just outside the path: the
    // gradient carried past the boundary there overshoots 255 in red and must clamp, not wrap.
    Canvas canvas(60, 60);
    PointF square[] = {{10, 10}, {49.75f, 10}, {49.75f, 49.75f}, {10, 49.75f}};
    GraphicsPath path;
    path.AddPolygon(square, 4);
    PathGradientBrush brush(&path);
    brush.SetCenterColor(Color(0xFF000000));
    Color surround[] = {Color(0xFFFF0000)};
    INT count = 1;
    ASSERT_EQ(brush.SetSurroundColors(surround, &count), Ok);
    ASSERT_EQ(canvas.graphics.FillPath(&brush, &path), Ok);
    for (int y = 20; y < 40; y += 5) {
        Color c(canvas.At(50, y));
        EXPECT_NEAR(c.GetA(), 64, 12) << "row " << y;
        EXPECT_GE(c.GetR(), 235) << "row " << y;
        EXPECT_TRUE(ColorNear(canvas.At(49, y), 0xFFF80000, 8)) << "row " << y;
    }
}

TEST_F(GdiplusBrushTest, PathGradientCentreNearTheEdgeStillFillsEveryPixel) {
    // A centre half a pixel from the top-left corner makes the triangles that meet there steep: their colours
    // change by hundreds of units per pixel towards the corner, more than the fast lanes hold.
    Canvas canvas(40, 40);
    PointF square[] = {{0, 0}, {39, 0}, {39, 39}, {0, 39}};
    PathGradientBrush brush(square, 4);
    ASSERT_EQ(brush.SetCenterPoint(PointF(0.5f, 0.5f)), Ok);
    brush.SetCenterColor(Color(0xFF0000FF));
    Color surround[] = {Color(0xFFFFFF00)};
    INT count = 1;
    brush.SetSurroundColors(surround, &count);
    canvas.graphics.FillRectangle(&brush, -1, -1, 42, 42);
    for (int y = 1; y < 39; ++y) {
        for (int x = 1; x < 39; ++x) {
            ASSERT_EQ(canvas.AlphaAt(x, y), 255) << x << "," << y;
        }
    }
    EXPECT_TRUE(ColorNear(canvas.At(38, 38), 0xFFFFFF00, 12));
    EXPECT_TRUE(ColorNear(canvas.At(20, 20), 0xFF81817E, 12)) << "about halfway from the centre to the far corner";
}

TEST_F(GdiplusBrushTest, TranslucentPathGradientBlendsWithWhatIsBelow) {
    Canvas canvas(30, 30);
    canvas.graphics.Clear(Color(0xFFFFFFFF));
    PointF square[] = {{0, 0}, {29, 0}, {29, 29}, {0, 29}};
    PathGradientBrush brush(square, 4);
    brush.SetCenterColor(Color(0x00FFFFFF));  // the disabled thumb's transparent centre
    Color surround[] = {Color(0x80000000)};
    INT count = 1;
    ASSERT_EQ(brush.SetSurroundColors(surround, &count), Ok);
    // A fill larger than the brush's path paints only inside the path.
    canvas.graphics.FillRectangle(&brush, -5, -5, 40, 40);
    EXPECT_TRUE(ColorNear(canvas.At(15, 15), 0xFFFFFFFF, 4)) << "a transparent centre shows the white below";
    EXPECT_TRUE(ColorNear(canvas.At(0, 15), 0xFF808080, 6)) << "half-opaque black over white at the edge";
}

}  // namespace
}  // namespace travik_test
