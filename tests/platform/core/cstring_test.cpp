/*
 * Exercises the string class through its public calls: construction, conversion between narrow and
 * wide text, resources, searching, editing, direct buffer access and formatting. Most tests build
 * a string, apply one operation after another and compare the text after each step, so within a
 * test the order of lines matters. Out-of-range positions and counts are expected to be clamped or
 * to give an empty result, not to fail. Direct buffer access comes in pairs, where GetBuffer opens
 * the text for writing and a release call sets the length again. The string resources are
 * registered by the test that uses them.
 */
#include "core/cstring.h"
#include "core/variant.h"
#include "resources/resources.h"

#include <gtest/gtest.h>

TEST(CString, ConstructionAndConversion) {
    EXPECT_EQ(CString(), L"");
    EXPECT_EQ(CString(L"abc"), L"abc");
    EXPECT_EQ(CString("caf\xE9 \x80"), L"caf\u00E9 \u20AC"); // through Windows-1252
    EXPECT_EQ(CString(L'x', 3), L"xxx");
    EXPECT_EQ(CString(L'x', 0), L"");
    EXPECT_EQ(CString(L"abcdef", 3), L"abc");
    EXPECT_EQ(CString("abc\0def", 7).GetLength(), 7); // a counted source keeps NULs
    // A null source gives an empty string, even when a count claims five characters.
    EXPECT_EQ(CString((const wchar_t*)nullptr), L"");
    EXPECT_EQ(CString((const wchar_t*)nullptr, 5), L"");

    CStringA a(L"\u00FC\u20AC\u4E2D\u0107"); // no byte for the third one, best fit for the last
    EXPECT_STREQ(a.GetString(), "\xFC\x80?c");
    CString back(a);
    EXPECT_EQ(back, L"\u00FC\u20AC?c");
    a = L"wide";
    EXPECT_STREQ(a, "wide");
    CString w;
    w = "narrow";
    w += " more";
    w += 'x';
    EXPECT_EQ(w, L"narrow morex");

    // A resource id that has no string gives an empty text.
    EXPECT_EQ(CString(MAKEINTRESOURCE(0xFFF0)), L"");
    // A failed load leaves the old text alone, unlike construction from the same missing id, which
    // gives an empty string.
    CString r(L"keep");
    EXPECT_FALSE(r.LoadString(0xFFF0));
    EXPECT_EQ(r, L"keep");
}

namespace {
// A string table block for ids 0x1230-0x123F, as the resource compiler
// emits it: sixteen counted UTF-16LE strings.
std::vector<BYTE> StringBlock(const std::vector<std::u16string>& texts) {
    std::vector<BYTE> b;
    // A block has sixteen slots whatever the input, so slots without a text are written as a zero
    // length.
    for (int i = 0; i < 16; ++i) {
        std::u16string t = i < (int)texts.size() ? texts[(size_t)i] : u"";
        // The count is in 16-bit units, not bytes, with the low byte first. No terminator follows
        // the text.
        b.push_back((BYTE)(t.size() & 0xFF));
        b.push_back((BYTE)(t.size() >> 8));
        // Splitting each unit by shifts gives little-endian data on any host.
        for (char16_t c : t) {
            b.push_back((BYTE)(c & 0xFF));
            b.push_back((BYTE)(c >> 8));
        }
    }
    return b;
}
} // namespace

TEST(CString, StringResources) {
    // Static, because the entry points into the block and the registration is not undone at the
    // end of the test, so both have to outlive it.
    static const std::vector<BYTE> block = StringBlock({u"", u"Caf\u00E9 \u20AC", u"%d file(s) in %s", u"%2 of %1"});
    // String blocks are numbered by id / 16 + 1, so ids 0x1230 to 0x123F belong to block 0x124.
    // The low four bits of the id select the slot: 0x1231 is slot 1.
    static const TavResourceEntry entry = {nullptr, 6, nullptr, 0x124, 0x0409, block.data(), (DWORD)block.size()};
    TavRegisterResources(&entry, 1);

    EXPECT_EQ(CString(MAKEINTRESOURCE(0x1231)), L"Caf\u00E9 \u20AC");
    CStringA a;
    EXPECT_TRUE(a.LoadString(0x1231));
    EXPECT_STREQ(a, "Caf\xE9 \x80");
    CString s(L"old");
    EXPECT_FALSE(s.LoadString(0x1230)); // empty entries count as absent
    EXPECT_EQ(s, L"old");
    EXPECT_TRUE(s.LoadString(TavGetResourceInstance(), 0x1231));
    // An id in pointer form is recognised on assignment too, and loads the string instead of being
    // read as text.
    s = MAKEINTRESOURCE(0x1231);
    EXPECT_EQ(s, L"Caf\u00E9 \u20AC");
    s.Format(0x1232, 3, CString(L"C:\\x"));
    EXPECT_EQ(s, L"3 file(s) in C:\\x");
    // The inserts are numbered, so a resource can change their order: %2 takes "two" although it
    // is passed last.
    s.FormatMessage(0x1233, L"ten", L"two");
    EXPECT_EQ(s, L"two of ten");
    s.Format(0x123F, 1); // no format: unchanged
    EXPECT_EQ(s, L"two of ten");
}

TEST(CString, AutomationStrings) {
    CString s(L"B\u00E4r");
    // The caller owns the returned BSTR and has to free it with SysFreeString.
    BSTR b = s.AllocSysString();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(SysStringLen(b), 3u);
    EXPECT_EQ(std::wstring(b), L"B\u00E4r");
    CString t(L"longer text");
    // The call may replace the allocation behind b, so any earlier copy of the pointer is stale.
    // EXPECT_EQ holds b by reference and therefore compares the new value.
    EXPECT_EQ(t.SetSysString(&b), b);
    EXPECT_EQ(std::wstring(b, SysStringLen(b)), L"longer text");
    SysFreeString(b);
    BSTR e = CString().AllocSysString();
    ASSERT_NE(e, nullptr); // an empty string is a real, empty BSTR
    EXPECT_EQ(SysStringLen(e), 0u);
    SysFreeString(e);
}

TEST(CString, OperatorsAndComparison) {
    CString a(L"abc"), b(L"abd");
    EXPECT_EQ(a + b, L"abcabd");
    EXPECT_EQ(a + L"!", L"abc!");
    EXPECT_EQ(L"<" + a, L"<abc");
    EXPECT_EQ(a + L'1', L"abc1");
    EXPECT_EQ(L'0' + a, L"0abc");
    EXPECT_TRUE(a < b && b > a && a <= a && a >= a && a != b && a == L"abc" && L"abc" == a);
    EXPECT_TRUE(CString(L"x") == L'x');
    EXPECT_LT(a.Compare(L"abd"), 0);
    // When one string is a prefix of the other, the longer one is greater.
    EXPECT_GT(a.Compare(L"ab"), 0);
    EXPECT_EQ(a.Compare(L"abc"), 0);
    EXPECT_EQ(CString(L"ABC").CompareNoCase(L"abc"), 0);
    EXPECT_EQ(CString(L"\u00C9T\u00C9").CompareNoCase(L"\u00E9t\u00E9"), 0);
    // Case-insensitive order folds to lower case: '_' sorts before letters.
    EXPECT_LT(CString(L"_").CompareNoCase(L"A"), 0);
    // Comparison is by code unit, not signed char.
    EXPECT_LT(CStringA("a").Compare("\xE9"), 0);
    // Collation puts case after letters.
    EXPECT_LT(CString(L"apple").Collate(L"Banana"), 0);
    // By code unit the order is reversed, since a is 0x61 and B is 0x42.
    EXPECT_GT(CString(L"apple").Compare(L"Banana"), 0);
    EXPECT_EQ(CString(L"Apple").CollateNoCase(L"aPPLE"), 0);
    EXPECT_EQ(a[1], L'b');
    EXPECT_EQ(a.GetAt(2), L'c');
    a.SetAt(0, L'X');
    EXPECT_EQ(a, L"Xbc");
}

TEST(CString, SearchingAndExtraction) {
    const CString s(L"hello world");
    struct {
        // Positions count from 0 in a text of length 11. An empty pattern is found at the start
        // position itself, including 11, the end, but not at 12.
        int got, want;
    } cases[] = {
        {s.Find(L'o'), 4},
        {s.Find(L'o', 5), 7},
        {s.Find(L'o', 11), -1},  // start at the end
        {s.Find(L'o', 100), -1}, // start past the end
        {s.Find(L'h', -3), 0},   // negative start counts from 0
        {s.Find(L"world"), 6},
        {s.Find(L"world", 7), -1},
        {s.Find(L""), 0},
        {s.Find(L"", 11), 11},
        {s.Find(L"", 12), -1},
        {s.ReverseFind(L'o'), 7},
        {s.ReverseFind(L'z'), -1},
        {s.FindOneOf(L"wr"), 6},
        {s.FindOneOf(L""), -1},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;

    struct {
        // A negative start becomes 0 and keeps its count, so Mid(-2, 3) gives three characters. A
        // negative count gives an empty string, and one that is too large stops at the end.
        CString got;
        const wchar_t* want;
    } parts[] = {
        {s.Mid(6), L"world"},       {s.Mid(6, 3), L"wor"},    {s.Mid(6, 100), L"world"}, {s.Mid(20), L""},
        {s.Mid(-2, 3), L"hel"},     {s.Mid(2, -1), L""},      {s.Left(5), L"hello"},     {s.Left(-1), L""},
        {s.Left(99), L"hello world"}, {s.Right(5), L"world"}, {s.Right(0), L""},         {s.Right(99), L"hello world"},
        {s.SpanIncluding(L"leh"), L"hell"}, {s.SpanIncluding(L"x"), L""}, {s.SpanExcluding(L" "), L"hello"},
        {s.SpanExcluding(L"#"), L"hello world"},
    };
    for (size_t i = 0; i < std::size(parts); ++i) EXPECT_EQ(parts[i].got, parts[i].want) << "part " << i;
}

TEST(CString, Tokenize) {
    const CString s(L";;a;bb;;c;");
    int pos = 0;
    std::vector<std::wstring> tokens;
    // The loop has to test pos and not the token, because pos turns to -1 when no token is left.
    // Runs of delimiters are skipped, so ";;" yields no empty token.
    for (CString t = s.Tokenize(L";", pos); pos >= 0; t = s.Tokenize(L";", pos)) tokens.push_back(t.GetString());
    EXPECT_EQ(tokens, (std::vector<std::wstring>{L"a", L"bb", L"c"}));
    EXPECT_EQ(pos, -1);
    pos = 0;
    EXPECT_EQ(CString(L";;;").Tokenize(L";", pos), L"");
    EXPECT_EQ(pos, -1);
    pos = 0;
    EXPECT_EQ(CString(L"a b").Tokenize(L"", pos), L"a b"); // no delimiters: the rest
    // A start beyond the text ends the walk as well, with pos set to -1.
    pos = 100;
    EXPECT_EQ(s.Tokenize(L";", pos), L"");
    EXPECT_EQ(pos, -1);
}

TEST(CString, ChangingText) {
    CString s(L"a.b.c");
    EXPECT_EQ(s.Replace(L'.', L'-'), 2);
    EXPECT_EQ(s, L"a-b-c");
    // The inserted text contains the pattern again, but just the two original matches count.
    EXPECT_EQ(s.Replace(L"-", L"--"), 2);
    EXPECT_EQ(s, L"a--b--c");
    EXPECT_EQ(s.Replace(L"--", L""), 2);
    EXPECT_EQ(s, L"abc");
    EXPECT_EQ(s.Replace(L"", L"x"), 0); // an empty pattern replaces nothing
    EXPECT_EQ(s.Replace(L"zz", L"x"), 0);
    // A null replacement acts like an empty one and deletes the match.
    EXPECT_EQ(s.Replace(L"abc", nullptr), 1);
    EXPECT_EQ(s, L"");
    s = L"aaaa";
    EXPECT_EQ(s.Replace(L"aa", L"a"), 2); // no re-scan of replaced text
    EXPECT_EQ(s, L"aa");

    s = L"banana";
    EXPECT_EQ(s.Remove(L'a'), 3);
    EXPECT_EQ(s, L"bnn");

    s = L"abc";
    // Insert returns the new length. A negative index inserts at the front and one past the end
    // appends, so the text grows to "<aXbc>".
    EXPECT_EQ(s.Insert(1, L'X'), 4);
    EXPECT_EQ(s.Insert(-5, L"<"), 5);
    EXPECT_EQ(s.Insert(99, L">"), 6);
    EXPECT_EQ(s, L"<aXbc>");
    // Delete returns the length that remains: one character by default leaves "<Xbc>", then a
    // count of 99 is cut at the end and leaves "<Xb". An index past the end changes nothing, -1
    // acts as 0 and removes "<", and a negative count removes nothing.
    EXPECT_EQ(s.Delete(1), 5);
    EXPECT_EQ(s.Delete(3, 99), 3);
    EXPECT_EQ(s.Delete(99, 2), 3);
    EXPECT_EQ(s.Delete(-1, 1), 2);
    EXPECT_EQ(s.Delete(0, -3), 2);
    EXPECT_EQ(s, L"Xb");

    struct {
        // Each result is copied here before its temporary string is destroyed. The characters
        // passed to a trim form a set, so "+-" strips both signs in any order, and an empty set
        // strips nothing.
        CString got;
        const wchar_t* want;
    } trims[] = {
        {CString(L" \t x y \r\n").Trim(), L"x y"},
        {CString(L"  x ").TrimLeft(), L"x "},
        {CString(L"  x ").TrimRight(), L"  x"},
        {CString(L"xxaxx").Trim(L'x'), L"a"},
        {CString(L"xxaxx").TrimLeft(L'x'), L"axx"},
        {CString(L"-+a+-").Trim(L"+-"), L"a"},
        {CString(L"-+a+-").TrimRight(L"+-"), L"-+a"},
        {CString(L"-+a+-").Trim(L""), L"-+a+-"},
        {CString(L"    ").Trim(), L""},
        {CString(L"\u00A0x\u3000").Trim(), L"x"},
    };
    for (size_t i = 0; i < std::size(trims); ++i) EXPECT_EQ(trims[i].got, trims[i].want) << "trim " << i;

    // U+00DF has no single-character capital and stays as it is, so the length does not change.
    EXPECT_EQ(CString(L"Stra\u00DFe \u00E9\u00FF").MakeUpper(), L"STRA\u00DFE \u00C9\u0178");
    // Only the first five characters are compared, which leaves the lower case of U+0130 open.
    EXPECT_EQ(CString(L"\u00C9COLE \u0130").MakeLower().Left(5), L"\u00E9cole");
    EXPECT_STREQ(CStringA("\xE9t\xE9").MakeUpper().GetString(), "\xC9T\xC9");
    EXPECT_EQ(CString(L"abc").MakeReverse(), L"cba");
}

TEST(CString, BuffersAndAppending) {
    CString s(L"abc");
    wchar_t* p = s.GetBuffer(10);
    EXPECT_EQ(p[0], L'a');
    // Ten characters plus the terminator are written, so GetBuffer(10) has to provide room for
    // eleven.
    wcscpy(p, L"0123456789");
    // Without an argument the length is measured up to the first NUL in the buffer.
    s.ReleaseBuffer();
    EXPECT_EQ(s, L"0123456789");
    EXPECT_GE(s.GetAllocLength(), 10);

    p = s.GetBuffer(0); // never shorter than the text
    // Writing a NUL at index 2 cuts the text there, and the release below takes over the shorter
    // length.
    p[2] = 0;
    s.ReleaseBuffer();
    EXPECT_EQ(s, L"01");

    p = s.GetBuffer(8);
    wmemcpy(p, L"abcdefgh", 8); // no NUL written: the explicit length counts
    s.ReleaseBuffer(5);
    EXPECT_EQ(s, L"abcde");

    // Unlike GetBuffer, this sets the length at once, so "abcde" is already cut to three
    // characters.
    p = s.GetBufferSetLength(3);
    EXPECT_EQ(s.GetLength(), 3);
    p[0] = L'X';
    s.ReleaseBuffer();
    EXPECT_EQ(s, L"Xbc");
    // The string grows from 3 to 4, and the new last place has to be filled before the text is
    // used.
    s.GetBufferSetLength(4)[3] = L'!';
    s.ReleaseBufferSetLength(4);
    EXPECT_EQ(s, L"Xbc!");

    s.Preallocate(100);
    EXPECT_GE(s.GetAllocLength(), 100);
    s.Empty();
    EXPECT_TRUE(s.IsEmpty());
    s.Append(L"ab");
    // Just the first two characters, "cd", are taken from the source.
    s.Append(L"cdef", 2);
    s.AppendChar(L'e');
    s += CString(L"f");
    EXPECT_EQ(s, L"abcdef");

    // Assigning a pointer into the string itself.
    s = s.GetString() + 2;
    EXPECT_EQ(s, L"cdef");
    // The source "def" lies inside the string being changed, so it has to be saved before the text
    // shifts or its storage moves.
    s.Insert(0, s.GetString() + 1);
    EXPECT_EQ(s, L"defcdef");
    s.Truncate(2);
    EXPECT_EQ(s, L"de");
}

TEST(CString, Formatting) {
    CString s;
    s.Format(L"%s=%d", CString(L"n"), 5);
    EXPECT_EQ(s, L"n=5");
    s.Format(L"%ld 00000 n\r\n", 1234L);
    EXPECT_EQ(s, L"1234 00000 n\r\n");
    // An offset printed from the low 32 bits of a 64-bit length.
    s.Format(L"%ld", (ULONGLONG)0x100000010ULL);
    // The argument is 2^32 + 16, and its low 32 bits are 16.
    EXPECT_EQ(s, L"16");
    // The result has to be built before the old text is overwritten, because the argument still
    // points to it.
    s.Format(L"%s", s); // the argument is the string itself
    EXPECT_EQ(s, L"16");
    CStringA a;
    a.Format("%d 0 obj\r\n", 12);
    EXPECT_STREQ(a, "12 0 obj\r\n");
}

TEST(CString, ExtractSubString) {
    const wchar_t* full = L"File\nOpen a file\n\nlast";
    struct {
        int index;
        // Tells an empty field from a missing one: index 2 lies between two newlines and succeeds
        // with an empty text, while index 4 is past the last field and fails.
        BOOL ok;
        const wchar_t* want;
    } cases[] = {{0, TRUE, L"File"}, {1, TRUE, L"Open a file"}, {2, TRUE, L""}, {3, TRUE, L"last"},
                 {4, FALSE, L""},    {-1, FALSE, L""}};
    for (auto& c : cases) {
        // Starts with other text so that the failing cases show the output is cleared, not left as
        // it was.
        CString s(L"stale");
        EXPECT_EQ(AfxExtractSubString(s, full, c.index), c.ok) << c.index;
        EXPECT_EQ(s, c.want) << c.index;
    }
    CString s;
    EXPECT_TRUE(AfxExtractSubString(s, L"a|b", 1, L'|'));
    EXPECT_EQ(s, L"b");
    EXPECT_FALSE(AfxExtractSubString(s, nullptr, 0));
}
