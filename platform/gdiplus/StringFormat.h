#pragma once
// How text is laid out in a rectangle: flags, horizontal alignment, line (vertical) alignment and trimming.
// Copyable, so that a control can hold one by value.

#include "TravikExport.h"
#include "GdiplusBase.h"
#include "GdiplusTypes.h"

namespace Gdiplus {

class TRAVIK_API StringFormat : public GdiplusBase {
public:
    explicit StringFormat(INT formatFlags = 0, LANGID language = LANG_NEUTRAL);
    explicit StringFormat(const StringFormat* format);
    StringFormat(const StringFormat&) = default;
    StringFormat& operator=(const StringFormat&) = default;
    ~StringFormat();

    static const StringFormat* GenericDefault();
    static const StringFormat* GenericTypographic();

    StringFormat* Clone() const;
    Status GetLastStatus() const;

    Status SetFormatFlags(INT flags);
    INT GetFormatFlags() const;
    Status SetAlignment(StringAlignment align);
    StringAlignment GetAlignment() const;
    Status SetLineAlignment(StringAlignment align);
    StringAlignment GetLineAlignment() const;
    Status SetTrimming(StringTrimming trimming);
    StringTrimming GetTrimming() const;
    LANGID GetLanguage() const { return language_; }

private:
    Status setStatus(Status status) const;

    INT flags_;
    LANGID language_;
    StringAlignment alignment_ = StringAlignmentNear;
    StringAlignment lineAlignment_ = StringAlignmentNear;
    StringTrimming trimming_ = StringTrimmingCharacter;
    mutable Status lastStatus_ = Ok;
};

}  // namespace Gdiplus
