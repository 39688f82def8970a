#pragma once
// Font families and fonts.
//
// A family name resolves through fontconfig to an installed family: the family itself, a metric-compatible alias
// ("Arial" to Liberation Sans, "Palatino Linotype" to URW P052) or one of a few well-known substitutes ("Verdana"
// to DejaVu Sans, "MS Shell Dlg" to Liberation Sans). A FontFamily of a name that resolves to none of these is
// invalid (FontFamilyNotFound); a Font made from such a name uses the generic sans-serif family instead.
// Resolutions are cached in the layer's context, so making a Font for every text stays cheap.

#include "TravikExport.h"
#include "GdiplusBase.h"
#include "GdiplusTypes.h"

#include <memory>
#include <string>

namespace Gdiplus {

class Graphics;
class FontCollection;

namespace detail {
struct FamilyRecord;
class Context;
}  // namespace detail

class TRAVIK_API FontFamily : public GdiplusBase {
public:
    FontFamily();  // invalid until assigned
    explicit FontFamily(const WCHAR* name, const FontCollection* fontCollection = nullptr);
    FontFamily(const FontFamily&) = default;
    FontFamily& operator=(const FontFamily&) = default;
    ~FontFamily();

    static const FontFamily* GenericSansSerif();
    static const FontFamily* GenericSerif();
    static const FontFamily* GenericMonospace();

    FontFamily* Clone() const;
    Status GetLastStatus() const;
    BOOL IsAvailable() const;
    BOOL IsStyleAvailable(INT style) const;
    // The installed family's name (for "Arial", the family that stands in for it), at most LF_FACESIZE - 1
    // characters and a terminating zero.
    Status GetFamilyName(WCHAR name[LF_FACESIZE], LANGID language = LANG_NEUTRAL) const;

    // Design metrics in font units of an em of GetEmHeight units.
    UINT16 GetEmHeight(INT style) const;
    UINT16 GetCellAscent(INT style) const;
    UINT16 GetCellDescent(INT style) const;
    UINT16 GetLineSpacing(INT style) const;

    // The resolution behind the family, for the layer's own code; null when invalid.
    const std::shared_ptr<const detail::FamilyRecord>& Record() const { return record_; }

private:
    friend class Font;
    friend class detail::Context;
    explicit FontFamily(std::shared_ptr<const detail::FamilyRecord> record);
    Status setStatus(Status status) const;

    std::shared_ptr<const detail::FamilyRecord> record_;
    mutable Status lastStatus_ = Ok;
};

class TRAVIK_API Font : public GdiplusBase {
public:
    // A name that does not resolve gives a font of the generic sans-serif family. A negative, zero or non-finite
    // size gives an invalid font (InvalidParameter).
    Font(const WCHAR* familyName, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint,
         const FontCollection* fontCollection = nullptr);
    Font(const FontFamily* family, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint);
    Font(const Font&) = default;
    Font& operator=(const Font&) = default;
    ~Font();

    Font* Clone() const;
    Status GetLastStatus() const;
    BOOL IsAvailable() const;
    Status GetFamily(FontFamily* family) const;
    REAL GetSize() const;
    INT GetStyle() const;
    Unit GetUnit() const;

    // The line spacing in pixels on the graphics (at its vertical resolution), or at a resolution in dpi.
    REAL GetHeight(const Graphics* graphics) const;
    REAL GetHeight(REAL dpi) const;

    // The em size in pixels at a vertical resolution.
    REAL PixelSize(REAL dpi) const;
    const std::shared_ptr<const detail::FamilyRecord>& Record() const { return record_; }

private:
    Status setStatus(Status status) const;
    void init(std::shared_ptr<const detail::FamilyRecord> record, REAL emSize, INT style, Unit unit);

    std::shared_ptr<const detail::FamilyRecord> record_;
    REAL emSize_ = 0;
    INT style_ = FontStyleRegular;
    Unit unit_ = UnitPoint;
    mutable Status lastStatus_ = Ok;
};

}  // namespace Gdiplus
