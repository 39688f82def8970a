// The touched rectangle of an image, kept as the user data of its Cairo surface.

#include "DrawnArea.h"

#include <algorithm>

namespace Gdiplus::detail {
namespace {

// Cairo tells user data apart by the address of its key; the key holds nothing.
const cairo_user_data_key_t kDrawnKey{};

// A surface carries at most one such record, and its absence reads as touched everywhere. The box
// counts only while any is set, and all overrides it.
struct Drawn {
    bool cairoClear = false;  // Cairo's own record says clear
    bool all = false;         // drawn where nothing named the area: anywhere
    bool any = false;         // some pixel has been drawn, within box
    DeviceRect box;
    TouchedArea count;  // since StartTouchCount
};

// The first area replaces the box, which holds nothing to join until then. Later ones widen it to
// the bounding rectangle: x 2 to 5 joined with x 8 to 9 gives 2 to 9, so the gap counts as drawn
// too.
void Grow(bool& any, DeviceRect& box, const DeviceRect& area) {
    if (!any) {
        any = true;
        box = area;
        return;
    }
    box.x1 = std::min(box.x1, area.x1);
    box.y1 = std::min(box.y1, area.y1);
    box.x2 = std::max(box.x2, area.x2);
    box.y2 = std::max(box.y2, area.y2);
}

Drawn* RecordOf(cairo_surface_t* surface) {
    return surface == nullptr ? nullptr : static_cast<Drawn*>(cairo_surface_get_user_data(surface, &kDrawnKey));
}

}  // namespace

void MarkUntouched(cairo_surface_t* surface, bool cairoClear) {
    if (surface == nullptr || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        return;
    }
    if (Drawn* old = RecordOf(surface)) {
        *old = Drawn{cairoClear, false, false, {}, old->count};  // a count goes on
        return;
    }
    auto* record = new Drawn();
    record->cairoClear = cairoClear;
    // On success the surface owns the record and deletes it through the callback. On failure Cairo
    // does not run the callback, so the record is freed here and the surface stays without one.
    if (cairo_surface_set_user_data(surface, &kDrawnKey, record, [](void* p) { delete static_cast<Drawn*>(p); }) !=
        CAIRO_STATUS_SUCCESS) {
        delete record;
    }
}

// An empty or inverted area changes nothing, not even the clear flag.
void MarkTouched(cairo_surface_t* surface, const DeviceRect& area) {
    Drawn* record = RecordOf(surface);
    if (record == nullptr || area.x2 <= area.x1 || area.y2 <= area.y1) {
        return;
    }
    record->cairoClear = false;
    Grow(record->any, record->box, area);
    // Grown apart from the whole image's box, so that a new count can start without forgetting
    // earlier drawing.
    Grow(record->count.any, record->count.box, area);
}

void MarkAllTouched(cairo_surface_t* surface) {
    if (Drawn* record = RecordOf(surface)) {
        record->cairoClear = false;
        record->all = true;
        record->count.all = true;
    }
}

// Errs towards touched, since the box may cover pixels that were not drawn.
bool IsUntouched(cairo_surface_t* surface, const DeviceRect& area) {
    const Drawn* record = RecordOf(surface);
    if (record == nullptr || record->all) {
        return false;
    }
    if (!record->any) {
        return true;
    }
    const DeviceRect& b = record->box;
    // Right and bottom edges are exclusive: with a box of x 2 to 5, an area starting at x 5 is
    // still untouched.
    return area.x2 <= b.x1 || area.x1 >= b.x2 || area.y2 <= b.y1 || area.y1 >= b.y2;
}

bool IsPristine(cairo_surface_t* surface) {
    const Drawn* record = RecordOf(surface);
    return record != nullptr && record->cairoClear;
}

bool IsDeviceImage(cairo_surface_t* surface) {
    if (surface == nullptr || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
        return false;
    }
    double ox = 0, oy = 0, sx = 1, sy = 1;
    cairo_surface_get_device_offset(surface, &ox, &oy);
    cairo_surface_get_device_scale(surface, &sx, &sy);
    return ox == 0 && oy == 0 && sx == 1 && sy == 1;
}

// The empty cases are tested first, so that an area of nothing meets nothing, even one that is
// everywhere.
bool TouchedArea::Meets(const TouchedArea& other) const {
    if (!any && !all) {
        return false;
    }
    if (!other.any && !other.all) {
        return false;
    }
    if (all || other.all) {
        return true;
    }
    const DeviceRect& a = box;
    const DeviceRect& b = other.box;
    return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

void StartTouchCount(cairo_surface_t* surface) {
    if (Drawn* record = RecordOf(surface)) {
        record->count = TouchedArea();
    }
}

// Without a record StartTouchCount had no effect, so the answer is everywhere.
TouchedArea TouchedSince(cairo_surface_t* surface) {
    const Drawn* record = RecordOf(surface);
    if (record == nullptr) {
        TouchedArea everything;
        everything.all = true;
        return everything;
    }
    return record->count;
}

}  // namespace Gdiplus::detail
