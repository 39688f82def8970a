// System information: the work area, metrics and colours, the clock, and the last error.
#include "internal/Internal.h"

#include <cmath>

namespace Win32::detail {

// Only stores the code; the caller still returns its own failure value. Successful calls here
// leave the old code in place, so it means something only right after a reported failure.
void Fail(DWORD error) {
    System().lastError = error;
}

}  // namespace Win32::detail

using namespace Win32::detail;

namespace {

// A metric given for 96 dots per inch, at the driver's resolution.
int Scaled(int pixelsAt96) {
    int dpi = System().driver().dpi();
    // Dividing by a double keeps the fraction for lround: 16 at 100 dpi is 1600 / 96 = 16.67,
    // giving 17.
    return static_cast<int>(std::lround(pixelsAt96 * dpi / double(USER_DEFAULT_SCREEN_DPI)));
}

}  // namespace

BOOL SystemParametersInfoW(UINT action, UINT, LPVOID pvParam, UINT) {
    if (action != SPI_GETWORKAREA || pvParam == nullptr) {
        Fail(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The driver gives origin and size, RECT wants edges: (0, 30) sized 1920 x 1050 becomes {0,
    // 30, 1920, 1080}.
    Backend::Rect work = System().driver().workArea();
    *static_cast<RECT*>(pvParam) = {work.x, work.y, work.x + work.width, work.y + work.height};
    return TRUE;
}

int GetSystemMetrics(int index) {
    WindowSystem& ws = System();
    switch (index) {
        case SM_CXSCREEN:
            return ws.driver().screenSize().width;
        case SM_CYSCREEN:
            return ws.driver().screenSize().height;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return 1;
        case SM_CYCAPTION:
            return 0;  // captions belong to the native window manager, outside the window
        case SM_CXICON:
        case SM_CYICON:
        case SM_CXCURSOR:
        case SM_CYCURSOR:
            return Scaled(32);
        case SM_CXSMICON:
        case SM_CYSMICON:
            return Scaled(16);
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK:
            return 4;
        // An unknown index sets no error, so its 0 looks the same as the caption's.
        default:
            return 0;
    }
}

DWORD GetSysColor(int index) {
    switch (index) {
        case COLOR_WINDOW:
            return RGB(255, 255, 255);
        case COLOR_WINDOWTEXT:
            return RGB(0, 0, 0);
        case COLOR_BTNFACE:
            return RGB(240, 240, 240);
        case COLOR_HIGHLIGHT:
            return RGB(0, 120, 215);
        default:
            return RGB(192, 192, 192);
    }
}

DWORD GetTickCount() {
    // The cast keeps the low 32 bits, so the count wraps after about 49.7 days. Unsigned
    // subtraction survives that: 0x10 - 0xFFFFFFF0 is 32 ms.
    return static_cast<DWORD>(System().now());
}

DWORD GetLastError() {
    // Without a session there is no stored code, and the result is ERROR_SUCCESS.
    WindowSystem* ws = SystemIfRunning();
    return ws != nullptr ? ws->lastError : ERROR_SUCCESS;
}

void SetLastError(DWORD error) {
    System().lastError = error;
}
