#pragma once
// The one look of the standard controls: colours, metrics scaled by resolution, and the interface font.
//
// Every control, the dialog background, menus, the message box and the colour dialog take their colours and sizes
// from here, so that they look alike: flat faces, 1 px borders (scaled with the resolution), an accent for hover,
// focus and the default button.

#include "Gdiplus.h"
#include "WinConstants.h"
#include "WinTypes.h"

namespace travik::controls {

namespace colors {
inline constexpr Gdiplus::ARGB kDialogFace = 0xFFF3F3F3;
inline constexpr Gdiplus::ARGB kControlFace = 0xFFFDFDFD;
inline constexpr Gdiplus::ARGB kControlFaceHot = 0xFFE8F1FB;
inline constexpr Gdiplus::ARGB kControlFacePressed = 0xFFCCE0F5;
inline constexpr Gdiplus::ARGB kControlFaceChecked = 0xFFD6E6F7;
inline constexpr Gdiplus::ARGB kControlFaceDisabled = 0xFFF0F0F0;
inline constexpr Gdiplus::ARGB kBorder = 0xFFABABAB;
inline constexpr Gdiplus::ARGB kBorderDisabled = 0xFFD0D0D0;
inline constexpr Gdiplus::ARGB kGroupLine = 0xFFC4C4C4;
inline constexpr Gdiplus::ARGB kAccent = 0xFF0067C0;
inline constexpr Gdiplus::ARGB kAccentDark = 0xFF004E92;
inline constexpr Gdiplus::ARGB kText = 0xFF1A1A1A;
inline constexpr Gdiplus::ARGB kTextDisabled = 0xFF9C9C9C;
inline constexpr Gdiplus::ARGB kFieldFace = 0xFFFFFFFF;
inline constexpr Gdiplus::ARGB kMenuFace = 0xFFFFFFFF;
inline constexpr Gdiplus::ARGB kMenuHot = 0xFFDCE9F7;
inline constexpr Gdiplus::ARGB kMenuSeparator = 0xFFDADADA;
inline constexpr Gdiplus::ARGB kErrorIcon = 0xFFC42B1C;
inline constexpr Gdiplus::ARGB kWarningIcon = 0xFFE3A21A;
inline constexpr Gdiplus::ARGB kInfoIcon = 0xFF0067C0;
}  // namespace colors

// The interface font: "MS Shell Dlg" at 8 points, resolved by the drawing layer like every family.
inline constexpr const wchar_t* kUiFontFace = L"MS Shell Dlg";
inline constexpr float kUiFontPoints = 8.0f;

// Sizes in device-independent pixels (1/96 inch) turned into device pixels at a resolution.
class Metrics {
public:
    explicit Metrics(float dpi) : scale_(dpi > 0 ? dpi / USER_DEFAULT_SCREEN_DPI : 1.0f) {}
    float Scale() const { return scale_; }
    // A length of dip device-independent pixels, at least one device pixel when dip is not 0.
    int Px(int dip) const;
    // The width of a border or a focus line.
    int Line() const { return Px(1); }
    // The whole factor by which bitmaps are enlarged: 1 up to 191 dpi, 2 from 192, and so on. Images keep their
    // pixels: each becomes a square of this many device pixels.
    int ImageScale() const;

private:
    float scale_;
};

// The interface font at a resolution, in pixels; scale makes it smaller or larger.
Gdiplus::Font UiFont(float dpi, INT style = Gdiplus::FontStyleRegular, float scale = 1.0f);

// How far a label may shrink to fit its control rather than be cut.
inline constexpr float kMinFitScale = 0.8f;

// The colour of a face made lighter (amount > 0) or darker (amount < 0), amount in [-1, 1].
Gdiplus::ARGB Shade(Gdiplus::ARGB colour, float amount);
// A COLORREF as an opaque ARGB.
Gdiplus::ARGB ArgbFromColorRef(COLORREF colour);
// Whether dark text reads better than light text on the colour.
bool IsLightColour(Gdiplus::ARGB colour);

}  // namespace travik::controls
