// A docking bar whose client area is a tab window, each tab holding
// another docking bar.
#pragma once

#include "ui/docking/RuzaDockingControlBar.h"

class CRuzaTabWnd;

class CRuzaBaseTabbedBar : public CRuzaDockingControlBar {
    DECLARE_DYNAMIC(CRuzaBaseTabbedBar)
public:
    ~CRuzaBaseTabbedBar() override = default;

    CRuzaTabWnd* GetUnderlyingWindow() const { return m_pTabWnd; }

protected:
    CRuzaBaseTabbedBar() : m_pTabWnd(NULL) {}

    CRuzaTabWnd* m_pTabWnd;
};
