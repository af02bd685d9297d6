// The tab row per style and location: where the row and the pane lie, tab
// rectangles and their widths, the shrink pass, whole-tab scrolling with
// its counter kept in range, slanted hits, and the scroll buttons.
#include "TabTestParent.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/panes/RuzaTabInfo.h"

#include <gtest/gtest.h>

using namespace tabtest;

namespace {

class TabLayoutStylesTest : public ::testing::Test {
protected:
    void Make(int style, int location, int width, int count, BOOL closeButton = FALSE) {
        if (parent.GetSafeHwnd() == nullptr) {
            ASSERT_TRUE(parent.Make(800, 300));
        }
        if (tabs.GetSafeHwnd() != nullptr) tabs.DestroyWindow();
        ASSERT_TRUE(tabs.Create(style, CRect(0, 0, width, 150), &parent, 1, location, closeButton));
        AddTestPages(tabs, count);
    }
    void TearDown() override {
        if (tabs.GetSafeHwnd() != nullptr) tabs.DestroyWindow();
        if (parent.GetSafeHwnd() != nullptr) parent.DestroyWindow();
    }
    CTabTestParent parent;
    CRuzaTabWnd tabs;
};

// Per style and location: the row sits on its side, the pane on the
// other, they do not overlap, and every visible tab lies in the row.
TEST_F(TabLayoutStylesTest, TheRowAndThePaneLieOnTheirSidesInEveryStyle) {
    for (int style = CRuzaTabWnd::STYLE_3D; style <= CRuzaTabWnd::STYLE_POINTER; ++style) {
        for (int location : {CRuzaBaseTabWnd::LOCATION_BOTTOM, CRuzaBaseTabWnd::LOCATION_TOP}) {
            SCOPED_TRACE(testing::Message() << "style " << style << " location " << location);
            Make(style, location, 600, 3);
            const CRect row = tabs.GetTabsRect();
            CRect pane;
            tabs.GetWndArea(pane);
            ASSERT_GT(row.Height(), 0);
            ASSERT_GT(pane.Height(), 0);
            if (location == CRuzaBaseTabWnd::LOCATION_TOP)
                EXPECT_LE(row.bottom, pane.top);
            else
                EXPECT_GE(row.top, pane.bottom);
            CRect page;
            tabs.GetActiveWnd()->GetWindowRect(&page);
            tabs.ScreenToClient(&page);
            EXPECT_EQ(pane, page) << "the active window fills the pane";
            for (int tab = 0; tab < 3; ++tab) {
                CRect rect;
                ASSERT_TRUE(tabs.GetTabRect(tab, rect));
                EXPECT_FALSE(rect.IsRectEmpty()) << tab;
                EXPECT_GE(rect.top, row.top - 1) << tab;
                EXPECT_LE(rect.bottom, row.bottom + 2) << tab;
                CPoint probe(rect.CenterPoint().x, rect.top + rect.Height() / 2);
                if (rect.Width() > 30 && probe.x < row.right) {
                    EXPECT_GE(tabs.GetTabFromPoint(probe), 0) << tab;
                }
            }
            EXPECT_EQ(style, tabs.GetTabStyle());
            EXPECT_EQ(style == CRuzaTabWnd::STYLE_3D || style == CRuzaTabWnd::STYLE_3D_SCROLLED, tabs.Is3DTabStyle());
            EXPECT_EQ(style == CRuzaTabWnd::STYLE_FLAT || style == CRuzaTabWnd::STYLE_FLAT_SHARED_HORZ_SCROLL,
                      tabs.IsFlatTab());
            EXPECT_EQ(style == CRuzaTabWnd::STYLE_3D_NOTEBOOK, tabs.IsNotebookStyle());
            EXPECT_EQ(style == CRuzaTabWnd::STYLE_3D_SLANTED, tabs.IsSlantedStyle());
            EXPECT_EQ(style == 6 || style == 7, tabs.IsTrapezoidStyle());
            EXPECT_EQ(style == CRuzaTabWnd::STYLE_POINTER, tabs.IsPointerStyle());
            EXPECT_EQ(style == CRuzaTabWnd::STYLE_POINTER, tabs.GetPointerAreaHeight() > 0);
        }
    }
}

// Natural widths: label + margins, the slanted styles add the row height,
// close-button modes widen the tabs that carry one.
TEST_F(TabLayoutStylesTest, CloseModesWidenTheTabsThatCarryAButton) {
    Make(CRuzaTabWnd::STYLE_3D_SCROLLED, CRuzaBaseTabWnd::LOCATION_TOP, 700, 3);
    tabs.SetActiveTab(1);
    const int plain0 = tabs.GetTabFullWidth(0);
    const int plain1 = tabs.GetTabFullWidth(1);
    const int extra = tabs.GetTabsHeight() - 2;
    struct Case {
        int mode;
        int widen0, widen1;  // inactive tab 0, active tab 1
    } cases[] = {{0, 0, 0}, {1, 0, extra}, {2, 0, extra}, {3, extra, extra}, {4, extra, extra}};
    for (const Case& c : cases) {
        tabs.SetTabCloseButtonMode(c.mode);
        EXPECT_EQ(plain0 + c.widen0, tabs.GetTabFullWidth(0)) << c.mode;
        EXPECT_EQ(plain1 + c.widen1, tabs.GetTabFullWidth(1)) << c.mode;
    }
    // The flat styles take modes 2 and 3 as mode 1.
    Make(CRuzaTabWnd::STYLE_FLAT, CRuzaBaseTabWnd::LOCATION_BOTTOM, 700, 3);
    tabs.SetTabCloseButtonMode(CRuzaTabWnd::TAB_CLOSE_NONE);  // the object kept mode 4
    ASSERT_EQ(0, tabs.GetActiveTab());
    const int flat0 = tabs.GetTabFullWidth(0);
    const int flat1 = tabs.GetTabFullWidth(1);
    tabs.SetTabCloseButtonMode(CRuzaTabWnd::TAB_CLOSE_HOT_WIDE);
    EXPECT_EQ(flat0 + tabs.GetTabsHeight() - 2, tabs.GetTabFullWidth(0));
    EXPECT_EQ(flat1, tabs.GetTabFullWidth(1));
}

TEST_F(TabLayoutStylesTest, ASingleVisibleTabHidesTheRowExceptInTheSharedScrollStyle) {
    for (int style : {CRuzaTabWnd::STYLE_3D, CRuzaTabWnd::STYLE_FLAT_SHARED_HORZ_SCROLL}) {
        Make(style, CRuzaBaseTabWnd::LOCATION_BOTTOM, 400, 2);
        tabs.HideSingleTab(TRUE);
        tabs.ShowTab(1, FALSE);
        if (style == CRuzaTabWnd::STYLE_3D) {
            EXPECT_EQ(0, tabs.GetTabsHeight());
            CRect rect;
            tabs.GetTabRect(0, rect);
            EXPECT_TRUE(rect.IsRectEmpty());
        } else {
            EXPECT_GT(tabs.GetTabsHeight(), 0);
        }
    }
}

// The shrink pass of styles 0 and 6: tabs that do not fit share the row,
// and a window too narrow for anything gets no negative widths.
TEST_F(TabLayoutStylesTest, TheShrinkPassSharesTheRowAndNeverGoesNegative) {
    for (int style : {CRuzaTabWnd::STYLE_3D, CRuzaTabWnd::STYLE_3D_TRAPEZOID}) {
        SCOPED_TRACE(style);
        Make(style, CRuzaBaseTabWnd::LOCATION_BOTTOM, 200, 8);
        for (int tab = 0; tab < 8; ++tab) {
            CRect rect;
            tabs.GetTabRect(tab, rect);
            EXPECT_GE(rect.Width(), 0);
            EXPECT_LT(rect.Width(), tabs.GetTabFullWidth(tab) + 1);
        }
        CRect last;
        tabs.GetTabRect(7, last);
        EXPECT_LE(last.left, tabs.GetTabsRect().right) << "the last tab starts inside the row";
        // Zero wide, only the placeholder left.
        tabs.RemoveAllTabs();
        tabs.EnableNewTab(TRUE);
        tabs.SetWindowPos(nullptr, 0, 0, 0, 150, SWP_NOMOVE | SWP_NOZORDER);
        tabs.RecalcLayout();
        CRect placeholder;
        tabs.GetTabRect(0, placeholder);
        EXPECT_GE(placeholder.Width(), 0);
        tabs.AddTab(CTabTestPage::Make(&tabs), L"one");
        tabs.RecalcLayout();
        for (int tab = 0; tab < tabs.GetTabsNum(); ++tab) {
            CRect rect;
            tabs.GetTabRect(tab, rect);
            EXPECT_GE(rect.Width(), 0) << tab;
        }
    }
}

// Styles 4, 5 and 7 scroll by whole tabs: the counter equals the tabs
// scrolled out, stays within the tabs after removals, and the buttons
// step it one tab at a time.
TEST_F(TabLayoutStylesTest, WholeTabScrollingKeepsItsCounterInRange) {
    for (int style : {CRuzaTabWnd::STYLE_3D_NOTEBOOK, CRuzaTabWnd::STYLE_3D_SLANTED,
                      CRuzaTabWnd::STYLE_3D_TRAPEZOID_SCROLLED}) {
        SCOPED_TRACE(style);
        Make(style, CRuzaBaseTabWnd::LOCATION_TOP, 300, 10);
        tabs.SetActiveTab(9);
        const int first = tabs.GetFirstVisibleTabNum();
        EXPECT_GT(first, 0);
        EXPECT_GT(tabs.GetScrollOffset(), 0);
        CRect active;
        tabs.GetTabRect(9, active);
        EXPECT_LE(active.right, tabs.GetTabsRect().right + 1) << "the active tab is in view";
        for (int i = 0; i < 9; ++i) tabs.RemoveTab(0);
        EXPECT_LE(tabs.GetFirstVisibleTabNum(), tabs.GetTabsNum() - 1);
        EXPECT_EQ(0, tabs.GetScrollOffset());
        // The buttons: right then left returns to the start.
        Make(style, CRuzaBaseTabWnd::LOCATION_TOP, 300, 10);
        CRuzaTabButton& right = tabs.GetScrollRightButton();
        CRuzaTabButton& left = tabs.GetScrollLeftButton();
        ASSERT_NE(nullptr, right.GetSafeHwnd());
        for (int i = 0; i < 30; ++i)
            tabs.SendMessage(WM_COMMAND, MAKEWPARAM(0xFFFF, BN_CLICKED), (LPARAM)right.GetSafeHwnd());
        EXPECT_LE(tabs.GetFirstVisibleTabNum(), tabs.GetTabsNum() - 1) << "never past the last tab";
        EXPECT_FALSE(right.IsWindowEnabled());
        EXPECT_TRUE(left.IsWindowEnabled());
        for (int i = 0; i < 30; ++i)
            tabs.SendMessage(WM_COMMAND, MAKEWPARAM(0xFFFF, BN_CLICKED), (LPARAM)left.GetSafeHwnd());
        EXPECT_EQ(0, tabs.GetFirstVisibleTabNum());
        EXPECT_EQ(0, tabs.GetScrollOffset());
        EXPECT_FALSE(left.IsWindowEnabled());
    }
}

// Scrolling a tab into view repaints the row at once.
TEST_F(TabLayoutStylesTest, ScrollingATabIntoViewPaintsAtOnce) {
    for (int style : {CRuzaTabWnd::STYLE_3D_NOTEBOOK, CRuzaTabWnd::STYLE_3D_SLANTED}) {
        SCOPED_TRACE(style);
        Make(style, CRuzaBaseTabWnd::LOCATION_TOP, 300, 10);
        tabs.UpdateWindow();
        ASSERT_FALSE(::GetUpdateRect(tabs.GetSafeHwnd(), nullptr, FALSE));
        ASSERT_TRUE(tabs.EnsureTabVisible(9));
        EXPECT_GT(tabs.GetScrollOffset(), 0);
        EXPECT_FALSE(::GetUpdateRect(tabs.GetSafeHwnd(), nullptr, FALSE));
    }
}

// A new layout repaints the row at once: nothing of the window is left
// waiting for a later paint.
TEST_F(TabLayoutStylesTest, ALayoutPaintsTheRowAtOnce) {
    for (int style : {CRuzaTabWnd::STYLE_3D, CRuzaTabWnd::STYLE_FLAT, CRuzaTabWnd::STYLE_3D_NOTEBOOK}) {
        SCOPED_TRACE(style);
        Make(style, CRuzaBaseTabWnd::LOCATION_TOP, 300, 3);
        tabs.UpdateWindow();
        ASSERT_FALSE(::GetUpdateRect(tabs.GetSafeHwnd(), nullptr, FALSE));
        tabs.RecalcLayout();
        EXPECT_FALSE(::GetUpdateRect(tabs.GetSafeHwnd(), nullptr, FALSE));
    }
}

TEST_F(TabLayoutStylesTest, PixelScrollingStaysWithinItsRange) {
    Make(CRuzaTabWnd::STYLE_3D_SCROLLED, CRuzaBaseTabWnd::LOCATION_TOP, 250, 10);
    CRuzaTabButton& right = tabs.GetScrollRightButton();
    for (int i = 0; i < 200; ++i)
        tabs.SendMessage(WM_COMMAND, MAKEWPARAM(0xFFFF, BN_CLICKED), (LPARAM)right.GetSafeHwnd());
    EXPECT_EQ(tabs.GetMaxScrollOffset(), tabs.GetScrollOffset());
    EXPECT_GT(tabs.GetMaxScrollOffset(), 0);
    tabs.SendMessage(WM_COMMAND, MAKEWPARAM(0xFFFF, BN_CLICKED), (LPARAM)tabs.GetScrollLeftButton().GetSafeHwnd());
    EXPECT_EQ(tabs.GetMaxScrollOffset() - 20, tabs.GetScrollOffset());
    // The close button closes the active tab's window.
    const HWND active = tabs.GetActiveWnd()->GetSafeHwnd();
    tabs.SendMessage(WM_COMMAND, MAKEWPARAM(0xFFFF, BN_CLICKED), (LPARAM)tabs.GetCloseButton().GetSafeHwnd());
    EXPECT_FALSE(::IsWindow(active));
}

// A press in the slanted corner of the active tab belongs to the tab before.
TEST_F(TabLayoutStylesTest, TheSlantedCornerOfTheActiveTabHitsThePreviousTab) {
    for (int style : {CRuzaTabWnd::STYLE_3D_NOTEBOOK, CRuzaTabWnd::STYLE_3D_SLANTED, CRuzaTabWnd::STYLE_3D_TRAPEZOID}) {
        SCOPED_TRACE(style);
        Make(style, CRuzaBaseTabWnd::LOCATION_TOP, 700, 3);
        tabs.SetActiveTab(1);
        CRect rect;
        tabs.GetTabRect(1, rect);
        CPoint corner(rect.left + 1, rect.top + 1);
        EXPECT_EQ(0, tabs.GetTabFromPoint(corner));
        CPoint middle(rect.CenterPoint());
        EXPECT_EQ(1, tabs.GetTabFromPoint(middle));
        CPoint outside(tabs.GetTabsRect().right + 5, rect.top + 2);
        EXPECT_EQ(-1, tabs.GetTabFromPoint(outside));
    }
}

TEST_F(TabLayoutStylesTest, TheResizeEdgeTakesFivePixelsOnItsSide) {
    Make(CRuzaTabWnd::STYLE_3D, CRuzaBaseTabWnd::LOCATION_TOP, 400, 2);
    CRect client;
    tabs.GetClientRect(&client);
    tabs.SetResizeMode(1);
    EXPECT_EQ(CRect(client.right - 5, client.top, client.right, client.bottom), tabs.GetResizeEdge());
    tabs.SetResizeMode(2);
    EXPECT_EQ(CRect(client.left, client.bottom - 5, client.right, client.bottom), tabs.GetResizeEdge());
    tabs.SetResizeMode(0);
    EXPECT_TRUE(tabs.GetResizeEdge().IsRectEmpty());
}

}  // namespace

#include "user/timers.h"

namespace {

// A held scroll button repeats every 50 ms in style 3 (the test clock moves
// it) and never in style 4; releasing it stops the repeat.
TEST_F(TabLayoutStylesTest, HeldScrollButtonsRepeatOnlyInTheStylesThatAskForIt) {
    TavSetManualClock(TRUE, 1000);
    for (int style : {CRuzaTabWnd::STYLE_3D_SCROLLED, CRuzaTabWnd::STYLE_3D_NOTEBOOK}) {
        SCOPED_TRACE(style);
        Make(style, CRuzaBaseTabWnd::LOCATION_TOP, 250, 12);
        CRuzaTabButton& right = tabs.GetScrollRightButton();
        ASSERT_TRUE(right.IsWindowEnabled());
        auto pump = [] {
            MSG msg;
            while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
        };
        const int before = tabs.GetScrollOffset();
        right.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        for (int tick = 0; tick < 3; ++tick) {
            TavAdvanceClock(50);
            pump();
        }
        const int held = tabs.GetScrollOffset();
        right.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        pump();
        if (style == CRuzaTabWnd::STYLE_3D_SCROLLED)
            EXPECT_GE(held - before, 3 * 20) << "three repeats while held";
        else
            EXPECT_LE(tabs.GetFirstVisibleTabNum(), 1) << "one step for the click, no repeats";
        const int released = tabs.GetScrollOffset();
        TavAdvanceClock(200);
        pump();
        EXPECT_EQ(released, tabs.GetScrollOffset()) << "no repeat after the release";
    }
    TavSetManualClock(FALSE);
}

}  // namespace
