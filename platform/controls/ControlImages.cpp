/*
 * Measures and draws the bitmap or icon of a control through cairo surfaces. The natural size
 * times the metrics' whole-number scale gives the target size, and drawing uses that same size, so
 * layout and picture agree. An image without a handle or surface measures 0 x 0 and draws nothing.
 * Icon surfaces are released here after use, bitmap surfaces are not.
 */
#include "ControlImages.h"

#include "GdiplusInterop.h"
#include "WinImages.h"

#include <cairo.h>

namespace travik::controls {

namespace {

// A surface reference released when it goes out of scope.
struct SurfaceRef {
    cairo_surface_t* surface = nullptr;
    // Set for icon surfaces only; a bitmap's surface is borrowed and must not be destroyed here.
    bool owned = false;
    ~SurfaceRef() {
        if (owned && surface != nullptr) {
            cairo_surface_destroy(surface);
        }
    }
};

SIZE NaturalSize(const ButtonImage& image) {
    if (image.handle == nullptr) {
        return {0, 0};
    }
    if (image.type == IMAGE_ICON) {
        cairo_surface_t* surface = Win32::IconSurface(static_cast<HICON>(image.handle), 0, 0);
        if (surface == nullptr) {
            return {0, 0};
        }
        SIZE size{cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
        cairo_surface_destroy(surface);
        return size;
    }
    cairo_surface_t* surface = Win32::BitmapSurface(static_cast<HBITMAP>(image.handle));
    if (surface == nullptr) {
        return {0, 0};
    }
    return {cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
}

}  // namespace

SIZE ImageSizeOf(const ButtonImage& image, const Metrics& metrics) {
    SIZE size = NaturalSize(image);
    int scale = metrics.ImageScale();
    return {size.cx * scale, size.cy * scale};
}

void DrawImageHandle(Gdiplus::Graphics& g, const ButtonImage& image, int x, int y, const Metrics& metrics,
                     Gdiplus::ARGB fadeTo, ImageShade shade) {
    SIZE size = ImageSizeOf(image, metrics);
    if (size.cx <= 0 || size.cy <= 0) {
        return;
    }
    // Declared before the wrapping bitmap, so it is destroyed after it and the pixels outlast the
    // drawing.
    SurfaceRef pixels;
    if (image.type == IMAGE_ICON) {
        // Icons carry several sizes: the window system picks the one that fits the enlarged size.
        pixels.surface = Win32::IconSurface(static_cast<HICON>(image.handle), size.cx, size.cy);
        pixels.owned = true;
    } else {
        pixels.surface = Win32::BitmapSurface(static_cast<HBITMAP>(image.handle));
    }
    std::unique_ptr<Gdiplus::Bitmap> bitmap = Gdiplus::Interop::WrapSurface(pixels.surface);
    if (!bitmap || bitmap->GetWidth() == 0) {
        return;
    }
    Gdiplus::InterpolationMode mode = g.GetInterpolationMode();
    // Nearest neighbour keeps each enlarged pixel a sharp square; the caller's mode is put back
    // afterwards.
    g.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
    if (static_cast<int>(bitmap->GetWidth()) == size.cx && static_cast<int>(bitmap->GetHeight()) == size.cy) {
        g.DrawImage(bitmap.get(), x, y);
    } else {
        g.DrawImage(bitmap.get(), x, y, static_cast<INT>(size.cx), static_cast<INT>(size.cy));
    }
    g.SetInterpolationMode(mode);
    if (shade == ImageShade::Faded) {
        Gdiplus::Color face(fadeTo);
        // An alpha of 0x99 is 153 of 255, so 60% of the result is fadeTo: a black pixel under a
        // face value of 200 becomes 120.
        Gdiplus::SolidBrush veil{Gdiplus::Color(0x99, face.GetR(), face.GetG(), face.GetB())};
        g.FillRectangle(&veil, x, y, static_cast<INT>(size.cx), static_cast<INT>(size.cy));
    }
}

}  // namespace travik::controls
