// The grid window: creation in a frame and in a dialog, the layout of its
// areas and scroll bars, the batched layout after adding rows, scrolling by
// line, page, thumb and wheel, bringing rows into view, zoom, destruction
// and the column chooser.
#include "GridWindowSupport.h"

#include "ui/grid/RuzaGridColumnChooser.h"
#include "ui/grid/RuzaGridDataStateIconSet.h"
#include "ui/grid/RuzaGridFindDlg.h"
#include "ui/grid/RuzaGridSerializeManager.h"
#include "tests/ui/grid/GridTestPeer.h"
#include "user/display.h"

using namespace gridwnd;
using gridtest::I4;

namespace {

// Scroll bar sizes are read from the system, so the expected rectangles hold whatever the sizes
// are.
int Cx() { return ::GetSystemMetrics(SM_CXVSCROLL); }
int Cy() { return ::GetSystemMetrics(SM_CYHSCROLL); }

// GetWindowRect answers in screen coordinates. Converted to the parent's client area, the result
// can be compared with the grid's own layout rectangles.
CRect WindowRectIn(CWnd& wnd, CWnd& parent) {
    CRect rect;
    wnd.GetWindowRect(rect);
    parent.ScreenToClient(rect);
    return rect;
}

}  // namespace

TEST(GridWindow, CreatedInAFrameOnceInitialisedWithItsDefaults) {
    COwnerWnd owner;
    CTestGrid grid;
    CreateIn(grid, owner);
    // Exactly one: creation must not run the initialisation a second time.
    EXPECT_EQ(grid.nInitCtrl, 1);
    EXPECT_TRUE(GridPeer::IsHeaderEnabled(grid));
    EXPECT_FALSE(grid.IsRowHeaderEnabled());
    EXPECT_FALSE(GridPeer::IsGroupByBox(grid));
    EXPECT_FALSE(GridPeer::IsFilterBar(grid));
    EXPECT_TRUE(GridPeer::IsItemBorders(grid));
    EXPECT_TRUE(grid.IsEditable());
    EXPECT_TRUE(grid.IsControlBarColors()) << "a frame's grid paints with the bar colours";
    EXPECT_EQ(grid.GetScrollBarCtrl(SB_VERT), &GridPeer::GetVertScrollBar(grid));
    EXPECT_EQ(grid.GetScrollBarCtrl(SB_HORZ), &GridPeer::GetHorzScrollBar(grid));
    EXPECT_EQ(GridPeer::GetVertScrollBar(grid).GetDlgCtrlID(), 2);
    EXPECT_EQ(GridPeer::GetHorzScrollBar(grid).GetDlgCtrlID(), 3);
    EXPECT_GT(grid.GetRowHeight(), 4);
    EXPECT_EQ(grid.GetRowHeight(), GridPeer::GetBaseHeight(grid));
    EXPECT_EQ(GridPeer::GetRowHeaderWidth(grid), 30);
    EXPECT_NE(GridPeer::GetSerializeManager(grid), nullptr);
    EXPECT_NE(GridPeer::GetBoldFontObject(grid).GetSafeHandle(), nullptr);
    CString strClass;
    ::GetClassName(grid.GetSafeHwnd(), strClass.GetBuffer(256), 256);
    // Needed after writing through GetBuffer: it sets the string's length from the terminating
    // zero, which Find relies on.
    strClass.ReleaseBuffer();
    // Only the start is compared, so the registered name may carry more after it.
    EXPECT_EQ(strClass.Find(_T("RuzaGridCtrl")), 0) << (LPCTSTR)strClass;
}

// The other way a grid comes to life: the window exists first and the C++ object is attached to it
// afterwards.
TEST(GridWindow, AttachedToADialogControlInitialisesOnceWithDialogColours) {
    RegisterControls();
    CDialog dialog;
    // A dialog with one grid control made by its class name.
    ASSERT_TRUE(dialog.CreateEx(0, AfxRegisterWndClass(0), _T("dialog"), WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200),
                                nullptr, 0));
    // The window is made with the name the registration returns, not with the plain text passed
    // in.
    const CString strClass = GetGlobalData().RegisterWindowClass(_T("RuzaGridCtrl"));
    HWND hGrid = ::CreateWindowEx(0, strClass, _T(""), WS_CHILD | WS_VISIBLE, 0, 0, 200, 150, dialog.GetSafeHwnd(),
                                  (HMENU)9, NULL, NULL);
    ASSERT_NE(hGrid, nullptr);
    CTestGrid grid;
    // The creation messages went by before the object was attached, so the initialisation has to
    // come from attaching, and still run only once.
    ASSERT_TRUE(grid.SubclassWindow(hGrid));
    EXPECT_EQ(grid.nInitCtrl, 1);
    // The parent is a dialog, so the grid must not take the bar colours it takes in a frame.
    EXPECT_FALSE(grid.IsControlBarColors());
    grid.DestroyWindow();
    dialog.DestroyWindow();
}

// Switches the bands around the list on and off and checks how each moves the others. The expected
// values are built from the base height, which depends on the font, plus fixed margins.
TEST(GridWindow, AreasOfTheClientArea) {
    COwnerWnd owner;
    CRuzaGridCtrl grid;
    CreateIn(grid, owner, CRect(0, 0, 300, 200));
    const int base = GridPeer::GetBaseHeight(grid);

    // Nothing but the list: the client area without scroll bars (nothing
    // to scroll yet).
    grid.EnableHeader(FALSE, 0);
    EXPECT_EQ(grid.GetListRect(), CRect(0, 0, 300, 200));
    EXPECT_TRUE(grid.GetHeaderRect().IsRectEmpty());
    EXPECT_TRUE(WindowRectIn(GridPeer::GetHorzScrollBar(grid), grid).IsRectEmpty()) << "an empty rectangle at 0, 0";

    grid.SetRowHeader(TRUE);
    grid.SetGroupByBox(TRUE);
    grid.EnableHeader(TRUE, (DWORD)-1);
    // The box without any group column. With a base of 20 it is 36 high, the header runs from 36
    // to 60, and the list starts at (30, 60) beside the 30 pixel row header.
    const int groupBy = base + 16;
    EXPECT_EQ(GridPeer::GetGroupByBoxHeight(grid), groupBy);
    EXPECT_EQ(grid.GetHeaderRect(), CRect(30, groupBy, 300, groupBy + base + 4));
    // The corner left of the header and above the row header belongs to neither of them.
    EXPECT_EQ(GridPeer::GetSelectAllAreaRect(grid), CRect(0, groupBy, 30, groupBy + base + 4));
    EXPECT_EQ(GridPeer::GetRowHeaderRect(grid), CRect(0, groupBy + base + 4, 30, 200));
    EXPECT_EQ(grid.GetListRect(), CRect(30, groupBy + base + 4, 300, 200));

    // Two group columns make the box 3 + 2 x 7 + 10 taller than the base.
    AddColumns(grid, 3);
    grid.InsertGroupColumn(0, 0);
    grid.InsertGroupColumn(1, 1);
    grid.AdjustLayout();
    EXPECT_EQ(GridPeer::GetGroupByBoxHeight(grid), base + 3 + 14 + 10);

    // A client area lower than one row keeps its bottom: no bottom band.
    grid.SetGroupByBox(FALSE);
    GridPeer::SetBottomAreaHeight(grid, 10);
    // Leaves half a row below the header, less than the list needs, so the band of 10 is not taken
    // off.
    grid.SetWindowPos(NULL, 0, 0, 300, base + 4 + base / 2, SWP_NOZORDER);
    EXPECT_EQ(grid.GetListRect().bottom, base + 4 + base / 2);
    grid.SetWindowPos(NULL, 0, 0, 300, 200, SWP_NOZORDER);
    // With room again the band comes back: 200 - 10 = 190.
    EXPECT_EQ(grid.GetListRect().bottom, 190);
}

// EnableHeader adjusts the flags it is given, and GetHeaderFlags returns the adjusted set. Sorting
// and selecting are both started by a click on a header item, so only one of the two can stay.
TEST(GridWindow, HeaderFlagsLetSortingWinOverColumnSelection) {
    COwnerWnd owner;
    CRuzaGridCtrl grid;
    CreateIn(grid, owner, CRect(0, 0, 300, 200));
    constexpr DWORD kDrag = CRuzaGridCtrl::kHeaderDragItems;
    constexpr DWORD kSorts = CRuzaGridCtrl::kHeaderClickSorts;
    constexpr DWORD kSelects = CRuzaGridCtrl::kHeaderClickSelects;
    // All flags: all but column selection and the unused bit.
    grid.EnableHeader(TRUE, (DWORD)-1);
    EXPECT_EQ(grid.GetHeaderFlags(), ~(kSelects | CRuzaGridCtrl::kHeaderUnused));
    EXPECT_TRUE(GridPeer::IsHeaderItemDrag(grid));
    // Sorting by a click wins over selecting the column.
    grid.EnableHeader(TRUE, kSorts | kSelects | kDrag);
    EXPECT_EQ(grid.GetHeaderFlags(), kSorts | kDrag);
    EXPECT_TRUE(GridPeer::IsHeaderItemDrag(grid));
    // Sorting without dragging turns header item dragging off.
    grid.EnableHeader(TRUE, kSorts);
    EXPECT_FALSE(GridPeer::IsHeaderItemDrag(grid));
    // Column selection alone stays as given.
    grid.EnableHeader(TRUE, kSelects);
    EXPECT_EQ(grid.GetHeaderFlags(), kSelects);
}

TEST(GridWindow, ScrollBarsTakeTheirRoomOnlyWhenThereIsSomethingToScroll) {
    COwnerWnd owner;
    CRuzaGridCtrl grid;
    CreateIn(grid, owner, CRect(0, 0, 300, 200));
    // Three columns of 80 fit into 300 pixels and three rows into 200, so neither bar is needed at
    // first.
    AddColumns(grid, 3, 80);
    AddRows(grid, 3, 3);
    grid.AdjustLayout();
    EXPECT_EQ(GridPeer::GetVertScrollTotal(grid), 0);
    EXPECT_EQ(GridPeer::GetVertScrollPage(grid), 0);
    EXPECT_EQ(grid.GetListRect().right, 300);
    // Either form of an idle bar is accepted: disabled, or without height.
    EXPECT_FALSE(GridPeer::GetVertScrollBar(grid).IsWindowEnabled() &&
                 WindowRectIn(GridPeer::GetVertScrollBar(grid), grid).Height() > 0);

    AddRows(grid, 40, 3);
    AddColumns(grid, 2, 80);
    grid.AdjustLayout();
    EXPECT_EQ(grid.GetListRect().right, 300 - Cx());
    EXPECT_EQ(grid.GetListRect().bottom, 200 - Cy());
    // Each bar stops where the other begins, so the corner square at the bottom right is covered
    // by neither.
    EXPECT_EQ(WindowRectIn(GridPeer::GetVertScrollBar(grid), grid), CRect(300 - Cx(), 0, 300, 200 - Cy()));
    EXPECT_EQ(WindowRectIn(GridPeer::GetHorzScrollBar(grid), grid), CRect(0, 200 - Cy(), 300 - Cx(), 200));
    // The 3 rows added first count along with the 40 new ones.
    EXPECT_EQ(GridPeer::GetVertScrollTotal(grid), 43 * grid.GetRowHeight());
    // Five columns of 80 make 400.
    EXPECT_EQ(GridPeer::GetHorzScrollTotal(grid), 400 + grid.GetExtraHierarchyOffset())
        << "the first column carries the marker band";
}

// Adding rows one by one must not lay out the grid each time. The first AddRow posts a message and
// sets a flag, further ones find the flag set, and handling the message clears it.
TEST(GridWindow, AddedRowsAreLaidOutByOnePostedLayout) {
    COwnerWnd owner;
    CRuzaGridCtrl before;
    // Without a window nothing is posted; the first layout shows the row.
    EXPECT_EQ(before.AddRow(NumberRow(1), TRUE), 0);
    EXPECT_FALSE(GridPeer::IsAdjustLayoutPosted(before));
    CreateIn(before, owner);
    EXPECT_FALSE(before.GetRow(0)->GetRect().IsRectEmpty());

    CRuzaGridCtrl grid;
    CreateIn(grid, owner);
    AddColumns(grid, 1);
    for (int i = 0; i < 3; ++i) grid.AddRow(NumberRow(1, i), TRUE);
    int nPosted = 0;
    MSG msg;
    // Takes out the layout message alone and dispatches it by hand, because pumping the whole
    // queue would handle the messages without telling how many there were.
    while (::PeekMessage(&msg, grid.GetSafeHwnd(), RUZA_GRID_ADJUST_LAYOUT, RUZA_GRID_ADJUST_LAYOUT, PM_REMOVE)) {
        ++nPosted;
        ::DispatchMessage(&msg);
    }
    EXPECT_EQ(nPosted, 1);
    EXPECT_FALSE(GridPeer::IsAdjustLayoutPosted(grid));
    // Row 0 starts one pixel above the list's top, so row 2 starts two heights below that.
    EXPECT_EQ(grid.GetRow(2)->GetRect().top, grid.GetListRect().top - 1 + 2 * grid.GetRowHeight());
    grid.AddRow(NumberRow(1), TRUE);
    EXPECT_TRUE(GridPeer::IsAdjustLayoutPosted(grid)) << "a fourth row after the layout posts again";
    PumpQueue();
    EXPECT_EQ(grid.GetRow(3)->GetRowId(), 3);
}

// Each scroll command is checked at the offset and at several points also at a row's rectangle,
// since the rows have to move with the offset. The steps build on each other, so their order
// matters.
TEST(GridWindow, ScrollsByLinePageThumbAndEnds) {
    COwnerWnd owner;
    CRuzaGridCtrl grid;
    CreateIn(grid, owner, CRect(0, 0, 300, 200));
    AddColumns(grid, 2);
    AddRows(grid, 100, 2);
    grid.AdjustLayout();
    const int h = grid.GetRowHeight();
    const int page = GridPeer::GetVertScrollPage(grid);
    const int total = GridPeer::GetVertScrollTotal(grid);
    ASSERT_EQ(total, 100 * h);
    CRuzaGridRow* first = grid.GetRow(0);
    const int top0 = first->GetRect().top;

    grid.SendMessage(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(grid.GetVertScrollOffset(), h);
    EXPECT_EQ(first->GetRect().top, top0 - h);
    EXPECT_EQ(GridPeer::GetVertScrollBar(grid).GetScrollPos(), h);
    grid.SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(grid.GetVertScrollOffset(), h + page);
    grid.SendMessage(WM_VSCROLL, SB_LINEUP);
    // Down a line, down a page and up a line: h + page - h leaves exactly one page.
    EXPECT_EQ(grid.GetVertScrollOffset(), page);

    // The thumb position is read back from the bar.
    GridPeer::GetVertScrollBar(grid).SetScrollPos(5 * h + 3, FALSE);
    // The message itself carries position 0, so reaching the new place proves that the bar was
    // read and not the message.
    grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0));
    // Outside virtual mode the offset is kept to the pixel, not rounded to whole rows.
    EXPECT_EQ(grid.GetVertScrollOffset(), 5 * h + 3);
    EXPECT_EQ(first->GetRect().top, top0 - (5 * h + 3));

    // The last position shows one pixel of empty list below the last row.
    grid.SendMessage(WM_VSCROLL, SB_BOTTOM);
    // The extra pixel explains the next check. Rows start one pixel above the list, so at this
    // offset row 99 ends at list top - 1 + total - (total - page + 1), which is list top + page -
    // 2, or two pixels above the list's bottom.
    EXPECT_EQ(grid.GetVertScrollOffset(), total - page + 1);
    EXPECT_EQ(grid.GetRow(99)->GetRect().bottom, grid.GetListRect().bottom - 2);
    grid.SendMessage(WM_VSCROLL, SB_TOP);
    EXPECT_EQ(grid.GetVertScrollOffset(), 0);
    EXPECT_EQ(first->GetRect().top, top0);

    // Sideways by the base height, a page, and to the end.
    AddColumns(grid, 6, 80);
    // Eight columns are wider than the 300 pixel client area, which is what makes the sideways
    // commands below take effect.
    grid.AdjustLayout();
    grid.SendMessage(WM_HSCROLL, SB_LINERIGHT);
    EXPECT_EQ(GridPeer::GetHorzScrollOffset(grid), GridPeer::GetBaseHeight(grid));
    // The first item starts after the marker band, so its left edge is that band's width less what
    // was scrolled.
    EXPECT_EQ(first->GetItem(0)->GetItemRect().left, grid.GetExtraHierarchyOffset() - GridPeer::GetBaseHeight(grid));
    grid.SendMessage(WM_HSCROLL, SB_RIGHT);
    EXPECT_EQ(GridPeer::GetHorzScrollOffset(grid), GridPeer::GetHorzScrollTotal(grid) - GridPeer::GetHorzScrollPage(grid) + 1);
}

TEST(GridWindow, VirtualModeScrollsWholeRows) {
    COwnerWnd owner;
    CRuzaGridCtrl grid;
    // Flag and count are set directly and before the window exists, so the grid is created in
    // virtual mode without any data source.
    GridPeer::SetVirtualModeFlag(grid, TRUE);
    GridPeer::SetVirtualRowCount(grid, 1000);
    CreateIn(grid, owner);
    const int h = grid.GetRowHeight();
    // A remainder rounds down to a whole row, then one row further.
    GridPeer::GetVertScrollBar(grid).SetScrollPos(3 * h + 2, FALSE);
    grid.SendMessage(WM_VSCROLL, SB_THUMBPOSITION);
    // The position 3 * h + 2 goes down to 3 * h, and the extra row makes it 4 * h.
    EXPECT_EQ(grid.GetVertScrollOffset(), 4 * h);
    grid.SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    // The page height need not be a multiple of the row height, yet the offset has to land on a
    // whole row.
    EXPECT_EQ(grid.GetVertScrollOffset() % h, 0);
}

TEST(GridWindow, WheelScrollsLinesKeepsFractionsAndZoomsWithCtrl) {
    COwnerWnd owner;
    CRuzaGridCtrl grid;
    CreateIn(grid, owner, CRect(0, 0, 300, 200));
    AddColumns(grid, 2);
    const int h = grid.GetRowHeight();
    // Everything fits: nothing to scroll, not handled.
    EXPECT_FALSE(grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)-120), 0));

    AddRows(grid, 200, 2);
    grid.AdjustLayout();
    UINT nLines = 0;
    ::SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &nLines, 0);
    // All expectations below rest on three lines for each notch of 120; with another setting they
    // would mean nothing.
    ASSERT_EQ(nLines, 3u);
    EXPECT_TRUE(grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)-120), 0));
    EXPECT_EQ(grid.GetVertScrollOffset(), 3 * h);
    // A fine wheel: 40 a message is a whole line each time.
    for (int i = 0; i < 3; ++i) grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)-40), 0);
    // 40 of 120 at three lines a notch is exactly one line, so three messages add three rows to
    // the three already scrolled.
    EXPECT_EQ(grid.GetVertScrollOffset(), 6 * h);
    // 20 twice is one line; turning back drops the kept half.
    grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)-20), 0);
    // 20 is only half a line: it is kept and nothing moves yet.
    EXPECT_EQ(grid.GetVertScrollOffset(), 6 * h);
    grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)20), 0);
    grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)20), 0);
    // If the kept half had been set off against the turn back, the two messages would have ended
    // half a line up with no move. Dropped, they add up to one full line, from 6 * h to 5 * h.
    EXPECT_EQ(grid.GetVertScrollOffset(), 5 * h);
    // From the step on, one jump of the same rows.
    GridPeer::SetWheelStep(grid, 2);
    grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)120), 0);
    // One notch up is still three rows, from 5 * h to 2 * h; the step changes how the move is
    // made, not how far it goes.
    EXPECT_EQ(grid.GetVertScrollOffset(), 2 * h);

    // Ctrl+wheel zooms by 0.1 inside the bounds.
    GridPeer::SetMaxScale(grid, 2.0);
    CRect rectScreen;
    grid.GetWindowRect(rectScreen);
    // The upper bound had to be raised first, as the default bounds hold the scale at 1.0. The
    // point in the lParam is in screen coordinates, as this message defines it.
    EXPECT_TRUE(grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, 120), MAKELPARAM(rectScreen.left + 5,
                                                                                         rectScreen.top + 40)));
    EXPECT_DOUBLE_EQ(grid.GetScale(), 1.1);
    EXPECT_NE(GridPeer::GetScaledFont(grid).GetSafeHandle(), nullptr);
    grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, (WORD)-120), 0);
    // The first message down brings 1.1 back to 1.0, and this second one would go below the bound.
    grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, (WORD)-120), 0);
    EXPECT_DOUBLE_EQ(grid.GetScale(), 1.0) << "clamped at the lower bound";
    // Back at 1.0 the grid has no scaled font any more and draws with its normal one.
    EXPECT_EQ(GridPeer::GetScaledFont(grid).GetSafeHandle(), nullptr);
}

// The grid turns the wheel into lines with the platform's wheel, keeping
// what fine wheels leave over in m_fWheelDelta between messages.
TEST(GridWindow, TheWheelKeepsWhatFineWheelsLeaveOverExactly) {
    // The setting is shared by the whole process, and another test here requires three lines. The
    // destructor puts it back even when an ASSERT leaves the test early.
    struct Restore {
        ~Restore() { ::SystemParametersInfo(SPI_SETWHEELSCROLLLINES, 3, NULL, 0); }
    } restore;
    struct Case {
        const char* name;
        UINT nLinesPerNotch;      // the user's setting
        std::vector<int> deltas;  // one message each
        // -1 stands for one page instead of a number of rows.
        int nRows;                // rows scrolled down
        // Negative for a remainder in the downward direction, as with the deltas.
        float fLeft;              // the fraction of a line kept
    };
    // In the first case six times -100 is -600, five whole notches with nothing left. In the
    // fourth, -90 keeps -0.75 of a line, 30 drops that and keeps 0.25, and -60 drops that in turn
    // and keeps -0.5. The page case shows that under the page setting even a delta of -1 moves a
    // full page.
    const Case cases[] = {
        {"five notches in six messages", 1, {-100, -100, -100, -100, -100, -100}, 5, 0.0f},
        {"a quarter of a notch four times", 1, {-30, -30, -30, -30}, 1, 0.0f},
        {"half a line kept", 3, {-20}, 0, -0.5f},
        {"a turn back drops the kept part", 1, {-90, 30, -60}, 0, -0.5f},
        {"a page a message, however fine the wheel", WHEEL_PAGESCROLL, {-1}, -1, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COwnerWnd owner;
        CRuzaGridCtrl grid;
        CreateIn(grid, owner, CRect(0, 0, 300, 200));
        AddColumns(grid, 2);
        AddRows(grid, 200, 2);
        grid.AdjustLayout();
        // Set after the grid was created, so the grid has to follow the setting without being made
        // anew.
        ASSERT_TRUE(::SystemParametersInfo(SPI_SETWHEELSCROLLLINES, c.nLinesPerNotch, NULL, 0));
        const int nPage = GridPeer::GetVertScrollPage(grid);
        // The delta travels in the high word; the cast through short keeps its sign when the grid
        // reads it back.
        for (int d : c.deltas) EXPECT_TRUE(grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)d), 0));
        EXPECT_EQ(grid.GetVertScrollOffset(), c.nRows >= 0 ? c.nRows * grid.GetRowHeight() : nPage);
        // Compared as well as the offset, because a remainder that is slightly off would only show
        // rows later.
        EXPECT_FLOAT_EQ(GridPeer::GetWheelRemainder(grid), c.fLeft);
    }
}

// The grid scrolls no farther than it must: a row below the list ends at the bottom edge, and a
// row above it starts at the top edge.
TEST(GridWindow, EnsureVisibleScrollsARowToTheNearEdge) {
    COwnerWnd owner;
    CRuzaGridCtrl grid;
    CreateIn(grid, owner, CRect(0, 0, 300, 200));
    AddColumns(grid, 2);
    AddRows(grid, 100, 2);
    grid.AdjustLayout();
    CRuzaGridRow* row = grid.GetRow(50);
    grid.EnsureVisible(row);
    EXPECT_EQ(row->GetRect().bottom, grid.GetListRect().bottom);
    CRuzaGridRow* upper = grid.GetRow(10);
    // Row 50 is at the bottom of the list now, so row 10 lies above it and is approached from the
    // other side.
    grid.EnsureVisible(upper);
    EXPECT_EQ(upper->GetRect().top, grid.GetListRect().top);
}

TEST(GridWindow, EnsureVisibleShowsTheStartOfARowOrItemLargerThanTheList) {
    COwnerWnd owner;
    CRuzaGridCtrl grid;
    CreateIn(grid, owner, CRect(0, 0, 300, 120));
    grid.InsertColumn(0, _T("narrow"), 60);
    grid.InsertColumn(1, _T("wide"), 900);
    AddRows(grid, 40, 2);
    CRuzaGridRow* tall = grid.GetRow(20);
    // Ten lines are more than the list can show in a window 120 high, which the ASSERT below
    // confirms before the test relies on it.
    tall->SetLinesNumber(10);
    grid.AdjustLayout();
    ASSERT_GT(tall->GetRect().Height(), grid.GetListRect().Height());
    // From above and from below, and again: the top meets the list top.
    for (UINT nFrom : {SB_TOP, SB_BOTTOM, SB_ENDSCROLL}) {
        // SB_TOP puts the row below the view and SB_BOTTOM above it. SB_ENDSCROLL leaves the
        // position alone, so the last round checks that a row already in place does not move.
        grid.SendMessage(WM_VSCROLL, nFrom);
        grid.EnsureVisible(tall);
        EXPECT_EQ(tall->GetRect().top, grid.GetListRect().top) << nFrom;
    }

    // The wide item: its left edge, not its right, comes into view.
    grid.SetCurSel(CRuzaGridItemID(20, 1), CRuzaGridCtrl::kSelNew | CRuzaGridCtrl::kSelEnable, FALSE);
    // EnsureVisible is given only the row and takes the column from the current item, so that item
    // has to be the wide one.
    ASSERT_EQ(grid.GetCurSelItem(), tall->GetItem(1));
    grid.EnsureVisible(tall);
    EXPECT_EQ(tall->GetItem(1)->GetItemRect().left, grid.GetListRect().left);
    // An item wider than the list can never show both edges. A second call must not jump to the
    // right edge because that one is out of view.
    grid.EnsureVisible(tall);
    EXPECT_EQ(tall->GetItem(1)->GetItemRect().left, grid.GetListRect().left) << "and it stays";
}

// The rows by index are the group 0, its child 1, the three-line row 2 and a plain row 3. The
// calls walk this flattened order, with or without the rows hidden under a collapsed group.
TEST(GridWindow, RowCountsWalkTheShownRows) {
    COwnerWnd owner;
    CRuzaGridCtrl grid;
    CreateIn(grid, owner);
    AddColumns(grid, 1);
    CRuzaGridRow* group = new CRuzaGridRow(CString(_T("g")));
    grid.AddRow(group, FALSE);
    CRuzaGridRow* child = NumberRow(1);
    group->AddSubItem(child, FALSE);
    CRuzaGridRow* tall = NumberRow(1);
    tall->SetLinesNumber(3);
    grid.AddRow(tall, FALSE);
    grid.AddRow(NumberRow(1), FALSE);
    grid.AdjustLayout();
    EXPECT_EQ(grid.GetTotalRowCount(FALSE), 4);
    EXPECT_EQ(grid.GetTotalRowCount(TRUE), 4);
    // A row of three lines counts as two rows of extra height; the others add none.
    EXPECT_EQ(GridPeer::GetTotalExtraHeight(grid), 2);
    EXPECT_EQ(grid.GetGroupRowCount(TRUE), 1);
    // The multi-line row counts with its real height.
    EXPECT_EQ(GridPeer::GetVertScrollTotal(grid), 0) << "everything fits";
    CRect rect(0, 0, 0, 0);
    grid.CalcRowsTotalRect(rect);
    // The group row takes the large height. The child, the three lines of the tall row and the
    // plain row make up the other five.
    EXPECT_EQ(rect.bottom, GridPeer::GetLargeRowHeight(grid) + 5 * grid.GetRowHeight());

    // Collapsing hides only the child at index 1, so three of the four rows remain shown.
    group->SetExpandedFlag(FALSE);
    EXPECT_EQ(grid.GetTotalRowCount(TRUE), 3);
    // With the child skipped, row 2 is a single step from row 0.
    EXPECT_EQ(grid.GetRowCountInRange(0, 2, TRUE), 1);
    EXPECT_EQ(grid.OffsetRowIndex(1, 1, TRUE), 2) << "a hidden row gives the next shown one";
    // Five steps past the last row stay on the last index instead of running out of range.
    EXPECT_EQ(grid.OffsetRowIndex(3, 5, TRUE), 3) << "the list ends";
    // FALSE walks upwards, from the child to its group.
    EXPECT_EQ(grid.OffsetRowIndex(1, 1, FALSE), 0);
}

TEST(GridWindow, ZoomClampsEndsEditingAndTellsTheOwner) {
    COwnerWnd owner;
    CRuzaGridCtrl grid;
    CreateIn(grid, owner);
    grid.SetScale(3.0, TRUE);
    EXPECT_EQ(grid.GetScale(), 1.0) << "the default bounds keep 1.0";
    // A request that the bounds turn into the current scale is no change, so the owner hears
    // nothing.
    EXPECT_EQ(owner.Count(RUZA_GRID_SCALE_CHANGED), 0);
    // Asked for the scaled font at scale 1.0, the grid answers with the normal one.
    EXPECT_EQ(grid.GetBoldFont(TRUE), &GridPeer::GetBoldFontObject(grid));

    GridPeer::SetMaxScale(grid, 2.0);
    const int base = GridPeer::GetBaseHeight(grid);
    GridPeer::SetVertScrollOffset(grid, 10);
    grid.SetScale(1.5, TRUE, 4, 20);
    EXPECT_EQ(grid.GetScale(), 1.5);
    ASSERT_EQ(owner.Count(RUZA_GRID_SCALE_CHANGED), 1);
    EXPECT_EQ(owner.received.back().lParam, (LPARAM)&grid);
    // Heights come from the scaled font, so the row layout grows along with the text.
    EXPECT_GT(GridPeer::GetBaseHeight(grid), base);
    EXPECT_EQ(grid.GetBoldFont(TRUE), &GridPeer::GetScaledBoldFont(grid));
    EXPECT_NE(grid.GetUnderlineFont(TRUE), grid.GetUnderlineFont(FALSE));
}

TEST(GridWindow, NotificationsReachTheOwnerWithTheirRecords) {
    COwnerWnd owner;
    CRuzaGridCtrl grid;
    CreateIn(grid, owner);
    AddColumns(grid, 2);
    grid.AddRow(NumberRow(2), FALSE);
    grid.AdjustLayout();
    CRuzaGridItem* item = grid.GetRow(0)->GetItem(1);
    item->SetValue(I4(5), FALSE);
    item->OnItemChanged();
    // One message for the two calls: setting the value with FALSE does not tell the owner,
    // OnItemChanged does.
    ASSERT_EQ(owner.Count(RUZA_GRID_ITEM_CHANGED), 1);
    const COwnerWnd::Received& r = owner.received.back();
    // The wParam carries the grid's control id, the same 7 that its notifications give as idFrom.
    EXPECT_EQ(r.wParam, 7u);
    EXPECT_EQ(r.record.pItem, item);
    EXPECT_EQ(r.record.nRow, 0);
    EXPECT_EQ(r.record.nColumn, 1);

    grid.OnColumnClick(1);
    EXPECT_EQ(owner.received.back().message, RUZA_GRID_COLUMN_CLICK);
    EXPECT_EQ(owner.received.back().lParam, 1);
    owner.handler = [](UINT, WPARAM, LPARAM) -> LRESULT { return 1; };
    // What the owner returns decides the result, so an owner answering 1 makes the call return
    // TRUE.
    EXPECT_TRUE(grid.OnBeginDrag(CPoint(3, 4)));
    // The point is packed into the lParam, x in the low word and y in the high word.
    EXPECT_EQ(owner.received.back().lParam, MAKELPARAM(3, 4));

    grid.SendItemChangedNotify(CRuzaGridRange(0, 1, 1, 2), TRUE);
    // A change of a whole range goes out as WM_NOTIFY with a code, unlike the change of a single
    // item above, which has a message of its own.
    EXPECT_EQ(owner.received.back().message, (UINT)WM_NOTIFY);
    EXPECT_EQ(owner.received.back().nNotifyCode, -101);

    // Without an owner window nothing is sent and the answer is 0.
    CRuzaGridCtrl orphan;
    NMHDR hdr = {};
    // The header is otherwise zero, and the call has to return without a window to send to.
    EXPECT_EQ(orphan.SendNotifyMessage(&hdr, -100), 0);
    EXPECT_FALSE(orphan.OnBeginDrag(CPoint(0, 0)));
}

TEST(GridWindow, PendingClickTimerAndPrintClient) {
    // With the clock set by hand the timer runs out when the test says so, without real waiting.
    TavSetManualClock(TRUE, 1000);
    COwnerWnd owner;
    CRuzaGridCtrl grid;
    CreateIn(grid, owner);
    // Puts the grid into the state of a click waiting for its timer: flag, point and the running
    // timer belong together.
    GridPeer::SetClickTimerSet(grid, TRUE);
    GridPeer::SetClickDownPoint(grid, CPoint(5, 6));
    grid.SetTimer(CRuzaGridCtrl::kClickTimerId, 200, NULL);
    // 250 is past the timer's 200, so the next pump delivers it. The grid then has to clear both
    // the flag and the point.
    TavAdvanceClock(250);
    PumpQueue();
    EXPECT_FALSE(GridPeer::IsClickTimerSet(grid));
    EXPECT_EQ(GridPeer::GetClickDownPoint(grid), CPoint(0, 0));
    // The manual clock would otherwise stay in force for the tests that follow.
    TavSetManualClock(FALSE, 0);

    // WM_PRINTCLIENT without PRF_CLIENT draws nothing.
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    CBitmap bitmap;
    bitmap.CreateBitmap(50, 50, 1, 32, NULL);
    CBitmap* old = dc.SelectObject(&bitmap);
    // A known fill: an unchanged pixel means that nothing was drawn, a changed one that the grid
    // painted there.
    dc.FillSolidRect(0, 0, 50, 50, RGB(1, 2, 3));
    grid.SendMessage(WM_PRINTCLIENT, (WPARAM)dc.GetSafeHdc(), PRF_NONCLIENT);
    EXPECT_EQ(dc.GetPixel(10, 10), RGB(1, 2, 3));
    grid.SendMessage(WM_PRINTCLIENT, (WPARAM)dc.GetSafeHdc(), PRF_CLIENT);
    EXPECT_NE(dc.GetPixel(10, 10), RGB(1, 2, 3));
    // The bitmap is destroyed before the DC because it was declared later, and a bitmap still
    // selected into a DC cannot be deleted.
    dc.SelectObject(old);
}

// The window is destroyed while the grid still refers to its rows from several places. The object
// outlives its window here, so what is left of each reference can be checked before the destructor
// runs.
TEST(GridWindow, DestroyedWithRowsRangesAndOpenTooltips) {
    COwnerWnd owner;
    auto grid = std::make_unique<CRuzaGridCtrl>();
    CreateIn(*grid, owner);
    AddColumns(*grid, 3);
    AddRows(*grid, 20, 3);
    grid->AdjustLayout();
    GridPeer::GetSelectionList(*grid).AddTail(new CRuzaGridRange(0, 0, 2, 3));
    // The current row and item point into the rows that are about to be deleted, so they must be
    // cleared along with them.
    GridPeer::SetSelRow(*grid, grid->GetRow(1));
    GridPeer::SetSelItem(*grid, grid->GetRow(1)->GetItem(0));
    GridPeer::GetInPlaceToolTip(*grid).ShowAtRect(CRect(10, 10, 60, 30), _T("a long value"));
    ASSERT_NE(grid->GetToolTipCtrl(), nullptr);
    ASSERT_TRUE(::IsWindow(grid->GetToolTipCtrl()->GetSafeHwnd()));
    // The handle is copied now because the grid's tooltip pointer is gone after the destruction,
    // and the window itself still has to be checked.
    const HWND hTip = grid->GetToolTipCtrl()->GetSafeHwnd();
    grid->DestroyWindow();
    EXPECT_EQ(grid->GetRowCount(), 0);
    EXPECT_EQ(grid->GetSelectionCount(), 0);
    EXPECT_EQ(grid->GetCurSel(), nullptr);
    EXPECT_EQ(grid->GetToolTipCtrl(), nullptr);
    EXPECT_FALSE(::IsWindow(hTip));
    EXPECT_EQ(GridPeer::GetInPlaceToolTip(*grid).GetSafeHwnd(), nullptr);
    grid.reset();  // touches no row again
}

TEST(GridWindow, ColumnChooserFirstPlacedRightOfTheGridTop) {
    COwnerWnd owner;
    CRuzaGridCtrl grid;
    CreateIn(grid, owner, CRect(20, 30, 320, 230));
    grid.ShowColumnsChooser(FALSE);
    EXPECT_FALSE(GridPeer::IsColumnChooserVisibleFlag(grid));
    // Hiding a chooser that was never shown must not create one.
    EXPECT_EQ(grid.GetColumnChooser(), nullptr);

    grid.ShowColumnsChooser(TRUE, TRUE);
    ASSERT_NE(grid.GetColumnChooser(), nullptr);
    CRect rectGrid;
    grid.GetWindowRect(rectGrid);
    // Placed there; its list then sizes it and the grid keeps where it is.
    EXPECT_EQ(GridPeer::GetColumnChooserRect(grid).TopLeft(), CPoint(rectGrid.right - 100, rectGrid.top + 50));
    CRect rectChooser;
    grid.GetColumnChooser()->GetWindowRect(rectChooser);
    // The rectangle the grid remembers has to be the final one, after the chooser's list changed
    // its size.
    EXPECT_EQ(GridPeer::GetColumnChooserRect(grid), rectChooser);
    EXPECT_TRUE(grid.IsColumnsChooserVisible());
    EXPECT_TRUE(grid.GetColumnChooser()->m_bVisualManagerStyle);
    grid.ShowColumnsChooser(FALSE);
    // Hidden only: the object is still there and is destroyed through the grid's pointer below.
    EXPECT_FALSE(grid.IsColumnsChooserVisible());

    // Closed by the user, it leaves the grid no pointer to it.
    grid.GetColumnChooser()->DestroyWindow();
    EXPECT_EQ(grid.GetColumnChooser(), nullptr);
}

// The empty chooser's prompt is written in the look's text colour for the
// chooser's fill, not in a grey lost on it.
TEST(GridWindow, EmptyColumnChooserPromptReads) {
    // Makes system colours tell themselves apart, so that a pixel can be traced to the colour it
    // was drawn with by comparing it with Tag().
    TaggedColors colors;
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager));
    COwnerWnd owner;
    CRuzaGridCtrl grid;
    CreateIn(grid, owner, CRect(20, 30, 320, 230));
    AddColumns(grid, 2);
    grid.ShowColumnsChooser(TRUE, TRUE);
    CRuzaGridColumnChooser* pChooser = grid.GetColumnChooser();
    ASSERT_NE(pChooser, nullptr);
    // RDW_UPDATENOW paints before the call returns, so the surface read next holds the finished
    // prompt.
    pChooser->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    CDC surface;
    surface.CreateCompatibleDC(NULL);
    HBITMAP hBits = TavGetWindowSurface(pChooser->GetSafeHwnd());
    ASSERT_NE(hBits, (HBITMAP)NULL);
    HGDIOBJ hOld = ::SelectObject(surface.GetSafeHdc(), hBits);
    // The client area, in the window's surface.
    CRect rectWindow, rect;
    pChooser->GetWindowRect(rectWindow);
    pChooser->GetClientRect(rect);
    pChooser->ClientToScreen(rect);
    // The surface starts at the window's corner, frame included, so the client area is shifted
    // from screen coordinates to that origin.
    rect.OffsetRect(-rectWindow.TopLeft());
    int nText = 0, nGrey = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) {
            const COLORREF c = surface.GetPixel(x, y);
            // A comparison adds 1 or 0, which counts the pixels of exactly this colour.
            nText += c == Tag(COLOR_BTNTEXT);
            nGrey += c == Tag(COLOR_GRAYTEXT);
        }
    ::SelectObject(surface.GetSafeHdc(), hOld);
    // More than a few pixels are asked for, so that a stray dot does not pass as text.
    EXPECT_GT(nText, 20);
    EXPECT_EQ(nGrey, 0);
    pChooser->DestroyWindow();
}

TEST(GridWindow, BorderOfTwoFramesInTheSchemeColour) {
    COwnerWnd owner;
    CRuzaGridCtrl grid;
    RUZA_GRID_COLOR_DATA colors;
    colors.m_clrBorder = RGB(200, 10, 30);
    // The colours are in place before the window is created, so its first border already uses
    // them.
    GridPeer::SetColorTheme(grid, colors);
    CreateIn(grid, owner, CRect(10, 10, 210, 110), WS_BORDER);
    // A wParam of 1 asks for the whole frame to be painted.
    grid.SendMessage(WM_NCPAINT, 1);
    CWindowDC dc(&grid);
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(200, 10, 30));
    // One pixel in from the left edge, so it belongs to the inner of the two frames. The other two
    // pixels are opposite corners of the outer one, in a window of 200 by 100.
    EXPECT_EQ(dc.GetPixel(1, 50), RGB(200, 10, 30));
    EXPECT_EQ(dc.GetPixel(199, 99), RGB(200, 10, 30));
}

// The way the application uses the grid: a child of a frame window filled
// with the calls it makes, resized with the frame, emptied and filled again.
TEST(GridWindow, InAFrameFilledResizedEmptiedAndFilledAgain) {
    RegisterControls();
    CFrameWnd* frame = new CFrameWnd;  // deletes itself when destroyed
    ASSERT_TRUE(frame->Create(NULL, _T("frame"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
    CTestGrid grid;
    CRect rectClient;
    frame->GetClientRect(rectClient);
    ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, rectClient, frame, 5));
    EXPECT_EQ(grid.nInitCtrl, 1);
    EXPECT_TRUE(grid.IsControlBarColors());
    // No owner was named, so the parent frame takes that part and gets the notifications.
    EXPECT_EQ(grid.GetOwnerWindow(), frame);

    for (int c = 0; c < 4; ++c) EXPECT_EQ(grid.InsertColumn(c, _T("Column"), 80), c);
    EXPECT_EQ(grid.GetColumnCount(), 4);
    grid.EnableHeader(TRUE, 0);
    CImageList images;
    images.Create(16, 16, ILC_COLOR32, 1, 0);
    grid.SetImageList(&images);
    // Each call returns the index of its row at once, although the layout is still to come.
    for (int r = 0; r < 300; ++r) EXPECT_EQ(grid.AddRow(NumberRow(4, r), TRUE), r);
    EXPECT_EQ(grid.GetRowCount(), 300);
    PumpQueue();  // the one posted layout
    EXPECT_FALSE(GridPeer::IsAdjustLayoutPosted(grid));
    EXPECT_FALSE(grid.GetRow(0)->GetRect().IsRectEmpty());
    EXPECT_EQ(GridPeer::GetVertScrollTotal(grid), 300 * grid.GetRowHeight());

    // The frame grows: the grid is moved with it and lays itself out.
    frame->SetWindowPos(NULL, 0, 0, 600, 500, SWP_NOZORDER | SWP_NOMOVE);
    frame->GetClientRect(rectClient);
    // The test resizes the grid itself; the checks after it need no pump, so the layout has to
    // follow within the call.
    grid.MoveWindow(rectClient);
    EXPECT_EQ(grid.GetListRect().right, rectClient.Width() - ::GetSystemMetrics(SM_CXVSCROLL));
    // The page is the list's height, which is less than the client area where header and bars take
    // room.
    EXPECT_EQ(GridPeer::GetVertScrollPage(grid), grid.GetListRect().Height());
    CRect rectBar;
    GridPeer::GetVertScrollBar(grid).GetWindowRect(rectBar);
    grid.ScreenToClient(rectBar);
    EXPECT_EQ(rectBar.left, grid.GetListRect().right);
    EXPECT_EQ(rectBar.bottom, rectClient.Height());

    grid.RemoveAll();
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_EQ(grid.GetRow(0), nullptr);
    // Indices start again at 0 after the grid was emptied.
    EXPECT_EQ(grid.AddRow(NumberRow(4), TRUE), 0);
    PumpQueue();
    EXPECT_EQ(GridPeer::GetVertScrollTotal(grid), 0) << "one row needs no scrolling";
    { Painted page(grid); }
    grid.SetImageList(NULL);
    // Destroying the frame takes the child window along. The grid object lives on the stack and
    // stays, with its handle cleared and its rows gone.
    frame->DestroyWindow();
    EXPECT_EQ(grid.GetSafeHwnd(), nullptr);
    EXPECT_EQ(grid.GetRowCount(), 0);
}

// The first round closes the dialog by request, the second by destroying the grid. The dialog
// object deletes itself, so after closing only the window handle and the grid's pointer are looked
// at.
TEST(GridWindow, TheFindDialogIsClosedByRequestAndWithTheGrid) {
    COwnerWnd owner;
    CRuzaGridCtrl grid;
    CreateIn(grid, owner);
    for (int round = 0; round < 2; ++round) {
        CRuzaGridFindDlg* dialog = new CRuzaGridFindDlg(&grid);  // deletes itself with its window
        ASSERT_TRUE(dialog->Create(TRUE, _T("text"), NULL, FR_DOWN, &owner));
        GridPeer::SetFindDlg(grid, dialog);
        const HWND hDialog = dialog->GetSafeHwnd();
        if (round == 0) {
            grid.CloseFindDialog();
            EXPECT_TRUE(::IsWindow(hDialog)) << "posted, not at once";
        } else {
            grid.DestroyWindow();
            // The grid drops its pointer at once, while the dialog's window may last until the
            // queue is pumped.
            EXPECT_EQ(grid.GetFindDlg(), nullptr);
        }
        PumpQueue();
        EXPECT_FALSE(::IsWindow(hDialog)) << round;
        EXPECT_EQ(grid.GetFindDlg(), nullptr) << round;
        // Reached with a live window only when the check above failed; it keeps the dialog from
        // lasting into the next round.
        if (::IsWindow(hDialog)) ::DestroyWindow(hDialog);
    }
}

// Restoring the defaults on a live grid keeps what the grid owns and the
// windows it made.
TEST(GridWindow, DefaultsRestoredKeepWhatTheGridOwns) {
    COwnerWnd owner;
    auto grid = std::make_unique<CRuzaGridCtrl>();
    CreateIn(*grid, owner);
    AddColumns(*grid, 2);
    AddRows(*grid, 5, 2);
    // This and the whole row selection are moved away from their defaults, so that the reset has
    // something visible to undo.
    grid->SetRowHeader(TRUE);
    GridPeer::SetWholeRowSel(*grid, TRUE);
    grid->ShowColumnsChooser(TRUE);
    // The pointers are kept to show that the same objects are there afterwards, not new ones made
    // in their place.
    CToolTipCtrl* const pToolTip = grid->GetToolTipCtrl();
    CRuzaGridSerializeManager* const pManager = GridPeer::GetSerializeManager(*grid);
    CRuzaGridColumnChooser* const pChooser = grid->GetColumnChooser();
    ASSERT_NE(pToolTip, nullptr);
    ASSERT_NE(pManager, nullptr);
    ASSERT_NE(pChooser, nullptr);

    grid->InitSettings();
    EXPECT_FALSE(grid->IsRowHeaderEnabled());
    EXPECT_FALSE(GridPeer::IsWholeRowSel(*grid));
    EXPECT_EQ(grid->GetToolTipCtrl(), pToolTip);
    EXPECT_EQ(GridPeer::GetSerializeManager(*grid), pManager);
    EXPECT_EQ(grid->GetColumnChooser(), pChooser);
    EXPECT_EQ(grid->GetRowCount(), 5) << "rows stay";
    EXPECT_EQ(grid->GetColumnCount(), 2) << "columns stay";
    grid->AdjustLayout();
    // Taken before the destruction, since the chooser object may not be touched after it.
    const HWND hChooser = pChooser->GetSafeHwnd();
    grid->DestroyWindow();
    grid.reset();
    EXPECT_FALSE(::IsWindow(hChooser)) << "the chooser went with the grid";
}

// A column without an icon set of its own, or mapped to none, takes the
// default set stored under -1; without a default it has none.
TEST(GridWindow, ColumnIconSetsFallBackToTheDefaultSet) {
    CRuzaGridCtrl grid;
    auto* pDefault = new CRuzaGridDataStateIconSet;
    auto* pOwn = new CRuzaGridDataStateIconSet;
    auto setOf = [&grid](int nColumn) {
        // Starts at a value that is neither NULL nor a real set, so a lookup that finds nothing
        // but forgets to write NULL is noticed.
        CRuzaGridDataStateIconSet* pSet = reinterpret_cast<CRuzaGridDataStateIconSet*>(1);
        CRuzaToolBarImages* pImages = grid.GetColumnIconSet(nColumn, pSet);
        // The returned images must belong to the set handed out, and both must be missing
        // together.
        EXPECT_EQ(pImages, pSet != NULL ? &pSet->m_Images : nullptr) << nColumn;
        return pSet;
    };
    grid.SetColumnIconSet(1, pOwn);
    // An explicit NULL entry is stored, which must behave as if column 2 had no entry at all.
    grid.SetColumnIconSet(2, NULL);
    EXPECT_EQ(setOf(0), nullptr) << "no default yet";
    EXPECT_EQ(setOf(1), pOwn);
    grid.SetColumnIconSet(-1, pDefault);
    // Asked again now that the default exists: columns 0 and 2 change to it, column 1 keeps its
    // own, and -1 gives the default itself.
    const struct {
        int nColumn;
        CRuzaGridDataStateIconSet* pSet;
    } cases[] = {{0, pDefault}, {1, pOwn}, {2, pDefault}, {-1, pDefault}};
    for (const auto& c : cases) EXPECT_EQ(setOf(c.nColumn), c.pSet) << c.nColumn;
}

// The chooser's system menu keeps only moving and its close item, renamed
// "&Hide"; closing hides the chooser, which stays, and tells the owner.
TEST(GridWindow, ColumnChooserClosedIsHiddenAndTheOwnerTold) {
    COwnerWnd owner;
    CRuzaGridCtrl grid;
    CreateIn(grid, owner, CRect(20, 30, 320, 230));
    grid.ShowColumnsChooser(TRUE);
    CRuzaGridColumnChooser* pChooser = grid.GetColumnChooser();
    ASSERT_NE(pChooser, nullptr);
    // FALSE returns the window's own copy of the menu, the one the chooser has changed; TRUE would
    // reset it to the standard menu.
    CMenu* pMenu = pChooser->GetSystemMenu(FALSE);
    ASSERT_NE(pMenu, nullptr);
    // For a command that is not in the menu GetMenuState answers -1, so the item must be removed
    // and not just greyed.
    for (UINT nGone : {SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE})
        EXPECT_EQ(pMenu->GetMenuState(nGone, MF_BYCOMMAND), (UINT)-1) << nGone;
    CString strClose;
    pMenu->GetMenuString(SC_CLOSE, strClose, MF_BYCOMMAND);
    EXPECT_EQ(strClose, CString(_T("&Hide")));
    EXPECT_EQ(pMenu->GetMenuItemID(pMenu->GetMenuItemCount() - 1), (UINT)SC_CLOSE) << "at the end";

    ASSERT_TRUE(GridPeer::IsColumnChooserVisibleFlag(grid));
    // The same message the menu item and the close button send, so the user's way of closing is
    // what gets tested.
    pChooser->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_EQ(grid.GetColumnChooser(), pChooser) << "hidden, not destroyed";
    EXPECT_TRUE(::IsWindow(pChooser->GetSafeHwnd()));
    EXPECT_FALSE(pChooser->IsWindowVisible());
    // The grid's own flag has to follow the window, or the grid would still take the chooser for
    // shown.
    EXPECT_FALSE(GridPeer::IsColumnChooserVisibleFlag(grid));
    EXPECT_EQ(owner.Count(RUZA_GRID_ON_HIDE_COLUMNCHOOSER), 1);
    grid.DestroyWindow();
}
