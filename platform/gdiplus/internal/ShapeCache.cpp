// Drawing fills and strokes through the cache of their pictures.

#include "ShapeCache.h"

#include "Context.h"
#include "DrawnArea.h"
#include "GraphicsState.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace Gdiplus::detail {
namespace {

bool CacheServes(const GraphicsState& state, cairo_surface_t* target) {
    if (!Context::Get().CachesEnabled() || state.compositing != CompositingModeSourceOver || !state.clips.empty() ||
        state.baseClip != nullptr || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32) {
        return false;
    }
    double ox = 0, oy = 0, sx = 1, sy = 1;
    cairo_surface_get_device_offset(target, &ox, &oy);
    cairo_surface_get_device_scale(target, &sx, &sy);
    return ox == 0 && oy == 0 && sx == 1 && sy == 1;
}

// The path's elements and points in the key, and the device pixels its points reach.
// False for a path without curves: Cairo fills rectangles by other means than the span renderer that the
// blending below repeats.
bool DescribePath(const cairo_path_t* path, const cairo_matrix_t& ctm, std::string& key, double* x1, double* y1,
                  double* x2, double* y2) {
    *x1 = *y1 = HUGE_VAL;
    *x2 = *y2 = -HUGE_VAL;
    bool curved = false;
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t& head = path->data[i];
        curved = curved || head.header.type == CAIRO_PATH_CURVE_TO;
        AppendKey(key, static_cast<int>(head.header.type));
        for (int k = 1; k < head.header.length; ++k) {
            const double ux = path->data[i + k].point.x, uy = path->data[i + k].point.y;
            AppendKey(key, ux);
            AppendKey(key, uy);
            double dx = ux, dy = uy;
            cairo_matrix_transform_point(&ctm, &dx, &dy);
            if (!std::isfinite(dx) || !std::isfinite(dy)) {
                return false;
            }
            *x1 = std::min(*x1, dx);
            *y1 = std::min(*y1, dy);
            *x2 = std::max(*x2, dx);
            *y2 = std::max(*y2, dy);
        }
    }
    return curved && *x1 <= *x2;
}

// The smallest rectangle of the image holding every non-transparent pixel; empty when there is none.
DeviceRect OpaqueBox(cairo_surface_t* image) {
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    DeviceRect box{w, h, 0, 0};
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        int first = 0;
        while (first < w && row[first] == 0) {
            ++first;
        }
        if (first == w) {
            continue;
        }
        int last = w;
        while (row[last - 1] == 0) {
            --last;
        }
        box.x1 = std::min(box.x1, first);
        box.x2 = std::max(box.x2, last);
        box.y1 = std::min(box.y1, y);
        box.y2 = y + 1;
    }
    return box;
}

// The runs of the picture's rows that hold its non-transparent pixels; gaps shorter than this stay in a run.
constexpr int kRunGap = 16;

void FindRuns(ShapePicture& picture) {
    cairo_surface_t* image = picture.image.get();
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        int x = 0;
        while (x < w) {
            while (x < w && row[x] == 0) {
                ++x;
            }
            if (x == w) {
                break;
            }
            const int first = x;
            int last = x;  // one past the last non-transparent pixel so far
            while (x < w && x - last < kRunGap) {
                if (row[x] != 0) {
                    last = x + 1;
                }
                ++x;
            }
            picture.runs.push_back(PixelRun{y, first, last});
            x = last;
        }
    }
    picture.runs.shrink_to_fit();
}

// The picture of the path drawn alone with cr's settings, within device pixels area; false when no image could
// be made.
bool Rasterise(cairo_t* cr, const cairo_path_t* path, const DeviceRect& area,
               const std::function<void(cairo_t*)>& paint, ShapePicture& picture) {
    SurfaceRef scratch(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, area.x2 - area.x1, area.y2 - area.y1));
    if (cairo_surface_status(scratch.get()) != CAIRO_STATUS_SUCCESS) {
        return false;
    }
    // Cairo composites onto an image it takes for clear by other rules; the scratch image is taken for clear
    // exactly when the target is.
    if (!IsPristine(cairo_get_target(cr))) {
        cairo_surface_mark_dirty(scratch.get());
    }
    cairo_surface_set_device_offset(scratch.get(), -area.x1, -area.y1);
    cairo_t* s = cairo_create(scratch.get());
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    cairo_set_matrix(s, &ctm);
    cairo_set_antialias(s, cairo_get_antialias(cr));
    cairo_set_fill_rule(s, cairo_get_fill_rule(cr));
    cairo_set_tolerance(s, cairo_get_tolerance(cr));
    cairo_set_operator(s, CAIRO_OPERATOR_OVER);
    cairo_append_path(s, path);
    paint(s);
    cairo_destroy(s);
    cairo_surface_flush(scratch.get());

    if (cairo_surface_status(scratch.get()) != CAIRO_STATUS_SUCCESS) {
        return false;
    }
    const DeviceRect box = OpaqueBox(scratch.get());
    if (box.x2 <= box.x1) {
        return true;
    }
    const int w = box.x2 - box.x1, h = box.y2 - box.y1;
    picture.x = area.x1 + box.x1;
    picture.y = area.y1 + box.y1;
    if (w == area.x2 - area.x1 && h == area.y2 - area.y1) {
        cairo_surface_set_device_offset(scratch.get(), 0, 0);
        picture.image = std::move(scratch);
        FindRuns(picture);
        return true;
    }
    SurfaceRef trimmed(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    if (cairo_surface_status(trimmed.get()) != CAIRO_STATUS_SUCCESS) {
        return false;
    }
    cairo_surface_flush(trimmed.get());
    const int from = cairo_image_surface_get_stride(scratch.get()), to = cairo_image_surface_get_stride(trimmed.get());
    const unsigned char* src = cairo_image_surface_get_data(scratch.get()) + std::ptrdiff_t(box.y1) * from + box.x1 * 4;
    unsigned char* dst = cairo_image_surface_get_data(trimmed.get());
    for (int y = 0; y < h; ++y) {
        std::memcpy(dst + std::ptrdiff_t(y) * to, src + std::ptrdiff_t(y) * from, std::size_t(w) * 4);
    }
    cairo_surface_mark_dirty(trimmed.get());
    picture.image = std::move(trimmed);
    FindRuns(picture);
    return true;
}

std::size_t BytesOf(const ShapePicture& picture) {
    constexpr std::size_t kEntry = 256;  // the key, the list and index nodes, the surface's own record
    if (!picture.image) {
        return kEntry;
    }
    return kEntry + picture.runs.size() * sizeof(PixelRun) +
           std::size_t(cairo_image_surface_get_stride(picture.image.get())) *
               std::size_t(cairo_image_surface_get_height(picture.image.get()));
}

// Two channels (bits 0-7 and 16-23) times an 8-bit factor over 255, rounded with the given half.
template <std::uint32_t Half>
inline std::uint32_t Scale2(std::uint32_t x, std::uint32_t a) {
    std::uint32_t t = (x & 0x00FF00FFu) * a + Half * 0x00010001u;
    return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Two channels added, each held at 255.
inline std::uint32_t AddSaturated2(std::uint32_t x, std::uint32_t y) {
    std::uint32_t t = x + y;
    t |= 0x01000100u - ((t >> 8) & 0x00FF00FFu);
    return t & 0x00FF00FFu;
}

// Premultiplied s over d: s + d * (255 - alpha of s) / 255 per channel, the sum held at 255; one pixel at a time.
template <std::uint32_t Half>
void BlendPixels(std::uint32_t* d, const std::uint32_t* s, int count) {
    for (int i = 0; i < count; ++i) {
        const std::uint32_t p = s[i];
        if (p == 0) {
            continue;
        }
        const std::uint32_t ia = 255 - (p >> 24);
        const std::uint32_t q = d[i];
        d[i] = AddSaturated2(p & 0x00FF00FFu, Scale2<Half>(q, ia)) |
               (AddSaturated2((p >> 8) & 0x00FF00FFu, Scale2<Half>(q >> 8, ia)) << 8);
    }
}

#if defined(__SSE2__)
// The same, four pixels at a time in the 16-bit lanes of SSE2 (every x86-64 has them).
template <std::uint32_t Half>
void BlendRowNarrow(std::uint32_t* d, const std::uint32_t* s, int count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(std::int16_t(Half));
    const __m128i ones = _mm_set1_epi32(-1);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(p, zero)) == 0xFFFF) {
            continue;
        }
        // 255 - alpha in each channel's lane: the inverted pixels widened, their alpha lanes copied across.
        const __m128i inverse = _mm_xor_si128(p, ones);
        __m128i ia = _mm_unpacklo_epi8(inverse, zero);
        __m128i ib = _mm_unpackhi_epi8(inverse, zero);
        ia = _mm_shufflehi_epi16(_mm_shufflelo_epi16(ia, 0xFF), 0xFF);
        ib = _mm_shufflehi_epi16(_mm_shufflelo_epi16(ib, 0xFF), 0xFF);
        const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(q, zero), ia), half);
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(q, zero), ib), half);
        lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_adds_epu8(p, _mm_packus_epi16(lo, hi)));
    }
    BlendPixels<Half>(d + i, s + i, count - i);
}

// Eight pixels at a time with AVX2, where the processor has it; each 128-bit half unpacks, shuffles and packs on
// its own, so the pixels keep their order.
template <std::uint32_t Half>
__attribute__((target("avx2"))) void BlendRowWide(std::uint32_t* d, const std::uint32_t* s, int count) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i half = _mm256_set1_epi16(std::int16_t(Half));
    const __m256i ones = _mm256_set1_epi32(-1);
    // The alpha byte of pixels 0 and 1 (low lanes) or 2 and 3 (high lanes) of each half, into all four lanes of
    // its pixel, the high bytes zero.
    const __m256i lowAlpha = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3, -1, 3, -1, 3,
                                              -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
    const __m256i highAlpha = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1, 11, -1,
                                               11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        if (_mm256_testz_si256(p, p)) {
            continue;
        }
        const __m256i inverse = _mm256_xor_si256(p, ones);
        const __m256i q = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        __m256i lo = _mm256_add_epi16(
            _mm256_mullo_epi16(_mm256_unpacklo_epi8(q, zero), _mm256_shuffle_epi8(inverse, lowAlpha)), half);
        __m256i hi = _mm256_add_epi16(
            _mm256_mullo_epi16(_mm256_unpackhi_epi8(q, zero), _mm256_shuffle_epi8(inverse, highAlpha)), half);
        lo = _mm256_srli_epi16(_mm256_add_epi16(lo, _mm256_srli_epi16(lo, 8)), 8);
        hi = _mm256_srli_epi16(_mm256_add_epi16(hi, _mm256_srli_epi16(hi, 8)), 8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_adds_epu8(p, _mm256_packus_epi16(lo, hi)));
    }
    BlendRowNarrow<Half>(d + i, s + i, count - i);
}
#endif

template <std::uint32_t Half>
void BlendRow(std::uint32_t* d, const std::uint32_t* s, int count, bool wide) {
#if defined(__SSE2__)
    if (wide) {
        BlendRowWide<Half>(d, s, count);
    } else {
        BlendRowNarrow<Half>(d, s, count);
    }
#else
    (void)wide;
    BlendPixels<Half>(d, s, count);
#endif
}

// Lays the picture on the target: copied where the target is still transparent, blended over it elsewhere.
void Lay(cairo_surface_t* target, const ShapePicture& picture) {
    if (!picture.image) {
        return;
    }
    cairo_surface_t* image = picture.image.get();
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    const DeviceRect area{picture.x, picture.y, picture.x + w, picture.y + h};
    const bool copy = IsUntouched(target, area);
    cairo_surface_flush(target);
    const int from = cairo_image_surface_get_stride(image), to = cairo_image_surface_get_stride(target);
    const unsigned char* src = cairo_image_surface_get_data(image);
    unsigned char* dst = cairo_image_surface_get_data(target) + std::ptrdiff_t(area.y1) * to + area.x1 * 4;
#if defined(__SSE2__)
    const bool wide = __builtin_cpu_supports("avx2") != 0;
#else
    const bool wide = false;
#endif
    for (const PixelRun& run : picture.runs) {
        auto* d = reinterpret_cast<std::uint32_t*>(dst + std::ptrdiff_t(run.y) * to) + run.x1;
        const auto* s = reinterpret_cast<const std::uint32_t*>(src + std::ptrdiff_t(run.y) * from) + run.x1;
        const int n = run.x2 - run.x1;
        if (copy) {
            std::memcpy(d, s, std::size_t(n) * 4);
        } else if (picture.blend == ShapeBlend::OpaqueColour) {
            BlendRow<0x7F>(d, s, n, wide);
        } else {
            BlendRow<0x80>(d, s, n, wide);
        }
    }
    cairo_surface_mark_dirty_rectangle(target, area.x1, area.y1, w, h);
    MarkTouched(target, area);
}

}  // namespace

bool SeenShapes::SeenBefore(std::string_view key) {
    const std::size_t hash = std::hash<std::string_view>()(key);
    std::string digest(reinterpret_cast<const char*>(&hash), sizeof hash);
    if (seen_.Find(digest) != nullptr) {
        return true;
    }
    constexpr std::size_t kEntry = 96;  // the digest, its list and index nodes
    seen_.Insert(std::move(digest), 0, kEntry);
    return false;
}

void DrawShape(GraphicsState& state, std::string key, double pad, ShapeBlend blend,
               const std::function<void(cairo_t*)>& paint) {
    cairo_t* cr = state.cr;
    cairo_surface_t* target = cairo_get_target(cr);
    cairo_path_t* path = nullptr;
    DeviceRect area;
    bool cached = CacheServes(state, target);
    if (cached) {
        path = cairo_copy_path(cr);
        cairo_matrix_t ctm;
        cairo_get_matrix(cr, &ctm);
        AppendKey(key, blend);
        AppendKey(key, IsPristine(target));
        AppendKey(key, cairo_get_fill_rule(cr));
        AppendKey(key, cairo_get_antialias(cr));
        AppendKey(key, cairo_get_tolerance(cr));
        AppendKey(key, ctm);
        double x1, y1, x2, y2;
        cached = path->status == CAIRO_STATUS_SUCCESS && DescribePath(path, ctm, key, &x1, &y1, &x2, &y2);
        if (cached) {
            // Held to the image: where a shape passes its edge, the picture's edge lies there too, so that the
            // shape is cut at the same place both ways. The image's size is in the key for that reason.
            const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
            AppendKey(key, w);
            AppendKey(key, h);
            const double limit = 1e7;
            area = {int(std::clamp(std::floor(x1 - pad), 0.0, limit)),
                    int(std::clamp(std::floor(y1 - pad), 0.0, limit)),
                    int(std::clamp(std::ceil(x2 + pad), 0.0, double(w))),
                    int(std::clamp(std::ceil(y2 + pad), 0.0, double(h)))};
            cached = area.x1 < area.x2 && area.y1 < area.y2 &&
                     std::size_t(area.x2 - area.x1) * std::size_t(area.y2 - area.y1) * 4 <=
                         Context::Get().Shapes().Budget() / 4;
        }
    }
    if (!cached) {
        if (path != nullptr) {
            cairo_path_destroy(path);
        }
        paint(cr);
        MarkAllTouched(target);
        return;
    }
    ShapeCache& cache = Context::Get().Shapes();
    const ShapePicture* picture = cache.Find(key);
    if (picture == nullptr && !Context::Get().RecentShapes().SeenBefore(key)) {
        // A shape seen for the first time is drawn directly: most are never drawn again (a thumb in a drag).
        cairo_path_destroy(path);
        paint(cr);
        MarkTouched(target, area);
        return;
    }
    ShapePicture made;
    if (picture == nullptr && !Rasterise(cr, path, area, paint, made)) {
        cairo_path_destroy(path);
        paint(cr);
        MarkAllTouched(target);
        return;
    }
    cairo_path_destroy(path);
    cairo_new_path(cr);
    if (picture == nullptr) {
        made.blend = blend;
        const std::size_t bytes = BytesOf(made);
        picture = bytes <= cache.Budget() ? cache.Insert(std::move(key), std::move(made), bytes) : &made;
    }
    Lay(target, *picture);
}

}  // namespace Gdiplus::detail
