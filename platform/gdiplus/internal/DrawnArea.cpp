// The touched rectangle of an image, kept as the user data of its Cairo surface.

#include "DrawnArea.h"

#include <algorithm>

namespace Gdiplus::detail {
namespace {

// Cairo tells user data apart by the address of its key; the key holds nothing.
const cairo_user_data_key_t kDrawnKey{};

struct Drawn {
    bool cairoClear = false;  // Cairo's own record says clear
    bool any = false;         // some pixel has been drawn, within box
    DeviceRect box;
};

Drawn* RecordOf(cairo_surface_t* surface) {
    return surface == nullptr ? nullptr : static_cast<Drawn*>(cairo_surface_get_user_data(surface, &kDrawnKey));
}

void Forget(cairo_surface_t* surface) {
    if (RecordOf(surface) != nullptr) {
        cairo_surface_set_user_data(surface, &kDrawnKey, nullptr, nullptr);
    }
}

}  // namespace

void MarkUntouched(cairo_surface_t* surface, bool cairoClear) {
    if (surface == nullptr || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        return;
    }
    auto* record = new Drawn();
    record->cairoClear = cairoClear;
    if (cairo_surface_set_user_data(surface, &kDrawnKey, record, [](void* p) { delete static_cast<Drawn*>(p); }) !=
        CAIRO_STATUS_SUCCESS) {
        delete record;
    }
}

void MarkTouched(cairo_surface_t* surface, const DeviceRect& area) {
    Drawn* record = RecordOf(surface);
    if (record == nullptr || area.x2 <= area.x1 || area.y2 <= area.y1) {
        return;
    }
    record->cairoClear = false;
    if (!record->any) {
        record->any = true;
        record->box = area;
        return;
    }
    record->box.x1 = std::min(record->box.x1, area.x1);
    record->box.y1 = std::min(record->box.y1, area.y1);
    record->box.x2 = std::max(record->box.x2, area.x2);
    record->box.y2 = std::max(record->box.y2, area.y2);
}

void MarkAllTouched(cairo_surface_t* surface) {
    Forget(surface);
}

bool IsUntouched(cairo_surface_t* surface, const DeviceRect& area) {
    const Drawn* record = RecordOf(surface);
    if (record == nullptr) {
        return false;
    }
    if (!record->any) {
        return true;
    }
    const DeviceRect& b = record->box;
    return area.x2 <= b.x1 || area.x1 >= b.x2 || area.y2 <= b.y1 || area.y1 >= b.y2;
}

bool IsPristine(cairo_surface_t* surface) {
    const Drawn* record = RecordOf(surface);
    return record != nullptr && record->cairoClear;
}

}  // namespace Gdiplus::detail
