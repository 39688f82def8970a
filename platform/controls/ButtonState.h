#pragma once
// The "button" class's record of one button window and the parts of its look that the paint and the ideal size
// share (internal to the controls layer).

#include "ControlImages.h"
#include "ControlMessages.h"
#include "ControlsTheme.h"
#include "Gdiplus.h"
#include "WinUser.h"

namespace travik::controls {

enum class ButtonKind { Push, CheckBox, Radio, GroupBox };

struct ButtonState {
    static constexpr const wchar_t* kPropertyName = L"travik.button";

    WPARAM check = BST_UNCHECKED;
    bool pushed = false;    // drawn pressed: the left button or Space is down on it, or BM_SETSTATE
    bool hot = false;       // the pointer is over it
    bool tracking = false;  // a left press captured the mouse
    bool spaceDown = false;
    bool leaveArmed = false;
    ButtonImage classicImage;  // BM_SETIMAGE
    ButtonAppearance look;
};

ButtonKind KindOf(DWORD style);
bool IsPushLike(DWORD style);

// What one paint of a button shows, decided from its window and state.
struct ButtonView {
    ButtonKind kind = ButtonKind::Push;
    bool pushLike = false;
    bool enabled = true;
    bool focused = false;
    bool isDefault = false;
    bool checked = false;
    const ButtonState* state = nullptr;
};

// The image drawn in the view's state: checked, hot or disabled images first, the plain one otherwise.
ButtonImage CurrentImage(const ButtonView& view);

// Paints the whole button.
void PaintButton(HWND hwnd, const ButtonState& state);
// The size that fits the button's text and image at the screen's resolution.
SIZE IdealButtonSize(HWND hwnd, const ButtonState& state);

}  // namespace travik::controls
