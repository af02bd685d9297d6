// The ribbon bar hosted in a frame of the layer and driven by real input:
// its layout (application button, quick access toolbar, tabs, tab-row
// elements, the active category), tab clicks and double clicks, the
// minimized popup, the frame-size check, the caption, caption buttons of
// a maximized MDI child, print preview, lookups and menu images; and the
// elements it holds going away under it.
#include "tests/ui/ribbon/RibbonPanelTestPeer.h"
#include "RibbonTestSupport.h"
#include "../EveryLook.h"

#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/frames/RuzaMDIChildWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/ribbon/RuzaRibbonCaptionButton.h"
#include "ui/ribbon/RuzaRibbonCategoryScroll.h"
#include "ui/ribbon/RuzaRibbonMainButton.h"
#include "ui/ribbon/RuzaRibbonMainPanel.h"
#include "ui/ribbon/RuzaRibbonKeyTip.h"
#include "ui/ribbon/RuzaRibbonQuickAccessCustomizeButton.h"
#include "ui/ribbon/RuzaRibbonQuickAccessToolbar.h"
#include "ui/foundation/RuzaToolTipCtrl.h"
#include "ui/ribbon/RuzaRibbonEdit.h"
#include "ui/ribbon/RuzaRibbonEditCtrl.h"
#include "ui/toolbars/RuzaContextMenuManager.h"
#include "ui/foundation/RuzaAccessibilityData.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenu.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "ui/foundation/RuzaDrawOnGlass.h"
#include "ui/visualmanager/RuzaVisualManager2003.h"

#include "user/dwmapi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A frame that records what the bar sends it.
class CRibbonBarTestFrame : public CRuzaFrameWnd {
public:
    // Low words of the WM_COMMAND messages sent with a zero high word, in order of arrival. Those
    // messages stop here, so a test can check both which command arrived and that it arrived once.
    std::vector<UINT> commands;
    std::vector<WPARAM> sysCommands;
    std::vector<LPARAM> categoryChanges;
    // Screen points of presses the bar handed on as caption presses. They are stored as received,
    // so tests compare them with a client point converted to the screen.
    std::vector<CPoint> captionPresses;
    // Run one at a time while a menu loop waits; with none left the loop's
    // menu is closed, so a failing test never hangs.
    std::deque<std::function<void()>> idleSteps;
    // While TRUE, popups are turned down before the base class sees them. The application menu
    // test uses this to make opening fail.
    BOOL refuseMenus = FALSE;
    // The frame lives as a member of the fixture or on a test's stack, while the framework's own
    // frame deletes itself at this point. The empty body keeps the object's lifetime with its
    // owner.
    void PostNcDestroy() override {}
    BOOL OnShowPopupMenu(CRuzaPopupMenu* menu) override {
        if (refuseMenus) return FALSE;
        return CRuzaFrameWnd::OnShowPopupMenu(menu);
    }

protected:
    // Records the messages the tests look at and swallows them, so the frame doesn't act on them:
    // a recorded close leaves the window open and a recorded command reaches no handler. What
    // isn't recorded goes on to the layer's frame.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // A zero high word means a menu item or a plain button click. Notifications of child
        // controls carry a code there and go on to the base class, so they don't get into the
        // command counts.
        if (message == WM_COMMAND && HIWORD(wParam) == 0) {
            commands.push_back(LOWORD(wParam));
            return 0;
        }
        // Swallowed, so that SC_CLOSE, SC_MINIMIZE or SC_MOVE doesn't close, change or start
        // moving the frame while a test is still counting.
        if (message == WM_SYSCOMMAND) {
            sysCommands.push_back(wParam);
            return 0;
        }
        if (message == RUZA_ON_CHANGE_RIBBON_CATEGORY) {
            categoryChanges.push_back(lParam);
            return 0;
        }
        // Lets a queued step run while a menu loop is waiting. It stands after the recorders, so
        // commands and system commands coming out of that loop are still recorded above.
        if (ribbontest::RunMenuIdleStep(*this, idleSteps, message, wParam)) return 0;
        // The default handling of a press on HTCAPTION enters the system's modal move loop, which
        // would hold the test until a release. The press is therefore noted and ends here; the
        // macros keep the sign of coordinates left of or above the primary monitor.
        if (message == WM_NCLBUTTONDOWN && wParam == HTCAPTION) {
            captionPresses.push_back(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
            return 0;
        }
        return CRuzaFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// A button that repeats while held and runs an action on each repeat.
class CRibbonBarRepeatButton : public CRuzaRibbonButton {
public:
    CRibbonBarRepeatButton(UINT id, LPCTSTR text) : CRuzaRibbonButton(id, text) {}
    // The 50 differs from the 100 that the category scroll buttons give, so a test can tell that
    // the bar asked the element and didn't use a fixed delay.
    BOOL IsAutoRepeatMode(int& delay) const override {
        delay = 50;
        return TRUE;
    }
    BOOL OnAutoRepeat() override {
        // The count goes up before the action runs, because the action may delete this button.
        // After the action only a constant is returned and no member is read.
        ++repeats;
        if (onRepeat) onRepeat();
        return TRUE;
    }
    int repeats = 0;
    std::function<void()> onRepeat;
};

// The bar starts with 4 categories of 3 panels of 3 buttons. A button's ID is 1000 + 100 *
// category + 10 * panel + index, so the second button of the second panel in the second category
// is 1111. Tests rely on this arithmetic when they expect a command or look one up.
class RibbonBarTest : public ribbontest::RibbonFrameTest<CRuzaRibbonBar, CRibbonBarTestFrame> {
protected:
    void SetUp() override {
        // The window is opened here with a rectangle of the test's own: 1240 - 40 gives the width
        // of 1200 and 640 - 40 the height of 600 that the layout checks use.
        ControlsTest::SetUp();
        OpenFrame(CRect(40, 40, 1240, 640));
        // A fatal assertion inside OpenFrame returns from OpenFrame alone. Without this check the
        // code below would go on with a frame or bar that was not created.
        if (HasFatalFailure()) return;
        const LPCTSTR names[] = {L"Home", L"Insert", L"Page Layout", L"View"};
        for (int c = 0; c < 4; ++c) {
            auto* category = new CRuzaRibbonCategory(&bar, names[c]);
            ribbontest::FillCategory(*category);
            for (int p = 0; p < 3; ++p) {
                auto* panel = new CRuzaRibbonPanel(p == 0 ? L"Clipboard" : p == 1 ? L"Font" : L"Editing");
                // The first button gets image 0 for both of its image arguments, the other two get
                // -1 for the second one. The panels thus mix buttons with and without a second
                // image.
                for (UINT i = 0; i < 3; ++i)
                    panel->Add(new CRuzaRibbonButton(1000 + 100 * c + 10 * p + i,
                                                     i == 0 ? L"Paste special" : i == 1 ? L"Format" : L"Clear all",
                                                     (int)i, i == 0 ? 0 : -1));
                category->AddPanel(panel);
            }
            bar.AddCategory(category);
        }
        bar.SetActiveCategory(bar.GetCategory(0));
        Relayout();
        // Making the first category active may already have told the frame. The list is emptied so
        // that a test's first recorded change is the one it caused itself.
        frame.categoryChanges.clear();
    }
    void Relayout() {
        // The frame places the bar first, then the pump delivers what that posted, and
        // UpdateWindow at last paints what is invalid. Layout the bar has put off runs on the way
        // to that painting, so rectangles can be read once this returns.
        frame.RecalcLayout();
        ctltest::Pump();
        bar.UpdateWindow();
    }
    void ResizeFrame(int cx, int cy) {
        // SetWindowPos changes the size at once, but the bar's reaction to a new frame size is a
        // posted message. It has to be pumped through before Relayout, or the layout could still
        // follow the old hidden or shown state.
        frame.SetWindowPos(NULL, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ctltest::Pump();
        Relayout();
    }
    CRect BarRect() const {
        // The result is in the frame's client coordinates: a top of 0 means that the bar touches
        // the upper edge of the client area, and a height of 0 that it is hidden.
        CRect rect;
        bar.GetWindowRect(rect);
        frame.ScreenToClient(rect);
        return rect;
    }
    CRuzaRibbonTab& Tab(int index) { return bar.GetCategory(index)->GetTab(); }
    // Two presses within the double-click time.
    void DoubleClick(CPoint client) {
        ctltest::Click(bar, client);
        const CPoint p = ctltest::ToScreen(bar, client);
        // The second press comes 20 ms after the first click at the same point, which the system
        // joins to a double click. The time passes on the test's own clock, so the speed of the
        // machine plays no part.
        TavAdvanceClock(20);
        TavMouseInput(MOUSEEVENTF_LEFTDOWN, p.x, p.y);
        ctltest::Pump();
        TavMouseInput(MOUSEEVENTF_LEFTUP, p.x, p.y);
        ctltest::Pump();
    }

};

}  // namespace

TEST_F(RibbonBarTest, TheBarLiesAlongTheFramesTopWithItsTabsAndTheActiveCategoryBelowThem) {
    EXPECT_EQ(bar.GetDlgCtrlID(), (int)CRuzaRibbonBar::kDefaultID);
    const CRect rect = BarRect();
    EXPECT_EQ(rect.top, 0);
    // The frame's client area is as wide as the 1200 pixel window it was opened with, and the bar
    // takes all of it.
    EXPECT_EQ(rect.Width(), 1200);
    EXPECT_EQ(rect.Height(), bar.GetTabsHeight() + bar.GetCategoryHeight());
    EXPECT_GT(bar.GetCategoryHeight(), 0);
    // Each tab has to begin exactly where the one before it ended, so this checks for gaps as well
    // as for overlaps.
    int right = bar.GetTabsRect().left;
    for (int i = 0; i < bar.GetCategoryCount(); ++i) {
        const CRect tab = Tab(i).GetLayoutRect();
        ASSERT_FALSE(tab.IsRectEmpty()) << i;
        EXPECT_EQ(tab.left, right) << "side by side " << i;
        EXPECT_EQ(tab.top, bar.GetTabsRect().top);
        EXPECT_FALSE(Tab(i).IsTruncated());
        right = tab.right;
    }
    EXPECT_EQ(bar.GetTabTruncateRatio(), 0);
    CRuzaRibbonCategory* active = bar.GetActiveCategory();
    ASSERT_EQ(active, bar.GetCategory(0));
    EXPECT_EQ(active->GetRect(), CRect(0, bar.GetTabsRect().bottom, 1200, rect.Height()));
    EXPECT_FALSE(active->GetPanel(2)->GetElement(0)->GetLayoutRect().IsRectEmpty()) << "panels laid out";
    // A category that isn't active has an empty rectangle. The tab click test uses the same rule
    // to see which category is laid out.
    EXPECT_TRUE(bar.GetCategory(1)->GetRect().IsRectEmpty());
    EXPECT_EQ(frame.GetFrameImpl().m_pRibbonBar, &bar) << "the frame knows its ribbon";
}

TEST_F(RibbonBarTest, TheApplicationButtonQuickAccessToolbarAndTabRowElementsTakeTheirPlaces) {
    // A size of zero leaves the button without a size of its own, so the bar works out the
    // button's size at layout.
    bar.SetApplicationButton(new CRuzaRibbonMainButton, CSize(0, 0));
    auto* qatButton = new CRuzaRibbonButton(1000, L"Paste special", 0);
    ASSERT_TRUE(bar.GetQuickAccessToolbar().AddButton(qatButton));
    auto* help = new CRuzaRibbonButton(77, L"Help", 1);
    ASSERT_TRUE(bar.AddToTabs(help));
    Relayout();
    const CRect main = bar.GetApplicationButton()->GetLayoutRect();
    const CRect qat = bar.GetQuickAccessToolbar().GetLayoutRect();
    ASSERT_FALSE(main.IsRectEmpty());
    EXPECT_EQ(main.TopLeft(), CPoint(0, 0));
    ASSERT_FALSE(qat.IsRectEmpty());
    EXPECT_GE(qat.left, main.right);
    EXPECT_GE(Tab(0).GetLayoutRect().left, qat.right) << "tabs after the toolbar";
    ASSERT_FALSE(help->GetLayoutRect().IsRectEmpty());
    // The element is aligned to the right with a margin of 2 pixels: in a row 1200 wide its right
    // edge is at 1198.
    EXPECT_EQ(help->GetLayoutRect().right, 1200 - 2) << "at the row's right end";
    EXPECT_GE(help->GetLayoutRect().left, Tab(3).GetLayoutRect().right);
    // Hit testing finds each one.
    EXPECT_EQ(bar.HitTest(main.CenterPoint()), bar.GetApplicationButton());
    EXPECT_EQ(bar.HitTest(help->GetLayoutRect().CenterPoint()), help);
    EXPECT_EQ(bar.HitTest(Tab(2).GetLayoutRect().CenterPoint()), &Tab(2));
    EXPECT_EQ(bar.HitTest(qatButton->GetLayoutRect().CenterPoint()), qatButton);
}

// A quick access toolbar in the tab row with more commands than the row
// holds gives way to the tabs: its commands beyond the room go behind its
// arrow, and the screen shows no command image where a tab lies.
TEST_F(RibbonBarTest, AnOverfullQuickAccessToolbarInTheTabRowLeavesTheTabsTheirRoom) {
    bar.SetApplicationButton(new CRuzaRibbonMainButton, CSize(0, 0));
    // The same three buttons are put in ten times over. Thirty commands can't fit beside the
    // button and four tabs in 600 pixels, so the toolbar has to drop some from the row.
    for (int q = 0; q < 30; ++q) bar.GetQuickAccessToolbar().Add(bar.GetCategory(0)->GetPanel(0)->GetElement(q % 3));
    ResizeFrame(600, 600);
    // The check below reads pixels from the screen and not rectangles, so the bar has to be
    // painted in its new layout first.
    bar.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    ctltest::Pump();
    const CRect qat = bar.GetQuickAccessToolbar().GetLayoutRect();
    ASSERT_FALSE(qat.IsRectEmpty());
    EXPECT_FALSE(bar.GetQuickAccessToolbar().GetCustomizeButton()->GetLayoutRect().IsRectEmpty()) << "its arrow stays";
    // The commands' images are the category's colour-tagged small images.
    std::vector<COLORREF> images;
    // This gives (40, 90, 200), (60, 90, 190) and (80, 90, 180) for the images 0, 1 and 2. These
    // colours mark command images on the screen, so finding one inside a tab means a command was
    // drawn there.
    for (int i = 0; i < 3; ++i) images.push_back(RGB(40 + 20 * i, 90, 200 - 10 * i));
    for (int c = 0; c < bar.GetCategoryCount(); ++c) {
        SCOPED_TRACE(c);
        CRect tab = Tab(c).GetLayoutRect();
        ASSERT_FALSE(tab.IsRectEmpty());
        EXPECT_FALSE(Tab(c).IsTruncated());
        EXPECT_GE(tab.left, qat.right);
        bar.ClientToScreen(tab);
        int covered = 0;
        // Each pixel of the tab adds one when its colour is among the three image colours. The
        // comparison with zero turns the count of matches into 0 or 1.
        for (int y = tab.top; y < tab.bottom; ++y)
            for (int x = tab.left; x < tab.right; ++x)
                covered += std::count(images.begin(), images.end(), TavGetScreenPixel(x, y)) > 0;
        EXPECT_EQ(covered, 0);
    }
}

TEST_F(RibbonBarTest, NarrowTabsAreTruncatedAndNeverOverlapOrLeaveTheRow) {
    struct Case {
        int width;
        bool truncated;
    };
    // Four more categories make eight tabs. The long names are the ones that have to be cut when
    // the row gets narrow.
    for (int c = 0; c < 4; ++c) bar.AddCategory(new CRuzaRibbonCategory(&bar, L"Review and share"));
    // At 1200 all eight names fit in full, at 500 they don't. The width of 310 is just above the
    // 300 below which the bar would hide and there would be no tabs to check.
    const Case cases[] = {{1200, false}, {500, true}, {310, true}};
    for (const Case& c : cases) {
        ResizeFrame(c.width, 600);
        EXPECT_EQ(bar.GetTabTruncateRatio() > 0, c.truncated) << c.width;
        int right = 0;
        for (int i = 0; i < bar.GetCategoryCount(); ++i) {
            const CRect tab = Tab(i).GetLayoutRect();
            // A tab that got no room has an empty rectangle and is passed over. The edge kept in
            // right stays that of the last tab placed, so the next one is still compared with a
            // real neighbour.
            if (tab.IsRectEmpty()) continue;
            EXPECT_GE(tab.left, right) << c.width << " tab " << i;
            EXPECT_LE(tab.right, c.width) << c.width << " tab " << i;
            right = tab.right;
        }
        if (c.truncated) {
            EXPECT_TRUE(Tab(4).IsTruncated()) << "a long name";
        }
    }
}

TEST_F(RibbonBarTest, AClickOnATabActivatesItsCategoryAndTellsTheFrameOnce) {
    ctltest::Click(bar, Tab(2).GetLayoutRect().CenterPoint());
    EXPECT_EQ(bar.GetActiveCategory(), bar.GetCategory(2));
    ASSERT_EQ(frame.categoryChanges.size(), 1u);
    // The message carries the category now active as its lParam, so the frame can tell which one
    // it is without asking the bar.
    EXPECT_EQ(frame.categoryChanges[0], (LPARAM)bar.GetCategory(2));
    EXPECT_TRUE(bar.GetCategory(0)->GetRect().IsRectEmpty());
    EXPECT_FALSE(bar.GetCategory(2)->GetRect().IsRectEmpty());
    ctltest::Click(bar, Tab(2).GetLayoutRect().CenterPoint());
    EXPECT_EQ(frame.categoryChanges.size(), 1u) << "no change, no message";
    EXPECT_EQ(bar.GetPressed(), nullptr) << "released";
}

TEST_F(RibbonBarTest, ADoubleClickMinimizesTheTabOpensAPopupAndCtrlF1RestoresClosingIt) {
    const int fullHeight = BarRect().Height();
    // Moves the clock well past the double-click time, so that a click made earlier can't pair
    // with the first press below and shift which press counts as the double one.
    TavAdvanceClock(5000);
    DoubleClick(Tab(0).GetLayoutRect().CenterPoint());
    ctltest::Pump();
    EXPECT_EQ(bar.GetHideFlags(), CRuzaRibbonBar::kHideMinimized);
    Relayout();
    EXPECT_EQ(BarRect().Height(), bar.GetTabsHeight()) << "tabs only";

    // A click on a tab opens its category in a popup below the tabs.
    TavAdvanceClock(5000);
    ctltest::Click(bar, Tab(1).GetLayoutRect().CenterPoint());
    EXPECT_EQ(bar.GetActiveCategory(), bar.GetCategory(1));
    CRuzaPopupMenu* popup = Tab(1).GetPopupMenu();
    ASSERT_NE(popup, nullptr);
    // The window handle is kept aside because the popup object may go together with its window.
    // After the popup closes, only the handle is asked about and the pointer isn't used again.
    const HWND popupWnd = popup->GetSafeHwnd();
    ASSERT_TRUE(::IsWindow(popupWnd));
    CRect popupRect;
    popup->GetWindowRect(popupRect);
    // The popup's top is the lower edge of the tab row, compared in screen coordinates since the
    // popup is a window of its own.
    EXPECT_EQ(popupRect.top, ctltest::ToScreen(bar, CPoint(0, bar.GetTabsRect().bottom)).y);
    EXPECT_EQ(bar.GetDroppedDown(), &Tab(1));

    // Ctrl+F1 restores and the popup does not stay open over the ribbon.
    bar.ToggleMinimized();
    ctltest::Pump();
    EXPECT_FALSE(::IsWindow(popupWnd));
    EXPECT_EQ(Tab(1).GetPopupMenu(), nullptr);
    EXPECT_EQ(bar.GetHideFlags(), 0u);
    Relayout();
    EXPECT_EQ(BarRect().Height(), fullHeight);
}

TEST_F(RibbonBarTest, TheFrameSizeCheckHidesTheRibbonBelow300By250AndPostsOnlyOnAChange) {
    struct Case {
        int cx, cy;
        bool hidden;
    };
    // The order matters: starting from a visible bar, the cases go hidden, shown, hidden, shown,
    // so the first call of each is a change. They also fix the limits as exclusive, since 300 by
    // 250 is shown while 299 wide or 249 high is not.
    const Case cases[] = {{299, 600, true}, {300, 250, false}, {800, 249, true}, {32767, 600, false}};
    for (const Case& c : cases) {
        bar.CheckFrameSize(c.cx, c.cy);
        MSG msg;
        // The filter lets only the layout message through, and PM_NOREMOVE leaves it in the queue.
        // The pump that follows can then deliver it and the flags checked after it are up to date.
        EXPECT_TRUE(::PeekMessage(&msg, bar.GetSafeHwnd(), RUZA_POSTRECALCLAYOUT, RUZA_POSTRECALCLAYOUT, PM_NOREMOVE))
            << c.cx << " x " << c.cy;
        ctltest::Pump();
        EXPECT_EQ((bar.GetHideFlags() & CRuzaRibbonBar::kHideTooSmall) != 0, c.hidden) << c.cx << " x " << c.cy;
        // The same state again posts nothing.
        bar.CheckFrameSize(c.cx, c.cy);
        EXPECT_FALSE(::PeekMessage(&msg, bar.GetSafeHwnd(), RUZA_POSTRECALCLAYOUT, RUZA_POSTRECALCLAYOUT, PM_NOREMOVE));
    }
}

TEST_F(RibbonBarTest, AFrameNarrowedTo400CollapsesThePanelsScrollsOnTimer1AndBelow300By250HidesTheBar) {
    CRuzaRibbonCategory* active = bar.GetActiveCategory();
    // Nine more panels make twelve in the active category. In a frame 400 wide even collapsed
    // panels don't all fit, so the scroll buttons appear.
    for (int p = 0; p < 9; ++p) {
        auto* panel = new CRuzaRibbonPanel(L"More commands");
        for (UINT i = 0; i < 3; ++i) panel->Add(new CRuzaRibbonButton(3000 + 10 * p + i, L"A longer command", 0, 0));
        active->AddPanel(panel);
    }
    bar.ForceRecalcLayout();
    ResizeFrame(400, 400);
    int collapsed = 0;
    for (int p = 0; p < active->GetPanelCount(); ++p) collapsed += active->GetPanel(p)->IsCollapsed() ? 1 : 0;
    EXPECT_GT(collapsed, 0);
    EXPECT_GT(BarRect().Height(), 0);
    // Held on the right scroll button, the category scrolls step by step.
    CRuzaRibbonCategoryScroll& right = active->GetScrollButton(FALSE);
    ASSERT_FALSE(right.GetLayoutRect().IsRectEmpty());
    const CPoint at = right.GetLayoutRect().CenterPoint();
    ctltest::MouseMove(bar, at);
    ctltest::MouseDown(bar, at);
    EXPECT_TRUE(bar.IsAutoRepeating());
    EXPECT_EQ(bar.GetAutoRepeatDelay(), 100);
    // The press itself has already scrolled one step, before the timer has fired. The offset is
    // read here so that what follows measures the repeats alone.
    const int first = active->GetScrollOffset();
    EXPECT_GT(first, 0);
    // At a delay of 100 ms, 250 ms leave time for repeats at 100 and 200.
    ctltest::Advance(250);
    EXPECT_GT(active->GetScrollOffset(), first) << "timer 1 repeats";
    ctltest::MouseUp(bar, at);
    EXPECT_FALSE(bar.IsAutoRepeating());

    // Both measures are below their limits of 300 and 250. The hidden bar takes no height and
    // finds nothing under a point, although its categories and panels still exist.
    ResizeFrame(280, 240);
    EXPECT_NE(bar.GetHideFlags() & CRuzaRibbonBar::kHideTooSmall, 0u);
    EXPECT_EQ(BarRect().Height(), 0) << "hidden";
    EXPECT_EQ(bar.HitTest(CPoint(5, 5)), nullptr);
    // Zero by zero does nothing worse.
    ResizeFrame(0, 0);
    // Coming back from zero to a usual size must bring the bar back too, so the hidden state
    // depends on the present size alone.
    ResizeFrame(900, 500);
    EXPECT_EQ(bar.GetHideFlags() & CRuzaRibbonBar::kHideTooSmall, 0u);
    EXPECT_GT(BarRect().Height(), 0);
}

TEST_F(RibbonBarTest, AHeldRepeatingElementRepeatsOnTimer1UntilReleased) {
    auto* repeat = new CRibbonBarRepeatButton(5000, L"Spin");
    bar.GetCategory(0)->GetPanel(0)->Add(repeat);
    bar.ForceRecalcLayout();
    Relayout();
    ASSERT_FALSE(repeat->GetLayoutRect().IsRectEmpty());
    ctltest::MouseMove(bar, repeat->GetLayoutRect().CenterPoint());
    ctltest::MouseDown(bar, repeat->GetLayoutRect().CenterPoint());
    EXPECT_TRUE(bar.IsAutoRepeating());
    EXPECT_EQ(bar.GetAutoRepeatDelay(), 50) << "the element's own delay";
    // With 50 ms between repeats, 260 ms hold five, at 50, 100, 150, 200 and 250. The check asks
    // for four, so one repeat more or less at the edges doesn't fail it.
    ctltest::Advance(260);
    EXPECT_GE(repeat->repeats, 4);
    ctltest::MouseUp(bar, repeat->GetLayoutRect().CenterPoint());
    EXPECT_FALSE(bar.IsAutoRepeating());
    // The count is taken after the release. Another 200 ms would be time for about four repeats,
    // so an equal count shows that the timer has stopped.
    const int repeats = repeat->repeats;
    ctltest::Advance(200);
    EXPECT_EQ(repeat->repeats, repeats);
}

TEST_F(RibbonBarTest, ARepeatThatDeletesItsOwnCategoryLeavesTheBarHoldingNothingOfIt) {
    auto* repeat = new CRibbonBarRepeatButton(5000, L"Spin");
    bar.GetCategory(0)->GetPanel(0)->Add(repeat);
    bar.ForceRecalcLayout();
    Relayout();
    // The action runs inside the bar's own timer handling and deletes the element the bar is
    // repeating. The bar therefore has to drop its pressed and highlighted elements when a
    // category goes, and must not return to the element after the call.
    repeat->onRepeat = [this]() { bar.RemoveCategory(0); };
    ctltest::MouseMove(bar, repeat->GetLayoutRect().CenterPoint());
    ctltest::MouseDown(bar, repeat->GetLayoutRect().CenterPoint());
    ctltest::Advance(200);  // the first repeat deletes the button with its category
    EXPECT_EQ(bar.GetPressed(), nullptr);
    EXPECT_EQ(bar.GetHighlighted(), nullptr);
    EXPECT_FALSE(bar.IsAutoRepeating());
    EXPECT_EQ(bar.GetCategoryCount(), 3);
    // The categories after the removed one move down by one, so the former second category is now
    // at index 0, and it is the active one.
    EXPECT_EQ(bar.GetActiveCategory(), bar.GetCategory(0));
    // The release and the move arrive when the pressed element is already gone. They check that
    // the bar handles the end of a press for which it no longer holds an element.
    ctltest::MouseUp(bar, CPoint(300, 80));
    ctltest::MouseMove(bar, CPoint(310, 90));
}

TEST_F(RibbonBarTest, ACommandThatDeletesItsCategoryDuringTheClickIsNotTouchedAfterwards) {
    // The frame removes the category when the command arrives (sent, not posted).
    class CRemovingFrameButton : public CRuzaRibbonButton {
    public:
        CRemovingFrameButton(CRuzaRibbonBar* bar) : CRuzaRibbonButton(5001, L"Remove"), m_bar(bar) {}
        // The button removes the category itself while it handles the release. RemoveCategory
        // deletes this very object, so the call is the last thing done here, and the bar must not
        // touch the element once this returns.
        void OnLButtonUp(CPoint) override { m_bar->RemoveCategory(0); }

    private:
        CRuzaRibbonBar* m_bar;
    };
    auto* button = new CRemovingFrameButton(&bar);
    bar.GetCategory(0)->GetPanel(1)->Add(button);
    bar.ForceRecalcLayout();
    Relayout();
    ASSERT_FALSE(button->GetLayoutRect().IsRectEmpty());
    ctltest::MouseMove(bar, button->GetLayoutRect().CenterPoint());
    ctltest::Click(bar, button->GetLayoutRect().CenterPoint());
    EXPECT_EQ(bar.GetCategoryCount(), 3);
    EXPECT_EQ(bar.GetPressed(), nullptr);
    EXPECT_EQ(bar.GetHighlighted(), nullptr);
}

TEST_F(RibbonBarTest, APressOnTheFreeCaptionMovesTheFrameButNotInsideTheNonDragArea) {
    bar.SetReplaceFrameCaption(TRUE);
    Relayout();
    ASSERT_GT(bar.GetCaptionHeight(), 0);
    const CRect caption = bar.GetCaptionRect();
    ASSERT_FALSE(caption.IsRectEmpty());
    // At x 600 no element lies in the caption, so the bar has nothing to press and passes the
    // press on to the frame as one on its caption.
    ctltest::Click(bar, CPoint(600, caption.CenterPoint().y));
    ASSERT_EQ(frame.captionPresses.size(), 1u);
    EXPECT_EQ(frame.captionPresses[0], ctltest::ToScreen(bar, CPoint(600, caption.CenterPoint().y)));
    // The rectangle from 500 to 700 contains the point at 600 that was pressed before. The same
    // click now leaves the count at 1.
    bar.SetNonDragRect(CRect(500, 0, 700, caption.bottom));
    ctltest::Click(bar, CPoint(600, caption.CenterPoint().y));
    EXPECT_EQ(frame.captionPresses.size(), 1u);
    // The tabs sit below the caption.
    EXPECT_EQ(bar.GetTabsRect().top, caption.bottom);
}

namespace {
HRESULT WINAPI RibbonCompositionOn(BOOL* enabled) {
    *enabled = TRUE;
    return S_OK;
}
// The frame's top extended into glass, as the stand-in module was asked.
int g_ribbonGlassTop = -1;
// Has the signature of the platform function it is registered for below. A plain function can't
// carry state, so the height it was given goes to a global the test reads.
HRESULT WINAPI RibbonExtendFrame(HWND, const MARGINS* margins) {
    g_ribbonGlassTop = margins->cyTopHeight;
    return S_OK;
}
}  // namespace

// The caption the bar draws lies on the glass exactly while the desktop
// composes (a stand-in composition module reports it here) and the bar
// replaces the frame's caption.
TEST_F(RibbonBarTest, TheCaptionIsOnGlassOnlyWhileCompositionIsOnAndTheBarDrawsIt) {
    struct Case {
        BOOL composition, replace, glass;
    };
    // The four pairs cover both conditions alone, together and absent. Glass is expected in the
    // one case where composition is on and the bar also replaces the caption.
    const Case cases[] = {{FALSE, TRUE, FALSE}, {TRUE, FALSE, FALSE}, {TRUE, TRUE, TRUE}, {FALSE, FALSE, FALSE}};
    for (const Case& c : cases) {
        // With composition off the export is taken away altogether, as on a system that doesn't
        // offer it. The function above only ever answers that composition is on.
        TavRegisterExport(TAV_COMPOSITION_MODULE, "DwmIsCompositionEnabled",
                          c.composition ? (void*)&RibbonCompositionOn : nullptr);
        TavRegisterExport(TAV_COMPOSITION_MODULE, "DwmExtendFrameIntoClientArea",
                          c.composition ? (void*)&RibbonExtendFrame : nullptr);
        // The exports have changed, so the shared data has to be brought up to date before the bar
        // is laid out. The same call follows the removal of the exports at the end.
        GetGlobalData().Resume();
        bar.SetReplaceFrameCaption(c.replace);
        Relayout();
        EXPECT_EQ(bar.IsOnGlass(), c.glass) << c.composition << c.replace;
        // On glass the frame is extended down to the caption's bottom.
        if (c.glass) {
            CRect window;
            bar.GetWindowRect(window);
            bar.GetParent()->ScreenToClient(window);
            // The margin is counted from the top of the frame's client area, while the caption's
            // rectangle is the bar's own. The bar's top within the frame has to be added to make
            // them comparable.
            EXPECT_EQ(g_ribbonGlassTop, window.top + bar.GetCaptionRect().bottom);
        }
    }
    // The exports belong to the whole process. They are taken out again so that later tests run
    // without composition.
    TavRegisterExport(TAV_COMPOSITION_MODULE, "DwmIsCompositionEnabled", nullptr);
    TavRegisterExport(TAV_COMPOSITION_MODULE, "DwmExtendFrameIntoClientArea", nullptr);
    GetGlobalData().Resume();
}

TEST_F(RibbonBarTest, APressOnTheScenicSystemAreaShowsTheFramesSystemMenuFittedToItsState) {
    bar.SetReplaceFrameCaption(TRUE);
    bar.SetScenicLook(TRUE);
    Relayout();
    const CRect caption = bar.GetCaptionRect();
    ASSERT_FALSE(caption.IsRectEmpty());
    struct Case {
        DWORD boxes;
        BOOL maximized;
        WORD key;          // typed in the open menu
        WPARAM command;    // what reaches the frame (0: nothing)
    };
    const DWORD both = WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    // Each case types one letter into the open menu and names what the frame should receive. When
    // the frame is maximized, Move is grayed and its letter gives no command, while Restore can be
    // chosen; without boxes Close is still there.
    const Case cases[] = {
        {both, FALSE, 'M', SC_MOVE}, {both, TRUE, 'M', 0} /* Move is grayed */, {both, TRUE, 'R', SC_RESTORE},
        {0, FALSE, 'C', SC_CLOSE},
    };
    // Runs all cases once with a context menu manager in existence and once without one, since the
    // way a menu is shown may depend on it.
    for (BOOL withManager : {TRUE, FALSE}) {
        std::unique_ptr<CRuzaContextMenuManager> manager(withManager ? new CRuzaContextMenuManager : nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << withManager << " " << c.boxes << " " << c.maximized << " " << c.key);
            // Passing TRUE throws away the changed system menu, so the next one starts from the
            // default. Without this, items deleted in the case without boxes would still be
            // missing in the cases after it.
            frame.GetSystemMenu(TRUE);
            // Both boxes are cleared before those of the case are set, so nothing is left from the
            // case before. The next line sets the maximized style bit alone and leaves the
            // window's size as it is.
            frame.ModifyStyle(both, c.boxes);
            frame.ModifyStyle(c.maximized ? 0 : WS_MAXIMIZE, c.maximized ? WS_MAXIMIZE : 0);
            frame.sysCommands.clear();
            HMENU shown = NULL;
            // The click below doesn't return until the menu closes, so the step that looks at the
            // menu and types must be queued first. It runs while the menu loop waits, and the
            // locals it captures by reference are still alive then.
            frame.idleSteps.push_back([&] {
                shown = frame.GetSystemMenu(FALSE)->GetSafeHmenu();
                TavKeyInput(c.key, TRUE);
                TavKeyInput(c.key, FALSE);
            });
            ctltest::Click(bar, CPoint(caption.left + 2, caption.CenterPoint().y));
            ctltest::Pump();
            ASSERT_NE(shown, (HMENU)NULL) << "the menu loop ran";
            // The second argument FALSE asks for the default item's ID and not its position. Close
            // is the item a double click on the system area would choose.
            EXPECT_EQ(::GetMenuDefaultItem(shown, FALSE, 0), (UINT)SC_CLOSE);
            const UINT grayed = MF_GRAYED | MF_DISABLED;
            for (UINT id : {SC_SIZE, SC_MOVE})
                EXPECT_EQ((::GetMenuState(shown, id, MF_BYCOMMAND) & grayed) != 0, c.maximized != FALSE) << id;
            if (c.boxes == 0) {
                // GetMenuState answers (UINT)-1 for an item that isn't in the menu. This tells a
                // deleted item from one that is present but grayed.
                for (UINT id : {SC_RESTORE, SC_MAXIMIZE, SC_MINIMIZE})
                    EXPECT_EQ(::GetMenuState(shown, id, MF_BYCOMMAND), (UINT)-1) << "deleted " << id;
            } else {
                EXPECT_EQ((::GetMenuState(shown, SC_MAXIMIZE, MF_BYCOMMAND) & grayed) != 0, c.maximized != FALSE);
                EXPECT_EQ((::GetMenuState(shown, SC_RESTORE, MF_BYCOMMAND) & grayed) != 0, c.maximized == FALSE);
            }
            // A grayed item must leave the list empty and an enabled one must give exactly one
            // command, so the whole list is compared.
            const std::vector<WPARAM> expected =
                c.command ? std::vector<WPARAM>{c.command} : std::vector<WPARAM>{};
            EXPECT_EQ(frame.sysCommands, expected);
            EXPECT_TRUE(frame.idleSteps.empty());
            // The step should have run already. If it hasn't, it is dropped here so that it can't
            // type into the menu of the next case.
            frame.idleSteps.clear();
        }
    }
    frame.ModifyStyle(WS_MAXIMIZE, 0);
    frame.GetSystemMenu(TRUE);
}

// The caption the bar draws for the frame holds the frame's own buttons at
// its right end, as the frame's style has them (restore for a zoomed
// frame); a click on one sends its command to the frame.
TEST_F(RibbonBarTest, TheCaptionTheBarDrawsHoldsTheFramesButtonsAndTheyWork) {
    bar.SetReplaceFrameCaption(TRUE);
    const DWORD boxes = WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_MAXIMIZE;
    struct Case {
        DWORD style;
        std::vector<WPARAM> shown;  // left to right
    };
    const Case cases[] = {
        {WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, {SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE}},
        {WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_MAXIMIZE, {SC_MINIMIZE, SC_RESTORE, SC_CLOSE}},
        {WS_SYSMENU | WS_MINIMIZEBOX, {SC_MINIMIZE, SC_CLOSE}},
        {WS_SYSMENU, {SC_CLOSE}},
        {0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.style);
        // All four style bits are cleared first and only those of the case set, so a maximized
        // case doesn't leave the next one maximized.
        frame.ModifyStyle(boxes, c.style);
        // Changing the style alone doesn't make the bar choose its caption buttons anew. The call
        // marks its layout as pending, whatever its argument, and Relayout then carries it out.
        bar.SetRecalcPending(FALSE);
        Relayout();
        const CRect caption = bar.GetCaptionRect();
        ASSERT_FALSE(caption.IsRectEmpty());
        std::vector<CRuzaRibbonCaptionButton*> found;
        // Asks the hit test at every pixel along the middle of the caption. Hits on the same
        // button follow each other and are kept once, so the list comes out from left to right,
        // which is the order the cases give.
        for (int x = caption.left; x < caption.right; ++x) {
            auto* button = DYNAMIC_DOWNCAST(CRuzaRibbonCaptionButton, bar.HitTest(CPoint(x, caption.CenterPoint().y)));
            if (button != NULL && (found.empty() || found.back() != button)) found.push_back(button);
        }
        std::vector<WPARAM> ids;
        for (CRuzaRibbonCaptionButton* button : found) ids.push_back(button->GetID());
        EXPECT_EQ(ids, c.shown);
        if (found.empty()) continue;
        // The last button ends at the caption's right edge with no margin.
        EXPECT_EQ(found.back()->GetLayoutRect().right, caption.right);
        for (CRuzaRibbonCaptionButton* button : found) {
            EXPECT_TRUE(caption.PtInRect(button->GetLayoutRect().TopLeft()));
            frame.sysCommands.clear();
            const CPoint at = button->GetLayoutRect().CenterPoint();
            ctltest::MouseMove(bar, at);
            ctltest::Click(bar, at);
            ctltest::Pump();
            // Exactly one command per click. The list was emptied before the click, so a command
            // sent by the wrong button or sent twice shows up.
            EXPECT_EQ(frame.sysCommands, std::vector<WPARAM>{button->GetID()});
        }
    }
    frame.ModifyStyle(boxes, 0);
}

TEST_F(RibbonBarTest, PendingLayoutRunsBeforePaintingNeverInsideIt) {
    // The argument isn't the pending state: after a call with FALSE the layout is pending all the
    // same, as the next line checks.
    bar.SetRecalcPending(FALSE);
    EXPECT_TRUE(bar.IsRecalcPending());
    // The painting finds the layout pending and carries it out first. If it ran while painting, it
    // would invalidate the bar again and leave the update region that the last line looks for.
    bar.UpdateWindow();
    EXPECT_FALSE(bar.IsRecalcPending());
    EXPECT_FALSE(bar.GetUpdateRect(NULL)) << "nothing left unpainted";
}

// ---------------------------------------------------------------- caption buttons of an MDI child

namespace {

class RibbonBarMaximize : public RibbonBarTest {
protected:
    // A child window with the style, whose system menu exists.
    HWND MakeChild(DWORD style) {
        CWnd* child = new CWnd;
        // The ID grows with the number of children made so far, so several children of one frame
        // don't share one.
        EXPECT_TRUE(child->CreateEx(0, AfxRegisterWndClass(0), L"child", WS_CHILD | WS_SYSMENU | style,
                                    CRect(0, 300, 200, 400), &frame, 0x300 + (UINT)children.size()));
        children.push_back(child);
        return child->GetSafeHwnd();
    }
    // The child windows go before the base class takes down the bar and the frame. A plain CWnd
    // doesn't delete itself with its window, so the objects are deleted here; a window already
    // destroyed by its test has a null handle and is passed over.
    void TearDown() override {
        for (CWnd* child : children) {
            if (child->GetSafeHwnd() != NULL) child->DestroyWindow();
            delete child;
        }
        RibbonBarTest::TearDown();
    }
    // Reads the tab row from left to right and keeps only caption buttons, so other elements added
    // to the row don't appear in the result.
    std::vector<UINT> CaptionCommands() {
        std::vector<UINT> ids;
        for (int i = 0; i < bar.GetTabRowGroup().GetCount(); ++i)
            if (auto* b = DYNAMIC_DOWNCAST(CRuzaRibbonCaptionButton, bar.GetTabRowGroup().GetButton(i)))
                ids.push_back(b->GetID());
        return ids;
    }
    std::vector<CWnd*> children;
    BOOL laterDeleted = FALSE;  // outlives the bar's elements
};

}  // namespace

TEST_F(RibbonBarMaximize, CaptionButtonsFollowTheChildsStyleAndAreAddedOnce) {
    struct Case {
        DWORD style;
        std::vector<UINT> ids;
    };
    // The child counts as maximized, so a maximize box gives Restore and not Maximize. Close is
    // there in all four cases, since MakeChild gives the children a system menu.
    const Case cases[] = {
        {WS_MINIMIZEBOX | WS_MAXIMIZEBOX, {SC_MINIMIZE, SC_RESTORE, SC_CLOSE}},
        {WS_MINIMIZEBOX, {SC_MINIMIZE, SC_CLOSE}},
        {WS_MAXIMIZEBOX, {SC_RESTORE, SC_CLOSE}},
        {0, {SC_CLOSE}},
    };
    for (const Case& c : cases) {
        // FromHandle gives back the CWnd that is attached to the handle, so this is the object
        // MakeChild created and not a temporary one.
        CWnd* child = CWnd::FromHandle(MakeChild(c.style));
        bar.SetMaximizeMode(TRUE, child);
        bar.SetMaximizeMode(TRUE, child);  // twice: once
        EXPECT_EQ(CaptionCommands(), c.ids) << c.style;
        for (int i = 0; i < bar.GetTabRowGroup().GetCount(); ++i)
            EXPECT_EQ(static_cast<CRuzaRibbonCaptionButton*>(bar.GetTabRowGroup().GetButton(i))->GetTarget(),
                      child->GetSafeHwnd());
        // Leaving takes all caption buttons off, which lets the next child start with an empty
        // row.
        bar.SetMaximizeMode(FALSE);
        EXPECT_TRUE(CaptionCommands().empty());
    }
}

TEST_F(RibbonBarMaximize, AFrameChildWithoutTheSystemMenuStyleGivesItsMenuWhenItKeepsOne) {
    class CKeptFrame : public CFrameWnd {
        void PostNcDestroy() override {}  // the fixture deletes it
    };
    for (const BOOL keeps : {FALSE, TRUE}) {
        auto* child = new CKeptFrame;
        ASSERT_TRUE(child->CreateEx(0, AfxRegisterWndClass(0), L"child", WS_CHILD | WS_MINIMIZEBOX,
                                    CRect(0, 300, 200, 400), &frame, 0x3FD));
        children.push_back(child);
        // The window has no WS_SYSMENU style in either round. This flag is the only difference:
        // with it the child's buttons appear, without it there are none, and as the style has no
        // maximize box only two are expected.
        child->m_bKeepSystemMenu = keeps;
        bar.SetMaximizeMode(TRUE, child);
        const std::vector<UINT> expected = keeps ? std::vector<UINT>{SC_MINIMIZE, SC_CLOSE} : std::vector<UINT>();
        EXPECT_EQ(CaptionCommands(), expected) << keeps;
        bar.SetMaximizeMode(FALSE);
    }
}

TEST_F(RibbonBarMaximize, RestoringRemovesExactlyTheCaptionButtonsNotALaterElement) {
    CWnd* child = CWnd::FromHandle(MakeChild(WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    bar.SetMaximizeMode(TRUE, child);
    // Added after the caption buttons, so it stands behind them in the same group. The flag it is
    // given shows whether it has been deleted.
    auto* later = new ribbontest::CDeletionButton(88, L"Later", &laterDeleted);
    ASSERT_TRUE(bar.AddToTabs(later));
    bar.SetMaximizeMode(FALSE);
    EXPECT_FALSE(laterDeleted);
    ASSERT_EQ(bar.GetTabRowGroup().GetCount(), 1);
    EXPECT_EQ(bar.GetTabRowGroup().GetButton(0), later);
    // The group deletes the elements it holds, so the flag turns now, while it was still FALSE
    // after the caption buttons went.
    bar.GetTabRowGroup().RemoveAll();
    EXPECT_TRUE(laterDeleted);
}

TEST_F(RibbonBarMaximize, ACaptionButtonClickPostsItsCommandToTheChildAndAReleaseElsewhereNothing) {
    std::vector<WPARAM> got;
    class CRecordingChild : public CWnd {
    public:
        // Points to a list outside the class, because a class declared inside a function can't use
        // that function's local variables.
        std::vector<WPARAM>* got = nullptr;

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == WM_SYSCOMMAND) {
                got->push_back(wParam);
                return 0;
            }
            return CWnd::WindowProc(message, wParam, lParam);
        }
    };
    auto* child = new CRecordingChild;
    child->got = &got;
    ASSERT_TRUE(child->CreateEx(0, AfxRegisterWndClass(0), L"child", WS_CHILD | WS_SYSMENU | WS_MINIMIZEBOX,
                                CRect(0, 300, 200, 400), &frame, 0x3FF));
    children.push_back(child);
    bar.SetMaximizeMode(TRUE, child);
    Relayout();
    // The child has a minimize box but no maximize box, so the row holds Minimize and then Close,
    // and index 0 is Minimize.
    CRuzaBaseRibbonElement* minimize = bar.GetTabRowGroup().GetButton(0);
    ASSERT_FALSE(minimize->GetLayoutRect().IsRectEmpty());
    ctltest::Click(bar, minimize->GetLayoutRect().CenterPoint());
    // The command is posted to the child and not sent, so it arrives only once the messages are
    // pumped.
    ctltest::Pump();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (WPARAM)SC_MINIMIZE);
    // Pressed, then released away from it: nothing.
    ctltest::MouseDown(bar, minimize->GetLayoutRect().CenterPoint());
    // The release is 30 pixels below the tab row, away from the button. The count of 1 from the
    // first click must stay as it is.
    ctltest::MouseUp(bar, CPoint(600, bar.GetTabsRect().bottom + 30));
    ctltest::Pump();
    EXPECT_EQ(got.size(), 1u);
    // The frame as target when the child goes.
    bar.UpdateCaptionButtonsMDIChild(NULL);
    // The button now has no child to act on, so the same click sends its command to the frame.
    ctltest::Click(bar, minimize->GetLayoutRect().CenterPoint());
    ctltest::Pump();
    ASSERT_EQ(frame.sysCommands.size(), 1u);
    EXPECT_EQ(frame.sysCommands[0], (WPARAM)SC_MINIMIZE);
}

// ---------------------------------------------------------------- print preview

namespace {

// Notes what the bar hands to the hook on entering print preview: how often it was called and with
// which three panels.
class CRibbonBarPreviewKeys : public CRuzaRibbonBar {
public:
    std::vector<CRuzaRibbonPanel*> panels;
    int calls = 0;
    void OnSetPrintPreviewKeys(CRuzaRibbonPanel* a, CRuzaRibbonPanel* b, CRuzaRibbonPanel* c) override {
        ++calls;
        panels = {a, b, c};
    }
};

// Creates the category with no bar, as the bar takes it over when it is set. The number of panels
// varies so that a test can leave one of the three arguments without a panel.
CRuzaRibbonCategory* RibbonBarPreviewCategory(int panels) {
    auto* category = new CRuzaRibbonCategory(NULL, L"Print Preview");
    for (int p = 0; p < panels; ++p) category->AddPanel(new CRuzaRibbonPanel(L"Preview"));
    return category;
}

}  // namespace

TEST(RibbonBarPreview, EnteringTwiceLeavingWithoutEnteringAndNoPreviewCategoryKeepTheUsersCategories) {
    CRibbonBarPreviewKeys bar;
    for (int c = 0; c < 3; ++c) bar.AddCategory(new CRuzaRibbonCategory(&bar, L"Tab"));
    bar.SetActiveCategory(bar.GetCategory(1));
    bar.EnablePrintPreview(TRUE);
    // The preview is allowed but there is no category to show. The mode must not begin, since it
    // would hide the user's categories and leave nothing in their place.
    bar.SetPrintPreviewMode(TRUE);  // no preview category: nothing
    EXPECT_FALSE(bar.IsPrintPreviewMode());
    EXPECT_EQ(bar.calls, 0);

    bar.SetPrintPreviewMode(FALSE);  // leaving without entering: nothing
    EXPECT_EQ(bar.GetActiveCategory(), bar.GetCategory(1));

    // The category has two panels while the hook takes three, so the third argument has to arrive
    // as a null pointer.
    bar.SetPrintPreviewCategory(RibbonBarPreviewCategory(2));
    CRuzaRibbonCategory* preview = bar.GetPrintPreviewCategory();
    EXPECT_FALSE(preview->IsVisible());
    bar.SetPrintPreviewMode(TRUE);
    // If entering again ran in full, it would note the preview itself as the category to go back
    // to, and leaving could no longer return to the user's second category.
    bar.SetPrintPreviewMode(TRUE);  // a second time: nothing more
    EXPECT_EQ(bar.calls, 1);
    ASSERT_EQ(bar.panels.size(), 3u);
    EXPECT_EQ(bar.panels[0], preview->GetPanel(0));
    EXPECT_EQ(bar.panels[2], nullptr) << "a missing panel reaches the hook as NULL";
    EXPECT_EQ(bar.GetActiveCategory(), preview);
    // The preview category isn't among the first three indices, so these are still the user's own.
    for (int c = 0; c < 3; ++c) EXPECT_FALSE(bar.GetCategory(c)->IsVisible()) << c;

    bar.SetPrintPreviewMode(FALSE);
    for (int c = 0; c < 3; ++c) EXPECT_TRUE(bar.GetCategory(c)->IsVisible()) << c;
    EXPECT_FALSE(preview->IsVisible());
    EXPECT_EQ(bar.GetActiveCategory(), bar.GetCategory(1));
    EXPECT_FALSE(bar.IsNoActiveCategory());
}

TEST(RibbonBarPreview, LeavingWithoutAPreviousCategoryLeavesNoneAndEnteringAgainClearsThat) {
    CRibbonBarPreviewKeys bar;
    // No category is made active here, so there is none to return to. Leaving must then give no
    // active category and say so with the flag, which entering again has to clear.
    bar.AddCategory(new CRuzaRibbonCategory(&bar, L"Tab"));
    bar.SetPrintPreviewCategory(RibbonBarPreviewCategory(3));
    bar.SetPrintPreviewMode(TRUE);
    bar.SetPrintPreviewMode(FALSE);
    EXPECT_EQ(bar.GetActiveCategory(), nullptr);
    EXPECT_TRUE(bar.IsNoActiveCategory());
    bar.SetPrintPreviewMode(TRUE);
    EXPECT_FALSE(bar.IsNoActiveCategory());
    EXPECT_EQ(bar.GetActiveCategory(), bar.GetPrintPreviewCategory());
}

// ---------------------------------------------------------------- lookups and menu images

TEST_F(RibbonBarTest, FindByIDLooksInTheToolbarTheTabRowAndTheCategoriesInOrder) {
    // The ID is also that of a button in the categories: 1000 + 100 * 1 + 10 * 0 + 1 = 1101. Which
    // of the two comes back shows the order of the search.
    auto* qat = new CRuzaRibbonButton(1101, L"Quick copy", 0);
    ASSERT_TRUE(bar.GetQuickAccessToolbar().AddButton(qat));
    EXPECT_EQ(bar.FindByID(1101, FALSE, FALSE), qat);
    // The last argument leaves the quick access toolbar out of the search, so the button in the
    // second category's first panel is found.
    EXPECT_EQ(bar.FindByID(1101, FALSE, TRUE), bar.GetCategory(1)->GetPanel(0)->GetElement(1));
    EXPECT_EQ(bar.FindByID(9999), nullptr);
    // A hidden category is searched only when hidden ones count.
    bar.GetCategory(3)->SetVisible(FALSE);
    // 1300 is the first button of the fourth category, which has just been hidden. The second
    // argument limits the search to visible categories.
    EXPECT_EQ(bar.FindByID(1300, TRUE), nullptr);
    EXPECT_NE(bar.FindByID(1300, FALSE), nullptr);
}

TEST_F(RibbonBarTest, VisibleContextCaptionsGiveOnePerContextAndAnswerTheCategoryCount) {
    // The context has the ID 7, and both categories below take it, so they stand under one common
    // caption.
    bar.SetContextCaption(L"Picture tools", 7, 2);
    auto* a = new CRuzaRibbonCategory(&bar, L"Format");
    a->SetContext(7, a->GetContextColor());
    auto* b = new CRuzaRibbonCategory(&bar, L"Arrange");
    b->SetContext(7, b->GetContextColor());
    bar.AddCategory(a);
    bar.AddCategory(b);
    CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*> captions;
    // Kept as it has always been: the count of categories.
    EXPECT_EQ(bar.GetVisibleContextCaptions(captions), 6);
    // The two categories share a context and give one caption. The count returned above is 6 all
    // the same, from the four categories of the fixture and the two added here.
    ASSERT_EQ(captions.GetSize(), 1);
    EXPECT_EQ(captions[0], bar.FindContextCaption(7));
    EXPECT_EQ(bar.FindContextCaption(8), nullptr);
}

// A look that keeps the title's rectangle the bar hands it.
class CTitleRectProbe : public CRuzaVisualManager {
    DECLARE_DYNCREATE(CTitleRectProbe)
public:
    // Draws nothing and keeps the rectangle. It goes to a static member because the look is
    // created from its runtime class, so the test holds no pointer to the object.
    void OnDrawRibbonCaption(CDC*, CRuzaRibbonBar*, CRect, CRect text) override { s_text = text; }
    static CRect s_text;
};
IMPLEMENT_DYNCREATE(CTitleRectProbe, CRuzaVisualManager)
CRect CTitleRectProbe::s_text;

// A context caption over its tabs, in the caption the bar draws: across
// its tabs in a wide frame; in a frame so narrow that the frame's buttons
// leave it room for no more than dots, it is left out.
TEST_F(RibbonBarTest, AContextCaptionTooNarrowForItsTextIsLeftOut) {
    frame.ModifyStyle(0, WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    bar.SetReplaceFrameCaption(TRUE);
    bar.SetContextCaption(L"Picture tools", 7, 2);
    const LPCTSTR names[] = {L"Format", L"Arrange"};
    for (LPCTSTR name : names) {
        auto* category = new CRuzaRibbonCategory(&bar, name);
        category->SetContext(7, 2);
        bar.AddCategory(category);
    }
    Relayout();
    const CRuzaBaseRibbonElement* caption = bar.FindContextCaption(7);
    ASSERT_NE(caption, nullptr);
    // The two new categories come after the four of the fixture, so their indices are 4 and 5. The
    // union of their tabs is the width the caption should span.
    CRect tabs = bar.GetCategory(4)->GetTab().GetLayoutRect();
    tabs.UnionRect(tabs, bar.GetCategory(5)->GetTab().GetLayoutRect());
    EXPECT_EQ(caption->GetLayoutRect().left, tabs.left);
    EXPECT_EQ(caption->GetLayoutRect().right, tabs.right);
    // Narrower frames until the caption is cut at the frame's buttons.
    CClientDC dc(&bar);
    // Measures with the font the bar itself reports, so the width can be compared with the caption
    // the bar laid out.
    CFont* old = dc.SelectObject(CFont::FromHandle((HFONT)bar.SendMessage(WM_GETFONT)));
    // The width of three letters and the dots is the least at which the caption still tells
    // anything. A narrower one has to be left out altogether.
    const int least = dc.GetTextExtent(L"Pic...").cx;
    dc.SelectObject(old);
    // Walks through 81 widths in steps of 5, down to the 300 at which the bar is still shown, so
    // the point where the caption gets too narrow is met on the way whatever the font.
    for (int cx = 700; cx >= 300; cx -= 5) {
        SCOPED_TRACE(cx);
        ResizeFrame(cx, 400);
        Relayout();
        const CRect rect = caption->GetLayoutRect();
        if (!rect.IsRectEmpty()) EXPECT_GE(rect.Width(), least);
    }
}

// The title goes beside the context captions where there is room, else
// before them, where there is more: not lost when the captions reach the
// frame's buttons.
TEST_F(RibbonBarTest, TheTitleTakesTheWiderRoomBesideTheContextCaptions) {
    frame.ModifyStyle(0, WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    frame.SetWindowText(L"Repair - damaged.pdf");
    // The probe becomes the look before the bar is laid out and painted, so the title's rectangle
    // from the painting below reaches it.
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CTitleRectProbe));
    bar.SetReplaceFrameCaption(TRUE);
    bar.SetContextCaption(L"Picture tools", 7, 2);
    for (LPCTSTR name : {L"Format", L"Arrange"}) {
        auto* category = new CRuzaRibbonCategory(&bar, name);
        category->SetContext(7, 2);
        bar.AddCategory(category);
    }
    const CRuzaBaseRibbonElement* caption = bar.FindContextCaption(7);
    // At 1200 there is more room to the right of the captions. At 400 the tabs of the context
    // reach towards the frame's buttons, and the room before them is the wider one.
    for (int cx : {1200, 400}) {
        SCOPED_TRACE(cx);
        ResizeFrame(cx, 400);
        Relayout();
        const CRect rect = caption->GetLayoutRect();
        ASSERT_FALSE(rect.IsRectEmpty());
        // Emptied before the painting. If the caption weren't painted at all, the rectangle stays
        // empty and the check fails, where an old value would have passed.
        CTitleRectProbe::s_text.SetRectEmpty();
        bar.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        const CRect text = CTitleRectProbe::s_text;
        ASSERT_FALSE(text.IsRectEmpty());
        if (cx == 1200)
            EXPECT_GE(text.left, rect.right);
        else
            EXPECT_LE(text.right, rect.left);
    }
}

TEST_F(RibbonBarTest, DrawMenuImageDrawsTheCommandsSmallImageCentredAndMapsThePseudoIds) {
    auto* copy = new CRuzaRibbonButton(57634, L"Copy", 2);
    bar.GetCategory(0)->GetPanel(0)->Add(copy);
    // Stands for the menu item whose image is wanted. Each case changes its ID alone, so this one
    // object serves all of them.
    CRuzaToolbarMenuButton item(57634, NULL, -1, L"Copy");
    HDC screen = ::GetDC(NULL);
    CDC dc;
    // The bitmap below is made to match the screen's DC and not this new one. A bitmap compatible
    // with a fresh memory DC would be monochrome, and the pixel colours could not be told apart.
    dc.Attach(::CreateCompatibleDC(screen));
    CBitmap bitmap;
    bitmap.Attach(::CreateCompatibleBitmap(screen, 40, 40));
    ::ReleaseDC(NULL, screen);
    CBitmap* old = dc.SelectObject(&bitmap);
    // A colour unlike the images' colours. A pixel that still has it after the call was not drawn
    // on.
    const COLORREF sentinel = RGB(1, 2, 3);
    struct Case {
        UINT id;
        CRect rect;
        BOOL drawn;
    };
    // The second case gives an ID that no button of the bar has, and an image is still drawn, so
    // the bar has to translate it first. The last three must return FALSE for a rectangle too
    // narrow and for IDs without an element.
    const Case cases[] = {
        {57634, CRect(0, 0, 24, 24), TRUE},
        {(UINT)-10003, CRect(0, 0, 24, 24), TRUE},
        {57634, CRect(0, 0, 12, 24), FALSE},  // does not fit
        {4242, CRect(0, 0, 24, 24), FALSE},   // no element
        {0, CRect(0, 0, 24, 24), FALSE},
    };
    for (const Case& c : cases) {
        dc.FillSolidRect(CRect(0, 0, 40, 40), sentinel);
        item.m_nID = c.id;
        EXPECT_EQ(bar.DrawMenuImage(&dc, &item, c.rect), c.drawn) << (int)c.id;
        if (c.drawn) {
            // A 16 pixel image centred in 24 leaves (24 - 16) / 2 = 4 on each side and covers 4 to
            // 19. The point (12, 12) lies within it and (2, 2) does not.
            EXPECT_NE(dc.GetPixel(12, 12), sentinel) << "the image in the centre";
            EXPECT_EQ(dc.GetPixel(2, 2), sentinel) << "a 16 x 16 image centred in 24 x 24";
        }
    }
    // The old bitmap goes back in first, because a bitmap can't be deleted while it is selected
    // into a DC.
    dc.SelectObject(old);
}

namespace {

// A button with a small icon that notes whether image scaling was on when it
// drew its menu image.
class CMenuImageWitness : public CRuzaRibbonButton {
public:
    CMenuImageWitness(UINT id, HICON icon) : CRuzaRibbonButton(id, icon, L"Find", TRUE) {}
    BOOL OnDrawMenuImage(CDC* pDC, CRect rect) override {
        // Notes the setting at the moment of drawing. Read after the call it would be on again, so
        // a test couldn't see from outside that it was off in between.
        scaling.push_back(GetGlobalData().imageScaling);
        return CRuzaRibbonButton::OnDrawMenuImage(pDC, rect);
    }
    std::vector<BOOL> scaling;
};

}  // namespace

TEST_F(RibbonBarTest, DrawMenuImageMeasuresAndDrawsWithoutImageScaling) {
    // At twice the DPI a 16 x 16 icon is still 16 x 16 in a menu: it fits
    // 24 x 24, and scaling is back on afterwards, drawn or not.
    HICON icon = ::CreateIcon(NULL, 16, 16, 1, 1, std::vector<BYTE>(32, 0xFF).data(), std::vector<BYTE>(32, 0).data());
    ASSERT_NE(icon, (HICON)NULL);
    auto* find = new CMenuImageWitness(57636, icon);
    bar.GetCategory(0)->GetPanel(0)->Add(find);
    CRuzaToolbarMenuButton item(57636, NULL, -1, L"Find");
    HDC screen = ::GetDC(NULL);
    CDC dc;
    dc.Attach(::CreateCompatibleDC(screen));
    CBitmap bitmap;
    bitmap.Attach(::CreateCompatibleBitmap(screen, 40, 40));
    ::ReleaseDC(NULL, screen);
    CBitmap* old = dc.SelectObject(&bitmap);
    CRuzaSystemData& sys = GetGlobalData();
    // The shared data serves the whole process, so both values are kept and put back at the end of
    // the test.
    const double savedScale = sys.dpiScale;
    const BOOL savedScaling = sys.imageScaling;
    // With scaling left on, the icon would count as 32 by 32 at this factor and not fit the 24 by
    // 24 rectangle. That the call below succeeds shows that the size was taken without scaling.
    sys.dpiScale = 2.0;
    sys.imageScaling = TRUE;
    EXPECT_TRUE(bar.DrawMenuImage(&dc, &item, CRect(0, 0, 24, 24)));
    EXPECT_EQ(find->scaling, (std::vector<BOOL>{FALSE}));
    EXPECT_TRUE(sys.imageScaling);
    EXPECT_FALSE(bar.DrawMenuImage(&dc, &item, CRect(0, 0, 12, 24))) << "does not fit";
    // The rectangle was found too narrow before any drawing, so the button was not called a second
    // time. The setting must still be restored on this early way out.
    EXPECT_EQ(find->scaling.size(), 1u);
    EXPECT_TRUE(sys.imageScaling);
    sys.dpiScale = savedScale;
    sys.imageScaling = savedScaling;
    dc.SelectObject(old);
}

// ---------------------------------------------------------------- application button

namespace {

// A bar whose frame may refuse the application menu (its popups).
// A look that counts the texts drawn on glass.
class CGlassTextProbe : public CRuzaVisualManager {
    DECLARE_DYNCREATE(CGlassTextProbe)
public:
    // Counts the call and reports the text as drawn, so nothing falls back to another way of
    // drawing it. The counter is static since the look is created from its runtime class.
    BOOL OnDrawTextOnGlass(CDC*, CString, CRect, DWORD, int, COLORREF) override {
        ++texts;
        return TRUE;
    }
    static int texts;
};
IMPLEMENT_DYNCREATE(CGlassTextProbe, CRuzaVisualManager)
int CGlassTextProbe::texts = 0;

// A look that fills the application button grey and gives the scenic
// text the colour asked.
class CScenicTextProbe : public CRuzaVisualManager {
    DECLARE_DYNCREATE(CScenicTextProbe)
public:
    void OnFillRibbonMainButton(CDC* pDC, CRuzaRibbonMainButton* button) override {
        // A middle grey that is neither of the two text colours nor a shadow colour used in the
        // test. Pixels of those colours inside the button can then come only from the text.
        pDC->FillSolidRect(button->GetRect(), RGB(0x90, 0x90, 0x90));
    }
    COLORREF GetRibbonScenicMainButtonTextColor(CRuzaRibbonMainButton*) override { return text; }
    static COLORREF text;
};
IMPLEMENT_DYNCREATE(CScenicTextProbe, CRuzaVisualManager)
COLORREF CScenicTextProbe::text = RGB(255, 255, 255);

// Adds an application button with a 32 by 32 image and a menu of two commands to the filled bar.
// The button and the category are handed over to the bar, so the fixture doesn't delete them.
class RibbonBarMainButton : public RibbonBarTest {
protected:
    void SetUp() override {
        RibbonBarTest::SetUp();
        if (HasFatalFailure()) return;
        main = new CRuzaRibbonMainButton;
        ribbontest::FillStrip(main->GetImage(), CSize(32, 32), 1);
        bar.SetApplicationButton(main, CSize(0, 0));
        auto* category = new CRuzaRibbonCategory(&bar, L"File");
        auto* panel = new CRuzaRibbonMainPanel;
        panel->Add(new CRuzaRibbonButton(4001, L"New"));
        panel->Add(new CRuzaRibbonButton(4002, L"Open"));
        category->AddPanel(panel);
        bar.SetMainCategory(category);
        Relayout();
    }
    CRuzaRibbonMainPanel* MainPanel() {
        // The cast holds because SetUp put a main panel first into this category. It no longer
        // does once a test has set another main category or none.
        return static_cast<CRuzaRibbonMainPanel*>(bar.GetMainCategory()->GetPanel(0));
    }
    // The button drawn alone on white over the bar's client area: the box
    // of the pixels that match.
    CRect DrawnBox(const std::function<bool(COLORREF)>& match, CRect within = CRect()) {
        // The bitmap is as large as the bar's client area and has the same origin, so the box
        // found can be compared directly with layout rectangles.
        CRect client;
        bar.GetClientRect(client);
        HDC screen = ::GetDC(NULL);
        CDC dc;
        dc.Attach(::CreateCompatibleDC(screen));
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.Width(), client.Height());
        ::ReleaseDC(NULL, screen);
        HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), bitmap);
        // White is the background, so a search for white would match nearly everything. A test
        // that looks for white has to limit the search with the second argument.
        dc.FillSolidRect(client, RGB(255, 255, 255));
        main->OnDraw(&dc);
        CRect seen;
        // Grows the box by a one pixel rectangle for each match inside the limit; an empty limit
        // means no limit. The box stays empty when nothing matches.
        for (int y = 0; y < client.Height(); ++y)
            for (int x = 0; x < client.Width(); ++x)
                if ((within.IsRectEmpty() || within.PtInRect(CPoint(x, y))) && match(dc.GetPixel(x, y)))
                    seen.UnionRect(seen, CRect(x, y, x + 1, y + 1));
        ::SelectObject(dc.GetSafeHdc(), old);
        ::DeleteObject(bitmap);
        return seen;
    }
    CRuzaRibbonMainButton* main = NULL;
};

}  // namespace

// The round button drops the menu from its centre, the menu's top band as
// high as half the button less 2; the scenic button's menu drops from its
// bottom less the caption's height, its band the caption's height less 1.
TEST_F(RibbonBarMainButton, APressOpensTheApplicationMenuWhereTheButtonsLookPutsItAndSetsThePanel) {
    // Runs through both looks with and without a caption drawn by the bar. The caption's height
    // enters the scenic numbers but not the round ones.
    for (const BOOL scenic : {FALSE, TRUE})
        for (const BOOL replace : {TRUE, FALSE}) {
            SCOPED_TRACE(testing::Message() << (scenic ? "scenic, " : "round, ")
                                            << (replace ? "caption replaced" : "own caption"));
            bar.SetScenicLook(scenic);
            bar.SetReplaceFrameCaption(replace);
            Relayout();
            ASSERT_EQ(bar.GetCaptionHeight() > 0, replace != FALSE);
            ASSERT_FALSE(main->GetLayoutRect().IsRectEmpty());
            ctltest::MouseMove(bar, main->GetLayoutRect().CenterPoint());
            ctltest::MouseDown(bar, main->GetLayoutRect().CenterPoint());
            ASSERT_TRUE(main->IsDroppedDown());
            CRuzaPopupMenu* popup = main->GetPopupMenu();
            ASSERT_NE(popup, nullptr);
            CRect popupRect;
            popup->GetWindowRect(popupRect);
            // The button's rectangle moved to the screen, because the popup's window rectangle is
            // given there.
            const CRect screen(ctltest::ToScreen(bar, main->GetLayoutRect().TopLeft()), main->GetLayoutRect().Size());
            const int caption = bar.GetCaptionHeight();
            EXPECT_EQ(popupRect.left, screen.left);
            // For a round button 40 high, say, the menu starts 20 below its top and the panel's
            // top band is 20 - 2 = 18. A scenic button under the frame's own caption has a caption
            // height of 0, so its menu starts at the button's last row.
            EXPECT_EQ(popupRect.top, scenic ? screen.bottom - caption - 1 : screen.CenterPoint().y);
            EXPECT_EQ(MainPanel()->GetMainButton(), main);
            EXPECT_EQ(MainPanel()->GetTopMargin(), scenic ? caption - 1 : screen.Height() / 2 - 2);
            // The press is ended and the menu closed and pumped away before the next combination,
            // which would otherwise start with a button that is already dropped down.
            ctltest::MouseUp(bar, main->GetLayoutRect().CenterPoint());
            main->ClosePopupMenu();
            ctltest::Pump();
        }
}

TEST_F(RibbonBarMainButton, AMenuThatCannotOpenIsNotRecordedAndTheButtonStays) {
    frame.refuseMenus = TRUE;
    // The frame turns the popup down, so opening fails late, after the popup was made. The button
    // must then have no popup recorded, or it would go on looking dropped down.
    EXPECT_FALSE(main->ShowMainMenu());
    EXPECT_FALSE(main->IsDroppedDown());
    EXPECT_EQ(main->GetPopupMenu(), nullptr);
    EXPECT_EQ(bar.GetApplicationButton(), main);
    // Without categories, or with an empty one, nothing opens either.
    frame.refuseMenus = FALSE;
    // Replaces the category from SetUp with one that has no panel. The next case takes the
    // category away altogether.
    bar.SetMainCategory(new CRuzaRibbonCategory(&bar, L"Empty"));
    EXPECT_FALSE(main->ShowMainMenu());
    bar.SetMainCategory(NULL);
    EXPECT_FALSE(main->ShowMainMenu());
}

TEST_F(RibbonBarMainButton, ADoubleClickClosesTheFrameUnlessScenicAndTheAccessibleNameIsKnown) {
    main->OnLButtonDblClk(main->GetLayoutRect().CenterPoint());
    // The command is posted and arrives with the pump. The frame records it and stays open, so the
    // second half of the test can go on with the same button.
    ctltest::Pump();
    ASSERT_EQ(frame.sysCommands.size(), 1u);
    EXPECT_EQ(frame.sysCommands[0], (WPARAM)SC_CLOSE);
    bar.SetScenicLook(TRUE);
    main->OnLButtonDblClk(main->GetLayoutRect().CenterPoint());
    ctltest::Pump();
    EXPECT_EQ(frame.sysCommands.size(), 1u) << "scenic: nothing";
    CRuzaAccessibilityData data;
    ASSERT_TRUE(main->GetAccData(&bar, data));
    EXPECT_EQ(data.m_strAccName, CString(L"Application menu"));
    EXPECT_EQ(data.m_nAccRole, ROLE_SYSTEM_BUTTONDROPDOWNGRID);
    EXPECT_NE(data.m_dwAccState & STATE_SYSTEM_HASPOPUP, 0u);
}

TEST_F(RibbonBarMainButton, TheScenicLookSizesTheButtonByItsTextAndDrawsIt) {
    bar.SetScenicLook(TRUE);
    main->SetScenicText(L"File");
    Relayout();
    // In the scenic look the size asked for as the image's is that of the text. Back in the round
    // look the text size is zero again and the 32 by 32 of the image strip counts.
    EXPECT_GT(main->GetScenicTextSize().cx, 0);
    EXPECT_EQ(main->GetImageSize(0), main->GetScenicTextSize());
    EXPECT_EQ(main->GetLayoutRect().top, bar.GetTabsRect().top) << "a flat button in the tab row";
    bar.SetScenicLook(FALSE);
    Relayout();
    EXPECT_EQ(main->GetScenicTextSize(), CSize(0, 0));
    EXPECT_EQ(main->GetImageSize(0), CSize(32, 32));
}

// The scenic text is drawn twice, a shadow one pixel right and down first:
// white over dark grey where the look's text is white; where the look's
// fill is light and its text dark, that text over a white shadow.
TEST_F(RibbonBarMainButton, TheScenicTextHasItsShadowWhateverTheLooksTextColour) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CScenicTextProbe));
    bar.SetScenicLook(TRUE);
    main->SetScenicText(L"File");
    Relayout();
    const CRect button = main->GetLayoutRect();
    struct Case {
        COLORREF text, shadow;
    };
    // In the first case white text gets the shadow 0x64 grey, in the second dark blue text gets a
    // white one.
    for (const Case c : {Case{RGB(255, 255, 255), RGB(0x64, 0x64, 0x64)}, Case{RGB(0, 0, 128), RGB(255, 255, 255)}}) {
        SCOPED_TRACE(testing::Message() << std::hex << c.text);
        CScenicTextProbe::text = c.text;
        // Limited to the button, where the look has filled everything grey. Without the limit the
        // white background around the button would count as text or as shadow.
        const CRect face = DrawnBox([&](COLORREF p) { return p == c.text; }, button);
        const CRect shadow = DrawnBox([&](COLORREF p) { return p == c.shadow; }, button);
        ASSERT_FALSE(face.IsRectEmpty()) << "the text";
        ASSERT_FALSE(shadow.IsRectEmpty()) << "the shadow";
        EXPECT_TRUE(button.PtInRect(face.CenterPoint()));
        // The shadow is drawn first and partly covered by the text, but its right and bottom edges
        // stay visible. The lower right corners are therefore compared and not the upper left
        // ones, which the text may hide.
        EXPECT_EQ(shadow.BottomRight(), face.BottomRight() + CPoint(1, 1));
    }
    CRuzaVisualManager::SetDefaultManager(NULL);
}

// While the layer draws on glass, the scenic text goes on glass only with
// both of the bar's glass-text flags; the glass drawing is kept after it.
TEST_F(RibbonBarMainButton, TheScenicTextGoesOnGlassOnlyWithBothGlassTextFlags) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CGlassTextProbe));
    bar.SetScenicLook(TRUE);
    main->SetScenicText(L"File");
    Relayout();
    struct Case {
        BOOL caption, button, glass;
    };
    for (const Case c : {Case{FALSE, FALSE, FALSE}, Case{TRUE, FALSE, FALSE}, Case{FALSE, TRUE, FALSE},
                         Case{TRUE, TRUE, TRUE}}) {
        SCOPED_TRACE(c.caption * 10 + c.button);
        bar.SetGlassText(c.caption, c.button);
        CGlassTextProbe::texts = 0;
        {
            // Turns the layer's glass drawing on for this block only. The object's end restores it
            // before the count is looked at.
            CRuzaDrawOnGlass glass(TRUE);
            // Matches no pixel, as only the drawing matters here. The helper serves to draw the
            // button once into a memory DC.
            DrawnBox([](COLORREF) { return false; });
            EXPECT_TRUE(CRuzaToolBarImages::IsDrawOnGlass());
        }
        EXPECT_EQ(CGlassTextProbe::texts > 0, c.glass != FALSE);
    }
    CRuzaVisualManager::SetDefaultManager(NULL);
}

TEST_F(RibbonBarMaximize, CommandUpdateLeavesCaptionButtonsEnabledAndDisablesCommandsWithoutHandlers) {
    CWnd* child = CWnd::FromHandle(MakeChild(WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    bar.SetMaximizeMode(TRUE, child);
    auto* orphan = new CRuzaRibbonButton(4242, L"No handler");
    ASSERT_TRUE(bar.AddToTabs(orphan));
    // TRUE asks for commands without a handler to be disabled. The frame has none for 4242, but
    // the caption buttons are system commands and have to stay usable although no handler exists
    // for them either.
    bar.OnUpdateCmdUI(&frame, TRUE);
    for (int i = 0; i < bar.GetTabRowGroup().GetCount(); ++i) {
        CRuzaBaseRibbonElement* element = bar.GetTabRowGroup().GetButton(i);
        EXPECT_EQ(element->IsDisabled(), element == orphan) << element->GetID();
    }
}

// ---------------------------------------------------------------- key tips and keys

namespace {

class CRibbonBarLayeredLook : public CRuzaVisualManager {
    DECLARE_DYNCREATE(CRibbonBarLayeredLook)
public:
    BOOL IsLayeredRibbonKeyTip() const override { return TRUE; }
};
IMPLEMENT_DYNCREATE(CRibbonBarLayeredLook, CRuzaVisualManager)

// A button whose key runs an action of the test.
class CRibbonBarKeyButton : public CRuzaRibbonButton {
public:
    // The key is set at construction, so the button has its key tip text from the moment it is
    // added to the bar.
    CRibbonBarKeyButton(UINT id, LPCTSTR text, LPCTSTR keys) : CRuzaRibbonButton(id, text, 0) { SetKeys(keys); }
    BOOL OnKey(BOOL menuKey) override {
        ++keyed;
        // An action set by a test replaces the usual handling, and its result decides whether
        // key-tip mode ends. Without one the button runs its command as usual.
        if (onKey) return onKey();
        return CRuzaRibbonButton::OnKey(menuKey);
    }
    int keyed = 0;
    std::function<BOOL()> onKey;
};

// The tabs get the keys H, N, P and W. The elements get a letter for the panel and a number for
// the place in it, so the second button of the second panel is B2, and the three buttons of one
// panel share their first letter.
class RibbonBarKeys : public RibbonBarTest {
protected:
    void SetUp() override {
        RibbonBarTest::SetUp();
        if (HasFatalFailure()) return;
        const LPCTSTR keys[] = {L"H", L"N", L"P", L"W"};
        for (int c = 0; c < 4; ++c) {
            bar.GetCategory(c)->GetTab().SetKeys(keys[c]);
            for (int p = 0; p < 3; ++p)
                for (int i = 0; i < 3; ++i) {
                    CString k;
                    k.Format(L"%c%d", L'A' + p, i + 1);
                    bar.GetCategory(c)->GetPanel(p)->GetElement(i)->SetKeys(k);
                }
        }
        // Keys go to the window with the focus. The frame has to hold it for Alt and F10 to reach
        // the ribbon through the frame.
        frame.SetFocus();
        ctltest::Pump();
    }
    // The bar's list may also hold key tips that are hidden because they don't match the first
    // letter typed. Only those with a visible window are returned.
    std::vector<CRuzaRibbonKeyTip*> Shown() const {
        std::vector<CRuzaRibbonKeyTip*> shown;
        for (INT_PTR i = 0; i < bar.GetKeyTips().GetSize(); ++i)
            if (bar.GetKeyTips()[i]->GetSafeHwnd() != NULL && bar.GetKeyTips()[i]->IsWindowVisible())
                shown.push_back(bar.GetKeyTips()[i]);
        return shown;
    }
    // Presses without releasing, so a test can hold the key while it advances the clock.
    static void KeyDown(WORD vk) {
        TavKeyInput(vk, TRUE);
        ctltest::Pump();
    }
    static void KeyUp(WORD vk) {
        TavKeyInput(vk, FALSE);
        ctltest::Pump();
    }
};

}  // namespace

TEST_F(RibbonBarKeys, AltHeld200msShowsTheTopLevelKeyTipsAndATabsKeyShowsItsCategorysLevel) {
    KeyDown(VK_MENU);
    ctltest::Advance(150);
    EXPECT_EQ(bar.GetKeyTipLevel(), -1) << "not before 200 ms";
    // A held key sends further key-down messages. The time already waited must count: 150 + 80 =
    // 230 ms is past the 200, while a timer started anew would have reached only 80.
    KeyDown(VK_MENU);  // the held key repeats: the timer goes on
    ctltest::Advance(80);
    EXPECT_EQ(bar.GetKeyTipLevel(), 0);
    ASSERT_EQ(Shown().size(), 4u) << "one per tab";
    EXPECT_TRUE(Tab(0).IsFocused()) << "the active tab";
    for (CRuzaRibbonKeyTip* tip : Shown()) {
        EXPECT_NE(tip->GetExStyle() & WS_EX_TOPMOST, 0u);
        EXPECT_EQ(tip->GetParent(), nullptr) << "owner-less";
        EXPECT_EQ(tip->GetExStyle() & WS_EX_LAYERED, 0u);
    }
    EXPECT_NE(::GetFocus(), Shown()[0]->GetSafeHwnd()) << "key tips never take the focus";
    KeyUp(VK_MENU);
    EXPECT_EQ(bar.GetKeyTipLevel(), 0) << "they stay for typing";

    ctltest::Key('N');
    EXPECT_EQ(bar.GetActiveCategory(), bar.GetCategory(1));
    EXPECT_EQ(bar.GetKeyTipLevel(), 1);
    EXPECT_EQ(bar.GetKeyTipTarget(), bar.GetCategory(1));
    // Three panels of three buttons give nine key tips, and the tabs' own are gone at this level.
    EXPECT_EQ(Shown().size(), 9u) << "its elements";
    // Two letters: B then 2 runs the Font panel's second command.
    ctltest::Key('B');
    EXPECT_EQ(bar.GetFirstKeyTipLetter(), L'B');
    // B1, B2 and B3 remain after the first letter, the other six are hidden.
    EXPECT_EQ(Shown().size(), 3u);
    ctltest::Key('2');
    ctltest::Pump();
    ASSERT_EQ(frame.commands.size(), 1u);
    // The second category, second panel and second button give 1000 + 100 + 10 + 1 = 1111.
    EXPECT_EQ(frame.commands[0], 1111u);
    EXPECT_EQ(bar.GetKeyTipLevel(), -1) << "the command ended key-tip mode";
    EXPECT_TRUE(bar.GetKeyTips().IsEmpty());
    EXPECT_EQ(::GetFocus(), frame.GetSafeHwnd());
}

TEST_F(RibbonBarKeys, EscapeGoesBackALevelThenOut) {
    // A null target stands for the top level with the tabs' keys; a category or a panel as target
    // gives the level of its elements.
    ASSERT_TRUE(bar.ShowKeyTips(NULL, TRUE));
    ASSERT_TRUE(bar.ProcessKey('P'));
    EXPECT_EQ(bar.GetKeyTipLevel(), 1);
    ctltest::Key(VK_ESCAPE);
    EXPECT_EQ(bar.GetKeyTipLevel(), 0);
    EXPECT_EQ(Shown().size(), 4u);
    ctltest::Key(VK_ESCAPE);
    EXPECT_EQ(bar.GetKeyTipLevel(), -1);
    EXPECT_TRUE(bar.GetKeyTips().IsEmpty());
}

TEST_F(RibbonBarKeys, ATabsKeyActivatesItsCategoryShowsItsKeyTipsAndFocusesTheBar) {
    CRuzaRibbonTab& tab = bar.GetCategory(2)->GetTab();
    // The result says whether the mode is over. A tab's key only leads to the next level, so it
    // answers FALSE, while a command's key would end the mode.
    EXPECT_FALSE(tab.OnKey(FALSE)) << "key-tip mode goes on";
    EXPECT_EQ(bar.GetActiveCategory(), bar.GetCategory(2));
    EXPECT_EQ(bar.GetKeyTipLevel(), 1);
    EXPECT_EQ(bar.GetKeyTipTarget(), bar.GetCategory(2));
    EXPECT_EQ(::GetFocus(), bar.GetSafeHwnd());
    // Ends the mode before the test does, so no key tip windows outlive it.
    bar.DeactivateKeyboardFocus(FALSE);
}

TEST_F(RibbonBarKeys, AltTappedAndF10MoveTheFocusBetweenFrameAndRibbonShiftF10DoesNot) {
    struct Step {
        WORD vk;
        BOOL shift;
        BOOL ribbonFocused;
    };
    // The steps build on each other, as each starts with the focus where the last one left it: Alt
    // to the ribbon and back, F10 to the ribbon and back. Shift+F10 then has to leave the focus on
    // the frame.
    const Step steps[] = {{VK_MENU, FALSE, TRUE}, {VK_MENU, FALSE, FALSE}, {VK_F10, FALSE, TRUE},
                          {VK_F10, FALSE, FALSE}, {VK_F10, TRUE, FALSE}};
    for (const Step& step : steps) {
        if (step.shift) KeyDown(VK_SHIFT);
        KeyDown(step.vk);
        // 50 ms is below the 200 after which Alt shows key tips, so the release counts as a tap
        // and moves the focus. The level checked below must still be -1.
        ctltest::Advance(50);  // a tap: shorter than the key-tip timer
        KeyUp(step.vk);
        if (step.shift) KeyUp(VK_SHIFT);
        EXPECT_EQ(::GetFocus() == bar.GetSafeHwnd(), step.ribbonFocused) << step.vk << " " << step.shift;
        EXPECT_EQ(bar.GetKeyTipLevel(), -1);
    }
}

TEST_F(RibbonBarKeys, TwoLetterKeyTipsNarrowAndAOneLetterKeyTipFirstRunsAtOnce) {
    struct Case {
        std::vector<const wchar_t*> keys;
        std::vector<WORD> typed;
        int runs;     // index of the button that ran
        size_t shownAfterFirst;
    };
    // The first key that matches decides, in the order of the buttons. With FP first, F narrows
    // the list to FP and FN; with the plain F first, F runs that button at once and no second
    // letter is needed.
    const Case cases[] = {
        {{L"FP", L"FN", L"F"}, {'F', 'N'}, 1, 2},
        {{L"F", L"FP", L"FN"}, {'F'}, 0, 0},
        {{L"fp", L"fn"}, {'F', 'P'}, 0, 2},  // lower-case keys match upper-case keys
        {{L"", L"!", L"Q"}, {'Q'}, 2, 0},
    };
    for (const Case& c : cases) {
        // The buttons of the case before are removed with their key tips' elements, so the row
        // holds only those of this case.
        bar.GetTabRowGroup().RemoveAll();
        std::vector<CRibbonBarKeyButton*> buttons;
        for (size_t i = 0; i < c.keys.size(); ++i) {
            auto* button = new CRibbonBarKeyButton(6000 + (UINT)i, L"Quick", c.keys[i]);
            ASSERT_TRUE(bar.AddToTabs(button));
            buttons.push_back(button);
        }
        bar.SetRecalcPending(TRUE);
        frame.commands.clear();
        ASSERT_TRUE(bar.ShowKeyTips(NULL, TRUE));
        EXPECT_TRUE(bar.ProcessKey(c.typed[0]));
        if (c.typed.size() > 1) {
            EXPECT_EQ(Shown().size(), c.shownAfterFirst);

            EXPECT_TRUE(bar.ProcessKey(c.typed[1]));
        }
        ctltest::Pump();
        // One run for the button expected and none for the others, so a key that ran two buttons
        // would fail here too.
        for (size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(buttons[i]->keyed, (int)i == c.runs ? 1 : 0) << i;
        bar.DeactivateKeyboardFocus(FALSE);
    }
    // Keys that match nothing, and every other key code, do nothing harmful.
    bar.GetTabRowGroup().RemoveAll();
    ASSERT_TRUE(bar.ShowKeyTips(NULL, TRUE));
    // Tries all codes but those of the four tabs. Escape is among them, so going back a level
    // isn't done by ProcessKey, and the level stays 0 throughout.
    for (int vk = 0; vk < 256; ++vk)
        if (vk != 'H' && vk != 'N' && vk != 'P' && vk != 'W') bar.ProcessKey(vk);
    EXPECT_EQ(bar.GetKeyTipLevel(), 0) << "not stuck, not left";
    bar.DeactivateKeyboardFocus(FALSE);
    EXPECT_EQ(bar.GetKeyTipLevel(), -1);
}

TEST_F(RibbonBarKeys, KeyTipsStayInsideTheWorkAreaOfTheirMonitor) {
    // Two monitors side by side. The first loses 40 pixels at its bottom to the work area and the
    // second 40 at its top.
    const RECT monitors[] = {{0, 0, 1000, 800}, {1000, 0, 1600, 800}};
    const RECT work[] = {{0, 0, 1000, 760}, {1000, 40, 1600, 800}};
    ASSERT_TRUE(TavSetMonitors(2, monitors, work));
    struct Case {
        CPoint frameAt;
        CRect area;
    };
    // A frame over the first monitor's right edge, and one above the
    // second's work area.
    const Case cases[] = {{CPoint(-300, 300), CRect(work[0])}, {CPoint(1100, 0), CRect(work[1])}};
    // At x -300 the 1200 wide frame covers -300 to 900, so its first tabs lie left of the first
    // monitor. At y 0 on the second monitor the tabs are near or above the work area's top at 40.
    // Both need key tips moved to where they can be seen.
    for (const Case& c : cases) {
        frame.SetWindowPos(NULL, c.frameAt.x, c.frameAt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ctltest::Pump();
        ASSERT_TRUE(bar.ShowKeyTips(NULL, TRUE));
        for (CRuzaRibbonKeyTip* tip : Shown()) {
            CRect rect;
            tip->GetWindowRect(rect);
            CRect inside;
            // The part inside the area has to equal the whole rectangle. An overlap alone would
            // also be true for a key tip that is cut off.
            EXPECT_TRUE(inside.IntersectRect(rect, c.area) && inside == rect) << rect.left << "," << rect.top;
        }
        bar.DeactivateKeyboardFocus(FALSE);
    }
    // Gives back the usual monitors, as the setting holds for the whole process.
    TavSetMonitors(0, NULL, NULL);
}

// The key tip hangs from the name's line as measured from the tab's top,
// 2 pixels above its bottom, whatever extra tab height the look adds.
TEST_F(RibbonBarKeys, ATabsKeyTipStartsTwoPixelsAboveTheBottomOfItsNameLineCentredOnTheTab) {
    for (const everylook::Look& look : everylook::kLooks) {
        SCOPED_TRACE(look.name);
        CRuzaVisualManager::SetDefaultManager(look.look);
        Relayout();
        // The focus is put back on the frame in each round, since the look before may have left it
        // elsewhere when its key tips ended.
        frame.SetFocus();
        ctltest::Pump();
        ASSERT_TRUE(bar.ShowKeyTips(NULL, TRUE));
        CClientDC dc(&bar);
        CFont* old = dc.SelectObject(&GetGlobalData().fontRegular);
        int tabs = 0;
        for (CRuzaRibbonKeyTip* tip : Shown()) {
            auto* tab = DYNAMIC_DOWNCAST(CRuzaRibbonTab, tip->GetElement());
            if (tab == nullptr) continue;
            ++tabs;
            const CRect rect = tab->GetRect();
            CRect line = rect;
            dc.DrawText(tab->GetParentCategory()->GetDisplayName(TRUE), line, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
            CRect tipRect;
            tip->GetWindowRect(tipRect);
            bar.ScreenToClient(tipRect);
            EXPECT_EQ(tipRect.top, line.bottom - 2);
            // One pixel is allowed because the halves of odd widths are rounded.
            EXPECT_LE(std::abs(tipRect.CenterPoint().x - rect.CenterPoint().x), 1);
        }
        dc.SelectObject(old);
        // Key tips of other elements are passed over in the loop. The count makes sure that it did
        // look at all four tabs.
        EXPECT_EQ(tabs, 4);
        bar.DeactivateKeyboardFocus(FALSE);
    }
    CRuzaVisualManager::SetDefaultManager(NULL);
}

TEST_F(RibbonBarKeys, ADisabledElementsKeyTipIsHalfTransparentWhenTheLookAsks) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRibbonBarLayeredLook));
    CRuzaBaseRibbonElement* disabled = bar.GetCategory(0)->GetPanel(0)->GetElement(0);
    disabled->SetState(CRuzaBaseRibbonElement::StateDisabled, TRUE);
    ASSERT_TRUE(bar.ShowKeyTips(bar.GetCategory(0), TRUE));
    BOOL seen = FALSE;
    for (CRuzaRibbonKeyTip* tip : Shown()) {
        const BOOL layered = (tip->GetExStyle() & WS_EX_LAYERED) != 0;
        // Only the disabled element's key tip may be a layered window, although the look allows it
        // for all of them.
        EXPECT_EQ(layered, tip->GetElement() == disabled);
        if (!layered) continue;
        seen = TRUE;
        BYTE alpha = 0;
        DWORD flags = 0;
        ASSERT_TRUE(::GetLayeredWindowAttributes(tip->GetSafeHwnd(), NULL, &alpha, &flags));
        // 128 of 255 is about one half.
        EXPECT_EQ(alpha, 128);
    }
    // Without this the test would pass if no key tip had been layered at all.
    EXPECT_TRUE(seen);
    bar.DeactivateKeyboardFocus(FALSE);
}

TEST_F(RibbonBarKeys, KeyTipsGoWithTheirElementsAndPopups) {
    // Caption buttons removed under their key tips.
    CWnd child;
    ASSERT_TRUE(child.CreateEx(0, AfxRegisterWndClass(0), L"child", WS_CHILD | WS_SYSMENU | WS_MINIMIZEBOX,
                               CRect(0, 300, 200, 400), &frame, 0x3FE));
    bar.SetMaximizeMode(TRUE, &child);
    // All caption buttons get the same letter, so one key is enough to see afterwards whether any
    // of their key tips is left.
    for (int i = 0; i < bar.GetTabRowGroup().GetCount(); ++i) bar.GetTabRowGroup().GetButton(i)->SetKeys(L"Z");
    Relayout();
    ASSERT_TRUE(bar.ShowKeyTips(NULL, TRUE));
    const INT_PTR withButtons = bar.GetKeyTips().GetSize();
    bar.SetMaximizeMode(FALSE);
    // The child has a system menu and a minimize box, which makes two buttons, Minimize and Close.
    // Their key tips have to go with them, as they point to the elements.
    EXPECT_EQ(bar.GetKeyTips().GetSize(), withButtons - 2);
    EXPECT_FALSE(bar.ProcessKey('Z'));
    bar.DeactivateKeyboardFocus(FALSE);
    // The child is on the stack, so its window is destroyed here before the object goes out of
    // scope and before the frame is taken down.
    child.DestroyWindow();

    // A popup closed under its key tips: minimized, a tab's key opens its
    // category in a popup with its elements' key tips.
    bar.ToggleMinimized();
    Relayout();
    ASSERT_TRUE(bar.ShowKeyTips(NULL, TRUE));
    ASSERT_TRUE(bar.ProcessKey('N'));
    CRuzaPopupMenu* popup = Tab(1).GetPopupMenu();
    ASSERT_NE(popup, nullptr);
    // The popup shows its key tips at its first idle-time update (the
    // frame's, which disables commands without a handler).
    CWinApp idle;
    // The flag is on only for this one idle pass, so that the update treats commands as it would
    // in a running program. The fixture's frame has it off otherwise.
    frame.m_bAutoMenuEnable = TRUE;
    idle.OnIdle(0);
    frame.m_bAutoMenuEnable = FALSE;
    EXPECT_EQ(bar.GetKeyTipLevel(), 1);
    EXPECT_EQ(Shown().size(), 9u);
    Tab(1).ClosePopupMenu();
    ctltest::Pump();
    // The elements of the popup are gone, so their first letter must match nothing and not reach
    // into a deleted element.
    EXPECT_FALSE(bar.ProcessKey('A'));
    EXPECT_TRUE(bar.GetKeyTips().IsEmpty()) << "dropped with their popup";
    bar.DeactivateKeyboardFocus(FALSE);
}

TEST_F(RibbonBarKeys, AKeyTipWhoseActionRebuildsTheKeyTipsIsNotUsedAfterwards) {
    auto* button = new CRibbonBarKeyButton(6100, L"Rebuild", L"R");
    button->onKey = [this]() {
        // Showing the key tips again deletes the whole list, including the one whose key is being
        // handled. The bar must therefore take all it needs from it before the action is called.
        bar.ShowKeyTips(NULL, FALSE);  // deletes the key tip being run
        return FALSE;
    };
    ASSERT_TRUE(bar.AddToTabs(button));
    bar.SetRecalcPending(TRUE);
    ASSERT_TRUE(bar.ShowKeyTips(NULL, TRUE));
    EXPECT_TRUE(bar.ProcessKey('R'));
    EXPECT_EQ(button->keyed, 1);
    EXPECT_EQ(bar.GetKeyTipLevel(), 0);
    // The four tabs and the new button in the tab row.
    EXPECT_EQ(Shown().size(), 5u);
    // And one that deletes its own category.
    auto* remover = new CRibbonBarKeyButton(6101, L"Remove", L"Y");
    bar.GetCategory(0)->GetPanel(0)->Add(remover);
    // This goes further than the first case: the button, its category and the target of the key
    // tips are deleted inside the call. The bar must be left without key tips, which the A that
    // follows checks.
    remover->onKey = [this]() {
        bar.RemoveCategory(0);
        return FALSE;
    };
    ASSERT_TRUE(bar.ShowKeyTips(bar.GetCategory(0), TRUE));
    EXPECT_TRUE(bar.ProcessKey('Y'));
    EXPECT_EQ(bar.GetCategoryCount(), 3);
    EXPECT_FALSE(bar.ProcessKey('A'));
    bar.DeactivateKeyboardFocus(FALSE);
}

TEST_F(RibbonBarKeys, KeyTipsDoNotStartInAFrameTooSmallOrWhenDisabled) {
    bar.CheckFrameSize(200, 200);
    EXPECT_FALSE(bar.ShowKeyTips(NULL, TRUE));
    // The frame's own size never changed; the bar is only told that it did. With it shown again,
    // the next refusal can come only from the switch for key tips.
    bar.CheckFrameSize(1200, 600);
    bar.EnableKeyTips(FALSE);
    EXPECT_FALSE(bar.ShowKeyTips(NULL, TRUE));
    // Handled means that the key goes no further, even though nothing will be shown. The 300 ms
    // after it are longer than the 200 of the timer, which must not have been started.
    EXPECT_TRUE(bar.OnSysKeyDown(&frame, VK_MENU, 0)) << "reported as handled";
    ctltest::Advance(300);
    EXPECT_EQ(bar.GetKeyTipLevel(), -1);
}

// ---------------------------------------------------------------- panel keys in popups

namespace {

// Adds a popup of four commands with the IDs 7000 to 7003 and the keys A to D, opened from the bar
// as a menu.
class RibbonBarPanelKeys : public RibbonBarKeys {
protected:
    // A menu of four commands opened from the bar; its panel.
    CRuzaRibbonPanel* OpenMenu() {
        CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*> items;
        for (UINT i = 0; i < 4; ++i) {
            CString text;
            text.Format(L"&%c command", L'A' + i);
            auto* item = new CRuzaRibbonButton(7000 + i, text);
            item->SetKeys(CString((wchar_t)(L'A' + i)));
            item->SetParentRibbonBar(&bar);
            // The menu gets the buttons as a list, and the fixture keeps them to delete them in
            // TearDown, once the menu's window is gone.
            owned.push_back(item);
            items.Add(item);
        }
        menu = new CRuzaRibbonPanelMenu(&bar, items, FALSE);
        const CPoint at = ctltest::ToScreen(bar, CPoint(100, bar.GetTabsRect().bottom));
        // After a failed Create there is no window to delete the menu, so it is deleted here. Once
        // it has a window, the menu goes with that window.
        if (!menu->Create(&bar, at.x, at.y, (HMENU)NULL)) {
            delete menu;
            menu = NULL;
            return NULL;
        }
        menuWnd = menu->GetSafeHwnd();
        ctltest::Pump();
        return menu->GetRibbonMenuBar().GetPanel();
    }
    void TearDown() override {
        // A test may already have closed the menu, and then the pointer is no longer valid. So the
        // window handle is asked and the pointer used only if the window still exists.
        if (::IsWindow(menuWnd)) menu->DestroyWindow();
        ctltest::Pump();
        for (CRuzaRibbonButton* item : owned) delete item;
        RibbonBarKeys::TearDown();
    }
    // The index of the highlighted element, or -1 for none. Tests use it to follow where the keys
    // have moved the highlight.
    static int Index(CRuzaRibbonPanel* panel) {
        for (int i = 0; i < panel->GetCount(); ++i)
            if (panel->GetElement(i)->IsHighlighted()) return i;
        return -1;
    }
    CRuzaRibbonPanelMenu* menu = NULL;
    HWND menuWnd = NULL;
    std::vector<CRuzaRibbonButton*> owned;
};

}  // namespace

TEST_F(RibbonBarPanelKeys, SearchNavigationWalksOnlyTheResultsAndDoesNotWrapOtherwiseTheMenuWraps) {
    CRuzaRibbonPanel* panel = OpenMenu();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->GetCount(), 4);
    struct Case {
        BOOL search;
        std::vector<int> walk;  // highlighted index after each VK_DOWN
    };
    // Five steps down from no highlight go through all four commands and back to the first. In
    // search mode the results are 0 and 2, and a further step stays at 2.
    const Case cases[] = {{FALSE, {0, 1, 2, 3, 0}}, {TRUE, {0, 2, 2}}};
    for (const Case& c : cases) {
        // Takes the highlight away, so that both walks begin before the first element.
        panel->SetFocused(NULL);
        CRuzaRibbonPanelTestPeer::SetSearchNavigation(*panel, c.search);
        // Elements 0 and 2 are marked as results in both cases. In the first case search
        // navigation is off, so the marks must not make any difference to the walk.
        for (int i = 0; i < 4; ++i)
            if (i % 2 == 0) panel->GetElement(i)->SetSearchResultMode();
        for (size_t step = 0; step < c.walk.size(); ++step) {
            panel->OnKey(VK_DOWN);
            EXPECT_EQ(Index(panel), c.walk[step]) << c.search << " step " << step;
        }
    }
}

TEST_F(RibbonBarPanelKeys, EnterOnAPopupCommandEndsKeyTipModeRunsItAndGivesTheFrameTheFocus) {
    CRuzaRibbonPanel* panel = OpenMenu();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(bar.ShowKeyTips(panel, FALSE));
    EXPECT_EQ(bar.GetKeyTipLevel(), 1);
    EXPECT_EQ(Shown().size(), 4u);
    // End goes to the last command, index 3, whose ID is 7003.
    panel->OnKey(VK_END);
    ASSERT_EQ(Index(panel), 3);
    EXPECT_TRUE(panel->OnKey(VK_RETURN));  // the popup and the panel go here
    ctltest::Pump();
    EXPECT_FALSE(::IsWindow(menuWnd));
    EXPECT_EQ(bar.GetKeyTipLevel(), -1);
    ASSERT_EQ(frame.commands.size(), 1u);
    EXPECT_EQ(frame.commands[0], 7003u);
    EXPECT_EQ(::GetFocus(), frame.GetSafeHwnd());
}

TEST_F(RibbonBarPanelKeys, APopupsKeyTipsFollowItsElementsWhenItLaysThemOutAgain) {
    CRuzaRibbonPanel* panel = OpenMenu();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(bar.ShowKeyTips(panel, FALSE));
    CRuzaBaseRibbonElement* second = panel->GetElement(1);
    auto tipOf = [&](CRuzaBaseRibbonElement* element) {
        CRect rect;
        for (CRuzaRibbonKeyTip* tip : Shown())
            if (tip->GetElement() == element) tip->GetWindowRect(rect);
        // Stays empty when no visible key tip belongs to the element, which the check on the first
        // call would catch.
        return rect;
    };
    const CRect before = tipOf(second);
    ASSERT_FALSE(before.IsRectEmpty());
    const int elementTop = second->GetRect().top;
    // A separator above it: it moves down.
    ASSERT_TRUE(panel->InsertSeparator(0));
    menu->GetRibbonMenuBar().InvalidateLayout();
    menu->GetRibbonMenuBar().AdjustLocations();
    // The key tip must move by the same distance as its element, whatever the height of a
    // separator is in the current look.
    const int moved = second->GetRect().top - elementTop;
    ASSERT_GT(moved, 0);
    EXPECT_EQ(tipOf(second).top - before.top, moved);
}

TEST(RibbonBarInASmallFrame, ABarCreatedInAFrameTooSmallIsHiddenFromTheStart) {
    CRibbonBarTestFrame frame;
    // 280 by 240 is below both limits. The frame has this size before the bar exists, so no change
    // of size comes later to make the bar check it.
    ASSERT_TRUE(frame.Create(NULL, _T("small"), WS_POPUP | WS_VISIBLE, CRect(0, 0, 280, 240)));
    CRuzaRibbonBar bar;
    ASSERT_TRUE(bar.Create(&frame));
    EXPECT_NE(bar.GetHideFlags() & CRuzaRibbonBar::kHideTooSmall, 0u);
    EXPECT_EQ(bar.CalcFixedLayout(FALSE, TRUE).cy, 0);
    // Both objects are on the stack, and their windows are destroyed by hand, the bar's before
    // that of the frame it belongs to.
    bar.DestroyWindow();
    frame.DestroyWindow();
    ctltest::Pump();
}

// ---------------------------------------------------------------- edits on the bar

namespace {

class RibbonBarEdit : public ribbontest::RibbonPopupTest {
protected:
    void SetUp() override {
        RibbonPopupTest::SetUp();
        auto* panel = new CRuzaRibbonPanel(L"Font");
        category->AddPanel(panel);
        edit = new CRuzaRibbonEdit(41, 120, L"Size", -1);
        ASSERT_TRUE(panel->Add(edit));
        // Gives the edit a rectangle directly, without a layout of the category. The call after it
        // makes the edit follow its new rectangle, and only then is its control there to be used.
        Place(*edit, CRect(10, 10, 210, 34));
        CClientDC dc(&bar);
        edit->OnAfterChangeRect(&dc);
        ctltest::Pump();
        ASSERT_NE(edit->GetEditCtrl(), nullptr);
    }
    void TearDown() override {
        // The control is a child window of the bar and is taken away before the base class
        // destroys the bar and the panel that owns the edit.
        edit->DestroyCtrl();
        RibbonPopupTest::TearDown();
    }
    // Zero means that the item can be chosen. An item that is not in the menu gives all bits set
    // and so counts as disabled here.
    static UINT State(HMENU menu, UINT id) { return ::GetMenuState(menu, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED); }
    CRuzaRibbonEdit* edit = NULL;  // the panel owns it
};

}  // namespace

TEST_F(RibbonBarEdit, TheEditContextMenuFollowsTheSelectionReadOnlyAndClipboardAndRunsItsCommands) {
    CRuzaRibbonEditCtrl* box = edit->GetEditCtrl();
    box->SetWindowText(L"12345");
    struct Case {
        int from, to;
        BOOL readOnly;
        BOOL cut, copy, selectAll;
    };
    // Without a selection there is nothing to cut or copy. A read-only box still lets its
    // selection be copied, but not cut.
    const Case cases[] = {
        {0, 0, FALSE, FALSE, FALSE, TRUE},
        {1, 3, FALSE, TRUE, TRUE, TRUE},
        {1, 3, TRUE, FALSE, TRUE, TRUE},
    };
    for (const Case& c : cases) {
        box->SetReadOnly(c.readOnly);
        box->SetSel(c.from, c.to);
        HMENU menu = CRuzaRibbonBar::BuildEditContextMenu(box);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(State(menu, CRuzaRibbonBar::kEditCut) == 0, c.cut) << c.from << c.readOnly;
        EXPECT_EQ(State(menu, CRuzaRibbonBar::kEditCopy) == 0, c.copy);
        EXPECT_EQ(State(menu, CRuzaRibbonBar::kEditSelectAll) == 0, c.selectAll);
        // Paste is checked here only for a read-only box, since otherwise it depends on what the
        // clipboard happens to hold.
        if (c.readOnly) {
            EXPECT_NE(State(menu, CRuzaRibbonBar::kEditPaste), 0u);
        }
        ::DestroyMenu(menu);
    }
    box->SetReadOnly(FALSE);
    // Select all, copy, then paste over a one-character selection.
    EXPECT_TRUE(CRuzaRibbonBar::RunEditCommand(box, CRuzaRibbonBar::kEditSelectAll));
    long start = 0, end = 0;
    box->GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 5);
    EXPECT_TRUE(CRuzaRibbonBar::RunEditCommand(box, CRuzaRibbonBar::kEditCopy));
    HMENU menu = CRuzaRibbonBar::BuildEditContextMenu(box);
    EXPECT_EQ(State(menu, CRuzaRibbonBar::kEditPaste), 0u) << "text on the clipboard";
    ::DestroyMenu(menu);
    // Both ends at 5 make an empty selection behind the last character. The pasted text is
    // therefore appended, and 12345 becomes 1234512345.
    box->SetSel(5, 5);
    EXPECT_TRUE(CRuzaRibbonBar::RunEditCommand(box, CRuzaRibbonBar::kEditPaste));
    CString text;
    box->GetWindowText(text);
    EXPECT_EQ(text, CString(L"1234512345"));
    EXPECT_FALSE(CRuzaRibbonBar::RunEditCommand(box, 4242));
    EXPECT_FALSE(CRuzaRibbonBar::RunEditCommand(NULL, CRuzaRibbonBar::kEditCopy));
    EXPECT_EQ(CRuzaRibbonBar::BuildEditContextMenu(NULL), nullptr);
    // An empty box offers no select all.
    box->SetWindowText(L"");
    menu = CRuzaRibbonBar::BuildEditContextMenu(box);
    EXPECT_NE(State(menu, CRuzaRibbonBar::kEditSelectAll), 0u);
    ::DestroyMenu(menu);
}

TEST_F(RibbonBarEdit, AnEditGivingUpTheFocusOnTheBarSetsTheFocusReturnFlag) {
    edit->GetEditCtrl()->SetFocus();
    ctltest::Pump();
    EXPECT_FALSE(bar.IsFocusReturn());
    // Tells the edit that it gives up the focus. The bar takes the focus itself and notes that it
    // has to be returned, which the flag shows.
    edit->OnSetFocus(FALSE);
    EXPECT_TRUE(bar.IsFocusReturn());
    EXPECT_EQ(::GetFocus(), bar.GetSafeHwnd());
}

// ---------------------------------------------------------------- tooltips and F1 help

TEST_F(RibbonBarTest, TheTooltipHelpIdFollowsTheF1ListAndTheTooltipGetsTheBarsTexts) {
    CRuzaBaseRibbonElement* paste = bar.GetCategory(0)->GetPanel(0)->GetElement(0);  // 1000
    CRuzaBaseRibbonElement* format = bar.GetCategory(0)->GetPanel(0)->GetElement(1);  // 1001
    struct Case {
        BOOL f1;
        std::vector<UINT> list;
        CRuzaBaseRibbonElement* element;
        UINT expected;
    };
    const Case cases[] = {
        {FALSE, {}, paste, 0},           // F1 help off
        {TRUE, {}, paste, 1000},         // an empty list: every button
        {TRUE, {1001}, paste, 0},        // not in the list
        {TRUE, {1001}, format, 1001},
        {TRUE, {}, &Tab(1), 0},          // not a button
        {TRUE, {}, nullptr, 0},
    };
    // The help list and the switch are set anew in each round, since the bar keeps both until they
    // are set again.
    for (const Case& c : cases) {
        bar.EnableToolTipsF1Help(c.f1, L"Press F1 for more help.");
        CList<UINT, UINT> ids;
        for (UINT id : c.list) ids.AddTail(id);
        bar.SetHelpIDs(ids);
        bar.UpdateToolTipHelpID(c.element);
        EXPECT_EQ(bar.GetToolTipHelpID(), c.expected) << c.f1 << " " << c.list.size();
    }
    // The tooltip gets the description, the F1 prompt for a listed button,
    // the widths and a forced location.
    CRuzaToolTipCtrl tooltip;
    paste->SetDescription(L"Paste from the clipboard");
    bar.EnableToolTipDescriptions(TRUE, 200, 300);
    bar.EnableToolTipsF1Help(TRUE, L"Press F1 for more help.");
    bar.SetHelpIDs(CList<UINT, UINT>());
    bar.OnNeedTipText(&tooltip, paste, CPoint(-1, -1));
    EXPECT_EQ(tooltip.GetDescription(), CString(L"Paste from the clipboard"));
    EXPECT_EQ(tooltip.GetExtraText(), CString(L"Press F1 for more help."));
    EXPECT_EQ(tooltip.m_nFixedWidthRegular, 200);
    EXPECT_EQ(tooltip.m_nFixedWidthWithImage, 300);
    // The tooltip object is used a second time. The prompt from the first call must be taken out
    // and not just left alone.
    bar.EnableToolTipsF1Help(FALSE);
    bar.OnNeedTipText(&tooltip, paste, CPoint(-1, -1));
    EXPECT_TRUE(tooltip.GetExtraText().IsEmpty());
}

namespace {

// A ribbon bar across the top of an MDI frame of the layer, with a child
// window holding the focus.
class RibbonBarInAnMDIFrame : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // Made with new because this frame deletes itself with its window, unlike the frame of the
        // other fixture.
        frame = new CRuzaMDIFrameWnd;
        ASSERT_TRUE(frame->Create(NULL, _T("mdi"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 850, 650)));
        hwnd = frame->GetSafeHwnd();
        ASSERT_TRUE(bar.Create(frame));
        // The bar has to be known to the frame as a control bar before the frame's layout gives it
        // a place at the top.
        frame->AddControlBar(&bar);
        const LPCTSTR names[] = {L"Home", L"Insert"};
        for (int c = 0; c < 2; ++c) {
            auto* category = new CRuzaRibbonCategory(&bar, names[c]);
            ribbontest::FillCategory(*category);
            auto* panel = new CRuzaRibbonPanel(L"Clipboard");
            panel->Add(new CRuzaRibbonButton(7000 + c, L"Paste", 0));
            category->AddPanel(panel);
            category->GetTab().SetKeys(c == 0 ? L"H" : L"N");
            bar.AddCategory(category);
        }
        bar.SetActiveCategory(bar.GetCategory(0));
        frame->RecalcLayout();
        ctltest::Pump();
        // The frame has to hold the focus so that the keys typed by the tests reach it first.
        frame->SetFocus();
        ctltest::Pump();
    }
    void TearDown() override {
        // The bar is a member and outlives its window, so it is destroyed before the frame would
        // take it along. For the frame the handle is checked, because its pointer is invalid once
        // its window is gone.
        if (bar.GetSafeHwnd() != NULL) bar.DestroyWindow();
        if (::IsWindow(hwnd)) frame->DestroyWindow();
        ctltest::Pump();
        ControlsTest::TearDown();
    }
    void Size(int cx, int cy) {
        frame->SetWindowPos(NULL, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ctltest::Pump();
    }
    CRuzaMDIFrameWnd* frame = nullptr;  // deletes itself with its window
    HWND hwnd = NULL;
    CRuzaRibbonBar bar;
};

}  // namespace

TEST_F(RibbonBarInAnMDIFrame, TheFrameHidesTheBarWhenTooSmallAndGivesItAltF10AndCtrlF1) {
    Size(280, 400);
    EXPECT_NE(bar.GetHideFlags() & CRuzaRibbonBar::kHideTooSmall, 0u) << "narrower than 300";
    Size(800, 600);
    EXPECT_EQ(bar.GetHideFlags() & CRuzaRibbonBar::kHideTooSmall, 0u);

    TavKeyInput(VK_MENU, TRUE);
    ctltest::Pump();
    // 230 ms is just past the 200 after which a held Alt shows the key tips.
    ctltest::Advance(230);
    EXPECT_EQ(bar.GetKeyTipLevel(), 0) << "Alt held shows the key tips";
    TavKeyInput(VK_MENU, FALSE);
    ctltest::Pump();
    ctltest::Key('N');
    EXPECT_EQ(bar.GetActiveCategory(), bar.GetCategory(1));
    // The first Escape goes from the category's level back to the tabs, the second leaves the
    // mode.
    ctltest::Key(VK_ESCAPE);
    ctltest::Key(VK_ESCAPE);
    EXPECT_EQ(bar.GetKeyTipLevel(), -1);

    frame->SetFocus();
    ctltest::Pump();
    // Control stays down over both presses of F1, while Shift is released between them. The two
    // presses differ in Shift alone.
    TavKeyInput(VK_CONTROL, TRUE);
    TavKeyInput(VK_SHIFT, TRUE);
    ctltest::Key(VK_F1);
    TavKeyInput(VK_SHIFT, FALSE);
    ctltest::Pump();
    EXPECT_EQ(bar.GetHideFlags(), 0u) << "Ctrl+Shift+F1 is not the key";
    ctltest::Key(VK_F1);
    TavKeyInput(VK_CONTROL, FALSE);
    ctltest::Pump();
    EXPECT_EQ(bar.GetHideFlags(), (UINT)CRuzaRibbonBar::kHideMinimized) << "Ctrl+F1 minimizes";
}

namespace {

// The caption buttons of a maximized child on the bar, by command, and
// the window they act on.
std::vector<UINT> CaptionButtonsOf(CRuzaRibbonBar& bar, HWND* target = nullptr) {
    std::vector<UINT> ids;
    for (int i = 0; i < bar.GetTabRowGroup().GetCount(); ++i)
        if (auto* button = DYNAMIC_DOWNCAST(CRuzaRibbonCaptionButton, bar.GetTabRowGroup().GetButton(i))) {
            ids.push_back(button->GetID());
            // All caption buttons should act on the same window, so the last one found serves for
            // all. With no button the caller's value is left as it was.
            if (target != nullptr) *target = button->GetTarget();
        }
    return ids;
}

}  // namespace

TEST_F(RibbonBarInAnMDIFrame, AChildMaximizedOrRestoredByAnyPathBringsOrTakesItsCaptionButtons) {
    auto open = [&](DWORD style) {
        auto* child = new CRuzaMDIChildWnd;
        EXPECT_TRUE(child->Create(NULL, _T("doc"), WS_CHILD | WS_VISIBLE | style, CRect(10, 10, 310, 210), frame));
        ctltest::Pump();
        return child;
    };
    // The child has both boxes and is maximized, so Restore stands in the middle.
    const std::vector<UINT> all = {SC_MINIMIZE, SC_RESTORE, SC_CLOSE};
    struct Path {
        const char* what;
        std::function<void(CRuzaMDIChildWnd*)> maximize, restore;
    };
    // Three ways to the same state. The bar must follow the child's state and not one particular
    // command, so a way that goes past the frame's own calls is among them.
    const Path paths[] = {
        {"system commands", [](CRuzaMDIChildWnd* c) { c->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE); },
         [](CRuzaMDIChildWnd* c) { c->SendMessage(WM_SYSCOMMAND, SC_RESTORE); }},
        {"the frame's MDI calls", [&](CRuzaMDIChildWnd* c) { frame->MDIMaximize(c); },
         [&](CRuzaMDIChildWnd* c) { frame->MDIRestore(c); }},
        {"shown maximized, restored by the bar's own button",
         [](CRuzaMDIChildWnd* c) { c->ShowWindow(SW_SHOWMAXIMIZED); },
         [&](CRuzaMDIChildWnd*) {
             // The buttons have only just been added. They need a layout before their rectangles
             // can be clicked.
             frame->RecalcLayout();
             ctltest::Pump();
             for (int i = 0; i < bar.GetTabRowGroup().GetCount(); ++i)
                 if (CRuzaBaseRibbonElement* b = bar.GetTabRowGroup().GetButton(i); b->GetID() == SC_RESTORE) {
                     const CPoint p = ctltest::ToScreen(bar, b->GetRect().CenterPoint());
                     TavAdvanceClock(1000);  // no double click with the round before
                     // Moves away first and then onto the button, so the bar sees the pointer
                     // arrive there before the press.
                     TavMouseInput(MOUSEEVENTF_MOVE, p.x - 100, p.y + 200);
                     ctltest::Pump();
                     TavMouseInput(MOUSEEVENTF_MOVE, p.x, p.y);
                     ctltest::Pump();
                     ctltest::Click(bar, b->GetRect().CenterPoint());
                     // The click has restored the child and its buttons are gone, so the loop must
                     // not go on over the changed row.
                     break;
                 }
         }},
    };
    CRuzaMDIChildWnd* child = open(WS_OVERLAPPEDWINDOW);
    for (const Path& path : paths) {
        // The second round shows that restoring leaves nothing behind that would double or
        // suppress the buttons the next time.
        for (int round = 0; round < 2; ++round) {
            path.maximize(child);
            ctltest::Pump();
            HWND target = NULL;
            EXPECT_EQ(CaptionButtonsOf(bar, &target), all) << path.what;
            EXPECT_EQ(target, child->GetSafeHwnd()) << path.what;
            path.restore(child);
            ctltest::Pump();
            EXPECT_FALSE(child->IsZoomed()) << path.what;
            EXPECT_TRUE(CaptionButtonsOf(bar).empty()) << path.what;
        }
    }

    // A second child activated while maximized takes the buttons over; the
    // last maximized child closed takes them away.
    CRuzaMDIChildWnd* other = open(WS_CHILD | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    frame->MDIMaximize(other);
    ctltest::Pump();
    // The first child takes over the maximized state on being activated, so the buttons stay the
    // same in number but have to act on the other window.
    frame->MDIActivate(child);
    ctltest::Pump();
    HWND target = NULL;
    EXPECT_EQ(CaptionButtonsOf(bar, &target), all);
    EXPECT_EQ(target, child->GetSafeHwnd());
    child->SendMessage(WM_CLOSE);
    ctltest::Pump();
    // Closing the active maximized child makes the other one active, still maximized, and the
    // buttons go back to it. Only when that one closes too is there no child left for them.
    ASSERT_EQ(frame->MDIGetActive(), other);
    EXPECT_TRUE(other->IsZoomed());
    EXPECT_EQ(CaptionButtonsOf(bar, &target), all);
    EXPECT_EQ(target, other->GetSafeHwnd());
    other->SendMessage(WM_CLOSE);
    ctltest::Pump();
    EXPECT_TRUE(CaptionButtonsOf(bar).empty());
}

namespace {

// The bar as its frame's window surface holds it, one value a pixel.
std::vector<DWORD> BarPicture(CWnd& frame, CWnd& bar) {
    CRect window, rect;
    frame.GetWindowRect(window);
    bar.GetWindowRect(rect);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = rect.Width();
    // A negative height makes the bitmap run from the top down, so the first value is the upper
    // left pixel. At 32 bits a pixel the rows have no padding and the whole is one plain array.
    info.bmiHeader.biHeight = -rect.Height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP copy = ::CreateDIBSection(NULL, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    HDC surface = ::CreateCompatibleDC(NULL);
    HDC target = ::CreateCompatibleDC(NULL);
    // The surface holds the entire window including its border, so the copy below starts at the
    // bar's offset from the window's corner and not at 0.
    HGDIOBJ oldSurface = ::SelectObject(surface, TavGetWindowSurface(frame.GetSafeHwnd()));
    HGDIOBJ oldTarget = ::SelectObject(target, copy);
    ::BitBlt(target, 0, 0, rect.Width(), rect.Height(), surface, rect.left - window.left, rect.top - window.top,
             SRCCOPY);
    // The pixels belong to the bitmap and are copied out before it is deleted below.
    std::vector<DWORD> picture(static_cast<const DWORD*>(bits),
                               static_cast<const DWORD*>(bits) + (size_t)rect.Width() * rect.Height());
    ::SelectObject(target, oldTarget);
    ::SelectObject(surface, oldSurface);
    ::DeleteDC(target);
    ::DeleteDC(surface);
    ::DeleteObject(copy);
    return picture;
}

}  // namespace

// The bar repaints only what an element's change reaches: a hover that
// comes and goes, and a repaint of single elements, leave the picture a
// whole repaint draws.
TEST_F(RibbonBarTest, RepaintingPartsOfTheBarLeavesTheWholePicture) {
    for (CRuntimeClass* look : {RUNTIME_CLASS(CRuzaVisualManager), RUNTIME_CLASS(CRuzaVisualManager2003)}) {
        SCOPED_TRACE(look->m_lpszClassName);
        CRuzaVisualManager::SetDefaultManager(look);
        Relayout();
        // A full repaint gives the picture that all partial ones are measured against. It is made
        // anew for each look.
        bar.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        const std::vector<DWORD> whole = BarPicture(frame, bar);
        CRuzaRibbonCategory* insert = bar.GetCategory(1);
        // Moves over an inactive tab, then over a button in a panel, and at last out of the bar,
        // so highlights come and go in both the tab row and the category.
        ctltest::MouseMove(bar, insert->GetTab().GetLayoutRect().CenterPoint());
        const CRect panel = bar.GetActiveCategory()->GetPanel(1)->GetRect();
        ctltest::MouseMove(bar, CPoint(panel.left + 8, panel.top + 12));
        ctltest::MouseMove(bar, CPoint(bar.GetActiveCategory()->GetRect().right - 2, 300));  // below the bar
        ctltest::Advance(200);  // the bar polls for the mouse leaving it
        bar.UpdateWindow();
        // Compares inside EXPECT_TRUE, so a failure doesn't print two lists of many thousand
        // pixels.
        EXPECT_TRUE(BarPicture(frame, bar) == whole) << "after a hover";
        for (CRuzaBaseRibbonElement* element :
             {static_cast<CRuzaBaseRibbonElement*>(&insert->GetTab()),
              static_cast<CRuzaBaseRibbonElement*>(&bar.GetActiveCategory()->GetTab()),
              bar.GetActiveCategory()->GetPanel(2)->GetElement(0)}) {
            // Only the element's own rectangle is made invalid. What lies behind it and around its
            // edges has to be drawn again just as in the full picture.
            bar.RedrawWindow(element->GetLayoutRect(), NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            EXPECT_TRUE(BarPicture(frame, bar) == whole) << element->GetText().GetString();
        }
    }
    CRuzaVisualManager::SetDefaultManager(NULL);
}

// A child with a menu of its own activated in a frame with a ribbon: the
// caption buttons follow it and the frame shows no menu of the platform.
TEST_F(RibbonBarInAnMDIFrame, AChildsOwnMenuLeavesTheFrameWithoutAMenuAndTheButtonsOnTheChild) {
    auto open = [&](HMENU menu) {
        auto* child = new CRuzaMDIChildWnd;
        // The menu has to be there before Create, since activating the child is what would bring
        // its menu to the frame.
        child->m_hMenuShared = menu;
        EXPECT_TRUE(child->Create(NULL, _T("doc"), WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                  CRect(10, 10, 310, 210), frame));
        ctltest::Pump();
        return child;
    };
    HMENU menu = ::CreateMenu();
    ::AppendMenuW(menu, MF_STRING, 100, L"&File");
    CRuzaMDIChildWnd* plain = open(NULL);
    frame->MDIMaximize(plain);
    ctltest::Pump();
    CRuzaMDIChildWnd* withMenu = open(menu);
    frame->MDIActivate(withMenu);
    ctltest::Pump();
    EXPECT_EQ(::GetMenu(frame->GetSafeHwnd()), (HMENU)NULL);
    HWND target = NULL;
    EXPECT_EQ(CaptionButtonsOf(bar, &target).size(), 3u);
    EXPECT_EQ(target, withMenu->GetSafeHwnd());
    // Both children are closed before the menu they may still use is destroyed.
    withMenu->SendMessage(WM_CLOSE);
    plain->SendMessage(WM_CLOSE);
    ctltest::Pump();
    ::DestroyMenu(menu);
}

// In the scenic look the application button is a flat button in the tab
// row: its image is drawn small (16 x 16) and whole inside the button, not
// cut by the row nor over the quick access toolbar.
TEST_F(RibbonBarMainButton, TheScenicButtonDrawsItsImageSmallInsideItself) {
    bar.SetScenicLook(TRUE);
    Relayout();
    const CRect button = main->GetLayoutRect();
    ASSERT_FALSE(button.IsRectEmpty());
    const COLORREF image = RGB(40, 90, 200);  // the strip's first image
    // Searches the whole bar and not just the button, so that parts drawn outside the button make
    // the box larger and fail the checks.
    const CRect seen = DrawnBox([&](COLORREF pixel) { return pixel == image; });
    EXPECT_EQ(CSize(16, 16), seen.Size());
    CRect inside;
    inside.IntersectRect(seen, button);
    EXPECT_EQ(seen, inside);
}

// The image is drawn whole, never cut: the scenic button stretches each
// side other than the small size (16) to it, the other side kept; the round
// button draws it at its own size, centred. The right and bottom edges of
// the image (a red band) show.
TEST_F(RibbonBarMainButton, TheImageIsDrawnWholeStretchedPerSideWhenScenicAndAtItsSizeWhenRound) {
    const COLORREF face = RGB(40, 90, 200), edge = RGB(200, 30, 30);
    auto makeImage = [&](CSize size) {
        HDC screen = ::GetDC(NULL);
        HDC dc = ::CreateCompatibleDC(screen);
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, size.cx, size.cy);
        ::ReleaseDC(NULL, screen);
        HGDIOBJ old = ::SelectObject(dc, bitmap);
        CDC* cdc = CDC::FromHandle(dc);
        // The whole image is first filled red and then covered with blue except for the last
        // quarter of each side. At 32 by 16 the blue part is 24 by 12, which leaves a red band of
        // 8 columns and 4 rows.
        cdc->FillSolidRect(0, 0, size.cx, size.cy, edge);
        cdc->FillSolidRect(0, 0, size.cx - size.cx / 4, size.cy - size.cy / 4, face);
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        // The old images go before the new size is set, as the list holds images of one size only.
        main->GetImage().Clear();
        main->GetImage().SetImageSize(size);
        main->GetImage().AddImage(bitmap, TRUE);
        ::DeleteObject(bitmap);
    };
    struct Case {
        BOOL scenic;
        CSize image, drawn;
    };
    // Scenic images come out as 16 by 16 even from 32 by 16, so the proportions are not kept.
    // Round ones keep their size, square or not.
    const Case cases[] = {{TRUE, {32, 16}, {16, 16}},
                          {TRUE, {32, 32}, {16, 16}},
                          {TRUE, {16, 24}, {16, 16}},
                          {FALSE, {20, 20}, {20, 20}},
                          {FALSE, {24, 16}, {24, 16}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.scenic ? "scenic " : "round ") << c.image.cx << "x" << c.image.cy);
        makeImage(c.image);
        bar.SetScenicLook(c.scenic);
        Relayout();
        const CRect button = main->GetLayoutRect();
        ASSERT_FALSE(button.IsRectEmpty());
        // Near the two colours: a stretched image is resampled.
        auto near = [](COLORREF a, COLORREF b) {
            // Adds up the differences of the three channels. Blue and red are 160 + 60 + 170 = 390
            // apart, so with a limit of 60 no pixel counts as near to both.
            return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
                       std::abs(GetBValue(a) - GetBValue(b)) <
                   60;
        };
        const CRect seen = DrawnBox([&](COLORREF pixel) { return near(pixel, face) || near(pixel, edge); });
        const CRect seenEdge = DrawnBox([&](COLORREF pixel) { return near(pixel, edge); });
        EXPECT_EQ(c.drawn, seen.Size());
        // The lower right corner of the image has to be red. If the image had been cut, its box
        // would end in blue, or sooner than the red band does.
        EXPECT_EQ(seen.BottomRight(), seenEdge.BottomRight());
        EXPECT_FALSE(seenEdge.IsRectEmpty());
        CRect inside;
        inside.IntersectRect(seen, button);
        EXPECT_EQ(seen, inside);
        if (!c.scenic) {
            // Centring an odd difference leaves half a pixel over, hence the allowance of one.
            EXPECT_LE(std::abs(seen.CenterPoint().x - button.CenterPoint().x), 1);
            EXPECT_LE(std::abs(seen.CenterPoint().y - button.CenterPoint().y), 1);
        }
    }
}

// An image that fits the round face (the button less 2 pixels a side)
// stays inside it: no corner of a square image reaches out of the circle.
TEST_F(RibbonBarMainButton, TheRoundButtonsImageStaysInsideItsRoundFace) {
    ribbontest::FillStrip(main->GetImage(), CSize(16, 16), 1);
    Relayout();
    const CRect button = main->GetLayoutRect();
    ASSERT_FALSE(button.IsRectEmpty());
    const COLORREF image = RGB(40, 90, 200);  // the strip's first image
    const CRect seen = DrawnBox([&](COLORREF pixel) { return pixel == image; });
    ASSERT_FALSE(seen.IsRectEmpty());
    CRect face = button;
    face.DeflateRect(2, 2);
    // The centre and the radii are kept as fractions, since a face of odd width has its centre
    // between two pixels.
    const double cx = (face.left + face.right) / 2.0, cy = (face.top + face.bottom) / 2.0;
    const double rx = face.Width() / 2.0, ry = face.Height() / 2.0;
    for (const CPoint corner : {CPoint(seen.left, seen.top), CPoint(seen.right, seen.top),
                                CPoint(seen.left, seen.bottom), CPoint(seen.right, seen.bottom)}) {
        const double dx = (corner.x - cx) / rx, dy = (corner.y - cy) / ry;
        // The offsets are divided by the radii, so the edge of the face is at 1 for an oval as
        // well. With a radius of 18, a corner 8 away both ways gives about 0.4 and lies inside.
        EXPECT_LE(dx * dx + dy * dy, 1.0) << corner.x << ", " << corner.y;
    }
}

// The round button without a size of its own spans the caption and the
// tab row as they are at each layout: a caption the bar takes over later
// makes it taller by the caption's height, and giving the caption back
// makes it small again.
TEST_F(RibbonBarMainButton, TheDefaultRoundButtonFollowsTheCaptionTheBarDraws) {
    bar.SetReplaceFrameCaption(FALSE);
    Relayout();
    // The height with the frame's own caption serves as the base: with the caption taken over the
    // button has to grow by exactly the caption's height, and to come back to this value
    // afterwards.
    const int plain = main->GetLayoutRect().Height();
    ASSERT_GT(plain, 0);
    bar.SetReplaceFrameCaption(TRUE);
    Relayout();
    ASSERT_GT(bar.GetCaptionHeight(), 0);
    EXPECT_EQ(main->GetLayoutRect().Height(), plain + bar.GetCaptionHeight());
    EXPECT_EQ(bar.GetApplicationButtonSize(), main->GetLayoutRect().Size());
    bar.SetReplaceFrameCaption(FALSE);
    Relayout();
    EXPECT_EQ(main->GetLayoutRect().Height(), plain);
}

namespace {

// An element that places its key tip and tells on what it was drawn.
class CKeyTipPaintProbe : public CRuzaRibbonButton {
public:
    CKeyTipPaintProbe(CWnd* owner) : CRuzaRibbonButton(7001, L"Probe", 0), m_owner(owner) { SetKeys(L"P"); }
    // The element is in no bar, so it has to name the window its key tip belongs to itself.
    CWnd* GetParentWnd() override { return m_owner; }
    CRect GetKeyTipRect(CDC*, BOOL) override { return CRect(10, 10, 40, 30); }
    void OnDrawKeyTip(CDC* pDC, const CRect& rect, BOOL bIsMenu) override {
        // Asks the platform what kind of DC the drawing goes to. A window's own DC would give
        // another type than a memory DC.
        kinds.push_back(::GetObjectType(pDC->GetSafeHdc()));
        CRuzaRibbonButton::OnDrawKeyTip(pDC, rect, bIsMenu);
    }
    std::vector<DWORD> kinds;

private:
    CWnd* m_owner;
};

}  // namespace

// A key tip paints double-buffered, in a memory DC.
TEST(RibbonKeyTipWindow, PaintsThroughAMemoryDC) {
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), NULL, 0));
    CKeyTipPaintProbe element(&owner);
    CRuzaRibbonKeyTip tip(&element, FALSE);
    ASSERT_TRUE(tip.Show(TRUE));
    tip.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    // With no drawing at all the loop below would have nothing to check and would pass.
    ASSERT_FALSE(element.kinds.empty());
    for (const DWORD kind : element.kinds) EXPECT_EQ(kind, (DWORD)OBJ_MEMDC);
    tip.DestroyWindow();
    owner.DestroyWindow();
}

namespace {

// A look that moves the ribbon's button images.
class CMainImageOffsetLook : public CRuzaVisualManager {
    DECLARE_DYNCREATE(CMainImageOffsetLook)
public:
    // The base class holds the offset as a member, so setting it in the constructor is all this
    // look changes.
    CMainImageOffsetLook() { m_ptRibbonImageOffset = CPoint(4, 3); }
};
IMPLEMENT_DYNCREATE(CMainImageOffsetLook, CRuzaVisualManager)

}  // namespace

// The application button's image is moved by the look's image offset.
TEST_F(RibbonBarMainButton, TheImageMovesByTheLooksImageOffset) {
    ribbontest::FillStrip(main->GetImage(), CSize(16, 16), 1);
    Relayout();
    ASSERT_FALSE(main->GetLayoutRect().IsRectEmpty());
    const COLORREF image = RGB(40, 90, 200);  // the strip's first image
    const CRect plain = DrawnBox([&](COLORREF pixel) { return pixel == image; });
    ASSERT_EQ(plain.Size(), CSize(16, 16));
    // The look is changed without a new layout in between, so the button stays where it was. The
    // difference between the two boxes comes from the offset alone.
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CMainImageOffsetLook));
    const CRect moved = DrawnBox([&](COLORREF pixel) { return pixel == image; });
    CRuzaVisualManager::SetDefaultManager(NULL);
    EXPECT_EQ(moved, plain + CPoint(4, 3));
}
