// Turning native input (pointer, keys, and the window manager's reports on surfaces) into messages.
#include "internal/Internal.h"

#include <algorithm>
#include <cstdlib>

namespace Win32::detail {

namespace {

LPARAM ClientPointParam(HWND hwnd, POINT screen) {
    Window* w = System().window(hwnd);
    POINT origin = w == nullptr ? POINT{0, 0} : ClientOriginOnScreen(*w);
    return MAKELPARAM(static_cast<WORD>(screen.x - origin.x), static_cast<WORD>(screen.y - origin.y));
}
bool Down(int key) {
    return System().syncKeys[static_cast<std::size_t>(key)];
}

WPARAM MouseFlags() {
    WPARAM flags = 0;
    if (Down(VK_LBUTTON))
        flags |= MK_LBUTTON;
    if (Down(VK_RBUTTON))
        flags |= MK_RBUTTON;
    if (Down(VK_MBUTTON))
        flags |= MK_MBUTTON;
    if (Down(VK_SHIFT))
        flags |= MK_SHIFT;
    if (Down(VK_CONTROL))
        flags |= MK_CONTROL;
    return flags;
}

UINT ButtonMessage(Backend::PointerButton button, bool press) {
    switch (button) {
        case Backend::PointerButton::Left:
            return press ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        case Backend::PointerButton::Right:
            return press ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        case Backend::PointerButton::Middle:
            return press ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        case Backend::PointerButton::None:
            break;
    }
    return 0;
}

MSG Message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, const Backend::Event& e) {
    return {hwnd, message, wParam, lParam, static_cast<DWORD>(e.timeMs), {e.position.x, e.position.y}};
}

// One WM_MOUSELEAVE for every armed request whose window the pointer is no longer over. The window that holds
// the capture has all of the pointer's events, as a pointer grab keeps them, and is not left until it gives the
// capture up.
void Leaves(HWND under, const Backend::Event& e, std::vector<MSG>& out) {
    WindowSystem& ws = System();
    std::vector<HWND> tracked;
    tracked.swap(ws.leaveTracked);
    for (HWND h : tracked) {
        if (h == under || h == ws.capture)
            ws.leaveTracked.push_back(h);
        else if (ws.window(h) != nullptr)
            out.push_back(Message(h, WM_MOUSELEAVE, 0, 0, e));
    }
}

void TranslatePointerMove(const Backend::Event& e, std::vector<MSG>& out) {
    WindowSystem& ws = System();
    POINT p = KeepInClip({e.position.x, e.position.y});
    HWND under = WindowUnder(p, false);
    Leaves(under, e, out);
    HWND target = ws.window(ws.capture) != nullptr ? ws.capture : under;
    if (target != nullptr)
        out.push_back(Message(target, WM_MOUSEMOVE, MouseFlags(), ClientPointParam(target, p), e));
}

// A press on a window of an inactive top-level activates it first, unless the window declines.
bool ActivateForClick(HWND target, UINT message) {
    WindowSystem& ws = System();
    HWND top = TopLevelOf(target);
    Window* t = ws.window(top);
    if (t == nullptr || top == ws.active || !Activatable(*t))
        return true;
    LRESULT answer = Send(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                          MAKELPARAM(static_cast<WORD>(HTCLIENT), static_cast<WORD>(message)));
    if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT)
        Activate(top, true);
    return answer != MA_ACTIVATEANDEAT && answer != MA_NOACTIVATEANDEAT;
}

UINT DoubleClickOf(UINT message) {
    switch (message) {
        case WM_LBUTTONDOWN:
            return WM_LBUTTONDBLCLK;
        case WM_RBUTTONDOWN:
            return WM_RBUTTONDBLCLK;
        default:
            return message;
    }
}

void TranslateButton(const Backend::Event& e, std::vector<MSG>& out) {
    WindowSystem& ws = System();
    bool press = e.type == Backend::EventType::PointerPressed;
    int key = ButtonKey(e.button);
    UINT message = ButtonMessage(e.button, press);
    if (key == 0)
        return;
    ws.syncKeys[static_cast<std::size_t>(key)] = press;
    POINT p = KeepInClip({e.position.x, e.position.y});
    HWND target = ws.window(ws.capture) != nullptr ? ws.capture : WindowUnder(p, false);
    if (target == nullptr) {
        // A press on a disabled window activates what it waits for.
        if (HWND top = TopLevelUnder(p); press && top != nullptr && top != ws.active)
            Activate(top, true);
        return;
    }
    if (press) {
        if (!ActivateForClick(target, message) || ws.window(target) == nullptr)
            return;
        Window* w = ws.window(target);
        auto& last = ws.lastClick;
        bool doubled = w->cls != nullptr && (w->cls->style & CS_DBLCLKS) != 0 && last.hwnd == target &&
                       last.message == message && e.timeMs - last.time <= 500 && std::abs(last.pos.x - p.x) <= 2 &&
                       std::abs(last.pos.y - p.y) <= 2;
        if (doubled) {
            message = DoubleClickOf(message);
            last = {};
        } else {
            last = {target, message, e.timeMs, p};
        }
    }
    out.push_back(Message(target, message, MouseFlags(), ClientPointParam(target, p), e));
}

// What a key types when the driver did not say: letters, digits and the control characters of a few keys.
char32_t CharacterOf(int key) {
    bool shift = Down(VK_SHIFT);
    bool caps = System().toggled[VK_CAPITAL];
    if (key >= 'A' && key <= 'Z')
        return static_cast<char32_t>(shift != caps ? key : key - 'A' + 'a');
    if (key >= '0' && key <= '9' && !shift)
        return static_cast<char32_t>(key);
    switch (key) {
        case VK_SPACE:
            return U' ';
        case VK_RETURN:
            return U'\r';
        case VK_TAB:
            return U'\t';
        case VK_BACK:
            return U'\b';
        case VK_ESCAPE:
            return U'\x1b';
        default:
            return 0;
    }
}

bool ExtendedKey(int key) {
    return (key >= VK_PRIOR && key <= VK_DOWN) || key == VK_INSERT || key == VK_DELETE || key == VK_RCONTROL;
}

void TranslateKey(const Backend::Event& e, std::vector<MSG>& out) {
    WindowSystem& ws = System();
    bool down = e.type == Backend::EventType::KeyDown;
    int key = e.virtualKey;
    if (key <= 0 || key >= 256)
        return;
    if (down && !e.repeat && key == VK_CAPITAL)
        ws.toggled[VK_CAPITAL] = !ws.toggled[VK_CAPITAL];
    ws.syncKeys[static_cast<std::size_t>(key)] = down;
    HWND target = ws.window(ws.focus) != nullptr ? ws.focus : ws.active;
    if (ws.window(target) == nullptr)
        return;
    bool alt = Down(VK_MENU);
    bool system = alt || key == VK_MENU;
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    DWORD lParam = 1;
    if (ExtendedKey(key))
        lParam |= 1u << 24;
    if (alt)
        lParam |= 1u << 29;
    if (!down || e.repeat)
        lParam |= 1u << 30;
    if (!down)
        lParam |= 1u << 31;
    MSG m = Message(target, message, static_cast<WPARAM>(key), static_cast<LPARAM>(lParam), e);
    if (down)
        ws.lastKey = {target, static_cast<WPARAM>(key), m.time, e.character != 0 ? e.character : CharacterOf(key)};
    out.push_back(m);
}

HWND WindowOfSurface(Backend::SurfaceId surface) {
    WindowSystem& ws = System();
    for (HWND top : ws.topLevels) {
        Window* t = ws.window(top);
        if (t != nullptr && t->surface == surface && surface != 0)
            return top;
    }
    return nullptr;
}

void ApplySurfaceEvent(const Backend::Event& e, std::vector<MSG>& out) {
    WindowSystem& ws = System();
    HWND top = WindowOfSurface(e.surface);
    switch (e.type) {
        case Backend::EventType::CloseRequested:
            // A disabled window ignores a close request as it ignores input: its modal dialog is still open.
            if (Window* t = ws.window(top); t != nullptr && (t->style & WS_DISABLED) == 0)
                out.push_back(Message(top, WM_SYSCOMMAND, SC_CLOSE, 0, e));
            break;
        case Backend::EventType::Exposed:
            // As on the original system, an exposed part is painted again: its WM_PAINT also tells a waiting
            // loop that the window is on the screen now.
            if (top != nullptr) {
                cairo_rectangle_int_t r{e.rect.x, e.rect.y, std::max(0, e.rect.width), std::max(0, e.rect.height)};
                RegionPtr region(cairo_region_create_rectangle(&r));
                Invalidate(top, region.get(), false, ChildRule::All);
            }
            break;
        case Backend::EventType::FocusChanged:
            if (e.focused && top != nullptr && top != ws.active)
                Activate(top, false);
            else if (!e.focused && top != nullptr && top == ws.active)
                Activate(nullptr, false);
            break;
        case Backend::EventType::SurfaceMoved:
            if (top != nullptr) {
                SetWindowPos(top, nullptr, e.rect.x, e.rect.y, e.rect.width, e.rect.height,
                             SWP_NOZORDER | SWP_NOACTIVATE | kFromNative);
                // The window moved under a still pointer: what lies under the pointer now hears of it (a leave,
                // a move), as after a move of the pointer itself.
                Backend::Event still = e;
                still.position = {ws.cursor.x, ws.cursor.y};
                TranslatePointerMove(still, out);
            }
            break;
        case Backend::EventType::ScreenChanged:
            if (Window* desktop = ws.window(ws.desktop)) {
                Backend::Size screen = ws.driver().screenSize();
                desktop->rect = {0, 0, screen.width, screen.height};
            }
            break;
        case Backend::EventType::IconicChanged:
            if (Window* t = ws.window(top); t != nullptr && t->minimized != e.iconic)
                SetMinimized(top, e.iconic, true);
            break;
        case Backend::EventType::DisplayLost:
            // Every loop ends, with the exit code of a failure unless the program was already quitting.
            if (!ws.quitPending)
                ws.quitCode = 1;
            ws.starved = true;
            ws.quitPending = true;
            break;
        default:
            break;
    }
}

}  // namespace

int ButtonKey(Backend::PointerButton button) {
    switch (button) {
        case Backend::PointerButton::Left:
            return VK_LBUTTON;
        case Backend::PointerButton::Right:
            return VK_RBUTTON;
        case Backend::PointerButton::Middle:
            return VK_MBUTTON;
        case Backend::PointerButton::None:
            break;
    }
    return 0;
}

void TranslateNativeEntry(std::size_t index) {
    WindowSystem& ws = System();
    Backend::Event e = ws.queue[index].event;
    ws.queue.erase(ws.queue.begin() + static_cast<std::ptrdiff_t>(index));
    std::vector<MSG> out;
    switch (e.type) {
        case Backend::EventType::PointerMoved:
            TranslatePointerMove(e, out);
            break;
        case Backend::EventType::PointerLeft:
            Leaves(nullptr, e, out);
            break;
        case Backend::EventType::PointerPressed:
        case Backend::EventType::PointerReleased:
            TranslateButton(e, out);
            break;
        case Backend::EventType::PointerWheel: {
            HWND target = ws.window(ws.focus) != nullptr ? ws.focus : ws.active;
            if (target != nullptr)
                out.push_back(Message(target, WM_MOUSEWHEEL,
                                      MAKEWPARAM(static_cast<WORD>(MouseFlags()), static_cast<WORD>(e.wheelDelta)),
                                      MAKELPARAM(static_cast<WORD>(e.position.x), static_cast<WORD>(e.position.y)), e));
            break;
        }
        case Backend::EventType::KeyDown:
        case Backend::EventType::KeyUp:
            TranslateKey(e, out);
            break;
        default:
            ApplySurfaceEvent(e, out);
            break;
    }
    // The procedures called while translating may have changed the queue; the messages go where the entry was, or at
    // the end when the queue shrank below it.
    std::size_t at = std::min(index, ws.queue.size());
    for (const MSG& m : out) {
        QueueEntry entry;
        entry.msg = m;
        ws.queue.insert(ws.queue.begin() + static_cast<std::ptrdiff_t>(at++), entry);
    }
}

}  // namespace Win32::detail
