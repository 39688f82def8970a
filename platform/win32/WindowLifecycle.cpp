// The life of a window: creation, showing and hiding, minimising, enabling, destruction.
//
// Top-level windows have no non-client area in this system: the native window manager decorates them, so their
// window rectangle is their client area. Child windows have none either; they draw their own borders.
//
// Sections: native surfaces; creation; visibility; enabling; destruction.
#include "internal/Internal.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace Win32::detail {

namespace {

// --- Native surfaces --------------------------------------------------------------------------------------------
Backend::Rect NativeRect(const RECT& r) {
    // RECT stores edges while the driver wants an origin and a size: {10, 20, 110, 70} becomes
    // {10, 20, 100, 50}.
    return {r.left, r.top, Width(r), Height(r)};
}

void EnsureSurface(Window& w) {
    // Repeated calls are harmless: a window that has a surface keeps it, and a child never gets
    // one.
    if (w.surface != 0 || !IsTopLevel(w))
        return;
    WindowSystem& ws = System();
    Backend::SurfaceDesc desc;
    // WS_CAPTION is made of two bits, hence the comparison with the whole mask: a popup with only
    // WS_BORDER stays a bare popup, while one with a full caption is managed like an ordinary
    // window.
    bool captioned = (w.style & WS_POPUP) == 0 || (w.style & WS_CAPTION) == WS_CAPTION;
    desc.kind = captioned ? Backend::SurfaceKind::Managed : Backend::SurfaceKind::Popup;
    desc.rect = NativeRect(w.rect);
    desc.title = w.text;
    Window* owner = ws.window(w.owner);
    // The surface is 0 both when there is no owner and when the owner has no surface yet.
    desc.owner = owner != nullptr ? owner->surface : 0;
    desc.acceptsFocus = (w.exStyle & WS_EX_NOACTIVATE) == 0;
    desc.topmost = (w.exStyle & WS_EX_TOPMOST) != 0;
    desc.resizable = (w.style & WS_THICKFRAME) != 0;
    desc.maximizable = (w.style & WS_MAXIMIZEBOX) != 0;
    desc.minimizable = (w.style & WS_MINIMIZEBOX) != 0;
    // A popup that lets the pointer through is a tip; the menu class's windows are menus.
    if ((w.exStyle & WS_EX_TRANSPARENT) != 0)
        desc.popupRole = Backend::PopupRole::Tooltip;
    else if (w.cls != nullptr && w.cls->name == L"#32768")
        desc.popupRole = Backend::PopupRole::Menu;
    w.surface = ws.driver().createSurface(desc);
    FitStore(w);
    PushShape(w);
    PushIcons(w);
}

void ShowOnDriver(Window& w) {
    EnsureSurface(w);
    WindowSystem& ws = System();
    // The surface is moved before it is shown, so that it does not appear at an outdated place
    // first. The shown flag is set before the stack is synchronised and the content presented.
    ws.driver().moveSurface(w.surface, NativeRect(w.rect));
    ws.driver().showSurface(w.surface, false);
    w.nativeShown = true;
    SyncStack();
    Present(w.handle, nullptr);
}

// A visible child's old place shows its parent again.
void UncoverInParent(const Window& w) {
    // Callers must run this before they clear WS_VISIBLE, or it returns here and the parent is not
    // repainted. The child's rectangle serves unchanged as a region of the parent.
    if (w.parent == nullptr || (w.style & WS_VISIBLE) == 0)
        return;
    cairo_rectangle_int_t r{w.rect.left, w.rect.top, Width(w.rect), Height(w.rect)};
    RegionPtr region(cairo_region_create_rectangle(&r));
    Invalidate(w.parent, region.get(), true, ChildRule::Default);
}

// The place and size of a new top-level, with the defaults filled in: {x, y, width, height}.
std::array<std::int64_t, 4> DefaultPlace(int x, int y, int width, int height) {
    WindowSystem& ws = System();
    Backend::Rect work = ws.driver().workArea();
    // Each existing top-level window shifts the next by 26 pixels, starting over after eight: with
    // three windows the offset is 78, with eight it is 0 again.
    int cascade = static_cast<int>(ws.topLevels.size() % 8) * 26;
    // A default x decides for both coordinates, so y is then ignored; width does the same for
    // height below. A work area of 1920 by 1040 gives a window of 1440 by 780.
    if (x == CW_USEDEFAULT) {
        x = work.x + cascade;
        y = work.y + cascade;
    }
    if (width == CW_USEDEFAULT) {
        width = work.width * 3 / 4;
        height = work.height * 3 / 4;
    }
    return {x, y, width, height};
}

}  // namespace

// --- Visibility -------------------------------------------------------------------------------------------------
void SetVisible(HWND hwnd, bool visible, bool activate) {
    WindowSystem& ws = System();
    Window* w = ws.window(hwnd);
    if (w == nullptr)
        return;
    bool was = (w->style & WS_VISIBLE) != 0;
    if (was != visible) {
        // The message goes out before the style bit changes, so its handler still sees the old
        // state. The handler may also destroy the window, which is why the record is looked up
        // again afterwards.
        Send(hwnd, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0);
        w = ws.window(hwnd);
        if (w == nullptr)
            return;
    }
    if (visible && !was) {
        w->style |= WS_VISIBLE;
        // A minimised window only gets its style bit here; SetMinimized brings up its surface when
        // it is restored.
        if (IsTopLevel(*w) && !w->minimized)
            ShowOnDriver(*w);
        Invalidate(hwnd, nullptr, true, ChildRule::All);
    } else if (!visible && was) {
        // This has to come before the bit is cleared, since UncoverInParent ignores windows that
        // are not visible.
        UncoverInParent(*w);
        w->style &= ~WS_VISIBLE;
        if (IsTopLevel(*w) && w->surface != 0) {
            ws.driver().hideSurface(w->surface);
            w->nativeShown = false;
            SyncStack();
        }
        ActivateAnotherThan(hwnd);
    }
    if (visible != was)
        NotifyWinEvent(visible ? EVENT_OBJECT_SHOW : EVENT_OBJECT_HIDE, hwnd, OBJID_CLIENT, CHILDID_SELF);
    w = ws.window(hwnd);
    // Activation does not depend on a change of visibility: showing a window that was already
    // visible still brings activation to it.
    if (visible && activate && w != nullptr && IsTopLevel(*w))
        Activate(hwnd, true);
}

void SetMinimized(HWND hwnd, bool minimized, bool fromNative) {
    WindowSystem& ws = System();
    Window* w = ws.window(hwnd);
    // A request for the state the window already has ends here, so no message is sent twice for
    // one change.
    if (w == nullptr || !IsTopLevel(*w) || w->minimized == minimized)
        return;
    w->minimized = minimized;
    if (minimized) {
        w->style |= WS_MINIMIZE;
        // When the change was reported by the native side, the driver is not asked to carry it out
        // once more.
        if (w->surface != 0 && !fromNative)
            ws.driver().iconifySurface(w->surface);
        // WS_VISIBLE stays set on a minimised window; only the native flag says that nothing is on
        // the screen.
        w->nativeShown = false;
        ActivateAnotherThan(hwnd);
        Send(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
    } else {
        w->style &= ~WS_MINIMIZE;
        // Restoring a hidden window changes its state but puts nothing on the screen; SetVisible
        // does that later.
        if ((w->style & WS_VISIBLE) != 0) {
            if (fromNative) {
                w->nativeShown = true;
                SyncStack();
                Present(hwnd, nullptr);
            } else {
                ShowOnDriver(*w);
            }
        }
        Invalidate(hwnd, nullptr, true, ChildRule::All);
        // The calls above can run handlers, so the record is fetched anew. The size is packed into
        // two 16-bit halves: for 800 by 600 the low word is 800 and the high word 600.
        if (Window* again = ws.window(hwnd))
            Send(hwnd, WM_SIZE, SIZE_RESTORED,
                 MAKELPARAM(static_cast<WORD>(Width(again->rect)), static_cast<WORD>(Height(again->rect))));
    }
}

}  // namespace Win32::detail

using namespace Win32::detail;

// --- Creation ---------------------------------------------------------------------------------------------------
namespace {

// The arguments of one creation call, kept as given for both NewRecord and Announce. The string
// pointers are borrowed from the caller and must not outlive the call.
struct Creation {
    DWORD exStyle;
    LPCWSTR className;
    LPCWSTR windowName;
    DWORD style;
    RECT rect;
    HWND parent;
    HMENU menuOrId;
    HINSTANCE instance;
    LPVOID param;
};

std::unique_ptr<Window> NewRecord(const Creation& c, const std::shared_ptr<WindowClass>& cls) {
    auto w = std::make_unique<Window>();
    w->cls = cls;
    // The procedure is copied, so subclassing this window later leaves the class and its other
    // windows alone.
    w->proc = cls->proc;
    w->style = c.style & ~WS_VISIBLE;  // shown once created, with its messages
    w->exStyle = c.exStyle;
    w->instance = c.instance;
    // The bytes start as zero, so an extra value read before it was ever set is 0.
    w->extra.assign(static_cast<std::size_t>(std::max(0, cls->windowExtra)), 0);
    RECT r = c.rect;
    if ((c.style & WS_CHILD) != 0) {
        w->parent = c.parent;
        w->id = reinterpret_cast<LONG_PTR>(c.menuOrId);
        // A child has no cascading default: a default x puts it at 0, 0, and a default width gives
        // it no size at all.
        if (r.left == CW_USEDEFAULT)
            r.left = r.top = 0;
        if (r.right == CW_USEDEFAULT)
            r.right = r.bottom = 0;
        w->rect = ClampedRect(*w, r.left, r.top, r.right, r.bottom);
    } else {
        // The parent given for a window that is not a child only names its owner, raised to the
        // top-level window that contains it.
        w->owner = TopLevelOf(c.parent);
        auto [x, y, width, height] = DefaultPlace(r.left, r.top, r.right, r.bottom);
        w->rect = ClampedRect(*w, x, y, width, height);
    }
    return w;
}

// Gives the record its handle and its place: a new child goes to the bottom of its siblings (creation order is
// z-order), a new top-level to the top, with its native surface, still hidden.
HWND Enter(std::unique_ptr<Window> record) {
    WindowSystem& ws = System();
    // The raw pointer is taken before ownership moves into the table, and may be used only once
    // the handle has proved non-null.
    Window* w = record.get();
    HWND hwnd = HandleOf<HWND>(ws.windows.add(std::move(record)));
    if (hwnd == nullptr)
        return nullptr;
    w->handle = hwnd;
    // Free takes this count back. UnregisterClassW relies on the two staying in balance.
    ++w->cls->windows;
    if (w->parent != nullptr) {
        ws.window(w->parent)->children.push_back(hwnd);
    } else {
        // The front of the list is the top of the z-order.
        ws.topLevels.insert(ws.topLevels.begin(), hwnd);
        NormaliseStack();
        EnsureSurface(*w);
    }
    return hwnd;
}

// WM_NCCREATE and WM_CREATE, then the first WM_SIZE and WM_MOVE. False when the window refused or went away.
bool Announce(HWND hwnd, const Creation& c) {
    WindowSystem& ws = System();
    Window* w = ws.window(hwnd);
    // Size and position come from the record, with defaults already filled in, while the style is
    // the requested one: it may hold WS_VISIBLE although the window is still hidden.
    CREATESTRUCTW cs{c.param,      c.instance,      c.menuOrId,
                     c.parent,     Height(w->rect), Width(w->rect),
                     w->rect.top,  w->rect.left,    static_cast<LONG>(c.style),
                     c.windowName, c.className,     c.exStyle};
    // The two messages refuse differently, WM_NCCREATE with FALSE and WM_CREATE with -1. A window
    // that vanished during the first is not sent the second. Refusal takes the normal way out
    // through DestroyWindow, so the window still hears WM_DESTROY.
    if (Send(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) == FALSE ||
        (ws.window(hwnd) != nullptr && Send(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1)) {
        DestroyWindow(hwnd);
        return false;
    }
    // Each message can end in the window's destruction, so the record is looked up again before
    // the next one reads its rectangle.
    if ((w = ws.window(hwnd)) == nullptr)
        return false;
    Send(hwnd, WM_SIZE, SIZE_RESTORED,
         MAKELPARAM(static_cast<WORD>(Width(w->rect)), static_cast<WORD>(Height(w->rect))));
    if ((w = ws.window(hwnd)) == nullptr)
        return false;
    Send(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(w->rect.left), static_cast<WORD>(w->rect.top)));
    return ws.window(hwnd) != nullptr;
}

}  // namespace

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
    WindowSystem& ws = System();
    std::shared_ptr<WindowClass> cls = FindClass(className);
    if (!cls) {
        Fail(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    // Naming the desktop as parent means having none. This must precede the WS_CHILD test, which
    // therefore refuses a child of the desktop.
    if (parent == ws.desktop)
        parent = nullptr;
    if (parent != nullptr && ws.window(parent) == nullptr) {
        Fail(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if ((style & WS_CHILD) != 0 && parent == nullptr) {
        Fail(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    // The rectangle carries the position and the size as given, until the record makes them a rectangle.
    Creation c{exStyle, className, windowName, style, {x, y, width, height}, parent, menuOrId, instance, param};
    HWND hwnd = Enter(NewRecord(c, cls));
    if (hwnd == nullptr) {
        Fail(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (!Announce(hwnd, c))
        return nullptr;
    NotifyWinEvent(EVENT_OBJECT_CREATE, hwnd, OBJID_CLIENT, CHILDID_SELF);
    // The requested style is tested, because NewRecord removed the bit from the record. Showing
    // comes after the creation event, so listeners hear of the two in that order.
    if ((style & WS_VISIBLE) != 0)
        SetVisible(hwnd, true, (exStyle & WS_EX_NOACTIVATE) == 0);
    // A handler may have destroyed the window while it was being shown; the caller then gets null
    // rather than a dead handle.
    return ws.window(hwnd) != nullptr ? hwnd : nullptr;
}

BOOL IsWindow(HWND hwnd) {
    // System() would start a session just to answer this question, so the running one is asked for
    // instead.
    WindowSystem* ws = SystemIfRunning();
    return ws != nullptr && ws->window(hwnd) != nullptr ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    WindowSystem& ws = System();
    Window* w = ws.window(hwnd);
    if (w == nullptr)
        return FALSE;
    // One hidden ancestor is enough to make the window count as hidden, even though its own bit is
    // set.
    for (; w != nullptr; w = ws.window(w->parent)) {
        if ((w->style & WS_VISIBLE) == 0)
            return FALSE;
    }
    return TRUE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = System().window(hwnd);
    // Only the window's own bit counts here; a disabled parent does not change the answer.
    return w != nullptr && (w->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
    Window* w = System().window(hwnd);
    return w != nullptr && w->minimized ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
    Window* w = System().window(hwnd);
    return w != nullptr && (w->style & WS_MAXIMIZE) != 0 ? TRUE : FALSE;
}

BOOL ShowWindow(HWND hwnd, int command) {
    WindowSystem& ws = System();
    Window* w = ws.window(hwnd);
    if (w == nullptr || hwnd == ws.desktop)
        return FALSE;
    // The result tells whether the window was visible before the call, not whether the command
    // succeeded.
    BOOL was = (w->style & WS_VISIBLE) != 0 ? TRUE : FALSE;
    bool noActivate = (w->exStyle & WS_EX_NOACTIVATE) != 0;
    switch (command) {
        case SW_HIDE:
            SetVisible(hwnd, false, false);
            break;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
            // The window is made visible first, because a later restore puts it on the screen only
            // if WS_VISIBLE is set.
            SetVisible(hwnd, true, false);
            SetMinimized(hwnd, true, false);
            break;
        case SW_SHOWNOACTIVATE:
        case SW_SHOWNA:
            SetVisible(hwnd, true, false);
            break;
        case SW_RESTORE:
        case SW_SHOWNORMAL:
        case SW_SHOWMAXIMIZED:
            if (Window* again = ws.window(hwnd); again != nullptr && command != SW_SHOWMAXIMIZED)
                again->style &= ~WS_MAXIMIZE;
            // For a minimised window this call sets the visible bit without touching the surface,
            // and the next one then shows it. Both can run handlers, hence the fresh look-ups
            // below.
            SetVisible(hwnd, true, !noActivate);
            SetMinimized(hwnd, false, false);
            if (command == SW_SHOWMAXIMIZED && ws.window(hwnd) != nullptr && IsTopLevel(*ws.window(hwnd))) {
                Backend::Rect work = ws.driver().workArea();
                // The bit is set before the move, so handlers that run during it already find
                // IsZoomed true. A child never gets this far and is only shown.
                ws.window(hwnd)->style |= WS_MAXIMIZE;
                SetWindowPos(hwnd, nullptr, work.x, work.y, work.width, work.height, SWP_NOZORDER | SWP_NOACTIVATE);
            }
            break;
        default:  // SW_SHOW and anything else shows and activates
            SetVisible(hwnd, true, !noActivate);
            break;
    }
    return was;
}

// --- Enabling ---------------------------------------------------------------------------------------------------
BOOL EnableWindow(HWND hwnd, BOOL enable) {
    WindowSystem& ws = System();
    Window* w = ws.window(hwnd);
    if (w == nullptr)
        return FALSE;
    bool wasDisabled = (w->style & WS_DISABLED) != 0;
    if (enable != FALSE && wasDisabled) {
        w->style &= ~WS_DISABLED;
        Send(hwnd, WM_ENABLE, TRUE, 0);
    } else if (enable == FALSE && !wasDisabled) {
        // The bit is set before focus and capture leave, so the handlers of those changes already
        // see the window disabled.
        w->style |= WS_DISABLED;
        // A disabled window keeps neither the keyboard focus nor the mouse capture.
        if (ws.focus != nullptr && IsAncestorOf(hwnd, ws.focus))
            ChangeFocus(nullptr);
        if (ws.capture != nullptr && IsAncestorOf(hwnd, ws.capture))
            ReleaseCapture();
        if (ws.window(hwnd) != nullptr)
            Send(hwnd, WM_ENABLE, FALSE, 0);
    }
    // Equal values mean that the state really changed: enabling a disabled window compares true
    // with true. Enabling one that was already enabled compares true with false and raises no
    // event.
    if ((enable != FALSE) == wasDisabled)
        NotifyWinEvent(EVENT_OBJECT_STATECHANGE, hwnd, OBJID_CLIENT, CHILDID_SELF);
    return wasDisabled ? TRUE : FALSE;
}

// --- Destruction ------------------------------------------------------------------------------------------------
namespace {

// Frees a window's record and every record it still has below it; sends nothing.
void Free(HWND hwnd) {
    WindowSystem& ws = System();
    Window* w = ws.window(hwnd);
    if (w == nullptr)
        return;
    // A copy is needed because each freed child erases itself from its parent's list during the
    // loop.
    std::vector<HWND> children = w->children;
    for (HWND child : children)
        Free(child);
    KillTimersOf(hwnd);
    DropMessagesFor(hwnd);
    ForgetInputOf(hwnd);
    FreeContextsOf(hwnd);
    if (std::vector<HWND>* siblings = SiblingsOf(*w))
        siblings->erase(std::remove(siblings->begin(), siblings->end(), hwnd), siblings->end());
    // Windows still owned at this point, such as those created by a handler during the
    // destruction, lose their owner instead of keeping a dead handle.
    for (HWND top : ws.topLevels) {
        if (Window* t = ws.window(top); t != nullptr && t->owner == hwnd)
            t->owner = nullptr;
    }
    if (w->surface != 0)
        ws.driver().destroySurface(w->surface);
    if (w->cls)
        --w->cls->windows;
    // This comes last: it ends the record, so w must not be touched afterwards.
    ws.windows.remove(reinterpret_cast<std::uintptr_t>(hwnd));
}

// WM_DESTROY goes to a window before its children, WM_NCDESTROY after them.
void DestroyTree(HWND hwnd) {
    WindowSystem& ws = System();
    Window* w = ws.window(hwnd);
    if (w == nullptr)
        return;
    // With the flag set, a handler that calls DestroyWindow on this window returns at once instead
    // of starting a second destruction.
    w->destroying = true;
    Send(hwnd, WM_DESTROY, 0, 0);
    if ((w = ws.window(hwnd)) == nullptr)
        return;
    // The list is copied because it shrinks as children are freed. Handlers may also destroy
    // siblings, so each child is looked up before its turn.
    std::vector<HWND> children = w->children;
    for (HWND child : children) {
        if (Window* c = ws.window(child); c != nullptr && !c->destroying)
            DestroyTree(child);
    }
    Send(hwnd, WM_NCDESTROY, 0, 0);
    // Properties last until WM_NCDESTROY has been handled, so a procedure can still read its own
    // there.
    if ((w = ws.window(hwnd)) != nullptr)
        w->props.clear();
    NotifyWinEvent(EVENT_OBJECT_DESTROY, hwnd, OBJID_CLIENT, CHILDID_SELF);
    Free(hwnd);
}

}  // namespace

BOOL DestroyWindow(HWND hwnd) {
    if (NoSession())
        return 0;
    WindowSystem& ws = System();
    Window* w = ws.window(hwnd);
    if (w == nullptr || hwnd == ws.desktop) {
        Fail(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (w->destroying)
        return TRUE;
    w->destroying = true;
    // The windows it owns go first.
    std::vector<HWND> owned;
    // The owned windows are collected first, since destroying one changes the list being walked.
    for (HWND top : ws.topLevels) {
        if (Window* t = ws.window(top); t != nullptr && t->owner == hwnd)
            owned.push_back(top);
    }
    for (HWND o : owned) {
        if (ws.window(o) != nullptr)
            DestroyWindow(o);
    }
    if ((w = ws.window(hwnd)) == nullptr)
        return TRUE;
    // Hide it, and let capture, focus and activation leave it, before it hears of its end.
    if ((w->style & WS_VISIBLE) != 0) {
        // Hiding is done directly rather than through SetVisible, so a window being destroyed gets
        // no WM_SHOWWINDOW.
        UncoverInParent(*w);
        w->style &= ~WS_VISIBLE;
        if (w->surface != 0) {
            ws.driver().hideSurface(w->surface);
            w->nativeShown = false;
        }
    }
    // A press in the window ends here, its confinement with it, before any handler of the focus change runs.
    if (ws.capture != nullptr && IsAncestorOf(hwnd, ws.capture)) {
        // Only a confinement that belongs to the capturing window is lifted; one set for another
        // window stays.
        if (ws.clip && ws.clipOwner == ws.capture) {
            ws.clip.reset();
            ws.clipOwner = nullptr;
        }
        ReleaseCapture();
    }
    if (ws.focus != nullptr && IsAncestorOf(hwnd, ws.focus)) {
        Window* parent = ws.window(ws.window(hwnd) != nullptr ? ws.window(hwnd)->parent : nullptr);
        // Focus goes up to the parent, unless that is being destroyed too: closing an edit field
        // hands it to the dialog around it, while closing the dialog itself leaves no focus.
        ChangeFocus(parent != nullptr && !parent->destroying ? parent->handle : nullptr);
    }
    if (ws.window(hwnd) != nullptr && IsTopLevel(*ws.window(hwnd)))
        ActivateAnotherThan(hwnd);
    DestroyTree(hwnd);
    SyncStack();
    return TRUE;
}
