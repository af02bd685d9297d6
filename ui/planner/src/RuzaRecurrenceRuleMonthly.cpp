/*
 * Repeats a rule every so many months, either on a fixed day number or on a day such as the second
 * Monday or the last weekday. CorrectStart moves the start onto such a day, and GetNextOccurrence
 * then steps by whole months from the date it is given. Both take the day from GetDay, which may
 * name a day past the month's end, and cut it to the month's length before making a date.
 */
#include "ui/planner/RuzaRecurrenceRuleMonthly.h"

#include "ui/controls/RuzaCalendar.h"
#include "ui/planner/RuzaAppointmentProperty.h"
#include "ui/planner/RuzaAppointmentPropertyList.h"
#include "ui/planner/RuzaPlannerTime.h"

IMPLEMENT_SERIAL(CRuzaRecurrenceRuleMonthly, CRuzaRecurrenceBaseRule, VERSIONABLE_SCHEMA | 2)

namespace {
// The last year the calendar holds.
constexpr long long kRuzaMonthlyLastYear = 9999;
}  // namespace

CRuzaRecurrenceRuleMonthly::CRuzaRecurrenceRuleMonthly()
    : m_nType(TypeDay), m_nDay(1), m_nSpanMonths(1), m_nDayTypeWhich(0), m_nDayType(0), m_nSpanMonthsType(1) {}

void CRuzaRecurrenceRuleMonthly::Serialize(CArchive& ar) {
    CRuzaRecurrenceBaseRule::Serialize(ar);
    if (ar.IsStoring()) {
        ar << (LONG)m_nType << (LONG)m_nDay << (LONG)m_nSpanMonths << (LONG)m_nDayTypeWhich << (LONG)m_nDayType
           << (LONG)m_nSpanMonthsType;
        return;
    }
    LONG v[6] = {};
    // The values come back in the order the storing branch writes them. Both must change together,
    // since the archive names no fields.
    for (LONG& x : v) ar >> x;
    m_nType = v[0];
    m_nDay = v[1];
    m_nSpanMonths = v[2];
    m_nDayTypeWhich = v[3];
    m_nDayType = v[4];
    m_nSpanMonthsType = v[5];
    if (m_dwRuleID == 0) m_dwRuleID = GetOwnRuleID();
}

void CRuzaRecurrenceRuleMonthly::GetProperties(CRuzaAppointmentPropertyList& list) const {
    CRuzaRecurrenceBaseRule::GetProperties(list);
    list.Add(PropType, new CRuzaAppointmentProperty((long)m_nType));
    list.Add(PropDay, new CRuzaAppointmentProperty((long)m_nDay));
    list.Add(PropSpanMonths, new CRuzaAppointmentProperty((long)m_nSpanMonths));
    list.Add(PropDayTypeWhich, new CRuzaAppointmentProperty((long)m_nDayTypeWhich));
    list.Add(PropDayType, new CRuzaAppointmentProperty((long)m_nDayType));
    list.Add(PropSpanMonthsType, new CRuzaAppointmentProperty((long)m_nSpanMonthsType));
}

void CRuzaRecurrenceRuleMonthly::SetProperties(const CRuzaAppointmentPropertyList& list) {
    CRuzaRecurrenceBaseRule::SetProperties(list);
    if (list.IsEmpty()) return;
    if (const auto* p = RuzaRuleValue(list, PropType)) m_nType = (int)p->GetLong();
    if (const auto* p = RuzaRuleValue(list, PropDay)) m_nDay = (int)p->GetLong();
    if (const auto* p = RuzaRuleValue(list, PropSpanMonths)) m_nSpanMonths = (int)p->GetLong();
    if (const auto* p = RuzaRuleValue(list, PropDayTypeWhich)) m_nDayTypeWhich = (int)p->GetLong();
    if (const auto* p = RuzaRuleValue(list, PropDayType)) m_nDayType = (int)p->GetLong();
    if (const auto* p = RuzaRuleValue(list, PropSpanMonthsType)) m_nSpanMonthsType = (int)p->GetLong();
}

// A day of a kind falls differently in each month, so callers ask again for every month they try.
int CRuzaRecurrenceRuleMonthly::GetDay(int month, int year) const {
    if (m_nType == TypeDay) return m_nDay;
    return RuzaRuleNthDayOfKind(m_nDayTypeWhich, m_nDayType, month, year);
}

void CRuzaRecurrenceRuleMonthly::CorrectStart() {
    if (m_dtStart.GetStatus() != COleDateTime::valid) return;
    int m = m_dtStart.GetMonth(), y = m_dtStart.GetYear();
    int d = GetDay(m, y);
    // The uncut day is compared, so day 31 with a start on 30 April stays in April. Day 10 with a
    // start on 20 March moves to 10 April, one month on whatever the interval.
    if (d < m_dtStart.GetDay()) {
        if (++m > 12) {
            m = 1;
            ++y;
        }
        d = GetDay(m, y);
    }
    const int days = GetDaysInMonth(m, y);
    if (d > days) d = days;
    const COleDateTime date = RuzaPlannerMakeDate(y, m, d);
    if (!(date == m_dtStart)) SetDateStart(date);
}

COleDateTime CRuzaRecurrenceRuleMonthly::GetNextOccurrence(const COleDateTime& date) const {
    if (date < m_dtStart) return COleDateTime();
    // An interval below 1 advances no month and takes day 0: an invalid
    // date, which ends the walk. It is answered before the count limit,
    // which would divide by it. A large interval is added in one step.
    const int span = m_nType == TypeDay ? m_nSpanMonths : m_nSpanMonthsType;
    if (span < 1) {
        COleDateTime invalid;
        invalid.SetStatus(COleDateTime::invalid);
        return invalid;
    }
    const long long k = span;
    // Counting months from year 0, with January as 0, makes the carry into the year a single
    // division: November 2023 plus 3 is 24289, so year 2024, remainder 1, February.
    const long long months = (long long)date.GetYear() * 12 + (date.GetMonth() - 1) + k;
    const long long y = months / 12;
    const int m = (int)(months % 12) + 1;
    // A date past the calendar's end ends the series.
    if (y > kRuzaMonthlyLastYear) return COleDateTime();
    int d = GetDay(m, (int)y);
    const int days = GetDaysInMonth(m, (int)y);
    // The day comes from the rule and not from the given date, so a cut does not last: day 31 runs
    // 31 January, 29 February, 31 March in a leap year.
    if (d > days) d = days;
    const COleDateTime r = RuzaPlannerMakeDate((int)y, m, d);
    if (r.GetStatus() != COleDateTime::valid) return r;
    if (m_nLimitType == LimitCount) {
        // Months from the start counted in intervals; both kinds end on the
        // count (the day-of-kind series would otherwise never end).
        const long long n = (12 * ((long long)r.GetYear() - m_dtStart.GetYear()) + r.GetMonth() - m_dtStart.GetMonth() + k) / k;
        // The start counts as the first: every 2 months from January, May gives (4 + 2) / 2 = 3,
        // the third occurrence.
        if (n > (long long)m_nLimitCount) return COleDateTime();
    }
    return CheckLimitDate(r);
}
