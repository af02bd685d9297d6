// The grid's printing part: printer fonts and colours, margins, pagination
// into bands of rows and columns, and the printing of one page. Every length
// on the page is in printer pixels.
#include "ui/grid/RuzaGridPrinting.h"

#include "ui/grid/RuzaGridCtrl.h"

#include "ui/foundation/RuzaIntMath.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/grid/RuzaGridItem.h"
#include "ui/grid/RuzaGridMergedCells.h"

#include "afx/docview.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <vector>

namespace {

// The print colours of every page.
constexpr COLORREF kPrintBlack = RGB(0, 0, 0);
constexpr COLORREF kPrintGrey = RGB(128, 128, 128);
constexpr COLORREF kPrintWhite = RGB(255, 255, 255);
constexpr COLORREF kPrintSilver = RGB(192, 192, 192);
// Bold weight of the group-row print font.
constexpr LONG kPrintBoldWeight = 700;
// Row numbers: inset from the cell's sides and top, in screen pixels.
constexpr int kLineNumberInset = 3;

// The result is above zero in every case, so it can serve as the divisor in MulDiv. Without an
// answer from the screen it is 96.
int PrintScreenDpi(int nIndex) {
    HDC hdc = ::GetDC(NULL);
    const int nDpi = ::GetDeviceCaps(hdc, nIndex);
    ::ReleaseDC(NULL, hdc);
    return nDpi > 0 ? nDpi : 96;
}

// Without a DC, or without an answer from it, the screen's resolution is used, which makes the
// print scale 1.
int PrinterDpi(CDC* pDC, int nIndex) {
    const int nDpi = pDC != NULL ? pDC->GetDeviceCaps(nIndex) : 0;
    return nDpi > 0 ? nDpi : PrintScreenDpi(nIndex);
}

// The visible columns in display order.
std::vector<int> PrintedColumnOrder(const CRuzaGridColumnsInfo& columns) {
    // GetNextVisibleColumn moves nPos on; the loop ends at a negative column or at the end
    // position. An index into the result is the display position that the pagination counts in.
    std::vector<int> order;
    int nPos = 0;
    for (;;) {
        const int nColumn = columns.GetNextVisibleColumn(nPos);
        if (nColumn < 0) break;
        order.push_back(nColumn);
        if (nPos >= columns.GetEndPos()) break;
    }
    return order;
}

// Draws with the pen selected in the DC, so callers select one of the right width and colour
// first. The inside is left as it is.
void DrawPrintFrame(CDC* pDC, const CRect& rect) {
    pDC->MoveTo(rect.left, rect.top);
    pDC->LineTo(rect.right, rect.top);
    pDC->LineTo(rect.right, rect.bottom);
    pDC->LineTo(rect.left, rect.bottom);
    pDC->LineTo(rect.left, rect.top);
}

}  // namespace

// ---------------------------------------------------------------- fonts, colours, margins

void CRuzaGridPrinting::CreatePrinterFonts(CDC* pDC, CPrintInfo*) {
    // With both fonts present nothing is made, and just the colours go back to their standard
    // values. This is also the case when the fonts were set from elsewhere.
    if (m_grid.m_hPrintFont != NULL && m_grid.m_hPrintFontBold != NULL) {
        m_grid.InitPrintColors();
        return;
    }
    // Without a font, or with the system font, nothing is made and the print
    // colours keep their values; a page still prints (OnPrint).
    HFONT hFont = m_grid.GetSafeHwnd() != NULL ? (HFONT)m_grid.SendMessage(WM_GETFONT) : m_grid.m_hFont;
    if (hFont == NULL) hFont = (HFONT)GetGlobalData().fontRegular.GetSafeHandle();
    LOGFONT lf = {};
    LOGFONT lfSystem = {};
    if (hFont == NULL || pDC == NULL || ::GetObject(hFont, sizeof(lf), &lf) == 0) return;
    ::GetObject(::GetStockObject(SYSTEM_FONT), sizeof(lfSystem), &lfSystem);
    if (_wcsicmp(lf.lfFaceName, lfSystem.lfFaceName) == 0) return;
    // Scaled from screen to printer resolution: a height of -12 at 96 dpi becomes -75 at 600. The
    // sign survives, and with it the meaning of the height; a width of 0 stays 0, which leaves the
    // width to the font mapper.
    lf.lfHeight = ::MulDiv(lf.lfHeight, PrinterDpi(pDC, LOGPIXELSY), PrintScreenDpi(LOGPIXELSY));
    lf.lfWidth = ::MulDiv(lf.lfWidth, PrinterDpi(pDC, LOGPIXELSX), PrintScreenDpi(LOGPIXELSX));
    // A font that is already set is kept. The second handle marks a font as made here, so that
    // DeletePrinterFonts deletes no other.
    if (m_grid.m_hPrintFont == NULL) {
        m_grid.m_hPrintFontOwned = ::CreateFontIndirect(&lf);
        m_grid.m_hPrintFont = m_grid.m_hPrintFontOwned;
    }
    if (m_grid.m_hPrintFontBold == NULL) {
        // The same LOGFONT is reused, so the weight may be changed only after the regular font has
        // been created.
        lf.lfWeight = kPrintBoldWeight;
        m_grid.m_hPrintFontBoldOwned = ::CreateFontIndirect(&lf);
        m_grid.m_hPrintFontBold = m_grid.m_hPrintFontBoldOwned;
    }
    m_grid.InitPrintColors();
}

void CRuzaGridPrinting::DeletePrinterFonts(CDC*, CPrintInfo*) {
    // A font someone else set stays in use; the one made here is deleted
    // either way, so that it never leaks.
    if (m_grid.m_hPrintFontOwned != NULL) {
        // The handle in use is cleared before the object is deleted, so that the grid does not
        // keep a dead font.
        if (m_grid.m_hPrintFont == m_grid.m_hPrintFontOwned) m_grid.m_hPrintFont = NULL;
        ::DeleteObject(m_grid.m_hPrintFontOwned);
        m_grid.m_hPrintFontOwned = NULL;
    }
    if (m_grid.m_hPrintFontBoldOwned != NULL) {
        if (m_grid.m_hPrintFontBold == m_grid.m_hPrintFontBoldOwned) m_grid.m_hPrintFontBold = NULL;
        ::DeleteObject(m_grid.m_hPrintFontBoldOwned);
        m_grid.m_hPrintFontBoldOwned = NULL;
    }
}

// The print colours with their standard values.
std::array<std::pair<COLORREF*, COLORREF>, 9> CRuzaGridPrinting::PrintColorSlots() {
    // The pointers lead into the grid, so writing through a slot changes the grid's own colour.
    // InitPrintColors and OnPrint share this table; a new print colour belongs here.
    return {{{&m_grid.m_clrPrintBorder, kPrintBlack},
             {&m_grid.m_clrPrintHeader, kPrintGrey},
             {&m_grid.m_clrPrintHeaderBG, kPrintWhite},
             {&m_grid.m_clrPrintGroup, kPrintGrey},
             {&m_grid.m_clrPrintBG, kPrintWhite},
             {&m_grid.m_clrPrintLeftOffset, kPrintSilver},
             {&m_grid.m_clrPrintGroupBG, kPrintWhite},
             {&m_grid.m_clrPrintLine, kPrintSilver},
             {&m_grid.m_clrPrintText, kPrintBlack}}};
}

void CRuzaGridPrinting::InitPrintColors() {
    // Overwrites colours that were set before, too.
    for (const auto& [pColor, clrStandard] : PrintColorSlots()) *pColor = clrStandard;
}

CRect CRuzaGridPrinting::GetPrintMargins(CDC* pDC, CPrintInfo*) {
    // Half an inch on every side, truncated.
    const int cx = (int)(PrinterDpi(pDC, LOGPIXELSX) * 0.5);
    // The rectangle carries four margins and not an area: at 600 dpi each of them is 300, at 203
    // dpi it is 101.
    const int cy = (int)(PrinterDpi(pDC, LOGPIXELSY) * 0.5);
    return CRect(cx, cy, cx, cy);
}

// ---------------------------------------------------------------- the job and its layout

void CRuzaGridPrinting::OnBeginPrinting(CPrintInfo* pInfo, int nFirstRow, int nLastRow) {
    // The state is reset first, because the lines below write into it. Rows kept from an earlier
    // job go as well, so that no old content is printed.
    m_grid.m_PrintState.Reset();
    m_grid.m_PrintState.m_cacheRows.RemoveAll();
    m_grid.m_PrintState.m_pInfo = pInfo;
    RUZA_GRID_PRINT_INFO& info = m_grid.m_PrintState.m_info;
    // The two rows may come in either order: 9 and 3 give the range 3 to 9, both included.
    info.nFirstRow = std::min(nFirstRow, nLastRow);
    info.nLastRow = std::max(nFirstRow, nLastRow);
    info.nFirstColumn = 0;
    info.nLastColumn = m_grid.m_Columns.GetColumnCount(TRUE) - 1;
    info.nCurPage = 1;
    info.nScaleX = info.nScaleY = 1;
    // The pointer leads into the grid's own state, so it is valid only as long as the grid exists.
    if (pInfo != NULL) pInfo->m_lpUserData = &info;
}

// Measures the page header and footer, lays out the areas between them and cuts the job into
// pages. Returns the number of pages, or 0 without a DC or print info.
int CRuzaGridPrinting::PreparePrinting(CDC* pDC, CPrintInfo* pInfo) {
    if (pDC == NULL || pInfo == NULL) return 0;
    m_grid.CalcSizes();
    m_grid.InitRowHeaderWidth();
    // The hook reports its height through the rectangle; one left empty means no header.
    // PrintHeader calls the same hook again for the page, and the pagination fits only if the
    // height is the same there.
    CRect rectHook(0, 0, 0, 0);
    m_grid.OnPrintPageHeader(pDC, pInfo, &rectHook);
    m_grid.m_PrintState.m_nPageHeaderHeight = rectHook.Height();
    rectHook.SetRectEmpty();
    m_grid.OnPrintPageFooter(pDC, pInfo, &rectHook);
    m_grid.m_PrintState.m_nPageFooterHeight = rectHook.Height();

    // A copy, so the draw rectangle in pInfo stays whole. From 300 to 6300, a header of 200 and a
    // footer of 100 leave 500 to 6200.
    CRect rectTotal = pInfo->m_rectDraw;
    rectTotal.top = ClampToInt((long long)rectTotal.top + m_grid.m_PrintState.m_nPageHeaderHeight);
    rectTotal.bottom = ClampToInt((long long)rectTotal.bottom - m_grid.m_PrintState.m_nPageFooterHeight);
    m_grid.m_PrintState.m_nGroupByHeight = m_grid.CalcGroupByBoxRect(pDC, rectTotal).Height();
    m_grid.m_PrintState.m_rectHeader = m_grid.CalcHeaderRect(pDC, rectTotal);
    m_grid.m_PrintState.m_rectRowHeader = m_grid.CalcRowHeaderRect(pDC, rectTotal);
    m_grid.m_PrintState.m_rectSelectAllArea = m_grid.CalcSelectAllAreaRect(pDC, rectTotal);
    m_grid.m_PrintState.m_rectList = m_grid.CalcListRect(pDC, rectTotal);
    return m_grid.CalcPrintPages(pDC, pInfo);
}

// The tree column also holds the grouping indent; if none is set (-1), the first printed column
// does. A width of 500 printer pixels, a scale of 6 and offsets of 16 and 0 give 596. The
// pagination, the header row and the clip use this same width, so that they agree.
int CRuzaGridPrinting::GetPrintedColumnWidth(int nColumn, int nPos) const {
    long long w = m_grid.ToPrinterX(m_grid.m_Columns.GetColumnWidth(nColumn));
    if (nColumn == m_grid.m_nTreeColumn || (m_grid.m_nTreeColumn == -1 && nPos == 0))
        w += (long long)std::max(1, m_grid.m_PrintState.m_info.nScaleX) *
             (m_grid.GetGroupingOffset() + m_grid.GetExtraHierarchyOffset());
    return ClampToInt(w);
}

int CRuzaGridPrinting::CalcPrintPages(CDC* pDC, CPrintInfo*) {
    RUZA_GRID_PRINT_INFO& info = m_grid.m_PrintState.m_info;
    // The scale is a whole number of at least 1: 600 dpi on a 96 dpi screen is 6.25 and becomes 6.
    info.nScaleX = std::max(1, ::MulDiv(1, PrinterDpi(pDC, LOGPIXELSX), PrintScreenDpi(LOGPIXELSX)));
    info.nScaleY = std::max(1, ::MulDiv(1, PrinterDpi(pDC, LOGPIXELSY), PrintScreenDpi(LOGPIXELSY)));
    m_arrPages.RemoveAll();
    m_vecPrintPageFirstPos.clear();
    // Remembers which state of the rows the pages were cut for; GetPrintedPageFirstPos compares it
    // before it uses a saved position.
    m_dwPrintPagesVersion = m_grid.m_dwRowSetVersion;
    const CRect rectList(m_grid.m_PrintState.m_rectList);
    // Rows start one pixel above the list's top. LayoutPrintedPageRows and PrintPageRows begin at
    // the same place, so a page is printed as it was measured.
    const int nWindowTop = rectList.top - 1;
    CRuzaGridPage page;

    if (m_grid.m_bVirtualMode && m_grid.m_nVirtualRows <= 0) {
        // No rows: one page with the header, and no row asked for.
        m_grid.CalcPageColumns(page, rectList.left, nWindowTop, rectList.right, rectList.bottom);
        return (int)m_arrPages.GetSize();
    }
    if (m_grid.m_bVirtualMode)
        CalcVirtualPrintPages(page, rectList, nWindowTop);
    else
        CalcRowPrintPages(page, rectList, nWindowTop);
    return (int)m_arrPages.GetSize();
}

// The virtual rows in even pages of as many rows as the list holds.
void CRuzaGridPrinting::CalcVirtualPrintPages(CRuzaGridPage& page, const CRect& rectList, int nWindowTop) {
    // With a list 1000 high and rows of 120, a page holds 8 rows, so rows 0 to 19 make bands of 8,
    // 8 and 4. The counters are 64-bit, so stepping past the last row cannot overflow.
    const RUZA_GRID_PRINT_INFO& info = m_grid.m_PrintState.m_info;
    const int nLast = std::max(0, m_grid.m_nVirtualRows - 1);
    long long nFrom = std::min(nLast, info.nFirstRow);
    const long long nTo = std::min(nLast, info.nLastRow);
    // At least one row per page: a list lower than one row prints each
    // row alone, clipped.
    const long long nRowHeight = m_grid.m_PrintState.m_nRowHeight;
    long long nPerPage = nRowHeight > 0 ? (long long)rectList.Height() / nRowHeight : 0;
    if (nPerPage < 1) nPerPage = 1;
    while (nFrom <= nTo) {
        const int nRows = (int)std::min(nPerPage, nTo - nFrom + 1);
        page.m_nFirstRow = (int)nFrom;
        page.m_nRows = page.m_nTotalRows = nRows;
        page.m_nGroupRows = 0;
        // One band of rows may add several pages side by side when the columns are wider than the
        // list.
        m_grid.CalcPageColumns(page, rectList.left, nWindowTop, rectList.right, rectList.bottom);
        nFrom += nRows;
    }
}

// The display list's rows cut into pages on their laid-out rectangles.
void CRuzaGridPrinting::CalcRowPrintPages(CRuzaGridPage& page, const CRect& rectList, int nWindowTop) {
    const RUZA_GRID_PRINT_INFO& info = m_grid.m_PrintState.m_info;
    // What a page's rows may take: a row fits while its bottom stays above
    // the list's bottom.
    const long long nAvail = (long long)rectList.bottom - nWindowTop;
    // Every row of the display list laid out as one long column of printer
    // pixels; pages are cut on the rows' real rectangles, so multi-line rows
    // take their own height.
    const CRuzaGridRowList& lst = m_grid.GetWalkedRows();
    // The row counter of the print state goes back to 0 before the walk, and Reposition moves y on
    // from row to row.
    m_grid.m_PrintState.m_nRow = 0;
    int y = nWindowTop;
    for (POSITION pos = lst.GetHeadPosition(); pos != NULL;) lst.GetNext(pos)->Reposition(y);
    // Emptied after this measuring walk: merged items are laid out for one page at a time, in
    // LayoutPrintedPageRows.
    m_grid.m_lstMergedToUpdate.RemoveAll();

    // The last row is limited to the end of the list. An empty list gives -1, which is below any
    // nStart, so no page is cut.
    const int nLastRow = std::min<long long>(info.nLastRow, (long long)lst.GetCount() - 1) < 0
                             ? -1
                             : (int)std::min<long long>(info.nLastRow, (long long)lst.GetCount() - 1);
    int nStart = std::max(0, info.nFirstRow);
    int nPlain = 0, nGroup = 0, n = 0;
    BOOL bTopSet = FALSE;
    long long nPageTop = 0;
    POSITION posPageFirst = NULL;
    // Ends a band of rows. CalcPageColumns may add several pages for it, and each gets the same
    // first position, so that m_vecPrintPageFirstPos stays parallel to m_arrPages.
    auto closePage = [&]() {
        page.m_nFirstRow = nStart;
        page.m_nRows = nPlain;
        page.m_nGroupRows = nGroup;
        page.m_nTotalRows = n;
        const int nAdded = m_grid.CalcPageColumns(page, rectList.left, nWindowTop, rectList.right, rectList.bottom);
        m_vecPrintPageFirstPos.insert(m_vecPrintPageFirstPos.end(), (size_t)std::max(0, nAdded), posPageFirst);
        nStart += n;
        nPlain = nGroup = n = 0;
        bTopSet = FALSE;
    };
    POSITION pos = nStart <= nLastRow ? lst.FindIndex(nStart) : NULL;
    // n counts hidden rows as well, because nStart + n is an index into the display list.
    while (pos != NULL && nStart + n <= nLastRow) {
        const POSITION posRow = pos;
        if (n == 0) posPageFirst = posRow;
        CRuzaGridRow* pRow = lst.GetNext(pos);
        const CRect rectRow = pRow->m_rectRow;
        if (rectRow.IsRectEmpty()) {
            ++n;  // hidden: counted, takes no height
            continue;
        }
        // The page's top comes from its first row with a height; a hidden row has no rectangle to
        // measure from.
        if (!bTopSet) {
            nPageTop = rectRow.top;
            bTopSet = TRUE;
        }
        // With the list at 500 to 1500, nAvail is 1001. Of rows 120 high, the eighth ends at 960
        // and fits; the ninth would end at 1080 and opens the next page.
        if ((long long)rectRow.bottom - nPageTop < nAvail) {
            ++n;
            ++(pRow->IsGroup() ? nGroup : nPlain);
            continue;
        }
        if (nPlain + nGroup == 0) {
            // A row taller than the list gets a page of its own, clipped;
            // the rows after it go on.
            ++n;
            ++(pRow->IsGroup() ? nGroup : nPlain);
            closePage();
            continue;
        }
        // Closing the page clears bTopSet, so the row that did not fit is measured again from its
        // own top.
        closePage();
        pos = posRow;  // the same row starts the next page
    }
    // Pending rows make the last band; a grid without rows makes no page.
    if (n > 0) closePage();
}

int CRuzaGridPrinting::CalcPageColumns(CRuzaGridPage& page, int nLeft, int, int nRight, int) {
    // Splits one band of rows across the page width and returns the number of pages added. p is
    // the display position being placed, d and g the first and last position on the open page, f
    // the width used on it, and x how far the page starts from the first column.
    const RUZA_GRID_PRINT_INFO& info = m_grid.m_PrintState.m_info;
    const long long W = (long long)nRight - nLeft;
    page.m_nOffsetX = 0;
    page.m_nWidth = ClampToInt(W);
    // A list without width shows no column: one page per band, so that the
    // pagination ends.
    if (W <= 0) {
        page.m_nFirstColumnPos = page.m_nLastColumnPos = info.nFirstColumn;
        m_arrPages.Add(page);
        return 1;
    }
    const std::vector<int> order = PrintedColumnOrder(m_grid.m_Columns);
    const long long nTotal = m_grid.ToPrinterX(m_grid.m_Columns.GetTotalWidth());
    long long f = 0, x = 0;
    int d = info.nFirstColumn, g = d, p = d;
    int nAdded = 0;
    // Closes the open page and starts the next at p. After a cut, f turns negative by the part
    // already printed. A column of 2500 on pages of 1000 leaves f at -1001, then -2002, so that
    // the rest, 498, fits on the third page.
    auto endPage = [&](BOOL bCut) {
        const long long u = (bCut || f < 1) ? W : std::min(W, f);
        page.m_nOffsetX = ClampToInt(x);
        page.m_nWidth = ClampToInt(u + 1);
        page.m_nFirstColumnPos = d;
        page.m_nLastColumnPos = g;
        m_arrPages.Add(page);
        ++nAdded;
        f = bCut ? f - (u + 1) : 0;
        x += u;
        d = g = p;
    };
    while (p >= 0 && p < (int)order.size()) {
        const long long w = GetPrintedColumnWidth(order[(size_t)p], p);
        // A page break, or a column that would fit on a page of its own, ends the page before that
        // column. Columns of 400, 400 and 400 on a width of 1000 give pages at offsets 0 and 800.
        // The test f > 0 is vital: without it a column with a page break would end empty pages for
        // ever.
        if (f > 0 && (m_grid.IsColumnPageBreak(order[(size_t)p]) ||
                      (f + w > W && w <= W && !m_grid.CanClipColumnOnPrint(order[(size_t)p])))) {
            endPage(FALSE);
        } else {
            g = p;
            if (f + w <= W) {
                f += w;
                ++p;
            } else {
                endPage(TRUE);  // cut at the page's edge: the rest goes on the next page
            }
        }
        // The page still open when the walk ends is added below, which is why the result is nAdded
        // + 1.
        if (!(p <= info.nLastColumn && x < nTotal)) break;
    }
    page.m_nOffsetX = ClampToInt(x);
    // The last page keeps the full width, even if its columns do not fill it.
    page.m_nWidth = ClampToInt(W);
    page.m_nFirstColumnPos = d;
    page.m_nLastColumnPos = g;
    m_arrPages.Add(page);
    return nAdded + 1;
}

// ---------------------------------------------------------------- a page

void CRuzaGridPrinting::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    // Tested once here: PrintRows, PrintHeader and PrintFooter use pInfo without a test of their
    // own.
    if (pDC == NULL || pInfo == NULL) return;
    // A colour left unset (no printer fonts were made) prints in its
    // standard value for this page and is unset again after it (our choice).
    std::vector<COLORREF*> unset;
    for (const auto& [pColor, clrStandard] : PrintColorSlots())
        if (*pColor == kNoColor) {
            *pColor = clrStandard;
            unset.push_back(pColor);
        }
    PrintPageParts(pDC, pInfo);
    for (COLORREF* pColor : unset) *pColor = kNoColor;
}

// The order of the calls matters. PrintRows draws nothing but prepares the state the other parts
// read; then the page header and footer may shrink m_rectDraw, and the group-by box is placed in
// what they leave.
void CRuzaGridPrinting::PrintPageParts(CDC* pDC, CPrintInfo* pInfo) {
    HFONT hOldFont = m_grid.SelectGridFont(pDC);
    const COLORREF clrOldText = pDC->SetTextColor(m_grid.m_clrPrintText);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    m_grid.PrintRows(pDC, pInfo);
    m_grid.PrintHeader(pDC, pInfo);
    m_grid.PrintFooter(pDC, pInfo);
    const CRect& rectDraw = pInfo->m_rectDraw;
    // The box starts below the page header and is cut at the bottom of the draw rectangle when its
    // height does not fit.
    const CRect rectGroupBy(rectDraw.left, rectDraw.top, rectDraw.right,
                            ClampToInt(std::min<long long>(
                                (long long)rectDraw.top + m_grid.m_PrintState.m_nGroupByHeight, rectDraw.bottom)));
    m_grid.OnDrawGroupByBox(pDC, rectGroupBy);
    m_grid.PrintHeaderRow(pDC, pInfo);
    m_grid.PrintSelectAllArea(pDC, pInfo);
    m_grid.PrintPageRows(pDC, pInfo);
    // The DC belongs to the caller, so mode, text colour and font go back to what they were.
    pDC->SetBkMode(nOldMode);
    pDC->SetTextColor(clrOldText);
    ::SelectObject(pDC->GetSafeHdc(), hOldFont);
}

// Prepares one page: copies its entry into the print state, counts what was printed before it and
// lays out its rows. PrintPageRows does the drawing.
void CRuzaGridPrinting::PrintRows(CDC* pDC, CPrintInfo* pInfo) {
    const int nPage = (int)pInfo->m_nCurPage - 1;
    // Pages count from 1 in pInfo. A number outside the layout, 0 included, leaves the state as it
    // was.
    if (nPage < 0 || nPage >= m_arrPages.GetSize()) return;
    const CRuzaGridPage page = m_arrPages[nPage];
    RUZA_GRID_PRINT_INFO& info = m_grid.m_PrintState.m_info;
    const int nFirst = std::max(0, info.nFirstRow);
    const int nGroupsBefore = m_grid.GetGroupRowCountInRange(0, nFirst, TRUE);
    long long nRowsBefore = (long long)m_grid.GetRowCountInRange(0, nFirst, TRUE) - nGroupsBefore;
    long long nGroupRowsBefore = nGroupsBefore;
    for (int i = 0; i < nPage; ++i) {
        // Pages side by side repeat the same rows, so just the leftmost page of a band counts.
        // With bands of 8 rows on two pages each, the third page has 8 rows before it and not 16.
        if (m_arrPages[i].m_nOffsetX != 0) continue;
        nRowsBefore += m_arrPages[i].m_nRows;
        nGroupRowsBefore += m_arrPages[i].m_nGroupRows;
    }
    info.nRowsBefore = ClampToInt(nRowsBefore);
    info.nGroupRowsBefore = ClampToInt(nGroupRowsBefore);
    info.nCurPage = (int)std::min<UINT>(pInfo->m_nCurPage, INT_MAX);
    info.nPageFirstRow = page.m_nFirstRow;
    info.nPageRows = page.m_nRows;
    info.nPageGroupRows = page.m_nGroupRows;
    info.nPageTotalRows = page.m_nTotalRows;
    info.nPageWidth = page.m_nWidth;
    info.nPageFirstColumnPos = page.m_nFirstColumnPos;
    info.nPageLastColumnPos = page.m_nLastColumnPos;
    // Worked out again from the DC at hand, which need not be the one the pages were cut with.
    info.nScaleX = std::max(1, ::MulDiv(1, PrinterDpi(pDC, LOGPIXELSX), PrintScreenDpi(LOGPIXELSX)));
    info.nScaleY = std::max(1, ::MulDiv(1, PrinterDpi(pDC, LOGPIXELSY), PrintScreenDpi(LOGPIXELSY)));
    // Counts with nominal row heights: 2 group rows of 150 and 8 rows of 120 give 1260.
    m_grid.m_PrintState.m_nOffsetY = ClampToInt(nGroupRowsBefore * m_grid.m_PrintState.m_nLargeRowHeight +
                                         nRowsBefore * m_grid.m_PrintState.m_nRowHeight);
    m_grid.m_PrintState.m_nOffsetX = page.m_nOffsetX;
    // Virtual rows do not exist yet at this point; PrintPageRows creates and places them one by
    // one.
    if (m_grid.m_bVirtualMode) return;
    LayoutPrintedPageRows(page);
}

POSITION CRuzaGridPrinting::GetPrintedPageFirstPos(int nPage, int nFirstRow) const {
    const CRuzaGridRowList& lst = m_grid.GetWalkedRows();
    // Positions taken before rows were added or removed are not used.
    if (m_dwPrintPagesVersion == m_grid.m_dwRowSetVersion && nPage >= 0 &&
        (size_t)nPage < m_vecPrintPageFirstPos.size() && m_vecPrintPageFirstPos[(size_t)nPage] != NULL)
        return m_vecPrintPageFirstPos[(size_t)nPage];
    // The slow way, stepping through the list from its head. It gives NULL when the list has fewer
    // rows.
    return lst.FindIndex(nFirstRow);
}

void CRuzaGridPrinting::LayoutPrintedPageRows(const CRuzaGridPage& page) {
    // Only the page's rows are laid out, from the list top, so that a page
    // costs the same in a long grid; rows of merged areas that reach past
    // the page are placed around it (above and below) so the areas span
    // their real rows.
    const CRuzaGridRowList& lst = m_grid.GetWalkedRows();
    const int nTop = (int)CRect(m_grid.m_PrintState.m_rectList).top - 1;
    // Relies on nCurPage, which PrintRows has set just before. Without a first row there is
    // nothing to lay out.
    POSITION posFirst = GetPrintedPageFirstPos(m_grid.m_PrintState.m_info.nCurPage - 1, page.m_nFirstRow);
    if (posFirst == NULL) return;
    m_grid.m_lstMergedToUpdate.RemoveAll();
    int nMergedTop = page.m_nFirstRow;
    long long nMergedBottom = (long long)page.m_nFirstRow + page.m_nTotalRows - 1;
    // Widens the range of rows to cover the merged areas a row belongs to. For a page with rows 10
    // to 19 and an area from 8 to 21, rows 8, 9, 20 and 21 are laid out too. Normalizing works on
    // a copy and makes top and bottom comparable.
    auto noteMerged = [&](CRuzaGridRow* pRow) {
        for (INT_PTR i = 0; i < pRow->m_arrItems.GetSize(); ++i) {
            CRuzaGridMergedCells* pMerged = pRow->m_arrItems[i]->GetMergedCells();
            if (pMerged == NULL) continue;
            CRuzaGridRange range = pMerged->GetRange();
            range.Normalize();
            nMergedTop = std::min(nMergedTop, range.m_nTop);
            nMergedBottom = std::max<long long>(nMergedBottom, range.m_nBottom);
        }
    };
    int y = nTop;
    // Set before the walk, so that the row counter starts at the page's first row and not where an
    // earlier page left it.
    m_grid.m_PrintState.m_nRow = page.m_nFirstRow;
    POSITION pos = posFirst;
    for (int i = 0; i < page.m_nTotalRows && pos != NULL; ++i) {
        CRuzaGridRow* pRow = lst.GetNext(pos);
        pRow->Reposition(y);
        noteMerged(pRow);
    }
    // Below the page: the rest of the areas that start on it.
    long long nIndex = (long long)page.m_nFirstRow + page.m_nTotalRows;
    // pos and y carry on from the loop above, so these rows follow straight below the page's last
    // one.
    for (; pos != NULL && nIndex <= nMergedBottom; ++nIndex) lst.GetNext(pos)->Reposition(y);
    // Above the page: measured first, then placed to end at the list top.
    nMergedTop = std::max(0, nMergedTop);
    if (nMergedTop < page.m_nFirstRow) {
        // The first pass starts at 0 just to learn the total height; the second gives the rows
        // their final places. Two rows of 120 measure 240, so with nTop at 499 they start at 259
        // and end where the page begins.
        int yMeasure = 0;
        m_grid.m_PrintState.m_nRow = nMergedTop;
        POSITION posAbove = lst.FindIndex(nMergedTop);
        for (int i = nMergedTop; i < page.m_nFirstRow && posAbove != NULL; ++i)
            lst.GetNext(posAbove)->Reposition(yMeasure);
        int yAbove = ClampToInt((long long)nTop - yMeasure);
        m_grid.m_PrintState.m_nRow = nMergedTop;
        posAbove = lst.FindIndex(nMergedTop);
        for (int i = nMergedTop; i < page.m_nFirstRow && posAbove != NULL; ++i)
            lst.GetNext(posAbove)->Reposition(yAbove);
    }
    // Must come last, because the merged areas are built from the rectangles of rows on, above and
    // below the page.
    m_grid.LayoutMergedItems();
}

void CRuzaGridPrinting::PrintHeader(CDC* pDC, CPrintInfo* pInfo) {
    CRect rect(0, 0, 0, 0);
    // When the hook answers FALSE, the draw rectangle stays as it is.
    if (!m_grid.OnPrintPageHeader(pDC, pInfo, &rect)) return;
    // The top only moves down, and not past the bottom. The list and header areas were fixed in
    // PreparePrinting and do not follow.
    if (rect.bottom > pInfo->m_rectDraw.top)
        pInfo->m_rectDraw.top = std::min(rect.bottom, pInfo->m_rectDraw.bottom);
}

void CRuzaGridPrinting::PrintFooter(CDC* pDC, CPrintInfo* pInfo) {
    CRect rect(0, 0, 0, 0);
    if (!m_grid.OnPrintPageFooter(pDC, pInfo, &rect)) return;
    // The mirror of PrintHeader: the bottom only moves up, and stops at the top edge.
    if (rect.top < pInfo->m_rectDraw.bottom)
        pInfo->m_rectDraw.bottom = std::max(rect.top, pInfo->m_rectDraw.top);
}

// Draws the column headers of the page at hand, with the page offset and width that PrintRows took
// over.
void CRuzaGridPrinting::PrintHeaderRow(CDC* pDC, CPrintInfo*) {
    const CRect rectHeader(m_grid.m_PrintState.m_rectHeader);
    if (rectHeader.IsRectEmpty()) return;
    const RUZA_GRID_PRINT_INFO& info = m_grid.m_PrintState.m_info;
    const CRect rectList(m_grid.m_PrintState.m_rectList);
    const COLORREF clrOldText = pDC->GetTextColor();
    pDC->FillSolidRect(rectHeader, m_grid.m_clrPrintHeaderBG);
    CPen pen(PS_SOLID, std::max(1, info.nScaleX), m_grid.m_clrPrintHeader);
    CPen* pOldPen = pDC->SelectObject(&pen);
    const long long nPageRight = (long long)rectList.left + info.nPageWidth;
    // The walk starts left of the list by the page's offset, so columns of earlier pages fall
    // outside. With the list at 300 and an offset of 800, it starts at -500, and the third column
    // of 400 lands at 300.
    long long x = (long long)rectList.left - m_grid.m_PrintState.m_nOffsetX;
    const std::vector<int> order = PrintedColumnOrder(m_grid.m_Columns);
    for (size_t p = 0; p < order.size(); ++p) {
        const long long w = GetPrintedColumnWidth(order[p], (int)p);
        if (w > 0) {
            const CRect rectColumn(ClampToInt(x), rectHeader.top, ClampToInt(x + w), rectHeader.bottom);
            // PrintColumn gets both the whole column and the part seen on this page, because a
            // column cut between two pages still has its full width.
            CRect rectVisible = rectColumn;
            rectVisible.left = std::max(rectVisible.left, rectHeader.left);
            rectVisible.right =
                ClampToInt(std::min<long long>({(long long)rectVisible.right, rectHeader.right, nPageRight}));
            if (rectVisible.right > rectVisible.left) {
                pDC->FillSolidRect(rectVisible, m_grid.m_clrPrintHeaderBG);
                m_grid.m_Columns.PrintColumn(pDC, order[p], rectColumn, rectVisible);
            }
        }
        // Columns that are not seen count as well, or the later ones would slide to the left.
        x += w;
    }
    // The outline follows the columns and not the whole header area: l and r are the ends of what
    // is seen. The closing line on the right is left out when the columns end outside the header.
    const long long l = std::max<long long>(rectHeader.left, (long long)rectList.left - m_grid.m_PrintState.m_nOffsetX);
    const long long r = std::min<long long>({x, (long long)rectHeader.right, nPageRight});
    if (x >= rectHeader.left && x <= rectHeader.right) {
        pDC->MoveTo(ClampToInt(r), rectHeader.top);
        pDC->LineTo(ClampToInt(r), rectHeader.bottom);
    }
    if (r > l) {
        pDC->MoveTo(ClampToInt(l), rectHeader.top);
        pDC->LineTo(ClampToInt(r), rectHeader.top);
        pDC->MoveTo(ClampToInt(l), rectHeader.bottom);
        pDC->LineTo(ClampToInt(r), rectHeader.bottom);
    }
    // The pen is destroyed at the end of the function and must not be selected in the DC by then.
    pDC->SelectObject(pOldPen);
    pDC->SetTextColor(clrOldText);
}

void CRuzaGridPrinting::PrintSelectAllArea(CDC* pDC, CPrintInfo*) {
    const CRect rect(m_grid.m_PrintState.m_rectSelectAllArea);
    if (rect.IsRectEmpty()) return;
    pDC->FillSolidRect(rect, m_grid.m_clrPrintHeaderBG);
    // The pen grows with the scale, so that a line looks about as thick on paper as one pixel on
    // the screen.
    CPen pen(PS_SOLID, std::max(1, m_grid.m_PrintState.m_info.nScaleX), m_grid.m_clrPrintHeader);
    CPen* pOldPen = pDC->SelectObject(&pen);
    DrawPrintFrame(pDC, rect);
    pDC->SelectObject(pOldPen);
}

// Prints the rows of the page that PrintRows has prepared. The clip is set before the first row,
// because PrintRow reads it from the state.
void CRuzaGridPrinting::PrintPageRows(CDC* pDC, CPrintInfo* pInfo) {
    RUZA_GRID_PRINT_INFO& info = m_grid.m_PrintState.m_info;
    const CRect rectList(m_grid.m_PrintState.m_rectList);
    CPen pen(PS_SOLID, std::max(1, info.nScaleX), m_grid.m_clrPrintLine);
    CPen* pOldPen = pDC->SelectObject(&pen);

    // The rows' real bottom: multi-line rows are taller than the nominal
    // height, so the clip follows the rows as laid out.
    long long nRowsBottom = rectList.top;
    long long nColumnsRight = (long long)rectList.left - m_grid.m_PrintState.m_nOffsetX;
    const std::vector<int> order = PrintedColumnOrder(m_grid.m_Columns);
    // The right end of the printed columns, including those beyond this page; SetPrintClip cuts it
    // to the page.
    for (size_t p = 0; p < order.size(); ++p) nColumnsRight += GetPrintedColumnWidth(order[p], (int)p);
    m_grid.m_lstMergedToDraw.RemoveAll();

    if (m_grid.m_bVirtualMode) {
        // Virtual rows share one height, so the bottom follows from their count: 8 rows of 120
        // below 500 end at 1460, or at the list's bottom if that is higher up.
        nRowsBottom = std::min<long long>(
            (long long)rectList.top + (long long)info.nPageTotalRows * m_grid.m_PrintState.m_nRowHeight,
            rectList.bottom);
        SetPrintClip(nColumnsRight, nRowsBottom);
        for (int j = 0; j < info.nPageTotalRows; ++j) {
            const int nIndex = info.nPageFirstRow + j;
            // A band that spans several pages asks for the same rows again; the cache gives back
            // those already made.
            CRuzaGridRow* pRow = m_grid.m_PrintState.m_cacheRows.Lookup(nIndex);
            if (pRow == NULL) {
                pRow = m_grid.CreateVirtualRow(nIndex);
                if (pRow == NULL) break;
                if (!m_grid.m_PrintState.m_cacheRows.Add(nIndex, pRow)) {
                    // A row that the cache did not take has no owner, so it is deleted here.
                    delete pRow;
                    break;  // the rest of the page stays empty
                }
            }
            m_grid.m_PrintState.m_nRow = nIndex;
            // Reckoned from the row's place on the page and not from the row before it: the third
            // row of 120 below 500 starts at 500 + 240 - 1 = 739.
            int y = ClampToInt((long long)rectList.top + (long long)j * m_grid.m_PrintState.m_nRowHeight - 1);
            pRow->Reposition(y);
            // FALSE means that the row starts below the list, so those after it need not be tried.
            if (!m_grid.PrintRow(pDC, pInfo, pRow)) break;
            m_grid.PrintRowHeader(pDC, pInfo, pRow);
        }
    } else {
        const CRuzaGridRowList& lst = m_grid.GetWalkedRows();
        POSITION posFirst = GetPrintedPageFirstPos(info.nCurPage - 1, info.nPageFirstRow);
        POSITION pos = posFirst;
        // A first walk just to find the lowest row, because the clip must be known before anything
        // is drawn. Hidden rows have an empty rectangle and are passed over.
        for (int i = 0; i < info.nPageTotalRows && pos != NULL; ++i) {
            const CRuzaGridRow* pRow = lst.GetNext(pos);
            if (!pRow->m_rectRow.IsRectEmpty()) nRowsBottom = std::max<long long>(nRowsBottom, pRow->m_rectRow.bottom);
        }
        nRowsBottom = std::min<long long>(nRowsBottom, rectList.bottom);
        SetPrintClip(nColumnsRight, nRowsBottom);
        pos = posFirst;
        for (int i = 0; i < info.nPageTotalRows && pos != NULL; ++i) {
            CRuzaGridRow* pRow = lst.GetNext(pos);
            if (!m_grid.PrintRow(pDC, pInfo, pRow)) break;
            m_grid.PrintRowHeader(pDC, pInfo, pRow);
        }
    }
    // Comes after the rows, so that merged areas are painted over the cells they cover.
    m_grid.DrawMergedItems(pDC);
    pDC->SelectObject(pOldPen);
}

// Stores the rectangle in info.rectClip and sets no clip region in the DC, so drawing code has to
// intersect with it itself.
void CRuzaGridPrinting::SetPrintClip(long long nColumnsRight, long long nRowsBottom) {
    RUZA_GRID_PRINT_INFO& info = m_grid.m_PrintState.m_info;
    const CRect rectList(m_grid.m_PrintState.m_rectList);
    CRect rectClip(ClampToInt((long long)rectList.left - m_grid.m_PrintState.m_nOffsetX), rectList.top,
                   ClampToInt(std::min<long long>(nColumnsRight, (long long)rectList.left + info.nPageWidth)),
                   ClampToInt(nRowsBottom));
    // IntersectRect needs ordered edges. If nothing of the columns lies in the list, the clip
    // becomes empty and the fills in PrintRow are skipped.
    rectClip.NormalizeRect();
    if (!rectClip.IntersectRect(rectClip, rectList)) rectClip.SetRectEmpty();
    info.rectClip = rectClip;
}

// FALSE stops the page: the row starts below the list, and so do those after it. Rows that are
// hidden, missing or above the list are passed over with TRUE.
BOOL CRuzaGridPrinting::PrintRow(CDC* pDC, CPrintInfo*, CRuzaGridRow* pRow) {
    if (pRow == NULL) return TRUE;
    const CRect rectRow = pRow->m_rectRow;
    const CRect rectList(m_grid.m_PrintState.m_rectList);
    if (rectRow.IsRectEmpty()) return TRUE;
    if (rectRow.top >= rectList.bottom) return FALSE;
    if (rectRow.bottom < rectList.top) return TRUE;
    const RUZA_GRID_PRINT_INFO& info = m_grid.m_PrintState.m_info;
    const CRect rectClip(info.rectClip);
    const int nScaleX = std::max(1, info.nScaleX);
    const int nScaleY = std::max(1, info.nScaleY);
    // Sorted rows without grouping are printed flat. Otherwise the indent grows with the level:
    // level 2, 10 pixels per level and a scale of 6 give 120.
    const BOOL bFlatSorted = m_grid.IsSorting() && !m_grid.IsGrouping();
    const long long nIndent =
        bFlatSorted ? 0 : (long long)pRow->GetHierarchyLevel() * m_grid.GetHierarchyLevelOffset() * nScaleX;

    // The strip left of the name, moved down by one scaled pixel so that the line above it stays
    // visible.
    CRect rectIndent(
        rectRow.left, ClampToInt((long long)rectRow.top + nScaleY),
        ClampToInt((long long)rectRow.left + (long long)m_grid.GetExtraHierarchyOffset() * nScaleX + nIndent),
        ClampToInt((long long)rectRow.bottom + nScaleY));
    if (rectIndent.IntersectRect(rectIndent, rectList)) pDC->FillSolidRect(rectIndent, m_grid.m_clrPrintLeftOffset);

    const long long nNameLeft =
        (long long)rectRow.left + (long long)m_grid.GetExtraHierarchyOffset() * nScaleX + nIndent;
    // A row without values has no cells to paint it, so its background is filled here.
    if (!pRow->HasValueField()) {
        CRect rectFill(ClampToInt(nNameLeft), ClampToInt((long long)rectRow.top + nScaleY), rectRow.right,
                       rectRow.bottom);
        if (rectFill.IntersectRect(rectFill, rectClip)) pDC->FillSolidRect(rectFill, m_grid.m_clrPrintGroupBG);
        if (pRow->IsGroup()) {
            // The line under a group is two scaled pixels high, 12 printer pixels at a scale of 6,
            // and lies inside the row.
            CRect rectLine(ClampToInt(nNameLeft), ClampToInt((long long)rectRow.bottom - 2LL * nScaleY), rectRow.right,
                           rectRow.bottom);
            if (rectLine.IntersectRect(rectLine, rectClip)) pDC->FillSolidRect(rectLine, m_grid.m_clrPrintGroup);
        }
    }
    CRect rectName(ClampToInt(nNameLeft), rectRow.top, rectRow.right, rectRow.bottom);
    if (pRow->IsGroup() && !bFlatSorted) {
        CRect rectButton(ClampToInt((long long)rectRow.left + nIndent), rectRow.top,
                         ClampToInt((long long)rectRow.left + nIndent + m_grid.m_PrintState.m_nButtonWidth),
                         rectRow.bottom);
        if (rectButton.IntersectRect(rectButton, rectClip) && !rectButton.IsRectEmpty())
            pRow->OnDrawExpandBox(pDC, rectButton);
        // The name starts after the room for the button, even when the button itself falls outside
        // the clip.
        rectName.left = ClampToInt((long long)rectRow.left + nIndent + m_grid.m_PrintState.m_nButtonWidth);
    }
    if (rectRow.Width() > 0) {
        HGDIOBJ hOldFont = NULL;
        if (pRow->IsGroup() && m_grid.m_hPrintFontBold != NULL)
            hOldFont = ::SelectObject(pDC->GetSafeHdc(), m_grid.m_hPrintFontBold);
        pRow->OnPrintName(pDC, rectName);
        // The old font must be back before the items are printed, or a later row would be bold as
        // well.
        if (hOldFont != NULL) ::SelectObject(pDC->GetSafeHdc(), hOldFont);
    }
    if (pRow->HasValueField()) pRow->OnPrintItems(pDC, rectRow);
    return TRUE;
}

void CRuzaGridPrinting::PrintRowHeader(CDC* pDC, CPrintInfo* pInfo, CRuzaGridRow* pRow) {
    if (pRow == NULL) return;
    const CRect rectRowHeader(m_grid.m_PrintState.m_rectRowHeader);
    CRect rectCell(rectRowHeader.left, pRow->m_rectRow.top, rectRowHeader.right, pRow->m_rectRow.bottom);
    // Ordered edges are needed for the intersection below.
    rectCell.NormalizeRect();
    CRect rect;
    if (!rect.IntersectRect(rectCell, rectRowHeader)) return;
    pDC->FillSolidRect(rect, m_grid.m_clrPrintHeaderBG);
    CPen pen(PS_SOLID, std::max(1, m_grid.m_PrintState.m_info.nScaleX), m_grid.m_clrPrintHeader);
    CPen* pOldPen = pDC->SelectObject(&pen);
    DrawPrintFrame(pDC, rect);
    pDC->SelectObject(pOldPen);
    // The number gets the uncut cell, so it is placed by the row's real height even when the row
    // is clipped.
    if (m_grid.m_bLineNumbers) m_grid.PrintLineNumber(pDC, pInfo, pRow, rectCell);
}

void CRuzaGridPrinting::PrintLineNumber(CDC* pDC, CPrintInfo*, CRuzaGridRow* pRow, CRect rect) {
    if (pRow == NULL) return;
    const int nScaleX = std::max(1, m_grid.m_PrintState.m_info.nScaleX);
    CString strText;
    // Row ids count from 0 and the printed numbers from 1. A row with a negative id keeps an empty
    // text.
    if (pRow->GetRowId() >= 0) strText.Format(L"%d", pRow->GetRowId() + 1);
    CRect rectText = rect;
    rectText.DeflateRect(kLineNumberInset * nScaleX, 0);
    CRect rectClip;
    if (!rectClip.IntersectRect(rectText, CRect(m_grid.m_PrintState.m_rectRowHeader))) return;
    // Rows of several lines have the number near the top, 18 printer pixels down at a scale of 6.
    int nOffset = kLineNumberInset * nScaleX;
    if (pRow->GetLinesNumber() <= 1) {
        TEXTMETRIC tm = {};
        pDC->GetTextMetrics(&tm);
        const CSize size = pDC->GetTextExtent(strText);
        // In a single-line row the number is centred, moved down by half the descent: height 120,
        // text 80 and descent 16 give (120 + 16 - 80) / 2 = 28.
        nOffset = (rect.Height() + tm.tmDescent - size.cy) / 2;
    }
    const UINT nOldAlign = pDC->SetTextAlign(TA_LEFT | TA_TOP);
    // ETO_CLIPPED keeps a long number inside the row header, so it does not run into the first
    // column.
    pDC->ExtTextOut(rectText.left, rect.top + nOffset, ETO_CLIPPED, rectClip, strText, NULL);
    pDC->SetTextAlign(nOldAlign);
}
