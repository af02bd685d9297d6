/*
 * Checks the array, list, map and typed pointer containers against fixed rules for growth, order
 * and errors. Several expectations rest on internals that callers can observe: the array's
 * capacity after growth, and the bucket order in which a map is walked. Lists and maps share one
 * way of walking, where a POSITION is handed to a call that returns the current entry and moves
 * the position on, until it becomes null. Because the position has already moved, the current
 * entry may be removed inside the loop. Failed calls throw an exception by pointer, which a helper
 * here catches and frees.
 */
#include "core/collections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// Exposes the capacity to check the growth rule.
template <class T, class A = const T&>
struct ProbeArray : CArray<T, A> {
    // The base class depends on the template parameters, so its member is found only through
    // this->.
    INT_PTR Capacity() const { return this->m_nMaxSize; }
};

// Runs f and reports whether it threw CInvalidArgException. Any other exception passes through and
// fails the test that called it.
template <class F>
bool ThrowsInvalidArg(F f) {
    try {
        f();
    } catch (CInvalidArgException* e) {
        // The exception is thrown by pointer, so whoever catches it must release it with Delete.
        e->Delete();
        return true;
    }
    return false;
}

template <class L>
std::vector<int> Items(const L& list) {
    // Collects the elements from head to tail. GetNext returns the element at pos and then
    // advances pos, which is null after the tail and from the start in an empty list.
    std::vector<int> out;
    POSITION pos = list.GetHeadPosition();
    while (pos) out.push_back(list.GetNext(pos));
    return out;
}

}  // namespace

// ---------------------------------------------------------------- CArray

TEST(CArray, GrowthRule) {
    // Capacity after one Add to an array of `initial` elements.
    struct Case {
        INT_PTR initial;
        INT_PTR growBy;
        INT_PTR capacity;
    } cases[] = {
        {0, -1, 1},         // the first allocation holds what is asked for
        {1, -1, 5},         // then at least 4 more
        {100, -1, 112},     // an eighth of the size
        {10000, -1, 11024}, // at most 1024
        {10, 3, 13},        // an explicit step
        {10, 0, 14},        // step 0 is the rule again
    };
    for (const Case& c : cases) {
        ProbeArray<int> a;
        // An array of 0 skips SetSize, so its first allocation happens inside Add. In the other
        // cases the array is full when Add runs and has to grow: 100 / 8 gives 12 more, 1 / 8 and
        // 10 / 8 are raised to 4, and 10000 / 8 = 1250 is cut to 1024.
        if (c.initial > 0) a.SetSize(c.initial, c.growBy);
        a.Add(1);
        EXPECT_EQ(a.Capacity(), c.capacity) << c.initial << " " << c.growBy;
        EXPECT_EQ(a.GetSize(), c.initial + 1);
    }
}

TEST(CArray, SetSizeZeroFillsAndKeepsElements) {
    CArray<int> a;
    a.Add(7);
    a.SetSize(50);
    EXPECT_EQ(a.GetSize(), 50);
    EXPECT_EQ(a[0], 7);
    for (int i = 1; i < 50; ++i) ASSERT_EQ(a[i], 0);
    // Writing at index 60 of a 50-element array grows it to 61 elements, with 50 to 59 filled with
    // zeros.
    a.SetAtGrow(60, 3);
    EXPECT_EQ(a.GetUpperBound(), 60);
    EXPECT_EQ(a[59], 0);
    // Drops spare capacity, which may move the storage, so the last element is read again
    // afterwards.
    a.FreeExtra();
    EXPECT_EQ(a[60], 3);
    a.RemoveAll();
    EXPECT_TRUE(a.IsEmpty());
    // Removing everything also gives up the storage, not just the element count.
    EXPECT_EQ(a.GetData(), nullptr);
}

TEST(CArray, OutOfRangeIsRefused) {
    CArray<int, int> a;
    a.Add(1);
    a.Add(2);
    // With two elements, index 2 is the first one out of range.
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.GetAt(2); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a[-1]; }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.SetAt(2, 9); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.ElementAt(5) = 9; }));
    // Index 1 is valid, but a run of two from there would pass the end.
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.RemoveAt(1, 2); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.RemoveAt(-1); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.InsertAt(-1, 5); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.SetSize(-1); }));
    // The checks must come before any change: after all the refused calls the array still has its
    // two original elements.
    ASSERT_EQ(a.GetSize(), 2);
    EXPECT_EQ(a[0], 1);
    EXPECT_EQ(a[1], 2);
}

TEST(CArray, InsertRemoveAppendCopy) {
    CArray<int> a;
    for (int i = 0; i < 5; ++i) a.Add(i);     // 0 1 2 3 4
    a.InsertAt(2, 9, 2);                      // 0 1 9 9 2 3 4
    a.RemoveAt(0);                            // 1 9 9 2 3 4
    // The array has six elements here, so indexes 6 and 7 become zeros and the 5 lands at index 8.
    a.InsertAt(8, 5);                         // after the end: zeros between
    CArray<int> b;
    b.Add(-1);
    b.Add(-2);
    a.InsertAt(1, &b);                        // 1 -1 -2 9 9 2 3 4 0 0 5
    // The source is the array being changed, so its 11 elements have to be taken as they were
    // before the gap opens. The result is the same sequence twice.
    a.InsertAt(0, &a);                        // the array into itself
    std::vector<int> got(a.GetData(), a.GetData() + a.GetSize());
    std::vector<int> once = {1, -1, -2, 9, 9, 2, 3, 4, 0, 0, 5};
    std::vector<int> expected = once;
    expected.insert(expected.end(), once.begin(), once.end());
    EXPECT_EQ(got, expected);

    CArray<int> c;
    c.Add(100);
    // Append returns the index of the first element it added, which is the old size of 1.
    EXPECT_EQ(c.Append(b), 1);
    EXPECT_EQ(c.GetSize(), 3);
    EXPECT_EQ(c[2], -2);
    // Copy replaces the contents, whereas Append above extended them.
    c.Copy(b);
    EXPECT_EQ(c.GetSize(), 2);
    EXPECT_EQ(c[0], -1);
}

TEST(CArray, StringElementsSurviveMovesAndSelfReference) {
    CStringArray a;
    const CString longText(L"a string long enough to live outside any small buffer");
    a.Add(longText);
    // a[0] refers into the array's own storage. Add has to secure the value before it lets go of
    // the old block, or it would copy from a destroyed string.
    for (int i = 0; i < 200; ++i) a.Add(a[0]);  // each Add may move the storage
    for (int i = 0; i < 201; ++i) ASSERT_TRUE(a[i] == longText) << i;
    // The source element shifts when the gap opens at the front, so the value has to be taken
    // before the move.
    a.InsertAt(0, a[100], 3);
    // There are 204 elements now, so the write goes to index 214 and leaves 204 to 213 as empty
    // strings.
    a.SetAtGrow(a.GetSize() + 10, a[1]);
    EXPECT_TRUE(a[0] == longText);
    EXPECT_TRUE(a[a.GetSize() - 1] == longText);
    EXPECT_TRUE(a[a.GetSize() - 2].IsEmpty());
    a.RemoveAt(0, a.GetSize() - 1);
    ASSERT_EQ(a.GetSize(), 1);
    EXPECT_TRUE(a[0] == longText);
}

// ---------------------------------------------------------------- CList

TEST(CList, BuildAndWalk) {
    CList<int, int> l;
    EXPECT_EQ(l.GetHeadPosition(), nullptr);
    l.AddTail(2);
    l.AddHead(1);
    POSITION p3 = l.AddTail(3);
    l.InsertBefore(p3, 25);
    l.InsertAfter(p3, 4);
    // A null position means the head for InsertBefore, so 0 becomes the first element.
    l.InsertBefore(nullptr, 0);
    EXPECT_EQ(Items(l), (std::vector<int>{0, 1, 2, 25, 3, 4}));

    std::vector<int> backwards;
    POSITION pos = l.GetTailPosition();
    while (pos) backwards.push_back(l.GetPrev(pos));
    EXPECT_EQ(backwards, (std::vector<int>{4, 3, 25, 2, 1, 0}));

    EXPECT_EQ(l.GetAt(l.Find(25)), 25);
    // The search starts after the given position, so the only 25 is not found a second time.
    EXPECT_EQ(l.Find(25, l.Find(25)), nullptr);
    EXPECT_EQ(l.Find(7), nullptr);
    EXPECT_EQ(l.GetAt(l.FindIndex(4)), 3);
    EXPECT_EQ(l.FindIndex(6), nullptr);
    EXPECT_EQ(l.FindIndex(-1), nullptr);
    // Replaces the value in place, and RemoveHead on the next line hands that new value back.
    l.SetAt(l.FindIndex(0), -10);
    EXPECT_EQ(l.RemoveHead(), -10);
    EXPECT_EQ(l.RemoveTail(), 4);
    EXPECT_EQ(l.GetHead(), 1);
    EXPECT_EQ(l.GetTail(), 3);
    EXPECT_EQ(l.GetCount(), 4);
}

TEST(CList, RemoveWhileIterating) {
    CList<int, int> l(4);  // small blocks: nodes come from several blocks
    for (int i = 0; i < 30; ++i) l.AddTail(i);
    POSITION pos = l.GetHeadPosition();
    while (pos) {
        POSITION cur = pos;
        int v = l.GetNext(pos);  // advances before the removal
        if (v % 3 != 0) l.RemoveAt(cur);
    }
    EXPECT_EQ(Items(l), (std::vector<int>{0, 3, 6, 9, 12, 15, 18, 21, 24, 27}));
    // Freed nodes are reused.
    for (int i = 0; i < 20; ++i) l.AddHead(-i);
    // Ten multiples of three survived the removal and twenty nodes were added. The last one added
    // at the head is -19.
    EXPECT_EQ(l.GetCount(), 30);
    EXPECT_EQ(l.GetHead(), -19);
    // Removing everything, then adding again.
    while (!l.IsEmpty()) l.RemoveTail();
    l.AddTail(5);
    EXPECT_EQ(Items(l), (std::vector<int>{5}));
}

TEST(CList, ListsOfListsAndBadPositions) {
    CStringList a, b;
    a.AddTail(L"x");
    b.AddTail(L"y");
    b.AddTail(L"z");
    a.AddTail(&b);
    // The added list keeps its own order at the head, giving y z x y z, not z y first.
    a.AddHead(&b);
    // Adding a list to itself has to stop at the original tail, or it would go on copying the
    // nodes it has just added. Five elements become ten.
    a.AddTail(&a);
    std::vector<std::wstring> got;
    POSITION pos = a.GetHeadPosition();
    while (pos) got.push_back(a.GetNext(pos).GetString());
    EXPECT_EQ(got, (std::vector<std::wstring>{L"y", L"z", L"x", L"y", L"z", L"y", L"z", L"x", L"y", L"z"}));
    EXPECT_NE(a.Find(L"z"), nullptr);

    // An empty list has no node to return, so these calls throw instead of giving a default value.
    CList<int, int> empty;
    EXPECT_TRUE(ThrowsInvalidArg([&] { empty.RemoveHead(); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { empty.GetTail(); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { empty.GetAt(nullptr); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { empty.RemoveAt(nullptr); }));
}

// ---------------------------------------------------------------- CMap

TEST(CMap, IterationOrderFollowsThePlatformHash) {
    // Buckets of 17: integer keys by the Park-Miller step, strings by
    // hash * 33 + character.
    CMap<int, int, int, int> m;
    // The bucket is the hash modulo 17. Key 1 hashes to 16807, which is bucket 11, and keys 2, 3
    // and 4 land in 5, 16 and 10. Walking the buckets upwards gives 2, 4, 1, 3.
    for (int k : {1, 2, 3, 4}) m[k] = k * 10;
    std::vector<int> keys;
    POSITION pos = m.GetStartPosition();
    while (pos) {
        int k, v;
        m.GetNextAssoc(pos, k, v);
        EXPECT_EQ(v, k * 10);
        keys.push_back(k);
    }
    EXPECT_EQ(keys, (std::vector<int>{2, 4, 1, 3}));

    CMapStringToString s;
    s[L"a"] = L"1";
    s[L"b"] = L"2";
    s[L"ab"] = L"3";
    std::vector<std::wstring> names;
    pos = s.GetStartPosition();
    while (pos) {
        CString k, v;
        s.GetNextAssoc(pos, k, v);
        names.push_back(k.GetString());
    }
    // "ab" hashes to 97 * 33 + 98 = 3299, bucket 1, while "a" and "b" fall in 12 and 13, so
    // insertion order plays no part.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"ab", L"a", L"b"}));
    EXPECT_EQ(HashKey<LPCTSTR>(L"ab"), 97u * 33 + 98);
    EXPECT_EQ(HashKey<int>(1), 16807u);

    // The word maps hash by key / 16, so these come out in bucket order.
    CMapWordToPtr w;
    int x;
    for (WORD k : {0x30, 0x01, 0x12}) w[k] = &x;
    std::vector<WORD> words;
    pos = w.GetStartPosition();
    while (pos) {
        WORD k;
        void* v;
        w.GetNextAssoc(pos, k, v);
        words.push_back(k);
    }
    // 0x01, 0x12 and 0x30 divided by 16 give buckets 0, 1 and 3.
    EXPECT_EQ(words, (std::vector<WORD>{0x01, 0x12, 0x30}));
}

TEST(CMap, ManyKeysAndRemovalDuringIteration) {
    CMap<DWORD, DWORD, DWORD, DWORD> m;
    m.InitHashTable(257);
    const DWORD n = 20000;
    // Multiplying by an odd constant modulo 2^32 maps different k to different keys, so no
    // insertion overwrites another while the keys spread over the whole range.
    for (DWORD k = 0; k < n; ++k) m.SetAt(k * 2654435761u, k);
    EXPECT_EQ(m.GetCount(), (INT_PTR)n);
    for (DWORD k = 0; k < n; k += 97) {
        DWORD v = 0;
        ASSERT_TRUE(m.Lookup(k * 2654435761u, v));
        ASSERT_EQ(v, k);
    }
    // Remove every odd value while walking; each key is seen exactly once.
    std::set<DWORD> seen;
    POSITION pos = m.GetStartPosition();
    while (pos) {
        DWORD key, value;
        m.GetNextAssoc(pos, key, value);
        // The insert reports false for a value already seen, which would mean the walk visited an
        // entry twice.
        ASSERT_TRUE(seen.insert(value).second);
        if (value & 1) {
            ASSERT_TRUE(m.RemoveKey(key));
        }
    }
    EXPECT_EQ(seen.size(), (size_t)n);
    EXPECT_EQ(m.GetCount(), (INT_PTR)n / 2);
    DWORD v;
    EXPECT_FALSE(m.Lookup(1 * 2654435761u, v));
    EXPECT_TRUE(m.Lookup(2 * 2654435761u, v));
    EXPECT_FALSE(m.RemoveKey(12345));
    // Removing the rest while walking empties the map.
    pos = m.GetStartPosition();
    while (pos) {
        DWORD key, value;
        m.GetNextAssoc(pos, key, value);
        m.RemoveKey(key);
    }
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_EQ(m.GetStartPosition(), nullptr);
    // The emptied map has to accept new entries again.
    m[5] = 6;
    EXPECT_EQ(m[5], 6u);
}

TEST(CMap, ResizingTheTableKeepsEntries) {
    CMap<int, int, int, int> m;
    EXPECT_EQ(m.GetHashTableSize(), 17u);
    for (int i = 0; i < 100; ++i) m[i] = -i;
    // An entry's bucket depends on the table size, so resizing a filled map has to place all
    // entries again.
    m.InitHashTable(101);
    EXPECT_EQ(m.GetHashTableSize(), 101u);
    ASSERT_EQ(m.GetCount(), 100);
    for (int i = 0; i < 100; ++i) {
        // Starts at 1, which no entry holds since the values run from 0 down to -99, so a lookup
        // that leaves v untouched is caught.
        int v = 1;
        ASSERT_TRUE(m.Lookup(i, v));
        ASSERT_EQ(v, -i);
    }
}

TEST(CMap, KeyKindsAndPairs) {
    CMap<CString, LPCTSTR, int, int> byName;
    byName[L"one"] = 1;
    byName.SetAt(L"two", 2);
    // The index operator returns a reference to the existing value, so this turns 1 into 11
    // without adding a second entry.
    byName[L"one"] += 10;
    auto* pair = byName.PLookup(L"one");
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->value, 11);
    EXPECT_TRUE(pair->key == L"one");
    EXPECT_EQ(byName.PLookup(L"three"), nullptr);
    int visited = 0;
    for (auto* p = byName.PGetFirstAssoc(); p; p = byName.PGetNextAssoc(p)) ++visited;
    EXPECT_EQ(visited, 2);

    CMap<double, double&, int, int> byValue;
    // The map takes its key arguments as double&, which cannot bind to literals, hence the named
    // variables.
    double a = 1.25, b = -7.5, c = 1.75;
    byValue[a] = 1;
    byValue[b] = 2;
    byValue[c] = 3;  // same bucket as 1.25 after truncation, still its own key
    int v = 0;
    EXPECT_TRUE(byValue.Lookup(c, v));
    EXPECT_EQ(v, 3);
    EXPECT_TRUE(byValue.Lookup(a, v));
    EXPECT_EQ(v, 1);

    CMapPtrToPtr ptrs;
    int x;
    ptrs[&x] = &a;
    void* got = nullptr;
    EXPECT_TRUE(ptrs.Lookup(&x, got));
    EXPECT_EQ(got, &a);
}

// ---------------------------------------------------------------- typed pointers

namespace {
// Derives from CObject so that pointers to it can go into the CObject-based list and map below.
struct Thing : CObject {
    explicit Thing(int v) : value(v) {}
    int value;
};
}  // namespace

TEST(TypedPtr, ListArrayMap) {
    // The objects live on the stack and the containers store just their addresses, so removing an
    // entry must not delete the object.
    Thing t1(1), t2(2), t3(3);
    CTypedPtrList<CObList, Thing*> list;
    list.AddTail(&t1);
    list.AddTail(&t2);
    list.AddHead(&t3);
    POSITION pos = list.GetHeadPosition();
    // Each value is appended as a decimal digit, so 312 confirms the order as well as the
    // contents.
    int sum = 0;
    while (pos) sum = sum * 10 + list.GetNext(pos)->value;
    EXPECT_EQ(sum, 312);
    EXPECT_EQ(list.RemoveHead()->value, 3);

    CTypedPtrArray<CPtrArray, Thing*> arr;
    arr.Add(&t1);
    // Growing from one element to index 2 leaves index 1 as a null pointer.
    arr.SetAtGrow(2, &t3);
    EXPECT_EQ(arr[0]->value, 1);
    EXPECT_EQ(arr.GetAt(1), nullptr);
    arr[1] = &t2;
    EXPECT_EQ(arr.GetAt(1)->value, 2);

    CTypedPtrMap<CMapStringToOb, CString, Thing*> map;
    map.SetAt(L"b", &t2);
    map[L"c"] = &t3;
    Thing* found = nullptr;
    EXPECT_TRUE(map.Lookup(L"c", found));
    EXPECT_EQ(found, &t3);
    pos = map.GetStartPosition();
    int count = 0;
    while (pos) {
        CString key;
        Thing* value;
        map.GetNextAssoc(pos, key, value);
        // The pair is checked through its key, so the test does not depend on the order of the
        // walk.
        EXPECT_EQ(value->value, key == L"b" ? 2 : 3);
        ++count;
    }
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(map.RemoveKey(L"b"));
    EXPECT_EQ(map.GetCount(), 1);
}
