// One page of the virtual-mode row cache: consecutive row indexes and the
// rows built for them.
#pragma once

#include "core/collections.h"

class CRuzaGridRow;

struct CRuzaGridCachePageInfo {
    int nFirst = 0;  // first row index
    int nSize = 0;   // row count
    CArray<CRuzaGridRow*, CRuzaGridRow*>* pArrCachePage = nullptr;  // one entry per index, owned; NULL: not built
    BOOL bUsed = FALSE;  // a row of the page was looked up or stored since the last trim
};
