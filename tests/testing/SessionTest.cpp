// The test kit's Session as a test of a program's dialog uses it: the screen it asks for, input and virtual time
// that reach the program's windows, pixels and screenshots, and a clean start for every session.
#include "TravikTesting.h"
#include "Windows.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Travik::Testing::Button;
using Travik::Testing::Session;

// A top-level window in one colour that records what reaches it.
struct Recorder {
    std::vector<UINT> messages;
    std::wstring typed;
    int timers = 0;
};

// RGB keeps red in the low byte, so this COLORREF is 0x0040C020, while session.pixel gives alpha,
// red, green, blue: the same colour reads there as 0xFF20C040.
constexpr COLORREF kFill = RGB(0x20, 0xC0, 0x40);

// The window finds its Recorder through GWLP_USERDATA. That slot is still null while
// CreateWindowExW runs, so each case checks the pointer before it records. Messages without a
// case, WM_MOUSEMOVE among them, leave no trace in the Recorder.
LRESULT CALLBACK RecorderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* r = reinterpret_cast<Recorder*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_KEYDOWN:
        case WM_KEYUP:
            if (r != nullptr) {
                r->messages.push_back(message);
            }
            return 0;
        case WM_CHAR:
            if (r != nullptr) {
                r->typed += static_cast<wchar_t>(wParam);
            }
            return 0;
        case WM_TIMER:
            if (r != nullptr) {
                ++r->timers;
            }
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // BeginPaint validates the update region. Without it WM_PAINT would keep coming back
            // and the message loop would never run idle.
            HDC dc = BeginPaint(hwnd, &ps);
            HBRUSH brush = CreateSolidBrush(kFill);
            FillRect(dc, &ps.rcPaint, brush);
            DeleteObject(brush);
            EndPaint(hwnd, &ps);
            return 0;
        }
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// Stores only the address of r in the window, so the test reads the very object that RecorderProc
// fills.
HWND CreateRecorder(Recorder& r) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = RecorderProc;
    wc.lpszClassName = L"TravikTestingRecorder";
    RegisterClassW(&wc);
    // WS_POPUP gives no frame, so client (0, 0) is screen (50, 60). The screen points in the tests
    // rest on this: client (5, 5) is screen (55, 65).
    HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 50, 60, 200, 100, nullptr, nullptr,
                                nullptr, nullptr);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&r));
    return hwnd;
}

TEST(TestingSession, HasTheScreenItWasAskedFor) {
    Session session({.screenWidth = 640, .screenHeight = 480, .dpi = 144});
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
    HDC dc = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 144);
    ReleaseDC(nullptr, dc);
}

TEST(TestingSession, InputReachesTheWindowAndIsHandledBeforeTheCallReturns) {
    Session session;
    Recorder r;
    HWND hwnd = CreateRecorder(r);
    ASSERT_NE(hwnd, nullptr);
    ASSERT_TRUE(session.runUntilIdle());
    session.click(hwnd, {10, 10});
    session.moveTo(POINT{60, 70});  // screen coordinates: the window's client point (10, 10)
    session.press(Button::Right);
    session.release(Button::Right);
    // Key messages go to the window with the focus, and RecorderProc does not take it on a click.
    SetFocus(hwnd);
    session.key(VK_LEFT);
    // Compared before type() runs, because the typed characters would add their own WM_KEYDOWN and
    // WM_KEYUP to the list.
    EXPECT_EQ(r.messages, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_KEYDOWN, WM_KEYUP}));
    session.type(L"ok");  // as keys typed: each character its key down, WM_CHAR and key up
    EXPECT_EQ(r.typed, L"ok");
}

TEST(TestingSession, TimeIsVirtualAndTimersFireOncePerPeriod) {
    Session session;
    Recorder r;
    HWND hwnd = CreateRecorder(r);
    const std::uint64_t start = session.now();
    ASSERT_NE(SetTimer(hwnd, 1, 100, nullptr), 0u);
    // With a period of 100 the timer is due at 100, 200 and 300; the last 50 ms complete no
    // period, hence 3.
    session.advance(350);
    EXPECT_EQ(r.timers, 3);
    EXPECT_EQ(session.now() - start, 350u);
    PostQuitMessage(7);
    ASSERT_TRUE(session.runUntilIdle());
    EXPECT_TRUE(session.quitSeen());
    EXPECT_EQ(session.quitCode(), 7);
}

TEST(TestingSession, ReadsPixelsAndSavesTheScreen) {
    Session session({.screenWidth = 320, .screenHeight = 200});
    Recorder r;
    HWND hwnd = CreateRecorder(r);
    ASSERT_TRUE(session.runUntilIdle());
    EXPECT_EQ(session.pixel(hwnd, {5, 5}), 0xFF20C040u);
    EXPECT_EQ(session.pixel(POINT{55, 65}), 0xFF20C040u);
    EXPECT_NE(session.pixel(POINT{10, 10}), 0xFF20C040u);  // the desktop, outside the window
    // The process id keeps test runs that share the temporary folder from writing the same file.
    const fs::path png = fs::temp_directory_path() / ("travik-testing-" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(session.savePng(png.string()));
    EXPECT_GT(fs::file_size(png), 0u);
    fs::remove(png);
    EXPECT_FALSE(session.savePng("/nonexistent-folder/screen.png"));
}

TEST(TestingSession, EachSessionStartsWithoutTheWindowsOfTheLast) {
    HWND left = nullptr;
    // Declared outside the block so that it outlives the first session, whose window still points
    // to it when that session ends.
    Recorder r;
    {
        Session first;
        left = CreateRecorder(r);  // never destroyed by the test
        ASSERT_TRUE(IsWindow(left));
    }
    Session second;
    // Asked before the second session creates a window, since a new window could be given the same
    // handle value.
    EXPECT_FALSE(IsWindow(left));
    EXPECT_EQ(GetTopWindow(nullptr), nullptr);
}

}  // namespace
