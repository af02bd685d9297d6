// Header items dragged with the mouse through the platform's input: within
// the header to reorder, into the group-by box to group, out of it to
// ungroup, out of the grid to hide, back from the column chooser to show,
// and cancelled with Escape; the drag image and the drop marker that follow
// the mouse, the chooser's sizes, empty text and place on the screen, and
// owners that remove columns or the grid while they are told of a click.
#include "GridInputFixture.h"

#include "ui/grid/RuzaGridColumnChooser.h"
#include "ui/grid/RuzaHeaderItemDragWnd.h"
#include "ui/grid/RuzaHeaderItemDropWnd.h"
#include "user/sysparams.h"
#include "tests/ui/grid/GridTestPeer.h"

#include <memory>

using namespace gridinput;

// Plays whole mouse drags against a live grid and checks what they leave behind: column order,
// visibility, grouping, the owner's notices, and the windows of the drag image and drop marker.
// The fixture turns on the header flags, and its Drag helper can leave the button held, so that a
// test may look at the grid in the middle of a drag before it releases or sends Escape. State the
// grid does not publish is read through GridPeer. Separate tests further down cover the marker's
// shape and the column chooser's size, text and place.
class GridHeaderDragTest : public GridInputTest {
protected:
    void SetUp() override {
        GridInputTest::SetUp();
        GridPeer::SetHeaderFlags(grid, CRuzaGridCtrl::kHeaderDragItems | CRuzaGridCtrl::kHeaderDragOutHides |
                            CRuzaGridCtrl::kHeaderClickSorts);
        grid.AdjustLayout();
    }
    void TearDown() override {
        // A test that fails in the middle of a drag leaves the mouse captured. It is let go before
        // the fixture takes the grid down, so that the next test starts with a free mouse.
        if (::GetCapture() != NULL) ::ReleaseCapture();
        GridInputTest::TearDown();
    }
    // Press at one point, move there in steps with the button held, release
    // there (or not).
    void Drag(CPoint from, CPoint to, BOOL bRelease = TRUE) {
        Press(from);
        // Multiplying before dividing makes the last step land exactly on the target: from x 100
        // to 200 the moves go to 125, 150, 175 and 200. Several moves are sent because a press
        // with a release and no move between them is a click.
        for (int i = 1; i <= 4; ++i) Move(CPoint(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4));
        if (bRelease) Release(to);
    }
    int OrderPos(int c) { return grid.GetColumnsInfo().GetColumnOrderPos(c); }
    BOOL Visible(int c) { return grid.GetColumnsInfo().IsColumnVisible(c); }
    CPoint RightPartOf(int c) {
        CRect rect;
        grid.GetColumnsInfo().GetColumnRect(c, rect);
        // The point is a quarter of the column plus a button's width in from the right edge: for a
        // column from 100 to 180 and a button of 16, x is 144, just past the middle at 140. A drop
        // there goes after the column. This holds only while the button is narrower than a quarter
        // of the column.
        return CPoint(rect.right - rect.Width() / 4 - grid.GetButtonWidth(), rect.CenterPoint().y);
    }
    // Half the box's height puts the point inside the group-by box, so ShowGroupByBox has to come
    // first.
    CPoint GroupByBoxPoint() { return CPoint(30, GridPeer::GetGroupByBoxHeight(grid) / 2); }
    void ShowGroupByBox() {
        // The box takes its place, and the header moves to make room, only with a layout. Points
        // taken from either must be worked out after this call.
        grid.SetGroupByBox(TRUE);
        grid.AdjustLayout();
    }
};

TEST_F(GridHeaderDragTest, DraggingWithinTheHeaderReordersAndShowsTheMarker) {
    // The button stays down, because the drag image and the marker exist only while the drag runs.
    Drag(HeaderAt(0), RightPartOf(2), FALSE);
    ASSERT_NE(GridPeer::GetHeaderDragWnd(grid), nullptr) << "the drag image follows the mouse";
    EXPECT_TRUE(GridPeer::GetHeaderDragWnd(grid)->IsWindowVisible());
    EXPECT_TRUE(GridPeer::GetHeaderDragWnd(grid)->m_bOverTarget);
    // Each move brings the drag image to the top, over a window shown since.
    CWnd other;
    // A topmost window made during the drag lies over the drag image. The next move, by a single
    // pixel, must be enough to bring the image back to the front.
    ASSERT_TRUE(other.CreateEx(WS_EX_TOPMOST, AfxRegisterWndClass(0), L"over", WS_POPUP | WS_VISIBLE,
                               CRect(0, 0, 10, 10), NULL, 0));
    Move(RightPartOf(2) + CPoint(1, 0));
    EXPECT_EQ(::GetWindow(GridPeer::GetHeaderDragWnd(grid)->GetSafeHwnd(), GW_HWNDFIRST),
              GridPeer::GetHeaderDragWnd(grid)->GetSafeHwnd());
    other.DestroyWindow();
    ASSERT_NE(GridPeer::GetHeaderDropWnd(grid), nullptr);
    EXPECT_TRUE(grid.IsDropMarkerShown());
    CRect rectMarker, rectColumn;
    GridPeer::GetHeaderDropWnd(grid)->GetWindowRect(rectMarker);
    grid.GetColumnsInfo().GetColumnRect(2, rectColumn);
    grid.ClientToScreen(rectColumn);
    // The mouse is over the right half of column 2, so the marker stands centred on that column's
    // right edge.
    EXPECT_EQ(rectMarker.CenterPoint().x, rectColumn.right) << "after the column it would follow";
    // The marker reaches 9 pixels past the header above and below, 18 in all.
    EXPECT_EQ(rectMarker.Height(), grid.GetHeaderRect().Height() + 18);
    Release(RightPartOf(2));
    // Dropping column 0 after column 2 turns the order 0, 1, 2, 3 into 1, 2, 0, 3. Column 0 is
    // then at place 2 and column 1 has moved up to place 0.
    EXPECT_EQ(OrderPos(0), 2);
    EXPECT_EQ(OrderPos(1), 0);
    EXPECT_EQ(GridPeer::GetHeaderDragWnd(grid), nullptr);
    EXPECT_EQ(GridPeer::GetHeaderDropWnd(grid), nullptr);
    EXPECT_EQ(grid.GetDraggedHeaderColumn(), -1);
    EXPECT_EQ(::GetCapture(), (HWND)NULL);
    EXPECT_TRUE(Of(RUZA_GRID_COLUMN_CLICK).empty()) << "a drag is no click";
}

TEST_F(GridHeaderDragTest, AClickWithoutAMoveSortsAndTellsTheOwner) {
    Click(HeaderAt(1));
    ASSERT_EQ(Of(RUZA_GRID_COLUMN_CLICK).size(), 1u);
    // The notice carries the number of the clicked column in its lParam.
    EXPECT_EQ(Of(RUZA_GRID_COLUMN_CLICK)[0].lParam, 1);
    EXPECT_NE(grid.GetColumnsInfo().GetColumnSortState(1), 0);
    EXPECT_EQ(GridPeer::GetHeaderDragWnd(grid), nullptr);
}

TEST_F(GridHeaderDragTest, EscapeCancelsADrag) {
    Drag(HeaderAt(0), RightPartOf(3), FALSE);
    ASSERT_NE(GridPeer::GetHeaderDragWnd(grid), nullptr);
    Key(VK_ESCAPE);
    EXPECT_EQ(GridPeer::GetHeaderDragWnd(grid), nullptr);
    EXPECT_EQ(GridPeer::GetHeaderDropWnd(grid), nullptr);
    EXPECT_EQ(grid.GetDraggedHeaderColumn(), -1);
    // The button comes up only after Escape. With the drag already ended, this release must
    // neither move the column nor count as a click.
    Release(RightPartOf(3));
    EXPECT_EQ(OrderPos(0), 0) << "nothing moved";
    EXPECT_TRUE(Of(RUZA_GRID_COLUMN_CLICK).empty());
}

TEST_F(GridHeaderDragTest, DraggedOutTheColumnHidesOnlyWithTheFlag) {
    // The point lies well outside the grid. The grid still gets the mouse there because it holds
    // the capture during a drag.
    const CPoint below(HeaderAt(1).x, grid.GetListRect().bottom + 200);
    Drag(HeaderAt(1), below, FALSE);
    ASSERT_NE(GridPeer::GetHeaderDragWnd(grid), nullptr);
    EXPECT_FALSE(GridPeer::GetHeaderDragWnd(grid)->m_bOverTarget);
    Release(below);
    EXPECT_FALSE(Visible(1));
    // With TRUE only the visible columns are counted, so one of the four is gone from the header.
    EXPECT_EQ(grid.GetColumnsInfo().GetColumnCount(TRUE), 3);

    GridPeer::SetHeaderFlags(grid, CRuzaGridCtrl::kHeaderDragItems | CRuzaGridCtrl::kHeaderClickSorts);
    Drag(HeaderAt(2), below);
    EXPECT_TRUE(Visible(2)) << "without flag 2 a drag out changes nothing";
}

TEST_F(GridHeaderDragTest, IntoTheGroupByBoxGroupsAndOutOfItUngroups) {
    ShowGroupByBox();
    Drag(HeaderAt(2), GroupByBoxPoint());
    ASSERT_EQ(grid.GetColumnsInfo().GetGroupColumnCount(), 1);
    EXPECT_EQ(grid.GetColumnsInfo().GetGroupColumn(0), 2);
    EXPECT_TRUE(Visible(2)) << "the default hook keeps it shown";
    EXPECT_FALSE(GridPeer::GetAutoGroups(grid).IsEmpty());

    // The box item dragged out of the grid: no longer grouped, still shown.
    CRect rectItem;
    CClientDC dc(&grid);
    // The return value is the grouped column's number, here 2, while the first argument is the
    // item's place in the box.
    ASSERT_EQ(grid.GetGroupByItemRect(0, rectItem, &dc), 2);
    // Dragging out hides a header item when the flag is set, as it is here. For an item of the
    // group-by box the same drop only ends the grouping, so column 2 has to stay visible.
    Drag(rectItem.CenterPoint(), CPoint(rectItem.CenterPoint().x, grid.GetListRect().bottom + 200));
    EXPECT_EQ(grid.GetColumnsInfo().GetGroupColumnCount(), 0);
    EXPECT_TRUE(Visible(2));
}

TEST_F(GridHeaderDragTest, AGroupByBoxItemDroppedOnTheHeaderUngroupsAndMoves) {
    ShowGroupByBox();
    grid.InsertGroupColumn(0, 3);
    grid.AdjustLayout();
    CRect rectItem;
    CClientDC dc(&grid);
    ASSERT_EQ(grid.GetGroupByItemRect(0, rectItem, &dc), 3);
    CRect rectColumn0;
    grid.GetColumnsInfo().GetColumnRect(0, rectColumn0);
    // Five pixels inside column 0 is its left half, so the item goes before it and column 3 gets
    // place 0. The one drop does two things: it ends the grouping and sets the order.
    Drag(rectItem.CenterPoint(), CPoint(rectColumn0.left + 5, rectColumn0.CenterPoint().y));
    EXPECT_EQ(grid.GetColumnsInfo().GetGroupColumnCount(), 0);
    EXPECT_EQ(OrderPos(3), 0);
}

TEST_F(GridHeaderDragTest, AHiddenColumnDraggedFromTheChooserIsShownAgain) {
    grid.GetColumnsInfo().SetColumnVisible(1, FALSE);
    grid.AdjustLayout();
    grid.ShowColumnsChooser(TRUE);
    CRuzaGridColumnChooser* chooser = grid.GetColumnChooser();
    ASSERT_NE(chooser, nullptr);
    CRuzaGridColumnListBox& list = chooser->GetList();
    ASSERT_EQ(list.GetCount(), 1);
    // Each entry keeps its column's number as item data. The list holds only hidden columns, so an
    // entry's position says nothing about which column it is.
    EXPECT_EQ((int)list.GetItemData(0), 1);
    EXPECT_TRUE(list.IsWindowVisible());
    EXPECT_FALSE(chooser->IsListEmpty());

    CRect rectEntry;
    list.GetItemRect(0, rectEntry);
    // The press goes to the chooser's list, but the drag belongs to the grid: it notes the dragged
    // column and where it came from, and the moves after this are sent to the grid.
    ctltest::MouseDown(list, rectEntry.CenterPoint());
    EXPECT_EQ(grid.GetDraggedHeaderColumn(), 1);
    EXPECT_TRUE(grid.IsDragFromColumnChooser());
    // The mouse comes up from below in steps of 40 pixels: 80 under the header, then 40, then on
    // it.
    for (int i = 1; i <= 3; ++i) Move(CPoint(HeaderAt(2).x, HeaderAt(2).y + (3 - i) * 40));
    ASSERT_NE(GridPeer::GetHeaderDragWnd(grid), nullptr);
    CRect rectImage;
    GridPeer::GetHeaderDragWnd(grid)->GetWindowRect(rectImage);
    // The larger of the two widths equals the image's own width only when the image is at least as
    // wide as the list.
    EXPECT_EQ(rectImage.Width(), std::max<int>(chooser->GetListWidth(), rectImage.Width())) << "as wide as the list";
    Release(HeaderAt(2));
    EXPECT_TRUE(Visible(1));
    EXPECT_EQ(list.GetCount(), 0) << "the chooser's list follows";
    EXPECT_TRUE(chooser->IsListEmpty());
    EXPECT_FALSE(list.IsWindowVisible());
}

TEST_F(GridHeaderDragTest, AHeaderItemDroppedOnTheChooserIsHidden) {
    grid.ShowColumnsChooser(TRUE);
    CRuzaGridColumnChooser* chooser = grid.GetColumnChooser();
    ASSERT_NE(chooser, nullptr);
    CRect rectChooser;
    chooser->GetWindowRect(rectChooser);
    CPoint ptOver = rectChooser.CenterPoint();
    // The chooser is a window of its own, so its centre is turned from screen into grid
    // coordinates. The result may lie outside the grid's client area, which Drag allows.
    grid.ScreenToClient(&ptOver);
    // Hiding by dragging out is switched off, so that only the drop on the chooser can explain why
    // the column disappears.
    GridPeer::SetHeaderFlags(grid, CRuzaGridCtrl::kHeaderDragItems | CRuzaGridCtrl::kHeaderClickSorts);
    Drag(HeaderAt(3), ptOver);
    EXPECT_FALSE(Visible(3)) << "the chooser takes it though dragging out is off";
    EXPECT_EQ(chooser->GetList().GetCount(), 1);
}

TEST_F(GridHeaderDragTest, TheDropMarkerPointerGoesWithItsWindow) {
    grid.ShowDropMarker(100, 100);
    ASSERT_NE(GridPeer::GetHeaderDropWnd(grid), nullptr);
    // The window is destroyed behind the grid's back. The grid's pointer has to be cleared with
    // it, or the next ShowDropMarker would use an object that is gone.
    GridPeer::GetHeaderDropWnd(grid)->DestroyWindow();
    EXPECT_EQ(GridPeer::GetHeaderDropWnd(grid), nullptr);
    EXPECT_FALSE(grid.IsDropMarkerShown());
    grid.ShowDropMarker(120, 100);
    EXPECT_TRUE(grid.IsDropMarkerShown()) << "made again on the next use";

    Drag(HeaderAt(0), RightPartOf(2), FALSE);
    ASSERT_NE(GridPeer::GetHeaderDragWnd(grid), nullptr);
    GridPeer::GetHeaderDragWnd(grid)->DestroyWindow();
    EXPECT_EQ(GridPeer::GetHeaderDragWnd(grid), nullptr);
    // The drag goes on without its image, and releasing the button must still end it and forget
    // the dragged column.
    Release(RightPartOf(2));
    EXPECT_EQ(grid.GetDraggedHeaderColumn(), -1);
}

TEST_F(GridHeaderDragTest, OwnersRemovingColumnsOnTheClickLeaveTheGridSound) {
    int nRemovals = 0;
    parent.onNotice = [&](const Notice& n) {
        if (n.message == RUZA_GRID_COLUMN_CLICK && nRemovals == 0) {
            // The counter lets the owner replace the columns only once, on the first click notice.
            ++nRemovals;
            grid.GetColumnsInfo().DeleteAllColumns();
            // The new columns use the same numbers as the old ones. A grid that went on with the
            // remembered number 1 after the notice would sort a column that nobody clicked.
            for (int c = 0; c < 3; ++c) grid.InsertColumn(c, _T("new"), 80);
        }
    };
    Click(HeaderAt(1));
    EXPECT_EQ(nRemovals, 1);
    ASSERT_EQ(grid.GetColumnsInfo().GetColumnCount(), 3);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(grid.GetColumnsInfo().GetColumnSortState(c), 0) << c << ": not the column clicked";

    // The header button's notification: the owner removes the columns.
    parent.notices.clear();
    parent.onNotice = [&](const Notice& n) {
        if (n.message == RUZA_GRID_COLUMN_BTN_CLICK) grid.GetColumnsInfo().DeleteAllColumns();
    };
    // Header buttons come with the filter, so it is turned on and laid out before the button's
    // rectangle is asked for.
    grid.SetFilter(TRUE);
    grid.AdjustLayout();
    ASSERT_GT(grid.GetColumnsInfo().GetColumnCount(), 0);
    CRect rectColumn;
    grid.GetColumnsInfo().GetColumnRect(0, rectColumn);
    const CRect rectButton = grid.GetHeaderButtonRect(rectColumn, 0);
    Click(rectButton.CenterPoint());
    EXPECT_EQ(Of(RUZA_GRID_COLUMN_BTN_CLICK).size(), 1u);
    EXPECT_EQ(grid.GetColumnsInfo().GetColumnCount(), 0);
}

TEST_F(GridHeaderDragTest, AnOwnerDestroyingTheGridOnTheClick) {
    parent.onNotice = [&](const Notice& n) {
        if (n.message == RUZA_GRID_COLUMN_CLICK) grid.DestroyWindow();
    };
    Click(HeaderAt(2));
    EXPECT_EQ(grid.GetSafeHwnd(), (HWND)NULL);
}

TEST_F(GridHeaderDragTest, TwoDragsThenTheGridDestroyed) {
    // A second grid is made on the heap, so that this test decides when its window and its object
    // go, apart from the fixture's own grid.
    auto owned = std::make_unique<CInputGrid>();
    for (int c = 0; c < 3; ++c) owned->InsertColumn(c, _T("c"), 80);
    ASSERT_TRUE(owned->Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 390, 290), &parent, 501));
    owned->AdjustLayout();
    grid.ShowWindow(SW_HIDE);
    for (int i = 0; i < 2; ++i) {
        CRect rect;
        owned->GetColumnsInfo().GetColumnRect(0, rect);
        ctltest::MouseDown(*owned, rect.CenterPoint());
        for (int s = 1; s <= 3; ++s) ctltest::MouseMove(*owned, CPoint(rect.CenterPoint().x + 60 * s, rect.CenterPoint().y));
        ASSERT_NE(GridPeer::GetHeaderDragWnd(*owned), nullptr);
        owned->ShowColumnsChooser(TRUE);
        // The first round ends its drag properly. The second leaves with the button held, the drag
        // image up and the chooser open, so that destroying the grid has to clear up all of it and
        // give back the mouse.
        if (i == 1) break;  // the second drag is still running
        ctltest::MouseUp(*owned, CPoint(rect.CenterPoint().x + 180, rect.CenterPoint().y));
    }
    owned->DestroyWindow();
    owned.reset();
    EXPECT_EQ(::GetCapture(), (HWND)NULL);
}

// ---------------------------------------------------------------- the windows

TEST(GridHeaderDropWnd, TwoArrowsWhoseTipsMeetTheHeaderEdges) {
    // The marker is made with new and never deleted here, since destroying its window deletes the
    // object.
    CRuzaHeaderItemDropWnd* marker = new CRuzaHeaderItemDropWnd;
    ASSERT_TRUE(marker->Create(20));
    CRect rect;
    marker->GetWindowRect(rect);
    // For a header of 20 the height is 20 plus 9 above and 9 below, which makes 38.
    EXPECT_EQ(rect.Size(), CSize(9, 38));
    HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    // GetWindowRgn copies into a region that must already exist. The copy belongs to the test,
    // which has to delete it.
    ASSERT_NE(::GetWindowRgn(marker->GetSafeHwnd(), hRgn), ERROR);
    EXPECT_TRUE(::PtInRegion(hRgn, 4, 1)) << "the upper arrow's shaft";
    // Rows 9 to 28 of the window lie over the 20 rows of the header. The upper arrow ends at row 8
    // and the lower one begins at row 28, so the points at 9, 19 and 27 must be outside the
    // region.
    EXPECT_TRUE(::PtInRegion(hRgn, 4, 8)) << "its tip, one row above the header's top";
    EXPECT_FALSE(::PtInRegion(hRgn, 4, 9));
    EXPECT_TRUE(::PtInRegion(hRgn, 4, 28)) << "the lower tip, at the header's bottom";
    EXPECT_FALSE(::PtInRegion(hRgn, 4, 27));
    EXPECT_FALSE(::PtInRegion(hRgn, 4, 19)) << "nothing over the header";
    EXPECT_TRUE(::PtInRegion(hRgn, 4, 36)) << "the lower arrow's shaft";
    ::DeleteObject(hRgn);
    marker->Show(200, 150);
    marker->GetWindowRect(rect);
    // Show takes the middle of the marker, not its top: with a height of 38 and y 150 the window
    // runs from 131 to 169.
    EXPECT_EQ(rect.CenterPoint().y, 150 + 0);
    EXPECT_TRUE(marker->IsWindowVisible());
    marker->Hide();
    EXPECT_FALSE(marker->IsWindowVisible());
    marker->DestroyWindow();  // deletes itself
}

// Gives each test a grid with its own number of columns, of which the first few are hidden, and
// works out from the chooser's window how many rows it was sized for. Fill has to be called first,
// as the grid has no window until then. TearDown therefore destroys the window only if there is
// one, and does so before the base class clears up.
class GridChooserTest : public ctltest::ControlsTest {
protected:
    void Fill(int nColumns, int nHidden) {
        for (int c = 0; c < nColumns; ++c) {
            CString name;
            name.Format(_T("Column %d"), c);
            grid.InsertColumn(c, name, 60);
        }
        ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 390, 290), &parent, 502));
        for (int c = 0; c < nHidden; ++c) grid.GetColumnsInfo().SetColumnVisible(c, FALSE);
        grid.AdjustLayout();
    }
    void TearDown() override {
        if (grid.GetSafeHwnd() != NULL) grid.DestroyWindow();
        ctltest::ControlsTest::TearDown();
    }
    int ListRows() {
        CRuzaGridColumnListBox& list = grid.GetColumnChooser()->GetList();
        CRect rect;
        grid.GetColumnChooser()->GetWindowRect(rect);
        // Twenty pixels of the window's height are not rows of the list. With entries 18 high, a
        // window of 200 gives (200 - 20) / 18, which is 10 rows. The chooser must have been shown
        // before this is asked.
        return (rect.Height() - 20) / list.GetEntryHeight();
    }
    CRuzaGridCtrl grid;
};

TEST_F(GridChooserTest, SizedForTenRowsAtMost) {
    // Twelve columns are hidden, so the list has more entries than the ten rows the window is
    // sized for.
    Fill(15, 12);
    grid.ShowColumnsChooser(TRUE);
    ASSERT_NE(grid.GetColumnChooser(), nullptr);
    EXPECT_EQ(ListRows(), 10);
    EXPECT_EQ(grid.GetColumnChooser()->GetList().GetCount(), 12);
}

TEST_F(GridChooserTest, SizedForItsColumnsWhenFew) {
    // Only one column is hidden, yet the chooser gets three rows: its size follows the number of
    // all columns, not of the hidden ones.
    Fill(3, 1);
    grid.ShowColumnsChooser(TRUE);
    ASSERT_NE(grid.GetColumnChooser(), nullptr);
    EXPECT_EQ(ListRows(), 3);
    CString caption;
    grid.GetColumnChooser()->GetWindowText(caption);
    EXPECT_FALSE(caption.IsEmpty()) << "the layer's caption";
}

TEST_F(GridChooserTest, WithNothingHiddenItShowsTheEmptyText) {
    Fill(3, 0);
    grid.ShowColumnsChooser(TRUE);
    CRuzaGridColumnChooser* chooser = grid.GetColumnChooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->IsListEmpty());
    EXPECT_FALSE(chooser->GetList().IsWindowVisible());
    EXPECT_FALSE(chooser->GetShownEmptyText().IsEmpty()) << "the layer's own text";
    grid.ShowColumnsChooser(FALSE);
    // The chooser already exists, hidden, and took its text when it was made. A text set on the
    // grid now does not reach it.
    GridPeer::SetColumnChooserEmptyText(grid, _T("Nothing hidden"));
    EXPECT_NE(chooser->GetEmptyText(), CString(_T("Nothing hidden"))) << "copied when the chooser is made";
    // Closing it hides it and tells the owner.
    grid.ShowColumnsChooser(TRUE);
    chooser->SendMessage(WM_CLOSE);
    EXPECT_FALSE(chooser->IsWindowVisible());
    EXPECT_FALSE(GridPeer::IsColumnChooserVisibleFlag(grid));
    EXPECT_EQ(grid.GetColumnChooser(), chooser) << "hidden, not destroyed";
}

TEST_F(GridChooserTest, PulledBackIntoTheWorkArea) {
    CRect rectWork;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &rectWork, 0);
    struct Case {
        CRect rect;
    };
    // The three rectangles stick out at the left, at the right and bottom, and at the top. Each
    // must be moved, not cut: in a work area ending at x 1920, one from 1870 to 1970 becomes 1820
    // to 1920.
    const CRect cases[] = {
        CRect(rectWork.left - 50, rectWork.top + 10, rectWork.left + 50, rectWork.top + 110),
        CRect(rectWork.right - 50, rectWork.bottom - 20, rectWork.right + 50, rectWork.bottom + 80),
        CRect(rectWork.left + 10, rectWork.top - 30, rectWork.left + 110, rectWork.top + 70),
    };
    for (const CRect& rect : cases) {
        const CRect clamped = CRuzaGridColumnChooser::ClampToWorkArea(rect);
        EXPECT_EQ(clamped.Size(), rect.Size());
        EXPECT_GE(clamped.left, rectWork.left);
        EXPECT_GE(clamped.top, rectWork.top);
        EXPECT_LE(clamped.right, rectWork.right);
        EXPECT_LE(clamped.bottom, rectWork.bottom);
    }
    const CRect inside(rectWork.left + 5, rectWork.top + 5, rectWork.left + 50, rectWork.top + 50);
    EXPECT_EQ(CRuzaGridColumnChooser::ClampToWorkArea(inside), inside);
    // A stored rectangle partly off the screen is pulled back on creation.
    Fill(3, 1);
    // This rectangle sticks out at the right and at the bottom, and those are the two edges
    // checked once the chooser has been made from it.
    grid.SetColumnChooserRect(cases[1]);
    grid.ShowColumnsChooser(TRUE);
    CRect rectChooser;
    grid.GetColumnChooser()->GetWindowRect(rectChooser);
    EXPECT_LE(rectChooser.right, rectWork.right);
    EXPECT_LE(rectChooser.bottom, rectWork.bottom);
}

TEST_F(GridHeaderDragTest, ThePlainItemsDragImageHasNoFilterButton) {
    // A right-aligned name: where the filter button stands in the header,
    // the drag image shows the end of the text instead.
    grid.SetFilter(TRUE);
    grid.GetColumnsInfo().SetColumnAlign(1, CRuzaGridColumnsItem::kAlignRight);
    grid.AdjustLayout();
    Drag(HeaderAt(1), RightPartOf(3), FALSE);
    CRuzaHeaderItemDragWnd* drag = GridPeer::GetHeaderDragWnd(grid);
    ASSERT_NE(drag, nullptr);
    // The image is painted at once, so that the pixels read below are there.
    drag->UpdateWindow();
    CRect rect;
    drag->GetClientRect(rect);
    // The button's width is asked for a header item of the image's own size, which shows where the
    // button would stand if the image had one.
    const int buttonWidth = grid.GetHeaderButtonRect(CRect(0, 0, rect.Width(), rect.Height()), 1).Width();
    ASSERT_GT(buttonWidth, 6);
    CClientDC dc(drag);
    // Dark (text) pixels, smoothed ones included, inside the border.
    int textPixels = 0;
    // The outer two pixels are left out so that the border is not taken for text. With a button 16
    // wide this looks at 13 columns of pixels.
    for (int x = rect.right - buttonWidth + 1; x < rect.right - 2; ++x)
        for (int y = 2; y < rect.bottom - 2; ++y)
            if (GetGValue(dc.GetPixel(x, y)) < 0xC0) ++textPixels;
    EXPECT_GT(textPixels, 0) << "the text reaches into the button's place";
    Release(RightPartOf(3));
}

// The cursor while an item is dragged tells what releasing it would do.
TEST_F(GridHeaderDragTest, TheCursorTellsWhatReleasingWouldDo) {
    // LoadCursor returns the same shared handle each time it loads the same resource, so the
    // handles can be compared with the cursor in use, and none of them is to be destroyed.
    const HCURSOR hHide = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(17063));
    const HCURSOR hNoDrop = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(30982));
    const HCURSOR hArrow = ::LoadCursor(NULL, IDC_ARROW);
    ASSERT_NE(hHide, nullptr);
    ASSERT_NE(hNoDrop, nullptr);
    const CPoint below(HeaderAt(1).x, grid.GetListRect().bottom + 200);
    struct Case {
        const char* name;
        DWORD dwFlags;
        CPoint to;
        HCURSOR hCursor;
    } cases[] = {
        {"out of the grid, hiding allowed", CRuzaGridCtrl::kHeaderDragItems | CRuzaGridCtrl::kHeaderDragOutHides, below,
         hHide},
        {"out of the grid, hiding not allowed", CRuzaGridCtrl::kHeaderDragItems, below, hNoDrop},
        {"over another column", CRuzaGridCtrl::kHeaderDragItems | CRuzaGridCtrl::kHeaderDragOutHides, RightPartOf(3),
         hArrow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridPeer::SetHeaderFlags(grid, c.dwFlags);
        Drag(HeaderAt(1), c.to, FALSE);
        ASSERT_NE(GridPeer::GetHeaderDragWnd(grid), nullptr);
        EXPECT_EQ(::GetCursor(), c.hCursor);
        // Escape comes before the release, so not even the case that allows hiding hides the
        // column. The next case needs column 1 in its place.
        Key(VK_ESCAPE);
        Release(c.to);
        EXPECT_TRUE(Visible(1));
    }
}

// The drag image of a group-by box item or a chooser entry is sized to the
// column's name; a header item's image is the item itself.
TEST_F(GridHeaderDragTest, TheDragImageIsSizedToWhereTheItemComesFrom) {
    // One column is set up for each place a drag can start: column 2 in the group-by box, column 1
    // in the chooser and column 3 in the header.
    ShowGroupByBox();
    grid.InsertGroupColumn(0, 2);
    grid.GetColumnsInfo().SetColumnVisible(1, FALSE);
    grid.AdjustLayout();
    grid.ShowColumnsChooser(TRUE);
    CRuzaGridColumnChooser* chooser = grid.GetColumnChooser();
    ASSERT_NE(chooser, nullptr);
    auto nameSize = [this](int c) {
        CClientDC dc(&grid);
        // The name is measured in the grid's own font, since the expected sizes are built on it.
        // The old font is selected again before the device context goes.
        HFONT hOld = grid.SetCurrFont(&dc);
        const CString strName = grid.GetColumnName(c);
        CSize size;
        ::GetTextExtentPoint32W(dc.GetSafeHdc(), strName, strName.GetLength(), &size);
        ::SelectObject(dc.GetSafeHdc(), hOld);
        return size;
    };
    auto imageSize = [this]() {
        CRect rect;
        if (GridPeer::GetHeaderDragWnd(grid) != nullptr) GridPeer::GetHeaderDragWnd(grid)->GetWindowRect(rect);
        return rect.Size();
    };
    CRect rectHeaderItem;
    grid.GetColumnsInfo().GetColumnRect(3, rectHeaderItem);
    // A point among the rows, away from the header and the box, so the image is shown while no
    // drop is near.
    const CPoint ptAway(HeaderAt(0).x, grid.GetListRect().top + 40);

    // A group-by box item: the name plus 52 by the name plus 10.
    CRect rectBoxItem;
    {
        CClientDC dc(&grid);
        ASSERT_EQ(grid.GetGroupByItemRect(0, rectBoxItem, &dc), 2);
    }
    Drag(rectBoxItem.CenterPoint(), ptAway, FALSE);
    // A name of 30 by 16 would give an image of 82 by 26.
    EXPECT_EQ(imageSize(), CSize(nameSize(2).cx + 52, nameSize(2).cy + 10));
    // Cancelling before the release keeps column 2 grouped and the layout as it was, so the
    // measurements that follow still hold.
    Key(VK_ESCAPE);
    Release(ptAway);

    // A chooser entry: at least as wide as the chooser's list.
    CRuzaGridColumnListBox& list = chooser->GetList();
    ASSERT_EQ(list.GetCount(), 1);
    CRect rectEntry;
    list.GetItemRect(0, rectEntry);
    ctltest::MouseDown(list, rectEntry.CenterPoint());
    for (int i = 1; i <= 3; ++i) Move(CPoint(ptAway.x, ptAway.y + i * 10));
    // The entry's image is the name plus 20 wide, unless the list is wider: a name of 30 beside a
    // list of 150 gives 150.
    EXPECT_EQ(imageSize(), CSize(std::max<int>(nameSize(1).cx + 20, chooser->GetListWidth()), nameSize(1).cy + 10));
    Key(VK_ESCAPE);
    Release(ptAway);

    // A header item: its own rectangle.
    Drag(HeaderAt(3), ptAway, FALSE);
    EXPECT_EQ(imageSize(), rectHeaderItem.Size());
    Key(VK_ESCAPE);
    Release(ptAway);
}

// With every column hidden, an entry dragged from the chooser into the
// empty header is shown at the first place.
TEST_F(GridHeaderDragTest, AColumnDraggedIntoAnEmptyHeaderComesFirst) {
    for (int c = 0; c < 4; ++c) grid.GetColumnsInfo().SetColumnVisible(c, FALSE);
    // Row headers push the header's left edge away from 0. Without them the client area's edge and
    // the header's edge would be the same, and the check on the marker could not tell them apart.
    grid.bWithRowHeader = TRUE;  // the header starts right of the row headers
    grid.AdjustLayout();
    ASSERT_GT(grid.GetHeaderRect().left, 0);
    grid.ShowColumnsChooser(TRUE);
    CRuzaGridColumnChooser* chooser = grid.GetColumnChooser();
    ASSERT_NE(chooser, nullptr);
    CRuzaGridColumnListBox& list = chooser->GetList();
    ASSERT_EQ(list.GetCount(), 4);
    CRect rectEntry;
    list.GetItemRect(2, rectEntry);
    // The column's number is read before the drag, because the drop takes this entry out of the
    // list and the ones after it move up.
    const int nColumn = (int)list.GetItemData(2);
    const CRect rectHeader = grid.GetHeaderRect();
    ASSERT_FALSE(rectHeader.IsRectEmpty());
    const CPoint ptHeader(rectHeader.left + 30, rectHeader.CenterPoint().y);
    ctltest::MouseDown(list, rectEntry.CenterPoint());
    for (int i = 1; i <= 3; ++i) Move(CPoint(ptHeader.x, ptHeader.y + (3 - i) * 40));
    EXPECT_TRUE(grid.IsDropMarkerShown());
    CRect rectMarker;
    GridPeer::GetHeaderDropWnd(grid)->GetWindowRect(rectMarker);
    CPoint origin(0, 0);
    grid.ClientToScreen(&origin);
    EXPECT_EQ(rectMarker.CenterPoint().x, origin.x) << "at the client area's left edge";
    Release(ptHeader);
    EXPECT_TRUE(Visible(nColumn));
    // Place 0 is expected although the entry was the third in the list: with no visible column to
    // stand beside, the dropped one goes to the front.
    EXPECT_EQ(OrderPos(nColumn), 0);
    EXPECT_EQ(grid.GetColumnsInfo().GetColumnCount(TRUE), 1);
    EXPECT_EQ(list.GetCount(), 3);
}

// Drops that would leave everything where it is change nothing and, once
// the drag image has shown, report no click.
TEST_F(GridHeaderDragTest, DropsThatChangeNothing) {
    ShowGroupByBox();
    grid.InsertGroupColumn(0, 2);
    grid.InsertGroupColumn(1, 0);
    grid.AdjustLayout();
    auto groups = [this]() {
        std::vector<int> v;
        for (int i = 0; i < grid.GetColumnsInfo().GetGroupColumnCount(); ++i)
            v.push_back(grid.GetColumnsInfo().GetGroupColumn(i));
        return v;
    };
    CRect rectFirst;
    {
        CClientDC dc(&grid);
        ASSERT_EQ(grid.GetGroupByItemRect(0, rectFirst, &dc), 2);
    }
    // The first box item dropped just after itself: still first.
    const CPoint ptAfter(rectFirst.right + 1, rectFirst.CenterPoint().y);
    // Place 1 is counted with the dragged item still in the box. Once the item is taken out, that
    // gap is place 0 again, so the order 2, 0 stays.
    ASSERT_EQ(grid.GetGroupByInsertPos(ptAfter), 1);
    Drag(rectFirst.CenterPoint(), ptAfter);
    EXPECT_EQ(groups(), (std::vector<int>{2, 0}));
    // A header item dragged away and dropped back on its own column.
    const int nOrder = OrderPos(3);
    const size_t nClicks = Of(RUZA_GRID_COLUMN_CLICK).size();
    Press(HeaderAt(3));
    // Moving down among the rows first makes the drag image appear. After that the return to the
    // starting point is a drop and no longer a click, so it must not sort.
    Move(CPoint(HeaderAt(3).x, grid.GetListRect().top + 40));
    ASSERT_NE(GridPeer::GetHeaderDragWnd(grid), nullptr);
    Move(HeaderAt(3));
    Release(HeaderAt(3));
    EXPECT_EQ(OrderPos(3), nOrder);
    EXPECT_EQ(Of(RUZA_GRID_COLUMN_CLICK).size(), nClicks) << "no click once the image showed";
    EXPECT_EQ(grid.GetColumnsInfo().GetColumnSortState(3), 0);
    EXPECT_EQ(groups(), (std::vector<int>{2, 0}));
}

// Escape in the chooser's list while one of its entries is dragged ends the
// drag without a drop; other keys stay the list's.
TEST_F(GridHeaderDragTest, EscapeInTheChooserListCancelsItsDrag) {
    grid.GetColumnsInfo().SetColumnVisible(1, FALSE);
    grid.GetColumnsInfo().SetColumnVisible(3, FALSE);
    grid.AdjustLayout();
    grid.ShowColumnsChooser(TRUE);
    CRuzaGridColumnListBox& list = grid.GetColumnChooser()->GetList();
    ASSERT_EQ(list.GetCount(), 2);
    CRect rectEntry;
    list.GetItemRect(0, rectEntry);
    ctltest::MouseDown(list, rectEntry.CenterPoint());
    // Columns 1 and 3 are hidden, so the first entry stands for column 1.
    ASSERT_EQ(grid.GetDraggedHeaderColumn(), 1);
    // The arrow key moves the list's selection from the pressed entry to the next, while the drag
    // goes on with the column it began with.
    list.SendMessage(WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(list.GetCurSel(), 1) << "the list's own key";
    EXPECT_EQ(grid.GetDraggedHeaderColumn(), 1);
    list.SendMessage(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_EQ(grid.GetDraggedHeaderColumn(), -1);
    EXPECT_EQ(::GetCapture(), (HWND)NULL);
    // The button comes up over the header, where a running drag would show the column again.
    // Escape has ended this one, so both columns stay hidden and in the list.
    Release(HeaderAt(2));
    EXPECT_FALSE(Visible(1)) << "no drop";
    EXPECT_EQ(list.GetCount(), 2);
}
