// The application button at the ribbon's top-left corner.
#pragma once

#include "ui/ribbon/RuzaRibbonButton.h"

class CRuzaRibbonMainButton : public CRuzaRibbonButton {
    DECLARE_DYNCREATE(CRuzaRibbonMainButton)
public:
    CRuzaRibbonMainButton() = default;
    ~CRuzaRibbonMainButton() override = default;
};
