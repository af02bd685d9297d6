#include "ui/ribbon/RuzaRibbonCategory.h"

#include "ui/ribbon/RuzaRibbonMainPanel.h"
#include "ui/ribbon/RuzaRibbonPanel.h"

IMPLEMENT_DYNCREATE(CRuzaRibbonCategory, CRuzaBaseAccessibleObject)

CRuzaRibbonCategory::CRuzaRibbonCategory() : m_nContextColor(0), m_pParentRibbonBar(NULL) {
    m_Tab.m_pParent = this;
}

CRuzaRibbonCategory::~CRuzaRibbonCategory() {
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) {
        delete m_arPanels[i];
    }
}

void CRuzaRibbonCategory::AddPanel(CRuzaRibbonPanel* panel) {
    panel->m_pParent = this;
    m_arPanels.Add(panel);
}

CRuzaRibbonPanel* CRuzaRibbonCategory::GetMainPanel() const {
    if (m_arPanels.GetSize() != 1 || !m_arPanels[0]->IsKindOf(RUNTIME_CLASS(CRuzaRibbonMainPanel))) {
        return NULL;
    }
    return m_arPanels[0];
}

CRuzaRibbonPanel* CRuzaRibbonCategory::GetPanel(int index) const {
    return index >= 0 && index < GetPanelCount() ? m_arPanels[index] : NULL;
}

CRuzaRibbonPanel* CRuzaRibbonCategory::FindPanelWithElem(const CRuzaBaseRibbonElement* element) const {
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) {
        if (m_arPanels[i]->HasElement(element)) {
            return m_arPanels[i];
        }
    }
    return NULL;
}

CRuzaBaseRibbonElement* CRuzaRibbonCategory::GetDroppedDown() const {
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) {
        CRuzaBaseRibbonElement* element = m_arPanels[i]->GetDroppedDown();
        if (element != NULL) {
            return element;
        }
    }
    return NULL;
}
