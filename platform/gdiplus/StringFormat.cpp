// String formats: flags, alignments and trimming, validated as they are set.

#include "StringFormat.h"

#include "internal/Context.h"

namespace Gdiplus {
namespace {

// Stores text layout settings, refusing alignments and trimmings outside their enum ranges and
// keeping the old value when it does. As with pens, the last failure is held until GetLastStatus
// reads and clears it. The shared generic formats come from detail::Context.
bool ValidAlignment(StringAlignment a) {
    return a >= StringAlignmentNear && a <= StringAlignmentFar;
}

}  // namespace

StringFormat::StringFormat(INT formatFlags, LANGID language) : flags_(formatFlags), language_(language) {}

StringFormat::StringFormat(const StringFormat* format) : flags_(0), language_(LANG_NEUTRAL) {
    // A null source still leaves a usable object with default settings; only the status tells of
    // it.
    if (format == nullptr) {
        lastStatus_ = InvalidParameter;
        return;
    }
    // The settings are copied but not the source's pending status, unlike in the defaulted copy
    // constructor.
    flags_ = format->flags_;
    language_ = format->language_;
    alignment_ = format->alignment_;
    lineAlignment_ = format->lineAlignment_;
    trimming_ = format->trimming_;
}

StringFormat::~StringFormat() = default;

const StringFormat* StringFormat::GenericDefault() {
    return detail::Context::Get().GenericFormat(false);
}
const StringFormat* StringFormat::GenericTypographic() {
    return detail::Context::Get().GenericFormat(true);
}

StringFormat* StringFormat::Clone() const {
    // Goes through the pointer constructor, so a clone starts with status Ok. The caller owns it.
    return new StringFormat(this);
}

Status StringFormat::setStatus(Status status) const {
    // An Ok result never overwrites a stored failure.
    if (status != Ok) {
        lastStatus_ = status;
    }
    return status;
}

Status StringFormat::GetLastStatus() const {
    Status s = lastStatus_;
    lastStatus_ = Ok;
    return s;
}

Status StringFormat::SetFormatFlags(INT flags) {
    // Any bits are accepted unchecked; readers test the flags they know.
    flags_ = flags;
    return Ok;
}

INT StringFormat::GetFormatFlags() const {
    return flags_;
}

Status StringFormat::SetAlignment(StringAlignment align) {
    if (!ValidAlignment(align)) {
        return setStatus(InvalidParameter);
    }
    alignment_ = align;
    return Ok;
}

StringAlignment StringFormat::GetAlignment() const {
    return alignment_;
}

Status StringFormat::SetLineAlignment(StringAlignment align) {
    if (!ValidAlignment(align)) {
        return setStatus(InvalidParameter);
    }
    lineAlignment_ = align;
    return Ok;
}

StringAlignment StringFormat::GetLineAlignment() const {
    return lineAlignment_;
}

Status StringFormat::SetTrimming(StringTrimming trimming) {
    if (trimming < StringTrimmingNone || trimming > StringTrimmingEllipsisPath) {
        return setStatus(InvalidParameter);
    }
    trimming_ = trimming;
    return Ok;
}

StringTrimming StringFormat::GetTrimming() const {
    return trimming_;
}

}  // namespace Gdiplus
