// Tabbed panes on the test frame: a pane dropped on another pane's caption
// becomes its tab in a new tabbed bar; tabs clicked (the caption following
// the tab), dragged out of the strip (a single tab refusing), closed with
// one and several visible tabs; a tabbed bar merged into another; the last
// tab removed destroying the bar; every tab's state saved and loaded with
// failures reported; a returning pane joining a taken part as a tab; the
// strip laid out both ways; the tab window the active group while the
// focus is inside the bar.
#include "afx/afx.h"
#include "DockingTestInput.h"
#include "ui/docking/RuzaBarContainer.h"
#include "ui/docking/RuzaBarContainerManager.h"
#include "ui/docking/RuzaBaseTabbedBar.h"
#include "ui/docking/RuzaCaptionButton.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaMultiMiniFrameWnd.h"
#include "ui/docking/RuzaSlider.h"
#include "ui/docking/RuzaTabbedControlBar.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/panes/RuzaTabWnd.h"
#include "ui/toolbars/RuzaContextMenuManager.h"
#include "user/display.h"
#include "user/input.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

void TabbedBarClick(CPoint point) {
    // Arrives from elsewhere, so the window under it sees the move.
    dockingtest::Mouse(0, point + CPoint(0, 40));
    dockingtest::Mouse(0, point);
    dockingtest::Mouse(MOUSEEVENTF_LEFTDOWN, point);
    dockingtest::Mouse(MOUSEEVENTF_LEFTUP, point);
}

// A pane that counts its state calls and fails the ones it is told to.
class CTabbedBarStatePane : public CRuzaDockingControlBar {
public:
    BOOL SaveState(LPCTSTR, int, UINT) override {
        ++saves;
        return !failSave;
    }
    BOOL LoadState(LPCTSTR, int, UINT) override {
        ++loads;
        return !failLoad;
    }
    int saves = 0, loads = 0;
    BOOL failSave = FALSE, failLoad = FALSE;
};

// A frame at screen (100, 100), 600 x 400 inside (laid out as asked), docking on every edge,
// with a target pane docked at its left edge; the other panes wait
// undocked. Every pane has its own title. Bars dock immediately (a dragged
// frame follows the cursor) whatever mode an earlier test left.
class TabbedBarSite {
public:
    explicit TabbedBarSite(DWORD exStyle = 0) : frame(new CRuzaFrameWnd), oldMode(CRuzaDockManager::GetDockingMode()) {
        TavResetInput();
        CRuzaDockManager::SetDockingMode(1);
        created =
            frame->Create(NULL, L"site", WS_POPUP | WS_VISIBLE, CRect(100, 100, 700, 500), NULL, NULL, exStyle);
        if (!created)
            return;
        frame->EnableDocking(CBRS_ALIGN_ANY);
        target = AddPane(L"Target");
        created = target != nullptr && target->DockToFrameWindow(CBRS_ALIGN_LEFT, NULL, 1, NULL, -1, FALSE);
        Layout();
    }
    ~TabbedBarSite() {
        TavResetInput();
        if (frame->GetSafeHwnd() != NULL)
            frame->DestroyWindow();
        dockingtest::Pump();
        CRuzaDockManager::SetDockingMode(oldMode);
    }
    template <class Pane = CRuzaDockingControlBar>
    Pane* AddPane(const wchar_t* title, CSize size = CSize(200, 150)) {
        auto made = std::make_unique<Pane>();
        if (!made->CreateWithRect(title, frame, CRect(CPoint(0, 0), size), TRUE, 80 + (UINT)panes.size(),
                                  WS_CHILD | WS_VISIBLE | CBRS_LEFT))
            return nullptr;
        made->EnableDocking(CBRS_ALIGN_ANY);
        Pane* pane = made.get();
        panes.push_back(std::move(made));
        return pane;
    }
    void Layout() {
        frame->GetDockManager()->AdjustDockingLayout(NULL);
        dockingtest::Pump();
    }
    static CPoint CaptionPoint(CWnd* pane) {
        CRect window;
        pane->GetWindowRect(window);
        return CPoint(window.left + 20, window.top + 4);
    }
    // The centre of tab index of the tabbed bar's strip, in screen points.
    static CPoint TabPoint(CRuzaBaseTabbedBar* tabbed, int index) {
        CRect rect;
        tabbed->GetUnderlinedWindow()->GetTabRect(index, rect);
        tabbed->GetUnderlinedWindow()->ClientToScreen(rect);
        return rect.CenterPoint();
    }
    static CRuzaBaseTabbedBar* TabbedBarOf(CWnd* pane) {
        CWnd* tabs = pane->GetParent();
        return tabs != NULL ? DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, tabs->GetParent()) : NULL;
    }
    static std::wstring Text(CWnd* wnd) {
        CString text;
        wnd->GetWindowText(text);
        return std::wstring((LPCTSTR)text);
    }
    static std::vector<CWnd*> Tabs(CRuzaBaseTabbedBar* tabbed) {
        std::vector<CWnd*> tabs;
        for (int i = 0; i < tabbed->GetTabsNum(); ++i)
            tabs.push_back(tabbed->GetTabBar(i));
        return tabs;
    }
    BOOL Listed(CRuzaBaseControlBar* bar) const { return frame->GetDockManager()->GetControlBars().Find(bar) != NULL; }
    // Pane a becomes a tab of b (docked): the tabbed bar made for them.
    CRuzaBaseTabbedBar* Tab(CRuzaDockingControlBar* pane, CRuzaDockingControlBar* onto) {
        CRuzaDockingControlBar* tabbed = NULL;
        if (pane->AttachToTabWnd(onto, RUZA_DM_MOUSE, TRUE, &tabbed) == NULL)
            return nullptr;
        Layout();
        return DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, tabbed);
    }

    CRuzaFrameWnd* frame;
    int oldMode;
    std::vector<std::unique_ptr<CRuzaDockingControlBar>> panes;
    CRuzaDockingControlBar* target = nullptr;
    BOOL created = FALSE;
};

TEST(TabbedBar, AFloatingPaneDroppedOnACaptionBecomesATabInThatPanesPlace) {
    TabbedBarSite site;
    ASSERT_TRUE(site.created);
    CRuzaDockingControlBar* pane = site.AddPane(L"Second");
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->DockToWindow(site.target, CBRS_ALIGN_BOTTOM));
    site.Layout();
    const HWND slider = site.target->GetDefaultSlider();
    // Floated by a double click, then its frame dragged by the caption onto
    // the target's caption.
    const CPoint caption = TabbedBarSite::CaptionPoint(pane);
    TabbedBarClick(caption);
    TabbedBarClick(caption);
    CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(pane->GetParentMiniFrame(TRUE));
    ASSERT_NE(miniFrame, nullptr);
    const HWND miniFrameHwnd = miniFrame->GetSafeHwnd();
    const INT_PTR listedBefore = CRuzaTabbedControlBar::TabbedBarList.GetCount();
    // The frame is dropped with the cursor on the target's caption (the
    // frame itself out of the way).
    miniFrame->SetWindowPos(NULL, 400, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    dockingtest::Mouse(0, TabbedBarSite::CaptionPoint(site.target));
    int docked = 0;
    EXPECT_EQ(pane->ProcessDragMove(&docked), pane);
    EXPECT_EQ(docked, 1);
    site.Layout();

    CRuzaBaseTabbedBar* tabbed = TabbedBarSite::TabbedBarOf(pane);
    ASSERT_NE(tabbed, nullptr);
    EXPECT_TRUE(pane->IsTabbed());
    EXPECT_EQ(TabbedBarSite::TabbedBarOf(site.target), tabbed);
    EXPECT_EQ(TabbedBarSite::Tabs(tabbed), (std::vector<CWnd*>{site.target, pane}));
    EXPECT_EQ(tabbed->GetUnderlinedWindow()->GetActiveTab(), 1);
    EXPECT_EQ(TabbedBarSite::Text(tabbed), L"Second");
    // In the target's place: its group and the frame's list.
    EXPECT_EQ(tabbed->GetDefaultSlider(), slider);
    EXPECT_TRUE(site.Listed(tabbed));
    EXPECT_FALSE(site.Listed(site.target));
    EXPECT_EQ(listedBefore + 1, CRuzaTabbedControlBar::TabbedBarList.GetCount());
    EXPECT_FALSE(::IsWindow(miniFrameHwnd) && ::IsWindowVisible(miniFrameHwnd)) << "no empty frame left on screen";
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST(TabbedBar, AClickedTabsLabelBecomesTheCaptionUnlessTheCaptionIsFixed) {
    for (const BOOL follow : {TRUE, FALSE}) {
        TabbedBarSite site;
        ASSERT_TRUE(site.created);
        CRuzaDockingControlBar* pane = site.AddPane(L"Second");
        CRuzaBaseTabbedBar* tabbed = site.Tab(pane, site.target);
        ASSERT_NE(tabbed, nullptr);
        ASSERT_EQ(tabbed->GetUnderlinedWindow()->GetActiveTab(), 1);
        tabbed->SetCaptionFromActiveTab(follow);
        tabbed->SetWindowText(L"Fixed");
        TabbedBarClick(TabbedBarSite::TabPoint(tabbed, 0));
        EXPECT_EQ(tabbed->GetUnderlinedWindow()->GetActiveTab(), 0) << follow;
        EXPECT_EQ(TabbedBarSite::Text(tabbed), follow ? L"Target" : L"Fixed");
    }
}

// A renamed active tab renames the caption only while the caption follows
// the tabs; a renamed other tab never does.
TEST(TabbedBar, ARenamedActiveTabRenamesTheCaptionUnlessTheCaptionIsFixed) {
    struct Case {
        BOOL follow;
        int renamed;
        const wchar_t* caption;
    };
    for (const Case c : {Case{TRUE, 1, L"Renamed"}, Case{FALSE, 1, L"Fixed"}, Case{TRUE, 0, L"Fixed"}}) {
        TabbedBarSite site;
        ASSERT_TRUE(site.created);
        CRuzaDockingControlBar* pane = site.AddPane(L"Second");
        CRuzaBaseTabbedBar* tabbed = site.Tab(pane, site.target);
        ASSERT_NE(tabbed, nullptr);
        ASSERT_EQ(tabbed->GetUnderlinedWindow()->GetActiveTab(), 1);
        tabbed->SetCaptionFromActiveTab(c.follow);
        tabbed->SetWindowText(L"Fixed");
        ASSERT_TRUE(tabbed->GetUnderlinedWindow()->SetTabLabel(c.renamed, L"Renamed"));
        EXPECT_EQ(TabbedBarSite::Text(tabbed), c.caption) << c.follow << " " << c.renamed;
    }
}

// A floating tabbed bar's frame rolls up while its active tab's pane asks
// for it (its pin shows), and stops when a tab that does not ask is active.
TEST(TabbedBar, TheFloatingFrameRollsUpAsTheActiveTabAsks) {
    TabbedBarSite site;
    ASSERT_TRUE(site.created);
    CRuzaDockingControlBar* rolling = site.AddPane(L"Rolling");
    rolling->SetControlBarStyle(rolling->GetControlBarStyle() | 0x10);
    CRuzaBaseTabbedBar* tabbed = site.Tab(rolling, site.target);
    ASSERT_NE(tabbed, nullptr);
    ASSERT_TRUE(tabbed->FloatControlBar(CRect(300, 200, 520, 380), RUZA_DM_PLAIN, TRUE));
    site.Layout();
    CRuzaMiniFrameWnd* mini = CRuzaMiniFrameWnd::Of(tabbed->GetParentMiniFrame(TRUE));
    ASSERT_NE(mini, nullptr);
    CRuzaBaseTabWnd* tabs = tabbed->GetUnderlinedWindow();
    for (const int tab : {0, 1, 0}) {
        ASSERT_TRUE(tabs->SetActiveTab(tab));
        const BOOL rolls = tabs->GetTabWnd(tab) == rolling;
        EXPECT_EQ(rolls, (tabbed->GetControlBarStyle() & 0x10) != 0) << tab;
        EXPECT_EQ(rolls, mini->FindButton(CRuzaMiniFrameWnd::kHitPin) != nullptr) << tab;
    }
}

// A floating tabbed bar has no id of its own: the frame finds each of its
// tabs by the tab's id, and no longer once the bar has docked again.
TEST(TabbedBar, TheTabsOfAFloatingTabbedBarAreFoundByTheirIds) {
    TabbedBarSite site;
    ASSERT_TRUE(site.created);
    CRuzaDockingControlBar* pane = site.AddPane(L"Second");
    CRuzaBaseTabbedBar* tabbed = site.Tab(pane, site.target);
    ASSERT_NE(tabbed, nullptr);
    CRuzaDockManager* manager = site.frame->GetDockManager();
    const UINT ids[] = {(UINT)site.target->GetDlgCtrlID(), (UINT)pane->GetDlgCtrlID()};
    ASSERT_TRUE(tabbed->FloatControlBar(CRect(300, 200, 520, 380), RUZA_DM_PLAIN, TRUE));
    site.Layout();
    ASSERT_NE(tabbed->GetParentMiniFrame(TRUE), nullptr);
    EXPECT_EQ(CRuzaMiniFrameWnd::FindFloatingBarByID(ids[0]), site.target);
    EXPECT_EQ(CRuzaMiniFrameWnd::FindFloatingBarByID(ids[1]), pane);
    EXPECT_EQ(manager->FindBarByID(ids[1], TRUE), pane);
    EXPECT_EQ(CRuzaMiniFrameWnd::FindFloatingBarByID((UINT)tabbed->GetDlgCtrlID()), nullptr);
    ASSERT_TRUE(tabbed->DockToFrameWindow(CBRS_ALIGN_RIGHT, NULL, 1, NULL, -1, FALSE));
    site.Layout();
    ASSERT_EQ(tabbed->GetParentMiniFrame(TRUE), nullptr);
    for (UINT id : ids)
        EXPECT_EQ(CRuzaMiniFrameWnd::FindFloatingBarByID(id), nullptr) << id;
}

TEST(TabbedBar, ATabDraggedOutOfTheStripFloatsItsPaneAndALoneTabStays) {
    TabbedBarSite site;
    ASSERT_TRUE(site.created);
    CRuzaDockingControlBar* pane = site.AddPane(L"Second");
    CRuzaBaseTabbedBar* tabbed = site.Tab(pane, site.target);
    ASSERT_NE(tabbed, nullptr);
    const HWND tabbedHwnd = tabbed->GetSafeHwnd();

    auto dragOut = [&](int tab) {
        const CPoint start = TabbedBarSite::TabPoint(tabbed, tab);
        dockingtest::Mouse(0, start);
        dockingtest::Mouse(MOUSEEVENTF_LEFTDOWN, start);
        // Out of the strip and well past the drag threshold.
        dockingtest::Mouse(0, start + CPoint(200, -120));
        dockingtest::Mouse(MOUSEEVENTF_LEFTUP, start + CPoint(200, -120));
        site.Layout();
    };
    // The active tab (the pane) leaves into a floating frame.
    dragOut(1);
    EXPECT_FALSE(pane->IsTabbed());
    CRuzaMiniFrameWnd* floated = CRuzaMiniFrameWnd::Of(pane->GetParentMiniFrame(TRUE));
    ASSERT_NE(floated, nullptr);
    EXPECT_TRUE(pane->IsWindowVisible());
    EXPECT_TRUE(floated->IsWindowVisible());
    ASSERT_TRUE(::IsWindow(tabbedHwnd));
    EXPECT_EQ(TabbedBarSite::Tabs(tabbed), (std::vector<CWnd*>{site.target}));
    EXPECT_EQ(TabbedBarSite::Text(pane), L"Second");

    // A tabbed bar with one tab keeps it.
    dragOut(0);
    EXPECT_TRUE(::IsWindow(tabbedHwnd));
    EXPECT_EQ(TabbedBarSite::TabbedBarOf(site.target), tabbed);
    EXPECT_EQ(site.target->GetParentMiniFrame(TRUE), nullptr);
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST(TabbedBar, FloatingATabRefusesALoneTabAndDetachingRefusesNone) {
    TabbedBarSite site;
    ASSERT_TRUE(site.created);
    CRuzaDockingControlBar* pane = site.AddPane(L"Second");
    CRuzaBaseTabbedBar* tabbed = site.Tab(pane, site.target);
    ASSERT_NE(tabbed, nullptr);
    // Out of range and a lone tab are refused; two tabs float one.
    EXPECT_FALSE(tabbed->FloatTab(pane, 2, RUZA_DM_DBLCLICK, FALSE));
    EXPECT_FALSE(tabbed->FloatTab(pane, -1, RUZA_DM_DBLCLICK, FALSE));
    EXPECT_TRUE(tabbed->FloatTab(pane, 1, RUZA_DM_RECT, FALSE));
    EXPECT_EQ(tabbed->GetTabsNum(), 1);
    EXPECT_FALSE(tabbed->FloatTab(site.target, 0, RUZA_DM_RECT, FALSE));
    EXPECT_EQ(tabbed->GetTabsNum(), 1);
    EXPECT_FALSE(tabbed->DetachTab(pane, FALSE)) << "no tab of this bar";
    EXPECT_FALSE(tabbed->DetachTab(NULL, FALSE));
}

TEST(TabbedBar, MergingATabbedBarMovesItsTabsInOrderAndDestroysIt) {
    // Also when the merged bar's tab window would destroy its tabs' windows.
    for (const BOOL destroyingTabs : {FALSE, TRUE}) {
        TabbedBarSite site;
        ASSERT_TRUE(site.created);
        CRuzaDockingControlBar* second = site.AddPane(L"Second");
        CRuzaDockingControlBar* third = site.AddPane(L"Third");
        CRuzaDockingControlBar* fourth = site.AddPane(L"Fourth");
        ASSERT_TRUE(third->DockToFrameWindow(CBRS_ALIGN_RIGHT, NULL, 1, NULL, -1, FALSE));
        site.Layout();
        CRuzaBaseTabbedBar* into = site.Tab(second, site.target);
        CRuzaBaseTabbedBar* merged = site.Tab(fourth, third);
        ASSERT_TRUE(into != nullptr && merged != nullptr);
        merged->GetUnderlinedWindow()->SetAutoDestroyWindow(destroyingTabs);
        const HWND mergedHwnd = merged->GetSafeHwnd();
        EXPECT_FALSE(into->AddTab(merged, TRUE, TRUE, TRUE)) << "a merge answers FALSE";
        site.Layout();
        EXPECT_EQ(TabbedBarSite::Tabs(into), (std::vector<CWnd*>{site.target, second, third, fourth}))
            << destroyingTabs;
        EXPECT_FALSE(::IsWindow(mergedHwnd));
        EXPECT_EQ(nullptr, CRuzaTabbedControlBar::TabbedBarList.Find(mergedHwnd));
        for (CWnd* tab : TabbedBarSite::Tabs(into)) {
            EXPECT_TRUE(::IsWindow(tab->GetSafeHwnd())) << destroyingTabs;
            EXPECT_EQ(TabbedBarSite::TabbedBarOf(tab), into);
        }
        EXPECT_FALSE(into->AddTab(into, TRUE, TRUE, TRUE)) << "never a tab of itself";
    }
}

TEST(TabbedBar, TheCloseButtonHidesTheActiveTabAndWithOneVisibleTabTheBar) {
    for (const BOOL bothVisible : {TRUE, FALSE}) {
        TabbedBarSite site;
        ASSERT_TRUE(site.created);
        CRuzaDockingControlBar* pane = site.AddPane(L"Second");
        CRuzaBaseTabbedBar* tabbed = site.Tab(pane, site.target);
        ASSERT_NE(tabbed, nullptr);
        CRuzaBaseTabWnd* tabs = tabbed->GetUnderlinedWindow();
        if (!bothVisible) {
            tabs->ShowTab(0, FALSE, TRUE, FALSE);
            site.Layout();
        }
        ASSERT_EQ(tabs->GetActiveTab(), 1);
        CRuzaCaptionButton* close = tabbed->FindCaptionButton(CRuzaDockingControlBar::kHitClose);
        ASSERT_NE(close, nullptr);
        CRect rect = close->GetRect();
        CRect window;
        tabbed->GetWindowRect(window);
        rect.OffsetRect(window.TopLeft());
        TabbedBarClick(rect.CenterPoint());
        site.Layout();
        EXPECT_FALSE(tabs->IsTabVisible(1)) << bothVisible;
        EXPECT_EQ(tabbed->IsWindowVisible(), bothVisible);
        EXPECT_EQ(tabs->IsTabVisible(0), bothVisible);
    }
}

TEST(TabbedBar, RemovingTheLastTabDestroysTheBarOrHidesOneThatStays) {
    class CTabbedBarKept : public CRuzaTabbedControlBar {
    public:
        BOOL IsDestroyedWhenEmpty() const override { return FALSE; }
    };
    for (const BOOL destroyed : {TRUE, FALSE}) {
        TabbedBarSite site;
        ASSERT_TRUE(site.created);
        CRuzaDockingControlBar* pane = site.AddPane(L"Second");
        CTabbedBarKept kept;
        CRuzaBaseTabbedBar* tabbed = nullptr;
        if (destroyed) {
            tabbed = site.Tab(pane, site.target);
        } else {
            ASSERT_TRUE(kept.Create(AfxRegisterWndClass(0), L"kept", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 150),
                                    site.frame, 99));
            ASSERT_TRUE(kept.DockToFrameWindow(CBRS_ALIGN_RIGHT, NULL, 1, NULL, -1, FALSE));
            EXPECT_TRUE(kept.AddTab(site.target, TRUE, TRUE, TRUE));
            EXPECT_TRUE(kept.AddTab(pane, TRUE, TRUE, TRUE));
            tabbed = &kept;
        }
        ASSERT_NE(tabbed, nullptr);
        const HWND hwnd = tabbed->GetSafeHwnd();
        EXPECT_FALSE(tabbed->RemoveControlBar(site.frame)) << "not a tab";
        EXPECT_TRUE(tabbed->RemoveControlBar(pane));
        EXPECT_EQ(tabbed->GetTabsNum(), 1);
        EXPECT_FALSE(tabbed->RemoveControlBar(site.target)) << "the last tab";
        EXPECT_EQ(::IsWindow(hwnd), !destroyed);
        if (destroyed) {
            EXPECT_EQ(nullptr, site.frame->GetDockManager()->GetControlBars().Find(tabbed));
            EXPECT_EQ(nullptr, CRuzaTabbedControlBar::TabbedBarList.Find(hwnd));
        } else {
            EXPECT_FALSE(::IsWindowVisible(hwnd));
            kept.DestroyWindow();
        }
    }
}

TEST(TabbedBar, EveryTabsStateIsSavedAndLoadedAndAFailureIsReported) {
    const TCHAR profile[] = _T("Software\\RuzaTabbedBarStateTest\\");
    struct Case {
        int failing;  // -1: none
    } cases[] = {{-1}, {0}, {1}, {2}};
    for (const Case& c : cases) {
        TabbedBarSite site;
        ASSERT_TRUE(site.created);
        std::vector<CTabbedBarStatePane*> statePanes;
        for (const wchar_t* title : {L"A", L"B", L"C"})
            statePanes.push_back(site.AddPane<CTabbedBarStatePane>(title));
        CRuzaBaseTabbedBar* tabbed = site.Tab(statePanes[0], site.target);
        ASSERT_NE(tabbed, nullptr);
        ASSERT_TRUE(tabbed->AddTab(statePanes[1], TRUE, TRUE, TRUE));
        ASSERT_TRUE(tabbed->AddTab(statePanes[2], TRUE, TRUE, TRUE));
        tabbed->RemoveControlBar(site.target);
        ASSERT_EQ(tabbed->GetTabsNum(), 3);
        for (int i = 0; i < 3; ++i)
            statePanes[i]->failSave = statePanes[i]->failLoad = i == c.failing;
        const BOOL own = tabbed->CRuzaDockingControlBar::SaveState(profile, 0, 1);
        const BOOL saved = tabbed->SaveState(profile, 0, 1);
        const BOOL loaded = tabbed->LoadState(profile, 0, 1);
        for (CTabbedBarStatePane* each : statePanes) {
            EXPECT_EQ(each->saves, 1) << c.failing << " every tab is saved";
            EXPECT_EQ(each->loads, 1) << c.failing << " every tab is loaded";
        }
        EXPECT_EQ(saved, c.failing < 0 && own) << c.failing;
        EXPECT_EQ(loaded, c.failing < 0 && own) << c.failing;
        EXPECT_EQ(tabbed->GetTabIDs().GetSize(), 3);
    }
    CRuzaRegistryHolder holder;
    holder.Create(FALSE, FALSE).DeleteKey(profile, FALSE);
}

TEST(TabbedBar, SiblingIdsAreWrittenAndReadBackAndBadCountsRefused) {
    TabbedBarSite site;
    ASSERT_TRUE(site.created);
    CRuzaDockingControlBar* pane = site.AddPane(L"Second");
    CRuzaBaseTabbedBar* tabbed = site.Tab(pane, site.target);
    ASSERT_NE(tabbed, nullptr);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        tabbed->SaveSiblingBarIDs(ar);
    }
    file.SeekToBegin();
    CList<UINT, UINT> ids;
    {
        CArchive ar(&file, CArchive::load);
        CRuzaBaseTabbedBar::LoadSiblingBarIDs(ar, ids);
    }
    ASSERT_EQ(ids.GetCount(), 2);
    EXPECT_EQ(ids.GetHead(), (UINT)site.target->GetDlgCtrlID());
    EXPECT_EQ(ids.GetTail(), (UINT)pane->GetDlgCtrlID());

    // Empty, truncated, negative and huge counts, and a dense record of
    // more ids than any tab window holds (every id present).
    struct Bad {
        std::vector<BYTE> bytes;
    } bad[] = {{{}}, {{2, 0, 0, 0, 80, 0}}, {{0xFF, 0xFF, 0xFF, 0xFF}}, {{0xFF, 0xFF, 0xFF, 0x7F}}, {{}}};
    const LONG denseCount = 0x10001;
    std::vector<BYTE>& dense = bad[4].bytes;
    for (LONG i = -1; i < denseCount; ++i) {
        const LONG value = i < 0 ? denseCount : 100 + i;
        for (int shift = 0; shift < 32; shift += 8)
            dense.push_back((BYTE)(value >> shift));
    }
    for (const Bad& b : bad) {
        CMemFile in;
        if (!b.bytes.empty())
            in.Write(b.bytes.data(), (UINT)b.bytes.size());
        in.SeekToBegin();
        CList<UINT, UINT> read;
        BOOL thrown = FALSE;
        try {
            CArchive ar(&in, CArchive::load);
            CRuzaBaseTabbedBar::LoadSiblingBarIDs(ar, read);
        } catch (CException* e) {
            thrown = TRUE;
            e->Delete();
        }
        EXPECT_TRUE(thrown) << b.bytes.size();
        EXPECT_LE(read.GetCount(), 1);
    }
}

// A pane docked below the target, and a third pane that remembers the part
// the pane holds now as its recent place, half of it.
struct TabbedBarTakenPart {
    void Take(TabbedBarSite& site) {
        ASSERT_TRUE(site.created);
        pane = site.AddPane(L"Second");
        third = site.AddPane(L"Third");
        ASSERT_TRUE(pane->DockToWindow(site.target, CBRS_ALIGN_BOTTOM));
        site.Layout();
        slider = DYNAMIC_DOWNCAST(CRuzaSlider, CWnd::FromHandlePermanent(site.target->GetDefaultSlider()));
        ASSERT_NE(slider, nullptr);
        node = slider->GetContainerManager()->FindContainer(pane, isLeft);
        ASSERT_NE(node, nullptr);
        CRuzaRecentContainerInfo& recent = third->RecentDockInfo().GetInfo(TRUE);
        recent.StoreDockInfo(node, third);
        recent.m_bIsRecentLeftBar = isLeft;
        recent.m_nRecentPercent = 50;
    }
    CRuzaDockingControlBar* pane = nullptr;
    CRuzaDockingControlBar* third = nullptr;
    CRuzaSlider* slider = nullptr;
    CRuzaBarContainer* node = nullptr;
    BOOL isLeft = FALSE;
};

TEST(TabbedBar, APaneComingBackToATakenPartJoinsItsPaneAsATab) {
    TabbedBarSite site;
    TabbedBarTakenPart part;
    ASSERT_NO_FATAL_FAILURE(part.Take(site));
    CWnd* back = part.node->AddRecentBar(part.third);
    site.Layout();
    auto* tabbed = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, back);
    ASSERT_NE(tabbed, nullptr);
    EXPECT_EQ(TabbedBarSite::Tabs(tabbed), (std::vector<CWnd*>{part.pane, part.third}));
    EXPECT_EQ(part.isLeft ? part.node->GetLeftBar() : part.node->GetRightBar(), tabbed);
    EXPECT_NE(part.slider->GetContainerManager()->GetBars().Find(tabbed), nullptr);
    EXPECT_EQ(part.slider->GetContainerManager()->GetBars().Find(part.pane), nullptr);
    EXPECT_EQ(tabbed->GetDefaultSlider(), part.slider->GetSafeHwnd());
}

// A pane sent back to its recent place, a part another pane holds now,
// joins that pane as a tab and answers that it docked.
TEST(TabbedBar, APaneSentBackToATakenPartAnswersThatItDockedAsATab) {
    TabbedBarSite site;
    TabbedBarTakenPart part;
    ASSERT_NO_FATAL_FAILURE(part.Take(site));
    part.third->RecentDockInfo().SetRecentDefaultSlider(part.slider->GetSafeHwnd());
    part.third->RecentDockInfo().SetRecentAlignment(CBRS_ALIGN_LEFT);
    EXPECT_TRUE(part.third->DockControlBarToDockBar(NULL, NULL, RUZA_DM_DBLCLICK));
    site.Layout();
    CRuzaBaseTabbedBar* tabbed = TabbedBarSite::TabbedBarOf(part.third);
    ASSERT_NE(tabbed, nullptr);
    EXPECT_EQ(TabbedBarSite::Tabs(tabbed), (std::vector<CWnd*>{part.pane, part.third}));
}

}  // namespace

// A floating tabbed bar without an id stays its frame's bar while it
// holds tabs; a floating pane without an id is forgotten by its frame.
TEST(TabbedBar, AFloatingTabbedBarWithoutAnIdStaysItsFramesBarWhileItHasTabs) {
    for (const UINT id : {0u, (UINT)-1}) {
        TabbedBarSite site;
        ASSERT_TRUE(site.created);
        CRuzaDockingControlBar* pane = site.AddPane(L"Second");
        auto* tabbed = new CRuzaTabbedControlBar(TRUE);  // deletes itself with its window
        ASSERT_TRUE(tabbed->CreateWithRect(L"Tabbed", site.frame, CRect(0, 0, 200, 150), TRUE, 0x7E11,
                                   WS_CHILD | WS_VISIBLE | CBRS_LEFT));
        tabbed->EnableDocking(CBRS_ALIGN_ANY);
        ASSERT_TRUE(tabbed->AddTab(pane, TRUE, TRUE, TRUE));
        ASSERT_TRUE(tabbed->FloatControlBar(CRect(300, 250, 500, 400), RUZA_DM_PLAIN, TRUE));
        CRuzaDockingControlBar* alone = site.AddPane(L"Alone");
        ASSERT_TRUE(alone->FloatControlBar(CRect(520, 250, 700, 400), RUZA_DM_PLAIN, TRUE));
        struct {
            CRuzaBaseControlBar* bar;
            BOOL kept;
        } cases[] = {{tabbed, TRUE}, {alone, FALSE}};
        for (const auto& c : cases) {
            CRuzaMiniFrameWnd* mini = CRuzaMiniFrameWnd::Of(c.bar->GetParentMiniFrame(TRUE));
            ASSERT_NE(mini, nullptr);
            ASSERT_FALSE(mini->IsKindOf(RUNTIME_CLASS(CRuzaMultiMiniFrameWnd))) << "a frame of one bar";
            ASSERT_EQ(mini->GetControlBar(), c.bar);
            c.bar->SetDlgCtrlID((int)id);
            mini->OnBarRecalcLayout();
            EXPECT_EQ(mini->GetControlBar() == c.bar, c.kept) << (int)id << " " << TabbedBarSite::Text(c.bar);
        }
        if (::IsWindow(tabbed->GetSafeHwnd()))
            tabbed->DestroyWindow();
    }
}

// Asked to, the floating bars' list holds a floating tabbed bar's tabs in
// place of the bar.
TEST(TabbedBar, TheFloatingBarsListTheTabsOfAFloatingTabbedBarWhenAsked) {
    TabbedBarSite site;
    ASSERT_TRUE(site.created);
    CRuzaDockingControlBar* pane = site.AddPane(L"Second");
    CRuzaBaseTabbedBar* tabbed = site.Tab(pane, site.target);
    ASSERT_NE(tabbed, nullptr);
    tabbed->SetDlgCtrlID(0x7E10);
    ASSERT_TRUE(tabbed->FloatControlBar(CRect(300, 250, 500, 400), RUZA_DM_PLAIN, TRUE));
    for (const BOOL expand : {FALSE, TRUE}) {
        CObList bars;
        CRuzaMiniFrameWnd::GetFloatingBars(bars, NULL, expand);
        EXPECT_EQ(bars.Find(tabbed) != NULL, !expand) << expand;
        for (CWnd* tab : {static_cast<CWnd*>(site.target), static_cast<CWnd*>(pane)})
            EXPECT_EQ(bars.Find(tab) != NULL, expand) << expand << " " << TabbedBarSite::Text(tab);
    }
}

namespace {

// A tabbed bar that floats its last tab too: the drag empties it.
class CTabbedBarFloatsLastTab : public CRuzaTabbedControlBar {
public:
    CTabbedBarFloatsLastTab() : CRuzaTabbedControlBar(TRUE) {}
    BOOL FloatTab(CWnd* bar, int index, int method, BOOL hide) override {
        return CRuzaBaseTabbedBar::FloatTab(bar, index, method, hide);
    }
};

// Sets the class-wide destroy switch for a while.
class TabbedBarDestroySwitch {
public:
    explicit TabbedBarDestroySwitch(BOOL on) : saved(CRuzaBaseTabbedBar::m_bDestroyDissolvedBar) {
        CRuzaBaseTabbedBar::m_bDestroyDissolvedBar = on;
    }
    ~TabbedBarDestroySwitch() { CRuzaBaseTabbedBar::m_bDestroyDissolvedBar = saved; }

private:
    BOOL saved;
};

TEST(TabbedBar, TheLastTabDraggedOutOfAnAutoDestroyingBarEndsItOnlyWithTheSwitchOn) {
    for (const BOOL destroySwitch : {TRUE, FALSE}) {
        TabbedBarSite site;
        ASSERT_TRUE(site.created);
        const TabbedBarDestroySwitch setSwitch(destroySwitch);
        CRuzaDockingControlBar* pane = site.AddPane(L"Second");
        site.target->SetTabbedControlBarRTC(RUNTIME_CLASS(CRuzaTabbedControlBar));
        // The target's tabbed bar, of the class that floats a last tab.
        auto* tabbed = new CTabbedBarFloatsLastTab;
        ASSERT_TRUE(tabbed->Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 150),
                                   site.frame, (UINT)-1));
        ASSERT_TRUE(tabbed->DockToFrameWindow(CBRS_ALIGN_RIGHT, NULL, 1, NULL, -1, FALSE));
        ASSERT_TRUE(tabbed->AddTab(pane, TRUE, TRUE, TRUE));
        site.Layout();
        const HWND hwnd = tabbed->GetSafeHwnd();
        const CPoint start = TabbedBarSite::TabPoint(tabbed, 0);
        dockingtest::Mouse(0, start + CPoint(0, 30));
        dockingtest::Mouse(0, start);
        dockingtest::Mouse(MOUSEEVENTF_LEFTDOWN, start);
        dockingtest::Mouse(0, start + CPoint(-250, -100));
        dockingtest::Mouse(MOUSEEVENTF_LEFTUP, start + CPoint(-250, -100));
        site.Layout();
        EXPECT_NE(pane->GetParentMiniFrame(TRUE), nullptr) << destroySwitch;
        EXPECT_TRUE(pane->IsWindowVisible());
        EXPECT_EQ(::IsWindow(hwnd), !destroySwitch);
        EXPECT_EQ(::GetCapture(), nullptr);
        if (::IsWindow(hwnd)) {
            EXPECT_EQ(tabbed->GetTabsNum(), 0);
            tabbed->DestroyWindow();  // deletes it
        }
    }
}

TEST(TabbedBar, ADoubleClickBesideTheTabsAtTheTopFloatsTheActiveTab) {
    TabbedBarSite site;
    ASSERT_TRUE(site.created);
    // Tabs at the top: beside them the strip is the tab window's own (at the
    // bottom a double click there goes on to the bar).
    const BOOL onTop = CRuzaTabbedControlBar::TabbedBarTabsOnTop;
    CRuzaTabbedControlBar::TabbedBarTabsOnTop = TRUE;
    CRuzaDockingControlBar* pane = site.AddPane(L"Second");
    CRuzaBaseTabbedBar* tabbed = site.Tab(pane, site.target);
    CRuzaTabbedControlBar::TabbedBarTabsOnTop = onTop;
    ASSERT_NE(tabbed, nullptr);
    EXPECT_FALSE(tabbed->IsTabLocationBottom());
    // The empty end of the strip, right of the last tab.
    CRect top, bottom, last;
    tabbed->GetTabArea(top, bottom);
    const CRect strip = top.IsRectEmpty() ? bottom : top;
    tabbed->GetUnderlinedWindow()->GetTabRect(1, last);
    tabbed->GetUnderlinedWindow()->ClientToScreen(last);
    ASSERT_LT(last.right + 10, strip.right);
    const CPoint point((last.right + strip.right) / 2, strip.CenterPoint().y);
    dockingtest::Mouse(0, point + CPoint(0, -40));
    dockingtest::Mouse(0, point);
    for (int i = 0; i < 2; ++i) {
        dockingtest::Mouse(MOUSEEVENTF_LEFTDOWN, point);
        dockingtest::Mouse(MOUSEEVENTF_LEFTUP, point);
    }
    site.Layout();
    EXPECT_NE(pane->GetParentMiniFrame(TRUE), nullptr);
    EXPECT_EQ(TabbedBarSite::Tabs(tabbed), (std::vector<CWnd*>{site.target}));
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST(TabbedBar, AFloatingTabbedPaneWithoutADockedPlaceSendsItsTabsHomeOneByOne) {
    TabbedBarSite site;
    ASSERT_TRUE(site.created);
    CRuzaDockingControlBar* first = site.AddPane(L"First");
    CRuzaDockingControlBar* second = site.AddPane(L"Second");
    ASSERT_TRUE(first->DockToWindow(site.target, CBRS_ALIGN_BOTTOM));
    site.Layout();
    const HWND slider = site.target->GetDefaultSlider();
    CRuzaBaseTabbedBar* tabbed = site.Tab(second, first);
    ASSERT_NE(tabbed, nullptr);
    const HWND tabbedHwnd = tabbed->GetSafeHwnd();
    // Floated by a double click on its caption; then it forgets its own
    // docked place, while each tab remembers the tabbed pane's.
    TabbedBarClick(TabbedBarSite::CaptionPoint(tabbed));
    dockingtest::Mouse(MOUSEEVENTF_LEFTDOWN, TabbedBarSite::CaptionPoint(tabbed));
    dockingtest::Mouse(MOUSEEVENTF_LEFTUP, TabbedBarSite::CaptionPoint(tabbed));
    CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(tabbed->GetParentMiniFrame(TRUE));
    ASSERT_NE(miniFrame, nullptr);
    tabbed->RecentDockInfo().GetInfo(TRUE).StoreDockInfo(NULL, tabbed);
    for (CRuzaDockingControlBar* tab : {first, second})
        ASSERT_NE(tab->GetRecentDockInfo().GetRecentTabContainer(TRUE), nullptr);

    miniFrame->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    CRect frameRect;
    miniFrame->GetWindowRect(frameRect);
    const CPoint caption(frameRect.left + 20, frameRect.top + miniFrame->GetCaptionHeight() / 2 + 1);
    TabbedBarClick(caption);
    dockingtest::Mouse(MOUSEEVENTF_LEFTDOWN, caption);
    dockingtest::Mouse(MOUSEEVENTF_LEFTUP, caption);
    site.Layout();
    EXPECT_FALSE(::IsWindow(tabbedHwnd)) << "no tab kept: the floating tabbed pane went";
    CRuzaBaseTabbedBar* back = TabbedBarSite::TabbedBarOf(first);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(TabbedBarSite::TabbedBarOf(second), back);
    EXPECT_EQ(back->GetDefaultSlider(), slider) << "in the group it left";
    EXPECT_EQ(back->GetParentMiniFrame(TRUE), nullptr);
    EXPECT_TRUE(back->IsWindowVisible());
    EXPECT_EQ(back->GetTabsNum(), 2);
}

TEST(TabbedBar, AFloatingPaneDroppedOnATabStripJoinsThatTabbedPaneAsItsLastTab) {
    TabbedBarSite site;
    ASSERT_TRUE(site.created);
    CRuzaDockingControlBar* second = site.AddPane(L"Second");
    CRuzaDockingControlBar* third = site.AddPane(L"Third");
    CRuzaBaseTabbedBar* tabbed = site.Tab(second, site.target);
    ASSERT_NE(tabbed, nullptr);
    ASSERT_TRUE(third->DockToFrameWindow(CBRS_ALIGN_RIGHT, NULL, 1, NULL, -1, FALSE));
    site.Layout();
    TabbedBarClick(TabbedBarSite::CaptionPoint(third));
    dockingtest::Mouse(MOUSEEVENTF_LEFTDOWN, TabbedBarSite::CaptionPoint(third));
    dockingtest::Mouse(MOUSEEVENTF_LEFTUP, TabbedBarSite::CaptionPoint(third));
    CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(third->GetParentMiniFrame(TRUE));
    ASSERT_NE(miniFrame, nullptr);
    miniFrame->SetWindowPos(NULL, 400, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The cursor on the strip beside the tabs.
    CRect top, bottom;
    tabbed->GetTabArea(top, bottom);
    const CRect strip = top.IsRectEmpty() ? bottom : top;
    ASSERT_FALSE(strip.IsRectEmpty());
    dockingtest::Mouse(0, CPoint(strip.right - 10, strip.CenterPoint().y));
    int docked = 0;
    EXPECT_EQ(third->ProcessDragMove(&docked), third);
    EXPECT_EQ(docked, 1);
    site.Layout();
    EXPECT_EQ(TabbedBarSite::Tabs(tabbed), (std::vector<CWnd*>{site.target, second, third}));
    EXPECT_EQ(tabbed->GetUnderlinedWindow()->GetActiveTab(), 2);
    EXPECT_EQ(TabbedBarSite::Text(tabbed), L"Third");
}

// A double click on a tab's pane floats the tabbed bar that holds it, with
// all its tabs.
TEST(TabbedBar, ADoubleClickOnATabsPaneFloatsItsTabbedBar) {
    TabbedBarSite site;
    ASSERT_TRUE(site.created);
    CRuzaDockingControlBar* pane = site.AddPane(L"Second");
    CRuzaBaseTabbedBar* tabbed = site.Tab(pane, site.target);
    ASSERT_NE(tabbed, nullptr);
    ASSERT_EQ(tabbed->GetParentMiniFrame(TRUE), nullptr);
    CRect client;
    pane->GetClientRect(client);
    pane->ClientToScreen(client);
    ASSERT_TRUE(pane->IsWindowVisible());
    const CPoint at = client.CenterPoint();
    dockingtest::Mouse(0, at);
    for (int i = 0; i < 2; ++i) {
        dockingtest::Mouse(MOUSEEVENTF_LEFTDOWN, at);
        dockingtest::Mouse(MOUSEEVENTF_LEFTUP, at);
    }
    site.Layout();
    EXPECT_NE(tabbed->GetParentMiniFrame(TRUE), nullptr) << "the tabbed bar floats";
    EXPECT_EQ(TabbedBarSite::TabbedBarOf(pane), tabbed) << "the pane stays its tab";
    EXPECT_EQ(TabbedBarSite::Tabs(tabbed), (std::vector<CWnd*>{site.target, pane}));
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST(TabbedBar, TheDragFlagIsSetWhileAFloatingTabbedPaneIsDragged) {
    TabbedBarSite site;
    ASSERT_TRUE(site.created);
    CRuzaDockingControlBar* pane = site.AddPane(L"Second");
    CRuzaBaseTabbedBar* tabbed = site.Tab(pane, site.target);
    ASSERT_NE(tabbed, nullptr);
    TabbedBarClick(TabbedBarSite::CaptionPoint(tabbed));
    dockingtest::Mouse(MOUSEEVENTF_LEFTDOWN, TabbedBarSite::CaptionPoint(tabbed));
    dockingtest::Mouse(MOUSEEVENTF_LEFTUP, TabbedBarSite::CaptionPoint(tabbed));
    CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(tabbed->GetParentMiniFrame(TRUE));
    ASSERT_NE(miniFrame, nullptr);
    miniFrame->SetWindowPos(&CWnd::wndTop, 350, 250, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_FALSE(CRuzaBaseTabbedBar::m_bTabbedBarDragging);
    CRect frameRect;
    miniFrame->GetWindowRect(frameRect);
    const CPoint grip(frameRect.left + 20, frameRect.top + miniFrame->GetCaptionHeight() / 2 + 1);
    dockingtest::Mouse(0, grip + CPoint(0, 40));
    dockingtest::Mouse(0, grip);
    dockingtest::Mouse(MOUSEEVENTF_LEFTDOWN, grip);
    dockingtest::Mouse(0, grip + CPoint(30, 20));
    EXPECT_TRUE(miniFrame->IsInDragMode());
    EXPECT_TRUE(CRuzaBaseTabbedBar::m_bTabbedBarDragging);
    dockingtest::Mouse(MOUSEEVENTF_LEFTUP, grip + CPoint(30, 20));
    EXPECT_FALSE(CRuzaBaseTabbedBar::m_bTabbedBarDragging);
    EXPECT_EQ(::GetCapture(), nullptr);
}

// Both ways: the tab strip runs from the screen's left, or right to left
// from the screen's right; a tab answers a click where it is drawn; the
// active tab dragged over its screen neighbour swaps with it, the cursor
// kept on it; dragged off the strip it floats under the cursor.
TEST(TabbedBar, TheTabsRunInTheLayoutsDirectionAndAnswerWhereTheyAreDrawn) {
    const COLORREF colours[] = {RGB(200, 30, 30), RGB(30, 200, 30), RGB(30, 30, 200)};
    for (const DWORD layout : {(DWORD)0, (DWORD)WS_EX_LAYOUTRTL}) {
        const bool rtl = layout != 0;
        TabbedBarSite site(layout);
        ASSERT_TRUE(site.created);
        CRuzaDockingControlBar* second = site.AddPane(L"Second");
        CRuzaDockingControlBar* third = site.AddPane(L"Third");
        CRuzaBaseTabbedBar* tabbed = site.Tab(second, site.target);
        ASSERT_NE(tabbed, nullptr);
        ASSERT_TRUE(tabbed->AddTab(third, TRUE, TRUE, TRUE));
        site.Layout();
        CRuzaBaseTabWnd* tabs = tabbed->GetUnderlinedWindow();
        ASSERT_EQ(TabbedBarSite::Tabs(tabbed), (std::vector<CWnd*>{site.target, second, third}));
        for (int i = 0; i < 3; ++i) tabs->SetTabBkColor(i, colours[i]);
        tabs->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);

        // Where each tab lies on the screen: in order from the screen's
        // left, or from its right, and drawn there in its colour.
        CRect strip;
        tabs->GetWindowRect(strip);
        auto onScreen = [&](int tab) {
            CRect rect;
            tabs->GetTabRect(tab, rect);
            tabs->ClientToScreen(rect);
            return rect;
        };
        for (int i = 0; i < 3; ++i) {
            const CRect rect = onScreen(i);
            ASSERT_TRUE(rect.left < rect.right && strip.left <= rect.left && rect.right <= strip.right) << rtl;
            if (i > 0) {
                const CRect before = onScreen(i - 1);
                EXPECT_TRUE(rtl ? rect.right <= before.left + 2 : before.right <= rect.left + 2) << rtl << " tab " << i;
            }
        }
        const CRect first = onScreen(0);
        EXPECT_EQ(rtl, first.CenterPoint().x > strip.CenterPoint().x) << "the first tab's side";
        ::DeleteObject(TavComposeScreen(NULL));
        for (int i = 0; i < 3; ++i) {
            const CRect rect = onScreen(i);
            int own = 0, others = 0;
            for (int x = rect.left + 1; x < rect.right - 1; ++x) {
                const COLORREF pixel = TavPeekScreenPixel(x, rect.CenterPoint().y);
                own += pixel == colours[i];
                others += pixel == colours[(i + 1) % 3] || pixel == colours[(i + 2) % 3];
            }
            EXPECT_GT(own, rect.Width() / 4) << rtl << " tab " << i << " drawn in its place";
            EXPECT_EQ(others, 0) << rtl << " tab " << i;
        }

        // Clicks where the tabs are drawn.
        for (const int tab : {0, 2, 1}) {
            TabbedBarClick(onScreen(tab).CenterPoint());
            EXPECT_EQ(tabs->GetActiveTab(), tab) << rtl;
        }
        EXPECT_EQ(TabbedBarSite::Text(tabbed), L"Second");

        // The active tab (Second) dragged onto its screen neighbour on the
        // first tab's side swaps with it.
        const CPoint start = onScreen(1).CenterPoint();
        const int offset = start.x - onScreen(1).left;
        dockingtest::Mouse(0, start);
        dockingtest::Mouse(MOUSEEVENTF_LEFTDOWN, start);
        const CPoint over = onScreen(0).CenterPoint();
        EXPECT_EQ(rtl, over.x > start.x);
        dockingtest::Mouse(0, over);
        EXPECT_EQ(TabbedBarSite::Tabs(tabbed), (std::vector<CWnd*>{second, site.target, third})) << rtl;
        EXPECT_EQ(tabs->GetActiveTab(), 0) << rtl;
        CPoint cursor;
        ::GetCursorPos(&cursor);
        EXPECT_TRUE(onScreen(0).PtInRect(cursor) || cursor.x == onScreen(0).left + offset)
            << rtl << " the cursor on the dragged tab";
        dockingtest::Mouse(MOUSEEVENTF_LEFTUP, cursor);
        EXPECT_EQ(::GetCapture(), nullptr);

        // Dragged off the strip, on the other tabs' side: the tab floats
        // and its frame comes under the cursor.
        const CPoint take = onScreen(0).CenterPoint();
        const CPoint away = take + CPoint(rtl ? -150 : 150, 140);
        dockingtest::Mouse(0, take);
        dockingtest::Mouse(MOUSEEVENTF_LEFTDOWN, take);
        dockingtest::Mouse(0, away);
        CRuzaMiniFrameWnd* floated = CRuzaMiniFrameWnd::Of(second->GetParentMiniFrame(TRUE));
        ASSERT_NE(floated, nullptr) << rtl;
        CRect frameRect;
        floated->GetWindowRect(frameRect);
        EXPECT_TRUE(frameRect.PtInRect(away)) << rtl;
        dockingtest::Mouse(0, away + CPoint(20, 10));
        CRect moved;
        floated->GetWindowRect(moved);
        EXPECT_EQ(moved.TopLeft(), frameRect.TopLeft() + CPoint(20, 10)) << rtl << " the frame follows the cursor";
        dockingtest::Mouse(MOUSEEVENTF_LEFTUP, away + CPoint(20, 10));
        EXPECT_FALSE(second->IsTabbed());
        EXPECT_EQ(TabbedBarSite::Tabs(tabbed), (std::vector<CWnd*>{site.target, third})) << rtl;
        EXPECT_EQ(::GetCapture(), nullptr);
    }
}

}  // namespace

TEST(TabbedBar, TheTabWindowIsTheActiveGroupWhileTheFocusIsInsideTheBar) {
    TabbedBarSite site;
    ASSERT_TRUE(site.created);
    CRuzaDockingControlBar* pane = site.AddPane(L"Second");
    CRuzaBaseTabbedBar* tabbed = site.Tab(pane, site.target);
    ASSERT_NE(tabbed, nullptr);
    CRuzaBaseTabWnd* tabs = tabbed->GetUnderlinedWindow();
    ASSERT_TRUE(tabs->IsKindOf(RUNTIME_CLASS(CRuzaTabWnd)));
    EXPECT_FALSE(tabs->IsActiveTabGroup());
    pane->SetFocus();
    tabbed->OnUpdateCmdUI(site.frame, FALSE);
    EXPECT_TRUE(tabs->IsActiveTabGroup());
    site.frame->SetFocus();
    tabbed->OnUpdateCmdUI(site.frame, FALSE);
    EXPECT_FALSE(tabs->IsActiveTabGroup());
}


namespace {

// A context-menu manager that answers the position menu with "Floating".
class CFloatingAnswer : public CRuzaContextMenuManager {
public:
    UINT TrackPopupMenu(HMENU, int, int, CWnd*, BOOL) override { return (UINT)-102; }
};

}  // namespace

// "Floating" in the position menu of a tab: the tab leaves its tabbed bar
// and floats; the bar keeps only its other tab.
TEST(TabbedBar, FloatingFromATabsPositionMenuTakesTheTabOutOfItsBar) {
    TabbedBarSite site;
    ASSERT_TRUE(site.created);
    CRuzaDockingControlBar* pane = site.AddPane(L"Second");
    CRuzaBaseTabbedBar* tabbed = site.Tab(pane, site.target);
    ASSERT_NE(tabbed, nullptr);
    ASSERT_EQ(tabbed->GetTabsNum(), 2);
    ASSERT_EQ(tabbed->GetUnderlinedWindow()->GetActiveWnd(), pane);
    CFloatingAnswer menus;
    EXPECT_TRUE(pane->OnShowPositionMenu(CPoint(200, 200)));
    dockingtest::Pump();
    EXPECT_TRUE(pane->IsFloating());
    EXPECT_FALSE(pane->IsTabbed());
    EXPECT_EQ(site.Tabs(tabbed), (std::vector<CWnd*>{site.target})) << "no tab is left for the floating pane";
}

namespace {

// A pane whose tooltip texts name the pane.
class CTooltipNamingPane : public CRuzaDockingControlBar {
public:
    BOOL GetTooltipText(int id, CString& text) override {
        CString title;
        GetWindowText(title);
        text.Format(L"%s %d", (LPCTSTR)title, id);
        return TRUE;
    }
};

}  // namespace

// A tabbed bar's tooltip text is its active tab's, following the active tab.
TEST(TabbedBar, TheTooltipTextIsTheActiveTabsAnswer) {
    TabbedBarSite site;
    ASSERT_TRUE(site.created);
    auto* first = site.AddPane<CTooltipNamingPane>(L"First");
    auto* second = site.AddPane<CTooltipNamingPane>(L"Second");
    CRuzaBaseTabbedBar* tabbed = site.Tab(first, site.target);
    ASSERT_NE(tabbed, nullptr);
    ASSERT_EQ(site.Tab(second, tabbed), tabbed);
    CRuzaBaseTabWnd* tabs = tabbed->GetUnderlinedWindow();
    for (CRuzaDockingControlBar* pane : {static_cast<CRuzaDockingControlBar*>(first),
                                         static_cast<CRuzaDockingControlBar*>(second)}) {
        tabs->SetActiveTab(tabs->GetTabFromHwnd(pane->GetSafeHwnd()));
        CString title, text;
        pane->GetWindowText(title);
        EXPECT_TRUE(tabbed->GetTooltipText(7, text));
        EXPECT_EQ(std::wstring(text), std::wstring(title) + L" 7");
    }
}

// A tab's bar finds its tabbed bar; a pane docked on its own has none, nor
// has a pane taken out of the tabs.
TEST(TabbedBar, ATabsBarFindsItsTabbedBar) {
    TabbedBarSite site;
    ASSERT_TRUE(site.created);
    CRuzaDockingControlBar* pane = site.AddPane(L"Second");
    EXPECT_EQ(site.target->GetParentTabbedBar(), nullptr);
    CRuzaBaseTabbedBar* tabbed = site.Tab(pane, site.target);
    ASSERT_NE(tabbed, nullptr);
    EXPECT_EQ(pane->GetParentTabbedBar(), tabbed);
    EXPECT_EQ(site.target->GetParentTabbedBar(), tabbed);
    EXPECT_EQ(tabbed->GetParentTabbedBar(), nullptr);
    CFloatingAnswer menus;
    ASSERT_TRUE(pane->OnShowPositionMenu(CPoint(200, 200)));
    dockingtest::Pump();
    ASSERT_FALSE(pane->IsTabbed());
    EXPECT_EQ(pane->GetParentTabbedBar(), nullptr);
}

// A tab whose window is destroyed leaves its tabbed bar: three tabs, one
// destroyed, two left, each with its window.
TEST(TabbedBar, ADestroyedTabsWindowLeavesItsTabbedBar) {
    TabbedBarSite site;
    ASSERT_TRUE(site.created);
    CRuzaDockingControlBar* second = site.AddPane(L"Second");
    CRuzaDockingControlBar* third = site.AddPane(L"Third");
    CRuzaBaseTabbedBar* tabbed = site.Tab(second, site.target);
    ASSERT_NE(tabbed, nullptr);
    ASSERT_EQ(site.Tab(third, tabbed), tabbed);
    ASSERT_EQ(tabbed->GetTabsNum(), 3);
    second->DestroyWindow();
    dockingtest::Pump();
    EXPECT_EQ(site.Tabs(tabbed), (std::vector<CWnd*>{site.target, third}));
}

// A tab floated by the mouse out of a floating tabbed bar ends the drag of
// the frame it leaves with a button-up.
TEST(TabbedBar, ATabFloatedByTheMouseEndsItsOldFramesDrag) {
    TabbedBarSite site;
    ASSERT_TRUE(site.created);
    CRuzaDockingControlBar* pane = site.AddPane(L"Second");
    CRuzaBaseTabbedBar* tabbed = site.Tab(pane, site.target);
    ASSERT_NE(tabbed, nullptr);
    ASSERT_TRUE(tabbed->FloatControlBar(CRect(300, 300, 500, 450), RUZA_DM_PLAIN, TRUE));
    CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(tabbed->GetParentMiniFrame(TRUE));
    ASSERT_NE(miniFrame, nullptr);
    dockingtest::Mouse(0, CPoint(650, 20));
    miniFrame->EnterDragMode();
    ASSERT_TRUE(miniFrame->IsInDragMode());
    ASSERT_TRUE(pane->IsTabbed());
    // The tab's frame holds one bar, its tabbed bar: the tab floats.
    EXPECT_TRUE(pane->IsFloating());
    ASSERT_TRUE(pane->FloatControlBar(CRect(600, 300, 800, 450), RUZA_DM_MOUSE, TRUE));
    EXPECT_NE(CRuzaMiniFrameWnd::Of(pane->GetParentMiniFrame(TRUE)), miniFrame);
    EXPECT_FALSE(miniFrame->IsInDragMode());
}
