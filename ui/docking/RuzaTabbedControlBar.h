// The tabbed docking bar that the framework makes when a bar is dropped on
// another bar's caption or tabs. Every tabbed bar with a window is in one
// global list.
#pragma once

#include "ui/docking/RuzaBaseTabbedBar.h"
#include "core/collections.h"

class CRuzaTabbedControlBar : public CRuzaBaseTabbedBar {
    DECLARE_DYNCREATE(CRuzaTabbedControlBar)
public:
    CRuzaTabbedControlBar();
    ~CRuzaTabbedControlBar() override = default;

    // Re-applies the global tab options (style, upper-case labels) to every
    // tabbed bar.
    static void ResetTabsStyle();
    static void SetTabsOptions(int tabStyle, BOOL upperCase);

    static int m_nTabStyle;  // a CRuzaTabWnd style
    static BOOL m_bTabsUpperCase;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    static CList<HWND, HWND> m_lstTabbedBars;
};
