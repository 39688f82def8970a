#include "X11Present.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace Backend::x11 {
namespace {

// The value of an 8-bit channel placed in a visual's channel mask.
unsigned long ScaleToMask(std::uint32_t channel, unsigned long mask) {
    if (mask == 0) {
        return 0;
    }
    const int shift = std::countr_zero(mask);
    const unsigned long max = mask >> shift;
    return ((channel * max + 127) / 255) << shift;
}

}  // namespace

Presenter::Presenter(Display* display, int screen)
    : display_(display), visual_(DefaultVisual(display, screen)), depth_(DefaultDepth(display, screen)) {
    gc_ = XCreateGC(display_, RootWindow(display_, screen), 0, nullptr);
    // Cairo keeps pixels as 32-bit words 0xAARRGGBB in the machine's byte order; a TrueColor visual with the same
    // channel masks takes those words unchanged (Xlib swaps bytes when the server's order differs).
    direct_ = visual_->c_class == TrueColor && (depth_ == 24 || depth_ == 32) && visual_->red_mask == 0xFF0000 &&
              visual_->green_mask == 0x00FF00 && visual_->blue_mask == 0x0000FF;
}

Presenter::~Presenter() = default;

void Presenter::Release() {
    if (gc_ != nullptr) {
        XFreeGC(display_, gc_);
        gc_ = nullptr;
    }
}

void Presenter::Put(Window window, cairo_surface_t* image, const Rect& area) {
    if (gc_ == nullptr || image == nullptr || cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE) {
        return;
    }
    const cairo_format_t format = cairo_image_surface_get_format(image);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) {
        return;
    }
    cairo_surface_flush(image);
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int left = std::max(area.x, 0);
    const int top = std::max(area.y, 0);
    const int right = std::min(area.x + area.width, width);
    const int bottom = std::min(area.y + area.height, height);
    if (data == nullptr || right <= left || bottom <= top) {
        return;
    }

    XImage ximage{};
    ximage.format = ZPixmap;
    ximage.bitmap_unit = 32;
    ximage.bitmap_pad = 32;
    ximage.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    ximage.bitmap_bit_order = ximage.byte_order;
    ximage.depth = depth_;
    ximage.red_mask = visual_->red_mask;
    ximage.green_mask = visual_->green_mask;
    ximage.blue_mask = visual_->blue_mask;
    if (direct_) {
        // The whole store as the image; XPutImage sends only the area.
        ximage.width = width;
        ximage.height = height;
        ximage.bits_per_pixel = 32;
        ximage.bytes_per_line = stride;
        ximage.data = reinterpret_cast<char*>(data);
        XInitImage(&ximage);
        XPutImage(display_, window, gc_, &ximage, left, top, left, top, static_cast<unsigned>(right - left),
                  static_cast<unsigned>(bottom - top));
        return;
    }

    // Another visual (16-bit colour, other channel orders): convert the area pixel by pixel into 32-bit words
    // of the visual's layout, which Xlib then packs for the server.
    const int areaWidth = right - left;
    const int areaHeight = bottom - top;
    converted_.assign(static_cast<std::size_t>(areaWidth) * areaHeight * 4, 0);
    auto* out = reinterpret_cast<std::uint32_t*>(converted_.data());
    for (int y = top; y < bottom; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = left; x < right; ++x) {
            const std::uint32_t p = row[x];
            *out++ = static_cast<std::uint32_t>(ScaleToMask((p >> 16) & 0xFF, visual_->red_mask) |
                                                ScaleToMask((p >> 8) & 0xFF, visual_->green_mask) |
                                                ScaleToMask(p & 0xFF, visual_->blue_mask));
        }
    }
    ximage.width = areaWidth;
    ximage.height = areaHeight;
    ximage.bits_per_pixel = 32;
    ximage.bytes_per_line = areaWidth * 4;
    ximage.data = converted_.data();
    XInitImage(&ximage);
    XPutImage(display_, window, gc_, &ximage, 0, 0, left, top, static_cast<unsigned>(areaWidth),
              static_cast<unsigned>(areaHeight));
}

}  // namespace Backend::x11
