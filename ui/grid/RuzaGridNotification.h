// The record the grid passes by address with its item notifications. (Other
// code of the layer calls it RUZA_GRID_ITEM_NOTIFY_INFO.)
#pragma once

#include "core/types.h"

class CRuzaGridItem;

struct RUZA_GRID_NOTIFICATION {
    CRuzaGridItem* pItem;
    int nRow;       // row id
    int nColumn;
    LPARAM lParam;  // 0 for value changes; the edit reason for in-place edits
};
