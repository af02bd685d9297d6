// The grid's column filter: switching it on, the header button click that
// opens a column's filter drop-down, and the drop-down itself.
#include "ui/grid/RuzaGridCtrl.h"

#include "ui/grid/RuzaGridFilter.h"
#include "ui/grid/RuzaGridFilterPopupMenu.h"

void CRuzaGridCtrl::EnableColumnFilter(BOOL bEnable, BOOL bSingleColumn) {
    if (bEnable) {
        if (m_pFilter == NULL) m_pFilter = CreateFilter();
        if (m_pFilter != NULL) {
            m_pFilter->SetSingleColumn(bSingleColumn);
            SetFilterCallback(&CRuzaGridFilter::FilterCallback, (LPARAM)m_pFilter);
        }
    } else if (m_pfnFilterCallback == &CRuzaGridFilter::FilterCallback) {
        SetFilterCallback(NULL, 0);
    }
    m_bFilter = bEnable;
    if (GetSafeHwnd() != NULL) AdjustLayout();
}

// The owner hears of the click first; its answer does not stop the menu,
// but it may remove the column or destroy the grid.
void CRuzaGridCtrl::OnHeaderButtonClick(int nColumn, CRect) {
    const CRuzaGridColumnsInfo::ColumnIdentity column = m_Columns.GetColumnIdentity(nColumn);
    const CRuzaWindowGuard guard(this);
    NotifyOwner(RUZA_GRID_COLUMN_BTN_CLICK, GetDlgCtrlID(), nColumn);
    if (!guard.IsAlive() || !m_bFilter || !m_bFilterMenu) return;
    const int nAgain = FindColumnAgain(column);
    if (nAgain < 0) return;

    const UINT nCmd = m_uiFilterMenuCmd != 0 ? m_uiFilterMenuCmd : kAdjustLayoutCommand;
    HMENU hLoaded = m_uiFilterMenuResId != 0
                        ? ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(m_uiFilterMenuResId))
                        : NULL;
    HMENU hMenu = hLoaded != NULL ? ::GetSubMenu(hLoaded, 0) : NULL;
    HMENU hEmpty = NULL;
    if (hMenu == NULL) hMenu = hEmpty = ::CreatePopupMenu();
    CStringList lstValues;
    ShowFilterPopupMenu(hMenu, nCmd, nAgain, NULL, lstValues, -1, -1);
    if (hLoaded != NULL) ::DestroyMenu(hLoaded);
    if (hEmpty != NULL) ::DestroyMenu(hEmpty);
}

BOOL CRuzaGridCtrl::ShowFilterPopupMenu(HMENU hMenu, UINT nCmd, int nColumn, RUZA_FILTER_COLUMN_INFO* pRecord,
                                        CStringList& lstValues, int x, int y) {
    if (pRecord == NULL) {
        if (m_pFilter == NULL) return FALSE;
        pRecord = m_pFilter->GetColumnFilter(nColumn);
    }
    CStringList lstLocal;
    if (lstValues.IsEmpty()) GetColumnValuesList(nColumn, lstLocal, TRUE, FALSE);

    CRuzaGridFilterPopupMenu* pPopup =
        new CRuzaGridFilterPopupMenu(nCmd, lstLocal.IsEmpty() ? &lstValues : &lstLocal, pRecord, this);
    if (CRuzaGridFilterPopupMenu* pOpen = CRuzaGridFilterPopupMenu::GetOpenFilterPopup())
        if (pOpen->GetSafeHwnd() != NULL) pOpen->SendMessage(WM_CLOSE);

    if (x == -1 && y == -1 && nColumn >= 0 && nColumn < GetColumnCount()) {
        CRect rectColumn;
        m_Columns.GetColumnRect(nColumn, rectColumn);
        const CRect rectButton = GetHeaderButtonRect(rectColumn, nColumn);
        CPoint pt(rectButton.left, rectButton.bottom);
        ClientToScreen(&pt);
        x = pt.x;
        y = pt.y;
    }
    // One owner: after a failed Create the popup is ours to delete.
    if (!pPopup->Create(this, x, y, hMenu, FALSE, FALSE)) {
        delete pPopup;
        return FALSE;
    }
    return TRUE;
}
