// The menu button's popup: clicks on the button or its arrow, opening the
// popup beside the button, and closing it again.
#include "ui/toolbars/RuzaToolbarMenuButton.h"

#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "user/menu.h"

namespace {

// Every item of the popup closes its own sub-menu.
void CancelPopupItems(CRuzaPopupMenu* popup) {
    for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
        if (CRuzaToolbarMenuButton* item = popup->GetMenuItem(i))
            item->OnCancelMode();
    }
}

}  // namespace

BOOL CRuzaToolbarMenuButton::OnClick(CWnd* pWnd, BOOL bDelay) {
    m_bClickedOnArrow = FALSE;
    if (!m_bMenuMode && m_bDrawArrow && !bDelay) {
        if (!HasCommandPart()) {
            m_bClickedOnArrow = TRUE;
        } else if (pWnd != NULL && pWnd->GetSafeHwnd() != NULL) {
            CPoint cursor;
            ::GetCursorPos(&cursor);
            pWnd->ScreenToClient(&cursor);
            m_bClickedOnArrow = m_rectArrow.PtInRect(cursor);
            if (!m_bClickedOnArrow)
                return FALSE;  // the command part
        }
    }
    if (IsSplitButton() && !bDelay && pWnd != NULL && pWnd->GetSafeHwnd() != NULL) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        pWnd->ScreenToClient(&cursor);
        if (m_rectSplit.PtInRect(cursor))
            return FALSE;
    }
    if (!m_bClickedOnArrow && HasCommandPart() && !m_bDrawArrow)
        return FALSE;  // a plain command

    CRuzaMenuBar* menuBar = DYNAMIC_DOWNCAST(CRuzaMenuBar, m_pWndParent);
    const CRuzaWindowGuard parentGuard(m_pWndParent);
    if (m_pPopupMenu != NULL) {
        // A click on an open button closes its popup, not the parent popup.
        CRuzaPopupMenu* popup = m_pPopupMenu;
        m_pPopupMenu = NULL;
        popup->m_bAutoDestroyParent = FALSE;
        if (popup->GetSafeHwnd() != NULL)
            popup->DestroyWindow();
        if (menuBar != NULL && parentGuard.IsAlive())
            menuBar->SetHotButton(NULL);
    } else {
        CRuzaPopupMenuBar* popupBar = DYNAMIC_DOWNCAST(CRuzaPopupMenuBar, pWnd);
        if (bDelay && popupBar != NULL && !CRuzaToolBar::IsCustomizeMode()) {
            popupBar->StartPopupMenuTimer(this, 1);
        } else {
            if (menuBar != NULL) {
                CRuzaToolbarMenuButton* dropped = menuBar->GetDroppedDownMenu();
                if (dropped != NULL && dropped != this)
                    dropped->OnCancelMode();
            }
            if (!OpenPopupMenu(pWnd))
                return FALSE;
            // The menu bar's keys go on from the title that opened. Not in
            // customize mode, where a title that becomes hot a second time
            // closes its menu: that would close the menu just opened.
            if (menuBar != NULL && parentGuard.IsAlive() && !CRuzaToolBar::IsCustomizeMode())
                menuBar->SetHotButton(this);
        }
    }
    if (m_pWndParent != NULL && parentGuard.IsAlive() && m_pWndParent->GetSafeHwnd() != NULL) {
        CRect rect = m_rect;
        const int shadow = CRuzaVisualManager::GetInstance()->GetMenuShadowSize();
        rect.InflateRect(shadow, shadow);
        m_pWndParent->RedrawWindow(rect, NULL, RDW_INVALIDATE | RDW_FRAME);
    }
    return TRUE;
}

CPoint CRuzaToolbarMenuButton::GetPopupAnchor(CWnd* pWnd, CRuzaPopupMenu* popup, int& direction) const {
    CPoint point;
    if (CRuzaPopupMenuBar* bar = DYNAMIC_DOWNCAST(CRuzaPopupMenuBar, pWnd)) {
        // A sub-menu opens beside the whole bar, level with the item.
        point = CPoint(0, m_rect.top - 2);
        bar->ClientToScreen(&point);
        const int offset = (int)CRuzaVisualManager::GetInstance()->GetSubMenuOffset();
        CRect window;
        bar->GetWindowRect(&window);
        if (bar->GetExStyle() & WS_EX_LAYOUTRTL) {
            point.x = window.left - offset;
            direction = (int)CRuzaPopupMenu::DropDirection::Left;
        } else {
            point.x = window.right + offset;
            direction = (int)CRuzaPopupMenu::DropDirection::Right;
        }
        return point;
    }
    CRuzaMenuBar* menuBar = DYNAMIC_DOWNCAST(CRuzaMenuBar, pWnd);
    if (menuBar == NULL || menuBar->IsHorizontal()) {
        if (m_bOpensRight)
            point = CPoint(m_rect.right - 1, m_rect.top);
        else if (popup->m_bRightAlign)
            point = CPoint(m_rect.right - 1, m_rect.bottom - 1);
        else
            point = CPoint(m_rect.left, m_rect.bottom - 1);
        direction = (int)CRuzaPopupMenu::DropDirection::Bottom;
    } else {
        point = CPoint(m_rect.right, m_rect.top);
        direction = (int)CRuzaPopupMenu::DropDirection::Right;
    }
    if (pWnd != NULL && pWnd->GetSafeHwnd() != NULL)
        pWnd->ClientToScreen(&point);
    return point;
}

BOOL CRuzaToolbarMenuButton::OpenPopupMenu(CWnd* pWnd) {
    if (m_pPopupMenu != NULL)
        return FALSE;
    if (pWnd == NULL)
        pWnd = m_pWndParent;
    HMENU menu = CreateMenu();
    if (menu != NULL && ::GetMenuItemCount(menu) <= 0 && !IsEmptyMenuAllowed()) {
        // A separator-like button (command 0) without sub-items opens
        // nothing.
        ::DestroyMenu(menu);
        menu = NULL;
    }
    if (menu == NULL && !IsEmptyMenuAllowed())
        return FALSE;
    CRuzaPopupMenu* popup = CreatePopupMenu();
    if (popup == NULL) {
        if (menu != NULL)
            ::DestroyMenu(menu);
        return FALSE;
    }
    // A kind that fills its popup itself needs no menu.
    if (menu != NULL && popup->GetMenuItemCount() > 0) {
        ::DestroyMenu(menu);
        menu = NULL;
    }
    int direction = 0;
    const CPoint anchor = GetPopupAnchor(pWnd, popup, direction);
    m_pPopupMenu = popup;
    popup->m_pParentBtn = this;
    popup->m_DropDirection = (CRuzaPopupMenu::DropDirection)direction;
    if (!popup->Create(pWnd, anchor.x, anchor.y, menu, FALSE, FALSE)) {
        // A popup whose Create failed is the caller's to delete; it took
        // the menu handle with it.
        if (m_pPopupMenu == popup)
            m_pPopupMenu = NULL;
        delete popup;
        return FALSE;
    }
    OnAfterCreatePopupMenu();
    if (m_pPopupMenu == NULL)
        return TRUE;  // closed again at once
    if (m_pMessageWnd != NULL) {
        m_pPopupMenu->m_pMessageWnd = m_pMessageWnd;
    } else if (CWnd* above = pWnd != NULL && pWnd->GetSafeHwnd() != NULL ? pWnd->GetParent() : NULL) {
        CRuzaPopupMenu* parentPopup = DYNAMIC_DOWNCAST(CRuzaPopupMenu, above);
        if (parentPopup != NULL && parentPopup->m_pMessageWnd != NULL)
            m_pPopupMenu->m_pMessageWnd = parentPopup->m_pMessageWnd;
    }
    return TRUE;
}

void CRuzaToolbarMenuButton::OnCancelMode() {
    CRuzaPopupMenu* popup = m_pPopupMenu;
    // Nothing open, nothing pending: nothing to close or repaint (a bar
    // removing all its buttons cancels each).
    if (popup == NULL && !m_bClosePending)
        return;
    if (popup != NULL && ::IsWindow(popup->GetSafeHwnd())) {
        // The popup's bar (or the bar of a sub-menu below it) is running
        // the chosen command: the popup closes itself afterwards.
        if (popup->IsSendingCommand() || popup->GetMenuBar()->IsSendingCommand())
            return;
        CancelPopupItems(popup);
        popup->SaveToParentButton();
        popup->m_bAutoDestroyParent = FALSE;
        popup->CloseMenu(FALSE);
    }
    m_pPopupMenu = NULL;
    if (m_pWndParent != NULL && m_pWndParent->GetSafeHwnd() != NULL) {
        CRect rect = m_rect;
        const int shadow = CRuzaVisualManager::GetInstance()->GetMenuShadowSize();
        rect.InflateRect(shadow, shadow);
        m_pWndParent->InvalidateRect(rect);
        m_pWndParent->UpdateWindow();
    }
    m_bClosePending = FALSE;
}

BOOL CRuzaToolbarMenuButton::OnBeforeDrag() const {
    if (m_pPopupMenu != NULL && m_pPopupMenu->GetSafeHwnd() != NULL) {
        CancelPopupItems(m_pPopupMenu);
        if (m_pPopupMenu != NULL && m_pPopupMenu->GetSafeHwnd() != NULL)
            m_pPopupMenu->SendMessage(WM_CLOSE);
    }
    return TRUE;
}

void CRuzaToolbarMenuButton::OnQuickCustomizeDrop() {
    if (m_pWndParent == NULL || m_pWndParent->GetSafeHwnd() == NULL)
        return;
    CRuzaPopupMenu* outermost = DYNAMIC_DOWNCAST(CRuzaPopupMenu, m_pWndParent->GetParent());
    for (CRuzaPopupMenu* menu = outermost; menu != NULL; menu = menu->GetParentPopupMenu())
        outermost = menu;
    if (outermost != NULL)
        outermost->SaveToParentButton();
}
