// The program's entry point: runs the application object that the program defined (theApp).

#include <string>

#include "Accessibility.h"
#include "AfxApp.h"
#include "WinUser.h"

int main(int argc, char** argv) {
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;

    // The command line without the program's name, as the application expects it.
    std::wstring commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += L' ';
        commandLine += CString(argv[i]).str();
    }
    app->m_lpCmdLine = commandLine.data();
    // The program's windows on the accessibility bus, when the desktop has one; nothing changes without.
    travik::a11y::StartAccessibility();

    if (!app->InitInstance()) {
        if (app->m_pMainWnd && IsWindow(app->m_pMainWnd->m_hWnd)) {
            app->m_pMainWnd->DestroyWindow();
        }
        return app->ExitInstance();
    }
    return app->Run();
}
