#pragma once
// The image base class: something with pixels that Graphics can draw and draw into.

#include "TravikExport.h"
#include "GdiplusBase.h"
#include "GdiplusTypes.h"

#include <memory>

namespace Gdiplus {

namespace detail {
struct ImageStore;
}

class TRAVIK_API Image : public GdiplusBase {
public:
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // 0 for an invalid image.
    UINT GetWidth() const;
    UINT GetHeight() const;
    PixelFormat GetPixelFormat() const;
    REAL GetHorizontalResolution() const;
    REAL GetVerticalResolution() const;
    Status GetLastStatus() const;

    // The pixels, for the layer's own code, with any drawing the image holds back done; null for an invalid image.
    detail::ImageStore* Store() const;
    // The same with held-back drawing left as it is, for code that reads no pixels or sees to it itself.
    detail::ImageStore* StoreAsRecorded() const { return store_.get(); }

protected:
    Image();
    Status setStatus(Status status) const;
    void invalidate(Status status);

    std::unique_ptr<detail::ImageStore> store_;
    Status constructStatus_ = Ok;
    mutable Status lastStatus_ = Ok;
};

}  // namespace Gdiplus
