#include "ui/ribbon/RuzaRibbonFloaty.h"

IMPLEMENT_DYNCREATE(CRuzaRibbonFloaty, CRuzaRibbonPanelMenu)

CRuzaRibbonFloaty* CRuzaRibbonFloaty::m_pCurrent = NULL;

CRuzaRibbonFloaty::CRuzaRibbonFloaty() {
    if (m_pCurrent != NULL) {
        CRuzaRibbonFloaty* previous = m_pCurrent;
        m_pCurrent = NULL;
        if (previous->GetSafeHwnd() != NULL) previous->SendMessage(WM_CLOSE);
    }
    DisableAnimation();
    m_pCurrent = this;
}

CRuzaRibbonFloaty::~CRuzaRibbonFloaty() {
    if (m_pCurrent == this)
        m_pCurrent = NULL;
}
