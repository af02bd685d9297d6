// What the drawing code reads of the docking framework: caption button
// glyphs, the docking mode, tabbed bars' styles and the mini-frame list.
#include "afx/afx.h"
#include "ui/docking/RuzaCaptionButton.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaTabbedControlBar.h"
#include "ui/panes/RuzaTaskPaneMiniFrameWnd.h"
#include "ui/panes/RuzaTabWnd.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Each row builds a button from its hit code alone and asks for the glyph in one combination of
// the two flags. Code 8 has a row for all four combinations and gets four different glyphs (9, 1,
// 13, 7), so both flags count there. Code 3 has no glyph and answers -1.
TEST(DockingClasses, CaptionButtonGlyphFollowsItsHitCode) {
    struct Case {
        UINT hit;
        BOOL horizontal, maximized;
        int glyph;
    } cases[] = {{8, TRUE, TRUE, 9},  {8, TRUE, FALSE, 1},  {8, FALSE, TRUE, 13}, {8, FALSE, FALSE, 7},
                 {9, TRUE, TRUE, 15}, {9, FALSE, FALSE, 16}, {19, TRUE, FALSE, 5}, {20, FALSE, TRUE, 5},
                 {23, TRUE, FALSE, 27}, {24, TRUE, FALSE, 28}, {25, TRUE, FALSE, 13}, {26, TRUE, FALSE, 6},
                 {27, TRUE, FALSE, 4}, {3, TRUE, FALSE, -1}};
    for (const Case& c : cases) {
        CRuzaCaptionButton button(c.hit);
        EXPECT_EQ(c.glyph, button.GetIconID(c.horizontal, c.maximized)) << "hit " << c.hit;
    }
    CRuzaCaptionButton button;
    // -1 as a COLORREF is 0xFFFFFFFF, which no RGB() value can equal because RGB() leaves the top
    // byte 0.
    EXPECT_EQ((COLORREF)-1, button.m_clrText);
    EXPECT_TRUE(button.m_bEnabled);
}

// The mode is static, so what one call sets is still there for the next call and for later tests
// in the same run.
TEST(DockingClasses, SmartDockingModeKeepsItsValue) {
    CRuzaDockManager::SetDockingMode(2, 7);
    EXPECT_EQ(2, CRuzaDockManager::GetDockingMode());
    // Mode 128 reads back as 129, that is 128 with the lowest bit set as well, and the second
    // argument comes back unchanged as the smart docking value.
    CRuzaDockManager::SetDockingMode(128, 5);
    EXPECT_EQ(129, CRuzaDockManager::GetDockingMode());
    EXPECT_EQ(5, CRuzaDockManager::GetSmartDockingValue());
    // A second argument of 0 is not taken as a sensitivity of 0: the value ends at 15.
    CRuzaDockManager::SetDockingMode(1, 0);
    EXPECT_EQ(15, CRuzaDockManager::m_nDockSensitivity);
}

// Before any look or program sets it, bars dock in the standard (outline)
// mode. Asked in a fresh run of this program: other tests set the mode.
TEST(DockingClasses, TheDockingModeStartsStandard) {
    // The threadsafe style starts the test program again for the death test instead of going on
    // from this process, so the child sees the mode's initial value.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child hands its finding back through the exit code, 0 for mode 2. _Exit ends it at once,
    // without running static destructors.
    EXPECT_EXIT(std::_Exit(CRuzaDockManager::GetDockingMode() == 2 ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(DockingClasses, MiniFramesOfATaskPaneAreMiniFrames) {
    auto* frame = new CRuzaTaskPaneMiniFrameWnd;  // deletes itself with its window
    EXPECT_TRUE(frame->IsKindOf(RUNTIME_CLASS(CRuzaMiniFrameWnd)));
    EXPECT_EQ(nullptr, frame->GetControlBar());
    EXPECT_FALSE(frame->CanBeTabbed());
    ASSERT_TRUE(frame->CreateEx(0, AfxRegisterWndClass(0), L"mini", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    CRuzaMiniFrameWnd::RedrawAll();
    frame->DestroyWindow();
    // The frame has deleted itself by now, so this call holds up only if the frame left the list
    // when its window went.
    CRuzaMiniFrameWnd::RedrawAll();
}

TEST(DockingClasses, TabStylesReachEveryTabbedBarWithAWindow) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"p", WS_POPUP, 0, 0, 300, 100, nullptr, nullptr));
    // The list is static and may already hold bars, so the test compares with this count and not
    // with 0.
    const INT_PTR listedBefore = CRuzaTabbedControlBar::TabbedBarList.GetCount();
    CRuzaTabbedControlBar bar, gone;
    ASSERT_TRUE(bar.Create(AfxRegisterWndClass(0), L"bar", WS_CHILD, CRect(0, 0, 200, 80), &parent, 1));
    ASSERT_TRUE(gone.Create(AfxRegisterWndClass(0), L"gone", WS_CHILD, CRect(0, 0, 200, 80), &parent, 2));
    EXPECT_EQ(listedBefore + 2, CRuzaTabbedControlBar::TabbedBarList.GetCount());
    // The handle is saved first because GetSafeHwnd gives NULL once the window is destroyed.
    const HWND goneHwnd = gone.GetSafeHwnd();
    gone.DestroyWindow();
    EXPECT_EQ(nullptr, CRuzaTabbedControlBar::TabbedBarList.Find(goneHwnd)) << "a bar without a window is not listed";
    EXPECT_NE(nullptr, CRuzaTabbedControlBar::TabbedBarList.Find(bar.GetSafeHwnd()));
    CRuzaTabWnd* tabs = bar.GetTabWnd();
    ASSERT_NE(nullptr, tabs);

    // The call names no bar, so the style can reach this tab window only through the shared list.
    CRuzaTabbedControlBar::SetTabsOptions((int)CRuzaTabWnd::STYLE_3D_NOTEBOOK, TRUE);
    EXPECT_TRUE(tabs->IsNotebookStyle());
    EXPECT_TRUE(tabs->m_bLabelsUpperCase);
    CRuzaTabbedControlBar::SetTabsOptions(0, FALSE);
    EXPECT_FALSE(tabs->IsNotebookStyle());
    EXPECT_FALSE(tabs->m_bLabelsUpperCase);
    bar.DestroyWindow();
    // Both bar objects still exist here; losing the window is what takes a bar off the list.
    EXPECT_EQ(listedBefore, CRuzaTabbedControlBar::TabbedBarList.GetCount());
    parent.DestroyWindow();
}

TEST(DockingClasses, APlainDockingBarHasNoTabAreas) {
    CRuzaDockingControlBar bar;
    // Both rectangles start non-empty, so the checks pass only if GetTabArea overwrites them.
    CRect top(1, 1, 2, 2), bottom(3, 3, 4, 4);
    bar.GetTabArea(top, bottom);
    EXPECT_TRUE(top.IsRectEmpty());
    EXPECT_TRUE(bottom.IsRectEmpty());
    EXPECT_FALSE(bar.CanAcceptBar(NULL));
}

TEST(DockingClasses, AHiddenTabHidesItsTabbedBarWhenItWasTheLastOneShown) {
    CWnd parent;
    // The parent needs WS_VISIBLE because IsWindowVisible also looks at the ancestors; under a
    // hidden parent the later checks would fail.
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"p", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                nullptr));
    CRuzaTabbedControlBar tabbed;
    ASSERT_TRUE(tabbed.Create(AfxRegisterWndClass(0), L"tabbed", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 150),
                              &parent, 1));
    ASSERT_NE(nullptr, tabbed.GetTabWnd());
    CRuzaTabWnd& tabs = *tabbed.GetTabWnd();
    CRuzaDockingControlBar first, second;
    // The bars are children of the tab window, not of the tabbed bar around it.
    ASSERT_TRUE(first.Create(AfxRegisterWndClass(0), L"a", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 50), &tabs, 3));
    ASSERT_TRUE(second.Create(AfxRegisterWndClass(0), L"b", WS_CHILD, CRect(0, 0, 100, 50), &tabs, 4));
    tabs.AddTab(&first, L"A", (UINT)-1, TRUE);
    tabs.AddTab(&second, L"B", (UINT)-1, TRUE);
    ASSERT_TRUE(first.IsTabbed());
    EXPECT_EQ(2, tabbed.GetTabsNum());

    // Hiding a bar hides its tab but does not remove it, so the second bar keeps index 1 below.
    first.ShowControlBar(FALSE, FALSE, FALSE);
    EXPECT_FALSE(tabs.IsTabVisible(0));
    EXPECT_TRUE(tabbed.IsWindowVisible()) << "the other tab still shows";
    second.ShowControlBar(FALSE, FALSE, FALSE);
    EXPECT_FALSE(tabs.IsTabVisible(1));
    EXPECT_FALSE(tabbed.IsWindowVisible()) << "no tab left to show";
    EXPECT_FALSE(first.IsVisible());
    // Showing the second bar brings back its tab and the tabbed bar, and makes tab 1 the active
    // one.
    second.ShowControlBar(TRUE, FALSE, TRUE);
    EXPECT_TRUE(tabs.IsTabVisible(1));
    EXPECT_TRUE(tabbed.IsWindowVisible());
    EXPECT_EQ(1, tabs.GetActiveTab());

    // The tab takes a copy of a bar's new icon.
    HICON icon = ::LoadIcon(NULL, IDI_APPLICATION);
    first.SendMessage(WM_SETICON, ICON_SMALL, (LPARAM)icon);
    EXPECT_NE(nullptr, tabs.GetTabHicon(0));
    EXPECT_NE(icon, tabs.GetTabHicon(0)) << "a copy the tab window owns";

    // Destroyed tabs leave the bar; the last one takes the bar and its
    // tab window along.
    first.DestroyWindow();
    EXPECT_EQ(1, tabbed.GetTabsNum());
    // The tabbed bar lives on the stack, so just its window goes. Its tab window goes too, so the
    // tabs reference is not used from here on.
    second.DestroyWindow();
    EXPECT_EQ(NULL, tabbed.GetSafeHwnd());
    parent.DestroyWindow();
}
