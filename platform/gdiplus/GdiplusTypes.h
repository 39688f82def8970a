/*
 * Supplies the plain values that drawing calls take and return: status codes, sizes, points,
 * rectangles, packed colours and option enumerations. The geometry types have public fields and
 * check nothing, so a negative size or a NaN coordinate passes through to whichever call receives
 * it. Both rectangle classes draw their behaviour from one template, which computes right and
 * bottom edges from position and size on demand. A colour is a single 32-bit word that is packed
 * by shifts and unpacked by the same shifts. Several enumerations are range-checked or mapped by
 * the setters in Graphics, so their numbering matters as well as their names.
 */
#pragma once
// The value types and enumerations of the drawing layer: scalars, geometry, colours, status codes and the
// enumerations that the drawing objects take.
//
// Sections: scalars and status; geometry (Point, PointF, Size, SizeF, Rect, RectF); colours; enumerations;
// pixel formats and locked bitmap data.

#include "TravikExport.h"
#include "WinTypes.h"

#include <algorithm>
#include <cstdint>

namespace Gdiplus {

// --- Scalars and status -----------------------------------------------------------------------------------------
using REAL = float;
using ARGB = DWORD;  // 0xAARRGGBB, straight (not premultiplied) alpha
using PixelFormat = INT;
using LANGID = WORD;
using UINT16 = std::uint16_t;
using UINT32 = std::uint32_t;

constexpr LANGID LANG_NEUTRAL = 0x00;
constexpr int LF_FACESIZE = 32;
// The gap between 1.0f and the next larger float, 2 to the power of -23. As an absolute tolerance
// it is useful only near 1: from 2 upwards neighbouring floats lie further apart than this.
constexpr REAL REAL_EPSILON = 1.192092896e-07f;

// Ok is the only zero, so a Status used directly as a condition is true on failure, the reverse of
// a BOOL result.
enum Status {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
    NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18,
    PropertyNotFound = 19,
    PropertyNotSupported = 20,
};

// --- Geometry ---------------------------------------------------------------------------------------------------
struct TRAVIK_API SizeF {
    REAL Width = 0;
    REAL Height = 0;
    SizeF() = default;
    SizeF(REAL width, REAL height) : Width(width), Height(height) {}
    SizeF operator+(const SizeF& o) const { return {Width + o.Width, Height + o.Height}; }
    SizeF operator-(const SizeF& o) const { return {Width - o.Width, Height - o.Height}; }
    // Compares exactly, with no tolerance: sizes that differ by one rounding step are unequal, and
    // a NaN field makes a size unequal even to itself.
    BOOL Equals(const SizeF& o) const { return Width == o.Width && Height == o.Height; }
    // Both sides must be zero: a size of 0 by 5 is not Empty, whereas a rectangle of that size
    // does count as empty in IsEmptyArea.
    BOOL Empty() const { return Width == 0 && Height == 0; }
};

struct TRAVIK_API Size {
    INT Width = 0;
    INT Height = 0;
    Size() = default;
    Size(INT width, INT height) : Width(width), Height(height) {}
    Size operator+(const Size& o) const { return {Width + o.Width, Height + o.Height}; }
    // The difference is not clamped, so it can be negative: 2 by 3 minus 5 by 1 gives -3 by 2.
    Size operator-(const Size& o) const { return {Width - o.Width, Height - o.Height}; }
    BOOL Equals(const Size& o) const { return Width == o.Width && Height == o.Height; }
    BOOL Empty() const { return Width == 0 && Height == 0; }
};

struct TRAVIK_API PointF {
    REAL X = 0;
    REAL Y = 0;
    PointF() = default;
    PointF(REAL x, REAL y) : X(x), Y(y) {}
    // Explicit, so that a size is never taken for a position without the caller writing the
    // conversion.
    explicit PointF(const SizeF& s) : X(s.Width), Y(s.Height) {}
    PointF operator+(const PointF& o) const { return {X + o.X, Y + o.Y}; }
    PointF operator-(const PointF& o) const { return {X - o.X, Y - o.Y}; }
    BOOL Equals(const PointF& o) const { return X == o.X && Y == o.Y; }
};

struct TRAVIK_API Point {
    INT X = 0;
    INT Y = 0;
    Point() = default;
    Point(INT x, INT y) : X(x), Y(y) {}
    Point operator+(const Point& o) const { return {X + o.X, Y + o.Y}; }
    Point operator-(const Point& o) const { return {X - o.X, Y - o.Y}; }
    BOOL Equals(const Point& o) const { return X == o.X && Y == o.Y; }
};

// A rectangle by its top-left corner and size. Contains counts the left and top edges in and the right and bottom
// edges out, so adjacent rectangles never both contain a point.
template <typename T, typename PointT, typename SizeT, typename Derived>
class BasicRect {
public:
    T X = 0;
    T Y = 0;
    // Negative values are kept as given and never normalised. Such a rectangle has an empty area
    // and contains no point.
    T Width = 0;
    T Height = 0;

    BasicRect() = default;
    BasicRect(T x, T y, T width, T height) : X(x), Y(y), Width(width), Height(height) {}
    BasicRect(const PointT& location, const SizeT& size)
        : X(location.X), Y(location.Y), Width(size.Width), Height(size.Height) {}

    // Derived must be constructible from the four values. The inheriting constructors of RectF and
    // Rect provide that.
    Derived Clone() const { return Derived(X, Y, Width, Height); }
    // The getters that return through a pointer write to it unconditionally, so the caller must
    // pass a valid object.
    void GetLocation(PointT* point) const { *point = PointT(X, Y); }
    void GetSize(SizeT* size) const { *size = SizeT(Width, Height); }
    void GetBounds(Derived* rect) const { *rect = Derived(X, Y, Width, Height); }
    T GetLeft() const { return X; }
    T GetTop() const { return Y; }
    // An exclusive edge: X 10 and Width 5 give 15, while the last whole column inside is 14.
    T GetRight() const { return X + Width; }
    T GetBottom() const { return Y + Height; }
    BOOL IsEmptyArea() const { return Width <= 0 || Height <= 0; }
    BOOL Equals(const Derived& r) const { return X == r.X && Y == r.Y && Width == r.Width && Height == r.Height; }

    BOOL Contains(T x, T y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }
    BOOL Contains(const PointT& pt) const { return Contains(pt.X, pt.Y); }
    // Edges may coincide here, so a rectangle contains itself. By the same rule (0, 0, 10, 10)
    // contains the empty rectangle (10, 10, 0, 0), though it does not contain the point (10, 10).
    BOOL Contains(const Derived& r) const {
        return X <= r.X && r.X + r.Width <= X + Width && Y <= r.Y && r.Y + r.Height <= Y + Height;
    }

    // Moves each of the four edges outwards, hence the doubled growth: (10, 10, 20, 20) inflated
    // by 5 and 5 becomes (5, 5, 30, 30). Negative amounts shrink, and nothing stops the size from
    // dropping below zero: -15 turns a width of 20 into -10.
    void Inflate(T dx, T dy) {
        X -= dx;
        Y -= dy;
        Width += 2 * dx;
        Height += 2 * dy;
    }
    void Inflate(const PointT& pt) { Inflate(pt.X, pt.Y); }
    void Offset(T dx, T dy) {
        X += dx;
        Y += dy;
    }
    void Offset(const PointT& pt) { Offset(pt.X, pt.Y); }

    // The overlap of a and b into c; FALSE (and c empty) when they do not overlap.
    static BOOL Intersect(Derived& c, const Derived& a, const Derived& b) {
        // All four edges are computed before c is written, because c may be the same object as a
        // or b; the member form below relies on this. For spans 0 to 10 and 20 to 30, left is 20
        // and right is 10, so c gets a width of -10 and the result is FALSE.
        T right = std::min(a.X + a.Width, b.X + b.Width);
        T bottom = std::min(a.Y + a.Height, b.Y + b.Height);
        T left = std::max(a.X, b.X);
        T top = std::max(a.Y, b.Y);
        c.X = left;
        c.Y = top;
        c.Width = right - left;
        c.Height = bottom - top;
        return !c.IsEmptyArea();
    }
    // Overwrites this rectangle even when the result is FALSE, so a caller that still needs the
    // old value must copy it first. The casts hold because Derived itself inherits from this
    // class.
    BOOL Intersect(const Derived& r) {
        return Intersect(static_cast<Derived&>(*this), static_cast<Derived&>(*this), r);
    }
    // Strict comparisons, so rectangles that merely share an edge do not intersect. A rectangle of
    // zero width lying inside another does pass this test, although Intersect returns FALSE for
    // that pair.
    BOOL IntersectsWith(const Derived& r) const {
        return GetLeft() < r.GetRight() && GetTop() < r.GetBottom() && GetRight() > r.GetLeft() &&
               GetBottom() > r.GetTop();
    }
    // The smallest rectangle around both, which also covers the gap between them. Empty inputs are
    // not skipped: the union of (0, 0, 0, 0) and (10, 10, 5, 5) is (0, 0, 15, 15). As in
    // Intersect, c may be one of the inputs.
    static BOOL Union(Derived& c, const Derived& a, const Derived& b) {
        T right = std::max(a.X + a.Width, b.X + b.Width);
        T bottom = std::max(a.Y + a.Height, b.Y + b.Height);
        T left = std::min(a.X, b.X);
        T top = std::min(a.Y, b.Y);
        c.X = left;
        c.Y = top;
        c.Width = right - left;
        c.Height = bottom - top;
        return !c.IsEmptyArea();
    }
};

// Passes itself as Derived, so that the shared methods take and return RectF and not the template
// base.
class TRAVIK_API RectF : public BasicRect<REAL, PointF, SizeF, RectF> {
public:
    using BasicRect::BasicRect;
};

class TRAVIK_API Rect : public BasicRect<INT, Point, Size, Rect> {
public:
    using BasicRect::BasicRect;
};

// --- Colours ----------------------------------------------------------------------------------------------------
class TRAVIK_API Color {
public:
    // The unsigned underlying type lets values with the top bit set, such as 0xFF000000, stay
    // positive.
    enum : ARGB {
        AlphaShift = 24,
        RedShift = 16,
        GreenShift = 8,
        BlueShift = 0,
        AlphaMask = 0xFF000000,
        RedMask = 0x00FF0000,
        GreenMask = 0x0000FF00,
        BlueMask = 0x000000FF,
    };
    enum : ARGB {
        // White with zero alpha, so a conversion that drops alpha, such as ToCOLORREF, turns it
        // into white.
        Transparent = 0x00FFFFFF,
        Black = 0xFF000000,
        White = 0xFFFFFFFF,
        Red = 0xFFFF0000,
        // Half-intensity green; the full-intensity one is Lime.
        Green = 0xFF008000,
        Lime = 0xFF00FF00,
        Blue = 0xFF0000FF,
        Yellow = 0xFFFFFF00,
        Gray = 0xFF808080,
        LightGray = 0xFFD3D3D3,
        DarkGray = 0xFFA9A9A9,
    };

    Color() : Argb(Black) {}
    // The alpha byte is taken as given: 0x00FF0000 is a fully transparent red, not an opaque one.
    Color(ARGB argb) : Argb(argb) {}  // NOLINT: implicit, as callers pass ARGB literals where a Color is expected
    Color(BYTE r, BYTE g, BYTE b) : Argb(MakeARGB(255, r, g, b)) {}
    Color(BYTE a, BYTE r, BYTE g, BYTE b) : Argb(MakeARGB(a, r, g, b)) {}

    // Each byte is widened to ARGB before the shift, since a BYTE would otherwise promote to int
    // and 255 shifted by 24 does not fit there. For example, (255, 0, 128, 0) gives 0xFF008000.
    static constexpr ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
        return (ARGB(a) << AlphaShift) | (ARGB(r) << RedShift) | (ARGB(g) << GreenShift) | (ARGB(b) << BlueShift);
    }

    BYTE GetAlpha() const { return BYTE(Argb >> AlphaShift); }
    BYTE GetA() const { return GetAlpha(); }
    // The cast to BYTE drops the higher channels, so no mask is needed: 0xFF123456 shifted by 16
    // is 0xFF12, which leaves 0x12.
    BYTE GetRed() const { return BYTE(Argb >> RedShift); }
    BYTE GetR() const { return GetRed(); }
    BYTE GetGreen() const { return BYTE(Argb >> GreenShift); }
    BYTE GetG() const { return GetGreen(); }
    BYTE GetBlue() const { return BYTE(Argb >> BlueShift); }
    BYTE GetB() const { return GetBlue(); }
    ARGB GetValue() const { return Argb; }
    void SetValue(ARGB argb) { Argb = argb; }
    // A COLORREF (0x00BBGGRR) becomes an opaque colour.
    void SetFromCOLORREF(COLORREF rgb) { Argb = MakeARGB(255, GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)); }
    // Alpha is lost and the byte order reverses: opaque red 0xFFFF0000 becomes 0x000000FF. A round
    // trip through SetFromCOLORREF therefore ends up opaque.
    COLORREF ToCOLORREF() const { return RGB(GetRed(), GetGreen(), GetBlue()); }

protected:
    ARGB Argb;
};

// --- Enumerations -----------------------------------------------------------------------------------------------
enum Unit {
    UnitWorld = 0,  // one world unit is one pixel: the layer has no page transform
    UnitDisplay = 1,
    UnitPixel = 2,
    UnitPoint = 3,
    UnitInch = 4,
    UnitDocument = 5,
    UnitMillimeter = 6,
};

// Graphics::SetSmoothingMode accepts everything from Default to AntiAlias8x8 by a range test, so
// the values must stay contiguous. Invalid is what the getter returns for an invalid graphics.
// AntiAlias and AntiAlias8x4 are the same value and cannot be separate cases of one switch.
enum SmoothingMode {
    SmoothingModeInvalid = -1,
    SmoothingModeDefault = 0,
    SmoothingModeHighSpeed = 1,
    SmoothingModeHighQuality = 2,
    SmoothingModeNone = 3,
    SmoothingModeAntiAlias = 4,
    SmoothingModeAntiAlias8x4 = SmoothingModeAntiAlias,
    SmoothingModeAntiAlias8x8 = 5,
};

// There is no invalid member, so the getter of an invalid graphics answers SystemDefault.
enum TextRenderingHint {
    TextRenderingHintSystemDefault = 0,
    TextRenderingHintSingleBitPerPixelGridFit = 1,
    TextRenderingHintSingleBitPerPixel = 2,
    TextRenderingHintAntiAliasGridFit = 3,
    TextRenderingHintAntiAlias = 4,
    TextRenderingHintClearTypeGridFit = 5,
};

enum CompositingMode {
    CompositingModeSourceOver = 0,
    CompositingModeSourceCopy = 1,
};

enum InterpolationMode {
    InterpolationModeInvalid = -1,
    InterpolationModeDefault = 0,
    InterpolationModeLowQuality = 1,
    InterpolationModeHighQuality = 2,
    InterpolationModeBilinear = 3,
    InterpolationModeBicubic = 4,
    InterpolationModeNearestNeighbor = 5,
    InterpolationModeHighQualityBilinear = 6,
    InterpolationModeHighQualityBicubic = 7,
};

// Where pixel centres lie: at integer world coordinates (Default, HighSpeed, None), so that a one-pixel line at
// an integer coordinate covers exactly one row; or at half coordinates (HighQuality, Half).
enum PixelOffsetMode {
    PixelOffsetModeInvalid = -1,
    PixelOffsetModeDefault = 0,
    PixelOffsetModeHighSpeed = 1,
    PixelOffsetModeHighQuality = 2,
    PixelOffsetModeNone = 3,
    PixelOffsetModeHalf = 4,
};

// Decides what counts as inside where outlines overlap: with two nested squares drawn in the same
// direction, Alternate leaves the inner one as a hole and Winding fills it.
enum FillMode {
    FillModeAlternate = 0,
    FillModeWinding = 1,
};

enum DashStyle {
    DashStyleSolid = 0,
    DashStyleDash = 1,
    DashStyleDot = 2,
    DashStyleDashDot = 3,
    DashStyleDashDotDot = 4,
    DashStyleCustom = 5,
};

enum PenAlignment {
    PenAlignmentCenter = 0,
    PenAlignmentInset = 1,
};

enum LineCap {
    LineCapFlat = 0,
    LineCapSquare = 1,
    LineCapRound = 2,
};

enum LineJoin {
    LineJoinMiter = 0,
    LineJoinBevel = 1,
    LineJoinRound = 2,
    LineJoinMiterClipped = 3,
};

enum WrapMode {
    WrapModeTile = 0,
    WrapModeTileFlipX = 1,
    WrapModeTileFlipY = 2,
    WrapModeTileFlipXY = 3,
    WrapModeClamp = 4,
};

enum LinearGradientMode {
    LinearGradientModeHorizontal = 0,
    LinearGradientModeVertical = 1,
    LinearGradientModeForwardDiagonal = 2,
    LinearGradientModeBackwardDiagonal = 3,
};

enum BrushType {
    BrushTypeSolidColor = 0,
    BrushTypeHatchFill = 1,
    BrushTypeTextureFill = 2,
    BrushTypePathGradient = 3,
    BrushTypeLinearGradient = 4,
};

// A fixed underlying type, so that an out-of-range value a caller casts in is a value the setters can refuse.
enum StringAlignment : int {
    StringAlignmentNear = 0,
    StringAlignmentCenter = 1,
    StringAlignmentFar = 2,
};

// Separate bits, to be combined with the | operator: NoWrap with LineLimit is 0x3000. The
// combination is an integer and needs a cast to become this type again.
enum StringFormatFlags {
    StringFormatFlagsDirectionRightToLeft = 0x00000001,
    StringFormatFlagsDirectionVertical = 0x00000002,
    StringFormatFlagsNoFitBlackBox = 0x00000004,
    StringFormatFlagsDisplayFormatControl = 0x00000020,
    StringFormatFlagsNoFontFallback = 0x00000400,
    StringFormatFlagsMeasureTrailingSpaces = 0x00000800,
    StringFormatFlagsNoWrap = 0x00001000,
    StringFormatFlagsLineLimit = 0x00002000,
    StringFormatFlagsNoClip = 0x00004000,
};

enum StringTrimming {
    StringTrimmingNone = 0,
    StringTrimmingCharacter = 1,
    StringTrimmingWord = 2,
    StringTrimmingEllipsisCharacter = 3,
    StringTrimmingEllipsisWord = 4,
    StringTrimmingEllipsisPath = 5,
};

// Bit flags: BoldItalic is Bold | Italic, and bold with underline is 5, a valid combination
// without a name of its own.
enum FontStyle {
    FontStyleRegular = 0,
    FontStyleBold = 1,
    FontStyleItalic = 2,
    FontStyleBoldItalic = 3,
    FontStyleUnderline = 4,
    FontStyleStrikeout = 8,
};

enum MatrixOrder {
    MatrixOrderPrepend = 0,
    MatrixOrderAppend = 1,
};

// Graphics::SetClip carries out Replace and Intersect and answers the other modes with
// NotImplemented.
enum CombineMode {
    CombineModeReplace = 0,
    CombineModeIntersect = 1,
    CombineModeUnion = 2,
    CombineModeXor = 3,
    CombineModeExclude = 4,
    CombineModeComplement = 5,
};

// The low three bits hold the kind of point and the top bit is a flag added to it: 0x83 is a
// Bezier point that also closes its subpath, and masking it with 0x07 gives back 3.
enum PathPointType : BYTE {
    PathPointTypeStart = 0,
    PathPointTypeLine = 1,
    PathPointTypeBezier = 3,
    PathPointTypePathTypeMask = 0x07,
    PathPointTypeCloseSubpath = 0x80,
};

// --- Pixel formats and locked bitmap data -----------------------------------------------------------------------
// 32 bits per pixel, straight alpha: byte order B, G, R, A in memory (one little-endian 0xAARRGGBB word).
constexpr PixelFormat PixelFormat32bppARGB = 0x0026200A;
// 32 bits per pixel, premultiplied alpha: the layer's own storage format.
constexpr PixelFormat PixelFormat32bppPARGB = 0x000E200B;
// 32 bits per pixel, opaque (the alpha byte is ignored).
constexpr PixelFormat PixelFormat32bppRGB = 0x00022009;

enum ImageLockMode {
    ImageLockModeRead = 0x0001,
    ImageLockModeWrite = 0x0002,
    ImageLockModeUserInputBuf = 0x0004,
};

struct TRAVIK_API BitmapData {
    UINT Width = 0;
    UINT Height = 0;
    // The distance in bytes between the starts of neighbouring rows, so row y begins y * Stride
    // bytes after Scan0. It need not equal Width times the pixel size.
    INT Stride = 0;
    // The type is written with its namespace because the field has the same name and hides it
    // inside the struct.
    Gdiplus::PixelFormat PixelFormat = 0;
    void* Scan0 = nullptr;
    UINT_PTR Reserved = 0;
};

}  // namespace Gdiplus
