/*
 * Tells backstage views, derived classes included, from other windows; NULL gives FALSE.
 */
#include "ui/controls/RuzaBackstageViewQuery.h"

#include "ui/ribbon/RuzaRibbonBackstageView.h"

BOOL RuzaIsBackstageView(const CWnd* wnd) {
    return wnd != NULL && wnd->IsKindOf(RUNTIME_CLASS(CRuzaRibbonBackstageView));
}
