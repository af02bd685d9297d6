/*
 * Provides the Win32 clock, FILETIME, SYSTEMTIME and time zone calls, plus parts of CTime and
 * CTimeSpan, on top of the POSIX time functions. Conversions between the two Win32 structures go
 * through 64-bit ticks of 100 ns since 1601, with whole days as the step between ticks and
 * calendar fields. The current time comes from TavNowMilliseconds, which reads either the system
 * clock or a settable now kept in one mutex-guarded state. Local time relies on the C library,
 * with tzset called first so that the present zone setting applies. CTime holds seconds since 1970
 * and formats itself by filling a struct tm for TavFormatTm.
 */
#include "core/datetime.h"
#include "core/nowchanged.h"

#include "core/sync.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <time.h>
#include <vector>

namespace {

constexpr int64_t kEpochDiff = 11644473600LL;  // seconds 1601-01-01 .. 1970-01-01
constexpr int64_t kTicksPerSecond = 10000000LL;
constexpr int64_t kTicksPerDay = 864000000000LL;

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, so January and February belong to the year before and a leap
    // day comes last, where it shifts no other month.
    y -= m <= 2;
    // Division truncates towards zero, so negative years are moved down first: y = -1 gives -400 /
    // 400 = era -1, which keeps yoe within 0..399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = (unsigned)(y - era * 400);
    // Day of the March-based year, from 0. For 1 January the month index is 10, giving (153 * 10 +
    // 2) / 5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years, and 719468 moves day 0 to 1970-01-01: that date
    // has era 4 and doe 135080, and 584388 + 135080 - 719468 = 0.
    return era * 146097 + (int64_t)doe - 719468;
}

void CivilFromDays(int64_t z, int& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = (unsigned)(z - era * 146097);
    // Takes the leap days out of doe before dividing by 365, so the last day of a leap year does
    // not spill into the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = (int64_t)yoe + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month index from March = 0. Day 306 gives (5 * 306 + 2) / 153 = 10, which becomes month 1,
    // and the day works out as 306 - 306 + 1 = 1.
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = (int)(yy + (m <= 2));
}

// 1970-01-01 was a Thursday, hence the + 4. The remainder can be negative before 1970: day -5
// gives -1, which becomes 6, a Saturday.
int WeekdayFromDays(int64_t days) {  // 0 = Sunday
    int64_t w = (days + 4) % 7;
    return (int)(w < 0 ? w + 7 : w);
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// m must be 1..12, since it indexes the table directly; callers check the month first.
int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

uint64_t Ticks(const FILETIME& ft) { return ((uint64_t)ft.dwHighDateTime << 32) | ft.dwLowDateTime; }
FILETIME FromTicks(uint64_t t) {
    FILETIME ft;
    ft.dwLowDateTime = (DWORD)t;
    ft.dwHighDateTime = (DWORD)(t >> 32);
    return ft;
}

// Ticks since 1601 of a valid SYSTEMTIME (fields as a plain date and time).
bool TicksFromSystemTime(const SYSTEMTIME& st, int64_t& ticks) {
    // The order matters: the month is checked before DaysInMonth uses it as an index. The upper
    // year keeps the tick count within int64_t. wDayOfWeek is not looked at, and ticks is left
    // alone on failure.
    if (st.wYear < 1601 || st.wYear > 30827 || st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1 ||
        st.wDay > DaysInMonth(st.wYear, st.wMonth) || st.wHour > 23 || st.wMinute > 59 || st.wSecond > 59 ||
        st.wMilliseconds > 999)
        return false;
    int64_t days = DaysFromCivil(st.wYear, st.wMonth, st.wDay) + kEpochDiff / 86400;
    ticks = days * kTicksPerDay + ((int64_t)st.wHour * 3600 + st.wMinute * 60 + st.wSecond) * kTicksPerSecond +
            (int64_t)st.wMilliseconds * 10000;
    return true;
}

// Expects ticks >= 0, as a negative remainder would give negative hours. Anything finer than a
// millisecond is cut off.
void SystemTimeFromTicks(int64_t ticks, SYSTEMTIME& st) {
    int64_t days = ticks / kTicksPerDay;
    int64_t rest = ticks % kTicksPerDay;
    int y;
    unsigned m, d;
    int64_t unixDays = days - kEpochDiff / 86400;
    CivilFromDays(unixDays, y, m, d);
    st.wYear = (WORD)y;
    st.wMonth = (WORD)m;
    st.wDay = (WORD)d;
    st.wDayOfWeek = (WORD)WeekdayFromDays(unixDays);
    int64_t secs = rest / kTicksPerSecond;
    st.wHour = (WORD)(secs / 3600);
    st.wMinute = (WORD)(secs / 60 % 60);
    st.wSecond = (WORD)(secs % 60);
    st.wMilliseconds = (WORD)(rest % kTicksPerSecond / 10000);
}

void SystemTimeFromTm(const struct tm& tm, int ms, SYSTEMTIME& st) {
    st.wYear = (WORD)(tm.tm_year + 1900);
    st.wMonth = (WORD)(tm.tm_mon + 1);
    st.wDay = (WORD)tm.tm_mday;
    st.wDayOfWeek = (WORD)tm.tm_wday;
    st.wHour = (WORD)tm.tm_hour;
    st.wMinute = (WORD)tm.tm_min;
    // A struct tm may hold second 60 for a leap second, which TicksFromSystemTime would refuse, so
    // it is held at 59.
    st.wSecond = (WORD)(tm.tm_sec > 59 ? 59 : tm.tm_sec);
    st.wMilliseconds = (WORD)ms;
}

// Seconds east of UTC in force at this moment by the system clock; a now set through TavSetNow
// does not affect it.
long CurrentOffsetSeconds() {
    tzset();
    time_t now = time(nullptr);
    struct tm lt;
    localtime_r(&now, &lt);
    return lt.tm_gmtoff;
}

}  // namespace

// Moments before 1601 become 0, because a FILETIME is unsigned. The nanoseconds may be negative
// and are simply added, so -1 s with -500000000 ns means 1.5 s before 1970.
FILETIME TavFileTimeFromUnix(int64_t seconds, long nanoseconds) {
    int64_t t = (seconds + kEpochDiff) * kTicksPerSecond + nanoseconds / 100;
    return FromTicks(t < 0 ? 0 : (uint64_t)t);
}

// Fractions count forward from the returned second, also before 1970, because ticks start in 1601.
// The pointer may be null when the fraction is not wanted.
int64_t TavUnixFromFileTime(const FILETIME& ft, long* nanoseconds) {
    int64_t t = (int64_t)Ticks(ft);
    if (nanoseconds) *nanoseconds = (long)(t % kTicksPerSecond) * 100;
    return t / kTicksPerSecond - kEpochDiff;
}

// ---------------------------------------------------------------- the settable now
namespace {
// While fixed is true, the time is baseMs plus the ticks elapsed since baseTick, so a set now
// keeps running. The three values belong together and are read and written under lock.
struct NowState {
    std::mutex lock;
    bool fixed = false;
    int64_t baseMs = 0;         // milliseconds since 1970 UTC when it was set
    ULONGLONG baseTick = 0;     // the tick count then
};
// A function-local static is built on first use, so the state is ready even when a static
// initialiser elsewhere asks for the time.
NowState& Now() {
    static NowState s;
    return s;
}

// Constant-initialised: set by the window system at start-up.
std::atomic<TAVNOWCHANGEDPROC> g_nowChanged{nullptr};

// The pointer is loaded once, so the null test and the call see the same value even if another
// thread replaces the handler in between.
void NowChanged() {
    if (TAVNOWCHANGEDPROC proc = g_nowChanged.load()) proc();
}
}  // namespace

void TavSetNowChangedHandler(TAVNOWCHANGEDPROC proc) { g_nowChanged.store(proc); }

// After TavSetNow(1000), a call to TavNowMilliseconds 2500 ms later returns 1000000 + 2500 =
// 1002500.
void TavSetNow(int64_t unixSeconds) {
    {
        NowState& s = Now();
        std::lock_guard<std::mutex> g(s.lock);
        s.fixed = true;
        s.baseMs = unixSeconds * 1000;
        s.baseTick = GetTickCount64();
    }
    // Called after the inner block has released the lock: the mutex is not recursive, so a handler
    // that asks for the time would otherwise deadlock.
    NowChanged();
}

// Sets the now from a local wall-clock time. On failure the present now stays as it is and the
// handler is not called. Milliseconds are ignored.
BOOL TavSetLocalNow(const SYSTEMTIME& local) {
    if (local.wYear < 1601 || local.wYear > 30827 || local.wMonth < 1 || local.wMonth > 12 || local.wDay < 1 ||
        local.wDay > 31 || local.wHour > 23 || local.wMinute > 59 || local.wSecond > 59) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    tzset();
    struct tm tmv {};
    tmv.tm_year = local.wYear - 1900;
    tmv.tm_mon = local.wMonth - 1;
    tmv.tm_mday = local.wDay;
    tmv.tm_hour = local.wHour;
    tmv.tm_min = local.wMinute;
    tmv.tm_sec = local.wSecond;
    // A negative value leaves it to mktime to work out whether daylight time applies at that date.
    tmv.tm_isdst = -1;
    const time_t t = mktime(&tmv);
    // mktime normalises 31 April to 1 May: refuse such a day.
    if (t == (time_t)-1 || tmv.tm_mday != local.wDay || tmv.tm_mon != local.wMonth - 1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    TavSetNow((int64_t)t);
    return TRUE;
}

// Goes back to the system clock. The base values may stay behind, since they are read just while
// fixed is true.
void TavClearNow() {
    {
        NowState& s = Now();
        std::lock_guard<std::mutex> g(s.lock);
        s.fixed = false;
    }
    NowChanged();
}

// The common source of the current time for GetSystemTimeAsFileTime, GetLocalTime and TavNowTime.
// It takes the lock, so it must not be called while holding it.
int64_t TavNowMilliseconds() {
    {
        NowState& s = Now();
        std::lock_guard<std::mutex> g(s.lock);
        if (s.fixed) return s.baseMs + (int64_t)(GetTickCount64() - s.baseTick);
    }
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return (int64_t)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

time_t TavNowTime() {
    const int64_t ms = TavNowMilliseconds();
    // Rounds down rather than towards zero, so times before 1970 land in the right second: -1500
    // ms gives -((1500 + 999) / 1000) = -2.
    return (time_t)(ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000));
}

// Goes through the file time, so both calls share the settable now and the same rounding. A null
// pointer is ignored.
void GetSystemTime(LPSYSTEMTIME st) {
    if (!st) return;
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    SystemTimeFromTicks((int64_t)Ticks(ft), *st);
}

void GetLocalTime(LPSYSTEMTIME st) {
    if (!st) return;
    tzset();
    const int64_t ms = TavNowMilliseconds();
    const time_t seconds = (time_t)(ms / 1000);
    struct tm lt;
    localtime_r(&seconds, &lt);
    SystemTimeFromTm(lt, (int)(ms % 1000), *st);
}

// For a now before 1970 both the quotient and the remainder are negative, and TavFileTimeFromUnix
// adds them up correctly.
void GetSystemTimeAsFileTime(LPFILETIME ft) {
    if (!ft) return;
    const int64_t ms = TavNowMilliseconds();
    *ft = TavFileTimeFromUnix(ms / 1000, (long)(ms % 1000) * 1000000);
}

// Setting the machine's clock is refused whatever the argument; TavSetLocalNow changes the now for
// this program instead.
BOOL SetLocalTime(const SYSTEMTIME*) {
    SetLastError(ERROR_PRIVILEGE_NOT_HELD);
    return FALSE;
}

BOOL SetSystemTime(const SYSTEMTIME*) {
    SetLastError(ERROR_PRIVILEGE_NOT_HELD);
    return FALSE;
}

BOOL FileTimeToSystemTime(const FILETIME* ft, LPSYSTEMTIME st) {
    // The pointers are tested before Ticks reads through them. A value with the top bit set is
    // refused, as it would count as negative in the signed arithmetic.
    if (!ft || !st || (int64_t)Ticks(*ft) < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    SystemTimeFromTicks((int64_t)Ticks(*ft), *st);
    return TRUE;
}

// The inverse of FileTimeToSystemTime down to the millisecond. The output is written just on
// success.
BOOL SystemTimeToFileTime(const SYSTEMTIME* st, LPFILETIME ft) {
    int64_t ticks;
    if (!st || !ft || !TicksFromSystemTime(*st, ticks)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *ft = FromTicks((uint64_t)ticks);
    return TRUE;
}

namespace {
// *to = *from moved by `sign` times the current offset from UTC, no earlier than 0.
BOOL ShiftByOffset(const FILETIME* from, LPFILETIME to, int sign) {
    if (!from || !to) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Uses today's offset for whatever date is passed, so a summer file time converted in winter
    // moves by the winter offset. With an offset of 3600 s the shift is 36000000000 ticks. The sum
    // is complete before *to is written, so both pointers may be the same.
    int64_t t = (int64_t)Ticks(*from) + sign * (int64_t)CurrentOffsetSeconds() * kTicksPerSecond;
    *to = FromTicks(t < 0 ? 0 : (uint64_t)t);
    return TRUE;
}
}  // namespace

BOOL FileTimeToLocalFileTime(const FILETIME* ft, LPFILETIME local) { return ShiftByOffset(ft, local, 1); }

BOOL LocalFileTimeToFileTime(const FILETIME* local, LPFILETIME ft) { return ShiftByOffset(local, ft, -1); }

// Compares the full 64 bits as unsigned numbers. Neither pointer may be null.
LONG CompareFileTime(const FILETIME* a, const FILETIME* b) {
    uint64_t x = Ticks(*a), y = Ticks(*b);
    return x < y ? -1 : x > y ? 1 : 0;
}

// ---------------------------------------------------------------- time zone
namespace {

// Ticks (local) of a transition rule in a year, or -1 when it has none.
int64_t RuleLocalTicks(const SYSTEMTIME& rule, int year) {
    if (rule.wMonth < 1 || rule.wMonth > 12) return -1;
    SYSTEMTIME st{};
    st.wYear = (WORD)year;
    st.wMonth = rule.wMonth;
    st.wHour = rule.wHour;
    st.wMinute = rule.wMinute;
    st.wSecond = rule.wSecond;
    st.wMilliseconds = rule.wMilliseconds;
    // A rule with a year is a fixed date valid in that year alone; with year 0 it recurs, and wDay
    // then means which occurrence of wDayOfWeek in the month.
    if (rule.wYear != 0) {
        if (rule.wYear != year) return -1;
        st.wDay = rule.wDay;
    } else {
        int first = WeekdayFromDays(DaysFromCivil(year, rule.wMonth, 1));
        // First matching weekday, then whole weeks on; 5 means the last one. The fifth Sunday of
        // October 2024, whose 1st is a Tuesday, gives 1 + 5 + 28 = 34, and the loop takes it back
        // to 27.
        int day = 1 + ((int)rule.wDayOfWeek - first + 7) % 7 + 7 * ((rule.wDay < 1 ? 1 : rule.wDay) - 1);
        while (day > DaysInMonth(year, rule.wMonth)) day -= 7;
        st.wDay = (WORD)day;
    }
    // Hour 24 would fail the check in TicksFromSystemTime and make the rule count as absent.
    if (st.wHour > 23) st.wHour = 23;
    int64_t ticks;
    if (!TicksFromSystemTime(st, ticks)) return -1;
    return ticks;
}

// One switch between standard and daylight time; when is the first UTC second of the new state.
struct Transition {
    time_t when;
    bool toDaylight;
};

// Turns a moment into a recurring "nth weekday of the month" rule. The offset must be the one in
// force before the change, as such rules are written in the wall time being left.
SYSTEMTIME RuleFromLocal(time_t utc, long offset) {
    SYSTEMTIME st{};
    int64_t local = (int64_t)utc + offset;
    // Rounds down, so secs stays within 0..86399 for moments before 1970 too.
    int64_t days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
    int64_t secs = local - days * 86400;
    int y;
    unsigned m, d;
    CivilFromDays(days, y, m, d);
    st.wYear = 0;
    st.wMonth = (WORD)m;
    st.wDayOfWeek = (WORD)WeekdayFromDays(days);
    // If a week later falls outside the month, this is the last such weekday: 27 October gives 34
    // > 31, so 5. For 10 March, 17 fits, so it is (10 - 1) / 7 + 1 = 2.
    st.wDay = (WORD)((d + 7 > (unsigned)DaysInMonth(y, (int)m)) ? 5 : (d - 1) / 7 + 1);  // 5: the last
    st.wHour = (WORD)(secs / 3600);
    st.wMinute = (WORD)(secs / 60 % 60);
    st.wSecond = (WORD)(secs % 60);
    return st;
}

// Writes at most 31 characters and a terminator, so out needs room for 32. A null name gives an
// empty string. The unsigned char cast keeps bytes above 127 from turning into huge wide
// characters.
void CopyName(WCHAR* out, const char* name) {
    size_t i = 0;
    for (; name && name[i] && i < 31; ++i) out[i] = (WCHAR)(unsigned char)name[i];
    out[i] = 0;
}

}  // namespace

// Win32 wants the rules for changing over, but the C library just answers for single moments. So
// the current year is sampled day by day, and each change of tm_isdst is then narrowed down to its
// second.
DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION tzi) {
    if (!tzi) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return TIME_ZONE_ID_INVALID;
    }
    std::memset(tzi, 0, sizeof *tzi);
    tzset();
    time_t now = time(nullptr);
    struct tm lt;
    localtime_r(&now, &lt);
    int year = lt.tm_year + 1900;
    time_t start = (time_t)(DaysFromCivil(year, 1, 1) * 86400);
    struct tm prev;
    localtime_r(&start, &prev);
    // Where the year opens in daylight time, as in the southern hemisphere, the standard offset is
    // still unknown and is picked up later in the scan.
    long stdOffset = prev.tm_isdst > 0 ? 0 : prev.tm_gmtoff, dstOffset = 0;
    bool haveStd = prev.tm_isdst <= 0, haveDst = prev.tm_isdst > 0;
    if (haveDst) dstOffset = prev.tm_gmtoff;
    std::vector<Transition> found;
    int days = IsLeap(year) ? 366 : 365;
    for (int d = 1; d <= days; ++d) {
        time_t t = start + (time_t)d * 86400;
        struct tm cur;
        localtime_r(&t, &cur);
        if ((cur.tm_isdst > 0) != (prev.tm_isdst > 0)) {
            time_t lo = t - 86400, hi = t;  // the change lies in (lo, hi]
            // Throughout the halving, lo is in the old state and hi in the new one, so hi ends as
            // the first second after the change. A day takes about 17 steps.
            while (hi - lo > 1) {
                time_t mid = lo + (hi - lo) / 2;
                struct tm mt;
                localtime_r(&mid, &mt);
                if ((mt.tm_isdst > 0) == (prev.tm_isdst > 0)) lo = mid;
                else hi = mid;
            }
            found.push_back({hi, cur.tm_isdst > 0});
        }
        if (cur.tm_isdst > 0) {
            dstOffset = cur.tm_gmtoff;
            haveDst = true;
        } else if (!haveStd) {
            stdOffset = cur.tm_gmtoff;
            haveStd = true;
        }
        prev = cur;
    }
    // Daylight time all year round: the current offset stands in as the bias.
    if (!haveStd) stdOffset = lt.tm_gmtoff;
    // Win32 counts the bias in minutes from local time to UTC, the opposite sign of tm_gmtoff:
    // 3600 becomes -60.
    tzi->Bias = (LONG)(-stdOffset / 60);
    CopyName(tzi->StandardName, tzname[0]);
    CopyName(tzi->DaylightName, tzname[1]);
    // Without a changeover both dates stay zeroed by the memset, and month 0 is what marks a zone
    // with no rules.
    if (!haveDst || found.empty()) return TIME_ZONE_ID_UNKNOWN;
    // Relative to Bias, not to UTC: offsets of 3600 and 7200 give -60. StandardBias stays 0.
    tzi->DaylightBias = (LONG)(-(dstOffset - stdOffset) / 60);
    for (const auto& t : found) {
        // Each rule is stated in the offset that applied just before it: daylight time starts on
        // the standard clock and ends on the daylight clock.
        if (t.toDaylight) tzi->DaylightDate = RuleFromLocal(t.when, stdOffset);
        else tzi->StandardDate = RuleFromLocal(t.when, dstOffset);
    }
    return lt.tm_isdst > 0 ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
}

BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* tzi, const SYSTEMTIME* utc, LPSYSTEMTIME local) {
    int64_t ticks;
    if (!utc || !local || !TicksFromSystemTime(*utc, ticks)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A null zone means the system's own, which the C library converts with its full zone data.
    // Milliseconds are copied across because struct tm has none.
    if (!tzi) {
        tzset();
        time_t t = (time_t)(ticks / kTicksPerSecond - kEpochDiff);
        struct tm lt;
        if (!localtime_r(&t, &lt)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        SystemTimeFromTm(lt, utc->wMilliseconds, *local);
        return TRUE;
    }
    const int64_t perMinute = 60 * kTicksPerSecond;
    int64_t bias = tzi->Bias + tzi->StandardBias;
    int64_t startLocal = RuleLocalTicks(tzi->DaylightDate, utc->wYear);
    int64_t endLocal = RuleLocalTicks(tzi->StandardDate, utc->wYear);
    if (tzi->DaylightDate.wMonth != 0 && startLocal >= 0 && endLocal >= 0) {
        // Brings both changeovers to UTC, each with the bias in force before it. With Bias -60 and
        // DaylightBias -60, a start at 02:00 and an end at 03:00 local both become 01:00 UTC.
        int64_t start = startLocal + (tzi->Bias + tzi->StandardBias) * perMinute;
        int64_t end = endLocal + (tzi->Bias + tzi->DaylightBias) * perMinute;
        // When the start comes after the end, daylight time spans the new year: with October to
        // April, a January moment matches through ticks < end.
        bool daylight = start < end ? (ticks >= start && ticks < end) : (ticks >= start || ticks < end);
        if (daylight) bias = tzi->Bias + tzi->DaylightBias;
    }
    int64_t t = ticks - bias * perMinute;
    // The local time can fall before 1601 in zones west of UTC, which SYSTEMTIME cannot express
    // here.
    if (t < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    SystemTimeFromTicks(t, *local);
    return TRUE;
}

// ---------------------------------------------------------------- formatting
std::wstring TavFormatTm(const wchar_t* format, const struct tm& tm) {
    static const wchar_t* const kDays[] = {L"Sunday", L"Monday", L"Tuesday", L"Wednesday",
                                           L"Thursday", L"Friday", L"Saturday"};
    static const wchar_t* const kMonths[] = {L"January", L"February", L"March", L"April", L"May", L"June",
                                             L"July", L"August", L"September", L"October", L"November",
                                             L"December"};
    std::wstring out;
    if (!format) return out;
    auto num = [&](long value, int width, bool trim) {
        wchar_t buf[32];
        if (trim) std::swprintf(buf, 32, L"%ld", value);
        else std::swprintf(buf, 32, L"%0*ld", width, value);
        out += buf;
    };
    // An out-of-range weekday or month falls back to 0, so the name tables are not read past their
    // ends.
    int wday = tm.tm_wday < 0 || tm.tm_wday > 6 ? 0 : tm.tm_wday;
    int mon = tm.tm_mon < 0 || tm.tm_mon > 11 ? 0 : tm.tm_mon;
    int hour12 = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    for (const wchar_t* p = format; *p; ++p) {
        if (*p != L'%') {
            out += *p;
            continue;
        }
        ++p;
        bool alt = false;
        if (*p == L'#') {
            alt = true;
            ++p;
        }
        switch (*p) {
        // The format ended in a lone percent sign. Returning here matters, because the loop's ++p
        // would step past the terminator.
        case 0: return out;
        case L'a': out.append(kDays[wday], 3); break;
        case L'A': out += kDays[wday]; break;
        case L'b':
        case L'h': out.append(kMonths[mon], 3); break;
        case L'B': out += kMonths[mon]; break;
        case L'c':
            if (alt) {
                // The recursion ends after one level, as these inner formats contain none of the
                // codes that call TavFormatTm again.
                out += TavFormatTm(L"%A, %B %#d, %Y, %H:%M:%S", tm);
            } else {
                out += TavFormatTm(L"%m/%d/%y %H:%M:%S", tm);
            }
            break;
        case L'x': out += TavFormatTm(alt ? L"%A, %B %#d, %Y" : L"%m/%d/%y", tm); break;
        case L'X': out += TavFormatTm(L"%H:%M:%S", tm); break;
        case L'd': num(tm.tm_mday, 2, alt); break;
        case L'e': {
            wchar_t buf[8];
            std::swprintf(buf, 8, alt ? L"%d" : L"%2d", tm.tm_mday);
            out += buf;
            break;
        }
        case L'H': num(tm.tm_hour, 2, alt); break;
        case L'I': num(hour12, 2, alt); break;
        case L'j': num(tm.tm_yday + 1, 3, alt); break;
        case L'm': num(tm.tm_mon + 1, 2, alt); break;
        case L'M': num(tm.tm_min, 2, alt); break;
        case L'p': out += tm.tm_hour < 12 ? L"AM" : L"PM"; break;
        case L'S': num(tm.tm_sec, 2, alt); break;
        // Weeks start on Sunday, and days before the first one are week 0: 1 January gives (0 + 7
        // - 0) / 7 = 1 on a Sunday and (0 + 7 - 1) / 7 = 0 on a Monday.
        case L'U': num((tm.tm_yday + 7 - wday) / 7, 2, alt); break;
        // The same count with Monday as day 0 of the week, which (wday + 6) % 7 provides.
        case L'W': num((tm.tm_yday + 7 - (wday + 6) % 7) / 7, 2, alt); break;
        case L'w': num(wday, 1, alt); break;
        case L'y': num((tm.tm_year + 1900) % 100, 2, alt); break;
        case L'Y': num(tm.tm_year + 1900, 4, alt); break;
        case L'z': {
            long off = tm.tm_gmtoff;
            wchar_t buf[16];
            // The sign is written apart, so hours and minutes come from the absolute value: -12600
            // gives -0330.
            std::swprintf(buf, 16, L"%c%02ld%02ld", off < 0 ? L'-' : L'+', (off < 0 ? -off : off) / 3600,
                          (off < 0 ? -off : off) / 60 % 60);
            out += buf;
            break;
        }
        case L'Z':
            for (const char* z = tm.tm_zone ? tm.tm_zone : ""; *z; ++z) out += (wchar_t)(unsigned char)*z;
            break;
        case L'n': out += L'\n'; break;
        case L't': out += L'\t'; break;
        case L'%': out += L'%'; break;
        // Unknown codes are copied with their percent sign, though a # before them is lost.
        default:
            out += L'%';
            out += *p;
            break;
        }
    }
    return out;
}

// ---------------------------------------------------------------- CTimeSpan, CTime
CString CTimeSpan::Format(LPCTSTR pFormat) const {
    std::wstring out;
    wchar_t buf[32];
    for (const wchar_t* p = pFormat ? pFormat : L""; *p; ++p) {
        if (*p != L'%') {
            out += *p;
            continue;
        }
        switch (*++p) {
        // Steps back so that the loop's ++p lands on the terminator and ends; a lone percent sign
        // at the end is dropped.
        case 0: --p; break;
        case L'D': std::swprintf(buf, 32, L"%lld", (long long)GetDays()); out += buf; break;
        case L'H': std::swprintf(buf, 32, L"%02ld", (long)GetHours()); out += buf; break;
        case L'M': std::swprintf(buf, 32, L"%02ld", (long)GetMinutes()); out += buf; break;
        case L'S': std::swprintf(buf, 32, L"%02ld", (long)GetSeconds()); out += buf; break;
        case L'%': out += L'%'; break;
        default:
            out += L'%';
            out += *p;
            break;
        }
    }
    return CString(out.c_str());
}

// The fields are local time, and nDST goes to mktime as tm_isdst. Out-of-range fields are
// normalised, so 31 April becomes 1 May; if mktime fails, the time is -1.
CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST) {
    struct tm t {};
    t.tm_year = nYear - 1900;
    t.tm_mon = nMonth - 1;
    t.tm_mday = nDay;
    t.tm_hour = nHour;
    t.tm_min = nMin;
    t.tm_sec = nSec;
    t.tm_isdst = nDST;
    tzset();
    m_time = (__time64_t)mktime(&t);
}

// Unpacks the DOS bit fields, with years from 1980 and seconds in steps of two: 0x5921 is
// 2024-09-01 and 0x6BC5 is 13:30:10.
CTime::CTime(WORD wDosDate, WORD wDosTime, int nDST)
    : CTime((wDosDate >> 9) + 1980, (wDosDate >> 5) & 0xF, wDosDate & 0x1F, wDosTime >> 11, (wDosTime >> 5) & 0x3F,
            (wDosTime & 0x1F) * 2, nDST) {}

CTime::CTime(const SYSTEMTIME& st, int nDST) {
    if (st.wYear < 1900) {
        m_time = 0;
        return;
    }
    *this = CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, nDST);
}

// Keeps whole seconds; the rest of the file time is dropped.
CTime::CTime(const FILETIME& ft, int nDST) { m_time = TavUnixFromFileTime(ft); }

CTime CTime::GetCurrentTime() noexcept { return CTime((__time64_t)TavNowTime()); }

// The converted value is thrown away, but a failure still sets the last error.
BOOL CTime::IsValidFILETIME(const FILETIME& ft) noexcept {
    SYSTEMTIME st;
    return FileTimeToSystemTime(&ft, &st);
}

// Fills the caller's structure and returns it, or null if there is none or the conversion fails.
struct tm* CTime::GetGmtTm(struct tm* ptm) const {
    if (!ptm) return nullptr;
    time_t t = (time_t)m_time;
    return gmtime_r(&t, ptm);
}

struct tm* CTime::GetLocalTm(struct tm* ptm) const {
    if (!ptm) return nullptr;
    tzset();
    time_t t = (time_t)m_time;
    return localtime_r(&t, ptm);
}

bool CTime::GetAsSystemTime(SYSTEMTIME& st) const {
    struct tm t;
    if (!GetLocalTm(&t)) return false;
    SystemTimeFromTm(t, 0, st);
    return true;
}

namespace {
// Starts from a zeroed structure so that a failed localtime_r does not leave uninitialised fields.
// Each getter below converts anew through here.
struct tm LocalOf(__time64_t v) {
    struct tm t {};
    tzset();
    time_t tt = (time_t)v;
    localtime_r(&tt, &t);
    return t;
}
}  // namespace

int CTime::GetYear() const { return LocalOf(m_time).tm_year + 1900; }
int CTime::GetMonth() const { return LocalOf(m_time).tm_mon + 1; }
int CTime::GetDay() const { return LocalOf(m_time).tm_mday; }
int CTime::GetHour() const { return LocalOf(m_time).tm_hour; }
int CTime::GetMinute() const { return LocalOf(m_time).tm_min; }
int CTime::GetSecond() const { return LocalOf(m_time).tm_sec; }
// Counts from 1 for Sunday, one more than tm_wday.
int CTime::GetDayOfWeek() const { return LocalOf(m_time).tm_wday + 1; }

CString CTime::Format(LPCTSTR pszFormat) const {
    struct tm t;
    if (!pszFormat || !GetLocalTm(&t)) return CString();
    return CString(TavFormatTm(pszFormat, t).c_str());
}

// The same codes as Format, applied to UTC fields, so %z gives +0000.
CString CTime::FormatGmt(LPCTSTR pszFormat) const {
    struct tm t;
    if (!pszFormat || !GetGmtTm(&t)) return CString();
    return CString(TavFormatTm(pszFormat, t).c_str());
}

// The format text comes from a string resource; if it cannot be loaded, the result is empty.
CString CTime::Format(UINT nFormatID) const {
    CString format;
    if (!format.LoadString(nFormatID)) return CString();
    return Format(format.GetString());
}

CString CTime::FormatGmt(UINT nFormatID) const {
    CString format;
    if (!format.LoadString(nFormatID)) return CString();
    return FormatGmt(format.GetString());
}
