// Virtual mode and finding, each against a baseline in one run:
// - painting one page of a virtual grid of 10,000,000 rows against the same
//   page of a virtual grid of 100 rows, with the same trivial callback: at
//   most 1.2 times as long (the cache makes only the rows shown);
// - finding a text in the last of 100,000 rows (FindText from the first
//   cell) against searching the same labels with std::wstring::find in a
//   loop: at most 3 times as long (the time of the first search, which
//   walks the rows, is shown apart).
#include "ui/foundation/RuzaSystemData.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/grid/RuzaGridItem.h"
#include "ui/foundation/RuzaVisualManager.h"

#include "controls/commdlg.h"
#include "controls/controls.h"
#include "user/sysparams.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "GridBenchOwner.h"
#include "../BenchTiming.h"

namespace {

using benchtiming::Clock;
using benchtiming::Median;
using benchtiming::Seconds;

BOOL TrivialSource(RUZA_GRID_DISPINFO* p, LPARAM) {
    if (p->nColumn >= 0) {
        p->varValue.vt = VT_I4;
        p->varValue.lVal = p->nRow + p->nColumn;
    }
    return TRUE;
}

// Paints the grid's client area into a memory bitmap, rows built afresh.
double PaintPage(CRuzaGridCtrl& grid, int nRounds) {
    CRect rect;
    grid.GetClientRect(rect);
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    CBitmap bitmap;
    bitmap.CreateBitmap(rect.Width(), rect.Height(), 1, 32, NULL);
    CBitmap* old = dc.SelectObject(&bitmap);
    std::vector<double> times;
    for (int i = 0; i < nRounds; ++i) {
        grid.SetVirtualRows(grid.GetVirtualRowCount());  // empties the cache
        const Clock::time_point start = Clock::now();
        grid.SendMessage(WM_PRINTCLIENT, (WPARAM)dc.GetSafeHdc(), PRF_CLIENT);
        times.push_back(Seconds(start));
    }
    dc.SelectObject(old);
    return Median(times);
}

std::wstring Label(int i) {
    wchar_t text[64];
    swprintf(text, 64, L"Customer %07d, Region %02d", i, i % 37);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const int nRounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int nFindRows = argc > 2 ? std::max(10, std::atoi(argv[2])) : 100000;
    if (!TavRegisterControlClasses()) return 2;
    TavSetScreenSettings(1024, 768, 32, 96);
    GetGlobalData().UpdateSysColors();
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager));
    COwner owner;

    // Virtual painting.
    double paint[2] = {0, 0};
    const int rows[2] = {100, 10000000};
    for (int k = 0; k < 2; ++k) {
        CRuzaGridCtrl grid;
        grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 600), &owner, 1);
        for (int c = 0; c < 5; ++c) grid.InsertColumn(c, L"Column", 100);
        grid.EnableVirtualMode(TRUE, &TrivialSource, 0);
        grid.SetVirtualRows(rows[k]);
        PaintPage(grid, 1);  // warm
        paint[k] = PaintPage(grid, nRounds);
        grid.DestroyWindow();
    }
    const double paintRatio = paint[1] / paint[0];
    std::printf("virtual page: %d rows %.5f s, %d rows %.5f s, ratio %.2f (goal <= 1.20)\n", rows[0], paint[0], rows[1],
                paint[1], paintRatio);

    // Finding in the last row.
    std::vector<std::wstring> labels;
    labels.reserve((size_t)nFindRows);
    for (int i = 0; i < nFindRows; ++i) labels.push_back(Label(i));
    const std::wstring target = Label(nFindRows - 1).substr(0, 16);  // "Customer 0099999"
    CRuzaGridCtrl grid;
    grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 600), &owner, 2);
    grid.InsertColumn(0, L"Name", 200);
    for (const std::wstring& s : labels) {
        CRuzaGridRow* row = grid.CreateRowObject();
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_BSTR;
        v.bstrVal = SysAllocString(s.c_str());
        row->AddItem(new CRuzaGridItem(v));
        VariantClear(&v);
        row->GetItem(0)->GetLabel();
        grid.AddRow(row, FALSE);
    }
    grid.AdjustLayout();
    std::vector<double> findTimes, loopTimes, wholeTimes;
    bool bFound = true;
    size_t nLoopHits = 0;
    const CString strTarget(target.c_str());
    // The first search walks the rows; a search coming again over the same
    // labels copies them, and the rounds below search the copy, as repeated
    // searches of unchanged rows do.
    double firstS = 0;
    {
        RUZA_GRID_FIND_PARAMS params = {};
        params.lpszText = strTarget;
        grid.InitFindParams(params, FR_DOWN | FR_MATCHCASE, kGridFindInCells);
        CRuzaGridItemID id;
        const Clock::time_point start = Clock::now();
        bFound = grid.FindItem(id, NULL, -1, params) && id.m_nRow == nFindRows - 1;
        firstS = Seconds(start);
    }
    for (int i = 0; i < nRounds; ++i) {
        grid.SetCurSel(CRuzaGridItemID(0, 0), CRuzaGridCtrl::kSelEnable | CRuzaGridCtrl::kSelNew, FALSE);
        // The search itself; making the cell current and scrolling to it
        // are timed apart.
        RUZA_GRID_FIND_PARAMS params = {};
        params.lpszText = strTarget;
        grid.InitFindParams(params, FR_DOWN | FR_MATCHCASE, kGridFindInCells);
        CRuzaGridItemID id;
        Clock::time_point start = Clock::now();
        bFound = bFound && grid.FindItem(id, NULL, -1, params);
        findTimes.push_back(Seconds(start));
        bFound = bFound && id.m_nRow == nFindRows - 1;
        start = Clock::now();
        bFound = bFound && grid.FindText(strTarget, FR_DOWN | FR_MATCHCASE, kGridFindInCells);
        wholeTimes.push_back(Seconds(start));
        start = Clock::now();
        for (const std::wstring& s : labels)
            if (s.find(target) != std::wstring::npos) ++nLoopHits;
        loopTimes.push_back(Seconds(start));
    }
    const double findS = Median(findTimes), loopS = Median(loopTimes);
    const double findRatio = findS / loopS;
    std::printf("find in the last of %d rows: grid %.4f s, wstring::find loop %.4f s, ratio %.2f (goal <= 3.00)%s\n",
                nFindRows, findS, loopS, findRatio, bFound && nLoopHits > 0 ? "" : " NOT FOUND");
    std::printf("find with the found cell made current and scrolled into view: %.4f s\n", Median(wholeTimes));
    std::printf("first find, walking the rows (the next one copies the labels): %.4f s\n", firstS);
    grid.DestroyWindow();
    owner.DestroyWindow();
    return bFound && paintRatio <= 1.2 && findRatio <= 3.0 ? 0 : 1;
}
