#include "ui/docking/RuzaDockingControlBar.h"

#include "ui/visualmanager/RuzaVisualManager.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CRuzaDockingControlBar, CRuzaControlBar)

BEGIN_MESSAGE_MAP(CRuzaDockingControlBar, CRuzaControlBar)
    ON_WM_NCCALCSIZE()
END_MESSAGE_MAP()

namespace {
// HitTest's answer where the default hit test decides.
constexpr int kDockingBarDefaultHit = -2;
}  // namespace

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
    if (!IsDocked() || m_bIsMDITabbed || m_nCaptionHeight == 0) {
        return 0;
    }
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    return m_nCaptionHeight + look->GetCaptionButtonExtraSize().cy + look->GetDockingBarCaptionExtraHeight();
}

void CRuzaDockingControlBar::OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params) {
    CRuzaControlBar::OnNcCalcSize(calcValidRects, params);
    // A docked bar draws its caption above the client area.
    RECT& client = params->rgrc[0];
    if (IsDocked()) {
        client.top = std::min(client.top + GetCaptionHeight(), client.bottom);
    }
}

int CRuzaDockingControlBar::HitTest(CPoint point, BOOL detectCaption) {
    CRect window;
    GetWindowRect(window);
    if (!window.PtInRect(point)) {
        return HTNOWHERE;
    }
    CRect client;
    GetClientRect(client);
    ClientToScreen(client);
    if (client.PtInRect(point)) {
        return HTCLIENT;
    }
    if (!IsDocked()) {
        return kDockingBarDefaultHit;
    }
    const CRect caption(window.left, window.top + 1, window.right, window.top + 1 + GetCaptionHeight());
    if (caption.PtInRect(point)) {
        return detectCaption ? HTCAPTION : HTCLIENT;
    }
    return kDockingBarDefaultHit;
}
