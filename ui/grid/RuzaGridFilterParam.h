// One filter-bar text of a column.
#pragma once

#include "core/cstring.h"

struct RUZA_GRID_FILTER_PARAM {
    RUZA_GRID_FILTER_PARAM() : nColumn(-1) {}
    RUZA_GRID_FILTER_PARAM(int column, const CString& filter) : nColumn(column), strFilter(filter) {}

    BOOL IsEmpty() const { return nColumn == -1 || strFilter.IsEmpty(); }

    int nColumn;  // -1: none
    CString strFilter;
};
