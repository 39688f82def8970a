#pragma once
// The functions of the window system, with Win32's names and signatures (wide-character forms; the plain names
// are the wide ones, as in a Unicode build).
//
// Sections: window classes; creation and destruction; window procedures and data; the window tree; text;
// messages and loops; timers; painting and device contexts; input; geometry; system information; layered and
// topmost windows; menus; icons, cursors and bitmaps; dialogs; message box; colour dialog; common controls;
// modules and resources.
//
// Implemented by travik_win32 (the window system) except where a section says otherwise: dialogs, the message
// box, the colour dialog and the common controls come from travik_controls.

#include "TravikExport.h"
#include "WinAccessibility.h"
#include "WinConstants.h"
#include "WinResources.h"
#include "WinTypes.h"

// --- Window classes ---------------------------------------------------------------------------------------------
TRAVIK_API ATOM RegisterClassW(const WNDCLASSW* wc);
TRAVIK_API BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
TRAVIK_API BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, WNDCLASSW* wc);
TRAVIK_API int GetClassNameW(HWND hwnd, LPWSTR buffer, int size);
#define RegisterClass RegisterClassW
#define UnregisterClass UnregisterClassW
#define GetClassInfo GetClassInfoW
#define GetClassName GetClassNameW

// --- Creation and destruction -----------------------------------------------------------------------------------
TRAVIK_API HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                                int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param);
#define CreateWindowEx CreateWindowExW
TRAVIK_API BOOL DestroyWindow(HWND hwnd);
TRAVIK_API BOOL IsWindow(HWND hwnd);
TRAVIK_API BOOL IsWindowVisible(HWND hwnd);
TRAVIK_API BOOL IsWindowEnabled(HWND hwnd);
TRAVIK_API BOOL EnableWindow(HWND hwnd, BOOL enable);  // returns TRUE when the window was disabled before
TRAVIK_API BOOL ShowWindow(HWND hwnd, int command);    // returns TRUE when the window was visible before
TRAVIK_API BOOL IsIconic(HWND hwnd);
TRAVIK_API BOOL IsZoomed(HWND hwnd);

// --- Window procedures and data ---------------------------------------------------------------------------------
TRAVIK_API LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
TRAVIK_API LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
TRAVIK_API LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value);
TRAVIK_API LONG_PTR GetWindowLongPtrW(HWND hwnd, int index);
#define DefWindowProc DefWindowProcW
#define CallWindowProc CallWindowProcW
#define SetWindowLongPtr SetWindowLongPtrW
#define GetWindowLongPtr GetWindowLongPtrW

// --- The window tree --------------------------------------------------------------------------------------------
TRAVIK_API HWND GetParent(HWND hwnd);  // the parent of a child window, the owner of a popup
TRAVIK_API HWND SetParent(HWND child, HWND newParent);
TRAVIK_API HWND GetAncestor(HWND hwnd, UINT flags);
TRAVIK_API HWND GetWindow(HWND hwnd, UINT relation);
TRAVIK_API HWND GetTopWindow(HWND hwnd);
TRAVIK_API BOOL IsChild(HWND parent, HWND hwnd);
TRAVIK_API int GetDlgCtrlID(HWND hwnd);
// Named values attached to a window (the framework keeps its CWnd* there). Removed when the window is destroyed.
TRAVIK_API BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE value);
TRAVIK_API HANDLE GetPropW(HWND hwnd, LPCWSTR name);
TRAVIK_API HANDLE RemovePropW(HWND hwnd, LPCWSTR name);
#define SetProp SetPropW
#define GetProp GetPropW
#define RemoveProp RemovePropW
TRAVIK_API HWND GetDlgItem(HWND dialog, int id);
TRAVIK_API HWND GetDesktopWindow();

// --- Text -------------------------------------------------------------------------------------------------------
TRAVIK_API BOOL SetWindowTextW(HWND hwnd, LPCWSTR text);
TRAVIK_API int GetWindowTextW(HWND hwnd, LPWSTR buffer, int size);
TRAVIK_API int GetWindowTextLengthW(HWND hwnd);
#define SetWindowText SetWindowTextW
#define GetWindowText GetWindowTextW
#define GetWindowTextLength GetWindowTextLengthW

// --- Messages and loops -----------------------------------------------------------------------------------------
TRAVIK_API LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
TRAVIK_API BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
TRAVIK_API BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);  // blocks; 0 on WM_QUIT, -1 on error
TRAVIK_API BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
TRAVIK_API BOOL TranslateMessage(const MSG* msg);
TRAVIK_API LRESULT DispatchMessageW(const MSG* msg);
TRAVIK_API void PostQuitMessage(int exitCode);
TRAVIK_API BOOL WaitMessage();
TRAVIK_API LONG GetMessageTime();
TRAVIK_API DWORD GetTickCount();  // milliseconds on the backend's clock (virtual on headless)
#define SendMessage SendMessageW
#define PostMessage PostMessageW
#define GetMessage GetMessageW
#define PeekMessage PeekMessageW
#define DispatchMessage DispatchMessageW
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// --- Timers -----------------------------------------------------------------------------------------------------
TRAVIK_API UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs,
                             TIMERPROC proc);  // the same id replaces a running timer
TRAVIK_API BOOL KillTimer(HWND hwnd, UINT_PTR id);

// --- Painting and device contexts -------------------------------------------------------------------------------
TRAVIK_API BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
TRAVIK_API BOOL ValidateRect(HWND hwnd, const RECT* rect);
TRAVIK_API BOOL RedrawWindow(HWND hwnd, const RECT* update, HRGN region, UINT flags);
TRAVIK_API BOOL UpdateWindow(HWND hwnd);
TRAVIK_API BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
TRAVIK_API HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps);
TRAVIK_API BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
TRAVIK_API HDC GetDC(HWND hwnd);  // the whole client area, clipped to it
TRAVIK_API int ReleaseDC(HWND hwnd, HDC dc);
TRAVIK_API BOOL FillRect(HDC dc, const RECT* rect, HBRUSH brush);
TRAVIK_API HBRUSH CreateSolidBrush(COLORREF colour);
TRAVIK_API BOOL DeleteObject(HGDIOBJ object);
TRAVIK_API int GetDeviceCaps(HDC dc, int index);
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

// --- Input ------------------------------------------------------------------------------------------------------
TRAVIK_API HWND SetCapture(HWND hwnd);
TRAVIK_API BOOL ReleaseCapture();
TRAVIK_API HWND GetCapture();
TRAVIK_API BOOL ClipCursor(const RECT* rect);  // nullptr frees the cursor
TRAVIK_API BOOL GetClipCursor(LPRECT rect);
TRAVIK_API BOOL GetCursorPos(LPPOINT point);
TRAVIK_API BOOL SetCursorPos(int x, int y);  // the move arrives later as WM_MOUSEMOVE
TRAVIK_API BOOL TrackMouseEvent(LPTRACKMOUSEEVENT event);
TRAVIK_API SHORT GetAsyncKeyState(int virtualKey);  // high bit: the key is down now
TRAVIK_API SHORT GetKeyState(int virtualKey);
TRAVIK_API HWND SetFocus(HWND hwnd);  // returns the window that had the focus
TRAVIK_API HWND GetFocus();
TRAVIK_API HWND GetActiveWindow();
TRAVIK_API HWND SetActiveWindow(HWND hwnd);
TRAVIK_API BOOL SetForegroundWindow(HWND hwnd);
TRAVIK_API HWND GetForegroundWindow();
TRAVIK_API HWND WindowFromPoint(POINT point);
TRAVIK_API HWND ChildWindowFromPoint(HWND parent, POINT point);
TRAVIK_API HCURSOR SetCursor(HCURSOR cursor);

// --- Geometry ---------------------------------------------------------------------------------------------------
// No window has a non-client area: top-level windows are decorated by the native window manager, outside their
// rectangle, and child windows draw their own borders. A window's rectangle is therefore its client area.
TRAVIK_API BOOL GetWindowRect(HWND hwnd, LPRECT rect);  // screen coordinates
TRAVIK_API BOOL GetClientRect(HWND hwnd, LPRECT rect);  // (0, 0, width, height)
TRAVIK_API BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
TRAVIK_API BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
TRAVIK_API BOOL ClientToScreen(HWND hwnd, LPPOINT point);
TRAVIK_API BOOL ScreenToClient(HWND hwnd, LPPOINT point);
TRAVIK_API int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
TRAVIK_API BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
TRAVIK_API BOOL PtInRect(const RECT* rect, POINT point);  // left and top edges in, right and bottom edges out
TRAVIK_API BOOL InflateRect(LPRECT rect, int dx, int dy);
TRAVIK_API BOOL OffsetRect(LPRECT rect, int dx, int dy);
TRAVIK_API BOOL IntersectRect(LPRECT result, const RECT* a, const RECT* b);
TRAVIK_API BOOL UnionRect(LPRECT result, const RECT* a, const RECT* b);
TRAVIK_API BOOL EqualRect(const RECT* a, const RECT* b);
TRAVIK_API BOOL IsRectEmpty(const RECT* rect);
TRAVIK_API BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
TRAVIK_API BOOL SetRectEmpty(LPRECT rect);
TRAVIK_API BOOL CopyRect(LPRECT to, const RECT* from);

// --- System information -----------------------------------------------------------------------------------------
TRAVIK_API BOOL SystemParametersInfoW(UINT action, UINT uiParam, LPVOID pvParam, UINT winIni);
#define SystemParametersInfo SystemParametersInfoW
TRAVIK_API int GetSystemMetrics(int index);
TRAVIK_API DWORD GetSysColor(int index);
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_HIGHLIGHT = 13;

// --- Layered and topmost windows --------------------------------------------------------------------------------
TRAVIK_API BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags);
TRAVIK_API BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags);

// --- Menus ------------------------------------------------------------------------------------------------------
TRAVIK_API HMENU CreateMenu();
TRAVIK_API HMENU CreatePopupMenu();
TRAVIK_API BOOL DestroyMenu(HMENU menu);
TRAVIK_API BOOL IsMenu(HMENU menu);
TRAVIK_API HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name);
#define LoadMenu LoadMenuW
TRAVIK_API HMENU GetSubMenu(HMENU menu, int position);
TRAVIK_API int GetMenuItemCount(HMENU menu);
TRAVIK_API UINT GetMenuItemID(HMENU menu, int position);
TRAVIK_API UINT GetMenuState(HMENU menu, UINT item, UINT flags);    // MF_BYCOMMAND: 0 for a plain unchecked item
TRAVIK_API DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);  // returns the previous check state, or -1
TRAVIK_API BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
TRAVIK_API BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCWSTR text);
#define AppendMenu AppendMenuW
TRAVIK_API int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int size, UINT flags);
#define GetMenuString GetMenuStringW
// Shows a popup menu at the screen point and runs its modal loop. With TPM_RETURNCMD the chosen command is the
// result (0 when nothing was chosen); otherwise WM_COMMAND goes to the owner and the result is TRUE or FALSE.
TRAVIK_API BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* ignored);
// The same, keeping the menu off rcExclude (the control that opened it) when it has to open upward.
struct TPMPARAMS {
    UINT cbSize;
    RECT rcExclude;
};
using LPTPMPARAMS = TPMPARAMS*;
TRAVIK_API BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS* params);

// --- Icons, cursors and bitmaps ---------------------------------------------------------------------------------
TRAVIK_API HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
TRAVIK_API HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
TRAVIK_API HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name);
TRAVIK_API void* LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags);
#define LoadIcon LoadIconW
#define LoadCursor LoadCursorW
#define LoadBitmap LoadBitmapW
#define LoadImage LoadImageW
TRAVIK_API BOOL DestroyIcon(HICON icon);
TRAVIK_API BOOL DestroyCursor(HCURSOR cursor);
TRAVIK_API BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
TRAVIK_API BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flicker, UINT flags);
constexpr UINT DI_NORMAL = 0x0003;
// The pixel size of a loaded bitmap or of the icon image that best fits (cx, cy).
TRAVIK_API BOOL GetBitmapSize(HBITMAP bitmap, SIZE* size);

// --- Dialogs (travik_controls) ----------------------------------------------------------------------------------
TRAVIK_API HWND CreateDialogIndirectParamW(HINSTANCE instance, const DialogTemplate* dialog, HWND parent, DLGPROC proc,
                                           LPARAM init);
TRAVIK_API INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, const DialogTemplate* dialog, HWND parent, DLGPROC proc,
                                           LPARAM init);
TRAVIK_API HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC proc, LPARAM init);
TRAVIK_API INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC proc, LPARAM init);
#define CreateDialogIndirectParam CreateDialogIndirectParamW
#define DialogBoxIndirectParam DialogBoxIndirectParamW
#define CreateDialogParam CreateDialogParamW
#define DialogBoxParam DialogBoxParamW
TRAVIK_API BOOL EndDialog(HWND dialog, INT_PTR result);
TRAVIK_API BOOL IsDialogMessageW(HWND dialog, LPMSG msg);
#define IsDialogMessage IsDialogMessageW
TRAVIK_API HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
TRAVIK_API HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
TRAVIK_API LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
#define SendDlgItemMessage SendDlgItemMessageW
TRAVIK_API BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
#define SetDlgItemText SetDlgItemTextW
TRAVIK_API BOOL MapDialogRect(HWND dialog, LPRECT rect);
TRAVIK_API LONG GetDialogBaseUnits();
TRAVIK_API BOOL CheckDlgButton(HWND dialog, int id, UINT check);
TRAVIK_API UINT IsDlgButtonChecked(HWND dialog, int id);

// --- Message box (travik_controls) ------------------------------------------------------------------------------
TRAVIK_API int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
#define MessageBox MessageBoxW

// --- Colour dialog (travik_controls) ----------------------------------------------------------------------------
TRAVIK_API BOOL ChooseColorW(CHOOSECOLORW* choose);
#define ChooseColor ChooseColorW

// --- Common controls (travik_controls) --------------------------------------------------------------------------
TRAVIK_API BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);
inline constexpr const wchar_t* TRACKBAR_CLASSW = L"msctls_trackbar32";
#define TRACKBAR_CLASS TRACKBAR_CLASSW

// --- Modules and resources --------------------------------------------------------------------------------------
// A program registers the resources it compiled into itself once at start-up; GetModuleHandleW(nullptr) then
// names that module, and LoadMenu, LoadIcon, LoadBitmap, DialogBoxParam and friends look resources up in it.
TRAVIK_API HINSTANCE RegisterResourceModule(const ResourceModule* resources);
TRAVIK_API HMODULE GetModuleHandleW(LPCWSTR name);
#define GetModuleHandle GetModuleHandleW
TRAVIK_API const ResourceModule* FindResourceModule(HINSTANCE instance);
TRAVIK_API DWORD GetLastError();
TRAVIK_API void SetLastError(DWORD error);
