// The Tools page and the sheet's tools validation.
#include "CustomizeTestSupport.h"

#include "res/ruza_customize.h"
#include "ui/customize/RuzaToolsPage.h"
#include "ui/toolbars/RuzaUserTool.h"
#include "ui/toolbars/RuzaUserToolsManager.h"

#include <string>
#include <vector>

namespace {

// These tests drive the customize sheet with simulated clicks and keys, and check when it may
// close and how the page's list and edits stay in step with the tools manager. The fixture records
// message box texts instead of showing the boxes, so a refusal can be checked without stopping the
// run. Open makes a sheet whose validation answer the test sets, NewEntry types a tool into the
// list, and ClickClose presses the sheet's button. A tools manager has to be alive before Open, or
// the sheet does not show its tools page.
std::vector<std::wstring> g_toolsPageBoxes;
int ToolsPageRecordBox(HWND, LPCTSTR text, LPCTSTR, UINT) {
    g_toolsPageBoxes.push_back(text);
    return IDOK;
}

// A sheet whose tools are valid only when the test says so.
class CToolsCheckingSheet : public CRuzaToolbarCustomize {
public:
    using CRuzaToolbarCustomize::CRuzaToolbarCustomize;
    // Counts the calls, so a test can tell one question from none or several, and answers with
    // whatever the test last put in valid.
    BOOL ValidateTools(const CObList& tools) override {
        ++asked;
        lastCount = (int)tools.GetCount();
        return valid;
    }
    int asked = 0;
    int lastCount = -1;
    BOOL valid = TRUE;
};

class ToolsPage : public cztest::CustomizeFrameTest {
protected:
    void SetUp() override {
        CustomizeFrameTest::SetUp();
        // The earlier procedure is kept so that TearDown can put it back; the hook would otherwise
        // go on recording for later tests.
        previousBox = TavSetMessageBoxProc(&ToolsPageRecordBox);
        g_toolsPageBoxes.clear();
    }
    void TearDown() override {
        // A test stopped by a failed assertion can leave its sheet open. It is destroyed here,
        // before the base class's TearDown.
        if (CRuzaToolbarCustomize* open = CRuzaToolbarCustomize::GetActiveSheet()) open->DestroyWindow();
        TavSetMessageBoxProc(previousBox);
        CustomizeFrameTest::TearDown();
    }
    // Returns NULL if the window cannot be created, and deletes the object itself in that case.
    // Once created, the sheet is never deleted by the tests; they close it by a click or with
    // DestroyWindow.
    CToolsCheckingSheet* Open(UINT flags = 0) {
        auto* sheet = new CToolsCheckingSheet(&frame, FALSE, flags, NULL);
        if (!sheet->Create()) {
            delete sheet;
            return NULL;
        }
        ctltest::Pump();
        return sheet;
    }
    static void ClickClose(CRuzaToolbarCustomize* sheet) {
        // The sheet's Close button carries the id IDCANCEL.
        CWnd* close = sheet->GetDlgItem(IDCANCEL);
        CRect rect;
        close->GetClientRect(rect);
        ctltest::Click(*close, rect.CenterPoint());
    }
    // The user presses Insert in the list, types the name and Enter.
    static void NewEntry(CRuzaToolsPage* page, const wchar_t* name) {
        CToolsList& list = page->GetToolsList();
        ::SetFocus(list.GetListHwnd());
        ctltest::Pump();
        ctltest::Key(VK_INSERT);
        // The list view gives its label editor only while a label is being edited, so NULL here
        // means that Insert started no entry.
        HWND editor = (HWND)::SendMessage(list.GetListHwnd(), LVM_GETEDITCONTROL, 0, 0);
        // A failed assertion leaves only this helper; the calling test runs on, and its own checks
        // on the tool count then fail too.
        ASSERT_NE(editor, (HWND)NULL);
        ::SetWindowText(editor, name);
        ctltest::Key(VK_RETURN);
    }

    TAVMESSAGEBOXPROC previousBox = nullptr;
};

TEST_F(ToolsPage, CloseWaitsForValidToolsOnTheToolsPage) {
    // The last two numbers bound the ids for tools, both included: 50001 to 50003 leaves room for
    // three tools.
    CRuzaUserToolsManager tools{50000, 50001, 50003};
    CToolsCheckingSheet* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->GetToolsPage(), nullptr);
    EXPECT_EQ(sheet->GetPageIndex(sheet->GetToolsPage()), 2) << "Commands, Toolbars, then Tools";
    sheet->valid = FALSE;
    ClickClose(sheet);
    ASSERT_EQ(CRuzaToolbarCustomize::GetActiveSheet(), sheet) << "refused: the sheet stays";
    EXPECT_EQ(sheet->GetActivePage(), (CPropertyPage*)sheet->GetToolsPage());
    // One click on Close asks exactly once, even though the refusal also switches to the tools
    // page.
    EXPECT_EQ(sheet->asked, 1);
    // Leaving the page is refused as well.
    EXPECT_FALSE(sheet->SetActivePage(0));
    EXPECT_EQ(sheet->GetActivePage(), (CPropertyPage*)sheet->GetToolsPage());
    // The only thing that changes between the two clicks is the answer, so the close that follows
    // is due to it alone.
    sheet->valid = TRUE;
    ClickClose(sheet);
    EXPECT_EQ(CRuzaToolbarCustomize::GetActiveSheet(), nullptr);
}

TEST_F(ToolsPage, WithoutToolsFlagOrManagerTheresNoPageAndCloseAsksNothing) {
    {
        // A manager exists in this block, so the flag alone has to keep the page out. The block
        // ends the manager's life before the second half opens a sheet without one.
        CRuzaUserToolsManager tools{50000, 50001, 50003};
        CToolsCheckingSheet* sheet = Open(RUZA_CUSTOMIZE_NOTOOLS);
        ASSERT_NE(sheet, nullptr);
        // With the flag there is no page object at all, while without a manager the object exists
        // but is not counted among the three pages.
        EXPECT_EQ(sheet->GetToolsPage(), nullptr);
        EXPECT_EQ(sheet->GetPageCount(), 3);
        // If closing asked for validation here, this answer would keep the sheet open and the next
        // check would fail.
        sheet->valid = FALSE;
        ClickClose(sheet);
        EXPECT_EQ(CRuzaToolbarCustomize::GetActiveSheet(), nullptr);
    }
    CToolsCheckingSheet* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    EXPECT_NE(sheet->GetToolsPage(), nullptr) << "made, but not shown without a manager";
    EXPECT_EQ(sheet->GetPageCount(), 3);
    sheet->DestroyWindow();
}

TEST_F(ToolsPage, NewToolsUpToTheLimitEditsAndTheSelectedToolDeleted) {
    CRuzaUserToolsManager tools{50000, 50001, 50003};
    CToolsCheckingSheet* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->SetActivePage(sheet->GetToolsPage()));
    ctltest::Pump();
    CRuzaToolsPage* page = sheet->GetToolsPage();
    CWnd* command = page->GetDlgItem(IDC_RUZA_TOOLS_COMMAND);
    EXPECT_FALSE(command->IsWindowEnabled()) << "no tool chosen";

    // The three names use up the ids 50001, 50002 and 50003 in that order, without a message.
    for (const wchar_t* name : {L"One", L"Two", L"Three"}) NewEntry(page, name);
    ASSERT_EQ(tools.GetUserTools().GetCount(), 3);
    EXPECT_TRUE(g_toolsPageBoxes.empty());
    // The list starts a fourth entry before the manager can refuse it. The refusal has to show one
    // message and take the row out again, or the list and the manager would disagree.
    NewEntry(page, L"Four");
    EXPECT_EQ(tools.GetUserTools().GetCount(), 3);
    EXPECT_EQ(page->GetToolsList().GetCount(), 3) << "the refused entry goes again";
    ASSERT_EQ(g_toolsPageBoxes.size(), 1u);
    // The number in the text comes from the id range: 50003 - 50001 + 1 = 3.
    EXPECT_EQ(g_toolsPageBoxes[0], L"You may define up to 3 tools.");

    // The chosen tool takes the edits' texts.
    page->GetToolsList().SelectItem(1);
    ctltest::Pump();
    CRuzaUserTool* two = page->GetSelectedTool();
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->m_strLabel, _T("Two"));
    EXPECT_TRUE(command->IsWindowEnabled());
    command->SetWindowText(_T("/usr/bin/true"));
    page->GetDlgItem(IDC_RUZA_TOOLS_ARGUMENTS)->SetWindowText(_T("--flag"));
    // The text is in the tool as soon as the edit changes; neither a focus change nor closing the
    // sheet is needed.
    EXPECT_EQ(two->GetCommand(), _T("/usr/bin/true"));
    EXPECT_EQ(two->m_strArguments, _T("--flag"));
    // Choosing another tool shows its texts and gives it none of Two's.
    page->GetToolsList().SelectItem(0);
    ctltest::Pump();
    CRuzaUserTool* one = page->GetSelectedTool();
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->m_strLabel, _T("One"));
    EXPECT_EQ(one->GetCommand(), _T(""));
    EXPECT_EQ(one->m_strArguments, _T(""));
    CString shown;
    // The edit still held Two's argument before the switch, so an empty text shows that it was
    // refilled from One.
    page->GetDlgItem(IDC_RUZA_TOOLS_ARGUMENTS)->GetWindowText(shown);
    EXPECT_EQ(shown, _T(""));
    EXPECT_EQ(two->m_strArguments, _T("--flag"));
    page->GetToolsList().SelectItem(1);
    ctltest::Pump();
    ASSERT_EQ(page->GetSelectedTool(), two);

    // Delete the chosen tool: the page lets go of it before it goes.
    CRuzaButton* remove = page->GetToolsList().GetButton(1);
    ASSERT_NE(remove, nullptr);
    CRect rect;
    remove->GetClientRect(rect);
    ctltest::Click(*remove, rect.CenterPoint());
    EXPECT_EQ(tools.GetUserTools().GetCount(), 2);
    // Two was made second and so had the id 50002, which no tool has now.
    EXPECT_EQ(tools.FindTool(50002), nullptr);
    // Only the address is compared. The tool has been removed by now, so two must not be
    // dereferenced from here on.
    EXPECT_NE(page->GetSelectedTool(), two);
    sheet->valid = TRUE;
    sheet->DestroyWindow();
}

// A new tool is the chosen one: the edits show and take its texts, and the
// tool chosen before keeps its own.
TEST_F(ToolsPage, ANewToolIsTheChosenOneAndTakesTheEditsTexts) {
    CRuzaUserToolsManager tools{50000, 50001, 50003};
    CToolsCheckingSheet* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->SetActivePage(sheet->GetToolsPage()));
    ctltest::Pump();
    CRuzaToolsPage* page = sheet->GetToolsPage();
    CWnd* command = page->GetDlgItem(IDC_RUZA_TOOLS_COMMAND);
    NewEntry(page, L"One");
    // No row is selected first: the entry just made must already be the tool that the edits write
    // to.
    command->SetWindowText(_T("/bin/one"));
    NewEntry(page, L"Two");
    ctltest::Pump();
    CRuzaUserTool* two = page->GetSelectedTool();
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->m_strLabel, _T("Two"));
    EXPECT_EQ(page->GetToolsList().GetSelItem(), 1);
    CString shown;
    command->GetWindowText(shown);
    // The edit held /bin/one a moment ago; it must be emptied for the new tool, or Two would seem
    // to have One's command.
    EXPECT_EQ(shown, _T(""));
    command->SetWindowText(_T("/bin/two"));
    EXPECT_EQ(two->GetCommand(), _T("/bin/two"));
    // Each row's item data is the pointer to its tool. Reading it reaches One without selecting
    // its row, which would refill the edits.
    CRuzaUserTool* one = reinterpret_cast<CRuzaUserTool*>(page->GetToolsList().GetItemData(0));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->GetCommand(), _T("/bin/one"));
    sheet->DestroyWindow();
}

}  // namespace
