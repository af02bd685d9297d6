#include "ui/ribbon/RuzaRibbonPanel.h"

#include "ui/ribbon/RuzaBaseRibbonElement.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonCategory.h"

IMPLEMENT_DYNCREATE(CRuzaRibbonPanel, CRuzaBaseAccessibleObject)

CRuzaRibbonPanel::CRuzaRibbonPanel() : CRuzaRibbonPanel(L"") {
}

CRuzaRibbonPanel::CRuzaRibbonPanel(LPCTSTR name) : m_strName(name), m_bIsHighlighted(FALSE), m_pParent(NULL), m_bMenuMode(FALSE) {
}

BOOL CRuzaRibbonPanel::IsScenicLook() const {
    if (m_pParent == NULL || m_pParent->GetParentRibbonBar() == NULL) {
        return FALSE;
    }
    return m_pParent->GetParentRibbonBar()->IsScenicLook();
}

CRuzaRibbonPanel::~CRuzaRibbonPanel() {
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        delete m_arElements[i];
    }
}

void CRuzaRibbonPanel::Add(CRuzaBaseRibbonElement* element) {
    element->SetParentCategory(m_pParent);
    m_arElements.Add(element);
}

CRuzaBaseRibbonElement* CRuzaRibbonPanel::GetElement(int index) const {
    return index >= 0 && index < GetCount() ? m_arElements[index] : NULL;
}

void CRuzaRibbonPanel::GetElements(CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>& elements) const {
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        elements.Add(m_arElements[i]);
    }
}

BOOL CRuzaRibbonPanel::HasElement(const CRuzaBaseRibbonElement* element) const {
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        if (m_arElements[i]->Find(element) != NULL) {
            return TRUE;
        }
    }
    return FALSE;
}

CRuzaBaseRibbonElement* CRuzaRibbonPanel::GetDroppedDown() const {
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CRuzaBaseRibbonElement* element = m_arElements[i]->GetDroppedDown();
        if (element != NULL) {
            return element;
        }
    }
    return NULL;
}

CRuzaBaseRibbonElement* CRuzaRibbonPanel::FindByOriginal(CRuzaBaseRibbonElement* original) const {
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CRuzaBaseRibbonElement* element = m_arElements[i]->FindByOriginal(original);
        if (element != NULL) {
            return element;
        }
    }
    return NULL;
}

CRuzaRibbonPanelMenu* CRuzaRibbonPanel::ShowPopup(CRuzaBaseRibbonElement*) {
    // The panel's popup comes with the panel menus of the ribbon bar.
    return NULL;
}
