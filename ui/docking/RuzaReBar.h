// The bar that hosts other bars as the bands of a rebar control.
#pragma once

#include "ui/toolbars/RuzaControlBar.h"

class CRuzaReBar : public CRuzaControlBar {
    DECLARE_DYNCREATE(CRuzaReBar)
public:
    CRuzaReBar() = default;
    ~CRuzaReBar() override = default;
};
