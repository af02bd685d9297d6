// The application menu's search box: an edit without id, label or image
// whose width the panel sets; every change of its text searches.
#pragma once

#include "ui/ribbon/RuzaRibbonEdit.h"

class CZOROZevuziRearchBox : public CRuzaRibbonEdit {
    DECLARE_DYNCREATE(CZOROZevuziRearchBox)
public:
    CZOROZevuziRearchBox();
    ~CZOROZevuziRearchBox() override = default;

    BOOL OnProcessKey(UINT nChar) override;
    BOOL OnEditChange() override;
};
