// ChooseColorW: the modal colour dialog. A grid of basic colours, a row of custom colours, a hue and saturation
// field with a luminance bar, a preview with the colour's values, OK and Cancel. OK gives TRUE with the colour in
// rgbResult (and the custom colours written back); Cancel, Escape and the close box give FALSE.

#include "ColorDialogParts.h"
#include "StandardClasses.h"

#include "ControlsTheme.h"
#include "WinUser.h"

#include <algorithm>
#include <iterator>

namespace travik::controls {

namespace {

// Shared by every item below. The items' order matters as well: it is the tab order, and a label's
// mnemonic moves the focus to the next control that can take it, so each label must stay just
// before its grid.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kNoPrefix = 0x0080;  // SS_NOPREFIX

// The dialog in dialog units of "MS Shell Dlg" 8 pt.
constexpr DialogItemTemplate kItems[] = {
    {-1, L"static", L"&Basic colours:", 7, 7, 144, 9, kChild | SS_LEFT},
    {kBasicGridId, kColourGridClass, L"", 7, 17, 144, 84, kChild | WS_TABSTOP | WS_GROUP},
    {-1, L"static", L"&Custom colours:", 7, 106, 144, 9, kChild | SS_LEFT | WS_GROUP},
    {kCustomGridId, kColourGridClass, L"", 7, 116, 144, 28, kChild | WS_TABSTOP | WS_GROUP},
    {kAddCustomId, L"button", L"&Add to Custom Colours", 7, 150, 144, 14,
     kChild | BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP},
    {kFieldId, kColourFieldClass, L"", 162, 17, 118, 100, kChild | WS_TABSTOP | WS_GROUP},
    {kLuminanceId, kLuminanceBarClass, L"", 286, 17, 12, 100, kChild | WS_TABSTOP | WS_GROUP},
    {kPreviewId, kColourPreviewClass, L"", 162, 123, 44, 28, kChild | WS_GROUP},
    {kValuesId, L"static", L"", 211, 124, 90, 26, kChild | SS_LEFT | kNoPrefix},
    {IDOK, L"button", L"OK", 194, 170, 50, 14, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
    {IDCANCEL, L"button", L"Cancel", 250, 170, 50, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP},
};

// The size, 307 by 191 units, leaves a margin of 7 beyond the Cancel button, which ends at 300
// across and 184 down. Moving the bottom row means changing these numbers too.
constexpr DialogTemplate kColourDialog = {
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_VISIBLE,
    0,
    0,
    0,
    307,
    191,
    L"Color",
    kUiFontFace,
    8,
    0,
    0,
    1,
    kItems,
};

// Lives on ChooseColorW's stack. The dialog keeps bare pointers into it, which hold because the
// modal call does not return until the dialog is gone.
struct ColourDialogRun {
    CHOOSECOLORW* choose;
    ColourDialogRecord record;
};

// The custom colours are filled as a ring: after the last slot nextCustom returns to 0, and
// further additions overwrite from there. Only the record changes; the caller's array is written
// after OK.
void AddCustomColour(HWND dialog, ColourDialogRecord& record) {
    record.custom[static_cast<std::size_t>(record.nextCustom)] = record.colour;
    record.nextCustom = (record.nextCustom + 1) % kCustomCount;
    if (HWND grid = GetDlgItem(dialog, kCustomGridId)) {
        InvalidateRect(grid, nullptr, FALSE);
    }
}

INT_PTR ColourDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            auto* run = reinterpret_cast<ColourDialogRun*>(lParam);
            // The record has a property of its own, so code holding just the dialog's handle can
            // reach it without knowing about ColourDialogRun. Both properties are set before
            // ColourChanged, so that whatever it sets off can find them.
            SetPropW(dialog, ColourDialogRecord::kPropertyName, &run->record);
            SetPropW(dialog, L"travik.colourdialog.run", run);
            ColourChanged(GetDlgItem(dialog, kPreviewId));
            return TRUE;
        }
        case WM_COMMAND: {
            auto* run = static_cast<ColourDialogRun*>(GetPropW(dialog, L"travik.colourdialog.run"));
            // Controls may send notifications before WM_INITDIALOG has set the property, hence the
            // null test. Enter and Escape arrive from the dialog manager with a high word of 0,
            // which equals BN_CLICKED, so they pass as clicks.
            if (run == nullptr || HIWORD(wParam) != BN_CLICKED) {
                return FALSE;
            }
            switch (LOWORD(wParam)) {
                case IDOK:
                case IDCANCEL:
                    // The button's id becomes the result of the modal call, which ChooseColorW
                    // compares with IDOK.
                    EndDialog(dialog, LOWORD(wParam));
                    return TRUE;
                case kAddCustomId:
                    AddCustomColour(dialog, run->record);
                    return TRUE;
                default:
                    return FALSE;
            }
        }
        // Window properties have to be removed before the window is gone. Nothing is freed here,
        // since the run belongs to ChooseColorW.
        case WM_NCDESTROY:
            RemovePropW(dialog, ColourDialogRecord::kPropertyName);
            RemovePropW(dialog, L"travik.colourdialog.run");
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

}  // namespace travik::controls

BOOL ChooseColorW(CHOOSECOLORW* choose) {
    using namespace travik::controls;
    if (choose == nullptr || choose->lStructSize < sizeof(CHOOSECOLORW)) {
        return FALSE;
    }
    // Both sets of window classes must exist before the dialog is created, because its template
    // names them and an unknown class makes creation fail.
    EnsureStandardClasses();
    EnsureColourClasses();
    ColourDialogRun run{choose, {}};
    // Without CC_RGBINIT the dialog starts at black. The mask drops the top byte, which is no part
    // of the colour: 0x01FF8040 becomes 0x00FF8040.
    COLORREF initial = (choose->Flags & CC_RGBINIT) != 0 ? (choose->rgbResult & 0x00FFFFFF) : 0;
    run.record.colour = initial;
    run.record.hsl = HslFromColorRef(initial);
    if (choose->lpCustColors != nullptr) {
        // The dialog edits a copy, so Cancel leaves the caller's colours as they were. The
        // caller's array must hold kCustomCount entries, both here and when they are written back.
        std::copy_n(choose->lpCustColors, kCustomCount, run.record.custom.begin());
    } else {
        run.record.custom.fill(RGB(255, 255, 255));
    }
    INT_PTR result = DialogBoxIndirectParamW(nullptr, &kColourDialog, choose->hwndOwner, ColourDialogProc,
                                             reinterpret_cast<LPARAM>(&run));
    // Covers a dialog that could not be created as well as Cancel; in both cases nothing is
    // written to the caller's structure.
    if (result != IDOK) {
        return FALSE;
    }
    choose->rgbResult = run.record.colour;
    if (choose->lpCustColors != nullptr) {
        std::copy(run.record.custom.begin(), run.record.custom.end(), choose->lpCustColors);
    }
    return TRUE;
}
