// The button a collapsed panel is shown as.
#pragma once

#include "ui/ribbon/RuzaRibbonButton.h"

class CRuzaRibbonDefaultPanelButton : public CRuzaRibbonButton {
    DECLARE_DYNCREATE(CRuzaRibbonDefaultPanelButton)
public:
    CRuzaRibbonDefaultPanelButton() = default;
    ~CRuzaRibbonDefaultPanelButton() override = default;
};
