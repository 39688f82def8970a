// What a window does with a message its procedure hands on: the default processing.
#include "internal/Internal.h"

#include <algorithm>
#include <cstring>

namespace Win32::detail {

namespace {

// Stores the text before telling the driver and the accessibility observer, so whoever reads it
// back on the notification gets the new value. Null counts as empty, and a window without a
// surface has no title to update.
LRESULT SetText(Window& w, LPCWSTR text) {
    w.text = text != nullptr ? text : L"";
    if (w.surface != 0)
        System().driver().setTitle(w.surface, w.text);
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, w.handle, OBJID_CLIENT, CHILDID_SELF);
    return TRUE;
}

LRESULT GetText(const Window& w, WPARAM size, LPARAM buffer) {
    auto* out = reinterpret_cast<wchar_t*>(buffer);
    // The zero test also protects the subtraction below, where size - 1 would wrap to a huge
    // count.
    if (out == nullptr || size == 0)
        return 0;
    // The size includes the terminator: "Hello" with a size of 4 copies "Hel" plus the null and
    // returns 3.
    std::size_t count = std::min<std::size_t>(w.text.size(), size - 1);
    std::copy_n(w.text.data(), count, out);
    out[count] = L'\0';
    return static_cast<LRESULT>(count);
}

LRESULT SetIcon(Window& w, WPARAM which, HICON icon) {
    // Every value other than ICON_BIG selects the small icon.
    HICON& slot = which == ICON_BIG ? w.iconBig : w.iconSmall;
    HICON old = slot;
    slot = icon;
    PushIcons(w);
    return reinterpret_cast<LRESULT>(old);
}

LRESULT EraseBackground(const Window& w, HDC dc) {
    // The answer 0 tells the sender that the background was not erased, as when the class has no
    // brush.
    if (w.cls == nullptr || w.cls->background == nullptr)
        return 0;
    RECT client{0, 0, Width(w.rect), Height(w.rect)};
    return FillRect(dc, &client, w.cls->background) != FALSE ? 1 : 0;
}

void ReportPosition(HWND hwnd, const WINDOWPOS* pos) {
    if (pos == nullptr)
        return;
    Window* w = System().window(hwnd);
    if (w == nullptr)
        return;
    // The rectangle is copied because a WM_MOVE handler may move or destroy the window; WM_SIZE
    // then still reports the size from the start of this call.
    RECT r = w->rect;
    // Coordinates travel as 16-bit words: a left edge of -5 is sent as 0xFFFB, and the receiver
    // must sign-extend it.
    if ((pos->flags & SWP_NOMOVE) == 0)
        Send(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(r.left), static_cast<WORD>(r.top)));
    // The window is looked up again because the WM_MOVE handler may have destroyed it, and w would
    // then dangle.
    if ((pos->flags & SWP_NOSIZE) == 0 && System().window(hwnd) != nullptr) {
        // Minimized is tested first, so a maximized window that has been minimized reports
        // SIZE_MINIMIZED.
        WPARAM kind = w->minimized ? SIZE_MINIMIZED : (w->style & WS_MAXIMIZE) != 0 ? SIZE_MAXIMIZED : SIZE_RESTORED;
        Send(hwnd, WM_SIZE, kind, MAKELPARAM(static_cast<WORD>(Width(r)), static_cast<WORD>(Height(r))));
    }
}

LRESULT SystemCommand(HWND hwnd, WPARAM command) {
    // The low four bits of a system command are reserved for the system, so they are masked off:
    // 0xF063 is still SC_CLOSE (0xF060).
    switch (command & 0xFFF0) {
        case SC_CLOSE:
            return Send(hwnd, WM_CLOSE, 0, 0);
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            return 0;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_SHOWMAXIMIZED);
            return 0;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            return 0;
        default:
            return 0;
    }
}

}  // namespace

void PushIcons(const Window& w) {
    if (w.surface == 0)
        return;
    std::vector<cairo_surface_t*> images = IconImages(w.iconBig);
    // The big icon's images come first, and an image shared by both icons is handed to the driver
    // once.
    for (cairo_surface_t* s : IconImages(w.iconSmall)) {
        if (std::find(images.begin(), images.end(), s) == images.end())
            images.push_back(s);
    }
    System().driver().setIcon(w.surface, images);
}

}  // namespace Win32::detail

using namespace Win32::detail;

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowSystem& ws = System();
    Window* w = ws.window(hwnd);
    // An unknown or already destroyed window answers 0 to every message.
    if (w == nullptr)
        return 0;
    switch (message) {
        case WM_NCCREATE: {
            auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            if (cs != nullptr && cs->lpszName != nullptr)
                SetText(*w, cs->lpszName);
            // TRUE lets the creation go on; 0 from WM_NCCREATE would cancel it.
            return TRUE;
        }
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // Nothing is drawn, but the BeginPaint and EndPaint pair validates the update region,
            // so WM_PAINT doesn't repeat.
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return EraseBackground(*w, reinterpret_cast<HDC>(wParam));
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_SETTEXT:
            return SetText(*w, reinterpret_cast<LPCWSTR>(lParam));
        case WM_GETTEXT:
            return GetText(*w, wParam, lParam);
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(w->text.size());
        case WM_SETICON:
            return SetIcon(*w, wParam, reinterpret_cast<HICON>(lParam));
        case WM_GETICON:
            return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? w->iconBig : w->iconSmall);
        case WM_WINDOWPOSCHANGED:
            ReportPosition(hwnd, reinterpret_cast<const WINDOWPOS*>(lParam));
            return 0;
        case WM_ACTIVATE:
            // An activated window takes the keyboard focus itself unless it is minimized. A window
            // that wants the focus in one of its controls handles WM_ACTIVATE.
            if (LOWORD(wParam) != WA_INACTIVE && !w->minimized)
                SetFocus(hwnd);
            return 0;
        case WM_MOUSEACTIVATE:
            // A child asks its parent first, so that a dialog decides for its controls.
            if (w->parent != nullptr) {
                LRESULT answer = Send(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
                // A parent's 0 counts as no decision, and the child then answers MA_ACTIVATE
                // itself.
                if (answer != 0)
                    return answer;
            }
            return MA_ACTIVATE;
        case WM_SYSCOMMAND:
            return SystemCommand(hwnd, wParam);
        case WM_SYSKEYDOWN:
            // VK_F1 + 3 is F4, and bit 29 of lParam is set while Alt is held down, so this is
            // Alt+F4. The close command is posted to the top-level window, so it runs after the
            // key message has been dealt with.
            if (wParam == static_cast<WPARAM>(VK_F1 + 3) && (lParam & (1 << 29)) != 0) {
                HWND top = TopLevelOf(hwnd);
                if (top != nullptr)
                    Post(top, WM_SYSCOMMAND, SC_CLOSE, 0);
            }
            return 0;
        case WM_NCHITTEST:
            return HTCLIENT;
        case WM_CANCELMODE:
            // Capture held by another window is left alone.
            if (ws.capture == hwnd)
                ReleaseCapture();
            return 0;
        case WM_QUERYDRAGICON:
            return reinterpret_cast<LRESULT>(w->iconBig != nullptr ? w->iconBig : w->iconSmall);
        default:
            return 0;
    }
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null procedure answers 0 instead of being called.
    if (proc == nullptr)
        return 0;
    return proc(hwnd, message, wParam, lParam);
}
