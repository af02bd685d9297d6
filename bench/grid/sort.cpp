// Building rows of six items in a grid and sorting them by one column with
// the grid's compare rules, against building the same six values per
// record in a std::vector and std::stable_sort-ing it, side by side. Goals:
// the grid at most 3 times the vector at 100,000 rows, and twice the rows
// at most 2.2 times as long.
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/grid/RuzaGridItem.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const int kSortColumns = 6;
const int kSortColumn = 5;
const int kSortRuns = 5;

using Clock = std::chrono::steady_clock;

// The six values of row i: a path, a status text, a percentage, a size, a
// flag and the sort key (with repeats, so that stability matters).
void MakeValues(int i, VARIANT (&values)[kSortColumns]) {
    wchar_t path[64];
    swprintf(path, 64, L"C:\\Documents\\Reports\\file%06d.pdf", i);
    for (VARIANT& v : values) VariantInit(&v);
    values[0].vt = VT_BSTR;
    values[0].bstrVal = SysAllocString(path);
    values[1].vt = VT_BSTR;
    values[1].bstrVal = SysAllocString(i % 3 == 0 ? L"Done" : L"Pending..");
    values[2].vt = VT_I4;
    values[2].lVal = i % 101;
    values[3].vt = VT_R8;
    values[3].dblVal = i * 1.5;
    values[4].vt = VT_BOOL;
    values[4].boolVal = i % 2 ? VARIANT_TRUE : VARIANT_FALSE;
    values[5].vt = VT_I4;
    values[5].lVal = (LONG)((i * 2654435761u) % 50000u);
}

struct Record {
    VARIANT values[kSortColumns];
};

double SortSeconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// The vector: build the records and stable-sort them by the key.
double RunVector(int rows) {
    const Clock::time_point start = Clock::now();
    std::vector<Record> records((size_t)rows);
    for (int i = 0; i < rows; ++i) MakeValues(i, records[(size_t)i].values);
    std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
        return a.values[kSortColumn].lVal < b.values[kSortColumn].lVal;
    });
    const double seconds = SortSeconds(start);
    for (Record& r : records)
        for (VARIANT& v : r.values) VariantClear(&v);
    return seconds;
}

// The grid: rows of items added to the grid, then its sorted display list.
double RunGrid(int rows, BOOL* sorted) {
    CRuzaGridCtrl* grid = new CRuzaGridCtrl;
    for (int c = 0; c < kSortColumns; ++c) grid->InsertColumn(c, L"Column", 80);
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < rows; ++i) {
        VARIANT values[kSortColumns];
        MakeValues(i, values);
        CRuzaGridRow* row = grid->CreateRowObject();
        row->ReserveItems(kSortColumns);
        for (VARIANT& v : values) {
            row->AddItem(new CRuzaGridItem(v));
            VariantClear(&v);
        }
        grid->AddRow(row, FALSE);
    }
    grid->GetColumnsInfo().SetSortColumn(kSortColumn, TRUE, FALSE);
    grid->RebuildDisplayList();
    const double seconds = SortSeconds(start);

    // The list must be in order, equal keys in insertion order.
    *sorted = grid->GetTerminalRows().GetCount() == rows;
    LONG lastKey = -1;
    DWORD_PTR lastIndex = 0;
    for (POSITION pos = grid->GetTerminalRows().GetHeadPosition(); pos != NULL;) {
        CRuzaGridRow* row = grid->GetTerminalRows().GetNext(pos);
        const LONG key = row->GetItem(kSortColumn)->GetValue().lVal;
        const DWORD_PTR index = (DWORD_PTR)row->GetItem(3)->GetValue().dblVal;
        if (key < lastKey || (key == lastKey && index < lastIndex)) *sorted = FALSE;
        lastKey = key;
        lastIndex = index;
    }
    delete grid;
    return seconds;
}

// The fastest of a few runs of each, alternating.
void Measure(int rows, double& vectorSeconds, double& gridSeconds, BOOL& sorted) {
    vectorSeconds = gridSeconds = 1e30;
    sorted = TRUE;
    for (int run = 0; run < kSortRuns; ++run) {
        vectorSeconds = std::min(vectorSeconds, RunVector(rows));
        BOOL ok = FALSE;
        gridSeconds = std::min(gridSeconds, RunGrid(rows, &ok));
        sorted = sorted && ok;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    double vector1 = 0, grid1 = 0, vector2 = 0, grid2 = 0;
    BOOL sorted1 = FALSE, sorted2 = FALSE;
    Measure(rows, vector1, grid1, sorted1);
    Measure(2 * rows, vector2, grid2, sorted2);
    const double ratio = grid1 / vector1;
    const double growth = grid2 / grid1;
    std::printf("rows %d: vector %.3f s, grid %.3f s, grid/vector %.2f (goal <= 3.00)\n", rows, vector1, grid1, ratio);
    std::printf("rows %d: vector %.3f s, grid %.3f s, grid/vector %.2f\n", 2 * rows, vector2, grid2, grid2 / vector2);
    std::printf("grid %d rows / %d rows: %.2f (goal <= 2.20)\n", 2 * rows, rows, growth);
    std::printf("display list in order, equal keys stable: %s\n", sorted1 && sorted2 ? "yes" : "NO");
    return sorted1 && sorted2 && ratio <= 3.0 && growth <= 2.2 ? 0 : 1;
}
