// One page of a toolbox: a control bar of tool buttons.
#pragma once

#include "ui/toolbars/RuzaControlBar.h"

class CRuzaToolBoxPage : public CRuzaControlBar {
    DECLARE_DYNCREATE(CRuzaToolBoxPage)
public:
    CRuzaToolBoxPage() = default;
    ~CRuzaToolBoxPage() override = default;
};
