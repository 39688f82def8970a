#pragma once
// The drawing of a new bitmap, held back until its pixels are first needed. Fills, strokes and texts drawn on it
// are recorded with a key of everything that decides their pixels (the bitmap's size and resolution, and for
// each step the shape, the brush or pen, the text and its font and format, the transform and the quality
// settings). Whatever reads or writes the pixels any other way first draws the recorded steps for real, in order,
// on the still untouched image, so that it ends exactly as drawing them at once would have left it. An image
// drawn from such a bitmap can instead take a kept picture of the same key: the finished picture of an earlier
// bitmap drawn from the same steps.
//
// The record rides on the Cairo surface as its user data, so that it follows the pixels and goes with them.

#include "DrawnArea.h"
#include "GdiplusTypes.h"
#include "ShapeCache.h"

#include <cairo.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Gdiplus {
class Brush;
class Font;
class GraphicsPath;
class Pen;
class StringFormat;
}  // namespace Gdiplus

namespace Gdiplus::detail {

struct GraphicsState;

// A new, untouched image of this resolution holds its drawing back from now on (or, as the holding policy says,
// draws at once and names its steps). An image from NewImage is cleared when its pixels are first needed.
void StartDeferring(cairo_surface_t* surface, float dpiX, float dpiY);

// A new ARGB32 image. While new bitmaps hold their drawing back, its memory is not cleared yet: StartDeferring
// clears it when its pixels are first needed (when it settles, or at once where it cannot hold its drawing back),
// so that a frame served from a kept picture never pays for it. Until then Cairo is told nothing of the pixels; once
// cleared, Cairo takes the image for clear, as a new image of its own. Null without memory.
cairo_surface_t* NewImage(int width, int height);

// Records a fill (of a path or a rectangle), a stroke of an outline, or a text drawn by state onto its target in place
// of drawing it. False when the target does not hold drawing back or this step cannot be held back (a clip, a kind of
// brush the key cannot name, the caches off): the target has then been brought up to date, and the caller draws
// directly. Also false when the target draws at once: the step is then only named.
bool DeferFill(const GraphicsState& state, const Brush& brush, const GraphicsPath& path);
bool DeferFillRectangle(const GraphicsState& state, const Brush& brush, const RectF& rect);
bool DeferStroke(const GraphicsState& state, const Pen& pen, const GraphicsPath& path);
bool DeferText(const GraphicsState& state, const WCHAR* text, INT length, const Font& font, const RectF& rect,
               const StringFormat* format, const Brush& brush);

// Draws what the surface holds back, and holds nothing back from then on. Anything may call it at any time.
void Settle(cairo_surface_t* surface);

// The pixels to read the surface's picture from: a kept picture of the same steps (the surface itself then stays
// as it is), or else the surface, settled. A picture drawn from steps seen lately is kept for the next time.
SurfaceRef PictureToRead(cairo_surface_t* surface);

// Whether new bitmaps hold their drawing back. They do while kept pictures serve; after a run of frames that none
// served they draw at once and only name their steps, until a frame comes that a kept picture would have served.
struct HoldingPolicy {
    static constexpr int kMissesBeforeDrawingAtOnce = 8;
    bool hold = true;
    int misses = 0;  // frames in a row that no kept picture served
};

// A kept picture: the finished pixels of a bitmap drawn from a key's steps.
struct KeptPicture {
    SurfaceRef image;
};
using PictureCache = LruCache<KeptPicture>;

// Where one step's name lies in the key of its bitmap's steps.
struct StepName {
    std::size_t start = 0;
    std::size_t size = 0;
};

// The steps of the last bitmap of a size and resolution whose picture was read: its key and where each step's name
// lies in it. The next bitmap of the same size is compared with it step by step, which tells the steps that
// changed. Kept by the bytes of the size and resolution that start the key.
struct LastSteps {
    std::string key;
    std::size_t head = 0;  // the size and resolution, before the first step
    std::vector<StepName> names;
};
using LastStepsCache = LruCache<LastSteps>;

// A kept background: the finished pixels of a bitmap drawn from the steps of a key that did not change from one
// bitmap to the next (the steps that did are drawn on a copy of it), with what each of those drawn after the first
// changed step touched. A changed step is moved after them only where it shares no pixel with any of those.
// The pictures are drawn on a working copy of the background, whose areas the last picture's changed steps touched
// are restored from the background first.
struct KeptBackground {
    SurfaceRef image;
    bool usable = true;  // false once a changed step met one of them, or where the steps before it drew nothing
    std::vector<std::pair<int, TouchedArea>> later;  // step index, area
    SurfaceRef work;                                 // null until the first picture is drawn on it
    std::vector<TouchedArea> damage;                 // of work: what the last picture's changed steps touched
};
using BackgroundCache = LruCache<KeptBackground>;

// The room of a record of held-back drawing whose bitmap went, kept for the next new bitmap.
struct DeferredRecord;
struct DeferredRecordDeleter {
    void operator()(DeferredRecord* record) const;
};
using SpareRecord = std::unique_ptr<DeferredRecord, DeferredRecordDeleter>;

}  // namespace Gdiplus::detail
