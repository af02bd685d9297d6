// The gallery: a palette of icons.
#pragma once

#include "ui/ribbon/RuzaRibbonButton.h"

class CRuzaRibbonPaletteButton : public CRuzaRibbonButton {
    DECLARE_DYNCREATE(CRuzaRibbonPaletteButton)
public:
    CRuzaRibbonPaletteButton() = default;
    ~CRuzaRibbonPaletteButton() override = default;
};
