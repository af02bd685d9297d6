// A docking bar whose whole client area is one wrapped window: a plain
// window added to a tabbed bar as a detachable tab.
#pragma once

#include "ui/docking/RuzaDockingControlBar.h"

class CRuzaDockingCBWrapper : public CRuzaDockingControlBar {
    DECLARE_SERIAL(CRuzaDockingCBWrapper)
public:
    CRuzaDockingCBWrapper() = default;
    ~CRuzaDockingCBWrapper() override = default;

    CWnd* GetWrappedWnd() const { return m_pWnd; }

private:
    CWnd* m_pWnd = NULL;  // the window shown in the wrapper
};
