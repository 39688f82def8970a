// Dialogs from templates: the dialog window sized in dialog units of its font, its controls created in template
// order (the tab and z-order), WM_INITDIALOG with the focus rule, and the modal loop of DialogBox.

#include "DialogState.h"
#include "ModalLoop.h"
#include "StandardClasses.h"

#include "ControlPaint.h"
#include "DialogUnits.h"
#include "WinUser.h"

#include <algorithm>
#include <string>
#include <vector>

namespace travik::controls {

namespace {

// The template's font fields count only with DS_SETFONT; without it an empty face and size 0 are
// passed, leaving the choice to MeasureBaseUnits.
BaseUnits UnitsFor(const DialogTemplate& dialog) {
    bool hasFont = (dialog.style & DS_SETFONT) != 0;
    return MeasureBaseUnits(hasFont ? dialog.fontFace : std::wstring_view(), hasFont ? dialog.pointSize : 0,
                            ScreenDpi());
}

RECT WorkArea() {
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

// Keeps a top-level window inside the work area, its top-left corner first.
void KeepInside(RECT& rc, const RECT& area) {
    int width = rc.right - rc.left;
    int height = rc.bottom - rc.top;
    // The maximum is applied last, so the left edge wins. In an area from 0 to 1000, a window 300
    // wide at 900 moves to 700, while one 1200 wide at 50 ends at 0.
    int x = std::max(area.left, std::min(static_cast<int>(rc.left), static_cast<int>(area.right) - width));
    int y = std::max(area.top, std::min(static_cast<int>(rc.top), static_cast<int>(area.bottom) - height));
    rc = {x, y, x + width, y + height};
}

// The window rectangle: the client area at the template's position, the frame added around it. Top-level dialogs
// are placed relative to their owner's client area (or the work area) and kept on screen; DS_CENTER centres them.
RECT PlaceDialog(const DialogTemplate& dialog, const BaseUnits& units, DWORD style, DWORD exStyle, HWND parent) {
    // The box starts as the client area; AdjustWindowRectEx grows it outwards, so left and top may
    // turn negative while the client area keeps the template's position.
    RECT rc = DluBoxToPixels(units, dialog.x, dialog.y, dialog.cx, dialog.cy);
    AdjustWindowRectEx(&rc, style, FALSE, exStyle);
    if ((style & WS_CHILD) != 0) {
        return rc;
    }
    RECT area = WorkArea();
    int width = rc.right - rc.left;
    int height = rc.bottom - rc.top;
    // Centring discards the template's position. It uses the whole window of a visible parent,
    // else the work area: with a parent from 100 to 900, a dialog 300 wide starts at 100 + (800 -
    // 300) / 2 = 350.
    if ((style & DS_CENTER) != 0) {
        RECT around = area;
        if (parent != nullptr && IsWindowVisible(parent)) {
            GetWindowRect(parent, &around);
        }
        int x = around.left + (around.right - around.left - width) / 2;
        int y = around.top + (around.bottom - around.top - height) / 2;
        rc = {x, y, x + width, y + height};
    } else {
        POINT origin{area.left, area.top};
        if (parent != nullptr) {
            origin = {0, 0};
            ClientToScreen(parent, &origin);
        }
        OffsetRect(&rc, origin.x, origin.y);
    }
    KeepInside(rc, area);
    return rc;
}

// Stops at the first control that cannot be created; the caller then destroys the dialog together
// with the controls already made.
bool CreateItems(HWND dialog, HINSTANCE instance, const DialogTemplate& dialogTemplate, DialogState& state) {
    for (const DialogItemTemplate& item : dialogTemplate.items) {
        RECT rc = DluBoxToPixels(state.units, item.x, item.y, item.cx, item.cy);
        std::wstring className(item.className);
        std::wstring text(item.text);
        // For a child window the menu parameter carries the control id. WS_EX_NOPARENTNOTIFY
        // spares the dialog the WM_PARENTNOTIFY messages about its own controls.
        HWND control =
            CreateWindowExW(item.exStyle | WS_EX_NOPARENTNOTIFY, className.c_str(), text.c_str(), item.style | WS_CHILD,
                            rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, dialog,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)), instance, nullptr);
        if (control == nullptr) {
            return false;
        }
        // The first default push button in template order supplies the default id. The type is a
        // number in the low style bits, so it is masked and compared; other classes give those
        // bits other meanings, hence the class check.
        if (state.defaultId == 0 && IsWindowOfClass(control, kButtonClass) &&
            (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            state.defaultId = item.id;
        }
    }
    return true;
}

// Creates the dialog and its controls and sends WM_INITDIALOG. The dialog stays hidden; null on failure.
HWND CreateDialogFromTemplate(HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND parent, DLGPROC proc,
                              LPARAM init, ModalRun* run) {
    if (dialogTemplate == nullptr) {
        return nullptr;
    }
    EnsureStandardClasses();
    DWORD style = dialogTemplate->style;
    DWORD exStyle = dialogTemplate->exStyle;
    if ((style & DS_MODALFRAME) != 0) {
        exStyle |= WS_EX_DLGMODALFRAME;
    }
    // Only a top-level window can own another, so a control passed as parent is replaced by its
    // root, which is also the window that RunModalDialog disables.
    if ((style & WS_CHILD) == 0 && parent != nullptr) {
        parent = GetAncestor(parent, GA_ROOT);
    }
    DialogCreateParams params{UnitsFor(*dialogTemplate)};
    RECT rc = PlaceDialog(*dialogTemplate, params.units, style, exStyle, parent);
    std::wstring caption(dialogTemplate->caption);
    // WS_VISIBLE is held back so that nothing is seen before the controls exist and WM_INITDIALOG
    // has run. params is a local, so its address must not be kept beyond this function.
    HWND dialog = CreateWindowExW(exStyle, kDialogClass, caption.c_str(), style & ~WS_VISIBLE, rc.left, rc.top,
                                  rc.right - rc.left, rc.bottom - rc.top, parent, nullptr, instance, &params);
    DialogState* state = DialogStateOf(dialog);
    if (state == nullptr) {
        if (dialog != nullptr) {
            DestroyWindow(dialog);
        }
        return nullptr;
    }
    state->run = run;
    if (!CreateItems(dialog, instance, *dialogTemplate, *state)) {
        DestroyWindow(dialog);
        return nullptr;
    }
    state->proc = proc;
    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    LRESULT focusDefault = SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), init);
    // The procedure may destroy the dialog during WM_INITDIALOG, so the handle is tested and the
    // state fetched again instead of reusing the old pointer.
    if (!IsWindow(dialog)) {
        return nullptr;
    }
    state = DialogStateOf(dialog);
    if (focusDefault != 0 && first != nullptr && state != nullptr) {
        // TRUE from WM_INITDIALOG gives the focus to the first tab stop; the dialog shows it once visible.
        state->lastFocus = first;
    }
    return dialog;
}

void ShowDialog(HWND dialog) {
    ShowWindow(dialog, SW_SHOWNORMAL);
    SetActiveWindow(dialog);
    if (DialogState* state = DialogStateOf(dialog)) {
        HWND focus = GetFocus();
        // Activation may already have put the focus inside the dialog; it then stays there and
        // only the default button is updated. Otherwise the remembered control gets it, if it
        // still exists.
        if (focus == nullptr || !IsChild(dialog, focus)) {
            if (state->lastFocus != nullptr && IsWindow(state->lastFocus)) {
                DialogSetFocus(dialog, state->lastFocus);
            }
        } else {
            UpdateDefaultButton(dialog, focus);
        }
    }
}

INT_PTR RunModalDialog(HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND parent, DLGPROC proc,
                       LPARAM init) {
    ModalRun run;
    HWND dialog = CreateDialogFromTemplate(instance, dialogTemplate, parent, proc, init, &run);
    if (dialog == nullptr) {
        // No window means either a failed creation, reported as -1, or a dialog that ended and was
        // destroyed during WM_INITDIALOG, whose result still counts.
        return run.hasResult ? run.result : -1;
    }
    HWND owner = GetWindow(dialog, GW_OWNER);
    DialogState* state = DialogStateOf(dialog);
    // An owner that was already disabled is left alone, so that closing this dialog does not
    // enable a window disabled for another reason.
    if (owner != nullptr && IsWindowEnabled(owner) && !run.ended) {
        EnableWindow(owner, FALSE);
        state->owner = owner;
        state->ownerDisabled = true;
    }
    if (!run.ended) {
        ShowDialog(dialog);
        RunModalLoop(
            owner, kIdleDialogBox, dialog,
            {[&run] { return run.ended; }, [dialog](MSG& msg) { return IsDialogMessageW(dialog, &msg) != 0; }});
    }
    state = DialogStateOf(dialog);
    if (state != nullptr) {
        // run is a local of this function, so the state must let go of it before the function
        // returns.
        state->run = nullptr;
        // The owner is enabled before the dialog is destroyed; were it still disabled then,
        // Windows would activate some other window.
        if (state->ownerDisabled && IsWindow(owner)) {
            EnableWindow(owner, TRUE);
            state->ownerDisabled = false;
        }
    }
    if (IsWindow(dialog)) {
        DestroyWindow(dialog);
    }
    if (owner != nullptr && IsWindow(owner) && IsWindowVisible(owner)) {
        SetActiveWindow(owner);
    }
    return run.result;
}

const DialogTemplate* FindDialogTemplate(HINSTANCE instance, LPCWSTR name) {
    // Only integer ids can be found; a name string gives null.
    if (name == nullptr || !IS_INTRESOURCE(name)) {
        return nullptr;
    }
    const ResourceModule* module = FindResourceModule(instance != nullptr ? instance : GetModuleHandleW(nullptr));
    if (module == nullptr) {
        return nullptr;
    }
    UINT id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name));
    for (const auto& entry : module->dialogs) {
        if (entry.id == id) {
            return entry.resource;
        }
    }
    return nullptr;
}

}  // namespace

}  // namespace travik::controls

HWND CreateDialogIndirectParamW(HINSTANCE instance, const DialogTemplate* dialog, HWND parent, DLGPROC proc,
                                LPARAM init) {
    HWND hwnd = travik::controls::CreateDialogFromTemplate(instance, dialog, parent, proc, init, nullptr);
    // Here the template's WS_VISIBLE decides, and without it showing the dialog is up to the
    // caller; RunModalDialog does not look at that style.
    if (hwnd != nullptr && (dialog->style & WS_VISIBLE) != 0) {
        travik::controls::ShowDialog(hwnd);
    }
    return hwnd;
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, const DialogTemplate* dialog, HWND parent, DLGPROC proc,
                                LPARAM init) {
    return travik::controls::RunModalDialog(instance, dialog, parent, proc, init);
}

HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC proc, LPARAM init) {
    const DialogTemplate* dialog = travik::controls::FindDialogTemplate(instance, templateName);
    return dialog != nullptr ? CreateDialogIndirectParamW(instance, dialog, parent, proc, init) : nullptr;
}

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC proc, LPARAM init) {
    const DialogTemplate* dialog = travik::controls::FindDialogTemplate(instance, templateName);
    return dialog != nullptr ? DialogBoxIndirectParamW(instance, dialog, parent, proc, init) : -1;
}
