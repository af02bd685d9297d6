// The instruction area's rich edit, with bold toggling of the selection.
#pragma once

#include "afx/afx.h"
#include "afx/editctrl.h"

class CRichEditCtrlBold : public CRichEditCtrl {
public:
    CRichEditCtrlBold() = default;

    // Bold selection loses its bold; a selection not bold, or partly bold,
    // becomes bold.
    void ToggleBold();
};
