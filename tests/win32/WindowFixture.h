#pragma once
// The fixture of the window-system tests: a headless session, one window class whose procedure records every
// message and paints its window in a solid colour, and per-window handlers that a test installs.

#include "HeadlessSession.h"
#include "WindowSystem.h"
#include "WinUser.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace win32test {

struct Logged {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The screen colour a COLORREF fill shows as (0xAARRGGBB).
constexpr std::uint32_t Argb(COLORREF c) {
    return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

class WindowTest : public ::testing::Test {
protected:
    using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

    WindowTest() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = kClass;
        RegisterClassW(&wc);
    }
    // The windows go while the records their procedure writes to still exist.
    ~WindowTest() override { Win32::ShutdownWindowSystem(); }

    // A top-level window (screen rectangle) or a child (rectangle in the parent's client area), painting itself
    // in its fill colour. Shown unless the style says otherwise.
    HWND topLevel(RECT r, COLORREF fill, DWORD style = WS_POPUP | WS_VISIBLE, DWORD exStyle = 0) {
        return make(r, fill, style, exStyle, nullptr, 0);
    }
    HWND child(HWND parent, RECT r, COLORREF fill, int id = 0, DWORD extraStyle = 0, DWORD exStyle = 0) {
        return make(r, fill, WS_CHILD | WS_VISIBLE | extraStyle, exStyle, parent, id);
    }

    void on(HWND hwnd, Handler handler) { handlers_[hwnd] = std::move(handler); }
    void fill(HWND hwnd, COLORREF colour) { fills_[hwnd] = colour; }

    // The recorded messages of one kind (of one window, when given), in order.
    std::vector<Logged> messages(UINT message, HWND hwnd = nullptr) const {
        std::vector<Logged> out;
        for (const Logged& m : log) {
            if (m.message == message && (hwnd == nullptr || m.hwnd == hwnd))
                out.push_back(m);
        }
        return out;
    }
    std::size_t count(UINT message, HWND hwnd = nullptr) const { return messages(message, hwnd).size(); }

    Win32::HeadlessSession session;
    std::vector<Logged> log;
    static constexpr const wchar_t* kClass = L"TestWindow";

private:
    HWND make(RECT r, COLORREF fill, DWORD style, DWORD exStyle, HWND parent, int id) {
        pendingFill_ = fill;
        HWND hwnd = CreateWindowExW(exStyle, kClass, L"", style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                    parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, this);
        session.runUntilIdle();
        return hwnd;
    }

    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
            auto* self = static_cast<WindowTest*>(cs->lpCreateParams);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
            self->fills_[hwnd] = self->pendingFill_;
        }
        auto* self = reinterpret_cast<WindowTest*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self == nullptr)
            return DefWindowProcW(hwnd, message, wParam, lParam);
        self->log.push_back({hwnd, message, wParam, lParam});
        auto handler = self->handlers_.find(hwnd);
        if (handler != self->handlers_.end()) {
            Handler copy = handler->second;  // the handler may replace itself
            if (std::optional<LRESULT> result = copy(hwnd, message, wParam, lParam))
                return *result;
        }
        switch (message) {
            case WM_PAINT: {
                PAINTSTRUCT ps;
                HDC dc = BeginPaint(hwnd, &ps);
                RECT client;
                GetClientRect(hwnd, &client);
                HBRUSH brush = CreateSolidBrush(self->fills_[hwnd]);
                FillRect(dc, &client, brush);
                DeleteObject(brush);
                EndPaint(hwnd, &ps);
                return 0;
            }
            case WM_ERASEBKGND:
                return 1;
            case WM_NCDESTROY:
                self->handlers_.erase(hwnd);
                break;
            default:
                break;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    COLORREF pendingFill_ = 0;
    std::map<HWND, COLORREF> fills_;
    std::map<HWND, Handler> handlers_;
};

}  // namespace win32test
