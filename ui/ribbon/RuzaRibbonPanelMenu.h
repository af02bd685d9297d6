// The frame of every ribbon popup.
#pragma once

#include "ui/toolbars/RuzaPopupMenu.h"

class CRuzaRibbonPanelMenu : public CRuzaPopupMenu {
    DECLARE_DYNCREATE(CRuzaRibbonPanelMenu)
public:
    CRuzaRibbonPanelMenu() = default;
    ~CRuzaRibbonPanelMenu() override = default;
};
