#include "ui/ribbon/RuzaRibbonQuickAccessToolbar.h"

IMPLEMENT_DYNCREATE(CRuzaRibbonQuickAccessToolbar, CRuzaRibbonButtonsGroup)

BOOL CRuzaRibbonQuickAccessToolbar::Add(CRuzaBaseRibbonElement* pElement) {
    if (pElement == NULL) return FALSE;
    CRuzaBaseRibbonElement* pCopy = pElement->CreateQATCopy();
    if (pCopy == NULL) return FALSE;
    pCopy->m_pParentGroup = this;
    pCopy->SetParentRibbonBar(GetTopLevelRibbonBar());
    if (!AddButton(pCopy)) {
        delete pCopy;
        return FALSE;
    }
    return TRUE;
}
