// A full grid page through the Office 2007 look against the same page
// through the base look: 40 rows x 6 columns with the column header and its
// items, the select-all corner, the row headers, a group row, every cell's
// fill and text, and a vertical and a horizontal scroll bar. Each Office
// 2007 style in turn; the goal is at most 3 times the base look.
// Prints the median time of each and the ratios.
//   bench_looks_office_grid_bench [runs]
#include "../BenchCanvas.h"
#include "../BenchTiming.h"
#include "LookBench.h"
#include "ui/foundation/RuzaScrollBar.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/looks/RuzaVisualManager2007.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Draws a grid page by calling the active look's paint methods directly, at places worked out from
// these constants, and compares the time per page between looks. The grid and scroll bar objects
// are given no window, rows or columns here; they only serve as arguments to the look.
// OfficeGridPageMs installs a look, which is global state, before DrawPage fetches it, so the
// measurements must run one after another. The base look comes first because each style's time is
// divided by its time.
constexpr int kRows = 40;
constexpr int kColumns = 6;
constexpr int kRowHeight = 20;
constexpr int kColumnWidth = 120;
constexpr int kRowHeaderWidth = 16;
constexpr int kScrollSize = 17;
constexpr int kOfficeGridPagesPerRun = 10;
constexpr double kOfficeGridGoal = 3.0;
// Counted from 0 without the header, so this row's top is (10 + 1) * 20 = 220.
constexpr int kGroupRow = 10;
constexpr UINT kTextFlags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;

// 16 + 6 * 120 = 736 wide and 41 * 20 = 820 high, the extra row being the column header. The
// scroll bars lie outside this area, which makes the canvas 753 x 837.
constexpr int kGridWidth = kRowHeaderWidth + kColumns * kColumnWidth;
constexpr int kGridHeight = (kRows + 1) * kRowHeight;

// One page through the active look.
void DrawPage(CDC& dc, CRuzaGridCtrl& grid, CRuzaScrollBar& scroll) {
    CRuzaVisualManager& vm = *CRuzaVisualManager::GetInstance();
    const CRect corner(0, 0, kRowHeaderWidth, kRowHeight);
    vm.OnFillGridHeaderBackground(&grid, &dc, CRect(0, 0, kGridWidth, kRowHeight));
    vm.OnFillGridSelectAllAreaBackground(&grid, &dc, corner, FALSE);
    vm.OnDrawGridSelectAllAreaMarker(&grid, &dc, corner, FALSE, FALSE);
    vm.OnDrawGridSelectAllAreaBorder(&grid, &dc, corner, FALSE);
    for (int c = 0; c < kColumns; ++c) {
        CRect item(kRowHeaderWidth + c * kColumnWidth, 0, kRowHeaderWidth + (c + 1) * kColumnWidth, kRowHeight);
        vm.OnDrawGridHeaderItemBorder(&grid, &dc, item, FALSE);
        dc.DrawText(_T("Column"), item, kTextFlags);
    }
    for (int r = 0; r < kRows; ++r) {
        const int top = (r + 1) * kRowHeight;
        const CRect rowHeader(0, top, kRowHeaderWidth, top + kRowHeight);
        vm.OnFillGridRowHeaderBackground(&grid, &dc, rowHeader);
        vm.OnDrawGridRowHeaderItemBorder(&grid, &dc, rowHeader, FALSE);
        if (r == kGroupRow) {
            CRect row(kRowHeaderWidth, top, kGridWidth, top + kRowHeight);
            // The fill has to come before the text, and it also returns the colour that the text
            // is drawn in.
            dc.SetTextColor(vm.OnFillGridGroupRow(&grid, &dc, row, FALSE));
            dc.DrawText(_T("Folder: C:\\Documents"), row, kTextFlags);
            // The group row takes the place of its six cells, so a page has 39 * 6 = 234 cells.
            continue;
        }
        for (int c = 0; c < kColumns; ++c) {
            CRect cell(kRowHeaderWidth + c * kColumnWidth, top, kRowHeaderWidth + (c + 1) * kColumnWidth,
                       top + kRowHeight);
            dc.FillRect(cell, &GetGlobalData().brushWindow);
            dc.DrawText(_T("scan-001.pdf"), cell, kTextFlags);
        }
    }
    // The vertical bar takes x 736 to 753 and gets a button at both ends; the horizontal one below
    // the grid gets only a background and a thumb. The 17 x 17 corner where they would meet is not
    // painted.
    const CRect vert(kGridWidth, 0, kGridWidth + kScrollSize, kGridHeight);
    vm.OnFillScrollBarBackground(&dc, &scroll, vert, FALSE, FALSE, FALSE, FALSE, FALSE);
    vm.OnDrawScrollBarButton(&dc, &scroll, CRect(vert.left, vert.top, vert.right, vert.top + kScrollSize), FALSE,
                             FALSE, FALSE, TRUE, FALSE);
    vm.OnDrawScrollBarThumb(&dc, &scroll, CRect(vert.left, 40, vert.right, 140), FALSE, FALSE, FALSE, FALSE);
    vm.OnDrawScrollBarButton(&dc, &scroll, CRect(vert.left, vert.bottom - kScrollSize, vert.right, vert.bottom),
                             FALSE, TRUE, FALSE, FALSE, FALSE);
    const CRect horz(0, kGridHeight, kGridWidth, kGridHeight + kScrollSize);
    vm.OnFillScrollBarBackground(&dc, &scroll, horz, TRUE, FALSE, FALSE, FALSE, FALSE);
    vm.OnDrawScrollBarThumb(&dc, &scroll, CRect(60, horz.top, 300, horz.bottom), TRUE, TRUE, FALSE, FALSE);
}

using lookbench::UseLook;

// Returns the median time of one page in milliseconds: each timed run draws ten pages, and the
// median is divided by ten, so a run of 25 ms gives 2.5. The first page is drawn before timing, so
// one-time work of a newly installed look stays out of the result.
double OfficeGridPageMs(int runs, CDC& dc, CRuntimeClass* look, int style) {
    UseLook(look, style);
    CRuzaGridCtrl grid;
    CRuzaScrollBar scroll;
    DrawPage(dc, grid, scroll);  // warm
    return benchtiming::MedianMs(runs, [&] {
               for (int i = 0; i < kOfficeGridPagesPerRun; ++i) DrawPage(dc, grid, scroll);
               ::GdiFlush();
           }) /
           kOfficeGridPagesPerRun;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    GetGlobalData();
    // The canvas must outlive every measurement, as dc is a reference into it and all looks draw
    // on the same one.
    benchcanvas::CPageCanvas canvas(CSize(kGridWidth + kScrollSize, kGridHeight + kScrollSize));
    CDC& dc = canvas.dc;

    const double base = OfficeGridPageMs(runs, dc, RUNTIME_CLASS(CRuzaVisualManager), 0);
    std::printf("grid page, base look: %.3f ms\n", base);
    BOOL met = base > 0;
    for (const lookbench::OfficeStyle& office : lookbench::kOfficeStyles) {
        const double ms = OfficeGridPageMs(runs, dc, office.look, office.style);
        const double ratio = ms / base;
        std::printf("grid page, %s: %.3f ms, ratio %.2f (goal at most %.1f)\n", office.name, ms, ratio, kOfficeGridGoal);
        // One miss keeps met false for good, yet the loop goes on, so every style is still
        // measured and printed. A time of zero or less counts as a miss whatever the ratio.
        met = met && ms > 0 && ratio <= kOfficeGridGoal;
    }
    CRuzaVisualManager::SetDefaultManager(NULL);
    // The verdict is only printed; the exit code is 0 either way.
    std::printf(met ? "goals met\n" : "goal missed\n");
    return 0;
}
