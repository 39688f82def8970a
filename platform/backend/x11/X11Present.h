#pragma once
// Copies parts of a backing store (a Cairo ARGB32 or RGB24 image surface) to X windows with XPutImage.
//
// The driver does not present through cairo-xlib: its shared-memory upload waits for the server to confirm each
// transfer, and when the connection breaks during that wait it never returns. XPutImage only writes to the
// connection, so a broken one costs nothing but the lost pixels.

#include "Backend.h"

#include <X11/Xlib.h>
#include <cairo.h>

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

    // Frees the server's resources; not called on a lost connection.
    void Release();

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
};

}  // namespace Backend::x11
