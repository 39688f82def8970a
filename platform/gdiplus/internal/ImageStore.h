#pragma once
// The pixels of an image: an ARGB32 Cairo image surface (premultiplied alpha).

#include <cairo.h>

namespace Gdiplus::detail {

struct ImageStore {
    cairo_surface_t* surface = nullptr;  // one reference, owned
    int width = 0;
    int height = 0;
    float dpiX = 96.0f;  // the resolution a Graphics drawing on the image measures in
    float dpiY = 96.0f;

    explicit ImageStore(cairo_surface_t* s)
        : surface(s), width(cairo_image_surface_get_width(s)), height(cairo_image_surface_get_height(s)) {}
    ~ImageStore() { cairo_surface_destroy(surface); }
    ImageStore(const ImageStore&) = delete;
    ImageStore& operator=(const ImageStore&) = delete;
};

}  // namespace Gdiplus::detail
