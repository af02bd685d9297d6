// CMenu and its handle map.
#include "afx/menu.h"

#include "afx/app.h"

#include <mutex>
#include <unordered_map>

// Wraps HMENU handles in CMenu objects and keeps two maps from handle to object, so code that gets
// a bare handle from Windows can find its CMenu. The creating and loading methods pass their new
// handle to Attach, which records the object as permanent. FromHandle answers from those entries
// first and otherwise makes a temporary wrapper that lasts until DeleteTempMap. Destruction goes
// through Detach, so the map entry goes before the menu does. The remaining methods forward to
// Win32 with m_hMenu, and one mutex guards both maps.
IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {
// Permanent entries belong to objects that attached the handle; temporary
// ones were made by FromHandle and are owned by the map.
struct MenuMaps {
    std::recursive_mutex lock;
    std::unordered_map<HMENU, CMenu*> permanent;
    std::unordered_map<HMENU, CMenu*> temporary;
};
MenuMaps& Maps() {
    // Allocated once and not deleted, so the maps still exist when a CMenu with static lifetime is
    // destroyed at exit and its destructor reaches Detach.
    static MenuMaps* m = new MenuMaps;
    return *m;
}
}  // namespace

// An attached menu is destroyed along with its object. Call Detach first if the menu has to
// outlive the CMenu.
CMenu::~CMenu() { DestroyMenu(); }

// Returns an object for any non-null handle, making one if needed. The caller must not delete a
// temporary result or keep it past the next DeleteTempMap; use FromHandlePermanent to find just
// the objects that were attached.
CMenu* PASCAL CMenu::FromHandle(HMENU hMenu) {
    if (!hMenu) return nullptr;
    MenuMaps& m = Maps();
    std::lock_guard<std::recursive_mutex> g(m.lock);
    // The permanent map is searched first, so an attached object wins even if a temporary wrapper
    // was made for the same handle earlier.
    auto p = m.permanent.find(hMenu);
    if (p != m.permanent.end()) return p->second;
    auto t = m.temporary.find(hMenu);
    if (t != m.temporary.end()) return t->second;
    // Search and insertion happen under the same lock, so two threads asking for one unknown
    // handle get the same wrapper. m_hMenu is set directly because Attach would record the object
    // as permanent.
    CMenu* made = new CMenu;
    made->m_hMenu = hMenu;
    m.temporary[hMenu] = made;
    return made;
}

// Needs no null test: Attach refuses null handles, so null is not a key and the search ends in
// nullptr.
CMenu* PASCAL CMenu::FromHandlePermanent(HMENU hMenu) {
    MenuMaps& m = Maps();
    std::lock_guard<std::recursive_mutex> g(m.lock);
    auto p = m.permanent.find(hMenu);
    return p == m.permanent.end() ? nullptr : p->second;
}

void PASCAL CMenu::DeleteTempMap() {
    MenuMaps& m = Maps();
    std::lock_guard<std::recursive_mutex> g(m.lock);
    for (auto& kv : m.temporary) {
        // Without this, the destructor would call DestroyMenu and destroy a menu that still
        // belongs to someone else.
        kv.second->m_hMenu = nullptr;  // a temporary never owns its menu
        delete kv.second;
    }
    m.temporary.clear();
}

// Takes over the handle, which the destructor will destroy. A null handle gives FALSE, and that is
// how a failed Win32 call in CreateMenu, CreatePopupMenu, LoadMenu or LoadMenuIndirect reaches
// their callers.
BOOL CMenu::Attach(HMENU hMenu) {
    ASSERT(m_hMenu == nullptr);
    if (!hMenu) return FALSE;
    MenuMaps& m = Maps();
    std::lock_guard<std::recursive_mutex> g(m.lock);
    m_hMenu = hMenu;
    m.permanent[hMenu] = this;
    return TRUE;
}

// Gives the handle back without destroying the menu, which is then the caller's. On an empty
// object it returns null.
HMENU CMenu::Detach() {
    HMENU h = m_hMenu;
    if (h) {
        MenuMaps& m = Maps();
        std::lock_guard<std::recursive_mutex> g(m.lock);
        auto p = m.permanent.find(h);
        // A later Attach of the same handle to another object overwrites the entry. Comparing with
        // this keeps the earlier object from erasing the newer owner's entry.
        if (p != m.permanent.end() && p->second == this) m.permanent.erase(p);
    }
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName) { return Attach(::LoadMenuW(AfxGetResourceHandle(), lpszResourceName)); }
BOOL CMenu::LoadMenuIndirect(const void* lpMenuTemplate) { return Attach(::LoadMenuIndirectW(lpMenuTemplate)); }

BOOL CMenu::DestroyMenu() {
    if (!m_hMenu) return FALSE;
    // Detach runs before the Win32 call, so the entry is gone by the time the handle dies. Windows
    // can reuse handle values, and a leftover entry would link a new menu to this object.
    return ::DestroyMenu(Detach());
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    return ::AppendMenuW(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp) {
    // With MF_BITMAP, Windows reads the text argument as a bitmap handle, hence the cast. The
    // bitmap is not copied and must live as long as the item shows it.
    return ::AppendMenuW(m_hMenu, nFlags | MF_BITMAP, nIDNewItem, (LPCWSTR)pBmp->GetSafeHandle());
}
BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    return ::InsertMenuW(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp) {
    return ::InsertMenuW(m_hMenu, nPosition, nFlags | MF_BITMAP, nIDNewItem, (LPCWSTR)pBmp->GetSafeHandle());
}
BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    return ::ModifyMenuW(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp) {
    return ::ModifyMenuW(m_hMenu, nPosition, nFlags | MF_BITMAP, nIDNewItem, (LPCWSTR)pBmp->GetSafeHandle());
}
// RemoveMenu takes the item out but leaves a submenu it opens alive, so that handle can be used
// again. DeleteMenu destroys the submenu too.
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }
BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }
BOOL CMenu::InsertMenuItem(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos) {
    // fByPos comes last in these item methods but third in the Win32 calls, so the arguments
    // change places.
    return ::InsertMenuItemW(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}
BOOL CMenu::GetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos) {
    return ::GetMenuItemInfoW(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}
BOOL CMenu::SetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos) {
    return ::SetMenuItemInfoW(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}
BOOL CMenu::SetMenuItemBitmaps(UINT nPosition, UINT nFlags, const CBitmap* pBmpUnchecked, const CBitmap* pBmpChecked) {
    // A null bitmap means no picture for that state; with both null, Windows goes back to its
    // default check mark. The menu does not take ownership of the bitmaps.
    return ::SetMenuItemBitmaps(m_hMenu, nPosition, nFlags, pBmpUnchecked ? (HBITMAP)pBmpUnchecked->GetSafeHandle() : nullptr,
                                pBmpChecked ? (HBITMAP)pBmpChecked->GetSafeHandle() : nullptr);
}

// Win32 reports failure as -1, which the cast turns into 0xFFFFFFFF. Test for that value before
// using the count as a loop bound.
UINT CMenu::GetMenuItemCount() const { return (UINT)::GetMenuItemCount(m_hMenu); }
UINT CMenu::GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }
int CMenu::GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const {
    return ::GetMenuStringW(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}
int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
    // With a null buffer the call returns the text length without the terminator. For "Open" it
    // gives 4, so the second call gets room for 5 characters and returns 4, the length that
    // ReleaseBuffer sets.
    int n = ::GetMenuStringW(m_hMenu, nIDItem, nullptr, 0, nFlags);
    if (n <= 0) {
        rString.Empty();
        return 0;
    }
    n = ::GetMenuStringW(m_hMenu, nIDItem, rString.GetBuffer(n + 1), n + 1, nFlags);
    rString.ReleaseBuffer(n);
    return n;
}
// An item without a submenu yields a null handle and so nullptr. Otherwise the result is often a
// temporary wrapper, and the submenu still belongs to this menu.
CMenu* CMenu::GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }

// Returns the previous state of the item, or 0xFFFFFFFF if there is no such item. EnableMenuItem
// follows the same pattern.
UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) { return (UINT)::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck); }
UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
    return (UINT)::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable);
}
BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags) {
    return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
}
BOOL CMenu::SetDefaultItem(UINT uItem, BOOL fByPos) { return ::SetMenuDefaultItem(m_hMenu, uItem, (UINT)fByPos); }
UINT CMenu::GetDefaultItem(UINT gmdiFlags, BOOL fByPos) { return ::GetMenuDefaultItem(m_hMenu, (UINT)fByPos, gmdiFlags); }

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
    // With TPM_RETURNCMD in nFlags the result is the chosen command's identifier, with 0 for no
    // choice, and not a plain success flag.
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd->GetSafeHwnd(), lpRect);
}
BOOL CMenu::TrackPopupMenuEx(UINT fuFlags, int x, int y, CWnd* pWnd, LPTPMPARAMS lptpm) {
    return ::TrackPopupMenuEx(m_hMenu, fuFlags, x, y, pWnd->GetSafeHwnd(), lptpm);
}

void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}
void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}
