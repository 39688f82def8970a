// The demonstration dialog on the headless backend: it runs modally, as in the program, and each test's steps
// run inside its loops (ScriptedRun), driving it with injected pointer and key input and a virtual clock.
//
// Sections: the fixture; start-up; the enable toggle and the position texts; the timed tests; the geometry
// buttons; the colour dialog; "Precision" and "Bad Params"; the application's whole life.

#include "DemoSession.h"
#include "DialogInput.h"
#include "ScriptedRun.h"
#include "TourLog.h"
#include "TravikApp.h"
#include "TravikDlg.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using TravikDemo::CenterOf;
using TravikDemo::DialogInput;
using TravikDemo::FindChildByText;
using TravikDemo::PointIn;
using TravikDemo::ScreenRectOf;

// Each dialog test first queues its steps and then calls RunDialog, which adds the closing step,
// installs the script on the session's driver and enters DoModal; none of the queued steps runs
// before that. Input and the check of its effect usually sit in separate steps, because the effect
// shows only once the loop has handled the input. Values that one step leaves for a later one
// travel in shared pointers captured by copy. The parameterised suites replay one sequence for
// each row of a table, and the last suite drives the application object instead of a dialog of its
// own.
constexpr std::uint64_t kDelay = CTravikDlg::kTestDelayMs;

// --- The fixture ------------------------------------------------------------------------------------------------

class DemoDialogTest : public ::testing::Test {
protected:
    DemoDialogTest() : input(session.driver()) {}

    // Adds a step that runs inside the dialog's loops once everything before it has settled.
    void Step(std::function<void()> step) { run.Then("step", std::move(step)); }
    // Runs the dialog modally through every step, then closes it with Cancel.
    void RunDialog() {
        // The command is posted, not sent, so the step returns first and the dialog's own loop
        // then handles the cancel.
        run.Then("close", [this] { PostMessage(dialog->GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0); });
        // The script has to be in place before DoModal, which does not return until the dialog has
        // ended.
        run.Install(session.driver());
        CTravikDlg dlg;
        // The pointer is valid only while DoModal runs, since dlg is a local. Steps capture the
        // fixture and read the pointer when they run, so they can be queued while it is still
        // null.
        dialog = &dlg;
        result = dlg.DoModal();
        dialog = nullptr;
        // A dialog that closes early would leave later steps, and their expectations, unexecuted
        // without any failure; this check reports that.
        EXPECT_TRUE(run.Finished()) << "the dialog ended after " << run.StepsRun() << " of " << run.StepCount()
                                    << " steps";
    }

    HWND Item(int id) const { return GetDlgItem(dialog->GetSafeHwnd(), id); }
    std::wstring Text(int id) const { return TravikDemo::TextOf(Item(id)); }
    void Click(int id) { input.Click(Item(id)); }
    // Repeated clicks on one button, a step each with time between them, so that none is a double click.
    void ClickSteps(int id, int count) {
        for (int i = 0; i < count; ++i) {
            Step([this, id] {
                Click(id);
                session.driver().letTimePass(700);
            });
        }
    }
    // The Test slider's window in the dialog's client coordinates.
    CRect TestRect() const {
        // The slider's rectangle comes in screen coordinates and is converted to the dialog's
        // client area. MoveWindow takes a child's position in those same coordinates, so a result
        // from here can be altered and given to PlaceTest.
        CRect rc;
        dialog->slTest.GetWindowRect(&rc);
        dialog->ScreenToClient(&rc);
        return rc;
    }
    CRect GroupRect() const {
        CRect rc;
        GetWindowRect(Item(IDC_TEST_GROUP), &rc);
        dialog->ScreenToClient(&rc);
        return rc;
    }
    void PlaceTest(const CRect& rc) { dialog->slTest.MoveWindow(&rc, TRUE); }
    // Opens "Test Options" (one step) and clicks item `index` of its ten (the next step).
    void ChooseCommand(int index) {
        // The index counts from 0: 0 is the bar colour command and 9 the size command. The item is
        // looked up in a second step because the menu is open only after the click has been
        // handled.
        Step([this] { Click(IDC_TEST_OPTIONS); });
        Step([this, index] {
            const auto pt = input.PopupMenuItem(index, 10);
            // A failed ASSERT leaves only this lambda; the remaining steps still run.
            ASSERT_TRUE(pt.has_value()) << "the menu did not open";
            input.ClickAt(*pt);
        });
    }
    void PassTime(std::uint64_t ms) {
        // Time moves in a step of its own, so it passes in order with the clicks around it and not
        // while the script is being built.
        Step([this, ms] { session.driver().letTimePass(ms); });
    }
    // The state is 0 for an enabled item without a check mark, so the tests read any other value
    // as checked.
    UINT MenuState(UINT command) const { return dialog->menuOptions.GetMenuState(command, MF_BYCOMMAND); }
    // The visible top-level that is not the dialog (a message box, the colour dialog), or nullptr.
    HWND OtherTopLevel() const {
        for (HWND top : TravikDemo::VisibleTopLevels()) {
            // Windows without a title are passed over as well, so a caller gets a titled box or
            // nothing.
            if (top != dialog->GetSafeHwnd() && !TravikDemo::TextOf(top).empty()) {
                return top;
            }
        }
        return nullptr;
    }
    void ClickInOtherTopLevel(const std::wstring& button) {
        HWND top = OtherTopLevel();
        // This returns from the helper alone; the step that called it carries on with its next
        // statement.
        ASSERT_NE(top, nullptr) << "no second window is open";
        HWND target = FindChildByText(top, button);
        ASSERT_NE(target, nullptr) << "no button " << TravikDemo::ToUtf8(button);
        input.Click(target);
    }

    // The session is declared before input because the constructor builds input from the session's
    // driver, and members are constructed in declaration order and destroyed in reverse.
    TravikTest::DemoSession session;
    DialogInput input;
    TravikDemo::ScriptedRun run;
    CTravikDlg* dialog = nullptr;
    // What DoModal returned; IDCANCEL when the closing step ended the dialog.
    INT_PTR result = 0;
};

// --- Start-up ---------------------------------------------------------------------------------------------------

TEST_F(DemoDialogTest, StartsWithTheTemplatesControlsAndTheInitialValues) {
    // The expectations run inside the modal loop because the controls have windows only while the
    // dialog is open.
    Step([this] {
        EXPECT_EQ(Text(IDC_SHORT_POS), L"Slider thumb position is at 1");
        EXPECT_EQ(Text(IDC_DOUBLE_POS), L"Slider thumb position is at 10.60");
        EXPECT_EQ(dialog->slLong.GetPos(), -500);
        EXPECT_EQ(dialog->slLong.m_dMin, -10000000.0);
        EXPECT_EQ(dialog->slLong.m_dMax, 10000000.0);
        // The comparison is exact on purpose here: the start value must come through the slider
        // unrounded at its precision of 6.
        EXPECT_EQ(dialog->slTest.GetPos(), -0.567894);
        EXPECT_EQ(dialog->slTest.m_nPrecision, 6);
        EXPECT_EQ(dialog->slDouble.m_nPrecision, 10);
        EXPECT_EQ(dialog->slShort.GetCaption(), L"SHORT INT");
        EXPECT_EQ(dialog->slDouble.GetCaption(), L"DOUBLE VALUES");
        EXPECT_EQ(dialog->slTest.GetCaption(), L"Test");
        EXPECT_EQ(dialog->slLong.GetCaption(), L"Min Height Slide");
        EXPECT_EQ(dialog->btnEnable.SendMessage(BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
        EXPECT_TRUE(dialog->slShort.IsWindowEnabled());
        EXPECT_EQ(dialog->clrPending.GetValue(), 0xFF000000u);
        EXPECT_EQ(dialog->slTest.m_crBar.GetValue(), 0xFF5B7ACAu);
        // Ten ids for the ten menu items; they are not consecutive, since 32774 and 32780 are left
        // out. All of them must start unchecked for the toggle checks of the timed tests to hold.
        for (UINT command : {32771u, 32772u, 32773u, 32775u, 32776u, 32777u, 32778u, 32779u, 32781u, 32782u}) {
            EXPECT_EQ(MenuState(command), 0u) << command;
        }
        EXPECT_EQ(reinterpret_cast<HICON>(dialog->SendMessage(WM_QUERYDRAGICON, 0, 0)), dialog->m_hIcon);
        EXPECT_NE(dialog->m_hIcon, nullptr);
        // The OK button has the focus: the first tab stop.
        EXPECT_EQ(GetFocus(), Item(IDOK));
    });
    RunDialog();
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(DemoDialogTest, ImageButtonsAreSizedToTheirImages) {
    Step([this] {
        // The template asks for 37 x 26 dialog units; the OK button's 50 units give the scale.
        const RECT ok = ScreenRectOf(Item(IDOK));
        // If OK is 100 pixels wide, the scale is 2 pixels per unit and a button left at its
        // template width would measure 74 pixels.
        const double pixelsPerUnit = (ok.right - ok.left) / 50.0;
        for (int id :
             {IDC_NARROW, IDC_WIDEN, IDC_MOVE_LEFT, IDC_MOVE_RIGHT, IDC_SHORTER, IDC_TALLER, IDC_SLIDER_COLOR}) {
            const RECT rc = ScreenRectOf(Item(id));
            const int templateWidth = static_cast<int>(37 * pixelsPerUnit + 0.5);
            // A difference of one pixel could be mere rounding of the scale, so only a larger one
            // counts as a resize.
            EXPECT_GT(std::abs((rc.right - rc.left) - templateWidth), 1) << id;
        }
    });
    RunDialog();
}

TEST_F(DemoDialogTest, TabVisitsTheTabStopsInTemplateOrderAndSkipsTheDoubleSlider) {
    // The list starts with Cancel because OK already has the focus when the dialog opens, so the
    // first Tab leaves it.
    const int order[] = {IDCANCEL, IDC_SLIDER_SHORT, IDC_ENABLE_SLIDERS, IDC_SLIDER_TEST, IDC_SLIDER_LONG};
    for (int expected : order) {
        Step([this] { input.Key(VK_TAB); });
        // The id is captured by value, since the loop variable is gone by the time the step runs.
        Step([expected] { EXPECT_EQ(GetDlgCtrlID(GetFocus()), expected); });
    }
    Step([this] {
        // The double slider is left out of the tab order by its missing style bit, not by being
        // disabled.
        EXPECT_EQ(GetWindowLongPtr(Item(IDC_SLIDER_DOUBLE), GWL_STYLE) & WS_TABSTOP, 0);
        for (int id : {IDC_SLIDER_SHORT, IDC_SLIDER_TEST, IDC_SLIDER_LONG}) {
            EXPECT_NE(GetWindowLongPtr(Item(id), GWL_STYLE) & WS_TABSTOP, 0) << id;
        }
    });
    RunDialog();
}

// --- The enable toggle and the position texts -------------------------------------------------------------------

TEST_F(DemoDialogTest, EnableToggleDisablesOnlyTheShortSlider) {
    // The slider is moved while it is disabled, so the text after the second click has to come
    // from the slider's present position: a remembered text would still say 1.
    Step([this] { Click(IDC_ENABLE_SLIDERS); });
    Step([this] {
        EXPECT_EQ(Text(IDC_SHORT_POS), L"Slider is disabled");
        EXPECT_FALSE(dialog->slShort.IsWindowEnabled());
        EXPECT_TRUE(dialog->slDouble.IsWindowEnabled());
        EXPECT_TRUE(dialog->slTest.IsWindowEnabled());
        EXPECT_TRUE(dialog->slLong.IsWindowEnabled());
        dialog->slShort.SetPos(4);  // so that checking again shows the current position
        // Virtual time separates the two clicks on the same check box, which could otherwise be
        // taken for a double click.
        session.driver().letTimePass(700);
    });
    Step([this] { Click(IDC_ENABLE_SLIDERS); });
    Step([this] {
        EXPECT_EQ(Text(IDC_SHORT_POS), L"Slider thumb position is at 4");
        EXPECT_TRUE(dialog->slShort.IsWindowEnabled());
    });
    RunDialog();
}

TEST_F(DemoDialogTest, PositionTextsFollowDragsAndKeys) {
    // A drag as a person gives it: hover, press, then move (after the slider has put the pointer on its thumb),
    // then release.
    auto drag = [this](int id, double from, double to) {
        // The two fractions are shares of the slider's width, so 0.5 is its middle. The release is
        // left to the caller, which lets a test look at the texts while the button is still down.
        Step([this, id, from] { input.MoveTo(PointIn(ScreenRectOf(Item(id)), from, 0.5)); });
        Step([this] { input.Press(); });
        Step([this, id, to] { input.MoveInSteps(PointIn(ScreenRectOf(Item(id)), to, 0.5), 5); });
    };
    drag(IDC_SLIDER_SHORT, 0.12, 0.5);
    Step([this] {
        // The text changes when the press ends, not while dragging.
        EXPECT_NE(dialog->slShort.GetPos(), 1);
        EXPECT_EQ(Text(IDC_SHORT_POS), L"Slider thumb position is at 1");
        input.Release();
    });
    auto shortText = std::make_shared<std::wstring>();
    Step([this, shortText] {
        *shortText = Text(IDC_SHORT_POS);
        // The exact position after the drag depends on the slider's width, so the text is compared
        // with GetPos() and merely required to differ from the initial 1.
        EXPECT_EQ(*shortText, L"Slider thumb position is at " + std::to_wstring(dialog->slShort.GetPos()));
        EXPECT_NE(*shortText, L"Slider thumb position is at 1");
        input.Key(VK_RIGHT);
    });
    Step([this, shortText] {
        // The arrow key alone must change the text again; the first check would fail if only the
        // end of a drag updated it.
        EXPECT_NE(Text(IDC_SHORT_POS), *shortText);
        EXPECT_EQ(Text(IDC_SHORT_POS), L"Slider thumb position is at " + std::to_wstring(dialog->slShort.GetPos()));
    });
    drag(IDC_SLIDER_DOUBLE, 0.12, 0.4);
    Step([this] { input.Release(); });
    Step([this] {
        // The expected text is formatted with two decimals, as in the initial 10.60, although the
        // slider itself holds more.
        wchar_t expected[64];
        std::swprintf(expected, 64, L"Slider thumb position is at %.2f", dialog->slDouble.GetPos());
        EXPECT_EQ(Text(IDC_DOUBLE_POS), expected);
        EXPECT_NE(Text(IDC_DOUBLE_POS), L"Slider thumb position is at 10.60");
    });
    RunDialog();
}

// --- The timed tests --------------------------------------------------------------------------------------------

// One row per command: what is true after its first run and after its second, and false before each (the
// states are read in the dialog's client coordinates with the Test slider's initial window at hand).
using TestState = std::function<bool(CTravikDlg&, const CRect& initial)>;
// Both states are also evaluated before their run and must be false then, so a row has to describe
// something that its run really changes. Where the second run ends in the same state as the first,
// betweenRuns has to undo it.
struct TimedCase {
    const char* name;
    int menuIndex;
    UINT command;
    std::function<void(CTravikDlg&)> setUp;  // before the first choice; may be empty
    TestState firstRun;
    TestState secondRun;
    std::function<void(CTravikDlg&)> betweenRuns = {};  // before the second choice; may be empty
};

// Parameters print as their names in test output.
void PrintTo(const TimedCase& c, std::ostream* os) {
    *os << c.name;
}

// The parameter comes in through WithParamInterface because the fixture already derives from Test;
// TestWithParam would bring in a second Test base.
class DemoTimedTest : public DemoDialogTest, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(DemoTimedTest, EachChoiceRunsItsTestOnceTwoSecondsLater) {
    const TimedCase& c = GetParam();
    auto initial = std::make_shared<CRect>();
    // The slider's rectangle is saved before setUp and before the first choice, so states that
    // compare positions measure from the untouched layout in both runs.
    Step([this, &c, initial] {
        *initial = TestRect();
        if (c.setUp) {
            c.setUp(*dialog);
        }
    });
    for (int n = 1; n <= 2; ++n) {
        // This refers to a member of the parameter row, not to a local copy, so the steps can
        // still use it after the loop has moved on.
        const TestState& state = n == 1 ? c.firstRun : c.secondRun;
        if (n == 2 && c.betweenRuns) {
            Step([this, &c] { c.betweenRuns(*dialog); });
        }
        ChooseCommand(c.menuIndex);
        Step([this, &c, &state, initial, n] {
            EXPECT_FALSE(state(*dialog, *initial)) << "ran at once, run " << n;
            // The check mark changes as soon as the item is chosen, while the command's effect
            // waits: set after the first choice, clear after the second.
            EXPECT_EQ(MenuState(c.command) != 0, n == 1) << "the check mark did not toggle, run " << n;
        });
        // Splitting the wait into kDelay - 1 and 1 pins the moment of the run to the millisecond:
        // still nothing one tick before the limit, done at the limit.
        PassTime(kDelay - 1);
        Step([this, &state, initial, n] { EXPECT_FALSE(state(*dialog, *initial)) << "ran early, run " << n; });
        PassTime(1);
        Step([this, &state, initial, n] { EXPECT_TRUE(state(*dialog, *initial)) << "did not run, run " << n; });
    }
    RunDialog();
}

// Range ends are stored as multiples of the quantum, which need not be the nearest double to the decimal.
bool Near(double a, double b) {
    // The tolerance absorbs floating-point error, such as 345.6 being off by 5e-14, yet still
    // rejects a value that is wrong by one unit in the sixth decimal, 1e-6.
    return std::abs(a - b) < 1e-9;
}

// Gives the same rectangle as the fixture's TestRect. It is a free function because the lambdas in
// the table receive only the dialog, not the fixture.
CRect TestWindow(CTravikDlg& d) {
    CRect rc;
    d.slTest.GetWindowRect(&rc);
    d.ScreenToClient(&rc);
    return rc;
}

// Menu items 0 and 6 have no row: the first opens a colour dialog that needs an answer, and the
// second changes nothing but its check mark, so both have tests of their own. The value command
// has two rows because 23.98 and 105 both lie outside the initial range; the second row first
// widens the range to -50.3 ... 345.6, where both values fit and the two runs can be told apart.
INSTANTIATE_TEST_SUITE_P(
    Commands, DemoTimedTest,
    ::testing::Values(
        TimedCase{
            "StringFormat",
            1,
            ID_OPTIONS_STRINGFORMAT,
            {},
            [](CTravikDlg& d, const CRect&) { return d.slTest.GetTextAlignment() == Gdiplus::StringAlignmentFar; },
            [](CTravikDlg& d, const CRect&) { return d.slTest.GetTextAlignment() == Gdiplus::StringAlignmentCenter; }},
        TimedCase{"FontAttributes",
                  2,
                  ID_OPTIONS_FONTATTRIBUTES,
                  {},
                  [](CTravikDlg& d, const CRect&) {
                      // The two attributes are tested together, so a run that changes only one of
                      // them fails the check that the command ran.
                      return d.slTest.m_nFontStyle == Gdiplus::FontStyleBoldItalic &&
                             d.slTest.m_strFontFamily == L"Arial";
                  },
                  [](CTravikDlg& d, const CRect&) {
                      return d.slTest.m_nFontStyle == Gdiplus::FontStyleRegular &&
                             d.slTest.m_strFontFamily == L"Palatino Linotype";
                  }},
        TimedCase{"ChangeCaption",
                  3,
                  ID_OPTIONS_CHANGECAPTION,
                  {},
                  [](CTravikDlg& d, const CRect&) { return d.slTest.GetCaption() == L"Test This Slider"; },
                  [](CTravikDlg& d, const CRect&) { return d.slTest.GetCaption() == L"Test"; }},
        // With the initial range -1 ... 1, 23.98 is clamped to 1 on every run (the value is put back in between).
        TimedCase{"ChangeValueClamped", 4, ID_OPTIONS_CHANGEVALUE, [](CTravikDlg& d) { d.slTest.SetPos(0.5); },
                  [](CTravikDlg& d, const CRect&) { return d.slTest.m_strValue == L"1.000000"; },
                  [](CTravikDlg& d, const CRect&) { return d.slTest.m_strValue == L"1.000000"; },
                  [](CTravikDlg& d) { d.slTest.SetPos(0.5); }},
        TimedCase{"ChangeValue", 4, ID_OPTIONS_CHANGEVALUE, [](CTravikDlg& d) { d.slTest.SetRange(-50.3, 345.6); },
                  [](CTravikDlg& d, const CRect&) { return d.slTest.GetPos() == 23.98; },
                  [](CTravikDlg& d, const CRect&) { return d.slTest.GetPos() == 105.0; }},
        TimedCase{
            "ChangeMinMax",
            5,
            ID_OPTIONS_CHANGEMINMAX,
            {},
            [](CTravikDlg& d, const CRect&) { return Near(d.slTest.m_dMin, -50.3) && Near(d.slTest.m_dMax, 345.6); },
            [](CTravikDlg& d, const CRect&) { return d.slTest.m_dMin == -1.0 && d.slTest.m_dMax == 1.0; }},
        // From the initial 6: 10, then 9.
        TimedCase{"ChangePrecision",
                  7,
                  ID_OPTIONS_CHANGEPRECISION,
                  {},
                  [](CTravikDlg& d, const CRect&) { return d.slTest.m_nPrecision == 10; },
                  [](CTravikDlg& d, const CRect&) { return d.slTest.m_nPrecision == 9; }},
        // The first choice checks the item: right by 10; the second clears it: back.
        TimedCase{"MoveSlider",
                  8,
                  ID_OPTIONS_MOVESLIDER,
                  {},
                  [](CTravikDlg& d, const CRect& r) { return TestWindow(d) == r + CPoint(10, 0); },
                  [](CTravikDlg& d, const CRect& r) { return TestWindow(d) == r; }},
        // The left edge moves and the right edge stays.
        TimedCase{
            "ChangeSize",
            9,
            ID_OPTIONS_CHANGESIZE,
            {},
            [](CTravikDlg& d, const CRect& r) { return TestWindow(d) == CRect(r.left + 10, r.top, r.right, r.bottom); },
            [](CTravikDlg& d, const CRect& r) { return TestWindow(d) == r; }}),
    [](const ::testing::TestParamInfo<TimedCase>& info) { return std::string(info.param.name); });

TEST_F(DemoDialogTest, ChangeMinMaxTwiceClampsTheValueBackIntoTheOldRange) {
    ChooseCommand(5);
    PassTime(kDelay);
    // 105 fits the wide range set by the first run. The second run restores -1 ... 1, so the value
    // must drop to the upper end, 1.
    Step([this] { dialog->slTest.SetPos(105.0); });
    ChooseCommand(5);
    PassTime(kDelay);
    Step([this] {
        EXPECT_EQ(dialog->slTest.m_dMax, 1.0);
        EXPECT_EQ(dialog->slTest.GetPos(), 1.0);
    });
    RunDialog();
}

TEST_F(DemoDialogTest, ACommandChosenTwiceWithinTwoSecondsRunsOnce) {
    ChooseCommand(3);  // "Change Caption"
    // The second choice comes half a delay after the first. A timer kept from the first choice
    // would fire at one full delay; a restarted one fires at one and a half.
    PassTime(kDelay / 2);
    ChooseCommand(3);
    PassTime(kDelay / 2);
    Step([this] {
        // Two seconds after the first choice: the timer was started again, so nothing yet.
        EXPECT_EQ(dialog->slTest.GetCaption(), L"Test");
        // Two choices toggle the check mark on and off again, so it is clear although the command
        // has not run yet.
        EXPECT_EQ(MenuState(ID_OPTIONS_CHANGECAPTION), 0u) << "toggled twice";
    });
    PassTime(kDelay / 2);
    Step([this] { EXPECT_EQ(dialog->slTest.GetCaption(), L"Test This Slider"); });
    PassTime(kDelay * 2);
    // A second run would set the caption back to "Test", as the ChangeCaption row shows, so an
    // unchanged caption proves a single run.
    Step([this] { EXPECT_EQ(dialog->slTest.GetCaption(), L"Test This Slider") << "ran a second time"; });
    RunDialog();
}

TEST_F(DemoDialogTest, ChangeInitValsOnlyTogglesItsCheckMark) {
    auto before = std::make_shared<CRect>();
    Step([this, before] { *before = TestRect(); });
    ChooseCommand(6);
    // Twice the delay leaves room for any timer the choice might have started, so the checks below
    // would see its effect.
    PassTime(kDelay * 2);
    Step([this, before] {
        EXPECT_NE(MenuState(ID_OPTIONS_CHANGEINITVALS), 0u);
        EXPECT_EQ(TestRect(), *before);
        EXPECT_EQ(dialog->slTest.GetCaption(), L"Test");
        EXPECT_EQ(dialog->slTest.m_nPrecision, 6);
    });
    RunDialog();
}

TEST_F(DemoDialogTest, MoveSliderIsNotStoppedByTheGroupBox) {
    Step([this] {
        // Touching the group box's right edge: the move button would refuse, the timed test does not.
        CRect rc = TestRect();
        // With the slider's right edge at 300 and the group's at 410, the offset is 108 and the
        // edge lands on 408. The timed move of 10 then takes it to 418, past the group box.
        rc.OffsetRect(GroupRect().right - 2 - rc.right, 0);
        PlaceTest(rc);
    });
    ChooseCommand(8);
    PassTime(kDelay);
    Step([this] { EXPECT_GT(TestRect().right, GroupRect().right); });
    RunDialog();
}

// --- The geometry buttons ---------------------------------------------------------------------------------------

struct GeometryCase {
    const char* name;
    int button;
    // Both rectangles are in the dialog's client coordinates, read just before the slider is
    // placed. Starting from the group's real edges keeps the rows independent of the dialog's
    // layout and scale.
    std::function<CRect(const CRect& group, const CRect& test)> start;  // where the Test slider starts
    std::function<CRect(const CRect& start)> expected;                  // where the click leaves it
};

void PrintTo(const GeometryCase& c, std::ostream* os) {
    *os << c.name;
}

class DemoGeometryTest : public DemoDialogTest, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(DemoGeometryTest, ButtonsMoveAndResizeWithinTheirGuards) {
    const GeometryCase& c = GetParam();
    auto start = std::make_shared<CRect>();
    Step([this, &c, start] {
        // The group box has no frame outside its client area: its window is the band's edge.
        *start = c.start(GroupRect(), TestRect());
        PlaceTest(*start);
    });
    Step([this, &c] { Click(c.button); });
    Step([this, &c, start] { EXPECT_EQ(TestRect(), c.expected(*start)); });
    RunDialog();
}

// Stands for a refused click: the slider must stay exactly where it was placed, with no partial
// move.
CRect Unchanged(const CRect& r) {
    return r;
}
// The left edge stays and the right one gives the width: from left 40, a width of 31 puts the
// right edge at 71.
CRect WithWidth(const CRect& t, int w) {
    return CRect(t.left, t.top, t.left + w, t.bottom);
}
// Here the bottom edge stays, because the height buttons move only the top: with the bottom at
// 120, a height of 21 puts the top at 99.
CRect WithHeight(const CRect& t, int h) {
    return CRect(t.left, t.bottom - h, t.right, t.bottom);
}
// Adding a point shifts both corners, so the width is kept: a slider at 50 sent to 30 moves by -20
// as a whole.
CRect AtLeft(const CRect& t, int left) {
    return t + CPoint(left - t.left, 0);
}
CRect AtRight(const CRect& t, int right) {
    return t + CPoint(right - t.right, 0);
}

// The rows come in pairs on either side of a guard. Narrowing takes 10 from each side, so 31
// leaves 11 and is allowed, while 30 would leave 10 and is refused; shortening takes 10 from the
// top only, which puts its limit between 21 and 20. Towards the group box a gap of 10 may be used
// up completely, but a gap of 9 refuses the click. For widening, one side that is too close is
// enough to refuse both.
INSTANTIATE_TEST_SUITE_P(
    Guards, DemoGeometryTest,
    ::testing::Values(
        GeometryCase{"Narrow31Gives11", IDC_NARROW, [](const CRect&, const CRect& t) { return WithWidth(t, 31); },
                     [](const CRect& s) { return CRect(s.left + 10, s.top, s.right - 10, s.bottom); }},
        GeometryCase{"Narrow30DoesNothing", IDC_NARROW, [](const CRect&, const CRect& t) { return WithWidth(t, 30); },
                     Unchanged},
        GeometryCase{"Shorter21Gives11", IDC_SHORTER, [](const CRect&, const CRect& t) { return WithHeight(t, 21); },
                     [](const CRect& s) { return CRect(s.left, s.top + 10, s.right, s.bottom); }},
        GeometryCase{"Shorter20DoesNothing", IDC_SHORTER,
                     [](const CRect&, const CRect& t) { return WithHeight(t, 20); }, Unchanged},
        GeometryCase{"LeftUpToTheEdge", IDC_MOVE_LEFT,
                     [](const CRect& g, const CRect& t) { return AtLeft(t, g.left + 10); },
                     [](const CRect& s) { return s - CPoint(10, 0); }},
        GeometryCase{"LeftStopsAtTheEdge", IDC_MOVE_LEFT,
                     [](const CRect& g, const CRect& t) { return AtLeft(t, g.left + 9); }, Unchanged},
        GeometryCase{"RightUpToTheEdge", IDC_MOVE_RIGHT,
                     [](const CRect& g, const CRect& t) { return AtRight(t, g.right - 10); },
                     [](const CRect& s) { return s + CPoint(10, 0); }},
        GeometryCase{"RightStopsAtTheEdge", IDC_MOVE_RIGHT,
                     [](const CRect& g, const CRect& t) { return AtRight(t, g.right - 9); }, Unchanged},
        GeometryCase{"WidenUpToBothEdges", IDC_WIDEN,
                     [](const CRect& g, const CRect& t) { return CRect(g.left + 10, t.top, g.right - 10, t.bottom); },
                     [](const CRect& s) { return CRect(s.left - 10, s.top, s.right + 10, s.bottom); }},
        GeometryCase{"WidenStopsAtOneEdge", IDC_WIDEN,
                     [](const CRect& g, const CRect& t) { return CRect(g.left + 9, t.top, t.right, t.bottom); },
                     Unchanged},
        GeometryCase{"TallerUpToTheTop", IDC_TALLER,
                     [](const CRect& g, const CRect& t) { return CRect(t.left, g.top + 10, t.right, t.bottom); },
                     [](const CRect& s) { return CRect(s.left, s.top - 10, s.right, s.bottom); }},
        GeometryCase{"TallerStopsAtTheTop", IDC_TALLER,
                     [](const CRect& g, const CRect& t) { return CRect(t.left, g.top + 9, t.right, t.bottom); },
                     Unchanged}),
    [](const ::testing::TestParamInfo<GeometryCase>& info) { return std::string(info.param.name); });

// --- The colour dialog ------------------------------------------------------------------------------------------

TEST_F(DemoDialogTest, ColourButtonAppliesThePickedColourOrTheDefault) {
    // This colour is neither black nor the default, so both outcomes below are visible changes.
    Step([this] { dialog->slTest.SetBarColor(0xFF336699); });
    Step([this] { Click(IDC_SLIDER_COLOR); });
    // The dialog opens with no initial colour: OK without a pick gives black, made opaque.
    Step([this] {
        EXPECT_NE(OtherTopLevel(), nullptr) << "no colour dialog";
        ClickInOtherTopLevel(L"OK");
    });
    Step([this] {
        EXPECT_EQ(OtherTopLevel(), nullptr);
        EXPECT_EQ(dialog->slTest.m_crBar.GetValue(), 0xFF000000u);
        Click(IDC_SLIDER_COLOR);
    });
    Step([this] { ClickInOtherTopLevel(L"Cancel"); });
    // Cancel does not keep the colour the bar had before the dialog opened; it sets the slider's
    // initial bar colour.
    Step([this] { EXPECT_EQ(dialog->slTest.m_crBar.GetValue(), 0xFF5B7ACAu); });
    RunDialog();
}

TEST_F(DemoDialogTest, BarColorCommandAppliesItsChoiceTwoSecondsLater) {
    Step([this] { dialog->slTest.SetBarColor(0xFF336699); });
    ChooseCommand(0);
    Step([this] { ClickInOtherTopLevel(L"OK"); });
    Step([this] {
        // The answer is first held in clrPending, and the bar keeps its old colour until the delay
        // has passed.
        EXPECT_EQ(dialog->clrPending.GetValue(), 0xFF000000u);
        EXPECT_EQ(dialog->slTest.m_crBar.GetValue(), 0xFF336699u) << "applied at once";
    });
    PassTime(kDelay);
    Step([this] { EXPECT_EQ(dialog->slTest.m_crBar.GetValue(), 0xFF000000u); });
    ChooseCommand(0);
    Step([this] { ClickInOtherTopLevel(L"Cancel"); });
    PassTime(kDelay);
    Step([this] {
        // Cancelling still arms the command: the default colour becomes the pending one and
        // reaches the bar after the delay, like a picked colour.
        EXPECT_EQ(dialog->clrPending.GetValue(), 0xFF5B7ACAu);
        EXPECT_EQ(dialog->slTest.m_crBar.GetValue(), 0xFF5B7ACAu);
        // This was the second choice of the item, so its check mark is clear again.
        EXPECT_EQ(MenuState(ID_OPTIONS_BARCOLOR), 0u);
    });
    RunDialog();
}

TEST_F(DemoDialogTest, ArmedTestsRunWhileTheColourDialogIsOpen) {
    ChooseCommand(3);  // "Change Caption", armed now
    Step([this] { Click(IDC_SLIDER_COLOR); });
    // The delay runs out while the colour dialog's own modal loop is handling messages, so the
    // main dialog's timer has to be served from there.
    PassTime(kDelay);
    Step([this] {
        // The dialog must still be open at this point; otherwise the caption could have changed
        // after it closed, which would prove nothing.
        ASSERT_NE(OtherTopLevel(), nullptr) << "the colour dialog closed";
        EXPECT_EQ(dialog->slTest.GetCaption(), L"Test This Slider");
        ClickInOtherTopLevel(L"Cancel");
    });
    RunDialog();
}

// --- "Precision" and "Bad Params" -------------------------------------------------------------------------------

TEST_F(DemoDialogTest, PrecisionCyclesOneThreeOneAndLeavesThePositionText) {
    // The precision starts at 10, goes to 1 on the first click, and then switches between 3 and 1.
    // The text keeps its two decimals throughout, since it does not follow the slider's precision.
    for (int expected : {1, 3, 1}) {
        ClickSteps(IDC_PRECISION, 1);
        Step([this, expected] {
            EXPECT_EQ(dialog->slDouble.m_nPrecision, expected);
            EXPECT_EQ(Text(IDC_DOUBLE_POS), L"Slider thumb position is at 10.60");
        });
    }
    RunDialog();
}

// The pixels of a screen rectangle of the composed headless screen.
std::vector<std::uint32_t> ScreenPixels(Backend::HeadlessDriver& driver, const RECT& rc) {
    // The rectangle is in screen coordinates and has to lie inside the composed picture, because
    // its rows are addressed directly. The right and bottom edges are excluded.
    Backend::SurfacePtr screen = driver.composeScreen();
    // Cairo requires a flush before the pixel memory is read directly, so that pending drawing is
    // in it.
    cairo_surface_flush(screen.get());
    const unsigned char* data = cairo_image_surface_get_data(screen.get());
    const int stride = cairo_image_surface_get_stride(screen.get());
    std::vector<std::uint32_t> pixels;
    for (LONG y = rc.top; y < rc.bottom; ++y) {
        // The stride counts bytes and may include padding, so it is applied to the byte pointer
        // before the cast to 32-bit pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        pixels.insert(pixels.end(), row + rc.left, row + rc.right);
    }
    return pixels;
}

// A window that opens the message box the dialog should show, for comparison: the box draws its text itself,
// so the text is compared as pixels.
constexpr UINT kShowReferenceBox = WM_APP + 1;
LRESULT CALLBACK ReferenceBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kShowReferenceBox) {
        // The owner window arrives in wParam, so the reference box can belong to the dialog as its
        // parent window. MessageBox returns only after the box is closed, which keeps this handler
        // busy through the following step.
        MessageBox(reinterpret_cast<HWND>(wParam), L"Wrong parameters in slTest.SetInitVals(-0.0002, 0.0002, -1, 0)",
                   L"std::invalid_argument", MB_ICONERROR);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(DemoDialogTest, BadParamsShowsTheErrorAndLeavesTheTestSlider) {
    WNDCLASS wc = {};
    wc.lpfnWndProc = &ReferenceBoxProc;
    wc.lpszClassName = L"TravikReferenceBox";
    RegisterClass(&wc);
    // The window is never shown and has an empty title, so OtherTopLevel passes it over and finds
    // the boxes instead.
    HWND reference = CreateWindowEx(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(reference, nullptr);

    // The first box's pixels and rectangle outlive it here, because the two boxes are open one
    // after the other and not together.
    auto shown = std::make_shared<std::vector<std::uint32_t>>();
    auto where = std::make_shared<RECT>();
    Step([this] { Click(IDC_BAD_PARAMS); });
    Step([this, shown, where] {
        HWND box = OtherTopLevel();
        ASSERT_NE(box, nullptr) << "no message box";
        EXPECT_EQ(TravikDemo::TextOf(box), L"std::invalid_argument");
        *where = ScreenRectOf(box);
        *shown = ScreenPixels(session.driver(), *where);
        // The range, precision and position must all still be the initial ones, so a rejected call
        // may not have applied part of its arguments.
        EXPECT_EQ(dialog->slTest.m_dMin, -1.0);
        EXPECT_EQ(dialog->slTest.m_dMax, 1.0);
        EXPECT_EQ(dialog->slTest.m_nPrecision, 6);
        EXPECT_EQ(dialog->slTest.GetPos(), -0.567894);
        ClickInOtherTopLevel(L"OK");
    });
    Step([this, reference] {
        EXPECT_EQ(OtherTopLevel(), nullptr);
        // Posting lets this step end before the box opens. A sent message would hold the step
        // inside MessageBox, and the script could not go on to close it.
        PostMessage(reference, kShowReferenceBox, reinterpret_cast<WPARAM>(dialog->GetSafeHwnd()), 0);
    });
    Step([this, shown, where] {
        HWND box = OtherTopLevel();
        ASSERT_NE(box, nullptr) << "no reference box";
        EXPECT_EQ(ScreenRectOf(box).right - ScreenRectOf(box).left, where->right - where->left);
        // The pixels are read from the first box's rectangle, not from the second one's, so a
        // match also requires both boxes to be in the same place.
        EXPECT_TRUE(ScreenPixels(session.driver(), *where) == *shown)
            << "the box does not show the text, caption and icon asked for";
        ClickInOtherTopLevel(L"OK");
    });
    RunDialog();
    DestroyWindow(reference);
}

// --- The application's whole life -------------------------------------------------------------------------------

// OK, Cancel, Escape and the window manager's close button all end the program the same way.
enum class CloseBy { Ok, Cancel, Escape, CloseButton };

class DemoApplication : public ::testing::TestWithParam<CloseBy> {};

TEST_P(DemoApplication, RunsTheDialogOnceAndShutsDown) {
    // The shared fixture is not used because InitInstance creates the dialog itself; the step gets
    // hold of it through the main window pointer.
    Win32::HeadlessSession session;  // the application registers and starts the rest itself
    DialogInput input(session.driver());
    TravikDemo::ScriptedRun run;
    // Set only after the dialog has been found, so it tells a step that got that far from one that
    // ended at the ASSERT, which leaves just the lambda.
    bool sawDialog = false;
    // Capturing locals by reference works because the script runs inside InitInstance, while this
    // scope is still alive.
    run.Then("start", [&] {
        auto* dialog = dynamic_cast<CTravikDlg*>(AfxGetMainWnd());
        ASSERT_NE(dialog, nullptr);
        sawDialog = true;
        EXPECT_EQ(TravikDemo::TextOf(dialog->GetSafeHwnd()), L"Travik");
        EXPECT_EQ(TravikDemo::TextOf(dialog->stShortPos.GetSafeHwnd()), L"Slider thumb position is at 1");
        switch (GetParam()) {
            case CloseBy::Ok:
                input.Click(GetDlgItem(dialog->GetSafeHwnd(), IDOK));
                break;
            case CloseBy::Cancel:
                input.Click(GetDlgItem(dialog->GetSafeHwnd(), IDCANCEL));
                break;
            case CloseBy::Escape:
                input.Key(VK_ESCAPE);
                break;
            case CloseBy::CloseButton:
                // The request goes to the active surface through the driver, as a window manager
                // would send it, and not through any control of the dialog.
                session.driver().requestClose(session.driver().activeSurface());
                break;
        }
    });
    run.Install(session.driver());
    // InitInstance returns after the modal dialog has ended. In MFC, FALSE means that no main
    // message loop is to follow, which is the normal result for a dialog-based program.
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_TRUE(sawDialog);
    EXPECT_TRUE(run.Finished());
    // After the dialog has gone, no main window may remain set and no window may be left on the
    // screen, whichever way it was closed.
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    EXPECT_TRUE(TravikDemo::VisibleTopLevels().empty());
    EXPECT_EQ(theApp.ExitInstance(), 0);
}

std::string CloseName(const ::testing::TestParamInfo<CloseBy>& info) {
    // The names are indexed by enumerator value, so their order must follow CloseBy: Escape has
    // the value 2 and picks the third name. They become part of the test names, which have to be
    // unique and free of spaces.
    constexpr const char* kNames[] = {"Ok", "Cancel", "Escape", "CloseButton"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Closing, DemoApplication,
                         ::testing::Values(CloseBy::Ok, CloseBy::Cancel, CloseBy::Escape, CloseBy::CloseButton),
                         CloseName);

}  // namespace
