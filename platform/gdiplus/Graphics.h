#pragma once
// A drawing surface: a device context (HDC), a window, or an image.
//
// Coordinates are world units, which are pixels: the world transform holds only what TranslateTransform and
// ScaleTransform add. Every call on an invalid graphics (a null or released context, an invalid image) returns a
// failure status and draws nothing.
//
// Text is UTF-32 wchar_t. Lengths and the "characters fitted" of MeasureString count wchar_t units of the input,
// as std::wstring::length() does; a length of -1 means up to the terminating zero. Text is always plain text,
// never markup.
//
// Sections: construction; state (status, quality, resolution, clip, transform); shapes; paths; images; text.

#include "TravikExport.h"
#include "Brush.h"
#include "Font.h"
#include "GdiplusBase.h"
#include "GdiplusTypes.h"
#include "GraphicsPath.h"
#include "Image.h"
#include "Pen.h"
#include "StringFormat.h"

#include <memory>

namespace Gdiplus {

namespace detail {
struct GraphicsState;
}

class TRAVIK_API Graphics : public GdiplusBase {
public:
    // The tag of the constructor that takes over a device context: the destructor hands the context to its
    // release hook (HDC__::release) when it has one.
    struct OwnsContext {
        explicit OwnsContext() = default;
    };

    // --- Construction -------------------------------------------------------------------------------------------
    // Draws into the context's surface with the origin at the client origin, clipped to the context's region.
    explicit Graphics(HDC hdc);
    Graphics(HDC hdc, OwnsContext);
    // Draws into a window's client area. Defined by the window system, which owns window handles: it takes a
    // context for the window and passes it to Graphics(HDC, OwnsContext).
    explicit Graphics(HWND hwnd);
    explicit Graphics(Image* image);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    static Graphics* FromHDC(HDC hdc) { return new Graphics(hdc); }
    static Graphics* FromHWND(HWND hwnd) { return new Graphics(hwnd); }
    static Graphics* FromImage(Image* image) { return new Graphics(image); }

    // --- State --------------------------------------------------------------------------------------------------
    // The last failure since the previous call, then Ok again.
    Status GetLastStatus() const;
    Status Flush();

    Status SetSmoothingMode(SmoothingMode smoothingMode);
    SmoothingMode GetSmoothingMode() const;
    Status SetTextRenderingHint(TextRenderingHint hint);
    TextRenderingHint GetTextRenderingHint() const;
    Status SetCompositingMode(CompositingMode compositingMode);
    CompositingMode GetCompositingMode() const;
    Status SetInterpolationMode(InterpolationMode interpolationMode);
    InterpolationMode GetInterpolationMode() const;
    Status SetPixelOffsetMode(PixelOffsetMode pixelOffsetMode);
    PixelOffsetMode GetPixelOffsetMode() const;

    REAL GetDpiX() const;
    REAL GetDpiY() const;

    // The part of the surface that drawing can reach, in world coordinates; the integer form is the smallest
    // integer rectangle that holds it. Empty for an invalid graphics.
    Status GetVisibleClipBounds(RectF* rect) const;
    Status GetVisibleClipBounds(Rect* rect) const;
    Status GetClipBounds(RectF* rect) const;
    Status SetClip(const RectF& rect, CombineMode combineMode = CombineModeReplace);
    Status SetClip(const Rect& rect, CombineMode combineMode = CombineModeReplace);
    Status SetClip(const GraphicsPath* path, CombineMode combineMode = CombineModeReplace);
    Status IntersectClip(const RectF& rect);
    Status IntersectClip(const Rect& rect);
    Status ResetClip();
    BOOL IsClipEmpty() const;

    Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
    Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
    Status ResetTransform();

    // Fills the whole clip with a colour, replacing what was there (alpha included).
    Status Clear(const Color& color);

    // --- Shapes -------------------------------------------------------------------------------------------------
    Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
    Status DrawLine(const Pen* pen, const PointF& pt1, const PointF& pt2);
    Status DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2);
    Status DrawLine(const Pen* pen, const Point& pt1, const Point& pt2);
    Status DrawLines(const Pen* pen, const PointF* points, INT count);
    Status DrawLines(const Pen* pen, const Point* points, INT count);

    Status DrawRectangle(const Pen* pen, const RectF& rect);
    Status DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
    Status DrawRectangle(const Pen* pen, const Rect& rect);
    Status DrawRectangle(const Pen* pen, INT x, INT y, INT width, INT height);
    Status FillRectangle(const Brush* brush, const RectF& rect);
    Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
    Status FillRectangle(const Brush* brush, const Rect& rect);
    Status FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height);

    Status DrawEllipse(const Pen* pen, const RectF& rect);
    Status DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
    Status DrawEllipse(const Pen* pen, const Rect& rect);
    Status DrawEllipse(const Pen* pen, INT x, INT y, INT width, INT height);
    Status FillEllipse(const Brush* brush, const RectF& rect);
    Status FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
    Status FillEllipse(const Brush* brush, const Rect& rect);
    Status FillEllipse(const Brush* brush, INT x, INT y, INT width, INT height);

    Status DrawPolygon(const Pen* pen, const PointF* points, INT count);
    Status DrawPolygon(const Pen* pen, const Point* points, INT count);
    Status FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode fillMode = FillModeAlternate);
    Status FillPolygon(const Brush* brush, const Point* points, INT count, FillMode fillMode = FillModeAlternate);

    // --- Paths --------------------------------------------------------------------------------------------------
    Status DrawPath(const Pen* pen, const GraphicsPath* path);
    Status FillPath(const Brush* brush, const GraphicsPath* path);

    // --- Images -------------------------------------------------------------------------------------------------
    // Blends the image over the surface (source over); at its own size the pixels arrive unchanged.
    Status DrawImage(Image* image, REAL x, REAL y);
    Status DrawImage(Image* image, const PointF& point);
    Status DrawImage(Image* image, INT x, INT y);
    Status DrawImage(Image* image, const Point& point);
    Status DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height);
    Status DrawImage(Image* image, const RectF& rect);
    Status DrawImage(Image* image, INT x, INT y, INT width, INT height);
    Status DrawImage(Image* image, const Rect& rect);

    // --- Text ---------------------------------------------------------------------------------------------------
    // Lays the text out in the rectangle (wrapping at word boundaries within its width unless the format says
    // StringFormatFlagsNoWrap), aligns it by the format and clips it to the rectangle. A zero width or height
    // means no limit in that direction.
    Status DrawString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                      const StringFormat* stringFormat, const Brush* brush);
    // Draws unwrapped text at an origin, aligned to it by the format when one is given.
    Status DrawString(const WCHAR* string, INT length, const Font* font, const PointF& origin, const Brush* brush);
    Status DrawString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                      const StringFormat* stringFormat, const Brush* brush);

    // The bounding box of the visible lines of the text laid out as DrawString would; codepointsFitted counts
    // the wchar_t units of those lines, linesFilled the lines (a line partly inside the rectangle counts unless
    // the format has StringFormatFlagsLineLimit). An empty text gives a box of no size at the rectangle's origin,
    // no characters and no lines.
    Status MeasureString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                         const StringFormat* stringFormat, RectF* boundingBox, INT* codepointsFitted = nullptr,
                         INT* linesFilled = nullptr) const;
    Status MeasureString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                         RectF* boundingBox) const;
    Status MeasureString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                         RectF* boundingBox) const;
    Status MeasureString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                         const StringFormat* stringFormat, RectF* boundingBox) const;
    Status MeasureString(const WCHAR* string, INT length, const Font* font, const SizeF& layoutRectSize,
                         const StringFormat* stringFormat, SizeF* size, INT* codepointsFitted = nullptr,
                         INT* linesFilled = nullptr) const;

    // The layer's own state behind this graphics; null when invalid.
    detail::GraphicsState* State() const { return state_.get(); }

private:
    void initFromContext(HDC hdc);
    Status setStatus(Status status) const;
    // Ok for a valid graphics, whose target has then drawn anything it held back (the call draws or reads pixels).
    Status check() const;
    // The same without drawing what the target holds back, for calls that only set or read the graphics' state.
    Status checkState() const;

    std::unique_ptr<detail::GraphicsState> state_;
    HDC ownedContext_ = nullptr;
    Status constructStatus_ = Ok;
    mutable Status lastStatus_ = Ok;
};

}  // namespace Gdiplus
