// A dialog with every kind of control, saved as a picture in the build folder for a person to look at, at 96 and
// at 192 dpi: controls-every-control-96dpi.png and controls-every-control-192dpi.png.

#include "ControlsTestSupport.h"

#include "Afx.h"
#include "WinImages.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <string>

namespace {

using namespace controls_test;

// A 32 x 32 picture with alpha: a blue disc with a soft edge on a transparent background.
HBITMAP DiscBitmap() {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 32);
    cairo_t* cr = cairo_create(surface);
    cairo_arc(cr, 16, 16, 12, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.2, 0.4, 0.8);
    cairo_fill(cr);
    cairo_destroy(cr);
    HBITMAP bitmap = Win32::CreateBitmapFromSurface(surface);
    cairo_surface_destroy(surface);
    return bitmap;
}

class ControlsScreenshotTest : public ::testing::TestWithParam<int> {};

TEST_P(ControlsScreenshotTest, EveryControlKindIsSavedAsAPicture) {
    int dpi = GetParam();
    Win32::HeadlessSession session({{dpi * 12, dpi * 8}, std::nullopt, dpi});
    INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    DialogLog log;
    HWND dialog = CreateDialogIndirectParamW(nullptr, &EveryControlTemplate(), nullptr, RecordingDialogProc,
                                             reinterpret_cast<LPARAM>(&log));
    ASSERT_NE(dialog, nullptr);
    CMFCButton image;
    image.SubclassWindow(GetDlgItem(dialog, kImageId));
    image.SetImage(DiscBitmap());
    image.SizeToContent();
    CheckDlgButton(dialog, kCheckId, BST_CHECKED);
    CheckDlgButton(dialog, kRadio1Id, BST_CHECKED);
    CheckDlgButton(dialog, kPushLikeId, BST_CHECKED);
    session.moveTo(GetDlgItem(dialog, kSecondPushId), {4, 4});  // hot
    ASSERT_TRUE(session.runUntilIdle());

    std::string path = "controls-every-control-" + std::to_string(dpi) + "dpi.png";
    EXPECT_TRUE(session.saveScreen(path));
    cairo_surface_t* saved = cairo_image_surface_create_from_png(path.c_str());
    EXPECT_EQ(cairo_surface_status(saved), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(saved);
    DestroyWindow(dialog);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, ControlsScreenshotTest, ::testing::Values(96, 192));

}  // namespace
