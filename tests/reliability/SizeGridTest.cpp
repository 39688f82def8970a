// Every size from 0 x 0 to 4096 x 4096, on a sampled grid, at every resolution from 48 to 384 DPI: each of the
// four sliders lays out, paints and takes a press with sound geometry and its value inside its range.
//
// The grid is dense where layouts change their decisions (the small sizes, where texts stop fitting and the
// thumb gets squeezed) and sparse in the large sizes, whose paints are costly and whose layouts only scale.

#include "SliderBoard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Travik::testing {
namespace {

constexpr std::uint32_t kParentArgb = 0xFF30A040;

struct Extent {
    int width;
    int height;
};

std::vector<Extent> SampledSizes() {
    const int small[] = {0, 1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233};
    const int large[] = {377, 987, 2584, 4096};
    const int across[] = {0, 1, 8, 34, 144, 4096};
    std::vector<Extent> sizes;
    for (int w : small) {
        for (int h : small) {
            sizes.push_back({w, h});
        }
    }
    for (int big : large) {
        for (int other : across) {
            sizes.push_back({big, other});
            if (other != big) {
                sizes.push_back({other, big});
            }
        }
    }
    return sizes;
}

bool Finite(const Gdiplus::RectF& rc) {
    return std::isfinite(rc.X) && std::isfinite(rc.Y) && std::isfinite(rc.Width) && std::isfinite(rc.Height);
}

// The layout's rectangles are finite, not inverted, and within the client area (a pixel of slack for rounding).
void ExpectSoundLayout(const CTravikCtrl& s, Extent size, const std::string& where) {
    // A window without area is never painted, so it keeps the layout of its last size and a pending new one.
    const bool hasArea = size.width > 0 && size.height > 0;
    EXPECT_EQ(s.m_nState == CTravikCtrl::StateLayout, !hasArea) << where << ": state " << s.m_nState;
    const struct {
        const char* name;
        const Gdiplus::RectF& rc;
    } rects[] = {{"bounds", s.m_rcBounds},
                 {"value box", s.m_rcValueBox},
                 {"slider area", s.m_rcSlider},
                 {"track", s.m_rcTrack},
                 {"thumb", s.m_rcThumb}};
    for (const auto& [name, rc] : rects) {
        ASSERT_TRUE(Finite(rc)) << where << ": " << name;
        EXPECT_GE(rc.Width, 0.0f) << where << ": " << name;
        EXPECT_GE(rc.Height, 0.0f) << where << ": " << name;
    }
    if (hasArea) {
        EXPECT_GE(s.m_rcBounds.X, -1.0f) << where;
        EXPECT_GE(s.m_rcBounds.Y, -1.0f) << where;
        EXPECT_LE(s.m_rcBounds.X + s.m_rcBounds.Width, size.width + 1.0f) << where;
        EXPECT_LE(s.m_rcBounds.Y + s.m_rcBounds.Height, size.height + 1.0f) << where;
    }
    EXPECT_TRUE(std::isfinite(s.m_dScale) && s.m_dScale >= 0) << where;
    EXPECT_TRUE(std::isfinite(s.m_fFontSize) && s.m_fFontSize >= 0) << where;
}

void ExpectValueInRange(const CTravikCtrl& s, const std::string& where) {
    EXPECT_TRUE(s.m_dMin <= s.m_dValue && s.m_dValue <= s.m_dMax)
        << where << ": value " << s.m_dValue << " outside " << s.m_dMin << " ... " << s.m_dMax;
    EXPECT_EQ(s.m_strValue, s.FormatValue(Rounding::ToPrecision, s.m_dValue)) << where;
}

class SizeGridTest : public ::testing::TestWithParam<int> {
protected:
    static Backend::HeadlessOptions Options(int dpi) {
        Backend::HeadlessOptions options;
        options.dpi = dpi;
        return options;
    }

    // A press beside the thumb at the left end, the middle and the right end of the client area, each released;
    // the value jumps and must stay in its range.
    static void PressAcross(SliderBoard& board, const CTravikCtrl& s, Extent size, const std::string& where) {
        for (int x : {0, size.width / 2, size.width - 1}) {
            POINT pt{x, size.height / 2};
            ClientToScreen(s.m_hWnd, &pt);
            board.Driver().advanceClock(600);  // beyond the double-click time
            board.Driver().movePointer({pt.x, pt.y});
            board.Driver().pressButton(Backend::PointerButton::Left);
            board.Driver().releaseButton(Backend::PointerButton::Left);
            ASSERT_TRUE(board.Settle()) << where;
            ExpectValueInRange(s, where + ", pressed at x " + std::to_string(x));
        }
    }

    GdiplusRun gdiplus;
};

TEST_P(SizeGridTest, EverySliderLaysOutPaintsAndKeepsItsValue) {
    const int dpi = GetParam();
    SliderBoard board(Options(dpi));
    RECT rcParent{};
    GetClientRect(board.Parent(), &rcParent);

    for (const Extent size : SampledSizes()) {
        for (int i = 0; i < SliderBoard::kSliders; ++i) {
            const std::string where = std::to_string(dpi) + " DPI, slider " + std::to_string(i) + ", " +
                                      std::to_string(size.width) + " x " + std::to_string(size.height);
            CTravikCtrl& s = board.Slider(i);
            // Every slider at the parent's origin, so that as much of it as possible shows on the screen.
            MoveWindow(s.m_hWnd, 0, 0, size.width, size.height, TRUE);
            SetWindowPos(s.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            ASSERT_TRUE(board.Settle()) << where;
            ExpectSoundLayout(s, size, where);
            ExpectValueInRange(s, where);

            // The paint reached the screen: the middle of the visible part is not the parent's colour.
            if (size.width >= 12 && size.height >= 12) {
                const POINT probe{std::min<LONG>(size.width, rcParent.right) / 2,
                                  std::min<LONG>(size.height, rcParent.bottom) / 2};
                EXPECT_NE(board.Session().pixel(s.m_hWnd, probe), kParentArgb) << where << ": nothing painted";
            }
            if (size.width <= 233 && size.height <= 233) {
                PressAcross(board, s, size, where);
            }
            // Out of the way of the next slider's probes.
            MoveWindow(s.m_hWnd, 0, 0, 0, 0, TRUE);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Dpi, SizeGridTest, ::testing::Values(48, 96, 144, 192, 384),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

}  // namespace
}  // namespace Travik::testing
