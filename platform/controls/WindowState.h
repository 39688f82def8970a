#pragma once
// The private state of a standard control's window: one heap object per window, made when the window is created
// and deleted when it is destroyed, found again through a window property named for the class.

#include "WinUser.h"

#include <memory>

namespace travik::controls {

template <typename State>
State* StateOf(HWND hwnd) {
    return static_cast<State*>(GetPropW(hwnd, State::kPropertyName));
}

template <typename State>
State* AttachState(HWND hwnd, std::unique_ptr<State> state) {
    State* raw = state.release();
    if (!SetPropW(hwnd, State::kPropertyName, raw)) {
        delete raw;
        return nullptr;
    }
    return raw;
}

template <typename State>
void DestroyState(HWND hwnd) {
    delete static_cast<State*>(RemovePropW(hwnd, State::kPropertyName));
}

}  // namespace travik::controls
