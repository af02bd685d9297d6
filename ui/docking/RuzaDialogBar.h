// A docking bar whose client area holds the controls of a dialog
// template.
#pragma once

#include "ui/docking/RuzaDockingControlBar.h"

class CRuzaDialogBar : public CRuzaDockingControlBar {
    DECLARE_DYNCREATE(CRuzaDialogBar)
public:
    CRuzaDialogBar();
    ~CRuzaDialogBar() override = default;

    // The bar paints its own background; children must not fill it from
    // the bar.
    BOOL m_bOwnBackground;
    BOOL m_bVisualManagerStyle;
};
