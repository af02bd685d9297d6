// The thin class between the dockable bar and the toolbar; the dock
// manager tells toolbars from other bars by it.
#pragma once

#include "ui/toolbars/RuzaControlBar.h"

class CRuzaBaseToolBar : public CRuzaControlBar {
    DECLARE_DYNCREATE(CRuzaBaseToolBar)
public:
    CRuzaBaseToolBar() = default;
    ~CRuzaBaseToolBar() override = default;
};
