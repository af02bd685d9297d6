#include "ui/ribbon/RuzaBaseRibbonElement.h"

#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"

IMPLEMENT_DYNAMIC(CRuzaBaseRibbonElement, CRuzaBaseAccessibleObject)

CRuzaBaseRibbonElement::CRuzaBaseRibbonElement()
    : m_nID(0),
      m_bQuickAccessMode(FALSE),
      m_bTextAlwaysOnRight(FALSE),
      m_bIsHighlighted(FALSE),
      m_bIsFocused(FALSE),
      m_bIsPressed(FALSE),
      m_bIsDisabled(FALSE),
      m_bIsChecked(FALSE),
      m_bIsDroppedDown(FALSE),
      m_bIsVisible(TRUE),
      m_pParent(NULL),
      m_pParentMenu(NULL),
      m_pRibbonBar(NULL) {
}

CRuzaBaseRibbonElement::~CRuzaBaseRibbonElement() = default;

void CRuzaBaseRibbonElement::GetToolTipImageSize(CSize& size, BOOL& large) const {
    size = CSize(0, 0);
    large = FALSE;
}

BOOL CRuzaBaseRibbonElement::IsMenuMode() const {
    return m_pParentMenu != NULL && m_pParentMenu->IsMenuMode();
}

CRuzaRibbonBar* CRuzaBaseRibbonElement::GetTopLevelRibbonBar() const {
    if (m_pRibbonBar != NULL) {
        return m_pRibbonBar;
    }
    if (m_pParent != NULL && m_pParent->GetParentRibbonBar() != NULL) {
        return m_pParent->GetParentRibbonBar();
    }
    return m_pParentMenu != NULL ? m_pParentMenu->GetRibbonBar() : NULL;
}
