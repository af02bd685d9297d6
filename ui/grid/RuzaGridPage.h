// One printed page of the grid: its rows and its band of columns.
#pragma once

#include "core/object.h"

class CRuzaGridPage : public CObject {
public:
    CRuzaGridPage() = default;
    CRuzaGridPage(const CRuzaGridPage& other) : CObject() { *this = other; }
    CRuzaGridPage& operator=(const CRuzaGridPage& other) {
        m_nFirstRow = other.m_nFirstRow;
        m_nRows = other.m_nRows;
        m_nGroupRows = other.m_nGroupRows;
        m_nTotalRows = other.m_nTotalRows;
        m_nOffsetX = other.m_nOffsetX;
        m_nWidth = other.m_nWidth;
        m_nFirstColumnPos = other.m_nFirstColumnPos;
        m_nLastColumnPos = other.m_nLastColumnPos;
        return *this;
    }
    ~CRuzaGridPage() override = default;

    int m_nFirstRow = 0;       // display index of the first row
    int m_nRows = 0;           // plain rows that have a height
    int m_nGroupRows = 0;      // group rows that have a height
    int m_nTotalRows = 0;      // every row the page covers
    int m_nOffsetX = 0;        // left edge into the strip of all columns
    int m_nWidth = 0;          // width of the strip part shown
    int m_nFirstColumnPos = 0; // display positions of the first and last column
    int m_nLastColumnPos = 0;
};
