// The dialog launcher in a panel's caption corner; shown only with a
// command id.
#pragma once

#include "ui/ribbon/RuzaRibbonButton.h"

class CRuzaRibbonPanel;

class CRuzaRibbonLaunchButton : public CRuzaRibbonButton {
    DECLARE_DYNCREATE(CRuzaRibbonLaunchButton)
public:
    CRuzaRibbonLaunchButton() = default;
    ~CRuzaRibbonLaunchButton() override = default;

    BOOL GetAccData(CWnd* pParent, CRuzaAccessibilityData& data) override;
    // (0, 0) inside a panel: the panel gives it its rectangle.
    CSize GetRegularSize(CDC* pDC) override;
    CRuzaRibbonPanel* GetParentPanel() const override { return m_pParentPanel; }
    void OnDraw(CDC* pDC) override;
    // A plain button with this one's data (its tooltip as text when it has
    // no text).
    CRuzaBaseRibbonElement* CreateCustomCopy() override;
    // Below the button, right-aligned with the panel.
    CRect GetKeyTipRect(CDC* pDC, BOOL bIsMenu) override;
    void OnClick(CPoint point) override;

    // The panel links its launch button to itself.
    void SetParentPanel(CRuzaRibbonPanel* panel) { m_pParentPanel = panel; }

private:
    CRuzaRibbonPanel* m_pParentPanel = NULL;  // set by the panel before each layout
};
