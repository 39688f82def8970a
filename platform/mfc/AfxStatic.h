#pragma once
// CStatic: a window of the standard "static" class (a text or an icon, optionally bordered).

#include "TravikExport.h"
#include "AfxWnd.h"
#include "WinTypes.h"

class TRAVIK_API CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)

public:
    CStatic();
    ~CStatic() override;

    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);
    HICON SetIcon(HICON hIcon);
    HICON GetIcon() const;
};
