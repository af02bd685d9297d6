// The panel menu bar's inner state for its tests: what its constructors and
// operations keep to themselves, set here in one place.
#pragma once

#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"

class CRuzaRibbonPanelMenuBarTestPeer {
public:
    static void SetMenuMode(CRuzaRibbonPanelMenuBar& b, BOOL menuMode) { b.m_bMenuMode = menuMode; }
    static void SetRibbonBar(CRuzaRibbonPanelMenuBar& b, CRuzaRibbonBar* bar) { b.m_pRibbonBar = bar; }
};
