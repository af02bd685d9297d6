// The popup menu window: creation and its failures, placement at the screen
// edges, the chain of open menus, keys through the frame, deactivation,
// the opening animation, the drawn shadow, commands and accessibility.
#include "../controls/ControlsTestSupport.h"
#include "MenuButtonProbe.h"

#include "ui/controls/RuzaDialog.h"
#include "ui/toolbars/RuzaDlgImpl.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/ribbon/RuzaBaseRibbonElement.h"
#include "ui/ribbon/RuzaRibbonFloaty.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/toolbars/RuzaDisableMenuAnimation.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaShadowWnd.h"
#include "ui/toolbars/RuzaShowAllButton.h"
#include "ui/toolbars/RuzaSubMenuIDs.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/toolbars/RuzaUserTool.h"
#include "ui/toolbars/RuzaUserToolsManager.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "user/display.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Item i of a menu made by MakeMenu, counted from 0, has the id 1001 + i and the text "Item &"
// followed by i + 1. The item that answers to the key 3 therefore sends 1003.
constexpr UINT kFirstCommand = 1001;

// A frame of the layer that records what it is told about popups and may
// refuse them.
class CPopupFrame : public CRuzaFrameWnd {
public:
    // TRUE makes OnShowPopupMenu answer FALSE before the base class hears of the popup.
    BOOL refuse = FALSE;
    // Requests that end in a refusal count too, because the counter goes up before `refuse` is
    // looked at.
    int shown = 0;
    // One entry for each popup reported closed, in closing order: TRUE when the popup said Escape
    // closed it.
    std::vector<BOOL> closedByEscape;
    // The message and its whole wParam, in order of arrival. WM_COMMAND carries the id in the low
    // word and a notification code in the high word, so comparing wParam with a plain id also
    // shows that the code is 0.
    std::vector<std::pair<UINT, WPARAM>> commands;

    BOOL OnShowPopupMenu(CRuzaPopupMenu* menu) override {
        ++shown;
        if (refuse) return FALSE;
        return CRuzaFrameWnd::OnShowPopupMenu(menu);
    }
    // The flag is read before the base class runs, so nothing the base class does on closing can
    // alter the recorded value.
    void OnClosePopupMenu(CRuzaPopupMenu* menu) override {
        closedByEscape.push_back(menu->IsEscClose());
        CRuzaFrameWnd::OnClosePopupMenu(menu);
    }
    // The frame object outlives its window in these tests.
    void PostNcDestroy() override {}

protected:
    // Commands stop here: they are recorded and answered with 0 without reaching the base class. A
    // system command posted by a test therefore has no effect on the frame, and a plain command
    // needs no handler.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND || message == WM_SYSCOMMAND) {
            commands.emplace_back(message, wParam);
            return 0;
        }
        return CRuzaFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// A menu of `count` commands "Item &n" from kFirstCommand on.
HMENU MakeMenu(int count) {
    // The handle passes to the popup that is opened with it, which destroys it when it closes
    // unless m_bAutoDestroy is cleared. A test that clears the flag has to call DestroyMenu
    // itself.
    HMENU menu = ::CreatePopupMenu();
    for (int i = 0; i < count; ++i) {
        CString text;
        // The ampersand makes the first digit of the number the mnemonic. From ten items on that
        // digit is shared: "Item &1" and "Item &10" both answer to 1, so tests that press a digit
        // use short menus.
        text.Format(_T("Item &%d"), i + 1);
        ::AppendMenu(menu, MF_STRING, kFirstCommand + i, text);
    }
    return menu;
}

// The expected positions are computed from the work area, not the full screen, so they leave out
// the taskbar and hold at whatever resolution the tests run.
CRect WorkArea(CPoint near) {
    MONITORINFO mi;
    // GetMonitorInfo fails unless cbSize is filled in first, and rcWork would then be left
    // uninitialised.
    mi.cbSize = sizeof(mi);
    ::GetMonitorInfo(::MonitorFromPoint(near, MONITOR_DEFAULTTONEAREST), &mi);
    return CRect(mi.rcWork);
}

// Base for the popup tests: a visible frame that has the focus, and the Open helper. The animation
// type, the recently-used switch and the active menu are static to the process, so the first two
// are saved and put back and the third is cleared, to keep one test from changing the next.
class PopupMenuTest : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // Taken before the frame or a menu exists, so the saved values are the ones from before
        // the test.
        m_animation = CRuzaPopupMenu::m_AnimationType;
        m_recentlyUsed = CRuzaMenuBar::IsRecentlyUsedMenus();
        // The frame covers (100, 100) to (500, 400) on the screen. The tests count on this: a menu
        // asked for at (-1, -1) is expected at (105, 105), and clicks on the frame are chosen to
        // miss the open menus.
        ASSERT_TRUE(frame.Create(NULL, _T("frame"), WS_POPUP | WS_VISIBLE, CRect(100, 100, 500, 400)));
        // The test commands have no handlers; their items stay enabled.
        frame.m_bAutoMenuEnable = FALSE;
        // Keys go to the window with the focus. The menu does not take the focus; the frame
        // receives the keys and passes them on to the open menu.
        frame.SetFocus();
        ctltest::Pump();
    }
    void TearDown() override {
        // Many tests close their menus themselves, and closing one menu can take others with it.
        // Handles are kept instead of object pointers because a handle can still be asked about
        // after its menu has gone.
        for (HWND hwnd : m_opened)
            if (::IsWindow(hwnd)) ::DestroyWindow(hwnd);
        // Messages posted while the menus close are handled here, as long as the frame they may
        // concern still exists.
        ctltest::Pump();
        if (frame.GetSafeHwnd() != NULL) frame.DestroyWindow();
        // Put back after the windows are gone, so menus that close during the clean-up still work
        // under the settings of the test.
        CRuzaPopupMenu::m_AnimationType = m_animation;
        CRuzaMenuBar::SetRecentlyUsedMenus(m_recentlyUsed);
        // Some tests set this pointer by hand. A value left behind would make the next test start
        // with an active menu that no longer exists.
        CRuzaPopupMenu::m_pActivePopupMenu = NULL;
        ControlsTest::TearDown();
    }

    // A context menu of the frame at (x, y); NULL when Create failed (the
    // object is deleted then, as its caller must).
    CRuzaPopupMenu* Open(int x, int y, HMENU menu, std::function<void(CRuzaPopupMenu&)> before = nullptr,
                         CWnd* parent = nullptr) {
        auto* popup = new CRuzaPopupMenu;
        // Runs on the object before it has a window. Limits, alignment, parent button and the like
        // have to be in place when Create measures and positions the menu.
        if (before) before(*popup);
        // The fifth argument is the locked flag, which Open leaves FALSE. Tests that need a locked
        // menu, or an object that survives a failed Create, call Create themselves.
        if (!popup->Create(parent != nullptr ? parent : &frame, x, y, menu, FALSE, TRUE)) {
            delete popup;
            return NULL;
        }
        // Recorded at once, so the window is cleaned up in TearDown even when an assertion ends
        // the test early.
        m_opened.push_back(popup->GetSafeHwnd());
        ctltest::Pump();
        return popup;
    }
    // The rectangle is in screen coordinates and includes the shadow: it is larger than
    // GetFinalSize by the shadow depth in both directions.
    static CRect WindowRect(CRuzaPopupMenu* popup) {
        CRect rect;
        popup->GetWindowRect(&rect);
        return rect;
    }

    CPopupFrame frame;
    // Tests that create a popup without Open add its handle themselves if they want TearDown to
    // close it.
    std::vector<HWND> m_opened;
    // The initial value is overwritten in SetUp and has no influence on what TearDown restores.
    CRuzaPopupMenu::ANIMATION_TYPE m_animation = CRuzaPopupMenu::NO_ANIMATION;
    BOOL m_recentlyUsed = TRUE;
};

// ---------------------------------------------------------------- placement
TEST_F(PopupMenuTest, PlacementKeepsTheMenuOnTheScreen) {
    const CRect screen = WorkArea(CPoint(200, 200));
    // One row per starting point. The expected anchor is a function because the width and height
    // of the menu are not known until it has been created.
    struct Case {
        const char* name;
        CPoint at;  // (-1, -1): inside the parent
        BOOL rightAlign;
        // The expected anchor from the menu's size.
        std::function<CPoint(CSize)> expected;
        CRuzaPopupMenu::DropDirection drop;
    };
    // With a menu 100 wide on a work area ending at x = 1920, the right-edge row asks for 1910 and
    // gets 1920 - 100 - 1 = 1819. At the bottom the menu is not pushed up just enough to fit: it
    // opens upwards, its lower edge at the requested y. Right aligned at 400 it starts at 400 -
    // 100 + 1 = 301, so its last column is the requested pixel. None of these moves changes the
    // reported drop direction.
    const Case cases[] = {
        {"inside", CPoint(200, 200), FALSE, [](CSize) { return CPoint(200, 200); },
         CRuzaPopupMenu::DropDirection::None},
        {"parent client", CPoint(-1, -1), FALSE, [](CSize) { return CPoint(105, 105); },
         CRuzaPopupMenu::DropDirection::None},
        {"right edge", CPoint(screen.right - 10, 200), FALSE,
         [&](CSize size) { return CPoint(screen.right - size.cx - 1, 200); }, CRuzaPopupMenu::DropDirection::None},
        {"bottom edge", CPoint(200, screen.bottom - 10), FALSE,
         [&](CSize size) { return CPoint(200, screen.bottom - 10 - size.cy); }, CRuzaPopupMenu::DropDirection::None},
        {"right aligned", CPoint(400, 200), TRUE, [](CSize size) { return CPoint(400 - size.cx + 1, 200); },
         CRuzaPopupMenu::DropDirection::None},
        {"right aligned at the left edge", CPoint(screen.left + 5, 200), TRUE,
         [&](CSize) { return CPoint(screen.left, 200); }, CRuzaPopupMenu::DropDirection::None},
    };
    for (const Case& c : cases) {
        // Names the row in each failure message, which would otherwise give the same source line
        // for all six.
        SCOPED_TRACE(c.name);
        CRuzaPopupMenu* popup =
            Open(c.at.x, c.at.y, MakeMenu(5), [&](CRuzaPopupMenu& p) { p.m_bRightAlign = c.rightAlign; });
        ASSERT_NE(nullptr, popup);
        const CSize size = popup->GetFinalSize();
        const int d = popup->GetShadowDepth();
        // With a width of 0 the expected positions at the right edge would be met without the size
        // having been taken into account.
        ASSERT_GT(size.cx, 0);
        EXPECT_EQ(c.expected(size), popup->GetLocation());
        EXPECT_EQ(c.drop, popup->GetDropDirection());
        const CRect window = WindowRect(popup);
        // GetFinalSize describes the menu without its shadow; the window adds the shadow depth on
        // the right and at the bottom.
        EXPECT_EQ(CRect(popup->GetLocation(), size + CSize(d, d)), window);
        EXPECT_TRUE(screen.PtInRect(window.TopLeft()));
        // The limit is on the menu itself. Its shadow may reach past the right edge of the screen.
        EXPECT_LE(window.right - d, screen.right);
        // Closed before the next row, so each menu is placed with no other popup open. The stale
        // handle stays in m_opened, where TearDown skips it.
        popup->DestroyWindow();
    }
}

TEST_F(PopupMenuTest, MaximumHeightCutsToWholeRowsAndScrolls) {
    // Thirty items need far more than 100 pixels, so the limit has to take effect.
    CRuzaPopupMenu* popup = Open(200, 150, MakeMenu(30), [](CRuzaPopupMenu& p) { p.SetMaxHeight(100); });
    ASSERT_NE(nullptr, popup);
    const int b = popup->GetBorderSize();
    const int row = popup->GetMenuBar()->GetRowHeight();
    ASSERT_GT(row, 0);
    // The limit covers the border as well. With a border of 2 there are 100 - 4 = 96 pixels for
    // rows; rows of 20 fit four times, which makes 80, and 80 + 4 + 2 = 86 is the final height.
    const int h = 100 - 2 * b;
    EXPECT_EQ(h - h % row + 2 * b + 2, popup->GetFinalSize().cy);
    // Row height and border come from the current look, so the literal 86 is compared just when
    // they have the values it was worked out for.
    if (row == 20 && b == 2) {
        EXPECT_EQ(86, popup->GetFinalSize().cy) << "four rows plus border and 2 pixels";
    }
    // Cutting the height has to set both flags: the menu can scroll, and it knows that it is
    // shorter than its items need.
    EXPECT_TRUE(popup->IsScrollable());
    EXPECT_TRUE(popup->IsHeightCut());
    // The scroll-down button shows; scrolled to the top there is no up one.
    EXPECT_FALSE(popup->GetScrollDownRect().IsRectEmpty());
    EXPECT_TRUE(popup->GetScrollUpRect().IsRectEmpty());
}

// The scroll buttons lie inside the border, the up button one border lower
// still; the menu bar fills the room between them to a border's distance,
// whatever part of a row that leaves showing.
TEST_F(PopupMenuTest, ScrollButtonsAndTheBarShareTheMenuInsideItsBorder) {
    // Forty items under a limit of 200 leave most rows hidden, so the scroll-down button is there
    // from the start.
    CRuzaPopupMenu* popup = Open(200, 200, MakeMenu(40), [](CRuzaPopupMenu& p) { p.SetMaxHeight(200); });
    ASSERT_NE(nullptr, popup);
    ASSERT_TRUE(popup->IsScrollable());
    const int b = CRuzaVisualManager::GetInstance()->GetMenuBorderSize();
    const int d = popup->GetShadowDepth();
    CRect client;
    popup->GetClientRect(&client);
    // The shadow is part of the client area on the right and at the bottom, so it comes off before
    // the border does. The buttons and the bar are measured against what is left.
    const CRect inside(b, b, client.right - d - b, client.bottom - d - b);
    // Asked for again after scrolling, because the bar window is moved when the up button appears.
    // GetWindowRect answers in screen coordinates, so the result is mapped into the popup to be
    // comparable with the button rectangles.
    auto barRect = [&] {
        CRect rect;
        popup->GetMenuBar()->GetWindowRect(&rect);
        popup->ScreenToClient(&rect);
        return rect;
    };
    const CRect down = popup->GetScrollDownRect();
    // Measured on the down button and used for the up button too: both have the same height.
    const int h = down.Height();
    ASSERT_GT(h, 0);
    EXPECT_EQ(CRect(inside.left, inside.bottom - h, inside.right, inside.bottom), down);
    EXPECT_TRUE(popup->GetScrollUpRect().IsRectEmpty());
    // While there is no up button the bar starts right at the inner edge, and it ends one border
    // above the down button.
    EXPECT_EQ(CRect(inside.left, inside.top, inside.right, down.top - b), barRect());
    // Scrolled one row: the up button appears.
    popup->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-120), 0);
    // With a border of 2 and buttons 12 high, the up button spans 4 to 16 and the bar now starts
    // at 2 + 12 + 2 = 16, directly below it. The down button and the lower end of the bar stay
    // where they were.
    EXPECT_EQ(CRect(inside.left, inside.top + b, inside.right, inside.top + b + h), popup->GetScrollUpRect());
    EXPECT_EQ(CRect(inside.left, inside.top + h + b, inside.right, down.top - b), barRect());
}

// The maximum width is set on one menu, while the minimum width is a static shared by all popups.
// The first therefore goes through the callback of Open, and the second is changed around the
// call.
TEST_F(PopupMenuTest, WidthLimitsReachTheMenuBar) {
    HMENU wide = ::CreatePopupMenu();
    ::AppendMenu(wide, MF_STRING, kFirstCommand, _T("An item with a rather long text that would make a wide menu"));
    ::AppendMenu(wide, MF_STRING, kFirstCommand + 1, _T("Short"));
    CRuzaPopupMenu* narrow = Open(200, 150, wide, [](CRuzaPopupMenu& p) { p.SetMaxWidth(120); });
    ASSERT_NE(nullptr, narrow);
    // The limit of 120 applies to the bar inside, so the menu may be wider by its border on both
    // sides and by the shadow depth: with 2 and 4 that is 120 + 4 + 4 = 128.
    EXPECT_LE(narrow->GetFinalSize().cx, 120 + 2 * narrow->GetBorderSize() + narrow->GetShadowDepth());
    // The first menu is closed and its messages handled before the static minimum is touched.
    narrow->SendMessage(WM_CLOSE);
    ctltest::Pump();

    // Saved and put back directly around Open, ahead of the assertion. ASSERT_NE returns from the
    // test on failure, and a restore placed after it would then be skipped.
    const int minWidth = CRuzaPopupMenu::m_nMinMenuWidth;
    CRuzaPopupMenu::m_nMinMenuWidth = 300;
    CRuzaPopupMenu* broad = Open(200, 150, MakeMenu(2));
    CRuzaPopupMenu::m_nMinMenuWidth = minWidth;
    ASSERT_NE(nullptr, broad);
    EXPECT_GE(broad->GetFinalSize().cx, 300);
}

// Here no limit is set by the caller; the screen alone cuts the menu. Whether it then opens below
// or above the requested point is left open, as long as both edges stay inside the work area.
TEST_F(PopupMenuTest, TooManyItemsForTheScreenAreCutToTheSpaceLeft) {
    const CRect screen = WorkArea(CPoint(200, 200));
    CRuzaPopupMenu* popup = Open(200, screen.top + 40, MakeMenu(400));
    ASSERT_NE(nullptr, popup);
    const CRect window = WindowRect(popup);
    EXPECT_GE(window.top, screen.top);
    // As at the right edge, the shadow does not count: the menu without it must end within the
    // work area.
    EXPECT_LE(window.bottom - popup->GetShadowDepth(), screen.bottom);
    EXPECT_TRUE(popup->IsScrollable());
    EXPECT_TRUE(popup->IsHeightCut());
}

// Sub-menus are linked by hand here instead of being opened through an item, which lets the test
// choose their position. It also shows the two ways of closing one: alone, or with its whole
// chain.
TEST_F(PopupMenuTest, SubMenusOpenBesideTheirParent) {
    const CRect screen = WorkArea(CPoint(200, 200));
    HMENU parentMenu = MakeMenu(3);
    CRuzaPopupMenu* parent = Open(screen.right - 100, 200, parentMenu);
    ASSERT_NE(nullptr, parent);
    CRuzaToolbarMenuButton* item = parent->GetMenuItem(0);
    ASSERT_NE(nullptr, item);
    const CRect parentWindow = WindowRect(parent);
    // A precondition for the next step: a second menu of about this width would not fit on the
    // right. If it did, opening to the left would not be tested.
    ASSERT_GT(parentWindow.right + parentWindow.Width(), screen.right);

    // Too wide for the right side: the sub-menu opens on the parent's left.
    // Items open their sub-menus to the right of the item.
    auto asSubMenu = [&](CRuzaPopupMenu& p) {
        // Together with the menu bar passed as the parent window, this button makes the popup a
        // sub-menu; GetParentPopupMenu below finds the parent menu from it.
        p.m_pParentBtn = item;
        p.m_DropDirection = CRuzaPopupMenu::DropDirection::Right;
    };
    // The window an item lives in is the menu bar, not the popup around it, which is why the bar
    // is handed to Open as the parent.
    ASSERT_EQ(parent->GetMenuBar(), item->GetParentWnd());
    CRuzaPopupMenu* sub = Open(parentWindow.right, 200, MakeMenu(4), asSubMenu, parent->GetMenuBar());
    ASSERT_NE(nullptr, sub);
    EXPECT_EQ(parent, sub->GetParentPopupMenu());
    // The right edge of the sub-menu touches the left edge of the parent window. With the parent
    // at 1700 and a sub-menu 90 wide, it starts at 1610.
    EXPECT_EQ(parentWindow.left - sub->GetFinalSize().cx, sub->GetLocation().x);
    // The direction was set to Right beforehand; the popup corrects it when it has to change
    // sides.
    EXPECT_EQ(CRuzaPopupMenu::DropDirection::Left, sub->GetDropDirection());
    // Closes just this menu. Compare DestroyWindow at the end of the test, which takes the parent
    // along.
    sub->CloseMenu(FALSE);
    ctltest::Pump();
    EXPECT_TRUE(::IsWindow(parent->GetSafeHwnd())) << "a sub-menu closed alone leaves its parent open";

    // Too tall below its item: its last row lines up with the item's row.
    CRuzaPopupMenu* low = Open(screen.left + 10, screen.bottom - 30, MakeMenu(8), asSubMenu, parent->GetMenuBar());
    ASSERT_NE(nullptr, low);
    const int b = low->GetBorderSize();
    const int row = low->GetMenuBar()->GetRowHeight();
    // With a work area ending at 1040 the anchor is 1010. A menu 164 high with rows of 20 and a
    // border of 2 goes to 1010 - 164 + 20 + 4 = 870 and so ends at 1034, one row and two borders
    // below the anchor.
    EXPECT_EQ(screen.bottom - 30 - low->GetFinalSize().cy + row + 2 * b, low->GetLocation().y);
    // A sub-menu destroyed after a command closes its whole chain.
    const HWND parentHwnd = parent->GetSafeHwnd();
    // The parent handle is fetched before this call, because the parent object cannot be asked
    // once the chain has closed.
    low->DestroyWindow();
    ctltest::Pump();
    EXPECT_FALSE(::IsWindow(parentHwnd));
}

// Sliding is switched on first, so a popup without animation shows that the mirrored parent turned
// it off and not the setting.
TEST_F(PopupMenuTest, RightToLeftParentAnchorsTheRightEdgeAndNeverAnimates) {
    CRuzaPopupMenu::SetAnimationType(CRuzaPopupMenu::SLIDE);
    CWnd rtl;
    ASSERT_TRUE(rtl.CreateEx(WS_EX_LAYOUTRTL, AfxRegisterWndClass(0), _T("rtl"), WS_POPUP | WS_VISIBLE, 100, 100, 300,
                             200, nullptr, nullptr));
    // The popup takes over the mirrored layout of its parent window; nothing is set on the popup
    // itself.
    CRuzaPopupMenu* popup = Open(500, 200, MakeMenu(4), nullptr, &rtl);
    ASSERT_NE(nullptr, popup);
    EXPECT_TRUE(popup->GetExStyle() & WS_EX_LAYOUTRTL);
    EXPECT_TRUE(popup->IsAnimationDisabled());
    EXPECT_TRUE(popup->IsAnimationDone());
    const CRect window = WindowRect(popup);
    // In a mirrored menu the x passed to Create is the right edge of the window. The shadow lies
    // on the left there, so no shadow depth is subtracted.
    EXPECT_EQ(500, window.right);
    // The popup goes before its parent window, whose object lives on the stack of this test.
    popup->DestroyWindow();
    rtl.DestroyWindow();
}

// ---------------------------------------------------------------- creation failures
TEST_F(PopupMenuTest, FailedCreateLeavesTheObjectToItsCaller) {
    // The frame refuses: Create answers FALSE and the caller deletes (a
    // second delete would show under the sanitizer).
    frame.refuse = TRUE;
    // Created without Open, which would delete the object on failure before it could be examined.
    auto* refused = new CRuzaPopupMenu;
    EXPECT_FALSE(refused->Create(&frame, 200, 200, MakeMenu(3), FALSE, FALSE));
    EXPECT_EQ(NULL, refused->GetSafeHwnd());
    // The frame was asked once, and its refusal was not followed by a second attempt.
    EXPECT_EQ(1, frame.shown);
    // The caller is about to delete the object, so it must not remain as the active menu.
    EXPECT_EQ(nullptr, CRuzaPopupMenu::GetActiveMenu());
    EXPECT_TRUE(frame.closedByEscape.empty()) << "a popup never shown is not reported closed";
    delete refused;
    // The empty menu at the end of this test needs a frame that accepts popups again.
    frame.refuse = FALSE;

    // A menu handle that is no menu cannot be imported.
    HMENU gone = MakeMenu(2);
    ::DestroyMenu(gone);
    auto* bad = new CRuzaPopupMenu;
    // The handle is already destroyed, so the popup is told to leave it alone when it goes.
    bad->m_bAutoDestroy = FALSE;
    EXPECT_FALSE(bad->Create(&frame, 200, 200, gone, FALSE, FALSE));
    // A failure during the import leaves no active menu behind either, just like the refusal
    // above.
    EXPECT_EQ(nullptr, CRuzaPopupMenu::GetActiveMenu());
    delete bad;

    // Sizes of 0 (an empty menu) still open a sound, visible menu.
    CRuzaPopupMenu* empty = Open(200, 200, ::CreatePopupMenu());
    ASSERT_NE(nullptr, empty);
    EXPECT_GT(empty->GetFinalSize().cx, 0);
    EXPECT_GT(empty->GetFinalSize().cy, 0);
}

// The same steps run twice, with m_bAutoDestroy at its default and then cleared. Ownership of the
// handle follows that flag alone.
TEST_F(PopupMenuTest, OwnedMenuHandleGoesWithThePopup) {
    HMENU owned = MakeMenu(2);
    CRuzaPopupMenu* popup = Open(200, 200, owned);
    ASSERT_NE(nullptr, popup);
    popup->DestroyWindow();
    ctltest::Pump();
    EXPECT_FALSE(::IsMenu(owned));

    HMENU kept = MakeMenu(2);
    // With the flag cleared the handle outlives the popup, so the test has to destroy it at the
    // end.
    popup = Open(200, 200, kept, [](CRuzaPopupMenu& p) { p.m_bAutoDestroy = FALSE; });
    ASSERT_NE(nullptr, popup);
    popup->DestroyWindow();
    ctltest::Pump();
    EXPECT_TRUE(::IsMenu(kept));
    ::DestroyMenu(kept);
}

// ---------------------------------------------------------------- closing
TEST_F(PopupMenuTest, EscapeThroughTheFrameClosesTheMenu) {
    CRuzaPopupMenu* popup = Open(200, 200, MakeMenu(3));
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ(popup, CRuzaPopupMenu::GetActiveMenu());
    // Copied now, because after Escape the popup object may no longer be used; the handle can
    // still be passed to IsWindow.
    const HWND hwnd = popup->GetSafeHwnd();
    // The key has to arrive at the frame for this test to mean anything: the menu is open, yet the
    // focus is still with the frame.
    ASSERT_EQ(frame.GetSafeHwnd(), ::GetFocus());
    ctltest::Key(VK_ESCAPE);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(nullptr, CRuzaPopupMenu::GetActiveMenu());
    // Exactly one report reached the frame, and it carries the Escape flag. A popup closed twice
    // or closed for another reason would show here.
    ASSERT_EQ(1u, frame.closedByEscape.size());
    EXPECT_TRUE(frame.closedByEscape[0]);
}

// Both values are tried, so a bar that ignores the argument and keeps some default fails in one of
// the two rounds.
TEST_F(PopupMenuTest, TheMenuBarTakesTheLockedFlag) {
    for (BOOL locked : {TRUE, FALSE}) {
        // Created directly because Open passes FALSE for the locked flag.
        auto* popup = new CRuzaPopupMenu;
        ASSERT_TRUE(popup->Create(&frame, 200, 200, MakeMenu(2), locked, TRUE));
        m_opened.push_back(popup->GetSafeHwnd());
        EXPECT_EQ(popup->GetMenuBar()->IsLocked(), locked);
        popup->SendMessage(WM_CLOSE);
        ctltest::Pump();
    }
}

// The same WM_ACTIVATEAPP message is sent with the sending flag set and cleared, and once with
// TRUE for activation. Deactivation with the flag cleared is the one case that closes the menu.
TEST_F(PopupMenuTest, DeactivationClosesUnlessACommandIsBeingSent) {
    CRuzaPopupMenu* popup = Open(200, 200, MakeMenu(3));
    ASSERT_NE(nullptr, popup);
    const HWND hwnd = popup->GetSafeHwnd();
    // The menu answers its bar's flag.
    EXPECT_FALSE(popup->IsSendingCommand());
    // The flag is kept by the menu bar, and the popup reports what its bar says. Setting it on the
    // bar is therefore enough to hold the popup open.
    popup->GetMenuBar()->SetSendingCommand(TRUE);
    EXPECT_TRUE(popup->IsSendingCommand());
    // FALSE in wParam means the application is losing activation. The pump follows because a close
    // that is merely posted would otherwise go unnoticed.
    popup->SendMessage(WM_ACTIVATEAPP, FALSE, 0);
    ctltest::Pump();
    ASSERT_TRUE(::IsWindow(hwnd));
    popup->GetMenuBar()->SetSendingCommand(FALSE);
    EXPECT_FALSE(popup->IsSendingCommand());
    popup->SendMessage(WM_ACTIVATEAPP, TRUE, 0);
    ctltest::Pump();
    EXPECT_TRUE(::IsWindow(hwnd)) << "activation keeps it";
    // The identical message as before; the cleared flag is what makes the difference.
    popup->SendMessage(WM_ACTIVATEAPP, FALSE, 0);
    ctltest::Pump();
    EXPECT_FALSE(::IsWindow(hwnd));
}

// Suspensions are counted for the whole process: two menus raise the count from 0 to 2, closing
// the inner one leaves 1, and the switch comes back when the count reaches 0.
TEST_F(PopupMenuTest, NestedSuspensionsOfPersonalisedMenusPutTheSwitchBackAtTheLast) {
    // The switch has to start as TRUE, or putting it back could not be told from leaving it off.
    CRuzaMenuBar::SetRecentlyUsedMenus(TRUE);
    CRuzaPopupMenu* outer = Open(200, 200, MakeMenu(2));
    CRuzaPopupMenu* inner = Open(300, 250, MakeMenu(2));
    ASSERT_NE(nullptr, outer);
    ASSERT_NE(nullptr, inner);
    // There is no call to resume: a menu gives its suspension back when it is destroyed.
    outer->SuspendRecentlyUsedMenus();
    inner->SuspendRecentlyUsedMenus();
    EXPECT_FALSE(CRuzaMenuBar::IsRecentlyUsedMenus());
    inner->DestroyWindow();
    EXPECT_FALSE(CRuzaMenuBar::IsRecentlyUsedMenus()) << "the outer menu still needs every item";
    outer->DestroyWindow();
    EXPECT_TRUE(CRuzaMenuBar::IsRecentlyUsedMenus());
    // A count left above 0 would keep the switch off for menus opened later in the process.
    EXPECT_EQ(0, CRuzaPopupMenu::GetRecentlyUsedSuspendCount());
}

// ---------------------------------------------------------------- animation
TEST_F(PopupMenuTest, FollowTheSystemSurvivesDisablingTheAnimation) {
    CRuzaPopupMenu::SetAnimationType(CRuzaPopupMenu::SYSTEM_DEFAULT_ANIMATION);
    // The system settings are written by hand, so the outcome does not depend on the machine. Menu
    // animation on and fading off resolve to SLIDE.
    GetGlobalData().menuAnimation = TRUE;
    GetGlobalData().menuFade = FALSE;
    EXPECT_EQ(CRuzaPopupMenu::SLIDE, CRuzaPopupMenu::GetAnimationType());
    {
        // Works through its lifetime: the animation is off while the object exists and returns
        // when the block ends.
        CRuzaDisableMenuAnimation off;
        EXPECT_EQ(CRuzaPopupMenu::NO_ANIMATION, CRuzaPopupMenu::GetAnimationType());
    }
    // GetAnimationType(TRUE) answers the stored setting, and without the argument the one it
    // resolves to. If the resolved SLIDE were saved and put back, the setting would stop following
    // the system, which this line would show.
    EXPECT_EQ(CRuzaPopupMenu::SYSTEM_DEFAULT_ANIMATION, CRuzaPopupMenu::GetAnimationType(TRUE));

    // The Right key on an item without a sub-menu switches it off for the
    // duration and puts the raw value back.
    CRuzaPopupMenu* popup = Open(200, 200, MakeMenu(2), [](CRuzaPopupMenu& p) { p.DisableAnimation(); });
    ASSERT_NE(nullptr, popup);
    ctltest::Key(VK_RIGHT);
    EXPECT_EQ(CRuzaPopupMenu::SYSTEM_DEFAULT_ANIMATION, CRuzaPopupMenu::GetAnimationType(TRUE));
    // The last proof that the setting still follows the system: changing the system value alone
    // changes the answer.
    GetGlobalData().menuAnimation = FALSE;
    EXPECT_EQ(CRuzaPopupMenu::NO_ANIMATION, CRuzaPopupMenu::GetAnimationType());
}

// Time is driven by the test clock, so the number of uncovered rows can be predicted exactly. The
// window has its full size from the start; GetAnimatedSize tells how much of it has been
// uncovered.
TEST_F(PopupMenuTest, SlideGrowsByElapsedRowsUntilTheMenuIsUncovered) {
    CRuzaPopupMenu::SetAnimationType(CRuzaPopupMenu::SLIDE);
    CRuzaPopupMenu* popup = Open(200, 200, MakeMenu(12));
    ASSERT_NE(nullptr, popup);
    const int row = popup->GetMenuBar()->GetRowHeight();
    // If the animation were already over, the sizes below would say nothing about its steps.
    ASSERT_FALSE(popup->IsAnimationDone());
    // The first step shows one row straight away, before time has passed.
    EXPECT_EQ(row, popup->GetAnimatedSize().cy);
    EXPECT_FALSE(popup->GetMenuBar()->IsWindowVisible()) << "the items wait for the animation";
    // 45 ms after the start: three rows more (45 / 15 + 0.5).
    TavAdvanceClock(45);
    // Moving the clock does not run timers by itself; the pump delivers the tick that is now due.
    ctltest::Pump();
    // 45 / 15 + 0.5 gives 3.5, cut to 3, and these three rows join the first one: four rows. The
    // growth follows the elapsed time, not the number of ticks delivered.
    EXPECT_EQ(4 * row, popup->GetAnimatedSize().cy);
    // The bound of 40 ends the loop even if the animation does not finish. Twelve rows at about
    // one row a tick need far fewer.
    for (int i = 0; i < 40 && !popup->IsAnimationDone(); ++i) ctltest::Advance(15, 15);
    EXPECT_TRUE(popup->IsAnimationDone());
    EXPECT_TRUE(popup->GetMenuBar()->IsWindowVisible());
    const int d = popup->GetShadowDepth();
    // While it runs, the animated height counts rows; at the end it includes the shadow as well,
    // so it equals the size of the whole window.
    EXPECT_EQ(popup->GetFinalSize() + CSize(d, d), popup->GetAnimatedSize());
}

// The steps depend on the tick of 15 milliseconds: 0 at the start, 10 after one tick, and done
// once the value has passed 100.
TEST_F(PopupMenuTest, FadeStepsTenPercentATick) {
    CRuzaPopupMenu::SetAnimationType(CRuzaPopupMenu::FADE);
    CRuzaPopupMenu* popup = Open(200, 200, MakeMenu(3));
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ(0, popup->GetFadePercent());
    ctltest::Advance(15, 15);
    EXPECT_EQ(10, popup->GetFadePercent());
    // Going from 10 to 110 takes ten more ticks, so a bound of 20 leaves room and still stops a
    // fade that hangs.
    for (int i = 0; i < 20 && !popup->IsAnimationDone(); ++i) ctltest::Advance(15, 15);
    EXPECT_TRUE(popup->IsAnimationDone());
    // A fade at exactly 100 is not yet finished. The step after it, to 110, ends the animation.
    EXPECT_GT(popup->GetFadePercent(), 100);
}

// ---------------------------------------------------------------- drawn shadow
class PopupShadowTest : public PopupMenuTest {
protected:
    void SetUp() override {
        PopupMenuTest::SetUp();
        // The brush has to exist before the window class is registered, as the class paints its
        // background with it.
        m_brush.CreateSolidBrush(kGround);
        // One window of a single known colour lies under the menus, so each shadow pixel can be
        // compared with the colour it was made from.
        ASSERT_TRUE(ground.CreateEx(0, AfxRegisterWndClass(0, NULL, (HBRUSH)m_brush.GetSafeHandle()), _T("ground"),
                                    WS_POPUP | WS_VISIBLE, 0, 0, 700, 600, nullptr, nullptr));
        // Painted at once: the menu captures the screen behind its shadow, and an unpainted ground
        // would be captured as whatever was there before.
        ground.UpdateWindow();
        // The frame overlaps the area where the menus open, so it is taken out of the way.
        frame.ShowWindow(SW_HIDE);
        ctltest::Pump();
    }
    void TearDown() override {
        // The ground goes while the brush it is painted with still exists; the brush is a member
        // and dies after TearDown.
        ground.DestroyWindow();
        PopupMenuTest::TearDown();
    }
    // Red and blue are 0. A shaded ground pixel therefore keeps a red near 0 and has a green below
    // 200, which sets it apart from the colours of the menu.
    static constexpr COLORREF kGround = RGB(0, 200, 0);
    CBrush m_brush;
    CWnd ground;
};

TEST_F(PopupShadowTest, ShadowDarkensTheScreenBesideAndBelowTheMenu) {
    CRuzaPopupMenu* popup = Open(200, 200, MakeMenu(6), nullptr, &ground);
    ASSERT_NE(nullptr, popup);
    // Paints now instead of at the next pump, as the following lines read pixels from the screen.
    popup->UpdateWindow();
    const int d = popup->GetShadowDepth();
    ASSERT_GT(d, 0);
    const CRect window = WindowRect(popup);
    // The window without its shadow strips: the probes are placed relative to this rectangle.
    const CRect menu(window.left, window.top, window.right - d, window.bottom - d);
    // The frame is the look's.
    EXPECT_EQ(GetGlobalData().colorBarLight, TavGetScreenPixel(menu.left, menu.top));
    // Right and bottom are exclusive in a rectangle, so the last pixel of the menu is one less in
    // both directions.
    EXPECT_EQ(GetGlobalData().colorBarDarkShadow, TavGetScreenPixel(menu.right - 1, menu.bottom - 1));
    // Beside and below the menu the ground shows, darker.
    for (CPoint probe : {CPoint(menu.right + 1, menu.CenterPoint().y), CPoint(menu.CenterPoint().x, menu.bottom + 1)}) {
        const COLORREF pixel = TavGetScreenPixel(probe.x, probe.y);
        // A low red rules out the menu and a light background, a green below 200 shows that the
        // shadow was applied, and a green above 60 that the ground still shines through.
        EXPECT_LT(GetRValue(pixel), 40) << probe.x << "," << probe.y;
        EXPECT_LT(GetGValue(pixel), 200) << probe.x << "," << probe.y;
        EXPECT_GT(GetGValue(pixel), 60) << probe.x << "," << probe.y;
    }
    // The strip's top corner is the ground as it was.
    EXPECT_EQ(kGround, TavGetScreenPixel(menu.right + d - 1, menu.top));
    // Repaints reuse the shadowed strips.
    EXPECT_NE(nullptr, popup->GetSavedShadowRight().GetSafeHandle());
    EXPECT_NE(nullptr, popup->GetSavedShadowBottom().GetSafeHandle());
    // Compared with the same pixel after a repaint. Shading what is on the screen would darken the
    // shadow again with each paint; using the saved strips keeps it constant.
    const COLORREF before = TavGetScreenPixel(menu.right + 1, menu.CenterPoint().y);
    popup->Invalidate();
    popup->UpdateWindow();
    EXPECT_EQ(before, TavGetScreenPixel(menu.right + 1, menu.CenterPoint().y));
}

TEST_F(PopupShadowTest, RemovingTheShadowCapturesTheChangedScreen) {
    CRuzaPopupMenu* popup = Open(200, 200, MakeMenu(6), nullptr, &ground);
    ASSERT_NE(nullptr, popup);
    popup->UpdateWindow();
    const int d = popup->GetShadowDepth();
    const CRect window = WindowRect(popup);
    // The second column of the right strip, halfway down: with the window ending at 310 and a
    // depth of 5 the strip is 305 to 309 and the probe is 306.
    const CPoint probe(window.right - d + 1, window.CenterPoint().y);
    const COLORREF green = TavGetScreenPixel(probe.x, probe.y);
    // The ground turns blue under the open menu.
    CBrush blue;
    blue.CreateSolidBrush(RGB(0, 0, 200));
    ::SetClassLongPtr(ground.GetSafeHwnd(), GCLP_HBRBACKGROUND, (LONG_PTR)blue.GetSafeHandle());
    // The update is a static function without a menu argument, so the popup is made the active
    // menu by hand to be sure that it is reached.
    CRuzaPopupMenu::m_pActivePopupMenu = popup;
    // A changed area of one pixel is enough: it lies within the shadow, so the strip has to be
    // captured anew.
    const CRect strip(probe, CSize(1, 1));
    CRuzaPopupMenu::UpdateAllShadows(&strip);
    ctltest::Pump();
    const COLORREF now = TavGetScreenPixel(probe.x, probe.y);
    EXPECT_NE(green, now);
    // The shadow is now a darkened blue with hardly any green. The saved green strip would have
    // given the opposite.
    EXPECT_GT(GetBValue(now), 60);
    EXPECT_LT(GetGValue(now), 40);
    EXPECT_EQ(window, WindowRect(popup)) << "the menu keeps its size";
    ::SetClassLongPtr(ground.GetSafeHwnd(), GCLP_HBRBACKGROUND, (LONG_PTR)m_brush.GetSafeHandle());
}

// ---------------------------------------------------------------- commands, areas, accessibility
TEST_F(PopupMenuTest, CommandsReachTheMessageWindowAsSystemOrPlainCommands) {
    CRuzaPopupMenu* popup = Open(200, 200, MakeMenu(2));
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ(&frame, popup->GetMessageWnd());
    struct Case {
        UINT id;
        UINT message;
    };
    // 0xF000 and 0xF1EF are expected as system commands, and their neighbours 0xEFFF and 0xF1F0 as
    // plain ones, so a boundary that is off by one in either direction fails.
    for (const Case& c : {Case{0xF000, WM_SYSCOMMAND}, Case{0xF1EF, WM_SYSCOMMAND}, Case{0xF1F0, WM_COMMAND},
                          Case{0xEFFF, WM_COMMAND}, Case{kFirstCommand, WM_COMMAND}}) {
        // Emptied for each row, so the count of 1 below belongs to this command.
        frame.commands.clear();
        EXPECT_TRUE(popup->PostCommand(c.id));
        // PostCommand posts the message instead of sending it; the frame sees it once the queue is
        // handled.
        ctltest::Pump();
        ASSERT_EQ(1u, frame.commands.size()) << c.id;
        EXPECT_EQ(c.message, frame.commands[0].first) << c.id;
        // The whole wParam equals the id, so nothing is set in its high word.
        EXPECT_EQ(c.id, frame.commands[0].second);
    }
    popup->SetMessageWnd(NULL);
    EXPECT_FALSE(popup->PostCommand(kFirstCommand)) << "without a message window the bar takes other routes";
}

// The points are taken at the last pixel inside the window, where the shadow is, and a little
// outside it. HitTestArea expects screen coordinates.
TEST_F(PopupMenuTest, HitAreasOfTheMenu) {
    CRuzaPopupMenu* popup = Open(200, 200, MakeMenu(4));
    ASSERT_NE(nullptr, popup);
    const int d = popup->GetShadowDepth();
    // Without a shadow the two edge points would lie on the menu and the table would not apply.
    ASSERT_GT(d, 0);
    const CRect window = WindowRect(popup);
    struct Case {
        CPoint at;
        int area;
    };
    // The menu ends at right - d and bottom - d, so right - 1 and bottom - 1 belong to the shadow
    // for any depth of at least 1.
    for (const Case& c : {Case{window.CenterPoint(), CRuzaPopupMenu::MENU},
                          Case{CPoint(window.right - 1, window.CenterPoint().y), CRuzaPopupMenu::SHADOW_RIGHT},
                          Case{CPoint(window.CenterPoint().x, window.bottom - 1), CRuzaPopupMenu::SHADOW_BOTTOM},
                          Case{CPoint(window.left - 5, window.top), CRuzaPopupMenu::OUTSIDE}})
        EXPECT_EQ(c.area, popup->HitTestArea(c.at)) << c.at.x << "," << c.at.y;
}

// The accessibility methods are called on the object directly, without a client in between.
TEST_F(PopupMenuTest, AccessibleAnswersOfThePopup) {
    CRuzaPopupMenu* popup = Open(200, 200, MakeMenu(2));
    ASSERT_NE(nullptr, popup);
    // CHILDID_SELF asks about the popup itself and not about one of its children.
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role;
    ASSERT_EQ(S_OK, popup->get_accRole(self, &role));
    EXPECT_EQ(ROLE_SYSTEM_MENUPOPUP, role.lVal);
    VARIANT state;
    ASSERT_EQ(S_OK, popup->get_accState(self, &state));
    // The popup reports itself as focused although the keyboard focus stays with the frame: for a
    // screen reader the open menu is where the keys act.
    EXPECT_EQ(STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED, state.lVal);
    // The callee allocates the string, and the caller has to free it.
    BSTR name = NULL;
    ASSERT_EQ(S_OK, popup->get_accName(self, &name));
    EXPECT_EQ(std::wstring(L"PopupMenu"), std::wstring(name));
    ::SysFreeString(name);
    long children = 0;
    EXPECT_EQ(S_OK, popup->get_accChildCount(&children));
    EXPECT_EQ(1, children);
    // A null result pointer is answered with an error code instead of being written through.
    EXPECT_EQ(E_INVALIDARG, popup->get_accName(self, NULL));
    EXPECT_EQ(E_INVALIDARG, popup->get_accChildCount(NULL));
}

// Resizing in both directions and resizing in height alone give grippers of different height and
// different hit-test answers. The answer tells Windows which edge or corner the mouse would drag.
TEST_F(PopupMenuTest, ResizeSettingsOfTheGripper) {
    CRuzaPopupMenu* both = Open(200, 200, MakeMenu(4), [](CRuzaPopupMenu& p) { p.EnableResize(CSize(80, 30)); });
    ASSERT_NE(nullptr, both);
    const int b = both->GetBorderSize();
    EXPECT_EQ(12, both->GetGripperRect().Height());
    // The gripper is laid out inside the border and measured against the menu without its shadow.
    EXPECT_EQ(both->GetFinalSize().cy - b, both->GetGripperRect().bottom) << "at the bottom";
    CRect window = WindowRect(both);
    // The gripper rectangle is in client coordinates. The client area of a popup starts at the
    // corner of its window, so adding the window origin gives the screen point. Two pixels in from
    // the right end lies in the corner part.
    CPoint corner(window.left + both->GetGripperRect().right - 2, window.top + both->GetGripperRect().CenterPoint().y);
    // WM_NCHITTEST carries screen coordinates, unlike most mouse messages.
    EXPECT_EQ(HTBOTTOMRIGHT, both->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y)));
    CRuzaPopupMenu* vert = Open(200, 200, MakeMenu(4), [](CRuzaPopupMenu& p) { p.EnableVertResize(40); });
    ASSERT_NE(nullptr, vert);
    EXPECT_EQ(9, vert->GetGripperRect().Height());
    window = WindowRect(vert);
    CPoint middle(window.left + vert->GetGripperRect().CenterPoint().x,
                  window.top + vert->GetGripperRect().CenterPoint().y);
    // In height-only mode the middle of the strip drags the bottom edge, so no particular corner
    // has to be hit.
    EXPECT_EQ(HTBOTTOM, vert->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(middle.x, middle.y)));
}

}  // namespace

namespace {

// The application whose recent-file list the menus show.
CWinApp theApp(_T("PopupMenuTest"));

// A command, a separator, the recent-file placeholder, a separator and
// another command.
HMENU MakeFileMenu() {
    // The placeholder is recognised by its id and its text together;
    // RecentFilesReplaceTheirPlaceholder shows that either one alone is treated as an ordinary
    // item.
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenu(menu, MF_STRING, kFirstCommand, _T("&Open"));
    ::AppendMenu(menu, MF_SEPARATOR, 0, NULL);
    ::AppendMenu(menu, MF_STRING, 0xE110, _T("Recent File"));
    ::AppendMenu(menu, MF_SEPARATOR, 0, NULL);
    ::AppendMenu(menu, MF_STRING, kFirstCommand + 1, _T("E&xit"));
    return menu;
}

// Separators appear as 0 in the result, so an expected list describes the layout of a menu as well
// as its commands.
std::vector<UINT> ItemIds(CRuzaPopupMenu* popup) {
    std::vector<UINT> ids;
    for (int i = 0; i < popup->GetMenuBar()->GetCount(); ++i) ids.push_back(popup->GetMenuBar()->GetItemID(i));
    return ids;
}

TEST_F(PopupMenuTest, RecentFilesReplaceTheirPlaceholder) {
    // The list has four places. Three are filled below, so an empty place must not produce an
    // item.
    CRecentFileList list(0, _T("Recent File List"), _T("File%d"), 4);
    theApp.m_pRecentFileList = &list;
    list.m_arrNames[0] = _T("/tmp/papers/a.pdf");
    list.m_arrNames[1] = _T("/tmp/papers/b.pdf");
    list.m_arrNames[2] = _T("/tmp/papers/c.pdf");
    CRuzaPopupMenu* popup = Open(200, 200, MakeFileMenu());
    ASSERT_NE(nullptr, popup);
    // Three files turn the single placeholder into three consecutive ids, and both separators stay
    // because there is something between them.
    EXPECT_EQ((std::vector<UINT>{kFirstCommand, 0, 0xE110, 0xE111, 0xE112, 0, kFirstCommand + 1}), ItemIds(popup));
    for (int i = 0; i < 3; ++i) {
        // The command and the separator come first, so file i is at position 2 + i.
        const CString text = popup->GetMenuBar()->GetButtonText(2 + i);
        CString prefix;
        // The files are numbered from 1, with the number as mnemonic: the first entry starts with
        // "&1 ".
        prefix.Format(_T("&%d "), i + 1);
        EXPECT_EQ(0, text.Find(prefix)) << (LPCTSTR)text;
        // The displayed path may be shortened, so the file name is searched for and not the full
        // path.
        EXPECT_NE(-1, text.Find(CString(TCHAR('a' + i)) + _T(".pdf"))) << (LPCTSTR)text;
    }
    popup->DestroyWindow();

    // Without files the placeholder and the second separator go.
    for (int i = 0; i < 4; ++i) list.m_arrNames[i].Empty();
    popup = Open(200, 200, MakeFileMenu());
    ASSERT_NE(nullptr, popup);
    // Of the two separators around the placeholder one is left. Keeping both would show two lines
    // in a row.
    EXPECT_EQ((std::vector<UINT>{kFirstCommand, 0, kFirstCommand + 1}), ItemIds(popup));
    popup->DestroyWindow();

    // Another text or command is no placeholder.
    HMENU other = ::CreatePopupMenu();
    ::AppendMenu(other, MF_STRING, 0xE110, _T("recent file"));
    ::AppendMenu(other, MF_STRING, 0xE111, _T("Recent File"));
    popup = Open(200, 200, other);
    ASSERT_NE(nullptr, popup);
    // The list is empty at this point, so an item mistaken for the placeholder would have been
    // removed. Both remain: the text is compared with its case, and the id has to match too.
    EXPECT_EQ((std::vector<UINT>{0xE110, 0xE111}), ItemIds(popup));
    // The list is local to this test, so the application must not go on pointing at it.
    theApp.m_pRecentFileList = NULL;
}

}  // namespace

namespace {

// A menu whose second item opens a sub-menu of three commands.
HMENU MakeMenuWithSubMenu() {
    // The result is Item 1, More, Item 2, Item 3: the sub-menu goes in at position 1, so two
    // presses of Down reach it.
    HMENU menu = MakeMenu(3);
    // Once inserted, the sub-menu belongs to the menu around it, and destroying that menu destroys
    // both.
    HMENU sub = ::CreatePopupMenu();
    // These ids lie apart from those of MakeMenu, so a command from the sub-menu cannot be
    // confused with one from its parent.
    for (int i = 0; i < 3; ++i) ::AppendMenu(sub, MF_STRING, 2001 + i, _T("Sub item"));
    ::InsertMenu(menu, 1, MF_BYPOSITION | MF_POPUP, (UINT_PTR)sub, _T("&More"));
    return menu;
}

TEST_F(PopupMenuTest, ArrowsAndEnterThroughTheFrameSendTheCommand) {
    CRuzaPopupMenu* popup = Open(200, 200, MakeMenu(4));
    ASSERT_NE(nullptr, popup);
    const HWND hwnd = popup->GetSafeHwnd();
    // No item is selected when the menu opens: the first Down selects item 0 and the second item
    // 1.
    ctltest::Key(VK_DOWN);
    ctltest::Key(VK_DOWN);
    EXPECT_EQ(1, popup->GetMenuBar()->GetHotIndex());
    // A disabled item would send nothing on Return, and the failure below would then be
    // misleading.
    EXPECT_EQ(0u, popup->GetMenuBar()->GetButtonStyle(1) & TBBS_DISABLED);
    ctltest::Key(VK_RETURN);
    ctltest::Pump();
    EXPECT_FALSE(::IsWindow(hwnd)) << "a command closes the menu";
    ASSERT_EQ(1u, frame.commands.size());
    // Item 1 has the id 1001 + 1 = 1002; the pair also shows that it came as a plain command.
    EXPECT_EQ(std::make_pair((UINT)WM_COMMAND, (WPARAM)(kFirstCommand + 1)), frame.commands[0]);
}

// A digit chooses an item directly, without a selection beforehand: 3 is the mnemonic of "Item
// &3", whose id is 1003.
TEST_F(PopupMenuTest, MnemonicThroughTheFrameSendsItsCommand) {
    CRuzaPopupMenu* popup = Open(200, 200, MakeMenu(4));
    ASSERT_NE(nullptr, popup);
    ctltest::Key('3');
    ctltest::Pump();
    ASSERT_EQ(1u, frame.commands.size());
    EXPECT_EQ((WPARAM)(kFirstCommand + 2), frame.commands[0].second);
}

TEST_F(PopupMenuTest, RightOpensTheSubMenuAndEscapeClosesOnlyIt) {
    CRuzaPopupMenu* popup = Open(200, 200, MakeMenuWithSubMenu());
    ASSERT_NE(nullptr, popup);
    ctltest::Key(VK_DOWN);
    ctltest::Key(VK_DOWN);
    // Index 1 is the item with the sub-menu; on another item Right would not open anything.
    ASSERT_EQ(1, popup->GetMenuBar()->GetHotIndex());
    ctltest::Key(VK_RIGHT);
    // The sub-menu is created by its item, not by the test, so the active menu is the way to get
    // hold of it.
    CRuzaPopupMenu* sub = CRuzaPopupMenu::GetActiveMenu();
    ASSERT_NE(nullptr, sub);
    ASSERT_NE(popup, sub);
    EXPECT_EQ(popup, sub->GetParentPopupMenu());
    EXPECT_EQ(0, sub->GetMenuBar()->GetHotIndex()) << "Home selects the sub-menu's first item";
    // The object is gone after Escape, so the handle is kept for the question whether the window
    // still exists.
    const HWND subHwnd = sub->GetSafeHwnd();
    ctltest::Key(VK_ESCAPE);
    EXPECT_FALSE(::IsWindow(subHwnd));
    EXPECT_TRUE(::IsWindow(popup->GetSafeHwnd()));
    EXPECT_EQ(popup, CRuzaPopupMenu::GetActiveMenu()) << "the parent is active again";

    // Left closes a sub-menu too, leaving the parent open.
    ctltest::Key(VK_RIGHT);
    // The parent still has its item selected, so Right opens the sub-menu a second time. It is a
    // new popup, and the earlier pointer no longer counts.
    sub = CRuzaPopupMenu::GetActiveMenu();
    ASSERT_NE(popup, sub);
    const HWND again = sub->GetSafeHwnd();
    ctltest::Key(VK_LEFT);
    EXPECT_FALSE(::IsWindow(again));
    EXPECT_TRUE(::IsWindow(popup->GetSafeHwnd()));
}

// The mirrored counterpart of the previous test: sub-menus open to the left, so the two arrow keys
// exchange their meaning.
TEST_F(PopupMenuTest, RightToLeftSwapsLeftAndRight) {
    // Set before the menu is opened, because the popup takes its layout from the parent when it is
    // created.
    frame.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    // In a mirrored layout 500 is the right edge of the menu, not the left.
    CRuzaPopupMenu* popup = Open(500, 200, MakeMenuWithSubMenu());
    ASSERT_NE(nullptr, popup);
    ASSERT_TRUE(popup->GetExStyle() & WS_EX_LAYOUTRTL);
    ctltest::Key(VK_DOWN);
    ctltest::Key(VK_DOWN);
    ctltest::Key(VK_LEFT);
    CRuzaPopupMenu* sub = CRuzaPopupMenu::GetActiveMenu();
    ASSERT_NE(nullptr, sub);
    EXPECT_NE(popup, sub) << "Left opens the sub-menu in a right-to-left menu";
    ctltest::Key(VK_RIGHT);
    EXPECT_EQ(popup, CRuzaPopupMenu::GetActiveMenu()) << "and Right closes it";
    frame.ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
}

TEST_F(PopupMenuTest, WheelScrollsWholeNotchesOfTheActiveMenu) {
    // The height limit makes the menu scrollable; without it the wheel would have nothing to move.
    CRuzaPopupMenu* popup = Open(200, 150, MakeMenu(30), [](CRuzaPopupMenu& p) { p.SetMaxHeight(150); });
    ASSERT_NE(nullptr, popup);
    ASSERT_TRUE(popup->IsScrollable());
    // The wheel acts on the active menu, so this has to hold before the first message is sent.
    ASSERT_EQ(popup, CRuzaPopupMenu::GetActiveMenu());
    // A notch is 120. Minus 240 is two notches towards the user, which scrolls down two rows: one
    // row per notch.
    popup->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-240), MAKELPARAM(250, 200));
    EXPECT_EQ(2, popup->GetMenuBar()->GetScrollOffset());
    // 100 is less than one notch; divided by 120 it gives 0, so the offset stays at 2.
    popup->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)100), MAKELPARAM(250, 200));
    EXPECT_EQ(2, popup->GetMenuBar()->GetScrollOffset()) << "less than a notch";
    popup->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)120), MAKELPARAM(250, 200));
    EXPECT_EQ(1, popup->GetMenuBar()->GetScrollOffset());
    EXPECT_FALSE(popup->GetScrollUpRect().IsRectEmpty()) << "scrolled down, the up button shows";
    // A menu that is not the active one swallows the wheel.
    CRuzaPopupMenu::m_pActivePopupMenu = NULL;
    // The message is reported as handled although nothing scrolls, so it is not passed on to a
    // window behind the menu.
    EXPECT_TRUE(popup->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-120), MAKELPARAM(250, 200)));
    EXPECT_EQ(1, popup->GetMenuBar()->GetScrollOffset());
}

TEST_F(PopupMenuTest, ScrollButtonsScrollWhileThePointerRestsOnThem) {
    CRuzaPopupMenu* popup = Open(200, 150, MakeMenu(30), [](CRuzaPopupMenu& p) { p.SetMaxHeight(150); });
    ASSERT_NE(nullptr, popup);
    const CRect down = popup->GetScrollDownRect();
    ASSERT_FALSE(down.IsRectEmpty());
    // Resting on the button is enough, no press is needed: the move starts a timer that does the
    // scrolling.
    ctltest::MouseMove(*popup, down.CenterPoint());
    // 1 stands for scrolling down and 0, checked further below, for not scrolling.
    EXPECT_EQ(1, popup->GetScrollMode());
    // The timer runs every 80 milliseconds and scrolls one row a tick: the offset is 1 after the
    // first and 2 after the second.
    ctltest::Advance(80, 80);
    EXPECT_EQ(1, popup->GetMenuBar()->GetScrollOffset());
    ctltest::Advance(80, 80);
    EXPECT_EQ(2, popup->GetMenuBar()->GetScrollOffset());
    // Away from the buttons the next tick stops.
    ctltest::MouseMove(*popup, CPoint(popup->GetFinalSize().cx / 2, popup->GetFinalSize().cy / 2));
    // Leaving the button does not end the mode at once. The next tick notices that the pointer is
    // elsewhere, stops and leaves the offset at 2.
    ctltest::Advance(80, 80);
    EXPECT_EQ(0, popup->GetScrollMode());
    // Two more intervals pass without a change, which shows that the ticks no longer scroll.
    ctltest::Advance(160, 80);
    EXPECT_EQ(2, popup->GetMenuBar()->GetScrollOffset());
}

TEST_F(PopupMenuTest, KeyboardScrollingFollowsTheHotItemAndNeverGoesNegative) {
    CRuzaPopupMenu* popup = Open(200, 150, MakeMenu(30), [](CRuzaPopupMenu& p) { p.SetMaxHeight(150); });
    ASSERT_NE(nullptr, popup);
    // End selects the last of the thirty items, number 29 counted from 0, and the bar has to
    // scroll to show it.
    ctltest::Key(VK_END);
    EXPECT_EQ(29, popup->GetMenuBar()->GetHotIndex());
    const int bottom = popup->GetMenuBar()->GetScrollOffset();
    EXPECT_GT(bottom, 0);
    CRect item;
    // The item rectangle and the client rectangle are both in the coordinates of the bar, so their
    // bottom edges can be compared directly.
    popup->GetMenuBar()->GetItemRect(29, &item);
    CRect client;
    popup->GetMenuBar()->GetClientRect(&client);
    EXPECT_LE(item.bottom, client.bottom) << "the last item is in view";
    ctltest::Key(VK_HOME);
    EXPECT_EQ(0, popup->GetMenuBar()->GetScrollOffset());
    ctltest::Key(VK_UP);  // wraps to the last item
    ctltest::Key(VK_HOME);
    // The wrap to the last item and the jump back are the two longest moves possible; neither may
    // leave the offset below the first row.
    EXPECT_GE(popup->GetMenuBar()->GetScrollOffset(), 0);
}

}  // namespace

namespace {

TEST_F(PopupMenuTest, ClickOutsideClosesTheWholeChain) {
    CRuzaPopupMenu* popup = Open(200, 200, MakeMenuWithSubMenu());
    ASSERT_NE(nullptr, popup);
    ctltest::Key(VK_DOWN);
    ctltest::Key(VK_DOWN);
    ctltest::Key(VK_RIGHT);
    CRuzaPopupMenu* sub = CRuzaPopupMenu::GetActiveMenu();
    ASSERT_NE(popup, sub);
    // Both handles are taken while the menus are open, since neither object may be used after the
    // click outside.
    const HWND popupHwnd = popup->GetSafeHwnd(), subHwnd = sub->GetSafeHwnd();
    // A press inside a menu of the chain keeps it (on its border: a press
    // on an item chooses it).
    ctltest::Click(*popup, CPoint(1, 1));
    // The press on the border of the parent menu counts as inside the chain even though the
    // sub-menu is the active one.
    ASSERT_TRUE(::IsWindow(subHwnd));
    // A press on the frame outside both closes them.
    ctltest::Click(frame, CPoint(380, 280));
    EXPECT_FALSE(::IsWindow(subHwnd));
    EXPECT_FALSE(::IsWindow(popupHwnd));
    EXPECT_EQ(nullptr, CRuzaPopupMenu::GetActiveMenu());
    // The click closes the menus without choosing anything, so no command may have reached the
    // frame.
    EXPECT_TRUE(frame.commands.empty());
}

}  // namespace

namespace {

// Presses at a screen point, moves by `by` and releases, all queued before
// the press is handled: the resize loop reads the rest itself.
void DragFrom(CPoint screen, CSize by) {
    // A second passes on the test clock, so this press stands apart in time from earlier clicks.
    TavAdvanceClock(1000);
    // The press and all that follows only enter the queue here. Sending the moves after the press
    // had been handled would come too late, as the resize loop runs until it sees the release.
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, screen.x, screen.y);
    // A stop halfway gives the loop an intermediate position, so it has to follow the pointer and
    // not just apply the final one.
    TavMouseInput(MOUSEEVENTF_MOVE, screen.x + by.cx / 2, screen.y + by.cy / 2);
    TavMouseInput(MOUSEEVENTF_MOVE, screen.x + by.cx, screen.y + by.cy);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, screen.x + by.cx, screen.y + by.cy);
    // Handles the press; the loop started by it takes the remaining input from the queue and
    // returns before the pump does.
    ctltest::Pump();
}

TEST_F(PopupMenuTest, GripperResizesThroughTheMouse) {
    // The height can be changed but not below 40; the width is fixed in this mode.
    CRuzaPopupMenu* popup = Open(200, 150, MakeMenu(20), [](CRuzaPopupMenu& p) { p.EnableVertResize(40); });
    ASSERT_NE(nullptr, popup);
    const CRect before = WindowRect(popup);
    const CRect gripper = popup->GetGripperRect();
    // The gripper rectangle is relative to the popup, while mouse input needs a point on the
    // screen.
    CPoint grip(before.left + gripper.CenterPoint().x, before.top + gripper.CenterPoint().y);
    // Shorter by 60 pixels: the width stays, the menu scrolls.
    DragFrom(grip, CSize(25, -60));
    // The popup remembers that it was resized, while the state of being resized ends with the
    // release.
    EXPECT_TRUE(popup->WasResized());
    EXPECT_FALSE(popup->IsResizing());
    const CRect after = WindowRect(popup);
    EXPECT_EQ(before.Width(), after.Width()) << "vertical resizing keeps the width";
    const int d = popup->GetShadowDepth();
    // With the gripper centre 400 below the top, a gripper 9 high and a shadow of 4, the new
    // height is 400 - 60 + 9 + 4 = 353.
    EXPECT_EQ(grip.y - 60 - before.top + gripper.Height() + d, after.Height()) << "the gripper follows the pointer";
    EXPECT_TRUE(popup->IsScrollable() || popup->IsScrollDownAvailable());
    // Not below the minimum height.
    grip = CPoint(after.left + popup->GetGripperRect().CenterPoint().x,
                  after.top + popup->GetGripperRect().CenterPoint().y);
    // Used to see that the extreme drag below leaves the menu open.
    const HWND hwnd = popup->GetSafeHwnd();
    // Far beyond the top of the screen, so the computed height would be negative if the minimum
    // did not hold it.
    DragFrom(grip, CSize(0, -2000));
    ASSERT_TRUE(::IsWindow(hwnd));
    // The minimum applies to the menu without its shadow, so the depth is subtracted before
    // comparing.
    EXPECT_GE(WindowRect(popup).Height() - popup->GetShadowDepth(), 40)
        << popup->GetFinalSize().cx << "x" << popup->GetFinalSize().cy << " " << WindowRect(popup).top;
}

TEST_F(PopupMenuTest, ResizeLoopSurvivesTheMenuClosingUnderIt) {
    CRuzaPopupMenu* popup = Open(200, 150, MakeMenu(20), [](CRuzaPopupMenu& p) { p.EnableVertResize(40); });
    ASSERT_NE(nullptr, popup);
    const HWND hwnd = popup->GetSafeHwnd();
    const CRect window = WindowRect(popup);
    CPoint grip(window.left + popup->GetGripperRect().CenterPoint().x,
                window.top + popup->GetGripperRect().CenterPoint().y);
    // A message the loop dispatches closes the menu.
    popup->PostMessage(WM_CLOSE);
    TavAdvanceClock(1000);
    // The input waits in the queue behind the posted WM_CLOSE, so the popup can vanish while its
    // own resize loop is running.
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, grip.x, grip.y);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, grip.x, grip.y + 10);
    ctltest::Pump();
    // Asked through the handle because the object may already be deleted. The loop, too, has to
    // notice this before touching the menu again.
    EXPECT_FALSE(::IsWindow(hwnd));
    // The capture taken for the drag must not outlast the window that held it.
    EXPECT_EQ(NULL, ::GetCapture());
}

}  // namespace

namespace {

// A frame that counts the tear-offs it is asked about and may refuse them.
class CTearOffFrame : public CPopupFrame {
public:
    // FALSE accepts the tear-off, which is what most of the tear-off tests need.
    BOOL refuseTearOff = FALSE;
    // Refused requests are counted as well, so a test can tell "not asked" from "asked and
    // refused".
    int asked = 0;
    BOOL OnTearOffMenu(CRuzaPopupMenu*, CRuzaToolBar*) override {
        ++asked;
        return !refuseTearOff;
    }
};

// Base for the tear-off tests. The menu hangs on a button that outlives it, and the button carries
// the tear-off id, the label and the palette settings. Button and menu point at each other, so the
// link is cut once the menu has gone.
class PopupTearOffTest : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        ASSERT_TRUE(frame.Create(NULL, _T("frame"), WS_POPUP | WS_VISIBLE, CRect(100, 100, 600, 500)));
        frame.m_bAutoMenuEnable = FALSE;
        frame.SetFocus();
        // The label becomes the title of the torn-off bar, without its ampersand.
        item.m_strText = _T("&Tools");
        // An id other than 0 is what gives the menu its tear-off bar; the new toolbar is later
        // found in the frame by this id.
        item.SetTearOff(kTearOffId);
    }
    void TearDown() override {
        // IsWindow answers FALSE for NULL, so a test that opened no menu needs no special case.
        if (::IsWindow(m_popup)) ::DestroyWindow(m_popup);
        ctltest::Pump();
        // The menu is gone by now, and the button must not keep a pointer to it when it is
        // destroyed in turn.
        item.SetPopup(NULL);
        if (frame.GetSafeHwnd() != NULL) frame.DestroyWindow();
        CRuzaPopupMenu::m_pActivePopupMenu = NULL;
        ControlsTest::TearDown();
    }
    CRuzaPopupMenu* OpenTearOffMenu(HMENU menu = NULL) {
        auto* popup = new CRuzaPopupMenu;
        // Set before Create, because the tear-off bar has to be known when the menu is laid out.
        popup->m_pParentBtn = &item;
        // Without a menu of its own a test gets three commands, which is also the number of
        // buttons expected on the torn-off bar.
        if (!popup->Create(&frame, 200, 200, menu != NULL ? menu : MakeMenu(3), FALSE, TRUE)) {
            delete popup;
            return NULL;
        }
        // The other half of the link: the button has to know the menu it opened.
        item.SetPopup(popup);
        // Kept as a handle, so tests can ask whether the menu still exists after the tear-off has
        // closed it.
        m_popup = popup->GetSafeHwnd();
        ctltest::Pump();
        return popup;
    }
    static constexpr UINT kTearOffId = 0xE900;
    CTearOffFrame frame;
    CMenuButtonProbe item;
    HWND m_popup = NULL;
};

TEST_F(PopupTearOffTest, DraggingTheTearOffBarMakesAFloatingBar) {
    CRuzaPopupMenu* popup = OpenTearOffMenu();
    ASSERT_NE(nullptr, popup);
    // In client coordinates of the popup; the mouse helpers take them as they are, while
    // HitTestArea needs them mapped to the screen.
    const CRect bar = popup->GetTearOffRect();
    ASSERT_FALSE(bar.IsRectEmpty());
    EXPECT_EQ(10, bar.Height());
    EXPECT_EQ(CRuzaPopupMenu::TEAROFF_CAPTION, popup->HitTestArea(ctltest::ToScreen(*popup, bar.CenterPoint())));
    // Press and release on the bar: nothing happens.
    ctltest::Click(*popup, bar.CenterPoint());
    // A click that does not leave the bar neither closes the menu nor asks the frame.
    ASSERT_TRUE(::IsWindow(m_popup));
    EXPECT_EQ(0, frame.asked);
    // Press and leave the bar: the menu is torn off, and the new bar is
    // dragged until the button is released.
    ctltest::MouseDown(*popup, bar.CenterPoint());
    // The bar is 10 high, so 40 below its middle is certainly outside it.
    const CPoint leave = ctltest::ToScreen(*popup, bar.CenterPoint() + CSize(0, 40));
    // The move and the release are queued together. Leaving the bar starts a drag loop that reads
    // the queue itself and would otherwise wait for a release that does not come.
    TavMouseInput(MOUSEEVENTF_MOVE, leave.x, leave.y);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, leave.x, leave.y);
    ctltest::Pump();
    EXPECT_EQ(1, frame.asked);
    CRuzaBaseControlBar* torn = frame.GetControlBar(kTearOffId);
    ASSERT_NE(nullptr, torn);
    CString name;
    torn->GetWindowText(name);
    EXPECT_EQ(CString(_T("Tools")), name);
    // The bar has one button for each of the three menu commands.
    EXPECT_EQ(3, static_cast<CRuzaToolBar*>(torn)->GetCount());
    EXPECT_FALSE(::IsWindow(m_popup)) << "the menu closes";
    EXPECT_NE(nullptr, frame.GetFrameImpl().GetTearOffBars().Find(torn)) << "the frame keeps the bar";
    EXPECT_EQ(NULL, ::GetCapture());
}

// A sub-menu torn off with the menu keeps the tear-off id written in its
// text, and shows the text without it.
TEST_F(PopupTearOffTest, ASubMenuOfATornOffMenuKeepsItsTearOffId) {
    // The range of ids allowed for sub-menus. It is registered for the whole process in the next
    // line and taken back at the end of the test, because the object lives on the stack.
    CRuzaSubMenuIDs ids(50, 90);
    SetSubMenuIDs(&ids);
    HMENU menu = ::CreatePopupMenu();
    HMENU sub = ::CreatePopupMenu();
    ::AppendMenu(sub, MF_STRING, 41001, _T("Deep"));
    CString encoded;
    // The text reads: character 1, "57", character 1, then the label with a tab and a shortcut. 57
    // lies inside the range from 50 to 90, so it can serve as a tear-off id.
    encoded.Format(_T("%c%d%c%s"), (TCHAR)1, 57, (TCHAR)1, _T("&Sub\tF2"));
    ::AppendMenu(menu, MF_POPUP, (UINT_PTR)sub, encoded);
    ::AppendMenu(menu, MF_STRING, 41002, _T("&Plain"));
    CRuzaPopupMenu* popup = OpenTearOffMenu(menu);
    ASSERT_NE(nullptr, popup);
    // Makes the bar without a drag, under an id of its own. Created this way it belongs to the
    // caller, who has to destroy the window and delete the object.
    CRuzaToolBar* bar = popup->CreateTearOffBar(&frame, kTearOffId + 1, _T("Torn"));
    ASSERT_NE(nullptr, bar);
    auto* subButton = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, bar->GetButton(0));
    ASSERT_NE(nullptr, subButton);
    // Both the marked id in front and the shortcut after the tab are gone; the ampersand stays as
    // the mnemonic.
    EXPECT_EQ(CString(_T("&Sub")), subButton->m_strText);
    EXPECT_EQ(57u, subButton->GetTearOffId());
    bar->DestroyWindow();
    delete bar;
    SetSubMenuIDs(NULL);
}

// Torn off from a palette, the bar is as wide as the palette's columns.
TEST_F(PopupTearOffTest, APaletteTornOffTakesItsColumns) {
    // Two rows for five commands need three columns, hence the factor of 3 in the expected width.
    item.SetPalette(TRUE, 2);
    CRuzaPopupMenu* popup = OpenTearOffMenu(MakeMenu(5));
    ASSERT_NE(nullptr, popup);
    CRuzaToolBar* bar = popup->CreateTearOffBar(&frame, kTearOffId + 1, _T("Torn"));
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ(3 * bar->GetColumnWidth(), bar->GetMRUWidth());
    bar->DestroyWindow();
    delete bar;
    item.SetPalette(FALSE);
}

// The cursor goes to the middle of the torn-off bar's caption, 5 pixels
// below its top, and the frame keeps it there; released, the menu closes
// and the frame the bar belongs to takes the focus.
TEST_F(PopupTearOffTest, TheTornOffBarFloatsWhereItIsDraggedTo) {
    // Stands outside the frame and takes the focus, so that the frame can be seen to take it over
    // after the drop.
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), _T("other"), WS_POPUP | WS_VISIBLE,
                               CRect(700, 100, 800, 200), NULL, 0));
    CRuzaPopupMenu* popup = OpenTearOffMenu();
    ASSERT_NE(nullptr, popup);
    other.SetFocus();
    // The focus change is settled before the drag begins, and the assertion below makes sure that
    // the frame does not have the focus already.
    ctltest::Pump();
    ASSERT_EQ(other.GetSafeHwnd(), ::GetFocus());
    const CRect bar = popup->GetTearOffRect();
    ctltest::MouseDown(*popup, bar.CenterPoint());
    const CPoint leave = ctltest::ToScreen(*popup, bar.CenterPoint() + CSize(0, 40));
    // Distance from the point of the tear-off to the release. The bar is expected to end up here,
    // not where it first appeared.
    const CSize drag(230, 150);
    // Out of the bar (the tear-off), on in two steps, and released there.
    TavMouseInput(MOUSEEVENTF_MOVE, leave.x, leave.y);
    TavMouseInput(MOUSEEVENTF_MOVE, leave.x + 100, leave.y + 20);
    TavMouseInput(MOUSEEVENTF_MOVE, leave.x + drag.cx, leave.y + drag.cy);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, leave.x + drag.cx, leave.y + drag.cy);
    // Moves after the release no longer carry the bar.
    TavMouseInput(MOUSEEVENTF_MOVE, leave.x + 400, leave.y + 300);
    ctltest::Pump();
    CRuzaBaseControlBar* torn = frame.GetControlBar(kTearOffId);
    ASSERT_NE(nullptr, torn);
    // The floating window around the bar is what the drag moves, so its rectangle is the one to
    // compare.
    CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(torn->GetParentMiniFrame(TRUE));
    ASSERT_NE(nullptr, miniFrame);
    CRect placed;
    miniFrame->GetWindowRect(&placed);
    // With the tear-off at (300, 250) the release is at (530, 400). For a frame 120 wide the
    // corner is then at (530 - 60, 400 - 5) = (470, 395). The later move to leave + (400, 300)
    // must not show in the result.
    EXPECT_EQ(leave + drag - CSize(placed.Width() / 2, 5), placed.TopLeft())
        << "the pointer stays in the middle of the caption, 5 pixels below the top";
    EXPECT_FALSE(miniFrame->IsInDragMode());
    EXPECT_EQ(NULL, ::GetCapture());
    EXPECT_FALSE(::IsWindow(m_popup)) << "the menu closes once the bar is placed";
    EXPECT_EQ(frame.GetSafeHwnd(), ::GetFocus()) << "the bar's frame takes the focus";
    other.DestroyWindow();
}

// Escape or a right-button press during the drag that tears a menu off
// cancels the tear-off: the new bar goes and the menu comes back.
TEST_F(PopupTearOffTest, EscapeOrARightClickCancelsTheTearOffAndBringsTheMenuBack) {
    // Both ways of cancelling run through the same steps, in one test and with the same button, so
    // the second round also shows that the first one left nothing behind.
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "escape" : "right button");
        CRuzaPopupMenu* popup = OpenTearOffMenu();
        ASSERT_NE(nullptr, popup);
        const CRect bar = popup->GetTearOffRect();
        ctltest::MouseDown(*popup, bar.CenterPoint());
        const CPoint leave = ctltest::ToScreen(*popup, bar.CenterPoint() + CSize(0, 40));
        TavMouseInput(MOUSEEVENTF_MOVE, leave.x, leave.y);
        TavMouseInput(MOUSEEVENTF_MOVE, leave.x + 50, leave.y + 60);
        if (escape) {
            // Queued like the mouse input: the drag loop has to read the key itself, as the left
            // button is still held.
            TavKeyInput(VK_ESCAPE, TRUE);
            TavKeyInput(VK_ESCAPE, FALSE);
        } else {
            TavMouseInput(MOUSEEVENTF_RIGHTDOWN, leave.x + 50, leave.y + 60);
            TavMouseInput(MOUSEEVENTF_RIGHTUP, leave.x + 50, leave.y + 60);
        }
        // Comes after the cancellation, when there must be nothing left that could follow the
        // pointer.
        TavMouseInput(MOUSEEVENTF_MOVE, leave.x + 300, leave.y + 200);
        ctltest::Pump();
        // The frame agreed to the tear-off before the cancel, so it was asked once and the bar did
        // exist for a time.
        EXPECT_EQ(1, frame.asked);
        EXPECT_EQ(nullptr, frame.GetControlBar(kTearOffId)) << "the torn-off bar is gone";
        EXPECT_TRUE(frame.GetFrameImpl().GetTearOffBars().IsEmpty());
        ASSERT_TRUE(::IsWindow(m_popup)) << "the menu stays";
        // The menu was hidden during the drag and not destroyed, which makes it possible to bring
        // it back.
        EXPECT_TRUE(::IsWindowVisible(m_popup)) << "and is shown again";
        EXPECT_EQ(NULL, ::GetCapture());
        // The left button was pressed and not yet released when the drag was cancelled. The
        // release is made up for here, so the next round starts with the button up.
        ctltest::MouseUp(frame, CPoint(10, 10));
        ::DestroyWindow(m_popup);
        ctltest::Pump();
        // The button is used again in the second round and must not refer to the menu destroyed
        // above.
        item.SetPopup(NULL);
        frame.asked = 0;
    }
}

// The drag that tears a menu off only moves the new bar's frame: released
// at the frame's top edge, where a floating bar dragged by its caption
// would dock, the bar still floats.
TEST_F(PopupTearOffTest, TheTearOffDragMovesTheBarWithoutDockingIt) {
    // Docking is allowed on all four sides, so a bar that stays floating does so because of the
    // kind of drag.
    frame.EnableDocking(CBRS_ALIGN_ANY);
    frame.RecalcLayout();
    // A static of the docking code; it is put back before the first assertion that could end the
    // test.
    const UINT savedDelay = CRuzaDockManager::m_nToolbarDockDelay;
    CRuzaDockManager::m_nToolbarDockDelay = 0;  // would dock without resting
    CRuzaPopupMenu* popup = OpenTearOffMenu();
    ASSERT_NE(nullptr, popup);
    const CRect bar = popup->GetTearOffRect();
    ctltest::MouseDown(*popup, bar.CenterPoint());
    const CPoint leave = ctltest::ToScreen(*popup, bar.CenterPoint() + CSize(0, 40));
    CPoint top(0, 0);
    frame.ClientToScreen(&top);
    // Five pixels above the client area and 200 from its left: a place where a floating bar would
    // be taken for docking.
    const CPoint edge(top.x + 200, top.y - 5);
    TavMouseInput(MOUSEEVENTF_MOVE, leave.x, leave.y);
    // Ten equal steps to the edge, as a hand would move. A single jump might pass over the
    // positions at which docking is decided.
    for (int i = 1; i <= 10; ++i)
        TavMouseInput(MOUSEEVENTF_MOVE, leave.x + (edge.x - leave.x) * i / 10, leave.y + (edge.y - leave.y) * i / 10);
    // One more move along the edge, so the bar is seen to be near it more than once before the
    // release.
    TavMouseInput(MOUSEEVENTF_MOVE, edge.x + 10, edge.y);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, edge.x + 10, edge.y);
    ctltest::Pump();
    CRuzaDockManager::m_nToolbarDockDelay = savedDelay;
    auto* torn = DYNAMIC_DOWNCAST(CRuzaControlBar, frame.GetControlBar(kTearOffId));
    ASSERT_NE(nullptr, torn);
    CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(torn->GetParentMiniFrame(TRUE));
    ASSERT_NE(nullptr, miniFrame) << "still floating";
    // It sits in a floating frame and in no dock bar; both are asked, so a bar that is halfway
    // docked would be noticed.
    EXPECT_EQ(nullptr, torn->GetParentDockBar());
    CRect placed;
    miniFrame->GetWindowRect(&placed);
    // The release was at edge + (10, 0). From there it is half the width to the left and 5 up, the
    // same rule as for a drop in the open.
    EXPECT_EQ(edge + CSize(10, 0) - CSize(placed.Width() / 2, 5), placed.TopLeft()) << "where it was dropped";
    EXPECT_EQ(NULL, ::GetCapture());
    EXPECT_FALSE(::IsWindow(m_popup)) << "the menu closes";
}

TEST_F(PopupTearOffTest, RefusedTearOffLeavesTheMenuOpen) {
    frame.refuseTearOff = TRUE;
    CRuzaPopupMenu* popup = OpenTearOffMenu();
    ASSERT_NE(nullptr, popup);
    const CRect bar = popup->GetTearOffRect();
    ctltest::MouseDown(*popup, bar.CenterPoint());
    // Sent directly and not queued: after a refusal no drag loop starts, so move and release
    // arrive as ordinary messages.
    ctltest::MouseMove(*popup, bar.CenterPoint() + CSize(0, 40));
    ctltest::MouseUp(*popup, bar.CenterPoint() + CSize(0, 40));
    // Leaving the bar asks once; the release afterwards does not ask again.
    EXPECT_EQ(1, frame.asked);
    EXPECT_EQ(nullptr, frame.GetControlBar(kTearOffId));
    EXPECT_TRUE(::IsWindow(m_popup));
    // Without a tear-off id there is no bar to tear.
    item.SetTearOff(0);
    // An id of 0 means that the menu cannot be torn off, and TearOff answers FALSE for it.
    EXPECT_FALSE(popup->TearOff(CPoint(5, 5)));
}

}  // namespace

namespace {

TEST_F(PopupShadowTest, ShadowWindowFollowsItsOwnerBesideAndBelow) {
    // The shadow window is a layered one, so there is nothing to test on a system without them.
    if (!GetGlobalData().HasLayeredWindows()) GTEST_SKIP() << "no layered windows";
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), _T("owner"), WS_POPUP | WS_VISIBLE, 200, 200, 100, 80,
                               ground.GetSafeHwnd(), nullptr));
    // The depth is given as -5 and reported as 5: the sign is dropped.
    CRuzaShadowWnd shadow(&owner, -5);
    ASSERT_TRUE(shadow.Create());
    EXPECT_EQ(5, shadow.GetDepth());
    // The scale runs from 255, a shadow at full strength, down to 0, where it cannot be seen.
    EXPECT_EQ(255, shadow.GetTransparency());
    shadow.Repos();
    ctltest::Pump();
    CRect rect;
    shadow.GetWindowRect(&rect);
    // The owner covers (200, 200) to (300, 280). The shadow has the same size and is moved by its
    // depth of 5 to the right and down, so strips 5 wide remain visible.
    EXPECT_EQ(CRect(205, 205, 305, 285), rect);
    EXPECT_TRUE(shadow.IsWindowVisible());
    // The owner stays on top; beside it the ground is darker.
    const COLORREF beside = TavGetScreenPixel(302, 240);
    // x = 302 is past the owner, which ends at 300, and before the end of the shadow at 305.
    EXPECT_LT(GetGValue(beside), GetGValue(kGround));
    // Moving the owner does not move the shadow by itself; Repos reads the new rectangle and
    // follows.
    owner.MoveWindow(250, 210, 100, 80);
    shadow.Repos();
    shadow.GetWindowRect(&rect);
    EXPECT_EQ(CRect(255, 215, 355, 295), rect);
    shadow.SetTransparency(0);
    ctltest::Pump();
    // (352, 250) lies in the strip beside the moved owner, between 350 and 355, so it would be
    // dark if the shadow still showed.
    EXPECT_EQ(kGround, TavGetScreenPixel(352, 250)) << "fully transparent";
    shadow.DestroyWindow();
    owner.DestroyWindow();
}

}  // namespace

namespace {

TEST_F(PopupTearOffTest, CtrlDownExpandsAPersonalisedMenuInPlace) {
    // These two switches are static, and this fixture does not save them, so the test does it
    // itself.
    const BOOL showAll = CRuzaMenuBar::IsShowAllCommands();
    const BOOL recentlyUsed = CRuzaMenuBar::IsRecentlyUsedMenus();
    // Together these settings produce a personalised menu: rarely used commands are left out, and
    // an item at the end shows them.
    CRuzaMenuBar::SetShowAllCommands(FALSE);
    CRuzaMenuBar::SetRecentlyUsedMenus(TRUE);
    // Exactly one of the four commands counts as always shown; the other three have no use
    // recorded and are hidden.
    CRuzaToolBar::AddAlwaysShownCommand(3001);
    HMENU menu = ::CreatePopupMenu();
    for (UINT id = 3001; id <= 3004; ++id) ::AppendMenu(menu, MF_STRING, id, _T("Command"));
    // No tear-off bar here, so the menu consists of its commands alone.
    item.SetTearOff(0);
    auto* popup = new CRuzaPopupMenu;
    popup->m_pParentBtn = &item;
    ASSERT_TRUE(popup->Create(&frame, 200, 200, menu, FALSE, TRUE));
    item.SetPopup(popup);
    m_popup = popup->GetSafeHwnd();
    ctltest::Pump();
    // The pointer is used again after the menu has expanded: the same bar is filled anew, and the
    // popup is not replaced by another one.
    CRuzaPopupMenuBar* bar = popup->GetMenuBar();
    ASSERT_FALSE(bar->AreAllCommandsShown()) << "rarely used commands are hidden";
    // The one command that is always shown and the show-all item.
    ASSERT_EQ(2, bar->GetCount());
    EXPECT_TRUE(bar->GetButton(1)->IsKindOf(RUNTIME_CLASS(CRuzaShowAllButton))) << "the show-all item ends the menu";
    const CPoint where = popup->GetLocation();

    // Ctrl is held down around the Down key. The two keys mean "expand"; Down alone would move the
    // selection.
    TavKeyInput(VK_CONTROL, TRUE);
    ctltest::Key(VK_DOWN);
    TavKeyInput(VK_CONTROL, FALSE);
    ctltest::Pump();
    ASSERT_TRUE(::IsWindow(m_popup));
    // Expanding sets the switch for the process, so menus opened later show their commands too.
    // This is why it is put back at the end.
    EXPECT_TRUE(CRuzaMenuBar::IsShowAllCommands());
    EXPECT_EQ(4, bar->GetCount()) << "every command, no show-all item";
    EXPECT_TRUE(bar->AreAllCommandsShown());
    EXPECT_EQ(where, popup->GetLocation()) << "at its first place";
    EXPECT_TRUE(popup->IsWindowVisible());
    // Now Ctrl+Down only moves the selection.
    TavKeyInput(VK_CONTROL, TRUE);
    ctltest::Key(VK_DOWN);
    TavKeyInput(VK_CONTROL, FALSE);
    // With nothing hidden there is nothing to expand: the number of items is the same as before.
    EXPECT_EQ(4, bar->GetCount());

    ::DestroyWindow(m_popup);
    CRuzaMenuBar::SetShowAllCommands(showAll);
    CRuzaMenuBar::SetRecentlyUsedMenus(recentlyUsed);
}

}  // namespace

namespace {

TEST_F(PopupMenuTest, PaintingLeavesTheDCAsItFoundIt) {
    // The height limit, the gripper and the logo area are all switched on, so that painting goes
    // through as many parts of the menu as possible.
    CRuzaPopupMenu* popup = Open(200, 200, MakeMenu(30), [](CRuzaPopupMenu& p) {
        p.SetMaxHeight(150);
        p.EnableResize(CSize(60, 40));
    });
    ASSERT_NE(nullptr, popup);
    popup->SetLogoArea(12, 0);
    CClientDC screen(popup);
    // A memory context makes it possible to choose the starting state and to look at it again
    // afterwards.
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    CBitmap canvas;
    ASSERT_TRUE(canvas.CreateCompatibleBitmap(&screen, 400, 400));
    CBitmap* oldBitmap = dc.SelectObject(&canvas);
    // Unusual values for pen, brush, colours and mode: a painter that resets them to the defaults
    // instead of to what it found is caught.
    CPen pen(PS_SOLID, 3, RGB(1, 2, 3));
    CBrush brush(RGB(4, 5, 6));
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    dc.SetTextColor(RGB(7, 8, 9));
    dc.SetBkColor(RGB(10, 11, 12));
    dc.SetBkMode(OPAQUE);
    dc.SetROP2(R2_XORPEN);
    // No font is selected here, so the one that happens to be current is noted and has to be
    // current again later.
    const HGDIOBJ font = ::GetCurrentObject(dc.GetSafeHdc(), OBJ_FONT);
    popup->DoPaint(&dc);
    EXPECT_EQ(pen.GetSafeHandle(), ::GetCurrentObject(dc.GetSafeHdc(), OBJ_PEN));
    EXPECT_EQ(brush.GetSafeHandle(), ::GetCurrentObject(dc.GetSafeHdc(), OBJ_BRUSH));
    EXPECT_EQ(font, ::GetCurrentObject(dc.GetSafeHdc(), OBJ_FONT));
    EXPECT_EQ(RGB(7, 8, 9), dc.GetTextColor());
    EXPECT_EQ(RGB(10, 11, 12), dc.GetBkColor());
    EXPECT_EQ(OPAQUE, dc.GetBkMode());
    EXPECT_EQ(R2_XORPEN, dc.GetROP2());
    // A painter that shifts the origin for one of the parts has to shift it back.
    EXPECT_EQ(CPoint(0, 0), dc.GetViewportOrg());
    // The original objects go back in first. The pen, the brush and the bitmap are destroyed
    // before the context, and an object still selected into a context must not be deleted.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldBitmap);
}

}  // namespace

namespace {

TEST_F(PopupShadowTest, AMenuThatGrowsWhileShownShadowsTheGroundBesideItsNewEdge) {
    CRuzaPopupMenu* popup = Open(200, 200, MakeMenu(6), nullptr, &ground);
    ASSERT_NE(nullptr, popup);
    popup->UpdateWindow();
    // The size before growing is the reference for the blue strip and for the new width.
    const CRect before = WindowRect(popup);
    // Blue ground just right of the menu, under where its edge will be.
    CBrush blue;
    blue.CreateSolidBrush(RGB(0, 0, 200));
    CWnd strip;
    // Starts 2 pixels right of the window and is 60 wide, enough to lie under the new edge after
    // the menu has grown by 20.
    ASSERT_TRUE(strip.CreateEx(0, AfxRegisterWndClass(0, NULL, (HBRUSH)blue.GetSafeHandle()), _T("strip"),
                               WS_POPUP | WS_VISIBLE, before.right + 2, before.top, 60, before.Height() + 40,
                               ground.GetSafeHwnd(), nullptr));
    // The blue has to be on the screen before the menu captures its new shadow.
    strip.UpdateWindow();
    // The strip was opened later and may cover the menu, so the menu is brought to the top. Size
    // and position stay as they are because of the two flags, which also make the -1 values
    // irrelevant.
    popup->SetWindowPos(&CWnd::wndTop, -1, -1, -1, -1, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    // The logo area is the means by which the menu grows while it is shown: its width is added to
    // the menu.
    popup->SetLogoArea(20, 0);
    popup->UpdateWindow();
    const CRect after = WindowRect(popup);
    ASSERT_EQ(before.Width() + 20, after.Width());
    const int d = popup->GetShadowDepth();
    // If the window ended at 300 with a depth of 5, it now ends at 320 and the probe is at 316,
    // over the blue that starts at 302.
    const COLORREF pixel = TavGetScreenPixel(after.right - d + 1, after.CenterPoint().y);
    EXPECT_LT(GetGValue(pixel), 40) << "the blue ground now under the edge, not the green it left";
    EXPECT_GT(GetBValue(pixel), 60);
    strip.DestroyWindow();
}

TEST_F(PopupShadowTest, RightToLeftShadowDarkensTheGroundLeftOfAndBelowTheMenu) {
    CWnd rtl;
    // Covers the same area as the ground and has the same colour, so the shaded pixels can be
    // judged by the same limits. It is mirrored, and the popup takes that over.
    ASSERT_TRUE(rtl.CreateEx(WS_EX_LAYOUTRTL, AfxRegisterWndClass(0, NULL, (HBRUSH)m_brush.GetSafeHandle()), _T("rtl"),
                             WS_POPUP | WS_VISIBLE, 0, 0, 700, 600, nullptr, nullptr));
    rtl.UpdateWindow();
    CRuzaPopupMenu* popup = Open(450, 200, MakeMenu(6), nullptr, &rtl);
    ASSERT_NE(nullptr, popup);
    ASSERT_TRUE(popup->GetExStyle() & WS_EX_LAYOUTRTL);
    popup->UpdateWindow();
    const int d = popup->GetShadowDepth();
    // The probes tell the outer column from the one next to the menu and look one pixel into the
    // strips, which needs a shadow of at least three pixels.
    ASSERT_GT(d, 2);
    const CRect window = WindowRect(popup);
    // The mirrored form of the usual calculation: the shadow is taken off on the left and at the
    // bottom, and the right edges coincide.
    const CRect menu(window.left + d, window.top, window.right, window.bottom - d);
    // Darker is a shaded ground, Ground the colour exactly as it was, and Menu neither of these.
    enum class Want { Darker, Ground, Menu };
    struct Probe {
        const char* name;
        CPoint at;
        Want want;
    };
    // The shadow is cast down and to the left. The corners farthest from that direction, at the
    // top of the left strip and at the right end of the bottom strip, therefore still show the
    // plain ground, while the corner where both strips meet is shaded.
    const Probe probes[] = {
        {"left strip, beside the menu", CPoint(menu.left - 1, menu.CenterPoint().y), Want::Darker},
        {"left strip, outer column", CPoint(window.left, menu.CenterPoint().y), Want::Darker},
        {"bottom strip", CPoint(menu.CenterPoint().x, menu.bottom + 1), Want::Darker},
        {"bottom strip, under the left strip", CPoint(menu.left - 1, menu.bottom + 1), Want::Darker},
        {"left strip's top corner", CPoint(window.left, menu.top), Want::Ground},
        {"bottom strip's right corner", CPoint(menu.right - 1, window.bottom - 1), Want::Ground},
        {"right of the menu", CPoint(window.right, menu.CenterPoint().y), Want::Ground},
        {"the menu's right edge", CPoint(menu.right - 1, menu.CenterPoint().y), Want::Menu},
        {"the menu's middle", menu.CenterPoint(), Want::Menu},
    };
    for (const Probe& p : probes) {
        const COLORREF pixel = TavGetScreenPixel(p.at.x, p.at.y);
        switch (p.want) {
        case Want::Darker:
            // Hardly any red, and a green between 60 and 200: the ground, shaded but still
            // recognisable.
            EXPECT_LT(GetRValue(pixel), 40) << p.name;
            EXPECT_LT(GetGValue(pixel), GetGValue(kGround)) << p.name;
            EXPECT_GT(GetGValue(pixel), 60) << p.name;
            break;
        case Want::Ground: EXPECT_EQ(kGround, pixel) << p.name; break;
        case Want::Menu:
            // Neither the ground nor a shaded ground: the menu's own colours.
            EXPECT_FALSE(GetRValue(pixel) < 40 && GetBValue(pixel) < 40 && GetGValue(pixel) > 60) << p.name;
            break;
        }
    }
    // The shadow fades outwards: darker next to the menu than at its edge.
    EXPECT_LT(GetGValue(TavGetScreenPixel(menu.left - 1, menu.CenterPoint().y)),
              GetGValue(TavGetScreenPixel(window.left, menu.CenterPoint().y)));
    // A repaint from the saved strips shows the same shadow.
    const COLORREF before = TavGetScreenPixel(menu.left - 1, menu.CenterPoint().y);
    // Shading the screen again would make the pixel darker than before; with the saved strips it
    // has to come out the same.
    popup->Invalidate();
    popup->UpdateWindow();
    EXPECT_EQ(before, TavGetScreenPixel(menu.left - 1, menu.CenterPoint().y));
    // The popup first, then the window it was opened from.
    popup->DestroyWindow();
    rtl.DestroyWindow();
}

}  // namespace

// The dialog code holds one active popup. A popup enters itself there when it is shown from a
// dialog, and when it closes it clears the entry if it is its own.
TEST_F(PopupMenuTest, TheDialogAPopupIsShownFromKnowsItUntilItCloses) {
    // A modeless dialog of the layer, from an in-memory template.
    alignas(4) WORD words[32] = {};
    // The array is aligned to four bytes as a dialog template requires. The zeros after the header
    // mean no controls, no menu, the standard window class and an empty title.
    auto* t = reinterpret_cast<DLGTEMPLATE*>(words);
    t->style = WS_POPUP | WS_VISIBLE;
    t->cx = 200;
    t->cy = 120;
    CRuzaDialog dialog(130);
    ASSERT_TRUE(dialog.CreateIndirect(t, &frame));
    // The dialog, not the frame, is the parent, and this is what makes the popup known to the
    // dialog.
    CRuzaPopupMenu* first = Open(220, 160, MakeMenu(3), nullptr, &dialog);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, CRuzaDlgImpl::GetActiveMenu());
    // A popup shown from another window leaves the dialog's entry alone
    // when it closes.
    CRuzaPopupMenu* other = Open(260, 200, MakeMenu(2));
    ASSERT_NE(nullptr, other);
    // Closed alone and while the first popup is still open, so a careless clearing of the entry
    // would show in the next check.
    other->CloseMenu(FALSE);
    ctltest::Pump();
    EXPECT_EQ(first, CRuzaDlgImpl::GetActiveMenu());
    first->CloseMenu(FALSE);
    ctltest::Pump();
    // Now the popup that had entered itself closes, and no pointer to it may remain.
    EXPECT_EQ(nullptr, CRuzaDlgImpl::GetActiveMenu());
    dialog.DestroyWindow();
}

namespace {
// Lets a test set the floating state directly, without a floating frame around the menu bar.
class CFloatingTestMenuBar : public CRuzaMenuBar {
public:
    void SetFloating(BOOL floating) { m_bFloating = floating; }
};
}  // namespace

TEST_F(PopupMenuTest, AFloatingMenuBarsFirstRowOpensItsMenusAbove) {
    CFloatingTestMenuBar bar;
    ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE802));
    ::MoveWindow(bar.GetSafeHwnd(), 0, 200, 300, 60, TRUE);
    CRuzaToolbarMenuButton* titles[4];
    for (int i = 0; i < 4; ++i) {
        titles[i] = new CRuzaToolbarMenuButton(0, NULL, -1, _T("&Title"));
        titles[i]->m_bText = TRUE;
        // -1 appends at the end, and the position returned has to be the loop index.
        ASSERT_EQ(bar.InsertButtonObject(titles[i], -1), i);
    }
    bar.AdjustLocations();
    titles[2]->m_bWrap = TRUE;  // rows: titles 0, 1 and 2 | title 3
    bar.SetFloating(TRUE);
    ASSERT_EQ(bar.GetFloatPopupDirection(titles[1]), 2);
    // Placed by hand, after the layout has run, so the expected position can be worked out from a
    // known height of 20.
    titles[1]->m_rect = CRect(60, 0, 110, 20);
    CRect button = titles[1]->m_rect;
    // Works on a copy: the rectangle in the button stays in bar coordinates, and the copy gives
    // the screen point.
    bar.ClientToScreen(&button);
    // Opened at the lower left corner of the title, as for a menu that drops down. The popup
    // itself has to find out that it belongs above.
    CRuzaPopupMenu* popup = Open(button.left, button.bottom, MakeMenu(3),
                                 [&](CRuzaPopupMenu& p) { p.m_pParentBtn = titles[1]; });
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ(popup->GetDropDirection(), CRuzaPopupMenu::DropDirection::Top);
    // For a title from 300 to 320 on the screen and a menu 66 high, the top comes to 320 - 66 - 20
    // + 1 = 235. The menu ends at 301 and so overlaps the title by one pixel.
    const CRect window = WindowRect(popup);
    // Its bottom edge meets the title's top: y - height - button height + 1.
    EXPECT_EQ(window.top, button.bottom - popup->GetFinalSize().cy - button.Height() + 1);
    // The link was made by hand and the title does not know about it, so it is undone before the
    // menu and the bar go.
    popup->m_pParentBtn = NULL;
    popup->CloseMenu(FALSE);
    ctltest::Pump();
    bar.DestroyWindow();
}

namespace {

// The menu waiting on a window opened from it (the frames ask for it while
// the ribbon's mini toolbar exists): walked from the active menu outwards.
TEST_F(PopupMenuTest, TheMenuWithAPendingChildIsFoundOnlyWhileAMiniToolbarExists) {
    CRuzaPopupMenu* parent = Open(200, 200, MakeMenu(3));
    ASSERT_NE(nullptr, parent);
    CRuzaToolbarMenuButton* item = parent->GetMenuItem(0);
    ASSERT_NE(nullptr, item);
    // A chain of two menus, linked by hand through the first item of the parent.
    CRuzaPopupMenu* sub = Open(320, 220, MakeMenu(2), [&](CRuzaPopupMenu& p) { p.m_pParentBtn = item; },
                               parent->GetMenuBar());
    ASSERT_NE(nullptr, sub);
    ASSERT_EQ(parent, sub->GetParentPopupMenu());
    CWnd child, gone;
    for (CWnd* w : {&child, &gone})
        ASSERT_TRUE(w->CreateEx(0, AfxRegisterWndClass(0), _T("child"), WS_POPUP, 0, 0, 20, 20, nullptr, nullptr));
    // The number is kept after the window is destroyed, which gives a handle that is not NULL but
    // no longer names a window.
    const HWND goneHwnd = gone.GetSafeHwnd();
    gone.DestroyWindow();

    // Tells which of the two menus holds the handle of the waiting window in a given row.
    enum Holder { None, Parent, Sub, Both };
    struct Case {
        const char* name;
        BOOL miniToolbar;
        Holder holder;
        HWND window;
        CRuzaPopupMenu* expected;
    };
    // Two conditions have to be met: a mini toolbar exists, and a menu in the chain holds the
    // handle of a window that still exists. When both menus qualify the innermost wins, because
    // the search starts from the active menu and goes outwards.
    const Case cases[] = {
        {"no mini toolbar", FALSE, Parent, child.GetSafeHwnd(), nullptr},
        {"the parent waits", TRUE, Parent, child.GetSafeHwnd(), parent},
        {"the sub-menu waits", TRUE, Sub, child.GetSafeHwnd(), sub},
        {"both wait: the innermost", TRUE, Both, child.GetSafeHwnd(), sub},
        {"nobody waits", TRUE, None, child.GetSafeHwnd(), nullptr},
        {"the child window is gone", TRUE, Parent, goneHwnd, nullptr},
    };
    for (const Case& c : cases) {
        // The starting point of the search, set again for each row so that no row depends on the
        // one before.
        CRuzaPopupMenu::m_pActivePopupMenu = sub;
        // Both menus are written in each row, with NULL for the one that does not wait, so nothing
        // is carried over.
        parent->m_hwndConnectedFloaty = c.holder == Parent || c.holder == Both ? c.window : NULL;
        sub->m_hwndConnectedFloaty = c.holder == Sub || c.holder == Both ? c.window : NULL;
        // Exists for the length of one row and is destroyed at its end; its mere existence
        // matters, as it is not given a window.
        std::unique_ptr<CRuzaRibbonFloaty> floaty(c.miniToolbar ? new CRuzaRibbonFloaty : nullptr);
        EXPECT_EQ(c.expected, CRuzaPopupMenu::GetMenuWithPendingChild()) << c.name;
    }
    EXPECT_EQ(nullptr, CRuzaRibbonFloaty::GetActive()) << "the mini toolbar that went is forgotten";
    // Cleared before the child window is destroyed and the menus close in TearDown.
    parent->m_hwndConnectedFloaty = sub->m_hwndConnectedFloaty = NULL;
    // The item never opened this sub-menu, so it cannot unlink it when the
    // parent menu and its items go first: undo the hand-made link.
    sub->m_pParentBtn = nullptr;
    child.DestroyWindow();
}

TEST_F(PopupMenuTest, ANewMiniToolbarClosesTheOneThatExists) {
    auto* first = new CRuzaRibbonFloaty;
    // Both properties hold from construction on, before there is a window.
    EXPECT_TRUE(first->IsFloatyMode());
    EXPECT_TRUE(first->IsAnimationDisabled());
    ASSERT_TRUE(first->Create(&frame, 200, 200, MakeMenu(2), FALSE, TRUE));
    // The constructor of the second mini toolbar ends the first, so the first can be asked about
    // only through its handle after that.
    const HWND firstHwnd = first->GetSafeHwnd();
    EXPECT_EQ(first, CRuzaRibbonFloaty::GetActive());
    // Constructing the object is enough: the existing mini toolbar closes although this one has no
    // window yet.
    CRuzaRibbonFloaty second;
    EXPECT_FALSE(::IsWindow(firstHwnd));
    EXPECT_EQ(&second, CRuzaRibbonFloaty::GetActive());
}

// A popup opened from an element of the mini toolbar leaves the mini
// toolbar open when it closes, unless that one is shown with a context menu.
TEST_F(PopupMenuTest, AnElementsPopupClosesTheMiniToolbarOnlyInContextMenuMode) {
    // Both modes run through the same steps; the mode set on the mini toolbar decides whether it
    // survives its popup.
    for (BOOL contextMenuMode : {FALSE, TRUE}) {
        auto* floaty = new CRuzaRibbonFloaty;
        floaty->SetContextMenuMode(contextMenuMode);
        ASSERT_TRUE(floaty->Create(&frame, 150, 150, MakeMenu(2), FALSE, TRUE));
        const HWND floatyHwnd = floaty->GetSafeHwnd();
        m_opened.push_back(floatyHwnd);
        CRuzaRibbonPanelMenuBar bar;
        // The bar is a child of the mini toolbar, which gives the element below a place in the
        // chain of menus.
        ASSERT_TRUE(bar.Create(floaty, WS_CHILD | CBRS_TOP, 2));
        struct CElement : CRuzaBaseRibbonElement {
        } element;
        // From the element to the bar and from the bar to its window: this is the path on which
        // the popup finds its parent menu, as the assertion on GetParentPopupMenu confirms.
        element.SetParentMenu(&bar);
        CRuzaPopupMenu* popup = Open(400, 300, MakeMenu(2), [&](CRuzaPopupMenu& p) { p.SetParentRibbonElement(&element); });
        ASSERT_NE(nullptr, popup);
        ASSERT_EQ(floaty, popup->GetParentPopupMenu());
        ::SetCursorPos(600, 500);  // away from the mini toolbar
        // The popup is destroyed without CloseMenu, so it is free to take its parent along, as a
        // sub-menu does after a command.
        popup->DestroyWindow();
        ctltest::Pump();
        // Expected to be alive in the following mode and gone in context-menu mode, hence the
        // negation.
        EXPECT_EQ(!contextMenuMode, ::IsWindow(floatyHwnd)) << (contextMenuMode ? "context-menu mode" : "following");
        // In context-menu mode the mini toolbar has gone by itself; in the other mode it has to be
        // removed before the next round creates another one.
        if (::IsWindow(floatyHwnd)) {
            bar.DestroyWindow();
            ::DestroyWindow(floatyHwnd);
        }
        ctltest::Pump();
    }
    EXPECT_EQ(nullptr, CRuzaRibbonFloaty::GetActive());
}

}  // namespace

namespace {

// Tools menus with the user-tools placeholder: the tools take its place
// between separators; a menu in customization mode keeps the placeholders.
TEST_F(PopupMenuTest, UserToolsReplaceTheirPlaceholder) {
    // The placeholder has an id outside the range of the tools. The range holds ten ids, 0x8200 to
    // 0x8209.
    constexpr UINT kToolsEntry = 0x8100, kFirstTool = 0x8200;
    // The manager registers itself as the current one on construction, which is how the menus find
    // it without being told.
    auto manager = std::make_unique<CRuzaUserToolsManager>(kToolsEntry, kFirstTool, kFirstTool + 9);
    ASSERT_EQ(manager.get(), GetUserToolsManager());
    // Builds a menu from a list of ids in which 0 stands for a separator, the same notation that
    // ItemIds returns.
    auto items = [](std::initializer_list<UINT> ids) {
        HMENU menu = ::CreatePopupMenu();
        for (UINT id : ids) ::AppendMenu(menu, id == 0 ? MF_SEPARATOR : MF_STRING, id, id == 0 ? NULL : _T("Item"));
        return menu;
    };
    const UINT a = kFirstCommand, b = kFirstCommand + 1;
    CRuzaPopupMenu* popup = Open(200, 200, items({a, kToolsEntry, b}));
    ASSERT_NE(nullptr, popup);
    // With no tools defined the placeholder is removed, and no separators are added around the
    // gap.
    EXPECT_EQ((std::vector<UINT>{a, b}), ItemIds(popup)) << "no tools: the placeholder goes";
    popup->DestroyWindow();

    CRuzaUserTool* alpha = manager->CreateNewTool();
    alpha->m_strLabel = _T("Alpha");
    CRuzaUserTool* beta = manager->CreateNewTool();
    beta->m_strLabel = _T("Beta");
    // The ids are given out by the manager and read back here, so the test does not assume which
    // ones it chose.
    const UINT ta = alpha->GetCommandId(), tb = beta->GetCommandId();
    struct Case {
        std::initializer_list<UINT> menu;
        std::vector<UINT> expected;
    };
    // The tools are set off by separators from whatever stands next to them. A separator is added
    // where there is none, an existing one is used and not doubled, and at the end of the menu
    // none follows the tools.
    const Case cases[] = {
        {{a, kToolsEntry, b}, {a, 0, ta, tb, 0, b}},
        {{a, 0, kToolsEntry, 0, b}, {a, 0, ta, tb, 0, b}},
        // The placeholder last, after a separator (a tools menu's usual end).
        {{a, 0, kToolsEntry}, {a, 0, ta, tb}},
        {{a, kToolsEntry}, {a, 0, ta, tb}},
    };
    for (const Case& c : cases) {
        popup = Open(200, 200, items(c.menu));
        ASSERT_NE(nullptr, popup);
        EXPECT_EQ(c.expected, ItemIds(popup)) << c.menu.size() << " items";
        // The texts are compared just when the layout is right; otherwise the positions below
        // could point at other items or past the end.
        if (ItemIds(popup) == c.expected) {
            // Counted from the end: two tools, a separator and the last command make 4, and tools
            // at the end make 2. In a list of six that is position 2, and in a list of four also
            // 2.
            const int first = (int)c.expected.size() - (c.expected.back() == b ? 4 : 2);
            EXPECT_EQ(CString(_T("Alpha")), popup->GetMenuBar()->GetButtonText(first));
            EXPECT_EQ(CString(_T("Beta")), popup->GetMenuBar()->GetButtonText(first + 1));
        }
        popup->DestroyWindow();
    }

    CRecentFileList list(0, _T("Recent File List"), _T("File%d"), 4);
    list.m_arrNames[0] = _T("/tmp/papers/a.pdf");
    theApp.m_pRecentFileList = &list;
    // The mode is static and matters while the menus are filled. It is switched on around the two
    // Open calls and off again before the first assertion.
    CRuzaToolBar::SetCustomizeMode(TRUE);
    popup = Open(200, 200, items({a, kToolsEntry, b}));
    CRuzaPopupMenu* files = Open(200, 200, MakeFileMenu());
    CRuzaToolBar::SetCustomizeMode(FALSE);
    theApp.m_pRecentFileList = NULL;
    ASSERT_NE(nullptr, popup);
    ASSERT_NE(nullptr, files);
    EXPECT_EQ((std::vector<UINT>{a, kToolsEntry, b}), ItemIds(popup));
    // There is a file in the list, yet the placeholder stays: in customization mode the menu shows
    // its own items and not what stands for them.
    EXPECT_EQ((std::vector<UINT>{kFirstCommand, 0, 0xE110, 0, kFirstCommand + 1}), ItemIds(files));
}

}  // namespace
namespace {

// A fading menu has its full size from the start and shows the screen under
// it blended with the finished menu, ten percent more of the menu a tick.
TEST_F(PopupShadowTest, AFadingMenuBlendsTheScreenUnderItWithTheMenu) {
    CRuzaPopupMenu::SetAnimationType(CRuzaPopupMenu::FADE);
    CRuzaPopupMenu* popup = Open(200, 200, MakeMenu(6), nullptr, &ground);
    ASSERT_NE(nullptr, popup);
    popup->UpdateWindow();
    const int d = popup->GetShadowDepth();
    ASSERT_GT(d, 0);
    const CRect window = WindowRect(popup);
    EXPECT_EQ(popup->GetFinalSize() + CSize(d, d), window.Size()) << "the window is not uncovered by its size";
    // The menu without its shadow, from which the probes inside it and on the strips are derived.
    const CRect menu(window.left, window.top, window.right - d, window.bottom - d);
    // Inside the menu, on its frame, and on both shadow strips.
    const CPoint probes[] = {CPoint(menu.right - 6, menu.top + 5), menu.TopLeft(),
                             CPoint(menu.right + 2, menu.CenterPoint().y), CPoint(menu.CenterPoint().x, menu.bottom + 2)};
    // seen[t][k] is the colour of probe k at tick t, collected first and compared once the
    // finished menu is known.
    std::vector<std::vector<COLORREF>> seen;
    std::vector<int> percents;
    for (int tick = 0; tick < 3; ++tick) {
        // Read together with the pixels and before the clock moves on, so that percentage and
        // colours belong to the same step.
        percents.push_back(popup->GetFadePercent());
        seen.emplace_back();
        for (CPoint p : probes) seen.back().push_back(TavGetScreenPixel(p.x, p.y));
        ctltest::Advance(15, 15);
    }
    // The finished colours are needed as the other end of the blend, so the fade is run to its
    // end; the bound stops a fade that does not finish.
    for (int i = 0; i < 20 && !popup->IsAnimationDone(); ++i) ctltest::Advance(15, 15);
    ASSERT_TRUE(popup->IsAnimationDone());
    popup->UpdateWindow();
    EXPECT_EQ((std::vector<int>{0, 10, 20}), percents);
    for (size_t k = 0; k < std::size(probes); ++k) {
        const COLORREF finished = TavGetScreenPixel(probes[k].x, probes[k].y);
        // If the finished colour were the ground itself, each blend of the two would be the same
        // and the comparison would prove nothing.
        EXPECT_NE(kGround, finished) << k;
        // The last argument of MixColors is the share of the ground. For a green of 200 in the
        // ground and 100 in the finished menu, a fade of 10 percent takes 90 and 10 parts: 180 +
        // 10 = 190.
        for (size_t t = 0; t < percents.size(); ++t)
            EXPECT_EQ(CRuzaDrawManager::MixColors(kGround, finished, 100 - percents[t]), seen[t][k])
                << "probe " << k << " at " << percents[t] << "%";
    }
}


// A sliding menu uncovers its rows from the top; below them the screen
// under the menu still shows.
TEST_F(PopupShadowTest, ASlidingMenuShowsTheScreenUnderThePartNotYetUncovered) {
    CRuzaPopupMenu::SetAnimationType(CRuzaPopupMenu::SLIDE);
    CRuzaPopupMenu* popup = Open(200, 200, MakeMenu(10), nullptr, &ground);
    ASSERT_NE(nullptr, popup);
    popup->UpdateWindow();
    const int d = popup->GetShadowDepth();
    const CRect window = WindowRect(popup);
    // The window is as large as the finished menu from the start, so the part not yet uncovered
    // has to be painted with the screen behind it.
    EXPECT_EQ(popup->GetFinalSize() + CSize(d, d), window.Size());
    TavAdvanceClock(45);
    ctltest::Pump();
    const int row = popup->GetMenuBar()->GetRowHeight();
    // One row at the start and three for the 45 milliseconds: four of the ten rows are uncovered
    // at this point.
    ASSERT_EQ(4 * row, popup->GetAnimatedSize().cy);
    EXPECT_EQ(GetGlobalData().colorBarLight, TavGetScreenPixel(window.left, window.top)) << "the frame is uncovered";
    // Two heights below the uncovered part: just under its edge, and close to the bottom of the
    // menu. Both must still have the colour of the ground.
    for (int y : {4 * row + 2, window.Height() - d - 3})
        EXPECT_EQ(kGround, TavGetScreenPixel(window.CenterPoint().x, window.top + y)) << y;
}

}  // namespace
