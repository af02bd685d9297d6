// The record after the NMHDR of the grid's WM_NOTIFY about a range of cells
// that is about to change (code -100) or has changed (code -101).
#pragma once

#include "user/user.h"

struct RUZA_GRID_RANGE_NOTIFICATION {
    NMHDR hdr;
    int nTop;
    int nLeft;
    int nBottom;
    int nRight;
    int nState;  // TRUE: the cells are being selected

    static constexpr int kChanging = -100;
    static constexpr int kChanged = -101;
};
