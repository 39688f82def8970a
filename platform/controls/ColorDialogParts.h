#pragma once
// The parts of the colour dialog (internal to the controls layer): its shared record, the swatch grids, the hue
// and saturation field, the luminance bar and the preview, each a small window class of its own.

#include "ColorMath.h"
#include "WinUser.h"

#include <array>

namespace travik::controls {

inline constexpr const wchar_t* kColourGridClass = L"travik.colourgrid";
inline constexpr const wchar_t* kColourFieldClass = L"travik.colourfield";
inline constexpr const wchar_t* kLuminanceBarClass = L"travik.luminancebar";
inline constexpr const wchar_t* kColourPreviewClass = L"travik.colourpreview";

inline constexpr int kBasicColumns = 8;
inline constexpr int kBasicRows = 6;
inline constexpr int kCustomColumns = 8;
inline constexpr int kCustomRows = 2;
inline constexpr int kCustomCount = kCustomColumns * kCustomRows;

// Control ids of the dialog.
inline constexpr int kBasicGridId = 720;
inline constexpr int kCustomGridId = 721;
inline constexpr int kFieldId = 722;
inline constexpr int kLuminanceId = 723;
inline constexpr int kPreviewId = 724;
inline constexpr int kValuesId = 725;
inline constexpr int kAddCustomId = 712;

// What the dialog and its parts share, kept by the dialog window.
struct ColourDialogRecord {
    static constexpr const wchar_t* kPropertyName = L"travik.colourdialog";
    COLORREF colour = 0;
    Hsl hsl;
    std::array<COLORREF, kCustomCount> custom{};
    int nextCustom = 0;
};

// The colour of a basic swatch, by index (row by row, kBasicColumns per row).
COLORREF BasicColour(int index);

// The rectangle of a swatch in a grid's client area of the given size.
RECT SwatchRect(SIZE client, int columns, int rows, int index);

// The record of the dialog that a part belongs to.
ColourDialogRecord* ColourRecordOf(HWND part);
// A part changed the record's colour: the other parts and the value text follow.
void ColourChanged(HWND part);

void EnsureColourClasses();

}  // namespace travik::controls
