// Panes becoming MDI tabbed documents on an MDI frame with tabbed groups: a
// tabbed pane hands over its active tab or every visible tab (a hidden one
// stays and hides the bar; the last one gone takes the bar with it), a tab
// the frame cannot take stays a tab, and each comes back to its place; a
// docked or floating pane leaves its group or frame when it becomes one; a
// smart-docking drop on the centre of the marker group over the frame's own
// area makes the floating pane one.
#include "afx/afx.h"
#include "DockingTestInput.h"
#include "ui/docking/RuzaBarContainerManager.h"
#include "ui/docking/RuzaBaseTabbedBar.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaSDCentralGroup.h"
#include "ui/docking/RuzaSDCentralGroupMarker.h"
#include "ui/docking/RuzaSmartDockingManager.h"
#include "ui/docking/RuzaSlider.h"
#include "ui/docking/RuzaTabbedControlBar.h"
#include "ui/frames/RuzaMDIChildWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/frames/RuzaMDITabOptions.h"
#include "ui/panes/RuzaTabWnd.h"
#include "user/input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// An MDI frame that can be told to refuse one pane as a document.
class CDocumentRefusingFrame : public CRuzaMDIFrameWnd {
public:
    CRuzaMDIChildWnd* ControlBarToTabbedDocument(CRuzaDockingControlBar* bar) override {
        return bar == refused ? NULL : CRuzaMDIFrameWnd::ControlBarToTabbedDocument(bar);
    }
    CRuzaDockingControlBar* refused = nullptr;
};

// The MDI frame at screen (50, 50), 800 x 600, with tabbed groups, docking
// on every edge and panes as documents allowed; "One" docked at the left
// edge holds "Two" and "Three" as tabs ("Three" active).
class TabbedDocumentSite {
public:
    TabbedDocumentSite() : frame(new CDocumentRefusingFrame) {
        TavResetInput();
        created = frame->Create(NULL, L"mdi", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 850, 650));
        if (!created) return;
        hwnd = frame->GetSafeHwnd();
        frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
        frame->m_wndClientArea.EnableMDITabbedGroups(TRUE, CRuzaMDITabOptions());
        frame->m_bCanConvertControlBarToMDIChild = TRUE;
        for (const wchar_t* title : {L"One", L"Two", L"Three"}) panes.push_back(AddPane(title));
        created = panes[0]->DockToFrameWindow(CBRS_ALIGN_LEFT, NULL, 1, NULL, -1, FALSE) &&
                  panes[1]->AttachToTabWnd(panes[0], RUZA_DM_MOUSE, TRUE, NULL) != NULL &&
                  panes[2]->AttachToTabWnd(panes[0], RUZA_DM_MOUSE, TRUE, NULL) != NULL;
        tabbed = TabbedBarOf(panes[0]);
        created = created && tabbed != nullptr && tabbed->GetTabsNum() == 3;
        Layout();
    }
    ~TabbedDocumentSite() {
        TavResetInput();
        if (::IsWindow(hwnd)) frame->DestroyWindow();
        dockingtest::Pump();
    }
    CRuzaDockingControlBar* AddPane(const wchar_t* title) {
        owned.push_back(std::make_unique<CRuzaDockingControlBar>());
        CRuzaDockingControlBar* pane = owned.back().get();
        if (!pane->CreateWithRect(title, frame, CRect(0, 0, 200, 150), TRUE, 0x200 + (UINT)owned.size(),
                                  WS_CHILD | WS_VISIBLE | CBRS_LEFT))
            return nullptr;
        pane->EnableDocking(CBRS_ALIGN_ANY);
        return pane;
    }
    void Layout() {
        frame->GetDockManager()->AdjustDockingLayout(NULL);
        dockingtest::Pump();
    }
    static CRuzaBaseTabbedBar* TabbedBarOf(CWnd* pane) {
        CWnd* tabs = pane->GetParent();
        return tabs != NULL ? DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, tabs->GetParent()) : NULL;
    }
    static CRuzaMDIChildWnd* DocumentOf(CWnd* pane) { return DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, pane->GetParent()); }
    static std::wstring Text(CWnd* wnd) {
        CString text;
        wnd->GetWindowText(text);
        return std::wstring((LPCTSTR)text);
    }
    // The titles of the tabbed bar's tabs, in order.
    std::vector<std::wstring> TabTitles() const {
        std::vector<std::wstring> titles;
        for (int i = 0; i < tabbed->GetTabsNum(); ++i) titles.push_back(Text(tabbed->GetTabBar(i)));
        return titles;
    }
    BOOL Listed(CWnd* bar) const { return frame->GetDockManager()->GetControlBars().Find(bar) != NULL; }

    CDocumentRefusingFrame* frame;
    HWND hwnd = NULL;
    std::vector<std::unique_ptr<CRuzaDockingControlBar>> owned;
    std::vector<CRuzaDockingControlBar*> panes;
    CRuzaBaseTabbedBar* tabbed = nullptr;
    BOOL created = FALSE;
};

// Who goes with each way of asking, and what stays a tab.
TEST(TabbedDocument, ATabbedPaneHandsOverItsActiveTabOrEveryVisibleTab) {
    const struct Case {
        const char* name;
        int asked;        // the pane asked (-1: the tabbed bar itself)
        BOOL activeOnly;
        int hidden;       // a tab hidden first (-1: none)
        std::vector<int> documents;
        std::vector<std::wstring> staying;
    } cases[] = {
        {"the tabbed bar, active tab", -1, TRUE, -1, {2}, {L"One", L"Two"}},
        {"the tabbed bar, every visible tab", -1, FALSE, 0, {1, 2}, {L"One"}},
        {"a tab that is not active, alone", 0, TRUE, -1, {0}, {L"Two", L"Three"}},
        {"a tab for every visible tab", 1, FALSE, -1, {0, 1, 2}, {}},
    };
    for (const Case& c : cases) {
        TabbedDocumentSite site;
        ASSERT_TRUE(site.created) << c.name;
        const HWND tabbedHwnd = site.tabbed->GetSafeHwnd();
        if (c.hidden >= 0) site.tabbed->ShowTab(site.panes[c.hidden], FALSE, FALSE, FALSE);
        if (c.asked < 0)
            site.tabbed->ConvertToTabbedDocument(c.activeOnly);
        else
            site.panes[c.asked]->ConvertToTabbedDocument(c.activeOnly);
        dockingtest::Pump();
        for (int i = 0; i < 3; ++i) {
            const bool document = std::find(c.documents.begin(), c.documents.end(), i) != c.documents.end();
            CRuzaDockingControlBar* pane = site.panes[i];
            CRuzaMDIChildWnd* child = TabbedDocumentSite::DocumentOf(pane);
            EXPECT_EQ(child != nullptr, document) << c.name << " pane " << i;
            EXPECT_EQ(pane->IsMDITabbed() != FALSE, document) << c.name << " pane " << i;
            if (!document) continue;
            EXPECT_EQ(child->GetTabbedControlBar(), pane) << c.name;
            EXPECT_EQ(TabbedDocumentSite::Text(child), TabbedDocumentSite::Text(pane)) << c.name;
            EXPECT_TRUE(pane->IsWindowVisible()) << c.name << " pane " << i;
            EXPECT_FALSE(site.Listed(pane)) << c.name;
        }
        if (c.staying.empty()) {
            // The last tab gone took the bar and its place with it.
            EXPECT_FALSE(::IsWindow(tabbedHwnd)) << c.name;
            EXPECT_EQ(site.frame->GetDockManager()->GetControlBars().Find(site.tabbed), nullptr) << c.name;
            continue;
        }
        ASSERT_TRUE(::IsWindow(tabbedHwnd)) << c.name;
        EXPECT_EQ(site.TabTitles(), c.staying) << c.name;
        // Left with a hidden tab only, the bar hides.
        EXPECT_EQ(site.tabbed->IsWindowVisible() != FALSE, c.hidden < 0) << c.name;
    }
}

// A document goes back as a tab of the bar it left, and one the frame
// refused never left its tab.
TEST(TabbedDocument, ADocumentComesBackAsATabAndARefusedTabStays) {
    TabbedDocumentSite site;
    ASSERT_TRUE(site.created);
    site.frame->refused = site.panes[1];
    site.tabbed->ConvertToTabbedDocument(FALSE);
    dockingtest::Pump();
    ASSERT_TRUE(::IsWindow(site.tabbed->GetSafeHwnd()));
    EXPECT_EQ(site.TabTitles(), std::vector<std::wstring>{L"Two"});
    EXPECT_EQ(TabbedDocumentSite::TabbedBarOf(site.panes[1]), site.tabbed);
    EXPECT_FALSE(site.panes[1]->IsMDITabbed());
    EXPECT_TRUE(site.tabbed->IsWindowVisible());

    CRuzaMDIChildWnd* child = TabbedDocumentSite::DocumentOf(site.panes[2]);
    ASSERT_NE(child, nullptr);
    const HWND childHwnd = child->GetSafeHwnd();
    EXPECT_TRUE(site.frame->TabbedDocumentToControlBar(child));
    dockingtest::Pump();
    EXPECT_FALSE(::IsWindow(childHwnd));
    EXPECT_FALSE(site.panes[2]->IsMDITabbed());
    EXPECT_EQ(TabbedDocumentSite::TabbedBarOf(site.panes[2]), site.tabbed);
    EXPECT_EQ(site.TabTitles(), (std::vector<std::wstring>{L"Two", L"Three"}));
}

// No tab moves while the tabbed pane is auto-hidden, asked through the bar
// or through a tab.
TEST(TabbedDocument, NoTabMovesWhileTheTabbedPaneIsAutoHidden) {
    TabbedDocumentSite site;
    ASSERT_TRUE(site.created);
    ASSERT_TRUE(site.frame->GetDockManager()->EnableAutoHideBars(CBRS_ALIGN_ANY));
    // A tab that may not detach keeps the tabbed pane, which pins itself.
    site.tabbed->GetUnderlinedWindow()->EnableTabDetach(0, FALSE);
    ASSERT_NE(site.tabbed->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT), nullptr);
    ASSERT_TRUE(site.tabbed->IsAutoHideMode());
    site.tabbed->ConvertToTabbedDocument(FALSE);
    site.panes[0]->ConvertToTabbedDocument(TRUE);
    dockingtest::Pump();
    EXPECT_FALSE(site.panes[0]->IsMDITabbed());
    EXPECT_EQ(TabbedDocumentSite::TabbedBarOf(site.panes[0]), site.tabbed);
}

// A docked pane becoming a document leaves its group (the other pane takes
// the room) and the frame's bars; a floating one leaves its frame, which
// goes. Each docks back in the group it was docked in last.
TEST(TabbedDocument, APaneLeavesItsGroupOrFloatingFrameAndComesBack) {
    for (const BOOL floating : {FALSE, TRUE}) {
        TabbedDocumentSite site;
        ASSERT_TRUE(site.created);
        CRuzaDockingControlBar* stays = site.AddPane(L"Stays");
        CRuzaDockingControlBar* goes = site.AddPane(L"Goes");
        ASSERT_TRUE(stays->DockToFrameWindow(CBRS_ALIGN_RIGHT, NULL, 1, NULL, -1, FALSE));
        ASSERT_TRUE(goes->DockToWindow(stays, CBRS_ALIGN_BOTTOM, NULL));
        site.Layout();
        CRuzaSlider* slider = DYNAMIC_DOWNCAST(CRuzaSlider, CWnd::FromHandlePermanent(stays->GetDefaultSlider()));
        ASSERT_NE(slider, nullptr);
        HWND frameHwnd = NULL;
        if (floating) {
            ASSERT_TRUE(goes->FloatControlBar(CRect(400, 300, 600, 450), RUZA_DM_DBLCLICK, TRUE));
            dockingtest::Pump();
            ASSERT_NE(goes->GetParentMiniFrame(TRUE), nullptr);
            frameHwnd = CRuzaMiniFrameWnd::Of(goes->GetParentMiniFrame(TRUE))->GetSafeHwnd();
        }
        CRect before;
        stays->GetWindowRect(before);

        goes->ConvertToTabbedDocument(TRUE);
        site.Layout();
        ASSERT_NE(TabbedDocumentSite::DocumentOf(goes), nullptr) << floating;
        EXPECT_FALSE(site.Listed(goes)) << floating;
        EXPECT_EQ(goes->GetDefaultSlider(), (HWND)NULL) << floating;
        BOOL left = FALSE;
        EXPECT_EQ(slider->FindContainer(goes, left), nullptr) << floating;
        if (floating) {
            EXPECT_FALSE(::IsWindow(frameHwnd));
        } else {
            // The pane left alone takes its group's whole height.
            CRect after;
            stays->GetWindowRect(after);
            EXPECT_GT(after.Height(), before.Height());
        }

        EXPECT_TRUE(site.frame->TabbedDocumentToControlBar(TabbedDocumentSite::DocumentOf(goes)));
        site.Layout();
        EXPECT_FALSE(goes->IsMDITabbed()) << floating;
        EXPECT_TRUE(goes->IsWindowVisible()) << floating;
        // Back to the group it was docked in last, floating or not since.
        EXPECT_EQ(goes->GetDefaultSlider(), stays->GetDefaultSlider()) << floating;
        EXPECT_TRUE(site.Listed(goes)) << floating;
    }
}

// The centre of the marker group over the frame's own area is offered
// where the frame shows MDI tabs and takes panes as documents; a drop
// there makes the floating pane a tabbed document.
TEST(TabbedDocument, ASmartDropOnTheCentreOverTheFrameMakesATabbedDocument) {
    const int oldMode = CRuzaDockManager::GetDockingMode();
    CRuzaDockManager::SetDockingMode(128, 0);
    const struct Case {
        const char* name;
        BOOL mdiTabs, documentsAllowed, centre;
    } cases[] = {
        {"tabbed groups, documents allowed", TRUE, TRUE, TRUE},
        {"no MDI tabs", FALSE, TRUE, FALSE},
        {"documents not allowed", TRUE, FALSE, FALSE},
    };
    for (const Case& c : cases) {
        TabbedDocumentSite site;
        ASSERT_TRUE(site.created) << c.name;
        if (!c.mdiTabs) site.frame->m_wndClientArea.EnableMDITabbedGroups(FALSE, CRuzaMDITabOptions());
        site.frame->m_bCanConvertControlBarToMDIChild = c.documentsAllowed;
        CRuzaDockingControlBar* pane = site.AddPane(L"Dragged");
        ASSERT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_RIGHT, NULL, 1, NULL, -1, FALSE));
        site.Layout();
        ASSERT_TRUE(pane->FloatControlBar(CRect(560, 420, 720, 540), RUZA_DM_DBLCLICK, TRUE));
        dockingtest::Pump();
        CRuzaMiniFrameWnd* mini = CRuzaMiniFrameWnd::Of(pane->GetParentMiniFrame(TRUE));
        ASSERT_NE(mini, nullptr) << c.name;
        const HWND miniHwnd = mini->GetSafeHwnd();
        CRect window;
        mini->GetWindowRect(window);
        const CPoint caption(window.left + 30, window.top + mini->GetCaptionHeight() / 2 + 2);
        CRect area = site.frame->GetDockManager()->GetOuterDockRect();
        site.frame->ClientToScreen(&area);
        const CPoint middle = area.CenterPoint();
        dockingtest::Mouse(0, caption);
        dockingtest::Mouse(MOUSEEVENTF_LEFTDOWN, caption);
        dockingtest::Mouse(0, caption + CPoint(10, 10));
        dockingtest::Mouse(0, middle);
        dockingtest::Mouse(0, middle + CPoint(1, 0));
        CRuzaSmartDockingManager* smart = site.frame->GetDockManager()->m_pSDManager;
        ASSERT_NE(smart, nullptr) << c.name;
        ASSERT_TRUE(smart->IsStarted()) << c.name;
        CRuzaSDCentralGroup* group = smart->GetCentralGroup();
        ASSERT_TRUE(group->GetWnd().IsWindowVisible()) << c.name;
        EXPECT_EQ(group->IsCentreEnabled() != FALSE, c.centre != FALSE) << c.name;
        if (!c.centre) {
            dockingtest::Mouse(MOUSEEVENTF_LEFTUP, middle);
            EXPECT_FALSE(pane->IsMDITabbed()) << c.name;
            continue;
        }
        // Onto the centre marker, then the drop.
        CRect groupRect;
        group->GetGroupRect(groupRect);
        CRuzaSDCentralGroupMarker* centre = group->GetMarker(8);
        const CSize size = centre->GetImages().GetImageSize();
        const CPoint onCentre = groupRect.TopLeft() + centre->GetPosition() + CPoint(size.cx / 2, size.cy / 2);
        dockingtest::Mouse(0, onCentre);
        dockingtest::Mouse(0, onCentre + CPoint(1, 0));
        ASSERT_EQ(smart->GetHighlightedMarker(), 8) << c.name;
        dockingtest::Mouse(MOUSEEVENTF_LEFTUP, onCentre + CPoint(1, 0));
        EXPECT_FALSE(smart->IsStarted());
        EXPECT_FALSE(group->GetWnd().IsWindowVisible());
        CRuzaMDIChildWnd* child = TabbedDocumentSite::DocumentOf(pane);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->GetTabbedControlBar(), pane);
        EXPECT_TRUE(pane->IsMDITabbed());
        EXPECT_FALSE(::IsWindow(miniHwnd));
    }
    CRuzaDockManager::SetDockingMode(128, 0);
    CRuzaDockManager::SetDockingMode(oldMode);
}

}  // namespace

namespace {

std::vector<std::wstring> TabbedDocumentMenuItems(CMenu& menu) {
    std::vector<std::wstring> items;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString text;
        menu.GetMenuString(i, text, MF_BYPOSITION);
        items.push_back(menu.GetMenuItemID(i) == 0 ? std::wstring(L"-") : std::wstring((LPCTSTR)text));
    }
    return items;
}

}  // namespace

// The bars menu of an MDI frame lists a pane shown as a tabbed document
// after the docked panes, and shows or hides it from there.
TEST(TabbedDocument, TheBarsMenuListsAPaneShownAsADocument) {
    TabbedDocumentSite site;
    ASSERT_TRUE(site.created);
    site.panes[2]->ConvertToTabbedDocument(TRUE);
    dockingtest::Pump();
    ASSERT_NE(TabbedDocumentSite::DocumentOf(site.panes[2]), nullptr);
    CRuzaDockManager& manager = *site.frame->GetDockManager();
    manager.EnableControlBarsMenu(TRUE);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    manager.BuildControlBarsMenu(menu, FALSE);
    EXPECT_EQ(TabbedDocumentMenuItems(menu), (std::vector<std::wstring>{L"One", L"Two", L"Three"}));
    menu.DestroyMenu();
    ASSERT_TRUE(menu.CreatePopupMenu());
    manager.BuildControlBarsMenu(menu, TRUE);
    EXPECT_EQ(TabbedDocumentMenuItems(menu), std::vector<std::wstring>{}) << "toolbars only: no documents";
    menu.DestroyMenu();
}
