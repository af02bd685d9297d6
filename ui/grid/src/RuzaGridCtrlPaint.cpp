// The grid's painting: background, rows, headers, group-by box, filter bar
// and selection frame. Still to come: until then the grid paints nothing
// of its own.
#include "ui/grid/RuzaGridCtrl.h"

void CRuzaGridCtrl::OnDraw(CDC*) {}
void CRuzaGridCtrl::OnDrawRowsArea(CDC*) {}
BOOL CRuzaGridCtrl::OnDrawRow(CDC*, CRuzaGridRow*) { return FALSE; }
COLORREF CRuzaGridCtrl::OnFillBackground(CDC*, CRect) { return (COLORREF)-1; }
COLORREF CRuzaGridCtrl::OnFillSelectionBackground(CDC*, CRect) { return (COLORREF)-1; }
void CRuzaGridCtrl::OnDrawLeftOffset(CDC*, CRect, CRuzaGridRow*, BOOL) {}
void CRuzaGridCtrl::OnDrawGroupByBox(CDC*, CRect) {}
void CRuzaGridCtrl::OnDrawHeader(CDC*) {}
void CRuzaGridCtrl::OnDrawSortArrow(CDC*, CRect, BOOL) {}
void CRuzaGridCtrl::OnFillHeaderBackground(CDC*, CRect) {}
void CRuzaGridCtrl::OnDrawHeaderItem(CDC*, CRect, int) {}
void CRuzaGridCtrl::OnFillRowHeaderBackground(CDC*, CRect) {}
void CRuzaGridCtrl::OnDrawRowHeaderItem(CDC*, CRuzaGridRow*) {}
void CRuzaGridCtrl::OnDrawSelectAllArea(CDC*) {}
void CRuzaGridCtrl::OnDrawLineNumber(CDC*, CRuzaGridRow*, CRect, BOOL, BOOL) {}
void CRuzaGridCtrl::OnDrawFilterBar(CDC*) {}
void CRuzaGridCtrl::OnFillTopArea(CDC*) {}
void CRuzaGridCtrl::OnFillBottomArea(CDC*) {}
void CRuzaGridCtrl::OnDrawSelectionBorder(CDC*) {}
void CRuzaGridCtrl::OnDrawDragMarker(CDC*) {}
void CRuzaGridCtrl::OnDrawDropFrame(CDC*) {}
void CRuzaGridCtrl::OnDrawHeaderItemContent(CDC*, CRect, RUZA_GRID_HEADER_ITEM*) {}
void CRuzaGridCtrl::OnDrawHeaderPart(CDC*, CRuzaGridHeaderDrawParams&) {}
void CRuzaGridCtrl::OnFillHeaderPart(CDC*, CRuzaGridHeaderDrawParams&) {}
void CRuzaGridCtrl::GetHeaderPartBorders(CRect& rectInner, CRect& rectOuter, const CRuzaGridHeaderDrawParams&) {
    rectInner.SetRectEmpty();
    rectOuter.SetRectEmpty();
}
CRect CRuzaGridCtrl::CalcSelectionFrame() { return CRect(); }
void CRuzaGridCtrl::OnDrawHeaderButton(CDC*, CRect, int, BOOL) {}
CRect CRuzaGridCtrl::GetHeaderButtonRect(CRect, int) { return CRect(); }
int CRuzaGridCtrl::GetSortArrowImage(int, BOOL) { return -1; }
void CRuzaGridCtrl::GetHeaderTooltipText(int, CString& strText) { strText.Empty(); }
