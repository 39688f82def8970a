/*
 * Launches Xvfb as a child process and owns it until it ends. Start finds the program, forks, and
 * reads the display number from a pipe; only a complete line yields an object, which then holds
 * the pid. Kill ends and reaps that child and sets pid_ to -1, so the destructor may follow an
 * explicit Kill.
 */
#include "XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

namespace x11test {
namespace {

// How long Xvfb may take to announce its display; a loaded CI machine needs a few seconds.
constexpr int kStartTimeoutMs = 20000;

}  // namespace

std::string XvfbServer::FindProgram() {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // An empty PATH entry means the current directory: "/usr/bin::/bin" tries /usr/bin/Xvfb,
        // ./Xvfb and /bin/Xvfb in turn.
        const std::string candidate = (dir.empty() ? "." : dir) + "/Xvfb";
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

std::unique_ptr<XvfbServer> XvfbServer::Start(const XvfbOptions& options, std::string* whyNot) {
    const std::string program = FindProgram();
    if (program.empty()) {
        *whyNot = "Xvfb is not installed";
        return nullptr;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        *whyNot = std::string("pipe: ") + std::strerror(errno);
        return nullptr;
    }
    const std::string screen = std::to_string(options.width) + "x" + std::to_string(options.height) + "x24";
    // The pipe is made without close-on-exec, so the write end keeps this number in the child
    // through fork and execv.
    const std::string displayFd = std::to_string(fds[1]);
    const std::string dpi = std::to_string(options.dpi);
    const pid_t pid = fork();
    if (pid < 0) {
        *whyNot = std::string("fork: ") + std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return nullptr;
    }
    if (pid == 0) {
        // The server writes the display number it chose to the pipe (-displayfd) once it listens. It ends with
        // the test process, also when that is killed.
        close(fds[0]);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int devNull = open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            dup2(devNull, STDIN_FILENO);
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        std::vector<const char*> argv{program.c_str(), "-displayfd", displayFd.c_str(), "-screen",   "0",
                                      screen.c_str(),  "-dpi",       dpi.c_str(),       "-nolisten", "tcp",
                                      "-noreset",      nullptr};
        execv(program.c_str(), const_cast<char* const*>(argv.data()));
        // Reached only if execv fails; _exit skips the exit handlers and stdio buffers copied from
        // the test process.
        _exit(127);
    }
    // With the parent's copy closed, read returns 0 once the child has exited, so a failed execv
    // ends the loop below without waiting out the timeout.
    close(fds[1]);
    std::string number;
    pollfd readable{fds[0], POLLIN, 0};
    // One read may deliver only part of the number: "1" and then "02\n" make 102, and the newline
    // marks it as complete.
    while (number.find('\n') == std::string::npos) {
        if (poll(&readable, 1, kStartTimeoutMs) <= 0) {
            break;
        }
        char buffer[32];
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        number.append(buffer, static_cast<std::size_t>(got));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        *whyNot = "Xvfb did not announce a display";
        return nullptr;
    }
    number.erase(number.find('\n'));
    return std::unique_ptr<XvfbServer>(new XvfbServer(pid, ":" + number));
}

XvfbServer::~XvfbServer() {
    Kill();
}

void XvfbServer::Kill() {
    if (pid_ <= 0) {
        return;
    }
    // SIGTERM lets the server remove its socket and lock file; clients see their connection close either way.
    kill(pid_, SIGTERM);
    // Up to 500 checks, 10 ms apart, give the server about 5 seconds before SIGKILL; a successful
    // waitpid also reaps it.
    for (int i = 0; i < 500; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        usleep(10000);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

}  // namespace x11test
