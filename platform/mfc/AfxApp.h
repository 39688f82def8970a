#pragma once
// The application object and the framework's global functions.
//
// A program defines exactly one CWinApp (usually CWinAppEx) object, `theApp`; its constructor makes it the
// application that AfxGetApp returns. The entry point (travik_mfc_main) runs InitInstance, then Run when
// InitInstance returns TRUE or ExitInstance when it returns FALSE, and returns that result.
//
// Sections: CWinThread; CWinApp and CWinAppEx; global functions (AfxGetApp, AfxMessageBox,
// AfxRegisterWndClass, ...).

#include "TravikExport.h"
#include <string>

#include "AfxMsgMap.h"
#include "AfxString.h"
#include "AfxWnd.h"
#include "WinTypes.h"
#include "Windows.h"

class TRAVIK_API CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)

public:
    CWinThread();
    ~CWinThread() override;

    virtual BOOL InitInstance();
    // The message loop: until WM_QUIT, with OnIdle when the queue is empty. Returns ExitInstance's result.
    virtual int Run();
    virtual int ExitInstance();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Called while the queue is empty, with a count of the calls since the last message; TRUE asks for more.
    virtual BOOL OnIdle(LONG lCount);
    // Takes one message from the queue and dispatches it; FALSE on WM_QUIT.
    virtual BOOL PumpMessage();

    virtual CWnd* GetMainWnd();

    CWnd* m_pMainWnd;  // the window whose destruction ends Run's loop
    CWnd* m_pActiveWnd;
    MSG m_msgCur;

protected:
    int m_nExitCode;
    int m_nRunDepth;  // Run's loop is active (the main window's destruction then posts WM_QUIT)

    friend class CWnd;
};

class TRAVIK_API CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)

public:
    // Becomes the application object. The name is the caption of AfxMessageBox; the program's name by default.
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    // Remembers the registry key under which settings would be kept; nothing is ever stored.
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    void SetRegistryKey(UINT nIDRegistryKey);

    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadIcon(LPCTSTR lpszResourceName) const;
    HICON LoadStandardIcon(LPCTSTR lpszIconName) const;
    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const;

    // The standard handler of ID_HELP. The program has no help file, so it shows nothing.
    afx_msg void OnHelp();

    LPCTSTR m_pszAppName;
    LPCTSTR m_pszExeName;
    LPCTSTR m_pszRegistryKey;  // null until SetRegistryKey
    LPCTSTR m_pszProfileName;
    HINSTANCE m_hInstance;  // null: the program's registered resource module
    LPTSTR m_lpCmdLine;
    int m_nCmdShow;

protected:
    DECLARE_MESSAGE_MAP()

private:
    std::wstring m_strAppName;
    std::wstring m_strExeName;
    std::wstring m_strRegistryKey;
};

// The application of the feature-pack framework. bResourceSmartUpdate is remembered; it changes nothing here.
class TRAVIK_API CWinAppEx : public CWinApp {
    DECLARE_DYNAMIC(CWinAppEx)

public:
    explicit CWinAppEx(BOOL bResourceSmartUpdate = FALSE);
    ~CWinAppEx() override;

    BOOL m_bResourceSmartUpdate;
};

// --- Global functions ----------------------------------------------------------------------------------------------
TRAVIK_API CWinApp* AfxGetApp();
TRAVIK_API CWinThread* AfxGetThread();
TRAVIK_API CWnd* AfxGetMainWnd();
TRAVIK_API LPCTSTR AfxGetAppName();
// The module of the program's resources (the one it registered); the application's m_hInstance when set.
TRAVIK_API HINSTANCE AfxGetInstanceHandle();
TRAVIK_API HINSTANCE AfxGetResourceHandle();
// Hosting of control containers needs nothing on this platform; the call exists for the programs that make it.
TRAVIK_API void AfxEnableControlContainer();
// Registers (once) a framework window class with the class styles, cursor, background brush and icon, and
// returns its name, valid for the life of the program. Null when the class cannot be registered.
TRAVIK_API LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                                       HICON hIcon = nullptr);
// A message box owned by the application's main window (or the active window), captioned with the
// application's name. Returns the button pressed (IDOK, IDCANCEL, ...).
TRAVIK_API int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
