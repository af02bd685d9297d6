/*
 * Selects a solid brush for the object's lifetime and puts the old one back before it dies.
 */
#include "ui/foundation/RuzaScopedBrush.h"

CRuzaScopedBrush::CRuzaScopedBrush(CDC& dc, COLORREF clr) : m_pDC(&dc) {
    m_brush.CreateSolidBrush(clr);
    m_pOldBrush = m_pDC->SelectObject(&m_brush);
}

CRuzaScopedBrush::~CRuzaScopedBrush() {
    if (m_pOldBrush != NULL) m_pDC->SelectObject(m_pOldBrush);
}
