// A popup tells the dialog or property page it is shown from which popup
// is open. Defined with the dialogs, in controls.
#pragma once

#include "afx/afx.h"

class CRuzaPopupMenu;

// TRUE when the window is one of the layer's dialogs, which now holds the
// popup as its open one.
BOOL RuzaDialogSetActiveMenu(CWnd* wnd, CRuzaPopupMenu* menu);
// TRUE when the window is one of the layer's property pages, which now
// holds the popup as its open one.
BOOL RuzaPropertyPageSetActiveMenu(CWnd* wnd, CRuzaPopupMenu* menu);
