// The status bar of the layer: a control bar of panes.
#pragma once

#include "ui/toolbars/RuzaControlBar.h"

// One pane of a status bar as the visual manager reads it.
struct RUZA_STATUSBAR_PANE {
    DWORD dwStyle = 0;
    COLORREF clrText = (COLORREF)-1;  // -1: the default
};

class CRuzaStatusBar : public CRuzaControlBar {
    DECLARE_DYNCREATE(CRuzaStatusBar)
public:
    CRuzaStatusBar() = default;
    ~CRuzaStatusBar() override = default;

    // Pane style bit: the pane is disabled.
    static constexpr DWORD kPaneDisabled = 0x04000000;
};
