// Laying the rows out for the current scroll position, and the rest of
// the grid's layout and metrics.
#include "ui/grid/RuzaGridCtrl.h"

#include "ui/foundation/RuzaIntMath.h"

#include "ui/grid/RuzaGridItem.h"
#include "ui/grid/RuzaGridMergedCells.h"

#include <algorithm>
#include <climits>

void CRuzaGridCtrl::ForEachCachedRow(const std::function<void(CRuzaGridRow*, int)>& visit) {
    for (POSITION pos = m_Cache.GetPages().GetHeadPosition(); pos != NULL;) {
        const CRuzaGridCachePageInfo& page = m_Cache.GetPages().GetNext(pos);
        for (int i = 0; i < page.nSize; ++i) {
            CRuzaGridRow* pRow = page.pArrCachePage->GetAt(i);
            if (pRow == NULL) continue;
            visit(pRow, page.nFirst + i);
            if (m_nFirstVisibleRow == -1 && pRow->m_rectRow.bottom >= m_rectList.top) m_nFirstVisibleRow = page.nFirst + i;
        }
    }
}

void CRuzaGridCtrl::ReposRows() {
    m_nFirstVisibleRow = -1;
    if (m_bVirtualMode) {
        ForEachCachedRow([this](CRuzaGridRow* pRow, int nIndex) {
            int y = ClampToInt(m_rectList.top + (long long)nIndex * m_nRowHeight - m_nVertScrollOffset - 1);
            m_nRowCounter = nIndex;
            pRow->Reposition(y);
        });
        UpdateMergedItems();
        return;
    }
    const BOOL bSortedView = IsSorting() || IsGrouping();
    if (m_bRebuildTerminalItems) {
        SetCurSel(CRuzaGridItemID(-1, -1), 0, FALSE);
        m_pLastSelItem = NULL;
        CleanUpAutoGroups(1);
        m_lstTerminalRows.RemoveAll();
        // Without a sorted view nothing rebuilds: the old group rows go now.
        if (!bSortedView) CleanUpAutoGroups(2);
    }
    m_ToolTip.Hide();
    m_nRowCounter = 0;
    m_nLastVisibleRow = -1;
    int y = ClampToInt((long long)m_rectList.top - m_nVertScrollOffset - 1);
    if (bSortedView && m_bRebuildTerminalItems) RebuildDisplayList();
    m_bRebuildTerminalItems = FALSE;
    const CRuzaGridRowList& lst = bSortedView ? m_lstTerminalRows : m_lstRows;
    int nIndex = 0;
    for (POSITION pos = lst.GetHeadPosition(); pos != NULL; ++nIndex) {
        CRuzaGridRow* pRow = lst.GetNext(pos);
        pRow->Reposition(y);
        if (m_nFirstVisibleRow == -1 && pRow->m_rectRow.bottom >= m_rectList.top) m_nFirstVisibleRow = nIndex;
    }
    UpdateMergedItems();
}

void CRuzaGridCtrl::ShiftItems(int dx, int dy) {
    m_ToolTip.Deactivate();
    m_nFirstVisibleRow = -1;
    if (m_bVirtualMode) {
        ForEachCachedRow([dx, dy](CRuzaGridRow* pRow, int) { pRow->OffsetItems(dx, dy); });
    } else {
        const CRuzaGridRowList& lst = IsSorting() || IsGrouping() ? m_lstTerminalRows : m_lstRows;
        int nIndex = 0;
        for (POSITION pos = lst.GetHeadPosition(); pos != NULL; ++nIndex) {
            CRuzaGridRow* pRow = lst.GetNext(pos);
            pRow->OffsetItems(dx, dy);
            if (m_nFirstVisibleRow == -1 && pRow->m_rectRow.bottom >= m_rectList.top) m_nFirstVisibleRow = nIndex;
        }
    }
    UpdateMergedItems();
}

void CRuzaGridCtrl::UpdateMergedItems() {
    // The merged areas' own rectangles come with the merged-cell painting;
    // the pass records are cleared for the next layout.
    while (!m_lstMergedToUpdate.IsEmpty()) {
        CRuzaGridItem* pItem = m_lstMergedToUpdate.RemoveHead();
        if (pItem->GetMergedCells() != NULL) pItem->GetMergedCells()->ResetVisibleItem();
    }
}

// ---------------------------------------------------------------- still to come

void CRuzaGridCtrl::InitCtrl() {}
void CRuzaGridCtrl::AdjustLayout() {}
void CRuzaGridCtrl::InitRowHeaderWidth() {}
void CRuzaGridCtrl::CalcSizes() {}
void CRuzaGridCtrl::CalcRowsTotalRect(CRect& rect) { rect.SetRectEmpty(); }
void CRuzaGridCtrl::EnsureVisible(CRuzaGridRow*, BOOL) {}
void CRuzaGridCtrl::CreateBoldFont() {}
void CRuzaGridCtrl::CreateFonts() {}
void CRuzaGridCtrl::DeleteFonts() {}
void CRuzaGridCtrl::CalcEditMargins() {}
CRect CRuzaGridCtrl::CalcGroupByBoxRect(CDC*, const CRect&) { return CRect(); }
CRect CRuzaGridCtrl::CalcHeaderRect(CDC*, const CRect&) { return CRect(); }
CRect CRuzaGridCtrl::CalcFilterBarRect(CDC*, const CRect&) { return CRect(); }
CRect CRuzaGridCtrl::CalcRowHeaderRect(CDC*, const CRect&) { return CRect(); }
CRect CRuzaGridCtrl::CalcSelectAllAreaRect(CDC*, const CRect&) { return CRect(); }
CRect CRuzaGridCtrl::CalcListRect(CDC*, const CRect& rectTotal) { return rectTotal; }
