// Rows: the hierarchy of sub-rows created and deleted in every order, the
// grid's row operations, line counts, the archive record and caption rows.
#include "GridTestSupport.h"

#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/grid/RuzaGridCaptionRow.h"
#include "tests/ui/grid/GridTestPeer.h"

#include <algorithm>
#include <array>
#include <set>

using namespace gridtest;

namespace {

// Every link of the remaining rows points at a remaining row, both ways.
void ExpectConsistent(const std::set<CRuzaGridRow*>& alive) {
    // The rows are read through their own pointers, so the set must hold rows that still exist: a
    // row that was deleted has to be erased from it before this is called.
    for (CRuzaGridRow* row : alive) {
        if (row->GetParent() != NULL) {
            EXPECT_TRUE(alive.count(row->GetParent()));
            EXPECT_NE(row->GetParent()->GetSubRows().Find(row), nullptr);
        }
        for (POSITION pos = row->GetSubRows().GetHeadPosition(); pos != NULL;) {
            CRuzaGridRow* sub = row->GetSubRows().GetNext(pos);
            EXPECT_TRUE(alive.count(sub));
            EXPECT_EQ(sub->GetParent(), row);
        }
    }
}

// Counts the calls of OnExpand in place of the base handling, so a test can tell an Expand that
// took effect from one that was ignored.
class CExpandProbe : public CRuzaGridRow {
public:
    int expands = 0;
    void OnExpand(BOOL) override { ++expands; }
};

}  // namespace

// Row 0 is the outer group with sub-rows 1 and 2, and row 1 is a group itself that holds row 3.
// Whatever order the four go in, the links of the rows still left, the row count and the grid's
// extra height must stay right.
TEST(GridRowHierarchy, RowsWithSubRowsDeletedInEveryOrderThroughTheGrid) {
    // next_permutation goes upward and returns false once it wraps round, so the loop has to start
    // from the sorted order to reach all 24 orders.
    std::array<int, 4> order = {0, 1, 2, 3};
    do {
        CRuzaGridCtrl grid;
        std::array<CRuzaGridRow*, 4> rows;
        for (CRuzaGridRow*& row : rows) row = RowOf({I4(0)});
        rows[0]->SetGroup(TRUE);
        rows[1]->SetGroup(TRUE);
        // Two lines are one more than normal, which gives the extra height of 1 below. The count
        // is set while the row stands alone, so AddSubItem has to carry it into both the group and
        // the grid.
        rows[1]->SetLinesNumber(2);
        // Just the outer group is added by hand. The other three enter the grid through
        // AddSubItem, which is why all four can be taken out with RemoveRow later.
        grid.AddRow(rows[0], FALSE);
        ASSERT_TRUE(rows[0]->AddSubItem(rows[1], FALSE));
        ASSERT_TRUE(rows[0]->AddSubItem(rows[2], FALSE));
        ASSERT_TRUE(rows[1]->AddSubItem(rows[3], FALSE));
        // TRUE counts the whole tree: rows 1 and 2 directly and row 3 through row 1.
        EXPECT_EQ(rows[0]->GetSubItemsCount(TRUE), 3);
        EXPECT_EQ(rows[0]->GetMultiLineSubRowCount(), 1);
        EXPECT_EQ(GridPeer::GetTotalExtraHeight(grid), 1);
        std::set<CRuzaGridRow*> alive(rows.begin(), rows.end());
        for (int i : order) {
            // Removing a group must take out that row alone. In the order 0, 1, 2, 3 the rows 1 to
            // 3 have to remain in the grid after the first step, with no link left to row 0, or
            // the next removals would fail.
            ASSERT_TRUE(grid.RemoveRow(rows[i], FALSE));
            // The pointer serves as a key here and is not followed, since the row may be gone.
            alive.erase(rows[i]);
            ExpectConsistent(alive);
        }
        EXPECT_EQ(grid.GetRowCount(), 0);
        // The extra line of row 1 has to leave the total in each order, also when its group was
        // removed before it.
        EXPECT_EQ(GridPeer::GetTotalExtraHeight(grid), 0);
    } while (std::next_permutation(order.begin(), order.end()));
}

// The same tree and the same 24 orders, but with plain delete and no grid to do the unlinking. The
// destructor itself has to take the row off its parent's list and clear the parent of its
// sub-rows, without deleting them, as the test deletes each row itself.
TEST(GridRowHierarchy, RowsWithSubRowsDeletedInEveryOrderOutsideAGrid) {
    std::array<int, 4> order = {0, 1, 2, 3};
    do {
        std::array<CRuzaGridRow*, 4> rows;
        for (CRuzaGridRow*& row : rows) row = new CRuzaGridRow(0, 0);
        rows[0]->SetGroup(TRUE);
        rows[1]->SetGroup(TRUE);
        ASSERT_TRUE(rows[0]->AddSubItem(rows[1], FALSE));
        ASSERT_TRUE(rows[0]->AddSubItem(rows[2], FALSE));
        ASSERT_TRUE(rows[1]->AddSubItem(rows[3], FALSE));
        std::set<CRuzaGridRow*> alive(rows.begin(), rows.end());
        for (int i : order) {
            delete rows[i];
            alive.erase(rows[i]);
            ExpectConsistent(alive);
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(GridRowHierarchy, ARowMovedToAnotherGroupLeavesTheFirst) {
    // Rows built from a name accept sub-rows without a SetGroup call, unlike the default-built row
    // further down.
    CRuzaGridRow a(CString(_T("a"))), b(CString(_T("b")));
    CRuzaGridRow* sub = new CRuzaGridRow;
    ASSERT_TRUE(a.AddSubItem(sub, FALSE));
    // The row is still linked to the first group at this point, so AddSubItem has to unlink it
    // there before it joins the second; otherwise both groups would list it.
    ASSERT_TRUE(b.AddSubItem(sub, FALSE));
    EXPECT_EQ(a.GetSubItemsCount(), 0);
    EXPECT_EQ(sub->GetParent(), &b);
    // Deleted while its group is still alive, so that the destructor can be seen to take the row
    // off the group's list.
    delete sub;
    EXPECT_EQ(b.GetSubItemsCount(), 0);
    // A row is not its own descendant.
    EXPECT_FALSE(a.AddSubItem(&a, FALSE));
    // A default-built row is not a group and refuses a sub-row. The refusal must leave the other
    // row without a parent.
    CRuzaGridRow plain;
    CRuzaGridRow other;
    EXPECT_FALSE(plain.AddSubItem(&other, FALSE));
    EXPECT_EQ(other.GetParent(), nullptr);
}

// A sub-row of a row in a grid has to enter that grid too. When the grid refuses it, the link to
// the group must not remain either, so the row ends up in neither list.
TEST(GridRowHierarchy, ASubRowTheGridRefusesStaysWithTheCaller) {
    CRuzaGridCtrl grid;
    CRuzaGridRow* group = RowOf({I4(0)});
    group->SetGroup(TRUE);
    grid.AddRow(group, FALSE);
    // Set after the group is in the grid, so that the sub-row alone meets the refusal.
    GridPeer::SetVirtualModeFlag(grid, TRUE);
    CRuzaGridRow* sub = RowOf({I4(1)});
    EXPECT_FALSE(group->AddSubItem(sub, FALSE));
    EXPECT_EQ(sub->GetParent(), nullptr);
    EXPECT_EQ(group->GetSubItemsCount(), 0);
    EXPECT_EQ(sub->GetOwnerList(), nullptr);
    GridPeer::SetVirtualModeFlag(grid, FALSE);
    // Neither the group nor the grid took the row over, so it still belongs to the test.
    delete sub;
}

TEST(GridRowHierarchy, SubRowsGoAfterTheGroupsLastDescendantAndAreFoundById) {
    CRuzaGridCtrl grid;
    CRuzaGridRow* group = RowOf({I4(0)});
    group->SetGroup(TRUE);
    grid.AddRow(group, FALSE);
    CRuzaGridRow* inner = RowOf({I4(1)});
    inner->SetGroup(TRUE);
    ASSERT_TRUE(group->AddSubItem(inner, FALSE));
    CRuzaGridRow* deep = RowOf({I4(2)});
    ASSERT_TRUE(inner->AddSubItem(deep, FALSE));
    CRuzaGridRow* after = RowOf({I4(9)});
    grid.AddRow(after, FALSE);
    // Added to the group when the row with 9 is already in the grid, yet it has to stand before
    // it: a new sub-row goes behind the group's last descendant, here the one with 2, and not at
    // the end of the grid's list.
    CRuzaGridRow* last = RowOf({I4(3)});
    ASSERT_TRUE(group->AddSubItem(last, FALSE));

    std::vector<CRuzaGridRow*> listed;
    for (POSITION pos = grid.GetRows().GetHeadPosition(); pos != NULL;) listed.push_back(grid.GetRows().GetNext(pos));
    EXPECT_EQ(listed, (std::vector<CRuzaGridRow*>{group, inner, deep, last, after}));

    // Ids follow the list order, 0 for the group up to 4 for the row after it, so the lookups
    // below have known answers without a layout.
    int id = 0;
    for (CRuzaGridRow* row : listed) row->SetRowId(id++);
    // The search goes deeper than the direct sub-rows, as id 2 sits two levels down. The group's
    // own id 0 is not found, because a row is not its own sub-item.
    EXPECT_EQ(group->FindSubItemById(2), deep);
    EXPECT_EQ(group->FindSubItemById(0), nullptr);
    EXPECT_EQ(grid.GetRow(2), deep);
    EXPECT_EQ(grid.GetRow(4), after);
    EXPECT_EQ(grid.GetRow(5), nullptr);
    // The level is the number of parents above the row: the inner group and the outer one.
    EXPECT_EQ(deep->GetHierarchyLevel(), 2);
    EXPECT_TRUE(group->IsSubItem(deep));
}

TEST(GridRowOperations, AddInsertRemoveAndCount) {
    CRuzaGridCtrl grid;
    EXPECT_EQ(grid.AddRow(RowOf({I4(0)}), TRUE), 0);
    EXPECT_EQ(grid.AddRow(RowOf({I4(1)}), TRUE), 1);
    EXPECT_FALSE(GridPeer::IsAdjustLayoutPosted(grid)) << "no window: nothing is posted";
    // The list holds 0, 1 here, and inserting before index 1 makes it 0, 2, 1. Index 9 names no
    // row: InsertRowBefore then falls back to the head and returns 0, while InsertRowAfter falls
    // back to the tail and returns 4 as the fifth row.
    EXPECT_EQ(grid.InsertRowBefore(1, RowOf({I4(2)}), FALSE), 1);
    EXPECT_EQ(grid.InsertRowBefore(9, RowOf({I4(3)}), FALSE), 0);
    EXPECT_EQ(grid.InsertRowAfter(9, RowOf({I4(4)}), FALSE), 4);
    EXPECT_EQ(grid.GetRowCount(), 5);
    EXPECT_FALSE(grid.RemoveRow(NULL));
    grid.RemoveAll();
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_EQ(grid.AddRow(RowOf({I4(5)}), FALSE), 0);

    EXPECT_EQ(grid.InsertColumn(0, _T("A"), 50), 0);
    // Columns have no such fallback: with one column in place, index 5 is refused with -1, while
    // index 1 appends.
    EXPECT_EQ(grid.InsertColumn(5, _T("B"), 50), -1);
    EXPECT_EQ(grid.InsertColumn(1, _T("B"), 50), 1);
    EXPECT_EQ(grid.GetColumnCount(), 2);
}

TEST(GridRowOperations, OneLayoutRequestIsPostedForManyRows) {
    CRuzaGridCtrl grid;
    // Declared after the grid and so destroyed before it, while the grid still exists.
    GridWindow window(grid);
    // The first call posts the message and raises the flag; the next two find it raised and post
    // nothing more.
    grid.AddRow(RowOf({I4(0)}), TRUE);
    grid.AddRow(RowOf({I4(1)}), TRUE);
    grid.AddRow(RowOf({I4(2)}), TRUE);
    EXPECT_TRUE(GridPeer::IsAdjustLayoutPosted(grid));
    int posted = 0;
    MSG msg;
    // The equal lower and upper bounds leave other messages in the queue, and PM_REMOVE lets the
    // loop come to an end. Dispatching runs the handler that lowers the flag checked below.
    while (::PeekMessage(&msg, grid.GetSafeHwnd(), RUZA_GRID_ADJUST_LAYOUT, RUZA_GRID_ADJUST_LAYOUT, PM_REMOVE)) {
        ++posted;
        ::DispatchMessage(&msg);
    }
    EXPECT_EQ(posted, 1);
    EXPECT_FALSE(GridPeer::IsAdjustLayoutPosted(grid));
    // Once the request is handled a new one must be possible. A flag left raised would hold back
    // later layouts.
    grid.AddRow(RowOf({I4(3)}), TRUE);
    EXPECT_TRUE(GridPeer::IsAdjustLayoutPosted(grid));
}

TEST(GridRowOperations, LinesAreCountedIntoTheGridAndOutAgain) {
    CRuzaGridCtrl grid;
    CRuzaGridRow* group = RowOf({I4(0)});
    group->SetGroup(TRUE);
    grid.AddRow(group, FALSE);
    CRuzaGridRow* tall = new CRuzaGridRow;
    // Three lines add two to the grid's extra height, but the group counts the row once, as one
    // multi-line sub-row.
    tall->SetLinesNumber(3);
    ASSERT_TRUE(group->AddSubItem(tall, FALSE));
    EXPECT_EQ(GridPeer::GetTotalExtraHeight(grid), 2);
    EXPECT_EQ(group->GetMultiLineSubRowCount(), 1);
    ASSERT_TRUE(grid.RemoveRow(tall, FALSE));
    EXPECT_EQ(GridPeer::GetTotalExtraHeight(grid), 0);
    EXPECT_EQ(group->GetMultiLineSubRowCount(), 0);
    EXPECT_EQ(group->GetSubItemsCount(), 0);
}

TEST(GridRowOperations, ReplacingTheCurrentItemMakesTheNewOneCurrent) {
    CRuzaGridCtrl grid;
    CRuzaGridRow* row = RowOf({I4(0), I4(1)});
    grid.AddRow(row, FALSE);
    GridPeer::SetSelItem(grid, row->GetItem(1));
    CRuzaGridItem* fresh = new CRuzaGridItem(I4(7));
    // The grid keeps a pointer to its current item, so the replacement has to redirect it;
    // otherwise it would go on pointing at the item that was replaced. The new item also has to
    // take over the column id and the owner row.
    EXPECT_TRUE(row->ReplaceItem(1, fresh));
    EXPECT_EQ(grid.GetSelItem(), fresh);
    EXPECT_EQ(fresh->GetColumnId(), 1);
    EXPECT_EQ(fresh->GetOwnerRow(), row);
    // The row has items 0 and 1, so index 2 is refused and the item stays with the caller, who
    // deletes it.
    CRuzaGridItem* stray = new CRuzaGridItem;
    EXPECT_FALSE(row->ReplaceItem(2, stray));
    delete stray;
    // A row that is not shown removes cleanly although it is current.
    GridPeer::SetSelRow(grid, row);
    EXPECT_TRUE(grid.RemoveRow(row, FALSE));
    EXPECT_EQ(GridPeer::GetSelRow(grid), nullptr);
    EXPECT_EQ(grid.GetSelItem(), nullptr);
}

TEST(GridRowOperations, ReplacingAnItemByItselfKeepsIt) {
    CRuzaGridCtrl grid;
    CRuzaGridRow* row = RowOf({I4(0), I4(1)});
    grid.AddRow(row, FALSE);
    CRuzaGridItem* item = row->GetItem(1);
    GridPeer::SetSelItem(grid, item);
    // Getting rid of the old item, as in a real replacement, would here destroy the one being put
    // in and leave the row and the grid with a dead pointer.
    EXPECT_TRUE(row->ReplaceItem(1, item));
    ASSERT_EQ(row->GetItem(1), item);
    EXPECT_EQ(item->GetLabel(), CString(_T("1"))) << "the item is whole";
    EXPECT_EQ(item->GetOwnerRow(), row);
    EXPECT_EQ(grid.GetSelItem(), item);
}

TEST(GridRowOperations, ExpandChangesNothingWithoutSubRows) {
    CExpandProbe row;
    row.SetGroup(TRUE);
    // A group without sub-rows has nothing to collapse: the state stays expanded and OnExpand is
    // not called.
    row.Expand(FALSE);
    EXPECT_EQ(row.expands, 0);
    EXPECT_TRUE(row.IsExpanded());
    CRuzaGridRow* sub = new CRuzaGridRow;
    ASSERT_TRUE(row.AddSubItem(sub, FALSE));
    // The row is expanded already, so this is no change and again brings no OnExpand.
    row.Expand(TRUE);
    EXPECT_EQ(row.expands, 0);
    row.Expand(FALSE);
    EXPECT_EQ(row.expands, 1);
    EXPECT_FALSE(row.IsExpanded());
    EXPECT_FALSE(sub->AreParentsExpanded());
    // A group does not delete its sub-rows outside a grid, so the test has to.
    delete sub;
}

TEST(GridRowRecord, SixValuesWithTheLineCountKeptToWhatARowShows) {
    CRuzaGridRow row(0, 0x0A0B0C0D);
    row.SetGroup(TRUE);
    row.AllowEdit(FALSE);
    row.SetFlags(CRuzaGridRow::kAutoGroup);
    row.SetLinesNumber(2);
    const std::vector<BYTE> bytes = Store([&](CArchive& ar) { row.WriteToArchive(ar); });
    const std::vector<BYTE> expected =
        Store([&](CArchive& ar) {
            // The casts fix the width of each value, as CArchive writes as many bytes as the type
            // has. Five four-byte values stand before the line count.
            ar << (DWORD)0x0A0B0C0D << (LONG)1 << (LONG)1 << (LONG)0 << CRuzaGridRow::kAutoGroup << (LONG)2;
        });
    EXPECT_EQ(bytes, expected);

    CRuzaGridRow read;
    Load(bytes, [&](CArchive& ar) { EXPECT_TRUE(read.ReadFromArchive(ar, FALSE)); });
    // Writing the row that was read must give the same bytes, which also covers the values that
    // have no check of their own.
    EXPECT_EQ(Store([&](CArchive& ar) { read.WriteToArchive(ar); }), bytes);

    CRuzaGridRow asked;
    // With TRUE the record is read but not taken over: the row keeps its single line and does not
    // become a group.
    Load(bytes, [&](CArchive& ar) { asked.ReadFromArchive(ar, TRUE); });
    EXPECT_EQ(asked.GetLinesNumber(), 1);
    EXPECT_FALSE(asked.IsGroup());

    // Zero, a negative count, the largest LONG and one past the limit all have to end up within 1
    // to kMaxLines.
    for (LONG lines : std::vector<LONG>{0, -5, 0x7FFFFFFF, (LONG)CRuzaGridRow::kMaxLines + 1}) {
        std::vector<BYTE> corrupt = bytes;
        // The line count starts at byte 5 * 4 = 20.
        std::memcpy(&corrupt[20], &lines, 4);
        CRuzaGridRow target;
        Load(corrupt, [&](CArchive& ar) { target.ReadFromArchive(ar, FALSE); });
        EXPECT_GE(target.GetLinesNumber(), 1) << lines;
        EXPECT_LE(target.GetLinesNumber(), CRuzaGridRow::kMaxLines) << lines;
    }
}

TEST(GridRowRecord, TheLineCountIsLeftOutOnlyForDataOfAnOlderKnownVersion) {
    // A row record and the value that follows it. Data of a version up to
    // 1.128 (0x18000) has no line count; a workspace that read no data
    // version (-1) has the records this program writes.
    CRuzaGridRow row;
    row.SetLinesNumber(3);
    const std::vector<BYTE> bytes = Store([&](CArchive& ar) {
        row.WriteToArchive(ar);
        // A marker behind the record: if the reader took one value too many or too few, the next
        // read would not give 77.
        ar << (LONG)77;
    });
    struct Case {
        const char* name;
        bool workspace;
        int major, minor;
        int lines;
    };
    // The limit lies between minor versions 1280 and 1281 of major version 1. Cases that expect 1
    // line are those where the count is not read and the row keeps its default.
    const Case cases[] = {
        {"no workspace", false, 0, 0, 3},
        {"no data version read", true, -1, -1, 3},
        {"version 1.0", true, 1, 0, 1},
        {"version 1.1280 (0x18000)", true, 1, 1280, 1},
        {"version 1.1281", true, 1, 1281, 3},
        {"version 21.0", true, 21, 0, 3},
    };
    // The workspace is global state, so it is kept with its auto-delete setting and put back at
    // the end for the tests that follow.
    CRuzaAppWorkspace* const pOld = GetAppWorkspace();
    const BOOL bOldAuto = IsAppWorkspaceAutoDeleted();
    for (const Case& c : cases) {
        SetAppWorkspace(nullptr);
        {
            // Lives for one case. The global pointer is set back to null before the end of the
            // block, so it does not outlive the object.
            CRuzaAppWorkspace workspace;
            if (c.workspace) {
                SetAppWorkspace(&workspace);
                workspace.m_nMajorVersion = c.major;
                workspace.m_nMinorVersion = c.minor;
            } else {
                SetAppWorkspace(nullptr);
            }
            CRuzaGridRow read;
            LONG next = 0;
            Load(bytes, [&](CArchive& ar) {
                EXPECT_TRUE(read.ReadFromArchive(ar, FALSE)) << c.name;
                // Where the reader leaves the line count alone, its 3 is still next in the archive
                // and has to be taken out before the 77 can be reached.
                if (c.lines == 1) ar >> next;  // the line count, unread
                ar >> next;
            });
            EXPECT_EQ(read.GetLinesNumber(), c.lines) << c.name;
            EXPECT_EQ(next, 77) << c.name << ": the value after the record";
            SetAppWorkspace(nullptr);
        }
    }
    SetAppWorkspace(pOld, bOldAuto);
}

TEST(GridCaptionRow, KeepsItsCaptionAndTakesNoEditing) {
    CRuzaGridCaptionRow caption(CString(_T("Results")), 3);
    EXPECT_FALSE(caption.IsGroup());
    EXPECT_FALSE(caption.CanSelect());
    EXPECT_FALSE(caption.OnEdit(NULL));
    EXPECT_FALSE(caption.PushChar('a'));
    EXPECT_EQ(caption.GetName(), CString(_T("Results")));

    // Written through a CObject pointer, the row is stored with its class, so the reader can
    // create a caption row without being told the type.
    const std::vector<BYTE> bytes = Store([&](CArchive& ar) { ar << static_cast<const CObject*>(&caption); });
    CRuzaGridRow* read = NULL;
    Load(bytes, [&](CArchive& ar) { ReadGridRowFromArchive(ar, read); });
    ASSERT_NE(read, nullptr);
    // Asserted, not just expected, because the casts below rely on it.
    ASSERT_TRUE(read->IsKindOf(RUNTIME_CLASS(CRuzaGridCaptionRow)));
    EXPECT_EQ(static_cast<CRuzaGridCaptionRow*>(read)->GetCaption(), CString(_T("Results")));
    EXPECT_EQ(read->GetData(), 3u);
    // The reader hands over a new row that the caller has to delete.
    delete read;

    CRuzaGridCaptionRow asked(CString(_T("kept")));
    const std::vector<BYTE> record = Store([&](CArchive& ar) { caption.WriteToArchive(ar); });
    // WriteToArchive stores the values without the class, so they are read straight into an
    // existing row. With TRUE that row keeps its own caption.
    Load(record, [&](CArchive& ar) { asked.ReadFromArchive(ar, TRUE); });
    EXPECT_EQ(asked.GetCaption(), CString(_T("kept")));
}

TEST(GridRowText, NamesAndItemsText) {
    CRuzaGridRow* row = RowOf({I4(1), I4(2)});
    EXPECT_EQ(row->GetItemsText(), CString(_T("1, 2")));
    // A row without a name has an empty one until it becomes a group, which then goes by the
    // default "Group".
    EXPECT_EQ(row->GetName(), CString());
    row->SetGroup(TRUE);
    EXPECT_EQ(row->GetName(), CString(_T("Group")));
    CRuzaGridRow empty;
    EXPECT_EQ(empty.GetItemsText(), CString(_T("There is no items in this row.")));
    delete row;
}

namespace {

// Hierarchy levels 7 pixels apart, narrower than the grid's buttons.
class CNarrowLevelsGrid : public CRuzaGridCtrl {
public:
    int GetHierarchyLevelOffset() const override { return 7; }
};

}  // namespace

TEST(GridRowText, AGroupsNameStartsPastItsLevelsAndItsExpandBox) {
    CNarrowLevelsGrid grid;
    grid.InsertColumn(0, _T("c"), 200);
    CRuzaGridRow* top = RowOf({I4(0)});
    top->SetGroup(TRUE);
    grid.AddRow(top, FALSE);
    CRuzaGridRow* inner = RowOf({I4(1)});
    inner->SetGroup(TRUE);
    ASSERT_TRUE(top->AddSubItem(inner, FALSE));
    CRuzaGridRow* leaf = RowOf({I4(2)});
    ASSERT_TRUE(inner->AddSubItem(leaf, FALSE));
    CRuzaGridRow* childless = RowOf({I4(3)});
    childless->SetGroup(TRUE);
    grid.AddRow(childless, FALSE);
    GridWindow window(grid);
    grid.AdjustLayout();
    // The box is as wide as the larger of the button and the extra offset.
    const int nBox = std::max(grid.GetButtonWidth(), grid.GetExtraHierarchyOffset());
    // Were the button no wider than a level, a name placed by the level offset alone could not be
    // told from one placed past the box.
    ASSERT_GT(grid.GetButtonWidth(), 7);

    // A group with sub-rows: past its levels and the box; any other row:
    // the whole row.
    auto nameLeft = [](CRuzaGridRow* row) { return row->GetNameRect().left - row->GetRect().left; };
    // The outer group is at level 0, so its name starts at 0 * 7 plus the box; the inner one at
    // level 1 starts at 1 * 7 plus the box.
    EXPECT_EQ(nameLeft(top), nBox);
    EXPECT_EQ(nameLeft(inner), 7 + nBox);
    EXPECT_EQ(leaf->GetNameRect(), leaf->GetRect());
    EXPECT_EQ(childless->GetNameRect(), childless->GetRect());

    // In a flat sorted view there is no box: the whole row.
    grid.SetSortColumn(0, TRUE, FALSE);
    grid.AdjustLayout();
    // Two empty rectangles would be equal as well, so the row must be laid out for the next check
    // to mean anything.
    ASSERT_FALSE(inner->GetRect().IsRectEmpty());
    EXPECT_EQ(inner->GetNameRect(), inner->GetRect());
}
