// A rectangle of grid cells: two column ends and two row ids. The columns
// between the ends are taken in display order.
#pragma once

#include "core/types.h"

class CRuzaGridRange {
public:
    CRuzaGridRange() : m_nLeft(-1), m_nTop(-1), m_nRight(-1), m_nBottom(-1) {}
    CRuzaGridRange(int nLeft, int nTop, int nRight, int nBottom)
        : m_nLeft(nLeft), m_nTop(nTop), m_nRight(nRight), m_nBottom(nBottom) {}

    // -1 in every field: no range.
    BOOL IsEmpty() const { return m_nLeft == -1 && m_nTop == -1 && m_nRight == -1 && m_nBottom == -1; }
    void Set(int nLeft, int nTop, int nRight, int nBottom) {
        m_nLeft = nLeft;
        m_nTop = nTop;
        m_nRight = nRight;
        m_nBottom = nBottom;
    }
    // Orders both pairs so that left <= right and top <= bottom.
    void Normalize() {
        if (m_nLeft > m_nRight) {
            const int t = m_nLeft;
            m_nLeft = m_nRight;
            m_nRight = t;
        }
        if (m_nTop > m_nBottom) {
            const int t = m_nTop;
            m_nTop = m_nBottom;
            m_nBottom = t;
        }
    }

    bool operator==(const CRuzaGridRange& o) const {
        return m_nLeft == o.m_nLeft && m_nTop == o.m_nTop && m_nRight == o.m_nRight && m_nBottom == o.m_nBottom;
    }
    bool operator!=(const CRuzaGridRange& o) const { return !(*this == o); }

    int m_nLeft;
    int m_nTop;
    int m_nRight;
    int m_nBottom;
};
