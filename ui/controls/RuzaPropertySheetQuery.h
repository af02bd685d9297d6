// What a dialog's implementation and a page list ask of the property sheet
// they lie in. Defined with the property sheet, in frames.
#pragma once

#include "afx/afx.h"

// Whether a window is one of the layer's property sheets.
BOOL RuzaIsPropertySheet(const CWnd* wnd);
// Places a property sheet the sheet's own way; the window must be one.
BOOL RuzaSetPropertySheetPlacement(CWnd* sheet, WINDOWPLACEMENT& placement);
// A property sheet draws its active page's background under a child; any
// other window draws nothing.
void RuzaDrawSheetActivePageBackground(CWnd* sheet, CDC* dc, CWnd* child);
