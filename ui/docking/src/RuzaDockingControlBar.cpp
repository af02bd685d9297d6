#include "ui/docking/RuzaDockingControlBar.h"

IMPLEMENT_DYNCREATE(CRuzaDockingControlBar, CRuzaControlBar)

BOOL CRuzaDockingControlBar::m_bCaptionAreaOption = FALSE;

CRuzaDockingControlBar::CRuzaDockingControlBar() {
    m_dwControlBarStyle = RUZA_CBRS_FLOAT | RUZA_CBRS_FLOAT_MULTI;
}

void CRuzaDockingControlBar::GetTabArea(CRect& rectTop, CRect& rectBottom) const {
    rectTop.SetRectEmpty();
    rectBottom.SetRectEmpty();
}

BOOL CRuzaDockingControlBar::CanAcceptBar(const CRuzaBaseControlBar* bar) const {
    if (bar == NULL || !bar->IsKindOf(RUNTIME_CLASS(CRuzaDockingControlBar))) {
        return FALSE;
    }
    return IsDocked() || GetParentMiniFrame() != NULL;
}
