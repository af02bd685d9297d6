// The smart-docking markers come up shown as plain windows (they take the
// activation as they show, the central group as it moves), while the
// dragged frame goes on with its drag.
#include "afx/afx.h"
#include "DockingTestInput.h"
#include "SmartDockingTestSite.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaSDCentralGroup.h"
#include "ui/docking/RuzaSmartDockingManager.h"
#include "ui/docking/RuzaSmartDockingMarker.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "user/input.h"

#include <gtest/gtest.h>

namespace {

TEST(SmartDockingActivation, MarkersShowAsPlainWindowsWhileTheDragGoesOn) {
    TavResetInput();
    const dockingtest::SmartSettingsKept kept;
    CRuzaDockManager::SetDockingMode(128, 0);
    auto* frame = new CRuzaFrameWnd;
    ASSERT_TRUE(frame->Create(NULL, L"site", WS_POPUP | WS_VISIBLE, CRect(100, 100, 800, 600)));
    frame->EnableDocking(CBRS_ALIGN_ANY);
    CRuzaDockingControlBar target, pane;
    for (CRuzaDockingControlBar* bar : {&target, &pane}) {
        ASSERT_TRUE(bar->CreateWithRect(L"pane", frame, CRect(0, 0, 200, 150), TRUE, bar == &pane ? 81 : 80,
                                        WS_CHILD | WS_VISIBLE | CBRS_LEFT));
        bar->EnableDocking(CBRS_ALIGN_ANY);
        ASSERT_TRUE(bar->DockToFrameWindow(CBRS_ALIGN_LEFT, NULL, 1, NULL, -1, FALSE));
    }
    frame->GetDockManager()->AdjustDockingLayout(NULL);
    dockingtest::Pump();
    ASSERT_TRUE(pane.FloatControlBar(CRect(420, 250, 600, 400), 2, TRUE));
    dockingtest::Pump();
    CRuzaMiniFrameWnd* mini = CRuzaMiniFrameWnd::Of(pane.GetParentMiniFrame(TRUE));
    ASSERT_NE(mini, nullptr);

    CRect window;
    mini->GetWindowRect(window);
    const CPoint grab(window.left + 30, window.top + mini->GetCaptionHeight() / 2 + 2);
    dockingtest::Mouse(0, grab);
    dockingtest::Mouse(MOUSEEVENTF_LEFTDOWN, grab);
    CRect over;
    target.GetWindowRect(over);
    // Away from the pane, over the middle of the dock area (the side markers
    // and the central group come up), then over the docked pane (the group
    // moves onto it) and back.
    for (const CPoint& to :
         {grab + CPoint(10, 10), CPoint(520, 520), CPoint(450, 350), over.CenterPoint(), CPoint(520, 520)}) {
        dockingtest::Mouse(0, to);
        CRuzaSmartDockingManager* smart = frame->GetDockManager()->m_pSDManager;
        ASSERT_NE(smart, nullptr);
        ASSERT_TRUE(smart->IsStarted());
        ASSERT_TRUE(smart->GetMarker(0)->GetMarkerWnd().IsWindowVisible());
        // The active window is one of the markers' windows, the drag the
        // frame's still.
        const HWND nowActive = ::GetActiveWindow();
        BOOL marker = smart->GetCentralGroup()->GetWnd().GetSafeHwnd() == nowActive;
        for (int i = 0; i < 4; ++i)
            marker = marker || smart->GetMarker(i)->GetMarkerWnd().GetSafeHwnd() == nowActive;
        EXPECT_TRUE(marker) << to.x << ", " << to.y;
        EXPECT_TRUE(mini->IsInDragMode()) << to.x << ", " << to.y;
        EXPECT_EQ(::GetCapture(), mini->GetSafeHwnd()) << to.x << ", " << to.y;
    }
    EXPECT_TRUE(frame->GetDockManager()->m_pSDManager->GetCentralGroup()->GetWnd().IsWindowVisible());
    EXPECT_TRUE(mini->IsInDragMode());
    dockingtest::Mouse(MOUSEEVENTF_LEFTUP, CPoint(450, 350));

    TavResetInput();
    for (CRuzaDockingControlBar* bar : {&target, &pane})
        if (bar->GetSafeHwnd() != NULL) bar->DestroyWindow();
    frame->DestroyWindow();
    dockingtest::Pump();
}

}  // namespace
