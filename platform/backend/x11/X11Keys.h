#pragma once
// Translation of X keysyms into the virtual-key codes that the window system's key messages carry.

#include <X11/X.h>

namespace Backend::x11 {

// The virtual-key code of a keysym, or 0 when the keysym has none. Letters map to 'A'..'Z' whatever their case,
// digits to '0'..'9'; the keypad's movement keys map like the main ones, so that Page Down behaves the same with
// Num Lock off. Both Shift keys map to VK_SHIFT and both Control keys to VK_CONTROL, as key messages report them.
int VirtualKeyFromKeysym(KeySym keysym);

// The left or right form of a modifier's virtual key (VK_LSHIFT, VK_RCONTROL, ...), or 0 for other keysyms.
int SidedVirtualKeyFromKeysym(KeySym keysym);

// The keysym the virtual-key code comes from, for tests that type a key through XTest; NoSymbol when none.
KeySym KeysymFromVirtualKey(int virtualKey);

}  // namespace Backend::x11
