// Pointer and key input for the demonstration's windows, and finding those windows.

#include "DialogInput.h"

#include <cmath>
#include <iterator>
#include <string_view>

namespace TravikDemo {

// Walks the window tree to turn handles into texts, rectangles and screen points, and passes such
// points on as pointer calls to the driver that DialogInput holds by reference. A click on a
// control runs from its handle through ScreenRectOf and CenterOf to ClickAt, which moves before it
// presses and releases. Rectangles and window lists are snapshots, so take them again after
// windows move or close.
RECT ScreenRectOf(HWND hwnd) {
    RECT rc = {};
    GetWindowRect(hwnd, &rc);
    return rc;
}

POINT CenterOf(const RECT& rc) {
    return PointIn(rc, 0.5, 0.5);
}

POINT PointIn(const RECT& rc, double fx, double fy) {
    // Rounds down to a whole pixel: left 10, right 21 and fx 0.5 give 10 + floor(5.5) = 15. A
    // fraction of 1 gives the right or bottom edge itself, which lies just outside the window.
    return POINT{rc.left + static_cast<LONG>(std::floor((rc.right - rc.left) * fx)),
                 rc.top + static_cast<LONG>(std::floor((rc.bottom - rc.top) * fy))};
}

std::vector<HWND> VisibleTopLevels() {
    std::vector<HWND> windows;
    for (HWND hwnd = GetWindow(GetDesktopWindow(), GW_CHILD); hwnd != nullptr; hwnd = GetWindow(hwnd, GW_HWNDNEXT)) {
        if (IsWindowVisible(hwnd)) {
            windows.push_back(hwnd);
        }
    }
    return windows;
}

std::wstring TextOf(HWND hwnd) {
    const int length = GetWindowTextLength(hwnd);
    // The extra character leaves room for the terminator that GetWindowText writes; the resize
    // below cuts it off again.
    std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
    const int copied = GetWindowText(hwnd, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

HWND FindTopLevel(const std::wstring& title) {
    for (HWND hwnd : VisibleTopLevels()) {
        if (TextOf(hwnd) == title) {
            return hwnd;
        }
    }
    return nullptr;
}

HWND FindChildByText(HWND parent, const std::wstring& text) {
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (TextOf(child) == text) {
            return child;
        }
        // Depth first: a match nested in an earlier child wins over a later direct child.
        if (HWND inner = FindChildByText(child, text)) {
            return inner;
        }
    }
    return nullptr;
}

HWND FindChildByClass(HWND parent, const std::wstring& part) {
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[128] = {};
        GetClassName(child, name, static_cast<int>(std::size(name)));
        // The match is case-sensitive, and an empty part matches the first child.
        if (std::wstring_view(name).find(part) != std::wstring_view::npos) {
            return child;
        }
        if (HWND inner = FindChildByClass(child, part)) {
            return inner;
        }
    }
    return nullptr;
}

std::vector<std::wstring> ChildTexts(HWND parent) {
    std::vector<std::wstring> texts;
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        texts.push_back(TextOf(child));
    }
    return texts;
}

void DialogInput::MoveTo(POINT pt) {
    driver_.movePointer(Backend::Point{pt.x, pt.y});
}

void DialogInput::Press(Backend::PointerButton button) {
    driver_.pressButton(button);
}

void DialogInput::Release(Backend::PointerButton button) {
    driver_.releaseButton(button);
}

void DialogInput::ClickAt(POINT pt, Backend::PointerButton button) {
    MoveTo(pt);
    Press(button);
    Release(button);
}

void DialogInput::MoveInSteps(POINT to, int steps) {
    const Backend::Point from = driver_.pointerPosition();
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing makes the last step land exactly on the target: x from 10 to
        // 20 in 6 steps gives 11, 13, 15, 16, 18, 20.
        MoveTo(POINT{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    }
}

void DialogInput::Key(int virtualKey) {
    KeyDown(virtualKey);
    KeyUp(virtualKey);
}

void DialogInput::KeyDown(int virtualKey) {
    driver_.pressKey(virtualKey);
}

void DialogInput::KeyUp(int virtualKey) {
    driver_.releaseKey(virtualKey);
}

std::optional<POINT> DialogInput::PopupMenuItem(int index, int count) const {
    for (Backend::SurfaceId id : driver_.visibleSurfaces()) {
        const auto* state = driver_.surface(id);
        // A count of zero or less skips every surface, so the division below never sees zero.
        if (state == nullptr || state->kind != Backend::SurfaceKind::Popup || count <= 0) {
            continue;
        }
        const Backend::Rect& r = state->rect;
        // Adding 0.5 aims at the item's middle: index 2 of 10 in a height of 200 gives 50. The
        // index is not range-checked.
        return POINT{r.x + r.width / 2, r.y + static_cast<LONG>((index + 0.5) * r.height / count)};
    }
    return std::nullopt;
}

}  // namespace TravikDemo
