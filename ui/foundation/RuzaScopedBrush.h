// Selects a solid brush into a DC for the length of a block.
#pragma once

#include "gdi/afxgdi.h"

class CRuzaScopedBrush {
public:
    CRuzaScopedBrush(CDC& dc, COLORREF clr);
    ~CRuzaScopedBrush();
    CRuzaScopedBrush(const CRuzaScopedBrush&) = delete;
    CRuzaScopedBrush& operator=(const CRuzaScopedBrush&) = delete;

private:
    CDC* m_pDC;
    CBrush* m_pOldBrush;
    CBrush m_brush;
};
