#pragma once
// The value tip: a balloon-shaped, click-through, never-activated topmost popup that stands above (or below) a
// slider's slider area and points at the thumb's centre.

#include "TravikExport.h"
#include <string>

#include "Afx.h"
#include "Gdiplus.h"

namespace Travik {

class TRAVIK_API CTipWnd : public CWnd {
    DECLARE_DYNAMIC(CTipWnd)

public:
    CTipWnd();
    ~CTipWnd() override;

    CTipWnd(const CTipWnd&) = delete;
    CTipWnd& operator=(const CTipWnd&) = delete;

    // Creates the window and places it for the text and line count against the anchor (screen coordinates),
    // hidden and at the bottom of the z-order.
    BOOL CreateTip(const std::wstring& strText, int nLines, const RECT& rcAnchor);
    // Recomputes size and place of the existing window, hidden or not.
    BOOL MoveTip(const std::wstring& strText, int nLines, const RECT& rcAnchor);
    // Stores the value text and the pointer's x (client coordinates), repaints and shows the window topmost.
    BOOL ShowValue(const std::wstring& strValue, float xPointer);
    // The first line; shown from the next paint on (ShowValue repaints).
    void SetCaption(const std::wstring& strCaption) { m_strCaption = strCaption; }

    // The size of the text block: at least minWidth wide, widened until the text stands on one line.
    Gdiplus::SizeF MeasureTip(Gdiplus::Graphics& g, const std::wstring& strText, int nLines, float fMinWidth);
    // The window's screen rectangle; also sets m_bAbove, m_rcWindow and m_rcBody.
    RECT ComputePlacement(const std::wstring& strText, int nLines, const RECT& rcAnchor, Gdiplus::Graphics& g);
    void DrawBalloon(Gdiplus::Graphics& g);
    void DrawTexts(Gdiplus::Graphics& g);

protected:
    afx_msg void OnPaint();
    afx_msg LRESULT OnGetAccessibleInfo(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

public:
    bool m_bAbove;
    std::wstring m_strCaption;
    std::wstring m_strValue;
    Gdiplus::RectF m_rcBody;
    Gdiplus::RectF m_rcWindow;
    Gdiplus::PointF m_ptPointer;
    Gdiplus::StringFormat m_format;
    std::wstring m_strFontFamily;
    float m_fFontSize;
};

}  // namespace Travik
