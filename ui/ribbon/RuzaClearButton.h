// The button at the right end of a ribbon edit in search mode: a click
// empties the element's text and gives its box the focus.
#pragma once

#include "ui/controls/RuzaButton.h"

class CRuzaRibbonEdit;

class CRuzaClearButton : public CRuzaButton {
public:
    explicit CRuzaClearButton(CRuzaRibbonEdit* pOwner);
    ~CRuzaClearButton() override = default;

    void OnFillBackground(CDC* pDC, const CRect& rect) override;
    void OnDrawBorder(CDC*, CRect&, UINT) override {}

    CRuzaRibbonEdit* GetOwner() const { return m_pOwner; }

protected:
    afx_msg void OnClicked();
    DECLARE_MESSAGE_MAP()

    CRuzaRibbonEdit* m_pOwner;
};
