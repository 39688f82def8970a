// The bridge of one session: window-system events as ATK signals, GLib's main context served from the program's
// loop, and the start of the bus search.
//
// Sections: installing; events; the loop.
#include "Bridge.h"

#include "Utf8.h"

#include <algorithm>

namespace travik::a11y {

namespace {

// ATK asks the toolkit's utility class for the application object, and for the toolkit's name.
AtkObject* UtilRoot() {
    return AccessibleTree::Root();
}

const gchar* UtilToolkitName() {
    return "Travik";
}

const gchar* UtilToolkitVersion() {
    return "0.1";
}

void InstallUtility() {
    // The flag lasts for the process, so a second session leaves the class as the first one set
    // it.
    static bool done = false;
    if (done)
        return;
    done = true;
    // The class reference is kept, so the structure and the three functions written into it stay
    // in place.
    auto* klass = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
    klass->get_root = UtilRoot;
    klass->get_toolkit_name = UtilToolkitName;
    klass->get_toolkit_version = UtilToolkitVersion;
}

gint IndexAmong(const std::vector<HWND>& windows, HWND hwnd) {
    auto it = std::find(windows.begin(), windows.end(), hwnd);
    // -1 tells childAdded that the window is not among its siblings, as with a hidden top-level.
    return it == windows.end() ? -1 : static_cast<gint>(it - windows.begin());
}

}  // namespace

// --- Installing -------------------------------------------------------------------------------------------------
bool StartAccessibility(BusUse use) {
    InstallUtility();
    Win32::SetAccessibilityObserver(std::make_unique<Bridge>(use));
    return true;
}

AccessibleTree* AccessibleTree::Current() {
    // The cast gives nullptr both when no observer is set and when the observer is of another
    // type.
    auto* bridge = dynamic_cast<Bridge*>(Win32::GetAccessibilityObserver());
    return bridge != nullptr ? &bridge->tree() : nullptr;
}

Bridge::Bridge(BusUse use) {
    if (use == BusUse::Connect)
        BusProbe::Start();
}

Bridge::~Bridge() {
    // Only a bridge destroyed between prepareWait and finishWait still owns the context, and it
    // must give it back here.
    if (prepared_)
        g_main_context_release(g_main_context_default());
}

// --- Events -----------------------------------------------------------------------------------------------------
void Bridge::reportChanges(HWND hwnd) {
    // Looks up without making: a window whose object was never made is passed over, and nothing is
    // recorded for it.
    AtkObject* object = tree_.FindObject(hwnd);
    if (object == nullptr)
        return;
    Reported& reported = tree_.ReportedOf(hwnd);
    const std::uint64_t states = StatesOf(hwnd);
    // Only differing bits are set. With 0b0011 reported and 0b0110 now, this is 0b0101: bit 0 is
    // told as lost, bit 2 as gained, bit 1 not at all. A first report starts from 0, so it tells
    // every state that is set.
    const std::uint64_t changed = states ^ reported.states;
    // Stored before the signals go out, so a listener that leads back here finds no difference and
    // repeats nothing.
    reported.states = states;
    // The set holds 64 bits, and a shift by 64 or more would be undefined.
    for (int s = 0; s < ATK_STATE_LAST_DEFINED && s < 64; ++s) {
        if ((changed >> s) & 1u)
            atk_object_notify_state_change(object, static_cast<AtkStateType>(s), ((states >> s) & 1u) != 0);
    }
    std::string name = NameOf(hwnd);
    if (name != reported.name) {
        reported.name = name;
        g_object_notify(G_OBJECT(object), "accessible-name");
    }
    ACCESSIBLEVALUE value;
    if (ValueOf(hwnd, &value)) {
        std::string text = Win32::WideToUtf8(value.text);
        // valueKnown lets a first value of 0 with empty text through, which would otherwise equal
        // the defaults and go untold.
        if (!reported.valueKnown || value.value != reported.value || text != reported.valueText) {
            reported.valueKnown = true;
            reported.value = value.value;
            reported.valueText = text;
            g_object_notify(G_OBJECT(object), "accessible-value");
            g_signal_emit_by_name(object, "value-changed", value.value, text.c_str());
        }
    }
}

void Bridge::childAdded(HWND hwnd) {
    const bool top = IsTopLevelWindow(hwnd);
    AtkObject* parent = top ? AccessibleTree::Root() : tree_.FindObject(GetParent(hwnd));
    if (parent == nullptr)
        return;  // nobody has seen the parent: nobody needs to hear of its new child
    std::vector<HWND> siblings;
    if (top) {
        siblings = AccessibleTree::TopLevels();
    } else {
        // Walks the children from the top of the z-order down, so the index sent below is a place
        // in that order.
        for (HWND c = GetWindow(GetParent(hwnd), GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
            siblings.push_back(c);
    }
    gint index = IndexAmong(siblings, hwnd);
    // Makes the object if need be, so from here on the child's own changes and children are
    // reported too.
    AtkObject* child = tree_.ObjectOf(hwnd);
    if (index < 0 || child == nullptr)
        return;
    if (top)
        removedTops_.erase(hwnd);
    g_signal_emit_by_name(parent, "children-changed::add", index, child);
    if (top)
        g_signal_emit_by_name(child, "create");
}

void Bridge::childRemoved(HWND hwnd) {
    AtkObject* child = tree_.FindObject(hwnd);
    if (child == nullptr)
        return;
    // This and the parent lookup ask the window system about hwnd, so they must come before the
    // tree forgets the window.
    const bool top = IsTopLevelWindow(hwnd);
    // insert fails when the handle is already in the set. A window hidden and then destroyed is
    // thus announced as removed once, at the hiding; childAdded clears the entry when it is shown
    // again.
    if (top && !removedTops_.insert(hwnd).second)
        return;  // hidden before: already out of the application's children
    AtkObject* parent = top ? AccessibleTree::Root() : tree_.FindObject(GetParent(hwnd));
    if (top)
        g_signal_emit_by_name(child, "destroy");
    // No position is worked out for a removal; listeners get -1 and the child object itself.
    if (parent != nullptr)
        g_signal_emit_by_name(parent, "children-changed::remove", -1, child);
}

void Bridge::focusItem(HWND owner, int index) {
    // Focus reported again on the same item skips this, so the item is not told as left just
    // before it is told as entered.
    if (focusItemOwner_ != nullptr && (focusItemOwner_ != owner || focusItem_ != index)) {
        if (AtkObject* old = IsWindow(focusItemOwner_) ? tree_.ItemOf(focusItemOwner_, focusItem_) : nullptr) {
            atk_object_notify_state_change(old, ATK_STATE_FOCUSED, FALSE);
            atk_object_notify_state_change(old, ATK_STATE_SELECTED, FALSE);
        }
    }
    focusItemOwner_ = owner;
    focusItem_ = index;
    // Called for its effect alone: the owner's object exists before its item is announced.
    tree_.ObjectOf(owner);
    if (AtkObject* item = tree_.ItemOf(owner, index)) {
        atk_object_notify_state_change(item, ATK_STATE_SELECTED, TRUE);
        atk_object_notify_state_change(item, ATK_STATE_FOCUSED, TRUE);
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        atk_focus_tracker_notify(item);
        G_GNUC_END_IGNORE_DEPRECATIONS
    }
}

void Bridge::onWinEvent(DWORD event, HWND hwnd, LONG idChild) {
    // Item ids count from 1, so idChild 1 is index 0. An idChild of 0 means the window itself and
    // goes on to the switch; focus_ is left as it is for items.
    if (event == EVENT_OBJECT_FOCUS && idChild > 0 && hwnd != nullptr) {
        focusItem(hwnd, static_cast<int>(idChild - 1));
        return;
    }
    switch (event) {
        case EVENT_OBJECT_CREATE:
            // A hidden top-level is not in the tree; it enters when it is shown.
            if (hwnd != nullptr && !IsTopLevelWindow(hwnd))
                childAdded(hwnd);
            break;
        case EVENT_OBJECT_DESTROY:
            // The handles kept here are dropped first, so no later focus or activation event
            // reports on a window that is gone.
            if (hwnd == focus_)
                focus_ = nullptr;
            if (hwnd == active_)
                active_ = nullptr;
            if (hwnd == focusItemOwner_) {
                focusItemOwner_ = nullptr;
                focusItem_ = -1;
            }
            // The order matters: childRemoved needs the object that Forget drops, and it may add
            // the handle to removedTops_. Erasing afterwards keeps a new window with a reused
            // handle from counting as already removed.
            childRemoved(hwnd);
            removedTops_.erase(hwnd);
            tree_.Forget(hwnd);
            break;
        case EVENT_OBJECT_SHOW:
        case EVENT_OBJECT_HIDE:
            // Only top-levels enter and leave the tree here; a child window stays among its
            // parent's children and just reports its changed states.
            if (hwnd != nullptr && IsTopLevelWindow(hwnd)) {
                if (event == EVENT_OBJECT_SHOW) {
                    childAdded(hwnd);
                } else {
                    childRemoved(hwnd);
                }
            }
            reportChanges(hwnd);
            break;
        case EVENT_OBJECT_FOCUS: {
            HWND old = focus_;
            focus_ = hwnd;
            // The window losing focus reports first, so listeners hear of the loss before the
            // gain.
            if (old != nullptr && IsWindow(old))
                reportChanges(old);
            if (hwnd != nullptr) {
                tree_.ObjectOf(hwnd);  // focus is news even for an object no one asked for yet
                reportChanges(hwnd);
                G_GNUC_BEGIN_IGNORE_DEPRECATIONS
                atk_focus_tracker_notify(tree_.FindObject(hwnd));
                G_GNUC_END_IGNORE_DEPRECATIONS
            }
            break;
        }
        case EVENT_SYSTEM_FOREGROUND: {
            HWND old = active_;
            active_ = hwnd;
            if (old != nullptr && IsWindow(old)) {
                reportChanges(old);
                if (AtkObject* o = tree_.FindObject(old))
                    g_signal_emit_by_name(o, "deactivate");
            }
            if (hwnd != nullptr) {
                reportChanges(hwnd);
                if (AtkObject* o = tree_.ObjectOf(hwnd))
                    g_signal_emit_by_name(o, "activate");
            }
            break;
        }
        case EVENT_OBJECT_LOCATIONCHANGE:
            if (AtkObject* object = tree_.FindObject(hwnd); object != nullptr && ATK_IS_COMPONENT(object)) {
                // A magnifier that follows the focus hears where the focused window went.
                AtkRectangle box{};
                // The box is in screen coordinates and lives on the stack, which is enough because
                // the signal runs its handlers before returning.
                atk_component_get_extents(ATK_COMPONENT(object), &box.x, &box.y, &box.width, &box.height,
                                          ATK_XY_SCREEN);
                g_signal_emit_by_name(object, "bounds-changed", &box);
            }
            break;
        case EVENT_OBJECT_STATECHANGE:
        case EVENT_OBJECT_NAMECHANGE:
        case EVENT_OBJECT_VALUECHANGE:
            reportChanges(hwnd);
            break;
        default:
            break;
    }
}

// --- The loop ---------------------------------------------------------------------------------------------------
// GLib's main context is served by hand: prepared and queried before the window system's wait, its descriptors
// watched by that wait, checked and dispatched after it. A context that another thread owns is left alone.
void Bridge::prepareWait(std::vector<pollfd>& fds, int& timeoutMs) {
    GMainContext* context = g_main_context_default();
    // The acquire comes last, so ownership is taken only when this call will use it. On an early
    // return fds and timeoutMs stay untouched, and the matching finishWait does nothing unless an
    // earlier prepare is still open.
    if (prepared_ || serving_ > 0 || !g_main_context_acquire(context))
        return;
    g_main_context_prepare(context, &maxPriority_);
    gint timeout = -1;
    if (polled_.empty())
        polled_.resize(8);
    for (;;) {
        // The query returns how many entries it needs, even when they do not fit. With 8 slots and
        // 11 needed, the vector grows to 11 and the query runs again; with 3 needed, it shrinks to
        // 3 and the loop ends.
        gint needed =
            g_main_context_query(context, maxPriority_, &timeout, polled_.data(), static_cast<gint>(polled_.size()));
        if (needed <= static_cast<gint>(polled_.size())) {
            polled_.resize(static_cast<std::size_t>(needed));
            break;
        }
        polled_.resize(static_cast<std::size_t>(needed));
    }
    prepared_ = true;
    for (const GPollFD& p : polled_)
        fds.push_back({p.fd, static_cast<short>(p.events), 0});
    // In milliseconds: -1 sets no limit, 0 means a source is ready already.
    timeoutMs = timeout;
}

void Bridge::finishWait(std::span<const pollfd> fds) {
    if (!prepared_)
        return;
    prepared_ = false;
    for (GPollFD& p : polled_) {
        p.revents = 0;
        // Matched by descriptor, not by position, since the waited list can hold entries besides
        // GLib's. One that is not found keeps revents 0.
        for (const pollfd& f : fds) {
            if (f.fd == p.fd)
                p.revents = static_cast<gushort>(f.revents);
        }
    }
    GMainContext* context = g_main_context_default();
    // Dispatched callbacks may run the program's loop again; while the count is above 0,
    // prepareWait and serve return at once, so polled_ and maxPriority_ are not overwritten
    // midway.
    ++serving_;
    if (g_main_context_check(context, maxPriority_, polled_.data(), static_cast<gint>(polled_.size())))
        g_main_context_dispatch(context);
    --serving_;
    // Pairs with the acquire in prepareWait.
    g_main_context_release(context);
}

void Bridge::serve() {
    // An iteration between prepare and check would disturb the cycle already under way.
    if (prepared_ || serving_ > 0)
        return;
    ++serving_;
    // nullptr is the default context, and FALSE keeps the call from blocking when nothing is
    // ready.
    g_main_context_iteration(nullptr, FALSE);
    --serving_;
}

}  // namespace travik::a11y
