// The caption row's drawing and printing. The row painting of the grid
// fills these in; until then the caption is not painted.
#include "ui/grid/RuzaGridCaptionRow.h"

void CRuzaGridCaptionRow::OnDrawName(CDC*, CRect) {}

void CRuzaGridCaptionRow::OnPrintName(CDC*, CRect) {}
