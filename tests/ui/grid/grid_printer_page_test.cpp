// The grid's pages follow the printer's paper: a printing system of the
// test's own (tests/PrintingSystem.h) with an A4 printer ("Office") and a
// letter printer ("Draft"). Apart from the sanitized set: the printing
// system's library keeps memory of its own to the end of the process.
#include "PrintTestSupport.h"

#include "gdi/printers.h"
#include "tests/PrintingSystem.h"

#include <gtest/gtest.h>

namespace gridprinterpage {

using namespace gridwnd;
using namespace gridprint;

TEST(GridPrinterPage, RowsPerPageFollowThePrintersPaper) {
    printtest::Server server;
    ASSERT_TRUE(server.Start()) << server.error;
    RegisterControls();
    COwnerWnd owner;
    CRuzaGridCtrl grid;
    CreateIn(grid, owner, CRect(0, 0, 400, 300));
    AddColumns(grid, 2);
    AddRows(grid, 400, 2);
    grid.AdjustLayout();
    struct Result {
        int pages = 0, listHeight = 0, pageHeight = 0;
    };
    auto paginate = [&](const wchar_t* printer) {
        Result r;
        CDC dc;
        // The printer's own paper: no device mode.
        dc.Attach(::CreateDCW(L"winspool", printer, nullptr, nullptr));
        EXPECT_NE(dc.GetSafeHdc(), nullptr);
        if (dc.GetSafeHdc() == nullptr) return r;
        dc.m_bPrinting = TRUE;
        CPrintInfo info;
        r.pages = BeginJob(grid, dc, info);
        r.listHeight = CRect(grid.GetPrintState().m_rectList).Height();
        r.pageHeight = dc.GetDeviceCaps(PHYSICALHEIGHT);
        EndJob(grid, dc, info);
        ::DeleteDC(dc.Detach());
        return r;
    };
    const Result a4 = paginate(L"Office"), letter = paginate(L"Draft");
    // 297 and 279.4 millimetres at 300 dots per inch.
    EXPECT_NEAR(a4.pageHeight, 3508, 2);
    EXPECT_EQ(letter.pageHeight, 3300);
    // The list is as much taller as the paper, and holds as many more rows.
    EXPECT_EQ(a4.listHeight - letter.listHeight, a4.pageHeight - letter.pageHeight);
    const int rowHeight = grid.GetPrintState().m_nRowHeight;
    ASSERT_GT(rowHeight, 0);
    EXPECT_LT(a4.pages, letter.pages);
    EXPECT_EQ(a4.pages, (400 + a4.listHeight / rowHeight - 1) / (a4.listHeight / rowHeight));
    EXPECT_EQ(letter.pages, (400 + letter.listHeight / rowHeight - 1) / (letter.listHeight / rowHeight));
}

}  // namespace gridprinterpage
