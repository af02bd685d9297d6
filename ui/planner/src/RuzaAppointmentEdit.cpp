/*
 * Turns Tab, Enter, Escape and loss of focus into OnEndEdit calls on the owner, with TRUE for
 * Escape alone.
 */
#include "ui/planner/RuzaAppointmentEdit.h"

#include "ui/planner/RuzaAppointment.h"

BEGIN_MESSAGE_MAP(CRuzaAppointmentEdit, CEdit)
    ON_CONTROL_REFLECT(EN_KILLFOCUS, &CRuzaAppointmentEdit::OnKillFocus)
END_MESSAGE_MAP()

BOOL CRuzaAppointmentEdit::PreTranslateMessage(MSG* pMsg) {
    const BOOL result = CWnd::PreTranslateMessage(pMsg);
    if (result) return result;
    // The range also takes in key-up and character messages. Returning TRUE below keeps them from
    // being dispatched to the control, even when there is no owner.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        // Only the key code is read: Shift+Enter and Ctrl+Tab end editing too.
        if (pMsg->wParam == VK_TAB || pMsg->wParam == VK_RETURN) {
            if (m_pOwner != NULL) m_pOwner->OnEndEdit(FALSE);
            return TRUE;
        }
        if (pMsg->wParam == VK_ESCAPE) {
            if (m_pOwner != NULL) m_pOwner->OnEndEdit(TRUE);
            return TRUE;
        }
    }
    return result;
}

void CRuzaAppointmentEdit::OnKillFocus() {
    if (m_pOwner != NULL) m_pOwner->OnEndEdit(FALSE);
}
