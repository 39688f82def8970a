// Painting: update regions, WM_PAINT, device contexts, backing stores and what reaches the screen.
//
// Child windows have no pixels of their own: every window draws straight into its top-level's backing store
// (a Cairo ARGB32 image), clipped to the part of it that shows. A parent draws under its children unless it has
// WS_CLIPCHILDREN, and invalidating it invalidates the children it covers, so they paint again on top; a window
// never draws over the siblings above it. What a paint or a released context touched is presented through the
// driver at once.
//
// Sections: regions; invalidation and validation; finding and sending paints; backing stores and presenting;
// device contexts; the painting functions; brushes and filling.
#include "internal/Internal.h"

#include "ReplacedImage.h"

#include <algorithm>

namespace Win32::detail {

namespace {

// --- Regions ----------------------------------------------------------------------------------------------------
RegionPtr RectRegion(int x, int y, int width, int height) {
    // Negative sizes count as zero, so an inverted rectangle gives an empty region: left 30 and
    // right 10 make a width of -20, taken as 0.
    cairo_rectangle_int_t r{x, y, std::max(0, width), std::max(0, height)};
    return RegionPtr(cairo_region_create_rectangle(&r));
}

RegionPtr ClientRegion(const Window& w) {
    return RectRegion(0, 0, Width(w.rect), Height(w.rect));
}

RegionPtr Copy(const cairo_region_t* r) {
    return RegionPtr(cairo_region_copy(r));
}

bool Empty(const cairo_region_t* r) {
    // A null region counts as empty here. As an argument of Invalidate or Validate null means the
    // opposite, the whole window, so those two test for null themselves.
    return r == nullptr || cairo_region_is_empty(r);
}

void Subtract(cairo_region_t* from, int x, int y, int width, int height) {
    cairo_rectangle_int_t r{x, y, std::max(0, width), std::max(0, height)};
    cairo_region_subtract_rectangle(from, &r);
}

void IntersectWith(cairo_region_t* r, int x, int y, int width, int height) {
    cairo_rectangle_int_t rect{x, y, std::max(0, width), std::max(0, height)};
    cairo_region_intersect_rectangle(r, &rect);
}

// Decides whether an operation on a window goes on into its children. All and None settle it
// outright, while Default leaves it to the window's own WS_CLIPCHILDREN style.
bool IncludesChildren(const Window& w, ChildRule rule) {
    return rule == ChildRule::All || (rule == ChildRule::Default && (w.style & WS_CLIPCHILDREN) == 0);
}

// All holds for the whole subtree, while Default is judged afresh at each level: a grandchild is
// reached only if neither its parent nor its grandparent has WS_CLIPCHILDREN.
ChildRule RuleForChildren(ChildRule rule) {
    return rule == ChildRule::All ? ChildRule::All : ChildRule::Default;
}

}  // namespace

// --- Invalidation and validation --------------------------------------------------------------------------------
void Invalidate(HWND hwnd, const cairo_region_t* region, bool erase, ChildRule rule) {
    // Adds to what a window still has to paint and sends nothing; the paint comes later from the
    // message loop or PaintNow. The region is in the window's own coordinates, a null one stands
    // for the whole window, and the caller keeps ownership because only copies are changed or
    // stored.
    WindowSystem& ws = System();
    Window* w = ws.window(hwnd);
    if (w == nullptr || hwnd == ws.desktop)
        return;
    RegionPtr add = region != nullptr ? Copy(region) : ClientRegion(*w);
    // Clipping first keeps the update region inside the window. It also ends the recursion early
    // for children the region does not touch, as their part comes out empty.
    IntersectWith(add.get(), 0, 0, Width(w->rect), Height(w->rect));
    if (Empty(add.get()))
        return;
    if (!w->update)
        w->update = Copy(add.get());
    else
        cairo_region_union(w->update.get(), add.get());
    // The flag is only ever raised here: a later invalidation without erase does not cancel an
    // erase already asked for.
    if (erase)
        w->erase = true;
    if (!IncludesChildren(*w, rule))
        return;
    std::vector<HWND> children = w->children;
    for (HWND child : children) {
        Window* c = ws.window(child);
        if (c == nullptr)
            continue;
        RegionPtr part = Copy(add.get());
        // Moves the region into the child's coordinates. For a child of 30x30 at (10, 20), the
        // region (0, 0, 50, 50) becomes (-10, -20, 50, 50), and the clipping in the recursive call
        // leaves (0, 0, 30, 30).
        cairo_region_translate(part.get(), -c->rect.left, -c->rect.top);
        Invalidate(child, part.get(), erase, RuleForChildren(rule));
    }
}

// Takes a region, or with null everything, out of what a window has to paint. It does not touch
// internalPaint, so a window flagged that way still gets its WM_PAINT.
void Validate(HWND hwnd, const cairo_region_t* region, ChildRule rule) {
    WindowSystem& ws = System();
    Window* w = ws.window(hwnd);
    if (w == nullptr)
        return;
    // Set even when nothing is left to subtract: it tells DispatchPaint that the procedure dealt
    // with its WM_PAINT, so the rest of the update region is kept for another paint.
    w->paintAnswered = true;
    if (region == nullptr) {
        w->update.reset();
        w->erase = false;
    } else if (w->update) {
        cairo_region_subtract(w->update.get(), region);
        // An emptied region is dropped together with the pending erase. While any part remains,
        // the erase stays pending for it.
        if (Empty(w->update.get())) {
            w->update.reset();
            w->erase = false;
        }
    }
    if (!IncludesChildren(*w, rule))
        return;
    for (HWND child : w->children) {
        Window* c = ws.window(child);
        if (c == nullptr)
            continue;
        if (region == nullptr) {
            Validate(child, nullptr, RuleForChildren(rule));
        } else {
            RegionPtr part = Copy(region);
            cairo_region_translate(part.get(), -c->rect.left, -c->rect.top);
            Validate(child, part.get(), RuleForChildren(rule));
        }
    }
}

// Works out which part of a window can be drawn on, in the window's own coordinates. It starts
// from the full rectangle in top-level coordinates, climbs to the top-level while cutting away
// what covers or bounds the window at each level, and translates back at the end. A window that is
// not shown gets an empty region, not a null one, because a null clip would mean no clipping.
RegionPtr VisibleRegion(const Window& w) {
    WindowSystem& ws = System();
    if (!ShownOnScreen(w))
        return RectRegion(0, 0, 0, 0);
    POINT origin = OriginInTop(w);
    RegionPtr visible = RectRegion(origin.x, origin.y, Width(w.rect), Height(w.rect));
    const Window* node = &w;
    while (node->parent != nullptr) {
        const Window* parent = ws.window(node->parent);
        if (parent == nullptr)
            break;
        POINT parentOrigin = OriginInTop(*parent);
        // The child list runs from the topmost sibling down, so those met before the node itself
        // lie above it. For a window of 100x50 at (20, 30), a sibling above it that covers
        // everything from x = 80 leaves x 20 to 80, which is (0, 0, 60, 50) after the final
        // translation.
        for (HWND sibling : parent->children) {
            if (sibling == node->handle)
                break;  // only the siblings above cover it
            const Window* s = ws.window(sibling);
            // A transparent sibling (a group box) paints only its own frame: the windows below it show through.
            if (s != nullptr && (s->style & WS_VISIBLE) != 0 && (s->exStyle & WS_EX_TRANSPARENT) == 0)
                Subtract(visible.get(), parentOrigin.x + s->rect.left, parentOrigin.y + s->rect.top, Width(s->rect),
                         Height(s->rect));
        }
        // Each ancestor bounds its descendants, so a child that reaches past its parent's edge
        // loses the overhang.
        IntersectWith(visible.get(), parentOrigin.x, parentOrigin.y, Width(parent->rect), Height(parent->rect));
        // Climbing on matters because siblings of an ancestor can cover this window too, not just
        // its own siblings.
        node = parent;
    }
    if ((w.style & WS_CLIPCHILDREN) != 0) {
        for (HWND child : w.children) {
            const Window* c = ws.window(child);
            if (c != nullptr && (c->style & WS_VISIBLE) != 0)
                Subtract(visible.get(), origin.x + c->rect.left, origin.y + c->rect.top, Width(c->rect),
                         Height(c->rect));
        }
    }
    cairo_region_translate(visible.get(), -origin.x, -origin.y);
    return visible;
}

// --- Finding and sending paints ---------------------------------------------------------------------------------
namespace {

bool NeedsPaint(const Window& w) {
    return !Empty(w.update.get()) || w.internalPaint;
}

// Searches a subtree for the next window to paint, the parent before its children and lower
// siblings before upper ones, so that what lies on top is painted last. An invisible window hides
// its whole subtree from the search.
HWND FindIn(HWND hwnd, HWND filter, bool inFilter) {
    WindowSystem& ws = System();
    Window* w = ws.window(hwnd);
    if (w == nullptr || (w->style & WS_VISIBLE) == 0)
        return nullptr;
    // Once the filter window has been passed, everything below it qualifies. Windows outside the
    // filter are still walked through, since the filter window may lie deeper.
    inFilter = inFilter || filter == nullptr || hwnd == filter;
    if (inFilter && NeedsPaint(*w))
        return hwnd;
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        if (HWND found = FindIn(*it, filter, inFilter))
            return found;
    }
    return nullptr;
}

}  // namespace

// Only finds the window and leaves its update region alone, so the same window is found again
// until BeginPaint, a validation or DispatchPaint clears what is pending.
HWND FindWindowToPaint(HWND filter) {
    WindowSystem& ws = System();
    for (HWND top : ws.topLevels) {
        Window* t = ws.window(top);
        if (t == nullptr || t->minimized)
            continue;
        if (HWND found = FindIn(top, filter, false))
            return found;
    }
    return nullptr;
}

void DispatchPaint(HWND hwnd) {
    WindowSystem& ws = System();
    Window* w = ws.window(hwnd);
    if (w == nullptr)
        return;
    // Cleared before the send and set by BeginPaint or Validate, so that afterwards it tells
    // whether the procedure answered this paint.
    w->paintAnswered = false;
    Send(hwnd, WM_PAINT, 0, 0);
    // The procedure may have destroyed the window, so the old pointer must not be used after the
    // send.
    w = ws.window(hwnd);
    if (w != nullptr && !w->paintAnswered) {
        // A procedure that ignored WM_PAINT loses the pending paint. Otherwise FindWindowToPaint
        // would return this window each time and the loop would never get past it to timers or to
        // waiting.
        w->update.reset();
        w->erase = false;
        w->internalPaint = false;
    }
}

// Paints a window and, as the rule allows, its descendants at once, without going through the
// message queue. Windows with nothing pending get no message, but their children are still
// visited.
void PaintNow(HWND hwnd, ChildRule rule) {
    WindowSystem& ws = System();
    Window* w = ws.window(hwnd);
    if (w == nullptr || !ShownOnScreen(*w))
        return;
    if (NeedsPaint(*w))
        DispatchPaint(hwnd);
    // Painting ran the window's procedure, so the window is looked up again. The child list is
    // copied below for the same reason: a child's procedure may create or destroy siblings during
    // the loop.
    w = ws.window(hwnd);
    if (w == nullptr || !IncludesChildren(*w, rule))
        return;
    std::vector<HWND> children(w->children.rbegin(), w->children.rend());  // lower siblings first
    for (HWND child : children)
        PaintNow(child, RuleForChildren(rule));
}

// --- Backing stores and presenting ------------------------------------------------------------------------------
void FitStore(Window& top) {
    // Makes the backing store match the window's size while keeping its picture. A store of the
    // right size is left as it is. The size is at least 1x1, so a window of zero width or height
    // still has a surface to draw into.
    int width = std::max(1, Width(top.rect));
    int height = std::max(1, Height(top.rect));
    if (top.store && cairo_image_surface_get_width(top.store.get()) == width &&
        cairo_image_surface_get_height(top.store.get()) == height)
        return;
    // The store before the last resize lends its pixels when nothing holds it any more (Backend::ReplaceImage).
    SurfacePtr store(Backend::ReplaceImage(top.spareStore.release(), width, height));
    cairo_t* cr = cairo_create(store.get());
    // SOURCE overwrites whatever pixels a reused surface still holds. The white also fills the
    // area that a larger window gains.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    if (top.store) {
        // The old picture stays anchored at the top left: growing from 200 to 300 wide leaves
        // columns 200 to 299 white until they are painted, and shrinking cuts off the right or
        // bottom.
        cairo_set_source_surface(cr, top.store.get(), 0, 0);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    // The old store is kept for the next resize unless it would waste much.
    const std::size_t kept = Backend::ReplaceableCapacity(top.store.get());
    // Both capacities are read before the stores change hands. The old store must then move to the
    // spare slot before the new one takes its place, or its pixels would be lost.
    const std::size_t now = Backend::ReplaceableCapacity(store.get());
    top.spareStore = kept <= now + Backend::kReplaceableSlack ? std::move(top.store) : SurfacePtr();
    top.store = std::move(store);
}

// Hands the changed part of a top-level's store to the driver. The region is in top-level
// coordinates; null means the whole store, while an empty region presents nothing.
void Present(HWND top, const cairo_region_t* region) {
    WindowSystem& ws = System();
    Window* t = ws.window(top);
    if (t == nullptr || t->surface == 0 || !t->store || !t->nativeShown)
        return;
    // Cairo may hold back drawing, so the surface is flushed before its pixels are read from
    // outside.
    cairo_surface_flush(t->store.get());
    std::vector<Backend::Rect> rects;
    if (region == nullptr) {
        rects.push_back(
            {0, 0, cairo_image_surface_get_width(t->store.get()), cairo_image_surface_get_height(t->store.get())});
    } else {
        int count = cairo_region_num_rectangles(region);
        if (count == 0)
            return;
        // A very fragmented region is presented as its bounding box: more pixels are sent, but the
        // list of rectangles stays short.
        if (count > 64) {
            cairo_rectangle_int_t e;
            cairo_region_get_extents(region, &e);
            rects.push_back({e.x, e.y, e.width, e.height});
        } else {
            for (int i = 0; i < count; ++i) {
                cairo_rectangle_int_t r;
                cairo_region_get_rectangle(region, i, &r);
                rects.push_back({r.x, r.y, r.width, r.height});
            }
        }
    }
    ws.driver().present(t->surface, t->store.get(), rects);
}

// --- Device contexts --------------------------------------------------------------------------------------------
namespace {

// Creates and registers the context behind an HDC. The clip is in window coordinates and passes to
// the context; null means no clipping. If the window or its top-level cannot be found, the result
// is a screen context instead of a failure.
HDC MakeContext(DeviceContext::Kind kind, HWND hwnd, RegionPtr clip) {
    WindowSystem& ws = System();
    auto ctx = std::make_unique<DeviceContext>();
    ctx->kind = kind;
    float dpi = static_cast<float>(ws.driver().dpi());
    ctx->dc.dpiX = dpi;
    ctx->dc.dpiY = dpi;
    Window* w = ws.window(hwnd);
    Window* top = w == nullptr ? nullptr : ws.window(TopLevelOf(hwnd));
    if (kind == DeviceContext::Kind::Screen || top == nullptr) {
        // Drawing on the screen itself goes nowhere: the context draws into a scratch pixel.
        ctx->kind = DeviceContext::Kind::Screen;
        ctx->surfaceRef.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
        ctx->dc.surface = ctx->surfaceRef.get();
    } else {
        FitStore(*top);
        // The context holds its own reference to the surface. If a resize swaps the store while
        // the context is open, drawing goes on into the old surface, which stays valid.
        ctx->surfaceRef.reset(cairo_surface_reference(top->store.get()));
        ctx->dc.surface = ctx->surfaceRef.get();
        // Callers draw in window coordinates, and this offset shifts them to the window's place in
        // the top-level's store.
        POINT origin = OriginInTop(*w);
        ctx->dc.originX = origin.x;
        ctx->dc.originY = origin.y;
        ctx->dc.clip = clip.release();
        ctx->dc.window = hwnd;
        ctx->top = top->handle;
    }
    // The handle is the address of a member of the heap object. Moving the owning pointer into the
    // map does not move the object, so the handle stays valid until ReleaseContext.
    HDC dc = &ctx->dc;
    ws.contexts[dc] = std::move(ctx);
    return dc;
}

// Presents what the context may have touched and frees it.
bool ReleaseContext(HDC dc) {
    WindowSystem& ws = System();
    auto it = ws.contexts.find(dc);
    if (it == ws.contexts.end())
        return false;
    // The context leaves the map first, so a second release of the same handle finds nothing and
    // returns false.
    std::unique_ptr<DeviceContext> ctx = std::move(it->second);
    ws.contexts.erase(it);
    Window* top = ws.window(ctx->top);
    // Presents only if the context drew into the store still in use. After a resize the surface is
    // an old one, and its drawing is not shown.
    if (ctx->kind != DeviceContext::Kind::Screen && top != nullptr && top->store.get() == ctx->dc.surface) {
        RegionPtr touched = ctx->dc.clip != nullptr ? Copy(ctx->dc.clip) : RegionPtr();
        if (touched) {
            // The clip is in window coordinates and Present expects top-level ones: with an origin
            // of (20, 30), a clip at (0, 0) is presented at (20, 30).
            cairo_region_translate(touched.get(), ctx->dc.originX, ctx->dc.originY);
            Present(ctx->top, touched.get());
        } else {
            Present(ctx->top, nullptr);
        }
    }
    return true;
}

}  // namespace

void FreeContextsOf(HWND hwnd) {
    // Contexts outlive their window harmlessly (they hold their surface); they only forget it.
    for (auto& [dc, ctx] : System().contexts) {
        if (ctx->dc.window == hwnd)
            ctx->dc.window = nullptr;
    }
}

// --- Brushes and filling ----------------------------------------------------------------------------------------
bool BrushColour(HBRUSH brush, COLORREF* colour) {
    // Small handle values are not objects but a system colour index plus one, as Win32 allows for
    // window class backgrounds. COLOR_WINDOW + 1 is 6 and gives GetSysColor(5). Other values are
    // looked up as brushes, and the colour is left untouched when none is found.
    auto value = reinterpret_cast<std::uintptr_t>(brush);
    if (value >= 1 && value <= 31) {
        *colour = GetSysColor(static_cast<int>(value) - 1);
        return true;
    }
    Brush* b = System().brush(brush);
    if (b == nullptr)
        return false;
    *colour = b->colour;
    return true;
}

}  // namespace Win32::detail

using namespace Win32::detail;

// --- The painting functions -------------------------------------------------------------------------------------
namespace {

RegionPtr RegionOf(const RECT* rect) {
    // A missing rectangle stays a null region, which Invalidate and Validate read as the whole
    // window. An empty rectangle gives an empty region, which changes no update region.
    if (rect == nullptr)
        return RegionPtr();
    return RectRegion(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
}

// A null window means every top-level window.
std::vector<HWND> Targets(HWND hwnd) {
    WindowSystem& ws = System();
    // The list is returned by value, so callers can run window procedures while looping even if
    // those create or destroy top-level windows.
    if (hwnd == nullptr || hwnd == ws.desktop)
        return ws.topLevels;
    return {hwnd};
}

}  // namespace

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (hwnd != nullptr && System().window(hwnd) == nullptr)
        return FALSE;
    RegionPtr region = RegionOf(rect);
    for (HWND target : Targets(hwnd))
        Invalidate(target, region.get(), erase != FALSE, ChildRule::Default);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    if (hwnd != nullptr && System().window(hwnd) == nullptr)
        return FALSE;
    RegionPtr region = RegionOf(rect);
    for (HWND target : Targets(hwnd))
        Validate(target, region.get(), ChildRule::None);
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* update, HRGN, UINT flags) {
    WindowSystem& ws = System();
    if (hwnd != nullptr && ws.window(hwnd) == nullptr)
        return FALSE;
    // When both child flags are given, RDW_ALLCHILDREN wins. With neither, each window's
    // WS_CLIPCHILDREN decides.
    ChildRule rule = (flags & RDW_ALLCHILDREN) != 0  ? ChildRule::All
                     : (flags & RDW_NOCHILDREN) != 0 ? ChildRule::None
                                                     : ChildRule::Default;
    RegionPtr region = RegionOf(update);
    // The steps run in a fixed order for each target: invalidate, validate, then paint.
    // RDW_UPDATENOW therefore paints what this very call has invalidated.
    for (HWND target : Targets(hwnd)) {
        if ((flags & RDW_INVALIDATE) != 0) {
            Invalidate(target, region.get(), (flags & RDW_ERASE) != 0, rule);
            if (Window* w = ws.window(target)) {
                if ((flags & RDW_NOERASE) != 0)
                    w->erase = false;
                if ((flags & RDW_INTERNALPAINT) != 0)
                    w->internalPaint = true;
            }
        }
        if ((flags & RDW_VALIDATE) != 0) {
            Validate(target, region.get(), rule);
            if (Window* w = ws.window(target); w != nullptr && (flags & RDW_NOINTERNALPAINT) != 0)
                w->internalPaint = false;
        }
        if ((flags & RDW_UPDATENOW) != 0)
            PaintNow(target, rule);
    }
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    if (System().window(hwnd) == nullptr)
        return FALSE;
    PaintNow(hwnd, ChildRule::Default);
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
    Window* w = System().window(hwnd);
    if (w == nullptr)
        return FALSE;
    // With nothing to paint the caller gets a zero rectangle and FALSE. Otherwise it is the
    // bounding box of the region, with exclusive right and bottom edges: x 10 and width 20 give
    // right 30.
    cairo_rectangle_int_t e{0, 0, 0, 0};
    bool any = w->update && !cairo_region_is_empty(w->update.get());
    if (any)
        cairo_region_get_extents(w->update.get(), &e);
    if (rect != nullptr)
        *rect = {e.x, e.y, e.x + e.width, e.y + e.height};
    return any ? TRUE : FALSE;
}

// Starts a paint: takes over the pending update region, limits drawing to its visible part, and
// has the background erased through the new context. The context stays registered until EndPaint
// releases it, which is also when the drawing is presented.
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
    WindowSystem& ws = System();
    Window* w = ws.window(hwnd);
    if (w == nullptr || ps == nullptr) {
        Fail(w == nullptr ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    *ps = PAINTSTRUCT{};
    // The region is moved out before any drawing, so whatever is invalidated during the paint
    // starts a new region and leads to another WM_PAINT. With no update region the clip is empty,
    // so nothing can be drawn.
    RegionPtr update = w->update ? std::move(w->update) : RectRegion(0, 0, 0, 0);
    bool erase = w->erase;
    w->erase = false;
    w->internalPaint = false;
    w->paintAnswered = true;
    RegionPtr clip = VisibleRegion(*w);
    cairo_region_intersect(clip.get(), update.get());
    cairo_rectangle_int_t bounds;
    cairo_region_get_extents(clip.get(), &bounds);
    // A parent that does not clip its children paints under them, so the children it paints over paint again on
    // top afterwards: also those that painted since the parent was invalidated (a child that moved and repainted
    // at once with RDW_UPDATENOW while its parent's paint was still pending).
    if ((w->style & WS_CLIPCHILDREN) == 0 && !Empty(clip.get())) {
        std::vector<HWND> children = w->children;
        for (HWND child : children) {
            const Window* c = ws.window(child);
            if (c == nullptr || (c->style & WS_VISIBLE) == 0)
                continue;
            // Only the part the parent can actually draw on is passed to the children. They must
            // erase too, because the parent's drawing has replaced their background.
            RegionPtr part = Copy(clip.get());
            cairo_region_translate(part.get(), -c->rect.left, -c->rect.top);
            Invalidate(child, part.get(), true, ChildRule::Default);
        }
    }
    HDC dc = MakeContext(DeviceContext::Kind::Paint, hwnd, std::move(clip));
    ps->hdc = dc;
    ps->rcPaint = {bounds.x, bounds.y, bounds.x + bounds.width, bounds.y + bounds.height};
    ps->fErase = TRUE;
    // Sent only when the context is registered and clipped, as the procedure draws the background
    // through it. The procedure may even destroy the window, so the window pointer is not used
    // after this.
    if (erase && Send(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) != 0)
        ps->fErase = FALSE;
    return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* ps) {
    if (NoSession())
        return 0;
    if (ps == nullptr)
        return FALSE;
    // Everything needed is in the PAINTSTRUCT filled by BeginPaint; releasing its context presents
    // the painted area.
    ReleaseContext(ps->hdc);
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    WindowSystem& ws = System();
    if (hwnd == nullptr || hwnd == ws.desktop)
        return MakeContext(DeviceContext::Kind::Screen, nullptr, RegionPtr());
    Window* w = ws.window(hwnd);
    if (w == nullptr) {
        Fail(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Unlike BeginPaint, this clips to the whole visible part and neither reads nor clears the
    // update region. The drawing reaches the screen when ReleaseDC is called.
    return MakeContext(DeviceContext::Kind::Window, hwnd, VisibleRegion(*w));
}

int ReleaseDC(HWND, HDC dc) {
    if (NoSession())
        return 0;
    return ReleaseContext(dc) ? 1 : 0;
}

int GetDeviceCaps(HDC dc, int index) {
    WindowSystem& ws = System();
    DeviceContext* ctx = ws.context(dc);
    switch (index) {
        case LOGPIXELSX:
            // A handle without a context still gets an answer, the driver's own value.
            return ctx != nullptr ? static_cast<int>(ctx->dc.dpiX) : ws.driver().dpi();
        case LOGPIXELSY:
            return ctx != nullptr ? static_cast<int>(ctx->dc.dpiY) : ws.driver().dpi();
        case HORZRES:
            return ws.driver().screenSize().width;
        case VERTRES:
            return ws.driver().screenSize().height;
        case BITSPIXEL:
            return 32;
        default:
            return 0;
    }
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    auto brush = std::make_unique<Brush>();
    // Keeps the three colour bytes and drops the top one: 0xFF123456 is stored as 0x00123456.
    brush->colour = colour & 0x00FFFFFF;
    return HandleOf<HBRUSH>(System().brushes.add(std::move(brush)));
}

// Fills a rectangle given in window coordinates, within the context's clip. Nothing shows on
// screen yet; that happens when the context is released.
BOOL FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    DeviceContext* ctx = System().context(dc);
    COLORREF colour = 0;
    if (ctx == nullptr || rect == nullptr || !BrushColour(brush, &colour))
        return FALSE;
    cairo_t* cr = cairo_create(ctx->dc.surface);
    cairo_translate(cr, ctx->dc.originX, ctx->dc.originY);
    // The rectangles together form one clip path. An empty region adds none, and clipping to an
    // empty path blocks all drawing, whereas a null clip leaves the surface open.
    if (ctx->dc.clip != nullptr) {
        int count = cairo_region_num_rectangles(ctx->dc.clip);
        for (int i = 0; i < count; ++i) {
            cairo_rectangle_int_t r;
            cairo_region_get_rectangle(ctx->dc.clip, i, &r);
            cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        }
        // cairo_clip also clears the current path, so the fill below covers only the caller's
        // rectangle and not the clip's rectangles.
        cairo_clip(cr);
    }
    // SOURCE replaces the pixels instead of blending with them, so the result does not depend on
    // what was there before.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
    // Right and bottom are exclusive: left 10 and right 30 fill 20 columns. An inverted rectangle
    // has size zero and fills nothing, yet the call still returns TRUE.
    cairo_rectangle(cr, rect->left, rect->top, std::max(0, rect->right - rect->left),
                    std::max(0, rect->bottom - rect->top));
    cairo_fill(cr);
    cairo_destroy(cr);
    return TRUE;
}
