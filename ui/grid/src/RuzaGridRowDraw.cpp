// The row's drawing and printing: the name of a group row, the items with
// their clipping, the expand box, the current-row marker, and the printed
// name and items; and the geometry of the name.
#include "ui/grid/RuzaGridRow.h"

#include "gdi/afxgdi.h"
#include "ui/foundation/RuzaDCStateScope.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/grid/RuzaGridItem.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>
#include <cmath>

namespace {

// The name keeps this distance from the row's sides.
constexpr int kRowNameMargin = 3;
// The frame of a selected group's name while the grid highlights the
// active item.
constexpr int kRowNameFramePad = 2;
// The expand box and the marker glyph.
constexpr int kExpandBoxSize = 9;
constexpr int kRowMarkerMax = 9;
constexpr int kGlyphRowMarker = 20;
constexpr int kGlyphRowMarkerRtl = 21;

// Scales a length in screen pixels to the printer by the ratio of the two horizontal resolutions.
// On a 600 dpi printer and a 96 dpi screen, 3 becomes 3 * 600 / 96 = 18.75, which MulDiv rounds to
// 19.
int PrinterX(CDC* pDC, int nValue) {
    HDC hdc = ::GetDC(NULL);
    const int nScreen = ::GetDeviceCaps(hdc, LOGPIXELSX);
    ::ReleaseDC(NULL, hdc);
    // A screen resolution of zero would make MulDiv fail with -1, so 96 stands in for it.
    return ::MulDiv(nValue, pDC->GetDeviceCaps(LOGPIXELSX), nScreen > 0 ? nScreen : 96);
}

// A printed name: left-aligned, clipped to the page's print area.
void PrintRowText(CDC* pDC, CRuzaGridCtrl* pGrid, CRect rect, const CString& strText) {
    const int nMargin = PrinterX(pDC, kRowNameMargin);
    rect.DeflateRect(nMargin, 0);
    CRect rectClip;
    // A name wholly outside the page's print area ends here, before the DC's text colour is
    // touched.
    if (!rectClip.IntersectRect(rect, &pGrid->GetPrintState().m_info.rectClip)) return;
    TEXTMETRIC tm = {};
    pDC->GetTextMetrics(&tm);
    const COLORREF clrOld = pDC->SetTextColor(pGrid->GetPrintTextColor());
    // Adding the descent moves the text half a descent below the plain centre. With a height of
    // 100, tmHeight 60 and tmDescent 12 the offset is (100 + 12 - 60) / 2 = 26 instead of 20.
    const int y = rect.top + (rect.Height() + tm.tmDescent - tm.tmHeight) / 2;
    pDC->ExtTextOut(rect.left, y, ETO_CLIPPED, rectClip, strText, NULL);
    pDC->SetTextColor(clrOld);
}

}  // namespace

// ---------------------------------------------------------------- name

void CRuzaGridRow::OnDrawName(CDC* pDC, CRect rect) {
    CRuzaGridCtrl* pGrid = m_pOwnerGrid;
    if (pGrid == NULL) return;
    // A row with value fields shows its content through its items, so it gets a name only if the
    // grid asks for custom names. An auto group goes on to the normal name drawing even with value
    // fields.
    if (HasValueField() && !IsAutoGroup()) {
        if (pGrid->IsCustomRowNameDrawn()) OnDrawCustomName(pDC, rect);
        return;
    }
    const RUZA_GRID_COLOR_DATA& colors = pGrid->m_ColorData;
    CRuzaSystemData& sys = GetGlobalData();
    COLORREF clrText = pGrid->GetGroupTextColor();
    const BOOL bSelected = IsSelected();
    // Selection shows in one of two ways: a fill drawn here, before the text that must lie on top
    // of it, or, when m_bHighlightActiveItem is set, a frame drawn after the text has been
    // measured.
    if (!pGrid->m_bHighlightActiveItem && bSelected) {
        CRect rectFill = rect;
        // The top pixel line stays out of the fill, and for a group row without value fields the
        // bottom one too, so what is already drawn there remains.
        rectFill.top++;
        if (m_bIsGroup && !HasValueField()) rectFill.bottom--;
        clrText = pGrid->IsFocused() ? sys.colorHighlightText : sys.colorHotLight;
        // (COLORREF)-1 means that no colour is set. Without an inactive fill, an unfocused grid
        // uses the same selection colours as a focused one.
        if (pGrid->IsFocused() || colors.m_GroupSelColorsInactive.m_clrFill == (COLORREF)-1) {
            if (!colors.m_GroupSelColors.Draw(pDC, rectFill)) {
                // The visual manager fills the row only if m_GroupSelColors drew nothing. Its text
                // colour replaces the system one, but a text colour set in m_GroupSelColors still
                // wins over both.
                const COLORREF clrLook =
                    CRuzaVisualManager::GetInstance()->OnFillGridGroupRow(pGrid, pDC, rectFill, bSelected);
                if (clrLook != (COLORREF)-1) clrText = clrLook;
            }
            if (colors.m_GroupSelColors.m_clrText != (COLORREF)-1) clrText = colors.m_GroupSelColors.m_clrText;
        } else {
            colors.m_GroupSelColorsInactive.Draw(pDC, rectFill);
            if (colors.m_GroupSelColorsInactive.m_clrText != (COLORREF)-1)
                clrText = colors.m_GroupSelColorsInactive.m_clrText;
        }
    }
    const COLORREF clrOld = pDC->SetTextColor(clrText);
    CRect rectText = rect;
    rectText.DeflateRect(kRowNameMargin, 0);
    const CString strName = GetName();
    pDC->DrawText(strName, rectText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    // This is the full width of the name, measured without the ellipsis, so it can be larger than
    // the room in rectText. Both the frame and m_bNameClipped depend on that.
    const CSize sizeText = pDC->GetTextExtent(strName);
    if (pGrid->m_bHighlightActiveItem && bSelected) {
        // The frame is centred on the text and is exactly as high as it, odd heights included:
        // with a middle of 10 and a text height of 13 it runs from 4 to 17. Its right side stops
        // at the text area when the name is too long.
        const int yMid = (rectText.top + rectText.bottom) / 2;
        CRect rectFrame(rectText.left, yMid - sizeText.cy / 2, std::min<long>(rectText.right, rectText.left + sizeText.cx),
                        yMid - sizeText.cy / 2 + sizeText.cy);
        rectFrame.InflateRect(kRowNameFramePad, 0);
        COLORREF clrFrame = colors.m_GroupColors.m_clrText;
        if (clrFrame == (COLORREF)-1) clrFrame = pGrid->IsControlBarColors() ? sys.colorBarShadow : sys.colorButtonShadow;
        pDC->Draw3dRect(rectFrame, clrFrame, clrFrame);
    }
    // Tells whether the name was shortened. In a rectangle 100 wide the margins leave 94, so a
    // name 95 wide counts as clipped and one 94 wide does not.
    m_bNameClipped = rectText.Width() < sizeText.cx;
    pDC->SetTextColor(clrOld);
}

// Starts from the whole row and, for a group row with sub-rows, skips the indent and the expand
// box. At level 2 with an offset of 10, a button width of 16 and no extra offset, the name starts
// 2 * 10 + 16 = 36 to the right of the row.
CRect CRuzaGridRow::GetNameRect() const {
    if (m_rectRow.IsRectEmpty()) return CRect(0, 0, 0, 0);
    CRect rect = m_rectRow;
    const CRuzaGridCtrl* pGrid = m_pOwnerGrid;
    // A grid that is sorted but not grouped shows its rows flat, so no indent is added then.
    // HitTest uses the same condition for the expand box.
    if (pGrid != NULL && m_bIsGroup && !m_lstSubRows.IsEmpty() && !(pGrid->IsSorting() && !pGrid->IsGrouping()))
        rect.left += GetHierarchyLevel() * pGrid->GetHierarchyLevelOffset() +
                     std::max(pGrid->m_nButtonWidth, pGrid->GetExtraHierarchyOffset());
    // A deep level in a narrow row can push the left side past the right one. Callers then get an
    // empty rectangle, not an inverted one.
    if (rect.left >= rect.right) return CRect(0, 0, 0, 0);
    return rect;
}

// ---------------------------------------------------------------- items

void CRuzaGridRow::OnDrawItems(CDC* pDC, CRect rect) {
    CRuzaGridCtrl* pGrid = m_pOwnerGrid;
    if (pGrid == NULL) return;
    const CRuzaGridColumnsInfo& columns = pGrid->m_Columns;
    const BOOL bFrozen = columns.GetFrozenColumns() > 0;
    // The cast comes before the addition, so the sum is made in 64 bits and cannot overflow with
    // very wide frozen columns.
    const long long nFrozenEdge = (long long)pGrid->m_layout.GetListRect().left + columns.GetFrozenWidth();
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
        CRuzaGridItem* pItem = m_arrItems[i];
        if (pItem->m_rectItem.IsRectEmpty()) continue;
        // A merged item is handed to the grid instead of being drawn under this row's clipping.
        if (pItem->GetMergedCells() != NULL) {
            pGrid->AddMergedItemToDraw(pItem);
            continue;
        }
        CRect rectClip = pItem->m_rectItem;
        // A scrolling item must not paint over the frozen columns. With the edge at 100, an item
        // from 80 to 160 is clipped to 100 to 160, while one from 40 to 90 ends up empty and is
        // skipped.
        if (bFrozen && !columns.IsColumnFrozen(pItem->m_nColumn)) {
            rectClip.left = (long)std::max<long long>(rectClip.left, nFrozenEdge);
            if (rectClip.IsRectEmpty()) continue;
        }
        if (!rectClip.IntersectRect(rectClip, rect)) continue;
        if (pGrid->m_bGridLines) {
            // The borders lie outside the item's rectangle, so the clip grows by the width of each
            // side. Without this OnDrawBorders would be cut off.
            CRect rectBorders;
            pItem->GetBordersRect(rectBorders);
            rectClip.left -= rectBorders.left;
            rectClip.top -= rectBorders.top;
            rectClip.right += rectBorders.right;
            rectClip.bottom += rectBorders.bottom;
        }
        // The region object is a member reused for each item, and it must hold no handle when a
        // new region is created in it.
        pGrid->m_rgnClipItem.DeleteObject();
        pGrid->m_rgnClipItem.CreateRectRgnIndirect(rectClip);
        pDC->SelectClipRgn(&pGrid->m_rgnClipItem);
        pItem->OnDrawValue(pDC, pItem->m_rectItem);
        if (pGrid->m_bGridLines) pItem->OnDrawBorders(pDC, pItem->m_rectItem);
        if (!pItem->m_rectDropButton.IsRectEmpty()) pItem->OnDrawButton(pDC, pItem->m_rectDropButton);
        // Puts the row's own clip back, or removes clipping if the row has none, so that the next
        // drawing is not confined to this item. The DC works on a copy of a selected region, which
        // is why the item's region can be deleted right after.
        pDC->SelectClipRgn(pGrid->m_rgnClipRow.GetSafeHandle() != NULL ? &pGrid->m_rgnClipRow : NULL);
        pGrid->m_rgnClipItem.DeleteObject();
    }
}

// ---------------------------------------------------------------- expand box and marker

void CRuzaGridRow::OnDrawExpandBox(CDC* pDC, CRect rect) {
    CRuzaGridCtrl* pGrid = m_pOwnerGrid;
    if (pGrid == NULL) return;
    // The expanded flag alone is not enough: a row without sub-rows is drawn as collapsed.
    const BOOL bExpanded = m_bIsExpanded && !m_lstSubRows.IsEmpty();
    if (pGrid->IsPrinting() && pGrid->GetPrintDC() != NULL) {
        // rx and ry say how many printer units make one drawn unit. The lower limit of 1 keeps the
        // remainders and divisions below from dividing by zero.
        const int rx = std::max(1, pGrid->m_PrintState.m_info.nScaleX);
        const int ry = std::max(1, pGrid->m_PrintState.m_info.nScaleY);
        CPoint center = rect.CenterPoint();
        // Moves the centre onto a multiple of the scale: with rx = 6, an x of 100 becomes 96.
        center.x -= center.x % rx;
        center.y -= center.y % ry;
        const int n = std::min(kExpandBoxSize, std::min(rect.Width() / rx, rect.Height() / ry));
        CRect box(center.x, center.y, center.x + rx, center.y + ry);
        // One centre unit grows by n / 2 units on each side, so n = 9 gives 4 + 1 + 4 = 9 units,
        // or 54 printer units at a scale of 6.
        box.InflateRect(n / 2 * rx, n / 2 * ry);
        CPen pen(PS_SOLID, 1, pGrid->m_clrPrintText);
        CPen* pOld = pDC->SelectObject(&pen);
        pDC->MoveTo(box.left, box.top);
        pDC->LineTo(box.right, box.top);
        pDC->LineTo(box.right, box.bottom);
        pDC->LineTo(box.left, box.bottom);
        pDC->LineTo(box.left, box.top);
        box.DeflateRect(2 * rx, 2 * ry);
        const CPoint mid = box.CenterPoint();
        pDC->MoveTo(box.left, mid.y);
        pDC->LineTo(box.right, mid.y);
        // The horizontal stroke alone is a minus; the vertical one turns it into a plus for a
        // collapsed row.
        if (!bExpanded) {
            pDC->MoveTo(mid.x, box.top);
            pDC->LineTo(mid.x, box.bottom);
        }
        // The pen is a local object and must leave the DC before it is destroyed.
        pDC->SelectObject(pOld);
        return;
    }
    const double dblDpi = GetGlobalData().dpiScale;
    // The size follows the display scale, rounded to the nearest pixel: at 1.5 the box is 13.5, so
    // 14 pixels.
    int nSize = dblDpi != 1.0 ? (int)std::lround(kExpandBoxSize * dblDpi) : kExpandBoxSize;
    nSize = std::min(nSize, rect.Width());
    const CPoint center = rect.CenterPoint();
    // Right and bottom are counted from left and top, which keeps an odd size exact: size 9 around
    // 20 gives 16 to 25.
    const CRect box(center.x - nSize / 2, center.y - nSize / 2, center.x - nSize / 2 + nSize,
                    center.y - nSize / 2 + nSize);
    const RUZA_GRID_COLOR_DATA::ColorData& group = pGrid->m_ColorData.m_GroupColors;
    // The group's text colour is used only when its fill is set as well; otherwise the box takes
    // the system's button text colour.
    const COLORREF clr = group.m_clrFill != (COLORREF)-1 && group.m_clrText != (COLORREF)-1 ? group.m_clrText
                                                                                             : GetGlobalData().colorButtonText;
    CRuzaVisualManager* pLook = CRuzaVisualManager::GetInstance();
    if (pGrid->IsControlBarColors())
        pLook->OnDrawGridExpandingBox(pDC, box, bExpanded, clr);
    else
        pLook->OnDrawExpandingBox(pDC, box, bExpanded, clr);
}

// Draws the current-row marker on screen only. The box grows from one centre pixel, so a width of
// 20 is capped at 9, halved to 4, and gives 4 + 1 + 4 = 9 pixels.
void CRuzaGridRow::OnDrawRowMarker(CDC* pDC, CRect rect) {
    CRuzaGridCtrl* pGrid = m_pOwnerGrid;
    if (pGrid == NULL || pGrid->IsPrinting()) return;
    const CPoint center = rect.CenterPoint();
    const int nHalf = std::min(rect.Width(), kRowMarkerMax) / 2;
    CRect box(center.x, center.y, center.x + 1, center.y + 1);
    box.InflateRect(nHalf, nHalf);
    const BOOL bRtl = pGrid->GetSafeHwnd() != NULL && (pGrid->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    // The glyph's state is chosen from the colour behind it: the offset fill if one is set, else
    // the window colour.
    const COLORREF clrBack = pGrid->m_ColorData.m_OffsetColors.m_clrFill != (COLORREF)-1
                                 ? pGrid->m_ColorData.m_OffsetColors.m_clrFill
                                 : GetGlobalData().colorWindow;
    CRuzaMenuGlyphImages::Draw(pDC, bRtl ? kGlyphRowMarkerRtl : kGlyphRowMarker, box.TopLeft(),
                               CRuzaMenuGlyphImages::StateFromColor(clrBack, TRUE), box.Size());
}

// ---------------------------------------------------------------- printing

void CRuzaGridRow::OnPrintName(CDC* pDC, CRect rect) {
    // Unlike OnDrawName, this has no path for custom names or auto groups: a row with value fields
    // prints no name.
    if (HasValueField() || m_pOwnerGrid == NULL) return;
    PrintRowText(pDC, m_pOwnerGrid, rect, GetName());
}

// Walks the visible columns in order, with i as the position among them and nPos as the walk's
// cursor. For a page from position 2 to 4, positions 0 and 1 are passed over, 2 to 4 are printed,
// and the loop ends at 5.
void CRuzaGridRow::OnPrintItems(CDC* pDC, CRect) {
    CRuzaGridCtrl* pGrid = m_pOwnerGrid;
    if (pGrid == NULL) return;
    const RUZA_GRID_PRINT_INFO& info = pGrid->m_PrintState.m_info;
    const CRuzaGridColumnsInfo& columns = pGrid->m_Columns;
    int nPos = 0;
    for (int i = 0;; ++i) {
        const int nColumn = columns.GetNextVisibleColumn(nPos);
        if (nColumn < 0 || i > info.nPageLastColumnPos || nColumn >= m_arrItems.GetSize()) break;
        if (i >= info.nPageFirstColumnPos) {
            CRuzaGridItem* pItem = m_arrItems[nColumn];
            if (!pItem->m_rectItem.IsRectEmpty()) {
                CRect rectMeet;
                if (pItem->GetMergedCells() != NULL) {
                    pGrid->AddMergedItemToDraw(pItem);
                } else if (rectMeet.IntersectRect(pItem->m_rectItem, &info.rectClip)) {
                    {
                        // The value only on this page; the borders are
                        // clipped by hand, as some lie on the page's edges.
                        CRuzaDCStateScope scope(pDC);
                        pDC->IntersectClipRect(&info.rectClip);
                        pItem->OnPrintValue(pDC, pItem->m_rectItem);
                    }
                    pItem->OnPrintBorders(pDC, pItem->m_rectItem);
                }
            }
        }
        // The end is tested after the column has been handled, so the last visible column is still
        // printed.
        if (nPos >= columns.GetEndPos()) break;
    }
}

// Prints a text given by the caller in the same way as OnPrintName, but without its test for value
// fields.
void CRuzaGridRow::PrintNameText(CDC* pDC, CRect rect, const CString& strText) {
    if (m_pOwnerGrid != NULL) PrintRowText(pDC, m_pOwnerGrid, rect, strText);
}
