// The sorted distinct values of a column against std::set on labels that
// share long prefixes, end inside the part the sort keys on, hold zero code
// units or code units beyond every code point, and repeat.
#include "GridTestSupport.h"

#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<std::wstring> SortedValuesOf(const std::vector<std::wstring>& labels) {
    CRuzaGridCtrl grid;
    grid.InsertColumn(0, _T("v"), 50);
    for (const std::wstring& label : labels) {
        CRuzaGridItem* item = new CRuzaGridItem;
        item->SetDisplayText(CString(label.data(), (int)label.size()));
        item->SetTextStale(FALSE);
        CRuzaGridRow* row = new CRuzaGridRow;
        row->AddItem(item);
        grid.AddRow(row, FALSE);
    }
    gridtest::GridWindow host(grid);
    // Labels are read as they stand: the items keep the texts set above.
    for (int r = 0; r < grid.GetRowCount(); ++r) grid.GetRow(r)->GetItem(0)->SetTextStale(FALSE);
    CStringList values;
    const int n = grid.GetColumnValuesList(0, values, TRUE, FALSE);
    std::vector<std::wstring> out;
    for (POSITION pos = values.GetHeadPosition(); pos != NULL;) {
        const CString& value = values.GetNext(pos);
        out.emplace_back(value.GetString(), (size_t)value.GetLength());
    }
    EXPECT_EQ(n, (int)out.size());
    return out;
}

std::vector<std::wstring> Expected(const std::vector<std::wstring>& labels) {
    const std::set<std::wstring> sorted(labels.begin(), labels.end());
    return std::vector<std::wstring>(sorted.begin(), sorted.end());
}

}  // namespace

TEST(GridColumnValuesOrder, SharedPrefixesShortTextsZerosAndWideUnitsSortAsAFullComparison) {
    const std::wstring zero(1, L'\0');
    struct Case {
        const char* name;
        std::vector<std::wstring> labels;
    };
    const Case cases[] = {
        {"one shared prefix, differing past the keyed units",
         {L"Customer 0000012345", L"Customer 0000012344", L"Customer 000001234", L"Customer 0000012345",
          L"Customer 00000123450", L"Customer 0000002"}},
        {"texts ending inside the keyed units",
         {L"ab", L"abc", L"a", L"abcdefg", L"abcdef", L"abcdeff", L"b", L"abcdeg", L"ab"}},
        {"a zero code unit against a text's end",
         {L"ab", L"ab" + zero, L"ab" + zero + L"c", L"ab" + zero + zero, L"ab\x1", L"ab"}},
        {"the whole text is the shared prefix", {L"same", L"same", L"same"}},
        {"no shared prefix at all", {L"zeta", L"alpha", L"Beta", L"", L"alpha", L"\x10FFFF", L"\xE9t\xE9"}},
        {"a shared prefix longer than the part read first",
         {L"Customer account number 000123", L"Customer account number 000122", L"Customer account number 0001",
          L"Customer account number 000123", L"Customer account number", L"Customer account number 0001230"}},
        {"texts alike in the part read first, differing before the shortest ends",
         {L"Customer account number 2", L"Customer account Number 1", L"Customer account numbers",
          L"Customer account Number 1"}},
        {"a shared prefix ending near the end of the part read first",
         {L"Customer 0000012345", L"Customer 0000012", L"Customer 00000123450", L"Customer 0000011",
          L"Customer 0000012", L"Customer 000009"}},
        {"code units beyond every code point",
         {std::wstring(1, (wchar_t)0x7FFFFFFF) + L"x", L"plain", std::wstring(1, (wchar_t)0x200000), L"plain",
          L"\x10FFFF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SortedValuesOf(c.labels), Expected(c.labels));
    }
}

TEST(GridColumnValuesOrder, ManyShuffledLabelsComeOutOnceEachInOrder) {
    std::vector<std::wstring> labels;
    for (int i = 0; i < 3000; ++i) {
        wchar_t text[64];
        // Runs of equal keys (same digits past the prefix) with differing
        // tails, and every label twice.
        swprintf(text, 64, L"Region %03d/Customer %05d", (i * 7) % 13, (i * 7919) % 1500);
        labels.emplace_back(text);
    }
    EXPECT_EQ(SortedValuesOf(labels), Expected(labels));
}

// Random labels over a few letters after shared prefixes of every length
// up to well past the part of a text the sort reads first, with repeats:
// the same order as a full comparison.
TEST(GridColumnValuesOrder, RandomLabelsAfterPrefixesOfEveryLengthSortAsAFullComparison) {
    std::mt19937 random(4711);
    for (int nPrefix = 0; nPrefix <= 24; nPrefix += 3) {
        SCOPED_TRACE(nPrefix);
        const std::wstring prefix(std::wstring(L"Shared prefix of the labels").substr(0, (size_t)nPrefix));
        std::vector<std::wstring> labels;
        for (int i = 0; i < 400; ++i) {
            std::wstring label = prefix;
            const int nTail = (int)(random() % 10);
            for (int k = 0; k < nTail; ++k) label += L"ab\x3b1z"[random() % 4];
            labels.push_back(label);
        }
        EXPECT_EQ(SortedValuesOf(labels), Expected(labels));
    }
}
