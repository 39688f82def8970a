// The rectangle helpers: pure geometry, no window.
#include "WinUser.h"

#include <gtest/gtest.h>

namespace {

// Compares the results of the rectangle functions with values worked out by hand, covering shared
// edges, empty and inverted rectangles and null pointers. Same wraps EqualRect so that an expected
// rectangle can be written in place as a braced list.
bool Same(const RECT& a, const RECT& b) {
    return EqualRect(&a, &b) != FALSE;
}

TEST(RectTest, PtInRectCountsLeftAndTopEdgesInRightAndBottomOut) {
    RECT r{10, 20, 30, 40};
    struct Case {
        POINT p;
        BOOL in;
    } cases[] = {{{10, 20}, TRUE}, {{29, 39}, TRUE},  {{30, 25}, FALSE}, {{15, 40}, FALSE},
                 {{9, 25}, FALSE}, {{15, 19}, FALSE}, {{20, 30}, TRUE}};
    for (const Case& c : cases)
        EXPECT_EQ(PtInRect(&r, c.p), c.in) << c.p.x << "," << c.p.y;
    // With left equal to right no x satisfies both edges, so even the corner itself is outside.
    RECT empty{5, 5, 5, 5};
    EXPECT_FALSE(PtInRect(&empty, {5, 5}));
    EXPECT_FALSE(PtInRect(nullptr, {0, 0}));
}

TEST(RectTest, IntersectAndUnion) {
    RECT a{0, 0, 10, 10};
    RECT b{5, 5, 20, 20};
    RECT c{10, 0, 20, 10};  // touches a's right edge only
    RECT out;
    EXPECT_TRUE(IntersectRect(&out, &a, &b));
    EXPECT_TRUE(Same(out, {5, 5, 10, 10}));
    EXPECT_FALSE(IntersectRect(&out, &a, &c));
    EXPECT_TRUE(Same(out, {0, 0, 0, 0})) << "no overlap gives the empty rectangle";
    EXPECT_TRUE(UnionRect(&out, &a, &b));
    EXPECT_TRUE(Same(out, {0, 0, 20, 20}));
    RECT empty{3, 3, 3, 3};
    EXPECT_TRUE(UnionRect(&out, &empty, &b));
    EXPECT_TRUE(Same(out, b)) << "an empty rectangle adds nothing";
}

TEST(RectTest, InflateOffsetAndEmptiness) {
    RECT r{10, 10, 20, 20};
    // A positive amount grows an axis and a negative one shrinks it: x runs from 10 - 2 to 20 + 2,
    // y from 10 + 3 to 20 - 3.
    InflateRect(&r, 2, -3);
    EXPECT_TRUE(Same(r, {8, 13, 22, 17}));
    OffsetRect(&r, -8, 7);
    EXPECT_TRUE(Same(r, {0, 20, 14, 24}));
    // Shrinking a width of 14 by 10 on both sides moves left to 10 and right to 4.
    InflateRect(&r, -10, 0);
    EXPECT_TRUE(IsRectEmpty(&r)) << "inverted is empty";
    SetRectEmpty(&r);
    EXPECT_TRUE(IsRectEmpty(&r));
    RECT copy;
    CopyRect(&copy, &r);
    EXPECT_TRUE(Same(copy, r));
    EXPECT_FALSE(EqualRect(&copy, nullptr));
}

}  // namespace
