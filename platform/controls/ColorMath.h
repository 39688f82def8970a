#pragma once
// Colour arithmetic of the colour dialog: COLORREF and hue, saturation and luminance.

#include "WinTypes.h"

namespace travik::controls {

// Hue in degrees [0, 360), saturation and luminance in [0, 1].
struct Hsl {
    double hue = 0;
    double saturation = 0;
    double luminance = 0;
};

Hsl HslFromColorRef(COLORREF colour);
COLORREF ColorRefFromHsl(const Hsl& hsl);

}  // namespace travik::controls
