// Value types: the point test of rectangles and the colour conversions.

#include "Gdiplus.h"

#include <gtest/gtest.h>

namespace {

using namespace Gdiplus;

struct ContainsCase {
    REAL x;
    REAL y;
    bool inside;
};

TEST(GdiplusRectF, ContainsCountsLeftAndTopEdgesInAndRightAndBottomEdgesOut) {
    const RectF rc(2, 3, 10, 5);  // x 2..12, y 3..8
    const ContainsCase cases[] = {
        {2, 3, true},      {11.99f, 7.99f, true}, {12, 5, false}, {5, 8, false},
        {1.99f, 5, false}, {5, 2.99f, false},     {7, 5, true},   {12, 8, false},
    };
    // Both overloads, with two coordinates and with a point, must give the same answer.
    for (const auto& c : cases) {
        EXPECT_EQ(bool(rc.Contains(c.x, c.y)), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(bool(rc.Contains(PointF(c.x, c.y))), c.inside) << c.x << "," << c.y;
    }
    // With width 0 the left edge counts in and the right edge out at the same x, so nothing
    // remains.
    EXPECT_FALSE(RectF(0, 0, 0, 5).Contains(0, 1)) << "an empty rectangle holds no point";
}

TEST(GdiplusRectF, IntersectGivesTheOverlapOrReportsNone) {
    RectF out;
    EXPECT_TRUE(RectF::Intersect(out, RectF(0, 0, 10, 10), RectF(5, 6, 10, 10)));
    // The overlap runs from x 5 to 10 and from y 6 to 10, hence width 5 and height 4.
    EXPECT_TRUE(out.Equals(RectF(5, 6, 5, 4)));
    EXPECT_FALSE(RectF::Intersect(out, RectF(0, 0, 10, 10), RectF(10, 0, 5, 5))) << "touching edges do not overlap";
}

TEST(GdiplusColor, ArgbChannelsAndColorrefConversions) {
    Color c(0xC84C7692);
    EXPECT_EQ(c.GetA(), 0xC8);
    EXPECT_EQ(c.GetR(), 0x4C);
    EXPECT_EQ(c.GetG(), 0x76);
    EXPECT_EQ(c.GetB(), 0x92);
    EXPECT_EQ(Color::MakeARGB(0xC8, 0x4C, 0x76, 0x92), 0xC84C7692u);

    // COLORREF is 0x00BBGGRR: the dialog's button faces and the colour dialog hand these over.
    c.SetFromCOLORREF(RGB(240, 255, 10));
    // RGB(240, 255, 10) is 0x000AFFF0: red and blue change places, and alpha, which a COLORREF
    // lacks, becomes 0xFF.
    EXPECT_EQ(c.GetValue(), 0xFFF0FF0Au) << "a COLORREF becomes an opaque colour";
    // The alpha of 0x80 is dropped on the way back.
    EXPECT_EQ(Color(0x80112233).ToCOLORREF(), RGB(0x11, 0x22, 0x33));
}

}  // namespace
