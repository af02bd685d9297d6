// The column model: display order, sort and group lists, widths with
// auto-size, frozen columns and the header geometry.
#include "GridTestSupport.h"

#include "ui/grid/RuzaGridColumnsInfo.h"
#include "tests/ui/grid/GridTestPeer.h"

using namespace gridtest;

namespace {

// A grid whose column minimum is fixed and whose header has a place.
class CColumnsGrid : public CRuzaGridCtrl {
public:
    int minWidth = 10;
    int GetMinColumnWidth(int) override { return minWidth; }
    CRect GetHeaderButtonRect(CRect rectItem, int) override {
        return CRect(rectItem.right - 10, rectItem.top, rectItem.right - 4, rectItem.bottom);
    }
};

std::vector<int> Order(const CRuzaGridColumnsInfo& columns) {
    std::vector<int> order(16);
    order.resize(columns.GetColumnOrderArray(order.data(), 16));
    return order;
}

}  // namespace

TEST(GridColumns, InsertKeepsOrdersSortsAndGroupsOnTheirColumns) {
    CRuzaGridColumnsInfo columns;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(columns.InsertColumn(i, _T("c"), 50), i);
    EXPECT_EQ(columns.InsertColumn(5, _T("x"), 50), -1);
    EXPECT_EQ(columns.GetColumnCount(), 3);

    ASSERT_TRUE(columns.MoveColumn(0, 2));
    ASSERT_TRUE(columns.MoveColumn(2, 1));
    EXPECT_EQ(Order(columns), (std::vector<int>{2, 0, 1}));
    columns.SetSortColumn(2, FALSE, FALSE);
    columns.InsertGroupColumn(0, 1);

    columns.InsertColumn(1, _T("new"), 40);
    EXPECT_EQ(Order(columns), (std::vector<int>{3, 0, 2, 1}));
    EXPECT_EQ(columns.GetColumnSortState(3), -1);
    EXPECT_EQ(columns.GetColumnSortState(2), 0);
    EXPECT_EQ(columns.GetGroupColumn(0), 2);
    EXPECT_EQ(columns.GetColumnOrderPos(1), 3);
    EXPECT_EQ(columns.GetColumnAtOrderPos(0), 3);
    EXPECT_EQ(columns.GetColumnAtOrderPos(4), -1);

    // Hiding takes a column out of the display order, showing puts it last.
    EXPECT_TRUE(columns.SetColumnVisible(0, FALSE));
    EXPECT_EQ(Order(columns), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(columns.GetColumnOrderPos(0), -1);
    EXPECT_TRUE(columns.SetColumnVisible(0, TRUE));
    EXPECT_EQ(Order(columns), (std::vector<int>{3, 2, 1, 0}));
    EXPECT_FALSE(columns.SetColumnVisible(9, TRUE));
    EXPECT_FALSE(columns.MoveColumn(0, 9));
}

TEST(GridColumns, SortAndGroupLists) {
    CRuzaGridColumnsInfo columns;
    for (int i = 0; i < 4; ++i) columns.InsertColumn(i, _T("c"), 50);
    columns.SetSortColumn(1, TRUE, FALSE);
    columns.SetSortColumn(2, FALSE, TRUE);  // multiple sort is off: replaces
    EXPECT_EQ(columns.GetSortColumnCount(), 1);
    EXPECT_EQ(columns.GetSortColumn(), 2);
    columns.EnableMultipleSort(TRUE);
    columns.SetSortColumn(3, TRUE, TRUE);
    EXPECT_EQ(columns.GetSortColumnCount(), 2);
    EXPECT_EQ(columns.GetSortColumn(), -1);

    EXPECT_EQ(columns.InsertGroupColumn(0, 0), 0);
    EXPECT_EQ(columns.InsertGroupColumn(1, 3), 1);
    EXPECT_EQ(columns.InsertGroupColumn(5, 1), -1);
    EXPECT_EQ(columns.InsertGroupColumn(0, 3), 0);  // moves to the front
    EXPECT_EQ(columns.GetGroupColumnCount(), 2);
    EXPECT_EQ(columns.GetGroupColumn(0), 3);
    EXPECT_EQ(columns.GetGroupColumnPos(0), 1);

    // A display order with a sorted column hidden: the shown sorted columns
    // in display order, then the hidden one; group columns first, once.
    columns.MoveColumn(0, 3);
    columns.SetSortColumn(1, TRUE, TRUE);
    columns.SetColumnVisible(1, FALSE);
    int out[8];
    const int n = columns.GetGroupAndSortColumns(out, -1);
    EXPECT_EQ(std::vector<int>(out, out + n), (std::vector<int>{3, 0, 2, 1}));
    EXPECT_TRUE(columns.RemoveGroupColumn(3));
    EXPECT_FALSE(columns.RemoveGroupColumn(3));
}

TEST(GridColumns, AutoSizeFitsTheListWidth) {
    CColumnsGrid grid;
    grid.minWidth = 10;
    CRuzaGridColumnsInfo& columns = grid.GetColumnsInfo();
    columns.SetOwnerList(&grid);
    columns.InsertColumn(0, _T("a"), 100);
    columns.InsertColumn(1, _T("b"), 101);
    columns.EnableAutoSize(TRUE);
    columns.RecalcAutoSizeWidths(302, -1);
    EXPECT_EQ(columns.GetColumnWidth(0), 150);
    EXPECT_EQ(columns.GetColumnWidth(1), 152);
    EXPECT_EQ(columns.GetTotalWidth(), 302);

    // Shrinking gives the remainder to the first adjustable column.
    columns.RecalcAutoSizeWidths(151, -1);
    EXPECT_EQ(columns.GetColumnWidth(0) + columns.GetColumnWidth(1), 151);

    // Minimum widths above the list leave every adjustable column at its
    // minimum; a fixed column keeps its width.
    grid.minWidth = 200;
    columns.SetColumnWidthLocked(1, TRUE);
    columns.RecalcAutoSizeWidths(150, -1);
    EXPECT_EQ(columns.GetColumnWidth(0), 200);
    EXPECT_EQ(columns.GetColumnWidth(1), 101);

    // A hidden column still reports its last auto width.
    columns.SetColumnVisible(0, FALSE);
    EXPECT_EQ(columns.GetColumnWidth(0), 200);
    int lo = 0, hi = 0;
    EXPECT_FALSE(columns.GetColumnWidthRange(1, lo, hi));
    EXPECT_EQ(lo, 101);
    EXPECT_EQ(hi, 101);
}

TEST(GridColumns, WidthsScaleAndKeepTheirMinimum) {
    CColumnsGrid grid;
    CRuzaGridColumnsInfo& columns = grid.GetColumnsInfo();
    columns.SetOwnerList(&grid);
    columns.InsertColumn(0, _T("a"), 100);
    GridPeer::SetScaleValue(grid, 1.1);
    EXPECT_EQ(columns.GetColumnWidth(0), 110);
    columns.SetColumnWidth(0, 121);
    EXPECT_EQ(columns.GetColumnWidth(0), 121);
    GridPeer::SetScaleValue(grid, 1.0);
    int width = 3;
    EXPECT_TRUE(columns.ValidateColumnWidth(0, width));
    EXPECT_EQ(width, grid.minWidth);
    EXPECT_EQ(columns.GetColumnWidth(7), 0);
    EXPECT_TRUE(columns.IsColumnWidthLocked(7));
}

TEST(GridColumns, FrozenColumnsStayWhenTheHeaderScrolls) {
    CColumnsGrid grid;
    CRuzaGridColumnsInfo& columns = grid.GetColumnsInfo();
    columns.SetOwnerList(&grid);
    for (int i = 0; i < 3; ++i) columns.InsertColumn(i, _T("c"), 50);
    GridPeer::SetHeaderRect(grid, CRect(0, 0, 300, 20));
    GridPeer::SetHorzScrollOffset(grid, 30);
    columns.SetFrozenColumns(1);
    EXPECT_EQ(columns.GetFrozenWidth(), 50);
    EXPECT_TRUE(columns.IsColumnFrozen(0));
    EXPECT_FALSE(columns.IsColumnFrozen(1));

    CRect rect;
    columns.GetColumnRect(0, rect);
    EXPECT_EQ(rect, CRect(0, 0, 50, 20));
    columns.GetColumnRect(1, rect);
    EXPECT_EQ(rect, CRect(20, 0, 70, 20));
    columns.GetColumnRect(3, rect);
    EXPECT_EQ(rect, CRect(120, 0, 302, 20));

    // Within the tolerance of a divider the point is on it; the column
    // whose edge it is wins.
    int area = -1;
    EXPECT_EQ(columns.HitTestColumn(CPoint(52, 5), FALSE, 3, &area), 0);
    EXPECT_EQ(area, 1);
    EXPECT_EQ(columns.HitTestColumn(CPoint(30, 5), TRUE, 3, &area), -1);
    EXPECT_EQ(columns.HitTestColumn(CPoint(63, 5), FALSE, 0, &area), 1);
    EXPECT_EQ(area, 2) << "the header button of the column";
    EXPECT_EQ(columns.HitTestColumn(CPoint(5, 50)), -1);
}
