// The test kit's session: a headless window-system session with GDI+ and the common controls started.
#include "TravikTesting.h"

#include "Gdiplus.h"
#include "HeadlessSession.h"
#include "WinUser.h"

#include <optional>

namespace Travik::Testing {

namespace {

// Left leaves the switch by break and shares the final return, so a value outside the enumeration
// also becomes the left button.
Backend::PointerButton NativeButton(Button button) {
    switch (button) {
        case Button::Right:
            return Backend::PointerButton::Right;
        case Button::Middle:
            return Backend::PointerButton::Middle;
        case Button::Left:
            break;
    }
    return Backend::PointerButton::Left;
}

// The sizes and the dpi are passed on as given; nothing is clamped here.
Backend::HeadlessOptions NativeOptions(const SessionOptions& options) {
    Backend::HeadlessOptions native;
    native.screen = {options.screenWidth, options.screenHeight};
    native.dpi = options.dpi;
    return native;
}

}  // namespace

// The session is built in State's initializer, so the window system exists before the body of
// Session's constructor starts GDI+. It ends when state_ is destroyed, which happens after the
// body of ~Session has run.
struct Session::State {
    explicit State(const SessionOptions& options) : session(NativeOptions(options)) {}
    Win32::HeadlessSession session;
    ULONG_PTR gdiplusToken = 0;
};

Session::Session(const SessionOptions& options) : state_(std::make_unique<State>(options)) {
    Gdiplus::GdiplusStartupInput input;
    // The token is kept in State because GdiplusShutdown needs the same value in the destructor.
    Gdiplus::GdiplusStartup(&state_->gdiplusToken, &input, nullptr);
    // The structure carries its own size as the first member, and the class flags follow it.
    INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
}

Session::~Session() {
    // Windows the test left are destroyed while GDI+ still runs: their destruction may paint or free drawing
    // objects.
    for (HWND top = GetTopWindow(nullptr); top != nullptr; top = GetTopWindow(nullptr)) {
        // The loop asks for the top window afresh each time, since destroying one window can take
        // others with it and a remembered handle could be stale. A window that cannot be destroyed
        // would come back as the top one forever, so a failure ends the loop.
        if (!DestroyWindow(top)) {
            break;
        }
    }
    // Handles what the destruction left in the queue while drawing objects can still be used.
    state_->session.runUntilIdle();
    Gdiplus::GdiplusShutdown(state_->gdiplusToken);
}

bool Session::runUntilIdle() {
    return state_->session.runUntilIdle();
}
void Session::advance(std::uint64_t ms) {
    state_->session.advance(ms);
}
std::uint64_t Session::now() const {
    return state_->session.driver().nowMs();
}
bool Session::quitSeen() const {
    return state_->session.quitSeen();
}
int Session::quitCode() const {
    return state_->session.quitCode();
}

void Session::moveTo(POINT screen) {
    state_->session.moveTo(screen);
}
void Session::moveTo(HWND hwnd, POINT client) {
    state_->session.moveTo(hwnd, client);
}
void Session::press(Button button) {
    state_->session.press(NativeButton(button));
}
void Session::release(Button button) {
    state_->session.release(NativeButton(button));
}
void Session::click(HWND hwnd, POINT client, Button button) {
    state_->session.click(hwnd, client, NativeButton(button));
}
void Session::keyDown(int virtualKey) {
    state_->session.keyDown(virtualKey);
}
void Session::keyUp(int virtualKey) {
    state_->session.keyUp(virtualKey);
}
void Session::key(int virtualKey) {
    state_->session.key(virtualKey);
}
void Session::type(const std::wstring& text) {
    state_->session.type(text);
}

std::uint32_t Session::pixel(POINT screen) const {
    return state_->session.pixel(screen);
}
std::uint32_t Session::pixel(HWND hwnd, POINT client) const {
    return state_->session.pixel(hwnd, client);
}
bool Session::savePng(const std::string& path) const {
    return state_->session.saveScreen(path);
}

}  // namespace Travik::Testing
