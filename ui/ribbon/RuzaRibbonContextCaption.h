// The caption over the tabs of a context category.
#pragma once

#include "ui/ribbon/RuzaRibbonButton.h"

class CRuzaRibbonContextCaption : public CRuzaRibbonButton {
    DECLARE_DYNAMIC(CRuzaRibbonContextCaption)
public:
    CRuzaRibbonContextCaption() = default;
    ~CRuzaRibbonContextCaption() override = default;

    // 0 none, 1 to 7 the context colours.
    int GetColor() const { return m_nColor; }

    // The look paints the coloured back and gives the text its colour.
    void OnDraw(CDC* pDC) override;

    int m_nColor = 0;
    int m_nRightTabX = 0;  // where the tabs of its context end; 0 unknown
};
