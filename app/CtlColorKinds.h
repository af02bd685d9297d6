// The kinds of colour request that reach OnCtlColor (the offset of the
// WM_CTLCOLOR... message from WM_CTLCOLORMSGBOX).
#pragma once

#include "core/types.h"

enum : UINT {
    kCtlColorMsgBox = 0,
    kCtlColorEdit = 1,
    kCtlColorListBox = 2,
    kCtlColorBtn = 3,
    kCtlColorDlg = 4,
    kCtlColorScrollBar = 5,
    kCtlColorStatic = 6,
};

// The requests the wizard's dialogs colour: message boxes, buttons, the
// dialog itself and statics.
inline bool IsDialogColorRequest(UINT nCtlColor) {
    return nCtlColor == kCtlColorMsgBox || nCtlColor == kCtlColorBtn || nCtlColor == kCtlColorDlg ||
           nCtlColor == kCtlColorStatic;
}
