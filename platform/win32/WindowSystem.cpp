// The window system's one instance: its life, the installed driver, and what the driver reports.
//
// Sections: the instance; sessions; native events.
#include "WindowSystem.h"

#include "internal/Internal.h"

#include "Bitmap.h"

#include <algorithm>

namespace Win32::detail {

namespace {

// What outlives a session: the pointer to the instance, and where the next session's handle serials begin (so
// that a handle of an ended session never names a window of a later one). The pointer is plain and never
// destroyed at exit, so that objects destroyed after it (a global application object) still find "no session"
// instead of a destroyed one.
struct Sessions {
    WindowSystem* instance = nullptr;
    std::uint64_t nextSerial = 1;
};

Sessions& TheSessions() {
    static Sessions sessions;
    return sessions;
}

WindowSystem*& Instance() {
    return TheSessions().instance;
}

void Start(std::unique_ptr<Backend::Driver> driver) {
    Instance() = new WindowSystem(std::move(driver), TheSessions().nextSerial);
}

void End() {
    if (Instance() == nullptr)
        return;  // a window procedure ended the session while it was ending
    TheSessions().nextSerial = Instance()->serials.peek();
    delete Instance();
    Instance() = nullptr;
}

constexpr wchar_t kDesktopClass[] = L"#32769";

LRESULT DesktopProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

// --- The instance -----------------------------------------------------------------------------------------------
WindowSystem::WindowSystem(std::unique_ptr<Backend::Driver> driver, std::uint64_t firstSerial)
    : serials(firstSerial), driver_(std::move(driver)) {
    driver_->setSink(this);
    Gdiplus::detail::SetScreenDpiSource([] {
        WindowSystem* ws = SystemIfRunning();
        return ws != nullptr ? static_cast<float>(ws->driver().dpi()) : USER_DEFAULT_SCREEN_DPI;
    });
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
    // The accessibility bridge goes first: it must not reach records that are being freed.
    accessibility.reset();
    // No message is sent here: the objects behind the window procedures may be gone.
    //
    // A context still out (a Gdiplus::Graphics of a window that outlives the session) keeps its record, or the
    // graphics would release freed memory: it only loses its release hook and its window. Such a record is
    // leaked on purpose; it is a fault of the program that holds it.
    for (auto& [dc, ctx] : contexts) {
        ctx->dc.release = nullptr;
        ctx->dc.window = nullptr;
        static_cast<void>(ctx.release());
    }
    contexts.clear();
    Gdiplus::detail::SetScreenDpiSource(nullptr);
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
    if (Instance() == nullptr)
        Start(Backend::CreateDriver());
    return *Instance();
}

WindowSystem* SystemIfRunning() {
    return Instance();
}

// --- Native events ----------------------------------------------------------------------------------------------
namespace {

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
    End();
}

void UseDriver(std::unique_ptr<Backend::Driver> driver) {
    ShutdownWindowSystem();
    if (!driver)
        driver = Backend::CreateDriver();
    Start(std::move(driver));
}

bool SessionRunning() {
    return SystemIfRunning() != nullptr;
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
