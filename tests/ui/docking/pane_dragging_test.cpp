// A docked pane dragged by its caption through the platform's input: it
// floats into a mini frame only once the cursor leaves the drag rectangle,
// a drag whose button went up floats nothing, and a floating pane dropped
// near another pane's border docks beside it unless Ctrl is held; a double
// click toggles floating and docked; a tabbed bar made over a pane, and an
// attachment whose tabbed bar cannot take tabs leaving every pane in place.
#include "afx/afx.h"
#include "DockingTestInput.h"
#include "ui/docking/RuzaBarContainerManager.h"
#include "ui/docking/RuzaBaseTabbedBar.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaSlider.h"
#include "ui/docking/RuzaTabbedControlBar.h"
#include "ui/toolbars/RuzaBaseTabWnd.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "user/input.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A frame at screen (100, 100), 600 x 400 inside, docking on every edge,
// with a target pane docked at its left edge and a second pane.
class PaneDragSite {
public:
    // An ASSERT cannot be used in a constructor, so success is kept in created and each test
    // asserts it first. Only target is docked here; pane has its window but no place in the layout
    // until a test docks or floats it.
    PaneDragSite() : frame(new CRuzaFrameWnd) {
        TavResetInput();
        created = frame->Create(NULL, L"site", WS_POPUP | WS_VISIBLE, CRect(100, 100, 700, 500));
        if (!created)
            return;
        frame->EnableDocking(CBRS_ALIGN_ANY);
        target = AddPane(CSize(200, 120));
        pane = AddPane(CSize(150, 120));
        // The order matters: both pointers are checked before target is used, so a pane that could
        // not be made leaves created FALSE instead of calling through null.
        created = target != nullptr && pane != nullptr &&
                  target->DockToFrameWindow(CBRS_ALIGN_LEFT, NULL, 1, NULL, -1, FALSE);
        frame->GetDockManager()->AdjustDockingLayout(NULL);
        dockingtest::Pump();
    }
    // This also runs when an ASSERT leaves a test early, perhaps with a button or Ctrl still down,
    // so input is reset first. The frame's window goes before the panes vector is freed, so the
    // pane objects outlive the frame that parents them.
    ~PaneDragSite() {
        TavResetInput();
        if (frame->GetSafeHwnd() != NULL)
            frame->DestroyWindow();
        dockingtest::Pump();
    }
    // Returns null when the window cannot be made, and the unique_ptr then frees the object. On
    // success the pane belongs to panes; the returned pointer stays good when the vector grows,
    // because only the unique_ptr moves. Control ids follow the count: 70 for target, 71 for pane,
    // 72 for a third.
    CRuzaDockingControlBar* AddPane(CSize size) {
        auto made = std::make_unique<CRuzaDockingControlBar>();
        if (!made->CreateWithRect(L"pane", frame, CRect(CPoint(0, 0), size), TRUE, 70 + (UINT)panes.size(),
                                  WS_CHILD | WS_VISIBLE | CBRS_LEFT))
            return nullptr;
        made->EnableDocking(CBRS_ALIGN_ANY);
        panes.push_back(std::move(made));
        return panes.back().get();
    }
    // Reads the window's present position, so call it after the layout has been adjusted and
    // pumped, and again once the pane has moved. A pane at (100, 100) gives (120, 104).
    static CPoint CaptionPoint(CWnd* pane) {
        CRect window;
        pane->GetWindowRect(window);
        return CPoint(window.left + 20, window.top + 4);
    }
    BOOL Listed(CRuzaBaseControlBar* bar) const { return frame->GetDockManager()->GetControlBars().Find(bar) != NULL; }

    CRuzaFrameWnd* frame;
    std::vector<std::unique_ptr<CRuzaDockingControlBar>> panes;
    CRuzaDockingControlBar* target = nullptr;
    CRuzaDockingControlBar* pane = nullptr;
    BOOL created = FALSE;
};

// Tabbed bars made while it lives get their tab window from another class.
class PaneTabbingTabWndClass {
public:
    // The tab window class is a static shared by all tabbed bars, so the old value is saved here
    // and put back by the destructor, even when an ASSERT ends the test early.
    explicit PaneTabbingTabWndClass(CRuntimeClass* cls) : saved(CRuzaTabbedControlBar::TabbedBarTabWndClass) {
        CRuzaTabbedControlBar::TabbedBarTabWndClass = cls;
    }
    ~PaneTabbingTabWndClass() { CRuzaTabbedControlBar::TabbedBarTabWndClass = saved; }

private:
    CRuntimeClass* saved;
};

TEST(PaneDragging, ACaptionDragFloatsThePaneOnlyPastTheDragRectangle) {
    PaneDragSite site;
    ASSERT_TRUE(site.created);
    // Docking below target puts both panes in one group under one slider. That is why the group's
    // bar count can be checked to fall to 1 once this pane has floated.
    ASSERT_TRUE(site.pane->DockToWindow(site.target, CBRS_ALIGN_BOTTOM));
    site.frame->GetDockManager()->AdjustDockingLayout(NULL);
    dockingtest::Pump();
    CRuzaDockingControlBar* pane = site.pane;
    const CPoint start = PaneDragSite::CaptionPoint(pane);
    dockingtest::Mouse(0, start);
    dockingtest::Mouse(MOUSEEVENTF_LEFTDOWN, start);
    EXPECT_TRUE(pane->IsDragArmed());

    // Within the drag rectangle the pane stays in its group.
    const int cx = ::GetSystemMetrics(SM_CXDRAG);
    dockingtest::Mouse(0, start + CPoint(cx, 0));
    EXPECT_EQ(pane->GetParentMiniFrame(TRUE), nullptr);
    EXPECT_NE(pane->GetDefaultSlider(), nullptr);

    // Past it the pane floats: out of its group and the frame's list.
    CRuzaSlider* slider = DYNAMIC_DOWNCAST(CRuzaSlider, CWnd::FromHandlePermanent(site.target->GetDefaultSlider()));
    ASSERT_NE(slider, nullptr);
    dockingtest::Mouse(0, start + CPoint(120, 60));
    CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(pane->GetParentMiniFrame(TRUE));
    ASSERT_NE(miniFrame, nullptr);
    EXPECT_EQ(pane->GetDefaultSlider(), nullptr);
    EXPECT_FALSE(site.Listed(pane));
    EXPECT_EQ(slider->GetContainerManager()->GetBarCount(), 1);
    EXPECT_FALSE(pane->IsDragArmed());
    EXPECT_TRUE(pane->IsWindowVisible());
    // The mini frame took the drag over: it follows the mouse.
    CRect before;
    miniFrame->GetWindowRect(before);
    // The cursor goes from offset (120, 60) to (150, 80), so the frame must shift by 30 and 20.
    // Comparing two rectangles keeps the check free of where the frame first appeared.
    dockingtest::Mouse(0, start + CPoint(150, 80));
    CRect after;
    miniFrame->GetWindowRect(after);
    EXPECT_EQ(after.left - before.left, 30);
    EXPECT_EQ(after.top - before.top, 20);
    // Released in the frame's middle, it stays floating.
    dockingtest::Mouse(MOUSEEVENTF_LEFTUP, start + CPoint(150, 80));
    EXPECT_EQ(pane->GetParentMiniFrame(TRUE), miniFrame);
    EXPECT_TRUE(miniFrame->IsWindowVisible());
    EXPECT_EQ(::GetCapture(), nullptr);
}

// Uses target, which the site has already docked, so no second pane is needed in the group.
TEST(PaneDragging, ADragWhoseButtonWentUpFloatsNothing) {
    PaneDragSite site;
    ASSERT_TRUE(site.created);
    CRuzaDockingControlBar* pane = site.target;
    const CPoint start = PaneDragSite::CaptionPoint(pane);
    dockingtest::Mouse(0, start);
    dockingtest::Mouse(MOUSEEVENTF_LEFTDOWN, start);
    ASSERT_TRUE(pane->IsDragArmed());
    // The pane must hold the capture at this point, or releasing it below would prove nothing.
    ASSERT_EQ(::GetCapture(), pane->GetSafeHwnd());
    // The button goes up behind the pane's back (another window took the
    // mouse): the next move ends the drag instead of floating.
    ::ReleaseCapture();
    // The offset (100, 60) is far beyond the drag rectangle, so the pane stays docked because the
    // drag has ended and not because the move was too short.
    dockingtest::Mouse(0, start + CPoint(100, 60));
    EXPECT_FALSE(pane->IsDragArmed());
    EXPECT_FALSE(pane->IsDragging());
    EXPECT_EQ(pane->GetParentMiniFrame(TRUE), nullptr);
    EXPECT_NE(pane->GetDefaultSlider(), nullptr);
    EXPECT_TRUE(site.Listed(pane));
    // Sends the release that matches the press above, so the button is not left down.
    dockingtest::Mouse(MOUSEEVENTF_LEFTUP, start + CPoint(100, 60));
}

TEST(PaneDragging, AFloatingPaneDroppedNearAPanesBorderDocksBesideItUnlessCtrlIsHeld) {
    // Each pass builds its own site, so the pass without Ctrl starts from a freshly docked pair
    // and not from the floating pane the first pass leaves.
    for (const BOOL ctrl : {TRUE, FALSE}) {
        PaneDragSite site;
        ASSERT_TRUE(site.created);
        CRuzaDockingControlBar* pane = site.pane;
        ASSERT_TRUE(pane->DockToWindow(site.target, CBRS_ALIGN_BOTTOM));
        site.frame->GetDockManager()->AdjustDockingLayout(NULL);
        dockingtest::Pump();
        // Floated by a caption drag.
        const CPoint start = PaneDragSite::CaptionPoint(pane);
        dockingtest::Mouse(0, start);
        dockingtest::Mouse(MOUSEEVENTF_LEFTDOWN, start);
        // A one-pixel move first, then the long one to (450, 300), which floats the pane well
        // inside the frame, whose area spans 100 to 700 by 100 to 500.
        dockingtest::Mouse(0, start + CPoint(1, 1));
        dockingtest::Mouse(0, CPoint(450, 300));
        dockingtest::Mouse(MOUSEEVENTF_LEFTUP, CPoint(450, 300));
        ASSERT_NE(pane->GetParentMiniFrame(TRUE), nullptr) << ctrl;
        // Dropped inside the target, near its right border.
        CRect window;
        site.target->GetWindowRect(window);
        // The button is already up, so this move only places the cursor. The docking decision is
        // then asked for directly through ProcessDragMove, which takes no point.
        dockingtest::Mouse(0, CPoint(window.right - 4, window.CenterPoint().y));
        if (ctrl) {
            TavKeyInput(VK_CONTROL, TRUE);
            dockingtest::Pump();
        }
        // Starts at -1 so that an untouched value cannot pass for 0 (not docked) or 1 (docked).
        // The return value is null in both cases, so this output is what tells them apart.
        int docked = -1;
        CRuzaBaseControlBar* result = pane->ProcessDragMove(&docked);
        EXPECT_EQ(result, nullptr) << ctrl;
        if (ctrl) {
            EXPECT_EQ(docked, 0);
            EXPECT_NE(pane->GetParentMiniFrame(TRUE), nullptr);
            EXPECT_EQ(pane->GetDefaultSlider(), nullptr);
            TavKeyInput(VK_CONTROL, FALSE);
            dockingtest::Pump();
        } else {
            EXPECT_EQ(docked, 1);
            EXPECT_EQ(pane->GetParentMiniFrame(TRUE), nullptr);
            // Having the same slider as target shows that the pane joined the existing group and
            // did not get a new one at the frame's edge.
            EXPECT_EQ(pane->GetDefaultSlider(), site.target->GetDefaultSlider());
            EXPECT_TRUE(site.Listed(pane));
            EXPECT_TRUE(pane->IsWindowVisible());
        }
    }
}

TEST(PaneDragging, TheDockDecisionReadsTheTargetPanesCaptionAndBorder) {
    PaneDragSite site;
    ASSERT_TRUE(site.created);
    CRect window;
    site.target->GetWindowRect(window);
    // One cursor position per row with the expected answer: 3 on the caption, 2 near the border,
    // and 0 in the middle, where target must not be reported either.
    struct Case {
        const char* name;
        CPoint cursor;
        int status;
        BOOL onTarget;
    } cases[] = {
        {"on its caption", CPoint(window.left + 30, window.top + 4), 3, TRUE},
        {"near its right border", CPoint(window.right - 4, window.CenterPoint().y), 2, TRUE},
        {"in its middle", window.CenterPoint(), 0, FALSE},
    };
    for (const Case& c : cases) {
        dockingtest::Mouse(0, c.cursor);
        // Reset for each row, so a target found by an earlier row cannot carry over into the
        // middle case, which expects none.
        CRuzaBaseControlBar* found = nullptr;
        EXPECT_EQ(site.pane->CheckDockStateChange(CRuzaDockManager::m_nDockSensitivity, &found), c.status) << c.name;
        EXPECT_EQ(found == site.target, c.onTarget) << c.name;
    }
}

// One move and then two press and release pairs at the same point with no wait between, so the
// second press falls within the system's double-click time and distance.
void PaneDragDoubleClick(CPoint point) {
    dockingtest::Mouse(0, point);
    for (int i = 0; i < 2; ++i) {
        dockingtest::Mouse(MOUSEEVENTF_LEFTDOWN, point);
        dockingtest::Mouse(MOUSEEVENTF_LEFTUP, point);
    }
}

TEST(PaneDragging, ADoubleClickFloatsADockedPaneAndDocksItBackIntoItsGroup) {
    PaneDragSite site;
    ASSERT_TRUE(site.created);
    CRuzaDockingControlBar* pane = site.pane;
    ASSERT_TRUE(pane->DockToWindow(site.target, CBRS_ALIGN_BOTTOM));
    site.frame->GetDockManager()->AdjustDockingLayout(NULL);
    dockingtest::Pump();
    // Saved before the pane leaves. Target stays in the group, so the same handle must come back
    // as the pane's slider after the second double click.
    const HWND groupSlider = site.target->GetDefaultSlider();
    PaneDragDoubleClick(PaneDragSite::CaptionPoint(pane));
    CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(pane->GetParentMiniFrame(TRUE));
    ASSERT_NE(miniFrame, nullptr);
    EXPECT_EQ(pane->GetDefaultSlider(), nullptr);
    EXPECT_TRUE(miniFrame->IsWindowVisible());
    EXPECT_EQ(::GetCapture(), nullptr);

    // The mini frame's caption double-clicked: back beside the target.
    CRect frameRect;
    miniFrame->GetWindowRect(frameRect);
    TavResetInput();
    // The mini frame's caption is aimed at through its own height and not with CaptionPoint: a
    // height of 20 gives a point 11 pixels below the frame's top.
    PaneDragDoubleClick(CPoint(frameRect.left + 20, frameRect.top + miniFrame->GetCaptionHeight() / 2 + 1));
    EXPECT_EQ(pane->GetParentMiniFrame(TRUE), nullptr);
    EXPECT_EQ(pane->GetDefaultSlider(), groupSlider);
    EXPECT_TRUE(site.Listed(pane));
    EXPECT_TRUE(pane->IsWindowVisible());
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST(PaneTabbing, ATabbedBarIsMadeOverThePaneWithItsRecentPlaces) {
    PaneDragSite site;
    ASSERT_TRUE(site.created);
    CRuzaDockingControlBar* target = site.target;
    // The three rectangles all differ, so a mix-up between the floating place and the two docked
    // ones, or a place not copied, shows up below.
    target->RecentDockInfo().SetRecentFloatingRect(CRect(300, 200, 500, 380));
    target->RecentDockInfo().SetRecentDockedRect(TRUE, CRect(0, 0, 200, 400));
    target->RecentDockInfo().SetRecentDockedRect(FALSE, CRect(2, 3, 150, 160));
    CRuzaBaseTabbedBar* tabbed = target->CreateTabbedControlBar();
    ASSERT_NE(tabbed, nullptr);
    EXPECT_TRUE(tabbed->IsKindOf(RUNTIME_CLASS(CRuzaTabbedControlBar)));
    EXPECT_EQ(tabbed->GetParent(), target->GetParent());
    CRect paneRect, tabbedRect;
    target->GetWindowRect(paneRect);
    tabbed->GetWindowRect(tabbedRect);
    EXPECT_EQ(tabbedRect, paneRect);
    EXPECT_EQ(tabbed->GetRecentDockInfo().GetRecentFloatingRect(), CRect(300, 200, 500, 380));
    EXPECT_EQ(tabbed->RecentDockInfo().GetRecentDockedRect(TRUE), CRect(0, 0, 200, 400));
    EXPECT_EQ(tabbed->RecentDockInfo().GetRecentDockedRect(FALSE), CRect(2, 3, 150, 160));
    // This bar is not held in site.panes, so the test ends its window itself.
    tabbed->DestroyWindow();
}

// A tab shown with activation comes to the front of its tab window (as the
// bars menu shows a pane); shown without, the front tab stays.
TEST(PaneTabbing, ATabShownWithActivationComesToTheFront) {
    PaneDragSite site;
    ASSERT_TRUE(site.created);
    CRuzaDockingControlBar* third = site.AddPane(CSize(150, 120));
    ASSERT_NE(third, nullptr);
    // The first attachment creates the tabs over target; the second names the same target and must
    // join those tabs. The last pane attached ends up in front, which is the starting point for
    // the checks below.
    ASSERT_NE(site.pane->AttachToTabWnd(site.target, RUZA_DM_MOUSE, TRUE, NULL), nullptr);
    ASSERT_NE(third->AttachToTabWnd(site.target, RUZA_DM_MOUSE, TRUE, NULL), nullptr);
    // Once tabbed, target is a child of the tab window and no longer of the frame, so its parent
    // leads to the tabs.
    auto* tabs = DYNAMIC_DOWNCAST(CRuzaBaseTabWnd, site.target->GetParent());
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->GetTabWnd(tabs->GetActiveTab()), third);
    // This call and the next differ only in the last argument, the activation flag, so a change of
    // front tab can only come from it.
    site.target->ShowControlBar(TRUE, FALSE, FALSE);
    EXPECT_EQ(tabs->GetTabWnd(tabs->GetActiveTab()), third);
    site.target->ShowControlBar(TRUE, FALSE, TRUE);
    EXPECT_EQ(tabs->GetTabWnd(tabs->GetActiveTab()), site.target);
    // Hidden, then shown with activation: at the front again.
    site.pane->ShowControlBar(FALSE, FALSE, FALSE);
    site.pane->ShowControlBar(TRUE, FALSE, TRUE);
    EXPECT_EQ(tabs->GetTabWnd(tabs->GetActiveTab()), site.pane);
}

TEST(PaneTabbing, AnAttachmentThatCannotTabLeavesBothPanesWhereTheyWere) {
    PaneDragSite site;
    ASSERT_TRUE(site.created);
    CRuzaDockingControlBar* target = site.target;
    CRuzaDockingControlBar* pane = site.pane;
    ASSERT_TRUE(pane->DockToWindow(target, CBRS_ALIGN_BOTTOM));
    const HWND slider = target->GetDefaultSlider();
    // Counted beforehand so that the later comparison catches both a pane dropped from the list
    // and a half-made tabbed bar left behind in it.
    const INT_PTR listed = site.frame->GetDockManager()->GetControlBars().GetCount();
    // Set to a real pane on purpose: the check for null then proves that the failed call cleared
    // the output and did not just leave it alone.
    CRuzaDockingControlBar* tabbedOut = target;
    // No tabbed bar can be made: its tab-window class makes no tab window.
    const PaneTabbingTabWndClass noTabWindow(RUNTIME_CLASS(CRuzaTabbedControlBar));
    EXPECT_EQ(pane->AttachToTabWnd(target, RUZA_DM_MOUSE, TRUE, &tabbedOut), nullptr);
    EXPECT_EQ(tabbedOut, nullptr);
    for (CRuzaDockingControlBar* each : {target, pane}) {
        EXPECT_EQ(each->GetDefaultSlider(), slider);
        EXPECT_EQ(each->GetParent(), site.frame);
        EXPECT_TRUE(each->IsWindowVisible());
        EXPECT_TRUE(site.Listed(each));
    }
    EXPECT_EQ(site.frame->GetDockManager()->GetControlBars().GetCount(), listed);
    BOOL isLeft = FALSE;
    CRuzaSlider* group = DYNAMIC_DOWNCAST(CRuzaSlider, CWnd::FromHandlePermanent(slider));
    ASSERT_NE(group, nullptr);
    EXPECT_NE(group->GetContainerManager()->FindContainer(target, isLeft), nullptr);
    // Together with finding target in its container, a count of 2 shows that neither pane was
    // removed from the group or added to it twice.
    EXPECT_EQ(group->GetContainerManager()->GetBarCount(), 2);
    // A pane never tabs onto itself.
    EXPECT_EQ(pane->AttachToTabWnd(pane, RUZA_DM_MOUSE, TRUE, NULL), nullptr);
}

TEST(PaneTabbing, AFloatingPaneDroppedOnACaptionThatCannotTabStaysInItsMiniFrame) {
    PaneDragSite site;
    ASSERT_TRUE(site.created);
    const PaneTabbingTabWndClass noTabWindow(RUNTIME_CLASS(CRuzaTabbedControlBar));
    CRuzaDockingControlBar* pane = site.pane;
    ASSERT_TRUE(pane->DockToWindow(site.target, CBRS_ALIGN_BOTTOM));
    site.frame->GetDockManager()->AdjustDockingLayout(NULL);
    dockingtest::Pump();
    PaneDragDoubleClick(PaneDragSite::CaptionPoint(pane));
    CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(pane->GetParentMiniFrame(TRUE));
    ASSERT_NE(miniFrame, nullptr);
    ASSERT_EQ(miniFrame->GetControlBar(), pane);
    // The cursor rests on target's caption, the spot that asks for tabbing. As no tab window can
    // be made, the drop must report 0 and keep the pane in the very same mini frame, still its
    // only bar.
    dockingtest::Mouse(0, PaneDragSite::CaptionPoint(site.target));
    int docked = -1;
    EXPECT_EQ(pane->ProcessDragMove(&docked), nullptr);
    EXPECT_EQ(docked, 0);
    EXPECT_EQ(pane->GetParentMiniFrame(TRUE), miniFrame);
    EXPECT_EQ(miniFrame->GetControlBar(), pane);
    EXPECT_EQ(miniFrame->GetControlBarCount(), 1);
}

// Immediate mode: a floating pane dragged by its frame's caption and held
// near a docked pane's border (or on its caption) for the dock delay docks
// beside it (or becomes its tab) while the button is still down; the drag
// goes on with the pane. With Ctrl held nothing docks.
TEST(PaneDragging, AFloatingFrameHeldNearAPaneInImmediateModeDocksThereDuringTheDrag) {
    struct Case {
        const char* name;
        BOOL onCaption;
        BOOL ctrl;
    };
    const Case cases[] = {{"beside", FALSE, FALSE}, {"as a tab", TRUE, FALSE}, {"Ctrl held", FALSE, TRUE}};
    for (const Case& c : cases) {
        PaneDragSite site;
        ASSERT_TRUE(site.created) << c.name;
        CRuzaDockingControlBar* pane = site.pane;
        // Floated by a direct call, so the drag under test starts from the mini frame's caption.
        // The rectangle lies to the right of target, which is docked at the left edge.
        ASSERT_TRUE(pane->FloatControlBar(CRect(450, 250, 600, 370), RUZA_DM_PLAIN, TRUE)) << c.name;
        dockingtest::Pump();
        CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(pane->GetParentMiniFrame(TRUE));
        ASSERT_NE(miniFrame, nullptr) << c.name;
        // The handle is kept because the mini frame object may be gone once the pane docks. The
        // later check goes through IsWindow first and accepts a frame that is either destroyed or
        // hidden.
        const HWND miniHwnd = miniFrame->GetSafeHwnd();
        CRect frameRect;
        miniFrame->GetWindowRect(frameRect);
        const CPoint grab(frameRect.left + 20, frameRect.top + miniFrame->GetCaptionHeight() / 2 + 1);
        CRect target;
        site.target->GetWindowRect(target);
        const CPoint hold = c.onCaption ? PaneDragSite::CaptionPoint(site.target)
                                        : CPoint(target.right - 4, target.CenterPoint().y);
        dockingtest::Mouse(0, grab);
        dockingtest::Mouse(MOUSEEVENTF_LEFTDOWN, grab);
        ASSERT_TRUE(miniFrame->IsInDragMode()) << c.name;
        if (c.ctrl)
            TavKeyInput(VK_CONTROL, TRUE);
        // Moves in six steps, and the last one lands exactly on hold despite integer division: for
        // a distance of -100 the first step is -16 and the sixth is -100.
        for (int i = 1; i <= 6; ++i)
            dockingtest::Mouse(0, grab + CSize((hold.x - grab.x) * i / 6, (hold.y - grab.y) * i / 6));
        // The dock delay passes; the frame's timer asks again.
        for (int waited = 0; waited < 600 && pane->GetParentMiniFrame(TRUE) != nullptr; waited += 20) {
            ::Sleep(20);
            dockingtest::Pump();
        }
        if (c.ctrl) {
            EXPECT_EQ(pane->GetParentMiniFrame(TRUE), miniFrame) << c.name;
            // Ctrl goes up before the button does, and the pane must still be without a slider
            // after the release.
            TavKeyInput(VK_CONTROL, FALSE);
            dockingtest::Mouse(MOUSEEVENTF_LEFTUP, hold);
            EXPECT_EQ(pane->GetDefaultSlider(), nullptr) << c.name;
            continue;
        }
        EXPECT_EQ(pane->GetParentMiniFrame(TRUE), nullptr) << c.name;
        if (c.onCaption) {
            // A tabbed pane sits in the tab window, which sits in the tabbed bar, hence two
            // parents up. Target comes first and the dragged pane second.
            auto* tabbed = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, pane->GetParent()->GetParent());
            ASSERT_NE(tabbed, nullptr) << c.name;
            EXPECT_EQ(tabbed->GetTabBar(0), site.target);
            EXPECT_EQ(tabbed->GetTabBar(1), pane);
        } else {
            EXPECT_EQ(pane->GetDefaultSlider(), site.target->GetDefaultSlider()) << c.name;
            EXPECT_TRUE(site.Listed(pane)) << c.name;
        }
        EXPECT_FALSE(::IsWindow(miniHwnd) && ::IsWindowVisible(miniHwnd)) << c.name;
        // The button is released only here, so the docking checks above ran while the drag was
        // still going on. Afterwards no window may keep the capture.
        dockingtest::Mouse(MOUSEEVENTF_LEFTUP, hold);
        EXPECT_EQ(::GetCapture(), nullptr) << c.name;
        EXPECT_TRUE(pane->IsWindowVisible()) << c.name;
    }
}

}  // namespace
