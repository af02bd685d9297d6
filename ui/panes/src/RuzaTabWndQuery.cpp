/*
 * Answers whether a window is a CRuzaTabWnd or derived from it.
 */
#include "ui/toolbars/RuzaTabWndQuery.h"

#include "ui/panes/RuzaTabWnd.h"

BOOL RuzaIsTabWnd(const CWnd* wnd) { return wnd != NULL && wnd->IsKindOf(RUNTIME_CLASS(CRuzaTabWnd)); }
