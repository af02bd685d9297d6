// The grid's selection: the queries on the selection part's ranges, the
// calls that select rows, columns or everything, clearing and removing what
// is selected, and SetCurSel, through which every selection change goes.
#include "ui/grid/RuzaGridCtrl.h"

#include "ui/grid/RuzaGridItem.h"
#include "ui/grid/RuzaGridSerializeManager.h"

#include <algorithm>
#include <vector>

namespace {

// A mode with none of these does nothing on the anchor item.
constexpr DWORD kSelActsOnAnchor = 0x46F;

}  // namespace

BOOL CRuzaGridCtrl::IsRowFilteredOut(CRuzaGridRow* pRow) {
    // The filter bar is asked first, and a row it hides never reaches the callback. The callback
    // counts only while m_bFilter is set and a function is present, and its answer is returned
    // unchanged.
    if (IsRowFilteredByFilterBar(pRow)) return TRUE;
    if (m_filtering.m_bFilter && m_filtering.m_pfnFilterCallback != NULL)
        return m_filtering.m_pfnFilterCallback((WPARAM)pRow, m_filtering.m_lFilterParam);
    return FALSE;
}

// ---------------------------------------------------------------- row-set version

void CRuzaGridCtrl::OnRowDeleted(CRuzaGridRow* pRow) {
    // Raised for a deleted row before its items drop their edit notifications, so that a row-set
    // version read earlier no longer matches.
    ++m_dwRowSetVersion;
    for (int i = 0; i < pRow->GetItemCount(); ++i) ForgetEditNotifications(pRow->GetItem(i));
}

// ---------------------------------------------------------------- selection calls

BOOL CRuzaGridCtrl::SelectRow(int nRow, BOOL bRedraw) {
    // Column -1 makes the id name a whole row, and kSelNew drops the earlier ranges first. The
    // result is TRUE whatever SetCurSel answers.
    SetCurSel(CRuzaGridItemID(nRow, -1), kSelNew | kSelEnable, bRedraw);
    return TRUE;
}

BOOL CRuzaGridCtrl::SelectColumn(int nColumn, BOOL bRedraw) {
    SetCurSel(CRuzaGridItemID(-1, nColumn), kSelNew | kSelEnable, bRedraw);
    return TRUE;
}

// A NULL row clears the selection. SetCurSel takes mode 0 as "select nothing", and its early exit
// for a repeated id leaves mode 0 out, so the clearing is always carried through.
void CRuzaGridCtrl::SelectRowAfterUpdate(CRuzaGridRow* pRow, BOOL bRedraw) {
    if (pRow != NULL)
        SetCurSel(CRuzaGridItemID(pRow->m_nRowId, -1), kSelNew | kSelEnable | kSelWholeRows, bRedraw);
    else
        SetCurSel(CRuzaGridItemID(-1, -1), 0, bRedraw);
}

BOOL CRuzaGridCtrl::SelectAll(BOOL bRedraw) {
    // Taken before SetCurSel, which sends the owner a message. The owner may destroy the grid
    // there, so the window is touched afterwards only if the guard still holds.
    const CRuzaWindowGuard guard = GuardRowSet();
    // Redraw is off for this call because the whole window is repainted once below, in place of
    // many separate invalidations.
    SetCurSel(CRuzaGridItemID(-1, -1), kSelAll, FALSE);
    if (bRedraw && guard.Survived() && GetSafeHwnd() != NULL)
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return TRUE;
}

void CRuzaGridCtrl::OnSelectAllAreaClick() { SelectAll(TRUE); }

// ---------------------------------------------------------------- queries

BOOL CRuzaGridCtrl::IsItemInSelection(const CRuzaGridItemID& id) { return m_selection.IsItemInSelection(id); }

// ---------------------------------------------------------------- range operations

void CRuzaGridCtrl::UnionRange(CRuzaGridRange* pDst, const CRuzaGridRange* pSrc) {
    CRuzaGridSelection::UnionRange(pDst, pSrc);
}

BOOL CRuzaGridCtrl::NormalizeSelectionList() { return m_selection.NormalizeSelectionList(); }

namespace {

// The walk shared by ClearRange and CanReplaceRange.
struct CRangeClearWalk {
    CRuzaGridCtrl* pGrid;
    // With this set, the same tests and the same question run but no item is reset, so a caller
    // can learn the outcome beforehand.
    BOOL bCheckOnly;
    BOOL bReplace;
    BOOL bAsk;
    int nAnswer = -1;  // -1: not asked
    // -1 until an item is visited, 0 once one is refused, 1 while all have passed. A walk over no
    // items stays at -1, which the callers report as FALSE.
    int nResult = -1;

    // Called for one item at a time. A 0 in nResult sticks, so the items after a refusal are left
    // as they are. The user is asked at the first editable item that holds a value. With three
    // items, the first empty and the others filled, the second raises the question, and a yes puts
    // 1 in nAnswer, so the third is handled without asking.
    void Visit(CRuzaGridItem* pItem) {
        if (!pItem->IsEnabled() || !pItem->IsAllowEdit()) nResult = 0;
        else if (pItem->GetValue().vt != VT_EMPTY && bAsk && nAnswer == -1)
            nAnswer = (bReplace ? pGrid->ConfirmReplaceItems(pItem) : pGrid->ConfirmClearItems(pItem)) ? 1 : 0;
        if (nAnswer == 0 || nResult == 0) {
            nResult = 0;
            return;
        }
        if (bCheckOnly) {
            nResult = 1;
            return;
        }
        // The item's rectangle is only marked for repainting here. ClearRange calls UpdateWindow
        // after the walk, when bRedraw is set.
        if (pGrid->GetSafeHwnd() != NULL) pGrid->InvalidateRect(pItem->GetItemRect(), TRUE);
        nResult = pItem->Reset(FALSE) ? 1 : 0;
    }
};

}  // namespace

// Clears the items of one range and returns TRUE only if at least one was visited and none was
// refused. A read-only grid, or a range for which merged ranges are collected, is turned down
// before any item is touched.
BOOL CRuzaGridCtrl::ClearRange(const CRuzaGridRange& range, BOOL bRedraw, BOOL bQuery, BOOL* pbAsked) {
    if (m_bReadOnly) return FALSE;
    CList<CRuzaGridRange, const CRuzaGridRange&> lstMerged;
    if (CollectMergedRanges(range, lstMerged) > 0) return FALSE;
    // The pbAsked flag carries a yes from one call to the next, so a caller working through
    // several ranges with the same flag puts the question once.
    CRangeClearWalk walk{this, FALSE, FALSE, bQuery && (pbAsked == NULL || !*pbAsked)};
    ForEachInRange(range, nullptr, nullptr, [&walk](CRuzaGridItem* pItem) { walk.Visit(pItem); });
    if (bRedraw && GetSafeHwnd() != NULL) UpdateWindow();
    // Only a yes is recorded. A no leaves the flag as it was, and the walk's result is then FALSE.
    if (pbAsked != NULL) *pbAsked = *pbAsked || walk.nAnswer == 1;
    return walk.nResult == 1;
}

// The dry run of ClearRange: same refusals, same use of pbAsked, nothing reset or repainted.
// bReplace only chooses which confirmation is shown.
BOOL CRuzaGridCtrl::CanReplaceRange(const CRuzaGridRange& range, BOOL bQuery, BOOL* pbAsked, BOOL bReplace) {
    if (m_bReadOnly) return FALSE;
    CList<CRuzaGridRange, const CRuzaGridRange&> lstMerged;
    if (CollectMergedRanges(range, lstMerged) > 0) return FALSE;
    CRangeClearWalk walk{this, TRUE, bReplace, bQuery && (pbAsked == NULL || !*pbAsked)};
    ForEachInRange(range, nullptr, nullptr, [&walk](CRuzaGridItem* pItem) { walk.Visit(pItem); });
    if (pbAsked != NULL) *pbAsked = *pbAsked || walk.nAnswer == 1;
    return walk.nResult == 1;
}

// ---------------------------------------------------------------- SetCurSel

BOOL CRuzaGridCtrl::GetSelectionBounds(int& nFirstColumn, int& nFirstRow, int& nLastColumn, int& nLastRow) {
    nFirstColumn = m_Columns.GetFirstVisibleColumn();
    nLastColumn = m_Columns.GetLastVisibleColumn();
    nFirstRow = 0;
    nLastRow = GetTotalRowCount(FALSE) - 1;
    return nLastColumn >= 0 && nLastRow >= 0;
}

// Brings the row and item pointers back in line with m_idActive and m_idLastSel, so it has to run
// after the ids change or rows are removed. In virtual mode no pointers are kept.
void CRuzaGridCtrl::UpdateSelectionPointers() {
    if (m_bVirtualMode) {
        ForgetSelectionPointers();
        return;
    }
    auto pointersOf = [this](const CRuzaGridItemID& id, BOOL bLast, CRuzaGridRow*& pRow, CRuzaGridItem*& pItem) {
        // "All" has no single cell, so the active end takes the first row and the other end the
        // last. With 10 rows and 4 columns these are row 0, item 0 and row 9, item 3. Under
        // whole-row selection the items stay NULL.
        if (id.IsAll()) {
            pRow = GetRow(bLast ? GetRowCount(TRUE) - 1 : 0);
            pItem = pRow != NULL && !m_bWholeRowSel ? pRow->GetItem(bLast ? GetColumnCount() - 1 : 0) : NULL;
            return;
        }
        pRow = id.m_nRow >= 0 ? GetRow(id.m_nRow) : NULL;
        pItem = pRow != NULL ? pRow->GetItem(id.m_nColumn) : NULL;
    };
    pointersOf(m_idActive, FALSE, m_pSelRow, m_pSelItem);
    pointersOf(m_idLastSel, TRUE, m_pLastSelRow, m_pLastSelItem);
}

// Changes the ids and ranges first, then the pointers, then the marks and the drawing, and tells
// the owner last. FALSE means the mode did nothing or the row set changed on the way. After each
// step that can run the owner's code the guard is checked before held pointers are used again.
BOOL CRuzaGridCtrl::SetCurSel(CRuzaGridItemID id, DWORD dwSelMode, BOOL bRedraw) {
    CRuzaGridRow* pOldRow = GetCurSel();
    if (id == m_idLastSel && dwSelMode != 0 && (dwSelMode & kSelActsOnAnchor) == 0) return FALSE;
    const CRuzaWindowGuard guard = GuardRowSet();
    bRedraw = bRedraw && GetSafeHwnd() != NULL;

    // An open edit is closed before the selection moves. If closing it changes the row set,
    // pOldRow can no longer be relied on and the call ends.
    if (pOldRow != NULL && pOldRow->m_bEditing) {
        SetEndEditReason(0x20002, FALSE, FALSE);
        EndEditItem(FALSE);
        if (!guard.Survived()) return FALSE;
    }

    int c0 = -1, r0 = 0, c1 = -1, r1 = -1;
    if (!GetSelectionBounds(c0, r0, c1, r1)) dwSelMode = 0;

    if (dwSelMode == 0 || (!(dwSelMode & kSelAll) && !id.IsValid())) {
        m_idActive.SetNull();
        m_idLastSel.SetNull();
        m_selection.FreeSelectionRanges(TRUE, bRedraw);
    } else if ((dwSelMode & kSelAll) || id.IsAll()) {
        // The id itself becomes "all" so that MoveAnchor records it, and UpdateSelectionPointers
        // then resolves it to the first and last rows.
        id = CRuzaGridItemID::All();
        CRuzaSelectionRule::MoveAnchor(CRuzaSelectionRule::Action::Extend, id, m_idActive.IsValid(), m_idActive,
                                       m_idLastSel);
        // The item flags are all set again below.
        m_selection.FreeSelectionRanges(FALSE, FALSE);
        m_selection.AddRange(CRuzaGridRange(c0, 0, c1, r1));
    } else if (dwSelMode & kSelMoveActive) {
        // Only the active cell moves. The ranges stay, and an id outside them is ignored.
        if (IsItemInSelection(id)) m_idActive = id;
    } else if (dwSelMode & (kSelEnable2 | kSelEnable | kSelToggle)) {
        // Toggling removes an item that is already selected. One that is not selected falls
        // through to the branches below, where kSelNew wins over kSelExtend and kSelExtend over
        // kSelAdd. With none of the three, nothing is done.
        if ((dwSelMode & kSelToggle) && IsItemInSelection(id)) {
            DeselectItemFromRanges(id, dwSelMode, bRedraw, c0, r0, c1, r1);
        } else if (dwSelMode & kSelNew) {
            m_selection.FreeSelectionRanges(TRUE, bRedraw);
            if (guard.Survived()) SelectRangeFromId(id, dwSelMode, TRUE, bRedraw, c0, r0, c1, r1);
        } else if (dwSelMode & kSelExtend) {
            SelectRangeFromId(id, dwSelMode, FALSE, bRedraw, c0, r0, c1, r1);
        } else if (dwSelMode & kSelAdd) {
            SelectRangeFromId(id, dwSelMode, TRUE, bRedraw, c0, r0, c1, r1);
        } else {
            return FALSE;
        }
    } else if (dwSelMode & kSelExtendLast) {
        SelectRangeFromId(id, dwSelMode, FALSE, bRedraw, c0, r0, c1, r1);
    } else {
        return FALSE;
    }
    // The owner, told of the ranges that changed, may have removed rows:
    // what was held before is not touched again.
    if (!guard.Survived()) {
        // The ids may already have moved, so the pointers are resolved again from them, provided
        // the grid itself still exists.
        if (guard.IsAlive()) UpdateSelectionPointers();
        return FALSE;
    }

    // In whole-row mode the last range is widened to all visible columns. With visible columns 1
    // to 5, a range over column 3 alone becomes 1 to 5.
    if (m_bWholeRowSel && !m_selection.IsEmpty()) {
        CRuzaGridRange last = m_selection.GetLast();
        last.m_nLeft = c0;
        last.m_nRight = c1;
        m_selection.SetLast(last);
    }
    // Read before the pointers are updated, since MoveDropButton needs the item that is losing the
    // button and looks up the new one itself.
    CRuzaGridItem* pOldItem = GetCurSelItem();
    UpdateSelectionPointers();

    if (bRedraw && pOldRow != NULL && !pOldRow->IsSelected()) InvalidateRect(pOldRow->m_rectRow, TRUE);
    const CRect rectOldFrame = m_rectSelectionFrame;
    m_rectSelectionFrame = CalcSelectionFrame();
    if (bRedraw) {
        // Both frames are invalidated: the old one to be erased, the new one to be drawn.
        InvalidateRect(rectOldFrame, TRUE);
        InvalidateRect(m_rectSelectionFrame, TRUE);
    }

    if (m_bWholeRowSel && m_bSingleSel) ActivateSelectedRow(pOldRow, bRedraw);

    // The ranges are marked from a copy: the owner hears of each one.
    const std::vector<CRuzaGridRange> ranges = m_selection.CopyRanges();
    for (const CRuzaGridRange& range : ranges) {
        SelectRange(range, TRUE, bRedraw);
        if (!guard.Survived()) return FALSE;
    }

    MoveDropButton(pOldItem);
    if (m_bRowHeader && GetSafeHwnd() != NULL) InvalidateRect(m_layout.GetSelectAllAreaRect(), TRUE);
    if (bRedraw && !m_bNoUpdateWindow) UpdateWindow();

    CWnd* pOwner = GetOwnerWindow();
    if (pOwner != NULL && pOwner->GetSafeHwnd() != NULL) {
        pOwner->SendMessage(RUZA_GRID_SEL_CHANGED, 0, (LPARAM)this);
        // The selection is complete by now, so the result is TRUE even if the owner removed rows
        // or destroyed the grid. Only the accessibility notice is skipped.
        if (!guard.Survived()) return TRUE;
    }
    NotifyAccFocus(GetCurSel(), 0);
    return TRUE;
}

// One row selected at a time: the row that loses the selection is
// deactivated, the one that gains it activated, after the owner hears.
void CRuzaGridCtrl::ActivateSelectedRow(CRuzaGridRow* pOldRow, BOOL bRedraw) {
    CRuzaGridRow* pNewRow = GetCurSel();
    OnChangeSelection(pNewRow, pOldRow);
    if (pOldRow != NULL) {
        // The two rows are not compared, so a current row that is selected again is deactivated
        // and then activated.
        pOldRow->OnDeactivate(pNewRow);
        if (bRedraw) InvalidateRect(pOldRow->m_rectRow, TRUE);
    }
    if (pNewRow != NULL) {
        pNewRow->OnActivate(pOldRow);
        if (bRedraw) InvalidateRect(pNewRow->m_rectRow, TRUE);
    }
}

// The drop button leaves the item that was current for the current one.
void CRuzaGridCtrl::MoveDropButton(CRuzaGridItem* pOldItem) {
    if (pOldItem != NULL) {
        // Copied before it is emptied, because the old area is still needed for the repaint.
        const CRect rectOldButton = pOldItem->m_rectDropButton;
        pOldItem->m_rectDropButton.SetRectEmpty();
        if (GetSafeHwnd() != NULL) InvalidateRect(rectOldButton, TRUE);
    }
    CRuzaGridItem* pNewItem = GetCurSelItem();
    if (pNewItem != NULL && pNewItem->HasButton()) {
        pNewItem->AdjustButtonRect();
        if (GetSafeHwnd() != NULL) InvalidateRect(pNewItem->m_rectDropButton, TRUE);
    }
}

// Works on the list in one of two ways. With bNewRange the anchor is set from the id and a range
// around it is added. Otherwise the last range is reshaped to run from the anchor to the id.
// Marking the result is left to SetCurSel.
BOOL CRuzaGridCtrl::SelectRangeFromId(const CRuzaGridItemID& id, DWORD dwSelMode, BOOL bNewRange, BOOL bRedraw,
                                      int nFirstColumn, int nFirstRow, int nLastColumn, int nLastRow) {
    // The range from the anchor to the end, spanning whole rows or columns
    // as asked.
    auto rangeFrom = [&](const CRuzaGridItemID& anchor, const CRuzaGridItemID& end, BOOL bWholeRows,
                         BOOL bWholeColumns) {
        CRuzaGridRange range;
        // Whole rows widen the column axis and whole columns the row axis. From column 2 to column
        // 4 with bounds 0 to 7, bWholeRows gives 0 to 7 and otherwise 2 to 4.
        CRuzaSelectionRule::SpanAxis(anchor.m_nColumn, end.m_nColumn, bWholeRows, nFirstColumn, nLastColumn,
                                     range.m_nLeft, range.m_nRight);
        CRuzaSelectionRule::SpanAxis(anchor.m_nRow, end.m_nRow, bWholeColumns, nFirstRow, nLastRow, range.m_nTop,
                                     range.m_nBottom);
        return range;
    };
    const CRuzaSelectionRule::Action action =
        bNewRange ? CRuzaSelectionRule::Action::Replace : CRuzaSelectionRule::Action::Extend;
    auto uniteMerged = [this](CRuzaGridRange& range, const CRuzaGridItemID& cell, CRuzaGridItem* pItem) {
        CRuzaGridRange merged;
        if (GetMergedRange(cell.m_nRow, cell.m_nColumn, pItem, merged) != NULL) UnionRange(&range, &merged);
    };

    // Comes before the flags are worked out, as they depend on whether the anchor names a row or a
    // column.
    CRuzaSelectionRule::MoveAnchor(action, id, m_idActive.IsValid(), m_idActive, m_idLastSel);
    if (bNewRange) {
        const BOOL bWholeRows = (dwSelMode & kSelWholeRows) || m_idActive.IsRow() || m_bWholeRowSel;
        const BOOL bWholeColumns = (dwSelMode & kSelWholeColumns) || m_idActive.IsColumn();
        CRuzaGridRange range = rangeFrom(m_idActive, m_idActive, bWholeRows, bWholeColumns);
        uniteMerged(range, id, m_pSelectingItem);
        ExtendRangeToMerged(range);
        return m_selection.AddNewRange(range);
    }

    // Extending needs a last range to work on, so an empty list first gets one at the anchor.
    if (m_selection.IsEmpty()) {
        CRuzaGridRange range = rangeFrom(m_idActive, m_idActive, (dwSelMode & kSelWholeRows) || m_idActive.IsRow(),
                                         (dwSelMode & kSelWholeColumns) || m_idActive.IsColumn());
        uniteMerged(range, m_idActive, NULL);
        m_selection.AddRange(range);
    }
    const CRuzaWindowGuard guard = GuardRowSet();
    // The old extent is unmarked before it is reshaped. If rows 2 to 5 shrink to 2 to 3, rows 4
    // and 5 would otherwise stay marked, because SetCurSel marks only what the list then holds.
    SelectRange(m_selection.GetLast(), FALSE, bRedraw);
    if (!guard.Survived() || m_selection.IsEmpty()) return FALSE;

    const CRuzaGridItemID active = m_idActive;
    const BOOL bWholeRows = (dwSelMode & kSelWholeRows) || active.IsRow() || id.IsRow() || m_bWholeRowSel;
    const BOOL bWholeColumns = (dwSelMode & kSelWholeColumns) || active.IsColumn() || id.IsColumn();
    // The last range is stored after each step: a row built meanwhile takes
    // its selection from the list.
    CRuzaGridRange last = rangeFrom(active, id, bWholeRows, bWholeColumns);
    m_selection.SetLast(last);
    uniteMerged(last, active, NULL);
    m_selection.SetLast(last);
    uniteMerged(last, id, m_pSelectingItem);
    m_selection.SetLast(last);
    ExtendRangeToMerged(last);
    m_selection.SetLast(last);
    return TRUE;
}

// Takes one cell or row out of each range that contains it by replacing the range with the pieces
// around it. The whole range is unmarked first, and SetCurSel marks the remaining pieces
// afterwards.
BOOL CRuzaGridCtrl::DeselectItemFromRanges(const CRuzaGridItemID& id, DWORD dwSelMode, BOOL bRedraw,
                                           int nFirstColumn, int nFirstRow, int nLastColumn, int nLastRow) {
    const BOOL bWhole = id.IsRow() || (dwSelMode & kSelWholeRows) || m_bWholeRowSel;
    const CRuzaWindowGuard guard = GuardRowSet();
    // The ranges to cut are taken first; the pieces made are not visited.
    const std::vector<const CRuzaGridRange*> cut = m_selection.RangesAt(id, bWhole);
    for (const CRuzaGridRange* pRange : cut) {
        // A copy, so the pieces can still be worked out after SelectRange has run and while the
        // stored range is replaced.
        const CRuzaGridRange r = *pRange;
        SelectRange(r, FALSE, bRedraw);
        if (!guard.Survived()) return TRUE;
        std::vector<CRuzaGridRange> pieces;
        // Cutting row 4, column 2 from rows 2 to 6, columns 0 to 4 gives rows 2 to 3 and 5 to 6 at
        // full width, and columns 0 to 1 and 3 to 4 at full height. The pieces overlap at the
        // corners but leave out just that cell. With bWhole only the upper and lower pieces are
        // made. A side where the cell lies on the range's edge gives no piece.
        if (r.m_nTop < id.m_nRow && nFirstRow < id.m_nRow)
            pieces.emplace_back(r.m_nLeft, r.m_nTop, r.m_nRight, id.m_nRow - 1);
        if (!bWhole && r.m_nLeft < id.m_nColumn && nFirstColumn < id.m_nColumn)
            pieces.emplace_back(r.m_nLeft, r.m_nTop, id.m_nColumn - 1, r.m_nBottom);
        if (!bWhole && id.m_nColumn < r.m_nRight && id.m_nColumn < nLastColumn)
            pieces.emplace_back(id.m_nColumn + 1, r.m_nTop, r.m_nRight, r.m_nBottom);
        if (id.m_nRow < r.m_nBottom && id.m_nRow < nLastRow)
            pieces.emplace_back(r.m_nLeft, id.m_nRow + 1, r.m_nRight, r.m_nBottom);
        m_selection.SplitRange(pRange, pieces);
    }
    return TRUE;
}

int CRuzaGridCtrl::DoRemoveSelectedRows(BOOL bRedraw) {
    if (!NormalizeSelectionList()) return 0;
    CList<POSITION, POSITION> lstPos;
    CRuzaGridRowList lstRows;
    for (POSITION pos = m_selection.GetHeadPosition(); pos != NULL;) {
        const CRuzaGridRange* pRange = m_selection.GetNext(pos);
        // Rows are gathered first and removed together below. Removing them during the walk would
        // shift the numbers: with rows 2 to 4, taking out row 2 would make the old row 3 the new
        // row 2.
        for (int nRow = pRange->m_nTop; nRow <= pRange->m_nBottom; ++nRow) CollectRowForRemoval(nRow, lstPos, lstRows);
    }
    const int nCount = RemoveRows(lstPos, lstRows);
    // Set even without a redraw, so the rebuild stays pending when AdjustLayout is not called
    // here.
    m_bRebuildTerminalItems = TRUE;
    if (bRedraw && GetSafeHwnd() != NULL) AdjustLayout();
    return nCount;
}
