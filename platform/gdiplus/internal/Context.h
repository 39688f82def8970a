#pragma once
// The drawing layer's one context: startup state, the count of live drawing objects, the generic families and
// formats, the family resolution cache, the font face cache, the Pango contexts used for text and the cache of
// shape pictures.
//
// The context is made on first use and lives for the whole process, so objects made before GdiplusStartup or
// destroyed after GdiplusShutdown always find it. GdiplusShutdown empties its caches, and so does the end of the
// process, for programs that draw without a GdiplusStartup (the window system's controls do): at exit, after
// everything made since the drawing layer was loaded has been destroyed, the fonts, Pango contexts and caches are
// released. Whatever draws later still works; it makes them again. The layer is used from one thread, the
// user-interface thread; the context takes no locks except for the live count.

#include "Bitmap.h"
#include "FamilyRecord.h"
#include "GdiplusTypes.h"
#include "ArcTurns.h"
#include "DeferredDrawing.h"
#include "ShapeCache.h"
#include "TextBlock.h"

#include <pango/pangocairo.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

namespace Gdiplus {
class FontFamily;
class StringFormat;
}  // namespace Gdiplus

namespace Gdiplus::detail {

struct LayoutRelease {
    void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};

// A text laid out: its own Pango layout and where it goes (a TextBlock whose layout is that one).
struct CachedLayout {
    std::unique_ptr<PangoLayout, LayoutRelease> layout;
    TextBlock block;
};
using LayoutCache = LruCache<CachedLayout>;

// What the reusable layout of a way of rendering holds: the layout key of the text last laid out in it, and where
// it goes; an empty key where it holds nothing that may be served again.
struct SharedLayout {
    std::string key;
    TextBlock block;
};

// The most recent text whose layout is too big for the layout cache (a long caption that is measured at every
// paint), kept alone under its layout key.
struct LongLayout {
    std::string key;
    CachedLayout laidOut;
    std::size_t bytes = 0;  // charged as the layout cache charges its entries
};

// A font of one family, style (bold and italic bits) and pixel size, with its line metrics in pixels.
struct Face {
    PangoFontDescription* description = nullptr;
    double ascent = 0;
    double descent = 0;
    double charWidth = 0;  // the average advance of a character of running text
};

// How glyphs are rasterised: anti-aliased without hinting (the default), anti-aliased and grid-fitted, or
// one bit per pixel. Glyph positions never depend on it: metrics are not hinted, so measuring and drawing agree.
enum class GlyphRendering { Smooth = 0, GridFit = 1, Aliased = 2 };

enum class GenericFamily { SansSerif, Serif, Monospace };

class Context {
public:
    static Context& Get();
    // Empties the caches of the context if one was made; the end of the process calls it.
    static void ReleaseAtExit();

    Status Startup(ULONG_PTR* token);
    void Shutdown(ULONG_PTR token);

    void ObjectMade() { live_.fetch_add(1, std::memory_order_relaxed); }
    void ObjectGone() { live_.fetch_sub(1, std::memory_order_relaxed); }
    std::size_t LiveObjects() const { return live_.load(std::memory_order_relaxed) - ownObjects_; }

    // The family a name resolves to, or null (cached, negative results included).
    std::shared_ptr<const FamilyRecord> ResolveFamily(const std::wstring& name);
    std::shared_ptr<const FamilyRecord> Generic(GenericFamily which);
    const FontFamily* GenericFamilyObject(GenericFamily which);
    const StringFormat* GenericFormat(bool typographic);

    // The face of a family at a style and pixel size; never null for a valid record.
    const Face& FaceFor(const FamilyRecord& family, int style, double pixelSize);

    // The Pango context and a reusable layout for a way of rendering glyphs.
    PangoContext* PangoContextFor(GlyphRendering rendering);
    PangoLayout* LayoutFor(GlyphRendering rendering);
    // Hands the reusable layout of a way of rendering, as it is, to the caller, who then owns it; the next
    // LayoutFor makes a new one.
    PangoLayout* TakeLayout(GlyphRendering rendering);
    // What the reusable layout of a way of rendering holds (see SharedLayout).
    SharedLayout& Shared(GlyphRendering rendering) { return shared_[static_cast<int>(rendering)]; }

    // Pictures of fills and strokes (see ShapeCache.h), and Pango layouts of texts (see TextLayout.h), each
    // within a budget of bytes.
    ShapeCache& Shapes() { return shapes_; }
    SeenShapes& RecentShapes() { return seenShapes_; }
    LayoutCache& Layouts() { return textLayouts_; }
    // The texts laid out lately, by a hash of their layout keys: a layout is kept the second time it is asked for.
    SeenShapes& RecentLayouts() { return seenLayouts_; }
    // The most recent layout too big for the layout cache, within kLongLayoutBudget; empty without one.
    LongLayout& LastLongLayout() { return longLayout_; }
    // How many times a text was laid out with Pango since the process started (a statistic for tests and
    // benchmarks: a text served from a cache is not laid out).
    std::uint64_t LayoutsMade() const { return layoutsMade_; }
    void CountLayout() { ++layoutsMade_; }
    // Finished pictures of new bitmaps by the key of their held-back steps (see DeferredDrawing.h), and the keys
    // drawn lately: a picture is kept the second time its steps are drawn.
    PictureCache& Pictures() { return pictures_; }
    SeenShapes& RecentPictures() { return seenPictures_; }
    HoldingPolicy& Holding() { return holding_; }
    // The last bitmap's steps of each size, and backgrounds of the steps that did not change from one bitmap to the
    // next (see DeferredDrawing.h), with the keys of the backgrounds asked for lately: one is kept the second time.
    LastStepsCache& Steps() { return lastSteps_; }
    BackgroundCache& Backgrounds() { return backgrounds_; }
    SeenShapes& RecentBackgrounds() { return seenBackgrounds_; }
    // How many bitmaps were drawn on a kept background since the process started (a statistic for tests).
    std::uint64_t BackgroundsServed() const { return backgroundsServed_; }
    void CountBackground() { ++backgroundsServed_; }
    SpareRecord& Spare() { return spareRecord_; }
    // The turns of the arcs drawn lately (see ArcTurns.h); the same points either way, so always on.
    ArcTurnsCache& Arcs() { return arcs_; }
    // The caches of pictures and layouts serve only while enabled (the default); disabling one empties it. They
    // never change a pixel: tests compare the two ways.
    bool CachesEnabled() const { return cachesEnabled_; }
    void SetCachesEnabled(bool enabled);

    static constexpr std::size_t kShapeBudget = 3u << 20;
    static constexpr std::size_t kPictureBudget = 768u << 10;
    static constexpr std::size_t kSeenPicturesBudget = 8 * 96;
    static constexpr std::size_t kBackgroundBudget = 4u << 20;
    static constexpr std::size_t kLastStepsBudget = 64u << 10;
    static constexpr std::size_t kLayoutBudget = 256u << 10;
    static constexpr std::size_t kSeenShapesBudget = 48u << 10;
    static constexpr std::size_t kSeenLayoutsBudget = 24u << 10;
    static constexpr std::size_t kLongLayoutBudget = 16u << 20;

    // The screen's resolution for new bitmaps: from the source the window system names while it runs, 96 dots
    // per inch without one or when it says something unusable.
    void SetScreenDpiSource(detail::ScreenDpiSource source) { screenDpiSource_ = source; }
    float ScreenDpi() const;

private:
    Context() = default;
    static Context*& Instance();
    void ReleaseCaches();

    struct FaceKey {
        std::uint64_t family;
        int style;
        int size;  // Pango units
        bool operator==(const FaceKey&) const = default;
    };
    struct FaceKeyHash {
        std::size_t operator()(const FaceKey& k) const {
            return std::hash<std::uint64_t>()(k.family * 1000003u ^ std::uint64_t(k.style) * 7919u ^
                                              std::uint64_t(std::uint32_t(k.size)));
        }
    };

    std::atomic<std::size_t> live_{0};
    std::size_t ownObjects_ = 0;  // generic families and formats kept by the context itself
    std::set<ULONG_PTR> tokens_;
    ULONG_PTR nextToken_ = 1;
    std::uint64_t nextFamilyId_ = 1;

    std::unordered_map<std::wstring, std::shared_ptr<const FamilyRecord>> families_;
    std::shared_ptr<const FamilyRecord> generic_[3];
    const FontFamily* genericFamilyObjects_[3] = {};
    const StringFormat* genericFormats_[2] = {};
    std::unordered_map<FaceKey, Face, FaceKeyHash> faces_;
    PangoFontMap* fontMap_ = nullptr;  // the layer's own, so that shutdown can release every font it loaded
    PangoContext* pango_[3] = {};
    PangoLayout* layouts_[3] = {};
    SharedLayout shared_[3];
    bool cachesEnabled_ = true;
    detail::ScreenDpiSource screenDpiSource_ = nullptr;
    ShapeCache shapes_{kShapeBudget};
    detail::SeenShapes seenShapes_{kSeenShapesBudget};
    LayoutCache textLayouts_{kLayoutBudget};
    detail::SeenShapes seenLayouts_{kSeenLayoutsBudget};
    LongLayout longLayout_;
    std::uint64_t layoutsMade_ = 0;
    PictureCache pictures_{kPictureBudget};
    detail::SeenShapes seenPictures_{kSeenPicturesBudget};
    HoldingPolicy holding_;
    LastStepsCache lastSteps_{kLastStepsBudget};
    BackgroundCache backgrounds_{kBackgroundBudget};
    detail::SeenShapes seenBackgrounds_{kSeenPicturesBudget};
    std::uint64_t backgroundsServed_ = 0;
    SpareRecord spareRecord_;
    ArcTurnsCache arcs_;
};

// UTF-8 for a wide string (invalid code points become U+FFFD) and back.
std::string ToUtf8(const wchar_t* text, std::size_t length);
inline std::string ToUtf8(const std::wstring& text) {
    return ToUtf8(text.data(), text.size());
}
std::wstring FromUtf8(const std::string& text);

}  // namespace Gdiplus::detail
