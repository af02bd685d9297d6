/*
 * Repeats a rule once a year, on a fixed day of a month or on a day such as the last Friday of a
 * month. DateInYear builds the one date of a year; CorrectStart uses it to move the start, and
 * GetNextOccurrence to go from one year to the next. The day is worked out anew for each year, so
 * leap years and shifting weekdays are settled there.
 */
#include "ui/planner/RuzaRecurrenceRuleYearly.h"

#include "ui/controls/RuzaCalendar.h"
#include "ui/planner/RuzaAppointmentProperty.h"
#include "ui/planner/RuzaAppointmentPropertyList.h"
#include "ui/planner/RuzaPlannerTime.h"

IMPLEMENT_SERIAL(CRuzaRecurrenceRuleYearly, CRuzaRecurrenceBaseRule, VERSIONABLE_SCHEMA | 2)

CRuzaRecurrenceRuleYearly::CRuzaRecurrenceRuleYearly()
    : m_nType(TypeDay), m_nMonth(1), m_nDay(1), m_nDayTypeWhich(0), m_nDayType(0), m_nDayTypeMonth(1) {}

void CRuzaRecurrenceRuleYearly::Serialize(CArchive& ar) {
    CRuzaRecurrenceBaseRule::Serialize(ar);
    if (ar.IsStoring()) {
        ar << (LONG)m_nType << (LONG)m_nMonth << (LONG)m_nDay << (LONG)m_nDayTypeWhich << (LONG)m_nDayType
           << (LONG)m_nDayTypeMonth;
        return;
    }
    LONG v[6] = {};
    for (LONG& x : v) ar >> x;
    m_nType = v[0];
    m_nMonth = v[1];
    m_nDay = v[2];
    m_nDayTypeWhich = v[3];
    m_nDayType = v[4];
    m_nDayTypeMonth = v[5];
    if (m_dwRuleID == 0) m_dwRuleID = GetOwnRuleID();
}

void CRuzaRecurrenceRuleYearly::GetProperties(CRuzaAppointmentPropertyList& list) const {
    CRuzaRecurrenceBaseRule::GetProperties(list);
    list.Add(PropType, new CRuzaAppointmentProperty((long)m_nType));
    list.Add(PropMonth, new CRuzaAppointmentProperty((long)m_nMonth));
    list.Add(PropDay, new CRuzaAppointmentProperty((long)m_nDay));
    list.Add(PropDayTypeWhich, new CRuzaAppointmentProperty((long)m_nDayTypeWhich));
    list.Add(PropDayType, new CRuzaAppointmentProperty((long)m_nDayType));
    list.Add(PropDayTypeMonth, new CRuzaAppointmentProperty((long)m_nDayTypeMonth));
}

void CRuzaRecurrenceRuleYearly::SetProperties(const CRuzaAppointmentPropertyList& list) {
    CRuzaRecurrenceBaseRule::SetProperties(list);
    if (list.IsEmpty()) return;
    if (const auto* p = RuzaRuleValue(list, PropType)) m_nType = (int)p->GetLong();
    if (const auto* p = RuzaRuleValue(list, PropMonth)) m_nMonth = (int)p->GetLong();
    if (const auto* p = RuzaRuleValue(list, PropDay)) m_nDay = (int)p->GetLong();
    if (const auto* p = RuzaRuleValue(list, PropDayTypeWhich)) m_nDayTypeWhich = (int)p->GetLong();
    if (const auto* p = RuzaRuleValue(list, PropDayType)) m_nDayType = (int)p->GetLong();
    if (const auto* p = RuzaRuleValue(list, PropDayTypeMonth)) m_nDayTypeMonth = (int)p->GetLong();
}

// The result may lie past the month's end; DateInYear cuts it.
int CRuzaRecurrenceRuleYearly::GetDay(int year) const {
    if (m_nType == TypeDay) return m_nDay;
    return RuzaRuleNthDayOfKind(m_nDayTypeWhich, m_nDayType, m_nDayTypeMonth, year);
}

COleDateTime CRuzaRecurrenceRuleYearly::DateInYear(int year) const {
    const int m = CurrentMonth();
    // A month outside 1..12 has no days to read: no occurrence.
    if (m < 1 || m > 12) {
        COleDateTime none;
        none.SetStatus(COleDateTime::invalid);
        return none;
    }
    int d = GetDay(year);
    const int days = GetDaysInMonth(m, year);
    // Day 29 in February becomes the 28th in 2023 and is the 29th again in 2024. The 32 that
    // stands for a last day is cut here too.
    if (d > days) d = days;
    return RuzaPlannerMakeDate(year, m, d);
}

void CRuzaRecurrenceRuleYearly::CorrectStart() {
    if (m_dtStart.GetStatus() != COleDateTime::valid) return;
    const int m = CurrentMonth();
    // Leaves the start alone, as DateInYear would have only an invalid date to offer for it.
    if (m < 1 || m > 12) return;
    const int y = m_dtStart.GetYear();
    COleDateTime d = DateInYear(y);
    // A rule for 1 March with a start on 10 June 2024 moves to 1 March 2025; a start already on
    // the rule's date stays.
    if (d < m_dtStart) d = DateInYear(y + 1);
    if (!(d == m_dtStart)) SetDateStart(d);
}

COleDateTime CRuzaRecurrenceRuleYearly::GetNextOccurrence(const COleDateTime& date) const {
    if (date < m_dtStart) return COleDateTime();
    // Only the year of the given date is read, so it should be an occurrence: for a rule on 1
    // March, 1 January 2024 leads to 1 March 2025.
    const COleDateTime r = DateInYear(date.GetYear() + 1);
    if (r.GetStatus() != COleDateTime::valid) return COleDateTime();
    if (m_nLimitType == LimitCount) {
        // Years from the start; both kinds end on the count.
        const long long n = (long long)r.GetYear() - m_dtStart.GetYear() + 1;
        // A start in 2020 and a candidate in 2024 give n = 5, so a count of 4 ends the series
        // before it.
        if (n > (long long)m_nLimitCount) return COleDateTime();
    }
    return CheckLimitDate(r);
}
