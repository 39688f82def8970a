/*
 * Derives what the controls draw with: lengths, bitmap factor and font size from a resolution,
 * shades and a brightness test from a colour.
 */
#include "ControlsTheme.h"

#include <algorithm>
#include <cmath>

namespace travik::controls {

int Metrics::Px(int dip) const {
    if (dip == 0) {
        return 0;
    }
    // Halves round away from zero: at 144 dpi, 3 gives 5 and -3 gives -5.
    int px = static_cast<int>(std::lround(dip * scale_));
    return dip > 0 ? std::max(px, 1) : std::min(px, -1);
}

int Metrics::ImageScale() const {
    // The small addition keeps a scale just under a whole number from losing a step.
    return std::max(1, static_cast<int>(std::floor(scale_ + 1e-3f)));
}

Gdiplus::Font UiFont(float dpi, INT style, float scale) {
    float pixels = kUiFontPoints * (dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI) / 72.0f * (scale > 0 ? scale : 1.0f);
    return Gdiplus::Font(kUiFontFace, pixels, style, Gdiplus::UnitPixel);
}

Gdiplus::ARGB Shade(Gdiplus::ARGB colour, float amount) {
    Gdiplus::Color c(colour);
    float target = amount >= 0 ? 255.0f : 0.0f;
    // Each channel moves towards white or black and alpha is kept: 200 becomes 228 at 0.5 and 100
    // at -0.5.
    float t = std::clamp(std::fabs(amount), 0.0f, 1.0f);
    auto mix = [&](BYTE v) { return static_cast<BYTE>(std::lround(v + (target - v) * t)); };
    return Gdiplus::Color::MakeARGB(c.GetA(), mix(c.GetR()), mix(c.GetG()), mix(c.GetB()));
}

Gdiplus::ARGB ArgbFromColorRef(COLORREF colour) {
    return Gdiplus::Color::MakeARGB(255, GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

bool IsLightColour(Gdiplus::ARGB colour) {
    Gdiplus::Color c(colour);
    // Perceived brightness (ITU-R BT.601 weights).
    double y = 0.299 * c.GetR() + 0.587 * c.GetG() + 0.114 * c.GetB();
    return y >= 128.0;
}

}  // namespace travik::controls
