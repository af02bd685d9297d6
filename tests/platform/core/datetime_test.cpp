/*
 * Checks calendar and clock code against literal expected values: system and file time
 * conversions, zone rules taken from TZ, CTime and CTimeSpan arithmetic and formatting, and a
 * "now" that a test can set. The first fixture pins TZ to one rule string, so expected local hours
 * can be plain constants. The second replaces the tick counter with a variable, so time passes
 * only when a test adds to it. TZ, the tick source and the set "now" belong to the whole process,
 * so both fixtures clean up in TearDown and their tests cannot share a process in parallel.
 */
#include "core/datetime.h"
#include "core/oledate.h"
#include "core/sync.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Every test runs in a fixed zone: central Europe, summer time from the last
// Sunday of March 02:00 to the last Sunday of October 03:00.
class TimeTest : public ::testing::Test {
protected:
    // A POSIX offset is what must be added to local time to get UTC, so CET-1 lies one hour east.
    // M3.5.0 reads as month 3, week 5 (the last one), day 0 (Sunday).
    void SetUp() override { SetZone("CET-1CEST,M3.5.0,M10.5.0/3"); }
    void TearDown() override {
        unsetenv("TZ");
        tzset();
    }
    // tzset makes the C library take up the new TZ. Without it, localtime_r may go on using the
    // zone it read before.
    static void SetZone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }
    // The high half is widened before the shift, because shifting a 32-bit value by 32 bits is
    // undefined.
    static uint64_t Ticks(const FILETIME& ft) { return ((uint64_t)ft.dwHighDateTime << 32) | ft.dwLowDateTime; }
    // The weekday stays 0 whatever the date, so a conversion that passes with these values cannot
    // be relying on a correct wDayOfWeek.
    static SYSTEMTIME St(int y, int m, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
        SYSTEMTIME st{};
        st.wYear = (WORD)y;
        st.wMonth = (WORD)m;
        st.wDay = (WORD)d;
        st.wHour = (WORD)h;
        st.wMinute = (WORD)mi;
        st.wSecond = (WORD)s;
        st.wMilliseconds = (WORD)ms;
        return st;
    }
};

TEST_F(TimeTest, SystemTimeAndFileTimeRoundTrip) {
    // ticks counts 100 ns units from 1 January 1601. The 2024 row derives it from Unix time:
    // 11644473600 seconds lie between 1601 and 1970, and ten million ticks make a second. A
    // dayOfWeek of -1 skips the weekday check.
    struct Case {
        SYSTEMTIME st;
        uint64_t ticks;
        int dayOfWeek;
    } cases[] = {
        {St(1601, 1, 1), 0, 1},
        {St(1970, 1, 1), 116444736000000000ULL, 4},
        {St(2000, 2, 29, 23, 59, 59, 999), 0, 2},
        {St(2024, 7, 14, 10, 30, 45), (1720953045ULL + 11644473600ULL) * 10000000ULL, 0},
        {St(30827, 12, 31, 23, 59, 59, 999), 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.st.wYear);
        FILETIME ft;
        ASSERT_TRUE(SystemTimeToFileTime(&c.st, &ft));
        // Zero is the true count for the 1601 row but means "no count given" in the others, so the
        // year has to be tested as well.
        if (c.ticks || c.st.wYear == 1601) {
            EXPECT_EQ(Ticks(ft), c.ticks);
        }
        SYSTEMTIME back;
        ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
        EXPECT_EQ(back.wYear, c.st.wYear);
        EXPECT_EQ(back.wMonth, c.st.wMonth);
        EXPECT_EQ(back.wDay, c.st.wDay);
        EXPECT_EQ(back.wHour, c.st.wHour);
        EXPECT_EQ(back.wMinute, c.st.wMinute);
        EXPECT_EQ(back.wSecond, c.st.wSecond);
        EXPECT_EQ(back.wMilliseconds, c.st.wMilliseconds);
        if (c.dayOfWeek >= 0) {
            EXPECT_EQ(back.wDayOfWeek, c.dayOfWeek);
        }
    }
    FILETIME ft;
    // Fields out of range must be refused, not carried over into the next day or month. 1600-12-31
    // is a real date but falls before the first file time.
    for (SYSTEMTIME bad : {St(2023, 2, 29), St(2024, 13, 1), St(2024, 1, 1, 24), St(1600, 12, 31), St(2024, 4, 31)})
        EXPECT_FALSE(SystemTimeToFileTime(&bad, &ft)) << bad.wYear << "-" << bad.wMonth << "-" << bad.wDay;
    // With the top bit set the 64-bit count is negative when read as signed, and such a value has
    // no date.
    FILETIME negative{0, 0x80000000u};
    SYSTEMTIME st;
    EXPECT_FALSE(FileTimeToSystemTime(&negative, &st));
    // a is 1 tick and b is 2^32 ticks, so a comparison that looked at the low halves first would
    // get the order wrong.
    FILETIME a{1, 0}, b{0, 1};
    EXPECT_EQ(CompareFileTime(&a, &b), -1);
    EXPECT_EQ(CompareFileTime(&b, &a), 1);
    EXPECT_EQ(CompareFileTime(&a, &a), 0);
}

TEST_F(TimeTest, TimeZoneRulesFromTheHost) {
    struct Case {
        const char* tz;
        DWORD id;  // for a zone with daylight saving: standard or daylight, both accepted
        // Biases are minutes to add to local time to reach UTC, the daylight bias coming on top of
        // the base one: for CEST, -60 and -60 make -120.
        LONG bias, daylightBias;
        // These are recurring dates, not calendar days: the day field holds the week of the month,
        // with 5 for the last. M10.5.0/3 becomes 10, 5, 3; a rule without an hour gets 2.
        WORD dstMonth, dstDay, dstHour, stdMonth, stdDay, stdHour;
        const wchar_t *stdName, *dstName;
    } cases[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1, -60, -60, 3, 5, 2, 10, 5, 3, L"CET", L"CEST"},
        {"EST5EDT,M3.2.0,M11.1.0", 1, 300, -60, 3, 2, 2, 11, 1, 2, L"EST", L"EDT"},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", 1, -600, -60, 10, 1, 2, 4, 1, 3, L"AEST", L"AEDT"},
        {"UTC0", TIME_ZONE_ID_UNKNOWN, 0, 0, 0, 0, 0, 0, 0, 0, L"UTC", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tz);
        SetZone(c.tz);
        TIME_ZONE_INFORMATION tzi;
        DWORD id = GetTimeZoneInformation(&tzi);
        if (c.id == TIME_ZONE_ID_UNKNOWN) {
            EXPECT_EQ(id, (DWORD)TIME_ZONE_ID_UNKNOWN);
        } else {
            EXPECT_TRUE(id == TIME_ZONE_ID_STANDARD || id == TIME_ZONE_ID_DAYLIGHT);
        }
        EXPECT_EQ(tzi.Bias, c.bias);
        EXPECT_EQ(tzi.StandardBias, 0);
        EXPECT_EQ(tzi.DaylightBias, c.daylightBias);
        EXPECT_EQ(tzi.DaylightDate.wMonth, c.dstMonth);
        EXPECT_EQ(tzi.DaylightDate.wDay, c.dstDay);
        EXPECT_EQ(tzi.DaylightDate.wHour, c.dstHour);
        EXPECT_EQ(tzi.StandardDate.wMonth, c.stdMonth);
        EXPECT_EQ(tzi.StandardDate.wDay, c.stdDay);
        EXPECT_EQ(tzi.StandardDate.wHour, c.stdHour);
        if (c.dstMonth) {
            EXPECT_EQ(tzi.DaylightDate.wDayOfWeek, 0);  // Sundays
            EXPECT_EQ(tzi.StandardDate.wDayOfWeek, 0);
        }
        EXPECT_STREQ(tzi.StandardName, c.stdName);
        if (c.dstName) {
            EXPECT_STREQ(tzi.DaylightName, c.dstName);
        }
    }
}

TEST_F(TimeTest, UniversalToLocalByZoneRules) {
    TIME_ZONE_INFORMATION tzi;
    GetTimeZoneInformation(&tzi);
    // At 01:00 UTC on 31 March local time jumps from 01:59:59 to 03:00. On 27 October it falls
    // from 02:59:59 back to 02:00, so that local hour occurs twice and only the UTC side tells the
    // two apart.
    struct Case {
        SYSTEMTIME utc;
        SYSTEMTIME local;
    } cases[] = {
        {St(2024, 7, 14, 10, 30, 45, 5), St(2024, 7, 14, 12, 30, 45, 5)},
        {St(2024, 1, 15, 12), St(2024, 1, 15, 13)},
        {St(2024, 3, 31, 0, 59, 59), St(2024, 3, 31, 1, 59, 59)},  // just before the change
        {St(2024, 3, 31, 1), St(2024, 3, 31, 3)},
        {St(2024, 10, 27, 0, 59, 59), St(2024, 10, 27, 2, 59, 59)},
        {St(2024, 10, 27, 1), St(2024, 10, 27, 2)},
        {St(2024, 12, 31, 23, 30), St(2025, 1, 1, 0, 30)},
    };
    for (const auto& c : cases) {
        // A null zone means the one the host is in, which here has the same rules as tzi, so both
        // must agree. The casts give the list a single element type.
        for (const TIME_ZONE_INFORMATION* zone : {(const TIME_ZONE_INFORMATION*)&tzi,
                                                  (const TIME_ZONE_INFORMATION*)nullptr}) {
            SCOPED_TRACE(testing::Message() << c.utc.wMonth << "-" << c.utc.wDay << " " << c.utc.wHour
                                            << (zone ? " rules" : " host"));
            SYSTEMTIME local;
            ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(zone, &c.utc, &local));
            EXPECT_EQ(local.wYear, c.local.wYear);
            EXPECT_EQ(local.wMonth, c.local.wMonth);
            EXPECT_EQ(local.wDay, c.local.wDay);
            EXPECT_EQ(local.wHour, c.local.wHour);
            EXPECT_EQ(local.wMinute, c.local.wMinute);
            EXPECT_EQ(local.wSecond, c.local.wSecond);
            EXPECT_EQ(local.wMilliseconds, c.local.wMilliseconds);
        }
    }
}

TEST_F(TimeTest, LocalFileTimeUsesTheBiasInForceNow) {
    // The offset comes from today's clock, not from the date inside the file time, so the expected
    // shift is 3600 or 7200 seconds depending on when the test runs.
    time_t now = time(nullptr);
    struct tm lt;
    localtime_r(&now, &lt);
    FILETIME utc{0x12345678u, 0x01D00000u}, local, back;
    ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
    EXPECT_EQ((int64_t)(Ticks(local) - Ticks(utc)), (int64_t)lt.tm_gmtoff * 10000000LL);
    ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
    EXPECT_EQ(Ticks(back), Ticks(utc));
}

TEST_F(TimeTest, CTimeFieldsAndConstruction) {
    CTime summer(2024, 7, 14, 12, 30, 45);
    // 12:30:45 in July is summer time, two hours ahead, so the instant is 10:30:45 UTC.
    EXPECT_EQ(summer.GetTime(), 1720953045);
    EXPECT_EQ(summer.GetYear(), 2024);
    EXPECT_EQ(summer.GetMonth(), 7);
    EXPECT_EQ(summer.GetDay(), 14);
    EXPECT_EQ(summer.GetHour(), 12);
    EXPECT_EQ(summer.GetMinute(), 30);
    EXPECT_EQ(summer.GetSecond(), 45);
    EXPECT_EQ(summer.GetDayOfWeek(), 1);  // Sunday

    SYSTEMTIME st;
    ASSERT_TRUE(summer.GetAsSystemTime(st));
    EXPECT_EQ(st.wHour, 12);
    // SYSTEMTIME numbers Sunday 0 where CTime numbers it 1.
    EXPECT_EQ(st.wDayOfWeek, 0);
    EXPECT_EQ(CTime(st).GetTime(), summer.GetTime());
    // A date this early yields time 0, not a negative count or an exception.
    EXPECT_EQ(CTime(St(1899, 12, 31)).GetTime(), 0);

    // A file time names an instant: winter and summer file times both come
    // out exact, whichever part of the year it is now.
    FILETIME winterFt = TavFileTimeFromUnix(1705320000);
    FILETIME summerFt = TavFileTimeFromUnix(1720953045);
    EXPECT_EQ(CTime(winterFt).GetTime(), 1705320000);
    EXPECT_EQ(CTime(summerFt).GetTime(), 1720953045);
    // 1705320000 is noon UTC in January, hence 13 in winter time.
    EXPECT_EQ(CTime(winterFt).GetHour(), 13);
    EXPECT_TRUE(CTime::IsValidFILETIME(winterFt));

    struct tm gmt;
    ASSERT_NE(summer.GetGmtTm(&gmt), nullptr);
    EXPECT_EQ(gmt.tm_hour, 10);
    EXPECT_EQ(summer.GetGmtTm(nullptr), nullptr);

    CTime now = CTime::GetCurrentTime();
    EXPECT_LE(std::llabs(now.GetTime() - (long long)time(nullptr)), 2);
}

TEST_F(TimeTest, CTimeFormat) {
    CTime t(2024, 3, 5, 8, 4, 9);
    EXPECT_EQ(t.GetTime(), 1709622249);
    // The # flag drops leading zeros from numbers and selects the long form of %c and %x. Day 65
    // is 31 + 29 + 5. %U and %W differ because 2024 began on a Monday: week 1 starts on 1 January
    // when counted from Mondays, on 7 January when counted from Sundays.
    struct Case {
        const wchar_t* format;
        const wchar_t* text;
    } cases[] = {
        {L"%Y-%m-%d %H:%M:%S", L"2024-03-05 08:04:09"},
        {L"%#d.%#m.%Y %#H:%M", L"5.3.2024 8:04"},
        {L"%A %a %B %b %j %#j %p %I %y", L"Tuesday Tue March Mar 065 65 AM 08 24"},
        {L"%c", L"03/05/24 08:04:09"},
        {L"%#c", L"Tuesday, March 5, 2024, 08:04:09"},
        {L"%x | %#x | %X", L"03/05/24 | Tuesday, March 5, 2024 | 08:04:09"},
        {L"%Z %z", L"CET +0100"},
        {L"100%% %w %U %W", L"100% 2 09 10"},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(t.Format(c.format).GetString(), c.text) << testing::PrintToString(std::wstring(c.format));
    EXPECT_STREQ(t.FormatGmt(L"%H:%M").GetString(), L"07:04");
    EXPECT_STREQ(CTime(2024, 7, 14, 23, 0, 0).Format(L"%I %p %Z").GetString(), L"11 PM CEST");
}

TEST_F(TimeTest, SpansAndArithmetic) {
    // GetHours and its like return what is left after the larger units, the GetTotal forms the
    // whole span: 26 hours, 26 * 60 + 3 = 1563 minutes, 93784 seconds.
    CTimeSpan span(1, 2, 3, 4);
    EXPECT_EQ(span.GetDays(), 1);
    EXPECT_EQ(span.GetHours(), 2);
    EXPECT_EQ(span.GetMinutes(), 3);
    EXPECT_EQ(span.GetSeconds(), 4);
    EXPECT_EQ(span.GetTotalHours(), 26);
    EXPECT_EQ(span.GetTotalMinutes(), 1563);
    EXPECT_EQ(span.GetTotalSeconds(), 93784);
    EXPECT_STREQ(span.Format(L"%D days %H:%M:%S %%").GetString(), L"1 days 02:03:04 %");
    EXPECT_STREQ(CTimeSpan(0, 0, 0, 59).Format(L"%M:%S").GetString(), L"00:59");

    CTime a(2024, 3, 30, 12, 0, 0);
    CTime b = a + CTimeSpan(1, 0, 0, 0);  // across the change to summer time
    // A span is a fixed number of seconds: noon winter time is 11:00 UTC, and 24 hours later 11:00
    // UTC reads 13:00 in summer time.
    EXPECT_EQ(b.GetHour(), 13);
    EXPECT_EQ((b - a).GetTotalHours(), 24);
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b >= a);
    EXPECT_TRUE(a != b);
    b -= CTimeSpan(0, 24, 0, 0);
    EXPECT_TRUE(a == b);
    a += CTimeSpan(0, 0, 0, 30);
    EXPECT_EQ((a - b).GetTotalSeconds(), 30);
    EXPECT_EQ((a - CTimeSpan(30)).GetTime(), b.GetTime());
    EXPECT_TRUE(CTimeSpan(5) > CTimeSpan(4));
    EXPECT_EQ((CTimeSpan(5) - CTimeSpan(7)).GetTotalSeconds(), -2);
}

}  // namespace

// ---------------------------------------------------------------- the settable now
namespace {
// The tick hook is a bare function pointer with no context argument, so the fake count has to live
// at file scope.
ULONGLONG g_nowTestTicks = 0;
ULONGLONG NowTestTicks() { return g_nowTestTicks; }

class SettableNow : public ::testing::Test {
protected:
    void SetUp() override {
        m_previousSource = TavSetTickSource(&NowTestTicks);
        // With a start other than zero, a "now" that added the whole tick count instead of the
        // ticks since it was set would come out five seconds late.
        g_nowTestTicks = 5000;
    }
    void TearDown() override {
        TavClearNow();
        TavSetTickSource(m_previousSource);
        if (m_savedTz.empty()) unsetenv("TZ");
        else setenv("TZ", m_savedTz.c_str(), 1);
        tzset();
    }
    // Call it once per test: a second call would save the first test zone as the one to restore.
    // An empty m_savedTz tells TearDown to unset TZ.
    void UseZone(const char* tz) {
        if (const char* old = getenv("TZ")) m_savedTz = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ULONGLONG (*m_previousSource)() = nullptr;
    std::string m_savedTz;
};
}  // namespace

// Set once, "now" moves only with the tick count, in every reader.
TEST_F(SettableNow, AdvancesWithTheTickCountInEveryReader) {
    UseZone("UTC0");
    TavSetNow(1700000000);  // 2023-11-14 22:13:20 UTC
    SYSTEMTIME st{};
    GetSystemTime(&st);
    EXPECT_EQ(st.wYear, 2023);
    EXPECT_EQ(st.wMonth, 11);
    EXPECT_EQ(st.wDay, 14);
    EXPECT_EQ(st.wHour, 22);
    EXPECT_EQ(st.wMinute, 13);
    EXPECT_EQ(st.wSecond, 20);
    // Ticks are milliseconds, so 22:13:20 moves on to 00:13:20.500 of the next day.
    g_nowTestTicks += 2 * 3600 * 1000 + 500;  // two hours and a half second
    GetLocalTime(&st);
    EXPECT_EQ(st.wDay, 15);
    EXPECT_EQ(st.wHour, 0);
    EXPECT_EQ(st.wMinute, 13);
    EXPECT_EQ(st.wMilliseconds, 500);
    // The half second is dropped, as CTime counts whole seconds.
    EXPECT_EQ(CTime::GetCurrentTime().GetTime(), 1700000000 + 7200);
    const COleDateTime ole = COleDateTime::GetCurrentTime();
    EXPECT_EQ(ole.GetDay(), 15);
    EXPECT_EQ(ole.GetHour(), 0);
    FILETIME ft{};
    GetSystemTimeAsFileTime(&ft);
    EXPECT_EQ(TavUnixFromFileTime(ft), 1700000000 + 7200);
}

// A local "now" is read in the zone TZ names; the UTC readers differ by
// the zone's offset.
TEST_F(SettableNow, LocalTimeFollowsTheZone) {
    // The zone is nine hours east, so 08:30 on 1 March is 23:30 UTC the day before, which in leap
    // year 2024 is 29 February.
    UseZone("JST-9");
    SYSTEMTIME local{};
    local.wYear = 2024;
    local.wMonth = 3;
    local.wDay = 1;
    local.wHour = 8;
    local.wMinute = 30;
    ASSERT_TRUE(TavSetLocalNow(local));
    SYSTEMTIME st{};
    GetLocalTime(&st);
    EXPECT_EQ(st.wDay, 1);
    EXPECT_EQ(st.wHour, 8);
    EXPECT_EQ(st.wMinute, 30);
    GetSystemTime(&st);
    EXPECT_EQ(st.wMonth, 2);
    EXPECT_EQ(st.wDay, 29);
    EXPECT_EQ(st.wHour, 23);
}

// Days and times that do not exist are refused and leave "now" alone.
TEST_F(SettableNow, ImpossibleLocalTimesAreRefused) {
    UseZone("UTC0");
    TavSetNow(1000000000);
    // Each row breaks a single rule, in order: 31 April, 29 February in a common year, month 13,
    // day 0, hour 24, minute 60, year 0.
    const struct {
        WORD y, mo, d, h, mi, s;
    } bad[] = {{2023, 4, 31, 0, 0, 0}, {2023, 2, 29, 0, 0, 0}, {2024, 13, 1, 0, 0, 0}, {2024, 1, 0, 0, 0, 0},
               {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0}, {0, 1, 1, 0, 0, 0}};
    for (const auto& b : bad) {
        SYSTEMTIME st{};
        st.wYear = b.y;
        st.wMonth = b.mo;
        st.wDay = b.d;
        st.wHour = b.h;
        st.wMinute = b.mi;
        st.wSecond = b.s;
        EXPECT_FALSE(TavSetLocalNow(st)) << b.y << "-" << b.mo << "-" << b.d << " " << b.h << ":" << b.mi;
    }
    // Exact equality holds because the fake tick count has not moved since TavSetNow.
    EXPECT_EQ(TavNowTime(), 1000000000);
    TavClearNow();
    // The value set above lies in 2001, so a result this large cannot stem from it.
    EXPECT_GT(TavNowTime(), 1700000000);  // the machine's clock again
}
