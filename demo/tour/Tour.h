#pragma once
// The tour of the demonstration on the headless backend: every feature of the dialog in turn, a screenshot
// after each step and a log of what the dialog was told.

#include <filesystem>
#include <string>

#include "DialogInput.h"
#include "HeadlessDriver.h"
#include "ScriptedRun.h"
#include "TourLog.h"

class CTravikDlg;

namespace TravikDemo {

class Tour {
public:
    Tour(Backend::HeadlessDriver& driver, std::filesystem::path folder, TourLog& log);

    // Appends every step of the tour to the run and makes the run take the screenshots.
    void Build(ScriptedRun& run);

    int Screenshots() const { return screenshots_; }

private:
    CTravikDlg* Dialog() const;
    HWND Item(int id) const;
    void Screenshot(std::size_t number, const std::string& name);

    // Groups of steps, in the order of the tour.
    void SliderSteps(ScriptedRun& run);
    void TipSteps(ScriptedRun& run);
    void ButtonSteps(ScriptedRun& run);
    void ColourSteps(ScriptedRun& run);
    void MenuSteps(ScriptedRun& run);
    void LimitSteps(ScriptedRun& run);
    void ClosingSteps(ScriptedRun& run);

    // A click on a dialog control; repeated clicks go in steps of their own, with time between them so that
    // they stay single clicks.
    void ClickItem(int id);
    void RepeatClicks(ScriptedRun& run, const std::string& name, int id, int count);
    // A drag on a slider from one fraction of its width to another: pressed, dragged and released in three steps.
    void DragSteps(ScriptedRun& run, const std::string& name, int id, double from, double to);
    // Opens the "Test Options" menu (one step) and chooses its item `index` (the next step).
    void ChooseMenuCommand(ScriptedRun& run, const std::string& name, int index);
    // In the open colour dialog: pick a colour of its grid (when asked) and press OK, or press Cancel.
    void FinishColourDialog(bool ok);
    void ClickButtonOfTopLevel(const std::wstring& buttonText);

    Backend::HeadlessDriver& driver_;
    DialogInput input_;
    std::filesystem::path folder_;
    TourLog& log_;
    int screenshots_ = 0;
};

}  // namespace TravikDemo
