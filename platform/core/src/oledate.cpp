// COleDateTime and COleDateTimeSpan.
#include "core/oledate.h"

#include "core/datetime.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <string>

namespace {

// Half a second as a fraction of a day (86400 * 2 = 172800), used to round spans to whole days.
const double kHalfSecond = 1.0 / 172800.0;
// The limit is inclusive and applies in both directions; CheckRange marks anything beyond it
// invalid.
const double kMaxSpanDays = 3615897.0;

// The real point in time of a DATE: days plus the day's fraction, so that
// values before 1899-12-30 order and subtract like the others.
double Linear(DATE dt) {
    if (dt >= 0) return dt;
    // Below zero a DATE keeps its time of day as a positive fraction behind a negative day number.
    // -1.25 is day -1 at 06:00, so the result is -1 + 0.25 = -0.75.
    double day = std::ceil(dt); // the (negative) day number
    return day + (day - dt);
}

DATE FromLinear(double x) {
    if (x >= 0) return x;
    // Undoes Linear: for -0.75 the floor is -1 and the time of day 0.25, giving -1.25. Date
    // arithmetic has to come back through here before the value is stored.
    double day = std::floor(x);
    double t = x - day;
    return day - t;
}

bool InRange(DATE dt) {
    UDATE u;
    return SUCCEEDED(VarUdateFromDate(dt, 0, &u));
}

// u is filled only when the result is true; a status other than valid stops before the conversion.
bool ToUdate(const COleDateTime& d, UDATE& u) {
    return d.m_status == COleDateTime::valid && SUCCEEDED(VarUdateFromDate(d.m_dt, 0, &u));
}

// Time in the caller's zone of a UTC time_t.
bool LocalFields(time_t t, SYSTEMTIME& st) {
    struct tm tmv;
    if (!localtime_r(&t, &tmv)) return false;
    st = SYSTEMTIME{};
    st.wYear = (WORD)(tmv.tm_year + 1900);
    st.wMonth = (WORD)(tmv.tm_mon + 1);
    st.wDay = (WORD)tmv.tm_mday;
    st.wHour = (WORD)tmv.tm_hour;
    st.wMinute = (WORD)tmv.tm_min;
    // The C library may report a leap second as 60, which SetDateTime would refuse, so it is held
    // at 59.
    st.wSecond = (WORD)(tmv.tm_sec > 59 ? 59 : tmv.tm_sec);
    // These are the year limits SetDateTime applies. st is already filled when this gives false,
    // so callers use it only on true.
    return tmv.tm_year + 1900 >= 100 && tmv.tm_year + 1900 <= 9999;
}

const wchar_t* const kDayNames[7] = {L"Sunday", L"Monday", L"Tuesday", L"Wednesday", L"Thursday", L"Friday", L"Saturday"};
const wchar_t* const kMonthNames[12] = {L"January", L"February", L"March", L"April", L"May", L"June",
                                        L"July", L"August", L"September", L"October", L"November", L"December"};

// Any length: an overridden name may be longer than a fixed buffer.
std::wstring LocaleValue(LCID lcid, LCTYPE type) {
    // The first call only asks for the size, which counts the terminator; the resize below takes
    // that one character off again.
    const int need = GetLocaleInfoW(lcid, type, nullptr, 0);
    if (need <= 0) return std::wstring();
    std::wstring v((size_t)need, L'\0');
    if (GetLocaleInfoW(lcid, type, v.data(), need) <= 0) return std::wstring();
    v.resize((size_t)need - 1);
    return v;
}

// The locale named by the runtime's locale setting, or 0 for the "C" locale.
LCID RuntimeLocale() { return TavRuntimeLocale(); }

// Day (0 = Sunday) and month (0 = January) names of the runtime locale.
std::wstring DayName(int day, bool abbrev) {
    // The shift turns Sunday = 0 into offset 6 and Monday = 1 into offset 0. Without a runtime
    // locale, or when it gives no text, the English names serve, cut to three letters for the
    // short form.
    if (LCID lcid = RuntimeLocale()) {
        // The locale's day names start on Monday.
        std::wstring v = LocaleValue(lcid, (abbrev ? LOCALE_SABBREVDAYNAME1 : LOCALE_SDAYNAME1) + (day + 6) % 7);
        if (!v.empty()) return v;
    }
    std::wstring n = kDayNames[day];
    return abbrev ? n.substr(0, 3) : n;
}

std::wstring MonthName(int month, bool abbrev) {
    if (LCID lcid = RuntimeLocale()) {
        // The locale's month names start with January, so the zero-based month is added without a
        // shift.
        std::wstring v = LocaleValue(lcid, (abbrev ? LOCALE_SABBREVMONTHNAME1 : LOCALE_SMONTHNAME1) + month);
        if (!v.empty()) return v;
    }
    std::wstring n = kMonthNames[month];
    return abbrev ? n.substr(0, 3) : n;
}

std::wstring DayPeriod(bool pm) {
    // Unlike the day and month names, an empty locale value is kept here and does not fall back to
    // AM or PM.
    if (LCID lcid = RuntimeLocale()) return LocaleValue(lcid, pm ? LOCALE_S2359 : LOCALE_S1159);
    return pm ? L"PM" : L"AM";
}

// The width is a minimum filled with zeros: 7 at width 2 gives 07, or 7 with trim. Longer numbers
// are not cut.
void AppendNumber(std::wstring& out, long v, int width, bool trim) {
    wchar_t buf[32];
    if (trim)
        std::swprintf(buf, 32, L"%ld", v);
    else
        std::swprintf(buf, 32, L"%0*ld", width, v);
    out += buf;
}

int WeekOfYear(const UDATE& u, int firstDay) {
    // Weeks start on firstDay (0 Sunday, 1 Monday); days before the first
    // such day are in week 0.
    int yday = u.wDayOfYear - 1;
    int wday = u.st.wDayOfWeek;
    // If 1 January is a Wednesday, the first Sunday has yday 4. With firstDay 0 it gives (4 + 7 -
    // 0) / 7 = 1, the start of week 1; with firstDay 1 it gives (4 + 7 - 6) / 7 = 0, as no Monday
    // has come yet.
    return (yday + 7 - ((wday - firstDay + 7) % 7)) / 7;
}

void TimeZoneText(const UDATE& u, bool name, std::wstring& out) {
    struct tm tmv = {};
    tmv.tm_year = u.st.wYear - 1900;
    tmv.tm_mon = u.st.wMonth - 1;
    tmv.tm_mday = u.st.wDay;
    tmv.tm_hour = u.st.wHour;
    tmv.tm_min = u.st.wMinute;
    tmv.tm_sec = u.st.wSecond;
    // A negative value lets mktime work out whether daylight saving time applies on that date.
    // mktime completes the other fields of tmv, so it must run before wcsftime. The zone is the
    // process's local one, as a date value carries none.
    tmv.tm_isdst = -1;
    mktime(&tmv);
    wchar_t buf[64];
    if (wcsftime(buf, 64, name ? L"%Z" : L"%z", &tmv) > 0) out += buf;
}

// Declared ahead because the two functions call each other: c, x and X expand to a pattern that is
// formatted in turn. Those patterns hold none of these three codes, so the recursion ends after
// one level.
void FormatCodes(const UDATE& u, const wchar_t* f, std::wstring& out);

// alt is the # flag. It drops leading zeros from numbers and picks the long form for c and x; the
// names, X, the day period and the zone codes ignore it.
void FormatCode(const UDATE& u, wchar_t code, bool alt, std::wstring& out) {
    const SYSTEMTIME& st = u.st;
    // The 12-hour clock has no zero: hour 0 and hour 12 both give 12, and hour 13 gives 1.
    int h12 = st.wHour % 12 == 0 ? 12 : st.wHour % 12;
    switch (code) {
    case L'a': out += DayName(st.wDayOfWeek, true); break;
    case L'A': out += DayName(st.wDayOfWeek, false); break;
    case L'b': case L'h': out += MonthName(st.wMonth - 1, true); break;
    case L'B': out += MonthName(st.wMonth - 1, false); break;
    case L'c': FormatCodes(u, alt ? L"%A, %B %#d, %Y %H:%M:%S" : L"%m/%d/%y %H:%M:%S", out); break;
    case L'x': FormatCodes(u, alt ? L"%A, %B %#d, %Y" : L"%m/%d/%y", out); break;
    case L'X': FormatCodes(u, L"%H:%M:%S", out); break;
    case L'd': AppendNumber(out, st.wDay, 2, alt); break;
    case L'H': AppendNumber(out, st.wHour, 2, alt); break;
    case L'I': AppendNumber(out, h12, 2, alt); break;
    case L'j': AppendNumber(out, u.wDayOfYear, 3, alt); break;
    case L'm': AppendNumber(out, st.wMonth, 2, alt); break;
    case L'M': AppendNumber(out, st.wMinute, 2, alt); break;
    case L'p': out += DayPeriod(st.wHour >= 12); break;
    case L'S': AppendNumber(out, st.wSecond, 2, alt); break;
    case L'U': AppendNumber(out, WeekOfYear(u, 0), 2, alt); break;
    case L'W': AppendNumber(out, WeekOfYear(u, 1), 2, alt); break;
    case L'w': AppendNumber(out, st.wDayOfWeek, 1, alt); break;
    case L'y': AppendNumber(out, st.wYear % 100, 2, alt); break;
    case L'Y': AppendNumber(out, st.wYear, 4, alt); break;
    case L'z': TimeZoneText(u, false, out); break;
    case L'Z': TimeZoneText(u, true, out); break;
    case L'%': out += L'%'; break;
    default: break; // unknown codes give nothing
    }
}

void FormatCodes(const UDATE& u, const wchar_t* f, std::wstring& out) {
    for (; *f; ++f) {
        if (*f != L'%') {
            out += *f;
            continue;
        }
        ++f;
        bool alt = false;
        if (*f == L'#') {
            alt = true;
            ++f;
        }
        // A pattern ending in % or %# stops here; otherwise the loop's increment would step past
        // the terminator.
        if (!*f) break;
        FormatCode(u, *f, alt, out);
    }
}

} // namespace

// ---------------------------------------------------------------- COleDateTime
COleDateTime PASCAL COleDateTime::GetCurrentTime() { return COleDateTime(TavNowTime()); }

COleDateTime::COleDateTime(const VARIANT& varSrc) : m_dt(0), m_status(valid) { *this = varSrc; }

COleDateTime::COleDateTime(DATE dtSrc) : m_dt(0), m_status(valid) { *this = dtSrc; }

// The constructors set a zero date first because some assignments, this one included, change only
// the status on failure and would leave m_dt uninitialised.
COleDateTime::COleDateTime(time_t timeSrc) : m_dt(0), m_status(valid) { *this = timeSrc; }

COleDateTime::COleDateTime(const SYSTEMTIME& st) : m_dt(0), m_status(valid) { *this = st; }

COleDateTime::COleDateTime(const FILETIME& ft) : m_dt(0), m_status(valid) { *this = ft; }

COleDateTime::COleDateTime(int y, int mo, int d, int h, int mi, int s) : m_dt(0), m_status(valid) {
    SetDateTime(y, mo, d, h, mi, s);
}

COleDateTime::COleDateTime(WORD wDosDate, WORD wDosTime) : m_dt(0), m_status(valid) {
    // The date word packs years since 1980, month and day into 7, 4 and 5 bits: 0x5A21 gives 45, 1
    // and 1, so 2025-01-01. The time word holds hours, minutes and two-second units in 5, 6 and 5
    // bits. A unit count of 30 or 31 becomes 60 or 62 seconds, which SetDateTime refuses.
    SetDateTime(1980 + (wDosDate >> 9), (wDosDate >> 5) & 0x0F, wDosDate & 0x1F, wDosTime >> 11,
                (wDosTime >> 5) & 0x3F, (wDosTime & 0x1F) * 2);
}

COleDateTime& COleDateTime::operator=(const VARIANT& varSrc) {
    if (varSrc.vt == VT_DATE) {
        *this = varSrc.date;
        return *this;
    }
    VARIANT tmp;
    VariantInit(&tmp);
    // Other variant types are converted first; a failure leaves a zero date marked invalid.
    if (SUCCEEDED(VariantChangeType(&tmp, &varSrc, 0, VT_DATE))) {
        *this = tmp.date;
    } else {
        m_dt = 0;
        m_status = invalid;
    }
    return *this;
}

COleDateTime& COleDateTime::operator=(DATE dtSrc) {
    // The value is stored even when out of range, so only the status tells whether it can be used.
    m_dt = dtSrc;
    m_status = InRange(dtSrc) ? valid : invalid;
    return *this;
}

COleDateTime& COleDateTime::operator=(const time_t& timeSrc) {
    SYSTEMTIME st;
    // On failure only the status changes and m_dt keeps its earlier value.
    if (!LocalFields(timeSrc, st)) {
        m_status = invalid;
        return *this;
    }
    return *this = st;
}

COleDateTime& COleDateTime::operator=(const SYSTEMTIME& st) {
    SetDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
    return *this;
}

COleDateTime& COleDateTime::operator=(const FILETIME& ft) {
    // A FILETIME counts 100 ns units of UTC since 1601; the value is shown in
    // local time.
    ULONGLONG ticks = ((ULONGLONG)ft.dwHighDateTime << 32) | ft.dwLowDateTime;
    // Ticks become whole seconds, dropping the fraction, and are then moved from the 1601 epoch to
    // the 1970 one. Files dated before 1970 give a negative count, hence the signed type.
    long long unix = (long long)(ticks / 10000000ULL) - 11644473600LL;
    SYSTEMTIME st;
    if (!LocalFields((time_t)unix, st)) {
        m_status = invalid;
        return *this;
    }
    return *this = st;
}

COleDateTime& COleDateTime::operator=(const UDATE& udate) {
    // The conversion takes a non-const pointer, so it works on a copy of the caller's structure.
    UDATE u = udate;
    DATE d;
    if (SUCCEEDED(VarDateFromUdate(&u, 0, &d)))
        *this = d;
    else
        m_status = invalid;
    return *this;
}

// st is written only on success; the caller's fields stay as they were otherwise.
bool COleDateTime::GetAsSystemTime(SYSTEMTIME& st) const {
    UDATE u;
    if (!ToUdate(*this, u)) return false;
    st = u.st;
    return true;
}

bool COleDateTime::GetAsUDATE(UDATE& udate) const { return ToUdate(*this, udate); }

// Makes one getter per field. Each call decodes the whole date again and returns
// AFX_OLE_DATETIME_ERROR for a date that is not valid or cannot be decoded. The expression reads
// the local u, and GetDayOfWeek adds 1 so that Sunday is 1.
#define TAV_DATE_FIELD(name, expr)              \
    int COleDateTime::name() const {            \
        UDATE u;                                \
        if (!ToUdate(*this, u)) return AFX_OLE_DATETIME_ERROR; \
        return (expr);                          \
    }
TAV_DATE_FIELD(GetYear, u.st.wYear)
TAV_DATE_FIELD(GetMonth, u.st.wMonth)
TAV_DATE_FIELD(GetDay, u.st.wDay)
TAV_DATE_FIELD(GetHour, u.st.wHour)
TAV_DATE_FIELD(GetMinute, u.st.wMinute)
TAV_DATE_FIELD(GetSecond, u.st.wSecond)
TAV_DATE_FIELD(GetDayOfWeek, u.st.wDayOfWeek + 1)
TAV_DATE_FIELD(GetDayOfYear, u.wDayOfYear)
#undef TAV_DATE_FIELD

bool COleDateTime::operator==(const COleDateTime& date) const {
    // The raw numbers cannot be compared directly: -1.25 is earlier in the day than -1.75, and
    // -0.25 is the same moment as 0.25. Linear puts them in true order.
    if (m_status == valid && date.m_status == valid) return Linear(m_dt) == Linear(date.m_dt);
    return m_status == null && date.m_status == null;
}

bool COleDateTime::operator<(const COleDateTime& date) const {
    return m_status == valid && date.m_status == valid && Linear(m_dt) < Linear(date.m_dt);
}

bool COleDateTime::operator<=(const COleDateTime& date) const {
    return m_status == valid && date.m_status == valid && Linear(m_dt) <= Linear(date.m_dt);
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& span) const {
    COleDateTime r;
    // Invalid and error are tested before null, so they win when mixed with it, and error comes
    // out as invalid.
    if (m_status == invalid || span.m_status == COleDateTimeSpan::invalid ||
        m_status == error || span.m_status == COleDateTimeSpan::error) {
        r.m_status = invalid;
        return r;
    }
    if (m_status == null || span.m_status == COleDateTimeSpan::null) {
        r.m_status = null;
        return r;
    }
    // The sum is made on the linear scale: -1.25 plus one day is -0.75 + 1 = 0.25, which is 06:00
    // on day zero. Assigning the DATE checks the range again, so a result outside it becomes
    // invalid.
    r = FromLinear(Linear(m_dt) + span.m_span);
    return r;
}

// Works for spans that are not valid too, since negation keeps their status for operator+ to
// handle.
COleDateTime COleDateTime::operator-(const COleDateTimeSpan& span) const { return *this + (-span); }

COleDateTime& COleDateTime::operator+=(const COleDateTimeSpan& span) {
    *this = *this + span;
    return *this;
}

COleDateTime& COleDateTime::operator-=(const COleDateTimeSpan& span) {
    *this = *this - span;
    return *this;
}

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& date) const {
    COleDateTimeSpan r;
    if (m_status == valid && date.m_status == valid) {
        // Assigning a double to a span also applies the span's range check.
        r = Linear(m_dt) - Linear(date.m_dt);
    } else if ((m_status == null || m_status == valid) && (date.m_status == null || date.m_status == valid)) {
        r.m_status = COleDateTimeSpan::null;
    } else {
        r.m_status = COleDateTimeSpan::invalid;
    }
    return r;
}

int COleDateTime::SetDateTime(int y, int mo, int d, int h, int mi, int s) {
    SYSTEMTIME st = {};
    // The range is tested on the ints, before narrowing to WORD, where a year of 67560 would wrap
    // to 2024. The day is only held to 31 here, so a date such as 30 February goes on to
    // SystemTimeToVariantTime.
    bool ok = y >= 100 && y <= 9999 && mo >= 1 && mo <= 12 && d >= 1 && d <= 31 && h >= 0 && h <= 23 &&
              mi >= 0 && mi <= 59 && s >= 0 && s <= 59;
    DATE dt = 0;
    if (ok) {
        st.wYear = (WORD)y;
        st.wMonth = (WORD)mo;
        st.wDay = (WORD)d;
        st.wHour = (WORD)h;
        st.wMinute = (WORD)mi;
        st.wSecond = (WORD)s;
        ok = SystemTimeToVariantTime(&st, &dt) != FALSE;
    }
    if (ok) {
        m_dt = dt;
        m_status = valid;
    } else {
        // m_dt keeps its previous value here, so callers must look at the returned status before
        // using it.
        m_status = invalid;
    }
    return m_status;
}

int COleDateTime::SetDate(int y, int mo, int d) { return SetDateTime(y, mo, d, 0, 0, 0); }

// 1899-12-30 is day zero of a DATE, so only the time fraction remains: 06:00 is 0.25. Any date
// held before is replaced.
int COleDateTime::SetTime(int h, int mi, int s) { return SetDateTime(1899, 12, 30, h, mi, s); }

bool COleDateTime::ParseDateTime(LPCTSTR text, DWORD flags, LCID lcid) {
    DATE d;
    HRESULT hr = VarDateFromStr(text ? text : L"", lcid, flags, &d);
    if (FAILED(hr)) {
        // Thrown before any member changes, unlike the other failures, which set the status.
        if (hr == E_OUTOFMEMORY) AfxThrowMemoryException();
        // The stored number separates the failures: 0 for a type mismatch, -1 for the rest.
        m_dt = hr == DISP_E_TYPEMISMATCH ? 0 : -1;
        m_status = invalid;
        return false;
    }
    m_dt = d;
    m_status = valid;
    return true;
}

// A null date gives empty text, while an invalid one, or one the conversion refuses, gives a fixed
// English message.
CString COleDateTime::Format(DWORD flags, LCID lcid) const {
    if (m_status == null) return CString();
    if (m_status != valid) return CString(L"Invalid DateTime");
    BSTR b = nullptr;
    if (FAILED(VarBstrFromDate(m_dt, lcid, flags, &b))) return CString(L"Invalid DateTime");
    CString s(b, (int)SysStringLen(b));
    SysFreeString(b);
    return s;
}

CString COleDateTime::Format(LPCTSTR format) const {
    if (m_status == null) return CString();
    UDATE u;
    if (!ToUdate(*this, u)) return CString(L"Invalid DateTime");
    std::wstring out;
    // A null format counts as an empty one and gives empty text for a valid date.
    FormatCodes(u, format ? format : L"", out);
    return CString(out.c_str(), (int)out.size());
}

// ---------------------------------------------------------------- COleDateTimeSpan
COleDateTimeSpan::COleDateTimeSpan(double d) : m_span(d), m_status(valid) { CheckRange(); }

COleDateTimeSpan::COleDateTimeSpan(LONG days, int h, int m, int s) : m_span(0), m_status(valid) {
    SetDateTimeSpan(days, h, m, s);
}

// Only ever lowers the status to invalid, so callers set it to valid first. The finite test is
// needed because a NaN would pass both comparisons.
void COleDateTimeSpan::CheckRange() {
    if (!std::isfinite(m_span) || m_span < -kMaxSpanDays || m_span > kMaxSpanDays) m_status = invalid;
}

namespace {

long long RoundedSeconds(double span) { return (long long)(span * 86400.0 + (span < 0 ? -0.5 : 0.5)); }

} // namespace

// Half a second is added away from zero before cutting, so a span of 1.999999 days, short of two
// only by floating-point error, counts as 2.
double COleDateTimeSpan::GetTotalDays() const {
    return (double)(long long)(m_span + (m_span < 0 ? -kHalfSecond : kHalfSecond));
}
// Whole hours, with the rest dropped: 90 minutes are 5400 seconds and give 1.
double COleDateTimeSpan::GetTotalHours() const { return (double)(RoundedSeconds(m_span) / 3600); }
double COleDateTimeSpan::GetTotalMinutes() const { return (double)(RoundedSeconds(m_span) / 60); }
double COleDateTimeSpan::GetTotalSeconds() const { return (double)RoundedSeconds(m_span); }
LONG COleDateTimeSpan::GetDays() const { return (LONG)(m_span + (m_span < 0 ? -kHalfSecond : kHalfSecond)); }
// The part left after whole days, not the total: 1.5 days give 12 here and 36 from GetTotalHours.
// Remainders take the sign of the span, so -90 minutes read as -1 hour and -30 minutes.
LONG COleDateTimeSpan::GetHours() const { return (LONG)(RoundedSeconds(m_span) % 86400 / 3600); }
LONG COleDateTimeSpan::GetMinutes() const { return (LONG)(RoundedSeconds(m_span) % 3600 / 60); }
LONG COleDateTimeSpan::GetSeconds() const { return (LONG)(RoundedSeconds(m_span) % 60); }

COleDateTimeSpan& COleDateTimeSpan::operator=(double d) {
    m_span = d;
    m_status = valid;
    CheckRange();
    return *this;
}

// Compares the exact doubles without the rounding used by the getters, so two spans that display
// alike may still differ.
bool COleDateTimeSpan::operator==(const COleDateTimeSpan& o) const {
    if (m_status == valid && o.m_status == valid) return m_span == o.m_span;
    return m_status == null && o.m_status == null;
}

bool COleDateTimeSpan::operator<(const COleDateTimeSpan& o) const {
    return m_status == valid && o.m_status == valid && m_span < o.m_span;
}

bool COleDateTimeSpan::operator<=(const COleDateTimeSpan& o) const {
    return m_status == valid && o.m_status == valid && m_span <= o.m_span;
}

COleDateTimeSpan COleDateTimeSpan::operator+(const COleDateTimeSpan& o) const {
    COleDateTimeSpan r;
    if (m_status == valid && o.m_status == valid) {
        // The assignment checks the range again: 3000000 + 3000000 days passes the limit and
        // becomes invalid.
        r = m_span + o.m_span;
    } else if ((m_status == valid || m_status == null) && (o.m_status == valid || o.m_status == null)) {
        r.m_status = null;
    } else {
        r.m_status = invalid;
    }
    return r;
}

COleDateTimeSpan COleDateTimeSpan::operator-(const COleDateTimeSpan& o) const { return *this + (-o); }

COleDateTimeSpan& COleDateTimeSpan::operator+=(const COleDateTimeSpan& o) {
    *this = *this + o;
    return *this;
}

COleDateTimeSpan& COleDateTimeSpan::operator-=(const COleDateTimeSpan& o) {
    *this = *this - o;
    return *this;
}

// The status is copied and no new range check is needed, because the limits are the same on both
// sides of zero.
COleDateTimeSpan COleDateTimeSpan::operator-() const {
    COleDateTimeSpan r(*this);
    r.m_span = -m_span;
    return r;
}

void COleDateTimeSpan::SetDateTimeSpan(LONG days, int h, int m, int s) {
    // The parts are not limited to their usual ranges and may differ in sign: 36 hours give 1.5
    // days, and one day with -12 hours gives 0.5. The floating-point divisors keep the fractions
    // that integer division would lose.
    m_span = days + h / 24.0 + m / 1440.0 + s / 86400.0;
    m_status = valid;
    CheckRange();
}

CString COleDateTimeSpan::Format(LPCTSTR format) const {
    if (m_status == null) return CString();
    if (m_status != valid) return CString(L"Invalid DateTimeSpan");
    std::wstring out;
    // Days are written without padding and the other parts as two digits, so 1 day, 2 hours, 5
    // minutes and 9 seconds under %D %H:%M:%S gives 1 02:05:09.
    for (const wchar_t* f = format ? format : L""; *f; ++f) {
        if (*f != L'%') {
            out += *f;
            continue;
        }
        ++f;
        if (!*f) break;
        switch (*f) {
        case L'D': AppendNumber(out, GetDays(), 1, true); break;
        case L'H': AppendNumber(out, GetHours(), 2, false); break;
        case L'M': AppendNumber(out, GetMinutes(), 2, false); break;
        case L'S': AppendNumber(out, GetSeconds(), 2, false); break;
        case L'%': out += L'%'; break;
        // An unknown code leaves its letter in the text, whereas the date formatter drops it.
        default: out += *f; break;
        }
    }
    return CString(out.c_str(), (int)out.size());
}

CString COleDateTimeSpan::Format(UINT nID) const {
    CString f;
    // A format string that cannot be loaded gives empty text, the same result as a null span.
    if (!f.LoadString(nID)) return CString();
    return Format(f.GetString());
}

// ---------------------------------------------------------------- archives
CArchive& operator<<(CArchive& ar, const COleDateTime& d) {
    // The status goes first and the value second, and operator>> depends on that order.
    ar << (LONG)d.m_status;
    return ar << d.m_dt;
}

// A stored status outside the known ones reads as invalid.
static LONG KnownStatus(LONG status) {
    // Accepts -1 to 2, one value lower than the currency reader does; a stored 7 comes back as 1.
    return status >= -1 && status <= 2 ? status : 1;
}

CArchive& operator>>(CArchive& ar, COleDateTime& d) {
    LONG status;
    ar >> status;
    // The number is taken as stored, without a range test; the field getters and the pattern
    // Format test it when they decode the date.
    ar >> d.m_dt;
    d.m_status = (COleDateTime::DateTimeStatus)KnownStatus(status);
    return ar;
}

CArchive& operator<<(CArchive& ar, const COleDateTimeSpan& s) {
    ar << (LONG)s.m_status;
    return ar << s.m_span;
}

CArchive& operator>>(CArchive& ar, COleDateTimeSpan& s) {
    LONG status;
    ar >> status;
    ar >> s.m_span;
    // The status is set last, after both reads, and replaces whatever s held before.
    s.m_status = (COleDateTimeSpan::DateTimeSpanStatus)KnownStatus(status);
    return ar;
}
