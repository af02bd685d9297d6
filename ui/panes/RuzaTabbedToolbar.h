// A dockable bar that hosts several toolbars as the pages of a tab window:
// one tab per toolbar, the active tab showing its toolbar. The bar shows no
// buttons of its own and sizes itself to the largest hosted toolbar plus
// the tab strip.
#pragma once

#include "ui/toolbars/RuzaToolBar.h"

class CRuzaTabWnd;

class CRuzaTabbedToolbar : public CRuzaToolBar {
    DECLARE_SERIAL(CRuzaTabbedToolbar)
public:
    CRuzaTabbedToolbar();
    ~CRuzaTabbedToolbar() override;

    // The virtual operations keep the order of their slots.

    // The bar's window; a bar that can float gets a gripper, and a
    // vertical alignment asked for in the style is dropped.
    virtual BOOL Create(CWnd* parent, DWORD style, UINT id, DWORD ctrlStyle = RUZA_BAR_CAN_FLOAT);
    // The toolbar becomes the last tab (labelled with its window text);
    // FALSE before the bar has its tab window.
    virtual BOOL AddTab(CRuzaToolBar* bar, BOOL visible = TRUE, BOOL setActive = TRUE, BOOL detachable = TRUE);

    // Sizes the tab window to the largest hosted toolbar plus the strip and
    // stretches the bar by the change of width.
    void RecalcLayout() override;
    CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
    // The bar keeps the size of its largest toolbar when floating.
    BOOL KeepsFloatingSize() const override { return TRUE; }

    // The hosted toolbars move out to the bar's parent, hidden, before the
    // bar's window goes: they are not the bar's to destroy.
    BOOL DestroyWindow() override;

    CRuzaTabWnd* GetTabWnd() const { return m_pTabWnd; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnNcDestroy();
    afx_msg LRESULT OnChangeActiveTab(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CRuzaTabWnd* m_pTabWnd;
    BOOL m_bInRecalcLayout = FALSE;
};
