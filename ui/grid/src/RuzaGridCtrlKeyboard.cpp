// The grid's keyboard: moving the current item and extending the selection
// with the arrow, page, Home and End keys, Tab between cells, Space and
// Ctrl+A for whole rows, columns or everything, expanding group rows, and
// starting in-place editing with F2, F4 or a typed character.
#include "ui/grid/RuzaGridCtrl.h"

#include "ui/grid/RuzaGridItem.h"
#include "ui/grid/RuzaGridMergedCells.h"

#include <algorithm>

namespace {

using SelAction = CRuzaSelectionRule::Action;

// SetCurSel modes of the keys.
constexpr DWORD kKeySelNew = CRuzaGridCtrl::kSelNew | CRuzaGridCtrl::kSelEnable;
constexpr DWORD kKeySelExtend = CRuzaGridCtrl::kSelExtend | CRuzaGridCtrl::kSelEnable;
// The whole-row and whole-column modes extend from the anchor, so Space widens the present
// selection instead of starting a new one.
constexpr DWORD kKeySelWholeRows = kKeySelExtend | CRuzaGridCtrl::kSelWholeRows;
constexpr DWORD kKeySelWholeColumns = kKeySelExtend | CRuzaGridCtrl::kSelWholeColumns;
// Begin-edit reasons of the keys.
constexpr DWORD kBeginByF2 = 0x400;
constexpr DWORD kBeginByF4 = 0x800;
constexpr DWORD kBeginByChar = 0x20000;
// The selection flags' reason of F4.
constexpr DWORD kReasonF4Selection = 0x40800;

}  // namespace

// The base of a key move: the anchor of the extended selection with
// Shift, else the current item.
struct CRuzaGridCtrl::CKeyBase {
    // The id is filled in for both modes of the grid, while either pointer may stay NULL, so
    // callers test the pointers before use.
    CRuzaGridItemID id;
    CRuzaGridRow* pRow = NULL;
    CRuzaGridItem* pItem = NULL;
};

CRuzaGridCtrl::CKeyBase CRuzaGridCtrl::GetKeyBase(SelAction action) {
    const BOOL bExtend = action == SelAction::Extend;
    CKeyBase base;
    base.id = CRuzaSelectionRule::MoveBase(bExtend, m_idActive, m_idLastSel);
    if (m_bVirtualMode) {
        // In virtual mode the row objects live in a cache, so the row is looked up by its id. A
        // negative row gives no row and therefore no item.
        base.pRow = base.id.m_nRow >= 0 ? m_Cache.Lookup(base.id.m_nRow) : NULL;
        base.pItem = base.pRow != NULL ? base.pRow->GetItem(base.id.m_nColumn) : NULL;
    } else {
        base.pRow = CRuzaSelectionRule::MoveBase(bExtend, m_pSelRow, m_pLastSelRow);
        base.pItem = CRuzaSelectionRule::MoveBase(bExtend, m_pSelItem, m_pLastSelItem);
    }
    return base;
}

// Tells whether the keys may expand or collapse this row. While the grid is sorted, that holds
// just for groups flagged as automatic.
BOOL CRuzaGridCtrl::IsExpandEligible(CRuzaGridRow* pRow) const {
    return pRow != NULL && pRow->IsGroup() && (!IsSorting() || (pRow->m_dwRowFlags & CRuzaGridRow::kAutoGroup));
}

// Asks a dialog to pass arrow keys and typed characters to the grid instead of using them for
// moving between controls. Tab and Enter are not claimed here.
UINT CRuzaGridCtrl::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

void CRuzaGridCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Escape ends a header drag and a column resize first, and then goes on like other keys
    // without a case of their own, down to the base class.
    if (nChar == VK_ESCAPE) {
        if (m_nDraggedHeaderColumn >= 0) StopDragHeaderItem(CPoint(-1, -1), FALSE);
        CancelColumnResize();
    }
    // With no rows there is nothing to move to, but a virtual grid keeps no row list, so an empty
    // list does not stop it.
    if (IsInDragMode() || (m_lstRows.IsEmpty() && !m_bVirtualMode)) {
        CRuzaWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    CRuzaGridRow* pRow = GetCurSel();
    const SelAction action = CRuzaSelectionRule::ForKey(IsShiftDown(), m_bSingleSel);
    auto wayOf = [](BOOL bForward) { return bForward ? KeyWay::Forward : KeyWay::Back; };

    switch (nChar) {
    case VK_TAB:
        // An active column in the filter bar takes Tab before the cells do. When a row is current
        // without a current cell, Tab moves by whole rows, using 0x100 for up and 0x200 for down.
        if (m_filtering.m_bFilterBar && m_filtering.m_nFilterBarActiveColumn != -1)
            MoveFilterBarFocus(IsShiftDown());
        else if (pRow == NULL || GetCurSelItem(pRow) != NULL)
            GoToNextItem(IsShiftDown() ? 0x11 : 0x22);
        else
            GoToNextItem(IsShiftDown() ? 0x100 : 0x200);
        return;
    case VK_RETURN:
        if (IsExpandEligible(pRow) && !pRow->m_bEditing) pRow->Expand(!pRow->IsExpanded());
        return;
    case VK_SPACE:
        // Space without a use here goes on to the base class.
        if (OnSpaceKey()) return;
        break;
    case VK_PRIOR:
    case VK_NEXT:
        OnPageKey(wayOf(nChar == VK_NEXT), action);
        return;
    case VK_HOME:
    case VK_END:
        OnHomeEndKey(wayOf(nChar == VK_END), action);
        return;
    case VK_LEFT:
    case VK_RIGHT:
        // Ctrl with Left or Right is consumed without moving.
        if (IsCtrlDown()) return;
        OnLeftRightKey(wayOf(nChar == VK_RIGHT), action);
        return;
    case VK_UP:
    case VK_DOWN:
        // The last argument marks a real Down key, which OnUpDownKey needs in order to recognise
        // Alt+Down.
        OnUpDownKey(wayOf(nChar == VK_DOWN), action, nChar == VK_DOWN);
        return;
    case 'A':
        // Ctrl as the keyboard holds it: the ignore flag is not read here.
        if ((::GetAsyncKeyState(VK_CONTROL) & 0x8000) && !m_bSingleSel) {
            SetCurSel(m_idActive, kSelAll, TRUE);
            return;
        }
        break;
    case VK_ADD:
        if (IsExpandEligible(pRow) && !pRow->IsExpanded() && !pRow->m_bEditing) pRow->Expand(TRUE);
        return;
    case VK_SUBTRACT:
        if (IsExpandEligible(pRow) && pRow->IsExpanded() && !pRow->m_bEditing) pRow->Expand(FALSE);
        return;
    case VK_F2:
        if (pRow != NULL && pRow->m_bIsEnabled) StartEditByKey(pRow, kBeginByF2, kBeginByF2, FALSE);
        break;
    case VK_F4:
        if (pRow != NULL && pRow->m_bIsEnabled) {
            StartEditByKey(pRow, kBeginByF4, kReasonF4Selection, TRUE);
            return;
        }
        break;
    default:
        break;
    }
    CRuzaWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

// Brings the row into view, starts the edit, opens the drop-down if asked and then sets the text
// selection. The steps build on each other: the button and the text selection need the edit that
// EditItem has started.
void CRuzaGridCtrl::StartEditByKey(CRuzaGridRow* pRow, DWORD dwReason, DWORD dwSelReason, BOOL bOpenDropDown) {
    // The calls below can run handlers that remove rows or destroy the grid, so the guard is
    // tested before pRow or a member is used again.
    const CRuzaWindowGuard guard = GuardRowSet();
    EnsureVisible(pRow, FALSE);
    if (!guard.Survived()) return;
    SetEditReason(dwReason, FALSE, FALSE);
    if (!EditItem(pRow, NULL) || !guard.Survived()) return;
    CRuzaGridItem* pItem = GetCurSelItem(pRow);
    // F4 presses the button just for an item with a list or an ellipsis button; for other items it
    // works as a plain start of editing.
    if (bOpenDropDown && pItem != NULL &&
        (pItem->m_dwItemFlags & (CRuzaGridItem::kHasList | CRuzaGridItem::kHasEllipsis))) {
        pItem->DoClickButton(CPoint(-1, -1));
        if (!guard.Survived()) return;
    }
    SetInplaceEditSel(GetInplaceEditSelFlags(pItem, dwSelReason));
}

BOOL CRuzaGridCtrl::OnSpaceKey() {
    const BOOL bShift = IsShiftDown();
    const BOOL bCtrl = IsCtrlDown();
    // Whole-row and single selection leave nothing for these combinations to extend, and plain
    // Space has no meaning here, so FALSE lets the key go on to the base class.
    if (m_bWholeRowSel || m_bSingleSel || (!bShift && !bCtrl)) return FALSE;
    if (bShift && bCtrl) {
        if (m_idActive.IsValid()) SetCurSel(m_idActive, kSelAll, TRUE);
    } else if (m_idLastSel.IsValid()) {
        // Shift+Space takes the rows of the selection and Ctrl+Space its columns. Without a valid
        // last selection nothing changes, but the key still counts as handled.
        SetCurSel(m_idLastSel, bShift ? kKeySelWholeRows : kKeySelWholeColumns, TRUE);
    }
    return TRUE;
}

// Finishes a page move after SetCurSel has changed the selection. It looks up the row reached,
// shows it and steps off it when it cannot be selected.
void CRuzaGridCtrl::LandOnRow(KeyWay way, SelAction action, int nScrollCode) {
    const BOOL bExtend = action == SelAction::Extend;
    const BOOL bDown = way == KeyWay::Forward;
    CRuzaGridRow* pLanded = NULL;
    if (m_bVirtualMode) {
        const CRuzaGridItemID& id = CRuzaSelectionRule::MoveBase(bExtend, m_idActive, m_idLastSel);
        pLanded = id.m_nRow >= 0 ? m_Cache.Lookup(id.m_nRow) : NULL;
    } else {
        pLanded = CRuzaSelectionRule::MoveBase(bExtend, m_pSelRow, m_pLastSelRow);
    }
    if (pLanded == NULL) {
        // In virtual mode the row reached may have no object in the cache, so the grid scrolls to
        // the end named by the caller instead.
        OnVScroll(nScrollCode, 0, NULL);
        return;
    }
    // The key sent below turns back against the move: after Page Down it is VK_UP, so the search
    // goes away from the end of the list and not past it.
    const CRuzaWindowGuard guard = GuardRowSet();
    EnsureVisible(pLanded, FALSE);
    // A row that cannot take the focus passes it on to the next one.
    if (guard.Survived() && !pLanded->CanSelect()) SendMessage(WM_KEYDOWN, bDown ? VK_UP : VK_DOWN);
}

// Finds the target by testing the point one page away from the base row. If no row is hit there,
// it counts rows instead.
void CRuzaGridCtrl::OnPageKey(KeyWay way, SelAction action) {
    const BOOL bDown = way == KeyWay::Forward;
    if (GetCurSel() == NULL) {
        // Without a current row the first key press just picks the first cell and scrolls to the
        // top.
        SetCurSel(CRuzaGridItemID(0, 0), kKeySelNew, TRUE);
        OnVScroll(SB_TOP, 0, NULL);
        return;
    }
    if (m_layout.GetVertPage() == 0) return;
    const CKeyBase base = GetKeyBase(action);
    if (base.pRow == NULL) return;
    const CRect r = base.pRow->m_rectRow;
    const int x = r.right - 1;
    // For a row from 100 to 120, a page of 200 and rows of 20, Page Down tests y 280 and Page Up
    // tests y -60. The second term reaches past the row itself, so a page smaller than a row still
    // moves on.
    const int y = bDown ? std::max(r.top + m_layout.GetVertPage() - m_nRowHeight, r.bottom + 1)
                        : std::min(r.bottom - m_layout.GetVertPage() + m_nRowHeight, r.top - 1);
    CRuzaGridItemID idHit;
    CRuzaGridItem* pHitItem = NULL;
    int nIndex = -1;
    if (CRuzaGridRow* pHit = HitTest(CPoint(x, y), idHit, pHitItem, NULL, TRUE)) {
        nIndex = pHit->m_nRowId;
    } else {
        int nFirst = -1, nLast = -1;
        // At least one row is stepped even if the page range is empty, and the result is held
        // between the first and the last row.
        const int nPage = std::max(1, GetPageRowRange(&nFirst, &nLast, m_layout.GetFirstVisibleRow()));
        nIndex = bDown ? std::min(OffsetRowIndex(base.pRow->m_nRowId, nPage, TRUE), GetTotalRowCount(FALSE) - 1)
                       : std::max(OffsetRowIndex(base.pRow->m_nRowId, nPage, FALSE), 0);
    }
    // The column of the base is kept, so paging moves straight up or down.
    const CRuzaGridItemID id(nIndex, base.id.m_nColumn);
    if (!id.IsValid()) return;
    const CRuzaWindowGuard guard = GuardRowSet();
    SetCurSel(id, GetSelModeOfAction(action, kSelEnable), TRUE);
    if (guard.Survived()) LandOnRow(way, action, bDown ? SB_BOTTOM : SB_TOP);
}

void CRuzaGridCtrl::OnHomeEndKey(KeyWay way, SelAction action) {
    const BOOL bEnd = way == KeyWay::Forward;
    // An extension without an end yet starts from the current item.
    const CRuzaGridItemID base =
        CRuzaSelectionRule::MoveBase(action == SelAction::Extend && m_idLastSel.IsValid(), m_idActive, m_idLastSel);
    // With no valid base, for example before a first selection, the move lands in column 0.
    const int nColumn = !base.IsValid() ? 0 : base.m_nColumn;
    int nIndex = bEnd ? GetTotalRowCount(FALSE) - 1 : 0;
    CRuzaGridRow* pRow = GetRow(nIndex);
    // When the first or last row is not shown, as in a collapsed group, the target moves one step
    // inward: forward for Home, backward for End.
    if (pRow != NULL && !IsRowShown(pRow)) nIndex = OffsetRowIndex(nIndex, 1, !bEnd);
    const CRuzaWindowGuard guard = GuardRowSet();
    SetCurSel(CRuzaGridItemID(nIndex, nColumn), GetSelModeOfAction(action, kSelEnable), TRUE);
    if (!guard.Survived()) return;
    // The scroll comes after the selection, so the view ends at the very top or bottom whatever
    // SetCurSel scrolled.
    OnVScroll(bEnd ? SB_BOTTOM : SB_TOP, 0, NULL);
    if (!guard.Survived()) return;
    // The current row is read again, because the selection handlers may have chosen another one.
    // If it cannot be selected, a key back towards the middle is sent.
    CRuzaGridRow* pCurrent = GetCurSel();
    if (pCurrent != NULL && !pCurrent->CanSelect()) SendMessage(WM_KEYDOWN, bEnd ? VK_UP : VK_DOWN);
}

// Moves one row by testing a point just past the current row, and passes over rows that cannot be
// selected. With whole-row selection the Left and Right keys come here too.
void CRuzaGridCtrl::OnUpDownKey(KeyWay way, SelAction action, BOOL bRealDownKey) {
    const BOOL bDown = way == KeyWay::Forward;
    if (GetCurSel() == NULL) {
        SetCurSel(CRuzaGridItemID(0, 0), kKeySelNew, TRUE);
        OnVScroll(SB_TOP, 0, NULL);
        return;
    }
    // Alt+Down presses the current cell's button instead of moving. The key is consumed even if
    // there is no current cell.
    if (bDown && bRealDownKey && (::GetAsyncKeyState(VK_MENU) & 0x8000)) {
        if (CRuzaGridItem* pItem = GetCurSelItem()) pItem->DoClickButton(CPoint(-1, -1));
        return;
    }
    const CKeyBase base = GetKeyBase(action);
    CRuzaGridRow* pRow = base.pRow;
    CRuzaGridItem* pItem = base.pItem;
    const int nColumn = base.id.m_nColumn;
    if (pRow == NULL) return;
    // The reach of the test below grows by one row height for each row passed over, as the next
    // candidate may then lie further outside the list.
    int nStep = m_nRowHeight;
    BOOL bSkipping = FALSE;
    CRuzaGridItemID idHit;
    const CRuzaWindowGuard guard = GuardRowSet();
    for (;;) {
        CRect r = pRow->m_rectRow;
        // From a merged cell the move starts at the edge of the whole block. Starting at the row's
        // own edge could hit another row of the same block.
        if (pItem != NULL && pItem->GetMergedCells() != NULL) {
            const CRect rectMerged = pItem->GetMergedRect();
            if (bDown)
                r.bottom = rectMerged.bottom;
            else
                r.top = rectMerged.top;
        }
        const int x = r.right - 1;
        // The point lies 2 beyond the edge, so for a row from 100 to 120 it is y 122 going down
        // and y 98 going up.
        const int y = bDown ? r.bottom + 2 : r.top - 2;
        const BOOL bJustOutside =
            bDown ? (y > m_layout.GetListRect().bottom && y <= m_layout.GetListRect().bottom + nStep)
                  : (y < m_layout.GetListRect().top && y >= m_layout.GetListRect().top - nStep);
        const BOOL bCanScroll =
            bDown ? m_layout.GetVertOffset() < m_layout.GetVertTotal() : m_layout.GetVertOffset() >= 1;
        // After passing a row that cannot be selected, the next one may be just out of view, so
        // the list scrolls one line to bring it under the test point.
        if (bSkipping && bCanScroll && bJustOutside) {
            const int nOffset = m_layout.GetVertOffset();
            OnVScroll(bDown ? SB_LINEDOWN : SB_LINEUP, 0, NULL);
            if (!guard.Survived()) return;
            // The loop repeats just when the offset really changed. If the scroll had no effect it
            // goes on to the hit test, so it cannot spin in place.
            if (m_layout.GetVertOffset() != nOffset) continue;  // the row moved: test again
        }
        CRuzaGridItem* pHitItem = NULL;
        CRuzaGridRow* pHit = HitTest(CPoint(x, y), idHit, pHitItem, NULL, TRUE);
        bSkipping = pHit != NULL && !pHit->CanSelect();
        if (!bSkipping) {
            pRow = pHit;
            break;
        }
        pRow = pHit;
        // The passed row becomes the new start, and its item in the same column is taken so that a
        // merged block there is left as a whole.
        pItem = pHit->GetItem(nColumn);
        nStep += m_nRowHeight;
    }
    if (pRow == NULL) {
        // Going up with no selectable row left, the list still scrolls to the top, so that rows
        // passed over there come into view.
        if (!bDown) OnVScroll(SB_TOP, 0, NULL);
        return;
    }
    const CRuzaGridItemID id(pRow->m_nRowId, nColumn);
    if (!id.IsValid()) return;
    m_bNoUpdateWindow = TRUE;
    SetCurSel(id, GetSelModeOfAction(action, kSelEnable), TRUE);
    // The flag must come down again even if the rows have changed, so this tests for a living
    // window alone. The row is used only after the stricter test that follows.
    if (!guard.IsAlive()) return;
    m_bNoUpdateWindow = FALSE;
    if (guard.Survived()) EnsureVisible(pRow, FALSE);
}

// Folds or unfolds a group first, moves between rows with whole-row selection, and otherwise moves
// to the neighbouring cell. If there is no cell to go to, it scrolls sideways.
void CRuzaGridCtrl::OnLeftRightKey(KeyWay way, SelAction action) {
    const BOOL bRight = way == KeyWay::Forward;
    CRuzaGridRow* pCurrent = GetCurSel();
    if (IsExpandEligible(pCurrent)) {
        // Left on a group that is already collapsed or has no sub-items is not used up here and
        // goes on as an ordinary move.
        if (!bRight && pCurrent->IsExpanded() && pCurrent->GetSubItemsCount() > 0) {
            pCurrent->Expand(FALSE);
            return;
        }
        if (bRight && !pCurrent->IsExpanded()) {
            pCurrent->Expand(TRUE);
            return;
        }
    }
    if (m_bWholeRowSel) {
        OnUpDownKey(way, action, FALSE);
        return;
    }
    const CKeyBase base = GetKeyBase(action);
    CRuzaGridRow* pRow = base.pRow;
    CRuzaGridItem* pItem = base.pItem;
    CRuzaGridItemID id;
    CRuzaGridItem* pHitItem = NULL;
    // From a row without a current cell, Right enters its first visible column.
    if (bRight && pItem == NULL && pRow != NULL) id = CRuzaGridItemID(pRow->m_nRowId, m_Columns.GetFirstVisibleColumn());
    if (pItem != NULL && !m_bVirtualMode) {
        // The neighbour is found by a point 2 beyond the cell: for a cell from 50 to 120 that is x
        // 122 to the right and x 48 to the left. A merged cell uses its whole block.
        const CRect r = pItem->GetMergedCells() != NULL ? pItem->GetMergedRect() : pItem->m_rectItem;
        const CPoint pt = bRight ? CPoint(r.right + 2, r.bottom - 1) : CPoint(r.left - 2, r.bottom - 1);
        CRuzaGridRow* pItemRow = pItem->GetOwnerRow();
        int nColumn = -1;
        if (pItemRow != NULL && pItemRow->HitTest(pt, nColumn, pHitItem) != NULL)
            id = CRuzaGridItemID(pItemRow->m_nRowId, nColumn);
    } else if (pItem != NULL) {
        id.m_nRow = pItem->GetOwnerRow() != NULL ? pItem->GetOwnerRow()->m_nRowId : base.id.m_nRow;
        // Virtual mode finds the neighbour by the display order of the columns, not by a point.
        int nPos = m_Columns.GetColumnOrderPos(pItem->m_nColumn);
        CRuzaGridRange merged;
        if (pItem->GetMergedRange(merged)) {
            const int nLeftPos = m_Columns.GetColumnOrderPos(merged.m_nLeft);
            const int nRightPos = m_Columns.GetColumnOrderPos(merged.m_nRight);
            // The move leaves from the edge of the merged block that faces its direction. With a
            // block at positions 2 to 4, Right goes to 5 and Left to 1. An edge without a position
            // gives -1 and so no neighbour.
            nPos = (nLeftPos < 0 || nRightPos < 0) ? -1
                   : bRight                        ? std::max(nLeftPos, nRightPos)
                                                   : std::min(nLeftPos, nRightPos);
        }
        const int nVisible = m_Columns.GetColumnCount(TRUE);
        id.m_nColumn = bRight ? ((nPos >= 0 && nPos < nVisible - 1) ? m_Columns.GetColumnAtOrderPos(nPos + 1) : -1)
                              : (nPos >= 1 ? m_Columns.GetColumnAtOrderPos(nPos - 1) : -1);
    }
    if (id.IsValid() && pRow != NULL) {
        const BOOL bWholeRow = id.IsRow();
        // An id that names a whole row means the move has run off the cells. Going right, or left
        // while still scrolled, it scrolls instead; going left with the view at its start, it
        // selects the row, unless the selection is being extended.
        if (!(bWholeRow && (bRight || m_layout.GetHorzOffset() >= 1))) {
            if (!bRight && bWholeRow && action == SelAction::Extend) return;
            const CRuzaWindowGuard guard = GuardRowSet();
            // The item hit is handed to the selection code through this member for the length of
            // the call, and cleared afterwards so that no pointer to it is kept.
            m_pSelectingItem = m_bVirtualMode ? NULL : pHitItem;
            SetCurSel(id, GetSelModeOfAction(action, kSelEnable), TRUE);
            if (!guard.IsAlive()) return;
            m_pSelectingItem = NULL;
            if (guard.Survived()) EnsureVisible(pRow, FALSE);
            return;
        }
    }
    OnHScroll(bRight ? SB_RIGHT : SB_LEFT, 0, NULL);
}

// Starts an edit from a typed character. The character is passed on at the end, when the edit is
// open, so that the key which opened it is also its first input.
void CRuzaGridCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CRuzaWnd::OnChar(nChar, nRepCnt, nFlags);
    if (IsInDragMode() || !CanBeginInplaceEditOnChar(nChar, nRepCnt, nFlags)) return;
    CRuzaGridRow* pRow = GetCurSel();
    if (pRow == NULL || !pRow->m_bIsEnabled) return;
    const CRuzaWindowGuard guard = GuardRowSet();
    EnsureVisible(pRow, TRUE);
    if (!guard.Survived()) return;
    SetEditReason(kBeginByChar, FALSE, FALSE);
    // EditItem may refuse, or its handlers may remove the row, and in both cases the character
    // must not be pushed to pRow.
    if (!EditItem(pRow, NULL) || !guard.Survived()) return;
    SetInplaceEditSel(GetInplaceEditSelFlags(GetCurSelItem(pRow), kBeginByChar));
    pRow->PushChar(nChar);
}

// Moves by sending arrow keys to the grid itself. For Tab, 0x22 means right, then down to the
// first visible column; 0x11 means left, then up to the last one. The result is TRUE if the
// current item has changed.
BOOL CRuzaGridCtrl::GoToNextItem(DWORD dwFlags) {
    const CRuzaGridItem* pStart = GetCurSelItem();
    const CRuzaGridItemID idStart = m_idActive;
    if (pStart == NULL) {
        // Without a current cell the sideways bits are dropped, so 0x22 becomes 0x2 and moves down
        // a row. If nothing remains, there is no move.
        dwFlags &= 0xF03;
        if (dwFlags == 0) return FALSE;
    }
    // The item is compared by its id: the keys may end an edit whose owner
    // removes rows.
    auto changed = [&]() { return m_idActive != idStart || GetCurSelItem() != pStart; };
    const CRuzaWindowGuard guard = GuardRowSet();
    // Shift is still held during Shift+Tab, and without these flags the arrow keys sent below
    // would extend the selection.
    m_bIgnoreShift = m_bIgnoreCtrl = TRUE;
    // SendMessage returns after the key has been handled, so the result of the move can be tested
    // on the next line.
    auto sendKey = [this, &guard](UINT nKey) {
        if (guard.IsAlive()) SendMessage(WM_KEYDOWN, nKey);
    };
    if (dwFlags & 0x14)
        sendKey(VK_LEFT);
    else if (dwFlags & 0x28)
        sendKey(VK_RIGHT);
    else if (dwFlags & 0x101)
        sendKey(VK_UP);
    else if (dwFlags & 0x202)
        sendKey(VK_DOWN);
    if (!guard.IsAlive()) return FALSE;

    // No change after the sideways key means the end of the row was reached, so the row key
    // follows.
    if (!changed() && (dwFlags & (0x10 | 0x20))) {
        const CRuzaGridItemID idBefore = m_idActive;
        if (dwFlags & 0x1)
            sendKey(VK_UP);
        else if (dwFlags & 0x2)
            sendKey(VK_DOWN);
        if (!guard.IsAlive()) return FALSE;
        // Just when the row really changed is the column wrap requested. On the last cell of the
        // last row nothing moves, and the method returns FALSE.
        if (m_idActive != idBefore) dwFlags |= (dwFlags & 0x10) ? 0x80 : 0x40;
    }
    if (dwFlags & (0x40 | 0x80)) {
        const int nColumn = (dwFlags & 0x40) ? m_Columns.GetFirstVisibleColumn() : m_Columns.GetLastVisibleColumn();
        // The row is taken from the id as it stands after the keys, so the wrap applies to the row
        // reached and not to the starting one.
        if (m_idActive.m_nRow >= 0) SetCurSel(CRuzaGridItemID(m_idActive.m_nRow, nColumn), kKeySelNew, TRUE);
    } else if (dwFlags & 0x400) {
        sendKey(VK_HOME);
    } else if (dwFlags & 0x800) {
        sendKey(VK_END);
    }
    if (!guard.IsAlive()) return FALSE;
    // The flags are cleared after the last key has been sent, and the test before it avoids
    // writing to a grid that was destroyed meanwhile.
    m_bIgnoreShift = m_bIgnoreCtrl = FALSE;
    return changed();
}
