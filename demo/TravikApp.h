#pragma once
// The application object: starts the common controls and GDI+, runs the demonstration dialog once and shuts
// GDI+ down after the dialog and its sliders are gone.

#include "Afx.h"

class CTravikApp : public CWinAppEx {
public:
    CTravikApp();
    ~CTravikApp() override;

    BOOL InitInstance() override;  // the whole life of the program; always FALSE
    int ExitInstance() override;

protected:
    DECLARE_MESSAGE_MAP()

private:
    ULONG_PTR m_gdiplusToken = 0;
};

extern CTravikApp theApp;
