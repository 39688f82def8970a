// InitCommonControlsEx: registers the classes that the common controls add to the standard ones.

#include "StandardClasses.h"
#include "WinUser.h"

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
    if (init == nullptr || init->dwSize < sizeof(INITCOMMONCONTROLSEX)) {
        return FALSE;
    }
    travik::controls::EnsureStandardClasses();
    if ((init->dwICC & (ICC_BAR_CLASSES | ICC_WIN95_CLASSES)) != 0) {
        travik::controls::EnsureTrackbarClass();
    }
    return TRUE;
}
