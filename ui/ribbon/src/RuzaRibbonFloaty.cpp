#include "ui/ribbon/RuzaRibbonFloaty.h"

IMPLEMENT_DYNCREATE(CRuzaRibbonFloaty, CRuzaRibbonPanelMenu)

CRuzaRibbonFloaty* CRuzaRibbonFloaty::m_pCurrent = NULL;

CRuzaRibbonFloaty::~CRuzaRibbonFloaty() {
    if (m_pCurrent == this)
        m_pCurrent = NULL;
}
