#pragma once
// The common base of every drawing object: it keeps the count of live objects that GdiplusShutdown reports.

#include "TravikExport.h"
#include <cstddef>

namespace Gdiplus {

class TRAVIK_API GdiplusBase {
public:
    GdiplusBase(const GdiplusBase&);
    GdiplusBase& operator=(const GdiplusBase&) { return *this; }

protected:
    GdiplusBase();
    ~GdiplusBase();
};

// The number of drawing objects (graphics, images, paths, pens, brushes, font families, fonts, string formats)
// alive now. The generic families and formats that the layer itself keeps are not counted.
TRAVIK_API std::size_t DebugLiveObjectCount();

}  // namespace Gdiplus
