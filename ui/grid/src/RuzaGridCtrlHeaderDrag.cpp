// Dragging header items: within the header to reorder the columns, into
// the group-by box to group, onto the column chooser or out of the header
// to hide, and back from the box or the chooser. A press and release
// without a move is a click on the column.
#include "ui/grid/RuzaGridCtrl.h"

#include "afx/cmdtarget.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/grid/RuzaGridColumnChooser.h"
#include "ui/grid/RuzaHeaderItemDragWnd.h"
#include "ui/grid/RuzaHeaderItemDropWnd.h"
#include "RuzaGridInput.h"

#include <cstdlib>

namespace {

// The layer's cursor shown while releasing would hide the column, and the
// platform's no-drop cursor.
constexpr UINT kHideColumnCursorId = 17063;
constexpr UINT kNoDropCursorId = 30982;
// The drag image's bottom edge stays this far below the cursor.
constexpr int kDragImageBelowCursor = 6;
// SetCurSel mode that selects the current cell again after a change.
constexpr DWORD kSelectCurrentAgain = 0x88;

// The handle is kept after the first successful load. A failed load leaves NULL, so the next call
// tries again, and DragHeaderItem then shows the no-drop cursor instead.
HCURSOR HideColumnCursor() {
    static HCURSOR hCursor = NULL;
    if (hCursor == NULL) {
        CRuzaLocalResource scope;
        hCursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kHideColumnCursorId));
    }
    return hCursor;
}

HCURSOR NoDropCursor() {
    static HCURSOR hCursor = NULL;
    if (hCursor == NULL) hCursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kNoDropCursorId));
    // The system's own cursor stands in when the resource cannot be loaded.
    if (hCursor == NULL) hCursor = ::LoadCursor(NULL, IDC_NO);
    return hCursor;
}

}  // namespace

// ---------------------------------------------------------------- the auxiliary windows

void CRuzaGridCtrl::ShowDropMarker(int x, int y) {
    // The marker is made on first use and then reused for the rest of the drag. Its pointer is
    // stored before Create, so that OnAuxWindowDestroyed can clear it if the window goes away
    // during the call.
    if (m_pWndHeaderDrop == NULL) {
        CRuzaHeaderItemDropWnd* pMarker = new CRuzaHeaderItemDropWnd;
        m_pWndHeaderDrop = pMarker;
        pMarker->SetOwnerGrid(this);
        if (!pMarker->Create(m_layout.GetHeaderRect().Height())) {
            // Without a window nothing deletes it but us.
            if (m_pWndHeaderDrop == pMarker) m_pWndHeaderDrop = NULL;
            if (pMarker->GetSafeHwnd() == NULL) delete pMarker;
            return;
        }
    }
    m_pWndHeaderDrop->Show(x, y);
}

// Only hides the window, so that the next ShowDropMarker can reuse it; DestroyDragWindows is what
// ends it.
void CRuzaGridCtrl::HideDropMarker() {
    if (m_pWndHeaderDrop != NULL && m_pWndHeaderDrop->GetSafeHwnd() != NULL) m_pWndHeaderDrop->Hide();
}

BOOL CRuzaGridCtrl::IsDropMarkerShown() const {
    return m_pWndHeaderDrop != NULL && m_pWndHeaderDrop->GetSafeHwnd() != NULL && m_pWndHeaderDrop->IsWindowVisible();
}

// Compares addresses only and does not use the window. Clearing the pointer is what lets
// DragHeaderItem notice that its image has gone in the middle of a move.
void CRuzaGridCtrl::OnAuxWindowDestroyed(CWnd* pWnd) {
    if (pWnd == NULL) return;
    if (pWnd == m_pWndHeaderDrag) m_pWndHeaderDrag = NULL;
    if (pWnd == m_pWndHeaderDrop) m_pWndHeaderDrop = NULL;
}

void CRuzaGridCtrl::UpdateColumnsChooser() {
    if (m_pColumnChooser != NULL) m_pColumnChooser->UpdateList();
}

// Column numbers shift when the owner removes a column: after column 1 goes, the former column 3
// is number 2. Callers take a negative result to mean that the column no longer exists.
int CRuzaGridCtrl::FindColumnAgain(const CRuzaGridColumnsInfo::ColumnIdentity& column) const {
    return m_Columns.FindColumnByIdentity(column);
}

void CRuzaGridCtrl::ReportHeaderClick(int nColumn, HeaderClickThen then) {
    // The owner hears of the click and may remove columns or destroy the
    // grid: the column is looked up again before it is sorted or selected.
    const CRuzaGridColumnsInfo::ColumnIdentity column = m_Columns.GetColumnIdentity(nColumn);
    const CRuzaWindowGuard guard(this);
    OnColumnClick(nColumn);
    if (!guard.IsAlive()) return;
    const int nAgain = FindColumnAgain(column);
    if (nAgain < 0) return;
    // Sort always sorts. SortOrSelect follows the header flags, and sorting wins when both flags
    // are set.
    if (then == HeaderClickThen::Sort || (m_dwHeaderFlags & kHeaderClickSorts))
        ToggleSortColumn(nAgain);
    else if (m_dwHeaderFlags & kHeaderClickSelects)
        SelectColumn(nAgain, TRUE);
}

// ---------------------------------------------------------------- the drag

BOOL CRuzaGridCtrl::BeginDragHeaderItem(int nColumn, CRect rectItem, BOOL bFromGroupByBox, BOOL bFromColumnChooser) {
    if (!RuzaGridPrimaryButtonDown()) return FALSE;
    const BOOL bPlain = !bFromGroupByBox && !bFromColumnChooser;
    // With item dragging off, a press on a plain header item is still taken if clicks sort,
    // because the click is only recognised at the release, in StopDragHeaderItem.
    if (!(m_dwHeaderFlags & kHeaderDragItems) && !(bPlain && (m_dwHeaderFlags & kHeaderClickSorts))) return FALSE;
    m_nDraggedHeaderColumn = nColumn;
    m_bDragFromGroupByBox = bFromGroupByBox;
    m_bDragFromColumnChooser = bFromColumnChooser;
    // The redraw needs client coordinates, so it comes before the rectangle is converted, and
    // after the column is stored, so that painting can already see which item is held.
    RedrawWindow(rectItem, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    m_rectDragHeaderItem = rectItem;
    // The rectangle is kept in screen coordinates from here on.
    ClientToScreen(&m_rectDragHeaderItem);
    // With the capture, moves and the release reach the grid even when the cursor is outside its
    // window.
    SetCapture();
    return TRUE;
}

// Where a dragged item would go in the header: the display position to
// insert at and the marker's x (client). FALSE when the point is not over
// the header.
BOOL CRuzaGridCtrl::HitTestHeaderDrop(CPoint pt, int& nSrc, int& nDst, int& xMarker, BOOL& bRightHalf) {
    if (!m_layout.GetHeaderRect().PtInRect(pt)) return FALSE;
    const int nHit = m_Columns.HitTestColumn(pt, FALSE, 0, NULL);
    // Right of the last visible column is outside the header.
    if (nHit < 0 && m_Columns.GetColumnCount(TRUE) > 0) return FALSE;
    // A hidden column, such as one from the chooser, has no display position, which -1 stands for.
    nSrc = m_Columns.IsColumnVisible(m_nDraggedHeaderColumn) ? m_Columns.GetColumnOrderPos(m_nDraggedHeaderColumn) : -1;
    // After the test above, no hit can only mean that no column is visible; TrackHeaderOrderDrop
    // turns that -1 into position 0.
    nDst = nHit >= 0 ? m_Columns.GetColumnOrderPos(nHit) : -1;
    bRightHalf = FALSE;
    if (nDst < 0) {
        xMarker = 0;
        return TRUE;
    }
    CRect rectHit;
    m_Columns.GetColumnRect(nHit, rectHit);
    // The exact centre counts as the left half: over a column from 100 to 200, x = 150 is left and
    // 151 is right.
    bRightHalf = pt.x > rectHit.CenterPoint().x;
    xMarker = rectHit.left;
    return TRUE;
}

// Over the header: the drop marker where the column would go, when its
// order may change there. TRUE: the order change is refused.
BOOL CRuzaGridCtrl::TrackHeaderOrderDrop(int nSrc, int nDst, int xMarker, BOOL bRightHalf) {
    BOOL refused = FALSE;
    if (nDst < 0) {
        nDst = 0;
    } else {
        const int nHit = m_Columns.GetColumnAtOrderPos(nDst);
        CRect rectHit;
        m_Columns.GetColumnRect(nHit, rectHit);
        // Over the column itself, or for a column with no place in the header yet, the half under
        // the cursor decides between before and after.
        if (nDst == nSrc || nSrc == -1) {
            if (bRightHalf) {
                xMarker = rectHit.right;
                ++nDst;
            } else {
                xMarker = rectHit.left;
            }
        } else if (nSrc < nDst) {
            // A column moving right is marked behind the one it is over, a column moving left in
            // front of it. From position 1 over position 3 the marker is at the right edge and 4
            // is asked for; from 3 over 1 it is at the left edge and 1 is asked for.
            xMarker = rectHit.right;
            ++nDst;
        } else {
            xMarker = rectHit.left;
        }
    }
    // Staying in place is no change and shows no marker, except for a column from the group-by
    // box, whose drop on the header also ungroups it.
    if (nDst != nSrc || m_bDragFromGroupByBox) {
        if (CanChangeColumnOrder(nDst, nSrc)) {
            CPoint ptMarker(xMarker, m_layout.GetHeaderRect().CenterPoint().y);
            // The marker is placed in screen coordinates, while the header's layout is in client
            // ones.
            ClientToScreen(&ptMarker);
            ShowDropMarker(ptMarker.x, ptMarker.y);
        } else {
            HideDropMarker();
            refused = TRUE;
        }
    } else {
        HideDropMarker();
    }
    return refused;
}

// Over the group-by box: the drop marker where the column would be grouped,
// when it may be grouped there.
void CRuzaGridCtrl::TrackGroupByDrop(CPoint pt) {
    CPoint ptMarker;
    const int nPos = GetGroupByInsertPos(pt, &ptMarker);
    BOOL bShow = FALSE;
    if (nPos >= 0) {
        const int nGroupPos = m_Columns.GetGroupColumnPos(m_nDraggedHeaderColumn);
        // Insert positions are the gaps between grouped columns, so the gaps on both sides of a
        // column leave it where it is. For a column grouped at 2, positions 2 and 3 are no change.
        // DropOnGroupByBox makes the same test, and the two must agree or the marker would promise
        // a different drop.
        const BOOL bChange = !(nGroupPos >= 0 && (nGroupPos == nPos || nGroupPos == nPos - 1));
        // A column that is already grouped can be moved only by dragging it from the box itself,
        // not from the header.
        if ((m_bDragFromGroupByBox || nGroupPos < 0) && CanGroupByColumn(m_nDraggedHeaderColumn) && bChange)
            bShow = TRUE;
    }
    if (bShow) {
        ClientToScreen(&ptMarker);
        ShowDropMarker(ptMarker.x, ptMarker.y);
    } else {
        HideDropMarker();
    }
}

BOOL CRuzaGridCtrl::DragHeaderItem(CPoint ptScreen) {
    if (m_nDraggedHeaderColumn < 0) return FALSE;
    CPoint pt = ptScreen;
    ScreenToClient(&pt);
    // The move must exceed the system's drag distance on one axis: with a distance of 4, 4 pixels
    // are still a click and 5 start a drag.
    const BOOL bMoved = std::abs(pt.x - m_ptDragHeaderStart.x) > ::GetSystemMetrics(SM_CXDRAG) ||
                        std::abs(pt.y - m_ptDragHeaderStart.y) > ::GetSystemMetrics(SM_CYDRAG);
    // Once the image exists, coming back near the start does not end the drag. Until then the
    // release finds no image and can count as a click.
    if (!m_bHeaderItemDrag || (!bMoved && m_pWndHeaderDrag == NULL)) {
        ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
        return FALSE;
    }
    BOOL bOrderRefused = FALSE;
    BOOL bOverChooser = FALSE;
    // The move that starts the drag only creates the image; targets are tested from the next move
    // on.
    if (m_pWndHeaderDrag == NULL) {
        CRuzaHeaderItemDragWnd* pImage = new CRuzaHeaderItemDragWnd;
        m_pWndHeaderDrag = pImage;
        if (!pImage->Create(this, m_nDraggedHeaderColumn)) {
            if (m_pWndHeaderDrag == pImage) m_pWndHeaderDrag = NULL;
            if (pImage->GetSafeHwnd() == NULL) delete pImage;
            ReleaseCapture();
            return FALSE;
        }
    } else {
        // The old state is kept so that the image is redrawn further down only when it enters or
        // leaves a target.
        const BOOL bWasOver = m_pWndHeaderDrag->m_bOverTarget;
        m_pWndHeaderDrag->m_bOverTarget = FALSE;
        BOOL bOver = FALSE;
        CRect rectChooser;
        if (IsColumnsChooserVisible()) m_pColumnChooser->GetWindowRect(rectChooser);
        int nSrc = -1, nDst = -1, xMarker = 0;
        BOOL bRightHalf = FALSE;
        // The chooser is a window of its own that may lie over the grid, so it is tested before
        // the header and the box, and in screen coordinates.
        if (IsColumnsChooserVisible() && rectChooser.PtInRect(ptScreen)) {
            HideDropMarker();
            bOver = bOverChooser = TRUE;
        } else if (HitTestHeaderDrop(pt, nSrc, nDst, xMarker, bRightHalf)) {
            bOrderRefused = TrackHeaderOrderDrop(nSrc, nDst, xMarker, bRightHalf);
            bOver = TRUE;
        } else if (m_grouping.m_bGroupByBox && pt.y >= 0 && pt.y < m_grouping.m_nGroupByBoxHeight) {
            TrackGroupByDrop(pt);
            bOver = TRUE;
        } else {
            HideDropMarker();
        }
        if (m_pWndHeaderDrag == NULL) return FALSE;  // a hook or the marker ended the drag
        m_pWndHeaderDrag->m_bOverTarget = bOver;
        CRect rectImage;
        m_pWndHeaderDrag->GetWindowRect(rectImage);
        // The image is centred on the cursor, with its bottom edge just below it. For a cursor at
        // (300, 200) and an image of 80 by 20, the corner is at (260, 186).
        m_pWndHeaderDrag->SetWindowPos(NULL, ptScreen.x - rectImage.Width() / 2,
                                       ptScreen.y + kDragImageBelowCursor - rectImage.Height(), 0, 0,
                                       SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        if (bWasOver != bOver) m_pWndHeaderDrag->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    }

    // The cursor: the first rule that names one wins.
    const BOOL bMarker = IsDropMarkerShown();
    // The image may have gone by now; that counts as being over a target, so the hide cursor is
    // not shown for it.
    const BOOL bOverTarget = m_pWndHeaderDrag == NULL || m_pWndHeaderDrag->m_bOverTarget;
    HCURSOR hCursor = NULL;
    // For a column from the chooser only a shown marker promises an effect, so without one the
    // no-drop cursor appears.
    if (m_bDragFromColumnChooser) {
        if (!bMarker) hCursor = NoDropCursor();
    } else if (!bOverTarget) {
        // Away from all targets the release hides or ungroups the column, if it may be dragged out
        // at all.
        hCursor = IsHeaderDragOutAllowed(m_nDraggedHeaderColumn) ? HideColumnCursor() : NoDropCursor();
        if (hCursor == NULL) hCursor = NoDropCursor();
    } else if (!bMarker && !m_bDragFromGroupByBox && m_grouping.m_bGroupByBox && pt.y >= 0 &&
               pt.y < m_grouping.m_nGroupByBoxHeight) {
        // Over the group-by box without a marker, the column cannot be grouped at this place.
        hCursor = NoDropCursor();
    }
    // The refusals found above count only when no earlier rule has chosen a cursor.
    if (hCursor == NULL && (bOrderRefused || (bOverChooser && !CanHideColumn(m_nDraggedHeaderColumn))))
        hCursor = NoDropCursor();
    ::SetCursor(hCursor != NULL ? hCursor : ::LoadCursor(NULL, IDC_ARROW));
    return TRUE;
}

BOOL CRuzaGridCtrl::StopDragHeaderItem(CPoint pt, BOOL bDrop) {
    CWaitCursor wait;
    if (m_nDraggedHeaderColumn < 0) return FALSE;
    // Has to be read before DestroyDragWindows clears the pointer: the drop methods use it to tell
    // a click from a drag that ended where it began.
    const BOOL bHadImage = m_pWndHeaderDrag != NULL;
    DestroyDragWindows();

    const int nColumn = m_nDraggedHeaderColumn;
    CRect rectColumn;
    m_Columns.GetColumnRect(nColumn, rectColumn);
    InvalidateRect(rectColumn);
    UpdateWindow();
    // Cleared before the capture is released, because releasing it sends a message to the window:
    // a nested call then finds no drag and returns at once. The rest works with the local nColumn.
    m_nDraggedHeaderColumn = -1;
    if (::GetCapture() == GetSafeHwnd()) ReleaseCapture();
    // A cancelled drag ends here, with the windows and the capture already cleaned up.
    if (!bDrop || !m_Columns.IsValidColumn(nColumn)) return TRUE;

    const BOOL bPlain = !m_bDragFromGroupByBox && !m_bDragFromColumnChooser;
    const BOOL bClickToSort = bPlain && (m_dwHeaderFlags & kHeaderClickSorts) && !(m_dwHeaderFlags & kHeaderDragItems);
    // When nothing can be dragged, the release is reported as a click. The click-to-sort case goes
    // on instead, because DropOnHeader checks that the release is over the same column.
    if (!m_bHeaderItemDrag && !bClickToSort) {
        ReportHeaderClick(nColumn, HeaderClickThen::Sort);
        return TRUE;
    }

    // The order matters: the chooser may cover the grid, and DropOutside must come last because it
    // hides the column. A method returns TRUE once the release is its own, even if it then refuses
    // the change, so that a refused drop does not end up hiding the column.
    if (DropOnChooser(nColumn, pt)) return TRUE;
    if (DropOnGroupByBox(nColumn, pt, bHadImage)) return TRUE;
    if (DropOnHeader(nColumn, pt, bHadImage, bPlain)) return TRUE;
    DropOutside(nColumn);
    return TRUE;
}

void CRuzaGridCtrl::DestroyDragWindows() {
    // Both windows delete themselves; the pointers are dropped first.
    if (m_pWndHeaderDrag != NULL) {
        CRuzaHeaderItemDragWnd* pImage = m_pWndHeaderDrag;
        m_pWndHeaderDrag = NULL;
        if (pImage->GetSafeHwnd() != NULL)
            pImage->DestroyWindow();
        else
            delete pImage;
    }
    if (m_pWndHeaderDrop != NULL) {
        CRuzaHeaderItemDropWnd* pMarker = m_pWndHeaderDrop;
        m_pWndHeaderDrop = NULL;
        if (pMarker->GetSafeHwnd() != NULL)
            pMarker->DestroyWindow();
        else
            delete pMarker;
    }
}

BOOL CRuzaGridCtrl::DropOnChooser(int nColumn, CPoint pt) {
    // A column that may not be hidden is not claimed here, and the release goes on to the box and
    // the header.
    if (!IsColumnsChooserVisible() || !m_bHeaderItemDrag || !CanHideColumn(nColumn)) return FALSE;
    CRect rectChooser;
    m_pColumnChooser->GetWindowRect(rectChooser);
    // pt is in client coordinates and the chooser's rectangle in screen ones, so a converted copy
    // is tested.
    CPoint ptScreen = pt;
    ClientToScreen(&ptScreen);
    if (!rectChooser.PtInRect(ptScreen)) return FALSE;
    // Dropped back where it came from: nothing changes, but the release is used up.
    if (m_bDragFromColumnChooser) return TRUE;
    // A column from the box only leaves the grouping; this path does not touch its visibility.
    if (m_bDragFromGroupByBox) {
        RemoveGroupColumn(nColumn);
        return TRUE;
    }
    m_Columns.SetColumnVisible(nColumn, FALSE);
    AdjustLayout();
    UpdateColumnsChooser();
    return TRUE;
}

BOOL CRuzaGridCtrl::DropOnGroupByBox(int nColumn, CPoint pt, BOOL bHadImage) {
    if (!m_grouping.m_bGroupByBox || !m_bHeaderItemDrag) return FALSE;
    const int nPos = GetGroupByInsertPos(pt, NULL);
    if (nPos < 0) return FALSE;
    const int nGroupPos = m_Columns.GetGroupColumnPos(nColumn);
    const BOOL bChange = !(nGroupPos >= 0 && (nGroupPos == nPos || nGroupPos == nPos - 1));
    if ((m_bDragFromGroupByBox || nGroupPos < 0) && CanGroupByColumn(nColumn)) {
        if (bChange) {
            // HideColumnOnGroup is asked only for a column dragged from the header itself.
            if (!m_bDragFromGroupByBox && !m_bDragFromColumnChooser && HideColumnOnGroup(nColumn)) {
                m_Columns.SetColumnVisible(nColumn, FALSE);
                UpdateColumnsChooser();
            }
            // Grouping and reselecting can each run code that destroys the grid, so the guard is
            // asked after both.
            const CRuzaWindowGuard guard(this);
            InsertGroupColumn(nPos, nColumn);
            if (!guard.IsAlive()) return TRUE;
            SetCurSel(m_idActive, kSelectCurrentAgain, TRUE);
            if (guard.IsAlive()) AdjustLayout();
        } else if (m_bDragFromGroupByBox && !bHadImage) {
            // A release on the column's own place in the box, with no image ever shown, was a
            // click and sorts.
            ReportHeaderClick(nColumn, HeaderClickThen::Sort);
        }
    }
    return TRUE;
}

BOOL CRuzaGridCtrl::DropOnHeader(int nColumn, CPoint pt, BOOL bHadImage, BOOL bPlain) {
    if (!m_layout.GetHeaderRect().PtInRect(pt)) return FALSE;
    const int nHit = m_Columns.HitTestColumn(pt, FALSE, 0, NULL);
    if (nHit < 0 && m_Columns.GetColumnCount(TRUE) > 0) return FALSE;

    const BOOL bHidden = !m_Columns.IsColumnVisible(nColumn);
    const int nSrc = bHidden ? -1 : m_Columns.GetColumnOrderPos(nColumn);
    int nDst = nHit >= 0 ? m_Columns.GetColumnOrderPos(nHit) : -1;
    if (bHidden && nHit < 0) {
        // With no visible column to hit, a hidden one goes to the first position.
        nDst = 0;
    } else if (!bPlain && nHit >= 0 && nSrc == -1) {
        CRect rectHit;
        m_Columns.GetColumnRect(nHit, rectHit);
        // A column without a place in the header goes behind the hit column from its right half:
        // over position 2, from 100 to 200, x = 170 gives 3.
        if (pt.x > rectHit.CenterPoint().x) ++nDst;
    }
    // The refusal comes before the ungrouping below, so a refused drop leaves the grouping as it
    // was.
    if (nDst >= 0 && m_bHeaderItemDrag && !CanChangeColumnOrder(nDst, nSrc)) return TRUE;

    BOOL bChanged = FALSE;
    const CRuzaWindowGuard guard(this);
    // Dropping a grouped column on the header ungroups it, even if its place in the header stays
    // the same.
    if (m_bDragFromGroupByBox) {
        RemoveGroupColumn(nColumn);
        if (!guard.IsAlive()) return TRUE;
        bChanged = TRUE;
    }
    if (nHit == nColumn) {
        // Only a press and release on the same header item, with no image in between, is a click;
        // a drag that returns to its own column does nothing.
        if (bPlain && !bHadImage) ReportHeaderClick(nColumn, HeaderClickThen::SortOrSelect);
    } else if (nDst >= 0 && m_bHeaderItemDrag) {
        if (bHidden) {
            m_Columns.SetColumnVisible(nColumn, TRUE);
            UpdateColumnsChooser();
        }
        SetCurSel(m_idActive, kSelectCurrentAgain, TRUE);
        if (!guard.IsAlive()) return TRUE;
        // A failed move still needs the new layout if the column has just been ungrouped or made
        // visible.
        if (!m_Columns.MoveColumn(nDst, nColumn)) {
            if (!bChanged && !bHidden) return TRUE;
        }
        bChanged = TRUE;
    }
    if (bChanged && guard.IsAlive() && GetSafeHwnd() != NULL) {
        m_bRebuildTerminalItems = TRUE;
        ReposRows();
        AdjustLayout();
    }
    return TRUE;
}

void CRuzaGridCtrl::DropOutside(int nColumn) {
    // A column from the chooser is already out of the header, so dropping it elsewhere changes
    // nothing.
    if (!m_bHeaderItemDrag || m_bDragFromColumnChooser || !IsHeaderDragOutAllowed(nColumn)) return;
    if (m_bDragFromGroupByBox) {
        RemoveGroupColumn(nColumn);
        return;
    }
    // SetCurSel may destroy the grid, so the layout and the chooser are updated only if it is
    // still there.
    const CRuzaWindowGuard guard(this);
    m_Columns.SetColumnVisible(nColumn, FALSE);
    SetCurSel(m_idActive, kSelectCurrentAgain, TRUE);
    if (!guard.IsAlive()) return;
    AdjustLayout();
    UpdateColumnsChooser();
}
