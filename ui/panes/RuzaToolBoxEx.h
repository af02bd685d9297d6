// A toolbox laid out as a tasks pane: groups of tools.
#pragma once

#include "ui/panes/RuzaTasksPane.h"

class CRuzaToolBoxEx : public CRuzaTasksPane {
    DECLARE_SERIAL(CRuzaToolBoxEx)
public:
    CRuzaToolBoxEx() = default;
    ~CRuzaToolBoxEx() override = default;
};
