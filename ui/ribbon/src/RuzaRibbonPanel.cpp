#include "ui/ribbon/RuzaRibbonPanel.h"

#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonCategory.h"

IMPLEMENT_DYNCREATE(CRuzaRibbonPanel, CRuzaBaseAccessibleObject)

CRuzaRibbonPanel::CRuzaRibbonPanel() : CRuzaRibbonPanel(L"") {
}

CRuzaRibbonPanel::CRuzaRibbonPanel(LPCTSTR name) : m_strName(name), m_bIsHighlighted(FALSE), m_pParent(NULL) {
}

BOOL CRuzaRibbonPanel::IsScenicLook() const {
    if (m_pParent == NULL || m_pParent->GetParentRibbonBar() == NULL) {
        return FALSE;
    }
    return m_pParent->GetParentRibbonBar()->IsScenicLook();
}
