// The Cairo context behind a Graphics: its matrices and the clip laid from the device context and SetClip.

#include "GraphicsState.h"

namespace Gdiplus::detail {

// Couples a Cairo context with the transforms and clips that drawing through it needs.
// Construction fixes the origin and lays the client region; on failure the context stays null, so
// Ok must hold before the other methods use it. Clips are kept in device coordinates, which lets
// RebuildClip lay them again whatever the world transform has become.
GraphicsState::GraphicsState(cairo_surface_t* target, double originX, double originY,
                             const cairo_region_t* clientClip) {
    cairo_matrix_init_translate(&base, originX, originY);
    cairo_matrix_init_identity(&world);
    if (target == nullptr || cairo_surface_status(target) != CAIRO_STATUS_SUCCESS) {
        return;
    }
    cr = cairo_create(target);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        cr = nullptr;
        return;
    }
    if (clientClip != nullptr) {
        baseClip = cairo_region_copy(clientClip);
        cairo_region_translate(baseClip, static_cast<int>(originX), static_cast<int>(originY));
    }
    RebuildClip();
}

GraphicsState::~GraphicsState() {
    ClearClips();
    if (baseClip != nullptr) {
        cairo_region_destroy(baseClip);
    }
    if (cr != nullptr) {
        // Finishes pending drawing on the target while the context still holds its reference to
        // it.
        cairo_surface_flush(cairo_get_target(cr));
        cairo_destroy(cr);
    }
}

// World applies before base: with a world scale of 2 and an origin of 10, x 3 lands on 16, or on
// 16.5 for shapes in the centred modes.
cairo_matrix_t GraphicsState::WorldToDevice(Grid grid) const {
    cairo_matrix_t m;
    cairo_matrix_multiply(&m, &world, &base);
    bool centred = pixelOffset == PixelOffsetModeDefault || pixelOffset == PixelOffsetModeHighSpeed ||
                   pixelOffset == PixelOffsetModeNone;
    if (grid == Grid::Shapes && centred) {
        m.x0 += 0.5;
        m.y0 += 0.5;
    }
    return m;
}

void GraphicsState::UseMatrix(Grid grid) {
    cairo_matrix_t m = WorldToDevice(grid);
    cairo_set_matrix(cr, &m);
}

void GraphicsState::ClearClips() {
    for (ClipEntry& clip : clips) {
        cairo_path_destroy(clip.path);
    }
    clips.clear();
}

void GraphicsState::RebuildClip() {
    cairo_reset_clip(cr);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    if (baseClip != nullptr) {
        int n = cairo_region_num_rectangles(baseClip);
        for (int i = 0; i < n; ++i) {
            cairo_rectangle_int_t r;
            cairo_region_get_rectangle(baseClip, i, &r);
            // The rectangles gather in one path and are clipped once, which keeps their union;
            // clipping to each in turn would keep only their intersection.
            cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        }
        cairo_clip(cr);
    }
    for (const ClipEntry& clip : clips) {
        cairo_new_path(cr);
        cairo_append_path(cr, clip.path);
        cairo_set_fill_rule(cr, clip.rule);
        cairo_clip(cr);
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
}

// Leaves the identity matrix on the context, so UseMatrix must run before drawing in world
// coordinates.
void GraphicsState::DeviceClipExtents(double* x1, double* y1, double* x2, double* y2) {
    cairo_identity_matrix(cr);
    cairo_clip_extents(cr, x1, y1, x2, y2);
}

}  // namespace Gdiplus::detail
