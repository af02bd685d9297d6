#include "ui/foundation/RuzaScopedBrush.h"

CRuzaScopedBrush::CRuzaScopedBrush(CDC& dc, COLORREF color) : m_pDC(&dc) {
    m_brush.CreateSolidBrush(color);
    m_pOldBrush = m_pDC->SelectObject(&m_brush);
}

CRuzaScopedBrush::~CRuzaScopedBrush() {
    if (m_pOldBrush != NULL) m_pDC->SelectObject(m_pOldBrush);
}
