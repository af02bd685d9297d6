// The ribbon's backstage view: a panel menu bar created as a child of the
// frame, whose pages are dialogs in backstage mode. Dialog pages walk up
// their parents to it (Home gives it the focus, Escape closes it).
#pragma once

#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"

class CRuzaRibbonBackstageView : public CRuzaRibbonPanelMenuBar {
    DECLARE_DYNAMIC(CRuzaRibbonBackstageView)
public:
    CRuzaRibbonBackstageView() = default;
    ~CRuzaRibbonBackstageView() override = default;
};
