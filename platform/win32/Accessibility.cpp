// Accessibility: the events handed to the installed observer, and the names given to windows that show no text.
#include "internal/Internal.h"

using namespace Win32::detail;

void NotifyWinEvent(DWORD event, HWND hwnd, LONG idObject, LONG idChild) {
    static_cast<void>(idObject);
    WindowSystem* ws = SystemIfRunning();
    if (ws == nullptr || ws->accessibility == nullptr)
        return;
    ws->accessibility->onWinEvent(event, hwnd, idChild);
}

BOOL SetAccessibleTextW(HWND hwnd, LPCWSTR name, LPCWSTR description) {
    if (NoSession())
        return FALSE;
    Window* w = System().window(hwnd);
    if (w == nullptr) {
        Fail(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    auto text = [](LPCWSTR s) -> std::optional<std::wstring> {
        if (s == nullptr || *s == L'\0')
            return std::nullopt;
        return std::wstring(s);
    };
    w->accessibleName = text(name);
    w->accessibleDescription = text(description);
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, hwnd, OBJID_CLIENT, CHILDID_SELF);
    return TRUE;
}

bool GetAccessibleName(HWND hwnd, std::wstring* name) {
    Window* w = NoSession() ? nullptr : System().window(hwnd);
    if (w == nullptr || !w->accessibleName)
        return false;
    if (name != nullptr)
        *name = *w->accessibleName;
    return true;
}

bool GetAccessibleDescription(HWND hwnd, std::wstring* description) {
    Window* w = NoSession() ? nullptr : System().window(hwnd);
    if (w == nullptr || !w->accessibleDescription)
        return false;
    if (description != nullptr)
        *description = *w->accessibleDescription;
    return true;
}

namespace Win32 {

void SetAccessibilityObserver(std::unique_ptr<AccessibilityObserver> observer) {
    // The old one is destroyed after the new one is in place, so that nothing reaches a half-destroyed observer.
    std::unique_ptr<AccessibilityObserver> old = std::move(System().accessibility);
    System().accessibility = std::move(observer);
}

AccessibilityObserver* GetAccessibilityObserver() {
    WindowSystem* ws = SystemIfRunning();
    return ws != nullptr ? ws->accessibility.get() : nullptr;
}

}  // namespace Win32
