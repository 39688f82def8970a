/*
 * Keeps a device context or region handle in an object and gives it up again on request. Attach
 * takes a handle only into an empty object, and Detach empties it; the paint and client classes
 * call them from constructor and destructor, next to the window calls that obtain and release the
 * DC. Drawing without a DC does nothing or returns zero.
 */
#include "AfxDC.h"

#include "AfxWnd.h"
#include "WinUser.h"

IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CRgn, CObject)

// --- CDC ---------------------------------------------------------------------------------------------------------

BOOL CDC::Attach(HDC hDC) {
    if (m_hDC || !hDC)
        return FALSE;
    m_hDC = m_hAttribDC = hDC;
    return TRUE;
}

HDC CDC::Detach() {
    const HDC hDC = m_hDC;
    m_hDC = m_hAttribDC = nullptr;
    return hDC;
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon) {
    return m_hDC ? ::DrawIcon(m_hDC, x, y, hIcon) : FALSE;
}

void CDC::FillSolidRect(const RECT* lpRect, COLORREF clr) {
    if (!m_hDC || !lpRect)
        return;
    const HBRUSH brush = CreateSolidBrush(clr);
    ::FillRect(m_hDC, lpRect, brush);
    // The fill is finished and the brush was made for it alone; without this each call would leak
    // a GDI object.
    DeleteObject(brush);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
    const RECT rc{x, y, x + cx, y + cy};
    FillSolidRect(&rc, clr);
}

int CDC::GetDeviceCaps(int nIndex) const {
    return m_hAttribDC ? ::GetDeviceCaps(m_hAttribDC, nIndex) : 0;
}

// --- CPaintDC and CClientDC --------------------------------------------------------------------------------------

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr) {
    if (m_hWnd) {
        Attach(BeginPaint(m_hWnd, &m_ps));
    }
}

// Every BeginPaint gets its EndPaint, also when BeginPaint gave no DC.
CPaintDC::~CPaintDC() {
    if (m_hWnd) {
        EndPaint(m_hWnd, &m_ps);
    }
    // EndPaint has already released the DC, so the handle is only forgotten here.
    Detach();
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr) {
    if (m_hWnd) {
        Attach(GetDC(m_hWnd));
    }
}

CClientDC::~CClientDC() {
    // Null when there was no window or GetDC failed; then nothing is released.
    if (const HDC hDC = Detach()) {
        ReleaseDC(m_hWnd, hDC);
    }
}

// --- CRgn --------------------------------------------------------------------------------------------------------

BOOL CRgn::Attach(HRGN hRgn) {
    if (m_hObject || !hRgn)
        return FALSE;
    m_hObject = hRgn;
    return TRUE;
}

HRGN CRgn::Detach() {
    const HRGN hRgn = m_hObject;
    m_hObject = nullptr;
    return hRgn;
}
