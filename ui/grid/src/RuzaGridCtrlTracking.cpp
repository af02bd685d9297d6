// Mouse feedback of the grid: the line that follows a header divider while a
// column is resized (or the live width), and the in-place tooltip with the
// whole text of a cut-off value, row name or group caption.
#include "ui/grid/RuzaGridCtrl.h"

#include "ui/grid/RuzaGridItem.h"
#include "ui/toolbars/RuzaPopupMenu.h"

#include <algorithm>

namespace {

// Margin of the in-place tooltip's text.
constexpr int kToolTipTextMargin = 3;

}  // namespace

// ---------------------------------------------------------------- column resizing

int CRuzaGridCtrl::GetColumnLeftOffset(int nColumn) {
    // Adds up the widths of the visible columns before nColumn; the first of them also brings the
    // grouping and hierarchy indent. With widths 100 and 80, an indent of 20 and a scroll offset
    // of 30, an unfrozen third column starts at 100 + 20 + 80 - 30 = 170.
    int nLeft = 0;
    int nPos = 0;
    for (int j = 0;; ++j) {
        const int i = m_Columns.GetNextVisibleColumn(nPos);
        if (i < 0 || i == nColumn) break;
        nLeft += m_Columns.GetColumnWidth(i);
        if (j == 0) nLeft += GetGroupingOffset() + GetExtraHierarchyOffset();
        if (nPos >= m_Columns.GetEndPos()) break;
    }
    if (!m_Columns.IsColumnFrozen(nColumn)) nLeft -= m_layout.GetHorzOffset();
    return nLeft;
}

// For the first visible column, GetColumnLeftOffset stops before it adds the indent, so code that
// turns a mouse position into a width subtracts the indent through this method.
int CRuzaGridCtrl::GetFirstColumnOffsets(int nColumn) {
    return nColumn == m_Columns.GetFirstVisibleColumn() ? GetGroupingOffset() + GetExtraHierarchyOffset() : 0;
}

// The lines are drawn by inverting pixels, so a second InvertRect on the same rectangle restores
// the screen. Outside live resizing, the two rectangles must therefore match what is drawn. A
// negative x erases both lines and empties the rectangles.
void CRuzaGridCtrl::TrackColumnResize(int x) {
    if (GetSafeHwnd() == NULL) return;
    CClientDC dc(this);
    const BOOL bLive = m_bLiveResize && !m_Columns.IsAutoSize();
    if (!m_rectTrackHeader.IsRectEmpty() && !bLive) dc.InvertRect(m_rectTrackHeader);
    if (x < 0) {
        m_rectTrackHeader.SetRectEmpty();
        if (!m_rectTrackHeaderLeft.IsRectEmpty()) dc.InvertRect(m_rectTrackHeaderLeft);
        m_rectTrackHeaderLeft.SetRectEmpty();
        return;
    }
    // Live resizing records this position too, though it draws no line, because FinishColumnResize
    // compares the release point with it.
    m_rectTrackHeader.SetRect(x, m_layout.GetListRect().top, x + 1, m_layout.GetListRect().bottom);
    const int nLeft = m_layout.GetHeaderRect().left + GetColumnLeftOffset(m_nDraggedColumn);
    if (bLive) {
        const int nWidth = std::max(x - nLeft - GetFirstColumnOffsets(m_nDraggedColumn), m_nBaseHeight);
        // Taken before the resize and the layout, so that the selected row is touched afterwards
        // only if the guard still holds.
        const CRuzaWindowGuard guard = GuardRowSet();
        ResizeColumn(m_nDraggedColumn, nWidth);
        AdjustLayout();
        if (!guard.Survived()) return;
        if (CRuzaGridRow* pRow = GetCurSel()) pRow->RedrawItemButtons();
        return;
    }
    const CRect rectLeft(nLeft, m_layout.GetListRect().top, nLeft + 1, m_layout.GetListRect().bottom);
    // Inverting an unmoved left line again would wipe it out, so it is redrawn only after a change
    // of position. The line at the mouse was already erased above and is drawn anew.
    if (rectLeft != m_rectTrackHeaderLeft) {
        if (!m_rectTrackHeaderLeft.IsRectEmpty()) dc.InvertRect(m_rectTrackHeaderLeft);
        m_rectTrackHeaderLeft = rectLeft;
        dc.InvertRect(m_rectTrackHeaderLeft);
    }
    dc.InvertRect(m_rectTrackHeader);
}

BOOL CRuzaGridCtrl::ResizeColumn(int nColumn, int nWidth) {
    // A refused width leaves the column, the layout and the filter bar as they were.
    if (!m_Columns.ValidateColumnWidth(nColumn, nWidth)) return FALSE;
    const BOOL bResult = m_Columns.SetColumnWidth(nColumn, nWidth);
    OnLayoutChanged();
    RepositionFilterBar();
    return bResult;
}

void CRuzaGridCtrl::FinishColumnResize(CPoint point) {
    // Copied before the cancel, because TrackColumnResize empties the member when tracking ends.
    // m_nDraggedColumn must still hold the column after the cancel, since the width is worked out
    // from it.
    const CRect rectLastLine = m_rectTrackHeader;
    CancelColumnResize();
    int nWidth = point.x - m_layout.GetListRect().left - GetColumnLeftOffset(m_nDraggedColumn) -
                 GetFirstColumnOffsets(m_nDraggedColumn);
    // Only a release where the line was last drawn sets the width.
    if (point.x != rectLastLine.left) return;
    // A release left of the column's start gives a negative width. With an m_nBaseHeight of 18,
    // both -5 and 5 become 18.
    nWidth = std::max(nWidth, m_nBaseHeight);
    ResizeColumn(m_nDraggedColumn, nWidth);
    if (m_bInAdjustLayout) return;
    ReposRows();
    OnRowsRepositioned();
    m_rectSelectionFrame = CalcSelectionFrame();
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---------------------------------------------------------------- value tooltips

void CRuzaGridCtrl::TrackToolTip(CPoint point) {
    if (m_nHeaderPressedColumn != -1 || m_bResizingColumn || m_bSelecting || CRuzaPopupMenu::GetActiveMenu() != NULL)
        return;
    if (m_ToolTip.GetSafeHwnd() == NULL) return;
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    CRect rectShown;
    m_ToolTip.GetWindowRect(rectShown);
    // The tip lies over the grid, so a pointer on the tip itself keeps it instead of hitting the
    // cell beneath.
    if (m_ToolTip.IsWindowVisible() && rectShown.PtInRect(ptScreen)) return;
    ReleaseEditCapture();

    CRuzaGridItemID id;
    CRuzaGridItem* pItem = NULL;
    int nArea = -1;
    // The chooser's rectangle is on the screen; a hidden chooser covers nothing.
    const BOOL bOverChooser = IsColumnsChooserVisible() && m_rectColumnChooser.PtInRect(ptScreen);
    CRuzaGridRow* pRow = m_bShowInPlaceToolTip && !bOverChooser ? HitTest(point, id, pItem, &nArea) : NULL;
    if (pRow == NULL) {
        m_ToolTip.Deactivate();
        return;
    }
    CString strText;
    CRect rect;
    if (nArea == 1) {
        rect = pRow->GetNameRect();
        // Left of the name the text stays empty, which hides the tip below.
        if (point.x >= rect.left) strText = pRow->GetNameTooltip();
    } else if (!pRow->IsGroup() || (pRow->HasValueField() && !pRow->IsAutoGroup())) {
        if (pItem != NULL) {
            if (pItem->m_bEditing) return;
            strText = pItem->GetValueTooltip();
            rect = pItem->GetRect();
        }
    } else {
        strText = pRow->GetRowTooltip();
        rect = pRow->m_rectRow;
    }
    if (strText.IsEmpty()) {
        m_ToolTip.Deactivate();
        return;
    }
    ClientToScreen(rect);
    // The same top left corner means this cell's tip is already up; showing it again on each mouse
    // move would be wasted work.
    if (m_ToolTip.IsWindowVisible() && rect.TopLeft() == rectShown.TopLeft()) return;
    m_ToolTip.SetTextMargin(kToolTipTextMargin);
    m_ToolTip.SendMessage(WM_SETFONT, (WPARAM)SendMessage(WM_GETFONT), FALSE);
    m_ToolTip.SetMultiline(pRow->m_nLines > 1);
    m_ToolTip.ShowAtRect(rect, strText);
    SetCapture();
}
