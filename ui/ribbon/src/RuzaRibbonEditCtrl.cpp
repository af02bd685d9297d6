// The ribbon edit's window: focus, text changes, Enter and Escape.
#include "ui/ribbon/RuzaRibbonEditCtrl.h"

#include "controls/richedit.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/ribbon/RuzaRibbonEdit.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"

BEGIN_MESSAGE_MAP(CRuzaRibbonEditCtrl, CRichEditCtrl)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_CONTROL_REFLECT_EX(EN_CHANGE, &CRuzaRibbonEditCtrl::OnTextChange)
END_MESSAGE_MAP()

namespace {

// The popup that shows the element, when it is the active one.
CRuzaPopupMenu* ActivePopupOfEdit(const CRuzaRibbonEdit& owner) {
    CRuzaRibbonPanelMenuBar* pMenuBar = owner.GetParentMenu();
    CRuzaPopupMenu* pActive = CRuzaPopupMenu::GetActiveMenu();
    if (pMenuBar == NULL || pMenuBar->GetSafeHwnd() == NULL || pActive == NULL) return NULL;
    return pMenuBar->GetParent() == pActive ? pActive : NULL;
}

}  // namespace

void CRuzaRibbonEditCtrl::OnSetFocus(CWnd* pOldWnd) {
    CRichEditCtrl::OnSetFocus(pOldWnd);
    m_pOwner->m_bHasEditFocus = TRUE;
    m_pOwner->m_bNotifyOnKillFocus = TRUE;
    m_pOwner->Redraw();
    GetWindowText(m_strOldText);
}

void CRuzaRibbonEditCtrl::OnKillFocus(CWnd* pNewWnd) {
    Default();
    CRuzaRibbonEdit* pOwner = m_pOwner;
    pOwner->m_bHasEditFocus = FALSE;
    pOwner->Redraw();
    SetSel(0, 0);
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    CString strText;
    GetWindowText(strText);
    m_strOldText = strText;
    pOwner->m_strEdit = strText;
    if (pNewWnd != NULL && ActivePopupOfEdit(*pOwner) != NULL && pNewWnd->GetParent() == GetParent())
        pOwner->SetEditText(strText);
    if (pOwner->m_bNotifyOnKillFocus) {
        pOwner->m_nNotifySource = 2;
        pOwner->NotifyCommand(TRUE);
        pOwner->m_bNotifyOnKillFocus = TRUE;
    }
}

BOOL CRuzaRibbonEditCtrl::OnTextChange() {
    CString strText;
    GetWindowText(strText);
    m_pOwner->m_strEdit = strText;
    return m_pOwner->OnEditChange();
}

BOOL CRuzaRibbonEditCtrl::OnEnter() {
    CRuzaRibbonEdit* pOwner = m_pOwner;
    CString strText;
    GetWindowText(strText);
    pOwner->SetEditText(strText);
    pOwner->m_nNotifySource = 1;
    pOwner->NotifyCommand(TRUE);
    if (CRuzaPopupMenu* pPopup = ActivePopupOfEdit(*pOwner)) {
        // The popup goes, and with it this window and its element: the
        // focus it takes on the way must not send the command again.
        pOwner->m_bNotifyOnKillFocus = FALSE;
        pPopup->DestroyWindow();
        return TRUE;
    }
    CWnd* pFrame = GetTopLevelFrame();
    if (pFrame == NULL) return FALSE;
    pOwner->m_bNotifyOnKillFocus = FALSE;
    pFrame->SetFocus();
    return TRUE;
}

BOOL CRuzaRibbonEditCtrl::OnEscape() {
    CRuzaRibbonEdit* pOwner = m_pOwner;
    CRuzaPopupMenu* pActive = CRuzaPopupMenu::GetActiveMenu();
    if (pOwner->IsDroppedDown()) {
        if (pActive == NULL) return FALSE;
        pActive->SendMessage(WM_CLOSE);
        return TRUE;
    }
    const CString strOld = m_strOldText;
    SetWindowText(strOld);
    pOwner->SetEditText(strOld);
    CWnd* pFrame = GetTopLevelFrame();
    if (pFrame == NULL) return FALSE;
    pFrame->SetFocus();
    return TRUE;
}

BOOL CRuzaRibbonEditCtrl::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_ERASEBKGND) return TRUE;
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == GetSafeHwnd() && !m_pOwner->IsDisabled()) {
        if (m_pOwner->OnProcessKey((UINT)pMsg->wParam)) return TRUE;
        switch (pMsg->wParam) {
        case VK_TAB:
            if (!m_pOwner->IsFocused()) return TRUE;
            break;
        case VK_RETURN:
            if (!m_pOwner->IsDroppedDown()) return OnEnter();
            break;
        case VK_ESCAPE:
            return OnEscape();
        default:
            break;
        }
    }
    return CRichEditCtrl::PreTranslateMessage(pMsg);
}
