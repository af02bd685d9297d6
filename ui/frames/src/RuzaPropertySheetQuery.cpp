/*
 * Lets code that knows a sheet only as a CWnd test its type, place it and draw its page
 * background.
 */
#include "ui/controls/RuzaPropertySheetQuery.h"

#include "ui/frames/RuzaPropertySheet.h"

BOOL RuzaIsPropertySheet(const CWnd* wnd) { return wnd != NULL && wnd->IsKindOf(RUNTIME_CLASS(CRuzaPropertySheet)); }

// The cast is unchecked, so the window must be a CRuzaPropertySheet.
BOOL RuzaSetPropertySheetPlacement(CWnd* sheet, WINDOWPLACEMENT& placement) {
    return static_cast<CRuzaPropertySheet*>(sheet)->SetWindowPlacementEx(placement);
}

void RuzaDrawSheetActivePageBackground(CWnd* sheet, CDC* dc, CWnd* child) {
    if (auto* propertySheet = DYNAMIC_DOWNCAST(CRuzaPropertySheet, sheet)) propertySheet->DrawActivePageBackground(dc, child);
}
