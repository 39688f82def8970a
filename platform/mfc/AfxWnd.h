#pragma once
// CWnd: the framework's window object. A CWnd is bound to at most one HWND and an HWND to at most one CWnd; the
// binding lives in a window property of the HWND, so no table outside the window system is needed.
//
// Sections: binding to a window (FromHandle, Attach, SubclassWindow); creation and destruction; message
// dispatch (WindowProc, OnWndMsg, OnCommand, OnNotify, Default); window operations; the default handlers that
// the message-map macros name.
//
// How messages reach a CWnd: a window created through CreateEx of a framework class (AfxRegisterWndClass), or
// subclassed through SubclassWindow (DDX_Control does this), runs AfxWndProc. AfxWndProc finds the CWnd, makes
// the message its current message (kept per CWnd and restored after re-entrant dispatch), and calls WindowProc,
// which looks the message up in the message maps from the most derived class down; a message without a handler,
// and every handler that calls Default, goes on to the window's previous procedure.
//
// The window system's header comes first, as on the original platform: its names of the wide functions
// (SendMessage is SendMessageW) then apply to CWnd's members of the same name as well.
//
// Foreign windows (not created or subclassed by a CWnd) get a temporary CWnd from FromHandle. It is owned by its
// window: it subclasses the window to hear of its destruction, and deletes itself after WM_NCDESTROY. A
// permanent CWnd that attaches to the window later takes its place.

#include "TravikExport.h"
#include "AfxDC.h"
#include "AfxGeometry.h"
#include "AfxMsgMap.h"
#include "AfxString.h"
#include "WinConstants.h"
#include "WinTypes.h"
#include "Windows.h"

class CDataExchange;
class CMenu;
class CScrollBar;

// The window procedure of every window that a CWnd created or subclassed.
TRAVIK_API LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

class TRAVIK_API CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)

public:
    CWnd();
    // Destroys a window the object still owns (after unbinding it, so the window sends nothing to the dying
    // object).
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // --- Binding ---------------------------------------------------------------------------------------------
    // The CWnd of a window: the permanent one when there is one, otherwise a temporary one owned by the window.
    // Null for a null or destroyed handle.
    static CWnd* FromHandle(HWND hWnd);
    // The permanent CWnd of a window, or null.
    static CWnd* FromHandlePermanent(HWND hWnd);
    // Binds the object to a window without changing the window's procedure. Fails when the object is bound
    // already or the window has a permanent CWnd.
    BOOL Attach(HWND hWndNew);
    // Unbinds the object and returns its window; the window stays as it is.
    HWND Detach();
    // Binds the object and routes the window's messages through it; Default reaches the previous procedure.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // Gives the window its previous procedure back and unbinds; returns the window.
    HWND UnsubclassWindow();

    operator HWND() const { return m_hWnd; }  // NOLINT
    HWND GetSafeHwnd() const { return m_hWnd; }
    bool operator==(const CWnd& other) const { return m_hWnd == other.m_hWnd; }
    bool operator!=(const CWnd& other) const { return m_hWnd != other.m_hWnd; }

    // --- Creation and destruction ----------------------------------------------------------------------------
    // The object is bound before the window's first message (WM_NCCREATE) when the class is a framework class;
    // a window of another class (a standard control) is subclassed as soon as CreateWindowEx returns.
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, LPVOID lpParam = nullptr);
    virtual BOOL DestroyWindow();

    // --- Dispatch --------------------------------------------------------------------------------------------
    // Hands the current message to the previous window procedure (or DefWindowProc) and returns its result.
    LRESULT Default();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Data exchange between the object and its child windows (dialogs and their DDX_ calls).
    virtual void DoDataExchange(CDataExchange* pDX);
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // --- Window tree and identity ----------------------------------------------------------------------------
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* pWndNewParent);
    // The owner the framework keeps for the object (set before or after creation); the parent when none is set.
    void SetOwner(CWnd* pOwnerWnd);
    CWnd* GetOwner() const;
    CWnd* GetTopLevelParent() const;
    // The top-level window that a modal window of pParent (or of the application) should be owned by.
    static CWnd* GetSafeOwner(CWnd* pParent = nullptr, HWND* pWndTop = nullptr);
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int nID);
    CWnd* GetDlgItem(int nID) const;
    void GetDlgItem(int nID, HWND* phWnd) const;
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void SetDlgItemText(int nID, LPCTSTR lpszString);
    int GetDlgItemText(int nID, CString& rString) const;
    CWnd* GetWindow(UINT nCmd) const;
    BOOL IsChild(const CWnd* pWnd) const;
    static CWnd* GetDesktopWindow();

    // --- State -----------------------------------------------------------------------------------------------
    BOOL IsWindowVisible() const;
    BOOL IsWindowEnabled() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL ShowWindow(int nCmdShow);
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    HICON GetIcon(BOOL bBigIcon) const;
    BOOL SetLayeredWindowAttributes(COLORREF crKey, BYTE bAlpha, DWORD dwFlags);
    void SetWindowText(LPCTSTR lpszString);
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;

    // --- Focus, capture, activation --------------------------------------------------------------------------
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    static CWnd* GetCapture();
    static CWnd* GetActiveWindow();
    CWnd* SetActiveWindow();
    BOOL SetForegroundWindow();

    // --- Geometry --------------------------------------------------------------------------------------------
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    // pWndInsertAfter is a window or one of &wndTop, &wndBottom, &wndTopMost, &wndNoTopMost.
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void GetWindowRect(LPRECT lpRect) const;
    void GetClientRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const;
    void MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const;
    void CenterWindow(CWnd* pAlternateOwner = nullptr);

    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

    // --- Painting --------------------------------------------------------------------------------------------
    BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, CRgn* prgnUpdate = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void ValidateRect(LPCRECT lpRect);
    void UpdateWindow();

    // --- Messages and timers ---------------------------------------------------------------------------------
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);
    // A message box owned by this window; the application's name is the caption when none is given.
    int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = nullptr, UINT nType = MB_OK);

    // The bound window, or null.
    HWND m_hWnd;

protected:
    // The window's procedure; unhandled messages go to DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The previous procedure of a subclassed window, or the system's default one.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Finds and runs the message's handler; FALSE when none took it.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // WM_COMMAND: reflects a control's notification to the control, then routes it through OnCmdMsg.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // WM_NOTIFY: reflects to the sending control, then routes it through OnCmdMsg.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual void PreSubclassWindow();
    // Runs after the window is gone and the object unbound; the default does nothing. Objects that own
    // themselves delete themselves here.
    virtual void PostNcDestroy();

    // Runs the reflected-message entries of this object's map for a notification its parent reflected.
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    // Default handlers: each passes its message on (Default).
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnNcDestroy();
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnMouseLeave();
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);

    DECLARE_MESSAGE_MAP()

    // The procedure that Default and DefWindowProc hand messages to; null means the system's DefWindowProc.
    WNDPROC m_pfnSuper;
    // The owner kept by SetOwner.
    HWND m_hWndOwner;

private:
    struct CurrentMessage {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    enum class Binding : BYTE { None, Permanent, Temporary };
    struct CreateContext;              // what CreateEx hands the first message of a framework-class window
    explicit CWnd(HWND hWndSentinel);  // the z-order sentinels wndTop, wndBottom, ...

    // One dispatch of a message to the object: the current message and the depth, restored on the way out.
    class DispatchFrame;

    BOOL Bind(HWND hWnd, Binding binding);
    void Unbind();
    BOOL InstallWndProc();
    BOOL AdoptTemporary(CWnd* pTemporary);
    void AfterNcDestroy();
    void FinishDispatch();
    static CWnd* BindFromCreateContext(HWND hWnd, LPARAM lParam);
    static LRESULT CallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    CurrentMessage m_current;
    const CreateContext* m_pCreateContext;  // set while CreateEx waits for the window's first message
    int m_nDispatchDepth;
    Binding m_binding;
    bool m_bInstalledWndProc;  // this object put AfxWndProc in front of m_pfnSuper
    bool m_bNcDestroyPending;  // the window is gone; PostNcDestroy runs when the dispatch unwinds
    bool m_bDeletePending;     // a temporary object replaced while it was dispatching

    friend LRESULT AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend class CDialog;
};

#include "AfxMsgCrack.h"
