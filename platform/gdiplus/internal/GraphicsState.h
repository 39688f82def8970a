#pragma once
// What a Graphics draws with: the Cairo context on its target, the transforms from world to device, the clip and
// the quality settings.

#include "GdiplusTypes.h"
#include "WinConstants.h"

#include <cairo.h>

#include <vector>

namespace Gdiplus::detail {

// A clip added by SetClip or IntersectClip, kept in device space so that it can be laid again after a reset.
struct ClipEntry {
    cairo_path_t* path = nullptr;  // device coordinates, owned
    cairo_fill_rule_t rule = CAIRO_FILL_RULE_WINDING;
};

struct GraphicsState {
    cairo_t* cr = nullptr;
    cairo_matrix_t base;                 // client to device: the context's origin
    cairo_matrix_t world;                // world to client: TranslateTransform and ScaleTransform
    cairo_region_t* baseClip = nullptr;  // device coordinates; null for the whole surface
    std::vector<ClipEntry> clips;
    REAL dpiX = USER_DEFAULT_SCREEN_DPI;
    REAL dpiY = USER_DEFAULT_SCREEN_DPI;
    SmoothingMode smoothing = SmoothingModeDefault;
    TextRenderingHint textHint = TextRenderingHintSystemDefault;
    CompositingMode compositing = CompositingModeSourceOver;
    InterpolationMode interpolation = InterpolationModeDefault;
    PixelOffsetMode pixelOffset = PixelOffsetModeDefault;

    GraphicsState(cairo_surface_t* target, double originX, double originY, const cairo_region_t* clientClip);
    ~GraphicsState();
    GraphicsState(const GraphicsState&) = delete;
    GraphicsState& operator=(const GraphicsState&) = delete;

    bool Ok() const { return cr != nullptr && cairo_status(cr) == CAIRO_STATUS_SUCCESS; }

    // Sets the context's matrix for shapes (pixel centres where the pixel offset mode puts them) or for clips,
    // images and text (pixel edges at integer coordinates).
    enum class Grid { Shapes, Exact };
    void UseMatrix(Grid grid);
    cairo_matrix_t WorldToDevice(Grid grid) const;

    // Lays the context's region and the clips again, after ResetClip or a replacing SetClip.
    void RebuildClip();
    void ClearClips();
    // The clip's extents in device pixels.
    void DeviceClipExtents(double* x1, double* y1, double* x2, double* y2);
};

}  // namespace Gdiplus::detail
