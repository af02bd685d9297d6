// One column header item drawn in the header row or as a group-by box
// button, and printed on a page: background, image, filter button or sort
// arrow, and the name.
#include "ui/grid/RuzaGridColumnsInfo.h"

#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>

namespace {

// Bits of a column's alignment.
constexpr int kColumnAlignRight = CRuzaGridColumnsItem::kAlignRight;
constexpr int kColumnAlignCenter = CRuzaGridColumnsItem::kAlignCenter;
// A sort arrow is this much shorter than it is wide, on each side.
constexpr double kHeaderArrowSlant = 0.134;
// This and the arrow inset below are screen pixels; PrinterScaleX converts them before use.
constexpr int kPrintColumnMargin = 3;
constexpr int kPrintColumnArrowInset = 5;
// Menu glyphs printed for the sort arrows.
constexpr int kPrintGlyphAscending = 7;
constexpr int kPrintGlyphDescending = 0;

// The centre bit is tested first, so an alignment with both bits set is centred. With neither bit
// the result is 0, which is DT_LEFT.
UINT AlignmentFormat(int nAlign) {
    if (nAlign & kColumnAlignCenter) return DT_CENTER;
    if (nAlign & kColumnAlignRight) return DT_RIGHT;
    return 0;
}

// Scales screen pixels by the ratio of the two horizontal resolutions: 3 pixels on a 96 dpi screen
// give 3 * 600 / 96 = 18.75, which MulDiv rounds to 19 on a 600 dpi printer.
int PrinterScaleX(CDC* pDC, int nValue) {
    HDC hdc = ::GetDC(NULL);
    const int nScreen = ::GetDeviceCaps(hdc, LOGPIXELSX);
    ::ReleaseDC(NULL, hdc);
    return ::MulDiv(nValue, pDC->GetDeviceCaps(LOGPIXELSX), nScreen > 0 ? nScreen : 96);
}

}  // namespace

// Each step takes its share of rect: the image moves the left edge, the filter button or sort
// arrow the right edge, and the name gets what is left. The order of the steps therefore matters.
// rectWhole keeps the full item for the button and the final inversion.
void CRuzaGridColumnsInfo::DrawColumn(CDC* pDC, int nColumn, CRect rect, int nTextMargin, int nArrowMargin,
                                      BOOL bIsPrinting, BOOL bNoSortArrow, BOOL bIsGroupByItem) {
    CRuzaGridCtrl* pGrid = m_pGrid;
    if (pGrid == NULL || pDC == NULL) return;
    const CRect rectWhole = rect;
    if (bIsPrinting) {
        pDC->MoveTo(rect.left, rect.top);
        pDC->LineTo(rect.right, rect.top);
        pDC->LineTo(rect.right, rect.bottom);
        pDC->LineTo(rect.left, rect.bottom);
        pDC->LineTo(rect.left, rect.top);
    } else if (bIsGroupByItem) {
        CRuzaVisualManager::GetInstance()->OnFillGridHeaderItem(pGrid, pDC, rect);
    } else {
        pGrid->OnDrawHeaderItem(pDC, rect, nColumn);
    }
    // An index outside the columns still gets its frame or background above, but has no image,
    // sort state or name to draw.
    if (nColumn < 0 || nColumn >= GetColumnCount()) return;

    const BOOL bHeaderRow = !bIsPrinting && !bIsGroupByItem;
    if (bHeaderRow && GetColumnOrderPos(nColumn) == 0) rect.left += GetHierarchyOffsets();
    const BOOL bHeaderDrag = pGrid->m_nDraggedHeaderColumn >= 0;
    // A group-by box item counts as pressed, which keeps it out of the filter button branches
    // below; it can still show a sort arrow.
    const BOOL bPressed = nColumn == pGrid->m_nHeaderPressedColumn || bIsGroupByItem;
    const int nSort = GetColumnSortState(nColumn);
    const int nImage = GetColumnImage(nColumn);
    const int nAlign = GetColumnAlign(nColumn);
    const int nButtonWidth = pGrid->m_nButtonWidth;

    CImageList* pImages = pGrid->m_pHeaderImages;
    const BOOL bDragImageImage = bIsGroupByItem && m_bDragImageImage && !pGrid->IsDragFromGroupByBox() &&
                                 !pGrid->IsDragFromColumnChooser();
    // A group-by box item shows its image only when it is a drag image that started in neither the
    // box nor the chooser, or when images are kept at the left and no header is being dragged.
    if (nImage >= 0 && pImages != NULL &&
        (!bIsGroupByItem || bDragImageImage || (m_bHeaderImageLeft && !bHeaderDrag))) {
        int cx = 0, cy = 0;
        pImages->GetIconSize(&cx, &cy);
        CPoint pt(rect.left + 1, (rect.top + rect.bottom - cy) / 2);
        int nReserve = 0;
        if (nSort != 0 && !bNoSortArrow && rect.Width() >= nButtonWidth + cx) nReserve = nButtonWidth;
        const int nButton = pGrid->GetHeaderButtonRect(rect, nColumn).Width();
        // The button's width replaces the arrow's, because only one of the two is drawn.
        if (nButton > 0 && !bPressed) nReserve = nButton;
        // The image must leave some room over: with a 16-pixel image and 17 reserved, an item 34
        // wide shows it and one 33 wide does not.
        if (cx + nReserve < rect.Width()) {
            if (!m_bHeaderImageLeft) {
                // Centred in a 100-pixel item with 17 reserved and a 16-pixel image, the offset is
                // (100 - 17 - 16) / 2 = 33. The left edge then follows the image, so that the name
                // starts after it.
                if (nAlign & kColumnAlignCenter)
                    pt.x = rect.left + (rect.Width() - nReserve - cx) / 2;
                else if (nAlign & kColumnAlignRight)
                    pt.x = rect.right - nReserve - cx - 1;
                rect.left = pt.x;
            }
            pImages->Draw(pDC, nImage, pt, ILD_NORMAL);
            rect.left += cx;
        }
    }

    if (pGrid->IsFilterEnabled(nColumn) && !bPressed) {
        const CRect rectButton = pGrid->GetHeaderButtonRect(rectWhole, nColumn);
        pGrid->OnDrawHeaderButton(pDC, rectButton, nColumn, !bNoSortArrow);
        rect.right = rectButton.left - 1;
    } else if (nSort != 0 && !bNoSortArrow) {
        // A button width of 17 and a margin of 2 give an arrow 13 wide, with (int)(13 * 0.134) = 1
        // pixel off top and bottom. An item too narrow for it gets no arrow and loses no text
        // width.
        const int nSize = nButtonWidth - 2 * nArrowMargin;
        CRect rectArrow = rect;
        rectArrow.DeflateRect(nArrowMargin, nArrowMargin);
        if (nSize > 0 && rectArrow.Width() >= nSize) {
            rectArrow.left = rectArrow.right - nSize;
            rectArrow.DeflateRect(0, (int)(nSize * kHeaderArrowSlant));
            pGrid->OnDrawSortArrow(pDC, rectArrow, nSort > 0);
            rect.right = rectArrow.left - 1;
        }
    }

    if (bIsGroupByItem || !IsColumnTextHidden(nColumn)) {
        const RUZA_GRID_COLOR_DATA& colors = pGrid->m_ColorData;
        COLORREF clrText = colors.m_HeaderColors.m_clrText;
        // FALSE asks whether a selected range touches the column, not whether it covers it. A
        // selection colour of -1 is unset and leaves the normal header colour.
        if (pGrid->IsColumnSelected(nColumn, FALSE) && colors.m_HeaderSelColors.m_clrText != (COLORREF)-1)
            clrText = colors.m_HeaderSelColors.m_clrText;
        const BOOL bSetColor = clrText != (COLORREF)-1 && !bIsPrinting && !bIsGroupByItem;
        const COLORREF clrOld = bSetColor ? pDC->SetTextColor(clrText) : 0;
        CRect rectText = rect;
        rectText.DeflateRect(nTextMargin, 0);
        UINT nFormat = DT_END_ELLIPSIS | DT_NOPREFIX | DT_VCENTER;
        if (!bIsGroupByItem || m_bDragImageImage) nFormat |= AlignmentFormat(nAlign);
        nFormat |= IsColumnTextMultiLine(nColumn) && !bIsGroupByItem ? DT_WORDBREAK : DT_SINGLELINE;
        LPCTSTR lpszName = GetColumnName(nColumn);
        SetColumnTextTruncated(nColumn, pGrid->DrawClippedText(pDC, lpszName != NULL ? lpszName : _T(""), rectText,
                                                               nFormat));
        if (bSetColor) pDC->SetTextColor(clrOld);
    }

    // Comes last so that the inversion covers background, image, arrow and name together.
    if (nColumn == pGrid->m_nHeaderPressedColumn && !bIsGroupByItem && !bHeaderDrag) pDC->InvertRect(rectWhole);
}

// rect may reach beyond rectClip: the text is clipped to it, the arrow needs to meet it, and the
// left line is drawn only when that edge lies inside.
void CRuzaGridColumnsInfo::PrintColumn(CDC* pDC, int nColumn, CRect rect, CRect rectClip) {
    CRuzaGridCtrl* pGrid = m_pGrid;
    if (pGrid == NULL || pDC == NULL || !IsValidColumn(nColumn)) return;
    const int nMargin = PrinterScaleX(pDC, kPrintColumnMargin);
    CRect rectText = rect;
    rectText.left += nMargin;
    rectText.top += nMargin;
    rectText.right -= nMargin;
    const COLORREF clrOld = pDC->SetTextColor(pGrid->m_clrPrintText);
    UINT nFormat = DT_END_ELLIPSIS | DT_NOPREFIX | AlignmentFormat(GetColumnAlign(nColumn));
    nFormat |= IsColumnTextMultiLine(nColumn) ? DT_WORDBREAK : DT_SINGLELINE;
    LPCTSTR lpszName = GetColumnName(nColumn);
    pGrid->DrawClippedText(pDC, lpszName != NULL ? lpszName : _T(""), rectText, nFormat, rectClip);
    pDC->SetTextColor(clrOld);

    const int nSort = GetColumnSortState(nColumn);
    if (nSort != 0) {
        CRect rectArrow = rect;
        // One row's height is the limit, so in a taller header the arrow stays at the top.
        rectArrow.bottom = std::min<long>(rectArrow.bottom, (long)rectArrow.top + pGrid->m_PrintState.m_nRowHeight);
        const int nInset = PrinterScaleX(pDC, kPrintColumnArrowInset);
        rectArrow.DeflateRect(nInset, nInset);
        // Makes the arrow box square against the right edge: for a box from 0 to 200 that is 40
        // high, left becomes 160. A column narrower than the height keeps its own left edge.
        rectArrow.left = std::max(rectArrow.left, rectArrow.right - rectArrow.Height());
        rectArrow.DeflateRect(0, (int)(rectArrow.Width() * kHeaderArrowSlant));
        CRect rectMeet;
        if (!rectArrow.IsRectEmpty() && rectMeet.IntersectRect(rectArrow, rectClip))
            CRuzaMenuGlyphImages::DrawCentered(pDC, nSort > 0 ? kPrintGlyphAscending : kPrintGlyphDescending, rectArrow,
                                               CRuzaMenuGlyphImages::stateBlack, rectArrow.Size());
    }
    if (rect.left >= rectClip.left && rect.left < rectClip.right) {
        pDC->MoveTo(rect.left, rect.top);
        pDC->LineTo(rect.left, rect.bottom);
    }
}
