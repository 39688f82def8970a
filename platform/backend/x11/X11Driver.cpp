#include "X11Driver.h"

#include "X11Screen.h"
#include "X11Shape.h"

#include "WinConstants.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <cstdio>

namespace Backend {

std::unique_ptr<Driver> CreateX11Driver(const char* displayName) {
    return x11::X11Driver::Open(displayName);
}

}  // namespace Backend

namespace Backend::x11 {
namespace {

constexpr long kSurfaceEvents = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                                EnterWindowMask | LeaveWindowMask | KeyPressMask | KeyReleaseMask | FocusChangeMask |
                                KeymapStateMask | StructureNotifyMask | PropertyChangeMask;
constexpr unsigned kGrabEvents =
    ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;

// X windows cannot be empty; an empty surface keeps a 1 x 1 window that stays unmapped.
unsigned WindowExtent(int extent) {
    return static_cast<unsigned>(std::max(extent, 1));
}

bool IsEmpty(const Rect& rect) {
    return rect.width <= 0 || rect.height <= 0;
}

// Protocol errors come from requests on windows the server already destroyed and similar races; the default
// handler would end the program for them. The handler is process-wide in Xlib.
int IgnoreProtocolError(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

// --- Opening ----------------------------------------------------------------------------------------------------
std::unique_ptr<X11Driver> X11Driver::Open(const char* displayName) {
    auto connection = std::make_unique<Connection>(displayName);
    if (connection->display() == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<X11Driver>(new X11Driver(std::move(connection)));
}

X11Driver::X11Driver(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)), display_(connection_->display()) {
    XSetErrorHandler(IgnoreProtocolError);
    screen_ = DefaultScreen(display_);
    root_ = RootWindow(display_, screen_);
    visual_ = DefaultVisual(display_, screen_);
    atoms_ = Atoms::Intern(display_);
    presenter_ = std::make_unique<Presenter>(display_, screen_);

    int eventBase = 0;
    int errorBase = 0;
    hasShape_ = XShapeQueryExtension(display_, &eventBase, &errorBase) != 0;
    int major = 0;
    int minor = 0;
    hasInputShape_ =
        hasShape_ && XShapeQueryVersion(display_, &major, &minor) != 0 && (major > 1 || (major == 1 && minor >= 1));

    // With detectable auto-repeat the server sends a held key as repeated presses without releases between.
    Bool supported = False;
    detectableRepeat_ = XkbSetDetectableAutoRepeat(display_, True, &supported) && supported;
    keys_.LoadMapping(display_);

    // The root window tells about work-area, resource and window-manager changes.
    // The root's properties (work area, resources) and its size, which RandR changes.
    XSelectInput(display_, root_, PropertyChangeMask | StructureNotifyMask);
    refreshScreenInfo();

    Window rootReturn = None;
    Window child = None;
    int winX = 0;
    int winY = 0;
    unsigned mask = 0;
    XQueryPointer(display_, root_, &rootReturn, &child, &pointer_.x, &pointer_.y, &winX, &winY, &mask);
    buttons_ = mask;
}

X11Driver::~X11Driver() {
    if (usable() && grabbed_) {
        XUngrabPointer(display_, CurrentTime);
    }
    for (auto& [id, surface] : surfaces_) {
        releaseSurface(surface);
    }
    if (usable() && confineWindow_ != None) {
        XDestroyWindow(display_, confineWindow_);
    }
    // The graphics context is freed also on a lost display: with the connection broken Xlib only frees its
    // memory and sends nothing, as XCloseDisplay does.
    presenter_->Release();
    if (usable()) {
        XFlush(display_);
    }
}

void X11Driver::refreshScreenInfo() {
    screenSize_ = Size{DisplayWidth(display_, screen_), DisplayHeight(display_, screen_)};
    workArea_ = ScreenWorkArea(display_, screen_, screenSize_);
    dpi_ = ScreenDpi(display_, screen_);
    const std::string selection = "WM_S" + std::to_string(screen_);
    windowManager_ = XGetSelectionOwner(display_, XInternAtom(display_, selection.c_str(), False)) != None;
}

// --- Surfaces ---------------------------------------------------------------------------------------------------
X11Driver::Surface* X11Driver::find(SurfaceId id) {
    auto it = surfaces_.find(id);
    return it == surfaces_.end() ? nullptr : &it->second;
}

const X11Driver::Surface* X11Driver::find(SurfaceId id) const {
    auto it = surfaces_.find(id);
    return it == surfaces_.end() ? nullptr : &it->second;
}

SurfaceId X11Driver::surfaceOfWindow(Window window) const {
    auto it = windows_.find(window);
    return it == windows_.end() ? 0 : it->second;
}

Window X11Driver::nativeWindow(SurfaceId id) const {
    const Surface* surface = find(id);
    return surface == nullptr ? None : surface->window;
}

SurfaceId X11Driver::createSurface(const SurfaceDesc& desc) {
    if (!usable()) {
        return 0;
    }
    const bool popup = desc.kind == SurfaceKind::Popup;
    XSetWindowAttributes attributes{};
    // No background: the server leaves exposed areas alone and the driver paints them from the backing store,
    // so nothing flashes in a background colour first.
    attributes.background_pixmap = None;
    attributes.border_pixel = 0;
    attributes.bit_gravity = NorthWestGravity;
    attributes.override_redirect = popup ? True : False;
    attributes.save_under = popup ? True : False;
    attributes.event_mask = kSurfaceEvents;
    const unsigned long mask =
        CWBackPixmap | CWBorderPixel | CWBitGravity | CWOverrideRedirect | CWSaveUnder | CWEventMask;
    const Window window = XCreateWindow(display_, root_, desc.rect.x, desc.rect.y, WindowExtent(desc.rect.width),
                                        WindowExtent(desc.rect.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                        mask, &attributes);
    const SurfaceId id = nextId_++;
    Surface& surface = surfaces_[id];
    surface.window = window;
    surface.kind = desc.kind;
    surface.rect = desc.rect;
    surface.acceptsFocus = desc.acceptsFocus;
    surface.topmost = desc.topmost;
    windows_[window] = id;

    surface.resizable = desc.resizable;
    SetWindowTitle(display_, window, atoms_, desc.title);
    SetProgramIdentity(display_, window, atoms_);
    if (popup) {
        SetPopupType(display_, window, atoms_, desc.popupRole == PopupRole::Tooltip, desc.popupRole == PopupRole::Menu);
    } else {
        const Surface* owner = find(desc.owner);
        ManagedSetup setup;
        setup.dialog = owner != nullptr;
        setup.acceptsFocus = desc.acceptsFocus;
        setup.transientFor = owner != nullptr ? owner->window : None;
        setup.x = desc.rect.x;
        setup.y = desc.rect.y;
        setup.width = static_cast<int>(WindowExtent(desc.rect.width));
        setup.height = static_cast<int>(WindowExtent(desc.rect.height));
        setup.resizable = desc.resizable;
        setup.maximizable = desc.maximizable;
        setup.minimizable = desc.minimizable;
        SetUpManagedWindow(display_, window, atoms_, setup);
        if (desc.topmost) {
            SetAboveState(display_, window, atoms_, true, false);
        }
    }
    return id;
}

void X11Driver::releaseSurface(Surface& surface) {
    if (surface.store != nullptr) {
        cairo_surface_destroy(surface.store);
        surface.store = nullptr;
    }
    if (usable()) {
        XDestroyWindow(display_, surface.window);
    }
}

void X11Driver::destroySurface(SurfaceId id) {
    Surface* surface = find(id);
    if (surface == nullptr) {
        return;
    }
    if (grabbed_ && grabSurface_ == id) {
        ungrabPointer();
    }
    if (focus_ == id) {
        focus_ = 0;
    }
    windows_.erase(surface->window);
    std::erase(lastStacking_, surface->window);
    releaseSurface(*surface);
    surfaces_.erase(id);
}

void X11Driver::updateMapping(Surface& surface) {
    if (!usable()) {
        return;
    }
    const bool wanted = surface.shown && !surface.iconic && !IsEmpty(surface.rect);
    if (wanted == surface.mapped) {
        return;
    }
    surface.mapped = wanted;
    if (wanted) {
        XMapWindow(display_, surface.window);
    } else if (surface.kind == SurfaceKind::Managed && windowManagerRunning()) {
        // A managed window is withdrawn, so that the window manager forgets it rather than keeping its frame.
        XWithdrawWindow(display_, surface.window, screen_);
    } else {
        XUnmapWindow(display_, surface.window);
    }
}

void X11Driver::showSurface(SurfaceId id, bool activate) {
    Surface* surface = find(id);
    if (surface == nullptr || !usable()) {
        return;
    }
    surface->shown = true;
    if (surface->iconic) {
        // Mapping an iconified window restores it. The window is unmapped, by the window manager or the driver.
        setIconic(id, *surface, false);
        surface->mapped = false;
    }
    updateMapping(*surface);
    if (activate && surface->acceptsFocus) {
        focusNow(*surface);
    }
}

void X11Driver::hideSurface(SurfaceId id) {
    Surface* surface = find(id);
    if (surface == nullptr) {
        return;
    }
    surface->shown = false;
    surface->focusWhenMapped = false;
    updateMapping(*surface);
}

void X11Driver::iconifySurface(SurfaceId id) {
    Surface* surface = find(id);
    if (surface == nullptr || !usable() || surface->iconic) {
        return;
    }
    if (surface->kind == SurfaceKind::Managed && windowManagerRunning() && surface->viewable) {
        // The window manager iconifies it and sets WM_STATE, which the driver reports as IconicChanged.
        XIconifyWindow(display_, surface->window, screen_);
        return;
    }
    // Without a window manager nobody keeps icons: the window is unmapped until it is shown again.
    setIconic(id, *surface, true);
    updateMapping(*surface);
}

void X11Driver::setIconic(SurfaceId id, Surface& surface, bool iconic) {
    if (surface.iconic == iconic) {
        return;
    }
    surface.iconic = iconic;
    Event event;
    event.type = EventType::IconicChanged;
    event.surface = id;
    event.iconic = iconic;
    queued_.push_back(event);
}

void X11Driver::moveSurface(SurfaceId id, const Rect& rect) {
    Surface* surface = find(id);
    if (surface == nullptr || !usable()) {
        return;
    }
    if (surface->kind == SurfaceKind::Managed && !surface->resizable &&
        (rect.width != surface->rect.width || rect.height != surface->rect.height)) {
        // The program may still size a window the user may not: its fixed size follows.
        SetSizeHints(display_, surface->window, rect.x, rect.y, static_cast<int>(WindowExtent(rect.width)),
                     static_cast<int>(WindowExtent(rect.height)), false);
    }
    surface->rect = rect;
    XMoveResizeWindow(display_, surface->window, rect.x, rect.y, WindowExtent(rect.width), WindowExtent(rect.height));
    updateMapping(*surface);
}

void X11Driver::setTitle(SurfaceId id, std::wstring_view title) {
    Surface* surface = find(id);
    if (surface != nullptr && usable()) {
        SetWindowTitle(display_, surface->window, atoms_, title);
    }
}

void X11Driver::setIcon(SurfaceId id, std::span<cairo_surface_t* const> images) {
    Surface* surface = find(id);
    if (surface != nullptr && usable()) {
        SetWindowIcon(display_, surface->window, atoms_, images);
    }
}

// --- Shapes and presenting --------------------------------------------------------------------------------------
void X11Driver::setShape(SurfaceId id, const ShapeDesc& shape) {
    Surface* surface = find(id);
    if (surface == nullptr || !usable()) {
        return;
    }
    const ShapeDesc before = surface->shape;
    surface->shape = shape;
    if (shape.opacity != before.opacity) {
        SetWindowOpacity(display_, surface->window, atoms_, shape.opacity);
    }
    if (!hasShape_) {
        // A server without the shape extension shows key colours as they are and gives every window input.
        return;
    }
    if (shape.inputTransparent != before.inputTransparent && hasInputShape_) {
        if (shape.inputTransparent) {
            SetEmptyInputShape(display_, surface->window);
        } else {
            ClearInputShape(display_, surface->window);
        }
    }
    if (!shape.colourKey) {
        if (before.colourKey) {
            ClearBoundingShape(display_, surface->window);
            surface->boundingShape.clear();
        }
        return;
    }
    if (shape.colourKey != before.colourKey) {
        updateBoundingShape(*surface);
    }
}

void X11Driver::updateBoundingShape(Surface& surface) {
    if (!surface.shape.colourKey || surface.store == nullptr || !hasShape_) {
        return;
    }
    std::vector<XRectangle> rectangles = OpaqueRectangles(surface.store, *surface.shape.colourKey);
    const auto same = [](const XRectangle& a, const XRectangle& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    };
    if (!surface.boundingShape.empty() &&
        std::equal(rectangles.begin(), rectangles.end(), surface.boundingShape.begin(), surface.boundingShape.end(),
                   same)) {
        return;
    }
    SetBoundingShape(display_, surface.window, rectangles);
    surface.boundingShape = std::move(rectangles);
}

void X11Driver::paint(Surface& surface, std::span<const Rect> areas) {
    if (surface.store == nullptr) {
        return;
    }
    for (const Rect& area : areas) {
        if (!IsEmpty(area)) {
            presenter_->Put(surface.window, surface.store, area);
        }
    }
}

void X11Driver::present(SurfaceId id, cairo_surface_t* backingStore, std::span<const Rect> dirty) {
    Surface* surface = find(id);
    if (surface == nullptr || backingStore == nullptr || !usable()) {
        return;
    }
    // The driver keeps a reference to the store it was last given, so that it can answer exposures by itself
    // without asking the window system to paint again.
    if (surface->store != backingStore) {
        cairo_surface_reference(backingStore);
        if (surface->store != nullptr) {
            cairo_surface_destroy(surface->store);
        }
        surface->store = backingStore;
    }
    paint(*surface, dirty);
    updateBoundingShape(*surface);
}

// --- Stacking and focus -----------------------------------------------------------------------------------------
void X11Driver::restack(std::span<const SurfaceId> topToBottom) {
    if (!usable()) {
        return;
    }
    // Topmost surfaces stay above every window, other programs' included: they are raised each time, since
    // another program may have raised its own window over them since. The others keep their place among other
    // programs' windows and are only put in order among themselves, and only when that order changed.
    std::vector<Window> topmost;
    std::vector<Window> others;
    for (SurfaceId id : topToBottom) {
        if (const Surface* surface = find(id); surface != nullptr && surface->mapped) {
            (surface->topmost ? topmost : others).push_back(surface->window);
        }
    }
    if (!topmost.empty()) {
        XRaiseWindow(display_, topmost.front());
        stackBelowFirst(topmost);
    }
    if (others != lastStacking_) {
        lastStacking_ = others;
        stackBelowFirst(others);
    }
}

void X11Driver::stackBelowFirst(const std::vector<Window>& windows) {
    if (windows.size() < 2) {
        return;
    }
    if (!windowManagerRunning()) {
        XRestackWindows(display_, const_cast<Window*>(windows.data()), static_cast<int>(windows.size()));
        return;
    }
    // Under a window manager, managed windows live in frames and are no siblings of each other or of the popups;
    // XReconfigureWMWindow asks the manager when the server refuses the order.
    for (std::size_t i = 1; i < windows.size(); ++i) {
        XWindowChanges changes{};
        changes.sibling = windows[i - 1];
        changes.stack_mode = Below;
        XReconfigureWMWindow(display_, windows[i], screen_, CWSibling | CWStackMode, &changes);
    }
}

void X11Driver::raise(SurfaceId id) {
    Surface* surface = find(id);
    if (surface == nullptr || !usable() || !surface->mapped) {
        return;
    }
    // Above everything for now; the restack that follows puts the topmost surfaces back over it.
    XRaiseWindow(display_, surface->window);
    if (!surface->topmost) {
        lastStacking_.clear();
    }
}

void X11Driver::setTopmost(SurfaceId id, bool topmost) {
    Surface* surface = find(id);
    if (surface == nullptr || !usable() || surface->topmost == topmost) {
        return;
    }
    surface->topmost = topmost;
    lastStacking_.clear();
    if (surface->kind == SurfaceKind::Managed) {
        SetAboveState(display_, surface->window, atoms_, topmost, surface->viewable && windowManagerRunning());
    } else if (topmost) {
        XRaiseWindow(display_, surface->window);
    }
}

void X11Driver::activate(SurfaceId id) {
    Surface* surface = find(id);
    if (surface != nullptr && usable() && surface->acceptsFocus) {
        focusNow(*surface);
    }
}

void X11Driver::focusNow(Surface& surface) {
    if (!surface.viewable) {
        // The server refuses the focus for a window that is not viewable yet: give it when MapNotify comes.
        surface.focusWhenMapped = true;
        return;
    }
    surface.focusWhenMapped = false;
    if (surface.kind == SurfaceKind::Managed && windowManagerRunning()) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = surface.window;
        event.xclient.message_type = atoms_.netActiveWindow;
        event.xclient.format = 32;
        event.xclient.data.l[0] = 1;  // the request comes from an ordinary program
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        return;
    }
    XSetInputFocus(display_, surface.window, RevertToParent, CurrentTime);
}

// --- Pointer and keys -------------------------------------------------------------------------------------------
Point X11Driver::clampToConfine(Point position) const {
    if (!confine_ || IsEmpty(*confine_)) {
        return position;
    }
    position.x = std::clamp(position.x, confine_->x, confine_->x + confine_->width - 1);
    position.y = std::clamp(position.y, confine_->y, confine_->y + confine_->height - 1);
    return position;
}

void X11Driver::grabPointer(SurfaceId id, std::optional<Rect> confine) {
    if (!usable()) {
        return;
    }
    if (confine && IsEmpty(*confine)) {
        // An empty clip rectangle leaves no place for the pointer: it stays where it is, confined to that pixel.
        confine = Rect{pointer_.x, pointer_.y, 1, 1};
    }
    confine_ = confine;
    if (confine) {
        if (confineWindow_ == None) {
            XSetWindowAttributes attributes{};
            attributes.override_redirect = True;
            confineWindow_ = XCreateWindow(display_, root_, confine->x, confine->y, WindowExtent(confine->width),
                                           WindowExtent(confine->height), 0, 0, InputOnly, CopyFromParent,
                                           CWOverrideRedirect, &attributes);
        } else {
            XMoveResizeWindow(display_, confineWindow_, confine->x, confine->y, WindowExtent(confine->width),
                              WindowExtent(confine->height));
        }
        // The confining window only has to be viewable; at the bottom of the stack it takes no input from the
        // windows over it. It is lowered before it is mapped: mapped on top for a moment, it would take the
        // pointer from the window under it and back, and those crossings would end the hover tracking.
        XLowerWindow(display_, confineWindow_);
        XMapWindow(display_, confineWindow_);
    } else if (confineWindow_ != None) {
        XUnmapWindow(display_, confineWindow_);
    }
    const Surface* surface = find(id);
    const Window confineTo = confine ? confineWindow_ : None;
    // Events over the program's own windows still go to them (owner events); all others come to the grab window.
    int status = GrabNotViewable;
    if (surface != nullptr && surface->viewable) {
        status = XGrabPointer(display_, surface->window, True, kGrabEvents, GrabModeAsync, GrabModeAsync, confineTo,
                              None, CurrentTime);
    }
    if (status != GrabSuccess) {
        status = XGrabPointer(display_, root_, True, kGrabEvents, GrabModeAsync, GrabModeAsync, confineTo, None,
                              CurrentTime);
    }
    grabbed_ = status == GrabSuccess;
    grabSurface_ = id;
    pointer_ = clampToConfine(pointer_);
}

void X11Driver::ungrabPointer() {
    grabbed_ = false;
    grabSurface_ = 0;
    confine_.reset();
    if (!usable()) {
        return;
    }
    XUngrabPointer(display_, CurrentTime);
    if (confineWindow_ != None) {
        XUnmapWindow(display_, confineWindow_);
    }
}

void X11Driver::warpPointer(Point position) {
    if (!usable()) {
        return;
    }
    position.x = std::clamp(position.x, 0, std::max(screenSize_.width - 1, 0));
    position.y = std::clamp(position.y, 0, std::max(screenSize_.height - 1, 0));
    position = clampToConfine(position);
    if (position.x == pointer_.x && position.y == pointer_.y) {
        // The server reports no motion for a warp that goes nowhere, yet the caller expects its move to come
        // back as a pointer event.
        Event event;
        event.type = EventType::PointerMoved;
        event.position = position;
        queued_.push_back(event);
        return;
    }
    XWarpPointer(display_, None, root_, 0, 0, 0, 0, position.x, position.y);
    // Known at once, as the caller may read the position back before the motion arrives.
    pointer_ = position;
}

std::optional<bool> X11Driver::asyncKeyDown(int virtualKey) const {
    unsigned button = 0;
    switch (virtualKey) {
        case VK_LBUTTON:
            button = Button1Mask;
            break;
        case VK_MBUTTON:
            button = Button2Mask;
            break;
        case VK_RBUTTON:
            button = Button3Mask;
            break;
        default:
            break;
    }
    if (!usable()) {
        return false;
    }
    const bool eventsTell = focus_ != 0 || grabbed_;
    if (button != 0) {
        if (!eventsTell) {
            Window rootReturn = None;
            Window child = None;
            int rx = 0, ry = 0, wx = 0, wy = 0;
            unsigned mask = 0;
            XQueryPointer(display_, root_, &rootReturn, &child, &rx, &ry, &wx, &wy, &mask);
            return (mask & button) != 0;
        }
        return (buttons_ & button) != 0;
    }
    if (focus_ == 0) {
        // Without the keyboard focus no key events come: ask the server (one round trip, only in this case).
        char keys[32] = {};
        XQueryKeymap(display_, keys);
        keys_.Assign(keys);
    }
    return keys_.IsDown(virtualKey);
}

}  // namespace Backend::x11
