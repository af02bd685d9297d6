#include "ui/ribbon/RuzaRibbonButtonsGroup.h"

IMPLEMENT_DYNCREATE(CRuzaRibbonButtonsGroup, CRuzaBaseRibbonElement)

CRuzaRibbonButtonsGroup::~CRuzaRibbonButtonsGroup() {
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i) {
        delete m_arButtons[i];
    }
}

void CRuzaRibbonButtonsGroup::AddButton(CRuzaBaseRibbonElement* element) {
    m_arButtons.Add(element);
}

CRuzaBaseRibbonElement* CRuzaRibbonButtonsGroup::GetButton(int index) const {
    return index >= 0 && index < GetCount() ? m_arButtons[index] : NULL;
}

int CRuzaRibbonButtonsGroup::GetButtonIndex(const CRuzaBaseRibbonElement* element) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (m_arButtons[i] == element) {
            return i;
        }
    }
    return -1;
}
