// What the drawing code reads of bars, toolbars and popup menus: class
// identities, the global lists, button look-up and hit testing.
#include "afx/afx.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/panes/RuzaTabWnd.h"
#include "ui/toolbars/CustomizeButton.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaShowAllButton.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"

#include <gtest/gtest.h>

namespace {

// A toolbar whose buttons the test places.
class CTestToolBar : public CRuzaToolBar {
public:
    // Appends straight to m_Buttons, so a button's index is the order of the Add calls, and the
    // rectangle stays as the test gave it because no layout pass runs.
    CRuzaToolbarButton* Add(UINT id, const CRect& rect, UINT style = 0) {
        auto* button = new CRuzaToolbarButton(id);
        button->m_rect = rect;
        button->m_nStyle = style;
        m_Buttons.AddTail(button);
        return button;
    }
    // Writes the highlight index directly, so IsButtonHighlighted can be checked without a window
    // or mouse input.
    void SetHot(int index) { m_iHighlighted = index; }
};

}  // namespace

// IsKindOf walks the runtime class chain, not the C++ types, so a class registered with the wrong
// base would compile and still fail here.
TEST(BarClasses, KindsFollowTheBarChain) {
    CRuzaMenuBar menuBar;
    EXPECT_TRUE(menuBar.IsKindOf(RUNTIME_CLASS(CRuzaToolBar)));
    EXPECT_TRUE(menuBar.IsKindOf(RUNTIME_CLASS(CRuzaBaseToolBar)));
    EXPECT_TRUE(menuBar.IsKindOf(RUNTIME_CLASS(CRuzaControlBar)));
    EXPECT_TRUE(menuBar.IsKindOf(RUNTIME_CLASS(CRuzaBaseControlBar)));
    EXPECT_TRUE(menuBar.IsKindOf(RUNTIME_CLASS(CRuzaWnd)));
    // The bar inside a popup is a separate branch: code that asks for CRuzaMenuBar must not match
    // it.
    CRuzaPopupMenuBar popupBar;
    EXPECT_FALSE(popupBar.IsKindOf(RUNTIME_CLASS(CRuzaMenuBar)));

    CCustomizeButton customize;
    EXPECT_TRUE(customize.IsKindOf(RUNTIME_CLASS(CRuzaToolbarMenuButton)));
    CRuzaShowAllButton showAll;
    EXPECT_TRUE(showAll.IsKindOf(RUNTIME_CLASS(CRuzaToolbarButton)));
    EXPECT_FALSE(showAll.IsKindOf(RUNTIME_CLASS(CCustomizeButton)));
    // A creation function is present when a class is declared for dynamic creation; without it
    // CRuntimeClass::CreateObject cannot make the button.
    EXPECT_TRUE(RUNTIME_CLASS(CRuzaToolbarMenuButton)->m_pfnCreateObject != nullptr);
}

TEST(BarClasses, EveryBarIsListedWhileItLives) {
    // Counts are compared with the value at the start, so bars that other code keeps alive do not
    // upset the result.
    const INT_PTR before = CRuzaBaseControlBar::GetControlBarList().GetCount();
    {
        // No window is created. The constructor alone lists the bar, and leaving the block runs
        // the destructor that takes it out again.
        CRuzaToolBar bar;
        EXPECT_EQ(before + 1, CRuzaBaseControlBar::GetControlBarList().GetCount());
    }
    EXPECT_EQ(before, CRuzaBaseControlBar::GetControlBarList().GetCount());
}

TEST(BarClasses, ToolbarsJoinTheirListWithTheirWindow) {
    CWnd parent;
    // This window is never shown; it is there because a WS_CHILD bar cannot be created without a
    // parent.
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"p", WS_POPUP, 0, 0, 300, 100, nullptr, nullptr));
    const INT_PTR before = CRuzaToolBar::GetAllToolbars().GetCount();
    CRuzaToolBar bar;
    // Construction is not enough for this list, unlike the list of control bars in the test above.
    EXPECT_EQ(before, CRuzaToolBar::GetAllToolbars().GetCount());
    ASSERT_TRUE(bar.Create(AfxRegisterWndClass(0), L"bar", WS_CHILD, CRect(0, 0, 200, 30), &parent, 1));
    EXPECT_EQ(before + 1, CRuzaToolBar::GetAllToolbars().GetCount());
    // Destroying the window unlists the toolbar although the C++ object lives on to the end of the
    // test.
    bar.DestroyWindow();
    EXPECT_EQ(before, CRuzaToolBar::GetAllToolbars().GetCount());
    parent.DestroyWindow();
}

TEST(BarClasses, ButtonsAreFoundByIndexAndPoint) {
    CTestToolBar bar;
    bar.Add(1, CRect(0, 0, 20, 20));
    // The separator takes index 1 and x from 20 to 26. It counts in GetCount and shifts the
    // indices after it, but HitTest does not report it.
    bar.Add(0, CRect(20, 0, 26, 20), TBBS_SEPARATOR);
    bar.Add(2, CRect(26, 0, 46, 20));
    EXPECT_EQ(3, bar.GetCount());
    EXPECT_EQ(2u, bar.GetButton(2)->m_nID);
    EXPECT_EQ(nullptr, bar.GetButton(3));
    // -1 is also what HitTest gives for a miss, so its result can go straight to GetButton and
    // yields null.
    EXPECT_EQ(nullptr, bar.GetButton(-1));
    EXPECT_EQ(0, bar.HitTest(CPoint(5, 5)));
    EXPECT_EQ(-1, bar.HitTest(CPoint(22, 5)));
    EXPECT_EQ(2, bar.HitTest(CPoint(30, 5)));
    EXPECT_EQ(-1, bar.HitTest(CPoint(100, 5)));
    bar.SetHot(2);
    EXPECT_TRUE(bar.IsButtonHighlighted(2));
    EXPECT_FALSE(bar.IsButtonHighlighted(0));
}

TEST(BarClasses, SizesDoubleWithLargeIcons) {
    CRuzaToolBar bar;
    EXPECT_EQ(CSize(23, 22), bar.GetButtonSize());
    EXPECT_EQ(CSize(16, 15), bar.GetImageSize());
    // The switch is static and reaches a toolbar that already exists: 23 x 22 becomes 46 x 44. It
    // is turned off below so that later tests see the normal sizes.
    CRuzaToolBar::SetLargeIcons(TRUE);
    EXPECT_EQ(CSize(46, 44), bar.GetButtonSize());
    CRuzaToolBar::SetLargeIcons(FALSE);
    EXPECT_EQ(CSize(16, 15), CRuzaToolBar::GetMenuImageSize());
}

TEST(BarClasses, HotTextColourFallsBackToButtonText) {
    EXPECT_EQ(::GetSysColor(COLOR_BTNTEXT), CRuzaToolBar::GetHotTextColor());
    CRuzaToolBar::SetHotTextColor(RGB(1, 2, 3));
    EXPECT_EQ(RGB(1, 2, 3), CRuzaToolBar::GetHotTextColor());
    // The colour is static, so it is put back to -1 rather than left at the test's value for
    // whatever runs next.
    CRuzaToolBar::SetHotTextColor((COLORREF)-1);
}

TEST(BarClasses, FloatingAndTabbedBars) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"p", WS_POPUP, 0, 0, 300, 100, nullptr, nullptr));
    CRuzaTabWnd tabs;
    ASSERT_TRUE(tabs.Create(AfxRegisterWndClass(0), L"tabs", WS_CHILD, CRect(0, 0, 200, 80), &parent, 2));
    // The base bar is a tab in any tab window.
    CRuzaBaseControlBar bar;
    ASSERT_TRUE(bar.CreateEx(0, AfxRegisterWndClass(0), L"bar", WS_CHILD, CRect(0, 0, 100, 50), &tabs, 3));
    // The answer comes from the parent window alone, since AddTab has not been called yet.
    EXPECT_TRUE(bar.IsTabbed());
    EXPECT_FALSE(bar.CanFloat()) << "no tab holds the bar yet";
    tabs.AddTab(&bar, L"Bar", (UINT)-1, TRUE);
    // Only docking bars are taken as detachable tabs; the tab is made so.
    EXPECT_FALSE(bar.CanFloat());
    // Floating a tabbed bar depends on the detach flag of its own tab, here index 0, the one tab
    // added.
    tabs.EnableTabDetach(0, TRUE);
    EXPECT_TRUE(bar.CanFloat());
    EXPECT_EQ(nullptr, bar.GetParentMiniFrame());
    // The dockable bar only in the tab window of a tabbed bar.
    CRuzaControlBar inPlainTabs;
    ASSERT_TRUE(inPlainTabs.Create(AfxRegisterWndClass(0), L"c", WS_CHILD, CRect(0, 0, 100, 50), &tabs, 5));
    EXPECT_FALSE(inPlainTabs.IsTabbed());
    inPlainTabs.DestroyWindow();

    auto* frame = new CRuzaMiniFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame->CreateEx(0, AfxRegisterWndClass(0), L"mini", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    CRuzaControlBar floating;
    ASSERT_TRUE(floating.Create(AfxRegisterWndClass(0), L"f", WS_CHILD, CRect(0, 0, 50, 50), frame, 4));
    EXPECT_EQ(frame, floating.GetParentMiniFrame());
    EXPECT_FALSE(floating.IsTabbed());
    // Sitting in a mini frame does not make a bar floatable; the style bit set on the next line
    // does.
    EXPECT_FALSE(floating.CanFloat());
    floating.SetControlBarStyle(RUZA_CBRS_FLOAT);
    EXPECT_TRUE(floating.CanFloat());
    // Child windows go before their parents, while the bar objects on the stack are still alive.
    floating.DestroyWindow();
    frame->DestroyWindow();
    bar.DestroyWindow();
    tabs.DestroyWindow();
    parent.DestroyWindow();
}

TEST(BarClasses, PopupMenuFindsTheMenuThatOpenedIt) {
    // A frame window deletes itself when its window goes.
    auto* parentMenu = new CRuzaPopupMenu;
    ASSERT_TRUE(parentMenu->CreateEx(0, AfxRegisterWndClass(0), L"menu", WS_POPUP, CRect(0, 0, 100, 100)));
    CRuzaPopupMenuBar items;
    ASSERT_TRUE(items.Create(AfxRegisterWndClass(0), L"items", WS_CHILD, CRect(0, 0, 100, 100), parentMenu, 1));
    CRuzaToolbarMenuButton item(7, NULL, -1);
    // With this link the way up is complete: from the submenu's parent button to the items bar,
    // and from that window to the popup that holds it. The links are set by hand because no menu
    // is really opened.
    item.m_pWndParent = &items;

    CRuzaPopupMenu sub;
    EXPECT_EQ(nullptr, sub.GetParentPopupMenu());
    sub.m_pParentBtn = &item;
    EXPECT_EQ(parentMenu, sub.GetParentPopupMenu());
    EXPECT_EQ(2, sub.GetGutterMode());
    EXPECT_TRUE(CRuzaPopupMenu::m_bMenuShadows);
    sub.DisableAnimation();
    EXPECT_TRUE(sub.IsAnimationDisabled());
    items.DestroyWindow();
    parentMenu->DestroyWindow();
}

TEST(BarClasses, GutterWidthFollowsTheImagesAndTheColumns) {
    CRuzaPopupMenuBar bar;
    const int width = CRuzaToolBar::GetMenuImageSize().cx;
    // One image column with 2 pixels on either side and 2 more. For a 16 pixel image that is 16 +
    // 4 + 2 = 22.
    EXPECT_EQ(width + 2 * 2 + 2, bar.GetGutterWidth());
    bar.m_bPaletteMode = TRUE;
    EXPECT_EQ(0, bar.GetGutterWidth());
    bar.m_bPaletteMode = FALSE;

    auto* menu = new CRuzaPopupMenu;  // deletes itself with its window
    ASSERT_TRUE(menu->CreateEx(0, AfxRegisterWndClass(0), L"menu", WS_POPUP, CRect(0, 0, 100, 100)));
    ASSERT_TRUE(bar.Create(AfxRegisterWndClass(0), L"items", WS_CHILD, CRect(0, 0, 100, 100), menu, 1));
    // The mode is read from the popup menu around the bar, which is why the bar needs a window
    // inside one here. Mode 0 gives two columns, twice the single width: for 16 pixel images 32 +
    // 8 + 4 = 44.
    menu->m_nGutterMode = 0;
    EXPECT_EQ(2 * width + 4 * 2 + 4, bar.GetGutterWidth());
    bar.DestroyWindow();
    menu->DestroyWindow();
}
