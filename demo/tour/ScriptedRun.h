#pragma once
// Steps that run one after another inside the program's own message loops, on the headless backend.
//
// The modal loops of the demonstration (the dialog, the menus, the message box, the colour dialog) run inside
// the application, so nothing outside them can wait for a state and then act. Instead, each step is handed to
// the headless driver as its script: the driver calls it when a wait of whatever loop is running finds nothing to
// deliver, that is when the previous step's input, timers and paints have all been dealt with. A step injects
// input, lets virtual time pass or looks at the state; its effects show before the next step runs. When the steps
// are used up, the driver reports that nothing more can arrive and the window system ends its loops.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "HeadlessDriver.h"

namespace TravikDemo {

class ScriptedRun {
public:
    using Step = std::function<void()>;

    // Appends a step; steps may append further steps while they run.
    ScriptedRun& Then(std::string name, Step step);

    // Makes the steps the driver's script. The object must outlive the run.
    void Install(Backend::HeadlessDriver& driver);

    std::size_t StepsRun() const { return next_; }
    std::size_t StepCount() const { return steps_.size(); }
    bool Finished() const { return next_ == steps_.size(); }
    // Called before each step with its number and name, and once more with the step count and an empty name
    // when the steps are used up: the moment to look at what the previous step left (the tour's screenshots).
    std::function<void(std::size_t, const std::string&)> onStep;

private:
    bool RunNext();

    struct NamedStep {
        std::string name;
        Step step;
    };
    std::vector<NamedStep> steps_;
    std::size_t next_ = 0;
};

}  // namespace TravikDemo
