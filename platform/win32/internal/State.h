#pragma once
// The window system's one instance and the records it keeps: windows, classes, timers, menus, images, brushes,
// device contexts, resource modules, the message queue and the input state.
//
// Every function of WinUser.h works on System(), the instance of the current session. Records are reached
// through their handles; code that calls a window procedure looks its window up again afterwards, since the
// procedure may have destroyed it.
//
// Sections: records; the queue; the instance.

#include "Backend.h"
#include "DeviceContext.h"
#include "HandleTable.h"
#include "WinConstants.h"
#include "WinResources.h"
#include "WinAccessibility.h"
#include "WinTypes.h"

#include <cairo.h>

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace Win32::detail {

// --- Records ----------------------------------------------------------------------------------------------------
struct SurfaceRelease {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

struct RegionRelease {
    void operator()(cairo_region_t* r) const { cairo_region_destroy(r); }
};
using RegionPtr = std::unique_ptr<cairo_region_t, RegionRelease>;

struct WindowClass {
    std::wstring name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int classExtra = 0;
    int windowExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::wstring menuName;
    ATOM atom = 0;
    int windows = 0;  // live windows of the class; a class in use cannot be unregistered
};

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> cls;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;       // child windows only
    HWND owner = nullptr;        // top-level windows only
    std::vector<HWND> children;  // topmost first
    RECT rect{};                 // children: in the parent's client coordinates; top-levels: on the screen
    std::wstring text;
    LONG_PTR id = 0;
    LONG_PTR userData = 0;
    HINSTANCE instance = nullptr;
    std::vector<unsigned char> extra;
    std::vector<std::pair<std::wstring, HANDLE>> props;
    HICON iconBig = nullptr;
    HICON iconSmall = nullptr;
    // What SetAccessibleTextW gave in place of the window text, for assistive technologies.
    std::optional<std::wstring> accessibleName;
    std::optional<std::wstring> accessibleDescription;

    // Painting: the update region in client coordinates (null when empty).
    RegionPtr update;
    bool erase = false;
    bool internalPaint = false;
    bool paintAnswered = false;  // BeginPaint or a validation happened since the last WM_PAINT was dispatched
    bool destroying = false;
    bool minimized = false;

    // Top-level windows only: the native surface and the backing store their children are composed into.
    Backend::SurfaceId surface = 0;
    SurfacePtr store;
    SurfacePtr spareStore;  // the store before the last resize, whose pixels the next one may take over
    bool nativeShown = false;
    COLORREF layeredKey = 0;
    BYTE layeredAlpha = 255;
    DWORD layeredFlags = 0;
};

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT period = 0;
    TIMERPROC proc = nullptr;
    std::uint64_t due = 0;
    std::uint64_t armed = 0;  // arming order, for timers that fall due together
};

struct MenuItem {
    UINT id = 0;
    std::wstring text;
    UINT flags = 0;  // MF_CHECKED, MF_GRAYED, MF_DISABLED, MF_SEPARATOR, MF_POPUP
    HMENU submenu = nullptr;
};

struct Menu {
    bool popup = false;
    std::vector<MenuItem> items;
};

// A bitmap, an icon (one image per size) or a cursor.
struct Image {
    enum class Kind { Bitmap, Icon, Cursor };
    Kind kind = Kind::Bitmap;
    std::vector<SurfacePtr> images;
    int width = 0;  // the size the handle was loaded for (icons: which image DrawIcon shows)
    int height = 0;
    bool shared = false;  // stock and LR_SHARED images: DestroyIcon leaves them alone
};

// What names a shared image: its kind, module, id and the size it was loaded for.
using SharedImageKey = std::tuple<int, const ResourceModule*, UINT, int, int>;

struct Brush {
    COLORREF colour = 0;
};

// What an HDC points at: the drawing layer's context and what the window system needs to release it.
struct DeviceContext {
    DeviceContext() = default;
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;
    ~DeviceContext() {
        if (dc.clip != nullptr)
            cairo_region_destroy(dc.clip);
    }

    HDC__ dc;
    enum class Kind { Paint, Window, Screen };
    Kind kind = Kind::Window;
    SurfacePtr surfaceRef;  // keeps the surface alive while the context is out, even across a resize
    HWND top = nullptr;     // the top-level window whose store it draws into
};

// --- The queue --------------------------------------------------------------------------------------------------
// Posted messages and native events, in arrival order. Native input is turned into messages only when it reaches
// the front, so that hit testing, capture and focus are those of the moment the message is taken.
struct QueueEntry {
    bool native = false;
    MSG msg{};
    Backend::Event event;
};

// --- The instance -----------------------------------------------------------------------------------------------
class WindowSystem final : public Backend::EventSink {
public:
    WindowSystem(std::unique_ptr<Backend::Driver> driver, std::uint64_t firstSerial);
    ~WindowSystem();
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    void onEvent(const Backend::Event& event) override;

    Backend::Driver& driver() { return *driver_; }
    std::uint64_t now() const { return driver_->nowMs(); }

    Window* window(HWND hwnd) const { return windows.find(reinterpret_cast<std::uintptr_t>(hwnd)); }
    Menu* menu(HMENU h) const { return menus.find(reinterpret_cast<std::uintptr_t>(h)); }
    Image* image(const void* h) const { return images.find(reinterpret_cast<std::uintptr_t>(h)); }
    Brush* brush(HBRUSH h) const { return brushes.find(reinterpret_cast<std::uintptr_t>(h)); }
    DeviceContext* context(HDC dc) const;

    SerialSource serials;
    std::unique_ptr<Backend::Driver> driver_;

    HandleTable<Window> windows{serials};
    HandleTable<Menu> menus{serials};
    HandleTable<Image> images{serials};
    HandleTable<Brush> brushes{serials};
    std::map<SharedImageKey, void*> sharedImages;
    std::map<HDC, std::unique_ptr<DeviceContext>> contexts;
    std::map<std::wstring, std::shared_ptr<WindowClass>> classes;  // by lower-case name
    ATOM nextAtom = 0xC000;
    std::vector<const ResourceModule*> modules;

    HWND desktop = nullptr;
    std::vector<HWND> topLevels;  // topmost first

    std::deque<QueueEntry> queue;
    std::vector<Timer> timers;
    std::uint64_t timersArmed = 0;
    UINT_PTR nextThreadTimerId = 1;
    bool quitPending = false;
    int quitCode = 0;
    bool starved = false;  // the driver can deliver nothing more: loops end
    int sendDepth = 0;
    DWORD messageTime = 0;
    POINT messagePos{};

    // Input.
    POINT cursor{};
    std::optional<RECT> clip;
    HWND clipOwner = nullptr;  // the window that held the capture when the cursor was confined
    HWND capture = nullptr;
    HWND focus = nullptr;
    HWND active = nullptr;
    std::vector<HWND> leaveTracked;
    std::array<bool, 256> asyncKeys{};
    std::array<bool, 256> syncKeys{};
    std::array<bool, 256> toggled{};
    HCURSOR currentCursor = nullptr;
    struct LastClick {
        HWND hwnd = nullptr;
        UINT message = 0;
        std::uint64_t time = 0;
        POINT pos{};
    } lastClick;
    struct LastKey {
        HWND hwnd = nullptr;
        WPARAM key = 0;
        DWORD time = 0;
        char32_t character = 0;
    } lastKey;

    DWORD lastError = 0;

    // Accessibility: the bridge that hears NotifyWinEvent and shares the waits.
    std::unique_ptr<Win32::AccessibilityObserver> accessibility;
};

// The instance of the current session, made with the automatic driver on first use.
WindowSystem& System();
// The instance when a session is running, else null (for functions that must not start one, such as clean-up).
WindowSystem* SystemIfRunning();

// Handles as integers and back.
template <typename H>
H HandleOf(std::uintptr_t value) {
    return reinterpret_cast<H>(value);
}

}  // namespace Win32::detail
