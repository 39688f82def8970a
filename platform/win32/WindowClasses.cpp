// Window classes: registration, look-up by name or atom, and what a class tells about itself.
//
// Class names compare without regard to case. Every class is known to the whole program, whatever module
// registered it.
#include "internal/Internal.h"

#include <algorithm>
#include <cwctype>

namespace Win32::detail {

namespace {

// Registration, look-up and removal must all build their key here. If one of them skipped it,
// "Button" and "BUTTON" would stop meeting in the map.
std::wstring Lower(std::wstring_view name) {
    std::wstring key(name);
    for (wchar_t& c : key)
        c = static_cast<wchar_t>(std::towlower(c));
    return key;
}

}  // namespace

std::shared_ptr<WindowClass> FindClass(LPCWSTR nameOrAtom) {
    if (nameOrAtom == nullptr)
        return nullptr;
    WindowSystem& ws = System();
    // An atom arrives as a small integer in the pointer itself, so it has to be caught before the
    // value is read as a string.
    if (IS_INTRESOURCE(nameOrAtom)) {
        auto atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(nameOrAtom));
        // The map is keyed by folded name, so an atom needs a walk over the classes.
        for (const auto& [key, cls] : ws.classes) {
            if (cls->atom == atom)
                return cls;
        }
        return nullptr;
    }
    auto it = ws.classes.find(Lower(nameOrAtom));
    return it == ws.classes.end() ? nullptr : it->second;
}

}  // namespace Win32::detail

using namespace Win32::detail;

ATOM RegisterClassW(const WNDCLASSW* wc) {
    if (wc == nullptr || wc->lpszClassName == nullptr || IS_INTRESOURCE(wc->lpszClassName) ||
        wc->lpszClassName[0] == L'\0') {
        Fail(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WindowSystem& ws = System();
    std::wstring key = Lower(wc->lpszClassName);
    if (ws.classes.count(key) != 0) {
        Fail(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    // 0xFFFF is never handed out, which keeps the counter within the 16 bits of an ATOM and leaves
    // 0 free to mean failure.
    if (ws.nextAtom == 0xFFFF) {
        Fail(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    auto cls = std::make_shared<WindowClass>();
    cls->name = wc->lpszClassName;
    cls->style = wc->style;
    cls->proc = wc->lpfnWndProc;
    cls->classExtra = std::max(0, wc->cbClsExtra);
    // A negative request becomes 0 and one of 50000 becomes 40000. NewRecord allocates this many
    // bytes for every window of the class.
    cls->windowExtra = std::clamp(wc->cbWndExtra, 0, 40000);
    cls->instance = wc->hInstance;
    cls->icon = wc->hIcon;
    cls->cursor = wc->hCursor;
    cls->background = wc->hbrBackground;
    if (wc->lpszMenuName != nullptr && !IS_INTRESOURCE(wc->lpszMenuName))
        cls->menuName = wc->lpszMenuName;
    // Atoms only count upwards; unregistering a class does not give its atom back for reuse.
    cls->atom = ws.nextAtom++;
    ws.classes[key] = cls;
    return cls->atom;
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
    if (NoSession())
        return 0;
    std::shared_ptr<WindowClass> cls = FindClass(className);
    if (!cls) {
        Fail(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // Enter raises this count and Free lowers it, so a class stays registered until its last
    // window's record is freed.
    if (cls->windows > 0) {
        Fail(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    // The key comes from the class's own name, because className may have been an atom.
    System().classes.erase(Lower(cls->name));
    return TRUE;
}

// The name pointer handed back points into the class record, so it holds only while that record
// lives.
BOOL GetClassInfoW(HINSTANCE, LPCWSTR className, WNDCLASSW* wc) {
    std::shared_ptr<WindowClass> cls = FindClass(className);
    if (!cls || wc == nullptr) {
        Fail(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    *wc = WNDCLASSW{cls->style, cls->proc,   cls->classExtra, cls->windowExtra, cls->instance,
                    cls->icon,  cls->cursor, cls->background, nullptr,          cls->name.c_str()};
    return TRUE;
}

int GetClassNameW(HWND hwnd, LPWSTR buffer, int size) {
    Window* w = System().window(hwnd);
    if (w == nullptr || buffer == nullptr || size <= 0 || !w->cls) {
        Fail(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    const std::wstring& name = w->cls->name;
    // One place is kept for the terminator: for "Button" and a size of 5, four characters are
    // copied and 4 is returned. The test above rejects sizes below 1, so the subtraction cannot
    // wrap.
    std::size_t count = std::min<std::size_t>(name.size(), static_cast<std::size_t>(size) - 1);
    std::copy_n(name.data(), count, buffer);
    buffer[count] = L'\0';
    return static_cast<int>(count);
}
