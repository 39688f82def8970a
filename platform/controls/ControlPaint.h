#pragma once
// Painting helpers shared by the standard controls: a paint session (BeginPaint with a Graphics on its context),
// crisp boxes and borders, the focus cue, texts with their mnemonic underline, and text measuring outside a paint.

#include "ControlText.h"
#include "ControlsTheme.h"
#include "Gdiplus.h"
#include "WinUser.h"

#include <memory>
#include <optional>
#include <string_view>

namespace travik::controls {

// BeginPaint on construction, EndPaint on destruction, with a Graphics on the paint context in between.
class PaintSession {
public:
    explicit PaintSession(HWND hwnd);
    ~PaintSession();
    PaintSession(const PaintSession&) = delete;
    PaintSession& operator=(const PaintSession&) = delete;

    Gdiplus::Graphics& Graphics() { return *graphics_; }
    HDC Context() const { return dc_; }
    // The client area in client coordinates.
    Gdiplus::Rect Client() const { return client_; }
    float Dpi() const { return dpi_; }
    const Metrics& Sizes() const { return metrics_; }

private:
    HWND hwnd_;
    PAINTSTRUCT ps_{};
    HDC dc_ = nullptr;
    std::optional<Gdiplus::Graphics> graphics_;
    Gdiplus::Rect client_;
    float dpi_ = USER_DEFAULT_SCREEN_DPI;
    Metrics metrics_{USER_DEFAULT_SCREEN_DPI};
};

// A Graphics on a small private bitmap, for measuring texts when no paint is running.
class MeasureContext {
public:
    MeasureContext();
    Gdiplus::Graphics& Graphics() { return *graphics_; }

private:
    std::unique_ptr<Gdiplus::Bitmap> bitmap_;
    std::unique_ptr<Gdiplus::Graphics> graphics_;
};

// The resolution of the screen the windows are shown on.
float ScreenDpi();
// The resolution at which a window is drawn (the screen's for now: windows do not move between screens).
float WindowDpi(HWND hwnd);

void FillBox(Gdiplus::Graphics& g, const Gdiplus::Rect& box, Gdiplus::ARGB colour);
// A border of the given width drawn inside the box.
void DrawBox(Gdiplus::Graphics& g, const Gdiplus::Rect& box, Gdiplus::ARGB colour, int width);
// The keyboard focus cue: a 1 px accent line a little inside the control's bounds.
void DrawFocusCue(Gdiplus::Graphics& g, const Gdiplus::Rect& bounds, const Metrics& metrics);
// A tick mark fitted into the box.
void DrawTick(Gdiplus::Graphics& g, const Gdiplus::RectF& box, Gdiplus::ARGB colour, float width);
// A small triangle pointing down, centred in the box.
void DrawDropArrow(Gdiplus::Graphics& g, const Gdiplus::RectF& box, Gdiplus::ARGB colour);

enum class Align { Near, Center, Far };
enum class Wrap { None, Words };

struct TextLayout {
    Align horizontal = Align::Near;
    Align vertical = Align::Center;
    Wrap wrap = Wrap::None;
    Gdiplus::ARGB colour = colors::kText;
};

// Draws the text in the box, clipped to it, with the mnemonic character underlined (single-line texts only).
void DrawControlText(Gdiplus::Graphics& g, const Gdiplus::Font& font, const MnemonicText& text,
                     const Gdiplus::RectF& box, const TextLayout& layout);
// The size of the text laid out without wrapping, or wrapped at maxWidth when it is above 0.
Gdiplus::SizeF MeasureText(Gdiplus::Graphics& g, const Gdiplus::Font& font, std::wstring_view text, float maxWidth = 0);
// The interface font for a one-line label with room pixels: the usual one when the label fits, else one made
// smaller (down to kMinFitScale) so that it fits. width receives the label's width in the font returned.
Gdiplus::Font FittedUiFont(Gdiplus::Graphics& g, float dpi, std::wstring_view text, float room, float* width);
// The width that the characters take on a line, without the layout's own padding.
float TextAdvance(Gdiplus::Graphics& g, const Gdiplus::Font& font, std::wstring_view text);

Gdiplus::Rect ToRect(const RECT& rc);

}  // namespace travik::controls

namespace travik::controls {
// Fills a window's client area with the dialog face through a context (WM_ERASEBKGND's).
void EraseWithDialogFace(HWND hwnd, HDC dc);
}  // namespace travik::controls
