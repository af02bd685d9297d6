// A button that scrolls the panels of a category that does not fit; the
// bar repeats it while the mouse button is held.
#pragma once

#include "ui/ribbon/RuzaRibbonButton.h"

class CRuzaRibbonCategoryScroll : public CRuzaRibbonButton {
    DECLARE_DYNAMIC(CRuzaRibbonCategoryScroll)
public:
    CRuzaRibbonCategoryScroll() = default;
    ~CRuzaRibbonCategoryScroll() override = default;

    BOOL IsLeftScroll() const { return m_bIsLeft; }
    void SetLeftScroll(BOOL left) { m_bIsLeft = left; }

    BOOL IsAutoRepeatMode(int& nDelay) const override { return TRUE; }
    // One step of the category; TRUE when the offset changed.
    BOOL OnAutoRepeat() override;
    void CopyFrom(const CRuzaBaseRibbonElement& src) override;
    void OnDraw(CDC* pDC) override;
    void OnMouseMove(CPoint point) override;
    void OnClick(CPoint point) override { OnAutoRepeat(); }

private:
    BOOL m_bIsLeft = FALSE;  // scrolls to the left
};
