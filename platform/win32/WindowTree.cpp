// The window tree: parents, owners, children in z-order, the stacking of top-level windows, and the properties
// attached to windows.
//
// Sections: internal helpers; stacking of top-levels; the tree's functions; properties.
#include "internal/Internal.h"

#include <algorithm>
#include <cwctype>

namespace Win32::detail {

// --- Internal helpers -------------------------------------------------------------------------------------------
bool IsTopLevel(const Window& w) {
    // A null parent alone does not decide it: the desktop has to be ruled out by its handle.
    return w.parent == nullptr && w.handle != System().desktop;
}

// Climbs parents, not owners, so an owned dialog is its own top-level. Null for a dead handle, a
// broken parent chain or the desktop.
HWND TopLevelOf(HWND hwnd) {
    WindowSystem& ws = System();
    Window* w = ws.window(hwnd);
    while (w != nullptr && w->parent != nullptr)
        w = ws.window(w->parent);
    return w == nullptr || w->handle == ws.desktop ? nullptr : w->handle;
}

int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

// Adds up the corners from the window to its top-level, whose rectangle is already in screen
// coordinates. A child at (10, 20) in a panel at (5, 5) of a top-level at (100, 200) gives (115,
// 225).
POINT ClientOriginOnScreen(const Window& w) {
    WindowSystem& ws = System();
    POINT p{w.rect.left, w.rect.top};
    for (Window* a = ws.window(w.parent); a != nullptr; a = ws.window(a->parent)) {
        p.x += a->rect.left;
        p.y += a->rect.top;
    }
    return p;
}

// The same sum, but stopping before the top-level, since the backing store starts at that window's
// own corner: the child at (10, 20) in a panel at (5, 5) gives (15, 25), wherever the top-level
// lies.
POINT OriginInTop(const Window& w) {
    if (w.parent == nullptr)
        return {0, 0};
    WindowSystem& ws = System();
    POINT p{w.rect.left, w.rect.top};
    for (Window* a = ws.window(w.parent); a != nullptr && a->parent != nullptr; a = ws.window(a->parent)) {
        p.x += a->rect.left;
        p.y += a->rect.top;
    }
    return p;
}

bool ShownOnScreen(const Window& w) {
    WindowSystem& ws = System();
    // Ends up as the root of the chain, the one window whose minimized flag counts here.
    const Window* last = &w;
    for (const Window* a = &w; a != nullptr; a = ws.window(a->parent)) {
        if ((a->style & WS_VISIBLE) == 0)
            return false;
        last = a;
    }
    return IsTopLevel(*last) && !last->minimized;
}

// The walk starts at hwnd itself, which SetParent relies on to refuse making a window its own
// parent.
bool IsAncestorOf(HWND ancestor, HWND hwnd) {
    WindowSystem& ws = System();
    for (Window* w = ws.window(hwnd); w != nullptr; w = ws.window(w->parent)) {
        if (w->handle == ancestor)
            return true;
    }
    return false;
}

// Gives the live list, topmost first and with w itself in it, for callers to edit in place. A
// child's list belongs to its parent's record, so the pointer must not outlive the parent. Null
// for the desktop.
std::vector<HWND>* SiblingsOf(const Window& w) {
    WindowSystem& ws = System();
    if (w.parent == nullptr)
        return IsTopLevel(w) ? &ws.topLevels : nullptr;
    Window* p = ws.window(w.parent);
    return p == nullptr ? nullptr : &p->children;
}

// --- Stacking of top-levels -------------------------------------------------------------------------------------
void NormaliseStack() {
    WindowSystem& ws = System();
    auto& stack = ws.topLevels;
    auto topmost = [&ws](HWND h) {
        Window* w = ws.window(h);
        return w != nullptr && (w->exStyle & WS_EX_TOPMOST) != 0;
    };
    // Stable, so windows keep their relative order within the topmost band and within the normal
    // one.
    std::stable_partition(stack.begin(), stack.end(), topmost);
    // An owned window stays above its owner within its band: move each one that fell below its owner to just
    // above it. Each move only lifts a window, so the passes end.
    for (std::size_t pass = 0; pass < stack.size() + 1; ++pass) {
        bool moved = false;
        for (std::size_t i = 0; i < stack.size(); ++i) {
            Window* w = ws.window(stack[i]);
            if (w == nullptr || w->owner == nullptr)
                continue;
            auto ownerAt = std::find(stack.begin(), stack.end(), w->owner);
            // An owner at a higher index already lies below the window, so nothing has to move.
            if (ownerAt == stack.end() || static_cast<std::size_t>(ownerAt - stack.begin()) > i)
                continue;
            // Lifting a window over an owner in the other band would undo the partition above.
            if (topmost(w->owner) != topmost(stack[i]))
                continue;
            // The handle is copied because the erase shifts the list, and the owner is searched
            // again because the erase invalidates its iterator. With B owned by A and C by B, [A,
            // C, B] becomes [B, A, C] in the first pass and [C, B, A] in the second; a third finds
            // nothing to move.
            HWND h = stack[i];
            stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(i));
            ownerAt = std::find(stack.begin(), stack.end(), w->owner);
            stack.insert(ownerAt, h);
            moved = true;
        }
        if (!moved)
            break;
    }
}

void SyncStack() {
    WindowSystem& ws = System();
    std::vector<Backend::SurfaceId> order;
    for (HWND h : ws.topLevels) {
        Window* w = ws.window(h);
        // The driver is given only surfaces now shown natively, in the list's order, topmost
        // first.
        if (w != nullptr && w->surface != 0 && w->nativeShown)
            order.push_back(w->surface);
    }
    ws.driver().restack(order);
}

// insertAfter is either one of the HWND_ constants or the sibling that is to lie directly above
// the window.
void PlaceInStack(HWND hwnd, HWND insertAfter) {
    WindowSystem& ws = System();
    Window* w = ws.window(hwnd);
    std::vector<HWND>* siblings = w == nullptr ? nullptr : SiblingsOf(*w);
    if (siblings == nullptr)
        return;
    bool topLevel = IsTopLevel(*w);
    // Taken out first, so that the window is never listed twice. Naming the window itself as
    // insertAfter then finds nothing and puts it in front.
    siblings->erase(std::remove(siblings->begin(), siblings->end(), hwnd), siblings->end());
    auto front = siblings->begin();
    if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        // For a child window both constants mean just the front of its siblings; its style bits
        // stay as they are.
        if (topLevel) {
            bool wasTopmost = (w->exStyle & WS_EX_TOPMOST) != 0;
            if (insertAfter == HWND_TOPMOST)
                w->exStyle |= WS_EX_TOPMOST;
            else
                w->exStyle &= ~WS_EX_TOPMOST;
            if (w->surface != 0 && wasTopmost != ((w->exStyle & WS_EX_TOPMOST) != 0))
                ws.driver().setTopmost(w->surface, (w->exStyle & WS_EX_TOPMOST) != 0);
        }
        // With HWND_NOTOPMOST this is in front of the topmost windows too; NormaliseStack then
        // moves it down to the head of the normal band.
        siblings->insert(front, hwnd);
    } else if (insertAfter == HWND_BOTTOM) {
        // A topmost window sent to the bottom loses its topmost status.
        if (topLevel && (w->exStyle & WS_EX_TOPMOST) != 0) {
            w->exStyle &= ~WS_EX_TOPMOST;
            if (w->surface != 0)
                ws.driver().setTopmost(w->surface, false);
        }
        siblings->push_back(hwnd);
    } else if (insertAfter == HWND_TOP) {
        siblings->insert(front, hwnd);
    } else {
        // Moving C after A in [A, B, C] leaves [A, B] and then gives [A, C, B]. A handle that is
        // not among the siblings counts as HWND_TOP for the position.
        auto after = std::find(siblings->begin(), siblings->end(), insertAfter);
        if (after == siblings->end())
            siblings->insert(front, hwnd);
        else
            siblings->insert(after + 1, hwnd);
    }
    if (topLevel) {
        // The bands and owners are settled before SyncStack reads the list, and the restack
        // follows the raise so that the full order has the last word.
        NormaliseStack();
        bool onTop = insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST;
        if (onTop && w->surface != 0 && w->nativeShown)
            ws.driver().raise(w->surface);
        SyncStack();
    }
}

}  // namespace Win32::detail

using namespace Win32::detail;

// --- The tree's functions ---------------------------------------------------------------------------------------
HWND GetParent(HWND hwnd) {
    Window* w = System().window(hwnd);
    if (w == nullptr) {
        Fail(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // WS_CHILD is tested before WS_POPUP, so a window with both styles and a parent reports the
    // parent, not the owner.
    if ((w->style & WS_CHILD) != 0 && w->parent != nullptr)
        return w->parent;
    if ((w->style & WS_POPUP) != 0)
        return w->owner;
    // A top-level without WS_POPUP gets null here even when it has an owner; GetWindow with
    // GW_OWNER does report that owner.
    return w->parent;
}

HWND SetParent(HWND child, HWND newParent) {
    WindowSystem& ws = System();
    Window* w = ws.window(child);
    if (w == nullptr || child == ws.desktop) {
        Fail(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Top-levels store a null parent, so the desktop is turned into null before the checks and the
    // relinking.
    if (newParent == ws.desktop)
        newParent = nullptr;
    // A new parent inside the child's own subtree would close a loop, and every walk up the
    // parents would run forever.
    if (newParent != nullptr && (ws.window(newParent) == nullptr || IsAncestorOf(child, newParent))) {
        Fail(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HWND old = w->parent == nullptr ? ws.desktop : w->parent;
    // Tests the whole chain: a window with WS_VISIBLE under a hidden parent is neither hidden here
    // nor shown again at the end.
    bool wasShown = ShownOnScreen(*w);
    if (wasShown)
        ShowWindow(child, SW_HIDE);
    // Hiding can run window procedures, which may destroy the window, so the old pointer is not
    // used again.
    w = ws.window(child);
    if (w == nullptr)
        return nullptr;
    // Must come before the parent changes, because SiblingsOf finds the list through the current
    // parent.
    if (std::vector<HWND>* siblings = SiblingsOf(*w))
        siblings->erase(std::remove(siblings->begin(), siblings->end(), child), siblings->end());
    // Only a top-level has a native surface and a store of its own; a child is composed into its
    // top-level's store.
    if (w->surface != 0) {
        ws.driver().destroySurface(w->surface);
        w->surface = 0;
        w->store.reset();
        w->spareStore.reset();
        w->nativeShown = false;
    }
    // The rectangle keeps its numbers, which from now on count from the new parent's client
    // origin, or from the screen's for a top-level.
    w->parent = newParent;
    w->owner = nullptr;
    if (newParent != nullptr) {
        ws.window(newParent)->children.insert(ws.window(newParent)->children.begin(), child);
    } else {
        ws.topLevels.insert(ws.topLevels.begin(), child);
        FitStore(*w);
        NormaliseStack();
    }
    // SW_SHOWNA shows the window without activating it, so changing the parent does not take the
    // activation.
    if (wasShown)
        ShowWindow(child, SW_SHOWNA);
    return old;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
    WindowSystem& ws = System();
    Window* w = ws.window(hwnd);
    if (w == nullptr || hwnd == ws.desktop)
        return nullptr;
    switch (flags) {
        case GA_PARENT:
            // Unlike GetParent, this never answers with an owner, and a top-level's parent is the
            // desktop.
            return w->parent != nullptr ? w->parent : ws.desktop;
        case GA_ROOT:
            return TopLevelOf(hwnd);
        case GA_ROOTOWNER: {
            HWND root = TopLevelOf(hwnd);
            // Once the parents are used up, the owners are followed to the end: a message box
            // owned by a dialog that the main window owns gives the main window.
            for (Window* r = ws.window(root); r != nullptr && r->owner != nullptr; r = ws.window(r->owner))
                root = r->owner;
            return root;
        }
        default:
            return nullptr;
    }
}

HWND GetWindow(HWND hwnd, UINT relation) {
    WindowSystem& ws = System();
    Window* w = ws.window(hwnd);
    if (w == nullptr) {
        Fail(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (relation == GW_CHILD) {
        // Top-levels are kept in topLevels rather than in the desktop's own children, so the
        // desktop needs this case.
        const std::vector<HWND>& kids = hwnd == ws.desktop ? ws.topLevels : w->children;
        return kids.empty() ? nullptr : kids.front();
    }
    if (relation == GW_OWNER)
        return w->owner;
    std::vector<HWND>* siblings = SiblingsOf(*w);
    if (siblings == nullptr || siblings->empty())
        return nullptr;
    // The list runs from top to bottom, so GW_HWNDNEXT is the window below and GW_HWNDPREV the one
    // above. In [A, B, C], next of A is B, while previous of A and next of C are null.
    auto at = std::find(siblings->begin(), siblings->end(), hwnd);
    switch (relation) {
        case GW_HWNDFIRST:
            return siblings->front();
        case GW_HWNDLAST:
            return siblings->back();
        case GW_HWNDNEXT:
            return at == siblings->end() || at + 1 == siblings->end() ? nullptr : *(at + 1);
        case GW_HWNDPREV:
            return at == siblings->end() || at == siblings->begin() ? nullptr : *(at - 1);
        default:
            return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd) {
    WindowSystem& ws = System();
    // Null stands for the desktop and gives the uppermost top-level, whether it is visible or not.
    return GetWindow(hwnd == nullptr ? ws.desktop : hwnd, GW_CHILD);
}

BOOL IsChild(HWND parent, HWND hwnd) {
    WindowSystem& ws = System();
    Window* w = ws.window(hwnd);
    if (w == nullptr || ws.window(parent) == nullptr || parent == hwnd)
        return FALSE;
    // Starts at the parent, so a window is not its own child. Descendants at any depth count;
    // owned windows do not.
    for (Window* a = ws.window(w->parent); a != nullptr; a = ws.window(a->parent)) {
        if (a->handle == parent)
            return TRUE;
    }
    return FALSE;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = System().window(hwnd);
    if (w == nullptr || w->parent == nullptr)
        return 0;
    // Narrowed to int just as GetDlgItem does when comparing, so an id read here finds its control
    // there.
    return static_cast<int>(w->id);
}

HWND GetDlgItem(HWND dialog, int id) {
    WindowSystem& ws = System();
    Window* d = ws.window(dialog);
    if (d == nullptr) {
        Fail(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Looks at direct children only, topmost first. When several share an id the uppermost wins,
    // so restacking can change the answer.
    for (HWND child : d->children) {
        Window* c = ws.window(child);
        if (c != nullptr && static_cast<int>(c->id) == id)
            return child;
    }
    return nullptr;
}

HWND GetDesktopWindow() {
    return System().desktop;
}

// --- Properties -------------------------------------------------------------------------------------------------
namespace {

// Property names compare without regard to case; a number (an atom) is its own name.
std::wstring PropKey(LPCWSTR name) {
    if (name == nullptr)
        return L"";
    // Must be tested before the name is read as text, because a number is not a valid pointer.
    // Atom 5 becomes "#5", the same key as the string "#5".
    if (IS_INTRESOURCE(name))
        return L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name));
    std::wstring key(name);
    for (wchar_t& c : key)
        c = static_cast<wchar_t>(std::towlower(c));
    return key;
}

}  // namespace

BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE value) {
    Window* w = System().window(hwnd);
    if (w == nullptr || name == nullptr) {
        Fail(w == nullptr ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::wstring key = PropKey(name);
    // Replacing an existing entry keeps each key unique, which lets GetPropW and RemovePropW stop
    // at the first match. The handle replaced is not freed.
    for (auto& prop : w->props) {
        if (prop.first == key) {
            prop.second = value;
            return TRUE;
        }
    }
    w->props.emplace_back(std::move(key), value);
    return TRUE;
}

HANDLE GetPropW(HWND hwnd, LPCWSTR name) {
    // Comes before System(), which would start a session just to look up a dead handle.
    if (NoSession())
        return 0;
    Window* w = System().window(hwnd);
    if (w == nullptr || name == nullptr)
        return nullptr;
    std::wstring key = PropKey(name);
    for (const auto& prop : w->props) {
        if (prop.first == key)
            return prop.second;
    }
    // A missing property and one stored with a null value look the same to the caller.
    return nullptr;
}

HANDLE RemovePropW(HWND hwnd, LPCWSTR name) {
    if (NoSession())
        return 0;
    Window* w = System().window(hwnd);
    if (w == nullptr || name == nullptr)
        return nullptr;
    std::wstring key = PropKey(name);
    for (auto it = w->props.begin(); it != w->props.end(); ++it) {
        if (it->first == key) {
            // Copied out before the erase destroys the entry. What the handle names stays alive
            // and is left to the caller.
            HANDLE value = it->second;
            w->props.erase(it);
            return value;
        }
    }
    return nullptr;
}
