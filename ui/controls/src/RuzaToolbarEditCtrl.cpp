/*
 * Edit control that a toolbar edit-box button keeps on its bar. Focus and mouse messages go to the
 * base edit first and are then reflected in the button's look through m_buttonEdit.
 * PreTranslateMessage takes Tab, Escape and the Ctrl editing keys before they are dispatched; the
 * focus moves and the context menu are left to the ruzatbedit helpers.
 */
#include "ui/controls/RuzaToolbarEditCtrl.h"

#include "ui/controls/RuzaToolbarEditCtrlShared.h"
#include "ui/controls/RuzaToolbarEditBoxButton.h"

BEGIN_MESSAGE_MAP(CRuzaToolbarEditCtrl, CRuzaEdit)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, &CRuzaToolbarEditCtrl::OnMouseLeave)
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CRuzaToolbarEditCtrl::CRuzaToolbarEditCtrl(CRuzaToolbarEditBoxButton& button) : m_buttonEdit(button), m_bTracked(FALSE) {}

CRuzaToolbarEditCtrl::~CRuzaToolbarEditCtrl() = default;

void CRuzaToolbarEditCtrl::OnSetFocus(CWnd* oldWnd) {
    CRuzaEdit::OnSetFocus(oldWnd);
    m_buttonEdit.SetOptionAndRedraw(TRUE);
}

void CRuzaToolbarEditCtrl::OnKillFocus(CWnd* newWnd) {
    CRuzaEdit::OnKillFocus(newWnd);
    m_buttonEdit.SetOptionAndRedraw(FALSE);
}

void CRuzaToolbarEditCtrl::OnMouseMove(UINT flags, CPoint point) {
    CRuzaEdit::OnMouseMove(flags, point);
    ruzatbedit::MarkHotOnMouseMove(*this, m_buttonEdit, m_bTracked);
}

LRESULT CRuzaToolbarEditCtrl::OnMouseLeave(WPARAM, LPARAM) {
    // Shares m_bTracked with OnMouseMove, so both handlers work on one tracking state.
    ruzatbedit::ClearHotOnMouseLeave(*this, m_buttonEdit, m_bTracked);
    return 0;
}

void CRuzaToolbarEditCtrl::OnContextMenu(CWnd* pWnd, CPoint point) {
    // Default() passes the current message on, so the edit's own menu appears when the button has
    // no usable one.
    if (!ruzatbedit::ShowButtonContextMenu(m_buttonEdit.GetContextMenuID(), pWnd, point)) Default();
}

BOOL CRuzaToolbarEditCtrl::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message != WM_KEYDOWN) return CRuzaEdit::PreTranslateMessage(pMsg);
    if (pMsg->wParam == VK_TAB && ruzatbedit::FocusNextTabItem(*this)) return TRUE;
    if (pMsg->wParam == VK_ESCAPE && ruzatbedit::FocusTopLevelFrame(*this)) return TRUE;
    // The clipboard keys stay with the edit, whatever the frame's
    // accelerators say.
    if (::GetFocus() == GetSafeHwnd() && (::GetKeyState(VK_CONTROL) & 0x8000) != 0) {
        UINT message = 0;
        switch (pMsg->wParam) {
        case VK_DELETE: message = WM_CLEAR; break;
        case 'C': message = WM_COPY; break;
        case 'V': message = WM_PASTE; break;
        case 'X': message = WM_CUT; break;
        case 'Z': message = EM_UNDO; break;
        default: break;
        }
        if (message != 0) {
            // Returning TRUE afterwards keeps the key from being dispatched too; otherwise Ctrl+V
            // would paste a second time through its WM_CHAR. Ctrl+A leaves message at 0 and goes
            // to the base.
            SendMessage(message);
            return TRUE;
        }
    }
    return CRuzaEdit::PreTranslateMessage(pMsg);
}
