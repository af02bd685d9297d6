// Menus opened from a menu button on a toolbar and used through the
// platform's input: the command and arrow parts of the button, choosing an
// item, sub-menus that open and close after the menu delay, the menu keys
// and the routes of the chosen command.
#include "ToolbarTestSupport.h"

#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "user/menu.h"

namespace {

using ctltest::Click;
using ctltest::MouseMove;
using ctltest::Pump;

// OnCmdMsg enables commands by the range from kInFirst to kInSplit, so these ids run without a
// gap. An id outside the range would go to CWnd instead.
constexpr UINT kInFirst = 0x7B01;
constexpr UINT kInSecond = 0x7B02;
constexpr UINT kInDisabled = 0x7B03;
constexpr UINT kInInner = 0x7B04;
constexpr UINT kInSplit = 0x7B05;
// The tests step time around this value: 350 ms is still too early, 450 ms is past it, and a
// quarter of it, 100 ms, is short enough to come back to an item.
constexpr int kInDelay = 400;  // the menu delay of these tests

// Receives the commands of the menus, and has handlers for all but the
// disabled one (commands without a handler are disabled).
class CInputCommandWindow : public CWnd {
public:
    // The message and its wParam, in order of arrival. The message is kept as well because one
    // test tells WM_SYSCOMMAND from WM_COMMAND.
    std::vector<std::pair<UINT, WPARAM>> commands;
    // Optional hook, run after the command has been recorded. It may be empty.
    std::function<void(WPARAM)> onCommand;

    // Answers the update request that decides whether an item is enabled. kInDisabled lies inside
    // the id range, so it needs its own exclusion, and pExtra may be read as a CCmdUI only because
    // nCode has been checked first.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override {
        if (nID != kInDisabled && nID >= kInFirst && nID <= kInSplit && nCode == (int)CN_UPDATE_COMMAND_UI) {
            static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
            return TRUE;
        }
        return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }

protected:
    // Takes commands before MFC routes them. Returning 0 ends the handling, so a recorded command
    // never reaches CWnd's own dispatch.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND || message == WM_SYSCOMMAND) {
            commands.emplace_back(message, wParam);
            if (onCommand) {
                // Runs a copy, so the handler may clear or replace onCommand while it is still
                // executing.
                auto handler = onCommand;
                handler(wParam);
            }
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// First, Second, a separator, a disabled item, a label, a sub-menu.
HMENU InputMakeMenu() {
    HMENU sub = ::CreatePopupMenu();
    ::AppendMenu(sub, MF_STRING, kInInner, _T("&Inner"));
    // The tests address the items by position: 0 First, 1 Second, 2 the separator, 3 Disabled, 4
    // Sub. Inserting an item here shifts those numbers throughout the tests.
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenu(menu, MF_STRING, kInFirst, _T("&First"));
    ::AppendMenu(menu, MF_STRING, kInSecond, _T("&Second"));
    ::AppendMenu(menu, MF_SEPARATOR, 0, NULL);
    ::AppendMenu(menu, MF_STRING | MF_GRAYED, kInDisabled, _T("&Disabled"));
    ::AppendMenu(menu, MF_POPUP, (UINT_PTR)sub, _T("S&ub"));
    // The caller owns the handle. DestroyMenu on it also destroys the attached sub-menu, so sub
    // needs no call of its own.
    return menu;
}

// The bar starts with two buttons: 0 opens the menu of InputMakeMenu and reports to the commands
// window, 1 has a command and an arrow part. Commands of button 0 are checked in
// commands.commands, those of button 1 through Commands() of the base fixture.
class PopupMenuInputTest : public tbtest::ToolbarWindowTest {
protected:
    void SetUp() override {
        ToolbarWindowTest::SetUp();
        // A failed assertion stops SetUp here with both button pointers still null, which is why
        // TearDown tests them.
        ASSERT_TRUE(commands.CreateEx(0, AfxRegisterWndClass(0), _T("commands"), WS_POPUP, 0, 0, 10, 10, nullptr,
                                      nullptr));
        // The delay is a static value that outlives the test, so it is read before a test changes
        // it and put back in TearDown.
        savedDelay = CRuzaPopupMenuBar::GetMenuShowDelay();
        HMENU menu = InputMakeMenu();
        // The menu handle is destroyed right after the constructor returns, so the tests count on
        // the button having taken the items by then.
        button = new CRuzaToolbarMenuButton(0, menu, -1, _T("&Menu"));
        ::DestroyMenu(menu);
        button->m_bText = TRUE;
        button->SetMessageWnd(&commands);
        bar.AddButton(button);
        // A command id together with a sub-item gives this button both parts. It gets no message
        // window, unlike the first button.
        auto* split = new CRuzaToolbarMenuButton(kInSplit, NULL, -1, _T("&Split"));
        split->AddSubItem(new CRuzaToolbarMenuButton(kInInner, NULL, -1, _T("&Inner")));
        split->m_bText = TRUE;
        bar.AddButton(split);
        this->split = split;
        // Layout comes before painting, because the arrow part can be placed only inside a button
        // rectangle that is already known.
        bar.AdjustLocations();
        PaintBar();
    }
    // The order matters: the hook goes first because it may refer to locals of the finished test,
    // then open menus are closed and queued messages handled while the commands window still
    // exists, and the base fixture goes last.
    void TearDown() override {
        commands.onCommand = nullptr;
        for (CRuzaToolbarMenuButton* b : {button, split})
            if (b != NULL && b->GetPopupMenu() != NULL) b->OnCancelMode();
        Pump();
        SetDelay(savedDelay);
        commands.DestroyWindow();
        ToolbarWindowTest::TearDown();
    }
    // Drawing places the arrow parts.
    void PaintBar() {
        bar.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        Pump();
    }
    // Opens the menu of the first button with a click and sets the delay.
    CRuzaPopupMenuBar* OpenMenu() {
        // Returns null when the click opened no popup, so callers assert on the result before
        // using it. The returned bar belongs to the open menu and must not be used once that menu
        // has closed.
        Click(bar, Centre(0));
        CRuzaPopupMenu* popup = button->GetPopupMenu();
        if (popup == NULL) return NULL;
        SetDelay(kInDelay);
        // The idle update reaches the handlers through the message window
        // the button gave the popup after creating it.
        popup->GetMenuBar()->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        return popup->GetMenuBar();
    }
    static void SetDelay(int ms) {
        // The delay is read once per process; the tests set their own.
        struct Access : CRuzaPopupMenuBar {
            // A static member of the base class is written through a derived type, so no menu bar
            // object is needed and the new value holds for all menus of the process.
            static void Set(int value) { m_nMenuShowDelay = value; }
        };
        Access::Set(ms);
    }
    // The point is in the client coordinates of menuBar. Calls that expect screen coordinates need
    // it converted with ToScreen.
    CPoint ItemCentre(CRuzaPopupMenuBar* menuBar, int index) const {
        return menuBar->GetButton(index)->m_rect.CenterPoint();
    }
    // Moves onto an item in two steps, as a hand does.
    void HoverItem(CRuzaPopupMenuBar* menuBar, int index) {
        // The two positions differ by one pixel, so at least one of the moves is a real change of
        // position even if the pointer already rested on the centre.
        const CPoint centre = ItemCentre(menuBar, index);
        MouseMove(*menuBar, centre + CPoint(1, 0));
        MouseMove(*menuBar, centre);
    }

    CInputCommandWindow commands;
    // Both buttons are handed to the bar with AddButton and are not deleted by the fixture.
    CRuzaToolbarMenuButton* button = nullptr;
    CRuzaToolbarMenuButton* split = nullptr;
    int savedDelay = -1;
};

}  // namespace

TEST_F(PopupMenuInputTest, AClickOpensTheMenuAndAClickOnAnItemSendsItsCommand) {
    CRuzaPopupMenuBar* menuBar = OpenMenu();
    ASSERT_NE(nullptr, menuBar);
    // The window handle is saved because the popup is gone after the choice, while IsWindow can
    // still be asked about the old handle.
    const HWND popupHwnd = button->GetPopupMenu()->GetSafeHwnd();
    EXPECT_TRUE(::IsWindowVisible(popupHwnd));
    EXPECT_EQ(button, button->GetPopupMenu()->GetParentButton());
    EXPECT_EQ(&commands, button->GetPopupMenu()->m_pMessageWnd) << "the button hands its message window on";
    ASSERT_EQ(5, menuBar->GetCount());
    // The menu opens below the button.
    CRect buttonRect = button->m_rect, popupRect;
    bar.ClientToScreen(&buttonRect);
    ::GetWindowRect(popupHwnd, &popupRect);
    EXPECT_EQ(buttonRect.left, popupRect.left);
    // The menu overlaps the button by one pixel: a button whose bottom is at 30 gets a menu whose
    // top is at 29.
    EXPECT_EQ(buttonRect.bottom - 1, popupRect.top);

    HoverItem(menuBar, 1);
    Click(*menuBar, ItemCentre(menuBar, 1));
    Pump();
    EXPECT_FALSE(::IsWindow(popupHwnd)) << "choosing closes the menu";
    EXPECT_EQ(nullptr, button->GetPopupMenu());
    ASSERT_EQ(1u, commands.commands.size());
    EXPECT_EQ((UINT)WM_COMMAND, commands.commands[0].first);
    EXPECT_EQ((WPARAM)kInSecond, commands.commands[0].second);
    // The index is the position in the menu bar, so Second, the second item, gives 1.
    EXPECT_EQ(1, CRuzaPopupMenuBar::LastCommandIndex());
}

TEST_F(PopupMenuInputTest, DisabledAndSubMenuItemsSendNothingAndKeepTheMenuOpen) {
    CRuzaPopupMenuBar* menuBar = OpenMenu();
    ASSERT_NE(nullptr, menuBar);
    const HWND popupHwnd = button->GetPopupMenu()->GetSafeHwnd();
    // Item 3 is the disabled one and item 4 opens the sub-menu. Both run against the same open
    // menu, so the second pass also shows that the first left it usable.
    for (int index : {3, 4}) {
        HoverItem(menuBar, index);
        Click(*menuBar, ItemCentre(menuBar, index));
        Pump();
        EXPECT_TRUE(::IsWindow(popupHwnd)) << "item " << index;
    }
    EXPECT_TRUE(commands.commands.empty());
}

TEST_F(PopupMenuInputTest, ASubMenuOpensAfterTheDelayAndClosesWhenThePointerLeaves) {
    CRuzaPopupMenuBar* menuBar = OpenMenu();
    ASSERT_NE(nullptr, menuBar);
    // DYNAMIC_DOWNCAST gives null for an object of another class, so the assertion also checks the
    // type of the item.
    auto* sub = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, menuBar->GetButton(4));
    ASSERT_NE(nullptr, sub);
    HoverItem(menuBar, 4);
    // Hovering only registers the item as waiting to open; the popup itself is created once the
    // delay has passed.
    EXPECT_EQ(sub, menuBar->GetDelayedOpenButton());
    // 350 ms have passed here, below the delay of 400. The next step of 100 brings the total to
    // 450.
    ctltest::Advance(kInDelay - 50);
    EXPECT_EQ(nullptr, sub->GetPopupMenu()) << "not before the delay";
    ctltest::Advance(100);
    ASSERT_NE(nullptr, sub->GetPopupMenu());
    const HWND subHwnd = sub->GetPopupMenu()->GetSafeHwnd();
    EXPECT_EQ(CRuzaPopupMenu::DropDirection::Right, sub->GetPopupMenu()->GetDropDirection());
    EXPECT_EQ(button->GetPopupMenu(), sub->GetPopupMenu()->GetParentPopupMenu());

    // To another item: the sub-menu stays while the pointer may travel to
    // it, then closes.
    HoverItem(menuBar, 1);
    EXPECT_EQ(sub, menuBar->GetDelayedCloseButton());
    EXPECT_TRUE(::IsWindow(subHwnd));
    ctltest::Advance(kInDelay + 50);
    EXPECT_FALSE(::IsWindow(subHwnd));
    EXPECT_EQ(nullptr, sub->GetPopupMenu());
    EXPECT_TRUE(::IsWindow(button->GetPopupMenu()->GetSafeHwnd())) << "the parent menu stays";

    // Coming back in time keeps it open.
    HoverItem(menuBar, 4);
    ctltest::Advance(kInDelay + 50);
    ASSERT_NE(nullptr, sub->GetPopupMenu());
    // The reopened sub-menu is a new window, so its handle is taken anew; subHwnd names the closed
    // one.
    const HWND again = sub->GetPopupMenu()->GetSafeHwnd();
    HoverItem(menuBar, 1);
    // 100 of the 400 ms before closing are used up. Returning to the item must drop the pending
    // close: the 450 ms that follow would otherwise run past it.
    ctltest::Advance(kInDelay / 4);
    HoverItem(menuBar, 4);
    EXPECT_EQ(nullptr, menuBar->GetDelayedCloseButton());
    ctltest::Advance(kInDelay + 50);
    EXPECT_TRUE(::IsWindow(again));

    // An arrow key closes it at once.
    button->GetPopupMenu()->SendMessage(WM_KEYDOWN, VK_UP);
    Pump();
    EXPECT_FALSE(::IsWindow(again));
}

// The pointer moved once, from the button onto the item: its sub-menu opens
// after the delay. A menu that opens under a pointer that stays put still
// takes no item.
TEST_F(PopupMenuInputTest, OneMoveOntoASubMenuItemOpensItAfterTheDelay) {
    CRuzaPopupMenuBar* menuBar = OpenMenu();
    ASSERT_NE(nullptr, menuBar);
    auto* sub = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, menuBar->GetButton(4));
    ASSERT_NE(nullptr, sub);
    // A single move instead of HoverItem, because its second move would hide a menu that ignores
    // the first one.
    MouseMove(*menuBar, ItemCentre(menuBar, 4));
    ctltest::Advance(kInDelay + 50);
    ASSERT_NE(nullptr, sub->GetPopupMenu());
    button->GetPopupMenu()->SendMessage(WM_KEYDOWN, VK_ESCAPE);
    Pump();

    // A menu opened at the pointer: the pointer has not left the item.
    const CPoint at = ctltest::ToScreen(bar, CPoint(2, 60));
    ctltest::MouseMove(bar, CPoint(7, 65));
    CRuzaPopupMenu* context = new CRuzaPopupMenu;
    HMENU menu = InputMakeMenu();
    ASSERT_TRUE(context->Create(&commands, at.x, at.y, menu, FALSE, TRUE));
    ::DestroyMenu(menu);
    Pump();
    CRuzaPopupMenuBar* contextBar = context->GetMenuBar();
    const HWND contextHwnd = context->GetSafeHwnd();
    // The same screen point as before, since 7 - 2 and 65 - 60 are both 5. The move message
    // therefore reports no change of position.
    CPoint still(at.x + 5, at.y + 5);
    contextBar->ScreenToClient(&still);
    MouseMove(*contextBar, still);
    EXPECT_EQ(-1, contextBar->GetHotIndex()) << "the pointer did not move: no hot item";
    // The popup may already have closed by itself, so its handle is checked and the context
    // pointer is not touched again.
    if (::IsWindow(contextHwnd)) ::DestroyWindow(contextHwnd);
    Pump();
}

TEST_F(PopupMenuInputTest, ArrowKeysSkipSeparatorsAndWrapAround) {
    CRuzaPopupMenuBar* menuBar = OpenMenu();
    ASSERT_NE(nullptr, menuBar);
    CRuzaPopupMenu* popup = button->GetPopupMenu();
    // The steps build on each other: each key starts from the item the one before left hot.
    // Nothing is hot at first, so the first Down gives 0. Item 3 is disabled and still takes its
    // turn.
    const struct {
        UINT key;
        int hot;
    } steps[] = {
        {VK_DOWN, 0}, {VK_DOWN, 1}, {VK_DOWN, 3},  // the separator is skipped
        {VK_DOWN, 4}, {VK_DOWN, 0},                // round to the top
        {VK_UP, 4},   {VK_HOME, 0}, {VK_END, 4},
    };
    for (const auto& s : steps) {
        popup->SendMessage(WM_KEYDOWN, s.key);
        Pump();
        EXPECT_EQ(s.hot, menuBar->GetHotIndex()) << "key " << s.key;
    }
    // Enter on the sub-menu item opens it; on a plain item it sends it.
    auto* sub = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, menuBar->GetButton(4));
    // The last step, End, left item 4 hot, and Enter acts on the hot item.
    EXPECT_TRUE(menuBar->OnKey(VK_RETURN));
    EXPECT_NE(nullptr, sub->GetPopupMenu());
    // Closes the sub-menu again, so the parent menu is alone when it gets the next key.
    sub->OnCancelMode();
    const HWND popupHwnd = popup->GetSafeHwnd();
    popup->SendMessage(WM_KEYDOWN, VK_HOME);
    EXPECT_TRUE(menuBar->OnKey(VK_RETURN));
    Pump();
    EXPECT_FALSE(::IsWindow(popupHwnd));
    ASSERT_EQ(1u, commands.commands.size());
    EXPECT_EQ((WPARAM)kInFirst, commands.commands[0].second);
}

TEST_F(PopupMenuInputTest, MnemonicsChooseItemsAndADisabledOneClosesWithoutACommand) {
    // S picks Second without doubt, because the mark in "S&ub" makes U the key of the sub-menu
    // item.
    const struct {
        UINT key;
        std::vector<WPARAM> sent;
    } cases[] = {
        {'S', {kInSecond}},
        {'D', {}},  // disabled: the menus close, nothing is sent
    };
    for (const auto& c : cases) {
        // All cases share one commands window, so earlier entries are dropped. The menu is opened
        // anew because the previous key closed it.
        commands.commands.clear();
        CRuzaPopupMenuBar* menuBar = OpenMenu();
        ASSERT_NE(nullptr, menuBar);
        const HWND popupHwnd = button->GetPopupMenu()->GetSafeHwnd();
        EXPECT_TRUE(menuBar->OnKey(c.key));
        Pump();
        EXPECT_FALSE(::IsWindow(popupHwnd)) << (char)c.key;
        std::vector<WPARAM> sent;
        for (const auto& command : commands.commands) sent.push_back(command.second);
        EXPECT_EQ(c.sent, sent) << (char)c.key;
    }
}

TEST_F(PopupMenuInputTest, SystemCommandsGoAsSysCommandUpTo0xF1EF) {
    // The values sit on both sides of the limits: 0xF000 and 0xF1EF are the first and last sent as
    // system commands, while 0xEFFF and 0xF1F0, one step outside, go as ordinary ones.
    const struct {
        UINT id;
        UINT message;
    } cases[] = {
        {0xF000, WM_SYSCOMMAND}, {SC_CLOSE, WM_SYSCOMMAND}, {0xF1EF, WM_SYSCOMMAND},
        {0xF1F0, WM_COMMAND},    {0xEFFF, WM_COMMAND},
    };
    for (const auto& c : cases) {
        commands.commands.clear();
        CRuzaPopupMenuBar* menuBar = OpenMenu();
        ASSERT_NE(nullptr, menuBar);
        // The command is sent without a button, which is what makes the last command index -1
        // below.
        menuBar->SendMenuCommand(c.id, NULL);
        Pump();
        ASSERT_EQ(1u, commands.commands.size()) << std::hex << c.id;
        EXPECT_EQ(c.message, commands.commands[0].first) << std::hex << c.id;
        EXPECT_EQ((WPARAM)c.id, commands.commands[0].second);
        EXPECT_EQ(-1, CRuzaPopupMenuBar::LastCommandIndex()) << "no item chose it";
    }
}

TEST_F(PopupMenuInputTest, ALabelItemDoesNothingAndKeepsTheMenuOpen) {
    CRuzaPopupMenuBar* menuBar = OpenMenu();
    ASSERT_NE(nullptr, menuBar);
    // The label lives on the stack and is never added to the bar. OnClick is called directly with
    // it, and TRUE means the click counts as handled.
    CRuzaToolbarMenuButton label((UINT)-2, NULL, -1, _T("Recent"));
    EXPECT_TRUE(menuBar->OnClick(&label));
    Pump();
    EXPECT_NE(nullptr, button->GetPopupMenu());
    EXPECT_TRUE(commands.commands.empty());
}

TEST_F(PopupMenuInputTest, TheCommandPartSendsTheCommandAndTheArrowOpensTheMenu) {
    // The rectangle is filled in by the painting in SetUp; an empty one would make both click
    // points below meaningless.
    ASSERT_FALSE(split->GetArrowRect().IsRectEmpty());
    // The command part: the toolbar sends the command, no menu opens.
    CRect command = split->m_rect;
    // Cuts off the arrow, so the centre lies in the command part. With a button from 0 to 60 and
    // an arrow from 46, the right edge becomes 45 and the click lands at 22.
    command.right = split->GetArrowRect().left - 1;
    Click(bar, command.CenterPoint());
    Pump();
    EXPECT_EQ(nullptr, split->GetPopupMenu());
    // Without a message window of its own, the button's command arrives in the list of the base
    // fixture and not in commands.commands.
    EXPECT_EQ((std::vector<WPARAM>{kInSplit}), Commands());
    // The arrow part opens the menu.
    Click(bar, split->GetArrowRect().CenterPoint());
    ASSERT_NE(nullptr, split->GetPopupMenu());
    EXPECT_TRUE(split->IsClickedOnArrow());
    EXPECT_EQ((std::vector<WPARAM>{kInSplit}), Commands()) << "no second command";
    // A click on the open button closes its menu.
    const HWND popupHwnd = split->GetPopupMenu()->GetSafeHwnd();
    // Paints the button in its open state, so the arrow rectangle is current for the second click.
    PaintBar();
    Click(bar, split->GetArrowRect().CenterPoint());
    Pump();
    EXPECT_FALSE(::IsWindow(popupHwnd));
    EXPECT_EQ(nullptr, split->GetPopupMenu());
}

TEST_F(PopupMenuInputTest, AButtonWithNothingToShowOpensNothing) {
    // Command 0 and no sub-items: an arrow, and no menu.
    auto* empty = new CRuzaToolbarMenuButton(0, NULL, -1, _T("Empty"));
    bar.AddButton(empty);
    // Tells the button its bar by hand, as this test does no layout or painting before asking
    // about the arrow.
    empty->OnChangeParentWnd(&bar);
    EXPECT_TRUE(empty->IsDrawArrow());
    EXPECT_FALSE(empty->OpenPopupMenu());
    EXPECT_EQ(nullptr, empty->GetPopupMenu());
}

TEST_F(PopupMenuInputTest, CancelModeClosesTheMenuAndItsSubMenus) {
    CRuzaPopupMenuBar* menuBar = OpenMenu();
    ASSERT_NE(nullptr, menuBar);
    auto* sub = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, menuBar->GetButton(4));
    // Opens the sub-menu directly, with the menu bar as its parent, so the test needs no pointer
    // and no delay.
    ASSERT_TRUE(sub->OpenPopupMenu(menuBar));
    // Both handles are taken before the cancel, since the popups they come from do not survive it.
    const HWND subHwnd = sub->GetPopupMenu()->GetSafeHwnd();
    const HWND popupHwnd = button->GetPopupMenu()->GetSafeHwnd();
    button->OnCancelMode();
    Pump();
    EXPECT_FALSE(::IsWindow(subHwnd));
    EXPECT_FALSE(::IsWindow(popupHwnd));
    EXPECT_EQ(nullptr, button->GetPopupMenu());
    EXPECT_TRUE(commands.commands.empty());
}

TEST_F(PopupMenuInputTest, PointerInputOutsideASubMenuGoesToTheBarsBelowIt) {
    CRuzaPopupMenuBar* menuBar = OpenMenu();
    ASSERT_NE(nullptr, menuBar);
    // Makes item 0 hot, so that the later change to item 1 can be seen.
    HoverItem(menuBar, 0);
    auto* sub = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, menuBar->GetButton(4));
    ASSERT_TRUE(sub->OpenPopupMenu(menuBar));
    CRuzaPopupMenuBar* subBar = sub->GetPopupMenu()->GetMenuBar();
    const HWND subHwnd = sub->GetPopupMenu()->GetSafeHwnd();

    // FindBarUnderPoint takes screen coordinates. Asked of the innermost bar, it finds the parent
    // menu, then the toolbar, and gives null for a point over neither.
    EXPECT_EQ(menuBar, subBar->FindBarUnderPoint(ctltest::ToScreen(*menuBar, ItemCentre(menuBar, 1))));
    EXPECT_EQ(&bar, subBar->FindBarUnderPoint(ctltest::ToScreen(bar, Centre(1)))) << "the toolbar of the root item";
    EXPECT_EQ(nullptr, subBar->FindBarUnderPoint(CPoint(2, 2)));

    // A press in the sub-menu holds the pointer; moving over the parent
    // menu moves its hot item.
    ctltest::MouseDown(*subBar, ItemCentre(subBar, 0));
    MouseMove(*menuBar, ItemCentre(menuBar, 1));
    EXPECT_EQ(1, menuBar->GetHotIndex());
    // The release outside every menu closes the sub-menu and sends nothing.
    MouseMove(parent, CPoint(390, 290));
    ctltest::MouseUp(parent, CPoint(390, 290));
    Pump();
    EXPECT_FALSE(::IsWindow(subHwnd));
    EXPECT_TRUE(commands.commands.empty());
}

TEST_F(PopupMenuInputTest, APopupSendingItsCommandIsNotCancelled) {
    CRuzaPopupMenuBar* menuBar = OpenMenu();
    ASSERT_NE(nullptr, menuBar);
    auto* sub = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, menuBar->GetButton(4));
    ASSERT_TRUE(sub->OpenPopupMenu(menuBar));
    CRuzaPopupMenuBar* subBar = sub->GetPopupMenu()->GetMenuBar();
    // The flag reaches every bar up the chain.
    subBar->SetSendingCommand(TRUE);
    EXPECT_TRUE(menuBar->IsSendingCommand());
    const HWND popupHwnd = button->GetPopupMenu()->GetSafeHwnd();
    // With the flag set, the cancel has no effect. The same call closes the menu below once the
    // flag is cleared, so the flag alone makes the difference.
    button->OnCancelMode();
    EXPECT_TRUE(::IsWindow(popupHwnd)) << "a menu sending its command stays";
    subBar->SetSendingCommand(FALSE);
    EXPECT_FALSE(menuBar->IsSendingCommand());
    button->OnCancelMode();
    EXPECT_FALSE(::IsWindow(popupHwnd));
}

TEST_F(PopupMenuInputTest, TheBarAnswersAsAMenuPopupNamedAfterItsItem) {
    CRuzaPopupMenuBar* menuBar = OpenMenu();
    ASSERT_NE(nullptr, menuBar);
    // CHILDID_SELF asks about the menu bar itself and not about one of its items.
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT answer = {};
    ASSERT_EQ(S_OK, menuBar->get_accRole(self, &answer));
    EXPECT_EQ(ROLE_SYSTEM_MENUPOPUP, answer.lVal);
    ASSERT_EQ(S_OK, menuBar->get_accState(self, &answer));
    EXPECT_EQ(STATE_SYSTEM_DEFAULT, answer.lVal);
    // A missing output pointer is refused with an error and not written through.
    EXPECT_EQ(E_INVALIDARG, menuBar->get_accName(self, NULL));

    auto nameOf = [&self](CRuzaPopupMenuBar* b) {
        // Starts as null, so a bar that gives no name shows up as "(none)" in the comparison. The
        // caller owns the returned string and frees it; SysFreeString accepts null.
        BSTR name = NULL;
        b->get_accName(self, &name);
        CString text(name != NULL ? name : L"(none)");
        ::SysFreeString(name);
        return text;
    };
    EXPECT_EQ(CString(_T("Menu")), nameOf(menuBar));
    // A sub-menu: its item's text without the mnemonic mark, blanks as '_'.
    auto* sub = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, menuBar->GetButton(4));
    // The text is changed before the sub-menu opens. "S&ub menu" loses its mark and its blank is
    // replaced, giving "Sub_menu".
    sub->m_strText = _T("S&ub menu");
    ASSERT_TRUE(sub->OpenPopupMenu(menuBar));
    EXPECT_EQ(CString(_T("Sub_menu")), nameOf(sub->GetPopupMenu()->GetMenuBar()));
}

TEST_F(PopupMenuInputTest, APaletteButtonTakesTheCommandChosenLast) {
    // Starts with the id of its first sub-item, so the later change to kInInner is a visible one.
    auto* palette = new CRuzaToolbarMenuButton(kInFirst, NULL, -1, _T("&Palette"));
    for (UINT id : {kInFirst, kInSecond, kInInner})
        palette->AddSubItem(new CRuzaToolbarMenuButton(id, NULL, -1, _T("P")));
    // Palette mode is set before opening, and the menu bar created for the popup is then checked
    // for it.
    palette->SetPalette(TRUE);
    palette->SetMessageWnd(&commands);
    bar.AddButton(palette);
    bar.AdjustLocations();
    ASSERT_TRUE(palette->OpenPopupMenu(&bar));
    CRuzaPopupMenuBar* menuBar = palette->GetPopupMenu()->GetMenuBar();
    ASSERT_TRUE(menuBar->IsPaletteMode());
    const HWND popupHwnd = palette->GetPopupMenu()->GetSafeHwnd();
    // Passes the third item along with its command: the button gives the index 2 checked below,
    // and the command becomes the new id of the palette button.
    menuBar->SendMenuCommand(kInInner, menuBar->GetButton(2));
    Pump();
    EXPECT_FALSE(::IsWindow(popupHwnd));
    EXPECT_EQ(kInInner, palette->m_nID) << "the palette button shows the last choice";
    ASSERT_EQ(1u, commands.commands.size());
    EXPECT_EQ((WPARAM)kInInner, commands.commands[0].second);
    EXPECT_EQ(2, CRuzaPopupMenuBar::LastCommandIndex());
}
