// The row's part of in-place editing and input. The grid's in-place
// editing fills these in; until then a row opens no editor.
#include "ui/grid/RuzaGridRow.h"

BOOL CRuzaGridRow::OnUpdateValue() { return TRUE; }
BOOL CRuzaGridRow::OnEdit(LPPOINT) { return FALSE; }
BOOL CRuzaGridRow::OnEndEdit() {
    m_bEditing = FALSE;
    return TRUE;
}
BOOL CRuzaGridRow::OnClickValue(UINT, CPoint) { return FALSE; }
BOOL CRuzaGridRow::OnDblClk(CPoint) { return FALSE; }
void CRuzaGridRow::OnRButtonDown(CPoint, BOOL) {}
void CRuzaGridRow::OnSelectCombo() {}
void CRuzaGridRow::OnCloseCombo() {}
BOOL CRuzaGridRow::PushChar(UINT) { return FALSE; }
HBRUSH CRuzaGridRow::OnCtlColor(CDC*, UINT) { return NULL; }
BOOL CRuzaGridRow::OnKillFocus(CWnd*) { return TRUE; }
BOOL CRuzaGridRow::OnEditKillFocus() { return TRUE; }
