// Buttons and statics on a modeless dialog: clicks by pointer and Space, the check of push-like check boxes,
// the faces of their states, the focus cue, images blended by their alpha, and statics that repaint on a new text.

#include "ControlsTestSupport.h"

#include "GdiplusInterop.h"
#include "WinImages.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using namespace controls_test;

// Expected colours as 0xRRGGBB, the form Rgb() leaves after dropping the alpha byte, so they
// compare directly with a masked screen pixel.
constexpr std::uint32_t kFace = 0xFDFDFD;
constexpr std::uint32_t kFaceHot = 0xE8F1FB;
constexpr std::uint32_t kFacePressed = 0xCCE0F5;
constexpr std::uint32_t kFaceChecked = 0xD6E6F7;
constexpr std::uint32_t kAccent = 0x0067C0;
constexpr std::uint32_t kBorder = 0xABABAB;

// Each test gets a fresh modeless dialog and drives it directly through the session, with no
// script. The member order matters: session and log are declared before dialog and outlive the
// destructor body, so the window is destroyed while both still exist.
class ControlsButtonTest : public ::testing::Test {
protected:
    ControlsButtonTest() {
        // The template holds trackbars, whose window class is registered here. Without it the
        // dialog would not be created.
        INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
        // The log's address travels as the creation parameter. RecordingDialogProc keeps that
        // pointer, so the log must live as long as the dialog.
        dialog = CreateDialogIndirectParamW(nullptr, &EveryControlTemplate(), nullptr, RecordingDialogProc,
                                            reinterpret_cast<LPARAM>(&log));
        // Lets the first paints finish, so that a test can read pixels at once.
        session.runUntilIdle();
    }
    ~ControlsButtonTest() override { DestroyWindow(dialog); }

    HWND Item(int id) const { return GetDlgItem(dialog, id); }
    SIZE Size(int id) const {
        RECT rc{};
        GetClientRect(Item(id), &rc);
        return {rc.right, rc.bottom};
    }
    // A face pixel of a push button: inside its 1 px border, outside the focus cue.
    std::uint32_t Face(int id) { return Rgb(session.pixel(Item(id), {2, Size(id).cy / 2})); }
    // Filters by notification code as well as id, because the log records whatever WM_COMMAND the
    // dialog receives. The result is a fresh copy, so a test can call this again after more input
    // to see the count grow.
    std::vector<std::pair<int, int>> Clicks(int id) const {
        std::vector<std::pair<int, int>> clicks;
        for (auto c : log.commands) {
            if (c.first == id && c.second == BN_CLICKED) {
                clicks.push_back(c);
            }
        }
        return clicks;
    }

    Win32::HeadlessSession session;
    DialogLog log;
    HWND dialog = nullptr;
};

TEST_F(ControlsButtonTest, APushLikeCheckBoxTogglesByClickAndSpaceAndReportsEachClick) {
    HWND button = Item(kPushLikeId);
    EXPECT_EQ(Face(kPushLikeId), kFace);
    session.click(button, {5, 5});
    // After the click the pointer still rests on the button, which would show its hover face. The
    // dialog's corner holds no control, so moving there leaves only the checked state to be seen.
    session.moveTo(dialog, {1, 1});
    session.runUntilIdle();
    EXPECT_EQ(SendMessageW(button, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
    EXPECT_EQ(Clicks(kPushLikeId).size(), 1u);
    EXPECT_EQ(Face(kPushLikeId), kFaceChecked);
    EXPECT_EQ(GetFocus(), button);

    // The key goes to the button because the click gave it the focus. Space toggles the check back
    // and adds a second BN_CLICKED.
    session.key(VK_SPACE);
    EXPECT_EQ(SendMessageW(button, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
    EXPECT_EQ(Clicks(kPushLikeId).size(), 2u);
    EXPECT_EQ(Face(kPushLikeId), kFace);
}

TEST_F(ControlsButtonTest, AReleaseOutsideTheButtonIsNoClick) {
    session.moveTo(Item(kSecondPushId), {5, 5});
    session.press();
    EXPECT_EQ(Face(kSecondPushId), kFacePressed);
    // The mouse button is still held here. Only the pointer leaves, so the face must change back
    // before any release.
    session.moveTo(dialog, {1, 1});
    EXPECT_EQ(Face(kSecondPushId), kFace);  // pressed only while the pointer is over it
    session.release();
    EXPECT_TRUE(Clicks(kSecondPushId).empty());
    // The press alone moved the focus here. Giving up the click does not give it back.
    EXPECT_EQ(GetFocus(), Item(kSecondPushId));
}

TEST_F(ControlsButtonTest, HoverPressAndFocusShowOnTheFace) {
    HWND button = Item(kSecondPushId);
    SIZE size = Size(kSecondPushId);
    // Column 0 is the frame. It is read apart from the face at x = 2, since hovering changes both:
    // the frame from border to accent, the face from plain to hot.
    EXPECT_EQ(Rgb(session.pixel(button, {0, size.cy / 2})), kBorder);
    session.moveTo(button, {5, 5});
    EXPECT_EQ(Face(kSecondPushId), kFaceHot);
    EXPECT_EQ(Rgb(session.pixel(button, {0, size.cy / 2})), kAccent);
    session.press();
    EXPECT_EQ(Face(kSecondPushId), kFacePressed);
    session.release();
    EXPECT_EQ(Clicks(kSecondPushId).size(), 1u);
    session.moveTo(dialog, {1, 1});
    // The button still has the focus, yet its face is plain again: focus shows in the cue alone,
    // not in the face colour.
    EXPECT_EQ(Face(kSecondPushId), kFace);
    // The focus cue: an accent line 3 px inside the bounds, on the focused button only.
    EXPECT_EQ(Rgb(session.pixel(button, {3, size.cy / 2})), kAccent);
    EXPECT_NE(Rgb(session.pixel(Item(kPushId), {3, Size(kPushId).cy / 2})), kAccent);
    // The disabled button: its own pale face.
    EXPECT_EQ(Rgb(session.pixel(Item(kDisabledId), {2, Size(kDisabledId).cy / 2})), 0xF0F0F0u);
}

TEST_F(ControlsButtonTest, ACheckBoxDrawsItsMarkAndRadioButtonsCheckOneOfTheirGroup) {
    HWND check = Item(kCheckId);
    SIZE size = Size(kCheckId);
    POINT inBox{4, size.cy / 2};
    EXPECT_EQ(Rgb(session.pixel(check, inBox)), 0xFFFFFFu);
    session.click(check, {size.cx - 4, size.cy / 2});  // on the text: the whole button takes the click
    EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
    // Read near the left edge of the box, which was white inside before the click and shows the
    // accent once checked.
    EXPECT_EQ(Rgb(session.pixel(check, {2, size.cy / 2})), kAccent);

    // The first radio button carries WS_GROUP and the next control with that style is the group
    // box, so these two form one group. Checking the second must clear the first without any help
    // from the dialog procedure.
    session.click(Item(kRadio1Id), {4, Size(kRadio1Id).cy / 2});
    session.click(Item(kRadio2Id), {4, Size(kRadio2Id).cy / 2});
    EXPECT_EQ(SendMessageW(Item(kRadio1Id), BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
    EXPECT_EQ(SendMessageW(Item(kRadio2Id), BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
}

TEST_F(ControlsButtonTest, AnImageIsBlendedByItsAlphaAndKeepsItsPixels) {
    // 16 x 16: the left half opaque red, the right half blue at half alpha.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, 1, 0, 0, 1);
    cairo_rectangle(cr, 0, 0, 8, 16);
    cairo_fill(cr);
    // Half alpha is 0.5 * 255 = 127.5, stored as 0x80, the value looked for in the bitmap at the
    // end.
    cairo_set_source_rgba(cr, 0, 0, 1, 0.5);
    cairo_rectangle(cr, 8, 0, 8, 16);
    cairo_fill(cr);
    cairo_destroy(cr);
    HBITMAP bitmap = Win32::CreateBitmapFromSurface(surface);
    // Drops the test's own reference to the surface. From here on only the bitmap is used, and it
    // has to stay usable without it.
    cairo_surface_destroy(surface);
    ASSERT_NE(bitmap, nullptr);

    HWND button = Item(kImageId);
    SendMessageW(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
    ASSERT_TRUE(session.runUntilIdle());
    SIZE size = Size(kImageId);
    // The image is expected in the middle of the client area. Offset 3 falls in its red left half
    // (0 to 7), offset 12 in its blue right half (8 to 15), and row 8 is well inside both.
    POINT origin{(size.cx - 16) / 2, (size.cy - 16) / 2};
    EXPECT_EQ(Rgb(session.pixel(button, {origin.x + 3, origin.y + 8})), 0xFF0000u);
    std::uint32_t blended = Rgb(session.pixel(button, {origin.x + 12, origin.y + 8}));
    // Half of the face shows through the blue half. Red is (253 + 0) / 2, about 126, and blue is
    // (253 + 255) / 2 = 254. The tolerance of 2 absorbs rounding in the alpha and the blend.
    EXPECT_NEAR(static_cast<int>(blended >> 16), 0xFD / 2, 2);
    EXPECT_NEAR(static_cast<int>(blended & 0xFF), (0xFD + 0xFF) / 2, 2);

    cairo_surface_t* pixels = Win32::BitmapSurface(bitmap);
    // Cairo wants pending drawing flushed before the pixel memory is read directly.
    cairo_surface_flush(pixels);
    // The stride counts bytes, so the step to row 8 is taken on the byte pointer, before the cast
    // to 32-bit pixels.
    const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(pixels) +
                                                             8 * cairo_image_surface_get_stride(pixels));
    EXPECT_EQ(row[3], 0xFFFF0000u);
    EXPECT_EQ(row[12] >> 24, 0x80u);  // still half transparent: nothing was drawn into the image
    // Takes the image away from the button before deleting it. The dialog lives on until the
    // fixture's destructor and must not be left with a deleted handle.
    SendMessageW(button, BM_SETIMAGE, IMAGE_BITMAP, 0);
    DeleteObject(bitmap);
}

TEST_F(ControlsButtonTest, AStaticRepaintsWhenItsTextChanges) {
    HWND label = Item(kBorderedStaticId);
    RECT rc = ScreenRect(label);
    // Leaves out the 1 px border, which would otherwise count as unlike white and keep the empty
    // label from reaching 0.
    InflateRect(&rc, -2, -2);
    EXPECT_GT(PixelsUnlike(session.driver(), rc, 0xFFFFFF), 0);  // "Bordered"
    // Emptying the text first shows that the old glyphs are erased, and not merely drawn over by
    // the next text.
    SetWindowTextW(label, L"");
    ASSERT_TRUE(session.runUntilIdle());
    EXPECT_EQ(PixelsUnlike(session.driver(), rc, 0xFFFFFF), 0);
    SetWindowTextW(label, L"Changed");
    ASSERT_TRUE(session.runUntilIdle());
    EXPECT_GT(PixelsUnlike(session.driver(), rc, 0xFFFFFF), 0);
    // The border: a 1 px line in the look's border colour.
    EXPECT_EQ(Rgb(session.pixel(label, {0, Size(kBorderedStaticId).cy / 2})), kBorder);
}

TEST_F(ControlsButtonTest, AGroupBoxLetsThePointerThroughToTheControlsItFrames) {
    HWND trackbar = Item(kTrackbarId);
    // The group box comes earlier in the template and its rectangle covers the trackbar. If it
    // took the pointer, the click would never reach the trackbar and the focus would stay
    // elsewhere.
    session.click(trackbar, {4, 4});
    EXPECT_EQ(GetFocus(), trackbar);
    EXPECT_EQ(SendMessageW(Item(kGroupId), WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

}  // namespace
