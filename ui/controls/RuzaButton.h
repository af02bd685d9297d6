// The layer's push, check and radio button.
#pragma once

#include "afx/ctrls.h"
#include "core/geometry.h"
#include "gdi/afxgdi.h"

class CRuzaButton : public CButton {
    DECLARE_DYNCREATE(CRuzaButton)
public:
    CRuzaButton();
    ~CRuzaButton() override = default;

    // Paints the parent's background under the button.
    void OnDrawParentBackground(CDC* pDC, const CRect& rect);

    BOOL m_bPushed;
    BOOL m_bChecked;
    BOOL m_bHighlighted;
    BOOL m_bDefaultButton;
    BOOL m_bOnGlass;
};
