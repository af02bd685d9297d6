// The item bar of every ribbon popup: it shows a panel's elements.
#pragma once

#include "ui/toolbars/RuzaPopupMenuBar.h"

class CRuzaBaseRibbonElement;
class CRuzaRibbonBar;
class CRuzaRibbonPanel;

class CRuzaRibbonPanelMenuBar : public CRuzaPopupMenuBar {
    DECLARE_DYNCREATE(CRuzaRibbonPanelMenuBar)
public:
    CRuzaRibbonPanelMenuBar() = default;
    ~CRuzaRibbonPanelMenuBar() override = default;

    // The panel shown is in menu mode.
    BOOL IsMenuMode() const;
    CRuzaRibbonPanel* GetPanel() const { return m_pPanel; }
    // The copy of an element that the bar shows; NULL when none.
    CRuzaBaseRibbonElement* FindByOriginal(CRuzaBaseRibbonElement* original) const;
    CRuzaRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }

    BOOL m_bMenuMode = FALSE;
    CRuzaRibbonBar* m_pRibbonBar = NULL;
    CRuzaRibbonPanel* m_pPanel = NULL;  // the panel the popup shows
};
