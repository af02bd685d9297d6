// The layer's frame window: it docks the layer's bars through its own dock
// manager.
#pragma once

#include "afx/docview.h"
#include "ui/frames/RuzaFrameImpl.h"
#include "ui/docking/RuzaDockManager.h"

class CRuzaFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CRuzaFrameWnd)
public:
    CRuzaFrameWnd();
    ~CRuzaFrameWnd() override = default;

    CRuzaFrameImpl m_Impl;
    CRuzaDockManager m_dockManager;

protected:
    // After the default handling, a resume re-reads the system data.
    afx_msg LRESULT OnPowerBroadcast(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
