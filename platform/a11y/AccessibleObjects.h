#pragma once
// The ATK objects that stand for the application and for each window, and the tree they form.
//
// Every window object holds its window handle and asks the window system at each query, so that names, states,
// values and geometry are those of the moment. The tree records nothing but the objects it already made: the
// objects of a destroyed window lose their handle and become defunct.
//
// Sections: the tree; the object types.

#include <atk/atk.h>

#include "WinUser.h"
#include "WindowSystem.h"

#include <cstdint>
#include <map>
#include <string>

namespace travik::a11y {

// What the bridge last told assistive technologies of one object, to tell only changes.
struct Reported {
    std::uint64_t states = 0;  // bit n: AtkStateType n
    std::string name;
    std::string valueText;
    bool valueKnown = false;
    double value = 0;
};

// The objects of one window-system session. Owned by the bridge; every object it makes has one strong reference
// held here.
class AccessibleTree {
public:
    AccessibleTree();
    ~AccessibleTree();
    AccessibleTree(const AccessibleTree&) = delete;
    AccessibleTree& operator=(const AccessibleTree&) = delete;

    // The application object: the same one for the life of the process (the bus bridge keeps it).
    static AtkObject* Root();
    // The tree the application object shows now (nullptr outside a session with a bridge).
    static AccessibleTree* Current();

    // The object of a window, made on first use; nullptr for no window or a window that is not shown in the tree
    // (the desktop).
    AtkObject* ObjectOf(HWND hwnd);
    // The object of a window if it was made already.
    AtkObject* FindObject(HWND hwnd) const;
    // The object of an item of a window that shows items (a menu's entry), made on first use.
    AtkObject* ItemOf(HWND hwnd, int index);
    // Forgets the window: its object turns defunct and loses its reference.
    void Forget(HWND hwnd);
    // The top-level windows the application shows (visible ones), topmost first.
    static std::vector<HWND> TopLevels();
    Reported& ReportedOf(HWND hwnd) { return reported_[hwnd]; }

private:
    std::map<HWND, AtkObject*> objects_;
    std::map<std::pair<HWND, int>, AtkObject*> items_;
    std::map<HWND, Reported> reported_;
};

// --- The object types ---------------------------------------------------------------------------------------
// The window an object stands for, nullptr once the window is gone (or for the application).
HWND WindowOf(AtkObject* object);
// A top-level window (a child of the application), not a child window.
bool IsTopLevelWindow(HWND hwnd);
// The window's role and check facts, as it answers WM_GETACCESSIBLEINFO (a plain window or panel otherwise).
ACCESSIBLEINFO InfoOf(HWND hwnd);
// The role an assistive technology sees.
AtkRole RoleOf(const ACCESSIBLEINFO& info, bool topLevel);
// The states of the window now, as a bit set of AtkStateType.
std::uint64_t StatesOf(HWND hwnd);
// The name and description an assistive technology tells (UTF-8).
std::string NameOf(HWND hwnd);
std::string DescriptionOf(HWND hwnd);
// The control's value, false when it has none.
bool ValueOf(HWND hwnd, ACCESSIBLEVALUE* value);
// One item of a window that shows items, false when there is no such item.
bool ItemInfoOf(HWND hwnd, int index, ACCESSIBLEITEM* item);
// The static that labels a control (the one before it in template order), or the control a static labels.
HWND LabelOf(HWND control);
HWND LabelTarget(HWND label);

}  // namespace travik::a11y
