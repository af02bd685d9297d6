// The grid's filter bar and column filter operations: each hands its work
// to the filtering part (RuzaGridFiltering.cpp), which asks the grid back
// through these, so that a grid overriding one of them is still heard.
#include "ui/grid/RuzaGridCtrl.h"

#include "ui/grid/RuzaGridItem.h"
#include "ui/grid/RuzaGridRow.h"

// The row test below reads the bar's switch and its texts from m_filtering, the object this call
// goes to, not from members of the grid.
void CRuzaGridCtrl::EnableFilterBar(BOOL bEnable, LPCTSTR lpszPrompt) {
    m_filtering.EnableFilterBar(bEnable, lpszPrompt);
}

void CRuzaGridCtrl::EnableFilterMenu(BOOL bEnable, UINT uiMenuResId, UINT uiCommand) {
    m_filtering.EnableFilterMenu(bEnable, uiMenuResId, uiCommand);
}

void CRuzaGridCtrl::EnableColumnFilter(BOOL bEnable, BOOL bSingleColumn) {
    m_filtering.EnableColumnFilter(bEnable, bSingleColumn);
}

void CRuzaGridCtrl::SetFilterCallback(RUZA_GRID_FILTER_CALLBACK pfnCallback, LPARAM lParam) {
    m_filtering.SetFilterCallback(pfnCallback, lParam);
}

void CRuzaGridCtrl::SetFilterBarIgnoreCase(BOOL bIgnoreCase) { m_filtering.SetFilterBarIgnoreCase(bIgnoreCase); }
CString CRuzaGridCtrl::GetColumnFilterText(int nColumn) const { return m_filtering.GetColumnFilterText(nColumn); }

CWnd* CRuzaGridCtrl::CreateFilterBarEdit(int nColumn, LPCTSTR lpszPrompt) {
    return m_filtering.CreateFilterBarEdit(nColumn, lpszPrompt);
}

void CRuzaGridCtrl::SetColumnFilterText(int nColumn, const CString& strFilter) {
    m_filtering.SetColumnFilterText(nColumn, strFilter);
}

// The per-row tests stay with the grid: every layout asks them of each row.
BOOL CRuzaGridCtrl::IsRowFilteredByFilterBar(CRuzaGridRow* pRow) {
    // With the bar off no row is filtered, and a group row never is, whatever text the bar holds.
    if (!m_filtering.m_bFilterBar || pRow == NULL || pRow->IsGroup()) return FALSE;
    // The column filters add up: the first one that fails hides the row and ends the walk. With
    // "ab" on column 0 and "x" on column 2, a row labelled "cab" and "yz" passes the first and is
    // filtered out by the second.
    for (POSITION pos = m_filtering.m_lstFilterParams.GetHeadPosition(); pos != NULL;) {
        // GetNext moves pos on before the entry is tested, so the continue below cannot stall the
        // loop.
        const RUZA_GRID_FILTER_PARAM& param = m_filtering.m_lstFilterParams.GetNext(pos);
        if (param.IsEmpty()) continue;
        CRuzaGridItem* pItem = pRow->GetItem(param.nColumn);
        // A row without an item in the filtered column is not hidden by that filter.
        if (pItem != NULL && IsItemFilteredOut(pItem, param.nColumn, param.strFilter)) return TRUE;
    }
    return FALSE;
}

// TRUE means hide: Find gives -1 when the label does not hold the text. The column is not used
// here, but the caller passes it for an override that tests columns differently.
BOOL CRuzaGridCtrl::IsItemFilteredOut(CRuzaGridItem* pItem, int, const CString& strFilter) {
    // A plain substring search: wildcard and format characters in the text
    // are matched as themselves.
    if (!m_filtering.m_bFilterBarIgnoreCase) return pItem->GetLabel().Find(strFilter) == -1;
    // The lower-casing works on a local string, so the item's own label keeps its case.
    CString strLabel = pItem->GetLabel();
    strLabel.MakeLower();
    return strLabel.Find(strFilter) == -1;
}

void CRuzaGridCtrl::OnFilterBarChanged(int nColumn) { m_filtering.OnFilterBarChanged(nColumn); }
void CRuzaGridCtrl::ClearFilterBar() { m_filtering.ClearFilterBar(); }
// Goes through the grid's ClearFilterBar rather than straight to m_filtering, so that an override
// of it also runs for the command.
void CRuzaGridCtrl::OnClearFilterBarCommand() { ClearFilterBar(); }
void CRuzaGridCtrl::SetFilterBarActiveColumn(int nColumn) { m_filtering.SetFilterBarActiveColumn(nColumn); }
void CRuzaGridCtrl::MoveFilterBarFocus(BOOL bPrevious) { m_filtering.MoveFilterBarFocus(bPrevious); }
void CRuzaGridCtrl::SetFilterBarFocus(int nColumn) { m_filtering.SetFilterBarFocus(nColumn); }
void CRuzaGridCtrl::SetFocusToFilterBar() { m_filtering.SetFocusToFilterBar(); }
void CRuzaGridCtrl::RepositionFilterBar() { m_filtering.RepositionFilterBar(); }

int CRuzaGridCtrl::GetColumnValuesList(int nColumn, CStringList& lstValues, BOOL bSorted, BOOL bVisibleOnly) {
    return m_filtering.GetColumnValuesList(nColumn, lstValues, bSorted, bVisibleOnly);
}

// The button's rectangle is dropped; the filtering part gets the column alone.
void CRuzaGridCtrl::OnHeaderButtonClick(int nColumn, CRect) { m_filtering.OnHeaderButtonClick(nColumn); }

BOOL CRuzaGridCtrl::ShowFilterPopupMenu(HMENU hMenu, UINT nCmd, int nColumn, RUZA_FILTER_COLUMN_INFO* pRecord,
                                        CStringList& lstValues, int x, int y) {
    return m_filtering.ShowFilterPopupMenu(hMenu, nCmd, nColumn, pRecord, lstValues, x, y);
}
