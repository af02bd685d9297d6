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
    for (bool pooled : {false, true}) {
        for (const Case& c : cases) {
            CDWordList list;
            list.UseBlockPool(pooled);
            for (DWORD v : c.values) list.AddTail(v);
            EXPECT_EQ(Values(list), c.values) << c.name;
            EXPECT_EQ(Backwards(list), c.values) << c.name;
            EXPECT_EQ(list.GetTail(), c.values.back()) << c.name;
        }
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

TEST(DWordListTest, TellsWhetherItsValuesAscend) {
    // Long lists cross blocks; a fall in the last entry of a block, in the
    // first of the next one or in a removed entry.
    V rising, repeated, fallAtBlockEnd, fallInNextBlock;
    for (DWORD i = 0; i < 1000; ++i) rising.push_back(i * 70);
    for (DWORD i = 0; i < 1000; ++i) repeated.push_back(5 + i / 3);
    fallAtBlockEnd = rising;
    fallAtBlockEnd[255] = 0;
    fallInNextBlock = rising;
    fallInNextBlock[256] = 17850 - 1;
    struct Case {
        const char* name;
        V values;
        int removed;  // index of an entry removed after filling, or -1
        bool ascending;
    };
    const Case cases[] = {
        {"empty", V(), -1, true},
        {"rising", rising, -1, true},
        {"repeated values", repeated, -1, true},
        {"fall at a block's end", fallAtBlockEnd, -1, false},
        {"fall in the next block", fallInNextBlock, -1, false},
        {"the falling entry removed", fallAtBlockEnd, 255, true},
        {"another entry removed", fallAtBlockEnd, 300, false},
        {"one value", V({7}), -1, true},
        {"two falling", V({8, 7}), -1, false},
    };
    for (const Case& c : cases) {
        CDWordList list;
        for (DWORD v : c.values) list.AddTail(v);
        if (c.removed >= 0) list.RemoveAt(CDWordList::PositionOfIndex((size_t)c.removed));
        EXPECT_EQ(list.IsAscending(), c.ascending) << c.name;
    }
}
