// The class library's automation value classes: COleDateTime,
// COleDateTimeSpan, COleCurrency and COleVariant, with their archive forms.
//
// Dates are DATE values (days since 1899-12-30, the time as the fraction;
// before that day the fraction still counts forward from midnight, so
// -1.25 is 1899-12-29 06:00). Comparisons and arithmetic work on the real
// point in time, and every comparison involving an operand that is not
// valid is false (== excepted: two null values are equal).
#pragma once

#include "core/archive.h"
#include "core/collections.h"
#include "core/cstring.h"
#include "core/nls.h"
#include "core/variant.h"

#include <ctime>

#define AFX_OLE_DATETIME_ERROR (-1)
#define VT_BSTRT VT_BSTR

class COleDateTimeSpan;

class COleDateTime {
public:
    enum DateTimeStatus { error = -1, valid = 0, invalid = 1, null = 2 };

    static COleDateTime PASCAL GetCurrentTime();

    COleDateTime() : m_dt(0), m_status(valid) {}
    COleDateTime(const VARIANT& varSrc);
    COleDateTime(DATE dtSrc);
    COleDateTime(time_t timeSrc);
    COleDateTime(const SYSTEMTIME& systimeSrc);
    COleDateTime(const FILETIME& filetimeSrc);
    COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);
    COleDateTime(WORD wDosDate, WORD wDosTime);

    COleDateTime& operator=(const VARIANT& varSrc);
    COleDateTime& operator=(DATE dtSrc);
    COleDateTime& operator=(const time_t& timeSrc);
    COleDateTime& operator=(const SYSTEMTIME& systimeSrc);
    COleDateTime& operator=(const FILETIME& filetimeSrc);
    COleDateTime& operator=(const UDATE& udate);

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }
    bool GetAsSystemTime(SYSTEMTIME& sysTime) const;
    bool GetAsUDATE(UDATE& udate) const;

    // Each answers AFX_OLE_DATETIME_ERROR unless the value is valid.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 = Sunday .. 7 = Saturday
    int GetDayOfYear() const; // 1 = 1 January

    bool operator==(const COleDateTime& date) const;
    bool operator!=(const COleDateTime& date) const { return !(*this == date); }
    bool operator<(const COleDateTime& date) const;
    bool operator>(const COleDateTime& date) const { return date < *this; }
    bool operator<=(const COleDateTime& date) const;
    bool operator>=(const COleDateTime& date) const { return date <= *this; }

    COleDateTime operator+(const COleDateTimeSpan& dateSpan) const;
    COleDateTime operator-(const COleDateTimeSpan& dateSpan) const;
    COleDateTime& operator+=(const COleDateTimeSpan& dateSpan);
    COleDateTime& operator-=(const COleDateTimeSpan& dateSpan);
    COleDateTimeSpan operator-(const COleDateTime& date) const;

    operator DATE() const { return m_dt; }

    // Years 100..9999 and the usual field ranges; 0 when valid, else the
    // value keeps its old DATE and becomes invalid (1).
    int SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);
    int SetDate(int nYear, int nMonth, int nDay);
    int SetTime(int nHour, int nMin, int nSec);

    // Reads the text with VarDateFromStr; flags VAR_DATEVALUEONLY,
    // VAR_TIMEVALUEONLY and LOCALE_NOUSEROVERRIDE.
    bool ParseDateTime(LPCTSTR lpszDate, DWORD dwFlags = 0, LCID lcid = LANG_USER_DEFAULT);

    // The locale's short date and long time (date only at midnight, time
    // only on 1899-12-30); "" for null, "Invalid DateTime" for invalid.
    CString Format(DWORD dwFlags = 0, LCID lcid = LANG_USER_DEFAULT) const;
    // strftime codes (%a %A %b %B %c %d %H %I %j %m %M %p %S %U %w %W %x %X
    // %y %Y %z %Z %%, with '#' dropping leading zeros or giving the long
    // forms of %c and %x). Names and %p follow the runtime's locale
    // (_wsetlocale) when it names a locale with a table, else English.
    CString Format(LPCTSTR lpszFormat) const;
    // No Format(UINT nFormatID): DWORD and UINT are one type here, so it
    // would be taken for the flags; load the picture and pass it instead.

    DATE m_dt;
    DateTimeStatus m_status;
};

class COleDateTimeSpan {
public:
    enum DateTimeSpanStatus { error = -1, valid = 0, invalid = 1, null = 2 };

    COleDateTimeSpan() : m_span(0), m_status(valid) {}
    COleDateTimeSpan(double dblSpanSrc);
    COleDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs);

    DateTimeSpanStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeSpanStatus status) { m_status = status; }

    // Whole units, counting the span rounded to the nearest second.
    double GetTotalDays() const;
    double GetTotalHours() const;
    double GetTotalMinutes() const;
    double GetTotalSeconds() const;
    LONG GetDays() const;
    LONG GetHours() const;   // -23..23
    LONG GetMinutes() const; // -59..59
    LONG GetSeconds() const; // -59..59

    COleDateTimeSpan& operator=(double dblSpanSrc);
    bool operator==(const COleDateTimeSpan& dateSpan) const;
    bool operator!=(const COleDateTimeSpan& dateSpan) const { return !(*this == dateSpan); }
    bool operator<(const COleDateTimeSpan& dateSpan) const;
    bool operator>(const COleDateTimeSpan& dateSpan) const { return dateSpan < *this; }
    bool operator<=(const COleDateTimeSpan& dateSpan) const;
    bool operator>=(const COleDateTimeSpan& dateSpan) const { return dateSpan <= *this; }

    COleDateTimeSpan operator+(const COleDateTimeSpan& dateSpan) const;
    COleDateTimeSpan operator-(const COleDateTimeSpan& dateSpan) const;
    COleDateTimeSpan& operator+=(const COleDateTimeSpan& dateSpan);
    COleDateTimeSpan& operator-=(const COleDateTimeSpan& dateSpan);
    COleDateTimeSpan operator-() const;

    operator double() const { return m_span; }

    // Invalid when the span lies outside plus or minus 3615897 days.
    void SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs);

    // %D days, %H hours, %M minutes, %S seconds, %% a percent sign.
    CString Format(LPCTSTR pFormat) const;
    CString Format(UINT nID) const;

    double m_span;
    DateTimeSpanStatus m_status;

private:
    void CheckRange();
};

class COleCurrency {
public:
    enum CurrencyStatus { valid = 0, invalid = 1, null = 2 };

    COleCurrency() : m_status(valid) { m_cur.int64 = 0; }
    COleCurrency(CY cySrc) : m_cur(cySrc), m_status(valid) {}
    COleCurrency(const VARIANT& varSrc);
    COleCurrency(LONG nUnits, LONG nFractionalUnits);

    CurrencyStatus GetStatus() const { return m_status; }
    void SetStatus(CurrencyStatus status) { m_status = status; }
    // nUnits * 10000 + nFractionalUnits (ten-thousandths).
    void SetCurrency(LONG nUnits, LONG nFractionalUnits);

    COleCurrency& operator=(CY cySrc);
    COleCurrency& operator=(const VARIANT& varSrc);

    bool operator==(const COleCurrency& cur) const;
    bool operator!=(const COleCurrency& cur) const { return !(*this == cur); }
    bool operator<(const COleCurrency& cur) const;
    bool operator>(const COleCurrency& cur) const { return cur < *this; }
    bool operator<=(const COleCurrency& cur) const;
    bool operator>=(const COleCurrency& cur) const { return cur <= *this; }

    // Overflow and division by zero give an invalid result.
    COleCurrency operator+(const COleCurrency& cur) const;
    COleCurrency operator-(const COleCurrency& cur) const;
    COleCurrency& operator+=(const COleCurrency& cur);
    COleCurrency& operator-=(const COleCurrency& cur);
    COleCurrency operator-() const;
    COleCurrency operator*(LONG nOperand) const;
    COleCurrency operator/(LONG nOperand) const;
    COleCurrency& operator*=(LONG nOperand);
    COleCurrency& operator/=(LONG nOperand);

    operator CY() const { return m_cur; }

    bool ParseCurrency(LPCTSTR lpszCurrency, DWORD dwFlags = 0, LCID lcid = LANG_USER_DEFAULT);
    // "" for null, "Invalid Currency" for invalid.
    CString Format(DWORD dwFlags = 0, LCID lcid = LANG_USER_DEFAULT) const;

    CY m_cur;
    CurrencyStatus m_status;
};

// A VARIANT that owns its value; failures raise COleException.
class COleVariant : public tagVARIANT {
public:
    COleVariant() { VariantInit(this); }
    ~COleVariant() { VariantClear(this); }

    COleVariant(const VARIANT& varSrc);
    COleVariant(LPCVARIANT pSrc);
    COleVariant(const COleVariant& varSrc);
    COleVariant(COleVariant&& varSrc) noexcept;
    COleVariant(LPCTSTR lpszSrc);
    COleVariant(LPCTSTR lpszSrc, VARTYPE vtSrc); // VT_BSTR or VT_BSTRT
    COleVariant(const CString& strSrc);
    COleVariant(BYTE nSrc);
    COleVariant(short nSrc, VARTYPE vtSrc = VT_I2);  // VT_I2 or VT_BOOL
    COleVariant(LONG lSrc, VARTYPE vtSrc = VT_I4);   // VT_I4, VT_ERROR or VT_BOOL
    COleVariant(LONGLONG nSrc);
    COleVariant(ULONGLONG nSrc);
    COleVariant(float fltSrc);
    COleVariant(double dblSrc);
    COleVariant(bool bSrc);
    COleVariant(const COleCurrency& curSrc);
    COleVariant(const COleDateTime& timeSrc);
    COleVariant(const COleDateTimeSpan& spanSrc);

    COleVariant& operator=(const VARIANT& varSrc);
    COleVariant& operator=(LPCVARIANT pSrc);
    COleVariant& operator=(const COleVariant& varSrc);
    COleVariant& operator=(COleVariant&& varSrc) noexcept;
    COleVariant& operator=(LPCTSTR lpszSrc);
    COleVariant& operator=(const CString& strSrc);
    COleVariant& operator=(BYTE nSrc);
    COleVariant& operator=(short nSrc);
    COleVariant& operator=(LONG lSrc);
    COleVariant& operator=(LONGLONG nSrc);
    COleVariant& operator=(ULONGLONG nSrc);
    COleVariant& operator=(float fltSrc);
    COleVariant& operator=(double dblSrc);
    COleVariant& operator=(bool bSrc);
    COleVariant& operator=(const COleCurrency& curSrc);
    COleVariant& operator=(const COleDateTime& dateSrc);

    // Same type and equal value (strings by their characters).
    bool operator==(const VARIANT& varSrc) const;
    bool operator==(LPCVARIANT pSrc) const;
    bool operator==(const COleVariant& varSrc) const { return *this == static_cast<LPCVARIANT>(&varSrc); }
    bool operator!=(const VARIANT& varSrc) const { return !(*this == varSrc); }
    bool operator!=(LPCVARIANT pSrc) const { return !(*this == pSrc); }
    bool operator!=(const COleVariant& varSrc) const { return !(*this == varSrc); }

    operator LPVARIANT() { return this; }
    operator LPCVARIANT() const { return this; }

    void Clear() { VariantClear(this); }
    void ChangeType(VARTYPE vartype, LPVARIANT pSrc = nullptr);
    void Attach(VARIANT& varSrc);
    VARIANT Detach();
    void SetString(LPCTSTR lpszSrc, VARTYPE vtSrc);
};

// Archive forms: a status LONG then the DATE or span double; a currency's
// status LONG then its Hi LONG and Lo DWORD; a variant's type WORD then the
// value (VT_BSTR as a DWORD byte count and the UTF-16LE text, VT_CY as Lo
// then Hi, VT_BOOL as a WORD, VT_DECIMAL as scale, sign, Hi32 and Lo64).
CArchive& operator<<(CArchive& ar, const COleDateTime& dateSrc);
CArchive& operator>>(CArchive& ar, COleDateTime& dateSrc);
CArchive& operator<<(CArchive& ar, const COleDateTimeSpan& spanSrc);
CArchive& operator>>(CArchive& ar, COleDateTimeSpan& spanSrc);
CArchive& operator<<(CArchive& ar, const COleCurrency& curSrc);
CArchive& operator>>(CArchive& ar, COleCurrency& curSrc);
CArchive& operator<<(CArchive& ar, const COleVariant& varSrc);
CArchive& operator>>(CArchive& ar, COleVariant& varSrc);

// Map keys: dates hash as their DATE value truncated to a whole number, the
// way the platform's maps hash them, so that iteration order matches.
template <>
inline UINT HashKey<const COleDateTime&>(const COleDateTime& key) { return HashKey<double>(key.m_dt); }
template <>
inline UINT HashKey<COleDateTime&>(COleDateTime& key) { return HashKey<double>(key.m_dt); }
template <>
inline UINT HashKey<COleDateTime>(COleDateTime key) { return HashKey<double>(key.m_dt); }
