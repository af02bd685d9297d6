// A toolbar shown as the drop-down of a toolbar button.
#pragma once

#include "ui/toolbars/RuzaToolBar.h"

class CRuzaDropDownToolBar : public CRuzaToolBar {
    DECLARE_SERIAL(CRuzaDropDownToolBar)
public:
    CRuzaDropDownToolBar();
    ~CRuzaDropDownToolBar() override = default;
};
