// The grid's mouse and keyboard through the platform's input: clicks with
// Shift and Ctrl on items, rows and columns, header and row-header clicks,
// drag selection, the arrow, page, Home, End and Tab keys, column resizing
// by the header divider, and value tooltips of cut-off texts.
#include "GridInputFixture.h"
#include "tests/ui/grid/GridTestPeer.h"
#include "ui/grid/RuzaGridColumnChooser.h"


using namespace gridinput;
using gridtest::RangesOf;
using gridtest::RangeTuple;

namespace {


CRuzaGridItemID ItemId(int r, int c) { return CRuzaGridItemID(r, c); }

}  // namespace

// Selection and moves on a grid that never starts editing.
class GridSelectInputTest : public GridInputTest {
protected:
    void SetUp() override {
        GridInputTest::SetUp();
        grid.SetReadOnly(TRUE);
    }
};

TEST_F(GridSelectInputTest, ClickShiftClickAndCtrlClickSelectItems) {
    Click(At(1, 1));
    EXPECT_EQ(grid.GetCurSelItemID(), ItemId(1, 1));
    EXPECT_EQ(RangesOf(grid), (std::set<RangeTuple>{{1, 1, 1, 1}}));
    EXPECT_EQ(::GetFocus(), grid.GetSafeHwnd());
    ASSERT_EQ(Of(RUZA_GRID_SEL_CHANGED).size(), 1u);
    EXPECT_EQ(Of(RUZA_GRID_SEL_CHANGED)[0].lParam, (LPARAM)&grid);

    ClickWith({VK_SHIFT}, At(3, 2));
    EXPECT_EQ(RangesOf(grid), (std::set<RangeTuple>{{1, 1, 2, 3}}));
    EXPECT_EQ(grid.GetCurSelItemID(), ItemId(1, 1)) << "Shift keeps the active item";
    EXPECT_TRUE(Item(2, 2)->IsSelected());

    ClickWith({VK_CONTROL}, At(5, 3));
    EXPECT_EQ(RangesOf(grid), (std::set<RangeTuple>{{1, 1, 2, 3}, {3, 5, 3, 5}}));
    EXPECT_EQ(grid.GetCurSelItemID(), ItemId(5, 3));

    // Without the toggle option Ctrl on a selected item adds nothing new.
    ClickWith({VK_CONTROL}, At(2, 1));
    EXPECT_TRUE(Item(2, 1)->IsSelected());
    GridPeer::SetCtrlToggles(grid, TRUE);
    ClickWith({VK_CONTROL}, At(2, 1));
    EXPECT_FALSE(Item(2, 1)->IsSelected()) << "Ctrl toggles it out";
    EXPECT_TRUE(Item(2, 2)->IsSelected());

    // A plain click starts over; ignored modifiers count as up.
    GridPeer::SetIgnoreShift(grid, TRUE);
    ClickWith({VK_SHIFT}, At(4, 0));
    EXPECT_EQ(RangesOf(grid), (std::set<RangeTuple>{{0, 4, 0, 4}}));
    GridPeer::SetIgnoreShift(grid, FALSE);

    // Single selection: Shift moves only.
    GridPeer::SetSingleSel(grid, TRUE);
    ClickWith({VK_SHIFT}, At(0, 0));
    EXPECT_EQ(RangesOf(grid), (std::set<RangeTuple>{{0, 0, 0, 0}}));

    // A click below the last row clears the selection.
    Click(CPoint(At(5, 1).x, grid.GetRow(5)->GetRect().bottom + 5));
    EXPECT_EQ(grid.GetSelectionCount(), 0);
}

// Single selection with the Ctrl-toggle option: a Ctrl+click is a new
// selection that toggles (mode 0x4A0), so a Ctrl+click on the selected item
// clears it and one on another item selects that one alone.
TEST_F(GridSelectInputTest, SingleSelectionCtrlClickTogglesTheSelectedItem) {
    GridPeer::SetSingleSel(grid, TRUE);
    GridPeer::SetCtrlToggles(grid, TRUE);
    Click(At(2, 1));
    ASSERT_TRUE(Item(2, 1)->IsSelected());
    TavKeyInput(VK_CONTROL, TRUE);
    Pump();
    EXPECT_EQ(grid.GetClickSelMode(ItemId(2, 1)), 0x4A0u);
    TavKeyInput(VK_CONTROL, FALSE);
    Pump();
    ClickWith({VK_CONTROL}, At(2, 1));
    EXPECT_FALSE(Item(2, 1)->IsSelected()) << "Ctrl+click on the selected item clears it";
    ClickWith({VK_CONTROL}, At(4, 2));
    EXPECT_EQ(RangesOf(grid), (std::set<RangeTuple>{{2, 4, 2, 4}}));
    // Without the option a Ctrl+click is a plain new selection.
    GridPeer::SetCtrlToggles(grid, FALSE);
    TavKeyInput(VK_CONTROL, TRUE);
    Pump();
    EXPECT_EQ(grid.GetClickSelMode(ItemId(4, 2)), 0xA0u);
    TavKeyInput(VK_CONTROL, FALSE);
    Pump();
}

// The shared selection rule as the grid's clicks and keys meet it: each case
// starts from a click on (1, 1) and then clicks or presses keys.
TEST_F(GridSelectInputTest, ClicksAndKeysFollowTheSharedSelectionRule) {
    enum { kShift = 1, kCtrl = 2 };
    struct Step {
        int nModifiers;  // kShift, kCtrl
        WORD vk;         // a key, or 0 for a click
        int r = 0, c = 0;  // the item clicked
    };
    struct Case {
        const char* name;
        BOOL bCtrlToggles;
        std::vector<Step> steps;
        std::set<RangeTuple> ranges;  // left, top, right, bottom
        CRuzaGridItemID idActive, idLastSel;
    };
    const Case cases[] = {
        {"a click", FALSE, {{0, 0, 4, 2}}, {{2, 4, 2, 4}}, ItemId(4, 2), ItemId(4, 2)},
        {"Shift extends from the anchor, which stays",
         FALSE,
         {{kShift, 0, 3, 2}, {kShift, 0, 0, 0}},
         {{0, 0, 1, 1}},
         ItemId(1, 1),
         ItemId(0, 0)},
        {"Shift+Ctrl adds a range of its own", FALSE, {{kShift | kCtrl, 0, 3, 2}}, {{1, 1, 1, 1}, {2, 3, 2, 3}},
         ItemId(3, 2), ItemId(3, 2)},
        {"Ctrl toggles a selected item out",
         TRUE,
         {{kShift, 0, 1, 3}, {kCtrl, 0, 1, 2}},
         {{1, 1, 1, 1}, {3, 1, 3, 1}},
         ItemId(1, 1),
         ItemId(1, 3)},
        {"Shift keys move the end from the end",
         FALSE,
         {{kShift, VK_DOWN}, {kShift, VK_DOWN}, {kShift, VK_RIGHT}, {kShift, VK_UP}},
         {{1, 1, 2, 2}},
         ItemId(1, 1),
         ItemId(2, 2)},
        {"a plain key starts over from the anchor, not the end",
         FALSE,
         {{kShift, VK_DOWN}, {kShift, VK_DOWN}, {0, VK_RIGHT}},
         {{2, 1, 2, 1}},
         ItemId(1, 2),
         ItemId(1, 2)},
        {"Shift+End extends to the last row, Shift+Home back past the anchor",
         FALSE,
         {{kShift, VK_END}, {kShift, VK_HOME}},
         {{1, 0, 1, 1}},
         ItemId(1, 1),
         ItemId(0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridPeer::SetCtrlToggles(grid, c.bCtrlToggles);
        Click(At(1, 1));
        ASSERT_EQ(grid.GetCurSelItemID(), ItemId(1, 1));
        for (const Step& s : c.steps) {
            auto hold = [&](BOOL bDown) {
                if (s.nModifiers & kShift) TavKeyInput(VK_SHIFT, bDown);
                if (s.nModifiers & kCtrl) TavKeyInput(VK_CONTROL, bDown);
                Pump();
            };
            hold(TRUE);
            if (s.vk != 0)
                Key(s.vk);
            else
                Click(At(s.r, s.c));
            hold(FALSE);
        }
        EXPECT_EQ(RangesOf(grid), c.ranges);
        EXPECT_EQ(grid.GetCurSelItemID(), c.idActive);
        EXPECT_EQ(GridPeer::GetLastSelItemID(grid), c.idLastSel);
    }
}

TEST_F(GridSelectInputTest, HeaderClicksWithTheWizardsFlagsSelectColumns) {
    GridPeer::SetHeaderFlags(grid, CRuzaGridCtrl::kHeaderClickSelects);
    Click(HeaderAt(1));
    EXPECT_TRUE(grid.IsColumnSelected(1, TRUE));
    EXPECT_EQ(grid.GetCurSelItemID(), ItemId(-1, 1));
    EXPECT_FALSE(GridPeer::IsSelecting(grid)) << "the drag of the column selection ends on release";
    ClickWith({VK_SHIFT}, HeaderAt(3));
    EXPECT_EQ(RangesOf(grid), (std::set<RangeTuple>{{1, 0, 3, 5}}));
    ClickWith({VK_CONTROL}, HeaderAt(0));
    EXPECT_EQ(RangesOf(grid), (std::set<RangeTuple>{{1, 0, 3, 5}, {0, 0, 0, 5}}));
    // A release without moving over the column tells the owner.
    EXPECT_TRUE(Of(RUZA_GRID_COLUMN_CLICK).empty()) << "no pending click for header selection";

    // With whole-row selection, or the default flags (dragging), a header
    // click does not select the column.
    GridPeer::SetHeaderFlags(grid, 0xFFFFFFFF);
    Click(At(0, 0));
    Click(HeaderAt(2));
    EXPECT_FALSE(grid.IsColumnSelected(2, TRUE));
    GridPeer::SetHeaderFlags(grid, CRuzaGridCtrl::kHeaderClickSelects);
    GridPeer::SetWholeRowSel(grid, TRUE);
    Click(HeaderAt(2));
    EXPECT_FALSE(grid.IsColumnSelected(2, TRUE));
}

TEST_F(GridSelectInputTest, AHeaderButtonClickTellsTheOwnerOnly) {
    // A grid that filters shows a button at the right end of each item.
    grid.SetFilter(TRUE);
    GridPeer::SetHeaderFlags(grid, CRuzaGridCtrl::kHeaderClickSelects);
    grid.AdjustLayout();
    CRect rectColumn;
    grid.GetColumnsInfo().GetColumnRect(2, rectColumn);
    const CRect rectButton = grid.GetHeaderButtonRect(rectColumn, 2);
    ASSERT_FALSE(rectButton.IsRectEmpty());
    Click(rectButton.CenterPoint());
    const std::vector<Notice> clicks = Of(RUZA_GRID_COLUMN_BTN_CLICK);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].wParam, (WPARAM)grid.GetDlgCtrlID());
    EXPECT_EQ(clicks[0].lParam, 2);
    EXPECT_FALSE(grid.IsColumnSelected(2, TRUE)) << "the button does not select the column";
    // The rest of the item still selects.
    Click(CPoint(rectColumn.left + 5, rectColumn.CenterPoint().y));
    EXPECT_TRUE(grid.IsColumnSelected(2, TRUE));
    EXPECT_EQ(Of(RUZA_GRID_COLUMN_BTN_CLICK).size(), 1u);
    grid.SetFilter(FALSE);
}

TEST_F(GridSelectInputTest, RowHeaderClicksSelectRows) {
    grid.bWithRowHeader = TRUE;
    grid.AdjustLayout();
    const int y = grid.GetRow(2)->GetRect().CenterPoint().y;
    Click(CPoint(15, y));
    EXPECT_TRUE(grid.IsRowSelected(2, TRUE));
    EXPECT_EQ(grid.GetCurSelItemID(), ItemId(2, -1));
    ClickWith({VK_SHIFT}, CPoint(15, grid.GetRow(4)->GetRect().CenterPoint().y));
    EXPECT_EQ(RangesOf(grid), (std::set<RangeTuple>{{0, 2, 3, 4}}));

    // A press on a wholly selected row keeps the selection (a drag of the
    // rows may start from it); released without a drag, it was a click
    // that selects that row alone.
    GridPeer::SetRowHeaderFlags(grid, CRuzaGridCtrl::kRowHeaderDragSelected | CRuzaGridCtrl::kRowHeaderClickSelects);
    Press(CPoint(15, grid.GetRow(3)->GetRect().CenterPoint().y));
    EXPECT_EQ(RangesOf(grid), (std::set<RangeTuple>{{0, 2, 3, 4}}));
    Release(CPoint(15, grid.GetRow(3)->GetRect().CenterPoint().y));
    EXPECT_EQ(RangesOf(grid), (std::set<RangeTuple>{{0, 3, 3, 3}}));

    // Single selection: Shift selects that row alone.
    GridPeer::SetSingleSel(grid, TRUE);
    ClickWith({VK_SHIFT}, CPoint(15, grid.GetRow(0)->GetRect().CenterPoint().y));
    EXPECT_EQ(RangesOf(grid), (std::set<RangeTuple>{{0, 0, 3, 0}}));

    // The select-all corner.
    Click(CPoint(15, 10));
    EXPECT_TRUE(grid.IsAllSelected());
}

TEST_F(GridSelectInputTest, DraggingExtendsTheSelection) {
    Press(At(1, 0));
    EXPECT_TRUE(GridPeer::IsSelecting(grid));
    EXPECT_EQ(::GetCapture(), grid.GetSafeHwnd());
    Move(At(1, 0) + CPoint(3, 3));
    EXPECT_EQ(RangesOf(grid), (std::set<RangeTuple>{{0, 1, 0, 1}})) << "within the threshold";
    Move(At(3, 2));
    EXPECT_EQ(RangesOf(grid), (std::set<RangeTuple>{{0, 1, 2, 3}}));
    Move(At(2, 1));
    EXPECT_EQ(RangesOf(grid), (std::set<RangeTuple>{{0, 1, 1, 2}}));
    Release(At(2, 1));
    EXPECT_FALSE(GridPeer::IsSelecting(grid));
    EXPECT_EQ(::GetCapture(), (HWND)NULL);
    EXPECT_EQ(grid.GetCurSelItemID(), ItemId(1, 0));
    EXPECT_EQ(GridPeer::GetLastSelItemID(grid), ItemId(2, 1));

    // Single selection never drags.
    GridPeer::SetSingleSel(grid, TRUE);
    Press(At(4, 0));
    Move(At(5, 3));
    Release(At(5, 3));
    EXPECT_EQ(RangesOf(grid), (std::set<RangeTuple>{{0, 4, 0, 4}}));
}

TEST_F(GridSelectInputTest, ArrowHomeEndAndTabMoveTheCurrentItem) {
    Key(VK_DOWN);
    EXPECT_EQ(grid.GetCurSelItemID(), ItemId(0, 0)) << "no current row: the first cell";
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(grid.GetCurSelItemID(), ItemId(2, 0));
    Key(VK_RIGHT);
    Key(VK_RIGHT);
    EXPECT_EQ(grid.GetCurSelItemID(), ItemId(2, 2));
    Key(VK_UP);
    EXPECT_EQ(grid.GetCurSelItemID(), ItemId(1, 2));
    Key(VK_LEFT);
    EXPECT_EQ(grid.GetCurSelItemID(), ItemId(1, 1));
    KeyWith({VK_CONTROL}, VK_RIGHT);
    EXPECT_EQ(grid.GetCurSelItemID(), ItemId(1, 1)) << "Ctrl+Right does nothing";

    KeyWith({VK_SHIFT}, VK_DOWN);
    KeyWith({VK_SHIFT}, VK_DOWN);
    KeyWith({VK_SHIFT}, VK_RIGHT);
    EXPECT_EQ(RangesOf(grid), (std::set<RangeTuple>{{1, 1, 2, 3}}));
    EXPECT_EQ(grid.GetCurSelItemID(), ItemId(1, 1));
    EXPECT_EQ(GridPeer::GetLastSelItemID(grid), ItemId(3, 2));

    Key(VK_END);
    EXPECT_EQ(grid.GetCurSelItemID(), ItemId(5, 1)) << "End keeps the column";
    Key(VK_HOME);
    EXPECT_EQ(grid.GetCurSelItemID(), ItemId(0, 1));
    Key(VK_DOWN);
    KeyWith({VK_SHIFT}, VK_END);
    EXPECT_EQ(RangesOf(grid), (std::set<RangeTuple>{{1, 1, 1, 5}}));

    // Down on the last row stays.
    Key(VK_END);
    Key(VK_DOWN);
    EXPECT_EQ(grid.GetCurSelItemID(), ItemId(5, 1));

    // Left from the first cell of a row whose items leave a name area on
    // their left selects the whole row.
    Key(VK_HOME);
    Key(VK_LEFT);
    EXPECT_EQ(grid.GetCurSelItemID(), ItemId(0, 0));
    Key(VK_LEFT);
    EXPECT_EQ(grid.GetCurSelItemID(), ItemId(0, -1));
    EXPECT_TRUE(grid.IsRowSelected(0, TRUE));
    Key(VK_RIGHT);
    EXPECT_EQ(grid.GetCurSelItemID(), ItemId(0, 0)) << "Right from the whole row: its first cell";

    // Tab moves along the row and wraps to the next row; Shift+Tab back
    // (with the row header there is no name area left of the items).
    grid.bWithRowHeader = TRUE;
    grid.AdjustLayout();
    Click(At(0, 3));
    EXPECT_EQ(grid.GetCurSelItemID(), ItemId(0, 3));
    Key(VK_TAB);
    EXPECT_EQ(grid.GetCurSelItemID(), ItemId(1, 0));
    EXPECT_FALSE(GridPeer::IsIgnoreShift(grid) || GridPeer::IsIgnoreCtrl(grid));
    KeyWith({VK_SHIFT}, VK_TAB);
    EXPECT_EQ(grid.GetCurSelItemID(), ItemId(0, 3));
    KeyWith({VK_SHIFT}, VK_TAB);
    EXPECT_EQ(grid.GetCurSelItemID(), ItemId(0, 2));
    EXPECT_EQ(RangesOf(grid), (std::set<RangeTuple>{{2, 0, 2, 0}})) << "Tab selects, never extends";
}

TEST_F(GridSelectInputTest, SpaceAndCtrlAWidenTheSelection) {
    Click(At(2, 1));
    KeyWith({VK_SHIFT}, VK_SPACE);
    EXPECT_TRUE(grid.IsRowSelected(2, TRUE));
    Click(At(3, 2));
    KeyWith({VK_CONTROL}, VK_SPACE);
    EXPECT_TRUE(grid.IsColumnSelected(2, TRUE));
    Click(At(0, 0));
    GridPeer::SetIgnoreCtrl(grid, TRUE);
    KeyWith({VK_CONTROL}, 'A');
    EXPECT_TRUE(grid.IsAllSelected()) << "Ctrl+A reads the key itself";
    GridPeer::SetIgnoreCtrl(grid, FALSE);
    Click(At(0, 0));
    GridPeer::SetSingleSel(grid, TRUE);
    KeyWith({VK_CONTROL}, 'A');
    EXPECT_FALSE(grid.IsAllSelected());
}

TEST_F(GridSelectInputTest, PageKeysMoveByTheListHeight) {
    for (int r = 6; r < 40; ++r) grid.AddRow(MakeRow(r), FALSE);
    grid.AdjustLayout();
    Click(At(0, 1));
    Key(VK_NEXT);
    const int nPage = grid.GetCurSelItemID().m_nRow;
    EXPECT_GT(nPage, 5);
    EXPECT_EQ(grid.GetCurSelItemID().m_nColumn, 1);
    KeyWith({VK_SHIFT}, VK_NEXT);
    EXPECT_EQ(grid.GetCurSelItemID().m_nRow, nPage) << "Shift extends from the anchor";
    EXPECT_GT(GridPeer::GetLastSelItemID(grid).m_nRow, nPage);
    Key(VK_PRIOR);
    EXPECT_LT(grid.GetCurSelItemID().m_nRow, nPage);

    // All rows fit: the page keys do nothing.
    GridPeer::SetVertScrollPage(grid, 0);
    const CRuzaGridItemID before = grid.GetCurSelItemID();
    Key(VK_NEXT);
    EXPECT_EQ(grid.GetCurSelItemID(), before);
}

TEST_F(GridInputTest, TheHeaderDividerResizesAColumn) {
    grid.GetColumnsInfo().EnableAutoSize(FALSE);
    grid.GetColumnsInfo().SetColumnWidthLocked(1, FALSE);
    CRect rect;
    grid.GetColumnsInfo().GetColumnRect(1, rect);
    const int y = rect.CenterPoint().y;
    Press(CPoint(rect.right + 1, y));
    ASSERT_TRUE(GridPeer::IsResizingColumn(grid));
    EXPECT_EQ(GridPeer::GetDraggedColumn(grid), 1);
    Move(CPoint(rect.right + 30, y));
    EXPECT_EQ(grid.GetColumnsInfo().GetColumnWidth(1), rect.Width() + 30) << "a live resize";
    Move(CPoint(rect.left + 3, y));
    EXPECT_EQ(grid.GetColumnsInfo().GetColumnWidth(1), GridPeer::GetBaseHeight(grid)) << "never below the base height";
    Move(CPoint(rect.right + 10, y));
    Release(CPoint(rect.right + 10, y));
    EXPECT_FALSE(GridPeer::IsResizingColumn(grid));
    EXPECT_EQ(::GetCapture(), (HWND)NULL);
    EXPECT_EQ(grid.GetColumnsInfo().GetColumnWidth(1), rect.Width() + 10);
    EXPECT_TRUE(GridPeer::GetTrackHeaderRect(grid).IsRectEmpty());

    // Over the rows the divider is grabbed as well; Escape gives it up.
    const int yList = grid.GetRow(3)->GetRect().CenterPoint().y;
    grid.GetColumnsInfo().GetColumnRect(0, rect);
    Press(CPoint(rect.right, yList));
    EXPECT_TRUE(GridPeer::IsResizingColumn(grid));
    Key(VK_ESCAPE);
    EXPECT_FALSE(GridPeer::IsResizingColumn(grid));
    Release(CPoint(rect.right, yList));

    // A locked column does not resize.
    grid.GetColumnsInfo().SetColumnWidthLocked(2, TRUE);
    grid.GetColumnsInfo().GetColumnRect(2, rect);
    Press(CPoint(rect.right, y));
    EXPECT_FALSE(GridPeer::IsResizingColumn(grid));
    Release(CPoint(rect.right, y));
}

TEST_F(GridInputTest, ReleasingAwayFromTheTrackedLineKeepsTheWidth) {
    GridPeer::SetLiveResize(grid, FALSE);
    grid.GetColumnsInfo().EnableAutoSize(FALSE);
    grid.GetColumnsInfo().SetColumnWidthLocked(0, FALSE);
    const int nWidth = grid.GetColumnsInfo().GetColumnWidth(0);
    CRect rect;
    grid.GetColumnsInfo().GetColumnRect(0, rect);
    const int y = rect.CenterPoint().y;
    Press(CPoint(rect.right, y));
    Move(CPoint(rect.right + 20, y));
    EXPECT_EQ(grid.GetColumnsInfo().GetColumnWidth(0), nWidth) << "only a line follows";
    EXPECT_EQ(GridPeer::GetTrackHeaderRect(grid),
              CRect(rect.right + 20, grid.GetListRect().top, rect.right + 21, grid.GetListRect().bottom));
    EXPECT_FALSE(GridPeer::GetTrackHeaderLeftRect(grid).IsRectEmpty()) << "and one at the column's left edge";
    // A release reported where the line is not: no width.
    grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rect.right + 25, y));
    EXPECT_EQ(grid.GetColumnsInfo().GetColumnWidth(0), nWidth);
    EXPECT_FALSE(GridPeer::IsResizingColumn(grid));
    EXPECT_TRUE(GridPeer::GetTrackHeaderRect(grid).IsRectEmpty());
    EXPECT_TRUE(GridPeer::GetTrackHeaderLeftRect(grid).IsRectEmpty());

    Press(CPoint(rect.right, y));
    Move(CPoint(rect.right + 20, y));
    Release(CPoint(rect.right + 20, y));
    EXPECT_EQ(grid.GetColumnsInfo().GetColumnWidth(0), nWidth + 20);
}

TEST_F(GridInputTest, ValueTooltipsShowCutOffTexts) {
    GridPeer::GetInPlaceToolTip(grid).Create(&grid);
    Item(1, 1)->SetTextClipped(TRUE);
    Item(2, 1)->SetTextClipped(TRUE);
    Move(At(0, 0));
    EXPECT_FALSE(GridPeer::GetInPlaceToolTip(grid).IsWindowVisible()) << "the text is whole";
    Move(At(1, 1));
    ASSERT_TRUE(GridPeer::GetInPlaceToolTip(grid).IsWindowVisible());
    EXPECT_EQ(GridPeer::GetInPlaceToolTip(grid).GetText(), CString(_T("r1c1")));
    EXPECT_EQ(::GetCapture(), grid.GetSafeHwnd()) << "the next move outside hides it";
    CRect shown;
    GridPeer::GetInPlaceToolTip(grid).GetWindowRect(shown);
    Move(At(2, 1));
    EXPECT_EQ(GridPeer::GetInPlaceToolTip(grid).GetText(), CString(_T("r2c1")));
    CRect moved;
    GridPeer::GetInPlaceToolTip(grid).GetWindowRect(moved);
    EXPECT_EQ(moved.top - shown.top, Item(2, 1)->GetItemRect().top - Item(1, 1)->GetItemRect().top)
        << "it moves to the other cell";
    Move(At(3, 3));
    EXPECT_FALSE(GridPeer::GetInPlaceToolTip(grid).IsWindowVisible());

    // Not while the item is being edited.
    Click(At(2, 1));
    Click(At(2, 1));
    ASSERT_TRUE(Item(2, 1)->IsInPlaceEditing());
    Move(At(2, 1) + CPoint(1, 0));
    EXPECT_FALSE(GridPeer::GetInPlaceToolTip(grid).IsWindowVisible());
    // Nor without the option.
    Key(VK_ESCAPE);
    GridPeer::SetShowInPlaceToolTip(grid, FALSE);
    Move(At(1, 1));
    EXPECT_FALSE(GridPeer::GetInPlaceToolTip(grid).IsWindowVisible());
}

// The column chooser floats over the grid: while it is shown, the grid
// (holding the capture its tip took) shows no value tip under it; once
// hidden, its last place takes nothing from the grid.
TEST_F(GridInputTest, NoValueTooltipUnderTheShownColumnChooser) {
    CRuzaInplaceToolTipCtrl& tip = GridPeer::GetInPlaceToolTip(grid);
    tip.Create(&grid);
    Item(1, 1)->SetTextClipped(TRUE);
    Item(4, 3)->SetTextClipped(TRUE);
    grid.ShowColumnsChooser(TRUE);
    CWnd* chooser = grid.GetColumnChooser();
    ASSERT_NE(chooser, nullptr);
    CRect cell = Item(1, 1)->GetItemRect();
    grid.ClientToScreen(cell);
    chooser->SetWindowPos(NULL, cell.left, cell.top, cell.Width(), cell.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    CRect rectChooser;
    chooser->GetWindowRect(rectChooser);
    ASSERT_TRUE(rectChooser.PtInRect(ctltest::ToScreen(grid, At(1, 1))));
    ASSERT_FALSE(rectChooser.PtInRect(ctltest::ToScreen(grid, At(4, 3))));

    Move(At(4, 3));
    ASSERT_TRUE(tip.IsWindowVisible());
    ASSERT_EQ(::GetCapture(), grid.GetSafeHwnd());
    Move(At(1, 1));
    EXPECT_FALSE(tip.IsWindowVisible()) << "the chooser lies over the cell";

    grid.ShowColumnsChooser(FALSE);
    Pump();
    Move(At(3, 3));
    Move(At(1, 1));
    EXPECT_TRUE(tip.IsWindowVisible()) << "a hidden chooser covers nothing";
    EXPECT_EQ(tip.GetText(), CString(_T("r1c1")));
}

// A click where the value tooltip lies over its cell is the grid's: the
// tooltip is not the window under the mouse, so the click reaches the grid
// whether or not the grid still holds the capture its tracking took and
// whether or not the message loop walks the windows' pre-translation (a
// modal loop of the platform, a busy program's own pumping do not).
TEST_F(GridInputTest, AClickOnTheValueTooltipSelectsTheCellUnderIt) {
    CRuzaInplaceToolTipCtrl& tip = GridPeer::GetInPlaceToolTip(grid);
    tip.Create(&grid);
    const struct {
        const char* name;
        bool preTranslate;
        int row;
    } loops[] = {{"a plain loop, the capture gone", false, 4}, {"the program's loop", true, 3}};
    for (const auto& loop : loops) {
        SCOPED_TRACE(loop.name);
        CRuzaGridItem* item = Item(loop.row, 2);
        Click(At(0, 0));
        ASSERT_EQ(grid.GetCurSelItem(), Item(0, 0));
        grid.UpdateWindow();
        item->SetTextClipped(TRUE);
        Move(At(loop.row, 2));
        ASSERT_TRUE(tip.IsWindowVisible());
        CRect shown;
        tip.GetWindowRect(shown);
        const CPoint pt = shown.CenterPoint();
        CPoint atGrid = pt;
        grid.ScreenToClient(&atGrid);
        ASSERT_TRUE(item->GetItemRect().PtInRect(atGrid)) << "the tip lies over the cell";
        EXPECT_EQ(::WindowFromPoint(pt), grid.GetSafeHwnd());

        if (!loop.preTranslate) ::ReleaseCapture();
        const HWND active = ::GetActiveWindow();
        std::vector<HWND> pressedOn;
        auto pump = [&] {
            MSG msg;
            while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_LBUTTONDOWN) pressedOn.push_back(msg.hwnd);
                if (loop.preTranslate && CWnd::WalkPreTranslateTree(NULL, &msg)) continue;
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
        };
        TavAdvanceClock(1000);
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, pt.x, pt.y);
        pump();
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, pt.x, pt.y);
        pump();
        EXPECT_EQ(pressedOn, std::vector<HWND>{grid.GetSafeHwnd()});
        EXPECT_EQ(grid.GetCurSelItem(), item) << "the cell under the tip is selected";
        EXPECT_EQ(::GetActiveWindow(), active);
        if (loop.preTranslate) EXPECT_FALSE(tip.IsWindowVisible());
        tip.Deactivate();
    }
}

namespace {

// A value that counts the clicks that reach it, as the link item does.
class CClickCountingItem : public CRuzaGridItem {
public:
    using CRuzaGridItem::CRuzaGridItem;
    std::vector<UINT> messages;
    BOOL OnClickValue(UINT uiMsg, CPoint point) override {
        messages.push_back(uiMsg);
        return CRuzaGridItem::OnClickValue(uiMsg, point);
    }
};

}  // namespace

TEST_F(GridInputTest, AClickReachesTheValueOnlyWithinThePendingClickTime) {
    gridtest::Text text(_T("link"));
    CClickCountingItem* link = new CClickCountingItem(text.v);
    link->AllowEdit(FALSE);
    grid.GetRow(1)->ReplaceItem(3, link, FALSE, TRUE);
    grid.AdjustLayout();

    Press(At(1, 3));
    EXPECT_TRUE(link->messages.empty()) << "the click waits for the release";
    ctltest::Advance(100);
    Release(At(1, 3));
    EXPECT_EQ(link->messages, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    EXPECT_EQ(grid.GetCurSelItemID(), ItemId(1, 3));

    // Held past the timer: the item is only selected.
    link->messages.clear();
    Press(At(1, 3));
    ctltest::Advance(250);
    Release(At(1, 3));
    EXPECT_TRUE(link->messages.empty());
}

TEST_F(GridSelectInputTest, RightClicksKeepOrMakeTheSelection) {
    Click(At(1, 1));
    ClickWith({VK_SHIFT}, At(3, 2));
    auto rightClick = [this](CPoint pt) {
        const CPoint p = ctltest::ToScreen(grid, pt);
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_RIGHTDOWN, p.x, p.y);
        Pump();
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_RIGHTUP, p.x, p.y);
        Pump();
    };
    rightClick(At(2, 2));
    EXPECT_EQ(RangesOf(grid), (std::set<RangeTuple>{{1, 1, 2, 3}})) << "inside the selection it stays";
    rightClick(At(5, 0));
    EXPECT_EQ(RangesOf(grid), (std::set<RangeTuple>{{0, 5, 0, 5}}));
    rightClick(CPoint(At(5, 1).x, grid.GetRow(5)->GetRect().bottom + 5));
    EXPECT_EQ(grid.GetSelectionCount(), 0) << "outside the rows it clears";
}

TEST_F(GridSelectInputTest, TheHotHeaderItemFollowsThePointer) {
    Move(HeaderAt(2));
    EXPECT_EQ(grid.GetColumnsInfo().GetHighlightColumn(), 2);
    EXPECT_TRUE(GridPeer::IsMouseTracked(grid));
    Move(At(3, 3));
    EXPECT_EQ(grid.GetColumnsInfo().GetHighlightColumn(), -1);
    Move(HeaderAt(1));
    grid.SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(grid.GetColumnsInfo().GetHighlightColumn(), -1);
    EXPECT_FALSE(GridPeer::IsMouseTracked(grid));

    // Cancel mode ends every drag.
    Press(At(1, 0));
    ASSERT_TRUE(GridPeer::IsSelecting(grid));
    grid.SendMessage(WM_CANCELMODE);
    EXPECT_FALSE(GridPeer::IsSelecting(grid));
    EXPECT_EQ(::GetCapture(), (HWND)NULL);
    Release(At(1, 0));
}

// The key handler: in whole-row mode Right acts as Down, but only the real
// Down key with Alt held opens the drop-down, so Alt+Right moves down a row.
TEST_F(GridInputTest, WholeRowAltRightMovesDownAndOnlyAltDownOpensTheList) {
    GridPeer::SetWholeRowSel(grid, TRUE);
    CRuzaGridItem* item = Item(3, 1);
    item->AddOption(_T("one"));
    item->AddOption(_T("two"));
    item->SetFlags(item->GetFlags() | CRuzaGridItem::kHasList);
    auto keyWithAlt = [&](WORD vk) {
        TavKeyInput(VK_MENU, TRUE);
        grid.SendMessage(WM_KEYDOWN, vk, 0);
        TavKeyInput(VK_MENU, FALSE);
        Pump();
    };
    grid.SetCurSel(CRuzaGridItemID(3, 1), CRuzaGridCtrl::kSelNew | CRuzaGridCtrl::kSelEnable, TRUE);
    keyWithAlt(VK_RIGHT);
    EXPECT_FALSE(item->IsDropped()) << "no drop-down";
    EXPECT_EQ(grid.GetCurSelItemID().m_nRow, 4) << "moved down a row";
    grid.SetCurSel(CRuzaGridItemID(3, 1), CRuzaGridCtrl::kSelNew | CRuzaGridCtrl::kSelEnable, TRUE);
    keyWithAlt(VK_DOWN);
    EXPECT_EQ(grid.GetCurSelItemID().m_nRow, 3) << "the real Down stays";
    grid.SetEndEditReason(0x402);
    grid.EndEditItem(FALSE);
}

TEST_F(GridInputTest, ADoubleClickEditsAndAltDownOpensAList) {
    // The first click selects (not the anchor: no edit); the second,
    // a double click, edits.
    GridPeer::SetEditFirstClick(grid, FALSE);
    DoubleClick(At(2, 0));
    ASSERT_TRUE(Item(2, 0)->IsInPlaceEditing());
    ASSERT_EQ(Of(RUZA_GRID_ITEM_DBLCLICK).size(), 1u);
    EXPECT_EQ(Of(RUZA_GRID_ITEM_DBLCLICK)[0].lParam, (LPARAM)Item(2, 0));
    Key(VK_ESCAPE);

    // Alt+Down on a list item: the edit opens with its list dropped.
    CRuzaGridItem* item = Item(3, 1);
    item->AddOption(_T("one"));
    item->AddOption(_T("two"));
    item->SetFlags(item->GetFlags() | CRuzaGridItem::kHasList);
    grid.SetCurSel(CRuzaGridItemID(3, 1), CRuzaGridCtrl::kSelNew | CRuzaGridCtrl::kSelEnable, TRUE);
    KeyWith({VK_MENU}, VK_DOWN);
    ASSERT_TRUE(item->IsInPlaceEditing());
    ASSERT_NE(item->GetComboWnd(), nullptr);
    EXPECT_TRUE(item->IsDropped());
    EXPECT_TRUE(item->GetComboWnd()->GetDroppedState());
    grid.SetEndEditReason(0x402);
    grid.EndEditItem(FALSE);
    // On an item without a list it does nothing.
    grid.SetCurSel(CRuzaGridItemID(4, 1), CRuzaGridCtrl::kSelNew | CRuzaGridCtrl::kSelEnable, TRUE);
    KeyWith({VK_MENU}, VK_DOWN);
    EXPECT_FALSE(Item(4, 1)->IsInPlaceEditing());
    EXPECT_EQ(grid.GetCurSelItemID(), CRuzaGridItemID(4, 1));
}
