// The dock bar that holds auto-hide toolbars.
#pragma once

#include "ui/docking/RuzaDockBar.h"

class CRuzaAutoHideDockBar : public CRuzaDockBar {
    DECLARE_DYNCREATE(CRuzaAutoHideDockBar)
public:
    CRuzaAutoHideDockBar() = default;
    ~CRuzaAutoHideDockBar() override = default;
};
