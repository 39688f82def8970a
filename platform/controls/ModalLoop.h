#pragma once
// The nested message loop of modal windows (dialogs, message boxes, the colour dialog, popup menus).
//
// It runs over the one queue of the thread, so timers and paints of every other window go on while it runs. When
// the queue runs empty it tells the owner with WM_ENTERIDLE, as the original platform does.

#include "WinUser.h"

#include <functional>

namespace travik::controls {

enum class LoopEnd { Finished, Quit };

struct ModalLoopHooks {
    // Checked before every message; the loop ends when it returns true.
    std::function<bool()> finished;
    // Offered every message first; true means it was handled and is not dispatched.
    std::function<bool(MSG&)> filter;
};

// Runs until hooks.finished() or WM_QUIT (which is posted again for the loop outside).
LoopEnd RunModalLoop(HWND owner, WPARAM idleReason, HWND idleWindow, const ModalLoopHooks& hooks);

}  // namespace travik::controls
