/*
 * Helpers for edits on a toolbar: two move the focus away, one shows a button's menu. Each returns
 * FALSE when it could not act, so the caller can fall back to its normal handling.
 */
#include "ui/controls/RuzaToolbarEditCtrlShared.h"

#include "afx/docview.h"
#include "afx/menu.h"
#include "ui/toolbars/RuzaContextMenuManager.h"

namespace ruzatbedit {

BOOL FocusNextTabItem(CWnd& edit) {
    CWnd* parent = edit.GetParent();
    if (parent == NULL) return FALSE;
    // Without a next tab stop the focus stays put, yet the key still counts as handled.
    if (CWnd* next = parent->GetNextDlgTabItem(&edit, FALSE)) next->SetFocus();
    return TRUE;
}

BOOL FocusTopLevelFrame(CWnd& edit) {
    CFrameWnd* frame = edit.GetTopLevelFrame();
    if (frame == NULL) return FALSE;
    frame->SetFocus();
    return TRUE;
}

BOOL ShowButtonContextMenu(UINT menuId, CWnd* pWnd, CPoint point) {
    // Its destructor destroys the loaded menu with its submenus, so popup outlives this function
    // only if detached first.
    CMenu menu;
    if (menuId == 0 || !menu.LoadMenu(menuId)) return FALSE;
    HMENU popup = ::GetSubMenu(menu.GetSafeHmenu(), 0);
    CWnd* owner = pWnd != NULL ? pWnd->GetParent() : NULL;
    if (popup == NULL || owner == NULL) return FALSE;
    if (CRuzaContextMenuManager* manager = GetContextMenuManager()) {
        // The popup takes the submenu and destroys it when it closes.
        ::RemoveMenu(menu.GetSafeHmenu(), 0, MF_BYPOSITION);
        if (manager->ShowPopupMenu(popup, point.x, point.y, owner, FALSE, TRUE, FALSE) == NULL)
            ::DestroyMenu(popup);
    } else {
        ::TrackPopupMenu(popup, TPM_CENTERALIGN, point.x, point.y, 0, owner->GetSafeHwnd(), NULL);
    }
    return TRUE;
}

}  // namespace ruzatbedit
