/*
 * Selects the given font, or the global regular one for NULL, and restores the old one on
 * destruction.
 */
#include "ui/foundation/RuzaScopedFont.h"

#include "ui/foundation/RuzaSystemData.h"

CRuzaScopedFont::CRuzaScopedFont(CDC& dc, CFont* font) : m_pDC(&dc) {
    m_pOldFont = m_pDC->SelectObject(font != NULL ? font : &GetGlobalData().fontRegular);
}

CRuzaScopedFont::~CRuzaScopedFont() {
    if (m_pOldFont != NULL) m_pDC->SelectObject(m_pOldFont);
}
