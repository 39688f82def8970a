#pragma once
// A window-system session on the headless driver, for tests and scripted runs.
//
// The constructor installs a new headless driver (Win32::UseDriver) and the destructor ends the session
// (Win32::ShutdownWindowSystem), so every session starts with no windows, classes, timers or resources.
//
// The input helpers queue input on the driver and then run the message loop until it is idle, so that when they
// return every message the input caused has been handled and every window it invalidated has been painted:
//
//     Win32::HeadlessSession session;
//     HWND w = CreateWindowExW(...);
//     session.click(w, {10, 10});
//     EXPECT_EQ(session.pixel(w, {10, 10}), 0xFF00FF00u);
//     session.advance(2000);   // timers fire as they fall due, once per period
//
// Code that runs its own modal loop gets its input from the driver's script instead (HeadlessDriver::setScript).

#include "TravikExport.h"
#include "HeadlessDriver.h"
#include "WinTypes.h"

#include <cstdint>
#include <string>

namespace Win32 {

class TRAVIK_API HeadlessSession {
public:
    explicit HeadlessSession(const Backend::HeadlessOptions& options = {});
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    Backend::HeadlessDriver& driver() { return *driver_; }

    // Dispatches until nothing is queued, nothing needs painting and no timer is due. Returns false when the
    // loop had to stop because it never became idle (a window that invalidates itself in every paint, messages
    // that post each other forever).
    bool runUntilIdle();
    // Lets virtual time pass, stopping at each timer's due time so that every timer fires once per period.
    void advance(std::uint64_t ms);
    // Whether a WM_QUIT reached runUntilIdle (PostQuitMessage, or a loop the driver starved), and its code.
    bool quitSeen() const { return quitSeen_; }
    int quitCode() const { return quitCode_; }

    // Pointer input in screen coordinates, or in a window's client coordinates.
    void moveTo(POINT screen);
    void moveTo(HWND hwnd, POINT client);
    void press(Backend::PointerButton button = Backend::PointerButton::Left);
    void release(Backend::PointerButton button = Backend::PointerButton::Left);
    void click(POINT screen, Backend::PointerButton button = Backend::PointerButton::Left);
    void click(HWND hwnd, POINT client, Backend::PointerButton button = Backend::PointerButton::Left);
    // Keys by virtual-key code: down, up, or both.
    void keyDown(int virtualKey);
    void keyUp(int virtualKey);
    void key(int virtualKey);
    void type(const std::wstring& text);

    // The composed screen, 0xAARRGGBB: at a screen point, or at a point of a window's client area.
    std::uint32_t pixel(POINT screen) const;
    std::uint32_t pixel(HWND hwnd, POINT client) const;
    bool saveScreen(const std::string& pngPath) const;

private:
    Backend::HeadlessDriver* driver_ = nullptr;  // owned by the window system
    bool quitSeen_ = false;
    int quitCode_ = 0;
};

}  // namespace Win32
