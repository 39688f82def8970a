#include "X11Present.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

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

Presenter::Presenter(Display* display, int screen) : Presenter(display, screen, true) {}

Presenter::Presenter(Display* display, int screen, bool useSharedMemory)
    : display_(display), visual_(DefaultVisual(display, screen)), depth_(DefaultDepth(display, screen)) {
    gc_ = XCreateGC(display_, RootWindow(display_, screen), 0, nullptr);
    // Cairo keeps pixels as 32-bit words 0xAARRGGBB in the machine's byte order; a TrueColor visual with the same
    // channel masks takes those words unchanged (Xlib swaps bytes when the server's order differs).
    direct_ = visual_->c_class == TrueColor && (depth_ == 24 || depth_ == 32) && visual_->red_mask == 0xFF0000 &&
              visual_->green_mask == 0x00FF00 && visual_->blue_mask == 0x0000FF;
    if (useSharedMemory && direct_ && gc_ != nullptr && XShmQueryExtension(display_)) {
        shmEvent_ = XShmGetEventBase(display_) + ShmCompletion;
        if (!Probe()) {
            shmEvent_ = -1;
        }
    }
}

// The process's side of the segments goes with the presenter, whatever became of the connection.
Presenter::~Presenter() {
    for (Segment& segment : segments_) {
        Drop(segment, false);
    }
}

void Presenter::Release() {
    for (Segment& segment : segments_) {
        Drop(segment, true);
    }
    shmEvent_ = -1;
    if (gc_ != nullptr) {
        XFreeGC(display_, gc_);
        gc_ = nullptr;
    }
}

// --- Shared memory ----------------------------------------------------------------------------------------------
bool Presenter::Make(Segment& segment, std::size_t size) {
    Drop(segment, true);
    const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (id < 0) {
        return false;
    }
    void* data = shmat(id, nullptr, 0);
    if (data == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    XShmSegmentInfo info{};
    info.shmid = id;
    info.shmaddr = static_cast<char*>(data);
    info.readOnly = True;
    segment.id = id;
    segment.data = info.shmaddr;
    segment.size = size;
    segment.attached = XShmAttach(display_, &info) != 0;
    segment.seg = info.shmseg;
    // Marked for removal at once: the system frees it when the last of this process and the server lets go,
    // even if either ends abruptly. Linux still lets the server attach a segment so marked.
    shmctl(id, IPC_RMID, nullptr);
    if (!segment.attached) {
        Drop(segment, false);
        return false;
    }
    return true;
}

void Presenter::Drop(Segment& segment, bool tellServer) {
    if (segment.data == nullptr) {
        return;
    }
    if (tellServer && segment.attached) {
        XShmSegmentInfo info{};
        info.shmseg = segment.seg;
        info.shmid = segment.id;
        info.shmaddr = segment.data;
        XShmDetach(display_, &info);
    }
    shmdt(segment.data);
    segment = Segment{};
}

// One pixel through shared memory into a pixmap, with a round trip: the completion arrives only when the server
// could attach the segment (not over a network, for one).
bool Presenter::Probe() {
    Segment& segment = segments_[0];
    if (!Make(segment, 4096)) {
        return false;
    }
    const Pixmap pixmap = XCreatePixmap(display_, DefaultRootWindow(display_), 1, 1, unsigned(depth_));
    if (!PutShared(pixmap, reinterpret_cast<const unsigned char*>("\0\0\0\0"), 4, 0, 0, 1, 1)) {
        XFreePixmap(display_, pixmap);
        Drop(segment, true);
        return false;
    }
    XSync(display_, False);
    XEvent event;
    const bool arrived = XCheckTypedEvent(display_, shmEvent_, &event) != 0 && Completed(event);
    XFreePixmap(display_, pixmap);
    if (!arrived) {
        Drop(segment, true);
    }
    return arrived;
}

bool Presenter::Completed(const XEvent& event) {
    return shmEvent_ >= 0 && event.type == shmEvent_;
}

// A segment is free once the server has processed the request that reads it: the completion event, or any later
// reply, event or error, says so. A request that failed (a window destroyed meanwhile) sends no completion, but
// the next answer from the server frees the segment all the same.
bool Presenter::Free(const Segment& segment) const {
    return segment.request == 0 || LastKnownRequestProcessed(display_) >= segment.request;
}

// Copies the rows into a free segment, made or grown as needed, and asks the server to draw from it; false when
// no segment is free or none can be made.
bool Presenter::PutShared(Drawable target, const unsigned char* data, int stride, int left, int top, int width,
                          int height) {
    const std::size_t rowBytes = std::size_t(width) * 4;
    const std::size_t size = rowBytes * std::size_t(height);
    // Nothing is read from the connection here: that is the driver's wait, which must see every event it sleeps
    // for. A segment whose completion it has not read yet counts as busy.
    Segment* segment = nullptr;
    for (Segment& candidate : segments_) {
        if (Free(candidate) && (segment == nullptr || candidate.size > segment->size)) {
            segment = &candidate;
        }
    }
    if (segment == nullptr || (segment->size < size && !Make(*segment, std::max<std::size_t>(size, 1u << 20)))) {
        return false;
    }
    for (int y = 0; y < height; ++y) {
        std::memcpy(segment->data + rowBytes * std::size_t(y),
                    data + std::size_t(top + y) * std::size_t(stride) + std::size_t(left) * 4, rowBytes);
    }
    XShmSegmentInfo info{};
    info.shmseg = segment->seg;
    info.shmid = segment->id;
    info.shmaddr = segment->data;
    info.readOnly = True;
    XImage ximage{};
    ximage.width = width;
    ximage.height = height;
    ximage.format = ZPixmap;
    ximage.data = segment->data;
    ximage.obdata = reinterpret_cast<char*>(&info);
    ximage.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    ximage.bitmap_unit = 32;
    ximage.bitmap_bit_order = ximage.byte_order;
    ximage.bitmap_pad = 32;
    ximage.depth = depth_;
    ximage.bytes_per_line = int(rowBytes);
    ximage.bits_per_pixel = 32;
    ximage.red_mask = visual_->red_mask;
    ximage.green_mask = visual_->green_mask;
    ximage.blue_mask = visual_->blue_mask;
    XInitImage(&ximage);
    const unsigned long request = NextRequest(display_);
    if (XShmPutImage(display_, target, gc_, &ximage, 0, 0, left, top, unsigned(width), unsigned(height), True) == 0) {
        return false;
    }
    segment->request = request;
    return true;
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
    if (direct_ && shmEvent_ >= 0 && PutShared(window, data, stride, left, top, right - left, bottom - top)) {
        return;
    }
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
