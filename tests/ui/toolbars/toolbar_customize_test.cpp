// Customize mode: the global switch over every bar (told once, even while
// handlers make bars), the customize menu from the mouse and the keyboard,
// each of its commands, the appearance dialog's modal loop and a bar that
// goes during it, the customize button, the stretch cursor, a hidden bar
// losing the selection, and the buttons of one command on every bar.
#include "CustomizeTestSupport.h"

#include "res/ruza_customize_art.h"
#include "ui/customize/RuzaToolbarCustomize.h"
#include "ui/toolbars/CustomizeButton.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"

#include <memory>

using tbtest::CCustomizeModeScope;
using tbtest::TwoBarsTest;

namespace {

// A bar that remembers where its customize menu opened and what it was
// told, and that may run a hook while the mode switches.
class CMenuBar : public tbtest::CProbeToolBar {
public:
    // In screen coordinates, and empty until a menu has been shown. It therefore also tells
    // whether a menu opened at all.
    CRect menuRect;
    BOOL escapeOnIdle = FALSE;  // the menu, once shown, is closed with Escape
    int customizeCalls = 0;
    // Runs after the bar has handled the switch itself, so a hook sees this bar already in its new
    // state.
    std::function<void()> onCustomizeMode;
    void OnCustomizeMode(BOOL on) override {
        ++customizeCalls;
        CProbeToolBar::OnCustomizeMode(on);
        // An empty std::function throws when called, and most tests set no hook.
        if (onCustomizeMode) onCustomizeMode();
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // A menu's modal loop sends this message to its owner when it runs out of input, with the
        // menu window in lParam. Testing for an empty rectangle limits the work to the first idle,
        // so Escape is not sent again on later ones.
        if (message == WM_ENTERIDLE && wParam == MSGF_MENU && lParam != 0 && menuRect.IsRectEmpty()) {
            ::GetWindowRect((HWND)lParam, &menuRect);
            if (escapeOnIdle) {
                // Without these keys the menu would go on waiting for input, and the call that
                // opened it would not return.
                TavKeyInput(VK_ESCAPE, TRUE);
                TavKeyInput(VK_ESCAPE, FALSE);
            }
        }
        return CProbeToolBar::WindowProc(message, wParam, lParam);
    }
};

class ToolbarCustomize : public TwoBarsTest {
protected:
    void SetUp() override {
        TwoBarsTest::SetUp();
        // Made after the bar `other`, an order that the search for command buttons across bars
        // depends on.
        ASSERT_TRUE(menuBar.Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x1240));
        menuBar.SetOwner(&owner);
        ::MoveWindow(menuBar.GetSafeHwnd(), 10, 110, 300, 40, TRUE);
        // Indexes 0, 1 and 3 are commands and index 2 is the separator. The tests below name
        // buttons by these numbers.
        AddButtons(menuBar, {40001, 40002, 0, 40003});
        AddButtons(other, {50001});
    }
    void TearDown() override {
        // Some tests destroy the bar themselves, so the window may be gone already. Otherwise it
        // goes before the base class takes down the parent.
        if (menuBar.GetSafeHwnd() != NULL) menuBar.DestroyWindow();
        TwoBarsTest::TearDown();
    }
    // Right click on a button, then the queued keys choose in the menu.
    void RightClickThenKeys(int index, std::initializer_list<WORD> keys) {
        const CPoint p = Screen(menuBar, CentreOf(menuBar, index));
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_RIGHTDOWN, p.x, p.y);
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_RIGHTUP, p.x, p.y);
        // The keys must be queued before the pump. The menu opens and runs its own loop inside
        // Pump, so keys added afterwards would come too late.
        for (WORD vk : keys) QueueKey(vk);
        ctltest::Pump();
    }
    // A click in customize mode: the press runs the drag loop, so the
    // release is queued with it.
    static void ClickQueued(const CWnd& target, CPoint client) {
        QueuePress(Screen(target, client));
        QueueRelease(Screen(target, client));
        ctltest::Pump();
    }
    // Selects as a user would, with a click on the centre of the button. That works only in
    // customize mode, since outside it the click would run the command.
    void Select(int index) { ClickQueued(menuBar, CentreOf(menuBar, index)); }
    // Sent and not posted, so the command is finished when this returns. If it opens a dialog, the
    // call blocks until that dialog has closed.
    void Command(UINT id) { menuBar.SendMessage(WM_COMMAND, id); }

    CMenuBar menuBar;
};

}  // namespace

TEST_F(ToolbarCustomize, TheSwitchTellsEveryBarOnceAndReportsNoChange) {
    // A hot button is a mark that a real switch wipes out. If it survives, the call that changed
    // nothing left the bar alone.
    menuBar.SetHot(1);
    // The answer tells whether the mode changed, and it was already off.
    EXPECT_FALSE(CRuzaToolBar::SetCustomizeMode(FALSE));
    EXPECT_EQ(menuBar.customizeCalls, 0);
    EXPECT_EQ(menuBar.GetHotIndex(), 1) << "no change touches no bar";

    EXPECT_TRUE(CRuzaToolBar::SetCustomizeMode(TRUE));
    EXPECT_EQ(menuBar.customizeCalls, 1);
    EXPECT_EQ(menuBar.GetHotIndex(), -1);
    Select(1);
    EXPECT_EQ(CRuzaToolBar::GetSelectedToolBar(), &menuBar);
    EXPECT_EQ(menuBar.GetSelectedIndex(), 1);
    EXPECT_TRUE(Commands().empty()) << "no command in customize mode";

    EXPECT_TRUE(CRuzaToolBar::SetCustomizeMode(FALSE));
    EXPECT_EQ(menuBar.customizeCalls, 2);
    EXPECT_EQ(menuBar.GetSelectedIndex(), -1);
    EXPECT_EQ(CRuzaToolBar::GetSelectedToolBar(), nullptr);
}

TEST_F(ToolbarCustomize, BarsMadeByTheSwitchAreNotWalkedAndItEnds) {
    std::vector<std::unique_ptr<CRuzaToolBar>> made;
    // Each call makes another toolbar: a walk that restarted on every
    // change of the bar list would never end.
    menuBar.onCustomizeMode = [&] {
        // The bar lives on the heap and its window refers to it there. Moving the pointer into the
        // vector leaves the object where it is, even when the vector grows.
        auto bar = std::make_unique<CRuzaToolBar>();
        ASSERT_TRUE(bar->Create(&parent, WS_CHILD | CBRS_TOP, 0x1300 + (UINT)made.size()));
        made.push_back(std::move(bar));
    };
    EXPECT_TRUE(CRuzaToolBar::SetCustomizeMode(TRUE));
    EXPECT_EQ(menuBar.customizeCalls, 1);
    // One call and one bar: had the walk started again for the new bar, menuBar would have been
    // told twice and have made a second one.
    EXPECT_EQ(made.size(), 1u);
    // A bar destroyed by a handler is skipped, not touched.
    menuBar.onCustomizeMode = [&] { other.DestroyWindow(); };
    EXPECT_TRUE(CRuzaToolBar::SetCustomizeMode(FALSE));
    EXPECT_EQ(other.GetSafeHwnd(), nullptr);
    // The windows are destroyed while their objects are still whole. The vector then deletes only
    // the objects.
    for (auto& bar : made) bar->DestroyWindow();
}

TEST_F(ToolbarCustomize, DeleteFromTheMenuOfARightClick) {
    CCustomizeModeScope customize;
    // The right click also selects the button, and the letter then picks the delete command by its
    // mnemonic in the open menu.
    RightClickThenKeys(1, {'D'});
    EXPECT_EQ(Ids(menuBar), (std::vector<UINT>{40001, 0, 40003}));
    EXPECT_EQ(menuBar.GetSelectedIndex(), -1);
}

TEST_F(ToolbarCustomize, AKeyboardMenuOpensFivePixelsInsideTheBar) {
    CCustomizeModeScope customize;
    // A menu opened by key has no mouse position to name a button, so one has to be selected
    // first.
    Select(0);
    menuBar.escapeOnIdle = TRUE;
    // Windows marks a context menu asked for by key with the position (-1, -1), so the bar has to
    // choose the place itself.
    menuBar.SendMessage(WM_CONTEXTMENU, (WPARAM)menuBar.GetSafeHwnd(), MAKELPARAM(-1, -1));
    const CPoint corner = Screen(menuBar, CPoint(5, 5));
    EXPECT_EQ(menuBar.menuRect.TopLeft(), corner);
    EXPECT_EQ(Ids(menuBar), (std::vector<UINT>{40001, 40002, 0, 40003})) << "Escape chose nothing";
}

TEST_F(ToolbarCustomize, LockedBarsAndButtonsOfNoStoreGetNoMenu) {
    CCustomizeModeScope customize;
    menuBar.SetLockedFlag(TRUE);
    // No menu is expected yet. Should one open by mistake, Escape closes it and the test fails on
    // the rectangle instead of hanging.
    menuBar.escapeOnIdle = TRUE;
    RightClickThenKeys(1, {});
    EXPECT_TRUE(menuBar.menuRect.IsRectEmpty());
    EXPECT_EQ(Ids(menuBar), (std::vector<UINT>{40001, 40002, 0, 40003}));
    menuBar.SetLockedFlag(FALSE);
    menuBar.EnableCustomizeButton(TRUE, 77, _T("Customize..."));
    menuBar.AdjustLocations();
    // Index 4 is the customize button, which follows the four buttons from the set-up.
    RightClickThenKeys(4, {});
    EXPECT_TRUE(menuBar.menuRect.IsRectEmpty()) << "the customize button is not editable";
    EXPECT_EQ(menuBar.GetCount(), 5);
    // The counterpart of the checks above: the same click does open a menu once nothing forbids
    // it, so the empty rectangles were not caused by clicks that missed.
    RightClickThenKeys(1, {});
    EXPECT_FALSE(menuBar.menuRect.IsRectEmpty()) << "an unlocked bar's button has its menu";
}

TEST_F(ToolbarCustomize, StartGroupTwiceGivesBackTheGrouping) {
    CCustomizeModeScope customize;
    // Button 40002 is at index 1. Starting a group puts a separator before it and moves it to 2,
    // and the second command removes that separator again.
    Select(1);
    Command(ID_RUZA_CUSTOMIZE_START_GROUP);
    EXPECT_EQ(Ids(menuBar), (std::vector<UINT>{40001, 0, 40002, 0, 40003}));
    EXPECT_EQ(menuBar.GetSelectedIndex(), 2) << "the selection stays on the button";
    Command(ID_RUZA_CUSTOMIZE_START_GROUP);
    EXPECT_EQ(Ids(menuBar), (std::vector<UINT>{40001, 40002, 0, 40003}));
    // On the first button there is nothing to group.
    Select(0);
    Command(ID_RUZA_CUSTOMIZE_START_GROUP);
    EXPECT_EQ(Ids(menuBar), (std::vector<UINT>{40001, 40002, 0, 40003}));
}

TEST_F(ToolbarCustomize, TextImageCommandsAndTheirFallbacks) {
    CCustomizeModeScope customize;
    // 40001 has a short name in the test strings; 40003 has none.
    struct Case {
        const char* name;
        int index;
        UINT command;
        BOOL text, image;
        const wchar_t* label;
    } cases[] = {
        {"text of a command with a short name", 0, ID_RUZA_CUSTOMIZE_TEXT, TRUE, FALSE, L"C1"},
        {"text without a name beeps, image only", 3, ID_RUZA_CUSTOMIZE_TEXT, FALSE, TRUE, L""},
    };
    for (const Case& c : cases) {
        CRuzaToolbarButton* button = menuBar.GetButton(c.index);
        // Clears the button's own text, so the command can find a label neither on the button nor
        // in the strings and has to fall back to the image.
        if (wcslen(c.label) == 0) button->m_strText.Empty();
        Select(c.index);
        Command(c.command);
        EXPECT_EQ(button->m_bText, c.text) << c.name;
        EXPECT_EQ(button->m_bImage, c.image) << c.name;
        EXPECT_EQ(CString(button->m_strText), CString(c.label)) << c.name;
    }
}

TEST_F(ToolbarCustomize, ResetTakesTheDefaultImageAndCommandText) {
    CCustomizeModeScope customize;
    // The default image is registered for the command, not for one button, and reset has to look
    // it up there.
    CRuzaToolBar::SetDefaultImage(40002, 3);
    CRuzaToolbarButton* button = menuBar.GetButton(1);
    // All three flags are set opposite to what reset should leave, so each check proves a change.
    button->m_bUserButton = TRUE;
    button->m_bText = TRUE;
    button->m_bImage = FALSE;
    Select(1);
    Command(ID_RUZA_CUSTOMIZE_RESET);
    EXPECT_FALSE(button->m_bUserButton);
    EXPECT_TRUE(button->m_bImage);
    EXPECT_FALSE(button->m_bText);
    EXPECT_EQ(button->m_iImage, 3);
    // The text comes from the command's string and replaces the label the button was made with.
    EXPECT_EQ(CString(button->m_strText), CString(_T("Second")));
}

TEST_F(ToolbarCustomize, MenuItemsFollowTheButton) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_RUZA_CUSTOMIZE_MENU));
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    // Separators count as items here.
    EXPECT_EQ(popup->GetMenuItemCount(), 10);
    CRuzaToolbarButton* first = menuBar.GetButton(0);
    first->m_bText = TRUE;
    first->m_bImage = FALSE;
    ASSERT_TRUE(menuBar.EnableCustomizeMenuItems(first, popup));
    // The pointer is captured by reference. When `popup` is set to the second menu below, the same
    // lambda reads that one.
    auto state = [&](UINT id) { return popup->GetMenuState(id, MF_BYCOMMAND); };
    EXPECT_TRUE(state(ID_RUZA_CUSTOMIZE_COPY_IMAGE) & MF_GRAYED) << "no image to copy";
    EXPECT_TRUE(state(ID_RUZA_CUSTOMIZE_TEXT) & MF_CHECKED);
    EXPECT_FALSE(state(ID_RUZA_CUSTOMIZE_IMAGE) & MF_CHECKED);
    EXPECT_TRUE(state(ID_RUZA_CUSTOMIZE_START_GROUP) & MF_GRAYED) << "the first button starts no group";

    // A freshly loaded menu carries no checks or grey items left from the first button.
    CMenu again;
    ASSERT_TRUE(again.LoadMenu(IDR_RUZA_CUSTOMIZE_MENU));
    popup = again.GetSubMenu(0);
    ASSERT_TRUE(menuBar.EnableCustomizeMenuItems(menuBar.GetButton(3), popup));
    EXPECT_TRUE(state(ID_RUZA_CUSTOMIZE_START_GROUP) & MF_CHECKED) << "a separator stands before it";
    EXPECT_FALSE(state(ID_RUZA_CUSTOMIZE_START_GROUP) & MF_GRAYED);
}

// ---------------------------------------------------------------- the appearance dialog

namespace {
// Posts itself a message that runs inside the next modal loop: the
// appearance dialog is found and ended, after `during` ran.
class CDialogDriver : public CWnd {
public:
    // Runs while the dialog is open, before it is ended, and may destroy windows that the dialog's
    // caller is still using.
    std::function<void()> during;
    UINT answer = IDOK;
    BOOL seen = FALSE;
    // Must be called before the command that opens the dialog. The message waits in the queue
    // until the dialog's modal loop takes it out, while a sent message would run before there is a
    // dialog to find.
    void Arm() { PostMessage(WM_APP); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_APP) {
            // "#32770" is the window class the system gives to dialogs. The title tells this one
            // from others.
            HWND dialog = ::FindWindow(_T("#32770"), _T("Button Appearance"));
            seen = dialog != NULL;
            // Comes before the dialog is touched. Since the hook may have destroyed it, each later
            // use asks IsWindow again.
            if (during) during();
            // OK wants a text for a button shown with its text.
            if (dialog != NULL && ::IsWindow(dialog) && ::GetWindowTextLength(::GetDlgItem(dialog, 16500)) == 0)
                ::SetDlgItemText(dialog, 16500, _T("Menu"));
            // Posted, so this handler has returned to the modal loop before the dialog starts to
            // close.
            if (dialog != NULL && ::IsWindow(dialog)) ::PostMessage(dialog, WM_COMMAND, answer, 0);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};
}  // namespace

TEST_F(ToolbarCustomize, TheAppearanceDialogRunsModallyAndCancelUndoesImageOnly) {
    CCustomizeModeScope customize;
    CDialogDriver driver;
    // A window of its own that is never shown. It does not depend on the bar, so it can still
    // drive the dialog in a test that destroys the bar.
    ASSERT_TRUE(driver.CreateEx(0, AfxRegisterWndClass(0), _T("driver"), WS_POPUP, 0, 0, 1, 1, NULL, NULL));
    CRuzaToolbarButton* button = menuBar.GetButton(1);  // text only, no image
    button->m_bText = TRUE;
    button->m_bImage = FALSE;
    Select(1);
    driver.answer = IDCANCEL;
    driver.Arm();
    // Asking for the image alone turns the text off, but the button has no image to show, so the
    // dialog opens. Cancelling it must bring back text on and image off.
    Command(ID_RUZA_CUSTOMIZE_IMAGE);
    EXPECT_TRUE(driver.seen) << "an image-only button without an image asks for one";
    EXPECT_TRUE(button->m_bText) << "cancel puts the flags back";
    EXPECT_FALSE(button->m_bImage);
    driver.DestroyWindow();
}

TEST_F(ToolbarCustomize, ABarDestroyedDuringTheAppearanceDialogIsLeftAlone) {
    CCustomizeModeScope customize;
    CDialogDriver driver;
    ASSERT_TRUE(driver.CreateEx(0, AfxRegisterWndClass(0), _T("driver"), WS_POPUP, 0, 0, 1, 1, NULL, NULL));
    Select(1);
    // The bar's window goes while the bar's own command handler is still waiting for the dialog.
    // When the dialog ends, that handler must notice this and not insert the new button.
    driver.during = [&] { menuBar.DestroyWindow(); };
    driver.Arm();
    Command(ID_RUZA_CUSTOMIZE_NEW_MENU);
    EXPECT_TRUE(driver.seen);
    EXPECT_EQ(menuBar.GetSafeHwnd(), nullptr);
    // Only the window is gone. The object is a member of the fixture, so its list can still be
    // read and holds the four buttons it had.
    EXPECT_EQ(menuBar.GetCount(), 4) << "the new menu button went nowhere";
    driver.DestroyWindow();
}

TEST_F(ToolbarCustomize, ANewMenuButtonAcceptedIsInsertedAndSelected) {
    CCustomizeModeScope customize;
    CDialogDriver driver;
    ASSERT_TRUE(driver.CreateEx(0, AfxRegisterWndClass(0), _T("driver"), WS_POPUP, 0, 0, 1, 1, NULL, NULL));
    Select(1);
    driver.Arm();
    // The driver answers IDOK by default and fills in the text "Menu" if the field is empty. The
    // new button then takes index 1, the place of the selected one, which moves to 2.
    Command(ID_RUZA_CUSTOMIZE_NEW_MENU);
    ASSERT_EQ(menuBar.GetCount(), 5);
    EXPECT_TRUE(menuBar.GetButton(1)->IsKindOf(RUNTIME_CLASS(CRuzaToolbarMenuButton)));
    EXPECT_EQ(menuBar.GetSelectedIndex(), 1);
    driver.DestroyWindow();
}

// ---------------------------------------------------------------- the rest of the mode

TEST_F(ToolbarCustomize, TheCustomizeButtonComesAndGoesAtTheEnd) {
    menuBar.EnableCustomizeButton(TRUE, 77, _T("Customize..."), FALSE);
    ASSERT_NE(menuBar.GetCustomizeButton(), nullptr);
    EXPECT_EQ(menuBar.GetButton(menuBar.GetCount() - 1), menuBar.GetCustomizeButton());
    EXPECT_EQ(CString(menuBar.GetCustomizeButton()->GetCustomizeText()), CString(_T("Customize...")));
    EXPECT_FALSE(menuBar.IsQuickCustomize());
    // A second call updates the button already there: the id goes from 77 to 78 and the count
    // stays at 5.
    menuBar.EnableCustomizeButton(TRUE, 78, _T("More"), TRUE);
    EXPECT_EQ(menuBar.GetCount(), 5) << "one customize button only";
    EXPECT_EQ(menuBar.GetCustomizeButton()->GetCustomizeCmdId(), 78);
    EXPECT_TRUE(menuBar.IsQuickCustomize());
    menuBar.EnableCustomizeButton(FALSE, 0, NULL);
    EXPECT_EQ(menuBar.GetCustomizeButton(), nullptr);
    EXPECT_EQ(Ids(menuBar), (std::vector<UINT>{40001, 40002, 0, 40003}));
}

TEST_F(ToolbarCustomize, HidingTheSelectedBarDropsTheSelection) {
    CCustomizeModeScope customize;
    Select(1);
    ASSERT_EQ(CRuzaToolBar::GetSelectedToolBar(), &menuBar);
    // Two things must be dropped together, the static pointer to the selected bar and the index
    // inside the bar, or one would name a selection that the other denies.
    menuBar.ShowWindow(SW_HIDE);
    EXPECT_EQ(CRuzaToolBar::GetSelectedToolBar(), nullptr);
    EXPECT_EQ(menuBar.GetSelectedIndex(), -1);
}

TEST_F(ToolbarCustomize, ASecondBarTakesTheSelectionOver) {
    CCustomizeModeScope customize;
    Select(1);
    ClickQueued(other, CentreOf(other, 0));
    EXPECT_EQ(CRuzaToolBar::GetSelectedToolBar(), &other);
    // Only one bar at a time has a selection, so the click on `other` clears the index in this one
    // as well.
    EXPECT_EQ(menuBar.GetSelectedIndex(), -1);
    EXPECT_EQ(other.GetSelectedIndex(), 0);
    // The point is on the bar but to the right of its only button.
    ClickQueued(other, CPoint(290, 20));
    EXPECT_EQ(other.GetSelectedIndex(), -1) << "a click beside the buttons clears it";
}

TEST_F(ToolbarCustomize, CommandButtonsAreFoundOnEveryBar) {
    AddButtons(other, {40002});
    CObList found;
    // `other` now holds 50001 and 40002, so the command is at index 1 on both bars. The list
    // receives the bars' own button pointers, not copies.
    EXPECT_EQ(CRuzaToolBar::GetCommandButtons(40002, found), 2);
    // In the order the bars were made, then of each bar.
    EXPECT_EQ(found.GetHead(), other.GetButton(1));
    EXPECT_EQ(found.GetTail(), menuBar.GetButton(1));
    // Id 0 belongs to separators. menuBar has one, yet it is not reported, and the list is emptied
    // of the two earlier results.
    EXPECT_EQ(CRuzaToolBar::GetCommandButtons(0, found), 0);
    EXPECT_TRUE(found.IsEmpty());
}

TEST_F(ToolbarCustomize, TheSheetSwitchesTheModeWhileItsWindowLives) {
    // A frame the test keeps (a frame deletes itself with its window).
    class CKeptFrame : public CFrameWnd {
        void PostNcDestroy() override {}
    } frame;
    ASSERT_TRUE(frame.Create(NULL, _T("frame")));
    {
        // The sheet deletes itself with its window.
        auto* sheet = new CRuzaToolbarCustomize(&frame);
        // Constructing the sheet changes nothing. It becomes the active one, and the mode starts,
        // only when its window is created.
        EXPECT_EQ(CRuzaToolbarCustomize::GetActiveSheet(), nullptr);
        ASSERT_TRUE(sheet->Create());
        EXPECT_EQ(CRuzaToolbarCustomize::GetActiveSheet(), sheet);
        EXPECT_TRUE(CRuzaToolBar::IsCustomizeMode());
        // From here on `sheet` points to a deleted object, so the checks that follow ask static
        // functions only.
        sheet->DestroyWindow();
        EXPECT_FALSE(CRuzaToolBar::IsCustomizeMode());
        EXPECT_EQ(CRuzaToolbarCustomize::GetActiveSheet(), nullptr);
    }
    frame.DestroyWindow();
}

TEST_F(ToolbarCustomize, AnEditedPopupIsSavedIntoItsButtonOnlyInCustomizeMode) {
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 40001, _T("&First"));
    menu.AppendMenu(MF_STRING, 40002, _T("&Second"));
    // The button builds its own list of commands from the menu, and the popup is filled from that
    // list each time it opens.
    auto* button = new CRuzaToolbarMenuButton(40020, menu.GetSafeHmenu(), -1, _T("&Menu"));
    button->m_bText = TRUE;
    ASSERT_GE(other.InsertButtonObject(button, -1), 0);
    other.AdjustLocations();

    // Outside customize mode an edit of the open popup stays in the popup.
    ASSERT_TRUE(button->OpenPopupMenu(&other));
    button->GetPopupMenu()->GetMenuBar()->RemoveButton(0);
    button->GetPopupMenu()->SaveToParentButton();
    EXPECT_EQ(button->GetCommands().GetCount(), 2);
    // Closes the popup, and the pump lets its window finish going away before the button opens
    // another.
    button->OnCancelMode();
    ctltest::Pump();

    // Declared halfway, so the first part of the test runs outside the mode and the same steps can
    // be compared within it.
    CCustomizeModeScope customize;
    ASSERT_TRUE(button->OpenPopupMenu(&other));
    // The new popup shows both commands again, because the earlier edit was not saved. Removing
    // item 0 drops 40001 and leaves 40002 to be stored.
    button->GetPopupMenu()->GetMenuBar()->RemoveButton(0);
    button->GetPopupMenu()->SaveToParentButton();
    ASSERT_EQ(button->GetCommands().GetCount(), 1);
    EXPECT_EQ(static_cast<CRuzaToolbarButton*>(button->GetCommands().GetHead())->m_nID, 40002u);
    button->OnCancelMode();
    ctltest::Pump();
}
