// The filter bar: typing into the edits of two columns hides the rows whose
// labels do not hold the texts, Escape empties an edit and then all of
// them, Tab moves between the edits and stops at the ends, the clear button
// empties every edit; texts empty, very long or full of wildcard and format
// characters match literally; and the distinct values of a column.
#include "GridInputFixture.h"

#include "ui/grid/RuzaGridFilterEdit.h"
#include "tests/ui/grid/GridTestPeer.h"

#include <string>

using namespace gridinput;

namespace {

// Labels of column 0 and 1 for each row; column 2 and 3 keep "r<row>c<col>".
const LPCTSTR kLabels[6][2] = {
    {_T("Banana"), _T("a*b")},      {_T("Cherry"), _T("%s%d")}, {_T("banana split"), _T("[x]?")},
    {_T("Apple"), _T("a.b")},       {_T("Mango"), _T("\\n\\t")}, {_T("ANANAS"), _T("100%")},
};

}  // namespace

// Rows are named by their index, and the labels set here decide the digit strings expected below.
// Changing a label or the row order means working those strings out again. SetUp leaves the bar on
// with no text in it.
class GridFilterBarTest : public GridInputTest {
protected:
    void SetUp() override {
        GridInputTest::SetUp();
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 2; ++c) {
                gridtest::Text value(kLabels[r][c]);
                grid.GetRow(r)->ReplaceItem(c, new CRuzaGridItem(value.v));
            }
        // The clear button lives in the row header's part of the bar.
        grid.bWithRowHeader = TRUE;
        grid.EnableFilterBar(TRUE, _T("Search"));
        Pump();
        // Notices caused by the set-up itself are dropped, so that a test starts with an empty
        // list.
        parent.notices.clear();
    }
    // Gives null when the column has no window or one of another class. EditText and ClickEdit use
    // the result unchecked, so call them only while the column has its edit.
    CRuzaGridFilterEdit* Edit(int c) { return DYNAMIC_DOWNCAST(CRuzaGridFilterEdit, grid.GetColumnsInfo().GetColumnWnd(c)); }
    CString EditText(int c) {
        CString text;
        Edit(c)->GetWindowText(text);
        return text;
    }
    // The rows the filter keeps, as a string of row numbers.
    std::string Shown() {
        std::string rows;
        for (int r = 0; r < grid.GetRowCount(); ++r)
            if (grid.GetRow(r)->IsItemVisible()) rows += (char)('0' + r);
        // One digit per row, which works for up to ten rows: "0245" means rows 0, 2, 4 and 5 are
        // kept, and an empty string means none is.
        return rows;
    }
    CPoint EditPoint(int c) {
        CRect rect;
        Edit(c)->GetWindowRect(rect);
        grid.ScreenToClient(rect);
        return rect.CenterPoint();
    }
    void ClickEdit(int c) { ctltest::Click(*Edit(c), CPoint(5, 5)); }
};

TEST_F(GridFilterBarTest, EachColumnHasAVisibleEditUnderTheHeader) {
    for (int c = 0; c < 4; ++c) {
        ASSERT_NE(Edit(c), nullptr) << c;
        EXPECT_TRUE(Edit(c)->IsWindowVisible()) << c;
        EXPECT_TRUE(Edit(c)->IsSearchMode());
        CRect rectEdit, rectColumn;
        Edit(c)->GetWindowRect(rectEdit);
        // GetWindowRect gives screen coordinates, while the column and header rectangles are in
        // the grid's client area, so the edit's rectangle is converted before they are compared.
        grid.ScreenToClient(rectEdit);
        grid.GetColumnsInfo().GetColumnRect(c, rectColumn);
        // Where a column begins beneath the row header, its edit starts at the header's right edge
        // instead.
        EXPECT_EQ(rectEdit.left, std::max(rectColumn.left, GridPeer::GetRowHeaderRect(grid).right)) << c;
        EXPECT_EQ(rectEdit.right, rectColumn.right - 1) << c;
        EXPECT_GE(rectEdit.top, grid.GetHeaderRect().bottom) << c;
        EXPECT_LE(rectEdit.bottom, grid.GetListRect().top) << c;
    }
    EXPECT_FALSE(GridPeer::GetFilterBarClearButton(grid).IsWindowVisible()) << "no text yet";
    // Too narrow for an edit: hidden.
    grid.GetColumnsInfo().SetColumnWidth(3, GridPeer::GetBaseHeight(grid) * 2 - 2);
    grid.AdjustLayout();
    EXPECT_FALSE(Edit(3)->IsWindowVisible());
    // Off, the edits and the texts go.
    grid.SetColumnFilterText(0, _T("x"));
    // No label of column 0 holds an x, so the text just set would hide all six rows. Seeing them
    // all again shows that the filter went with the edits.
    grid.EnableFilterBar(FALSE);
    EXPECT_EQ(grid.GetColumnsInfo().GetColumnWnd(0), nullptr);
    EXPECT_EQ(Shown(), "012345");
}

TEST_F(GridFilterBarTest, TypingInTwoColumnsKeepsTheRowsHoldingBothTexts) {
    // Row 2, "banana split", passes the text typed next, so it loses its selection because the
    // text changed and not because the row was hidden.
    grid.SelectRow(2);
    ClickEdit(0);
    EXPECT_EQ(GridPeer::GetFilterBarActiveColumn(grid), 0);
    Type(L"An");
    EXPECT_EQ(Shown(), "0245") << "Banana, banana split, Mango, ANANAS hold \"an\" in any case; Cherry and Apple go";
    EXPECT_EQ(grid.GetSelectionCount(), 0) << "each change clears the selection";
    EXPECT_TRUE(GridPeer::GetFilterBarClearButton(grid).IsWindowVisible());
    ClickEdit(1);
    Type(L"*");
    EXPECT_EQ(Shown(), "0") << "the columns combine: only Banana has a*b";
    Key(VK_BACK);
    EXPECT_EQ(Shown(), "0245") << "the last character deleted drops the column's text";
    EXPECT_TRUE(grid.GetColumnFilterText(1).IsEmpty());
    // Typed as "An" but read back in lower case, so code comparing this text with the typed one
    // must not depend on case.
    EXPECT_EQ(grid.GetColumnFilterText(0), CString(_T("an")));
}

TEST_F(GridFilterBarTest, EscapeEmptiesTheEditThenEveryEdit) {
    ClickEdit(0);
    Type(L"an");
    ClickEdit(1);
    Type(L"a");
    EXPECT_EQ(Shown(), "0") << "a*b; a.b is Apple's, gone already";
    Key(VK_ESCAPE);
    EXPECT_TRUE(EditText(1).IsEmpty());
    EXPECT_EQ(EditText(0), CString(_T("an")));
    EXPECT_EQ(Shown(), "0245");
    // The focus is still in column 1, whose edit is now empty; that is why the same key now
    // reaches column 0 as well.
    Key(VK_ESCAPE);
    EXPECT_TRUE(EditText(0).IsEmpty());
    EXPECT_EQ(Shown(), "012345");
    EXPECT_EQ(::GetFocus(), grid.GetSafeHwnd()) << "the grid gets the focus";
    EXPECT_EQ(GridPeer::GetFilterBarActiveColumn(grid), -1);
    EXPECT_FALSE(GridPeer::GetFilterBarClearButton(grid).IsWindowVisible());
}

TEST_F(GridFilterBarTest, TabMovesBetweenTheEditsAndStopsAtTheEnds) {
    ClickEdit(3);
    Key(VK_TAB);
    EXPECT_EQ(::GetFocus(), Edit(3)->GetSafeHwnd()) << "Tab in the last edit stays";
    KeyWith({VK_SHIFT}, VK_TAB);
    EXPECT_EQ(::GetFocus(), Edit(2)->GetSafeHwnd());
    EXPECT_EQ(GridPeer::GetFilterBarActiveColumn(grid), 2);
    ClickEdit(0);
    KeyWith({VK_SHIFT}, VK_TAB);
    EXPECT_EQ(::GetFocus(), Edit(0)->GetSafeHwnd()) << "Shift+Tab in the first edit stays";
    Key(VK_TAB);
    EXPECT_EQ(::GetFocus(), Edit(1)->GetSafeHwnd());
    // In display order: with column 1 moved to the end, Tab from 0 goes to 2.
    grid.GetColumnsInfo().MoveColumn(3, 1);
    // MoveColumn takes the position first and the column second. Column 1 goes to position 3,
    // which gives the order 0, 2, 3, 1; read the other way round, it would be 0, 3, 1, 2.
    grid.AdjustLayout();
    ClickEdit(0);
    Key(VK_TAB);
    EXPECT_EQ(::GetFocus(), Edit(2)->GetSafeHwnd());
    // From the grid, focus back to the filter bar.
    grid.SetFocus();
    // The bar goes back to the edit used last, column 2, and not to the first one.
    grid.SetFocusToFilterBar();
    EXPECT_EQ(::GetFocus(), Edit(2)->GetSafeHwnd());
}

TEST_F(GridFilterBarTest, TheClearButtonEmptiesEveryEdit) {
    ClickEdit(0);
    Type(L"an");
    ClickEdit(2);
    // Column 2 reads r0c2, r1c2 and so on, so this text fits row 0 alone, which "an" in column 0
    // keeps too.
    Type(L"r0");
    EXPECT_EQ(Shown(), "0");
    CButton& button = GridPeer::GetFilterBarClearButton(grid);
    ASSERT_TRUE(button.IsWindowVisible());
    ctltest::Click(button, CPoint(3, 3));
    EXPECT_TRUE(EditText(0).IsEmpty());
    EXPECT_TRUE(EditText(2).IsEmpty());
    EXPECT_EQ(Shown(), "012345");
    EXPECT_FALSE(button.IsWindowVisible());
    EXPECT_EQ(::GetFocus(), grid.GetSafeHwnd());
}

TEST_F(GridFilterBarTest, FilterTextsMatchLiterally) {
    struct Case {
        LPCTSTR text;
        const char* shown;
    };
    // Each text would give another result if read as a pattern: "a?b" as a wildcard would find a*b
    // and a.b, yet no row is expected. "%" finds both %s%d and 100%, and "\\n" is a backslash and
    // a letter, not a line break.
    const Case cases[] = {
        {_T(""), "012345"},      {_T("*"), "0"},        {_T("?"), "2"},       {_T("%"), "15"},
        {_T("%s%d"), "1"},       {_T("."), "3"},        {_T("[x]"), "2"},     {_T("\\n"), "4"},
        {_T("a?b"), ""},         {_T("a.*"), ""},       {_T("%d"), "1"},
    };
    for (const Case& c : cases) {
        // Setting the window text filters at once, without focus or keys, and replaces the text of
        // the case before.
        Edit(1)->SetWindowText(c.text);
        EXPECT_EQ(Shown(), c.shown) << CStringA(c.text).GetString();
    }
    // 10,000 characters: nothing holds them, nothing breaks.
    const CString strLong(_T('a'), 10000);
    // The long text goes in through the grid here and through the edit below, so both ways are
    // covered.
    grid.SetColumnFilterText(0, strLong);
    EXPECT_EQ(grid.GetColumnFilterText(0).GetLength(), 10000);
    EXPECT_EQ(Shown(), "");
    Edit(0)->SetWindowText(strLong + _T("b"));
    EXPECT_EQ(Shown(), "");
    Edit(0)->SetWindowText(_T(""));
    // The last case left "%d" in this edit; emptying column 0 alone would still show only row 1.
    Edit(1)->SetWindowText(_T(""));
    EXPECT_EQ(Shown(), "012345");
    // Case kept when asked: "an" no longer finds ANANAS.
    grid.SetFilterBarIgnoreCase(FALSE);
    // With case ignored, this text would have kept rows 0, 2, 4 and 5.
    Edit(0)->SetWindowText(_T("AN"));
    EXPECT_EQ(Shown(), "5");
    // A bad column index is ignored.
    grid.SetColumnFilterText(-1, _T("x"));
    grid.SetColumnFilterText(99, _T("x"));
    EXPECT_EQ(Shown(), "5");
}

TEST_F(GridFilterBarTest, GroupRowsAlwaysStay) {
    // Groups by column 3, whose labels differ in each row.
    grid.InsertGroupColumn(0, 3);
    grid.AdjustLayout();
    Edit(0)->SetWindowText(_T("cherry"));
    int nGroupsShown = 0;
    for (POSITION pos = GridPeer::GetAutoGroups(grid).GetHeadPosition(); pos != NULL;) {
        CRuzaGridRow* pGroup = GridPeer::GetAutoGroups(grid).GetNext(pos);
        nGroupsShown += !grid.IsRowFilteredByFilterBar(pGroup);
    }
    EXPECT_EQ(nGroupsShown, (int)GridPeer::GetAutoGroups(grid).GetCount());
    // Without this, the comparison above would also pass with no groups at all, as zero equals
    // zero.
    EXPECT_GT(nGroupsShown, 0);
    // Grouping renumbers the rows: the one kept is found by its label.
    CString strShown;
    for (int r = 0; r < grid.GetRowCount(); ++r)
        if (!grid.GetRow(r)->IsGroup() && !grid.IsRowFilteredOut(grid.GetRow(r))) strShown += grid.GetRow(r)->GetItem(0)->GetLabel();
    // The labels of all kept rows are joined, so a second row kept by mistake would fail here too.
    EXPECT_EQ(strShown, CString(_T("Cherry")));
}

TEST(GridColumnValues, DistinctLabelsSortedOrdinalOrInFirstOrder) {
    CRuzaGridCtrl grid;
    grid.InsertColumn(0, _T("v"), 50);
    for (LPCTSTR label : {_T("b"), _T("a"), _T("b"), _T("C"), _T(""), _T("a")}) {
        gridtest::Text value(label);
        CRuzaGridRow* row = new CRuzaGridRow;
        row->AddItem(new CRuzaGridItem(value.v));
        grid.AddRow(row, FALSE);
    }
    // Declared after the grid, so it is destroyed first, while the grid still exists.
    gridtest::GridWindow host(grid);
    auto list = [&](BOOL bSorted, BOOL bVisibleOnly) {
        CStringList values;
        const int n = grid.GetColumnValuesList(0, values, bSorted, bVisibleOnly);
        CString joined;
        // A bar follows each value, which makes an empty label visible in the joined text.
        for (POSITION pos = values.GetHeadPosition(); pos != NULL;) joined += values.GetNext(pos) + _T("|");
        EXPECT_EQ(n, (int)values.GetCount());
        return joined;
    };
    // Six rows give four values. The empty label counts as one and comes first, and ordinal order
    // puts the capital C before a.
    EXPECT_EQ(list(TRUE, FALSE), CString(_T("|C|a|b|")));
    EXPECT_EQ(list(FALSE, FALSE), CString(_T("b|a|C||")));
    // The callback gets the row in wParam, and TRUE hides it: both "b" rows go, so "b" is missing
    // from the list of visible values only.
    grid.SetFilterCallback([](WPARAM wParam, LPARAM) -> BOOL {
        return ((CRuzaGridRow*)wParam)->GetItem(0)->GetLabel() == _T("b");
    }, 0);
    grid.SetFilter(TRUE);
    EXPECT_EQ(list(TRUE, TRUE), CString(_T("|C|a|")));
    EXPECT_EQ(list(TRUE, FALSE), CString(_T("|C|a|b|")));
    CStringList kept;
    // The old entry shows that the caller's list is emptied even when virtual mode yields no
    // values.
    kept.AddTail(_T("old"));
    GridPeer::SetVirtualModeFlag(grid, TRUE);
    EXPECT_EQ(grid.GetColumnValuesList(0, kept, TRUE, FALSE), 0);
    EXPECT_TRUE(kept.IsEmpty());
    GridPeer::SetVirtualModeFlag(grid, FALSE);
}

// The platform's controls registered, as the application does at start.
class GridFilterBarSetup : public ctltest::ControlsTest {};

TEST_F(GridFilterBarSetup, SwitchedOnBeforeTheWindowAndColumnsAddedLater) {
    CRuzaGridCtrl grid;
    grid.InsertColumn(0, _T("a"), 80);
    // There is no window yet to hold an edit, so the grid has to remember the setting and the
    // prompt until the host creates it.
    grid.EnableFilterBar(TRUE, _T("Find"));
    gridtest::GridWindow host(grid);
    grid.AdjustLayout();
    CRuzaGridFilterEdit* edit = DYNAMIC_DOWNCAST(CRuzaGridFilterEdit, grid.GetColumnsInfo().GetColumnWnd(0));
    ASSERT_NE(edit, nullptr) << "made with the window";
    EXPECT_EQ(edit->GetPrompt(), CString(_T("Find")));
    grid.InsertColumn(1, _T("b"), 80);
    grid.AdjustLayout();
    CRuzaGridFilterEdit* added = DYNAMIC_DOWNCAST(CRuzaGridFilterEdit, grid.GetColumnsInfo().GetColumnWnd(1));
    ASSERT_NE(added, nullptr) << "a column added later gets its edit";
    EXPECT_EQ(added->GetColumn(), 1);
    EXPECT_EQ(added->GetPrompt(), CString(_T("Find")));
}
