// travik-demo: the demonstration dialog in a real window on the X display. It reads no files and takes only
// --help and --version; without a display it says so and points to travik-tour, which runs the same dialog
// headless.

#include <cstdio>
#include <cstring>

#include "Accessibility.h"
#include "Afx.h"
#include "Backend.h"
#include "TravikApp.h"
#include "WindowSystem.h"

namespace {

constexpr const char* kUsage =
    "usage: travik-demo [--help | --version]\n"
    "Shows the Travik demonstration dialog in a window on the X display named by DISPLAY.\n"
    "travik-tour runs the same dialog without a display and writes screenshots of every step.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("travik-demo %s\n", TRAVIK_VERSION);
        return 0;
    }
    if (argc > 1) {
        std::fprintf(stderr, "travik-demo: unknown argument '%s'\n%s", argv[1], kUsage);
        return 2;
    }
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
