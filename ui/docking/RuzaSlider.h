// The splitter between docked bars.
#pragma once

#include "ui/toolbars/RuzaBaseControlBar.h"

class CRuzaSlider : public CRuzaBaseControlBar {
    DECLARE_DYNCREATE(CRuzaSlider)
public:
    CRuzaSlider() = default;
    ~CRuzaSlider() override = default;
};
