// CMenu over a menu of the program's resources: loading, the borrowed popup wrapper, check states by command,
// and ownership of the handle.

#include <array>

#include "MfcFixture.h"

namespace {

using MfcTest::HeadlessTest;

constexpr UINT kMoveSlider = 32781;
constexpr UINT kChangeSize = 32782;

const MenuItemTemplate kOptionsItems[] = {
    {kMoveSlider, L"Move Slider", MF_STRING},
    {kChangeSize, L"Change Size", MF_STRING},
};
const MenuItemTemplate kBarItems[] = {
    {0, L"Options", MF_POPUP, kOptionsItems, std::size(kOptionsItems)},
};
const MenuTemplate kMenu{kBarItems};
const ResourceEntry<MenuTemplate> kMenus[] = {{129, &kMenu}};
const ResourceModule kModule{{}, kMenus, {}, {}};

class Menu : public HeadlessTest {
protected:
    void SetUp() override { RegisterResourceModule(&kModule); }
};

TEST_F(Menu, CheckStatesToggleByCommand) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(129));
    EXPECT_FALSE(menu.LoadMenu(129));  // the object holds a menu already
    CMenu* options = menu.GetSubMenu(0);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(menu.GetSubMenu(0), options);  // one wrapper per popup
    EXPECT_EQ(menu.GetSubMenu(5), nullptr);
    EXPECT_EQ(options->GetMenuItemCount(), 2);

    EXPECT_EQ(menu.GetMenuState(kMoveSlider, MF_BYCOMMAND), 0u);
    EXPECT_EQ(menu.CheckMenuItem(kMoveSlider, MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(menu.GetMenuState(kMoveSlider, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(options->GetMenuState(kChangeSize, MF_BYCOMMAND), 0u);  // its neighbour is untouched
    EXPECT_EQ(menu.CheckMenuItem(kMoveSlider, MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(menu.GetMenuState(kMoveSlider, MF_BYCOMMAND), 0u);

    CString text;
    options->GetMenuString(kChangeSize, text, MF_BYCOMMAND);
    EXPECT_TRUE(text == L"Change Size");
}

TEST_F(Menu, TheObjectDestroysTheMenuItOwnsButNotABorrowedPopup) {
    HMENU loaded = nullptr;
    HMENU popup = nullptr;
    {
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(129));
        loaded = menu.GetSafeHmenu();
        popup = menu.GetSubMenu(0)->GetSafeHmenu();
        {
            CMenu borrowed;
            // The wrapper from GetSubMenu does not own its popup; neither does a detached object.
            ASSERT_TRUE(borrowed.Attach(popup));
            EXPECT_EQ(borrowed.Detach(), popup);
        }
        EXPECT_TRUE(IsMenu(popup));
    }
    EXPECT_FALSE(IsMenu(loaded));
}

TEST_F(Menu, AMissingMenuLoadsNothing) {
    CMenu menu;
    EXPECT_FALSE(menu.LoadMenu(130));
    EXPECT_EQ(menu.GetSafeHmenu(), nullptr);
    EXPECT_EQ(menu.GetSubMenu(0), nullptr);
}

}  // namespace
