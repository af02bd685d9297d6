// What a drag's move keeps from one move to the next instead of asking
// again: each kept answer is checked against the answer asked anew, and
// against a change that must make it be worked out again.
#include "afx/afx.h"
#include "DockingTestInput.h"
#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaTabbedControlBar.h"
#include "ui/docking/src/RuzaKeptKind.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/toolbars/RuzaBaseToolBar.h"
#include "ui/toolbars/RuzaToolBar.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CKeptKindBar : public CRuzaBaseToolBar {
public:
    CSize CalcFixedLayout(BOOL, BOOL horizontal) override {
        return horizontal ? CSize(100, 26) : CSize(26, 100);
    }
};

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
    ASSERT_TRUE(mdi->m_dockManager.EnableDocking(CBRS_ALIGN_ANY));
    CKeptKindBar sdiBar, mdiBar;
    ASSERT_TRUE(sdiBar.Create(NULL, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 100, 26), frame, 0xE900,
                              RUZA_BAR_CAN_FLOAT));
    ASSERT_TRUE(mdiBar.Create(NULL, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 100, 26), mdi, 0xE901,
                              RUZA_BAR_CAN_FLOAT));
    sdiBar.EnableDocking(CBRS_ALIGN_ANY);
    mdiBar.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&sdiBar, 0xE81B);
    mdi->m_dockManager.DockControlBar(&mdiBar, 0xE81B, NULL);
    frame->m_dockManager.AdjustDockingLayout(NULL);
    mdi->m_dockManager.AdjustDockingLayout(NULL);
    Pump();
    CRuzaDockBar* sdiTop = frame->m_dockManager.FindControlBarByID(CBRS_ALIGN_TOP);
    CRuzaDockBar* mdiTop = mdi->m_dockManager.FindControlBarByID(CBRS_ALIGN_TOP);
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
