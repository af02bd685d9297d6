#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"

#include "ui/ribbon/RuzaRibbonPanel.h"

IMPLEMENT_DYNCREATE(CRuzaRibbonPanelMenuBar, CRuzaPopupMenuBar)

BOOL CRuzaRibbonPanelMenuBar::IsMenuMode() const {
    return m_bMenuMode || (m_pPanel != NULL && m_pPanel->IsMenuMode());
}

CRuzaBaseRibbonElement* CRuzaRibbonPanelMenuBar::FindByOriginal(CRuzaBaseRibbonElement* original) const {
    return m_pPanel != NULL ? m_pPanel->FindByOriginal(original) : NULL;
}
