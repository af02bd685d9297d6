// The Keyboard page and its key capture: keys pressed, assigned, removed
// and reset through the page's controls; the tables the frame then holds.
#include "CustomizeTestSupport.h"

#include "res/ruza_customize.h"
#include "ui/customize/RuzaKeyboardPage.h"
#include "ui/foundation/RuzaRegistry.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/toolbars/RuzaAcceleratorManager.h"
#include "ui/toolbars/RuzaBarGlobals.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The box, answer and procedure are at namespace scope because the procedure is a plain function
// pointer and carries no fixture. SetUp clears the record and sets the answer back to IDYES, so
// one test's boxes do not reach the next.
std::vector<std::pair<std::wstring, UINT>> g_keyboardPageBoxes;
int g_keyboardPageAnswer = IDYES;
// Stands in for the message box while a test runs: it keeps the text and type and returns the
// preset answer at once, so no modal box waits for a user. A test that wants another answer sets
// it before the click that asks.
int KeyboardPageRecordBox(HWND, LPCTSTR text, LPCTSTR, UINT type) {
    g_keyboardPageBoxes.emplace_back(text, type);
    return g_keyboardPageAnswer;
}

// Copies a table's entries out of its handle. A NULL table, or one that is already destroyed,
// gives an empty vector.
std::vector<ACCEL> KeyboardPageTableOf(HACCEL table) {
    std::vector<ACCEL> entries;
    // With a NULL buffer CopyAcceleratorTable copies nothing and returns the number of entries.
    // The second call fills the buffer, and the last resize keeps as many entries as were really
    // copied.
    const int count = table != NULL ? ::CopyAcceleratorTable(table, NULL, 0) : 0;
    if (count <= 0) return entries;
    entries.resize((size_t)count);
    entries.resize((size_t)::CopyAcceleratorTable(table, entries.data(), count));
    return entries;
}

// The flags must be equal bit for bit, so FNOINVERT counts here, unlike in KeysMatch: an entry
// with FVIRTKEY | FCONTROL | FNOINVERT (0x0B) is not found by asking for FVIRTKEY | FCONTROL
// (0x09).
bool KeyboardPageHas(const std::vector<ACCEL>& entries, BYTE fVirt, WORD key, WORD cmd) {
    for (const ACCEL& a : entries)
        if (a.fVirt == fVirt && a.key == key && a.cmd == cmd) return true;
    return false;
}

// A frame that counts the keyboard-reset notices it hears.
class CKeyboardPageFrame : public cztest::CKeptFrame {
public:
    int resets = 0;
    std::vector<UINT> commands;
    std::function<void(UINT)> onCommand;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == VERUDAVODU_RESETKEYBAORD) ++resets;
        if (message == WM_COMMAND) {
            // The low word is the command's id; an accelerator puts 1 in the high word. The id is
            // recorded before the callback runs, so the order of commands holds even when the
            // callback changes the tables.
            commands.push_back(LOWORD(wParam));
            if (onCommand) onCommand(LOWORD(wParam));
        }
        return CKeptFrame::WindowProc(message, wParam, lParam);
    }
};

class KeyboardPage : public ctltest::ControlsTest {
protected:
    // The frame needs its table and the manager must be on before a sheet is constructed, because
    // the sheet adds the Keyboard page under those two conditions.
    void SetUp() override {
        ControlsTest::SetUp();
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        ASSERT_TRUE(frame.Create(NULL, _T("frame"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 650, 500)));
        menu = cztest::MakeMenu();
        frame.m_hMenuDefault = menu;
        // MFC's LoadFrame would set this id and load the accelerators; the frame is made with
        // Create, so both are done by hand. Reset All is expected to bring back the table of this
        // same resource.
        frame.m_nIDHelp = IDR_CZ_KEYS;
        frame.m_hAccelTable = ::LoadAccelerators(::AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_CZ_KEYS));
        ASSERT_NE(frame.m_hAccelTable, nullptr);
        CRuzaAcceleratorManager::InitKeyboardManager(TRUE);
        previousBox = TavSetMessageBoxProc(&KeyboardPageRecordBox);
        g_keyboardPageBoxes.clear();
        g_keyboardPageAnswer = IDYES;
        ctltest::Pump();
    }
    // The order matters: the sheet closes while its frame still lives, then the frame lets go of
    // its table, and the frame goes last. The manager's switches are static, so they are put back
    // for the tests that follow.
    void TearDown() override {
        TavSetMessageBoxProc(previousBox);
        // Catches a sheet left open, whether the test ran to its end or an ASSERT left it early.
        if (CRuzaToolbarCustomize* open = CRuzaToolbarCustomize::GetActiveSheet()) open->DestroyWindow();
        // A table the manager made goes with its last holder.
        CRuzaAcceleratorManager::SetAccelTable(NULL, NULL, &frame);
        CRuzaAcceleratorManager::InitKeyboardManager(FALSE);
        CRuzaAcceleratorManager::AllowReassign(TRUE);
        // MFC's frame puts its default menu back on the window as it is destroyed, and a window
        // takes its attached menu with it. Clearing the field leaves the menu to the fixture,
        // which destroys it below.
        frame.m_hMenuDefault = NULL;
        if (frame.GetSafeHwnd() != NULL) frame.DestroyWindow();
        ::DestroyMenu(menu);
        ctltest::Pump();
        OleUninitialize();
        ControlsTest::TearDown();
    }

    // Returns NULL if the sheet's window cannot be made, so callers assert on the result first.
    // The sheet is deleted here only in that case; later it is closed through DestroyWindow.
    CRuzaToolbarCustomize* Open() {
        auto* sheet = new CRuzaToolbarCustomize(&frame, TRUE, 0, NULL);
        if (!sheet->Create()) {
            delete sheet;
            return NULL;
        }
        // The other helpers find their controls through this pointer, so a test that makes its own
        // sheet has to set it too. The page is made active and messages are run before its
        // controls are used.
        page = sheet->GetKeyboardPage();
        sheet->SetActivePage(page);
        ctltest::Pump();
        return sheet;
    }
    // The cast is unchecked: T has to fit the control that the id names.
    template <class T>
    T* Item(int id) const { return static_cast<T*>(page->GetDlgItem(id)); }
    // "All Commands", then the command's item clicked.
    void ChooseCommand(UINT id) {
        auto* categories = Item<CComboBox>(IDC_RUZA_CUSTOMIZE_CATEGORIES);
        categories->SetCurSel(categories->FindStringExact(-1, _T("All Commands")));
        // SetCurSel sends no CBN_SELCHANGE, so the notice a user's choice would give is sent by
        // hand; without it the page would not learn of the new category.
        page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RUZA_CUSTOMIZE_CATEGORIES, CBN_SELCHANGE),
                          (LPARAM)categories->GetSafeHwnd());
        auto* commands = Item<CListBox>(IDC_RUZA_KEYBOARD_COMMANDS);
        for (int i = 0; i < commands->GetCount(); ++i) {
            if (static_cast<CRuzaToolbarButton*>(commands->GetItemDataPtr(i))->m_nID != id) continue;
            // Scrolls the item into view first. The rectangle of an item further down would lie
            // outside the list's client area, and the click would miss it.
            commands->SetTopIndex(i);
            CRect rect;
            commands->GetItemRect(i, rect);
            ctltest::Click(*commands, rect.CenterPoint());
            return;
        }
        // A non-fatal failure: it is recorded, and the test goes on without the command chosen.
        ADD_FAILURE() << "no command " << id;
    }
    void ClickItem(int id) {
        CWnd* control = page->GetDlgItem(id);
        CRect rect;
        control->GetClientRect(rect);
        ctltest::Click(*control, rect.CenterPoint());
    }
    // Modifiers held while the key goes down and up, then released.
    void Press(std::vector<WORD> modifiers, WORD key) {
        // Messages are run after each modifier, so its state is known before the next key arrives.
        // For {Ctrl, Shift} and 'K' the order is Ctrl down, Shift down, K, Shift up, Ctrl up.
        for (WORD m : modifiers) {
            TavKeyInput(m, TRUE);
            ctltest::Pump();
        }
        ctltest::Key(key);
        for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) {
            TavKeyInput(*m, FALSE);
            ctltest::Pump();
        }
    }
    CString NewKeyText() const {
        CString text;
        Item<CWnd>(IDC_RUZA_KEYBOARD_NEW_KEY)->GetWindowText(text);
        return text;
    }
    // Keeps the order of the list, so the tests that compare the result check the order of the
    // keys as well.
    std::vector<std::wstring> CurrentKeys() const {
        std::vector<std::wstring> keys;
        auto* list = Item<CListBox>(IDC_RUZA_KEYBOARD_CURRENT_KEYS);
        for (int i = 0; i < list->GetCount(); ++i) {
            CString text;
            list->GetText(i, text);
            keys.push_back((LPCTSTR)text);
        }
        return keys;
    }
    bool Enabled(int id) const { return Item<CWnd>(id)->IsWindowEnabled() != FALSE; }

    CKeyboardPageFrame frame;
    HMENU menu = NULL;
    // Belongs to the sheet and is of no use once that sheet is closed.
    CRuzaKeyboardPage* page = nullptr;
    TAVMESSAGEBOXPROC previousBox = nullptr;
};

// The page is added with the keyboard manager on and a frame that has an
// accelerator table, else left out.
TEST_F(KeyboardPage, OnlyWithTheKeyboardManagerOnAndTheFramesAccelerators) {
    const HACCEL table = frame.m_hAccelTable;
    const struct {
        BOOL on, accelerators, added;
    } cases[] = {{FALSE, TRUE, FALSE}, {TRUE, TRUE, TRUE}, {TRUE, FALSE, FALSE}};
    for (const auto& c : cases) {
        // Names the case in a failure message: the three rows give 1, 3 and 2.
        SCOPED_TRACE(c.on * 2 + c.accelerators);
        CRuzaAcceleratorManager::InitKeyboardManager(c.on);
        frame.m_hAccelTable = c.accelerators ? table : NULL;
        // The sheet gets no window here; which pages it holds is already settled by its
        // constructor. That is why both conditions are set up before this line.
        CRuzaToolbarCustomize sheet(&frame, TRUE, 0, NULL);
        bool added = false;
        for (int i = 0; i < sheet.GetPageCount(); ++i) added = added || sheet.GetPage(i) == sheet.GetKeyboardPage();
        EXPECT_EQ(added, c.added != FALSE);
    }
    // The last case left the frame without a table; the handle goes back so TearDown finds the
    // frame as SetUp made it.
    frame.m_hAccelTable = table;
}

TEST_F(KeyboardPage, CaptureTakesTheWholeCombinationAndStartsOverOnTheNextPress) {
    ASSERT_NE(Open(), nullptr);
    ChooseCommand(ID_CZ_COPY);
    ASSERT_TRUE(Enabled(IDC_RUZA_KEYBOARD_NEW_KEY));
    ClickItem(IDC_RUZA_KEYBOARD_NEW_KEY);
    auto* capture = Item<CKeyAssign>(IDC_RUZA_KEYBOARD_NEW_KEY);

    // One press and what the capture should hold after it. The flags are the fVirt of the captured
    // entry; the key is compared only where one is defined.
    struct Case {
        std::vector<WORD> modifiers;
        WORD key;
        const wchar_t* text;
        BYTE flags;
        BOOL defined;
    };
    // The cases run in order on one control with nothing cleared between them, so each also shows
    // that the one before leaves no trace. Ctrl+Shift+K gives flags 0x01 + 0x08 + 0x04 = 0x0D, and
    // the plain F5 after it gives 0x01, with no modifier left over.
    const Case cases[] = {
        {{VK_CONTROL}, 'S', L"Ctrl+S", FVIRTKEY | FCONTROL, TRUE},
        // A fresh press replaces the last capture.
        {{VK_CONTROL, VK_SHIFT}, 'K', L"Ctrl+Shift+K", FVIRTKEY | FCONTROL | FSHIFT, TRUE},
        {{}, VK_F5, L"F5", FVIRTKEY, TRUE},
        // Escape without modifiers clears.
        {{}, VK_ESCAPE, L"", 0, FALSE},
        {{VK_MENU}, 'X', L"Alt+X", FVIRTKEY | FALT, TRUE},
        // Tab and Escape with a modifier are keys like any other.
        {{VK_SHIFT}, VK_TAB, L"Shift+Tab", FVIRTKEY | FSHIFT, TRUE},
        {{VK_CONTROL}, VK_ESCAPE, L"Ctrl+Esc", FVIRTKEY | FCONTROL, TRUE},
        {{VK_CONTROL, VK_SHIFT, VK_MENU}, VK_F5, L"Ctrl+Shift+Alt+F5", FVIRTKEY | FCONTROL | FSHIFT | FALT, TRUE},
    };
    for (const Case& c : cases) {
        Press(c.modifiers, c.key);
        EXPECT_EQ(std::wstring((LPCTSTR)NewKeyText()), c.text) << c.text;
        EXPECT_EQ(capture->IsKeyDefined(), c.defined) << c.text;
        EXPECT_EQ(capture->GetAccel().fVirt, c.flags) << c.text;
        if (c.defined) {
            EXPECT_EQ(capture->GetAccel().key, c.key) << c.text;
        }
    }

    // A held key repeats without starting over.
    TavKeyInput(VK_CONTROL, TRUE);
    // Two key-downs with no key-up between them are what a held key gives. The second must leave
    // Ctrl+Q standing, not clear the field as the start of a new combination.
    TavKeyInput('Q', TRUE);
    ctltest::Pump();
    TavKeyInput('Q', TRUE);  // the repeat
    ctltest::Pump();
    TavKeyInput('Q', FALSE);
    TavKeyInput(VK_CONTROL, FALSE);
    ctltest::Pump();
    EXPECT_EQ(NewKeyText(), CString(_T("Ctrl+Q")));
    EXPECT_TRUE(capture->IsKeyDefined());

    // Tab without modifiers is never captured; the focus moves on.
    ctltest::Key(VK_TAB);
    // Ctrl+Q was captured just before, so the empty field shows that Tab also drops the earlier
    // capture.
    EXPECT_FALSE(capture->IsKeyDefined());
    EXPECT_EQ(NewKeyText(), CString());
    EXPECT_NE(::GetFocus(), capture->GetSafeHwnd());
}

TEST_F(KeyboardPage, TheKeyThatBroughtTheFocusIsNotTaken) {
    ASSERT_NE(Open(), nullptr);
    ChooseCommand(ID_CZ_COPY);
    auto* capture = Item<CKeyAssign>(IDC_RUZA_KEYBOARD_NEW_KEY);
    // Focus given without a click: the first key (as a Tab's key-up
    // arriving) is swallowed, the next one counts.
    capture->SetFocus();
    ctltest::Pump();
    // Only the key-up is sent: when Tab moves the focus, the key goes down in the control that is
    // left and comes up in the one that is reached.
    TavKeyInput(VK_TAB, FALSE);
    ctltest::Pump();
    EXPECT_FALSE(capture->IsKeyDefined());
    EXPECT_EQ(NewKeyText(), CString());
    Press({VK_CONTROL}, 'J');
    EXPECT_TRUE(capture->IsKeyDefined());
    EXPECT_EQ(NewKeyText(), CString(_T("Ctrl+J")));
}

TEST_F(KeyboardPage, KeysMatchIgnoringNoInvertOnly) {
    // KeysMatch needs no sheet, so none is opened. The first pair has commands 1 and 2 and still
    // matches: the command plays no part. The last pair differs in FVIRTKEY, which decides whether
    // the key is a virtual-key code or a character, so equal numbers are not the same key.
    const struct {
        ACCEL a, b;
        BOOL match;
    } cases[] = {
        {{FVIRTKEY | FCONTROL, 'S', 1}, {FVIRTKEY | FCONTROL | FNOINVERT, 'S', 2}, TRUE},
        {{FVIRTKEY | FCONTROL, 'S', 1}, {FVIRTKEY | FCONTROL | FSHIFT, 'S', 1}, FALSE},
        {{FVIRTKEY | FCONTROL, 'S', 1}, {FVIRTKEY | FCONTROL, 'T', 1}, FALSE},
        {{FVIRTKEY | FALT, 'S', 1}, {FALT, 'S', 1}, FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CRuzaKeyboardPage::KeysMatch(c.a, c.b), c.match) << c.a.fVirt << " " << c.b.fVirt;
}

TEST_F(KeyboardPage, AssignThenTheKeyRunsItsCommandAndRemoveTakesItBack) {
    ASSERT_NE(Open(), nullptr);
    ChooseCommand(ID_CZ_COPY);
    EXPECT_TRUE(CurrentKeys().empty());
    EXPECT_EQ(std::wstring((LPCTSTR)page->GetDescription()), std::wstring(L"Copies the selection"));
    ClickItem(IDC_RUZA_KEYBOARD_NEW_KEY);
    Press({VK_CONTROL}, 'K');
    EXPECT_EQ(std::wstring((LPCTSTR)page->GetAssignedTo()), std::wstring(L"[Unassigned]"));
    ASSERT_TRUE(Enabled(IDC_RUZA_KEYBOARD_ASSIGN));
    ClickItem(IDC_RUZA_KEYBOARD_ASSIGN);

    // The handle is read from the frame again, because Assign builds a new table and puts it in
    // place of the old one.
    EXPECT_TRUE(KeyboardPageHas(KeyboardPageTableOf(frame.m_hAccelTable), FVIRTKEY | FCONTROL, 'K', ID_CZ_COPY));
    EXPECT_EQ(CurrentKeys(), (std::vector<std::wstring>{L"Ctrl+K"}));
    EXPECT_EQ(NewKeyText(), CString()) << "the capture starts over";
    CString keys;
    EXPECT_TRUE(CRuzaAcceleratorManager::FindDefaultAccelerator(ID_CZ_COPY, keys, &frame, TRUE));
    EXPECT_EQ(std::wstring((LPCTSTR)keys), std::wstring(L"Ctrl+K")) << "the menu shows it";
    // The key, pressed in the frame, runs the command.
    MSG msg{frame.GetSafeHwnd(), WM_KEYDOWN, 'K', 1, 0, {0, 0}};
    // The message carries only 'K'; TranslateAccelerator takes the modifiers from the keyboard
    // state. Ctrl therefore has to be down, and its message handled, before the call.
    TavKeyInput(VK_CONTROL, TRUE);
    ctltest::Pump();
    frame.commands.clear();
    // TranslateAccelerator sends WM_COMMAND rather than posting it, so the frame has recorded the
    // command by the time the call returns.
    EXPECT_EQ(::TranslateAccelerator(frame.GetSafeHwnd(), frame.m_hAccelTable, &msg), 1);
    TavKeyInput(VK_CONTROL, FALSE);
    ctltest::Pump();
    EXPECT_EQ(frame.commands, (std::vector<UINT>{ID_CZ_COPY}));

    // Remove: the entry goes from the frame's table and the list.
    auto* current = Item<CListBox>(IDC_RUZA_KEYBOARD_CURRENT_KEYS);
    CRect rect;
    current->GetItemRect(0, rect);
    ctltest::Click(*current, rect.CenterPoint());
    // Remove works on the key selected in the list, hence the click on item 0 first.
    ASSERT_TRUE(Enabled(IDC_RUZA_KEYBOARD_REMOVE));
    ClickItem(IDC_RUZA_KEYBOARD_REMOVE);
    const std::vector<ACCEL> after = KeyboardPageTableOf(frame.m_hAccelTable);
    EXPECT_FALSE(KeyboardPageHas(after, FVIRTKEY | FCONTROL, 'K', ID_CZ_COPY));
    // The entry from the resource stays: Remove takes out the one key and leaves the rest.
    EXPECT_TRUE(KeyboardPageHas(after, FVIRTKEY | FCONTROL, 'O', ID_CZ_OPEN));
    EXPECT_TRUE(CurrentKeys().empty());
    EXPECT_FALSE(Enabled(IDC_RUZA_KEYBOARD_REMOVE));
    EXPECT_TRUE(g_keyboardPageBoxes.empty());
}

TEST_F(KeyboardPage, AKeyInUseNamesItsOwnerAndIsReassignedOnlyWhenAllowed) {
    ASSERT_NE(Open(), nullptr);
    ChooseCommand(ID_CZ_COPY);
    ClickItem(IDC_RUZA_KEYBOARD_NEW_KEY);
    const struct {
        BOOL manager, reassign;
        bool assignable;
    } cases[] = {{TRUE, TRUE, true}, {FALSE, TRUE, false}, {TRUE, FALSE, false}};
    // Both switches are set before the key is pressed, as the button is looked at right after the
    // capture. Assign needs both on; with either off the owner is still named, but the button is
    // disabled.
    for (const auto& c : cases) {
        CRuzaAcceleratorManager::InitKeyboardManager(c.manager);
        CRuzaAcceleratorManager::AllowReassign(c.reassign);
        Press({VK_CONTROL}, 'O');
        EXPECT_EQ(std::wstring((LPCTSTR)page->GetAssignedTo()), std::wstring(L"Open...")) << c.manager << c.reassign;
        EXPECT_EQ(Enabled(IDC_RUZA_KEYBOARD_ASSIGN), c.assignable) << c.manager << c.reassign;
    }
    // The last case left reassigning off. It is turned on again and the key pressed once more, so
    // the page judges the capture under the new setting.
    CRuzaAcceleratorManager::InitKeyboardManager(TRUE);
    CRuzaAcceleratorManager::AllowReassign(TRUE);
    Press({VK_CONTROL}, 'O');
    ClickItem(IDC_RUZA_KEYBOARD_ASSIGN);
    const std::vector<ACCEL> table = KeyboardPageTableOf(frame.m_hAccelTable);
    EXPECT_TRUE(KeyboardPageHas(table, FVIRTKEY | FCONTROL, 'O', ID_CZ_COPY));
    EXPECT_FALSE(KeyboardPageHas(table, FVIRTKEY | FCONTROL, 'O', ID_CZ_OPEN));
    // The resource has two entries. Ctrl+O goes from Open to Copy in place, so the count stays at
    // 2; a second entry for the same key would make it 3.
    EXPECT_EQ(table.size(), 2u) << "the entry changed hands, none added";
    EXPECT_EQ(CurrentKeys(), (std::vector<std::wstring>{L"Ctrl+O"})) << "listed under its new command";

    // Now it is the chosen command's own key: Assign stays off; with
    // FNOINVERT it is the same key.
    ClickItem(IDC_RUZA_KEYBOARD_NEW_KEY);
    Press({VK_CONTROL}, 'O');
    EXPECT_FALSE(Enabled(IDC_RUZA_KEYBOARD_ASSIGN));

    // A key of a command the catalogue does not have (F1 in the resource).
    ChooseCommand(ID_CZ_OPEN);
    ClickItem(IDC_RUZA_KEYBOARD_NEW_KEY);
    Press({}, VK_F1);
    EXPECT_EQ(std::wstring((LPCTSTR)page->GetAssignedTo()), std::wstring(L"????"));
}

// A sheet that refuses every key.
class CKeyboardPageRefusingSheet : public CRuzaToolbarCustomize {
public:
    using CRuzaToolbarCustomize::CRuzaToolbarCustomize;
    int asked = 0;
    // The page asks here before it changes the table, and FALSE stops the assignment. The command
    // is copied out of the entry, so the test can read it after Assign has finished.
    BOOL CanAssignAccel(tagACCEL* accel) override {
        ++asked;
        lastCommand = accel->cmd;
        return FALSE;
    }
    WORD lastCommand = 0;
};

TEST_F(KeyboardPage, AKeyTheSheetRefusesLeavesEverythingAsItWas) {
    // Open makes the plain sheet, so this test repeats its steps with the refusing one and sets
    // the page itself.
    auto* sheet = new CKeyboardPageRefusingSheet(&frame, TRUE, 0, NULL);
    ASSERT_TRUE(sheet->Create());
    page = sheet->GetKeyboardPage();
    sheet->SetActivePage(page);
    ctltest::Pump();
    // Comparing handles is stricter than comparing entries: a rebuilt table with the same contents
    // would have another handle and fail.
    const HACCEL before = frame.m_hAccelTable;
    ChooseCommand(ID_CZ_COPY);
    ClickItem(IDC_RUZA_KEYBOARD_NEW_KEY);
    Press({VK_CONTROL}, 'K');
    ClickItem(IDC_RUZA_KEYBOARD_ASSIGN);
    EXPECT_EQ(sheet->asked, 1);
    EXPECT_EQ(sheet->lastCommand, ID_CZ_COPY) << "asked with the command filled in";
    EXPECT_EQ(frame.m_hAccelTable, before);
    EXPECT_EQ(page->GetEntries().size(), 2u);
    EXPECT_TRUE(CurrentKeys().empty());
    EXPECT_EQ(NewKeyText(), CString(_T("Ctrl+K"))) << "the capture stays";
    EXPECT_TRUE(Enabled(IDC_RUZA_KEYBOARD_ASSIGN));
}

TEST_F(KeyboardPage, AFailedRebuildIsReportedAndThePageKeepsWhatTheFrameHas) {
    // A table of one entry: removing it leaves nothing to build.
    const HACCEL resourceTable = frame.m_hAccelTable;
    ACCEL only{FVIRTKEY | FCONTROL, 'O', ID_CZ_OPEN};
    // The test makes this table and destroys it itself at the end. It goes into the frame before
    // Open, because the page takes its entries from the frame's table.
    const HACCEL single = ::CreateAcceleratorTable(&only, 1);
    frame.m_hAccelTable = single;
    ASSERT_NE(Open(), nullptr);
    ChooseCommand(ID_CZ_OPEN);
    ASSERT_EQ(CurrentKeys(), (std::vector<std::wstring>{L"Ctrl+O"}));
    auto* current = Item<CListBox>(IDC_RUZA_KEYBOARD_CURRENT_KEYS);
    CRect rect;
    current->GetItemRect(0, rect);
    ctltest::Click(*current, rect.CenterPoint());
    // Removing the single entry leaves 0, and Windows makes no table of 0 entries. The rebuild
    // fails, the box is shown, and the page goes back to the one entry the frame still has.
    ClickItem(IDC_RUZA_KEYBOARD_REMOVE);

    EXPECT_EQ(frame.m_hAccelTable, single);
    ASSERT_EQ(g_keyboardPageBoxes.size(), 1u);
    EXPECT_NE(g_keyboardPageBoxes[0].first.find(L"could not"), std::wstring::npos);
    EXPECT_EQ(page->GetEntries().size(), 1u) << "the page shows what the frame has";
    EXPECT_EQ(CurrentKeys(), (std::vector<std::wstring>{L"Ctrl+O"}));
    // The sheet closes first, then the frame gets its resource table back, and only then is the
    // single table destroyed, when nothing here uses it any more.
    CRuzaToolbarCustomize::GetActiveSheet()->DestroyWindow();
    frame.m_hAccelTable = resourceTable;
    ::DestroyAcceleratorTable(single);
}

// The frame's table gone after the sheet was made (with it the page).
TEST_F(KeyboardPage, WithoutATableNothingCanBeCapturedOrAssigned) {
    // The sheet is made while the frame still has a table, or it would not add the page. The table
    // is taken away before the page becomes active.
    auto* sheet = new CRuzaToolbarCustomize(&frame, TRUE, 0, NULL);
    ASSERT_TRUE(sheet->Create());
    const HACCEL table = frame.m_hAccelTable;
    frame.m_hAccelTable = NULL;
    page = sheet->GetKeyboardPage();
    sheet->SetActivePage(page);
    ctltest::Pump();
    ::DestroyAcceleratorTable(table);
    EXPECT_EQ(Item<CComboBox>(IDC_RUZA_KEYBOARD_TABLES)->GetCount(), 0);
    EXPECT_FALSE(page->HasTable());
    ChooseCommand(ID_CZ_COPY);
    EXPECT_FALSE(Enabled(IDC_RUZA_KEYBOARD_NEW_KEY));
    ClickItem(IDC_RUZA_KEYBOARD_NEW_KEY);
    Press({VK_CONTROL}, 'K');
    EXPECT_FALSE(Enabled(IDC_RUZA_KEYBOARD_ASSIGN));
    // Sends the click past the disabled button: BN_CLICKED is 0, so the id alone is a full notice.
    // The handler itself must do nothing when there is no table.
    page->SendMessage(WM_COMMAND, IDC_RUZA_KEYBOARD_ASSIGN);
    EXPECT_EQ(frame.m_hAccelTable, nullptr) << "no table installed in the frame";
}

TEST_F(KeyboardPage, ThePageFollowsTheFrameTableAcrossChangesAndResetAll) {
    ASSERT_NE(Open(), nullptr);
    ChooseCommand(ID_CZ_COPY);
    // The capture field is clicked again in each round, because the click on Assign takes the
    // focus from it.
    for (WORD key : {'K', 'L'}) {
        ClickItem(IDC_RUZA_KEYBOARD_NEW_KEY);
        Press({VK_CONTROL}, key);
        ClickItem(IDC_RUZA_KEYBOARD_ASSIGN);
    }
    // Each Assign made a table and the one before went: the page's copy is
    // the frame's table.
    const std::vector<ACCEL> table = KeyboardPageTableOf(frame.m_hAccelTable);
    // Both should hold 4 entries: two from the resource, then Ctrl+K and Ctrl+L.
    EXPECT_EQ(table.size(), page->GetEntries().size());
    EXPECT_TRUE(KeyboardPageHas(table, FVIRTKEY | FCONTROL, 'L', ID_CZ_COPY));
    EXPECT_EQ(CurrentKeys(), (std::vector<std::wstring>{L"Ctrl+K", L"Ctrl+L"}));

    // Reset All, refused then accepted.
    g_keyboardPageAnswer = IDNO;
    // With the answer No the table keeps both new keys and the frame hears no reset notice.
    ClickItem(IDC_RUZA_KEYBOARD_RESET_ALL);
    EXPECT_TRUE(KeyboardPageHas(KeyboardPageTableOf(frame.m_hAccelTable), FVIRTKEY | FCONTROL, 'K', ID_CZ_COPY));
    EXPECT_EQ(frame.resets, 0);
    g_keyboardPageAnswer = IDYES;
    ClickItem(IDC_RUZA_KEYBOARD_RESET_ALL);
    ASSERT_EQ(g_keyboardPageBoxes.size(), 2u);
    EXPECT_EQ(g_keyboardPageBoxes[1].second, (UINT)(MB_YESNO | MB_ICONQUESTION));
    // Loading a resource table that is already loaded gives the same handle, so equality means the
    // frame has the resource's own table and not a copy.
    EXPECT_EQ(frame.m_hAccelTable, ::LoadAccelerators(::AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_CZ_KEYS)));
    EXPECT_EQ(frame.resets, 1);
    EXPECT_EQ(page->GetEntries().size(), 2u);
    ChooseCommand(ID_CZ_COPY);
    EXPECT_TRUE(CurrentKeys().empty());

    // Assign after Reset All goes into the frame's current table.
    ClickItem(IDC_RUZA_KEYBOARD_NEW_KEY);
    Press({VK_CONTROL}, 'M');
    ClickItem(IDC_RUZA_KEYBOARD_ASSIGN);
    const std::vector<ACCEL> last = KeyboardPageTableOf(frame.m_hAccelTable);
    // Two resource entries and Ctrl+M. A count of 5 would mean the page had built on its entries
    // from before the reset.
    EXPECT_EQ(last.size(), 3u);
    EXPECT_TRUE(KeyboardPageHas(last, FVIRTKEY | FCONTROL, 'M', ID_CZ_COPY));
}

TEST_F(KeyboardPage, ACommandReplacingItsOwnTableDuringTranslation) {
    // A table the manager made, so the next change destroys it.
    ACCEL first{FVIRTKEY | FCONTROL, 'R', ID_CZ_COPY};
    ASSERT_TRUE(CRuzaAcceleratorManager::UpdateAcceleratorTable(NULL, &first, 1, &frame));
    const HACCEL running = frame.m_hAccelTable;
    // Runs inside WM_COMMAND, while TranslateAccelerator is still at work on the running table.
    // The update replaces that table, and as the manager made it, destroys it too.
    frame.onCommand = [&](UINT) {
        // Ctrl+R now means Open, and Copy moves to Ctrl+T. If translation went on into the new
        // entries, a second command would be recorded.
        ACCEL next[2] = {{FVIRTKEY | FCONTROL, 'R', ID_CZ_OPEN}, {FVIRTKEY | FCONTROL, 'T', ID_CZ_COPY}};
        EXPECT_TRUE(CRuzaAcceleratorManager::UpdateAcceleratorTable(NULL, next, 2, &frame));
    };
    TavKeyInput(VK_CONTROL, TRUE);
    ctltest::Pump();
    MSG msg{frame.GetSafeHwnd(), WM_KEYDOWN, 'R', 1, 0, {0, 0}};
    EXPECT_EQ(::TranslateAccelerator(frame.GetSafeHwnd(), running, &msg), 1);
    // Cleared before the second translation, or that command would replace the table again; the
    // callback also refers to this test's frame.
    frame.onCommand = nullptr;
    EXPECT_EQ(frame.commands, (std::vector<UINT>{ID_CZ_COPY})) << "one command, nothing read after it";
    EXPECT_EQ(::CopyAcceleratorTable(running, NULL, 0), 0) << "the replaced table is gone";
    // The same key now runs the new table's command.
    EXPECT_EQ(::TranslateAccelerator(frame.GetSafeHwnd(), frame.m_hAccelTable, &msg), 1);
    // Ctrl stayed down through both translations, since each reads it from the keyboard state.
    TavKeyInput(VK_CONTROL, FALSE);
    ctltest::Pump();
    EXPECT_EQ(frame.commands, (std::vector<UINT>{ID_CZ_COPY, ID_CZ_OPEN}));
}

// The saved tables, in a key of this process's own.
class KeyboardTables : public KeyboardPage {
protected:
    void SetUp() override {
        // The process id keeps test runs that go on at the same time out of each other's key.
        path.Format(_T("SOFTWARE\\TaviroTests\\KeyTables%lu"), (unsigned long)::GetCurrentProcessId());
        KeyboardPage::SetUp();
        resourceTable = frame.m_hAccelTable;
    }
    void TearDown() override {
        CRuzaRegistryHolder holder;
        // Runs after every test of this fixture, whether or not it saved anything. The second
        // argument to Create is FALSE where the key is written or deleted and TRUE where it is
        // just read.
        holder.Create(FALSE, FALSE).DeleteKey(path);
        KeyboardPage::TearDown();
    }
    // Writes raw bytes as the value LoadState reads for the frame's table, so a test can store
    // what SaveState would not. A failed ASSERT leaves this helper, not the test that called it.
    void WriteDefault(const std::vector<BYTE>& bytes) {
        CRuzaRegistryHolder holder;
        CRuzaRegistry& reg = holder.Create(FALSE, FALSE);
        ASSERT_TRUE(reg.CreateKey(path));
        ASSERT_TRUE(reg.WriteBinary(_T("Default"), const_cast<BYTE*>(bytes.data()), (UINT)bytes.size()));
    }
    bool KeyExists() {
        CRuzaRegistryHolder holder;
        return holder.Create(FALSE, TRUE).Open(path) != FALSE;
    }
    CString path;
    HACCEL resourceTable = NULL;
};

TEST_F(KeyboardTables, AssignedKeysComeBackAtTheNextStartAndResetAllForgetsThem) {
    std::vector<ACCEL> entries = KeyboardPageTableOf(frame.m_hAccelTable);
    // FNOINVERT is set so the test also shows that the flags come back unchanged, not just the key
    // and the command.
    entries.push_back({FVIRTKEY | FCONTROL | FNOINVERT, 'K', ID_CZ_COPY});
    ASSERT_TRUE(CRuzaAcceleratorManager::UpdateAcceleratorTable(NULL, entries.data(), (int)entries.size(), &frame));
    ASSERT_TRUE(CRuzaAcceleratorManager::SaveState(path, &frame));

    // The next start: the frame has its resource table again.
    CRuzaAcceleratorManager::SetAccelTable(NULL, resourceTable, &frame);
    // Shows that the key is really gone before the load, so finding it afterwards can come only
    // from the saved data.
    EXPECT_FALSE(KeyboardPageHas(KeyboardPageTableOf(frame.m_hAccelTable), FVIRTKEY | FCONTROL | FNOINVERT, 'K', ID_CZ_COPY));
    EXPECT_TRUE(CRuzaAcceleratorManager::LoadState(path, &frame));
    const std::vector<ACCEL> loaded = KeyboardPageTableOf(frame.m_hAccelTable);
    EXPECT_EQ(loaded.size(), entries.size());
    EXPECT_TRUE(KeyboardPageHas(loaded, FVIRTKEY | FCONTROL | FNOINVERT, 'K', ID_CZ_COPY));
    EXPECT_TRUE(KeyboardPageHas(loaded, FVIRTKEY | FCONTROL, 'O', ID_CZ_OPEN));

    // Reset All: the resource table and nothing saved.
    EXPECT_TRUE(CRuzaAcceleratorManager::ResetAll(&frame));
    EXPECT_EQ(frame.m_hAccelTable, resourceTable);
    // ResetAll is given no path, yet the key used by SaveState and LoadState has to be gone.
    EXPECT_FALSE(KeyExists());
    EXPECT_TRUE(CRuzaAcceleratorManager::LoadState(path, &frame)) << "older data without tables loads as before";
    EXPECT_EQ(frame.m_hAccelTable, resourceTable);

    // An unchanged table writes no value.
    ASSERT_TRUE(CRuzaAcceleratorManager::SaveState(path, &frame));
    CRuzaRegistryHolder holder;
    CRuzaRegistry& reg = holder.Create(FALSE, TRUE);
    // The key itself is made even when no table differs from its resource; what must be missing is
    // the value.
    ASSERT_TRUE(reg.Open(path));
    EXPECT_FALSE(reg.VerifyValue(_T("Default")));
}

TEST_F(KeyboardTables, BadSavedTablesAreRefusedAndTheTableKept) {
    // One saved entry is 6 bytes: flags, a zero byte, then key and command as two bytes each, low
    // byte first. A command 0x1234 would be stored as 0x34, 0x12.
    const std::vector<BYTE> entry = {FVIRTKEY | FCONTROL, 0, 'Q', 0, ID_CZ_COPY & 0xFF, ID_CZ_COPY >> 8};
    auto repeated = [&](size_t count) {
        std::vector<BYTE> bytes;
        for (size_t i = 0; i < count; ++i) bytes.insert(bytes.end(), entry.begin(), entry.end());
        return bytes;
    };
    // Two entries are 12 bytes; without the last one 11 remain, which is no multiple of 6.
    std::vector<BYTE> truncated = repeated(2);
    truncated.pop_back();
    std::vector<BYTE> unknownFlag = entry;
    // Turns the flags from 0x09 into 0x89. The flags an ACCEL defines end at FALT, 0x10.
    unknownFlag[0] |= 0x80;
    std::vector<BYTE> padded = entry;
    padded[1] = 1;
    // The limit is tested from both sides: kMaxSavedEntries is accepted, one more is refused. The
    // large case has 1048578 / 6 = 174763 entries, the first whole number of entries above 1 MB,
    // so it is refused for its size and not for a cut entry.
    const struct {
        const char* name;
        std::vector<BYTE> bytes;
        bool accepted;
    } cases[] = {
        {"empty", {}, false},
        {"truncated", truncated, false},
        {"shorter than an entry", {FVIRTKEY, 0, 'Q'}, false},
        {"unknown flag", unknownFlag, false},
        {"padding set", padded, false},
        {"beyond the entry limit", repeated(CRuzaAcceleratorManager::kMaxSavedEntries + 1), false},
        {"1 MB", repeated(1048578 / 6), false},
        {"dense, at the limit", repeated(CRuzaAcceleratorManager::kMaxSavedEntries), true},
        {"one entry", entry, true},
    };
    for (const auto& c : cases) {
        // Each case starts from the resource table; otherwise a table loaded by one case could
        // pass for the result of the next.
        CRuzaAcceleratorManager::SetAccelTable(NULL, resourceTable, &frame);
        WriteDefault(c.bytes);
        EXPECT_EQ(CRuzaAcceleratorManager::LoadState(path, &frame) != FALSE, c.accepted) << c.name;
        if (c.accepted) {
            // Repeated entries are neither merged nor refused: the table has one entry for every 6
            // bytes, even though all of them are the same key.
            EXPECT_EQ(KeyboardPageTableOf(frame.m_hAccelTable).size(), c.bytes.size() / 6) << c.name;
            EXPECT_TRUE(KeyboardPageHas(KeyboardPageTableOf(frame.m_hAccelTable), FVIRTKEY | FCONTROL, 'Q', ID_CZ_COPY))
                << c.name;
        } else {
            EXPECT_EQ(frame.m_hAccelTable, resourceTable) << c.name;
        }
    }
}

TEST_F(KeyboardTables, ATemplatesTableIsListedAssignedSavedAndReset) {
    CWinApp app;
    if (AfxGetApp() != &app) GTEST_SKIP() << "the program has an application object of its own";
    auto* keys = new CMultiDocTemplate(IDR_CZ_KEYS, RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CMDIChildWnd),
                                       RUNTIME_CLASS(CView));
    // Adding the template makes it load its resources, the accelerators among them. The
    // application owns it from here on and deletes it, so the test does not.
    app.AddDocTemplate(keys);
    ASSERT_EQ(keys->m_hAccelTable, resourceTable);
    // At this point frame and template share one handle, as both loaded the same resource. The
    // value is kept to show that changing the template's table leaves the frame's alone.
    const HACCEL frameTable = frame.m_hAccelTable;

    ASSERT_NE(Open(), nullptr);
    auto* tables = Item<CComboBox>(IDC_RUZA_KEYBOARD_TABLES);
    // One item for the frame's table, shown as Default, and one for the template's.
    ASSERT_EQ(tables->GetCount(), 2);
    CString shown;
    tables->GetLBText(tables->GetCurSel(), shown);
    EXPECT_EQ(std::wstring((LPCTSTR)shown), L"Default");
    const int keysItem = tables->FindStringExact(-1, _T("Key sheet"));
    ASSERT_GE(keysItem, 0);
    tables->SetCurSel(keysItem);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RUZA_KEYBOARD_TABLES, CBN_SELCHANGE), (LPARAM)tables->GetSafeHwnd());
    EXPECT_EQ(page->GetSelectedTemplate(), keys);

    ChooseCommand(ID_CZ_COPY);
    ClickItem(IDC_RUZA_KEYBOARD_NEW_KEY);
    Press({VK_CONTROL}, 'K');
    ClickItem(IDC_RUZA_KEYBOARD_ASSIGN);
    EXPECT_TRUE(KeyboardPageHas(KeyboardPageTableOf(keys->m_hAccelTable), FVIRTKEY | FCONTROL, 'K', ID_CZ_COPY));
    EXPECT_EQ(frame.m_hAccelTable, frameTable) << "the frame's own table is another one";
    // The sheet is closed before the tables are changed directly through the manager. Its page
    // pointer is not used after this.
    CRuzaToolbarCustomize::GetActiveSheet()->DestroyWindow();
    ctltest::Pump();

    ASSERT_TRUE(CRuzaAcceleratorManager::SaveState(path, &frame));
    // The saved table must go along with the one in use: the load that follows succeeds but finds
    // nothing to bring back Ctrl+K.
    EXPECT_TRUE(CRuzaAcceleratorManager::ResetAll(&frame));
    EXPECT_EQ(keys->m_hAccelTable, resourceTable);
    EXPECT_TRUE(CRuzaAcceleratorManager::LoadState(path, &frame)) << "nothing saved after Reset All";
    EXPECT_EQ(keys->m_hAccelTable, resourceTable);

    // Saved before the reset, loaded at the next start.
    std::vector<ACCEL> entries = KeyboardPageTableOf(resourceTable);
    entries.push_back({FVIRTKEY | FCONTROL, 'K', ID_CZ_COPY});
    // With a template as first argument the table goes to that template, and no frame is needed.
    ASSERT_TRUE(CRuzaAcceleratorManager::UpdateAcceleratorTable(keys, entries.data(), (int)entries.size()));
    ASSERT_TRUE(CRuzaAcceleratorManager::SaveState(path, &frame));
    // Plays the next start: the template has its resource table again, so Ctrl+K can come back
    // only from the load.
    CRuzaAcceleratorManager::SetAccelTable(keys, resourceTable);
    EXPECT_TRUE(CRuzaAcceleratorManager::LoadState(path, &frame));
    EXPECT_TRUE(KeyboardPageHas(KeyboardPageTableOf(keys->m_hAccelTable), FVIRTKEY | FCONTROL, 'K', ID_CZ_COPY));
    EXPECT_EQ(frame.m_hAccelTable, frameTable) << "no value for the frame's table";
    // The template's own table goes before the application does.
    CRuzaAcceleratorManager::SetAccelTable(keys, NULL);
}

}  // namespace
