// The headless driver: virtual input, virtual clock, and a screen composed from what was presented.
//
// Sections: construction; input; time and waiting; surfaces; presenting and composing; the pointer.
#include "HeadlessDriver.h"

#include "WinConstants.h"

#include <algorithm>
#include <cstring>
#include <cwctype>

namespace Backend {

namespace {

// The right and bottom edges are outside: x = 10 with width 5 covers 10 to 14. Adjoining
// rectangles so share no pixel, and an empty one contains none.
bool contains(const Rect& r, Point p) {
    return p.x >= r.x && p.y >= r.y && p.x < r.x + r.width && p.y < r.y + r.height;
}

Rect clampedSize(Rect r) {
    r.width = std::max(0, r.width);
    r.height = std::max(0, r.height);
    return r;
}

// Straight ARGB of a premultiplied ARGB32 pixel.
std::uint32_t unpremultiply(std::uint32_t p) {
    std::uint32_t a = p >> 24;
    if (a == 0)
        return 0;
    if (a == 255)
        return p;
    // Half of alpha is added to round to nearest: alpha 128 with channel 64 gives (16320 + 64) /
    // 128 = 128. The cap holds a channel larger than its alpha, which would otherwise spill into
    // its neighbour.
    auto channel = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (channel((p >> 16) & 0xFF) << 16) | (channel((p >> 8) & 0xFF) << 8) | channel(p & 0xFF);
}

// Premultiplied source over an opaque destination.
std::uint32_t over(std::uint32_t src, std::uint32_t dst) {
    // The source already carries its alpha, so only the destination is scaled. With alpha 128, a
    // source channel of 64 over 255 gives 64 + (255 * 127 + 127) / 255 = 191.
    std::uint32_t a = src >> 24;
    auto channel = [&](int shift) {
        std::uint32_t s = (src >> shift) & 0xFF;
        std::uint32_t d = (dst >> shift) & 0xFF;
        return std::min<std::uint32_t>(255, s + (d * (255 - a) + 127) / 255);
    };
    return 0xFF000000u | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

// A premultiplied pixel seen through a surface's opacity.
std::uint32_t withOpacity(std::uint32_t p, std::uint8_t opacity) {
    if (opacity == 255)
        return p;
    // Alpha is scaled along with the colours, which keeps the pixel premultiplied as over()
    // expects.
    auto scale = [opacity](std::uint32_t c) { return (c * opacity + 127) / 255; };
    return (scale(p >> 24) << 24) | (scale((p >> 16) & 0xFF) << 16) | (scale((p >> 8) & 0xFF) << 8) | scale(p & 0xFF);
}

// Compares the colour as it was presented, so it must be asked before withOpacity changes the
// channels.
bool keyedOut(std::uint32_t premultiplied, const ShapeDesc& shape) {
    return shape.colourKey && IsKeyPixel(premultiplied, *shape.colourKey);
}

// The stride counts bytes, so the row is found on the byte pointer before the cast to pixels.
// Nothing checks x and y here; callers must keep them inside the image.
std::uint32_t pixelAt(cairo_surface_t* image, int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(image);
    int stride = cairo_image_surface_get_stride(image);
    return reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride)[x];
}

}  // namespace

// --- Construction -----------------------------------------------------------------------------------------------
HeadlessDriver::HeadlessDriver(const HeadlessOptions& options) : options_(options) {
    // A screen has at least one pixel, so the pointer has a place to be and composeScreen an image
    // to draw on.
    options_.screen.width = std::max(1, options_.screen.width);
    options_.screen.height = std::max(1, options_.screen.height);
    if (options_.dpi <= 0)
        options_.dpi = USER_DEFAULT_SCREEN_DPI;
    pointer_ = {options_.screen.width / 2, options_.screen.height / 2};
}

HeadlessDriver::~HeadlessDriver() = default;

Rect HeadlessDriver::workArea() const {
    if (options_.workArea)
        return clampedSize(*options_.workArea);
    return {0, 0, options_.screen.width, options_.screen.height};
}

// --- Input ------------------------------------------------------------------------------------------------------
void HeadlessDriver::queue(Event event) {
    // Input made after the display was lost is dropped here, for every kind of event.
    if (displayLost_)
        return;
    // The stamp is the virtual time of the injection, not of the later delivery by wait().
    event.timeMs = now_;
    queue_.push_back(event);
}

// Reads the position from pointer_, so a caller that moves the pointer must update it first.
void HeadlessDriver::queuePointer(EventType type, PointerButton button) {
    Event e;
    e.type = type;
    e.position = pointer_;
    e.button = button;
    queue(e);
}

void HeadlessDriver::movePointer(Point position) {
    // The position is held inside the screen or the confining rectangle before it is stored, so
    // the event reports where the pointer really ended. A move to the same place is still
    // reported.
    pointer_ = keepPointerIn(position);
    queuePointer(EventType::PointerMoved, PointerButton::None);
}

void HeadlessDriver::pressButton(PointerButton button) {
    if (button == PointerButton::None)
        return;
    // The button's state changes at once, while its event waits in the queue: isButtonDown() is
    // already true before the sink hears of the press.
    buttons_.insert(button);
    queuePointer(EventType::PointerPressed, button);
}

void HeadlessDriver::releaseButton(PointerButton button) {
    if (button == PointerButton::None)
        return;
    buttons_.erase(button);
    queuePointer(EventType::PointerReleased, button);
}

void HeadlessDriver::turnWheel(int delta) {
    Event e;
    e.type = EventType::PointerWheel;
    e.position = pointer_;
    e.wheelDelta = delta;
    queue(e);
}

void HeadlessDriver::pressKey(int virtualKey, char32_t character) {
    Event e;
    e.type = EventType::KeyDown;
    e.virtualKey = virtualKey;
    e.character = character;
    // The insertion fails when the key is already in the set, and that is what makes a repeat: two
    // presses without a release give false, then true.
    e.repeat = !keys_.insert(virtualKey).second;
    queue(e);
}

// The release is reported even for a key that was not down.
void HeadlessDriver::releaseKey(int virtualKey) {
    keys_.erase(virtualKey);
    Event e;
    e.type = EventType::KeyUp;
    e.virtualKey = virtualKey;
    queue(e);
}

void HeadlessDriver::typeText(std::wstring_view text) {
    for (wchar_t c : text) {
        // Characters other than ASCII letters, digits and the space have no key code here and
        // travel as VK_PACKET, with the character itself in the event.
        int key = VK_PACKET;
        if (c >= L'a' && c <= L'z')
            key = static_cast<int>(std::towupper(c));
        else if ((c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L' ')
            key = static_cast<int>(c);
        // An 'a' is sent as key 'A' with character 'a'; no Shift is pressed for a capital. The
        // release after each character keeps the second letter of "aa" from counting as a repeat.
        pressKey(key, static_cast<char32_t>(c));
        releaseKey(key);
    }
}

bool HeadlessDriver::isKeyDown(int virtualKey) const {
    return keys_.count(virtualKey) != 0;
}

bool HeadlessDriver::isButtonDown(PointerButton button) const {
    return buttons_.count(button) != 0;
}

void HeadlessDriver::requestClose(SurfaceId surface) {
    Event e;
    e.type = EventType::CloseRequested;
    e.surface = surface;
    queue(e);
}

void HeadlessDriver::moveByUser(SurfaceId surface, const Rect& rect) {
    SurfaceState* s = find(surface);
    if (s == nullptr)
        return;
    // The driver's own rectangle changes before the event is queued, and the event carries the
    // corrected size. moveSurface() changes the same rectangle but reports nothing, as the window
    // system asked for it.
    s->rect = clampedSize(rect);
    Event e;
    e.type = EventType::SurfaceMoved;
    e.surface = surface;
    e.rect = s->rect;
    queue(e);
}

void HeadlessDriver::changeScreen(Size screen, std::optional<Rect> workArea) {
    // The new values are in place before the event is queued, so its receiver can read them.
    // Without a work area the whole screen serves as one.
    options_.screen = {std::max(1, screen.width), std::max(1, screen.height)};
    options_.workArea = workArea;
    Event e;
    e.type = EventType::ScreenChanged;
    queue(e);
}

void HeadlessDriver::changeDpi(int dpi) {
    options_.dpi = dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

void HeadlessDriver::loseDisplay() {
    Event e;
    e.type = EventType::DisplayLost;
    // Must come before the flag is set, because queue() would then drop this event too. Input
    // queued earlier is still delivered ahead of it.
    queue(e);
    displayLost_ = true;
}

// --- Time and waiting -------------------------------------------------------------------------------------------
void HeadlessDriver::advanceClock(std::uint64_t ms) {
    // Moves the clock at once, past any deadline on the way; letTimePass() instead leaves the time
    // for wait() to spend in steps.
    now_ += ms;
}

void HeadlessDriver::letTimePass(std::uint64_t ms) {
    timeToPass_ += ms;
}

void HeadlessDriver::setScript(Script script) {
    script_ = std::move(script);
}

void HeadlessDriver::deliverQueued() {
    // The sink may inject more input while it handles an event; that input waits for the next wait.
    std::deque<Event> batch;
    // The swap leaves queue_ empty for input the sink adds, and keeps the loop's container
    // unchanged while it runs. Without a sink the batch is discarded.
    batch.swap(queue_);
    for (const Event& e : batch) {
        if (sink_ != nullptr)
            sink_->onEvent(e);
    }
}

// The order of the checks is the contract: queued input first, then a lost display, a mere poll,
// time left to pass, and the script last. A poll therefore neither moves the clock nor runs the
// script.
WaitResult HeadlessDriver::wait(std::optional<std::uint64_t> deadlineMs) {
    if (!queue_.empty()) {
        deliverQueued();
        return WaitResult::Events;
    }
    if (displayLost_)
        return WaitResult::Starved;
    bool polling = deadlineMs && *deadlineMs <= now_;
    if (polling)
        return WaitResult::Deadline;
    if (timeToPass_ > 0) {
        // Step to the deadline when it comes first, so that what is due there runs before more time passes.
        std::uint64_t step = timeToPass_;
        // The subtraction cannot wrap, since a deadline at or before now has already returned. At
        // 1000 with 300 to pass and a deadline of 1100, the clock steps to 1100, 200 remain, and
        // the result is Deadline.
        if (deadlineMs)
            step = std::min(step, *deadlineMs - now_);
        now_ += step;
        timeToPass_ -= step;
        return deadlineMs && now_ >= *deadlineMs ? WaitResult::Deadline : WaitResult::Events;
    }
    // The flag stops a script that itself leads to another wait() from being entered again; that
    // inner wait ends as Starved unless input or time is left for it.
    if (script_ && !inScript_) {
        inScript_ = true;
        bool more = script_(*this);
        inScript_ = false;
        // Input made by the script counts even when it returned false. The script stays installed
        // and is asked again by a later wait that gets this far.
        if (!queue_.empty()) {
            deliverQueued();
            return WaitResult::Events;
        }
        if (more)
            return WaitResult::Events;
    }
    // A deadline still ahead does not help: the virtual clock does not run by itself, so nothing
    // would ever reach it.
    return WaitResult::Starved;
}

// --- Surfaces ---------------------------------------------------------------------------------------------------
HeadlessDriver::SurfaceState* HeadlessDriver::find(SurfaceId surface) {
    auto it = surfaces_.find(surface);
    return it == surfaces_.end() ? nullptr : &it->second;
}

const HeadlessDriver::SurfaceState* HeadlessDriver::surface(SurfaceId surface) const {
    auto it = surfaces_.find(surface);
    return it == surfaces_.end() ? nullptr : &it->second;
}

std::vector<SurfaceId> HeadlessDriver::surfaces() const {
    return stackedForScreen();
}

std::vector<SurfaceId> HeadlessDriver::visibleSurfaces() const {
    std::vector<SurfaceId> shown;
    for (SurfaceId id : stackedForScreen()) {
        if (surfaces_.at(id).visible)
            shown.push_back(id);
    }
    return shown;
}

// Topmost surfaces first, each band in the order the window system gave.
std::vector<SurfaceId> HeadlessDriver::stackedForScreen() const {
    std::vector<SurfaceId> stacked = order_;
    // The partition must be stable to keep each band's order: 1, 2, 3 with 3 topmost becomes 3, 1,
    // 2. The lookup throws for an id without a surface, so order_ must never hold one that
    // surfaces_ lacks.
    std::stable_partition(stacked.begin(), stacked.end(), [this](SurfaceId id) { return surfaces_.at(id).topmost; });
    return stacked;
}

void HeadlessDriver::raiseToTop(SurfaceId surface) {
    // Removing the id first keeps it single in the order. An id that was absent would be inserted
    // all the same, so callers check that the surface exists.
    order_.erase(std::remove(order_.begin(), order_.end(), surface), order_.end());
    order_.insert(order_.begin(), surface);
}

SurfaceId HeadlessDriver::createSurface(const SurfaceDesc& desc) {
    SurfaceId id = nextId_++;
    SurfaceState& s = surfaces_[id];
    s.kind = desc.kind;
    s.rect = clampedSize(desc.rect);
    s.title = std::wstring(desc.title);
    s.owner = desc.owner;
    s.acceptsFocus = desc.acceptsFocus;
    s.topmost = desc.topmost;
    // A new surface takes its place in front while still hidden, so order_ and surfaces_ hold the
    // same ids from the start.
    order_.insert(order_.begin(), id);
    return id;
}

void HeadlessDriver::destroySurface(SurfaceId surface) {
    if (surfaces_.erase(surface) == 0)
        return;
    // Everything else that names the surface is cleared along with it; an id left in the order
    // would make the next stacking lookup throw.
    order_.erase(std::remove(order_.begin(), order_.end(), surface), order_.end());
    if (active_ == surface)
        active_ = 0;
    if (grab_ && grab_->surface == surface)
        grab_.reset();
}

void HeadlessDriver::showSurface(SurfaceId surface, bool activateIt) {
    SurfaceState* s = find(surface);
    if (s == nullptr)
        return;
    if (!s->visible)
        raiseToTop(surface);  // a native display maps a window on top of its siblings
    s->visible = true;
    // Comes after the surface is marked visible, because activate() refuses a hidden one.
    if (activateIt)
        activate(surface);
}

void HeadlessDriver::hideSurface(SurfaceId surface) {
    if (SurfaceState* s = find(surface)) {
        s->visible = false;
        // No other surface is made active in its place. The hidden surface keeps its pixels and
        // its position in the order.
        if (active_ == surface)
            active_ = 0;
    }
}

void HeadlessDriver::moveSurface(SurfaceId surface, const Rect& rect) {
    if (SurfaceState* s = find(surface))
        s->rect = clampedSize(rect);
}

void HeadlessDriver::setTitle(SurfaceId surface, std::wstring_view title) {
    if (SurfaceState* s = find(surface))
        s->title = std::wstring(title);
}

void HeadlessDriver::setIcon(SurfaceId surface, std::span<cairo_surface_t* const> images) {
    SurfaceState* s = find(surface);
    if (s == nullptr)
        return;
    s->iconSizes.clear();
    for (cairo_surface_t* image : images) {
        // Only the sizes are kept, as the images are borrowed for the call; null entries and
        // surfaces that are not images are passed over.
        if (image != nullptr && cairo_surface_get_type(image) == CAIRO_SURFACE_TYPE_IMAGE)
            s->iconSizes.push_back({cairo_image_surface_get_width(image), cairo_image_surface_get_height(image)});
    }
}

void HeadlessDriver::setShape(SurfaceId surface, const ShapeDesc& shape) {
    if (SurfaceState* s = find(surface))
        s->shape = shape;
}

void HeadlessDriver::restack(std::span<const SurfaceId> topToBottom) {
    // Named surfaces come first, without unknown or repeated ids, and the rest follow in their old
    // order. With 1, 2, 3, 4 in place, a request of 3, 1, 9, 3 gives 3, 1, 2, 4, so surfaces left
    // out, such as hidden ones, are not lost.
    std::vector<SurfaceId> order;
    for (SurfaceId id : topToBottom) {
        if (surfaces_.count(id) != 0 && std::find(order.begin(), order.end(), id) == order.end())
            order.push_back(id);
    }
    for (SurfaceId id : order_) {
        if (std::find(order.begin(), order.end(), id) == order.end())
            order.push_back(id);
    }
    order_ = std::move(order);
}

void HeadlessDriver::setTopmost(SurfaceId surface, bool topmost) {
    // The order itself stays as it is; stackedForScreen() applies the band whenever the stacking
    // is read.
    if (SurfaceState* s = find(surface))
        s->topmost = topmost;
}

void HeadlessDriver::raise(SurfaceId surface) {
    if (find(surface) != nullptr)
        raiseToTop(surface);
}

void HeadlessDriver::activate(SurfaceId surface) {
    const SurfaceState* s = find(surface);
    // A refused request leaves the active surface as it was, and no FocusChanged is queued either
    // way.
    if (s != nullptr && s->acceptsFocus && s->visible)
        active_ = surface;
}

// --- Presenting and composing -----------------------------------------------------------------------------------
void HeadlessDriver::present(SurfaceId surface, cairo_surface_t* backingStore, std::span<const Rect> dirty) {
    SurfaceState* s = find(surface);
    if (s == nullptr || backingStore == nullptr || cairo_surface_get_type(backingStore) != CAIRO_SURFACE_TYPE_IMAGE)
        return;
    int width = cairo_image_surface_get_width(backingStore);
    int height = cairo_image_surface_get_height(backingStore);
    bool resized = !s->pixels || cairo_image_surface_get_width(s->pixels.get()) != width ||
                   cairo_image_surface_get_height(s->pixels.get()) != height;
    // The new image starts out transparent, so the dirty rectangles are not enough after a change
    // of size and the whole store is painted below.
    if (resized)
        s->pixels.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width), std::max(1, height)));
    // Pending drawing must reach the store's memory before its bytes are read directly.
    cairo_surface_flush(backingStore);
    cairo_surface_t* shown = s->pixels.get();
    if (!resized && cairo_image_surface_get_format(backingStore) == cairo_image_surface_get_format(shown) &&
        cairo_surface_status(shown) == CAIRO_STATUS_SUCCESS) {
        // The same format: the dirty rectangles' rows are copied as they are, which is what Cairo's SOURCE
        // would do, without its set-up.
        cairo_surface_flush(shown);
        const unsigned char* from = cairo_image_surface_get_data(backingStore);
        unsigned char* to = cairo_image_surface_get_data(shown);
        const int fromStride = cairo_image_surface_get_stride(backingStore);
        const int toStride = cairo_image_surface_get_stride(shown);
        for (const Rect& r : dirty) {
            const int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
            // Rectangles are cut to the store before any address is formed: x = -3 with width 10
            // copies columns 0 to 6.
            const int x1 = std::min(width, r.x + std::max(0, r.width));
            const int y1 = std::min(height, r.y + std::max(0, r.height));
            // The test of x0 against x1 also guards the byte count, which would turn a negative
            // width into a huge unsigned one.
            for (int y = y0; y < y1 && x0 < x1; ++y) {
                std::memcpy(to + std::ptrdiff_t(y) * toStride + std::ptrdiff_t(x0) * 4,
                            from + std::ptrdiff_t(y) * fromStride + std::ptrdiff_t(x0) * 4, std::size_t(x1 - x0) * 4);
            }
        }
        // Cairo has to be told that the pixels changed behind its back, or it may go on using what
        // it knew of them.
        cairo_surface_mark_dirty(shown);
    } else {
        cairo_t* cr = cairo_create(shown);
        // SOURCE replaces the old pixels, alpha included; the default operator would blend
        // translucent ones with what was shown before.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, backingStore, 0, 0);
        if (resized) {
            cairo_paint(cr);
        } else {
            for (const Rect& r : dirty)
                cairo_rectangle(cr, r.x, r.y, std::max(0, r.width), std::max(0, r.height));
            cairo_fill(cr);
        }
        cairo_destroy(cr);
    }
    // Readers such as pixelAt() go straight to the memory, so the drawing has to be finished
    // there.
    cairo_surface_flush(s->pixels.get());
    ++s->presents;
}

std::uint32_t HeadlessDriver::pixel(Point position) const {
    if (position.x < 0 || position.y < 0 || position.x >= options_.screen.width || position.y >= options_.screen.height)
        return kDesktopColour;
    std::vector<SurfaceId> stacked = visibleSurfaces();
    std::uint32_t colour = kDesktopColour;
    // Runs from the bottom surface up, since each layer is blended over the colour gathered so
    // far.
    for (auto it = stacked.rbegin(); it != stacked.rend(); ++it) {
        const SurfaceState& s = surfaces_.at(*it);
        if (!s.pixels || !contains(s.rect, position))
            continue;
        int x = position.x - s.rect.x;
        int y = position.y - s.rect.y;
        // The rectangle can be larger than the last image presented, after a move that no present
        // has followed yet; the part without pixels shows what lies below.
        if (x >= cairo_image_surface_get_width(s.pixels.get()) || y >= cairo_image_surface_get_height(s.pixels.get()))
            continue;
        std::uint32_t p = pixelAt(s.pixels.get(), x, y);
        if (!keyedOut(p, s.shape))
            colour = over(withOpacity(p, s.shape.opacity), colour);
    }
    return unpremultiply(colour);
}

SurfacePtr HeadlessDriver::composeScreen() const {
    SurfacePtr screen(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, options_.screen.width, options_.screen.height));
    cairo_t* cr = cairo_create(screen.get());
    cairo_set_source_rgb(cr, ((kDesktopColour >> 16) & 0xFF) / 255.0, ((kDesktopColour >> 8) & 0xFF) / 255.0,
                         (kDesktopColour & 0xFF) / 255.0);
    cairo_paint(cr);
    std::vector<SurfaceId> stacked = visibleSurfaces();
    for (auto it = stacked.rbegin(); it != stacked.rend(); ++it) {
        const SurfaceState& s = surfaces_.at(*it);
        if (!s.pixels)
            continue;
        cairo_surface_t* source = s.pixels.get();
        // Owns the keyed copy for the rest of this pass, as source may point into it until the
        // painting is done.
        SurfacePtr keyed;
        if (s.shape.colourKey) {
            // The key colour's pixels become fully transparent in a copy, so the layers below show through.
            keyed.reset(cairo_surface_create_similar_image(source, CAIRO_FORMAT_ARGB32,
                                                           cairo_image_surface_get_width(source),
                                                           cairo_image_surface_get_height(source)));
            int width = cairo_image_surface_get_width(source);
            int height = cairo_image_surface_get_height(source);
            unsigned char* to = cairo_image_surface_get_data(keyed.get());
            int toStride = cairo_image_surface_get_stride(keyed.get());
            for (int y = 0; y < height; ++y) {
                auto* row = reinterpret_cast<std::uint32_t*>(to + static_cast<std::ptrdiff_t>(y) * toStride);
                for (int x = 0; x < width; ++x) {
                    std::uint32_t p = pixelAt(source, x, y);
                    // Zero clears the colours together with alpha, as premultiplied pixels
                    // require; a colour left behind would be added to the layers below.
                    row[x] = keyedOut(p, s.shape) ? 0 : p;
                }
            }
            cairo_surface_mark_dirty(keyed.get());
            source = keyed.get();
        }
        cairo_save(cr);
        // The clip cuts off an image that is larger than the surface's present rectangle. The save
        // and restore around it keep the clip from narrowing the next surface.
        cairo_rectangle(cr, s.rect.x, s.rect.y, s.rect.width, s.rect.height);
        cairo_clip(cr);
        cairo_set_source_surface(cr, source, s.rect.x, s.rect.y);
        cairo_paint_with_alpha(cr, s.shape.opacity / 255.0);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(screen.get());
    return screen;
}

bool HeadlessDriver::saveScreen(const std::string& pngPath) const {
    SurfacePtr screen = composeScreen();
    return cairo_surface_write_to_png(screen.get(), pngPath.c_str()) == CAIRO_STATUS_SUCCESS;
}

// --- The pointer ------------------------------------------------------------------------------------------------
Point HeadlessDriver::keepPointerIn(Point p) const {
    Rect bounds{0, 0, options_.screen.width, options_.screen.height};
    // An empty confining rectangle is ignored and the screen's bounds apply, since no pixel could
    // satisfy it.
    if (grab_ && grab_->confine && grab_->confine->width > 0 && grab_->confine->height > 0)
        bounds = *grab_->confine;
    // The last allowed position is one short of the edge: with x = 100 and width 50, a pointer at
    // 200 is put at 149. The minimum size of 1 keeps the upper bound from falling below the lower,
    // which std::clamp does not allow.
    p.x = std::clamp(p.x, bounds.x, bounds.x + std::max(1, bounds.width) - 1);
    p.y = std::clamp(p.y, bounds.y, bounds.y + std::max(1, bounds.height) - 1);
    return p;
}

void HeadlessDriver::grabPointer(SurfaceId surface, std::optional<Rect> confine) {
    // The grab is stored first because keepPointerIn() reads the confining rectangle from it.
    grab_ = Grab{surface, confine};
    Point kept = keepPointerIn(pointer_);
    if (kept.x != pointer_.x || kept.y != pointer_.y)
        movePointer(kept);  // confining moves a pointer that lies outside into the rectangle
}

void HeadlessDriver::ungrabPointer() {
    // Ends the confinement along with the grab; the pointer stays where it is.
    grab_.reset();
}

std::optional<Rect> HeadlessDriver::pointerConfine() const {
    // The result is empty both without a grab and for a grab that does not confine, so it cannot
    // tell the two apart.
    if (!grab_)
        return std::nullopt;
    return grab_->confine;
}

void HeadlessDriver::warpPointer(Point position) {
    // Takes the same path as scripted input, so a confining grab limits the warp as well.
    movePointer(position);
}

}  // namespace Backend
