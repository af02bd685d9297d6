// The row's drawing and printing, and the geometry of its name. The row
// painting of the grid fills these in; until then a row paints nothing of
// its own.
#include "ui/grid/RuzaGridRow.h"

void CRuzaGridRow::OnDrawName(CDC*, CRect) {}
void CRuzaGridRow::OnDrawExpandBox(CDC*, CRect) {}
void CRuzaGridRow::OnDrawRowMarker(CDC*, CRect) {}
void CRuzaGridRow::OnDrawItems(CDC*, CRect) {}
void CRuzaGridRow::OnPrintName(CDC*, CRect) {}
void CRuzaGridRow::OnPrintItems(CDC*, CRect) {}
CRect CRuzaGridRow::GetNameRect() const { return CRect(); }
