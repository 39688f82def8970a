#pragma once
// What the controls tests share: a headless session with the common controls registered, steps that run inside
// modal loops, pointer and key input for those steps, a dialog procedure that records what reaches it, and a test
// dialog template with every kind of control.
//
// Modal loops (dialogs, menus, message boxes, the colour dialog) run inside the call under test, so their input
// comes from the headless driver's script: each step runs when the loop that is running has dealt with the
// previous step's input, timers and paints. When the steps are used up the driver starves the loop, which ends.

#include "HeadlessSession.h"
#include "WinUser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace controls_test {

// Steps run one per idle wait of whatever loop is running.
class Steps {
public:
    using Step = std::function<void()>;
    Steps& Then(Step step) {
        steps_.push_back(std::move(step));
        return *this;
    }
    void Install(Backend::HeadlessDriver& driver) {
        driver.setScript([this](Backend::HeadlessDriver&) {
            if (next_ >= steps_.size()) {
                return false;
            }
            Step step = steps_[next_++];
            step();
            return true;
        });
    }
    bool Finished() const { return next_ == steps_.size(); }
    std::size_t Run() const { return next_; }

private:
    std::vector<Step> steps_;
    std::size_t next_ = 0;
};

// The window's rectangle on the screen.
inline RECT ScreenRect(HWND hwnd) {
    RECT rc{};
    GetWindowRect(hwnd, &rc);
    return rc;
}

inline POINT Center(HWND hwnd) {
    RECT rc = ScreenRect(hwnd);
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

// A client point of the window on the screen.
inline POINT ScreenPoint(HWND hwnd, POINT client) {
    ClientToScreen(hwnd, &client);
    return client;
}

// Input queued on the driver from inside a step (delivered by the loop's next wait).
class Input {
public:
    explicit Input(Backend::HeadlessDriver& driver) : driver_(driver) {}
    void MoveTo(POINT screen) { driver_.movePointer({screen.x, screen.y}); }
    void Click(POINT screen, Backend::PointerButton button = Backend::PointerButton::Left) {
        MoveTo(screen);
        driver_.pressButton(button);
        driver_.releaseButton(button);
        // Keeps the next click from being a double click.
        driver_.advanceClock(1000);
    }
    void Click(HWND hwnd) { Click(Center(hwnd)); }
    void Key(int virtualKey) {
        driver_.pressKey(virtualKey);
        driver_.releaseKey(virtualKey);
    }
    void ShiftKey(int virtualKey) {
        driver_.pressKey(VK_SHIFT);
        Key(virtualKey);
        driver_.releaseKey(VK_SHIFT);
    }

private:
    Backend::HeadlessDriver& driver_;
};

// What a recording dialog procedure saw. The procedure ends the dialog on IDOK, IDCANCEL and on any command
// listed in endOn.
struct DialogLog {
    std::vector<std::pair<int, int>> commands;  // (id, notification code)
    std::vector<UINT> notifications;            // WM_NOTIFY codes
    std::vector<int> endOn;
    HWND dialog = nullptr;
    bool focusFirst = true;  // what WM_INITDIALOG returns
    LRESULT notifyResult = 0;
    int timerTicks = 0;  // WM_TIMER of the dialog's own timers
    std::function<void(HWND)> onInit;
};

INT_PTR CALLBACK RecordingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// A dialog with every kind of control; ids below.
const DialogTemplate& EveryControlTemplate();
enum EveryControlId : int {
    kPushId = 101,
    kSecondPushId = 102,
    kPushLikeId = 103,
    kCheckId = 104,
    kRadio1Id = 105,
    kRadio2Id = 106,
    kStaticId = 107,
    kBorderedStaticId = 108,
    kTrackbarId = 109,
    kNoTabTrackbarId = 110,
    kGroupId = 111,
    kDisabledId = 112,
    kImageId = 113,
};

// The composed screen's pixel as 0xRRGGBB.
inline std::uint32_t Rgb(std::uint32_t argb) {
    return argb & 0x00FFFFFF;
}

// How many pixels of the rectangle (screen coordinates) differ from the colour by more than the tolerance.
int PixelsUnlike(Backend::HeadlessDriver& driver, RECT screen, std::uint32_t rgb, int tolerance = 24);

}  // namespace controls_test
