/*
 * Converts between COLORREF and hue, saturation and luminance. One direction reads the hue from
 * whichever channel is largest; the other derives two bounds, p and q, and reads all three
 * channels off one curve, a third of a turn apart. Channels are rounded to bytes, so a round trip
 * can return a slightly different Hsl.
 */
#include "ColorMath.h"

#include <algorithm>
#include <cmath>

namespace travik::controls {

namespace {

double HueChannel(double p, double q, double t) {
    if (t < 0) {
        t += 1;
    }
    if (t > 1) {
        t -= 1;
    }
    if (t < 1.0 / 6) {
        return p + (q - p) * 6 * t;
    }
    if (t < 0.5) {
        return q;
    }
    if (t < 2.0 / 3) {
        return p + (q - p) * (2.0 / 3 - t) * 6;
    }
    return p;
}

BYTE ToByte(double v) {
    return static_cast<BYTE>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

}  // namespace

Hsl HslFromColorRef(COLORREF colour) {
    double r = GetRValue(colour) / 255.0;
    double g = GetGValue(colour) / 255.0;
    double b = GetBValue(colour) / 255.0;
    double hi = std::max({r, g, b});
    double lo = std::min({r, g, b});
    Hsl hsl;
    hsl.luminance = (hi + lo) / 2;
    double delta = hi - lo;
    if (delta <= 0) {
        return hsl;  // a grey: hue and saturation stay 0
    }
    // Neither divisor can be 0 here: hi is above lo, so hi + lo is above 0 and 2 - hi - lo is too.
    hsl.saturation = hsl.luminance > 0.5 ? delta / (2 - hi - lo) : delta / (hi + lo);
    double hue;
    if (hi == r) {
        // Adding 6 keeps the hue positive when blue exceeds green: RGB(255, 0, 128) gives -0.502 +
        // 6, about 330 degrees.
        hue = (g - b) / delta + (g < b ? 6 : 0);
    } else if (hi == g) {
        hue = (b - r) / delta + 2;
    } else {
        hue = (r - g) / delta + 4;
    }
    hsl.hue = std::fmod(hue * 60.0, 360.0);
    return hsl;
}

COLORREF ColorRefFromHsl(const Hsl& hsl) {
    double s = std::clamp(hsl.saturation, 0.0, 1.0);
    double l = std::clamp(hsl.luminance, 0.0, 1.0);
    if (s <= 0) {
        BYTE v = ToByte(l);
        return RGB(v, v, v);
    }
    double h = std::fmod(hsl.hue, 360.0);
    if (h < 0) {
        h += 360.0;
    }
    h /= 360.0;
    // Hue 120 at s = 1 and l = 0.5 gives q = 1 and p = 0; only green's t of 1/3 lands on q, so the
    // result is RGB(0, 255, 0).
    double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    double p = 2 * l - q;
    return RGB(ToByte(HueChannel(p, q, h + 1.0 / 3)), ToByte(HueChannel(p, q, h)),
               ToByte(HueChannel(p, q, h - 1.0 / 3)));
}

}  // namespace travik::controls
