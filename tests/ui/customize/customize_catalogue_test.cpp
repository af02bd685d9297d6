// The sheet's catalogue of commands, built from menus and by hand, without
// a window.
#include "CustomizeTestSupport.h"

#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/toolbars/RuzaUserToolsManager.h"
#include "ui/customize/RuzaCustomizePage.h"
#include "ui/customize/RuzaOptionsPage.h"
#include "ui/customize/RuzaToolbarsPage.h"
#include "ui/toolbars/RuzaUserTool.h"
#include "ui/frames/RuzaFrameWnd.h"

#include <memory>

using cztest::Entry;
using cztest::EntriesOf;
using cztest::Names;

namespace {

// Builds customize sheets over menu handles and hand-made buttons, then reads back their
// categories, entries and command names. A test lends a menu to a frame through m_hMenuDefault,
// constructs the sheet, which does its cataloguing in the constructor, and compares the result
// with the expected lists. Sheets here get no window, so they do not delete themselves: each is a
// local, sits in a smart pointer or is deleted by hand. The list of non-permitted commands is
// shared by the whole process, so a test that fills it sets an empty one at its end.
class CustomizeCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TavRegisterControlClasses());
        menu = cztest::MakeMenu();
    }
    void TearDown() override {
        // The frame is a fixture member and is destroyed only after TearDown, so it has to let go
        // of the handle before the menu is destroyed.
        frame.m_hMenuDefault = NULL;
        ::DestroyMenu(menu);
    }
    // A sheet over the tests' menu; the frame needs no window for it.
    CRuzaToolbarCustomize* MakeSheet(UINT flags = 0) {
        // The sheet gets no menu argument and finds the menu through the frame, so the handle must
        // be in place before the constructor runs. The caller owns the result.
        frame.m_hMenuDefault = menu;
        return new CRuzaToolbarCustomize(&frame, TRUE, flags, NULL);
    }

    // Sheets are given this frame's address; as a fixture member it outlives those made in a test
    // body.
    cztest::CKeptFrame frame;
    // Stays NULL when the assertion in SetUp fails. GoogleTest runs TearDown even then, and
    // DestroyMenu on NULL merely returns FALSE.
    HMENU menu = NULL;
};

TEST_F(CustomizeCatalogue, MenusGiveCategoriesTextsAndQualifiedNames) {
    // One row holds the sheet's flags and the entries expected in File, Edit and All Commands, in
    // order. An entry is id, text and qualified name. That name joins the texts along the menu
    // path and drops the blanks: "File", "Recent" and "File 1" give "FileRecentFile1". A command
    // on the bar itself has no path, so its qualified name is empty.
    struct Case {
        UINT flags;
        std::vector<Entry> file, edit, all;
    };
    const Case cases[] = {
        // Mnemonics go, the accelerator part goes; commands under a nested
        // popup land in the top popup's category; the bar's own command is
        // only in "All Commands"; Open is once per category.
        {0,
         {{ID_CZ_OPEN, L"Open...", L"FileOpen..."},
          {ID_CZ_SAVE_AS, L"Save As", L"FileSaveAs"},
          {ID_CZ_RECENT_ONE, L"File 1", L"FileRecentFile1"}},
         {{ID_CZ_COPY, L"Copy", L"EditCopy"},
          {ID_CZ_OPEN, L"Open...", L"EditOpen..."},
          {ID_CZ_EXTRA, L"Copy", L"EditSpecialCopy"}},
         {{ID_CZ_OPEN, L"Open...", L"FileOpen..."},
          {ID_CZ_SAVE_AS, L"Save As", L"FileSaveAs"},
          {ID_CZ_RECENT_ONE, L"File 1", L"FileRecentFile1"},
          {ID_CZ_COPY, L"Copy", L"EditCopy"},
          {ID_CZ_EXTRA, L"Copy", L"EditSpecialCopy"},
          {ID_CZ_ABOUT, L"About", L""},
          {ID_CZ_LOWER, L"lower", L""}}},
        // 0x100 keeps the mnemonics in texts and names (not in categories).
        {RUZA_CUSTOMIZE_MENUAMPERS,
         {{ID_CZ_OPEN, L"&Open...", L"&File&Open..."},
          {ID_CZ_SAVE_AS, L"Save &As", L"&FileSave&As"},
          {ID_CZ_RECENT_ONE, L"File &1", L"&FileRecentFile&1"}},
         {{ID_CZ_COPY, L"&Copy", L"&Edit&Copy"},
          {ID_CZ_OPEN, L"&Open...", L"&Edit&Open..."},
          {ID_CZ_EXTRA, L"&Copy", L"&EditSpecial&Copy"}},
         {{ID_CZ_OPEN, L"&Open...", L"&File&Open..."},
          {ID_CZ_SAVE_AS, L"Save &As", L"&FileSave&As"},
          {ID_CZ_RECENT_ONE, L"File &1", L"&FileRecentFile&1"},
          {ID_CZ_COPY, L"&Copy", L"&Edit&Copy"},
          {ID_CZ_EXTRA, L"&Copy", L"&EditSpecial&Copy"},
          {ID_CZ_ABOUT, L"&About", L""},
          {ID_CZ_LOWER, L"&lower", L""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        CRuzaToolbarCustomize* sheet = MakeSheet(c.flags);
        EXPECT_EQ(EntriesOf(*sheet, _T("File")), c.file);
        EXPECT_EQ(EntriesOf(*sheet, _T("Edit")), c.edit);
        std::vector<Entry> all = EntriesOf(*sheet, sheet->GetAllCommandsText());
        // back() and pop_back() on an empty vector are undefined, so the test must stop here if
        // nothing was catalogued.
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(all.back().id, 0u) << "the New Menu entry goes to All Commands last";
        // The entry with id 0 comes from no menu, so it is taken off before the comparison with
        // the row's menu commands.
        all.pop_back();
        // Seven commands remain: three from File and three from Edit, less Open, which both hold,
        // plus the bar's About and lower. Open keeps the name of its first place, "FileOpen...",
        // not "EditOpen...".
        EXPECT_EQ(all, c.all);
        // Categories in the order of their first command; "All Commands"
        // is no category name.
        EXPECT_EQ(Names(sheet->GetCategoryNames()), (std::vector<std::wstring>{L"File", L"Edit", L"New Menu"}));
        // New Menu is a category of its own with one entry. It follows File and Edit here because
        // the menu's commands were catalogued before it; on a sheet without a menu it is the first
        // category.
        EXPECT_EQ(EntriesOf(*sheet, _T("New Menu")), (std::vector<Entry>{{0, L"New Menu", L""}}));
        EXPECT_TRUE(sheet->GetCommandsPage() != NULL);
        delete sheet;
    }
}

TEST_F(CustomizeCatalogue, ButtonsAreRejectedOrRenamedByTheirRules) {
    CList<UINT, UINT> forbidden;
    forbidden.AddTail(ID_CZ_FORBIDDEN);
    CRuzaToolBar::SetNonPermittedCommands(forbidden);
    // The frame has no menu here, so the catalogue starts with the New Menu entry alone and the
    // rows below are the only other commands offered.
    CRuzaToolbarCustomize sheet(&frame, FALSE, 0, NULL);
    // A row is one button offered by hand and the name GetCommandName must give for it afterwards.
    // The ids all differ, so no row meets the rule for duplicates.
    struct Case {
        UINT id;
        const wchar_t* text;
        const wchar_t* catalogued;  // NULL: rejected
    };
    const Case cases[] = {
        {ID_CZ_EXTRA, L"  Pad&ded\tF5 ", L"Padded"},  // trimmed, mnemonic and keys gone
        {ID_CZ_PROMPTED, L"", L"Prompted"},           // the string's short name
        {ID_CZ_SILENT, L"", NULL},                    // no text anywhere
        {ID_CZ_OPEN, L"   ", L"Open"},                // blank: the string's short name
        {ID_CZ_FORBIDDEN, L"Forbidden", NULL},        // not permitted
        {0xE110, L"Recent file", NULL},               // a standard command
        {0xF060, L"Close", NULL},                     // a system command
    };
    for (const Case& c : cases) {
        // The button is a temporary that dies with this statement, while names and entries are
        // read later, so the catalogue has to keep an object of its own.
        sheet.AddCommandButton(_T("Mixed"), CRuzaToolbarButton(c.id, -1, c.text));
        SCOPED_TRACE(c.id);
        const LPCTSTR name = sheet.GetCommandName(c.id);
        if (c.catalogued == NULL)
            EXPECT_EQ(name, nullptr);
        else
            EXPECT_STREQ(name, c.catalogued);
    }
    // Seven buttons were offered and four rejected, which leaves Padded, Prompted and Open.
    EXPECT_EQ(EntriesOf(sheet, _T("Mixed")).size(), 3u);
    CRuzaToolBar::SetNonPermittedCommands(CList<UINT, UINT>());
}

TEST_F(CustomizeCatalogue, ADuplicateKeepsTheFirstTextUnlessItWasEmpty) {
    CRuzaToolbarCustomize sheet(&frame, FALSE, 0, NULL);
    sheet.AddCommandButton(_T("Cat"), CRuzaToolbarButton(ID_CZ_EXTRA, -1, _T("First")));
    sheet.AddCommandButton(_T("Cat"), CRuzaToolbarButton(ID_CZ_EXTRA, -1, _T("Second")));
    // The second add finds the id already in the category: it neither makes another entry nor
    // replaces the text.
    EXPECT_EQ(EntriesOf(sheet, _T("Cat")), (std::vector<Entry>{{ID_CZ_EXTRA, L"First", L""}}));
    // Sub-menu entries (id -1) are told apart by text.
    sheet.AddCommandButton(_T("Subs"), CRuzaToolbarButton((UINT)-1, -1, _T("One")));
    sheet.AddCommandButton(_T("Subs"), CRuzaToolbarButton((UINT)-1, -1, _T("Two")));
    sheet.AddCommandButton(_T("Subs"), CRuzaToolbarButton((UINT)-1, -1, _T("One")));
    // Three adds with two different texts: the second "One" is the duplicate, so 2 entries stay.
    EXPECT_EQ(EntriesOf(sheet, _T("Subs")).size(), 2u);
    // An empty listed text takes the newcomer's.
    const CObList* cat = sheet.GetCategoryCommands(_T("Cat"));
    // GetCategoryCommands hands out the catalogue's own list, so this empties the listed button
    // itself. An empty text cannot be brought in through AddCommandButton, which takes the
    // string's short name instead or rejects the button.
    static_cast<CRuzaToolbarButton*>(cat->GetHead())->m_strText.Empty();
    sheet.AddCommandButton(_T("Cat"), CRuzaToolbarButton(ID_CZ_EXTRA, -1, _T("Third")));
    EXPECT_EQ(EntriesOf(sheet, _T("Cat")), (std::vector<Entry>{{ID_CZ_EXTRA, L"Third", L""}}));
}

TEST_F(CustomizeCatalogue, InsertPositionAndCategoryListsWithoutPlaceholders) {
    CRuzaToolbarCustomize sheet(&frame, FALSE, 0, NULL);
    sheet.AddCommandButton(_T("Cat"), CRuzaToolbarButton(ID_CZ_OPEN, -1, _T("A")));
    sheet.AddCommandButton(_T("Cat"), CRuzaToolbarButton(ID_CZ_COPY, -1, _T("B")));
    // Positions count from 0 within the category: A, B becomes A, C, B. D, asked for at 99, then
    // goes to the end, giving A, C, B, D.
    sheet.AddCommandButton(_T("Cat"), CRuzaToolbarButton(ID_CZ_ABOUT, -1, _T("C")), 1);
    sheet.AddCommandButton(_T("Cat"), CRuzaToolbarButton(ID_CZ_EXTRA, -1, _T("D")), 99);  // past the end: appended
    std::vector<UINT> ids;
    for (const Entry& e : EntriesOf(sheet, _T("Cat"))) ids.push_back(e.id);
    EXPECT_EQ(ids, (std::vector<UINT>{ID_CZ_OPEN, ID_CZ_ABOUT, ID_CZ_COPY, ID_CZ_EXTRA}));

    sheet.AddCommandButton(_T("Subs"), CRuzaToolbarButton((UINT)-1, -1, _T("Sub")));
    CListBox list;
    // The frame has no window to be a parent, so the list is a popup owned by the desktop and
    // stays hidden without WS_VISIBLE. It has no LBS_SORT either, so its lines keep the order in
    // which they were added, which the checks below depend on.
    ASSERT_TRUE(list.Create(WS_POPUP | LBS_HASSTRINGS, CRect(0, 0, 100, 100), CWnd::GetDesktopWindow(), 1));
    // Holds the list by reference and reads it at each call, so the same lambda serves after every
    // refill.
    auto texts = [&list] {
        std::vector<std::wstring> found;
        for (int i = 0; i < list.GetCount(); ++i) {
            CString text;
            list.GetText(i, text);
            found.push_back((LPCTSTR)text);
        }
        return found;
    };
    sheet.FillCategoryList(list, FALSE);
    // Sub-menus (-1) and New Menu (0) alone make no category of commands.
    EXPECT_EQ(texts(), (std::vector<std::wstring>{L"Cat", L"All Commands"}));
    // The line's data pointer is the very list GetCategoryCommands returns, not a copy of it.
    EXPECT_EQ(list.GetItemDataPtr(0), sheet.GetCategoryCommands(_T("Cat")));
    list.ResetContent();
    sheet.FillCategoryList(list, TRUE);
    EXPECT_EQ(texts(), (std::vector<std::wstring>{L"New Menu", L"Cat", L"Subs", L"All Commands"}))
        << "New Menu, catalogued by the constructor, comes first";

    // The list still holds the four category lines at this point. A count of 6 rather than 10
    // therefore also shows that ListAllCommands empties the list before it fills it.
    sheet.ListAllCommands(list);
    ASSERT_EQ(list.GetCount(), 6);  // New Menu, the four in catalogue order, the sub-menu
    EXPECT_EQ(list.GetItemData(0), (DWORD_PTR)0);
    // Here the item data is the command id. The lines follow the order of adding: New Menu, Open,
    // Copy. The position 1 given for About counted only inside Cat; had it applied here as well,
    // Copy would not be at index 2.
    EXPECT_EQ(list.GetItemData(2), (DWORD_PTR)ID_CZ_COPY);
    list.DestroyWindow();
}

TEST_F(CustomizeCatalogue, AMenuHoldingItselfEndsAtTheMenuDepth) {
    // The popup is appended to itself, so a walk without a depth limit would never return and the
    // constructor below would not finish.
    HMENU loop = ::CreatePopupMenu();
    ::AppendMenu(loop, MF_STRING, ID_CZ_EXTRA, _T("Inner"));
    ::AppendMenu(loop, MF_POPUP, (UINT_PTR)loop, _T("Again"));
    HMENU bar = ::CreateMenu();
    ::AppendMenu(bar, MF_POPUP, (UINT_PTR)loop, _T("&Loop"));
    frame.m_hMenuDefault = bar;
    CRuzaToolbarCustomize sheet(&frame, TRUE, 0, NULL);
    frame.m_hMenuDefault = NULL;
    // The walk meets Inner again at each level it goes down, but always with the same id and in
    // the same top category, so the rule for duplicates leaves one entry.
    EXPECT_EQ(EntriesOf(sheet, _T("Loop")).size(), 1u);
    EXPECT_STREQ(sheet.GetCommandName(ID_CZ_EXTRA), _T("Inner"));
    ::RemoveMenu(loop, 1, MF_BYPOSITION);  // the menu lets go of itself before it goes
    ::DestroyMenu(bar);
}

// The catalogue is made when the sheet is: a menu text changed afterwards
// leaves the command's name as it was.
TEST_F(CustomizeCatalogue, CommandsAreCataloguedWhenTheSheetIsMade) {
    // The smart pointer frees the sheet on the early returns of the ASSERT lines too.
    std::unique_ptr<CRuzaToolbarCustomize> sheet(MakeSheet());
    HMENU edit = ::GetSubMenu(menu, 1);
    ASSERT_NE(edit, nullptr);
    // The next call changes the item by position. If another command stood there, Copy would stay
    // untouched and the test would pass without proving anything.
    ASSERT_EQ(::GetMenuItemID(edit, 0), (UINT)ID_CZ_COPY);
    ::ModifyMenu(edit, 0, MF_BYPOSITION | MF_STRING, ID_CZ_COPY, _T("&Duplicate"));
    EXPECT_STREQ(sheet->GetCommandName(ID_CZ_COPY), _T("Copy"));
    // The listed entry is checked as well as the looked-up name, so both are known to come from
    // the time of construction.
    const std::vector<Entry> entries = EntriesOf(*sheet, _T("Edit"));
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().text, L"Copy");
}

// A layer frame that names the command of its bars' menu entry.
class CExcludingFrame : public CRuzaFrameWnd {
public:
    // Writes the id straight into the frame's implementation object. It has to be called before a
    // sheet is made over the frame, since commands are catalogued in the sheet's constructor.
    void Exclude(UINT id) { Impl().m_uiControlbarsMenuEntryID = id; }
};

// A layer frame names a command the sheet never catalogues.
TEST_F(CustomizeCatalogue, TheLayerFramesExcludedCommandIsNeverCatalogued) {
    CExcludingFrame layerFrame;
    layerFrame.Exclude(ID_CZ_COPY);
    layerFrame.m_hMenuDefault = menu;
    {
        // The inner block ends the sheet before the frame gives up the menu.
        CRuzaToolbarCustomize sheet(&layerFrame, TRUE, 0, NULL);
        EXPECT_EQ(sheet.GetCommandName(ID_CZ_COPY), nullptr);
        // Compared by id, not by text: ID_CZ_EXTRA also reads "Copy" and rightly stays in Edit.
        for (const Entry& e : EntriesOf(sheet, _T("Edit"))) EXPECT_NE(e.id, (UINT)ID_CZ_COPY);
        sheet.AddCommandButton(_T("Mine"), CRuzaToolbarButton(ID_CZ_COPY, -1, _T("Copy")));
        // Adding by hand does not get round the exclusion. The refused button was the first for
        // Mine, and without an accepted command the category does not come into being, so the
        // lookup gives null.
        EXPECT_EQ(sheet.GetCategoryCommands(_T("Mine")), nullptr);
        EXPECT_STREQ(sheet.GetCommandName(ID_CZ_SAVE_AS), _T("Save As")) << "the others are there";
    }
    // TearDown clears only the fixture's own frame, so this one must drop the shared menu itself.
    layerFrame.m_hMenuDefault = NULL;
}

TEST_F(CustomizeCatalogue, ExtraPagesAreMadeFromTheirClassesAndOthersDropped) {
    CList<CRuntimeClass*, CRuntimeClass*> extra;
    extra.AddTail(RUNTIME_CLASS(CRuzaCustomizePage));
    extra.AddTail(RUNTIME_CLASS(CRuzaToolbarButton));  // no page: left out
    CRuzaToolbarCustomize sheet(&frame, FALSE, 0, &extra);
    // Commands, Toolbars, one extra page and Options make 4; the class that is no page would have
    // made it 5.
    ASSERT_EQ(sheet.GetPageCount(), 4);
    EXPECT_EQ(sheet.GetPage(0), (CPropertyPage*)sheet.GetCommandsPage());
    EXPECT_EQ(sheet.GetPage(1), (CPropertyPage*)sheet.GetToolbarsPage());
    EXPECT_TRUE(sheet.GetPage(2)->IsKindOf(RUNTIME_CLASS(CRuzaCustomizePage)));
    // The extra page has to be a separate object, not a second pointer to the built-in Commands
    // page.
    EXPECT_NE(sheet.GetPage(2), (CPropertyPage*)sheet.GetCommandsPage());
    EXPECT_EQ(sheet.GetPage(3), (CPropertyPage*)sheet.GetOptionsPage()) << "Options comes last";
}

}  // namespace

namespace {

TEST_F(CustomizeCatalogue, TheToolsEntryListsEachToolByItsLabel) {
    // 50000 is the id that stands for the tools in a menu, and the tools take theirs from 50001 to
    // 50010. The sheet is never handed this manager and has to find it on its own, so it must
    // exist before the sheet is made.
    CRuzaUserToolsManager tools{50000, 50001, 50010};
    CRuzaUserTool* first = tools.CreateNewTool();
    first->m_strLabel = _T("&Editor");
    CRuzaUserTool* second = tools.CreateNewTool();
    second->m_strLabel = _T("Viewer");
    HMENU popup = ::CreatePopupMenu();
    ::AppendMenu(popup, MF_STRING, 50000, _T("(tools)"));
    HMENU bar = ::CreateMenu();
    ::AppendMenu(bar, MF_POPUP, (UINT_PTR)popup, _T("&Tools"));
    frame.m_hMenuDefault = bar;
    CRuzaToolbarCustomize sheet(&frame, TRUE, 0, NULL);
    frame.m_hMenuDefault = NULL;
    // The placeholder 50000 gives no entry of its own; the two tools stand in its place, in order
    // of creation. Their qualified names are empty although the popup is Tools, unlike those of
    // ordinary menu commands.
    EXPECT_EQ(EntriesOf(sheet, _T("Tools")),
              (std::vector<Entry>{{first->GetCommandId(), L"Editor", L""}, {second->GetCommandId(), L"Viewer", L""}}));
    const CObList* list = sheet.GetCategoryCommands(_T("Tools"));
    EXPECT_EQ(static_cast<CRuzaToolbarButton*>(list->GetHead())->GetImage(), 0) << "a tool shows image 0";
    // An id of the tools' range without a tool is no command.
    sheet.AddCommandButton(_T("Tools"), CRuzaToolbarButton(50009, -1, _T("Ghost")));
    EXPECT_EQ(sheet.GetCommandName(50009), nullptr);
    ::DestroyMenu(bar);
}

}  // namespace

namespace {

// Names asked of a sheet made only for them are the names a sheet used in
// full gives: the first entry the catalogue keeps for the command, whatever
// rule drops or renames the others.
TEST_F(CustomizeCatalogue, AWindowlessSheetNamesCommandsAsItsCatalogueDoes) {
    CList<UINT, UINT> forbidden;
    forbidden.AddTail(ID_CZ_FORBIDDEN);
    CRuzaToolBar::SetNonPermittedCommands(forbidden);
    CRuzaUserToolsManager tools{50000, 50001, 50010};
    CRuzaUserTool* tool = tools.CreateNewTool();
    tool->m_strLabel = _T("&Viewer");
    HMENU nested = ::CreatePopupMenu();
    ::AppendMenu(nested, MF_STRING, ID_CZ_EXTRA, _T("  Dee&per\tF5 "));
    ::AppendMenu(nested, MF_STRING, 50000, _T("(tools)"));
    HMENU file = ::CreatePopupMenu();
    ::AppendMenu(file, MF_STRING, ID_CZ_OPEN, _T("&Open...\tCtrl+O"));
    ::AppendMenu(file, MF_STRING, ID_CZ_PROMPTED, _T(""));      // its string names it
    ::AppendMenu(file, MF_STRING, ID_CZ_SILENT, _T(""));        // no name here ...
    ::AppendMenu(file, MF_STRING, ID_CZ_FORBIDDEN, _T("Forbidden"));
    ::AppendMenu(file, MF_STRING, 0xE110, _T("Recent file"));   // a standard command
    ::AppendMenu(file, MF_POPUP, (UINT_PTR)nested, _T("&More"));
    HMENU edit = ::CreatePopupMenu();
    ::AppendMenu(edit, MF_STRING, ID_CZ_SILENT, _T("&Named later"));  // ... but here
    ::AppendMenu(edit, MF_STRING, ID_CZ_OPEN, _T("Open again"));
    ::AppendMenu(edit, MF_STRING, ID_CZ_COPY, _T("&Copy"));
    HMENU bar = ::CreateMenu();
    ::AppendMenu(bar, MF_POPUP, (UINT_PTR)file, _T("&File"));
    ::AppendMenu(bar, MF_POPUP, (UINT_PTR)edit, _T("&Edit"));
    ::AppendMenu(bar, MF_STRING, ID_CZ_ABOUT, _T("&About"));
    frame.m_hMenuDefault = bar;

    // The list also holds ids that should have no name: ID_CZ_LOWER is not in this menu, and 50009
    // lies in the tools' range without a tool. Both sheets must answer null for them.
    const UINT ids[] = {ID_CZ_OPEN,  ID_CZ_PROMPTED, ID_CZ_SILENT, ID_CZ_FORBIDDEN,        0xE110, ID_CZ_EXTRA,
                        ID_CZ_COPY,  ID_CZ_ABOUT,    ID_CZ_LOWER,  tool->GetCommandId(), 50009};
    for (UINT flags : {0u, (UINT)RUZA_CUSTOMIZE_MENUAMPERS}) {
        SCOPED_TRACE(flags);
        const CRuzaToolbarCustomize windowless(&frame, TRUE, flags, NULL);
        CRuzaToolbarCustomize catalogued(&frame, TRUE, flags, NULL);
        // Asks for the categories before any name, so that this sheet has been put to other use
        // when the names are compared, while the other is asked for names only.
        ASSERT_FALSE(catalogued.GetCategoryNames().IsEmpty());
        for (UINT id : ids) {
            SCOPED_TRACE(id);
            const LPCTSTR name = windowless.GetCommandName(id);
            const LPCTSTR expected = catalogued.GetCommandName(id);
            // A name that only one sheet knows is reported here; the texts are compared only when
            // both have one.
            EXPECT_EQ(name == nullptr, expected == nullptr);
            if (name != nullptr && expected != nullptr) {
                EXPECT_STREQ(name, expected);
            }
        }
        // The two sheets could agree on a wrong name, so the expected ones are also spelled out.
        // Open is "&Open...\tCtrl+O" in File and "Open again" in Edit: the first wins, the
        // accelerator is cut, and the flag decides whether the mnemonic stays.
        EXPECT_STREQ(windowless.GetCommandName(ID_CZ_OPEN), flags != 0 ? _T("&Open...") : _T("Open..."));
        EXPECT_STREQ(windowless.GetCommandName(ID_CZ_PROMPTED), _T("Prompted"));
        // The textless item in File was rejected and so did not take the id; the later one in Edit
        // supplies the name.
        EXPECT_STREQ(windowless.GetCommandName(ID_CZ_SILENT), flags != 0 ? _T("&Named later") : _T("Named later"));
        EXPECT_STREQ(windowless.GetCommandName(ID_CZ_EXTRA), flags != 0 ? _T("Dee&per") : _T("Deeper"));
        EXPECT_STREQ(windowless.GetCommandName(tool->GetCommandId()), flags != 0 ? _T("&Viewer") : _T("Viewer"));
        EXPECT_EQ(windowless.GetCommandName(ID_CZ_FORBIDDEN), nullptr);
    }

    // An item gone from its menu after the sheet was made keeps the name the
    // sheet catalogued then.
    const CRuzaToolbarCustomize windowless(&frame, TRUE, 0, NULL);
    ::DeleteMenu(edit, ID_CZ_COPY, MF_BYCOMMAND);
    // The item is already deleted from the menu, so the name can only come from what the sheet
    // kept.
    EXPECT_STREQ(windowless.GetCommandName(ID_CZ_COPY), _T("Copy"));
    EXPECT_NE(windowless.GetCommandName(ID_CZ_ABOUT), nullptr);
    frame.m_hMenuDefault = NULL;
    ::DestroyMenu(bar);
    CRuzaToolBar::SetNonPermittedCommands(CList<UINT, UINT>());
}

}  // namespace
