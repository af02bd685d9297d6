// The dialog launcher in a panel's caption.
#pragma once

#include "ui/ribbon/RuzaRibbonButton.h"

class CRuzaRibbonLaunchButton : public CRuzaRibbonButton {
    DECLARE_DYNCREATE(CRuzaRibbonLaunchButton)
public:
    CRuzaRibbonLaunchButton() = default;
    ~CRuzaRibbonLaunchButton() override = default;
};
