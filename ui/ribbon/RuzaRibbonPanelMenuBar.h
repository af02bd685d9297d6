// The item bar of every ribbon popup: it shows a panel's elements.
#pragma once

#include "ui/toolbars/RuzaPopupMenuBar.h"

class CRuzaRibbonBar;

class CRuzaRibbonPanelMenuBar : public CRuzaPopupMenuBar {
    DECLARE_DYNCREATE(CRuzaRibbonPanelMenuBar)
public:
    CRuzaRibbonPanelMenuBar() = default;
    ~CRuzaRibbonPanelMenuBar() override = default;

    // The panel shown is in menu mode.
    BOOL IsMenuMode() const { return m_bMenuMode; }
    CRuzaRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }

    BOOL m_bMenuMode = FALSE;
    CRuzaRibbonBar* m_pRibbonBar = NULL;
};
