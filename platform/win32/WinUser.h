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

#include "WinConstants.h"
#include "WinResources.h"
#include "WinTypes.h"

// --- Window classes ---------------------------------------------------------------------------------------------
ATOM RegisterClassW(const WNDCLASSW* wc);
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, WNDCLASSW* wc);
int GetClassNameW(HWND hwnd, LPWSTR buffer, int size);
#define RegisterClass RegisterClassW
#define UnregisterClass UnregisterClassW
#define GetClassInfo GetClassInfoW
#define GetClassName GetClassNameW

// --- Creation and destruction -----------------------------------------------------------------------------------
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param);
#define CreateWindowEx CreateWindowExW
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsWindowEnabled(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);  // returns TRUE when the window was disabled before
BOOL ShowWindow(HWND hwnd, int command);    // returns TRUE when the window was visible before
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);

// --- Window procedures and data ---------------------------------------------------------------------------------
LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value);
LONG_PTR GetWindowLongPtrW(HWND hwnd, int index);
#define DefWindowProc DefWindowProcW
#define CallWindowProc CallWindowProcW
#define SetWindowLongPtr SetWindowLongPtrW
#define GetWindowLongPtr GetWindowLongPtrW

// --- The window tree --------------------------------------------------------------------------------------------
HWND GetParent(HWND hwnd);  // the parent of a child window, the owner of a popup
HWND SetParent(HWND child, HWND newParent);
HWND GetAncestor(HWND hwnd, UINT flags);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetTopWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
int GetDlgCtrlID(HWND hwnd);
// Named values attached to a window (the framework keeps its CWnd* there). Removed when the window is destroyed.
BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE value);
HANDLE GetPropW(HWND hwnd, LPCWSTR name);
HANDLE RemovePropW(HWND hwnd, LPCWSTR name);
#define SetProp SetPropW
#define GetProp GetPropW
#define RemoveProp RemovePropW
HWND GetDlgItem(HWND dialog, int id);
HWND GetDesktopWindow();

// --- Text -------------------------------------------------------------------------------------------------------
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text);
int GetWindowTextW(HWND hwnd, LPWSTR buffer, int size);
int GetWindowTextLengthW(HWND hwnd);
#define SetWindowText SetWindowTextW
#define GetWindowText GetWindowTextW
#define GetWindowTextLength GetWindowTextLengthW

// --- Messages and loops -----------------------------------------------------------------------------------------
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);  // blocks; 0 on WM_QUIT, -1 on error
BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);
void PostQuitMessage(int exitCode);
BOOL WaitMessage();
LONG GetMessageTime();
DWORD GetTickCount();  // milliseconds on the backend's clock (virtual on headless)
#define SendMessage SendMessageW
#define PostMessage PostMessageW
#define GetMessage GetMessageW
#define PeekMessage PeekMessageW
#define DispatchMessage DispatchMessageW
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// --- Timers -----------------------------------------------------------------------------------------------------
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);  // the same id replaces a running timer
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// --- Painting and device contexts -------------------------------------------------------------------------------
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL RedrawWindow(HWND hwnd, const RECT* update, HRGN region, UINT flags);
BOOL UpdateWindow(HWND hwnd);
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
HDC GetDC(HWND hwnd);  // the whole client area, clipped to it
int ReleaseDC(HWND hwnd, HDC dc);
BOOL FillRect(HDC dc, const RECT* rect, HBRUSH brush);
HBRUSH CreateSolidBrush(COLORREF colour);
BOOL DeleteObject(HGDIOBJ object);
int GetDeviceCaps(HDC dc, int index);
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

// --- Input ------------------------------------------------------------------------------------------------------
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
BOOL ClipCursor(const RECT* rect);  // nullptr frees the cursor
BOOL GetClipCursor(LPRECT rect);
BOOL GetCursorPos(LPPOINT point);
BOOL SetCursorPos(int x, int y);  // the move arrives later as WM_MOUSEMOVE
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT event);
SHORT GetAsyncKeyState(int virtualKey);  // high bit: the key is down now
SHORT GetKeyState(int virtualKey);
HWND SetFocus(HWND hwnd);  // returns the window that had the focus
HWND GetFocus();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hwnd);
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
HWND WindowFromPoint(POINT point);
HWND ChildWindowFromPoint(HWND parent, POINT point);
HCURSOR SetCursor(HCURSOR cursor);

// --- Geometry ---------------------------------------------------------------------------------------------------
// No window has a non-client area: top-level windows are decorated by the native window manager, outside their
// rectangle, and child windows draw their own borders. A window's rectangle is therefore its client area.
BOOL GetWindowRect(HWND hwnd, LPRECT rect);  // screen coordinates
BOOL GetClientRect(HWND hwnd, LPRECT rect);  // (0, 0, width, height)
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL ClientToScreen(HWND hwnd, LPPOINT point);
BOOL ScreenToClient(HWND hwnd, LPPOINT point);
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
BOOL PtInRect(const RECT* rect, POINT point);  // left and top edges in, right and bottom edges out
BOOL InflateRect(LPRECT rect, int dx, int dy);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
BOOL IntersectRect(LPRECT result, const RECT* a, const RECT* b);
BOOL UnionRect(LPRECT result, const RECT* a, const RECT* b);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL IsRectEmpty(const RECT* rect);
BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT rect);
BOOL CopyRect(LPRECT to, const RECT* from);

// --- System information -----------------------------------------------------------------------------------------
BOOL SystemParametersInfoW(UINT action, UINT uiParam, LPVOID pvParam, UINT winIni);
#define SystemParametersInfo SystemParametersInfoW
int GetSystemMetrics(int index);
DWORD GetSysColor(int index);
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_HIGHLIGHT = 13;

// --- Layered and topmost windows --------------------------------------------------------------------------------
BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags);
BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags);

// --- Menus ------------------------------------------------------------------------------------------------------
HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name);
#define LoadMenu LoadMenuW
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);    // MF_BYCOMMAND: 0 for a plain unchecked item
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);  // returns the previous check state, or -1
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCWSTR text);
#define AppendMenu AppendMenuW
int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int size, UINT flags);
#define GetMenuString GetMenuStringW
// Shows a popup menu at the screen point and runs its modal loop. With TPM_RETURNCMD the chosen command is the
// result (0 when nothing was chosen); otherwise WM_COMMAND goes to the owner and the result is TRUE or FALSE.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* ignored);
// The same, keeping the menu off rcExclude (the control that opened it) when it has to open upward.
struct TPMPARAMS {
    UINT cbSize;
    RECT rcExclude;
};
using LPTPMPARAMS = TPMPARAMS*;
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS* params);

// --- Icons, cursors and bitmaps ---------------------------------------------------------------------------------
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name);
void* LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags);
#define LoadIcon LoadIconW
#define LoadCursor LoadCursorW
#define LoadBitmap LoadBitmapW
#define LoadImage LoadImageW
BOOL DestroyIcon(HICON icon);
BOOL DestroyCursor(HCURSOR cursor);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flicker, UINT flags);
constexpr UINT DI_NORMAL = 0x0003;
// The pixel size of a loaded bitmap or of the icon image that best fits (cx, cy).
BOOL GetBitmapSize(HBITMAP bitmap, SIZE* size);

// --- Dialogs (travik_controls) ----------------------------------------------------------------------------------
HWND CreateDialogIndirectParamW(HINSTANCE instance, const DialogTemplate* dialog, HWND parent, DLGPROC proc,
                                LPARAM init);
INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, const DialogTemplate* dialog, HWND parent, DLGPROC proc,
                                LPARAM init);
HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC proc, LPARAM init);
INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC proc, LPARAM init);
#define CreateDialogIndirectParam CreateDialogIndirectParamW
#define DialogBoxIndirectParam DialogBoxIndirectParamW
#define CreateDialogParam CreateDialogParamW
#define DialogBoxParam DialogBoxParamW
BOOL EndDialog(HWND dialog, INT_PTR result);
BOOL IsDialogMessageW(HWND dialog, LPMSG msg);
#define IsDialogMessage IsDialogMessageW
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
#define SendDlgItemMessage SendDlgItemMessageW
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
#define SetDlgItemText SetDlgItemTextW
BOOL MapDialogRect(HWND dialog, LPRECT rect);
LONG GetDialogBaseUnits();
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);

// --- Message box (travik_controls) ------------------------------------------------------------------------------
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
#define MessageBox MessageBoxW

// --- Colour dialog (travik_controls) ----------------------------------------------------------------------------
BOOL ChooseColorW(CHOOSECOLORW* choose);
#define ChooseColor ChooseColorW

// --- Common controls (travik_controls) --------------------------------------------------------------------------
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);
inline constexpr const wchar_t* TRACKBAR_CLASSW = L"msctls_trackbar32";
#define TRACKBAR_CLASS TRACKBAR_CLASSW

// --- Modules and resources --------------------------------------------------------------------------------------
// A program registers the resources it compiled into itself once at start-up; GetModuleHandleW(nullptr) then
// names that module, and LoadMenu, LoadIcon, LoadBitmap, DialogBoxParam and friends look resources up in it.
HINSTANCE RegisterResourceModule(const ResourceModule* resources);
HMODULE GetModuleHandleW(LPCWSTR name);
#define GetModuleHandle GetModuleHandleW
const ResourceModule* FindResourceModule(HINSTANCE instance);
DWORD GetLastError();
void SetLastError(DWORD error);
