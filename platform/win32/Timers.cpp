// Timers on the driver's clock. A due timer gives one WM_TIMER when the queue holds nothing more urgent; taking
// it schedules the next one a full period later, so a timer never piles up messages while the program is busy.
#include "internal/Internal.h"

#include <algorithm>
#include <limits>

namespace Win32::detail {

std::optional<std::uint64_t> NextTimerDueAt() {
    WindowSystem& ws = System();
    std::optional<std::uint64_t> next;
    for (const Timer& t : ws.timers) {
        if (!next || t.due < *next)
            next = t.due;
    }
    return next;
}

bool TakeDueTimer(MSG* msg, HWND filter, bool remove) {
    WindowSystem& ws = System();
    std::uint64_t now = ws.now();
    Timer* chosen = nullptr;
    for (Timer& t : ws.timers) {
        if (t.due > now)
            continue;
        bool matches = filter == nullptr || t.hwnd == filter ||
                       (filter == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)) && t.hwnd == nullptr) ||
                       (t.hwnd != nullptr && IsChild(filter, t.hwnd));
        if (!matches)
            continue;
        // Timers fire in the order they fell due, and those due together in the order they were armed.
        if (chosen == nullptr || t.due < chosen->due || (t.due == chosen->due && t.armed < chosen->armed))
            chosen = &t;
    }
    if (chosen == nullptr)
        return false;
    *msg = {chosen->hwnd, WM_TIMER, chosen->id, reinterpret_cast<LPARAM>(chosen->proc), static_cast<DWORD>(now),
            ws.cursor};
    if (remove)
        chosen->due = now + chosen->period;
    return true;
}

void KillTimersOf(HWND hwnd) {
    auto& timers = System().timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
                 timers.end());
}

}  // namespace Win32::detail

using namespace Win32::detail;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    WindowSystem& ws = System();
    if (hwnd != nullptr && ws.window(hwnd) == nullptr) {
        Fail(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    UINT period = std::clamp<UINT>(elapseMs, USER_TIMER_MINIMUM, std::numeric_limits<std::int32_t>::max());
    auto existing =
        std::find_if(ws.timers.begin(), ws.timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (hwnd == nullptr && existing == ws.timers.end()) {
        // A timer without a window gets an id of its own unless it names one of the running ones.
        id = ws.nextThreadTimerId++;
    }
    Timer timer{hwnd, id, period, proc, ws.now() + period, ++ws.timersArmed};
    if (existing != ws.timers.end())
        *existing = timer;  // the same id replaces the running timer and starts its period again
    else
        ws.timers.push_back(timer);
    return id != 0 ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    if (NoSession())
        return 0;
    auto& timers = System().timers;
    auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == timers.end())
        return FALSE;
    timers.erase(it);
    return TRUE;
}
