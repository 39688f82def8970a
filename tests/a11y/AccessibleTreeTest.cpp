// The accessible tree of a headless dialog, read through ATK's own interfaces without a bus: roles, names,
// states, relations, the value of a slider placeholder, and the signals that tell changes.
#include <atk/atk.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Accessibility.h"
#include "HeadlessSession.h"
#include "WinUser.h"

namespace {

// Control ids serve GetDlgItem, whereas the accessible tree is addressed by position: the Apply
// button has id 12 but is Item(3).
constexpr int kIdVolume = 10;
constexpr int kIdToggle = 11;
constexpr int kIdPush = 12;
constexpr int kIdGroup = 13;
constexpr int kIdImage = 14;
constexpr int kIdCaption = 15;
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// The order is part of the tests. Positions 0 to 7 are the indexes given to Item, and a label
// stands directly before the control it names: "Volume" before the slider and "Louder" before the
// button without text. Inserting or moving an entry shifts the indexes in every test below it.
constexpr DialogItemTemplate kItems[] = {
    {IDC_STATIC, L"static", L"&Volume", 5, 5, 40, 10, kChild | SS_LEFT},
    {kIdVolume, L"msctls_trackbar32", L"", 50, 5, 100, 14, kChild | WS_TABSTOP},
    {kIdToggle, L"button", L"Mute", 5, 25, 50, 14, kChild | BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP},
    {kIdPush, L"button", L"Apply", 60, 25, 50, 14, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP},
    {kIdGroup, L"button", L"Output", 2, 45, 150, 40, kChild | BS_GROUPBOX},
    {IDC_STATIC, L"static", L"Louder", 5, 90, 40, 10, kChild | SS_LEFT},
    {kIdImage, L"button", L"", 50, 90, 20, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP},
    {kIdCaption, L"static", L"Plain text", 80, 90, 40, 10, kChild | SS_LEFT},
};

constexpr DialogTemplate kDialog = {
    WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 0, 0, 160, 110, L"Sound", L"MS Shell Dlg", 8, 0, 0, 1, kItems,
};

// TRUE for WM_INITDIALOG lets the dialog manager choose the first focus; FALSE leaves other
// messages to its default handling.
INT_PTR CALLBACK Proc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// Copies the states into a set and releases the reference that ATK handed over. The result is a
// snapshot, so the tests call this again after each change.
std::set<AtkStateType> StatesOf(AtkObject* object) {
    std::set<AtkStateType> states;
    AtkStateSet* set = atk_object_ref_state_set(object);
    for (int s = 0; s < ATK_STATE_LAST_DEFINED; ++s) {
        if (atk_state_set_contains_state(set, static_cast<AtkStateType>(s)))
            states.insert(static_cast<AtkStateType>(s));
    }
    g_object_unref(set);
    return states;
}

struct StateChange {
    std::string state;
    bool value;
};

// The user data is the recorder's vector. The name is copied into a string, so the entry doesn't
// depend on the signal's argument after the handler returns.
void OnStateChange(AtkObject*, const gchar* name, gboolean value, gpointer changes) {
    static_cast<std::vector<StateChange>*>(changes)->push_back({name, value != FALSE});
}

// The state changes an object reports while the recorder lives.
class StateRecorder {
public:
    // The address of changes_ is taken before that member is constructed, as it is declared last.
    // Only the address is stored here, so the object must not emit the signal until construction
    // is complete.
    explicit StateRecorder(AtkObject* object)
        : object_(object), id_(g_signal_connect(object, "state-change", G_CALLBACK(OnStateChange), &changes_)) {}
    // The handler holds the address of changes_, so it must be gone before the vector is. No
    // reference to the object is taken: it has to outlive the recorder. Copying is deleted because
    // a copy would disconnect the same handler twice.
    ~StateRecorder() { g_signal_handler_disconnect(object_, id_); }
    StateRecorder(const StateRecorder&) = delete;
    StateRecorder& operator=(const StateRecorder&) = delete;

    // Looks for one matching entry anywhere in the record; order and repetition don't matter.
    bool saw(const char* state, bool value) const {
        return std::any_of(changes_.begin(), changes_.end(),
                           [&](const StateChange& c) { return c.state == state && c.value == value; });
    }

private:
    AtkObject* object_;
    gulong id_;
    std::vector<StateChange> changes_;
};

class AccessibleTreeTest : public ::testing::Test {
protected:
    // The track bar class is registered before the dialog that uses it is created. A failed
    // assertion here keeps the test body from running, so the tests can use dialog and root
    // without checking them.
    void SetUp() override {
        INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
        InitCommonControlsEx(&init);
        ASSERT_TRUE(travik::a11y::StartAccessibility(travik::a11y::BusUse::TreeOnly));
        dialog = CreateDialogIndirectParamW(nullptr, &kDialog, nullptr, Proc, 0);
        ASSERT_NE(dialog, nullptr);
        // Works off the messages and painting that creation caused, so each test starts from a
        // settled dialog.
        session.runUntilIdle();
        root = atk_get_root();
        ASSERT_NE(root, nullptr);
    }

    // Returns a borrowed pointer: the reference from ATK is given back at once, so a caller that
    // needs the object beyond its window's life must take its own, as
    // DestroyedWindowsBecomeDefunct does.
    AtkObject* Child(AtkObject* parent, int index) {
        AtkObject* child = atk_object_ref_accessible_child(parent, index);
        if (child != nullptr)
            g_object_unref(child);  // the tree keeps its own reference
        return child;
    }

    // Looked up anew on each call, with the dialog as the application's first child.
    AtkObject* Dialog() { return Child(root, 0); }
    AtkObject* Item(int index) { return Child(Dialog(), index); }

    // As a member, the session is constructed before SetUp runs and lasts until the fixture is
    // destroyed, so the window functions have a window system throughout the test.
    Win32::HeadlessSession session;
    HWND dialog = nullptr;
    AtkObject* root = nullptr;
};

TEST_F(AccessibleTreeTest, RolesNamesAndOrderFollowTheTemplate) {
    EXPECT_EQ(atk_object_get_role(root), ATK_ROLE_APPLICATION);
    ASSERT_EQ(atk_object_get_n_accessible_children(root), 1);
    AtkObject* d = Dialog();
    EXPECT_EQ(atk_object_get_role(d), ATK_ROLE_DIALOG);
    EXPECT_STREQ(atk_object_get_name(d), "Sound");
    EXPECT_EQ(atk_object_get_parent(d), root);
    // Asserted rather than expected, because the loop below walks exactly eight entries.
    ASSERT_EQ(atk_object_get_n_accessible_children(d), 8);

    struct Expected {
        AtkRole role;
        const char* name;
    };
    const Expected expected[] = {
        {ATK_ROLE_LABEL, "Volume"},        // the mnemonic's ampersand is not spoken
        {ATK_ROLE_SLIDER, "Volume"},       // named by the label before it
        {ATK_ROLE_TOGGLE_BUTTON, "Mute"},  // a push-like check box
        {ATK_ROLE_PUSH_BUTTON, "Apply"},   //
        {ATK_ROLE_PANEL, "Output"},        // a group box
        {ATK_ROLE_LABEL, "Louder"},        //
        {ATK_ROLE_PUSH_BUTTON, "Louder"},  // an image button with no text of its own
        {ATK_ROLE_LABEL, "Plain text"},    //
    };
    for (int i = 0; i < 8; ++i) {
        // Adds the index to any failure message, as the checks in the loop are otherwise alike.
        SCOPED_TRACE(i);
        AtkObject* item = Item(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(atk_object_get_role(item), expected[i].role);
        EXPECT_STREQ(atk_object_get_name(item), expected[i].name);
        EXPECT_EQ(atk_object_get_index_in_parent(item), i);
        EXPECT_EQ(atk_object_get_parent(item), d);
    }
}

TEST_F(AccessibleTreeTest, StatesMatchTheWindows) {
    std::set<AtkStateType> top = StatesOf(Dialog());
    EXPECT_TRUE(top.count(ATK_STATE_ACTIVE));
    EXPECT_TRUE(top.count(ATK_STATE_SHOWING));
    EXPECT_FALSE(top.count(ATK_STATE_MODAL));  // made modeless here

    std::set<AtkStateType> slider = StatesOf(Item(1));
    for (AtkStateType s : {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE, ATK_STATE_FOCUSABLE, ATK_STATE_SHOWING,
                           ATK_STATE_VISIBLE, ATK_STATE_HORIZONTAL})
        EXPECT_TRUE(slider.count(s)) << atk_state_type_get_name(s);
    EXPECT_FALSE(StatesOf(Item(0)).count(ATK_STATE_FOCUSABLE));
    EXPECT_TRUE(StatesOf(Item(3)).count(ATK_STATE_DEFAULT));
    EXPECT_TRUE(StatesOf(Item(2)).count(ATK_STATE_CHECKABLE));
    EXPECT_FALSE(StatesOf(Item(2)).count(ATK_STATE_CHECKED));

    // The recorder is connected before the click, since it sees only signals emitted while it
    // lives. SendMessageW returns after the click is handled, so the states can be read without
    // running the queue.
    StateRecorder toggle(Item(2));
    SendMessageW(GetDlgItem(dialog, kIdToggle), BM_CLICK, 0, 0);
    EXPECT_TRUE(StatesOf(Item(2)).count(ATK_STATE_CHECKED));
    // A push-like check box that is checked also looks held down, so both states are expected.
    EXPECT_TRUE(StatesOf(Item(2)).count(ATK_STATE_PRESSED));
    EXPECT_TRUE(toggle.saw("checked", true));

    StateRecorder slider2(Item(1));
    // Disabling one window has to be told as two state changes, "sensitive" and "enabled".
    EnableWindow(GetDlgItem(dialog, kIdVolume), FALSE);
    EXPECT_FALSE(StatesOf(Item(1)).count(ATK_STATE_SENSITIVE));
    EXPECT_TRUE(slider2.saw("sensitive", false));
    EXPECT_TRUE(slider2.saw("enabled", false));
}

TEST_F(AccessibleTreeTest, FocusMovesTheFocusedState) {
    StateRecorder push(Item(3));
    // Focus is tested in both directions: here ATK moves it and the window system must agree,
    // while SetFocus below moves it and the accessible states must follow.
    ASSERT_TRUE(atk_component_grab_focus(ATK_COMPONENT(Item(3))));
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kIdPush));
    EXPECT_TRUE(StatesOf(Item(3)).count(ATK_STATE_FOCUSED));
    EXPECT_TRUE(push.saw("focused", true));
    SetFocus(GetDlgItem(dialog, kIdToggle));
    EXPECT_FALSE(StatesOf(Item(3)).count(ATK_STATE_FOCUSED));
    EXPECT_TRUE(push.saw("focused", false));
    EXPECT_TRUE(StatesOf(Item(2)).count(ATK_STATE_FOCUSED));
}

TEST_F(AccessibleTreeTest, LabelsAreRelatedToTheControlsTheyName) {
    // The set is a new reference, but the relation and its target array belong to it, so they are
    // used before the unref.
    AtkRelationSet* relations = atk_object_ref_relation_set(Item(1));
    AtkRelation* labelled = atk_relation_set_get_relation_by_type(relations, ATK_RELATION_LABELLED_BY);
    ASSERT_NE(labelled, nullptr);
    GPtrArray* targets = atk_relation_get_target(labelled);
    ASSERT_EQ(targets->len, 1u);
    // Compares pointers: a window must be represented by the same accessible object on every
    // lookup.
    EXPECT_EQ(g_ptr_array_index(targets, 0), Item(0));
    g_object_unref(relations);

    relations = atk_object_ref_relation_set(Item(0));
    EXPECT_NE(atk_relation_set_get_relation_by_type(relations, ATK_RELATION_LABEL_FOR), nullptr);
    g_object_unref(relations);
    // A label before a control with a text of its own labels nothing.
    relations = atk_object_ref_relation_set(Item(7));
    EXPECT_EQ(atk_relation_set_get_n_relations(relations), 0);
    g_object_unref(relations);
}

TEST_F(AccessibleTreeTest, AccessibleTextNamesAnImageButton) {
    HWND image = GetDlgItem(dialog, kIdImage);
    // The second text becomes the accessible name and the third the description; a null window is
    // refused with false.
    EXPECT_TRUE(SetAccessibleTextW(image, L"Louder", L"Raises the volume by one step"));
    EXPECT_STREQ(atk_object_get_name(Item(6)), "Louder");
    EXPECT_STREQ(atk_object_get_description(Item(6)), "Raises the volume by one step");
    EXPECT_FALSE(SetAccessibleTextW(nullptr, L"x", nullptr));
}

TEST_F(AccessibleTreeTest, ExtentsAreTheWindowsOnTheScreen) {
    RECT r{};
    GetWindowRect(GetDlgItem(dialog, kIdPush), &r);
    gint x = 0, y = 0, w = 0, h = 0;
    // The same button is measured twice. Screen coordinates must equal its window rectangle;
    // window coordinates count from the dialog's outer corner, not from its client area. A button
    // at 100 in a dialog at 40 would give 60.
    atk_component_get_extents(ATK_COMPONENT(Item(3)), &x, &y, &w, &h, ATK_XY_SCREEN);
    EXPECT_EQ(x, r.left);
    EXPECT_EQ(y, r.top);
    EXPECT_EQ(w, r.right - r.left);
    EXPECT_EQ(h, r.bottom - r.top);
    RECT d{};
    GetWindowRect(dialog, &d);
    atk_component_get_extents(ATK_COMPONENT(Item(3)), &x, &y, &w, &h, ATK_XY_WINDOW);
    EXPECT_EQ(x, r.left - d.left);
    EXPECT_EQ(y, r.top - d.top);
}

// Each signal overwrites the last, so the final extents remain.
void OnBoundsChanged(AtkComponent*, AtkRectangle* box, gpointer seen) {
    *static_cast<AtkRectangle*>(seen) = *box;
}

TEST_F(AccessibleTreeTest, AMoveTellsTheNewExtents) {
    // No real window has a width of -1, so a signal that never comes fails the size checks.
    AtkRectangle seen{-1, -1, -1, -1};
    gulong id = g_signal_connect(Item(3), "bounds-changed", G_CALLBACK(OnBoundsChanged), &seen);
    HWND push = GetDlgItem(dialog, kIdPush);
    // The position is relative to the dialog's client area, so 7 and 9 can't be compared with the
    // reported screen position; GetWindowRect supplies that. The size, 30 by 12, is the same in
    // both.
    SetWindowPos(push, nullptr, 7, 9, 30, 12, SWP_NOZORDER | SWP_NOACTIVATE);
    // The handler writes into a local variable, so it is removed before the test ends.
    g_signal_handler_disconnect(Item(3), id);
    RECT r{};
    GetWindowRect(push, &r);
    EXPECT_EQ(seen.x, r.left);
    EXPECT_EQ(seen.y, r.top);
    EXPECT_EQ(seen.width, 30);
    EXPECT_EQ(seen.height, 12);
}

TEST_F(AccessibleTreeTest, ActionsClickThroughTheQueue) {
    AtkObject* toggle = Item(2);
    ASSERT_TRUE(ATK_IS_ACTION(toggle));
    EXPECT_EQ(atk_action_get_n_actions(ATK_ACTION(toggle)), 1);
    EXPECT_STREQ(atk_action_get_name(ATK_ACTION(toggle), 0), "click");
    ASSERT_TRUE(atk_action_do_action(ATK_ACTION(toggle), 0));
    // The result is read only after the queue has run, because the action may return before its
    // click is handled.
    session.runUntilIdle();
    EXPECT_EQ(SendMessageW(GetDlgItem(dialog, kIdToggle), BM_GETCHECK, 0, 0), BST_CHECKED);
    // There is one action, so index 1 is already out of range.
    EXPECT_FALSE(atk_action_do_action(ATK_ACTION(toggle), 1));
}

TEST_F(AccessibleTreeTest, DestroyedWindowsBecomeDefunct) {
    AtkObject* push = Item(3);
    // The test holds its own reference so that the object can still be questioned after its window
    // is destroyed, when the tree may let go of it.
    g_object_ref(push);
    DestroyWindow(GetDlgItem(dialog, kIdPush));
    EXPECT_TRUE(StatesOf(push).count(ATK_STATE_DEFUNCT));
    EXPECT_EQ(atk_object_get_name(push), nullptr);
    // The remaining siblings close up: eight children less the destroyed button.
    EXPECT_EQ(atk_object_get_n_accessible_children(Dialog()), 7);
    g_object_unref(push);
    // With its only dialog gone, the application object stays valid and reports no children.
    DestroyWindow(dialog);
    EXPECT_EQ(atk_object_get_n_accessible_children(root), 0);
}

}  // namespace
