// What the looks read of tab windows: labels, icons, colours, the first and
// active tab, and the style queries.
#include "ui/frames/RuzaPropSheetTab.h"
#include "ui/panes/RuzaTabWnd.h"

#include <gtest/gtest.h>

// The first tab added becomes the active one, so GetActiveTab goes from -1 on an empty control to
// 0 and stays there when the second tab arrives. Tabs are added without windows and the control
// itself is never created, so the answers come from the tab list alone.
TEST(TabWindow, TabQueriesAnswerForTheirTabsAndRefuseOthers) {
    CRuzaTabWnd tabs;
    EXPECT_EQ(-1, tabs.GetActiveTab());
    tabs.AddTab(NULL, L"One", 3);
    tabs.AddTab(NULL, L"Two", (UINT)-1, FALSE);
    EXPECT_EQ(2, tabs.GetTabsNum());
    EXPECT_EQ(0, tabs.GetActiveTab());
    CString label;
    EXPECT_TRUE(tabs.GetTabLabel(1, label));
    EXPECT_EQ(CString(L"Two"), label);
    EXPECT_FALSE(tabs.GetTabLabel(2, label));
    EXPECT_EQ(3u, tabs.GetTabIcon(0));
    // An index past the end gives the same (UINT)-1 that tab 1 was added with, so this value alone
    // does not tell a tab without icon from a tab that does not exist.
    EXPECT_EQ((UINT)-1, tabs.GetTabIcon(5));
    // Only a docking bar's tab is detachable; a window-less one is not.
    EXPECT_FALSE(tabs.IsTabDetachable(0));
    EXPECT_FALSE(tabs.IsTabDetachable(1));
    // The explicit switch wins over the default for a tab without window. Index 2 is one past the
    // last tab and is refused.
    EXPECT_TRUE(tabs.EnableTabDetach(0, TRUE));
    EXPECT_TRUE(tabs.IsTabDetachable(0));
    EXPECT_FALSE(tabs.EnableTabDetach(2, TRUE));
    EXPECT_TRUE(tabs.IsFirstTab(0));
    EXPECT_FALSE(tabs.IsFirstTab(1));
    EXPECT_EQ(0, tabs.GetFirstOrderedTab());

    EXPECT_FALSE(tabs.HasTabColors());
    // (COLORREF)-1 stands for a tab without a colour of its own. One coloured tab is enough for
    // HasTabColors.
    EXPECT_EQ((COLORREF)-1, tabs.GetTabBkColor(1));
    EXPECT_TRUE(tabs.SetTabBkColor(1, RGB(1, 2, 3)));
    EXPECT_FALSE(tabs.SetTabBkColor(9, RGB(1, 2, 3)));
    EXPECT_TRUE(tabs.HasTabColors());
    EXPECT_EQ(RGB(1, 2, 3), tabs.GetTabBkColor(1));
    EXPECT_EQ(CRuzaBaseTabWnd::LOCATION_BOTTOM, tabs.GetLocation());
}

TEST(TabWindow, StyleQueries) {
    CRuzaTabWnd tabs;
    // Each row expects at most one query to be true, and STYLE_3D expects none. The same control
    // runs through all rows, so a style that left its predecessor's answer behind would fail.
    struct Case {
        CRuzaTabWnd::Style style;
        BOOL flat, style4, style5, style6or7, style8;
    } cases[] = {
        {CRuzaTabWnd::STYLE_3D, FALSE, FALSE, FALSE, FALSE, FALSE},
        {CRuzaTabWnd::STYLE_FLAT, TRUE, FALSE, FALSE, FALSE, FALSE},
        {CRuzaTabWnd::STYLE_3D_NOTEBOOK, FALSE, TRUE, FALSE, FALSE, FALSE},
        {CRuzaTabWnd::STYLE_3D_SLANTED, FALSE, FALSE, TRUE, FALSE, FALSE},
        {CRuzaTabWnd::STYLE_3D_TRAPEZOID_SCROLLED, FALSE, FALSE, FALSE, TRUE, FALSE},
        {CRuzaTabWnd::STYLE_POINTER, FALSE, FALSE, FALSE, FALSE, TRUE},
    };
    for (const Case& c : cases) {
        tabs.ModifyTabStyle(c.style);
        EXPECT_EQ(c.flat, tabs.IsFlatTab());
        EXPECT_EQ(c.style4, tabs.IsNotebookStyle());
        EXPECT_EQ(c.style5, tabs.IsSlantedStyle());
        EXPECT_EQ(c.style6or7, tabs.IsTrapezoidStyle());
        EXPECT_EQ(c.style8, tabs.IsPointerStyle());
    }
    CRuzaPropSheetTab sheetTabs;
    EXPECT_TRUE(sheetTabs.m_bIsPropSheet);
}
