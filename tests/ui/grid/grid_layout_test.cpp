// Row layout: rectangles for the scroll position, items packed left,
// hidden rows, frozen columns while scrolling, and the row page cache.
#include "GridTestSupport.h"

#include "ui/grid/RuzaGridCache.h"
#include "tests/ui/grid/GridTestPeer.h"

using namespace gridtest;

namespace {

class CLayoutGrid : public CRuzaGridCtrl {
public:
    CLayoutGrid() {
        SetRowHeight(20);
        GridPeer::SetLargeRowHeight(*this, 24);
        GridPeer::SetListRect(*this, CRect(0, 0, 300, 200));
        for (int i = 0; i < 3; ++i) InsertColumn(i, _T("c"), 50 + 10 * i);
        GetColumnsInfo().SetOwnerList(this);
        GetColumnsInfo().RecalcAutoSizeWidths(GetListRect().Width(), -1);
    }
};

}  // namespace

TEST(GridRowLayout, RowsAndItemsTakeTheirRectangles) {
    CLayoutGrid grid;
    CRuzaGridRow* full = RowOf({I4(0), I4(1), I4(2)});
    CRuzaGridRow* shortRow = RowOf({I4(0)});
    CRuzaGridRow* tall = RowOf({I4(0), I4(1), I4(2)});
    tall->SetLinesNumber(2);
    grid.AddRow(full, FALSE);
    grid.AddRow(shortRow, FALSE);
    grid.AddRow(tall, FALSE);
    grid.ReposRows();

    EXPECT_EQ(full->GetRowId(), 0);
    EXPECT_EQ(full->GetRect(), CRect(0, -1, 180, 19));
    EXPECT_EQ(full->GetItem(0)->GetItemRect(), CRect(0, -1, 49, 19));
    EXPECT_EQ(full->GetItem(1)->GetItemRect(), CRect(50, -1, 109, 19));
    EXPECT_EQ(full->GetItem(2)->GetItemRect(), CRect(110, -1, 179, 19));
    EXPECT_EQ(shortRow->GetRect(), CRect(0, 19, 180, 39));
    EXPECT_EQ(tall->GetRect(), CRect(0, 39, 180, 79));
    EXPECT_EQ(tall->GetItem(2)->GetItemRect().Height(), 40);

    // A row with fewer items packs them to the left: a column whose item
    // is missing takes no space in that row.
    grid.GetColumnsInfo().MoveColumn(0, 2);
    GridPeer::SetRebuildTerminalItems(grid, TRUE);
    grid.ReposRows();
    EXPECT_EQ(shortRow->GetItem(0)->GetItemRect().left, 0);
    EXPECT_EQ(full->GetItem(0)->GetItemRect().left, 70);
}

TEST(GridRowLayout, ACollapsedAwayRowTakesANumberAndNoRectangle) {
    CLayoutGrid grid;
    CRuzaGridRow* group = RowOf({I4(0)});
    group->SetGroup(TRUE);
    grid.AddRow(group, FALSE);
    CRuzaGridRow* sub = RowOf({I4(1), I4(2)});
    ASSERT_TRUE(group->AddSubItem(sub, FALSE));
    CRuzaGridRow* after = RowOf({I4(3)});
    grid.AddRow(after, FALSE);
    grid.ReposRows();
    const CRect itemBefore = sub->GetItem(1)->GetItemRect();
    EXPECT_FALSE(itemBefore.IsRectEmpty());

    group->SetExpandedFlag(FALSE);
    grid.ReposRows();
    EXPECT_EQ(sub->GetRowId(), 1);
    EXPECT_TRUE(sub->GetRect().IsRectEmpty());
    EXPECT_EQ(sub->GetItem(1)->GetItemRect(), itemBefore);
    EXPECT_EQ(after->GetRowId(), 2);
    EXPECT_EQ(after->GetRect().top, group->GetRect().bottom);
    EXPECT_EQ(group->GetRect().Height(), 24) << "a group row is as tall as the large row height";
}

namespace {

// Hierarchy levels 7 pixels apart.
class CLevelsGrid : public CLayoutGrid {
public:
    int GetHierarchyLevelOffset() const override { return 7; }
};

}  // namespace

TEST(GridRowLayout, AFlatSortedViewShowsEveryRowWithoutIndent) {
    CLevelsGrid grid;
    CRuzaGridRow* group = RowOf({I4(0)});
    group->SetGroup(TRUE);
    grid.AddRow(group, FALSE);
    CRuzaGridRow* sub = RowOf({I4(1)});
    ASSERT_TRUE(group->AddSubItem(sub, FALSE));
    grid.ReposRows();
    EXPECT_EQ(sub->GetItem(0)->GetItemRect().left - group->GetItem(0)->GetItemRect().left, 7)
        << "under its group: one level in";

    // Sorted and not grouped: the row under a collapsed group is laid out,
    // at the group's own indent.
    group->SetExpandedFlag(FALSE);
    grid.GetColumnsInfo().SetSortColumn(0, TRUE, FALSE);
    ASSERT_TRUE(grid.IsSorting());
    GridPeer::SetRebuildTerminalItems(grid, TRUE);
    grid.ReposRows();
    ASSERT_FALSE(sub->GetRect().IsRectEmpty());
    EXPECT_EQ(sub->GetItem(0)->GetItemRect().left, group->GetItem(0)->GetItemRect().left);
}

TEST(GridRowLayout, FrozenItemsStayWhileTheRowsScrollSideways) {
    CLayoutGrid grid;
    grid.GetColumnsInfo().SetFrozenColumns(1);
    CRuzaGridRow* row = RowOf({I4(0), I4(1), I4(2)});
    grid.AddRow(row, FALSE);
    grid.ReposRows();
    const CRect frozen = row->GetItem(0)->GetItemRect();
    const CRect moving = row->GetItem(1)->GetItemRect();
    const CRect rowRect = row->GetRect();

    grid.ShiftItems(-30, 0);
    EXPECT_EQ(row->GetItem(0)->GetItemRect(), frozen);
    EXPECT_EQ(row->GetItem(1)->GetItemRect(), CRect(moving.left - 30, moving.top, moving.right - 30, moving.bottom));
    EXPECT_EQ(row->GetRect().left, rowRect.left - 30);

    grid.ShiftItems(0, 15);
    EXPECT_EQ(row->GetItem(0)->GetItemRect().top, frozen.top + 15);

    // Scrolled: the frozen column's item is laid out at the list edge, the
    // others moved by the scroll.
    GridPeer::SetHorzScrollOffset(grid, 40);
    grid.ReposRows();
    EXPECT_EQ(row->GetItem(0)->GetItemRect().left, 0);
    EXPECT_EQ(row->GetItem(1)->GetItemRect().left, 50 - 40);
    // A click on a scrolled item under the frozen column does not reach it.
    row->GetItem(1)->SetItemRect(CRect(-20, 0, 30, 20));
    EXPECT_EQ(row->GetItem(1)->HitTest(CPoint(10, 5)), nullptr);
    EXPECT_EQ(row->GetItem(1)->HitTest(CPoint(60, 5)), nullptr);
}

namespace {

// An item that records the rectangles it had before each move.
class CMovedItem : public CRuzaGridItem {
public:
    explicit CMovedItem(const VARIANT& v) : CRuzaGridItem(v) {}
    void OnPosSizeChanged(CRect rectOld) override { before.push_back(rectOld); }
    std::vector<CRect> before;
};

// A row 10 pixels narrower than laid out, whose second item starts 2
// pixels further right, recording its rectangles before each change.
class CAdjustedRow : public CRuzaGridRow {
public:
    void AdjustRowRect(CRect& rect) override { rect.right -= 10; }
    void AdjustItemRect(CRect& rect, CRuzaGridItem* pItem) override {
        if (pItem == GetItem(1)) rect.left += 2;
    }
    void OnRectChanged(CRect rectOld) override { before.push_back(rectOld); }
    std::vector<CRect> before;
};

}  // namespace

TEST(GridRowLayout, ARowAndItsItemsHearOfEachChangeWithTheirFormerRectangles) {
    CLayoutGrid grid;
    CRuzaGridRow* group = RowOf({I4(0)});
    group->SetGroup(TRUE);
    grid.AddRow(group, FALSE);
    CAdjustedRow* row = new CAdjustedRow;
    CMovedItem* items[3];
    for (int i = 0; i < 3; ++i) row->AddItem(items[i] = new CMovedItem(I4(i)));
    ASSERT_TRUE(group->AddSubItem(row, FALSE));
    grid.ReposRows();

    // Laid out: the row's own changes, and the last item cut at the
    // narrowed row.
    const CRect rowRect = row->GetRect();
    EXPECT_EQ(rowRect, CRect(0, 23, 170, 43));
    EXPECT_EQ(items[0]->GetItemRect(), CRect(0, 23, 49, 43));
    EXPECT_EQ(items[1]->GetItemRect(), CRect(52, 23, 109, 43));
    EXPECT_EQ(items[2]->GetItemRect(), CRect(110, 23, 170, 43));
    EXPECT_EQ(row->before, (std::vector<CRect>{CRect(0, 0, 0, 0)}));
    EXPECT_EQ(items[1]->before, (std::vector<CRect>{CRect(0, 0, 0, 0)}));

    // Moved sideways: each hears of its rectangle before the move.
    const CRect item1 = items[1]->GetItemRect();
    grid.ShiftItems(-30, 0);
    EXPECT_EQ(row->before.back(), rowRect);
    EXPECT_EQ(items[1]->before.back(), item1);
    EXPECT_EQ(items[1]->GetItemRect(), CRect(22, 23, 79, 43));

    // Collapsed away: the row hears of it too; its items are not moved.
    const CRect shifted = row->GetRect();
    const size_t nItemCalls = items[1]->before.size();
    group->SetExpandedFlag(FALSE);
    grid.ReposRows();
    EXPECT_TRUE(row->GetRect().IsRectEmpty());
    EXPECT_EQ(row->before.back(), shifted);
    EXPECT_EQ(items[1]->before.size(), nItemCalls);
}

TEST(GridRowCache, PagesReachBackToTheirNeighbours) {
    CRuzaGridCache cache;
    EXPECT_FALSE(cache.Add(-1, NULL));
    CRuzaGridRow* a = new CRuzaGridRow;
    CRuzaGridRow* b = new CRuzaGridRow;
    ASSERT_TRUE(cache.Add(200, a));
    ASSERT_TRUE(cache.Add(100, b));
    ASSERT_EQ(cache.GetPageCount(), 2);
    const CRuzaGridCachePageInfo& first = cache.GetPages().GetHead();
    const CRuzaGridCachePageInfo& second = cache.GetPages().GetTail();
    EXPECT_EQ(first.nFirst, 200);
    EXPECT_EQ(first.nSize, 150);
    EXPECT_EQ(second.nFirst, 50);
    EXPECT_EQ(second.nSize, 150);
    EXPECT_EQ(cache.Lookup(100), b);
    EXPECT_EQ(cache.Lookup(120), nullptr);
    EXPECT_EQ(cache.Lookup(10), nullptr);

    // Six pages without repeats drop the oldest unused one.
    for (int page = 0; page < 6; ++page) cache.Add(1000 + page * 150, new CRuzaGridRow);
    EXPECT_EQ(cache.GetPageCount(), CRuzaGridCache::kMaxPages);
    cache.RemoveAll();
    EXPECT_EQ(cache.GetPageCount(), 0);
}
