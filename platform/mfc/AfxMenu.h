#pragma once
// CMenu: a menu handle with the life of the object. A menu that the object loaded, created or attached is
// destroyed with it; the wrappers that GetSubMenu hands out belong to the parent CMenu and never destroy the
// popup they wrap (the popup belongs to its parent menu).

#include "TravikExport.h"
#include <memory>
#include <vector>

#include "AfxObject.h"
#include "AfxString.h"
#include "WinTypes.h"
#include "Windows.h"

class CWnd;

class TRAVIK_API CMenu : public CObject {
    DECLARE_DYNAMIC(CMenu)

public:
    CMenu();
    ~CMenu() override;  // destroys the menu it owns
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    // Loads a menu of the application's resource module. Fails when the object holds a menu already.
    BOOL LoadMenu(UINT nIDResource);
    BOOL LoadMenu(LPCTSTR lpszResourceName);
    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    BOOL DestroyMenu();
    BOOL Attach(HMENU hMenu);
    HMENU Detach();

    operator HMENU() const { return m_hMenu; }  // NOLINT
    HMENU GetSafeHmenu() const { return m_hMenu; }

    // A wrapper of the popup at the position, owned by this object (valid while it lives); null when the item
    // is not a popup.
    CMenu* GetSubMenu(int nPos) const;
    int GetMenuItemCount() const;
    UINT GetMenuItemID(int nPos) const;
    // MF_BYCOMMAND: 0 for a plain unchecked item, MF_CHECKED set when checked; (UINT)-1 for no such item.
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    // Returns the previous check state (MF_CHECKED or MF_UNCHECKED), or (DWORD)-1 for no such item.
    DWORD CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    // Shows the menu as a popup at the screen point; see TrackPopupMenu in the window system.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);

    HMENU m_hMenu;

private:
    bool m_bOwnsMenu;
    mutable std::vector<std::unique_ptr<CMenu>> m_subMenus;
};
