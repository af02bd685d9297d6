// What a colour bar tells the grid whose colour cell opened it: the layer's
// grid control (ui/grid) is one and answers through its own members.
#pragma once

#include "afx/afx.h"

class CRuzaColorBarGrid {
public:
    // The grid takes the chosen colour.
    virtual void SelectBarColor(COLORREF color) = 0;
    // The grid's colour popup has closed: the grid hears of it and takes the
    // focus back.
    virtual void ColorPopupClosed() = 0;

protected:
    CRuzaColorBarGrid() = default;
    ~CRuzaColorBarGrid() = default;
};
