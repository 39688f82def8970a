#pragma once
// The x11 driver: one X window per top-level surface on an X server, through Xlib and the shape extension.
//
// Managed surfaces are ordinary top-level windows with the window-manager protocols of a dialog; popups are
// override-redirect windows placed exactly where they are asked to be. Each surface's backing store is copied to
// its window with XPutImage for the dirty rectangles of a present and for exposed areas (X11Present.h says why
// not through cairo-xlib). Colour-key surfaces
// get a bounding shape made from the store's non-key pixels after every present; input-transparent surfaces get
// an empty input shape. The pointer grab of mouse capture is confined, while a clip is set, to an input-only window
// over the clip rectangle at the bottom of the stacking order.
//
// The wait flushes the requests, delivers what the server has sent, and otherwise sleeps in ppoll on the
// connection until the next event or the deadline. A lost connection is reported once as DisplayLost, with a
// message on stderr; from then on every call is a no-op and wait reports Starved.
//
// Sections of X11Driver.cpp: opening; screen and clock; surfaces; shapes and presenting; stacking and focus;
// pointer and keys. X11Events.cpp: waiting and the translation of X events.

#include "Backend.h"
#include "WinConstants.h"
#include "X11Connection.h"
#include "X11KeyState.h"
#include "X11Present.h"
#include "X11Properties.h"

#include <X11/Xlib.h>
#include <cairo.h>

#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Backend::x11 {

class X11Driver final : public Driver {
public:
    // The driver on the named display (nullptr: $DISPLAY), or nullptr when the display does not open.
    static std::unique_ptr<X11Driver> Open(const char* displayName);
    ~X11Driver() override;
    X11Driver(const X11Driver&) = delete;
    X11Driver& operator=(const X11Driver&) = delete;

    std::string_view name() const override { return "x11"; }
    void setSink(EventSink* sink) override { sink_ = sink; }

    Size screenSize() const override { return screenSize_; }
    Rect workArea() const override { return workArea_; }
    int dpi() const override { return dpi_; }
    std::uint64_t nowMs() const override { return Connection::NowMs(); }
    WaitResult wait(std::optional<std::uint64_t> deadlineMs) override;
    void watch(std::span<pollfd> fds) override { watched_ = fds; }

    SurfaceId createSurface(const SurfaceDesc& desc) override;
    void destroySurface(SurfaceId surface) override;
    void showSurface(SurfaceId surface, bool activate) override;
    void hideSurface(SurfaceId surface) override;
    void iconifySurface(SurfaceId surface) override;
    void moveSurface(SurfaceId surface, const Rect& rect) override;
    void setTitle(SurfaceId surface, std::wstring_view title) override;
    void setIcon(SurfaceId surface, std::span<cairo_surface_t* const> images) override;
    void setShape(SurfaceId surface, const ShapeDesc& shape) override;

    void restack(std::span<const SurfaceId> topToBottom) override;
    void setTopmost(SurfaceId surface, bool topmost) override;
    void raise(SurfaceId surface) override;
    void activate(SurfaceId surface) override;

    void present(SurfaceId surface, cairo_surface_t* backingStore, std::span<const Rect> dirty) override;

    void grabPointer(SurfaceId surface, std::optional<Rect> confine) override;
    void ungrabPointer() override;
    void warpPointer(Point position) override;
    Point pointerPosition() const override { return pointer_; }
    std::optional<bool> asyncKeyDown(int virtualKey) const override;

    // The X window of a surface (None for an unknown one), for diagnostics and tests.
    Window nativeWindow(SurfaceId surface) const;

private:
    struct Surface {
        Window window = None;
        SurfaceKind kind = SurfaceKind::Managed;
        Rect rect;
        bool acceptsFocus = true;
        bool topmost = false;
        bool resizable = true;
        bool shown = false;     // the window system wants it visible
        bool mapped = false;    // a map request is outstanding or done
        bool viewable = false;  // the server reported it mapped
        bool iconic = false;
        bool focusWhenMapped = false;
        ShapeDesc shape;
        std::vector<XRectangle> boundingShape;  // the last bounding shape sent, to skip sending it again
        cairo_surface_t* store = nullptr;       // a reference to the last backing store presented
    };

    explicit X11Driver(std::unique_ptr<Connection> connection);
    bool usable() const { return !connection_->lost(); }
    Surface* find(SurfaceId id);
    const Surface* find(SurfaceId id) const;
    SurfaceId surfaceOfWindow(Window window) const;
    void releaseSurface(Surface& surface);

    // Maps or unmaps the window as the window system's wish and the window's size allow (X has no empty windows).
    void updateMapping(Surface& surface);
    void paint(Surface& surface, std::span<const Rect> areas);
    void updateBoundingShape(Surface& surface);
    void setIconic(SurfaceId id, Surface& surface, bool iconic);
    void focusNow(Surface& surface);
    // Stacks each window directly below the one before it; the first keeps its place.
    void stackBelowFirst(const std::vector<Window>& windows);
    bool windowManagerRunning() const { return windowManager_; }
    void refreshScreenInfo();
    Point clampToConfine(Point position) const;

    // X11Events.cpp
    bool drainEvents();
    bool dispatch(XEvent& event);
    bool onPointerEvent(XEvent& event);
    bool onKeyEvent(XEvent& event);
    bool onCrossing(const XCrossingEvent& event);
    bool onFocus(const XFocusChangeEvent& event);
    bool onStructure(XEvent& event);
    bool onProperty(const XPropertyEvent& event);
    bool onClientMessage(const XClientMessageEvent& event);
    void deliver(Event event);
    bool deliverQueued();
    // Reports the loss once (stderr and DisplayLost); true when it did so now.
    bool reportLoss();
    SurfaceId pointerSurface(Window window) const;

    std::unique_ptr<Connection> connection_;
    Display* display_ = nullptr;
    int screen_ = 0;
    Window root_ = None;
    Visual* visual_ = nullptr;
    Atoms atoms_;
    bool hasShape_ = false;
    bool hasInputShape_ = false;
    bool detectableRepeat_ = false;
    bool windowManager_ = false;
    std::unique_ptr<Presenter> presenter_;

    EventSink* sink_ = nullptr;
    std::unordered_map<SurfaceId, Surface> surfaces_;
    std::unordered_map<Window, SurfaceId> windows_;
    SurfaceId nextId_ = 1;
    std::vector<Window> lastStacking_;  // the last order of the surfaces that are not topmost
    // Events the driver makes itself (iconic changes, a warp that does not move the pointer), delivered by the
    // next wait so that the window system never sees an event from inside one of its own calls.
    std::deque<Event> queued_;
    bool lossReported_ = false;

    Size screenSize_;
    Rect workArea_;
    int dpi_ = USER_DEFAULT_SCREEN_DPI;

    Point pointer_;
    unsigned buttons_ = 0;  // Button1Mask and friends, from the last pointer event
    mutable KeyState keys_;
    SurfaceId focus_ = 0;
    SurfaceId grabSurface_ = 0;
    bool grabbed_ = false;
    std::optional<Rect> confine_;
    std::span<pollfd> watched_;  // what watch() gave for the next waits
    Window confineWindow_ = None;
};

}  // namespace Backend::x11
