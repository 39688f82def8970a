#pragma once
// Dialog units: a quarter of the dialog font's average character width horizontally, an eighth of its height
// vertically. The base units are measured on the font as the drawing layer resolves it.

#include "WinTypes.h"

#include <string_view>

namespace travik::controls {

struct BaseUnits {
    int cx = 6;   // average character width in pixels
    int cy = 13;  // character height in pixels
};

// The base units of a font ("MS Shell Dlg" when the face is empty) of pointSize points at a resolution.
BaseUnits MeasureBaseUnits(std::wstring_view face, int pointSize, float dpi);

// Dialog units to pixels, rounded to the nearest pixel.
int DluToPixelsX(const BaseUnits& units, int dlu);
int DluToPixelsY(const BaseUnits& units, int dlu);
// A rectangle of dialog-unit coordinates (MapDialogRect): each edge converted.
RECT DluRectToPixels(const BaseUnits& units, const RECT& dlu);
// A template's place and size: x, y, width and height each converted, so that a control's size depends on its
// size in dialog units alone, never on where it stands.
RECT DluBoxToPixels(const BaseUnits& units, int x, int y, int cx, int cy);

}  // namespace travik::controls
