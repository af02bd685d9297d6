// A window that takes the mouse wheel while it has the focus as a popup,
// whatever lies under the cursor: the layer's calendar shown as a date
// control's drop-down answers it.
#pragma once

#include "core/types.h"

class CRuzaWheelPopup {
public:
    // Shown as a popup: the forwarded wheel goes to this window.
    virtual BOOL IsWheelPopup() const = 0;

protected:
    CRuzaWheelPopup() = default;
    ~CRuzaWheelPopup() = default;
};
