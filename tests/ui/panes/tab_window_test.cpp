// What the looks read of tab windows: labels, icons, colours, the first and
// active tab, and the style queries.
#include "ui/panes/RuzaPropSheetTab.h"
#include "ui/panes/RuzaTabWnd.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ((UINT)-1, tabs.GetTabIcon(5));
    EXPECT_TRUE(tabs.IsTabDetachable(0));
    EXPECT_FALSE(tabs.IsTabDetachable(1));
    EXPECT_TRUE(tabs.IsFirstTab(0));
    EXPECT_FALSE(tabs.IsFirstTab(1));
    EXPECT_EQ(0, tabs.GetFirstOrderedTab());

    EXPECT_FALSE(tabs.HasTabColors());
    EXPECT_EQ((COLORREF)-1, tabs.GetTabBkColor(1));
    EXPECT_TRUE(tabs.SetTabBkColor(1, RGB(1, 2, 3)));
    EXPECT_FALSE(tabs.SetTabBkColor(9, RGB(1, 2, 3)));
    EXPECT_TRUE(tabs.HasTabColors());
    EXPECT_EQ(RGB(1, 2, 3), tabs.GetTabBkColor(1));
    EXPECT_EQ(CRuzaBaseTabWnd::LOCATION_BOTTOM, tabs.GetLocation());
}

TEST(TabWindow, StyleQueries) {
    CRuzaTabWnd tabs;
    struct Case {
        CRuzaTabWnd::Style style;
        BOOL flat, style4, style5, style6or7, style8;
    } cases[] = {
        {CRuzaTabWnd::Style::Style3D, FALSE, FALSE, FALSE, FALSE, FALSE},
        {CRuzaTabWnd::Style::Flat, TRUE, FALSE, FALSE, FALSE, FALSE},
        {CRuzaTabWnd::Style::VS2005, FALSE, TRUE, FALSE, FALSE, FALSE},
        {CRuzaTabWnd::Style::Style3DRounded, FALSE, FALSE, TRUE, FALSE, FALSE},
        {CRuzaTabWnd::Style::Style3DOneNote, FALSE, FALSE, FALSE, TRUE, FALSE},
        {CRuzaTabWnd::Style::Style3DVS2005, FALSE, FALSE, FALSE, FALSE, TRUE},
    };
    for (const Case& c : cases) {
        tabs.SetTabStyle(c.style);
        EXPECT_EQ(c.flat, tabs.IsFlatTab());
        EXPECT_EQ(c.style4, tabs.IsTabStyle4());
        EXPECT_EQ(c.style5, tabs.IsTabStyle5());
        EXPECT_EQ(c.style6or7, tabs.IsTabStyle6or7());
        EXPECT_EQ(c.style8, tabs.IsTabStyle8());
    }
    CRuzaPropSheetTab sheetTabs;
    EXPECT_TRUE(sheetTabs.m_bIsPropSheet);
}
