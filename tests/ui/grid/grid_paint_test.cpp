// A painted page of the grid in the base look, probed at named points with
// tagged system colours: background, header, row headers, select-all corner,
// selected and current cells, grid lines, the left band, the group-by box,
// the scroll-bar corner, partial repaints and clipped text.
#include "GridWindowSupport.h"

#include "ui/foundation/RuzaMemDC.h"
#include "ui/grid/RuzaGridCaptionRow.h"
#include "ui/grid/RuzaGridHeaderDrawParams.h"
#include "ui/grid/RuzaGridURLItem.h"
#include "ui/visualmanager/RuzaVisualManager2003.h"
#include "ui/visualmanager/RuzaVisualManagerXP.h"
#include "tests/ui/grid/GridTestPeer.h"

#include <algorithm>
#include <functional>
#include <vector>

using namespace gridwnd;

namespace {

COLORREF Face() { return Tag(COLOR_BTNFACE); }
COLORREF Window() { return Tag(COLOR_WINDOW); }
COLORREF Highlight() { return Tag(COLOR_HIGHLIGHT); }
COLORREF DarkShadow() { return Tag(COLOR_3DDKSHADOW); }
COLORREF ButtonHighlight() { return Tag(COLOR_BTNHIGHLIGHT); }
COLORREF Shadow() { return Tag(COLOR_BTNSHADOW); }

constexpr COLORREF kHLine = RGB(9, 99, 199);
constexpr COLORREF kVLine = RGB(199, 9, 99);

// A grid of 3 columns of 60 pixels and 20 rows with a row header, in a
// frame, in the base look with tagged colours and distinct line colours.
class GridPaint : public ::testing::Test {
protected:
    void SetUp() override {
        m_pPrevious = CRuzaVisualManager::GetInstance();
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager));
        grid.SetRowHeader(TRUE);
        RUZA_GRID_COLOR_DATA colors;
        colors.m_clrHLine = kHLine;
        colors.m_clrVLine = kVLine;
        GridPeer::SetColorTheme(grid, colors);
        CreateIn(grid, owner, CRect(0, 0, 300, 200));
        AddColumns(grid, 3);
        AddRows(grid, 20, 3);
        grid.AdjustLayout();
    }
    void TearDown() override { grid.DestroyWindow(); }

    CRect Item(int row, int column) { return grid.GetRow(row)->GetItem(column)->GetItemRect(); }

    TaggedColors colors;
    COwnerWnd owner;
    CTestGrid grid;
    CRuzaVisualManager* m_pPrevious = nullptr;
};

}  // namespace

TEST_F(GridPaint, PageOfRowsHeaderAndCorner) {
    const CRect header = grid.GetHeaderRect();
    Painted page(grid);
    // Background of the list beyond the last column.
    EXPECT_EQ(page.At(250, grid.GetListRect().top + 30), Window());
    // The header: the first column's item raised, its inside face; the
    // area after the last column drawn as an item too.
    EXPECT_EQ(page.At(header.left, header.top), ButtonHighlight());
    CRect first;
    grid.GetColumnsInfo().GetColumnRect(0, first);
    EXPECT_EQ(page.At(first.right - 1, first.bottom - 1), DarkShadow());
    EXPECT_EQ(page.At(first.left + 2, first.top + 2), Face());
    EXPECT_EQ(page.At(header.right - 10, header.top + 2), Face());
    // Row-header cells are raised face cells, one per row.
    const CRect rowTop = grid.GetRow(1)->GetRect();
    EXPECT_EQ(page.At(2, rowTop.top + 3), Face());
    EXPECT_EQ(page.At(GridPeer::GetRowHeaderRect(grid).right - 1, rowTop.top + 3), DarkShadow());
    // The select-all corner with its marker in the base look's shadow.
    const CRect corner = GridPeer::GetSelectAllAreaRect(grid);
    EXPECT_EQ(page.At(corner.left, corner.top), ButtonHighlight());
    EXPECT_GT(page.Count(corner, Shadow()), 0);
    // Item borders: bottom with the horizontal pen, right with the
    // vertical one.
    const CRect item = Item(2, 1);
    EXPECT_EQ(page.At(item.left + 10, item.bottom), kHLine);
    EXPECT_EQ(page.At(item.right, item.top + 5), kVLine);
    EXPECT_EQ(page.At(item.right - 3, item.top + 5), Window());
    // Nothing was left unpainted.
    EXPECT_EQ(page.Count(CRect(0, 0, grid.GetListRect().right, 200), Painted::kSentinel), 0);
}

TEST_F(GridPaint, SelectedAndCurrentCells) {
    grid.SetFocused(TRUE);
    CRuzaGridItem* selected = grid.GetRow(2)->GetItem(1);
    selected->SetSelected(TRUE);
    CRuzaGridItem* current = grid.GetRow(4)->GetItem(2);
    GridPeer::SetSelItem(grid, current);
    GridPeer::SetCurSelItemID(grid, CRuzaGridItemID(4, 2));
    {
        Painted page(grid);
        const CRect r = selected->GetItemRect();
        EXPECT_EQ(page.At(r.right - 3, r.top + 4), Highlight());
        EXPECT_EQ(page.At(r.right - 3, r.bottom - 2), Highlight());
        // The current cell: the window colour, no frame while a selection
        // frame may be drawn.
        const CRect c = current->GetItemRect();
        EXPECT_EQ(page.At(c.left, c.top + 4), Window());
        EXPECT_EQ(page.At(c.right - 3, c.top + 4), Window());
    }
    GridPeer::SetSelectionBorder(grid, FALSE);
    {
        Painted page(grid);
        const CRect c = current->GetItemRect();
        EXPECT_EQ(page.At(c.left, c.top + 4), DarkShadow()) << "a one-pixel frame";
        EXPECT_EQ(page.At(c.left + 5, c.top + 1), DarkShadow());
        EXPECT_EQ(page.At(c.right - 3, c.top + 4), Window());
    }
    // A read-only grid shows no current cell.
    grid.SetReadOnly(TRUE);
    Painted page(grid);
    EXPECT_EQ(page.At(current->GetItemRect().left, current->GetItemRect().top + 4), Window());
}

TEST_F(GridPaint, SelectionColoursWithoutFocus) {
    CRuzaGridItem* selected = grid.GetRow(1)->GetItem(0);
    selected->SetSelected(TRUE);
    const CPoint probe(selected->GetItemRect().right - 3, selected->GetItemRect().top + 4);
    struct Case {
        const char* name;
        COLORREF inactive;
        COLORREF active;
        COLORREF expected;
    } cases[] = {
        {"the inactive block", RGB(10, 20, 30), RGB(40, 50, 60), RGB(10, 20, 30)},
        {"the selection block", (COLORREF)-1, RGB(40, 50, 60), RGB(40, 50, 60)},
        {"the look: bar face", (COLORREF)-1, (COLORREF)-1, Face()},
    };
    for (const Case& c : cases) {
        RUZA_GRID_COLOR_DATA data = grid.GetColorTheme();
        data.m_SelColorsInactive.m_clrFill = c.inactive;
        data.m_SelColors.m_clrFill = c.active;
        GridPeer::SetColorTheme(grid, data);
        GridPeer::GetSelBackgroundBrush(grid).DeleteObject();
        Painted page(grid);
        EXPECT_EQ(page.At(probe.x, probe.y), c.expected) << c.name;
    }
}

TEST_F(GridPaint, ColumnLinesOnlyWithoutItemBorders) {
    grid.RemoveAll();
    AddRows(grid, 3, 3);
    grid.AdjustLayout();
    CRect column;
    grid.GetColumnsInfo().GetColumnRect(1, column);
    // Below the last row only a line of the grid's own can be.
    const CRect below(column.right - 1, grid.GetRow(2)->GetRect().bottom + 2, column.right, grid.GetListRect().bottom);
    {
        Painted page(grid);
        EXPECT_EQ(page.Count(below, kVLine), 0);
    }
    GridPeer::SetItemBorders(grid, FALSE);
    Painted page(grid);
    EXPECT_TRUE(page.AllOf(below, kVLine)) << "one line per visible column down the whole list";
}

TEST_F(GridPaint, LeftBandWithoutARowHeaderExceptInHighContrast) {
    grid.SetRowHeader(FALSE);
    grid.AdjustLayout();
    const int extra = grid.GetExtraHierarchyOffset();
    ASSERT_GT(extra, 0);
    const CRect row = grid.GetRow(3)->GetRect();
    const COLORREF band = CRuzaVisualManager::GetInstance()->GetGridLeftOffsetColor(&grid);
    {
        Painted page(grid);
        EXPECT_EQ(page.At(row.left + extra / 2, row.top + 4), band);
    }
    TavSetHighContrast(TRUE);
    GetGlobalData().UpdateSysColors();
    {
        Painted page(grid);
        EXPECT_NE(page.At(row.left + extra / 2, row.top + 4), band);
    }
    TavSetHighContrast(FALSE);
}

TEST_F(GridPaint, SortArrowPressedItemAndLineNumbers) {
    grid.SetSortColumn(1, TRUE);
    GridPeer::SetHeaderPressedColumn(grid, 0);
    grid.SetLineNumbers(TRUE);
    CRect column0, column1;
    grid.GetColumnsInfo().GetColumnRect(0, column0);
    grid.GetColumnsInfo().GetColumnRect(1, column1);
    Painted page(grid);
    // The arrow is a glyph at the right end of the sorted item; the item
    // beside it, neither sorted nor pressed, is plain face there.
    CRect column2;
    grid.GetColumnsInfo().GetColumnRect(2, column2);
    const int arrowSide = grid.GetButtonWidth() - 10;
    auto arrowArea = [&](const CRect& c) { return CRect(c.right - 8 - arrowSide, c.top + 4, c.right - 2, c.bottom - 4); };
    const CRect arrow1 = arrowArea(column1);
    const CRect arrow2 = arrowArea(column2);
    EXPECT_GT(arrow1.Width() * arrow1.Height() - page.Count(arrow1, Face()), 3);
    EXPECT_TRUE(page.AllOf(arrow2, Face()));
    // The pressed item is shown inverted.
    const COLORREF face = Face();
    EXPECT_EQ(page.At(column0.left + 2, column0.top + 2),
              RGB(255 - GetRValue(face), 255 - GetGValue(face), 255 - GetBValue(face)));
    // Line numbers start at 1 in the row with id 0: some text in the cell.
    const CRect row0 = grid.GetRow(0)->GetRect();
    const CRect cell(3, row0.top + 2, GridPeer::GetRowHeaderRect(grid).right - 3, row0.bottom - 1);
    EXPECT_LT(page.Count(cell, Face()), cell.Width() * cell.Height());
}

TEST_F(GridPaint, SelectAllMarkerStaysWithinTheButtonWidth) {
    GridPeer::SetRowHeaderWidth(grid, 80);
    grid.SetGroupByBox(FALSE);
    grid.AdjustLayout();
    const CRect corner = GridPeer::GetSelectAllAreaRect(grid);
    Painted page(grid);
    const int side = grid.GetButtonWidth() - 5;
    // The shadow triangle lies in the last side x side pixels of the
    // corner shrunk by 5.
    const CRect allowed(corner.right - 5 - side, corner.bottom - 5 - side, corner.right - 5, corner.bottom - 5);
    EXPECT_GT(page.Count(allowed, Shadow()), 0);
    EXPECT_EQ(page.Count(corner, Shadow()), page.Count(allowed, Shadow()));
}

TEST_F(GridPaint, GroupByBoxEmptyAndWithColumns) {
    grid.SetGroupByBox(TRUE);
    grid.AdjustLayout();
    {
        Painted page(grid);
        // The prompt's strip, on the shadow box: wider than its 6 pixels of
        // padding, and the box beyond it.
        EXPECT_EQ(page.At(grid.GetHeaderRect().right - 10, GridPeer::GetGroupByBoxHeight(grid) / 2), Shadow());
        EXPECT_EQ(page.At(7, 6), Face());
        EXPECT_EQ(page.At(5 + 7, 6), Face());
        EXPECT_EQ(page.At(5 + 40, 6), Face());
    }
    grid.InsertGroupColumn(0, 2);
    grid.AdjustLayout();
    Painted page(grid);
    // The item at (9, 7), as high as a row and 3 more, on a face fill.
    EXPECT_EQ(page.At(12, 9), Face());
    EXPECT_EQ(page.At(8, 9), Shadow());
    EXPECT_EQ(page.At(12, 7 + GridPeer::GetBaseHeight(grid) + 3 + 1), Shadow());
}

TEST_F(GridPaint, ScrollBarCornerInBarOrButtonFace) {
    AddColumns(grid, 5, 80);
    grid.AdjustLayout();
    ASSERT_GT(GridPeer::GetHorzScrollTotal(grid), 0);
    const CPoint corner(grid.GetListRect().right + 2, grid.GetListRect().bottom + 2);
    GetGlobalData().brushBarFace.DeleteObject();
    GetGlobalData().brushBarFace.CreateSolidBrush(RGB(201, 11, 101));
    {
        Painted page(grid);
        EXPECT_EQ(page.At(corner.x, corner.y), RGB(201, 11, 101)) << "a frame's grid: the bar face";
    }
    grid.SetControlBarColors(FALSE);
    Painted page(grid);
    EXPECT_EQ(page.At(corner.x, corner.y), Face()) << "a dialog's grid: the button face";
    GetGlobalData().UpdateSysColors();
}

TEST_F(GridPaint, ARepaintDrawsOnlyTheRowsItCrosses) {
    const CRect row5 = grid.GetRow(5)->GetRect();
    grid.UpdateWindow();
    grid.nDrawRow = 0;
    grid.InvalidateRect(CRect(100, row5.top + 2, 120, row5.top + 4), FALSE);
    grid.UpdateWindow();
    // Rows 0 to 5 are asked (those above answer at once) and row 6 stops
    // the loop; nothing further down.
    EXPECT_EQ(grid.nDrawRow, 7);
    // An empty row (collapsed away) does not stop the loop.
    grid.GetRow(2)->SetRect(CRect());
    grid.nDrawRow = 0;
    grid.InvalidateRect(CRect(100, row5.top + 2, 120, row5.top + 4), FALSE);
    grid.UpdateWindow();
    EXPECT_EQ(grid.nDrawRow, 7);
}

TEST_F(GridPaint, DropFrameStaysInTheRows) {
    grid.SetDropFrameRect(CRect(grid.GetListRect().left, grid.GetHeaderRect().top, 200, grid.GetListRect().top + 40));
    Painted page(grid);
    const CRect header = grid.GetHeaderRect();
    EXPECT_EQ(page.At(header.left, header.top), ButtonHighlight()) << "the header is not painted over";
    EXPECT_NE(page.At(grid.GetListRect().left + 1, grid.GetListRect().top + 20), Window());
}

// The drop frame is a halftone of the window text and window colours,
// whatever colours the cells left in the DC.
TEST_F(GridPaint, DropFrameIsAHalftone) {
    const CRect list = grid.GetListRect();
    grid.SetDropFrameRect(CRect(list.left + 20, list.top + 20, list.left + 120, list.top + 80));
    Painted page(grid);
    const CRect band(list.left + 20, list.top + 40, list.left + 23, list.top + 60);
    EXPECT_EQ(page.Count(band, Tag(COLOR_WINDOWTEXT)), band.Width() * band.Height() / 2);
    EXPECT_EQ(page.Count(band, Window()), band.Width() * band.Height() / 2);
}

// The insertion marker's end marks stand at its rectangle's ends, also where
// the row it runs along reaches past the visible rows: there they are cut
// off with it, and only the line between shows.
TEST_F(GridPaint, InsertionMarkerEndsStandAtItsRectanglesEnds) {
    grid.GetColumnsInfo().SetColumnWidth(1, 400);
    grid.AdjustLayout();
    const struct {
        const char* name;
        int scroll;   // SB_LINERIGHT steps before painting
        bool inside;  // a marker shorter than the list
    } cases[] = {{"inside the list", 0, true}, {"cut at the right", 0, false}, {"scrolled: cut at both sides", 6, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < c.scroll; ++i) grid.OnHScroll(SB_LINERIGHT, 0, NULL);
        const CRect list = grid.GetListRect();
        CRect marker = grid.GetRow(4)->GetRect();
        if (c.inside) {
            marker.left = list.left + 30;
            marker.right = list.right - 30;
        } else {
            ASSERT_GT(marker.right, list.right) << "the row reaches past the list";
        }
        marker.top = marker.bottom;
        marker.bottom = marker.top + 1;
        marker.InflateRect(0, 2);
        grid.SetDragMarkerRect(marker);
        Painted page(grid);
        const COLORREF pen = Tag(COLOR_BTNTEXT);
        if (c.inside) {
            // The end marks over the whole height of the marker.
            EXPECT_EQ(page.At(marker.left, marker.top), pen) << "left end";
            EXPECT_EQ(page.At(marker.right - 1, marker.top), pen) << "right end";
            EXPECT_EQ(page.At(marker.right - 1, marker.bottom - 1), pen) << "right end";
            EXPECT_NE(page.At(marker.right, marker.top), pen) << "nothing past the end";
        } else {
            EXPECT_NE(page.At(list.right - 1, marker.top), pen) << "no end mark where the list cuts the marker";
            if (c.scroll > 0) {
                ASSERT_LT(marker.left, list.left);
                EXPECT_NE(page.At(list.left, marker.top), pen) << "no end mark where the list cuts the marker";
            }
        }
        // The line between them.
        EXPECT_EQ(page.At(list.CenterPoint().x, marker.top + marker.Height() / 2), pen);
    }
    grid.SetDragMarkerRect(CRect());
}

TEST_F(GridPaint, DisabledRowsWriteInGrayText) {
    CRuzaGridRow* row = grid.GetRow(1);
    row->GetItem(0)->SetValue(gridtest::I4(888), FALSE);
    const CRect item = row->GetItem(0)->GetItemRect();
    {
        Painted page(grid);
        EXPECT_EQ(page.Count(item, Tag(COLOR_GRAYTEXT)), 0);
        EXPECT_GT(page.Count(item, Tag(COLOR_WINDOWTEXT)), 0);
    }
    row->Enable(FALSE);
    Painted page(grid);
    EXPECT_GT(page.Count(item, Tag(COLOR_GRAYTEXT)), 0);
}

TEST_F(GridPaint, ClippedTextReportsCutTexts) {
    CClientDC dc(&grid);
    HFONT old = grid.SelectGridFont(&dc);
    const int h = GridPeer::GetBaseHeight(grid) - 4;
    struct Case {
        const char* name;
        LPCTSTR text;
        CRect rect;
        UINT format;
        BOOL cut;
    } cases[] = {
        {"fits on one line", _T("abc"), CRect(0, 0, 200, h + 4), DT_SINGLELINE, FALSE},
        {"too wide for one line", _T("a rather long text for a small cell"), CRect(0, 0, 40, h + 4), DT_SINGLELINE | DT_RIGHT,
         TRUE},
        {"two lines in a one-line cell", _T("one\ntwo"), CRect(0, 0, 200, h + 2), DT_END_ELLIPSIS, TRUE},
        {"three lines in a two-line cell", _T("one\ntwo\nthree"), CRect(0, 0, 200, 2 * h + 3), DT_END_ELLIPSIS, TRUE},
        {"two lines in a three-line cell", _T("one\ntwo"), CRect(0, 0, 200, 3 * h + 3), DT_END_ELLIPSIS, FALSE},
    };
    for (const Case& c : cases) EXPECT_EQ(grid.DrawClippedText(&dc, c.text, c.rect, c.format), c.cut) << c.name;
    ::SelectObject(dc.GetSafeHdc(), old);
}

TEST_F(GridPaint, ATooWideTextIsLeftAligned) {
    CRuzaGridItem* item = grid.GetRow(0)->GetItem(1);
    grid.GetColumnsInfo().SetColumnItemFlag(1, CRuzaGridColumnsItem::kAlignRight);
    gridtest::Text longText(_T("WWWWWWWWWWWWWWWW"));
    CRuzaGridItem* wide = new CRuzaGridItem(longText.v);
    grid.GetRow(0)->ReplaceItem(1, wide, FALSE, TRUE);
    (void)item;
    Painted page(grid);
    const CRect r = wide->GetItemRect();
    EXPECT_TRUE(wide->IsTextClipped());
    const CRect start(r.left + 3, r.top + 2, r.left + 8, r.bottom - 2);
    EXPECT_LT(page.Count(start, Window()), start.Width() * start.Height()) << "drawn from the left edge";
}

TEST_F(GridPaint, ScrolledColumnsNeverPaintOverFrozenOnes) {
    constexpr COLORREF kSelHeader = RGB(250, 120, 5);
    RUZA_GRID_COLOR_DATA colors = grid.GetColorTheme();
    colors.m_HeaderSelColors.m_clrFill = kSelHeader;
    GridPeer::SetColorTheme(grid, colors);
    AddColumns(grid, 3, 120);
    grid.GetColumnsInfo().SetFrozenColumns(1);
    grid.AdjustLayout();
    grid.SetFocused(TRUE);
    ASSERT_TRUE(grid.SelectColumn(1, FALSE));
    for (int i = 0; i < 3; ++i) grid.SendMessage(WM_HSCROLL, SB_LINERIGHT);
    ASSERT_EQ(GridPeer::GetHorzScrollOffset(grid), 3 * GridPeer::GetBaseHeight(grid));

    const int nFrozenRight = grid.GetListRect().left + grid.GetColumnsInfo().GetFrozenWidth();
    const CRect frozenHeader(grid.GetHeaderRect().left, grid.GetHeaderRect().top, nFrozenRight - 1, grid.GetHeaderRect().bottom);
    const CRect frozenRows(grid.GetListRect().left, grid.GetListRect().top, nFrozenRight - 1, grid.GetListRect().bottom);
    const CRect scrolledHeader(nFrozenRight + 2, grid.GetHeaderRect().top, nFrozenRight + 30, grid.GetHeaderRect().bottom);
    const CRect scrolledRows(nFrozenRight + 2, grid.GetListRect().top, nFrozenRight + 30, grid.GetListRect().bottom);
    Painted page(grid);
    // The selected column shows right of the frozen one ...
    EXPECT_GT(page.Count(scrolledHeader, kSelHeader), 0);
    EXPECT_GT(page.Count(scrolledRows, Highlight()), 0);
    // ... and nowhere over it, neither in the header nor in the rows.
    EXPECT_EQ(page.Count(frozenHeader, kSelHeader), 0);
    EXPECT_EQ(page.Count(frozenRows, Highlight()), 0);
}

// Every look paints every pixel of the grid's own area, whatever the rows
// hold: group rows made by grouping, multi-line, caption and disabled rows,
// links, colour scales, data bars and state icons, with a selection.
TEST(GridPaintLooks, EveryLookLeavesNothingUnpainted) {
    CRuzaVisualManager* pPrevious = CRuzaVisualManager::GetInstance();
    CRuntimeClass* const pPreviousClass = pPrevious != nullptr ? pPrevious->GetRuntimeClass() : nullptr;
    for (CRuntimeClass* look : {RUNTIME_CLASS(CRuzaVisualManager), RUNTIME_CLASS(CRuzaVisualManagerXP),
                                RUNTIME_CLASS(CRuzaVisualManager2003)}) {
        const char* name = look->m_lpszClassName;
        CRuzaVisualManager::SetDefaultManager(look);
        COwnerWnd owner;
        CRuzaGridCtrl grid;
        grid.SetRowHeader(TRUE);
        grid.SetLineNumbers(TRUE);
        grid.SetGroupByBox(TRUE);
        CreateIn(grid, owner, CRect(0, 0, 320, 240));
        AddColumns(grid, 4, 70);
        for (int r = 0; r < 30; ++r) {
            CRuzaGridRow* row = NumberRow(3, r % 4);
            row->GetItem(0)->SetColorScaleValue(r * 3);
            row->GetItem(1)->SetDataBarValue(r * 3);
            row->GetItem(2)->SetStateIconValue(r * 3);
            row->AddItem(new CRuzaGridURLItem(_T("link"), _T("")));
            if (r % 7 == 3) row->SetLinesNumber(2);
            if (r % 5 == 4) row->Enable(FALSE);
            grid.AddRow(row, FALSE);
        }
        grid.AddRow(grid.CreateCaptionRow(_T("caption")), FALSE);
        grid.InsertGroupColumn(0, 0);
        grid.AdjustLayout();
        grid.SetFocused(TRUE);
        grid.SetCurSel(CRuzaGridItemID(2, 1), CRuzaGridCtrl::kSelNew | CRuzaGridCtrl::kSelEnable, FALSE);
        grid.SetCurSel(CRuzaGridItemID(5, 2), CRuzaGridCtrl::kSelExtend | CRuzaGridCtrl::kSelEnable, FALSE);
        grid.SendMessage(WM_VSCROLL, SB_LINEDOWN);
        // Straight onto the probe: a buffer would hide what was left out.
        const BOOL bBuffered = CRuzaMemDC::useMemoryDC;
        CRuzaMemDC::useMemoryDC = FALSE;
        Painted page(grid);
        CRuzaMemDC::useMemoryDC = bBuffered;
        const CRect own(0, 0, grid.GetListRect().right, grid.GetListRect().bottom);
        EXPECT_EQ(page.Count(own, Painted::kSentinel), 0) << name;
        CRect client;
        grid.GetClientRect(client);
        const CRect corner(grid.GetListRect().right, grid.GetListRect().bottom, client.right, client.bottom);
        EXPECT_EQ(page.Count(corner, Painted::kSentinel), 0) << name << ": the scroll-bar corner";
        grid.DestroyWindow();
    }
    CRuzaVisualManager::SetDefaultManager(pPreviousClass);
}

TEST_F(GridPaint, SelectionFrameRoundOneRangeOnly) {
    grid.SetFocused(TRUE);
    grid.SetCurSel(CRuzaGridItemID(1, 1), CRuzaGridCtrl::kSelNew | CRuzaGridCtrl::kSelEnable, FALSE);
    grid.SetCurSel(CRuzaGridItemID(3, 2), CRuzaGridCtrl::kSelExtend | CRuzaGridCtrl::kSelEnable, FALSE);
    ASSERT_EQ(grid.GetSelectionCount(), 1);
    CRect frame;
    frame.UnionRect(Item(1, 1), Item(3, 2));
    EXPECT_EQ(GridPeer::GetSelectionFrameRect(grid), frame);
    const int yMid = frame.CenterPoint().y;
    {
        Painted page(grid);
        // Two frames of the dark shadow in the base look.
        EXPECT_EQ(page.At(frame.left, yMid), DarkShadow());
        EXPECT_EQ(page.At(frame.left + 1, yMid), DarkShadow());
        EXPECT_EQ(page.At(frame.right - 2, yMid), DarkShadow());
        EXPECT_EQ(page.At(frame.CenterPoint().x, frame.bottom - 1), DarkShadow());
    }
    // A second range, whole rows, or grouping: no frame.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::function<void()> undo;
    };
    const Case cases[] = {
        {"two ranges",
         [&] { grid.SetCurSel(CRuzaGridItemID(6, 0), CRuzaGridCtrl::kSelAdd | CRuzaGridCtrl::kSelEnable, FALSE); },
         [&] { grid.SetCurSel(CRuzaGridItemID(-1, -1), 0, FALSE); }},
        {"whole rows", [&] { GridPeer::SetWholeRowSel(grid, TRUE); }, [&] { GridPeer::SetWholeRowSel(grid, FALSE); }},
        {"grouping",
         [&] {
             grid.InsertGroupColumn(0, 0);
             grid.AdjustLayout();  // which clears the selection: select again
             grid.SetCurSel(CRuzaGridItemID(2, 1), CRuzaGridCtrl::kSelNew | CRuzaGridCtrl::kSelEnable, FALSE);
             grid.SetCurSel(CRuzaGridItemID(4, 2), CRuzaGridCtrl::kSelExtend | CRuzaGridCtrl::kSelEnable, FALSE);
             ASSERT_FALSE(grid.CalcSelectionFrame().IsRectEmpty()) << "a frame to leave out";
         },
         [&] { grid.RemoveGroupColumn(0); }},
    };
    for (const Case& c : cases) {
        grid.SetCurSel(CRuzaGridItemID(1, 1), CRuzaGridCtrl::kSelNew | CRuzaGridCtrl::kSelEnable, FALSE);
        grid.SetCurSel(CRuzaGridItemID(3, 2), CRuzaGridCtrl::kSelExtend | CRuzaGridCtrl::kSelEnable, FALSE);
        c.arrange();
        grid.AdjustLayout();
        Painted page(grid);
        // Where the frame would be, halfway down: clear of the current cell.
        const CRect now =
            GridPeer::GetSelectionFrameRect(grid).IsRectEmpty() ? frame : GridPeer::GetSelectionFrameRect(grid);
        EXPECT_NE(page.At(now.left, now.CenterPoint().y), DarkShadow()) << c.name;
        EXPECT_NE(page.At(now.left + 1, now.CenterPoint().y), DarkShadow()) << c.name;
        c.undo();
        grid.AdjustLayout();
    }
}

TEST_F(GridPaint, HeaderImagesHideTheirNamesAndNeedNoRoomForTheArrow) {
    constexpr COLORREF kInk = RGB(180, 20, 160);
    CImageList images;
    ASSERT_TRUE(MakeSolidImages(images, kInk));
    GridPeer::SetHeaderImageList(grid, &images);
    CRuzaGridColumnsInfo& columns = grid.GetColumnsInfo();
    columns.DeleteAllColumns();
    grid.InsertColumn(0, _T("Hidden"), 80, 0, TRUE);   // the image instead of the name
    grid.InsertColumn(1, _T("Shown"), 80, 0, FALSE);   // both
    grid.InsertColumn(2, _T("Narrow"), 16 + 10, 0, TRUE);
    grid.SetSortColumn(2, TRUE);
    ASSERT_LT(columns.GetColumnWidth(2), grid.GetButtonWidth() + 16);
    CRect r0, r1, r2;
    columns.GetColumnRect(0, r0);
    columns.GetColumnRect(1, r1);
    columns.GetColumnRect(2, r2);
    Painted page(grid);
    // Writing: what inside the item is neither its face nor the image.
    auto writing = [&page](CRect rect) {
        rect.DeflateRect(2, 2);
        return rect.Width() * rect.Height() - page.Count(rect, Face()) - page.Count(rect, kInk);
    };
    EXPECT_GT(page.Count(r0, kInk), 0);
    EXPECT_EQ(writing(r0), 0) << "a hidden name";
    EXPECT_GT(page.Count(r1, kInk), 0);
    EXPECT_GT(writing(r1), 0) << "a name beside the image";

    EXPECT_GT(page.Count(r2, kInk), 0) << "too narrow for image and arrow: the image wins";
    GridPeer::SetHeaderImageList(grid, NULL);
}

TEST_F(GridPaint, AHeaderImagesHiddenNameStillShowsInTheGroupByBox) {
    constexpr COLORREF kInk = RGB(180, 20, 160);
    CImageList images;
    ASSERT_TRUE(MakeSolidImages(images, kInk));
    GridPeer::SetHeaderImageList(grid, &images);
    CRuzaGridColumnsInfo& columns = grid.GetColumnsInfo();
    columns.DeleteAllColumns();
    grid.InsertColumn(0, _T("Hidden"), 80, 0, TRUE);
    grid.InsertColumn(1, _T("Shown"), 80, 0, FALSE);
    grid.SetGroupByBox(TRUE);
    grid.InsertGroupColumn(0, 0);
    grid.AdjustLayout();
    CRect header, box;
    columns.GetColumnRect(0, header);
    {
        CClientDC dc(&grid);
        grid.GetGroupByItemRect(0, box, &dc);
    }
    ASSERT_FALSE(box.IsRectEmpty());
    Painted page(grid);
    auto writing = [&page](CRect rect) {
        rect.DeflateRect(2, 2);
        return rect.Width() * rect.Height() - page.Count(rect, Face()) - page.Count(rect, kInk);
    };
    EXPECT_EQ(writing(header), 0) << "the header shows the image alone";
    EXPECT_GT(page.Count(header, kInk), 0);
    // The name's start, inside the item's face.
    EXPECT_GT(writing(CRect(box.left, box.top, box.left + 40, box.bottom)), 0) << "the group-by box names the column";
    GridPeer::SetHeaderImageList(grid, NULL);
}

TEST_F(GridPaint, OwnItemColoursOnEvenAndOddRowsUnderTheSelection) {
    constexpr COLORREF kBack = RGB(240, 200, 10);
    RUZA_GRID_COLOR_DATA colors = grid.GetColorTheme();
    colors.m_EvenColors.m_clrFill = RGB(10, 10, 200);
    colors.m_OddColors.m_clrFill = RGB(10, 200, 10);
    GridPeer::SetColorTheme(grid, colors);
    grid.InitColors();
    for (int r : {1, 2}) grid.GetRow(r)->GetItem(0)->SetBackgroundColor(kBack, FALSE);
    grid.SetFocused(TRUE);
    auto probe = [&](int r, int c) { return CPoint(Item(r, c).right - 3, Item(r, c).top + 4); };
    {
        Painted page(grid);
        EXPECT_EQ(page.At(probe(1, 0).x, probe(1, 0).y), kBack) << "odd row";
        EXPECT_EQ(page.At(probe(2, 0).x, probe(2, 0).y), kBack) << "even row";
        EXPECT_EQ(page.At(probe(1, 1).x, probe(1, 1).y), RGB(10, 200, 10)) << "the scheme's odd rows";
        EXPECT_EQ(page.At(probe(2, 1).x, probe(2, 1).y), RGB(10, 10, 200)) << "the scheme's even rows";
    }
    grid.GetRow(2)->GetItem(0)->SetSelected(TRUE);
    Painted page(grid);
    EXPECT_EQ(page.At(probe(2, 0).x, probe(2, 0).y), Highlight()) << "selected, it shows the selection";
    EXPECT_EQ(page.At(probe(1, 0).x, probe(1, 0).y), kBack);
}

TEST_F(GridPaint, APressedHeaderItemIsNotInvertedWhileAHeaderIsDragged) {
    GridPeer::SetHeaderPressedColumn(grid, 0);
    GridPeer::SetDraggedHeaderColumn(grid, 1);
    CRect column0;
    grid.GetColumnsInfo().GetColumnRect(0, column0);
    Painted page(grid);
    EXPECT_EQ(page.At(column0.left + 2, column0.top + 2), Face());
    GridPeer::SetDraggedHeaderColumn(grid, -1);
    GridPeer::SetHeaderPressedColumn(grid, -1);
}

TEST(GridPrintHeader, SortedColumnsPrintTheirOwnArrowGlyph) {
    // A look exists before anything draws, as in the application.
    CRuzaVisualManager::GetInstance();
    CRuzaGridCtrl grid;
    grid.GetColumnsInfo().SetOwnerList(&grid);  // as the window's creation does
    AddColumns(grid, 1, 200);
    GridPeer::PrintState(grid).m_nRowHeight = 40;
    GridPeer::SetPrintTextColor(grid, RGB(0, 0, 0));
    // A column printed on a white sheet, sorted as asked.
    auto print = [&grid](int nSort) {
        CDC dc;
        dc.CreateCompatibleDC(NULL);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 200;
        info.bmiHeader.biHeight = -40;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = NULL;
        HBITMAP bitmap = ::CreateDIBSection(dc.GetSafeHdc(), &info, DIB_RGB_COLORS, &bits, NULL, 0);
        HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), bitmap);
        dc.FillSolidRect(CRect(0, 0, 200, 40), RGB(255, 255, 255));
        grid.GetColumnsInfo().RemoveSortColumn(0);
        if (nSort != 0) grid.GetColumnsInfo().SetSortColumn(0, nSort > 0, FALSE);
        grid.GetColumnsInfo().PrintColumn(&dc, 0, CRect(0, 0, 200, 40), CRect(0, 0, 200, 40));
        // The arrow's square at the right end.
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 40; ++y)
            for (int x = 150; x < 200; ++x) pixels.push_back(dc.GetPixel(x, y));
        ::SelectObject(dc.GetSafeHdc(), old);
        ::DeleteObject(bitmap);
        return pixels;
    };
    const std::vector<COLORREF> none = print(0), up = print(1), down = print(-1);
    auto inked = [](const std::vector<COLORREF>& p) {
        return std::count_if(p.begin(), p.end(), [](COLORREF c) { return c != RGB(255, 255, 255); });
    };
    EXPECT_EQ(inked(none), 0) << "no arrow without sorting";
    EXPECT_GT(inked(up), 0);
    EXPECT_GT(inked(down), 0);
    EXPECT_NE(up, down) << "ascending and descending print different glyphs";
}

// In a right-to-left window the grid is its left-to-right page mirrored:
// the row header at the right with the select-all marker above it, the rows
// and header from there, the corner between the scroll bars at the bottom
// left (texts left out: a mirrored window keeps their reading order).
TEST(GridPaintRightToLeft, TheMirroredPageIsTheLeftToRightPageMirrored) {
    TaggedColors colors;
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager));
    struct Page {
        CWnd owner;
        CTestGrid grid;
        Page(DWORD layout, BOOL rowHeader) {
            owner.CreateEx(layout, AfxRegisterWndClass(0), _T("owner"), WS_POPUP | WS_VISIBLE, 0, 0, 400, 300,
                           nullptr, nullptr);
            grid.SetRowHeader(rowHeader);
            CreateIn(grid, owner, CRect(0, 0, 300, 200), WS_BORDER);
            for (int i = 0; i < 5; ++i) grid.InsertColumn(i, _T(""), 60);
            for (int r = 0; r < 20; ++r) {
                CRuzaGridRow* row = grid.CreateRowObject();
                for (int i = 0; i < 5; ++i) row->AddItem(TextItem(_T("")));
                grid.AddRow(row, FALSE);
            }
            grid.AdjustLayout();
        }
        ~Page() {
            grid.DestroyWindow();
            owner.DestroyWindow();
        }
    };
    for (const BOOL rowHeader : {TRUE, FALSE}) {
        SCOPED_TRACE(rowHeader ? "row header" : "no row header");
        Page ltr(0, rowHeader), rtl(WS_EX_LAYOUTRTL, rowHeader);
        ASSERT_NE(0u, rtl.grid.GetExStyle() & WS_EX_LAYOUTRTL);
        Painted left(ltr.grid);
        Painted right(rtl.grid, LAYOUT_RTL);
        CRect client;
        ltr.grid.GetClientRect(client);
        int differ = 0;
        CPoint first(-1, -1);
        for (int y = 0; y < client.Height(); ++y)
            for (int x = 0; x < client.Width(); ++x)
                if (left.At(x, y) != right.At(client.Width() - 1 - x, y) && differ++ == 0) first = CPoint(x, y);
        EXPECT_EQ(differ, 0) << "first at " << first.x << ", " << first.y;
    }
}
