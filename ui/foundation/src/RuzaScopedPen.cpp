/*
 * Selects a new pen for the object's lifetime and puts the old one back before it dies.
 */
#include "ui/foundation/RuzaScopedPen.h"

CRuzaScopedPen::CRuzaScopedPen(CDC& dc, COLORREF clr, int width, int style) : m_pDC(&dc) {
    m_pen.CreatePen(style, width, clr);
    m_pOldPen = m_pDC->SelectObject(&m_pen);
}

CRuzaScopedPen::~CRuzaScopedPen() {
    if (m_pOldPen != NULL) m_pDC->SelectObject(m_pOldPen);
}
