// The print range and the current page of a grid print job; the print
// info's user data points to it while printing.
#pragma once

#include "core/types.h"

struct RUZA_GRID_PRINT_INFO {
    int nFirstRow;            // display indexes of the rows to print
    int nLastRow;
    int nFirstColumn;         // display positions of the columns to print
    int nLastColumn;
    int nReserved;
    int nRowsBefore;          // plain rows printed on earlier pages
    int nGroupRowsBefore;     // group rows printed on earlier pages
    int nCurPage;             // 1-based
    int nPageFirstRow;        // copies of the current page's row fields
    int nPageRows;
    int nPageGroupRows;
    int nPageTotalRows;
    int nPageWidth;           // copies of the current page's column fields
    int nPageFirstColumnPos;
    int nPageLastColumnPos;
    RECT rectClip;            // where the page's items are printed
    int nScaleX;              // printer pixels per screen pixel
    int nScaleY;
};
