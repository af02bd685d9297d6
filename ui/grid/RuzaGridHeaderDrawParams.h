// Describes one header-like cell (a column header item, a row-header cell
// or the select-all corner) to the grid's drawing operations.
#pragma once

#include "core/geometry.h"

class CRuzaGridRow;

class CRuzaGridHeaderDrawParams {
public:
    enum Kind { kColumnHeader = 1, kRowHeader = 2, kSelectAllArea = 3 };
    enum State { kNormal = 1, kHot = 2, kPressed = 3 };

    CRuzaGridHeaderDrawParams()
        : m_nKind(kColumnHeader), m_nState(kNormal), m_bSelected(FALSE), m_nColumn(0), m_pRow(NULL) {}

    BOOL IsColumn() const { return m_nKind == kColumnHeader; }
    BOOL IsRow() const { return m_nKind == kRowHeader; }
    BOOL IsSelectAllArea() const { return m_nKind == kSelectAllArea; }

    int m_nKind;
    int m_nState;
    BOOL m_bSelected;  // the cell's column, row or the whole grid is selected
    CRect m_rect;
    CRect m_rectInnerBorders;  // border widths inside the cell
    CRect m_rectOuterBorders;  // border widths outside the cell
    int m_nColumn;
    CRuzaGridRow* m_pRow;
};
