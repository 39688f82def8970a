// Dependencies that fail the slider on the headless screen: a font family that is not installed draws its texts in
// the generic sans-serif family, for the slider and for its tip alike; a bitmap too large for memory makes an empty
// paint, and the slider paints again once it has a size that fits.

#include "SliderBoard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Travik::testing {
namespace {

constexpr const wchar_t* kMissingFamily = L"Travik No Such Family";
constexpr std::uint32_t kParentArgb = 0xFF30A040;

std::wstring FamilyName(const Gdiplus::FontFamily* family) {
    WCHAR name[Gdiplus::LF_FACESIZE] = {};
    family->GetFamilyName(name);
    return name;
}

class DependencyFaultTest : public ::testing::Test {
protected:
    // The composed screen over a window's whole client area, row by row.
    std::vector<std::uint32_t> Picture(HWND hwnd) {
        RECT rc{};
        GetClientRect(hwnd, &rc);
        std::vector<std::uint32_t> pixels;
        for (LONG y = 0; y < rc.bottom; ++y) {
            for (LONG x = 0; x < rc.right; ++x) {
                pixels.push_back(board.Session().pixel(hwnd, POINT{x, y}));
            }
        }
        return pixels;
    }

    GdiplusRun gdiplus;
    SliderBoard board;
};

TEST_F(DependencyFaultTest, MissingFontFamilyDrawsTheSliderInSansSerif) {
    ASSERT_FALSE(Gdiplus::FontFamily(kMissingFamily).IsAvailable()) << "the missing family is installed";
    CTravikCtrl& s = board.Slider(2);
    auto pictureIn = [&](const std::wstring& family) {
        s.SetFontAttributes(Gdiplus::FontStyleRegular, family.c_str());
        // The parent paints its background again and the slider once over it, so that every picture has the
        // same history: the rounded corners blend with whatever lies under them.
        InvalidateRect(board.Parent(), nullptr, TRUE);
        EXPECT_TRUE(board.Settle());
        EXPECT_GT(s.m_fFontSize, 0.0f) << "no font size was chosen for " << std::string(family.begin(), family.end());
        return Picture(s.m_hWnd);
    };
    const std::vector<std::uint32_t> missing = pictureIn(kMissingFamily);
    const std::vector<std::uint32_t> sans = pictureIn(FamilyName(Gdiplus::FontFamily::GenericSansSerif()));
    const std::vector<std::uint32_t> serif = pictureIn(FamilyName(Gdiplus::FontFamily::GenericSerif()));
    EXPECT_TRUE(missing == sans) << "a missing family is not drawn as the generic sans-serif family";
    // The texts are drawn: a different family gives a different picture.
    EXPECT_FALSE(sans == serif) << "the texts do not depend on the font: they were not drawn";
}

TEST_F(DependencyFaultTest, MissingFontFamilySizesAndDrawsTheTipInSansSerif) {
    // Two tips as the slider makes them, one in a family that is not installed and one in sans-serif, side by
    // side on the screen over the bare desktop (their colour-keyed parts show what lies below): they measure and
    // draw the same.
    struct OpenTip {
        CTipWnd tip;
        RECT window{};
    };
    OpenTip tips[2];
    const std::wstring families[2] = {kMissingFamily, FamilyName(Gdiplus::FontFamily::GenericSansSerif())};
    for (int i = 0; i < 2; ++i) {
        CTipWnd& tip = tips[i].tip;
        tip.m_strFontFamily = families[i];
        tip.m_strCaption = L"DOUBLE VALUES";
        const RECT anchor{800 + 500 * i, 800, 860 + 500 * i, 820};  // narrower than the text
        ASSERT_TRUE(tip.CreateTip(L"Val = 10000.0000000000", 2, anchor));
        ASSERT_TRUE(tip.ShowValue(L"10.6000000000", 60.0f));
        GetWindowRect(tip.m_hWnd, &tips[i].window);
    }
    ASSERT_TRUE(board.Settle());
    const RECT& a = tips[0].window;
    const RECT& b = tips[1].window;
    EXPECT_EQ(a.right - a.left, b.right - b.left);
    EXPECT_EQ(a.bottom - a.top, b.bottom - b.top);
    EXPECT_GT(a.right - a.left, 100) << "the text did not widen the tip";
    EXPECT_TRUE(Picture(tips[0].tip.m_hWnd) == Picture(tips[1].tip.m_hWnd));
    for (OpenTip& t : tips) {
        t.tip.DestroyWindow();
    }
}

TEST_F(DependencyFaultTest, SliderFarLargerThanAnyBitmapPaintsWhatShows) {
    CTravikCtrl& s = board.Slider(2);
    const std::size_t objectsBefore = Gdiplus::DebugLiveObjectCount();
    // Children are held to 32767 pixels each way: a billion pixels, which the drawing layer refuses to allocate
    // for one bitmap. The paint draws only the part that its parent shows, which always fits.
    for (const SIZE size : {SIZE{32767, 32767}, SIZE{100000, 100000}, SIZE{32767, 8193}}) {
        MoveWindow(s.m_hWnd, 0, 0, size.cx, size.cy, TRUE);
        ASSERT_TRUE(board.Settle());
        EXPECT_NE(s.m_nState, CTravikCtrl::StateLayout) << "the paint did not run";
        EXPECT_FALSE(GetUpdateRect(s.m_hWnd, nullptr, FALSE)) << "the paint did not end";
        // The slider was drawn where it shows: its outline and body differ from the slider area's light fill.
        const std::uint32_t inside = board.Session().pixel(s.m_hWnd, POINT{300, 200});
        EXPECT_NE(board.Session().pixel(s.m_hWnd, POINT{0, 100}), inside) << "the body's left edge";
        EXPECT_GE(s.m_dValue, s.m_dMin);
        EXPECT_LE(s.m_dValue, s.m_dMax);
        // Input still works on the unpainted slider.
        board.Session().moveTo(s.m_hWnd, POINT{200, 200});
        board.Session().press();
        board.Session().release();
        EXPECT_GE(s.m_dValue, s.m_dMin);
        EXPECT_LE(s.m_dValue, s.m_dMax);
        EXPECT_EQ(GetCapture(), nullptr);
    }
    EXPECT_EQ(Gdiplus::DebugLiveObjectCount(), objectsBefore);

    // Back at a size that fits, the slider paints again.
    const RECT home = SliderBoard::HomeRect(2);
    MoveWindow(s.m_hWnd, home.left, home.top, home.right - home.left, home.bottom - home.top, TRUE);
    ASSERT_TRUE(board.Settle());
    EXPECT_NE(board.Session().pixel(s.m_hWnd, POINT{(home.right - home.left) / 2, (home.bottom - home.top) / 2}),
              kParentArgb);
}

}  // namespace
}  // namespace Travik::testing
