// The default locale follows the environment, with the C library's data.
#include "core/nls.h"
#include "core/nlsenv.h"
#include "core/oledate.h"

#include "../../TestLocales.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// The runtime locale and the loaded user locale are shared by the whole process, so each test here
// starts by choosing its environment and ends by dropping both settings.
class UserLocale : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the compiled locales are shared by the
    // tests that name them.
    static void SetUpTestSuite() {
        ASSERT_TRUE(taviro_test::MakeTestLocales({"de_DE", "fr_FR", "ja_JP", "en_GB", "zh_CN", "ko_KR", "ar_SA"}))
            << "localedef could not compile the test locales into " << taviro_test::TestLocaleDir();
    }
    void TearDown() override {
        _wsetlocale(LC_ALL, L"C");
        TavResetLocale();
    }
};

// A lookup that returns 0 gives "<fail>", so the comparison shows the failure and the unfilled
// buffer is never read.
std::wstring UserInfo(LCTYPE type) {
    wchar_t buf[128];
    return GetLocaleInfo(LOCALE_USER_DEFAULT, type, buf, 128) ? buf : L"<fail>";
}

// The weekday field stays 0, which means Sunday. The long dates expected below name a Wednesday
// for 16 December 2026, so the formatter must work the day out from the date.
SYSTEMTIME UserDate(int y, int m, int d, int h = 0, int mi = 0, int s = 0) {
    SYSTEMTIME st{};
    st.wYear = (WORD)y;
    st.wMonth = (WORD)m;
    st.wDay = (WORD)d;
    st.wHour = (WORD)h;
    st.wMinute = (WORD)mi;
    st.wSecond = (WORD)s;
    return st;
}

// With a null format the flags choose one of the locale's own patterns, which is what these tests
// are after.
std::wstring UserDateText(DWORD flags, const SYSTEMTIME& st) {
    wchar_t buf[100];
    return GetDateFormat(LOCALE_USER_DEFAULT, flags, &st, nullptr, buf, 100) ? buf : L"<fail>";
}

std::wstring UserTimeText(DWORD flags, const SYSTEMTIME& st) {
    wchar_t buf[100];
    return GetTimeFormat(LOCALE_USER_DEFAULT, flags, &st, nullptr, buf, 100) ? buf : L"<fail>";
}

// The input is plain text with a point as decimal mark and no grouping. The locale supplies the
// rest, so "1234567.5" becomes "1.234.567,50" in German.
std::wstring UserNumberText(const wchar_t* value) {
    wchar_t buf[64];
    return GetNumberFormat(LOCALE_USER_DEFAULT, 0, value, nullptr, buf, 64) ? buf : L"<fail>";
}

// One row gives the value for LANG and what must come back. Numeric settings such as firstDay are
// text because GetLocaleInfo delivers them as text.
struct LocaleCase {
    const char* lang;
    LCID lcid;
    const wchar_t* monday;
    const wchar_t* december;
    const wchar_t* firstDay; // 0 = Monday … 6 = Sunday
    const wchar_t* decimal;
    const wchar_t* is24Hour;
    const wchar_t* shortDate; // 16 December 2026
    const wchar_t* longDate;
    const wchar_t* time; // 15:04:05
    const wchar_t* number; // 1234567.5
};

// The rows differ where a shared default would go unnoticed: British short dates have a two-digit
// year, French digit groups are parted by a narrow no-break space (U+202F), and Japanese weeks
// start on Sunday.
const LocaleCase kLocaleCases[] = {
    {"de_DE.UTF-8", 0x0407, L"Montag", L"Dezember", L"0", L",", L"1", L"16.12.2026", L"Mittwoch 16. Dezember 2026",
     L"15:04:05", L"1.234.567,50"},
    {"fr_FR.UTF-8", 0x040C, L"lundi", L"d\u00E9cembre", L"0", L",", L"1", L"16/12/2026",
     L"mercredi 16 d\u00E9cembre 2026", L"15:04:05", L"1\u202F234\u202F567,50"},
    {"ja_JP.UTF-8", 0x0411, L"\u6708\u66DC\u65E5", L"12\u6708", L"6", L".", L"1", L"2026\u5E7412\u670816\u65E5",
     L"2026\u5E74 12\u6708 16\u65E5 \u6C34\u66DC\u65E5", L"15\u664204\u520605\u79D2", L"1,234,567.50"},
    {"en_GB.UTF-8", 0x0809, L"Monday", L"December", L"0", L".", L"1", L"16/12/26", L"Wednesday 16 December 2026",
     L"15:04:05", L"1,234,567.50"},
};

} // namespace

// Follows one environment setting through the identifiers and then through the names, numbers,
// dates and times built from it.
TEST_F(UserLocale, LangSelectsTheLocaleAndItsData) {
    for (const LocaleCase& c : kLocaleCases) {
        SCOPED_TRACE(c.lang);
        taviro_test::ScopedLocaleEnv env(c.lang);
        // Must come after env is set up, because the load reads the environment; the getters below
        // then answer from what it chose.
        EXPECT_EQ(TavLoadUserLocale(), c.lcid);
        EXPECT_EQ(GetUserDefaultLCID(), c.lcid);
        EXPECT_EQ(GetSystemDefaultLCID(), c.lcid);
        EXPECT_EQ(GetThreadLocale(), c.lcid);
        EXPECT_EQ(GetUserDefaultLangID(), LANGIDFROMLCID(c.lcid));
        EXPECT_EQ(UserInfo(LOCALE_SDAYNAME1), c.monday);
        EXPECT_EQ(UserInfo(LOCALE_SMONTHNAME12), c.december);
        EXPECT_EQ(UserInfo(LOCALE_IFIRSTDAYOFWEEK), c.firstDay);
        EXPECT_EQ(UserInfo(LOCALE_SDECIMAL), c.decimal);
        EXPECT_EQ(UserInfo(LOCALE_ITIME), c.is24Hour);
        const SYSTEMTIME when = UserDate(2026, 12, 16, 15, 4, 5);
        EXPECT_EQ(UserDateText(DATE_SHORTDATE, when), c.shortDate);
        EXPECT_EQ(UserDateText(DATE_LONGDATE, when), c.longDate);
        EXPECT_EQ(UserTimeText(0, when), c.time);
        EXPECT_EQ(UserNumberText(L"1234567.5"), c.number);
    }
}

// Names, currency and the morning mark must be found for British English from data outside the
// built-in tables.
TEST_F(UserLocale, NamesOfALocaleWithoutATable) {
    taviro_test::ScopedLocaleEnv env("en_GB.UTF-8");
    ASSERT_EQ(TavLoadUserLocale(), 0x0809u);
    EXPECT_EQ(UserInfo(LOCALE_SENGLANGUAGE), L"English");
    EXPECT_EQ(UserInfo(LOCALE_SENGCOUNTRY), L"United Kingdom");
    EXPECT_EQ(UserInfo(LOCALE_SNAME), L"en-GB");
    EXPECT_EQ(UserInfo(LOCALE_SISO3166CTRYNAME), L"GB");
    EXPECT_EQ(UserInfo(LOCALE_SCURRENCY), L"\u00A3");
    // The value 0 stands for the metric system and 1 for the United States system.
    EXPECT_EQ(UserInfo(LOCALE_IMEASURE), L"0");
    EXPECT_EQ(UserInfo(LOCALE_S1159), L"am");
    EXPECT_TRUE(IsValidLocale(0x0809, LCID_SUPPORTED));
    // The runtime's locale setting (month and day names of dates) knows it.
    ASSERT_NE(_wsetlocale(LC_ALL, L"English_United Kingdom"), nullptr);
    // The runtime setting is kept apart from the user locale, so it has a query of its own;
    // TearDown sets it back to "C".
    EXPECT_EQ(TavRuntimeLocale(), 0x0809u);
}

TEST_F(UserLocale, EachCategoryFromItsOwnVariable) {
    // German dates with British numbers; LC_ALL outranks them all.
    {
        // Only the number settings move: the identifier stays German (0x0407) and so do the day
        // names, while the decimal mark becomes a point.
        taviro_test::ScopedLocaleEnv env("de_DE.UTF-8", {{"LC_NUMERIC", "en_GB.UTF-8"}});
        ASSERT_EQ(TavLoadUserLocale(), 0x0407u);
        EXPECT_EQ(UserInfo(LOCALE_SDAYNAME1), L"Montag");
        EXPECT_EQ(UserInfo(LOCALE_SDECIMAL), L".");
        EXPECT_EQ(UserInfo(LOCALE_STHOUSAND), L",");
    }
    {
        // LANG alone would give 0x0409 here, so the French identifier 0x040C shows that the time
        // category decides it.
        taviro_test::ScopedLocaleEnv env("C.UTF-8", {{"LC_TIME", "fr_FR.UTF-8"}});
        ASSERT_EQ(TavLoadUserLocale(), 0x040Cu);
        EXPECT_EQ(UserInfo(LOCALE_SDAYNAME1), L"lundi");
    }
    {
        taviro_test::ScopedLocaleEnv env("de_DE.UTF-8", {{"LC_ALL", "ja_JP.UTF-8"}});
        ASSERT_EQ(TavLoadUserLocale(), 0x0411u);
        // Japanese weeks start on Sunday (6) and German ones on Monday (0), so this tells which of
        // the two variables won.
        EXPECT_EQ(UserInfo(LOCALE_IFIRSTDAYOFWEEK), L"6");
    }
}

TEST_F(UserLocale, PlainCAndMissingLocalesAnswerTheTables) {
    // A null all leaves LC_ALL out of the case. Where it is given, it overrides lang: German with
    // "C.UTF-8" on top ends as 0x0409.
    const struct {
        const char* lang;
        const char* all;
        LCID lcid;
        const wchar_t* shortDate;
    } cases[] = {
        {"", nullptr, 0x0409, L"M/d/yyyy"},
        {"C", nullptr, 0x0409, L"M/d/yyyy"},
        {"POSIX", nullptr, 0x0409, L"M/d/yyyy"},
        {"de_DE.UTF-8", "C.UTF-8", 0x0409, L"M/d/yyyy"},
        // Not compiled: a locale with a table keeps the table, others are
        // English (United States).
        {"de_DE.ISO-8859-15", nullptr, 0x0407, L"dd.MM.yyyy"},
        {"xx_YY.UTF-8", nullptr, 0x0409, L"M/d/yyyy"},
        {"de_AT.UTF-8", nullptr, 0x0409, L"M/d/yyyy"},
        {"@", nullptr, 0x0409, L"M/d/yyyy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " / " + (c.all ? c.all : "-"));
        taviro_test::ScopedLocaleEnv env(c.lang, {});
        // Has to happen before the load below, which reads the variable.
        if (c.all) setenv("LC_ALL", c.all, 1);
        EXPECT_EQ(TavLoadUserLocale(), c.lcid);
        // This asks for the date pattern and not for a formatted date, so a row from the tables
        // can be recognised by its exact letters.
        EXPECT_EQ(UserInfo(LOCALE_SSHORTDATE), c.shortDate);
        // German names are expected for 0x0407 alone. Austrian German falls back to English as a
        // whole and does not borrow the German table.
        EXPECT_EQ(UserInfo(LOCALE_SDAYNAME1), c.lcid == 0x0407 ? L"Montag" : L"Monday");
    }
}

TEST_F(UserLocale, DateNamesFollowTheUsersLocaleThroughTheRuntimeSetting) {
    taviro_test::ScopedLocaleEnv env("en_GB.UTF-8");
    ASSERT_EQ(TavLoadUserLocale(), 0x0809u);
    // "" names the user's locale.
    ASSERT_NE(_wsetlocale(LC_ALL, L""), nullptr);
    EXPECT_EQ(TavRuntimeLocale(), 0x0809u);
    // 16 February 2026 is a Monday. The lower-case "pm" comes from the British data, so it also
    // shows which locale the format used.
    COleDateTime d(2026, 2, 16, 15, 0, 0);
    EXPECT_EQ(std::wstring(d.Format(L"%A %d %B %p")), L"Monday 16 February pm");
}

// Fields written with a suffix of their own ("年", "時", "분") keep it, also
// when the flags leave a field out; the separators are the marks between
// two numbers, the usual ones where the locale puts none there.
TEST_F(UserLocale, FieldsKeepTheirOwnSuffixes) {
    // Each row formats the same moment with fewer and fewer fields. In Japanese the hour keeps its
    // suffix when it stands alone, while in German "14:05:09" shrinks to "14" with no colon left
    // behind.
    const struct {
        const char* lang;
        const wchar_t* dateSeparator;
        const wchar_t* timeSeparator;
        const wchar_t* shortDate; // 29 April 2026
        const wchar_t* yearMonth;
        const wchar_t* time; // 14:05:09
        const wchar_t* noSeconds;
        const wchar_t* hourOnly;
    } cases[] = {
        {"ja_JP.UTF-8", L"/", L":", L"2026\u5E7404\u670829\u65E5", L"2026\u5E74 4\u6708", L"14\u664205\u520609\u79D2",
         L"14\u664205\u5206", L"14\u6642"},
        {"zh_CN.UTF-8", L"/", L":", L"2026\u5E7404\u670829\u65E5", L"2026\u5E74 04\u6708", L"14\u65F605\u520609\u79D2",
         L"14\u65F605\u5206", L"14\u65F6"},
        {"ko_KR.UTF-8", L"/", L":", L"2026\uB144 04\uC6D4 29\uC77C", L"2026. 04", L"14\uC2DC 05\uBD84 09\uCD08",
         L"14\uC2DC 05\uBD84", L"14\uC2DC"},
        {"ar_SA.UTF-8", L"/", L":", L"\u0627\u0644\u0623\u0631\u0628\u0639\u0627\u0621 29 \u0623\u0628\u0631\u064A\u0644 2026",
         L"\u0623\u0628\u0631\u064A\u0644 2026", L"14:05:09", L"14:05", L"14"},
        {"de_DE.UTF-8", L".", L":", L"29.04.2026", L"April 2026", L"14:05:09", L"14:05", L"14"},
        {"fr_FR.UTF-8", L"/", L":", L"29/04/2026", L"avril 2026", L"14:05:09", L"14:05", L"14"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        taviro_test::ScopedLocaleEnv env(c.lang);
        // 0x0409 is the fallback, so this stops the test early when a locale did not load, before
        // its texts are compared with English ones.
        ASSERT_NE(TavLoadUserLocale(), 0x0409u);
        EXPECT_EQ(UserInfo(LOCALE_SDATE), c.dateSeparator);
        EXPECT_EQ(UserInfo(LOCALE_STIME), c.timeSeparator);
        const SYSTEMTIME when = UserDate(2026, 4, 29, 14, 5, 9);
        EXPECT_EQ(UserDateText(DATE_SHORTDATE, when), c.shortDate);
        // Leaving out the day must also drop the weekday and any separator beside it, so the
        // German "29.04.2026" is answered by "April 2026".
        EXPECT_EQ(UserDateText(DATE_YEARMONTH, when), c.yearMonth);
        EXPECT_EQ(UserTimeText(0, when), c.time);
        EXPECT_EQ(UserTimeText(TIME_NOSECONDS, when), c.noSeconds);
        EXPECT_EQ(UserTimeText(TIME_NOMINUTESORSECONDS, when), c.hourOnly);
    }
}
