// One edge of a frame's dock site: it holds the rows of docked bars.
#pragma once

#include "ui/toolbars/RuzaBaseControlBar.h"

class CRuzaDockBar : public CRuzaBaseControlBar {
    DECLARE_DYNCREATE(CRuzaDockBar)
public:
    CRuzaDockBar() = default;
    ~CRuzaDockBar() override = default;
};
