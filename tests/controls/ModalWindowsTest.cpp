// The message box and the colour dialog: what they show, how they end, and that their owner is disabled while
// its timers keep firing.

#include "ControlsTestSupport.h"

#include "Afx.h"
#include "ColorDialogParts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace controls_test;

// The colour by which the tests recognise the error icon in the box's pixels.
constexpr std::uint32_t kErrorRed = 0xC42B1C;
constexpr const wchar_t* kMessage = L"Wrong parameters: a text long enough to be wrapped onto a second line & more";

// Creates an owner dialog with a running 100 ms timer. The calls under test block in their own
// modal loop, so each test queues its checks and input in `steps`, installs them, makes the call
// and then compares the answer. The tick count in `log` shows whether the owner still received its
// timer messages meanwhile.
class ControlsModalTest : public ::testing::Test {
protected:
    ControlsModalTest() : input(session.driver()) {
        INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
        owner = CreateDialogIndirectParamW(nullptr, &EveryControlTemplate(), nullptr, RecordingDialogProc,
                                           reinterpret_cast<LPARAM>(&log));
        SetTimer(owner, 3, 100, nullptr);
        session.runUntilIdle();
    }
    ~ControlsModalTest() override { DestroyWindow(owner); }

    // The modal window in front: the active one while its loop runs.
    static HWND Front() { return GetActiveWindow(); }
    // Text beyond 255 characters would be cut off to fit the buffer, so this suits captions and
    // short messages only.
    static std::wstring TextOf(HWND hwnd) {
        wchar_t buffer[256] = {};
        GetWindowTextW(hwnd, buffer, 256);
        return buffer;
    }
    // Counts the pixels of a window's client area that are within the tolerance of the colour.
    int PixelsLike(HWND hwnd, std::uint32_t rgb, int tolerance = 24) {
        RECT rc{};
        GetClientRect(hwnd, &rc);
        POINT a = ScreenPoint(hwnd, {0, 0});
        POINT b = ScreenPoint(hwnd, {rc.right, rc.bottom});
        // The client rectangle starts at (0, 0), so right times bottom is its area; taking away
        // the pixels outside the tolerance leaves those inside it. The window must not be covered,
        // since the pixels are read from the screen.
        return rc.right * rc.bottom - PixelsUnlike(session.driver(), {a.x, a.y, b.x, b.y}, rgb, tolerance);
    }

    // The session comes first because `input` is constructed from its driver; members are
    // destroyed in reverse, so the session also outlasts the rest.
    Win32::HeadlessSession session;
    Input input;
    Steps steps;
    DialogLog log;
    HWND owner = nullptr;
};

// The ways to end a box that has only an OK button. All four must give IDOK, even Escape and the
// close box, as there is no Cancel to report.
enum class Ending { Enter, Escape, Click, CloseBox };

class ControlsMessageBoxTest : public ControlsModalTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(ControlsMessageBoxTest, ShowsTextCaptionAndIconAndEndsWithOk) {
    // Declared outside the steps so that both can use the handle and the test can check after the
    // call that the window is gone.
    HWND box = nullptr;
    steps
        .Then([&] {
            box = Front();
            // Were no box open, the active window could be the owner itself, and the checks below
            // would examine the wrong window.
            ASSERT_NE(box, owner);
            EXPECT_EQ(TextOf(box), L"Caption & title");
            EXPECT_FALSE(IsWindowEnabled(owner));
            EXPECT_GT(PixelsLike(box, kErrorRed), 200);    // the error icon's disc
            EXPECT_GT(PixelsLike(box, 0x1A1A1A, 60), 50);  // the text, the button's label
            // The message is a static child of the box, on the white of the box's upper part.
            HWND text = GetDlgItem(box, 0xFFFF);
            EXPECT_EQ(TextOf(text), kMessage);
            EXPECT_EQ(Rgb(session.pixel(text, {0, 0})), 0xFFFFFFu);
            // Time passes at the end of this step and the ticks are counted in the next one, so
            // the box's loop can dispatch them in between. 500 ms at 100 ms a tick gives about
            // five; four are required.
            session.driver().letTimePass(500);
        })
        .Then([&] {
            EXPECT_GE(log.timerTicks, 4);
            switch (GetParam()) {
                case Ending::Enter:
                    input.Key(VK_RETURN);
                    break;
                case Ending::Escape:
                    input.Key(VK_ESCAPE);
                    break;
                case Ending::Click:
                    input.Click(GetDlgItem(box, IDOK));
                    break;
                case Ending::CloseBox:
                    // The request goes to the native surface, as the window manager's close button
                    // would send it, and not as a message to the box.
                    session.driver().requestClose(session.driver().activeSurface());
                    break;
            }
        });
    steps.Install(session.driver());
    EXPECT_EQ(MessageBoxW(owner, kMessage, L"Caption & title", MB_ICONERROR), IDOK);
    EXPECT_TRUE(steps.Finished());
    // The owner must be usable again and the box destroyed by the time MessageBoxW returns.
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindow(box));
}

INSTANTIATE_TEST_SUITE_P(Endings, ControlsMessageBoxTest,
                         ::testing::Values(Ending::Enter, Ending::Escape, Ending::Click, Ending::CloseBox));

// The native surface that shows a top-level window.
Backend::SurfaceId SurfaceOf(Backend::HeadlessDriver& driver, HWND top) {
    // Matches a surface by its left, top and width; the height is not compared. Two top-level
    // windows with the same corner and width could not be told apart, and 0 means that no surface
    // matched.
    RECT rc = ScreenRect(top);
    for (Backend::SurfaceId id : driver.surfaces()) {
        const auto* s = driver.surface(id);
        if (s->rect.x == rc.left && s->rect.y == rc.top && s->rect.width == rc.right - rc.left) {
            return id;
        }
    }
    return 0;
}

// While the box runs, its disabled owner ignores the window manager's close button, and a click on the owner
// brings the box to the front, so that the box's keys keep working.
TEST_F(ControlsModalTest, TheDisabledOwnerOfAMessageBoxIgnoresCloseRequestsAndClicks) {
    // Looked up before the box opens, while the owner's is the surface of interest, and kept for
    // the close request inside the step.
    Backend::SurfaceId ownerSurface = SurfaceOf(session.driver(), owner);
    ASSERT_NE(ownerSurface, 0u);
    HWND box = nullptr;
    steps
        .Then([&] {
            box = Front();
            session.driver().requestClose(ownerSurface);
            // Both the close request and the click are made here and judged in the next step,
            // after the box's loop has had a chance to process them.
            input.Click(ScreenPoint(owner, {3, 3}));
        })
        .Then([&] {
            EXPECT_TRUE(IsWindowVisible(owner));
            EXPECT_TRUE(log.commands.empty()) << "the owner was asked to close";
            EXPECT_EQ(Front(), box);
            // The active window and the active native surface are checked separately: keys reach
            // the box only if its surface is in front as well.
            EXPECT_EQ(session.driver().activeSurface(), SurfaceOf(session.driver(), box));
            input.Key(VK_RETURN);
        });
    steps.Install(session.driver());
    EXPECT_EQ(MessageBoxW(owner, L"Still here?", L"Question", MB_OK), IDOK);
    EXPECT_TRUE(steps.Finished());
    EXPECT_TRUE(IsWindowVisible(owner));
}

TEST_F(ControlsModalTest, AMessageBoxWrapsItsTextWithinItsWidth) {
    std::wstring longText(400, L'w');
    // Puts a space at positions 9, 19, 29 and so on, giving words of nine letters, so the text has
    // places where it can break.
    for (std::size_t i = 9; i < longText.size(); i += 10) {
        longText[i] = L' ';
    }
    steps.Then([&] {
        HWND box = Front();
        RECT rc = ScreenRect(box);
        // The limit is 1280 pixels. On one line, 400 letters of this width would go far beyond it,
        // so a narrower box with some height shows that the text was wrapped.
        EXPECT_LT(rc.right - rc.left, 1920 * 2 / 3);
        EXPECT_GT(rc.bottom - rc.top, 120);
        session.driver().saveScreen("controls-message-box.png");
        input.Key(VK_RETURN);
    });
    steps.Install(session.driver());
    EXPECT_EQ(MessageBoxW(owner, longText.c_str(), nullptr, MB_OK | MB_ICONINFORMATION), IDOK);
}

TEST_F(ControlsModalTest, YesNoBoxesAnswerWithTheButtonChosen) {
    steps
        .Then([&] { input.Key(VK_ESCAPE); })  // no cancel: nothing happens
        .Then([&] { input.Click(GetDlgItem(Front(), IDNO)); });
    steps.Install(session.driver());
    // The answer IDNO also proves that Escape was ignored: had it closed the box, the second step
    // would have had no button to click.
    EXPECT_EQ(MessageBoxW(owner, L"Again?", L"Question", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_TRUE(steps.Finished());
}

// --- The colour dialog ------------------------------------------------------------------------------------------

// The screen centre of a swatch of a colour grid.
POINT SwatchCentre(HWND grid, int columns, int rows, int index) {
    RECT client{};
    GetClientRect(grid, &client);
    RECT swatch = travik::controls::SwatchRect({client.right, client.bottom}, columns, rows, index);
    return ScreenPoint(grid, {(swatch.left + swatch.right) / 2, (swatch.top + swatch.bottom) / 2});
}

TEST_F(ControlsModalTest, TheColourDialogReturnsTheColourPickedFromTheGrid) {
    using namespace travik::controls;
    // ChooseColorW expects room for 16 custom colours behind lpCustColors, and the array has to
    // stay alive until the call returns.
    COLORREF custom[16] = {};
    CHOOSECOLORW choose{};
    choose.lStructSize = sizeof(choose);
    choose.hwndOwner = owner;
    choose.lpCustColors = custom;
    const int index = 11;
    steps
        .Then([&] {
            HWND dialog = Front();
            EXPECT_EQ(TextOf(dialog), L"Color");
            EXPECT_FALSE(IsWindowEnabled(owner));
            input.Click(SwatchCentre(GetDlgItem(dialog, kBasicGridId), kBasicColumns, kBasicRows, index));
            session.driver().letTimePass(300);
        })
        .Then([&] {
            // 300 ms at 100 ms a tick gives about three ticks, of which two are required.
            EXPECT_GE(log.timerTicks, 2);
            HWND preview = GetDlgItem(Front(), kPreviewId);
            RECT rc{};
            GetClientRect(preview, &rc);
            COLORREF c = BasicColour(index);
            // A COLORREF keeps red in its lowest byte, while the pixel helper gives 0xRRGGBB, so
            // the channels are reordered. RGB(255, 128, 0) is 0x0080FF as a COLORREF and becomes
            // 0xFF8000 here.
            std::uint32_t rgb = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
            EXPECT_EQ(Rgb(session.pixel(preview, {rc.right / 2, rc.bottom / 2})), rgb);
            session.driver().saveScreen("controls-colour-dialog.png");
            input.Click(GetDlgItem(Front(), IDOK));
        });
    steps.Install(session.driver());
    EXPECT_TRUE(ChooseColorW(&choose));
    // The preview showed the picked colour before OK; this checks that the same colour is handed
    // back to the caller.
    EXPECT_EQ(choose.rgbResult, BasicColour(index));
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(ControlsModalTest, TheHueFieldAndTheLuminanceBarMakeTheColour) {
    using namespace travik::controls;
    CHOOSECOLORW choose{};
    choose.lStructSize = sizeof(choose);
    choose.hwndOwner = owner;
    steps
        .Then([&] {
            // Half way across is cyan; the top is full saturation.
            HWND field = GetDlgItem(Front(), kFieldId);
            RECT rc{};
            GetClientRect(field, &rc);
            // The field's x axis runs through the hue's 360 degrees, so the middle is 180, and y =
            // 0 gives a saturation of 1. The luminance is set separately in the next step.
            input.Click(ScreenPoint(field, {rc.right / 2, 0}));
        })
        .Then([&] {
            HWND bar = GetDlgItem(Front(), kLuminanceId);
            RECT rc{};
            GetClientRect(bar, &rc);
            // The bar is brightest at the top, so three quarters of the way down leaves 1 - 0.75 =
            // 0.25.
            input.Click(ScreenPoint(bar, {rc.right / 2, rc.bottom * 3 / 4}));  // darker: a quarter luminance
        })
        .Then([&] { input.Key(VK_RETURN); });
    steps.Install(session.driver());
    EXPECT_TRUE(ChooseColorW(&choose));
    Hsl hsl = HslFromColorRef(choose.rgbResult);
    // The tolerances allow for clicks that fall on whole pixels and for the rounding of the result
    // to 8 bits per channel.
    EXPECT_NEAR(hsl.hue, 180.0, 4.0);
    EXPECT_NEAR(hsl.saturation, 1.0, 0.05);
    EXPECT_NEAR(hsl.luminance, 0.25, 0.03);
}

TEST_F(ControlsModalTest, TheFrameworksColourDialogGivesCancelOnEscape) {
    CColorDialog dialog(RGB(10, 20, 30), 0, CWnd::FromHandle(owner));
    steps.Then([&] {
        EXPECT_FALSE(IsWindowEnabled(owner));
        input.Key(VK_ESCAPE);
    });
    steps.Install(session.driver());
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // After a cancel the object still holds the colour it was constructed with.
    EXPECT_EQ(dialog.GetColor(), RGB(10, 20, 30));

    // The first queue has already run, so the second DoModal on the same object gets a fresh one.
    Steps again;
    again.Then([&] { input.Key(VK_RETURN); });  // OK is the default button
    again.Install(session.driver());
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // OK without a pick must return the initial colour exactly, which shows that the dialog opens
    // on it and does not alter it on the way through.
    EXPECT_EQ(dialog.GetColor(), RGB(10, 20, 30));
}

}  // namespace
