// The French and Japanese tables: the date and time values the date
// controls read, their pictures, and the runtime locale that the date
// formats follow for every tabled locale.
#include "core/core.h"
#include "core/nls.h"
#include "core/oledate.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

const LCID kFrench = 0x040C;
const LCID kJapanese = 0x0411;

std::wstring LocaleText(LCID lcid, LCTYPE type) {
    wchar_t buf[128];
    return GetLocaleInfo(lcid, type, buf, 128) ? buf : L"<fail>";
}

std::wstring OleText(const COleDateTime& d, const wchar_t* picture) {
    const CString s = d.Format(picture);
    return std::wstring(s.GetString(), (size_t)s.GetLength());
}

class LocaleTables : public ::testing::Test {
protected:
    void TearDown() override {
        _wsetlocale(LC_ALL, L"C");
        TavResetLocale();
    }
};

}  // namespace

TEST_F(LocaleTables, TimeDataOfEachLocale) {
    struct Row {
        LCID lcid;
        const wchar_t *sdate, *stime, *idate, *itime, *am, *pm, *month1, *abbrevMonth2, *day7;
    };
    const Row rows[] = {
        {0x0409, L"/", L":", L"0", L"0", L"AM", L"PM", L"January", L"Feb", L"Sunday"},
        {0x0407, L".", L":", L"1", L"1", L"", L"", L"Januar", L"Feb", L"Sonntag"},
        {kFrench, L"/", L":", L"1", L"1", L"", L"", L"janvier", L"f\u00E9vr.", L"dimanche"},
        {kJapanese, L"/", L":", L"2", L"0", L"\u5348\u524D", L"\u5348\u5F8C", L"1\u6708", L"2", L"\u65E5\u66DC\u65E5"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.lcid);
        EXPECT_EQ(LocaleText(r.lcid, LOCALE_SDATE), r.sdate);
        EXPECT_EQ(LocaleText(r.lcid, LOCALE_STIME), r.stime);
        EXPECT_EQ(LocaleText(r.lcid, LOCALE_IDATE), r.idate);
        EXPECT_EQ(LocaleText(r.lcid, LOCALE_ITIME), r.itime);
        EXPECT_EQ(LocaleText(r.lcid, LOCALE_S1159), r.am);
        EXPECT_EQ(LocaleText(r.lcid, LOCALE_S2359), r.pm);
        EXPECT_EQ(LocaleText(r.lcid, LOCALE_SMONTHNAME1), r.month1);
        EXPECT_EQ(LocaleText(r.lcid, LOCALE_SABBREVMONTHNAME2), r.abbrevMonth2);
        EXPECT_EQ(LocaleText(r.lcid, LOCALE_SDAYNAME7), r.day7);
        // Every tabled locale can be the default, and then answers for the user.
        ASSERT_TRUE(TavSetDefaultLocale(r.lcid));
        EXPECT_EQ(LocaleText(LOCALE_USER_DEFAULT, LOCALE_SMONTHNAME1), r.month1);
    }
}

TEST_F(LocaleTables, PicturesInFrenchAndJapanese) {
    SYSTEMTIME st{};
    st.wYear = 2024;
    st.wMonth = 8;
    st.wDay = 5;
    st.wHour = 15;
    st.wMinute = 4;
    st.wSecond = 9;
    wchar_t buf[100];
    ASSERT_GT(GetDateFormat(kFrench, DATE_LONGDATE, &st, nullptr, buf, 100), 0);
    EXPECT_STREQ(buf, L"lundi 5 ao\u00FBt 2024");
    ASSERT_GT(GetDateFormat(kFrench, DATE_SHORTDATE, &st, nullptr, buf, 100), 0);
    EXPECT_STREQ(buf, L"05/08/2024");
    ASSERT_GT(GetTimeFormat(kFrench, 0, &st, nullptr, buf, 100), 0);
    EXPECT_STREQ(buf, L"15:04:09");
    ASSERT_GT(GetDateFormat(kJapanese, DATE_LONGDATE, &st, nullptr, buf, 100), 0);
    EXPECT_STREQ(buf, L"2024\u5E748\u67085\u65E5");
    ASSERT_GT(GetDateFormat(kJapanese, DATE_SHORTDATE, &st, nullptr, buf, 100), 0);
    EXPECT_STREQ(buf, L"2024/08/05");
    ASSERT_GT(GetTimeFormat(kJapanese, 0, &st, nullptr, buf, 100), 0);
    EXPECT_STREQ(buf, L"\u5348\u5F8C 3:04:09");
}

// The runtime locale names every table, by its "Language_Country" name too,
// and the date formats' names follow it.
TEST_F(LocaleTables, RuntimeLocaleReadsEveryTable) {
    const COleDateTime d(2024, 2, 11, 18, 0, 0);  // a Sunday
    struct Row {
        const wchar_t* name;
        LCID lcid;
        const wchar_t *full, *abbrevDay, *pm;
    };
    const Row rows[] = {
        {L"English_United States", 0x0409, L"February", L"Sun", L"PM"},
        {L"German_Germany", 0x0407, L"Februar", L"So", L""},
        {L"French_France", kFrench, L"f\u00E9vrier", L"dim.", L""},
        {L"fr-FR", kFrench, L"f\u00E9vrier", L"dim.", L""},
        {L"Japanese_Japan", kJapanese, L"2\u6708", L"\u65E5", L"\u5348\u5F8C"},
        {L"ja", kJapanese, L"2\u6708", L"\u65E5", L"\u5348\u5F8C"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_NE(_wsetlocale(LC_ALL, r.name), nullptr);
        EXPECT_EQ(TavRuntimeLocale(), r.lcid);
        EXPECT_EQ(OleText(d, L"%B"), r.full);
        EXPECT_EQ(OleText(d, L"%a"), r.abbrevDay);
        EXPECT_EQ(OleText(d, L"%p"), r.pm);
    }
    _wsetlocale(LC_ALL, L"C");
    EXPECT_EQ(TavRuntimeLocale(), 0u);
    EXPECT_EQ(OleText(d, L"%B"), L"February");
}

// The scope the calendar opens builds its name from the user's language and
// country; every default locale's name is accepted.
TEST_F(LocaleTables, UserLanguageAndCountryMakeARuntimeName) {
    for (LCID lcid : {(LCID)0x0409, (LCID)0x0407, kFrench, kJapanese}) {
        SCOPED_TRACE(lcid);
        ASSERT_TRUE(TavSetDefaultLocale(lcid));
        const std::wstring name = LocaleText(LOCALE_USER_DEFAULT, LOCALE_SENGLANGUAGE) + L"_" +
                                  LocaleText(LOCALE_USER_DEFAULT, LOCALE_SENGCOUNTRY);
        ASSERT_NE(_wsetlocale(LC_ALL, name.c_str()), nullptr);
        EXPECT_EQ(TavRuntimeLocale(), lcid);
    }
}

// Overridden values reach the runtime names; an empty month name falls back
// to English rather than leaving a hole, an over-long one comes back whole.
TEST_F(LocaleTables, OverriddenNamesEmptyAndOverLong) {
    const COleDateTime d(2024, 1, 3, 0, 0, 0);
    _wsetlocale(LC_ALL, L"French_France");
    TavSetLocaleValue(kFrench, LOCALE_SMONTHNAME1, L"");
    EXPECT_EQ(OleText(d, L"%B"), L"January");
    const std::wstring longName(300, L'x');
    TavSetLocaleValue(kFrench, LOCALE_SMONTHNAME1, longName.c_str());
    EXPECT_EQ(OleText(d, L"%B"), longName);
    wchar_t small[8];
    EXPECT_EQ(GetLocaleInfo(kFrench, LOCALE_SMONTHNAME1, small, 8), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
}
