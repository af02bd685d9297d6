/*
 * Repeats a rule every N days or on every day from Monday to Friday. CorrectStart moves a weekend
 * start to Monday for the second type, and GetNextOccurrence steps on from a given date. Each
 * candidate then passes the count limit and the date limit, and one past either comes back as the
 * default COleDateTime.
 */
#include "ui/planner/RuzaRecurrenceRuleDaily.h"

#include "ui/planner/RuzaAppointmentProperty.h"
#include "ui/planner/RuzaAppointmentPropertyList.h"
#include "ui/planner/RuzaPlannerTime.h"

IMPLEMENT_SERIAL(CRuzaRecurrenceRuleDaily, CRuzaRecurrenceBaseRule, VERSIONABLE_SCHEMA | 2)

CRuzaRecurrenceRuleDaily::CRuzaRecurrenceRuleDaily() : m_nType(TypeEveryNDays), m_nSpanDays(1) {}

void CRuzaRecurrenceRuleDaily::Serialize(CArchive& ar) {
    CRuzaRecurrenceBaseRule::Serialize(ar);
    if (ar.IsStoring()) {
        ar << (LONG)m_nType << (LONG)m_nSpanDays;
        return;
    }
    LONG type = 0, days = 0;
    ar >> type >> days;
    m_nType = type;
    m_nSpanDays = days;
    // Runs after the base has read its part: a rule stored without an id gets that of its kind.
    if (m_dwRuleID == 0) m_dwRuleID = GetOwnRuleID();
}

void CRuzaRecurrenceRuleDaily::GetProperties(CRuzaAppointmentPropertyList& list) const {
    CRuzaRecurrenceBaseRule::GetProperties(list);
    list.Add(PropType, new CRuzaAppointmentProperty((long)m_nType));
    list.Add(PropSpanDays, new CRuzaAppointmentProperty((long)m_nSpanDays));
}

void CRuzaRecurrenceRuleDaily::SetProperties(const CRuzaAppointmentPropertyList& list) {
    CRuzaRecurrenceBaseRule::SetProperties(list);
    if (list.IsEmpty()) return;
    if (const auto* p = RuzaRuleValue(list, PropType)) m_nType = (int)p->GetLong();
    if (const auto* p = RuzaRuleValue(list, PropSpanDays)) m_nSpanDays = (int)p->GetLong();
}

void CRuzaRecurrenceRuleDaily::CorrectStart() {
    if (m_nType != TypeEveryWeekday) return;
    const int dow = m_dtStart.GetDayOfWeek();
    // Sunday is 1 and Saturday 7, so both land on Monday.
    if (dow == 1) SetDateStart(RuzaRuleAddDays(m_dtStart, 1));
    else if (dow == 7) SetDateStart(RuzaRuleAddDays(m_dtStart, 2));
}

COleDateTime CRuzaRecurrenceRuleDaily::GetNextOccurrence(const COleDateTime& date) const {
    if (date < m_dtStart) return COleDateTime();
    // Our choice: N below 1 counts as 1, so that a walk always advances.
    const long long n = m_nSpanDays < 1 ? 1 : m_nSpanDays;
    COleDateTime r;
    if (m_nType == TypeEveryWeekday) {
        r = RuzaRuleAddDays(date, 1);
        const int dow = r.GetDayOfWeek();
        if (dow == 1) r = RuzaRuleAddDays(r, 1);
        else if (dow == 7) r = RuzaRuleAddDays(r, 2);
    } else {
        r = RuzaRuleAddDays(date, n);
    }
    if (r.GetStatus() != COleDateTime::valid) return COleDateTime();
    if (m_nLimitType == LimitCount) {
        if (m_nType == TypeEveryWeekday) {
            // Days since the start, less two for every weekend passed.
            const long long a = RuzaRuleDaysBetween(m_dtStart, r) + 1;
            // Start on Thursday, candidate on the next Tuesday: a = 6, and 8 days from the Monday
            // of the start's week give b = 1, so 6 - 2 = 4 occurrences: Thursday, Friday, Monday,
            // Tuesday.
            const long long b = RuzaRuleDaysBetween(GetWeekStart(m_dtStart, 2), r) / 7;
            if (a - 2 * b > (long long)m_nLimitCount) return COleDateTime();
        } else {
            // 64 bits: count x N days does not wrap.
            const COleDateTime end = RuzaRuleAddDays(m_dtStart, (long long)m_nLimitCount * n);
            // Three times every 2 days from the 1st gives the 1st, 3rd and 5th; end is the 7th,
            // the first date refused. An end past the calendar cannot be reached, so it limits
            // nothing.
            if (end.GetStatus() == COleDateTime::valid && end <= r) return COleDateTime();
        }
    }
    return CheckLimitDate(r);
}
