// The item at the bottom of a menu that shows the rarely used commands.
#pragma once

#include "ui/toolbars/RuzaToolbarMenuButton.h"

class CRuzaShowAllButton : public CRuzaToolbarMenuButton {
    DECLARE_DYNCREATE(CRuzaShowAllButton)
public:
    CRuzaShowAllButton() = default;
    ~CRuzaShowAllButton() override = default;
};
