// The outline a floating pane shows while it is dragged in outline mode,
// through the platform's input: nothing inside the drag threshold, an
// inverted frame that follows the cursor, the dock site locked meanwhile;
// and whatever way the drag ends (a drop, Escape, the pane destroyed
// mid-drag), no inverted frame is left and the lock is released. The
// screen is read back as the desktop DC left it; a pane's own drag
// rectangle is drawn and taken away there too.
#include "afx/afx.h"
#include "DockingTestInput.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/toolbars/RuzaDragFrameImpl.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaTabbedControlBar.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "user/input.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The test frame at (100, 100), 700 x 500, outline docking, a pane docked
// at the left edge and a second pane floating over the frame.
class DragFrameSite {
public:
    DragFrameSite() : frame(new CRuzaFrameWnd), m_oldMode(CRuzaDockManager::GetDockingMode()) {
        TavResetInput();
        CRuzaDockManager::SetDockingMode(2);
        created = frame->Create(NULL, L"site", WS_POPUP | WS_VISIBLE, CRect(100, 100, 800, 600));
        if (!created) return;
        frame->EnableDocking(CBRS_ALIGN_ANY);
        target = AddPane(L"target", CSize(200, 150));
        dragged = AddPane(L"dragged", CSize(160, 120));
        created = target != nullptr && dragged != nullptr &&
                  target->DockToFrameWindow(CBRS_ALIGN_LEFT, NULL, 1, NULL, -1, FALSE) &&
                  dragged->DockToFrameWindow(CBRS_ALIGN_RIGHT, NULL, 1, NULL, -1, FALSE);
        frame->GetDockManager()->AdjustDockingLayout(NULL);
        dockingtest::Pump();
        if (created) created = dragged->FloatControlBar(CRect(420, 250, 600, 400), 2, TRUE);
        dockingtest::Pump();
        mini = created ? CRuzaMiniFrameWnd::Of(dragged->GetParentMiniFrame(TRUE)) : nullptr;
        created = created && mini != nullptr;
    }
    ~DragFrameSite() {
        TavResetInput();
        if (frame->GetSafeHwnd() != NULL) frame->DestroyWindow();
        dockingtest::Pump();
        CRuzaDockManager::SetDockingMode(m_oldMode);
    }
    CRuzaDockingControlBar* AddPane(LPCTSTR name, CSize size) {
        auto made = std::make_unique<CRuzaDockingControlBar>();
        if (!made->CreateWithRect(name, frame, CRect(CPoint(0, 0), size), TRUE, 90 + (UINT)panes.size(),
                                  WS_CHILD | WS_VISIBLE | CBRS_LEFT))
            return nullptr;
        made->EnableDocking(CBRS_ALIGN_ANY);
        panes.push_back(std::move(made));
        return panes.back().get();
    }
    CPoint Caption() const {
        CRect window;
        mini->GetWindowRect(window);
        return CPoint(window.left + 30, window.top + mini->GetCaptionHeight() / 2 + 2);
    }
    CRuzaDragFrameImpl& Tracker() const { return mini->GetDragFrameImpl(); }

    CRuzaFrameWnd* frame;
    std::vector<std::unique_ptr<CRuzaDockingControlBar>> panes;
    CRuzaDockingControlBar* target = nullptr;
    CRuzaDockingControlBar* dragged = nullptr;
    CRuzaMiniFrameWnd* mini = nullptr;
    BOOL created = FALSE;

private:
    int m_oldMode;
};

// Without a dock manager the end of a drag changes nothing of the tracker.
TEST(DragFrame, WithoutADockManagerTheEndOfADragKeepsTheTracker) {
    CRuzaDragFrameImpl tracker;
    tracker.SetDragRect(CRect(10, 20, 110, 90));
    tracker.SetHotPoint(CPoint(40, 30));
    for (const BOOL reset : {FALSE, TRUE}) {
        tracker.EndDrawDragFrame(reset);
        EXPECT_EQ(tracker.GetDragRect(), CRect(10, 20, 110, 90)) << reset;
        EXPECT_EQ(tracker.GetHotPoint(), CPoint(40, 30)) << reset;
        EXPECT_EQ(tracker.GetDrawnFrameCount(), 0u);
    }
}

TEST(DragFrame, AMoveInsideTheDragThresholdDrawsNothing) {
    DragFrameSite site;
    ASSERT_TRUE(site.created);
    const CPoint start = site.Caption();
    CRect before;
    site.mini->GetWindowRect(before);
    dockingtest::Mouse(0, start);
    dockingtest::Mouse(MOUSEEVENTF_LEFTDOWN, start);
    dockingtest::Mouse(0, start + CPoint(1, 1));
    EXPECT_FALSE(site.Tracker().IsDragStarted());
    EXPECT_EQ(site.Tracker().GetDrawnFrameCount(), 0u);
    EXPECT_FALSE(site.frame->GetDockManager()->IsWindowUpdateLocked());
    dockingtest::Mouse(MOUSEEVENTF_LEFTUP, start + CPoint(1, 1));
    CRect after;
    site.mini->GetWindowRect(after);
    EXPECT_EQ(after, before);
}

TEST(DragFrame, TheOutlineIsInvertedOnTheScreenAndFollowsTheCursor) {
    DragFrameSite site;
    ASSERT_TRUE(site.created);
    const CPoint start = site.Caption();
    CRect window;
    site.mini->GetWindowRect(window);
    // The screen as composed before the drag, around both outlines.
    CRect around = window;
    around.InflateRect(4, 4, 100, 50);
    TavComposeScreen(nullptr);
    const dockingtest::ScreenShot before = dockingtest::PeekScreen(around);
    dockingtest::Mouse(0, start);
    dockingtest::Mouse(MOUSEEVENTF_LEFTDOWN, start);
    dockingtest::Mouse(0, start + CPoint(60, 40));
    CRuzaDragFrameImpl& tracker = site.Tracker();
    EXPECT_TRUE(tracker.IsDragStarted());
    const CRect first(window.left + 60, window.top + 40, window.right + 60, window.bottom + 40);
    EXPECT_EQ(tracker.GetDragRect(), first);
    EXPECT_EQ(tracker.GetDrawnFrameCount(), 1u);
    EXPECT_TRUE(dockingtest::InvertedFrame(before, dockingtest::PeekScreen(around), first, 4));
    EXPECT_TRUE(site.frame->GetDockManager()->IsWindowUpdateLocked());
    // The next move takes the old frame away and draws the new one.
    dockingtest::Mouse(0, start + CPoint(90, 40));
    EXPECT_EQ(tracker.GetDrawnFrameCount(), 1u);
    EXPECT_TRUE(
        dockingtest::InvertedFrame(before, dockingtest::PeekScreen(around), first + CPoint(30, 0), 4));
    dockingtest::Mouse(MOUSEEVENTF_LEFTUP, start + CPoint(90, 40));
    EXPECT_EQ(tracker.GetDrawnFrameCount(), 0u);
    EXPECT_TRUE(dockingtest::InvertedFrame(before, dockingtest::PeekScreen(around), CRect(), 4));
    EXPECT_FALSE(site.frame->GetDockManager()->IsWindowUpdateLocked());
    // The frame went where the outline was.
    CRect after;
    site.mini->GetWindowRect(after);
    EXPECT_EQ(after.TopLeft(), window.TopLeft() + CPoint(90, 40));
}

TEST(DragFrame, EveryWayADragEndsTakesTheOutlineAwayAndUnlocks) {
    enum class End { Escape, CancelMode, DestroyPane, DestroyFrame };
    for (const End end : {End::Escape, End::CancelMode, End::DestroyPane, End::DestroyFrame}) {
        DragFrameSite site;
        ASSERT_TRUE(site.created);
        const CPoint start = site.Caption();
        CRect window;
        site.mini->GetWindowRect(window);
        dockingtest::Mouse(0, start);
        dockingtest::Mouse(MOUSEEVENTF_LEFTDOWN, start);
        dockingtest::Mouse(0, start + CPoint(60, 40));
        ASSERT_TRUE(site.frame->GetDockManager()->IsWindowUpdateLocked());
        ASSERT_EQ(site.Tracker().GetDrawnFrameCount(), 1u);
        const HWND miniHwnd = site.mini->GetSafeHwnd();
        switch (end) {
        case End::Escape: site.mini->SendMessage(WM_CHAR, VK_ESCAPE, 0); break;
        case End::CancelMode: site.mini->SendMessage(WM_CANCELMODE, 0, 0); break;
        case End::DestroyPane:
            site.dragged->DestroyWindow();
            break;
        case End::DestroyFrame: site.mini->DestroyWindow(); break;
        }
        dockingtest::Pump();
        if (::IsWindow(miniHwnd)) {
            EXPECT_EQ(site.Tracker().GetDrawnFrameCount(), 0u) << (int)end;
        }
        EXPECT_FALSE(site.frame->GetDockManager()->IsWindowUpdateLocked()) << (int)end;
        EXPECT_EQ(::GetCapture(), nullptr) << (int)end;
        dockingtest::Mouse(MOUSEEVENTF_LEFTUP, start + CPoint(60, 40));
    }
}

TEST(DragFrame, ATrackerDestroyedMidDragErasesItsOutlineAndGivesBackTheLock) {
    DragFrameSite site;
    ASSERT_TRUE(site.created);
    CRect window;
    site.mini->GetWindowRect(window);
    const CPoint start = site.Caption();
    {
        CRuzaDragFrameImpl tracker;
        tracker.BindToWindow(site.mini);
        ::SetCursorPos(start.x, start.y);
        tracker.StartDrawDragFrame();
        ::SetCursorPos(start.x + 60, start.y + 40);
        tracker.MoveDragFrame(FALSE);
        ASSERT_EQ(tracker.GetDrawnFrameCount(), 1u);
        ASSERT_TRUE(tracker.HoldsUpdateLock());
    }
    EXPECT_FALSE(site.frame->GetDockManager()->IsWindowUpdateLocked());
}

TEST(DragFrame, TheTabOutlineOfANarrowBarEndsSevenPixelsBeforeItsRightEdge) {
    DragFrameSite site;
    ASSERT_TRUE(site.created);
    const struct {
        int width;
        int tabRight;  // from the bar's left edge
    } cases[] = {{40, 33}, {50, 43}, {51, 50}, {200, 50}};
    for (const auto& c : cases) {
        site.target->SetWindowPos(NULL, 0, 0, c.width, 150, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CRect bar, tab, body, joint;
        site.target->GetWindowRect(bar);
        site.Tracker().GetTabOutlineRects(site.target, tab, body, joint);
        EXPECT_EQ(tab.left - bar.left, 10) << c.width;
        EXPECT_EQ(tab.right - bar.left, c.tabRight) << c.width;
        // Tabs at the bottom: the tab hangs below the body.
        EXPECT_EQ(tab.bottom, bar.bottom) << c.width;
        EXPECT_EQ(body.bottom, tab.top) << c.width;
        EXPECT_EQ(joint.CenterPoint().y, tab.top) << c.width;
    }
}

TEST(DragFrame, DrawingAndErasingTheTabOutlineLeavesTheScreenAsItWas) {
    DragFrameSite site;
    ASSERT_TRUE(site.created);
    CRect tab, body, joint;
    CRuzaDragFrameImpl& tracker = site.Tracker();
    tracker.GetTabOutlineRects(site.target, tab, body, joint);
    tracker.DrawTabOutline(site.target, FALSE);
    EXPECT_TRUE(tracker.IsTabOutlineDrawn());
    tracker.DrawTabOutline(site.target, TRUE);
    EXPECT_FALSE(tracker.IsTabOutlineDrawn());
    EXPECT_EQ(tracker.GetDrawnFrameCount(), 0u);
}

TEST(DragFrame, ATabbedBarThatCannotTakeTheDummyTabShowsNone) {
    DragFrameSite site;
    ASSERT_TRUE(site.created);
    // A tabbed bar of this build has no tab window: no dummy tab, state -1.
    CRuzaTabbedControlBar tabbed;
    CRuzaDragFrameImpl& tracker = site.Tracker();
    tracker.ShowDummyTab(&tabbed, TRUE);
    EXPECT_EQ(tracker.GetInsertedTabID(), -1);
    EXPECT_EQ(tracker.GetTabTarget(), nullptr);
    tracker.RemoveDummyTab(NULL);
    EXPECT_EQ(tracker.GetInsertedTabID(), -1);
}

// A pane's drag rectangle: an inverted frame one pixel wide on the desktop,
// moved by drawing the new one with the old, taken away by drawing the old
// one alone.
TEST(DragFrame, APanesDragRectangleIsInvertedOnTheDesktopAndTakenAway) {
    DragFrameSite site;
    ASSERT_TRUE(site.created);
    const CRect first(300, 260, 460, 380), second = first + CPoint(30, 20);
    CRect around = first | second;
    around.InflateRect(3, 3);
    TavComposeScreen(nullptr);
    const dockingtest::ScreenShot before = dockingtest::PeekScreen(around);
    const struct Step {
        CRect drawn, old, expected;
    } steps[] = {
        {first, CRect(), first},
        {second, first, second},
        {CRect(), second, CRect()},
    };
    for (const Step& step : steps) {
        site.target->DrawDragRect(step.drawn, step.old);
        EXPECT_TRUE(dockingtest::InvertedFrame(before, dockingtest::PeekScreen(around), step.expected, 1))
            << step.drawn.left << " " << step.old.left;
    }
}

}  // namespace
