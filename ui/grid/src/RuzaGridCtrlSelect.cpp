// Selection, in-place editing, keys, hit tests, header clicks, the filter
// bar and the grid's accessible children.
#include "ui/grid/RuzaGridCtrl.h"

#include "ui/grid/RuzaGridItem.h"

BOOL CRuzaGridCtrl::IsRowFilteredOut(CRuzaGridRow* pRow) {
    if (IsRowFilteredByFilterBar(pRow)) return TRUE;
    if (m_bFilter && m_pfnFilterCallback != NULL) return m_pfnFilterCallback((WPARAM)pRow, m_lFilterParam);
    return FALSE;
}

BOOL CRuzaGridCtrl::CanBeginInplaceEditOnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (IsSelectionKey(nChar, nRepCnt, nFlags)) return FALSE;
    return nChar != VK_ESCAPE && nChar != VK_TAB;
}

BOOL CRuzaGridCtrl::PrepareEmptyItemForEdit(int, int, CRuzaGridItem* pItem) {
    if (pItem == NULL) return FALSE;
    if (pItem->m_varItemValue.vt != VT_EMPTY) return TRUE;
    VARIANT empty;
    VariantInit(&empty);
    empty.vt = VT_BSTR;
    empty.bstrVal = SysAllocString(_T(""));
    const BOOL bResult = pItem->ChangeType(empty);
    VariantClear(&empty);
    return bResult;
}

// ---------------------------------------------------------------- still to come

BOOL CRuzaGridCtrl::PreTranslateMessage(MSG* pMsg) { return CRuzaWnd::PreTranslateMessage(pMsg); }
BOOL CRuzaGridCtrl::UpdateAccChildData(long) { return FALSE; }
BOOL CRuzaGridCtrl::SetCurSel(CRuzaGridItemID, DWORD, BOOL) { return FALSE; }
BOOL CRuzaGridCtrl::EditItem(CRuzaGridRow*, LPPOINT) { return FALSE; }
void CRuzaGridCtrl::OnClickButton(CPoint) {}
BOOL CRuzaGridCtrl::EndEditItem(BOOL) { return TRUE; }
void CRuzaGridCtrl::OnCloseColorPopup() {}
void CRuzaGridCtrl::OnSelectColor(COLORREF) {}
BOOL CRuzaGridCtrl::IsSelectionKey(UINT, UINT, UINT) { return FALSE; }
BOOL CRuzaGridCtrl::CanEndInplaceEditOnChar(UINT, UINT, UINT) { return FALSE; }
BOOL CRuzaGridCtrl::OnInplaceEditKeyDown(CRuzaGridRow*, MSG*) { return FALSE; }
DWORD CRuzaGridCtrl::GetEditReasonCode(CRuzaGridItem*, DWORD) { return 0; }
BOOL CRuzaGridCtrl::OnInplaceEditClipboardKey(UINT) { return FALSE; }
void CRuzaGridCtrl::NotifyAccFocus(CRuzaBaseAccessibleObject*, long) {}
CRuzaGridRow* CRuzaGridCtrl::HitTestRowHeader(CPoint, CRect*) { return NULL; }
BOOL CRuzaGridCtrl::HitTestSelectionFrame(CPoint) { return FALSE; }
void CRuzaGridCtrl::OnSelectAllAreaClick() {}
void CRuzaGridCtrl::OnHeaderClick(int, CPoint, int) {}
void CRuzaGridCtrl::OnRowHeaderClick(CRuzaGridRow*, CPoint, CRect) {}
void CRuzaGridCtrl::OnRowHeaderSelectClick(CRuzaGridRow*, CPoint, CRect) {}
void CRuzaGridCtrl::OnRowDblClk(CRuzaGridRow*, CPoint, CRect) {}
void CRuzaGridCtrl::OnHeaderButtonClick(int, CRect) {}
BOOL CRuzaGridCtrl::IsFilterEnabled(int) { return FALSE; }
BOOL CRuzaGridCtrl::IsRowFilteredByFilterBar(CRuzaGridRow*) { return FALSE; }
BOOL CRuzaGridCtrl::IsItemFilteredOut(CRuzaGridItem*, int, const CString&) { return FALSE; }
void CRuzaGridCtrl::OnFilterBarChanged(int) {}
CWnd* CRuzaGridCtrl::CreateFilterBarEdit(int, LPCTSTR) { return NULL; }
void CRuzaGridCtrl::RepositionFilterBar() {}
void CRuzaGridCtrl::SetColumnFilterText(int, const CString&) {}
void CRuzaGridCtrl::ClearFilterBar() {}
void CRuzaGridCtrl::SetFilterBarActiveColumn(int) {}
void CRuzaGridCtrl::MoveFilterBarFocus(BOOL) {}
int CRuzaGridCtrl::GetColumnValuesList(int, CStringList& lstValues, BOOL, BOOL) {
    lstValues.RemoveAll();
    return 0;
}
BOOL CRuzaGridCtrl::BeginDragHeaderItem(int, CRect, BOOL, BOOL) { return FALSE; }
void CRuzaGridCtrl::DragHeaderItem(CPoint) {}
void CRuzaGridCtrl::StopDragHeaderItem(CPoint, BOOL) {}
BOOL CRuzaGridCtrl::BeginDragSelection() { return FALSE; }
BOOL CRuzaGridCtrl::DragSelection(CPoint) { return FALSE; }
void CRuzaGridCtrl::EndDragSelection() {}
