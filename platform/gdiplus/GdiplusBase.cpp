/*
 * Default and copy construction both report to the one shared Context and destruction reports
 * back, keeping the live count balanced.
 */
#include "GdiplusBase.h"

#include "internal/Context.h"

namespace Gdiplus {

GdiplusBase::GdiplusBase() {
    detail::Context::Get().ObjectMade();
}
GdiplusBase::GdiplusBase(const GdiplusBase&) {
    detail::Context::Get().ObjectMade();
}
GdiplusBase::~GdiplusBase() {
    detail::Context::Get().ObjectGone();
}

std::size_t DebugLiveObjectCount() {
    return detail::Context::Get().LiveObjects();
}

}  // namespace Gdiplus
