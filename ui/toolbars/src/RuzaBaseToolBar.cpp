#include "ui/toolbars/RuzaBaseToolBar.h"

IMPLEMENT_DYNCREATE(CRuzaBaseToolBar, CRuzaControlBar)

void CRuzaBaseToolBar::OnAfterStretch(int /*delta*/) {
    CRect client;
    GetClientRect(client);
    if (client.Width() != GetVirtualRectClient().Width())
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
