#pragma once
// A text laid out in a rectangle: its Pango layout, where it goes, and what MeasureString reports of it.

#include "GdiplusTypes.h"

#include <pango/pango.h>

namespace Gdiplus::detail {

struct TextBlock {
    PangoLayout* layout = nullptr;  // owned by the context's caches, valid until the next layout
    double originX = 0;             // where the layout's top-left corner goes, in world coordinates
    double originY = 0;
    int visibleLines = 0;
    int codepointsFitted = 0;  // wchar_t units of the input
    RectF box;                 // the visible lines' logical extents
    bool hidesLines = false;   // some lines lie below the rectangle and must not be drawn
};

}  // namespace Gdiplus::detail
