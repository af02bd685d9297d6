// A strip of data-state icons shown in the cells of a column.
#pragma once

#include "ui/foundation/RuzaToolBarImages.h"

class CRuzaGridDataStateIconSet {
public:
    CRuzaGridDataStateIconSet() : m_bReverseOrder(FALSE), m_nAlign(0) {}
    virtual ~CRuzaGridDataStateIconSet() = default;

    CRuzaToolBarImages m_Images;
    BOOL m_bReverseOrder;  // the last icon stands for the lowest value
    int m_nAlign;          // 1: right
};
