// The planner's printed page follows the printer's paper: a printing system
// of the test's own (tests/PrintingSystem.h) with an A4 printer ("Office")
// and a letter printer ("Draft"). Apart from the sanitized set: the printing
// system's library keeps memory of its own to the end of the process.
#include "PlannerPrintSupport.h"

#include "tests/PrintingSystem.h"

namespace plannerprinterpage {

using namespace plannerprint;

// The lowest row of the page with ink on it; -1 for a blank page.
int LowestInk(const CPrintedPage& page) {
    for (int y = page.Height() - 1; y >= 0; --y)
        if (page.Inked(CRect(0, y, page.Width(), y + 1)) > 0) return y;
    return -1;
}

TEST_F(PlannerPrintFixture, TheDaysPageFillsThePrintersPaper) {
    printtest::Server server;
    ASSERT_TRUE(server.Start()) << server.error;
    struct Result {
        int height = 0, lowest = -1;
    };
    auto print = [&](const wchar_t* printer) {
        Result r;
        CPlannerJob job(*ctrl, 300);
        // The printer's own paper: no device mode.
        ::DeleteDC(job.dc.Detach());
        job.dc.Attach(::CreateDCW(L"winspool", printer, nullptr, nullptr));
        EXPECT_NE(job.dc.GetSafeHdc(), nullptr);
        if (job.dc.GetSafeHdc() == nullptr) return r;
        job.dc.m_bPrinting = TRUE;
        const CPrintedPage page = job.Run(RUNTIME_CLASS(CRuzaPlannerPrintDay));
        r.height = page.Height();
        r.lowest = LowestInk(page);
        return r;
    };
    const Result a4 = print(L"Office"), letter = print(L"Draft");
    EXPECT_NEAR(a4.height, 3508, 2);
    EXPECT_EQ(letter.height, 3300);
    // Each page is drawn down to the same margin above its paper's bottom.
    ASSERT_GT(a4.lowest, 0);
    ASSERT_GT(letter.lowest, 0);
    EXPECT_NEAR(a4.height - a4.lowest, letter.height - letter.lowest, 3);
}

}  // namespace plannerprinterpage
