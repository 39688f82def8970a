// Bitmaps over Cairo surfaces, and the surfaces and contexts behind bitmaps and graphics.

#include "GdiplusInterop.h"

#include "internal/DeferredDrawing.h"
#include "internal/DrawnArea.h"
#include "internal/GraphicsState.h"
#include "internal/ImageStore.h"

namespace Gdiplus::Interop {

std::unique_ptr<Bitmap> WrapSurface(cairo_surface_t* surface) {
    // Null and error states are ruled out first, then the type, since format, width and height
    // have meaning for image surfaces only.
    if (surface == nullptr || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32 || cairo_image_surface_get_width(surface) <= 0 ||
        cairo_image_surface_get_height(surface) <= 0) {
        return std::make_unique<Bitmap>(nullptr, InvalidParameter);
    }
    // The added reference goes to the ImageStore, so the caller keeps its own and must still
    // release it.
    return std::make_unique<Bitmap>(std::make_unique<detail::ImageStore>(cairo_surface_reference(surface)));
}

std::unique_ptr<Bitmap> CopySurface(cairo_surface_t* surface, int width, int height) {
    if (surface == nullptr || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS || width <= 0 || height <= 0) {
        return std::make_unique<Bitmap>(nullptr, InvalidParameter);
    }
    auto bitmap = std::make_unique<Bitmap>(width, height);
    // Without a store there is nothing to draw into, so the copy is skipped and the bitmap is
    // returned as it is.
    if (detail::ImageStore* store = bitmap->Store()) {
        cairo_t* cr = cairo_create(store->surface);
        cairo_set_source_surface(cr, surface, 0, 0);
        // SOURCE replaces the target's pixels, alpha included, where the default OVER would blend.
        // If width or height exceeds the source's extents, the area beyond them becomes
        // transparent.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(store->surface);
        detail::MarkAllTouched(store->surface);
    }
    return bitmap;
}

std::unique_ptr<Bitmap> CopySurface(cairo_surface_t* surface) {
    // Cairo reports width and height for image surfaces only; other kinds must go through the
    // overload that is given a size.
    if (surface != nullptr && cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE) {
        return CopySurface(surface, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
    }
    return std::make_unique<Bitmap>(nullptr, InvalidParameter);
}

cairo_surface_t* SurfaceOf(const Bitmap* bitmap) {
    if (bitmap == nullptr || bitmap->Store() == nullptr) {
        return nullptr;
    }
    // Pending Cairo drawing has to reach the pixels before the caller reads them directly.
    cairo_surface_flush(bitmap->Store()->surface);
    // Whoever holds the surface may draw on it unseen.
    detail::MarkAllTouched(bitmap->Store()->surface);
    return bitmap->Store()->surface;
}

cairo_t* ContextOf(const Graphics* graphics) {
    if (graphics == nullptr || graphics->State() == nullptr) {
        return nullptr;
    }
    // Whoever holds the context draws at once: what the target holds back is drawn first.
    detail::Settle(cairo_get_target(graphics->State()->cr));
    graphics->State()->UseMatrix(detail::GraphicsState::Grid::Exact);
    // The caller can draw through the returned context without the layer seeing it, so the entire
    // target is marked beforehand.
    detail::MarkAllTouched(cairo_get_target(graphics->State()->cr));
    return graphics->State()->cr;
}

}  // namespace Gdiplus::Interop
