// Drag and drop of cells and rows through the platform's mouse input and
// drag loop: inside one grid and between two, copy with Ctrl, rows before
// and after the marker, refused drops, scrolling at the edges, Escape, and
// owners that take the grid or its rows away meanwhile.
#include "GridTransferFixture.h"
#include "tests/ui/grid/GridTestPeer.h"

namespace gridxfer {
namespace {

// A grid that notes the feedback it showed while a drag was over it.
class CDragGrid : public CTransferGrid {
public:
    std::vector<CRect> dropFrames, markers;
    std::vector<DROPEFFECT> effects;
    DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override {
        const DROPEFFECT effect = CTransferGrid::OnDragOver(pDataObject, dwKeyState, point);
        effects.push_back(effect);
        if (!GridPeer::GetDropFrameRect(*this).IsRectEmpty()) dropFrames.push_back(GridPeer::GetDropFrameRect(*this));
        if (!GridPeer::GetDragMarkerRect(*this).IsRectEmpty()) markers.push_back(GridPeer::GetDragMarkerRect(*this));
        return effect;
    }
};

// Releases the button where it rests after a time on the test clock, for
// drags that wait (scrolling at an edge).
struct ReleaseLater {
    static POINT& Where() {
        static POINT at{0, 0};
        return at;
    }
    ReleaseLater(POINT at, UINT ms) {
        Where() = at;
        id = ::SetTimer(nullptr, 0, ms, [](HWND, UINT, UINT_PTR timer, DWORD) {
            ::KillTimer(nullptr, timer);
            TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, Where().x, Where().y);
        });
    }
    ~ReleaseLater() { ::KillTimer(nullptr, id); }
    UINT_PTR id;
};

class GridDragTest : public GridTransferTest {
protected:
    void SetUp() override {
        GridTransferTest::SetUp();
        GridPeer::SetDragSelectedItems(grid, TRUE);
    }
    void TearDown() override {
        if (other.GetSafeHwnd() != NULL) other.DestroyWindow();
        GridTransferTest::TearDown();
    }
    // A second grid of 4 columns and 6 rows "x<row>c<col>", the first one
    // narrowed to the left half of the parent and this one in the right.
    void MakeOther() {
        grid.MoveWindow(CRect(10, 10, 195, 290));
        for (int c = 0; c < 4; ++c) {
            grid.GetColumnsInfo().SetColumnWidth(c, 40);
            other.InsertColumn(c, _T("col"), 40);
        }
        for (int r = 0; r < 6; ++r) {
            CRuzaGridRow* row = new CRuzaGridRow;
            for (int c = 0; c < 4; ++c) {
                CString text;
                text.Format(_T("x%dc%d"), r, c);
                gridtest::Text value(text);
                row->AddItem(new CRuzaGridItem(value.v));
            }
            other.AddRow(row, FALSE);
        }
        ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(205, 10, 390, 290), &parent, 501));
        grid.AdjustLayout();
        other.AdjustLayout();
        Pump();
    }
    static CPoint Screen(CWnd& wnd, CPoint pt) { return ctltest::ToScreen(wnd, pt); }
    // The whole gesture is queued, then run: the press arms the drag, the
    // first move past the threshold runs the drag loop, which takes the
    // rest of the input.
    void Drag(CWnd& from, CPoint ptFrom, CWnd& to, CPoint ptTo, BOOL bCtrl = FALSE, BOOL bEscape = FALSE,
              BOOL bHoverSource = TRUE) {
        TavAdvanceClock(1000);
        const CPoint s = Screen(from, ptFrom);
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, s.x, s.y);
        TavMouseInput(MOUSEEVENTF_MOVE, s.x + 4, s.y + 3);
        TavMouseInput(MOUSEEVENTF_MOVE, s.x + 8, s.y + 6);
        // Over the source once more: its answer as a drop target decides
        // whether a move elsewhere empties it.
        if (bHoverSource) TavMouseInput(MOUSEEVENTF_MOVE, s.x + 9, s.y + 7);
        if (bCtrl) TavKeyInput(VK_CONTROL, TRUE);
        const CPoint t = Screen(to, ptTo);
        TavMouseInput(MOUSEEVENTF_MOVE, t.x + 1, t.y);
        TavMouseInput(MOUSEEVENTF_MOVE, t.x, t.y);
        if (bEscape) {
            TavKeyInput(VK_ESCAPE, TRUE);
            TavKeyInput(VK_ESCAPE, FALSE);
        }
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, t.x, t.y);
        if (bCtrl) TavKeyInput(VK_CONTROL, FALSE);
        Pump();
    }
    CPoint AtOf(CRuzaGridCtrl& g, int r, int c) { return g.GetRow(r)->GetItem(c)->GetItemRect().CenterPoint(); }

    CDragGrid other;
};

TEST_F(GridDragTest, CellsMoveInsideOneGrid) {
    SelectCells(0, 0, 1, 1);
    CDragGrid* pGrid = nullptr;
    (void)pGrid;
    Drag(grid, At(0, 0), grid, At(3, 2));
    EXPECT_EQ(Block(3, 2, 4, 3), (std::vector<CString>{_T("r0c0"), _T("r0c1"), _T("r1c0"), _T("r1c1")}));
    EXPECT_EQ(Block(0, 0, 1, 1), (std::vector<CString>{_T(""), _T(""), _T(""), _T("")})) << "moved, not copied";
    EXPECT_EQ(Label(2, 2), _T("r2c2"));
    EXPECT_FALSE(GridPeer::IsDraggingItems(grid));
    EXPECT_TRUE(GridPeer::GetDropFrameRect(grid).IsRectEmpty()) << "no feedback is left";
    EXPECT_EQ(::GetCapture(), (HWND)NULL);
}

TEST_F(GridDragTest, CtrlCopiesInsideOneGrid) {
    SelectCells(0, 0, 1, 1);
    Drag(grid, At(1, 1), grid, At(4, 3), TRUE);
    EXPECT_EQ(Block(3, 2, 4, 3), (std::vector<CString>{_T("r0c0"), _T("r0c1"), _T("r1c0"), _T("r1c1")}));
    EXPECT_EQ(Block(0, 0, 1, 1), (std::vector<CString>{_T("r0c0"), _T("r0c1"), _T("r1c0"), _T("r1c1")}));
}

TEST_F(GridDragTest, CellsSpanningEveryColumnOrRowMoveOnlyTheOtherWay) {
    // Copied by a drag one row down and one column right of where it
    // started: a block as wide as the grid moves down only, a block as
    // tall as the grid moves right only.
    struct Case {
        int r0, c0, r1, c1;  // the block
        int rFrom, cFrom;    // where the drag starts
        int rTo, cTo;        // where it ends: one row down, one column right
        int rAt, cAt;        // where the block lands
    };
    const Case cases[] = {{0, 0, 1, 3, 0, 1, 1, 2, 1, 0}, {0, 0, 5, 1, 2, 0, 3, 1, 0, 1}};
    for (const Case& c : cases) {
        const std::vector<CString> block = Block(c.r0, c.c0, c.r1, c.c1);
        SelectCells(c.r0, c.c0, c.r1, c.c1);
        Drag(grid, At(c.rFrom, c.cFrom), grid, At(c.rTo, c.cTo), TRUE);
        EXPECT_EQ(Block(c.rAt, c.cAt, c.rAt + c.r1 - c.r0, c.cAt + c.c1 - c.c0), block)
            << "block to (" << c.r1 << ", " << c.c1 << ")";
    }
}

TEST_F(GridDragTest, CellsGoToAnotherGridMovedOrCopied) {
    MakeOther();
    SelectCells(0, 0, 1, 1);
    Drag(grid, At(0, 0), other, AtOf(other, 2, 1), TRUE);
    EXPECT_EQ(Block(other, 2, 1, 3, 2), (std::vector<CString>{_T("r0c0"), _T("r0c1"), _T("r1c0"), _T("r1c1")}));
    EXPECT_EQ(Label(0, 0), _T("r0c0")) << "a copy keeps the source";
    ASSERT_FALSE(other.dropFrames.empty());
    EXPECT_EQ(other.dropFrames.back(), other.GetRangeRect(CRuzaGridRange(1, 2, 2, 3), TRUE));
    EXPECT_TRUE(GridPeer::GetDropFrameRect(other).IsRectEmpty());

    SelectCells(4, 2, 5, 3);
    Drag(grid, At(4, 2), other, AtOf(other, 0, 0));
    EXPECT_EQ(Block(other, 0, 0, 1, 1), (std::vector<CString>{_T("r4c2"), _T("r4c3"), _T("r5c2"), _T("r5c3")}));
    EXPECT_EQ(Block(4, 2, 5, 3), (std::vector<CString>{_T(""), _T(""), _T(""), _T("")})) << "a move empties the source";
}

// Over the place already checked the stored effect stays: Ctrl pressed
// there changes it only once the drag reaches another place.
TEST_F(GridDragTest, CtrlPressedOverTheSamePlaceKeepsTheCheckedEffect) {
    MakeOther();
    SelectCells(0, 0, 1, 1);
    TavAdvanceClock(1000);
    const CPoint s = Screen(grid, At(0, 0));
    const CPoint t = Screen(other, AtOf(other, 2, 1));
    const CPoint u = Screen(other, AtOf(other, 4, 1));
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, s.x, s.y);
    TavMouseInput(MOUSEEVENTF_MOVE, s.x + 4, s.y + 3);
    TavMouseInput(MOUSEEVENTF_MOVE, s.x + 8, s.y + 6);
    TavMouseInput(MOUSEEVENTF_MOVE, t.x, t.y);
    TavKeyInput(VK_CONTROL, TRUE);
    TavMouseInput(MOUSEEVENTF_MOVE, t.x + 1, t.y);
    TavMouseInput(MOUSEEVENTF_MOVE, u.x, u.y);
    TavKeyInput(VK_ESCAPE, TRUE);
    TavKeyInput(VK_ESCAPE, FALSE);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, u.x, u.y);
    TavKeyInput(VK_CONTROL, FALSE);
    Pump();
    ASSERT_GE(other.effects.size(), 3u);
    const size_t n = other.effects.size();
    EXPECT_EQ(other.effects[n - 3], (DROPEFFECT)DROPEFFECT_MOVE) << "first over the place";
    EXPECT_EQ(other.effects[n - 2], (DROPEFFECT)DROPEFFECT_MOVE) << "Ctrl over the same place";
    EXPECT_EQ(other.effects[n - 1], (DROPEFFECT)DROPEFFECT_COPY) << "Ctrl over another place";
    EXPECT_EQ(Label(0, 0), _T("r0c0")) << "cancelled";
}

// As asked: the source is emptied only when its own last answer as a drop
// target was copy or move; a drag that leaves it before it answered keeps
// the cells there.
TEST_F(GridDragTest, AMoveThatLeftTheSourceAtOnceKeepsIt) {
    MakeOther();
    SelectCells(0, 0, 1, 1);
    Drag(grid, At(0, 0), other, AtOf(other, 2, 1), FALSE, FALSE, FALSE);
    EXPECT_EQ(Block(other, 2, 1, 3, 2), (std::vector<CString>{_T("r0c0"), _T("r0c1"), _T("r1c0"), _T("r1c1")}));
    EXPECT_EQ(Block(0, 0, 1, 1), (std::vector<CString>{_T("r0c0"), _T("r0c1"), _T("r1c0"), _T("r1c1")}));
}

TEST_F(GridDragTest, AReadOnlySourceNeverLosesItsCells) {
    MakeOther();
    SelectCells(0, 0, 1, 1);
    grid.SetReadOnly(TRUE);
    Drag(grid, At(0, 0), other, AtOf(other, 2, 1));
    EXPECT_EQ(Block(other, 2, 1, 3, 2), (std::vector<CString>{_T("r0c0"), _T("r0c1"), _T("r1c0"), _T("r1c1")}));
    EXPECT_EQ(Block(0, 0, 1, 1), (std::vector<CString>{_T("r0c0"), _T("r0c1"), _T("r1c0"), _T("r1c1")}));
}

TEST_F(GridDragTest, ADropThatDoesNotFitIsRefused) {
    MakeOther();
    SelectCells(0, 0, 2, 2);
    const std::vector<CString> before = AllTexts(other);
    Drag(grid, At(0, 0), other, AtOf(other, 5, 3));
    EXPECT_EQ(AllTexts(other), before);
    EXPECT_EQ(Label(0, 0), _T("r0c0"));
    ASSERT_FALSE(other.effects.empty());
    EXPECT_EQ(other.effects.back(), (DROPEFFECT)DROPEFFECT_NONE);
    EXPECT_TRUE(other.dropFrames.empty());
}

TEST_F(GridDragTest, EscapeCancelsTheDrag) {
    SelectCells(0, 0, 1, 1);
    const std::vector<CString> before = AllTexts(grid);
    Drag(grid, At(0, 0), grid, At(3, 2), FALSE, TRUE);
    EXPECT_EQ(AllTexts(grid), before);
    EXPECT_TRUE(GridPeer::GetDropFrameRect(grid).IsRectEmpty());
    EXPECT_FALSE(GridPeer::IsDraggingItems(grid));
    EXPECT_EQ(::GetCapture(), (HWND)NULL);
}

// Rows by the row header: before the row in its upper half, after it in
// its lower half, the marker line on that edge.
class GridRowDragTest : public GridDragTest {
protected:
    void SetUp() override {
        GridDragTest::SetUp();
        grid.bWithRowHeader = TRUE;
        GridPeer::SetWholeRowSel(grid, TRUE);
        GridPeer::SetRowHeaderFlags(grid,
                                    CRuzaGridCtrl::kRowHeaderDragSelected | CRuzaGridCtrl::kRowHeaderClickSelects);
        GridPeer::GetSerializeManager(grid)->SetClipboardFormatType(1);
        grid.AdjustLayout();
        Pump();
    }
    CPoint HeaderOf(int r, int dy = 0) {
        const CRect rect = grid.GetRow(r)->GetRect();
        return CPoint(GridPeer::GetRowHeaderRect(grid).CenterPoint().x, rect.CenterPoint().y + dy);
    }
    void SelectRows(int r0, int r1) {
        Click(HeaderOf(r0));
        ShiftClick(HeaderOf(r1));
    }
    std::vector<CString> FirstColumn() {
        std::vector<CString> texts;
        for (int r = 0; r < grid.GetRowCount(); ++r) texts.push_back(Label(r, 0));
        return texts;
    }
};

TEST_F(GridRowDragTest, RowsGoBeforeOrAfterTheMarkedRow) {
    const int h = grid.GetRow(4)->GetRect().Height();
    SelectRows(1, 2);
    Drag(grid, HeaderOf(1), grid, HeaderOf(4, -h / 4));
    EXPECT_EQ(FirstColumn(),
              (std::vector<CString>{_T("r0c0"), _T("r3c0"), _T("r1c0"), _T("r2c0"), _T("r4c0"), _T("r5c0")}));
    EXPECT_EQ(gridtest::RangesOf(grid), (std::set<gridtest::RangeTuple>{{0, 2, 3, 3}})) << "the moved rows selected";

    SelectRows(2, 3);
    Drag(grid, HeaderOf(2), grid, HeaderOf(4, h / 4));
    EXPECT_EQ(FirstColumn(),
              (std::vector<CString>{_T("r0c0"), _T("r3c0"), _T("r4c0"), _T("r1c0"), _T("r2c0"), _T("r5c0")}));
    EXPECT_TRUE(GridPeer::GetDragMarkerRect(grid).IsRectEmpty());
}

TEST_F(GridRowDragTest, TheMarkerLineSitsOnTheEdgeOfTheRow) {
    MakeOther();
    GridPeer::SetWholeRowSel(other, TRUE);
    GridPeer::GetSerializeManager(other)->SetClipboardFormatType(1);
    const int h = other.GetRow(3)->GetRect().Height();
    SelectRows(0, 0);
    const CRect rowRect = other.GetRow(3)->GetRect();
    Drag(grid, HeaderOf(0), other, CPoint(rowRect.CenterPoint().x, rowRect.CenterPoint().y + h / 4), TRUE);
    ASSERT_FALSE(other.markers.empty());
    const CRect marker = other.markers.back();
    EXPECT_EQ(marker.CenterPoint().y, rowRect.bottom) << "after the row: its lower edge";
    EXPECT_EQ(marker.Height(), 5);
    ASSERT_EQ(other.GetRowCount(), 7);
    EXPECT_EQ(Label(other, 4, 0), _T("r0c0"));
    EXPECT_EQ(grid.GetRowCount(), 6) << "copied";
}

TEST_F(GridRowDragTest, RowsAreNeverDroppedOntoThemselves) {
    SelectRows(1, 3);
    const std::vector<CString> before = FirstColumn();
    Drag(grid, HeaderOf(1), grid, HeaderOf(2));
    EXPECT_EQ(FirstColumn(), before);
    EXPECT_EQ(grid.GetRowCount(), 6);
}

TEST_F(GridDragTest, RestingNearTheLowerEdgeScrollsDown) {
    for (int r = 6; r < 60; ++r) grid.AddRow(TextRow(r, 4), FALSE);
    grid.AdjustLayout();
    Pump();
    SelectCells(0, 0, 0, 0);
    const CRect list = grid.GetListRect();
    const CPoint edge(list.left + 100, list.bottom - 3);
    const CPoint s = Screen(grid, At(0, 0));
    const CPoint e = Screen(grid, edge);
    TavAdvanceClock(1000);  // not a double click
    ReleaseLater release(e, 1000);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, s.x, s.y);
    TavMouseInput(MOUSEEVENTF_MOVE, s.x + 8, s.y + 6);
    TavMouseInput(MOUSEEVENTF_MOVE, e.x, e.y);
    Pump();
    EXPECT_GT(grid.GetVertScrollOffset(), 2 * grid.GetRowHeight()) << "a line per drag-scroll call";
    EXPECT_EQ(::GetCapture(), (HWND)NULL);
}


// An owner that destroys the grid when it hears of the drag.
class CDestroyingOwner : public CWnd {
public:
    CWnd* pGrid = nullptr;
    LRESULT answer = 0;
    int nHeard = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == RUZA_GRID_BEGINDRAG) {
            ++nHeard;
            if (pGrid != nullptr) pGrid->DestroyWindow();
            return answer;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class CSelfDeletingGrid : public CTransferGrid {
public:
    static int& Deleted() {
        static int n = 0;
        return n;
    }
    void PostNcDestroy() override {
        ++Deleted();
        delete this;
    }
};

TEST_F(GridDragTest, AnOwnerDestroyingTheGridAtTheStartOfTheDrag) {
    for (LRESULT answer : {(LRESULT)0, (LRESULT)1}) {
        CDestroyingOwner owner;
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), _T("owner"), WS_POPUP | WS_VISIBLE, 100, 100, 300, 200,
                                   nullptr, nullptr));
        CSelfDeletingGrid* pGrid = new CSelfDeletingGrid;
        for (int c = 0; c < 2; ++c) pGrid->InsertColumn(c, _T("col"), 80);
        for (int r = 0; r < 3; ++r) pGrid->AddRow(TextRow(r, 2), FALSE);
        ASSERT_TRUE(pGrid->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 280, 180), &owner, 9));
        GridPeer::SetDragSelectedItems(*pGrid, TRUE);
        pGrid->AdjustLayout();
        Pump();
        owner.pGrid = pGrid;
        owner.answer = answer;
        CSelfDeletingGrid::Deleted() = 0;
        const CPoint cell = pGrid->GetRow(0)->GetItem(0)->GetItemRect().CenterPoint();
        ctltest::Click(*pGrid, cell);
        if (pGrid->GetCurSel() != NULL && pGrid->GetCurSel()->IsInPlaceEditing()) ctltest::Key(VK_ESCAPE);
        const CPoint other = pGrid->GetRow(2)->GetItem(1)->GetItemRect().CenterPoint();
        Drag(*pGrid, cell, *pGrid, other);  // the grid is gone after the first move
        EXPECT_EQ(owner.nHeard, 1);
        EXPECT_EQ(CSelfDeletingGrid::Deleted(), 1);
        EXPECT_EQ(::GetCapture(), (HWND)NULL);
        owner.DestroyWindow();
    }
}

TEST_F(GridDragTest, RowsRemovedDuringTheDrag) {
    MakeOther();
    static const UINT kRemoveRows = ::RegisterWindowMessage(_T("GridDragTestRemoveRows"));
    parent.onNotice = [&](const ctltest::Notice& n) {
        // Told of the drag, the owner posts itself a job that the drag
        // loop runs: it removes the source rows while the drag goes on.
        if (n.message == RUZA_GRID_BEGINDRAG) parent.PostMessage(kRemoveRows, 0, 0);
        if (n.message == kRemoveRows) {
            while (grid.GetRowCount() > 1) grid.RemoveRow(grid.GetRow(grid.GetRowCount() - 1), FALSE);
            grid.AdjustLayout();
        }
    };
    SelectCells(2, 0, 3, 1);
    Drag(grid, At(2, 0), other, AtOf(other, 0, 0));
    EXPECT_EQ(grid.GetRowCount(), 1);
    EXPECT_EQ(Label(0, 0), _T("r0c0")) << "the source clears no other cells";
    EXPECT_EQ(Block(other, 0, 0, 1, 1), (std::vector<CString>{_T("r2c0"), _T("r2c1"), _T("r3c0"), _T("r3c1")}));
}

}  // namespace
}  // namespace gridxfer

namespace gridxfer {
namespace {

TEST_F(GridDragTest, AnOwnerThatRunsTheDragItselfSuppressesOurs) {
    CDestroyingOwner owner;  // destroys nothing here: it only answers
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), _T("owner"), WS_POPUP | WS_VISIBLE, 100, 100, 300, 200,
                               nullptr, nullptr));
    owner.answer = 1;
    CTransferGrid own;
    for (int c = 0; c < 2; ++c) own.InsertColumn(c, _T("col"), 80);
    for (int r = 0; r < 4; ++r) own.AddRow(TextRow(r, 2), FALSE);
    ASSERT_TRUE(own.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 280, 180), &owner, 9));
    GridPeer::SetDragSelectedItems(own, TRUE);
    own.AdjustLayout();
    Pump();
    const CPoint cell = own.GetRow(0)->GetItem(0)->GetItemRect().CenterPoint();
    ctltest::Click(own, cell);
    if (own.GetCurSel() != NULL && own.GetCurSel()->IsInPlaceEditing()) ctltest::Key(VK_ESCAPE);
    const std::vector<CString> before = AllTexts(own);
    Drag(own, cell, own, own.GetRow(2)->GetItem(1)->GetItemRect().CenterPoint());
    EXPECT_EQ(owner.nHeard, 1);
    EXPECT_EQ(AllTexts(own), before);
    EXPECT_FALSE(GridPeer::IsDraggingItems(own));
    own.DestroyWindow();
    owner.DestroyWindow();
}

}  // namespace
}  // namespace gridxfer

namespace gridxfer {

// A drag resting within a row height of an edge of the list scrolls one
// line or one column that way; a drag of whole rows never scrolls sideways.
TEST_F(GridDragTest, ADragNearAnEdgeScrollsThatWay) {
    for (int r = 6; r < 60; ++r) grid.AddRow(TextRow(r, 4), FALSE);
    for (int c = 0; c < 4; ++c) grid.GetColumnsInfo().SetColumnWidth(c, 200);
    grid.AdjustLayout();
    const CRect list = grid.GetListRect();
    const int h = grid.GetRowHeight();
    const CPoint mid = list.CenterPoint();
    struct Case {
        const char* name;
        CPoint pt;
        BOOL bRowHeaderDrag;
        int nDown;   // sign of the vertical change
        int nRight;  // sign of the horizontal change
    } cases[] = {
        {"near the bottom", CPoint(mid.x, list.bottom - h + 1), FALSE, 1, 0},
        {"near the top", CPoint(mid.x, list.top + h - 1), FALSE, -1, 0},
        {"near the right", CPoint(list.right - h + 1, mid.y), FALSE, 0, 1},
        {"near the left", CPoint(list.left + h - 1, mid.y), FALSE, 0, -1},
        {"in the middle", mid, FALSE, 0, 0},
        {"rows near the right", CPoint(list.right - h + 1, mid.y), TRUE, 0, 0},
        {"rows near the bottom", CPoint(mid.x, list.bottom - h + 1), TRUE, 1, 0},
    };
    auto sign = [](int n) { return n > 0 ? 1 : n < 0 ? -1 : 0; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // From the middle of both ranges, so every way can scroll.
        grid.SendMessage(WM_VSCROLL, SB_TOP);
        grid.SendMessage(WM_HSCROLL, SB_LEFT);
        for (int i = 0; i < 10; ++i) grid.SendMessage(WM_VSCROLL, SB_LINEDOWN);
        grid.SendMessage(WM_HSCROLL, SB_LINERIGHT);
        GridPeer::SetDragFromRowHeader(grid, c.bRowHeaderDrag);
        const int nVert = grid.GetVertScrollOffset(), nHorz = GridPeer::GetHorzScrollOffset(grid);
        ASSERT_GT(nVert, 0);
        ASSERT_GT(nHorz, 0);
        EXPECT_EQ(grid.OnDragScroll(0, c.pt), (DROPEFFECT)DROPEFFECT_NONE);
        EXPECT_EQ(sign(grid.GetVertScrollOffset() - nVert), c.nDown);
        EXPECT_EQ(sign(GridPeer::GetHorzScrollOffset(grid) - nHorz), c.nRight);
        GridPeer::SetDragFromRowHeader(grid, FALSE);
    }
}

}  // namespace gridxfer
