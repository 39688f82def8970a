// The step runner behind the tour and the demo's tests.

#include "ScriptedRun.h"

#include <utility>

namespace TravikDemo {

ScriptedRun& ScriptedRun::Then(std::string name, Step step) {
    steps_.push_back({std::move(name), std::move(step)});
    return *this;
}

void ScriptedRun::Install(Backend::HeadlessDriver& driver) {
    driver.setScript([this](Backend::HeadlessDriver&) { return RunNext(); });
}

bool ScriptedRun::RunNext() {
    if (next_ >= steps_.size()) {
        if (onStep) {
            onStep(next_, std::string());
        }
        return false;
    }
    const std::size_t index = next_++;
    if (onStep) {
        onStep(index, steps_[index].name);
    }
    // Copy the step out: it may append steps, which may move the vector.
    const Step step = steps_[index].step;
    step();
    return true;
}

}  // namespace TravikDemo
