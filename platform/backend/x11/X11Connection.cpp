#include "X11Connection.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace Backend::x11 {
namespace {

#ifdef TRAVIK_X11_HAVE_IO_ERROR_EXIT
// Xlib calls this first when the connection breaks. Returning lets Xlib go on to the connection's exit handler,
// which records the loss. The handler is process-wide in Xlib, so it must not assume which display broke.
int ReturningIoErrorHandler(Display*) {
    return 0;
}
#else
// An older libX11 ends the process when this handler returns, and unwinding out of Xlib would leave it locked.
// The best left to do is to say why and end with an error code, without running exit handlers that could call
// into Xlib again.
int ExitingIoErrorHandler(Display* display) {
    std::fprintf(stderr, "travik: lost the connection to the X display \"%s\"; the program ends.\n",
                 DisplayString(display));
    std::fflush(stderr);
    _exit(1);
}
#endif

}  // namespace

Connection::Connection(const char* displayName) {
    display_ = XOpenDisplay(displayName);
    if (display_ == nullptr) {
        return;
    }
    name_ = DisplayString(display_);
#ifdef TRAVIK_X11_HAVE_IO_ERROR_EXIT
    XSetIOErrorHandler(ReturningIoErrorHandler);
    XSetIOErrorExitHandler(display_, &Connection::OnIoErrorExit, this);
#else
    XSetIOErrorHandler(ExitingIoErrorHandler);
#endif
}

Connection::~Connection() {
    if (display_ != nullptr) {
        // Closing a lost display only frees Xlib's memory; it sends nothing.
        XCloseDisplay(display_);
    }
}

void Connection::OnIoErrorExit(Display*, void* self) {
    static_cast<Connection*>(self)->lost_ = true;
}

std::uint64_t Connection::NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
}

bool Connection::WaitReadable(std::optional<std::uint64_t> deadlineMs, std::span<pollfd> others) {
    if (lost_) {
        return false;
    }
    for (pollfd& fd : others) {
        fd.revents = 0;
    }
    // Flushing may itself read what the server sent meanwhile; the count includes it.
    const bool alreadyRead = XEventsQueued(display_, QueuedAfterFlush) > 0;
    if (lost_) {
        return false;
    }
    if (alreadyRead) {
        return true;
    }
    std::vector<pollfd> fds;
    fds.reserve(others.size() + 1);
    fds.push_back({ConnectionNumber(display_), POLLIN, 0});
    fds.insert(fds.end(), others.begin(), others.end());
    for (;;) {
        timespec timeout{};
        timespec* wait = nullptr;
        if (deadlineMs) {
            const std::uint64_t now = NowMs();
            if (now >= *deadlineMs) {
                // The other descriptors are still looked at once, so that what is ready on them is not missed
                // by a wait that had no time left.
                if (others.empty() || ppoll(fds.data() + 1, others.size(), &timeout, nullptr) <= 0) {
                    return false;
                }
                for (std::size_t i = 0; i < others.size(); ++i) {
                    others[i].revents = fds[i + 1].revents;
                }
                return true;
            }
            // Whole milliseconds as the clock counts them: waking up to 1 ms late is harmless, waking early
            // would make the caller ask again and again within the same millisecond.
            const std::uint64_t left = *deadlineMs - now;
            timeout.tv_sec = static_cast<time_t>(left / 1000);
            timeout.tv_nsec = static_cast<long>((left % 1000) * 1000000);
            wait = &timeout;
        }
        const int ready = ppoll(fds.data(), fds.size(), wait, nullptr);
        for (std::size_t i = 0; i < others.size(); ++i) {
            others[i].revents = ready > 0 ? fds[i + 1].revents : 0;
        }
        if (ready > 0) {
            // Readable, hung up or in error: in every case the next read tells, and a broken connection is
            // reported through the exit handler.
            return true;
        }
        if (ready < 0 && errno != EINTR) {
            return true;
        }
        // Timed out (the loop checks the deadline again) or interrupted by a signal.
    }
}

}  // namespace Backend::x11
