// A program whose X server goes away: its message loop ends, it says why on stderr and exits with an error,
// instead of hanging or being killed inside Xlib.

// GoogleTest comes before every X header: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>

#include "Windows.h"
#include "WindowSystem.h"

#include "XvfbServer.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace x11test {
namespace {

LRESULT PlainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The child: a window on the display, then the ordinary message loop; its exit code is the loop's result as a
// Win32 program would return it from main.
[[noreturn]] void RunProgram(const std::string& display, int readyFd) {
    std::unique_ptr<Backend::Driver> driver = Backend::CreateX11Driver(display.c_str());
    if (driver == nullptr) {
        _exit(100);
    }
    Win32::UseDriver(std::move(driver));
    WNDCLASSW wc{};
    wc.lpfnWndProc = PlainWindowProc;
    wc.lpszClassName = L"LostDisplayWindow";
    RegisterClassW(&wc);
    CreateWindowExW(0, wc.lpszClassName, L"lost", WS_POPUP | WS_VISIBLE, 10, 10, 100, 100, nullptr, nullptr, nullptr,
                    nullptr);
    // One round of the loop, so that the window is really on the server before the parent pulls the plug.
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&msg);
    }
    if (write(readyFd, "r", 1) != 1) {
        _exit(101);
    }
    BOOL result = 0;
    while ((result = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    const int code = result < 0 ? 1 : static_cast<int>(msg.wParam);
    // Ending the session on a dead display must not hang or crash either.
    Win32::ShutdownWindowSystem();
    _exit(code);
}

bool WaitReadable(int fd, int timeoutMs) {
    pollfd readable{fd, POLLIN, 0};
    return poll(&readable, 1, timeoutMs) > 0;
}

TEST(X11LostDisplayTest, TheLoopEndsWithAMessageAndAnErrorExit) {
    if (XvfbServer::FindProgram().empty()) {
        GTEST_SKIP() << "Xvfb is not installed; the x11 tests need it (Debian: apt-get install xvfb)";
    }
    std::string whyNot;
    std::unique_ptr<XvfbServer> server = XvfbServer::Start({}, &whyNot);
    ASSERT_NE(server, nullptr) << whyNot;

    int ready[2];
    int errors[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(errors), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        close(errors[0]);
        dup2(errors[1], STDERR_FILENO);
        RunProgram(server->display(), ready[1]);
    }
    close(ready[1]);
    close(errors[1]);
    ASSERT_TRUE(WaitReadable(ready[0], 20000)) << "the program did not start";

    server->Kill();

    // The program must end by itself; a hang is a failure, not a wait for the test's time-out.
    int status = 0;
    pid_t ended = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((ended = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the program hung after its display was lost";
    }
    std::string stderrText;
    char buffer[512];
    ssize_t got = 0;
    while (WaitReadable(errors[0], 0) && (got = read(errors[0], buffer, sizeof buffer)) > 0) {
        stderrText.append(buffer, static_cast<std::size_t>(got));
    }
    close(ready[0]);
    close(errors[0]);

    ASSERT_TRUE(WIFEXITED(status)) << "the program was killed by signal " << WTERMSIG(status);
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_LT(WEXITSTATUS(status), 100) << "the program did not get as far as its loop";
    EXPECT_NE(stderrText.find("lost the connection to the X display"), std::string::npos) << stderrText;
}

}  // namespace
}  // namespace x11test
