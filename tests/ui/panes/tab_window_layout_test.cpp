// The tab window as the tabbed toolbar uses it: creation, the active tab's
// window alone shown in the page area, the strip's height, the largest
// window of the tabs, and the switches the toolbar turns off.
#include "ui/foundation/RuzaSystemData.h"
#include "ui/panes/RuzaTabWnd.h"

#include "afx/afx.h"
#include "controls/controls.h"

#include <gtest/gtest.h>

namespace {

class TabWindowLayout : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"parent", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300,
                                    nullptr, nullptr));
        ASSERT_TRUE(tabs.Create(CRuzaTabWnd::STYLE_3D, CRect(10, 10, 310, 210), &parent, 101,
                                CRuzaBaseTabWnd::LOCATION_TOP, FALSE));
        for (int i = 0; i < 2; ++i) {
            // The pages start at 50 by 80 and 150 by 50, so when they later measure as the pane
            // area, it is the tab window that resized them.
            ASSERT_TRUE(pages[i].CreateEx(0, AfxRegisterWndClass(0), L"page", WS_CHILD | WS_VISIBLE, 0, 0, 50 + 100 * i,
                                          80 - 30 * i, tabs.GetSafeHwnd(), nullptr));
            tabs.AddTab(&pages[i], i == 0 ? CString(L"One") : CString(L"Two"));
        }
    }
    void TearDown() override {
        // The pages are members of the fixture and children of the tab window, so their windows go
        // first, then the tabs, then the parent.
        for (CWnd& page : pages)
            if (page.GetSafeHwnd() != NULL) page.DestroyWindow();
        if (tabs.GetSafeHwnd() != NULL) tabs.DestroyWindow();
        parent.DestroyWindow();
    }

    CWnd parent;
    CRuzaTabWnd tabs;
    CWnd pages[2];
};

TEST_F(TabWindowLayout, TheActiveTabsWindowFillsThePageArea) {
    wchar_t className[32] = {};
    ::GetClassNameW(tabs.GetSafeHwnd(), className, 32);
    // The layer's registered class for the prefix "RuzaTabWnd".
    EXPECT_EQ(CString(className).Find(L"RuzaTabWnd"), 0) << className;
    EXPECT_EQ(tabs.GetDlgCtrlID(), 101);
    // Both pages were sized to the pane area when they were added.
    CRect pane;
    tabs.GetWndArea(pane);
    EXPECT_EQ(tabs.GetMaxWindowSize(), pane.Size());
    // The maximum is taken for width and height separately. Page 1 becomes 7 wider than the pane
    // but only 3 high, while page 0 still has the pane's height, so the answer is a size that
    // neither page has.
    pages[1].SetWindowPos(NULL, 0, 0, pane.Width() + 7, 3, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(tabs.GetMaxWindowSize(), CSize(pane.Width() + 7, pane.Height()));

    ASSERT_TRUE(tabs.SetActiveTab(1));
    EXPECT_EQ(tabs.GetActiveTab(), 1);
    EXPECT_EQ(tabs.GetActiveWnd(), &pages[1]);
    // The style bit is the page's own state; IsWindowVisible would also depend on the windows
    // above it.
    EXPECT_FALSE(pages[0].GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(pages[1].GetStyle() & WS_VISIBLE);
    EXPECT_GT(tabs.GetTabsHeight(), 0);
    CRect area;
    tabs.GetWndArea(area);
    CRect page;
    // GetWindowRect gives screen coordinates and GetWndArea those of the tab window, so the page
    // is converted before the two are compared. Page 1 was left 3 high above, so a match means
    // that activation sized it again.
    pages[1].GetWindowRect(&page);
    tabs.ScreenToClient(&page);
    EXPECT_EQ(page, area);
    EXPECT_GE(area.top, tabs.GetTabsHeight());  // the strip is on top

    // With two tabs, 2 is the first index past the end.
    for (int bad : {-1, 2, 9}) EXPECT_FALSE(tabs.SetActiveTab(bad)) << bad;
    tabs.ShowTab(0, FALSE);
    EXPECT_TRUE(tabs.SetActiveTab(0));  // a hidden tab too
    EXPECT_EQ(tabs.GetActiveTab(), 0);
    EXPECT_EQ(tabs.GetTabWnd(7), nullptr);
}

TEST_F(TabWindowLayout, ASingleTabCanHideTheStrip) {
    // Two tabs exist but one is hidden, so the strip goes by the number of visible tabs, not by
    // the total.
    tabs.ShowTab(1, FALSE);
    tabs.HideSingleTab(TRUE);
    tabs.RecalcLayout();
    EXPECT_EQ(tabs.GetTabsHeight(), 0);
    CRect area, client;
    tabs.GetWndArea(area);
    tabs.GetClientRect(&client);
    EXPECT_EQ(area, client);
    tabs.HideSingleTab(FALSE);
    tabs.RecalcLayout();
    EXPECT_GT(tabs.GetTabsHeight(), 0);
}

TEST_F(TabWindowLayout, TheSwitchesStartOnAndTurnOff) {
    EXPECT_TRUE(tabs.IsAutoDestroyWindow());
    EXPECT_FALSE(tabs.IsWrappingEnabled()) << "off by default, and the window has no owner frame";
    EXPECT_TRUE(tabs.IsTabSwapEnabled());
    // Wrapping is switched on first, so that switching it off below is a real change and not just
    // the default.
    tabs.EnableWrapping(TRUE);
    EXPECT_TRUE(tabs.IsWrappingEnabled());
    tabs.SetAutoDestroyWindow(FALSE);
    tabs.EnableWrapping(FALSE);
    tabs.EnableTabSwap(FALSE);
    tabs.SetTabCloseButtonMode(0);
    EXPECT_FALSE(tabs.IsAutoDestroyWindow());
    EXPECT_FALSE(tabs.IsWrappingEnabled());
    EXPECT_FALSE(tabs.IsTabSwapEnabled());
    EXPECT_EQ(tabs.GetTabCloseButtonMode(), 0);
}

}  // namespace

// A tab's width follows its label and the font: measured again when either
// changes, a font made anew under a freed font's handle included.
TEST_F(TabWindowLayout, TabWidthsFollowTheLabelAndTheFont) {
    // Measures the text alone, in pixels. The old font is selected back before the DC goes, so
    // that the caller can delete its own font afterwards.
    auto extent = [](HFONT font, const wchar_t* text) {
        HDC dc = ::CreateCompatibleDC(NULL);
        HGDIOBJ old = ::SelectObject(dc, font);
        SIZE size{};
        ::GetTextExtentPoint32W(dc, text, (int)wcslen(text), &size);
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        return (int)size.cx;
    };
    LOGFONTW lf{};
    lf.lfHeight = -12;
    wcscpy(lf.lfFaceName, L"Tahoma");
    HFONT small = ::CreateFontIndirectW(&lf);
    tabs.SendMessage(WM_SETFONT, (WPARAM)small, TRUE);
    const int shortWidth = tabs.GetTabFullWidth(1);
    ASSERT_TRUE(tabs.SetTabLabel(1, L"Two, and a longer label"));
    // A tab is wider than its text, so differences are compared: the padding is the same on both
    // sides and cancels out, leaving the growth of the text.
    EXPECT_EQ(tabs.GetTabFullWidth(1) - shortWidth,
              extent(small, L"Two, and a longer label") - extent(small, L"Two"));
    ASSERT_TRUE(tabs.SetTabLabel(1, L"Two"));
    EXPECT_EQ(tabs.GetTabFullWidth(1), shortWidth);

    const int smallTwo = extent(small, L"Two");
    // The tabs let go of the font before it is deleted, so they hold no dead handle when the next
    // one is made, perhaps under the same value.
    tabs.SendMessage(WM_SETFONT, 0, FALSE);
    ::DeleteObject(small);
    lf.lfHeight = -30;
    HFONT large = ::CreateFontIndirectW(&lf);
    tabs.SendMessage(WM_SETFONT, (WPARAM)large, TRUE);
    // Makes sure the fonts really differ in width; if they did not, a stale width would satisfy
    // the next check as 0 equal to 0.
    EXPECT_GT(extent(large, L"Two"), smallTwo);
    EXPECT_EQ(tabs.GetTabFullWidth(1) - shortWidth, extent(large, L"Two") - smallTwo);
    tabs.SendMessage(WM_SETFONT, 0, FALSE);
    ::DeleteObject(large);
}
