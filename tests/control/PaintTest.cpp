// Rendering: the thumb's colours by state, focus and enabling, the focus cue, the corners, partial repaints and
// the texts of the slider area, probed on the composed screen.

#include "SliderFixture.h"

#include <cstdlib>

namespace Travik::testing {
namespace {

// Dark pixels (text, outlines) of a band of the slider's client area.
struct Ink {
    int count = 0;
    int left = 1 << 20;
    int right = -1;
    int top = 1 << 20;
    int bottom = -1;
};

class SliderPaintTest : public SliderFixture {
protected:
    Ink InkIn(const CTravikCtrl& s, int x0, int y0, int x1, int y1) {
        Ink ink;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (Luma(Pixel(s, POINT{x, y})) < 90) {
                    ++ink.count;
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                    ink.top = std::min(ink.top, y);
                    ink.bottom = std::max(ink.bottom, y);
                }
            }
        }
        return ink;
    }
    // The slider area's inside right of the thumb, away from its outline.
    Ink InkRightOfThumb(const CTravikCtrl& s) {
        const int x0 = static_cast<int>(s.m_rcThumb.X + s.m_rcThumb.Width) + 2;
        const int x1 = static_cast<int>(s.m_rcSlider.X + s.m_rcSlider.Width) - 2;
        return InkIn(s, x0, static_cast<int>(s.m_rcSlider.Y) + 2, x1,
                     static_cast<int>(s.m_rcSlider.Y + s.m_rcSlider.Height) - 2);
    }
    std::vector<std::uint32_t> ThumbPixels(const CTravikCtrl& s) {
        std::vector<std::uint32_t> px;
        for (int y = static_cast<int>(s.m_rcThumb.Y); y < static_cast<int>(s.m_rcThumb.Y + s.m_rcThumb.Height); ++y) {
            for (int x = static_cast<int>(s.m_rcThumb.X); x < static_cast<int>(s.m_rcThumb.X + s.m_rcThumb.Width);
                 ++x) {
                px.push_back(Pixel(s, POINT{x, y}));
            }
        }
        return px;
    }
};

bool Differs(std::uint32_t a, std::uint32_t b, int tolerance) {
    return std::abs(Red(a) - Red(b)) > tolerance || std::abs(Green(a) - Green(b)) > tolerance ||
           std::abs(Blue(a) - Blue(b)) > tolerance;
}

TEST_F(SliderPaintTest, ThumbColoursFollowPressedOverHotOverFocusOverEnabled) {
    auto& s = AddSlider<short>({10, 10, 210, 40});
    const POINT centre{13, 14};
    const POINT corner{4, 7};        // near the path's first points: the first and second surround colours
    const POINT lowerEdge{13, 24};   // inside the bottom edge: the fourth surround colour
    const POINT plainArea{120, 14};  // the slider area's own fill on the centre's row, no text

    const std::uint32_t normalCentre = Pixel(s, centre);
    const std::uint32_t normalCorner = Pixel(s, corner);
    const std::uint32_t enabledEdge = Pixel(s, lowerEdge);

    MoveTo(s, POINT{100, 15});
    ASSERT_EQ(s.m_nState, CTravikCtrl::StateHot);
    const std::uint32_t hotCentre = Pixel(s, centre);
    const std::uint32_t hotCorner = Pixel(s, corner);

    MoveTo(s, centre);
    Press();
    ASSERT_EQ(s.m_nState, CTravikCtrl::StatePressed);
    ASSERT_EQ(::GetFocus(), s.m_hWnd);
    const std::uint32_t pressedFocusedCentre = Pixel(s, centre);
    const std::uint32_t pressedCorner = Pixel(s, corner);
    Release();

    MoveTo(s, POINT{-50, -50});  // away: the control is normal again, and keeps the focus
    ASSERT_EQ(s.m_nState, CTravikCtrl::StateNormal);
    const std::uint32_t focusedCentre = Pixel(s, centre);
    const std::uint32_t focusedCorner = Pixel(s, corner);

    ::SetFocus(Parent());
    ::EnableWindow(s.m_hWnd, FALSE);
    s.Redraw();
    Idle();
    const std::uint32_t disabledCentre = Pixel(s, centre);
    const std::uint32_t disabledEdge = Pixel(s, lowerEdge);

    // Centre: red when pressed (focus or not), green when hot or focused, white when enabled, nothing when
    // disabled.
    EXPECT_GT(Red(pressedFocusedCentre) - Green(pressedFocusedCentre), 80);
    EXPECT_GT(Green(hotCentre) - Red(hotCentre), 80);
    EXPECT_GT(Green(focusedCentre) - Red(focusedCentre), 80);
    EXPECT_GT(std::min({Red(normalCentre), Green(normalCentre), Blue(normalCentre)}), 230);
    EXPECT_FALSE(Differs(disabledCentre, Pixel(s, plainArea), 3));

    // Second surround colour: green when pressed, orange when hot, blue-grey otherwise (also when focused).
    EXPECT_GT(Green(pressedCorner) - Green(hotCorner), 30);
    EXPECT_GT(Red(hotCorner) - Red(pressedCorner), 30);
    EXPECT_GT(Blue(normalCorner) - Blue(hotCorner), 30);
    EXPECT_GT(Blue(focusedCorner) - Blue(hotCorner), 30);
    EXPECT_GT(Blue(focusedCorner) - Blue(pressedCorner), 30);

    // Fourth surround colour: its alpha drops from 200 to 55 when disabled.
    EXPECT_GT(Luma(disabledEdge) - Luma(enabledEdge), 30);
}

TEST_F(SliderPaintTest, FocusCueIsADashedInsetOrAThickLineInsideTheEdge) {
    struct Case {
        int clientHeight;
        float thumbSize;
        int ringFrom;  // the cue's pixels lie this many pixels inside the thumb's edge, or more
        int ringTo;    // and at most this many
        bool dashed;
    };
    for (const Case& c : {Case{30, 23, 2, 4, true}, Case{17, 10, 0, 2, false}}) {
        auto& s = AddSlider<short>({10, 60, 410, 60 + c.clientHeight});
        ASSERT_FLOAT_EQ(s.m_rcThumb.Width, c.thumbSize);
        MoveTo(s, POINT{300, c.clientHeight / 2});  // hot, so that the focus changes nothing but the cue
        ::SetFocus(Parent());
        s.Redraw();
        Idle();
        const std::vector<std::uint32_t> before = ThumbPixels(s);
        ::SetFocus(s.m_hWnd);
        s.Redraw();
        Idle();
        const std::vector<std::uint32_t> after = ThumbPixels(s);

        const int w = static_cast<int>(c.thumbSize);
        int changed = 0;
        for (int y = 0; y < w; ++y) {
            for (int x = 0; x < w; ++x) {
                const int fromLeftOrRight = std::min(x, w - 1 - x);
                const int fromTopOrBottom = std::min(y, w - 1 - y);
                if (!Differs(before[y * w + x], after[y * w + x], 40)) {
                    continue;
                }
                ++changed;
                // Away from the rounded corners, the cue keeps its distance from the thumb's edge.
                if (fromLeftOrRight > 5 || fromTopOrBottom > 5) {
                    const int inside = std::min(fromLeftOrRight, fromTopOrBottom);
                    EXPECT_GE(inside, c.ringFrom) << "x " << x << " y " << y;
                    EXPECT_LE(inside, c.ringTo) << "x " << x << " y " << y;
                }
            }
        }
        EXPECT_GT(changed, 10);
        if (c.dashed) {
            // Along the inset's top edge dashes and gaps alternate.
            int darkest = 255;
            int lightest = 0;
            for (int x = 7; x < w - 7; ++x) {
                darkest = std::min(darkest, Luma(after[3 * w + x]));
                lightest = std::max(lightest, Luma(after[3 * w + x]));
            }
            EXPECT_GT(lightest - darkest, 40) << "a dashed line leaves gaps";
        }
        ::DestroyWindow(s.m_hWnd);
    }
}

TEST_F(SliderPaintTest, CornersOutsideTheBodyKeepTheParentsPixels) {
    auto& s = AddSlider<short>({10, 10, 210, 40});
    for (POINT corner : {POINT{0, 0}, POINT{199, 0}, POINT{0, 29}, POINT{199, 29}}) {
        EXPECT_EQ(Pixel(s, corner), kParentArgb) << corner.x << "," << corner.y;
    }
    EXPECT_NE(Pixel(s, POINT{5, 1}), kParentArgb);
    s.SetBarColor(0xFFFF0000);  // repaints over the earlier picture: the corners still show the parent
    Idle();
    EXPECT_EQ(Pixel(s, POINT{0, 0}), kParentArgb);
    EXPECT_GT(Red(Pixel(s, POINT{100, 1})), 200);
}

TEST_F(SliderPaintTest, RepaintOfPartOfTheWindowComposesThatPartInPlace) {
    auto& s = AddSlider<short>({10, 10, 210, 40}, std::tuple<short, short, int, short>{0, 255, 0, 128}, L"Test");
    const RECT part{60, 4, 150, 26};
    std::vector<std::uint32_t> full;
    for (int y = part.top; y < part.bottom; ++y) {
        for (int x = part.left; x < part.right; ++x) {
            full.push_back(Pixel(s, POINT{x, y}));
        }
    }
    ::InvalidateRect(s.m_hWnd, &part, FALSE);
    Idle();
    size_t i = 0;
    int differing = 0;
    for (int y = part.top; y < part.bottom; ++y) {
        for (int x = part.left; x < part.right; ++x) {
            differing += Differs(full[i++], Pixel(s, POINT{x, y}), 2) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
}

// Only what shows is drawn, in place. A slider that its parent cuts on the left looks, where it shows, exactly
// like its twin that shows whole; and a slider far larger than any bitmap the drawing layer makes (20000 x 20050,
// with the parent showing 600 x 300 of it) still paints the part that shows.
TEST_F(SliderPaintTest, OnlyThePartThatShowsIsDrawnWhereAWholePaintPutsIt) {
    const std::tuple<short, short, int, short> init{0, 255, 0, 128};
    auto& cut = AddSlider<short>({-100, 10, 200, 40}, init, L"Test");
    auto& whole = AddSlider<short>({200, 60, 500, 90}, init, L"Test");
    int differing = 0;
    for (int y = 0; y < 30; y += 3) {
        for (int x = 100; x < 300; ++x) {
            differing += Differs(Pixel(cut, POINT{x, y}), Pixel(whole, POINT{x, y}), 2) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);

    auto& huge = AddSlider<short>({-10000, -10000, 10000, 10050}, init);
    for (POINT pt : {POINT{10050, 10050}, POINT{10300, 10200}, POINT{10590, 10290}}) {
        EXPECT_NE(Pixel(huge, pt), kParentArgb) << pt.x << "," << pt.y;
        EXPECT_GT(Luma(Pixel(huge, pt)), 150) << "the slider area's light fill";
    }
}

TEST_F(SliderPaintTest, SliderAreaShowsTheCaptionOnlyWhenItFits) {
    auto& s = AddSlider<short>({10, 10, 310, 40}, std::nullopt, L"Test");
    ASSERT_GT(s.m_rcValueBox.Width, 0.0f);
    EXPECT_GT(InkRightOfThumb(s).count, 10);

    s.ChangeCaption(std::wstring(120, L'W'));
    Idle();
    EXPECT_EQ(InkRightOfThumb(s).count, 0);
}

TEST_F(SliderPaintTest, WithoutValueBoxTheLabelOrElseTheCaptionOrElseNothing) {
    // 70 pixels: no room for a value box, so the slider area carries the value.
    auto& s = AddSlider<short>({10, 10, 80, 40});
    ASSERT_FLOAT_EQ(s.m_rcValueBox.Width, 0.0f);
    const Ink label = InkRightOfThumb(s);  // "Val = 0"
    EXPECT_GT(label.count, 10);

    // A caption that fits alone, but not with ", Val = 0" after it: the caption alone is shown.
    Gdiplus::Bitmap bitmap(1, 1);
    Gdiplus::Graphics g(&bitmap);
    std::wstring caption = L"W";
    Gdiplus::RectF box;
    for (;;) {
        const std::wstring longer = caption + L"W";
        if (!s.TextFits(g, longer, s.m_rcSlider, box, s.m_fFontSize)) {
            break;
        }
        caption = longer;
    }
    s.ChangeCaption(caption);
    Idle();
    ASSERT_FALSE(s.TextFits(g, s.GetLabelText(), s.m_rcSlider, box, s.m_fFontSize));
    ASSERT_TRUE(s.TextFits(g, caption, s.m_rcSlider, box, s.m_fFontSize));
    const Ink shown = InkIn(s, static_cast<int>(s.m_rcSlider.X) + 2, static_cast<int>(s.m_rcSlider.Y) + 2,
                            static_cast<int>(s.m_rcSlider.X + s.m_rcSlider.Width) - 2,
                            static_cast<int>(s.m_rcSlider.Y + s.m_rcSlider.Height) - 2);
    EXPECT_GT(shown.count, 10);

    s.ChangeCaption(caption + L"WW");
    Idle();
    EXPECT_EQ(InkRightOfThumb(s).count, 0);
}

TEST_F(SliderPaintTest, TextAlignmentMovesTheTextsAtOnce) {
    auto& s = AddSlider<short>({10, 10, 410, 50}, std::nullopt, L"Test");
    EXPECT_EQ(s.GetTextAlignment(), Gdiplus::StringAlignmentCenter);
    const Ink centred = InkRightOfThumb(s);
    s.SetTextAlignment(Gdiplus::StringAlignmentFar, Gdiplus::StringAlignmentFar);
    EXPECT_EQ(s.GetTextAlignment(), Gdiplus::StringAlignmentFar);
    Idle();
    const Ink far = InkRightOfThumb(s);
    ASSERT_GT(far.count, 10);
    EXPECT_GT(far.left, centred.left + 20);
    EXPECT_GT(far.bottom, centred.bottom);
}

TEST_F(SliderPaintTest, ChangeCaptionPaintsBeforeItReturnsAndSetCaptionWaits) {
    auto& s = AddSlider<short>({10, 10, 210, 40});
    s.SetCaption(L"Later");
    EXPECT_EQ(s.m_nState, CTravikCtrl::StateLayout);
    s.ChangeCaption(L"Now");
    EXPECT_NE(s.m_nState, CTravikCtrl::StateLayout);
    EXPECT_EQ(s.GetCaption(), L"Now");
}

}  // namespace
}  // namespace Travik::testing
