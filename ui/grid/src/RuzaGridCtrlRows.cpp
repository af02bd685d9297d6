// Filling and emptying the grid: adding, inserting, finding and removing
// rows, counting them, and adding columns. Nothing here paints: a change
// marks the layout dirty and, where asked, posts one layout request.
#include "ui/grid/RuzaGridCtrl.h"

#include "ui/grid/RuzaGridItem.h"

void CRuzaGridCtrl::PostAdjustLayout(BOOL bRedraw) {
    if (!bRedraw || m_bPostAdjustLayout || GetSafeHwnd() == NULL) return;
    PostMessage(RUZA_GRID_ADJUST_LAYOUT, 0, 0);
    m_bPostAdjustLayout = TRUE;
}

int CRuzaGridCtrl::AddRow(CRuzaGridRow* pRow, BOOL bRedraw) {
    pRow->SetOwnerList(this);
    m_lstRows.AddTail(pRow);
    const int nId = (int)m_lstRows.GetCount() - 1;
    pRow->m_nRowId = nId;
    m_bRebuildTerminalItems = TRUE;
    PostAdjustLayout(bRedraw);
    return nId;
}

int CRuzaGridCtrl::InsertRowBefore(int nPos, CRuzaGridRow* pRow, BOOL bRedraw) {
    if (m_bVirtualMode) return -1;
    pRow->SetOwnerList(this);
    int nId = 0;
    POSITION pos = nPos >= 0 && nPos < m_lstRows.GetCount() ? m_lstRows.FindIndex(nPos) : NULL;
    if (pos != NULL) {
        m_lstRows.InsertBefore(pos, pRow);
        nId = nPos;
    } else {
        m_lstRows.AddHead(pRow);
    }
    pRow->m_nRowId = nId;
    m_bRebuildTerminalItems = TRUE;
    PostAdjustLayout(bRedraw);
    return nId;
}

int CRuzaGridCtrl::InsertRowAfter(int nPos, CRuzaGridRow* pRow, BOOL bRedraw) {
    if (m_bVirtualMode) return -1;
    pRow->SetOwnerList(this);
    int nId = 0;
    POSITION pos = nPos >= 0 && nPos < m_lstRows.GetCount() ? m_lstRows.FindIndex(nPos) : NULL;
    if (pos != NULL) {
        m_lstRows.InsertAfter(pos, pRow);
        nId = nPos + 1;
    } else {
        m_lstRows.AddTail(pRow);
        nId = (int)m_lstRows.GetCount() - 1;
    }
    pRow->m_nRowId = nId;
    m_bRebuildTerminalItems = TRUE;
    PostAdjustLayout(bRedraw);
    return nId;
}

BOOL CRuzaGridCtrl::RemoveRow(CRuzaGridRow* pRow, BOOL bRedraw) {
    if (pRow == NULL || pRow->IsAutoGroup()) return FALSE;
    POSITION pos = m_lstRows.Find(pRow);
    if (pos == NULL) return FALSE;
    return RemoveRowAt(pos, bRedraw);
}

void CRuzaGridCtrl::ForgetSelectionPointers() {
    m_pSelRow = NULL;
    m_pSelItem = NULL;
    m_pLastSelRow = NULL;
    m_pLastSelItem = NULL;
    m_pSelectingItem = NULL;
}

BOOL CRuzaGridCtrl::RemoveRowAt(POSITION pos, BOOL bRedraw) {
    if (pos == NULL) return FALSE;
    CRuzaGridRow* pRow = m_lstRows.GetAt(pos);
    if (pRow->IsSelected()) {
        m_idActive.SetNull();
        m_idLastSel.SetNull();
        SetCurSel(m_idActive, 0, FALSE);
    }
    // No pointer of the grid is left on the row or its items.
    if (m_pSelRow == pRow || (m_pSelItem != NULL && m_pSelItem->GetOwnerRow() == pRow)) {
        m_pSelRow = NULL;
        m_pSelItem = NULL;
    }
    if (m_pLastSelRow == pRow || (m_pLastSelItem != NULL && m_pLastSelItem->GetOwnerRow() == pRow)) {
        m_pLastSelRow = NULL;
        m_pLastSelItem = NULL;
    }
    if (m_pSelectingItem != NULL && m_pSelectingItem->GetOwnerRow() == pRow) m_pSelectingItem = NULL;
    for (POSITION p = m_lstTerminalRows.Find(pRow); p != NULL; p = m_lstTerminalRows.Find(pRow))
        m_lstTerminalRows.RemoveAt(p);
    for (POSITION p = m_lstMergedToUpdate.GetHeadPosition(); p != NULL;) {
        const POSITION pCur = p;
        if (m_lstMergedToUpdate.GetNext(p)->GetOwnerRow() == pRow) m_lstMergedToUpdate.RemoveAt(pCur);
    }
    for (POSITION p = m_lstMergedToDraw.GetHeadPosition(); p != NULL;) {
        const POSITION pCur = p;
        if (m_lstMergedToDraw.GetNext(p)->GetOwnerRow() == pRow) m_lstMergedToDraw.RemoveAt(pCur);
    }

    if (pRow->m_pParentRow != NULL) {
        POSITION posSub = pRow->m_pParentRow->m_lstSubRows.Find(pRow);
        if (posSub != NULL) pRow->m_pParentRow->m_lstSubRows.RemoveAt(posSub);
    }
    for (POSITION p = pRow->m_lstSubRows.GetHeadPosition(); p != NULL;) pRow->m_lstSubRows.GetNext(p)->SetParent(NULL);
    pRow->m_lstSubRows.RemoveAll();
    m_lstRows.RemoveAt(pos);
    delete pRow;
    m_bRebuildTerminalItems = TRUE;
    PostAdjustLayout(bRedraw);
    return TRUE;
}

void CRuzaGridCtrl::RemoveAll() {
    m_idActive.SetNull();
    m_idLastSel.SetNull();
    SetCurSel(m_idActive, 0, FALSE);
    CleanUpAutoGroups(0);
    while (!m_lstRows.IsEmpty()) delete m_lstRows.RemoveHead();
    m_ToolTip.Hide();
    m_lstTerminalRows.RemoveAll();
    m_lstMergedToUpdate.RemoveAll();
    m_lstMergedToDraw.RemoveAll();
    ForgetSelectionPointers();
    m_bRebuildTerminalItems = TRUE;
    m_Cache.RemoveAll();
}

CRuzaGridRow* CRuzaGridCtrl::GetRow(int nId) const {
    if (m_bVirtualMode) return const_cast<CRuzaGridCache&>(m_Cache).Lookup(nId);
    if (IsSorting() || IsGrouping()) {
        const int nCount = (int)m_lstTerminalRows.GetCount();
        if (nId >= 0 && nId < nCount) {
            CRuzaGridRow* pRow = m_lstTerminalRows.GetAt(m_lstTerminalRows.FindIndex(nId));
            return pRow->m_nRowId == nId ? pRow : NULL;
        }
        if (IsGrouping() && nId >= nCount) {
            POSITION pos = m_lstAutoGroups.FindIndex(nId - nCount);
            return pos != NULL ? m_lstAutoGroups.GetAt(pos) : NULL;
        }
        return NULL;
    }
    for (POSITION pos = m_lstRows.GetHeadPosition(); pos != NULL;) {
        CRuzaGridRow* pRow = m_lstRows.GetNext(pos);
        if (pRow->m_nRowId == nId) return pRow;
        CRuzaGridRow* pSubRow = pRow->FindSubItemById(nId);
        if (pSubRow != NULL) return pSubRow;
    }
    return NULL;
}

int CRuzaGridCtrl::GetRowCount(BOOL bIncludeAutoGroups) const {
    int n = (int)m_lstRows.GetCount();
    if (bIncludeAutoGroups) n += (int)m_lstAutoGroups.GetCount();
    return n;
}

int CRuzaGridCtrl::InsertColumn(int nPos, LPCTSTR lpszColumn, int nWidth, int iImage, BOOL bHideNameWithImage) {
    const int nMinWidth = GetMinColumnWidth(nPos);
    if (nWidth > 0 && nWidth < nMinWidth) nWidth = nMinWidth;
    m_bRebuildTerminalItems = TRUE;
    return m_Columns.InsertColumn(nPos, lpszColumn, nWidth, iImage, bHideNameWithImage);
}
