// The record of a virtual-mode data request: which row or cell the grid
// wants, and what the data source answers in it. Passed to the grid's data
// callback, or to the owner as the lParam of WM_NOTIFY (code
// RUZA_GRID_GETDISPINFO). Each request has a record of its own.
#pragma once

#include "core/variant.h"
#include "user/winuser.h"

struct RUZA_GRID_DISPINFO {
    NMHDR hdr;                // filled only for a request sent to the owner
    int nReserved0;           // not used
    int nRow;                 // the row index asked for
    int nColumn;              // the column, -1 when the row itself is asked for
    VARIANT varValue;         // filled by the data source
    int iImage;               // -1 unless the data source sets one
    DWORD dwData;             // user value of the row or cell, 0 unless set
    COLORREF clrBackground;   // preset to the grid's default item background
    COLORREF clrText;         // preset to the grid's default item text colour
    BYTE reserved[92];        // zeroed before every request; the grid reads nothing here
};

// The notification code of a data request.
constexpr int RUZA_GRID_GETDISPINFO = -177;
