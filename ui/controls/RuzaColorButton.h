// The colour picker button: a button of the layer that shows a colour. A
// colour gallery hosted by it hands it the chosen colour.
#pragma once

#include "ui/controls/RuzaButton.h"

class CRuzaColorButton : public CRuzaButton {
    DECLARE_DYNCREATE(CRuzaColorButton)
public:
    CRuzaColorButton() = default;
    ~CRuzaColorButton() override = default;

    // -1: automatic. The button repaints when it has a window.
    void SetColor(COLORREF color);
    COLORREF GetColor() const { return m_Color; }

protected:
    COLORREF m_Color = (COLORREF)-1;
};
