// The panel of the application menu.
#pragma once

#include "ui/ribbon/RuzaRibbonPanel.h"

class CRuzaRibbonMainPanel : public CRuzaRibbonPanel {
    DECLARE_DYNCREATE(CRuzaRibbonMainPanel)
public:
    CRuzaRibbonMainPanel() = default;
    ~CRuzaRibbonMainPanel() override = default;

    BOOL IsMainPanel() const override { return TRUE; }
};
