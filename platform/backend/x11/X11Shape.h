#pragma once
// Window shapes: the bounding shape of a colour-key window made from its backing store, and the empty input shape
// that lets the pointer through a window.

#include <X11/Xlib.h>
#include <cairo.h>

#include <cstdint>
#include <vector>

namespace Backend::x11 {

// Rectangles that together cover exactly the pixels of an ARGB32 image whose colour is not the key colour
// (0x00RRGGBB; the alpha byte is not compared, as a colour key never looks at it). Runs of the same columns in
// consecutive rows are merged into one taller rectangle, which keeps the list short for the usual shapes.
std::vector<XRectangle> OpaqueRectangles(const unsigned char* data, int width, int height, int stride,
                                         std::uint32_t keyRgb);

// The same for a Cairo image surface (flushed first); empty for a surface that is not an ARGB32 or RGB24 image.
std::vector<XRectangle> OpaqueRectangles(cairo_surface_t* image, std::uint32_t keyRgb);

// Sets the window's bounding shape to the rectangles (the caller checks that the server has the extension).
void SetBoundingShape(Display* display, Window window, const std::vector<XRectangle>& rectangles);

// Gives the window back its plain rectangular bounding shape.
void ClearBoundingShape(Display* display, Window window);

// An empty input shape: the window is drawn but receives no pointer events; they go to the window below.
void SetEmptyInputShape(Display* display, Window window);

// Gives the window back its default input shape (its bounding shape).
void ClearInputShape(Display* display, Window window);

}  // namespace Backend::x11
