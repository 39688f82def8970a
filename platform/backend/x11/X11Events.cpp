// The x11 driver's wait and its translation of X events into the window system's plain events.
#include "X11Driver.h"

#include "X11Screen.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstdio>

namespace Backend::x11 {
namespace {

// Xlib defines None as a macro, so PointerButton's first value is named by value here.
constexpr PointerButton kNoButton{};

PointerButton ButtonOf(unsigned button) {
    switch (button) {
        case Button1:
            return PointerButton::Left;
        case Button2:
            return PointerButton::Middle;
        case Button3:
            return PointerButton::Right;
        default:
            return kNoButton;
    }
}

unsigned ButtonMaskOf(unsigned button) {
    switch (button) {
        case Button1:
            return Button1Mask;
        case Button2:
            return Button2Mask;
        case Button3:
            return Button3Mask;
        default:
            return 0;
    }
}

bool IsEmptyRect(const Rect& rect) {
    return rect.width <= 0 || rect.height <= 0;
}

// One notch of a wheel, in the units of WM_MOUSEWHEEL; buttons 4 and 5 are the vertical wheel.
constexpr int kWheelNotch = 120;

}  // namespace

// --- Waiting ----------------------------------------------------------------------------------------------------
WaitResult X11Driver::wait(std::optional<std::uint64_t> deadlineMs) {
    if (!usable()) {
        // The wait that delivers DisplayLost reports it as an event like any other, so that the window system
        // sees the loss before it hears that nothing more will come.
        return reportLoss() ? WaitResult::Events : WaitResult::Starved;
    }
    // Requests made since the last wait (presents, moves, grabs) go out before anything else happens.
    XFlush(display_);
    bool delivered = drainEvents();
    for (;;) {
        if (!usable()) {
            return reportLoss() ? WaitResult::Events : WaitResult::Starved;
        }
        if (delivered) {
            return WaitResult::Events;
        }
        if (!connection_->WaitReadable(deadlineMs, watched_)) {
            if (!usable()) {
                continue;
            }
            return WaitResult::Deadline;
        }
        // Something arrived; it may be an event the driver handles itself (an exposure it paints from the store),
        // in which case the wait goes on until the deadline, unless a watched descriptor is ready.
        delivered = drainEvents();
        for (const pollfd& fd : watched_) {
            delivered = delivered || fd.revents != 0;
        }
    }
}

bool X11Driver::drainEvents() {
    bool delivered = deliverQueued();
    // Only what is there now: a steady stream of events must not keep the window system from its timers.
    int count = XEventsQueued(display_, QueuedAfterReading);
    while (count-- > 0 && usable()) {
        XEvent event;
        XNextEvent(display_, &event);
        delivered = dispatch(event) || delivered;
    }
    return deliverQueued() || delivered;
}

bool X11Driver::deliverQueued() {
    if (queued_.empty()) {
        return false;
    }
    std::deque<Event> events;
    events.swap(queued_);
    for (Event& event : events) {
        deliver(event);
    }
    return true;
}

void X11Driver::deliver(Event event) {
    event.timeMs = nowMs();
    if (sink_ != nullptr) {
        sink_->onEvent(event);
    }
}

bool X11Driver::reportLoss() {
    if (lossReported_) {
        return false;
    }
    lossReported_ = true;
    grabbed_ = false;
    std::fprintf(stderr, "travik: lost the connection to the X display \"%s\"; the program ends.\n",
                 connection_->name().c_str());
    std::fflush(stderr);
    Event event;
    event.type = EventType::DisplayLost;
    deliver(event);
    return true;
}

bool X11Driver::dispatch(XEvent& event) {
    if (presenter_->Completed(event)) {
        return false;
    }
    switch (event.type) {
        case MotionNotify:
        case ButtonPress:
        case ButtonRelease:
            return onPointerEvent(event);
        case KeyPress:
        case KeyRelease:
            return onKeyEvent(event);
        case EnterNotify:
        case LeaveNotify:
            return onCrossing(event.xcrossing);
        case FocusIn:
        case FocusOut:
            return onFocus(event.xfocus);
        case KeymapNotify:
            // Sent after every FocusIn and EnterNotify: the keys that are down now, whoever had the focus when
            // they were pressed.
            keys_.Assign(event.xkeymap.key_vector);
            return false;
        case Expose: {
            const SurfaceId id = surfaceOfWindow(event.xexpose.window);
            Surface* surface = find(id);
            if (surface == nullptr) {
                return false;
            }
            const Rect area{event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height};
            if (surface->store != nullptr) {
                paint(*surface, std::span<const Rect>(&area, 1));
                return false;
            }
            Event exposed;
            exposed.type = EventType::Exposed;
            exposed.surface = id;
            exposed.rect = area;
            deliver(exposed);
            return true;
        }
        case MapNotify:
        case UnmapNotify:
        case ConfigureNotify:
            return onStructure(event);
        case PropertyNotify:
            return onProperty(event.xproperty);
        case ClientMessage:
            return onClientMessage(event.xclient);
        case MappingNotify:
            XRefreshKeyboardMapping(&event.xmapping);
            keys_.LoadMapping(display_);
            return false;
        default:
            return false;
    }
}

SurfaceId X11Driver::pointerSurface(Window window) const {
    if (const SurfaceId id = surfaceOfWindow(window)) {
        return id;
    }
    // Events on the confining window belong to the surface that holds the grab; events on the root window (a
    // grab that could not be made on the surface) are left to the window system's hit test.
    return window == confineWindow_ && confineWindow_ != None ? grabSurface_ : 0;
}

bool X11Driver::onPointerEvent(XEvent& event) {
    if (event.type == MotionNotify) {
        // Only the latest of a run of motions matters; the window system would only repeat the same work.
        while (XEventsQueued(display_, QueuedAlready) > 0) {
            XEvent next;
            XPeekEvent(display_, &next);
            if (next.type != MotionNotify || next.xmotion.window != event.xmotion.window) {
                break;
            }
            XNextEvent(display_, &event);
        }
        pointer_ = Point{event.xmotion.x_root, event.xmotion.y_root};
        buttons_ = event.xmotion.state;
        Event moved;
        moved.type = EventType::PointerMoved;
        moved.surface = pointerSurface(event.xmotion.window);
        moved.position = pointer_;
        deliver(moved);
        return true;
    }
    const XButtonEvent& button = event.xbutton;
    pointer_ = Point{button.x_root, button.y_root};
    const bool pressed = event.type == ButtonPress;
    // The state of a button event is the state before it.
    buttons_ = pressed ? (button.state | ButtonMaskOf(button.button)) : (button.state & ~ButtonMaskOf(button.button));
    Event out;
    out.surface = pointerSurface(button.window);
    out.position = pointer_;
    if (button.button == Button4 || button.button == Button5) {
        if (!pressed) {
            return false;
        }
        out.type = EventType::PointerWheel;
        out.wheelDelta = button.button == Button4 ? kWheelNotch : -kWheelNotch;
        deliver(out);
        return true;
    }
    out.button = ButtonOf(button.button);
    if (out.button == kNoButton) {
        return false;
    }
    out.type = pressed ? EventType::PointerPressed : EventType::PointerReleased;
    deliver(out);
    return true;
}

bool X11Driver::onCrossing(const XCrossingEvent& crossing) {
    // Crossings made by grabs say nothing about where the pointer went, except the end of a grab over another
    // window; crossings into or out of child windows do not occur (surfaces have none).
    const bool enter = crossing.type == EnterNotify;
    const bool meaningful = crossing.mode == NotifyNormal || (enter && crossing.mode == NotifyUngrab);
    if (!meaningful || crossing.detail == NotifyInferior) {
        return false;
    }
    pointer_ = Point{crossing.x_root, crossing.y_root};
    Event moved;
    // A leave takes the pointer over no surface of this program, unless an enter into another surface follows.
    moved.type = enter ? EventType::PointerMoved : EventType::PointerLeft;
    moved.surface = enter ? pointerSurface(crossing.window) : 0;
    moved.position = pointer_;
    deliver(moved);
    return true;
}

bool X11Driver::onKeyEvent(XEvent& event) {
    XKeyEvent& key = event.xkey;
    const unsigned keycode = key.keycode;
    if (event.type == KeyRelease && !detectableRepeat_ && XEventsQueued(display_, QueuedAfterReading) > 0) {
        // Without detectable auto-repeat the server sends a held key as release and press pairs with the same
        // time stamp; the release is not real, and the press that follows is reported as a repeat.
        XEvent next;
        XPeekEvent(display_, &next);
        if (next.type == KeyPress && next.xkey.keycode == keycode && next.xkey.time == key.time) {
            return false;
        }
    }
    char text[8] = {};
    KeySym keysym = NoSymbol;
    const int length = XLookupString(&key, text, sizeof text, &keysym, nullptr);
    Event out;
    out.virtualKey = keys_.VirtualKey(keycode);
    out.surface = surfaceOfWindow(key.window);
    if (event.type == KeyPress) {
        out.type = EventType::KeyDown;
        out.repeat = keys_.Press(keycode);
        // XLookupString gives Latin-1, whose bytes are the first 256 code points.
        out.character = length == 1 ? static_cast<char32_t>(static_cast<unsigned char>(text[0])) : 0;
    } else {
        out.type = EventType::KeyUp;
        keys_.Release(keycode);
    }
    if (out.virtualKey == 0 && length != 1) {
        return false;
    }
    deliver(out);
    return true;
}

bool X11Driver::onFocus(const XFocusChangeEvent& focus) {
    // Keyboard grabs (a window manager's window switcher) and changes that concern only the root window or
    // children say nothing about which surface has the focus.
    if (focus.mode == NotifyGrab || focus.mode == NotifyUngrab || focus.detail == NotifyInferior ||
        focus.detail == NotifyPointerRoot || focus.detail == NotifyDetailNone) {
        return false;
    }
    const SurfaceId id = surfaceOfWindow(focus.window);
    if (id == 0) {
        return false;
    }
    const bool in = focus.type == FocusIn;
    if (in) {
        focus_ = id;
    } else if (focus_ == id) {
        focus_ = 0;
    }
    Event out;
    out.type = EventType::FocusChanged;
    out.surface = id;
    out.focused = in;
    deliver(out);
    return true;
}

bool X11Driver::onStructure(XEvent& event) {
    if (event.xany.window == root_) {
        // The root window takes the screen's new size when RandR resizes the screen.
        if (event.type != ConfigureNotify ||
            (event.xconfigure.width == screenSize_.width && event.xconfigure.height == screenSize_.height)) {
            return false;
        }
        screenSize_ = Size{event.xconfigure.width, event.xconfigure.height};
        workArea_ = ScreenWorkArea(display_, screen_, screenSize_);
        Event changed;
        changed.type = EventType::ScreenChanged;
        deliver(changed);
        return true;
    }
    const SurfaceId id = surfaceOfWindow(event.xany.window);
    Surface* surface = find(id);
    if (surface == nullptr) {
        return false;
    }
    if (event.type == MapNotify) {
        surface->viewable = true;
        if (surface->focusWhenMapped) {
            focusNow(*surface);
        }
        return false;
    }
    if (event.type == UnmapNotify) {
        surface->viewable = false;
        return false;
    }
    // Popups are placed by the program alone; only a window manager moves managed windows behind its back.
    if (surface->kind != SurfaceKind::Managed) {
        return false;
    }
    const XConfigureEvent& configure = event.xconfigure;
    Rect rect{configure.x, configure.y, configure.width, configure.height};
    if (!configure.send_event && windowManagerRunning()) {
        // A real ConfigureNotify of a reparented window is relative to its frame.
        Window child = None;
        XTranslateCoordinates(display_, surface->window, root_, 0, 0, &rect.x, &rect.y, &child);
    }
    if (IsEmptyRect(surface->rect) && configure.width == 1 && configure.height == 1) {
        // The stand-in size of an empty surface is no change of size.
        rect.width = surface->rect.width;
        rect.height = surface->rect.height;
    }
    const Rect& old = surface->rect;
    if (rect.x == old.x && rect.y == old.y && rect.width == old.width && rect.height == old.height) {
        return false;
    }
    surface->rect = rect;
    Event moved;
    moved.type = EventType::SurfaceMoved;
    moved.surface = id;
    moved.rect = rect;
    deliver(moved);
    return true;
}

bool X11Driver::onProperty(const XPropertyEvent& property) {
    if (property.window == root_) {
        if (property.atom == atoms_.netWorkArea || property.atom == atoms_.netCurrentDesktop) {
            const Rect before = workArea_;
            workArea_ = ScreenWorkArea(display_, screen_, screenSize_);
            if (before.x != workArea_.x || before.y != workArea_.y || before.width != workArea_.width ||
                before.height != workArea_.height) {
                Event changed;
                changed.type = EventType::ScreenChanged;
                deliver(changed);
                return true;
            }
        } else if (property.atom == atoms_.resourceManager) {
            dpi_ = ScreenDpi(display_, screen_);
        } else if (property.atom == atoms_.netSupportingWmCheck) {
            refreshScreenInfo();
        }
        return false;
    }
    if (property.atom != atoms_.wmState) {
        return false;
    }
    const SurfaceId id = surfaceOfWindow(property.window);
    Surface* surface = find(id);
    if (surface == nullptr) {
        return false;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    long state = WithdrawnState;
    if (XGetWindowProperty(display_, surface->window, atoms_.wmState, 0, 2, False, atoms_.wmState, &type, &format,
                           &count, &remaining, &data) == Success &&
        format == 32 && count >= 1 && data != nullptr) {
        state = reinterpret_cast<const long*>(data)[0];
    }
    if (data != nullptr) {
        XFree(data);
    }
    if (state == IconicState) {
        // The window manager has unmapped the window for its icon.
        surface->mapped = false;
        setIconic(id, *surface, true);
    } else if (state == NormalState) {
        setIconic(id, *surface, false);
    }
    return deliverQueued();
}

bool X11Driver::onClientMessage(const XClientMessageEvent& message) {
    if (message.message_type != atoms_.wmProtocols || message.format != 32 ||
        static_cast<Atom>(message.data.l[0]) != atoms_.wmDeleteWindow) {
        return false;
    }
    const SurfaceId id = surfaceOfWindow(message.window);
    if (id == 0) {
        return false;
    }
    Event close;
    close.type = EventType::CloseRequested;
    close.surface = id;
    deliver(close);
    return true;
}

}  // namespace Backend::x11
