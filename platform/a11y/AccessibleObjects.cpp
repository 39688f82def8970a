// The ATK object types of the application and of windows, and the tree of one session.
//
// Sections: the window object (AtkObject and AtkComponent); buttons (AtkAction); sliders (AtkValue); top-level
// windows (AtkWindow); the application object; the tree.
#include "AccessibleObjects.h"

#include "Utf8.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace travik::a11y {

namespace {

// --- The window object ------------------------------------------------------------------------------------------
struct TravikAccessible {
    // Must stay the first member: GObject treats a pointer to this struct as a pointer to its
    // parent type, and the casts in this code rely on the same layout.
    AtkObject parent;
    // Null until ObjectOf sets it, and null again once the tree lets go of the object. Read it
    // through Handle, which also checks that the window still exists.
    HWND hwnd;
};

struct TravikAccessibleClass {
    AtkObjectClass parent;
};

// Declared ahead because the type macros below name these functions in the registration code they
// generate.
void ComponentInit(AtkComponentIface* iface);
void ActionInit(AtkActionIface* iface);
void ValueInit(AtkValueIface* iface);
void WindowInit(AtkWindowIface* iface);

GType travik_accessible_get_type();
// The macro derives names from its second argument, so travik_accessible_init and
// travik_accessible_class_init must exist under exactly those names. The type is registered on the
// first call of travik_accessible_get_type.
G_DEFINE_TYPE_WITH_CODE(TravikAccessible, travik_accessible, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, ComponentInit))

struct TravikAccessibleButton {
    // Embeds the whole window object first, so Handle and the functions set in
    // travik_accessible_class_init work on a button unchanged.
    TravikAccessible parent;
};
struct TravikAccessibleButtonClass {
    TravikAccessibleClass parent;
};
GType travik_accessible_button_get_type();
// Deriving from the window type brings its AtkObject functions and AtkComponent along; only
// AtkAction is added here.
G_DEFINE_TYPE_WITH_CODE(TravikAccessibleButton, travik_accessible_button, travik_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, ActionInit))

struct TravikAccessibleSlider {
    TravikAccessible parent;
};
struct TravikAccessibleSliderClass {
    TravikAccessibleClass parent;
};
GType travik_accessible_slider_get_type();
G_DEFINE_TYPE_WITH_CODE(TravikAccessibleSlider, travik_accessible_slider, travik_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_VALUE, ValueInit))

struct TravikAccessibleWindow {
    TravikAccessible parent;
};
struct TravikAccessibleWindowClass {
    TravikAccessibleClass parent;
};
GType travik_accessible_window_get_type();
G_DEFINE_TYPE_WITH_CODE(TravikAccessibleWindow, travik_accessible_window, travik_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_WINDOW, WindowInit))

HWND Handle(AtkObject* object) {
    // Menu items and the application object are other types without an hwnd at this place, so the
    // type check has to come before the cast.
    if (object == nullptr || !G_TYPE_CHECK_INSTANCE_TYPE(object, travik_accessible_get_type()))
        return nullptr;
    HWND hwnd = reinterpret_cast<TravikAccessible*>(object)->hwnd;
    // A window of an ended session, or a destroyed one, names nothing; asking the window system about it would
    // start a new session.
    if (hwnd == nullptr || !Win32::SessionRunning() || !IsWindow(hwnd))
        return nullptr;
    return hwnd;
}

// Collects direct children only, in z-order. RefChild, GetNChildren and the index functions all
// count on this order, so an index from one is valid in the others as long as the windows do not
// change.
std::vector<HWND> ChildrenOf(HWND hwnd) {
    std::vector<HWND> children;
    for (HWND c = GetWindow(hwnd, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
        children.push_back(c);
    return children;
}

// The window's texts live in the window system; ATK wants pointers that stay valid, so each object keeps the
// last text it handed out.
const char* KeepString(AtkObject* object, const char* key, const std::string& text) {
    char* copy = g_strdup(text.c_str());
    // Setting the key again frees the previous copy with g_free. A returned pointer is therefore
    // good until the next request for the same key on this object, or until the object is
    // finalized.
    g_object_set_data_full(G_OBJECT(object), key, copy, g_free);
    return copy;
}

const gchar* GetName(AtkObject* object) {
    HWND hwnd = Handle(object);
    if (hwnd == nullptr)
        return nullptr;
    return KeepString(object, "travik-name", NameOf(hwnd));
}

const gchar* GetDescription(AtkObject* object) {
    HWND hwnd = Handle(object);
    if (hwnd == nullptr)
        return nullptr;
    std::string description = DescriptionOf(hwnd);
    // An empty description is reported as none at all, and an older kept string stays untouched.
    return description.empty() ? nullptr : KeepString(object, "travik-description", description);
}

AtkObject* GetParent(AtkObject* object) {
    HWND hwnd = Handle(object);
    AccessibleTree* tree = AccessibleTree::Current();
    if (hwnd == nullptr || tree == nullptr)
        return nullptr;
    // Top-level windows hang under the application object, not under the desktop window, for which
    // ObjectOf returns null.
    if (IsTopLevelWindow(hwnd))
        return AccessibleTree::Root();
    return tree->ObjectOf(GetParent(hwnd));
}

gint ItemCount(HWND hwnd) {
    // A negative count is treated as no items, so it cannot reduce the number of child windows in
    // GetNChildren.
    return std::max(0, InfoOf(hwnd).itemCount);
}

// A window's children: its child windows in z-order, then the items it shows.
gint GetNChildren(AtkObject* object) {
    HWND hwnd = Handle(object);
    return hwnd == nullptr ? 0 : static_cast<gint>(ChildrenOf(hwnd).size()) + ItemCount(hwnd);
}

AtkObject* RefChild(AtkObject* object, gint index) {
    HWND hwnd = Handle(object);
    AccessibleTree* tree = AccessibleTree::Current();
    if (hwnd == nullptr || tree == nullptr || index < 0)
        return nullptr;
    std::vector<HWND> children = ChildrenOf(hwnd);
    AtkObject* child = nullptr;
    // Child windows take the first indexes and items follow. With 3 child windows and 2 items,
    // index 2 is the last window, index 4 becomes item 4 - 3 = 1, and index 5 gives null.
    if (static_cast<std::size_t>(index) < children.size()) {
        child = tree->ObjectOf(children[static_cast<std::size_t>(index)]);
    } else if (index - static_cast<gint>(children.size()) < ItemCount(hwnd)) {
        child = tree->ItemOf(hwnd, index - static_cast<gint>(children.size()));
    }
    // ATK callers own the reference they get from ref_child and drop it later. The tree keeps its
    // own, so one is added here.
    return child != nullptr ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

gint GetIndexInParent(AtkObject* object) {
    HWND hwnd = Handle(object);
    if (hwnd == nullptr)
        return -1;
    // Must use the same lists as RefChild and ApplicationRefChild. A hidden top-level window is
    // not in TopLevels and so gets -1.
    std::vector<HWND> siblings = IsTopLevelWindow(hwnd) ? AccessibleTree::TopLevels() : ChildrenOf(GetParent(hwnd));
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i] == hwnd)
            return static_cast<gint>(i);
    }
    return -1;
}

AtkStateSet* RefStateSet(AtkObject* object) {
    AtkStateSet* set = atk_state_set_new();
    HWND hwnd = Handle(object);
    // A window that is gone reports the defunct state and nothing else, because StatesOf needs a
    // live handle.
    std::uint64_t states = hwnd == nullptr ? (std::uint64_t{1} << ATK_STATE_DEFUNCT) : StatesOf(hwnd);
    // Bit s of the mask stands for the ATK state with number s. The limit of 64 keeps the shift
    // within the width of the mask, where a larger shift would be undefined.
    for (int s = 0; s < ATK_STATE_LAST_DEFINED && s < 64; ++s) {
        if ((states >> s) & 1u)
            atk_state_set_add_state(set, static_cast<AtkStateType>(s));
    }
    return set;
}

AtkRelationSet* RefRelationSet(AtkObject* object) {
    AtkRelationSet* set = atk_relation_set_new();
    HWND hwnd = Handle(object);
    AccessibleTree* tree = AccessibleTree::Current();
    if (hwnd == nullptr || tree == nullptr)
        return set;
    auto add = [&](HWND other, AtkRelationType type) {
        // ObjectOf creates the other window's object if nobody has asked for it yet. When it
        // returns null, the relation is left out.
        if (AtkObject* target = tree->ObjectOf(other)) {
            AtkObject* targets[] = {target};
            AtkRelation* relation = atk_relation_new(targets, 1, type);
            atk_relation_set_add(set, relation);
            // The set holds its own reference to the relation, so the one from atk_relation_new is
            // released here.
            g_object_unref(relation);
        }
    };
    if (HWND label = LabelOf(hwnd))
        add(label, ATK_RELATION_LABELLED_BY);
    if (HWND target = LabelTarget(hwnd))
        add(target, ATK_RELATION_LABEL_FOR);
    return set;
}

AtkAttributeSet* GetAttributes(AtkObject* object) {
    AtkAttributeSet* attributes = nullptr;
    HWND hwnd = Handle(object);
    ACCESSIBLEVALUE value;
    if (hwnd != nullptr && ValueOf(hwnd, &value)) {
        // The value as the control shows it, which a screen reader speaks instead of the number.
        auto* attribute = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
        attribute->name = g_strdup("valuetext");
        attribute->value = g_strdup(Win32::WideToUtf8(value.text).c_str());
        attributes = g_slist_prepend(attributes, attribute);
    }
    auto* toolkit = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
    toolkit->name = g_strdup("toolkit");
    toolkit->value = g_strdup("Travik");
    // Prepending puts "toolkit" ahead of "valuetext". It is present for a dead window too, so the
    // list is not empty.
    return g_slist_prepend(attributes, toolkit);
}

void travik_accessible_init(TravikAccessible* self) {
    self->hwnd = nullptr;
}

// Functions not set here keep ATK's defaults. The role is one of them: ObjectOf writes it into the
// object's role field instead.
void travik_accessible_class_init(TravikAccessibleClass* klass) {
    AtkObjectClass* object = ATK_OBJECT_CLASS(klass);
    object->get_name = GetName;
    object->get_description = GetDescription;
    object->get_parent = GetParent;
    object->get_n_children = GetNChildren;
    object->ref_child = RefChild;
    object->get_index_in_parent = GetIndexInParent;
    object->ref_state_set = RefStateSet;
    object->ref_relation_set = RefRelationSet;
    object->get_attributes = GetAttributes;
}

// Takes the window's screen rectangle and subtracts the origin that the coordinate type asks for.
// A control whose left edge is at 120 in a parent at 100 gets x = 20 for parent coordinates and
// 120 for screen coordinates. The size is the same for each type, and all four outputs stay -1
// when the window is gone.
void GetExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
    *x = *y = *width = *height = -1;
    HWND hwnd = Handle(ATK_OBJECT(component));
    RECT r{};
    if (hwnd == nullptr || !GetWindowRect(hwnd, &r))
        return;
    POINT origin{0, 0};
    if (coords == ATK_XY_WINDOW) {
        RECT top{};
        GetWindowRect(GetAncestor(hwnd, GA_ROOT), &top);
        origin = {top.left, top.top};
    } else if (coords == ATK_XY_PARENT && !IsTopLevelWindow(hwnd)) {
        RECT parent{};
        GetWindowRect(GetParent(hwnd), &parent);
        origin = {parent.left, parent.top};
    }
    *x = r.left - origin.x;
    *y = r.top - origin.y;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
}

gboolean GrabFocus(AtkComponent* component) {
    HWND hwnd = Handle(ATK_OBJECT(component));
    if (hwnd == nullptr || !IsWindowEnabled(hwnd))
        return FALSE;
    if (IsTopLevelWindow(hwnd)) {
        SetForegroundWindow(hwnd);
        // The result is read back from the window system, since a request to activate or focus a
        // window may be refused or redirected.
        return GetActiveWindow() == hwnd;
    }
    SetFocus(hwnd);
    return GetFocus() == hwnd;
}

AtkLayer GetLayer(AtkComponent* component) {
    HWND hwnd = Handle(ATK_OBJECT(component));
    if (hwnd != nullptr && IsTopLevelWindow(hwnd))
        return ATK_LAYER_WINDOW;
    return ATK_LAYER_WIDGET;
}

void ComponentInit(AtkComponentIface* iface) {
    iface->get_extents = GetExtents;
    iface->grab_focus = GrabFocus;
    iface->get_layer = GetLayer;
}

// --- Buttons ----------------------------------------------------------------------------------------------------
gint GetNActions(AtkAction*) {
    // Shared with menu items, which also offer a single action with index 0.
    return 1;
}

const gchar* GetActionName(AtkAction*, gint index) {
    return index == 0 ? "click" : nullptr;
}

const gchar* GetActionDescription(AtkAction* action, gint index) {
    if (index != 0)
        return nullptr;
    HWND hwnd = Handle(ATK_OBJECT(action));
    // The role is asked for at each call, so the text follows what the control currently says it
    // is.
    if (hwnd != nullptr && InfoOf(hwnd).role == AccessibleRole::MenuButton)
        return "Opens the menu";
    return "Clicks the button";
}

// Posted, not sent: a click may open a modal loop (a message box, a menu), which must run from the program's
// own loop and not inside the bus request that asked for it.
gboolean DoAction(AtkAction* action, gint index) {
    HWND hwnd = Handle(ATK_OBJECT(action));
    if (index != 0 || hwnd == nullptr || !IsWindowEnabled(hwnd))
        return FALSE;
    // TRUE means that the click was queued, not that the button has already acted on it.
    return PostMessageW(hwnd, BM_CLICK, 0, 0) != FALSE;
}

void ActionInit(AtkActionIface* iface) {
    iface->get_n_actions = GetNActions;
    iface->get_name = GetActionName;
    iface->get_localized_name = GetActionName;
    iface->get_description = GetActionDescription;
    iface->do_action = DoAction;
}

// The bodies are empty because a button has no data of its own, but the type macro refers to both
// functions, so they have to exist.
void travik_accessible_button_init(TravikAccessibleButton*) {}
void travik_accessible_button_class_init(TravikAccessibleButtonClass*) {}

// --- Sliders ----------------------------------------------------------------------------------------------------
bool SliderValue(AtkValue* object, ACCESSIBLEVALUE* value) {
    HWND hwnd = Handle(ATK_OBJECT(object));
    return hwnd != nullptr && ValueOf(hwnd, value);
}

void GetValueAndText(AtkValue* object, gdouble* current, gchar** text) {
    ACCESSIBLEVALUE value;
    bool known = SliderValue(object, &value);
    // Either output may be null when the caller wants only the other one. The text is a fresh copy
    // that the caller frees.
    if (current != nullptr)
        *current = known ? value.value : 0.0;
    if (text != nullptr)
        *text = known ? g_strdup(Win32::WideToUtf8(value.text).c_str()) : nullptr;
}

AtkRange* GetRange(AtkValue* object) {
    ACCESSIBLEVALUE value;
    if (!SliderValue(object, &value))
        return nullptr;
    // The caller owns the new range. The last argument is an optional description, which is not
    // given.
    return atk_range_new(value.minimum, value.maximum, nullptr);
}

gdouble GetIncrement(AtkValue* object) {
    ACCESSIBLEVALUE value;
    return SliderValue(object, &value) ? value.increment : 0.0;
}

bool StoreValue(AtkValue* object, double wanted) {
    HWND hwnd = Handle(ATK_OBJECT(object));
    // NaN compares false with every bound, so an ordinary range check would not catch it. It is
    // stopped before the control sees it.
    if (hwnd == nullptr || std::isnan(wanted))
        return false;
    // The message carries the address of a local, so it must be sent: SendMessageW returns after
    // the control has read the number, while a posted message would arrive when the local is gone.
    return SendMessageW(hwnd, WM_SETACCESSIBLEVALUE, 0, reinterpret_cast<LPARAM>(&wanted)) != FALSE;
}

void SetValue(AtkValue* object, gdouble wanted) {
    // This entry of the interface returns nothing, so a refusal by the control is not passed on;
    // SetCurrentValue does report it.
    StoreValue(object, wanted);
}

void SetDouble(GValue* out, double value) {
    // g_value_init expects a zero-filled GValue without a type, so this must run once per output.
    g_value_init(out, G_TYPE_DOUBLE);
    g_value_set_double(out, value);
}

void GetCurrentValue(AtkValue* object, GValue* out) {
    ACCESSIBLEVALUE value;
    SetDouble(out, SliderValue(object, &value) ? value.value : 0.0);
}

void GetMinimumValue(AtkValue* object, GValue* out) {
    ACCESSIBLEVALUE value;
    SetDouble(out, SliderValue(object, &value) ? value.minimum : 0.0);
}

void GetMaximumValue(AtkValue* object, GValue* out) {
    ACCESSIBLEVALUE value;
    SetDouble(out, SliderValue(object, &value) ? value.maximum : 0.0);
}

void GetMinimumIncrement(AtkValue* object, GValue* out) {
    SetDouble(out, GetIncrement(object));
}

gboolean SetCurrentValue(AtkValue* object, const GValue* in) {
    // g_value_get_double is valid only for a GValue that holds a double. Other number types are
    // refused, not converted.
    if (in == nullptr || !G_VALUE_HOLDS(in, G_TYPE_DOUBLE))
        return FALSE;
    return StoreValue(object, g_value_get_double(in)) ? TRUE : FALSE;
}

// AtkValue has two sets of entries, one with plain doubles and one with GValue. Both are filled
// from the same helpers, so they give the same answers whichever one a client uses.
void ValueInit(AtkValueIface* iface) {
    iface->get_value_and_text = GetValueAndText;
    iface->get_range = GetRange;
    iface->get_increment = GetIncrement;
    iface->set_value = SetValue;
    iface->get_current_value = GetCurrentValue;
    iface->get_minimum_value = GetMinimumValue;
    iface->get_maximum_value = GetMaximumValue;
    iface->get_minimum_increment = GetMinimumIncrement;
    iface->set_current_value = SetCurrentValue;
}

void travik_accessible_slider_init(TravikAccessibleSlider*) {}
void travik_accessible_slider_class_init(TravikAccessibleSliderClass*) {}

// --- Top-level windows ------------------------------------------------------------------------------------------
void WindowInit(AtkWindowIface*) {}
// Nothing to set up: the window type differs from its parent only in implementing AtkWindow, whose
// content is signals and not functions.
void travik_accessible_window_init(TravikAccessibleWindow*) {}
void travik_accessible_window_class_init(TravikAccessibleWindowClass*) {}

// --- Items of a window (a menu's entries) ------------------------------------------------------------------------
struct TravikAccessibleItem {
    // Derives straight from AtkObject and not from TravikAccessible, because an item has no window
    // of its own. Handle therefore returns null for it.
    AtkObject parent;
    // The window that shows the item. The tree sets it to null when it forgets that window or is
    // destroyed.
    HWND owner;
    // Zero-based among the owner's items, without the owner's child windows; ItemIndexInParent
    // adds those.
    int index;
};
struct TravikAccessibleItemClass {
    AtkObjectClass parent;
};
void ItemComponentInit(AtkComponentIface* iface);
void ItemActionInit(AtkActionIface* iface);
GType travik_accessible_item_get_type();
G_DEFINE_TYPE_WITH_CODE(TravikAccessibleItem, travik_accessible_item, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, ItemComponentInit)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, ItemActionInit))

TravikAccessibleItem* AsItem(AtkObject* object) {
    // The check is false for a null pointer as well, so callers need no test of their own.
    return G_TYPE_CHECK_INSTANCE_TYPE(object, travik_accessible_item_get_type())
               ? reinterpret_cast<TravikAccessibleItem*>(object)
               : nullptr;
}

// The item's owner and facts now; false once the owner or the item is gone.
bool ItemNow(AtkObject* object, HWND* owner, int* index, ACCESSIBLEITEM* item) {
    TravikAccessibleItem* self = AsItem(object);
    // The session is tested before IsWindow for the same reason as in Handle: the question itself
    // could start a new session.
    if (self == nullptr || self->owner == nullptr || !Win32::SessionRunning() || !IsWindow(self->owner))
        return false;
    *owner = self->owner;
    *index = self->index;
    // The facts are fetched at each call and not stored, so a changed name, check mark or
    // highlight shows at once. On failure the owner and index may already be written, but the item
    // must not be used.
    return ItemInfoOf(self->owner, self->index, item);
}

const gchar* ItemName(AtkObject* object) {
    HWND owner;
    int index;
    ACCESSIBLEITEM item;
    if (!ItemNow(object, &owner, &index, &item))
        return nullptr;
    return KeepString(object, "travik-name", Win32::WideToUtf8(item.name));
}

AtkObject* ItemParent(AtkObject* object) {
    TravikAccessibleItem* self = AsItem(object);
    AccessibleTree* tree = AccessibleTree::Current();
    // Looks only in the tree's map, so it creates nothing. A detached item has a null owner, which
    // the map does not contain, and so has no parent.
    return self != nullptr && tree != nullptr ? tree->FindObject(self->owner) : nullptr;
}

gint ItemIndexInParent(AtkObject* object) {
    HWND owner;
    int index;
    ACCESSIBLEITEM item;
    if (!ItemNow(object, &owner, &index, &item))
        return -1;
    // The reverse of the split in RefChild: with 3 child windows, item 1 has index 4.
    return static_cast<gint>(ChildrenOf(owner).size()) + index;
}

AtkStateSet* ItemStateSet(AtkObject* object) {
    AtkStateSet* set = atk_state_set_new();
    HWND owner;
    int index;
    ACCESSIBLEITEM item;
    if (!ItemNow(object, &owner, &index, &item)) {
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    // Separators and disabled entries lack all four states, which matches ItemDoAction refusing to
    // choose them.
    if (item.disabled == FALSE && item.separator == FALSE) {
        atk_state_set_add_state(set, ATK_STATE_ENABLED);
        atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
        atk_state_set_add_state(set, ATK_STATE_SELECTABLE);
        atk_state_set_add_state(set, ATK_STATE_FOCUSABLE);
    }
    // Visibility is the owner's, since an item has no window that could be shown or hidden.
    if (IsWindowVisible(owner)) {
        atk_state_set_add_state(set, ATK_STATE_VISIBLE);
        atk_state_set_add_state(set, ATK_STATE_SHOWING);
    }
    if (item.checked != FALSE)
        atk_state_set_add_state(set, ATK_STATE_CHECKED);
    // The highlighted entry counts as both selected and focused, although the keyboard focus of
    // the window system is not consulted.
    if (item.hot != FALSE) {
        atk_state_set_add_state(set, ATK_STATE_SELECTED);
        atk_state_set_add_state(set, ATK_STATE_FOCUSED);
    }
    return set;
}

void travik_accessible_item_init(TravikAccessibleItem* self) {
    // An item is unusable until ItemOf fills in both fields; with a null owner, ItemNow fails and
    // the item reports itself as defunct.
    self->owner = nullptr;
    self->index = -1;
}

// No child functions are set, so an item is a leaf of the tree.
void travik_accessible_item_class_init(TravikAccessibleItemClass* klass) {
    AtkObjectClass* object = ATK_OBJECT_CLASS(klass);
    object->get_name = ItemName;
    object->get_parent = ItemParent;
    object->get_index_in_parent = ItemIndexInParent;
    object->ref_state_set = ItemStateSet;
}

void ItemExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
    *x = *y = *width = *height = -1;
    HWND owner;
    int index;
    ACCESSIBLEITEM item;
    if (!ItemNow(ATK_OBJECT(component), &owner, &index, &item))
        return;
    POINT origin{0, 0};
    // The item's rectangle is relative to the owner's client area. With that area starting at
    // screen x 300, an item at 4 is reported at 304.
    if (coords == ATK_XY_SCREEN)
        ClientToScreen(owner, &origin);
    *x = item.rect.left + origin.x;
    *y = item.rect.top + origin.y;
    *width = item.rect.right - item.rect.left;
    *height = item.rect.bottom - item.rect.top;
}

void ItemComponentInit(AtkComponentIface* iface) {
    iface->get_extents = ItemExtents;
}

// Posted for the reason a button's click is: the menu's own loop chooses the item.
gboolean ItemDoAction(AtkAction* action, gint index) {
    HWND owner;
    int item;
    ACCESSIBLEITEM facts;
    // The state is checked now, when the action is requested, so an entry disabled after the
    // client last looked is refused.
    if (index != 0 || !ItemNow(ATK_OBJECT(action), &owner, &item, &facts) || facts.disabled != FALSE ||
        facts.separator != FALSE)
        return FALSE;
    // Goes to the owning window with the item's index in wParam. As with a button, TRUE says only
    // that the message was queued.
    return PostMessageW(owner, WM_DOACCESSIBLEITEM, static_cast<WPARAM>(item), 0) != FALSE;
}

const gchar* ItemActionDescription(AtkAction*, gint index) {
    return index == 0 ? "Chooses the command" : nullptr;
}

// The action count and name come from the button functions; the description and the action itself
// are the item's own.
void ItemActionInit(AtkActionIface* iface) {
    iface->get_n_actions = GetNActions;
    iface->get_name = GetActionName;
    iface->get_localized_name = GetActionName;
    iface->get_description = ItemActionDescription;
    iface->do_action = ItemDoAction;
}

// --- The application object -------------------------------------------------------------------------------------
struct TravikApplication {
    AtkObject parent;
};
struct TravikApplicationClass {
    AtkObjectClass parent;
};
GType travik_application_get_type();
G_DEFINE_TYPE(TravikApplication, travik_application, ATK_TYPE_OBJECT)

const gchar* ApplicationName(AtkObject*) {
    // GLib knows a program name only after it has been set, so the C library's short name of the
    // executable is the fallback.
    const gchar* name = g_get_prgname();
    return name != nullptr ? name : program_invocation_short_name;
}

gint ApplicationNChildren(AtkObject*) {
    // The application object outlives each tree, so it can be asked while there is none and then
    // has no children.
    return AccessibleTree::Current() != nullptr ? static_cast<gint>(AccessibleTree::TopLevels().size()) : 0;
}

AtkObject* ApplicationRefChild(AtkObject*, gint index) {
    AccessibleTree* tree = AccessibleTree::Current();
    if (tree == nullptr || index < 0)
        return nullptr;
    // The list is built anew at each call, so an index is valid only until a top-level window is
    // shown, hidden, raised or closed. The size check below covers an index from an older list.
    std::vector<HWND> tops = AccessibleTree::TopLevels();
    if (static_cast<std::size_t>(index) >= tops.size())
        return nullptr;
    AtkObject* child = tree->ObjectOf(tops[static_cast<std::size_t>(index)]);
    return child != nullptr ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

AtkObject* ApplicationParent(AtkObject*) {
    return nullptr;
}

gint ApplicationIndex(AtkObject*) {
    return -1;
}

void travik_application_init(TravikApplication* self) {
    // Set here because this object does not pass through ObjectOf, which gives windows their role.
    ATK_OBJECT(self)->role = ATK_ROLE_APPLICATION;
}

void travik_application_class_init(TravikApplicationClass* klass) {
    AtkObjectClass* object = ATK_OBJECT_CLASS(klass);
    object->get_name = ApplicationName;
    object->get_n_children = ApplicationNChildren;
    object->ref_child = ApplicationRefChild;
    object->get_parent = ApplicationParent;
    object->get_index_in_parent = ApplicationIndex;
}

// Picks the type by the interface the role needs: AtkAction for anything that can be clicked,
// AtkValue for a slider. The role is tested before the window's level, so a top-level window with
// a button role becomes a button object. An object's type cannot change later, so this is decided
// once, at creation.
GType TypeFor(const ACCESSIBLEINFO& info, bool top) {
    switch (info.role) {
        case AccessibleRole::PushButton:
        case AccessibleRole::MenuButton:
        case AccessibleRole::ToggleButton:
        case AccessibleRole::CheckBox:
        case AccessibleRole::RadioButton:
            return travik_accessible_button_get_type();
        case AccessibleRole::Slider:
            return travik_accessible_slider_get_type();
        default:
            return top ? travik_accessible_window_get_type() : travik_accessible_get_type();
    }
}

}  // namespace

// Makes the checked lookup available outside this unit. It returns null for items, for the
// application object and for windows that no longer exist.
HWND WindowOf(AtkObject* object) {
    return Handle(object);
}

// --- The tree ---------------------------------------------------------------------------------------------------
AccessibleTree::AccessibleTree() = default;

AccessibleTree::~AccessibleTree() {
    for (auto& [key, item] : items_) {
        // The handle is cleared before the notification, so a listener that queries the object at
        // that moment finds it defunct. Others may still hold references and keep it alive after
        // the tree is gone, and it must not lead them to a window.
        reinterpret_cast<TravikAccessibleItem*>(item)->owner = nullptr;
        atk_object_notify_state_change(item, ATK_STATE_DEFUNCT, TRUE);
        // Releases only the tree's own reference; the object is freed when the last holder drops
        // it.
        g_object_unref(item);
    }
    for (auto& [hwnd, object] : objects_) {
        reinterpret_cast<TravikAccessible*>(object)->hwnd = nullptr;
        atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
        g_object_unref(object);
    }
}

// Created on first use and never released by a tree, so a later session gets the same application
// object.
AtkObject* AccessibleTree::Root() {
    // The bus bridge holds on to the application object for the life of the process.
    static AtkObject* root = ATK_OBJECT(g_object_new(travik_application_get_type(), nullptr));
    return root;
}

std::vector<HWND> AccessibleTree::TopLevels() {
    std::vector<HWND> tops;
    // Walks from the top of the z-order and skips hidden windows, so positions in the list shift
    // as windows are raised or hidden.
    for (HWND t = GetTopWindow(nullptr); t != nullptr; t = GetWindow(t, GW_HWNDNEXT)) {
        if (IsWindowVisible(t))
            tops.push_back(t);
    }
    return tops;
}

// Looks up without creating. Use it where a missing object should stay missing, and ObjectOf where
// one is wanted.
AtkObject* AccessibleTree::FindObject(HWND hwnd) const {
    auto it = objects_.find(hwnd);
    return it == objects_.end() ? nullptr : it->second;
}

// Objects are made on demand, one per window. The result is borrowed: the reference belongs to the
// tree, and a caller that hands the object on as its own must add one, as RefChild does.
AtkObject* AccessibleTree::ObjectOf(HWND hwnd) {
    if (hwnd == nullptr || !IsWindow(hwnd) || hwnd == GetDesktopWindow())
        return nullptr;
    // Returning the known object keeps a window's identity stable for clients, who compare and
    // hold these pointers.
    if (AtkObject* known = FindObject(hwnd))
        return known;
    const ACCESSIBLEINFO info = InfoOf(hwnd);
    const bool top = IsTopLevelWindow(hwnd);
    auto* object = ATK_OBJECT(g_object_new(TypeFor(info, top), nullptr));
    reinterpret_cast<TravikAccessible*>(object)->hwnd = hwnd;
    object->role = RoleOf(info, top);
    // The map takes over the reference from g_object_new; Forget or the destructor releases it.
    objects_[hwnd] = object;
    // Records the states, name and value as they are when the object is made. Forget removes this
    // entry together with the object.
    Reported& reported = reported_[hwnd];
    reported.states = StatesOf(hwnd);
    reported.name = NameOf(hwnd);
    ACCESSIBLEVALUE value;
    reported.valueKnown = ValueOf(hwnd, &value);
    reported.value = value.value;
    reported.valueText = Win32::WideToUtf8(value.text);
    return object;
}

AtkObject* AccessibleTree::ItemOf(HWND hwnd, int index) {
    auto key = std::make_pair(hwnd, index);
    if (auto it = items_.find(key); it != items_.end())
        return it->second;
    ACCESSIBLEITEM item;
    // An item is made only for a window that already has an object, since that object is its
    // parent, and only when the owner confirms the index. A cached item is returned above without
    // asking again.
    if (FindObject(hwnd) == nullptr || !ItemInfoOf(hwnd, index, &item))
        return nullptr;
    auto* object = ATK_OBJECT(g_object_new(travik_accessible_item_get_type(), nullptr));
    auto* self = reinterpret_cast<TravikAccessibleItem*>(object);
    self->owner = hwnd;
    self->index = index;
    object->role = item.separator != FALSE ? ATK_ROLE_SEPARATOR : ATK_ROLE_MENU_ITEM;
    items_[key] = object;
    return object;
}

// Drops a window's items first and then the window. It is harmless for a window that never got an
// object, and a second call for the same window finds nothing to do.
void AccessibleTree::Forget(HWND hwnd) {
    // Keys are ordered by window and then by index, and indexes start at 0, so the items of one
    // window lie next to each other from this position on.
    for (auto it = items_.lower_bound({hwnd, 0}); it != items_.end() && it->first.first == hwnd;) {
        reinterpret_cast<TravikAccessibleItem*>(it->second)->owner = nullptr;
        atk_object_notify_state_change(it->second, ATK_STATE_DEFUNCT, TRUE);
        g_object_unref(it->second);
        // erase returns the next entry, which is why the loop has no step of its own; the erased
        // iterator must not be advanced.
        it = items_.erase(it);
    }
    auto it = objects_.find(hwnd);
    if (it == objects_.end())
        return;
    AtkObject* object = it->second;
    // Removed from both maps before listeners are told, so a lookup during the notification cannot
    // return the dying object. The local pointer still carries the tree's reference until the last
    // line.
    objects_.erase(it);
    reported_.erase(hwnd);
    reinterpret_cast<TravikAccessible*>(object)->hwnd = nullptr;
    atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
    g_object_unref(object);
}

}  // namespace travik::a11y
