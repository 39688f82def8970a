#pragma once
// A headless window-system session for the framework's tests, with a plain window class whose procedure
// records the messages that reach it: the "previous procedure" that subclassing must keep reaching.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Afx.h"
#include "HeadlessSession.h"

namespace MfcTest {

// Messages at or above this are answered by the plain procedure with 1000 + wParam, so a test can tell that the
// previous procedure produced a result.
constexpr UINT kAnswered = WM_APP;

struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

inline constexpr const wchar_t* kPlainClass = L"MfcTestPlain";
inline constexpr const wchar_t* kLogProperty = L"MfcTest.Log";

inline LRESULT PlainProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (auto* log = static_cast<std::vector<Seen>*>(GetPropW(hWnd, kLogProperty))) {
        log->push_back({message, wParam, lParam});
    }
    if (message >= kAnswered && message < kAnswered + 0x100) {
        return 1000 + static_cast<LRESULT>(wParam);
    }
    return DefWindowProcW(hWnd, message, wParam, lParam);
}

class HeadlessTest : public ::testing::Test {
protected:
    HeadlessTest() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &PlainProc;
        wc.lpszClassName = kPlainClass;
        RegisterClassW(&wc);
    }

    // A plain window: top-level popup, or a child with an id. Its messages are recorded in `seen`.
    HWND CreatePlain(HWND parent = nullptr, int id = 0, RECT rc = {10, 10, 210, 110}) {
        const DWORD style = (parent ? WS_CHILD : WS_POPUP) | WS_VISIBLE;
        HWND hWnd = CreateWindowExW(0, kPlainClass, L"", style, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                                    parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
        if (hWnd)
            SetPropW(hWnd, kLogProperty, &seen);
        return hWnd;
    }

    // How many recorded messages of the kind reached the plain procedure.
    int SeenCount(UINT message) const {
        return static_cast<int>(
            std::count_if(seen.begin(), seen.end(), [&](const Seen& s) { return s.message == message; }));
    }

    // Declared first so that it outlives the session, whose end still sends the windows their last messages.
    std::vector<Seen> seen;
    Win32::HeadlessSession session;
};

}  // namespace MfcTest
