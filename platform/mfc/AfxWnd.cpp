// CWnd's binding to windows and its creation and destruction.
//
// Sections: construction; binding (FromHandle, Attach, SubclassWindow, temporary objects); creation;
// destruction and WM_NCDESTROY.

#include "AfxWnd.h"

#include <cstdint>

#include "AfxApp.h"
#include "AfxWndInternal.h"
#include "WinUser.h"

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

namespace {

constexpr std::uint64_t kCreateContextMagic = 0x41667843726561ULL;  // "AfxCrea"

WNDPROC CurrentWndProc(HWND hWnd) {
    return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hWnd, GWLP_WNDPROC));
}

// Whether windows of the class run AfxWndProc from their first message (framework classes).
bool IsFrameworkClass(HINSTANCE hInstance, LPCWSTR className) {
    WNDCLASSW wc{};
    if (!className)
        return false;
    if (GetClassInfoW(hInstance, className, &wc) || GetClassInfoW(nullptr, className, &wc)) {
        return wc.lpfnWndProc == &AfxWndProc;
    }
    return false;
}

}  // namespace

// --- Construction ----------------------------------------------------------------------------------------------

CWnd::CWnd()
    : m_hWnd(nullptr),
      m_pfnSuper(nullptr),
      m_hWndOwner(nullptr),
      m_current{WM_NULL, 0, 0},
      m_pCreateContext(nullptr),
      m_nDispatchDepth(0),
      m_binding(Binding::None),
      m_bInstalledWndProc(false),
      m_bNcDestroyPending(false),
      m_bDeletePending(false) {}

CWnd::CWnd(HWND hWndSentinel) : CWnd() {
    m_hWnd = hWndSentinel;
}

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

CWnd::~CWnd() {
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
    }
    if (m_binding == Binding::None || !m_hWnd) {
        return;
    }
    // Unbind first, so that the window's last messages do not reach an object that is half destroyed.
    const HWND hWnd = m_hWnd;
    const bool permanent = m_binding == Binding::Permanent;
    Detach();
    if (permanent && IsWindow(hWnd)) {
        ::DestroyWindow(hWnd);
    }
}

// --- Binding ---------------------------------------------------------------------------------------------------

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    if (!hWnd)
        return nullptr;
    auto* pWnd = static_cast<CWnd*>(GetPropW(hWnd, kAfxWndProperty));
    return pWnd && pWnd->m_binding == Binding::Permanent ? pWnd : nullptr;
}

CWnd* CWnd::FromHandle(HWND hWnd) {
    if (!hWnd || !IsWindow(hWnd))
        return nullptr;
    if (auto* pWnd = static_cast<CWnd*>(GetPropW(hWnd, kAfxWndProperty)))
        return pWnd;
    // A temporary object for a foreign window. It subclasses the window to learn of its destruction and then
    // deletes itself, so the window owns it.
    auto* pTemporary = new CWnd;
    if (!pTemporary->Bind(hWnd, Binding::Temporary) || !pTemporary->InstallWndProc()) {
        pTemporary->Unbind();
        delete pTemporary;
        return nullptr;
    }
    return pTemporary;
}

BOOL CWnd::Bind(HWND hWnd, Binding binding) {
    if (!SetPropW(hWnd, kAfxWndProperty, this))
        return FALSE;
    m_hWnd = hWnd;
    m_binding = binding;
    return TRUE;
}

void CWnd::Unbind() {
    if (m_hWnd && GetPropW(m_hWnd, kAfxWndProperty) == this) {
        RemovePropW(m_hWnd, kAfxWndProperty);
    }
    m_hWnd = nullptr;
    m_binding = Binding::None;
    m_pfnSuper = nullptr;
    m_bInstalledWndProc = false;
}

// Puts AfxWndProc in front of the window's procedure, unless the window already runs it (a framework class).
BOOL CWnd::InstallWndProc() {
    const WNDPROC current = CurrentWndProc(m_hWnd);
    if (current == &AfxWndProc) {
        m_pfnSuper = nullptr;
        m_bInstalledWndProc = false;
        return TRUE;
    }
    if (!current)
        return FALSE;
    SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
    if (CurrentWndProc(m_hWnd) != &AfxWndProc)
        return FALSE;
    m_pfnSuper = current;
    m_bInstalledWndProc = true;
    return TRUE;
}

// A permanent object takes the place of the window's temporary one: it inherits the temporary's position in
// the window's chain of procedures, and the temporary goes (at once, or when its own dispatch unwinds).
BOOL CWnd::AdoptTemporary(CWnd* pTemporary) {
    const HWND hWnd = pTemporary->m_hWnd;
    if (!Bind(hWnd, Binding::Permanent))
        return FALSE;
    m_pfnSuper = pTemporary->m_pfnSuper;
    m_bInstalledWndProc = pTemporary->m_bInstalledWndProc;
    pTemporary->m_binding = Binding::None;
    pTemporary->m_bInstalledWndProc = false;
    if (pTemporary->m_nDispatchDepth > 0) {
        pTemporary->m_bDeletePending = true;  // its dispatch still calls the previous procedure through it
    } else {
        delete pTemporary;
    }
    return TRUE;
}

BOOL CWnd::Attach(HWND hWndNew) {
    if (m_hWnd || !hWndNew || !IsWindow(hWndNew))
        return FALSE;
    auto* pExisting = static_cast<CWnd*>(GetPropW(hWndNew, kAfxWndProperty));
    if (pExisting) {
        return pExisting->m_binding == Binding::Temporary && AdoptTemporary(pExisting);
    }
    return Bind(hWndNew, Binding::Permanent);
}

HWND CWnd::Detach() {
    const HWND hWnd = m_hWnd;
    if (hWnd && m_bInstalledWndProc && CurrentWndProc(hWnd) == &AfxWndProc) {
        // Without its CWnd, AfxWndProc could no longer reach the window's own procedure.
        SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    }
    Unbind();
    return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (m_hWnd || !hWnd || !IsWindow(hWnd))
        return FALSE;
    auto* pExisting = static_cast<CWnd*>(GetPropW(hWnd, kAfxWndProperty));
    if (pExisting) {
        if (pExisting->m_binding != Binding::Temporary || !AdoptTemporary(pExisting))
            return FALSE;
        PreSubclassWindow();
        // A temporary object of a framework-class window had nothing to install; this one routes the same way.
        return TRUE;
    }
    if (!Bind(hWnd, Binding::Permanent))
        return FALSE;
    PreSubclassWindow();
    if (!InstallWndProc()) {
        Unbind();
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    if (!pParent || !pParent->m_hWnd)
        return FALSE;
    return SubclassWindow(::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)));
}

HWND CWnd::UnsubclassWindow() {
    return Detach();
}

// --- Creation --------------------------------------------------------------------------------------------------

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
    if (m_hWnd)
        return FALSE;
    CREATESTRUCTW cs{lpParam, AfxGetInstanceHandle(),     nIDorHMenu,     hWndParent,    nHeight,  nWidth, y,
                     x,       static_cast<LONG>(dwStyle), lpszWindowName, lpszClassName, dwExStyle};
    if (!PreCreateWindow(cs))
        return FALSE;

    const bool framework = IsFrameworkClass(cs.hInstance, cs.lpszClass);
    const CreateContext context{kCreateContextMagic, this, cs.lpCreateParams};
    m_pCreateContext = framework ? &context : nullptr;
    const HWND hWnd = CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                                      cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance,
                                      framework ? const_cast<CreateContext*>(&context) : cs.lpCreateParams);
    m_pCreateContext = nullptr;
    if (!hWnd) {
        return FALSE;
    }
    if (m_hWnd == hWnd) {
        return TRUE;  // bound by the window's first message
    }
    // A standard control's class: the object takes the window over now that it exists.
    return SubclassWindow(hWnd);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
    const HWND hWndParent = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    // A child window's HMENU is its control id.
    const HMENU menuOrId = (dwStyle & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)) : nullptr;
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, hWndParent, menuOrId, lpParam);
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, LPVOID lpParam) {
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, lpParam);
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) {
    return TRUE;
}

void CWnd::PreSubclassWindow() {}

// The first message of a framework-class window made by CreateEx: bind the object that is waiting for it.
CWnd* CWnd::BindFromCreateContext(HWND hWnd, LPARAM lParam) {
    const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    const auto* context = cs ? static_cast<const CreateContext*>(cs->lpCreateParams) : nullptr;
    if (!context || context->magic != kCreateContextMagic || !context->pWnd ||
        context->pWnd->m_pCreateContext != context || context->pWnd->m_hWnd) {
        return nullptr;
    }
    CWnd* pWnd = context->pWnd;
    if (!pWnd->Bind(hWnd, Binding::Permanent))
        return nullptr;
    pWnd->m_pfnSuper = nullptr;
    pWnd->m_bInstalledWndProc = false;
    return pWnd;
}

// --- Destruction -----------------------------------------------------------------------------------------------

BOOL CWnd::DestroyWindow() {
    const HWND hWnd = m_hWnd;
    if (!hWnd)
        return FALSE;
    const BOOL destroyed = ::DestroyWindow(hWnd);
    // A window that was only attached never routes WM_NCDESTROY here: unbind it now that it is gone.
    if (m_hWnd == hWnd && !IsWindow(hWnd)) {
        Unbind();
    }
    return destroyed;
}

void CWnd::PostNcDestroy() {}

// The window is gone: unbind at once, and let PostNcDestroy (or the deletion of a temporary object) wait until
// the object's dispatch has unwound.
void CWnd::AfterNcDestroy() {
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        if (app->m_nRunDepth > 0) {
            PostQuitMessage(0);  // the main window's end ends the application's message loop
        }
    }
    const bool temporary = m_binding == Binding::Temporary;
    Unbind();
    if (temporary) {
        m_bDeletePending = true;
    } else {
        m_bNcDestroyPending = true;
    }
}

void CWnd::FinishDispatch() {
    if (m_nDispatchDepth > 0)
        return;
    if (m_bDeletePending) {
        delete this;
        return;
    }
    if (m_bNcDestroyPending) {
        m_bNcDestroyPending = false;
        PostNcDestroy();  // may delete the object
    }
}
