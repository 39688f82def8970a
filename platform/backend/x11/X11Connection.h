#pragma once
// The connection to the X server: opening it, noticing when it is lost, and waiting on it without spinning.
//
// Xlib treats a broken connection as fatal: its I/O error handler is expected never to return, and by default
// the process exits from inside whatever Xlib call found the break. Travik wants the message loop to end by its
// own means instead, with a message on stderr and an error exit code chosen by the program. The connection
// therefore installs an I/O error handler that returns and an I/O error exit handler (libX11 1.7 and later) that
// only records the loss; Xlib then marks the display dead and every later call on it does nothing. The driver
// checks lost() after each call that reads from the server and stops using the display. With an older libX11
// (no exit handler) the I/O error handler itself reports the loss and ends the process with exit code 1.

#include <X11/Xlib.h>
#include <poll.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Backend::x11 {

class Connection {
public:
    // Opens the named display (nullptr: $DISPLAY). Check display() for success.
    explicit Connection(const char* displayName);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Display* display() const { return display_; }
    const std::string& name() const { return name_; }

    // True once Xlib has reported the connection broken; the display must not be used any more.
    bool lost() const { return lost_; }

    // Milliseconds on the monotonic clock, counted from an arbitrary point.
    static std::uint64_t NowMs();

    // Flushes the requests made so far, then returns as soon as the server has sent something (true) or the
    // deadline has passed (false). Events that Xlib has already read off the socket (a round trip or a flush
    // reads whatever has arrived meanwhile, into Xlib's queue or XCB's buffer) count as sent: the socket alone
    // would not show them. A deadline at or before now returns at once. Never spins: the thread sleeps in
    // the kernel until data arrives on the connection or the deadline is reached.
    // The other descriptors are watched too (their revents filled in); one of them ready also ends the wait.
    bool WaitReadable(std::optional<std::uint64_t> deadlineMs, std::span<pollfd> others = {});

private:
    static void OnIoErrorExit(Display* display, void* self);

    Display* display_ = nullptr;
    std::string name_;
    bool lost_ = false;
};

}  // namespace Backend::x11
