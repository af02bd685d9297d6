/*
 * Date, time and locale helpers used by the planner's views and printers. The locale functions
 * read the user's settings at each call and keep nothing. The date functions pass failure on
 * through the COleDateTime status, and FormatTime answers an invalid date with an empty text. Day
 * arithmetic allows for the rounding of dates stored as fractions of days.
 */
#include "ui/planner/RuzaPlannerTime.h"

#include "gdi/afxgdi.h"

#include <cmath>

namespace {
// Reads a short locale text; a failed read gives an empty string. cch counts the terminating zero
// and must be at least 1, and values above the buffer size are cut to 16.
CString RuzaPlannerTimeLocale(LCTYPE type, int cch) {
    WCHAR buffer[16] = {};
    if (cch > 16) cch = 16;
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, cch) == 0) return CString();
    buffer[cch - 1] = 0;
    return CString(buffer);
}

BOOL RuzaPlannerTimeLocaleFlag(LCTYPE type) {
    CString text = RuzaPlannerTimeLocale(type, 10);
    return !text.IsEmpty() && text[0] == L'1';
}

// A locale text copied literally into a picture.
CString RuzaPlannerTimeQuoted(const CString& text) { return _T("'") + text + _T("'"); }
}  // namespace

int TimeDeltaToMinutes(int setting) {
    static const int kMinutes[] = {60, 30, 20, 15, 10, 6, 5, 4, 3, 2, 1};
    // An index outside the table falls back to 60 minutes; index 3, for example, gives 15.
    if (setting < 0 || setting >= (int)(sizeof kMinutes / sizeof kMinutes[0])) return 60;
    return kMinutes[setting];
}

COleDateTime GetWeekStart(const COleDateTime& date, int nFirstDay) {
    // The second addition and remainder keep the result from 0 to 6 for negative differences as
    // well. Sunday (1) in a week from Monday (2) gives -1, hence 6 days back. The time of day is
    // kept.
    const int k = ((date.GetDayOfWeek() - nFirstDay) % 7 + 7) % 7;
    return date - COleDateTimeSpan((LONG)k, 0, 0, 0);
}

BOOL IsLocale24Hour() { return RuzaPlannerTimeLocaleFlag(LOCALE_ITIME); }

CString GetLocaleTimeDesignator(BOOL bAM) { return RuzaPlannerTimeLocale(bAM ? LOCALE_S1159 : LOCALE_S2359, 10); }

CString GetLocaleTimeSeparator() { return RuzaPlannerTimeLocale(LOCALE_STIME, 10); }

// The setting is 1 for day-month-year. Month-first and year-first locales both answer FALSE, and
// the callers then write the month before the day.
BOOL IsLocaleDayFirst() { return RuzaPlannerTimeLocaleFlag(LOCALE_IDATE); }

CString GetLocaleDateSeparator() { return RuzaPlannerTimeLocale(LOCALE_SDATE, 10); }

BOOL IsLocaleDayLeadingZero() { return RuzaPlannerTimeLocaleFlag(LOCALE_IDAYLZERO); }

// Halves go upwards: 2.5 becomes 3 and -2.5 becomes -2.
int RoundToInt(double x) { return (int)std::floor(x + 0.5); }

// Compares year and day of the year, ignoring the time. Dates that cannot be converted count as
// -1, so two of them compare as equal.
BOOL IsOneDay(const COleDateTime& a, const COleDateTime& b) {
    UDATE ua = {}, ub = {};
    const int dayA = SUCCEEDED(VarUdateFromDate(a.m_dt, 0, &ua)) ? ua.wDayOfYear : -1;
    const int dayB = SUCCEEDED(VarUdateFromDate(b.m_dt, 0, &ub)) ? ub.wDayOfYear : -1;
    const int yearA = dayA >= 0 ? ua.st.wYear : -1;
    const int yearB = dayB >= 0 ? ub.st.wYear : -1;
    return yearA == yearB && dayA == dayB;
}

CString FormatTime(const COleDateTime& time, DWORD dwFlags, BOOL bLocaleDefault) {
    if (time.GetStatus() != COleDateTime::valid) return CString();
    SYSTEMTIME st = {};
    if (!VariantTimeToSystemTime(time.m_dt, &st)) return CString();
    WCHAR buffer[260] = {};
    // The locale's own time format applies here; below, the picture is put together by hand.
    if (bLocaleDefault) {
        if (GetTimeFormatW(LOCALE_USER_DEFAULT, dwFlags, &st, NULL, buffer, 260) == 0) return CString();
        return CString(buffer);
    }
    const BOOL b24 = (dwFlags & TIME_FORCE24HOURFORMAT) != 0 || IsLocale24Hour();
    CString picture = b24 ? _T("H") : _T("h");
    // Doubling the letter asks for a leading zero, as in HH or hh.
    if (RuzaPlannerTimeLocaleFlag(LOCALE_ITLZERO)) picture += picture;
    const CString separator = RuzaPlannerTimeQuoted(RuzaPlannerTimeLocale(LOCALE_STIME, 10));
    if ((dwFlags & TIME_NOMINUTESORSECONDS) == 0) {
        picture += separator + _T("mm");
        if ((dwFlags & TIME_NOSECONDS) == 0) picture += separator + _T("ss");
    }
    if (!b24) {
        const CString marker = RuzaPlannerTimeQuoted(GetLocaleTimeDesignator(st.wHour < 12));
        const CString position = RuzaPlannerTimeLocale(LOCALE_ITIMEMARKPOSN, 10);
        // Position 0 puts the AM/PM text behind the time and 1 in front, without a space. 14:05
        // without seconds, in a 12-hour locale with a colon, becomes 2:05PM.
        if (!position.IsEmpty() && position[0] == L'0') picture += marker;
        else if (!position.IsEmpty() && position[0] == L'1') picture = marker + picture;
    }
    if (GetTimeFormatW(LOCALE_USER_DEFAULT, dwFlags, &st, picture, buffer, 260) == 0) return CString();
    return CString(buffer);
}

COleDateTime RuzaPlannerMakeDate(int year, int month, int day) {
    COleDateTime date;
    // A nonzero result means that there is no such date; the status tells the caller.
    if (date.SetDate(year, month, day) != 0) date.SetStatus(COleDateTime::invalid);
    return date;
}

COleDateTime RuzaPlannerDateOnly(const COleDateTime& date) {
    if (date.GetStatus() != COleDateTime::valid) {
        COleDateTime bad;
        bad.SetStatus(COleDateTime::invalid);
        return bad;
    }
    return RuzaPlannerMakeDate(date.GetYear(), date.GetMonth(), date.GetDay());
}

// Drops the fraction of a span after moving it half a second away from zero. A span a hair below 7
// because of rounding counts as 7, while 6 days 23:59:59 stays 6. Negative spans are cut towards
// zero.
long long RuzaPlannerWholeDays(double span) {
    const double kHalfSecond = 0.5 / 86400.0;
    return (long long)(span + (span < 0 ? -kHalfSecond : kHalfSecond));
}

CString RuzaPlannerTimeReading(CDC* pDC, const CString& time) {
    if (pDC == NULL || (pDC->GetLayout() & LAYOUT_RTL) == 0 || time.IsEmpty()) return time;
    // On a right-to-left device context a left-to-right mark goes in front, so that the parts of
    // the time keep their order.
    return CString(L"\x200E") + time;
}
