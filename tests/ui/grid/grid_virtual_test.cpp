// Virtual mode: rows asked from a callback or from the owner, the request
// record, the page cache seen through the grid, selections over pages,
// geometry and hit tests with huge row counts, and data sources that refuse,
// answer with errors or ask the grid for rows while answering.
#include "GridWindowSupport.h"
#include "tests/ui/grid/GridTestPeer.h"

#include <climits>

using namespace gridwnd;

namespace {

// A data source: cell (r, c) holds r * 10 + c; the test adjusts it.
struct VirtualSource {
    // When set, it replaces the default answer altogether, and its return value goes back to the
    // grid: FALSE refuses the row or the cell that was asked for.
    std::function<BOOL(RUZA_GRID_DISPINFO*)> answer;
    // Each request is noted as (row, column) before it is answered, refused ones included. A
    // lookup that leaves the size unchanged was therefore served from the cache.
    std::vector<std::pair<int, int>> asked;
    // Static, because the grid takes a plain function pointer; the LPARAM given with it carries
    // the source, which must stay at the same address while the grid can ask.
    static BOOL Callback(RUZA_GRID_DISPINFO* p, LPARAM lParam) {
        VirtualSource* self = reinterpret_cast<VirtualSource*>(lParam);
        self->asked.emplace_back(p->nRow, p->nColumn);
        if (self->answer) return self->answer(p);
        // A negative column asks for the row itself, which needs no value. For a cell, row 42 and
        // column 2 give 422.
        if (p->nColumn >= 0) {
            p->varValue.vt = VT_I4;
            p->varValue.lVal = p->nRow * 10 + p->nColumn;
        }
        return TRUE;
    }
};

// A grid whose cache pages a test reads.
class CVirtualGrid : public CTestGrid {
public:
    // Copies first row and size of every page in the order of the cache's list, so that a test can
    // compare the whole cache with a literal. Reading the list builds no row.
    std::vector<std::pair<int, int>> Pages() const {
        std::vector<std::pair<int, int>> pages;
        for (POSITION pos = GridPeer::GetRowCache(*this).GetPages().GetHeadPosition(); pos != NULL;) {
            const CRuzaGridCachePageInfo& page = GridPeer::GetRowCache(*this).GetPages().GetNext(pos);
            pages.emplace_back(page.nFirst, page.nSize);
        }
        return pages;
    }
};

// A virtual grid ready for lookups, with its owner and its data. The owner is declared before the
// grid so that it is destroyed after it. The grid is given the address of source, so the object
// has to stay where it was made.
struct VirtualGrid {
    COwnerWnd owner;
    CVirtualGrid grid;
    VirtualSource source;
    explicit VirtualGrid(int nRows, bool bCallback = true, int nColumns = 3) {
        CreateIn(grid, owner, CRect(0, 0, 300, 200));
        AddColumns(grid, nColumns);
        // With bCallback false the grid gets no function, and its requests go to the owner window
        // as notifications instead.
        grid.EnableVirtualMode(TRUE, bCallback ? &VirtualSource::Callback : NULL, (LPARAM)&source);
        grid.SetVirtualRows(nRows);
    }
};

// Returns -1 for a missing row, a missing item or a value that is not a VT_I4, so lookups that may
// fail can be compared directly. The sources here give no negative values, so -1 cannot be
// mistaken for data.
LONG ValueOf(CRuzaGridRow* pRow, int nColumn) {
    CRuzaGridItem* pItem = pRow != NULL ? pRow->GetItem(nColumn) : NULL;
    return pItem != NULL && pItem->GetValue().vt == VT_I4 ? pItem->GetValue().lVal : -1;
}

}  // namespace

TEST(GridVirtual, RowsComeFromTheCallbackWithTheirItemsDataAndColours) {
    VirtualGrid v(1000);
    v.source.answer = [](RUZA_GRID_DISPINFO* p) {
        if (p->nColumn < 0) {
            p->dwData = 0xAB00 + p->nRow;
            return TRUE;
        }
        p->varValue.vt = VT_I4;
        p->varValue.lVal = p->nRow * 10 + p->nColumn;
        // Only column 1 sets colours, image and data. Column 0 can then show that an image nobody
        // set stays at -1 and that nothing leaks between cells.
        if (p->nColumn == 1) {
            p->clrBackground = RGB(1, 2, 3);
            p->clrText = RGB(4, 5, 6);
            p->iImage = 7;
            p->dwData = 99;
        }
        return TRUE;
    };
    CRuzaGridRow* pRow = v.grid.GetCachedRow(42);
    ASSERT_NE(pRow, nullptr);
    EXPECT_EQ(pRow->GetRowId(), 42);
    EXPECT_EQ(pRow->GetData(), (DWORD_PTR)(0xAB00 + 42));
    ASSERT_EQ(pRow->GetItemCount(), 3);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(ValueOf(pRow, c), 420 + c);
        EXPECT_EQ(pRow->GetItem(c)->GetOwnerRow(), pRow);
        EXPECT_EQ(pRow->GetItem(c)->GetColumnId(), c);
    }
    EXPECT_EQ(pRow->GetItem(1)->GetBackgroundColor(), RGB(1, 2, 3));
    EXPECT_EQ(pRow->GetItem(1)->GetTextColor(), RGB(4, 5, 6));
    EXPECT_EQ(pRow->GetItem(1)->GetImage(), 7);
    EXPECT_EQ(pRow->GetItem(1)->GetData(), (DWORD_PTR)99);
    EXPECT_EQ(pRow->GetItem(0)->GetImage(), -1);
    EXPECT_EQ(pRow->GetItem(1)->GetDisplayText(), CString(_T("421")));
    // Placed where the layout puts row 42, and found again without asking.
    EXPECT_EQ(pRow->GetRect().top, v.grid.GetVirtualRowRect(42).top);
    const size_t nAsked = v.source.asked.size();
    EXPECT_EQ(v.grid.GetCachedRow(42), pRow);
    EXPECT_EQ(v.source.asked.size(), nAsked);
    EXPECT_EQ(v.grid.GetRow(42), pRow);
}

TEST(GridVirtual, EveryRequestStartsFromAClearedRecord) {
    VirtualGrid v(1000);
    // Colours other than the usual ones show that the record is filled from the grid's current
    // defaults, not merely zeroed.
    v.grid.SetDefaultItemColors(RGB(9, 9, 9), RGB(8, 8, 8));
    std::vector<bool> clean;
    v.source.answer = [&](RUZA_GRID_DISPINFO* p) {
        bool ok = p->iImage == -1 && p->dwData == 0 && p->clrBackground == RGB(9, 9, 9) &&
                  p->clrText == RGB(8, 8, 8) && p->varValue.vt == VT_EMPTY;
        for (BYTE b : p->reserved) ok = ok && b == 0;
        clean.push_back(ok);
        // Leaves everything dirty for the next request.
        std::memset(p->reserved, 0xCD, sizeof(p->reserved));
        p->iImage = 3;
        p->dwData = 5;
        p->varValue.vt = VT_BSTR;
        // The variant is left holding an allocated string, yet the next request has to find
        // VT_EMPTY again.
        p->varValue.bstrVal = SysAllocString(L"left behind");
        return TRUE;
    };
    ASSERT_NE(v.grid.GetCachedRow(500), nullptr);
    // The exact count also shows that the lookup asked for row 500 alone and not for the rest of
    // its page.
    ASSERT_EQ(clean.size(), 4u);  // the row and three cells
    for (bool ok : clean) EXPECT_TRUE(ok);
}

TEST(GridVirtual, WithoutACallbackTheOwnerAnswersThroughNotify) {
    VirtualGrid v(100, false);
    std::vector<int> codes;
    v.owner.handler = [&](UINT message, WPARAM, LPARAM lParam) -> LRESULT {
        if (message != WM_NOTIFY) return 0;
        // The cast works because a WM_NOTIFY lParam points to the header that a notification's own
        // record begins with.
        RUZA_GRID_DISPINFO* p = (RUZA_GRID_DISPINFO*)lParam;
        codes.push_back((int)p->hdr.code);
        EXPECT_EQ(p->hdr.hwndFrom, v.grid.GetSafeHwnd());
        EXPECT_EQ(p->hdr.idFrom, (UINT_PTR)7);
        if (p->nColumn >= 0) {
            p->varValue.vt = VT_I4;
            p->varValue.lVal = 1000 + p->nRow * 10 + p->nColumn;
        }
        return TRUE;
    };
    CRuzaGridRow* pRow = v.grid.GetCachedRow(30);
    ASSERT_NE(pRow, nullptr);
    // The owner's formula gives 1000 + 30 * 10 + 2 = 1302, a value the callback's formula would
    // not give for this cell.
    EXPECT_EQ(ValueOf(pRow, 2), 1302);
    ASSERT_FALSE(codes.empty());
    for (int code : codes) EXPECT_EQ(code, RUZA_GRID_GETDISPINFO);
    // An owner that answers 0 gives no row.
    v.owner.handler = [](UINT, WPARAM, LPARAM) -> LRESULT { return 0; };
    // Row 40 and not row 30 again: row 30 is in the cache and would come back without the owner
    // being asked.
    EXPECT_EQ(v.grid.GetCachedRow(40), nullptr);
}

// A refused row request yields no row at all. A refused cell ends the row there and keeps the
// items already built, so refusing column 1 of three leaves one item. Value types the grid does
// not take leave the item in place with an empty value.
TEST(GridVirtual, DataSourceThatRefusesOrAnswersWithErrors) {
    struct Case {
        const char* name;
        std::function<BOOL(RUZA_GRID_DISPINFO*)> answer;
        bool bRow;
        // Read only when a row is expected; the same holds for vtFirst.
        int nItems;
        VARTYPE vtFirst;
    };
    const Case cases[] = {
        {"refuses the row", [](RUZA_GRID_DISPINFO*) { return FALSE; }, false, 0, VT_EMPTY},
        {"refuses column 1", [](RUZA_GRID_DISPINFO* p) {
             // The row request has a negative column, so it passes this test and is accepted;
             // column 0 is accepted next and column 1 ends the row.
             if (p->nColumn == 1) return FALSE;
             p->varValue.vt = VT_I4;
             return TRUE;
         }, true, 1, VT_I4},
        {"VT_ERROR", [](RUZA_GRID_DISPINFO* p) {
             p->varValue.vt = VT_ERROR;
             p->varValue.scode = E_FAIL;
             return TRUE;
         }, true, 3, VT_EMPTY},
        {"VT_EMPTY", [](RUZA_GRID_DISPINFO*) { return TRUE; }, true, 3, VT_EMPTY},
        {"VT_DISPATCH", [](RUZA_GRID_DISPINFO* p) {
             p->varValue.vt = VT_DISPATCH;
             p->varValue.pdispVal = NULL;
             return TRUE;
         }, true, 3, VT_EMPTY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new grid for each case, so that no row cached under the previous answer is found.
        VirtualGrid v(100);
        v.source.answer = c.answer;
        CRuzaGridRow* pRow = v.grid.GetCachedRow(50);
        ASSERT_EQ(pRow != nullptr, c.bRow);
        if (pRow == nullptr) {
            EXPECT_EQ(v.grid.GetRow(50), nullptr);
            continue;
        }
        ASSERT_EQ(pRow->GetItemCount(), c.nItems);
        EXPECT_EQ(pRow->GetItem(0)->GetValue().vt, c.vtFirst);
    }
}

// The source calls back into the grid from inside its own answer. A row still being built has to
// be reported as missing, or asking for it would recurse without end, and nested requests must not
// overwrite the record of the outer one.
TEST(GridVirtual, ASourceAskingForRowsWhileAnsweringKeepsEachRequestApart) {
    // Rows far below the shown ones, so that no paint builds them first.
    constexpr int kFirst = 300;
    VirtualGrid v(1000);
    VirtualGrid other(1000);
    int depth = 0, nAnswered = 0;
    v.source.answer = [&](RUZA_GRID_DISPINFO* p) {
        // Copied before the nested lookups and compared with the record after them, which shows
        // whether a nested request wrote into this one.
        const int nRow = p->nRow, nColumn = p->nColumn;
        ++depth;
        ++nAnswered;
        // Asks for itself, for another row of this grid and for a row of
        // another grid, each answered in full or refused, never mixed in.
        EXPECT_EQ(v.grid.GetCachedRow(nRow), nullptr);
        // Bounds the nesting: rows 300 to 304 each ask for the next row, and row 305 asks for no
        // further one.
        if (nRow < kFirst + 5) {
            EXPECT_EQ(ValueOf(v.grid.GetCachedRow(nRow + 1), 0), (nRow + 1) * 10);
        }
        // The other grid answers with the default formula, so the request for row 300 here reads
        // row 800 there and expects 8001.
        EXPECT_EQ(ValueOf(other.grid.GetCachedRow(nRow + 500), 1), (nRow + 500) * 10 + 1);
        --depth;
        EXPECT_EQ(p->nRow, nRow);
        EXPECT_EQ(p->nColumn, nColumn);
        if (nColumn >= 0) {
            p->varValue.vt = VT_I4;
            p->varValue.lVal = nRow * 10 + nColumn;
        }
        return TRUE;
    };
    CRuzaGridRow* pRow = v.grid.GetCachedRow(kFirst);
    ASSERT_NE(pRow, nullptr);
    EXPECT_GT(nAnswered, 0);
    EXPECT_EQ(depth, 0);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(ValueOf(pRow, c), kFirst * 10 + c);
    // The rows built while the first one was each hold their own values.
    for (int r = kFirst + 1; r <= kFirst + 5; ++r) EXPECT_EQ(ValueOf(v.grid.GetRow(r), 2), r * 10 + 2);
}

// As the cases show, a page holds up to 150 rows and starts at the row looked up, unless it would
// run into a later page. Then it moves back to end where that page starts: with a page at 200, row
// 100 gives 50 to 199. It cannot start below 0, so row 10 before a page at 100 gives only 100
// rows. Five pages are kept.
TEST(GridVirtual, PagesOfTheCacheAsRowsAreLookedUp) {
    struct Case {
        const char* name;
        std::vector<int> lookups;
        std::vector<std::pair<int, int>> pages;  // first, count, oldest first
    };
    const Case cases[] = {
        {"rows 0 and 149 share a page, 150 starts one", {0, 149, 150}, {{0, 150}, {150, 150}}},
        {"200 then 100 reaches back", {200, 100}, {{200, 150}, {50, 150}}},
        {"a page before another stops short of it", {100, 10}, {{100, 150}, {0, 100}}},
        {"the sixth page drops the first", {0, 1000, 2000, 3000, 4000, 5000},
         {{1000, 150}, {2000, 150}, {3000, 150}, {4000, 150}, {5000, 150}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualGrid v(100000);
        // The order of the lookups matters, since it decides where pages start and which one is
        // dropped.
        for (int r : c.lookups) ASSERT_NE(v.grid.GetCachedRow(r), nullptr);
        EXPECT_EQ(v.grid.Pages(), c.pages);
    }
}

TEST(GridVirtual, ASelectionSpanningPagesMarksRowsBuiltLater) {
    VirtualGrid v(100000);
    ASSERT_TRUE(v.grid.SetCurSel(CRuzaGridItemID(140, 0), CRuzaGridCtrl::kSelEnable | CRuzaGridCtrl::kSelNew, FALSE));
    ASSERT_TRUE(v.grid.SetCurSel(CRuzaGridItemID(160, 1), CRuzaGridCtrl::kSelEnable | CRuzaGridCtrl::kSelExtend, FALSE));
    // Pages elsewhere push the selected rows out of the cache.
    for (int r = 1000; r < 7000; r += 1000) ASSERT_NE(v.grid.GetCachedRow(r), nullptr);
    // The six lookups above need more pages than the five the cache keeps, so these rows are built
    // anew and must take their marks from the stored range. The list takes both sides of each end
    // of the range and of row 150.
    for (int r : {139, 140, 149, 150, 160, 161}) {
        SCOPED_TRACE(r);
        CRuzaGridRow* pRow = v.grid.GetCachedRow(r);
        ASSERT_NE(pRow, nullptr);
        const bool bIn = r >= 140 && r <= 160;
        EXPECT_EQ(pRow->GetItem(0)->IsSelected() != FALSE, bIn);
        EXPECT_EQ(pRow->GetItem(1)->IsSelected() != FALSE, bIn);
        // The selection runs from column 0 to column 1, so column 2 stays unmarked even in
        // selected rows.
        EXPECT_FALSE(pRow->GetItem(2)->IsSelected());
    }
}

// A range's rectangle takes its corner rows through the cache, building a
// corner row that is missing, so that the whole range is redrawn.
TEST(GridVirtual, ARangesRectangleBuildsAMissingCornerRow) {
    VirtualGrid v(100000);
    v.grid.AdjustLayout();
    // Looks through the pages instead of calling GetCachedRow, which would build the very row it
    // is asked about.
    auto cached = [&](int nRow) {
        for (const auto& [nFirst, nSize] : v.grid.Pages())
            if (nRow >= nFirst && nRow < nFirst + nSize) return true;
        return false;
    };
    ASSERT_NE(v.grid.GetCachedRow(1), nullptr);
    ASSERT_FALSE(cached(200));
    // The range is given as left, top, right, bottom: columns 0 to 1 and rows 1 to 200.
    const CRect rect = v.grid.GetRangeRect(CRuzaGridRange(0, 1, 1, 200), TRUE);
    EXPECT_TRUE(cached(200)) << "the corner row was built";
    EXPECT_EQ(rect.top, v.grid.GetVirtualRowRect(1).top);
    EXPECT_EQ(rect.bottom, v.grid.GetVirtualRowRect(200).bottom);
}

TEST(GridVirtual, GeometryAndHitTestsHoldForHugeAndEmptyRowCounts) {
    for (int nRows : {0, 1, INT_MAX}) {
        SCOPED_TRACE(nRows);
        VirtualGrid v(nRows);
        const CRect rectList = v.grid.GetListRect();
        const int h = v.grid.GetRowHeight();
        ASSERT_GT(h, 0);
        EXPECT_TRUE(v.grid.GetVirtualRowRect(-1).IsRectEmpty());
        EXPECT_TRUE(v.grid.GetVirtualRowRect(nRows).IsRectEmpty());
        EXPECT_EQ(v.grid.GetCachedRow(nRows), nullptr);
        if (nRows > 0) {
            // Far rows lie far below, never wrapped above the list.
            const CRect last = v.grid.GetVirtualRowRect(nRows - 1);
            // For the largest count the row index times the height does not fit an int, and a
            // wrapped product could put the row above the list. The one pixel is there because row
            // 0 starts at rectList.top - 1.
            EXPECT_GE(last.top, rectList.top - 1);
            // The farthest row whose offset still fits an int, with 1000 pixels to spare for the
            // list's top and the row's height, so its exact place can be checked. A height of 20
            // gives row 107374132; a single row gives row 0.
            const int nFar = std::min(nRows - 1, (INT_MAX - 1000) / h);
            const CRect far = v.grid.GetVirtualRowRect(nFar);
            EXPECT_EQ(far.Height(), h);
            // Computed in long long so that the expectation itself cannot overflow.
            EXPECT_EQ((long long)far.top, (long long)rectList.top + (long long)nFar * h - 1);
        }
        // The middle of the second column as the header lays it out.
        CRect rectColumn;
        v.grid.GetColumnsInfo().GetColumnRect(1, rectColumn);
        const CPoint pt(rectColumn.CenterPoint().x, rectList.top + h / 2);
        int nArea = -1;
        const CRuzaGridItemID id = v.grid.VirtualHitTest(pt, &nArea);
        if (nRows == 0) {
            EXPECT_EQ(id.m_nRow, -1);
        } else {
            EXPECT_EQ(id.m_nRow, 0);
            EXPECT_EQ(id.m_nColumn, 1);
            EXPECT_EQ(nArea, 2);
        }
        Painted painted(v.grid);  // paints the rows there are and stops
    }
}

TEST(GridVirtual, HitTestsFindTheRowUnderThePointAfterScrolling) {
    VirtualGrid v(100000);
    const int h = v.grid.GetRowHeight();
    // The layout may adjust this offset, so the checks below read it back instead of assuming 5000
    // rows.
    GridPeer::SetVertScrollOffset(v.grid, h * 5000);
    v.grid.AdjustLayout();
    const CRect rectList = v.grid.GetListRect();
    CRect rectColumn;
    v.grid.GetColumnsInfo().GetColumnRect(2, rectColumn);
    // Two and a half rows below the list's top is the middle of the third shown row, hence the + 2
    // in the expected index.
    const CPoint pt(rectColumn.CenterPoint().x, rectList.top + h * 2 + h / 2);
    const CRuzaGridItemID id = v.grid.VirtualHitTest(pt);
    EXPECT_EQ(id.m_nRow, v.grid.GetVertScrollOffset() / h + 2);
    EXPECT_EQ(id.m_nColumn, 2);
    CRuzaGridItemID idFull;
    CRuzaGridItem* pItem = nullptr;
    // Unlike VirtualHitTest, which answers with an index only, this one returns the row object and
    // its item, so the row's values can be checked against the index.
    CRuzaGridRow* pRow = v.grid.HitTest(pt, idFull, pItem);
    ASSERT_NE(pRow, nullptr);
    EXPECT_EQ(idFull.m_nRow, id.m_nRow);
    EXPECT_EQ(idFull.m_nColumn, 2);
    EXPECT_EQ(pItem, pRow->GetItem(2));
    EXPECT_EQ(ValueOf(pRow, 2), id.m_nRow * 10 + 2);
    // Below the rows of a short grid nothing is hit.
    v.grid.SetVirtualRows(2);
    v.grid.AdjustLayout();
    // Three row heights down lies past both remaining rows.
    EXPECT_EQ(v.grid.VirtualHitTest(CPoint(rectList.left + 10, rectList.top + h * 3)).m_nRow, -1);
}

TEST(GridVirtual, AZeroRowHeightHitsNothingAndHasNoRowRectangles) {
    VirtualGrid v(100);
    v.grid.SetRowHeight(0);
    EXPECT_TRUE(v.grid.GetVirtualRowRect(5).IsRectEmpty());
    // Starts at -1 so that the 0 expected below must have been written by the hit test.
    int nArea = -1;
    EXPECT_EQ(v.grid.VirtualHitTest(CPoint(20, 40), &nArea).m_nRow, -1);
    EXPECT_EQ(nArea, 0);
}

TEST(GridVirtual, ExportsWalkTheCachedRowsInTheirOrder) {
    // Row 200 is built before row 100: the page of row 100 is the newer
    // one, yet the rows come out by their index.
    VirtualGrid v(1000);
    ASSERT_NE(v.grid.GetCachedRow(200), nullptr);
    ASSERT_NE(v.grid.GetCachedRow(100), nullptr);
    // The range 198 to 201 straddles both pages: 198 and 199 lie in the newer one, 200 and 201 in
    // the older. Walking the pages by age would put 2000 before 1980.
    ASSERT_EQ(v.grid.Pages(), (std::vector<std::pair<int, int>>{{200, 150}, {50, 150}}));
    for (int r : {198, 199, 201}) ASSERT_NE(v.grid.GetCachedRow(r), nullptr);
    const CRuzaGridRange range(0, 198, 0, 201);
    CString strText;
    v.grid.ExportRangeToText(strText, range, 2);
    // Column 0 of row r holds r * 10. Lines are separated by CR LF, with none after the last.
    EXPECT_STREQ(strText, _T("1980\r\n1990\r\n2000\r\n2010"));
    CString strHTML;
    v.grid.ExportRangeToHTML(strHTML, range, 0);
    const int n1990 = strHTML.Find(_T("<TD>1990</TD>"));
    const int n2000 = strHTML.Find(_T("<TD>2000</TD>"));
    // Find gives -1 for a missing text, and -1 would pass the comparison below, so the first cell
    // has to be found before the order means anything.
    ASSERT_GE(n1990, 0);
    EXPECT_LT(n1990, n2000);
}
