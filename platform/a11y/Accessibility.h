#pragma once
// Exposing the program's windows to assistive technologies (screen readers, magnifiers, GUI testing tools) on the
// AT-SPI accessibility bus of the desktop session.
//
// StartAccessibility installs the bridge for the current window-system session and returns at once. It builds the
// accessible tree (the application, its top-level windows, their controls) from the windows and from what the
// controls answer (WM_GETACCESSIBLEINFO, WM_GETACCESSIBLEVALUE), follows NotifyWinEvent, and, when a session bus
// is named by the environment, looks for the accessibility bus without blocking: the program connects once the
// bus has answered, within a few seconds, or never, and prints nothing either way.

#include "TravikExport.h"

namespace travik::a11y {

enum class BusUse {
    Connect,   // connect to the accessibility bus when one answers
    TreeOnly,  // build the tree and follow the events, connect to nothing (tests)
};

// Installs the bridge for the current window-system session (replacing an earlier one). Returns false when the
// bridge cannot be made (no accessibility toolkit), in which case the program runs without one.
TRAVIK_API bool StartAccessibility(BusUse use = BusUse::Connect);

}  // namespace travik::a11y
