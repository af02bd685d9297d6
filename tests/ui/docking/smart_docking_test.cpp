// Smart docking through the platform's input: a floating pane dragged by
// its caption over the test frame brings up the side markers and the
// central group, the marker under the cursor is highlighted, and dropping
// on a marker docks the pane on that side (or as a tab, on the centre);
// Escape, Ctrl and a look change mid-drag leave nothing behind.
#include "afx/afx.h"
#include "DockingTestInput.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaBaseTabbedBar.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/toolbars/RuzaDragFrameImpl.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaSDCentralGroup.h"
#include "ui/docking/RuzaSmartDockingManager.h"
#include "ui/docking/RuzaSmartDockingMarker.h"
#include "ui/docking/RuzaSmartDockingParams.h"
#include "ui/docking/RuzaTabbedControlBar.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "controls/commctrl.h"
#include "user/input.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

CPoint SmartDockCentreOf(CWnd* window) {
    CRect rect;
    window->GetWindowRect(rect);
    return rect.CenterPoint();
}

// The test frame at screen (100, 100), 700 x 500, smart docking on, a pane
// docked at the left edge and a second pane floating over the frame.
class SmartDockSite {
public:
    SmartDockSite() : frame(new CRuzaFrameWnd), m_oldMode(CRuzaDockManager::GetDockingMode()) {
        TavResetInput();
        CRuzaDockManager::SetDockingMode(128, 0);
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
    }
    ~SmartDockSite() {
        TavResetInput();
        if (frame->GetSafeHwnd() != NULL) frame->DestroyWindow();
        dockingtest::Pump();
        CRuzaDockManager::SetDockingMode(128, 0);
        CRuzaDockManager::SetDockingMode(m_oldMode);
    }
    CRuzaDockingControlBar* AddPane(LPCTSTR name, CSize size) {
        auto made = std::make_unique<CRuzaDockingControlBar>();
        if (!made->CreateWithRect(name, frame, CRect(CPoint(0, 0), size), TRUE, 80 + (UINT)panes.size(),
                                  WS_CHILD | WS_VISIBLE | CBRS_LEFT))
            return nullptr;
        made->EnableDocking(CBRS_ALIGN_ANY);
        panes.push_back(std::move(made));
        return panes.back().get();
    }
    CRuzaSmartDockingManager* Smart() const { return frame->GetDockManager()->m_pSDManager; }
    // The caption of the floating frame that holds the dragged pane.
    CPoint FloatingCaption() const {
        CRuzaMiniFrameWnd* mini = DraggedFrame();
        CRect window;
        mini->GetWindowRect(window);
        return CPoint(window.left + 30, window.top + mini->GetCaptionHeight() / 2 + 2);
    }
    // Presses the caption and moves the cursor in two steps to the point.
    void DragTo(CPoint point) {
        const CPoint start = FloatingCaption();
        dockingtest::Mouse(0, start);
        dockingtest::Mouse(MOUSEEVENTF_LEFTDOWN, start);
        dockingtest::Mouse(0, start + CPoint(10, 10));
        dockingtest::Mouse(0, point);
        // A second move: markers placed on the first one answer the second.
        dockingtest::Mouse(0, point + CPoint(1, 0));
        dockingtest::Mouse(0, point);
    }
    // Rests the cursor on the marker and answers its centre: the second
    // move, a point on, finds the marker placed and highlights it.
    CPoint RestOnMarker(int index) {
        const CPoint centre = MarkerCentre(index);
        dockingtest::Mouse(0, centre);
        dockingtest::Mouse(0, centre + CPoint(1, 0));
        return centre;
    }
    // The floating frame that holds the dragged pane.
    CRuzaMiniFrameWnd* DraggedFrame() const { return CRuzaMiniFrameWnd::Of(dragged->GetParentMiniFrame(TRUE)); }
    CPoint MarkerCentre(int index) const {
        CRuzaSmartDockingMarker* marker = Smart()->GetMarker(index);
        if (index <= CRuzaSmartDockingMarker::sdBottom) return SmartDockCentreOf(&marker->GetMarkerWnd());
        auto* central = static_cast<CRuzaSDCentralGroupMarker*>(marker);
        CRect group;
        Smart()->GetCentralGroup()->GetGroupRect(group);
        const CSize size = central->GetImages().GetImageSize();
        return group.TopLeft() + central->GetPosition() + CPoint(size.cx / 2, size.cy / 2);
    }

    CRuzaFrameWnd* frame;
    std::vector<std::unique_ptr<CRuzaDockingControlBar>> panes;
    CRuzaDockingControlBar* target = nullptr;
    CRuzaDockingControlBar* dragged = nullptr;
    BOOL created = FALSE;

private:
    int m_oldMode;
};

TEST(SmartDocking, ADragShowsTheSideMarkersOfTheEnabledSidesAtTheDockAreasEdges) {
    SmartDockSite site;
    ASSERT_TRUE(site.created);
    site.DragTo(CPoint(520, 520));
    CRuzaSmartDockingManager* smart = site.Smart();
    ASSERT_NE(smart, nullptr);
    ASSERT_TRUE(smart->IsStarted());
    CRect area = site.frame->GetDockManager()->GetOuterDockRect();
    site.frame->ClientToScreen(&area);
    const struct {
        int index;
        int gapToEdge;  // from the marker to its edge of the dock area
    } sides[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    for (const auto& side : sides) {
        CRuzaSmartDockingMarker* marker = smart->GetMarker(side.index);
        ASSERT_NE(marker, nullptr);
        CWnd& window = marker->GetMarkerWnd();
        EXPECT_TRUE(window.IsWindowVisible()) << side.index;
        CRect rect;
        window.GetWindowRect(rect);
        const int gap = side.index == 0   ? rect.left - area.left
                        : side.index == 1 ? area.right - rect.right
                        : side.index == 2 ? rect.top - area.top
                                          : area.bottom - rect.bottom;
        EXPECT_EQ(gap, 16) << side.index;
    }
    // Away from any pane the group stands in the middle of the dock area,
    // without a centre (the frame takes no tabbed documents).
    CRuzaSDCentralGroup* group = smart->GetCentralGroup();
    EXPECT_TRUE(group->GetWnd().IsWindowVisible());
    CRect groupRect;
    group->GetGroupRect(groupRect);
    EXPECT_LE(std::abs(groupRect.CenterPoint().x - area.CenterPoint().x), 1);
    EXPECT_LE(std::abs(groupRect.CenterPoint().y - area.CenterPoint().y), 1);
    EXPECT_FALSE(group->IsCentreEnabled());
    dockingtest::Mouse(MOUSEEVENTF_LEFTUP, CPoint(520, 520));
    EXPECT_FALSE(smart->IsStarted());
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(smart->GetMarker(i)->GetMarkerWnd().IsWindowVisible()) << i;
    EXPECT_FALSE(group->GetWnd().IsWindowVisible());
}

TEST(SmartDocking, APaneThatDocksOnTwoSidesGetsTwoSideMarkers) {
    SmartDockSite site;
    ASSERT_TRUE(site.created);
    site.dragged->EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_BOTTOM);
    site.DragTo(CPoint(520, 520));
    CRuzaSmartDockingManager* smart = site.Smart();
    ASSERT_TRUE(smart->IsStarted());
    EXPECT_EQ(smart->GetEnabledAlignment(), (DWORD)(CBRS_ALIGN_LEFT | CBRS_ALIGN_BOTTOM));
    const BOOL shown[] = {TRUE, FALSE, FALSE, TRUE};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(smart->GetMarker(i)->GetMarkerWnd().IsWindowVisible(), shown[i]) << i;
    dockingtest::Mouse(MOUSEEVENTF_LEFTUP, CPoint(520, 520));
}

TEST(SmartDocking, CtrlHidesTheMarkersAndTheFrameFollowsTheCursor) {
    SmartDockSite site;
    ASSERT_TRUE(site.created);
    site.DragTo(CPoint(520, 520));
    const CPoint marker = site.RestOnMarker(0);
    ASSERT_EQ(site.Smart()->GetHighlightedMarker(), 0);
    CRuzaMiniFrameWnd* mini = site.DraggedFrame();
    CRect before;
    mini->GetWindowRect(before);
    TavKeyInput(VK_CONTROL, TRUE);
    dockingtest::Mouse(0, marker + CPoint(21, 10));
    EXPECT_FALSE(site.Smart()->GetMarker(0)->GetMarkerWnd().IsWindowVisible());
    EXPECT_FALSE(site.Smart()->GetPreview().IsShown());
    CRect after;
    mini->GetWindowRect(after);
    // It moves by the cursor's way since the last move that showed no
    // highlighted marker (the frame stood still over the marker).
    const CPoint lastFree(520, 520);
    EXPECT_EQ(after.TopLeft() - before.TopLeft(), (marker + CPoint(21, 10)) - lastFree);
    dockingtest::Mouse(MOUSEEVENTF_LEFTUP, marker + CPoint(21, 10));
    TavKeyInput(VK_CONTROL, FALSE);
    // Dropped with Ctrl: the pane floats where it was let go.
    EXPECT_EQ(site.dragged->GetParentMiniFrame(TRUE), mini);
}

TEST(SmartDocking, DroppingOnASideMarkerDocksThePaneOnThatSide) {
    const struct {
        int marker;
        DWORD alignment;
    } cases[] = {{0, CBRS_ALIGN_LEFT}, {1, CBRS_ALIGN_RIGHT}, {2, CBRS_ALIGN_TOP}, {3, CBRS_ALIGN_BOTTOM}};
    for (const auto& c : cases) {
        SmartDockSite site;
        ASSERT_TRUE(site.created);
        site.DragTo(CPoint(520, 520));
        ASSERT_TRUE(site.Smart()->IsStarted());
        const CPoint marker = site.RestOnMarker(c.marker);
        EXPECT_EQ(site.Smart()->GetHighlightedMarker(), c.marker);
        EXPECT_TRUE(site.Smart()->GetMarker(c.marker)->IsHighlighted());
        // The preview shows where the pane goes, and the frame stays.
        EXPECT_TRUE(site.Smart()->GetPreview().IsShown()) << c.marker;
        dockingtest::Mouse(MOUSEEVENTF_LEFTUP, marker + CPoint(1, 0));
        EXPECT_EQ(site.dragged->GetParentMiniFrame(TRUE), nullptr) << c.marker;
        EXPECT_EQ(site.dragged->GetCurrentAlignment(), c.alignment) << c.marker;
        EXPECT_FALSE(site.Smart()->IsStarted());
        EXPECT_FALSE(site.Smart()->GetPreview().IsShown());
    }
}

TEST(SmartDocking, TheCentralGroupStandsOverThePaneUnderTheCursor) {
    SmartDockSite site;
    ASSERT_TRUE(site.created);
    const CPoint over = SmartDockCentreOf(site.target);
    site.DragTo(over);
    CRuzaSmartDockingManager* smart = site.Smart();
    ASSERT_TRUE(smart->IsStarted());
    CRuzaSDCentralGroup* group = smart->GetCentralGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->GetWnd().IsWindowVisible());
    CRect groupRect, paneRect;
    group->GetGroupRect(groupRect);
    site.target->GetWindowRect(paneRect);
    EXPECT_LE(std::abs(groupRect.CenterPoint().x - paneRect.CenterPoint().x), 1);
    EXPECT_LE(std::abs(groupRect.CenterPoint().y - paneRect.CenterPoint().y), 1);
    // Both panes dock anywhere and may be tabbed: the centre is offered.
    EXPECT_TRUE(group->IsCentreEnabled());
    dockingtest::Mouse(MOUSEEVENTF_LEFTUP, over);
}

TEST(SmartDocking, DroppingOnTheGroupsSidesDocksBesideThePane) {
    const struct {
        int marker;
        DWORD alignment;
    } cases[] = {{4, CBRS_ALIGN_LEFT}, {5, CBRS_ALIGN_RIGHT}, {6, CBRS_ALIGN_TOP}, {7, CBRS_ALIGN_BOTTOM}};
    for (const auto& c : cases) {
        SmartDockSite site;
        ASSERT_TRUE(site.created);
        site.DragTo(SmartDockCentreOf(site.target));
        ASSERT_TRUE(site.Smart()->IsStarted());
        const CPoint marker = site.RestOnMarker(c.marker);
        EXPECT_EQ(site.Smart()->GetHighlightedMarker(), c.marker);
        dockingtest::Mouse(MOUSEEVENTF_LEFTUP, marker + CPoint(1, 0));
        ASSERT_EQ(site.dragged->GetParentMiniFrame(TRUE), nullptr) << c.marker;
        // Beside the target: in its group, on the marker's side of it.
        CRect target, pane;
        site.target->GetWindowRect(target);
        site.dragged->GetWindowRect(pane);
        switch (c.alignment) {
        case CBRS_ALIGN_LEFT: EXPECT_LE(pane.right, target.left + 1) << c.marker; break;
        case CBRS_ALIGN_RIGHT: EXPECT_GE(pane.left, target.right - 1) << c.marker; break;
        case CBRS_ALIGN_TOP: EXPECT_LE(pane.bottom, target.top + 1) << c.marker; break;
        default: EXPECT_GE(pane.top, target.bottom - 1) << c.marker; break;
        }
    }
}

TEST(SmartDocking, DroppingOnTheCentreMakesThePaneATabOfTheTarget) {
    SmartDockSite site;
    ASSERT_TRUE(site.created);
    site.DragTo(SmartDockCentreOf(site.target));
    ASSERT_TRUE(site.Smart()->GetCentralGroup()->IsCentreEnabled());
    const CPoint centre = site.RestOnMarker(8);
    EXPECT_EQ(site.Smart()->GetHighlightedMarker(), 8);
    // The target reads the centre as its caption: the drop becomes a tab.
    EXPECT_EQ(site.target->GetDockingStatus(centre + CPoint(1, 0), -1), 3);
    CRect expected;
    BOOL onCaption = FALSE;
    CRuzaDockingControlBar* found = nullptr;
    site.frame->GetDockManager()->CalcExpectedDockedRect(site.DraggedFrame(), centre + CPoint(1, 0), expected,
                                                         onCaption, found);
    EXPECT_TRUE(onCaption);
    EXPECT_EQ(found, site.target);
    dockingtest::Mouse(MOUSEEVENTF_LEFTUP, centre + CPoint(1, 0));
    // The pane joined the target as its tab, never split beside it.
    EXPECT_FALSE(site.Smart()->IsStarted());
    EXPECT_EQ(site.dragged->GetParentMiniFrame(TRUE), nullptr);
    EXPECT_TRUE(site.dragged->IsTabbed());
    EXPECT_TRUE(site.target->IsTabbed());
    HWND draggedTab = NULL, targetTab = NULL;
    EXPECT_NE(site.dragged->GetParentTabWnd(draggedTab), nullptr);
    EXPECT_EQ(site.dragged->GetParentTabWnd(draggedTab), site.target->GetParentTabWnd(targetTab));
}

TEST(SmartDocking, EscapeThatReachesTheFrameEndsTheDragWithoutDocking) {
    SmartDockSite site;
    ASSERT_TRUE(site.created);
    site.DragTo(CPoint(520, 520));
    const CPoint marker = site.RestOnMarker(0);
    ASSERT_TRUE(site.Smart()->IsStarted());
    CRuzaMiniFrameWnd* mini = site.DraggedFrame();
    ASSERT_NE(mini, nullptr);
    ASSERT_TRUE(mini->IsInDragMode());
    // The key as the frame's message loop hands it on.
    MSG msg{};
    msg.hwnd = site.frame->GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_ESCAPE;
    EXPECT_TRUE(site.frame->PreTranslateMessage(&msg));
    dockingtest::Pump();
    EXPECT_FALSE(site.Smart()->IsStarted());
    EXPECT_FALSE(site.Smart()->GetMarker(0)->GetMarkerWnd().IsWindowVisible());
    EXPECT_FALSE(mini->IsInDragMode());
    EXPECT_EQ(site.dragged->GetParentMiniFrame(TRUE), mini) << "the pane did not dock";
    dockingtest::Mouse(MOUSEEVENTF_LEFTUP, marker);
    EXPECT_EQ(site.dragged->GetParentMiniFrame(TRUE), mini);
}

// The markers come up without the activation: an Escape pressed on the
// keyboard with the markers up still reaches the dragged frame and ends
// the drag.
TEST(SmartDocking, AnEscapeKeyPressedWithTheMarkersUpEndsTheDrag) {
    SmartDockSite site;
    ASSERT_TRUE(site.created);
    site.DragTo(CPoint(520, 520));
    const CPoint marker = site.RestOnMarker(0);
    ASSERT_TRUE(site.Smart()->IsStarted());
    ASSERT_TRUE(site.Smart()->GetMarker(0)->GetMarkerWnd().IsWindowVisible());
    CRuzaMiniFrameWnd* mini = site.DraggedFrame();
    ASSERT_NE(mini, nullptr);
    ASSERT_TRUE(mini->IsInDragMode());
    TavKeyInput(VK_ESCAPE, TRUE);
    TavKeyInput(VK_ESCAPE, FALSE);
    // The messages as the program's loop hands them on, the frame being
    // its main window.
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (CWnd::WalkPreTranslateTree(site.frame->GetSafeHwnd(), &msg))
            continue;
        CWnd* wnd = CWnd::FromHandle(msg.hwnd);
        if (wnd != nullptr && wnd->GetTopLevelParent() != site.frame && site.frame->PreTranslateMessage(&msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    EXPECT_FALSE(site.Smart()->IsStarted());
    EXPECT_FALSE(mini->IsInDragMode());
    dockingtest::Mouse(MOUSEEVENTF_LEFTUP, marker);
    EXPECT_EQ(site.dragged->GetParentMiniFrame(TRUE), mini) << "the pane did not dock";
}

TEST(SmartDocking, EscapeEndsTheDragWithTheMarkersAndThePreviewGone) {
    SmartDockSite site;
    ASSERT_TRUE(site.created);
    site.DragTo(CPoint(520, 520));
    const CPoint marker = site.RestOnMarker(0);
    ASSERT_TRUE(site.Smart()->GetPreview().IsShown());
    site.Smart()->CancelSmartDocking();
    dockingtest::Pump();
    EXPECT_FALSE(site.Smart()->IsStarted());
    EXPECT_FALSE(site.Smart()->GetPreview().IsShown());
    EXPECT_FALSE(site.Smart()->GetMarker(0)->GetMarkerWnd().IsWindowVisible());
    // The pane did not dock.
    EXPECT_NE(site.dragged->GetParentMiniFrame(TRUE), nullptr);
    dockingtest::Mouse(MOUSEEVENTF_LEFTUP, marker);
}

TEST(SmartDocking, ALookChangeMidDragKeepsTheManagerUntilTheDragEnds) {
    SmartDockSite site;
    ASSERT_TRUE(site.created);
    site.DragTo(CPoint(520, 520));
    CRuzaSmartDockingManager* during = site.Smart();
    ASSERT_TRUE(during->IsStarted());
    CRuzaDockManager::m_bSDParamsModified = TRUE;
    EXPECT_EQ(site.frame->GetDockManager()->GetSmartDockingManager(), during);
    const CPoint marker = site.RestOnMarker(1);
    dockingtest::Mouse(MOUSEEVENTF_LEFTUP, marker + CPoint(1, 0));
    EXPECT_EQ(site.dragged->GetCurrentAlignment(), (DWORD)CBRS_ALIGN_RIGHT);
    // After the drag the manager is made again for the new look.
    EXPECT_TRUE(CRuzaDockManager::m_bSDParamsModified);
    CRuzaSmartDockingManager* after = site.frame->GetDockManager()->GetSmartDockingManager();
    EXPECT_FALSE(CRuzaDockManager::m_bSDParamsModified);
    EXPECT_TRUE(after->IsCreated());
}

}  // namespace

namespace {

// The site with a third pane tabbed onto the target: a tabbed bar with two
// tabs on the left edge.
CRuzaBaseTabbedBar* SmartDockTabbedTarget(SmartDockSite& site) {
    CRuzaDockingControlBar* third = site.AddPane(L"third", CSize(150, 120));
    if (third == nullptr || !third->DockToFrameWindow(CBRS_ALIGN_RIGHT, NULL, 1, NULL, -1, FALSE)) return nullptr;
    site.frame->GetDockManager()->AdjustDockingLayout(NULL);
    dockingtest::Pump();
    CRuzaDockingControlBar* tabbed = nullptr;
    if (third->AttachToTabWnd(site.target, RUZA_DM_MOUSE, TRUE, &tabbed) == nullptr) return nullptr;
    site.frame->GetDockManager()->AdjustDockingLayout(NULL);
    dockingtest::Pump();
    // The floating frame on top, where the press on its caption lands.
    if (CRuzaMiniFrameWnd* mini = site.DraggedFrame())
        mini->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    dockingtest::Pump();
    return DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, tabbed);
}

TEST(SmartDocking, OverATabbedPanesCaptionADummyTabStandsInForTheFrame) {
    InitCommonControls();  // tooltips too, as in a program
    SmartDockSite site;
    ASSERT_TRUE(site.created);
    CRuzaBaseTabbedBar* tabbed = SmartDockTabbedTarget(site);
    ASSERT_NE(tabbed, nullptr);
    const int tabs = tabbed->GetTabsNum();
    CRect bar;
    tabbed->GetWindowRect(bar);
    const CPoint caption(bar.left + 40, bar.top + 4);
    CRuzaMiniFrameWnd* mini = site.DraggedFrame();
    site.DragTo(caption);
    CRuzaDragFrameImpl& tracker = mini->GetDragFrameImpl();
    EXPECT_NE(tracker.GetInsertedTabID(), -1);
    EXPECT_EQ(tracker.GetTabTarget(), tabbed);
    EXPECT_EQ(tabbed->GetTabsNum(), tabs + 1);
    EXPECT_FALSE(mini->IsWindowVisible());  // the dummy tab stands in for it
    // Away from the caption the dummy tab goes and the frame comes back.
    dockingtest::Mouse(0, CPoint(520, 520));
    EXPECT_EQ(tracker.GetInsertedTabID(), -1);
    EXPECT_EQ(tabbed->GetTabsNum(), tabs);
    EXPECT_TRUE(mini->IsWindowVisible());
    dockingtest::Mouse(MOUSEEVENTF_LEFTUP, CPoint(520, 520));
}

TEST(SmartDocking, ATabbedPaneDestroyedUnderTheDummyTabLeavesTheDragWhole) {
    SmartDockSite site;
    ASSERT_TRUE(site.created);
    CRuzaBaseTabbedBar* tabbed = SmartDockTabbedTarget(site);
    ASSERT_NE(tabbed, nullptr);
    CRect bar;
    tabbed->GetWindowRect(bar);
    CRuzaMiniFrameWnd* mini = site.DraggedFrame();
    site.DragTo(CPoint(bar.left + 40, bar.top + 4));
    CRuzaDragFrameImpl& tracker = mini->GetDragFrameImpl();
    ASSERT_NE(tracker.GetInsertedTabID(), -1);
    tabbed->DestroyWindow();
    dockingtest::Pump();
    EXPECT_EQ(tracker.GetTabTarget(), nullptr);
    // Moving on and dropping touch nothing that went.
    dockingtest::Mouse(0, CPoint(520, 520));
    EXPECT_EQ(tracker.GetInsertedTabID(), -1);
    EXPECT_TRUE(mini->IsWindowVisible());
    dockingtest::Mouse(MOUSEEVENTF_LEFTUP, CPoint(520, 520));
    EXPECT_FALSE(site.Smart()->IsStarted());
}

}  // namespace

// The group follows what comes under a resting cursor mid-drag: a docked
// pane moved there takes it, and a frame moved under it takes it to its
// dock area's new place on the screen. The next move sees each change.
TEST(SmartDocking, TheGroupFollowsWhatComesUnderTheCursorMidDrag) {
    enum Change { kPaneMovedUnder, kFrameMoved };
    for (const Change change : {kPaneMovedUnder, kFrameMoved}) {
        SmartDockSite site;
        ASSERT_TRUE(site.created);
        const CPoint over(560, 360);
        site.DragTo(over);
        CRuzaSmartDockingManager* smart = site.Smart();
        ASSERT_TRUE(smart->IsStarted());
        CRuzaSDCentralGroup* group = smart->GetCentralGroup();
        CRect outer = site.frame->GetDockManager()->GetOuterDockRect();
        site.frame->ClientToScreen(outer);
        CRect groupRect;
        group->GetGroupRect(groupRect);
        ASSERT_EQ(groupRect.CenterPoint(), outer.CenterPoint()) << change;
        CRect host;
        if (change == kPaneMovedUnder) {
            // The cursor near the pane's corner, clear of the group that
            // comes over the pane's middle.
            host = CRect(CPoint(over.x - 20, over.y - 20), CSize(200, 150));
            CRect inFrame = host;
            site.frame->ScreenToClient(inFrame);
            site.target->SetWindowPos(NULL, inFrame.left, inFrame.top, inFrame.Width(), inFrame.Height(),
                                      SWP_NOZORDER | SWP_NOACTIVATE);
            site.target->GetWindowRect(host);
        } else {
            CRect frameRect;
            site.frame->GetWindowRect(frameRect);
            site.frame->SetWindowPos(NULL, frameRect.left + 40, frameRect.top + 30, 0, 0,
                                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            host = site.frame->GetDockManager()->GetOuterDockRect();
            site.frame->ClientToScreen(host);
            ASSERT_NE(host, outer);
        }
        dockingtest::Pump();
        dockingtest::Mouse(0, over + CPoint(1, 0));
        group->GetGroupRect(groupRect);
        EXPECT_LE(std::abs(groupRect.CenterPoint().x - host.CenterPoint().x), 1) << change;
        EXPECT_LE(std::abs(groupRect.CenterPoint().y - host.CenterPoint().y), 1) << change;
        dockingtest::Mouse(MOUSEEVENTF_LEFTUP, over + CPoint(1, 0));
    }
}
