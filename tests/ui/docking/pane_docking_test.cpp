// Panes docked along a frame's edges with a default slider, beside other
// panes of their group three levels deep, shown and hidden with the
// split-share rule, undocked, replaced; and a dock that cannot have its
// slider leaving the pane shown and drawable.
#include "afx/afx.h"
#include "DockingTestInput.h"
#include "ui/docking/RuzaBarContainer.h"
#include "ui/docking/RuzaBarContainerManager.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaSlider.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "user/input.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::string PaneDockingRectText(const CRect& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

// A frame at screen (100, 100), 600 x 400 inside, with panes made on it.
class PaneDockingSite {
public:
    explicit PaneDockingSite(DWORD exStyle = 0) : frame(new CRuzaFrameWnd) {
        created = frame->Create(NULL, L"site", WS_POPUP | WS_VISIBLE, CRect(100, 100, 700, 500), NULL, NULL, exStyle);
    }
    ~PaneDockingSite() {
        if (frame->GetSafeHwnd() != NULL)
            frame->DestroyWindow();
    }
    CRuzaDockingControlBar* AddPane(CSize size = CSize(150, 120)) {
        auto pane = std::make_unique<CRuzaDockingControlBar>();
        if (!pane->CreateWithRect(L"pane", frame, CRect(CPoint(0, 0), size), TRUE, 50 + (UINT)panes.size(),
                                  WS_CHILD | WS_VISIBLE | CBRS_LEFT))
            return nullptr;
        pane->EnableDocking(CBRS_ALIGN_ANY);
        panes.push_back(std::move(pane));
        return panes.back().get();
    }
    CRect Client(CWnd* window) const {
        CRect rect;
        window->GetWindowRect(rect);
        frame->ScreenToClient(rect);
        return rect;
    }
    static CRuzaSlider* SliderOf(CRuzaDockingControlBar* pane) {
        return DYNAMIC_DOWNCAST(CRuzaSlider, CWnd::FromHandlePermanent(pane->GetDefaultSlider()));
    }
    void Layout() {
        frame->GetDockManager()->AdjustDockingLayout(NULL);
        dockingtest::Pump();
    }
    // A 200-wide target docked at the left edge and a pane not docked yet.
    BOOL TargetAtLeftAndPane(CRuzaDockingControlBar*& target, CRuzaDockingControlBar*& pane) {
        frame->EnableDocking(CBRS_ALIGN_ANY);
        target = AddPane(CSize(200, 120));
        pane = AddPane();
        if (target == nullptr || pane == nullptr || !target->DockToFrameWindow(CBRS_ALIGN_LEFT, NULL, 1, NULL, -1, FALSE))
            return FALSE;
        Layout();
        return TRUE;
    }

    CRuzaFrameWnd* frame;
    std::vector<std::unique_ptr<CRuzaDockingControlBar>> panes;
    BOOL created = FALSE;
};

TEST(PaneDocking, APaneDocksAtEachEdgeWithItsSliderInside) {
    struct Case {
        DWORD alignment;
        CRect pane, slider;
    } cases[] = {
        {CBRS_ALIGN_LEFT, CRect(0, 0, 150, 400), CRect(150, 0, 154, 400)},
        {CBRS_ALIGN_RIGHT, CRect(450, 0, 600, 400), CRect(446, 0, 450, 400)},
        {CBRS_ALIGN_TOP, CRect(0, 0, 600, 120), CRect(0, 120, 600, 124)},
        {CBRS_ALIGN_BOTTOM, CRect(0, 280, 600, 400), CRect(0, 276, 600, 280)},
    };
    for (const Case& c : cases) {
        PaneDockingSite site;
        ASSERT_TRUE(site.created);
        CRuzaDockingControlBar* pane = site.AddPane();
        ASSERT_NE(pane, nullptr);
        ASSERT_TRUE(pane->DockToFrameWindow(c.alignment, NULL, 1, NULL, -1, FALSE)) << c.alignment;
        CRuzaSlider* slider = PaneDockingSite::SliderOf(pane);
        ASSERT_NE(slider, nullptr) << c.alignment;
        EXPECT_TRUE(slider->IsDefault());
        EXPECT_EQ(slider->GetCurrentAlignment(), c.alignment);
        EXPECT_EQ(pane->GetCurrentAlignment(), c.alignment);
        EXPECT_EQ(slider->GetContainerManager()->GetFirstBar(), pane);
        // The pane and its slider are the frame's bars now.
        EXPECT_NE(site.frame->GetDockManager()->GetControlBars().Find(pane), nullptr);
        EXPECT_NE(site.frame->GetDockManager()->GetControlBars().Find(slider), nullptr);
        EXPECT_TRUE(slider->IsWindowVisible());
        EXPECT_TRUE(::LockWindowUpdate(site.frame->GetSafeHwnd()));
        ::LockWindowUpdate(NULL);
        site.Layout();
        EXPECT_EQ(site.Client(pane), c.pane) << c.alignment << " " << PaneDockingRectText(site.Client(pane));
        EXPECT_EQ(site.Client(slider), c.slider) << c.alignment << " " << PaneDockingRectText(site.Client(slider));
        EXPECT_TRUE(pane->IsWindowVisible());
    }
}

// A pane is resizable: the frame's docking call gives it a default slider
// at the edge it asks for, never a place in a toolbar row.
TEST(PaneDocking, TheFramesDockingCallGivesAPaneItsSliderAtTheEdge) {
    struct Case {
        UINT dockBarId;
        DWORD alignment;
        CRect pane;
    } cases[] = {
        {0, CBRS_ALIGN_LEFT, CRect(0, 0, 150, 400)},
        {59421 /* right dock bar */, CBRS_ALIGN_RIGHT, CRect(450, 0, 600, 400)},
        {59422 /* bottom dock bar */, CBRS_ALIGN_BOTTOM, CRect(0, 280, 600, 400)},
    };
    for (const Case& c : cases) {
        PaneDockingSite site;
        ASSERT_TRUE(site.created);
        site.frame->EnableDocking(CBRS_ALIGN_ANY);
        CRuzaDockingControlBar* pane = site.AddPane();
        ASSERT_NE(pane, nullptr);
        EXPECT_TRUE(pane->IsResizable());
        site.frame->DockControlBar(pane, c.dockBarId);
        site.Layout();
        EXPECT_EQ(pane->GetParentDockBar(), nullptr) << c.dockBarId;
        CRuzaSlider* slider = PaneDockingSite::SliderOf(pane);
        ASSERT_NE(slider, nullptr) << c.dockBarId;
        EXPECT_EQ(pane->GetCurrentAlignment(), c.alignment) << c.dockBarId;
        EXPECT_EQ(site.Client(pane), c.pane) << c.dockBarId << " " << PaneDockingRectText(site.Client(pane));
    }
}

// Told its node, a docked pane with a default slider keeps the node, its
// share and its rectangle in the frame's client area in the docked half,
// and the slider and its edge as the way back.
TEST(PaneDocking, ADockedPaneToldItsNodeKeepsItWithItsSlidersEdge) {
    PaneDockingSite site;
    ASSERT_TRUE(site.created);
    site.frame->EnableDocking(CBRS_ALIGN_ANY);
    CRuzaDockingControlBar* pane = site.AddPane();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_RIGHT, NULL, 1, NULL, -1, FALSE));
    site.Layout();
    CRuzaSlider* slider = PaneDockingSite::SliderOf(pane);
    ASSERT_NE(slider, nullptr);
    BOOL isLeft = FALSE;
    CRuzaBarContainer* node = slider->GetContainerManager()->FindContainer(pane, isLeft);
    ASSERT_NE(node, nullptr);
    CRuzaRecentDockInfo& recent = pane->RecentDockInfo();
    recent.SetRecentAlignment(CBRS_ALIGN_TOP);
    recent.SetRecentDefaultSlider(NULL);
    pane->SetSplitShare(40);
    recent.StoreDockInfo(node);
    EXPECT_EQ(recent.GetRecentContainer(TRUE), node);
    EXPECT_EQ(recent.GetRecentDockedPercent(TRUE), 40);
    EXPECT_EQ(recent.GetRecentDockedRect(TRUE), site.Client(pane));
    EXPECT_EQ(recent.GetRecentDefaultSlider(), slider);
    EXPECT_EQ(recent.GetRecentAlignment(), (DWORD)CBRS_ALIGN_RIGHT);
}

TEST(PaneDocking, PanesDockBesideEachOtherThreeLevelsDeep) {
    PaneDockingSite site;
    ASSERT_TRUE(site.created);
    CRuzaDockingControlBar* a = site.AddPane(CSize(200, 120));
    CRuzaDockingControlBar* b = site.AddPane();
    CRuzaDockingControlBar* c = site.AddPane();
    CRuzaDockingControlBar* d = site.AddPane();
    ASSERT_TRUE(a && b && c && d);
    ASSERT_TRUE(a->DockToFrameWindow(CBRS_ALIGN_LEFT, NULL, 1, NULL, -1, FALSE));
    site.Layout();
    // b below a, c beside b on its right, d above c: three levels.
    ASSERT_TRUE(b->DockToWindow(a, CBRS_ALIGN_BOTTOM));
    ASSERT_TRUE(c->DockToWindow(b, CBRS_ALIGN_RIGHT));
    ASSERT_TRUE(d->DockToWindow(c, CBRS_ALIGN_TOP));
    site.Layout();
    CRuzaSlider* slider = PaneDockingSite::SliderOf(a);
    for (CRuzaDockingControlBar* pane : {b, c, d})
        EXPECT_EQ(PaneDockingSite::SliderOf(pane), slider);
    CRuzaBarContainerManager* manager = slider->GetContainerManager();
    EXPECT_EQ(manager->GetBarCount(), 4);
    EXPECT_EQ(manager->GetNodeCount(), 4);
    // The group fills the left edge: its panes tile its rectangle.
    const CRect group = site.Client(a) | site.Client(b) | site.Client(c) | site.Client(d);
    EXPECT_EQ(group.left, 0);
    EXPECT_EQ(group.top, 0);
    EXPECT_EQ(group.bottom, 400);
    EXPECT_EQ(site.Client(slider).left, group.right);
    EXPECT_LE(site.Client(a).bottom, site.Client(b).top);
    EXPECT_LE(site.Client(b).right, site.Client(c).left);
    EXPECT_LE(site.Client(d).bottom, site.Client(c).top);
    EXPECT_EQ(site.Client(d).left, site.Client(c).left);
    for (CRuzaDockingControlBar* pane : {a, b, c, d})
        EXPECT_TRUE(pane->IsWindowVisible());

    // Taken out, a pane leaves its group; the rest keep the edge.
    d->UndockControlBar(FALSE);
    EXPECT_EQ(d->GetDefaultSlider(), nullptr);
    EXPECT_EQ(manager->GetBarCount(), 3);
    BOOL isLeft = FALSE;
    EXPECT_EQ(manager->FindContainer(d, isLeft), nullptr);
}

TEST(PaneDocking, HidingAndShowingFollowTheSplitShareRule) {
    PaneDockingSite site;
    ASSERT_TRUE(site.created);
    CRuzaDockingControlBar* a = site.AddPane(CSize(200, 120));
    CRuzaDockingControlBar* b = site.AddPane();
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(a->DockToFrameWindow(CBRS_ALIGN_LEFT, NULL, 1, NULL, -1, FALSE));
    ASSERT_TRUE(b->DockToWindow(a, CBRS_ALIGN_BOTTOM));
    site.Layout();
    b->ShowControlBar(FALSE, FALSE, FALSE);
    EXPECT_FALSE(b->IsWindowVisible());
    // The other pane takes the whole group.
    EXPECT_EQ(site.Client(a).Height(), 400);
    struct Case {
        int share, after;
    } cases[] = {{80, 50}, {50, 50}, {30, 31}};
    for (const Case& c : cases) {
        b->ShowControlBar(FALSE, FALSE, FALSE);
        b->SetSplitShare(c.share);
        b->ShowControlBar(TRUE, FALSE, FALSE);
        EXPECT_TRUE(b->IsWindowVisible());
        EXPECT_EQ(b->GetSplitShare(), c.after) << c.share;
    }
}

TEST(PaneDocking, ReplacingAPaneGivesItsPlaceToTheOther) {
    PaneDockingSite site;
    ASSERT_TRUE(site.created);
    CRuzaDockingControlBar* a = site.AddPane(CSize(200, 120));
    CRuzaDockingControlBar* b = site.AddPane();
    CRuzaDockingControlBar* other = site.AddPane();
    ASSERT_TRUE(a && b && other);
    ASSERT_TRUE(a->DockToFrameWindow(CBRS_ALIGN_LEFT, NULL, 1, NULL, -1, FALSE));
    ASSERT_TRUE(b->DockToWindow(a, CBRS_ALIGN_BOTTOM));
    CRuzaSlider* slider = PaneDockingSite::SliderOf(a);
    BOOL isLeft = FALSE;
    CRuzaBarContainer* node = slider->GetContainerManager()->FindContainer(b, isLeft);
    ASSERT_TRUE(b->ReplaceControlBar(other, 1, TRUE));
    EXPECT_EQ(slider->GetContainerManager()->FindContainer(other, isLeft), node);
    EXPECT_FALSE(isLeft);
    EXPECT_EQ(PaneDockingSite::SliderOf(other), slider);
    // Without a group there is nothing to replace.
    CRuzaDockingControlBar* loose = site.AddPane();
    EXPECT_FALSE(loose->ReplaceControlBar(b, 1, FALSE));
}

// A slider class whose window is never made.
class PaneDockingFailingSlider : public CRuzaSlider {
    DECLARE_DYNCREATE(PaneDockingFailingSlider)
public:
    BOOL CreateEx(DWORD, DWORD, const RECT&, CWnd*, UINT, CCreateContext*) override { return FALSE; }
};
IMPLEMENT_DYNCREATE(PaneDockingFailingSlider, CRuzaSlider)

TEST(PaneDocking, ADockWithoutASliderLeavesThePaneShownAndDrawable) {
    PaneDockingSite site;
    ASSERT_TRUE(site.created);
    CRuzaDockingControlBar* pane = site.AddPane();
    ASSERT_NE(pane, nullptr);
    CRuntimeClass* saved = CRuzaDockingControlBar::m_pDefaultSliderRTC;
    CRuzaDockingControlBar::m_pDefaultSliderRTC = RUNTIME_CLASS(PaneDockingFailingSlider);
    const BOOL docked = pane->DockToFrameWindow(CBRS_ALIGN_LEFT, NULL, 1, NULL, -1, FALSE);
    CRuzaDockingControlBar::m_pDefaultSliderRTC = saved;
    EXPECT_FALSE(docked);
    EXPECT_EQ(pane->GetDefaultSlider(), nullptr);
    EXPECT_TRUE(pane->IsWindowVisible());
    // Its window updates are not left locked: another window may lock
    // them now.
    EXPECT_TRUE(::LockWindowUpdate(site.frame->GetSafeHwnd()));
    ::LockWindowUpdate(NULL);
    // Docking beside a pane without a group fails the same way.
    CRuzaDockingControlBar* other = site.AddPane();
    EXPECT_FALSE(other->DockToWindow(pane, CBRS_ALIGN_BOTTOM));
    EXPECT_TRUE(other->IsWindowVisible());
}

TEST(PaneDocking, TheDockingStatusNamesCaptionAndEdges) {
    PaneDockingSite site;
    ASSERT_TRUE(site.created);
    CRuzaDockingControlBar* pane = site.AddPane(CSize(200, 200));
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_LEFT, NULL, 1, NULL, -1, FALSE));
    site.Layout();
    CRect window;
    pane->GetWindowRect(window);
    ASSERT_GT(pane->GetCaptionHeight(), 0);
    struct Case {
        const char* name;
        CPoint point;
        int sensitivity;
        int status;
    } cases[] = {
        {"caption", CPoint(window.left + 20, window.top + 3), 15, 3},
        {"near the left edge", CPoint(window.left + 5, window.CenterPoint().y), 15, 2},
        {"near the bottom edge", CPoint(window.CenterPoint().x, window.bottom - 5), 15, 2},
        {"in the middle", window.CenterPoint(), 15, 0},
        // Outside the window is outside the rectangle shrunk by the sensitivity too.
        {"just outside", CPoint(window.right + 2, window.CenterPoint().y), 15, 2},
        {"outside", CPoint(window.right + 30, window.CenterPoint().y), 15, 2},
        {"anywhere inside in smart mode", window.CenterPoint(), -1, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pane->GetDockingStatus(c.point, c.sensitivity), c.status) << c.name;
}

TEST(PaneDocking, DroppedByMouseItDocksAtTheEdgeOrBesideThePaneUnderTheCursor) {
    struct Case {
        const char* name;
        CPoint cursor;  // screen
        BOOL besideTarget;
        BOOL docked;
        DWORD alignment;
    } cases[] = {
        // Just past the frame's right edge, as a dragged pane's cursor is.
        {"near the frame's right edge", CPoint(705, 300), FALSE, TRUE, CBRS_ALIGN_RIGHT},
        {"in the middle of the frame", CPoint(400, 300), FALSE, FALSE, 0},
        {"near the target's bottom edge", CPoint(150, 495), TRUE, TRUE, CBRS_ALIGN_LEFT},
        {"in the middle of the target", CPoint(170, 300), TRUE, FALSE, 0},
    };
    // Right to left the edges are the screen's all the same: the same
    // cursor finds the same edge and the target on the screen's left.
    for (const DWORD layout : {(DWORD)0, (DWORD)WS_EX_LAYOUTRTL})
    for (const Case& c : cases) {
        SCOPED_TRACE(layout != 0 ? "right to left" : "left to right");
        PaneDockingSite site(layout);
        ASSERT_TRUE(site.created);
        CRuzaDockingControlBar* target = nullptr;
        CRuzaDockingControlBar* pane = nullptr;
        ASSERT_TRUE(site.TargetAtLeftAndPane(target, pane));
        CRect targetOnScreen;
        target->GetWindowRect(targetOnScreen);
        ASSERT_EQ(targetOnScreen.left, 100) << c.name;
        TavResetInput();
        TavMouseInput(MOUSEEVENTF_MOVE, c.cursor.x, c.cursor.y);
        dockingtest::Pump();
        const BOOL docked = pane->DockControlBarToDockBar(
            c.besideTarget ? reinterpret_cast<CRuzaDockBar*>(static_cast<CObject*>(target)) : NULL, NULL,
            RUZA_DM_MOUSE);
        EXPECT_EQ(docked, c.docked) << c.name;
        if (c.docked) {
            CRuzaSlider* slider = PaneDockingSite::SliderOf(pane);
            ASSERT_NE(slider, nullptr) << c.name;
            EXPECT_EQ(slider->GetCurrentAlignment(), c.alignment) << c.name;
            EXPECT_EQ(slider == PaneDockingSite::SliderOf(target), c.besideTarget) << c.name;
        } else {
            EXPECT_EQ(pane->GetDefaultSlider(), nullptr) << c.name;
        }
        TavResetInput();
    }
}

// A pane dropped at the frame's left edge with a group already docked
// there: just outside the frame it goes outside that group, just inside
// the group's inner side it goes inside it.
TEST(PaneDocking, AtTheOuterEdgeAPaneDocksOutsideTheGroupsAlreadyThere) {
    for (const BOOL outer : {TRUE, FALSE}) {
        PaneDockingSite site;
        ASSERT_TRUE(site.created);
        CRuzaDockingControlBar* target = nullptr;
        CRuzaDockingControlBar* pane = nullptr;
        ASSERT_TRUE(site.TargetAtLeftAndPane(target, pane));
        CRect targetSlider;
        PaneDockingSite::SliderOf(target)->GetWindowRect(targetSlider);
        const CPoint cursor = outer ? CPoint(95, 300) : CPoint(targetSlider.right - 2, 300);
        TavResetInput();
        TavMouseInput(MOUSEEVENTF_MOVE, cursor.x, cursor.y);
        dockingtest::Pump();
        ASSERT_TRUE(pane->DockControlBarToDockBar(NULL, NULL, RUZA_DM_MOUSE)) << outer;
        site.Layout();
        CRuzaSlider* slider = PaneDockingSite::SliderOf(pane);
        ASSERT_NE(slider, nullptr);
        EXPECT_NE(slider, PaneDockingSite::SliderOf(target)) << "a group of its own";
        const CRect paneRect = site.Client(pane);
        const CRect targetRect = site.Client(target);
        if (outer) {
            EXPECT_EQ(paneRect.left, 0) << PaneDockingRectText(paneRect);
            EXPECT_LE(paneRect.right, targetRect.left) << PaneDockingRectText(targetRect);
        } else {
            EXPECT_EQ(targetRect.left, 0) << PaneDockingRectText(targetRect);
            EXPECT_GE(paneRect.left, targetRect.right) << PaneDockingRectText(paneRect);
        }
        TavResetInput();
    }
}

}  // namespace
