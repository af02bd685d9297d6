// The grid item's drawing and printing: the background in the selection,
// current-cell or scheme colour, the colour scale and data bar, the image
// and state icon, the value's text, the drop-down or ellipsis button and the
// grid lines; printed value and borders scaled to the printer.
#include "ui/grid/RuzaGridItem.h"

#include "gdi/afxgdi.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/grid/RuzaGridDataStateIconSet.h"
#include "ui/grid/RuzaGridMergedCells.h"
#include "ui/grid/RuzaGridRow.h"
#include "ui/grid/RuzaReportCtrl.h"
#include "ui/toolbars/RuzaToolbarComboBoxButton.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>
#include <cmath>

namespace {

// The value's text keeps this distance from the cell's edges.
constexpr int kItemTextMarginX = 3;
constexpr int kItemTextMarginY = 2;
// The state icon's distance from the cell's edge.
constexpr int kStateIconMargin = 3;
// Colour scale colours when neither the scheme nor the look gives them.
constexpr COLORREF kColorScaleLow = 0x9695FA;
constexpr COLORREF kColorScaleMid = 0x84EBFF;
constexpr COLORREF kColorScaleHigh = 0x7BBE63;
constexpr double kHighContrastDarker = 0.5;
constexpr double kHighContrastSelectedDarker = 0.1;
// A data bar drawn by the item itself.
constexpr COLORREF kGridDataBarFill = 0xF9DDCD;
constexpr COLORREF kGridDataBarFrame = 0xF3BB9C;
constexpr int kPercentMax = 100;
constexpr int kPrintTextMargin = 3;

// Builds the DrawText flags that OnDrawValue and OnPrintValue share, so a cell breaks and aligns
// its text the same way on screen and on paper. Horizontal alignment comes from the column flag,
// the rest from the item's flags.
UINT ItemTextFormat(DWORD dwFlags, int nColumnFlag) {
    UINT nFormat = DT_NOPREFIX | DT_END_ELLIPSIS;
    if (nColumnFlag & CRuzaGridColumnsItem::kAlignCenter)
        nFormat |= DT_CENTER;
    else if (nColumnFlag & CRuzaGridColumnsItem::kAlignRight)
        nFormat |= DT_RIGHT;
    // kAlignTop wins over kAlignBottom and adds nothing, since DT_TOP is zero; an item with
    // neither flag is centred vertically.
    if ((dwFlags & CRuzaGridItem::kAlignTop) == 0) nFormat |= (dwFlags & CRuzaGridItem::kAlignBottom) ? DT_BOTTOM : DT_VCENTER;
    // Without kWordWrap a multi-line item gets neither flag, so its text breaks only at the line
    // breaks it contains.
    if ((dwFlags & CRuzaGridItem::kMultiLine) == 0)
        nFormat |= DT_SINGLELINE;
    else if (dwFlags & CRuzaGridItem::kWordWrap)
        nFormat |= DT_WORDBREAK;
    return nFormat;
}

int PrintScaledX(CDC* pDC, int nValue) {
    HDC hdc = ::GetDC(NULL);
    const int nScreen = ::GetDeviceCaps(hdc, LOGPIXELSX);
    ::ReleaseDC(NULL, hdc);
    // The fallback to 96 keeps a zero divisor out of MulDiv, which would return -1.
    return ::MulDiv(nValue, pDC->GetDeviceCaps(LOGPIXELSX), nScreen > 0 ? nScreen : 96);
}

}  // namespace

// ---------------------------------------------------------------- the value

void CRuzaGridItem::OnDrawValue(CDC* pDC, CRect rect) {
    // The background goes first because the scale, bar, icon and text are painted over it. It also
    // decides the text colour, where -1 means that the DC keeps its own; clrOld holds the DC's
    // colour either way, so the restore at the end fits both cases.
    const COLORREF clrText = OnFillBackground(pDC, rect);
    const COLORREF clrOld = clrText != (COLORREF)-1 ? pDC->SetTextColor(clrText) : pDC->GetTextColor();
    if (!m_bEditing) {
        OnDrawColorScale(pDC, rect);
        OnDrawDataBar(pDC, rect);
    }
    // Takes rect by reference and cuts off the space used by the icons, so it has to run before
    // the text margins are applied.
    OnDrawIcon(pDC, rect);
    rect.DeflateRect(kItemTextMarginX, kItemTextMarginY);

    // Inside a merged area the text, flags and column alignment come from the main item, while the
    // background and icons above still come from this one.
    CRuzaGridItem* pSource = m_pMergedCells != NULL ? GetMergedMainItem() : this;
    if (pSource == NULL) pSource = this;
    const CString& strText = pSource->GetLabel();
    const UINT nFormat = ItemTextFormat(pSource->m_dwItemFlags, pSource->GetColumnItemFlag());
    CRuzaGridCtrl* pGrid = GetOwnerList();
    if (pGrid != NULL) {
        m_bTextClipped = pGrid->DrawClippedText(pDC, strText, rect, nFormat, NULL, FALSE);
    } else {
        pDC->DrawText(strText, rect, nFormat);
        m_bTextClipped = FALSE;
    }
    pDC->SetTextColor(clrOld);
}

COLORREF CRuzaGridItem::OnFillBackground(CDC* pDC, CRect rect) {
    // The first case that applies decides the fill: selection, current cell, the item's own back
    // colour, the scheme's row colours, then the look. The return value is the text colour to use
    // with that fill, and it may be -1.
    CRuzaGridCtrl* pGrid = GetOwnerList();
    if (pGrid == NULL) return m_clrFore;
    CRuzaVisualManager* pLook = CRuzaVisualManager::GetInstance();
    COLORREF clrText = m_clrFore != (COLORREF)-1 ? m_clrFore : pGrid->m_ColorData.m_clrText;

    CRuzaGridItem* pCurrent = pGrid->GetCurSelItem();
    BOOL bCurrent = pCurrent == this;
    // Any cell of a merged area counts as current when the current item belongs to the same area,
    // so the whole area is painted alike.
    if (!bCurrent && m_pMergedCells != NULL && pCurrent != NULL && pCurrent->GetMergedCells() == m_pMergedCells)
        bCurrent = TRUE;
    // A grid that can't be edited shows no current cell; the item then falls through to the
    // selection or plain background.
    bCurrent = bCurrent && pGrid->IsEditable();
    // The fill starts one pixel lower, leaving free the row at rect.top where OnDrawBorders may
    // draw a line.
    rect.top++;

    // With single selection of whole rows the row's state counts, otherwise the item's own flag.
    const BOOL bSelected = CanShowSelection() && (pGrid->m_bSingleSel && pGrid->m_bWholeRowSel
                                                      ? m_pOwnerRow != NULL && m_pOwnerRow->IsSelected()
                                                      : m_bIsSelected);
    const BOOL bCurrentLook = bCurrent && !pGrid->m_bNoActiveItemLook;
    // The current cell is left out here even when selected, so that it stands out from the rest of
    // the selection; m_bNoActiveItemLook turns that exception off.
    if (bSelected && (m_pOwnerRow == NULL || m_pOwnerRow->HasValueField()) && !m_bEditing && !bCurrentLook) {
        // Extends the fill over the pixel column at rect.right, which FillRect would leave out and
        // where OnDrawBorders puts the vertical line.
        if (pGrid->m_bFocused && pGrid->m_bWholeRowSel) rect.right++;
        const COLORREF clrSel = pGrid->OnFillSelectionBackground(pDC, rect);
        // OnDrawColorScale will cover the selection colour afterwards, so the text has to be
        // readable on the scale colour: a light one takes the button text colour instead of the
        // selection's.
        if (m_nColorScaleValue >= 0 && CRuzaDrawManager::IsLightColor(GetColorScaleColor()))
            return GetGlobalData().colorButtonText;
        return clrSel;
    }
    if (bCurrentLook) {
        // The drop-down button's area is left out of the fill.
        if (!m_rectDropButton.IsRectEmpty()) rect.right = m_rectDropButton.left;
        const BOOL bBorder = pGrid->IsSelectionBorderEnabled();
        if ((pGrid->m_bActiveItemFrame && !bBorder) ||
            (bBorder && (pGrid->GetSelectionCount() > 1 || pGrid->IsGrouping()))) {
            // Fills the whole cell dark and then shrinks rect by one pixel, so the fill that
            // follows leaves a one-pixel frame.
            pDC->FillRect(rect, &GetGlobalData().brushButtonDarkShadow);
            rect.DeflateRect(1, 1);
        }
        if (pGrid->m_brBackground.GetSafeHandle() != NULL) {
            pDC->FillRect(rect, &pGrid->m_brBackground);
        } else {
            // The look's text colour is used only when neither the item nor the scheme has set
            // one.
            const COLORREF clrLook = pLook->OnFillGridItemSelection(pGrid, pDC, rect, bSelected, TRUE, FALSE);
            if (clrText == (COLORREF)-1) clrText = clrLook;
        }
        return clrText;
    }

    BOOL bPainted = FALSE;
    if (m_clrBack != (COLORREF)-1) {
        pDC->FillSolidRect(rect, m_clrBack);
        bPainted = TRUE;
    } else {
        const int nRow = m_pOwnerRow != NULL ? m_pOwnerRow->m_nRowId : -1;
        // An item with both row and column negative has no place in the grid and skips the
        // scheme's row colours, except for the pair -2, -2. One negative value alone is accepted:
        // row -1 with column 0 passes, row -1 with column -1 does not.
        const BOOL bValidId = !(nRow < 0 && m_nColumn < 0) || (nRow == -2 && m_nColumn == -2);
        if (bValidId) {
            const RUZA_GRID_COLOR_DATA::ColorData& block =
                pGrid->IsEvenRow(nRow) ? pGrid->m_ColorData.m_EvenColors : pGrid->m_ColorData.m_OddColors;
            bPainted = block.Draw(pDC, rect);
            // The row block's text colour overrides the scheme's general one but not the item's
            // own m_clrFore. It is taken even when Draw reports that it painted nothing.
            if (m_clrFore == (COLORREF)-1 && block.m_clrText != (COLORREF)-1) clrText = block.m_clrText;
        }
    }
    if (!bPainted) {
        // The look's last parameter is one flag under two names: the item
        // passes whether its column is sorted (the item's contract), the
        // look fills an alternate row by it (the look's contract).
        const BOOL bSorted = pGrid->m_bMarkSortedColumn && pGrid->m_Columns.GetColumnSortState(m_nColumn) != 0;
        const COLORREF clrLook = pLook->OnFillGridItemSelection(pGrid, pDC, rect, bSelected, FALSE, bSorted);
        if (clrText == (COLORREF)-1) clrText = clrLook;
    }
    return clrText;
}

COLORREF CRuzaGridItem::GetColorScaleColor() {
    // Values above 100 count as 100. Negative values are not handled here; both OnFillBackground
    // and OnDrawColorScale check for them before calling.
    const int v = std::min(m_nColorScaleValue, kPercentMax);
    CRuzaGridCtrl* pGrid = GetOwnerList();
    COLORREF clrLow = pGrid != NULL ? pGrid->m_ColorData.m_clrColorScaleLow : (COLORREF)-1;
    COLORREF clrMid = pGrid != NULL ? pGrid->m_ColorData.m_clrColorScaleMid : (COLORREF)-1;
    COLORREF clrHigh = pGrid != NULL ? pGrid->m_ColorData.m_clrColorScaleHigh : (COLORREF)-1;
    const BOOL bVMMode = pGrid != NULL && pGrid->IsVMMode();
    // Low and high are needed together: if either is missing, the built-in set replaces all three
    // colours, including a middle or an end that the scheme did set.
    if (clrLow == (COLORREF)-1 || clrHigh == (COLORREF)-1) {
        if (bVMMode) {
            CRuzaVisualManager::GetInstance()->GetGridColorScaleColors(this, clrLow, clrMid, clrHigh);
        } else {
            clrLow = kColorScaleLow;
            clrMid = kColorScaleMid;
            clrHigh = kColorScaleHigh;
        }
    }
    if (clrMid == (COLORREF)-1) clrMid = CRuzaDrawManager::InterpolateColor(clrLow, clrHigh, 0.5);
    // The scale runs from low through middle at 50 to high, and the two weights add up to 50. For
    // 75 they are 25 and 25, for 100 they are 50 and 0, and for 50 they are 0 and 50, which leaves
    // the middle colour alone.
    COLORREF clr = v >= 50 ? CRuzaDrawManager::MixColorsWeighted(clrHigh, clrMid, 1, v - 50, kPercentMax - v)
                           : CRuzaDrawManager::MixColorsWeighted(clrLow, clrMid, 1, 50 - v, v);
    if (GetGlobalData().IsHighContrast() && !bVMMode)
        clr = CRuzaDrawManager::MakeDarker(clr, m_bIsSelected ? kHighContrastSelectedDarker : kHighContrastDarker);
    return clr;
}

void CRuzaGridItem::OnDrawColorScale(CDC* pDC, CRect rect) {
    if (m_nColorScaleValue < 0) return;
    pDC->FillSolidRect(rect, GetColorScaleColor());
}

void CRuzaGridItem::OnDrawDataBar(CDC* pDC, CRect rect) {
    // Unlike the colour scale, which caps its value, a bar value above 100 draws nothing.
    if (m_nDataBarValue < 0 || m_nDataBarValue > kPercentMax) return;
    rect.top++;
    rect.DeflateRect(1, 1);
    // The bar's length is its share of the inner width: 80 pixels at 25 give 20. At least one
    // pixel remains, so a value of 0 still shows, and the long long product can't overflow.
    rect.right = rect.left + std::max(1, (int)((long long)rect.Width() * m_nDataBarValue / kPercentMax));
    CRuzaGridCtrl* pGrid = GetOwnerList();
    if (pGrid != NULL) {
        const RUZA_GRID_COLOR_DATA::ColorData* pColumnData = pGrid->GetColumnColorData(m_nColumn);
        // Colours are tried from the most specific to the most general: the column's, the
        // scheme's, the look's in VM mode, then the built-in fill and frame. Draw returns whether
        // it painted, and a FALSE passes on to the next.
        if (pColumnData != NULL && pColumnData->Draw(pDC, rect)) return;
        if (pGrid->m_ColorData.m_DataBarColors.Draw(pDC, rect)) return;
        if (pGrid->IsVMMode()) {
            CRuzaVisualManager::GetInstance()->OnDrawGridDataBar(this, pDC, rect);
            return;
        }
    }
    pDC->FillSolidRect(rect, kGridDataBarFill);
    pDC->Draw3dRect(rect, kGridDataBarFrame, kGridDataBarFrame);
}

// ---------------------------------------------------------------- icons

void CRuzaGridItem::OnDrawIcon(CDC* pDC, CRect& rect) {
    const BOOL bStateIcon = m_nStateIconValue >= 0 && m_nStateIconValue <= kPercentMax;
    if (m_nImageIndex < 0 && !bStateIcon) return;
    // The state icon comes first and narrows rect, so the image below lands beside it rather than
    // on top of it.
    if (bStateIcon && !m_bEditing) OnDrawStateIcon(pDC, rect);
    CRuzaGridCtrl* pGrid = GetOwnerList();
    CImageList* pImages = pGrid != NULL ? pGrid->GetImageList() : NULL;
    if (pImages == NULL || m_nImageIndex < 0) return;
    int cx = 0, cy = 0;
    pImages->GetIconSize(&cx, &cy);
    // An image wider than the space left is skipped whole, and rect stays unchanged so that the
    // text can use the room.
    if (rect.Width() < cx) return;
    pImages->Draw(pDC, m_nImageIndex, CPoint(rect.left + 1, (rect.top + rect.bottom - cy + 1) / 2), ILD_NORMAL);
    rect.left += cx;
}

void CRuzaGridItem::OnDrawStateIcon(CDC* pDC, CRect& rect) {
    if (m_nStateIconValue < 0) return;
    CRuzaGridCtrl* pGrid = GetOwnerList();
    if (pGrid == NULL) return;
    CRuzaGridDataStateIconSet* pSet = NULL;
    // Fills pSet through the reference. When the column has no usable strip, the grid's own images
    // serve and pSet is cleared, so that the set's order and alignment don't apply to them.
    CRuzaToolBarImages* pStrip = pGrid->GetColumnIconSet(m_nColumn, pSet);
    if (pStrip == NULL || pStrip->GetCount() == 0) {
        pStrip = &pGrid->m_ImagesFilter;
        pSet = NULL;
    }
    const int nCount = pStrip->GetCount();
    if (nCount <= 0) return;
    // Splits 0 to 100 evenly among the icons. With three icons, 0 to 33 give index 0, 34 to 66
    // give 1, and 67 upwards give 2; 100 computes to 3 and is held at the last index.
    int nIndex = std::max(0, std::min(nCount - 1, (int)((long long)nCount * m_nStateIconValue / kPercentMax)));
    if (pSet != NULL && pSet->m_bReverseOrder) nIndex = nCount - nIndex - 1;
    const BOOL bRight = pSet != NULL && pSet->m_nAlign == CRuzaGridDataStateIconSet::kAlignRight;
    const CSize sizeImage = pStrip->GetImageSize();
    const double dblScale = pGrid->GetScale();
    if (dblScale == 1.0) {
        CRect rectIcon = rect;
        rectIcon.DeflateRect(kStateIconMargin, 0);
        rectIcon.top++;
        // In a narrow cell the margin on the side away from the alignment is given up to make room
        // for the icon.
        if (rectIcon.Width() < sizeImage.cx) {
            if (bRight)
                rectIcon.left = rect.left;
            else
                rectIcon.right = rect.right;
        }
        pStrip->DrawAligned(pDC, rectIcon, nIndex, bRight ? CRuzaToolBarImages::alignFar : CRuzaToolBarImages::alignNear,
                            CRuzaToolBarImages::alignCentre);
        // Takes the icon and its margin off rect on the icon's side, so that OnDrawIcon and the
        // text continue in what remains.
        if (bRight)
            rect.right -= sizeImage.cx + kStateIconMargin;
        else
            rect.left += sizeImage.cx + kStateIconMargin;
        return;
    }
    // At other scales the sizes are rounded up, so the space reserved is never smaller than the
    // scaled icon: at 1.25 the margin of 3 becomes 4 and a 16-pixel icon becomes 20. The strip
    // image is then stretched into that rectangle.
    const int nMargin = (int)std::ceil(kStateIconMargin * dblScale);
    CRect rectShrunk = rect;
    rectShrunk.DeflateRect(nMargin, 1);
    const CSize sizeIcon((int)std::ceil(sizeImage.cx * dblScale), (int)std::ceil(sizeImage.cy * dblScale));
    CRect rectIcon;
    rectIcon.left = bRight ? rect.right - sizeIcon.cx : rect.left;
    rectIcon.right = rectIcon.left + sizeIcon.cx;
    rectIcon.top = rectShrunk.top + (rectShrunk.Height() - sizeIcon.cy) / 2;
    rectIcon.bottom = rectIcon.top + sizeIcon.cy;
    pStrip->DrawAligned(pDC, rectIcon, nIndex, CRuzaToolBarImages::alignStretch, CRuzaToolBarImages::alignStretch);
    if (bRight)
        rect.right -= sizeIcon.cx + nMargin;
    else
        rect.left += sizeIcon.cx + nMargin;
}

// ---------------------------------------------------------------- button and borders

void CRuzaGridItem::OnDrawButton(CDC* pDC, CRect rect) {
    CRuzaGridCtrl* pGrid = GetOwnerList();
    CRuzaSystemData& sys = GetGlobalData();
    pDC->FillRect(rect, pGrid != NULL && pGrid->IsControlBarColors() ? &sys.brushBarFace : &sys.brushButtonFace);
    CRuzaVisualManager* pLook = CRuzaVisualManager::GetInstance();
    // An item with a list gets the look's combo button, shown pressed while dropped. Any other
    // item gets the ellipsis with a plain button border. The local button objects exist only to be
    // handed to the look.
    if (m_dwItemFlags & kHasList) {
        CRuzaToolbarComboBoxButton button;
        pLook->OnDrawComboDropButton(pDC, rect, !m_bIsEnabled, m_bDropped, m_bDropped, &button);
        return;
    }
    const COLORREF clrOld = pDC->SetTextColor(sys.colorButtonText);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(_T("..."), rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SetBkMode(nOldMode);
    pDC->SetTextColor(clrOld);
    CRuzaToolbarButton button;
    pLook->OnDrawButtonBorder(pDC, &button, rect, m_bDropped ? kButtonStatePushed : kButtonStateNormal);
}

void CRuzaGridItem::OnDrawBorders(CDC* pDC, CRect rect) {
    CRuzaGridCtrl* pGrid = GetOwnerList();
    if (pGrid == NULL || pGrid->GetSafeHwnd() == NULL || !pGrid->m_bGridLines) return;
    const RUZA_GRID_ITEM_BORDERS borders = GetBorders();
    CPen* pOldPen = NULL;
    if (borders.bBottom) {
        pOldPen = pDC->SelectObject(&pGrid->m_penHLine);
        pDC->MoveTo(rect.left, rect.bottom);
        // LineTo leaves out its end point, so the extra pixel closes the corner with the vertical
        // line at rect.right.
        pDC->LineTo(rect.right + 1, rect.bottom);
        // Under a wider indentation band of the row above, the item closes
        // its own top.
        if (!borders.bTop && rect.left < pGrid->m_nPrevRowOffsetRight) {
            pDC->MoveTo(rect.left, rect.top);
            pDC->LineTo(rect.right + 1, rect.top);
        }
    }
    if (borders.bRight) {
        CPen* pPrev = pDC->SelectObject(&pGrid->m_penVLine);
        // Keeps the first pen replaced. If the bottom line was drawn, pPrev is the grid's
        // m_penHLine, and restoring that would leave a grid pen selected in the DC.
        if (pOldPen == NULL) pOldPen = pPrev;
        pDC->MoveTo(rect.right, rect.top);
        pDC->LineTo(rect.right, rect.bottom);
    }
    if (pOldPen != NULL) pDC->SelectObject(pOldPen);
}

// Returns the pen that was selected before, which the caller needs to restore the DC. The item
// must belong to a grid, as the owner is dereferenced directly.
CPen* CRuzaGridItem::SelectVertLinePen(CDC* pDC) const { return pDC->SelectObject(&GetOwnerList()->m_penVLine); }

// ---------------------------------------------------------------- printing

void CRuzaGridItem::OnPrintValue(CDC* pDC, CRect rect) {
    CRuzaGridCtrl* pGrid = GetOwnerList();
    if (pGrid == NULL) return;
    // The margin is scaled to the printer's resolution; the screen margin used as it stands would
    // almost vanish on paper.
    const int nMargin = PrintScaledX(pDC, kPrintTextMargin);
    const COLORREF clrOld = pDC->SetTextColor(pGrid->m_clrPrintText);
    rect.DeflateRect(nMargin, 0);
    CRuzaGridItem* pSource = m_pMergedCells != NULL ? GetMergedMainItem() : this;
    if (pSource == NULL) pSource = this;
    const CString& strText = pSource->GetLabel();
    const UINT nFormat = ItemTextFormat(pSource->m_dwItemFlags, pSource->GetColumnItemFlag());
    // Laid out in the cell, drawn only where the cell meets the page: a
    // column cut at the margin keeps its text off the margin.
    CRect rectMeet;
    if (rectMeet.IntersectRect(rect, &pGrid->m_PrintState.m_info.rectClip))
        pGrid->DrawClippedText(pDC, strText, rect, nFormat, rectMeet, FALSE);
    pDC->SetTextColor(clrOld);
}

void CRuzaGridItem::OnPrintBorders(CDC* pDC, CRect rect) {
    CRuzaGridCtrl* pGrid = GetOwnerList();
    if (pGrid == NULL || pGrid->IsKindOf(RUNTIME_CLASS(CRuzaReportCtrl))) return;
    const CRect rectPage = pGrid->m_PrintState.m_info.rectClip;
    // IntersectRect needs normalized rectangles, and the edge tests below rely on top being above
    // bottom and left before right.
    rect.NormalizeRect();
    CRect rectDraw;
    if (!rectDraw.IntersectRect(rect, rectPage)) return;
    // Each edge is drawn only if it lies on the page, with its length cut to the page; the pen is
    // the one already selected in the DC. On a page from 0 to 1000, a cell from 900 to 1100 gets
    // its top line at 900 and sides down to 1000, but no bottom line.
    if (rect.top >= rectPage.top && rect.top < rectPage.bottom) {
        pDC->MoveTo(rectDraw.left, rect.top);
        pDC->LineTo(rectDraw.right, rect.top);
    }
    if (rect.left >= rectPage.left && rect.left < rectPage.right) {
        pDC->MoveTo(rect.left, rectDraw.top);
        pDC->LineTo(rect.left, rectDraw.bottom);
    }
    // The bounds are the reverse of those for the top edge: a cell that ends exactly at the page's
    // bottom still gets its closing line. The right edge follows the same rule.
    if (rect.bottom > rectPage.top && rect.bottom <= rectPage.bottom) {
        pDC->MoveTo(rectDraw.left, rect.bottom);
        pDC->LineTo(rectDraw.right, rect.bottom);
    }
    if (rect.right > rectPage.left && rect.right <= rectPage.right) {
        pDC->MoveTo(rect.right, rectDraw.top);
        pDC->LineTo(rect.right, rectDraw.bottom);
    }
}
