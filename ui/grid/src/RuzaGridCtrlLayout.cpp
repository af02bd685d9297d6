// Where everything of the grid lies: text metrics, fonts, brushes and pens,
// the zoom factor, the areas of the window as the layout part asks for
// them, the rows laid out for the current scroll position and the merged
// ranges met while laying them out.
#include "ui/grid/RuzaGridCtrl.h"

#include "ui/foundation/RuzaIntMath.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/grid/RuzaGridItem.h"
#include "ui/grid/RuzaGridMergedCells.h"
#include "ui/toolbars/RuzaToolBar.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

// Text height plus this is the base row height.
constexpr int kGridTextPadding = 4;
// The header is this much taller than a row; the filter bar this much.
constexpr int kGridHeaderExtra = 4;
constexpr int kGridFilterBarExtra = 2;
// The row-header column after the first layout.
constexpr int kGridDefaultRowHeaderWidth = 30;
// The group-by box: with at most one group column base + 16; with more,
// base + 3 + 2 x 7 + (n - 1) x 10 (items step down 10 pixels each).
constexpr int kGroupByBoxSingleExtra = 16;
constexpr int kGroupByBoxTopPad = 3;
constexpr int kGroupByBoxMargin = 7;
constexpr int kGroupByBoxStep = 10;
// The hidden edit that measures the in-place edit's margins.
constexpr UINT kMarginEditId = 0xFFFF;
constexpr int kMarginEditWidth = 100;
// Settings whose change rebuilds the fonts.
constexpr UINT kSpiIconTitleLogFont = 0x22;
constexpr UINT kSpiNonClientMetrics = 0x2A;
constexpr UINT kSpiWorkArea = 0x2F;

// A length times the zoom, rounded up; unchanged at exactly 1.0.
int ScaledLength(int nValue, double dblScale) {
    // The small 1e-9 keeps floating-point noise from adding a pixel: 100 x 1.1 comes out slightly
    // above 110, and a bare ceil would give 111 instead of 110. A real fraction still rounds up,
    // so 17 at 1.5 (25.5) gives 26.
    if (dblScale == 1.0) return nValue;
    return ClampToInt((long long)std::ceil((double)nValue * dblScale - 1e-9));
}

// Reads a device capability of the whole screen through a temporary DC, which must be released on
// every path. The fallback of 96 also keeps the result usable as a divisor in ToPrinterX and
// ToPrinterY.
int ScreenDpi(int nIndex) {
    HDC hdc = ::GetDC(NULL);
    const int nDpi = ::GetDeviceCaps(hdc, nIndex);
    ::ReleaseDC(NULL, hdc);
    return nDpi > 0 ? nDpi : 96;
}

}  // namespace

// ---------------------------------------------------------------- rows laid out

const CRuzaGridRowList& CRuzaGridCtrl::GetWalkedRows() const {
    // A sorted or grouped view is walked through the separately built display list; a flat view
    // walks the row list itself. ReposRows makes the same choice, so both must change together.
    return IsSorting() || IsGrouping() ? m_lstTerminalRows : m_lstRows;
}

// Visits just the rows held in cache pages, passing each one its index in the whole grid: slot 3
// of a page with nFirst 200 is row 203. Empty slots are skipped. Callers forget the old first
// visible row beforehand, since this walk only notes new ones.
void CRuzaGridCtrl::ForEachCachedRow(const std::function<void(CRuzaGridRow*, int)>& visit) {
    for (POSITION pos = m_Cache.GetPages().GetHeadPosition(); pos != NULL;) {
        const CRuzaGridCachePageInfo& page = m_Cache.GetPages().GetNext(pos);
        for (int i = 0; i < page.nSize; ++i) {
            CRuzaGridRow* pRow = page.pArrCachePage->GetAt(i);
            if (pRow == NULL) continue;
            visit(pRow, page.nFirst + i);
            // Tested after the visit because the visitor moves the row, and the test must see the
            // new rectangle.
            if (m_layout.IsFirstVisible(pRow->m_rectRow)) m_layout.NoteFirstVisibleIndex(page.nFirst + i);
        }
    }
}

// Places the rows for the current scroll offset. In virtual mode each cached row gets its position
// from its index; otherwise the rows are stacked in display order, after the display list has been
// rebuilt if that is pending. Merged ranges come last because they are computed from the item
// rectangles set here.
void CRuzaGridCtrl::ReposRows() {
    m_layout.ForgetFirstVisibleRow();
    if (m_bVirtualMode) {
        ForEachCachedRow([this](CRuzaGridRow* pRow, int nIndex) {
            // With the list top at 40, rows 17 high and a scroll offset of 34, row 3 starts at 40
            // + 51 - 34 - 1 = 56. The product is taken in 64 bits because a large row index times
            // the height can exceed an int before the offset brings it back. This relies on all
            // virtual rows having the same height.
            int y = ClampToInt(m_layout.GetListRect().top + (long long)nIndex * m_nRowHeight -
                               m_layout.GetVertOffset() - 1);
            m_nRowCounter = nIndex;
            pRow->Reposition(y);
        });
        LayoutMergedItems();
        return;
    }
    const BOOL bSortedView = IsSorting() || IsGrouping();
    if (m_bRebuildTerminalItems) {
        // The selection and the last selected item are dropped first, so that neither refers to a
        // group row about to leave the display list.
        SetCurSel(CRuzaGridItemID(-1, -1), 0, FALSE);
        m_pLastSelItem = NULL;
        CleanUpAutoGroups(1);
        // The old group rows wait for the next sorted or grouped build,
        // which takes their expanded states, even across a flat view.
        m_lstTerminalRows.RemoveAll();
    }
    m_ToolTip.Hide();
    m_nRowCounter = 0;
    m_nLastVisibleRow = -1;
    // The first row starts one pixel above the list area, as in virtual mode. Nothing else in the
    // loop below changes y, so Reposition has to advance it for the rows to stack; this is what
    // allows rows of different heights.
    int y = ClampToInt((long long)m_layout.GetListRect().top - m_layout.GetVertOffset() - 1);
    if (bSortedView && m_bRebuildTerminalItems) RebuildDisplayList();
    // Cleared in a flat view too, where no display list is built and m_lstTerminalRows stays empty
    // because m_lstRows is walked instead.
    m_bRebuildTerminalItems = FALSE;
    const CRuzaGridRowList& lst = bSortedView ? m_lstTerminalRows : m_lstRows;
    int nIndex = 0;
    for (POSITION pos = lst.GetHeadPosition(); pos != NULL; ++nIndex) {
        // GetNext moves pos on to the following row, so this row's own position is saved for
        // NoteFirstVisibleRow.
        const POSITION posRow = pos;
        CRuzaGridRow* pRow = lst.GetNext(pos);
        pRow->Reposition(y);
        if (m_layout.IsFirstVisible(pRow->m_rectRow))
            m_layout.NoteFirstVisibleRow(lst, posRow, nIndex, m_dwRowSetVersion);
    }
    LayoutMergedItems();
}

// Moves rows that are already placed by a distance, without recalculating positions or rebuilding
// the display list. It is therefore right only while the set of rows, their order and their sizes
// are unchanged; otherwise ReposRows is needed. The first visible row and the merged areas are
// found again, since both depend on where the rows now lie.
void CRuzaGridCtrl::ShiftItems(int dx, int dy) {
    m_ToolTip.Deactivate();
    m_layout.ForgetFirstVisibleRow();
    if (m_bVirtualMode) {
        ForEachCachedRow([dx, dy](CRuzaGridRow* pRow, int) { pRow->OffsetItems(dx, dy); });
    } else {
        const CRuzaGridRowList& lst = GetWalkedRows();
        int nIndex = 0;
        for (POSITION pos = lst.GetHeadPosition(); pos != NULL; ++nIndex) {
            const POSITION posRow = pos;
            CRuzaGridRow* pRow = lst.GetNext(pos);
            pRow->OffsetItems(dx, dy);
            if (m_layout.IsFirstVisible(pRow->m_rectRow))
                m_layout.NoteFirstVisibleRow(lst, posRow, nIndex, m_dwRowSetVersion);
        }
    }
    LayoutMergedItems();
}

// ---------------------------------------------------------------- merged ranges

void CRuzaGridCtrl::LayoutMergedItems() {
    // The queue is emptied on each call, and an item with no merged range or no valid visible item
    // is simply dropped. It has to be queued again to be considered by a later layout.
    while (!m_lstMergedToUpdate.IsEmpty()) {
        CRuzaGridItem* pItem = m_lstMergedToUpdate.RemoveHead();
        CRuzaGridMergedCells* pMerged = pItem->GetMergedCells();
        if (pMerged == NULL) continue;
        if (!pMerged->IsVisibleItemSet() || !pMerged->GetVisibleItemID().IsValid()) continue;
        // Copied before the new area is stored, so that OnMergedRectChanged can be given the old
        // one.
        const CRect rectOld = pMerged->GetRect();
        pMerged->GetRect() = CalcMergedRect(pMerged->GetRange(), pMerged->GetVisibleItemID());
        // Forgets the visible item once it has been used, so that a later layout cannot reuse a
        // position from this one.
        pMerged->ResetVisibleItem();
        pItem->OnMergedRectChanged(rectOld);
    }
}

// Builds the area of a merged range outward from one item that has a place, given by id: up and
// down through the rows, then left and right through the columns in display order. Returns an
// empty rectangle if that item does not exist or has no area.
CRect CRuzaGridCtrl::CalcMergedRect(const CRuzaGridRange& rangeIn, const CRuzaGridItemID& id) {
    CRuzaGridRow* pRow = GetRow(id.m_nRow);
    CRuzaGridItem* pItem = pRow != NULL ? pRow->GetItem(id.m_nColumn) : NULL;
    if (pItem == NULL || pItem->m_rectItem.IsRectEmpty()) return CRect(0, 0, 0, 0);
    CRuzaGridRange range = rangeIn;
    range.Normalize();
    CRect rect = pItem->m_rectItem;
    // The area's outermost rows that the layout placed: rows differ in
    // height (multi-line rows), and rows the layout did not show (filtered
    // out, in a collapsed group) take no room. The rows are found in one
    // walk. Rows without a place of their own (virtual rows not in the
    // cache) are taken as high as the item met.
    const long long h = rect.Height();
    std::vector<CRuzaGridRow*> rows;
    const BOOL bPlacedRows = !m_bVirtualMode && GetRowsById(range.m_nTop, range.m_nBottom, rows);
    auto placedItemRect = [&](int nRow, CRect& rectFound) {
        // rows is indexed from the top of the range, so the lambda may be called only with rows
        // inside the range and only after GetRowsById has succeeded.
        CRuzaGridRow* pEdgeRow = rows[(size_t)(nRow - range.m_nTop)];
        CRuzaGridItem* pEdgeItem = pEdgeRow->GetItem(id.m_nColumn);
        if (pEdgeItem == NULL || pEdgeItem->m_rectItem.IsRectEmpty()) return FALSE;
        rectFound = pEdgeItem->m_rectItem;
        return TRUE;
    };
    CRect rectEdge;
    if (range.m_nTop < id.m_nRow) {
        if (!bPlacedRows) {
            // Example with h = 17, range rows 2 to 6 and the item in row 4 at 100 to 117: the top
            // becomes 100 - 2 x 17 = 66, and the bottom below becomes 117 + 2 x 17 = 151.
            rect.top = ClampToInt(rect.top - h * (id.m_nRow - range.m_nTop));
        } else {
            // Searches from the outer edge inward and stops at the first row that has a place, so
            // hidden edge rows are passed over. If none is found, the item's own edge stays.
            for (int nRow = range.m_nTop; nRow < id.m_nRow; ++nRow)
                if (placedItemRect(nRow, rectEdge)) {
                    // The minimum guards against a sorted view, where a row with a smaller index
                    // may be displayed below the item; the area must never shrink past the item
                    // itself. The maximum for the bottom edge does the same.
                    rect.top = std::min(rect.top, rectEdge.top);
                    break;
                }
        }
    }
    if (range.m_nBottom > id.m_nRow) {
        if (!bPlacedRows) {
            rect.bottom = ClampToInt(rect.bottom + h * (range.m_nBottom - id.m_nRow));
        } else {
            for (int nRow = range.m_nBottom; nRow > id.m_nRow; --nRow)
                if (placedItemRect(nRow, rectEdge)) {
                    rect.bottom = std::max(rect.bottom, rectEdge.bottom);
                    break;
                }
        }
    }

    // The columns of the range in display order, as they are drawn.
    const int nItemPos = m_Columns.GetColumnOrderPos(id.m_nColumn);
    int nFirstPos = m_Columns.GetColumnOrderPos(range.m_nLeft);
    int nLastPos = m_Columns.GetColumnOrderPos(range.m_nRight);
    // A negative position means the column has no place in the display order. The area then keeps
    // the width of the item met, while its height already covers the rows.
    if (nItemPos < 0 || nFirstPos < 0 || nLastPos < 0) return rect;
    // Columns can be reordered, so the range's left column may be displayed to the right of its
    // right column. For positions 4 and 2 with the item at 3, the swap gives 2 to 4: the left edge
    // moves by the width of position 2, the right edge by that of position 4.
    if (nFirstPos > nLastPos) std::swap(nFirstPos, nLastPos);
    const int nTreePos = m_nTreeColumn == -1 ? 0 : m_Columns.GetColumnOrderPos(m_nTreeColumn);
    auto width = [&](int nPos) {
        long long w = m_Columns.GetColumnWidth(m_Columns.GetColumnAtOrderPos(nPos));
        // The tree column is drawn wider by the grouping and hierarchy indents, which its stored
        // width leaves out. With no tree column set, the first displayed column takes this role.
        if (nPos == nTreePos) w += GetGroupingOffset() + GetExtraHierarchyOffset();
        return (long long)ToPrinterX(ClampToInt(w));
    };
    long long nLeft = rect.left;
    for (int p = nItemPos - 1; p >= nFirstPos; --p) nLeft -= width(p);
    long long nRight = rect.right;
    for (int p = nItemPos + 1; p <= nLastPos; ++p) nRight += width(p);
    rect.left = ClampToInt(nLeft);
    rect.right = ClampToInt(nRight);
    return rect;
}

// ---------------------------------------------------------------- metrics and areas

HFONT CRuzaGridCtrl::GetDefaultFont() const { return (HFONT)::GetStockObject(DEFAULT_GUI_FONT); }

// Selects the font for drawing or measuring: the print font on a printing DC, then the zoomed
// font, then the font set on the control, then the default. Returns the font that was selected
// before, which the caller must select back when done, as CalcSizes does.
HFONT CRuzaGridCtrl::SelectGridFont(CDC* pDC) {
    HFONT hFont = NULL;
    if (m_bIsPrinting && pDC != NULL && pDC->IsPrinting() && m_hPrintFont != NULL)
        hFont = m_hPrintFont;
    else if (m_fontScaled.GetSafeHandle() != NULL)
        hFont = (HFONT)m_fontScaled.GetSafeHandle();
    else if (m_hFont != NULL)
        hFont = m_hFont;
    else
        hFont = GetDefaultFont();
    return (HFONT)::SelectObject(pDC->GetSafeHdc(), hFont);
}

// Follows the same order as SelectGridFont but without the print font, so the two must stay in
// step for the in-place edit to match the drawn text.
HFONT CRuzaGridCtrl::OnGetFont() {
    if (m_fontScaled.GetSafeHandle() != NULL) return (HFONT)m_fontScaled.GetSafeHandle();
    return m_hFont != NULL ? m_hFont : GetDefaultFont();
}

// Converts screen pixels to printer pixels while printing and returns the value unchanged
// otherwise, so shared layout code can call it in both cases. 30 pixels at 96 dpi become 30 x 600
// / 96 = 187.5, rounded to 188, on a 600 dpi printer.
int CRuzaGridCtrl::ToPrinterX(int nValue) const {
    if (!m_bIsPrinting || m_pPrintDC == NULL) return nValue;
    return ::MulDiv(nValue, m_pPrintDC->GetDeviceCaps(LOGPIXELSX), ScreenDpi(LOGPIXELSX));
}

// The vertical counterpart uses its own resolution, because a printer's horizontal and vertical
// dpi can differ.
int CRuzaGridCtrl::ToPrinterY(int nValue) const {
    if (!m_bIsPrinting || m_pPrintDC == NULL) return nValue;
    return ::MulDiv(nValue, m_pPrintDC->GetDeviceCaps(LOGPIXELSY), ScreenDpi(LOGPIXELSY));
}

// Derives the row measures from the height of the selected font; a text height of 13 gives rows of
// 17. The zoom is not applied here because the zoomed font already carries it. While printing, the
// results go to m_PrintState alone, so the screen measures survive a print job.
void CRuzaGridCtrl::CalcSizes() {
    if (m_bIsPrinting && m_pPrintDC != NULL) {
        HFONT hOld = SelectGridFont(m_pPrintDC);
        TEXTMETRIC tm = {};
        m_pPrintDC->GetTextMetrics(&tm);
        ::SelectObject(m_pPrintDC->GetSafeHdc(), hOld);
        const int nHeight = ClampToInt((long long)tm.tmHeight + ToPrinterY(kGridTextPadding));
        m_PrintState.m_nBaseHeight = nHeight;
        m_PrintState.m_nRowHeight = nHeight;
        m_PrintState.m_nLargeRowHeight = nHeight;
        m_PrintState.m_nButtonWidth = nHeight;
        return;
    }
    CClientDC dc(this);
    HFONT hOld = SelectGridFont(&dc);
    TEXTMETRIC tm = {};
    dc.GetTextMetrics(&tm);
    ::SelectObject(dc.GetSafeHdc(), hOld);
    m_nBaseHeight = tm.tmHeight + kGridTextPadding;
    m_nRowHeight = m_nBaseHeight;
    m_nLargeRowHeight = m_nBaseHeight;
    m_nButtonWidth = m_nBaseHeight;
}

void CRuzaGridCtrl::InitRowHeaderWidth() {
    if (m_bIsPrinting && m_pPrintDC != NULL) {
        // The printed width comes from the unzoomed screen width, or from the default if no layout
        // has set one yet.
        m_PrintState.m_nRowHeaderWidth = ToPrinterX(m_nRowHeaderWidth != 0 ? m_nRowHeaderWidth : kGridDefaultRowHeaderWidth);
        return;
    }
    // Zero means not set yet. The width is stored unzoomed and scaled where it is used, so
    // repeated layouts do not multiply the zoom into it.
    if (m_nRowHeaderWidth == 0) m_nRowHeaderWidth = kGridDefaultRowHeaderWidth;
}

CRect CRuzaGridCtrl::CalcGroupByBoxRect(CDC*, const CRect& rectTotal) {
    if (!m_grouping.m_bGroupByBox) return CRect(0, 0, 0, 0);
    const BOOL bPrinting = m_bIsPrinting && m_pPrintDC != NULL;
    const int n = m_Columns.GetGroupColumnCount();
    const int h = bPrinting ? m_PrintState.m_nBaseHeight : m_nBaseHeight;
    long long nHeight = 0;
    // With three group columns and a base height of 17, the box is 3 + 17 + 14 + 20 = 54 pixels
    // high; with none or one it is 17 + 16 = 33. In print, a single group column already uses the
    // stepped form, and without group columns the box has no height.
    if ((!bPrinting && n >= 2) || (bPrinting && n >= 1))
        nHeight = (long long)ToPrinterY(kGroupByBoxTopPad) + h + 2LL * ToPrinterY(kGroupByBoxMargin) +
                  (long long)(n - 1) * ToPrinterY(kGroupByBoxStep);
    else if (!bPrinting)
        nHeight = (long long)h + kGroupByBoxSingleExtra;
    return CRect(rectTotal.left, rectTotal.top, rectTotal.right, ClampToInt(rectTotal.top + nHeight));
}

CRect CRuzaGridCtrl::CalcHeaderRect(CDC*, const CRect& rectTotal) {
    if (!m_bHeader) return CRect(0, 0, 0, 0);
    const BOOL bPrinting = m_bIsPrinting && m_pPrintDC != NULL;
    const int h = bPrinting ? m_PrintState.m_nBaseHeight : m_nBaseHeight;
    CRect rect = rectTotal;
    // The header hangs below the group-by box, so the box height must have been stored before this
    // runs.
    rect.top = ClampToInt((long long)rectTotal.top +
                          (bPrinting ? m_PrintState.m_nGroupByHeight : m_grouping.m_nGroupByBoxHeight));
    rect.bottom = ClampToInt((long long)rect.top + h + ToPrinterY(kGridHeaderExtra));
    // Leaves room at the left for the row-header column, whose corner belongs to the select-all
    // area.
    if (m_bRowHeader)
        rect.left = ClampToInt((long long)rect.left + (bPrinting ? m_PrintState.m_nRowHeaderWidth
                                                                 : ScaledLength(m_nRowHeaderWidth, m_dblScale)));
    return rect;
}

CRect CRuzaGridCtrl::CalcFilterBarRect(CDC*, const CRect& rectTotal) {
    if (!m_filtering.m_bFilterBar || m_bIsPrinting) return CRect(0, 0, 0, 0);
    // Without a header, the bar sits directly under the group-by box. This reads the header area
    // from m_layout, so the header must be laid out first.
    const int nTop = m_layout.GetHeaderRect().IsRectEmpty() ? rectTotal.top + m_grouping.m_nGroupByBoxHeight
                                                            : m_layout.GetHeaderRect().bottom;
    CRect rect(rectTotal.left, nTop, rectTotal.right, ClampToInt((long long)nTop + m_nBaseHeight + kGridFilterBarExtra));
    // A bar that would reach into the bottom band is dropped entirely rather than clipped.
    if (rect.bottom > rectTotal.bottom - m_nBottomAreaHeight) return CRect(0, 0, 0, 0);
    return rect;
}

// Gives the vertical extent shared by the row headers and, on screen, the list, which keeps the
// two aligned. The header and filter bar areas must already be in m_layout.
void CRuzaGridCtrl::CalcRowsAreaTopBottom(const CRect& rectTotal, int& nTop, int& nBottom) const {
    if (m_bIsPrinting && m_pPrintDC != NULL) {
        const CRect rectHeader(m_PrintState.m_rectHeader);
        nTop = rectHeader.IsRectEmpty() ? ClampToInt((long long)rectTotal.top + m_PrintState.m_nGroupByHeight +
                                                     m_layout.GetFilterBarRect().Height())
                                        : rectHeader.bottom;
        nBottom = rectTotal.bottom;
        return;
    }
    nTop = ClampToInt((long long)rectTotal.top + m_grouping.m_nGroupByBoxHeight + m_layout.GetHeaderRect().Height() +
                      m_layout.GetFilterBarRect().Height() + m_nTopAreaHeight);
    nBottom = rectTotal.bottom;
    // A client area lower than one row keeps its bottom: no bottom band.
    if ((long long)nTop + m_nRowHeight < nBottom)
        nBottom = ClampToInt(std::max<long long>((long long)nTop + m_nRowHeight, (long long)nBottom - m_nBottomAreaHeight));
}

CRect CRuzaGridCtrl::CalcRowHeaderRect(CDC*, const CRect& rectTotal) {
    if (!m_bRowHeader) return CRect(0, 0, 0, 0);
    int nTop = 0, nBottom = 0;
    CalcRowsAreaTopBottom(rectTotal, nTop, nBottom);
    const int nWidth = m_bIsPrinting && m_pPrintDC != NULL ? m_PrintState.m_nRowHeaderWidth
                                                           : ScaledLength(m_nRowHeaderWidth, m_dblScale);
    return CRect(rectTotal.left, nTop, ClampToInt((long long)rectTotal.left + nWidth), nBottom);
}

// The corner where the row-header column meets the header: its horizontal extent comes from the
// first and its vertical extent from the second, so both must be calculated before it.
CRect CRuzaGridCtrl::CalcSelectAllAreaRect(CDC*, const CRect&) {
    if (m_bIsPrinting && m_pPrintDC != NULL)
        return CRect(m_PrintState.m_rectRowHeader.left, m_PrintState.m_rectHeader.top, m_PrintState.m_rectRowHeader.right,
                     m_PrintState.m_rectHeader.bottom);
    return CRect(m_layout.GetRowHeaderRect().left, m_layout.GetHeaderRect().top, m_layout.GetRowHeaderRect().right,
                 m_layout.GetHeaderRect().bottom);
}

CRect CRuzaGridCtrl::CalcListRect(CDC*, const CRect& rectTotal) {
    const BOOL bPrinting = m_bIsPrinting && m_pPrintDC != NULL;
    int nTop = 0, nBottom = 0;
    CalcRowsAreaTopBottom(rectTotal, nTop, nBottom);
    // In print, the top is rebuilt from the group-by and header heights instead of the stored
    // header position, so it follows the rectTotal passed in.
    if (bPrinting)
        nTop = ClampToInt((long long)rectTotal.top + m_PrintState.m_nGroupByHeight +
                          CRect(m_PrintState.m_rectHeader).Height());
    const int nRowHeaderWidth =
        bPrinting ? CRect(m_PrintState.m_rectRowHeader).Width() : m_layout.GetRowHeaderRect().Width();
    return CRect(ClampToInt((long long)rectTotal.left + nRowHeaderWidth), nTop, rectTotal.right, nBottom);
}

// The band between the filter bar and the rows, cut off at the client bottom in a low window. It
// exists on screen only.
CRect CRuzaGridCtrl::GetTopAreaRect() const {
    if (m_bIsPrinting || GetSafeHwnd() == NULL) return CRect(0, 0, 0, 0);
    CRect rectClient;
    GetClientRect(rectClient);
    const int nTop = ClampToInt((long long)rectClient.top + m_grouping.m_nGroupByBoxHeight +
                                m_layout.GetHeaderRect().Height() + m_layout.GetFilterBarRect().Height());
    return CRect(rectClient.left, nTop, rectClient.right,
                 ClampToInt(std::min<long long>((long long)nTop + m_nTopAreaHeight, rectClient.bottom)));
}

CRect CRuzaGridCtrl::GetBottomAreaRect() const {
    if (m_bIsPrinting || GetSafeHwnd() == NULL) return CRect(0, 0, 0, 0);
    CRect rectClient;
    GetClientRect(rectClient);
    const int nTop = m_layout.GetListRect().bottom;
    long long nBottom = rectClient.bottom;
    // A horizontal total above zero is taken as a sign of a horizontal scroll bar, whose height is
    // left free.
    if (m_layout.GetHorzTotal() > 0) nBottom -= ::GetSystemMetrics(SM_CYHSCROLL);
    // The band keeps its full height even if that takes it past the client bottom.
    nBottom = std::max<long long>(nBottom, (long long)nTop + m_nBottomAreaHeight);
    return CRect(rectClient.left, nTop, rectClient.right, ClampToInt(nBottom));
}

// ---------------------------------------------------------------- the layout

void CRuzaGridCtrl::AdjustLayout() {
    if (GetSafeHwnd() == NULL || m_bInAdjustLayout) return;
    // Steps below can lead back here, and the flag turns such nested calls into no-ops. An early
    // return added further down would have to clear it, or every later layout would be skipped.
    m_bInAdjustLayout = TRUE;
    // A pending rebuild is done before the areas are laid out, so they are laid out with the new
    // set of rows. The rows are placed again below, once the list area is final.
    if (m_bRebuildTerminalItems) ReposRows();
    CalcSizes();
    InitRowHeaderWidth();

    m_layout.LayOutAreas();

    OnLayoutChanged();
    if (m_pToolTip != NULL && m_pToolTip->GetSafeHwnd() != NULL)
        m_pToolTip->SetToolRect(this, kHeaderToolId, m_layout.GetHeaderRect());
    ReposRows();
    OnRowsRepositioned();
    m_rectSelectionFrame = CalcSelectionFrame();
    if (CRuzaGridRow* pRow = GetCurSel()) pRow->RedrawItemButtons();
    RepositionFilterBar();
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    m_bInAdjustLayout = FALSE;
}

void CRuzaGridCtrl::OnSize(UINT nType, int cx, int cy) {
    CRuzaWnd::OnSize(nType, cx, cy);
    SetEndEditReason(0x40002, FALSE, FALSE);
    // Editing ends before the layout moves the item from under the in-place edit.
    EndEditItem(FALSE);
    AdjustLayout();
}

// ---------------------------------------------------------------- fonts

LRESULT CRuzaGridCtrl::OnSetFont(WPARAM wParam, LPARAM) {
    // Only the handle is kept. The font stays with the caller, and DeleteFonts does not touch it.
    m_hFont = (HFONT)wParam;
    // Must come before CreateFonts: it deletes the zoomed fonts as well, and in the reverse order
    // they would be lost right after being made.
    CreateBoldFont();
    CreateFonts();
    CalcEditMargins();
    AdjustLayout();
    return 0;
}

void CRuzaGridCtrl::OnSettingChange(UINT uFlags, LPCTSTR lpszSection) {
    CRuzaWnd::OnSettingChange(uFlags, lpszSection);
    if (uFlags != kSpiIconTitleLogFont && uFlags != kSpiNonClientMetrics && uFlags != kSpiWorkArea) return;
    // The shared fonts are refreshed here only when no toolbar exists.
    if (CRuzaToolBar::GetAllToolbars().IsEmpty()) GetGlobalData().UpdateFonts();
    CreateBoldFont();
    CreateFonts();
    CalcEditMargins();
    AdjustLayout();
}

// Makes the bold variant of the current font at normal size. Since DeleteFonts also clears the
// zoomed fonts, a caller has to run CreateFonts afterwards.
void CRuzaGridCtrl::CreateBoldFont() {
    DeleteFonts();
    LOGFONT lf = {};
    ::GetObject(m_hFont != NULL ? (HGDIOBJ)m_hFont : (HGDIOBJ)GetDefaultFont(), sizeof(lf), &lf);
    lf.lfWeight = FW_BOLD;
    m_fontBold.CreateFontIndirect(&lf);
}

void CRuzaGridCtrl::CreateFonts() {
    m_fontScaled.DeleteObject();
    m_fontScaledBold.DeleteObject();
    m_fontScaledUnderline.DeleteObject();
    // At normal size the zoomed fonts stay empty, and an empty handle is what makes SelectGridFont
    // and OnGetFont fall back to the normal font.
    if (m_dblScale == 1.0) return;
    LOGFONT lf = {};
    ::GetObject(m_hFont != NULL ? (HGDIOBJ)m_hFont : (HGDIOBJ)GetDefaultFont(), sizeof(lf), &lf);
    // The sign of lfHeight is kept, and the cast drops the fraction towards zero: -11 at 1.5 gives
    // -16.5 and becomes -16.
    lf.lfHeight = (LONG)(lf.lfHeight * m_dblScale);
    m_fontScaled.CreateFontIndirect(&lf);
    lf.lfWeight = FW_BOLD;
    m_fontScaledBold.CreateFontIndirect(&lf);
    LOGFONT lfUnderline = {};
    GetUnderlineFont(FALSE)->GetLogFont(&lfUnderline);
    lfUnderline.lfHeight = (LONG)(lfUnderline.lfHeight * m_dblScale);
    m_fontScaledUnderline.CreateFontIndirect(&lfUnderline);
}

// Deletes only the fonts this control created. Calling it with some of them empty is harmless, so
// it also serves before the first creation.
void CRuzaGridCtrl::DeleteFonts() {
    m_fontBold.DeleteObject();
    m_fontScaled.DeleteObject();
    m_fontScaledBold.DeleteObject();
    m_fontScaledUnderline.DeleteObject();
}

// Measures a real edit control, created without WS_VISIBLE, because its inner margins depend on
// the font. Does nothing without a window and keeps the old margins if the edit cannot be created.
void CRuzaGridCtrl::CalcEditMargins() {
    if (GetSafeHwnd() == NULL) return;
    CEdit edit;
    if (!edit.Create(WS_CHILD, CRect(0, 0, kMarginEditWidth, m_nBaseHeight + 2), this, kMarginEditId)) return;
    edit.SetFont(m_fontScaled.GetSafeHandle() != NULL ? &m_fontScaled : CFont::FromHandle(OnGetFont()));
    const DWORD dwMargins = (DWORD)edit.SendMessage(EM_GETMARGINS);
    m_nEditLeftMargin = LOWORD(dwMargins);
    m_nEditRightMargin = HIWORD(dwMargins);
    CRect rectEdit;
    edit.GetClientRect(rectEdit);
    const int nSpare = m_nRowHeight - rectEdit.Height() + 2;
    // Centres the text line, rounding up and never going negative: a row of 34 with an edit 19
    // high leaves 34 - 19 + 2 = 17 spare, so the top margin is 9.
    m_nEditTopMargin = std::max(0, (nSpare + 1) / 2);
    edit.DestroyWindow();
}

// Changes the zoom within its limits. A request that ends at the current zoom returns early,
// leaving a running edit alone and sending no notification. An anchor of (0, 0) means none is
// given, and the scroll offsets then stay as they are.
void CRuzaGridCtrl::SetScale(double dblScale, BOOL bNotify, int nAnchorX, int nAnchorY) {
    dblScale = std::max(m_dblMinScale, std::min(dblScale, m_dblMaxScale));
    if (dblScale == m_dblScale) return;
    SetEndEditReason(0x40002, FALSE, FALSE);
    EndEditItem(FALSE);
    if ((nAnchorX != 0 || nAnchorY != 0) && m_dblScale != 0.0) {
        const double r = dblScale / m_dblScale;
        if (r != 1.0) {
            // The content under the anchor stays where it is.
            const long long x = (long long)std::ceil(r * nAnchorX);
            const long long y = (long long)std::ceil(r * nAnchorY);
            // From 1.0 to 2.0 with the anchor at 100 and an offset of 50, the new offset is 200 +
            // 100 - 100 = 200. The content at 150 has moved to 300, which again lies at 300 - 200
            // = 100.
            m_layout.SetHorzOffset(ClampToInt(x + (long long)std::ceil(r * m_layout.GetHorzOffset()) - nAnchorX));
            m_layout.SetVertOffset(ClampToInt(y + (long long)std::ceil(r * m_layout.GetVertOffset()) - nAnchorY));
        }
    }
    m_dblScale = dblScale;
    // The order matters: the fonts are built from the new zoom, the layout measures those fonts,
    // and the edit margins use the row height the layout has just set.
    CreateFonts();
    AdjustLayout();
    CalcEditMargins();
    // Sent last, so the owner finds the new zoom and layout in place.
    if (bNotify && GetSafeHwnd() != NULL) NotifyOwner(RUZA_GRID_SCALE_CHANGED, 0, (LPARAM)this);
}
