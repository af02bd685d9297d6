// The caption over the application menu's recent files: bold text and a
// separator line under it.
#pragma once

#include "ui/ribbon/RuzaRibbonLabel.h"

class CRuzaRecentFileLabel : public CRuzaRibbonLabel {
    DECLARE_DYNCREATE(CRuzaRecentFileLabel)
public:
    CRuzaRecentFileLabel() = default;
    explicit CRuzaRecentFileLabel(LPCTSTR text) : CRuzaRibbonLabel(text) {}
    ~CRuzaRecentFileLabel() override = default;

    CSize GetRegularSize(CDC* pDC) override;
    void OnDraw(CDC* pDC) override;
};
