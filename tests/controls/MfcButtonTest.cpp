// The framework's feature-pack buttons on a dialog's controls: images for the check states, face colours set with
// or without a repaint, the flat frame, and a size that fits the content.

#include "ControlsTestSupport.h"

#include "Afx.h"
#include "WinImages.h"

#include <gtest/gtest.h>

#include <cairo.h>

namespace {

using namespace controls_test;

// A bitmap of one opaque colour (0xRRGGBB).
HBITMAP SolidBitmap(int size, std::uint32_t rgb) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    HBITMAP bitmap = Win32::CreateBitmapFromSurface(surface);
    cairo_surface_destroy(surface);
    return bitmap;
}

class ControlsMfcButtonTest : public ::testing::TestWithParam<int> {
protected:
    explicit ControlsMfcButtonTest(int dpi = 96) : session({{3840, 2160}, std::nullopt, dpi}) {
        INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
        dialog = CreateDialogIndirectParamW(nullptr, &EveryControlTemplate(), nullptr, RecordingDialogProc,
                                            reinterpret_cast<LPARAM>(&log));
        session.runUntilIdle();
    }
    ~ControlsMfcButtonTest() override { DestroyWindow(dialog); }

    SIZE SizeOf(const CWnd& wnd) const {
        RECT rc{};
        GetClientRect(wnd.GetSafeHwnd(), &rc);
        return {rc.right, rc.bottom};
    }
    std::uint32_t PixelAt(const CWnd& wnd, POINT client) { return Rgb(session.pixel(wnd.GetSafeHwnd(), client)); }

    Win32::HeadlessSession session;
    DialogLog log;
    HWND dialog = nullptr;
};

TEST_F(ControlsMfcButtonTest, ThePushLikeButtonShowsTheImageOfItsCheckState) {
    CMFCButton button;
    ASSERT_TRUE(button.SubclassWindow(GetDlgItem(dialog, kPushLikeId)));
    button.SetImage(SolidBitmap(16, 0xFF0000));
    button.SetCheckedImage(SolidBitmap(16, 0x00FF00));
    button.SetFaceColor(RGB(152, 251, 152), FALSE);
    button.m_nFlatStyle = CMFCButton::BUTTONSTYLE_3D;
    session.runUntilIdle();
    SIZE size = SizeOf(button);
    POINT face{2, size.cy / 2};
    // The label follows the image; with both, the pair is centred: find the image by its colour.
    auto imageColour = [&] {
        for (int x = 0; x < size.cx; ++x) {
            std::uint32_t p = PixelAt(button, {x, size.cy / 2});
            if (p == 0xFF0000u || p == 0x00FF00u) {
                return p;
            }
        }
        return 0u;
    };
    EXPECT_EQ(imageColour(), 0xFF0000u);
    EXPECT_EQ(PixelAt(button, face), 0x98FB98u);
    button.SendMessage(BM_SETCHECK, BST_CHECKED, 0);
    session.runUntilIdle();
    EXPECT_EQ(imageColour(), 0x00FF00u);

    // Without a repaint the face changes at the next paint; with one, before the call returns.
    button.SetFaceColor(RGB(255, 228, 196), FALSE);
    EXPECT_EQ(PixelAt(button, face), 0x98FB98u);
    button.SetFaceColor(RGB(255, 228, 196), TRUE);
    EXPECT_EQ(PixelAt(button, face), 0xFFE4C4u);
}

TEST_F(ControlsMfcButtonTest, AFlatButtonShowsItsFrameOnlyWhileHot) {
    CMFCButton button;
    ASSERT_TRUE(button.SubclassWindow(GetDlgItem(dialog, kSecondPushId)));
    button.m_nFlatStyle = CMFCButton::BUTTONSTYLE_FLAT;
    button.SetFaceColor(RGB(144, 238, 144), TRUE);
    SIZE size = SizeOf(button);
    EXPECT_EQ(PixelAt(button, {0, size.cy / 2}), 0x90EE90u);
    session.moveTo(button.GetSafeHwnd(), {5, 5});
    EXPECT_EQ(PixelAt(button, {0, size.cy / 2}), 0x0067C0u);
}

class ControlsSizeToContentTest : public ControlsMfcButtonTest {
protected:
    ControlsSizeToContentTest() : ControlsMfcButtonTest(GetParam()) {}
};

TEST_P(ControlsSizeToContentTest, SizeToContentFitsTheImage) {
    CMFCButton button;
    ASSERT_TRUE(button.SubclassWindow(GetDlgItem(dialog, kImageId)));
    SIZE before = SizeOf(button);
    button.SetImage(SolidBitmap(32, 0x3366CC));
    button.SetFaceColor(RGB(128, 128, 128), TRUE);
    CSize fitted = button.SizeToContent();
    SIZE after = SizeOf(button);
    int scale = GetParam() / 96;
    EXPECT_NE(after.cx, before.cx);
    EXPECT_EQ(after.cx, fitted.cx);
    EXPECT_EQ(after.cy, fitted.cy);
    EXPECT_EQ(after.cx, 32 * scale + 12 * scale);
    EXPECT_EQ(after.cy, 32 * scale + 12 * scale);
    session.runUntilIdle();
    // The image is centred, each of its pixels a square of `scale` pixels.
    EXPECT_EQ(PixelAt(button, {after.cx / 2, after.cy / 2}), 0x3366CCu);
    EXPECT_EQ(PixelAt(button, {2, after.cy / 2}), 0x808080u);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, ControlsSizeToContentTest, ::testing::Values(96, 192));

}  // namespace
