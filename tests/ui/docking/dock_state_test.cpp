// The dock manager's group operations on a frame of the layer: print
// preview, deactivation, the backstage view and bars hidden in place hide
// the bars and floating frames as a group and show them again; messages
// reach every bar and floating frame; the bars menu lists the bars and
// toggles them through the frame's command routing.
#include "ui/docking/RuzaAutoHideDockBar.h"
#include "ui/docking/RuzaAutoHideToolBar.h"
#include "ui/docking/RuzaBaseTabbedBar.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaSlider.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "afx/menu.h"
#include "afx/oleframes.h"
#include "core/archive.h"
#include "core/file.h"
#include "afx/msgmap.h"
#include "user/input.h"
#include "user/timers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// The style most panes here get. Without RUZA_BAR_CAN_CLOSE a pane is left out of the bars menu,
// which one test relies on.
constexpr DWORD kDockStatePaneStyle = RUZA_BAR_CAN_FLOAT | RUZA_BAR_CAN_AUTOHIDE | RUZA_BAR_CAN_CLOSE;
constexpr UINT kDockStateCustomize = 0xE9F0;

// Dispatches what is queued and returns when nothing is left, so that work the bars have posted is
// done before a test looks at them.
void DockStatePump() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// Records the check state an update-UI request gives.
class CDockStateCmdUI : public CCmdUI {
public:
    void SetCheck(int check) override { checked = check; }
    // Stays -1 when no handler sets a check, which tells "nobody answered" from an answer of 0,
    // unchecked.
    int checked = -1;
};

// A frame with docking and auto-hiding enabled on all four edges, and helpers that make bars on it
// and read back their state. A test makes its bars with Pane() or Toolbar(), may float them with
// Float(), works on Manager(), and looks at the result with Shown(), Name() or CheckOf(). `bars`
// owns each bar made this way.
class DockState : public ::testing::Test {
protected:
    void SetUp() override {
        TavSetManualClock(TRUE, 9000000);
        TavResetInput();
        TavMouseInput(MOUSEEVENTF_MOVE, 0, 0);
        frame = new CRuzaFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(NULL, _T("state"), WS_POPUP | WS_VISIBLE, CRect(100, 100, 900, 700)));
        ASSERT_TRUE(Manager().EnableDocking(CBRS_ALIGN_ANY));
        ASSERT_TRUE(Manager().EnableAutoHideBars(CBRS_ALIGN_ANY));
        DockStatePump();
    }
    void TearDown() override {
        // A menu left open by a test that stopped early is closed first, while the frame it was
        // opened for still stands.
        if (CRuzaPopupMenu* popup = CRuzaPopupMenu::GetActiveMenu())
            popup->DestroyWindow();
        DockStatePump();
        // An entry may be null, since a test may delete its pane early, and a bar may have lost
        // its window already.
        for (auto& bar : bars)
            if (bar != nullptr && bar->GetSafeHwnd() != NULL)
                bar->DestroyWindow();
        if (::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
        DockStatePump();
        // The objects go last, after their windows, the frame and the messages still queued for
        // them.
        bars.clear();
        TavResetInput();
        TavSetManualClock(FALSE);
        // The option is static and would reach the next test if one ended with it set.
        CRuzaDockManager::m_bAutoHideVisibleOption = FALSE;
    }
    CRuzaDockManager& Manager() { return *frame->GetDockManager(); }

    // Makes a pane and docks it to the given edge. `style` is added to the window style, which is
    // how CBRS_HIDE_INPLACE gets in.
    CRuzaDockingControlBar* Pane(LPCTSTR title, DWORD edge = CBRS_ALIGN_LEFT, DWORD barStyle = kDockStatePaneStyle,
                                 DWORD style = 0) {
        auto* pane = new CRuzaDockingControlBar;
        // Stored before the id is taken from the count, so the first pane is 0x7601. Toolbars
        // count too but have their own range from 0x7700, so no two bars share an id.
        bars.emplace_back(pane);
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(pane->CreateWithRect(title, frame, CRect(0, 0, 160, 120), TRUE, 0x7600 + (UINT)bars.size(),
                                         WS_CHILD | WS_VISIBLE | CBRS_LEFT | style, 0x20, barStyle));
        pane->EnableDocking(CBRS_ALIGN_ANY);
        EXPECT_TRUE(pane->DockToFrameWindow(edge, NULL, 1, NULL, -1, FALSE));
        Layout();
        return pane;
    }
    CRuzaToolBar* Toolbar(LPCTSTR title) {
        auto* toolbar = new CRuzaToolBar;
        bars.emplace_back(toolbar);
        EXPECT_TRUE(toolbar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x7700 + (UINT)bars.size()));
        // Create takes no title; the text set here is what the bars menu lists the toolbar by.
        toolbar->SetWindowText(title);
        toolbar->EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(toolbar, 0xE81B);
        Layout();
        return toolbar;
    }
    // The bar floating in its own mini frame.
    template <class Bar>
    Bar* Float(Bar* bar, CPoint at) {
        // The point is the frame's top left corner, and the size is 200 x 150 for every floating
        // bar, from which the tests that need an overlap work out their points.
        EXPECT_TRUE(bar->FloatControlBar(CRect(at, CSize(200, 150)), RUZA_DM_PLAIN, TRUE));
        DockStatePump();
        EXPECT_NE(bar->GetParentMiniFrame(), nullptr);
        return bar;
    }
    void Layout() {
        Manager().AdjustDockingLayout(NULL);
        DockStatePump();
    }
    // The menu's items: names, "-" for a separator.
    static std::vector<std::wstring> Items(CMenu& menu) {
        std::vector<std::wstring> items;
        for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
            // A separator has the id 0, so it is told apart without asking for its text.
            if (menu.GetMenuItemID(i) == 0) {
                items.push_back(L"-");
                continue;
            }
            CString text;
            menu.GetMenuString(i, text, MF_BYPOSITION);
            items.push_back((LPCTSTR)text);
        }
        return items;
    }
    std::vector<std::wstring> BuildMenu(BOOL toolbarsOnly) {
        CMenu menu;
        EXPECT_TRUE(menu.CreatePopupMenu());
        // Fills the menu and also the manager's own map of ids, which outlives the menu destroyed
        // below.
        Manager().BuildControlBarsMenu(menu, toolbarsOnly);
        std::vector<std::wstring> items = Items(menu);
        menu.DestroyMenu();
        return items;
    }
    // The check mark an update-UI request through the frame gives the id;
    // -1: nothing answered.
    int CheckOf(UINT id) {
        CDockStateCmdUI ui;
        ui.m_nID = id;
        // Sends the request along the frame's command route, as a menu about to open does. FALSE
        // leaves an item without a handler alone instead of disabling it.
        ui.DoUpdate(frame, FALSE);
        return ui.checked;
    }
    static std::wstring Name(CWnd* wnd) {
        CString text;
        wnd->GetWindowText(text);
        return (LPCTSTR)text;
    }
    // Looks at the window's own style bit and not at its parents, so a bar inside a hidden dock
    // bar still counts as shown. A destroyed window counts as not shown.
    static BOOL Shown(CWnd* wnd) { return wnd->GetSafeHwnd() != NULL && (wnd->GetStyle() & WS_VISIBLE) != 0; }
    static CWnd* FrameOf(CRuzaBaseControlBar* bar) { return CRuzaMiniFrameWnd::Of(bar->GetParentMiniFrame()); }

    CRuzaFrameWnd* frame = nullptr;
    std::vector<std::unique_ptr<CRuzaControlBar>> bars;
};

// ---------------------------------------------------------------- the bars menu

TEST_F(DockState, BarsMenuListsToolbarsFirstThenClosablePanesAndTabs) {
    Toolbar(_T("Standard"));
    Toolbar(_T("Format"));
    Pane(_T("Output"));
    Pane(_T("Locked"), CBRS_ALIGN_BOTTOM, RUZA_BAR_CAN_FLOAT);  // cannot be closed: not listed
    CRuzaDockingControlBar* classes = Pane(_T("Classes"), CBRS_ALIGN_RIGHT);
    CRuzaDockingControlBar* files = Pane(_T("Files"), CBRS_ALIGN_RIGHT);
    CRuzaDockingControlBar* tabbed = NULL;
    // The two panes now share one tabbed bar. The menu is expected to name Classes and Files
    // themselves and not the bar that holds them.
    ASSERT_NE(files->AttachToTabWnd(classes, RUZA_DM_MOUSE, TRUE, &tabbed), nullptr);
    ASSERT_NE(DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, tabbed), nullptr);
    Layout();

    struct Case {
        BOOL toolbarsOnly;
        UINT customize;
        // Separators stand only between groups that have items: toolbars, panes, then the
        // customize command. That command is listed only with an id other than 0, though its text
        // is passed in every case.
        std::vector<std::wstring> expected;
    } cases[] = {
        {FALSE, 0, {L"Standard", L"Format", L"-", L"Output", L"Classes", L"Files"}},
        {TRUE, 0, {L"Standard", L"Format"}},
        {TRUE, kDockStateCustomize, {L"Standard", L"Format", L"-", L"Customize..."}},
        {FALSE, kDockStateCustomize, {L"Standard", L"Format", L"-", L"Output", L"Classes", L"Files", L"-",
                                      L"Customize..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "toolbars only " << c.toolbarsOnly << " customize " << c.customize);
        // The choice is given twice, here with the settings and again to BuildMenu, and both must
        // agree for a case to mean what it says.
        Manager().EnableControlBarsMenu(TRUE, c.customize, _T("Customize..."), c.toolbarsOnly);
        EXPECT_EQ(BuildMenu(c.toolbarsOnly), c.expected);
    }
}

TEST_F(DockState, BarsMenuWithoutToolbarsHasNoLeadingSeparator) {
    Pane(_T("Output"));
    Manager().EnableControlBarsMenu(TRUE);
    // With no toolbars there is no group before the panes, so the list starts with the pane
    // itself.
    EXPECT_EQ(BuildMenu(FALSE), std::vector<std::wstring>{L"Output"});
}

TEST_F(DockState, BarsMenuCommandTogglesPaneAndEmptiesTheMenu) {
    CRuzaDockingControlBar* output = Pane(_T("Output"));
    CRuzaDockingControlBar* errors = Pane(_T("Errors"), CBRS_ALIGN_BOTTOM);
    const UINT id = (UINT)output->GetDlgCtrlID();
    // Not offered: the click goes on, nothing is handled.
    EXPECT_FALSE(Manager().OnControlBarContextMenu(CPoint(300, 300)));
    // Until the menu is enabled and shown, the pane's id means nothing to the frame's command
    // routing.
    EXPECT_EQ(CheckOf(id), -1);

    Manager().EnableControlBarsMenu(TRUE);
    ASSERT_TRUE(Manager().OnControlBarContextMenu(CPoint(300, 300)));
    DockStatePump();
    ASSERT_NE(CRuzaPopupMenu::GetActiveMenu(), nullptr);
    EXPECT_TRUE(Manager().IsControlBarsMenuShown());
    EXPECT_EQ(CheckOf(id), 1);
    EXPECT_EQ(CheckOf((UINT)errors->GetDlgCtrlID()), 1);
    // The bar is hidden while the menu is open. The check turns to 0, so it is read from the bar
    // at each request and not kept from when the menu was built.
    errors->ShowControlBar(FALSE, FALSE, FALSE);
    EXPECT_EQ(CheckOf((UINT)errors->GetDlgCtrlID()), 0);

    // Stands for a click on the item: the command reaches the frame and the manager toggles the
    // pane through its map.
    frame->SendMessage(WM_COMMAND, id, 0);
    EXPECT_FALSE(Shown(output));
    EXPECT_FALSE(Manager().GetInnerDockRect().IsRectEmpty());
    // The map went with the toggle: the next request is not the menu's.
    EXPECT_EQ(CheckOf(id), -1);
    // The same command once more, with the popup still open. If the map had survived the first
    // toggle, this would bring the pane back.
    frame->SendMessage(WM_COMMAND, id, 0);
    EXPECT_FALSE(Shown(output));

    // Only closing the popup ends the state IsControlBarsMenuShown reports; the command above did
    // not.
    CRuzaPopupMenu::GetActiveMenu()->SendMessage(WM_CLOSE);
    DockStatePump();
    EXPECT_FALSE(Manager().IsControlBarsMenuShown());

    // A hidden pane comes back from the menu.
    ASSERT_TRUE(Manager().OnControlBarContextMenu(CPoint(300, 300)));
    DockStatePump();
    // Opening the menu again has filled the map again, so the id works once more, this time to
    // show the pane.
    frame->SendMessage(WM_COMMAND, id, 0);
    EXPECT_TRUE(Shown(output));
}

// Asks the manager directly, without the frame. The real command comes last, because a toggle
// empties the map that the calls before it need.
TEST_F(DockState, BarsMenuUpdateOnlyWhileShownAndCommandOnlyFromMenus) {
    CRuzaDockingControlBar* output = Pane(_T("Output"));
    const UINT id = (UINT)output->GetDlgCtrlID();
    Manager().EnableControlBarsMenu(TRUE);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    // The menu is destroyed at once, but the ids it was built with stay in the map, and the calls
    // below are answered from that.
    Manager().BuildControlBarsMenu(menu, FALSE);
    menu.DestroyMenu();
    // Built but not shown: no check marks from it.
    CDockStateCmdUI update;
    update.m_nID = id;
    // The id is in the map, yet an update request is refused as long as no menu is on the screen.
    EXPECT_FALSE(Manager().ProcessControlBarsMenuCommand(id, (int)CN_UPDATE_COMMAND_UI, &update, NULL));
    EXPECT_EQ(update.checked, -1);
    // A notification other than a command, or a handler probe, is taken
    // without toggling.
    EXPECT_TRUE(Manager().ProcessControlBarsMenuCommand(id, (int)MAKELONG(0, WM_NOTIFY), NULL, NULL));
    // A handler info that is not null only asks whether somebody would take the command, so
    // answering TRUE must not toggle the pane.
    AFX_CMDHANDLERINFO info{};
    CDockStateCmdUI probe;
    EXPECT_TRUE(Manager().ProcessControlBarsMenuCommand(id, CN_COMMAND, &probe, &info));
    EXPECT_TRUE(Shown(output));
    // An id the map does not hold is passed on, even for a plain command.
    EXPECT_FALSE(Manager().ProcessControlBarsMenuCommand(id + 100, CN_COMMAND, NULL, NULL));
    // The pane is toggled only now, which also shows that none of the calls above used up the map.
    EXPECT_TRUE(Manager().ProcessControlBarsMenuCommand(id, CN_COMMAND, NULL, NULL));
    EXPECT_FALSE(Shown(output));
}

// The map was filled while the pane lived. Once it is destroyed, its id must find nothing on any
// of the three ways: the update request, the direct call and the command sent to the frame.
TEST_F(DockState, BarsMenuCommandForPaneDestroyedWhileOpenIsNotHandled) {
    CRuzaDockingControlBar* output = Pane(_T("Output"));
    CRuzaDockingControlBar* keep = Pane(_T("Keep"), CBRS_ALIGN_BOTTOM);
    const UINT id = (UINT)output->GetDlgCtrlID();
    Manager().EnableControlBarsMenu(TRUE);
    ASSERT_TRUE(Manager().OnControlBarContextMenu(CPoint(300, 300)));
    DockStatePump();
    output->DestroyWindow();
    DockStatePump();
    EXPECT_EQ(CheckOf(id), -1);
    EXPECT_FALSE(Manager().ProcessControlBarsMenuCommand(id, CN_COMMAND, NULL, NULL));
    frame->SendMessage(WM_COMMAND, id, 0);
    EXPECT_TRUE(Shown(keep));
    // The entry of the other pane still answers, so a dead pane does not cost the menu the rest of
    // its map.
    EXPECT_EQ(CheckOf((UINT)keep->GetDlgCtrlID()), 1);
}

// ---------------------------------------------------------------- print preview

TEST_F(DockState, PrintPreviewHidesOnceAndShowsOnlyWhatItHid) {
    // One bar of each kind: in a dock bar, docked as a pane, hidden beforehand, floating, and
    // pinned to an edge.
    CRuzaToolBar* toolbar = Toolbar(_T("Standard"));
    CRuzaDockingControlBar* docked = Pane(_T("Output"));
    CRuzaDockingControlBar* hiddenBefore = Pane(_T("Hidden"), CBRS_ALIGN_BOTTOM);
    CRuzaDockingControlBar* floating = Float(Pane(_T("Floating"), CBRS_ALIGN_RIGHT), CPoint(400, 300));
    CRuzaDockingControlBar* pinned = Pane(_T("Pinned"), CBRS_ALIGN_RIGHT);
    ASSERT_NE(pinned->SetAutoHideMode(TRUE, CBRS_ALIGN_RIGHT, NULL, FALSE), nullptr);
    hiddenBefore->ShowControlBar(FALSE, FALSE, FALSE);
    Layout();
    // FALSE asks for the edge's auto-hide dock bar, the one that holds the pinned pane's button.
    CWnd* autoHideEdge = Manager().FindControlBarByID(CBRS_ALIGN_RIGHT, FALSE);
    ASSERT_NE(DYNAMIC_DOWNCAST(CRuzaAutoHideDockBar, autoHideEdge), nullptr);
    ASSERT_TRUE(Shown(autoHideEdge));
    CWnd* topEdge = toolbar->GetParent();
    CWnd* miniFrame = FrameOf(floating);
    // What is hidden is not always the bar itself: for the toolbar it is its dock bar, for the
    // floating pane its mini frame, for the pinned pane the auto-hide dock bar.
    std::vector<CWnd*> hidden = {topEdge, docked, miniFrame, autoHideEdge};

    Manager().SetPrintPreviewMode(TRUE, NULL);
    EXPECT_TRUE(Manager().IsPrintPreviewMode());
    for (CWnd* wnd : hidden)
        EXPECT_FALSE(Shown(wnd)) << Name(wnd);
    // Entering again hides nothing more.
    docked->ShowControlBar(TRUE, TRUE, FALSE);
    // Print preview is already on, so the pane shown by hand a moment ago stays: the hiding is
    // done on entry and not with each call.
    Manager().SetPrintPreviewMode(TRUE, NULL);
    EXPECT_TRUE(Shown(docked));

    Manager().SetPrintPreviewMode(FALSE, NULL);
    EXPECT_FALSE(Manager().IsPrintPreviewMode());
    for (CWnd* wnd : hidden)
        EXPECT_TRUE(Shown(wnd)) << Name(wnd);
    // It was hidden before the preview and so is not among the bars the preview brings back.
    EXPECT_FALSE(Shown(hiddenBefore));
    // Leaving again shows nothing.
    docked->ShowControlBar(FALSE, TRUE, FALSE);
    // The list of hidden bars was used up by the first leave; if it were kept, this call would
    // show the pane again.
    Manager().SetPrintPreviewMode(FALSE, NULL);
    EXPECT_FALSE(Shown(docked));
}

// An in-place frame (one with a notify hook) keeps its bars in print
// preview; only the flag follows.
TEST_F(DockState, PrintPreviewOnAFrameWithANotifyHookOnlySetsTheFlag) {
    CRuzaDockingControlBar* docked = Pane(_T("Output"));
    COleFrameHook hook(frame);
    // The hook lives on the stack while the frame lives until TearDown, so the pointer must be
    // cleared before the test returns.
    frame->m_pNotifyHook = &hook;
    Manager().SetPrintPreviewMode(TRUE, NULL);
    EXPECT_TRUE(Manager().IsPrintPreviewMode());
    EXPECT_TRUE(Shown(docked));
    // Hidden by hand while the flag is set. It stays hidden after the leave, because nothing was
    // recorded on entry.
    docked->ShowControlBar(FALSE, TRUE, FALSE);
    Manager().SetPrintPreviewMode(FALSE, NULL);
    EXPECT_FALSE(Manager().IsPrintPreviewMode());
    EXPECT_FALSE(Shown(docked));
    frame->m_pNotifyHook = nullptr;
}

// While an in-place frame is active the bars menu belongs to it.
TEST_F(DockState, BarsMenuOfTheActiveInPlaceFrame) {
    Pane(_T("Output"));
    auto* inPlace = new CRuzaFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(inPlace->Create(NULL, _T("in place"), WS_POPUP | WS_VISIBLE, CRect(120, 120, 500, 400)));
    // A static pointer that outlasts the test; it is set back to null below, before the window it
    // names is destroyed.
    CRuzaPopupMenu::m_pGlobalTopLevelFrame = inPlace;
    Manager().EnableControlBarsMenu(TRUE);
    ASSERT_TRUE(Manager().OnControlBarContextMenu(CPoint(300, 300)));
    DockStatePump();
    CRuzaPopupMenu* popup = CRuzaPopupMenu::GetActiveMenu();
    ASSERT_NE(popup, nullptr);
    // The menu is asked of the outer frame's manager, yet its popup is owned by the in-place
    // frame.
    EXPECT_EQ(popup->GetOwner(), inPlace);
    popup->DestroyWindow();
    DockStatePump();
    CRuzaPopupMenu::m_pGlobalTopLevelFrame = NULL;
    inPlace->DestroyWindow();
}

// A pane that keeps itself on screen in print preview.
class CDockStatePreviewPane : public CRuzaDockingControlBar {
public:
    BOOL HideInPrintPreviewMode() const override { return FALSE; }
};

TEST_F(DockState, PrintPreviewLeavesABarThatAsksToStayAndShowsNothingOfItLater) {
    // Built by hand, since Pane() makes only the plain class. The id 0x7690 lies well above those
    // Pane() gives out here.
    auto* stays = new CDockStatePreviewPane;
    bars.emplace_back(stays);
    ASSERT_TRUE(stays->CreateWithRect(_T("Stays"), frame, CRect(0, 0, 160, 120), TRUE, 0x7690,
                                      WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, kDockStatePaneStyle));
    stays->EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_TRUE(stays->DockToFrameWindow(CBRS_ALIGN_LEFT, NULL, 1, NULL, -1, FALSE));
    CRuzaDockingControlBar* other = Pane(_T("Other"), CBRS_ALIGN_RIGHT);
    Layout();
    Manager().SetPrintPreviewMode(TRUE, NULL);
    EXPECT_TRUE(Shown(stays));
    EXPECT_FALSE(Shown(other));
    // Hidden by its user meanwhile, it stays hidden after the preview.
    stays->ShowControlBar(FALSE, FALSE, FALSE);
    Manager().SetPrintPreviewMode(FALSE, NULL);
    // The preview did not hide this pane, so it has no record of it and does not show it on
    // leaving.
    EXPECT_FALSE(Shown(stays));
    EXPECT_TRUE(Shown(other));
}

TEST_F(DockState, PrintPreviewLeftAfterPaneAndFloatingFrameWereDestroyed) {
    CRuzaDockingControlBar* gone = Pane(_T("Gone"));
    CRuzaDockingControlBar* floating = Float(Pane(_T("Floating"), CBRS_ALIGN_RIGHT), CPoint(400, 300));
    CRuzaDockingControlBar* keep = Pane(_T("Keep"), CBRS_ALIGN_BOTTOM);
    // The handle and not the object is kept, so that the floating frame can be asked about after
    // it is gone.
    const HWND frameGone = FrameOf(floating)->GetSafeHwnd();
    Manager().SetPrintPreviewMode(TRUE, NULL);
    ASSERT_FALSE(Shown(keep));
    gone->DestroyWindow();
    floating->DestroyWindow();
    DockStatePump();
    // The pane object goes too: nothing may touch it when preview ends.
    for (auto& bar : bars)
        if (bar.get() == gone)
            bar.reset();
    // If the emptied floating frame is still there, it is destroyed here, so that the preview ends
    // with a frame missing as well as a pane.
    if (::IsWindow(frameGone))
        ::DestroyWindow(frameGone);
    DockStatePump();
    Manager().SetPrintPreviewMode(FALSE, NULL);
    // The pane that survived comes back although the two others recorded with it are gone.
    EXPECT_TRUE(Shown(keep));
    EXPECT_FALSE(::IsWindow(frameGone));
}

// ---------------------------------------------------------------- floating frames hidden as a group

TEST_F(DockState, DeactivatedFrameHidesItsFloatingToolbarsOnly) {
    CRuzaToolBar* toolbar = Float(Toolbar(_T("Standard")), CPoint(300, 200));
    CRuzaDockingControlBar* pane = Float(Pane(_T("Output")), CPoint(500, 300));
    CWnd* toolbarFrame = FrameOf(toolbar);
    CWnd* paneFrame = FrameOf(pane);
    // Sent by hand in place of switching to another program. Only the frame around a toolbar goes;
    // the one around a pane stays.
    frame->SendMessage(WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_FALSE(Shown(toolbarFrame));
    EXPECT_TRUE(Shown(paneFrame));
    // Deactivated twice: still one entry, shown once.
    frame->SendMessage(WM_ACTIVATEAPP, FALSE, 0);
    // One activation makes up for two deactivations, so the hiding is not counted.
    frame->SendMessage(WM_ACTIVATEAPP, TRUE, 0);
    EXPECT_TRUE(Shown(toolbarFrame));
    EXPECT_TRUE(Shown(paneFrame));
}

TEST_F(DockState, BackstageHidesEveryFloatingFrameAndShowsOnlyLiveOnes) {
    CRuzaDockingControlBar* a = Float(Pane(_T("A")), CPoint(300, 200));
    CRuzaDockingControlBar* b = Float(Pane(_T("B"), CBRS_ALIGN_RIGHT), CPoint(500, 300));
    CRuzaDockingControlBar* c = Float(Pane(_T("C"), CBRS_ALIGN_BOTTOM), CPoint(200, 400));
    CWnd* frameA = FrameOf(a);
    CWnd* frameC = FrameOf(c);
    frameC->ShowWindow(SW_HIDE);  // hidden before: stays hidden
    // Kept as a handle because this frame may be destroyed with its pane before the last check.
    const HWND hwndB = FrameOf(b)->GetSafeHwnd();
    Manager().ShowAllMiniFrames(FALSE);
    EXPECT_FALSE(Shown(frameA));
    EXPECT_FALSE(::IsWindowVisible(hwndB));
    b->DestroyWindow();  // its frame empties meanwhile
    DockStatePump();
    Manager().ShowAllMiniFrames(TRUE);
    EXPECT_TRUE(Shown(frameA));
    EXPECT_FALSE(Shown(frameC));
    // Passes whether the emptied frame was destroyed or only left hidden; it fails only if the
    // window is back on the screen.
    EXPECT_FALSE(::IsWindow(hwndB) && ::IsWindowVisible(hwndB));
}

TEST_F(DockState, BarsHiddenInPlaceComeBackExactly) {
    CRuzaDockingControlBar* inPlace = Pane(_T("In place"), CBRS_ALIGN_LEFT, kDockStatePaneStyle, CBRS_HIDE_INPLACE);
    CRuzaDockingControlBar* inPlaceHidden =
        Pane(_T("In place, hidden"), CBRS_ALIGN_BOTTOM, kDockStatePaneStyle, CBRS_HIDE_INPLACE);
    CRuzaDockingControlBar* other = Pane(_T("Other"), CBRS_ALIGN_RIGHT);
    // Pinned and slid in: hidden in place all the same, by its button.
    CRuzaDockingControlBar* pinned = Pane(_T("Pinned"), CBRS_ALIGN_TOP, kDockStatePaneStyle, CBRS_HIDE_INPLACE);
    // The pane is now represented by a button in this toolbar, so the toolbar's count of visible
    // buttons tells whether it is hidden in place.
    CRuzaAutoHideToolBar* toolbar = pinned->SetAutoHideMode(TRUE, CBRS_ALIGN_TOP, NULL, FALSE);
    ASSERT_NE(toolbar, nullptr);
    Layout();
    ASSERT_EQ(toolbar->GetVisibleCount(), 1);
    // Makes sure the style survived creation; without it the pane would be left alone and the test
    // would fail for another reason.
    ASSERT_NE(inPlace->GetBarStyle() & CBRS_HIDE_INPLACE, 0u);
    // Hidden beforehand, to see that showing the group again does not take this pane along.
    inPlaceHidden->ShowControlBar(FALSE, FALSE, FALSE);
    const BOOL optionWas = CRuzaDockManager::m_bAutoHideVisibleOption;

    frame->ShowControlBars(FALSE);
    EXPECT_TRUE(Manager().IsBarsHiddenForDelay());
    EXPECT_FALSE(Shown(inPlace));
    // Without the style a pane does not take part and stays on screen throughout.
    EXPECT_TRUE(Shown(other));
    EXPECT_EQ(toolbar->GetVisibleCount(), 0);
    // Both static flags must read after the call as they did before it, since every other frame
    // and later test sees them too.
    EXPECT_EQ(CRuzaDockManager::m_bAutoHideVisibleOption, optionWas);
    EXPECT_FALSE(CRuzaDockManager::m_bLayoutSuspended);

    frame->ShowControlBars(TRUE);
    EXPECT_FALSE(Manager().IsBarsHiddenForDelay());
    EXPECT_TRUE(Shown(inPlace));
    EXPECT_FALSE(Shown(inPlaceHidden));
    EXPECT_TRUE(Shown(other));
    EXPECT_EQ(toolbar->GetVisibleCount(), 1);
}

// ---------------------------------------------------------------- messages to all

TEST_F(DockState, MessagesReachEveryBarItsChildrenAndFloatingFrames) {
    CRuzaDockingControlBar* docked = Pane(_T("Docked"));
    CRuzaDockingControlBar* pinned = Pane(_T("Pinned"), CBRS_ALIGN_RIGHT);
    ASSERT_NE(pinned->SetAutoHideMode(TRUE, CBRS_ALIGN_RIGHT, NULL, FALSE), nullptr);
    CRuzaDockingControlBar* floating = Float(Pane(_T("Floating"), CBRS_ALIGN_BOTTOM), CPoint(400, 300));
    // A bare window without an object of the layer, so the text can reach it only if the message
    // is also sent to a bar's children.
    const HWND child = ::CreateWindowExW(0, AfxRegisterWndClass(0), L"child", WS_CHILD, 0, 0, 10, 10, docked->GetSafeHwnd(), NULL,
                                         nullptr, nullptr);
    ASSERT_NE(child, (HWND)NULL);
    auto childText = [child] {
        wchar_t text[32] = {};
        ::GetWindowTextW(child, text, 32);
        return std::wstring(text);
    };

    EXPECT_TRUE(Manager().SendMessageToControlBars(WM_SETTEXT, 0, (LPARAM)_T("sent")));
    EXPECT_EQ(Name(docked), L"sent");
    EXPECT_EQ(childText(), L"sent");
    EXPECT_EQ(Name(pinned), L"sent");
    // The floating frame is not a bar and keeps its own title; it has its own way to be reached,
    // below.
    EXPECT_NE(Name(FrameOf(floating)), L"sent");

    EXPECT_TRUE(Manager().SendMessageToMiniFrames(WM_SETTEXT, 0, (LPARAM)_T("to frames")));
    EXPECT_EQ(Name(FrameOf(floating)), L"to frames");
    // The other way round: a message to the frames leaves the docked bars as they were.
    EXPECT_EQ(Name(docked), L"sent");
    ::DestroyWindow(child);
}

TEST_F(DockState, FloatingFramesResortedTopmostFirst) {
    CRuzaDockingControlBar* a = Float(Pane(_T("A")), CPoint(300, 200));
    CRuzaDockingControlBar* b = Float(Pane(_T("B"), CBRS_ALIGN_RIGHT), CPoint(500, 300));
    CWnd* frameA = FrameOf(a);
    CWnd* frameB = FrameOf(b);
    // The third turn raises the first frame again, so a list sorted right only once, or by chance
    // of creation, does not pass.
    for (CWnd* top : {frameA, frameB, frameA}) {
        top->BringWindowToTop();
        Manager().ResortMiniFramesForZOrder();
        // The count shows that sorting neither loses a frame nor lists one twice; the frame on top
        // comes first.
        ASSERT_EQ(Manager().GetMiniFrames().GetCount(), 2);
        EXPECT_EQ(Manager().GetMiniFrames().GetHead(), (CObject*)top);
    }
}

// A frame that starts a drag has the floating frames sorted: where two
// overlap, the one found at a point is the one on top.
TEST_F(DockState, ADragFindsTheFloatingFrameOnTopWhereTwoOverlap) {
    CRuzaDockingControlBar* a = Float(Pane(_T("A")), CPoint(300, 200));
    CRuzaDockingControlBar* b = Float(Pane(_T("B"), CBRS_ALIGN_RIGHT), CPoint(350, 250));
    CRuzaDockingControlBar* c = Float(Pane(_T("C"), CBRS_ALIGN_BOTTOM), CPoint(600, 400));
    auto* frameA = CRuzaMiniFrameWnd::Of(a->GetParentMiniFrame());
    auto* frameB = CRuzaMiniFrameWnd::Of(b->GetParentMiniFrame());
    auto* frameC = CRuzaMiniFrameWnd::Of(c->GetParentMiniFrame());
    // A covers 300 to 500 across and 200 to 350 down, B covers 350 to 550 and 250 to 400, so both
    // hold this point. C starts at 600, 400 and lies clear of them.
    const CPoint overlap(400, 300);
    for (CRuzaMiniFrameWnd* top : {frameA, frameB, frameA}) {
        // The list sorted with the other frame on top, then this one raised.
        (top == frameA ? frameB : frameA)->BringWindowToTop();
        // Leaves the list sorted for the wrong frame on purpose: raising the other one next makes
        // it out of date until the drag sorts it.
        Manager().ResortMiniFramesForZOrder();
        top->BringWindowToTop();
        // Starting the drag is what sorts the list; without that the frame raised earlier would
        // still be found first.
        frameC->EnterDragMode(NULL);
        EXPECT_EQ(Manager().MiniFrameFromPoint(overlap, frameC), top);
        // Ends the drag, so that the next turn begins without a mouse capture.
        frameC->SendMessage(WM_CANCELMODE);
        EXPECT_EQ(::GetCapture(), nullptr);
    }
}

// ---------------------------------------------------------------- an auto-hidden pane's record

std::vector<BYTE> DockStateStore(RUZA_AUTOHIDEBAR_SAVE_INFO& info) {
    CMemFile file;
    {
        // The archive has a block of its own because its destructor writes out what is still
        // buffered; the length read after the block then covers the whole record.
        CArchive ar(&file, CArchive::store);
        info.Serialize(ar);
    }
    std::vector<BYTE> bytes((size_t)file.GetLength());
    // Storing has left the position at the end of the file, so it goes back before the bytes are
    // read.
    file.SeekToBegin();
    file.Read(bytes.data(), (UINT)bytes.size());
    return bytes;
}

// Loads the bytes into info; FALSE when the record threw.
BOOL DockStateLoad(std::vector<BYTE> bytes, RUZA_AUTOHIDEBAR_SAVE_INFO& info) {
    // The file works on the caller's bytes without copying them. `bytes` is a parameter by value,
    // so it can be written to and outlives both the file and the archive.
    CMemFile file(bytes.data(), (UINT)bytes.size());
    CArchive ar(&file, CArchive::load);
    try {
        info.Serialize(ar);
    } catch (CException* e) {
        // The exception is caught as a pointer and has to be released through Delete.
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

// Builds a record by hand, four bytes for each value in the machine's own order, for inputs that
// storing would not produce.
std::vector<BYTE> DockStateLongs(std::initializer_list<LONG> values) {
    std::vector<BYTE> bytes(values.size() * 4);
    std::memcpy(bytes.data(), std::data(values), bytes.size());
    return bytes;
}

TEST_F(DockState, AutoHideRecordRoundTripsPinnedPane) {
    CRuzaDockingControlBar* pinned = Pane(_T("Pinned"), CBRS_ALIGN_RIGHT);
    CRuzaAutoHideToolBar* toolbar = pinned->SetAutoHideMode(TRUE, CBRS_ALIGN_RIGHT, NULL, FALSE);
    ASSERT_NE(toolbar, nullptr);
    // Only the middle one of the three flags is set, so a record that mixed up their order would
    // not load back the same.
    toolbar->SetFirstInGroup(FALSE);
    toolbar->SetLastInGroup(TRUE);
    toolbar->SetActiveInGroup(FALSE);
    // Its button hidden: with the visible option the pane counts as hidden.
    ASSERT_TRUE(toolbar->ShowAutoHideWindow(pinned, FALSE));
    CRect window;
    pinned->GetWindowRect(window);
    // A window with a real size, so the record takes this rectangle and not the restored one.
    ASSERT_FALSE(window.IsRectEmpty());

    for (BOOL option : {FALSE, TRUE}) {
        SCOPED_TRACE(testing::Message() << "auto-hide visible option " << option);
        CRuzaDockManager::m_bAutoHideVisibleOption = option;
        RUZA_AUTOHIDEBAR_SAVE_INFO saved;
        saved.m_pSavedBar = pinned;
        const std::vector<BYTE> bytes = DockStateStore(saved);
        // With the option the pane answers by its button, else it counts
        // as shown.
        const BOOL visible = option ? pinned->IsVisible() : TRUE;
        // The pane's button is hidden: with the option it counts as hidden, without it as shown.
        EXPECT_EQ(visible, !option);
        // Put back before the assertions that could end the test, and so that loading does not
        // depend on it.
        CRuzaDockManager::m_bAutoHideVisibleOption = FALSE;
        // Id, edge, visible, sibling count, rectangle, three group flags.
        ASSERT_EQ(bytes.size(), 4u * 4 + 16 + 3 * 4);
        // The whole record is 16 + 16 + 12 = 44 bytes; the fourth of the leading values is the
        // count of siblings.
        EXPECT_EQ(reinterpret_cast<const LONG*>(bytes.data())[3], 0) << "no siblings written";

        RUZA_AUTOHIDEBAR_SAVE_INFO loaded;
        ASSERT_TRUE(DockStateLoad(bytes, loaded));
        EXPECT_EQ(loaded.m_nBarID, pinned->GetDlgCtrlID());
        EXPECT_EQ(loaded.m_dwBarAlignment, (DWORD)CBRS_ALIGN_RIGHT);
        EXPECT_TRUE(loaded.HasOneEdge());
        EXPECT_EQ(loaded.m_bIsVisible, visible);
        EXPECT_EQ(loaded.m_rectBar, window);
        EXPECT_FALSE(loaded.m_bFirstInGroup);
        EXPECT_TRUE(loaded.m_bLastInGroup);
        EXPECT_FALSE(loaded.m_bActiveInGroup);
        EXPECT_TRUE(loaded.m_lstSiblingBars.IsEmpty());
        // The pane itself is not part of the stored record, only its id, so a loaded record starts
        // without a pointer.
        EXPECT_EQ(loaded.m_pSavedBar, nullptr);
    }
}

TEST_F(DockState, AutoHideRecordOfPaneWithoutWindowRectTakesRestoredRect) {
    CRuzaDockingControlBar* pinned = Pane(_T("Pinned"), CBRS_ALIGN_LEFT);
    pinned->SetRestoredRect(CRect(5, 6, 105, 206));
    // Takes the size to 0 x 0 and leaves the position, which makes the window's rectangle empty
    // and sends the record to the restored one.
    pinned->SetWindowPos(NULL, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    RUZA_AUTOHIDEBAR_SAVE_INFO saved, loaded;
    saved.m_pSavedBar = pinned;
    ASSERT_TRUE(DockStateLoad(DockStateStore(saved), loaded));
    EXPECT_EQ(loaded.m_rectBar, CRect(5, 6, 105, 206));
}

TEST_F(DockState, AutoHideRecordSiblingsReadAtHeadWithoutMinusOne) {
    RUZA_AUTOHIDEBAR_SAVE_INFO loaded;
    loaded.m_lstSiblingBars.AddTail(99);  // emptied by the read
    // In order: id, edge, visible, the count 3, the siblings 5, -1 and 7, the rectangle 1, 2, 3, 4
    // and the three flags. The -1 is counted but not kept, and each sibling goes in at the head,
    // so the list reads 7, 5.
    ASSERT_TRUE(DockStateLoad(DockStateLongs({0x7601, CBRS_ALIGN_TOP, 1, 3, 5, -1, 7, 1, 2, 3, 4, 0, 1, 0}), loaded));
    ASSERT_EQ(loaded.m_lstSiblingBars.GetCount(), 2);
    EXPECT_EQ(loaded.m_lstSiblingBars.GetHead(), 7u);
    EXPECT_EQ(loaded.m_lstSiblingBars.GetTail(), 5u);
    EXPECT_EQ(loaded.m_rectBar, CRect(1, 2, 3, 4));
    EXPECT_FALSE(loaded.m_bFirstInGroup);
    EXPECT_TRUE(loaded.m_bLastInGroup);

    // A copy takes everything but the pane; its own siblings go first.
    RUZA_AUTOHIDEBAR_SAVE_INFO copy;
    copy.m_lstSiblingBars.AddTail(42);
    // Only a value other than null to recognise later; the test never follows it.
    copy.m_pSavedBar = reinterpret_cast<CRuzaDockingControlBar*>(&copy);
    loaded.m_pSavedBar = NULL;
    copy = loaded;
    EXPECT_EQ(copy.m_pSavedBar, reinterpret_cast<CRuzaDockingControlBar*>(&copy));
    EXPECT_EQ(copy.m_nBarID, 0x7601);
    EXPECT_EQ(copy.m_rectBar, CRect(1, 2, 3, 4));
    // The 42 put in before is gone, so the copied list replaces the old one and is not added to
    // it.
    ASSERT_EQ(copy.m_lstSiblingBars.GetCount(), 2);
    EXPECT_EQ(copy.m_lstSiblingBars.GetHead(), 7u);
}

TEST_F(DockState, AutoHideRecordBadInputRefused) {
    RUZA_AUTOHIDEBAR_SAVE_INFO valid;
    valid.m_nBarID = 0x7601;
    valid.m_dwBarAlignment = CBRS_ALIGN_BOTTOM;
    valid.m_rectBar = CRect(10, 20, 30, 40);
    const std::vector<BYTE> bytes = DockStateStore(valid);
    RUZA_AUTOHIDEBAR_SAVE_INFO loaded;
    // The whole record loads, so the failures below come from what each case changes.
    ASSERT_TRUE(DockStateLoad(bytes, loaded));
    EXPECT_EQ(loaded.m_rectBar, valid.m_rectBar);

    struct Case {
        const char* name;
        // The full record has 44 bytes. The first cut leaves 16 + 7 = 23, inside the rectangle,
        // and the second leaves 43. The last case promises far more siblings than the three values
        // that follow, so reading has to end in an exception.
        std::vector<BYTE> data;
    } cases[] = {
        {"empty", {}},
        {"truncated in the rectangle", std::vector<BYTE>(bytes.begin(), bytes.begin() + 16 + 7)},
        {"truncated before the last flag", std::vector<BYTE>(bytes.begin(), bytes.end() - 1)},
        {"huge sibling count", DockStateLongs({0x7601, CBRS_ALIGN_LEFT, 1, 0x7FFFFFFF, 5, 6, 7})},
    };
    for (const Case& c : cases) {
        RUZA_AUTOHIDEBAR_SAVE_INFO record;
        EXPECT_FALSE(DockStateLoad(c.data, record)) << c.name;
    }
    // Dense bytes read whole but name no single edge: such a record may not
    // dock its pane.
    RUZA_AUTOHIDEBAR_SAVE_INFO dense;
    // Every value reads as -1, the sibling count too. The 44 bytes are just enough for a record
    // without siblings, so it loads, and only the edge gives it away.
    ASSERT_TRUE(DockStateLoad(std::vector<BYTE>(bytes.size(), 0xFF), dense));
    EXPECT_FALSE(dense.HasOneEdge());
    struct Edge {
        DWORD alignment;
        BOOL one;
    } edges[] = {{CBRS_ALIGN_LEFT, TRUE}, {CBRS_ALIGN_TOP, TRUE}, {CBRS_ALIGN_RIGHT, TRUE},
                 {CBRS_ALIGN_BOTTOM, TRUE}, {0, FALSE}, {CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP, FALSE},
                 {CBRS_ALIGN_ANY, FALSE}, {CBRS_ALIGN_LEFT | CBRS_FLOATING, FALSE}};
    // The alignment must be exactly one edge: none, two, all four, or one edge with another bit
    // beside it are all refused.
    for (const Edge& e : edges) {
        RUZA_AUTOHIDEBAR_SAVE_INFO record;
        record.m_dwBarAlignment = e.alignment;
        EXPECT_EQ(record.HasOneEdge(), e.one) << std::hex << e.alignment;
    }
}

TEST_F(DockState, BarsMenuOfMdiFrameListsHiddenMdiTabbedPanesLast) {
    // A frame and manager of its own, since the list of hidden tabbed documents is tried on an MDI
    // frame. Pane() would put the bars on the fixture's frame, so they are made by hand here.
    auto* mdi = new CRuzaMDIFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(mdi->Create(NULL, _T("mdi"), WS_POPUP | WS_VISIBLE, CRect(100, 100, 900, 700)));
    // Kept apart from the object, which deletes itself with its window, so that the end of the
    // test can ask whether it still exists.
    const HWND hwndMdi = mdi->GetSafeHwnd();
    CRuzaDockManager& manager = *mdi->GetDockManager();
    ASSERT_TRUE(manager.EnableDocking(CBRS_ALIGN_ANY));
    std::vector<std::unique_ptr<CRuzaDockingControlBar>> panes;
    for (LPCTSTR title : {_T("Output"), _T("Document")}) {
        auto* pane = new CRuzaDockingControlBar;
        panes.emplace_back(pane);
        ASSERT_TRUE(pane->CreateWithRect(title, mdi, CRect(0, 0, 160, 120), TRUE, 0x7680 + (UINT)panes.size(),
                                         WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, kDockStatePaneStyle));
        pane->EnableDocking(CBRS_ALIGN_ANY);
        ASSERT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_LEFT, NULL, 1, NULL, -1, FALSE));
    }
    // Taken out of the docking layout as a tabbed document, then hidden.
    CRuzaDockingControlBar* document = panes[1].get();
    // Undocked and hidden, the pane is known to the menu only through the list it is added to
    // below.
    document->UndockControlBar(FALSE);
    document->ShowWindow(SW_HIDE);
    manager.AddHiddenMDITabbedBar(document);
    manager.EnableControlBarsMenu(TRUE);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    manager.BuildControlBarsMenu(menu, FALSE);
    // The hidden document follows the panes without a separator, and comes
    // back from the menu.
    EXPECT_EQ(Items(menu), (std::vector<std::wstring>{L"Output", L"Document"}));
    menu.DestroyMenu();
    // The menu is already destroyed, but the map it filled still finds the document by its id.
    EXPECT_TRUE(manager.ProcessControlBarsMenuCommand((UINT)document->GetDlgCtrlID(), CN_COMMAND, NULL, NULL));
    EXPECT_TRUE(document->IsWindowVisible());
    ASSERT_TRUE(menu.CreatePopupMenu());
    manager.BuildControlBarsMenu(menu, TRUE);
    EXPECT_TRUE(Items(menu).empty()) << "toolbars only: no documents";
    menu.DestroyMenu();
    // The panes go before their frame, as in TearDown. The queue is emptied while their objects,
    // held by the local vector, are still there.
    for (auto& pane : panes)
        pane->DestroyWindow();
    if (::IsWindow(hwndMdi))
        mdi->DestroyWindow();
    DockStatePump();
}

}  // namespace
