// The layer's MDI child window: it docks the layer's bars through its own dock
// manager.
#pragma once

#include "afx/mdi.h"
#include "ui/docking/RuzaDockManager.h"

class CRuzaMDIChildWnd : public CMDIChildWnd {
    DECLARE_DYNCREATE(CRuzaMDIChildWnd)
public:
    CRuzaMDIChildWnd();
    ~CRuzaMDIChildWnd() override = default;

    CRuzaDockManager m_dockManager;
};
