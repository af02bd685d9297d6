// The grid window against the platform's report-view list control, side by
// side in one run, both holding the same rows of six columns:
//   adding the rows: the grid at most 2 times the list's time;
//   painting one visible page: the grid at most 2 times the list's time;
//   painting a page of the big grid at most 1.2 times painting the same
//   page (the same rows, shown the same way) of a grid of 100 rows.
// Pages are painted with WM_PRINTCLIENT into a 32-bit memory bitmap; the
// big grid and the list show row kRows / 2 at the top.
//   bench_grid_list [rows] [rounds]
#include "ui/foundation/RuzaSystemData.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/grid/RuzaGridItem.h"
#include "ui/foundation/RuzaVisualManager.h"

#include "afx/listctrl.h"
#include "controls/controls.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "../BenchPump.h"
#include "../BenchTiming.h"

#include "GridBenchOwner.h"

namespace {

const int kListColumns = 6;
const int kColumnWidth = 120;
const int kSmallRows = 100;
const int kPagesPerSample = 10;
const int kSamples = 9;
const CRect kWindowRect(0, 0, 760, 600);

using benchtiming::Clock;
using benchtiming::Median;
using benchtiming::Seconds;

// The six values of row i and the texts the grid shows for them.
struct SourceRow {
    VARIANT values[kListColumns];
    CString texts[kListColumns];
};

void MakeRow(int i, SourceRow& row) {
    wchar_t path[64];
    swprintf(path, 64, L"C:\\Documents\\Reports\\file%06d.pdf", i);
    const wchar_t* status = i % 3 == 0 ? L"Done" : L"Pending..";
    for (VARIANT& v : row.values) VariantInit(&v);
    row.values[0].vt = VT_BSTR;
    row.values[0].bstrVal = SysAllocString(path);
    row.values[1].vt = VT_BSTR;
    row.values[1].bstrVal = SysAllocString(status);
    row.values[2].vt = VT_I4;
    row.values[2].lVal = i % 101;
    row.values[3].vt = VT_R8;
    row.values[3].dblVal = i * 1.5;
    row.values[4].vt = VT_BOOL;
    row.values[4].boolVal = i % 2 ? VARIANT_TRUE : VARIANT_FALSE;
    row.values[5].vt = VT_I4;
    row.values[5].lVal = (LONG)((i * 2654435761u) % 50000u);
    row.texts[0] = path;
    row.texts[1] = status;
    row.texts[2].Format(L"%ld", row.values[2].lVal);
    row.texts[3].Format(L"%.2lf", row.values[3].dblVal);
    row.texts[4] = i % 2 ? L"True" : L"False";
    row.texts[5].Format(L"%ld", row.values[5].lVal);
}

struct Source {
    std::vector<SourceRow> rows;
    explicit Source(int nRows, int nFirst = 0) : rows((size_t)nRows) {
        for (int i = 0; i < nRows; ++i) MakeRow(nFirst + i, rows[(size_t)i]);
    }
    ~Source() {
        for (SourceRow& row : rows)
            for (VARIANT& v : row.values) VariantClear(&v);
    }
};

const wchar_t* const kNames[kListColumns] = {L"File", L"Status", L"Progress", L"Size", L"Done", L"Key"};

using benchpump::Pump;

std::unique_ptr<CListCtrl> NewList(CWnd& owner) {
    auto list = std::make_unique<CListCtrl>();
    list->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, kWindowRect, &owner, 1);
    for (int c = 0; c < kListColumns; ++c) list->InsertColumn(c, kNames[c], LVCFMT_LEFT, kColumnWidth);
    return list;
}

// The grid with its scrolling to an offset in reach.
class CBenchGrid : public CRuzaGridCtrl {
public:
    using CRuzaGridCtrl::ScrollVertTo;
};

std::unique_ptr<CBenchGrid> NewGrid(CWnd& owner) {
    auto grid = std::make_unique<CBenchGrid>();
    grid->Create(WS_CHILD | WS_VISIBLE, kWindowRect, &owner, 2);
    for (int c = 0; c < kListColumns; ++c) grid->InsertColumn(c, kNames[c], kColumnWidth);
    return grid;
}

void FillList(CListCtrl& list, const Source& source) {
    int i = 0;
    for (const SourceRow& row : source.rows) {
        const int nItem = list.InsertItem(i++, row.texts[0]);
        for (int c = 1; c < kListColumns; ++c) list.SetItemText(nItem, c, row.texts[c]);
    }
}

// The rows added without a repaint each, then laid out once.
void FillGrid(CRuzaGridCtrl& grid, const Source& source) {
    for (const SourceRow& row : source.rows) {
        CRuzaGridRow* pRow = grid.CreateRowObject();
        for (const VARIANT& v : row.values) pRow->AddItem(new CRuzaGridItem(v));
        grid.AddRow(pRow, FALSE);
    }
    grid.AdjustLayout();
}

// A 32-bit memory bitmap of the controls' client size.
class Canvas {
public:
    Canvas() {
        m_dc.CreateCompatibleDC(NULL);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = kWindowRect.Width();
        info.bmiHeader.biHeight = -kWindowRect.Height();
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        m_bitmap = ::CreateDIBSection(m_dc.GetSafeHdc(), &info, DIB_RGB_COLORS, &m_bits, NULL, 0);
        m_old = ::SelectObject(m_dc.GetSafeHdc(), m_bitmap);
    }
    ~Canvas() {
        ::SelectObject(m_dc.GetSafeHdc(), m_old);
        ::DeleteObject(m_bitmap);
    }
    HDC Hdc() { return m_dc.GetSafeHdc(); }
    void Clear() { m_dc.FillSolidRect(kWindowRect, RGB(1, 254, 3)); }
    std::vector<BYTE> Pixels() {
        ::GdiFlush();
        const BYTE* bits = (const BYTE*)m_bits;
        return std::vector<BYTE>(bits, bits + (size_t)kWindowRect.Width() * kWindowRect.Height() * 4);
    }

private:
    CDC m_dc;
    HBITMAP m_bitmap = NULL;
    HGDIOBJ m_old = NULL;
    void* m_bits = nullptr;
};

void PaintList(CListCtrl& list, HDC hdc) {
    list.SendMessage(WM_PRINTCLIENT, (WPARAM)hdc, PRF_CLIENT | PRF_ERASEBKGND);
    // The header is a window of its own at the top of the list.
    if (CHeaderCtrl* header = list.GetHeaderCtrl())
        header->SendMessage(WM_PRINTCLIENT, (WPARAM)hdc, PRF_CLIENT | PRF_ERASEBKGND);
}

void PaintGrid(CRuzaGridCtrl& grid, HDC hdc) { grid.SendMessage(WM_PRINTCLIENT, (WPARAM)hdc, PRF_CLIENT); }

// Milliseconds per page, the median of a few samples.
template <typename Paint>
double PageMs(Paint paint) {
    std::vector<double> samples;
    for (int s = 0; s < kSamples; ++s) {
        const Clock::time_point start = Clock::now();
        for (int p = 0; p < kPagesPerSample; ++p) paint();
        ::GdiFlush();
        samples.push_back(Seconds(start) * 1000.0 / kPagesPerSample);
    }
    return Median(samples);
}

// The grid scrolled so that row nRow is shown where a grid at its top
// shows its first row.
BOOL ScrollGridTo(CBenchGrid& grid, int nRow, int nTop) {
    CRuzaGridRow* pRow = grid.GetRow(nRow);
    if (pRow == NULL) return FALSE;
    grid.ScrollVertTo(pRow->GetRect().top - nTop + grid.GetVertScrollOffset());
    Pump();
    return grid.GetRow(nRow)->GetRect().top == nTop;
}

}  // namespace

int main(int argc, char** argv) {
    const int nRows = argc > 1 ? std::max(2 * kSmallRows, std::atoi(argv[1])) : 100000;
    const int nRounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    if (!TavRegisterControlClasses()) return 2;
    TavSetScreenSettings(1024, 768, 32, 96);
    GetGlobalData().UpdateSysColors();
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager));

    COwner owner;
    const Source source(nRows);
    const int nMiddle = nRows / 2;

    // Adding: fresh controls each round, alternating the two.
    std::vector<double> listAdd, gridAdd;
    std::unique_ptr<CListCtrl> list;
    std::unique_ptr<CBenchGrid> grid;
    for (int round = 0; round < nRounds; ++round) {
        if (list) list->DestroyWindow();
        if (grid) grid->DestroyWindow();
        list = NewList(owner);
        Clock::time_point start = Clock::now();
        FillList(*list, source);
        listAdd.push_back(Seconds(start));

        grid = NewGrid(owner);
        start = Clock::now();
        FillGrid(*grid, source);
        gridAdd.push_back(Seconds(start));
        Pump();
    }
    const double listAddS = Median(listAdd), gridAddS = Median(gridAdd);

    // Painting: row nMiddle at the top of both.
    CRect rectItem;
    list->GetItemRect(0, rectItem, LVIR_BOUNDS);
    list->Scroll(CSize(0, nMiddle * rectItem.Height()));
    Pump();
    const BOOL bListThere = list->GetTopIndex() == nMiddle;

    // The same rows in a grid of its own, at its top.
    const Source smallSource(kSmallRows, nMiddle);
    std::unique_ptr<CBenchGrid> small = NewGrid(owner);
    FillGrid(*small, smallSource);
    Pump();
    const BOOL bGridThere = ScrollGridTo(*grid, nMiddle, small->GetRow(0)->GetRect().top);

    Canvas canvas;
    PaintList(*list, canvas.Hdc());
    canvas.Clear();
    PaintGrid(*grid, canvas.Hdc());
    const std::vector<BYTE> bigPage = canvas.Pixels();
    canvas.Clear();
    PaintGrid(*small, canvas.Hdc());
    const BOOL bSamePage = canvas.Pixels() == bigPage;

    std::vector<double> listPaint, gridPaint, smallPaint;
    for (int round = 0; round < nRounds; ++round) {
        listPaint.push_back(PageMs([&] { PaintList(*list, canvas.Hdc()); }));
        gridPaint.push_back(PageMs([&] { PaintGrid(*grid, canvas.Hdc()); }));
        smallPaint.push_back(PageMs([&] { PaintGrid(*small, canvas.Hdc()); }));
    }
    const double listPageMs = Median(listPaint), gridPageMs = Median(gridPaint), smallPageMs = Median(smallPaint);

    const double addRatio = gridAddS / listAddS;
    const double paintRatio = gridPageMs / listPageMs;
    const double scaleRatio = gridPageMs / smallPageMs;
    std::printf("adding %d rows: list %.3f s, grid %.3f s, grid/list %.2f (goal <= 2.00)\n", nRows, listAddS,
                gridAddS, addRatio);
    std::printf("painting a page at row %d: list %.3f ms, grid %.3f ms, grid/list %.2f (goal <= 2.00)\n", nMiddle,
                listPageMs, gridPageMs, paintRatio);
    std::printf("painting the same page: grid of %d rows %.3f ms, grid of %d rows %.3f ms, ratio %.2f (goal <= 1.20)\n",
                nRows, gridPageMs, kSmallRows, smallPageMs, scaleRatio);
    std::printf("list and grid at row %d: %s; the two grids paint the same page: %s\n", nMiddle,
                bListThere && bGridThere ? "yes" : "NO", bSamePage ? "yes" : "NO");

    small->DestroyWindow();
    grid->DestroyWindow();
    list->DestroyWindow();
    const BOOL bValid = bListThere && bGridThere && bSamePage;
    return bValid && addRatio <= 2.0 && paintRatio <= 2.0 && scaleRatio <= 1.2 ? 0 : 1;
}
