#include "ui/ribbon/RuzaRibbonKeyTip.h"

IMPLEMENT_DYNAMIC(CRuzaRibbonKeyTip, CWnd)

CRuzaRibbonKeyTip::CRuzaRibbonKeyTip(CRuzaBaseRibbonElement* pElement, BOOL bIsMenu)
    : m_pElement(pElement), m_bIsMenu(bIsMenu) {}

CRuzaRibbonKeyTip::~CRuzaRibbonKeyTip() = default;
