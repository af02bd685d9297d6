// The placeholder pane that stands in a tabbed bar's tab window while a
// bar is dragged over it.
#pragma once

#include "ui/docking/RuzaDockingControlBar.h"

class CRuzaDummyDockingControlBar : public CRuzaDockingControlBar {
    DECLARE_DYNAMIC(CRuzaDummyDockingControlBar)
public:
    CRuzaDummyDockingControlBar() = default;
    ~CRuzaDummyDockingControlBar() override = default;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()
};
