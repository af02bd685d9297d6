#include "ui/controls/RuzaComboEdit.h"

#include "afx/app.h"
#include "afx/menu.h"
#include "ui/controls/RuzaComboBox.h"
#include "ui/foundation/RuzaTrackMouseLeave.h"
#include "ui/toolbars/RuzaContextMenuManager.h"
#include "ui/toolbars/RuzaToolbarComboBoxButton.h"

BEGIN_MESSAGE_MAP(CRuzaComboEdit, CRuzaEdit)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, &CRuzaComboEdit::OnMouseLeave)
    ON_WM_CONTEXTMENU()
    ON_CONTROL_REFLECT_EX(EN_CHANGE, &CRuzaComboEdit::OnChange)
END_MESSAGE_MAP()

CRuzaComboEdit::CRuzaComboEdit(CRuzaToolbarComboBoxButton& button) : m_buttonCombo(button), m_bTracked(FALSE) {}

CRuzaComboEdit::~CRuzaComboEdit() = default;

void CRuzaComboEdit::OnSetFocus(CWnd* oldWnd) {
    CRuzaEdit::OnSetFocus(oldWnd);
    m_buttonCombo.SetOptionAndRedraw(TRUE);
    m_buttonCombo.NotifyCommand(CBN_SETFOCUS);
}

void CRuzaComboEdit::OnKillFocus(CWnd* newWnd) {
    CRuzaEdit::OnKillFocus(newWnd);
    // Only while the combo lives: the button may be tearing its windows down.
    if (::IsWindow(m_buttonCombo.GetHwnd())) {
        m_buttonCombo.SetOptionAndRedraw(FALSE);
        m_buttonCombo.NotifyCommand(CBN_KILLFOCUS);
    }
}

void CRuzaComboEdit::OnMouseMove(UINT flags, CPoint point) {
    CRuzaEdit::OnMouseMove(flags, point);
    m_buttonCombo.SetOptionAndRedraw(TRUE);
    TrackMouseLeaveOnce(GetSafeHwnd(), m_bTracked);
}

LRESULT CRuzaComboEdit::OnMouseLeave(WPARAM, LPARAM) {
    m_bTracked = FALSE;
    if (::GetFocus() != GetSafeHwnd())
        m_buttonCombo.SetOptionAndRedraw(FALSE);
    return 0;
}

BOOL CRuzaComboEdit::OnChange() {
    m_buttonCombo.NotifyCommand(CBN_EDITCHANGE);
    return FALSE;
}

void CRuzaComboEdit::OnContextMenu(CWnd* pWnd, CPoint point) {
    const UINT menuId = m_buttonCombo.GetContextMenuID();
    CMenu menu;
    if (menuId == 0 || !menu.LoadMenu(menuId)) {
        Default();
        return;
    }
    HMENU popup = ::GetSubMenu(menu.GetSafeHmenu(), 0);
    CWnd* owner = pWnd != NULL ? pWnd->GetParent() : NULL;
    if (popup == NULL || owner == NULL) {
        Default();
        return;
    }
    if (CRuzaContextMenuManager* manager = GetContextMenuManager()) {
        // The popup takes the menu with it.
        HMENU shown = popup;
        ::RemoveMenu(menu.GetSafeHmenu(), 0, MF_BYPOSITION);
        if (manager->ShowPopupMenu(shown, point.x, point.y, owner, FALSE, TRUE, FALSE) == NULL)
            ::DestroyMenu(shown);
    } else {
        ::TrackPopupMenu(popup, TPM_CENTERALIGN, point.x, point.y, 0, owner->GetSafeHwnd(), NULL);
    }
}

BOOL CRuzaComboEdit::PreTranslateMessage(MSG* pMsg) {
    CRuzaComboBox* list = m_buttonCombo.GetComboBox();
    const HWND hwndList = list != NULL ? list->GetSafeHwnd() : NULL;
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && hwndList != NULL &&
        (::GetKeyState(VK_MENU) & 0x8000) == 0 && (::GetKeyState(VK_CONTROL) & 0x8000) == 0) {
        SetFocus();
        if (::SendMessage(hwndList, CB_GETDROPPEDSTATE, 0, 0) != 0) {
            ::SendMessage(hwndList, WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
            return TRUE;
        }
        const HWND listParent = ::GetParent(hwndList);
        if (listParent != NULL) {
            GetWindowText(m_buttonCombo.m_strEdit);
            ::PostMessage(listParent, WM_COMMAND, MAKEWPARAM(m_buttonCombo.m_nID, 0), (LPARAM)hwndList);
        }
        return TRUE;
    }
    return CRuzaEdit::PreTranslateMessage(pMsg);
}
