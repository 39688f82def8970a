/*
 * Joins a bit for each keycode that is down with two tables that turn keycodes into virtual keys.
 * Press, Release and Assign change only the bits and LoadMapping only the tables, so a key held
 * across a new mapping stays down under its new meaning. IsDown reads both.
 */
#include "X11KeyState.h"

#include "X11Keys.h"

#include <X11/XKBlib.h>

namespace Backend::x11 {

void KeyState::LoadMapping(Display* display) {
    int low = 0;
    int high = 0;
    XDisplayKeycodes(display, &low, &high);
    virtualKeys_.fill(0);
    sidedKeys_.fill(0);
    for (int keycode = low; keycode <= high && keycode < static_cast<int>(kKeycodes); ++keycode) {
        // The unshifted symbol of the first group names the key, as the key's label does.
        const KeySym keysym = XkbKeycodeToKeysym(display, static_cast<KeyCode>(keycode), 0, 0);
        virtualKeys_[keycode] = VirtualKeyFromKeysym(keysym);
        sidedKeys_[keycode] = SidedVirtualKeyFromKeysym(keysym);
    }
}

bool KeyState::Press(unsigned keycode) {
    if (keycode >= kKeycodes) {
        return false;
    }
    const bool wasDown = down_.test(keycode);
    down_.set(keycode);
    return wasDown;
}

void KeyState::Release(unsigned keycode) {
    if (keycode < kKeycodes) {
        down_.reset(keycode);
    }
}

void KeyState::Assign(const char keys[32]) {
    for (unsigned keycode = 0; keycode < kKeycodes; ++keycode) {
        // Bit keycode % 8 of byte keycode / 8, lowest bit first: keycode 38 is bit 6 of byte 4.
        down_.set(keycode, (static_cast<unsigned char>(keys[keycode / 8]) >> (keycode % 8)) & 1u);
    }
}

bool KeyState::IsDown(int virtualKey) const {
    // 0 marks keycodes without a virtual key, so a search for it would match them.
    if (virtualKey == 0) {
        return false;
    }
    for (unsigned keycode = 0; keycode < kKeycodes; ++keycode) {
        if (down_.test(keycode) && (virtualKeys_[keycode] == virtualKey || sidedKeys_[keycode] == virtualKey)) {
            return true;
        }
    }
    return false;
}

}  // namespace Backend::x11
