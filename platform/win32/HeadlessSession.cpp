// A window-system session on the headless driver: input that is handled before the call returns, and virtual
// time that passes timer by timer.
#include "HeadlessSession.h"

#include "WindowSystem.h"
#include "WinUser.h"

#include <memory>

namespace Win32 {

namespace {

// More messages than any idle state needs; a loop that gets this far never becomes idle.
constexpr int kIdleLimit = 200000;

}  // namespace

HeadlessSession::HeadlessSession(const Backend::HeadlessOptions& options) {
    auto driver = std::make_unique<Backend::HeadlessDriver>(options);
    // The plain pointer has to be taken before the move, which leaves the unique_ptr empty.
    driver_ = driver.get();
    UseDriver(std::move(driver));
}

HeadlessSession::~HeadlessSession() {
    ShutdownWindowSystem();
}

bool HeadlessSession::runUntilIdle() {
    MSG msg;
    for (int i = 0; i < kIdleLimit; ++i) {
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            return true;
        // The quit message is recorded and the loop goes on, so messages queued behind it are
        // still handled. A later WM_QUIT replaces the stored code.
        if (msg.message == WM_QUIT) {
            quitSeen_ = true;
            quitCode_ = static_cast<int>(msg.wParam);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return false;
}

void HeadlessSession::advance(std::uint64_t ms) {
    std::uint64_t target = driver_->nowMs() + ms;
    // Work already queued runs first, so timers it sets or kills are taken into account below.
    runUntilIdle();
    for (;;) {
        std::optional<std::uint64_t> due = NextTimerDue();
        // The next due time is read anew in each round because handlers may change the timers. A
        // timer due exactly at the target still fires: with a period of 500, advance(2000) from 0
        // stops at 500, 1000, 1500 and 2000.
        if (!due || *due > target)
            break;
        // A timer may already be overdue; the unsigned difference would then wrap, so the clock is
        // left where it is.
        if (*due > driver_->nowMs())
            driver_->advanceClock(*due - driver_->nowMs());
        runUntilIdle();
    }
    // Covers the stretch after the last timer, so the clock reaches the target even when no timer
    // was due.
    if (target > driver_->nowMs())
        driver_->advanceClock(target - driver_->nowMs());
    runUntilIdle();
}

void HeadlessSession::moveTo(POINT screen) {
    driver_->movePointer({screen.x, screen.y});
    runUntilIdle();
}

void HeadlessSession::moveTo(HWND hwnd, POINT client) {
    ClientToScreen(hwnd, &client);
    moveTo(client);
}

void HeadlessSession::press(Backend::PointerButton button) {
    driver_->pressButton(button);
    runUntilIdle();
}

void HeadlessSession::release(Backend::PointerButton button) {
    driver_->releaseButton(button);
    runUntilIdle();
}

void HeadlessSession::click(POINT screen, Backend::PointerButton button) {
    // Each step is handled completely before the next, so the press meets the windows as the move
    // left them.
    moveTo(screen);
    press(button);
    release(button);
}

void HeadlessSession::click(HWND hwnd, POINT client, Backend::PointerButton button) {
    ClientToScreen(hwnd, &client);
    click(client, button);
}

void HeadlessSession::keyDown(int virtualKey) {
    driver_->pressKey(virtualKey);
    runUntilIdle();
}

void HeadlessSession::keyUp(int virtualKey) {
    driver_->releaseKey(virtualKey);
    runUntilIdle();
}

void HeadlessSession::key(int virtualKey) {
    keyDown(virtualKey);
    keyUp(virtualKey);
}

void HeadlessSession::type(const std::wstring& text) {
    driver_->typeText(text);
    runUntilIdle();
}

std::uint32_t HeadlessSession::pixel(POINT screen) const {
    return driver_->pixel({screen.x, screen.y});
}

std::uint32_t HeadlessSession::pixel(HWND hwnd, POINT client) const {
    ClientToScreen(hwnd, &client);
    return pixel(client);
}

bool HeadlessSession::saveScreen(const std::string& pngPath) const {
    return driver_->saveScreen(pngPath);
}

}  // namespace Win32
