// A button that scrolls the panels of a category that does not fit.
#pragma once

#include "ui/ribbon/RuzaRibbonButton.h"

class CRuzaRibbonCategoryScroll : public CRuzaRibbonButton {
    DECLARE_DYNAMIC(CRuzaRibbonCategoryScroll)
public:
    CRuzaRibbonCategoryScroll() = default;
    ~CRuzaRibbonCategoryScroll() override = default;

    BOOL IsLeftScroll() const { return m_bIsLeft; }

    BOOL m_bIsLeft = FALSE;  // scrolls to the left
};
