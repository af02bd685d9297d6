/*
 * Tells whether a window is also a popup menu host; null if not.
 */
#include "ui/toolbars/RuzaPopupMenuHost.h"

#include "afx/wnd.h"

CRuzaPopupMenuHost* CRuzaPopupMenuHost::Of(CWnd* wnd) { return dynamic_cast<CRuzaPopupMenuHost*>(wnd); }
