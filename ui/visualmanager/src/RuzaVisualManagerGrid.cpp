// Base look: the grid.
#include "ui/visualmanager/RuzaVisualManager.h"

// Gives the grid drawing hooks neutral default bodies that paint nothing and touch no state. Hooks
// that return a colour answer (COLORREF)-1, the border hooks answer FALSE, and the brush getter
// answers NULL. The bodies don't call one another, so each hook can be changed without affecting
// the rest.
void CRuzaVisualManager::OnDrawGridExpandingBox(CDC* pDC, CRect rect, BOOL opened, COLORREF color) {}

void CRuzaVisualManager::OnFillGridRowHeaderBackground(CRuzaGridCtrl* grid, CDC* pDC, CRect rect) {}

// The answer is FALSE whether or not the item is pressed, and nothing has been drawn when it is
// given. The row header and select-all border hooks below do the same.
BOOL CRuzaVisualManager::OnDrawGridHeaderItemBorder(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL pressed) {
    return FALSE;
}

void CRuzaVisualManager::OnFillGridHeaderBackground(CRuzaGridCtrl* grid, CDC* pDC, CRect rect) {}

BOOL CRuzaVisualManager::OnDrawGridRowHeaderItemBorder(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL pressed) {
    return FALSE;
}

void CRuzaVisualManager::OnFillGridSelectAllAreaBackground(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL pressed) {}

void CRuzaVisualManager::OnDrawGridSelectAllAreaMarker(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL, BOOL) {}

BOOL CRuzaVisualManager::OnDrawGridSelectAllAreaBorder(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL pressed) {
    return FALSE;
}

void CRuzaVisualManager::OnDrawGridHeaderSortArrow(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL ascending) {}

// The value is 0xFFFFFFFF. RGB() leaves the top byte zero, so no colour built with it can equal
// this result, and a caller can tell it from black, which is 0.
COLORREF CRuzaVisualManager::OnFillGridGroupByBoxBackground(CDC* pDC, CRect rect) {
    return (COLORREF)-1;
}

COLORREF CRuzaVisualManager::OnFillGridGroupByBoxTitleBackground(CDC* pDC, CRect rect) {
    return (COLORREF)-1;
}

COLORREF CRuzaVisualManager::GetGridGroupByBoxLineColor() const {
    return (COLORREF)-1;
}

void CRuzaVisualManager::OnFillGridHeaderItem(CRuzaGridCtrl* grid, CDC* pDC, CRect rect) {}

COLORREF CRuzaVisualManager::GetGridLeftOffsetColor(CRuzaGridCtrl* grid) {
    return (COLORREF)-1;
}

COLORREF CRuzaVisualManager::GetGridAlternateRowColor(CRuzaGridCtrl* grid) {
    return (COLORREF)-1;
}

void CRuzaVisualManager::OnFillGridEmptyArea(CRuzaGridCtrl* grid, CDC* pDC, CRect rect) {}

void CRuzaVisualManager::OnFillGridLine(CRuzaGridCtrl* grid, CDC* pDC, CRect rect) {}

COLORREF CRuzaVisualManager::OnFillGridGroupRow(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL selected) {
    return (COLORREF)-1;
}

COLORREF CRuzaVisualManager::OnFillGridItemSelection(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL selected, BOOL currentCell, BOOL alternateRow) {
    return (COLORREF)-1;
}

void CRuzaVisualManager::OnDrawGridHeaderMenuButton(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL highlighted, BOOL pressed, BOOL disabled) {}

void CRuzaVisualManager::OnDrawGridSelectionBorder(CRuzaGridCtrl* grid, CDC* pDC, CRect rect) {}

COLORREF CRuzaVisualManager::OnFillGridCaptionRow(CRuzaGridCtrl* grid, CDC* pDC, CRect rect) {
    return (COLORREF)-1;
}

// There is no brush object behind this answer, so the result has to be tested before it is
// dereferenced.
CBrush* CRuzaVisualManager::GetGridCaptionBrush(CRuzaGridCtrl* grid) {
    return NULL;
}

void CRuzaVisualManager::OnDrawGridDataBar(CRuzaGridItem* item, CDC* pDC, CRect rect) {}

// The three references are left as they came in. A caller that reads them afterwards sees its own
// earlier values, so they need to be set before the call.
void CRuzaVisualManager::GetGridColorScaleColors(CRuzaGridItem* item, COLORREF& clrLow, COLORREF& clrMid, COLORREF& clrHigh) {}

COLORREF CRuzaVisualManager::OnDrawGridColumnChooserItem(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL selected) {
    return (COLORREF)-1;
}

COLORREF CRuzaVisualManager::OnFillAuxGroupRow(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL selected, BOOL) {
    return (COLORREF)-1;
}
