// The property-page base of the layer.
#pragma once

#include "afx/propsheet.h"

class CRuzaPropertyPage : public CPropertyPage {
    DECLARE_DYNCREATE(CRuzaPropertyPage)
public:
    CRuzaPropertyPage();
    explicit CRuzaPropertyPage(UINT templateId, UINT captionId = 0);
    ~CRuzaPropertyPage() override = default;

    // The page draws through the visual manager.
    virtual BOOL IsVisualManagerStyle() const { return m_bVisualManagerStyle; }

protected:
    BOOL m_bVisualManagerStyle;
};
