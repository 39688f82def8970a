#pragma once
// What the drawing tests share: the layer started for each test, a bitmap with its graphics, and pixel probes.

#include "Gdiplus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace travik_test {

using namespace Gdiplus;

// Starts the layer before each test and stops it after.
class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        GdiplusStartupInput input;
        ASSERT_EQ(GdiplusStartup(&token_, &input, nullptr), Ok);
    }
    void TearDown() override { GdiplusShutdown(token_); }

private:
    ULONG_PTR token_ = 0;
};

// A transparent bitmap and an anti-aliased graphics on it.
struct Canvas {
    Bitmap bitmap;
    Graphics graphics;
    Canvas(int width, int height, SmoothingMode mode = SmoothingModeAntiAlias)
        : bitmap(width, height, PixelFormat32bppARGB), graphics(&bitmap) {
        graphics.SetSmoothingMode(mode);
    }
    ARGB At(int x, int y) const {
        Color c;
        bitmap.GetPixel(x, y, &c);
        return c.GetValue();
    }
    BYTE AlphaAt(int x, int y) const { return BYTE(At(x, y) >> 24); }
};

// Whether every channel of two straight ARGB colours differs by at most the tolerance.
inline ::testing::AssertionResult ColorNear(ARGB actual, ARGB expected, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            char text[96];
            std::snprintf(text, sizeof text, "0x%08X is not within %d of 0x%08X", unsigned(actual), tolerance,
                          unsigned(expected));
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

// The rounded rectangle the controls draw everywhere: four corner arcs joined by lines, the figure left open.
inline void AddRoundRect(GraphicsPath& path, const RectF& rc, REAL r) {
    path.Reset();
    path.AddArc(rc.X, rc.Y, 2 * r, 2 * r, 180, 90);
    path.AddLine(rc.X + r, rc.Y, rc.X + rc.Width - r, rc.Y);
    path.AddArc(rc.X + rc.Width - 2 * r, rc.Y, 2 * r, 2 * r, 270, 90);
    path.AddLine(rc.X + rc.Width, rc.Y + r, rc.X + rc.Width, rc.Y + rc.Height - r);
    path.AddArc(rc.X + rc.Width - 2 * r, rc.Y + rc.Height - 2 * r, 2 * r, 2 * r, 0, 90);
    path.AddLine(rc.X + rc.Width - r, rc.Y + rc.Height, rc.X + r, rc.Y + rc.Height);
    path.AddArc(rc.X, rc.Y + rc.Height - 2 * r, 2 * r, 2 * r, 90, 90);
    path.AddLine(rc.X, rc.Y + rc.Height - r, rc.X, rc.Y + r);
}

}  // namespace travik_test
