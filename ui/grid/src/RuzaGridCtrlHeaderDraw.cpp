// The grid's header-like parts: the column header row and its items, the
// select-all corner, the row-header cells with the current-row marker or
// the row number, the filter bar band, the group-by box with its column
// buttons, and header-style content of a derived grid's own cells.
#include "ui/grid/RuzaGridCtrl.h"

#include "ui/foundation/RuzaIntMath.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/grid/RuzaGridHeaderDrawParams.h"
#include "ui/grid/RuzaGridHeaderItem.h"
#include "ui/grid/RuzaGridRow.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>

namespace {

// Margins of the header items and of the group-by box items.
constexpr int kHeaderTextMargin = 5;
constexpr int kHeaderArrowMargin = 5;
constexpr int kGroupByTextMargin = 3;
// The group-by box: the first item's offset, an item's padding around its
// name, the step between items and the connector line.
constexpr int kGroupByLeft = 9;
// On screen and on paper this offset passes through ToPrinterY in DrawGroupByItems, so the value
// is a base figure that gets scaled there.
constexpr int kGroupByTop = 7;
// Added to the measured name width, so with unscaled units a name 60 wide makes an item 112 wide
// before it is cut at the edge of the box.
constexpr int kGroupByItemPad = 49 + 3;
constexpr int kGroupByItemExtraHeight = 3;
constexpr int kGroupByGap = 4;
constexpr int kGroupByStepDown = 10;
constexpr int kGroupByConnectorDown = 4;
constexpr int kGroupByConnectorRight = 10;
constexpr int kGroupByPromptMargin = 5;
constexpr int kGroupByPromptPad = 3;
constexpr UINT kGroupByPromptId = 17064;
// The select-all marker sits this far inside the corner.
constexpr int kSelectAllMarkerInset = 5;
// Line numbers and printed header text.
constexpr int kLineNumberMargin = 3;
constexpr int kPrintHeaderMargin = 3;
constexpr int kPrintArrowInset = 5;
// A sort arrow is this much shorter than it is wide, on each side.
constexpr double kSortArrowSlant = 0.134;
// Menu glyphs printed for the sort arrows.
constexpr int kGlyphSortUp = 7;
constexpr int kGlyphSortDown = 0;

CRuzaVisualManager& HeaderLook() { return *CRuzaVisualManager::GetInstance(); }

// A header item's text flags, drawn or printed: a group-by item is one line
// to the left; a column's follows its alignment and line setting.
UINT HeaderItemTextFormat(const RUZA_GRID_HEADER_ITEM* pItem) {
    // DT_NOPREFIX keeps an ampersand in a column name as a plain character instead of turning it
    // into an underline.
    UINT nFormat = DT_NOPREFIX | DT_END_ELLIPSIS;
    if (!pItem->bGroupByItem) {
        if (pItem->dwAlign & RUZA_GRID_HEADER_ITEM::kAlignCenter)
            nFormat |= DT_CENTER;
        else if (pItem->dwAlign & RUZA_GRID_HEADER_ITEM::kAlignRight)
            nFormat |= DT_RIGHT;
    }
    // The multi-line setting is overruled for a group-by item, because the height that
    // DrawGroupByItems gives it does not grow with wrapped text.
    return nFormat | (pItem->bMultiLine && !pItem->bGroupByItem ? DT_WORDBREAK : DT_SINGLELINE);
}

}  // namespace

// ---------------------------------------------------------------- the header row

void CRuzaGridCtrl::OnDrawHeader(CDC* pDC) {
    // An empty header rectangle means there is no header row to draw, so neither the background
    // nor the columns are touched.
    if (m_layout.GetHeaderRect().IsRectEmpty()) return;
    OnFillHeaderBackground(pDC, m_layout.GetHeaderRect());
    const int nCount = m_Columns.GetColumnCount();
    const BOOL bFrozen = m_Columns.GetFrozenColumns() > 0;
    // The loop makes one pass beyond the last column. With 3 columns i runs from 0 to 3, and the
    // pass with i equal to 3 skips the visibility test, since that index names no column.
    for (int i = 0; i <= nCount; ++i) {
        if (i < nCount && !m_Columns.IsColumnVisible(i)) continue;
        CRect rect;
        m_Columns.GetColumnRect(i, rect);
        // Without horizontal scrolling no column can slide over the frozen ones, so the clip work
        // below is left out.
        if (m_layout.GetHorzOffset() == 0) {
            m_Columns.DrawColumn(pDC, i, rect, kHeaderTextMargin, kHeaderArrowMargin, FALSE, FALSE, FALSE);
            continue;
        }
        // Scrolled headers never paint over the frozen ones.
        CRect rectClip = m_layout.GetHeaderRect();
        // With the list starting at 0, frozen columns 120 wide and a header ending at 500, a
        // scrolled column may paint from 120 to 500. If the frozen columns are wider than the
        // header, the minimum stops the left edge at the right edge, which leaves an empty clip
        // instead of an inverted one.
        if (bFrozen && !m_Columns.IsColumnFrozen(i))
            rectClip.left = std::min<long>(
                rectClip.right, ClampToInt((long long)m_layout.GetListRect().left + m_Columns.GetFrozenWidth()));
        // IntersectClipRect can only shrink the clip, so the state is saved and restored around
        // the column. Otherwise the narrower clip of a scrolled column would carry over to the
        // columns drawn after it.
        const int nSaved = pDC->SaveDC();
        pDC->IntersectClipRect(rectClip);
        m_Columns.DrawColumn(pDC, i, rect, kHeaderTextMargin, kHeaderArrowMargin, FALSE, FALSE, FALSE);
        pDC->RestoreDC(nSaved);
    }
}

// The grid's own header colours come first, and the visual manager fills the band when Draw
// returns FALSE. The same fallback is used for the parts in OnFillHeaderPart and OnDrawHeaderPart.
void CRuzaGridCtrl::OnFillHeaderBackground(CDC* pDC, CRect rect) {
    if (!m_ColorData.m_HeaderColors.Draw(pDC, rect)) HeaderLook().OnFillGridRowHeaderBackground(this, pDC, rect);
}

// Draws the frame of one column header through OnDrawHeaderPart. There is no OnFillHeaderPart call
// here, because that method has no branch for columns. A column of -1 is accepted and can be
// neither pressed nor hot.
void CRuzaGridCtrl::OnDrawHeaderItem(CDC* pDC, CRect rect, int nColumn) {
    CRuzaGridHeaderDrawParams params;
    params.m_nKind = CRuzaGridHeaderDrawParams::kColumnHeader;
    // The kind has to be set before this call, since GetHeaderPartBorders reads it to choose the
    // borders.
    GetHeaderPartBorders(params.m_rectInnerBorders, params.m_rectOuterBorders, params);
    params.m_rect = rect;
    params.m_nColumn = nColumn;
    params.m_bSelected = IsColumnSelected(nColumn, FALSE);
    // Pressed wins over hot, and a header being dragged loses its pressed look: once
    // m_nDraggedHeaderColumn is 0 or more, the test fails and the column can at most be hot.
    if (nColumn == m_nHeaderPressedColumn && m_nHeaderPressedColumn != -1 && m_nDraggedHeaderColumn < 0)
        params.m_nState = CRuzaGridHeaderDrawParams::kPressed;
    else if (nColumn == m_Columns.GetHighlightColumn() && nColumn != -1)
        params.m_nState = CRuzaGridHeaderDrawParams::kHot;
    OnDrawHeaderPart(pDC, params);
}

void CRuzaGridCtrl::OnDrawSortArrow(CDC* pDC, CRect rect, BOOL bAscending) {
    HeaderLook().OnDrawGridHeaderSortArrow(this, pDC, rect, bAscending);
}

// ---------------------------------------------------------------- corner and row headers

void CRuzaGridCtrl::OnDrawSelectAllArea(CDC* pDC) {
    if (m_layout.GetSelectAllAreaRect().IsRectEmpty()) return;
    CRuzaGridHeaderDrawParams params;
    params.m_nKind = CRuzaGridHeaderDrawParams::kSelectAllArea;
    GetHeaderPartBorders(params.m_rectInnerBorders, params.m_rectOuterBorders, params);
    params.m_rect = m_layout.GetSelectAllAreaRect();
    params.m_bSelected = IsAllSelected();
    // The fill comes before the frame and the marker, which would otherwise be painted over.
    OnFillHeaderPart(pDC, params);
    OnDrawHeaderPart(pDC, params);
}

// Draws the header cell beside one row. The cell takes its horizontal extent from the row header
// area and its vertical extent from the row, so the row's rectangle must be up to date before the
// call.
void CRuzaGridCtrl::OnDrawRowHeaderItem(CDC* pDC, CRuzaGridRow* pRow) {
    if (m_layout.GetRowHeaderRect().IsRectEmpty() || pRow == NULL) return;
    CRuzaGridHeaderDrawParams params;
    params.m_nKind = CRuzaGridHeaderDrawParams::kRowHeader;
    GetHeaderPartBorders(params.m_rectInnerBorders, params.m_rectOuterBorders, params);
    params.m_rect = m_layout.GetRowHeaderRect();
    params.m_rect.top = pRow->GetRect().top;
    params.m_rect.bottom = pRow->GetRect().bottom;
    params.m_pRow = pRow;
    params.m_bSelected = IsRowSelected(pRow->m_nRowId, FALSE);

    // The clip is the cell grown by its outer borders. With the borders 0, 0, 0, 1 a row from 40
    // to 60 may paint from 40 to 61, which leaves room for the line below the cell.
    CRect rectClip = params.m_rect;
    rectClip.left -= params.m_rectOuterBorders.left;
    rectClip.top -= params.m_rectOuterBorders.top;
    rectClip.right += params.m_rectOuterBorders.right;
    rectClip.bottom += params.m_rectOuterBorders.bottom;
    rectClip.NormalizeRect();
    // A row scrolled partly out of view is cut at the row header area, so it cannot paint over the
    // column header. A row wholly outside gives an empty intersection and is skipped.
    if (!rectClip.IntersectRect(rectClip, m_layout.GetRowHeaderRect())) return;
    const int nSaved = pDC->SaveDC();
    pDC->IntersectClipRect(rectClip);
    OnFillHeaderPart(pDC, params);
    OnDrawHeaderPart(pDC, params);
    // The marker and the row number share the same space, so the marker is left out while line
    // numbers are on. It comes last to lie on top of the filled cell.
    if (m_bRowMarker && m_bRowHeader && !m_bLineNumbers && pRow == GetCurSel()) pRow->OnDrawRowMarker(pDC, params.m_rect);
    pDC->RestoreDC(nSaved);
    // The grid's clip region, if there is one, is selected again after the restore, so that
    // drawing after this row starts from that region.
    if (m_rgnClip.GetSafeHandle() != NULL) pDC->SelectClipRgn(&m_rgnClip);
}

// Gives the borders of a header part in the order left, top, right, bottom. The inner ones lie
// within the part's rectangle and the outer ones outside it, and callers add the outer ones to
// their clip.
void CRuzaGridCtrl::GetHeaderPartBorders(CRect& rectInner, CRect& rectOuter, const CRuzaGridHeaderDrawParams& params) {
    rectInner.SetRectEmpty();
    rectOuter.SetRectEmpty();
    // The test is a range over the kind values, so it depends on their order in the enumeration. A
    // kind outside the range keeps empty borders.
    if (params.m_nKind < CRuzaGridHeaderDrawParams::kColumnHeader ||
        params.m_nKind > CRuzaGridHeaderDrawParams::kSelectAllArea)
        return;
    rectInner.SetRect(1, 1, 1, 0);
    // The bottom line is counted as an outer border, one unit below the rectangle, which is why
    // the inner bottom border is 0.
    rectOuter.SetRect(0, 0, 0, 1);
}

// Fills the background of a row header or of the corner. A column header matches neither branch
// and is left alone, as OnDrawHeader has already filled the whole band behind the columns.
void CRuzaGridCtrl::OnFillHeaderPart(CDC* pDC, CRuzaGridHeaderDrawParams& params) {
    if (params.IsRow()) {
        if (!m_ColorData.m_HeaderColors.Draw(pDC, params.m_rect))
            HeaderLook().OnFillGridHeaderBackground(this, pDC, params.m_rect);
    } else if (params.IsSelectAllArea()) {
        if (!m_ColorData.m_HeaderColors.Draw(pDC, params.m_rect))
            HeaderLook().OnFillGridSelectAllAreaBackground(this, pDC, params.m_rect,
                                                           params.m_nState == CRuzaGridHeaderDrawParams::kPressed);
    }
}

void CRuzaGridCtrl::OnDrawHeaderPart(CDC* pDC, CRuzaGridHeaderDrawParams& params) {
    // The selection colours replace the header colours just when they have a fill of their own.
    // With no selection fill set, a selected part looks like an unselected one here.
    const RUZA_GRID_COLOR_DATA::ColorData& block =
        params.m_bSelected && m_ColorData.m_HeaderSelColors.m_clrFill != kNoColor ? m_ColorData.m_HeaderSelColors
                                                                                  : m_ColorData.m_HeaderColors;
    const BOOL bPressed = params.m_nState == CRuzaGridHeaderDrawParams::kPressed;
    CRuzaVisualManager& look = HeaderLook();
    // The hot state is not an argument of the visual manager calls below, so it is held in a
    // member while this part is drawn. It is cleared at the end, and an early return added in
    // between would leave it set for later parts.
    m_bHeaderPartHot = params.m_nState == CRuzaGridHeaderDrawParams::kHot;
    if (params.IsColumn()) {
        if (!block.Draw(pDC, params.m_rect)) look.OnDrawGridHeaderItemBorder(this, pDC, params.m_rect, bPressed);
    } else if (params.IsRow()) {
        if (!block.Draw(pDC, params.m_rect)) look.OnDrawGridRowHeaderItemBorder(this, pDC, params.m_rect, bPressed);
        // The number goes on after the cell's border and background, so that they do not cover it.
        // The filter bar also draws with the row kind but sets no row, and the NULL test covers
        // that case.
        if (m_bLineNumbers && params.m_pRow != NULL)
            OnDrawLineNumber(pDC, params.m_pRow, params.m_rect, params.m_bSelected, bPressed);
    } else if (params.IsSelectAllArea()) {
        if (!block.Draw(pDC, params.m_rect)) look.OnDrawGridSelectAllAreaBorder(this, pDC, params.m_rect, bPressed);
        if (m_bDrawSelectAllMarker) {
            CRect rect = params.m_rect;
            rect.DeflateRect(kSelectAllMarkerInset, kSelectAllMarkerInset);
            int nSide = std::min(rect.Width(), rect.Height());
            // The marker is a square no larger than the button width less the inset. With a button
            // width of 17, a corner of 20 by 18 leaves 10 by 8 and a side of 8, while a corner of
            // 40 by 40 leaves 30 by 30 and is held to 12.
            if (nSide >= m_nButtonWidth - kSelectAllMarkerInset) nSide = m_nButtonWidth - kSelectAllMarkerInset;
            // The square is anchored at the lower right of the inset corner, so spare space ends
            // up above it and to its left.
            const CRect rectMarker(rect.right - nSide, rect.bottom - nSide, rect.right, rect.bottom);
            look.OnDrawGridSelectAllAreaMarker(this, pDC, rectMarker, kSelectAllMarkerInset, IsAllSelected());
        }
    }
    m_bHeaderPartHot = FALSE;
}

void CRuzaGridCtrl::OnDrawLineNumber(CDC* pDC, CRuzaGridRow* pRow, CRect rect, BOOL bSelected, BOOL) {
    if (pRow == NULL) return;
    COLORREF clrText = m_ColorData.m_HeaderColors.m_clrText;
    // The selection's text colour is chosen separately from its fill, so a selected row can have a
    // changed number colour even when its background stays the same.
    if (bSelected && m_ColorData.m_HeaderSelColors.m_clrText != kNoColor) clrText = m_ColorData.m_HeaderSelColors.m_clrText;
    // Without a configured colour the current one is just read, so the restore at the end is
    // correct in both cases.
    const COLORREF clrOld = clrText != kNoColor ? pDC->SetTextColor(clrText) : pDC->GetTextColor();
    rect.DeflateRect(kLineNumberMargin, 0);
    CString strNumber;
    // Row ids count from 0 and the numbers shown from 1, so id 0 prints as 1. A row with a
    // negative id leaves the string empty and shows no number.
    if (pRow->m_nRowId >= 0) strNumber.Format(_T("%d"), pRow->m_nRowId + 1);
    UINT nFormat = DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    // A row of one line has its number centred vertically. In a taller row the number stays near
    // the top, 2 units down, beside the first line of the text.
    if (pRow->m_nLines <= 1)
        nFormat |= DT_VCENTER;
    else
        rect.DeflateRect(0, 2);
    pDC->DrawText(strNumber, rect, nFormat);
    pDC->SetTextColor(clrOld);
}

// ---------------------------------------------------------------- filter bar

void CRuzaGridCtrl::OnDrawFilterBar(CDC* pDC) {
    if (m_layout.GetFilterBarRect().IsRectEmpty()) return;
    CRuzaGridHeaderDrawParams params;
    // The piece of the bar below the row headers borrows the row header look by using that kind.
    params.m_nKind = CRuzaGridHeaderDrawParams::kRowHeader;
    GetHeaderPartBorders(params.m_rectInnerBorders, params.m_rectOuterBorders, params);
    params.m_rect = m_layout.GetFilterBarRect();
    params.m_rect.right = params.m_rect.left + m_layout.GetRowHeaderRect().Width();
    // The part moves up by one and its clip grows by the outer bottom border of one. For a bar
    // from 20 to 40 the part covers 19 to 39 and the clip ends at 40, so the border line falls on
    // the bar's last line.
    params.m_rect.OffsetRect(0, -1);
    // Without row headers the width is 0, the rectangle is empty and this whole piece is skipped.
    if (!params.m_rect.IsRectEmpty()) {
        CRect rectClip = params.m_rect;
        rectClip.bottom += params.m_rectOuterBorders.bottom;
        const int nSaved = pDC->SaveDC();
        pDC->IntersectClipRect(rectClip);
        OnFillHeaderPart(pDC, params);
        OnDrawHeaderPart(pDC, params);
        BOOL bFiltered = FALSE;
        // The walk stops at the first column filter that is not empty, as one is enough to count
        // the grid as filtered.
        for (POSITION pos = m_filtering.m_lstFilterParams.GetHeadPosition(); pos != NULL && !bFiltered;)
            bFiltered = !m_filtering.m_lstFilterParams.GetNext(pos).IsEmpty();
        // The image belongs to the unfiltered state and is left out as soon as one filter is set.
        if (!bFiltered && m_ImagesFilterBar.GetCount() > 0)
            m_ImagesFilterBar.DrawAligned(pDC, params.m_rect, 0, 0, 0);
        pDC->RestoreDC(nSaved);
    }
    CRect rectBand = m_layout.GetFilterBarRect();
    rectBand.left += m_layout.GetRowHeaderRect().Width();
    OnFillBackground(pDC, rectBand);
    CPen* pOldPen = pDC->SelectObject(&m_penHLine);
    pDC->MoveTo(rectBand.left, rectBand.bottom - 1);
    pDC->LineTo(rectBand.right, rectBand.bottom - 1);
    // The result of this second selection is dropped on purpose: it is the horizontal pen, while
    // pOldPen already holds the one to put back.
    pDC->SelectObject(&m_penVLine);
    int nPos = 0;
    // nPos is the cursor of the walk over the visible columns. The loop ends when no further
    // column is found or when the cursor reaches the end position.
    for (;;) {
        const int nColumn = m_Columns.GetNextVisibleColumn(nPos);
        if (nColumn < 0) break;
        CRect rectColumn;
        m_Columns.GetColumnRect(nColumn, rectColumn);
        // The right edge of a CRect lies just outside it, so right - 1 is the column's last pixel
        // and the line stays within the column.
        pDC->MoveTo(rectColumn.right - 1, rectBand.top);
        pDC->LineTo(rectColumn.right - 1, rectBand.bottom);
        if (nPos >= m_Columns.GetEndPos()) break;
    }
    pDC->SelectObject(pOldPen);
}

// ---------------------------------------------------------------- group-by box

void CRuzaGridCtrl::OnDrawGroupByBox(CDC* pDC, CRect rect) {
    if (!m_grouping.m_bGroupByBox) return;
    // Both conditions are needed to use the print colours; DrawGroupByItems repeats the same test,
    // and the two must agree.
    const BOOL bPrinting = m_bIsPrinting && m_pPrintDC != NULL;
    COLORREF clrText = kNoColor;
    if (bPrinting) {
        pDC->FillSolidRect(rect, m_clrPrintGroupBG);
        clrText = m_clrPrintText;
    } else {
        clrText = HeaderLook().OnFillGridGroupByBoxBackground(pDC, rect);
    }
    // DrawGroupByItems reads this colour back from the device context, so it has to be set before
    // that call.
    const COLORREF clrOld = pDC->SetTextColor(clrText);
    if (m_Columns.GetGroupColumnCount() > 0) {
        DrawGroupByItems(pDC, rect);
    } else if (!bPrinting) {
        CRect rectPrompt = rect;
        rectPrompt.DeflateRect(kGroupByPromptMargin, kGroupByPromptMargin);
        CString strPrompt;
        {
            // The inner braces end this object right after the string is loaded, before anything
            // is measured or drawn.
            CRuzaLocalResource scope;
            if (!strPrompt.LoadString(kGroupByPromptId)) strPrompt.Empty();
        }
        CRect rectStrip = rectPrompt;
        // A prompt 100 wide gets a strip of 106, and the padding taken off below leaves exactly
        // 100 for the text. A box that is too narrow cuts the strip, and the text then ends in an
        // ellipsis.
        rectStrip.right = std::min<long>(rectStrip.right, rectStrip.left + pDC->GetTextExtent(strPrompt).cx +
                                                              2 * kGroupByPromptPad);
        pDC->SetTextColor(HeaderLook().OnFillGridGroupByBoxTitleBackground(pDC, rectStrip));
        rectStrip.DeflateRect(kGroupByPromptPad, kGroupByPromptPad, kGroupByPromptPad, 0);
        pDC->DrawText(strPrompt, rectStrip, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    pDC->SetTextColor(clrOld);
}

// Lays the group columns out as a descending staircase joined by connector lines. The caller must
// have set the text colour, and the font selected in the device context decides the item widths.
void CRuzaGridCtrl::DrawGroupByItems(CDC* pDC, const CRect& rect) {
    const BOOL bPrinting = m_bIsPrinting && m_pPrintDC != NULL;
    const int nHeight = (bPrinting ? m_PrintState.m_nBaseHeight : m_nBaseHeight) + ToPrinterY(kGroupByItemExtraHeight);
    const COLORREF clrText = pDC->GetTextColor();
    CPen penLine(PS_SOLID, 1, bPrinting ? m_clrPrintLine : HeaderLook().GetGridGroupByBoxLineColor());
    CPen* pOldPen = pDC->SelectObject(&penLine);
    // Positions are summed in 64 bits and clamped when the rectangle is built, so a long row of
    // wide names cannot overflow an int.
    long long x = (long long)rect.left + ToPrinterX(kGroupByLeft);
    long long y = (long long)rect.top + ToPrinterY(kGroupByTop);
    const int nCount = m_Columns.GetGroupColumnCount();
    for (int i = 0; i < nCount; ++i) {
        const int nColumn = m_Columns.GetGroupColumn(i);
        // A group column that is not valid has zero width and is not drawn, yet the position still
        // moves on by one step.
        const BOOL bValid = m_Columns.IsValidColumn(nColumn);
        const long long nWidth = bValid ? (long long)pDC->GetTextExtent(GetColumnName(nColumn)).cx +
                                              ToPrinterX(kGroupByItemPad)
                                        : 0;
        // With unscaled units and a box at 0, 0, a first name 60 wide gives an item from 9 to 121
        // with its top at 7. The next one starts at 125 with its top at 17.
        CRect rectItem(ClampToInt(x), ClampToInt(y), ClampToInt(std::min<long long>(x + nWidth, rect.right)),
                       ClampToInt(std::min<long long>(y + nHeight, rect.bottom)));
        if (bValid) {
            if (bPrinting) pDC->FillSolidRect(rectItem, m_clrPrintHeaderBG);
            // Drawing an item may change the text colour, so the box's own colour is set again
            // before the next.
            pDC->SetTextColor(clrText);
            m_Columns.DrawColumn(pDC, nColumn, rectItem, kGroupByTextMargin, ToPrinterX(kHeaderArrowMargin), bPrinting,
                                 FALSE, TRUE);
        }
        if (i + 1 < nCount) {
            // For an item ending at 121 the line starts at x 116, goes down 4 from the item's
            // bottom and then right to 126. LineTo leaves out its end point, so the last pixel is
            // 125, the left edge of the next item.
            const int xLine = ClampToInt((long long)rectItem.right + ToPrinterX(kGroupByGap - kGroupByConnectorRight + 1));
            pDC->MoveTo(xLine, rectItem.bottom);
            pDC->LineTo(xLine, rectItem.bottom + ToPrinterY(kGroupByConnectorDown));
            pDC->LineTo(xLine + ToPrinterX(kGroupByConnectorRight), rectItem.bottom + ToPrinterY(kGroupByConnectorDown));
        }
        x += nWidth + ToPrinterX(kGroupByGap);
        y += ToPrinterY(kGroupByStepDown);
    }
    pDC->SelectObject(pOldPen);
}

// ---------------------------------------------------------------- header-style content

void CRuzaGridCtrl::OnDrawHeaderItemContent(CDC* pDC, CRect rect, RUZA_GRID_HEADER_ITEM* pItem) {
    // Draws an item from the back to the front: background, image, filter button or sort arrow,
    // then text. The rectangle shrinks as each piece takes its space, so the order of the steps
    // decides what is left for the text.
    if (pItem == NULL) return;
    if (pItem->bGroupByItem)
        HeaderLook().OnFillGridHeaderItem(this, pDC, rect);
    else
        OnDrawHeaderItem(pDC, rect, pItem->bNoBackground ? -1 : pItem->nColumn);

    const BOOL bValid = m_Columns.IsValidColumn(pItem->nColumn);
    // The full item is kept because rect is narrowed below, while the button and the arrow are
    // placed from the item's own edges.
    const CRect rectItem = rect;
    if (pItem->nOffset > 0 && !pItem->bGroupByItem) rect.left += pItem->nOffset;
    const int nSort = bValid ? m_Columns.GetColumnSortState(pItem->nColumn) : 0;
    // The text is dropped in favour of the image when the item asks for it and the column really
    // has an image.
    const BOOL bDrawText =
        !pItem->strText.IsEmpty() && !(pItem->bHideTextWithImage && bValid && m_Columns.GetColumnImage(pItem->nColumn) >= 0);

    if (pItem->nImage >= 0 && !pItem->bNoImage && m_pHeaderImages != NULL) {
        int cx = 0, cy = 0;
        m_pHeaderImages->GetIconSize(&cx, &cy);
        int nReserve = 0;
        // Space for the arrow is reserved just when the image and a square of the row height both
        // fit. A filter button replaces that reserve with its own width.
        if (nSort != 0 && !pItem->bNoSortArrow && rect.Width() >= m_nRowHeight + cx) nReserve = m_nRowHeight;
        const int nButton = GetHeaderButtonRect(rectItem, pItem->nColumn).Width();
        if (nButton > 0 && !pItem->bNoButton) nReserve = nButton;
        // An image that does not fit beside the reserved space is left out entirely, and the text
        // keeps the room.
        if (cx + nReserve < rect.Width()) {
            int x = rect.left + 1;
            // Alignment moves the image just when it stands alone in a column header. In an item
            // 100 wide, with an image of 16 and a reserve of 20, centring puts it 32 from the
            // left.
            if (!pItem->bImageAtLeft && !bDrawText && !pItem->bGroupByItem) {
                if (pItem->dwAlign & RUZA_GRID_HEADER_ITEM::kAlignCenter)
                    x = rect.left + (rect.Width() - nReserve - cx) / 2;
                else if (pItem->dwAlign & RUZA_GRID_HEADER_ITEM::kAlignRight)
                    x = rect.right - nReserve - cx - 1;
            }
            m_pHeaderImages->Draw(pDC, pItem->nImage, CPoint(x, (rect.top + rect.bottom - cy) / 2), ILD_NORMAL);
            rect.left = x + cx;
        }
    }

    // The filter button takes the place of the separate sort arrow and is told whether it may show
    // the sorting itself.
    if (!pItem->bNoButton && bValid && IsFilterEnabled(pItem->nColumn)) {
        const CRect rectButton = GetHeaderButtonRect(rectItem, pItem->nColumn);
        OnDrawHeaderButton(pDC, rectButton, pItem->nColumn, !pItem->bNoSortArrow);
        rect.right = rectButton.left - 1;
    } else if (nSort != 0 && !pItem->bNoSortArrow) {
        // The size follows the row height, not the item's height, so the arrow does not grow in a
        // tall header. A row height of 20 and margins of 5 give 10, and the slant then takes 1 off
        // the top and the bottom.
        const int nSize = m_nRowHeight - 2 * pItem->nArrowMargin;
        CRect rectArrow = rectItem;
        rectArrow.DeflateRect(pItem->nArrowMargin, pItem->nArrowMargin);
        if (rectArrow.Width() >= nSize && nSize > 0) {
            rectArrow.left = rectArrow.right - nSize;
            rectArrow.DeflateRect(0, (int)(nSize * kSortArrowSlant));
            OnDrawSortArrow(pDC, rectArrow, nSort > 0);
            // With margins of 5 and a size of 10 the arrow starts 15 from the right edge. The text
            // is cut at 11 and then by its own margin of 5, so it ends at 16 and stays clear of
            // the arrow.
            rect.right = rectItem.right - nSize - 1;
        }
    }

    if (!bDrawText) return;
    COLORREF clrText = kNoColor;
    // A group-by item keeps the colour that is already in the device context, which
    // DrawGroupByItems set for the box.
    if (!pItem->bGroupByItem) {
        clrText = m_ColorData.m_HeaderColors.m_clrText;
        if (bValid && IsColumnSelected(pItem->nColumn, FALSE) && m_ColorData.m_HeaderSelColors.m_clrText != kNoColor)
            clrText = m_ColorData.m_HeaderSelColors.m_clrText;
    }
    const COLORREF clrOld = clrText != kNoColor ? pDC->SetTextColor(clrText) : pDC->GetTextColor();
    rect.DeflateRect(pItem->nTextMargin, 0);
    // The result is stored on the item, so that it is known after drawing whether the text was
    // cut.
    pItem->bTextClipped = DrawClippedText(pDC, pItem->strText, rect, DT_VCENTER | HeaderItemTextFormat(pItem));
    pDC->SetTextColor(clrOld);
}

// Prints one header item, of which rectClip is the part on the current page. The edge lines use
// the pen that the caller has selected.
void CRuzaGridCtrl::OnPrintHeaderItem(CDC* pDC, CRect rect, CRect rectClip, RUZA_GRID_HEADER_ITEM* pItem) {
    if (pItem == NULL) return;
    const int m = ToPrinterX(kPrintHeaderMargin);
    CRect rectText = rect;
    rectText.left += m;
    rectText.top += m;
    rectText.right -= m;
    const COLORREF clrOld = pDC->SetTextColor(m_clrPrintText);
    DrawClippedText(pDC, pItem->strText, rectText, HeaderItemTextFormat(pItem), rectClip);
    pDC->SetTextColor(clrOld);

    const int nSort = m_Columns.IsValidColumn(pItem->nColumn) ? m_Columns.GetColumnSortState(pItem->nColumn) : 0;
    if (nSort != 0) {
        CRect rectArrow = rect;
        // In a header taller than one row the arrow stays within the height of the first row.
        rectArrow.bottom = std::min<long>(rectArrow.bottom, (long)rectArrow.top + m_PrintState.m_nRowHeight);
        const int nInset = ToPrinterX(kPrintArrowInset);
        rectArrow.DeflateRect(nInset, nInset);
        // Takes a square at the right end. An item of 200 by 30 with an inset of 5 and a row
        // height of 30 leaves 190 by 20, then 20 by 20, and the slant makes it 20 by 16.
        rectArrow.left = std::max(rectArrow.left, rectArrow.right - rectArrow.Height());
        rectArrow.DeflateRect(0, (int)(rectArrow.Width() * kSortArrowSlant));
        // The inset and the slant can push the edges of a small item past each other, and
        // IntersectRect needs them in order.
        rectArrow.NormalizeRect();
        if (rectArrow.IntersectRect(rectArrow, rectClip))
            CRuzaMenuGlyphImages::DrawCentered(pDC, nSort > 0 ? kGlyphSortUp : kGlyphSortDown, rectArrow,
                                               CRuzaMenuGlyphImages::stateBlack, rectArrow.Size());
    }
    // rectEdges limits how long the lines are, while the tests below use the true sides of rect.
    // An item from 0 to 300 clipped at 200 gets a top line up to 200 and no right line, so a cut
    // item is not closed at the cut.
    CRect rectEdges = rect;
    rectEdges.NormalizeRect();
    if (!rectEdges.IntersectRect(rectEdges, rectClip)) return;
    // Each side of the item that lies inside the clip is a line.
    if (rect.top >= rectClip.top && rect.top < rectClip.bottom) {
        pDC->MoveTo(rectEdges.left, rect.top);
        pDC->LineTo(rectEdges.right, rect.top);
    }
    // The bottom may equal the clip's bottom, unlike the top, because its line is drawn one unit
    // further in.
    if (rect.bottom > rectClip.top && rect.bottom <= rectClip.bottom) {
        pDC->MoveTo(rectEdges.left, rect.bottom - 1);
        pDC->LineTo(rectEdges.right, rect.bottom - 1);
    }
    if (rect.left >= rectClip.left && rect.left < rectClip.right) {
        pDC->MoveTo(rect.left, rectEdges.top);
        pDC->LineTo(rect.left, rectEdges.bottom);
    }
    if (rect.right > rectClip.left && rect.right <= rectClip.right) {
        pDC->MoveTo(rect.right - 1, rectEdges.top);
        pDC->LineTo(rect.right - 1, rectEdges.bottom);
    }
}
