#include "ui/toolbars/RuzaPopupMenu.h"

#include "ui/ribbon/RuzaBaseRibbonElement.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"

IMPLEMENT_SERIAL(CRuzaPopupMenu, CMiniFrameWnd, VERSIONABLE_SCHEMA | 1)

BOOL CRuzaPopupMenu::m_bMenuShadows = TRUE;
CRuzaPopupMenu* CRuzaPopupMenu::m_pActivePopupMenu = NULL;
CWnd* CRuzaPopupMenu::m_pGlobalTopLevelFrame = NULL;

CRuzaPopupMenu::CRuzaPopupMenu()
    : m_pParentRibbonElement(NULL),
      m_bSendingCommand(FALSE),
      m_bNotifyParentOnDestroy(TRUE),
      m_pParentBtn(NULL),
      m_bDropDownListMode(FALSE),
      m_DropDirection(DropDirection::None),
      m_bRightAlign(FALSE),
      m_bShown(FALSE),
      m_nGutterMode(2),
      m_bAnimationDisabled(FALSE) {
}

void CRuzaPopupMenu::SetParentRibbonElement(CRuzaBaseRibbonElement* element) {
    m_pParentRibbonElement = element;
    if (element != NULL) element->m_pPopupMenu = this;
}

void CRuzaPopupMenu::CloseMenu(BOOL setFocus) {
    if (GetSafeHwnd() == NULL) return;
    CWnd* owner = setFocus ? GetOwner() : NULL;
    SendMessage(WM_CLOSE);
    if (owner != NULL && owner->GetSafeHwnd() != NULL) owner->SetFocus();
}

BOOL CRuzaPopupMenu::ActivatePopupMenu(CFrameWnd*, CRuzaPopupMenu* menu) {
    m_pActivePopupMenu = menu;
    return TRUE;
}

void CRuzaPopupMenu::UpdateAllShadows(const RECT*) {
    // Menu shadows are separate windows drawn by their menus; a menu that
    // has none keeps nothing to refresh.
}

CRuzaPopupMenu* CRuzaPopupMenu::GetParentPopupMenu() const {
    if (m_pParentBtn == NULL || m_pParentBtn->m_pWndParent == NULL) {
        return NULL;
    }
    // The parent button sits on a popup menu bar whose parent is the menu.
    CWnd* bar = m_pParentBtn->m_pWndParent;
    if (!bar->IsKindOf(RUNTIME_CLASS(CRuzaPopupMenuBar))) {
        return NULL;
    }
    CWnd* frame = bar->GetParent();
    return frame != NULL && frame->IsKindOf(RUNTIME_CLASS(CRuzaPopupMenu)) ? static_cast<CRuzaPopupMenu*>(frame)
                                                                            : NULL;
}

CRuzaToolbarMenuButton* CRuzaPopupMenu::GetMenuItem(int index) const {
    if (GetSafeHwnd() == NULL) {
        return NULL;
    }
    // The menu's bar is its child window of the popup menu bar class.
    for (HWND child = ::GetWindow(GetSafeHwnd(), GW_CHILD); child != NULL; child = ::GetWindow(child, GW_HWNDNEXT)) {
        CWnd* wnd = CWnd::FromHandlePermanent(child);
        if (wnd != NULL && wnd->IsKindOf(RUNTIME_CLASS(CRuzaPopupMenuBar))) {
            CRuzaToolbarButton* item = static_cast<CRuzaPopupMenuBar*>(wnd)->GetButton(index);
            return item != NULL && item->IsKindOf(RUNTIME_CLASS(CRuzaToolbarMenuButton))
                       ? static_cast<CRuzaToolbarMenuButton*>(item)
                       : NULL;
        }
    }
    return NULL;
}
