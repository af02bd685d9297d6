// Frames and their menus: menu and accelerator loading, command update of
// opening popups, status prompts of menu items and the MDI frame's menus.
#include "afx_internal.h"
#include "afx/menu.h"

// ---------------------------------------------------------------- CFrameWnd
BOOL CFrameWnd::LoadAccelTable(LPCTSTR lpszResourceName) {
    // A second call fails and leaves the first table in place, even when it names another
    // resource.
    if (m_hAccelTable != nullptr) return FALSE;  // only once
    m_hAccelTable = ::LoadAcceleratorsW(AfxGetResourceHandle(), lpszResourceName);
    return m_hAccelTable != nullptr;
}

HACCEL CFrameWnd::GetDefaultAccelerator() { return m_hAccelTable; }

LPCTSTR CFrameWnd::GetIconWndClass(DWORD dwDefaultStyle, UINT nIDResource) {
    // A shared icon belongs to the system, so nothing here destroys it.
    HICON hIcon = (HICON)::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource), IMAGE_ICON, 0, 0,
                                      LR_DEFAULTSIZE | LR_SHARED);
    if (hIcon == nullptr) return nullptr;
    // The class the frame would get, with the icon added.
    CREATESTRUCT cs{};
    cs.style = (LONG)dwDefaultStyle;
    // PreCreateWindow gets a blank structure holding just the style, so that the frame can name
    // its class before a window exists.
    PreCreateWindow(cs);
    WNDCLASSW wc{};
    if (cs.lpszClass == nullptr || !::GetClassInfoW(AfxGetInstanceHandle(), cs.lpszClass, &wc)) return nullptr;
    // A class that already has this icon is reused by name instead of registering another.
    if (wc.hIcon == hIcon) return cs.lpszClass;
    return AfxRegisterWndClass(wc.style, wc.hCursor, wc.hbrBackground, hIcon);
}

void CFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt) {
    // A child window's menu slot holds its control id, so it must not be treated as a menu handle.
    if (GetStyle() & WS_CHILD) return;
    if (hMenuAlt == nullptr) hMenuAlt = m_hMenuDefault;
    if (::GetMenu(m_hWnd) != hMenuAlt) ::SetMenu(m_hWnd, hMenuAlt);
}

// Just notes the menu and raises a flag; the menu bar is untouched in this call. A second call
// replaces the handle of the first.
void CFrameWnd::DelayUpdateFrameMenu(HMENU hMenuAlt) {
    m_hMenuAlt = hMenuAlt;
    m_nIdleFlags |= idleMenu;
}

void CFrameWnd::OnInitMenuPopup(CMenu* pMenu, UINT nIndex, BOOL bSysMenu) {
    Default();
    // The system menu's items are left to Windows.
    if (bSysMenu || pMenu == nullptr || !::IsMenu(pMenu->m_hMenu)) return;
    CCmdUI state;
    state.m_pMenu = pMenu;
    // The bar that holds the popup, when it is one of this frame's bar.
    HMENU hBar = (GetStyle() & WS_CHILD) ? nullptr : ::GetMenu(m_hWnd);
    if (hBar != nullptr) {
        int n = ::GetMenuItemCount(hBar);
        for (int i = 0; i < n; i++)
            if (::GetSubMenu(hBar, i) == pMenu->m_hMenu) state.m_pParentMenu = CMenu::FromHandle(hBar);
    }
    state.m_nIndexMax = pMenu->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        state.m_nID = pMenu->GetMenuItemID((int)state.m_nIndex);
        if (state.m_nID == 0) continue;  // separator
        if (state.m_nID == (UINT)-1) {
            // A submenu: its first command decides; it is never disabled for want of a handler.
            state.m_pSubMenu = pMenu->GetSubMenu((int)state.m_nIndex);
            if (state.m_pSubMenu == nullptr) continue;
            state.m_nID = state.m_pSubMenu->GetMenuItemID(0);
            // A submenu that starts with a separator or a further submenu has no command to ask
            // about, so its state is left alone.
            if (state.m_nID == 0 || state.m_nID == (UINT)-1) continue;
            state.DoUpdate(this, FALSE);
        } else {
            // Cleared because one CCmdUI serves the whole loop: a plain item after a submenu would
            // otherwise still carry that submenu.
            state.m_pSubMenu = nullptr;
            // Ids from 0xF000 up are system commands, such as SC_CLOSE at 0xF060, and are not
            // greyed for want of a handler.
            state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
        }
        // A handler may have removed or added items.
        UINT nCount = pMenu->GetMenuItemCount();
        if (nCount < state.m_nIndexMax) {
            // Steps back by the number of items lost, so that the loop's increment lands on the
            // item that moved up. If the handler at index 2 of five items removes its own, the
            // count is 4, the index drops to 1 and the next turn looks at 2. At index 0 the
            // unsigned value wraps and the increment brings it back to 0. The inner loop passes
            // over items that still have the id just handled.
            state.m_nIndex -= (state.m_nIndexMax - nCount);
            while (state.m_nIndex < nCount && pMenu->GetMenuItemID((int)state.m_nIndex) == state.m_nID)
                state.m_nIndex++;
        }
        state.m_nIndexMax = nCount;
    }
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu) {
    if (nFlags == 0xFFFF && hSysMenu == nullptr) {
        // The menu closed: back to the idle prompt.
        m_nIDTracking = AFX_IDS_IDLEMESSAGE;
    } else if (nItemID == 0 || (nFlags & (MF_SEPARATOR | MF_POPUP))) {
        // Zero stands for no prompt: for a popup the id is a position in the menu, not a command.
        m_nIDTracking = 0;
    } else if (nItemID >= 0xF000 && nItemID < 0xF1F0) {
        m_nIDTracking = ID_COMMAND_FROM_SC(nItemID);
    } else if (nItemID >= AFX_IDM_FIRST_MDICHILD) {
        // The entries for open child windows share one prompt, whichever child they name.
        m_nIDTracking = AFX_IDS_MDICHILD;
    } else {
        m_nIDTracking = nItemID;
    }
    // Sent just when the prompt differs from the last one, so moving within one item does not
    // redraw it.
    if (m_nIDTracking != m_nIDLastMessage) SendMessage(WM_SETMESSAGESTRING, (WPARAM)m_nIDTracking);
}

void CFrameWnd::OnEnterIdle(UINT nWhy, CWnd* pWho) {
    Default();
    if (nWhy == 2 /* MSGF_MENU */ && m_nIDTracking != m_nIDLastMessage)
        SendMessage(WM_SETMESSAGESTRING, (WPARAM)m_nIDTracking);
}

void CFrameWnd::OnExitMenuLoop(BOOL bIsTrackPopupMenu) {
    // Set before the message goes out, so that OnEnterIdle finds no older prompt waiting.
    m_nIDTracking = AFX_IDS_IDLEMESSAGE;
    if (m_nIDLastMessage != AFX_IDS_IDLEMESSAGE) SendMessage(WM_SETMESSAGESTRING, (WPARAM)AFX_IDS_IDLEMESSAGE);
    Default();
}

// ---------------------------------------------------------------- CWnd's menus
CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
// A null menu takes the menu off the window. The menu replaced is not destroyed by this call.
BOOL CWnd::SetMenu(CMenu* pMenu) { return ::SetMenu(m_hWnd, pMenu != nullptr ? pMenu->m_hMenu : nullptr); }
CMenu* CWnd::GetSystemMenu(BOOL bRevert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert)); }
BOOL CWnd::HiliteMenuItem(CMenu* pMenu, UINT nIDHiliteItem, UINT nHilite) {
    return ::HiliteMenuItem(m_hWnd, pMenu != nullptr ? pMenu->m_hMenu : nullptr, nIDHiliteItem, nHilite);
}

// ---------------------------------------------------------------- MDI
HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar) {
    if (hMenuBar == nullptr || !::IsMenu(hMenuBar)) return nullptr;
    // Searches from the right, so the rightmost popup with a window command wins. Nested popups
    // are not entered: their id reads as (UINT)-1, which is outside the range.
    for (int i = ::GetMenuItemCount(hMenuBar) - 1; i >= 0; i--) {
        HMENU hPopup = ::GetSubMenu(hMenuBar, i);
        if (hPopup == nullptr) continue;
        int n = ::GetMenuItemCount(hPopup);
        for (int k = 0; k < n; k++) {
            UINT id = ::GetMenuItemID(hPopup, k);
            if (id >= AFX_IDM_WINDOW_FIRST && id <= AFX_IDM_WINDOW_LAST) return hPopup;
        }
    }
    return nullptr;
}

void CMDIFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt) {
    CMDIChildWnd* pActive = MDIGetActive();
    if (pActive != nullptr) {
        // The null is passed on as it is, because to the child it means its own shared menu and
        // not the frame's default.
        pActive->OnUpdateFrameMenu(TRUE, pActive, hMenuAlt);
    } else {
        if (hMenuAlt == nullptr) hMenuAlt = m_hMenuDefault;
        MDISetMenu(hMenuAlt, GetWindowMenuPopup(hMenuAlt));
    }
}

// Keys are offered in a fixed order: the base class, the active child, the frame's accelerators,
// then the MDI keys such as Ctrl+F4. A child's accelerator therefore wins over the frame's for the
// same key.
BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg) {
    if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
    CMDIChildWnd* pActiveChild = MDIGetActive();
    if (pActiveChild != nullptr && pActiveChild->PreTranslateMessage(pMsg)) return TRUE;
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        if (m_hAccelTable != nullptr && ::TranslateAcceleratorW(m_hWnd, m_hAccelTable, pMsg)) return TRUE;
        if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) &&
            ::TranslateMDISysAccel(m_hWndMDIClient, pMsg))
            return TRUE;
    }
    return FALSE;
}

void CMDIChildWnd::OnUpdateFrameMenu(BOOL bActivate, CWnd* pActivateWnd, HMENU hMenuAlt) {
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (pFrame == nullptr) return;
    if (hMenuAlt == nullptr) hMenuAlt = m_hMenuShared;
    // An activated child with a menu installs it. A deactivated child does so in neither case:
    // with no successor the frame's menu returns, and with one the successor brings its own, so a
    // refresh of the client is enough.
    if (hMenuAlt != nullptr && bActivate) {
        pFrame->MDISetMenu(hMenuAlt, pFrame->GetWindowMenuPopup(hMenuAlt));
    } else if (!bActivate && pActivateWnd == nullptr) {
        // The last child went: the frame's own menu comes back.
        pFrame->MDISetMenu(pFrame->m_hMenuDefault, pFrame->GetWindowMenuPopup(pFrame->m_hMenuDefault));
    } else {
        ::SendMessageW(pFrame->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
    }
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg) {
    if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
    // A child has no menu: its accelerators act on the MDI frame.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        CMDIFrameWnd* pFrame = GetMDIFrame();
        HACCEL hAccel = GetDefaultAccelerator();
        return pFrame != nullptr && hAccel != nullptr && ::TranslateAcceleratorW(pFrame->m_hWnd, hAccel, pMsg);
    }
    return FALSE;
}
