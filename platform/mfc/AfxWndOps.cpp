// CWnd's window operations: each one forwards to the window system for the bound window.
//
// Sections: window tree; state and text; focus and capture; geometry; painting; messages and timers.

#include "AfxWnd.h"

#include <vector>

#include "AfxApp.h"
#include "WinUser.h"

namespace {
// Lets the callers below take a null CWnd and pass a null handle on, whose meaning then depends on
// the system call.
HWND HandleOf(const CWnd* pWnd) {
    return pWnd ? pWnd->m_hWnd : nullptr;
}
bool IsChildStyle(HWND hWnd) {
    return (static_cast<DWORD>(GetWindowLongPtrW(hWnd, GWL_STYLE)) & WS_CHILD) != 0;
}
}  // namespace

// --- Window tree -------------------------------------------------------------------------------------------------

CWnd* CWnd::GetParent() const {
    // Handles are turned into objects by FromHandle here and in the other getters, so the window
    // found need not have been created through a CWnd.
    return FromHandle(::GetParent(m_hWnd));
}
// A null argument makes the desktop the new parent. The return value is the previous parent.
CWnd* CWnd::SetParent(CWnd* pWndNewParent) {
    return FromHandle(::SetParent(m_hWnd, HandleOf(pWndNewParent)));
}
void CWnd::SetOwner(CWnd* pOwnerWnd) {
    // The handle is kept rather than the pointer, so the owner's CWnd may go away first. The
    // window system's own owner is not changed, and CenterWindow doesn't look at this value.
    m_hWndOwner = HandleOf(pOwnerWnd);
}
CWnd* CWnd::GetOwner() const {
    return m_hWndOwner ? FromHandle(m_hWndOwner) : GetParent();
}

CWnd* CWnd::GetTopLevelParent() const {
    HWND hWnd = m_hWnd;
    // Climbs while the window has WS_CHILD and stops at the first one without it. A button in a
    // child form of a frame yields the frame; a popup dialog yields itself, since its owner is not
    // followed.
    while (hWnd && IsChildStyle(hWnd))
        hWnd = ::GetParent(hWnd);
    return FromHandle(hWnd);
}

CWnd* CWnd::GetSafeOwner(CWnd* pParent, HWND* pWndTop) {
    if (pWndTop)
        *pWndTop = nullptr;
    HWND hWnd = HandleOf(pParent);
    // Candidates are tried in order: the given parent, the main window, then the active window.
    // The last also replaces a handle whose window no longer exists.
    if (!hWnd)
        hWnd = HandleOf(AfxGetMainWnd());
    if (!hWnd || !IsWindow(hWnd))
        hWnd = ::GetActiveWindow();
    // A child can't serve as the owner of a popup, so the search moves up to its top-level window.
    while (hWnd && IsChildStyle(hWnd))
        hWnd = ::GetParent(hWnd);
    return FromHandle(hWnd);
}

int CWnd::GetDlgCtrlID() const {
    return ::GetDlgCtrlID(m_hWnd);
}
int CWnd::SetDlgCtrlID(int nID) {
    // Returns the previous id, as SetWindowLongPtrW does.
    return static_cast<int>(SetWindowLongPtrW(m_hWnd, GWLP_ID, static_cast<LONG_PTR>(nID)));
}
CWnd* CWnd::GetDlgItem(int nID) const {
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}
void CWnd::GetDlgItem(int nID, HWND* phWnd) const {
    // This form hands out the raw handle without going through FromHandle. The result is null when
    // no item has the id.
    if (phWnd)
        *phWnd = ::GetDlgItem(m_hWnd, nID);
}
LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessageW(::GetDlgItem(m_hWnd, nID), message, wParam, lParam);
}
void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString) {
    ::SetWindowTextW(::GetDlgItem(m_hWnd, nID), lpszString);
}
int CWnd::GetDlgItemText(int nID, CString& rString) const {
    // A missing item gives an empty string and a length of 0, so text left in rString by the
    // caller is never mistaken for the item's.
    if (CWnd* pItem = GetDlgItem(nID)) {
        pItem->GetWindowText(rString);
    } else {
        rString.Empty();
    }
    return rString.GetLength();
}
CWnd* CWnd::GetWindow(UINT nCmd) const {
    return FromHandle(::GetWindow(m_hWnd, nCmd));
}
BOOL CWnd::IsChild(const CWnd* pWnd) const {
    return ::IsChild(m_hWnd, HandleOf(pWnd));
}
CWnd* CWnd::GetDesktopWindow() {
    return FromHandle(::GetDesktopWindow());
}

// --- State and text ----------------------------------------------------------------------------------------------

BOOL CWnd::IsWindowVisible() const {
    return ::IsWindowVisible(m_hWnd);
}
BOOL CWnd::IsWindowEnabled() const {
    return ::IsWindowEnabled(m_hWnd);
}
BOOL CWnd::EnableWindow(BOOL bEnable) {
    return ::EnableWindow(m_hWnd, bEnable);
}
BOOL CWnd::ShowWindow(int nCmdShow) {
    return ::ShowWindow(m_hWnd, nCmdShow);
}
BOOL CWnd::IsIconic() const {
    return ::IsIconic(m_hWnd);
}
BOOL CWnd::IsZoomed() const {
    return ::IsZoomed(m_hWnd);
}
DWORD CWnd::GetStyle() const {
    return static_cast<DWORD>(GetWindowLongPtrW(m_hWnd, GWL_STYLE));
}
DWORD CWnd::GetExStyle() const {
    return static_cast<DWORD>(GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE));
}

namespace {
// Shared by ModifyStyle and ModifyStyleEx; the index picks which style word is changed.
BOOL ModifyLong(HWND hWnd, int index, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(hWnd, index));
    // Bits are removed first and added second, so a bit named in both masks ends up set. For
    // example, style 0110 with remove 0010 and add 0001 becomes 0101.
    const DWORD newStyle = (style & ~dwRemove) | dwAdd;
    // FALSE here means that nothing needed changing. The SetWindowPos call is skipped too, even
    // when nFlags is given.
    if (newStyle == style)
        return FALSE;
    SetWindowLongPtrW(hWnd, index, static_cast<LONG_PTR>(newStyle));
    // nFlags is for extra SetWindowPos flags such as SWP_FRAMECHANGED, which makes a changed
    // border take effect. The fixed flags keep place, size, order and activation, so the zero
    // coordinates are ignored.
    if (nFlags) {
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    }
    return TRUE;
}
}  // namespace

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyLong(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyLong(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}
HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
    // Goes through a message, so the window's own handlers can see the change. The return value is
    // the icon that was set before.
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}
HICON CWnd::GetIcon(BOOL bBigIcon) const {
    return reinterpret_cast<HICON>(SendMessage(WM_GETICON, bBigIcon ? ICON_BIG : ICON_SMALL, 0));
}
BOOL CWnd::SetLayeredWindowAttributes(COLORREF crKey, BYTE bAlpha, DWORD dwFlags) {
    return ::SetLayeredWindowAttributes(m_hWnd, crKey, bAlpha, dwFlags);
}
void CWnd::SetWindowText(LPCTSTR lpszString) {
    ::SetWindowTextW(m_hWnd, lpszString);
}
// nMaxCount includes the terminating null: a buffer of 10 holds at most 9 characters of text.
int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const {
    return ::GetWindowTextW(m_hWnd, lpszStringBuf, nMaxCount);
}
void CWnd::GetWindowText(CString& rString) const {
    const int length = ::GetWindowTextLengthW(m_hWnd);
    // One extra element makes room for the terminating null, which GetWindowTextW counts in the
    // size: a length of 5 gives a buffer of 6. An empty text still gets a buffer of one.
    std::vector<wchar_t> buffer(size_t(length > 0 ? length : 0) + 1, L'\0');
    const int copied = ::GetWindowTextW(m_hWnd, buffer.data(), static_cast<int>(buffer.size()));
    // The string is built from the number of characters copied, because the reported length may
    // exceed the real text or be out of date by the second call.
    rString = CString(buffer.data(), copied > 0 ? copied : 0);
}
int CWnd::GetWindowTextLength() const {
    return ::GetWindowTextLengthW(m_hWnd);
}

// --- Focus, capture, activation ----------------------------------------------------------------------------------

CWnd* CWnd::SetFocus() {
    // Returns the window that had the focus before, not this one. SetCapture and SetActiveWindow
    // report their predecessor in the same way.
    return FromHandle(::SetFocus(m_hWnd));
}
CWnd* CWnd::GetFocus() {
    return FromHandle(::GetFocus());
}
CWnd* CWnd::SetCapture() {
    return FromHandle(::SetCapture(m_hWnd));
}
CWnd* CWnd::GetCapture() {
    return FromHandle(::GetCapture());
}
CWnd* CWnd::GetActiveWindow() {
    return FromHandle(::GetActiveWindow());
}
CWnd* CWnd::SetActiveWindow() {
    return FromHandle(::SetActiveWindow(m_hWnd));
}
BOOL CWnd::SetForegroundWindow() {
    return ::SetForegroundWindow(m_hWnd);
}

// --- Geometry ----------------------------------------------------------------------------------------------------

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}
void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
    if (lpRect) {
        // Turns edges into a size: left 10, top 20, right 110, bottom 70 becomes 100 by 50 at (10,
        // 20). A null rectangle moves nothing.
        MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
    }
}
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    // A null pWndInsertAfter becomes a null handle, which equals HWND_TOP. Unless nFlags has
    // SWP_NOZORDER, the window is raised to the top.
    return ::SetWindowPos(m_hWnd, HandleOf(pWndInsertAfter), x, y, cx, cy, nFlags);
}
void CWnd::GetWindowRect(LPRECT lpRect) const {
    ::GetWindowRect(m_hWnd, lpRect);
}
void CWnd::GetClientRect(LPRECT lpRect) const {
    ::GetClientRect(m_hWnd, lpRect);
}
void CWnd::ClientToScreen(LPPOINT lpPoint) const {
    ::ClientToScreen(m_hWnd, lpPoint);
}
void CWnd::ScreenToClient(LPPOINT lpPoint) const {
    ::ScreenToClient(m_hWnd, lpPoint);
}

void CWnd::ClientToScreen(LPRECT lpRect) const {
    if (!lpRect)
        return;
    // The system call converts points, so the rectangle is taken apart into two corners and put
    // together again afterwards.
    POINT corners[2] = {{lpRect->left, lpRect->top}, {lpRect->right, lpRect->bottom}};
    ::ClientToScreen(m_hWnd, &corners[0]);
    ::ClientToScreen(m_hWnd, &corners[1]);
    *lpRect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void CWnd::ScreenToClient(LPRECT lpRect) const {
    if (!lpRect)
        return;
    POINT corners[2] = {{lpRect->left, lpRect->top}, {lpRect->right, lpRect->bottom}};
    ::ScreenToClient(m_hWnd, &corners[0]);
    ::ScreenToClient(m_hWnd, &corners[1]);
    *lpRect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const {
    if (!lpRect)
        return;
    // Both corners go through one call. A null pwndTo stands for the screen, so the result is then
    // in screen coordinates.
    POINT corners[2] = {{lpRect->left, lpRect->top}, {lpRect->right, lpRect->bottom}};
    ::MapWindowPoints(m_hWnd, HandleOf(pwndTo), corners, 2);
    *lpRect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const {
    ::MapWindowPoints(m_hWnd, HandleOf(pwndTo), lpPoint, nCount);
}

// Centres the window on its owner (or the given window), or on the work area when there is none.
void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    RECT self{};
    ::GetWindowRect(m_hWnd, &self);
    RECT area{};
    // ::GetParent returns the parent of a child window and the owner of an owned popup, so one
    // call serves both kinds.
    const HWND hOwner = pAlternateOwner ? pAlternateOwner->m_hWnd : ::GetParent(m_hWnd);
    if (hOwner && IsWindow(hOwner)) {
        ::GetWindowRect(hOwner, &area);
    } else {
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    }
    const int w = self.right - self.left;
    const int h = self.bottom - self.top;
    // Half of the free space goes on each side: a 400 by 200 window in an area of 1000 by 800 at
    // the origin lands at (300, 300). A window wider than the area gets a negative offset and
    // overhangs both sides equally.
    POINT topLeft{area.left + (area.right - area.left - w) / 2, area.top + (area.bottom - area.top - h) / 2};
    // All the sums above are in screen coordinates, but SetWindowPos places a child relative to
    // its parent's client area.
    if (IsChildStyle(m_hWnd))
        ::ScreenToClient(::GetParent(m_hWnd), &topLeft);
    ::SetWindowPos(m_hWnd, nullptr, topLeft.x, topLeft.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// --- Painting ----------------------------------------------------------------------------------------------------

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags) {
    // With neither a rectangle nor a region, the whole client area is meant.
    return ::RedrawWindow(m_hWnd, lpRectUpdate, prgnUpdate ? prgnUpdate->m_hObject : nullptr, flags);
}
void CWnd::Invalidate(BOOL bErase) {
    ::InvalidateRect(m_hWnd, nullptr, bErase);
}
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) {
    ::InvalidateRect(m_hWnd, lpRect, bErase);
}
void CWnd::ValidateRect(LPCRECT lpRect) {
    ::ValidateRect(m_hWnd, lpRect);
}
// Sends WM_PAINT at once if an update region is pending, instead of waiting for the message loop.
void CWnd::UpdateWindow() {
    ::UpdateWindow(m_hWnd);
}

// --- Messages and timers -----------------------------------------------------------------------------------------

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    // Returns after the window has processed the message, whereas PostMessage queues it and
    // returns at once, without the handler's result.
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
}
UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
    // Without a callback, the timer arrives as WM_TIMER and so reaches OnTimer.
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}
BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
    return ::KillTimer(m_hWnd, nIDEvent);
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
    // A null caption shows the application's name and a null text an empty message.
    return ::MessageBoxW(m_hWnd, lpszText ? lpszText : L"", lpszCaption ? lpszCaption : AfxGetAppName(), nType);
}
