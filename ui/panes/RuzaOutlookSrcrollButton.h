// A scroll button of the outlook window, painted by the look as the page
// buttons are.
#pragma once

#include "ui/controls/RuzaButton.h"

class CRuzaOutlookSrcrollButton : public CRuzaButton {
    DECLARE_DYNAMIC(CRuzaOutlookSrcrollButton)
public:
    CRuzaOutlookSrcrollButton() = default;
    ~CRuzaOutlookSrcrollButton() override = default;

protected:
    void OnFillBackground(CDC* pDC, const CRect& rect) override;
    void OnDrawBorder(CDC* pDC, CRect& rect, UINT itemState) override;
};
