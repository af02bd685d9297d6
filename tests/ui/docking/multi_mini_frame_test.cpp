// Floating groups (panes of the multi-float style) on the test frame: the
// caption and grippers with one and two visible panes, hiding the last pane
// hiding the frame, a group docked onto a pane as tabs and beside it, two
// groups merged, a double click sending every pane home.
#include "afx/afx.h"
#include "DockingTestInput.h"
#include "DockingTestPeer.h"
#include "afx/app.h"
#include "afx/menu.h"
#include "ui/docking/RuzaBarContainer.h"
#include "ui/docking/RuzaBarContainerManager.h"
#include "ui/docking/RuzaBaseTabbedBar.h"
#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaMultiMiniFrameWnd.h"
#include "ui/docking/RuzaSlider.h"
#include "ui/docking/RuzaTabbedControlBar.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/visualmanager/RuzaVisualManagerXP.h"
#include "ui/toolbars/RuzaBaseTabWnd.h"
#include "user/input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

void MultiFrameDoubleClick(CPoint point) {
    dockingtest::Mouse(0, point + CPoint(0, 30));
    dockingtest::Mouse(0, point);
    for (int i = 0; i < 2; ++i) {
        dockingtest::Mouse(MOUSEEVENTF_LEFTDOWN, point);
        dockingtest::Mouse(MOUSEEVENTF_LEFTUP, point);
    }
}

// A frame at screen (100, 100), 600 x 400 inside, with a target pane docked
// at its left edge and panes of the multi-float style beside it.
class MultiFrameSite {
public:
    MultiFrameSite() : frame(new CRuzaFrameWnd) {
        TavResetInput();
        created = frame->Create(NULL, L"site", WS_POPUP | WS_VISIBLE, CRect(100, 100, 700, 500));
        if (!created)
            return;
        frame->EnableDocking(CBRS_ALIGN_ANY);
        target = AddPane(L"Target");
        created = target != nullptr && target->DockToFrameWindow(CBRS_ALIGN_LEFT, NULL, 1, NULL, -1, FALSE);
        Layout();
    }
    ~MultiFrameSite() {
        TavResetInput();
        if (frame->GetSafeHwnd() != NULL)
            frame->DestroyWindow();
        dockingtest::Pump();
    }
    CRuzaDockingControlBar* AddPane(const wchar_t* title) {
        auto made = std::make_unique<CRuzaDockingControlBar>();
        if (!made->CreateWithRect(title, frame, CRect(0, 0, 200, 150), TRUE, 90 + (UINT)panes.size(),
                                  WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_FLOAT_MULTI))
            return nullptr;
        made->EnableDocking(CBRS_ALIGN_ANY);
        panes.push_back(std::move(made));
        return panes.back().get();
    }
    void Layout() {
        frame->GetDockManager()->AdjustDockingLayout(NULL);
        dockingtest::Pump();
    }
    static CPoint CaptionPoint(CWnd* wnd, int captionHeight) {
        CRect window;
        wnd->GetWindowRect(window);
        return CPoint(window.left + 30, window.top + captionHeight / 2 + 1);
    }
    // The pane floats (by a double click on its docked caption) in a group
    // frame of its own.
    static CRuzaMultiMiniFrameWnd* Float(CRuzaDockingControlBar* pane) {
        MultiFrameDoubleClick(CaptionPoint(pane, 8));
        return DYNAMIC_DOWNCAST(CRuzaMultiMiniFrameWnd, CRuzaMiniFrameWnd::Of(pane->GetParentMiniFrame(TRUE)));
    }
    // Pane b joins a's group frame on a's right side.
    static BOOL JoinBeside(CRuzaMultiMiniFrameWnd* group, CRuzaDockingControlBar* a, CRuzaDockingControlBar* b) {
        CRect rect;
        a->GetWindowRect(rect);
        dockingtest::Mouse(0, CPoint(rect.right - 3, rect.CenterPoint().y));
        return !group->InsertDraggedBar(b);
    }
    // A pane docked below the target; multi: it may share a floating group.
    CRuzaDockingControlBar* AddBelowTarget(const wchar_t* title, BOOL multi) {
        CRuzaDockingControlBar* pane = AddPane(title);
        if (pane == nullptr)
            return nullptr;
        if (multi)
            pane->SetControlBarStyle(pane->GetControlBarStyle() | RUZA_CBRS_FLOAT_MULTI);
        if (!pane->DockToWindow(target, CBRS_ALIGN_BOTTOM))
            return nullptr;
        Layout();
        return pane;
    }
    static CPoint FrameCaptionPoint(CRuzaMiniFrameWnd* frame) {
        CRect rect;
        frame->GetWindowRect(rect);
        return CPoint(rect.left + 30, rect.top + frame->GetCaptionHeight() / 2 + 1);
    }
    // The button pressed at grab and the cursor taken to drop in steps.
    static void DragTo(CPoint grab, CPoint drop) {
        dockingtest::Mouse(0, grab);
        dockingtest::Mouse(MOUSEEVENTF_LEFTDOWN, grab);
        for (int i = 1; i <= 8; ++i)
            dockingtest::Mouse(0, grab + CSize((drop.x - grab.x) * i / 8, (drop.y - grab.y) * i / 8));
    }
    static std::wstring Caption(CRuzaMiniFrameWnd* frame) {
        CString text;
        frame->GetCaptionText(text);
        return std::wstring((LPCTSTR)text);
    }
    static std::wstring AppName() {
        LPCTSTR name = AfxGetAppName();
        return name != NULL ? std::wstring(name) : std::wstring();
    }

    CRuzaFrameWnd* frame;
    std::vector<std::unique_ptr<CRuzaDockingControlBar>> panes;
    CRuzaDockingControlBar* target = nullptr;
    BOOL created = FALSE;
};

// Two panes docked below the target, then floated together in one group.
struct MultiFrameGroup {
    explicit MultiFrameGroup(MultiFrameSite& site) {
        a = site.AddPane(L"A");
        b = site.AddPane(L"B");
        if (a == nullptr || b == nullptr || !a->DockToWindow(site.target, CBRS_ALIGN_BOTTOM) ||
            !b->DockToWindow(a, CBRS_ALIGN_RIGHT))
            return;
        site.Layout();
        group = MultiFrameSite::Float(a);
        if (group == nullptr)
            return;
        group->SetWindowPos(NULL, 350, 250, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
        dockingtest::Pump();
        if (!MultiFrameSite::JoinBeside(group, a, b))
            group = nullptr;
        dockingtest::Pump();
    }
    CRuzaDockingControlBar* a = nullptr;
    CRuzaDockingControlBar* b = nullptr;
    CRuzaMultiMiniFrameWnd* group = nullptr;
};

// A group of A and B, and pane C floated in a group frame of its own to
// its left; multi: C may share a floating group.
struct TwoFloatingGroups {
    TwoFloatingGroups(MultiFrameSite& site, BOOL multi) : g(site) {
        if (g.group == nullptr || (c = site.AddBelowTarget(L"C", multi)) == nullptr ||
            (other = MultiFrameSite::Float(c)) == nullptr)
            return;
        other->SetWindowPos(&CWnd::wndTop, 120, 150, 200, 150, SWP_NOACTIVATE);
        g.group->SetWindowPos(&CWnd::wndTop, 350, 250, 300, 200, SWP_NOACTIVATE);
        dockingtest::Pump();
    }
    // On A's caption, or just inside its bottom border.
    CPoint OnA(BOOL caption) const {
        CRect rect;
        g.a->GetWindowRect(rect);
        return caption ? MultiFrameSite::CaptionPoint(g.a, 8) : CPoint(rect.CenterPoint().x, rect.bottom - 3);
    }
    MultiFrameGroup g;
    CRuzaDockingControlBar* c = nullptr;
    CRuzaMultiMiniFrameWnd* other = nullptr;
};

TEST(MultiMiniFrame, TheCaptionAndGrippersFollowTheVisiblePanes) {
    MultiFrameSite site;
    ASSERT_TRUE(site.created);
    MultiFrameGroup g(site);
    ASSERT_NE(g.group, nullptr);
    EXPECT_EQ(g.group->GetControlBarCount(), 2);
    EXPECT_EQ(g.b->GetParent(), g.group);
    EXPECT_EQ(MultiFrameSite::Caption(g.group), MultiFrameSite::AppName());
    EXPECT_GT(g.a->GetStoredCaptionHeight(), 0);
    EXPECT_GT(g.b->GetStoredCaptionHeight(), 0);

    // With one pane visible the frame's caption serves it.
    g.b->ShowControlBar(FALSE, FALSE, FALSE);
    dockingtest::Pump();
    EXPECT_TRUE(g.group->IsWindowVisible());
    EXPECT_EQ(MultiFrameSite::Caption(g.group), L"A");
    EXPECT_EQ(g.a->GetStoredCaptionHeight(), 0);
    g.b->ShowControlBar(TRUE, FALSE, FALSE);
    dockingtest::Pump();
    EXPECT_EQ(MultiFrameSite::Caption(g.group), MultiFrameSite::AppName());
    EXPECT_GT(g.a->GetStoredCaptionHeight(), 0);
}

// The application's name titles a group of several panes.
TEST(MultiMiniFrame, AGroupOfSeveralPanesShowsTheApplicationsName) {
    CWinApp app(L"Group test");
    ASSERT_EQ(AfxGetApp(), &app);
    MultiFrameSite site;
    ASSERT_TRUE(site.created);
    MultiFrameGroup g(site);
    ASSERT_NE(g.group, nullptr);
    EXPECT_EQ(MultiFrameSite::Caption(g.group), L"Group test");
}

// A pane sharing a group frame counts as docked, not floating; a pane alone
// in its frame floats. A pane of the group still lists bars with the group
// and is placed in the frame's coordinates.
TEST(MultiMiniFrame, APaneSharingAGroupIsNotFloatingButKeepsToItsFrame) {
    MultiFrameSite site;
    ASSERT_TRUE(site.created);
    MultiFrameGroup g(site);
    ASSERT_NE(g.group, nullptr);
    ASSERT_EQ(g.group->GetControlBarCount(), 2);
    CRuzaDockingControlBar* c = site.AddBelowTarget(L"C", TRUE);
    ASSERT_NE(c, nullptr);
    CRuzaMultiMiniFrameWnd* alone = MultiFrameSite::Float(c);
    ASSERT_NE(alone, nullptr);
    const struct {
        CRuzaDockingControlBar* pane;
        BOOL docked;
    } cases[] = {{site.target, TRUE}, {g.a, TRUE}, {g.b, TRUE}, {c, FALSE}};
    for (const auto& one : cases) {
        CString title;
        one.pane->GetWindowText(title);
        EXPECT_EQ(one.pane->IsDocked(), one.docked) << (LPCTSTR)title;
        EXPECT_EQ(one.pane->IsFloating(), !one.docked) << (LPCTSTR)title;
    }

    CRuzaDockingControlBar* d = site.AddPane(L"D");
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(g.b->InsertControlBarInFrame(d, g.b, TRUE));
    CObList inGroup;
    g.group->GetContainerManager().AddControlBarsToList(&inGroup, NULL);
    EXPECT_NE(inGroup.Find(d), nullptr);
    EXPECT_EQ(site.frame->GetDockManager()->GetControlBars().Find(d), nullptr);

    // A place that reads as the pane's current one in the site's
    // coordinates is still a move inside the group frame.
    CRect want;
    g.a->GetWindowRect(want);
    site.frame->ScreenToClient(want);
    g.a->MoveWindow(want, TRUE, NULL);
    CRect got;
    g.a->GetWindowRect(got);
    g.group->ScreenToClient(got);
    EXPECT_EQ(got, want);
}

TEST(MultiMiniFrame, HidingTheLastPaneHidesTheFrameAndKeepsIt) {
    MultiFrameSite site;
    ASSERT_TRUE(site.created);
    MultiFrameGroup g(site);
    ASSERT_NE(g.group, nullptr);
    const HWND frameHwnd = g.group->GetSafeHwnd();
    g.a->ShowControlBar(FALSE, FALSE, FALSE);
    dockingtest::Pump();
    EXPECT_TRUE(g.group->IsWindowVisible()) << "one pane still shows";
    g.b->ShowControlBar(FALSE, FALSE, FALSE);
    dockingtest::Pump();
    ASSERT_TRUE(::IsWindow(frameHwnd));
    EXPECT_FALSE(::IsWindowVisible(frameHwnd));
    g.a->ShowControlBar(TRUE, FALSE, FALSE);
    dockingtest::Pump();
    EXPECT_TRUE(::IsWindowVisible(frameHwnd));
    EXPECT_EQ(MultiFrameSite::Caption(g.group), L"A");
}

TEST(MultiMiniFrame, AGroupDroppedOnACaptionBecomesItsTabsAndAnswersDone) {
    MultiFrameSite site;
    ASSERT_TRUE(site.created);
    MultiFrameGroup g(site);
    ASSERT_NE(g.group, nullptr);
    const HWND frameHwnd = g.group->GetSafeHwnd();
    dockingtest::Mouse(0, MultiFrameSite::CaptionPoint(site.target, 8));
    EXPECT_FALSE(g.group->DockFrame(2, site.target, RUZA_DM_OUTLINE)) << "the panes went: done";
    dockingtest::Pump();
    site.Layout();
    auto* tabbed = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, site.target->GetParent()->GetParent());
    ASSERT_NE(tabbed, nullptr);
    ASSERT_EQ(tabbed->GetTabsNum(), 3);
    EXPECT_EQ(tabbed->GetTabBar(0), site.target);
    EXPECT_EQ(tabbed->GetTabBar(1), g.a);
    EXPECT_EQ(tabbed->GetTabBar(2), g.b);
    EXPECT_FALSE(::IsWindow(frameHwnd) && ::IsWindowVisible(frameHwnd)) << "no empty frame reappears";
    for (CRuzaDockingControlBar* pane : {g.a, g.b})
        EXPECT_EQ(CRuzaMiniFrameWnd::FindFloatingBarByID(pane->GetDlgCtrlID()), nullptr);
}

// A pane of a floating group remembers the share of its node it holds.
TEST(MultiMiniFrame, APaneOfAGroupRemembersItsShareOfTheGroup) {
    MultiFrameSite site;
    ASSERT_TRUE(site.created);
    MultiFrameGroup g(site);
    ASSERT_NE(g.group, nullptr);
    for (const int share : {30, 70}) {
        g.a->SetSplitShare(share);
        g.a->StoreRecentDockInfo();
        EXPECT_NE(g.a->GetRecentDockInfo().GetRecentContainer(FALSE), nullptr);
        EXPECT_EQ(g.a->GetRecentDockInfo().GetRecentDockedPercent(FALSE), share);
    }
}

namespace {
// A control inside a pane that counts the look changes it hears of.
class CMultiFrameLookWitness : public CWnd {
public:
    int heard = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == RUZA_CHANGEVISUALMANAGER)
            ++heard;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};
}  // namespace

// A change of look reaches the controls of every pane of a floating
// group and of a pane floating alone.
TEST(MultiMiniFrame, ALookChangeReachesTheControlsOfEveryFloatingPane) {
    CRuzaVisualManager::SetDefaultManager(NULL);
    {
        MultiFrameSite site;
        ASSERT_TRUE(site.created);
        MultiFrameGroup g(site);
        ASSERT_NE(g.group, nullptr);
        CRuzaDockingControlBar* alone = site.AddPane(L"Alone");
        ASSERT_NE(alone, nullptr);
        ASSERT_TRUE(alone->FloatControlBar(CRect(100, 450, 300, 550), RUZA_DM_PLAIN, TRUE));
        dockingtest::Pump();
        CMultiFrameLookWitness witnesses[3];
        CRuzaDockingControlBar* panes[] = {g.a, g.b, alone};
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(witnesses[i].Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10),
                                            panes[i], 100 + i));
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManagerXP));
        dockingtest::Pump();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GT(witnesses[i].heard, 0) << i;
            witnesses[i].DestroyWindow();
        }
    }
    CRuzaVisualManager::SetDefaultManager(NULL);
}

TEST(MultiMiniFrame, AGroupDroppedBesideAPaneJoinsItsGroup) {
    MultiFrameSite site;
    ASSERT_TRUE(site.created);
    MultiFrameGroup g(site);
    ASSERT_NE(g.group, nullptr);
    const HWND frameHwnd = g.group->GetSafeHwnd();
    CRect rect;
    site.target->GetWindowRect(rect);
    dockingtest::Mouse(0, CPoint(rect.CenterPoint().x, rect.bottom - 3));
    EXPECT_FALSE(g.group->DockFrame(1, site.target, RUZA_DM_OUTLINE));
    dockingtest::Pump();
    site.Layout();
    // The panes remember the group's nodes: the frame stays, hidden.
    EXPECT_FALSE(::IsWindow(frameHwnd) && ::IsWindowVisible(frameHwnd));
    for (CRuzaDockingControlBar* pane : {g.a, g.b}) {
        EXPECT_EQ(pane->GetParentMiniFrame(TRUE), nullptr);
        EXPECT_EQ(pane->GetDefaultSlider(), site.target->GetDefaultSlider());
        EXPECT_TRUE(pane->IsWindowVisible());
        EXPECT_EQ(pane->GetRecentDockInfo().GetRecentMiniFrame(), frameHwnd);
        EXPECT_NE(pane->GetRecentDockInfo().GetRecentContainer(FALSE), nullptr);
    }
    CRuzaSlider* slider = DYNAMIC_DOWNCAST(CRuzaSlider, CWnd::FromHandlePermanent(site.target->GetDefaultSlider()));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetContainerManager()->GetBarCount(), 3);
}

// A double click on the caption of a pane in a floating group docks the
// pane back where it was docked; a double click on its docked caption then
// floats it back into that group.
TEST(MultiMiniFrame, ADoubleClickSendsAPaneOfAGroupHomeAndBackIntoTheGroup) {
    MultiFrameSite site;
    ASSERT_TRUE(site.created);
    MultiFrameGroup g(site);
    ASSERT_NE(g.group, nullptr);
    ASSERT_EQ(g.a->GetParentMiniFrame(TRUE), g.group);
    const HWND groupHwnd = g.group->GetSafeHwnd();
    g.group->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    dockingtest::Pump();
    MultiFrameDoubleClick(MultiFrameSite::CaptionPoint(g.a, 8));
    site.Layout();
    EXPECT_EQ(g.a->GetParentMiniFrame(TRUE), nullptr) << "docked back";
    EXPECT_EQ(g.a->GetDefaultSlider(), site.target->GetDefaultSlider());
    EXPECT_EQ(g.b->GetParentMiniFrame(TRUE), g.group) << "the other pane stays";
    EXPECT_EQ(::GetCapture(), nullptr);

    MultiFrameDoubleClick(MultiFrameSite::CaptionPoint(g.a, 8));
    site.Layout();
    ASSERT_TRUE(::IsWindow(groupHwnd));
    EXPECT_EQ(g.a->GetParentMiniFrame(TRUE), g.group) << "back in its group";
    EXPECT_EQ(g.group->GetControlBarCount(), 2);
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST(MultiMiniFrame, TwoGroupsMergeAndADoubleClickSendsEveryPaneHome) {
    MultiFrameSite site;
    ASSERT_TRUE(site.created);
    CRuzaDockingControlBar* a = site.AddPane(L"A");
    CRuzaDockingControlBar* b = site.AddPane(L"B");
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(a->DockToWindow(site.target, CBRS_ALIGN_BOTTOM));
    ASSERT_TRUE(b->DockToWindow(a, CBRS_ALIGN_RIGHT));
    site.Layout();
    const HWND slider = site.target->GetDefaultSlider();
    CRuzaMultiMiniFrameWnd* first = MultiFrameSite::Float(a);
    ASSERT_NE(first, nullptr);
    first->SetWindowPos(NULL, 350, 250, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    CRuzaMultiMiniFrameWnd* second = MultiFrameSite::Float(b);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    second->SetWindowPos(NULL, 120, 420, 200, 150, SWP_NOZORDER | SWP_NOACTIVATE);
    dockingtest::Pump();
    const HWND secondHwnd = second->GetSafeHwnd();
    CRect rect;
    a->GetWindowRect(rect);
    dockingtest::Mouse(0, CPoint(rect.right - 3, rect.CenterPoint().y));
    EXPECT_FALSE(first->DockMultiMiniFrame(second, RUZA_DM_OUTLINE));
    dockingtest::Pump();
    EXPECT_FALSE(::IsWindow(secondHwnd));
    EXPECT_EQ(first->GetControlBarCount(), 2);
    EXPECT_EQ(b->GetParentMiniFrame(TRUE), first);

    const HWND firstHwnd = first->GetSafeHwnd();
    first->GetWindowRect(rect);
    // Owned frames are not kept above their owner here: it comes up first.
    first->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    MultiFrameDoubleClick(CPoint(rect.left + 20, rect.top + first->GetCaptionHeight() / 2 + 1));
    site.Layout();
    // Emptied; the panes remember its nodes, so it stays hidden.
    EXPECT_FALSE(::IsWindow(firstHwnd) && ::IsWindowVisible(firstHwnd));
    for (CRuzaDockingControlBar* pane : {a, b}) {
        EXPECT_EQ(pane->GetParentMiniFrame(TRUE), nullptr);
        EXPECT_EQ(pane->GetDefaultSlider(), slider);
        EXPECT_TRUE(pane->IsWindowVisible());
    }
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST(MultiMiniFrame, ALoadedGroupWhoseTabbedPaneTakesTheOnlyTabOfAnotherSkipsTheOneDestroyed) {
    MultiFrameSite site;
    ASSERT_TRUE(site.created);
    CRuzaDockingControlBar* pane = site.AddPane(L"Pane");
    ASSERT_NE(pane, nullptr);
    // A group frame as a layout leaves it: two tabbed panes X and Y side by
    // side; Y holds the pane, X's node names the pane among its tabs.
    auto* group = new CRuzaMultiMiniFrameWnd;  // deletes itself with its window
    group->m_pDockManager = site.frame->GetDockManager();
    ASSERT_TRUE(group->Create(L"", WS_POPUP, CRect(300, 200, 600, 400), site.frame));
    auto* x = new CRuzaTabbedControlBar(TRUE);
    auto* y = new CRuzaTabbedControlBar(TRUE);
    for (CRuzaTabbedControlBar* tabbed : {x, y})
        ASSERT_TRUE(tabbed->CreateWithRect(L"", group, CRect(0, 0, 140, 180), TRUE, (UINT)-1,
                                           WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_FLOAT_MULTI));
    CRuzaBarContainerManager& manager = group->GetContainerManager();
    manager.AddControlBar(x);
    ASSERT_TRUE(manager.InsertControlBar(y, x, CBRS_ALIGN_RIGHT));
    ASSERT_TRUE(y->AddTab(pane, TRUE, TRUE, TRUE));
    CRuzaMiniFrameWnd::UpdateBarMap(pane, TRUE);
    BOOL isLeft = FALSE;
    CRuzaBarContainer* node = manager.FindContainer(x, isLeft);
    ASSERT_NE(node, nullptr);
    CRuzaDockingTestPeer::TabIdList(*node, x)->AddTail((UINT)pane->GetDlgCtrlID());
    const HWND yHwnd = y->GetSafeHwnd();
    ASSERT_EQ(manager.GetBarCount(), 2);

    EXPECT_TRUE(group->SetDockState(site.frame->GetDockManager()));
    dockingtest::Pump();
    EXPECT_FALSE(::IsWindow(yHwnd)) << "emptied, it went";
    ASSERT_EQ(x->GetTabsNum(), 1);
    EXPECT_EQ(x->GetTabBar(0), pane);
    EXPECT_EQ(manager.GetBarCount(), 1);
    EXPECT_EQ(manager.GetFirstBar(), x);
    group->DestroyWindow();
}

TEST(MultiMiniFrame, TheGroupAnswersForAttachingAndItsMinimumSize) {
    MultiFrameSite site;
    ASSERT_TRUE(site.created);
    MultiFrameGroup g(site);
    ASSERT_NE(g.group, nullptr);
    // Attaching: a docked pane takes the group's panes; no target, nothing.
    EXPECT_TRUE(g.group->CanBeAttachedTo(site.target));
    EXPECT_FALSE(g.group->CanBeAttachedTo(NULL));

    // The frame is at least as large as the whole group needs.
    CSize groupMin;
    g.group->GetContainerManager().GetMinSize(groupMin);
    CSize aMin;
    g.a->GetMinSize(aMin);
    ASSERT_GT(groupMin.cx, aMin.cx);
    MINMAXINFO info{};
    g.group->SendMessage(WM_GETMINMAXINFO, 0, (LPARAM)&info);
    EXPECT_GE(info.ptMinTrackSize.x, groupMin.cx);
    EXPECT_GE(info.ptMinTrackSize.y, groupMin.cy);
}

TEST(MultiMiniFrame, TheFocusGoesBackToThePaneThatHadItLast) {
    MultiFrameSite site;
    ASSERT_TRUE(site.created);
    MultiFrameGroup g(site);
    ASSERT_NE(g.group, nullptr);
    for (CRuzaDockingControlBar* pane : {g.b, g.a, g.b}) {
        pane->SetFocus();
        EXPECT_EQ(g.group->GetLastFocusedBar(), pane->GetSafeHwnd());
        site.frame->SetFocus();
        g.group->SetFocus();
        EXPECT_EQ(::GetFocus(), pane->GetSafeHwnd());
    }
    // A remembered pane that left the group gives way to the first one.
    g.b->SetFocus();
    g.group->RemoveControlBar(g.b, FALSE, FALSE);
    g.b->SetParent(site.frame);
    site.frame->SetFocus();
    g.group->SetFocus();
    EXPECT_EQ(::GetFocus(), g.a->GetSafeHwnd());
}

TEST(MultiMiniFrame, AGroupDockedWholeToAnEdgeTakesANewDefaultSliderThere) {
    struct Case {
        const char* name;
        DWORD edge;
        CPoint cursor;  // the frame's client is (100, 100)-(700, 500) on screen
        BOOL inner;     // at the docked target's inner side instead
    };
    const Case cases[] = {
        {"top", CBRS_ALIGN_TOP, CPoint(400, 95), FALSE},
        {"bottom", CBRS_ALIGN_BOTTOM, CPoint(400, 505), FALSE},
        {"right", CBRS_ALIGN_RIGHT, CPoint(705, 300), FALSE},
        {"left, outside the docked target", CBRS_ALIGN_LEFT, CPoint(95, 300), FALSE},
        {"left, inside the docked target", CBRS_ALIGN_LEFT, CPoint(0, 300), TRUE},
    };
    for (const Case& c : cases) {
        MultiFrameSite site;
        ASSERT_TRUE(site.created) << c.name;
        MultiFrameGroup g(site);
        ASSERT_NE(g.group, nullptr) << c.name;
        const HWND frameHwnd = g.group->GetSafeHwnd();
        const HWND targetSlider = site.target->GetDefaultSlider();
        CPoint cursor = c.cursor;
        if (c.inner) {
            CRect sliderRect;
            ::GetWindowRect(targetSlider, sliderRect);
            cursor.x = sliderRect.right - 2;
        }
        dockingtest::Mouse(0, cursor);
        EXPECT_FALSE(g.group->DockFrame(1, NULL, RUZA_DM_OUTLINE)) << c.name << ": docked";
        dockingtest::Pump();
        site.Layout();
        EXPECT_FALSE(::IsWindow(frameHwnd) && ::IsWindowVisible(frameHwnd)) << c.name;
        auto* slider = DYNAMIC_DOWNCAST(CRuzaSlider, CWnd::FromHandlePermanent(g.a->GetDefaultSlider()));
        ASSERT_NE(slider, nullptr) << c.name;
        EXPECT_NE(slider->GetSafeHwnd(), targetSlider) << c.name << ": a group of its own";
        EXPECT_TRUE(slider->IsDefault()) << c.name;
        EXPECT_EQ(slider->GetCurrentAlignment() & CBRS_ALIGN_ANY, c.edge) << c.name;
        ASSERT_NE(slider->GetContainerManager(), nullptr);
        EXPECT_EQ(slider->GetContainerManager()->GetBarCount(), 2) << c.name;
        EXPECT_TRUE(site.frame->GetDockManager()->GetControlBars().Find(slider) != NULL) << c.name;
        for (CRuzaDockingControlBar* pane : {g.a, g.b}) {
            EXPECT_EQ(pane->GetParentMiniFrame(TRUE), nullptr) << c.name;
            EXPECT_EQ(pane->GetParent(), site.frame) << c.name;
            EXPECT_EQ(pane->GetDefaultSlider(), slider->GetSafeHwnd()) << c.name;
            EXPECT_EQ(pane->GetCurrentAlignment() & CBRS_ALIGN_ANY, c.edge) << c.name;
            EXPECT_TRUE(pane->IsWindowVisible()) << c.name;
            EXPECT_TRUE(site.frame->GetDockManager()->GetControlBars().Find(pane) != NULL) << c.name;
            EXPECT_EQ(CRuzaMiniFrameWnd::FindFloatingBarByID(pane->GetDlgCtrlID()), nullptr) << c.name;
        }
        // The two panes lie side by side along the edge, inside the frame.
        CRect a, b, client;
        g.a->GetWindowRect(a);
        g.b->GetWindowRect(b);
        site.frame->GetWindowRect(client);
        EXPECT_TRUE(CRect().IntersectRect(a, client)) << c.name;
        EXPECT_FALSE(CRect().IntersectRect(a, b)) << c.name;
        if (c.edge == CBRS_ALIGN_LEFT) {
            CRect target;
            site.target->GetWindowRect(target);
            if (c.inner)
                EXPECT_GE(a.left, target.right) << c.name;
            else
                EXPECT_LE(a.right, target.left) << c.name << ": the outer edge, before the target";
        }
    }
}

TEST(MultiMiniFrame, AGroupAwayFromEveryEdgeAndPaneStaysAFloatingGroup) {
    MultiFrameSite site;
    ASSERT_TRUE(site.created);
    MultiFrameGroup g(site);
    ASSERT_NE(g.group, nullptr);
    dockingtest::Mouse(0, CPoint(450, 300));
    EXPECT_TRUE(g.group->DockFrame(1, NULL, RUZA_DM_OUTLINE));
    EXPECT_EQ(g.a->GetParentMiniFrame(TRUE), g.group);
    EXPECT_EQ(g.b->GetParentMiniFrame(TRUE), g.group);
    EXPECT_EQ(g.group->GetControlBarCount(), 2);
}

// A group dragged by its caption (outline mode) and dropped on a pane of
// another floating group: on the pane's caption its panes become tabs
// there, near the pane's border they join the group beside it; the
// dragged frame goes in its own mouse handling.
TEST(MultiMiniFrame, AGroupDroppedOnAnotherGroupJoinsItAsTabsOrBeside) {
    for (const BOOL onCaption : {TRUE, FALSE}) {
        MultiFrameSite site;
        ASSERT_TRUE(site.created);
        // A pane joins a pane of a floating group only with the multi bit.
        TwoFloatingGroups two(site, TRUE);
        ASSERT_NE(two.other, nullptr);
        MultiFrameGroup& g = two.g;
        CRuzaDockingControlBar* c = two.c;
        const HWND otherHwnd = two.other->GetSafeHwnd();
        CRuzaDockManager::SetDockingMode(2);
        const CPoint drop = two.OnA(onCaption);
        MultiFrameSite::DragTo(MultiFrameSite::FrameCaptionPoint(two.other), drop);
        dockingtest::Mouse(MOUSEEVENTF_LEFTUP, drop);
        dockingtest::Pump();
        CRuzaDockManager::SetDockingMode(1);
        EXPECT_FALSE(::IsWindow(otherHwnd) && ::IsWindowVisible(otherHwnd)) << onCaption;
        EXPECT_EQ(c->GetParentMiniFrame(TRUE), g.group) << onCaption;
        if (onCaption) {
            auto* tabbed = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, g.a->GetParent()->GetParent());
            ASSERT_NE(tabbed, nullptr);
            ASSERT_EQ(tabbed->GetTabsNum(), 2);
            EXPECT_EQ(tabbed->GetTabBar(0), g.a);
            EXPECT_EQ(tabbed->GetTabBar(1), c);
        } else {
            EXPECT_EQ(g.group->GetControlBarCount(), 3);
            EXPECT_EQ(c->GetParent(), g.group);
        }
        EXPECT_EQ(::GetCapture(), nullptr);
    }
}

// Immediate mode: a group dragged by its caption and held over a pane of
// another floating group of the frame for the dock delay joins that group
// there; the dragged frame goes in its own mouse handling.
TEST(MultiMiniFrame, AGroupHeldOverAnotherInImmediateModeJoinsItAfterTheDelay) {
    MultiFrameSite site;
    ASSERT_TRUE(site.created);
    TwoFloatingGroups two(site, FALSE);
    ASSERT_NE(two.other, nullptr);
    MultiFrameGroup& g = two.g;
    CRuzaDockingControlBar* c = two.c;
    CRuzaMultiMiniFrameWnd* other = two.other;
    const HWND otherHwnd = other->GetSafeHwnd();
    const CPoint hold = two.OnA(FALSE);
    MultiFrameSite::DragTo(MultiFrameSite::FrameCaptionPoint(other), hold);
    ASSERT_TRUE(other->IsInDragMode());
    EXPECT_EQ(c->GetParentMiniFrame(TRUE), other) << "not before the delay";
    for (int waited = 0; waited < 600 && CRuzaMiniFrameWnd::Of(c->GetParentMiniFrame(TRUE)) != g.group; waited += 20) {
        ::Sleep(20);
        dockingtest::Pump();
    }
    EXPECT_EQ(c->GetParentMiniFrame(TRUE), g.group);
    EXPECT_EQ(g.group->GetControlBarCount(), 3);
    EXPECT_FALSE(::IsWindow(otherHwnd));
    dockingtest::Mouse(MOUSEEVENTF_LEFTUP, hold);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(c->GetParentMiniFrame(TRUE), g.group);
}

// A docked pane dragged by its caption (outline mode) and dropped near the
// border of a pane in a floating group joins that group beside it when it
// may share a floating group; otherwise it floats there on its own.
TEST(MultiMiniFrame, ADockedPaneDroppedOnAGroupsPaneJoinsTheGroupOnlyWithTheMultiBit) {
    for (const BOOL multi : {TRUE, FALSE}) {
        MultiFrameSite site;
        ASSERT_TRUE(site.created);
        MultiFrameGroup g(site);
        ASSERT_NE(g.group, nullptr);
        CRuzaDockingControlBar* c = site.AddBelowTarget(L"C", multi);
        ASSERT_NE(c, nullptr);
        g.group->SetWindowPos(&CWnd::wndTop, 350, 250, 300, 200, SWP_NOACTIVATE);
        dockingtest::Pump();
        CRuzaDockManager::SetDockingMode(2);
        CRect aRect;
        g.a->GetWindowRect(aRect);
        const CPoint drop(aRect.CenterPoint().x, aRect.bottom - 3);
        MultiFrameSite::DragTo(MultiFrameSite::CaptionPoint(c, 8), drop);
        dockingtest::Mouse(MOUSEEVENTF_LEFTUP, drop);
        dockingtest::Pump();
        CRuzaDockManager::SetDockingMode(1);
        if (multi) {
            EXPECT_EQ(c->GetParentMiniFrame(TRUE), g.group);
            EXPECT_EQ(g.group->GetControlBarCount(), 3);
            EXPECT_EQ(c->GetDefaultSlider(), nullptr);
        } else {
            EXPECT_NE(c->GetParentMiniFrame(TRUE), g.group);
            EXPECT_EQ(g.group->GetControlBarCount(), 2);
        }
        EXPECT_EQ(::GetCapture(), nullptr);
    }
}

// A tab leaving a tabbed pane of a floating group remembers its place there:
// sent home by a double click on its tab, it comes back to the same tabbed
// pane of the same group by a double click on its docked tab.
TEST(MultiMiniFrame, ATabDetachedFromAFloatingTabbedPaneComesBackToItsPlace) {
    MultiFrameSite site;
    ASSERT_TRUE(site.created);
    MultiFrameGroup g(site);
    ASSERT_NE(g.group, nullptr);
    CRuzaDockingControlBar* c = site.AddPane(L"C");
    ASSERT_NE(c, nullptr);
    c->SetControlBarStyle(c->GetControlBarStyle() | RUZA_CBRS_FLOAT_MULTI);
    CRuzaDockingControlBar* madeDocked = NULL;
    ASSERT_NE(c->AttachToTabWnd(site.target, RUZA_DM_MOUSE, TRUE, &madeDocked), nullptr);
    auto* docked = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, madeDocked);
    ASSERT_NE(docked, nullptr);
    site.Layout();
    const auto tabbedOf = [](CWnd* pane) -> CRuzaBaseTabbedBar* {
        CWnd* tabs = pane->GetParent();
        return tabs != NULL ? DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, tabs->GetParent()) : NULL;
    };
    const auto doubleClickTab = [&](CRuzaBaseTabbedBar* tabbed, CWnd* pane) {
        CRuzaBaseTabWnd* tabs = tabbed->GetUnderlinedWindow();
        CRect rect;
        tabs->GetTabRect(tabs->GetTabFromHwnd(pane->GetSafeHwnd()), rect);
        tabs->ClientToScreen(rect);
        MultiFrameDoubleClick(rect.CenterPoint());
        site.Layout();
    };

    // C floats from its docked tab, then joins A's caption in the group.
    doubleClickTab(docked, c);
    auto* own = DYNAMIC_DOWNCAST(CRuzaMultiMiniFrameWnd, CRuzaMiniFrameWnd::Of(c->GetParentMiniFrame(TRUE)));
    ASSERT_NE(own, nullptr);
    ASSERT_NE(own, g.group);
    own->SetWindowPos(&CWnd::wndTop, 120, 150, 200, 150, SWP_NOACTIVATE);
    g.group->SetWindowPos(&CWnd::wndTop, 350, 250, 300, 200, SWP_NOACTIVATE);
    dockingtest::Pump();
    CRuzaDockManager::SetDockingMode(2);
    const CPoint drop = MultiFrameSite::CaptionPoint(g.a, 8);
    MultiFrameSite::DragTo(MultiFrameSite::FrameCaptionPoint(own), drop);
    dockingtest::Mouse(MOUSEEVENTF_LEFTUP, drop);
    dockingtest::Pump();
    CRuzaDockManager::SetDockingMode(1);
    CRuzaBaseTabbedBar* floating = tabbedOf(c);
    ASSERT_NE(floating, nullptr);
    ASSERT_EQ(floating->GetParentMiniFrame(TRUE), g.group);
    ASSERT_EQ(tabbedOf(g.a), floating);

    // Home: back among the docked tabs.
    g.group->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    doubleClickTab(floating, c);
    ASSERT_EQ(c->GetParentMiniFrame(TRUE), nullptr);
    ASSERT_EQ(tabbedOf(c), docked);

    // And back to the floating tabbed pane it left, after A.
    doubleClickTab(docked, c);
    EXPECT_EQ(c->GetParentMiniFrame(TRUE), g.group);
    ASSERT_EQ(tabbedOf(c), floating);
    ASSERT_EQ(floating->GetTabsNum(), 2);
    EXPECT_EQ(floating->GetTabBar(0), g.a);
    EXPECT_EQ(floating->GetTabBar(1), c);
    EXPECT_EQ(::GetCapture(), nullptr);
}

}  // namespace

// The dock manager's look-up at a point over a floating group asks the
// group: a pane is found by its caption or near its edges, where a dragged
// pane would dock to it; its middle, or an excluded pane's group, gives none.
TEST(MultiMiniFrame, TheBarUnderAPointInAGroupIsThePaneThere) {
    MultiFrameSite site;
    ASSERT_TRUE(site.created);
    MultiFrameGroup g(site);
    ASSERT_NE(g.group, nullptr);
    ASSERT_EQ(CRuzaMiniFrameWnd::Of(g.b->GetParentMiniFrame(TRUE)), g.group);
    CRuzaDockManager* manager = site.frame->GetDockManager();
    enum Where { kCaption, kNearBottom, kMiddle };
    auto at = [](CRuzaDockingControlBar* pane, Where where) {
        CRect rect;
        pane->GetWindowRect(rect);
        if (where == kCaption)
            return CPoint(rect.left + 30, rect.top + pane->GetCaptionHeight() / 2);
        if (where == kNearBottom)
            return CPoint(rect.CenterPoint().x, rect.bottom - 5);
        return CPoint(rect.CenterPoint().x, (rect.top + pane->GetCaptionHeight() + rect.bottom) / 2);
    };
    const struct {
        const char* name;
        CRuzaDockingControlBar* over;
        Where where;
        CRuntimeClass* barClass;
        const CRuzaBaseControlBar* exclude;
        CRuzaBaseControlBar* found;
    } cases[] = {
        {"first pane's caption", g.a, kCaption, nullptr, nullptr, g.a},
        {"second pane's caption", g.b, kCaption, nullptr, nullptr, g.b},
        {"near the second pane's bottom", g.b, kNearBottom, nullptr, nullptr, g.b},
        {"near its bottom, docking bars only", g.b, kNearBottom, RUNTIME_CLASS(CRuzaDockingControlBar), nullptr, g.b},
        {"near its bottom, dock bars only", g.b, kNearBottom, RUNTIME_CLASS(CRuzaDockBar), nullptr, nullptr},
        {"the first pane's middle", g.a, kMiddle, nullptr, nullptr, nullptr},
        {"the second pane's caption, it excluded", g.b, kCaption, nullptr, g.b, nullptr},
        {"the second pane's caption, the first excluded", g.b, kCaption, nullptr, g.a, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(manager->ControlBarFromPoint(at(c.over, c.where), CRuzaDockManager::m_nDockSensitivity, TRUE,
                                               c.barClass, TRUE, c.exclude),
                  c.found);
    }
}

// The docking status at a point over a pane, docked or in a floating group
// (both panes of the multi-float style), is the pane's own: its caption
// tabs, its border docks beside it, its middle does nothing.
TEST(MultiMiniFrame, TheDockingStatusOverAPaneIsThePanesOwn) {
    MultiFrameSite site;
    ASSERT_TRUE(site.created);
    MultiFrameGroup g(site);
    ASSERT_NE(g.group, nullptr);
    CRuzaDockingControlBar* dragged = site.AddBelowTarget(L"Dragged", TRUE);
    ASSERT_NE(dragged, nullptr);
    CRuzaDockManager* manager = site.frame->GetDockManager();
    auto at = [](CRuzaDockingControlBar* pane, int where) {
        CRect rect;
        pane->GetWindowRect(rect);
        if (where == 0)
            return CPoint(rect.left + 30, rect.top + pane->GetCaptionHeight() / 2);
        if (where == 1)
            return CPoint(rect.CenterPoint().x, rect.bottom - 5);
        return CPoint(rect.CenterPoint().x, (rect.top + pane->GetCaptionHeight() + rect.bottom) / 2);
    };
    const struct {
        const char* name;
        CRuzaDockingControlBar* over;
        int where;  // 0 caption, 1 near the bottom, 2 the middle
        int status;
        BOOL found;
    } cases[] = {
        {"docked pane's caption", site.target, 0, 3, TRUE},
        {"near the docked pane's bottom", site.target, 1, 2, TRUE},
        {"docked pane's middle", site.target, 2, 0, FALSE},
        {"grouped pane's caption", g.b, 0, 3, TRUE},
        {"near the grouped pane's bottom", g.b, 1, 2, TRUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRuzaBaseControlBar* target = nullptr;
        const int status = manager->FindDockSiteAtPoint(at(c.over, c.where), CRuzaDockManager::m_nDockSensitivity,
                                                        CBRS_ALIGN_ANY, target, dragged, dragged);
        EXPECT_EQ(status, c.status);
        if (c.found)
            EXPECT_EQ(target, c.over);
    }
}

// The frame's list of bars holds every pane of a floating group, not only
// the group's first, and the bars menu names each of them.
TEST(MultiMiniFrame, TheBarListAndMenuHoldEveryPaneOfAFloatingGroup) {
    MultiFrameSite site;
    ASSERT_TRUE(site.created);
    MultiFrameGroup g(site);
    ASSERT_NE(g.group, nullptr);
    ASSERT_EQ(CRuzaMiniFrameWnd::Of(g.b->GetParentMiniFrame(TRUE)), g.group);
    CRuzaDockManager* manager = site.frame->GetDockManager();
    for (CRuntimeClass* barClass : {(CRuntimeClass*)nullptr, RUNTIME_CLASS(CRuzaDockingControlBar)}) {
        CObList bars;
        manager->GetControlBarList(bars, TRUE, barClass, FALSE);
        for (CRuzaDockingControlBar* pane : {site.target, g.a, g.b}) {
            SCOPED_TRACE(pane == site.target ? "docked pane" : pane == g.a ? "group's first pane" : "group's second pane");
            int found = 0;
            for (POSITION pos = bars.GetHeadPosition(); pos != NULL;)
                found += bars.GetNext(pos) == pane;
            EXPECT_EQ(found, 1);
        }
    }
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    manager->BuildControlBarsMenu(menu, FALSE);
    std::vector<std::wstring> items;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString text;
        menu.GetMenuString(i, text, MF_BYPOSITION);
        items.push_back((LPCTSTR)text);
    }
    for (const wchar_t* title : {L"A", L"B"})
        EXPECT_TRUE(std::find(items.begin(), items.end(), std::wstring(title)) != items.end()) << "no item " << title;
}
