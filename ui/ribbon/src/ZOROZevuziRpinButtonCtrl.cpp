// The ribbon edit's spin control: each step sets the element's text and
// sends its command.
#include "ui/ribbon/ZOROZevuziRpinButtonCtrl.h"

#include "controls/updown.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonEdit.h"
#include "ui/ribbon/RuzaRibbonEditCtrl.h"
#include "ui/foundation/RuzaDrawOnGlass.h"

BEGIN_MESSAGE_MAP(CZOROZevuziRpinButtonCtrl, CRuzaSpinButtonCtrl)
    ON_NOTIFY_REFLECT(UDN_DELTAPOS, &CZOROZevuziRpinButtonCtrl::OnDeltaPos)
END_MESSAGE_MAP()

void CZOROZevuziRpinButtonCtrl::OnDeltaPos(NMHDR*, LRESULT* pResult) {
    *pResult = 0;  // the change goes ahead
    CWnd* pBuddy = GetBuddy();
    if (m_pOwner == NULL || pBuddy == NULL) return;
    CString strText;
    pBuddy->GetWindowText(strText);
    CRuzaRibbonEdit* pOwner = m_pOwner;
    pOwner->SetEditText(strText);
    pOwner->m_nNotifySource = 3;
    pOwner->NotifyCommand(TRUE);
}

BOOL CZOROZevuziRpinButtonCtrl::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_LBUTTONDOWN && pMsg->hwnd == GetSafeHwnd()) {
        // The box loses the focus to this control's buddy: its focus-loss
        // handling runs now, before the step.
        CRuzaRibbonEditCtrl* pFocus = DYNAMIC_DOWNCAST(CRuzaRibbonEditCtrl, CWnd::FromHandlePermanent(::GetFocus()));
        if (pFocus != NULL) {
            const CRuzaWindowGuard guard(this);
            pFocus->OnFocusLeaving(GetBuddy());
            if (!guard.IsAlive()) return TRUE;
        }
    }
    return CRuzaSpinButtonCtrl::PreTranslateMessage(pMsg);
}

void CZOROZevuziRpinButtonCtrl::OnDraw(CDC* pDC) {
    CRuzaRibbonBar* pBar = DYNAMIC_DOWNCAST(CRuzaRibbonBar, GetParent());
    const BOOL bGlass = m_bQuickAccessMode && pBar != NULL && pBar->IsOnGlass();
    if (!bGlass) {
        CRuzaSpinButtonCtrl::OnDraw(pDC);
        return;
    }
    CRuzaDrawOnGlass glass(TRUE);
    CRuzaSpinButtonCtrl::OnDraw(pDC);
}
