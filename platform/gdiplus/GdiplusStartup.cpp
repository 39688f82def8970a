#include "GdiplusStartup.h"

#include "internal/Context.h"

namespace Gdiplus {

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output) {
    if (token == nullptr || input == nullptr) {
        return InvalidParameter;
    }
    if (input->GdiplusVersion != 1) {
        return UnsupportedGdiplusVersion;
    }
    if (output != nullptr) {
        // There is no background thread to hook into a caller's message loop.
        output->NotificationHook = nullptr;
        output->NotificationUnhook = nullptr;
    }
    return detail::Context::Get().Startup(token);
}

void GdiplusShutdown(ULONG_PTR token) {
    detail::Context::Get().Shutdown(token);
}

}  // namespace Gdiplus
