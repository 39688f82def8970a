// Starting, waiting for and ending the build's programs from tests.

#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>

// Start forks a child whose environment, descriptors and standard streams are set up before exec,
// and hands back an object that owns the pid and the read end of the optional stderr pipe. TryWait
// is the polling primitive beneath Wait and the destructor; it reaps the child and keeps the
// decoded status, so later calls answer from that copy. Destruction ends a child that is still
// running, then closes the pipe.
extern char** environ;

namespace TravikTest {

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The condition gets one last check after the limit, so a change during the final sleep still
    // counts, and a limit of zero still tests once.
    return condition();
}
namespace {

std::vector<std::string> MergedEnvironment(const std::vector<std::string>& changes) {
    std::vector<std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        merged.emplace_back(*entry);
    }
    for (const std::string& change : changes) {
        // The name keeps its equals sign, so a change to A= replaces A=1 but leaves AB=2 alone. A
        // change that is nothing but the name has the same length as it and is therefore only
        // erased.
        const std::string name = change.substr(0, change.find('=') + 1);
        std::erase_if(merged, [&](const std::string& e) { return e.compare(0, name.size(), name) == 0; });
        if (change.size() > name.size()) {
            merged.push_back(change);
        }
    }
    return merged;
}

int DecodeStatus(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

std::optional<ChildProcess> ChildProcess::Start(const std::vector<std::string>& argv,
                                                const std::vector<std::string>& environment,
                                                const std::vector<int>& keepFds, bool captureStderr) {
    if (argv.empty()) {
        return std::nullopt;
    }
    const std::vector<std::string> env = MergedEnvironment(environment);
    std::vector<char*> argvPointers, envPointers;
    for (const std::string& a : argv) {
        argvPointers.push_back(const_cast<char*>(a.c_str()));
    }
    argvPointers.push_back(nullptr);
    for (const std::string& e : env) {
        envPointers.push_back(const_cast<char*>(e.c_str()));
    }
    envPointers.push_back(nullptr);

    int errPipe[2] = {-1, -1};
    if (captureStderr && pipe(errPipe) != 0) {
        return std::nullopt;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        return std::nullopt;
    }
    if (pid == 0) {
        if (captureStderr) {
            // The copy onto standard error must precede the loop below, which closes descriptors
            // from 3 upwards.
            dup2(errPipe[1], STDERR_FILENO);
            close(errPipe[0]);
            close(errPipe[1]);
        }
        // Nothing of the test's own descriptors leaks into the child but what it was asked to keep.
        for (int fd = 3; fd < 1024; ++fd) {
            if (std::find(keepFds.begin(), keepFds.end(), fd) == keepFds.end()) {
                close(fd);
            }
        }
        const int devNull = open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            dup2(devNull, STDIN_FILENO);
            dup2(devNull, STDOUT_FILENO);
        }
        execvpe(argvPointers[0], argvPointers.data(), envPointers.data());
        // Reached only when exec fails. _exit skips the exit handlers and stdio flushing inherited
        // from the test process.
        _exit(127);
    }
    if (captureStderr) {
        // While the parent held a write end, Stderr() would never see end of file.
        close(errPipe[1]);
    }
    return ChildProcess(pid, errPipe[0]);
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_), stderrFd_(other.stderrFd_), status_(other.status_) {
    // The emptied source must neither signal the child nor close the pipe in its destructor.
    other.pid_ = -1;
    other.stderrFd_ = -1;
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !TryWait()) {
        kill(pid_, SIGTERM);
        if (!Wait(std::chrono::seconds(5))) {
            kill(pid_, SIGKILL);
            int status = 0;
            // SIGKILL cannot be ignored, so this blocking wait ends and leaves no zombie.
            waitpid(pid_, &status, 0);
        }
    }
    if (stderrFd_ >= 0) {
        close(stderrFd_);
    }
}

std::optional<int> ChildProcess::TryWait() {
    // A reaped pid may be reused by the system, so waitpid is not called again once a status is
    // stored.
    if (status_ || pid_ <= 0) {
        return status_;
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = DecodeStatus(status);
    }
    return status_;
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!TryWait() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return TryWait();
}

std::string ChildProcess::Stderr() {
    std::string text;
    if (stderrFd_ < 0) {
        return text;
    }
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(stderrFd_, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(stderrFd_);
    stderrFd_ = -1;
    return text;
}

}  // namespace TravikTest
