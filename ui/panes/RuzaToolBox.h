// A docking bar whose pages of tools show one at a time.
#pragma once

#include "ui/docking/RuzaDockingControlBar.h"

class CRuzaToolBox : public CRuzaDockingControlBar {
    DECLARE_DYNCREATE(CRuzaToolBox)
public:
    CRuzaToolBox() = default;
    ~CRuzaToolBox() override = default;
};
