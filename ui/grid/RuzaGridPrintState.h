// The grid's printing state: printed sizes, the page areas, the print
// job's range and the row being laid out.
#pragma once

#include "core/geometry.h"
#include "ui/grid/RuzaGridCache.h"
#include "ui/grid/RuzaGridPrintInfo.h"

class CPrintInfo;

struct RUZA_GRID_PRINT_STATE {
    RUZA_GRID_PRINT_STATE() { Reset(); }

    // Everything but the cache back to its state after construction.
    void Reset() {
        m_nRowHeight = m_nLargeRowHeight = m_nGroupByHeight = m_nRowHeaderWidth = 0;
        m_nPageHeaderHeight = m_nPageFooterHeight = 0;
        ::SetRectEmpty(&m_rectHeader);
        ::SetRectEmpty(&m_rectRowHeader);
        ::SetRectEmpty(&m_rectSelectAllArea);
        ::SetRectEmpty(&m_rectList);
        m_nOffsetY = m_nOffsetX = 0;
        m_pInfo = nullptr;
        m_info = RUZA_GRID_PRINT_INFO{};
        m_nRow = -1;
        m_nBaseHeight = 0;
        m_nButtonWidth = 0;
    }

    int m_nRowHeight;
    int m_nLargeRowHeight;
    int m_nGroupByHeight;
    int m_nRowHeaderWidth;
    int m_nPageHeaderHeight;
    int m_nPageFooterHeight;
    RECT m_rectHeader;
    RECT m_rectRowHeader;
    RECT m_rectSelectAllArea;
    RECT m_rectList;
    CRuzaGridCache m_cacheRows;  // virtual-mode rows made for printing
    int m_nOffsetY;              // height of the rows on earlier pages
    int m_nOffsetX;              // the page's offset into the strip of columns
    CPrintInfo* m_pInfo;
    RUZA_GRID_PRINT_INFO m_info;
    int m_nRow;                  // row index being laid out
    int m_nBaseHeight;
    int m_nButtonWidth;
};
