// A cell of the grid named by its row id and column index.
#pragma once

#include "core/types.h"

class CRuzaGridItemID {
public:
    // (-1, -1) names no item; (-2, -2) every item; (row, -1) a whole row;
    // (-1, column) a whole column.
    explicit CRuzaGridItemID(int nRow = -1, int nColumn = -1) : m_nRow(nRow), m_nColumn(nColumn) {}

    static CRuzaGridItemID All() { return CRuzaGridItemID(-2, -2); }

    BOOL IsAll() const { return m_nRow == -2 && m_nColumn == -2; }
    BOOL IsNull() const { return m_nRow == -1 && m_nColumn == -1; }
    BOOL IsRow() const { return m_nRow >= 0 && m_nColumn < 0; }
    BOOL IsColumn() const { return m_nRow < 0 && m_nColumn >= 0; }
    // The all-items id, or one with a field that is not negative.
    BOOL IsValid() const { return IsAll() || m_nRow >= 0 || m_nColumn >= 0; }
    void SetNull() { m_nRow = m_nColumn = -1; }

    bool operator==(const CRuzaGridItemID& other) const {
        return m_nRow == other.m_nRow && m_nColumn == other.m_nColumn;
    }
    bool operator!=(const CRuzaGridItemID& other) const { return !(*this == other); }

    int m_nRow;
    int m_nColumn;
};
