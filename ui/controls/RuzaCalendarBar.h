// The month calendar shown as popup content.
#pragma once

#include "ui/toolbars/RuzaPopupMenuBar.h"

class CRuzaCalendarBar : public CRuzaPopupMenuBar {
    DECLARE_SERIAL(CRuzaCalendarBar)
public:
    CRuzaCalendarBar() = default;
    ~CRuzaCalendarBar() override = default;
};
