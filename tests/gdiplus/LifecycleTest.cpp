// Starting and stopping the layer, the live object count, and invalid objects that must fail without effect.

#include "DrawingTest.h"

#include <functional>

namespace travik_test {
namespace {

TEST(GdiplusStartup, ChecksItsInputAndNests) {
    ULONG_PTR token = 0;
    GdiplusStartupInput input;
    EXPECT_EQ(GdiplusStartup(nullptr, &input, nullptr), InvalidParameter);
    EXPECT_EQ(GdiplusStartup(&token, nullptr, nullptr), InvalidParameter);
    // The token and input are valid here, so the version alone causes the refusal.
    input.GdiplusVersion = 2;
    EXPECT_EQ(GdiplusStartup(&token, &input, nullptr), UnsupportedGdiplusVersion);

    input.GdiplusVersion = 1;
    ULONG_PTR outer = 0, inner = 0;
    GdiplusStartupOutput output;
    ASSERT_EQ(GdiplusStartup(&outer, &input, &output), Ok);
    ASSERT_EQ(GdiplusStartup(&inner, &input, nullptr), Ok);
    // Each startup gets a token of its own, which lets a shutdown say which one it ends.
    EXPECT_NE(outer, inner);
    GdiplusShutdown(inner);
    {
        Font font(L"Arial", 10.0f);  // the outer startup still holds the layer
        EXPECT_TRUE(font.IsAvailable());
    }
    GdiplusShutdown(outer);
    GdiplusShutdown(outer);  // a second shutdown with the same token is ignored
}

TEST(GdiplusStartup, ShutdownReportsObjectsStillAlive) {
    ULONG_PTR token = 0;
    GdiplusStartupInput input;
    ASSERT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
    // Objects made elsewhere may already be counted, so the checks below compare with this base.
    const size_t before = DebugLiveObjectCount();
    auto pen = std::make_unique<Pen>(Color(0xFF000000), 1.0f);
    StringFormat format;
    StringFormat copy = format;
    // The pen, the format and its copy: copying makes another live object with its own place in
    // the count.
    EXPECT_EQ(DebugLiveObjectCount(), before + 3);
    FontFamily::GenericSansSerif();
    EXPECT_EQ(DebugLiveObjectCount(), before + 3) << "the layer's own generic objects are not counted";

    ::testing::internal::CaptureStderr();
    // Stderr is captured around the shutdown alone, while all three objects are still alive.
    GdiplusShutdown(token);
    std::string report = ::testing::internal::GetCapturedStderr();
#ifdef NDEBUG
    EXPECT_EQ(report, "") << "release builds stay quiet";
#else
    EXPECT_NE(report.find("3 drawing objects still alive"), std::string::npos) << report;
#endif
    pen.reset();
    // An object may be destroyed after the shutdown and still leaves the count; the two string
    // formats remain.
    EXPECT_EQ(DebugLiveObjectCount(), before + 2);
}

TEST(GdiplusStartup, ObjectsWorkWithoutStartup) {
    Bitmap bitmap(4, 4, PixelFormat32bppARGB);
    Graphics g(&bitmap);
    SolidBrush brush(Color(0xFF00FF00));
    // No token is taken anywhere in this test, so drawing here and measuring text below must
    // manage without one.
    EXPECT_EQ(g.FillRectangle(&brush, 0, 0, 4, 4), Ok);
    Font font(L"Verdana", 8.0f);
    RectF box;
    // A length of -1 means the text runs to its terminating null.
    EXPECT_EQ(g.MeasureString(L"x", -1, &font, PointF(0, 0), &box), Ok);
    EXPECT_GT(box.Width, 0);
}

// A program that draws without a GdiplusStartup (the window system's controls do) and ends with drawing objects
// still alive: the end of the process lets go of the fonts Pango loaded, so a leak-checked build reports nothing
// at exit (a report would make the exit status 1), and nothing fails on the way out.
TEST(GdiplusStartupDeathTest, AProgramThatNeverStartedTheLayerEndsCleanly) {
    // The child process runs the test program again from its start and executes only this test, so
    // fonts loaded by earlier tests in the parent are not carried into it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, not a copy of this one
    // std::exit runs static destructors and exit handlers but does not unwind the stack, so the
    // bitmap, graphics, brush and last font are never destroyed. That is what leaves objects alive
    // at the end of the process.
    EXPECT_EXIT(
        {
            Bitmap bitmap(120, 40, PixelFormat32bppARGB);
            Graphics g(&bitmap);
            SolidBrush ink(Color(0xFF000000));
            for (const wchar_t* family : {L"Verdana", L"Courier New", L"Times New Roman"}) {
                for (int style : {FontStyleRegular, FontStyleBold, FontStyleItalic}) {
                    // Three families in three styles load nine fonts. Each Font object ends with
                    // its pass of the loop, unlike the one kept below.
                    Font font(family, 11.0f, style);
                    g.DrawString(L"Value 12.5", -1, &font, PointF(2, 2), &ink);
                }
            }
            Font kept(L"Tahoma", 9.0f);
            RectF box;
            g.MeasureString(L"kept to the end", -1, &kept, PointF(0, 0), &box);
            std::exit(box.Width > 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

using GdiplusInvalidObjectTest = DrawingTest;

TEST_F(GdiplusInvalidObjectTest, EveryCallOnAnInvalidGraphicsFailsAndDrawsNothing) {
    // Covers a zero width, a zero height, a negative width and both zero. The first element names
    // std::pair so that the list's type can be deduced.
    for (auto [w, h] : {std::pair{0, 10}, {10, 0}, {-3, 5}, {0, 0}}) {
        Bitmap empty(w, h, PixelFormat32bppARGB);
        EXPECT_EQ(empty.GetLastStatus(), InvalidParameter);
        // A refused bitmap reports size 0 rather than the size asked for, which matters for the
        // negative width.
        EXPECT_EQ(empty.GetWidth(), 0u);
        Graphics g(&empty);
        EXPECT_NE(g.GetLastStatus(), Ok);
    }
    Bitmap empty(0, 0, PixelFormat32bppARGB);
    Graphics g(&empty);
    Bitmap picture(2, 2, PixelFormat32bppARGB);
    Pen pen(Color(0xFF000000), 1.0f);
    SolidBrush brush(Color(0xFF000000));
    Font font(L"Arial", 10.0f);
    StringFormat format;
    GraphicsPath path;
    path.AddRectangle(RectF(0, 0, 5, 5));
    // The box and the two counts below start with values other than zero, so the checks after the
    // loop can tell an emptied output from an untouched one.
    RectF box(1, 2, 3, 4);
    INT fitted = 7, lines = 7;
    // Every lambda has a type of its own; std::function gives them a common one, so a single array
    // and loop can run them all.
    const std::function<Status()> calls[] = {
        [&] { return g.FillRectangle(&brush, 0, 0, 5, 5); },
        [&] { return g.FillPath(&brush, &path); },
        [&] { return g.DrawPath(&pen, &path); },
        [&] { return g.DrawLine(&pen, 0, 0, 5, 5); },
        [&] { return g.DrawImage(&picture, 0, 0); },
        [&] { return g.DrawString(L"x", -1, &font, RectF(0, 0, 9, 9), &format, &brush); },
        [&] { return g.MeasureString(L"x", -1, &font, RectF(0, 0, 9, 9), &format, &box, &fitted, &lines); },
        [&] { return g.Clear(Color(0xFFFFFFFF)); },
        [&] { return g.SetClip(RectF(0, 0, 1, 1)); },
        [&] { return g.TranslateTransform(1, 1); },
        [&] { return g.SetSmoothingMode(SmoothingModeAntiAlias); },
        [&] { return g.GetVisibleClipBounds(&box); },
    };
    for (const auto& call : calls) {
        // Any failure will do here, since the exact status may differ from call to call.
        EXPECT_NE(call(), Ok);
    }
    EXPECT_TRUE(box.Equals(RectF())) << "outputs are emptied, not left stale";
    EXPECT_EQ(fitted, 0);
    EXPECT_EQ(lines, 0);
    // Even an invalid graphics answers with a usable resolution, so code that scales by it does
    // not meet a zero.
    EXPECT_EQ(g.GetDpiY(), 96.0f);
    // The cast picks the constructor for a device context; a bare nullptr would fit other pointer
    // overloads too.
    Graphics nullContext(static_cast<HDC>(nullptr));
    EXPECT_EQ(nullContext.FillRectangle(&brush, 0, 0, 1, 1), InvalidParameter);
}

TEST_F(GdiplusInvalidObjectTest, InvalidArgumentsOnAValidGraphicsFailWithoutDrawing) {
    Canvas canvas(10, 10);
    Graphics& g = canvas.graphics;
    Bitmap empty(0, 5, PixelFormat32bppARGB);
    // The rectangle has a height but no width, and one empty side is enough to make the brush
    // invalid.
    LinearGradientBrush flat(RectF(0, 0, 0, 10), Color(0xFF000000), Color(0xFFFFFFFF), 90.0f);
    EXPECT_EQ(flat.GetLastStatus(), InvalidParameter);
    Font noSize(L"Arial", 0.0f);
    EXPECT_FALSE(noSize.IsAvailable());
    Pen pen(Color(0xFF000000), -4.0f);
    EXPECT_EQ(pen.GetWidth(), 0.0f) << "a negative width is cleaned to 0";
    SolidBrush brush(Color(0xFF000000));
    GraphicsPath emptyPath;

    EXPECT_EQ(g.DrawImage(&empty, 0, 0), InvalidParameter);
    // A typed null selects the overload, here and for the brush below; the call must then report
    // the null instead of following it.
    EXPECT_EQ(g.DrawImage(static_cast<Image*>(nullptr), 0, 0), InvalidParameter);
    EXPECT_EQ(g.FillRectangle(&flat, 0, 0, 10, 10), InvalidParameter);
    EXPECT_EQ(g.FillRectangle(static_cast<Brush*>(nullptr), 0, 0, 10, 10), InvalidParameter);
    EXPECT_EQ(g.DrawString(L"x", -1, &noSize, PointF(0, 0), &brush), InvalidParameter);
    EXPECT_EQ(g.DrawString(nullptr, -1, &noSize, PointF(0, 0), &brush), InvalidParameter);
    EXPECT_EQ(g.FillRectangle(&brush, 0.0f, 0.0f, -5.0f, 10.0f), Ok) << "a negative size draws nothing";
    EXPECT_EQ(g.FillPath(&brush, &emptyPath), Ok);
    // The two calls just before returned Ok, yet the earlier failure is still stored: success does
    // not overwrite it. Reading it resets it, so the next read gives Ok.
    EXPECT_EQ(g.GetLastStatus(), InvalidParameter) << "the last failure, reported once";
    EXPECT_EQ(g.GetLastStatus(), Ok);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            // The canvas starts fully transparent, so a value of 0 in all 100 pixels shows that
            // neither the refused calls nor the empty shapes left a mark.
            ASSERT_EQ(canvas.At(x, y), 0u) << x << "," << y;
        }
    }
    // The paint of a control with an empty clip: a bitmap of no size, a graphics on it, a path gradient.
    GraphicsPath thumb;
    // The corner size of 5 is larger than the rectangle, which has no extent, so the path and the
    // gradient built from it must cope with a shape without area.
    AddRoundRect(thumb, RectF(0, 0, 0, 0), 5);
    PathGradientBrush gradient(&thumb);
    EXPECT_EQ(Graphics(&empty).FillPath(&gradient, &thumb), InvalidParameter);
    // The same brush and path succeed on a valid graphics: an empty gradient shape is nothing to
    // draw, not an error. The failure above comes from the graphics on the bitmap of no size.
    EXPECT_EQ(g.FillPath(&gradient, &thumb), Ok);
}

}  // namespace
}  // namespace travik_test
