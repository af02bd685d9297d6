// Scrolling by pixels: the scroll bars' messages, the wheel (Ctrl+wheel
// zooms), bringing a row or column into view, and the row counting that the
// keyboard, the selection and printing use. The ranges, pages and the bars'
// set-up after every layout are the layout part's.
#include "ui/grid/RuzaGridCtrl.h"

#include "controls/wheel.h"
#include "ui/controls/RuzaSpinButtonCtrl.h"
#include "ui/foundation/RuzaIntMath.h"
#include "ui/grid/RuzaGridItem.h"
#include "ui/grid/RuzaReportCtrl.h"
#include "ui/toolbars/RuzaPopupMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Each Ctrl+wheel message changes the zoom by this much.
constexpr double kWheelZoomStep = 0.1;

}  // namespace

// While a header column is dragged, a column resized or a selection drawn with the mouse, the
// scroll handlers and the wheel do nothing, so the rectangles under the drag stay where they are.
BOOL CRuzaGridCtrl::IsInDragMode() const {
    return m_nDraggedHeaderColumn >= 0 || m_bResizingColumn || m_bSelecting;
}

// NULL until the bar asked for has a window. The casts are there because the method is const while
// its callers get a bar they can change.
CScrollBar* CRuzaGridCtrl::GetScrollBarCtrl(int nBar) const {
    if (nBar == SB_HORZ && m_wndScrollHorz.GetSafeHwnd() != NULL) return const_cast<CRuzaScrollBar*>(&m_wndScrollHorz);
    if (nBar == SB_VERT && m_wndScrollVert.GetSafeHwnd() != NULL) return const_cast<CRuzaScrollBar*>(&m_wndScrollVert);
    return NULL;
}

// ---------------------------------------------------------------- ranges

void CRuzaGridCtrl::SetScrollSizes() { m_layout.SetScrollSizes(); }

void CRuzaGridCtrl::CalcRowsTotalRect(CRect& rect) {
    const int nGroups = GetGroupRowCount(TRUE);
    // This call must come before m_nTotalExtraHeight is read, as it is what counts the extra
    // lines. The group count leaves that field alone.
    long long nRows = (long long)GetTotalRowCount(TRUE) - nGroups;
    if (!IsKindOf(RUNTIME_CLASS(CRuzaReportCtrl))) nRows += m_nTotalExtraHeight;
    // For 10 shown rows of which 2 are groups, with 3 extra lines, heights of 20 and 30 and a top
    // of 50: 8 + 3 lines make 220, the groups 60, so the bottom is 330 before the extra heights. A
    // report control leaves the extra lines out. The sum is 64 bits wide, so many rows cannot
    // overflow it before the clamp.
    rect.bottom = ClampToInt((long long)rect.top + nRows * m_nRowHeight + (long long)nGroups * m_nLargeRowHeight +
                             GetExtraRowsHeight());
}

// Adds up only what rows have above the normal height, since CalcRowsTotalRect has already counted
// that once for each row. Heights of 20, 35 and 18 with a normal height of 20 give 15: a lower row
// takes nothing away. Group rows are left out, having their own height there.
int CRuzaGridCtrl::GetExtraRowsHeight() {
    if (!IsVariableRowHeight() || m_bVirtualMode) return 0;
    long long nExtra = 0;
    const CRuzaGridRowList& lst = GetWalkedRows();
    for (POSITION pos = lst.GetHeadPosition(); pos != NULL;) {
        const CRuzaGridRow* pRow = lst.GetNext(pos);
        if (pRow->IsGroup() || !pRow->IsItemVisible()) continue;
        nExtra += std::max(0, pRow->GetRect().Height() - m_nRowHeight);
    }
    return ClampToInt(nExtra);
}

// ---------------------------------------------------------------- row counting

BOOL CRuzaGridCtrl::IsRowShown(CRuzaGridRow* pRow) const {
    if (pRow == NULL) return FALSE;
    // Virtual rows and a flat sorted list have no folding to look at, so only the filter counts.
    // In the other modes the row's own IsItemVisible answers.
    if (m_bVirtualMode || (IsSorting() && !IsGrouping())) return !pRow->IsItemFiltered();
    return pRow->IsItemVisible();
}

int CRuzaGridCtrl::CountRows(int nFrom, int nTo, BOOL bShownOnly, BOOL bGroupsOnly) {
    const CRuzaGridRowList& lst = GetWalkedRows();
    // The plain count of the whole list needs no walk. It does not touch m_nTotalExtraHeight,
    // which is why the callers clear that field first.
    if (!bShownOnly && !bGroupsOnly && nFrom == 0 && nTo == -1) return (int)lst.GetCount();
    long long nExtraLines = 0;
    int nCount = 0;
    int nIndex = nFrom;
    // nTo is not included, and a negative nTo means up to the end: 2 and 5 take in the rows 2, 3
    // and 4. The index moves on for skipped rows too, since the bounds are list positions and not
    // counts of shown rows.
    for (POSITION pos = nFrom == 0 ? lst.GetHeadPosition() : lst.FindIndex(nFrom); pos != NULL && (nTo < 0 || nIndex < nTo);
         ++nIndex) {
        CRuzaGridRow* pRow = lst.GetNext(pos);
        if (bGroupsOnly && !pRow->IsGroup()) continue;
        if (bShownOnly && !IsRowShown(pRow)) continue;
        ++nCount;
        // A row of three lines adds 2, its first line being in nCount already.
        if (bShownOnly && pRow->m_nLines > 1) nExtraLines += pRow->m_nLines - 1;
    }
    // A count of groups keeps the total of the last full count, so the two can be mixed without
    // losing it.
    if (!bGroupsOnly) m_nTotalExtraHeight = ClampToInt(nExtraLines);
    return nCount;
}

int CRuzaGridCtrl::GetTotalRowCount(BOOL bShownOnly) {
    m_nTotalExtraHeight = 0;
    if (m_bVirtualMode) return m_nVirtualRows;
    return CountRows(0, -1, bShownOnly, FALSE);
}

int CRuzaGridCtrl::GetRowCountInRange(int nFrom, int nTo, BOOL bShownOnly) {
    m_nTotalExtraHeight = 0;
    if (nFrom < 0 || nTo < 0) return 0;
    if (nFrom > nTo) std::swap(nFrom, nTo);
    // Both ends are cut to the row count before subtracting: with 100 rows, 90 to 150 gives 100 -
    // 90 = 10. The filter plays no part here, even with bShownOnly.
    if (m_bVirtualMode) return std::min(nTo, m_nVirtualRows) - std::min(nFrom, m_nVirtualRows);
    if (nFrom == nTo) return 0;
    return CountRows(nFrom, nTo, bShownOnly, FALSE);
}

int CRuzaGridCtrl::GetGroupRowCount(BOOL bShownOnly) {
    if (m_bVirtualMode) return 0;
    return CountRows(0, -1, bShownOnly, TRUE);
}

int CRuzaGridCtrl::GetGroupRowCountInRange(int nFrom, int nTo, BOOL bShownOnly) {
    // Like the count above, this takes its bounds in either order and leaves out the upper one,
    // but it does not reset m_nTotalExtraHeight.
    if (m_bVirtualMode || nFrom < 0 || nTo < 0) return 0;
    if (nFrom > nTo) std::swap(nFrom, nTo);
    if (nFrom == nTo) return 0;
    return CountRows(nFrom, nTo, bShownOnly, TRUE);
}

// Finds the rows that end inside the list area, from the rectangles of the last layout. In a list
// from 100 to 200 with rows ending at 120, 150, 180 and 210, the first is 0, the last 2 and the
// result 3. Either pointer may be NULL.
int CRuzaGridCtrl::GetPageRowRange(int* pnFirst, int* pnLast, int nStart) {
    int nFirst = -1;
    int nLast = -1;
    int nCount = 0;
    const CRuzaGridRowList& lst = GetWalkedRows();
    if (nStart < 0) nStart = 0;
    int nIndex = nStart;
    POSITION pos = nStart == 0 ? lst.GetHeadPosition() : lst.FindIndex(nStart);
    BOOL bEnded = FALSE;
    for (; pos != NULL; ++nIndex) {
        const CRuzaGridRow* pRow = lst.GetNext(pos);
        const CRect& rect = pRow->GetRect();
        // Rows without an area take no room on the page, but their index still counts.
        if (rect.IsRectEmpty()) continue;
        // A row ending right at the list's bottom already closes the page. If that is the first
        // row met, nFirst stays -1 and the result is 0, so the count tells whether the two indexes
        // mean anything.
        if (rect.bottom >= m_layout.GetListRect().bottom) {
            nLast = nIndex - 1;
            bEnded = TRUE;
            break;
        }
        // Only the bottom is tested, so a row partly above the list's top belongs to the page.
        if (rect.bottom >= m_layout.GetListRect().top) {
            if (nFirst == -1) nFirst = nIndex;
            ++nCount;
        }
    }
    if (!bEnded) nLast = nCount > 0 ? nIndex - 1 : -1;
    if (pnFirst != NULL) *pnFirst = nFirst;
    if (pnLast != NULL) *pnLast = nLast;
    return nCount;
}

int CRuzaGridCtrl::OffsetRowIndex(int nIndex, int nCount, BOOL bForward) {
    if (nCount <= 0 || nIndex < 0) return nIndex;
    if (m_bVirtualMode) {
        const long long n = bForward ? (long long)nIndex + nCount : (long long)nIndex - nCount;
        // The sum is done in 64 bits and held between 0 and m_nVirtualRows, so a large step cannot
        // wrap around.
        return ClampToInt(std::max<long long>(0, std::min<long long>(n, m_nVirtualRows)));
    }
    const CRuzaGridRowList& lst = GetWalkedRows();
    POSITION pos = lst.FindIndex(nIndex);
    int nResult = nIndex;
    int nSteps = 0;
    // The starting row takes the first step if it is shown: from 5, three steps forward over shown
    // rows give 7. Hidden rows use no step, and when the list runs out the last shown row reached
    // is the result. With none met, the index comes back unchanged.
    for (int i = nIndex; pos != NULL && nSteps < nCount; i += bForward ? 1 : -1) {
        CRuzaGridRow* pRow = bForward ? lst.GetNext(pos) : lst.GetPrev(pos);
        if (!IsRowShown(pRow)) continue;
        nResult = i;
        ++nSteps;
    }
    return nResult;
}

// ---------------------------------------------------------------- scroll messages

void CRuzaGridCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (IsInDragMode()) return;
    if (pScrollBar != NULL) {
        // The edited item's own spin control scrolls its value, not the grid.
        const CRuzaGridItem* pItem = GetCurSelItem();
        if (pItem != NULL && pItem->m_pSpinWnd != NULL && pItem->m_pSpinWnd->GetSafeHwnd() == reinterpret_cast<CWnd*>(pScrollBar)->GetSafeHwnd())
            return;
    }
    // The edit ends before any offset is worked out, so the editor does not stay behind while its
    // item moves. This happens even when the code then leads to no scroll.
    SetEndEditReason(0x40004, FALSE, FALSE);
    EndEditItem(TRUE);

    int nTrack = (int)nPos;
    // A scroll message carries only 16 bits of thumb position, too few for a long list in pixels,
    // so the full value is read from the bar. nPos counts only when there is no bar window.
    if ((nSBCode == SB_THUMBTRACK || nSBCode == SB_THUMBPOSITION) && m_wndScrollVert.GetSafeHwnd() != NULL) {
        SCROLLINFO si = {};
        si.cbSize = sizeof(si);
        m_wndScrollVert.GetScrollInfo(&si, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS);
        nTrack = si.nTrackPos;
    }
    int nPage = m_layout.GetVertPage();
    // Virtual mode pages by whole rows, at least one: a page of 110 with rows of 20 moves by 100.
    if (m_bVirtualMode && m_nRowHeight > 0) nPage = std::max(1, nPage / m_nRowHeight) * m_nRowHeight;
    const int nOld = m_layout.GetVertOffset();
    long long nNew = nOld;
    switch (nSBCode) {
    case SB_LINEUP: nNew -= m_nRowHeight; break;
    case SB_LINEDOWN: nNew += m_nRowHeight; break;
    case SB_PAGEUP: nNew -= nPage; break;
    case SB_PAGEDOWN: nNew += nPage; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: nNew = nTrack; break;
    case SB_TOP: nNew = 0; break;
    case SB_BOTTOM: nNew = m_layout.GetVertTotal(); break;
    default: return;
    }
    // The steps above may run below zero or past the end; they are brought into range here, in one
    // place. An unchanged offset then returns before the hooks and the painting.
    const int nOffset = m_layout.ClampVertOffset(ClampToInt(nNew));
    if (nOffset == nOld) return;

    // Called while the layout still has the old offset; OnAfterVScroll follows once the rows, the
    // frame and the window have moved.
    OnBeforeVScroll(nOffset, nOld);
    m_layout.SetVertOffset(nOffset);
    if (m_wndScrollVert.GetSafeHwnd() != NULL) m_wndScrollVert.SetScrollPos(nOffset, TRUE);
    // Content moves against the offset: from 100 to 160, dy is -60 and the rows go up.
    const int dy = nOld - nOffset;
    // The stored rectangles move first, as the selection frame is worked out from the new places
    // and the painting after ScrollWindow needs them as well.
    ShiftItems(0, dy);
    OnRowsRepositioned();
    m_rectSelectionFrame = CalcSelectionFrame();
    if (GetSafeHwnd() != NULL) {
        ScrollWindow(0, dy, m_layout.GetListRect(), m_layout.GetListRect());
        if (!m_layout.GetRowHeaderRect().IsRectEmpty())
            ScrollWindow(0, dy, m_layout.GetRowHeaderRect(), m_layout.GetRowHeaderRect());
    }
    if (CRuzaGridRow* pRow = GetCurSel()) pRow->RedrawItemButtons();
    OnAfterVScroll(nOffset, nOld);
    // Paints the uncovered strip at once, so that quick scrolling does not leave it blank until
    // the next paint message.
    if (GetSafeHwnd() != NULL) UpdateWindow();
}

void CRuzaGridCtrl::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    if (IsInDragMode()) return;
    SetEndEditReason(0x40002, FALSE, FALSE);
    EndEditItem(FALSE);

    int nTrack = (int)nPos;
    if ((nSBCode == SB_THUMBTRACK || nSBCode == SB_THUMBPOSITION) && m_wndScrollHorz.GetSafeHwnd() != NULL) {
        SCROLLINFO si = {};
        si.cbSize = sizeof(si);
        m_wndScrollHorz.GetScrollInfo(&si, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS);
        nTrack = si.nTrackPos;
    }
    // Columns have no natural line, so m_nBaseHeight serves as the step, with at least 1 so that
    // an arrow still moves the list.
    const int nLine = std::max(1, m_nBaseHeight);
    const int nOld = m_layout.GetHorzOffset();
    long long nNew = nOld;
    switch (nSBCode) {
    case SB_LINELEFT: nNew -= nLine; break;
    case SB_LINERIGHT: nNew += nLine; break;
    case SB_PAGELEFT: nNew -= m_layout.GetHorzPage(); break;
    case SB_PAGERIGHT: nNew += m_layout.GetHorzPage(); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: nNew = nTrack; break;
    case SB_LEFT: nNew = 0; break;
    case SB_RIGHT: nNew = m_layout.GetHorzTotal(); break;
    default: return;
    }
    const int nOffset = m_layout.ClampHorzOffset(nNew);
    if (nOffset == nOld) return;

    OnBeforeHScroll(nOffset, nOld);
    m_layout.SetHorzOffset(nOffset);
    if (m_wndScrollHorz.GetSafeHwnd() != NULL) m_wndScrollHorz.SetScrollPos(nOffset, TRUE);
    const int dx = nOld - nOffset;
    CRect rectClip = m_layout.GetListRect();
    // Frozen columns stay put, so they are kept out of the area whose pixels move. A list starting
    // at 50 with 120 of frozen width scrolls from 170 on, and the minimum keeps the left edge from
    // passing the right.
    if (m_Columns.GetFrozenColumns() > 0)
        rectClip.left = std::min<long>(rectClip.right, (long)rectClip.left + m_Columns.GetFrozenWidth());
    ShiftItems(dx, 0);
    OnRowsRepositioned();
    m_rectSelectionFrame = CalcSelectionFrame();
    const BOOL bWindow = GetSafeHwnd() != NULL;
    if (bWindow) {
        if (m_bNoHorzScrollLimit)
            InvalidateRect(m_layout.GetListRect());
        else
            ScrollWindow(dx, 0, m_layout.GetListRect(), rectClip);
    }
    OnAfterHScroll(nOffset, nOld);
    if (!bWindow) return;
    const UINT nRedraw = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;
    // The header, the top and bottom areas and the filter bar lie outside the scrolled area but
    // follow the columns, so they are redrawn at once. The filter bar is repositioned before its
    // own redraw.
    if (!m_layout.GetHeaderRect().IsRectEmpty()) RedrawWindow(m_layout.GetHeaderRect(), NULL, nRedraw);
    if (m_nTopAreaHeight > 0) RedrawWindow(GetTopAreaRect(), NULL, nRedraw);
    if (m_nBottomAreaHeight > 0) RedrawWindow(GetBottomAreaRect(), NULL, nRedraw);
    RepositionFilterBar();
    if (!m_layout.GetFilterBarRect().IsRectEmpty()) RedrawWindow(m_layout.GetFilterBarRect(), NULL, nRedraw);
}

// TRUE means the turn is used up, also when an open menu swallows it. FALSE is returned during a
// drag and when all rows fit on the page.
BOOL CRuzaGridCtrl::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    if (CRuzaPopupMenu::GetActiveMenu() != NULL) return TRUE;
    if (IsInDragMode()) return FALSE;
    if (nFlags & MK_CONTROL) {
        // The wheel message gives the pointer in screen coordinates. SetScale receives it relative
        // to the list's corner, next to the new scale.
        ScreenToClient(&pt);
        const double dblScale = zDelta > 0 ? m_dblScale + kWheelZoomStep : m_dblScale - kWheelZoomStep;
        SetScale(dblScale, TRUE, pt.x - m_layout.GetListRect().left, pt.y - m_layout.GetListRect().top);
        return TRUE;
    }
    if (m_layout.GetVertTotal() <= m_layout.GetVertPage()) return FALSE;

    // The platform's wheel turns the delta into lines. m_fWheelDelta keeps
    // what a fine wheel leaves over as a fraction of a line; the wheel counts
    // it in delta units (the fraction times a notch). A turn the other way
    // drops it, also when the user's setting scrolls by pages.
    int nRest = (int)std::lround(m_fWheelDelta * WHEEL_DELTA);
    const UINT nSetting = tavctl::WheelScroll::Setting(1);
    const BOOL bPages = nSetting == WHEEL_PAGESCROLL;
    const int nLinesDown = tavctl::WheelScroll::Take(zDelta, bPages ? 0 : nSetting, nRest);
    // Half a notch left over is 60 units, kept as 0.5 and turned back into 60 at the next message.
    m_fWheelDelta = (float)nRest / WHEEL_DELTA;
    if (bPages) {
        // A page each message, however fine the wheel.
        OnVScroll(zDelta > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0, NULL);
        return TRUE;
    }
    const int nLines = std::abs(nLinesDown);

    // Short turns go line by line, each through the whole scroll handler, and longer ones in one
    // jump. With a step of 3 and rows of 20, two lines are two scrolls and three lines one jump of
    // 60; -1 turns the jump off.
    if (m_nWheelStep == -1 || nLines < m_nWheelStep) {
        const CRuzaWindowGuard guard(this);
        for (int i = 0; i < nLines; ++i) {
            OnVScroll(zDelta > 0 ? SB_LINEUP : SB_LINEDOWN, 0, NULL);
            // A scroll ends an edit, which notifies the owner.
            if (!guard.IsAlive()) return TRUE;
        }
        return TRUE;
    }
    const long long nJump = (long long)nLines * m_nRowHeight;
    ScrollVertTo(ClampToInt(zDelta > 0 ? m_layout.GetVertOffset() - nJump : m_layout.GetVertOffset() + nJump));
    return TRUE;
}

void CRuzaGridCtrl::ScrollVertTo(int nOffset) {
    // The bar is set first because OnVScroll takes a thumb position from the bar and not from
    // nPos. It is not redrawn here, as the handler does that when the offset really changes. A
    // drag in progress makes the handler return without scrolling.
    if (m_wndScrollVert.GetSafeHwnd() != NULL) m_wndScrollVert.SetScrollPos(nOffset, FALSE);
    OnVScroll(SB_THUMBPOSITION, (UINT)nOffset, NULL);
}

void CRuzaGridCtrl::ScrollHorzTo(int nOffset) {
    if (m_wndScrollHorz.GetSafeHwnd() != NULL) m_wndScrollHorz.SetScrollPos(nOffset, FALSE);
    OnHScroll(SB_THUMBPOSITION, (UINT)nOffset, NULL);
}

// ---------------------------------------------------------------- into view

CRuzaGridItem* CRuzaGridCtrl::HideCurrentItemButton(CRect& rectOld) {
    CRuzaGridItem* pItem = GetCurSelItem();
    rectOld.SetRectEmpty();
    // With no button to hide, rectOld stays empty, which tells RestoreCurrentItemButton to do
    // nothing.
    if (pItem == NULL || pItem->m_rectDropButton.IsRectEmpty()) return pItem;
    rectOld = pItem->m_rectDropButton;
    // Cleared before the redraw, so that the painting no longer finds the button and the scroll
    // has no image of it to carry along.
    pItem->m_rectDropButton.SetRectEmpty();
    if (GetSafeHwnd() != NULL) RedrawWindow(rectOld, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return pItem;
}

void CRuzaGridCtrl::RestoreCurrentItemButton(CRuzaGridItem* pItem, const CRect& rectOld) {
    // The scroll may have ended the edit and changed the current item.
    if (pItem == NULL || rectOld.IsRectEmpty() || pItem != GetCurSelItem()) return;
    // The old rectangle is out of date after the scroll, so the place is worked out afresh instead
    // of being put back.
    pItem->AdjustButtonRect();
    if (GetSafeHwnd() != NULL && !pItem->m_rectDropButton.IsRectEmpty())
        RedrawWindow(pItem->m_rectDropButton, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// The left limit for a column in view. Once the list is scrolled, frozen columns cover its left
// part, so other columns begin after them: a list at 50 with 120 frozen gives 170. A frozen column
// keeps 50.
int CRuzaGridCtrl::GetScrolledLeftBound(int nColumn) const {
    long long nBound = m_layout.GetListRect().left;
    if (m_layout.GetHorzOffset() > 0 && m_Columns.GetFrozenColumns() > 0 && !m_Columns.IsColumnFrozen(nColumn))
        nBound += m_Columns.GetFrozenWidth();
    return ClampToInt(nBound);
}

void CRuzaGridCtrl::EnsureVisible(CRuzaGridRow* pRow, BOOL bExpandParents) {
    if (m_nRowHeight == 0 || pRow == NULL) return;
    // A flat sorted list does not fold, so there is nothing to open for the row.
    if (bExpandParents && !(IsSorting() && !IsGrouping()))
        for (CRuzaGridRow* pParent = pRow->GetParent(); pParent != NULL; pParent = pParent->GetParent())
            pParent->Expand(TRUE);

    const CRuzaWindowGuard guard = GuardRowSet();
    const CRect rectRow = pRow->GetRect();
    // A row taller than the list shows its top: brought in by its bottom,
    // it would hide its start, and the next call would scroll back.
    const BOOL bTallRow = rectRow.Height() > m_layout.GetListRect().Height();
    // One pixel above the list's top still counts as in view, so such a row causes no scroll. A
    // tall row is judged by its top alone.
    const BOOL bRowOut =
        bTallRow ? rectRow.top < m_layout.GetListRect().top - 1 || rectRow.top > m_layout.GetListRect().top
                 : rectRow.top < m_layout.GetListRect().top - 1 || rectRow.bottom > m_layout.GetListRect().bottom;
    if (bRowOut) {
        CRect rectButton;
        CRuzaGridItem* pItem = HideCurrentItemButton(rectButton);
        // The shortest way in: with a list from 100 to 400, a row from 390 to 420 scrolls by 20 to
        // meet the bottom, and one from 80 to 110 by -20 to meet the top.
        const long long nDelta = rectRow.bottom > m_layout.GetListRect().bottom && !bTallRow
                                     ? (long long)rectRow.bottom - m_layout.GetListRect().bottom
                                     : (long long)rectRow.top - m_layout.GetListRect().top;
        ScrollVertTo(ClampToInt(m_layout.GetVertOffset() + nDelta));
        // The scroll ended an edit, which told the owner: it may have taken
        // the grid or the rows away.
        if (!guard.Survived()) return;
        RestoreCurrentItemButton(pItem, rectButton);
    }

    CRuzaGridItem* pItem = NULL;
    if (m_bVirtualMode) {
        // Sideways the view follows the current item, not pRow: the last selected one when several
        // may be selected, else the active one. In virtual mode it is taken from the cache, and if
        // it is not there the columns stay where they are.
        const CRuzaGridItemID id = !m_bSingleSel && !m_idLastSel.IsNull() ? m_idLastSel : m_idActive;
        CRuzaGridRow* pCached = m_Cache.Lookup(id.m_nRow);
        pItem = pCached != NULL ? pCached->GetItem(id.m_nColumn) : NULL;
    } else {
        pItem = !m_bSingleSel && m_pLastSelItem != NULL ? m_pLastSelItem : m_pSelItem;
    }
    if (pItem == NULL) return;
    // Read only now, since the vertical scroll above has moved the item rectangles.
    const CRect rectItem = pItem->m_rectItem;
    const int nBound = GetScrolledLeftBound(pItem->m_nColumn);
    // The same for an item wider than the room left of the list's right.
    const BOOL bWideItem = rectItem.Width() > m_layout.GetListRect().right - nBound;
    const BOOL bItemOut = bWideItem ? rectItem.left < nBound - 1 || rectItem.left > nBound
                                    : rectItem.left < nBound - 1 || rectItem.right > m_layout.GetListRect().right;
    if (bItemOut) {
        CRect rectButton;
        CRuzaGridItem* pButtonItem = HideCurrentItemButton(rectButton);
        // With limits of 170 and 600, an item from 580 to 640 scrolls by 40 and one from 150 to
        // 200 by -20. An item too wide for that room is brought in by its left edge.
        const long long nDelta = rectItem.right > m_layout.GetListRect().right && !bWideItem
                                     ? (long long)rectItem.right - m_layout.GetListRect().right
                                     : (long long)rectItem.left - nBound;
        ScrollHorzTo(ClampToInt(m_layout.GetHorzOffset() + nDelta));
        if (!guard.Survived()) return;
        RestoreCurrentItemButton(pButtonItem, rectButton);
    }
}

void CRuzaGridCtrl::EnsureColumnVisible(int nColumn) {
    CRect rect;
    m_Columns.GetColumnRect(nColumn, rect);
    // The column's own limit, so that a column hidden behind the frozen ones counts as out of view
    // although it lies inside the list.
    const int nBound = GetScrolledLeftBound(nColumn);
    if (rect.left >= nBound - 1 && rect.right <= m_layout.GetListRect().right) return;
    const long long nDelta = rect.right > m_layout.GetListRect().right
                                 ? (long long)rect.right - m_layout.GetListRect().right
                                 : (long long)rect.left - nBound;
    ScrollHorzTo(ClampToInt(m_layout.GetHorzOffset() + nDelta));
}
