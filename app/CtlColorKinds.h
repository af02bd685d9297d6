// Which colour requests the wizard's dialogs answer themselves.
#pragma once

#include "afx/wnd.h"

// The requests the wizard's dialogs colour: message boxes, buttons, the
// dialog itself and statics.
inline bool IsDialogColorRequest(UINT nCtlColor) {
    return nCtlColor == CTLCOLOR_MSGBOX || nCtlColor == CTLCOLOR_BTN || nCtlColor == CTLCOLOR_DLG ||
           nCtlColor == CTLCOLOR_STATIC;
}
