// Merged areas over rows the layout does not show (the area ends at its
// outermost shown rows), and an area scrolled partly under a frozen column
// (drawn right of the frozen edge only).
#include "GridTransferFixture.h"

#include "ui/grid/RuzaGridMergedCells.h"

namespace gridxfer {
namespace {

class GridMergedRowsTest : public GridTransferTest {
protected:
    // The cells must already be in the grid, since the merged object is set on the items found
    // there now; rows added later need a new call.
    CRuzaGridMergedCells* MergeCells(const CRuzaGridRange& area) {
        CRuzaGridMergedCells* merged = new CRuzaGridMergedCells(area);
        for (int r = area.m_nTop; r <= area.m_nBottom; ++r)
            for (int c = area.m_nLeft; c <= area.m_nRight; ++c) Item(r, c)->SetMergedCells(merged);
        return merged;
    }
    CRect UnionOf(int r0, int c0, int r1, int c1) {
        CRect rect = Item(r0, c0)->GetItemRect();
        rect.UnionRect(rect, Item(r1, c1)->GetItemRect());
        return rect;
    }
    void Repaint() { grid.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }
};

// Rows whose first cell holds one of the texts are filtered out.
struct HiddenRowTexts {
    // The grid is given only the address of this struct, so it must outlive the time the filter
    // callback is set.
    std::vector<CString> texts;
};
// wParam carries the row and lParam the HiddenRowTexts. The row needs at least one item, and with
// an empty list no row is hidden.
BOOL HideRowsOfTexts(WPARAM wParam, LPARAM lParam) {
    const CString& label = ((CRuzaGridRow*)wParam)->GetItem(0)->GetLabel();
    for (const CString& text : ((const HiddenRowTexts*)lParam)->texts)
        if (label == text) return TRUE;
    return FALSE;
}

TEST_F(GridMergedRowsTest, AnAreaWhoseRowsAreFilteredOutEndsAtItsOutermostShownRows) {
    struct Case {
        const char* name;
        std::vector<CString> hidden;
        // The outermost rows still shown within the area's rows 1 to 4, not within the grid:
        // hiding rows 1 and 4 leaves 2 and 3, while hiding only row 2 leaves the ends at 1 and 4.
        int firstShown, lastShown;
    };
    const Case cases[] = {
        {"nothing hidden", {}, 1, 4},
        {"both edge rows hidden", {_T("r1c0"), _T("r4c0")}, 2, 3},
        {"the last two rows hidden", {_T("r3c0"), _T("r4c0")}, 1, 2},
        {"a middle row hidden", {_T("r2c0")}, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.RemoveAll();
        for (int r = 0; r < 6; ++r) grid.AddRow(TextRow(r, 4), FALSE);
        // The area starts at column 1, so column 0, whose labels the filter compares, keeps each
        // row's own text.
        CRuzaGridMergedCells* merged = MergeCells(CRuzaGridRange(1, 1, 2, 4));
        HiddenRowTexts hidden{c.hidden};
        grid.SetFilterCallback(&HideRowsOfTexts, (LPARAM)&hidden);
        grid.SetFilter(TRUE);
        grid.AdjustLayout();
        Repaint();
        ASSERT_FALSE(Item(c.firstShown, 1)->GetItemRect().IsRectEmpty());
        EXPECT_EQ(merged->GetRect(), UnionOf(c.firstShown, 1, c.lastShown, 2));
        // The filter is turned off and the callback removed before the local it points to goes out
        // of scope and the next case refills the grid.
        grid.SetFilter(FALSE);
        grid.SetFilterCallback(NULL, 0);
    }
}

TEST_F(GridMergedRowsTest, AnAreaPartlyUnderAFrozenColumnIsDrawnRightOfItsEdgeOnly) {
    const COLORREF kAreaBack = RGB(255, 0, 255);
    for (int c = 0; c < 4; ++c) grid.GetColumnsInfo().SetColumnWidth(c, c == 3 ? 400 : 120);
    grid.GetColumnsInfo().SetFrozenColumns(1);
    MergeCells(CRuzaGridRange(1, 1, 2, 2));
    // Only the top-left cell gets the colour, so finding it over column 2 as well shows that the
    // area is painted as one piece from that cell.
    Item(1, 1)->SetBackgroundColor(kAreaBack, FALSE);
    grid.AdjustLayout();
    Repaint();
    const int nFrozenEdge = grid.GetListRect().left + grid.GetColumnsInfo().GetFrozenWidth();
    // Scrolled right until the area's first column lies partly under the
    // frozen one, its second still in view.
    for (int i = 0; i < 300 && Item(1, 1)->GetItemRect().left >= nFrozenEdge - 20; ++i)
        grid.SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    // The samples below lie 10 pixels either side of the frozen edge. With the area reaching more
    // than 20 pixels past it both ways, both points fall inside the area's rectangle, and only
    // clipping at the edge can make them differ.
    ASSERT_LT(Item(1, 1)->GetItemRect().left, nFrozenEdge - 20);
    ASSERT_GT(Item(1, 2)->GetItemRect().right, nFrozenEdge + 20);
    Repaint();
    CClientDC dc(&grid);
    const int y = Item(1, 2)->GetItemRect().CenterPoint().y;
    EXPECT_NE(dc.GetPixel(nFrozenEdge - 10, y), kAreaBack) << "the frozen column is not painted over";
    EXPECT_EQ(dc.GetPixel(nFrozenEdge + 10, y), kAreaBack) << "the area is drawn past the frozen edge";
    // Near the right end of the area's second column, a cell that was given no colour of its own.
    EXPECT_EQ(dc.GetPixel(Item(1, 2)->GetItemRect().right - 10, y), kAreaBack);
}

}  // namespace
}  // namespace gridxfer
