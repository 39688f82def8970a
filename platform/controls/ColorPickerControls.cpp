// The parts of the colour dialog: the basic and custom swatch grids, the hue and saturation field, the luminance
// bar and the preview. Each paints from the dialog's record and writes the picked colour back into it; a grid
// shows as selected the swatch that holds the record's colour.
//
// Sections: shared helpers; swatch grids; the hue and saturation field; the luminance bar; the preview;
// registration.

#include "ColorDialogParts.h"

#include "ControlPaint.h"
#include "ControlsTheme.h"
#include "DialogState.h"
#include "StandardClasses.h"
#include "WinUser.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace travik::controls {

// --- Shared helpers ---------------------------------------------------------------------------------------------

COLORREF BasicColour(int index) {
    // Columns set the hue and the first five rows the luminance, lightest on top, all at full
    // saturation. Index 10 is row 1, column 2: hue 60 at luminance 0.7, which is RGB(255, 255,
    // 102).
    static constexpr double kHues[kBasicColumns] = {0, 30, 60, 120, 180, 210, 240, 300};
    static constexpr double kLuminance[kBasicRows - 1] = {0.85, 0.7, 0.5, 0.35, 0.2};
    int row = index / kBasicColumns;
    int column = index % kBasicColumns;
    // A small negative index still divides to row 0, so it needs its own test before the tables
    // are read.
    if (index < 0 || row >= kBasicRows) {
        return 0;
    }
    if (row == kBasicRows - 1) {
        // The last row runs through the greys from black to white.
        auto v = static_cast<BYTE>(std::lround(255.0 * column / (kBasicColumns - 1)));
        return RGB(v, v, v);
    }
    return ColorRefFromHsl({kHues[column], 1.0, kLuminance[row]});
}

RECT SwatchRect(SIZE client, int columns, int rows, int index) {
    // Whole-number cells leave any remainder as a strip at the right and bottom. In a 200 x 150
    // client with 8 x 6 swatches a cell is 25 x 25 and the inset 4, so index 9 gives {29, 29, 46,
    // 46}. In cells of 4 pixels or less the rectangle has no area.
    int cellWidth = std::max(1, static_cast<int>(client.cx) / columns);
    int cellHeight = std::max(1, static_cast<int>(client.cy) / rows);
    int inset = std::max(2, std::min(cellWidth, cellHeight) / 6);
    int x = (index % columns) * cellWidth;
    int y = (index / columns) * cellHeight;
    return {x + inset, y + inset, x + cellWidth - inset, y + cellHeight - inset};
}

// The record hangs as a window property on the direct parent, so a part must be an immediate child
// of the dialog. The result is null without a parent or before the property is set, and callers
// have to check it.
ColourDialogRecord* ColourRecordOf(HWND part) {
    HWND dialog = GetParent(part);
    return dialog != nullptr ? static_cast<ColourDialogRecord*>(GetPropW(dialog, ColourDialogRecord::kPropertyName))
                             : nullptr;
}

void ColourChanged(HWND part) {
    HWND dialog = GetParent(part);
    ColourDialogRecord* record = ColourRecordOf(part);
    if (record == nullptr) {
        return;
    }
    // The part that made the change is invalidated here as well, so setters need no repaint of
    // their own. Nothing is erased first, because each part paints its whole client area. A
    // control missing from the dialog is skipped.
    for (int id : {kBasicGridId, kCustomGridId, kFieldId, kLuminanceId, kPreviewId}) {
        if (HWND child = GetDlgItem(dialog, id)) {
            InvalidateRect(child, nullptr, FALSE);
        }
    }
    COLORREF c = record->colour;
    // Pure red reads "RGB 255, 0, 0" on the first line and "HSL 0°, 100%, 50%" on the second.
    std::wstring values = L"RGB " + std::to_wstring(GetRValue(c)) + L", " + std::to_wstring(GetGValue(c)) + L", " +
                          std::to_wstring(GetBValue(c)) + L"\nHSL " + std::to_wstring(std::lround(record->hsl.hue)) +
                          L"\u00B0, " + std::to_wstring(std::lround(record->hsl.saturation * 100)) + L"%, " +
                          std::to_wstring(std::lround(record->hsl.luminance * 100)) + L"%";
    SetDlgItemTextW(dialog, kValuesId, values.c_str());
}

namespace {

// Used when a swatch is picked: the colour is exact and the HSL is derived from it, so picking a
// grey resets hue and saturation to 0.
void SetColour(HWND part, ColourDialogRecord& record, COLORREF colour) {
    record.colour = colour;
    record.hsl = HslFromColorRef(colour);
    ColourChanged(part);
}

// Used by the field and the bar: the HSL is kept as given and the colour derived from it. Reading
// the HSL back from the colour would lose the hue at black, white or grey; this way luminance can
// go to 0 and return to the same hue.
void SetHsl(HWND part, ColourDialogRecord& record, const Hsl& hsl) {
    record.hsl = hsl;
    record.colour = ColorRefFromHsl(hsl);
    ColourChanged(part);
}

void TakeFocus(HWND part) {
    HWND dialog = GetParent(part);
    if (GetFocus() != part && dialog != nullptr) {
        // Going through the dialog's own message, with TRUE to say that wParam is a window handle,
        // lets the dialog manager keep its default button in step with the focus, which a bare
        // SetFocus would not do.
        SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(part), TRUE);
    }
}

SIZE ClientSize(HWND hwnd) {
    RECT rc{};
    GetClientRect(hwnd, &rc);
    return {rc.right - rc.left, rc.bottom - rc.top};
}

// Where a press or a drag falls, as fractions of the client area clamped to [0, 1].
void Fractions(HWND hwnd, LPARAM lParam, double& fx, double& fy) {
    // Dividing by the size less one lets the last pixel reach exactly 1: in a client 201 wide, x =
    // 50 gives 0.25 and x = 200 gives 1. Coordinates are read as signed because a captured drag
    // can go left of or above the window. A client one pixel across gives 0 instead of dividing by
    // 0.
    SIZE size = ClientSize(hwnd);
    fx = size.cx > 1 ? std::clamp(GET_X_LPARAM(lParam) / double(size.cx - 1), 0.0, 1.0) : 0.0;
    fy = size.cy > 1 ? std::clamp(GET_Y_LPARAM(lParam) / double(size.cy - 1), 0.0, 1.0) : 0.0;
}

// Common handling for the parts that take input. Asking for the arrow keys stops the dialog
// manager from using them to move the focus, so they arrive as WM_KEYDOWN. Erasing is reported as
// done because painting covers everything, which avoids flicker. Focus changes repaint since the
// frame shows the focus.
LRESULT PartDefault(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        case WM_ERASEBKGND:
            return 1;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// --- Swatch grids -----------------------------------------------------------------------------------------------

struct GridShape {
    int columns;
    int rows;
    bool custom;
};

// The control id alone tells the two grids apart, as they share a window class; any id but
// kCustomGridId is treated as the basic grid.
GridShape ShapeOf(HWND grid) {
    if (GetDlgCtrlID(grid) == kCustomGridId) {
        return {kCustomColumns, kCustomRows, true};
    }
    return {kBasicColumns, kBasicRows, false};
}

// The index must lie within the shape: the custom array is read without a bounds check.
COLORREF SwatchColour(const ColourDialogRecord& record, const GridShape& shape, int index) {
    return shape.custom ? record.custom[static_cast<std::size_t>(index)] : BasicColour(index);
}

// The selection is not stored but found by exact colour match, so a colour mixed in the field
// usually has none and gives -1. The first match wins, so at most one swatch is ringed.
int SelectedSwatch(const ColourDialogRecord& record, const GridShape& shape) {
    for (int i = 0; i < shape.columns * shape.rows; ++i) {
        if (SwatchColour(record, shape, i) == record.colour) {
            return i;
        }
    }
    return -1;
}

void PaintGrid(HWND grid) {
    // The session opens before the record is checked, so that even without a record the paint
    // request is answered and the background filled.
    PaintSession paint(grid);
    Gdiplus::Graphics& g = paint.Graphics();
    const Metrics& m = paint.Sizes();
    FillBox(g, paint.Client(), colors::kDialogFace);
    ColourDialogRecord* record = ColourRecordOf(grid);
    if (record == nullptr) {
        return;
    }
    GridShape shape = ShapeOf(grid);
    SIZE size{paint.Client().Width, paint.Client().Height};
    int selected = SelectedSwatch(*record, shape);
    for (int i = 0; i < shape.columns * shape.rows; ++i) {
        Gdiplus::Rect swatch = ToRect(SwatchRect(size, shape.columns, shape.rows, i));
        FillBox(g, swatch, ArgbFromColorRef(SwatchColour(*record, shape, i)));
        DrawBox(g, swatch, colors::kBorder, m.Line());
        if (i == selected) {
            // The box grows by the ring's own thickness on each side, so the ring surrounds the
            // swatch without covering its colour or border.
            int ring = m.Px(2);
            DrawBox(g, {swatch.X - ring, swatch.Y - ring, swatch.Width + 2 * ring, swatch.Height + 2 * ring},
                    colors::kAccent, m.Px(2));
        }
    }
    if (GetFocus() == grid) {
        DrawBox(g, paint.Client(), colors::kAccent, m.Line());
    }
}

// Arrow keys move from the selected swatch and pick the new one at once, so the dialog's colour
// follows each press. With no swatch selected, an arrow press picks the first one.
void MoveGridSelection(HWND grid, ColourDialogRecord& record, WPARAM key) {
    GridShape shape = ShapeOf(grid);
    int count = shape.columns * shape.rows;
    int index = std::max(0, SelectedSwatch(record, shape));
    if (SelectedSwatch(record, shape) >= 0) {
        switch (key) {
            case VK_LEFT:
                // Adding count before the remainder keeps the index from going negative. In the
                // basic grid of 48, left from 0 gives 47, and up from 3 gives 43, the bottom row
                // of the same column.
                index = (index + count - 1) % count;
                break;
            case VK_RIGHT:
                index = (index + 1) % count;
                break;
            case VK_UP:
                index = (index + count - shape.columns) % count;
                break;
            case VK_DOWN:
                index = (index + shape.columns) % count;
                break;
            default:
                return;
        }
    }
    SetColour(grid, record, SwatchColour(record, shape, index));
}

LRESULT GridProc(HWND grid, UINT message, WPARAM wParam, LPARAM lParam) {
    ColourDialogRecord* record = ColourRecordOf(grid);
    switch (message) {
        case WM_PAINT:
            PaintGrid(grid);
            return 0;
        case WM_LBUTTONDOWN: {
            // The focus moves even when the press misses every swatch.
            TakeFocus(grid);
            GridShape shape = ShapeOf(grid);
            SIZE size = ClientSize(grid);
            POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            for (int i = 0; record != nullptr && i < shape.columns * shape.rows; ++i) {
                RECT cell = SwatchRect(size, shape.columns, shape.rows, i);
                // The hit area reaches 2 pixels beyond the swatch. SwatchRect insets by at least
                // 2, so it stays inside its own cell and never overlaps a neighbour's.
                InflateRect(&cell, 2, 2);
                if (PtInRect(&cell, point)) {
                    SetColour(grid, *record, SwatchColour(*record, shape, i));
                    break;
                }
            }
            return 0;
        }
        case WM_KEYDOWN:
            if (record != nullptr) {
                MoveGridSelection(grid, *record, wParam);
            }
            return 0;
        default:
            return PartDefault(grid, message, wParam, lParam);
    }
}

// --- The hue and saturation field -------------------------------------------------------------------------------

void PaintField(HWND field) {
    PaintSession paint(field);
    Gdiplus::Graphics& g = paint.Graphics();
    const Metrics& m = paint.Sizes();
    Gdiplus::Rect client = paint.Client();
    if (client.Width <= 0 || client.Height <= 0) {
        return;
    }
    // Hue runs left to right, saturation from full at the top to grey at the bottom, all at half luminance.
    Gdiplus::Bitmap picture(client.Width, client.Height);
    for (int y = 0; y < client.Height; ++y) {
        // The last row comes out at exactly 0; the max keeps a field one pixel high from dividing
        // by 0.
        double saturation = 1.0 - y / double(std::max(1, client.Height - 1));
        for (int x = 0; x < client.Width; ++x) {
            // Dividing by the full width stops the last column short of 360, which would repeat
            // the red of column 0.
            double hue = 360.0 * x / double(std::max(1, client.Width));
            picture.SetPixel(x, y, Gdiplus::Color(ArgbFromColorRef(ColorRefFromHsl({hue, saturation, 0.5}))));
        }
    }
    g.DrawImage(&picture, 0, 0);
    DrawBox(g, client, GetFocus() == field ? colors::kAccent : colors::kBorder, m.Line());
    if (ColourDialogRecord* record = ColourRecordOf(field)) {
        // The mark reverses the picture's mapping: in a field 200 wide and 101 high, hue 180 and
        // saturation 0.25 put its centre at x = 100, y = 75. It is placed from the stored HSL, so
        // it holds its place while the luminance changes, even at black.
        float x = static_cast<float>(record->hsl.hue / 360.0 * client.Width);
        float y = static_cast<float>((1.0 - record->hsl.saturation) * (client.Height - 1));
        float r = static_cast<float>(m.Px(5));
        auto mode = g.GetSmoothingMode();
        g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        Gdiplus::Pen dark(Gdiplus::Color(colors::kText), static_cast<float>(m.Px(2)));
        Gdiplus::Pen light(Gdiplus::Color(0xFFFFFFFF), static_cast<float>(m.Line()));
        // Both rings follow the same ellipse, so the order counts: the white one has to go on top
        // of the text-coloured one.
        g.DrawEllipse(&dark, Gdiplus::RectF(x - r, y - r, 2 * r, 2 * r));
        g.DrawEllipse(&light, Gdiplus::RectF(x - r, y - r, 2 * r, 2 * r));
        g.SetSmoothingMode(mode);
    }
}

void PickInField(HWND field, ColourDialogRecord& record, LPARAM lParam) {
    double fx = 0;
    double fy = 0;
    Fractions(field, lParam, fx, fy);
    Hsl hsl = record.hsl;
    // The cap keeps the hue below 360, the range Hsl promises. A press halfway across and a
    // quarter down gives hue 180 and saturation 0.75, which at luminance 0.5 is RGB(32, 223, 223).
    hsl.hue = std::min(359.0, fx * 360.0);
    hsl.saturation = 1.0 - fy;
    if (hsl.luminance <= 0.0 || hsl.luminance >= 1.0) {
        hsl.luminance = 0.5;  // black and white have no hue to show: picking one starts from the pure colour
    }
    SetHsl(field, record, hsl);
}

// Hue wraps round while saturation stops at its ends. Adding 354 is a step of -6 that cannot go
// negative: from hue 3, left gives 357. Other keys return before SetHsl, so they cause no repaint.
void StepField(HWND field, ColourDialogRecord& record, WPARAM key) {
    Hsl hsl = record.hsl;
    switch (key) {
        case VK_LEFT:
            hsl.hue = std::fmod(hsl.hue + 354.0, 360.0);
            break;
        case VK_RIGHT:
            hsl.hue = std::fmod(hsl.hue + 6.0, 360.0);
            break;
        case VK_UP:
            hsl.saturation = std::min(1.0, hsl.saturation + 0.05);
            break;
        case VK_DOWN:
            hsl.saturation = std::max(0.0, hsl.saturation - 0.05);
            break;
        default:
            return;
    }
    SetHsl(field, record, hsl);
}

// Shared pointer handling of the field and the bar: a press takes the focus and the capture, a drag follows.
template <typename Pick>
bool HandleDrag(HWND hwnd, UINT message, LPARAM lParam, Pick pick) {
    // True means the message is used up and the caller returns 0. Moves are used up even without a
    // drag, but pick runs only while this window holds the capture. The capture keeps moves coming
    // after the pointer leaves the window, and Fractions then holds the pick at the edge.
    switch (message) {
        case WM_LBUTTONDOWN:
            TakeFocus(hwnd);
            SetCapture(hwnd);
            pick(lParam);
            return true;
        case WM_MOUSEMOVE:
            if (GetCapture() == hwnd) {
                pick(lParam);
            }
            return true;
        case WM_LBUTTONUP:
            // The capture may have passed to another window during the drag, and ReleaseCapture
            // would take it from that one.
            if (GetCapture() == hwnd) {
                ReleaseCapture();
            }
            return true;
        default:
            return false;
    }
}

// Painting comes first because it also works without a record. Mouse and key handling run only
// with one, which is what allows the lambda to dereference it; otherwise those messages go on to
// PartDefault.
LRESULT FieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam) {
    ColourDialogRecord* record = ColourRecordOf(field);
    if (message == WM_PAINT) {
        PaintField(field);
        return 0;
    }
    if (record != nullptr && HandleDrag(field, message, lParam, [&](LPARAM lp) { PickInField(field, *record, lp); })) {
        return 0;
    }
    if (message == WM_KEYDOWN && record != nullptr) {
        StepField(field, *record, wParam);
        return 0;
    }
    return PartDefault(field, message, wParam, lParam);
}

// --- The luminance bar ------------------------------------------------------------------------------------------

void PaintLuminance(HWND bar) {
    PaintSession paint(bar);
    Gdiplus::Graphics& g = paint.Graphics();
    const Metrics& m = paint.Sizes();
    Gdiplus::Rect client = paint.Client();
    ColourDialogRecord* record = ColourRecordOf(bar);
    // Without a record the bar shows a plain grey ramp with its mark at the bottom.
    Hsl hsl = record != nullptr ? record->hsl : Hsl{};
    for (int y = 0; y < client.Height; ++y) {
        Hsl row = hsl;
        // Each one-pixel row keeps the current hue and saturation and changes only the luminance,
        // from white at the top to black at the bottom, so the bar has to be repainted whenever
        // the field changes.
        row.luminance = 1.0 - y / double(std::max(1, client.Height - 1));
        FillBox(g, {0, y, client.Width, 1}, ArgbFromColorRef(ColorRefFromHsl(row)));
    }
    DrawBox(g, client, GetFocus() == bar ? colors::kAccent : colors::kBorder, m.Line());
    // Luminance 0.75 in a bar 201 high puts the mark at y = 50. With a line of 1 pixel, white
    // fills row 48, the text colour rows 49 and 50, and white row 51.
    int markY = static_cast<int>(std::lround((1.0 - hsl.luminance) * (client.Height - 1)));
    int band = m.Line();
    FillBox(g, {0, markY - 2 * band, client.Width, band}, 0xFFFFFFFF);
    FillBox(g, {0, markY - band, client.Width, 2 * band}, colors::kText);
    FillBox(g, {0, markY + band, client.Width, band}, 0xFFFFFFFF);
}

LRESULT LuminanceProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
    ColourDialogRecord* record = ColourRecordOf(bar);
    if (message == WM_PAINT) {
        PaintLuminance(bar);
        return 0;
    }
    // This dereferences the record unchecked, so it may only be passed on after the null test
    // below. Hue and saturation stay as they are, which lets a drag to black and back restore the
    // colour.
    auto pick = [&](LPARAM lp) {
        double fx = 0;
        double fy = 0;
        Fractions(bar, lp, fx, fy);
        Hsl hsl = record->hsl;
        hsl.luminance = 1.0 - fy;
        SetHsl(bar, *record, hsl);
    };
    if (record != nullptr && HandleDrag(bar, message, lParam, pick)) {
        return 0;
    }
    // Only up and down are taken, in steps of 0.02 held within [0, 1]; other keys go on to the
    // default handling.
    if (message == WM_KEYDOWN && record != nullptr && (wParam == VK_UP || wParam == VK_DOWN)) {
        Hsl hsl = record->hsl;
        hsl.luminance = std::clamp(hsl.luminance + (wParam == VK_UP ? 0.02 : -0.02), 0.0, 1.0);
        SetHsl(bar, *record, hsl);
        return 0;
    }
    return PartDefault(bar, message, wParam, lParam);
}

// --- The preview ------------------------------------------------------------------------------------------------

LRESULT PreviewProc(HWND preview, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PaintSession paint(preview);
            ColourDialogRecord* record = ColourRecordOf(preview);
            // Without a record the preview is painted black.
            FillBox(paint.Graphics(), paint.Client(), ArgbFromColorRef(record != nullptr ? record->colour : 0));
            DrawBox(paint.Graphics(), paint.Client(), colors::kBorder, paint.Sizes().Line());
            return 0;
        }
        case WM_GETDLGCODE:
            // The preview takes no keys, so it reports itself as a static and does not share
            // PartDefault, which would claim the arrows.
            return DLGC_STATIC;
        case WM_ERASEBKGND:
            return 1;
        default:
            return DefWindowProcW(preview, message, wParam, lParam);
    }
}

// --- Registration -----------------------------------------------------------------------------------------------

void RegisterPart(const wchar_t* name, WNDPROC proc) {
    WNDCLASSW existing{};
    // Registering a name twice fails, so a class already known is left as it is and repeated calls
    // do nothing.
    if (GetClassInfoW(nullptr, name, &existing)) {
        return;
    }
    // The background brush stays null; the window procedures answer WM_ERASEBKGND themselves.
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    RegisterClassW(&wc);
}

}  // namespace

// Has to run before the first window of any of these classes is created; CreateWindow fails on an
// unknown class name. Calling it again is harmless.
void EnsureColourClasses() {
    RegisterPart(kColourGridClass, GridProc);
    RegisterPart(kColourFieldClass, FieldProc);
    RegisterPart(kLuminanceBarClass, LuminanceProc);
    RegisterPart(kColourPreviewClass, PreviewProc);
}

}  // namespace travik::controls
