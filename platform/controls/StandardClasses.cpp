#include "StandardClasses.h"

#include <cwctype>

namespace travik::controls {

namespace {

void RegisterIfMissing(const wchar_t* name, WNDPROC proc, int windowExtra, UINT style) {
    WNDCLASSW existing{};
    if (GetClassInfoW(nullptr, name, &existing)) {
        return;
    }
    WNDCLASSW wc{};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = windowExtra;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    RegisterClassW(&wc);
}

}  // namespace

void EnsureStandardClasses() {
    RegisterIfMissing(kDialogClass, DialogWindowProc, kDialogWindowExtra, CS_SAVEBITS | CS_DBLCLKS);
    RegisterIfMissing(kButtonClass, ButtonProc, 0, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
    RegisterIfMissing(kStaticClass, StaticProc, 0, CS_HREDRAW | CS_VREDRAW);
    RegisterIfMissing(kPopupMenuClass, PopupMenuProc, 0, CS_SAVEBITS);
}

void EnsureTrackbarClass() {
    // No CS_DBLCLKS: the windows of this class are taken over by controls that answer presses, not double-clicks,
    // and a quick second press must stay a press.
    RegisterIfMissing(TRACKBAR_CLASSW, TrackbarProc, 0, 0);
}

bool IsWindowOfClass(HWND hwnd, const wchar_t* className) {
    wchar_t buffer[64] = {};
    int length = GetClassNameW(hwnd, buffer, 64);
    if (length <= 0) {
        return false;
    }
    for (int i = 0;; ++i) {
        wchar_t a = static_cast<wchar_t>(std::towlower(buffer[i]));
        wchar_t b = static_cast<wchar_t>(std::towlower(className[i]));
        if (a != b) {
            return false;
        }
        if (a == 0) {
            return true;
        }
    }
}

}  // namespace travik::controls
