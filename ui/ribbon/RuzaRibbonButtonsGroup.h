// A row of ribbon elements laid out as one group.
#pragma once

#include "ui/ribbon/RuzaBaseRibbonElement.h"
#include "core/collections.h"

class CRuzaRibbonButtonsGroup : public CRuzaBaseRibbonElement {
    DECLARE_DYNCREATE(CRuzaRibbonButtonsGroup)
public:
    CRuzaRibbonButtonsGroup() = default;
    ~CRuzaRibbonButtonsGroup() override;

    // The group owns its elements.
    void AddButton(CRuzaBaseRibbonElement* element);
    int GetCount() const { return (int)m_arButtons.GetSize(); }
    CRuzaBaseRibbonElement* GetButton(int index) const;
    // The element's place in the group; -1 when it is not there.
    int GetButtonIndex(const CRuzaBaseRibbonElement* element) const;

protected:
    CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*> m_arButtons;
};
