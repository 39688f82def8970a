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
// source, where given, is the path the current path was built from (it then names the shape in the shape cache
// without reading the current path back).
Status FillCurrentPath(GraphicsState& state, const Brush& brush, cairo_fill_rule_t rule,
                       const GraphicsPath* source = nullptr);

// Strokes the context's current path (built with the Shapes matrix) with the pen and clears it. With an inset pen
// and an outline (closed shapes and paths), the stroke is kept inside the outline's filled area.
Status StrokeCurrentPath(GraphicsState& state, const Pen& pen, bool isOutline, cairo_fill_rule_t rule,
                         const GraphicsPath* source = nullptr);

}  // namespace Gdiplus::detail
