// The grid's selection on its models: SetCurSel's modes, the ranges and the
// queries on them, cutting an item out, whole rows, merged areas, clearing
// a range and making whole-row ranges disjoint.
#include "GridTestSupport.h"

#include "ui/grid/RuzaGridMergedCells.h"
#include "ui/grid/RuzaGridSerializeManager.h"
#include "tests/ui/grid/GridTestPeer.h"

#include <algorithm>

using namespace gridtest;

namespace {

// A grid of 6 columns and 8 rows of numbers (row * 10 + column), laid out
// without a window.
class CSelectionGrid : public CRuzaGridCtrl {
public:
    // How often the grid asked before clearing, and the answer it is given. Together they let a
    // test count the questions and play Cancel without showing a message.
    int nConfirmations = 0;
    BOOL bConfirm = TRUE;

    // The sizes are set by hand, as there is no window to take them from: six columns of 100 fill
    // the list's width of 600, and eight rows of 20 take 160 of its 400 in height.
    explicit CSelectionGrid(int nRows = 8) {
        SetRowHeight(20);
        GridPeer::SetLargeRowHeight(*this, 20);
        GridPeer::SetListRect(*this, CRect(0, 0, 600, 400));
        for (int i = 0; i < 6; ++i) InsertColumn(i, _T("c"), 100);
        // The columns need their owner and their widths before the rows are positioned, and
        // ReposRows comes last so that it covers all the rows added.
        GetColumnsInfo().SetOwnerList(this);
        GetColumnsInfo().RecalcAutoSizeWidths(GetListRect().Width(), -1);
        for (int r = 0; r < nRows; ++r) {
            CRuzaGridRow* row = new CRuzaGridRow;
            for (int c = 0; c < 6; ++c) row->AddItem(new CRuzaGridItem(I4(r * 10 + c)));
            AddRow(row, FALSE);
        }
        ReposRows();
    }
    BOOL ConfirmClearItems(CRuzaGridItem*) override {
        ++nConfirmations;
        return bConfirm;
    }
    // The row must exist, as the result of GetRow is used unchecked.
    CRuzaGridItem* Item(int r, int c) { return GetRow(r)->GetItem(c); }
};


// The row comes first here, while ranges start with the column: left, top, right, bottom. A column
// of -1 means the whole row, a row of -1 the whole column, and -1 for both is the empty id.
CRuzaGridItemID CellId(int r, int c) { return CRuzaGridItemID(r, c); }

}  // namespace

TEST(GridSelection, ShiftExtendsFromTheActiveItemToTheAnchor) {
    CSelectionGrid grid;
    ASSERT_TRUE(grid.SetCurSel(CellId(2, 1), CRuzaGridCtrl::kSelNew | CRuzaGridCtrl::kSelEnable2, FALSE));
    ASSERT_TRUE(grid.SetCurSel(CellId(5, 3), CRuzaGridCtrl::kSelExtend | CRuzaGridCtrl::kSelEnable2, FALSE));
    // From row 2, column 1 to row 5, column 3: columns 1 to 3 and rows 2 to 5.
    EXPECT_EQ(RangesOf(grid), (std::set<RangeTuple>{{1, 2, 3, 5}}));
    // Extending leaves the current id where the selection began and moves the last id to the new
    // end.
    EXPECT_EQ(grid.GetCurSelItemID(), CellId(2, 1));
    EXPECT_EQ(GridPeer::GetLastSelItemID(grid), CellId(5, 3));
    EXPECT_EQ(grid.GetCurSelItem(), grid.Item(2, 1));
    EXPECT_EQ(GridPeer::GetLastSelItem(grid), grid.Item(5, 3));

    // The range is built again from row 2, column 1 and not from the previous end. The new end
    // lies above and to the left, so the ends are swapped to give columns 0 to 1 and rows 1 to 2.
    ASSERT_TRUE(grid.SetCurSel(CellId(1, 0), CRuzaGridCtrl::kSelExtend | CRuzaGridCtrl::kSelEnable2, FALSE));
    EXPECT_EQ(RangesOf(grid), (std::set<RangeTuple>{{0, 1, 1, 2}}));
    EXPECT_TRUE(grid.Item(1, 0)->IsSelected());
    EXPECT_FALSE(grid.Item(5, 3)->IsSelected()) << "the old extent is deselected";
    EXPECT_FALSE(grid.Item(3, 1)->IsSelected());
}

TEST(GridSelection, AModeOfOnlyMoveBitsDoesNothingOnTheAnchor) {
    CSelectionGrid grid;
    ASSERT_TRUE(grid.SetCurSel(CellId(3, 3), CRuzaGridCtrl::kSelNew | CRuzaGridCtrl::kSelEnable2, FALSE));
    using G = CRuzaGridCtrl;
    // None of these modes carries kSelEnable2, and the item is already the anchor, so each call
    // reports that nothing was done.
    for (DWORD mode :
         {G::kSelMoveActive, G::kSelNew, G::kSelExtend, G::kSelAdd, G::kSelAdd | G::kSelNew | G::kSelMoveActive})
        EXPECT_FALSE(grid.SetCurSel(CellId(3, 3), mode, FALSE)) << std::hex << mode;
    EXPECT_TRUE(grid.SetCurSel(CellId(3, 3), CRuzaGridCtrl::kSelNew | CRuzaGridCtrl::kSelEnable2, FALSE))
        << "kSelEnable2 acts on the anchor";
    EXPECT_EQ(RangesOf(grid), (std::set<RangeTuple>{{3, 3, 3, 3}}));
    EXPECT_FALSE(grid.SetCurSel(CellId(3, 3), 0x800, FALSE)) << "no bit the dispatch handles";
    EXPECT_FALSE(grid.SetCurSel(CellId(4, 4), CRuzaGridCtrl::kSelEnable2, FALSE))
        << "kSelEnable2 without new, extend or add";
}

TEST(GridSelection, CtrlAddsARangeAndToggleCutsAnItemOut) {
    CSelectionGrid grid;
    grid.SetCurSel(CellId(0, 0), CRuzaGridCtrl::kSelNew | CRuzaGridCtrl::kSelEnable2, FALSE);
    grid.SetCurSel(CellId(3, 3), CRuzaGridCtrl::kSelExtend | CRuzaGridCtrl::kSelEnable2, FALSE);
    ASSERT_EQ(RangesOf(grid), (std::set<RangeTuple>{{0, 0, 3, 3}}));

    ASSERT_TRUE(grid.SetCurSel(CellId(1, 1), CRuzaGridCtrl::kSelToggle | CRuzaGridCtrl::kSelEnable2, FALSE));
    // Cutting row 1, column 1 out of a 4 by 4 block leaves four full-length strips: row 0, column
    // 0, columns 2 to 3 and rows 2 to 3. They overlap at the corners, so the item at 0, 0 is in
    // two of them; an item counts as selected if one range holds it.
    EXPECT_EQ(RangesOf(grid), (std::set<RangeTuple>{{0, 0, 3, 0}, {0, 0, 0, 3}, {2, 0, 3, 3}, {0, 2, 3, 3}}));
    EXPECT_FALSE(grid.Item(1, 1)->IsSelected());
    EXPECT_FALSE(grid.IsItemInSelection(CellId(1, 1)));
    // The neighbours on the left, on the right and below must stay selected, so that just the one
    // item was cut out.
    for (auto [r, c] : {std::pair{0, 0}, {1, 0}, {1, 2}, {3, 3}, {2, 1}}) {
        EXPECT_TRUE(grid.IsItemInSelection(CellId(r, c))) << r << "," << c;
        EXPECT_TRUE(grid.Item(r, c)->IsSelected()) << r << "," << c;
    }
    // The newest piece comes first: each is inserted right after the range.
    CRuzaGridRange first;
    ASSERT_TRUE(grid.GetSelection(0, first));
    // Rows 2 to 3, the strip below the item that was cut out, is therefore the last one made.
    EXPECT_EQ(first, CRuzaGridRange(0, 2, 3, 3));

    // Ctrl on an unselected item adds it as a range of its own.
    ASSERT_TRUE(grid.SetCurSel(CellId(6, 5), CRuzaGridCtrl::kSelAdd | CRuzaGridCtrl::kSelEnable2, FALSE));
    // The four strips and the new single item.
    EXPECT_EQ(grid.GetSelectionCount(), 5);
    EXPECT_TRUE(grid.Item(6, 5)->IsSelected());
    EXPECT_EQ(grid.GetCurSelItemID(), CellId(6, 5));

    // A new range equal to one already there is not added twice, yet the
    // call still counts as done.
    EXPECT_FALSE(grid.SelectRangeFromId(CellId(6, 5), CRuzaGridCtrl::kSelAdd | CRuzaGridCtrl::kSelEnable2, TRUE,
                                        FALSE, 0, 0, 5, 7));
    EXPECT_EQ(grid.GetSelectionCount(), 5);
}

TEST(GridSelection, AllRowsAndColumns) {
    CSelectionGrid grid;
    EXPECT_TRUE(grid.SelectAll(FALSE));
    EXPECT_TRUE(grid.IsAllSelected());
    EXPECT_EQ(RangesOf(grid), (std::set<RangeTuple>{{0, 0, 5, 7}}));
    // Selecting everything makes the current id the special one for all items, not that of a cell.
    EXPECT_EQ(grid.GetCurSelItemID(), CRuzaGridItemID::All());
    EXPECT_TRUE(grid.Item(7, 5)->IsSelected());

    grid.SetCurSel(CellId(5, 1), CRuzaGridCtrl::kSelNew | CRuzaGridCtrl::kSelEnable2, FALSE);
    grid.SetCurSel(CellId(5, 3), CRuzaGridCtrl::kSelExtend | CRuzaGridCtrl::kSelEnable2, FALSE);
    // FALSE asks whether some part of the row is selected, TRUE whether all of it is. The range
    // covers columns 1 to 3 of row 5, so the two answers differ.
    EXPECT_TRUE(grid.IsRowSelected(5, FALSE));
    EXPECT_FALSE(grid.IsRowSelected(5, TRUE)) << "only part of row 5";
    EXPECT_TRUE(grid.SelectRow(5, FALSE));
    EXPECT_TRUE(grid.IsRowSelected(5, TRUE));
    EXPECT_EQ(RangesOf(grid), (std::set<RangeTuple>{{0, 5, 5, 5}}));
    EXPECT_TRUE(grid.Item(5, 0)->IsSelected());
    EXPECT_FALSE(grid.Item(4, 1)->IsSelected());

    EXPECT_TRUE(grid.SelectColumn(2, FALSE));
    EXPECT_TRUE(grid.IsColumnSelected(2, TRUE));
    EXPECT_FALSE(grid.IsColumnSelected(3, FALSE));
    grid.GetColumnsInfo().SetColumnVisible(2, FALSE);
    EXPECT_FALSE(grid.IsColumnSelected(2, FALSE)) << "a hidden column has no display position";
    // The columns are 0 to 5, so 6 names none and is refused as well.
    EXPECT_FALSE(grid.IsColumnSelected(6, FALSE));

    // Filled with values no selection here can have, so that a refused call can be seen to leave
    // the range untouched. Both refused indexes lie just outside the list: -1 and the count
    // itself.
    CRuzaGridRange r(9, 9, 9, 9);
    EXPECT_FALSE(grid.GetSelection(-1, r));
    EXPECT_FALSE(grid.GetSelection(grid.GetSelectionCount(), r));
    EXPECT_EQ(r, CRuzaGridRange(9, 9, 9, 9));

    // An empty id (like mode 0) clears.
    grid.SelectRow(4, FALSE);
    ASSERT_TRUE(grid.Item(4, 3)->IsSelected());
    EXPECT_TRUE(grid.SetCurSel(CellId(-1, -1), CRuzaGridCtrl::kSelNew | CRuzaGridCtrl::kSelEnable2, FALSE));
    EXPECT_EQ(grid.GetSelectionCount(), 0);
    EXPECT_TRUE(grid.GetCurSelItemID().IsNull());
    EXPECT_FALSE(grid.Item(4, 3)->IsSelected());
}

TEST(GridSelection, AGridWithoutRowsCanOnlyBeCleared) {
    CSelectionGrid grid(0);
    // The call succeeds as a clear even with kSelAll: no range is made, and a grid without rows
    // does not count as all selected.
    EXPECT_TRUE(grid.SetCurSel(CellId(-1, -1), CRuzaGridCtrl::kSelAll, FALSE));
    EXPECT_EQ(grid.GetSelectionCount(), 0);
    EXPECT_TRUE(grid.GetCurSelItemID().IsNull());
    EXPECT_FALSE(grid.IsAllSelected());
}

TEST(GridSelection, WholeRowSelectionSpansEveryVisibleColumn) {
    CSelectionGrid grid;
    GridPeer::SetWholeRowSel(grid, TRUE);
    // The column of the id does not matter: any item of row 3 gives columns 0 to 5, and extending
    // to row 5 changes the rows alone.
    ASSERT_TRUE(grid.SetCurSel(CellId(3, 2), CRuzaGridCtrl::kSelNew | CRuzaGridCtrl::kSelEnable2, FALSE));
    EXPECT_EQ(RangesOf(grid), (std::set<RangeTuple>{{0, 3, 5, 3}}));
    ASSERT_TRUE(grid.SetCurSel(CellId(5, 4), CRuzaGridCtrl::kSelExtend | CRuzaGridCtrl::kSelEnable2, FALSE));
    EXPECT_EQ(RangesOf(grid), (std::set<RangeTuple>{{0, 3, 5, 5}}));
    EXPECT_TRUE(grid.IsRowSelected(4, TRUE));
}

TEST(GridSelection, UnionOfRanges) {
    CRuzaGridCtrl grid;
    CRuzaGridRange dst;
    const CRuzaGridRange src(2, 3, 4, 5);
    // A default-built target is empty, so it takes over the source as it is instead of being
    // joined with it.
    grid.UnionRange(&dst, &src);
    EXPECT_EQ(dst, src);
    const CRuzaGridRange wide(1, 6, 1, 8);
    grid.UnionRange(&dst, &wide);
    // The smaller left and top and the larger right and bottom: 1 from 2 and 1, 3 from 3 and 6, 4
    // from 4 and 1, 8 from 5 and 8.
    EXPECT_EQ(dst, CRuzaGridRange(1, 3, 4, 8));
    const CRuzaGridRange rowsOnly(-1, 0, -1, 1);
    grid.UnionRange(&dst, &rowsOnly);
    EXPECT_EQ(dst, CRuzaGridRange(1, 0, 4, 8)) << "columns of -1 leave the columns";
    // A null source or target leaves things as they are.
    grid.UnionRange(&dst, NULL);
    grid.UnionRange(NULL, &src);
    EXPECT_EQ(dst, CRuzaGridRange(1, 0, 4, 8));
}

TEST(GridSelection, WholeRowRangesAreMadeDisjointForRowCopies) {
    CSelectionGrid grid(10);
    // The manager has to exist, as its format type is set further down.
    ASSERT_TRUE(grid.CreateSerializeManager());
    grid.SetCurSel(CellId(2, -1), CRuzaGridCtrl::kSelNew | CRuzaGridCtrl::kSelEnable2, FALSE);
    grid.SetCurSel(CellId(8, -1), CRuzaGridCtrl::kSelExtend | CRuzaGridCtrl::kSelEnable2, FALSE);
    grid.SetCurSel(CellId(5, -1), CRuzaGridCtrl::kSelAdd | CRuzaGridCtrl::kSelEnable2, FALSE);
    grid.SetCurSel(CellId(6, -1), CRuzaGridCtrl::kSelExtend | CRuzaGridCtrl::kSelEnable2, FALSE);
    // Rows 5 and 6 are in both ranges here, so a copy that took the ranges one by one would bring
    // them twice.
    ASSERT_EQ(RangesOf(grid), (std::set<RangeTuple>{{0, 2, 5, 8}, {0, 5, 5, 6}}));

    EXPECT_FALSE(grid.NormalizeSelectionList()) << "not without whole-row selection";
    GridPeer::SetWholeRowSel(grid, TRUE);
    EXPECT_FALSE(grid.NormalizeSelectionList()) << "not for ranges of items";
    GridPeer::GetSerializeManager(grid)->m_nFormatType = 1;
    ASSERT_TRUE(grid.NormalizeSelectionList());
    // A vector and not a set, as the order of the ranges is part of what is checked.
    std::vector<RangeTuple> order;
    for (int i = 0; i < grid.GetSelectionCount(); ++i) {
        CRuzaGridRange r;
        grid.GetSelection(i, r);
        order.push_back({r.m_nLeft, r.m_nTop, r.m_nRight, r.m_nBottom});
    }
    // The newer range stays whole and comes first. The older one, rows 2 to 8, is cut to what lies
    // outside it: rows 2 to 4 and 7 to 8, so that each of the seven rows is in one range.
    EXPECT_EQ(order, (std::vector<RangeTuple>{{0, 5, 5, 6}, {0, 2, 5, 4}, {0, 7, 5, 8}}));
}

TEST(GridSelection, ClearingARange) {
    CSelectionGrid grid;
    grid.Item(1, 2)->AllowEdit(FALSE);
    // The items are cleared from left to right until one refuses. What was cleared before it stays
    // cleared: a failed call is not undone.
    EXPECT_FALSE(grid.ClearRange(CRuzaGridRange(0, 1, 5, 1), FALSE));
    EXPECT_EQ(grid.Item(1, 0)->GetValue().vt, VT_EMPTY);
    EXPECT_EQ(grid.Item(1, 1)->GetValue().vt, VT_EMPTY);
    EXPECT_EQ(grid.Item(1, 2)->GetValue().lVal, 12) << "read-only";
    EXPECT_EQ(grid.Item(1, 3)->GetValue().lVal, 13) << "nothing after a refused item";

    // Asked once; Cancel keeps every item.
    grid.bConfirm = FALSE;
    BOOL bAsked = FALSE;
    // Ten items and more lie in the range, but the question comes once for the call. After Cancel
    // bAsked stays FALSE, so the next call asks again; after a yes it becomes TRUE, and passing it
    // on spares the question for further ranges.
    EXPECT_FALSE(grid.ClearRange(CRuzaGridRange(0, 3, 5, 4), FALSE, TRUE, &bAsked));
    EXPECT_EQ(grid.nConfirmations, 1);
    EXPECT_FALSE(bAsked);
    EXPECT_EQ(grid.Item(3, 0)->GetValue().lVal, 30);
    grid.bConfirm = TRUE;
    EXPECT_TRUE(grid.ClearRange(CRuzaGridRange(0, 3, 5, 4), FALSE, TRUE, &bAsked));
    EXPECT_EQ(grid.nConfirmations, 2);
    EXPECT_TRUE(bAsked);
    EXPECT_EQ(grid.Item(4, 5)->GetValue().vt, VT_EMPTY);
    // Once asked, not again.
    EXPECT_TRUE(grid.ClearRange(CRuzaGridRange(0, 5, 0, 5), FALSE, TRUE, &bAsked));
    EXPECT_EQ(grid.nConfirmations, 2);

    // CanReplaceRange only checks.
    EXPECT_TRUE(grid.CanReplaceRange(CRuzaGridRange(0, 6, 1, 6)));
    EXPECT_EQ(grid.Item(6, 0)->GetValue().lVal, 60);

    // The grid's own setting wins over items that could be edited.
    grid.SetReadOnly(TRUE);
    EXPECT_FALSE(grid.ClearRange(CRuzaGridRange(0, 7, 0, 7), FALSE));
    EXPECT_EQ(grid.Item(7, 0)->GetValue().lVal, 70);
}

TEST(GridSelection, MergedAreasAreNeverCut) {
    CSelectionGrid grid;
    const CRuzaGridRange area(1, 2, 2, 3);
    // One object is shared by the four items of the area, columns 1 to 2 and rows 2 to 3. That is
    // how a single cell leads to the whole area.
    CRuzaGridMergedCells* merged = new CRuzaGridMergedCells(area);
    for (int r = 2; r <= 3; ++r)
        for (int c = 1; c <= 2; ++c) grid.Item(r, c)->SetMergedCells(merged);

    // The item being selected is set for this one call and taken back right after it, so the later
    // selections do not depend on it.
    GridPeer::SetSelectingItem(grid, grid.Item(3, 2));
    ASSERT_TRUE(grid.SetCurSel(CellId(3, 2), CRuzaGridCtrl::kSelNew | CRuzaGridCtrl::kSelEnable2, FALSE));
    GridPeer::SetSelectingItem(grid, NULL);
    EXPECT_EQ(RangesOf(grid), (std::set<RangeTuple>{{1, 2, 2, 3}}));

    // Extending from outside over one cell of the area takes all of it.
    grid.SetCurSel(CellId(0, 0), CRuzaGridCtrl::kSelNew | CRuzaGridCtrl::kSelEnable2, FALSE);
    grid.SetCurSel(CellId(2, 1), CRuzaGridCtrl::kSelExtend | CRuzaGridCtrl::kSelEnable2, FALSE);
    // The plain range would be columns 0 to 1 and rows 0 to 2. It cuts the area, so its right edge
    // moves to 2 and its bottom to 3.
    EXPECT_EQ(RangesOf(grid), (std::set<RangeTuple>{{0, 0, 2, 3}}));

    CRuzaGridRange r(0, 3, 1, 3);
    EXPECT_TRUE(grid.ExtendRangeToMerged(r));
    // Row 3 with columns 0 to 1 touches the area, which brings in column 2 on the right and row 2
    // above.
    EXPECT_EQ(r, CRuzaGridRange(0, 2, 2, 3));
    CRuzaGridRange clear(4, 4, 5, 5);
    EXPECT_FALSE(grid.ExtendRangeToMerged(clear));
    // A range cut by the area is not cleared.
    EXPECT_FALSE(grid.ClearRange(CRuzaGridRange(2, 2, 3, 2), FALSE));
    // This item is in the refused range but outside the area. It keeps its value, so the cut is
    // noticed before anything is cleared, unlike a read-only item met on the way.
    EXPECT_EQ(grid.Item(2, 3)->GetValue().lVal, 23);
}

TEST(GridRanges, ItemsInRangesByDisplayPosition) {
    CSelectionGrid grid;
    const CRuzaGridRange range(1, 0, 3, 2);
    EXPECT_TRUE(grid.IsItemInRange(range, CellId(1, 2)));
    EXPECT_FALSE(grid.IsItemInRange(range, CellId(3, 2)));
    EXPECT_FALSE(grid.IsItemInRange(range, CRuzaGridItemID::All()));
    EXPECT_FALSE(grid.IsItemInRange(range, CellId(-1, 2)) ) << "whole columns are never inside";
    EXPECT_FALSE(grid.IsItemInRange(range, CellId(1, 6)));
    // The id of a whole row is inside when the range spans all the columns; columns 1 to 3 are not
    // enough.
    EXPECT_TRUE(grid.IsItemInRange(CRuzaGridRange(0, 0, 5, 2), CellId(1, -1)));
    EXPECT_FALSE(grid.IsItemInRange(range, CellId(1, -1)));

    // Column 4 moved between 1 and 3 lies inside; column 2 moved out does not.
    CRuzaGridColumnsInfo& columns = grid.GetColumnsInfo();
    // The position comes first and the column second. Column 4 goes to position 2, giving 0 1 4 2
    // 3 5, and then column 2 to position 5, giving 0 1 4 3 5 2. Between columns 1 and 3 there is
    // now just column 4.
    columns.MoveColumn(2, 4);
    columns.MoveColumn(5, 2);
    EXPECT_TRUE(grid.IsItemInRange(range, CellId(1, 4)));
    EXPECT_FALSE(grid.IsItemInRange(range, CellId(1, 2)));
    columns.SetColumnVisible(1, FALSE);
    // Column 4 is still visible, but the range starts at column 1, and without a position for that
    // end no item can be placed inside.
    EXPECT_FALSE(grid.IsItemInRange(range, CellId(1, 4))) << "an end hidden: no display order";
    CRuzaGridRange hidden(1, 0, 1, 0);
    // The refused conversion must leave the range as it was.
    EXPECT_FALSE(grid.RangeToDisplayOrder(hidden));
    EXPECT_EQ(hidden, CRuzaGridRange(1, 0, 1, 0));
    EXPECT_FALSE(grid.IsValidItemID(CellId(8, 0)));
    EXPECT_TRUE(grid.IsValidItemID(CellId(7, 1))) << "hidden columns count";
}

TEST(GridRanges, AWholeRowIsInsideByColumnIndexes) {
    CSelectionGrid grid;
    // Reversed order: the first visible column has the larger index.
    CRuzaGridColumnsInfo& columns = grid.GetColumnsInfo();
    // Each column in turn is moved to position 0, which pushes the earlier ones to the right, so
    // the order ends as 5 4 3 2 1 0.
    for (int i = 0; i < 6; ++i) columns.MoveColumn(0, i);
    ASSERT_EQ(columns.GetFirstVisibleColumn(), 5);
    ASSERT_EQ(columns.GetLastVisibleColumn(), 0);
    // Both ranges name the two outer columns. For a whole row they are compared by index, so the
    // one written in display order, 5 to 0, does not hold it, and the one from 0 to 5 does.
    EXPECT_FALSE(grid.IsItemInRange(CRuzaGridRange(5, 1, 0, 1), CellId(1, -1)));
    EXPECT_TRUE(grid.IsItemInRange(CRuzaGridRange(0, 1, 5, 1), CellId(1, -1)));
}

namespace {

// A row that refuses the selection, while its items remain ordinary ones.
class CUnselectableRow : public CRuzaGridRow {
public:
    BOOL CanSelect() override { return FALSE; }
};

}  // namespace

TEST(GridRanges, RowsThatCannotTakeTheFocusAreNeverMarked) {
    CSelectionGrid grid;
    CUnselectableRow* row = new CUnselectableRow;
    for (int c = 0; c < 6; ++c) row->AddItem(new CRuzaGridItem(I4(c)));
    grid.AddRow(row, FALSE);
    // Brings the added row into the layout as row 8, the one the ranges below refer to.
    grid.ReposRows();
    grid.SelectRange(CRuzaGridRange(0, 7, 5, 8), TRUE, FALSE);
    EXPECT_FALSE(row->IsSelectedFlag());
    EXPECT_TRUE(row->GetItem(3)->IsSelected()) << "its items are";
    EXPECT_TRUE(grid.GetRow(7)->IsSelectedFlag());
    // The mark is set directly, past the check, to show that deselecting does not ask CanSelect
    // and takes the mark off anyway.
    row->SetSelected(TRUE);
    grid.SelectRange(CRuzaGridRange(0, 8, 5, 8), FALSE, FALSE);
    EXPECT_FALSE(row->IsSelectedFlag()) << "clearing reaches every row";
}

TEST(GridRanges, TheRectangleOfARangeIsThatOfItsCornerItems) {
    // Forty rows of 20 make 800, twice the height of the list. The thirty rows above row 30 alone
    // take 600, so its rectangle lies below the visible part.
    CSelectionGrid grid(40);
    const CRect rect = grid.GetRangeRect(CRuzaGridRange(1, 2, 3, 30), FALSE);
    const CRect top = grid.Item(2, 1)->GetItemRect();
    const CRect bottom = grid.Item(30, 3)->GetItemRect();
    EXPECT_EQ(rect, CRect(top.left, top.top, bottom.right, bottom.bottom));
    EXPECT_GT(rect.bottom, grid.GetListRect().bottom) << "rows out of view still count";
    // Rows 50 to 60 do not exist, so there are no corner items to take a rectangle from.
    EXPECT_TRUE(grid.GetRangeRect(CRuzaGridRange(1, 50, 3, 60), FALSE).IsRectEmpty());
}

// Marking a range without repainting still invalidates the current-row
// marker beside each row; without a row header the marker sits in the
// indentation strip left of the items, which nothing else repaints. The
// items wait for the caller's repaint.
TEST(GridRanges, TheRowMarkerBesideAMarkedRowIsInvalidatedEvenWithoutRedraw) {
    CRuzaGridCtrl grid;
    for (int c = 0; c < 3; ++c) grid.InsertColumn(c, _T("c"), 60);
    for (int r = 0; r < 5; ++r) {
        CRuzaGridRow* row = new CRuzaGridRow;
        for (int c = 0; c < 3; ++c) row->AddItem(new CRuzaGridItem(I4(r * 10 + c)));
        grid.AddRow(row, FALSE);
    }
    // A real window is needed here, as the update region checked below belongs to it.
    GridWindow window(grid);
    grid.AdjustLayout();
    grid.UpdateWindow();
    const CRect rectRow = grid.GetRow(2)->GetRect();
    ASSERT_FALSE(rectRow.IsRectEmpty());
    // The point tested lies 2 pixels to the right of the row's left edge and must fall within the
    // strip, not on an item.
    ASSERT_GT(grid.GetExtraHierarchyOffset(), 2);
    // Empties the update region after the first painting, so that what is found in it later comes
    // from SelectRange alone.
    grid.ValidateRect(NULL);

    grid.SelectRange(CRuzaGridRange(0, 2, 2, 2), TRUE, FALSE);
    CRgn update;
    // GetUpdateRgn copies into a region that already exists, so an empty one is created first.
    update.CreateRectRgn(0, 0, 0, 0);
    grid.GetUpdateRgn(&update, FALSE);
    EXPECT_TRUE(update.PtInRegion(CPoint(rectRow.left + 2, rectRow.CenterPoint().y))) << "the marker beside the row";
    EXPECT_FALSE(update.PtInRegion(grid.GetRow(2)->GetItem(1)->GetItemRect().CenterPoint())) << "not the items";
}

TEST(GridSelection, RemovingTheSelectedRows) {
    CSelectionGrid grid(8);
    ASSERT_TRUE(grid.CreateSerializeManager());
    // Ids with a column of -1 select whole rows: 1 and 2 as one range and 5 as another, three rows
    // in all.
    grid.SetCurSel(CellId(1, -1), CRuzaGridCtrl::kSelNew | CRuzaGridCtrl::kSelEnable2, FALSE);
    grid.SetCurSel(CellId(2, -1), CRuzaGridCtrl::kSelExtend | CRuzaGridCtrl::kSelEnable2, FALSE);
    grid.SetCurSel(CellId(5, -1), CRuzaGridCtrl::kSelAdd | CRuzaGridCtrl::kSelEnable2, FALSE);
    EXPECT_EQ(grid.DoRemoveSelectedRows(FALSE), 0) << "only with whole-row selection of rows";
    EXPECT_EQ(grid.GetRowCount(), 8);

    // Both settings are needed before rows are removed; the ranges made above are kept and used as
    // they are.
    GridPeer::SetWholeRowSel(grid, TRUE);
    GridPeer::GetSerializeManager(grid)->m_nFormatType = 1;
    EXPECT_EQ(grid.DoRemoveSelectedRows(FALSE), 3);
    ASSERT_EQ(grid.GetRowCount(), 5);
    // The removal ran without a layout, so the rows are positioned again before they are looked up
    // by number.
    grid.ReposRows();
    std::vector<LONG> firstValues;
    for (int r = 0; r < 5; ++r) firstValues.push_back(grid.Item(r, 0)->GetValue().lVal);
    // The first value of a row is its original number times 10, so these are the old rows 0, 3, 4,
    // 6 and 7.
    EXPECT_EQ(firstValues, (std::vector<LONG>{0, 30, 40, 60, 70}));
}

// A range widened to whole merged areas grows until it cuts none, also
// when its widening reaches a second area.
TEST(GridSelection, ARangeGrowsUntilItCutsNoMergedArea) {
    CSelectionGrid grid;
    // Ranges are (left column, top row, right column, bottom row).
    const CRuzaGridRange areaA(1, 2, 2, 3), areaB(0, 3, 0, 5);
    for (const CRuzaGridRange& area : {areaA, areaB}) {
        CRuzaGridMergedCells* merged = new CRuzaGridMergedCells(area);
        for (int r = area.m_nTop; r <= area.m_nBottom; ++r)
            for (int c = area.m_nLeft; c <= area.m_nRight; ++c) grid.Item(r, c)->SetMergedCells(merged);
    }
    struct Case {
        const char* name;
        CRuzaGridRange range;
        BOOL bChanged;
        CRuzaGridRange result;
    } cases[] = {
        {"one cell of an area", CRuzaGridRange(2, 3, 2, 3), TRUE, areaA},
        {"an area whose widening reaches another", CRuzaGridRange(0, 2, 1, 2), TRUE, CRuzaGridRange(0, 2, 2, 5)},
        {"the second area first", CRuzaGridRange(0, 4, 0, 4), TRUE, areaB},
        {"no area cut", CRuzaGridRange(3, 0, 5, 7), FALSE, CRuzaGridRange(3, 0, 5, 7)},
        {"a whole area", areaA, FALSE, areaA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRuzaGridRange r = c.range;
        // BOOL is an int, so both sides are brought to true or false before they are compared.
        EXPECT_EQ(grid.ExtendRangeToMerged(r) != FALSE, c.bChanged != FALSE);
        EXPECT_EQ(r, c.result);
    }
}
