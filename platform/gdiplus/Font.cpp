// Font families resolved through the layer's cache, and fonts with their sizes in pixels and line heights.
//
// Sections: FontFamily; Font.

#include "Font.h"

#include "Graphics.h"
#include "internal/Context.h"

#include <algorithm>
#include <cmath>

namespace Gdiplus {
namespace {

// Design metrics are reported for an em of this many units, as for common outline fonts.
constexpr UINT16 kEmUnits = 2048;

// Gives null for a null or empty name without asking the context, so callers test one pointer for
// every kind of failure.
std::shared_ptr<const detail::FamilyRecord> Resolve(const WCHAR* name) {
    if (name == nullptr || *name == 0) {
        return nullptr;
    }
    return detail::Context::Get().ResolveFamily(name);
}

}  // namespace

// --- FontFamily -------------------------------------------------------------------------------------------------
FontFamily::FontFamily() : lastStatus_(InvalidParameter) {}

// The collection argument is ignored. A null record_ covers two failures, so the name is looked at
// again to tell a missing name from one that did not resolve.
FontFamily::FontFamily(const WCHAR* name, const FontCollection*) : record_(Resolve(name)) {
    if (!record_) {
        lastStatus_ = (name == nullptr || *name == 0) ? InvalidParameter : FontFamilyNotFound;
    }
}

FontFamily::FontFamily(std::shared_ptr<const detail::FamilyRecord> record) : record_(std::move(record)) {}

FontFamily::~FontFamily() = default;

// The context keeps this object, so callers must not delete it, unlike the result of Clone.
const FontFamily* FontFamily::GenericSansSerif() {
    return detail::Context::Get().GenericFamilyObject(detail::GenericFamily::SansSerif);
}
const FontFamily* FontFamily::GenericSerif() {
    return detail::Context::Get().GenericFamilyObject(detail::GenericFamily::Serif);
}
const FontFamily* FontFamily::GenericMonospace() {
    return detail::Context::Get().GenericFamilyObject(detail::GenericFamily::Monospace);
}

// The copy shares the same record and carries over any unread status; the caller owns it.
FontFamily* FontFamily::Clone() const {
    return new FontFamily(*this);
}

// Keeps failures only, so a later success does not wipe out an error that nobody has read yet.
Status FontFamily::setStatus(Status status) const {
    if (status != Ok) {
        lastStatus_ = status;
    }
    return status;
}

// Reading resets the status: after a failed construction the first call gives the error and the
// second gives Ok, while IsAvailable still gives FALSE.
Status FontFamily::GetLastStatus() const {
    Status s = lastStatus_;
    lastStatus_ = Ok;
    return s;
}

BOOL FontFamily::IsAvailable() const {
    return record_ ? TRUE : FALSE;
}

// Pango makes bold and italic faces from the regular one where a family lacks them.
BOOL FontFamily::IsStyleAvailable(INT) const {
    return IsAvailable();
}

Status FontFamily::GetFamilyName(WCHAR name[LF_FACESIZE], LANGID) const {
    if (name == nullptr) {
        return setStatus(InvalidParameter);
    }
    // Emptied before the record check, so an invalid family leaves a terminated empty string, not
    // old buffer contents.
    name[0] = 0;
    if (!record_) {
        return setStatus(InvalidParameter);
    }
    // One place is held back for the terminating zero, so a longer name is cut off.
    size_t n = std::min(record_->name.size(), size_t(LF_FACESIZE - 1));
    std::copy_n(record_->name.data(), n, name);
    name[n] = 0;
    return Ok;
}

UINT16 FontFamily::GetEmHeight(INT) const {
    return record_ ? kEmUnits : 0;
}

UINT16 FontFamily::GetCellAscent(INT style) const {
    if (!record_) {
        return 0;
    }
    // The face is measured at kEmUnits pixels per em, so one pixel equals one design unit and the
    // ascent needs only rounding, no scaling.
    return UINT16(std::lround(detail::Context::Get().FaceFor(*record_, style, kEmUnits).ascent));
}

UINT16 FontFamily::GetCellDescent(INT style) const {
    if (!record_) {
        return 0;
    }
    return UINT16(std::lround(detail::Context::Get().FaceFor(*record_, style, kEmUnits).descent));
}

UINT16 FontFamily::GetLineSpacing(INT style) const {
    if (!record_) {
        return 0;
    }
    const detail::Face& face = detail::Context::Get().FaceFor(*record_, style, kEmUnits);
    // The sum is rounded once, so it can differ by one from GetCellAscent plus GetCellDescent:
    // 1900.4 and 500.4 give 2401 here, but 1900 + 500 = 2400 there.
    return UINT16(std::lround(face.ascent + face.descent));
}

// --- Font -------------------------------------------------------------------------------------------------------
Font::Font(const WCHAR* familyName, REAL emSize, INT style, Unit unit, const FontCollection*) {
    auto record = Resolve(familyName);
    if (!record) {
        record = detail::Context::Get().Generic(detail::GenericFamily::SansSerif);
    }
    init(std::move(record), emSize, style, unit);
}

Font::Font(const FontFamily* family, REAL emSize, INT style, Unit unit) {
    // There is no fallback family here, unlike in the constructor from a name: an invalid family
    // gives an invalid font.
    if (family == nullptr || !family->Record()) {
        lastStatus_ = InvalidParameter;
        return;
    }
    init(family->Record(), emSize, style, unit);
}

void Font::init(std::shared_ptr<const detail::FamilyRecord> record, REAL emSize, INT style, Unit unit) {
    // Fonts measure in world units, pixels, points and the physical units; a display unit has no meaning here.
    bool unitOk = unit >= UnitWorld && unit <= UnitMillimeter && unit != UnitDisplay;
    // NaN would pass the emSize <= 0 test, so isfinite has to catch it. Returning before any
    // member is set leaves record_ null, which is how the other methods recognise an invalid font.
    if (!std::isfinite(emSize) || emSize <= 0 || !unitOk) {
        lastStatus_ = InvalidParameter;
        return;
    }
    record_ = std::move(record);
    emSize_ = emSize;
    // Other style bits are dropped silently, not refused.
    style_ = style & (FontStyleBoldItalic | FontStyleUnderline | FontStyleStrikeout);
    unit_ = unit;
}

Font::~Font() = default;

Font* Font::Clone() const {
    return new Font(*this);
}

Status Font::setStatus(Status status) const {
    if (status != Ok) {
        lastStatus_ = status;
    }
    return status;
}

Status Font::GetLastStatus() const {
    Status s = lastStatus_;
    lastStatus_ = Ok;
    return s;
}

BOOL Font::IsAvailable() const {
    return record_ ? TRUE : FALSE;
}

Status Font::GetFamily(FontFamily* family) const {
    if (family == nullptr || !record_) {
        return setStatus(InvalidParameter);
    }
    *family = FontFamily(record_);
    return Ok;
}

REAL Font::GetSize() const {
    return emSize_;
}
INT Font::GetStyle() const {
    return style_;
}
Unit Font::GetUnit() const {
    return unit_;
}

// For example, 12 points at 96 dpi are 12 * 96 / 72 = 16 pixels, and 25.4 millimetres are 96.
REAL Font::PixelSize(REAL dpi) const {
    switch (unit_) {
        case UnitPoint:
            return emSize_ * dpi / 72.0f;
        case UnitInch:
            return emSize_ * dpi;
        case UnitDocument:
            return emSize_ * dpi / 300.0f;
        case UnitMillimeter:
            return emSize_ * dpi / 25.4f;
        default:
            return emSize_;  // world units and pixels
    }
}

REAL Font::GetHeight(REAL dpi) const {
    if (!record_ || !std::isfinite(dpi) || dpi <= 0) {
        setStatus(InvalidParameter);
        return 0;
    }
    // The face is asked for at the pixel size, so the result needs no scaling: a 12 point font at
    // 96 dpi is measured at 16 pixels.
    const detail::Face& face = detail::Context::Get().FaceFor(*record_, style_, PixelSize(dpi));
    return REAL(face.ascent + face.descent);
}

REAL Font::GetHeight(const Graphics* graphics) const {
    if (graphics == nullptr) {
        setStatus(InvalidParameter);
        return 0;
    }
    return GetHeight(graphics->GetDpiY());
}

}  // namespace Gdiplus
