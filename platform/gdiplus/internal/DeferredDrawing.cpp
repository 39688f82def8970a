// Held-back drawing of new bitmaps: the record of steps and its key, drawing the steps for real, and the kept
// pictures of finished bitmaps.

#include "DeferredDrawing.h"

#include "Bitmap.h"
#include "Brush.h"
#include "Font.h"
#include "Graphics.h"
#include "GraphicsPath.h"
#include "Pen.h"
#include "StringFormat.h"

#include "Context.h"
#include "DrawnArea.h"
#include "FamilyRecord.h"
#include "GraphicsState.h"
#include "ImageStore.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Gdiplus::detail {
namespace {

// Cairo tells user data apart by the address of its key; the key holds nothing.
const cairo_user_data_key_t kDeferredKey{};

// A bitmap drawn with more steps than a control's picture draws them at once from then on, so that a record
// never grows without bound.
constexpr int kMostSteps = 64;

// Room for a small control's key, so that it grows without copies.
constexpr std::size_t kKeyRoom = 4096;

// Where a step's path lies in the record's key: a path is drawn from the same bytes that name it.
struct PathInKey {
    std::size_t points = 0;  // offset of the points
    std::size_t types = 0;   // offset of the types
    std::size_t count = 0;
    FillMode fillMode = FillModeAlternate;
};

struct Step {
    enum class Kind { Fill, Stroke, Text, Rectangle } kind = Kind::Fill;
    PathInKey path;
    std::unique_ptr<Brush> brush;  // null for a solid colour, which is all a solid brush is
    ARGB solid = 0;
    // Copies in place of the pen, font and format (a few values each); any brush but a solid one apart.
    std::optional<Pen> pen;
    std::optional<Font> font;
    std::optional<StringFormat> format;
    std::wstring text;
    RectF rect;
    cairo_matrix_t world{};
    SmoothingMode smoothing = SmoothingModeDefault;
    TextRenderingHint textHint = TextRenderingHintSystemDefault;
    CompositingMode compositing = CompositingModeSourceOver;
    InterpolationMode interpolation = InterpolationModeDefault;
    PixelOffsetMode pixelOffset = PixelOffsetModeDefault;
};

}  // namespace

struct DeferredRecord {
    bool atOnce = false;     // the steps are drawn as they come and only named here
    bool uncleared = false;  // the image's memory is cleared when the drawing settles
    float dpiX = 96.0f;
    float dpiY = 96.0f;
    std::vector<Step> steps;
    int named = 0;                // steps named in the key
    std::string key;              // the size, the resolution and every step so far
    std::size_t head = 0;         // the size and resolution's bytes in the key
    std::vector<StepName> names;  // each named step's bytes in the key
    std::size_t nameStart = 0;    // where the step being named starts
};

void DeferredRecordDeleter::operator()(DeferredRecord* record) const {
    delete record;
}

namespace {

using Deferred = DeferredRecord;

// A record's room is kept for the next new bitmap (one spare, and only while its key is of a control's size),
// so that a frame does not allocate it again.
constexpr std::size_t kMostSpareKey = 16u << 10;

Deferred* NewRecord() {
    if (SpareRecord& spare = Context::Get().Spare()) {
        return spare.release();
    }
    auto* record = new Deferred();
    record->key.reserve(kKeyRoom);
    record->steps.reserve(16);
    return record;
}

void Recycle(void* p) {
    auto* record = static_cast<Deferred*>(p);
    SpareRecord& spare = Context::Get().Spare();
    // A record that settled gave its room away with its steps.
    const std::size_t room = record->key.capacity();
    if (spare || room < kKeyRoom || room > kMostSpareKey || record->steps.capacity() > std::size_t(kMostSteps)) {
        delete record;
        return;
    }
    record->steps.clear();
    record->key.clear();
    record->names.clear();
    record->named = 0;
    record->atOnce = false;
    record->uncleared = false;
    spare.reset(record);
}

// The memory of an image from NewImage, freed with the image.
const cairo_user_data_key_t kMemoryKey{};

// Whether the image was made by NewImage with its memory not cleared (it stays so named after its clear).
bool MadeUncleared(cairo_surface_t* surface) {
    return cairo_surface_get_user_data(surface, &kMemoryKey) != nullptr;
}

// Clears an image's memory as Cairo clears it (after which Cairo takes it for clear).
void ClearImage(cairo_surface_t* surface) {
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_destroy(cr);
}

Deferred* RecordOf(cairo_surface_t* surface) {
    return surface == nullptr ? nullptr : static_cast<Deferred*>(cairo_surface_get_user_data(surface, &kDeferredKey));
}

void AppendPoints(std::string& key, const std::vector<PointF>& points) {
    AppendKey(key, points.size());
    key.append(reinterpret_cast<const char*>(points.data()), points.size() * sizeof(PointF));
}

// The bytes of everything of a brush that decides what it paints; false for a kind the layer does not draw.
bool AppendBrush(std::string& key, const Brush& brush) {
    if (!brush.IsValid()) {
        return false;
    }
    AppendKey(key, brush.GetType());
    switch (brush.GetType()) {
        case BrushTypeSolidColor: {
            Color c;
            static_cast<const SolidBrush&>(brush).GetColor(&c);
            AppendKey(key, c.GetValue());
            return true;
        }
        case BrushTypeLinearGradient: {
            const auto& linear = static_cast<const LinearGradientBrush&>(brush);
            RectF rect;
            linear.GetRectangle(&rect);
            AppendKey(key, rect);
            AppendKey(key, linear.StartPoint());
            AppendKey(key, linear.EndPoint());
            AppendKey(key, linear.GetWrapMode());
            AppendKey(key, linear.GetGammaCorrection());
            const std::vector<LinearGradientBrush::Stop> stops = linear.Stops();
            AppendKey(key, stops.size());
            for (const auto& stop : stops) {
                AppendKey(key, stop.offset);
                AppendKey(key, stop.color);
            }
            return true;
        }
        case BrushTypePathGradient: {
            const auto& fan = static_cast<const PathGradientBrush&>(brush);
            AppendPoints(key, fan.Boundary());
            key.append(reinterpret_cast<const char*>(fan.BoundaryTypes().data()), fan.BoundaryTypes().size());
            AppendKey(key, fan.BoundaryFillMode());
            AppendKey(key, fan.CenterColor());
            AppendKey(key, fan.CenterPoint());
            AppendKey(key, fan.GetWrapMode());
            for (std::size_t i = 0; i < fan.Boundary().size(); ++i) {
                AppendKey(key, fan.ColorOfPoint(i));
            }
            return true;
        }
        default:
            return false;
    }
}

PathInKey AppendPath(std::string& key, const GraphicsPath& path) {
    PathInKey at;
    at.fillMode = path.GetFillMode();
    at.count = path.Points().size();
    AppendKey(key, at.fillMode);
    AppendKey(key, at.count);
    at.points = key.size();
    key.append(reinterpret_cast<const char*>(path.Points().data()), at.count * sizeof(PointF));
    at.types = key.size();
    key.append(reinterpret_cast<const char*>(path.Types().data()), path.Types().size());
    return at;
}

// The record of the target when this graphics may hold a step back on it: a new image, no clip, no offset.
Deferred* Holding(const GraphicsState& state) {
    cairo_surface_t* target = cairo_get_target(state.cr);
    Deferred* record = RecordOf(target);
    if (record == nullptr) {
        return nullptr;
    }
    const cairo_matrix_t& b = state.base;
    const bool plain = state.clips.empty() && state.baseClip == nullptr && b.xx == 1 && b.yy == 1 && b.xy == 0 &&
                       b.yx == 0 && b.x0 == 0 && b.y0 == 0;
    if (!plain || !Context::Get().CachesEnabled() || record->named >= kMostSteps) {
        Settle(target);
        return nullptr;
    }
    return record;
}

// Names a step in the record's key: its kind and the graphics' settings, then the size of the step's own bytes
// and the bytes, which the caller appends to the key between StartName and EndName.
std::size_t StartName(Deferred& record, const GraphicsState& state, Step::Kind kind) {
    record.nameStart = record.key.size();
    AppendKey(record.key, kind);
    AppendKey(record.key, state.world);
    AppendKey(record.key, state.smoothing);
    AppendKey(record.key, state.textHint);
    AppendKey(record.key, state.compositing);
    AppendKey(record.key, state.interpolation);
    AppendKey(record.key, state.pixelOffset);
    AppendKey(record.key, std::size_t(0));
    return record.key.size();
}

void EndName(Deferred& record, std::size_t start) {
    const std::size_t size = record.key.size() - start;
    std::memcpy(record.key.data() + start - sizeof size, &size, sizeof size);
    record.names.push_back(StepName{record.nameStart, record.key.size() - record.nameStart});
    ++record.named;
}

// A solid brush is kept as its colour, any other as a copy.
void KeepBrush(Step& step, const Brush& brush) {
    if (brush.GetType() == BrushTypeSolidColor) {
        Color c;
        static_cast<const SolidBrush&>(brush).GetColor(&c);
        step.solid = c.GetValue();
    } else {
        step.brush.reset(brush.Clone());
    }
}

const Brush* BrushOf(const Step& step, std::optional<SolidBrush>& solid) {
    if (step.brush) {
        return step.brush.get();
    }
    solid.emplace(Color(step.solid));
    return &*solid;
}

// A new step of the record, made in place, with the graphics' settings.
Step& Keep(Deferred& record, const GraphicsState& state, Step::Kind kind) {
    Step& step = record.steps.emplace_back();
    step.kind = kind;
    step.world = state.world;
    step.smoothing = state.smoothing;
    step.textHint = state.textHint;
    step.compositing = state.compositing;
    step.interpolation = state.interpolation;
    step.pixelOffset = state.pixelOffset;
    return step;
}

// Draws steps for real on a surface (which holds nothing back any more), through a graphics of its own with each
// step's settings.
class Replayer {
public:
    Replayer(cairo_surface_t* surface, const Deferred& record) : record_(record) {
        auto store = std::make_unique<ImageStore>(cairo_surface_reference(surface));
        store->dpiX = record.dpiX;
        store->dpiY = record.dpiY;
        image_.emplace(std::move(store));
        graphics_.emplace(&*image_);
    }

    void Draw(const Step& step) {
        GraphicsState* state = graphics_->State();
        if (state == nullptr) {
            return;
        }
        Graphics& g = *graphics_;
        state->world = step.world;
        state->smoothing = step.smoothing;
        state->textHint = step.textHint;
        state->compositing = step.compositing;
        state->interpolation = step.interpolation;
        state->pixelOffset = step.pixelOffset;
        switch (step.kind) {
            case Step::Kind::Fill:
            case Step::Kind::Stroke: {
                // The path is drawn from the bytes that name it (copied out, as the key keeps no alignment).
                points_.resize(step.path.count);
                std::memcpy(points_.data(), record_.key.data() + step.path.points, step.path.count * sizeof(PointF));
                const GraphicsPath path(points_.data(),
                                        reinterpret_cast<const BYTE*>(record_.key.data() + step.path.types),
                                        INT(step.path.count), step.path.fillMode);
                if (step.kind == Step::Kind::Fill) {
                    g.FillPath(BrushOf(step, solid_), &path);
                } else {
                    g.DrawPath(&*step.pen, &path);
                }
                break;
            }
            case Step::Kind::Rectangle:
                g.FillRectangle(BrushOf(step, solid_), step.rect);
                break;
            case Step::Kind::Text:
                g.DrawString(step.text.c_str(), INT(step.text.size()), &*step.font, step.rect,
                             step.format ? &*step.format : nullptr, BrushOf(step, solid_));
                break;
        }
    }

private:
    const Deferred& record_;
    std::optional<Bitmap> image_;
    std::optional<Graphics> graphics_;
    std::vector<PointF> points_;
    std::optional<SolidBrush> solid_;
};

// Draws the steps for real, in order, on the surface (which holds nothing back any more).
void Replay(cairo_surface_t* surface, const Deferred& record) {
    Replayer replayer(surface, record);
    for (const Step& step : record.steps) {
        replayer.Draw(step);
    }
}

}  // namespace

cairo_surface_t* NewImage(int width, int height) {
    if (!Context::Get().Holding().hold) {
        // Its steps will be drawn as they come: an image Cairo clears as it makes it.
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            return nullptr;
        }
        return surface;
    }
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    if (width <= 0 || height <= 0 || stride <= 0) {
        return nullptr;
    }
    void* memory = std::malloc(std::size_t(stride) * std::size_t(height));
    if (memory == nullptr) {
        return nullptr;
    }
    cairo_surface_t* surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(memory),
                                                                   CAIRO_FORMAT_ARGB32, width, height, stride);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface, &kMemoryKey, memory, std::free) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        std::free(memory);
        return nullptr;
    }
    return surface;
}

void StartDeferring(cairo_surface_t* surface, float dpiX, float dpiY) {
    if (surface == nullptr || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        return;
    }
    const bool hold = Context::Get().Holding().hold;
    const bool uncleared = MadeUncleared(surface);
    if (uncleared && !hold) {
        ClearImage(surface);  // its steps are drawn as they come
    }
    Deferred* record = NewRecord();
    record->uncleared = uncleared && hold;
    record->atOnce = !hold;
    record->dpiX = dpiX;
    record->dpiY = dpiY;
    AppendKey(record->key, cairo_image_surface_get_width(surface));
    AppendKey(record->key, cairo_image_surface_get_height(surface));
    AppendKey(record->key, dpiX);
    AppendKey(record->key, dpiY);
    record->head = record->key.size();
    if (cairo_surface_set_user_data(surface, &kDeferredKey, record, Recycle) != CAIRO_STATUS_SUCCESS) {
        if (record->uncleared) {
            ClearImage(surface);
        }
        delete record;
    }
}

bool DeferFill(const GraphicsState& state, const Brush& brush, const GraphicsPath& path) {
    Deferred* record = Holding(state);
    if (record == nullptr) {
        return false;
    }
    const std::size_t start = StartName(*record, state, Step::Kind::Fill);
    if (!AppendBrush(record->key, brush)) {
        Settle(cairo_get_target(state.cr));  // the record, half a step named, goes with it
        return false;
    }
    const PathInKey at = AppendPath(record->key, path);
    EndName(*record, start);
    if (record->atOnce) {
        return false;
    }
    Step& step = Keep(*record, state, Step::Kind::Fill);
    KeepBrush(step, brush);
    step.path = at;
    return true;
}

bool DeferFillRectangle(const GraphicsState& state, const Brush& brush, const RectF& rect) {
    Deferred* record = Holding(state);
    if (record == nullptr) {
        return false;
    }
    const std::size_t start = StartName(*record, state, Step::Kind::Rectangle);
    if (!AppendBrush(record->key, brush)) {
        Settle(cairo_get_target(state.cr));  // the record, half a step named, goes with it
        return false;
    }
    AppendKey(record->key, rect);
    EndName(*record, start);
    if (record->atOnce) {
        return false;
    }
    Step& step = Keep(*record, state, Step::Kind::Rectangle);
    KeepBrush(step, brush);
    step.rect = rect;
    return true;
}

bool DeferStroke(const GraphicsState& state, const Pen& pen, const GraphicsPath& path) {
    Deferred* record = Holding(state);
    if (record == nullptr) {
        return false;
    }
    if (!pen.IsValid()) {
        Settle(cairo_get_target(state.cr));
        return false;
    }
    const std::size_t start = StartName(*record, state, Step::Kind::Stroke);
    std::string& key = record->key;
    Color color;
    pen.GetColor(&color);
    AppendKey(key, color.GetValue());
    AppendKey(key, pen.GetWidth());
    AppendKey(key, pen.GetDashStyle());
    AppendKey(key, pen.GetDashOffset());
    AppendKey(key, pen.GetAlignment());
    AppendKey(key, pen.GetStartCap());
    AppendKey(key, pen.GetLineJoin());
    AppendKey(key, pen.DashLengths().size());
    key.append(reinterpret_cast<const char*>(pen.DashLengths().data()), pen.DashLengths().size() * sizeof(REAL));
    const PathInKey at = AppendPath(key, path);
    EndName(*record, start);
    if (record->atOnce) {
        return false;
    }
    Step& step = Keep(*record, state, Step::Kind::Stroke);
    step.pen.emplace(pen);
    step.path = at;
    return true;
}

bool DeferText(const GraphicsState& state, const WCHAR* text, INT length, const Font& font, const RectF& rect,
               const StringFormat* format, const Brush& brush) {
    Deferred* record = Holding(state);
    if (record == nullptr) {
        return false;
    }
    if (font.Record() == nullptr) {
        Settle(cairo_get_target(state.cr));
        return false;
    }
    const std::size_t start = StartName(*record, state, Step::Kind::Text);
    std::string& key = record->key;
    if (!AppendBrush(key, brush)) {
        Settle(cairo_get_target(state.cr));  // the record, half a step named, goes with it
        return false;
    }
    AppendKey(key, font.Record()->id);
    AppendKey(key, font.GetStyle());
    AppendKey(key, font.GetSize());
    AppendKey(key, font.GetUnit());
    AppendKey(key, rect);
    AppendKey(key, format != nullptr);
    if (format != nullptr) {
        AppendKey(key, format->GetFormatFlags());
        AppendKey(key, format->GetAlignment());
        AppendKey(key, format->GetLineAlignment());
        AppendKey(key, format->GetTrimming());
        AppendKey(key, format->GetLanguage());
    }
    AppendKey(key, length);
    key.append(reinterpret_cast<const char*>(text), std::size_t(length) * sizeof(WCHAR));
    EndName(*record, start);
    if (record->atOnce) {
        return false;
    }
    Step& step = Keep(*record, state, Step::Kind::Text);
    step.text.assign(text, std::size_t(length));
    step.font.emplace(font);
    if (format != nullptr) {
        step.format.emplace(format);
    }
    KeepBrush(step, brush);
    step.rect = rect;
    return true;
}

namespace {

// Takes the record off the surface, so that the steps drawn from it now are drawn, not recorded again.
Deferred Detach(cairo_surface_t* surface, Deferred* record) {
    Deferred steps = std::move(*record);
    cairo_surface_set_user_data(surface, &kDeferredKey, nullptr, nullptr);
    return steps;
}

// --- Backgrounds ------------------------------------------------------------------------------------------------
// A bitmap drawn with the steps of the last one, some of them changed (a new value's text, the thumb at a new
// place), is drawn as a copy of the picture of the unchanged steps with the changed ones drawn on it. That gives
// the pixels of drawing them in order where each changed step shares no pixel with the unchanged steps drawn after
// it (the two then leave each other's pixels as they are, in either order), and where the steps before the first
// changed one drew some pixel (so that Cairo no longer took the image for clear when the changed ones were drawn).
// Both are checked on what the steps touched; where they do not hold, the bitmap is drawn again in order.

// Marks a changed step in a background's key, in place of its name (a name starts with its kind, never this).
constexpr std::int32_t kChangedStep = 0x7fffffff;

// The steps of a bitmap that changed since the last bitmap read, and the key of the background of the others.
struct Changes {
    std::vector<int> changed;
    std::string key;
};

// False where the bitmap is not the last one's steps with some of them changed: another size or number of steps,
// no step or every one changed, or the first.
bool ChangesSince(const LastSteps* lastOfSize, const Deferred& record, Changes* changes) {
    const std::size_t n = record.names.size();
    if (lastOfSize == nullptr) {
        return false;
    }
    const LastSteps& last = *lastOfSize;
    if (n < 2 || last.names.size() != n || (!record.atOnce && record.steps.size() != n) || last.head != record.head ||
        last.key.compare(0, last.head, record.key, 0, record.head) != 0) {
        return false;
    }
    changes->key.reserve(record.key.size() + 64);
    changes->key.push_back('B');
    changes->key.append(record.key, 0, record.head);
    for (std::size_t i = 0; i < n; ++i) {
        const StepName& was = last.names[i];
        const StepName& is = record.names[i];
        if (was.size == is.size &&
            std::memcmp(last.key.data() + was.start, record.key.data() + is.start, is.size) == 0) {
            changes->key.append(record.key, is.start, is.size);
        } else {
            changes->changed.push_back(int(i));
            AppendKey(changes->key, kChangedStep);
            AppendKey(changes->key, int(i));
        }
    }
    return !changes->changed.empty() && changes->changed.size() < n && changes->changed.front() > 0;
}

// The last bitmap of the record's size and resolution; null for none.
const LastSteps* LastOfSize(const Deferred& record) {
    return Context::Get().Steps().Find(std::string_view(record.key.data(), record.head));
}

// Keeps the record's steps as the last of its size (the room of the last ones is used again). A record too big for
// the cache leaves none.
void Remember(const Deferred& record) {
    LastStepsCache& cache = Context::Get().Steps();
    const std::string_view head(record.key.data(), record.head);
    LastSteps last;
    if (LastSteps* kept = cache.Find(head)) {
        last = std::move(*kept);
    }
    last.key.assign(record.key);
    last.head = record.head;
    last.names.assign(record.names.begin(), record.names.end());
    const std::size_t bytes = record.key.size() + record.names.size() * sizeof(StepName) + 256;
    cache.Insert(std::string(head), std::move(last), bytes);
}

// Copies the pixels of a rectangle of one image (held to it) onto the same place of another of the same size.
void CopyRectangle(cairo_surface_t* from, cairo_surface_t* to, const DeviceRect& area) {
    const int w = cairo_image_surface_get_width(to), h = cairo_image_surface_get_height(to);
    const int x1 = std::clamp(area.x1, 0, w), x2 = std::clamp(area.x2, 0, w);
    const int y1 = std::clamp(area.y1, 0, h), y2 = std::clamp(area.y2, 0, h);
    if (x1 >= x2 || y1 >= y2) {
        return;
    }
    cairo_surface_flush(from);
    cairo_surface_flush(to);
    const int fromStride = cairo_image_surface_get_stride(from), toStride = cairo_image_surface_get_stride(to);
    const unsigned char* src = cairo_image_surface_get_data(from);
    unsigned char* dst = cairo_image_surface_get_data(to);
    for (int y = y1; y < y2; ++y) {
        std::memcpy(dst + std::ptrdiff_t(y) * toStride + std::ptrdiff_t(x1) * 4,
                    src + std::ptrdiff_t(y) * fromStride + std::ptrdiff_t(x1) * 4, std::size_t(x2 - x1) * 4);
    }
    cairo_surface_mark_dirty_rectangle(to, x1, y1, x2 - x1, y2 - y1);
}

// The bytes of an image's pixels.
std::size_t ImageBytes(cairo_surface_t* surface) {
    return std::size_t(cairo_image_surface_get_stride(surface)) * std::size_t(cairo_image_surface_get_height(surface));
}

// Whether some pixel of the image is not transparent: then something drew on it, and Cairo no longer takes it
// for clear (a step may also draw nothing, a transparent colour, and leave Cairo taking it for clear).
bool AnyPixelDrawn(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        if (std::any_of(row, row + w, [](std::uint32_t p) { return p != 0; })) {
            return true;
        }
    }
    return false;
}

// A copy of an image's pixels; null without memory.
SurfaceRef CopyOf(cairo_surface_t* surface) {
    SurfaceRef copy(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(surface),
                                               cairo_image_surface_get_height(surface)));
    if (cairo_surface_status(copy.get()) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    CopyRectangle(surface, copy.get(),
                  DeviceRect{0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)});
    return copy;
}

// Both images (the background and its working copy), the key and the areas.
std::size_t BytesOf(const KeptBackground& background, std::size_t keyBytes) {
    return 2 * ImageBytes(background.image.get()) + keyBytes + background.later.size() * sizeof(background.later[0]) +
           256;
}

// Copies what a step touched of one image onto another of the same size.
void CopyArea(cairo_surface_t* from, cairo_surface_t* to, const TouchedArea& area) {
    if (area.all) {
        CopyRectangle(from, to,
                      DeviceRect{0, 0, cairo_image_surface_get_width(to), cairo_image_surface_get_height(to)});
    } else if (area.any) {
        CopyRectangle(from, to, area.box);
    }
}

// Whether a changed step's area meets the area of an unchanged step drawn after it.
bool MeetsLater(const KeptBackground& background, int step, const TouchedArea& touched) {
    return std::any_of(background.later.begin(), background.later.end(),
                       [&](const auto& later) { return later.first > step && touched.Meets(later.second); });
}

// Makes the background of the bitmap's unchanged steps (the second time its key comes) on the bitmap, and draws
// the changed steps there: the bitmap is then the picture. Null, with nothing drawn, where it is not to be made.
SurfaceRef MakeBackground(cairo_surface_t* surface, Deferred* record, Changes& changes) {
    Context& context = Context::Get();
    BackgroundCache& backgrounds = context.Backgrounds();
    // At most half the budget, so that a smaller control drawn in turns (a tip beside its slider) does not push it
    // out, nor it the smaller one, at every picture.
    if (2 * ImageBytes(surface) + changes.key.size() > backgrounds.Budget() / 2 ||
        !context.RecentBackgrounds().SeenBefore(changes.key)) {
        return nullptr;
    }
    const Deferred steps = Detach(surface, record);
    const auto drawn = [&] { return SurfaceRef(cairo_surface_reference(surface)); };
    Replayer replayer(surface, steps);
    const auto inOrder = [&] {
        ClearImage(surface);
        MarkUntouched(surface, true);
        for (const Step& step : steps.steps) {
            replayer.Draw(step);
        }
    };
    if (steps.uncleared) {
        ClearImage(surface);
    }
    KeptBackground made;
    const int first = changes.changed.front();
    for (int i = 0; i < first; ++i) {
        replayer.Draw(steps.steps[std::size_t(i)]);
    }
    made.usable = AnyPixelDrawn(surface);
    for (int i = first + 1; i < int(steps.steps.size()); ++i) {
        if (!std::binary_search(changes.changed.begin(), changes.changed.end(), i)) {
            StartTouchCount(surface);
            replayer.Draw(steps.steps[std::size_t(i)]);
            made.later.emplace_back(i, TouchedSince(surface));
        }
    }
    made.image = CopyOf(surface);
    if (made.image == nullptr) {
        inOrder();
        return drawn();
    }
    const std::size_t bytes = BytesOf(made, changes.key.size());
    KeptBackground* kept = backgrounds.Insert(std::move(changes.key), std::move(made), bytes);
    if (kept == nullptr || !kept->usable) {
        inOrder();
        return drawn();
    }
    for (const int i : changes.changed) {
        StartTouchCount(surface);
        replayer.Draw(steps.steps[std::size_t(i)]);
        if (MeetsLater(*kept, i, TouchedSince(surface))) {
            kept->usable = false;
            inOrder();
            return drawn();
        }
    }
    return drawn();
}

// The picture of the bitmap's steps on the kept background's working copy: the areas the last picture's changed
// steps touched are restored from the background, and this bitmap's changed steps drawn there. The bitmap keeps
// its steps (should it be read, they are drawn on it). Null where that would not give the pixels of drawing them
// in order (the background is then of no use any more) or without memory.
SurfaceRef DrawOnBackground(KeptBackground& kept, const Deferred& record, const Changes& changes) {
    if (kept.work != nullptr && cairo_surface_get_reference_count(kept.work.get()) == 1) {
        for (const TouchedArea& area : kept.damage) {
            CopyArea(kept.image.get(), kept.work.get(), area);
        }
    } else {
        // The first picture, or the last one is still being read: a new copy.
        kept.work = CopyOf(kept.image.get());
        if (kept.work == nullptr) {
            return nullptr;
        }
        MarkUntouched(kept.work.get(), false);  // a record of its own, to count what each step touches
    }
    kept.damage.clear();
    cairo_surface_t* work = kept.work.get();
    MarkAllTouched(work);
    Replayer replayer(work, record);
    for (const int i : changes.changed) {
        StartTouchCount(work);
        replayer.Draw(record.steps[std::size_t(i)]);
        kept.damage.push_back(TouchedSince(work));
        if (MeetsLater(kept, i, kept.damage.back())) {
            kept.usable = false;
            kept.work.reset();
            return nullptr;
        }
    }
    Context::Get().CountBackground();
    return SurfaceRef(cairo_surface_reference(work));
}

}  // namespace

void Settle(cairo_surface_t* surface) {
    Deferred* record = RecordOf(surface);
    if (record == nullptr) {
        return;
    }
    const Deferred steps = Detach(surface, record);
    if (steps.uncleared) {
        ClearImage(surface);
    }
    if (!steps.steps.empty()) {
        Replay(surface, steps);
    }
}

SurfaceRef PictureToRead(cairo_surface_t* surface) {
    Deferred* record = RecordOf(surface);
    Context& context = Context::Get();
    if (record == nullptr || record->named == 0 || !context.CachesEnabled()) {
        Settle(surface);
        return SurfaceRef(cairo_surface_reference(surface));
    }
    HoldingPolicy& policy = context.Holding();
    if (KeptPicture* kept = context.Pictures().Find(record->key)) {
        policy.misses = 0;
        Remember(*record);
        if (!record->atOnce) {
            return SurfaceRef(cairo_surface_reference(kept->image.get()));
        }
        // Drawn at once, but a kept picture would have served: the next bitmaps hold their drawing back again.
        policy.hold = true;
        Settle(surface);
        return SurfaceRef(cairo_surface_reference(surface));
    }
    Changes changes;
    const bool someChanged = ChangesSince(LastOfSize(*record), *record, &changes);
    Remember(*record);
    std::string key = record->key;
    SurfaceRef picture;
    if (someChanged && record->atOnce) {
        // Drawn at once, but a background would serve the next bitmaps (or be made from the next one).
        if (context.Backgrounds().Find(changes.key) != nullptr || context.RecentBackgrounds().SeenBefore(changes.key)) {
            policy.hold = true;
        }
    } else if (someChanged) {
        KeptBackground* kept = context.Backgrounds().Find(changes.key);
        if (kept == nullptr) {
            picture = MakeBackground(surface, record, changes);
        } else if (kept->usable) {
            picture = DrawOnBackground(*kept, *record, changes);
        }
    }
    if (picture != nullptr) {
        policy.misses = 0;
    } else {
        if (!record->atOnce && ++policy.misses >= HoldingPolicy::kMissesBeforeDrawingAtOnce) {
            policy.hold = false;
        }
        Settle(surface);
        picture.reset(cairo_surface_reference(surface));
    }
    if (context.RecentPictures().SeenBefore(key)) {
        // Seen lately: the finished picture is kept for the next bitmap drawn from the same steps.
        if (SurfaceRef copy = CopyOf(picture.get())) {
            const std::size_t bytes = ImageBytes(copy.get()) + key.size() + 256;
            context.Pictures().Insert(std::move(key), KeptPicture{std::move(copy)}, bytes);
        }
    }
    return picture;
}

}  // namespace Gdiplus::detail
