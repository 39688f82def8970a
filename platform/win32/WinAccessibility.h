#pragma once
// Accessibility in the window system: the events a window or a control reports when what an assistive technology
// shows of it changes (NotifyWinEvent, with Win32's event constants), the queries a control answers about its
// role and value, the names of controls that show no text, and the one observer that hears the events and shares
// the user-interface thread's wait (the accessibility bridge of platform/a11y).
//
// Sections: events; queries controls answer; accessible names; the observer.

#include "TravikExport.h"
#include "WinTypes.h"

#include <poll.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// --- Events -----------------------------------------------------------------------------------------------------
constexpr DWORD EVENT_SYSTEM_ALERT = 0x0002;
constexpr DWORD EVENT_SYSTEM_FOREGROUND = 0x0003;
constexpr DWORD EVENT_OBJECT_CREATE = 0x8000;
constexpr DWORD EVENT_OBJECT_DESTROY = 0x8001;
constexpr DWORD EVENT_OBJECT_SHOW = 0x8002;
constexpr DWORD EVENT_OBJECT_HIDE = 0x8003;
constexpr DWORD EVENT_OBJECT_FOCUS = 0x8005;
constexpr DWORD EVENT_OBJECT_STATECHANGE = 0x800A;
constexpr DWORD EVENT_OBJECT_LOCATIONCHANGE = 0x800B;
constexpr DWORD EVENT_OBJECT_NAMECHANGE = 0x800C;
constexpr DWORD EVENT_OBJECT_VALUECHANGE = 0x800E;
constexpr LONG OBJID_CLIENT = -4;
constexpr LONG CHILDID_SELF = 0;

// Tells the observer, if one is installed, that something of the window an assistive technology shows changed.
// A control calls it for what the window system cannot see (a value, a check state, the entry of a menu that the
// keyboard or the pointer is on, as idChild = index + 1); the window system calls it
// for creation, destruction, visibility, focus, activation, enabling, text and moves. Does nothing without an
// observer or a session.
TRAVIK_API void NotifyWinEvent(DWORD event, HWND hwnd, LONG idObject, LONG idChild);

// --- Queries controls answer ------------------------------------------------------------------------------------
// What a window is for. A window that does not answer is a plain window (a top-level) or a panel (a child).
enum class AccessibleRole : int {
    Unknown = 0,
    Dialog,
    Alert,  // a message box
    PushButton,
    MenuButton,  // a push button that opens a popup menu
    ToggleButton,
    CheckBox,
    RadioButton,
    Grouping,
    Label,
    Slider,
    ToolTip,
    Menu,
};

struct ACCESSIBLEINFO {
    AccessibleRole role = AccessibleRole::Unknown;
    BOOL modal = FALSE;      // a dialog that runs a modal loop
    BOOL checkable = FALSE;  // buttons: BM_GETCHECK tells a check state
    // A control that shows its name other than as its window text (a slider's caption) puts it here.
    BOOL hasName = FALSE;
    wchar_t name[256] = {};
    int itemCount = 0;  // items that are not windows (a menu's entries), read with WM_GETACCESSIBLEITEM
};

// lParam: ACCESSIBLEINFO* to fill. Returns TRUE when the window filled it; DefWindowProc returns FALSE.
constexpr UINT WM_GETACCESSIBLEINFO = 0x03F0;

// A control with a value in a range (a slider).
struct ACCESSIBLEVALUE {
    double value = 0;
    double minimum = 0;
    double maximum = 0;
    double increment = 0;   // the smallest step the value takes
    wchar_t text[64] = {};  // the value as the control shows it
};

// lParam: ACCESSIBLEVALUE* to fill. Returns TRUE when the window has a value.
constexpr UINT WM_GETACCESSIBLEVALUE = 0x03F1;
// lParam: const double*, the value an assistive technology asks for. The control treats it as a change made by the
// user (rounded, held in the range, the parent notified). Returns TRUE when a value was stored, FALSE when it was
// refused (not a number, a disabled control, no value).
constexpr UINT WM_SETACCESSIBLEVALUE = 0x03F2;

// One item of a window that shows items that are not windows: a menu's entry.
struct ACCESSIBLEITEM {
    BOOL separator = FALSE;
    BOOL disabled = FALSE;
    BOOL checked = FALSE;
    BOOL hot = FALSE;        // the item the keyboard or the pointer is on
    RECT rect{};             // in the window's client coordinates
    wchar_t name[256] = {};  // without the mnemonic's ampersand
};

// wParam: the item's index; lParam: ACCESSIBLEITEM* to fill. TRUE when the item exists.
constexpr UINT WM_GETACCESSIBLEITEM = 0x03F3;
// wParam: the item's index. Chooses the item as a click on it would; TRUE when it could be chosen.
constexpr UINT WM_DOACCESSIBLEITEM = 0x03F4;

// --- Accessible names -------------------------------------------------------------------------------------------
// The name and description an assistive technology tells for a window that shows no text of its own (an image
// button), in place of its window text. Null or empty clears. FALSE for an unknown window.
TRAVIK_API BOOL SetAccessibleTextW(HWND hwnd, LPCWSTR name, LPCWSTR description);
#define SetAccessibleText SetAccessibleTextW
// What SetAccessibleTextW set; false when nothing was set (the window text is the name then).
TRAVIK_API bool GetAccessibleName(HWND hwnd, std::wstring* name);
TRAVIK_API bool GetAccessibleDescription(HWND hwnd, std::wstring* description);

// --- The observer -----------------------------------------------------------------------------------------------
namespace Win32 {

// Hears every NotifyWinEvent, and serves another library's event sources from the user-interface thread: before
// a blocking wait the window system asks for the descriptors to watch and for the time by which the wait must
// end; after it, it hands the descriptors back with what became ready. Between messages it lets the observer
// answer what has already arrived, without blocking.
class TRAVIK_API AccessibilityObserver {
public:
    virtual ~AccessibilityObserver() = default;
    // idChild: CHILDID_SELF for the window itself, n for its item n - 1 (a menu's entry).
    virtual void onWinEvent(DWORD event, HWND hwnd, LONG idChild) = 0;
    // timeoutMs: -1 waits as long as the window system likes; 0 or more caps the wait.
    virtual void prepareWait(std::vector<pollfd>& fds, int& timeoutMs) = 0;
    virtual void finishWait(std::span<const pollfd> fds) = 0;
    virtual void serve() = 0;
};

// Installs the observer of the current session, which owns it from here on (nullptr removes and destroys the one
// installed). The session destroys it when it ends, after its windows.
TRAVIK_API void SetAccessibilityObserver(std::unique_ptr<AccessibilityObserver> observer);
TRAVIK_API AccessibilityObserver* GetAccessibilityObserver();

}  // namespace Win32
