// Printing the grid onto printer pages drawn as images at 600 dpi: the
// scale and margins, pagination into bands of rows and columns (a table of
// cases, with rows taller than a page, multi-line rows, a list without
// width and virtual mode), the printed pixels of a page, the page header
// hook and the printer fonts.
#include "PrintTestSupport.h"

#include "ui/grid/RuzaGridCheckItem.h"
#include "ui/grid/RuzaGridColorItem.h"
#include "ui/grid/RuzaGridPage.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "tests/ui/grid/GridTestPeer.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

using namespace gridwnd;
using namespace gridprint;

namespace {

// A grid whose page header and footer hooks take a set height.
class CHookGrid : public CRuzaGridCtrl {
public:
    int nHeaderHeight = 0;
    int nFooterHeight = 0;
    int nHeaderCalls = 0;
    BOOL OnPrintPageHeader(CDC* pDC, CPrintInfo* pInfo, CRect* pRect) override {
        if (nHeaderHeight == 0) return FALSE;
        ++nHeaderCalls;
        *pRect = CRect(pInfo->m_rectDraw.left, pInfo->m_rectDraw.top, pInfo->m_rectDraw.right,
                       pInfo->m_rectDraw.top + nHeaderHeight);
        return TRUE;
    }
    BOOL OnPrintPageFooter(CDC* pDC, CPrintInfo* pInfo, CRect* pRect) override {
        if (nFooterHeight == 0) return FALSE;
        *pRect = CRect(pInfo->m_rectDraw.left, pInfo->m_rectDraw.bottom - nFooterHeight, pInfo->m_rectDraw.right,
                       pInfo->m_rectDraw.bottom);
        return TRUE;
    }
};

class GridPrint : public ::testing::Test {
public:
    void SetUp() override {
        RegisterControls();
        ASSERT_EQ(ScreenDpi(), 96);
    }
    void TearDown() override {
        if (g && g->GetSafeHwnd() != NULL) g->DestroyWindow();
    }
    void Make(int nColumns, int nRows, int nWidth = 60) {
        g = std::make_unique<CHookGrid>();
        CreateIn(*g, owner, CRect(0, 0, 400, 300));
        AddColumns(*g, nColumns, nWidth);
        AddRows(*g, nRows, nColumns);
        g->AdjustLayout();
    }
    // The first display index of every page whose offset is 0 (one per band).
    std::vector<int> BandStarts() const {
        std::vector<int> starts;
        const auto& pages = GridPeer::GetPrintPages(*g);
        for (INT_PTR i = 0; i < pages.GetSize(); ++i)
            if (pages[i].m_nOffsetX == 0) starts.push_back(pages[i].m_nFirstRow);
        return starts;
    }
    int TotalRowsCovered() const {
        int n = 0;
        const auto& pages = GridPeer::GetPrintPages(*g);
        for (INT_PTR i = 0; i < pages.GetSize(); ++i)
            if (pages[i].m_nOffsetX == 0) n += pages[i].m_nTotalRows;
        return n;
    }
    CRect List() { return CRect(g->GetPrintState().m_rectList); }
    // Rows of items that all show the text.
    void AddTextRows(int nRows, int nItems, LPCTSTR lpszText) {
        const gridtest::Text text(lpszText);
        for (int r = 0; r < nRows; ++r) {
            CRuzaGridRow* row = new CRuzaGridRow;
            for (int c = 0; c < nItems; ++c) row->AddItem(new CRuzaGridItem(text.v));
            g->AddRow(row, FALSE);
        }
    }

    // Rows of one made cell, after a text column nTextWidth wide (none at 0).
    void MakeCellRows(const std::function<CRuzaGridItem*()>& make, int nTextWidth, int nRows) {
        g = std::make_unique<CHookGrid>();
        CreateIn(*g, owner, CRect(0, 0, 400, 300));
        if (nTextWidth > 0) g->InsertColumn(0, _T(""), nTextWidth);
        g->InsertColumn(g->GetColumnCount(), _T(""), 60);
        for (int r = 0; r < nRows; ++r) {
            CRuzaGridRow* row = new CRuzaGridRow;
            if (nTextWidth > 0) row->AddItem(TextItem(_T("")));
            row->AddItem(make());
            g->AddRow(row, FALSE);
        }
    }
    // A job whose columns are cut at the page's edge.
    int BeginCutJob(CPrinter& printer, CPrintInfo& info) {
        GridPeer::SetClipColumnOnPrint(*g, TRUE);
        g->AdjustLayout();
        return BeginJob(*g, printer.dc, info);
    }
    // The only page of a job, printed and read back.
    CPageImage PrintOnlyPage(CPrinter& printer, CPrintInfo& info) {
        g->AdjustLayout();
        EXPECT_EQ(BeginJob(*g, printer.dc, info), 1);
        PrintPage(*g, printer.dc, info, 1);
        return CPageImage(TavGetPrinterPage(printer.dc.GetSafeHdc(), 0));
    }
    void EndAndForget(CPrinter& printer, CPrintInfo& info) {
        EndJob(*g, printer.dc, info);
        g->DestroyWindow();
        g.reset();
    }

    COwnerWnd owner;
    std::unique_ptr<CHookGrid> g;
    std::unique_ptr<CPrinter> printer;
    std::unique_ptr<CPrintInfo> info;
};

}  // namespace

// 600 dpi on a 96 dpi screen: six printer pixels a screen pixel, half-inch
// margins of 300 pixels, a 100-pixel column printed 625 pixels wide.
TEST_F(GridPrint, ScaleMarginsAndWidthsAt600Dpi) {
    Make(3, 5, 100);
    CPrinter printer(600, 1500, 1500);
    CPrintInfo info;
    EXPECT_EQ(BeginJob(*g, printer.dc, info), 1);
    EXPECT_EQ(info.m_lpUserData, &g->GetPrintState().m_info);
    EXPECT_EQ(g->GetPrintMargins(&printer.dc, &info), CRect(300, 300, 300, 300));
    EXPECT_EQ(g->GetPrintState().m_info.nScaleX, 6);
    EXPECT_EQ(g->GetPrintState().m_info.nScaleY, 6);
    PrintPage(*g, printer.dc, info, 1);
    // The second column's item: 625 printer pixels, its right edge exclusive.
    const CRect item = g->GetRow(0)->GetItem(1)->GetItemRect();
    EXPECT_EQ(item.Width(), 624);
    EndJob(*g, printer.dc, info);
    EXPECT_FALSE(g->IsPrinting());
}

// How rows and columns are cut into pages, case by case.
TEST_F(GridPrint, PageCountsAndBands) {
    struct Case {
        const char* name;
        std::function<void(GridPrint&)> build;
        // Paper in tenths of a millimetre.
        int nPaperWidth, nPaperHeight;
        std::function<void(GridPrint&, int nPages)> check;
    };
    auto equalRows = [](GridPrint& t) { t.Make(2, 100); };
    const Case cases[] = {
        {"equal rows fill whole pages", equalRows, 1500, 1500,
         [](GridPrint& t, int nPages) {
             const int nPerPage = t.List().Height() / t.g->GetPrintState().m_nRowHeight;
             ASSERT_GT(nPerPage, 1);
             std::vector<int> want;
             for (int i = 0; i < 100; i += nPerPage) want.push_back(i);
             EXPECT_EQ(t.BandStarts(), want);
             EXPECT_EQ(nPages, (int)want.size());
             EXPECT_EQ(t.TotalRowsCovered(), 100);
         }},
        {"multi-line rows paginate on their real heights",
         [](GridPrint& t) {
             t.Make(2, 0);
             for (int i = 0; i < 60; ++i) {
                 CRuzaGridRow* row = t.g->CreateMultiLineRow(i % 3 == 0 ? 4 : 1);
                 for (int c = 0; c < 2; ++c) row->AddItem(new CRuzaGridItem(gridtest::I4(i)));
                 t.g->AddRow(row, FALSE);
             }
             t.g->AdjustLayout();
         },
         1500, 1500,
         [](GridPrint& t, int nPages) {
             EXPECT_EQ(t.TotalRowsCovered(), 60);
             // Print each page: every row of the page lies inside the list,
             // and the next page's first row would not have fitted.
             CPrinter& printer = *t.printer;
             const auto& pages = GridPeer::GetPrintPages(*t.g);
             for (int p = 0; p < nPages; ++p) {
                 PrintPage(*t.g, printer.dc, *t.info, p + 1);
                 const CRuzaGridPage page = pages[p];
                 const CRect list = t.List();
                 const CRect last = t.g->GetRow(page.m_nFirstRow + page.m_nTotalRows - 1)->GetRect();
                 EXPECT_LT(last.bottom, list.bottom) << "page " << p + 1;
                 if (p + 1 < nPages) {
                     CRuzaGridRow* next = t.g->GetRow(page.m_nFirstRow + page.m_nTotalRows);
                     ASSERT_NE(next, nullptr);
                     EXPECT_GE(last.bottom + next->GetRect().Height(), list.bottom) << "page " << p + 1;
                 }
             }
         }},
        {"a row taller than the list gets its own page and the rows after it go on",
         [](GridPrint& t) {
             t.Make(2, 0);
             for (int i = 0; i < 30; ++i) {
                 CRuzaGridRow* row = t.g->CreateMultiLineRow(i == 5 ? 400 : 1);
                 for (int c = 0; c < 2; ++c) row->AddItem(new CRuzaGridItem(gridtest::I4(i)));
                 t.g->AddRow(row, FALSE);
             }
             t.g->AdjustLayout();
         },
         1500, 1500,
         [](GridPrint& t, int nPages) {
             const auto& pages = GridPeer::GetPrintPages(*t.g);
             EXPECT_EQ(t.TotalRowsCovered(), 30);
             ASSERT_GE(nPages, 3);
             EXPECT_EQ(pages[0].m_nFirstRow, 0);
             EXPECT_EQ(pages[0].m_nTotalRows, 5);
             EXPECT_EQ(pages[1].m_nFirstRow, 5);
             EXPECT_EQ(pages[1].m_nTotalRows, 1);
             EXPECT_EQ(pages[2].m_nFirstRow, 6);
         }},
        {"hidden rows count but take no height",
         [](GridPrint& t) {
             t.Make(2, 50);
             // Rows 10 to 19 filtered out.
             t.g->SetFilter(TRUE);
             t.g->SetFilterCallback([](WPARAM wParam, LPARAM) -> BOOL {
                 const VARIANT& v = ((CRuzaGridRow*)wParam)->GetItem(0)->GetValue();
                 return v.lVal >= 100 && v.lVal < 200;
             }, 0);
             t.g->AdjustLayout();
         },
         1500, 1500,
         [](GridPrint& t, int nPages) {
             const int nPerPage = t.List().Height() / t.g->GetPrintState().m_nRowHeight;
             const auto& pages = GridPeer::GetPrintPages(*t.g);
             EXPECT_EQ(t.TotalRowsCovered(), 50);
             ASSERT_GE(nPages, 1);
             EXPECT_EQ(pages[0].m_nRows, std::min(40, nPerPage));
             EXPECT_EQ(pages[0].m_nTotalRows, nPerPage >= 10 ? nPerPage + 10 : nPerPage);
         }},
        {"a list without width gives one page per band and ends",
         equalRows, 254, 1500,  // the margins take the whole inch
         [](GridPrint& t, int nPages) {
             EXPECT_LE(t.List().Width(), 0);
             EXPECT_EQ(nPages, (int)t.BandStarts().size());
             EXPECT_EQ(t.TotalRowsCovered(), 100);
         }},
        {"a list of negative width gives one page per band and ends",
         equalRows, 200, 1500,  // narrower than the margins
         [](GridPrint& t, int nPages) {
             EXPECT_LE(t.List().Width(), 0);
             EXPECT_EQ(nPages, (int)t.BandStarts().size());
             EXPECT_EQ(t.TotalRowsCovered(), 100);
         }},
        {"an empty grid makes no page",
         [](GridPrint& t) { t.Make(2, 0); }, 1500, 1500,
         [](GridPrint& t, int nPages) {
             EXPECT_EQ(nPages, 0);
             EXPECT_EQ(GridPeer::GetPrintPages(*t.g).GetSize(), 0);
         }},
        {"an empty virtual grid prints one page and asks for no row",
         [](GridPrint& t) {
             t.Make(2, 0);
             t.g->EnableVirtualMode(TRUE, [](RUZA_GRID_DISPINFO*, LPARAM) -> BOOL {
                 ADD_FAILURE() << "a row of an empty grid was asked for";
                 return FALSE;
             }, 0);
             t.g->SetVirtualRows(0);
         },
         1500, 1500,
         [](GridPrint& t, int nPages) {
             ASSERT_EQ(nPages, 1);
             PrintPage(*t.g, t.printer->dc, *t.info, 1);
         }},
        {"virtual mode: 1000 rows, a whole number per page",
         [](GridPrint& t) {
             t.Make(2, 0);
             t.g->EnableVirtualMode(TRUE, [](RUZA_GRID_DISPINFO* p, LPARAM) {
                 if (p->nColumn >= 0) p->varValue = gridtest::I4(p->nRow);
                 return TRUE;
             }, 0);
             t.g->SetVirtualRows(1000);
         },
         1500, 1500,
         [](GridPrint& t, int nPages) {
             const int nPerPage = t.List().Height() / t.g->GetPrintState().m_nRowHeight;
             EXPECT_EQ(nPages, (1000 + nPerPage - 1) / nPerPage);
             EXPECT_EQ(t.TotalRowsCovered(), 1000);
         }},
        {"virtual mode: a list lower than a row prints a row a page",
         [](GridPrint& t) {
             t.Make(2, 0);
             t.g->EnableVirtualMode(TRUE, [](RUZA_GRID_DISPINFO*, LPARAM) { return TRUE; }, 0);
             t.g->SetVirtualRows(7);
         },
         1500, 330,  // a list lower than a printed row
         [](GridPrint& t, int nPages) {
             EXPECT_LT(t.List().Height(), t.g->GetPrintState().m_nRowHeight);
             EXPECT_EQ(nPages, 7);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.build(*this);
        printer = std::make_unique<CPrinter>(600, c.nPaperWidth, c.nPaperHeight);
        info = std::make_unique<CPrintInfo>();
        const int nPages = BeginJob(*g, printer->dc, *info);
        EXPECT_EQ(nPages, GridPeer::GetPrintPages(*g).GetSize());
        c.check(*this, nPages);
        EndJob(*g, printer->dc, *info);
        info.reset();
        printer.reset();
        g->DestroyWindow();
        g.reset();
    }
}

// Four columns each half the list wide: two pages a band; with columns
// clipped at the edge the first page ends inside the third column (cut at
// zero width), without clipping it ends before it. A column wider than the
// page is cut into as many pages as it needs either way.
TEST_F(GridPrint, ColumnBandsClippedOrWhole) {
    struct Want {
        int nOffsetX, nWidth, nFirst, nLast;
    };
    const struct {
        const char* name;
        int nColumns, nWidth;
        BOOL bClip;
        std::vector<Want> pages;
    } cases[] = {
        {"clipped at the edge", 4, 32, TRUE, {{0, 401, 0, 2}, {400, 400, 2, 3}}},
        {"whole columns", 4, 32, FALSE, {{0, 401, 0, 1}, {400, 400, 2, 3}}},
        {"a column wider than the page, clipped", 1, 112, TRUE, {{0, 401, 0, 0}, {400, 400, 0, 0}}},
        {"a column wider than the page, whole", 1, 112, FALSE, {{0, 401, 0, 0}, {400, 400, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g = std::make_unique<CHookGrid>();
        g->SetRowHeader(TRUE);
        CreateIn(*g, owner, CRect(0, 0, 400, 300));
        AddColumns(*g, c.nColumns, c.nWidth);
        AddRows(*g, 3, c.nColumns);
        GridPeer::SetClipColumnOnPrint(*g, c.bClip);
        g->AdjustLayout();
        CPrinter printer(600, 503, 1500);  // a list 400 printer pixels wide
        CPrintInfo info;
        const int nPages = BeginJob(*g, printer.dc, info);
        ASSERT_EQ(List().Width(), 400);
        ASSERT_EQ(nPages, (int)c.pages.size());
        for (int i = 0; i < nPages; ++i) {
            const CRuzaGridPage& page = GridPeer::GetPrintPages(*g)[i];
            EXPECT_EQ(page.m_nOffsetX, c.pages[i].nOffsetX) << i;
            EXPECT_EQ(page.m_nWidth, c.pages[i].nWidth) << i;
            EXPECT_EQ(page.m_nFirstColumnPos, c.pages[i].nFirst) << i;
            EXPECT_EQ(page.m_nLastColumnPos, c.pages[i].nLast) << i;
        }
        if (c.nColumns == 4 && c.bClip) {
            // The second page's header starts at the list's left edge minus
            // the page's offset: the line between the third and fourth
            // columns lies 200 pixels into the list.
            PrintPage(*g, printer.dc, info, 1);
            PrintPage(*g, printer.dc, info, 2);
            const CPageImage second(TavGetPrinterPage(printer.dc.GetSafeHdc(), 1));
            const CRect header(g->GetPrintState().m_rectHeader);
            const int x = List().left + 200;
            EXPECT_GT(second.Count(CRect(x - 3, header.top + 10, x + 4, header.bottom - 10), kPrintGrey), 0);
            EXPECT_EQ(second.Count(CRect(x - 60, header.top + 10, x - 30, header.bottom - 10), kPrintGrey), 0);
            // Nothing right of the page's band.
            EXPECT_EQ(second.Inked(CRect(List().left + 410, header.top, second.Width(), second.Height())), 0);
        }
        EndJob(*g, printer.dc, info);
        g->DestroyWindow();
        g.reset();
    }
}

// A column wider than the page, cut at its edge: on the next page across
// its long text stays inside the list, none of it in the left margin.
TEST_F(GridPrint, TextOfAColumnCutAtTheEdgeStaysOffTheNextPagesMargin) {
    g = std::make_unique<CHookGrid>();
    CreateIn(*g, owner, CRect(0, 0, 400, 300));
    AddColumns(*g, 1, 112);  // 700 printer pixels on a list 588 wide
    AddTextRows(3, 1, _T("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"));
    CPrinter printer(600, 503, 1500);
    CPrintInfo info;
    ASSERT_EQ(BeginCutJob(printer, info), 2);
    PrintPage(*g, printer.dc, info, 2);
    const CPageImage second(TavGetPrinterPage(printer.dc.GetSafeHdc(), 0));
    const CRect rows(List().left, g->GetRow(0)->GetRect().top, List().right, g->GetRow(2)->GetRect().bottom);
    EXPECT_GT(second.Count(rows, kPrintBlack), 0);
    EXPECT_EQ(second.Count(CRect(0, rows.top, rows.left, rows.bottom), kPrintBlack), 0);
    EndJob(*g, printer.dc, info);
}

// A column cut at the page's edge goes on at the next page's left edge:
// the ink of the two pages, put side by side at their offsets, is the ink
// of the same rows printed on one page wide enough for them (no letter at
// the cut lost, none printed twice).
TEST_F(GridPrint, ACutColumnsTextGoesOnAtTheNextPageWithNothingLost) {
    auto inkColumns = [&](const CPageImage& page, int nFrom, int nTo, int nShift, std::vector<int>& ink) {
        const CRect list = List();
        const int top = g->GetPrintState().m_rectHeader.top, bottom = g->GetRow(2)->GetRect().bottom;
        for (int x = std::max<int>(nFrom, list.left); x < std::min<int>(nTo, list.right); ++x) {
            int n = 0;
            for (int y = top; y < bottom; ++y) n += page.At(x, y) == kPrintBlack;
            const int strip = x - list.left + nShift;
            if (strip >= 0 && strip < (int)ink.size()) ink[(size_t)strip] = std::max(ink[(size_t)strip], n);
        }
    };
    std::vector<int> whole(1200, 0), cut(1200, 0);
    for (const BOOL wide : {TRUE, FALSE}) {
        g = std::make_unique<CHookGrid>();
        CreateIn(*g, owner, CRect(0, 0, 400, 300));
        AddColumns(*g, 2, 50);  // 312 printer pixels each: the cut falls in the second
        AddTextRows(3, 2, _T("Colour Colour"));
        CPrinter printer(600, wide ? 1503 : 503, 1500);
        CPrintInfo info;
        const int nPages = BeginCutJob(printer, info);
        ASSERT_EQ(nPages, wide ? 1 : 2);
        for (int i = 1; i <= nPages; ++i) PrintPage(*g, printer.dc, info, i);
        for (int i = 0; i < nPages; ++i) {
            const CRuzaGridPage& page = GridPeer::GetPrintPages(*g)[i];
            const CPageImage image(TavGetPrinterPage(printer.dc.GetSafeHdc(), i));
            inkColumns(image, List().left, List().left + page.m_nWidth, page.m_nOffsetX, wide ? whole : cut);
        }
        EndAndForget(printer, info);
    }
    ASSERT_GT(std::count_if(whole.begin(), whole.end(), [](int n) { return n > 0; }), 0);
    for (size_t x = 0; x < whole.size(); ++x) EXPECT_EQ(cut[x], whole[x]) << "at " << x;
}

// A colour or check column cut at the page's edge: its swatch is drawn
// only up to the cut and goes on at the next page's left edge; the check
// mark, a small glyph, lies wholly before the cut; neither goes into either
// page's margin.
TEST_F(GridPrint, CellPictureOfAColumnCutAtTheEdgeStaysInsideEachPage) {
    const COLORREF kSwatch = RGB(0, 176, 80);
    const struct {
        const char* name;
        std::function<CRuzaGridItem*()> make;
        COLORREF ink;
        bool goesOn;  // ink at the second page's left edge
    } cases[] = {
        {"colour swatch",
         [&] {
             auto* color = new CRuzaGridColorItem;
             color->SetColor(kSwatch);
             return color;
         },
         kSwatch, true},
        {"check mark", [] { return new CRuzaGridCheckItem(TRUE); }, kPrintBlack, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeCellRows(c.make, 69, 3);  // the page's cut falls in the column
        CPrinter printer(600, 503, 1500);
        CPrintInfo info;
        ASSERT_EQ(BeginCutJob(printer, info), 2);
        PrintPage(*g, printer.dc, info, 1);
        PrintPage(*g, printer.dc, info, 2);
        const CPageImage first(TavGetPrinterPage(printer.dc.GetSafeHdc(), 0));
        const CPageImage second(TavGetPrinterPage(printer.dc.GetSafeHdc(), 1));
        const CRect list = List();
        const int top = g->GetRow(0)->GetRect().top, bottom = g->GetRow(2)->GetRect().bottom;
        EXPECT_GT(first.Count(CRect(list.right - 20, top, list.right, bottom), c.ink), 0);
        EXPECT_EQ(first.Count(CRect(list.right, top, first.Width(), bottom), c.ink), 0);
        EXPECT_EQ(second.Count(CRect(list.left, top, list.left + 20, bottom), c.ink) > 0, c.goesOn);
        EXPECT_EQ(second.Count(CRect(0, top, list.left, bottom), c.ink), 0);
        EndAndForget(printer, info);
    }
}

// A printed check mark is the menu glyph at its own size, centred in its
// box, as on screen.
TEST_F(GridPrint, CheckMarkPrintedAtTheGlyphsOwnSizeCentred) {
    MakeCellRows([] { return new CRuzaGridCheckItem(TRUE); }, 0, 1);
    CPrinter printer(600, 1500, 1500);
    CPrintInfo info;
    const CPageImage page = PrintOnlyPage(printer, info);
    const RUZA_GRID_PRINT_STATE& state = g->GetPrintState();
    const int nBox = state.m_nButtonWidth;
    const CRect item = g->GetRow(0)->GetItem(0)->GetItemRect();
    // The box: the printed box width, shrunk by the item margins and moved by them.
    CRect box(item.left, item.top, item.left + nBox, item.bottom);
    box.DeflateRect(state.m_info.nScaleX, state.m_info.nScaleY);
    box.OffsetRect(state.m_info.nScaleX, state.m_info.nScaleY);
    // Inside the cell's grid lines, the columns and rows holding black.
    CRect ink(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int x = item.left + 2; x < item.left + nBox + 8; ++x)
        for (int y = item.top + 2; y < item.bottom - 2; ++y)
            if (page.Count(CRect(x, y, x + 1, y + 1), kPrintBlack) > 0) {
                ink.left = std::min<int>(ink.left, x);
                ink.right = std::max<int>(ink.right, x + 1);
                ink.top = std::min<int>(ink.top, y);
                ink.bottom = std::max<int>(ink.bottom, y + 1);
            }
    ASSERT_NE(ink.left, INT_MAX) << "no check mark";
    const CSize glyph = CRuzaMenuGlyphImages::GetSize();
    EXPECT_LE(ink.Width(), glyph.cx) << "box " << nBox;
    EXPECT_LE(ink.Height(), glyph.cy);
    const CRect placed(CPoint(box.left + (box.Width() - glyph.cx + 1) / 2, box.top + (box.Height() - glyph.cy + 1) / 2),
                       glyph);
    // The glyph's cell, centred in the box: the ink stays inside it.
    EXPECT_GE(ink.left, placed.left);
    EXPECT_LE(ink.right, placed.right);
    EXPECT_GE(ink.top, placed.top);
    EXPECT_LE(ink.bottom, placed.bottom);
    EndJob(*g, printer.dc, info);
}

// A printed page probed at named points: the select-all corner and the
// row-header cells framed in the header grey with 1-based row numbers, item
// text in black over silver grid lines, and the list empty below the rows.
TEST_F(GridPrint, PrintedPageFramesNumbersTextAndLines) {
    g = std::make_unique<CHookGrid>();
    g->SetRowHeader(TRUE);
    g->SetLineNumbers(TRUE);
    CreateIn(*g, owner, CRect(0, 0, 400, 300));
    AddColumns(*g, 3, 60);
    AddRows(*g, 4, 3);
    g->AdjustLayout();
    CPrinter printer(600, 1500, 1500);
    CPrintInfo info;
    ASSERT_EQ(BeginJob(*g, printer.dc, info), 1);
    PrintPage(*g, printer.dc, info, 1);
    const CPageImage page(TavGetPrinterPage(printer.dc.GetSafeHdc(), 0));
    const RUZA_GRID_PRINT_STATE& state = g->GetPrintState();
    const CRect corner(state.m_rectSelectAllArea);
    const CRect rowHeader(state.m_rectRowHeader);
    ASSERT_FALSE(corner.IsRectEmpty());
    EXPECT_EQ(page.At(corner.left + corner.Width() / 2, corner.top), kPrintGrey);
    EXPECT_EQ(page.At(corner.left, corner.top + corner.Height() / 2), kPrintGrey);
    EXPECT_EQ(page.At(corner.left + corner.Width() / 2, corner.top + corner.Height() / 2), kPrintWhite);
    for (int r = 0; r < 4; ++r) {
        const CRect row = g->GetRow(r)->GetRect();
        const CRect cell(rowHeader.left + 6, row.top + 6, rowHeader.right - 6, row.bottom - 6);
        EXPECT_EQ(page.At(rowHeader.left + rowHeader.Width() / 2, row.top), kPrintGrey) << r;
        EXPECT_GT(page.Count(cell, kPrintBlack), 0) << "row number " << r + 1;
        const CRect item = g->GetRow(r)->GetItem(1)->GetItemRect();
        EXPECT_GT(page.Count(CRect(item.left + 6, item.top + 6, item.right - 6, item.bottom - 6), kPrintBlack), 0) << r;
        EXPECT_GT(page.Count(CRect(item.left + 10, item.bottom - 3, item.right - 10, item.bottom + 4), kPrintSilver), 0)
            << r;
    }
    // Nothing below the last row.
    const CRect last = g->GetRow(3)->GetRect();
    EXPECT_EQ(page.Inked(CRect(List().left, last.bottom + 6, List().right, List().bottom)), 0);
    EndJob(*g, printer.dc, info);
}

// What a virtual grid's data source was asked while a page printed.
struct CVirtualPrintSource {
    std::vector<int> asked;
    int nRefused = -1;  // the row refused
    static BOOL Answer(RUZA_GRID_DISPINFO* p, LPARAM lParam) {
        auto* self = (CVirtualPrintSource*)lParam;
        self->asked.push_back(p->nRow);
        if (p->nRow == self->nRefused) return FALSE;
        if (p->nColumn >= 0) p->varValue = gridtest::I4(p->nRow * 10 + p->nColumn);
        return TRUE;
    }
};

// Printed pages of a virtual grid of 1,000 rows: a page asks the data source
// for its own rows only and prints them one to a band of the list, text in
// each; a source refusing a row leaves the rest of that page empty, though
// it would answer the rows after.
TEST_F(GridPrint, VirtualPagesAskForTheirOwnRowsAndPrintThem) {
    struct Case {
        const char* name;
        int nPage;             // 1-based; 0 for the last page
        int nRefuseFromOffset;  // the refused row, within the page; -1: every row answered
    };
    const Case cases[] = {
        {"the second page", 2, -1},
        {"the last, shorter page", 0, -1},
        {"a source refusing the page's fourth row", 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(2, 0);
        CVirtualPrintSource source;
        g->EnableVirtualMode(TRUE, &CVirtualPrintSource::Answer, (LPARAM)&source);
        g->SetVirtualRows(1000);
        CPrinter printer(600, 1500, 1500);
        CPrintInfo info;
        const int nPages = BeginJob(*g, printer.dc, info);
        ASSERT_GE(nPages, 3);
        const int nPage = c.nPage > 0 ? c.nPage : nPages;
        const CRuzaGridPage page = GridPeer::GetPrintPages(*g)[nPage - 1];
        const int nFirst = page.m_nFirstRow, nTotal = page.m_nTotalRows;
        ASSERT_GT(nTotal, std::max(0, c.nRefuseFromOffset));
        if (c.nPage == 0) {
            EXPECT_EQ(nFirst + nTotal, 1000) << "the last page ends on the last row";
        }
        const int nShown = c.nRefuseFromOffset < 0 ? nTotal : c.nRefuseFromOffset;
        source.asked.clear();
        source.nRefused = c.nRefuseFromOffset < 0 ? -1 : nFirst + c.nRefuseFromOffset;
        PrintPage(*g, printer.dc, info, nPage);
        for (int nRow : source.asked) {
            EXPECT_GE(nRow, nFirst);
            EXPECT_LE(nRow, c.nRefuseFromOffset < 0 ? nFirst + nTotal - 1 : source.nRefused);
        }
        for (int r = nFirst; r < nFirst + nShown; ++r)
            EXPECT_NE(std::find(source.asked.begin(), source.asked.end(), r), source.asked.end()) << "row " << r;

        const CPageImage image(TavGetPrinterPage(printer.dc.GetSafeHdc(), 0));
        const CRect list = List();
        const int nRowHeight = g->GetPrintState().m_nRowHeight;
        ASSERT_GT(nRowHeight, 12);
        for (int j = 0; j < nTotal; ++j) {
            const CRect band(list.left + 6, list.top + j * nRowHeight + 6, list.right - 6,
                             list.top + (j + 1) * nRowHeight - 6);
            if (j < nShown)
                EXPECT_GT(image.Count(band, kPrintBlack), 0) << "printed row " << j;
            else
                EXPECT_EQ(image.Inked(band), 0) << "row " << j << " after the refused one";
        }
        EXPECT_EQ(image.Inked(CRect(list.left, list.top + nTotal * nRowHeight + 6, list.right, list.bottom)), 0)
            << "nothing below the page's rows";
        EndJob(*g, printer.dc, info);
        g->DestroyWindow();
        g.reset();
    }
}

// A page header hook 80 pixels high moves the header and the list down by as
// much, on the layout and on the printed page; a footer hook 60 pixels high
// takes as much off the list's bottom.
TEST_F(GridPrint, PageHeaderAndFooterHooksTakeTheirSpace) {
    CRect headers[2];
    CRect lists[2];
    for (int k = 0; k < 2; ++k) {
        g = std::make_unique<CHookGrid>();
        g->nHeaderHeight = k == 0 ? 0 : 80;
        g->nFooterHeight = k == 0 ? 0 : 60;
        CreateIn(*g, owner, CRect(0, 0, 400, 300));
        AddColumns(*g, 2, 60);
        AddRows(*g, 3, 2);
        g->AdjustLayout();
        CPrinter printer(600, 1500, 1500);
        CPrintInfo info;
        ASSERT_EQ(BeginJob(*g, printer.dc, info), 1);
        headers[k] = CRect(g->GetPrintState().m_rectHeader);
        lists[k] = List();
        PrintPage(*g, printer.dc, info, 1);
        const CPageImage page(TavGetPrinterPage(printer.dc.GetSafeHdc(), 0));
        EXPECT_EQ(page.At(headers[k].left + 40, headers[k].top), kPrintGrey) << k;
        EXPECT_EQ(page.Inked(CRect(0, 0, page.Width(), headers[k].top - 6)), 0) << k;
        if (k == 1) {
            EXPECT_GE(g->nHeaderCalls, 2);  // measured, then drawn
        }
        EndJob(*g, printer.dc, info);
        g->DestroyWindow();
        g.reset();
    }
    EXPECT_EQ(headers[1].top - headers[0].top, 80);
    EXPECT_EQ(headers[1].Height(), headers[0].Height());
    EXPECT_EQ(lists[1].top - lists[0].top, 80);
    EXPECT_EQ(lists[0].bottom - lists[1].bottom, 60);
}

// The default settings reset the printing state the grid does not own (the
// fonts in use, the printing flag, the printer DC); the fonts it made stay
// its own and go at the end of the job.
TEST_F(GridPrint, DefaultSettingsResetThePrintingStateTheGridDoesNotOwn) {
    CFont font;
    font.CreateFont(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, _T("Arial"));
    Make(2, 3);
    g->SendMessage(WM_SETFONT, (WPARAM)font.GetSafeHandle(), FALSE);
    CPrinter printer(600, 1500, 1500);
    CPrintInfo info;
    BeginJob(*g, printer.dc, info);
    ASSERT_NE(GridPeer::GetPrintFont(*g, FALSE), nullptr);
    ASSERT_NE(GridPeer::GetPrintFont(*g, TRUE), nullptr);
    g->InitSettings();
    EXPECT_EQ(GridPeer::GetPrintFont(*g, FALSE), nullptr);
    EXPECT_EQ(GridPeer::GetPrintFont(*g, TRUE), nullptr);
    EXPECT_FALSE(g->IsPrinting());
    EXPECT_EQ(g->GetPrintDC(), nullptr);
    EXPECT_NE(GridPeer::GetPrintFontOwned(*g, FALSE), nullptr) << "the fonts made stay the grid's";
    EndJob(*g, printer.dc, info);
    EXPECT_EQ(GridPeer::GetPrintFontOwned(*g, FALSE), nullptr);
    EXPECT_EQ(GridPeer::GetPrintFontOwned(*g, TRUE), nullptr);
}

// The printer fonts follow the grid's font scaled to the printer, and the
// print colours are set then; a grid drawn with the system font gets no
// fonts and its print colours stay unset, yet its pages print in black text;
// the fonts made are deleted at the end.
TEST_F(GridPrint, PrinterFontsScaledOrNoneAndTheColoursWithThem) {
    CFont font;
    font.CreateFont(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, _T("Arial"));
    const struct {
        const char* name;
        HFONT hFont;
        LONG nWantHeight;  // 0: no print font made
        COLORREF clrText;  // the print text colour after the fonts
    } cases[] = {
        {"the grid's font", (HFONT)font.GetSafeHandle(), -81, kPrintBlack},
        {"the system font", (HFONT)::GetStockObject(SYSTEM_FONT), 0, (COLORREF)-1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make(2, 3);
        g->SendMessage(WM_SETFONT, (WPARAM)c.hFont, FALSE);
        EXPECT_EQ(g->GetPrintTextColor(), (COLORREF)-1);
        CPrinter printer(600, 1500, 1500);
        CPrintInfo info;
        BeginJob(*g, printer.dc, info);
        EXPECT_EQ(g->GetPrintTextColor(), c.clrText);
        PrintPage(*g, printer.dc, info, 1);
        const CPageImage page(TavGetPrinterPage(printer.dc.GetSafeHdc(), 0));
        EXPECT_GT(page.Count(List(), kPrintBlack), 0) << "the rows' text";
        EXPECT_EQ(g->GetPrintTextColor(), c.clrText) << "printing leaves the colours as they were";
        HFONT hOld = g->SelectGridFont(&printer.dc);
        LOGFONT lf = {};
        ::GetObject(::GetCurrentObject(printer.dc.GetSafeHdc(), OBJ_FONT), sizeof lf, &lf);
        ::SelectObject(printer.dc.GetSafeHdc(), hOld);
        if (c.nWantHeight != 0) {
            EXPECT_EQ(lf.lfHeight, c.nWantHeight);
            EXPECT_STREQ(lf.lfFaceName, _T("Arial"));
        } else {
            EXPECT_NE(lf.lfHeight, -81);
        }
        EndJob(*g, printer.dc, info);
        // After the job the screen font is back.
        CClientDC dc(g.get());
        hOld = g->SelectGridFont(&dc);
        EXPECT_EQ((HFONT)::GetCurrentObject(dc.GetSafeHdc(), OBJ_FONT), c.hFont);
        ::SelectObject(dc.GetSafeHdc(), hOld);
        g->DestroyWindow();
        g.reset();
    }
}
