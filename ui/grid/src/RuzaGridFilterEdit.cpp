/*
 * Ties one search edit of the grid's filter bar to its column. Each text change is handed to the
 * grid as that column's filter text, and taking the focus makes the column the bar's active one,
 * from which Tab moves on. Every call into the grid first checks that the grid still has a window.
 */
#include "ui/grid/RuzaGridFilterEdit.h"

#include "ui/grid/RuzaGridCtrl.h"

IMPLEMENT_DYNAMIC(CRuzaGridFilterEdit, CRuzaEdit)

BEGIN_MESSAGE_MAP(CRuzaGridFilterEdit, CRuzaEdit)
    ON_CONTROL_REFLECT_EX(EN_CHANGE, &CRuzaGridFilterEdit::OnChange)
    ON_WM_SETFOCUS()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CRuzaGridFilterEdit::CRuzaGridFilterEdit(CRuzaGridCtrl* pGrid, int nColumn) : m_pGrid(pGrid), m_nColumn(nColumn) {}

CRuzaGridFilterEdit::~CRuzaGridFilterEdit() = default;

BOOL CRuzaGridFilterEdit::OnChange() {
    const BOOL bResult = CRuzaEdit::OnChange();
    if (GetSafeHwnd() != NULL && m_pGrid != NULL && m_pGrid->GetSafeHwnd() != NULL) {
        CString strText;
        GetWindowText(strText);
        m_pGrid->SetColumnFilterText(m_nColumn, strText);
    }
    return bResult;
}

void CRuzaGridFilterEdit::OnSetFocus(CWnd* pOldWnd) {
    CRuzaEdit::OnSetFocus(pOldWnd);
    if (m_pGrid != NULL && m_pGrid->GetSafeHwnd() != NULL) m_pGrid->SetFilterBarActiveColumn(m_nColumn);
}

void CRuzaGridFilterEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (m_pGrid != NULL && m_pGrid->GetSafeHwnd() != NULL) {
        // The grid calls below can run code that destroys this edit, so the guard tells whether
        // the base handler may still be called on it.
        const CRuzaWindowGuard guard(this);
        if (nChar == VK_ESCAPE) {
            // The first Escape empties this edit (its change handler drops
            // the column's filter), the second every edit.
            if (GetWindowTextLength() > 0)
                SetWindowText(_T(""));
            else
                m_pGrid->ClearFilterBar();
        } else if (nChar == VK_TAB) {
            m_pGrid->MoveFilterBarFocus((::GetKeyState(VK_SHIFT) & 0x8000) != 0);
        }
        if (!guard.IsAlive()) return;
    }
    CRuzaEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}
