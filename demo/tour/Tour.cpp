// The tour's steps. Each step gives the input a person would give; the screenshot and the log lines that follow
// it show what the dialog made of it.
//
// Sections: set-up and screenshots; the sliders; the value tip; the enable toggle and the geometry buttons; the
// colour button; the test menu and its timers; "Precision", "Bad Params" and OK.

#include "Tour.h"

#include <cstdio>
#include <utility>

#include "Afx.h"
#include "Resource.h"
#include "TravikDlg.h"

namespace TravikDemo {
namespace {

using Backend::PointerButton;

constexpr int kMenuItems = 10;
constexpr std::uint64_t kTestDelayMs = 2000;
// Longer than a double-click's time, so that repeated clicks stay single clicks.
constexpr std::uint64_t kBetweenClicksMs = 700;

// The items of the "Options" menu, by position.
enum MenuIndex {
    MenuBarColor,
    MenuStringFormat,
    MenuFontAttributes,
    MenuChangeCaption,
    MenuChangeValue,
    MenuChangeMinMax,
    MenuChangeInitVals,
    MenuChangePrecision,
    MenuMoveSlider,
    MenuChangeSize,
};

}  // namespace

// --- Set-up and screenshots -------------------------------------------------------------------------------------

Tour::Tour(Backend::HeadlessDriver& driver, std::filesystem::path folder, TourLog& log)
    : driver_(driver), input_(driver), folder_(std::move(folder)), log_(log) {}

CTravikDlg* Tour::Dialog() const {
    return dynamic_cast<CTravikDlg*>(AfxGetMainWnd());
}

HWND Tour::Item(int id) const {
    CTravikDlg* dialog = Dialog();
    return dialog != nullptr ? GetDlgItem(dialog->GetSafeHwnd(), id) : nullptr;
}

void Tour::Screenshot(std::size_t number, const std::string& name) {
    char file[160];
    std::snprintf(file, sizeof file, "%03zu-%s.png", number, name.c_str());
    if (driver_.saveScreen((folder_ / file).string())) {
        ++screenshots_;
        log_.Line(std::string("  screenshot ") + file);
    } else {
        log_.Failure(std::string("cannot write ") + file);
    }
}

void Tour::Build(ScriptedRun& run) {
    // After a step has run and everything it caused is done, the next call comes here first: log the state and
    // take the picture of the step before starting the next one.
    auto previous = std::make_shared<std::pair<std::size_t, std::string>>(0, std::string());
    run.onStep = [this, previous](std::size_t index, const std::string& name) {
        if (CTravikDlg* dialog = Dialog()) {
            log_.Watch(dialog->GetSafeHwnd());
            if (!previous->second.empty()) {
                log_.State(*dialog);
                log_.OtherWindows(dialog->GetSafeHwnd());
                Screenshot(previous->first, previous->second);
            }
        }
        if (!name.empty()) {
            previous->first = static_cast<std::size_t>(screenshots_ + 1);
            previous->second = name;
            log_.Line("step " + std::to_string(index + 1) + ": " + name);
        } else {
            previous->second.clear();
        }
    };

    run.Then("start", [this] {
        if (Dialog() == nullptr) {
            log_.Failure("the dialog is not open");
        }
    });
    SliderSteps(run);
    TipSteps(run);
    ButtonSteps(run);
    ColourSteps(run);
    MenuSteps(run);
    LimitSteps(run);
    ClosingSteps(run);
}

void Tour::ClickItem(int id) {
    if (HWND item = Item(id)) {
        // A click meant for a control that another one covers would land on the other one.
        HWND under = ::WindowFromPoint(CenterOf(ScreenRectOf(item)));
        if (under != item && !::IsChild(item, under)) {
            log_.Failure("control " + std::to_string(id) + " is covered where the tour clicks it");
        }
        input_.Click(item);
    } else {
        log_.Failure("no control " + std::to_string(id));
    }
}

void Tour::RepeatClicks(ScriptedRun& run, const std::string& name, int id, int count) {
    for (int i = 0; i < count; ++i) {
        // Only the last click of the series is pictured.
        run.Then(i + 1 == count ? name : std::string(), [this, id] {
            ClickItem(id);
            driver_.letTimePass(kBetweenClicksMs);
        });
    }
}

// --- The sliders ------------------------------------------------------------------------------------------------

void Tour::DragSteps(ScriptedRun& run, const std::string& name, int id, double from, double to) {
    // The press may move the pointer onto the thumb (the slider grabs it there); that move arrives after the
    // press, so the drag's own moves come in the next step, as a person's would.
    run.Then(name + "-pressed", [this, id, from] {
        input_.MoveTo(PointIn(ScreenRectOf(Item(id)), from, 0.5));
        input_.Press();
    });
    run.Then(name + "-dragged", [this, id, to] { input_.MoveInSteps(PointIn(ScreenRectOf(Item(id)), to, 0.5), 6); });
    run.Then(name + "-released", [this] { input_.Release(); });
}

void Tour::SliderSteps(ScriptedRun& run) {
    run.Then("hover-short", [this] { input_.MoveTo(PointIn(ScreenRectOf(Item(IDC_SLIDER_SHORT)), 0.5, 0.5)); });
    DragSteps(run, "drag-short", IDC_SLIDER_SHORT, 0.15, 0.55);
    run.Then("key-right-held", [this] { input_.KeyDown(VK_RIGHT); });
    run.Then("key-right-released", [this] { input_.KeyUp(VK_RIGHT); });
    run.Then("key-end", [this] { input_.Key(VK_END); });
    run.Then("key-page-up", [this] { input_.Key(VK_PRIOR); });
    run.Then("key-home", [this] { input_.Key(VK_HOME); });
    run.Then("key-page-down", [this] { input_.Key(VK_NEXT); });
    run.Then("key-left", [this] { input_.Key(VK_LEFT); });
    DragSteps(run, "drag-double", IDC_SLIDER_DOUBLE, 0.1, 0.4);
    DragSteps(run, "drag-long", IDC_SLIDER_LONG, 0.5, 0.8);
    run.Then("leave-sliders", [this] { input_.MoveTo(PointIn(ScreenRectOf(Dialog()->GetSafeHwnd()), 0.02, 0.98)); });
}

// --- The value tip ----------------------------------------------------------------------------------------------

void Tour::TipSteps(ScriptedRun& run) {
    run.Then("tip-open", [this] { input_.RightClick(Item(IDC_SLIDER_TEST)); });
    DragSteps(run, "drag-test-with-tip", IDC_SLIDER_TEST, 0.2, 0.7);
    run.Then("tip-key-right", [this] { input_.Key(VK_RIGHT); });
    run.Then("tip-close", [this] { input_.RightClick(Item(IDC_SLIDER_TEST)); });
}

// --- The enable toggle and the geometry buttons -----------------------------------------------------------------

void Tour::ButtonSteps(ScriptedRun& run) {
    run.Then("disable-short", [this] { ClickItem(IDC_ENABLE_SLIDERS); });
    run.Then("drag-disabled-short", [this] {
        const RECT rc = ScreenRectOf(Item(IDC_SLIDER_SHORT));
        input_.MoveTo(PointIn(rc, 0.2, 0.5));
        input_.Press();
        input_.MoveInSteps(PointIn(rc, 0.6, 0.5), 4);
        input_.Release();
    });
    run.Then("enable-short", [this] { ClickItem(IDC_ENABLE_SLIDERS); });

    // Each change and its undoing, so that the slider stays clear of the other controls for the steps after.
    RepeatClicks(run, "narrow", IDC_NARROW, 1);
    RepeatClicks(run, "widen", IDC_WIDEN, 1);
    RepeatClicks(run, "move-left", IDC_MOVE_LEFT, 1);
    RepeatClicks(run, "move-right", IDC_MOVE_RIGHT, 1);
    RepeatClicks(run, "shorter", IDC_SHORTER, 1);
    RepeatClicks(run, "taller", IDC_TALLER, 1);
}

void Tour::LimitSteps(ScriptedRun& run) {
    // Until the guards stop them: the group box's edges for moving and growing, more than 10 pixels for
    // shrinking. The slider may end up over "Test Options", so these come after the menu's steps. At the group
    // box's left edge it covers the taller and shorter buttons: it moves back right before they are clicked.
    RepeatClicks(run, "move-left-to-the-group-box", IDC_MOVE_LEFT, 16);
    RepeatClicks(run, "move-right-back", IDC_MOVE_RIGHT, 16);
    RepeatClicks(run, "taller-to-the-group-box", IDC_TALLER, 10);
    RepeatClicks(run, "narrow-to-the-limit", IDC_NARROW, 24);
    RepeatClicks(run, "widen-to-the-group-box", IDC_WIDEN, 30);
    RepeatClicks(run, "shorter-to-the-limit", IDC_SHORTER, 16);
}

// --- The colour button ------------------------------------------------------------------------------------------

void Tour::ClickButtonOfTopLevel(const std::wstring& buttonText) {
    CTravikDlg* dialog = Dialog();
    for (HWND top : VisibleTopLevels()) {
        if (dialog != nullptr && top == dialog->GetSafeHwnd()) {
            continue;
        }
        if (HWND button = FindChildByText(top, buttonText)) {
            input_.Click(button);
            return;
        }
    }
    log_.Failure("no open window with a button \"" + ToUtf8(buttonText) + "\"");
}

void Tour::FinishColourDialog(bool ok) {
    if (!ok) {
        ClickButtonOfTopLevel(L"Cancel");
        return;
    }
    // The colour dialog's first grid of swatches holds the basic colours: a click in it picks one of them.
    CTravikDlg* dialog = Dialog();
    for (HWND top : VisibleTopLevels()) {
        if (dialog != nullptr && top == dialog->GetSafeHwnd()) {
            continue;
        }
        if (HWND grid = FindChildByClass(top, L"grid")) {
            input_.ClickAt(PointIn(ScreenRectOf(grid), 0.4, 0.6));
            break;
        }
    }
    ClickButtonOfTopLevel(L"OK");
}

void Tour::ColourSteps(ScriptedRun& run) {
    run.Then("colour-dialog-open", [this] { ClickItem(IDC_SLIDER_COLOR); });
    run.Then("colour-dialog-ok", [this] { FinishColourDialog(true); });
    run.Then("colour-dialog-open-again", [this] { ClickItem(IDC_SLIDER_COLOR); });
    run.Then("colour-dialog-cancel-default-colour", [this] { FinishColourDialog(false); });
}

// --- The test menu and its timers -------------------------------------------------------------------------------

void Tour::ChooseMenuCommand(ScriptedRun& run, const std::string& name, int index) {
    run.Then(name + "-menu", [this] { ClickItem(IDC_TEST_OPTIONS); });
    run.Then(name + "-chosen", [this, index] {
        if (const auto pt = input_.PopupMenuItem(index, kMenuItems)) {
            input_.ClickAt(*pt);
        } else {
            log_.Failure("the menu did not open");
        }
    });
}

void Tour::MenuSteps(ScriptedRun& run) {
    auto twoSecondsLater = [this](ScriptedRun& r, const std::string& name) {
        r.Then(name + "-2s-later", [this] { driver_.letTimePass(kTestDelayMs); });
    };

    ChooseMenuCommand(run, "bar-color", MenuBarColor);
    run.Then("bar-color-picked", [this] { FinishColourDialog(true); });
    twoSecondsLater(run, "bar-color");
    ChooseMenuCommand(run, "bar-color-cancelled", MenuBarColor);
    run.Then("bar-color-cancelled-closed", [this] { FinishColourDialog(false); });
    twoSecondsLater(run, "bar-color-cancelled");

    const std::pair<const char*, int> toggles[] = {
        {"string-format", MenuStringFormat},
        {"string-format-again", MenuStringFormat},
        {"font-attributes", MenuFontAttributes},
        {"font-attributes-again", MenuFontAttributes},
        {"change-caption", MenuChangeCaption},
        {"change-value-clamped", MenuChangeValue},
        {"change-min-max", MenuChangeMinMax},
        {"change-value", MenuChangeValue},
        {"change-value-again", MenuChangeValue},
        {"change-precision", MenuChangePrecision},
        {"change-precision-again", MenuChangePrecision},
        {"change-min-max-again", MenuChangeMinMax},
        {"move-slider", MenuMoveSlider},
        {"move-slider-back", MenuMoveSlider},
        {"change-size", MenuChangeSize},
        {"change-size-back", MenuChangeSize},
    };
    for (const auto& [name, index] : toggles) {
        ChooseMenuCommand(run, name, index);
        twoSecondsLater(run, name);
    }

    // "Change Init Vals" only toggles its check mark.
    ChooseMenuCommand(run, "change-init-vals", MenuChangeInitVals);
    run.Then("change-init-vals-2s-later", [this] { driver_.letTimePass(kTestDelayMs); });

    // Chosen twice within two seconds: the timer starts again, and the test runs once, two seconds after the
    // second choice.
    ChooseMenuCommand(run, "caption-twice-first", MenuChangeCaption);
    run.Then("caption-twice-1s-later", [this] { driver_.letTimePass(kTestDelayMs / 2); });
    ChooseMenuCommand(run, "caption-twice-second", MenuChangeCaption);
    run.Then("caption-twice-2s-after-first", [this] { driver_.letTimePass(kTestDelayMs / 2); });
    run.Then("caption-twice-2s-after-second", [this] { driver_.letTimePass(kTestDelayMs / 2); });
    run.Then("menu-with-check-marks", [this] { ClickItem(IDC_TEST_OPTIONS); });
    run.Then("menu-closed", [this] { input_.Key(VK_ESCAPE); });
}

// --- "Precision", "Bad Params" and OK ---------------------------------------------------------------------------

void Tour::ClosingSteps(ScriptedRun& run) {
    RepeatClicks(run, "precision-1", IDC_PRECISION, 1);
    DragSteps(run, "drag-double-at-precision-1", IDC_SLIDER_DOUBLE, 0.3, 0.5);
    RepeatClicks(run, "precision-3", IDC_PRECISION, 1);
    RepeatClicks(run, "precision-1-again", IDC_PRECISION, 1);
    run.Then("bad-params", [this] { ClickItem(IDC_BAD_PARAMS); });
    run.Then("bad-params-closed", [this] { ClickButtonOfTopLevel(L"OK"); });
    run.Then("ok", [this] { ClickItem(IDOK); });
}

}  // namespace TravikDemo
