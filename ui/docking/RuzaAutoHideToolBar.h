// The bar along a frame edge that holds the buttons of hidden docking
// bars.
#pragma once

#include "ui/toolbars/RuzaControlBar.h"

class CRuzaAutoHideToolBar : public CRuzaControlBar {
    DECLARE_DYNCREATE(CRuzaAutoHideToolBar)
public:
    CRuzaAutoHideToolBar() = default;
    ~CRuzaAutoHideToolBar() override = default;
};
