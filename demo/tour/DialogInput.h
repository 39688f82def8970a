#pragma once
// Input for the demonstration's windows on the headless backend, the way a person gives it: the pointer moves
// to a control's place on the screen, buttons and keys go down and up. Everything is queued on the driver and
// delivered by the program's next wait, so it goes through the window system's hit testing, capture and focus.

#include <optional>
#include <string>
#include <vector>

#include "HeadlessDriver.h"
#include "WinUser.h"

namespace TravikDemo {

// A window's rectangle on the screen, and points in it.
RECT ScreenRectOf(HWND hwnd);
POINT CenterOf(const RECT& rc);
// The point at fractions (0 ... 1) of a rectangle's width and height.
POINT PointIn(const RECT& rc, double fx, double fy);

// The visible top-level windows, topmost first, and the first whose text is `title`.
std::vector<HWND> VisibleTopLevels();
HWND FindTopLevel(const std::wstring& title);
// A child of `parent` (at any depth) whose text is `text`, or nullptr.
HWND FindChildByText(HWND parent, const std::wstring& text);
// The first child of `parent` (at any depth) whose class name contains `part`, or nullptr.
HWND FindChildByClass(HWND parent, const std::wstring& part);
// The text of a window.
std::wstring TextOf(HWND hwnd);
// The texts of a window's children, in z-order.
std::vector<std::wstring> ChildTexts(HWND parent);

class DialogInput {
public:
    explicit DialogInput(Backend::HeadlessDriver& driver) : driver_(driver) {}

    void MoveTo(POINT pt);
    void Press(Backend::PointerButton button = Backend::PointerButton::Left);
    void Release(Backend::PointerButton button = Backend::PointerButton::Left);
    // Move, press and release at a point.
    void ClickAt(POINT pt, Backend::PointerButton button = Backend::PointerButton::Left);
    void Click(HWND hwnd) { ClickAt(CenterOf(ScreenRectOf(hwnd))); }
    void RightClick(HWND hwnd) { ClickAt(CenterOf(ScreenRectOf(hwnd)), Backend::PointerButton::Right); }
    // Moves in even steps from the current pointer position to `to`.
    void MoveInSteps(POINT to, int steps);
    void Key(int virtualKey);  // down and up
    void KeyDown(int virtualKey);
    void KeyUp(int virtualKey);

    // The item of an open popup menu (the topmost visible popup surface), by position among `count` items of
    // equal height.
    std::optional<POINT> PopupMenuItem(int index, int count) const;

    Backend::HeadlessDriver& driver() { return driver_; }

private:
    Backend::HeadlessDriver& driver_;
};

}  // namespace TravikDemo
