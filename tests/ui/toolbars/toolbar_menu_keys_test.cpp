// A menu bar in a frame of the layer with real popup menus, through the
// platform's input: Left and Right pressed in an open menu go to the next
// menu along the bar (mirrored right to left), without animation and with
// "follow the system" kept; Escape closes the menu.
#include "ToolbarTestSupport.h"

#include "ui/frames/RuzaFrameWnd.h"
#include "ui/toolbars/RuzaDisableMenuAnimation.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaShowAllButton.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"

namespace {

// A menu button that opens a real popup of two commands below itself and
// records the animation setting each time.
class CPopupOpener : public CRuzaToolbarMenuButton {
public:
    // The base gets command 0 and no menu, because OnClick builds the menu each time. firstCommand
    // is the first of two consecutive ids, so 41010 stands for 41010 and 41011.
    explicit CPopupOpener(LPCTSTR text, UINT firstCommand) : CRuzaToolbarMenuButton(0, NULL, -1, text) {
        m_bText = TRUE;
        m_first = firstCommand;
    }
    // Closes a popup that is still open, since it holds a pointer back to this button in
    // m_pParentBtn. In a destructor the virtual call resolves to this class's own OnCancelMode.
    ~CPopupOpener() override { OnCancelMode(); }

    BOOL OnClick(CWnd* parent, BOOL) override {
        // A set pointer means the popup is already open. The click then counts as handled, and
        // neither a second popup nor a second record is made.
        if (m_pPopupMenu != NULL)
            return TRUE;
        // Read before Create, so the entry is the setting this popup opens under. A caller that
        // changes the setting only around the opening is still caught.
        animationAtOpen.push_back(CRuzaPopupMenu::GetAnimationType(TRUE));
        HMENU menu = ::CreatePopupMenu();
        ::AppendMenu(menu, MF_STRING, m_first, _T("&One"));
        ::AppendMenu(menu, MF_STRING, m_first + 1, _T("&Two"));
        // m_rect is in the bar's client coordinates while the popup is placed on the screen. The
        // lower left corner of the converted rectangle puts the menu directly below its title.
        CRect place = m_rect;
        parent->ClientToScreen(&place);
        auto* popup = new CRuzaPopupMenu;
        // Button and popup are linked both ways before Create, so code that runs during the
        // creation already finds the menu through its button.
        popup->m_pParentBtn = this;
        m_pPopupMenu = popup;
        const BOOL created = popup->Create(parent, place.left, place.bottom, menu);
        ::DestroyMenu(menu);
        if (!created) {
            // Cleared before the delete, or the next click would take the dead pointer for an open
            // menu and do nothing.
            m_pPopupMenu = NULL;
            delete popup;  // a failed Create leaves the popup to its caller
            return FALSE;
        }
        return TRUE;
    }
    // Closes the popup only if it still has a window, but forgets the pointer in either case, so
    // that the next OnClick can open a new one. It does not delete the popup itself.
    void OnCancelMode() override {
        if (m_pPopupMenu != NULL && m_pPopupMenu->GetSafeHwnd() != NULL)
            m_pPopupMenu->CloseMenu(FALSE);
        m_pPopupMenu = NULL;
    }

    // One entry for each attempt to open, so the size also tells how often the menu was opened.
    std::vector<int> animationAtOpen;

private:
    UINT m_first = 0;
};

// Three CPopupOpener titles on a menu bar that has the focus, so that simulated keys arrive at the
// bar. Open() gives the index of the dropped down menu, which the tests compare after each key.
class MenuBarPopupKeys : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // The animation type is static and outlives the test, so it is read before it is changed
        // and TearDown puts it back.
        saved = CRuzaPopupMenu::GetAnimationType(TRUE);
        CRuzaPopupMenu::SetAnimationType(CRuzaPopupMenu::SYSTEM_DEFAULT_ANIMATION);
        frame = new CRuzaFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(NULL, _T("frame"), WS_POPUP | WS_VISIBLE, CRect(50, 50, 550, 450)));
        ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE801));
        ::MoveWindow(bar.GetSafeHwnd(), 0, 0, 400, 30, TRUE);
        for (int i = 0; i < 3; ++i) {
            static const TCHAR* texts[] = {_T("&File"), _T("&Edit"), _T("&View")};
            // The step of 10 keeps the pairs apart: 41000 and 41001, 41010 and 41011, 41020 and
            // 41021.
            menus[i] = new CPopupOpener(texts[i], 41000 + 10 * i);
            ASSERT_GE(bar.InsertButtonObject(menus[i], -1), 0);
        }
        // Needed once the buttons are in and the bar has its size: OnClick and the mouse tests
        // take their positions from the m_rect of each button.
        bar.AdjustLocations();
        bar.RebuildMnemonicMap();
        // The frame is activated first and the bar focused after it, since activating a window can
        // move the focus. Pump then handles the messages this caused before a test sends keys.
        frame->SetActiveWindow();
        bar.SetFocus();
        ctltest::Pump();
    }
    void TearDown() override {
        if (bar.GetSafeHwnd() != NULL) bar.DestroyWindow();
        if (::IsWindow(frameHwnd())) frame->DestroyWindow();
        ctltest::Pump();
        CRuzaPopupMenu::SetAnimationType(saved);
        ControlsTest::TearDown();
    }
    // The null check covers a SetUp that stopped before the frame was made.
    HWND frameHwnd() const { return frame != nullptr ? frame->GetSafeHwnd() : NULL; }
    // Stays at -1 when no menu is dropped down.
    int Open() const {
        int index = -1;
        bar.GetDroppedDownMenu(&index);
        return index;
    }

    CRuzaPopupMenu::ANIMATION_TYPE saved = CRuzaPopupMenu::NO_ANIMATION;
    // Declared ahead of bar, so it is constructed before the bar and destroyed after it.
    tbtest::CToolbarStateGuard state;
    CRuzaFrameWnd* frame = nullptr;
    CRuzaMenuBar bar;
    CPopupOpener* menus[3] = {};
};

}  // namespace

TEST_F(MenuBarPopupKeys, RightAndLeftInAnOpenMenuMoveAlongTheBar) {
    ctltest::Key(VK_DOWN);
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(CRuzaPopupMenu::GetActiveMenu(), menus[0]->GetPopupMenu());
    ctltest::Key(VK_RIGHT);
    EXPECT_EQ(Open(), 1) << "Right in a menu of plain commands opens the next menu";
    EXPECT_EQ(bar.GetHotIndex(), 1);
    ASSERT_EQ(menus[1]->animationAtOpen.size(), 1u);
    // The popup was opened with NO_ANIMATION, yet the setting read afterwards is the system
    // default again: the change lasts only for the move from menu to menu.
    EXPECT_EQ(menus[1]->animationAtOpen[0], CRuzaPopupMenu::NO_ANIMATION);
    EXPECT_EQ(CRuzaPopupMenu::GetAnimationType(TRUE), CRuzaPopupMenu::SYSTEM_DEFAULT_ANIMATION);
    // Menu 1 is open here, so the first Left goes to 0 and the second one wraps to 2.
    ctltest::Key(VK_LEFT);
    ctltest::Key(VK_LEFT);
    EXPECT_EQ(Open(), 2) << "Left from the first wraps to the last";
    ctltest::Key(VK_ESCAPE);
    EXPECT_EQ(Open(), -1);
    EXPECT_EQ(CRuzaPopupMenu::GetAnimationType(TRUE), CRuzaPopupMenu::SYSTEM_DEFAULT_ANIMATION);
}

TEST_F(MenuBarPopupKeys, RightToLeftTheKeysAreMirrored) {
    // Frame and bar are both mirrored before the first key, so Left now raises the index from 0 to
    // 1 and Right lowers it again.
    frame->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    bar.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    ctltest::Key(VK_DOWN);
    ASSERT_EQ(Open(), 0);
    ctltest::Key(VK_LEFT);
    EXPECT_EQ(Open(), 1) << "Left goes on to the next menu right to left";
    ctltest::Key(VK_RIGHT);
    EXPECT_EQ(Open(), 0);
}

TEST_F(MenuBarPopupKeys, RestingOnADroppedDownTitleForFiveSecondsExpandsItsMenu) {
    CRuzaMenuBar::SetShowAllCommands(FALSE);
    // Personalised menus: one always shown command, the others never used.
    CRuzaToolBar::AddAlwaysShownCommand(41010);
    // This title owns 41010 and 41011. Only 41010 is registered as always shown, so 41011 is what
    // the menu has to hide at first.
    const CPoint title = menus[1]->m_rect.CenterPoint();
    ctltest::Click(bar, title);
    ASSERT_EQ(Open(), 1);
    CRuzaPopupMenuBar* items = menus[1]->GetPopupMenu()->GetMenuBar();
    ASSERT_NE(items, nullptr);
    ASSERT_FALSE(items->AreAllCommandsShown()) << "commands never used are hidden at first";
    // 4900 ms is just short of the five seconds, and the 200 ms that follow bring it to 5100, just
    // past them.
    ctltest::Advance(4900);
    EXPECT_FALSE(CRuzaMenuBar::IsShowAllCommands());
    ctltest::Advance(200);
    EXPECT_TRUE(CRuzaMenuBar::IsShowAllCommands());
    ASSERT_EQ(Open(), 1);
    // The menu bar is fetched again, so the check does not rely on the items pointer surviving the
    // expansion.
    EXPECT_TRUE(menus[1]->GetPopupMenu()->GetMenuBar()->AreAllCommandsShown());
    // Closing every menu ends the expansion.
    ctltest::Key(VK_ESCAPE);
    // Tells the bar that no button is hot. The flag is checked only after this and the closing of
    // the popup.
    bar.OnChangeHot(-1);
    EXPECT_FALSE(CRuzaMenuBar::IsShowAllCommands());
}

// ---------------------------------------------------------------- the layer's own menu buttons

namespace {

// A toolbar in a layer frame with the layer's menu buttons "&File" and
// "&Edit" (two commands each), a command "&Run" (40001), and an edit that
// had the focus.
class ToolbarMenuButtons : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        saved = CRuzaPopupMenu::GetAnimationType(TRUE);
        CRuzaPopupMenu::SetAnimationType(CRuzaPopupMenu::SYSTEM_DEFAULT_ANIMATION);
        frame = new CRuzaFrameWnd;
        ASSERT_TRUE(frame->Create(NULL, _T("frame"), WS_POPUP | WS_VISIBLE, CRect(50, 50, 550, 450)));
        // A hidden window of the frame: keys the owner passes reach the frame.
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), _T("owner"), WS_CHILD, 0, 0, 10, 10,
                                   frame->GetSafeHwnd(), nullptr));
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 200, 100, 220), frame, 7));
        ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE802));
        // Commands go to this window instead of the frame, and the tests read them back with
        // owner.Of.
        bar.SetOwner(&owner);
        ::MoveWindow(bar.GetSafeHwnd(), 0, 0, 400, 30, TRUE);
        for (int i = 0; i < 2; ++i) {
            HMENU menu = ::CreatePopupMenu();
            ::AppendMenu(menu, MF_STRING, 41000 + 10 * i, _T("&One"));
            ::AppendMenu(menu, MF_STRING, 41001 + 10 * i, _T("&Two"));
            // The menu handle is destroyed right after this, long before a popup opens, so the
            // button has to take what it needs from the menu while it is constructed.
            auto* button = new CRuzaToolbarMenuButton(0, menu, -1, i == 0 ? _T("&File") : _T("&Edit"));
            button->m_bText = TRUE;
            ::DestroyMenu(menu);
            ASSERT_GE(bar.InsertButtonObject(button, -1), 0);
        }
        auto* run = new CRuzaToolbarButton(40001, -1, _T("&Run"), FALSE, TRUE);
        run->m_bText = TRUE;
        ASSERT_GE(bar.InsertButtonObject(run, -1), 0);
        bar.AdjustLocations();
        bar.RebuildMnemonicMap();
        frame->SetActiveWindow();
        // The edit gets the focus before the bar ever does, which gives Escape a window to return
        // it to.
        edit.SetFocus();
        ctltest::Pump();
    }
    void TearDown() override {
        if (bar.GetSafeHwnd() != NULL) bar.DestroyWindow();
        if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
        // The owner is a child of the frame, so its window has normally gone with the frame by
        // now. The call matters when the frame was not destroyed above.
        owner.DestroyWindow();
        ctltest::Pump();
        CRuzaPopupMenu::SetAnimationType(saved);
        ControlsTest::TearDown();
    }
    int Open() const {
        int index = -1;
        bar.GetDroppedDownMenu(&index);
        return index;
    }
    // In the bar's client coordinates, as Click and MouseMove expect them together with the bar.
    CPoint Centre(int index) const { return bar.GetButton(index)->m_rect.CenterPoint(); }

    CRuzaPopupMenu::ANIMATION_TYPE saved = CRuzaPopupMenu::NO_ANIMATION;
    tbtest::CToolbarStateGuard state;
    tbtest::CPromptOwner owner;
    CRuzaFrameWnd* frame = nullptr;
    CEdit edit;
    CRuzaToolBar bar;
};

}  // namespace

TEST_F(ToolbarMenuButtons, ALetterOpensTheButtonsPopupMenu) {
    bar.SetFocus();
    ctltest::Pump();
    ASSERT_TRUE(bar.TranslateChar('E'));
    ASSERT_EQ(Open(), 1);
    // The cast holds because SetUp inserted menu buttons at 0 and 1. Index 2 is a plain command
    // button and must not be cast this way.
    CRuzaPopupMenu* popup = bar.GetButton(1) != NULL ? static_cast<CRuzaToolbarMenuButton*>(bar.GetButton(1))->GetPopupMenu() : NULL;
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsKindOf(RUNTIME_CLASS(CRuzaPopupMenu)));
    EXPECT_EQ(bar.GetHotIndex(), 1);
    EXPECT_EQ(CRuzaPopupMenu::GetAnimationType(TRUE), CRuzaPopupMenu::SYSTEM_DEFAULT_ANIMATION);
    ctltest::Key(VK_ESCAPE);
    EXPECT_EQ(Open(), -1);
}

TEST_F(ToolbarMenuButtons, AClickOpensAMenuAndTheMouseCarriesItAlongTheBar) {
    ctltest::Click(bar, Centre(0));
    ASSERT_EQ(Open(), 0);
    ctltest::MouseMove(bar, Centre(1));
    EXPECT_EQ(Open(), 1) << "moving over the next title opens its menu and closes the first";
    ctltest::MouseMove(bar, Centre(2));
    EXPECT_EQ(Open(), -1) << "a command button opens nothing, and no menu stays open";
    EXPECT_EQ(CRuzaPopupMenu::GetAnimationType(TRUE), CRuzaPopupMenu::SYSTEM_DEFAULT_ANIMATION);
}

TEST_F(ToolbarMenuButtons, EscapeWithNoMenuOpenGivesTheFocusBack) {
    bar.SetFocus();
    ctltest::Pump();
    ASSERT_EQ(::GetFocus(), bar.GetSafeHwnd());
    ctltest::Key(VK_ESCAPE);
    EXPECT_EQ(::GetFocus(), edit.GetSafeHwnd());
    // A letter of a command posts it to the owner.
    EXPECT_TRUE(bar.TranslateChar('R'));
    // The command is posted, not sent, so the owner has recorded nothing until the queue is
    // pumped.
    ctltest::Pump();
    ASSERT_EQ(owner.Of(WM_COMMAND).size(), 1u);
    EXPECT_EQ(owner.Of(WM_COMMAND)[0].wParam, 40001u);
}

TEST_F(ToolbarMenuButtons, ClickingTheShowAllItemOfAPersonalisedMenuShowsEveryCommand) {
    CRuzaPopupMenu::SetAnimationType(CRuzaPopupMenu::NO_ANIMATION);
    CRuzaMenuBar::SetShowAllCommands(FALSE);
    CRuzaMenuBar::SetShowAllCommandsDelay(FALSE);  // only the click expands here
    CRuzaToolBar::AddAlwaysShownCommand(41000);    // "Two" (41001) is rarely used
    ctltest::Click(bar, Centre(0));
    ASSERT_EQ(Open(), 0);
    CRuzaPopupMenuBar* items = static_cast<CRuzaToolbarMenuButton*>(bar.GetButton(0))->GetPopupMenu()->GetMenuBar();
    ASSERT_FALSE(items->AreAllCommandsShown());
    // A hidden command has no index in the popup at all, which is why the same lookup must give 0
    // or more after the expansion.
    ASSERT_EQ(items->CommandToIndex(41001), -1);
    // The item that expands the menu is the last button of the popup, and it is there only while
    // commands are hidden.
    CRuzaToolbarButton* showAll = items->GetButton(items->GetCount() - 1);
    ASSERT_TRUE(showAll->IsKindOf(RUNTIME_CLASS(CRuzaShowAllButton)));
    const CPoint at = showAll->m_rect.CenterPoint();
    // A menu ignores the first move after it opens.
    ctltest::MouseMove(*items, items->GetButton(0)->m_rect.CenterPoint());
    ctltest::MouseMove(*items, at);
    ctltest::Click(*items, at);
    // Restored ahead of the next ASSERT, which would leave the test on failure with the delay
    // still off.
    CRuzaMenuBar::SetShowAllCommandsDelay(TRUE);
    ASSERT_EQ(Open(), 0) << "the menu stays open";
    EXPECT_TRUE(CRuzaMenuBar::IsShowAllCommands());
    items = static_cast<CRuzaToolbarMenuButton*>(bar.GetButton(0))->GetPopupMenu()->GetMenuBar();
    EXPECT_TRUE(items->AreAllCommandsShown());
    EXPECT_GE(items->CommandToIndex(41001), 0) << "the rarely used command is shown";
    ctltest::Key(VK_ESCAPE);
    // The flag is static, so the expansion is switched off again by hand.
    CRuzaMenuBar::SetShowAllCommands(FALSE);
}
