// Range tests, marking the items of a range selected, range rectangles, the
// walk over a range's items, and the merged areas a range meets.
#include "ui/grid/RuzaGridCtrl.h"

#include "ui/grid/RuzaGridItem.h"
#include "ui/grid/RuzaGridMergedCells.h"

#include <algorithm>
#include <deque>

namespace {

// The visible columns between a range's two end columns, in display
// order: from the first visible column equal to either end up to and with
// the other end (one column when both ends are equal). With only one end
// visible the walk runs to the last visible column.
template <class Visit>
void ForEachRangeColumn(const CRuzaGridColumnsInfo& columns, int nLeft, int nRight, Visit visit) {
    // nPos is the walk's cursor, moved on by GetNextVisibleColumn. The order is the display's, so
    // either end may come first: with columns shown as 4, 2, 7, the ends 2 and 4 give a visit to
    // 4, then to 2, and stop.
    BOOL bInside = FALSE;
    int nPos = 0;
    for (;;) {
        const int nColumn = columns.GetNextVisibleColumn(nPos);
        if (nColumn < 0) break;
        const BOOL bEdge = nColumn == nLeft || nColumn == nRight;
        if (!bInside && !bEdge) {
            // Columns ahead of the range are passed over without a visit. The end test is needed
            // here as well, or a range whose two ends are both hidden would keep the loop going
            // past the last column.
            if (nPos >= columns.GetEndPos()) break;
            continue;
        }
        const BOOL bFirst = !bInside;
        bInside = TRUE;
        visit(nColumn);
        // An end column closes the walk only when it is the second one met. The first one opens
        // the range, unless both ends are the same column, which is then the whole walk.
        if (bEdge && (!bFirst || nLeft == nRight)) break;
        if (nPos >= columns.GetEndPos()) break;
    }
}

}  // namespace

// An index outside the list gives NULL, and the callers' loops test the position before the index,
// so such a range visits no rows. FindIndex steps through the list from its head, so callers find
// the first row once and go on with GetNext.
POSITION CRuzaGridCtrl::FindRowPosition(int nIndex) const {
    const CRuzaGridRowList& lst = GetWalkedRows();
    if (nIndex < 0 || nIndex >= lst.GetCount()) return NULL;
    return lst.FindIndex(nIndex);
}

// ---------------------------------------------------------------- tests

BOOL CRuzaGridCtrl::IsValidItemID(const CRuzaGridItemID& id) {
    // The count takes in hidden rows too, or the virtual row count in virtual mode.
    // GetTotalRowCount also sets m_nTotalExtraHeight back to 0, so this test is not free of side
    // effects.
    return id.m_nColumn >= 0 && id.m_nColumn < GetColumnCount() && id.m_nRow >= 0 &&
           id.m_nRow < GetTotalRowCount(FALSE);
}

BOOL CRuzaGridCtrl::IsItemInRange(const CRuzaGridRange& range, const CRuzaGridItemID& id) {
    // No item, every item and whole columns are never inside.
    if (id.m_nRow < 0) return FALSE;
    // The rows are compared as given, so the range needs its top at or above its bottom: 5 to 2
    // holds no row. The two columns may come in either order, as RangeToDisplayOrder sorts them
    // for the test further down.
    if (id.m_nRow < range.m_nTop || id.m_nRow > range.m_nBottom) return FALSE;
    if (id.m_nColumn < 0) {
        // A whole row: the range spans the first to the last visible
        // column, compared as column indexes.
        const int nFirst = m_Columns.GetFirstVisibleColumn();
        const int nLast = m_Columns.GetLastVisibleColumn();
        return range.m_nLeft <= nFirst && nFirst <= range.m_nRight && range.m_nLeft <= nLast &&
               nLast <= range.m_nRight;
    }
    if (id.m_nColumn >= GetColumnCount()) return FALSE;
    const int nPos = m_Columns.GetColumnOrderPos(id.m_nColumn);
    if (nPos < 0) return FALSE;
    // A copy, because the conversion overwrites the column indexes with display positions and the
    // caller's range has to keep its indexes.
    CRuzaGridRange display = range;
    if (!RangeToDisplayOrder(display)) return FALSE;
    return display.m_nLeft <= nPos && nPos <= display.m_nRight;
}

// Turns the two end columns into display positions, smaller one first, and leaves the rows alone.
// With the columns shown in the order 3, 0, 1, 2, the ends 0 and 3 stand at positions 1 and 0 and
// become 0 to 1. On FALSE the range is unchanged; after TRUE its ends must not be used as column
// indexes any more.
BOOL CRuzaGridCtrl::RangeToDisplayOrder(CRuzaGridRange& range) {
    const int nCount = GetColumnCount();
    if (range.m_nLeft < 0 || range.m_nLeft >= nCount || range.m_nRight < 0 || range.m_nRight >= nCount) return FALSE;
    const int nLeftPos = m_Columns.GetColumnOrderPos(range.m_nLeft);
    const int nRightPos = m_Columns.GetColumnOrderPos(range.m_nRight);
    if (nLeftPos < 0 || nRightPos < 0) return FALSE;
    range.m_nLeft = std::min(nLeftPos, nRightPos);
    range.m_nRight = std::max(nLeftPos, nRightPos);
    return TRUE;
}

// ---------------------------------------------------------------- marking

void CRuzaGridCtrl::SelectRange(const CRuzaGridRange& rangeToMark, BOOL bSelect, BOOL bRedraw) {
    // A copy: the owner, told of the change, may free the selection's
    // ranges and remove rows; then nothing is marked.
    const CRuzaGridRange range = rangeToMark;
    // The guard has to exist before the owner is told, so that what the handler does to the grid
    // or its rows shows up in Survived. When it does, the changed notification is skipped as well.
    const CRuzaWindowGuard guard = GuardRowSet();
    SendItemChangingNotify(range, bSelect);
    if (!guard.Survived()) return;
    // A range with a negative bound names no block of items. Nothing is marked, but the owner
    // still gets both notifications as a pair.
    if (range.m_nLeft < 0 || range.m_nTop < 0 || range.m_nRight < 0 || range.m_nBottom < 0) {
        SendItemChangedNotify(range, bSelect);
        return;
    }
    // The walk needs ordered bounds, while both notifications carry the range just as the caller
    // gave it.
    CRuzaGridRange n = range;
    n.Normalize();
    if (!m_bVirtualMode) {
        const CRuzaGridRowList& lst = GetWalkedRows();
        // Rows are marked by list index whether or not they are shown: unlike ForEachInRange, this
        // walk has no filter or visibility test.
        POSITION pos = FindRowPosition(n.m_nTop);
        for (int nIndex = n.m_nTop; pos != NULL && nIndex <= n.m_nBottom; ++nIndex)
            SelectRowItemsInRange(lst.GetNext(pos), n, bSelect, bRedraw);
    } else {
        // In virtual mode only rows now in the cache have items to mark. A slot's row index is the
        // page's first index plus its place, so slot 5 of a page starting at 200 is row 205; empty
        // slots are passed over.
        for (POSITION pos = m_Cache.GetPages().GetHeadPosition(); pos != NULL;) {
            const CRuzaGridCachePageInfo& page = m_Cache.GetPages().GetNext(pos);
            for (int i = 0; i < page.nSize; ++i) {
                const int nIndex = page.nFirst + i;
                CRuzaGridRow* pRow = page.pArrCachePage->GetAt(i);
                if (pRow != NULL && nIndex >= n.m_nTop && nIndex <= n.m_nBottom)
                    SelectRowItemsInRange(pRow, n, bSelect, bRedraw);
            }
        }
    }
    SendItemChangedNotify(range, bSelect);
}

// Marks the items under the range's visible columns, then the row itself. The range's rows are not
// looked at here: the caller has already chosen the row.
void CRuzaGridCtrl::SelectRowItemsInRange(CRuzaGridRow* pRow, const CRuzaGridRange& range, BOOL bSelect,
                                          BOOL bRedraw) {
    if (pRow == NULL) return;
    const BOOL bWindow = bRedraw && GetSafeHwnd() != NULL;
    ForEachRangeColumn(m_Columns, range.m_nLeft, range.m_nRight, [&](int nColumn) {
        CRuzaGridItem* pItem = pRow->GetItem(nColumn);
        if (pItem == NULL) return;
        // Read before Select, so that the place the button had is repainted even if the selection
        // change moves or clears it.
        const CRect rectOldButton = pItem->m_rectDropButton;
        pItem->Select(bSelect);
        // This leaves only the visit to one column; the walk goes on with the next.
        if (!bWindow) return;
        CRect rect = pItem->m_rectItem;
        rect.InflateRect(1, 1);
        InvalidateRect(rect, TRUE);
        InvalidateRect(rectOldButton, TRUE);
    });
    // Unmarking a row needs no permission, marking one does. The items above have been marked by
    // then, whatever CanSelect says about their row.
    if (!bSelect || pRow->CanSelect()) pRow->SetSelected(bSelect);
    if (bWindow) {
        CRect rect = pRow->m_rectRow;
        if (pRow->IsGroup()) rect.InflateRect(1, 1);
        InvalidateRect(rect, TRUE);
    }
    // The marker beside the row follows its row, with or without bRedraw.
    if (!m_bRowMarker || GetSafeHwnd() == NULL) return;
    // Without line numbers the marker is taken to be in the row header, so the header's part
    // beside the row is repainted. Otherwise it is in the indent strip, which only rows other than
    // groups have repainted, and only when there is an extra offset.
    if (m_bRowHeader && !m_bLineNumbers) {
        InvalidateRect(CRect(m_layout.GetRowHeaderRect().left, pRow->m_rectRow.top, m_layout.GetRowHeaderRect().right,
                             pRow->m_rectRow.bottom),
                       TRUE);
    } else if (!pRow->IsGroup() && GetExtraHierarchyOffset() > 0) {
        InvalidateRect(GetIndentStrip(pRow), TRUE);
    }
}

CRect CRuzaGridCtrl::GetIndentStrip(CRuzaGridRow* pRow) {
    CRect rect = pRow->m_rectRow;
    // With frozen columns and the list scrolled sideways, the strip starts at the list's left edge
    // and not at the row's own left.
    if (m_layout.GetHorzOffset() > 0 && m_Columns.GetFrozenColumns() > 0) rect.left = m_layout.GetListRect().left;
    int nWidth = GetExtraHierarchyOffset();
    // The levels add to the width except in a sorted list without groups, which is shown flat. An
    // extra offset of 16 and level 2 at 10 a level give 36, but 16 when flat.
    if (!(IsSorting() && !IsGrouping())) nWidth += pRow->GetHierarchyLevel() * GetHierarchyLevelOffset();
    rect.right = rect.left + nWidth;
    return rect;
}

// ---------------------------------------------------------------- rectangles

CRect CRuzaGridCtrl::GetRangeRect(const CRuzaGridRange& range, BOOL bWithRowParts) {
    CRect rect;
    rect.SetRectEmpty();
    auto rowAt = [this](int nIndex) -> CRuzaGridRow* {
        // A corner row missing from the cache is built.
        if (m_bVirtualMode) return GetCachedRow(nIndex);
        const POSITION pos = FindRowPosition(nIndex);
        if (pos == NULL) return NULL;
        return GetWalkedRows().GetAt(pos);
    };
    // The two end rows are enough, since their outer items span the block; the rows between are
    // not read. Each row is used up before the next is fetched, so no row pointer is held while
    // the cache builds another. A row that is not found adds nothing, and with neither found the
    // result is empty.
    AddRowRangeRect(rowAt(range.m_nTop), range, rect, !bWithRowParts);
    AddRowRangeRect(rowAt(range.m_nBottom), range, rect, !bWithRowParts);
    return rect;
}

void CRuzaGridCtrl::AddRowRangeRect(CRuzaGridRow* pRow, const CRuzaGridRange& range, CRect& rect, BOOL bItemsOnly) {
    if (pRow == NULL) return;
    // A group row counts as its whole rectangle when row parts are wanted, and by its items only
    // when they are not.
    if (!pRow->IsGroup() || bItemsOnly) {
        for (const int nColumn : {range.m_nLeft, range.m_nRight}) {
            CRuzaGridItem* pItem = pRow->GetItem(nColumn);
            if (pItem == NULL) continue;
            UnionRectNormalized(rect, pItem->m_rectItem);
            UnionRectNormalized(rect, pItem->m_rectDropButton);
        }
    }
    if (bItemsOnly) return;
    if (pRow->IsGroup()) {
        UnionRectNormalized(rect, pRow->m_rectRow);
    } else if (m_bRowMarker && GetExtraHierarchyOffset() > 0) {
        UnionRectNormalized(rect, GetIndentStrip(pRow));
    }
}

void CRuzaGridCtrl::UnionRectNormalized(CRect& rect, const CRect& rectAdd) {
    // Rectangles without an area are left out, so an item that has no place or no drop button does
    // not pull the union towards the origin.
    if (rectAdd.IsRectEmpty()) return;
    CRect add = rectAdd;
    add.NormalizeRect();
    if (rect.IsRectEmpty())
        rect = add;
    else
        rect.UnionRect(rect, add);
}

void CRuzaGridCtrl::InvalidateRange(const CRuzaGridRange& range) {
    if (GetSafeHwnd() == NULL) return;
    // Row parts are included, so the indent strips of the end rows and whole group rows are
    // repainted together with the items.
    CRect rect = GetRangeRect(range, TRUE);
    rect.InflateRect(1, 1);
    InvalidateRect(rect, TRUE);
}

// ---------------------------------------------------------------- walking a range

void CRuzaGridCtrl::ForEachInRange(const CRuzaGridRange& range,
                                   const std::function<void(const CRuzaGridRange&, CRuzaGridRow*)>& onRowBefore,
                                   const std::function<void(CRuzaGridRow*)>& onRow,
                                   const std::function<void(CRuzaGridItem*)>& onItem) {
    CRuzaGridRange n = range;
    n.Normalize();
    // The columns are settled once, before the first callback, so each row is visited with the
    // same columns in the same display order even if a callback changes the columns.
    std::vector<int> columns;
    ForEachRangeColumn(m_Columns, n.m_nLeft, n.m_nRight, [&columns](int nColumn) { columns.push_back(nColumn); });
    auto visit = [&](CRuzaGridRow* pRow) {
        // For each row the order is onRowBefore, the items, then onRow. An empty function is
        // skipped, and onRowBefore receives the caller's range, not the normalized copy.
        if (onRowBefore) onRowBefore(range, pRow);
        if (onItem)
            for (const int nColumn : columns)
                if (CRuzaGridItem* pItem = pRow->GetItem(nColumn)) onItem(pItem);
        if (onRow) onRow(pRow);
    };
    if (m_bVirtualMode) {
        // The pages are kept oldest first: the rows are visited by index.
        std::vector<std::pair<int, CRuzaGridRow*>> cached;
        for (POSITION pos = m_Cache.GetPages().GetHeadPosition(); pos != NULL;) {
            const CRuzaGridCachePageInfo& page = m_Cache.GetPages().GetNext(pos);
            for (int i = 0; i < page.nSize; ++i) {
                CRuzaGridRow* pRow = page.pArrCachePage->GetAt(i);
                const int nIndex = page.nFirst + i;
                if (pRow != NULL && nIndex >= n.m_nTop && nIndex <= n.m_nBottom && !IsRowFilteredOut(pRow))
                    cached.emplace_back(nIndex, pRow);
            }
        }
        // Pages starting at 300 and then 100 would hand out row 300 first; sorting by index puts
        // row 100 ahead of it. Rows missing from the cache are not visited.
        std::sort(cached.begin(), cached.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& entry : cached) visit(entry.second);
        return;
    }
    const BOOL bFlatSorted = IsSorting() && !IsGrouping();
    const CRuzaGridRowList& lst = GetWalkedRows();
    // The rows are gathered first: a callback may change the list.
    std::vector<CRuzaGridRow*> rows;
    POSITION pos = FindRowPosition(n.m_nTop);
    for (int nIndex = n.m_nTop; pos != NULL && nIndex <= n.m_nBottom; ++nIndex) {
        CRuzaGridRow* pRow = lst.GetNext(pos);
        // In a flat sorted list only the filter hides a row, as parents do not fold there;
        // otherwise IsItemVisible decides. The vector holds plain pointers, so a callback must
        // leave the rows still to come alive.
        if (bFlatSorted ? !IsRowFilteredOut(pRow) : pRow->IsItemVisible()) rows.push_back(pRow);
    }
    for (CRuzaGridRow* pRow : rows) visit(pRow);
}

void CRuzaGridCtrl::ForEachColumnInRange(const CRuzaGridRange& range, const std::function<void(int)>& onColumn) {
    CRuzaGridRange n = range;
    n.Normalize();
    ForEachRangeColumn(m_Columns, n.m_nLeft, n.m_nRight, [&onColumn](int nColumn) { onColumn(nColumn); });
}

// ---------------------------------------------------------------- merged areas

CRuzaGridRange* CRuzaGridCtrl::GetMergedRange(int nRow, int nColumn, CRuzaGridItem* pItem, CRuzaGridRange& range) {
    // In virtual mode the item passed in is ignored and looked up again from the row and column.
    // The pointer returned is the caller's own range, filled in, or NULL when the item is in no
    // merged area.
    if (m_bVirtualMode || pItem == NULL) {
        CRuzaGridRow* pRow = GetRow(nRow);
        pItem = pRow != NULL ? pRow->GetItem(nColumn) : NULL;
    }
    if (pItem == NULL || !pItem->GetMergedRange(range)) return NULL;
    return &range;
}

void CRuzaGridCtrl::CollectRowMergedRanges(CRuzaGridRow* pRow, const CRuzaGridRange& range,
                                           CList<CRuzaGridRange, const CRuzaGridRange&>& lstRanges) {
    if (pRow == NULL) return;
    ForEachRangeColumn(m_Columns, range.m_nLeft, range.m_nRight, [&](int nColumn) {
        CRuzaGridItem* pItem = pRow->GetItem(nColumn);
        CRuzaGridRange merged;
        if (pItem == NULL || !pItem->GetMergedRange(merged)) return;
        // A merged area is met once for each of its items in the range, so an area of 2 rows by 3
        // columns would otherwise be listed six times. New areas go to the tail, which
        // ExtendRangeToMerged relies on.
        for (POSITION pos = lstRanges.GetHeadPosition(); pos != NULL;)
            if (lstRanges.GetNext(pos) == merged) return;
        lstRanges.AddTail(merged);
    });
}

int CRuzaGridCtrl::CollectMergedRanges(const CRuzaGridRange& range,
                                       CList<CRuzaGridRange, const CRuzaGridRange&>& lstRanges) {
    // The result is the size of the whole list, with what the caller had in it before, and not the
    // number added. Virtual mode adds nothing.
    if (m_bVirtualMode) return (int)lstRanges.GetCount();
    CRuzaGridRange n = range;
    n.Normalize();
    const CRuzaGridRowList& lst = GetWalkedRows();
    POSITION pos = FindRowPosition(n.m_nTop);
    for (int nIndex = n.m_nTop; pos != NULL && nIndex <= n.m_nBottom; ++nIndex)
        CollectRowMergedRanges(lst.GetNext(pos), n, lstRanges);
    return (int)lstRanges.GetCount();
}

BOOL CRuzaGridCtrl::ExtendRangeToMerged(CRuzaGridRange& range) {
    if (range.m_nLeft < 0 || range.m_nTop < 0 || range.m_nRight < 0 || range.m_nBottom < 0) return FALSE;
    // The queue holds the blocks still to be searched: first the range, then each strip by which
    // the union u grows. A merged area found in a strip can push u out further, so the search runs
    // until no strip is left.
    std::deque<CRuzaGridRange> queue{range};
    CList<CRuzaGridRange, const CRuzaGridRange&> lstFound;
    CRuzaGridRange u;
    while (!queue.empty()) {
        const CRuzaGridRange r = queue.front();
        queue.pop_front();
        const int nBefore = (int)lstFound.GetCount();
        // An area already in the list is not new a second time, so each one widens u at most once
        // and the loop comes to an end.
        const int nNew = CollectMergedRanges(r, lstFound) - nBefore;
        UnionRange(&u, &r);
        POSITION pos = lstFound.GetTailPosition();
        for (int i = 0; i < nNew && pos != NULL; ++i) {
            const CRuzaGridRange m = lstFound.GetPrev(pos);
            // Each side that m passes adds the strip just outside u, then moves u. From columns 1
            // to 2 and rows 0 to 1, an area over columns 2 to 4 and rows 1 to 3 queues columns 3
            // to 4 of rows 0 to 1, then columns 1 to 4 of rows 2 to 3. The second strip uses the
            // new right side, so the corner is searched too.
            if (m.m_nLeft < u.m_nLeft) {
                queue.emplace_back(m.m_nLeft, u.m_nTop, u.m_nLeft - 1, u.m_nBottom);
                u.m_nLeft = m.m_nLeft;
            }
            if (m.m_nRight > u.m_nRight) {
                queue.emplace_back(u.m_nRight + 1, u.m_nTop, m.m_nRight, u.m_nBottom);
                u.m_nRight = m.m_nRight;
            }
            if (m.m_nTop < u.m_nTop) {
                queue.emplace_back(u.m_nLeft, m.m_nTop, u.m_nRight, u.m_nTop - 1);
                u.m_nTop = m.m_nTop;
            }
            if (m.m_nBottom > u.m_nBottom) {
                queue.emplace_back(u.m_nLeft, u.m_nBottom + 1, u.m_nRight, m.m_nBottom);
                u.m_nBottom = m.m_nBottom;
            }
            UnionRange(&u, &m);
        }
    }
    // TRUE means that the range has grown; otherwise the caller's range is left as it was.
    if (u == range) return FALSE;
    range = u;
    return TRUE;
}
