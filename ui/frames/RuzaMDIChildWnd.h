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

    // ---- ribbon50: window lists
    // Whether the child may appear in window lists (a ribbon button's MDI
    // window list); every child may.
    virtual BOOL CanShowOnWindowsList() { return TRUE; }
    // ---- end ribbon50

    RUZA_DOCK_SITE_CALLS()
    DECLARE_MESSAGE_MAP()
};
