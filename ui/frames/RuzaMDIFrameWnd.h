// The layer's MDI frame window: it docks the layer's bars through its own dock
// manager.
#pragma once

#include "afx/mdi.h"
#include "ui/frames/RuzaFrameImpl.h"
#include "ui/docking/RuzaDockManager.h"

class CRuzaMDIFrameWnd : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CRuzaMDIFrameWnd)
public:
    CRuzaMDIFrameWnd();
    ~CRuzaMDIFrameWnd() override = default;

    CRuzaFrameImpl m_Impl;
    CRuzaDockManager m_dockManager;

protected:
    // After the default handling, a resume re-reads the system data.
    afx_msg LRESULT OnPowerBroadcast(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
