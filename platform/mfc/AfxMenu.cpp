/*
 * Wraps a menu handle in an object that may or may not own it. Loading and creating both go
 * through Attach, which takes ownership, while DestroyMenu and Detach empty the object again.
 * Popups get wrappers that are cached in the parent and do not own their handle. Emptying the
 * parent deletes those wrappers, so pointers from GetSubMenu must not be used afterwards.
 */
#include "AfxMenu.h"

#include <vector>

#include "AfxApp.h"
#include "AfxWnd.h"
#include "WinUser.h"

IMPLEMENT_DYNAMIC(CMenu, CObject)

CMenu::CMenu() : m_hMenu(nullptr), m_bOwnsMenu(false) {}

CMenu::~CMenu() {
    DestroyMenu();
}

BOOL CMenu::LoadMenu(UINT nIDResource) {
    return LoadMenu(MAKEINTRESOURCEW(nIDResource));
}

BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName) {
    // Checked before loading, since Attach would refuse a second menu and the freshly loaded one
    // would have no owner. A failed load gives Attach a null handle and so returns FALSE too.
    if (m_hMenu)
        return FALSE;
    return Attach(::LoadMenuW(AfxGetResourceHandle(), lpszResourceName));
}

BOOL CMenu::CreateMenu() {
    return m_hMenu ? FALSE : Attach(::CreateMenu());
}
BOOL CMenu::CreatePopupMenu() {
    return m_hMenu ? FALSE : Attach(::CreatePopupMenu());
}

// Returns FALSE when there was nothing to destroy or the handle was only borrowed; the object ends
// up empty either way.
BOOL CMenu::DestroyMenu() {
    m_subMenus.clear();  // their popups go with the menu
    const HMENU hMenu = m_hMenu;
    const bool owned = m_bOwnsMenu;
    m_hMenu = nullptr;
    m_bOwnsMenu = false;
    return hMenu && owned ? ::DestroyMenu(hMenu) : FALSE;
}

BOOL CMenu::Attach(HMENU hMenu) {
    if (m_hMenu || !hMenu)
        return FALSE;
    m_hMenu = hMenu;
    m_bOwnsMenu = true;
    return TRUE;
}

// Ownership passes to the caller, who must now destroy the menu.
HMENU CMenu::Detach() {
    m_subMenus.clear();
    const HMENU hMenu = m_hMenu;
    m_hMenu = nullptr;
    m_bOwnsMenu = false;
    return hMenu;
}

// Repeated calls for the same popup return the same wrapper, found by its handle.
CMenu* CMenu::GetSubMenu(int nPos) const {
    const HMENU hPopup = m_hMenu ? ::GetSubMenu(m_hMenu, nPos) : nullptr;
    if (!hPopup)
        return nullptr;
    for (const auto& sub : m_subMenus) {
        if (sub->m_hMenu == hPopup)
            return sub.get();
    }
    auto sub = std::make_unique<CMenu>();
    // Set directly, not through Attach, so that m_bOwnsMenu stays false.
    sub->m_hMenu = hPopup;  // borrowed: the popup belongs to this menu
    m_subMenus.push_back(std::move(sub));
    return m_subMenus.back().get();
}

int CMenu::GetMenuItemCount() const {
    return ::GetMenuItemCount(m_hMenu);
}
UINT CMenu::GetMenuItemID(int nPos) const {
    return ::GetMenuItemID(m_hMenu, nPos);
}
UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const {
    return ::GetMenuState(m_hMenu, nID, nFlags);
}
DWORD CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) {
    return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck);
}
UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
    return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
}
BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    return ::AppendMenuW(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}

// Asks for the length first, then copies: "Open" gives 4, so the buffer holds 5 with the
// terminator. A failed lookup leaves rString empty and returns 0.
int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
    const int length = ::GetMenuStringW(m_hMenu, nIDItem, nullptr, 0, nFlags);
    std::vector<wchar_t> buffer(size_t(length > 0 ? length : 0) + 1, L'\0');
    const int copied = ::GetMenuStringW(m_hMenu, nIDItem, buffer.data(), static_cast<int>(buffer.size()), nFlags);
    rString = CString(buffer.data(), copied > 0 ? copied : 0);
    return rString.GetLength();
}

// With TPM_RETURNCMD in nFlags the result is the chosen command's id, not just success or failure.
BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd ? pWnd->m_hWnd : nullptr, lpRect);
}
