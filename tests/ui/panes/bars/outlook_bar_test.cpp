// The outlook bar and its window through messages: classic and navigation
// pane layouts, activation on release, a veto, the animated switch, the
// tab areas, the docking status, More and Fewer, the splitter, the bottom
// toolbar, the options dialog, and the saved state byte for byte with bad
// records refused.
#include "OutlookTestSupport.h"
#include "VisualManagerHarness.h"

#include "registry/registry.h"
#include "user/display.h"
#include "ui/foundation/RuzaSystemData.h"
#include "res/ruza_outlook.h"
#include "ui/foundation/RuzaRegistry.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/panes/RuzaOutlookBar.h"
#include "ui/panes/RuzaOutlookBarDockingPane.h"
#include "ui/panes/RuzaOutlookCustomizeButton.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/panes/RuzaOutlookOptionsDlg.h"
#include "ui/panes/RuzaOutlookWnd.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "ui/visualmanager/RuzaVisualManager2003.h"
#include "ui/visualmanager/RuzaVisualManagerXP.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace outlooktest;

namespace {

// The tests that need a second bar add 1 to this id. With index -1 the saved state's key name is
// built from it in decimal, so 0x7100 appears there as 28928.
constexpr UINT kOutlookBarTestId = 0x7100;
// Path() and the bar's own SaveState and LoadState calls both take this name, so the raw registry
// helpers look at the record the bar uses. Each state test picks its own index under it, and no
// test here writes a record for index 77.
const TCHAR kOutlookBarTestProfile[] = L"OutlookBarTest";

// Drives a real bar inside a real frame, with the test as owner of the bar and of its panes
// through raw pointers. Tests with several cases call TearDown themselves at the end of each
// round. They must then clear panes and set bar to nullptr, because gtest runs TearDown once more
// after the test and would delete the same objects again.
class OutlookBarTest : public ::testing::Test {
protected:
    // A fixed bar (it cannot float) with count panes of six buttons each.
    void Make(int count, CSize size = CSize(200, 400), DWORD barStyle = 0) {
        // The frame is 100 wider and 60 higher than the bar, so a 200 x 400 bar gets a 300 x 460
        // frame. A failed ASSERT leaves only Make, not the calling test, which would go on with an
        // incomplete window.
        ASSERT_TRUE(frame.Make(size.cx + 100, size.cy + 60));
        bar = new CRuzaOutlookBar;
        ASSERT_TRUE(bar->Create(L"Outlook", &frame, CRect(0, 0, size.cx, size.cy), kOutlookBarTestId,
                                WS_CHILD | WS_VISIBLE | CBRS_LEFT, barStyle));
        bar->SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        for (int i = 0; i < count; ++i) AddPane();
        // Adding the pages may already have sent notices, so the record is emptied here and a test
        // counts only what it causes itself.
        frame.notices.clear();
    }
    CRuzaOutlookBarPane* AddPane() {
        auto* pane = new CRuzaOutlookBarPane;
        // The pane is recorded before its window is created, so TearDown deletes it even when
        // Create fails. It also means panes.size() already counts this pane in the lines below:
        // the first one gets control id 201.
        panes.push_back(pane);
        EXPECT_TRUE(pane->Create(Wnd(), WS_CHILD | WS_VISIBLE | CBRS_TOP, 200 + (UINT)panes.size(), 0));
        FillOutlookTestPane(*pane, 6);
        CString label;
        // One is taken off because the pane is already in the vector, so labels match page
        // indexes: the first pane is "Page 0".
        label.Format(L"Page %d", (int)panes.size() - 1);
        pane->SetWindowText(label);
        Wnd()->AddTab(pane, label, (UINT)-1, FALSE);
        return pane;
    }
    CRuzaOutlookWnd* Wnd() { return bar->GetOutlookWnd(); }
    // Undoes Make from the inside out. The bar's window is destroyed before its object is deleted,
    // and it takes its child windows with it, so the pane objects are deleted only after that. The
    // frame's window goes last. Nothing is reset here: bar still holds its old address and panes
    // its old pointers when this returns.
    void TearDown() override {
        // The animation switch is static and shared by all outlook windows, so a test that turns
        // it on must not leave it on for the next one.
        CRuzaOutlookWnd::EnableAnimation(FALSE);
        if (bar != nullptr) {
            if (bar->GetSafeHwnd() != nullptr) bar->DestroyWindow();
            delete bar;
        }
        for (CRuzaOutlookBarPane* pane : panes) delete pane;
        if (frame.GetSafeHwnd() != nullptr) frame.DestroyWindow();
    }
    // Gives a page button's rectangle in client coordinates of the outlook window. It comes back
    // empty for a page that has no button, such as one moved to the bottom toolbar, so a caller
    // that clicks its centre must know that the button is shown.
    CRect TabRect(int tab) {
        CRect rect;
        Wnd()->GetTabRect(tab, rect);
        return rect;
    }
    // Sends a whole click at a client point and returns when it has been handled, since
    // SendMessage waits. The real cursor is moved to the same spot first, so code that asks the
    // system for the cursor position agrees with the point in the messages.
    void Click(CPoint at) {
        CPoint screen = at;
        Wnd()->ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        Wnd()->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        Wnd()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        Wnd()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }
    CRect Client() {
        CRect rect;
        Wnd()->GetClientRect(rect);
        return rect;
    }
    // A navigation pane of five pages with one button on the stack, its
    // toolbar narrowed until two icons fit; the chevron, NULL without.
    CRuzaOutlookCustomizeButton* NarrowToTwoIcons() {
        // Five pages less four calls of ShowFewerButtons leave page 0 on the stack. The toolbar
        // then holds pages 1 to 4 and the chevron, five buttons in all, with the chevron last.
        Make(5, CSize(200, 420));
        bar->SetMode2003(TRUE);
        for (int i = 0; i < 4; ++i) Wnd()->ShowFewerButtons();
        CRuzaOutlookBarToolBar& toolbar = Wnd()->GetToolBar();
        auto* chevron = DYNAMIC_DOWNCAST(CRuzaOutlookCustomizeButton, toolbar.GetButton(toolbar.GetCount() - 1));
        if (chevron == nullptr) return nullptr;
        CRect rect;
        toolbar.GetWindowRect(rect);
        // Neighbouring buttons overlap by 2 pixels, so each one takes its width less 2. With icons
        // 24 wide and a chevron 20 wide, the pitch is 22 and the toolbar becomes 18 + 44 + 1 = 63
        // wide: room for two icons and the chevron, but not for a third icon.
        const int pitch = toolbar.GetButton(0)->GetRect().Width() - 2;
        toolbar.SetWindowPos(NULL, 0, 0, chevron->GetRect().Width() - 2 + 2 * pitch + 1, rect.Height(),
                             SWP_NOMOVE | SWP_NOZORDER);
        // The new width alone is not relied on to hide buttons: this call places them again, and
        // only afterwards are the invisible buttons and the chevron's rectangle worth reading.
        toolbar.AdjustLocations();
        return chevron;
    }

    COutlookTestFrame frame;
    // Null until Make has run, which is how TearDown tells a test that never made a bar.
    CRuzaOutlookBar* bar = nullptr;
    // Owned by the fixture, in the order the pages were added. The index matches the page index
    // only until pages are moved or removed.
    std::vector<CRuzaOutlookBarPane*> panes;
};

// ---------------------------------------------------------------- classic layout

TEST_F(OutlookBarTest, ClassicModeStacksButtonsAroundTheActivePage) {
    struct Case {
        int pages, active;
    };
    // The cases put the active page first, in the middle and last, so the lower group of buttons
    // has two, one and no members; the last case has more buttons on top than below.
    for (const Case c : {Case{3, 0}, Case{3, 1}, Case{3, 2}, Case{5, 3}}) {
        Make(c.pages);
        ASSERT_TRUE(Wnd()->SetActiveTab(c.active));
        const int h = Wnd()->GetTabsHeight();
        const CRect client = Client();
        const CRect page = Wnd()->GetPageRect();
        SCOPED_TRACE(testing::Message() << c.pages << " pages, active " << c.active);
        for (int i = 0; i < c.pages; ++i) {
            // Buttons up to and including the active one are counted down from the top, the others
            // up from the bottom. With three pages, page 1 active, a client height of 400 and h =
            // 25, the tops are 1, 26 and 400 - 1 - 25 + 1 = 375.
            const CRect rect = TabRect(i);
            EXPECT_EQ(h, rect.Height()) << i;
            if (i <= c.active)
                EXPECT_EQ(client.top + 1 + i * h, rect.top) << i << " at the top";
            else
                EXPECT_EQ(client.bottom - 1 - (c.pages - i) * h + 1, rect.top) << i << " at the bottom";
        }
        EXPECT_EQ(TabRect(c.active).bottom, page.top);
        // In the same example the page ends at 400 - 1 - 25 = 374, one pixel above the lower
        // button's top. With the last page active the product is 0 and the page reaches down to
        // the one-pixel edge of the window.
        EXPECT_EQ(client.bottom - 1 - (c.pages - 1 - c.active) * h, page.bottom);
        // Only the active page's window shows, on the page rectangle.
        for (int i = 0; i < c.pages; ++i) {
            // The hidden pages are checked for their position as well: every page window is kept
            // on the page rectangle, so a switch only has to show one and hide another.
            EXPECT_EQ(i == c.active, panes[i]->IsWindowVisible() != FALSE) << i;
            CRect placed;
            panes[i]->GetWindowRect(placed);
            Wnd()->ScreenToClient(placed);
            EXPECT_EQ(page, placed) << i;
        }
        // The next round makes a new frame and bar in the same members, so the old ones go now.
        // Without the two resets below, the final TearDown would delete them a second time.
        TearDown();
        panes.clear();
        bar = nullptr;
    }
}

TEST_F(OutlookBarTest, OneVisiblePageWithHideSingleTabFillsTheWindow) {
    Make(2);
    // The option matters only while a single page is visible, so one of the two pages is hidden
    // next. ShowTab is followed by an explicit RecalcLayout before any rectangle is read.
    Wnd()->HideSingleTab(TRUE);
    Wnd()->ShowTab(1, FALSE);
    Wnd()->RecalcLayout();
    EXPECT_TRUE(TabRect(0).IsRectEmpty());
    CRect inner = Client();
    inner.DeflateRect(1, 1);
    EXPECT_EQ(inner, Wnd()->GetPageRect());
    // No visible page: the window hides itself.
    Wnd()->ShowTab(0, FALSE);
    Wnd()->RecalcLayout();
    EXPECT_FALSE(Wnd()->IsWindowVisible());
}

TEST_F(OutlookBarTest, ScrollButtonsSitAtTheRightOfTheActiveAndNextButtons) {
    Make(3);
    Wnd()->EnableScrollButtons(TRUE, TRUE, FALSE);
    const int h = Wnd()->GetTabsHeight();
    // The scroll buttons are child windows that report their place on the screen, while the page
    // buttons are given in client coordinates. This brings the former into the latter's system so
    // that they can be compared.
    auto childRect = [&](CWnd& child) {
        CRect rect;
        child.GetWindowRect(rect);
        Wnd()->ScreenToClient(rect);
        return rect;
    };
    // The up button is a square with side h that starts where the active button ends, so the page
    // button has been shortened to make room for it. The down button starts likewise at the right
    // end of the next page's button.
    EXPECT_EQ(CRect(TabRect(0).right, TabRect(0).top, TabRect(0).right + h, TabRect(0).top + h),
              childRect(Wnd()->GetUpButton()));
    EXPECT_EQ(TabRect(1).right, childRect(Wnd()->GetDownButton()).left);
    EXPECT_FALSE(Wnd()->GetDownButton().IsWindowEnabled());
    ASSERT_TRUE(Wnd()->SetActiveTab(2));
    CRect inner = Client();
    inner.DeflateRect(1, 1);
    // With the last page active there is no next button to sit beside. In a 200 x 400 client area
    // with h = 25, inner ends at 199 and 399, so the down button starts at 175, 375.
    EXPECT_EQ(CPoint(inner.right - h + 1, inner.bottom - h + 1), childRect(Wnd()->GetDownButton()).TopLeft())
        << "the last page active: bottom-right corner";
}

// ---------------------------------------------------------------- activation

TEST_F(OutlookBarTest, PagesActivateOnReleaseAndAVetoKeepsThePage) {
    Make(3);
    const CPoint on2 = TabRect(2).CenterPoint();
    // The two halves of the click are sent separately instead of through Click, so that the active
    // page can be read while the button is still down.
    Wnd()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(on2.x, on2.y));
    EXPECT_EQ(0, Wnd()->GetActiveTab()) << "not on the press";
    Wnd()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(on2.x, on2.y));
    EXPECT_EQ(2, Wnd()->GetActiveTab());
    // Exactly one notice is expected for the change, and the same count is checked again at the
    // end. Neither the vetoed click nor the click on the active page's own button may add to it.
    EXPECT_EQ(1, frame.Count(RUZA_ONCHANGE_ACTIVE_TAB));
    CString caption;
    bar->GetWindowText(caption);
    EXPECT_EQ(CString(L"Page 2"), caption) << "the caption follows the active page";
    frame.veto = 1;
    Click(TabRect(1).CenterPoint());
    EXPECT_EQ(2, Wnd()->GetActiveTab());
    frame.veto = 0;
    Click(TabRect(2).CenterPoint());
    EXPECT_EQ(2, Wnd()->GetActiveTab()) << "the active page's button does nothing";
    EXPECT_EQ(1, frame.Count(RUZA_ONCHANGE_ACTIVE_TAB));
}

TEST_F(OutlookBarTest, TheAnimatedSwitchSlidesTheButtonsWhenSwitchedOn) {
    Make(3, CSize(200, 300));
    CRuzaOutlookWnd::EnableAnimation(FALSE);
    Click(TabRect(2).CenterPoint());
    EXPECT_EQ(0, Wnd()->GetLastAnimationRounds());
    CRuzaOutlookWnd::EnableAnimation(TRUE);
    // The height is taken from the old page before the click, because the number of rounds follows
    // from the page that is being left and the click changes the layout.
    CRect oldPage;
    panes[2]->GetWindowRect(oldPage);
    Click(TabRect(0).CenterPoint());
    ASSERT_EQ(0, Wnd()->GetActiveTab());
    // One round for each full 30 pixels of the old page's height, with the remainder dropped: a
    // page 220 high gives 7 rounds.
    EXPECT_EQ(oldPage.Height() / 30, Wnd()->GetLastAnimationRounds());
    // Afterwards everything is where the plain layout puts it.
    const int h = Wnd()->GetTabsHeight();
    const CRect client = Client();
    EXPECT_EQ(client.top + 1, TabRect(0).top);
    EXPECT_EQ(client.bottom - 1 - 2 * h + 1, TabRect(1).top);
    EXPECT_TRUE(panes[0]->IsWindowVisible());
    EXPECT_FALSE(panes[2]->IsWindowVisible());
    // A direct call is no click: no animation.
    Wnd()->SetActiveTab(1);
    // The click above left a count above zero, so reading 0 here shows that a direct call resets
    // the count and does not merely leave it alone.
    EXPECT_EQ(0, Wnd()->GetLastAnimationRounds());
}

// ---------------------------------------------------------------- areas and docking status

TEST_F(OutlookBarTest, TabAreasAreOnTheScreenAndPointsAreMappedToThem) {
    Make(3);
    ASSERT_TRUE(Wnd()->SetActiveTab(1));
    CRect top, bottom;
    Wnd()->GetTabArea(top, bottom);
    // With page 1 active the upper group runs from the top-left of button 0 to the bottom-right of
    // button 1, and button 2 alone forms the lower group. Both are moved to the screen, because
    // GetTabArea answers in screen coordinates while TabRect does not.
    CRect expectTop(TabRect(0).TopLeft(), TabRect(1).BottomRight());
    Wnd()->ClientToScreen(expectTop);
    CRect expectBottom = TabRect(2);
    Wnd()->ClientToScreen(expectBottom);
    EXPECT_EQ(expectTop, top);
    EXPECT_EQ(expectBottom, bottom);
    // The frame sits away from the screen's origin: a client point over a
    // page button is in the area, one over the page is not.
    EXPECT_TRUE(Wnd()->IsPtInTabArea(TabRect(0).CenterPoint()));
    EXPECT_TRUE(Wnd()->IsPtInTabArea(TabRect(2).CenterPoint()));
    EXPECT_FALSE(Wnd()->IsPtInTabArea(Wnd()->GetPageRect().CenterPoint()));
    // The two answers are opposites: over a page button there is no target, and over the page the
    // target is the bar itself, not the outlook window inside it.
    EXPECT_EQ(nullptr, Wnd()->FindTargetWnd(TabRect(0).CenterPoint()));
    EXPECT_EQ(bar, Wnd()->FindTargetWnd(Wnd()->GetPageRect().CenterPoint()));
}

TEST_F(OutlookBarTest, AFixedBarAnswersNoneOverItsWindowAndThreeOverItsButtons) {
    Make(3);
    ASSERT_FALSE(bar->CanFloat());
    CRect window;
    bar->GetWindowRect(window);
    CRect top, bottom;
    bar->GetTabArea(top, bottom);
    EXPECT_EQ(window, top) << "a fixed bar's area is its client rectangle";
    // Since the whole window counts as tab area for a fixed bar, its centre answers 3, the same
    // value a floating-capable bar gives only over its page buttons. Fifty pixels outside the
    // answer is 0.
    EXPECT_EQ(3, bar->GetDockingStatus(window.CenterPoint(), 0));
    EXPECT_EQ(0, bar->GetDockingStatus(CPoint(window.right + 50, window.bottom + 50), 0));
    // Accepts only outlook panes and bars.
    CRuzaOutlookBarPane pane;
    CRuzaToolBar toolbar;
    EXPECT_TRUE(bar->CanAcceptBar(&pane));
    EXPECT_FALSE(bar->CanAcceptBar(&toolbar));
    EXPECT_FALSE(bar->CanAcceptBar(nullptr));
    bar->SetMode2003(TRUE);
    EXPECT_FALSE(bar->CanAcceptBar(&pane)) << "never in navigation-pane mode";
}

// A fixed bar keeps its window when its last page goes; the tabbed base
// asks it under its own names.
TEST_F(OutlookBarTest, AFixedBarOutlivesItsLastPage) {
    Make(1);
    ASSERT_FALSE(bar->CanFloat());
    EXPECT_FALSE(bar->IsDestroyedWhenEmpty());
    EXPECT_TRUE(bar->LoadsTabBarStates());
    bar->SetMode2003(TRUE);
    EXPECT_FALSE(bar->LoadsTabBarStates()) << "the navigation pane loads no page states";
    // The result is FALSE although the page is gone, because it reports on the bar and not on the
    // page. A bar that can float takes the other path and destroys its window together with the
    // last page.
    EXPECT_FALSE(bar->RemoveControlBar(panes[0]));
    EXPECT_EQ(0, Wnd()->GetTabsNum());
    EXPECT_NE(nullptr, bar->GetSafeHwnd()) << "the bar stays";
}

TEST_F(OutlookBarTest, AddTabNeedsTwoPagesAlready) {
    for (int count : {0, 1, 2}) {
        Make(count);
        // This pane lives on the stack of one round. Once it has been accepted as a page it must
        // be removed and its window destroyed before the round ends, or the outlook window would
        // keep a pointer to a dead object.
        CRuzaOutlookBarPane extra;
        ASSERT_TRUE(extra.Create(Wnd(), WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x7777, 0));
        extra.SetWindowText(L"Extra");
        // With no page or one page the call is refused and the count stays as it was. With two it
        // succeeds and the count becomes 3.
        EXPECT_EQ(count >= 2, bar->AddTab(&extra)) << count;
        EXPECT_EQ(count + (count >= 2 ? 1 : 0), Wnd()->GetTabsNum());
        if (count >= 2) Wnd()->RemoveTab(Wnd()->GetTabsNum() - 1);
        extra.DestroyWindow();
        TearDown();
        panes.clear();
        bar = nullptr;
    }
}

// A renamed active page renames the bar when its caption follows the
// pages: always in the navigation pane, else as the bar's option says.
TEST_F(OutlookBarTest, ARenamedActivePageRenamesTheBarWhereTheCaptionFollowsThePages) {
    struct Case {
        BOOL navigationPane;
        BOOL follow;
        const wchar_t* caption;
    };
    // In the first case the option is FALSE and the navigation pane overrides it. The other two
    // cases are both classic and differ only in the option, so the expected caption follows from
    // that alone.
    for (const Case c : {Case{TRUE, FALSE, L"Renamed"}, Case{FALSE, FALSE, L"Fixed"}, Case{FALSE, TRUE, L"Renamed"}}) {
        Make(3);
        bar->SetMode2003(c.navigationPane);
        bar->SetCaptionFromActiveTab(c.follow);
        // The caption gets a known text after the mode and the option are set, since either may
        // have changed it. Only the rename that follows can then turn "Fixed" into "Renamed".
        bar->SetWindowText(L"Fixed");
        ASSERT_TRUE(Wnd()->SetTabLabel(Wnd()->GetActiveTab(), L"Renamed"));
        CString caption;
        bar->GetWindowText(caption);
        EXPECT_STREQ(c.caption, caption) << c.navigationPane << " " << c.follow;
        TearDown();
        panes.clear();
        bar = nullptr;
    }
}

// A bar added as a page is taken in as every tabbed bar takes one: it
// moves into the outlook window and keeps no gripper.
TEST_F(OutlookBarTest, ABarAddedAsAPageMovesIntoTheOutlookWindow) {
    Make(2);
    CRuzaOutlookBarPane extra;
    // The pane is created as a child of the frame on purpose. Finding it under the outlook window
    // afterwards proves that AddTab moved it there.
    ASSERT_TRUE(extra.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x7778, 0));
    extra.SetWindowText(L"Extra");
    ASSERT_TRUE(bar->AddTab(&extra, TRUE, TRUE, FALSE));  // not detachable: not wrapped
    ASSERT_EQ(3, Wnd()->GetTabsNum());
    EXPECT_EQ(&extra, Wnd()->GetTabWnd(2));
    EXPECT_EQ(Wnd(), extra.GetParent());
    EXPECT_EQ(2, Wnd()->GetActiveTab());
    // The pane is a local object, so it is taken out of the pages before its window and the object
    // go. TearDown would otherwise destroy a bar that still lists it.
    Wnd()->RemoveTab(2);
    extra.DestroyWindow();
}

// ---------------------------------------------------------------- navigation pane

TEST_F(OutlookBarTest, NavigationPaneLaysOutCaptionPageSplitterStackAndToolbar) {
    Make(4, CSize(200, 420));
    bar->SetMode2003(TRUE);
    const CRect caption = Wnd()->GetCaptionRect();
    const CRect splitter = Wnd()->GetSplitterRect();
    ASSERT_FALSE(caption.IsRectEmpty());
    ASSERT_FALSE(splitter.IsRectEmpty());
    EXPECT_EQ(caption.bottom, Wnd()->GetPageRect().top);
    EXPECT_EQ(splitter.top, Wnd()->GetPageRect().bottom);
    EXPECT_EQ(4, Wnd()->GetButtonsShown()) << "-1 resolves to the visible pages";
    EXPECT_EQ(splitter.bottom, TabRect(0).top);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(TabRect(i - 1).bottom, TabRect(i).top);
    CRect toolbar;
    Wnd()->GetToolBar().GetWindowRect(toolbar);
    Wnd()->ScreenToClient(toolbar);
    EXPECT_EQ(TabRect(3).bottom, toolbar.top);
    // The toolbar stays where the layout put it: across the inner
    // rectangle, on its bottom, inside the border.
    CRect inner;
    Wnd()->GetClientRect(inner);
    // The layout works inside the border and one more pixel on each side, so a border size of 0
    // still leaves an inset of 1.
    inner.DeflateRect(Wnd()->GetBorderSize() + 1, Wnd()->GetBorderSize() + 1);
    EXPECT_EQ(inner.left, toolbar.left);
    EXPECT_EQ(inner.right, toolbar.right);
    EXPECT_EQ(inner.bottom, toolbar.bottom);
    EXPECT_TRUE(Wnd()->GetToolBar().IsWindowVisible());
    EXPECT_FALSE(Wnd()->IsTabDetachable(0));
    EXPECT_TRUE(bar->IsCaptionFromActiveTab());

    // The cursor: resize over the splitter, the hand over a page button.
    auto cursorAt = [&](CPoint at) {
        CPoint screen = at;
        Wnd()->ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        ::SetCursor(NULL);
        Wnd()->SendMessage(WM_SETCURSOR, (WPARAM)Wnd()->GetSafeHwnd(), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return ::GetCursor();
    };
    // Loading a predefined system cursor gives the same shared handle each time, so comparing
    // handles is enough.
    EXPECT_EQ(::LoadCursor(NULL, IDC_SIZENS), cursorAt(splitter.CenterPoint()));
    EXPECT_EQ(GetGlobalData().GetHandCursor(), cursorAt(TabRect(1).CenterPoint()));
    // Fewer buttons: the last page moves to the toolbar.
    Wnd()->ShowFewerButtons();
    EXPECT_EQ(3, Wnd()->GetButtonsShown());
    // A page that moves to the toolbar keeps its index but loses its button rectangle. The toolbar
    // has its own numbering, so button 0 there stands for page 3.
    EXPECT_TRUE(TabRect(3).IsRectEmpty());
    EXPECT_EQ(2, Wnd()->GetToolBar().GetCount()) << "one page and the chevron";
    EXPECT_EQ(3, Wnd()->GetToolBar().GetPageOfButton(0));
    EXPECT_NE(nullptr, DYNAMIC_DOWNCAST(CRuzaOutlookCustomizeButton, Wnd()->GetToolBar().GetButton(1)));
    Wnd()->ShowMoreButtons();
    EXPECT_EQ(4, Wnd()->GetButtonsShown());
    EXPECT_EQ(1, Wnd()->GetToolBar().GetCount()) << "the chevron alone";
}

// A page moved to the bottom toolbar takes its icon there without the face
// it was laid on: drawn over another colour, only the icon's own pixels show.
TEST_F(OutlookBarTest, ToolbarIconsLetTheBarShowAroundThem) {
    Make(4, CSize(200, 420));
    bar->SetMode2003(TRUE);
    // 16 x 16: a blue square in the middle, the rest masked out.
    const CRect square(4, 4, 12, 12);
    CBitmap colour, mask;
    {
        CWindowDC screen(NULL);
        colour.CreateCompatibleBitmap(&screen, 16, 16);
        // The mask has one bit per pixel: white keeps what lies beneath and black lets the colour
        // through. The colour bitmap is black wherever the mask is white, because the two are
        // combined and any other colour there would alter the background.
        mask.CreateBitmap(16, 16, 1, 1, NULL);
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap* old = dc.SelectObject(&colour);
        dc.FillSolidRect(0, 0, 16, 16, RGB(0, 0, 0));
        dc.FillSolidRect(square, RGB(0, 0, 255));
        dc.SelectObject(&mask);
        dc.FillSolidRect(0, 0, 16, 16, RGB(255, 255, 255));
        dc.FillSolidRect(square, RGB(0, 0, 0));
        // Both bitmaps have to be out of the DC before CreateIconIndirect uses them, since a
        // bitmap selected into a DC cannot be relied on there. The DC also needs its original
        // bitmap back before it is destroyed.
        dc.SelectObject(old);
    }
    ICONINFO info{TRUE, 0, 0, (HBITMAP)mask.GetSafeHandle(), (HBITMAP)colour.GetSafeHandle()};
    HICON icon = ::CreateIconIndirect(&info);
    ASSERT_NE(icon, (HICON)NULL);
    ASSERT_TRUE(Wnd()->SetTabHicon(3, icon));
    ::DestroyIcon(icon);
    // The icon handle has been destroyed by now, so the strip built for the toolbar has to come
    // from what the window itself kept.
    Wnd()->ShowFewerButtons();
    CRuzaToolBarImages& strip = Wnd()->GetToolBar().m_ImagesLocked;
    ASSERT_EQ(1, strip.GetCount());
    // A pixel that still has the sentinel colour was never drawn on. That is how the checks below
    // tell a transparent pixel from one filled with the face of the button.
    vmtest::ProbeCanvas canvas(20, 20);
    CRuzaImageDrawScope scope;
    ASSERT_TRUE(strip.BeginDraw(scope));
    strip.Draw(canvas.DC(), 0, 0, 0);
    strip.EndDraw(scope);
    EXPECT_EQ(RGB(0, 0, 255), canvas.At(8, 8));
    EXPECT_EQ(vmtest::kSentinel, canvas.At(1, 1));
    EXPECT_EQ(vmtest::kSentinel, canvas.At(14, 8));
}

TEST_F(OutlookBarTest, MoreAndFewerStartFromAllAndAreEnabledByWhatFits) {
    Make(3, CSize(200, 420));
    bar->SetMode2003(TRUE);
    Wnd()->SetButtonsShown(-1);  // "all", as after a change of the tab set
    // Stands in for a menu item and records what the handler says. The start value -1 is neither
    // TRUE nor FALSE, so a command that no handler answers leaves a value that can be told from
    // both.
    struct Probe : CCmdUI {
        BOOL enabled = -1;
        void Enable(BOOL on) override { enabled = on; }
    };
    auto enabled = [&](UINT id) {
        Probe probe;
        probe.m_nID = id;
        Wnd()->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr);
        return probe.enabled;
    };
    EXPECT_FALSE(enabled(RUZA_OUTLOOK_SHOW_MORE)) << "all shown";
    EXPECT_TRUE(enabled(RUZA_OUTLOOK_SHOW_FEWER)) << "-1 counts as the number shown";
    // Set again so that the following check starts from -1 whatever the two queries did. The
    // command goes through WM_COMMAND, where the disabled state is respected.
    Wnd()->SetButtonsShown(-1);
    Wnd()->SendMessage(WM_COMMAND, RUZA_OUTLOOK_SHOW_MORE);
    EXPECT_EQ(-1, Wnd()->GetButtonsShown()) << "a disabled command does not run";
    // This direct call does not pass through the enabling check. Plain arithmetic on the stored
    // value would give -1 + 1 = 0 and empty the stack, so -1 has to be turned into the three
    // visible pages first.
    Wnd()->ShowMoreButtons();
    EXPECT_EQ(3, Wnd()->GetButtonsShown()) << "more from all stays at all, never 0";
    // Five commands for three buttons: the first three bring the count to 0 and the other two must
    // leave it there.
    for (int i = 0; i < 5; ++i)
        Wnd()->SendMessage(WM_COMMAND, RUZA_OUTLOOK_SHOW_FEWER);
    EXPECT_EQ(0, Wnd()->GetButtonsShown());
    EXPECT_FALSE(enabled(RUZA_OUTLOOK_SHOW_FEWER));
    EXPECT_TRUE(enabled(RUZA_OUTLOOK_SHOW_MORE));
    // A window lower than one button and the toolbar fits none, not less.
    bar->SetWindowPos(NULL, 0, 0, 200, 30, SWP_NOZORDER | SWP_NOMOVE);
    EXPECT_EQ(0, Wnd()->GetButtonsThatFit());
}

TEST_F(OutlookBarTest, DraggingTheSplitterShowsButtonsByWholeHeightsClamped) {
    Make(4, CSize(200, 420));
    bar->SetMode2003(TRUE);
    Wnd()->ShowFewerButtons();
    Wnd()->ShowFewerButtons();
    ASSERT_EQ(2, Wnd()->GetButtonsShown());
    const int h = Wnd()->GetTabsHeight();
    // dy: where the cursor goes, from the splitter's top.
    auto drag = [&](int dy) {
        const CPoint from = Wnd()->GetSplitterRect().CenterPoint();
        Wnd()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        EXPECT_TRUE(Wnd()->IsSplitterDrag());
        const CPoint to(from.x, Wnd()->GetSplitterRect().top + dy);
        Wnd()->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        Wnd()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
        EXPECT_FALSE(Wnd()->IsSplitterDrag());
    };
    // With h = 25 the four drags go to -24, -26, +250 and -250. The first falls short of a whole
    // button, the second adds one, and the last two go far beyond what exists so that the limits
    // at both ends are reached.
    drag(-h + 1);
    EXPECT_EQ(2, Wnd()->GetButtonsShown()) << "less than a button height: nothing";
    drag(-h - 1);
    EXPECT_EQ(3, Wnd()->GetButtonsShown()) << "one button height up: one more";
    drag(10 * h);
    EXPECT_EQ(0, Wnd()->GetButtonsShown()) << "clamped at none";
    drag(-10 * h);
    // Both sides are capped at what fits, so the check holds whether the window has room for all
    // four buttons or fewer. The next line covers the upper limit by itself.
    EXPECT_EQ(std::min(4, Wnd()->GetButtonsThatFit()), std::min(Wnd()->GetButtonsShown(), Wnd()->GetButtonsThatFit()));
    EXPECT_LE(Wnd()->GetButtonsShown(), 4) << "clamped at the visible pages";
    // From "all" (-1, as after a change of the pages) the drag counts from
    // the number shown.
    Wnd()->SetButtonsShown(-1);
    // One button height down takes one button away from the number really shown: with room for all
    // four, the result is 3. Counting from the stored -1 would give a wrong start.
    drag(h + 1);
    EXPECT_EQ(std::min(4, Wnd()->GetButtonsThatFit()) - 1, Wnd()->GetButtonsShown());
}

TEST_F(OutlookBarTest, AToolbarClickActivatesThePageAndTellsTheFrame) {
    Make(4, CSize(200, 420));
    bar->SetMode2003(TRUE);
    // Pages 0 and 1 stay on the stack, so toolbar buttons 0 and 1 stand for pages 2 and 3 and
    // button 2 is the chevron.
    for (int i = 0; i < 2; ++i) Wnd()->ShowFewerButtons();
    CRuzaOutlookBarToolBar& toolbar = Wnd()->GetToolBar();
    ASSERT_EQ(3, toolbar.GetCount()) << "two pages and the chevron";
    EXPECT_FALSE(toolbar.OnClick(toolbar.GetButton(2))) << "the chevron maps to no page";
    EXPECT_EQ(2, toolbar.GetPageOfButton(0));
    EXPECT_EQ(3, toolbar.GetPageOfButton(1));
    frame.notices.clear();
    EXPECT_TRUE(toolbar.OnClick(toolbar.GetButton(1)));
    EXPECT_EQ(3, Wnd()->GetActiveTab());
    ASSERT_EQ(1, frame.Count(RUZA_ONCHANGE_ACTIVE_TAB));
    // The notice carries the index of the page in wParam, not the index of the toolbar button:
    // button 1 was clicked and 3 is reported.
    EXPECT_EQ(3u, frame.notices.back().wParam);
    // The check marks are brought up to date by this update pass. The buttons are fetched again
    // below rather than kept in variables, because a change of page rebuilds the toolbar with new
    // button objects.
    toolbar.OnUpdateCmdUI(&frame, FALSE);
    EXPECT_NE(0u, toolbar.GetButton(1)->GetStyle() & TBBS_CHECKED);
    EXPECT_EQ(0u, toolbar.GetButton(0)->GetStyle() & TBBS_CHECKED);
    CString tip;
    EXPECT_TRUE(toolbar.GetButtonToolTipText(toolbar.GetButton(0), tip));
    EXPECT_EQ(CString(L"Page 2"), tip);
}

TEST_F(OutlookBarTest, IconsThatDoNotFitGoToTheChevronMenuWithTheCommands) {
    CRuzaOutlookCustomizeButton* chevron = NarrowToTwoIcons();
    ASSERT_NE(nullptr, chevron);
    CRuzaOutlookBarToolBar& toolbar = Wnd()->GetToolBar();
    ASSERT_EQ(5, toolbar.GetCount());
    // Narrowed until two icons fit: the first pages' icons are kept.
    ASSERT_EQ(2, chevron->GetInvisibleButtons().GetCount());
    // Buttons that do not fit stay in the toolbar with an empty rectangle, so GetCount still gives
    // 5 and indexes still match pages. They are dropped from the right, which keeps the icons of
    // the earliest pages.
    EXPECT_TRUE(toolbar.GetButton(2)->GetRect().IsRectEmpty());
    EXPECT_TRUE(toolbar.GetButton(3)->GetRect().IsRectEmpty());
    EXPECT_FALSE(toolbar.GetButton(1)->GetRect().IsRectEmpty());
    EXPECT_EQ(toolbar.GetButton(1)->GetRect().right - 2, chevron->GetRect().left) << "neighbours overlap by 2";
    // The menu is only built here and never shown, so the test owns it and the unique_ptr deletes
    // it.
    std::unique_ptr<CRuzaPopupMenu> popup(chevron->CreatePopupMenu());
    ASSERT_NE(nullptr, popup);
    std::vector<UINT> ids;
    for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
        CRuzaToolbarMenuButton* item = popup->GetMenuItem(i);
        ids.push_back(item != nullptr ? item->m_nID : (UINT)-1);
    }
    // The page commands are numbered by toolbar button, not by page: the hidden buttons 2 and 3
    // give offsets 2 and 3, although they stand for pages 3 and 4. The (UINT)-1 is the separator
    // between the pages and the three fixed commands.
    const std::vector<UINT> expected = {RUZA_OUTLOOK_FIRST_PAGE_COMMAND + 2, RUZA_OUTLOOK_FIRST_PAGE_COMMAND + 3, (UINT)-1,
                                        RUZA_OUTLOOK_SHOW_MORE, RUZA_OUTLOOK_SHOW_FEWER, RUZA_OUTLOOK_OPTIONS};
    EXPECT_EQ(expected, ids);
    ASSERT_EQ(6u, ids.size());
    ASSERT_NE(nullptr, popup->GetMenuItem(5));
    EXPECT_EQ(CString(L"Navigation Pane Options..."), popup->GetMenuItem(5)->m_strText);
}

// Pressing the chevron opens its menu on the screen, beside the chevron
// and level with its top, and a page chosen there becomes the active page.
TEST_F(OutlookBarTest, TheChevronOpensItsMenuOnScreenAndAPageChosenThereActivates) {
    CRuzaOutlookCustomizeButton* chevron = NarrowToTwoIcons();
    ASSERT_NE(nullptr, chevron);
    CRuzaOutlookBarToolBar& toolbar = Wnd()->GetToolBar();
    ASSERT_EQ(2, chevron->GetInvisibleButtons().GetCount());
    ASSERT_FALSE(chevron->IsDroppedDown());

    const CPoint at = chevron->GetRect().CenterPoint();
    CPoint screen = at;
    toolbar.ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    // Only the press is sent. The menu opens on it, without waiting for a release.
    toolbar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    toolbar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    CRuzaPopupMenu* popup = chevron->GetPopupMenu();
    ASSERT_NE(nullptr, popup) << "the menu is open";
    ASSERT_NE(nullptr, popup->GetSafeHwnd());
    EXPECT_TRUE(popup->IsWindowVisible());
    CRect menuRect, chevronRect = chevron->GetRect();
    popup->GetWindowRect(menuRect);
    toolbar.ClientToScreen(chevronRect);
    EXPECT_FALSE(menuRect.IsRectEmpty());
    CRect screenRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    CRect onScreen;
    // The intersection with the screen equals the menu's own rectangle only if no part of it
    // sticks out. The popup must also have a size, which is why an empty rectangle was ruled out
    // before.
    EXPECT_TRUE(onScreen.IntersectRect(menuRect, screenRect) && onScreen == menuRect) << "wholly on the screen";
    // The menu's left edge covers the last pixel column of the chevron, hence the 1.
    EXPECT_EQ(chevronRect.right - 1, menuRect.left) << "beside the chevron";
    EXPECT_EQ(chevronRect.top, menuRect.top) << "top-aligned";

    // The first hidden page's item: the page becomes active, the menu goes.
    ASSERT_EQ(static_cast<CWnd*>(Wnd()), popup->GetMessageWnd()) << "the commands go to the outlook window";
    ASSERT_EQ(3, toolbar.GetPageOfButton(2)) << "page 0 is on the stack";
    frame.notices.clear();
    const HWND popupWnd = popup->GetSafeHwnd();
    // Offset 2 names the first hidden toolbar button. Page 0 sits on the stack, so this is page 3,
    // as the assertion above makes sure. Reading the offset as a page number would activate page
    // 2.
    Wnd()->SendMessage(WM_COMMAND, RUZA_OUTLOOK_FIRST_PAGE_COMMAND + 2);
    // The menu may already be gone with its object: close it by handle only.
    if (::IsWindow(popupWnd)) ::SendMessage(popupWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(3, Wnd()->GetActiveTab());
    EXPECT_EQ(1, frame.Count(RUZA_ONCHANGE_ACTIVE_TAB)) << "the frame is told as for a click";
    // The new page rebuilt the toolbar: its chevron is a new button.
    auto* rebuilt = DYNAMIC_DOWNCAST(CRuzaOutlookCustomizeButton, toolbar.GetButton(toolbar.GetCount() - 1));
    ASSERT_NE(nullptr, rebuilt);
    EXPECT_FALSE(rebuilt->IsDroppedDown());
}

// ---------------------------------------------------------------- options dialog

class CScriptedOutlookOptions : public CRuzaOutlookOptionsDlg {
public:
    using CRuzaOutlookOptionsDlg::CRuzaOutlookOptionsDlg;
    std::function<void(CScriptedOutlookOptions&)> script;
    // Sends the notification a real button click would send, straight to the dialog, so the
    // handler runs before this returns. It does not look at whether the button is enabled; scripts
    // use Enabled for that.
    void Press(UINT id) { SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(id)->GetSafeHwnd()); }
    // A list box sends no LBN_SELCHANGE when its selection is set by code. The notification is
    // therefore sent by hand, or the Up and Down buttons would keep the state they had for the old
    // item.
    void Select(int item) {
        GetPageList().SetCurSel(item);
        SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RUZA_OUTLOOK_PAGES, LBN_SELCHANGE),
                    (LPARAM)GetPageList().GetSafeHwnd());
    }
    BOOL Enabled(UINT id) { return GetDlgItem(id)->IsWindowEnabled(); }

protected:
    BOOL OnInitDialog() override {
        const BOOL result = CRuzaOutlookOptionsDlg::OnInitDialog();
        // Posted, not called, so the script starts only once the dialog's message loop is running
        // and initialization is complete.
        PostMessage(WM_APP + 77);
        return result;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_APP + 77) {
            if (script) script(*this);
            // ContinueModal is FALSE once the script has ended the dialog. The check keeps this
            // fallback from replacing the script's own result with IDCANCEL.
            if (::IsWindow(GetSafeHwnd()) && ContinueModal()) EndDialog(IDCANCEL);
            return 0;
        }
        return CRuzaOutlookOptionsDlg::WindowProc(message, wParam, lParam);
    }
};

// The dialog's heading is shown whole: its last word is drawn, read back
// from the screen right of where the words before it end.
TEST_F(OutlookBarTest, TheOptionsDialogHeadingIsShownWhole) {
    Make(3, CSize(200, 420));
    bar->SetMode2003(TRUE);
    CRuzaOutlookOptionsDlg dialog(*Wnd());
    ASSERT_TRUE(dialog.Create(IDD_RUZA_OUTLOOK_OPTIONS, &frame));
    // Brought to the top of the window order, because the test reads pixels from the screen and a
    // window lying over the dialog would be read instead.
    dialog.SetWindowPos(&CWnd::wndTop, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    CWnd* heading = dialog.GetWindow(GW_CHILD);
    ASSERT_NE(heading, nullptr);
    CString text;
    heading->GetWindowText(text);
    // The ampersand marks the access key and is not drawn as a character, so the measurements
    // below use the same text without it.
    ASSERT_EQ(text, CString(L"Display &buttons in this order"));
    dialog.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    CClientDC dc(heading);
    // A new DC starts with the system's default font, so the heading's font is selected before
    // measuring; otherwise the widths would not match what is on the screen. The old font goes
    // back before the DC is released.
    CFont* old = dc.SelectObject(heading->GetFont());
    const int before = dc.GetTextExtent(CString(L"Display buttons in this ")).cx;
    const CSize whole = dc.GetTextExtent(CString(L"Display buttons in this order"));
    dc.SelectObject(old);
    CRect client;
    heading->GetClientRect(client);
    EXPECT_GE(client.Width(), whole.cx) << "one line holds the heading";
    CPoint origin(0, 0);
    heading->ClientToScreen(&origin);
    // Looks only at the strip that belongs to the word "order": from one pixel past the end of the
    // words before it to the end of the full text. One dark pixel, with all three channels below
    // 96, is enough, and both loops stop at it.
    bool inked = false;
    for (int y = origin.y; y < origin.y + whole.cy && !inked; ++y)
        for (int x = origin.x + before + 1; x < origin.x + whole.cx && !inked; ++x) {
            const COLORREF pixel = TavGetScreenPixel(x, y);
            inked = GetRValue(pixel) < 96 && GetGValue(pixel) < 96 && GetBValue(pixel) < 96;
        }
    EXPECT_TRUE(inked) << "the last word is drawn";
    dialog.DestroyWindow();
}

TEST_F(OutlookBarTest, TheOptionsDialogMovesUnchecksResetsAndCancels) {
    Make(3, CSize(200, 420));
    bar->SetMode2003(TRUE);
    // Records the present order of the pages. The Reset button goes back to this record, and the
    // test uses it to find a page by its id after the order has changed.
    bar->StoreTabIDs();
    // Move the last page up, uncheck the first, OK.
    {
        CScriptedOutlookOptions dialog(*Wnd());
        dialog.script = [](CScriptedOutlookOptions& d) {
            EXPECT_EQ(3, d.GetPageList().GetCount());
            EXPECT_FALSE(d.Enabled(IDC_RUZA_OUTLOOK_MOVE_UP)) << "the first item";
            d.Select(2);
            EXPECT_FALSE(d.Enabled(IDC_RUZA_OUTLOOK_MOVE_DOWN)) << "the last item";
            d.Press(IDC_RUZA_OUTLOOK_MOVE_UP);
            EXPECT_EQ(1, d.GetPageList().GetCurSel());
            d.GetPageList().SetCheck(0, 0);
            d.EndDialog(IDOK);
            d.Press(IDOK);
        };
        ASSERT_EQ(IDOK, dialog.DoModal());
    }
    // The page is looked up by its recorded id rather than by index, since the dialog may have
    // moved it. The first id belongs to "Page 0", the one unchecked.
    EXPECT_FALSE(Wnd()->IsTabVisible(Wnd()->GetTabByID(bar->GetRecordedTabIDs()[0])));
    CString order;
    for (int i = 0; i < 3; ++i) {
        CString label;
        Wnd()->GetTabLabel(i, label);
        order += label + L";";
    }
    // The item at index 2 went up by one, so 0, 1, 2 became 0, 2, 1. The unchecked page is hidden
    // but keeps its place in the order.
    EXPECT_EQ(CString(L"Page 0;Page 2;Page 1;"), order);
    // Reset puts the recorded order back, all checked; Cancel changes nothing.
    {
        CScriptedOutlookOptions dialog(*Wnd());
        dialog.script = [](CScriptedOutlookOptions& d) {
            d.Press(IDC_RUZA_OUTLOOK_RESET);
            CString first;
            // Within the dialog the reset is already visible: "Page 2" is back at index 2 and the
            // hidden page 0 is checked again. The pages themselves must not change until OK.
            d.GetPageList().GetText(2, first);
            EXPECT_EQ(CString(L"Page 2"), first);
            EXPECT_EQ(1, d.GetPageList().GetCheck(0));
            d.EndDialog(IDCANCEL);
        };
        EXPECT_EQ(IDCANCEL, dialog.DoModal());
    }
    CString label;
    Wnd()->GetTabLabel(1, label);
    EXPECT_EQ(CString(L"Page 2"), label) << "Cancel kept the order";
}

// ---------------------------------------------------------------- saved state

class OutlookBarStateTest : public OutlookBarTest {
protected:
    // Returns the raw bytes, or an empty vector if the key or the value is missing, so a caller
    // cannot tell a missing value from one of length 0. The buffer comes from ReadBinary and is
    // freed here; delete[] on a null pointer does nothing.
    static std::vector<BYTE> ReadValue(const CString& key) {
        CRuzaRegistryHolder holder;
        CRuzaRegistry& registry = holder.Create(FALSE, TRUE);
        LPBYTE bytes = nullptr;
        UINT size = 0;
        std::vector<BYTE> out;
        if (registry.Open(key) && registry.ReadBinary(CRuzaOutlookBar::kValueCustomPages, &bytes, &size) && bytes)
            out.assign(bytes, bytes + size);
        delete[] bytes;
        return out;
    }
    static void WriteValue(const CString& key, const std::vector<BYTE>& bytes) {
        CRuzaRegistryHolder holder;
        CRuzaRegistry& registry = holder.Create(FALSE, FALSE);
        ASSERT_TRUE(registry.CreateKey(key));
        // The bytes are copied to get a writable buffer for WriteBinary. An empty vector has no
        // usable address and is passed as a null pointer with size 0.
        std::vector<BYTE> copy = bytes;
        ASSERT_TRUE(registry.WriteBinary(CRuzaOutlookBar::kValueCustomPages, copy.empty() ? nullptr : copy.data(),
                                         (UINT)copy.size()));
    }
    static CString Path() { return GetRegistryPath(CRuzaOutlookBar::kSection, kOutlookBarTestProfile); }
    // Adds a number with its lowest byte first: 0x301 becomes 01 03 00 00 and -1 becomes FF FF FF
    // FF. The cast to DWORD keeps the shifts free of the sign.
    static void Long(std::vector<BYTE>& out, LONG v) {
        for (int i = 0; i < 4; ++i) out.push_back((BYTE)((DWORD)v >> (8 * i)));
    }
    // The archive form of a short text: a 0xFF marker, 0xFFFE for UTF-16,
    // then the length in a byte and the characters.
    static void Text(std::vector<BYTE>& out, const wchar_t* text) {
        CMemFile file;
        {
            // The archive buffers what it is given and writes it out when it closes, so it sits in
            // its own block. Asking for the file's length before that could give too little.
            CArchive ar(&file, CArchive::store);
            ar << CString(text);
        }
        const UINT size = (UINT)file.GetLength();
        // Detach hands the buffer over to the caller. CMemFile allocates with malloc, so it is
        // released with free and not with delete[].
        BYTE* bytes = file.Detach();
        out.insert(out.end(), bytes, bytes + size);
        free(bytes);
    }
};

TEST_F(OutlookBarStateTest, KeysAndTheEmptyRecordByteForByte) {
    Make(2);
    ASSERT_TRUE(bar->SaveState(kOutlookBarTestProfile, 3, (UINT)-1));
    ASSERT_TRUE(bar->SaveState(kOutlookBarTestProfile, 3, 0x2A));
    // Four zero bytes for no custom pages, then -1 for "all buttons shown". The two panes made by
    // the test do not appear, because only custom pages are recorded.
    const std::vector<BYTE> empty = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(empty, ReadValue(Path() + L"RuzaOutlookBar-3"));
    // Index 3 in decimal is followed by id 0x2A in hex without a separator, which gives the "32a"
    // at the end of the name. With id -1 that part is left out.
    EXPECT_EQ(empty, ReadValue(Path() + L"sRuzaOutlookBar-32a")) << "the doubled s and the id in hex";
    // Index -1 is the bar's control id.
    ASSERT_TRUE(bar->SaveState(kOutlookBarTestProfile, -1, (UINT)-1));
    CString key;
    key.Format(L"RuzaOutlookBar-%d", kOutlookBarTestId);
    EXPECT_EQ(empty, ReadValue(Path() + key));
}

TEST_F(OutlookBarStateTest, CustomPagesComeBackFromTheRecordAndTheVersionGate) {
    // The buttons-shown count is always written; data of a version below
    // 0x60710, or of 0x70000, lacks it. Without a workspace, or with no data
    // version read (-1), the record is this program's.
    struct Case {
        int major, minor;  // -2: no workspace
        BOOL readsShown;
    };
    // Of the versions given, 6.70 is below the limit and 6.71 is the first that reads the count.
    // 7.0 is an exception in the middle: it is higher than 6.71 but lacks the count, while 9.0 has
    // it.
    const Case cases[] = {{-2, -2, TRUE}, {-1, -1, TRUE}, {6, 70, FALSE}, {7, 0, FALSE}, {6, 71, TRUE}, {9, 0, TRUE}};
    for (const Case& c : cases) {
        std::vector<BYTE> record;
        Long(record, 2);
        Long(record, 0x301);
        Text(record, L"Mail");
        Long(record, 0x302);
        Text(record, L"Notes");
        Long(record, 1);
        WriteValue(Path() + L"RuzaOutlookBar-5", record);
        std::unique_ptr<CRuzaAppWorkspace> workspace;
        if (c.major != -2) {
            // Constructing the workspace makes it the current one, as the assertion below
            // confirms. The unique_ptr ends it with the round, so the next case starts without
            // any.
            workspace = std::make_unique<CRuzaAppWorkspace>();
            workspace->m_nMajorVersion = c.major;
            workspace->m_nMinorVersion = c.minor;
            ASSERT_EQ(workspace.get(), GetAppWorkspace());
        }
        Make(2);
        ASSERT_TRUE(bar->LoadState(kOutlookBarTestProfile, 5, (UINT)-1)) << c.major << "." << c.minor;
        ASSERT_EQ(2, bar->GetCustomPages().GetCount());
        // Two panes from Make and two from the record give four pages. The loaded ones come after
        // the others, so index 3 is "Notes".
        ASSERT_EQ(4, Wnd()->GetTabsNum());
        CString label;
        Wnd()->GetTabLabel(3, label);
        EXPECT_EQ(CString(L"Notes"), label);
        EXPECT_EQ(0x302, Wnd()->GetTabWnd(3)->GetDlgCtrlID());
        // Where the version says that the count is missing, the 1 in the record is not used and
        // the window stays at -1.
        EXPECT_EQ(c.readsShown ? 1 : -1, Wnd()->GetButtonsShown()) << c.major << "." << c.minor;
        // Saved again, the same record comes out.
        Wnd()->SetButtonsShown(1);
        ASSERT_TRUE(bar->SaveState(kOutlookBarTestProfile, 5, (UINT)-1));
        EXPECT_EQ(record, ReadValue(Path() + L"RuzaOutlookBar-5"));
        TearDown();
        panes.clear();
        bar = nullptr;
    }
}

TEST_F(OutlookBarStateTest, DamagedRecordsAreRefusedWithNoPageMade) {
    CRuzaAppWorkspace workspace;
    // With this version the buttons-shown count is read, so the records with a bad count are
    // judged on it and not passed over.
    workspace.m_nMajorVersion = 9;
    workspace.m_nMinorVersion = 0;
    // Builds a record that may contradict itself: the count is written as given, whatever the
    // number of entries, and cut removes bytes from the end, at most as many as there are.
    auto pages = [](LONG count, const std::vector<std::pair<LONG, const wchar_t*>>& entries, LONG shown,
                    int cut = 0) {
        std::vector<BYTE> out;
        Long(out, count);
        for (const auto& e : entries) {
            Long(out, e.first);
            Text(out, e.second);
        }
        Long(out, shown);
        out.resize(out.size() - std::min<size_t>(out.size(), (size_t)cut));
        return out;
    };
    std::vector<BYTE> huge = pages(0x7FFFFFFF, {{1, L"A"}}, -1);
    std::vector<BYTE> dense;
    for (int i = 0; i < 4000; ++i) dense.push_back(0xFF);
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
    };
    // Each record breaks one rule. "Alphabet" makes 32 bytes, and cutting 8 takes the final count
    // and the last two characters of the name. For the buttons shown, -1 is the lowest valid
    // value, so -2 is refused, and 9 is more than the pages there would be.
    const Case cases[] = {
        {"empty", {}},
        {"truncated count", {0x01, 0x00}},
        {"negative count", pages(-1, {}, -1)},
        {"huge count", huge},
        {"count above the entries", pages(3, {{1, L"A"}}, -1)},
        {"truncated name", pages(1, {{1, L"Alphabet"}}, -1, 8)},
        {"truncated buttons shown", pages(1, {{1, L"A"}}, -1, 2)},
        {"buttons shown below -1", pages(1, {{1, L"A"}}, -2)},
        {"buttons shown above the pages", pages(1, {{1, L"A"}}, 9)},
        {"dense 0xFF", dense},
    };
    for (const Case& c : cases) {
        WriteValue(Path() + L"RuzaOutlookBar-6", c.bytes);
        Make(2);
        const int shownBefore = Wnd()->GetButtonsShown();
        EXPECT_FALSE(bar->LoadState(kOutlookBarTestProfile, 6, (UINT)-1)) << c.name;
        // A refusal must leave nothing behind: no custom page, no additional tab and the same
        // number of buttons, even where the first entries of the record were readable.
        EXPECT_EQ(0, bar->GetCustomPages().GetCount()) << c.name;
        EXPECT_EQ(2, Wnd()->GetTabsNum()) << c.name;
        EXPECT_EQ(shownBefore, Wnd()->GetButtonsShown()) << c.name;
        TearDown();
        panes.clear();
        bar = nullptr;
    }
    // No value at all.
    Make(2);
    EXPECT_FALSE(bar->LoadState(kOutlookBarTestProfile, 77, (UINT)-1));
}

TEST_F(OutlookBarStateTest, SavingReportsAFailedRegistryWrite) {
    Make(2);
    // The same bar first saves successfully under the normal path, so the failure that follows is
    // due to the path alone.
    ASSERT_TRUE(bar->SaveState(kOutlookBarTestProfile, 8, (UINT)-1));
    // A path whose key names are longer than the store takes.
    const CString refused = L"Software\\" + CString(L'x', 300) + L"\\";
    EXPECT_FALSE(bar->SaveState(refused, 8, (UINT)-1));
}

// ---------------------------------------------------------------- pages moving between bars

TEST_F(OutlookBarTest, ADraggedPaneDocksBackOnlyIntoALiveOutlookBar) {
    Make(3);
    CRuzaOutlookBarPane* pane = panes[2];
    // Nothing remembered: no target.
    EXPECT_FALSE(pane->DockControlBarToDockBar(nullptr, nullptr, 2));
    // Torn off by the mouse outside its bar: the bar is remembered.
    CRect barRect;
    bar->GetWindowRect(barRect);
    ::SetCursorPos(barRect.right + 60, barRect.top + 10);
    CRect floating(0, 0, 100, 100);
    EXPECT_TRUE(pane->OnBeforeFloat(floating, 1));
    EXPECT_EQ(bar->GetSafeHwnd(), pane->GetRecentOutlookBar());
    ::SetCursorPos(barRect.left + 5, barRect.top + 5);
    // Inside the bar's rectangle the float is refused, so a small movement of the mouse does not
    // tear the page off.
    EXPECT_FALSE(pane->OnBeforeFloat(floating, 1)) << "still inside its bar";
    // Double-clicked back: a new page of the bar, labelled and active.
    const int before = Wnd()->GetTabsNum();
    EXPECT_TRUE(pane->DockControlBarToDockBar(nullptr, nullptr, 2));
    EXPECT_EQ(before + 1, Wnd()->GetTabsNum());
    EXPECT_EQ(before, Wnd()->GetActiveTab());
    CString label;
    Wnd()->GetTabLabel(before, label);
    EXPECT_EQ(CString(L"Page 2"), label);
    // Method 1 takes the given bar, other methods none.
    EXPECT_FALSE(pane->DockControlBarToDockBar(nullptr, nullptr, 0));
}

TEST_F(OutlookBarTest, AGoneOrForeignRememberedBarIsNoTarget) {
    Make(3);
    CRuzaOutlookBarPane* pane = panes[1];
    // Another outlook bar, remembered, then destroyed.
    auto* other = new CRuzaOutlookBar;
    ASSERT_TRUE(other->Create(L"Other", &frame, CRect(210, 0, 300, 300), kOutlookBarTestId + 1,
                              WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0));
    CRect otherRect;
    other->GetWindowRect(otherRect);
    ::SetCursorPos(otherRect.right + 80, otherRect.bottom + 10);
    CRect floating;
    // The pane's parent is the outlook window: its parent is the bar.
    pane->SetParent(other->GetOutlookWnd());
    ASSERT_TRUE(pane->OnBeforeFloat(floating, 1));
    ASSERT_EQ(other->GetSafeHwnd(), pane->GetRecentOutlookBar());
    // Back home before the other bar is destroyed. Windows destroys children with their parent, so
    // the pane would lose its window and the next check would test something else.
    pane->SetParent(Wnd());
    other->DestroyWindow();
    delete other;
    EXPECT_FALSE(pane->DockControlBarToDockBar(nullptr, nullptr, 2)) << "the bar is gone";
    // A live window that is no outlook bar.
    CWnd plain;
    ASSERT_TRUE(plain.CreateEx(0, AfxRegisterWndClass(0), L"plain", WS_CHILD, 0, 0, 10, 10, frame.GetSafeHwnd(),
                               nullptr));
    CWnd holder;
    // Now the window above the pane's parent is the frame: it is alive, so a check that only asks
    // whether the handle still exists would let it through, but it is no outlook bar.
    pane->SetParent(&plain);
    ::SetCursorPos(otherRect.right + 80, otherRect.bottom + 10);
    ASSERT_TRUE(pane->OnBeforeFloat(floating, 1));
    pane->SetParent(Wnd());
    EXPECT_FALSE(pane->DockControlBarToDockBar(nullptr, nullptr, 2));
    plain.DestroyWindow();
}

TEST(OutlookPaneDocking, ThePaneFindsTheOutlookBarUnderTheCursor) {
    auto* frame = new CRuzaFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(NULL, L"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 660, 560)));
    ASSERT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
    auto* bar = new CRuzaOutlookBar;
    ASSERT_TRUE(bar->Create(L"Outlook", frame, CRect(0, 0, 200, 300), kOutlookBarTestId, WS_CHILD | WS_VISIBLE | CBRS_LEFT,
                            0));
    CRuzaOutlookBarPane pane;
    ASSERT_TRUE(pane.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x7301, 0));
    CRect barRect;
    bar->GetWindowRect(barRect);
    struct Case {
        CPoint cursor;
        int status;
    };
    // One point in the middle of the bar and one 150 pixels to its right, still within the frame's
    // width.
    const Case cases[] = {{barRect.CenterPoint(), 1}, {CPoint(barRect.right + 150, barRect.top + 20), 0}};
    for (const Case& c : cases) {
        ::SetCursorPos(c.cursor.x, c.cursor.y);
        // Starts as an address that is neither null nor a real bar and is never followed. The
        // second case can then tell that the call really wrote nullptr, not that it left the
        // variable untouched.
        CRuzaBaseControlBar* target = reinterpret_cast<CRuzaBaseControlBar*>(1);
        EXPECT_EQ(c.status, pane.CheckDockStateChange(0, &target));
        EXPECT_EQ(c.status == 1 ? static_cast<CRuzaBaseControlBar*>(bar) : nullptr, target);
    }
    pane.DestroyWindow();
    bar->DestroyWindow();
    delete bar;
    frame->DestroyWindow();
}

// A plain page torn off one outlook bar and dropped on another: the
// docking framework finds the second bar's outlook window as its tab
// window and makes the page its newest, active tab; the first bar keeps
// its other pages.
TEST(OutlookPageMoving, APageTornOffOneOutlookBarBecomesATabOfAnother) {
    auto* frame = new CRuzaFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(NULL, L"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 760, 560)));
    ASSERT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
    CRuzaOutlookBar* bars[2] = {new CRuzaOutlookBar, new CRuzaOutlookBar};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(bars[i]->Create(L"Outlook", frame, CRect(i * 250, 0, i * 250 + 200, 300), kOutlookBarTestId + i,
                                    WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0));
        EXPECT_EQ(static_cast<CRuzaBaseTabWnd*>(bars[i]->GetOutlookWnd()), bars[i]->GetUnderlinedWindow())
            << "the outlook window is the bar's tab window";
    }
    // Two plain pages on the first bar, one on the second.
    std::vector<CWnd*> plain;
    // The pages are plain windows, no control bars, so AddPage puts each into a docking pane of
    // its own. The tab's window is that pane, while the plain object remains the test's to delete.
    auto addPage = [&](CRuzaOutlookBar* bar, const wchar_t* text) {
        auto* wnd = new CWnd;
        plain.push_back(wnd);
        EXPECT_TRUE(wnd->CreateEx(0, AfxRegisterWndClass(0), text, WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 40),
                                  bar->GetOutlookWnd(), 0x7400 + (UINT)plain.size()));
        EXPECT_TRUE(bar->AddPage(wnd));
    };
    addPage(bars[0], L"Mail");
    addPage(bars[0], L"Notes");
    addPage(bars[1], L"Tasks");
    CRuzaOutlookWnd* from = bars[0]->GetOutlookWnd();
    CRuzaOutlookWnd* to = bars[1]->GetOutlookWnd();
    // This is the wrapper around "Notes". It is the object that floats and docks, and the pointer
    // is followed from one bar to the other to show that the same page arrives.
    auto* page = DYNAMIC_DOWNCAST(CRuzaOutlookBarDockingPane, from->GetTabWnd(1));
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(2, bars[0]->GetTabsNum()) << "the base counts the outlook window's pages";

    ASSERT_TRUE(from->DetachTab(2, 1, FALSE)) << "torn off to a floating frame";
    EXPECT_EQ(1, from->GetTabsNum());
    ASSERT_NE(nullptr, page->GetParentMiniFrame(TRUE));
    EXPECT_NE(nullptr, page->AttachToTabWnd(bars[1], 1)) << "dropped on the second bar";
    ASSERT_EQ(2, to->GetTabsNum());
    EXPECT_EQ(static_cast<CWnd*>(page), to->GetTabWnd(1));
    EXPECT_EQ(1, to->GetActiveTab());
    CString label;
    to->GetTabLabel(1, label);
    EXPECT_EQ(CString(L"Notes"), label);
    EXPECT_EQ(static_cast<CWnd*>(to), page->GetParent());
    EXPECT_EQ(1, from->GetTabsNum()) << "the first bar keeps its other page";

    // The bars go before the frame while their parent still exists, and the plain page objects are
    // deleted only after their windows have gone with the bars.
    for (CRuzaOutlookBar* bar : bars) {
        bar->DestroyWindow();
        delete bar;
    }
    for (CWnd* wnd : plain) delete wnd;
    frame->DestroyWindow();
}

// A page button pressed and dragged out of the buttons tears its page off
// into a floating frame; the drag starts although pages activate only on
// release, and a drag that stays over the buttons activates nothing. In
// the navigation pane no page is detachable: the same drag leaves it.
TEST(OutlookPageMoving, APageButtonDraggedOffTheButtonsTearsThePageOff) {
    for (const BOOL navigationPane : {FALSE, TRUE}) {
        SCOPED_TRACE(navigationPane ? "navigation pane" : "classic");
        auto* frame = new CRuzaFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(NULL, L"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 760, 560)));
        ASSERT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
        auto* bar = new CRuzaOutlookBar;
        ASSERT_TRUE(bar->Create(L"Outlook", frame, CRect(0, 0, 200, 400), kOutlookBarTestId,
                                WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0));
        std::vector<CWnd*> plain;
        for (const wchar_t* text : {L"Mail", L"Notes"}) {
            auto* wnd = new CWnd;
            plain.push_back(wnd);
            ASSERT_TRUE(wnd->CreateEx(0, AfxRegisterWndClass(0), text, WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 40),
                                      bar->GetOutlookWnd(), 0x7500 + (UINT)plain.size()));
            ASSERT_TRUE(bar->AddPage(wnd));
        }
        bar->SetMode2003(navigationPane);
        CRuzaOutlookWnd* wnd = bar->GetOutlookWnd();
        wnd->SetActiveTab(0);
        auto* page = DYNAMIC_DOWNCAST(CRuzaOutlookBarDockingPane, wnd->GetTabWnd(1));
        ASSERT_NE(nullptr, page);
        // Moves the real cursor together with each message, since a drag may look at either. The
        // left button counts as held in every message but the release.
        auto send = [&](UINT message, CPoint pt) {
            CPoint screen = pt;
            wnd->ClientToScreen(&screen);
            ::SetCursorPos(screen.x, screen.y);
            wnd->SendMessage(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        };
        CRect button;
        ASSERT_TRUE(wnd->GetTabRect(1, button));
        // Taken before the drag, because tearing a page off changes the layout while the later
        // points must stay where they were.
        const CRect pageArea = wnd->GetPageRect();
        const CPoint press = button.CenterPoint();
        send(WM_LBUTTONDOWN, press);
        // Two pixels to the side is a movement with the button down, yet still on the same page
        // button, so the page may neither leave nor become active.
        send(WM_MOUSEMOVE, CPoint(press.x + 2, press.y));
        EXPECT_EQ(2, wnd->GetTabsNum()) << "still over the button";
        EXPECT_EQ(0, wnd->GetActiveTab()) << "nothing activates on the press";
        const CPoint away = pageArea.CenterPoint();
        ASSERT_FALSE(wnd->IsPtInTabArea(away));
        send(WM_MOUSEMOVE, away);
        if (navigationPane) {
            EXPECT_EQ(2, wnd->GetTabsNum()) << "navigation pane pages stay";
            EXPECT_EQ(nullptr, page->GetParentMiniFrame(TRUE));
        } else {
            EXPECT_EQ(1, wnd->GetTabsNum()) << "the pressed page left the outlook window";
            EXPECT_NE(nullptr, page->GetParentMiniFrame(TRUE)) << "into a floating frame";
        }
        send(WM_LBUTTONUP, away);
        // The press takes the mouse capture in order to follow the drag. Whether the page left or
        // stayed, the outlook window must not hold the capture after the release.
        EXPECT_NE(wnd->GetSafeHwnd(), ::GetCapture());

        bar->DestroyWindow();
        delete bar;
        for (CWnd* w : plain) delete w;
        frame->DestroyWindow();
    }
}

// A resizable outlook bar floated in its own frame: the outlook window
// fills the bar, a single page hides its button, a second page brings the
// buttons back and they switch pages on a click; the tab areas are on the
// screen where the buttons are; the last page gone takes the bar with it.
TEST(OutlookFloating, AFloatingOutlookBarLaysOutSwitchesPagesAndGoesWithItsLastPage) {
    auto* frame = new CRuzaFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(NULL, L"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 760, 560)));
    ASSERT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
    auto* bar = new CRuzaOutlookBar;
    // CBRS_FLOAT_MULTI and the default style in place of 0 make this bar able to float, unlike the
    // fixture's bars.
    ASSERT_TRUE(bar->Create(L"Outlook", frame, CRect(0, 0, 200, 300), kOutlookBarTestId,
                            WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_FLOAT_MULTI));
    ASSERT_TRUE(bar->CanFloat());
    CRuzaOutlookWnd* outlook = bar->GetOutlookWnd();
    std::vector<CRuzaOutlookBarPane*> panes;
    auto addPane = [&](const wchar_t* text) {
        auto* pane = new CRuzaOutlookBarPane;
        panes.push_back(pane);
        EXPECT_TRUE(pane->Create(outlook, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x7500 + (UINT)panes.size(), 0));
        FillOutlookTestPane(*pane, 3);
        pane->SetWindowText(text);
        outlook->AddTab(pane, text, (UINT)-1, FALSE);
    };
    addPane(L"Mail");

    ASSERT_TRUE(bar->FloatControlBar(CRect(300, 200, 520, 560), RUZA_DM_PLAIN, TRUE));
    ASSERT_NE(nullptr, bar->GetParentMiniFrame(TRUE)) << "the bar floats";
    CRect barClient, windowRect;
    bar->GetClientRect(barClient);
    outlook->GetWindowRect(windowRect);
    bar->ScreenToClient(windowRect);
    EXPECT_EQ(barClient, windowRect) << "the outlook window fills the floating bar";
    CRect inner;
    outlook->GetClientRect(inner);
    inner.DeflateRect(1, 1);
    EXPECT_EQ(inner, outlook->GetPageRect()) << "one page: no button, the page fills the window";

    addPane(L"Calendar");
    outlook->RecalcLayout();
    CRect button;
    outlook->GetTabRect(1, button);
    ASSERT_FALSE(button.IsRectEmpty()) << "two pages show their buttons";
    CRect top, bottom;
    bar->GetTabArea(top, bottom);
    // Two forms of the same point are needed: onButton is on the screen, for the docking status
    // and the cursor, and at is in client coordinates, for the mouse messages.
    CPoint onButton = button.CenterPoint();
    outlook->ClientToScreen(&onButton);
    EXPECT_TRUE(top.PtInRect(onButton) || bottom.PtInRect(onButton)) << "the tab areas are on the screen";
    EXPECT_EQ(3, bar->GetDockingStatus(onButton, 0)) << "over a page button";
    const CPoint at = button.CenterPoint();
    ::SetCursorPos(onButton.x, onButton.y);
    outlook->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    outlook->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(1, outlook->GetActiveTab());
    EXPECT_TRUE(panes[1]->IsWindowVisible());
    EXPECT_FALSE(panes[0]->IsWindowVisible());

    // Both pages go: the floating-capable bar is removed with its last one.
    EXPECT_TRUE(bar->DestroyWhenEmpty());
    // The handle is kept because the window may be destroyed by the calls below, after which the
    // bar can no longer be asked for it.
    const HWND barWnd = bar->GetSafeHwnd();
    EXPECT_TRUE(bar->RemoveControlBar(panes[1]));
    EXPECT_TRUE(::IsWindow(barWnd));
    bar->RemoveControlBar(panes[0]);
    EXPECT_FALSE(::IsWindow(barWnd)) << "the emptied bar is gone";
    // Losing its last page destroys the bar's window but not the C++ object, which the test still
    // owns. The panes are handled likewise: a window that is left is destroyed before its object
    // is deleted.
    delete bar;
    for (CRuzaOutlookBarPane* pane : panes) {
        if (pane->GetSafeHwnd() != nullptr) pane->DestroyWindow();
        delete pane;
    }
    frame->DestroyWindow();
}

// A page destroyed while it is a page: the bar lays out and goes without
// touching it (the sanitizer build checks).
TEST_F(OutlookBarTest, APaneDestroyedWhileAPage) {
    Make(3);
    ASSERT_TRUE(Wnd()->SetActiveTab(1));
    // Only the pane's window goes. Its object stays in panes until TearDown, and the outlook
    // window still lists it as the active page when the layout runs.
    panes[1]->DestroyWindow();
    Wnd()->RecalcLayout();
    Click(TabRect(2).CenterPoint());
    Click(TabRect(0).CenterPoint());
    bar->SendMessage(WM_SIZE, 0, MAKELPARAM(180, 380));
    EXPECT_EQ(0, Wnd()->GetActiveTab());
}

// Pixel probes and the DC state of the window in each look.
class OutlookWndPaintTest : public OutlookBarTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        vmtest::SysColorTags::Apply();
        if (GetParam() == 1) CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManagerXP));
        if (GetParam() == 2) CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager2003));
    }
    // The windows go first, while the manager they were drawn with is still set. The default
    // manager and the system colours are shared by the whole program, so both are put back for the
    // tests that follow.
    void TearDown() override {
        OutlookBarTest::TearDown();
        CRuzaVisualManager::SetDefaultManager(NULL);
        vmtest::SysColorTags::Restore();
    }
};

TEST_P(OutlookWndPaintTest, PageButtonsCaptionAndSplitterPaintAndTheDCIsGivenBack) {
    for (BOOL navigation : {FALSE, TRUE}) {
        Make(3, CSize(200, 400));
        bar->SetMode2003(navigation);
        const CRect client = Client();
        vmtest::ProbeCanvas canvas(client.Width(), client.Height());
        Wnd()->SendMessage(WM_PRINTCLIENT, (WPARAM)canvas.DC()->GetSafeHdc(), PRF_CLIENT);
        // Every page button is painted; its label too.
        for (int i = 0; i < 3; ++i) {
            const CRect rect = TabRect(i);
            if (rect.IsRectEmpty()) continue;
            // The canvas starts in the sentinel colour, so a count of 0 means that no pixel of the
            // button was left unpainted.
            EXPECT_EQ(0, canvas.Count(rect, vmtest::kSentinel)) << i;
        }
        if (navigation) {
            EXPECT_EQ(0, canvas.Count(Wnd()->GetSplitterRect(), vmtest::kSentinel));
        }
        vmtest::DCStateCheck check;
        // Paints once more into a DC under watch and gets back a text naming what differs
        // afterwards. An empty text means that fonts, colours and the rest were returned as they
        // were found.
        const std::string diff = check.Run(
            [&](CDC* dc) { Wnd()->SendMessage(WM_PRINTCLIENT, (WPARAM)dc->GetSafeHdc(), PRF_CLIENT); });
        EXPECT_TRUE(diff.empty()) << diff;
        // The base version is named on purpose. The override would also reset the visual manager
        // and the colours, and the second round would then run in the wrong look.
        OutlookBarTest::TearDown();
        panes.clear();
        bar = nullptr;
    }
}

// The border strips and, with the last page active under scroll buttons,
// the strip at the bottom are the bar face, not the system face.
TEST_P(OutlookWndPaintTest, BorderAndBottomStripInTheBarFace) {
    // An unlikely colour that differs from the tagged system colours, so a pixel that has it can
    // only have been painted with the replaced brush.
    const COLORREF barFace = RGB(201, 11, 101);
    Make(3, CSize(200, 400));
    Wnd()->SetBorderSize(2);
    Wnd()->EnableScrollButtons(TRUE, TRUE, FALSE);
    // The last page must be active, since that moves the down button to the bottom-right corner
    // and leaves the strip beside it at the bottom of the window.
    ASSERT_TRUE(Wnd()->SetActiveTab(2));
    GetGlobalData().brushBarFace.DeleteObject();
    GetGlobalData().brushBarFace.CreateSolidBrush(barFace);
    const CRect client = Client();
    vmtest::ProbeCanvas canvas(client.Width(), client.Height());
    Wnd()->SendMessage(WM_PRINTCLIENT, (WPARAM)canvas.DC()->GetSafeHdc(), PRF_CLIENT);
    // Builds the global brushes anew from the system colours. It stands right after the painting,
    // so the replaced brush is gone before the results are checked.
    GetGlobalData().UpdateSysColors();
    EXPECT_EQ(barFace, canvas.At(0, client.Height() / 2)) << "left border";
    // The border takes the two lowest rows, so four pixels up from the bottom the probe is past it
    // and in the strip.
    EXPECT_EQ(barFace, canvas.At(client.Width() / 2, client.Height() - 4)) << "bottom strip";
}

// The bottom toolbar draws its buttons without their border: the checked
// page's icon gets no pushed frame in the base look.
TEST_F(OutlookBarTest, TheBottomToolbarDrawsNoButtonBorder) {
    // Restores the system colours in its destructor, so they come back even when a failed ASSERT
    // leaves the test early.
    struct Tags {
        Tags() { vmtest::SysColorTags::Apply(); }
        ~Tags() { vmtest::SysColorTags::Restore(); }
    } tags;
    Make(4, CSize(200, 420));
    bar->SetMode2003(TRUE);
    Wnd()->ShowFewerButtons();
    CRuzaOutlookBarToolBar& toolbar = Wnd()->GetToolBar();
    ASSERT_EQ(3, toolbar.GetPageOfButton(0));
    ASSERT_TRUE(Wnd()->SetActiveTab(3));
    toolbar.OnUpdateCmdUI(NULL, FALSE);
    // Without the check mark there would be no pushed frame in any case, and the count below would
    // pass without proving anything.
    ASSERT_NE(0u, toolbar.GetButton(0)->m_nStyle & TBBS_CHECKED);
    CRect client;
    toolbar.GetClientRect(client);
    vmtest::ProbeCanvas canvas(client.Width(), client.Height());
    toolbar.SendMessage(WM_PRINTCLIENT, (WPARAM)canvas.DC()->GetSafeHdc(), PRF_CLIENT);
    const CRect button = toolbar.GetButton(0)->GetRect();
    // These are the colours an edge is drawn with. Each has its own tag, so even a single pixel of
    // a frame around the icon would be found.
    for (int colour : {COLOR_BTNSHADOW, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT})
        EXPECT_EQ(0, canvas.Count(button, vmtest::SysColorTags::Tag(colour))) << colour;
}

// The values match the comparisons in SetUp; a further look needs a new value here and a branch
// there.
INSTANTIATE_TEST_SUITE_P(Looks, OutlookWndPaintTest, ::testing::Values(0, 1, 2));

}  // namespace
