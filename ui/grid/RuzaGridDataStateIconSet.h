// A strip of data-state icons shown in the cells of a column.
#pragma once

#include "ui/foundation/RuzaToolBarImages.h"

class CRuzaGridDataStateIconSet {
public:
    CRuzaGridDataStateIconSet() : m_bReverseOrder(FALSE), m_nAlign(0) {}
    virtual ~CRuzaGridDataStateIconSet() = default;

    // m_nAlign: the icons stand at the right of the cell; any other value,
    // at the left.
    static constexpr int kAlignRight = 1;

    CRuzaToolBarImages m_Images;
    BOOL m_bReverseOrder;  // the last icon stands for the lowest value
    int m_nAlign;          // kAlignRight: right
};
