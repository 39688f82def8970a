#pragma once
// Laying the layer's paths and brushes onto a Cairo context.

#include "Brush.h"
#include "GraphicsPath.h"
#include "Pen.h"

#include <cairo.h>

namespace Gdiplus::detail {

struct GraphicsState;

// Appends the path's figures to the context's current path, in the current user space.
void AppendPath(cairo_t* cr, const GraphicsPath& path);
void AppendPathPoints(cairo_t* cr, const PointF* points, const BYTE* types, size_t count);

// A Cairo pattern for a linear gradient brush, in its world coordinates; the caller destroys it.
cairo_pattern_t* CreateLinearPattern(const LinearGradientBrush& brush);

// Fills the context's current path (built with the Shapes matrix) with the brush and clears it.
// Where source is given, the current path is empty and source is filled or stroked instead: it is laid on the
// context only where its picture is not served by the shape cache.
Status FillCurrentPath(GraphicsState& state, const Brush& brush, cairo_fill_rule_t rule,
                       const GraphicsPath* source = nullptr);

// Strokes the context's current path (built with the Shapes matrix) with the pen and clears it. With an inset pen
// and an outline (closed shapes and paths), the stroke is kept inside the outline's filled area.
Status StrokeCurrentPath(GraphicsState& state, const Pen& pen, bool isOutline, cairo_fill_rule_t rule,
                         const GraphicsPath* source = nullptr);

}  // namespace Gdiplus::detail
