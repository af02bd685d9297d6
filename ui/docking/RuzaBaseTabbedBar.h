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
    int GetTabsNum() const;
    // Shows or hides the bar's tab (the tab window re-lays out unless
    // delayed); the tabbed bar shows itself while a tab is visible and
    // hides itself when none is.
    virtual BOOL ShowTab(CWnd* bar, BOOL show, BOOL delay, BOOL activate);
    // Appends the bar of every tab, of exactly barClass when given.
    void GetTabBars(CObList& list, CRuntimeClass* barClass = NULL) const;

protected:
    CRuzaBaseTabbedBar() : m_pTabWnd(NULL) {}

    CRuzaTabWnd* m_pTabWnd;
};
