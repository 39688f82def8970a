// Popup menus: choosing by pointer and by keyboard, check marks, a click outside, the owner's timers; and the
// framework's menu button, whose click opens its popup below it and reports the chosen command.

#include "ControlsTestSupport.h"

#include "Afx.h"
#include "PopupMenuLayout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace controls_test;

// Command ids are all nonzero, because TrackPopupMenu with TPM_RETURNCMD answers 0 when the menu
// ends without a choice.
constexpr UINT kFirst = 1001;
constexpr UINT kSecond = 1002;
constexpr UINT kGreyed = 1003;
constexpr UINT kLast = 1004;

// Builds a dialog and a five-entry popup menu for each test. TrackPopupMenu blocks until the menu
// closes, so a test queues its pointer moves, keys and checks in `steps` first; they run from
// inside the menu's loop, and the result is compared after the call returns.
class ControlsMenuTest : public ::testing::Test {
protected:
    ControlsMenuTest() : input(session.driver()) {
        INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
        menu = CreatePopupMenu();
        AppendMenuW(menu, MF_STRING, kFirst, L"&First");
        AppendMenuW(menu, MF_STRING, kSecond, L"Second && Third");
        // The separator takes an entry index of its own, so the indices passed to EntryCentre are
        // 0 First, 1 Second, 2 separator, 3 Greyed and 4 Last.
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING | MF_GRAYED, kGreyed, L"Greyed");
        AppendMenuW(menu, MF_STRING, kLast, L"Last\tCtrl+L");
        // The dialog procedure gets the address of `log`, so the log has to outlive the dialog. It
        // does, because the destructor's body destroys the dialog before any member goes away.
        dialog = CreateDialogIndirectParamW(nullptr, &EveryControlTemplate(), nullptr, RecordingDialogProc,
                                            reinterpret_cast<LPARAM>(&log));
        session.runUntilIdle();
    }
    ~ControlsMenuTest() override {
        DestroyWindow(dialog);
        DestroyMenu(menu);
    }

    // The open menu's window: it holds the capture while its loop runs.
    static HWND MenuWindow() { return GetCapture(); }
    // The centre of entry `index` of the open menu, on the screen.
    POINT EntryCentre(int index) const {
        // The layout is computed afresh from the menu instead of being read from the window, so
        // the result matches the screen only while the menu is drawn at 96 dpi. The entry's
        // rectangle is taken as client coordinates of the menu window, which means the menu must
        // be open when this is called.
        travik::controls::MenuLayout layout = travik::controls::LayoutMenu(menu, 96.0f);
        const RECT& rc = layout.entries[static_cast<std::size_t>(index)].rect;
        return ScreenPoint(MenuWindow(), {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    }
    // Opens the menu with its corner at (100, 100) and returns the chosen command, or 0 for none.
    // Steps have to be queued before the call, since control comes back only when the menu has
    // ended.
    UINT Track() {
        steps.Install(session.driver());
        return static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD, 100, 100, 0, dialog, nullptr));
    }

    // Declaration order matters: `input` is constructed from the session's driver, so the session
    // must come first, and it is also destroyed after everything declared below it.
    Win32::HeadlessSession session;
    Input input;
    Steps steps;
    DialogLog log;
    HMENU menu = nullptr;
    HWND dialog = nullptr;
};

TEST_F(ControlsMenuTest, APointerReleaseOverAnItemChoosesIt) {
    steps
        .Then([&] {
            ASSERT_NE(MenuWindow(), nullptr);
            EXPECT_EQ(ScreenRect(MenuWindow()).left, 100);
            EXPECT_EQ(ScreenRect(MenuWindow()).top, 100);
            // Moving and checking are separate steps, so that the menu's loop can handle the move
            // and repaint before the pixel is read.
            input.MoveTo(EntryCentre(1));
        })
        .Then([&] {
            // The hovered item is highlighted.
            POINT p = EntryCentre(1);
            // The sample is taken near the window's left edge on the entry's centre line, not at
            // the entry's centre, where the label's glyphs could cover the highlight.
            RECT rc = ScreenRect(MenuWindow());
            EXPECT_EQ(Rgb(session.driver().pixel({rc.left + 8, p.y})), 0xDCE9F7u);
            input.Click(EntryCentre(4));
        });
    EXPECT_EQ(Track(), kLast);
    EXPECT_TRUE(steps.Finished());
}

// A key sequence and the command it must yield; `chosen` is 0 when the menu is to end without a
// choice.
struct KeyCase {
    const char* name;
    std::vector<int> keys;
    UINT chosen;
};

// ControlsMenuTest already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class ControlsMenuKeyTest : public ControlsMenuTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ControlsMenuKeyTest, KeysMoveTheHighlightAndChoose) {
    for (int key : GetParam().keys) {
        // One step per key lets the menu handle each key before the next arrives. The key is
        // captured by value because the step runs inside Track, after this loop variable is gone.
        steps.Then([this, key] { input.Key(key); });
    }
    EXPECT_EQ(Track(), GetParam().chosen);
    EXPECT_TRUE(steps.Finished());
}

// Each sequence has to end with the menu closed, or Track would not return; this is why the greyed
// case adds Escape after its Enter. 'F' is the marked mnemonic of "&First", while "Last" has no
// ampersand and is found by its initial letter.
INSTANTIATE_TEST_SUITE_P(Keys, ControlsMenuKeyTest,
                         ::testing::Values(KeyCase{"DownEnter", {VK_DOWN, VK_RETURN}, kFirst},
                                           KeyCase{"DownDownEnter", {VK_DOWN, VK_DOWN, VK_RETURN}, kSecond},
                                           KeyCase{"UpWrapsToTheLast", {VK_UP, VK_RETURN}, kLast},
                                           // The separator is skipped; Enter on a greyed item chooses nothing.
                                           KeyCase{
                                               "GreyedStaysOpen", {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN, VK_ESCAPE}, 0},
                                           KeyCase{"Mnemonic", {'F'}, kFirst}, KeyCase{"Initial", {'L'}, kLast},
                                           KeyCase{"Escape", {VK_ESCAPE}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlsMenuTest, CheckMarksShowWhatCheckMenuItemSet) {
    // CheckMenuItem returns the previous state, so the first call reports unchecked. MF_CHECKED
    // alone also means MF_BYCOMMAND, whose value is 0, and kSecond is therefore read as a command
    // id and not as a position.
    EXPECT_EQ(CheckMenuItem(menu, kSecond, MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(GetMenuState(menu, kSecond, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    // Counts the pixels close to the accent colour between an entry's left edge and the start of
    // its text: the area of that strip less the pixels that differ from the colour by more than
    // the tolerance. It needs the open menu's window, so it may be called only from a step.
    auto accentInCheckColumn = [&](int index) {
        travik::controls::MenuLayout layout = travik::controls::LayoutMenu(menu, 96.0f);
        RECT rc = layout.entries[static_cast<std::size_t>(index)].rect;
        rc.right = layout.textLeft;
        POINT topLeft = ScreenPoint(MenuWindow(), {rc.left, rc.top});
        POINT bottomRight = ScreenPoint(MenuWindow(), {rc.right, rc.bottom});
        return static_cast<int>(rc.right - rc.left) * (rc.bottom - rc.top) -
               PixelsUnlike(session.driver(), {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}, 0x0067C0, 60);
    };
    steps.Then([&] {
        // The unchecked entry 0 is the control: its strip must hold no accent at all, which shows
        // that the pixels counted for entry 1 come from the mark.
        EXPECT_GT(accentInCheckColumn(1), 10);
        EXPECT_EQ(accentInCheckColumn(0), 0);
        session.driver().saveScreen("controls-popup-menu.png");
        input.Key(VK_ESCAPE);
    });
    EXPECT_EQ(Track(), 0u);
}

TEST_F(ControlsMenuTest, AClickOutsideEndsTheMenuAndTheOwnersTimersKeepFiring) {
    SetTimer(dialog, 7, 100, nullptr);
    // A 100 ms timer has about five ticks in 500 ms; asking for four leaves room at the edges. The
    // count is checked in the next step, once the menu's loop has had the chance to dispatch the
    // ticks.
    steps.Then([&] { session.driver().letTimePass(500); }).Then([&] {
        EXPECT_GE(log.timerTicks, 4);
        // The menu's corner is at (100, 100), so (5, 5) lies outside it.
        input.Click(POINT{5, 5});
    });
    EXPECT_EQ(Track(), 0u);
    EXPECT_EQ(MenuWindow(), nullptr);
    EXPECT_TRUE(steps.Finished());
    KillTimer(dialog, 7);
}

// The release of the click that opened a menu chooses nothing, even over an item; a drag onto an item does.
TEST_F(ControlsMenuTest, TheOpeningClicksReleaseChoosesNothingButADragDoes) {
    POINT at{1500, 700};  // clear of the dialog
    // Enters the menu with the left button still held, as when a press opens it. Centring the menu
    // on the pointer in both directions puts the coming release over the menu itself and not
    // beside its corner.
    auto trackAtHeldPointer = [&] {
        session.moveTo(at);
        session.press();
        steps.Install(session.driver());
        return static_cast<UINT>(
            TrackPopupMenu(menu, TPM_RETURNCMD | TPM_CENTERALIGN | TPM_VCENTERALIGN, at.x, at.y, 0, dialog, nullptr));
    };
    steps.Then([&] { session.driver().releaseButton(Backend::PointerButton::Left); }).Then([&] {
        EXPECT_NE(MenuWindow(), nullptr) << "the opening release closed the menu";
        input.Key(VK_ESCAPE);
    });
    EXPECT_EQ(trackAtHeldPointer(), 0u);
    EXPECT_TRUE(steps.Finished());

    // The first queue has been used up. Assigning an empty one to the fixture's `steps` is needed
    // because trackAtHeldPointer installs that member, not a local queue.
    Steps drag;
    steps = drag;
    steps.Then([&] {
        input.MoveTo(EntryCentre(4));
        session.driver().releaseButton(Backend::PointerButton::Left);
    });
    // The same held button now moves to entry 4 before its release, and that movement is what
    // makes the release count as a choice.
    EXPECT_EQ(trackAtHeldPointer(), kLast);
}

// `at` is the requested corner, `exclude` the rectangle of the control that opened the menu, if
// there is one, and `placed` the expected result for a menu of `size`.
struct PlacementCase {
    const char* name;
    POINT at;
    std::optional<RECT> exclude;
    SIZE size;
    RECT placed;
};

class MenuPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(MenuPlacementTest, TheMenuOpensInsideTheWorkAreaAndOffWhatOpenedIt) {
    const PlacementCase& c = GetParam();
    RECT work{0, 0, 640, 480};
    // The optional becomes the nullable pointer PlaceMenu takes: the address of the contained
    // rectangle, or null when the menu opens from a bare point.
    RECT placed = travik::controls::PlaceMenu(c.size, TPM_LEFTALIGN, c.at, c.exclude ? &*c.exclude : nullptr, work);
    EXPECT_EQ(placed.left, c.placed.left);
    EXPECT_EQ(placed.top, c.placed.top);
    EXPECT_EQ(placed.right, c.placed.right);
    EXPECT_EQ(placed.bottom, c.placed.bottom);
}

// The work area is 640 by 480. Downward fits, as 100 + 200 = 300. From y = 424 the menu would
// reach 624, so it ends at the button's top, 400, or at the point itself, 424. At x = 600 it would
// reach 700 and is shifted left to 540. A height of 400 fits neither below 300 nor above 276, so
// the bottom is set to 480 and the top to 80.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuPlacementTest,
    ::testing::Values(
        PlacementCase{"Downward", {10, 100}, RECT{10, 76, 90, 100}, {100, 200}, {10, 100, 110, 300}},
        // Upward from a button: the menu ends at the button's top.
        PlacementCase{"UpwardFromAButton", {10, 424}, RECT{10, 400, 90, 424}, {100, 200}, {10, 200, 110, 400}},
        PlacementCase{"UpwardFromAPoint", {10, 424}, std::nullopt, {100, 200}, {10, 224, 110, 424}},
        PlacementCase{"RightEdge", {600, 100}, std::nullopt, {100, 200}, {540, 100, 640, 300}},
        // Room neither below nor above: kept on the work area.
        PlacementCase{"TallerThanEitherSide", {10, 300}, RECT{10, 276, 90, 300}, {100, 400}, {10, 80, 110, 480}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The framework's menu button --------------------------------------------------------------------------------

class ControlsMenuButtonTest : public ControlsMenuTest {
protected:
    // The base constructor has already created the dialog and the menu, so both can be attached
    // here. The button shares the fixture's menu handle, which the base destructor destroys.
    ControlsMenuButtonTest() {
        button.SubclassWindow(GetDlgItem(dialog, kPushId));
        button.m_hMenu = menu;
        button.m_bOSMenu = FALSE;
    }
    CMFCMenuButton button;
};

TEST_F(ControlsMenuButtonTest, AClickOpensThePopupBelowTheButtonAndReportsTheChosenCommand) {
    RECT rc = ScreenRect(button.GetSafeHwnd());
    steps.Then([&] {
        ASSERT_NE(MenuWindow(), nullptr);
        EXPECT_EQ(ScreenRect(MenuWindow()).left, rc.left);
        EXPECT_EQ(ScreenRect(MenuWindow()).top, rc.bottom);
        input.Click(EntryCentre(1));
    });
    steps.Install(session.driver());
    // The click returns only after the popup has closed, so the steps must be installed before it
    // and the result can be read straight after it.
    session.click(button.GetSafeHwnd(), {5, 5});
    EXPECT_EQ(button.m_nMenuResult, static_cast<int>(kSecond));
    ASSERT_FALSE(log.commands.empty());
    // The dialog is told of a click on the button, under the button's own id; which menu entry was
    // chosen is found only in m_nMenuResult.
    EXPECT_EQ(log.commands.back(), std::make_pair(static_cast<int>(kPushId), static_cast<int>(BN_CLICKED)));
}

TEST_F(ControlsMenuButtonTest, TheKeyboardOpensThePopupAndChooses) {
    steps.Then([&] { input.Key(VK_DOWN); }).Then([&] { input.Key(VK_RETURN); });
    steps.Install(session.driver());
    SetFocus(button.GetSafeHwnd());
    // Enter on the focused menu button opens its menu instead of pressing the default button.
    MSG msg{button.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    // The key message is built by hand and given directly to the dialog's keyboard handling. The
    // popup's whole loop runs inside this call, with Down highlighting First and Enter choosing
    // it.
    EXPECT_TRUE(IsDialogMessageW(dialog, &msg));
    EXPECT_EQ(button.m_nMenuResult, static_cast<int>(kFirst));
    // Comparing the whole list shows that there was exactly one click and that the default button
    // added none.
    EXPECT_EQ(log.commands, (std::vector<std::pair<int, int>>{{kPushId, BN_CLICKED}}));
}

TEST_F(ControlsMenuButtonTest, NoChoiceSendsNoClick) {
    steps.Then([&] { input.Key(VK_ESCAPE); });
    steps.Install(session.driver());
    session.click(button.GetSafeHwnd(), {5, 5});
    EXPECT_EQ(button.m_nMenuResult, 0);
    EXPECT_TRUE(log.commands.empty());
}

TEST_F(ControlsMenuButtonTest, AButtonLowOnTheScreenOpensItsMenuAboveItAndTheOpeningClickChoosesNothing) {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT before = ScreenRect(button.GetSafeHwnd());
    RECT dialogRect = ScreenRect(dialog);
    // Moves the dialog so that the button's bottom ends 10 pixels above the work area's bottom,
    // too little room for the menu below it. The bracket is the button's bottom measured from the
    // dialog's top: with a work bottom of 1080 and an offset of 60, the dialog goes to 1010 and
    // the button ends at 1070.
    SetWindowPos(dialog, nullptr, dialogRect.left, work.bottom - 10 - (before.bottom - dialogRect.top), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The rectangle is read again because the move has made `before` out of date.
    RECT rc = ScreenRect(button.GetSafeHwnd());
    steps.Then([&] {
        ASSERT_NE(MenuWindow(), nullptr);
        EXPECT_EQ(ScreenRect(MenuWindow()).bottom, rc.top);
    });
    // A second step is needed because the release of the opening click may be handled only after
    // the first one has run.
    steps.Then([&] {
        EXPECT_NE(MenuWindow(), nullptr) << "the opening click's release closed the menu";
        input.Key(VK_ESCAPE);
    });
    steps.Install(session.driver());
    session.click(button.GetSafeHwnd(), {5, 5});
    EXPECT_TRUE(steps.Finished());
    EXPECT_EQ(button.m_nMenuResult, 0);
    EXPECT_TRUE(log.commands.empty());
}

}  // namespace
