#include "ui/ribbon/RuzaRibbonProgressBar.h"

IMPLEMENT_DYNCREATE(CRuzaRibbonProgressBar, CRuzaBaseRibbonElement)

CRuzaRibbonProgressBar::CRuzaRibbonProgressBar() : m_nMin(0), m_nMax(100), m_nPos(0), m_bIsVertical(FALSE) {
}

CRuzaRibbonProgressBar::CRuzaRibbonProgressBar(UINT id, int width, int height) : CRuzaRibbonProgressBar() {
    m_nID = id;
    m_rect.SetRect(0, 0, width, height);
}
