// Selects a font (NULL: the layer's regular font) for the length of a block.
#pragma once

#include "gdi/afxgdi.h"

class CRuzaScopedFont {
public:
    CRuzaScopedFont(CDC& dc, CFont* font);
    ~CRuzaScopedFont();
    CRuzaScopedFont(const CRuzaScopedFont&) = delete;
    CRuzaScopedFont& operator=(const CRuzaScopedFont&) = delete;

private:
    CDC* m_pDC;
    CFont* m_pOldFont;
};
