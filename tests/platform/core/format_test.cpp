/*
 * Checks printf-style formatting against exact expected text, for wide and 8-bit strings.
 * Arguments reach the formatter by two routes: F and FA hand them over with their C++ types, while
 * V and VA pass a va_list, where the format letters alone say what to read. Most expectations sit
 * in tables of Case that Check walks through; the rest are single comparisons. The later tests
 * cover the printf family, numbered message inserts and AfxTrace, whose output is steered by an
 * environment variable that those tests set and clear themselves.
 */
#include "core/cstring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <unistd.h>

namespace {

// Arguments keep their own types on the way to Format, so tests that pass a mismatched or missing
// argument on purpose must use this route and not V, where the same call would read the wrong
// thing.
template <typename... A>
std::wstring F(const wchar_t* format, const A&... args) {
    CString s;
    s.Format(format, args...);
    return s.GetString();
}

template <typename... A>
std::string FA(const char* format, const A&... args) {
    CStringA s;
    s.Format(format, args...);
    return s.GetString();
}

// The va_list path: arguments are read with the sizes the letters say.
std::wstring V(const wchar_t* format, ...) {
    va_list ap;
    va_start(ap, format);
    CString s;
    s.FormatV(format, ap);
    va_end(ap);
    return s.GetString();
}

// The caller must pass just the types the letters name, after the usual promotions of a variadic
// call, as va_arg has no way to check them.
std::string VA(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    CStringA s;
    s.FormatV(format, ap);
    va_end(ap);
    return s.GetString();
}

// The result is held as an owned string, since what F returns is a temporary; the expected text is
// a literal and can stay a pointer.
struct Case {
    std::wstring got;
    const wchar_t* want;
};

// All rows of a table fail at this one source line, so the index is printed to tell which row it
// was.
void Check(const std::vector<Case>& cases) {
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].got, std::wstring(cases[i].want)) << "case " << i;
}

} // namespace

TEST(Format, IntegersFlagsWidthPrecision) {
    // Precision pads the digits before width pads the whole: -7 with %8.3d becomes -007, then four
    // spaces fill it to 8. A zero with precision 0 has no digits at all, so %5.0d leaves five
    // spaces. With # a zero value gets no 0x.
    Check({
        {F(L"%d|%i|%u", 42, -7, 3u), L"42|-7|3"},
        {F(L"[%5d][%-5d][%05d]", 42, 42, -42), L"[   42][42   ][-0042]"},
        {F(L"[%+d][% d][%+d]", 5, 5, -5), L"[+5][ 5][-5]"},
        {F(L"%x %X %o", 255, 255, 8), L"ff FF 10"},
        {F(L"%#x %#X %#o %#x", 255, 255, 8, 0), L"0xff 0XFF 010 0"},
        {F(L"%x", -1), L"ffffffff"},
        {F(L"[%.3d][%8.3d][%-8.3d]", 7, -7, 7), L"[007][    -007][007     ]"},
        {F(L"[%.0d][%5.0d]", 0, 0), L"[][     ]"},
        {F(L"[%08.3d]", 7), L"[     007]"}, // precision turns zero padding off
        {F(L"%d%%", 50), L"50%"},
        {F(L"%u", -1), L"4294967295"},
    });
}

TEST(Format, SizeModifiersFollowThePlatformDataModel) {
    // One set bit above the low 32 bits, and 5 below them: a 32-bit read gives 5, a 64-bit read
    // 4294967301. In the same way a 16-bit read of 70000 gives 70000 - 65536 = 4464.
    const long long big = 0x100000005LL;
    Check({
        // 'l' and no modifier read 32 bits (the platform's long is 32 bits).
        {F(L"%ld", big), L"5"},
        {F(L"%d", big), L"5"},
        {F(L"%lu", -1LL), L"4294967295"},
        {F(L"%lx", 0x1234567890LL), L"34567890"},
        // I64, ll and I read 64 bits here (I is pointer-sized).
        {F(L"%I64d", big), L"4294967301"},
        {F(L"%lld", -big), L"-4294967301"},
        {F(L"%I64u", ~0ULL), L"18446744073709551615"},
        {F(L"%I64X", 0xABCDEF0123ULL), L"ABCDEF0123"},
        {F(L"%Id", (INT_PTR)-3), L"-3"},
        {F(L"%Iu", (size_t)1 << 40), L"1099511627776"},
        {F(L"%I32d", big), L"5"},
        // 'h' reads 16 bits.
        {F(L"%hd", 70000), L"4464"},
        {F(L"%hu", -1), L"65535"},
    });
    // The same rules with a va_list.
    EXPECT_EQ(V(L"%ld|%d", (LONG)-5, 7), L"-5|7");
    // The small value after each 64-bit one shows that reading stays in step with the list.
    EXPECT_EQ(V(L"%I64d|%d", (long long)1 << 40, 9), L"1099511627776|9");
    EXPECT_EQ(V(L"%lld|%u", -(1LL << 33), 4u), L"-8589934592|4");
    EXPECT_EQ(V(L"%Ix|%d", (uintptr_t)0xdeadbeefcafeULL, 1), L"deadbeefcafe|1");
}

TEST(Format, StarWidthAndPrecision) {
    Check({
        {F(L"[%*d]", 5, 42), L"[   42]"},
        {F(L"[%-*d]", 5, 42), L"[42   ]"},
        {F(L"[%*d]", -5, 42), L"[42   ]"}, // a negative width means left alignment
        {F(L"[%.*f]", 2, 3.14159), L"[3.14]"},
        {F(L"[%*.*s]", 6, 2, L"abcdef"), L"[    ab]"},
        {F(L"[%.*s]", -1, L"abc"), L"[abc]"}, // a negative precision is none
    });
    // 2.25 is exact in binary, so this is a true tie; it goes up to 2.3, where rounding to even
    // would give 2.2.
    EXPECT_EQ(V(L"[%*.*f]", 8, 1, 2.25), L"[     2.3]");
}

TEST(Format, StringsOfBothWidths) {
    const char* narrow = "caf\xE9 \x80";    // 1252: é, €
    const wchar_t* wide = L"caf\u00E9 \u20AC"; // the same text
    // Wide format: %s wide, %S 8-bit; %hs always 8-bit, %ls/%ws always wide.
    EXPECT_EQ(V(L"%s|%S", wide, narrow), std::wstring(wide) + L"|" + wide);
    EXPECT_EQ(V(L"%hs|%ls|%ws", narrow, wide, wide), std::wstring(wide) + L"|" + wide + L"|" + wide);
    // 8-bit format: %s 8-bit, %S wide.
    EXPECT_EQ(VA("%s|%S", narrow, wide), std::string(narrow) + "|" + narrow);
    EXPECT_EQ(VA("%hs|%ls|%hS", narrow, wide, narrow), std::string(narrow) + "|" + narrow + "|" + narrow);
    // Typed arguments: string objects and pointers of either width.
    CString ws(L"w\u00FC");
    CStringA as("a\xFC");
    // The last %s gets an 8-bit pointer although the letter means wide in a wide format: with
    // typed arguments the argument's own width wins.
    EXPECT_EQ(F(L"%s %S %s", ws, as, narrow), L"w\u00FC a\u00FC caf\u00E9 \u20AC");
    EXPECT_EQ(FA("%s %S", as, ws), "a\xFC w\xFC");
    // Characters with no byte in the ANSI code page become '?'.
    EXPECT_EQ(FA("%S", L"\u4E2D\u20AC"), "?\x80");
    // Null strings, width and precision.
    EXPECT_EQ(V(L"[%s][%S][%8s][%.3s]", (const wchar_t*)nullptr, (const char*)nullptr, (const wchar_t*)nullptr,
                (const wchar_t*)nullptr),
              L"[(null)][(null)][  (null)][(nu]");
    EXPECT_EQ(F(L"[%s]", (const wchar_t*)nullptr), L"[(null)]");
    // Precision cuts first and width pads afterwards: xyz becomes xy, then four spaces fill it to
    // 6.
    EXPECT_EQ(F(L"[%-6s][%6.2s]", L"ab", L"xyz"), L"[ab    ][    xy]");
}

TEST(Format, Characters) {
    // Where char is signed, '\x80' arrives in the list as a negative int, so its low byte alone
    // must be used to find the euro sign.
    EXPECT_EQ(V(L"%c%c%C%hc%lc", L'\u00E9', L'x', '\x80', 'A', L'\u20AC'), L"\u00E9x\u20ACA\u20AC");
    EXPECT_EQ(VA("%c%C%C", 'a', L'\u00FC', L'\u4E2D'), "a\xFC?");
    EXPECT_EQ(F(L"[%3c][%-3c]", L'a', L'b'), L"[  a][b  ]");
}

TEST(Format, FloatingPointAsThePlatformRuntimePrintsIt) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Exponents have at least three digits. Infinity and NaN are written as 1.#INF and the like,
    // then filled with zeros up to the precision: six decimals give #INF plus 00, while %8.1f does
    // not cut the mark short. 2.005 prints as 2.00 because the stored double lies just below it,
    // whereas 2.5 and 0.125 are exact ties and go up.
    Check({
        {F(L"%f|%.2f|%.0f|%#.0f|%.2f", 3.14159, 2.005, 2.5, 3.0, 0.125), L"3.141590|2.00|3|3.|0.13"},
        {F(L"%e|%E|%.2e", 100.0, 0.000123, -12345.678), L"1.000000e+002|1.230000E-004|-1.23e+004"},
        {F(L"%le", 1e23), L"1.000000e+023"},
        {F(L"%e", 1e300), L"1.000000e+300"},
        {F(L"%g|%g|%g|%G", 0.0001, 1e-5, 123456789.0, 1e-10), L"0.0001|1e-005|1.23457e+008|1E-010"},
        {F(L"%g|%#g", 100000.0, 1.5), L"100000|1.50000"},
        {F(L"[%10.3f][%-10.3f][%010.3f][%+.1f][% .1f]", 3.14159, 3.14159, -3.14159, 1.0, 1.0),
         L"[     3.142][3.142     ][-00003.142][+1.0][ 1.0]"},
        {F(L"%lf", 0.1 + 0.2), L"0.300000"},
        {F(L"%.16lf", 0.1 + 0.2), L"0.3000000000000000"},
        {F(L"%f|%f|%e|%g", inf, -inf, inf, inf), L"1.#INF00|-1.#INF00|1.#INF00e+000|1.#INF"},
        {F(L"%f|%f", nan, std::copysign(nan, -1.0)), L"1.#QNAN0|-1.#IND00"},
        {F(L"%8.1f|%08f", inf, inf), L"  1.#INF|1.#INF00"},
        {F(L"%f|%d", 2, 3.9), L"2.000000|3"}, // typed arguments convert
    });
    EXPECT_EQ(V(L"%.3f|%d|%e", 1.0005, 4, 5.0), L"1.000|4|5.000000e+000");
    // Invalid operations give the indefinite form the calculator looks for.
    volatile double minusFour = -4.0;
    // The operand is volatile so that the root is taken at run time; a NaN folded by the compiler
    // could have a clear sign bit and print as #QNAN.
    EXPECT_NE(F(L"%.16lf", std::sqrt(minusFour)).find(L"#IND"), std::wstring::npos);
}

TEST(Format, PointersPercentNAndOddities) {
    int dummy = 0;
    EXPECT_EQ(F(L"%p", (void*)0x1234ABCD), L"000000001234ABCD");
    EXPECT_EQ(F(L"[%20p]", (void*)0), L"[    0000000000000000]");
    // %n is refused: nothing is written through the pointer, and the
    // argument is consumed.
    int n = -1;
    EXPECT_EQ(F(L"ab%ncd%d", &n, 5), L"abcd5");
    // A standard %n would have stored 2 here, the number of characters written before it.
    EXPECT_EQ(n, -1);
    EXPECT_EQ(V(L"ab%ncd%d", &n, 6), L"abcd6");
    EXPECT_EQ(n, -1);
    (void)dummy;
    // A lone '%' at the end stays; an unknown conversion prints its letter;
    // missing arguments print as zero or null.
    EXPECT_EQ(F(L"100%"), L"100%");
    // The unknown %y takes no argument, so the 3 is still there for %d.
    EXPECT_EQ(F(L"%y%d", 3), L"y3");
    // This works on the typed route alone, where the number of arguments is known; a va_list
    // cannot tell that it has run out.
    EXPECT_EQ(F(L"%d|%s"), L"0|(null)");
    EXPECT_EQ(F(L"no inserts"), L"no inserts");
}

TEST(Format, ADoubleForAnIntegerConversionIsTruncatedAndHeldInRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Converting an out-of-range double to an integer is undefined in C++, so the value must be
    // limited before the cast. In the last row 1e300 becomes the largest 64-bit value, whose low
    // 32 bits are all ones and print as -1; the NaN adds the 0.
    Check({
        {F(L"%d", 2.9), L"2"},
        {F(L"%d", -2.9), L"-2"},
        {F(L"%lld", 1e300), L"9223372036854775807"},
        {F(L"%lld", inf), L"9223372036854775807"},
        {F(L"%lld", -1e300), L"-9223372036854775808"},
        {F(L"%lld", -inf), L"-9223372036854775808"},
        {F(L"%lld", nan), L"0"},
        {F(L"%d%d", 1e300, nan), L"-10"},
    });
}

TEST(Format, AppendFormatAndPrintfFamily) {
    CString s(L"n=");
    s.AppendFormat(L"%d;", 1);
    s.AppendFormat(L"%s", CString(L"x"));
    EXPECT_EQ(s, L"n=1;x");

    // Room for seven characters and the terminator: 1234567 just fits and 12345678 does not.
    wchar_t buf[8];
    EXPECT_EQ(_stprintf_s(buf, L"%d", 1234567), 7);
    EXPECT_STREQ(buf, L"1234567");
    // _s forms: too long is an error and leaves an empty buffer.
    EXPECT_EQ(_stprintf_s(buf, L"%d", 12345678), -1);
    EXPECT_STREQ(buf, L"");
    // _sntprintf: truncated, NUL-terminated, -1.
    EXPECT_EQ(_sntprintf(buf, 4, L"%s", L"abcdef"), -1);
    // The count of 4 includes the terminator, so three characters are kept.
    EXPECT_STREQ(buf, L"abc");
    EXPECT_EQ(_sntprintf(buf, 8, L"%s", L"abc"), 3);
    wchar_t big[2000];
    // The cut at 1024 comes from wsprintf itself, since the buffer could hold all 1500 characters.
    EXPECT_EQ(wsprintf(big, L"%s", std::wstring(1500, L'z').c_str()), 1024);
    EXPECT_EQ(std::wcslen(big), 1024u);
    EXPECT_EQ(_stprintf(big, L"%05.1f", 2.25), 5);
    EXPECT_STREQ(big, L"002.3"); // ties round half up
}

TEST(Format, MessageInserts) {
    CString s;
    s.FormatMessage(L"%2 then %1", L"one", L"two");
    EXPECT_EQ(s, L"two then one");
    // The text between the exclamation marks is a printf conversion without its percent sign; an
    // insert without one is taken as a string.
    s.FormatMessage(L"[%1!5d!][%2!-4s!][%3!x!]", 42, L"ab", 255);
    EXPECT_EQ(s, L"[   42][ab  ][ff]");
    // %n gives a carriage return and line feed, %! and %. give the bare character, and %0 ends the
    // message, which drops the rest.
    s.FormatMessage(L"a%%b%nc%!d%.e%0ignored", 1);
    EXPECT_EQ(s, L"a%b\r\nc!d.e");
    s.FormatMessage(L"<%3>", L"x"); // an insert with no argument is left out
    EXPECT_EQ(s, L"<>");
}

TEST(Format, TraceOnlyWhenAskedFor) {
    // The variable may be set in the shell that runs the tests, so it is cleared first.
    unsetenv("TAVIRO_TRACE");
    ::testing::internal::CaptureStderr();
    AfxTrace(L"hidden %d\n", 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    setenv("TAVIRO_TRACE", "1", 1);
    ::testing::internal::CaptureStderr();
    AfxTrace(L"%s=%d \u00E9\n", CString(L"x"), 2);
    AfxTrace(L"plain\n");
    // Wide text leaves as UTF-8, which makes the accented letter two bytes.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "x=2 \xC3\xA9\nplain\n");
    unsetenv("TAVIRO_TRACE");
}

TEST(Format, TraceGoesToTheLogItNames) {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char folder[] = "/tmp/taviro-trace-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string log = std::string(folder) + "/trace.log";
    setenv("TAVIRO_TRACE", log.c_str(), 1);
    ::testing::internal::CaptureStderr();
    AfxTrace(L"first %d\n", 1);
    AfxTrace(L"second\n");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // The change has to take effect at the next call, so the setting cannot be remembered from the
    // first trace.
    unsetenv("TAVIRO_TRACE");
    AfxTrace(L"not asked for\n");
    std::string said;
    if (FILE* f = fopen(log.c_str(), "rb")) {
        char buffer[256];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) said.append(buffer, n);
        fclose(f);
    }
    // The second trace is added after the first instead of replacing it, and both have reached the
    // file without any call to close the log.
    EXPECT_EQ(said, "first 1\nsecond\n");
    // rmdir takes an empty folder only, so the log goes first.
    unlink(log.c_str());
    rmdir(folder);
}
