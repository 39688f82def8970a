#pragma once
// Device contexts and region handles of the framework: CDC wraps an HDC; CPaintDC pairs BeginPaint with
// EndPaint for the life of the object; CClientDC pairs GetDC with ReleaseDC. CRgn holds a region handle.

#include "TravikExport.h"
#include "AfxObject.h"
#include "WinTypes.h"
#include "Windows.h"

class CWnd;

class TRAVIK_API CDC : public CObject {
    DECLARE_DYNAMIC(CDC)

public:
    CDC() = default;
    ~CDC() override = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    operator HDC() const { return m_hDC; }  // NOLINT
    HDC GetSafeHdc() const { return m_hDC; }
    BOOL Attach(HDC hDC);
    HDC Detach();

    BOOL DrawIcon(int x, int y, HICON hIcon);
    BOOL DrawIcon(POINT point, HICON hIcon) { return DrawIcon(point.x, point.y, hIcon); }
    void FillSolidRect(const RECT* lpRect, COLORREF clr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    int GetDeviceCaps(int nIndex) const;

    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr;
};

class TRAVIK_API CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)

public:
    // Begins painting pWnd's window; a null or windowless pWnd gives a CPaintDC without a DC.
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;  // ends the painting

    PAINTSTRUCT m_ps{};

protected:
    HWND m_hWnd = nullptr;
};

class TRAVIK_API CClientDC : public CDC {
    DECLARE_DYNAMIC(CClientDC)

public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd = nullptr;
};

// A region handle. The window system's regions are not created through the framework, so CRgn only carries
// a handle that someone else made (or none).
class TRAVIK_API CRgn : public CObject {
    DECLARE_DYNAMIC(CRgn)

public:
    CRgn() = default;
    ~CRgn() override = default;
    CRgn(const CRgn&) = delete;
    CRgn& operator=(const CRgn&) = delete;

    operator HRGN() const { return m_hObject; }  // NOLINT
    HRGN GetSafeHandle() const { return m_hObject; }
    BOOL Attach(HRGN hRgn);
    HRGN Detach();

    HRGN m_hObject = nullptr;
};
