// travik-tour [FOLDER]: runs the demonstration's application and dialog on the headless backend and tours every
// feature, writing a screenshot after each step and a log into FOLDER (default ./travik-tour/).

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "Afx.h"
#include "HeadlessDriver.h"
#include "ScriptedRun.h"
#include "Tour.h"
#include "TourLog.h"
#include "TravikApp.h"
#include "WindowSystem.h"

namespace {

constexpr char kUsage[] =
    "usage: travik-tour [FOLDER]\n"
    "\n"
    "Runs the Travik demonstration dialog on the headless backend (no display needed) and tours every feature:\n"
    "drags, keys and the value tip on the sliders, every menu command with its 2-second timer on a virtual\n"
    "clock, every button, the colour dialog and \"Bad Params\". After each step it writes a PNG screenshot into\n"
    "FOLDER (default ./travik-tour/), and it logs every notification and position text to FOLDER/tour.log.\n"
    "Exits 0 when every step ran.\n";

// A screen just larger than the dialog with its menus, tip and message boxes, so the pictures stay small.
constexpr Backend::HeadlessOptions kScreen{{1024, 768}, std::nullopt, 96};

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))) {
        std::fputs(kUsage, argc > 2 ? stderr : stdout);
        return argc > 2 ? 2 : 0;
    }
    const std::filesystem::path folder = argc == 2 ? argv[1] : "travik-tour";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    TravikDemo::TourLog log;
    if (!log.Open((folder / "tour.log").string())) {
        std::fprintf(stderr, "travik-tour: cannot write into %s\n", folder.string().c_str());
        return 1;
    }

    auto owned = std::make_unique<Backend::HeadlessDriver>(kScreen);
    Backend::HeadlessDriver& driver = *owned;
    Win32::UseDriver(std::move(owned));

    TravikDemo::ScriptedRun run;
    TravikDemo::Tour tour(driver, folder, log);
    tour.Build(run);
    run.Install(driver);

    // Naming the application object links it in; it is also what AfxGetApp returns.
    CWinApp* app = &theApp;
    const int exitCode = app->InitInstance() ? app->Run() : app->ExitInstance();
    Win32::ShutdownWindowSystem();

    log.Line("the dialog closed; the application returned " + std::to_string(exitCode));
    if (!run.Finished()) {
        log.Failure("the dialog ended after " + std::to_string(run.StepsRun()) + " of " +
                    std::to_string(run.StepCount()) + " steps");
    }
    std::fprintf(stderr, "travik-tour: %d screenshots and tour.log in %s%s\n", tour.Screenshots(),
                 std::filesystem::absolute(folder).string().c_str(),
                 log.Failures() > 0 ? " (some steps failed: see the log)" : "");
    return exitCode == 0 && log.Failures() == 0 && run.Finished() ? 0 : 1;
}
