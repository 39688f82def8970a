/*
 * Translates between keysyms and virtual-key codes, by offset for letters, digits and F1 to F12,
 * and by a search of one shared table for the other named keys. Several keysyms can give the same
 * code, so the way back yields one representative: XK_A becomes 'A', which returns as XK_a. The
 * left and right forms of Shift and Control have a separate lookup that works in one direction
 * only.
 */
#include "X11Keys.h"

#include "WinConstants.h"

#include <X11/keysym.h>

#include <array>
#include <utility>

namespace Backend::x11 {
namespace {

// Keysyms with no arithmetic relation to their virtual key. The first entry for a virtual key is the one
// KeysymFromVirtualKey gives back.
constexpr std::array<std::pair<KeySym, int>, 36> kNamedKeys{{
    {XK_BackSpace, VK_BACK},    {XK_Tab, VK_TAB},           {XK_ISO_Left_Tab, VK_TAB},
    {XK_Return, VK_RETURN},     {XK_KP_Enter, VK_RETURN},   {XK_Shift_L, VK_SHIFT},
    {XK_Shift_R, VK_SHIFT},     {XK_Control_L, VK_CONTROL}, {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU},        {XK_Alt_R, VK_MENU},        {XK_Pause, VK_PAUSE},
    {XK_Caps_Lock, VK_CAPITAL}, {XK_Escape, VK_ESCAPE},     {XK_space, VK_SPACE},
    {XK_KP_Space, VK_SPACE},    {XK_Prior, VK_PRIOR},       {XK_KP_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},         {XK_KP_Next, VK_NEXT},      {XK_End, VK_END},
    {XK_KP_End, VK_END},        {XK_Home, VK_HOME},         {XK_KP_Home, VK_HOME},
    {XK_Left, VK_LEFT},         {XK_KP_Left, VK_LEFT},      {XK_Up, VK_UP},
    {XK_KP_Up, VK_UP},          {XK_Right, VK_RIGHT},       {XK_KP_Right, VK_RIGHT},
    {XK_Down, VK_DOWN},         {XK_KP_Down, VK_DOWN},      {XK_Insert, VK_INSERT},
    {XK_KP_Insert, VK_INSERT},  {XK_Delete, VK_DELETE},     {XK_KP_Delete, VK_DELETE},
}};

constexpr int kFunctionKeys = VK_F12 - VK_F1 + 1;

}  // namespace

int VirtualKeyFromKeysym(KeySym keysym) {
    if (keysym >= XK_a && keysym <= XK_z) {
        return 'A' + static_cast<int>(keysym - XK_a);
    }
    if (keysym >= XK_A && keysym <= XK_Z) {
        return 'A' + static_cast<int>(keysym - XK_A);
    }
    if (keysym >= XK_0 && keysym <= XK_9) {
        return '0' + static_cast<int>(keysym - XK_0);
    }
    // The upper bound is exclusive: with twelve keys XK_F12 is the last to match, and XK_F13 falls
    // through to the table and gives 0.
    if (keysym >= XK_F1 && keysym < XK_F1 + kFunctionKeys) {
        return VK_F1 + static_cast<int>(keysym - XK_F1);
    }
    for (const auto& [sym, vk] : kNamedKeys) {
        if (sym == keysym) {
            return vk;
        }
    }
    return 0;
}

// Alt has no sided form here: XK_Alt_L gives 0, so KeyState::IsDown finds a held Alt only as
// VK_MENU.
int SidedVirtualKeyFromKeysym(KeySym keysym) {
    switch (keysym) {
        case XK_Shift_L:
            return VK_LSHIFT;
        case XK_Shift_R:
            return VK_RSHIFT;
        case XK_Control_L:
            return VK_LCONTROL;
        case XK_Control_R:
            return VK_RCONTROL;
        default:
            return 0;
    }
}

KeySym KeysymFromVirtualKey(int virtualKey) {
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        return XK_a + static_cast<KeySym>(virtualKey - 'A');
    }
    if (virtualKey >= '0' && virtualKey <= '9') {
        return XK_0 + static_cast<KeySym>(virtualKey - '0');
    }
    if (virtualKey >= VK_F1 && virtualKey <= VK_F12) {
        return XK_F1 + static_cast<KeySym>(virtualKey - VK_F1);
    }
    // Table order decides between keysyms that share a code: VK_RETURN gives XK_Return, not
    // XK_KP_Enter. Sided codes such as VK_LSHIFT are not in the table and end as NoSymbol.
    for (const auto& [sym, vk] : kNamedKeys) {
        if (vk == virtualKey) {
            return sym;
        }
    }
    return NoSymbol;
}

}  // namespace Backend::x11
