// The grid's column values and value filter, each against a baseline doing
// the same work, in one run:
// - the sorted distinct labels of a column of distinct labels
//   (GetColumnValuesList) against inserting the same labels into a
//   std::set<std::wstring>: at most 3 times as long at 100,000 rows, and
//   twice the rows at most 2.2 times as long;
// - a layout of the grid whose filter keeps half of a column's values
//   against the same layout without a filter: at most 1.5 times as long.
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/grid/RuzaGridItem.h"

#include "controls/controls.h"
#include "../BenchTiming.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "GridBenchOwner.h"

namespace {

using benchtiming::Clock;
using benchtiming::Median;
using benchtiming::Seconds;
const int kFilterRuns = 5;
const int kDistinctValuesInFilterColumn = 100;

// Distinct labels in a shuffled order, so that sorting has work to do.
std::vector<std::wstring> Labels(int rows) {
    std::vector<std::wstring> labels;
    labels.reserve((size_t)rows);
    for (int i = 0; i < rows; ++i) {
        wchar_t text[64];
        swprintf(text, 64, L"Customer %07d, Region %02d", i, i % 37);
        labels.emplace_back(text);
    }
    std::mt19937 random(12345);
    std::shuffle(labels.begin(), labels.end(), random);
    return labels;
}

VARIANT TextVariant(const wchar_t* text) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text);
    return v;
}

// A grid of one row per label; its labels formatted once, as a shown grid's
// are.
CRuzaGridCtrl* GridOf(const std::vector<std::wstring>& labels, int nColumns) {
    CRuzaGridCtrl* grid = new CRuzaGridCtrl;
    for (int c = 0; c < nColumns; ++c) grid->InsertColumn(c, L"Column", 120);
    int i = 0;
    for (const std::wstring& label : labels) {
        CRuzaGridRow* row = grid->CreateRowObject();
        VARIANT v = TextVariant(label.c_str());
        row->AddItem(new CRuzaGridItem(v));
        VariantClear(&v);
        for (int c = 1; c < nColumns; ++c) {
            wchar_t text[32];
            swprintf(text, 32, L"Value %03d", (i * 7919 + c) % kDistinctValuesInFilterColumn);
            VARIANT w = TextVariant(text);
            row->AddItem(new CRuzaGridItem(w));
            VariantClear(&w);
        }
        row->GetItem(0)->GetLabel();
        grid->AddRow(row, FALSE);
        ++i;
    }
    return grid;
}

double RunSet(const CRuzaGridCtrl& grid, size_t& count) {
    const Clock::time_point start = Clock::now();
    std::set<std::wstring> values;
    for (POSITION pos = grid.GetRows().GetHeadPosition(); pos != NULL;) {
        const CString& label = grid.GetRows().GetNext(pos)->GetItem(0)->GetDisplayText();
        values.insert(std::wstring(label.GetString(), (size_t)label.GetLength()));
    }
    count = values.size();
    return Seconds(start);
}

double RunValuesList(CRuzaGridCtrl& grid, int& count, BOOL& ordered) {
    CStringList values;
    const Clock::time_point start = Clock::now();
    count = grid.GetColumnValuesList(0, values, TRUE, FALSE);
    const double seconds = Seconds(start);
    ordered = TRUE;
    const CString* previous = NULL;
    for (POSITION pos = values.GetHeadPosition(); pos != NULL;) {
        const CString& value = values.GetNext(pos);
        if (previous != NULL && wcscmp(previous->GetString(), value.GetString()) >= 0) ordered = FALSE;
        previous = &value;
    }
    return seconds;
}

// Each side's runs follow one another: a set freed just before a grid run
// left hundreds of thousands of small blocks that the allocator merges in
// the grid run's first large allocation, charging the set's clean-up to the
// grid.
void MeasureValues(CRuzaGridCtrl* grid, int rows, double& setSeconds, double& gridSeconds, BOOL& ok) {
    setSeconds = gridSeconds = 1e30;
    ok = TRUE;
    for (int run = 0; run < kFilterRuns; ++run) {
        int gridCount = 0;
        BOOL ordered = FALSE;
        gridSeconds = std::min(gridSeconds, RunValuesList(*grid, gridCount, ordered));
        ok = ok && ordered && gridCount == rows;
    }
    for (int run = 0; run < kFilterRuns; ++run) {
        size_t setCount = 0;
        setSeconds = std::min(setSeconds, RunSet(*grid, setCount));
        ok = ok && setCount == (size_t)rows;
    }
}

// The filter: keeps the rows whose second column holds one of the kept
// values (half of them). It looks the label up as it stands, without making
// a text of it: the layouts compared, not the allocator.
struct KeptValues {
    std::vector<std::wstring> texts;
    std::unordered_set<std::wstring_view> values;
};

BOOL KeepHalf(WPARAM wParam, LPARAM lParam) {
    const KeptValues* kept = (const KeptValues*)lParam;
    const CString& label = ((CRuzaGridRow*)wParam)->GetItem(1)->GetLabel();
    return kept->values.count(std::wstring_view(label.GetString(), (size_t)label.GetLength())) == 0;
}

void MeasureLayout(int rows, double& plainSeconds, double& filteredSeconds, int& shown) {
    COwner owner;
    CRuzaGridCtrl* grid = GridOf(Labels(rows), 3);
    grid->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 600), &owner, 1);
    KeptValues kept;
    kept.texts.reserve(kDistinctValuesInFilterColumn);
    for (int v = 0; v < kDistinctValuesInFilterColumn; v += 2) {
        wchar_t text[32];
        swprintf(text, 32, L"Value %03d", v);
        kept.texts.emplace_back(text);
        kept.values.insert(kept.texts.back());
    }
    grid->SetFilterCallback(&KeepHalf, (LPARAM)&kept);
    plainSeconds = filteredSeconds = 1e30;
    for (int run = 0; run < kFilterRuns; ++run) {
        grid->SetFilter(FALSE);
        Clock::time_point start = Clock::now();
        grid->AdjustLayout();
        plainSeconds = std::min(plainSeconds, Seconds(start));
        grid->SetFilter(TRUE);
        start = Clock::now();
        grid->AdjustLayout();
        filteredSeconds = std::min(filteredSeconds, Seconds(start));
    }
    shown = 0;
    for (POSITION pos = grid->GetRows().GetHeadPosition(); pos != NULL;)
        shown += grid->GetRows().GetNext(pos)->IsItemVisible() ? 1 : 0;
    grid->DestroyWindow();
    delete grid;
}

}  // namespace

int main(int argc, char** argv) {
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    if (!TavRegisterControlClasses()) return 2;
    TavSetScreenSettings(1024, 768, 32, 96);

    double set1 = 0, grid1 = 0, set2 = 0, grid2 = 0;
    BOOL ok1 = FALSE, ok2 = FALSE;
    // Both grids are filled before either is measured, each from memory
    // nobody used before: a grid filled after the other was freed gets its
    // rows, items and labels scattered over the holes the first left, and
    // every walk over them misses the cache, which made the larger grid
    // look slower than its size.
    CRuzaGridCtrl* grids[2] = {GridOf(Labels(rows), 1), GridOf(Labels(2 * rows), 1)};
    MeasureValues(grids[0], rows, set1, grid1, ok1);
    MeasureValues(grids[1], 2 * rows, set2, grid2, ok2);
    for (CRuzaGridCtrl* grid : grids) delete grid;
    const double ratio = grid1 / set1;
    const double growth = grid2 / grid1;
    std::printf("values, rows %d: std::set %.3f s, grid %.3f s, grid/set %.2f (goal <= 3.00)\n", rows, set1, grid1,
                ratio);
    std::printf("values, rows %d: std::set %.3f s, grid %.3f s, grid/set %.2f\n", 2 * rows, set2, grid2,
                grid2 / set2);
    std::printf("values, grid %d rows / %d rows: %.2f (goal <= 2.20)\n", 2 * rows, rows, growth);
    std::printf("values distinct and in ordinal order: %s\n", ok1 && ok2 ? "yes" : "NO");

    double plain = 0, filtered = 0;
    int shown = 0;
    MeasureLayout(rows, plain, filtered, shown);
    const double layoutRatio = filtered / plain;
    std::printf("layout, rows %d: no filter %.3f s, half the values kept %.3f s, filtered/plain %.2f (goal <= 1.50)\n",
                rows, plain, filtered, layoutRatio);
    std::printf("layout, rows shown with the filter: %d of %d\n", shown, rows);
    const BOOL bHalf = shown > rows * 2 / 5 && shown < rows * 3 / 5;
    return ok1 && ok2 && bHalf && ratio <= 3.0 && growth <= 2.2 && layoutRatio <= 1.5 ? 0 : 1;
}
