#pragma once
// A private X server for one test process: Xvfb on a display number it picks itself, killed at the end.

#include <memory>
#include <string>
#include <sys/types.h>

namespace x11test {

struct XvfbOptions {
    int width = 1024;
    int height = 768;
    int dpi = 96;  // the physical size Xvfb reports follows from it
};

class XvfbServer {
public:
    // The path of the Xvfb program on PATH, or empty when it is not installed.
    static std::string FindProgram();

    // Starts Xvfb and waits until it accepts connections. On failure returns nullptr and says why.
    static std::unique_ptr<XvfbServer> Start(const XvfbOptions& options, std::string* whyNot);

    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N", for XOpenDisplay.
    const std::string& display() const { return display_; }

    // Ends the server now; every client's connection breaks.
    void Kill();

private:
    XvfbServer(pid_t pid, std::string display) : pid_(pid), display_(std::move(display)) {}

    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace x11test
