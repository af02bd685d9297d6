/*
 * Pins the exact results of Win32-style text calls: conversion between byte code pages and wide
 * strings, then string helpers, number parsing and character classes. Each test works on literals
 * and its own local buffers, so no test data is shared. The last error is the one state that
 * outlives a call, so failure checks read it straight after the call they judge. A source length
 * of -1 makes a conversion include the terminator in its count, while an explicit length leaves it
 * out.
 */
#include "core/codepage.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

TEST(CodePage, AnsiRoundTripOfAllBytes) {
    char bytes[256];
    // The cast keeps the bit pattern: where char is signed, 0x80 is stored as a negative value but
    // is still byte 0x80.
    for (int i = 0; i < 256; ++i) bytes[i] = (char)i;
    wchar_t wide[256];
    // The length is explicit because byte 0 is a NUL, and -1 would end the source right there. The
    // flag turns any byte without a mapping into a failure.
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes, 256, wide, 256), 256);
    // Spot checks of the 0x80-0x9F block, including the five unassigned
    // bytes that map to the C1 control of the same value.
    struct {
        int byte;
        wchar_t ch;
    } map[] = {{0x41, L'A'},      {0x80, 0x20AC}, {0x81, 0x0081}, {0x8A, 0x0160}, {0x8D, 0x008D}, {0x8F, 0x008F},
               {0x90, 0x0090},    {0x93, 0x201C}, {0x99, 0x2122}, {0x9D, 0x009D}, {0x9F, 0x0178}, {0xA0, 0x00A0},
               {0xE9, 0x00E9},    {0xFF, 0x00FF}, {0x00, 0}};
    for (auto& m : map) EXPECT_EQ(wide[m.byte], m.ch) << std::hex << m.byte;

    char again[256];
    // Starts as TRUE so that the check below proves the call itself clears the flag.
    BOOL usedDefault = TRUE;
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, 256, again, 256, nullptr, &usedDefault), 256);
    // Both strings get a length, since the first byte is NUL and plain pointers would compare two
    // empty strings.
    EXPECT_EQ(std::string(again, 256), std::string(bytes, 256));
    EXPECT_FALSE(usedDefault);
    EXPECT_EQ(GetACP(), 1252u);
    EXPECT_FALSE(IsDBCSLeadByte(0x81));
}

TEST(CodePage, UnmappedCharactersAndSizes) {
    char out[16];
    BOOL used = FALSE;
    // -1 includes the NUL in the count.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"a\u4E2Db\u0416", -1, out, 16, nullptr, &used), 5);
    EXPECT_STREQ(out, "a?b?");
    EXPECT_TRUE(used);
    // One character goes in by explicit length, so the result is 1 with no terminator, and only
    // out[0] may be checked.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"\u4E2D", 1, out, 16, "#", &used), 1);
    EXPECT_EQ(out[0], '#');
    // Best fit: accented letters outside the code page lose the accent,
    // unless WC_NO_BEST_FIT_CHARS asks for the default character.
    used = FALSE;
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"\u0141\u00F3d\u017A \u0130\u0131 \uFF21", -1, out, 16, nullptr, &used), 10);
    // The literal is split because a hex escape takes every hex digit that follows, so the d would
    // otherwise become part of \xF3.
    EXPECT_STREQ(out, "L\xF3" "dz Ii A");
    // A best-fit replacement does not count as use of the default character.
    EXPECT_FALSE(used);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, L"\u0141\u017A", -1, out, 16, nullptr, &used), 3);
    EXPECT_STREQ(out, "??");
    EXPECT_TRUE(used);
    // The size query with no output buffer, and a buffer too small.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"hello", -1, nullptr, 0, nullptr, nullptr), 6);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "hello", 5, nullptr, 0), 5);
    wchar_t w[4];
    // Cleared first so that a leftover error code cannot satisfy the check after the call.
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "hello", -1, w, 4), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
    SetLastError(0);
    // A source length of zero is an invalid argument, not an empty conversion.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "x", 0, w, 4), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
    // UTF-8 refuses a default character.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"x", 1, out, 16, nullptr, &used), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
    // The OEM code page is 437.
    EXPECT_EQ(MultiByteToWideChar(CP_OEMCP, 0, "\x82\xC4\xE1", 3, w, 4), 3);
    // The explicit length of 3 is needed because a counted source leaves the result without a
    // terminator.
    EXPECT_EQ(std::wstring(w, 3), L"\u00E9\u2500\u00DF");
}

TEST(CodePage, Utf8) {
    wchar_t w[16];
    // Valid text of every length, supplementary planes as one wchar_t.
    const char* text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    // Five is one each for a, U+00E9, U+20AC and U+1F600, plus the terminator. The way back gives
    // 1 + 2 + 3 + 4 bytes plus the terminator, which is 11.
    ASSERT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, w, 16), 5);
    EXPECT_EQ(std::wstring(w), L"a\u00E9\u20AC\U0001F600");
    char out[16];
    ASSERT_EQ(WideCharToMultiByte(CP_UTF8, 0, w, -1, out, 16, nullptr, nullptr), 11);
    EXPECT_STREQ(out, text);
    // A surrogate pair (from UTF-16 data) joins into one code point.
    const wchar_t pair[] = {0xD83D, 0xDE00, 0};
    ASSERT_EQ(WideCharToMultiByte(CP_UTF8, 0, pair, -1, out, 16, nullptr, nullptr), 5);
    EXPECT_STREQ(out, "\xF0\x9F\x98\x80");
    const wchar_t lone[] = {L'a', 0xD800, 0};
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone, -1, out, 16, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_NO_UNICODE_TRANSLATION);
    // Without the strict flag the lone surrogate becomes U+FFFD: one byte for a, three for the
    // replacement and one for the terminator make 5.
    ASSERT_EQ(WideCharToMultiByte(CP_UTF8, 0, lone, -1, out, 16, nullptr, nullptr), 5);
    EXPECT_STREQ(out, "a\xEF\xBF\xBD");

    // Invalid input: refused with MB_ERR_INVALID_CHARS, else U+FFFD.
    struct {
        const char* bytes;
        // The number of replacements matters too: C0 AF gives two because neither byte can start a
        // sequence, while F4 90 80 80 gives one for the whole malformed form.
        const wchar_t* replaced;
    } bad[] = {
        {"a\x80z", L"a\uFFFDz"},               // stray continuation byte
        {"\xC3", L"\uFFFD"},                   // truncated at the end
        {"\xE2\x82z", L"\uFFFDz"},             // truncated in the middle
        {"\xC0\xAF", L"\uFFFD\uFFFD"},         // overlong lead bytes are never valid
        {"\xE0\x80\xAF", L"\uFFFD"},           // overlong three-byte form
        {"\xED\xA0\x80", L"\uFFFD"},           // an encoded surrogate
        {"\xF4\x90\x80\x80", L"\uFFFD"},       // beyond U+10FFFF
        {"\xFF\xFEx", L"\uFFFD\uFFFDx"},       // bytes that never occur
    };
    for (auto& b : bad) {
        SetLastError(0);
        EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, b.bytes, -1, w, 16), 0) << b.bytes;
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_NO_UNICODE_TRANSLATION);
        int n = MultiByteToWideChar(CP_UTF8, 0, b.bytes, -1, w, 16);
        // Must stop the test here, because n - 1 below would wrap to a huge length if n were 0.
        ASSERT_GT(n, 0);
        EXPECT_EQ(std::wstring(w, (size_t)n - 1), b.replaced) << b.bytes;
    }
}

TEST(CodePage, RuntimeStringFunctions) {
    wchar_t buf[8];
    // Seven characters and the terminator fill the eight places exactly. One more character fails
    // and leaves an empty string, not a truncated one.
    EXPECT_EQ(_tcscpy_s(buf, L"1234567"), 0);
    EXPECT_EQ(_tcscpy_s(buf, L"12345678"), ERANGE);
    EXPECT_STREQ(buf, L"");
    // The count of 4 includes the terminator, so three characters are copied.
    EXPECT_EQ(lstrcpyn(buf, L"abcdefghij", 4), buf);
    EXPECT_STREQ(buf, L"abc");
    EXPECT_EQ(lstrlen(nullptr), 0);
    EXPECT_EQ(_tcsicmp(L"ABC", L"abd"), -1);
    EXPECT_EQ(_tcsicmp(L"\u00C4", L"\u00E4"), 0);
    EXPECT_EQ(_tcsnicmp(L"HELLO", L"help", 3), 0);
    EXPECT_EQ(_stricmp("ABC", "abc"), 0);
    EXPECT_EQ(_tcscmp(L"a", L"b"), -1);
    // A named pointer is used because two equal literals need not share an address, and the search
    // result is compared by address.
    const wchar_t* abc = L"abc";
    EXPECT_EQ(_tcschr(abc, L'c'), abc + 2);
    EXPECT_EQ(_tcsrchr(L"abca", L'x'), nullptr);
    EXPECT_EQ(_tcsstr(L"abc", L"x"), nullptr);

    struct {
        const wchar_t* text;
        int base;
        LONG want;
        // Offset at which parsing stopped. For "  -42xyz" it counts two spaces, the sign and two
        // digits, so 5. Overflow clamps the value but still consumes all the digits, "0x" without
        // a digit consumes just the 0, and text with no number leaves it at 0.
        int consumed;
    } longs[] = {
        {L"  -42xyz", 10, -42, 5}, {L"0x1F", 16, 31, 4},     {L"0x1F", 0, 31, 4},       {L"017", 0, 15, 3},
        {L"99999999999", 10, INT32_MAX, 11}, {L"-99999999999", 10, INT32_MIN, 12}, {L"abc", 10, 0, 0},
        {L"+7", 10, 7, 2},         {L"0x", 16, 0, 1},
    };
    for (auto& c : longs) {
        wchar_t* end = nullptr;
        EXPECT_EQ(_tcstol(c.text, &end, c.base), c.want) << c.text;
        EXPECT_EQ(end - c.text, c.consumed) << c.text;
    }
    EXPECT_EQ(_tcstoul(L"-1", nullptr, 10), 0xFFFFFFFFu);
    EXPECT_EQ(_tcstoul(L"-2", nullptr, 10), 0xFFFFFFFEu);
    // A negative sign wraps around, as in the two lines above, but a value too large for 32 bits
    // clamps to the maximum.
    EXPECT_EQ(_tcstoul(L"4294967296", nullptr, 10), 0xFFFFFFFFu);
    EXPECT_EQ(_ttoi(L" 12abc"), 12);
    EXPECT_EQ(_tcstoi64(L"-9223372036854775808", nullptr, 10), INT64_MIN);
    EXPECT_DOUBLE_EQ(_tstof(L"2.5e3x"), 2500.0);
    wchar_t* end = nullptr;
    EXPECT_DOUBLE_EQ(_tcstod(L"1,5", &end), 1.0); // always a '.' decimal point
    EXPECT_EQ(*end, L',');

    wchar_t num[40];
    EXPECT_STREQ(_itot(-255, num, 10), L"-255");
    // The sign is written in base 10, while base 16 shows the 32-bit two's complement pattern.
    EXPECT_STREQ(_itot(-1, num, 16), L"ffffffff");
    EXPECT_STREQ(_ltot(255, num, 2), L"11111111");
    EXPECT_STREQ(_i64tot(-(1LL << 40), num, 10), L"-1099511627776");
}

TEST(CodePage, CharacterClassesAndCase) {
    struct {
        wchar_t c;
        // Expected classes. U+00DF is a letter that counts as neither upper nor lower, so the two
        // case flags are not opposites of each other.
        bool alpha, upper, lower, digit, space;
    } cases[] = {
        {L'A', true, true, false, false, false},       {L'z', true, false, true, false, false},
        {L'5', false, false, false, true, false},      {L' ', false, false, false, false, true},
        {L'\t', false, false, false, false, true},     {0x00C9, true, true, false, false, false},
        {0x00DF, true, false, false, false, false},    {0x03A9, true, true, false, false, false},
        {L'_', false, false, false, false, false},     {0x00A0, false, false, false, false, true},
    };
    for (auto& c : cases) {
        // The double negation reduces any nonzero result to true, so the checks do not depend on
        // which nonzero value comes back.
        EXPECT_EQ(!!_istalpha(c.c), c.alpha) << (int)c.c;
        EXPECT_EQ(!!IsCharUpper(c.c), c.upper) << (int)c.c;
        EXPECT_EQ(!!IsCharLower(c.c), c.lower) << (int)c.c;
        EXPECT_EQ(!!_istdigit(c.c), c.digit) << (int)c.c;
        EXPECT_EQ(!!_istspace(c.c), c.space) << (int)c.c;
    }
    EXPECT_EQ(_totupper(0x00FF), (wchar_t)0x0178);
    EXPECT_EQ(_totlower(0x0416), (wchar_t)0x0436); // Cyrillic
    // An array and not a pointer to a literal, because the case functions change the text in
    // place.
    wchar_t text[] = L"Mixed \u00E9";
    EXPECT_EQ(CharUpper(text), text);
    EXPECT_STREQ(text, L"MIXED \u00C9");
    EXPECT_EQ(CharLowerBuff(text, 3), 3u);
    EXPECT_STREQ(text, L"mixED \u00C9");
    // A "pointer" whose high bits are zero is a single character.
    EXPECT_EQ((wchar_t)(uintptr_t)CharUpper((LPWSTR)(uintptr_t)L'q'), L'Q');
    EXPECT_EQ(CharNext(text), text + 1);
    // Stepping back from the start stays at the start.
    EXPECT_EQ(CharPrev(text, text), text);
}
