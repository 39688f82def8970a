// The demonstration tests' session: headless window system, resources, common controls and GDI+.

#include "DemoSession.h"

#include "DemoResources.h"
#include "Gdiplus.h"
#include "WinUser.h"

namespace TravikTest {

DemoSession::DemoSession() {
    TravikDemo::RegisterDemoResources();
    INITCOMMONCONTROLSEX controls = {sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    Gdiplus::GdiplusStartupInput startup;
    Gdiplus::GdiplusStartup(&gdiplusToken_, &startup, nullptr);
}

DemoSession::~DemoSession() {
    Gdiplus::GdiplusShutdown(gdiplusToken_);
}

}  // namespace TravikTest
