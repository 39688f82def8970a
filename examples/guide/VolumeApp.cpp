// The guide's program: the volume dialog, modal, in a real window (or on the headless screen without a display).
// Linked with Travik::travik_mfc_main, which supplies main() and runs theApp.
#include "Gdiplus.h"
#include "VolumeDialog.h"

#include <cstdio>

// [guide:app]
class CVolumeApp : public CWinApp {
public:
    BOOL InitInstance() override {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);  // registers the trackbar class the slider takes over
        // Sliders create GDI+ objects when they are constructed: GDI+ runs before the dialog exists.
        Gdiplus::GdiplusStartupInput startup;
        Gdiplus::GdiplusStartup(&m_gdiplusToken, &startup, nullptr);
        {
            CVolumeDialog dialog;
            dialog.InitModalIndirect(&CVolumeDialog::Template());
            m_pMainWnd = &dialog;
            if (dialog.DoModal() == IDOK && !dialog.m_committed.empty()) {
                std::printf("volume: %g\n", dialog.m_committed.back());
            }
            m_pMainWnd = nullptr;
        }
        return FALSE;  // no message loop after the dialog: ExitInstance follows
    }
    int ExitInstance() override {
        Gdiplus::GdiplusShutdown(m_gdiplusToken);
        return CWinApp::ExitInstance();
    }

private:
    ULONG_PTR m_gdiplusToken = 0;
};

CVolumeApp theApp;
// [/guide:app]
