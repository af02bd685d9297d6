// What a colour bar tells the grid whose colour cell opened it. Defined
// with the grid, in grid.
#pragma once

#include "afx/afx.h"

class CRuzaGridCtrl;

// The grid takes the chosen colour.
void RuzaGridSelectColor(CRuzaGridCtrl* grid, COLORREF color);
// The grid's colour popup has closed: the grid hears of it and takes the
// focus back.
void RuzaGridColorPopupClosed(CRuzaGridCtrl* grid);
