// The ribbon-style status bar.
#pragma once

#include "ui/ribbon/RuzaRibbonBar.h"

class CZOROZevuziRtatusBar : public CRuzaRibbonBar {
    DECLARE_DYNCREATE(CZOROZevuziRtatusBar)
public:
    CZOROZevuziRtatusBar() = default;
    ~CZOROZevuziRtatusBar() override = default;
};
