// travik-demo: the demonstration dialog in a real window on the X display. It takes no options and reads no
// files; without a display it says so and points to travik-tour, which runs the same dialog headless.

#include <cstdio>

#include "Accessibility.h"
#include "Afx.h"
#include "Backend.h"
#include "TravikApp.h"
#include "WindowSystem.h"

int main(int /*argc*/, char** /*argv*/) {
    auto driver = Backend::CreateDriver(Backend::DriverChoice::X11);
    if (!driver) {
        std::fprintf(stderr,
                     "travik-demo: cannot open the X display (DISPLAY is unset or refuses); run travik-tour to "
                     "tour the same dialog headless with screenshots.\n");
        return 1;
    }
    Win32::UseDriver(std::move(driver));
    // On the desktop's accessibility bus when it has one; without one nothing changes.
    travik::a11y::StartAccessibility();

    // The framework's order: InitInstance, then the message loop only when it asks for one.
    // Naming the application object links it in; it is also what AfxGetApp returns.
    CWinApp* app = &theApp;
    const int exitCode = app->InitInstance() ? app->Run() : app->ExitInstance();
    Win32::ShutdownWindowSystem();
    return exitCode;
}
