// Filling and emptying the grid: adding, inserting, finding and removing
// rows, counting them, and adding columns. Nothing here paints: a change
// marks the layout dirty and, where asked, posts one layout request.
#include "ui/grid/RuzaGridCtrl.h"

#include "ui/grid/RuzaGridItem.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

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

void CRuzaGridCtrl::ForgetRowSetPointers() {
    CleanUpAutoGroups(0);
    m_lstTerminalRows.RemoveAll();
    m_lstMergedToUpdate.RemoveAll();
    m_lstMergedToDraw.RemoveAll();
    ForgetSelectionPointers();
    m_editNotify.pItem = NULL;
}

void CRuzaGridCtrl::EndEditBeforeRemoval(CRuzaGridRow* pRow, CRuzaGridItem* pItem) {
    CRuzaGridRow* pEditedRow = pRow != NULL ? pRow : (pItem != NULL ? pItem->GetOwnerRow() : NULL);
    const BOOL bRowEdits = pEditedRow != NULL && pEditedRow->m_bEditing && (pItem == NULL || pItem->m_bEditing);
    if (bRowEdits && GetCurSel() == pEditedRow) {
        SetEndEditReason(0x40002, FALSE, FALSE);
        EndEditItem(FALSE);
    }
    // Whatever the grid's answer, no editor of a deleted object is left
    // open, and the capture it took goes with it.
    const HWND hCapture = ::GetCapture();
    if (pItem != NULL && pItem->m_bEditing) pItem->OnEndEdit();
    if (pEditedRow != NULL && pEditedRow->m_bEditing) pEditedRow->OnEndEdit();
    if (pRow != NULL)
        for (int i = 0; i < pRow->GetItemCount(); ++i)
            if (pRow->GetItem(i)->m_bEditing) pRow->GetItem(i)->OnEndEdit();
    if (hCapture != NULL && hCapture == GetSafeHwnd() && ::GetCapture() == hCapture) ReleaseMouseCapture();
}

void CRuzaGridCtrl::ForgetItem(CRuzaGridItem* pItem) {
    if (pItem == NULL) return;
    if (pItem->m_bEditing) EndEditBeforeRemoval(NULL, pItem);
    ++m_dwRowSetVersion;
    if (m_pSelItem == pItem) m_pSelItem = NULL;
    if (m_pLastSelItem == pItem) m_pLastSelItem = NULL;
    if (m_pSelectingItem == pItem) m_pSelectingItem = NULL;
    if (m_editNotify.pItem == pItem) m_editNotify.pItem = NULL;
    ForgetEditNotifications(pItem);
    for (CList<CRuzaGridItem*, CRuzaGridItem*>* pList : {&m_lstMergedToUpdate, &m_lstMergedToDraw}) {
        for (POSITION p = pList->GetHeadPosition(); p != NULL;) {
            const POSITION pCur = p;
            if (pList->GetNext(p) == pItem) pList->RemoveAt(pCur);
        }
    }
}

void CRuzaGridCtrl::ForgetRow(CRuzaGridRow* pRow) {
    ++m_dwRowSetVersion;
    if (m_pSelRow == pRow) m_pSelRow = NULL;
    if (m_pLastSelRow == pRow) m_pLastSelRow = NULL;
    for (int i = 0; i < pRow->GetItemCount(); ++i) ForgetItem(pRow->GetItem(i));
    // The display list holds the row until the next layout: it goes now, so
    // that painting and the next removal do not meet it.
    for (POSITION p = m_lstTerminalRows.Find(pRow); p != NULL; p = m_lstTerminalRows.Find(pRow))
        m_lstTerminalRows.RemoveAt(p);
    // The group rows of the last build, kept for the next one, name it too.
    m_grouping.ForgetOldSubRow(pRow);
    if (m_layout.GetFirstVisibleRow() >= 0) m_layout.ForgetFirstVisiblePosition();
}

BOOL CRuzaGridCtrl::RemoveRowAt(POSITION pos, BOOL bRedraw) {
    BOOL bOthersChanged = FALSE;
    return RemoveRowAtPos(pos, bRedraw, bOthersChanged);
}

BOOL CRuzaGridCtrl::RemoveRowAtPos(POSITION pos, BOOL bRedraw, BOOL& bOthersChanged) {
    bOthersChanged = FALSE;
    if (pos == NULL) return FALSE;
    CRuzaGridRow* pRow = m_lstRows.GetAt(pos);
    // An open edit of the row ends first: its editor and capture go before
    // the row does.
    const CRuzaWindowGuard guard = GuardRowSet();
    EndEditBeforeRemoval(pRow, NULL);
    if (!guard.IsAlive()) return FALSE;
    if (!guard.Survived()) {
        bOthersChanged = TRUE;
        pos = m_lstRows.Find(pRow);
        if (pos == NULL) return FALSE;
    }
    const BOOL bSelected = pRow->IsSelected();

    // Out of every list and pointer of the grid before anything is told.
    ForgetRow(pRow);
    if (pRow->m_pParentRow != NULL) {
        POSITION posSub = pRow->m_pParentRow->m_lstSubRows.Find(pRow);
        if (posSub != NULL) pRow->m_pParentRow->m_lstSubRows.RemoveAt(posSub);
    }
    for (POSITION p = pRow->m_lstSubRows.GetHeadPosition(); p != NULL;) pRow->m_lstSubRows.GetNext(p)->SetParent(NULL);
    pRow->m_lstSubRows.RemoveAll();
    m_lstRows.RemoveAt(pos);
    m_bRebuildTerminalItems = TRUE;

    if (bSelected) {
        m_idActive.SetNull();
        m_idLastSel.SetNull();
        const CRuzaWindowGuard notifyGuard = GuardRowSet();
        SetCurSel(m_idActive, 0, FALSE);
        bOthersChanged = bOthersChanged || !notifyGuard.Survived();
        if (!notifyGuard.IsAlive()) {
            // The grid went in the owner's handler: the row is ours alone.
            pRow->m_pOwnerGrid = NULL;
            delete pRow;
            return TRUE;
        }
    }
    DeleteRow(pRow);
    PostAdjustLayout(bRedraw);
    return TRUE;
}

void CRuzaGridCtrl::CollectRowForRemoval(int nRow, CList<POSITION, POSITION>&, CRuzaGridRowList& lstRows) {
    if (m_bVirtualMode || nRow < 0) return;
    const CRuzaGridRowList& lst = GetWalkedRows();
    if (nRow >= lst.GetCount()) return;
    // Each row once, by its pointer: a descendant's id is not a list
    // position, and a row met again under a collected parent is skipped
    // when the rows are removed.
    CRuzaGridRow* pRow = lst.GetAt(lst.FindIndex(nRow));
    lstRows.AddTail(pRow);
    pRow->GetSubItems(lstRows, TRUE);
}

int CRuzaGridCtrl::RemoveRows(CList<POSITION, POSITION>& lstPos, CRuzaGridRowList& lstRows) {
    if (m_bVirtualMode) return 0;
    // Each row once, in the order given.
    std::vector<CRuzaGridRow*> order;
    std::unordered_set<CRuzaGridRow*> seen;
    for (POSITION pos = lstPos.GetHeadPosition(); pos != NULL;) {
        CRuzaGridRow* pRow = m_lstRows.GetAt(lstPos.GetNext(pos));
        if (seen.insert(pRow).second) order.push_back(pRow);
    }
    for (POSITION pos = lstRows.GetHeadPosition(); pos != NULL;) {
        CRuzaGridRow* pRow = lstRows.GetNext(pos);
        if (seen.insert(pRow).second) order.push_back(pRow);
    }
    lstPos.RemoveAll();
    lstRows.RemoveAll();

    const CRuzaWindowGuard guard(this);
    int nRemoved = 0;
    // Where each row sits; found again only when something besides these
    // removals (an owner's handler) changed the rows meanwhile.
    std::unordered_map<CRuzaGridRow*, POSITION> where;
    DWORD dwKnown = m_dwRowSetVersion - 1;
    for (CRuzaGridRow* pRow : order) {
        if (dwKnown != m_dwRowSetVersion) {
            where.clear();
            for (POSITION p = m_lstRows.GetHeadPosition(); p != NULL;) {
                const POSITION pCur = p;
                where[m_lstRows.GetNext(p)] = pCur;
            }
            dwKnown = m_dwRowSetVersion;
        }
        auto it = where.find(pRow);
        if (it == where.end()) continue;  // an automatic group row, or gone
        const POSITION posRow = it->second;
        where.erase(it);
        BOOL bOthersChanged = FALSE;
        const BOOL bRemoved = RemoveRowAtPos(posRow, FALSE, bOthersChanged);
        if (!guard.IsAlive()) return nRemoved + (bRemoved ? 1 : 0);
        if (bRemoved) ++nRemoved;
        // Our own removal keeps the other positions valid.
        dwKnown = bOthersChanged ? m_dwRowSetVersion - 1 : m_dwRowSetVersion;
    }
    return nRemoved;
}

void CRuzaGridCtrl::RemoveAll() {
    m_idActive.SetNull();
    m_idLastSel.SetNull();
    const CRuzaWindowGuard guard(this);
    SetCurSel(m_idActive, 0, FALSE);
    if (!guard.IsAlive()) return;
    if (CRuzaGridRow* pEdited = GetCurSel()) EndEditBeforeRemoval(pEdited, NULL);
    ForgetRowSetPointers();
    ++m_dwRowSetVersion;
    m_layout.ForgetFirstVisiblePosition();
    while (!m_lstRows.IsEmpty()) DeleteRow(m_lstRows.RemoveHead());
    m_ToolTip.Hide();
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
            POSITION pos = m_grouping.m_lstAutoGroups.FindIndex(nId - nCount);
            return pos != NULL ? m_grouping.m_lstAutoGroups.GetAt(pos) : NULL;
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

BOOL CRuzaGridCtrl::GetRowsById(int nFirst, int nLast, std::vector<CRuzaGridRow*>& rows) const {
    rows.clear();
    if (nFirst < 0 || nLast < nFirst) return FALSE;
    const long long nCount = (long long)nLast - nFirst + 1;
    const long long nAvailable = m_bVirtualMode ? (long long)m_nVirtualRows : (long long)GetRowCount(TRUE);
    if (nCount > nAvailable) return FALSE;
    rows.assign((size_t)nCount, NULL);
    if (m_bVirtualMode || IsGrouping()) {
        for (int i = 0; i < (int)nCount; ++i) rows[(size_t)i] = GetRow(nFirst + i);
    } else if (IsSorting()) {
        // The display list in one walk from the first.
        POSITION pos = nFirst < m_lstTerminalRows.GetCount() ? m_lstTerminalRows.FindIndex(nFirst) : NULL;
        for (int i = 0; i < (int)nCount && pos != NULL; ++i) {
            CRuzaGridRow* pRow = m_lstTerminalRows.GetNext(pos);
            if (pRow->m_nRowId == nFirst + i) rows[(size_t)i] = pRow;
        }
    } else {
        // One walk over the rows: each keeps the id its layout gave it.
        for (POSITION pos = m_lstRows.GetHeadPosition(); pos != NULL;) {
            CRuzaGridRow* pRow = m_lstRows.GetNext(pos);
            const int nId = pRow->m_nRowId;
            if (nId >= nFirst && nId <= nLast && rows[(size_t)(nId - nFirst)] == NULL) rows[(size_t)(nId - nFirst)] = pRow;
        }
    }
    for (CRuzaGridRow* pRow : rows)
        if (pRow == NULL) return FALSE;
    return TRUE;
}

int CRuzaGridCtrl::GetRowCount(BOOL bIncludeAutoGroups) const {
    int n = (int)m_lstRows.GetCount();
    if (bIncludeAutoGroups) n += (int)m_grouping.m_lstAutoGroups.GetCount();
    return n;
}

int CRuzaGridCtrl::InsertColumn(int nPos, LPCTSTR lpszColumn, int nWidth, int iImage, BOOL bHideNameWithImage) {
    const int nMinWidth = GetMinColumnWidth(nPos);
    if (nWidth > 0 && nWidth < nMinWidth) nWidth = nMinWidth;
    m_bRebuildTerminalItems = TRUE;
    return m_Columns.InsertColumn(nPos, lpszColumn, nWidth, iImage, bHideNameWithImage);
}

void CRuzaGridCtrl::EnableHeader(BOOL bHeader, DWORD dwFlags) {
    if (CRuzaGridRow* pRow = GetCurSel()) pRow->OnEndEdit();
    // All flags (-1) but column selection and the unused bit.
    if (dwFlags == (DWORD)-1) dwFlags = ~(kHeaderClickSelects | kHeaderUnused);
    m_bHeader = bHeader;
    m_dwHeaderFlags = dwFlags;
    if ((dwFlags & kHeaderClickSorts) != 0 && (dwFlags & kHeaderDragItems) == 0) m_bHeaderItemDrag = FALSE;
    // Sorting by a click wins over selecting the column.
    if ((dwFlags & kHeaderClickSelects) != 0 && (dwFlags & kHeaderClickSorts) != 0)
        m_dwHeaderFlags &= ~kHeaderClickSelects;
    AdjustLayout();
}
