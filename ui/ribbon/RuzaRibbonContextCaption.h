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
    void SetColor(int color) { m_nColor = color; }
    // Where the tabs of its context end; 0 unknown.
    int GetRightTabX() const { return m_nRightTabX; }

    // The look paints the coloured back and gives the text its colour.
    void OnDraw(CDC* pDC) override;

private:
    int m_nColor = 0;
    int m_nRightTabX = 0;
};
