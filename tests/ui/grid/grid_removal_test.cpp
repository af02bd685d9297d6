// Removing rows and replacing items leaves the grid holding nothing freed:
// rows collected once with their descendants, the display list left at
// once, every pointer to a removed row or item cleared, an edit ended before
// its item goes, and removals from a notification handler or while a row
// paints.
#include "GridWindowSupport.h"

#include "afx/editctrl.h"
#include "ui/grid/RuzaGridMergedCells.h"
#include "tests/ui/grid/GridTestPeer.h"

using namespace gridwnd;
using gridtest::I4;

namespace {

class GridRemoval : public ::testing::Test {
protected:
    void SetUp() override {
        CreateIn(grid, owner, CRect(0, 0, 300, 300));
        AddColumns(grid, 2);
    }
    void TearDown() override { grid.DestroyWindow(); }
    BOOL Holds(CRuzaGridRow* row) { return grid.GetRows().Find(row) != NULL; }

    COwnerWnd owner;
    CTestGrid grid;
};

// An item that removes its own row the first time it is painted.
class CSelfRemovingItem : public CRuzaGridItem {
public:
    explicit CSelfRemovingItem(int* pnRemoved) : CRuzaGridItem(I4(7)), m_pnRemoved(pnRemoved) {}
    void OnDrawValue(CDC* pDC, CRect rect) override {
        CRuzaGridCtrl* grid = GetOwnerList();
        if (grid != NULL && grid->RemoveRow(GetOwnerRow(), FALSE)) {
            ++*m_pnRemoved;
            return;  // this item is gone
        }
        CRuzaGridItem::OnDrawValue(pDC, rect);
    }

private:
    int* m_pnRemoved;
};

// An in-place edit that tells when its window went.
class CWatchedEdit : public CEdit {
public:
    explicit CWatchedEdit(BOOL* pbDestroyed) : m_pbDestroyed(pbDestroyed) {}

protected:
    void PostNcDestroy() override { *m_pbDestroyed = TRUE; }

private:
    BOOL* m_pbDestroyed;
};

}  // namespace

TEST_F(GridRemoval, RowsAreCollectedOnceWithTheirDescendants) {
    CRuzaGridRow* group = new CRuzaGridRow(CString(_T("g")));
    grid.AddRow(group, FALSE);
    CRuzaGridRow* child = NumberRow(2);
    ASSERT_TRUE(group->AddSubItem(child, FALSE));
    CRuzaGridRow* inner = new CRuzaGridRow(CString(_T("inner")));
    ASSERT_TRUE(group->AddSubItem(inner, FALSE));
    CRuzaGridRow* grandChild = NumberRow(2);
    ASSERT_TRUE(inner->AddSubItem(grandChild, FALSE));
    CRuzaGridRow* last = NumberRow(2);
    grid.AddRow(last, FALSE);
    grid.AdjustLayout();
    // A row inserted without a layout: two rows now answer to id 0, so a
    // descendant's id is no list position.
    CRuzaGridRow* first = NumberRow(2);
    grid.InsertRowBefore(0, first, FALSE);

    CList<POSITION, POSITION> positions;
    CRuzaGridRowList rows;
    grid.CollectRowForRemoval(1, positions, rows);  // the group, its child, inner and grand-child
    grid.CollectRowForRemoval(3, positions, rows);  // inner again, met under the group
    EXPECT_EQ(grid.RemoveRows(positions, rows), 4);
    EXPECT_EQ(grid.GetRowCount(), 2);
    EXPECT_TRUE(Holds(first));
    EXPECT_TRUE(Holds(last));
    EXPECT_EQ(last->GetParent(), nullptr);
}

TEST_F(GridRemoval, ADeletedRowLeavesTheDisplayListAtOnce) {
    AddRows(grid, 10, 2);
    grid.SetSortColumn(1, FALSE);
    ASSERT_EQ(grid.GetTerminalRows().GetCount(), 10);
    CRuzaGridRow* row = grid.GetRow(4);
    ASSERT_TRUE(grid.RemoveRow(row, FALSE));
    EXPECT_EQ(grid.GetTerminalRows().GetCount(), 9);
    EXPECT_EQ(grid.GetTerminalRows().Find(row), nullptr);
    // Painting and a second removal before the next layout meet only live
    // rows.
    { Painted page(grid); }
    EXPECT_TRUE(grid.RemoveRow(grid.GetTerminalRows().GetHead(), FALSE));
    EXPECT_EQ(grid.GetRowCount(), 8);
}

TEST_F(GridRemoval, NoPointerIsLeftOnARemovedRowOrItsItems) {
    AddRows(grid, 3, 2);
    grid.AdjustLayout();
    CRuzaGridRow* row = grid.GetRow(1);
    CRuzaGridItem* item = row->GetItem(1);
    GridPeer::SetSelRow(grid, row);
    GridPeer::SetSelItem(grid, item);
    GridPeer::SetLastSelRow(grid, row);
    GridPeer::SetLastSelItem(grid, row->GetItem(0));
    GridPeer::SetSelectingItem(grid, item);
    GridPeer::GetEditNotification(grid).pItem = item;
    GridPeer::GetMergedToDraw(grid).AddTail(item);
    GridPeer::GetMergedToUpdate(grid).AddTail(item);
    ASSERT_TRUE(grid.RemoveRow(row, FALSE));
    EXPECT_EQ(GridPeer::GetSelRow(grid), nullptr);
    EXPECT_EQ(grid.GetSelItem(), nullptr);
    EXPECT_EQ(GridPeer::GetLastSelRow(grid), nullptr);
    EXPECT_EQ(GridPeer::GetLastSelItem(grid), nullptr);
    EXPECT_EQ(GridPeer::GetSelectingItem(grid), nullptr);
    EXPECT_EQ(GridPeer::GetEditNotification(grid).pItem, nullptr);
    EXPECT_TRUE(GridPeer::GetMergedToDraw(grid).IsEmpty());
    EXPECT_TRUE(GridPeer::GetMergedToUpdate(grid).IsEmpty());
    EXPECT_EQ(grid.GetCurSel(), nullptr);
}

TEST_F(GridRemoval, ReplacingAnEditedItemEndsTheEditFirst) {
    AddRows(grid, 2, 2);
    grid.AdjustLayout();
    CRuzaGridRow* row = grid.GetRow(0);
    CRuzaGridItem* old = row->GetItem(1);
    // The item edits in an edit control of the grid, which holds the
    // capture.
    BOOL bEditDestroyed = FALSE;
    CEdit* edit = new CWatchedEdit(&bEditDestroyed);
    ASSERT_TRUE(edit->Create(WS_CHILD | WS_VISIBLE, old->GetItemRect(), &grid, 500));
    old->SetEditWnd(edit);
    old->SetInPlaceEditing(TRUE);
    row->SetInPlaceEditing(TRUE);
    GridPeer::SetSelItem(grid, old);
    GridPeer::SetLastSelItem(grid, old);
    GridPeer::GetEditNotification(grid).pItem = old;
    grid.SetCapture();

    CRuzaGridItem* replacement = new CRuzaGridItem(I4(99));
    ASSERT_TRUE(row->ReplaceItem(1, replacement, FALSE, TRUE));
    EXPECT_TRUE(bEditDestroyed);
    EXPECT_FALSE(row->IsInPlaceEditing());
    EXPECT_NE(::GetCapture(), grid.GetSafeHwnd());
    EXPECT_EQ(grid.GetSelItem(), replacement) << "the current cell stays current";
    EXPECT_EQ(GridPeer::GetLastSelItem(grid), nullptr);
    EXPECT_EQ(GridPeer::GetEditNotification(grid).pItem, nullptr) << "the posted end of the edit names no freed item";
    PumpQueue();
}

TEST_F(GridRemoval, RowsRemovedFromAChangeNotification) {
    AddRows(grid, 5, 2);
    grid.AdjustLayout();
    owner.handler = [this](UINT message, WPARAM, LPARAM lParam) -> LRESULT {
        if (message == RUZA_GRID_ITEM_CHANGED) {
            const RUZA_GRID_NOTIFICATION* record = (const RUZA_GRID_NOTIFICATION*)lParam;
            grid.RemoveRow(grid.GetRow(record->nRow), TRUE);
        }
        return 0;
    };
    CRuzaGridItem* item = grid.GetRow(2)->GetItem(0);
    item->OnItemChanged();  // the handler deletes the item's row
    EXPECT_EQ(grid.GetRowCount(), 4);

    // A reset notifies last; the handler empties the grid.
    owner.handler = [this](UINT message, WPARAM, LPARAM) -> LRESULT {
        if (message == RUZA_GRID_ITEM_CHANGED) grid.RemoveAll();
        return 0;
    };
    grid.AdjustLayout();
    EXPECT_TRUE(grid.GetRow(1)->GetItem(1)->Reset(FALSE));
    EXPECT_EQ(grid.GetRowCount(), 0);
    PumpQueue();
    EXPECT_EQ(grid.AddRow(NumberRow(2), TRUE), 0);
}

TEST_F(GridRemoval, ARowRemovedWhilePaintingStopsThePass) {
    AddRows(grid, 3, 2);
    int nRemoved = 0;
    CRuzaGridRow* row = new CRuzaGridRow;
    row->AddItem(new CSelfRemovingItem(&nRemoved));
    row->AddItem(new CRuzaGridItem(I4(1)));
    grid.AddRow(row, FALSE);
    AddRows(grid, 3, 2);
    grid.AdjustLayout();
    grid.ValidateRect(NULL);
    { Painted page(grid); }
    EXPECT_EQ(nRemoved, 1);
    EXPECT_EQ(grid.GetRowCount(), 6);
    EXPECT_TRUE(::GetUpdateRect(grid.GetSafeHwnd(), NULL, FALSE)) << "painted again after the layout";
    PumpQueue();
    { Painted page(grid); }
}

TEST_F(GridRemoval, RemoveAllFreesGroupsAndRows) {
    AddRows(grid, 12, 2);
    grid.SetGroupByBox(TRUE);
    grid.InsertGroupColumn(0, 0);
    grid.AdjustLayout();
    ASSERT_GT(GridPeer::GetAutoGroups(grid).GetCount(), 0);
    GridPeer::SetSelRow(grid, GridPeer::GetAutoGroups(grid).GetHead());
    grid.RemoveAll();
    EXPECT_EQ(grid.GetRowCount(TRUE), 0);
    EXPECT_EQ(grid.GetRow(0), nullptr);
    EXPECT_EQ(GridPeer::GetSelRow(grid), nullptr);
    { Painted page(grid); }
    EXPECT_EQ(grid.AddRow(NumberRow(2), TRUE), 0);
    PumpQueue();
    EXPECT_EQ(grid.GetRowCount(TRUE), 2) << "the row and its new group";
}
