// Image and Bitmap: pixels in an ARGB32 Cairo image surface, pixel access, locking, PNG input and output.

#include "Bitmap.h"
#include "WinConstants.h"

#include "internal/Context.h"
#include "internal/DeferredDrawing.h"
#include "internal/DrawnArea.h"
#include "internal/ImageStore.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Gdiplus {
namespace {

// Bitmaps larger than this many pixels (512 MiB of memory) are refused rather than risked.
constexpr long long kMaxPixels = 1LL << 27;

// Cairo's ARGB32 holds each colour channel multiplied by alpha, so straight colours pass through
// here before they are stored. The shifts divide by 255 with rounding and without a division: for
// c = 200 and a = 128, t is 25728 and the result is 100 (exactly 100.39).
std::uint32_t Premultiply(ARGB argb) {
    std::uint32_t a = argb >> 24;
    auto scale = [a](std::uint32_t c) {
        std::uint32_t t = c * a + 128;
        return (t + (t >> 8)) >> 8;
    };
    return (a << 24) | (scale((argb >> 16) & 0xFF) << 16) | (scale((argb >> 8) & 0xFF) << 8) | scale(argb & 0xFF);
}

// The inverse of Premultiply, but not an exact one: 200 at alpha 128 is stored as 100 and comes
// back as 199. At alpha 0 the colour is already lost, so the result is plain 0, and the early
// return also keeps scale from dividing by zero.
ARGB Unpremultiply(std::uint32_t p) {
    std::uint32_t a = p >> 24;
    if (a == 0) {
        return 0;
    }
    // The cap matters for pixels whose channel exceeds their alpha: c = 200 with a = 100 gives
    // 510, which would spill into the neighbouring channel.
    auto scale = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (scale((p >> 16) & 0xFF) << 16) | (scale((p >> 8) & 0xFF) << 8) | scale(p & 0xFF);
}

// The stride counts bytes, so the offset is added to the byte pointer before the cast. The row
// number is not checked, and callers must flush the surface before they touch the memory.
std::uint32_t* Row(cairo_surface_t* surface, int y) {
    return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                            std::ptrdiff_t(y) * cairo_image_surface_get_stride(surface));
}

std::unique_ptr<detail::ImageStore> MakeStore(INT width, INT height) {
    // The product is taken in 64 bits because two valid INT sizes can overflow 32: 65536 by 65536
    // is 2^32.
    if (width <= 0 || height <= 0 || (long long)width * height > kMaxPixels) {
        return nullptr;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo reports failure through an error surface, not a null pointer, so the status has to be
    // asked for.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return std::make_unique<detail::ImageStore>(surface);
}

// A cursor over PNG data held by the caller. The offset never passes size, which keeps the
// subtraction in ReadPng from wrapping.
struct PngReader {
    const unsigned char* data;
    std::size_t size;
    std::size_t offset;
};

// Cairo expects exactly length bytes or an error, so a request that goes past the end fails as a
// whole and leaves the offset where it was.
cairo_status_t ReadPng(void* closure, unsigned char* out, unsigned int length) {
    auto* reader = static_cast<PngReader*>(closure);
    if (reader->size - reader->offset < length) {
        return CAIRO_STATUS_READ_ERROR;
    }
    std::memcpy(out, reader->data + reader->offset, length);
    reader->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

void detail::SetScreenDpiSource(ScreenDpiSource source) {
    Context::Get().SetScreenDpiSource(source);
}

// --- Image ------------------------------------------------------------------------------------------------------
Image::Image() = default;
Image::~Image() = default;

// Drawing may still be waiting on the surface, so it is settled before the store is handed out.
// The result is null for an invalid image.
detail::ImageStore* Image::Store() const {
    if (store_) {
        detail::Settle(store_->surface);
    }
    return store_.get();
}

// Only failures are recorded, so a later success does not hide an earlier error that nobody has
// read yet. The status is returned unchanged, which lets callers report and return in one
// statement.
Status Image::setStatus(Status status) const {
    if (status != Ok) {
        lastStatus_ = status;
    }
    return status;
}

// Dropping the store is what makes the image invalid, since the other methods test store_. The
// status is also kept in constructStatus_, which GetLastStatus does not clear.
void Image::invalidate(Status status) {
    store_.reset();
    constructStatus_ = lastStatus_ = status;
}

UINT Image::GetWidth() const {
    return store_ ? UINT(store_->width) : 0;
}
UINT Image::GetHeight() const {
    return store_ ? UINT(store_->height) : 0;
}
PixelFormat Image::GetPixelFormat() const {
    return store_ ? PixelFormat32bppARGB : 0;
}
// An invalid image reports the default resolution here, not 0 as it does for its sizes.
REAL Image::GetHorizontalResolution() const {
    return store_ ? store_->dpiX : USER_DEFAULT_SCREEN_DPI;
}
REAL Image::GetVerticalResolution() const {
    return store_ ? store_->dpiY : USER_DEFAULT_SCREEN_DPI;
}

// Reading clears the status, so a second call returns Ok even when the image is invalid.
Status Image::GetLastStatus() const {
    Status s = lastStatus_;
    lastStatus_ = Ok;
    return s;
}

// --- Bitmap -----------------------------------------------------------------------------------------------------
struct Bitmap::LockState {
    // In bitmap coordinates, already checked against the bitmap's size by LockBits.
    Rect rect;
    UINT flags = 0;
    PixelFormat format = 0;
    // Points into buffer or at the caller's own memory. UnlockBits compares it with the caller's
    // Scan0 to recognise the lock.
    void* scan0 = nullptr;
    // In bytes. It can be negative when the caller supplied the memory.
    INT stride = 0;
    std::vector<std::uint32_t> buffer;  // when the caller gave none
};

// Every pixel format is held as 32-bit ARGB: the layer draws only in that format.
Bitmap::Bitmap(INT width, INT height, PixelFormat) {
    // Its memory is cleared when its pixels are first needed (see StartDeferring).
    cairo_surface_t* image =
        width > 0 && height > 0 && (long long)width * height <= kMaxPixels ? detail::NewImage(width, height) : nullptr;
    store_ = image != nullptr ? std::make_unique<detail::ImageStore>(image) : nullptr;
    if (!store_) {
        // A size of zero or less is the caller's mistake, while one beyond the limit counts as
        // lack of memory: 20000 by 20000 is 400 million pixels against a limit of about 134
        // million.
        invalidate(width <= 0 || height <= 0 ? InvalidParameter : OutOfMemory);
        return;
    }
    // The resolution must be set before StartDeferring below, which receives it.
    store_->dpiX = store_->dpiY = detail::Context::Get().ScreenDpi();
    // A new image is transparent: the first shapes drawn on it are copied rather than blended.
    detail::MarkUntouched(store_->surface, true);
    // Its drawing waits until the pixels are needed: a picture drawn from the same steps before may serve.
    detail::StartDeferring(store_->surface, store_->dpiX, store_->dpiY);
}

// Takes over the store. The failure status is used only when the store is null.
Bitmap::Bitmap(std::unique_ptr<detail::ImageStore> store, Status failure) {
    store_ = std::move(store);
    if (!store_) {
        invalidate(failure);
    }
}

Bitmap::~Bitmap() = default;

Status Bitmap::GetPixel(INT x, INT y, Color* color) const {
    if (color == nullptr || !store_) {
        return setStatus(InvalidParameter);
    }
    if (x < 0 || y < 0 || x >= store_->width || y >= store_->height) {
        return setStatus(InvalidParameter);
    }
    // The order counts: waiting drawing steps first have to reach the surface, and the flush then
    // makes Cairo finish its own work before the memory is read directly.
    detail::Settle(store_->surface);
    cairo_surface_flush(store_->surface);
    *color = Color(Unpremultiply(Row(store_->surface, y)[x]));
    return Ok;
}

Status Bitmap::SetPixel(INT x, INT y, const Color& color) {
    if (!store_ || x < 0 || y < 0 || x >= store_->width || y >= store_->height) {
        return setStatus(InvalidParameter);
    }
    detail::Settle(store_->surface);
    cairo_surface_flush(store_->surface);
    Row(store_->surface, y)[x] = Premultiply(color.GetValue());
    // Cairo has to be told that the memory changed behind its back, or it may go on using what it
    // held before.
    cairo_surface_mark_dirty_rectangle(store_->surface, x, y, 1, 1);
    // A new bitmap is marked untouched so that first shapes are copied, not blended. Without this
    // call a later shape could replace the pixel instead of blending with it. The right and bottom
    // edges are exclusive.
    detail::MarkTouched(store_->surface, detail::DeviceRect{x, y, x + 1, y + 1});
    return Ok;
}

// Hands out a copy, never the surface's own memory, so changes to the rows reach the bitmap only
// through UnlockBits.
Status Bitmap::LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* data) {
    if (data == nullptr || !store_) {
        return setStatus(InvalidParameter);
    }
    if (lock_) {
        return setStatus(WrongState);
    }
    Rect area = rect ? *rect : Rect(0, 0, store_->width, store_->height);
    // Comparing X with width minus Width avoids the overflow that X + Width could cause. In a
    // bitmap 100 wide, X = 90 with Width = 20 is refused because 90 > 80.
    if (area.Width <= 0 || area.Height <= 0 || area.X < 0 || area.Y < 0 || area.X > store_->width - area.Width ||
        area.Y > store_->height - area.Height) {
        return setStatus(InvalidParameter);
    }
    if (format != PixelFormat32bppARGB && format != PixelFormat32bppPARGB && format != PixelFormat32bppRGB) {
        return setStatus(InvalidParameter);
    }
    if ((flags & (ImageLockModeRead | ImageLockModeWrite)) == 0) {
        return setStatus(InvalidParameter);
    }
    // The rows hold every step drawn so far when they are read, and take them before they are written back.
    detail::Settle(store_->surface);
    auto lock = std::make_unique<LockState>();
    lock->rect = area;
    lock->flags = flags;
    lock->format = format;
    if (flags & ImageLockModeUserInputBuf) {
        // A negative stride describes rows stored bottom up, so its size is what must cover a row:
        // 10 pixels need at least 40 bytes.
        if (data->Scan0 == nullptr || std::abs(data->Stride) < area.Width * 4) {
            return setStatus(InvalidParameter);
        }
        lock->scan0 = data->Scan0;
        lock->stride = data->Stride;
    } else {
        // The buffer starts as zeros. A lock for writing only therefore shows no existing pixels,
        // and pixels left unset are written back as zeros too.
        lock->buffer.resize(size_t(area.Width) * size_t(area.Height));
        lock->scan0 = lock->buffer.data();
        lock->stride = area.Width * 4;
    }
    if (flags & ImageLockModeRead) {
        detail::Settle(store_->surface);
        cairo_surface_flush(store_->surface);
        for (INT y = 0; y < area.Height; ++y) {
            const std::uint32_t* in = Row(store_->surface, area.Y + y) + area.X;
            auto* out = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(lock->scan0) +
                                                         std::ptrdiff_t(y) * lock->stride);
            for (INT x = 0; x < area.Width; ++x) {
                // Rows in the RGB format are also read as straight colours with their alpha byte
                // kept; only writing treats that format specially.
                out[x] = format == PixelFormat32bppPARGB ? in[x] : Unpremultiply(in[x]);
            }
        }
    }
    // The caller's structure is filled in after all checks have passed, so a refused lock leaves
    // it unchanged.
    data->Width = UINT(area.Width);
    data->Height = UINT(area.Height);
    data->Stride = lock->stride;
    data->PixelFormat = format;
    data->Scan0 = lock->scan0;
    data->Reserved = 0;
    // Moving the pointer does not move the LockState, so the Scan0 just given out stays valid
    // until UnlockBits.
    lock_ = std::move(lock);
    return Ok;
}

Status Bitmap::UnlockBits(BitmapData* data) {
    if (data == nullptr || !store_) {
        return setStatus(InvalidParameter);
    }
    // Only Scan0 is compared. Stride, format and area come from the stored lock, so changes to
    // those fields of data have no effect. A mismatch leaves the lock in place.
    if (!lock_ || data->Scan0 != lock_->scan0) {
        return setStatus(WrongState);
    }
    if (lock_->flags & ImageLockModeWrite) {
        detail::Settle(store_->surface);
        cairo_surface_flush(store_->surface);
        const Rect& area = lock_->rect;
        for (INT y = 0; y < area.Height; ++y) {
            std::uint32_t* out = Row(store_->surface, area.Y + y) + area.X;
            const auto* in = reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(lock_->scan0) +
                                                                    std::ptrdiff_t(y) * lock_->stride);
            for (INT x = 0; x < area.Width; ++x) {
                switch (lock_->format) {
                    case PixelFormat32bppPARGB:
                        out[x] = in[x];
                        break;
                    case PixelFormat32bppRGB:
                        // With alpha forced to 255 the premultiplied and straight values are
                        // equal, so no scaling is needed.
                        out[x] = in[x] | 0xFF000000u;
                        break;
                    default:
                        out[x] = Premultiply(in[x]);
                        break;
                }
            }
        }
        cairo_surface_mark_dirty_rectangle(store_->surface, area.X, area.Y, area.Width, area.Height);
        detail::MarkTouched(store_->surface,
                            detail::DeviceRect{area.X, area.Y, area.X + area.Width, area.Y + area.Height});
    }
    // Frees the layer's own buffer if there was one, after which the Scan0 given out must not be
    // used.
    lock_.reset();
    return Ok;
}

Status Bitmap::SavePng(const char* path) const {
    if (path == nullptr || *path == 0 || !store_) {
        return setStatus(InvalidParameter);
    }
    detail::Settle(store_->surface);
    cairo_surface_flush(store_->surface);
    switch (cairo_surface_write_to_png(store_->surface, path)) {
        case CAIRO_STATUS_SUCCESS:
            return Ok;
        case CAIRO_STATUS_WRITE_ERROR:
            return setStatus(Win32Error);
        case CAIRO_STATUS_NO_MEMORY:
            return setStatus(OutOfMemory);
        default:
            return setStatus(GenericError);
    }
}

Status Bitmap::SavePng(const WCHAR* path) const {
    // Null is caught here because std::wstring cannot be built from it; an empty path is refused
    // by the overload called below.
    if (path == nullptr) {
        return setStatus(InvalidParameter);
    }
    return SavePng(detail::ToUtf8(std::wstring(path)).c_str());
}

std::unique_ptr<Bitmap> Bitmap::FromPngData(const unsigned char* data, std::size_t size) {
    if (data == nullptr || size == 0) {
        return std::make_unique<Bitmap>(nullptr, InvalidParameter);
    }
    // The reader can live on the stack because Cairo reads the stream completely within the next
    // call.
    PngReader reader{data, size, 0};
    cairo_surface_t* decoded = cairo_image_surface_create_from_png_stream(ReadPng, &reader);
    if (cairo_surface_status(decoded) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(decoded);
        return std::make_unique<Bitmap>(nullptr, UnknownImageFormat);
    }
    if (cairo_image_surface_get_format(decoded) == CAIRO_FORMAT_ARGB32) {
        // The decoded surface passes to the store as it is, so it is not destroyed on this path.
        return std::make_unique<Bitmap>(std::make_unique<detail::ImageStore>(decoded));
    }
    // Opaque and grey images are widened to ARGB32, the only format the layer draws in.
    auto store = MakeStore(cairo_image_surface_get_width(decoded), cairo_image_surface_get_height(decoded));
    if (store) {
        cairo_t* cr = cairo_create(store->surface);
        cairo_set_source_surface(cr, decoded, 0, 0);
        // SOURCE replaces the target's pixels, alpha included, where the default operator would
        // blend over them.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    // The copy is finished or was never possible. In the second case the null store makes the
    // bitmap invalid with OutOfMemory.
    cairo_surface_destroy(decoded);
    return std::make_unique<Bitmap>(std::move(store), OutOfMemory);
}

}  // namespace Gdiplus
