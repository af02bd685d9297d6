// The grid's mouse: presses, releases and double clicks on the header, the
// row header, the select-all corner and the rows; the pending click of an
// item; the selection drag; the hot header item; the cursor; and the hit
// tests of rows, the row header and the selection frame.
#include "ui/grid/RuzaGridCtrl.h"

#include "ui/foundation/RuzaImageDrawScope.h"
#include "ui/foundation/RuzaTrackMouseLeave.h"
#include "ui/grid/RuzaGridCaptionRow.h"
#include "ui/grid/RuzaGridItem.h"
#include "RuzaGridInput.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>
#include <cstdlib>

namespace {

// How long a pending click may be held.
constexpr UINT kClickTimerMs = 200;
// A move counts when it goes farther than this from the press.
constexpr int kDragThreshold = 5;
// A column divider is grabbed this close to the column's right edge.
constexpr int kDividerTolerance = 2;
// Header hit areas.
constexpr int kAreaBody = 0;
// A press on this part goes to OnHeaderButtonClick and neither selects nor drags the column.
constexpr int kAreaButton = 2;
// Row hit areas.
constexpr int kRowAreaExpandBox = 0;
// A press here calls the row's OnClickName at once and then begins a selection drag, with no
// pending click.
constexpr int kRowAreaName = 1;
// A press here reaches the item's value, either at once or as a pending click that waits for the
// release.
constexpr int kRowAreaItem = 2;
// Images of the header button strip.
constexpr int kHeaderImagePlain = 0;
// GetSortArrowImage answers -1 when the strip is too short for one of these indexes, and
// OnDrawHeaderButton then draws the arrow itself.
constexpr int kHeaderImageAscending = 1;
constexpr int kHeaderImageDescending = 2;
// The divider cursor of the layer's resources, when there is one.
constexpr UINT kSplitBarCursorId = 30980;

// NULL answers FALSE, so callers can pass a hit-test result straight in.
BOOL IsCaptionRow(CRuzaGridRow* pRow) { return pRow != NULL && pRow->IsKindOf(RUNTIME_CLASS(CRuzaGridCaptionRow)); }

// The handle is loaded once and kept for the life of the process. LoadCursor returns a shared
// cursor, so nobody destroys it.
HCURSOR SplitBarCursor() {
    static HCURSOR hCursor = NULL;
    if (hCursor == NULL) hCursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kSplitBarCursorId));
    if (hCursor == NULL) hCursor = ::LoadCursor(NULL, IDC_SIZEWE);
    return hCursor;
}

// Each axis is measured alone and the limit itself does not count: from (100, 100), a move to
// (105, 105) is still a click, while (106, 100) is a drag.
BOOL MovedBeyondThreshold(CPoint pt, CPoint ptFrom) {
    return std::abs(pt.x - ptFrom.x) > kDragThreshold || std::abs(pt.y - ptFrom.y) > kDragThreshold;
}

}  // namespace

// GetAsyncKeyState reads the physical buttons, so with swapped buttons the primary one is
// VK_RBUTTON. The high bit says whether it is down now, which can differ from the message being
// handled.
BOOL RuzaGridPrimaryButtonDown() {
    const int vk = ::GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    return (::GetAsyncKeyState(vk) & 0x8000) != 0;
}

// ---------------------------------------------------------------- modifiers and modes

BOOL CRuzaGridCtrl::IsShiftDown() const { return !m_bIgnoreShift && (::GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0; }

// Reads the key as it is now. With m_bIgnoreCtrl set the key counts as up, which turns off its
// part in every selection mode computed here.
BOOL CRuzaGridCtrl::IsCtrlDown() const { return !m_bIgnoreCtrl && (::GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0; }

// A mode of 0 stands for a press that hit nothing valid. It still goes to SetCurSel, and
// PressOnRows takes care not to add bits to it.
DWORD CRuzaGridCtrl::GetClickSelMode(const CRuzaGridItemID& id) const {
    if (!id.IsValid()) return 0;
    // Single selection keeps the toggle of a Ctrl+click: a new selection
    // that toggles.
    if (m_bSingleSel && m_bCtrlToggles && IsCtrlDown()) return kSelNew | kSelToggle | kSelEnable2;
    return GetSelModeOfAction(CRuzaSelectionRule::ForClick(IsShiftDown(), IsCtrlDown(), m_bSingleSel, m_bCtrlToggles),
                              kSelEnable2);
}

DWORD CRuzaGridCtrl::GetSelModeOf(BOOL bShift, BOOL bCtrl) const {
    // The header and row-header clicks that call this read the
    // single-selection option themselves.
    return GetSelModeOfAction(CRuzaSelectionRule::ForClick(bShift, bCtrl, FALSE, m_bCtrlToggles), kSelEnable2);
}

// Toggle is an addition with the toggle bit on top. Replace leaves the switch and shares the final
// return, so a value without a case of its own also starts a new selection.
DWORD CRuzaGridCtrl::GetSelModeOfAction(CRuzaSelectionRule::Action action, DWORD dwEnable) {
    switch (action) {
    case CRuzaSelectionRule::Action::Extend: return kSelExtend | dwEnable;
    case CRuzaSelectionRule::Action::Add: return kSelAdd | dwEnable;
    case CRuzaSelectionRule::Action::Toggle: return kSelAdd | kSelToggle | dwEnable;
    case CRuzaSelectionRule::Action::Replace: break;
    }
    return kSelNew | dwEnable;
}

// Puts a click off until the button is released, because the press may still become a selection
// drag. OnLButtonUp delivers it only if neither the timer nor a move beyond the threshold has
// dropped it first. The arguments are stored because the selection has already changed by then.
void CRuzaGridCtrl::StartPendingClick(CPoint pt, BOOL bNotLastSel, BOOL bOnButton, BOOL bRowHeader) {
    SetTimer(kClickTimerId, kClickTimerMs, NULL);
    m_bClickTimerSet = TRUE;
    m_ptClickDown = pt;
    m_bClickNotLastSel = bNotLastSel;
    m_bClickOnButton = bOnButton;
    m_bRowHeaderClickPending = bRowHeader;
    // At most one of the two header flags may be set, since DragSelection and OnLButtonUp pick
    // their hit test by them.
    m_bHeaderClickPending = FALSE;
}

// The two header flags stay as they are, because the drag that follows still needs them to choose
// its hit test. With the press point at (0, 0), practically any later move passes the threshold,
// so the drag goes on even when the pointer returns to where it was pressed.
void CRuzaGridCtrl::DropPendingClick() {
    if (GetSafeHwnd() != NULL) KillTimer(kClickTimerId);
    m_bClickTimerSet = FALSE;
    m_ptClickDown = CPoint(0, 0);
}

void CRuzaGridCtrl::ResetHotHeader() {
    // Read before the two resets below, so that a header with nothing hot is not repainted.
    const BOOL bWasHot = m_Columns.GetHighlightColumn() >= 0 || m_Columns.GetHighlightColumnBtn() >= 0;
    m_Columns.SetHighlightColumn(-1);
    m_Columns.SetHighlightColumnBtn(-1);
    if (bWasHot && GetSafeHwnd() != NULL) RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Does nothing when no resize is running, so OnRButtonUp and OnCancelMode call it without asking.
// The position -1 ends the tracking without a new edge.
void CRuzaGridCtrl::CancelColumnResize() {
    if (!m_bResizingColumn) return;
    TrackColumnResize(-1);
    m_bResizingColumn = FALSE;
    ReleaseEditCapture();
}

// ---------------------------------------------------------------- hit tests

CRuzaGridRow* CRuzaGridCtrl::HitTest(CPoint pt, CRuzaGridItemID& id, CRuzaGridItem*& pItem, int* pnArea,
                                     BOOL bIgnoreListRect) {
    // The outputs are cleared before the first return, so a miss leaves a null id and no item. The
    // area is not touched on a point outside the list, which is why callers preset it.
    id.SetNull();
    pItem = NULL;
    if (!bIgnoreListRect && !m_layout.GetListRect().PtInRect(pt)) return NULL;
    if (m_bVirtualMode) {
        // The index comes from the geometry; the row, built when missing,
        // tells the item and its part.
        const CRuzaGridItemID idHit = VirtualHitTest(pt);
        CRuzaGridRow* pRow = idHit.m_nRow >= 0 ? GetCachedRow(idHit.m_nRow) : NULL;
        int nColumn = -1;
        // A row can exist at this index and still not own the point. The item is cleared again
        // because the row's own test may have written it.
        if (pRow == NULL || pRow->HitTest(pt, nColumn, pItem, pnArea) == NULL) {
            pItem = NULL;
            return NULL;
        }
        id = CRuzaGridItemID(idHit.m_nRow, nColumn);
        return pRow;
    }
    const CRuzaGridRowList& lst = GetWalkedRows();
    // The walk starts at the first visible row, so its cost follows what is on screen and not the
    // length of the list.
    POSITION pos = m_layout.GetFirstVisibleRowPosition(lst, m_dwRowSetVersion);
    int nBelow = 0;
    while (pos != NULL) {
        CRuzaGridRow* pRow = lst.GetNext(pos);
        int nColumn = -1;
        CRuzaGridRow* pHit = pRow->HitTest(pt, nColumn, pItem, pnArea);
        if (pHit != NULL) {
            // The row that answers may differ from the one asked, so the id is taken from the
            // answer. An automatic group gets column -1, which makes the id name the whole row.
            id = CRuzaGridItemID(pHit->m_nRowId, pRow->IsAutoGroup() ? -1 : nColumn);
            return pHit;
        }
        // The walk stops at the second row that starts below the list. With a bottom of 300, rows
        // at 310 and 330 are both still tested, and the loop ends after the one at 330.
        if (pRow->m_rectRow.top > m_layout.GetListRect().bottom && ++nBelow >= 2) break;
    }
    // Cleared once more, because a row that reported a miss may have set the item on its way.
    id.SetNull();
    pItem = NULL;
    return NULL;
}

// Finds the row by probing the list at the same height, one pixel inside its left edge, so the row
// header needs no geometry of its own. The rectangle spans the width of the row header and is
// filled only on a hit.
CRuzaGridRow* CRuzaGridCtrl::HitTestRowHeader(CPoint pt, CRect* pRect) {
    if (!m_bRowHeader || !m_layout.GetRowHeaderRect().PtInRect(pt)) return NULL;
    CRuzaGridItemID id;
    CRuzaGridItem* pItem = NULL;
    CRuzaGridRow* pRow = HitTest(CPoint(m_layout.GetListRect().left + 1, pt.y), id, pItem);
    if (pRow != NULL && pRect != NULL)
        pRect->SetRect(m_layout.GetRowHeaderRect().left, pRow->m_rectRow.top, m_layout.GetRowHeaderRect().right,
                       pRow->m_rectRow.bottom);
    return pRow;
}

// Only a ring two pixels wide counts. For a frame from 10 to 110 across, x = 11 hits at any height
// within the frame, while x = 50 hits only near the top or bottom edge. PtInRect leaves out right
// and bottom edges, so the right side is 108 and 109.
BOOL CRuzaGridCtrl::HitTestSelectionFrame(CPoint pt) {
    if (m_rectSelectionFrame.IsRectEmpty() || !m_rectSelectionFrame.PtInRect(pt)) return FALSE;
    CRect rectInner = m_rectSelectionFrame;
    rectInner.DeflateRect(2, 2);
    return !rectInner.PtInRect(pt);
}

// ---------------------------------------------------------------- header buttons

BOOL CRuzaGridCtrl::IsFilterEnabled(int) { return m_filtering.m_bFilter; }

// A positive state is ascending, a negative one descending, and 0 or a hidden sort gives the plain
// image. The result is -1 when the grid's own strip has no such image.
int CRuzaGridCtrl::GetSortArrowImage(int nColumn, BOOL bShowSort) {
    const int nState = m_Columns.GetColumnSortState(nColumn);
    const int nImage = !bShowSort || nState == 0 ? kHeaderImagePlain : nState > 0 ? kHeaderImageAscending
                                                                                    : kHeaderImageDescending;
    return nImage < m_ImagesHeaderButtons.GetCount() ? nImage : -1;
}

// The button takes the right end of the column. With a button width of 20, a column from 100 to
// 180 gives 160 to 180, while a column from 100 to 115 is all button. Without the filter the
// rectangle is empty, so no point falls in it.
CRect CRuzaGridCtrl::GetHeaderButtonRect(CRect rectItem, int nColumn) {
    if (!IsFilterEnabled(nColumn)) return CRect(0, 0, 0, 0);
    if (rectItem.Width() > m_nButtonWidth) rectItem.left = rectItem.right - m_nButtonWidth;
    return rectItem;
}

// Draws in one of two ways: the look's button with an image centred on it, or, when the strip has
// no suitable image, a bare sort arrow.
void CRuzaGridCtrl::OnDrawHeaderButton(CDC* pDC, CRect rectButton, int nColumn, BOOL bShowSort) {
    const int nImage = GetSortArrowImage(nColumn, bShowSort);
    CRuzaToolBarImages& images = m_pHeaderButtonImages != NULL ? *m_pHeaderButtonImages : m_ImagesHeaderButtons;
    if (nImage >= 0 && nImage < images.GetCount()) {
        CRuzaVisualManager::GetInstance()->OnDrawGridHeaderMenuButton(
            this, pDC, rectButton, m_Columns.GetHighlightColumnBtn() == nColumn, FALSE, FALSE);
        const CSize size = images.GetImageSize();
        // A button narrower than the image shows the look's button alone.
        if (size.cx >= rectButton.Width()) return;
        CRuzaImageDrawScope scope;
        if (!images.BeginDraw(scope)) return;
        // A button from 160 to 180 and an image 9 wide give 160 + 5 + 1 = 166. An image taller
        // than the button starts at the button's top and not above it.
        images.Draw(pDC, rectButton.left + (rectButton.Width() - size.cx) / 2 + 1,
                    rectButton.top + std::max<int>(0, (rectButton.Height() - size.cy) / 2), nImage);
        images.EndDraw(scope);
        return;
    }
    const int nState = m_Columns.GetColumnSortState(nColumn);
    if (!bShowSort || nState == 0) return;
    CRect rectArrow = rectButton;
    rectArrow.DeflateRect(5, 5);
    // Makes the arrow's box square against the right edge, then flattens it. A button of 60 by 30
    // shrinks to 50 by 20, becomes 20 by 20, and loses (int)2.68 = 2 at top and bottom, which
    // leaves 20 by 16. A box taller than wide is used unchanged.
    if (rectArrow.Height() <= rectArrow.Width()) {
        rectArrow.left = rectArrow.right - rectArrow.Height();
        const int nInset = (int)(rectArrow.Height() * 0.134);
        rectArrow.DeflateRect(0, nInset);
    }
    OnDrawSortArrow(pDC, rectArrow, nState > 0);
}

void CRuzaGridCtrl::GetHeaderTooltipText(int, CString& strText) { strText.Empty(); }

// ---------------------------------------------------------------- header and row-header clicks

void CRuzaGridCtrl::OnHeaderClick(int nColumn, CPoint pt, int nArea) {
    const BOOL bShift = IsShiftDown();
    const BOOL bCtrl = IsCtrlDown();
    CRect rectColumn;
    m_Columns.GetColumnRect(nColumn, rectColumn);
    if (nArea == kAreaButton) {
        OnHeaderButtonClick(nColumn, GetHeaderButtonRect(rectColumn, nColumn));
        return;
    }
    // In single selection the modifier keys do not count here, so such a press is treated like a
    // plain one.
    const BOOL bMulti = (bShift || bCtrl) && !m_bSingleSel;
    // The press drags the column unless selecting is allowed and wins. With both header options
    // set, a plain press drags and a press with Shift or Ctrl selects. Whole-row selection has no
    // column selection, so there it always drags.
    if (!(m_dwHeaderFlags & kHeaderClickSelects) || (!bMulti && (m_dwHeaderFlags & kHeaderDragItems)) ||
        m_bWholeRowSel) {
        m_ptDragHeaderStart = pt;
        BeginDragHeaderItem(nColumn, rectColumn);
        return;
    }
    const DWORD dwMode = GetSelModeOf(bShift, bCtrl);
    const CRuzaWindowGuard guard = GuardRowSet();
    m_bNoUpdateWindow = TRUE;
    SetCurSel(CRuzaGridItemID(-1, nColumn), dwMode, TRUE);
    // SetCurSel can reach the owner, who may destroy the grid. No member may be touched before
    // this test, not even to clear the flag set above.
    if (!guard.IsAlive()) return;
    m_bNoUpdateWindow = FALSE;
    // Moves with the button held extend the column selection.
    m_bRowHeaderClickPending = FALSE;
    m_bHeaderClickPending = TRUE;
    BeginDragSelection();
}

void CRuzaGridCtrl::OnRowHeaderClick(CRuzaGridRow* pRow, CPoint pt, CRect rect) {
    // A press on a row already selected keeps the selection, so that all selected rows can be
    // dragged. The click is reported first, and the drag is armed only if the rows outlived it.
    if ((m_dwRowHeaderFlags & kRowHeaderDragSelected) && IsRowSelected(pRow->m_nRowId, TRUE)) {
        const CRuzaWindowGuard guard = GuardRowSet();
        OnClickRowHeader(pRow, rect);
        if (guard.Survived()) SetDragStartPoint(pt);
        return;
    }
    if (m_dwRowHeaderFlags & kRowHeaderClickSelects)
        OnRowHeaderSelectClick(pRow, pt, rect);
    else
        OnClickRowHeader(pRow, rect);
}

void CRuzaGridCtrl::OnRowHeaderSelectClick(CRuzaGridRow* pRow, CPoint pt, CRect rect) {
    // The number is copied because the row may be gone after the calls below, while selecting
    // needs only its index.
    const int nRow = pRow->m_nRowId;
    // There is nothing to extend by dragging in single selection, so the click is reported at once
    // and the row is selected after it.
    if (m_bSingleSel) {
        const CRuzaWindowGuard guard = GuardRowSet();
        OnClickRowHeader(pRow, rect);
        if (guard.Survived()) SelectRow(nRow, TRUE);
        return;
    }
    const BOOL bShift = IsShiftDown();
    const BOOL bCtrl = IsCtrlDown();
    // Compared before SetCurSel, which moves the last selection to this row and would make the
    // answer always true.
    const BOOL bSame = m_idLastSel.m_nRow == nRow && m_idLastSel.IsRow();
    // A row without a valid index gets mode 0, as GetClickSelMode gives for an invalid id.
    const DWORD dwMode = nRow >= 0 ? GetSelModeOf(bShift, bCtrl) : 0;
    const CRuzaWindowGuard guard = GuardRowSet();
    m_bNoUpdateWindow = TRUE;
    SetCurSel(CRuzaGridItemID(nRow, -1), dwMode, TRUE);
    if (!guard.IsAlive()) return;
    m_bNoUpdateWindow = FALSE;
    // OnClickRowHeader is not called here: it waits for the release in OnLButtonUp, and a drag
    // over further rows cancels it.
    StartPendingClick(pt, !bSame, FALSE, TRUE);
    BeginDragSelection();
}

void CRuzaGridCtrl::OnRowDblClk(CRuzaGridRow* pRow, CPoint pt, CRect) {
    if (pRow != NULL) pRow->OnDblClk(pt);
}

// ---------------------------------------------------------------- the selection drag

BOOL CRuzaGridCtrl::BeginDragSelection() {
    // The calls before this one may have run long enough for the button to come up. Capture taken
    // then would wait for a release that has already passed.
    if (!RuzaGridPrimaryButtonDown() || GetSafeHwnd() == NULL) return FALSE;
    SetCapture();
    m_bSelecting = TRUE;
    return TRUE;
}

// The flag goes first, so that whatever runs while capture is released sees the drag as over.
void CRuzaGridCtrl::EndDragSelection() {
    m_bSelecting = FALSE;
    ReleaseEditCapture();
}

// Extends the selection to whatever lies under the pointer. A drag begun on the row header or the
// header looks there first, which keeps it selecting whole rows or columns.
BOOL CRuzaGridCtrl::DragSelection(CPoint pt) {
    CRuzaGridItemID id;
    CRuzaGridItem* pItem = NULL;
    CRuzaGridRow* pRow = NULL;
    if (m_bRowHeaderClickPending) {
        pRow = HitTestRowHeader(pt);
        if (pRow != NULL) id = CRuzaGridItemID(pRow->m_nRowId, -1);
    } else if (m_bHeaderClickPending) {
        const int nColumn = m_Columns.HitTestColumn(pt, FALSE, kDividerTolerance, NULL);
        if (nColumn >= 0) id = CRuzaGridItemID(-1, nColumn);
    }
    // Once the pointer has left the strip where the drag began, the cell under it becomes the end
    // of the selection.
    if (id.IsNull()) pRow = HitTest(pt, id, pItem);
    // Moves within one item end here, so SetCurSel runs when the pointer enters another item and
    // not for each mouse message.
    if (id.IsNull() || id == m_idLastSel) return TRUE;
    const CRuzaWindowGuard guard = GuardRowSet();
    // Hands the item already found to SetCurSel through a member. It is set just around the call,
    // since the pointer may not outlive it, and in virtual mode it stays NULL.
    m_pSelectingItem = m_bVirtualMode ? NULL : pItem;
    SetCurSel(id, kSelExtend | kSelExtendLast, TRUE);
    if (!guard.IsAlive()) return TRUE;
    m_pSelectingItem = NULL;
    // A column drag has no row to show. For the others the row pointer holds only if the row set
    // outlived the notification.
    if (pRow != NULL && guard.Survived()) EnsureVisible(pRow, FALSE);
    return TRUE;
}

// ---------------------------------------------------------------- left button

void CRuzaGridCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
    // The tests below run in a fixed order, and the first that accepts the press ends it: group
    // box, divider, selection frame, header, select-all corner, row header, rows.
    CRuzaWnd::OnLButtonDown(nFlags, point);
    // Taken before SetFocus, because losing the focus elsewhere can run handlers that change or
    // destroy the grid.
    const CRuzaWindowGuard guard = GuardRowSet();
    SetFilterBarActiveColumn(-1);
    SetFocus();
    if (!guard.Survived()) return;

    CRect rect;
    const int nGroupColumn = HitTestGroupByBox(point, &rect);
    if (nGroupColumn >= 0) {
        m_ptDragHeaderStart = point;
        BeginDragHeaderItem(nGroupColumn, rect, TRUE, FALSE);
        return;
    }
    // Must come before the header test: a divider lies inside the header too, and the press would
    // otherwise select or drag the column.
    if (PressOnDivider(point)) return;
    // When SetDragStartPoint refuses, the press goes on as an ordinary one.
    if (m_bDragSelectionFrame && HitTestSelectionFrame(point) && SetDragStartPoint(point)) return;

    int nArea = 0;
    const int nColumn = m_Columns.HitTestColumn(point, FALSE, kDividerTolerance, &nArea);
    if (nColumn >= 0) {
        OnHeaderClick(nColumn, point, nArea);
        return;
    }
    if (m_layout.GetSelectAllAreaRect().PtInRect(point)) {
        OnSelectAllAreaClick();
        return;
    }
    CRuzaGridRow* pHeaderRow = HitTestRowHeader(point, &rect);
    if (pHeaderRow != NULL) {
        if (!(m_bSingleSel && IsCaptionRow(pHeaderRow))) OnRowHeaderClick(pHeaderRow, point, rect);
        return;
    }
    PressOnRows(point);
}

// Answers TRUE for a divider even when its column cannot be resized. The press is then used up and
// does not fall through to a header click.
BOOL CRuzaGridCtrl::PressOnDivider(CPoint point) {
    CPoint ptTest = point;
    // When columns may be resized from within the list, the point is lifted to the header's top,
    // because the dividers are looked up there.
    if (CanResizeColumnsInList() && m_layout.GetListRect().PtInRect(point)) ptTest.y = m_layout.GetHeaderRect().top;
    const int nColumn = m_Columns.HitTestColumn(ptTest, TRUE, kDividerTolerance, NULL);
    if (nColumn < 0) return FALSE;
    if (RuzaGridPrimaryButtonDown() && m_Columns.CanResizeColumn(nColumn)) {
        SetCapture();
        m_nDraggedColumn = nColumn;
        CRect rectColumn;
        m_Columns.GetColumnRect(nColumn, rectColumn);
        // Tracking starts at the column's edge and not at the pointer, which may be up to two
        // pixels away.
        TrackColumnResize(rectColumn.right);
        m_bResizingColumn = TRUE;
    }
    return TRUE;
}

void CRuzaGridCtrl::PressOnRows(CPoint point) {
    CRuzaGridItemID id;
    CRuzaGridItem* pItem = NULL;
    int nArea = -1;
    CRuzaGridRow* pRow = HitTest(point, id, pItem, &nArea);
    if (m_bSingleSel && IsCaptionRow(pRow)) return;

    // Both answers are taken before SetCurSel, which changes the last selection and may make the
    // item pointer stale.
    const BOOL bNotLastSel = id != m_idLastSel;
    const BOOL bOnButton = pItem != NULL && pItem->m_rectDropButton.PtInRect(point);
    // A press on a selected item arms a drag and leaves the selection alone. If no drag follows,
    // OnLButtonUp makes the selection this press skipped. A toggling Ctrl, the drop button and the
    // expand box need their own action at once, so they are left out.
    if (m_bDragSelectedItems && IsItemInSelection(id) && !(IsCtrlDown() && m_bCtrlToggles) && !bOnButton &&
        nArea != kRowAreaExpandBox && SetDragStartPoint(point))
        return;

    DWORD dwMode = GetClickSelMode(id);
    // Mode 0 must stay 0, so the bits for a whole row or a whole column are added only to a real
    // mode.
    if (dwMode != 0) {
        if (pRow != NULL && id.IsRow()) dwMode |= 0x2;
        if (id.IsColumn()) dwMode |= 0x4;
    }
    const CRuzaWindowGuard guard = GuardRowSet();
    m_bNoUpdateWindow = TRUE;
    m_pSelectingItem = m_bVirtualMode ? NULL : pItem;
    SetCurSel(id, dwMode, TRUE);
    // The two tests differ: IsAlive covers the members cleared next, Survived covers the row and
    // item pointers used after them.
    if (!guard.IsAlive()) return;
    m_bNoUpdateWindow = FALSE;
    m_pSelectingItem = NULL;
    // The owner, told of the new selection, may have removed the row.
    if (!guard.Survived() || pRow == NULL || id.IsNull()) return;

    EnsureVisible(pRow, FALSE);
    if (!guard.Survived()) return;
    // Asked again, since the selection may have ended somewhere other than the pressed item. The
    // click goes on only when the pressed id is now the active one.
    pRow = GetCurSel();
    pItem = GetCurSelItem(pRow);
    if (id != m_idActive || pRow == NULL || (pItem == NULL && nArea == kRowAreaItem)) return;
    switch (nArea) {
    case kRowAreaExpandBox:
        pRow->Expand(!pRow->IsExpanded());
        break;
    case kRowAreaName:
        pRow->OnClickName(point);
        if (!guard.Survived()) return;
        // Without a header flag DragSelection goes by the cell under the pointer. The name's click
        // is already delivered, so none is left pending.
        m_bRowHeaderClickPending = m_bHeaderClickPending = FALSE;
        BeginDragSelection();
        break;
    case kRowAreaItem:
        if (!pRow->m_bIsEnabled || !pItem->m_bIsEnabled) break;
        // With multiple selection the click waits, because a drag may follow. The drop button and
        // single selection have no drag to wait for and act on the press.
        if (!bOnButton && !m_bSingleSel) {
            StartPendingClick(point, bNotLastSel, bOnButton, FALSE);
            BeginDragSelection();
        } else {
            DoClickValue(pItem, WM_LBUTTONDOWN, point, bNotLastSel, bOnButton);
        }
        break;
    default:
        break;
    }
}

void CRuzaGridCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
    // The modes are tested in the same order as in OnMouseMove, so a release ends the mode that
    // the moves were feeding.
    CRuzaWnd::OnLButtonUp(nFlags, point);
    if (m_nDraggedHeaderColumn >= 0) {
        StopDragHeaderItem(point, TRUE);
        return;
    }
    if (m_bResizingColumn) {
        FinishColumnResize(point);
        return;
    }
    const CRuzaWindowGuard guard = GuardRowSet();
    if (m_bSelecting) {
        // The drag and its capture end before the click is delivered, so an edit begun by that
        // click starts with the drag over.
        EndDragSelection();
        // With no timer left the press was held for 200 ms or became a drag, and there is no click
        // to deliver.
        if (!m_bClickTimerSet) return;
        KillTimer(kClickTimerId);
        m_bClickTimerSet = FALSE;
        // Copied because the member is cleared before the click runs. The item gets the press at
        // this point and the release at the current one.
        const CPoint ptDown = m_ptClickDown;
        m_ptClickDown = CPoint(0, 0);
        // The click counts only when the button also comes up over a row header, and it goes to
        // the row found there.
        if (m_bRowHeaderClickPending) {
            m_bRowHeaderClickPending = FALSE;
            CRect rect;
            if (CRuzaGridRow* pRow = HitTestRowHeader(point, &rect)) OnClickRowHeader(pRow, rect);
        } else if (m_bHeaderClickPending) {
            m_bHeaderClickPending = FALSE;
            const int nColumn = m_Columns.HitTestColumn(point, FALSE, kDividerTolerance, NULL);
            if (nColumn >= 0) OnColumnClick(nColumn);
        } else if (CRuzaGridItem* pItem = GetCurSelItem()) {
            DoClickValue(pItem, WM_LBUTTONDOWN, ptDown, m_bClickNotLastSel, m_bClickOnButton);
            // The click may have begun an edit the owner answered by
            // removing the item.
            if (guard.Survived() && !m_bClickOnButton) pItem->OnClickValue(WM_LBUTTONUP, point);
        }
        return;
    }
    // The armed drag never passed the threshold, so this was a click after all. The selection that
    // PressOnRows left alone is made now, and several selected items shrink to the one under the
    // pointer.
    if (m_bDragItemsArmed) {
        m_bDragItemsArmed = FALSE;
        CRect rect;
        CRuzaGridRow* pHeaderRow = HitTestRowHeader(point, &rect);
        if (pHeaderRow != NULL) {
            const int nRow = pHeaderRow->m_nRowId;
            OnClickRowHeader(pHeaderRow, rect);
            if (guard.Survived()) SelectRow(nRow, TRUE);
        } else {
            CRuzaGridItemID id;
            CRuzaGridItem* pItem = NULL;
            HitTest(point, id, pItem);
            m_bNoUpdateWindow = TRUE;
            m_pSelectingItem = m_bVirtualMode ? NULL : pItem;
            SetCurSel(id, kSelNew | kSelEnable2, TRUE);
            if (!guard.IsAlive()) return;
            m_bNoUpdateWindow = FALSE;
            m_pSelectingItem = NULL;
            CRuzaGridItem* pCurrent = guard.Survived() ? GetCurSelItem() : NULL;
            if (pCurrent != NULL && pCurrent->m_bIsEnabled) {
                DoClickValue(pCurrent, WM_LBUTTONDOWN, m_ptClickDown, m_bClickNotLastSel, m_bClickOnButton);
                if (guard.Survived() && !m_bClickOnButton) pCurrent->OnClickValue(WM_LBUTTONUP, point);
            }
        }
        // The drag state is cleared last and only if the grid still exists, since the owner may
        // have destroyed it during the calls above.
        if (guard.IsAlive()) StopDragItems();
    }
}

void CRuzaGridCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) {
    CRuzaWnd::OnLButtonDblClk(nFlags, point);
    if (m_layout.GetHeaderRect().PtInRect(point)) {
        // A header double click ends here whether or not it hit a divider, so it never reaches the
        // rows beneath.
        const int nColumn = IsInDragMode() ? -1 : m_Columns.HitTestColumn(point, TRUE, kDividerTolerance, NULL);
        if (nColumn >= 0) OnHeaderDividerDblClick(nColumn);
        return;
    }
    CRect rect;
    if (CRuzaGridRow* pHeaderRow = HitTestRowHeader(point, &rect)) {
        OnRowDblClk(pHeaderRow, point, rect);
        return;
    }
    // The first press of the pair has already selected its row, so the current row is taken and
    // only checked against the point.
    CRuzaGridRow* pRow = GetCurSel();
    if (pRow == NULL || !pRow->m_rectRow.PtInRect(point)) return;
    if (pRow->IsGroup()) {
        CRuzaGridItemID id;
        CRuzaGridItem* pItem = NULL;
        int nArea = -1;
        HitTest(point, id, pItem, &nArea);
        // The expand box is left out because the first press has already toggled the group in
        // PressOnRows. A second toggle would undo it.
        if (nArea != kRowAreaExpandBox) pRow->Expand(!pRow->IsExpanded());
        return;
    }
    if (!pRow->m_bIsEnabled) return;
    const CRuzaWindowGuard guard = GuardRowSet();
    // The reason has to be in place before EditItem runs.
    SetEditReason(0x18000, FALSE, FALSE);
    if (EditItem(pRow, NULL) && guard.Survived()) {
        if (CWnd* pEdit = pRow->GetInPlaceEditWnd()) {
            // Gives the new edit window a click of its own, with all arguments zero. The selection
            // is set after it, because a press in an edit control moves the caret and would undo
            // it.
            pEdit->SendMessage(WM_LBUTTONDOWN);
            pEdit->SendMessage(WM_LBUTTONUP);
            SetInplaceEditSel(GetInplaceEditSelFlags(GetCurSelItem(pRow), 0x18000));
        }
    }
    // The row hears of the double click even when no edit began, provided it still exists.
    if (guard.Survived()) pRow->OnDblClk(point);
}

// ---------------------------------------------------------------- right button

void CRuzaGridCtrl::OnRButtonDown(UINT nFlags, CPoint point) {
    CRuzaWnd::OnRButtonDown(nFlags, point);
    if (IsInDragMode()) return;
    const CRuzaWindowGuard guard = GuardRowSet();
    SetFocus();
    if (!guard.Survived()) return;
    // A press on a divider within the list neither selects nor opens anything.
    if (CanResizeColumnsInList() && point.y >= m_layout.GetListRect().top &&
        m_Columns.HitTestColumn(CPoint(point.x, m_layout.GetHeaderRect().top), TRUE, kDividerTolerance, NULL) >= 0)
        return;

    CRuzaGridItemID id;
    CRuzaGridItem* pItem = NULL;
    int nArea = -1;
    CRuzaGridRow* pRow = HitTest(point, id, pItem, &nArea);
    // Caption rows are passed over in both selection modes, while the left button skips them only
    // in single selection.
    if (IsCaptionRow(pRow)) return;
    // A right press on something selected keeps the selection, so a menu can act on all of it.
    const BOOL bAlreadySelected = pRow != NULL && (pItem != NULL ? pItem->IsSelected() : pRow->IsSelected());
    const BOOL bWasLastSel = id == m_idLastSel;
    if (!bAlreadySelected) {
        m_pSelectingItem = m_bVirtualMode ? NULL : pItem;
        SetCurSel(id, GetClickSelMode(id), TRUE);
        if (!guard.IsAlive()) return;
        m_pSelectingItem = NULL;
        if (!guard.Survived()) return;
    }
    if (pRow != NULL) {
        EnsureVisible(pRow, FALSE);
        if (!guard.Survived()) return;
    }
    pRow = GetCurSel();
    pItem = GetCurSelItem(pRow);
    if (id != m_idActive || pRow == NULL || pItem == NULL) return;
    if (nArea == kRowAreaName) {
        pRow->OnRClickName(point);
    } else if (nArea == kRowAreaItem) {
        // The second argument is TRUE when the press landed on something other than the last
        // selection.
        pRow->OnRButtonDown(point, !bWasLastSel);
        if (!guard.Survived() || !pRow->m_bIsEnabled || !bWasLastSel || bAlreadySelected) return;
        SetEditReason(0x8000, IsShiftDown(), IsCtrlDown());
        POINT ptClick = point;
        if (EditItem(pRow, &ptClick) && guard.Survived() && pRow->m_bEditing &&
            !pItem->m_rectDropButton.PtInRect(point))
            pItem->OnClickValue(WM_RBUTTONDOWN, point);
    }
}

void CRuzaGridCtrl::OnRButtonUp(UINT nFlags, CPoint point) {
    // Pressing the right button during a left-button drag abandons it. Once these flags are
    // cleared, the later release of the left button finds no mode and delivers no click.
    CRuzaWnd::OnRButtonUp(nFlags, point);
    if (m_nDraggedHeaderColumn >= 0) StopDragHeaderItem(CPoint(-1, -1), FALSE);
    CancelColumnResize();
    if (m_bSelecting) {
        DropPendingClick();
        EndDragSelection();
    }
}

// ---------------------------------------------------------------- moves, leaving, cursor

void CRuzaGridCtrl::OnMouseMove(UINT nFlags, CPoint point) {
    // At most one mode takes the move, and the header is highlighted only when none is active.
    CRuzaWnd::OnMouseMove(nFlags, point);
    if (m_nDraggedHeaderColumn >= 0) {
        CPoint ptScreen = point;
        ClientToScreen(&ptScreen);
        DragHeaderItem(ptScreen);
        return;
    }
    if (m_bResizingColumn) {
        TrackColumnResize(point.x);
        return;
    }
    if (m_bSelecting) {
        // Up to the threshold the click stays pending. The first move beyond it drops the click
        // for good and turns the press into a selection drag. Single selection never gets that
        // far.
        if (!m_bSingleSel && MovedBeyondThreshold(point, m_ptClickDown)) {
            DropPendingClick();
            ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
            DragSelection(point);
        }
        return;
    }
    if (m_bDragItemsArmed) {
        if (MovedBeyondThreshold(point, m_ptDragItemsStart)) {
            // The owner, told of the drag, or anything the drag loop runs
            // may destroy the grid.
            const CRuzaWindowGuard guard(this);
            const BOOL bDragged = DragItems(point);
            if (!guard.IsAlive()) return;
            // A drag that did not take place has its state cleared here. The armed flag goes in
            // both cases, so that one press tries a single drag.
            if (!bDragged) StopDragItems();
            m_bDragItemsArmed = FALSE;
            m_ptDragItemsStart = CPoint(0, 0);
        }
        return;
    }
    TrackHotHeader(point);
}

void CRuzaGridCtrl::TrackHotHeader(CPoint point) {
    int nArea = -1;
    const int nColumn = m_Columns.HitTestColumn(point, FALSE, kDividerTolerance, &nArea);
    // Either the body or the button of a column is hot, not both. Off the header both values are
    // -1, which clears the highlight.
    const int nHot = nArea == kAreaBody ? nColumn : -1;
    const int nHotButton = nArea == kAreaButton ? nColumn : -1;
    const BOOL bChanged = nHot != m_Columns.GetHighlightColumn() || nHotButton != m_Columns.GetHighlightColumnBtn();
    if (bChanged) {
        m_Columns.SetHighlightColumn(nHot);
        m_Columns.SetHighlightColumnBtn(nHotButton);
        // The tip on show belongs to the part just left, so it is taken down.
        if (m_pToolTip != NULL && m_pToolTip->GetSafeHwnd() != NULL) m_pToolTip->SendMessage(TTM_POP);
    }
    // Windows drops a leave request once it has been answered. OnMouseLeave clears the flag, and
    // the next move asks again.
    if (!m_bMouseTracked) {
        m_bMouseTracked = TRUE;
        TRACKMOUSEEVENT tme = {sizeof(TRACKMOUSEEVENT), TME_LEAVE, GetSafeHwnd(), HOVER_DEFAULT};
        TrackMouseLeave(&tme);
    }
    if (bChanged) RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

LRESULT CRuzaGridCtrl::OnMouseLeave(WPARAM, LPARAM) {
    m_bMouseTracked = FALSE;
    ResetHotHeader();
    return 0;
}

BOOL CRuzaGridCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (nHitTest != HTCLIENT) return (BOOL)Default();
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    if (!m_layout.GetListRect().PtInRect(pt) && !m_layout.GetHeaderRect().PtInRect(pt)) return (BOOL)Default();
    if (CanResizeColumnsInList() || m_layout.GetHeaderRect().PtInRect(pt)) {
        // The height is replaced by the header's top, as in PressOnDivider, so the cursor shows
        // where a press would resize.
        const int nColumn =
            m_Columns.HitTestColumn(CPoint(pt.x, m_layout.GetHeaderRect().top), TRUE, kDividerTolerance, NULL);
        // A column of zero width gets no divider cursor.
        if (nColumn >= 0 && m_Columns.GetColumnWidth(nColumn) > 0 && m_Columns.CanResizeColumn(nColumn)) {
            ::SetCursor(SplitBarCursor());
            return TRUE;
        }
    }
    if (m_bDragSelectionFrame && HitTestSelectionFrame(pt)) {
        ::SetCursor(::LoadCursor(NULL, IDC_SIZEALL));
        return TRUE;
    }
    // A drag of ranges over the grid keeps the window's cursor, whether or
    // not this place takes the drop.
    if (m_bDragInside) return (BOOL)Default();
    CRuzaGridItemID id;
    CRuzaGridItem* pItem = NULL;
    int nArea = -1;
    HitTest(pt, id, pItem, &nArea);
    if (pItem == NULL || nArea != kRowAreaItem) return (BOOL)Default();
    const BOOL bDraggable = m_bDragSelectedItems && IsItemInSelection(id);
    // An item's own cursor is held back over a selected item that can be dragged and over the drop
    // button, where a press does something other than reach the value.
    if (!bDraggable && !pItem->m_rectDropButton.PtInRect(pt) && pItem->OnSetCursor()) return TRUE;
    return (BOOL)Default();
}

void CRuzaGridCtrl::OnCancelMode() {
    // Windows sends this when a dialog or message box takes over, for example. The mouse modes are
    // abandoned first, with no column dropped, and only then is the edit ended.
    if (m_nDraggedHeaderColumn >= 0) StopDragHeaderItem(CPoint(-1, -1), FALSE);
    CancelColumnResize();
    if (m_bSelecting) {
        DropPendingClick();
        EndDragSelection();
    }
    ResetHotHeader();
    ReleaseEditCapture();
    m_ToolTip.Deactivate();
    // Set first, because ending the edit is what uses the reason.
    SetEndEditReason(2, FALSE, FALSE);
    EndEditItem(FALSE);
    CRuzaWnd::OnCancelMode();
}
