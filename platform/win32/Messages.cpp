// Messages: sending (synchronous, re-entrant), posting, the queue and the loops that take messages from it.
//
// What a retrieval finds, in this order: posted messages and native input in arrival order (input becomes
// messages only when it is reached); WM_QUIT; WM_PAINT for a window with an update region; WM_TIMER for a timer
// that is due. A loop that must wait asks the driver to wait until the next timer falls due.
//
// Sections: sending; posting; taking messages; the loops.
#include "internal/Internal.h"

#include <algorithm>

namespace Win32::detail {

namespace {

// Deeper sends than this are refused: a runaway recursion between procedures ends instead of overflowing the
// stack.
constexpr int kMaxSendDepth = 1000;

struct DepthGuard {
    explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    int& depth_;
};

bool MatchesWindow(HWND filter, HWND hwnd) {
    if (filter == nullptr)
        return true;
    if (filter == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)))
        return hwnd == nullptr;
    return hwnd == filter || IsChild(filter, hwnd);
}

bool MatchesRange(UINT message, UINT first, UINT last) {
    if (first == 0 && last == 0)
        return true;
    return message >= first && message <= last;
}

bool ValidFilter(HWND filter) {
    return filter == nullptr || filter == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)) ||
           System().window(filter) != nullptr;
}

}  // namespace

// --- Sending ----------------------------------------------------------------------------------------------------
LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowSystem& ws = System();
    Window* w = ws.window(hwnd);
    if (w == nullptr) {
        Fail(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (ws.sendDepth >= kMaxSendDepth)
        return 0;
    WNDPROC proc = w->proc != nullptr ? w->proc : DefWindowProcW;
    DepthGuard guard(ws.sendDepth);
    return proc(hwnd, message, wParam, lParam);
}

// --- Posting ----------------------------------------------------------------------------------------------------
void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowSystem& ws = System();
    QueueEntry entry;
    entry.msg = {hwnd, message, wParam, lParam, static_cast<DWORD>(ws.now()), ws.cursor};
    ws.queue.push_back(entry);
}

void DropMessagesFor(HWND hwnd) {
    auto& queue = System().queue;
    queue.erase(std::remove_if(queue.begin(), queue.end(),
                               [hwnd](const QueueEntry& e) { return !e.native && e.msg.hwnd == hwnd; }),
                queue.end());
}

// --- Taking messages --------------------------------------------------------------------------------------------
namespace {

bool TakeQueued(MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
    WindowSystem& ws = System();
    for (std::size_t i = 0; i < ws.queue.size();) {
        if (ws.queue[i].native) {
            TranslateNativeEntry(i);  // replaces the entry by the messages it gives, possibly none
            continue;
        }
        const MSG& m = ws.queue[i].msg;
        if (MatchesWindow(filter, m.hwnd) && MatchesRange(m.message, first, last)) {
            *msg = m;
            if (remove)
                ws.queue.erase(ws.queue.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
        ++i;
    }
    return false;
}

bool Take(MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
    WindowSystem& ws = System();
    ws.driver().wait(ws.now());  // deliver whatever native input is already there
    if (ws.accessibility != nullptr)
        ws.accessibility->serve();  // answer what assistive technologies asked meanwhile
    bool found = TakeQueued(msg, filter, first, last, remove);
    if (!found && ws.quitPending) {
        *msg = {nullptr, WM_QUIT, static_cast<WPARAM>(ws.quitCode), 0, static_cast<DWORD>(ws.now()), ws.cursor};
        if (remove)
            ws.quitPending = false;
        found = true;
    }
    if (!found && MatchesRange(WM_PAINT, first, last)) {
        if (HWND paint = FindWindowToPaint(filter)) {
            *msg = {paint, WM_PAINT, 0, 0, static_cast<DWORD>(ws.now()), ws.cursor};
            found = true;
        }
    }
    if (!found && MatchesRange(WM_TIMER, first, last))
        found = TakeDueTimer(msg, filter, remove);
    if (found && remove) {
        ws.messageTime = msg->time;
        ws.messagePos = msg->pt;
    }
    return found;
}

// Waits for the driver until something may have arrived. When the driver can never deliver anything again, the
// loop is ended as though WM_QUIT had been posted: waiting would never end.
void WaitForInput(UINT first, UINT last) {
    WindowSystem& ws = System();
    if (ws.starved) {
        ws.quitPending = true;
        return;
    }
    std::optional<std::uint64_t> deadline;
    if (MatchesRange(WM_TIMER, first, last)) {
        deadline = NextTimerDueAt();
        if (deadline && *deadline <= ws.now())
            deadline.reset();  // due but filtered out: waiting for it would never block
    }
    // The accessibility bridge's connections are watched by the same wait, and its timeouts end it.
    Win32::AccessibilityObserver* observer = ws.accessibility.get();
    std::vector<pollfd> fds;
    if (observer != nullptr) {
        int timeoutMs = -1;
        observer->prepareWait(fds, timeoutMs);
        if (timeoutMs >= 0) {
            std::uint64_t cap = ws.now() + static_cast<std::uint64_t>(timeoutMs);
            deadline = deadline ? std::min(*deadline, cap) : cap;
        }
        ws.driver().watch(fds);
    }
    Backend::WaitResult result = ws.driver().wait(deadline);
    if (observer != nullptr && SystemIfRunning() == &ws && ws.accessibility.get() == observer) {
        ws.driver().watch({});
        observer->finishWait(fds);
    }
    if (result == Backend::WaitResult::Starved)
        ws.quitPending = true;
}

}  // namespace

}  // namespace Win32::detail

using namespace Win32::detail;

// --- The loops --------------------------------------------------------------------------------------------------
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (NoSession())
        return 0;
    return Send(hwnd, message, wParam, lParam);
}

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (NoSession())
        return 0;
    if (hwnd != nullptr && System().window(hwnd) == nullptr) {
        Fail(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    Post(hwnd, message, wParam, lParam);
    return TRUE;
}

BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (msg == nullptr || !ValidFilter(hwnd)) {
        Fail(msg == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    for (;;) {
        if (Take(msg, hwnd, filterMin, filterMax, true))
            return msg->message == WM_QUIT ? FALSE : TRUE;
        WaitForInput(filterMin, filterMax);
    }
}

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (msg == nullptr || !ValidFilter(hwnd))
        return FALSE;
    return Take(msg, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL WaitMessage() {
    MSG msg;
    while (!Take(&msg, nullptr, 0, 0, false))
        WaitForInput(0, 0);
    return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
    if (msg == nullptr || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    WindowSystem& ws = System();
    const auto& last = ws.lastKey;
    if (last.character == 0 || last.hwnd != msg->hwnd || last.key != msg->wParam || last.time != msg->time)
        return FALSE;
    Post(msg->hwnd, msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, static_cast<WPARAM>(last.character),
         msg->lParam);
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg) {
    if (msg == nullptr)
        return 0;
    WindowSystem& ws = System();
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        // Only a callback that a running timer names is called: a posted WM_TIMER cannot call arbitrary code.
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        bool known = std::any_of(ws.timers.begin(), ws.timers.end(), [&](const Timer& t) {
            return t.hwnd == msg->hwnd && t.id == msg->wParam && t.proc == proc;
        });
        if (known)
            proc(msg->hwnd, WM_TIMER, msg->wParam, static_cast<DWORD>(ws.now()));
        return 0;
    }
    if (msg->hwnd == nullptr)
        return 0;
    if (msg->message == WM_PAINT) {
        DispatchPaint(msg->hwnd);
        return 0;
    }
    return Send(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void PostQuitMessage(int exitCode) {
    WindowSystem& ws = System();
    ws.quitPending = true;
    ws.quitCode = exitCode;
}

LONG GetMessageTime() {
    return static_cast<LONG>(System().messageTime);
}
