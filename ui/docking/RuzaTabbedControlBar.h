// The tabbed docking bar that the framework makes when a bar is dropped on
// another bar's caption or tabs: its tab window is made from global
// options, and every tabbed bar with a window is in one global list.
#pragma once

#include "core/collections.h"
#include "ui/docking/RuzaBaseTabbedBar.h"

class CRuzaTabWnd;

class CRuzaTabbedControlBar : public CRuzaBaseTabbedBar {
    DECLARE_SERIAL(CRuzaTabbedControlBar)
public:
    explicit CRuzaTabbedControlBar(BOOL autoDestroy = FALSE);
    ~CRuzaTabbedControlBar() override = default;

    // Only with at least two tabs.
    BOOL FloatTab(CWnd* bar, int index, int method, BOOL hide = FALSE) override;
    // Only with at least one tab.
    BOOL DetachTab(CWnd* bar, BOOL hide = FALSE) override;
    // The tab strip in screen coordinates, on the side the tabs are.
    void GetTabArea(CRect& rectTop, CRect& rectBottom) const override;
    BOOL IsTabLocationBottom() const override;
    // Closes the active tab; with one visible tab the whole bar.
    void OnPressCloseButton() override;

    // The tab window as made here.
    CRuzaTabWnd* GetTabWnd() const;

    // Re-applies the global options and the look's tab settings to every
    // tabbed bar of the list.
    static void ResetTabsStyle();
    // Our own: sets the tab style and upper-case labels, then re-styles.
    static void SetTabsOptions(int tabStyle, BOOL upperCase);

    // Global options (start values: 0, off, bottom, the tab window's own
    // colour table, CRuzaTabWnd; the layer never changes them).
    static int TabbedBarTabStyle;
    static BOOL TabbedBarAutoColors;
    static BOOL TabbedBarTabsOnTop;
    static CArray<COLORREF, COLORREF> TabbedBarAutoColorList;
    static CRuntimeClass* TabbedBarTabWndClass;
    // Our own: upper-case labels whatever the look says.
    static BOOL m_bTabsUpperCase;
    // The windows of every tabbed control bar that exists.
    static CList<HWND, HWND> TabbedBarList;

    static constexpr UINT kTabWndId = 101;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
