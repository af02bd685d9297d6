// Selects a solid pen into a DC for the length of a block.
#pragma once

#include "gdi/afxgdi.h"

class CRuzaScopedPen {
public:
    CRuzaScopedPen(CDC& dc, COLORREF clr, int width = 1, int style = PS_SOLID);
    ~CRuzaScopedPen();
    CRuzaScopedPen(const CRuzaScopedPen&) = delete;
    CRuzaScopedPen& operator=(const CRuzaScopedPen&) = delete;

private:
    CDC* m_pDC;
    CPen* m_pOldPen;
    CPen m_pen;
};
