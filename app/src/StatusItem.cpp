#include "app/StatusItem.h"

#include "ui/grid/RuzaGridCtrl.h"
#include "ui/grid/RuzaGridRow.h"

IMPLEMENT_DYNCREATE(CStatusItem, CRuzaGridItem)

COLORREF CStatusItem::OnFillBackground(CDC* pDC, CRect rect) {
    const COLORREF clrText = CRuzaGridItem::OnFillBackground(pDC, rect);
    // The pale selection of the grid without the focus keeps the colour
    // that tells the file's outcome.
    const CRuzaGridCtrl* pGrid = GetOwnerList();
    const CRuzaGridRow* pRow = GetOwnerRow();
    const BOOL bSelected = IsSelected() || (pRow != NULL && pRow->IsSelected());
    if (pGrid != NULL && !pGrid->IsFocused() && bSelected && GetTextColor() != (COLORREF)-1) return GetTextColor();
    return clrText;
}
