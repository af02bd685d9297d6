// Display lists of many rows: the one-pass sort against the standard
// library's stable sort of the same keys, for the grid's own compare rules
// and for a grid that compares through its operations.
#include "GridTestSupport.h"
#include "tests/ui/grid/GridTestPeer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

using namespace gridtest;

namespace {

// Compares through the grid's operations, not its one-pass rules.
class CDerivedSortGrid : public CRuzaGridCtrl {};

// Keys with many repeats, some NaNs among them for the floating column.
double SortManyKey(int i, bool bFloat) {
    if (bFloat && i % 37 == 5) return std::numeric_limits<double>::quiet_NaN();
    return (double)((i * 7919) % 23) - 11;
}

VARIANT SortManyValue(int i, bool bFloat) {
    return bFloat ? R8(SortManyKey(i, true)) : I4((LONG)SortManyKey(i, false));
}

}  // namespace

TEST(GridDisplayList, ManyRowsSortLikeAStableSortInBothDirections) {
    const int kRows = 300;
    for (bool bFloat : {true, false}) {
        CRuzaGridCtrl plain;
        CDerivedSortGrid derived;
        for (CRuzaGridCtrl* grid : {&plain, static_cast<CRuzaGridCtrl*>(&derived)}) {
            grid->InsertColumn(0, _T("v"), 50);
            for (int i = 0; i < kRows; ++i) grid->AddRow(RowOf({SortManyValue(i, bFloat)}, (DWORD_PTR)i), FALSE);
            for (BOOL bAscending : {TRUE, FALSE}) {
                // Expected: NaN after every number, the whole order turned
                // round in a descending column, equal keys in insertion order.
                std::vector<std::pair<double, DWORD_PTR>> keys;
                for (int i = 0; i < kRows; ++i) keys.push_back({SortManyKey(i, bFloat), (DWORD_PTR)i});
                auto less = [](double a, double b) {
                    if (std::isnan(a) || std::isnan(b)) return !std::isnan(a) && std::isnan(b);
                    return a < b;
                };
                std::stable_sort(keys.begin(), keys.end(), [bAscending, less](const auto& a, const auto& b) {
                    return bAscending ? less(a.first, b.first) : less(b.first, a.first);
                });
                std::vector<DWORD_PTR> expected;
                for (const auto& k : keys) expected.push_back(k.second);

                grid->SetSortColumn(0, bAscending, FALSE);
                GridPeer::SetRebuildTerminalItems(*grid, TRUE);
                grid->ReposRows();
                std::vector<DWORD_PTR> actual;
                for (POSITION pos = grid->GetTerminalRows().GetHeadPosition(); pos != NULL;)
                    actual.push_back(grid->GetTerminalRows().GetNext(pos)->GetData());
                EXPECT_EQ(actual, expected) << (grid == &plain ? "own rules" : "operations") << ", ascending "
                                            << bAscending << ", floating " << bFloat;
            }
        }
    }
}
