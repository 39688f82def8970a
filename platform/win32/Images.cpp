// Icons, cursors and bitmaps: PNG resources decoded with Cairo, the stock icons and cursors, drawing icons, and
// the pixels behind the handles for the platform's own layers.
//
// An icon handle holds every image of its group; the size it was loaded for picks the image that DrawIcon shows
// and that GetBitmapSize reports, and the driver gets them all for the window manager.
//
// Sections: decoding; choosing and scaling; stock images; loading; drawing; handles and pixels.
#include "WinImages.h"

#include "internal/Internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <numbers>
#include <span>

namespace Win32::detail {

namespace {

// --- Decoding ---------------------------------------------------------------------------------------------------
struct PngReader {
    std::span<const unsigned char> bytes;
    // Bytes already consumed. It never passes bytes.size(), so the subtraction in ReadPng cannot
    // wrap.
    std::size_t at = 0;
};

// Cairo's read callback: it delivers exactly the requested length or fails. A truncated PNG
// therefore ends in an error status on the surface, which DecodePng turns into null.
cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length) {
    auto* reader = static_cast<PngReader*>(closure);
    if (reader->bytes.size() - reader->at < length)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->bytes.data() + reader->at, length);
    reader->at += length;
    return CAIRO_STATUS_SUCCESS;
}

// An ARGB32 copy of any image surface (PNGs without alpha decode to RGB24).
SurfacePtr AsArgb(cairo_surface_t* image) {
    int width = cairo_image_surface_get_width(image);
    int height = cairo_image_surface_get_height(image);
    // At least 1 x 1, so there is always a real surface to draw on. A new ARGB32 surface is fully
    // transparent, so painting over it reproduces the source with its alpha.
    SurfacePtr out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width), std::max(1, height)));
    cairo_t* cr = cairo_create(out.get());
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(out.get());
    return out;
}

SurfacePtr DecodePng(std::span<const unsigned char> png) {
    // Shorter than the PNG signature, so it cannot be an image.
    if (png.size() < 8)
        return nullptr;
    // The reader can live on the stack because Cairo reads the whole stream before the call
    // returns.
    PngReader reader{png};
    SurfacePtr decoded(cairo_image_surface_create_from_png_stream(ReadPng, &reader));
    // Cairo reports failure through the surface's status and not through a null pointer, so the
    // status must be tested before the pixels are used.
    if (cairo_surface_status(decoded.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_width(decoded.get()) <= 0)
        return nullptr;
    return AsArgb(decoded.get());
}

// The colour depth a PNG declares (bits per pixel, palette bits for palette images), from its header chunk, so
// that of two images of one size the richer one is shown.
int PngDepth(std::span<const unsigned char> png) {
    // The signature takes 8 bytes, the chunk length and type 8, and width and height 8. The bit
    // depth is therefore at offset 24 and the colour type at 25.
    if (png.size() < 26)
        return 0;
    int bits = png[24];
    // Multiplies the bits per sample by the samples per pixel: 8-bit RGB gives 24, with alpha 32,
    // and grey with alpha 16. Plain grey and palette images have one sample, so a 16-colour
    // palette image gives 4.
    switch (png[25]) {
        case 2:
            return bits * 3;
        case 4:
            return bits * 2;
        case 6:
            return bits * 4;
        default:
            return bits;
    }
}

// --- Choosing and scaling ---------------------------------------------------------------------------------------
int WidthOf(cairo_surface_t* s) {
    return cairo_image_surface_get_width(s);
}
int HeightOf(cairo_surface_t* s) {
    return cairo_image_surface_get_height(s);
}

// The smallest image at least cx x cy, else the largest (images are kept in the order they are best shown).
cairo_surface_t* BestFit(const Image& image, int cx, int cy) {
    // One pass tracks both candidates. With images of 16, 32 and 48 pixels, a request for 20 x 20
    // gives 32 and one for 64 x 64 falls back to 48. The strict comparisons keep the earlier of
    // two equal areas. The result is null only for an image without surfaces, so callers rule that
    // out first.
    cairo_surface_t* best = nullptr;
    cairo_surface_t* largest = nullptr;
    for (const SurfacePtr& s : image.images) {
        cairo_surface_t* p = s.get();
        if (largest == nullptr || WidthOf(p) * HeightOf(p) > WidthOf(largest) * HeightOf(largest))
            largest = p;
        if (WidthOf(p) >= cx && HeightOf(p) >= cy &&
            (best == nullptr || WidthOf(p) * HeightOf(p) < WidthOf(best) * HeightOf(best)))
            best = p;
    }
    return best != nullptr ? best : largest;
}

SurfacePtr Scaled(cairo_surface_t* source, int cx, int cy) {
    // Bounds the allocation and keeps both sides above zero. The real size can therefore differ
    // from the one asked for.
    cx = std::clamp(cx, 1, 4096);
    cy = std::clamp(cy, 1, 4096);
    SurfacePtr out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cx, cy));
    cairo_t* cr = cairo_create(out.get());
    // Each axis has its own factor, so the proportions follow cx and cy and not the source. The
    // scale is set before the source so that it applies to the source's pixels as well.
    cairo_scale(cr, static_cast<double>(cx) / WidthOf(source), static_cast<double>(cy) / HeightOf(source));
    cairo_set_source_surface(cr, source, 0, 0);
    // The filter belongs to the current source pattern and would be lost if it were set before the
    // source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(out.get());
    return out;
}

// --- Stock images -----------------------------------------------------------------------------------------------
constexpr UINT kApplicationIcon = 32512;
constexpr UINT kErrorIcon = 32513;
constexpr UINT kQuestionIcon = 32514;
constexpr UINT kWarningIcon = 32515;
constexpr UINT kInformationIcon = 32516;

// All measures are fractions of size, so one description serves each resolution. At 32 pixels the
// centre is 16 and the radius 14.08, which leaves nearly 2 pixels of margin. An id without a case
// of its own gets the application icon.
void DrawStockGlyph(cairo_t* cr, UINT id, double size) {
    double c = size / 2;
    double r = size * 0.44;
    switch (id) {
        case kErrorIcon:
        case kInformationIcon:
        case kQuestionIcon:
            cairo_arc(cr, c, c, r, 0, 2 * std::numbers::pi);
            if (id == kErrorIcon)
                cairo_set_source_rgb(cr, 0.85, 0.1, 0.1);
            else
                cairo_set_source_rgb(cr, 0.1, 0.35, 0.8);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_set_line_width(cr, size * 0.1);
            if (id == kErrorIcon) {
                cairo_move_to(cr, c - r * 0.45, c - r * 0.45);
                cairo_line_to(cr, c + r * 0.45, c + r * 0.45);
                cairo_move_to(cr, c + r * 0.45, c - r * 0.45);
                cairo_line_to(cr, c - r * 0.45, c + r * 0.45);
                cairo_stroke(cr);
            } else {
                // The question and information icons share this mark, a bar with a dot above it,
                // since y grows downwards.
                cairo_rectangle(cr, c - size * 0.05, c - r * 0.1, size * 0.1, r * 0.65);
                cairo_arc(cr, c, c - r * 0.45, size * 0.06, 0, 2 * std::numbers::pi);
                cairo_fill(cr);
            }
            break;
        case kWarningIcon:
            cairo_move_to(cr, c, size * 0.06);
            cairo_line_to(cr, size * 0.94, size * 0.9);
            cairo_line_to(cr, size * 0.06, size * 0.9);
            cairo_close_path(cr);
            cairo_set_source_rgb(cr, 0.95, 0.75, 0.1);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_rectangle(cr, c - size * 0.05, size * 0.32, size * 0.1, size * 0.34);
            cairo_rectangle(cr, c - size * 0.05, size * 0.72, size * 0.1, size * 0.1);
            cairo_fill(cr);
            break;
        default:  // the application icon: a small window
            cairo_rectangle(cr, size * 0.1, size * 0.15, size * 0.8, size * 0.7);
            cairo_set_source_rgb(cr, 1, 1, 1);
            // The path is preserved because the outline below strokes the same rectangle.
            cairo_fill_preserve(cr);
            cairo_set_source_rgb(cr, 0.2, 0.3, 0.6);
            // Never thinner than one pixel: 16 pixels give a line of 1 and 48 give 3.
            cairo_set_line_width(cr, std::max(1.0, size / 16));
            cairo_stroke(cr);
            cairo_rectangle(cr, size * 0.1, size * 0.15, size * 0.8, size * 0.18);
            cairo_fill(cr);
            break;
    }
}

std::unique_ptr<Image> StockIcon(UINT id) {
    auto icon = std::make_unique<Image>();
    icon->kind = Image::Kind::Icon;
    icon->shared = true;
    // Each size is drawn for itself instead of being scaled, so the small ones stay sharp.
    for (int size : {16, 32, 48}) {
        SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size));
        cairo_t* cr = cairo_create(s.get());
        DrawStockGlyph(cr, id, size);
        cairo_destroy(cr);
        cairo_surface_flush(s.get());
        icon->images.push_back(std::move(s));
    }
    // The nominal size is the system's icon size and need not match a drawn one; BestFit bridges
    // the difference.
    icon->width = icon->height = GetSystemMetrics(SM_CXICON);
    return icon;
}

// --- Loading ----------------------------------------------------------------------------------------------------
const ImageResource* FindBitmap(const ResourceModule* module, UINT id) {
    if (module == nullptr)
        return nullptr;
    // The first entry with the id wins. The result points to the module's own resource, which the
    // caller does not own.
    for (const auto& entry : module->bitmaps) {
        if (entry.id == id)
            return entry.resource;
    }
    return nullptr;
}

const IconResource* FindIcon(const ResourceModule* module, UINT id) {
    if (module == nullptr)
        return nullptr;
    for (const auto& entry : module->icons) {
        if (entry.id == id)
            return entry.resource;
    }
    return nullptr;
}

// Decodes an icon group, richer images of one size first.
std::unique_ptr<Image> DecodeIcon(const IconResource& group, int cx, int cy) {
    struct Decoded {
        SurfacePtr surface;
        int depth;
    };
    std::vector<Decoded> decoded;
    for (const ImageResource& image : group.images) {
        // An image that cannot be decoded is skipped, and the icon fails only when none is left.
        // The depth has to come from the PNG bytes, because by now the surface is ARGB32 whatever
        // the source was.
        if (SurfacePtr s = DecodePng(image.png))
            decoded.push_back({std::move(s), PngDepth(image.png)});
    }
    if (decoded.empty())
        return nullptr;
    // Smallest area first and, within one area, greatest depth first. The loop below relies on
    // this to meet the richest image of each size first: 16x16 at 4 bits, 32x32 at 32 and 16x16 at
    // 32 become 16/32, 16/4, 32/32, and the 16/4 one is then dropped.
    std::stable_sort(decoded.begin(), decoded.end(), [](const Decoded& a, const Decoded& b) {
        int areaA = WidthOf(a.surface.get()) * HeightOf(a.surface.get());
        int areaB = WidthOf(b.surface.get()) * HeightOf(b.surface.get());
        return areaA != areaB ? areaA < areaB : a.depth > b.depth;
    });
    auto icon = std::make_unique<Image>();
    icon->kind = Image::Kind::Icon;
    // Of several images of one size only the richest is kept: it is the one that would be shown.
    for (Decoded& d : decoded) {
        // Width and height are compared, not area: 16 x 64 and 32 x 32 cover the same number of
        // pixels but are both kept.
        bool sizeKnown = std::any_of(icon->images.begin(), icon->images.end(), [&](const SurfacePtr& s) {
            return WidthOf(s.get()) == WidthOf(d.surface.get()) && HeightOf(s.get()) == HeightOf(d.surface.get());
        });
        if (!sizeKnown)
            icon->images.push_back(std::move(d.surface));
    }
    // Without a full size, the icon takes that of its first image, which the sort made the
    // smallest. One missing side discards the other too.
    if (cx <= 0 || cy <= 0) {
        cx = WidthOf(icon->images.front().get());
        cy = HeightOf(icon->images.front().get());
    }
    icon->width = cx;
    icon->height = cy;
    return icon;
}

std::unique_ptr<Image> DecodeBitmap(const ImageResource& resource, int cx, int cy) {
    SurfacePtr s = DecodePng(resource.png);
    if (!s)
        return nullptr;
    // Scaling needs both sides; otherwise the bitmap keeps its natural size.
    if (cx > 0 && cy > 0 && (cx != WidthOf(s.get()) || cy != HeightOf(s.get())))
        s = Scaled(s.get(), cx, cy);
    auto bitmap = std::make_unique<Image>();
    bitmap->kind = Image::Kind::Bitmap;
    // Read from the surface and not from cx and cy, because Scaled may have limited them. It must
    // happen before the surface is moved away.
    bitmap->width = WidthOf(s.get());
    bitmap->height = HeightOf(s.get());
    bitmap->images.push_back(std::move(s));
    return bitmap;
}

// Accepts null so that a decoder's result can be passed straight in: a failed decode becomes an
// error code and a null handle.
void* Store(std::unique_ptr<Image> image) {
    if (!image) {
        Fail(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return HandleOf<void*>(System().images.add(std::move(image)));
}

// Shared images (stock ones, LoadIcon's, LR_SHARED) are made once per session and keep their handle.
void* Shared(const SharedImageKey& key, const std::function<std::unique_ptr<Image>()>& make) {
    WindowSystem& ws = System();
    auto it = ws.sharedImages.find(key);
    // The cached handle is used only while it still names an image; otherwise the image is made
    // again and the entry replaced.
    if (it != ws.sharedImages.end() && ws.image(it->second) != nullptr)
        return it->second;
    std::unique_ptr<Image> image = make();
    // A failure is not cached, so the next call tries again.
    if (!image) {
        Fail(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // The decoders leave this unset. It must be set here, or the first DestroyIcon or DeleteObject
    // would remove an image that other holders of the handle still use.
    image->shared = true;
    void* handle = Store(std::move(image));
    ws.sharedImages[key] = handle;
    return handle;
}

// The kind number keeps apart loads that have the same id: 1 for icons, 2 for cursors, 3 for
// bitmaps and 9 for stock icons. The size is part of the key, so one icon loaded at 16 and at 32
// pixels has two handles.
SharedImageKey SharedKey(int kind, HINSTANCE instance, UINT id, int cx, int cy) {
    return {kind, ModuleOf(instance), id, cx, cy};
}

HICON LoadIconImage(HINSTANCE instance, UINT id, int cx, int cy, bool shared) {
    // Stock icons are a fallback: without an instance, an icon of that id in the default module
    // comes first. The range takes in 32512 to 32518, and ids in it that have no glyph get the
    // application icon. The key holds size 0 x 0, so requests of any size share one handle.
    if (instance == nullptr && FindIcon(ModuleOf(nullptr), id) == nullptr && id >= kApplicationIcon &&
        id <= kApplicationIcon + 6)
        return static_cast<HICON>(Shared(SharedKey(9, nullptr, id, 0, 0), [id] { return StockIcon(id); }));
    const IconResource* group = FindIcon(ModuleOf(instance), id);
    if (group == nullptr) {
        Fail(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // Holds a pointer to the group, which is fine because both paths below run it at once and do
    // not keep it.
    auto make = [group, cx, cy] { return DecodeIcon(*group, cx, cy); };
    if (shared)
        return static_cast<HICON>(Shared(SharedKey(1, instance, id, cx, cy), make));
    return static_cast<HICON>(Store(make()));
}

}  // namespace

std::vector<cairo_surface_t*> IconImages(HICON icon) {
    std::vector<cairo_surface_t*> out;
    Image* image = System().image(icon);
    if (image == nullptr || image->kind != Image::Kind::Icon)
        return out;
    // The pointers are borrowed: they stay valid only as long as the icon does, and the caller
    // must not destroy them.
    for (const SurfacePtr& s : image->images)
        out.push_back(s.get());
    return out;
}

}  // namespace Win32::detail

using namespace Win32::detail;

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
    int size = GetSystemMetrics(SM_CXICON);
    return LoadIconImage(instance, ResourceId(name), size, size, true);
}

HCURSOR LoadCursorW(HINSTANCE, LPCWSTR name) {
    // Cursors have no images here: the native pointer keeps its own shape. The handle names the shape.
    UINT id = ResourceId(name);
    // The instance is ignored, so an id gives the same handle for every module. The image has no
    // surfaces, which is why code that needs pixels checks for an empty list.
    return static_cast<HCURSOR>(Shared(SharedKey(2, nullptr, id, 0, 0), [] {
        auto cursor = std::make_unique<Image>();
        cursor->kind = Image::Kind::Cursor;
        cursor->width = cursor->height = GetSystemMetrics(SM_CXCURSOR);
        return cursor;
    }));
}

HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name) {
    const ImageResource* resource = FindBitmap(ModuleOf(instance), ResourceId(name));
    if (resource == nullptr) {
        Fail(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // Every call decodes anew at natural size and returns a separate handle, which the caller
    // frees with DeleteObject.
    return static_cast<HBITMAP>(Store(DecodeBitmap(*resource, 0, 0)));
}

void* LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
    UINT id = ResourceId(name);
    bool shared = (flags & LR_SHARED) != 0;
    switch (type) {
        case IMAGE_BITMAP: {
            const ImageResource* resource = FindBitmap(ModuleOf(instance), id);
            if (resource == nullptr) {
                Fail(ERROR_RESOURCE_NAME_NOT_FOUND);
                return nullptr;
            }
            auto make = [resource, cx, cy] { return DecodeBitmap(*resource, cx, cy); };
            return shared ? Shared(SharedKey(3, instance, id, cx, cy), make) : Store(make());
        }
        case IMAGE_ICON:
            // Only a missing side is replaced: cx = 16 with cy = 0 keeps 16 and takes the system
            // height. Without the flag the zeros reach DecodeIcon, which then uses the smallest
            // image's size.
            if ((flags & LR_DEFAULTSIZE) != 0) {
                if (cx <= 0)
                    cx = GetSystemMetrics(SM_CXICON);
                if (cy <= 0)
                    cy = GetSystemMetrics(SM_CYICON);
            }
            return LoadIconImage(instance, id, cx, cy, shared);
        case IMAGE_CURSOR:
            // Size and flags play no part for cursors; the handle is shared even without
            // LR_SHARED.
            return LoadCursorW(instance, name);
        default:
            Fail(ERROR_INVALID_PARAMETER);
            return nullptr;
    }
}

namespace {

BOOL DestroyImage(void* handle, Image::Kind kind) {
    WindowSystem& ws = System();
    Image* image = ws.image(handle);
    // The kind must match, so DestroyIcon cannot remove a bitmap or a cursor.
    if (image == nullptr || image->kind != kind) {
        Fail(kind == Image::Kind::Cursor ? ERROR_INVALID_CURSOR_HANDLE : ERROR_INVALID_ICON_HANDLE);
        return FALSE;
    }
    // Destroying a shared image succeeds but leaves it in place, because the cache goes on handing
    // out the same handle.
    if (!image->shared)
        ws.images.remove(reinterpret_cast<std::uintptr_t>(handle));
    return TRUE;
}

}  // namespace

BOOL DestroyIcon(HICON icon) {
    if (NoSession())
        return 0;
    return DestroyImage(icon, Image::Kind::Icon);
}

BOOL DestroyCursor(HCURSOR cursor) {
    if (NoSession())
        return 0;
    return DestroyImage(cursor, Image::Kind::Cursor);
}

BOOL DeleteObject(HGDIOBJ object) {
    if (NoSession())
        return 0;
    WindowSystem& ws = System();
    auto value = reinterpret_cast<std::uintptr_t>(object);
    // The brush table is tried first, then bitmaps. Icons and cursors are refused with FALSE,
    // since they have destroy functions of their own.
    if (ws.brushes.remove(value))
        return TRUE;
    Image* image = ws.image(object);
    if (image != nullptr && image->kind == Image::Kind::Bitmap) {
        if (!image->shared)
            ws.images.remove(value);
        return TRUE;
    }
    return FALSE;
}

// --- Drawing ----------------------------------------------------------------------------------------------------
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH, UINT) {
    WindowSystem& ws = System();
    DeviceContext* ctx = ws.context(dc);
    Image* image = ws.image(icon);
    if (ctx == nullptr || image == nullptr || image->kind != Image::Kind::Icon || image->images.empty())
        return FALSE;
    // If either side is missing, the size the icon was loaded for is used for both.
    if (cx <= 0 || cy <= 0) {
        cx = image->width;
        cy = image->height;
    }
    cairo_surface_t* source = BestFit(*image, cx, cy);
    cairo_t* cr = cairo_create(ctx->dc.surface);
    cairo_translate(cr, ctx->dc.originX, ctx->dc.originY);
    // The clip is applied between the two translations: its rectangles are relative to the
    // context's origin and would be shifted and stretched by the icon's own placement. A null clip
    // leaves drawing unrestricted, while a region without rectangles gives an empty path and so
    // hides everything.
    if (ctx->dc.clip != nullptr) {
        for (int i = 0; i < cairo_region_num_rectangles(ctx->dc.clip); ++i) {
            cairo_rectangle_int_t r;
            cairo_region_get_rectangle(ctx->dc.clip, i, &r);
            cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        }
        cairo_clip(cr);
    }
    cairo_translate(cr, x, y);
    // Maps the chosen image onto the target size: a 32-pixel image drawn at 48 is scaled by 1.5.
    cairo_scale(cr, static_cast<double>(cx) / WidthOf(source), static_cast<double>(cy) / HeightOf(source));
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
}

BOOL GetBitmapSize(HBITMAP bitmap, SIZE* size) {
    Image* image = System().image(bitmap);
    if (image == nullptr || size == nullptr || image->images.empty())
        return FALSE;
    // Also takes icon handles and then reports the real size of the chosen image, not the size
    // asked for: an icon loaded for 40 pixels with images of 16, 32 and 48 reports 48.
    cairo_surface_t* chosen =
        image->kind == Image::Kind::Icon ? BestFit(*image, image->width, image->height) : image->images.front().get();
    *size = {WidthOf(chosen), HeightOf(chosen)};
    return TRUE;
}

// --- Handles and pixels -----------------------------------------------------------------------------------------
namespace Win32 {

cairo_surface_t* BitmapSurface(HBITMAP bitmap) {
    Image* image = System().image(bitmap);
    if (image == nullptr || image->kind != Image::Kind::Bitmap || image->images.empty())
        return nullptr;
    // Borrowed from the bitmap and valid until that is deleted; the caller must not destroy it.
    return image->images.front().get();
}

cairo_surface_t* IconSurface(HICON icon, int cx, int cy) {
    Image* image = System().image(icon);
    if (image == nullptr || image->kind != Image::Kind::Icon || image->images.empty())
        return nullptr;
    if (cx <= 0 || cy <= 0) {
        cx = image->width;
        cy = image->height;
    }
    cairo_surface_t* best = BestFit(*image, cx, cy);
    // Both paths give the caller a reference that it must release with cairo_surface_destroy. An
    // exact match shares the icon's own pixels, so drawing on the result would change the icon;
    // otherwise it is a separate scaled copy.
    if (WidthOf(best) == cx && HeightOf(best) == cy)
        return cairo_surface_reference(best);
    return Scaled(best, cx, cy).release();
}

HBITMAP CreateBitmapFromSurface(cairo_surface_t* surface) {
    // The type is tested before the size because the width and height calls are meaningful only
    // for image surfaces.
    if (surface == nullptr || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE || cairo_image_surface_get_width(surface) <= 0 ||
        cairo_image_surface_get_height(surface) <= 0)
        return nullptr;
    auto bitmap = std::make_unique<Image>();
    bitmap->kind = Image::Kind::Bitmap;
    // The pixels are copied, so the caller keeps its surface and may change or destroy it without
    // affecting the bitmap.
    bitmap->images.push_back(AsArgb(surface));
    bitmap->width = WidthOf(bitmap->images.front().get());
    bitmap->height = HeightOf(bitmap->images.front().get());
    return HandleOf<HBITMAP>(System().images.add(std::move(bitmap)));
}

}  // namespace Win32
