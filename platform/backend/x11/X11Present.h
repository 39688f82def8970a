#pragma once
// Copies parts of a backing store (a Cairo ARGB32 or RGB24 image surface) to X windows: through shared memory
// (MIT-SHM) where the server offers it and shares memory with this process, otherwise with XPutImage.
//
// The driver does not present through cairo-xlib: its shared-memory upload waits for the server to confirm each
// transfer, and when the connection breaks during that wait it never returns. This one never waits: each area is
// copied into one of two shared segments, which is free again once the server has processed the request that
// reads it (it sends a completion event for that, which the driver hands to Completed). While both segments are
// still being read, and on a lost connection, where no answer comes, the area goes by XPutImage, which only writes to
// the connection, so a broken one costs nothing but the lost pixels.

#include "Backend.h"

#include <X11/Xlib.h>
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Backend::x11 {

class Presenter {
public:
    // For windows of the screen's default visual and depth.
    Presenter(Display* display, int screen);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // For windows of the screen's default visual and depth; shared memory only when useSharedMemory is true and
    // a trial upload through it arrives.
    Presenter(Display* display, int screen, bool useSharedMemory);

    // Frees the server's resources; not called on a lost connection.
    void Release();

    // Whether the event is the completion of a shared upload (which needs no handling beyond being read).
    bool Completed(const XEvent& event);

    // Whether areas go through shared memory.
    bool sharedMemory() const { return shmEvent_ >= 0; }

    // Copies the area (image coordinates, equal to window coordinates) of the image to the window. The area is
    // clipped to the image.
    void Put(Window window, cairo_surface_t* image, const Rect& area);

    // Whether the visual takes the image's pixels as they are (the usual 24-bit TrueColor layout); otherwise each
    // pixel is converted.
    bool direct() const { return direct_; }

private:
    Display* display_;
    Visual* visual_;
    int depth_;
    GC gc_ = nullptr;
    bool direct_ = false;
    std::vector<char> converted_;

    // A shared segment and the request that reads it (0 for none).
    struct Segment {
        int id = -1;
        char* data = nullptr;
        std::size_t size = 0;
        unsigned long seg = 0;  // the server's name for it (ShmSeg)
        bool attached = false;
        unsigned long request = 0;
    };
    bool Free(const Segment& segment) const;
    bool PutShared(Drawable target, const unsigned char* data, int stride, int left, int top, int width, int height);
    bool Make(Segment& segment, std::size_t size);
    void Drop(Segment& segment, bool tellServer);
    bool Probe();

    Segment segments_[2];
    int shmEvent_ = -1;  // the completion event's type, or -1 without shared memory
};

}  // namespace Backend::x11
