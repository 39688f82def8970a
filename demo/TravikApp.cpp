// CTravikApp: the program's one pass of start-up, modal dialog and shut-down.

#include "TravikApp.h"

#include "DemoResources.h"
#include "Gdiplus.h"
#include "TravikDlg.h"

BEGIN_MESSAGE_MAP(CTravikApp, CWinAppEx)
ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CTravikApp::CTravikApp() : CWinAppEx(TRUE) {}

CTravikApp::~CTravikApp() = default;

CTravikApp theApp;

BOOL CTravikApp::InitInstance() {
    // The resources are compiled into the program; registering them is what loading the module does elsewhere,
    // and the dialog's constructor already looks its icon up there.
    TravikDemo::RegisterDemoResources();

    INITCOMMONCONTROLSEX controls = {};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&controls);

    CWinAppEx::InitInstance();
    AfxEnableControlContainer();
    SetRegistryKey(_T("Local AppWizard-Generated Applications"));

    // The sliders make GDI+ string formats when they are constructed, so GDI+ runs before the dialog exists.
    Gdiplus::GdiplusStartupInput startup;
    Gdiplus::GdiplusStartup(&m_gdiplusToken, &startup, nullptr);

    {
        CTravikDlg dialog;
        m_pMainWnd = &dialog;
        dialog.DoModal();
        m_pMainWnd = nullptr;
    }
    // The dialog and its sliders are gone; the framework skips its message loop and calls ExitInstance.
    return FALSE;
}

int CTravikApp::ExitInstance() {
    Gdiplus::GdiplusShutdown(m_gdiplusToken);
    return CWinAppEx::ExitInstance();
}
