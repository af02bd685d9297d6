/*
 * A dynamic_cast finds the dialog-host side of a window, or NULL.
 */
#include "ui/toolbars/RuzaPopupDialogHost.h"

#include "afx/wnd.h"

CRuzaPopupDialogHost* CRuzaPopupDialogHost::Of(CWnd* wnd) { return dynamic_cast<CRuzaPopupDialogHost*>(wnd); }
