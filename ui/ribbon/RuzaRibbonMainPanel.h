// The panel of the application menu.
#pragma once

#include "ui/ribbon/RuzaRibbonPanel.h"

class CRuzaRibbonMainButton;

class CRuzaRibbonMainPanel : public CRuzaRibbonPanel {
    DECLARE_DYNCREATE(CRuzaRibbonMainPanel)
public:
    CRuzaRibbonMainPanel() = default;
    ~CRuzaRibbonMainPanel() override = default;

    BOOL IsMainPanel() const override { return TRUE; }

    // Set by the application button before the menu opens: the space above
    // the menu's elements and the button the menu belongs to.
    int GetTopMargin() const { return m_nTopMargin; }
    void SetTopMargin(int margin) { m_nTopMargin = margin; }
    CRuzaRibbonMainButton* GetMainButton() const { return m_pMainButton; }
    void SetMainButton(CRuzaRibbonMainButton* button) { m_pMainButton = button; }

private:
    int m_nTopMargin = 0;
    CRuzaRibbonMainButton* m_pMainButton = NULL;
};
