/*
 * Loads menu resources, hands them out by name or resource id, and shows popup menus with or
 * without waiting for a choice. AddMenu enters one handle in both an id map and a name map, and
 * the destructor frees it. ShowPopupMenu returns as soon as the popup is created, while
 * TrackPopupMenu pumps messages until the popup is gone and then returns the command left in
 * m_nLastCommandID. Inside that loop RouteToTrackedMenu gets a look at a message before it is
 * translated and dispatched.
 */
#include "ui/toolbars/RuzaContextMenuManager.h"

#include "afx/app.h"
#include "afx/wnd.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "user/menu.h"

namespace {
// Set by the constructor and cleared by the destructor only if it still points at that object, so
// destroying an older manager leaves a newer one registered.
CRuzaContextMenuManager* g_pContextMenuManager = nullptr;
// Maps of the manager grow by this many entries.
constexpr INT_PTR kMapBlockSize = 10;

BOOL IsKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_KEYUP || message == WM_SYSKEYUP ||
           message == WM_CHAR || message == WM_SYSCHAR;
}

// Releases and double-clicks are not counted, so RouteToTrackedMenu passes them on to normal
// dispatch.
BOOL IsButtonPress(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
        return TRUE;
    default:
        return FALSE;
    }
}
}  // namespace

CRuzaContextMenuManager* GetContextMenuManager() { return g_pContextMenuManager; }

CRuzaContextMenuManager::CRuzaContextMenuManager()
    : m_Menus(kMapBlockSize), m_MenuNames(kMapBlockSize), m_nLastCommandID(0), m_pSavedFloaty(nullptr) {
    g_pContextMenuManager = this;
}

CRuzaContextMenuManager::~CRuzaContextMenuManager() {
    // Each loaded menu sits in both maps; the id map holds every one once.
    for (POSITION pos = m_Menus.GetStartPosition(); pos != NULL;) {
        UINT id = 0;
        HMENU menu = NULL;
        m_Menus.GetNextAssoc(pos, id, menu);
        if (menu != NULL)
            ::DestroyMenu(menu);
    }
    if (g_pContextMenuManager == this)
        g_pContextMenuManager = nullptr;
}

// ---------------------------------------------------------------- named menus

BOOL CRuzaContextMenuManager::AddMenu(LPCTSTR lpszName, UINT uiMenuResId) {
    HMENU found = NULL;
    // Name and id must both be new. Overwriting an id's entry would lose the handle the destructor
    // frees, and overwriting a name would redirect it. With "File" loaded as 100, both "Edit" as
    // 100 and "File" as 101 are refused.
    if (lpszName == NULL || *lpszName == 0 || m_MenuNames.Lookup(lpszName, found) || m_Menus.Lookup(uiMenuResId, found))
        return FALSE;
    HMENU menu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(uiMenuResId));
    if (menu == NULL)
        return FALSE;
    m_Menus.SetAt(uiMenuResId, menu);
    m_MenuNames.SetAt(lpszName, menu);
    return TRUE;
}

BOOL CRuzaContextMenuManager::AddMenu(UINT uiMenuNameResId, UINT uiMenuResId) {
    CString name;
    if (!name.LoadString(uiMenuNameResId))
        return FALSE;
    return AddMenu(name, uiMenuResId);
}

void CRuzaContextMenuManager::GetMenuNames(CStringList& names) const {
    names.RemoveAll();
    for (POSITION pos = m_MenuNames.GetStartPosition(); pos != NULL;) {
        CString name;
        HMENU menu = NULL;
        m_MenuNames.GetNextAssoc(pos, name, menu);
        names.AddTail(name);
    }
}

HMENU CRuzaContextMenuManager::GetMenuByName(LPCTSTR lpszName, UINT* puiOrigResID) const {
    HMENU menu = NULL;
    if (lpszName == NULL || !m_MenuNames.Lookup(lpszName, menu))
        return NULL;
    // The name map stores no id, so the id map is scanned for the same handle. The scan is skipped
    // when the caller passes NULL.
    if (puiOrigResID != NULL) {
        *puiOrigResID = 0;
        for (POSITION pos = m_Menus.GetStartPosition(); pos != NULL;) {
            UINT id = 0;
            HMENU byId = NULL;
            m_Menus.GetNextAssoc(pos, id, byId);
            if (byId == menu) {
                *puiOrigResID = id;
                break;
            }
        }
    }
    return menu;
}

HMENU CRuzaContextMenuManager::GetMenuById(UINT uiResId) const {
    HMENU menu = NULL;
    return m_Menus.Lookup(uiResId, menu) ? menu : NULL;
}

// ---------------------------------------------------------------- showing menus

CRuzaPopupMenu* CRuzaContextMenuManager::ShowPopupMenu(UINT uiMenuResId, int x, int y, CWnd* pWndOwner,
                                                       BOOL bOwnMessage, BOOL bRightAlign) {
    HMENU menu = GetMenuById(uiMenuResId);
    // A loaded menu resource is a menu bar, so the popup to show is its first submenu. An unknown
    // id or a missing submenu gives NULL.
    HMENU popup = menu != NULL ? ::GetSubMenu(menu, 0) : NULL;
    if (popup == NULL)
        return NULL;
    // The manager keeps its menus: the popup leaves the handle alone.
    return ShowPopupMenu(popup, x, y, pWndOwner, bOwnMessage, FALSE, bRightAlign);
}

CRuzaPopupMenu* CRuzaContextMenuManager::ShowPopupMenu(HMENU hmenuPopup, int x, int y, CWnd* pWndOwner,
                                                       BOOL bOwnMessage, BOOL bAutoDestroy, BOOL bRightAlign) {
    if (hmenuPopup == NULL || pWndOwner == NULL || pWndOwner->GetSafeHwnd() == NULL)
        return NULL;
    auto* popup = new CRuzaPopupMenu;
    popup->m_bAutoDestroy = bAutoDestroy;
    popup->m_bRightAlign = bRightAlign;
    if (!popup->Create(pWndOwner, x, y, hmenuPopup, FALSE, bOwnMessage)) {
        // A failed Create leaves the object to its caller; the menu stays
        // the caller's too.
        popup->m_bAutoDestroy = FALSE;
        delete popup;
        return NULL;
    }
    return popup;
}

UINT CRuzaContextMenuManager::TrackPopupMenu(HMENU hmenuPopup, int x, int y, CWnd* pWndOwner, BOOL bRightAlign) {
    // Cleared before the checks so that a command from an earlier menu cannot come back when this
    // one fails to open.
    m_nLastCommandID = 0;
    if (hmenuPopup == NULL || pWndOwner == NULL || pWndOwner->GetSafeHwnd() == NULL)
        return 0;
    const HWND hwndOwner = pWndOwner->GetSafeHwnd();

    auto* popup = new CRuzaPopupMenu;
    popup->m_bTrackMode = TRUE;
    popup->m_bAutoDestroy = FALSE;  // the caller's menu
    popup->m_bRightAlign = bRightAlign;
    if (!popup->Create(pWndOwner, x, y, hmenuPopup, FALSE, TRUE)) {
        delete popup;
        return 0;
    }
    // Messages dispatched in the loop can destroy the popup, so the pointer may be used only after
    // IsAlive has confirmed it.
    const CRuzaWindowGuard popupAlive(popup);
    // The owner is only ever reached through its handle from here on: it
    // may be destroyed while the menu is open.
    while (popupAlive.IsAlive()) {
        if (!::IsWindow(hwndOwner)) {
            popup->SendMessage(WM_CLOSE);
            break;
        }
        MSG msg;
        // PM_NOREMOVE leaves a waiting message in the queue. When there is none, the owner gets
        // WM_ENTERIDLE, and GetMessage below then blocks until something arrives.
        if (!::PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE)) {
            // The owner may use the wait, as with the platform's menus.
            ::SendMessage(hwndOwner, WM_ENTERIDLE, MSGF_MENU, (LPARAM)popup->GetSafeHwnd());
            if (!popupAlive.IsAlive())
                break;
            // Goes back to the top of the loop, where the lost owner makes the popup close.
            if (!::IsWindow(hwndOwner))
                continue;
        }
        if (!::GetMessage(&msg, NULL, 0, 0)) {
            // The loop outside ends too; the menu closes without a command.
            ::PostQuitMessage((int)msg.wParam);
            if (popupAlive.IsAlive())
                popup->SendMessage(WM_CLOSE);
            m_nLastCommandID = 0;
            break;
        }
        // TRUE means the message is used up; dispatching it as well would let another window act
        // on it.
        if (RouteToTrackedMenu(msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    return ::IsWindow(hwndOwner) ? m_nLastCommandID : 0;
}

BOOL CRuzaContextMenuManager::RouteToTrackedMenu(const MSG& msg) {
    CRuzaPopupMenu* active = CRuzaPopupMenu::GetActiveMenu();
    if (active == NULL)
        return FALSE;
    if (IsKeyMessage(msg.message)) {
        // Keys go to the innermost menu unless a window inside it has the
        // focus (a menu's own edit).
        const HWND focus = ::GetFocus();
        const HWND hwndMenu = active->GetSafeHwnd();
        if (focus != NULL && focus != hwndMenu && ::IsChild(hwndMenu, focus))
            return FALSE;
        // System keys are resent as plain WM_KEYDOWN, so the menu gets both kinds in one form. Key
        // releases and characters are swallowed without being sent.
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
            active->SendMessage(WM_KEYDOWN, msg.wParam, msg.lParam);
        return TRUE;
    }
    if (IsButtonPress(msg.message)) {
        // msg.pt is in screen coordinates for client and non-client presses alike, which lParam is
        // not.
        const CPoint point(msg.pt);
        // Walks from the innermost menu out through its parents. A hit in one of them returns
        // FALSE, so the press is dispatched to that menu as usual.
        for (CRuzaPopupMenu* menu = active; menu != NULL; menu = menu->GetParentPopupMenu())
            if (menu->HitTestArea(point) != CRuzaPopupMenu::OUTSIDE)
                return FALSE;
        // A press outside every menu of the chain closes it and is spent.
        active->SendMessage(WM_CLOSE);
        return TRUE;
    }
    return FALSE;
}
