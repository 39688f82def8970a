#pragma once
// Bitmaps and icons on controls: their size at a resolution and their drawing.
//
// Images keep their pixels: they are drawn at their own size, or enlarged by a whole factor at high resolutions
// (each pixel a square of pixels), and blended over the face by their alpha. Nothing is written into the image.

#include "ControlMessages.h"
#include "ControlsTheme.h"
#include "Gdiplus.h"
#include "WinTypes.h"

namespace travik::controls {

enum class ImageShade { Normal, Faded };

// The pixel size of a bitmap or icon at the resolution's image scale; 0 x 0 for none.
SIZE ImageSizeOf(const ButtonImage& image, const Metrics& metrics);
// Draws the image with its top-left corner at (x, y); Faded blends it halfway into fadeTo, for disabled controls.
void DrawImageHandle(Gdiplus::Graphics& g, const ButtonImage& image, int x, int y, const Metrics& metrics,
                     Gdiplus::ARGB fadeTo, ImageShade shade);

}  // namespace travik::controls
