#pragma once
// The accessibility bridge of one window-system session: it owns the session's accessible tree, turns the window
// system's events into ATK signals (which the bus bridge sends as AT-SPI events), serves GLib's main context from
// the user-interface thread's loop, and looks for the accessibility bus.

#include "AccessibleObjects.h"
#include "Accessibility.h"
#include "BusProbe.h"

#include <glib.h>

#include <memory>
#include <set>
#include <vector>

namespace travik::a11y {

class Bridge final : public Win32::AccessibilityObserver {
public:
    explicit Bridge(BusUse use);
    ~Bridge() override;

    AccessibleTree& tree() { return tree_; }

    void onWinEvent(DWORD event, HWND hwnd, LONG idChild) override;
    void prepareWait(std::vector<pollfd>& fds, int& timeoutMs) override;
    void finishWait(std::span<const pollfd> fds) override;
    void serve() override;

private:
    // Tells the changes of the window's states, name and value since they were last told.
    void reportChanges(HWND hwnd);
    void childAdded(HWND hwnd);
    void childRemoved(HWND hwnd);

    AccessibleTree tree_;
    std::unique_ptr<BusProbe> probe_;
    std::set<HWND> removedTops_;  // hidden top-levels whose removal from the application was told
    HWND focus_ = nullptr;
    // The menu entry that has the focus: its menu window and index (-1: none).
    HWND focusItemOwner_ = nullptr;
    int focusItem_ = -1;
    void focusItem(HWND owner, int index);
    HWND active_ = nullptr;

    // The main context's poll between prepareWait and finishWait.
    std::vector<GPollFD> polled_;
    gint maxPriority_ = 0;
    bool prepared_ = false;
    int serving_ = 0;
};

}  // namespace travik::a11y
