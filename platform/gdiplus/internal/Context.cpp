// The layer's context: startup and shutdown, family and face caches, Pango contexts, UTF-8 conversion.

#include "Context.h"

#include "Utf8.h"
#include "WinConstants.h"

#include "Font.h"
#include "FontResolver.h"
#include "StringFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Gdiplus::detail {
namespace {

// Faces are small, but a caller that sweeps through sizes should not grow the cache without bound.
constexpr std::size_t kMaxFaces = 512;
// The same for family names: a program (or a fuzzer) that asks for ever new names keeps at most this many
// resolutions. Fonts made earlier keep their records; a name asked for again is resolved again.
constexpr std::size_t kMaxFamilies = 256;

std::wstring CacheKey(const std::wstring& name) {
    std::wstring key = name;
    // ASCII letters only, as fontconfig folds family names; the same in every locale (towlower is not).
    for (wchar_t& c : key) {
        if (c >= L'A' && c <= L'Z') {
            c = static_cast<wchar_t>(c - L'A' + L'a');
        }
    }
    return key;
}

const char* GenericName(GenericFamily which) {
    switch (which) {
        case GenericFamily::Serif:
            return "serif";
        case GenericFamily::Monospace:
            return "monospace";
        case GenericFamily::SansSerif:
            break;
    }
    return "sans-serif";
}

// Pango asks fontconfig on a thread of its own (it sorts the fallback fonts of a family ahead of need), and each
// request queued there holds the font map until it is answered: the map and every font in it go only then, on
// that thread. The release waits for that, a little, so that the fonts are gone when GdiplusShutdown returns and
// before the leak check at exit; a map still held after the wait is left to whoever holds it. The sign is the end
// of the map's finalisation (GObject frees an object's data last, after the fonts), not the clearing of weak
// references, which comes first.
void ReleaseFontMap(PangoFontMap* fontMap) {
    constexpr int kWaitSteps = 2000;
    constexpr gulong kStepMicroseconds = 1000;
    using Flag = std::shared_ptr<std::atomic<bool>>;
    const Flag finalised = std::make_shared<std::atomic<bool>>(false);
    g_object_set_data_full(G_OBJECT(fontMap), "travik-finalised", new Flag(finalised), [](gpointer data) {
        Flag* flag = static_cast<Flag*>(data);
        (*flag)->store(true, std::memory_order_release);
        delete flag;
    });
    g_object_unref(fontMap);
    for (int step = 0; step < kWaitSteps && !finalised->load(std::memory_order_acquire); ++step) {
        g_usleep(kStepMicroseconds);
    }
}

}  // namespace

float Context::ScreenDpi() const {
    const float dpi = screenDpiSource_ != nullptr ? screenDpiSource_() : USER_DEFAULT_SCREEN_DPI;
    return dpi > 0.0f && dpi < 10000.0f ? dpi : USER_DEFAULT_SCREEN_DPI;
}

// Released at exit (below), never destroyed: objects with static storage duration may still be destroyed, and
// may even draw, after this one would be.
Context*& Context::Instance() {
    static Context* context = nullptr;
    return context;
}

Context& Context::Get() {
    Context*& context = Instance();
    if (context == nullptr) {
        context = new Context();
    }
    return *context;
}

void Context::ReleaseAtExit() {
    if (Context* context = Instance()) {
        context->ReleaseCaches();
    }
}

namespace {

// Made while the program starts, so destroyed at exit after every object with static storage duration made
// later (the window system's instance, an application's objects) and after every atexit handler registered
// later: the last drawing such objects do at exit has happened by then. Pango's font map holds every font it
// loaded, so a program that never calls GdiplusShutdown lets go of them here.
struct ReleaseAtExitOnDestruction {
    ~ReleaseAtExitOnDestruction() { Context::ReleaseAtExit(); }
};
const ReleaseAtExitOnDestruction releaseAtExit;

}  // namespace

Status Context::Startup(ULONG_PTR* token) {
    ULONG_PTR t = nextToken_++;
    tokens_.insert(t);
    *token = t;
    return Ok;
}

void Context::Shutdown(ULONG_PTR token) {
    if (tokens_.erase(token) == 0 || !tokens_.empty()) {
        return;
    }
#ifndef NDEBUG
    if (std::size_t alive = LiveObjects(); alive != 0) {
        std::fprintf(stderr, "Gdiplus: %zu drawing object%s still alive at shutdown\n", alive, alive == 1 ? "" : "s");
    }
#endif
    ReleaseCaches();
}

void Context::SetCachesEnabled(bool enabled) {
    cachesEnabled_ = enabled;
    if (!enabled) {
        shapes_.Clear();
        seenShapes_.Clear();
        textLayouts_.Clear();
        seenLayouts_.Clear();
        longLayout_ = LongLayout();
        for (SharedLayout& shared : shared_) {
            shared = SharedLayout();
        }
        pictures_.Clear();
        seenPictures_.Clear();
        holding_ = HoldingPolicy();
        lastSteps_.Clear();
        backgrounds_.Clear();
        seenBackgrounds_.Clear();
    }
}

void Context::ReleaseCaches() {
    shapes_.Clear();
    seenShapes_.Clear();
    pictures_.Clear();
    seenPictures_.Clear();
    holding_ = HoldingPolicy();
    lastSteps_.Clear();
    backgrounds_.Clear();
    seenBackgrounds_.Clear();
    spareRecord_.reset();
    textLayouts_.Clear();  // before the Pango contexts the layouts hold
    seenLayouts_.Clear();
    longLayout_ = LongLayout();
    families_.clear();
    for (auto& [key, face] : faces_) {
        pango_font_description_free(face.description);
    }
    faces_.clear();
    for (int i = 0; i < 3; ++i) {
        shared_[i] = SharedLayout();
        if (layouts_[i] != nullptr) {
            g_object_unref(layouts_[i]);
            layouts_[i] = nullptr;
        }
        if (pango_[i] != nullptr) {
            g_object_unref(pango_[i]);
            pango_[i] = nullptr;
        }
    }
    if (fontMap_ != nullptr) {
        ReleaseFontMap(fontMap_);
        fontMap_ = nullptr;
    }
    // The generic records and objects stay: callers may hold pointers to them across a shutdown.
}

std::shared_ptr<const FamilyRecord> Context::ResolveFamily(const std::wstring& name) {
    std::wstring key = CacheKey(name);
    if (auto it = families_.find(key); it != families_.end()) {
        return it->second;
    }
    std::shared_ptr<const FamilyRecord> record;
    if (auto family = ResolveFamilyName(ToUtf8(name))) {
        auto made = std::make_shared<FamilyRecord>();
        made->id = nextFamilyId_++;
        made->family = *family;
        made->name = FromUtf8(*family);
        record = made;
    }
    if (families_.size() >= kMaxFamilies) {
        families_.clear();
    }
    families_.emplace(std::move(key), record);
    return record;
}

std::shared_ptr<const FamilyRecord> Context::Generic(GenericFamily which) {
    auto& slot = generic_[static_cast<int>(which)];
    if (!slot) {
        auto made = std::make_shared<FamilyRecord>();
        made->id = nextFamilyId_++;
        // The generic name always resolves while fontconfig has any font; without one, Pango still renders
        // with its own fallback under the generic name.
        made->family = ResolveFamilyName(GenericName(which)).value_or(GenericName(which));
        made->name = FromUtf8(made->family);
        slot = made;
    }
    return slot;
}

const FontFamily* Context::GenericFamilyObject(GenericFamily which) {
    auto& slot = genericFamilyObjects_[static_cast<int>(which)];
    if (slot == nullptr) {
        slot = new FontFamily(Generic(which));
        ++ownObjects_;
    }
    return slot;
}

const StringFormat* Context::GenericFormat(bool typographic) {
    auto& slot = genericFormats_[typographic ? 1 : 0];
    if (slot == nullptr) {
        slot = new StringFormat(
            typographic ? StringFormatFlagsNoFitBlackBox | StringFormatFlagsLineLimit | StringFormatFlagsNoClip : 0);
        ++ownObjects_;
    }
    return slot;
}

const Face& Context::FaceFor(const FamilyRecord& family, int style, double pixelSize) {
    // Sizes far outside what a screen shows are held to a range Pango handles without overflow.
    double pixels = std::isfinite(pixelSize) ? std::clamp(pixelSize, 0.01, 8192.0) : 12.0;
    int size = static_cast<int>(std::lround(pixels * PANGO_SCALE));
    FaceKey key{family.id, style & FontStyleBoldItalic, size};
    if (auto it = faces_.find(key); it != faces_.end()) {
        return it->second;
    }
    if (faces_.size() >= kMaxFaces) {
        for (auto& [k, face] : faces_) {
            pango_font_description_free(face.description);
        }
        faces_.clear();
    }
    Face face;
    face.description = pango_font_description_new();
    pango_font_description_set_family(face.description, family.family.c_str());
    pango_font_description_set_weight(face.description,
                                      (style & FontStyleBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(face.description,
                                     (style & FontStyleItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(face.description, size);
    if (PangoFont* font = pango_context_load_font(PangoContextFor(GlyphRendering::Smooth), face.description)) {
        PangoFontMetrics* metrics = pango_font_get_metrics(font, nullptr);
        face.ascent = double(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE;
        face.descent = double(pango_font_metrics_get_descent(metrics)) / PANGO_SCALE;
        face.charWidth = double(pango_font_metrics_get_approximate_char_width(metrics)) / PANGO_SCALE;
        pango_font_metrics_unref(metrics);
        g_object_unref(font);
    }
    return faces_.emplace(key, face).first->second;
}

PangoContext* Context::PangoContextFor(GlyphRendering rendering) {
    auto& slot = pango_[static_cast<int>(rendering)];
    if (slot == nullptr) {
        if (fontMap_ == nullptr) {
            // A font map without fonts still lays out text (as boxes), so a failed start changes nothing here.
            StartFontconfig();
            fontMap_ = pango_cairo_font_map_new();
        }
        slot = pango_font_map_create_context(fontMap_);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        switch (rendering) {
            case GlyphRendering::Smooth:
                cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
                cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
                break;
            case GlyphRendering::GridFit:
                cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
                cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
                break;
            case GlyphRendering::Aliased:
                cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
                cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
                break;
        }
        pango_cairo_context_set_font_options(slot, options);
        cairo_font_options_destroy(options);
        pango_cairo_context_set_resolution(slot, USER_DEFAULT_SCREEN_DPI);
        // Positions are not rounded to whole pixels, so that a text measures the same wherever it is drawn.
        pango_context_set_round_glyph_positions(slot, FALSE);
    }
    return slot;
}

PangoLayout* Context::LayoutFor(GlyphRendering rendering) {
    auto& slot = layouts_[static_cast<int>(rendering)];
    if (slot == nullptr) {
        slot = pango_layout_new(PangoContextFor(rendering));
    }
    return slot;
}

PangoLayout* Context::TakeLayout(GlyphRendering rendering) {
    PangoLayout* layout = LayoutFor(rendering);
    layouts_[static_cast<int>(rendering)] = nullptr;
    shared_[static_cast<int>(rendering)] = SharedLayout();
    return layout;
}

std::string ToUtf8(const wchar_t* text, std::size_t length) {
    return Win32::WideToUtf8(std::wstring_view(text, length));
}

std::wstring FromUtf8(const std::string& text) {
    std::wstring out;
    const gchar* p = text.c_str();
    const gchar* end = p + text.size();
    while (p < end) {
        gunichar c = g_utf8_get_char_validated(p, end - p);
        if (c == gunichar(-1) || c == gunichar(-2)) {
            out.push_back(L'\uFFFD');
            ++p;
            continue;
        }
        out.push_back(static_cast<wchar_t>(c));
        p = g_utf8_next_char(p);
    }
    return out;
}

}  // namespace Gdiplus::detail
