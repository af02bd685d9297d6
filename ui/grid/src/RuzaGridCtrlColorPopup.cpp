// The grid's side of a colour cell's popup: the picked colour, and the
// popup closing.
#include "ui/grid/RuzaGridCtrl.h"

#include "ui/grid/RuzaGridColorItem.h"
#include "ui/grid/RuzaGridRow.h"

void CRuzaGridCtrl::OnSelectColor(COLORREF clr) {
    CRuzaGridRow* pRow = GetCurSel();
    CRuzaGridColorItem* pItem = DYNAMIC_DOWNCAST(CRuzaGridColorItem, GetCurSelItem());
    if (pRow == NULL || pItem == NULL) return;
    const BOOL bChanged = clr != pItem->m_clrCurrent;
    pItem->SetColor(clr);
    if (bChanged) {
        const int nRow = pRow->GetRowId();
        const int nColumn = pItem->GetColumnId();
        // The owner, told of the change, may destroy the grid, remove the
        // row or replace the item: the cell is looked up again after.
        const CRuzaWindowGuard guard = GuardRowSet();
        pRow->OnItemChanged(pItem, nRow, nColumn);
        if (!guard.IsAlive()) return;
        if (!guard.Survived()) {
            pRow = GetRow(nRow);
            pItem = pRow != NULL ? DYNAMIC_DOWNCAST(CRuzaGridColorItem, pRow->GetItem(nColumn)) : NULL;
            if (pItem == NULL) return;
        }
        pItem->SetDisplayText(pItem->FormatItem());
    }
    // The editor shows the new colour: its text is taken back as the value.
    if (pItem->GetEditWnd() != NULL) pItem->OnUpdateValue();
}

void CRuzaGridCtrl::OnCloseColorPopup() {
    CRuzaGridColorItem* pItem = DYNAMIC_DOWNCAST(CRuzaGridColorItem, GetCurSelItem());
    if (pItem == NULL) return;
    pItem->m_pColorPopup = NULL;
    pItem->m_popupGuard = CRuzaWindowGuard();
    pItem->SetDropped(FALSE);
    pItem->Redraw();
    CWnd* pEdit = pItem->GetEditWnd();
    if (pEdit == NULL || pEdit->GetSafeHwnd() == NULL) return;
    pEdit->SetFocus();
    // The colour bar gives the grid the focus once this returns; the grid
    // passes it back to the editor, which stays open.
    m_bFocusToColorEditor = TRUE;
}

void CRuzaGridCtrl::SelectBarColor(COLORREF color) { OnSelectColor(color); }

void CRuzaGridCtrl::ColorPopupClosed() {
    OnCloseColorPopup();
    if (GetSafeHwnd() != NULL) SetFocus();
}

BOOL CRuzaGridCtrl::PassFocusToColorEditor() {
    if (!m_bFocusToColorEditor) return FALSE;
    m_bFocusToColorEditor = FALSE;
    CRuzaGridColorItem* pItem = DYNAMIC_DOWNCAST(CRuzaGridColorItem, GetCurSelItem());
    CWnd* pEdit = pItem != NULL && pItem->GetColorPopup() == NULL ? pItem->GetEditWnd() : NULL;
    if (pEdit == NULL || pEdit->GetSafeHwnd() == NULL) return FALSE;
    pEdit->SetFocus();
    return TRUE;
}
