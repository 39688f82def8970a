// The application object, its message loop and the framework's global functions.
//
// Sections: the one application object; CWinThread; CWinApp and CWinAppEx; global functions.

#include "AfxApp.h"

#include <cerrno>
#include <cstdio>
#include <set>

#include "WinUser.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)
IMPLEMENT_DYNAMIC(CWinAppEx, CWinApp)

// --- The one application object ----------------------------------------------------------------------------------

namespace {

// The application object registers itself here when it is constructed. Besides the class names that
// AfxRegisterWndClass hands out, this is the framework's only state: windows find their objects through a
// window property, and temporary objects belong to their windows.
CWinApp* g_pApplication = nullptr;

// The name the program was started with, as the default application name.
std::wstring ProgramName() {
    const char* name = program_invocation_short_name;
    return CString(name && *name ? name : "Travik").str();
}

}  // namespace

// --- CWinThread --------------------------------------------------------------------------------------------------

CWinThread::CWinThread() : m_pMainWnd(nullptr), m_pActiveWnd(nullptr), m_msgCur{}, m_nExitCode(0), m_nRunDepth(0) {}

CWinThread::~CWinThread() = default;

BOOL CWinThread::InitInstance() {
    return FALSE;
}

int CWinThread::Run() {
    ++m_nRunDepth;
    for (;;) {
        MSG pending{};
        for (LONG idleCount = 0; !PeekMessageW(&pending, nullptr, 0, 0, PM_NOREMOVE) && OnIdle(idleCount);) {
            ++idleCount;
        }
        if (!PumpMessage())
            break;
    }
    --m_nRunDepth;
    return ExitInstance();
}

int CWinThread::ExitInstance() {
    // A dialog-based program never runs Run: the WM_QUIT that ended its modal loop (a lost display, say) is still
    // queued, and its code is the program's.
    MSG msg{};
    if (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        m_nExitCode = static_cast<int>(msg.wParam);
    }
    return m_nExitCode;
}

BOOL CWinThread::OnIdle(LONG) {
    return FALSE;
}

BOOL CWinThread::PumpMessage() {
    const BOOL got = GetMessageW(&m_msgCur, nullptr, 0, 0);
    if (got <= 0) {
        m_nExitCode = got == 0 ? static_cast<int>(m_msgCur.wParam) : -1;
        return FALSE;
    }
    if (!PreTranslateMessage(&m_msgCur)) {
        TranslateMessage(&m_msgCur);
        DispatchMessageW(&m_msgCur);
    }
    return TRUE;
}

// Offers the message to the framework windows from its target up to its top-level window.
BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
    for (HWND hWnd = pMsg ? pMsg->hwnd : nullptr; hWnd; hWnd = ::GetParent(hWnd)) {
        if (CWnd* pWnd = CWnd::FromHandlePermanent(hWnd); pWnd && pWnd->PreTranslateMessage(pMsg)) {
            return TRUE;
        }
        if (!(static_cast<DWORD>(GetWindowLongPtrW(hWnd, GWL_STYLE)) & WS_CHILD))
            break;
    }
    return FALSE;
}

CWnd* CWinThread::GetMainWnd() {
    return m_pMainWnd;
}

// --- CWinApp and CWinAppEx ---------------------------------------------------------------------------------------

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_pszAppName(nullptr),
      m_pszExeName(nullptr),
      m_pszRegistryKey(nullptr),
      m_pszProfileName(nullptr),
      m_hInstance(nullptr),
      m_lpCmdLine(nullptr),
      m_nCmdShow(SW_SHOWNORMAL),
      m_strExeName(ProgramName()) {
    m_strAppName = lpszAppName ? std::wstring(lpszAppName) : m_strExeName;
    m_pszAppName = m_strAppName.c_str();
    m_pszExeName = m_strExeName.c_str();
    m_pszProfileName = m_pszAppName;
    if (!g_pApplication)
        g_pApplication = this;
}

CWinApp::~CWinApp() {
    if (g_pApplication == this)
        g_pApplication = nullptr;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}
int CWinApp::ExitInstance() {
    return CWinThread::ExitInstance();
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey) {
    m_strRegistryKey = lpszRegistryKey ? lpszRegistryKey : L"";
    m_pszRegistryKey = m_strRegistryKey.c_str();
    m_pszProfileName = m_pszAppName;
}

// There is no string table: the key is remembered by its number.
void CWinApp::SetRegistryKey(UINT nIDRegistryKey) {
    SetRegistryKey(std::to_wstring(nIDRegistryKey).c_str());
}

HICON CWinApp::LoadIcon(UINT nIDResource) const {
    return LoadIcon(MAKEINTRESOURCEW(nIDResource));
}
HICON CWinApp::LoadIcon(LPCTSTR lpszResourceName) const {
    return ::LoadIconW(AfxGetResourceHandle(), lpszResourceName);
}
HICON CWinApp::LoadStandardIcon(LPCTSTR lpszIconName) const {
    return ::LoadIconW(nullptr, lpszIconName);
}
HCURSOR CWinApp::LoadCursor(UINT nIDResource) const {
    return ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource));
}
HCURSOR CWinApp::LoadStandardCursor(LPCTSTR lpszCursorName) const {
    return ::LoadCursorW(nullptr, lpszCursorName);
}

void CWinApp::OnHelp() {}

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
END_MESSAGE_MAP()

CWinAppEx::CWinAppEx(BOOL bResourceSmartUpdate) : m_bResourceSmartUpdate(bResourceSmartUpdate) {}
CWinAppEx::~CWinAppEx() = default;

// --- Global functions --------------------------------------------------------------------------------------------

CWinApp* AfxGetApp() {
    return g_pApplication;
}
CWinThread* AfxGetThread() {
    return g_pApplication;
}
CWnd* AfxGetMainWnd() {
    return g_pApplication ? g_pApplication->GetMainWnd() : nullptr;
}

LPCTSTR AfxGetAppName() {
    return g_pApplication ? g_pApplication->m_pszAppName : L"";
}

HINSTANCE AfxGetInstanceHandle() {
    if (g_pApplication && g_pApplication->m_hInstance)
        return g_pApplication->m_hInstance;
    return GetModuleHandleW(nullptr);
}

HINSTANCE AfxGetResourceHandle() {
    return AfxGetInstanceHandle();
}

void AfxEnableControlContainer() {}

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
    // The names handed out stay valid for the life of the program, as the window classes do. The set only grows
    // by distinct combinations of the four arguments, so it stays small.
    static std::set<std::wstring> registeredNames;
    wchar_t name[128];
    std::swprintf(name, std::size(name), L"Afx:%x:%p:%p:%p", nClassStyle, static_cast<void*>(hCursor),
                  static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));
    const HINSTANCE hInstance = AfxGetInstanceHandle();
    WNDCLASSW existing{};
    if (!GetClassInfoW(hInstance, name, &existing)) {
        const WNDCLASSW wc{nClassStyle, &AfxWndProc, 0, 0, hInstance, hIcon, hCursor, hbrBackground, nullptr, name};
        if (!RegisterClassW(&wc))
            return nullptr;
    } else if (existing.lpfnWndProc != &AfxWndProc) {
        return nullptr;  // someone else's class under the name
    }
    return registeredNames.emplace(name).first->c_str();
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT) {
    CWnd* pOwner = CWnd::GetSafeOwner(nullptr, nullptr);
    return MessageBoxW(pOwner ? pOwner->m_hWnd : nullptr, lpszText ? lpszText : L"", AfxGetAppName(), nType);
}
