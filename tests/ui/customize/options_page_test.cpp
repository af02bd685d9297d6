// The Options page: each switch writes its shared setting at once.
#include "CustomizeTestSupport.h"

#include "res/ruza_customize.h"
#include "ui/customize/RuzaOptionsPage.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/toolbars/RuzaCmdUsageCount.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"

#include <string>
#include <vector>

namespace {

// Drives the customize sheet's Options page with simulated clicks and checks the process-wide
// settings that they change. The fixture supplies a frame and a menu bar, diverts message boxes to
// a recorder and puts shared settings back afterwards. A test prepares its commands and counts
// first, then calls OpenOnOptions, which also stores the page that Box and ClickBox look controls
// up on. Each test destroys its sheet itself; TearDown catches one left open by a failed
// assertion.
std::vector<std::pair<std::wstring, UINT>> g_optionsPageBoxes;
// Read at the moment a box is shown, so a test can change it between two clicks. SetUp sets it to
// Yes again, so one test's No does not reach the next.
int g_optionsPageAnswer = IDYES;
int OptionsPageRecordBox(HWND, LPCTSTR text, LPCTSTR, UINT type) {
    g_optionsPageBoxes.emplace_back(text, type);
    return g_optionsPageAnswer;
}

class OptionsPage : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // S_FALSE, the result when OLE is already initialised on this thread, passes too. Either
        // success must be balanced by the OleUninitialize in TearDown.
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager));
        frame = new CRuzaFrameWnd;
        ASSERT_TRUE(frame->Create(NULL, _T("frame"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(20, 20, 900, 700)));
        ASSERT_TRUE(menuBar.Create(frame));
        previousBox = TavSetMessageBoxProc(&OptionsPageRecordBox);
        g_optionsPageBoxes.clear();
        g_optionsPageAnswer = IDYES;
        ctltest::Pump();
    }
    void TearDown() override {
        TavSetMessageBoxProc(previousBox);
        // A failed ASSERT leaves a test before its own DestroyWindow, so a sheet can still be open
        // here. It has to go before the frame it was made for.
        if (CRuzaToolbarCustomize* open = CRuzaToolbarCustomize::GetActiveSheet()) open->DestroyWindow();
        CRuzaToolBar::m_bShowTooltips = TRUE;
        CRuzaToolBar::m_bShowShortcutKeys = TRUE;
        CRuzaToolBar::SetLargeIcons(FALSE);
        // The personalised-menu settings are process-wide: back to a new
        // process's.
        const_cast<CList<UINT, UINT>&>(CRuzaToolBar::GetBasicCommands()).RemoveAll();
        g_RuzaCmdUsageCount.Reset();
        CRuzaMenuBar::SetRecentlyUsedMenus(TRUE);
        CRuzaMenuBar::SetShowAllCommandsDelay(TRUE);
        // The menu bar is a member, not a heap object, so its window is destroyed here while the
        // frame that is its parent still exists.
        if (menuBar.GetSafeHwnd() != NULL) menuBar.DestroyWindow();
        if (::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();  // deletes itself
        ctltest::Pump();
        OleUninitialize();
        ControlsTest::TearDown();
    }
    // Returns NULL when the sheet's window cannot be made; the object is then deleted by hand,
    // since no window was created whose end could dispose of it. After success the tests call only
    // DestroyWindow, never delete.
    CRuzaToolbarCustomize* OpenOnOptions(UINT flags) {
        auto* sheet = new CRuzaToolbarCustomize(frame, FALSE, flags, NULL);
        if (!sheet->Create()) {
            delete sheet;
            return NULL;
        }
        // Activation comes before any control lookup: a property page normally gets its window
        // when it is first shown, and Box needs that window.
        sheet->SetActivePage((CPropertyPage*)sheet->GetOptionsPage());
        ctltest::Pump();
        page = (CPropertyPage*)sheet->GetOptionsPage();
        return sheet;
    }
    // Needs a successful OpenOnOptions first, as page is null until then. An id that is not on the
    // page gives a null pointer, which the callers do not check.
    CButton* Box(int id) const { return static_cast<CButton*>(page->GetDlgItem(id)); }
    // Clicks near the left end at half height, for example at (6, 10) in a client area 20 high.
    // The box must be visible and enabled for the click to count.
    void ClickBox(int id) {
        CRect rect;
        Box(id)->GetClientRect(rect);
        ctltest::Click(*Box(id), CPoint(6, rect.CenterPoint().y));
    }

    CRuzaFrameWnd* frame = nullptr;
    CRuzaMenuBar menuBar;
    CPropertyPage* page = nullptr;
    TAVMESSAGEBOXPROC previousBox = nullptr;
};

TEST_F(OptionsPage, SwitchesWriteTheirSettingsAtOnce) {
    CRuzaToolBar::AddAlwaysShownCommand(ID_CZ_OPEN);  // personalised menus in use
    CRuzaToolbarCustomize* sheet = OpenOnOptions(RUZA_CUSTOMIZE_LOOK_2000);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(Box(IDC_RUZA_OPTIONS_SCREENTIPS)->GetCheck(), BST_CHECKED);
    // ScreenTips off disables, but does not clear, the shortcut keys.
    ClickBox(IDC_RUZA_OPTIONS_SCREENTIPS);
    EXPECT_FALSE(CRuzaToolBar::m_bShowTooltips);
    EXPECT_FALSE(Box(IDC_RUZA_OPTIONS_SHORTCUT_KEYS)->IsWindowEnabled());
    EXPECT_EQ(Box(IDC_RUZA_OPTIONS_SHORTCUT_KEYS)->GetCheck(), BST_CHECKED);
    EXPECT_TRUE(CRuzaToolBar::m_bShowShortcutKeys);
    // ScreenTips go back on first, because the shortcut keys box is disabled while they are off
    // and would ignore the next click.
    ClickBox(IDC_RUZA_OPTIONS_SCREENTIPS);
    ClickBox(IDC_RUZA_OPTIONS_SHORTCUT_KEYS);
    EXPECT_FALSE(CRuzaToolBar::m_bShowShortcutKeys);

    ClickBox(IDC_RUZA_OPTIONS_LARGE_ICONS);
    EXPECT_TRUE(CRuzaToolBar::IsLargeIcons());
    ASSERT_TRUE(Box(IDC_RUZA_OPTIONS_FLAT_LOOK)->IsWindowVisible());
    // The starting look is not assumed: the test expects the click to flip whatever it finds, and
    // needs the old value to put it back at the end.
    const BOOL flat = CRuzaVisualManager::GetInstance()->IsFlatLook();
    ClickBox(IDC_RUZA_OPTIONS_FLAT_LOOK);
    EXPECT_EQ(CRuzaVisualManager::GetInstance()->IsFlatLook(), !flat);

    ASSERT_TRUE(Box(IDC_RUZA_OPTIONS_RECENTLY_USED)->IsWindowVisible());
    ClickBox(IDC_RUZA_OPTIONS_RECENTLY_USED);
    EXPECT_FALSE(CRuzaMenuBar::IsRecentlyUsedMenus());
    EXPECT_FALSE(Box(IDC_RUZA_OPTIONS_SHOW_ALL_DELAY)->IsWindowEnabled());
    // Switched on again because the delay box, like the shortcut keys box above, takes clicks only
    // while the switch it depends on is on.
    ClickBox(IDC_RUZA_OPTIONS_RECENTLY_USED);
    ClickBox(IDC_RUZA_OPTIONS_SHOW_ALL_DELAY);
    EXPECT_FALSE(CRuzaMenuBar::IsShowAllCommandsDelay());
    // TearDown does not restore the flat look, so the test does.
    CRuzaVisualManager::GetInstance()->SetFlatLook(flat);
    sheet->DestroyWindow();
}

TEST_F(OptionsPage, ResetUsageAsksWithoutAnIconAndClearsOnlyOnYes) {
    CRuzaToolBar::AddAlwaysShownCommand(ID_CZ_OPEN);
    g_RuzaCmdUsageCount.AddCmd(ID_CZ_COPY);  // outside customize mode: counted
    // Proves that there is a count to lose; otherwise a zero after the reset would show nothing.
    ASSERT_EQ(g_RuzaCmdUsageCount.GetCount(ID_CZ_COPY), 1u);
    CRuzaToolbarCustomize* sheet = OpenOnOptions(0);
    ASSERT_NE(sheet, nullptr);
    CButton* reset = Box(IDC_RUZA_OPTIONS_RESET_USAGE);
    // No must come first. With No the count stays 1, so both sides of the comparison are false;
    // with Yes it becomes 0 and both are true. In the other order the count would already be 0
    // when No is tried.
    for (int answer : {IDNO, IDYES}) {
        g_optionsPageAnswer = answer;
        CRect rect;
        reset->GetClientRect(rect);
        ctltest::Click(*reset, rect.CenterPoint());
        EXPECT_EQ(g_RuzaCmdUsageCount.GetCount(ID_CZ_COPY) == 0, answer == IDYES) << answer;
    }
    ASSERT_EQ(g_optionsPageBoxes.size(), 2u);
    // Compares the whole type, so an icon bit fails it: MB_YESNO is 4, and with MB_ICONQUESTION it
    // would be 0x24.
    EXPECT_EQ(g_optionsPageBoxes[0].second, (UINT)MB_YESNO);
    // rfind with position 0 can match only at the very start, so this tests a prefix and leaves
    // the rest of the wording open.
    EXPECT_EQ(g_optionsPageBoxes[0].first.rfind(L"This will delete the record of commands", 0), 0u);
    sheet->DestroyWindow();
}

TEST_F(OptionsPage, GroupsHiddenByFlagsAndWithoutPersonalisedMenus) {
    struct Case {
        UINT flags;
        bool basicCommands;
        bool flatShown, largeShown, personalisedShown;
    };
    // The rows separate the two causes: the flat look follows its flag, while the personalised
    // group follows the presence of a basic command, as the last row shows without the 2000 look.
    const Case cases[] = {
        {0, false, false, true, false},
        {RUZA_CUSTOMIZE_LOOK_2000, true, true, true, true},
        {RUZA_CUSTOMIZE_NO_LARGE_ICONS, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // The command list outlives a sheet, so a command added by an earlier row would otherwise
        // still count in this one.
        const_cast<CList<UINT, UINT>&>(CRuzaToolBar::GetBasicCommands()).RemoveAll();
        if (c.basicCommands) CRuzaToolBar::AddAlwaysShownCommand(ID_CZ_OPEN);
        // The setting is on in every row, so an unchecked box in the last row can come only from
        // the flag and not from the setting.
        CRuzaToolBar::SetLargeIcons(TRUE);
        CRuzaToolbarCustomize* sheet = OpenOnOptions(c.flags);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(Box(IDC_RUZA_OPTIONS_FLAT_LOOK)->IsWindowVisible() != FALSE, c.flatShown);
        EXPECT_EQ(Box(IDC_RUZA_OPTIONS_LARGE_ICONS)->IsWindowVisible() != FALSE, c.largeShown);
        for (int id : {IDC_RUZA_OPTIONS_RECENTLY_USED, IDC_RUZA_OPTIONS_SHOW_ALL_DELAY, IDC_RUZA_OPTIONS_RESET_USAGE,
                       IDC_RUZA_OPTIONS_PERSONALIZED_LABEL})
            EXPECT_EQ(page->GetDlgItem(id)->IsWindowVisible() != FALSE, c.personalisedShown) << id;
        // With 0x200 the large icons read off on the page.
        EXPECT_EQ(Box(IDC_RUZA_OPTIONS_LARGE_ICONS)->GetCheck() == BST_CHECKED, c.largeShown);
        sheet->DestroyWindow();
        ctltest::Pump();
    }
}

}  // namespace
