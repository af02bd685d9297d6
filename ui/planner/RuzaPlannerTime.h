// The planner's date and time helpers: time-scale minutes, week starts,
// the user's locale settings for times and dates, rounding, the same-day
// test and the locale's time of day as text. Locale values are read afresh
// on every call.
#pragma once

#include "core/oledate.h"

class CDC;

// Minutes per row of a time-scale setting: 0..10 give 60, 30, 20, 15, 10,
// 6, 5, 4, 3, 2, 1; anything else 60.
int TimeDeltaToMinutes(int setting);
// date moved back to the nearest day (the same day included) whose day of
// week (1 Sunday .. 7 Saturday) is nFirstDay; the time of day stays.
COleDateTime GetWeekStart(const COleDateTime& date, int nFirstDay);

BOOL IsLocale24Hour();
CString GetLocaleTimeDesignator(BOOL bAM);
CString GetLocaleTimeSeparator();
BOOL IsLocaleDayFirst();
CString GetLocaleDateSeparator();
BOOL IsLocaleDayLeadingZero();

// The nearest integer, halves upwards: floor(x + 0.5).
int RoundToInt(double x);
// Same calendar day: equal years and equal days of the year (a date that
// does not convert counts as day -1).
BOOL IsOneDay(const COleDateTime& a, const COleDateTime& b);

// The time of day in the user's locale. dwFlags are the time-format flags
// (TIME_NOMINUTESORSECONDS, TIME_NOSECONDS, TIME_FORCE24HOURFORMAT); with
// bLocaleDefault the locale's own picture is used, otherwise one is built
// from its clock, leading-zero, separator and marker settings. Empty for a
// date that is not valid.
CString FormatTime(const COleDateTime& time, DWORD dwFlags, BOOL bLocaleDefault);

// A time-bar label ("12 am") as it reads on a DC: laid out right to left,
// the DC reads its text right to left, which would turn the number and the
// marker round; a left-to-right mark ahead keeps them in their order.
// Unchanged otherwise.
CString RuzaPlannerTimeReading(CDC* pDC, const CString& time);

// Our own helpers for the planner's date arithmetic.
// The date (00:00:00) of y-m-d; the invalid status when there is none.
COleDateTime RuzaPlannerMakeDate(int year, int month, int day);
// The date of a date-time at 00:00:00 (invalid when it does not convert).
COleDateTime RuzaPlannerDateOnly(const COleDateTime& date);
// Whole days of a span: half a second away from zero added, truncated.
long long RuzaPlannerWholeDays(double span);
