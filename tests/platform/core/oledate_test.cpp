// COleDateTime, COleDateTimeSpan, COleCurrency and COleVariant.
#include "core/core.h"
#include "core/oledate.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Passed explicitly to single calls, so the default locale stays as it is.
const LCID kGerman = 0x0407;

// Uses the stored length and not the terminator, so an embedded null character would show up as a
// difference.
std::wstring W(const CString& s) { return std::wstring(s.GetString(), (size_t)s.GetLength()); }

// Impossible fields do not throw; the result just carries the status invalid, which several tests
// below use to make bad dates.
COleDateTime OleDate(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return COleDateTime(y, mo, d, h, mi, s); }

// Writes the variant through an archive into memory and returns the raw bytes, so the stored
// layout can be compared byte by byte.
std::vector<BYTE> Store(const COleVariant& v) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << v;
        // The archive buffers its output. Without closing it first, the file length read below
        // could miss data.
        ar.Close();
    }
    std::vector<BYTE> bytes((size_t)file.GetLength());
    // Writing left the position at the end, where a read would return nothing.
    file.SeekToBegin();
    file.Read(bytes.data(), (UINT)bytes.size());
    return bytes;
}

// The bytes are taken by value, so the buffer behind the memory file belongs to this call and
// outlives both file and archive. Errors in the data leave as exceptions for the caller to handle.
COleVariant Load(std::vector<BYTE> bytes) {
    CMemFile file(bytes.data(), (UINT)bytes.size());
    CArchive ar(&file, CArchive::load);
    COleVariant v;
    ar >> v;
    return v;
}

} // namespace

TEST(OleDateTime, FieldsAcrossTheRange) {
    // The value counts days from 1899-12-30. Before that day the whole part is negative but the
    // fraction still runs forward through the day: -1.25 is day -1 at 06:00 and -1.75 is the same
    // day at 18:00. Weekdays count from Sunday as 1, so day zero, a Saturday, is 7.
    struct Case {
        int y, mo, d, h, mi, s;
        int dayOfWeek, dayOfYear;
        double value;
    } cases[] = {
        {1899, 12, 30, 0, 0, 0, 7, 364, 0.0},
        {1899, 12, 29, 6, 0, 0, 6, 363, -1.25},
        {1899, 12, 29, 18, 0, 0, 6, 363, -1.75},
        {1800, 1, 1, 0, 0, 0, 4, 1, -36522.0},
        {100, 1, 1, 0, 0, 0, 6, 1, -657434.0},
        {2000, 2, 29, 12, 0, 0, 3, 60, 36585.5},
        {2024, 12, 31, 23, 59, 59, 3, 366, 45657.0 + 86399.0 / 86400},
        {9999, 12, 31, 23, 59, 59, 6, 365, 2958465.0 + 86399.0 / 86400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.mo << "-" << c.d);
        COleDateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
        ASSERT_EQ(t.GetStatus(), COleDateTime::valid);
        // 1e-9 of a day is about 0.09 milliseconds, far below the one-second resolution of the
        // fields.
        EXPECT_NEAR(t.m_dt, c.value, 1e-9);
        EXPECT_EQ(t.GetYear(), c.y);
        EXPECT_EQ(t.GetMonth(), c.mo);
        EXPECT_EQ(t.GetDay(), c.d);
        EXPECT_EQ(t.GetHour(), c.h);
        EXPECT_EQ(t.GetMinute(), c.mi);
        EXPECT_EQ(t.GetSecond(), c.s);
        EXPECT_EQ(t.GetDayOfWeek(), c.dayOfWeek);
        EXPECT_EQ(t.GetDayOfYear(), c.dayOfYear);
        SYSTEMTIME st;
        ASSERT_TRUE(t.GetAsSystemTime(st));
        // SYSTEMTIME counts weekdays from Sunday as 0, one less than GetDayOfWeek.
        EXPECT_EQ(st.wDayOfWeek, c.dayOfWeek - 1);
    }
}

TEST(OleDateTime, OutOfRangeFieldsMakeInvalidDates) {
    // Each row breaks a single field, just past one of its limits: years 99 and 10000, months 0
    // and 13, hours -1 and 24, and so on.
    const int bad[][6] = {
        {2023, 2, 29, 0, 0, 0}, {99, 12, 31, 0, 0, 0},  {10000, 1, 1, 0, 0, 0}, {2024, 13, 1, 0, 0, 0},
        {2024, 0, 1, 0, 0, 0},  {2024, 4, 31, 0, 0, 0}, {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0},
        {2024, 1, 1, 0, 0, 60}, {2024, 1, 0, 0, 0, 0},  {2024, 1, 1, -1, 0, 0},
    };
    for (const auto& f : bad) {
        SCOPED_TRACE(testing::Message() << f[0] << "-" << f[1] << "-" << f[2] << " " << f[3] << ":" << f[4] << ":" << f[5]);
        // Starting from a valid date shows that a failed SetDateTime changes the status but leaves
        // the stored value alone.
        COleDateTime t(2020, 5, 5, 0, 0, 0);
        double before = t.m_dt;
        EXPECT_EQ(t.SetDateTime(f[0], f[1], f[2], f[3], f[4], f[5]), COleDateTime::invalid);
        EXPECT_EQ(t.GetStatus(), COleDateTime::invalid);
        EXPECT_EQ(t.m_dt, before);
        // On an invalid date the getters return an error value, so callers can notice without
        // asking for the status.
        EXPECT_EQ(t.GetYear(), AFX_OLE_DATETIME_ERROR);
        EXPECT_EQ(t.GetDayOfWeek(), AFX_OLE_DATETIME_ERROR);
        SYSTEMTIME st;
        EXPECT_FALSE(t.GetAsSystemTime(st));
    }
    // The valid days run from -657434 to 2958465; these values lie beyond either end.
    EXPECT_EQ(COleDateTime(3e6).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(COleDateTime(-657435.0).GetStatus(), COleDateTime::invalid);
    // The value is less than a millisecond before midnight, so rounding to the second moves it to
    // the next day.
    EXPECT_EQ(COleDateTime(2958465.99999999).GetStatus(), COleDateTime::invalid); // rounds into year 10000
    COleDateTime firstNoon(-657434.5); // the first day's noon lies below its day number
    // A plain numeric comparison with -657434.0 would refuse this date, so the lower limit has to
    // go by the whole day number.
    EXPECT_EQ(firstNoon.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(firstNoon.GetYear(), 100);
    EXPECT_EQ(firstNoon.GetHour(), 12);
    EXPECT_EQ(OleDate(2024, 2, 29).GetStatus(), COleDateTime::valid);
    COleDateTime t;
    // Success is status 0. The date part becomes day zero, so the value is the time alone: 795 of
    // 1440 minutes, about 0.552.
    EXPECT_EQ(t.SetTime(13, 15, 0), 0);
    EXPECT_NEAR(t.m_dt, (13 * 60 + 15) / 1440.0, 1e-12);
}

TEST(OleDateTime, ArithmeticAndOrderFollowRealTimeBeforeDayZero) {
    // 06:00 comes before 12:00 on 1899-12-29 although -1.25 > -1.5.
    COleDateTime six = OleDate(1899, 12, 29, 6);
    // Comparing needs a linear time, the whole part plus the unsigned fraction: 06:00 is -1 + 0.25
    // = -0.75 and noon is -1 + 0.5 = -0.5.
    COleDateTime noon = OleDate(1899, 12, 29, 12);
    EXPECT_TRUE(six < noon);
    EXPECT_TRUE(noon > six);
    EXPECT_TRUE(six <= six);
    EXPECT_FALSE(noon < six);

    // In linear time this is 0 - (-0.75) = 0.75; subtracting the stored values would give 1.25.
    COleDateTimeSpan gap = OleDate(1899, 12, 30) - six;
    EXPECT_DOUBLE_EQ(gap.m_span, 0.75);
    EXPECT_DOUBLE_EQ((noon - six).m_span, 0.25);

    // 18:00 is -0.25 in linear time, so adding 0.25 lands exactly on day zero.
    COleDateTime sum = OleDate(1899, 12, 29, 18) + COleDateTimeSpan(0.25);
    EXPECT_EQ(sum.GetStatus(), COleDateTime::valid);
    EXPECT_DOUBLE_EQ(sum.m_dt, 0.0);
    // 03:00 minus nine hours is 0.125 - 0.375 = -0.25 in linear time, which has to be stored as
    // day -1 with the fraction 0.75, that is -1.75.
    COleDateTime back = OleDate(1899, 12, 30, 3) - COleDateTimeSpan(0, 9, 0, 0);
    EXPECT_EQ(back, OleDate(1899, 12, 29, 18));
    EXPECT_NEAR(back.m_dt, -1.75, 1e-12);

    // A day and a half from noon on the 28th passes through 29 February and ends at midnight on 1
    // March.
    COleDateTime leap = OleDate(2024, 2, 28, 12);
    leap += COleDateTimeSpan(1, 12, 0, 0);
    EXPECT_EQ(leap, OleDate(2024, 3, 1));

    // Leaving the range gives an invalid date.
    COleDateTime end = OleDate(9999, 12, 31);
    EXPECT_EQ((end + COleDateTimeSpan(1.0)).GetStatus(), COleDateTime::invalid);
}

TEST(OleDateTime, InvalidAndNullOperands) {
    COleDateTime valid = OleDate(2024, 1, 1);
    COleDateTime invalid = OleDate(2024, 2, 30);
    COleDateTime null;
    null.SetStatus(COleDateTime::null);
    COleDateTime null2;
    null2.SetStatus(COleDateTime::null);

    // An invalid date equals nothing, not even itself, while two null dates are equal.
    EXPECT_FALSE(invalid == invalid);
    EXPECT_TRUE(invalid != invalid);
    EXPECT_TRUE(null == null2);
    EXPECT_FALSE(valid == null);
    // Ordered comparisons are false as soon as one side is not valid, so "not less" does not imply
    // "greater or equal" for such dates.
    for (const COleDateTime* other : {&invalid, &null}) {
        EXPECT_FALSE(valid < *other);
        EXPECT_FALSE(valid > *other);
        EXPECT_FALSE(valid <= *other);
        EXPECT_FALSE(valid >= *other);
        EXPECT_FALSE(*other < valid);
        EXPECT_FALSE(*other >= valid);
    }
    // The status of the operand carries through arithmetic: invalid stays invalid and null stays
    // null. An invalid span spoils a valid date too.
    EXPECT_EQ((invalid + COleDateTimeSpan(1.0)).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ((null + COleDateTimeSpan(1.0)).GetStatus(), COleDateTime::null);
    COleDateTimeSpan badSpan(1.0);
    badSpan.SetStatus(COleDateTimeSpan::invalid);
    EXPECT_EQ((valid + badSpan).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ((valid - invalid).GetStatus(), COleDateTimeSpan::invalid);
    EXPECT_EQ((valid - null).GetStatus(), COleDateTimeSpan::null);

    // The fixed text replaces any picture, and a null date formats as empty text.
    EXPECT_EQ(W(invalid.Format()), std::wstring(L"Invalid DateTime"));
    EXPECT_EQ(W(invalid.Format(L"%Y")), std::wstring(L"Invalid DateTime"));
    EXPECT_EQ(W(null.Format()), std::wstring());
}

TEST(OleDateTime, Construction) {
    // The third field is the weekday, ahead of the day. The 999 milliseconds are dropped, not
    // rounded up to second 31.
    SYSTEMTIME st = {2021, 7, 0, 4, 10, 20, 30, 999};
    COleDateTime fromSt(st);
    EXPECT_EQ(fromSt, OleDate(2021, 7, 4, 10, 20, 30));

    // The string belongs to this variant. It can be cleared before the comparison because the date
    // keeps only the parsed value.
    VARIANT text;
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(L"7/4/2021");
    COleDateTime fromVar(text);
    VariantClear(&text);
    EXPECT_EQ(fromVar, OleDate(2021, 7, 4));
    VARIANT junk;
    junk.vt = VT_BSTR;
    junk.bstrVal = SysAllocString(L"not a date");
    // Unreadable text gives an invalid date rather than an exception.
    EXPECT_EQ(COleDateTime(junk).GetStatus(), COleDateTime::invalid);
    VariantClear(&junk);

    // time_t and FILETIME are shown in local time.
    setenv("TZ", "UTC", 1);
    // Makes the runtime pick up the changed zone; in another zone the expected midnights below
    // would shift by its offset.
    tzset();
    // 86400 seconds are one day after 1 January 1970.
    EXPECT_EQ(COleDateTime((time_t)86400), OleDate(1970, 1, 2));
    FILETIME ft;
    // FILETIME counts steps of 100 nanoseconds from 1601. 11644473600 seconds lie between 1601 and
    // 1970, and another 365 days lead to the start of 1971.
    ULONGLONG ticks = (11644473600ULL + 86400ULL * 365) * 10000000ULL;
    ft.dwLowDateTime = (DWORD)ticks;
    ft.dwHighDateTime = (DWORD)(ticks >> 32);
    EXPECT_EQ(COleDateTime(ft), OleDate(1971, 1, 1));
    // Packed DOS format: the year counts from 1980, so 41 is 2021, and seconds are stored in steps
    // of two, so 10 is 20.
    EXPECT_EQ(COleDateTime((WORD)((41 << 9) | (3 << 5) | 15), (WORD)((8 << 11) | (30 << 5) | 10)),
              OleDate(2021, 3, 15, 8, 30, 20));

    COleDateTime now = COleDateTime::GetCurrentTime();
    EXPECT_EQ(now.GetStatus(), COleDateTime::valid);
    EXPECT_GE(now.GetYear(), 2024);
}

TEST(OleDateTime, ParseDateTime) {
    // Slashed dates are read month first, but 13/1/2024 swaps because 13 is no month, and a
    // leading four-digit year puts the year first. Two-digit years up to 29 fall in the 2000s and
    // 30 starts the 1900s. A time without a date, or with VAR_TIMEVALUEONLY, lands on day zero.
    struct Case {
        const wchar_t* text;
        DWORD flags;
        int y, mo, d, h, mi, s;
    } cases[] = {
        {L"3/15/2024", 0, 2024, 3, 15, 0, 0, 0},
        {L"3/15/2024 2:30 PM", 0, 2024, 3, 15, 14, 30, 0},
        {L"3/15/2024 12:05:09 AM", 0, 2024, 3, 15, 0, 5, 9},
        {L"03-15-2024 14:30:05", 0, 2024, 3, 15, 14, 30, 5},
        {L"2024-03-15", 0, 2024, 3, 15, 0, 0, 0},
        {L"2024/3/15 8:00", 0, 2024, 3, 15, 8, 0, 0},
        {L"March 15, 2024", 0, 2024, 3, 15, 0, 0, 0},
        {L"15 Mar 2024 6 pm", 0, 2024, 3, 15, 18, 0, 0},
        {L"Friday, March 15, 2024", 0, 2024, 3, 15, 0, 0, 0},
        {L"12/31/99", 0, 1999, 12, 31, 0, 0, 0},
        {L"1/1/29", 0, 2029, 1, 1, 0, 0, 0},
        {L"1/1/30", 0, 1930, 1, 1, 0, 0, 0},
        {L"13/1/2024", 0, 2024, 1, 13, 0, 0, 0},
        {L"14:30", 0, 1899, 12, 30, 14, 30, 0},
        {L"3/15/2024 14:30", VAR_DATEVALUEONLY, 2024, 3, 15, 0, 0, 0},
        {L"3/15/2024 14:30", VAR_TIMEVALUEONLY, 1899, 12, 30, 14, 30, 0},
        {L"5/6/1850 9:15", 0, 1850, 5, 6, 9, 15, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "text \"" << c.text << "\"");
        COleDateTime t;
        ASSERT_TRUE(t.ParseDateTime(c.text, c.flags));
        EXPECT_EQ(t.GetStatus(), COleDateTime::valid);
        EXPECT_EQ(t, OleDate(c.y, c.mo, c.d, c.h, c.mi, c.s));
    }
    // Among these, a lone number is neither date nor time, 13:00 contradicts its PM, and a date or
    // time with four parts is too long.
    const wchar_t* bad[] = {L"", L"garbage", L"2/30/2024", L"25:00", L"3/15/2024 13:00 PM", L"1/2/3/4", L"12", L"3/15/2024 1:2:3:4"};
    for (const wchar_t* text : bad) {
        SCOPED_TRACE(testing::Message() << "text \"" << text << "\"");
        // Starts valid, so the check shows that a failed parse marks the date invalid.
        COleDateTime t = OleDate(2000, 1, 1);
        EXPECT_FALSE(t.ParseDateTime(text));
        EXPECT_EQ(t.GetStatus(), COleDateTime::invalid);
    }
    COleDateTime german;
    // The locale argument switches to day-first order and to German month names without touching
    // the default.
    ASSERT_TRUE(german.ParseDateTime(L"15.03.2024 14:30", 0, kGerman));
    EXPECT_EQ(german, OleDate(2024, 3, 15, 14, 30));
    ASSERT_TRUE(german.ParseDateTime(L"1. März 2024", 0, kGerman));
    EXPECT_EQ(german, OleDate(2024, 3, 1));
}

TEST(OleDateTime, FormatPictures) {
    COleDateTime t = OleDate(2024, 3, 5, 14, 7, 9);
    // The # flag drops leading zeros. Day 065 is 31 + 29 + 5. Weeks in %U start on Sunday and in
    // %W on Monday; 2024 began on a Monday, so %W is one ahead at 10. The marker from %p appears
    // with %H too.
    struct Case {
        const wchar_t* picture;
        const wchar_t* text;
    } cases[] = {
        {L"%Y-%m-%d %H:%M:%S", L"2024-03-05 14:07:09"},
        {L"%#d/%#m/%Y %#H:%#M", L"5/3/2024 14:7"},
        {L"%A, %B %d", L"Tuesday, March 05"},
        {L"%a %b %y", L"Tue Mar 24"},
        {L"%I:%M %p", L"02:07 PM"},
        {L"%H:%M%p", L"14:07PM"},
        {L"%j|%w|%U|%W", L"065|2|09|10"},
        {L"%x %X", L"03/05/24 14:07:09"},
        {L"%c", L"03/05/24 14:07:09"},
        {L"%#x", L"Tuesday, March 5, 2024"},
        {L"100%% sure", L"100% sure"},
        {L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "picture \"" << c.picture << "\"");
        EXPECT_EQ(W(t.Format(c.picture)), std::wstring(c.text));
    }
    // The first half hour of a day reads as 12 on the 12-hour clock, and a day before day zero
    // still gives its own number.
    EXPECT_EQ(W(OleDate(1899, 12, 29, 0, 30).Format(L"%I:%M %p %d")), std::wstring(L"12:30 AM 29"));

    // Names follow the runtime's locale setting.
    _wsetlocale(LC_ALL, L"German_Germany.1252");
    EXPECT_EQ(W(t.Format(L"%A %a, %#d. %B")), std::wstring(L"Dienstag Di, 5. M\u00e4rz"));
    // The runtime locale is process-wide, so it is restored, and the next check confirms that the
    // names follow at once.
    _wsetlocale(LC_ALL, L"C");
    EXPECT_EQ(W(t.Format(L"%B")), std::wstring(L"March"));

    // Without a picture the layout comes from the locale id instead of the runtime locale. A
    // midnight time is left out, and so is the date on day zero.
    EXPECT_EQ(W(t.Format()), std::wstring(L"3/5/2024 2:07:09 PM"));
    EXPECT_EQ(W(OleDate(2024, 3, 5).Format()), std::wstring(L"3/5/2024"));
    EXPECT_EQ(W(OleDate(1899, 12, 30, 9, 5).Format()), std::wstring(L"9:05:00 AM"));
    EXPECT_EQ(W(t.Format(VAR_DATEVALUEONLY)), std::wstring(L"3/5/2024"));
    EXPECT_EQ(W(t.Format(0, kGerman)), std::wstring(L"05.03.2024 14:07:09"));
}

TEST(OleDateTimeSpan, PartsRoundToTheNearestSecond) {
    // Parts are taken after rounding to a second: 0.4 seconds short of a day counts as a full day,
    // 0.6 seconds short as 23:59:59. In a negative span each non-zero part is negative, so -1.25
    // is -1 day and -6 hours. The total in hours drops the remaining minutes and seconds.
    struct Case {
        double span;
        LONG days, hours, minutes, seconds;
        double totalHours;
    } cases[] = {
        {1.5, 1, 12, 0, 0, 36},
        {1.0 - 0.4 / 86400, 1, 0, 0, 0, 24},
        {1.0 - 0.6 / 86400, 0, 23, 59, 59, 23},
        {-1.25, -1, -6, 0, 0, -30},
        {2.0 + (3 * 3600 + 4 * 60 + 5) / 86400.0, 2, 3, 4, 5, 51},
        {0.0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "span " << c.span);
        COleDateTimeSpan s(c.span);
        EXPECT_EQ(s.GetDays(), c.days);
        EXPECT_EQ(s.GetHours(), c.hours);
        EXPECT_EQ(s.GetMinutes(), c.minutes);
        EXPECT_EQ(s.GetSeconds(), c.seconds);
        EXPECT_EQ(s.GetTotalHours(), c.totalHours);
    }
    // 86400 + 7200 + 180 + 4 seconds.
    EXPECT_EQ(COleDateTimeSpan(1, 2, 3, 4).GetTotalSeconds(), 93784.0);
    // 3615897 days is still valid and one more is not; the negative side is refused at the same
    // distance.
    EXPECT_EQ(COleDateTimeSpan(3615897.0).GetStatus(), COleDateTimeSpan::valid);
    EXPECT_EQ(COleDateTimeSpan(3615898.0).GetStatus(), COleDateTimeSpan::invalid);
    EXPECT_EQ(COleDateTimeSpan(-3615898.0).GetStatus(), COleDateTimeSpan::invalid);
    EXPECT_EQ(W(COleDateTimeSpan(1, 2, 3, 4).Format(L"%D days %H:%M:%S %%")), std::wstring(L"1 days 02:03:04 %"));
    // Beyond the limit, so the span formats as a fixed text and compares false.
    COleDateTimeSpan bad(5e6);
    EXPECT_EQ(W(bad.Format(L"%D")), std::wstring(L"Invalid DateTimeSpan"));
    EXPECT_FALSE(bad < COleDateTimeSpan(1.0));
    EXPECT_TRUE(COleDateTimeSpan(1.0) < COleDateTimeSpan(2.0));
    EXPECT_EQ((COleDateTimeSpan(1.0) - COleDateTimeSpan(0, 12, 0, 0)).m_span, 0.5);
}

TEST(OleCurrency, ValuesTextAndOverflow) {
    // Amounts are whole numbers of ten-thousandths: 12 * 10000 + 3400 = 123400.
    COleCurrency c(12, 3400);
    EXPECT_EQ(c.m_cur.int64, 123400);
    EXPECT_EQ(W(c.Format()), std::wstring(L"12.34"));
    EXPECT_EQ(W(c.Format(0, kGerman)), std::wstring(L"12,34"));
    // Both parts carry the sign: -10000 - 5000 = -15000, which is -1.5.
    EXPECT_EQ(W(COleCurrency(-1, -5000).Format()), std::wstring(L"-1.5"));

    COleCurrency p;
    ASSERT_TRUE(p.ParseCurrency(L"$1,234.56"));
    EXPECT_EQ(p.m_cur.int64, 12345600);
    // The failed parse leaves p invalid, and the last check of this test relies on that.
    EXPECT_FALSE(p.ParseCurrency(L"12 apples"));
    EXPECT_EQ(p.GetStatus(), COleCurrency::invalid);
    EXPECT_EQ(W(p.Format()), std::wstring(L"Invalid Currency"));

    EXPECT_EQ((c + c).m_cur.int64, 246800);
    EXPECT_EQ((c * 3).m_cur.int64, 370200);
    EXPECT_EQ((c / 4).m_cur.int64, 30850);
    // Dividing by zero sets the status instead of trapping.
    EXPECT_EQ((c / 0).GetStatus(), COleCurrency::invalid);
    COleCurrency huge;
    // The largest amount, so adding a single ten-thousandth must be detected as overflow and not
    // wrap to a negative value.
    huge.m_cur.int64 = INT64_MAX;
    EXPECT_EQ((huge + COleCurrency(0, 1)).GetStatus(), COleCurrency::invalid);
    EXPECT_EQ((huge * 2).GetStatus(), COleCurrency::invalid);
    EXPECT_TRUE(COleCurrency(1, 0) < COleCurrency(2, 0));
    EXPECT_FALSE(p < COleCurrency(2, 0)); // invalid operand
}

TEST(OleVariant, ArchiveBytes) {
    // A variant is stored as a two-byte type tag followed by its value, low byte first. TRUE is
    // stored as -1, so a LONG of 1 turned into VT_BOOL gives FF FF. Strings carry their length in
    // bytes and no terminator; characters are UTF-16 units, so U+1F600 takes a surrogate pair of 4
    // bytes.
    struct Case {
        COleVariant value;
        std::vector<BYTE> bytes;
    };
    COleCurrency cur;
    // The halves differ, which makes their order visible: the low half (2) comes first in a
    // variant.
    cur.m_cur.int64 = 0x0000000100000002LL;
    std::vector<Case> cases;
    cases.push_back({COleVariant(), {0x00, 0x00}});
    cases.push_back({COleVariant((LONG)0x01020304), {0x03, 0x00, 0x04, 0x03, 0x02, 0x01}});
    cases.push_back({COleVariant((short)-2), {0x02, 0x00, 0xFE, 0xFF}});
    cases.push_back({COleVariant((LONG)1, VT_BOOL), {0x0B, 0x00, 0xFF, 0xFF}});
    cases.push_back({COleVariant((BYTE)7), {0x11, 0x00, 0x07}});
    cases.push_back({COleVariant(1.0), {0x05, 0x00, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}});
    cases.push_back({COleVariant(OleDate(1899, 12, 31, 12)), {0x07, 0x00, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}});
    cases.push_back({COleVariant(cur), {0x06, 0x00, 0x02, 0, 0, 0, 0x01, 0, 0, 0}});
    cases.push_back({COleVariant(L"H\u00e9"), {0x08, 0x00, 0x04, 0, 0, 0, 0x48, 0x00, 0xE9, 0x00}});
    cases.push_back({COleVariant(L"\U0001F600"), {0x08, 0x00, 0x04, 0, 0, 0, 0x3D, 0xD8, 0x00, 0xDE}});
    cases.push_back({COleVariant(L""), {0x08, 0x00, 0, 0, 0, 0}});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "vt " << c.value.vt);
        std::vector<BYTE> bytes = Store(c.value);
        EXPECT_EQ(bytes, c.bytes);
        COleVariant back = Load(bytes);
        EXPECT_TRUE(back == c.value);
    }
}

TEST(OleVariant, ArchiveRejectsDamagedInput) {
    // A string longer than the data behind it, and an unknown type.
    EXPECT_THROW(
        {
            try {
                // The length claims 0x7FFFFFFF bytes while only 2 follow, so the reader must fail
                // on the missing data.
                Load({0x08, 0x00, 0xFF, 0xFF, 0xFF, 0x7F, 0x41, 0x00});
            } catch (CException* e) {
                e->Delete();
                // The exception is a pointer that must be released, so it is deleted here and an
                // int is thrown in its place for EXPECT_THROW to match.
                throw 1;
            }
        },
        int);
    try {
        // Tag 9 is VT_DISPATCH, an interface pointer, which has no stored form.
        Load({0x09, 0x00});
        FAIL() << "no exception";
    } catch (COleException* e) {
        EXPECT_EQ(e->m_sc, DISP_E_BADVARTYPE);
        e->Delete();
    }
}

TEST(OleVariant, DateTimeAndCurrencyArchives) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        COleDateTime bad = OleDate(2024, 2, 30);
        // The invalid date is written in full, status and value, so the objects after it keep
        // their positions.
        ar << OleDate(1899, 12, 29, 6) << bad << COleDateTimeSpan(1.5) << COleCurrency(2, 5);
        ar.Close();
    }
    // Each object takes 4 bytes of status and 8 of value.
    ASSERT_EQ(file.GetLength(), 12u + 12u + 12u + 12u);
    std::vector<BYTE> bytes((size_t)file.GetLength());
    file.SeekToBegin();
    file.Read(bytes.data(), (UINT)bytes.size());
    const BYTE first[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF4, 0xBF}; // valid, -1.25
    EXPECT_EQ(std::memcmp(bytes.data(), first, 12), 0);
    EXPECT_EQ(bytes[12], 1); // invalid status
    // 2 * 10000 + 5 = 20005 = 0x4E25. The high half comes first here, the reverse of the order
    // inside a variant.
    const BYTE money[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0x25, 0x4E, 0, 0}; // status, Hi, Lo = 20005
    EXPECT_EQ(std::memcmp(bytes.data() + 36, money, 12), 0);

    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    COleDateTime a, b;
    COleDateTimeSpan s;
    COleCurrency c;
    // The records carry no type tag, so they have to be read in the order they were written.
    ar >> a >> b >> s >> c;
    EXPECT_EQ(a, OleDate(1899, 12, 29, 6));
    EXPECT_EQ(b.GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(s.m_span, 1.5);
    EXPECT_EQ(c, COleCurrency(2, 5));
}

TEST(OleVariant, UnknownStoredStatusesReadAsInvalid) {
    // These lie outside the known statuses 0 to 2, on both sides, so a check of the upper limit
    // alone would let the negative ones through.
    for (const LONG status : std::initializer_list<LONG>{3, -2, 2037674597, INT32_MIN}) {
        SCOPED_TRACE(status);
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            // Builds the three records by hand in the stored layout: status and a double for date
            // and span, then status, high half and low half for the currency.
            ar << status << 1.5 << status << 2.5 << status << (LONG)1 << (DWORD)2;
            ar.Close();
        }
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        COleDateTime date;
        COleDateTimeSpan span;
        COleCurrency money;
        ar >> date >> span >> money;
        EXPECT_EQ(date.GetStatus(), COleDateTime::invalid);
        EXPECT_EQ(span.GetStatus(), COleDateTimeSpan::invalid);
        EXPECT_EQ(money.GetStatus(), COleCurrency::invalid);
    }
}

TEST(OleVariant, ConstructionComparisonAndChangeType) {
    COleVariant s(L"12");
    EXPECT_EQ(s.vt, VT_BSTR);
    EXPECT_TRUE(s == COleVariant(CString(L"12")));
    EXPECT_FALSE(s == COleVariant(L"13"));
    // The second argument sets the type tag, so one LONG constructor serves several types.
    EXPECT_EQ(COleVariant((LONG)5, VT_ERROR).vt, VT_ERROR);
    EXPECT_EQ(COleVariant(true).boolVal, VARIANT_TRUE);
    // A span has no variant type of its own and is kept as a plain number of days.
    EXPECT_EQ(COleVariant(COleDateTimeSpan(2.0)).vt, VT_R8);

    // Converts in place: the same variant changes its type and value.
    s.ChangeType(VT_I4);
    EXPECT_EQ(s.vt, VT_I4);
    EXPECT_EQ(s.lVal, 12);

    COleVariant word(L"twelve");
    try {
        word.ChangeType(VT_I4);
        FAIL() << "no exception";
    } catch (COleException* e) {
        EXPECT_EQ(e->m_sc, DISP_E_TYPEMISMATCH);
        e->Delete();
    }
    // The failed conversion left the variant untouched, so it still owns its string.
    EXPECT_EQ(word.vt, VT_BSTR);

    // Detach hands the string over and leaves the source empty, and Attach does the same in turn.
    // At each step one variant owns the string, so it is freed only once.
    VARIANT raw = word.Detach();
    EXPECT_EQ(word.vt, VT_EMPTY);
    COleVariant again;
    again.Attach(raw);
    EXPECT_EQ(raw.vt, VT_EMPTY);
    EXPECT_STREQ(again.bstrVal, L"twelve");
}

TEST(OleDateTime, MapKeysMatchByDateEquality) {
    CMap<COleDateTime, const COleDateTime&, int, int> map;
    // Sized before the first insert. 40 entries in 17 buckets must collide, so lookups depend on
    // equality and not on the hash alone.
    map.InitHashTable(17);
    // The keys come from addition but are looked up by dates built from fields, so both ways must
    // give equal dates and hashes. 1 January plus 10 days is the 11th, stored under 10.
    for (int d = 1; d <= 40; ++d) map[OleDate(2024, 1, 1) + COleDateTimeSpan((double)d)] = d;
    int v = 0;
    ASSERT_TRUE(map.Lookup(OleDate(2024, 1, 11), v));
    EXPECT_EQ(v, 10);
    EXPECT_FALSE(map.Lookup(OleDate(2024, 1, 11, 0, 0, 1), v));
    // The hash uses the whole day number only, so 13:00 on day 45302 hashes like its midnight.
    // Times of one day share a bucket and are told apart by equality, as the lookup one second off
    // shows.
    EXPECT_EQ(HashKey<const COleDateTime&>(OleDate(2024, 1, 11, 13)), HashKey<double>(45302.0));
    // Invalid dates never equal anything, themselves included.
    COleDateTime bad = OleDate(2024, 2, 30);
    map[bad] = 99;
    EXPECT_FALSE(map.Lookup(bad, v));
    // A stored value that is not a number hashes as 0 (under the sanitizers
    // the conversion itself would be the fault).
    COleDateTime notANumber;
    notANumber.m_dt = std::nan("");
    EXPECT_EQ(HashKey<const COleDateTime&>(notANumber), HashKey<double>(0.0));
    EXPECT_FALSE(map.Lookup(notANumber, v));
}
