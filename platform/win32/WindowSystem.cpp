// The window system's one instance: its life, the installed driver, and what the driver reports.
//
// Sections: the instance; sessions; native events.
#include "WindowSystem.h"

#include "internal/Internal.h"

#include <algorithm>

namespace Win32::detail {

namespace {

// The only mutable state outside the instance itself is the pointer to it.
std::unique_ptr<WindowSystem>& Instance() {
    static std::unique_ptr<WindowSystem> instance;
    return instance;
}

constexpr wchar_t kDesktopClass[] = L"#32769";

LRESULT DesktopProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

// --- The instance -----------------------------------------------------------------------------------------------
WindowSystem::WindowSystem(std::unique_ptr<Backend::Driver> driver) : driver_(std::move(driver)) {
    driver_->setSink(this);
    Backend::Point p = driver_->pointerPosition();
    cursor = {p.x, p.y};

    auto cls = std::make_shared<WindowClass>();
    cls->name = kDesktopClass;
    cls->proc = DesktopProc;
    cls->atom = nextAtom++;
    classes[L"#32769"] = cls;

    auto desk = std::make_unique<Window>();
    desk->cls = cls;
    desk->proc = DesktopProc;
    desk->style = WS_VISIBLE | WS_POPUP | WS_CLIPCHILDREN;
    Backend::Size screen = driver_->screenSize();
    desk->rect = {0, 0, screen.width, screen.height};
    ++cls->windows;
    Window* raw = desk.get();
    desktop = HandleOf<HWND>(windows.add(std::move(desk)));
    raw->handle = desktop;
}

WindowSystem::~WindowSystem() {
    // No message is sent here: at process exit the objects behind the window procedures may be gone.
    contexts.clear();
    for (std::uintptr_t h : windows.handles()) {
        Window* w = windows.find(h);
        if (w->surface != 0)
            driver_->destroySurface(w->surface);
    }
    driver_->setSink(nullptr);
}

DeviceContext* WindowSystem::context(HDC dc) const {
    auto it = contexts.find(dc);
    return it == contexts.end() ? nullptr : it->second.get();
}

WindowSystem& System() {
    auto& instance = Instance();
    if (!instance)
        instance = std::make_unique<WindowSystem>(Backend::CreateDriver());
    return *instance;
}

WindowSystem* SystemIfRunning() {
    return Instance().get();
}

// --- Native events ----------------------------------------------------------------------------------------------
namespace {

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

// The generic key of a left or right modifier, which is what key messages carry.
int GenericKey(int key) {
    switch (key) {
        case VK_LSHIFT:
        case VK_RSHIFT:
            return VK_SHIFT;
        case VK_LCONTROL:
        case VK_RCONTROL:
            return VK_CONTROL;
        case 0xA4:  // VK_LMENU
        case 0xA5:  // VK_RMENU
            return VK_MENU;
        default:
            return key;
    }
}

void SetKey(std::array<bool, 256>& keys, int key, bool down) {
    if (key > 0 && key < 256)
        keys[static_cast<std::size_t>(key)] = down;
}

}  // namespace

void WindowSystem::onEvent(const Backend::Event& event) {
    QueueEntry entry;
    entry.native = true;
    entry.event = event;
    switch (event.type) {
        case Backend::EventType::PointerMoved:
        case Backend::EventType::PointerPressed:
        case Backend::EventType::PointerReleased:
        case Backend::EventType::PointerWheel:
        case Backend::EventType::PointerLeft: {
            POINT p = KeepInClip({event.position.x, event.position.y});
            entry.event.position = {p.x, p.y};
            cursor = p;
            if (event.type == Backend::EventType::PointerPressed)
                SetKey(asyncKeys, ButtonKey(event.button), true);
            if (event.type == Backend::EventType::PointerReleased)
                SetKey(asyncKeys, ButtonKey(event.button), false);
            break;
        }
        case Backend::EventType::KeyDown:
        case Backend::EventType::KeyUp: {
            bool down = event.type == Backend::EventType::KeyDown;
            int generic = GenericKey(event.virtualKey);
            SetKey(asyncKeys, event.virtualKey, down);
            SetKey(asyncKeys, generic, down);
            entry.event.virtualKey = generic;
            break;
        }
        default:
            break;
    }
    queue.push_back(std::move(entry));
}

}  // namespace Win32::detail

// --- Sessions ---------------------------------------------------------------------------------------------------
namespace Win32 {

using namespace detail;

void ShutdownWindowSystem() {
    WindowSystem* ws = SystemIfRunning();
    if (ws == nullptr)
        return;
    // Windows go first, with their messages, while every other record still exists for their handlers.
    for (int guard = 0; guard < 100000; ++guard) {
        ws = SystemIfRunning();
        if (ws == nullptr || ws->topLevels.empty())
            break;
        DestroyWindow(ws->topLevels.front());
    }
    Instance().reset();
}

void UseDriver(std::unique_ptr<Backend::Driver> driver) {
    ShutdownWindowSystem();
    if (!driver)
        driver = Backend::CreateDriver();
    Instance() = std::make_unique<WindowSystem>(std::move(driver));
}

Backend::Driver& CurrentDriver() {
    return System().driver();
}

std::optional<std::uint64_t> NextTimerDue() {
    if (SystemIfRunning() == nullptr)
        return std::nullopt;
    return NextTimerDueAt();
}

}  // namespace Win32
