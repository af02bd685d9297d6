// The frame of every ribbon popup.
#pragma once

#include "ui/toolbars/RuzaPopupMenu.h"

class CRuzaRibbonPanelMenuBar;

class CRuzaRibbonPanelMenu : public CRuzaPopupMenu {
    DECLARE_DYNCREATE(CRuzaRibbonPanelMenu)
public:
    CRuzaRibbonPanelMenu() = default;
    ~CRuzaRibbonPanelMenu() override = default;

    // The item bar of the popup; NULL before it is made.
    CRuzaRibbonPanelMenuBar* GetPanelMenuBar() const { return m_pPanelMenuBar; }

    CRuzaRibbonPanelMenuBar* m_pPanelMenuBar = NULL;
};
