// One icon of a gallery.
#pragma once

#include "ui/ribbon/RuzaRibbonButton.h"

class CRuzaRibbonPaletteButton;

class CRuzaRibbonPaletteIcon : public CRuzaRibbonButton {
    DECLARE_DYNCREATE(CRuzaRibbonPaletteIcon)
public:
    explicit CRuzaRibbonPaletteIcon(CRuzaRibbonPaletteButton* owner = NULL, int index = 0)
        : m_pOwner(owner), m_nIndex(index) {}
    ~CRuzaRibbonPaletteIcon() override = default;

    BOOL HandlesLeftArrowKey() const override { return TRUE; }

    CRuzaRibbonPaletteButton* m_pOwner;
    int m_nIndex;
};
