#include "ui/docking/RuzaDockingControlBar.h"

#include "ui/visualmanager/RuzaVisualManager.h"

IMPLEMENT_DYNCREATE(CRuzaDockingControlBar, CRuzaControlBar)

BOOL CRuzaDockingControlBar::m_bCaptionAreaOption = FALSE;

CRuzaDockingControlBar::CRuzaDockingControlBar() : m_nCaptionHeight(0), m_bIsMDITabbed(FALSE), m_bActive(FALSE) {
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

int CRuzaDockingControlBar::GetCaptionHeight() const {
    if (!IsDocked() || m_bIsMDITabbed) {
        return 0;
    }
    return m_nCaptionHeight + CRuzaVisualManager::GetInstance()->GetDockingBarCaptionExtraHeight();
}
