#include "GdiplusBase.h"

#include <atomic>

namespace Gdiplus {
namespace {
std::atomic<std::size_t>& liveCount() {
    static std::atomic<std::size_t> count{0};
    return count;
}
}  // namespace

GdiplusBase::GdiplusBase() {
    ++liveCount();
}
GdiplusBase::GdiplusBase(const GdiplusBase&) {
    ++liveCount();
}
GdiplusBase::~GdiplusBase() {
    --liveCount();
}
std::size_t DebugLiveObjectCount() {
    return liveCount();
}

}  // namespace Gdiplus
