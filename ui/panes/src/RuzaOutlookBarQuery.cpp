/*
 * Tests whether a window is an outlook bar; null gives FALSE.
 */
#include "ui/docking/RuzaOutlookBarQuery.h"

#include "ui/panes/RuzaOutlookBar.h"

BOOL RuzaIsOutlookBar(const CWnd* wnd) { return wnd != NULL && wnd->IsKindOf(RUNTIME_CLASS(CRuzaOutlookBar)); }
