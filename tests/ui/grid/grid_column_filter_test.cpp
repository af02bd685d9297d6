// The column filter: the row test of a record, the drop-down opened from a
// header item's button (the value list, search, select-all, OK, Cancel,
// single-column mode, another command), and the drop-down's lifetime
// against the grid and the records it edits.
#include "GridInputFixture.h"

#include "ui/grid/RuzaGridFilter.h"
#include "ui/grid/RuzaGridFilterPopupMenu.h"

#include <functional>
#include <string>

using namespace gridinput;

namespace {

// Column 0's label of each row: three values, each twice.
const LPCTSTR kFruit[6] = {_T("Pear"), _T("Apple"), _T("Grape"), _T("Apple"), _T("Pear"), _T("Grape")};

// Null when no drop-down is open. There is at most one, since opening another closes it, so the
// tests ask here again instead of keeping pointers.
CRuzaGridFilterPopupMenu* OpenPopup() { return CRuzaGridFilterPopupMenu::GetOpenFilterPopup(); }

}  // namespace

TEST(GridColumnFilterRecord, WhichRowsARecordHides) {
    CRuzaGridFilter filter;
    // Asking for a column's record creates it if there is none. FindColumnFilter, used further
    // down, only looks and may return null.
    RUZA_FILTER_COLUMN_INFO* record = filter.GetColumnFilter(1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->nColumn, 1);
    EXPECT_TRUE(record->bAll);
    EXPECT_EQ(filter.GetColumnFilter(1), record) << "the same record on each ask";
    const std::wstring longText(10000, L'x');
    // The values count only while bAll is FALSE; from here on a row passes only if its label is in
    // the list.
    record->bAll = FALSE;
    record->lstValues.AddTail(CString(_T("Kept")));
    // The star is meant literally: the label "a*" passes, while "abc", which a wildcard would
    // match, is hidden.
    record->lstValues.AddTail(CString(_T("a*")));
    record->lstValues.AddTail(CString(longText.c_str()));
    struct Case {
        LPCTSTR label;  // NULL: the row has no item at the column
        BOOL group;
        BOOL hidden;
    } cases[] = {
        {_T("Kept"), FALSE, FALSE},  {_T("kept"), FALSE, TRUE},  {_T("Gone"), FALSE, TRUE},
        {_T("Gone"), TRUE, FALSE},   {NULL, FALSE, FALSE},       {_T("abc"), FALSE, TRUE},
        {_T("a*"), FALSE, FALSE},    {_T(""), FALSE, TRUE},      {longText.c_str(), FALSE, FALSE},
        {_T("Kept "), FALSE, TRUE},
    };
    for (const Case& c : cases) {
        CRuzaGridRow row;
        // Fills column 0, so that the label under test lands in column 1, the column of the
        // record.
        row.AddItem(new CRuzaGridItem(gridtest::Text(_T("c0")).v));
        if (c.label != NULL) row.AddItem(new CRuzaGridItem(gridtest::Text(c.label).v));
        row.SetGroup(c.group);
        EXPECT_EQ(filter.IsRowFiltered(&row, record), c.hidden) << (c.label ? CStringA(c.label).GetString() : "none");
        // The callback gets the row and the filter as plain message parameters and is given no
        // record. With just one record in the filter, its answer must be the same as the direct
        // test's.
        EXPECT_EQ(CRuzaGridFilter::FilterCallback((WPARAM)&row, (LPARAM)&filter), c.hidden);
    }
    // Every value passing again: nothing is hidden.
    record->bAll = TRUE;
    CRuzaGridRow row;
    row.AddItem(new CRuzaGridItem(gridtest::Text(_T("c0")).v));
    row.AddItem(new CRuzaGridItem(gridtest::Text(_T("Gone")).v));
    EXPECT_FALSE(filter.IsRowFiltered(&row, record));
}

TEST(GridColumnFilterRecord, SingleColumnModeDropsTheOtherRecords) {
    CRuzaGridFilter filter;
    filter.GetColumnFilter(0)->bAll = FALSE;
    filter.GetColumnFilter(2);
    EXPECT_EQ(filter.GetColumns().GetCount(), 2);
    filter.SetSingleColumn(TRUE);
    // Switching the mode on drops nothing by itself, and neither does asking for a column that
    // already has a record. Only the creation of a new record, for column 3 below, clears out the
    // others.
    filter.GetColumnFilter(2);
    EXPECT_EQ(filter.GetColumns().GetCount(), 2) << "a column with a record keeps the others";
    RUZA_FILTER_COLUMN_INFO* record = filter.GetColumnFilter(3);
    EXPECT_EQ(filter.GetColumns().GetCount(), 1);
    EXPECT_EQ(filter.FindColumnFilter(0), nullptr);
    EXPECT_EQ(filter.FindColumnFilter(3), record);
    filter.GetColumns().RemoveColumnFilter(3);
    EXPECT_EQ(filter.GetColumns().GetCount(), 0);
    // A record handed over replaces the stored one.
    RUZA_FILTER_COLUMN_INFO* mine = new RUZA_FILTER_COLUMN_INFO;
    mine->nColumn = 4;
    // The filter keeps the very object it is given and makes no copy, as the equal pointers show.
    // The test does not delete it.
    EXPECT_EQ(filter.GetColumns().SetColumnFilter(4, mine), mine);
    EXPECT_EQ(filter.GetColumnFilter(4), mine);
}

// Gives column 0 the fruit labels and turns on both the column filter and its menu. Each value
// sits in two rows, so hiding one value takes exactly two digits out of Shown().
class GridColumnFilterTest : public GridInputTest {
protected:
    void SetUp() override {
        GridInputTest::SetUp();
        for (int r = 0; r < 6; ++r) grid.GetRow(r)->ReplaceItem(0, new CRuzaGridItem(gridtest::Text(kFruit[r]).v));
        grid.EnableColumnFilter(TRUE);
        grid.EnableFilterMenu(TRUE);
        grid.AdjustLayout();
        Pump();
        parent.notices.clear();
    }
    void TearDown() override {
        // Sent and not posted, so a drop-down left open by a failed test has handled its close
        // before the grid is taken down.
        if (CRuzaGridFilterPopupMenu* popup = OpenPopup()) popup->SendMessage(WM_CLOSE);
        Pump();
        GridInputTest::TearDown();
        // The popup is found through static state, so one left over here would be seen by the next
        // test.
        EXPECT_EQ(OpenPopup(), nullptr);
    }

    CPoint ButtonAt(int c) {
        CRect rectColumn;
        // Layout gives the rectangle of the whole column, and the button's rectangle is worked out
        // inside it, so this follows any change of column width.
        grid.GetColumnsInfo().GetColumnRect(c, rectColumn);
        return grid.GetHeaderButtonRect(rectColumn, c).CenterPoint();
    }
    // Clicks the column's header button; the drop-down that opened.
    CRuzaGridFilterPopupMenu* Open(int c) {
        Click(ButtonAt(c));
        Pump();
        return OpenPopup();
    }
    // Works only while a drop-down is open, because OpenPopup() is not checked for null. The
    // reference dies with the popup, so it is fetched anew for each use.
    CRuzaGridFilterListDlg& Dlg() { return OpenPopup()->GetListDlg(); }
    CRuzaCheckListBox& List() { return Dlg().GetList(); }
    // The list as "text=state|...".
    std::string ListState() {
        std::string out;
        for (int i = 0; i < List().GetCount(); ++i) {
            CString text;
            List().GetText(i, text);
            out += CStringA(text).GetString();
            // The state is written as a number: 0 unchecked, 1 checked, 2 indeterminate. Only
            // entry 0, which stands for all values, is expected to show a 2.
            out += "=" + std::to_string(List().GetCheck(i)) + "|";
        }
        return out;
    }
    // Toggles an entry the user's way: a click on its text, then Space.
    void Toggle(int index) {
        CRect rect;
        List().GetItemRect(index, rect);
        // Near the right end of the entry and so away from its check box: the click selects the
        // entry and gives the list the focus, and only the Space changes the state.
        ctltest::Click(List(), CPoint(rect.right - 4, rect.CenterPoint().y));
        Key(VK_SPACE);
    }
    void PressButton(CWnd& button) {
        CRect rect;
        button.GetClientRect(rect);
        ctltest::Click(button, rect.CenterPoint());
        // OK and Cancel close the popup, which takes the button with it, so the reference must not
        // be used after this.
        Pump();
    }
    void Search(LPCWSTR text) {
        CRect rect;
        Dlg().GetSearchBox().GetClientRect(rect);
        // The click puts the focus into the search box, where the typed characters then go; the
        // list is filtered as they arrive.
        ctltest::Click(Dlg().GetSearchBox(), CPoint(5, rect.CenterPoint().y));
        Type(text);
    }
    // Each visible row as one digit, its index. "1235" means rows 0 and 4 are hidden. It reads
    // correctly for up to ten rows.
    std::string Shown() {
        std::string rows;
        for (int r = 0; r < grid.GetRowCount(); ++r)
            if (grid.GetRow(r)->IsItemVisible()) rows += (char)('0' + r);
        return rows;
    }
    // Looks without creating, so a check cannot bring a record into being that the drop-down did
    // not make. Null when the column has none.
    RUZA_FILTER_COLUMN_INFO* Record(int c) { return grid.GetColumnFilterObject()->FindColumnFilter(c); }
    std::string Values(int c) {
        std::string out;
        const CStringList& values = Record(c)->lstValues;
        for (POSITION pos = values.GetHeadPosition(); pos != NULL;) out += CStringA(values.GetNext(pos)).GetString() + std::string(",");
        return out;
    }
};

TEST_F(GridColumnFilterTest, OpensUnderTheButtonWithEveryValueChecked) {
    CRuzaGridFilterPopupMenu* popup = Open(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Of(RUZA_GRID_COLUMN_BTN_CLICK).size(), 1u) << "the owner hears first";
    EXPECT_TRUE(popup->IsWindowVisible());
    EXPECT_TRUE(Dlg().IsWindowVisible());
    // Six rows hold three different values: duplicates are listed once, and the order is
    // alphabetical and not that of the rows.
    EXPECT_EQ(ListState(), "(Select All)=1|Apple=1|Grape=1|Pear=1|");
    EXPECT_TRUE(Dlg().GetOKButton().IsWindowEnabled());
    // Placed at the button's bottom-left corner; the dialog inside it.
    CRect rectColumn, rectPopup, rectDlg;
    grid.GetColumnsInfo().GetColumnRect(0, rectColumn);
    CRect rectButton = grid.GetHeaderButtonRect(rectColumn, 0);
    // The button's rectangle is in the grid's client coordinates and the popup's is in screen
    // coordinates, so it is converted before they are compared.
    grid.ClientToScreen(rectButton);
    popup->GetWindowRect(rectPopup);
    Dlg().GetWindowRect(rectDlg);
    EXPECT_EQ(rectPopup.left, rectButton.left);
    EXPECT_EQ(rectPopup.top, rectButton.bottom);
    EXPECT_TRUE(CRect().IntersectRect(rectDlg, rectPopup));
    EXPECT_GE(rectDlg.left, rectPopup.left);
    EXPECT_LE(rectDlg.bottom, rectPopup.bottom);
    // OK with nothing changed keeps every value passing.
    PressButton(Dlg().GetOKButton());
    EXPECT_EQ(OpenPopup(), nullptr);
    // With everything checked the record says "all" and lists nothing, so a value that turns up in
    // the grid later passes as well.
    EXPECT_TRUE(Record(0)->bAll);
    EXPECT_TRUE(Record(0)->lstValues.IsEmpty());
    EXPECT_EQ(Shown(), "012345");
}

TEST_F(GridColumnFilterTest, UncheckingAValueHidesItsRows) {
    ASSERT_NE(Open(0), nullptr);
    // Index 3 and not 2, because entry 0 is the one for all values and the fruits start at 1.
    Toggle(3);  // Pear
    EXPECT_EQ(ListState(), "(Select All)=2|Apple=1|Grape=1|Pear=0|");
    PressButton(Dlg().GetOKButton());
    EXPECT_FALSE(Record(0)->bAll);
    EXPECT_EQ(Values(0), "Apple,Grape,");
    // Pear is in rows 0 and 4, and just those two are gone.
    EXPECT_EQ(Shown(), "1235") << "the command re-laid the grid out";
    // Opened again: the stored choice, entry 0 indeterminate; Cancel keeps it.
    ASSERT_NE(Open(0), nullptr);
    // Pear is still offered although its rows are hidden. If the list were built from visible rows
    // only, the user could not bring a value back.
    EXPECT_EQ(ListState(), "(Select All)=2|Apple=1|Grape=1|Pear=0|");
    // From the indeterminate state one toggle goes to unchecked and the next to checked, and each
    // time all values follow.
    Toggle(0);
    EXPECT_EQ(ListState(), "(Select All)=0|Apple=0|Grape=0|Pear=0|") << "entry 0 gives its state to all";
    // An empty choice would hide every row with a value, so it cannot be confirmed.
    EXPECT_FALSE(Dlg().GetOKButton().IsWindowEnabled()) << "nothing checked";
    Toggle(0);
    EXPECT_EQ(ListState(), "(Select All)=1|Apple=1|Grape=1|Pear=1|");
    // All values are checked at this moment, but Cancel drops that; the record and the rows stay
    // as the earlier OK left them.
    PressButton(Dlg().GetCancelButton());
    EXPECT_EQ(OpenPopup(), nullptr);
    EXPECT_EQ(Values(0), "Apple,Grape,");
    EXPECT_EQ(Shown(), "1235");
    // Checking everything one by one is "all" again.
    ASSERT_NE(Open(0), nullptr);
    Toggle(3);
    PressButton(Dlg().GetOKButton());
    EXPECT_TRUE(Record(0)->bAll);
    EXPECT_EQ(Shown(), "012345");
}

TEST_F(GridColumnFilterTest, ASearchListsMatchingValuesAndNeverMeansAll) {
    struct Case {
        LPCWSTR search;
        const char* list;
        const char* values;
        const char* shown;
    } cases[] = {
        {L"aP", "(Select All: 'aP')=1|Apple=1|Grape=1|", "Apple,Grape,", "1235"},
        {L"  ", "(Select All: '  ')=1|Apple=1|Grape=1|Pear=1|", "Apple,Grape,Pear,", "012345"},
        {L"*", "(Select All: '*')=1|", "", "012345"},
    };
    // The first search ignores case and looks anywhere in the text: "aP" is in Apple and Grape but
    // not in Pear. Two blanks match every value, yet the record lists them one by one. The star is
    // an ordinary character and matches nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringA(c.search).GetString());
        ASSERT_NE(Open(0), nullptr);
        Search(c.search);
        EXPECT_EQ(ListState(), c.list);
        const BOOL okEnabled = Dlg().GetOKButton().IsWindowEnabled();
        // A count of 1 means only entry 0 is left and there is nothing to confirm, so OK has to be
        // disabled.
        EXPECT_EQ(okEnabled, List().GetCount() > 1);
        if (okEnabled) {
            PressButton(Dlg().GetOKButton());
            EXPECT_FALSE(Record(0)->bAll) << "a search never yields all";
            EXPECT_EQ(Values(0), c.values);
            EXPECT_EQ(Shown(), c.shown);
        } else {
            EXPECT_FALSE(List().IsItemEnabled(0)) << "alone, entry 0 is disabled";
            PressButton(Dlg().GetCancelButton());
        }
        EXPECT_EQ(OpenPopup(), nullptr);
        // The next drop-down would open with the choice stored here, so the record is set back to
        // "all" and the rows are laid out again before the next case.
        Record(0)->bAll = TRUE;
        Record(0)->lstValues.RemoveAll();
        grid.AdjustLayout();
    }
}

TEST_F(GridColumnFilterTest, SingleColumnModeAndAnotherColumnsDropDown) {
    grid.EnableColumnFilter(TRUE, TRUE);
    ASSERT_NE(Open(0), nullptr);
    Toggle(1);  // Apple
    PressButton(Dlg().GetOKButton());
    // Apple is in rows 1 and 3.
    EXPECT_EQ(Shown(), "0245");
    // The drop-down of another column: the first column's record goes.
    CRuzaGridFilterPopupMenu* second = Open(2);
    ASSERT_NE(second, nullptr);
    // The first record is dropped as soon as the other column's drop-down opens, before any OK
    // there.
    EXPECT_EQ(Record(0), nullptr);
    // All six rows are listed, also rows 1 and 3, which the first filter had hidden.
    EXPECT_EQ(ListState(), "(Select All)=1|r0c2=1|r1c2=1|r2c2=1|r3c2=1|r4c2=1|r5c2=1|");
    grid.AdjustLayout();
    EXPECT_EQ(Shown(), "012345");
    // Opening a drop-down closes the one that is open.
    const HWND hwndSecond = second->GetSafeHwnd();
    CStringList values;
    values.AddTail(CString(_T("x")));
    values.AddTail(CString(_T("y")));
    ASSERT_TRUE(grid.ShowFilterPopupMenu(NULL, 102, 1, NULL, values, 200, 200));
    EXPECT_FALSE(::IsWindow(hwndSecond));
    EXPECT_EQ(ListState(), "(Select All)=1|x=1|y=1|") << "the values given are listed";
}

TEST_F(GridColumnFilterTest, AnotherCommandGoesToThePopupsMessageWindow) {
    // With a command of its own the grid leaves the work to the owner. The record is still written
    // on OK, but the rows change only when the owner lays the grid out.
    grid.EnableFilterMenu(TRUE, 0, 5000);
    ASSERT_NE(Open(0), nullptr);
    OpenPopup()->SetMessageWnd(&parent);
    Toggle(2);  // Grape
    PressButton(Dlg().GetOKButton());
    std::vector<Notice> commands;
    // The parent may hear other commands as well, so only those with the chosen number in the low
    // word are counted.
    for (const Notice& n : Of(WM_COMMAND))
        if (LOWORD(n.wParam) == 5000) commands.push_back(n);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].lParam, 0);
    EXPECT_EQ(Values(0), "Apple,Pear,");
    // The owner's part, done by the test: Grape is in rows 2 and 5, which disappear with this
    // layout.
    grid.AdjustLayout();
    EXPECT_EQ(Shown(), "0134");
}

namespace {

// A top-level frame that keeps the commands it is sent.
class CFilterCommandFrame : public CFrameWnd {
public:
    std::vector<UINT> commands;

protected:
    // Answers TRUE without asking the base class, so the command ends here and is not routed any
    // further.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
};

}  // namespace

TEST_F(GridColumnFilterTest, AnotherCommandWithoutAMessageWindowGoesToTheTopLevelFrame) {
    // A CFrameWnd deletes itself when its window is destroyed, so it must come from new and needs
    // no delete at the end.
    auto* frame = new CFilterCommandFrame;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(NULL, _T("frame"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
    CRuzaGridCtrl framed;
    ASSERT_TRUE(framed.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), frame, 501));
    framed.InsertColumn(0, _T("c0"), 80);
    for (LPCTSTR label : {_T("x"), _T("y")}) {
        CRuzaGridRow* row = framed.CreateRow(1);
        row->ReplaceItem(0, new CRuzaGridItem(gridtest::Text(label).v));
        framed.AddRow(row, FALSE);
    }
    framed.EnableColumnFilter(TRUE);
    framed.EnableFilterMenu(TRUE, 0, 5000);
    CStringList values;
    // No values are passed, so the list is filled from the column itself; that is why entry 1
    // below is x. No message window is set either, which leaves the frame above the grid as the
    // receiver.
    ASSERT_TRUE(framed.ShowFilterPopupMenu(NULL, 5000, 0, NULL, values, 50, 50));
    Pump();
    ASSERT_NE(OpenPopup(), nullptr);
    Toggle(1);  // x
    PressButton(Dlg().GetOKButton());
    EXPECT_EQ(OpenPopup(), nullptr);
    // Compares the whole list, so a second copy of the command or any other command would fail the
    // test too.
    EXPECT_EQ(frame->commands, std::vector<UINT>{5000u});
    // The grid lives on the stack and is a child of the frame. Its window goes first, while both
    // objects are still there.
    framed.DestroyWindow();
    frame->DestroyWindow();
    Pump();
}

TEST_F(GridColumnFilterTest, OpeningTheDropDownClosesAnyActivePopupMenu) {
    HMENU items = ::CreatePopupMenu();
    ::AppendMenu(items, MF_STRING, 0x8001, L"Open");
    auto* menu = new CRuzaPopupMenu;  // deletes itself with its window
    menu->m_bTrackMode = TRUE;        // an active menu, as a tracked one is
    ASSERT_TRUE(menu->Create(&parent, 150, 150, items, FALSE, TRUE));
    const HWND hwndMenu = menu->GetSafeHwnd();
    ASSERT_EQ(CRuzaPopupMenu::GetActiveMenu(), menu);
    ASSERT_NE(Open(0), nullptr);
    // Asked by handle, since the menu object deletes itself together with its window.
    EXPECT_FALSE(::IsWindow(hwndMenu));
    ::DestroyMenu(items);
}

TEST_F(GridColumnFilterTest, NoDropDownWithoutTheMenuSwitchTheFilterOrTheColumn) {
    grid.EnableFilterMenu(FALSE);
    EXPECT_EQ(Open(0), nullptr);
    // With the menu switched off the owner still hears of the click on the button; only the
    // drop-down is left out.
    EXPECT_EQ(Of(RUZA_GRID_COLUMN_BTN_CLICK).size(), 1u);
    grid.EnableFilterMenu(TRUE);
    // An owner removing the column on the notification: nothing opens.
    parent.onNotice = [&](const Notice& n) {
        // The columns vanish while the click on one of them is still being handled. The grid has
        // to check the column again after the notice, before it opens anything for it.
        if (n.message == RUZA_GRID_COLUMN_BTN_CLICK) grid.GetColumnsInfo().DeleteAllColumns();
    };
    EXPECT_EQ(Open(0), nullptr);
    parent.onNotice = nullptr;
    // A grid that never made its filter object opens nothing.
    CRuzaGridCtrl plain;
    CStringList values;
    // This grid has no window and no filter, so the call must answer FALSE instead of reaching for
    // a record.
    EXPECT_FALSE(plain.ShowFilterPopupMenu(NULL, 102, 0, NULL, values));
    EXPECT_EQ(OpenPopup(), nullptr);
}

TEST_F(GridColumnFilterTest, TheDropDownNeverOutlivesItsRecordOrGrid) {
    struct Case {
        const char* name;
        std::function<void()> action;
        BOOL closes;
    } cases[] = {
        {"records removed", [this] { grid.GetColumnFilterObject()->GetColumns().RemoveAll(); },
         TRUE},
        {"record replaced",
         [this] { grid.GetColumnFilterObject()->GetColumns().SetColumnFilter(0, NULL); }, TRUE},
        {"row removed", [this] { grid.RemoveRow(grid.GetRow(3)); }, FALSE},
        {"grid destroyed", [this] { grid.DestroyWindow(); }, TRUE},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRuzaGridFilterPopupMenu* popup = Open(0);
        ASSERT_NE(popup, nullptr);
        const HWND hwnd = popup->GetSafeHwnd();
        c.action();
        Pump();
        EXPECT_EQ(::IsWindow(hwnd), !c.closes);
        if (c.closes) {
            EXPECT_EQ(OpenPopup(), nullptr);
            continue;
        }
        // Reached only by the popup that stayed open. Unchecking a value and pressing OK shows
        // that it still writes to its record after a row has gone.
        Toggle(1);
        PressButton(Dlg().GetOKButton());
        EXPECT_FALSE(Record(0)->bAll);
    }
}

// The value list lines up with the items' text right of the image gutter,
// below the item bar, with items or without.
TEST_F(GridColumnFilterTest, TheValueListKeepsTheGutterAndTheBarAboveIt) {
    for (const BOOL items : {TRUE, FALSE}) {
        HMENU menu = ::CreatePopupMenu();
        if (items) ::AppendMenu(menu, MF_STRING, 7001, _T("Sort A to Z"));
        CStringList values;
        // The menu handle is destroyed right after this call, so the popup has to work from its
        // own copy of the items.
        ASSERT_TRUE(grid.ShowFilterPopupMenu(menu, 102, 0, NULL, values, 300, 150));
        ::DestroyMenu(menu);
        Pump();
        CRuzaGridFilterPopupMenu* popup = OpenPopup();
        ASSERT_NE(popup, nullptr);
        const int gutter = popup->GetFilterBar().GetGutterWidth();
        ASSERT_GT(gutter, 4);
        CRect rectPopup, rectDlg;
        popup->GetClientRect(rectPopup);
        // Turns the client area into screen coordinates, the ones GetWindowRect gives for the
        // dialog and the bar below.
        popup->ClientToScreen(rectPopup);
        Dlg().GetWindowRect(rectDlg);
        const int border = popup->GetBorderSize();
        // The dialog starts after the border and the gutter, also when there are no items whose
        // images would need a gutter.
        EXPECT_EQ(rectDlg.left, rectPopup.left + border + gutter) << items;
        CRect rectBar;
        popup->GetFilterBar().GetWindowRect(rectBar);
        // The bar's own height is used instead of a fixed number, so the same sum holds with one
        // item above the list and with none.
        EXPECT_EQ(rectDlg.top, rectPopup.top + border + rectBar.Height()) << items;
        // Closed before the next round, so that the popup found there is the one without items.
        popup->SendMessage(WM_CLOSE);
        Pump();
    }
}

TEST_F(GridColumnFilterTest, MenuItemsAboveTheDialogAndKeysBetweenThem) {
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenu(menu, MF_STRING, 7001, _T("Sort A to Z"));
    ::AppendMenu(menu, MF_STRING, 7002, _T("Sort Z to A"));
    CStringList values;
    ASSERT_TRUE(grid.ShowFilterPopupMenu(menu, 102, 0, NULL, values, 300, 150));
    ::DestroyMenu(menu);
    Pump();
    CRuzaGridFilterPopupMenu* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetMenuItemCount(), 2);
    EXPECT_FALSE(Dlg().HasNoMenuItems());
    CRect rectBar, rectDlg;
    popup->GetFilterBar().GetWindowRect(rectBar);
    Dlg().GetWindowRect(rectDlg);
    EXPECT_TRUE(popup->GetFilterBar().IsWindowVisible());
    EXPECT_GE(rectDlg.top, rectBar.bottom) << "the dialog below the items";
    EXPECT_GE(rectBar.Width(), rectDlg.Width()) << "the items at least as wide as the dialog";
    // Up in the search box goes to the last item, Tab in the popup back to
    // the search box.
    ASSERT_EQ(::GetFocus(), Dlg().GetSearchBox().GetSafeHwnd());
    Key(VK_UP);
    EXPECT_EQ(::GetFocus(), popup->GetSafeHwnd());
    // Either index will do: what matters is that some item is marked, as the focus is now on the
    // popup and not in an edit field.
    EXPECT_TRUE(popup->GetFilterBar().GetHotMenuIndex() >= 0 || popup->GetFilterBar().GetHotIndex() >= 0);
    Key(VK_TAB);
    EXPECT_EQ(::GetFocus(), Dlg().GetSearchBox().GetSafeHwnd());
    // Moving back also takes the mark off the item, so that a later key is not meant for two
    // places at once.
    EXPECT_EQ(popup->GetFilterBar().GetHotIndex(), -1);
    // Without items the dialog stands alone and Up stays in it.
    popup->SendMessage(WM_CLOSE);
    // The same call with no menu: the dialog then knows it stands alone, and Up has no item to go
    // to, so the focus stays where it is.
    ASSERT_TRUE(grid.ShowFilterPopupMenu(NULL, 102, 0, NULL, values, 300, 150));
    Pump();
    EXPECT_TRUE(Dlg().HasNoMenuItems());
    Key(VK_UP);
    EXPECT_EQ(::GetFocus(), Dlg().GetSearchBox().GetSafeHwnd());
}
