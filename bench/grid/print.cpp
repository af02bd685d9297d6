// Printing, each against a baseline in one run:
// - every page of a 100,000-row grid against every page of a 50,000-row
//   grid: at most 2.2 times as long (pages cost the same wherever they lie);
// - the first page of a 100,000-row grid against the first page of a
//   100-row grid, both paginated beforehand: at most 1.2 times as long.
// Pages are drawn at 200 dpi into one reused page image.
#include "ui/foundation/RuzaSystemData.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/grid/RuzaGridItem.h"
#include "ui/foundation/RuzaVisualManager.h"

#include "afx/docview.h"
#include "controls/commdlg.h"
#include "controls/controls.h"
#include "user/sysparams.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "GridBenchOwner.h"
#include "../BenchTiming.h"

namespace {

using benchtiming::Clock;
using benchtiming::Median;
using benchtiming::Seconds;

// A printer's resolution over one page image that every page reuses.
class CBenchPrinter {
public:
    // Paper sizes are in tenths of a millimetre, so 1016 is 101.6 mm, or 4 inches, and 800 pixels
    // at 200 dpi; 1524 gives 1200. HORZRES and VERTRES report the printable area, so the page
    // image takes its size from the device, not from this sum.
    CBenchPrinter() {
        DEVMODEW dm = {};
        dm.dmSize = sizeof dm;
        dm.dmFields = DM_PRINTQUALITY | DM_PAPERWIDTH | DM_PAPERLENGTH;
        dm.dmPrintQuality = 200;
        dm.dmPaperWidth = 1016;   // 4 inches
        dm.dmPaperLength = 1524;  // 6 inches
        m_hPrinter = ::CreateDCW(TAV_PRINTER_DRIVER, TAV_PRINTER_NAME, nullptr, &dm);
        m_page = CRect(0, 0, ::GetDeviceCaps(m_hPrinter, HORZRES), ::GetDeviceCaps(m_hPrinter, VERTRES));
        dc.Attach(::CreateCompatibleDC(m_hPrinter));
        // Made with an explicit 32 bits per pixel. Its pixels start undefined, so Page fills the
        // image before it draws.
        m_hBitmap = ::CreateBitmap(m_page.Width(), m_page.Height(), 1, 32, nullptr);
        m_hOld = ::SelectObject(dc.GetSafeHdc(), m_hBitmap);
        // Set by hand, since this is a memory DC and no print job sets the flag.
        dc.m_bPrinting = TRUE;
    }
    // The bitmap must leave the DC before it is deleted, and Detach keeps the destructor of dc
    // from deleting the same handle again.
    ~CBenchPrinter() {
        ::SelectObject(dc.GetSafeHdc(), m_hOld);
        ::DeleteObject(m_hBitmap);
        ::DeleteDC(dc.Detach());
        ::DeleteDC(m_hPrinter);
    }
    CRect Page() const { return m_page; }
    CDC dc;

private:
    HDC m_hPrinter = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOld = nullptr;
    CRect m_page;
};

// The margins come back as four widths packed in a CRect, not as a rectangle, so each side is
// deflated by its own field.
CRect DrawRect(CRuzaGridCtrl& grid, CBenchPrinter& printer, CPrintInfo& info) {
    CRect rect = printer.Page();
    const CRect margins = grid.GetPrintMargins(&printer.dc, &info);
    rect.DeflateRect(margins.left, margins.top, margins.right, margins.bottom);
    return rect;
}

// Puts the grid in printing state, then paginates. The fonts and the drawing rectangle are set
// before PreparePrinting, whose result is the page count PrintAll loops over. Pair each call with
// End while the printer still exists.
int Begin(CRuzaGridCtrl& grid, CBenchPrinter& printer, CPrintInfo& info) {
    // The last row index is clamped, so an empty grid passes 0 to 0 instead of 0 to -1.
    grid.OnBeginPrinting(&info, 0, std::max(0, grid.GetTotalRowCount(FALSE) - 1));
    grid.SetPrinting(TRUE);
    grid.SetPrintDC(&printer.dc);
    grid.CreatePrinterFonts(&printer.dc, &info);
    info.m_rectDraw = DrawRect(grid, printer, info);
    return grid.PreparePrinting(&printer.dc, &info);
}

// Needs Begin first; nPage counts from 1. The white fill wipes the page drawn before it and is
// part of the time measured.
void Page(CRuzaGridCtrl& grid, CBenchPrinter& printer, CPrintInfo& info, int nPage) {
    printer.dc.FillSolidRect(printer.Page(), RGB(255, 255, 255));
    info.m_nCurPage = (UINT)nPage;
    info.m_rectDraw = DrawRect(grid, printer, info);
    grid.OnPrint(&printer.dc, &info);
}

void End(CRuzaGridCtrl& grid, CBenchPrinter& printer, CPrintInfo& info) {
    grid.DeletePrinterFonts(&printer.dc, &info);
    grid.SetPrinting(FALSE);
    grid.SetPrintDC(NULL);
}

std::unique_ptr<CRuzaGridCtrl> MakeGrid(COwner& owner, int nRows) {
    auto grid = std::make_unique<CRuzaGridCtrl>();
    grid->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 600), &owner, 1);
    for (int c = 0; c < 4; ++c) grid->InsertColumn(c, L"Column", 80);
    for (int i = 0; i < nRows; ++i) {
        CRuzaGridRow* row = grid->CreateRowObject();
        for (int c = 0; c < 4; ++c) {
            VARIANT v;
            VariantInit(&v);
            v.vt = VT_I4;
            v.lVal = i * 10 + c;
            // Each cell gets its own number: row 12, column 3 holds 123. A VT_I4 owns no memory,
            // so v needs no VariantClear.
            row->AddItem(new CRuzaGridItem(v));
        }
        grid->AddRow(row, FALSE);
    }
    // AddRow was told not to lay out each time, so this single pass places all the rows.
    grid->AdjustLayout();
    return grid;
}

// Every page of the grid, pagination included.
double PrintAll(CRuzaGridCtrl& grid, int& nPages) {
    // Creating the page image, like End below, stays outside the timed stretch.
    CBenchPrinter printer;
    CPrintInfo info;
    const Clock::time_point start = Clock::now();
    nPages = Begin(grid, printer, info);
    for (int p = 1; p <= nPages; ++p) Page(grid, printer, info, p);
    const double s = Seconds(start);
    End(grid, printer, info);
    return s;
}

// The first page, after the pagination.
double PrintFirst(CRuzaGridCtrl& grid, int nRounds) {
    CBenchPrinter printer;
    CPrintInfo info;
    Begin(grid, printer, info);
    Page(grid, printer, info, 1);  // warm
    std::vector<double> times;
    for (int i = 0; i < nRounds; ++i) {
        const Clock::time_point start = Clock::now();
        Page(grid, printer, info, 1);
        times.push_back(Seconds(start));
    }
    End(grid, printer, info);
    return Median(times);
}

}  // namespace

int main(int argc, char** argv) {
    const int nRounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    // At least 100 rows, so the long grid is never shorter than the short one.
    const int nLong = argc > 2 ? std::max(100, std::atoi(argv[2])) : 100000;
    if (!TavRegisterControlClasses()) return 2;
    TavSetScreenSettings(1024, 768, 32, 96);
    GetGlobalData().UpdateSysColors();
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager));
    COwner owner;

    auto longGrid = MakeGrid(owner, nLong);
    auto halfGrid = MakeGrid(owner, nLong / 2);
    auto shortGrid = MakeGrid(owner, 100);

    std::vector<double> all[2];
    int nPages[2] = {0, 0};
    // The two sizes alternate, so a slow spell of the machine tends to touch both.
    for (int i = 0; i < nRounds; ++i) {
        all[0].push_back(PrintAll(*halfGrid, nPages[0]));
        all[1].push_back(PrintAll(*longGrid, nPages[1]));
    }
    // Twice the rows should take about 2.0 times as long; 2.2 leaves a tenth for noise.
    const double allRatio = Median(all[1]) / Median(all[0]);
    std::printf("every page: %d rows %d pages %.3f s, %d rows %d pages %.3f s, ratio %.2f (goal <= 2.20)\n", nLong / 2,
                nPages[0], Median(all[0]), nLong, nPages[1], Median(all[1]), allRatio);

    // One page is brief, so it gets five times the rounds: 15 samples by default.
    const double first[2] = {PrintFirst(*shortGrid, nRounds * 5), PrintFirst(*longGrid, nRounds * 5)};
    const double firstRatio = first[1] / first[0];
    std::printf("first page: 100 rows %.5f s, %d rows %.5f s, ratio %.2f (goal <= 1.20)\n", first[0], nLong, first[1],
                firstRatio);
    // The child windows go before their owner; the grid objects themselves are freed when main
    // returns.
    longGrid->DestroyWindow();
    halfGrid->DestroyWindow();
    shortGrid->DestroyWindow();
    owner.DestroyWindow();
    return allRatio <= 2.2 && firstRatio <= 1.2 ? 0 : 1;
}
