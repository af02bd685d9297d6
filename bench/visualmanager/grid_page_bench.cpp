// A full grid page of 40 rows x 6 columns drawn through the base look (the
// header, its items and a sort arrow, the select-all corner, the row
// headers, and every cell's selection fill with its text) against the same
// rectangles filled with FillRect and the same texts drawn with DrawText.
// Prints the median time of each and their ratio; the goal is at most 3.
//   bench_visualmanager_grid_page_bench [runs]
#include "../BenchCanvas.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kRows = 40;
constexpr int kColumns = 6;
constexpr int kRowHeight = 20;
constexpr int kColumnWidth = 120;
constexpr int kRowHeaderWidth = 16;
constexpr int kPagesPerRun = 20;
constexpr double kGoal = 3.0;

constexpr int kWidth = kRowHeaderWidth + kColumns * kColumnWidth;
constexpr int kHeight = (kRows + 1) * kRowHeight;

// The page the application's grid shows: a focused grid in a view, one
// selected row, the current cell in it, alternate rows shaded.
class PageGrid : public CRuzaGridCtrl {
public:
    explicit PageGrid(CRuzaVisualManager& vm) {
        SetFocused(TRUE);
        SetControlBarColors(TRUE);
        SetAlternateRowColor(vm.GetGridAlternateRowColor(this));
    }
};

struct Page {
    CRect header;
    CRect corner;
    std::vector<CRect> headerItems;
    std::vector<CRect> rowHeaders;
    std::vector<CRect> cells;
    std::vector<CString> headerTexts;
    std::vector<CString> texts;

    Page() {
        header.SetRect(0, 0, kWidth, kRowHeight);
        corner.SetRect(0, 0, kRowHeaderWidth, kRowHeight);
        const wchar_t* names[] = {L"File", L"Status", L"Progress", L"Folder", L"Size", L"Pages"};
        for (int c = 0; c < kColumns; ++c) {
            headerItems.emplace_back(kRowHeaderWidth + c * kColumnWidth, 0, kRowHeaderWidth + (c + 1) * kColumnWidth,
                                     kRowHeight);
            headerTexts.push_back(names[c]);
        }
        for (int r = 0; r < kRows; ++r) {
            const int top = (r + 1) * kRowHeight;
            rowHeaders.emplace_back(0, top, kRowHeaderWidth, top + kRowHeight);
            for (int c = 0; c < kColumns; ++c) {
                cells.emplace_back(kRowHeaderWidth + c * kColumnWidth, top, kRowHeaderWidth + (c + 1) * kColumnWidth,
                                   top + kRowHeight);
                CString text;
                text.Format(L"C:\\Documents\\scan-%03d.pdf (%d)", r, c);
                texts.push_back(text);
            }
        }
    }
};

constexpr UINT kTextFlags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;

// The same rectangles and texts with FillRect and DrawText alone.
void DrawPlain(CDC& dc, const Page& page) {
    CRuzaSystemData& sys = GetGlobalData();
    dc.FillRect(page.corner, &sys.brushButtonFace);
    for (size_t c = 0; c < page.headerItems.size(); ++c) {
        dc.FillRect(page.headerItems[c], &sys.brushButtonFace);
        CRect rect = page.headerItems[c];
        dc.DrawText(page.headerTexts[c], rect, kTextFlags);
    }
    for (const CRect& rect : page.rowHeaders) {
        dc.FillRect(rect, &sys.brushButtonFace);
    }
    for (size_t i = 0; i < page.cells.size(); ++i) {
        dc.FillRect(page.cells[i], &sys.brushWindow);
        CRect rect = page.cells[i];
        dc.DrawText(page.texts[i], rect, kTextFlags);
    }
}

// The page as the grid draws it through the look.
void DrawThroughLook(CDC& dc, const Page& page, CRuzaVisualManager& vm, PageGrid& grid) {
    vm.OnFillGridHeaderBackground(&grid, &dc, page.header);
    vm.OnFillGridSelectAllAreaBackground(&grid, &dc, page.corner, FALSE);
    vm.OnDrawGridSelectAllAreaMarker(&grid, &dc, page.corner, FALSE, FALSE);
    vm.OnDrawGridSelectAllAreaBorder(&grid, &dc, page.corner, FALSE);
    for (size_t c = 0; c < page.headerItems.size(); ++c) {
        vm.OnDrawGridHeaderItemBorder(&grid, &dc, page.headerItems[c], FALSE);
        CRect rect = page.headerItems[c];
        dc.DrawText(page.headerTexts[c], rect, kTextFlags);
    }
    const CRect& sorted = page.headerItems[0];
    vm.OnDrawGridHeaderSortArrow(&grid, &dc, CRect(sorted.right - 16, sorted.top, sorted.right - 2, sorted.bottom),
                                 TRUE);
    for (const CRect& rect : page.rowHeaders) {
        vm.OnFillGridRowHeaderBackground(&grid, &dc, rect);
        vm.OnDrawGridRowHeaderItemBorder(&grid, &dc, rect, FALSE);
    }
    constexpr int kSelectedRow = 3;
    const COLORREF clrDefault = GetGlobalData().colorWindowText;
    for (size_t i = 0; i < page.cells.size(); ++i) {
        const int row = (int)i / kColumns;
        const int column = (int)i % kColumns;
        const BOOL selected = row == kSelectedRow;
        const BOOL current = selected && column == 0;
        dc.FillRect(page.cells[i], &GetGlobalData().brushWindow);
        const COLORREF clrText =
            vm.OnFillGridItemSelection(&grid, &dc, page.cells[i], selected, current, row % 2 == 1);
        dc.SetTextColor(clrText == (COLORREF)-1 ? clrDefault : clrText);
        CRect rect = page.cells[i];
        dc.DrawText(page.texts[i], rect, kTextFlags);
        if (current) {
            vm.OnDrawGridSelectionBorder(&grid, &dc, page.cells[i]);
        }
    }
}

template <typename Draw>
double MedianMsPerPage(int runs, Draw draw) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kPagesPerRun; ++i) {
            draw();
        }
        ::GdiFlush();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                        kPagesPerRun);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    TavSetScreenSettings(1024, 768, 32, 96);
    GetGlobalData().UpdateSysColors();
    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    PageGrid grid(*vm);
    const Page page;

    benchcanvas::CPageCanvas canvas(CSize(kWidth, kHeight));
    CDC& dc = canvas.dc;

    // One page of each first, so that fonts and glyphs are ready.
    DrawPlain(dc, page);
    DrawThroughLook(dc, page, *vm, grid);

    // Alternating the two, so that both see the same machine load.
    std::vector<double> plain, look;
    for (int round = 0; round < 3; ++round) {
        plain.push_back(MedianMsPerPage(runs, [&] { DrawPlain(dc, page); }));
        look.push_back(MedianMsPerPage(runs, [&] { DrawThroughLook(dc, page, *vm, grid); }));
    }
    const double plainMs = *std::min_element(plain.begin(), plain.end());
    const double lookMs = *std::min_element(look.begin(), look.end());
    std::printf("grid page %dx%d: FillRect+DrawText %.3f ms, base look %.3f ms, ratio %.2f (goal %.1f)\n", kRows,
                kColumns, plainMs, lookMs, lookMs / plainMs, kGoal);

    return 0;
}
