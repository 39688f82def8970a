// Backend.h comes before every X header: Xlib defines None as a macro.
#include "Backend.h"

#include "X11Shape.h"

#include <X11/extensions/shape.h>

namespace Backend::x11 {
namespace {

struct Run {
    int begin;
    int end;
};

// The runs of non-key pixels of one row, left to right.
void RowRuns(const std::uint32_t* row, int width, std::uint32_t keyRgb, std::vector<Run>& runs) {
    runs.clear();
    int x = 0;
    while (x < width) {
        while (x < width && IsKeyPixel(row[x], keyRgb)) {
            ++x;
        }
        const int begin = x;
        while (x < width && !IsKeyPixel(row[x], keyRgb)) {
            ++x;
        }
        if (x > begin) {
            runs.push_back({begin, x});
        }
    }
}

bool SameRuns(const std::vector<Run>& a, const std::vector<Run>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].begin != b[i].begin || a[i].end != b[i].end) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::vector<XRectangle> OpaqueRectangles(const unsigned char* data, int width, int height, int stride,
                                         std::uint32_t keyRgb) {
    std::vector<XRectangle> rectangles;
    if (data == nullptr || width <= 0 || height <= 0 || stride < width * 4) {
        return rectangles;
    }
    keyRgb &= 0x00FFFFFFu;
    std::vector<Run> previous;
    std::vector<Run> current;
    // The rectangles of the previous row's runs begin at this index of the list; a row with the same runs only
    // makes them taller.
    std::size_t band = 0;
    for (int y = 0; y < height; ++y) {
        // Cairo rows are 4-byte aligned, so a row may be read as 32-bit pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        RowRuns(row, width, keyRgb, current);
        if (y > 0 && SameRuns(current, previous)) {
            for (std::size_t i = band; i < rectangles.size(); ++i) {
                ++rectangles[i].height;
            }
            continue;
        }
        band = rectangles.size();
        for (const Run& run : current) {
            rectangles.push_back(XRectangle{static_cast<short>(run.begin), static_cast<short>(y),
                                            static_cast<unsigned short>(run.end - run.begin), 1});
        }
        previous.swap(current);
    }
    return rectangles;
}

std::vector<XRectangle> OpaqueRectangles(cairo_surface_t* image, std::uint32_t keyRgb) {
    if (image == nullptr || cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE) {
        return {};
    }
    const cairo_format_t format = cairo_image_surface_get_format(image);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) {
        return {};
    }
    cairo_surface_flush(image);
    return OpaqueRectangles(cairo_image_surface_get_data(image), cairo_image_surface_get_width(image),
                            cairo_image_surface_get_height(image), cairo_image_surface_get_stride(image), keyRgb);
}

void SetBoundingShape(Display* display, Window window, const std::vector<XRectangle>& rectangles) {
    // The rectangles come in rows from the top, but merged bands overlap the rows after them, so they are not
    // banded in the server's sense: let it sort them.
    XShapeCombineRectangles(display, window, ShapeBounding, 0, 0, const_cast<XRectangle*>(rectangles.data()),
                            static_cast<int>(rectangles.size()), ShapeSet, Unsorted);
}

void ClearBoundingShape(Display* display, Window window) {
    XShapeCombineMask(display, window, ShapeBounding, 0, 0, None, ShapeSet);
}

void SetEmptyInputShape(Display* display, Window window) {
    XShapeCombineRectangles(display, window, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
}

void ClearInputShape(Display* display, Window window) {
    XShapeCombineMask(display, window, ShapeInput, 0, 0, None, ShapeSet);
}

}  // namespace Backend::x11
