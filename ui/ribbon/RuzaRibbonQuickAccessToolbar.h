// The quick access toolbar: a buttons group of quick-access copies.
#pragma once

#include "ui/ribbon/RuzaRibbonButtonsGroup.h"

class CRuzaRibbonQuickAccessToolbar : public CRuzaRibbonButtonsGroup {
    DECLARE_DYNCREATE(CRuzaRibbonQuickAccessToolbar)
public:
    CRuzaRibbonQuickAccessToolbar() = default;
    ~CRuzaRibbonQuickAccessToolbar() override = default;

    BOOL IsQuickAccessToolbar() const override { return TRUE; }
    // Adds a quick-access copy of the element; FALSE when it makes none.
    BOOL Add(CRuzaBaseRibbonElement* pElement);
};
