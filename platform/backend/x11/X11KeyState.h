#pragma once
// The keyboard as the driver sees it: which physical keys are down, and what virtual key each one is.

#include <X11/Xlib.h>

#include <array>
#include <bitset>

namespace Backend::x11 {

class KeyState {
public:
    // Reads the server's keyboard mapping; again after every MappingNotify.
    void LoadMapping(Display* display);

    // The virtual key of a keycode (0: none).
    int VirtualKey(unsigned keycode) const { return keycode < kKeycodes ? virtualKeys_[keycode] : 0; }

    // Records a press and tells whether the key was down already, which makes it an auto-repeat.
    bool Press(unsigned keycode);
    void Release(unsigned keycode);

    // Replaces the whole state with the server's bit vector of keys down (KeymapNotify, XQueryKeymap).
    void Assign(const char keys[32]);

    // Whether any key of the virtual key (or of its left or right form) is down.
    bool IsDown(int virtualKey) const;

private:
    static constexpr unsigned kKeycodes = 256;
    std::array<int, kKeycodes> virtualKeys_{};
    std::array<int, kKeycodes> sidedKeys_{};
    std::bitset<kKeycodes> down_;
};

}  // namespace Backend::x11
