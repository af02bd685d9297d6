// A block of rows followed across the insertions and removals of one
// paste: the rows it held when it was marked, and how far they moved since.
#pragma once

#include "ui/grid/RuzaGridRange.h"

class CMarkedGridRange {
public:
    CMarkedGridRange() : m_nShift(0), m_bAnchorTop(FALSE) {}
    explicit CMarkedGridRange(const CRuzaGridRange& range) : m_range(range), m_nShift(0), m_bAnchorTop(FALSE) {}

    // Rows nFirstRow .. nFirstRow + nCount - 1, not moved yet.
    void Set(int nFirstRow, int nCount, BOOL bAnchorTop) {
        m_range.Set(0, nFirstRow, 0, nFirstRow + nCount - 1);
        m_nShift = 0;
        m_bAnchorTop = bAnchorTop;
    }
    // Rows inserted at or above the block's top push it down.
    void OnRowsInserted(int nRow, int nCount) {
        if (m_range.m_nTop != -1 && nRow >= 0 && nCount > 0 && nRow <= m_range.m_nTop + m_nShift) m_nShift += nCount;
    }
    // Rows removed above the block (above its top when anchored there, else
    // above its bottom) pull it up.
    void OnRowsRemoved(int nRow, int nCount) {
        if (m_range.m_nBottom == -1 || nRow < 0 || nCount <= 0) return;
        const int nEdge = m_bAnchorTop ? m_range.m_nTop : m_range.m_nBottom;
        if (nRow < nEdge + m_nShift) m_nShift -= nCount;
    }
    // The rows where the block is now.
    int GetTop() const { return m_range.m_nTop + m_nShift; }
    int GetBottom() const { return m_range.m_nBottom + m_nShift; }

    CRuzaGridRange m_range;
    int m_nShift;
    BOOL m_bAnchorTop;
};
