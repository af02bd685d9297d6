// What a drag's move keeps from one move to the next instead of asking
// again: each kept answer is checked against the answer asked anew, and
// against a change that must make it be worked out again.
#include "afx/afx.h"
#include "DockingTestInput.h"
#include "DockingTestBars.h"
#include "SmartDockingTestSite.h"
#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaSDCentralGroup.h"
#include "ui/docking/RuzaSmartDockingManager.h"
#include "ui/docking/RuzaSmartDockingMarker.h"
#include "ui/docking/RuzaTabbedControlBar.h"
#include "ui/docking/src/RuzaKeptKind.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/toolbars/RuzaBaseToolBar.h"
#include "ui/toolbars/RuzaToolBar.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class CKeptKindBar : public CRuzaBaseToolBar {
public:
    CSize CalcFixedLayout(BOOL, BOOL horizontal) override {
        return horizontal ? CSize(100, 26) : CSize(26, 100);
    }
};

// A frame to drag floating bars over, on the test clock set to start.
CRuzaFrameWnd* StartDragFrame(LPCTSTR title, ULONGLONG start) {
    TavSetManualClock(TRUE, start);
    TavResetInput();
    auto* frame = new CRuzaFrameWnd;  // deletes itself with its window
    if (!frame->Create(NULL, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 840, 640)) ||
        !frame->EnableDocking(CBRS_ALIGN_ANY))
        return nullptr;
    return frame;
}

void EndDragFrame(CRuzaFrameWnd* frame) {
    frame->DestroyWindow();
    dockingtest::Pump();
    TavResetInput();
    TavSetManualClock(FALSE);
}

}  // namespace

// The kept downcast answers as the walk up the classes does, whichever
// class came before: a class met once and then another never answers for
// the other.
TEST(DragMoveKept, AKeptDowncastAnswersForEachClassAsTheWalkDoes) {
    CRuzaDockingControlBar pane;
    CRuzaTabbedControlBar tabbed;
    CRuzaToolBar toolbar;
    CRuzaDockBar dockBar;
    CObject* const objects[] = {&pane, &toolbar, &pane, &toolbar, &tabbed, &dockBar, &tabbed, NULL, &pane, &dockBar};
    for (CObject* object : objects) {
        EXPECT_EQ(RUZA_KEPT_DOWNCAST(CRuzaDockingControlBar, object), DYNAMIC_DOWNCAST(CRuzaDockingControlBar, object));
        EXPECT_EQ(RUZA_KEPT_DOWNCAST(CRuzaControlBar, object), DYNAMIC_DOWNCAST(CRuzaControlBar, object));
        EXPECT_EQ(RUZA_KEPT_DOWNCAST(CRuzaBaseTabbedBar, object), DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, object));
    }
}

// A bar asks its own dock site, whichever kind of frame the site asked
// before was: the kind kept for one frame's class never answers for
// another's.
TEST(DragMoveKept, EachBarAsksItsOwnKindOfDockSite) {
    using dockingtest::Pump;
    auto* frame = new CRuzaFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(NULL, L"sdi", WS_POPUP | WS_VISIBLE, CRect(40, 40, 640, 440)));
    ASSERT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
    auto* mdi = new CRuzaMDIFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(mdi->Create(NULL, L"mdi", WS_POPUP | WS_VISIBLE, CRect(700, 40, 1300, 440)));
    ASSERT_TRUE(mdi->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY));
    CKeptKindBar sdiBar, mdiBar;
    ASSERT_TRUE(sdiBar.Create(NULL, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 100, 26), frame, 0xE900,
                              RUZA_BAR_CAN_FLOAT));
    ASSERT_TRUE(mdiBar.Create(NULL, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 100, 26), mdi, 0xE901,
                              RUZA_BAR_CAN_FLOAT));
    sdiBar.EnableDocking(CBRS_ALIGN_ANY);
    mdiBar.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&sdiBar, 0xE81B);
    mdi->GetDockManager()->DockControlBar(&mdiBar, 0xE81B, NULL);
    frame->GetDockManager()->AdjustDockingLayout(NULL);
    mdi->GetDockManager()->AdjustDockingLayout(NULL);
    Pump();
    CRuzaDockBar* sdiTop = frame->GetDockManager()->FindControlBarByID(CBRS_ALIGN_TOP);
    CRuzaDockBar* mdiTop = mdi->GetDockManager()->FindControlBarByID(CBRS_ALIGN_TOP);
    ASSERT_NE(sdiTop, nullptr);
    ASSERT_NE(mdiTop, nullptr);
    CRect sdiRect, mdiRect;
    sdiTop->GetWindowRect(sdiRect);
    mdiTop->GetWindowRect(mdiRect);
    const CPoint overSdi = sdiRect.CenterPoint(), overMdi = mdiRect.CenterPoint();
    struct Ask {
        CRuzaBaseControlBar* bar;
        CPoint point;
        CRuzaBaseControlBar* expected;
    };
    const Ask asks[] = {{&sdiBar, overSdi, sdiTop}, {&mdiBar, overMdi, mdiTop}, {&mdiBar, overSdi, NULL},
                        {&sdiBar, overMdi, NULL},   {&sdiBar, overSdi, sdiTop}, {&mdiBar, overMdi, mdiTop}};
    for (const Ask& ask : asks) {
        EXPECT_EQ(ask.bar->FrameControlBarFromPoint(ask.point, 0, TRUE, RUNTIME_CLASS(CRuzaDockBar)), ask.expected)
            << (ask.bar == &sdiBar ? "sdi" : "mdi") << " bar at " << ask.point.x << ", " << ask.point.y;
    }
    sdiBar.DestroyWindow();
    mdiBar.DestroyWindow();
    frame->DestroyWindow();
    mdi->DestroyWindow();
    Pump();
}

// The outer dock area on the screen, asked after each change of the frame
// that moves it, is where the frame maps it now.
TEST(DragMoveKept, TheOuterDockAreaOnTheScreenFollowsTheFrame) {
    using dockingtest::Pump;
    auto* frame = new CRuzaFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(NULL, L"outer", WS_POPUP | WS_VISIBLE, CRect(40, 40, 640, 440)));
    ASSERT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
    CRuzaDockManager& manager = *frame->GetDockManager();
    manager.AdjustDockingLayout(NULL);
    Pump();
    auto mapped = [&] {
        CRect outer = manager.GetOuterDockRect();
        frame->ClientToScreen(outer);
        return outer;
    };
    ASSERT_EQ(manager.GetOuterDockRectOnScreen(), mapped());
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"moved", [&] { frame->SetWindowPos(NULL, 90, 70, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); }},
        {"sized", [&] { frame->SetWindowPos(NULL, 0, 0, 500, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE); }},
        {"framed", [&] { frame->ModifyStyle(0, WS_CAPTION | WS_THICKFRAME, SWP_FRAMECHANGED); }},
    };
    for (const auto& each : changes) {
        const CRect before = manager.GetOuterDockRectOnScreen();
        each.change();
        Pump();
        EXPECT_EQ(manager.GetOuterDockRectOnScreen(), mapped()) << each.name;
        EXPECT_NE(manager.GetOuterDockRectOnScreen(), before) << each.name;
    }
    frame->DestroyWindow();
    Pump();
}

// A floating frame placed by anyone between two moves of its drag moves on
// from where it was placed, and is brought back near the work area from
// there when it was placed off it (a placement the frame never got to see
// beforehand): the rectangle a move keeps is read again after a placement.
TEST(DragMoveKept, AFramePlacedBetweenTwoMovesMovesOnFromItsNewPlace) {
    using dockingtest::Mouse;
    using dockingtest::Pump;
    CRuzaFrameWnd* frame = StartDragFrame(L"placed", 9000000);
    ASSERT_NE(frame, nullptr);
    CKeptKindBar bar;
    ASSERT_TRUE(dockingtest::DockNewBar(bar, frame, 0xE902, 100));
    ASSERT_TRUE(bar.FloatControlBar(CRect(300, 300, 400, 326), RUZA_DM_PLAIN, TRUE));
    Pump();
    CRuzaMiniFrameWnd* mini = CRuzaMiniFrameWnd::Of(bar.GetParentMiniFrame());
    ASSERT_NE(mini, nullptr);
    auto windowRect = [&] {
        CRect rect;
        mini->GetWindowRect(rect);
        return rect;
    };
    CRect work;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    const int caption = mini->GetCaptionHeight();
    const CRect start = windowRect();
    const CSize step(5, 3);
    const struct {
        const char* name;
        UINT flags;
        CPoint to;        // where the frame is placed between the moves
        CPoint expected;  // its top left after the next move
    } cases[] = {
        {"placed on the work area", 0, CPoint(420, 260), CPoint(420, 260) + step},
        // Placed without asking the frame, left of the work area: the move
        // first brings a caption-wide strip back, then moves on.
        {"placed off the work area unasked", SWP_NOSENDCHANGING, CPoint(work.left - 3000, 280),
         CPoint(work.left + caption - windowRect().Width(), 280) + step},
    };
    // The rectangle a move keeps is the one each placement leaves, asked or
    // unasked, moved or sized.
    const struct {
        UINT flags;
        CRect place;
    } placings[] = {{SWP_NOSIZE, CRect(CPoint(300, 200), start.Size())},
                    {SWP_NOMOVE, CRect(CPoint(300, 200), start.Size() + CSize(30, 10))},
                    {0, CRect(350, 220, 480, 260)},
                    {SWP_NOSENDCHANGING, CRect(work.left - 500, 230, work.left - 380, 270)}};
    for (const auto& p : placings) {
        mini->SetWindowPos(NULL, p.place.left, p.place.top, p.place.Width(), p.place.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE | p.flags);
        CRect kept;
        mini->GetPlacedRect(kept);
        EXPECT_EQ(kept, windowRect()) << p.flags;
    }
    mini->SetWindowPos(NULL, start.left, start.top, start.Width(), start.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    for (const auto& c : cases) {
        CRect strip;
        mini->GetCaptionRect(strip);
        const CPoint grab = windowRect().TopLeft() + CSize(strip.left + 6, strip.CenterPoint().y);
        Mouse(0, grab);
        TavAdvanceClock(1000);
        Mouse(MOUSEEVENTF_LEFTDOWN, grab);
        ASSERT_TRUE(mini->IsInDragMode()) << c.name;
        CPoint cursor = grab + CSize(12, 8);
        Mouse(0, cursor);
        EXPECT_EQ(mini->GetDragFrameImpl().GetDragRect(), windowRect()) << c.name;
        mini->SetWindowPos(NULL, c.to.x, c.to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | c.flags);
        ASSERT_EQ(windowRect().TopLeft(), c.to) << c.name;
        cursor += step;
        Mouse(0, cursor);
        EXPECT_EQ(windowRect().TopLeft(), c.expected) << c.name;
        EXPECT_EQ(mini->GetDragFrameImpl().GetDragRect(), windowRect()) << c.name;
        Mouse(MOUSEEVENTF_LEFTUP, cursor);
        ASSERT_EQ(bar.GetParentMiniFrame(), mini) << c.name << ": the bar docked";
    }
    bar.DestroyWindow();
    EndDragFrame(frame);
}

namespace {

// A toolbar whose class answers the dock state check itself (as the
// control bar does) and counts the asks.
class CCountingCheckBar : public CKeptKindBar {
public:
    int asked = 0;
    int CheckDockStateChange(int sensitivity, CRuzaBaseControlBar** target) override {
        ++asked;
        return CKeptKindBar::CheckDockStateChange(sensitivity, target);
    }
};

}  // namespace

// A toolbar's frame dragged far from the dock bars keeps its last quiet
// answer only for the control bar's own check (a class's own is asked on
// every move), and only while no dock bar comes near: the dock site placed
// under the cursor makes the next move wait to dock there.
TEST(DragMoveKept, AQuietMoveIsKeptOnlyForTheControlBarsOwnCheckAndNoDockBarNear) {
    using dockingtest::Mouse;
    using dockingtest::Pump;
    CRuzaFrameWnd* frame = StartDragFrame(L"quiet", 9500000);
    ASSERT_NE(frame, nullptr);
    CKeptKindBar resident;
    CCountingCheckBar counting;
    CKeptKindBar plain;
    UINT id = 0xE910;
    for (CKeptKindBar* bar : {&resident, static_cast<CKeptKindBar*>(&counting), &plain})
        ASSERT_TRUE(dockingtest::DockNewBar(*bar, frame, id++, 100));
    ASSERT_TRUE(counting.FloatControlBar(CRect(300, 300, 400, 326), RUZA_DM_PLAIN, TRUE));
    ASSERT_TRUE(plain.FloatControlBar(CRect(300, 400, 400, 426), RUZA_DM_PLAIN, TRUE));
    Pump();
    CRect top;
    frame->GetDockManager()->FindControlBarByID(CBRS_ALIGN_TOP, TRUE)->GetWindowRect(top);
    auto grabOf = [](CRuzaMiniFrameWnd* mini) {
        CRect window, caption;
        mini->GetWindowRect(window);
        mini->GetCaptionRect(caption);
        return window.TopLeft() + CSize(caption.left + 6, caption.CenterPoint().y);
    };

    CRuzaMiniFrameWnd* mini = CRuzaMiniFrameWnd::Of(counting.GetParentMiniFrame());
    ASSERT_NE(mini, nullptr);
    CPoint cursor = grabOf(mini);
    Mouse(0, cursor);
    TavAdvanceClock(1000);
    Mouse(MOUSEEVENTF_LEFTDOWN, cursor);
    ASSERT_TRUE(mini->IsInDragMode());
    counting.asked = 0;
    for (int i = 0; i < 10; ++i) {
        cursor += CSize(3, 2);
        Mouse(0, cursor);
    }
    EXPECT_EQ(counting.asked, 10) << "a class's own check is asked on every move";
    Mouse(MOUSEEVENTF_LEFTUP, cursor);

    mini = CRuzaMiniFrameWnd::Of(plain.GetParentMiniFrame());
    ASSERT_NE(mini, nullptr);
    cursor = grabOf(mini);
    Mouse(0, cursor);
    TavAdvanceClock(1000);
    Mouse(MOUSEEVENTF_LEFTDOWN, cursor);
    for (int i = 0; i < 5; ++i) {
        cursor += CSize(3, 2);
        Mouse(0, cursor);
    }
    EXPECT_FALSE(mini->IsDockCheckTimerRunning()) << "far from the dock bars nothing waits";
    // The frame moves so that its top dock bar lies under the cursor.
    CRect site;
    frame->GetWindowRect(site);
    const CSize by(cursor.x + 1 - (top.left + top.Width() / 2), cursor.y + 1 - (top.top + top.Height() / 2));
    frame->SetWindowPos(NULL, site.left + by.cx, site.top + by.cy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    cursor += CSize(1, 1);
    Mouse(0, cursor);
    EXPECT_TRUE(mini->IsDockCheckTimerRunning()) << "the dock bar under the cursor is found";
    TavAdvanceClock(300);
    cursor += CSize(1, 0);
    Mouse(0, cursor);
    Mouse(MOUSEEVENTF_LEFTUP, cursor);
    Pump();
    EXPECT_NE(plain.GetParentDockBar(), nullptr) << "the bar docked there";

    for (CKeptKindBar* bar : {&resident, static_cast<CKeptKindBar*>(&counting), &plain})
        if (bar->GetSafeHwnd() != NULL)
            bar->DestroyWindow();
    EndDragFrame(frame);
}

namespace {

// A frame with a started smart docking manager showing its central group.
class DragMoveKeptGroup : public ::testing::Test {
protected:
    void SetUp() override {
        oldMode = CRuzaDockManager::GetDockingMode();
        CRuzaDockManager::SetDockingMode(128, 0);
        frame = dockingtest::MakeMarkersFrame(L"group");  // deletes itself with its window
        ASSERT_NE(frame, nullptr);
        dockingtest::CreateOver(smart, frame);
        smart.Start(frame);
        smart.SetCentralGroupVisible(TRUE, CBRS_ALIGN_ANY);
    }
    void TearDown() override {
        smart.Destroy();
        if (frame != nullptr && frame->GetSafeHwnd() != NULL)
            frame->DestroyWindow();
        dockingtest::Pump();
        CRuzaDockManager::SetDockingMode(128, 0);
        CRuzaDockManager::SetDockingMode(oldMode);
    }

    int oldMode = 0;
    CRuzaFrameWnd* frame = nullptr;
    CRuzaSmartDockingManager smart;
};

}  // namespace

// A group placed again as it was placed stays, and placed again after a
// change of what the placing sets (a side hidden, the centre turned on,
// the window moved, other sides asked) is placed anew: as the first time.
TEST_F(DragMoveKeptGroup, TheGroupPlacedAgainUndoesEveryChangeSinceItsPlacing) {
    using dockingtest::Pump;
    CRuzaSDCentralGroup* group = smart.GetCentralGroup();
    ASSERT_NE(group, nullptr);
    const CRect host(300, 200, 500, 400);
    smart.PlaceCentralGroup(host, 0, CBRS_ALIGN_ANY);
    CRect placed;
    group->GetGroupRect(placed);
    auto sidesShown = [&] {
        int shown = 0;
        for (int i = CRuzaSmartDockingMarker::sdCLeft; i <= CRuzaSmartDockingMarker::sdCBottom; ++i)
            shown += static_cast<CRuzaSDCentralGroupMarker*>(smart.GetMarker(i))->IsVisible() ? 1 : 0;
        return shown;
    };
    ASSERT_EQ(sidesShown(), 4);
    ASSERT_FALSE(group->IsCentreEnabled());
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"none", [] {}},
        {"side hidden", [&] { group->SetMarkerVisible(CRuzaSmartDockingMarker::sdCLeft, FALSE, TRUE); }},
        {"centre on", [&] { group->Reposition(host, 1); }},
        {"moved", [&] { group->GetWnd().SetWindowPos(NULL, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); }},
        {"other sides", [&] { smart.PlaceCentralGroup(host, 0, CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT); }},
    };
    for (const auto& each : changes) {
        each.change();
        Pump();
        smart.PlaceCentralGroup(host, 0, CBRS_ALIGN_ANY);
        CRect now;
        group->GetGroupRect(now);
        EXPECT_EQ(now, placed) << each.name;
        EXPECT_EQ(sidesShown(), 4) << each.name;
        EXPECT_FALSE(group->IsCentreEnabled()) << each.name;
    }
}

// A marker lit by anyone goes off when the cursor is tracked far from every
// marker, whichever manager's marker it is.
TEST_F(DragMoveKeptGroup, AMarkerLitByAnyoneGoesOffFarFromTheMarkers) {
    smart.PlaceCentralGroup(CRect(300, 200, 500, 400), 1, CBRS_ALIGN_ANY);
    const CPoint far(560, 420);
    for (const int index : {CRuzaSmartDockingMarker::sdTop, CRuzaSmartDockingMarker::sdCRight,
                            CRuzaSmartDockingMarker::sdCMiddle}) {
        smart.TrackCursor(far);
        CRuzaSmartDockingMarker* marker = smart.GetMarker(index);
        marker->SetHighlight(TRUE);
        smart.TrackCursor(far + CPoint(1, 0));
        EXPECT_FALSE(marker->IsHighlighted()) << index;
        EXPECT_EQ(smart.GetHighlightedMarker(), -1) << index;
    }
}

// The marker the cursor lights is the one a hit test of every marker in
// turn finds, on a walk over the whole frame that goes far from the markers
// and back onto them; a point tracked far from every marker lights the one
// placed over it since.
TEST_F(DragMoveKeptGroup, TheTrackedCursorLightsTheMarkerUnderItWhereverItWasTrackedBefore) {
    smart.PlaceCentralGroup(CRect(300, 200, 500, 400), 1, CBRS_ALIGN_ANY);
    dockingtest::Pump();
    auto underPoint = [&](CPoint point) {
        const int first = smart.GetCentralGroup()->IsCentreEnabled() ? CRuzaSmartDockingMarker::sdCMiddle
                                                                       : CRuzaSmartDockingMarker::sdCBottom;
        for (int i = first; i >= 0; --i) {
            if (smart.GetMarker(i) != nullptr && smart.GetMarker(i)->HitTest(point))
                return i;
        }
        return -1;
    };
    int lit = 0;
    for (int y = 90, row = 0; y < 520; y += 7, ++row) {
        for (int step = 0; step < 90; ++step) {
            const CPoint point(row % 2 == 0 ? 90 + step * 7 : 713 - step * 7, y);
            smart.TrackCursor(point);
            ASSERT_EQ(smart.GetHighlightedMarker(), underPoint(point)) << point.x << "," << point.y;
            lit += smart.GetHighlightedMarker() != -1;
        }
    }
    EXPECT_GT(lit, 0);

    CRuzaSmartDockingMarker* left = smart.GetMarker(CRuzaSmartDockingMarker::sdLeft);
    CRect before;
    left->GetMarkerWnd().GetWindowRect(before);
    const CSize shift(100, 0);
    const CPoint far = before.CenterPoint() + shift;
    ASSERT_EQ(underPoint(far), -1);
    smart.TrackCursor(far);
    ASSERT_EQ(smart.GetHighlightedMarker(), -1);
    CRect client;
    frame->GetClientRect(client);
    smart.SetDockArea(client + CPoint(shift));
    dockingtest::Pump();
    ASSERT_EQ(underPoint(far), CRuzaSmartDockingMarker::sdLeft);
    smart.TrackCursor(far);
    EXPECT_EQ(smart.GetHighlightedMarker(), CRuzaSmartDockingMarker::sdLeft);
}
