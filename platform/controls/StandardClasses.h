#pragma once
// The standard window classes of the controls layer: their names, their window procedures and their registration.
//
// The dialog class, "button", "static" and the popup menu class are registered the first time a dialog, a menu or
// a common-controls initialisation needs them; "msctls_trackbar32" by InitCommonControlsEx alone, as on the
// original platform.

#include "WinUser.h"

namespace travik::controls {

inline constexpr const wchar_t* kDialogClass = L"#32770";
inline constexpr const wchar_t* kButtonClass = L"button";
inline constexpr const wchar_t* kStaticClass = L"static";
inline constexpr const wchar_t* kPopupMenuClass = L"#32768";

// The window data of the dialog class: the message result first (DWLP_MSGRESULT), then two more pointer slots.
inline constexpr int kDialogWindowExtra = 3 * static_cast<int>(sizeof(LONG_PTR));

LRESULT DialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TrackbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT PopupMenuProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Registers the dialog, button, static and popup menu classes when they are not registered yet.
void EnsureStandardClasses();
// Registers the trackbar placeholder class when it is not registered yet.
void EnsureTrackbarClass();

// Whether the window is of the class (names compare without regard to case).
bool IsWindowOfClass(HWND hwnd, const wchar_t* className);

}  // namespace travik::controls
