// Every client size, down to 0 x 0 and slider areas of no width, lays out, paints and takes input with sound
// geometry and a value inside the range.

#include "SliderFixture.h"

#include <cmath>

namespace Travik::testing {
namespace {

using SliderSizeTest = SliderFixture;

void ExpectSound(const CTravikCtrl& s, const char* where) {
    // A window without area is never painted, so it keeps its pending layout; every other one has laid out.
    RECT rc{0, 0, 0, 0};
    ::GetClientRect(s.m_hWnd, &rc);
    if (rc.right > 0 && rc.bottom > 0) {
        EXPECT_NE(s.m_nState, CTravikCtrl::StateLayout) << where;
    }
    for (const Gdiplus::RectF* rc : {&s.m_rcBounds, &s.m_rcValueBox, &s.m_rcSlider, &s.m_rcTrack, &s.m_rcThumb}) {
        EXPECT_TRUE(std::isfinite(rc->X) && std::isfinite(rc->Y)) << where;
        EXPECT_GE(rc->Width, 0.0f) << where;
        EXPECT_GE(rc->Height, 0.0f) << where;
    }
    EXPECT_TRUE(std::isfinite(s.m_dScale) && s.m_dScale >= 0) << where;
    EXPECT_GE(s.m_dValue, s.m_dMin) << where;
    EXPECT_LE(s.m_dValue, s.m_dMax) << where;
}

TEST_F(SliderSizeTest, TinyAndDegenerateSizesWork) {
    struct Size {
        int w;
        int h;
    };
    for (const Size& size : {Size{0, 0}, Size{1, 1}, Size{2, 2}, Size{5, 5}, Size{6, 30}, Size{7, 9}, Size{12, 12},
                             Size{30, 6}, Size{40, 8}, Size{300, 7}}) {
        const std::string where = std::to_string(size.w) + " x " + std::to_string(size.h);
        auto& s = AddSlider<double>({10, 10, 10 + size.w, 10 + size.h}, std::tuple{-1.0, 1.0, 6, 0.3}, L"Test");
        ExpectSound(s, where.c_str());

        ::SetFocus(s.m_hWnd);
        for (POINT pt : {POINT{0, 0}, POINT{size.w / 2, size.h / 2}, POINT{size.w - 1, size.h - 1}}) {
            MoveTo(s, pt);
            Press();
            MoveTo(s, POINT{pt.x + 3, pt.y});
            MoveTo(s, POINT{-5, pt.y});
            Release();
            ExpectSound(s, where.c_str());
        }
        for (int key : {VK_LEFT, VK_RIGHT, VK_NEXT, VK_PRIOR, VK_HOME, VK_END}) {
            KeyDown(key);
            KeyUp(key);
            ExpectSound(s, where.c_str());
        }
        MoveTo(s, POINT{size.w / 2, size.h / 2});
        RightClick(s, POINT{size.w / 2, size.h / 2});
        RightClick(s, POINT{size.w / 2, size.h / 2});
        EXPECT_FALSE(s.SetPos(5));
        EXPECT_TRUE(s.SetRange(-2, 2));
        ::MoveWindow(s.m_hWnd, 10, 10, size.h, size.w, TRUE);  // and the other way round
        Idle();
        ExpectSound(s, where.c_str());
        ::DestroyWindow(s.m_hWnd);
    }
}

}  // namespace
}  // namespace Travik::testing
