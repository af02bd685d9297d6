// Sorting and grouping: the compare rules, sorted and grouped insertion,
// the display list with its automatic group rows, and the row and item
// factories.
#include "GridTestSupport.h"

#include "ui/grid/RuzaGridCaptionRow.h"
#include "tests/ui/grid/GridTestPeer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <random>

using namespace gridtest;

namespace {

// Group numbers by the item's integer value.
class CNumberedGrid : public CRuzaGridCtrl {
public:
    // While this is FALSE, GetGroupNumber answers -1 for every column, the same answer a row
    // without an item in that column gets.
    BOOL useNumbers = FALSE;
    // Reads lVal without looking at the variant's type, so the numbers mean something only for
    // VT_I4 values, which is what the group number test feeds it.
    int GetGroupNumber(const CRuzaGridRow* pRow, int nColumn) override {
        if (!useNumbers) return -1;
        const CRuzaGridItem* item = pRow->GetItem(nColumn);
        return item != NULL ? item->GetValue().lVal : -1;
    }
};

class CCustomItem : public CRuzaGridItem {
    // The dynamic creation macros give the class a runtime class that can construct it by default,
    // which is what SetItemClass needs to make items of it from RUNTIME_CLASS alone.
    DECLARE_DYNCREATE(CCustomItem)
};
IMPLEMENT_DYNCREATE(CCustomItem, CRuzaGridItem)

class CNotAnItem : public CObject {
    // Can be created at run time just like CCustomItem, but it derives from CObject and not from
    // CRuzaGridItem. The factory test uses it as a class that is creatable yet of the wrong kind.
    DECLARE_DYNCREATE(CNotAnItem)
};
IMPLEMENT_DYNCREATE(CNotAnItem, CObject)

int Compare(CRuzaGridCtrl& grid, const VARIANT& a, const VARIANT& b) {
    // Both items live on the stack and serve a single comparison, so no row or column is involved
    // and CompareItems answers without any sort direction.
    CRuzaGridItem x(a), y(b);
    return grid.CompareItems(&x, &y);
}

// Walks from head to tail, so the result is the order of the list. The tests give their rows
// distinct data values where order matters, which lets a plain number tell two rows with equal
// keys apart.
std::vector<DWORD_PTR> DataOf(const CRuzaGridRowList& rows) {
    std::vector<DWORD_PTR> data;
    for (POSITION pos = rows.GetHeadPosition(); pos != NULL;) data.push_back(rows.GetNext(pos)->GetData());
    return data;
}

// The group rows of a display list as "<name> +" when expanded, "<name> -"
// when collapsed.
std::vector<CString> GroupRowStates(const CRuzaGridRowList& list) {
    std::vector<CString> texts;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        CRuzaGridRow* row = list.GetNext(pos);
        // Only rows made by grouping are reported; data rows and group rows the application made
        // itself are passed over.
        if (row->IsAutoGroup()) texts.push_back(row->GetName() + (row->IsExpanded() ? _T(" +") : _T(" -")));
    }
    return texts;
}

}  // namespace

TEST(GridCompare, ValuesOfOneTypeByTypeOthersByTheirLabels) {
    CRuzaGridCtrl grid;
    Text five(_T("5")), twelve(_T("12")), lower(_T("abc")), upper(_T("ABC"));
    // As numbers 5 comes before 12, giving -1. The same pair with a text on one side goes by label
    // further down and gives 1, because '5' is greater than '1'.
    EXPECT_EQ(Compare(grid, I4(5), I4(12)), -1);
    EXPECT_EQ(Compare(grid, I4(12), I4(12)), 0);
    EXPECT_EQ(Compare(grid, I4(12), twelve.v), 0) << "labels compare when the types differ";
    EXPECT_EQ(Compare(grid, I4(5), twelve.v), 1) << "by code unit: '5' after '1'";

    // Read as a signed 32-bit number, 4000000000 would be -294967296 and would come before 1, so
    // this pair shows whether the unsigned member is compared.
    VARIANT big = Of(VT_UI4), small = Of(VT_UI4);
    big.ulVal = 4000000000u;
    small.ulVal = 1;
    EXPECT_EQ(Compare(grid, big, small), 1) << "unsigned values above the signed range keep their order";
    // VARIANT_TRUE is stored as -1 and false as 0, so comparing the raw numbers would put true
    // first. The expected order is false before true.
    VARIANT yes = Of(VT_BOOL), no = Of(VT_BOOL);
    yes.boolVal = VARIANT_TRUE;
    EXPECT_EQ(Compare(grid, no, yes), -1);
    VARIANT longA = Of(VT_I8), longB = Of(VT_I8);
    longA.llVal = -5000000000LL;
    longB.llVal = 3;
    EXPECT_EQ(Compare(grid, longA, longB), -1);

    // Empty labels: the images decide.
    CRuzaGridItem a, b;
    // Neither item has a value or a text, so the labels are equal and image 3 against image 1
    // gives 1.
    a.SetImage(3, FALSE);
    b.SetImage(1, FALSE);
    EXPECT_EQ(grid.CompareItems(&a, &b), 1);

    // Strings by the user's locale, case significant; as labels of other
    // types by code unit, upper case first.
    EXPECT_NE(Compare(grid, lower.v, upper.v), 0);
    // One item holds a string and the other a number, so the types differ and the labels decide:
    // 'A' (0x41) comes before 'a' (0x61). The stale flag is cleared so that the label is the text
    // set here and not one made from the value 0.
    CRuzaGridItem labelLower(lower.v), labelUpper(I4(0));
    labelUpper.SetDisplayText(_T("ABC"));
    labelUpper.SetTextStale(FALSE);
    EXPECT_EQ(grid.CompareItems(&labelUpper, &labelLower), -1);
}

// With a plain less-than, NaN would seem equal to every number while 1 and 2 still differ. Such an
// order is not consistent, and a sort could leave the rows in any order, so NaN needs a fixed
// place.
TEST(GridCompare, NaNComesAfterTheNumbersAndADescendingColumnTurnsItRound) {
    CRuzaGridCtrl grid;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(Compare(grid, R8(nan), R8(1.0)), 1);
    EXPECT_EQ(Compare(grid, R8(1.0), R8(nan)), -1);
    EXPECT_EQ(Compare(grid, R8(nan), R8(nan)), 0);
    VARIANT floatNan = Of(VT_R4), floatOne = Of(VT_R4);
    floatNan.fltVal = std::numeric_limits<float>::quiet_NaN();
    floatOne.fltVal = 1.0f;
    EXPECT_EQ(Compare(grid, floatOne, floatNan), -1);

    // A descending column answers -c for every pair, NaN included.
    grid.InsertColumn(0, _T("v"), 50);
    // These three rows are never added to the grid, so the test owns them and deletes them at the
    // end.
    CRuzaGridRow* withNan = RowOf({R8(nan)}, 3);
    CRuzaGridRow* one = RowOf({R8(1.0)}, 1);
    CRuzaGridRow* two = RowOf({R8(2.0)}, 2);
    grid.GetColumnsInfo().SetSortColumn(0, FALSE, FALSE);
    // Ascending, NaN against 1.0 gives 1; the descending column negates that to -1. NaN therefore
    // leads a descending column instead of staying last.
    EXPECT_EQ(grid.CompareRows(withNan, one, 0), -1);
    EXPECT_EQ(grid.CompareRows(one, withNan, 0), 1);
    EXPECT_EQ(grid.CompareRows(one, two, 0), 1);
    // The display list follows, in either build.
    for (BOOL bArray : {TRUE, FALSE}) {
        SCOPED_TRACE(bArray ? "one sort" : "by insertion");
        CRuzaGridCtrl sorted;
        sorted.InsertColumn(0, _T("v"), 50);
        GridPeer::SetUseSortableArray(sorted, bArray);
        // The data values are the ranks expected in ascending order: 1.0 is 1, 2.0 is 2 and NaN is
        // 3. The rows go in as 1, 3, 2, so an unsorted list would fail the check.
        sorted.AddRow(RowOf({R8(1.0)}, 1), FALSE);
        sorted.AddRow(RowOf({R8(nan)}, 3), FALSE);
        sorted.AddRow(RowOf({R8(2.0)}, 2), FALSE);
        sorted.SetSortColumn(0, TRUE, FALSE);
        sorted.ReposRows();
        EXPECT_EQ(DataOf(sorted.GetTerminalRows()), (std::vector<DWORD_PTR>{1, 2, 3}));
        sorted.SetSortColumn(0, FALSE, FALSE);
        // The flag asks for a new build, so the second check sees a list made under the descending
        // direction and not the ascending one from before.
        GridPeer::SetRebuildTerminalItems(sorted, TRUE);
        sorted.ReposRows();
        EXPECT_EQ(DataOf(sorted.GetTerminalRows()), (std::vector<DWORD_PTR>{3, 2, 1}));
    }
    delete withNan;
    delete one;
    delete two;
}

// The two rows order differently in their columns, 1 against 2 in the first and 9 against 1 in the
// second, so each result shows which column was compared.
TEST(GridCompare, RowsCompareOnlyInSortedOrGroupedColumns) {
    CRuzaGridCtrl grid;
    grid.InsertColumn(0, _T("a"), 50);
    grid.InsertColumn(1, _T("b"), 50);
    CRuzaGridRow* low = RowOf({I4(1), I4(9)});
    CRuzaGridRow* high = RowOf({I4(2), I4(1)});
    EXPECT_EQ(grid.CompareRows(low, high, 0), 0);
    grid.GetColumnsInfo().SetSortColumn(0, TRUE, FALSE);
    EXPECT_EQ(grid.CompareRows(low, high, 0), -1);
    grid.GetColumnsInfo().SetSortColumn(0, FALSE, FALSE);
    EXPECT_EQ(grid.CompareRows(low, high, 0), 1);
    // The first argument is the place among the group columns and the second is the column itself.
    // Column 0 keeps its descending sort, but CompareRows looks only at the column it is asked
    // about, so 9 against 1 gives 1.
    grid.GetColumnsInfo().InsertGroupColumn(0, 1);
    EXPECT_EQ(grid.CompareRows(low, high, 1), 1) << "a group column without direction is ascending";
    // There is no column 5; such an index makes the rows equal.
    EXPECT_EQ(grid.CompareRows(low, high, 5), 0);
    delete low;
    delete high;
}

TEST(GridCompare, GroupNumbersCompareByTheirDifferenceWithoutOverflow) {
    CNumberedGrid grid;
    grid.useNumbers = TRUE;
    grid.InsertColumn(0, _T("n"), 50);
    grid.GetColumnsInfo().InsertGroupColumn(0, 0);
    struct Case {
        LONG a, b;
        int ascending;
    };
    // The result is the difference, 7 - 2 = 5, held within the range of int. INT_MAX - INT_MIN
    // would be 4294967295 and becomes INT_MAX. The lower bound is -INT_MAX and not INT_MIN,
    // because a descending column negates the result and -INT_MIN does not fit an int.
    const Case cases[] = {{7, 2, 5},          {2, 7, -5},           {4, 4, 0},
                          {INT_MAX, INT_MIN, INT_MAX}, {INT_MIN, INT_MAX, -INT_MAX}, {-1, 0, -1}};
    for (const Case& c : cases) {
        CRuzaGridRow* a = RowOf({I4(c.a)});
        CRuzaGridRow* b = RowOf({I4(c.b)});
        // Takes away the descending direction left by the previous case, so that the first check
        // of each round runs on a group column without a direction, which counts as ascending.
        grid.GetColumnsInfo().RemoveSortColumn(0);
        EXPECT_EQ(grid.CompareGroup(a, b, 0), c.ascending) << c.a << " " << c.b;
        grid.GetColumnsInfo().SetSortColumn(0, FALSE, FALSE);
        EXPECT_EQ(grid.CompareGroup(a, b, 0), -c.ascending) << c.a << " " << c.b;
        delete a;
        delete b;
    }
}

TEST(GridInsertion, SortedInsertionKeepsEqualRowsInOrder) {
    CRuzaGridCtrl grid;
    grid.InsertColumn(0, _T("v"), 50);
    grid.GetColumnsInfo().SetSortColumn(0, TRUE, FALSE);
    CRuzaGridRowList list;
    DWORD_PTR data = 0;
    // The rows are appended by hand and must already be in ascending order, since the sorted
    // insertion looks for its place in an ordered list.
    for (LONG v : {1, 3, 3, 5}) {
        CRuzaGridRow* row = RowOf({I4(v)}, ++data);
        // A row that does not come in through AddRow has to be told its grid, because the grid
        // holds the sort columns and the compare rules the insertion goes by.
        row->SetOwnerList(&grid);
        list.AddTail(row);
    }
    CRuzaGridRow* added = RowOf({I4(3)}, 9);
    added->SetOwnerList(&grid);
    added->InsertSorted(list);
    // The new 3 goes behind both rows that equal it, data 2 and 3, and before the 5, data 4.
    EXPECT_EQ(DataOf(list), (std::vector<DWORD_PTR>{1, 2, 3, 9, 4}));

    // A group row without values is left out and gets no rectangle.
    class CNoValues : public CRuzaGridRow {
    public:
        BOOL HasValueField() const override { return FALSE; }
    } noValues;
    noValues.SetGroup(TRUE);
    noValues.SetOwnerList(&grid);
    // The rectangle is made non-empty first, so that the check below proves the insertion clears
    // it.
    noValues.SetRect(CRect(0, 0, 10, 10));
    noValues.InsertSorted(list);
    // The count also guards the clean-up: this row is a local object, and if it had entered the
    // list, the loop that deletes the rows would delete it too.
    EXPECT_EQ(list.GetCount(), 5);
    EXPECT_TRUE(noValues.GetRect().IsRectEmpty());
    while (!list.IsEmpty()) delete list.RemoveHead();
}

TEST(GridInsertion, ANewGroupGoesAboveTheFollowingGroupsHeading) {
    CRuzaGridCtrl grid;
    grid.InsertColumn(0, _T("City"), 50);
    grid.GetColumnsInfo().InsertGroupColumn(0, 0);
    Text berlin(_T("Berlin")), paris(_T("Paris")), lyon(_T("Lyon"));
    CRuzaGridRowList list;
    for (VARIANT* v : {&berlin.v, &paris.v}) {
        CRuzaGridRow* row = RowOf({*v}, 1);
        row->SetOwnerList(&grid);
        row->InsertGrouped(list);
    }
    // Lyon belongs between Berlin and Paris. The first row it sorts before is the Paris row, but
    // inserting right there would put it beneath the Paris heading, so the place has to move up
    // above that heading.
    CRuzaGridRow* added = RowOf({lyon.v}, 2);
    added->SetOwnerList(&grid);
    added->InsertGrouped(list);

    std::vector<CString> names;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        CRuzaGridRow* row = list.GetNext(pos);
        names.push_back(row->IsAutoGroup() ? row->GetName() : row->GetItem(0)->GetLabel());
    }
    EXPECT_EQ(names, (std::vector<CString>{_T("City: Berlin"), _T("Berlin"), _T("City: Lyon"), _T("Lyon"),
                                           _T("City: Paris"), _T("Paris")}));
    EXPECT_TRUE(added->GetParent() != NULL && added->GetParent()->IsAutoGroup());
    EXPECT_EQ(added->GetParent()->GetName(), CString(_T("City: Lyon")));
    // Only the rows made here are deleted in the loop. The group rows made by the insertion are
    // left to CleanUpAutoGroups, which must come after the loop because the loop still asks them
    // whether they are group rows.
    while (!list.IsEmpty()) {
        CRuzaGridRow* row = list.RemoveHead();
        if (!row->IsAutoGroup()) delete row;
    }
    grid.CleanUpAutoGroups(0);
}

TEST(GridDisplayList, OneSortKeepsEqualRowsInInsertionOrder) {
    CRuzaGridCtrl grid;
    grid.InsertColumn(0, _T("v"), 50);
    DWORD_PTR data = 0;
    for (LONG v : {2, 1, 2, 1, 3, 1}) grid.AddRow(RowOf({I4(v)}, ++data), FALSE);
    grid.SetSortColumn(0, TRUE, FALSE);
    grid.ReposRows();
    // The ones are data 2, 4 and 6, the twos 1 and 3, and the three is 5. Within each value the
    // numbers rise, which is the order of insertion.
    EXPECT_EQ(DataOf(grid.GetTerminalRows()), (std::vector<DWORD_PTR>{2, 4, 6, 1, 3, 5}));
    // GetRow counts in display order: place 0 is the row with data 2, although data 1 was added
    // first.
    EXPECT_EQ(grid.GetRow(0)->GetData(), 2u);
    EXPECT_EQ(grid.GetRow(5)->GetData(), 5u);

    grid.SetSortColumn(0, FALSE, FALSE);
    GridPeer::SetRebuildTerminalItems(grid, TRUE);
    grid.ReposRows();
    // This is not the ascending list read backwards, which would be 5, 3, 1, 6, 4, 2. Only the
    // direction of unequal keys turns round; equal ones stay in insertion order.
    EXPECT_EQ(DataOf(grid.GetTerminalRows()), (std::vector<DWORD_PTR>{5, 1, 3, 2, 4, 6}));

    // Built by insertion instead of one sort: the same list.
    GridPeer::SetUseSortableArray(grid, FALSE);
    GridPeer::SetRebuildTerminalItems(grid, TRUE);
    grid.ReposRows();
    EXPECT_EQ(DataOf(grid.GetTerminalRows()), (std::vector<DWORD_PTR>{5, 1, 3, 2, 4, 6}));
}

// A selection names rows by their place: a new order would put it on other
// rows, so setting a sort column drops it, with or without a window.
TEST(GridDisplayList, SettingASortColumnDropsTheSelection) {
    CRuzaGridCtrl grid;
    grid.InsertColumn(0, _T("v"), 50);
    DWORD_PTR data = 0;
    for (LONG v : {3, 1, 2}) grid.AddRow(RowOf({I4(v)}, ++data), FALSE);
    grid.ReposRows();
    grid.SelectRow(0, FALSE);
    ASSERT_EQ(grid.GetSelectionCount(), 1);
    // No rebuild follows, so the selection has to go with the call itself and not with the next
    // build. Place 0 held the value 3 and would hold the value 1 in the new order.
    grid.SetSortColumn(0, TRUE, FALSE);
    EXPECT_EQ(grid.GetSelectionCount(), 0);
    EXPECT_EQ(grid.GetCurSel(), nullptr);
}

TEST(GridDisplayList, GroupingMakesGroupRowsThatKeepTheirExpandedState) {
    CRuzaGridCtrl grid;
    grid.InsertColumn(0, _T("City"), 50);
    grid.InsertColumn(1, _T("n"), 50);
    Text berlin(_T("Berlin")), paris(_T("Paris"));
    grid.AddRow(RowOf({paris.v, I4(2)}, 1), FALSE);
    grid.AddRow(RowOf({berlin.v, I4(1)}, 2), FALSE);
    grid.AddRow(RowOf({paris.v, I4(1)}, 3), FALSE);
    grid.InsertGroupColumn(0, 0);
    grid.GetColumnsInfo().SetSortColumn(1, TRUE, FALSE);
    grid.ReposRows();

    const CRuzaGridRowList& list = grid.GetTerminalRows();
    // Two headings and three rows: Berlin, its row, Paris, then data 3 and data 1. The Paris
    // heading is therefore at index 2.
    ASSERT_EQ(list.GetCount(), 5);
    CRuzaGridRow* berlinGroup = list.GetHead();
    ASSERT_TRUE(berlinGroup->IsAutoGroup());
    EXPECT_EQ(berlinGroup->GetName(), CString(_T("City: Berlin")));
    CRuzaGridRow* parisGroup = list.GetAt(list.FindIndex(2));
    ASSERT_TRUE(parisGroup->IsAutoGroup());
    EXPECT_EQ(parisGroup->GetSubItemsCount(), 2);
    EXPECT_EQ(parisGroup->GetSubItem(0)->GetData(), 3u) << "sorted inside the group";
    EXPECT_EQ(GridPeer::GetAutoGroups(grid).GetCount(), 2);

    // A collapsed group is collapsed again after the next build.
    parisGroup->SetExpandedFlag(FALSE);
    GridPeer::SetRebuildTerminalItems(grid, TRUE);
    grid.ReposRows();
    // The heading is looked up again in the new list, since a build makes its own group rows and
    // the earlier pointer belongs to the build before.
    CRuzaGridRow* rebuilt = grid.GetTerminalRows().GetAt(grid.GetTerminalRows().FindIndex(2));
    ASSERT_TRUE(rebuilt->IsAutoGroup());
    EXPECT_FALSE(rebuilt->IsExpanded());
    EXPECT_TRUE(grid.GetTerminalRows().GetHead()->IsExpanded());

    // Without grouping every group row goes and no row keeps a parent.
    grid.RemoveGroupColumn(0);
    GridPeer::SetRebuildTerminalItems(grid, TRUE);
    grid.ReposRows();
    EXPECT_EQ(GridPeer::GetAutoGroups(grid).GetCount(), 0);
    // A parent left behind would point to a group row that a later build frees.
    for (POSITION pos = grid.GetRows().GetHeadPosition(); pos != NULL;)
        EXPECT_EQ(grid.GetRows().GetNext(pos)->GetParent(), nullptr);
    grid.RemoveAll();
}

// The group rows of a build are freed only after the next sorted or grouped
// build: a group collapsed before the grouping is taken away is collapsed
// again when it comes back, also after rows were removed in between.
TEST(GridDisplayList, ACollapsedGroupStaysCollapsedAfterUngroupAndRegroup) {
    CRuzaGridCtrl grid;
    grid.InsertColumn(0, _T("City"), 50);
    Text berlin(_T("Berlin")), paris(_T("Paris")), rome(_T("Rome"));
    grid.AddRow(RowOf({paris.v}, 1), FALSE);
    grid.AddRow(RowOf({berlin.v}, 2), FALSE);
    grid.AddRow(RowOf({paris.v}, 3), FALSE);
    grid.AddRow(RowOf({rome.v}, 4), FALSE);
    grid.InsertGroupColumn(0, 0);
    grid.ReposRows();
    const CRuzaGridRowList& list = grid.GetTerminalRows();
    CRuzaGridRow* parisGroup = list.GetAt(list.FindIndex(2));
    ASSERT_EQ(parisGroup->GetName(), CString(_T("City: Paris")));
    parisGroup->SetExpandedFlag(FALSE);

    grid.RemoveGroupColumn(0);
    GridPeer::SetRebuildTerminalItems(grid, TRUE);
    grid.ReposRows();
    for (POSITION pos = grid.GetRows().GetHeadPosition(); pos != NULL;)
        EXPECT_EQ(grid.GetRows().GetNext(pos)->GetParent(), nullptr) << "no row keeps a parent";
    // A row of the collapsed group removed while the view is flat.
    ASSERT_TRUE(grid.RemoveRow(grid.GetRows().GetHead(), FALSE));
    grid.ReposRows();

    grid.InsertGroupColumn(0, 0);
    GridPeer::SetRebuildTerminalItems(grid, TRUE);
    grid.ReposRows();
    EXPECT_EQ(GroupRowStates(grid.GetTerminalRows()),
              (std::vector<CString>{_T("City: Berlin +"), _T("City: Paris -"), _T("City: Rome +")}));
    grid.RemoveAll();
}

namespace {

// The display list as texts: a group row as "[name]", any other row as
// "d<data>", each followed by "<parent's name>".
std::vector<CString> ListShape(const CRuzaGridRowList& list) {
    std::vector<CString> shape;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        CRuzaGridRow* row = list.GetNext(pos);
        CString text;
        // The data is cast to int because DWORD_PTR is wider than %d expects in a 64-bit build.
        if (row->IsAutoGroup())
            text = _T("[") + row->GetName() + _T("]");
        else
            text.Format(_T("d%d"), (int)row->GetData());
        text += _T("<") + (row->GetParent() != NULL ? row->GetParent()->GetName() : CString()) + _T(">");
        shape.push_back(text);
    }
    return shape;
}

}  // namespace

TEST(GridDisplayList, TwoGroupLevelsComeOutTheSameInAnyInsertionOrder) {
    // (outer group, inner group, sort value, data)
    struct Values {
        LONG a, b, n;
        DWORD_PTR data;
    };
    // No two rows share both groups and the sort value. Equal rows would keep their insertion
    // order, and the result would then rightly depend on it. Data 1 and 8 share both groups; their
    // sort values 5 and 2 put d8 before d1.
    const std::vector<Values> rows = {{1, 1, 5, 1}, {1, 3, 1, 2}, {2, 1, 2, 3}, {1, 2, 7, 4},
                                      {2, 3, 4, 5}, {3, 2, 3, 6}, {2, 2, 9, 7}, {1, 1, 2, 8}};
    const std::vector<CString> expected = {
        _T("[A: 1]<>"),    _T("[B: 1]<A: 1>"), _T("d8<B: 1>"),    _T("d1<B: 1>"),    _T("[B: 2]<A: 1>"),
        _T("d4<B: 2>"),    _T("[B: 3]<A: 1>"), _T("d2<B: 3>"),    _T("[A: 2]<>"),    _T("[B: 1]<A: 2>"),
        _T("d3<B: 1>"),    _T("[B: 2]<A: 2>"), _T("d7<B: 2>"),    _T("[B: 3]<A: 2>"), _T("d5<B: 3>"),
        _T("[A: 3]<>"),    _T("[B: 2]<A: 3>"), _T("d6<B: 2>")};
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // A fixed seed repeats the same orders on every run with the same library, so a failing round
    // can be run again.
    std::mt19937 random(116);
    for (int round = 0; round < 60; ++round) {
        // Round 0 uses the order of the table, round 1 its reverse, and each later round shuffles
        // the order left by the one before.
        if (round == 1) std::reverse(order.begin(), order.end());
        if (round > 1) std::shuffle(order.begin(), order.end(), random);
        CRuzaGridCtrl grid;
        grid.InsertColumn(0, _T("A"), 50);
        grid.InsertColumn(1, _T("B"), 50);
        grid.InsertColumn(2, _T("n"), 50);
        for (size_t i : order) grid.AddRow(RowOf({I4(rows[i].a), I4(rows[i].b), I4(rows[i].n)}, rows[i].data), FALSE);
        grid.InsertGroupColumn(0, 0);
        grid.InsertGroupColumn(1, 1);
        grid.GetColumnsInfo().SetSortColumn(2, TRUE, FALSE);
        grid.ReposRows();
        ASSERT_EQ(ListShape(grid.GetTerminalRows()), expected) << "round " << round;
        grid.RemoveAll();
    }
}

TEST(GridDisplayList, EachGroupLevelKeepsItsOwnExpandedState) {
    CRuzaGridCtrl grid;
    grid.InsertColumn(0, _T("A"), 50);
    grid.InsertColumn(1, _T("B"), 50);
    grid.AddRow(RowOf({I4(1), I4(1)}, 1), FALSE);
    grid.AddRow(RowOf({I4(1), I4(2)}, 2), FALSE);
    grid.AddRow(RowOf({I4(2), I4(1)}, 3), FALSE);
    grid.InsertGroupColumn(0, 0);
    grid.InsertGroupColumn(1, 1);
    grid.ReposRows();
    ASSERT_EQ(GroupRowStates(grid.GetTerminalRows()),
              (std::vector<CString>{_T("A: 1 +"), _T("B: 1 +"), _T("B: 2 +"), _T("A: 2 +"), _T("B: 1 +")}));

    // An inner group of the first outer group and the second outer group
    // collapsed: after the next build the same two are collapsed, and the
    // inner group under the collapsed outer one is still expanded.
    const CRuzaGridRowList& list = grid.GetTerminalRows();
    // The list is A: 1, B: 1, a row, B: 2, a row, A: 2, B: 1, a row. Index 3 is thus B: 2 and
    // index 5 is A: 2; setting the flag alone leaves these places as they are.
    list.GetAt(list.FindIndex(3))->SetExpandedFlag(FALSE);
    list.GetAt(list.FindIndex(5))->SetExpandedFlag(FALSE);
    GridPeer::SetRebuildTerminalItems(grid, TRUE);
    grid.ReposRows();
    EXPECT_EQ(GroupRowStates(grid.GetTerminalRows()),
              (std::vector<CString>{_T("A: 1 +"), _T("B: 1 +"), _T("B: 2 -"), _T("A: 2 -"), _T("B: 1 +")}));
    grid.RemoveAll();
}

namespace {

// A group row of the application's that holds no values.
class CNoValuesGroupRow : public CRuzaGridRow {
public:
    BOOL HasValueField() const override { return FALSE; }
};

}  // namespace

// A group row without value fields is left out of a sorted or grouped view,
// however the view is built.
TEST(GridDisplayList, AGroupRowWithoutValuesIsLeftOutOfASortedOrGroupedView) {
    struct Case {
        const char* name;
        BOOL grouped;
        BOOL sortableArray;
    } cases[] = {
        {"sorted, one sort", FALSE, TRUE},
        {"sorted, by insertion", FALSE, FALSE},
        {"grouped, one sort", TRUE, TRUE},
        {"grouped, by insertion", TRUE, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRuzaGridCtrl grid;
        grid.InsertColumn(0, _T("v"), 50);
        GridPeer::SetUseSortableArray(grid, c.sortableArray);
        grid.AddRow(RowOf({I4(2)}, 1), FALSE);
        // AddRow hands the heading over to the grid, and RemoveAll frees it, so the pointer may be
        // used only up to that call.
        CRuzaGridRow* heading = new CNoValuesGroupRow;
        heading->SetData(9);
        heading->SetGroup(TRUE);
        grid.AddRow(heading, FALSE);
        grid.AddRow(RowOf({I4(1)}, 2), FALSE);
        if (c.grouped) grid.InsertGroupColumn(0, 0);
        grid.GetColumnsInfo().SetSortColumn(0, TRUE, FALSE);
        grid.ReposRows();
        const std::vector<DWORD_PTR> shown = DataOf(grid.GetTerminalRows());
        // Counts the heading's mark instead of comparing whole lists, because the grouped cases
        // also show group rows made by the grid.
        EXPECT_EQ(std::count(shown.begin(), shown.end(), (DWORD_PTR)9), 0);
        EXPECT_TRUE(heading->GetRect().IsRectEmpty());
        grid.RemoveAll();
    }
}

TEST(GridDisplayList, RemovingAllFreesBothBuildsOfGroupRows) {
    CRuzaGridCtrl grid;
    grid.InsertColumn(0, _T("k"), 50);
    for (LONG v : {1, 2, 1, 3}) grid.AddRow(RowOf({I4(v)}), FALSE);
    grid.InsertGroupColumn(0, 0);
    grid.ReposRows();
    EXPECT_EQ(GridPeer::GetAutoGroups(grid).GetCount(), 3);
    // RemoveAll then runs with one set of group rows already cleaned up and a rebuild pending, so
    // it must cope with both.
    grid.CleanUpAutoGroups(1);
    GridPeer::SetRebuildTerminalItems(grid, TRUE);
    grid.RemoveAll();
    EXPECT_EQ(grid.GetRowCount(TRUE), 0);
    EXPECT_TRUE(grid.GetTerminalRows().IsEmpty());
}

TEST(GridGroupTexts, NamesOfGroupRows) {
    CRuzaGridCtrl grid;
    grid.InsertColumn(0, _T("City"), 50);
    Text paris(_T("Paris"));
    CRuzaGridItem item(paris.v);
    EXPECT_EQ(grid.GetGroupName(0, &item), CString(_T("City: Paris")));
    // There is no column 7, so the part before the colon is empty while the item's label still
    // follows.
    EXPECT_EQ(grid.GetGroupName(7, &item), CString(_T(": Paris")));

    CRuzaGridRow* made = grid.CreateGroupRow(_T("Europe"));
    CString text;
    EXPECT_FALSE(grid.GetGroupRowText(made, text)) << "not made by grouping";
    // The flag is added to those already set, so the row stays a group row and only its origin
    // changes. That alone turns the answer of GetGroupRowText from FALSE to TRUE.
    made->SetFlags(made->GetFlags() | CRuzaGridRow::kAutoGroup);
    EXPECT_TRUE(grid.GetGroupRowText(made, text));
    EXPECT_EQ(text, CString(_T("Europe")));
    delete made;
}

TEST(GridFactories, RowsAndItemsOfTheRightClasses) {
    CRuzaGridCtrl grid;
    for (int i = 0; i < 3; ++i) grid.InsertColumn(i, _T("c"), 50);
    grid.SetItemClass(1, RUNTIME_CLASS(CCustomItem));
    CRuzaGridRow* row = grid.CreateRow(3);
    ASSERT_EQ(row->GetItemCount(), 3);
    EXPECT_TRUE(row->GetItem(1)->IsKindOf(RUNTIME_CLASS(CCustomItem)));
    EXPECT_FALSE(row->GetItem(0)->IsKindOf(RUNTIME_CLASS(CCustomItem)));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(row->GetItem(i)->GetColumnId(), i);
    delete row;

    grid.SetItemClass(2, RUNTIME_CLASS(CNotAnItem));
    // The class set for column 2 is not a grid item, so CreateItem gives null. CreateRow must
    // still put an item in that place, or an item's index would no longer match its column.
    EXPECT_EQ(grid.CreateItem(0, 2), nullptr);
    CRuzaGridRow* filled = grid.CreateRow(3);
    EXPECT_NE(filled->GetItem(2), nullptr) << "the row stays indexed by column";
    delete filled;

    for (int lines : {0, 1, 3}) {
        CRuzaGridRow* multi = grid.CreateMultiLineRow(lines);
        // Fewer than two lines count as one: 0 and 1 both give 1, and 3 stays 3.
        EXPECT_EQ(multi->GetLinesNumber(), lines < 2 ? 1 : lines);
        EXPECT_EQ(multi->GetItemCount(), 3);
        if (lines == 3) {
            constexpr DWORD wrapped = CRuzaGridItem::kWordWrap | CRuzaGridItem::kMultiLine | CRuzaGridItem::kAlignTop;
            // Compares with the whole mask, since a non-zero result would already come from one of
            // the three flags.
            EXPECT_EQ(multi->GetItem(0)->GetFlags() & wrapped, wrapped);
        }
        delete multi;
    }
    // The multi-line rows were created and deleted without ever being added, so they must leave no
    // extra height behind in the grid.
    EXPECT_EQ(GridPeer::GetTotalExtraHeight(grid), 0);

    CRuzaGridRow* group = grid.CreateGroupRow(_T("Europe"));
    EXPECT_TRUE(group->IsGroup());
    // A group row has a single item however many columns there are, three here. That item carries
    // the name as a string and is disabled.
    ASSERT_EQ(group->GetItemCount(), 1);
    EXPECT_EQ(group->GetItem(0)->GetValue().vt, VT_BSTR);
    EXPECT_EQ(group->GetItem(0)->GetLabel(), CString(_T("Europe")));
    EXPECT_FALSE(group->GetItem(0)->IsEnabled());
    delete group;

    CRuzaGridCaptionRow* caption = grid.CreateCaptionRow(_T("Total"));
    EXPECT_EQ(caption->GetCaption(), CString(_T("Total")));
    delete caption;
}
