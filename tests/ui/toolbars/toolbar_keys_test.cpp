// The toolbar as a menu from the keyboard, through the platform's input:
// mnemonics, letters and Enter opening menus or running commands, the open
// menu moving along the bar (with the animation setting put back as it was),
// Left/Right/Tab on a focused menu bar (mirrored right to left), Escape and
// focus restore, prompts, notifications of the buttons' own windows, context
// help and the hot-tracking mouse hook.
#include "ToolbarTestSupport.h"

#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaCmdUsageCount.h"
#include "ui/toolbars/RuzaDisableMenuAnimation.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"

#include <functional>
#include <memory>
#include <utility>

using tbtest::CProbeToolBar;
using tbtest::ToolbarWindowTest;

namespace {

// The window a test menu button shows as its popup: it keeps the keys it
// is sent and nothing else of a popup menu runs in it.
class CKeyPopup : public CRuzaPopupMenu {
public:
    // Key codes in the order they arrived. Tests compare the whole vector, so an extra key fails
    // them as surely as a missing one.
    std::vector<WPARAM> keys;

protected:
    // Keys are recorded and swallowed. Everything else goes straight to CWnd::DefWindowProc, which
    // bypasses the message handling CRuzaPopupMenu would otherwise do, so the window works without
    // any menu content.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_KEYDOWN) {
            keys.push_back(wParam);
            return 0;
        }
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
    void PostNcDestroy() override {}  // the test button deletes it
};

// A menu button whose click shows a CKeyPopup below it and records the
// popup animation setting at that moment; cancelling closes it.
class CTestMenuButton : public CRuzaToolbarMenuButton {
public:
    // m_bText is set because RebuildMnemonicMap maps only buttons that show their text; without it
    // no letter would find this button.
    explicit CTestMenuButton(LPCTSTR text) : CRuzaToolbarMenuButton(0, NULL, -1, text) { m_bText = TRUE; }
    // Closes a popup still open, so a button deleted with its menu showing leaves no window
    // pointing back at it.
    ~CTestMenuButton() override { Close(); }

    // A click while the popup is open reports success and opens nothing, so opened and
    // animationAtOpen grow together, once for each opening that gets as far as a window. A failed
    // window creation returns FALSE with m_pPopupMenu still NULL.
    BOOL OnClick(CWnd* parent, BOOL) override {
        if (m_pPopupMenu != NULL)
            return TRUE;
        // Read at the moment of opening, because the bar changes the setting only around the click
        // and puts it back; a test looking afterwards would miss the change.
        animationAtOpen.push_back(CRuzaPopupMenu::GetAnimationType(TRUE));
        // The unique_ptr frees the popup on the early return below; release() hands it to
        // m_pPopupMenu once the window exists.
        auto popup = std::make_unique<CKeyPopup>();
        CRect place = m_rect;
        parent->ClientToScreen(&place);
        // The qualified call creates a bare window instead of going through the popup menu's own
        // creation. A WS_POPUP window is placed in screen coordinates, hence the ClientToScreen
        // above; left and bottom put it directly under the button.
        if (!popup->CWnd::CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), _T("popup"), WS_POPUP, place.left,
                                   place.bottom, 80, 120, parent->GetSafeHwnd(), NULL))
            return FALSE;
        // Shown as menus are: the focus stays where it is.
        popup->ShowWindow(SW_SHOWNOACTIVATE);
        // The two links are made together and only after creation succeeded, so a button never
        // holds a popup without a window.
        popup->m_pParentBtn = this;
        m_pPopupMenu = popup.release();
        ++opened;
        return TRUE;
    }
    void OnCancelMode() override { Close(); }
    // The cast holds because OnClick stores nothing but a CKeyPopup in m_pPopupMenu. The pointer
    // is dead after Close, so fetch it again after each step that may close the menu.
    CKeyPopup* Popup() const { return static_cast<CKeyPopup*>(m_pPopupMenu); }

    // One entry per opening, kept as int so a test can compare with a plain list: {0} means opened
    // exactly once and without animation.
    std::vector<int> animationAtOpen;
    int opened = 0;

private:
    // Both links are cut before DestroyWindow, so messages sent during the destruction find
    // neither side attached, and a nested Close returns at the NULL check. PostNcDestroy of the
    // popup does nothing, so the delete here is the only one.
    void Close() {
        auto* popup = static_cast<CKeyPopup*>(m_pPopupMenu);
        m_pPopupMenu = NULL;
        if (popup == NULL)
            return;
        popup->m_pParentBtn = NULL;
        popup->DestroyWindow();
        delete popup;
    }
};

// Puts the popup animation setting back after a test.
class CAnimationGuard {
public:
    // Reads with TRUE to get the stored setting itself, so "follow the system" is saved as such
    // and not as the effect it stands for at the moment. As a fixture member it is built before
    // SetUp changes the setting and restores it after TearDown.
    CAnimationGuard() : m_saved(CRuzaPopupMenu::GetAnimationType(TRUE)) {}
    ~CAnimationGuard() { CRuzaPopupMenu::SetAnimationType(m_saved); }

private:
    CRuzaPopupMenu::ANIMATION_TYPE m_saved;
};

// Lets a test switch m_bFloating directly, so the float direction can be checked without a real
// floating frame.
class CTestMenuBar : public CRuzaMenuBar {
public:
    void SetFloating(BOOL floating) { m_bFloating = floating; }
};

constexpr int kFollowSystem = CRuzaPopupMenu::SYSTEM_DEFAULT_ANIMATION;

// A toolbar with menu buttons "&File", "&Edit", a command "&Run" (40001)
// and "&View", laid out in a row.
class ToolbarKeys : public ToolbarWindowTest {
protected:
    // Both system effects are switched on so that "follow the system" resolves to a real
    // animation. Bar code that restored the resolved value instead of the stored one would then
    // leave something other than kFollowSystem behind and fail the tests.
    void SetUp() override {
        ToolbarWindowTest::SetUp();
        CRuzaPopupMenu::SetAnimationType(CRuzaPopupMenu::SYSTEM_DEFAULT_ANIMATION);
        GetGlobalData().menuAnimation = TRUE;
        GetGlobalData().menuFade = TRUE;
    }
    void TearDown() override {
        // Popups go before the bar's buttons.
        if (bar.GetSafeHwnd() != NULL) bar.DestroyWindow();
        GetGlobalData().menuAnimation = FALSE;
        GetGlobalData().menuFade = FALSE;
        ToolbarWindowTest::TearDown();
    }
    // The order fixes the indexes the tests use: File 0, Edit 1, Run 2, View 3. AdjustLocations
    // has to come before any click or popup, since both are placed by the button rectangles, and
    // RebuildMnemonicMap after the last button, since letters are looked up in the map it builds.
    void AddMenus() {
        file = static_cast<CTestMenuButton*>(bar.AddButton(new CTestMenuButton(_T("&File"))));
        edit = static_cast<CTestMenuButton*>(bar.AddButton(new CTestMenuButton(_T("&Edit"))));
        bar.AddButton(new CRuzaToolbarButton(40001, -1, _T("&Run"), FALSE, TRUE))->m_bText = TRUE;
        view = static_cast<CTestMenuButton*>(bar.AddButton(new CTestMenuButton(_T("&View"))));
        bar.AdjustLocations();
        bar.RebuildMnemonicMap();
        ctltest::Pump();
    }
    // Commands are posted, so they arrive only once the queue is pumped. The list is cumulative: a
    // later check for size 1 means nothing was added since the first command.
    std::vector<WPARAM> PostedCommands() {
        ctltest::Pump();
        return Commands();
    }

    CAnimationGuard animation;
    // Null until a test adds the buttons; they point at buttons held by the bar, so they must not
    // be used once the bar has dropped them.
    CTestMenuButton* file = nullptr;
    CTestMenuButton* edit = nullptr;
    CTestMenuButton* view = nullptr;
};

}  // namespace

// ---------------------------------------------------------------- mnemonics

TEST_F(ToolbarKeys, MnemonicsSkipDoubledAmpersandsAndTheLaterButtonWins) {
    struct Case {
        const TCHAR* text;
        UINT letter;  // 0: the text maps nothing
    };
    // Ampersands are read in pairs from the left. In "&&&Go" the first two make a literal '&' and
    // the third marks 'G'; in "Save && E&xit" the pair is passed over and the single one marks
    // 'x', stored as 'X'.
    const Case cases[] = {
        {_T("&File"), 'F'},
        {_T("e&dit"), 'D'},              // upper-cased
        {_T("Save && E&xit"), 'X'},      // "&&" is a literal '&', not the mnemonic
        {_T("&&Literal"), 0},
        {_T("&&&Go"), 'G'},
        {_T("Print&"), 0},               // nothing after the mark
        {_T("No mark"), 0},
    };
    for (const Case& c : cases) {
        // The bar is emptied for each case, so a letter found afterwards can come only from the
        // text under test.
        bar.RemoveAllButtons();
        CRuzaToolbarButton* button = bar.AddButton(new CRuzaToolbarButton(40001, -1, c.text, FALSE, TRUE));
        button->m_bText = TRUE;
        bar.RebuildMnemonicMap();
        SCOPED_TRACE(CStringA(c.text).GetString());
        EXPECT_EQ(bar.GetMnemonicButton('&'), nullptr) << "an ampersand is never a mnemonic of these texts";
        if (c.letter != 0) {
            EXPECT_EQ(bar.GetMnemonicButton(c.letter), button);
        }
        // The sweep over all 26 letters also catches a wrong match, such as 'L' from "&&Literal",
        // or an entry the rebuild failed to clear from the case before.
        for (UINT letter = 'A'; letter <= 'Z'; ++letter)
            if (letter != c.letter) {
                EXPECT_EQ(bar.GetMnemonicButton(letter), nullptr) << (char)letter;
            }
    }
    // Two buttons with one letter: the later wins; a button not showing its
    // text and a separator map nothing.
    bar.RemoveAllButtons();
    bar.AddButton(new CRuzaToolbarButton(40001, -1, _T("&Alpha"), FALSE, TRUE))->m_bText = TRUE;
    CRuzaToolbarButton* later = bar.AddButton(new CRuzaToolbarButton(40002, -1, _T("&Apple"), FALSE, TRUE));
    later->m_bText = TRUE;
    bar.AddButton(new CRuzaToolbarButton(40003, -1, _T("&Quiet"), FALSE, TRUE))->m_bText = FALSE;
    bar.InsertSeparator(-1);
    bar.RebuildMnemonicMap();
    EXPECT_EQ(bar.GetMnemonicButton('A'), later);
    EXPECT_EQ(bar.GetMnemonicButton('Q'), nullptr);
}

TEST_F(ToolbarKeys, ALetterOpensItsMenuAtOnceAndKeepsFollowTheSystem) {
    AddMenus();
    // Asserted rather than expected, because the lines below look into the popup this opens.
    ASSERT_TRUE(bar.TranslateChar('E'));
    ASSERT_NE(edit->Popup(), nullptr);
    EXPECT_EQ(edit->animationAtOpen, (std::vector<int>{0})) << "a menu opened by its letter does not animate";
    // The bar selects the first item by sending the popup a VK_HOME key down, which CKeyPopup
    // records.
    EXPECT_EQ(edit->Popup()->keys, (std::vector<WPARAM>{VK_HOME})) << "its first item is selected";
    EXPECT_EQ(bar.GetHotIndex(), 1);
    EXPECT_EQ(bar.GetHighlightedButton(), edit);
    // The setting is put back as it was: "follow the system", not the fade
    // the system resolves it to now.
    EXPECT_EQ(CRuzaPopupMenu::GetAnimationType(TRUE), kFollowSystem);
    EXPECT_TRUE(PostedCommands().empty());
}

TEST_F(ToolbarKeys, ALetterOfACommandPostsItAndCountsItsUse) {
    AddMenus();
    // The usage counter is global and may already hold uses from other tests, so only the
    // difference of one is checked.
    const int before = (int)g_RuzaCmdUsageCount.GetCount(40001);
    EXPECT_TRUE(bar.TranslateChar('R'));
    EXPECT_EQ(PostedCommands(), (std::vector<WPARAM>{40001}));
    EXPECT_EQ((int)g_RuzaCmdUsageCount.GetCount(40001), before + 1);
    // Unknown letters and keys without a character do nothing.
    EXPECT_FALSE(bar.TranslateChar('Z'));
    EXPECT_FALSE(bar.TranslateChar(VK_F5));
    EXPECT_EQ(PostedCommands().size(), 1u);
}

// A letter finds its button whatever its state: a disabled command is
// posted (the frame decides on it), a disabled menu or one clipped into the
// chevron opens.
TEST_F(ToolbarKeys, DisabledAndClippedButtonsAnswerTheirLettersToo) {
    AddMenus();
    // Index 2 is the Run command in the order AddMenus builds.
    bar.SetButtonStyle(2, CRuzaToolbarButton::kStyleDisabled);
    EXPECT_TRUE(bar.TranslateChar('R'));
    EXPECT_EQ(PostedCommands(), (std::vector<WPARAM>{40001}));
    edit->m_nStyle |= CRuzaToolbarButton::kStyleDisabled;
    EXPECT_TRUE(bar.TranslateChar('E'));
    EXPECT_EQ(edit->opened, 1);
    // Closed by hand so that the next letter starts with no menu open and not as a move from one
    // menu to another.
    edit->OnCancelMode();
    // The flag is set directly instead of narrowing the bar; no layout runs after it that could
    // work it out anew.
    view->m_bIsHidden = TRUE;
    EXPECT_TRUE(bar.TranslateChar('V'));
    EXPECT_EQ(view->opened, 1);
    view->OnCancelMode();
    EXPECT_EQ(PostedCommands().size(), 1u);
}

// ---------------------------------------------------------------- moving along open menus

TEST_F(ToolbarKeys, TheMouseMovingToAnotherMenuOpensItWithoutAnimation) {
    AddMenus();
    ctltest::Click(bar, Centre(0));
    ASSERT_NE(file->Popup(), nullptr);
    EXPECT_EQ(file->animationAtOpen, (std::vector<int>{kFollowSystem})) << "a click keeps the animation";
    // With File open, merely moving onto Edit is enough: File closes and Edit opens without a
    // click. The 0 recorded below and the unchanged setting after it show the animation was
    // switched off for that one opening only.
    ctltest::MouseMove(bar, Centre(1));
    EXPECT_EQ(file->Popup(), nullptr) << "the open menu closes";
    ASSERT_NE(edit->Popup(), nullptr);
    EXPECT_EQ(edit->animationAtOpen, (std::vector<int>{0}));
    EXPECT_EQ(CRuzaPopupMenu::GetAnimationType(TRUE), kFollowSystem);
    EXPECT_EQ(bar.GetHotIndex(), 1);
    // Over the command button no menu is open.
    ctltest::MouseMove(bar, Centre(2));
    EXPECT_EQ(bar.GetDroppedDownMenu(), nullptr);
}

TEST_F(ToolbarKeys, NextAndPrevMenuWrapSkipDisabledAndSelectTheFirstItem) {
    AddMenus();
    edit->m_nStyle |= CRuzaToolbarButton::kStyleDisabled;
    EXPECT_FALSE(bar.NextMenu()) << "nothing open: nothing to move";
    ASSERT_TRUE(bar.TranslateChar('F'));
    // From File at 0 the search passes Edit at 1, which is disabled, and Run at 2, which has no
    // menu, and stops at View at 3.
    ASSERT_TRUE(bar.NextMenu());
    // Starts at -1 so that an index the bar failed to write cannot be taken for a position.
    int index = -1;
    EXPECT_EQ(bar.GetDroppedDownMenu(&index), view) << "the disabled menu and the command are skipped";
    EXPECT_EQ(index, 3);
    EXPECT_EQ(view->animationAtOpen, (std::vector<int>{0}));
    EXPECT_EQ(view->Popup()->keys, (std::vector<WPARAM>{VK_HOME}));
    // Next from 3 wraps to File at 0, and Prev from there wraps back to 3.
    ASSERT_TRUE(bar.NextMenu());
    EXPECT_EQ(bar.GetDroppedDownMenu(), file) << "past the end it wraps to the first";
    ASSERT_TRUE(bar.PrevMenu());
    EXPECT_EQ(bar.GetDroppedDownMenu(), view) << "before the first it wraps to the last";
    EXPECT_EQ(bar.GetHotIndex(), 3);
    EXPECT_EQ(CRuzaPopupMenu::GetAnimationType(TRUE), kFollowSystem);
    EXPECT_EQ(edit->opened, 0);
}

TEST_F(ToolbarKeys, WithOneMenuNextAndPrevChangeNothing) {
    file = static_cast<CTestMenuButton*>(bar.AddButton(new CTestMenuButton(_T("&File"))));
    bar.AddButton(new CRuzaToolbarButton(40001, -1, _T("&Run"), FALSE, TRUE));
    bar.AdjustLocations();
    bar.RebuildMnemonicMap();
    ASSERT_TRUE(bar.TranslateChar('F'));
    CKeyPopup* popup = file->Popup();
    EXPECT_TRUE(bar.NextMenu());
    EXPECT_TRUE(bar.PrevMenu());
    EXPECT_EQ(file->Popup(), popup);
    // The pointer check alone would miss a menu closed and reopened at the same address; the count
    // of openings rules that out.
    EXPECT_EQ(file->opened, 1);
}

// ---------------------------------------------------------------- the focused menu bar

namespace {

// A menu bar "&File", "&Edit", "&Run" (40001), "&View" with an edit that
// had the focus before it.
class MenuBarKeys : public ctltest::ControlsTest {
protected:
    // The edit takes the focus last, so it is the window the bar finds focused when FocusBar runs
    // and has to give the focus back to. Animation is off because these tests look only at keys
    // and focus.
    void SetUp() override {
        ControlsTest::SetUp();
        CRuzaPopupMenu::SetAnimationType(CRuzaPopupMenu::NO_ANIMATION);
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), _T("owner"), WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 200, 100, 220), &parent, 7));
        ASSERT_TRUE(bar.Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE801));
        // Commands and prompts go to a separate owner window, so the tests can read them from its
        // lists.
        bar.SetOwner(&owner);
        ::MoveWindow(bar.GetSafeHwnd(), 10, 10, 300, 30, TRUE);
        // menus is indexed like the bar; slot 2 is the Run command and stays null.
        menus[0] = Add(new CTestMenuButton(_T("&File")));
        menus[1] = Add(new CTestMenuButton(_T("&Edit")));
        Add(new CRuzaToolbarButton(40001, -1, _T("&Run"), FALSE, TRUE))->m_bText = TRUE;
        menus[3] = Add(new CTestMenuButton(_T("&View")));
        bar.AdjustLocations();
        bar.RebuildMnemonicMap();
        edit.SetFocus();
        ctltest::Pump();
    }
    // The bar goes first, while the owner it reports to and the parent it sits on still exist.
    void TearDown() override {
        if (bar.GetSafeHwnd() != NULL) bar.DestroyWindow();
        owner.DestroyWindow();
        ControlsTest::TearDown();
    }
    // Position -1 appends. The button comes back in its own type, so no cast is needed, and
    // nullptr means the bar refused it.
    template <typename T>
    T* Add(T* button) {
        return bar.InsertButtonObject(button, -1) >= 0 ? button : nullptr;
    }
    void FocusBar() {
        bar.SetFocus();
        ctltest::Pump();
    }
    // Shift has to be down in the key state when the Tab arrives, and released afterwards, or
    // every later key of the test would come with Shift held.
    void ShiftTab() {
        TavKeyInput(VK_SHIFT, TRUE);
        ctltest::Key(VK_TAB);
        TavKeyInput(VK_SHIFT, FALSE);
        ctltest::Pump();
    }
    // The whole wParam is kept, so a value of 40001 also shows that the notification code in the
    // high word is 0, as for a menu or button command.
    std::vector<WPARAM> Commands() {
        ctltest::Pump();
        std::vector<WPARAM> ids;
        for (const ctltest::Notice& n : owner.notices)
            if (n.message == WM_COMMAND) ids.push_back(n.wParam);
        return ids;
    }

    CAnimationGuard animation;
    tbtest::CToolbarStateGuard state;
    tbtest::CPromptOwner owner;
    CEdit edit;
    CTestMenuBar bar;
    CTestMenuButton* menus[4] = {};
};

}  // namespace

TEST_F(MenuBarKeys, TheFocusedBarMovesItsHotItemWithArrowsAndTabAndWraps) {
    FocusBar();
    EXPECT_EQ(bar.GetHotIndex(), 0) << "the first item becomes hot with the focus";
    ASSERT_FALSE(owner.prompts.empty());
    EXPECT_EQ(owner.prompts.back(), (WPARAM)AFX_IDS_IDLEMESSAGE);
    // The walk is 0, Right to 1, Tab to 2, Shift+Tab to 1, Left to 0, Left wraps to 3, Right wraps
    // to 0. The Run command at 2 is a stop like the menus, unlike in NextMenu.
    ctltest::Key(VK_RIGHT);
    EXPECT_EQ(bar.GetHotIndex(), 1);
    ctltest::Key(VK_TAB);
    EXPECT_EQ(bar.GetHotIndex(), 2);
    ShiftTab();
    EXPECT_EQ(bar.GetHotIndex(), 1);
    ctltest::Key(VK_LEFT);
    ctltest::Key(VK_LEFT);
    EXPECT_EQ(bar.GetHotIndex(), 3) << "Left on the first item wraps to the last";
    ctltest::Key(VK_RIGHT);
    EXPECT_EQ(bar.GetHotIndex(), 0) << "Right on the last wraps to the first";
    EXPECT_EQ(menus[0]->opened + menus[1]->opened + menus[3]->opened, 0) << "moving opens nothing";
}

TEST_F(MenuBarKeys, RightToLeftMirrorsLeftAndRight) {
    bar.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    FocusBar();
    ctltest::Key(VK_LEFT);
    EXPECT_EQ(bar.GetHotIndex(), 1) << "Left moves on to the next item right to left";
    // Mirrored, Right goes back: from 1 to 0, and then past the start to 3.
    ctltest::Key(VK_RIGHT);
    ctltest::Key(VK_RIGHT);
    EXPECT_EQ(bar.GetHotIndex(), 3);
}

TEST_F(MenuBarKeys, DownAndEnterOpenTheHotMenuEnterRunsACommand) {
    FocusBar();
    ctltest::Key(VK_RIGHT);
    ctltest::Key(VK_DOWN);
    ASSERT_NE(menus[1]->Popup(), nullptr);
    EXPECT_EQ(menus[1]->Popup()->keys, (std::vector<WPARAM>{VK_HOME}));
    // While a menu is open the bar leaves the keys to it.
    ctltest::Key(VK_RIGHT);
    // The popup was shown without activation, so the focus is still on the bar and the bar itself
    // has to let the key pass; the hot item stays at 1.
    EXPECT_EQ(bar.GetHotIndex(), 1);
    menus[1]->OnCancelMode();
    ctltest::Key(VK_RIGHT);
    ASSERT_EQ(bar.GetHotIndex(), 2);
    ctltest::Key(VK_RETURN);
    EXPECT_EQ(Commands(), (std::vector<WPARAM>{40001}));
    // Running the command left the bar active: Right moves on from 2 to 3, and Enter opens the
    // View menu there.
    ctltest::Key(VK_RIGHT);
    ctltest::Key(VK_RETURN);
    EXPECT_NE(menus[3]->Popup(), nullptr);
}

TEST_F(MenuBarKeys, LettersOfTheFocusedBarOpenMenusAndRunCommands) {
    FocusBar();
    ctltest::Key('V');
    ASSERT_NE(menus[3]->Popup(), nullptr);
    EXPECT_EQ(bar.GetHotIndex(), 3);
    menus[3]->OnCancelMode();
    // Closing the menu leaves the focus on the bar, so the next letter is answered without
    // focusing it again.
    ctltest::Key('R');
    EXPECT_EQ(Commands(), (std::vector<WPARAM>{40001}));
}

TEST_F(MenuBarKeys, EscapeGivesTheFocusBackAndClearsTheHotItem) {
    // Cues are on now though the system does not show them permanently, which is the state
    // keyboard use puts the bar in; leaving the bar has to switch them off.
    GetGlobalData().systemKeyboardCues = FALSE;
    GetGlobalData().showKeyboardCues = TRUE;
    FocusBar();
    ctltest::Key(VK_RIGHT);
    ctltest::Key(VK_ESCAPE);
    EXPECT_EQ(::GetFocus(), edit.GetSafeHwnd());
    EXPECT_EQ(bar.GetHotIndex(), -1);
    EXPECT_FALSE(GetGlobalData().showKeyboardCues) << "the underlines go again";
    EXPECT_EQ(owner.prompts.back(), (WPARAM)AFX_IDS_IDLEMESSAGE);
    // When the system always shows them they stay.
    GetGlobalData().systemKeyboardCues = TRUE;
    GetGlobalData().showKeyboardCues = TRUE;
    // This second round depends on the first: the edit has the focus again, so the bar takes it
    // from there once more.
    FocusBar();
    ctltest::Key(VK_ESCAPE);
    EXPECT_TRUE(GetGlobalData().showKeyboardCues);
    EXPECT_EQ(::GetFocus(), edit.GetSafeHwnd());
}

TEST_F(MenuBarKeys, LosingTheFocusToAnotherWindowDeactivatesButNotToItsOwnPopup) {
    FocusBar();
    ctltest::Key(VK_DOWN);
    ASSERT_NE(menus[0]->Popup(), nullptr);
    // A real focus change to the popup. The bar has to recognise the new focus window as belonging
    // to one of its buttons, or it would drop its hot item while its own menu is in use.
    menus[0]->Popup()->SetFocus();
    ctltest::Pump();
    EXPECT_EQ(bar.GetHotIndex(), 0) << "its own popup keeps the bar active";
    menus[0]->OnCancelMode();
    // The popup that had the focus is gone, so the bar is focused again before the second half
    // moves the focus to an unrelated window.
    FocusBar();
    edit.SetFocus();
    ctltest::Pump();
    EXPECT_EQ(bar.GetHotIndex(), -1);
}

TEST_F(MenuBarKeys, AFocusWindowDestroyedMeanwhileIsDroppedQuietly) {
    FocusBar();
    // The window remembered for giving the focus back is now gone. Escape still has to end the
    // keyboard mode, which the cleared hot index shows.
    edit.DestroyWindow();
    ctltest::Key(VK_ESCAPE);
    EXPECT_EQ(bar.GetHotIndex(), -1);
}

TEST_F(MenuBarKeys, AnotherToolbarIsNotTheWindowTheFocusGoesBackTo) {
    CRuzaToolBar other;
    ASSERT_TRUE(other.Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE802));
    other.SetFocus();
    ctltest::Pump();
    // Without this check the test would prove nothing: the other toolbar must really have had the
    // focus when the bar took it.
    ASSERT_EQ(::GetFocus(), other.GetSafeHwnd());
    FocusBar();
    ASSERT_EQ(::GetFocus(), bar.GetSafeHwnd());
    ctltest::Key(VK_ESCAPE);
    EXPECT_NE(::GetFocus(), other.GetSafeHwnd());
    EXPECT_EQ(bar.GetHotIndex(), -1);
    other.DestroyWindow();
}

TEST_F(MenuBarKeys, TheFocusMovedToAnotherWindowStaysThere) {
    CEdit second;
    ASSERT_TRUE(second.Create(WS_CHILD | WS_VISIBLE, CRect(120, 200, 200, 220), &parent, 8));
    FocusBar();
    ASSERT_EQ(bar.GetHotIndex(), 0);
    // The focus leaves by itself and not by Escape, so the bar has to end its mode without
    // restoring anything.
    second.SetFocus();
    ctltest::Pump();
    EXPECT_EQ(::GetFocus(), second.GetSafeHwnd()) << "not pulled back to the window the bar took it from";
    EXPECT_EQ(bar.GetHotIndex(), -1);
    // Taken again from the second edit, Escape gives it back there.
    FocusBar();
    ctltest::Key(VK_ESCAPE);
    EXPECT_EQ(::GetFocus(), second.GetSafeHwnd());
    second.DestroyWindow();
}

// Needs no windows: the direction follows from the floating flag, the wrap marks and the button's
// position alone.
TEST(MenuBarFloatDirection, DependsOnTheButtonsRowInAFloatingBarOfSeveralRows) {
    CTestMenuBar bar;
    CRuzaToolbarButton* b[6];
    for (int i = 0; i < 6; ++i) {
        b[i] = new CRuzaToolbarButton(40001 + i, -1, _T("x"), FALSE, TRUE);
        ASSERT_EQ(bar.InsertButtonObject(b[i], -1), i);
    }
    // Lives on the stack and is not inserted, to show that a button the bar does not hold gives -1
    // like a null one.
    CRuzaToolbarButton stranger(40100, -1);
    EXPECT_EQ(bar.GetFloatPopupDirection(b[0]), -1) << "docked";
    bar.SetFloating(TRUE);
    EXPECT_EQ(bar.GetFloatPopupDirection(b[0]), -1) << "one row";
    // Rows: b0 b1 b2 | b3 b4 | b5
    b[2]->m_bWrap = TRUE;
    b[4]->m_bWrap = TRUE;
    // A wrap mark ends the row after its button. The first button of any row gives 4, the one
    // carrying the wrap gives 3, and one in between in the first row gives 2. So b0 b1 b2 give 4 2
    // 3, b3 b4 give 4 3, and b5, alone in its row, counts as a first and gives 4.
    const int expected[6] = {4, 2, 3, 4, 3, 4};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(bar.GetFloatPopupDirection(b[i]), expected[i]) << i;
    // With no wrap on b5 the appended button, index 6, joins its row. It neither starts the row
    // nor wraps, and as the row is not the first it gives 1, where b1 gave 2.
    b[5]->m_bWrap = FALSE;
    bar.InsertButtonObject(new CRuzaToolbarButton(40010, -1), -1);
    EXPECT_EQ(bar.GetFloatPopupDirection(bar.GetButton(6)), 1) << "later in a later row";
    EXPECT_EQ(bar.GetFloatPopupDirection(&stranger), -1);
    EXPECT_EQ(bar.GetFloatPopupDirection(nullptr), -1);
}

// ---------------------------------------------------------------- prompts, notifications and help

TEST_F(ToolbarKeys, PromptsMapSystemCommandsAndIdleIds) {
    struct Case {
        UINT id;
        WPARAM prompt;
    };
    // From 0xF000 to 0xF1EF the prompt is 0xEF00 plus the offset divided by 16: 0xF060 has offset
    // 0x60 and gives 0xEF06, 0xF1EF has offset 0x1EF and gives 0xEF1E, the remainder dropped.
    // 0xF1F0 lies just past the range and is kept as it is, while 0xFF00 is a case of its own.
    const Case cases[] = {
        {40001, 40001},     {0, AFX_IDS_IDLEMESSAGE},  {(UINT)-1, AFX_IDS_IDLEMESSAGE},
        {(UINT)-20, AFX_IDS_IDLEMESSAGE}, {0xF060, 0xEF06}, {0xF000, 0xEF00},
        {0xF1EF, 0xEF1E},   {0xFF00, 0xEF1F},          {0xF1F0, 0xF1F0},
    };
    for (const Case& c : cases) {
        owner.prompts.clear();
        bar.ShowCommandMessageString(c.id);
        ASSERT_EQ(owner.prompts.size(), 1u);
        EXPECT_EQ(owner.prompts[0], c.prompt) << std::hex << c.id;
    }
}

namespace {

// A button that owns an edit on the bar and accepts only EN_CHANGE.
class CWindowButton : public CRuzaToolbarButton {
public:
    CWindowButton() : CRuzaToolbarButton(40050, -1) {}
    // Through this handle the bar can match a notification's sender to its button; it is null
    // until the edit is created.
    HWND GetHwnd() override { return control.GetSafeHwnd(); }
    // Each code is recorded before the decision, so refused ones show up too. TRUE means the
    // button accepts the notification.
    BOOL NotifyCommand(int code) override {
        codes.push_back(code);
        return code == EN_CHANGE;
    }
    CEdit control;
    std::vector<int> codes;
};

}  // namespace

TEST_F(ToolbarKeys, NotificationsOfAButtonsWindowReachTheOwnerWhenItAccepts) {
    auto* button = static_cast<CWindowButton*>(bar.AddButton(new CWindowButton));
    // The edit is a child of the bar, so its notifications reach the bar first and not the owner.
    ASSERT_TRUE(button->control.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 20), &bar, 40050));
    const HWND control = button->control.GetSafeHwnd();
    auto changes = [&] {
        int count = 0;
        for (const ctltest::Notice& n : owner.Of(WM_COMMAND))
            if (n.wParam == MAKEWPARAM(40050, EN_CHANGE) && (HWND)n.lParam == control) ++count;
        return count;
    };
    ctltest::Pump();
    owner.notices.clear();
    // SendMessage returns once the bar has handled it, but a posted message still waits in the
    // queue; that is why the count is 0 here and 1 after the pump.
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(40050, EN_CHANGE), (LPARAM)control);
    EXPECT_EQ(changes(), 0) << "an accepted notification is posted";
    ctltest::Pump();
    EXPECT_EQ(changes(), 1) << "and reaches the owner once";
    // A refused one is left to the bar's usual handling.
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(40050, EN_KILLFOCUS), (LPARAM)control);
    ctltest::Pump();
    EXPECT_EQ(changes(), 1);
    EXPECT_EQ(button->codes, (std::vector<int>{EN_CHANGE, EN_KILLFOCUS}));
    // Enter with the focus in the control comes as IDOK: no notification
    // code is asked for.
    button->control.SetFocus();
    ctltest::Pump();
    owner.notices.clear();
    const size_t asked = button->codes.size();
    // IDOK names no button, so the bar has to find it by the focused control. The owner then gets
    // the button's own id 40050 with code 0.
    bar.SendMessage(WM_COMMAND, IDOK, 0);
    ctltest::Pump();
    ASSERT_EQ(owner.Of(WM_COMMAND).size(), 1u);
    EXPECT_EQ(owner.Of(WM_COMMAND)[0].wParam, MAKEWPARAM(40050, 0));
    EXPECT_EQ(button->codes.size(), asked);
}

TEST_F(ToolbarKeys, ContextHelpGivesSystemCommandIdsAndRemovesTheHook) {
    bar.AddButton(new CRuzaToolbarButton(0xF060, -1, _T("Close"), FALSE, TRUE));
    bar.AddButton(new CRuzaToolbarButton(40001, -1, _T("Run"), FALSE, TRUE));
    bar.AdjustLocations();
    CRuzaToolBar::SetHotTrackingHook(TRUE);
    ASSERT_TRUE(CRuzaToolBar::IsHotTrackingHookInstalled());
    // Negative coordinates travel through the 16-bit halves of lParam and have to be read back as
    // signed, or the point would be far away instead of just outside.
    const CPoint outside(-5, -5);
    EXPECT_EQ(bar.SendMessage(WM_HELPHITTEST, 0, MAKELPARAM(outside.x, outside.y)), -1);
    EXPECT_TRUE(CRuzaToolBar::IsHotTrackingHookInstalled()) << "no help id: the hook stays";
    // The help id is 0x10000 plus the command id, with the system command first mapped as for
    // prompts: 0xF060 becomes 0xEF06, giving 0x1EF06.
    EXPECT_EQ(bar.SendMessage(WM_HELPHITTEST, 0, MAKELPARAM(Centre(0).x, Centre(0).y)), 0x1EF06);
    EXPECT_FALSE(CRuzaToolBar::IsHotTrackingHookInstalled());
    EXPECT_GT(bar.SendMessage(WM_HELPHITTEST, 0, MAKELPARAM(Centre(1).x, Centre(1).y)), 0);
}

// ---------------------------------------------------------------- the hot-tracking hook

namespace {

// A mouse hook installed before the toolbars' one: it must still see every
// message.
int g_laterHookActions = 0;
HHOOK g_laterHook = NULL;
// Passes every message on whatever its code, so that counting does not disturb the rest of the
// chain.
LRESULT CALLBACK CountingMouseHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && wParam == WM_MOUSEMOVE) ++g_laterHookActions;
    return ::CallNextHookEx(g_laterHook, code, wParam, lParam);
}

}  // namespace

TEST_F(ToolbarKeys, TheHookTracksTheBarUnderTheCursorAndPassesEveryMessageOn) {
    AddTextButtons({40001, 40002});
    g_laterHookActions = 0;
    // Windows calls the hook installed last first. With this one set before the toolbars' hook, it
    // sees a move only if theirs passes the message on.
    g_laterHook = ::SetWindowsHookEx(WH_MOUSE, &CountingMouseHook, NULL, ::GetCurrentThreadId());
    ASSERT_NE(g_laterHook, (HHOOK)NULL);
    CRuzaToolBar::SetHotTrackingHook(TRUE);
    // On the heap so that it can be deleted in the middle of the test, while the hook is still
    // running.
    auto other = std::make_unique<CProbeToolBar>();
    ASSERT_TRUE(other->Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x1235));
    ::MoveWindow(other->GetSafeHwnd(), 10, 100, 300, 40, TRUE);
    other->AddButton(new CRuzaToolbarButton(40003, -1, _T("C3"), FALSE, TRUE));
    other->AdjustLocations();
    ctltest::Pump();

    ctltest::MouseMove(bar, Centre(1));
    EXPECT_EQ(bar.GetHotIndex(), 1);
    const size_t prompts = owner.prompts.size();
    ctltest::MouseMove(*other, other->GetButton(0)->m_rect.CenterPoint());
    EXPECT_EQ(other->GetHotIndex(), 0);
    EXPECT_EQ(bar.GetHotIndex(), -1) << "the bar left behind loses its hot button";
    EXPECT_EQ(owner.prompts.size(), prompts) << "no prompts while the hook runs";
    // At least two, one for each move made above; the system may add mouse moves of its own, so
    // the exact number is left open.
    EXPECT_GE(g_laterHookActions, 2) << "the other hook saw the moves";

    // The bar the hook saw last is destroyed and deleted: the next move
    // finds it gone and touches nothing of it.
    other->DestroyWindow();
    other.reset();
    ctltest::MouseMove(bar, Centre(0));
    EXPECT_EQ(bar.GetHotIndex(), 0);

    CRuzaToolBar::SetHotTrackingHook(FALSE);
    EXPECT_EQ(bar.GetHotIndex(), -1) << "removing the hook cancels every bar's mode";
    // With the toolbars' hook removed the rest of the chain must still work, so the count has to
    // grow on the next move.
    const int seen = g_laterHookActions;
    ctltest::MouseMove(bar, Centre(1));
    EXPECT_GT(g_laterHookActions, seen);
    ::UnhookWindowsHookEx(g_laterHook);
    g_laterHook = NULL;
}

// ---------------------------------------------------------------- the reset question

namespace {

class CResettableBar : public CRuzaToolBar {
public:
    // Only counts the call and restores nothing, so the tests see the decision without a saved
    // state to go back to.
    BOOL RestoreOriginalState() override {
        ++restored;
        return TRUE;
    }
    int restored = 0;
};

std::vector<CString> g_questions;
int g_answer = IDCANCEL;
std::function<void()> g_duringQuestion;  // runs while the question is open
// Stands in for the message box. It records the text, runs the action a test planned for the open
// question, and only then returns the answer, so the bar continues after whatever that action did.
int AnswerBox(HWND, LPCTSTR text, LPCTSTR, UINT type) {
    g_questions.push_back(text);
    EXPECT_EQ(type, (UINT)(MB_OKCANCEL | MB_ICONWARNING));
    // std::exchange empties the global before the call, so the action runs once even if it brings
    // up another question.
    if (g_duringQuestion)
        std::exchange(g_duringQuestion, nullptr)();
    return g_answer;
}

// Counts its resets where the count outlives the bar.
int g_doomedBarResets = 0;
class CDoomedResetBar : public CRuzaToolBar {
public:
    BOOL RestoreOriginalState() override {
        ++g_doomedBarResets;
        return TRUE;
    }
};

}  // namespace

TEST_F(ToolbarKeys, ThePostedResetQuestionNamesTheBarAndResetsOnlyOnOk) {
    CResettableBar reset;
    ASSERT_TRUE(reset.Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x1240));
    // The previous procedure is kept and put back at the end, or later tests would get their
    // message boxes answered here.
    const TAVMESSAGEBOXPROC previous = TavSetMessageBoxProc(&AnswerBox);
    g_questions.clear();
    struct Case {
        const TCHAR* name;
        int answer;
        const TCHAR* shown;
        int restored;
    };
    // The restored column is a running total over the cases: Cancel leaves it at 0, and the two OK
    // answers bring it to 1 and 2. The first name shows that surrounding blanks are trimmed before
    // it is quoted.
    const Case cases[] = {
        {_T("  Standard "), IDCANCEL, _T("'Standard'"), 0},
        {_T("Standard"), IDOK, _T("'Standard'"), 1},
        {_T(""), IDOK, _T("'<Untitled>'"), 2},
    };
    for (const Case& c : cases) {
        reset.SetWindowText(c.name);
        g_answer = c.answer;
        // The question opens inside the pump below, not here, so name and answer must be set
        // before it.
        reset.PostMessage(VERUDAVODU_RESETRPROMPT);
        ctltest::Pump();
        ASSERT_FALSE(g_questions.empty());
        EXPECT_GE(g_questions.back().Find(c.shown), 0) << CStringA(g_questions.back()).GetString();
        EXPECT_GE(g_questions.back().Find(_T("All your changes will be lost!")), 0);
        EXPECT_EQ(reset.restored, c.restored);
    }
    EXPECT_EQ(g_questions.size(), 3u) << "one question per request";
    TavSetMessageBoxProc(previous);
    reset.DestroyWindow();
}

// The bar is destroyed and deleted while its question is open: the answer
// OK resets nothing and reads nothing of it (the sanitizer run sees any
// read).
TEST_F(ToolbarKeys, ABarDeletedDuringTheResetQuestionIsNeverTouchedAgain) {
    // A raw pointer, because the action run during the question deletes the bar and sets this to
    // null.
    auto* doomed = new CDoomedResetBar;
    ASSERT_TRUE(doomed->Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x1241));
    // Taken now, since the bar can no longer be asked for its handle afterwards.
    const HWND hwnd = doomed->GetSafeHwnd();
    const TAVMESSAGEBOXPROC previous = TavSetMessageBoxProc(&AnswerBox);
    g_questions.clear();
    g_doomedBarResets = 0;
    g_answer = IDOK;
    g_duringQuestion = [&] {
        delete doomed;
        doomed = nullptr;
    };
    ::PostMessage(hwnd, VERUDAVODU_RESETRPROMPT, 0, 0);
    ctltest::Pump();
    TavSetMessageBoxProc(previous);
    // The action holds references to locals of this test, so it must not outlive it even if no
    // question ran it.
    g_duringQuestion = nullptr;
    // Shows that the question really opened; otherwise a count of no resets would be met without
    // testing anything.
    EXPECT_EQ(g_questions.size(), 1u);
    EXPECT_EQ(doomed, nullptr);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(g_doomedBarResets, 0) << "no reset of a bar that is gone";
}
