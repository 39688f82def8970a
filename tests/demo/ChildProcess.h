#pragma once
// A program of the build run as a separate process by a test: started with extra environment variables, waited
// for, and ended by its destructor when it is still running.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace TravikTest {

// Waits for a condition, polling; the limit only keeps a broken program from hanging the suite.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(20));

class ChildProcess {
public:
    // Starts argv[0] (looked up in PATH) with the current environment plus `environment` ("NAME=value"; an entry
    // "NAME=" alone removes NAME). File descriptors in keepFds stay open in the child. With captureStderr, the
    // child's standard error goes to a pipe that Stderr() reads.
    static std::optional<ChildProcess> Start(const std::vector<std::string>& argv,
                                             const std::vector<std::string>& environment = {},
                                             const std::vector<int>& keepFds = {}, bool captureStderr = false);

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&&) = delete;
    ~ChildProcess();

    // The exit status once the process has ended (128 + signal number when a signal ended it), else nothing.
    std::optional<int> TryWait();
    // Waits up to `limit` for the end; nothing when the process is still running then.
    std::optional<int> Wait(std::chrono::milliseconds limit);
    // Everything the child wrote to standard error (reads until the child closes it).
    std::string Stderr();

private:
    ChildProcess(pid_t pid, int stderrFd) : pid_(pid), stderrFd_(stderrFd) {}
    pid_t pid_ = -1;
    int stderrFd_ = -1;
    std::optional<int> status_;
};

}  // namespace TravikTest
