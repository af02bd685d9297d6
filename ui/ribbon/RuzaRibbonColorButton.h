// A gallery of colour boxes.
#pragma once

#include "ui/ribbon/RuzaRibbonPaletteButton.h"

class CRuzaRibbonColorButton : public CRuzaRibbonPaletteButton {
    DECLARE_DYNCREATE(CRuzaRibbonColorButton)
public:
    CRuzaRibbonColorButton() = default;
    ~CRuzaRibbonColorButton() override = default;
};
