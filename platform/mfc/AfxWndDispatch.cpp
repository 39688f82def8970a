// How a CWnd's messages reach its handlers.
//
// Sections: AfxWndProc and the dispatch frame; WindowProc and the message maps; commands, notifications and
// reflection; Default; the default handlers.

#include "AfxWnd.h"

#include "AfxWndInternal.h"
#include "WinUser.h"

// --- AfxWndProc --------------------------------------------------------------------------------------------------

LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The object is looked up through a window property, so a window whose property has been
    // removed falls through to plain default processing below.
    auto* pWnd = static_cast<CWnd*>(GetPropW(hWnd, kAfxWndProperty));
    // WM_NCCREATE is the one message that can bind an object here. A message that reaches the
    // window earlier finds no property and gets the default processing.
    if (!pWnd && message == WM_NCCREATE) {
        pWnd = CWnd::BindFromCreateContext(hWnd, lParam);
    }
    if (!pWnd) {
        // A framework-class window without its object (its CWnd detached): the system's default behaviour.
        return DefWindowProcW(hWnd, message, wParam, lParam);
    }
    // From here on the message belongs to the object: CallWndProc records it, WindowProc routes
    // it, and what no handler takes ends in CWnd::DefWindowProc.
    return CWnd::CallWndProc(pWnd, hWnd, message, wParam, lParam);
}

LRESULT CWnd::CallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)hWnd;
    // The handlers of the creation messages see the caller's creation parameter, not CreateEx's context.
    CREATESTRUCTW userCreateStruct;
    // The struct is copied, not edited in place, so the sender's CREATESTRUCTW keeps its context
    // pointer. The copy is declared at function scope because lParam points at it until WindowProc
    // has returned.
    if ((message == WM_NCCREATE || message == WM_CREATE) && pWnd->m_pCreateContext && lParam) {
        const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // Comparing the pointers limits the swap to a struct that carries this object's own
        // context; one with any other creation parameter passes unchanged.
        if (cs->lpCreateParams == pWnd->m_pCreateContext) {
            userCreateStruct = *cs;
            userCreateStruct.lpCreateParams = pWnd->m_pCreateContext->lpUserParam;
            lParam = reinterpret_cast<LPARAM>(&userCreateStruct);
        }
    }
    // The frame must come after the lParam swap: it stores these values as the current message,
    // and Default() later replays them. Its destructor runs after the return value is taken and
    // may delete pWnd, which is why the result sits in a local.
    DispatchFrame frame(pWnd, message, wParam, lParam);
    const LRESULT lResult = pWnd->WindowProc(message, wParam, lParam);
    // This runs while the frame is still open, so work that has to wait for the dispatch to unwind
    // is left to FinishDispatch.
    if (message == WM_NCDESTROY) {
        pWnd->AfterNcDestroy();
    }
    return lResult;
}

// --- WindowProc and the message maps ----------------------------------------------------------------------------

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = 0;
    // An unhandled message goes on with the parameters received here, and its result replaces
    // whatever lResult held.
    if (!OnWndMsg(message, wParam, lParam, &lResult)) {
        lResult = DefWindowProc(message, wParam, lParam);
    }
    return lResult;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT lResult = 0;
    BOOL handled = FALSE;
    // WM_COMMAND and WM_NOTIFY never reach the lookup by message number below; they are routed by
    // control id and notification code instead. OnCommand has no result parameter, so a handled
    // command answers 0.
    if (message == WM_COMMAND) {
        handled = OnCommand(wParam, lParam);
    } else if (message == WM_NOTIFY) {
        // OnNotify reads the header without checking it, so a null lParam has to be stopped here
        // and counts as unhandled.
        handled = lParam != 0 && OnNotify(wParam, lParam, &lResult);
    } else if (const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(GetMessageMap(), message, 0, 0)) {
        // The thunk's return value decides: a handler that returns FALSE lets WindowProc go on to
        // the default processing.
        handled = entry->pfnThunk(this, AFX_MSGCALL{message, wParam, lParam, &lResult});
    }
    if (handled && pResult) {
        *pResult = lResult;
    }
    return handled;
}

BOOL CWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// --- Commands, notifications and reflection ---------------------------------------------------------------------

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT nID = LOWORD(wParam);
    const auto hWndCtrl = reinterpret_cast<HWND>(lParam);
    // Menus and accelerators send no control: their code is a command's.
    const int nCode = hWndCtrl ? HIWORD(wParam) : static_cast<int>(CN_COMMAND);
    // The control gets the first chance to handle its own notification. If it declines, or has no
    // permanent CWnd, the command goes to this window's OnCmdMsg. The test against this keeps a
    // window from reflecting to itself.
    if (hWndCtrl) {
        CWnd* pChild = FromHandlePermanent(hWndCtrl);
        LRESULT lResult = 0;
        if (pChild && pChild != this && pChild->OnChildNotify(WM_COMMAND, wParam, lParam, &lResult)) {
            return TRUE;
        }
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    const HWND hWndCtrl = pNMHDR->hwndFrom;
    // The control's own id when it is a window; the header's otherwise.
    const UINT nID = hWndCtrl && IsWindow(hWndCtrl) ? static_cast<UINT>(::GetDlgCtrlID(hWndCtrl))
                                                    : static_cast<UINT>(pNMHDR->idFrom);
    (void)wParam;
    if (hWndCtrl) {
        CWnd* pChild = FromHandlePermanent(hWndCtrl);
        if (pChild && pChild != this && pChild->OnChildNotify(WM_NOTIFY, wParam, lParam, pResult)) {
            return TRUE;
        }
    }
    // The handler writes its answer through pResult, which OnWndMsg passes back as the message's
    // result once the notification is handled.
    AFX_NOTIFY notify{pResult, pNMHDR};
    // The high word marks the code as a WM_NOTIFY one, so it can't be mistaken for a WM_COMMAND
    // code. NM_CLICK is -2, its low word is 0xFFFE, and with WM_NOTIFY (0x004E) above it the code
    // becomes 0x004EFFFE.
    return OnCmdMsg(nID, MAKELONG(LOWORD(pNMHDR->code), WM_NOTIFY), &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    UINT nCode = 0;
    if (message == WM_COMMAND) {
        nCode = HIWORD(wParam);
    } else if (message == WM_NOTIFY && lParam) {
        // Reflection looks up the full 32-bit code, unlike OnNotify, which packs the low word
        // together with WM_NOTIFY.
        nCode = reinterpret_cast<const NMHDR*>(lParam)->code;
    } else {
        return FALSE;
    }
    // The offset keeps a control's reflected entries apart from its entries for WM_COMMAND and
    // WM_NOTIFY messages sent to it by its own children.
    const UINT reflected = WM_REFLECT_BASE + message;
    const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(GetMessageMap(), reflected, nCode, 0);
    if (!entry)
        return FALSE;
    LRESULT lResult = 0;
    // A reflected handler can return FALSE to let the parent see the notification as well;
    // *pResult then stays as it was.
    const BOOL handled = entry->pfnThunk(this, AFX_MSGCALL{reflected, wParam, lParam, &lResult});
    if (handled && pResult)
        *pResult = lResult;
    return handled;
}

// --- Default -----------------------------------------------------------------------------------------------------

LRESULT CWnd::Default() {
    // Replays the message stored by the innermost DispatchFrame, not the arguments of the handler
    // that calls it. An override that passes changed values to its base handler therefore doesn't
    // change what the default processing sees.
    return DefWindowProc(m_current.message, m_current.wParam, m_current.lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // With a super procedure set, the message goes to that one, so the window's earlier behaviour
    // is kept; otherwise the system default is called directly. The global functions need the W
    // name or the :: prefix, as the member hides the plain name.
    if (m_pfnSuper) {
        return CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    }
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

// FALSE means the message was not consumed and should be translated and dispatched as usual.
BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

// --- Default handlers --------------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

int CWnd::OnCreate(LPCREATESTRUCT) {
    // The result travels back to the window's creation, where -1 from WM_CREATE makes it fail.
    return static_cast<int>(Default());
}
void CWnd::OnDestroy() {
    Default();
}
// The object's follow-up to destruction is not done here: CallWndProc calls AfterNcDestroy once
// WindowProc returns, whether or not an override calls this.
void CWnd::OnNcDestroy() {
    Default();
}
void CWnd::OnClose() {
    Default();
}
// An override that neither calls this nor uses BeginPaint leaves the update region invalid, and
// WM_PAINT keeps coming.
void CWnd::OnPaint() {
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnSize(UINT, int, int) {
    Default();
}
void CWnd::OnMove(int, int) {
    Default();
}
void CWnd::OnSetFocus(CWnd*) {
    Default();
}
void CWnd::OnKillFocus(CWnd*) {
    Default();
}
void CWnd::OnEnable(BOOL) {
    Default();
}
void CWnd::OnShowWindow(BOOL, UINT) {
    Default();
}
void CWnd::OnTimer(UINT_PTR) {
    Default();
}
HCURSOR CWnd::OnQueryDragIcon() {
    return reinterpret_cast<HCURSOR>(Default());
}
void CWnd::OnSysCommand(UINT, LPARAM) {
    Default();
}
UINT CWnd::OnGetDlgCode() {
    return static_cast<UINT>(Default());
}
void CWnd::OnCaptureChanged(CWnd*) {
    Default();
}
void CWnd::OnActivate(UINT, CWnd*, BOOL) {
    Default();
}
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) {
    return static_cast<int>(Default());
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) {
    return static_cast<BOOL>(Default());
}
LRESULT CWnd::OnNcHitTest(CPoint) {
    return Default();
}
// The default processing of this message is what sends WM_MOVE and WM_SIZE, so an override that
// skips it also silences OnMove and OnSize.
void CWnd::OnWindowPosChanged(WINDOWPOS*) {
    Default();
}
void CWnd::OnWindowPosChanging(WINDOWPOS*) {
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnMButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnMButtonUp(UINT, CPoint) {
    Default();
}
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnMouseLeave() {
    Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT) {
    Default();
}
// The default processing turns Alt+F4 into a close command, so an override that swallows the key
// disables that shortcut.
void CWnd::OnSysKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSysKeyUp(UINT, UINT, UINT) {
    Default();
}
