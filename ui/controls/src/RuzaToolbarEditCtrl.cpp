#include "ui/controls/RuzaToolbarEditCtrl.h"

#include "afx/app.h"
#include "afx/docview.h"
#include "afx/menu.h"
#include "ui/foundation/RuzaTrackMouseLeave.h"
#include "ui/toolbars/RuzaContextMenuManager.h"
#include "ui/toolbars/RuzaToolbarEditBoxButton.h"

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
    m_buttonEdit.SetOptionAndRedraw(TRUE);
    TrackMouseLeaveOnce(GetSafeHwnd(), m_bTracked);
}

LRESULT CRuzaToolbarEditCtrl::OnMouseLeave(WPARAM, LPARAM) {
    m_bTracked = FALSE;
    if (::GetFocus() != GetSafeHwnd())
        m_buttonEdit.SetOptionAndRedraw(FALSE);
    return 0;
}

void CRuzaToolbarEditCtrl::OnContextMenu(CWnd* pWnd, CPoint point) {
    const UINT menuId = m_buttonEdit.GetContextMenuID();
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
        ::RemoveMenu(menu.GetSafeHmenu(), 0, MF_BYPOSITION);
        if (manager->ShowPopupMenu(popup, point.x, point.y, owner, FALSE, TRUE, FALSE) == NULL)
            ::DestroyMenu(popup);
    } else {
        ::TrackPopupMenu(popup, TPM_CENTERALIGN, point.x, point.y, 0, owner->GetSafeHwnd(), NULL);
    }
}

BOOL CRuzaToolbarEditCtrl::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN) {
        switch (pMsg->wParam) {
        case VK_TAB:
            if (CWnd* parent = GetParent()) {
                if (CWnd* next = parent->GetNextDlgTabItem(this, FALSE))
                    next->SetFocus();
                return TRUE;
            }
            break;
        case VK_ESCAPE:
            if (CWnd* frame = GetTopLevelFrame()) {
                frame->SetFocus();
                return TRUE;
            }
            break;
        default:
            break;
        }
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
                SendMessage(message);
                return TRUE;
            }
        }
    }
    return CRuzaEdit::PreTranslateMessage(pMsg);
}
