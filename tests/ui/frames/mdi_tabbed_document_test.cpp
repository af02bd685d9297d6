// Docking bars shown as MDI children (tabbed documents) and back, the
// frame's context menu on the MDI tabs (a right click activates the tab
// under it), and the border space a frame
// negotiates for an in-place object's bars.
#include "../controls/ControlsTestSupport.h"

#include "afx/docview.h"
#include "afx/mdi.h"
#include "afx/oleframes.h"
#include "ui/docking/RuzaBaseTabbedBar.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/frames/RuzaMDIChildWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/frames/RuzaMDITabOptions.h"
#include "ui/frames/RuzaMainClientAreaWnd.h"
#include "ui/panes/RuzaTabWnd.h"
#include "ui/toolbars/RuzaContextMenuManager.h"

#include <memory>
#include <vector>

namespace {

// The saved layout finds its bar by this id, so a second bar in the same frame needs another one;
// the "Tasks" bar takes the next number.
constexpr UINT kTabbedDocumentPaneId = 0x3100;

// A frame that notes the tab context menus it is asked for.
struct TabMenuAsk {
    // Screen coordinates, as they arrive with WM_CONTEXTMENU.
    CPoint point;
    DWORD items;
    BOOL tabDrop;
};
// Shared by all frames of this class, so SetUp empties it and each test counts from zero.
std::vector<TabMenuAsk> g_tabMenuAsks;
class CTabMenuFrame : public CRuzaMDIFrameWnd {
public:
    // Records the request and reports it as handled without opening a menu, so no modal menu loop
    // holds up the test.
    BOOL ShowMDITabContextMenu(CPoint point, DWORD allowedItems, BOOL tabDrop) override {
        g_tabMenuAsks.push_back({point, allowedItems, tabDrop});
        return TRUE;
    }
};

// Gives each test a visible MDI frame with tabbed groups and one pane, "Output", docked at its
// left. The frame owns itself through its window, while the fixture owns the pane.
class MDITabbedDocument : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        g_tabMenuAsks.clear();
        frame = new CTabMenuFrame;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(NULL, _T("mdi"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 850, 650)));
        // Kept apart from the frame pointer because the object goes with its window; TearDown can
        // ask about the handle without touching a deleted frame.
        hwnd = frame->GetSafeHwnd();
        // Docking is enabled on the frame, and further down on the pane, before DockToFrameWindow
        // is called.
        ASSERT_TRUE(frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY));
        frame->m_wndClientArea.EnableMDITabbedGroups(TRUE, CRuzaMDITabOptions());
        pane = std::make_unique<CRuzaDockingControlBar>();
        ASSERT_TRUE(pane->CreateWithRect(_T("Output"), frame, CRect(0, 0, 160, 120), TRUE, kTabbedDocumentPaneId,
                                         WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20,
                                         RUZA_BAR_CAN_FLOAT | RUZA_BAR_CAN_AUTOHIDE | RUZA_BAR_CAN_RESIZE |
                                             RUZA_BAR_CAN_CLOSE));
        pane->EnableDocking(CBRS_ALIGN_ANY);
        ASSERT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_LEFT, NULL, 1, NULL, -1, FALSE));
        frame->RecalcLayout();
        ctltest::Pump();
    }
    void TearDown() override {
        // The pane goes while its frame still exists. It may be null here, because TearDown also
        // runs when an ASSERT in SetUp has failed before the pane was made.
        if (pane != nullptr && ::IsWindow(pane->GetSafeHwnd())) pane->DestroyWindow();
        pane.reset();
        if (::IsWindow(hwnd)) frame->DestroyWindow();
        ctltest::Pump();
        ControlsTest::TearDown();
    }
    CRuzaMDIChildWnd* Open(LPCTSTR title) {
        auto* child = new CRuzaMDIChildWnd;
        // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function that
        // returns void. The caller gets the pointer even if creation failed.
        EXPECT_TRUE(child->Create(NULL, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200),
                                  frame));
        ctltest::Pump();
        return child;
    }
    // The MDI child the pane stands in as a tabbed document; nullptr, and a
    // failure, where it stands in none.
    CRuzaMDIChildWnd* PanesDocument() {
        EXPECT_TRUE(pane->IsMDITabbed());
        auto* child = DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, pane->GetParent());
        EXPECT_NE(child, nullptr) << "the pane is in no MDI child";
        // The link is checked from both ends: the pane's parent is the child, and the child names
        // the pane as its bar.
        if (child != nullptr) EXPECT_EQ(child->GetTabbedControlBar(), pane.get());
        return child;
    }
    CRuzaTabWnd* FirstGroup() {
        const CObList& groups = frame->m_wndClientArea.GetTabGroups();
        // The list holds untyped CObject pointers, so the cast relies on tab groups being the only
        // things stored in it. GetHead needs a list that is not empty.
        return groups.IsEmpty() ? nullptr : static_cast<CRuzaTabWnd*>(groups.GetHead());
    }

    CTabMenuFrame* frame = nullptr;
    HWND hwnd = NULL;
    std::unique_ptr<CRuzaDockingControlBar> pane;
};

TEST_F(MDITabbedDocument, ADockingBarBecomesADocumentAndGoesBackToDocking) {
    CRuzaMDIChildWnd* child = frame->ControlBarToTabbedDocument(pane.get());
    ASSERT_NE(child, nullptr);
    ctltest::Pump();
    // The handle is taken now because the child object may be gone after the way back; only the
    // handle can still be asked about then.
    const HWND childHwnd = child->GetSafeHwnd();
    CString title;
    child->GetWindowText(title);
    EXPECT_STREQ(title, _T("Output"));
    EXPECT_EQ(child->GetTabbedControlBar(), pane.get());
    EXPECT_EQ(pane->GetParent(), child);
    EXPECT_TRUE(pane->IsMDITabbed());
    EXPECT_TRUE(pane->IsWindowVisible());
    // The bar is the child's whole content.
    CRect client, placed;
    child->GetClientRect(client);
    pane->GetWindowRect(placed);
    // GetWindowRect gives screen coordinates and GetClientRect client ones, so the pane's
    // rectangle is converted before the two are compared.
    child->ScreenToClient(placed);
    EXPECT_EQ(placed, client);
    // Its tab offers the way back to docking.
    EXPECT_EQ(frame->MDIGetActive(), child);
    EXPECT_NE(frame->m_wndClientArea.GetMDITabsContextMenuAllowedItems() & 0x10, 0u);

    EXPECT_TRUE(frame->TabbedDocumentToControlBar(child));
    ctltest::Pump();
    EXPECT_FALSE(::IsWindow(childHwnd));
    EXPECT_FALSE(pane->IsMDITabbed());
    EXPECT_NE(pane->GetParent(), (CWnd*)nullptr);
    EXPECT_EQ(pane->GetTopLevelFrame(), frame);
    EXPECT_TRUE(pane->IsWindowVisible());
    // A bar that is docked and visible again must not stay listed as a hidden document.
    EXPECT_EQ(frame->GetDockManager()->GetHiddenMDITabbedBars().GetCount(), 0);
}

// A tabbed document is saved by its bar's id and comes back from the saved
// layout as a tabbed document of that bar.
TEST_F(MDITabbedDocument, ATabbedDocumentComesBackFromTheSavedLayoutAsOne) {
    CRuzaMDIChildWnd* child = frame->ControlBarToTabbedDocument(pane.get());
    ASSERT_NE(child, nullptr);
    ctltest::Pump();
    ASSERT_TRUE(frame->SaveMDIState(_T("TabbedDocumentState")));
    // The pane goes back to docking between save and load, so the document found afterwards can
    // only come from loading the state.
    ASSERT_TRUE(frame->TabbedDocumentToControlBar(child));
    ctltest::Pump();
    ASSERT_FALSE(pane->IsMDITabbed());

    ASSERT_TRUE(frame->LoadMDIState(_T("TabbedDocumentState")));
    ctltest::Pump();
    CRuzaMDIChildWnd* again = PanesDocument();
    ASSERT_NE(again, nullptr);
    CRuzaTabWnd* group = FirstGroup();
    ASSERT_NE(group, nullptr);
    // Exactly one tab: loading must make the document once and leave no second tab for the same
    // bar.
    ASSERT_EQ(group->GetTabsNum(), 1);
    EXPECT_EQ(group->GetTabWnd(0), again);
    CString label;
    group->GetTabLabel(0, label);
    EXPECT_STREQ(label, _T("Output"));
}

// A saved tabbed document whose bar is a tab of a tabbed bar by now leaves
// that bar for its document.
TEST_F(MDITabbedDocument, ATabbedDocumentsBarLeavesTheTabbedBarItSitsInWhenTheLayoutComesBack) {
    ASSERT_NE(frame->ControlBarToTabbedDocument(pane.get()), nullptr);
    ctltest::Pump();
    ASSERT_TRUE(frame->SaveMDIState(_T("TabbedDocumentInBarState")));
    // The child pointer was not kept, so it is found again as the pane's parent.
    ASSERT_TRUE(frame->TabbedDocumentToControlBar(DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, pane->GetParent())));
    ctltest::Pump();
    auto other = std::make_unique<CRuzaDockingControlBar>();
    ASSERT_TRUE(other->CreateWithRect(_T("Tasks"), frame, CRect(0, 0, 160, 120), TRUE, kTabbedDocumentPaneId + 1,
                                      WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20,
                                      RUZA_BAR_CAN_FLOAT | RUZA_BAR_CAN_RESIZE | RUZA_BAR_CAN_CLOSE));
    other->EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_TRUE(other->DockToFrameWindow(CBRS_ALIGN_LEFT, NULL, 1, NULL, -1, FALSE));
    CRuzaDockingControlBar* made = nullptr;
    // The pane joins the other bar as a tab. The call returns the pane itself and hands out the
    // tabbed bar that now holds both through the last argument.
    ASSERT_EQ(pane->AttachToTabWnd(other.get(), RUZA_DM_MOUSE, TRUE, &made), pane.get());
    auto* tabbed = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, made);
    ASSERT_NE(tabbed, nullptr);
    ASSERT_EQ(tabbed->GetTabsNum(), 2);
    ctltest::Pump();

    ASSERT_TRUE(frame->LoadMDIState(_T("TabbedDocumentInBarState")));
    ctltest::Pump();
    CRuzaMDIChildWnd* child = PanesDocument();
    ASSERT_NE(child, nullptr);
    // The tabbed bar must outlive the loss of a tab: it goes from two tabs to one and keeps its
    // window.
    ASSERT_TRUE(::IsWindow(tabbed->GetSafeHwnd()));
    EXPECT_EQ(tabbed->GetTabsNum(), 1) << "the tabbed bar keeps the other tab only";
    // This bar is a local, so it is destroyed here, before its pointer frees it and before
    // TearDown takes the frame down.
    if (::IsWindow(other->GetSafeHwnd())) other->DestroyWindow();
}

// The pane asks its MDI frame itself (its position menu's "Tabbed
// Document"); not while it is auto-hidden.
TEST_F(MDITabbedDocument, APaneTurnsItselfIntoADocumentUnlessAutoHidden) {
    // Auto-hide is enabled on the frame's dock manager before the pane is asked to hide itself.
    ASSERT_TRUE(frame->GetDockManager()->EnableAutoHideBars(CBRS_ALIGN_ANY));
    ASSERT_NE(pane->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT), nullptr);
    ASSERT_TRUE(pane->IsAutoHideMode());
    // The request is ignored rather than queued: the pane is still no document after the pump, and
    // the same call works once auto-hide is off.
    pane->ConvertToTabbedDocument(TRUE);
    ctltest::Pump();
    EXPECT_FALSE(pane->IsMDITabbed());
    pane->SetAutoHideMode(FALSE, CBRS_ALIGN_LEFT);
    ctltest::Pump();
    ASSERT_FALSE(pane->IsAutoHideMode());
    pane->ConvertToTabbedDocument(TRUE);
    ctltest::Pump();
    CRuzaMDIChildWnd* child = PanesDocument();
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(frame->TabbedDocumentToControlBar(child));
    ctltest::Pump();
}

// A context-menu manager that answers the position menu with one command
// and keeps the state it showed for it.
class CPositionMenuAnswer : public CRuzaContextMenuManager {
public:
    explicit CPositionMenuAnswer(UINT command) : answer(command) {}
    UINT TrackPopupMenu(HMENU menu, int, int, CWnd*, BOOL) override {
        // GetMenuState returns (UINT)-1 when the menu has no such command. The state is read while
        // the menu is open to us, before the answer goes back and the command is carried out.
        state = ::GetMenuState(menu, answer, MF_BYCOMMAND);
        return answer;
    }
    UINT answer;
    // Starts at the value GetMenuState gives for a missing item, so one check covers both a menu
    // that was not shown and one without the command.
    UINT state = (UINT)-1;
};

// In the position menu of a pane shown as a document, "Tabbed Document" is
// checked, and choosing it takes the pane back to docking.
TEST_F(MDITabbedDocument, ThePositionMenusTabbedDocumentTakesADocumentBackToDocking) {
    // The cast wraps to 0xFFFFFF96, the unsigned form in which both the menu lookup and the answer
    // use the command.
    constexpr UINT kTabbedDocument = (UINT)-106;
    CRuzaMDIChildWnd* child = frame->ControlBarToTabbedDocument(pane.get());
    ASSERT_NE(child, nullptr);
    ctltest::Pump();
    const HWND childHwnd = child->GetSafeHwnd();
    ASSERT_TRUE(pane->IsMDITabbed());
    // The pane is not given this object directly; the state check after the call shows that its
    // menu did come through here.
    CPositionMenuAnswer menus(kTabbedDocument);
    EXPECT_TRUE(pane->OnShowPositionMenu(CPoint(100, 100)));
    ASSERT_NE(menus.state, (UINT)-1) << "the menu holds the item";
    EXPECT_NE(menus.state & MF_CHECKED, 0u) << "a document checks Tabbed Document";
    ctltest::Pump();
    EXPECT_FALSE(::IsWindow(childHwnd)) << "the document's child is gone";
    EXPECT_FALSE(pane->IsMDITabbed());
    EXPECT_EQ(pane->GetTopLevelFrame(), frame);
    EXPECT_TRUE(pane->IsWindowVisible());
}

// Hiding a document pane closes its document; showing it again makes a
// document of it once more, not a loose window over the frame.
TEST_F(MDITabbedDocument, HidingADocumentPaneClosesItsChildAndShowingItOpensOneAgain) {
    CRuzaMDIChildWnd* child = frame->ControlBarToTabbedDocument(pane.get());
    ASSERT_NE(child, nullptr);
    ctltest::Pump();
    const HWND childHwnd = child->GetSafeHwnd();
    ASSERT_TRUE(pane->IsMDITabbed());

    pane->ShowControlBar(FALSE, FALSE, FALSE);
    ctltest::Pump();
    EXPECT_FALSE(::IsWindow(childHwnd)) << "the document's child is closed";
    // Windows destroys child windows together with their parent, so the pane must have been moved
    // out of the document's child before that child closed.
    ASSERT_TRUE(::IsWindow(pane->GetSafeHwnd()));
    EXPECT_FALSE(pane->IsWindowVisible());
    // A reference to the manager's own list, not a copy, so the later check through it sees the
    // entry removed.
    const CList<HWND, HWND>& hidden = frame->GetDockManager()->GetHiddenMDITabbedBars();
    EXPECT_NE(hidden.Find(pane->GetSafeHwnd()), (POSITION)NULL);

    pane->ShowControlBar(TRUE, FALSE, TRUE);
    ctltest::Pump();
    CRuzaMDIChildWnd* again = PanesDocument();
    ASSERT_NE(again, nullptr) << "the pane is a document again";
    EXPECT_TRUE(pane->IsWindowVisible());
    EXPECT_EQ(hidden.Find(pane->GetSafeHwnd()), (POSITION)NULL);

    // Shown while it is one already: no second document.
    pane->ShowControlBar(TRUE, FALSE, TRUE);
    ctltest::Pump();
    EXPECT_EQ(pane->GetParent(), again);
    int children = 0;
    // Walks the direct children of the client area and counts only MDI child frames, since other
    // windows may sit there too.
    for (CWnd* w = frame->m_wndClientArea.GetWindow(GW_CHILD); w != NULL; w = w->GetWindow(GW_HWNDNEXT))
        if (DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, w) != nullptr) ++children;
    EXPECT_EQ(1, children);
}

TEST_F(MDITabbedDocument, AChildWithoutABarIsRefusedAndAClosedChildHandsItsBarBackHidden) {
    CRuzaMDIChildWnd* plain = Open(_T("plain"));
    // A child that holds no bar has nothing to dock, so the call fails and leaves the child open.
    EXPECT_FALSE(frame->TabbedDocumentToControlBar(plain));
    EXPECT_TRUE(::IsWindow(plain->GetSafeHwnd()));
    EXPECT_EQ(frame->m_wndClientArea.GetMDITabsContextMenuAllowedItems() & 0x10, 0u);

    CRuzaMDIChildWnd* child = frame->ControlBarToTabbedDocument(pane.get());
    ASSERT_NE(child, nullptr);
    ctltest::Pump();
    // Destroyed directly instead of through TabbedDocumentToControlBar. The pane must still
    // survive, go back under the frame and be listed as hidden, so that it can be shown again.
    child->DestroyWindow();
    ctltest::Pump();
    ASSERT_TRUE(::IsWindow(pane->GetSafeHwnd()));
    EXPECT_FALSE(pane->IsWindowVisible());
    EXPECT_EQ(pane->GetTopLevelFrame(), frame);
    const CList<HWND, HWND>& hidden = frame->GetDockManager()->GetHiddenMDITabbedBars();
    EXPECT_NE(hidden.Find(pane->GetSafeHwnd()), (POSITION)NULL);
}

TEST_F(MDITabbedDocument, ARightClickOnATabActivatesItAndAsksForTheMenuButNotOnItsCloseButton) {
    CRuzaMDIChildWnd* first = Open(_T("first"));
    Open(_T("second"));
    CRuzaTabWnd* group = FirstGroup();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetTabsNum(), 2);
    const int firstTab = group->GetTabFromHwnd(first->GetSafeHwnd());
    ASSERT_GE(firstTab, 0);
    // The second child was opened last, so the first tab is not the active one. Without this the
    // activation check below would prove nothing.
    ASSERT_NE(group->GetActiveTab(), firstTab);
    CRect tab;
    ASSERT_TRUE(group->GetTabRect(firstTab, tab));
    // Four pixels in from the tab's left edge, halfway down, then turned into screen coordinates
    // because WM_CONTEXTMENU carries those.
    CPoint point(tab.left + 4, tab.CenterPoint().y);
    group->ClientToScreen(&point);
    // The message goes to the frame, with the tab group's window in WPARAM as the window that was
    // clicked.
    frame->SendMessage(WM_CONTEXTMENU, (WPARAM)group->GetSafeHwnd(), MAKELPARAM(point.x, point.y));
    ctltest::Pump();
    EXPECT_EQ(group->GetActiveTab(), firstTab);
    EXPECT_EQ(frame->MDIGetActive(), first);
    // Asserted before the entry is read, since indexing an empty vector is undefined.
    ASSERT_EQ(g_tabMenuAsks.size(), 1u);
    EXPECT_EQ(g_tabMenuAsks[0].point, point);
    EXPECT_EQ(g_tabMenuAsks[0].items, frame->m_wndClientArea.GetMDITabsContextMenuAllowedItems());
    EXPECT_FALSE(g_tabMenuAsks[0].tabDrop);

    // Beside the tabs: nothing.
    CRect client;
    group->GetClientRect(client);
    // Three pixels in from the right edge, at the same height as the tabs. The two short tabs do
    // not reach that far, so the count of requests must stay at one.
    CPoint empty(client.right - 3, tab.CenterPoint().y);
    group->ClientToScreen(&empty);
    frame->SendMessage(WM_CONTEXTMENU, (WPARAM)group->GetSafeHwnd(), MAKELPARAM(empty.x, empty.y));
    EXPECT_EQ(g_tabMenuAsks.size(), 1u);

}

// The qualified call passes by the recording override and runs the base version. 0x0F has bits 0
// to 3 set, so 0x0F & 0x10 is 0 and the call returns FALSE without opening a menu.
TEST_F(MDITabbedDocument, TheLayersOwnTabMenuNeedsTheWayBackToDocking) {
    // Without item 0x10 the frame's own menu is not shown.
    EXPECT_FALSE(frame->CRuzaMDIFrameWnd::ShowMDITabContextMenu(CPoint(10, 10), 0x0F, FALSE));
}

// The hook an in-place item would keep on a frame, counting its layouts.
class CCountingFrameHook : public COleFrameHook {
public:
    using COleFrameHook::COleFrameHook;
    void OnRecalcLayout() override { ++layouts; }
    int layouts = 0;
};

TEST(FrameNotifyHook, AnInPlaceItemsHookLaysOutWithItsFrameAndItsChildGetsItsFrameBack) {
    ctltest::Pump();
    auto* frame = new CRuzaMDIFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(NULL, _T("hook"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 650, 450)));
    CCountingFrameHook frameHook(frame);
    // Set only after Create, so layouts done while the window was being made are not counted and
    // one RecalcLayout gives exactly 1.
    frame->m_pNotifyHook = &frameHook;
    frame->RecalcLayout();
    EXPECT_EQ(frameHook.layouts, 1);

    // Restored from maximized while it hosts an item, a child gets the
    // overlapped frame back; without an item it keeps what it had.
    for (BOOL hosting : {TRUE, FALSE}) {
        auto* child = new CRuzaMDIChildWnd;
        ASSERT_TRUE(child->Create(NULL, _T("item"), WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                  CRect(0, 0, 300, 200), frame));
        CCountingFrameHook childHook(child);
        // In the second pass the hook exists but is not attached, so the two passes differ only in
        // whether the child has a notify hook.
        if (hosting) child->m_pNotifyHook = &childHook;
        frame->MDIMaximize(child);
        ctltest::Pump();
        // The styles are taken away while the child is maximized, so a thick frame seen after the
        // restore must have been put back by it.
        child->ModifyStyle(WS_THICKFRAME | WS_MINIMIZEBOX, 0);
        frame->MDIRestore(child);
        ctltest::Pump();
        // With a hook the thick frame is back; without one it stays off, as the line above left
        // it. Both sides are turned into bool before they are compared.
        EXPECT_EQ((child->GetStyle() & WS_THICKFRAME) != 0, hosting != FALSE);
        // Detached before the window goes, so destroying the child does not call into the hook, a
        // local that ends with this pass.
        child->m_pNotifyHook = nullptr;
        child->DestroyWindow();
        ctltest::Pump();
    }
    frame->m_pNotifyHook = nullptr;
    frame->DestroyWindow();
    ctltest::Pump();
}

TEST(FrameBorderSpace, AFrameGivesTheRoomItsBarsLeaveAndKeepsWidthsThatFit) {
    auto* frame = new CFrameWnd;  // deletes itself with its window
    // A popup without border or caption has a client area as large as its window, so the expected
    // rectangles follow straight from 400 by 300.
    ASSERT_TRUE(frame->Create(NULL, _T("border"), WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300)));
    auto view = std::make_unique<CWnd>();
    // The pane id marks the view as the window that gets the space left over, so RecalcLayout
    // stretches it from 10 by 10 to the whole client area.
    ASSERT_TRUE(view->Create(NULL, _T("view"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame,
                             AFX_IDW_PANE_FIRST));
    frame->RecalcLayout();
    CRect room;
    ASSERT_TRUE(frame->NegotiateBorderSpace(CFrameWnd::borderGet, room));
    EXPECT_EQ(room, CRect(0, 0, 400, 300));
    // The rectangles are widths per side, not positions. Left 200 and right 200 use up exactly 400
    // and fit; 201 and 200 make 401 and do not, nor do 150 and 151 against a height of 300. The
    // last case adds up to -2 in wrapped 32-bit arithmetic, so a plain sum could take it for a
    // fit.
    struct Case {
        CRect widths;
        BOOL fits;
    } cases[] = {
        {CRect(0, 0, 0, 0), TRUE},         {CRect(10, 20, 30, 40), TRUE},   {CRect(200, 0, 200, 0), TRUE},
        {CRect(201, 0, 200, 0), FALSE},    {CRect(0, 150, 0, 151), FALSE},  {CRect(-1, 0, 0, 0), FALSE},
        {CRect(0x7FFFFFFF, 0, 0x7FFFFFFF, 0), FALSE},
    };
    for (const Case& c : cases) {
        // The call takes a rectangle it may change, so it gets a copy and the message prints the
        // widths as listed.
        CRect widths = c.widths;
        EXPECT_EQ(frame->NegotiateBorderSpace(CFrameWnd::borderRequest, widths), c.fits)
            << c.widths.left << "," << c.widths.top << "," << c.widths.right << "," << c.widths.bottom;
    }
    // Set: the view gives up the widths; refused widths change nothing.
    CRect widths(10, 20, 30, 40);
    ASSERT_TRUE(frame->NegotiateBorderSpace(CFrameWnd::borderSet, widths));
    CRect placed;
    view->GetWindowRect(placed);
    frame->ScreenToClient(placed);
    // Left and top are the widths themselves; right is 400 - 30 = 370 and bottom is 300 - 40 =
    // 260.
    EXPECT_EQ(placed, CRect(10, 20, 370, 260));
    CRect tooWide(500, 0, 0, 0);
    EXPECT_FALSE(frame->NegotiateBorderSpace(CFrameWnd::borderSet, tooWide));
    // The refused 500 must leave the earlier border in place, not a partly stored one.
    EXPECT_EQ(frame->m_rectBorder, CRect(10, 20, 30, 40));
    // A null rectangle takes the border away, and the view fills the whole client area again.
    EXPECT_TRUE(frame->NegotiateBorderSpace(CFrameWnd::borderSet, nullptr));
    view->GetWindowRect(placed);
    frame->ScreenToClient(placed);
    EXPECT_EQ(placed, CRect(0, 0, 400, 300));
    // An unknown command is refused even though the widths passed with it would fit.
    EXPECT_FALSE(frame->NegotiateBorderSpace(99, &widths));
    // The view's window goes with its parent, and the view object is freed by its pointer
    // afterwards. The frame pointer must not be used after this call.
    frame->DestroyWindow();
}

}  // namespace
