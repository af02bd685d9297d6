/*
 * Passes a picked colour and the popup's closing to the grid, then focuses its window.
 */
#include "ui/controls/RuzaColorBarGridLink.h"

#include "ui/grid/RuzaGridCtrl.h"

void RuzaGridSelectColor(CRuzaGridCtrl* grid, COLORREF color) { grid->OnSelectColor(color); }

void RuzaGridColorPopupClosed(CRuzaGridCtrl* grid) {
    grid->OnCloseColorPopup();
    if (grid->GetSafeHwnd() != NULL) grid->SetFocus();
}
