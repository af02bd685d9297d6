/*
 * Checks a locale layer with the Win32 NLS interface: locale values, date, time, number and
 * currency formatting, string comparison and runtime locale names. Small helpers call the
 * formatting functions with a fixed buffer and turn a zero return into the text "<fail>", so
 * success and failure compare as plain strings. The default locale and the single-value overrides
 * are shared state that the formatting functions read, so the fixture resets them after each test.
 * The runtime locale set through _wsetlocale is separate, and the test that changes it puts it
 * back itself.
 */
#include "core/nls.h"

#include <gtest/gtest.h>

#include <clocale>

#include <string>
#include <vector>

namespace {

class Nls : public ::testing::Test {
protected:
    // Runs after a failed ASSERT too, so a German default or an override cannot leak into the next
    // test.
    void TearDown() override { TavResetLocale(); }
};

// The size is given in characters, not bytes. The text is copied into the returned string before
// the buffer goes out of scope.
std::wstring Info(LCTYPE type, LCID lcid = LOCALE_USER_DEFAULT) {
    wchar_t buf[128];
    return GetLocaleInfo(lcid, type, buf, 128) ? buf : L"<fail>";
}

// Fields are cast without checks, so callers can build impossible dates such as 29 February 2023
// for the failure cases.
SYSTEMTIME Date(int y, int m, int d, int h = 0, int mi = 0, int s = 0) {
    SYSTEMTIME st{};
    st.wYear = (WORD)y;
    st.wMonth = (WORD)m;
    st.wDay = (WORD)d;
    st.wHour = (WORD)h;
    st.wMinute = (WORD)mi;
    st.wSecond = (WORD)s;
    st.wDayOfWeek = 3; // deliberately wrong: the day of the week is computed
    return st;
}

// A null picture makes the flags choose one of the locale's own layouts. The helper makes no other
// NLS call, so a test can read GetLastError right after a "<fail>".
std::wstring DateText(const SYSTEMTIME& st, const wchar_t* picture, DWORD flags = 0, LCID lcid = LOCALE_USER_DEFAULT) {
    wchar_t buf[100];
    return GetDateFormat(lcid, flags, &st, picture, buf, 100) ? buf : L"<fail>";
}

std::wstring TimeText(const SYSTEMTIME& st, const wchar_t* picture, DWORD flags = 0, LCID lcid = LOCALE_USER_DEFAULT) {
    wchar_t buf[100];
    return GetTimeFormat(lcid, flags, &st, picture, buf, 100) ? buf : L"<fail>";
}

// With a null fmt the digits, grouping and sign layout come from the default locale; otherwise
// they all come from the structure.
std::wstring NumberText(const wchar_t* value, const NUMBERFMT* fmt = nullptr) {
    wchar_t buf[64];
    return GetNumberFormat(LOCALE_USER_DEFAULT, 0, value, fmt, buf, 64) ? buf : L"<fail>";
}

std::wstring CurrencyText(const wchar_t* value) {
    wchar_t buf[64];
    return GetCurrencyFormat(LOCALE_USER_DEFAULT, 0, value, nullptr, buf, 64) ? buf : L"<fail>";
}

} // namespace

TEST_F(Nls, EnglishUnitedStatesIsTheDefault) {
    // The id is the language id with sort order 0: sublanguage 1 shifted left by 10, plus language
    // 9, gives 0x0409.
    EXPECT_EQ(GetUserDefaultLCID(), 0x0409u);
    EXPECT_EQ(GetSystemDefaultLCID(), 0x0409u);
    EXPECT_EQ(GetThreadLocale(), 0x0409u);
    EXPECT_EQ(GetUserDefaultLangID(), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    // Numeric settings come back as text too. Weekdays count from Monday as 0, so a first day of
    // "6" is Sunday, in step with LOCALE_SDAYNAME7. In the last row a flag is or-ed into the type
    // and has to be masked off before the value is looked up.
    struct {
        LCTYPE type;
        const wchar_t* want;
    } values[] = {
        {LOCALE_SDECIMAL, L"."},           {LOCALE_STHOUSAND, L","},        {LOCALE_SSHORTDATE, L"M/d/yyyy"},
        {LOCALE_SLONGDATE, L"dddd, MMMM dd, yyyy"}, {LOCALE_STIMEFORMAT, L"h:mm:ss tt"}, {LOCALE_STIME, L":"},
        {LOCALE_SDATE, L"/"},              {LOCALE_IFIRSTDAYOFWEEK, L"6"},  {LOCALE_SDAYNAME1, L"Monday"},
        {LOCALE_SDAYNAME7, L"Sunday"},     {LOCALE_SABBREVDAYNAME3, L"Wed"}, {LOCALE_SMONTHNAME12, L"December"},
        {LOCALE_SABBREVMONTHNAME9, L"Sep"}, {LOCALE_S1159, L"AM"},          {LOCALE_S2359, L"PM"},
        {LOCALE_ITIME, L"0"},              {LOCALE_IDATE, L"0"},            {LOCALE_ILDATE, L"0"},
        {LOCALE_ITLZERO, L"0"},            {LOCALE_IDAYLZERO, L"0"},        {LOCALE_ITIMEMARKPOSN, L"0"},
        {LOCALE_SCURRENCY, L"$"},          {LOCALE_SENGLANGUAGE, L"English"}, {LOCALE_SENGCOUNTRY, L"United States"},
        {LOCALE_SLANGUAGE, L"English (United States)"}, {LOCALE_IMEASURE, L"1"}, {LOCALE_SLIST, L","},
        {LOCALE_IDIGITS, L"2"},            {LOCALE_ILZERO, L"1"},           {LOCALE_SNATIVEDIGITS, L"0123456789"},
        {LOCALE_SDECIMAL | LOCALE_NOUSEROVERRIDE, L"."},
    };
    for (auto& v : values) EXPECT_EQ(Info(v.type), v.want) << std::hex << v.type;
    // The same through the explicit id and the system default.
    EXPECT_EQ(Info(LOCALE_SSHORTDATE, 0x0409), L"M/d/yyyy");
    EXPECT_EQ(Info(LOCALE_SSHORTDATE, LOCALE_SYSTEM_DEFAULT), L"M/d/yyyy");
}

TEST_F(Nls, LocaleInfoBuffersAndNumbers) {
    // A size of 0 only asks for the needed length, so the null buffer is never written.
    EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SMONTHNAME9, nullptr, 0), 10); // "September" + NUL
    wchar_t small[4];
    // Cleared first, so the check below cannot pass on an error left by an earlier call.
    SetLastError(0);
    EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SMONTHNAME9, small, 4), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
    // The planner reads LOCALE_ITIME into a 2-character buffer.
    wchar_t two[2];
    // One digit and the terminator fill the buffer exactly, and the returned count includes the
    // terminator.
    EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_ITIME, two, 2), 2);
    EXPECT_EQ(two[0], L'0');

    // LOCALE_RETURN_NUMBER writes a binary DWORD into the buffer, while the size is still counted
    // in WCHARs. That count depends on the width of WCHAR, so the result is only checked for being
    // above 0.
    DWORD v = 0;
    EXPECT_GT(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK | LOCALE_RETURN_NUMBER, (LPWSTR)&v,
                            sizeof(v) / sizeof(WCHAR)),
              0);
    EXPECT_EQ(v, 6u);
    EXPECT_GT(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_ILANGUAGE | LOCALE_RETURN_NUMBER, (LPWSTR)&v,
                            sizeof(v) / sizeof(WCHAR)),
              0);
    // The text form of this value is hexadecimal, so the digits 0409 must be read in base 16; a
    // decimal reading would give 409.
    EXPECT_EQ(v, 0x0409u);
    // Text values have no number form; unknown types and locales fail.
    EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL | LOCALE_RETURN_NUMBER, (LPWSTR)&v, 4), 0);
    // The two failures are told apart by the last error: an unknown type gives
    // ERROR_INVALID_FLAGS, an unsupported locale ERROR_INVALID_PARAMETER.
    EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, 0x7777, small, 4), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_FLAGS);
    EXPECT_EQ(GetLocaleInfo(0x0419, LOCALE_SDECIMAL, small, 4), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
    char narrow[16];
    // Three letters plus the terminator make 4.
    EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SABBREVMONTHNAME5, narrow, 16), 4);
    EXPECT_STREQ(narrow, "May");
}

TEST_F(Nls, DatePictures) {
    // A one-digit day and month show the difference between d and dd. The day is a Tuesday, while
    // Date fills in 3, Wednesday, so the expected names prove that the field is ignored.
    const SYSTEMTIME tue = Date(2024, 3, 5);
    // The length of a letter run picks the form: d is 5, dd is 05, ddd is Tue and dddd is Tuesday.
    // Quoted text is copied, and a doubled quote inside it gives one quote character.
    struct {
        const wchar_t* picture;
        const wchar_t* want;
    } cases[] = {
        {L"dddd, MMMM dd, yyyy", L"Tuesday, March 05, 2024"},
        {L"d MMMM yyyy", L"5 March 2024"},
        {L"MMMM d yyyy", L"March 5 2024"},
        {L"ddd dd/MM/yy", L"Tue 05/03/24"},
        {L"ddddd MMMMM yyyyy", L"Tuesday March 2024"}, // longer runs act as the longest form
        {L"M/d/y", L"3/5/24"},
        {L"yyy", L"2024"},
        {L"'Day' d 'of' MMM", L"Day 5 of Mar"},
        {L"d''M", L"53"}, // an empty quote pair is nothing
        {L"'It''s' d", L"It's 5"},
        {L"gg yyyy", L"A.D. 2024"},
        {L"h:m x", L"h:m x"}, // other letters are copied
        {L"'open quote d", L"open quote d"},
    };
    for (auto& c : cases) EXPECT_EQ(DateText(tue, c.picture), c.want) << c.picture;
    // 2005 separates y from yy: the year modulo 100 is 5, written as "5" and "05". With 2024 both
    // forms would read "24".
    EXPECT_EQ(DateText(Date(2005, 12, 31), L"y|yy|ddd"), L"5|05|Sat");
    EXPECT_EQ(DateText(tue, nullptr, DATE_SHORTDATE), L"3/5/2024");
    EXPECT_EQ(DateText(tue, nullptr), L"3/5/2024");
    EXPECT_EQ(DateText(tue, nullptr, DATE_LONGDATE), L"Tuesday, March 05, 2024");
    EXPECT_EQ(DateText(tue, nullptr, DATE_YEARMONTH), L"March, 2024");
    // 2000 is a leap year because it divides by 400, unlike other century years such as 1900.
    EXPECT_EQ(DateText(Date(2000, 2, 29), L"dddd"), L"Tuesday");

    // Bad dates and bad flag combinations.
    EXPECT_EQ(DateText(Date(2023, 2, 29), L"d"), L"<fail>");
    // The date above is refused although its picture asks only for the day number: the whole date
    // is checked, not just the fields in use.
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DateText(Date(2023, 13, 1), L"d"), L"<fail>");
    // A picture and a layout flag both choose the layout, so giving both is an error, as are two
    // layout flags together below.
    EXPECT_EQ(DateText(tue, L"d", DATE_SHORTDATE), L"<fail>");
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_FLAGS);
    EXPECT_EQ(DateText(tue, nullptr, DATE_SHORTDATE | DATE_LONGDATE), L"<fail>");

    // Size query; a null date is today.
    EXPECT_EQ(GetDateFormat(LOCALE_USER_DEFAULT, 0, &tue, L"MMMM", nullptr, 0), 6);
    wchar_t buf[64];
    // Today's text is not known in advance, so only its length is checked. Even "Monday, May 06,
    // 2024" needs 21 characters with its terminator.
    EXPECT_GT(GetDateFormat(LOCALE_USER_DEFAULT, DATE_LONGDATE, nullptr, nullptr, buf, 64), 10);
}

TEST_F(Nls, TimePicturesAndFlags) {
    // An hour above 12 separates the two clocks (13 - 12 = 1), and the one-digit minute and second
    // show the zero padding.
    const SYSTEMTIME pm = Date(2024, 3, 5, 13, 7, 9);
    const SYSTEMTIME midnight = Date(2024, 3, 5, 0, 0, 0);
    // Dropping a part also drops the separator next to it: without seconds "1:07:09 PM" becomes
    // "1:07 PM", and a removed leading marker takes its space along. The flags act on a caller's
    // picture as well, even where the separator is quoted, but a quoted 'PM' is plain text and
    // stays. Midnight is 12 with h and 0 with H.
    struct {
        const SYSTEMTIME* t;
        const wchar_t* picture;
        DWORD flags;
        const wchar_t* want;
    } cases[] = {
        {&pm, nullptr, 0, L"1:07:09 PM"},
        {&pm, nullptr, TIME_NOSECONDS, L"1:07 PM"},
        {&pm, nullptr, TIME_NOMINUTESORSECONDS, L"1 PM"},
        {&pm, nullptr, TIME_FORCE24HOURFORMAT, L"13:07:09"},
        {&pm, nullptr, TIME_NOTIMEMARKER, L"1:07:09"},
        {&pm, nullptr, TIME_NOSECONDS | TIME_NOTIMEMARKER, L"1:07"},
        {&midnight, nullptr, 0, L"12:00:00 AM"},
        {&pm, L"h:mm:ss tt", 0, L"1:07:09 PM"},
        {&pm, L"hh:mm t", 0, L"01:07 P"},
        {&pm, L"HH'h'mm", 0, L"13h07"},
        {&midnight, L"H:mm", 0, L"0:00"},
        {&pm, L"hhh:mmm:sss", 0, L"01:07:09"},
        {&pm, L"tt h:mm:ss", TIME_NOTIMEMARKER, L"1:07:09"},
        {&pm, L"tt h:mm:ss", TIME_NOSECONDS, L"PM 1:07"},
        // The picture the planner builds: quoted separator and marker.
        {&pm, L"h':'mm'PM'", TIME_NOSECONDS, L"1:07PM"},
        {&pm, L"HH':'mm':'ss", TIME_FORCE24HOURFORMAT | TIME_NOSECONDS, L"13:07"},
    };
    // Default-layout rows have a null picture, so the message prints a label in its place.
    for (auto& c : cases)
        EXPECT_EQ(TimeText(*c.t, c.picture, c.flags), c.want) << (c.picture ? c.picture : L"(default)") << " " << c.flags;

    SYSTEMTIME bad = pm;
    // Hours run from 0 to 23; 24 is refused rather than wrapped to midnight.
    bad.wHour = 24;
    EXPECT_EQ(TimeText(bad, nullptr), L"<fail>");
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
    wchar_t buf[32];
    // A null time means now, so again only the length can be checked; the shortest text, such as
    // "1:07 AM", needs 8 characters.
    EXPECT_GT(GetTimeFormat(LOCALE_USER_DEFAULT, TIME_NOSECONDS, nullptr, nullptr, buf, 32), 4);
}

TEST_F(Nls, NumbersAndCurrency) {
    // The input must be plain digits with an optional minus and point; an exponent, a separator or
    // empty text fails. Rounding can carry into a new digit, so grouping must follow it: 999.999
    // becomes 1,000.00. A negative value that rounds to zero loses its sign.
    struct {
        std::wstring got;
        const wchar_t* want;
    } cases[] = {
        {NumberText(L"1234567.891"), L"1,234,567.89"},
        {NumberText(L"-1234.5"), L"-1,234.50"},
        {NumberText(L"0.005"), L"0.01"}, // half up
        {NumberText(L".5"), L"0.50"},
        {NumberText(L"999.999"), L"1,000.00"},
        {NumberText(L"-0.001"), L"0.00"},
        {NumberText(L"12"), L"12.00"},
        {NumberText(L"1e5"), L"<fail>"},
        {NumberText(L"1,000"), L"<fail>"},
        {NumberText(L""), L"<fail>"},
        {CurrencyText(L"1234.5"), L"$1,234.50"},
        {CurrencyText(L"-1234.5"), L"($1,234.50)"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;

    // The structure holds non-const pointers to the separators, so they are writable arrays that
    // have to outlive the calls.
    wchar_t dec[] = L",", thou[] = L" ";
    // In field order: one decimal, no leading zero, grouping 32, the two separators, and negative
    // style 0, which is parentheses. Grouping 32 means a group of three, then groups of two, so
    // 1234567 becomes "12 34 567"; .25 rounds half up to ",3".
    NUMBERFMT fmt{1, 0, 32, dec, thou, 0};
    EXPECT_EQ(NumberText(L"1234567.25", &fmt), L"12 34 567,3");
    EXPECT_EQ(NumberText(L"-0.25", &fmt), L"(,3)");
    // Grouping 0 turns separators off, zero decimals also drop the decimal separator, and style 3
    // puts the minus at the end.
    fmt.Grouping = 0;
    fmt.NumDigits = 0;
    fmt.NegativeOrder = 3;
    EXPECT_EQ(NumberText(L"-1234567", &fmt), L"1234567-");
}

TEST_F(Nls, GermanLocaleForTests) {
    // An ASSERT, because each check below would mislead if the switch had failed.
    ASSERT_TRUE(TavSetDefaultLocale(MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT)));
    EXPECT_EQ(GetUserDefaultLCID(), 0x0407u);
    EXPECT_EQ(Info(LOCALE_SDECIMAL), L",");
    EXPECT_EQ(Info(LOCALE_STHOUSAND), L".");
    // "0" is Monday, in the same count that gives "6" for the United States.
    EXPECT_EQ(Info(LOCALE_IFIRSTDAYOFWEEK), L"0");
    const SYSTEMTIME t = Date(2024, 3, 5, 13, 7, 9);
    EXPECT_EQ(DateText(t, nullptr, DATE_SHORTDATE), L"05.03.2024");
    EXPECT_EQ(DateText(t, nullptr, DATE_LONGDATE), L"Dienstag, 5. M\u00E4rz 2024");
    EXPECT_EQ(TimeText(t, nullptr), L"13:07:09");
    EXPECT_EQ(TimeText(t, nullptr, TIME_NOSECONDS), L"13:07");
    EXPECT_EQ(NumberText(L"-1234567.891"), L"-1.234.567,89");
    EXPECT_EQ(CurrencyText(L"1234.5"), L"1.234,50 \u20AC");
    // Negative currency has its own layout per locale: a leading minus here, parentheses in the
    // English case.
    EXPECT_EQ(CurrencyText(L"-1234.5"), L"-1.234,50 \u20AC");
    // English stays reachable by its id.
    EXPECT_EQ(Info(LOCALE_SDECIMAL, 0x0409), L".");
    // The same id that GetLocaleInfo refuses above cannot become the default either.
    EXPECT_FALSE(TavSetDefaultLocale(0x0419));

    // Called here and not left to TearDown, because the next check tests the reset itself.
    TavResetLocale();
    EXPECT_EQ(Info(LOCALE_SDECIMAL), L".");
}

TEST_F(Nls, SingleValueOverrides) {
    // An override must reach both the plain query and the formatting functions, so each is
    // checked.
    TavSetLocaleValue(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L"#");
    TavSetLocaleValue(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, L"yyyy-MM-dd");
    EXPECT_EQ(Info(LOCALE_SDECIMAL), L"#");
    EXPECT_EQ(NumberText(L"1.5"), L"1#50");
    EXPECT_EQ(DateText(Date(2024, 3, 5), nullptr, DATE_SHORTDATE), L"2024-03-05");
    // A null text removes the override and brings the locale's own value back.
    TavSetLocaleValue(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, nullptr);
    EXPECT_EQ(Info(LOCALE_SDECIMAL), L".");
    // Only the separator is replaced; the stored time layout still has colons, and they are
    // swapped during formatting.
    EXPECT_TRUE(SetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_STIME, L"."));
    EXPECT_EQ(TimeText(Date(2024, 3, 5, 9, 5, 0), nullptr), L"9.05.00 AM");
    // The short-date override has to go first: its picture "yyyy-MM-dd" has no slash for the new
    // date separator to replace.
    TavSetLocaleValue(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, nullptr);
    EXPECT_TRUE(SetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDATE, L"."));
    EXPECT_EQ(DateText(Date(2024, 3, 5), nullptr, DATE_SHORTDATE), L"3.5.2024");
}

TEST_F(Nls, CompareStringOrdering) {
    // Each entry sorts strictly before the next one.
    const std::vector<std::wstring> sorted = {
        L"",   L" ",  L"!",     L"1",     L"10",    L"9",     L"a",     L"A",     L"\u00E1", L"\u00C1",
        L"ab", L"aB", L"Ab",    L"b",     L"coop",  L"co-op", L"cooper", L"\u00E9t\u00E9", L"\u00DF", L"z",
    };
    // Only neighbours are compared, each pair in both directions. Writing i + 1 < size keeps the
    // unsigned bound from wrapping on an empty list.
    for (size_t i = 0; i + 1 < sorted.size(); ++i) {
        EXPECT_EQ(CompareString(LOCALE_USER_DEFAULT, 0, sorted[i].c_str(), -1, sorted[i + 1].c_str(), -1),
                  CSTR_LESS_THAN)
            << i;
        EXPECT_EQ(CompareString(LOCALE_USER_DEFAULT, 0, sorted[i + 1].c_str(), -1, sorted[i].c_str(), -1),
                  CSTR_GREATER_THAN)
            << i;
    }
    // SORT_STRINGSORT treats the hyphen as an ordinary symbol that sorts before letters, so
    // "co-op" and "coop" swap places compared with the list above.
    struct {
        const wchar_t *a, *b;
        DWORD flags;
        int want;
    } cases[] = {
        {L"abc", L"ABC", NORM_IGNORECASE, CSTR_EQUAL},
        {L"abc", L"ABC", 0, CSTR_LESS_THAN},
        {L"r\u00E9sum\u00E9", L"resume", NORM_IGNORENONSPACE, CSTR_EQUAL},
        {L"co-op", L"coop", SORT_STRINGSORT, CSTR_LESS_THAN}, // the hyphen is a symbol
        {L"a.b", L"ab", NORM_IGNORESYMBOLS, CSTR_EQUAL},
        {L"abc", L"abc", 0, CSTR_EQUAL},
    };
    for (auto& c : cases) EXPECT_EQ(CompareString(LOCALE_USER_DEFAULT, c.flags, c.a, -1, c.b, -1), c.want) << c.a;
    // Counted lengths, and the ordinal-looking pair that collation reverses.
    EXPECT_EQ(CompareString(LOCALE_USER_DEFAULT, 0, L"abcX", 3, L"abcY", 3), CSTR_EQUAL);
    // By character code B (66) would come before a (97).
    EXPECT_LT(lstrcmp(L"a", L"B"), 0);
    EXPECT_GT(lstrcmp(L"B", L"a"), 0);
    EXPECT_EQ(lstrcmpi(L"Hello", L"hELLO"), 0);
    EXPECT_LT(lstrcmpiA("apple", "BANANA"), 0);
    // 0 is the failure result and differs from the three comparison results, which are 1 to 3.
    EXPECT_EQ(CompareString(LOCALE_USER_DEFAULT, 0, nullptr, -1, L"a", -1), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
}

TEST_F(Nls, RuntimeLocaleNames) {
    // Whatever form the name takes, the answer is the full language, country and code page. Empty
    // text selects the default locale.
    struct {
        const wchar_t* set;
        const wchar_t* answer;
    } cases[] = {
        {L"English_United States", L"English_United States.1252"},
        {L"German_Germany.1252", L"German_Germany.1252"},
        {L"de-DE", L"German_Germany.1252"},
        {L"deu", L"German_Germany.1252"},
        {L"english", L"English_United States.1252"},
        {L"", L"English_United States.1252"},
        {L"C", L"C"},
    };
    for (auto& c : cases) {
        // The returned text is compared before the next call, which may overwrite it.
        const wchar_t* r = _wsetlocale(LC_ALL, c.set);
        ASSERT_NE(r, nullptr) << c.set;
        EXPECT_STREQ(r, c.answer);
        // A null name only queries the current setting.
        EXPECT_STREQ(_wsetlocale(LC_ALL, nullptr), c.answer);
    }
    // A setting other than the default makes "unchanged" distinguishable from "reset".
    _wsetlocale(LC_ALL, L"German");
    EXPECT_EQ(_wsetlocale(LC_ALL, L"Klingon_Qo'noS"), nullptr); // unknown: unchanged
    EXPECT_STREQ(_wsetlocale(LC_ALL, nullptr), L"German_Germany.1252");
    // The runtime locale belongs to the whole process, so later tests need it back at "C".
    _wsetlocale(LC_ALL, L"C");
}
