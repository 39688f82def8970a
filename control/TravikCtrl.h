#pragma once
/// @file TravikCtrl.h
/// @brief The Travik slider: a self-drawn horizontal slider that takes over a child window of its owner by
/// subclassing.
///
/// Sections: value-type codes, states and notification codes; CTravikCtrl (value model, value texts, layout,
/// rendering, input, the value tip, run-time setters); CTravikCtrlT<T>, the typed front end.
///
/// The value model and the value texts are pure functions of the control's fields: they work without a window.
/// A slider's constructor creates GDI+ objects, so GDI+ must be started (Gdiplus::GdiplusStartup) before a slider
/// is constructed, and stopped only after the last one is destroyed.

#include <limits>
#include <string>
#include <type_traits>

#include "Afx.h"
#include "Gdiplus.h"
#include "TravikExport.h"
#include "QuantumMath.h"

/// The slider library's namespace.
namespace Travik {

class CTipWnd;

/// Value-type codes: codes of 6 and below are integer codes, codes above 6 floating codes.
enum ValueTypeCode : int {
    ValueTypeShort = 1,   ///< short values: integer, precision 0 or negative
    ValueTypeLong = 5,    ///< long values: integer, precision 0 or negative
    ValueTypeDouble = 8,  ///< double values: decimals allowed
};

/// @name Notifications
/// WM_NOTIFY codes the slider sends to its parent window with a bare NMHDR (hwndFrom: the slider, idFrom: its
/// control id). They are sent, not posted: the parent's handler runs before the input handler goes on, and may read
/// the value back with GetPos. In a message map: `ON_NOTIFY(Travik::TKN_THUMBTRACK, IDC_X, &CMyDlg::OnTrack)`.
/// @{

/// A press has ended: the left button was released, or a key released, after a press, drag or movement key.
/// The value is the one the user chose.
constexpr UINT TKN_THUMBPOSITION = 4;
/// The user changed the value (a press that jumps, a drag, a movement key) or the hover state (the pointer
/// entered or left the slider area). Sent while the press goes on.
constexpr UINT TKN_THUMBTRACK = 5;
/// @}

/// Whether FormatValue rounds the value to the precision before writing it (and whether a range check rounds the
/// ends it is given).
enum class Rounding : bool {
    None = false,        ///< the value is written as it is
    ToPrecision = true,  ///< the value is rounded to the precision first
};

/// The words before the value in the tip's value line and in the slider area's label; the tip is sized with them.
inline constexpr wchar_t kValuePrefix[] = L"Val = ";

/// The slider control: range, value and precision as doubles, whatever the value type.
///
/// A dialog binds one to a "msctls_trackbar32" placeholder of its template (DDX_Control in DoDataExchange, or
/// SubclassDlgItem), then initialises it with SetInitVals and SetCaption in OnInitDialog. From then on the slider
/// draws itself, follows the mouse (a press in the slider area jumps the value there, a press on the thumb grabs
/// it) and the movement keys (Left and Right one step of the precision, Page Up and Page Down ten steps, Home and
/// End the ends of the range), shows its value in a tip on a right click, and reports to its parent with
/// #TKN_THUMBTRACK and #TKN_THUMBPOSITION. None of the setters notifies the parent.
///
/// The precision is a number of decimals: 2 is steps of 0.01, 0 whole numbers, -1 steps of 10. Values, minimum and
/// maximum are always multiples of the step (the quantum, 10^-precision).
///
/// Use CTravikCtrlT for a typed front end (short, long, double).
class TRAVIK_API CTravikCtrl : public CWnd {
    DECLARE_DYNAMIC(CTravikCtrl)

public:
    /// The control's state, in #m_nState.
    enum State : int {
        StateLayout = 0,   ///< the layout must be recomputed at the next paint
        StateNormal = 1,   ///< idle
        StatePressed = 2,  ///< the thumb is pressed, dragged or moved by keys
        StateHot = 3,      ///< the pointer is over the slider area
    };

    /// A slider of a value type (a #ValueTypeCode): range 0 to 255, value 0, precision 1 for double and 0 for the
    /// integer types, no caption, the default bar colour and font. Needs GDI+ to be running.
    explicit CTravikCtrl(int nValueType);
    /// Closes the value tip if it is open.
    ~CTravikCtrl() override;

    CTravikCtrl(const CTravikCtrl&) = delete;             ///< Not copyable: a slider owns its window and tip.
    CTravikCtrl& operator=(const CTravikCtrl&) = delete;  ///< Not copyable.

    /// @name Value model
    /// @{

    /// Sets range, precision and value at once, as a dialog does in OnInitDialog; does not repaint.
    /// Minimum, maximum and value are rounded to the precision.
    /// @param dMin the minimum
    /// @param dMax the maximum
    /// @param nPrecision decimals (negative for steps of 10, 100, ...); 0 or less for the integer types
    /// @param dValue the value
    /// @return false, and nothing changed, when the range is not finite, the precision keeps more digits than the
    /// value type carries (MaxDecimals), the rounded maximum is not above the rounded minimum or the range is
    /// narrower than one step, or the rounded value lies outside the range.
    bool SetInitVals(double dMin, double dMax, int nPrecision, double dValue);
    /// Sets the caption before the slider is shown (a null pointer is an empty caption); marks the layout stale
    /// and does not repaint. ChangeCaption is the run-time form.
    void SetCaption(const wchar_t* szCaption);
    /// The nearest multiple of 10^-nPrecision to @p dValue, halves away from zero; exactly 0 below a hundredth of
    /// the quantum. Values too large to carry a digit below the quantum (and NaN, infinities) come back as they are.
    static double RoundToPrecision(int nPrecision, double dValue);
    /// The largest precision that keeps a value of magnitude @p dMagnitude within #m_nMaxDigits significant
    /// digits; 0 for the integer types, at most 307 for double.
    int MaxDecimals(double dMagnitude) const;
    /// Repaints the whole control before it returns, without erasing; does nothing without a window.
    void Redraw();
    /// @}

    /// @name Value texts
    /// @{

    /// A value as the slider writes it: in fixed or scientific notation (at least three exponent digits),
    /// whichever is shorter, with the decimals of the precision.
    /// @param bRound whether to round the value to the precision first
    /// @param dValue the value
    std::wstring FormatValue(bool bRound, double dValue) const;
    /// FormatValue with the rounding named.
    std::wstring FormatValue(Rounding rounding, double dValue) const { return FormatValue(bool(rounding), dValue); }
    /// The longer of the texts of the minimum and the maximum (the maximum's on a tie): what the value box is
    /// sized for.
    std::wstring GetRangeText() const;
    /// The text the tip is sized for.
    /// @param[out] strText the text
    /// @return its line count: 1 without a caption, 2 with one
    int GetWidestTipText(std::wstring& strText) const;
    /// The text of the slider area: the caption, ", Val = " and the value text, or "Val = " and the value text.
    std::wstring GetLabelText() const;
    /// @}

    /// @name Run-time setters
    /// Each validates first and changes nothing when a check fails; each repaints; none notifies the parent.
    /// @{

    /// Sets the range, rounded to the present precision; the value is held inside it (clamping is no failure).
    /// @return false, and nothing changed, when the range is not finite, the rounded maximum is not above the
    /// rounded minimum or the range is narrower than one step, or the precision keeps more digits than the value
    /// type carries at the new range's magnitude.
    bool SetRange(double dMin, double dMax);
    /// Sets the value, rounded to the precision and held inside the range; updates an open tip.
    /// @return false when the value was clamped into the range, or refused (NaN: the value stays as it was).
    bool SetPos(double dValue);
    /// Sets the precision; minimum, maximum and value keep their stored values, their texts follow.
    /// @return false, and nothing changed, when the range would be narrower than one step of the new precision
    /// or the precision keeps more digits than the value type carries.
    bool SetPrecision(int nPrecision);
    /// Sets the caption (plain text) and lays the control out again.
    void ChangeCaption(const std::wstring& strCaption);
    /// The caption.
    std::wstring GetCaption() const;
    /// Sets the font of every text of the control.
    /// @param nStyle a Gdiplus::FontStyle (FontStyleRegular, FontStyleBold, ...)
    /// @param szFamily a font family name; a family that is not installed falls back to the generic sans-serif
    /// one, a null pointer is an empty name (the fallback too)
    void SetFontAttributes(int nStyle, const wchar_t* szFamily);
    /// Sets how the texts lie in their boxes: across (@p align) and down (@p lineAlign). Centred by default.
    void SetTextAlignment(Gdiplus::StringAlignment align, Gdiplus::StringAlignment lineAlign);
    /// The alignment across, as set by SetTextAlignment.
    Gdiplus::StringAlignment GetTextAlignment() const;
    /// Sets the colour of the body's gradient, 0xAARRGGBB.
    void SetBarColor(Gdiplus::ARGB color);
    /// @}

    /// @name Layout
    /// Called by the paint while the state is #StateLayout; public so that a test can lay a slider out on a
    /// Graphics of its own.
    /// @{

    /// Computes body, value box, slider area, track, thumb, scale and font size from the client area.
    void CalcLayout(Gdiplus::Graphics& g);
    /// The font size for a slider area of height @p fHeight, held between the control's limits.
    float CalcFontSize(float fHeight) const;
    /// Places the value box inside @p rcBounds, and the slider area beside it.
    /// @param g the Graphics the texts are measured on
    /// @param rcBounds the body
    /// @param[out] rcValueBox the value box; empty when there is none
    /// @return the value box's width, or -1 when the range text does not fit and the slider area carries the
    /// value itself
    float CalcValueBox(Gdiplus::Graphics& g, const Gdiplus::RectF& rcBounds, Gdiplus::RectF& rcValueBox);
    /// Whether a text fits whole inside a rectangle in the control's font.
    /// @param g the Graphics the text is measured on
    /// @param strText the text
    /// @param rcLayout the rectangle
    /// @param[out] rcBox the measured box of the text
    /// @param fFontSize the font size
    /// @return false also when the measurement fails or the layout has no room
    bool TextFits(Gdiplus::Graphics& g, const std::wstring& strText, const Gdiplus::RectF& rcLayout,
                  Gdiplus::RectF& rcBox, float fFontSize) const;
    /// @}

    /// @name Value tip
    /// The balloon that a right click opens above the slider and a second right click closes.
    /// @{

    /// Whether the thumb's centre lies in the parent's client area; false without a parent.
    bool IsThumbVisibleInParent() const;
    /// Shows the present value in an open tip, over the thumb; closes the tip when the thumb has left the parent.
    void UpdateTipWnd();
    /// Sizes and places an open tip again after the slider moved or changed its texts.
    /// @return false when no tip is open or it could not be placed
    bool RepositionTipWnd();
    /// Closes the tip.
    /// @return false when no tip was open
    bool DestroyTipWnd();
    /// @}

    /// @name Pointer mapping and notifications
    /// @{

    /// The value at client x-coordinate @p x on the track, held inside the range (not rounded).
    /// @return false, and @p dValue unchanged, when there is no scale yet (no layout, or a track of no width)
    bool PosToValue(float x, double& dValue) const;
    /// Sends WM_NOTIFY with @p nCode to the parent and returns its result; 0 without a parent.
    LRESULT NotifyParent(UINT nCode);
    /// @}

    /// @name Fields the owner reads
    /// @{
    int GetPrecision() const { return m_nPrecision; }  ///< The precision in decimals.
    double GetMin() const { return m_dMin; }           ///< The minimum.
    double GetMax() const { return m_dMax; }           ///< The maximum.
    int GetFontStyle() const { return m_nFontStyle; }  ///< The font style (a Gdiplus::FontStyle).
    /// @}

protected:
    /// @name Message handlers
    /// The slider's message map: paint, the mouse, the keys, focus loss, size and move.
    /// @{

    /// Lays out when needed and draws the control.
    afx_msg void OnPaint();
    /// Grabs the thumb, or jumps the value to the pointer (#TKN_THUMBTRACK).
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    /// Ends a press (#TKN_THUMBPOSITION).
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    /// Drags the value, or changes the hover state (#TKN_THUMBTRACK).
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    /// Leaves the hot state when the pointer has left.
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    /// Opens the value tip, or closes it.
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    /// Steps the value for a movement key (#TKN_THUMBTRACK).
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    /// Ends a press (#TKN_THUMBPOSITION).
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    /// Ends a press without notifying, releasing the capture.
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    /// Lays the control out again.
    afx_msg void OnSize(UINT nType, int cx, int cy);
    /// Places an open tip again.
    afx_msg void OnMove(int x, int y);
    /// What assistive technologies read: the role and the caption (WM_GETACCESSIBLEINFO).
    afx_msg LRESULT OnGetAccessibleInfo(WPARAM wParam, LPARAM lParam);
    /// What assistive technologies read: the value as GetPos gives it, with its range, step and text
    /// (WM_GETACCESSIBLEVALUE).
    afx_msg LRESULT OnGetAccessibleValue(WPARAM wParam, LPARAM lParam);
    /// A value set by an assistive technology, which is a change by the user: rounded and held in the range, then
    /// #TKN_THUMBTRACK and #TKN_THUMBPOSITION (WM_SETACCESSIBLEVALUE). Refused (FALSE) for NaN or a disabled slider.
    afx_msg LRESULT OnSetAccessibleValue(WPARAM wParam, LPARAM lParam);
    /// @}
    DECLARE_MESSAGE_MAP()

    /// @name Drawing steps
    /// The four steps of a paint, in this order, on the off-screen surface and the paint's one path.
    /// @{
    void DrawBody(Gdiplus::Graphics& g, Gdiplus::GraphicsPath& path);        ///< The body's gradient and outline.
    void DrawValueBox(Gdiplus::Graphics& g, Gdiplus::GraphicsPath& path);    ///< The value box and its text.
    void DrawSliderArea(Gdiplus::Graphics& g, Gdiplus::GraphicsPath& path);  ///< The slider area and its label.
    void DrawThumb(Gdiplus::Graphics& g, Gdiplus::GraphicsPath& path);       ///< The thumb in its state.
    /// @}

private:
    // (width, decimals) of a notation for a precision and a value.
    struct TextLayout {
        int nWidth;
        int nDecimals;
    };
    TextLayout FixedLayout(int nPrecision, double dValue) const;
    TextLayout ScientificLayout(int nPrecision, double dValue) const;
    bool IsFloating() const { return m_nValueType > 6; }

    // Helpers of the value model, the layout, the input handlers and the tip, so that each rule exists once.
    // The checks a range and a precision must pass: a finite width, the precision cap, ends in order and at least
    // one quantum apart. The ends are rounded to the precision (SetInitVals, SetRange) or taken as stored
    // (SetPrecision); rmin and rmax receive them. False, and nothing written, when a check fails.
    bool ValidateRange(double dMin, double dMax, int nPrecision, Rounding ends, double& rmin, double& rmax) const;
    // The one place the value and its text are written: the value held inside the range (HoldInRange), its text
    // rounded or not as the caller's rule says.
    void StoreValue(double dValue, Rounding textRounding);
    // The value under the pointer's x, held within the track, as the value (unrounded) with its rounded text.
    void FollowPointer(float x);
    // The x of the thumb's centre for the current value (client coordinates); 0 while there is no scale.
    float ThumbCenterX() const;
    // Moves m_rcThumb onto the current value (its left edge to x = 0 while there is no scale).
    void PlaceThumb();
    // The slider area as the largest integer rectangle inside it, in screen coordinates: where the cursor is
    // confined during a press and what the tip is placed against.
    RECT SliderRectOnScreen() const;
    // Asks for one WM_MOUSELEAVE unless a request is already outstanding.
    void ArmLeaveTracking();
    // Takes the state that a pointer, key or focus change leads to, except while a layout is pending: that
    // stays, as the paint that runs it takes hot or normal from the cursor against the rectangles of the new size.
    void SetInputState(int nState);
    // The pointer's x in client coordinates, read from the cursor.
    LONG CursorClientX() const;
    // A value held inside the range so that its rounding to the present precision lies inside too: after a
    // coarser SetPrecision an end of the range need not be a multiple of the quantum, and the nearest multiple
    // inside takes its place.
    double HoldInRange(double dValue) const;

public:
    /// @name Fields
    /// In declaration order. Owners read them (#m_strValue, #m_nPrecision, #m_dMin); they change them only through
    /// the setters.
    /// @{
    float m_fMaxFontSize;            ///< The upper limit of CalcFontSize.
    float m_fMinFontSize;            ///< The lower limit of CalcFontSize.
    int m_nValueType;                ///< The #ValueTypeCode.
    int m_nState;                    ///< The #State.
    std::wstring m_strCaption;       ///< The caption.
    std::wstring m_strValue;         ///< The value's text, as the value box shows it.
    double m_dScale;                 ///< Pixels per unit of value along the track; 0 without a layout.
    double m_dMin;                   ///< The minimum.
    double m_dMax;                   ///< The maximum.
    double m_dValue;                 ///< The value.
    Gdiplus::RectF m_rcBounds;       ///< The body: the client area.
    Gdiplus::RectF m_rcValueBox;     ///< The value box; empty when there is none.
    Gdiplus::RectF m_rcTrack;        ///< The track along which the thumb's centre runs.
    Gdiplus::RectF m_rcThumb;        ///< The thumb.
    Gdiplus::RectF m_rcSlider;       ///< The slider area.
    Gdiplus::Color m_crBar;          ///< The bar colour.
    Gdiplus::StringFormat m_format;  ///< The texts' alignment.
    int m_nFontStyle;                ///< The font style.
    std::wstring m_strFontFamily;    ///< The font family.
    float m_fFontSize;               ///< The font size of the last layout.
    BOOL m_bTrackingLeave;           ///< Whether a WM_MOUSELEAVE request is outstanding.
    int m_nPrecision;                ///< The precision in decimals.
    int m_nMaxDigits;                ///< The significant digits a value keeps (15).
    CTipWnd* m_pTipWnd;              ///< The open value tip, or null.
    /// @}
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

/// @name Geometry shared by the control and its tip
/// @{

/// Replaces the path's contents by the outline of @p rc with rounded corners of radius @p r.
TRAVIK_API void BuildRoundRectPath(Gdiplus::GraphicsPath& path, const Gdiplus::RectF& rc, float r);
/// The centre of @p rc.
TRAVIK_API Gdiplus::PointF GetRectCenter(const Gdiplus::RectF& rc);
/// The largest integer rectangle inside @p rc.
TRAVIK_API RECT RectFToRect(const Gdiplus::RectF& rc);
/// @}

// --- Typed front end -----------------------------------------------------------------------------------------------
/// The #ValueTypeCode of a value type: short, long or double.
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

/// Converts a rounded value to T. Integer types truncate toward zero through int, saturating at the limits of int
/// and of T instead of wrapping (a short control whose range passes 32767 reports 32767). NaN gives 0.
template <typename T>
T ConvertRoundedValue(double dRounded) {
    if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(dRounded);
    } else {
        const int n = SaturatingInt(dRounded);
        if (n < static_cast<long long>(std::numeric_limits<T>::min())) {
            return std::numeric_limits<T>::min();
        }
        if (n > static_cast<long long>(std::numeric_limits<T>::max())) {
            return std::numeric_limits<T>::max();
        }
        return static_cast<T>(n);
    }
}

/// The slider for values of type T (short, long or double): CTravikCtrl with typed initialisation and position.
template <typename T>
class CTravikCtrlT : public CTravikCtrl {
public:
    /// A slider of T's value type. Needs GDI+ to be running.
    CTravikCtrlT() : CTravikCtrl(ValueTypeCodeOf<T>()) {}
    ~CTravikCtrlT() override = default;  ///< Closes the value tip if it is open.

    /// CTravikCtrl::SetInitVals with values of type T.
    bool SetInitVals(T min, T max, int nPrecision, T value) {
        return CTravikCtrl::SetInitVals(static_cast<double>(min), static_cast<double>(max), nPrecision,
                                        static_cast<double>(value));
    }
    /// The value rounded to the precision, as T (see ConvertRoundedValue).
    T GetPos() const { return ConvertRoundedValue<T>(RoundToPrecision(m_nPrecision, m_dValue)); }
};

}  // namespace Travik
