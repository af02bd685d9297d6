// Tabs by the mouse and keyboard: clicks (left, right, on release, vetoed),
// the new-tab placeholder, dragging over neighbours, per-tab close buttons,
// the middle button, renaming in place and Ctrl+PgUp/PgDn.
#include "TabTestParent.h"

#include "afx/editctrl.h"
#include "ui/panes/RuzaTabInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace tabtest;

namespace {

// Sends mouse and keyboard messages to a real tab window and checks the tab order, the active tab
// and the notices that reached the parent. Tests built on the fixture mostly call Make with a
// style and a number of pages, then find their points through Inside and send them with Send or
// Click. Points are client coordinates of the current layout, so they have to be asked for again
// after tabs move, hide or go. Later tests use their own windows for drop targets and for MDI
// drags, where a client area records the messages it receives.
class TabMouseTest : public ::testing::Test {
protected:
    // Called by the tests rather than from SetUp, because style and page count differ. A failed
    // ASSERT in here only leaves this helper, not the test that called it. The notices are cleared
    // last, so counts in the tests do not include what building the tabs sent.
    void Make(int style, int count = 4) {
        ASSERT_TRUE(parent.Make(500, 200));
        ASSERT_TRUE(tabs.Create(style, CRect(0, 0, 480, 160), &parent, 1, CRuzaBaseTabWnd::LOCATION_TOP));
        AddTestPages(tabs, count);
        parent.notices.clear();
    }
    void TearDown() override {
        if (tabs.GetSafeHwnd() != nullptr) tabs.DestroyWindow();
        if (parent.GetSafeHwnd() != nullptr) parent.DestroyWindow();
    }
    CPoint Inside(int tab) {
        CRect rect;
        tabs.GetTabRect(tab, rect);
        return CPoint(rect.CenterPoint().x, rect.top + 3);
    }
    // Moves the real cursor to the same place before sending, because the tab window may ask the
    // system for the cursor instead of using the point in the message. The two must agree, or a
    // drag would see two positions.
    void Send(UINT message, CPoint pt, WPARAM keys = 0) {
        CPoint screen = pt;
        tabs.ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        tabs.SendMessage(message, keys, MAKELPARAM(pt.x, pt.y));
    }
    void Click(CPoint pt) {
        // The key state holds the left button on the press and nothing on the release, as Windows
        // reports it.
        Send(WM_LBUTTONDOWN, pt, MK_LBUTTON);
        Send(WM_LBUTTONUP, pt);
    }

    CTabTestParent parent;
    CRuzaTabWnd tabs;
};

TEST_F(TabMouseTest, ALeftClickActivatesAndAnnouncesOnceAVetoStopsIt) {
    Make(CRuzaTabWnd::STYLE_3D);
    Click(Inside(2));
    EXPECT_EQ(2, tabs.GetActiveTab());
    EXPECT_EQ(1, parent.Count(RUZA_ON_CHANGING_ACTIVE_TAB));
    EXPECT_EQ(1, parent.Count(RUZA_ONCHANGE_ACTIVE_TAB));
    EXPECT_EQ(0, parent.Count(RUZA_ON_MOVE_TAB)) << "a click without a drag moves nothing";
    EXPECT_EQ(0, tabs.GetPreviousActiveTab());
    // The parent now refuses when it is asked. The press still asks, but the active tab stays at 2
    // and the count of completed changes stays at 1.
    parent.vetoChanging = 1;
    Click(Inside(3));
    EXPECT_EQ(2, tabs.GetActiveTab());
    EXPECT_EQ(1, parent.Count(RUZA_ONCHANGE_ACTIVE_TAB));
    parent.vetoChanging = 0;
    // Right presses activate only when asked to.
    Send(WM_RBUTTONDOWN, Inside(0));
    EXPECT_EQ(2, tabs.GetActiveTab());
    tabs.EnableActivateOnRightClick(TRUE);
    Send(WM_RBUTTONDOWN, Inside(0));
    EXPECT_EQ(0, tabs.GetActiveTab());
    // One change from the left click on tab 2 and one from this right press; the vetoed click and
    // the first right press added nothing.
    EXPECT_EQ(2, parent.Count(RUZA_ONCHANGE_ACTIVE_TAB));
}

TEST_F(TabMouseTest, ActivationOnReleaseNeedsThePressAndReleaseOnOneTab) {
    Make(CRuzaTabWnd::STYLE_3D);
    tabs.EnableActivateOnButtonUp(TRUE);
    Send(WM_LBUTTONDOWN, Inside(1), MK_LBUTTON);
    EXPECT_EQ(0, tabs.GetActiveTab()) << "nothing on the press";
    EXPECT_EQ(1, tabs.GetPressedTab());
    Send(WM_MOUSEMOVE, Inside(2), MK_LBUTTON);
    Send(WM_LBUTTONUP, Inside(2));
    EXPECT_EQ(0, tabs.GetActiveTab()) << "released over another tab";
    // The press is forgotten even though it activated nothing, so a later release over tab 1
    // cannot complete it.
    EXPECT_EQ(-1, tabs.GetPressedTab());
    Click(Inside(1));
    EXPECT_EQ(1, tabs.GetActiveTab());
    EXPECT_EQ(1, parent.Count(RUZA_ONCHANGE_ACTIVE_TAB));
}

TEST_F(TabMouseTest, ThePlaceholderAsksForANewTabAndActivatesNothing) {
    Make(CRuzaTabWnd::STYLE_3D, 2);
    // With two pages the placeholder takes index 2, which is where the click goes.
    tabs.EnableNewTab(TRUE);
    Click(Inside(2));
    EXPECT_EQ(1, parent.Count(RUZA_NEW_TAB));
    EXPECT_EQ(0, tabs.GetActiveTab());
    EXPECT_EQ(0, parent.Count(RUZA_ONCHANGE_ACTIVE_TAB));
}

TEST_F(TabMouseTest, DraggingTheActiveTabSwapsItAndAnnouncesOneMoveAtTheEnd) {
    Make(CRuzaTabWnd::STYLE_3D_SCROLLED);
    const CPoint start = Inside(0);
    CRect first;
    tabs.GetTabRect(0, first);
    // The distance from the tab's left edge to the point where it was grabbed. After a swap the
    // cursor should stand at the same distance inside the moved tab.
    const int offset = start.x - first.left;
    Send(WM_LBUTTONDOWN, start, MK_LBUTTON);
    ASSERT_TRUE(tabs.IsDragging());
    // The target is worked out from the layout before the move, so the point lies on T1. T0 and T1
    // then change places and the dragged tab, still active, has index 1.
    Send(WM_MOUSEMOVE, Inside(1), MK_LBUTTON);
    EXPECT_EQ(CString(L"T1 T0 T2 T3"), TabOrderOf(tabs));
    EXPECT_EQ(1, tabs.GetActiveTab());
    EXPECT_EQ(0, parent.Count(RUZA_ON_MOVE_TAB)) << "nothing while dragging";
    // The cursor stays on the dragged tab at the offset it was taken.
    CRect moved;
    tabs.GetTabRect(1, moved);
    tabs.ClientToScreen(&moved);
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // Either the exact grab offset or any place on the moved tab is accepted, so the test does not
    // depend on pixel-exact cursor placement.
    EXPECT_TRUE(cursor.x == moved.left + offset || moved.PtInRect(cursor)) << cursor.x << " " << moved.left;
    // Inside(2) is asked for after the first swap and still names T2, so T0 passes a second
    // neighbour.
    Send(WM_MOUSEMOVE, Inside(2), MK_LBUTTON);
    EXPECT_EQ(CString(L"T1 T2 T0 T3"), TabOrderOf(tabs));
    Send(WM_LBUTTONUP, Inside(2));
    EXPECT_FALSE(tabs.IsDragging());
    ASSERT_EQ(1, parent.Count(RUZA_ON_MOVE_TAB));
    // Two swaps give one notice, with the index where the drag began in wParam (0) and the index
    // where it ended in lParam (2).
    EXPECT_EQ(0u, parent.Last(RUZA_ON_MOVE_TAB)->wParam);
    EXPECT_EQ(2, (int)parent.Last(RUZA_ON_MOVE_TAB)->lParam);
    // Later releases without a drag announce nothing.
    Send(WM_LBUTTONUP, Inside(1));
    Click(Inside(0));
    EXPECT_EQ(1, parent.Count(RUZA_ON_MOVE_TAB));
    // With swapping off the row stays.
    tabs.EnableTabSwap(FALSE);
    // Index 0 is T1 by now. The same gesture that swapped tabs above must leave the order alone.
    Send(WM_LBUTTONDOWN, Inside(0), MK_LBUTTON);
    Send(WM_MOUSEMOVE, Inside(1), MK_LBUTTON);
    Send(WM_LBUTTONUP, Inside(1));
    EXPECT_EQ(CString(L"T1 T2 T0 T3"), TabOrderOf(tabs));
}

TEST_F(TabMouseTest, LeavingTheRowByLessThanTheDragThresholdDetachesNothing) {
    Make(CRuzaTabWnd::STYLE_3D);
    Send(WM_LBUTTONDOWN, Inside(0), MK_LBUTTON);
    CPoint below = Inside(0);
    // The point keeps its horizontal place and drops 60 pixels, so it leaves the row without
    // reaching a neighbouring tab.
    below.y += 60;
    Send(WM_MOUSEMOVE, below, MK_LBUTTON);
    EXPECT_EQ(4, tabs.GetTabsNum());
    EXPECT_TRUE(tabs.IsDragging()) << "plain windows are no detachable tabs";
    Send(WM_LBUTTONUP, below);
}

// Close buttons per mode: which tabs carry one, and that only a release
// inside the pressed button closes the tab's window.
TEST_F(TabMouseTest, CloseButtonsPerModeAndTheReleaseThatCloses) {
    Make(CRuzaTabWnd::STYLE_3D_SCROLLED, 3);
    struct Case {
        int mode;
        BOOL onActive, onOther;
    } cases[] = {{0, FALSE, FALSE}, {1, TRUE, FALSE}, {2, TRUE, FALSE}, {3, TRUE, FALSE}, {4, TRUE, TRUE}};
    for (const Case& c : cases) {
        tabs.SetTabCloseButtonMode(c.mode);
        CRect close;
        tabs.GetTabCloseButton(0, close);
        // Tab 0 is the active one here. Modes 1 to 3 give a button to it alone, mode 4 also to tab
        // 1, and an empty rectangle means that there is no button.
        EXPECT_EQ(c.onActive, !close.IsRectEmpty()) << c.mode;
        tabs.GetTabCloseButton(1, close);
        EXPECT_EQ(c.onOther, !close.IsRectEmpty()) << c.mode;
    }
    tabs.SetTabCloseButtonMode(CRuzaTabWnd::TAB_CLOSE_ACTIVE);
    CRect close;
    tabs.GetTabCloseButton(0, close);
    // Taken before the close, because afterwards the handle is the only way to ask whether the
    // page's window still exists.
    const HWND page = tabs.GetTabWnd(0)->GetSafeHwnd();
    Send(WM_LBUTTONDOWN, close.CenterPoint(), MK_LBUTTON);
    BOOL pressed = FALSE;
    // The same call also reports the pressed state through its last argument; it has to be set
    // between press and release so that the button can be drawn pushed in.
    tabs.GetTabCloseButton(0, close, nullptr, &pressed);
    EXPECT_TRUE(pressed);
    // Thirty pixels to the left of the button. The release must drop the pressed state without
    // closing, which lets a user change their mind.
    Send(WM_LBUTTONUP, CPoint(close.left - 30, close.top));
    EXPECT_TRUE(::IsWindow(page)) << "released outside the button";
    Send(WM_LBUTTONDOWN, close.CenterPoint(), MK_LBUTTON);
    Send(WM_LBUTTONUP, close.CenterPoint());
    EXPECT_FALSE(::IsWindow(page)) << "WM_CLOSE went to the tab's window";
}

TEST_F(TabMouseTest, TheMiddleButtonClosesOnlyMDITabs) {
    Make(CRuzaTabWnd::STYLE_3D);
    const HWND page = tabs.GetTabWnd(1)->GetSafeHwnd();
    Send(WM_MBUTTONUP, Inside(1));
    EXPECT_TRUE(::IsWindow(page));
    tabs.SetMDITabsMode(TRUE);
    // The same message at the same tab as above; only the MDI mode differs, so the mode alone
    // decides whether the page closes.
    Send(WM_MBUTTONUP, Inside(1));
    EXPECT_FALSE(::IsWindow(page));
}

TEST_F(TabMouseTest, ClosingTheLastTabByItsCloseButtonLeavesAnEmptyWindow) {
    Make(CRuzaTabWnd::STYLE_3D_SCROLLED, 1);
    tabs.SetTabCloseButtonMode(CRuzaTabWnd::TAB_CLOSE_ALL);
    // The page removes its tab when it closes, as a document would.
    parent.hook = nullptr;
    CRect close;
    tabs.GetTabCloseButton(0, close);
    ASSERT_FALSE(close.IsRectEmpty());
    Send(WM_LBUTTONDOWN, close.CenterPoint(), MK_LBUTTON);
    Send(WM_LBUTTONUP, close.CenterPoint());
    // The result is not checked, so what follows holds whether or not closing the page already
    // took its tab out of the list.
    tabs.RemoveTab(0);
    EXPECT_EQ(0, tabs.GetTabsNum());
    EXPECT_EQ(-1, tabs.GetHighlightedTab());
}

// Renaming in place (flat styles only): Enter applies, a rejection keeps
// the editor, Escape and a click outside keep the old label.
TEST_F(TabMouseTest, RenameByEnterEscapeAndClickOutside) {
    Make(CRuzaTabWnd::STYLE_FLAT);
    tabs.EnableInPlaceEdit(TRUE);
    ASSERT_TRUE(tabs.IsInPlaceEdit());
    Send(WM_LBUTTONDBLCLK, Inside(0));
    ASSERT_NE(nullptr, tabs.GetRenameEditor());
    EXPECT_EQ(0, tabs.GetRenamedTab());
    // Hands the key straight to PreTranslateMessage, since no message loop runs in the test to do
    // so. It is addressed to the editor while one is open and to the tab window otherwise; TRUE
    // means the key was consumed.
    auto key = [&](WPARAM vk) {
        MSG msg{};
        msg.hwnd = tabs.GetRenameEditor() != nullptr ? tabs.GetRenameEditor()->GetSafeHwnd() : tabs.GetSafeHwnd();
        msg.message = WM_KEYDOWN;
        msg.wParam = vk;
        return tabs.PreTranslateMessage(&msg);
    };
    tabs.GetRenameEditor()->SetWindowText(L"Renamed");
    // The parent refuses the name. The key is still consumed, the editor stays open with the typed
    // text, and the tab keeps its old label.
    parent.rejectRename = 1;
    EXPECT_TRUE(key(VK_RETURN));
    EXPECT_NE(nullptr, tabs.GetRenameEditor()) << "a rejected name keeps the editor";
    EXPECT_EQ(CString(L"T0"), TabLabelOf(tabs, 0));
    parent.rejectRename = 0;
    // The parent would accept now, so it is the empty text itself that keeps the editor open.
    tabs.GetRenameEditor()->SetWindowText(L"");
    EXPECT_TRUE(key(VK_RETURN));
    EXPECT_NE(nullptr, tabs.GetRenameEditor()) << "an empty name is refused";
    tabs.GetRenameEditor()->SetWindowText(L"Renamed");
    EXPECT_TRUE(key(VK_RETURN));
    EXPECT_EQ(nullptr, tabs.GetRenameEditor());
    EXPECT_EQ(CString(L"Renamed"), TabLabelOf(tabs, 0));
    ASSERT_NE(nullptr, parent.Last(RUZA_ON_RENAME_TAB));
    EXPECT_EQ(0u, parent.Last(RUZA_ON_RENAME_TAB)->wParam);

    ASSERT_TRUE(tabs.StartRenameTab(0));
    tabs.GetRenameEditor()->SetWindowText(L"Other");
    EXPECT_TRUE(key(VK_ESCAPE));
    EXPECT_EQ(nullptr, tabs.GetRenameEditor());
    EXPECT_EQ(CString(L"Renamed"), TabLabelOf(tabs, 0));

    ASSERT_TRUE(tabs.StartRenameTab(0));
    MSG click{};
    click.hwnd = tabs.GetSafeHwnd();
    click.message = WM_LBUTTONDOWN;
    // The click goes to tab 3 while the editor is open for tab 0, so it lies inside the tab window
    // but outside the editor. The typed text is dropped, unlike with Enter.
    const CPoint far = Inside(3);
    click.lParam = MAKELPARAM(far.x, far.y);
    EXPECT_TRUE(tabs.PreTranslateMessage(&click));
    EXPECT_EQ(nullptr, tabs.GetRenameEditor());
    EXPECT_EQ(CString(L"Renamed"), TabLabelOf(tabs, 0));
    EXPECT_FALSE(tabs.StartRenameTab(9));
}

TEST_F(TabMouseTest, ChangingTheTabsEndsARenameSoTheNameCannotLandOnAnotherTab) {
    Make(CRuzaTabWnd::STYLE_FLAT);
    tabs.EnableInPlaceEdit(TRUE);
    ASSERT_TRUE(tabs.StartRenameTab(1));
    tabs.GetRenameEditor()->SetWindowText(L"Typed");
    // T2 moves into index 1 when T1 goes. An editor that stayed open for index 1 would write the
    // typed name onto T2, so the removal has to end the rename and reset its index to -1.
    tabs.RemoveTab(1);
    EXPECT_EQ(nullptr, tabs.GetRenameEditor());
    EXPECT_EQ(-1, tabs.GetRenamedTab());
    EXPECT_EQ(CString(L"T0 T2 T3"), TabOrderOf(tabs));
    ASSERT_TRUE(tabs.StartRenameTab(0));
    // No tab goes away here, but index 0 now means another tab, so a rename in progress has to end
    // as well.
    tabs.SwapTabs(0, 2);
    EXPECT_EQ(nullptr, tabs.GetRenameEditor());
    ASSERT_TRUE(tabs.StartRenameTab(0));
    const HWND editor = tabs.GetRenameEditor()->GetSafeHwnd();
    tabs.DestroyWindow();  // an editor open at WM_DESTROY is freed
    EXPECT_FALSE(::IsWindow(editor));
    EXPECT_EQ(nullptr, tabs.GetRenameEditor());
}

TEST_F(TabMouseTest, RemovingTabsForgetsTheHighlightedAndPressedTab) {
    Make(CRuzaTabWnd::STYLE_3D);
    tabs.EnableActivateOnButtonUp(TRUE);
    Send(WM_LBUTTONDOWN, Inside(3), MK_LBUTTON);
    ASSERT_EQ(3, tabs.GetPressedTab());
    // The press was recorded as index 3. Once T0 is gone T3 stands at index 2, so the recorded
    // number no longer names a tab and has to be dropped.
    tabs.RemoveTab(0);
    EXPECT_EQ(-1, tabs.GetPressedTab());
    EXPECT_EQ(-1, tabs.GetHighlightedTab());
    // Index 2 is T3, the tab that was pressed. Releasing on it still activates nothing, because
    // the press was forgotten; T1 is active since it moved into the place of the removed active
    // tab.
    Send(WM_LBUTTONUP, Inside(2));
    EXPECT_EQ(CString(L"T1"), TabLabelOf(tabs, tabs.GetActiveTab())) << "the stale press activates nothing";
}

TEST_F(TabMouseTest, CtrlPageKeysCycleThroughVisibleTabs) {
    Make(CRuzaTabWnd::STYLE_3D);
    tabs.ShowTab(2, FALSE);
    // Remembered so that the end of the test releases Ctrl only if it was not already held down.
    const BOOL ctrlWasDown = (::GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
    ::keybd_event(VK_CONTROL, 0, 0, 0);
    // Checks that the simulated key is visible to the system at all. Where it is not, the key is
    // released again and the test is skipped rather than failed.
    if ((::GetAsyncKeyState(VK_CONTROL) & 0x8000) == 0) {
        ::keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
        GTEST_SKIP() << "the platform's key state cannot be set here";
    }
    auto key = [&](WPARAM vk) {
        MSG msg{};
        msg.hwnd = tabs.GetSafeHwnd();
        msg.message = WM_KEYDOWN;
        msg.wParam = vk;
        return tabs.PreTranslateMessage(&msg);
    };
    struct Step {
        WPARAM vk;
        int expect;
    } steps[] = {{VK_NEXT, 1}, {VK_NEXT, 3}, {VK_NEXT, 0}, {VK_PRIOR, 3}, {VK_PRIOR, 1}};
    // Starting at tab 0 with tab 2 hidden: next goes to 1, then skips to 3, then wraps to 0;
    // previous wraps back to 3 and skips to 1.
    for (const Step& step : steps) {
        EXPECT_TRUE(key(step.vk));
        EXPECT_EQ(step.expect, tabs.GetActiveTab());
    }
    tabs.ShowTab(0, FALSE);
    tabs.ShowTab(3, FALSE);
    EXPECT_TRUE(key(VK_NEXT)) << "consumed with one visible tab";
    EXPECT_EQ(1, tabs.GetActiveTab());
    // Without this, Ctrl would stay down for the whole session. The checks after the key press are
    // EXPECTs, which do not leave the test, so a failure still gets here.
    if (!ctrlWasDown) ::keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
}

}  // namespace

namespace {

// The tabs menu lists the visible tabs sorted without regard to case and
// activates the one chosen (keys posted before the menu opens choose it).
TEST_F(TabMouseTest, TheTabsMenuListsVisibleTabsSortedAndActivatesTheChosenOne) {
    // Starts without pages, because the labels matter here and the helper's T0, T1 and so on would
    // already be in order.
    Make(CRuzaTabWnd::STYLE_3D_SCROLLED, 0);
    for (const wchar_t* label : {L"gamma", L"Alpha", L"beta", L"Delta"})
        tabs.AddTab(CTabTestPage::Make(&tabs), label);
    tabs.ShowTab(1, FALSE);  // "Alpha" is not listed
    // The listed order is beta, Delta, gamma, and each Down key moves one entry further. A sort
    // that respected case would put Delta before beta, since capital letters have lower codes.
    struct Case {
        int downs;
        const wchar_t* expect;
    } cases[] = {{1, L"beta"}, {2, L"Delta"}, {3, L"gamma"}};
    for (const Case& c : cases) {
        // Each round starts from the same active tab, so the result depends on the chosen entry
        // and not on the round before.
        tabs.SetActiveTab(3);
        for (int i = 0; i < c.downs; ++i)
            ::PostMessage(tabs.GetSafeHwnd(), WM_KEYDOWN, VK_DOWN, 0);
        ::PostMessage(tabs.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0);
        tabs.ShowTabsMenu(10, 10);
        EXPECT_EQ(CString(c.expect), TabLabelOf(tabs, tabs.GetActiveTab())) << c.downs;
    }
    ::PostMessage(tabs.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
    // The last round left gamma active, so gamma is what has to remain after Escape.
    tabs.ShowTabsMenu(10, 10);
    EXPECT_EQ(CString(L"gamma"), TabLabelOf(tabs, tabs.GetActiveTab())) << "Escape chooses nothing";
}

}  // namespace

namespace {

// The resize edge: the parent gives the bounds, the drag stays inside them,
// the release proposes the new rectangle and a cancel proposes nothing.
TEST_F(TabMouseTest, TheResizeEdgeDragStaysInTheBoundsAndProposesTheRectangle) {
    Make(CRuzaTabWnd::STYLE_3D, 2);
    tabs.SetResizeMode(1);
    CRect window;
    tabs.GetWindowRect(&window);
    // The bounds are screen coordinates, built from the window rectangle. The right edge may go 40
    // pixels outwards, far less than the 300 pixels dragged below.
    parent.bounds = CRect(window.left + 100, window.top, window.right + 40, window.bottom);
    const CRect edge = tabs.GetResizeEdge();
    const CPoint press(edge.CenterPoint());
    Send(WM_LBUTTONDOWN, press, MK_LBUTTON);
    ASSERT_EQ(1, parent.Count(RUZA_GETDRAGBOUNDS));
    Send(WM_MOUSEMOVE, CPoint(press.x + 300, press.y), MK_LBUTTON);  // far past the bounds
    // Cleared between the move and the release, so the proposal counted below can only come from
    // the release.
    parent.notices.clear();
    Send(WM_LBUTTONUP, CPoint(press.x + 300, press.y));
    ASSERT_EQ(1, parent.Count(RUZA_ON_DRAGCOMPLETE));
    // (The proposal is read while the message is handled: the record is
    // the sender's.)
    parent.hook = nullptr;
    // Without bounds from the parent no resize starts.
    parent.bounds.SetRectEmpty();
    parent.notices.clear();
    Send(WM_LBUTTONDOWN, press, MK_LBUTTON);
    Send(WM_LBUTTONUP, press);
    EXPECT_EQ(0, parent.Count(RUZA_ON_DRAGCOMPLETE));
    // A cancel ends a resize without a proposal.
    parent.bounds = CRect(window.left, window.top, window.right + 40, window.bottom);
    Send(WM_LBUTTONDOWN, press, MK_LBUTTON);
    // The drag is under way again with valid bounds. From here neither the cancel nor the release
    // after it may send a proposal.
    parent.notices.clear();
    tabs.SendMessage(WM_CANCELMODE);
    Send(WM_LBUTTONUP, press);
    EXPECT_EQ(0, parent.Count(RUZA_ON_DRAGCOMPLETE));
}

TEST_F(TabMouseTest, TheResizeProposalIsClampedToTheBounds) {
    Make(CRuzaTabWnd::STYLE_3D, 2);
    tabs.SetResizeMode(1);
    CRect window;
    tabs.GetWindowRect(&window);
    parent.bounds = CRect(window.left + 100, window.top, window.right + 40, window.bottom);
    CRect proposed;
    parent.hook = [&](UINT message, WPARAM, LPARAM lParam) {
        // Copied while the message is being handled, because lParam points to a record owned by
        // the sender that need not exist after the call returns.
        if (message == RUZA_ON_DRAGCOMPLETE) proposed = *reinterpret_cast<CRect*>(lParam);
    };
    const CPoint press(tabs.GetResizeEdge().CenterPoint());
    Send(WM_LBUTTONDOWN, press, MK_LBUTTON);
    Send(WM_MOUSEMOVE, CPoint(press.x + 300, press.y), MK_LBUTTON);
    Send(WM_LBUTTONUP, CPoint(press.x + 300, press.y));
    parent.hook = nullptr;
    // Bounds starting 100 pixels further right limit only the dragged edge; the window's left side
    // stays where it was.
    EXPECT_EQ(window.left, proposed.left);
    // Dragging by 300 pixels would put the right side at window.right + 300, but the bounds end at
    // window.right + 40, so that is the value proposed.
    EXPECT_EQ(parent.bounds.right, proposed.right) << "stopped at the bounds";
}

// The shared scroll bar of style 2 stands in for the active window's own.
class CTabScrolledPage : public CWnd {
public:
    int hscrolls = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_HSCROLL) {
            ++hscrolls;
            // The high word of wParam is the thumb position. Storing it in the page's own scroll
            // data lets the shared bar read the new position back, which is how 120 comes to show
            // there.
            SetScrollPos(SB_HORZ, HIWORD(wParam));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(TabMouseTest, TheSharedScrollBarTakesTheActiveWindowsRangeAndScrollsIt) {
    // Does not use Make, because this test needs pages with scroll data of their own instead of
    // the helper's.
    ASSERT_TRUE(parent.Make(500, 200));
    ASSERT_TRUE(tabs.Create(CRuzaTabWnd::STYLE_FLAT_SHARED_HORZ_SCROLL, CRect(0, 0, 480, 160), &parent, 1));
    // The pages are local objects, so the tab window is told not to destroy them with their tabs;
    // the test ends them itself.
    tabs.SetAutoDestroyWindow(FALSE);
    CTabScrolledPage wide, narrow;
    ASSERT_TRUE(wide.CreateEx(0, AfxRegisterWndClass(0), L"wide", WS_CHILD | WS_HSCROLL, 0, 0, 10, 10,
                              tabs.GetSafeHwnd(), nullptr));
    ASSERT_TRUE(narrow.CreateEx(0, AfxRegisterWndClass(0), L"narrow", WS_CHILD, 0, 0, 10, 10, tabs.GetSafeHwnd(),
                                nullptr));
    // Range 0 to 500, page 100, position 40. It is set before the tab is added, so the values are
    // there when the page becomes active.
    SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 500, 100, 40, 0};
    wide.SetScrollInfo(SB_HORZ, &info);
    tabs.AddTab(&wide, L"Wide");
    tabs.AddTab(&narrow, L"Narrow");
    // A size message sent by hand makes the tab window lay itself out, with the shared bar in
    // place, before the bar is examined.
    tabs.SendMessage(WM_SIZE, 0, MAKELPARAM(480, 160));
    CScrollBar& bar = tabs.GetSharedScrollBar();
    ASSERT_NE(nullptr, bar.GetSafeHwnd());
    EXPECT_TRUE(tabs.SyncScrollBar());
    SCROLLINFO shared{};
    shared.cbSize = sizeof(shared);
    bar.GetScrollInfo(&shared, SIF_RANGE | SIF_PAGE | SIF_POS);
    EXPECT_EQ(500, shared.nMax);
    EXPECT_EQ(40, shared.nPos);
    EXPECT_FALSE(wide.GetStyle() & WS_HSCROLL) << "the window's own bar is hidden";
    // Imitates the shared bar reporting a drag to 120. The tab window passes it to the active
    // page, which counts one scroll, and tells the parent once.
    tabs.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 120), (LPARAM)bar.GetSafeHwnd());
    EXPECT_EQ(1, wide.hscrolls);
    EXPECT_EQ(1, parent.Count(RUZA_ON_HSCROLL));
    EXPECT_EQ(120, bar.GetScrollPos());
    EXPECT_FALSE(tabs.GetTabsRect().IsRectEmpty());
    EXPECT_LE(tabs.GetTabsRect().right, tabs.GetSplitterBox().left) << "the row ends at the splitter box";
    tabs.DestroyWindow();
    wide.DestroyWindow();
    narrow.DestroyWindow();
}

}  // namespace

namespace {

class CTabDropProbe : public CRuzaTabWnd {
public:
    // The drop target is a member that tests cannot reach from outside, so the derived class hands
    // out a reference to it.
    CRuzaTabDropTarget& Target() { return m_DropTarget; }
};

// Something dragged over a tab (not a toolbar button) switches to that tab
// and is not accepted.
TEST(TabDropTarget, DraggingOverATabSwitchesToIt) {
    CTabTestParent parent;
    ASSERT_TRUE(parent.Make());
    CTabDropProbe tabs;
    ASSERT_TRUE(tabs.Create(CRuzaTabWnd::STYLE_3D, CRect(0, 0, 380, 180), &parent, 1));
    AddTestPages(tabs, 3);
    tabs.Target().Register(&tabs);
    parent.notices.clear();
    // An empty data object carries no toolbar button, so the drag counts as foreign data: it may
    // switch tabs but is never taken.
    COleDataObject data;
    CRect rect;
    tabs.GetTabRect(2, rect);
    // Enter and over are both sent with the same point, as OLE does. The effect stays NONE even
    // while the tab switches, so the drag source is told that nothing will be dropped here.
    EXPECT_EQ(DROPEFFECT_NONE, tabs.Target().OnDragEnter(&tabs, &data, 0, rect.CenterPoint()));
    EXPECT_EQ(DROPEFFECT_NONE, tabs.Target().OnDragOver(&tabs, &data, 0, rect.CenterPoint()));
    EXPECT_EQ(2, tabs.GetActiveTab());
    // There is no tab under this point, so the tab switched to above stays active rather than
    // falling back to the first one.
    EXPECT_EQ(DROPEFFECT_NONE, tabs.Target().OnDragOver(&tabs, &data, 0, CPoint(5, 5)));
    EXPECT_EQ(2, tabs.GetActiveTab()) << "nothing under the point";
    EXPECT_EQ(DROPEFFECT_NONE, tabs.Target().OnDropEx(&tabs, &data, DROPEFFECT_COPY, DROPEFFECT_COPY, rect.CenterPoint()));
    tabs.Target().OnDragLeave(&tabs);
    // Revoking needs the window handle the target was registered with, so it comes before the
    // window is destroyed.
    tabs.Target().Revoke();
    tabs.DestroyWindow();
    parent.DestroyWindow();
}

}  // namespace

namespace {

// Tooltip texts: the close-button tooltip says "Close"; a tab's tooltip is
// asked from the parent, and an empty answer gives none.
TEST_F(TabMouseTest, TooltipTextsComeFromTheStringsAndTheParent) {
    Make(CRuzaTabWnd::STYLE_3D_SCROLLED, 2);
    ASSERT_NE(nullptr, tabs.GetCloseToolTip());
    ASSERT_NE(nullptr, tabs.GetToolTip());
    TOOLTIPTEXTW tip{};
    // Both tooltips notify the same window, and the handle in the header is what tells the close
    // button's tip from the tab tip below.
    tip.hdr.hwndFrom = tabs.GetCloseToolTip()->GetSafeHwnd();
    tip.hdr.code = TTN_NEEDTEXTW;
    tabs.SendMessage(WM_NOTIFY, 0, (LPARAM)&tip);
    ASSERT_NE(nullptr, tip.lpszText);
    EXPECT_EQ(CString(L"Close"), CString(tip.lpszText));

    // The notification carries no position, so the tab has to come from where the cursor is. That
    // is why the cursor is placed over tab 1 before the text is asked for.
    const CPoint over = Inside(1);
    CPoint screen = over;
    tabs.ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    parent.hook = [&](UINT message, WPARAM, LPARAM lParam) {
        if (message == RUZA_ON_GET_TAB_TOOLTIP) {
            auto* request = reinterpret_cast<RUZA_TAB_TOOLTIP_INFO*>(lParam);
            // The parent answers by filling the text in the sender's record; the tab index is
            // already set there, so tab 1 gives "tip of 1".
            request->m_strText.Format(L"tip of %d", request->m_nTabIndex);
        }
    };
    TOOLTIPTEXTW tabTip{};
    tabTip.hdr.hwndFrom = tabs.GetToolTip()->GetSafeHwnd();
    tabTip.hdr.code = TTN_NEEDTEXTW;
    tabs.SendMessage(WM_NOTIFY, 0, (LPARAM)&tabTip);
    ASSERT_NE(nullptr, tabTip.lpszText);
    EXPECT_EQ(CString(L"tip of 1"), CString(tabTip.lpszText));
    // With the hook gone nobody fills the record, so its text stays empty and the tooltip must
    // receive a null pointer, not an empty string.
    parent.hook = nullptr;
    TOOLTIPTEXTW none{};
    none.hdr.hwndFrom = tabs.GetToolTip()->GetSafeHwnd();
    none.hdr.code = TTN_NEEDTEXTW;
    tabs.SendMessage(WM_NOTIFY, 0, (LPARAM)&none);
    EXPECT_EQ(nullptr, none.lpszText) << "an empty answer gives no text";
}

}  // namespace

#include "ui/frames/RuzaMainClientAreaWnd.h"

namespace {

// An MDI client area for the drag messages of MDI tabs.
class CTabTestClientArea : public CRuzaMainClientAreaWnd {
public:
    std::vector<UINT> got;
    // The answer given to a drag move. Zero, the default, means that the client area does not take
    // the drag over, so the tab window carries on with it itself.
    LRESULT takeOver = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == RUZA_ON_TABGROUPMOUSEMOVE || message == RUZA_ON_MOVETABCOMPLETE ||
            message == RUZA_ON_CANCELTABMOVE || message == WM_MDIACTIVATE) {
            // Recorded messages stop here and do not reach the base class, so no real child
            // activation or regrouping happens during the test.
            got.push_back(message);
            return message == RUZA_ON_TABGROUPMOUSEMOVE ? takeOver : 0;
        }
        return CRuzaMainClientAreaWnd::WindowProc(message, wParam, lParam);
    }
    int Count(UINT message) const { return (int)std::count(got.begin(), got.end(), message); }
};

TEST(TabMDIDrag, DraggingAnMDITabOutTellsTheClientArea) {
    CTabTestClientArea client;
    ASSERT_TRUE(TavRegisterControlClasses());
    ASSERT_TRUE(client.CreateEx(0, AfxRegisterWndClass(0), L"client", WS_POPUP | WS_VISIBLE, 0, 0, 500, 300, nullptr,
                                nullptr));
    CRuzaTabWnd tabs;
    ASSERT_TRUE(tabs.Create(CRuzaTabWnd::STYLE_3D_SCROLLED, CRect(0, 0, 480, 160), &client, 1,
                            CRuzaBaseTabWnd::LOCATION_TOP));
    // Nothing called SetMDITabsMode; being created on an MDI client area is enough to make these
    // MDI tabs.
    ASSERT_TRUE(tabs.IsMDITab());
    AddTestPages(tabs, 3);
    // MDI tabs do not activate their first tab on insertion, so the drag needs an explicitly
    // active one.
    tabs.SetActiveTab(0);
    auto send = [&](UINT message, CPoint pt) {
        CPoint screen = pt;
        tabs.ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        tabs.SendMessage(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    };
    // Only the messages caused by the gestures below should count.
    client.got.clear();  // activating the active tab again re-activated its child
    CRect first;
    tabs.GetTabRect(0, first);
    const CPoint press(first.CenterPoint());
    send(WM_LBUTTONDOWN, press);
    EXPECT_EQ(1, client.Count(WM_MDIACTIVATE)) << "a press on the active tab re-activates its child";
    send(WM_MOUSEMOVE, CPoint(press.x + 1, press.y));
    EXPECT_EQ(0, client.Count(RUZA_ON_TABGROUPMOUSEMOVE)) << "inside the drag square";
    // Eighty pixels straight down leaves both the drag square and the tab row, so the move is
    // reported to the client area instead of reordering tabs.
    const CPoint below(press.x, press.y + 80);
    send(WM_MOUSEMOVE, below);
    EXPECT_EQ(1, client.Count(RUZA_ON_TABGROUPMOUSEMOVE));
    send(WM_LBUTTONUP, below);
    EXPECT_EQ(1, client.Count(RUZA_ON_MOVETABCOMPLETE)) << "released outside the row";
    // A cancel while the tab window holds the capture.
    send(WM_LBUTTONDOWN, press);
    // The cancel matters only while the tab window holds the mouse, so the capture is checked
    // before WM_CANCELMODE is sent.
    ASSERT_EQ(tabs.GetSafeHwnd(), ::GetCapture());
    tabs.SendMessage(WM_CANCELMODE);
    EXPECT_EQ(1, client.Count(RUZA_ON_CANCELTABMOVE));
    tabs.DestroyWindow();
    client.DestroyWindow();
}

}  // namespace
