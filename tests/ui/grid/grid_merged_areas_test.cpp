// Merged areas on screen: the area's rectangle over rows of different
// heights, scrolled partly out of view, drawn once with the top-left cell's
// value, left out under frozen columns, and widened by a click's selection.
#include "GridTransferFixture.h"

#include "ui/grid/RuzaGridMergedCells.h"

namespace gridxfer {
namespace {

// An item that counts what it draws.
class CCountingItem : public CRuzaGridItem {
public:
    explicit CCountingItem(const VARIANT& v) : CRuzaGridItem(v) {}
    // One list shared by all counting items, kept for the life of the process. It holds plain item
    // pointers, and Refill does not clear it, so entries for the previous items stay until the
    // next Repaint.
    static std::vector<std::pair<CCountingItem*, CRect>>& Drawn() {
        static std::vector<std::pair<CCountingItem*, CRect>> drawn;
        return drawn;
    }
    void OnDrawValue(CDC* pDC, CRect rect) override {
        Drawn().push_back({this, rect});
        CRuzaGridItem::OnDrawValue(pDC, rect);
    }
};

// The order of calls matters: Refill replaces the items that Merge marks, AdjustLayout then gives
// them their rectangles, and DrawsIn reads only what was recorded since the last Repaint.
class GridMergedTest : public GridTransferTest {
protected:
    // The grid refilled: nRows rows of 4 counting items "r<row>c<col>", the
    // row nTallRow of three lines.
    void Refill(int nRows, int nTallRow) {
        grid.RemoveAll();
        for (int r = 0; r < nRows; ++r) {
            // No row index matches an nTallRow of -1, so passing that gives rows of one kind only.
            CRuzaGridRow* row = r == nTallRow ? grid.CreateMultiLineRow(3) : grid.CreateRowObject();
            for (int c = 0; c < 4; ++c) {
                gridtest::Text value(CellText(r, c));
                CCountingItem* item = new CCountingItem(value.v);
                // A new row may already hold items, so those positions are replaced and only the
                // missing ones appended; either way the row takes the counting items in column
                // order.
                if (c < row->GetItemCount())
                    row->ReplaceItem(c, item, FALSE, FALSE);
                else
                    row->AddItem(item);
            }
            grid.AddRow(row, FALSE);
        }
    }
    CRuzaGridMergedCells* Merge(const CRuzaGridRange& area) {
        CRuzaGridMergedCells* merged = new CRuzaGridMergedCells(area);
        // Both ends are inclusive and the range reads left, top, right, bottom: (0, 1, 1, 3) marks
        // rows 1 to 3 of columns 0 and 1, six cells sharing one merged object.
        for (int r = area.m_nTop; r <= area.m_nBottom; ++r)
            for (int c = area.m_nLeft; c <= area.m_nRight; ++c) Item(r, c)->SetMergedCells(merged);
        return merged;
    }
    void Repaint() {
        // Emptied first so that the list describes this paint alone; RDW_UPDATENOW makes the
        // window paint before RedrawWindow returns, so the draws can be read straight away.
        CCountingItem::Drawn().clear();
        grid.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    // The draws of the items inside an area.
    std::vector<std::pair<CCountingItem*, CRect>> DrawsIn(const CRuzaGridRange& area) {
        std::vector<std::pair<CCountingItem*, CRect>> found;
        for (const auto& d : CCountingItem::Drawn()) {
            const int r = d.first->GetOwnerRow()->GetRowId(), c = d.first->GetColumnId();
            if (r >= area.m_nTop && r <= area.m_nBottom && c >= area.m_nLeft && c <= area.m_nRight) found.push_back(d);
        }
        return found;
    }
    // Takes row before column, unlike CRuzaGridRange. Two opposite corner cells are enough, since
    // the union is the smallest rectangle around both and takes in the rows between them.
    CRect Union(int r0, int c0, int r1, int c1) {
        CRect rect = Item(r0, c0)->GetItemRect();
        rect.UnionRect(rect, Item(r1, c1)->GetItemRect());
        return rect;
    }
};

TEST_F(GridMergedTest, TheAreaCoversRowsOfEveryHeight) {
    Refill(6, 2);
    const CRuzaGridRange area(0, 1, 1, 3);
    CRuzaGridMergedCells* merged = Merge(area);
    grid.AdjustLayout();
    Repaint();
    // Guards the setup: with rows of equal height the rectangle check below would also pass for
    // code that multiplies one row's height.
    ASSERT_GT(Item(2, 0)->GetItemRect().Height(), 2 * Item(1, 0)->GetItemRect().Height()) << "a tall middle row";
    EXPECT_EQ(merged->GetRect(), Union(1, 0, 3, 1));
    const auto draws = DrawsIn(area);
    ASSERT_EQ(draws.size(), 1u) << "drawn once, over the cells beneath";
    EXPECT_EQ(draws[0].first, Item(1, 0)) << "with the top-left cell";
    EXPECT_EQ(draws[0].second, merged->GetRect());
    EXPECT_EQ(Label(3, 1), _T("r1c0")) << "every cell shows the top-left value";
}

TEST_F(GridMergedTest, AnAreaScrolledPartlyOutOfViewKeepsItsWholeRectangle) {
    // Forty rows give the list something to scroll, and the tall row 3 lies inside the area's rows
    // 2 to 5.
    Refill(40, 3);
    const CRuzaGridRange area(1, 2, 2, 5);
    CRuzaGridMergedCells* merged = Merge(area);
    grid.AdjustLayout();
    Pump();
    // Scrolled until the area's top-left cell has left the list.
    for (int i = 0; i < 50 && Item(2, 1)->GetItemRect().bottom > grid.GetListRect().top; ++i)
        grid.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    // The scroll loop stops after 50 steps at the latest, so these two checks confirm that it got
    // there: row 2 is above the list while row 5 still reaches into it.
    ASSERT_LT(Item(2, 1)->GetItemRect().bottom, grid.GetListRect().top);
    ASSERT_GT(Item(5, 1)->GetItemRect().bottom, grid.GetListRect().top);
    Repaint();
    EXPECT_EQ(merged->GetRect(), Union(2, 1, 5, 2));
    const auto draws = DrawsIn(area);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].first, Item(2, 1)) << "the value of the top-left cell, out of view";
    EXPECT_EQ(draws[0].second, merged->GetRect());
}

TEST_F(GridMergedTest, UnderFrozenColumnsAnAreaLeftOfTheEdgeIsNotDrawn) {
    Refill(6, -1);
    // Columns 1 and 2 take 300 pixels together, which must all pass under the 150 pixel frozen
    // column; the wide last column leaves room to scroll that far.
    for (int c = 0; c < 4; ++c) grid.GetColumnsInfo().SetColumnWidth(c, c < 3 ? 150 : 400);
    grid.GetColumnsInfo().SetFrozenColumns(1);
    const CRuzaGridRange area(1, 1, 2, 2);
    Merge(area);
    grid.AdjustLayout();
    Repaint();
    // Without this check the empty result at the end could just mean that the area is never drawn.
    ASSERT_EQ(DrawsIn(area).size(), 1u) << "drawn while in view";
    // Scrolled right until the area lies wholly under the frozen column.
    for (int i = 0; i < 200 && Item(1, 2)->GetItemRect().right > grid.GetListRect().left + 150; ++i)
        grid.SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    ASSERT_LE(Item(1, 2)->GetItemRect().right, grid.GetListRect().left + 150);
    Repaint();
    EXPECT_TRUE(DrawsIn(area).empty());
}

TEST_F(GridMergedTest, AClickInsideAnAreaSelectsAllOfIt) {
    Refill(6, 2);
    Merge(CRuzaGridRange(1, 1, 2, 3));
    grid.AdjustLayout();
    Pump();
    Click(At(3, 2));
    // At takes row and column, the tuple left, top, right, bottom: a click on row 3, column 2, the
    // area's last cell, selects columns 1 to 2 of rows 1 to 3.
    EXPECT_EQ(gridtest::RangesOf(grid), (std::set<gridtest::RangeTuple>{{1, 1, 2, 3}}));
    // The clicked cells alone, (3, 2) and (4, 0), would span rows 3 to 4; the expected range
    // starts at row 1 because the whole area stays included.
    ShiftClick(At(4, 0));
    EXPECT_EQ(gridtest::RangesOf(grid), (std::set<gridtest::RangeTuple>{{0, 1, 2, 4}}));
}

}  // namespace
}  // namespace gridxfer
