// Drag and drop of cell ranges and rows: starting a drag of the selection,
// the grid as a drop target, the drop frame and insert marker, and
// scrolling while a drag rests near the list's edges.
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/grid/RuzaGrowingFile.h"

#include "afx/oledataobject.h"
#include "afx/oledatasource.h"
#include "core/file.h"
#include "ui/grid/RuzaGridItem.h"
#include "ui/grid/RuzaGridSerializeManager.h"

namespace {

// Insert positions of whole-row data; cell ranges have no insert position.
constexpr int kInsertBefore = 0;
// CanDrop and Drop are told just whether the position equals this value; the other positions all
// reach them as FALSE.
constexpr int kInsertAfter = 1;
// Also the resting value between drags, set by ClearDragState.
constexpr int kInsertNone = 2;
// Forces the next drag-over to read the data and check the target again.
constexpr int kInsertUnknown = -1;

}  // namespace

// ---------------------------------------------------------------- arming and stopping

void CRuzaGridCtrl::ClearDragState() {
    m_bDraggingItems = FALSE;
    m_bDragInside = FALSE;
    m_bDragFromRowHeader = FALSE;
    m_idDragSource = CRuzaGridItemID(0, 0);
    m_idDragTarget = CRuzaGridItemID(0, 0);
    // DragItems tests this after its drag loop, so it must stay set until then if the move ended
    // in another window.
    m_dropEffect = DROPEFFECT_NONE;
    m_nInsertPosition = kInsertNone;
}

// Arms a drag without starting one. DragItems later hit-tests the point stored here, not the one
// passed to it.
BOOL CRuzaGridCtrl::SetDragStartPoint(CPoint pt) {
    ClearDragState();
    m_bDragItemsArmed = TRUE;
    m_ptDragItemsStart = pt;
    return TRUE;
}

// Ends the drag on both sides. After a drop into this grid it runs twice: from OnDrop, while
// DragItems is still inside DoDragDrop, and again when DragItems finishes.
void CRuzaGridCtrl::StopDragItems() {
    ClearDragState();
    m_bDragItemsArmed = FALSE;
    m_ptDragItemsStart = CPoint(0, 0);
    HideDropFrame();
    HideInsertMarker();
}

// Forgets the frame without invalidating it. UpdateDropFrame then finds a difference from its next
// non-empty rectangle and paints again, even when the frame lands on the same pixels after a
// scroll.
void CRuzaGridCtrl::ResetDropRect() { m_rectDropFrame.SetRectEmpty(); }

// ---------------------------------------------------------------- the source

BOOL CRuzaGridCtrl::DragItems(CPoint pt) {
    // DoDragDrop dispatches messages, so this could be entered again while a drag runs.
    if (m_bDraggingItems) return FALSE;
    CRect rectRowHeader;
    // A press on a row header drags the whole row, written as column 0. The flag also makes
    // DoDragOver look for row headers first and keeps OnDragScroll from scrolling sideways.
    CRuzaGridRow* pHeaderRow = HitTestRowHeader(m_ptDragItemsStart, &rectRowHeader);
    if (pHeaderRow != NULL) {
        m_bDragFromRowHeader = TRUE;
        m_idDragSource = CRuzaGridItemID(pHeaderRow->m_nRowId, 0);
    } else {
        CRuzaGridItem* pItem = NULL;
        HitTest(m_ptDragItemsStart, m_idDragSource, pItem);
    }
    // The drag is given up when row and column are both negative and the ID does not mean the
    // whole grid. With one of them valid, such as row -1 and column 3, it goes on.
    if (m_idDragSource.m_nRow < 0 && m_idDragSource.m_nColumn < 0 && !m_idDragSource.IsAll()) return FALSE;

    // The owner may run the drag itself, or take the grid and its rows away
    // while it is told.
    const CRuzaWindowGuard guard(this);
    if (OnBeginDrag(m_ptDragItemsStart)) return TRUE;
    if (!guard.IsAlive()) return TRUE;
    if (m_pSerializeManager == NULL) return FALSE;

    COleDataSource source;
    // Tells the drop-target methods, which run inside DoDragDrop when the pointer is over this
    // grid, that the data is its own. They then pass the real source cell and allow a move.
    m_bDraggingItems = TRUE;
    if (!PackDragData(source)) {
        m_bDraggingItems = FALSE;
        return FALSE;
    }
    // The grid's own threshold has started the drag already: the start
    // rectangle is the pressed point, which the pointer has left.
    const CRect rectStart(m_ptDragItemsStart, CSize(1, 1));
    // Blocks until the drop or the cancel. OnDragEnter, OnDragOver and OnDrop of this same grid
    // may run before it returns.
    const DROPEFFECT result = source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, &rectStart);
    // The drag loop dispatches messages: the grid may be gone, or its rows
    // changed under the ranges the data was taken from.
    if (!guard.IsAlive()) return TRUE;
    BOOL bRedraw = FALSE;
    // A move into another window empties the source cells only when this
    // grid's last answer as a drop target was copy or move, as asked (a drop
    // into this grid has cleared it already); never after the rows changed.
    if (result == DROPEFFECT_MOVE && m_dropEffect != DROPEFFECT_NONE && guard.Survived()) {
        m_pSerializeManager->ClearSourceRanges(FALSE);
        bRedraw = TRUE;
    }
    if (!guard.IsAlive()) return TRUE;
    // Comes after the test of m_dropEffect above, because it resets that field.
    StopDragItems();
    // For the grid's own drag the manager is cleaned up here; DoDrop leaves it alone, since the
    // ranges may still be needed after the loop.
    m_pSerializeManager->CleanUp();
    if (bRedraw) RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return TRUE;
}

// Has the manager collect the selection and write it to a memory file, whose handle is then given
// to the data source. An MFC exception on the way ends as FALSE, and DragItems starts no drag.
BOOL CRuzaGridCtrl::PackDragData(COleDataSource& source) {
    try {
        if (!m_pSerializeManager->PrepareDataFromSelection()) return FALSE;
        CRuzaGrowingFile<CSharedFile> file(GMEM_MOVEABLE, 4096);
        if (!m_pSerializeManager->WriteToFile(&file)) return FALSE;
        // Detach takes the memory away from the file, whose destructor would otherwise free it;
        // from here the data source owns the handle.
        source.CacheGlobalData(m_pSerializeManager->GetClipboardFormat(), file.Detach());
        return TRUE;
    } catch (CException* e) {
        e->Delete();
    }
    return FALSE;
}

// ---------------------------------------------------------------- the target

DROPEFFECT CRuzaGridCtrl::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
    m_bDragInside = TRUE;
    // GetInsertPosition answers 0, 1 or 2, so -1 matches none of them and the shortcut for an
    // unchanged place in DoDragOver cannot apply, even on the cell where the last drag ended.
    m_nInsertPosition = kInsertUnknown;
    return OnDragOver(pDataObject, dwKeyState, point);
}

// Removes the feedback but keeps the target, insert position and effect: OnDrop calls this first,
// and DoDrop still reads the target and the position.
void CRuzaGridCtrl::OnDragLeave() {
    m_bDragInside = FALSE;
    HideDropFrame();
    HideInsertMarker();
}

DROPEFFECT CRuzaGridCtrl::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
    // TRUE from DoDragOver does not mean the drop is allowed. After a refusal on row 3 the effect
    // is DROPEFFECT_NONE; the next call on the same place returns TRUE and leaves it so.
    if (!DoDragOver(pDataObject, dwKeyState, point)) m_dropEffect = DROPEFFECT_NONE;
    if (m_dropEffect == DROPEFFECT_COPY || m_dropEffect == DROPEFFECT_MOVE) {
        // Both are called, and each returns at once for the other's data: the marker is for format
        // type 1, the frame for the rest.
        UpdateDropFrame();
        UpdateInsertMarker();
    } else {
        HideDropFrame();
        HideInsertMarker();
    }
    if (GetSafeHwnd() != NULL) RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return m_dropEffect;
}

BOOL CRuzaGridCtrl::OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) {
    OnDragLeave();
    const CRuzaWindowGuard guard(this);
    const BOOL bResult = DoDrop(pDataObject, dropEffect, point);
    // Resets m_dropEffect, so that DragItems, once its loop returns, does not clear the source
    // ranges again.
    if (guard.IsAlive()) StopDragItems();
    return bResult;
}

int CRuzaGridCtrl::GetInsertPosition(CPoint point, CRuzaGridRow* pRow) {
    if (m_pSerializeManager == NULL || m_pSerializeManager->m_nFormatType != 1 || pRow == NULL) return kInsertNone;
    const CRect& rect = pRow->m_rectRow;
    // The middle itself counts as before: in a row from 40 to 60, y = 50 inserts before it and y =
    // 51 after it.
    return point.y > rect.top + (rect.bottom - rect.top) / 2 ? kInsertAfter : kInsertBefore;
}

BOOL CRuzaGridCtrl::DoDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
    if (m_bReadOnly || m_pSerializeManager == NULL || pDataObject == NULL) return FALSE;
    const CLIPFORMAT cf = m_pSerializeManager->GetClipboardFormat();
    if (!pDataObject->IsDataAvailable(cf)) return FALSE;
    // Kept because the hit test below overwrites m_idDragTarget.
    const CRuzaGridItemID idOldTarget = m_idDragTarget;

    CRuzaGridRow* pRow = m_bDragFromRowHeader ? HitTestRowHeader(point) : NULL;
    if (pRow != NULL) {
        m_idDragTarget = CRuzaGridItemID(pRow->m_nRowId, 0);
    } else {
        CRuzaGridItem* pItem = NULL;
        pRow = HitTest(point, m_idDragTarget, pItem);
    }
    // With the column fixed, moving sideways along a row is no new place and does not read the
    // data again.
    if (m_bDragFromRowHeader || m_bWholeRowSel) m_idDragTarget.m_nColumn = 0;
    if (pRow == NULL) return FALSE;

    const int nInsert = GetInsertPosition(point, pRow);
    const DROPEFFECT effect = (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    if (m_idDragTarget == idOldTarget && nInsert == m_nInsertPosition) {
        // Same place: the data was checked there already; the stored
        // effect stays.
        return TRUE;
    }
    CFile* pFile = pDataObject->GetFileData(cf);
    if (pFile == NULL) return FALSE;
    // Data from elsewhere has no source cell in this grid; (-1, -1) says so to the manager.
    if (!m_bDraggingItems) m_idDragSource = CRuzaGridItemID(-1, -1);
    // Reading also loads the ranges that UpdateDropFrame and DoDrop work with later. CanDrop is
    // asked after a successful read, and a move counts as one only when the cells come from this
    // grid.
    const BOOL bPossible = m_pSerializeManager->ReadFromFile(pFile) &&
                           m_pSerializeManager->CanDrop(m_idDragTarget, m_idDragSource,
                                                        effect == DROPEFFECT_MOVE && m_bDraggingItems,
                                                        nInsert == kInsertAfter);
    // GetFileData hands over a file object that the caller must delete.
    delete pFile;
    // Remembered either way: the same place is not read again.
    m_nInsertPosition = nInsert;
    if (!bPossible) return FALSE;
    m_dropEffect = effect;
    return TRUE;
}

// Drops where the last DoDragOver left the target and insert position; the point passed in is not
// used. It also relies on the ranges read there and refuses when there are none.
BOOL CRuzaGridCtrl::DoDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint) {
    if (m_pSerializeManager == NULL || m_bReadOnly || pDataObject == NULL) return FALSE;
    if (!pDataObject->IsDataAvailable(m_pSerializeManager->GetClipboardFormat())) return FALSE;
    if (dropEffect != DROPEFFECT_COPY && dropEffect != DROPEFFECT_MOVE) return FALSE;
    if (m_pSerializeManager->GetRangeCount() == 0) return FALSE;
    // Done before Drop, while m_selection still describes the area painted as selected.
    InvalidateSelectionRanges();
    if (!m_bDraggingItems) m_idDragSource = CRuzaGridItemID(-1, -1);
    const CRuzaWindowGuard guard(this);
    const BOOL bResult =
        m_pSerializeManager->Drop(m_idDragTarget, m_idDragSource, dropEffect == DROPEFFECT_MOVE && m_bDraggingItems,
                                  m_nInsertPosition == kInsertAfter);
    // No DragItems call of this grid follows for data from elsewhere, so the manager is cleaned up
    // here.
    if (guard.IsAlive() && !m_bDraggingItems) m_pSerializeManager->CleanUp();
    return bResult;
}

void CRuzaGridCtrl::InvalidateSelectionRanges() {
    if (GetSafeHwnd() == NULL) return;
    InvalidateRect(CalcSelectionFrame(), TRUE);
    for (POSITION pos = m_selection.GetHeadPosition(); pos != NULL;) {
        const CRuzaGridRange* pRange = m_selection.GetNext(pos);
        if (pRange != NULL) InvalidateRect(GetRangeRect(*pRange, TRUE), TRUE);
    }
}

// ---------------------------------------------------------------- feedback

void CRuzaGridCtrl::UpdateDropFrame() {
    if (m_pSerializeManager == NULL || m_pSerializeManager->m_nFormatType == 1) return;
    // The offset moves the united source ranges to where they would land, so the frame shows the
    // destination cells and not just the cell under the pointer.
    const CRuzaGridItemID offset = m_pSerializeManager->GetDestTopLeft(m_idDragSource, m_idDragTarget);
    CRuzaGridRange range;
    if (!m_pSerializeManager->GetUnionRange(range, &offset)) return;
    const CRect rect = GetRangeRect(range, TRUE);
    if (rect == m_rectDropFrame) return;
    // The old area is invalidated before the field is overwritten, the new one after; leaving out
    // the first would leave the old frame on screen.
    if (GetSafeHwnd() != NULL) InvalidateRect(m_rectDropFrame, TRUE);
    m_rectDropFrame = rect;
    if (GetSafeHwnd() != NULL) InvalidateRect(m_rectDropFrame, TRUE);
}

void CRuzaGridCtrl::HideDropFrame() {
    // Must come before the rectangle is emptied, the field being the record of where the frame was
    // painted.
    if (GetSafeHwnd() != NULL && !m_rectDropFrame.IsRectEmpty()) InvalidateRect(m_rectDropFrame, TRUE);
    m_rectDropFrame.SetRectEmpty();
}

void CRuzaGridCtrl::UpdateInsertMarker() {
    if (m_pSerializeManager == NULL || m_pSerializeManager->m_nFormatType != 1) return;
    // Fallback when the target row is not found or has an empty rectangle: a line along the top of
    // the list.
    CRect rect(m_layout.GetListRect().left, m_layout.GetListRect().top, m_layout.GetListRect().right,
               m_layout.GetListRect().top + 1);
    CRuzaGridRow* pRow = GetRow(m_idDragTarget.m_nRow);
    if (pRow != NULL && !pRow->m_rectRow.IsRectEmpty()) {
        rect.left = pRow->m_rectRow.left;
        rect.right = pRow->m_rectRow.right;
        rect.top = m_nInsertPosition == kInsertAfter ? pRow->m_rectRow.bottom : pRow->m_rectRow.top;
        rect.bottom = rect.top + 1;
    }
    // Widens the one-pixel line to five. For a row from 40 to 60, inserting after gives 60 to 61
    // and then 58 to 63; inserting before gives 38 to 43.
    rect.InflateRect(0, 2);
    if (rect == m_rectDragMarker) return;
    if (GetSafeHwnd() != NULL) InvalidateRect(m_rectDragMarker, TRUE);
    m_rectDragMarker = rect;
    if (GetSafeHwnd() != NULL) InvalidateRect(m_rectDragMarker, TRUE);
}

void CRuzaGridCtrl::HideInsertMarker() {
    if (GetSafeHwnd() != NULL && !m_rectDragMarker.IsRectEmpty()) InvalidateRect(m_rectDragMarker, TRUE);
    m_rectDragMarker.SetRectEmpty();
}

// ---------------------------------------------------------------- scrolling

DROPEFFECT CRuzaGridCtrl::OnDragScroll(DWORD, CPoint point) {
    // One row height serves as the width of the scrolling zone on all four sides. With a height of
    // 20 and a list from y = 100 to 300, y above 280 scrolls down and y below 120 scrolls up.
    const int h = m_nRowHeight;
    BOOL bScrolled = TRUE;
    // The vertical zones are tested first, so a pointer in a corner scrolls up or down, not
    // sideways.
    if (point.y > m_layout.GetListRect().bottom - h) {
        ResetDropRect();
        OnVScroll(SB_LINEDOWN, 0, NULL);
    } else if (point.y < m_layout.GetListRect().top + h) {
        ResetDropRect();
        OnVScroll(SB_LINEUP, 0, NULL);
    } else if (!m_bDragFromRowHeader && point.x > m_layout.GetListRect().right - h) {
        ResetDropRect();
        OnHScroll(SB_LINERIGHT, 0, NULL);
    } else if (!m_bDragFromRowHeader && point.x - m_layout.GetListRect().left - 1 < h) {
        ResetDropRect();
        OnHScroll(SB_LINELEFT, 0, NULL);
    } else {
        bScrolled = FALSE;
    }
    if (bScrolled) {
        // The cells have moved under a resting pointer, so the feedback is worked out again from
        // the stored target.
        UpdateDropFrame();
        UpdateInsertMarker();
    }
    // Without DROPEFFECT_SCROLL in the answer, MFC goes on to OnDragOver, which finds the row now
    // under the pointer.
    return DROPEFFECT_NONE;
}
