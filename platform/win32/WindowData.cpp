// A window's data: its procedure (subclassing), styles, id, user data, extra bytes, owner, and its text.
#include "internal/Internal.h"

#include <cstring>

using namespace Win32::detail;

namespace {

// The window's extra bytes at index, or null when a LONG_PTR does not fit there.
unsigned char* ExtraAt(Window& w, int index) {
    // The negative test comes first because the cast would turn -1 into a huge unsigned value.
    // With an 8-byte LONG_PTR and 12 extra bytes, index 4 still fits (4 + 8 = 12) and index 5 does
    // not.
    if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > w.extra.size())
        return nullptr;
    return w.extra.data() + index;
}

void ChangeExStyle(Window& w, DWORD exStyle) {
    // Topmost status changes only through SetWindowPos, as on the original system.
    exStyle = (exStyle & ~WS_EX_TOPMOST) | (w.exStyle & WS_EX_TOPMOST);
    // The XOR below leaves just the bits that differ, so the shape is pushed again only when the
    // layered or transparent bit of a top-level window really changed.
    DWORD old = w.exStyle;
    w.exStyle = exStyle;
    if (IsTopLevel(w) && ((old ^ exStyle) & (WS_EX_LAYERED | WS_EX_TRANSPARENT)) != 0)
        PushShape(w);
}

void ChangeOwner(Window& w, HWND owner) {
    if (!IsTopLevel(w))
        return;
    // Owners are always top-level windows: given a button's handle, the window that holds the
    // button becomes the owner.
    HWND top = TopLevelOf(owner);
    // A window that would end up owning itself gets no owner instead.
    w.owner = top != w.handle ? top : nullptr;
    NormaliseStack();
    SyncStack();
}

}  // namespace

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
    if (NoSession())
        return 0;
    WindowSystem& ws = System();
    Window* w = ws.window(hwnd);
    if (w == nullptr) {
        Fail(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // A previous value of 0 is a valid answer, so the error is cleared first. A caller that gets 0
    // can then tell success from failure by the last error.
    ws.lastError = ERROR_SUCCESS;
    LONG_PTR old = 0;
    switch (index) {
        case GWLP_WNDPROC:
            old = reinterpret_cast<LONG_PTR>(w->proc);
            // This replaces the procedure of one window; its class keeps its own. The old one is
            // returned so that the new procedure can pass messages on to it.
            w->proc = reinterpret_cast<WNDPROC>(value);
            return old;
        case GWL_STYLE:
            old = static_cast<LONG_PTR>(w->style);
            w->style = static_cast<DWORD>(value);
            return old;
        case GWL_EXSTYLE:
            old = static_cast<LONG_PTR>(w->exStyle);
            ChangeExStyle(*w, static_cast<DWORD>(value));
            return old;
        case GWLP_ID:
            old = w->id;
            w->id = value;
            return old;
        case GWLP_USERDATA:
            old = w->userData;
            w->userData = value;
            return old;
        case GWLP_HINSTANCE:
            old = reinterpret_cast<LONG_PTR>(w->instance);
            w->instance = reinterpret_cast<HINSTANCE>(value);
            return old;
        case GWLP_HWNDPARENT:
            old = reinterpret_cast<LONG_PTR>(w->owner);
            // The old owner is read before this call, which overwrites it. For a child window the
            // call changes nothing.
            ChangeOwner(*w, reinterpret_cast<HWND>(value));
            return old;
        default:
            // The named indices are negative, so an index of 0 or more lands here and addresses
            // the window's extra bytes.
            if (unsigned char* at = ExtraAt(*w, index)) {
                // The index need not be a multiple of the size of LONG_PTR, so the value is copied
                // bytewise rather than through a cast pointer. The old value must be read before
                // the next copy overwrites it.
                std::memcpy(&old, at, sizeof old);
                std::memcpy(at, &value, sizeof value);
                return old;
            }
            Fail(ERROR_INVALID_INDEX);
            return 0;
    }
}

// Unlike the setter, this does not clear the last error, so a caller that must tell a stored 0
// from a failure has to clear it beforehand.
LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
    if (NoSession())
        return 0;
    WindowSystem& ws = System();
    Window* w = ws.window(hwnd);
    if (w == nullptr) {
        Fail(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (index) {
        case GWLP_WNDPROC:
            return reinterpret_cast<LONG_PTR>(w->proc);
        case GWL_STYLE:
            return static_cast<LONG_PTR>(w->style);
        case GWL_EXSTYLE:
            return static_cast<LONG_PTR>(w->exStyle);
        case GWLP_ID:
            return w->id;
        case GWLP_USERDATA:
            return w->userData;
        case GWLP_HINSTANCE:
            return reinterpret_cast<LONG_PTR>(w->instance);
        case GWLP_HWNDPARENT:
            // A child answers with its parent, and a window without a parent with its owner, or
            // null if it has neither.
            return reinterpret_cast<LONG_PTR>(w->parent != nullptr ? w->parent : w->owner);
        default:
            if (unsigned char* at = ExtraAt(*w, index)) {
                LONG_PTR value = 0;
                std::memcpy(&value, at, sizeof value);
                return value;
            }
            Fail(ERROR_INVALID_INDEX);
            return 0;
    }
}

// --- Text -------------------------------------------------------------------------------------------------------
// Window texts go through the window's procedure, so that a control keeping its text elsewhere answers itself.
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
    if (System().window(hwnd) == nullptr) {
        Fail(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // A null text travels as an empty string, so the window procedure receives a valid pointer
    // either way.
    return Send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : L"")) != 0 ? TRUE : FALSE;
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int size) {
    if (buffer == nullptr || size <= 0)
        return 0;
    // The buffer is ended before anything else can fail, so the caller finds an empty string even
    // when the window does not exist.
    buffer[0] = L'\0';
    if (System().window(hwnd) == nullptr)
        return 0;
    return static_cast<int>(Send(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hwnd) {
    if (System().window(hwnd) == nullptr)
        return 0;
    return static_cast<int>(Send(hwnd, WM_GETTEXTLENGTH, 0, 0));
}
