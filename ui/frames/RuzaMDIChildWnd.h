// The layer's MDI child window: it docks the layer's bars through its own dock
// manager.
#pragma once

#include "afx/mdi.h"
#include "ui/frames/RuzaDockSiteCalls.h"

class CRuzaMDIChildWnd : public CMDIChildWnd {
    DECLARE_DYNCREATE(CRuzaMDIChildWnd)
public:
    CRuzaMDIChildWnd();
    ~CRuzaMDIChildWnd() override = default;

    RUZA_DOCK_SITE_CALLS()
    DECLARE_MESSAGE_MAP()
};
