// The grid's layout part: the areas of the client rectangle, the scroll
// ranges and the scroll bars.
#include "ui/grid/RuzaGridLayout.h"

#include "ui/foundation/RuzaIntMath.h"
#include "ui/grid/RuzaGridCtrl.h"

#include <algorithm>

namespace {

// The upper limit is the last position a scroll bar with the range 0 to nTotal can take. With a
// total of 1000 and a page of 300 that is 701, so 900 becomes 701 and -5 becomes 0. The 64-bit
// sums cannot overflow for int input.
int ClampGridScrollOffset(long long nOffset, long long nTotal, long long nPage) {
    // Nothing to scroll: no offset either.
    if (nTotal <= 0) return 0;
    return ClampToInt(std::max<long long>(0, std::min<long long>(nOffset, nTotal - nPage + 1)));
}

}  // namespace

void CRuzaGridLayout::Reset() {
    m_rectList.SetRectEmpty();
    m_rectHeader.SetRectEmpty();
    m_rectRowHeader.SetRectEmpty();
    m_rectSelectAllArea.SetRectEmpty();
    m_rectFilterBar.SetRectEmpty();
    m_nVertScrollOffset = m_nVertScrollTotal = m_nVertScrollPage = 0;
    m_nHorzScrollOffset = m_nHorzScrollTotal = m_nHorzScrollPage = 0;
    ForgetFirstVisibleRow();
}

// ---------------------------------------------------------------- the areas

void CRuzaGridLayout::LayOutAreas() {
    CRuzaGridCtrl& g = m_grid;
    CRect rectClient;
    g.GetClientRect(rectClient);
    CClientDC dc(&g);
    const CRect rectGroupBy = g.CalcGroupByBoxRect(&dc, rectClient);
    g.m_grouping.SetGroupByBoxHeight(rectGroupBy.Height());
    m_rectHeader = g.CalcHeaderRect(&dc, rectClient);
    m_rectFilterBar = g.CalcFilterBarRect(&dc, rectClient);
    m_rectRowHeader = g.CalcRowHeaderRect(&dc, rectClient);
    m_rectSelectAllArea = g.CalcSelectAllAreaRect(&dc, rectClient);
    m_rectList = g.CalcListRect(&dc, rectClient);
    // Auto-sized widths come before SetScrollSizes, which reads the columns' total width.
    g.m_Columns.RecalcAutoSizeWidths(m_rectList.Width(), -1);

    const int cxV = g.m_bVScroll ? ::GetSystemMetrics(SM_CXVSCROLL) : 0;
    const int cyH = g.m_bHScroll ? ::GetSystemMetrics(SM_CYHSCROLL) : 0;
    // Measured on the full areas. A total of zero afterwards means no bar in that direction, and
    // the areas below shrink only for the bars that are needed.
    SetScrollSizes();

    int nVertHeight = 0;
    if (m_nVertScrollTotal > 0) {
        m_rectList.right -= cxV;
        m_rectHeader.right -= cxV;
        nVertHeight = rectClient.Height();
        // The vertical bar has narrowed the list, so auto-sized columns are fitted again.
        if (g.m_Columns.IsAutoSize()) g.m_Columns.RecalcAutoSizeWidths(m_rectList.Width(), -1);
    }
    int nHorzWidth = 0;
    if (m_nHorzScrollTotal > 0 || g.m_bAlwaysHScroll) {
        m_rectRowHeader.bottom -= cyH;
        m_rectList.bottom -= cyH;
        nHorzWidth = std::max(0, m_rectList.Width() + m_rectRowHeader.Width());
        // The vertical bar ends above the horizontal one: 400 high less 17 leaves 383. Without a
        // vertical bar the height stays 0 and does not go negative.
        nVertHeight = std::max(0, nVertHeight - cyH);
    }
    if (g.m_wndScrollVert.GetSafeHwnd() != NULL) {
        g.m_wndScrollVert.EnableScrollBar(nVertHeight > 0 ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
        // A bar that is not needed gets an empty rectangle, so nothing of it is seen.
        const CRect rectVert = nVertHeight > 0 ? CRect(m_rectList.right, rectClient.top, m_rectList.right + cxV,
                                                       rectClient.top + nVertHeight)
                                               : CRect(0, 0, 0, 0);
        g.m_wndScrollVert.SetWindowPos(NULL, rectVert.left, rectVert.top, rectVert.Width(), rectVert.Height(),
                                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (g.m_wndScrollHorz.GetSafeHwnd() != NULL) {
        const BOOL bHorz = m_nHorzScrollTotal > 0 || g.m_bAlwaysHScroll;
        const CRect rectHorz =
            bHorz ? CRect(rectClient.left, rectClient.bottom - cyH, rectClient.left + nHorzWidth, rectClient.bottom)
                  : CRect(0, 0, 0, 0);
        g.m_wndScrollHorz.SetWindowPos(NULL, rectHorz.left, rectHorz.top, rectHorz.Width(), rectHorz.Height(),
                                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// ---------------------------------------------------------------- scroll ranges

int CRuzaGridLayout::ClampVertOffset(int nOffset) const {
    // Virtual mode scrolls by whole rows. With rows of 20, a total of 1000 and a page of 300, 45
    // goes down to 40 and then to 60, because 340 is below 1000; at the end 701 becomes 700 and
    // stays.
    int nNew = ClampGridScrollOffset(nOffset, m_nVertScrollTotal, m_nVertScrollPage);
    const int nRowHeight = m_grid.m_nRowHeight;
    if (m_grid.m_bVirtualMode && nRowHeight > 0 && nNew % nRowHeight != 0) {
        // Whole rows: down to one, then one more unless that passes the end.
        nNew -= nNew % nRowHeight;
        if ((long long)nNew + m_nVertScrollPage < m_nVertScrollTotal) nNew += nRowHeight;
    }
    return nNew;
}

int CRuzaGridLayout::ClampHorzOffset(long long nOffset) const {
    return ClampGridScrollOffset(nOffset, m_nHorzScrollTotal, m_nHorzScrollPage);
}

// Works out page and total in both directions, then pulls the offsets back into range. LayOutAreas
// relies on the totals left here.
void CRuzaGridLayout::SetScrollSizes() {
    CRuzaGridCtrl& g = m_grid;
    const CRuzaGridColumnsInfo& columns = g.m_Columns;
    if (g.m_nRowHeight == 0) {
        m_nVertScrollPage = m_nVertScrollTotal = 0;
    } else {
        m_nVertScrollPage = m_rectList.Height();
        CRect rect(0, 0, 0, 0);
        g.CalcRowsTotalRect(rect);
        m_nVertScrollTotal = rect.bottom;
    }
    m_nHorzScrollPage = m_rectList.Width();
    m_nHorzScrollTotal = columns.GetTotalWidth();
    const int cxV = g.m_bVScroll ? ::GetSystemMetrics(SM_CXVSCROLL) : 0;
    const int cyH = g.m_bHScroll ? ::GetSystemMetrics(SM_CYHSCROLL) : 0;
    if ((long long)m_nVertScrollTotal + cxV > m_nVertScrollPage && !columns.IsAutoSize()) m_nHorzScrollPage -= cxV;
    // Frozen columns do not scroll, so their width leaves both page and total: 500 and 900 with
    // 120 frozen give 380 and 780. If they fill the page, nothing scrolls sideways.
    if (columns.GetFrozenColumns() > 0 && m_nHorzScrollPage > 0) {
        const int nFrozenWidth = columns.GetFrozenWidth();
        if (nFrozenWidth < m_nHorzScrollPage) {
            m_nHorzScrollPage -= nFrozenWidth;
            m_nHorzScrollTotal -= nFrozenWidth;
        } else {
            m_nHorzScrollPage = m_nHorzScrollTotal = 0;
        }
    }
    // The horizontal bar takes its height from the vertical page, so this must precede the test
    // whether the rows fit.
    if (m_nHorzScrollPage < m_nHorzScrollTotal || g.m_bAlwaysHScroll) m_nVertScrollPage -= cyH;

    if (g.m_wndScrollVert.GetSafeHwnd() == NULL) return;
    const int nOldVert = m_nVertScrollOffset;
    if (g.m_nRowHeight == 0) {
        m_nVertScrollOffset = 0;
    } else {
        // Rows that fit need no bar; the zero total says so to ClampVertOffset and LayOutAreas.
        if (m_nVertScrollTotal <= m_nVertScrollPage) m_nVertScrollTotal = m_nVertScrollPage = 0;
        m_nVertScrollOffset = ClampVertOffset(m_nVertScrollOffset);
    }
    // The grid hears of the move only if clamping changed the offset, and before the bar shows it.
    if (m_nVertScrollOffset != nOldVert) g.OnBeforeVScroll(m_nVertScrollOffset, nOldVert);
    SetUpScrollBar(g.m_wndScrollVert, m_nVertScrollTotal, m_nVertScrollPage, m_nVertScrollOffset);

    if (g.m_wndScrollHorz.GetSafeHwnd() == NULL) return;
    if (m_nHorzScrollTotal <= m_nHorzScrollPage || columns.IsAutoSize()) m_nHorzScrollTotal = m_nHorzScrollPage = 0;
    m_nHorzScrollOffset = ClampHorzOffset(m_nHorzScrollOffset);
    SetUpScrollBar(g.m_wndScrollHorz, m_nHorzScrollTotal, m_nHorzScrollPage, m_nHorzScrollOffset);
}

// The page is unsigned in SCROLLINFO, so a negative one is raised to 0 first; it would otherwise
// turn into a huge number.
void CRuzaGridLayout::SetUpScrollBar(CRuzaScrollBar& bar, int nTotal, int nPage, int nPos) {
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    si.nMin = 0;
    si.nMax = nTotal;
    si.nPage = (UINT)std::max(0, nPage);
    si.nPos = nPos;
    bar.SetScrollInfo(&si, TRUE);
    bar.EnableScrollBar(nTotal > 0 ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
    bar.EnableWindow(TRUE);
}
