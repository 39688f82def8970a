/*
 * Turns a font into base units, and dialog units into pixels. MeasureBaseUnits fills in missing
 * inputs, measures the font and yields a BaseUnits value. The converters take that value as an
 * argument and share no state, so one measured value must serve a whole dialog if its parts are to
 * line up.
 */
#include "DialogUnits.h"

#include "ControlPaint.h"
#include "ControlsTheme.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace travik::controls {

namespace {

constexpr std::wstring_view kAlphabet = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Rounds halves away from zero for a positive denominator. With cx = 6, 7 units give (42 + 2) / 4
// = 11 and -7 give -11. The product is 64-bit so that it cannot overflow.
int MulDivRound(int value, int numerator, int denominator) {
    long long product = static_cast<long long>(value) * numerator;
    long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

}  // namespace

BaseUnits MeasureBaseUnits(std::wstring_view face, int pointSize, float dpi) {
    if (dpi <= 0) {
        dpi = USER_DEFAULT_SCREEN_DPI;
    }
    if (pointSize <= 0) {
        pointSize = static_cast<int>(kUiFontPoints);
    }
    std::wstring family(face.empty() ? std::wstring_view(kUiFontFace) : face);
    float pixels = pointSize * dpi / 72.0f;
    Gdiplus::Font font(family.c_str(), pixels, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    BaseUnits units;
    // A font that cannot be created leaves nothing to measure, so the defaults of BaseUnits are
    // scaled for the resolution instead.
    if (!font.IsAvailable()) {
        Metrics metrics(dpi);
        return {metrics.Px(units.cx), metrics.Px(units.cy)};
    }
    MeasureContext measure;
    float width = TextAdvance(measure.Graphics(), font, kAlphabet);
    // The average over both cases, rounded as the classic rule does: (width / 26 + 1) / 2.
    units.cx = std::max(1, static_cast<int>(std::lround(width / kAlphabet.size())));
    Gdiplus::FontFamily fontFamily;
    font.GetFamily(&fontFamily);
    Gdiplus::UINT16 em = fontFamily.GetEmHeight(Gdiplus::FontStyleRegular);
    if (em > 0) {
        // The cell height: ascent and descent each rounded up to whole pixels.
        double ascent = std::ceil(pixels * fontFamily.GetCellAscent(Gdiplus::FontStyleRegular) / em - 1e-3);
        // Subtracting 1e-3 stops float noise from costing a pixel: 10.0004 becomes 10, not 11.
        double descent = std::ceil(pixels * fontFamily.GetCellDescent(Gdiplus::FontStyleRegular) / em - 1e-3);
        units.cy = std::max(1, static_cast<int>(ascent + descent));
    } else {
        units.cy = std::max(1, static_cast<int>(std::ceil(font.GetHeight(dpi))));
    }
    return units;
}

int DluToPixelsX(const BaseUnits& units, int dlu) {
    return MulDivRound(dlu, units.cx, 4);
}
int DluToPixelsY(const BaseUnits& units, int dlu) {
    return MulDivRound(dlu, units.cy, 8);
}

RECT DluRectToPixels(const BaseUnits& units, const RECT& dlu) {
    return {DluToPixelsX(units, dlu.left), DluToPixelsY(units, dlu.top), DluToPixelsX(units, dlu.right),
            DluToPixelsY(units, dlu.bottom)};
}

// With cx = 6, x = 1 and width 1 give left 2 and right 4. Converting the edges 1 and 2 would give
// 2 and 3, one pixel narrower.
RECT DluBoxToPixels(const BaseUnits& units, int x, int y, int cx, int cy) {
    int left = DluToPixelsX(units, x);
    int top = DluToPixelsY(units, y);
    return {left, top, left + DluToPixelsX(units, cx), top + DluToPixelsY(units, cy)};
}

}  // namespace travik::controls
