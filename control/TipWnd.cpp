// The value tip: a layered colour-key popup in the shape of a speech balloon, sized for the widest value of its
// slider's range and placed above (or below) the slider area, with its pointer on the thumb's centre.
//
// Sections: constants; construction; creating and placing (MeasureTip, ComputePlacement, CreateTip, MoveTip,
// ShowValue); painting (OnPaint, DrawBalloon, DrawTexts).

#include "TipWnd.h"

#include <cmath>

#include "TravikCtrl.h"

namespace Travik {

namespace {

constexpr int kAnchorGap = 5;            // pixels between the slider area's edge and the balloon's window
constexpr float kLineBoxHeights = 1.5f;  // a text line's box, in font heights
constexpr float kTwoLineFactor = 1.1f;   // a two-line block is 2 x 1.1 times the widest line's measured height
constexpr float kPointerBaseLeft = 0.48f;
constexpr float kPointerBaseRight = 0.52f;
constexpr float kCornerRadius = 5.0f;

constexpr COLORREF kKeyColour = RGB(240, 255, 255);
constexpr Gdiplus::ARGB kKeyColourArgb = 0xFFF0FFFF;
constexpr Gdiplus::ARGB kBalloonFill = 0xFFFFFFE0;
constexpr Gdiplus::ARGB kBlack = 0xFF000000;

// A measured length rounded up to whole pixels. Measurements are finite and far below the limit; the guard keeps
// the conversion defined whatever the text layout reports.
int WholePixels(float f) {
    constexpr float kLimit = 1.0e8f;
    if (!(f > 0.0f)) {
        return 0;
    }
    return f < kLimit ? static_cast<int>(std::ceil(f)) : static_cast<int>(kLimit);
}

bool StandsOnOneLine(Gdiplus::Status status, INT nFitted, INT nLines, const std::wstring& strText) {
    return status == Gdiplus::Ok && nLines == 1 && nFitted >= static_cast<INT>(strText.size());
}

}  // namespace

IMPLEMENT_DYNAMIC(CTipWnd, CWnd)

BEGIN_MESSAGE_MAP(CTipWnd, CWnd)
ON_WM_PAINT()
ON_MESSAGE(WM_GETACCESSIBLEINFO, &CTipWnd::OnGetAccessibleInfo)
END_MESSAGE_MAP()

// --- Construction ----------------------------------------------------------------------------------------------

CTipWnd::CTipWnd()
    : m_bAbove(true),
      m_rcBody(0, 0, 0, 0),
      m_rcWindow(0, 0, 0, 0),
      m_ptPointer(0, 0),
      m_format(0),
      m_strFontFamily(L"Verdana"),
      m_fFontSize(8.0f) {
    m_format.SetAlignment(Gdiplus::StringAlignmentCenter);
    m_format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
}

CTipWnd::~CTipWnd() = default;

// --- Creating and placing --------------------------------------------------------------------------------------

Gdiplus::SizeF CTipWnd::MeasureTip(Gdiplus::Graphics& g, const std::wstring& strText, int nLines, float fMinWidth) {
    Gdiplus::Font font(m_strFontFamily.c_str(), m_fFontSize, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
    const float fh = font.GetHeight(&g);
    Gdiplus::RectF layout(0.0f, 0.0f, fMinWidth, static_cast<float>(nLines) * kLineBoxHeights * fh);
    Gdiplus::RectF box(0.0f, 0.0f, 0.0f, 0.0f);
    INT nFitted = 0;
    INT nFilled = 0;
    Gdiplus::Status status = g.MeasureString(strText.c_str(), -1, &font, layout, &m_format, &box, &nFitted, &nFilled);

    // The box is widened by one font height at a time until the text stands on one line. Measuring the text once
    // without limits (a layout rectangle of no size) tells where that happens, so the widening starts right below
    // it and takes a step or two. It ends when measuring fails, when a step no longer widens the box (no usable
    // font height), and one step past the text's natural width, which a text of several lines (a caption holding
    // a line break) never fits in however wide the box.
    if (status == Gdiplus::Ok && !StandsOnOneLine(status, nFitted, nFilled, strText) && fh > 0.0f &&
        std::isfinite(fh)) {
        const Gdiplus::RectF natural(0.0f, 0.0f, 0.0f, 0.0f);
        Gdiplus::RectF naturalBox(0.0f, 0.0f, 0.0f, 0.0f);
        INT nNaturalFitted = 0;
        INT nNaturalFilled = 0;
        const Gdiplus::Status naturalStatus = g.MeasureString(strText.c_str(), -1, &font, natural, &m_format,
                                                              &naturalBox, &nNaturalFitted, &nNaturalFilled);
        // No window is wider than 32767 pixels: a text wider than that never stands on one line in a tip, however
        // it is widened, and each step would measure all of it again.
        constexpr float kWidestTip = 32767.0f;
        const float fLimit = naturalStatus == Gdiplus::Ok ? std::fmin(naturalBox.Width + fh, kWidestTip) : layout.Width;
        if (naturalStatus == Gdiplus::Ok && fLimit > layout.Width + fh) {
            const float fSteps = std::floor((fLimit - fh - layout.Width) / fh) - 1.0f;
            if (fSteps > 0.0f) {
                layout.Width += fSteps * fh;
            }
        }
        while (!StandsOnOneLine(status, nFitted, nFilled, strText) && layout.Width <= fLimit) {
            const float fWider = layout.Width + fh;
            if (!(fWider > layout.Width)) {
                break;
            }
            layout.Width = fWider;
            status = g.MeasureString(strText.c_str(), -1, &font, layout, &m_format, &box, &nFitted, &nFilled);
            if (status != Gdiplus::Ok) {
                break;
            }
        }
    }

    const float height = nLines == 1 ? static_cast<float>(nLines) * kLineBoxHeights * fh
                                     : static_cast<float>(nLines) * kTwoLineFactor * box.Height;
    const float width = layout.Width > fMinWidth ? layout.Width : fMinWidth;
    return Gdiplus::SizeF(width, height);
}

RECT CTipWnd::ComputePlacement(const std::wstring& strText, int nLines, const RECT& rcAnchor, Gdiplus::Graphics& g) {
    const Gdiplus::SizeF measured = MeasureTip(g, strText, nLines, static_cast<float>(rcAnchor.right - rcAnchor.left));
    const int w = WholePixels(measured.Width + 0.5f);
    const int h = WholePixels(measured.Height + 0.5f);

    RECT rcWork{0, 0, 0, 0};
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &rcWork, 0);

    // Left-aligned with the slider area, or right-aligned when that would pass the work area's right edge.
    LONG left = rcAnchor.left;
    LONG right = left + w + 1;
    if (right > rcWork.right) {
        right = rcAnchor.right;
        left = right - w - 1;
    }
    // Above the slider area down to its middle, or below it from its middle when there is no room above.
    const LONG mid = rcAnchor.top + (rcAnchor.bottom - rcAnchor.top) / 2;
    LONG top = rcAnchor.top - h - kAnchorGap;
    LONG bottom = mid;
    m_bAbove = true;
    if (top < rcWork.top) {
        top = mid;
        bottom = rcAnchor.bottom + h + kAnchorGap;
        m_bAbove = false;
    }

    m_rcWindow = Gdiplus::RectF(0.0f, 0.0f, static_cast<float>(right - left), static_cast<float>(bottom - top));
    m_rcBody = m_bAbove ? Gdiplus::RectF(0.0f, 0.0f, m_rcWindow.Width, measured.Height)
                        : Gdiplus::RectF(0.0f, m_rcWindow.Height - measured.Height, m_rcWindow.Width, measured.Height);
    // One pixel more each way keeps the outline on the body's right and bottom edges inside the window.
    return RECT{left, top, right + 1, bottom + 1};
}

BOOL CTipWnd::CreateTip(const std::wstring& strText, int nLines, const RECT& rcAnchor) {
    const LPCTSTR szClass = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_SAVEBITS, nullptr, nullptr, nullptr);
    if (!CreateEx(WS_EX_TOPMOST | WS_EX_TRANSPARENT | WS_EX_LAYERED | WS_EX_NOACTIVATE, szClass, nullptr, WS_POPUP, 0,
                  0, 0, 0, nullptr, nullptr, nullptr)) {
        return FALSE;
    }
    Gdiplus::Graphics g(m_hWnd);
    const RECT r = ComputePlacement(strText, nLines, rcAnchor, g);
    const BOOL ok = ::SetLayeredWindowAttributes(m_hWnd, kKeyColour, 0, LWA_COLORKEY);
    ::SetWindowPos(m_hWnd, HWND_BOTTOM, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE);
    return ok;
}

BOOL CTipWnd::MoveTip(const std::wstring& strText, int nLines, const RECT& rcAnchor) {
    if (!::IsWindow(m_hWnd)) {
        return FALSE;
    }
    Gdiplus::Graphics g(m_hWnd);
    const RECT r = ComputePlacement(strText, nLines, rcAnchor, g);
    ::SetWindowPos(m_hWnd, HWND_BOTTOM, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE);
    return TRUE;
}

BOOL CTipWnd::ShowValue(const std::wstring& strValue, float xPointer) {
    m_strValue = strValue;
    ::SetAccessibleTextW(m_hWnd, strValue.c_str(), nullptr);
    // The pointer reaches the window's edge next to the slider area, which is the middle of its height.
    m_ptPointer = Gdiplus::PointF(xPointer, m_bAbove ? m_rcWindow.Y + m_rcWindow.Height : m_rcWindow.Y);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    RECT rc{0, 0, 0, 0};
    ::GetWindowRect(m_hWnd, &rc);
    // Placing at the bottom of the z-order took the topmost status away; showing gives it back.
    return ::SetWindowPos(m_hWnd, HWND_TOPMOST, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                          SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

LRESULT CTipWnd::OnGetAccessibleInfo(WPARAM, LPARAM lParam) {
    auto* pInfo = reinterpret_cast<ACCESSIBLEINFO*>(lParam);
    if (pInfo == nullptr) {
        return FALSE;
    }
    pInfo->role = AccessibleRole::ToolTip;
    return TRUE;
}

// --- Painting --------------------------------------------------------------------------------------------------

void CTipWnd::OnPaint() {
    CPaintDC dc(this);
    Gdiplus::Graphics screen(dc.m_hDC);
    // Like the slider, the tip always composes its whole client area and lets the paint's clip keep a partial
    // repaint within its part.
    RECT rcClient{0, 0, 0, 0};
    ::GetClientRect(m_hWnd, &rcClient);
    const INT width = rcClient.right - rcClient.left;
    const INT height = rcClient.bottom - rcClient.top;

    Gdiplus::Bitmap bitmap(width, height, Gdiplus::PixelFormat32bppARGB);
    Gdiplus::Graphics g(&bitmap);
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
    {
        Gdiplus::SolidBrush key(Gdiplus::Color{kKeyColourArgb});
        g.FillRectangle(&key,
                        Gdiplus::RectF(-1.0f, -1.0f, static_cast<float>(width + 2), static_cast<float>(height + 2)));
    }
    DrawBalloon(g);
    DrawTexts(g);
    screen.DrawImage(&bitmap, rcClient.left, rcClient.top, width, height);
}

void CTipWnd::DrawBalloon(Gdiplus::Graphics& g) {
    Gdiplus::GraphicsPath path(Gdiplus::FillModeAlternate);
    BuildRoundRectPath(path, m_rcBody, kCornerRadius);
    // The pointer's base stays at the middle of the body's edge that faces the slider, while its tip follows the
    // thumb, so the pointer leans toward the thumb.
    const float baseY = m_bAbove ? m_rcBody.Y + m_rcBody.Height : m_rcBody.Y;
    const Gdiplus::PointF pointer[3] = {
        Gdiplus::PointF(m_rcWindow.X + kPointerBaseLeft * m_rcWindow.Width, baseY),
        m_ptPointer,
        Gdiplus::PointF(m_rcWindow.X + kPointerBaseRight * m_rcWindow.Width, baseY),
    };
    path.AddPolygon(pointer, 3);
    // The fill comes after the outline and covers its inner half.
    Gdiplus::Pen pen(Gdiplus::Color{kBlack}, 1.0f);
    g.DrawPath(&pen, &path);
    Gdiplus::SolidBrush brush(Gdiplus::Color{kBalloonFill});
    g.FillPath(&brush, &path);
}

void CTipWnd::DrawTexts(Gdiplus::Graphics& g) {
    Gdiplus::Font font(m_strFontFamily.c_str(), m_fFontSize, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
    const float fh = font.GetHeight(&g);
    Gdiplus::RectF layout(m_rcBody.X, m_rcBody.Y, m_rcBody.Width, kLineBoxHeights * fh);
    Gdiplus::SolidBrush brush(Gdiplus::Color{kBlack});
    if (!m_strCaption.empty()) {
        g.DrawString(m_strCaption.c_str(), -1, &font, layout, &m_format, &brush);
        layout.Y += fh;
    }
    const std::wstring strLine = kValuePrefix + m_strValue;
    g.DrawString(strLine.c_str(), -1, &font, layout, &m_format, &brush);
}

}  // namespace Travik
