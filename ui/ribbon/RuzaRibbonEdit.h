// A ribbon element that holds an edit box.
#pragma once

#include "ui/ribbon/RuzaRibbonButton.h"

class CRuzaRibbonEdit : public CRuzaRibbonButton {
    DECLARE_DYNCREATE(CRuzaRibbonEdit)
public:
    CRuzaRibbonEdit() = default;
    ~CRuzaRibbonEdit() override = default;

    // The part of the element that holds the edit window.
    const CRect& GetEditBoxRect() const { return m_rectEdit; }

    CRect m_rectEdit;
};
