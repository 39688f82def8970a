#pragma once
// The native side of the window system, behind one small interface.
//
// A driver owns the native top-level surfaces (one per top-level window), the native pointer and keyboard, the
// screen's description and the clock. It never sees a window, a window procedure or a message: the window system
// tells it what to show and where, and the driver reports native input back as plain events in screen
// coordinates. Child windows never reach a driver: the window system composes them into their top-level's
// backing store, and the driver presents that store.
//
// Two drivers implement it: headless (in memory, virtual clock; HeadlessDriver.h) and x11 (Xlib; x11/).
// CreateDriver picks one; it is the only place that knows which drivers exist.
//
// Sections: plain values; events; the driver interface; choosing a driver.

#include "TravikExport.h"
#include <cairo.h>
#include <poll.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace Backend {

// --- Plain values -----------------------------------------------------------------------------------------------
struct TRAVIK_API Point {
    int x = 0;
    int y = 0;
};

struct TRAVIK_API Size {
    int width = 0;
    int height = 0;
};

// A rectangle as origin and size. Screen coordinates unless a comment says otherwise. Sizes are never negative in
// what a driver is given or reports.
struct TRAVIK_API Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A native top-level surface, named by the driver. 0 names no surface.
using SurfaceId = std::uint64_t;

// What a native top-level is for. A managed surface is decorated by the native window manager (title, frame,
// close button that reports CloseRequested); a popup is undecorated and placed exactly where it is asked to be
// (tips, menus).
enum class SurfaceKind { Managed, Popup };

// What a popup shows, for a compositor's effects (shadows, fading): a tip, a menu, or something else.
enum class PopupRole { Other, Tooltip, Menu };

struct TRAVIK_API SurfaceDesc {
    SurfaceKind kind = SurfaceKind::Managed;
    Rect rect;                 // the surface's content area on the screen, without native decorations
    std::wstring_view title;   // plain text, never markup
    SurfaceId owner = 0;       // a managed surface stays above its owner (dialogs over their parent)
    bool acceptsFocus = true;  // false: never activated, never given the keyboard focus
    bool topmost = false;      // kept above every surface that is not topmost
    // A managed surface: whether the user may resize it (without, its size is fixed at the one asked for),
    // maximise it and minimise it.
    bool resizable = true;
    bool maximizable = true;
    bool minimizable = true;
    PopupRole popupRole = PopupRole::Other;  // a popup surface
};

// How a surface's pixels and its input area are shaped.
struct TRAVIK_API ShapeDesc {
    // Pixels of this colour (0x00RRGGBB; see IsKeyPixel) are fully transparent to the eye and to the pointer.
    // Unset: every pixel shows.
    std::optional<std::uint32_t> colourKey;
    // Every pointer event passes through the surface to whatever lies below it.
    bool inputTransparent = false;
    // The opacity of the whole surface, 255 opaque.
    std::uint8_t opacity = 255;
};

// Whether a backing-store pixel (ARGB32) is a pixel of the colour key (0x00RRGGBB): its colour channels equal
// the key's, whatever its alpha, as a colour key never looks at alpha. The one rule for what a surface shows,
// for its native shape and for hit testing.
constexpr bool IsKeyPixel(std::uint32_t pixel, std::uint32_t keyRgb) {
    return ((pixel ^ keyRgb) & 0x00FFFFFFu) == 0;
}

// --- Events -----------------------------------------------------------------------------------------------------
enum class EventType {
    PointerMoved,     // position
    PointerPressed,   // position, button
    PointerReleased,  // position, button
    PointerWheel,     // position, wheelDelta (120 per notch, positive away from the user)
    PointerLeft,      // position: the pointer went over no surface of this program (another program's window)
    KeyDown,          // virtualKey, repeat, character
    KeyUp,            // virtualKey
    CloseRequested,   // surface: the user asked the native side to close it
    Exposed,          // surface, rect (surface coordinates): the window system repaints this part and presents it
    FocusChanged,     // surface, focused: the native side moved the keyboard focus to or from the surface on its
                      // own (a driver need not report what activate() asked for; the window system ignores
                      // reports that match its own state)
    SurfaceMoved,     // surface, rect: the native side moved or resized the surface (a window manager)
    DisplayLost,      // the native display is gone; nothing more will be presented or reported
    IconicChanged,    // surface, iconic: the surface was minimised or restored (by the program or the user)
    ScreenChanged,    // the screen's size or work area changed (resized, a monitor added or removed); the driver's
                      // screenSize() and workArea() already give the new values
};

enum class PointerButton { None, Left, Right, Middle };

struct TRAVIK_API Event {
    EventType type = EventType::PointerMoved;
    // The surface the event concerns. For pointer events, the surface the native side saw the pointer over, or 0
    // when the driver leaves finding the top-level to the window system (headless always does).
    SurfaceId surface = 0;
    Point position;  // pointer events: screen coordinates
    PointerButton button = PointerButton::None;
    int wheelDelta = 0;
    int virtualKey = 0;        // key events: a Win32 virtual-key code (VK_LEFT, 'A', VK_SHIFT, ...)
    bool repeat = false;       // KeyDown: the key was already down (auto-repeat)
    char32_t character = 0;    // KeyDown: the character the key types with the current modifiers, or 0
    bool focused = false;      // FocusChanged
    Rect rect;                 // Exposed, SurfaceMoved
    bool iconic = false;       // IconicChanged
    std::uint64_t timeMs = 0;  // on the driver's clock
};

// Where a driver delivers events. Implemented by the window system, which only records them while the driver
// delivers: it never calls the driver back from onEvent.
class TRAVIK_API EventSink {
public:
    virtual void onEvent(const Event& event) = 0;

protected:
    ~EventSink() = default;
};

// What a wait ended with.
enum class WaitResult {
    Events,    // at least one event was delivered, or the driver's state changed (for instance its clock moved)
    Deadline,  // the clock reached the deadline with nothing to deliver
    Starved,   // nothing can ever arrive: no native input exists (a headless driver with no script) or the
               // display is gone. The window system ends its loops instead of waiting forever.
};

// --- The driver interface ---------------------------------------------------------------------------------------
class TRAVIK_API Driver {
public:
    virtual ~Driver() = default;

    virtual std::string_view name() const = 0;  // "headless", "x11"

    // The sink that receives every event. Set by the window system when the driver is installed; nullptr detaches.
    virtual void setSink(EventSink* sink) = 0;

    // Screen: its size in pixels, the work area (the screen without panels and task bars), dots per inch.
    virtual Size screenSize() const = 0;
    virtual Rect workArea() const = 0;
    virtual int dpi() const = 0;

    // The clock of timers and message times, in milliseconds: monotonic on a native display, virtual on headless.
    virtual std::uint64_t nowMs() const = 0;

    // Delivers pending native input to the sink. With nothing pending it blocks until input arrives or the clock
    // reaches the deadline (no deadline: until input arrives). A deadline at or before now only polls.
    virtual WaitResult wait(std::optional<std::uint64_t> deadlineMs) = 0;
    // Descriptors of another library (the accessibility bridge's bus connections) that a blocking wait also
    // ends on: the wait fills in their revents and returns Events when one is ready, and never reads them. The
    // span stays the caller's and valid until the next watch; an empty span watches none. A driver without
    // native waits (headless) ignores them.
    virtual void watch(std::span<pollfd> fds) { static_cast<void>(fds); }

    // Surfaces. A new surface is hidden. Unknown ids are ignored everywhere.
    virtual SurfaceId createSurface(const SurfaceDesc& desc) = 0;
    virtual void destroySurface(SurfaceId surface) = 0;
    virtual void showSurface(SurfaceId surface, bool activate) = 0;
    virtual void hideSurface(SurfaceId surface) = 0;
    virtual void moveSurface(SurfaceId surface, const Rect& rect) = 0;
    virtual void setTitle(SurfaceId surface, std::wstring_view title) = 0;
    // The images of the surface's icon, one per size (ARGB32 image surfaces, borrowed for the call). Empty clears.
    virtual void setIcon(SurfaceId surface, std::span<cairo_surface_t* const> images) = 0;
    virtual void setShape(SurfaceId surface, const ShapeDesc& shape) = 0;

    // Stacking. restack gives the window system's order of its visible top-levels, topmost first; the driver
    // makes the native order match. setTopmost keeps a surface above other programs' windows too.
    virtual void restack(std::span<const SurfaceId> topToBottom) = 0;
    virtual void setTopmost(SurfaceId surface, bool topmost) = 0;
    // Brings a shown surface above every other one of its band (topmost or not), other programs' windows
    // included: the window system put it on top (HWND_TOP, HWND_TOPMOST, activation), also when its own order did
    // not change. A restack with the new order follows.
    virtual void raise(SurfaceId surface) { static_cast<void>(surface); }
    // Gives the surface the native keyboard focus (when it accepts focus).
    virtual void activate(SurfaceId surface) = 0;

    // Shows the parts of the surface's backing store named by dirty (surface coordinates). The store is an
    // ARGB32 image surface of the surface's size, owned by the window system and valid until the next present
    // or destroySurface; the driver reads it, it never writes it.
    virtual void present(SurfaceId surface, cairo_surface_t* backingStore, std::span<const Rect> dirty) = 0;

    // The pointer. A grab sends every pointer event to this program even outside its surfaces (mouse capture);
    // with confine, the pointer cannot leave that screen rectangle (ClipCursor). A new grab replaces the old one.
    virtual void grabPointer(SurfaceId surface, std::optional<Rect> confine) = 0;
    virtual void ungrabPointer() = 0;
    // Moves the pointer; the move is reported later as an ordinary PointerMoved event.
    virtual void warpPointer(Point position) = 0;
    virtual Point pointerPosition() const = 0;

    // Minimises the surface (iconify); showSurface restores it. Both report IconicChanged. A driver without
    // minimised surfaces only hides it.
    virtual void iconifySurface(SurfaceId surface) { hideSurface(surface); }

    // Whether the key (a virtual-key code, mouse buttons included) is down now as the native side knows it, also
    // when it was pressed or released while no surface of this program had the keyboard focus. Unset: the driver
    // cannot tell, and the window system answers from the key events it was given.
    virtual std::optional<bool> asyncKeyDown(int virtualKey) const {
        static_cast<void>(virtualKey);
        return std::nullopt;
    }
};

// --- Choosing a driver ------------------------------------------------------------------------------------------
enum class DriverChoice {
    Automatic,  // x11 when DISPLAY names a display that opens, headless otherwise; TRAVIK_BACKEND=headless forces
    Headless,
    X11,  // x11 or nothing
};

// A new driver of the kind asked for, or nullptr when that kind cannot start (DriverChoice::X11 without a display).
// Automatic never fails: it falls back to a headless driver with the default screen.
TRAVIK_API std::unique_ptr<Driver> CreateDriver(DriverChoice choice = DriverChoice::Automatic);

// The x11 driver on the named display (nullptr: DISPLAY), or nullptr when the display does not open. Defined by
// the x11 driver's sources.
TRAVIK_API std::unique_ptr<Driver> CreateX11Driver(const char* displayName);

}  // namespace Backend
