#pragma once
// The Travik slider: a self-drawn horizontal slider that takes over a child window of its owner by subclassing.
//
// Sections: value-type codes, states and notification codes; CTravikCtrl (value model, value texts, layout,
// rendering, input, the value tip, run-time setters); CTravikCtrlT<T>, the typed front end.
//
// The value model and the value texts are pure functions of the control's fields: they work without a window.

#include <limits>
#include <string>
#include <type_traits>

#include "Afx.h"
#include "Gdiplus.h"

namespace Travik {

class CTipWnd;

// Value-type codes: codes of 6 and below are integer codes, codes above 6 floating codes.
enum ValueTypeCode : int {
    ValueTypeShort = 1,
    ValueTypeLong = 5,
    ValueTypeDouble = 8,
};

// WM_NOTIFY codes sent to the parent window with a bare NMHDR.
constexpr UINT TKN_THUMBPOSITION = 4;  // a press has ended
constexpr UINT TKN_THUMBTRACK = 5;     // the user changed the value or the hover state

// Whether FormatValue rounds the value to the precision before writing it.
enum class Rounding : bool { None = false, ToPrecision = true };

class CTravikCtrl : public CWnd {
    DECLARE_DYNAMIC(CTravikCtrl)

public:
    enum State : int {
        StateLayout = 0,   // the layout must be recomputed at the next paint
        StateNormal = 1,   // idle
        StatePressed = 2,  // the thumb is pressed, dragged or moved by keys
        StateHot = 3,      // the pointer is over the slider area
    };

    explicit CTravikCtrl(int nValueType);
    ~CTravikCtrl() override;

    CTravikCtrl(const CTravikCtrl&) = delete;
    CTravikCtrl& operator=(const CTravikCtrl&) = delete;

    // --- Value model -------------------------------------------------------------------------------------------
    // Validates and stores range, precision and value; false (and nothing changed) when a check fails.
    bool SetInitVals(double dMin, double dMax, int nPrecision, double dValue);
    // The initialisation caption setter: marks the layout stale, does not repaint.
    void SetCaption(const wchar_t* szCaption);
    // The nearest multiple of 10^-p, halves away from zero; exactly 0 below a hundredth of the quantum.
    static double RoundToPrecision(int nPrecision, double dValue);
    // The largest precision that keeps a value of magnitude m within m_nMaxDigits significant digits.
    int MaxDecimals(double dMagnitude) const;
    // Repaints the whole control before it returns, without erasing.
    void Redraw();

    // --- Value texts -------------------------------------------------------------------------------------------
    std::wstring FormatValue(bool bRound, double dValue) const;
    std::wstring FormatValue(Rounding rounding, double dValue) const { return FormatValue(bool(rounding), dValue); }
    // The longer of the texts of the minimum and the maximum (the maximum's on a tie).
    std::wstring GetRangeText() const;
    // The text the tip is sized for; returns its line count (1 without a caption, 2 with one).
    int GetWidestTipText(std::wstring& strText) const;
    // The text of the slider area: the caption, ", Val = " and the value text, or "Val = " and the value text.
    std::wstring GetLabelText() const;

    // --- Run-time setters --------------------------------------------------------------------------------------
    // Quanta come from QuantumOf and widths are compared with SpansOneQuantum (QuantumMath.h), as in SetInitVals.
    bool SetRange(double dMin, double dMax);
    bool SetPos(double dValue);  // false when the value was clamped into the range
    bool SetPrecision(int nPrecision);
    void ChangeCaption(const std::wstring& strCaption);
    std::wstring GetCaption() const;
    void SetFontAttributes(int nStyle, const wchar_t* szFamily);
    void SetTextAlignment(Gdiplus::StringAlignment align, Gdiplus::StringAlignment lineAlign);
    Gdiplus::StringAlignment GetTextAlignment() const;
    void SetBarColor(Gdiplus::ARGB color);

    // --- Layout ------------------------------------------------------------------------------------------------
    void CalcLayout(Gdiplus::Graphics& g);
    float CalcFontSize(float fHeight) const;
    float CalcValueBox(Gdiplus::Graphics& g, const Gdiplus::RectF& rcBounds, Gdiplus::RectF& rcValueBox);
    bool TextFits(Gdiplus::Graphics& g, const std::wstring& strText, const Gdiplus::RectF& rcLayout,
                  Gdiplus::RectF& rcBox, float fFontSize) const;

    // --- Value tip ---------------------------------------------------------------------------------------------
    bool IsThumbVisibleInParent() const;
    void UpdateTipWnd();
    bool RepositionTipWnd();
    bool DestroyTipWnd();

    // --- Pointer mapping and notifications ---------------------------------------------------------------------
    bool PosToValue(float x, double& dValue) const;
    LRESULT NotifyParent(UINT nCode);

    // Fields the owner reads.
    int GetPrecision() const { return m_nPrecision; }
    double GetMin() const { return m_dMin; }
    double GetMax() const { return m_dMax; }
    int GetFontStyle() const { return m_nFontStyle; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    DECLARE_MESSAGE_MAP()

    // The four drawing steps of a paint, in this order, on the off-screen surface and the paint's one path.
    void DrawBody(Gdiplus::Graphics& g, Gdiplus::GraphicsPath& path);
    void DrawValueBox(Gdiplus::Graphics& g, Gdiplus::GraphicsPath& path);
    void DrawSliderArea(Gdiplus::Graphics& g, Gdiplus::GraphicsPath& path);
    void DrawThumb(Gdiplus::Graphics& g, Gdiplus::GraphicsPath& path);

private:
    // (width, decimals) of a notation for a precision and a value.
    struct TextLayout {
        int nWidth;
        int nDecimals;
    };
    TextLayout FixedLayout(int nPrecision, double dValue) const;
    TextLayout ScientificLayout(int nPrecision, double dValue) const;
    bool IsFloating() const { return m_nValueType > 6; }

    // Helpers of the layout, the input handlers and the tip, so that each formula exists once.
    // The x of the thumb's centre for the current value (client coordinates); 0 while there is no scale.
    float ThumbCenterX() const;
    // The slider area as the largest integer rectangle inside it, in screen coordinates: where the cursor is
    // confined during a press and what the tip is placed against.
    RECT SliderRectOnScreen() const;
    // Asks for one WM_MOUSELEAVE unless a request is already outstanding.
    void ArmLeaveTracking();
    // The pointer's x in client coordinates, read from the cursor.
    LONG CursorClientX() const;
    // A value held inside the range so that its rounding to the present precision lies inside too: after a
    // coarser SetPrecision an end of the range need not be a multiple of the quantum, and the nearest multiple
    // inside takes its place.
    double HoldInRange(double dValue) const;

public:
    // Fields, in declaration order. m_nPrecision, m_dMin and m_nFontStyle are read by the owner.
    float m_fMaxFontSize;
    float m_fMinFontSize;
    int m_nValueType;
    int m_nState;
    std::wstring m_strCaption;
    std::wstring m_strValue;
    double m_dScale;
    double m_dMin;
    double m_dMax;
    double m_dValue;
    Gdiplus::RectF m_rcBounds;
    Gdiplus::RectF m_rcValueBox;
    Gdiplus::RectF m_rcTrack;
    Gdiplus::RectF m_rcThumb;
    Gdiplus::RectF m_rcSlider;
    Gdiplus::Color m_crBar;
    Gdiplus::StringFormat m_format;
    int m_nFontStyle;
    std::wstring m_strFontFamily;
    float m_fFontSize;
    BOOL m_bTrackingLeave;
    int m_nPrecision;
    int m_nMaxDigits;
    CTipWnd* m_pTipWnd;

private:
    // The left press under way. A press on the thumb keeps the value: the cursor moves the press makes
    // (confinement, then the move onto the thumb's centre) come back as pressed moves, and the value stays until
    // a move reaches another column.
    struct PointerPress {
        bool bConfining = false;  // the press confined the cursor to the slider area
        bool bHolding = false;    // a press on the thumb holds the value
        LONG xConfined = 0;       // where the confinement put the cursor (the centre's column when it did not move)
        LONG xCentre = 0;         // where the move onto the thumb's centre put it
        bool Holds(LONG x) const { return bHolding && (x == xConfined || x == xCentre); }
    };
    PointerPress m_press;
};

// --- Geometry shared by the control and its tip --------------------------------------------------------------------
// Replaces the path's contents by the outline of rc with rounded corners of radius r.
void BuildRoundRectPath(Gdiplus::GraphicsPath& path, const Gdiplus::RectF& rc, float r);
Gdiplus::PointF GetRectCenter(const Gdiplus::RectF& rc);
// The largest integer rectangle inside rc.
RECT RectFToRect(const Gdiplus::RectF& rc);

// --- Typed front end -----------------------------------------------------------------------------------------------
template <typename T>
constexpr int ValueTypeCodeOf() {
    if constexpr (std::is_same_v<T, short>) {
        return ValueTypeShort;
    } else if constexpr (std::is_same_v<T, long>) {
        return ValueTypeLong;
    } else {
        static_assert(std::is_same_v<T, double>, "CTravikCtrlT is for short, long and double");
        return ValueTypeDouble;
    }
}

// Converts a rounded value to T. Integer types truncate toward zero through int, saturating at the limits of int
// and of T instead of wrapping (a short control whose range passes 32767 reports 32767). NaN gives 0.
template <typename T>
T ConvertRoundedValue(double dRounded) {
    if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(dRounded);
    } else {
        if (dRounded != dRounded) {
            return T{0};
        }
        constexpr double kIntMin = static_cast<double>(std::numeric_limits<int>::min());
        constexpr double kIntMax = static_cast<double>(std::numeric_limits<int>::max());
        const int n = dRounded <= kIntMin   ? std::numeric_limits<int>::min()
                      : dRounded >= kIntMax ? std::numeric_limits<int>::max()
                                            : static_cast<int>(dRounded);
        if (n < static_cast<long long>(std::numeric_limits<T>::min())) {
            return std::numeric_limits<T>::min();
        }
        if (n > static_cast<long long>(std::numeric_limits<T>::max())) {
            return std::numeric_limits<T>::max();
        }
        return static_cast<T>(n);
    }
}

template <typename T>
class CTravikCtrlT : public CTravikCtrl {
public:
    CTravikCtrlT() : CTravikCtrl(ValueTypeCodeOf<T>()) {}
    ~CTravikCtrlT() override = default;

    bool SetInitVals(T min, T max, int nPrecision, T value) {
        return CTravikCtrl::SetInitVals(static_cast<double>(min), static_cast<double>(max), nPrecision,
                                        static_cast<double>(value));
    }
    T GetPos() const { return ConvertRoundedValue<T>(RoundToPrecision(m_nPrecision, m_dValue)); }
};

}  // namespace Travik
