// A plain window added to a tab window as a detachable tab goes into a
// docking wrapper that hosts it, takes its id and label, follows its
// size and goes with its window; the cases that stay unwrapped; an
// outlook bar's plain page in the outlook's own wrapper.
#include "OutlookTestSupport.h"

#include "ui/docking/RuzaDockingCBWrapper.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaSlider.h"
#include "ui/panes/RuzaOutlookBar.h"
#include "ui/panes/RuzaOutlookBarDockingPane.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/panes/RuzaOutlookWnd.h"
#include "ui/panes/RuzaTabWnd.h"

#include <gtest/gtest.h>

using namespace outlooktest;

namespace {

// Given to the child window as its control id; a wrapper formed around the child must report this
// same number as its own.
constexpr UINT kTabWrapperTestId = 0x7301;

// A plain child window that counts its WM_NCDESTROY.
class CTabWrapperTestChild : public CWnd {
public:
    BOOL Make(CWnd* parent, UINT id) {
        return CreateEx(0, AfxRegisterWndClass(0), L"child", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 40), parent, id);
    }
    int ncDestroys = 0;

protected:
    // MFC calls this last, once the handle is detached. The override only counts, and must not
    // delete the object, because the child is a member of the fixture.
    void PostNcDestroy() override { ++ncDestroys; }
};

// The child starts under the frame, not under the tab window, so a test that finds it inside a
// wrapper shows that AddTab moved it there.
class TabWrapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(frame.Make(400, 400));
        ASSERT_TRUE(tabs.Create(CRuzaTabWnd::STYLE_3D, CRect(0, 0, 300, 300), &frame, 0x7300));
        ASSERT_TRUE(child.Make(&frame, kTabWrapperTestId));
    }
    // Destroying the tab window can take the child with it, and some tests destroy windows
    // themselves, so each handle is checked just before use. The frame, parent of the others, goes
    // last.
    void TearDown() override {
        if (tabs.GetSafeHwnd() != nullptr) tabs.DestroyWindow();
        if (child.GetSafeHwnd() != nullptr) child.DestroyWindow();
        if (frame.GetSafeHwnd() != nullptr) frame.DestroyWindow();
    }
    COutlookTestFrame frame;
    CRuzaTabWnd tabs;
    CTabWrapperTestChild child;
};

TEST_F(TabWrapperTest, ADetachablePlainWindowIsHostedByAWrapperThatGoesWithTheTabWindow) {
    tabs.EnableWrapping(TRUE);
    tabs.AddTab(&child, L"Plain page", (UINT)-1, TRUE);
    ASSERT_EQ(1, tabs.GetTabsNum());
    auto* wrapper = DYNAMIC_DOWNCAST(CRuzaDockingCBWrapper, tabs.GetTabWnd(0));
    ASSERT_NE(nullptr, wrapper) << "the tab holds a wrapper, not the window";
    // The two getters differ once a page is wrapped: GetTabWnd gives the wrapper,
    // GetTabWndNoWrapper the window inside it.
    EXPECT_EQ(&child, tabs.GetTabWndNoWrapper(0));
    EXPECT_EQ(&child, wrapper->GetWrappedWnd());
    EXPECT_EQ(wrapper->GetSafeHwnd(), ::GetParent(child.GetSafeHwnd()));
    EXPECT_EQ(&tabs, wrapper->GetParent());
    EXPECT_EQ((int)kTabWrapperTestId, wrapper->GetDlgCtrlID());
    CString text;
    wrapper->GetWindowText(text);
    EXPECT_EQ(CString(L"Plain page"), text);
    EXPECT_TRUE(wrapper->IsDeleteWithWindow());
    EXPECT_EQ(CBRS_ALIGN_ANY, wrapper->GetEnabledAlignment()) << "a plain window docks anywhere";
    EXPECT_TRUE(wrapper->CanFloat());
    EXPECT_TRUE(wrapper->CanBeClosed());
    // A floating size of 150 by 150, although the child was created 50 by 40: the rectangle is not
    // the child's own size.
    EXPECT_EQ(CRect(30, 30, 180, 180), wrapper->GetRecentDockInfo().GetRecentFloatingRect());

    // The wrapped window fills the wrapper.
    wrapper->SetWindowPos(NULL, 0, 0, 140, 90, SWP_NOZORDER | SWP_NOACTIVATE);
    // GetWindowRect answers in screen coordinates, so the child's rectangle is brought into the
    // wrapper's client coordinates before the two are compared.
    CRect client, inner;
    wrapper->GetClientRect(client);
    child.GetWindowRect(inner);
    wrapper->ScreenToClient(inner);
    EXPECT_EQ(client, inner);

    // The tab window's end takes the wrapper (deleted: the sanitized run
    // reports a leak otherwise) and the wrapped window with it.
    tabs.DestroyWindow();
    EXPECT_EQ(nullptr, child.GetSafeHwnd());
    // Exactly one, so the window was not torn down twice. The counter can still be read because
    // only the window is gone, not the object.
    EXPECT_EQ(1, child.ncDestroys);
}

TEST_F(TabWrapperTest, WindowsStayAsTheyAreWhenNotDetachableWrappingIsOffOrTheyAreDockingBars) {
    CRuzaDockingControlBar pane;
    ASSERT_TRUE(pane.Create(L"Pane", &frame, CSize(80, 80), TRUE, 0x7302));
    // Each row breaks one condition for wrapping and keeps the other two, so a failure names the
    // condition that was missed.
    const struct {
        const char* name;
        BOOL wrapping;
        BOOL detachable;
        CWnd* window;
    } cases[] = {
        {"not detachable", TRUE, FALSE, &child},
        {"wrapping off", FALSE, TRUE, &child},
        {"a docking bar", TRUE, TRUE, &pane},
    };
    for (const auto& c : cases) {
        tabs.EnableWrapping(c.wrapping);
        tabs.AddTab(c.window, L"Tab", (UINT)-1, c.detachable);
        ASSERT_EQ(1, tabs.GetTabsNum()) << c.name;
        EXPECT_EQ(c.window, tabs.GetTabWnd(0)) << c.name;
        // With auto-destroy on, removing the tabs could destroy the child that the next row adds
        // again. It is off only for the removal, which also leaves the count at 0 for the next
        // row's check of 1.
        tabs.SetAutoDestroyWindow(FALSE);
        tabs.RemoveAllTabs();
        tabs.SetAutoDestroyWindow(TRUE);
    }
    pane.DestroyWindow();
}

TEST_F(TabWrapperTest, AWrapperClassThatMakesNoWrapperGivesThePlainWrapper) {
    tabs.EnableWrapping(TRUE);
    // Created by name, but a slider: deleted, and the plain wrapper taken.
    tabs.SetWrapperClass(RUNTIME_CLASS(CRuzaSlider));
    tabs.AddTab(&child, L"Plain", (UINT)-1, TRUE);
    CWnd* tab = tabs.GetTabWnd(0);
    ASSERT_NE(nullptr, tab);
    // The classes are compared exactly, since IsKindOf would also accept a class derived from the
    // plain wrapper, such as the outlook one.
    EXPECT_TRUE(tab->GetRuntimeClass() == RUNTIME_CLASS(CRuzaDockingCBWrapper));
    EXPECT_EQ(&child, tabs.GetTabWndNoWrapper(0));
}

TEST_F(TabWrapperTest, AWrappedBarAnswersVisibilityAndFloatingFromItsWrappersTab) {
    tabs.EnableWrapping(TRUE);
    tabs.HideSingleTab(FALSE);
    auto* bar = new CRuzaToolBar;
    ASSERT_TRUE(bar->Create(&tabs, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x7303));
    // Not detachable, so the child goes in unwrapped as tab 0 and the bar's wrapper is tab 1.
    tabs.AddTab(&child, L"First", (UINT)-1, FALSE);
    tabs.AddTab(bar, L"Bar", (UINT)-1, TRUE);
    ASSERT_TRUE(tabs.GetTabWnd(1)->IsKindOf(RUNTIME_CLASS(CRuzaDockingCBWrapper)));
    ASSERT_TRUE(bar->IsTabbed());
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_TRUE(bar->CanFloat()) << "its wrapper's tab is detachable";
    // Only the wrapper's tab is hidden; the bar itself is not called, so its changed answer has to
    // come from that tab.
    tabs.ShowTab(1, FALSE);
    EXPECT_FALSE(bar->IsVisible()) << "its wrapper's tab is hidden";
    tabs.DestroyWindow();
    EXPECT_EQ(nullptr, bar->GetSafeHwnd());
    // The bar outlives its window and its wrapper, so the test deletes it, after reading its
    // cleared handle.
    delete bar;
}

TEST_F(TabWrapperTest, AnOutlookBarsPlainPageGoesIntoTheOutlookWrapperWithItsTabbedClass) {
    auto* bar = new CRuzaOutlookBar;
    ASSERT_TRUE(bar->Create(L"Outlook", &frame, CRect(0, 0, 200, 300), 0x7310, WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0));
    CRuzaOutlookWnd* outlook = bar->GetOutlookWnd();
    ASSERT_NE(nullptr, outlook);
    child.SetParent(outlook);
    // AddPage is passed the window alone, with no label, so the text is set beforehand.
    child.SetWindowText(L"Mail");
    ASSERT_TRUE(bar->AddPage(&child));
    ASSERT_EQ(1, outlook->GetTabsNum());
    auto* page = DYNAMIC_DOWNCAST(CRuzaOutlookBarDockingPane, outlook->GetTabWnd(0));
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(&child, page->GetWrappedWnd());
    // A docking bar created with a tabbed style of 0 answers CRuzaTabbedControlBar, so this value
    // shows that creation did not overwrite the pane's choice.
    EXPECT_TRUE(page->GetTabbedControlBarRTC() == RUNTIME_CLASS(CRuzaOutlookBar))
        << "the class the pane chose before creation is kept";
    bar->DestroyWindow();
    delete bar;
    EXPECT_EQ(nullptr, child.GetSafeHwnd()) << "the page went with its wrapper";
}

}  // namespace
