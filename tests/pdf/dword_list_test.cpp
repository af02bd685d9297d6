// The engine's compact list gives back every value it was given, whether its
// blocks keep them as distances or whole.
#include "PdfTestSupport.h"

using namespace PdfTest;

namespace {

typedef std::vector<DWORD> V;

std::vector<DWORD> Backwards(const CDWordList& list) {
    std::vector<DWORD> out;
    POSITION pos = list.GetTailPosition();
    while (pos != NULL) out.insert(out.begin(), list.GetPrev(pos));
    return out;
}

}  // namespace

TEST(DWordListTest, KeepsEveryValue) {
    struct Case {
        const char* name;
        V values;
    };
    V rising, wide, wider, falling, blocks;
    for (DWORD i = 0; i < 3000; ++i) rising.push_back(1000 + i * 21);
    for (DWORD i = 0; i < 3000; ++i) wide.push_back(i * 100);  // 300,000 apart from first to last
    for (DWORD i = 0; i < 3000; ++i) wider.push_back(i * 70000);  // each step leaves the 16-bit range
    for (DWORD i = 0; i < 3000; ++i) falling.push_back(0xFFFFFFFFu - i);
    for (DWORD i = 0; i < 3000; ++i) blocks.push_back(i % 1024 == 1023 ? 0x80000000u + i : i);
    const Case cases[] = {
        {"rising", rising},
        {"wide", wide},
        {"wider", wider},
        {"falling", falling},
        {"one wide entry per block", blocks},
        {"small first value", V({7, 0, 65535, 65536, 0xFFFFFFFFu})},
        {"lowest and highest kept as distances", V({10000, 5904, 5904 + 65535, 10000})},
        {"just below", V({10000, 5903, 10000})},
        {"just above", V({10000, 5904 + 65536, 10000})},
    };
    for (const Case& c : cases) {
        CDWordList list;
        for (DWORD v : c.values) list.AddTail(v);
        EXPECT_EQ(Values(list), c.values) << c.name;
        EXPECT_EQ(Backwards(list), c.values) << c.name;
        EXPECT_EQ(list.GetTail(), c.values.back()) << c.name;
    }
}

TEST(DWordListTest, SetAtAndRemoveAtKeepTheOtherValues) {
    CDWordList list;
    std::vector<POSITION> at;
    V expected;
    for (DWORD i = 0; i < 2100; ++i) {
        at.push_back(list.AddTail(500 + i));
        expected.push_back(500 + i);
    }
    // A value below the block's first and one far above it, then one that
    // fits again.
    list.SetAt(at[5], 3);
    list.SetAt(at[1030], 0x12345678u);
    list.SetAt(at[2090], 600);
    expected[5] = 3;
    expected[1030] = 0x12345678u;
    expected[2090] = 600;
    EXPECT_EQ(Values(list), expected);
    list.RemoveAt(at[0]);
    list.RemoveAt(at[2099]);
    list.RemoveAt(at[1030]);
    expected.erase(expected.begin() + 2099);
    expected.erase(expected.begin() + 1030);
    expected.erase(expected.begin());
    EXPECT_EQ(Values(list), expected);
    EXPECT_EQ(Backwards(list), expected);
    EXPECT_EQ(list.GetCount(), (INT_PTR)expected.size());
    EXPECT_EQ(list.GetTail(), expected.back());
}
