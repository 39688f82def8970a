#pragma once
// A bitmap of 32-bit ARGB pixels held in memory.
//
// A new bitmap is fully transparent and has the screen's resolution, so that text measured on a window's
// graphics and drawn on the bitmap's has one size; a bitmap read from a file has 96 dots per inch. Zero or negative
// sizes (or sizes too large to allocate) give an invalid bitmap: every call on it returns a failure status and does
// nothing, and a Graphics made on it draws nothing.

#include "TravikExport.h"
#include "GdiplusTypes.h"
#include "Image.h"

#include <cstddef>
#include <memory>

namespace Gdiplus {

class TRAVIK_API Bitmap : public Image {
public:
    Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB);
    ~Bitmap() override;

    // The pixel as straight ARGB. InvalidParameter outside the bitmap.
    Status GetPixel(INT x, INT y, Color* color) const;
    Status SetPixel(INT x, INT y, const Color& color);

    // Copies a rectangle (the whole bitmap when rect is null) out as PixelFormat32bppARGB or
    // PixelFormat32bppPARGB rows; with ImageLockModeWrite, UnlockBits writes the rows back. One lock at a time.
    Status LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* lockedBitmapData);
    Status UnlockBits(BitmapData* lockedBitmapData);

    // Writes the bitmap as a PNG file (straight alpha).
    Status SavePng(const char* path) const;
    Status SavePng(const WCHAR* path) const;

    // Decodes PNG data. Never null: bad data give an invalid bitmap (GetLastStatus reports UnknownImageFormat).
    static std::unique_ptr<Bitmap> FromPngData(const unsigned char* data, std::size_t size);

    // A bitmap over pixels the layer already holds (interop, decoding); a null store gives an invalid bitmap.
    explicit Bitmap(std::unique_ptr<detail::ImageStore> store, Status failure = InvalidParameter);

private:
    struct LockState;
    std::unique_ptr<LockState> lock_;
};

}  // namespace Gdiplus

namespace Gdiplus::detail {

// Where new bitmaps learn the screen's resolution: the window system names a function while it runs, and
// nullptr when it ends (then new bitmaps have 96 dots per inch).
using ScreenDpiSource = float (*)();
void SetScreenDpiSource(ScreenDpiSource source);

}  // namespace Gdiplus::detail
