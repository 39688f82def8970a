/*
 * Passes pixel memory from one cairo image to its successor through an owning record attached to
 * each image as user data. Replacing swaps the record's contents out of the old image before
 * dropping it, then attaches them to the new one.
 */
#include "ReplacedImage.h"

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace Backend {

namespace {

// The pixels of an image, owned by the image through its user data.
struct PixelBuffer {
    std::unique_ptr<unsigned char[]> data;
    std::size_t capacity = 0;
};

const cairo_user_data_key_t kPixelBufferKey{};

PixelBuffer* BufferOf(cairo_surface_t* image) {
    return image == nullptr ? nullptr : static_cast<PixelBuffer*>(cairo_surface_get_user_data(image, &kPixelBufferKey));
}

}  // namespace

cairo_surface_t* ReplaceImage(cairo_surface_t* old, int width, int height) {
    const int stride = width > 0 ? cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width) : -1;
    if (stride <= 0 || height <= 0) {
        if (old != nullptr)
            cairo_surface_destroy(old);
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    }
    const std::size_t needed = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    auto buffer = std::make_unique<PixelBuffer>();
    PixelBuffer* held = BufferOf(old);
    // A count of 1 means only the caller's reference is left, so nobody else still uses these
    // pixels. From 1920x1080 (8294400 bytes) to 800x600 (1920000), 6374400 bytes are spare, within
    // the slack of 8388608, so the buffer moves.
    if (held != nullptr && cairo_surface_get_reference_count(old) == 1 && held->capacity >= needed &&
        held->capacity - needed <= kReplaceableSlack) {
        std::swap(*buffer, *held);  // old keeps an empty buffer, which its destruction frees
    }
    // Must come after the swap, since this can free held.
    if (old != nullptr)
        cairo_surface_destroy(old);
    if (!buffer->data) {
        buffer->data.reset(new (std::nothrow) unsigned char[needed]);
        buffer->capacity = needed;
        if (!buffer->data)
            return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    }
    cairo_surface_t* image =
        cairo_image_surface_create_for_data(buffer->data.get(), CAIRO_FORMAT_ARGB32, width, height, stride);
    const auto release = [](void* p) { delete static_cast<PixelBuffer*>(p); };
    // On failure buffer still owns the pixels, so the image goes first and they are freed on
    // return.
    if (cairo_surface_set_user_data(image, &kPixelBufferKey, buffer.get(), release) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    }
    buffer.release();
    return image;
}

// May exceed the image's own size: a taken-over buffer keeps its full capacity, which lets a
// shrunken image grow back.
std::size_t ReplaceableCapacity(cairo_surface_t* image) {
    const PixelBuffer* buffer = BufferOf(image);
    return buffer == nullptr ? 0 : buffer->capacity;
}

}  // namespace Backend
