// The grid item's drawing and printing. The cell painting of the grid
// fills these in; until then an item paints nothing of its own.
#include "ui/grid/RuzaGridItem.h"

#include "gdi/afxgdi.h"

void CRuzaGridItem::OnDrawValue(CDC*, CRect) {}

void CRuzaGridItem::OnDrawIcon(CDC*, CRect&) {}

void CRuzaGridItem::OnDrawStateIcon(CDC*, CRect&) {}

COLORREF CRuzaGridItem::OnFillBackground(CDC*, CRect) { return (COLORREF)-1; }

void CRuzaGridItem::OnDrawButton(CDC*, CRect) {}

void CRuzaGridItem::OnDrawBorders(CDC*, CRect) {}

void CRuzaGridItem::OnDrawColorScale(CDC*, CRect) {}

void CRuzaGridItem::OnDrawDataBar(CDC*, CRect) {}

void CRuzaGridItem::OnPrintValue(CDC*, CRect) {}

void CRuzaGridItem::OnPrintBorders(CDC*, CRect) {}
