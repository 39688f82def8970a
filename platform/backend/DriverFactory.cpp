// The one place that knows which native drivers exist and picks between them.
#include "Backend.h"

#include "HeadlessDriver.h"

#include <cstdlib>
#include <cstring>

namespace Backend {

namespace {

// The comparison is exact and case-sensitive; any other value, like an unset variable, forces
// nothing.
bool headlessForced() {
    const char* asked = std::getenv("TRAVIK_BACKEND");
    return asked != nullptr && std::strcmp(asked, "headless") == 0;
}

// An empty DISPLAY counts as none, which spares the attempt to open it.
bool displayNamed() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && display[0] != '\0';
}

}  // namespace

std::unique_ptr<Driver> CreateDriver(DriverChoice choice) {
    switch (choice) {
        case DriverChoice::Headless:
            return std::make_unique<HeadlessDriver>();
        case DriverChoice::X11:
            return CreateX11Driver(nullptr);
        case DriverChoice::Automatic:
            break;
    }
    // Reached for Automatic only, so the environment never overrides an explicit choice. A display
    // that is named but does not open falls through to headless.
    if (!headlessForced() && displayNamed()) {
        if (auto driver = CreateX11Driver(nullptr))
            return driver;
    }
    return std::make_unique<HeadlessDriver>();
}

}  // namespace Backend
