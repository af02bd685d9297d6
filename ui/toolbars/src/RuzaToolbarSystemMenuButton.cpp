/*
 * Draws a window icon on a bar and opens a popup made from a system menu handle. CreateMenu brings
 * the item states of that menu into the popup, and OnAfterCreatePopupMenu points the popup at the
 * active MDI child. A double click closes the popup and asks the active child to close. Both paths
 * can find their frame from the button's bar through SystemButtonFrame.
 */
#include "ui/toolbars/RuzaToolbarSystemMenuButton.h"

#include "afx/barkinds.h"
#include "afx/mdi.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolBar.h"

#include <algorithm>

IMPLEMENT_SERIAL(CRuzaToolbarSystemMenuButton, CRuzaToolbarMenuButton, VERSIONABLE_SCHEMA | 1)

namespace {

// The frame above the button's bar; a floating bar's mini frame stands for
// the frame it floats over.
CFrameWnd* SystemButtonFrame(CWnd* bar) {
    if (bar == NULL)
        return NULL;
    CWnd* frame = GetOwnerFrameWnd(bar);
    if (frame != NULL && frame->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)))
        frame = frame->GetParent();
    return DYNAMIC_DOWNCAST(CFrameWnd, frame);
}

}  // namespace

CRuzaToolbarSystemMenuButton::CRuzaToolbarSystemMenuButton(HMENU systemMenu, HICON icon)
    : CRuzaToolbarMenuButton(0, systemMenu, -1, NULL, FALSE),
      m_hSysMenuIcon(icon != NULL ? icon : GetGlobalData().iconApplication),
      m_hSystemMenu(systemMenu) {}

void CRuzaToolbarSystemMenuButton::CopyFrom(const CRuzaToolbarButton& src) {
    CRuzaToolbarMenuButton::CopyFrom(src);
    if (const auto* other = DYNAMIC_DOWNCAST(CRuzaToolbarSystemMenuButton, const_cast<CRuzaToolbarButton*>(&src))) {
        m_hSysMenuIcon = other->m_hSysMenuIcon;
        m_hSystemMenu = other->m_hSystemMenu;
    }
}

CSize CRuzaToolbarSystemMenuButton::OnCalculateSize(CDC*, const CSize& defaultSize, BOOL) {
    return CSize(::GetSystemMetrics(SM_CXMENUSIZE), defaultSize.cy);
}

void CRuzaToolbarSystemMenuButton::OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages*, BOOL, BOOL, BOOL, BOOL,
                                          BOOL) {
    if (m_hSysMenuIcon == NULL) {
        pDC->FillSolidRect(rect, RGB(255, 0, 0));
        return;
    }
    // The icon is no larger than a menu button and is centred vertically. With a 16 pixel icon, a
    // height of 20 gives an offset of 2; a height of 12 would give -2, so it is held at 0.
    const int cx = std::min(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CXMENUSIZE));
    const int cy = std::min(::GetSystemMetrics(SM_CYSMICON), ::GetSystemMetrics(SM_CYMENUSIZE));
    const int y = rect.top + std::max(0, (rect.Height() - cy) / 2);
    ::DrawIconEx(pDC->GetSafeHdc(), rect.left, y, m_hSysMenuIcon, cx, cy, 0, NULL, DI_NORMAL);
}

void CRuzaToolbarSystemMenuButton::OnDblClk(CWnd*) {
    if (CRuzaToolBar::IsCustomizeMode())
        return;
    // The bar is held in a local because the frame is looked up after the popup has closed.
    CWnd* bar = m_pWndParent;
    OnCancelMode();
    auto* frame = DYNAMIC_DOWNCAST(CMDIFrameWnd, SystemButtonFrame(bar));
    if (frame == NULL)
        return;
    CMDIChildWnd* child = frame->MDIGetActive();
    if (child == NULL || child->GetSafeHwnd() == NULL)
        return;
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STATE;
    // The child's own system menu decides: a grayed or disabled close item stops the double click.
    // Without a menu or a close item in it, the command is still sent.
    HMENU systemMenu = ::GetSystemMenu(child->GetSafeHwnd(), FALSE);
    if (systemMenu != NULL && ::GetMenuItemInfoW(systemMenu, SC_CLOSE, FALSE, &info) &&
        (info.fState & (MFS_GRAYED | MFS_DISABLED)) != 0)
        return;
    child->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
}

HMENU CRuzaToolbarSystemMenuButton::CreateMenu() const {
    HMENU menu = CRuzaToolbarMenuButton::CreateMenu();
    if (menu == NULL || m_hSystemMenu == NULL || !::IsMenu(m_hSystemMenu))
        return menu;
    const int count = ::GetMenuItemCount(m_hSystemMenu);
    for (int i = 0; i < count; ++i) {
        const UINT id = ::GetMenuItemID(m_hSystemMenu, i);
        // States are read by position but set by command id, so the two menus need not have the
        // same order. An item with both flags ends grayed, because the later EnableMenuItem call
        // replaces the state set by the earlier one.
        const UINT state = ::GetMenuState(m_hSystemMenu, i, MF_BYPOSITION);
        if ((state & MF_CHECKED) != 0)
            ::CheckMenuItem(menu, id, MF_CHECKED);
        if ((state & MF_DISABLED) != 0)
            ::EnableMenuItem(menu, id, MF_DISABLED);
        if ((state & MF_GRAYED) != 0)
            ::EnableMenuItem(menu, id, MF_GRAYED);
    }
    return menu;
}

// While the popup is sending a command, everything stays as it is, including the pending flag.
// Otherwise the popup is cut off from this button before it closes, so that it no longer points
// back here.
void CRuzaToolbarSystemMenuButton::OnCancelMode() {
    CRuzaPopupMenu* popup = m_pPopupMenu;
    if (popup != NULL && ::IsWindow(popup->GetSafeHwnd())) {
        if (popup->IsSendingCommand())
            return;
        popup->SaveToParentButton();
        popup->m_pParentBtn = NULL;
        popup->CloseMenu(FALSE);
    }
    m_pPopupMenu = NULL;
    m_bClosePending = FALSE;
}

void CRuzaToolbarSystemMenuButton::OnAfterCreatePopupMenu() {
    if (m_pPopupMenu == NULL)
        return;
    // The frame is taken from the global top-level frame, then from the popup, then from the
    // button's bar. OpenPopupMenu calls this before it hands over a message window of the button
    // or of a parent popup, so such a window is set last.
    CWnd* frame = CRuzaPopupMenu::m_pGlobalTopLevelFrame;
    if (frame == NULL)
        frame = m_pPopupMenu->GetSafeHwnd() != NULL ? m_pPopupMenu->GetTopLevelFrame() : NULL;
    if (frame == NULL)
        frame = SystemButtonFrame(m_pWndParent);
    if (frame != NULL && frame->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)))
        frame = frame->GetParent();
    if (auto* mdi = DYNAMIC_DOWNCAST(CMDIFrameWnd, frame))
        m_pPopupMenu->SetMessageWnd(mdi->MDIGetActive());
}
