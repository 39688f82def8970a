/*
 * Pumps the thread's messages until the hooks report the end or WM_QUIT arrives. The end is tested
 * before each message, so a handler can finish the loop.
 */
#include "ModalLoop.h"

namespace travik::controls {

LoopEnd RunModalLoop(HWND owner, WPARAM idleReason, HWND idleWindow, const ModalLoopHooks& hooks) {
    bool idleSent = false;
    while (!hooks.finished()) {
        MSG msg{};
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!idleSent && owner != nullptr && IsWindow(owner)) {
                // One idle notice per quiet spell: the flag is reset once a message arrives. The
                // notice may itself finish the loop, hence the new test before blocking.
                idleSent = true;
                SendMessageW(owner, WM_ENTERIDLE, idleReason, reinterpret_cast<LPARAM>(idleWindow));
                continue;
            }
            BOOL got = GetMessageW(&msg, nullptr, 0, 0);
            if (got == -1) {
                return LoopEnd::Quit;
            }
            if (got == 0) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                return LoopEnd::Quit;
            }
        }
        idleSent = false;
        if (msg.message == WM_QUIT) {
            // Posted again so that an enclosing loop also ends.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return LoopEnd::Quit;
        }
        if (hooks.filter && hooks.filter(msg)) {
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return LoopEnd::Finished;
}

}  // namespace travik::controls
