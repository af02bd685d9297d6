// The calculator shown as popup content.
#pragma once

#include "ui/toolbars/RuzaPopupMenuBar.h"

class CRuzaCalculator : public CRuzaPopupMenuBar {
    DECLARE_SERIAL(CRuzaCalculator)
public:
    CRuzaCalculator() = default;
    ~CRuzaCalculator() override = default;
};
