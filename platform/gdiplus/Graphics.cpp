// Graphics: construction, status, quality settings, resolution, clip and transform.

#include "Graphics.h"

#include "DeviceContext.h"
#include "internal/Numeric.h"
#include "internal/CairoPath.h"
#include "internal/DeferredDrawing.h"
#include "internal/DrawnArea.h"
#include "internal/GraphicsState.h"
#include "internal/ImageStore.h"

#include <cmath>

namespace Gdiplus {
namespace {

using detail::Finite;

// Replaces a NaN, infinite, zero or negative resolution with the screen default, so the stored dpi
// can be used as a divisor or a factor without further tests.
REAL SaneDpi(float dpi) {
    return (std::isfinite(dpi) && dpi > 0) ? dpi : USER_DEFAULT_SCREEN_DPI;
}

}  // namespace

// --- Construction -----------------------------------------------------------------------------------------------
Graphics::Graphics(HDC hdc) {
    initFromContext(hdc);
}

// The context is recorded before initialisation, so the destructor hands it back even when the
// setup fails and the graphics is invalid.
Graphics::Graphics(HDC hdc, OwnsContext) : ownedContext_(hdc) {
    initFromContext(hdc);
}

Graphics::Graphics(Image* image) {
    if (image == nullptr || image->StoreAsRecorded() == nullptr) {
        // Both fields are set because they live differently: GetLastStatus clears lastStatus_,
        // while constructStatus_ stays and gives each later call the same reason for failing.
        constructStatus_ = lastStatus_ = InvalidParameter;
        return;
    }
    state_ = std::make_unique<detail::GraphicsState>(image->StoreAsRecorded()->surface, 0, 0, nullptr);
    if (!state_->Ok()) {
        // An unusable state is dropped at once, because the other methods test only whether state_
        // is null before they use it.
        state_.reset();
        constructStatus_ = lastStatus_ = OutOfMemory;
        return;
    }
    state_->dpiX = SaneDpi(image->StoreAsRecorded()->dpiX);
    state_->dpiY = SaneDpi(image->StoreAsRecorded()->dpiY);
}

void Graphics::initFromContext(HDC hdc) {
    if (hdc == nullptr || hdc->surface == nullptr) {
        constructStatus_ = lastStatus_ = InvalidParameter;
        return;
    }
    state_ = std::make_unique<detail::GraphicsState>(hdc->surface, hdc->originX, hdc->originY, hdc->clip);
    if (!state_->Ok()) {
        state_.reset();
        // The same failure is reported as OutOfMemory by the image constructor, so callers cannot
        // compare the two codes alike.
        constructStatus_ = lastStatus_ = InvalidParameter;
        return;
    }
    state_->dpiX = SaneDpi(hdc->dpiX);
    state_->dpiY = SaneDpi(hdc->dpiY);
}

Graphics::~Graphics() {
    // The drawing reaches the surface before the context goes back to its owner.
    state_.reset();
    // The release hook is optional, and ownedContext_ stays null for a graphics that merely
    // borrows its context.
    if (ownedContext_ != nullptr && ownedContext_->release != nullptr) {
        ownedContext_->release(ownedContext_);
    }
}

// --- Status -----------------------------------------------------------------------------------------------------
Status Graphics::setStatus(Status status) const {
    // Success does not erase an earlier failure, so a caller can make a run of calls and ask once
    // at the end. The field is mutable because const methods record failures too.
    if (status != Ok) {
        lastStatus_ = status;
    }
    return status;
}

Status Graphics::checkState() const {
    if (!state_) {
        // The fallback ensures that a missing state never yields Ok, since callers dereference
        // state_ right after an Ok.
        return setStatus(constructStatus_ != Ok ? constructStatus_ : InvalidParameter);
    }
    return Ok;
}

Status Graphics::check() const {
    Status s = checkState();
    if (s == Ok) {
        // Drawing held back for this target has to land first, or the caller's own drawing would
        // come out beneath it or read pixels that are not up to date.
        detail::Settle(cairo_get_target(state_->cr));
    }
    return s;
}

Status Graphics::GetLastStatus() const {
    Status s = lastStatus_;
    // Reading resets the status even on an invalid graphics, but the next call that checks the
    // state records constructStatus_ again.
    lastStatus_ = Ok;
    return s;
}

Status Graphics::Flush() {
    if (Status s = check(); s != Ok) {
        return s;
    }
    // check() has already issued the held-back drawing to Cairo; this makes Cairo finish its own
    // pending work on the surface. In the reverse order the held-back part could miss the flush.
    cairo_surface_flush(cairo_get_target(state_->cr));
    return Ok;
}

// --- Quality ----------------------------------------------------------------------------------------------------
Status Graphics::SetSmoothingMode(SmoothingMode smoothingMode) {
    if (Status s = checkState(); s != Ok) {
        return s;
    }
    // The lower bound also refuses SmoothingModeInvalid. A refused value leaves the previous
    // setting in force, as in the other quality setters.
    if (smoothingMode < SmoothingModeDefault || smoothingMode > SmoothingModeAntiAlias8x8) {
        return setStatus(InvalidParameter);
    }
    state_->smoothing = smoothingMode;
    return Ok;
}

SmoothingMode Graphics::GetSmoothingMode() const {
    return state_ ? state_->smoothing : SmoothingModeInvalid;
}

Status Graphics::SetTextRenderingHint(TextRenderingHint hint) {
    if (Status s = checkState(); s != Ok) {
        return s;
    }
    if (hint < TextRenderingHintSystemDefault || hint > TextRenderingHintClearTypeGridFit) {
        return setStatus(InvalidParameter);
    }
    state_->textHint = hint;
    return Ok;
}

TextRenderingHint Graphics::GetTextRenderingHint() const {
    return state_ ? state_->textHint : TextRenderingHintSystemDefault;
}

Status Graphics::SetCompositingMode(CompositingMode compositingMode) {
    if (Status s = checkState(); s != Ok) {
        return s;
    }
    if (compositingMode != CompositingModeSourceOver && compositingMode != CompositingModeSourceCopy) {
        return setStatus(InvalidParameter);
    }
    state_->compositing = compositingMode;
    return Ok;
}

CompositingMode Graphics::GetCompositingMode() const {
    return state_ ? state_->compositing : CompositingModeSourceOver;
}

Status Graphics::SetInterpolationMode(InterpolationMode interpolationMode) {
    if (Status s = checkState(); s != Ok) {
        return s;
    }
    if (interpolationMode < InterpolationModeDefault || interpolationMode > InterpolationModeHighQualityBicubic) {
        return setStatus(InvalidParameter);
    }
    state_->interpolation = interpolationMode;
    return Ok;
}

InterpolationMode Graphics::GetInterpolationMode() const {
    return state_ ? state_->interpolation : InterpolationModeInvalid;
}

Status Graphics::SetPixelOffsetMode(PixelOffsetMode pixelOffsetMode) {
    if (Status s = checkState(); s != Ok) {
        return s;
    }
    if (pixelOffsetMode < PixelOffsetModeDefault || pixelOffsetMode > PixelOffsetModeHalf) {
        return setStatus(InvalidParameter);
    }
    state_->pixelOffset = pixelOffsetMode;
    return Ok;
}

PixelOffsetMode Graphics::GetPixelOffsetMode() const {
    return state_ ? state_->pixelOffset : PixelOffsetModeInvalid;
}

REAL Graphics::GetDpiX() const {
    return state_ ? state_->dpiX : USER_DEFAULT_SCREEN_DPI;
}
REAL Graphics::GetDpiY() const {
    return state_ ? state_->dpiY : USER_DEFAULT_SCREEN_DPI;
}

// --- Clip -------------------------------------------------------------------------------------------------------
Status Graphics::GetVisibleClipBounds(RectF* rect) const {
    if (rect == nullptr) {
        return setStatus(InvalidParameter);
    }
    *rect = RectF();
    // The result is already empty at this point, so a failure leaves no stale values behind.
    // IsClipEmpty depends on that.
    if (Status s = checkState(); s != Ok) {
        return s;
    }
    // Cairo reports clip extents in the coordinates of its current matrix, so the world matrix
    // must be in place for the answer to be in world units.
    state_->UseMatrix(detail::GraphicsState::Grid::Exact);
    double x1, y1, x2, y2;
    cairo_clip_extents(state_->cr, &x1, &y1, &x2, &y2);
    // An empty clip gives extents without area, and the result then stays the empty rectangle.
    if (x2 > x1 && y2 > y1) {
        *rect = RectF(REAL(x1), REAL(y1), REAL(x2 - x1), REAL(y2 - y1));
    }
    return Ok;
}

Status Graphics::GetVisibleClipBounds(Rect* rect) const {
    if (rect == nullptr) {
        return setStatus(InvalidParameter);
    }
    RectF bounds;
    Status s = GetVisibleClipBounds(&bounds);
    *rect = Rect();
    if (s == Ok && !bounds.IsEmptyArea()) {
        // Rounds outwards, but forgives a thousandth of a unit of rounding noise: a right edge of
        // 100.0004 gives 100 and not 101, while 100.5 still gives 101. On the left, 9.9996 gives
        // 10.
        int left = int(std::floor(bounds.X + 1e-3f));
        int top = int(std::floor(bounds.Y + 1e-3f));
        int right = int(std::ceil(bounds.GetRight() - 1e-3f));
        int bottom = int(std::ceil(bounds.GetBottom() - 1e-3f));
        *rect = Rect(left, top, right - left, bottom - top);
    }
    return s;
}

Status Graphics::GetClipBounds(RectF* rect) const {
    return GetVisibleClipBounds(rect);
}

Status Graphics::SetClip(const RectF& rect, CombineMode combineMode) {
    if (Status s = checkState(); s != Ok) {
        return s;
    }
    if (!Finite(rect)) {
        return setStatus(InvalidParameter);
    }
    GraphicsPath path;
    // A negative width or height becomes zero, so the rectangle covers nothing instead of
    // extending to the left or upwards.
    path.AddRectangle(RectF(rect.X, rect.Y, std::max(rect.Width, 0.0f), std::max(rect.Height, 0.0f)));
    return SetClip(&path, combineMode);
}

Status Graphics::SetClip(const Rect& rect, CombineMode combineMode) {
    return SetClip(RectF(REAL(rect.X), REAL(rect.Y), REAL(rect.Width), REAL(rect.Height)), combineMode);
}

Status Graphics::SetClip(const GraphicsPath* path, CombineMode combineMode) {
    if (Status s = checkState(); s != Ok) {
        return s;
    }
    if (path == nullptr) {
        return setStatus(InvalidParameter);
    }
    // Refused before anything is touched, so the existing clip stays as it was.
    if (combineMode != CombineModeReplace && combineMode != CombineModeIntersect) {
        return setStatus(NotImplemented);
    }
    cairo_t* cr = state_->cr;
    // Clips select whole pixels at integer coordinates, whatever the pixel offset mode of shapes.
    state_->UseMatrix(detail::GraphicsState::Grid::Exact);
    // Drops whatever path the context still holds; otherwise it would become part of the clip.
    cairo_new_path(cr);
    detail::AppendPath(cr, *path);
    // The points were converted to device coordinates as they were added, and copying under the
    // identity matrix returns them in that form. A later transform therefore does not move the
    // clip: with a world scale of 2 and no origin offset, x 10 is stored as 20.
    cairo_identity_matrix(cr);
    detail::ClipEntry entry;
    // Cairo allocates this copy, and after the push below the clips list holds the only lasting
    // pointer to it.
    entry.path = cairo_copy_path(cr);
    entry.rule = path->GetFillMode() == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD;
    cairo_new_path(cr);
    // Replace empties the list first and Intersect adds to it. The list is needed because Cairo
    // can only narrow its clip or reset it, so going back to a wider one means building it anew.
    if (combineMode == CombineModeReplace) {
        state_->ClearClips();
    }
    state_->clips.push_back(entry);
    state_->RebuildClip();
    return Ok;
}

Status Graphics::IntersectClip(const RectF& rect) {
    return SetClip(rect, CombineModeIntersect);
}
Status Graphics::IntersectClip(const Rect& rect) {
    return SetClip(rect, CombineModeIntersect);
}

Status Graphics::ResetClip() {
    if (Status s = checkState(); s != Ok) {
        return s;
    }
    state_->ClearClips();
    state_->RebuildClip();
    return Ok;
}

// The status is ignored: an invalid graphics counts as having an empty clip, though the failure is
// still recorded for GetLastStatus.
BOOL Graphics::IsClipEmpty() const {
    RectF bounds;
    GetVisibleClipBounds(&bounds);
    return bounds.IsEmptyArea();
}

// --- Transform --------------------------------------------------------------------------------------------------
Status Graphics::TranslateTransform(REAL dx, REAL dy, MatrixOrder order) {
    if (Status s = checkState(); s != Ok) {
        return s;
    }
    if (!std::isfinite(dx) || !std::isfinite(dy)) {
        return setStatus(InvalidParameter);
    }
    cairo_matrix_t t;
    cairo_matrix_init_translate(&t, dx, dy);
    cairo_matrix_t result;
    // cairo_matrix_multiply applies its first operand first. With a world scale of 2 and a
    // translation of 10, x 1 maps to 12 when appended (1 * 2 + 10) and to 22 when prepended ((1 +
    // 10) * 2).
    if (order == MatrixOrderAppend) {
        cairo_matrix_multiply(&result, &state_->world, &t);
    } else {
        cairo_matrix_multiply(&result, &t, &state_->world);
    }
    state_->world = result;
    return Ok;
}

Status Graphics::ScaleTransform(REAL sx, REAL sy, MatrixOrder order) {
    if (Status s = checkState(); s != Ok) {
        return s;
    }
    // A zero factor would give a matrix without an inverse, which puts a Cairo context into a
    // lasting error state. Negative factors are accepted and mirror the drawing.
    if (!std::isfinite(sx) || !std::isfinite(sy) || sx == 0 || sy == 0) {
        return setStatus(InvalidParameter);
    }
    cairo_matrix_t t;
    cairo_matrix_init_scale(&t, sx, sy);
    cairo_matrix_t result;
    if (order == MatrixOrderAppend) {
        cairo_matrix_multiply(&result, &state_->world, &t);
    } else {
        cairo_matrix_multiply(&result, &t, &state_->world);
    }
    state_->world = result;
    return Ok;
}

Status Graphics::ResetTransform() {
    if (Status s = checkState(); s != Ok) {
        return s;
    }
    // Only the transform is reset; clips already set stay where they are, being stored in device
    // coordinates.
    cairo_matrix_init_identity(&state_->world);
    return Ok;
}

Status Graphics::Clear(const Color& color) {
    if (Status s = check(); s != Ok) {
        return s;
    }
    cairo_t* cr = state_->cr;
    // The save and restore keep the operator and colour set here from leaking into later drawing.
    cairo_save(cr);
    // SOURCE overwrites the pixels, alpha included. With the usual OVER operator, clearing to a
    // transparent colour would change nothing.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, color.GetRed() / 255.0, color.GetGreen() / 255.0, color.GetBlue() / 255.0,
                          color.GetAlpha() / 255.0);
    cairo_paint(cr);
    cairo_restore(cr);
    // Cairo is told the image is not clear even after a transparent clear, so that what it draws next is rounded
    // the same way whatever it would otherwise remember.
    cairo_surface_t* target = cairo_get_target(cr);
    cairo_surface_flush(target);
    cairo_surface_mark_dirty(target);
    // Only a transparent clear without any clip leaves the whole target blank. Under a clip, the
    // pixels outside it keep what they had, so the target must count as drawn on.
    if (color.GetAlpha() == 0 && state_->clips.empty() && state_->baseClip == nullptr) {
        detail::MarkUntouched(target, false);
    } else {
        detail::MarkAllTouched(target);
    }
    return Ok;
}

}  // namespace Gdiplus
