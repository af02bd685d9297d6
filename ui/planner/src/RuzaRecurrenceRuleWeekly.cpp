/*
 * Repeats a rule on chosen weekdays of every n-th week, the weekdays held as a bit mask that runs
 * from Monday up to Sunday. SetDays changes the mask and refreshes the first day, last day and
 * count kept with it. CorrectStart puts the start on the first chosen day. GetNextOccurrence steps
 * through the chosen days of a week and jumps ahead by the interval after the last one; its count
 * limit relies on that corrected start.
 */
#include "ui/planner/RuzaRecurrenceRuleWeekly.h"

#include "ui/planner/RuzaAppointmentProperty.h"
#include "ui/planner/RuzaAppointmentPropertyList.h"
#include "ui/planner/RuzaPlannerTime.h"

IMPLEMENT_SERIAL(CRuzaRecurrenceRuleWeekly, CRuzaRecurrenceBaseRule, VERSIONABLE_SCHEMA | 2)

namespace {

// The rules' weekday number (Monday 1 .. Sunday 7) of a day bit.
int RuzaWeeklyBitWeekday(DWORD bit) {
    const int n = CRuzaRecurrenceRuleWeekly::DayBitToDayOfWeek(bit) - 1;
    return n == 0 ? 7 : n;
}
}  // namespace

CRuzaRecurrenceRuleWeekly::CRuzaRecurrenceRuleWeekly()
    : m_nSpanWeeks(1), m_dwDays(Monday), m_dwFirstDay(Monday), m_dwLastDay(Monday), m_dwDaysCount(1) {}

void CRuzaRecurrenceRuleWeekly::Serialize(CArchive& ar) {
    CRuzaRecurrenceBaseRule::Serialize(ar);
    if (ar.IsStoring()) {
        ar << (LONG)m_nSpanWeeks << m_dwDays;
        return;
    }
    LONG weeks = 0;
    DWORD days = 0;
    ar >> weeks >> days;
    m_nSpanWeeks = weeks;
    // SetDays keeps the values derived from the mask in step; a stored mask of 0 leaves the days
    // as they were.
    SetDays(days);
    if (m_dwRuleID == 0) m_dwRuleID = GetOwnRuleID();
}

void CRuzaRecurrenceRuleWeekly::GetProperties(CRuzaAppointmentPropertyList& list) const {
    CRuzaRecurrenceBaseRule::GetProperties(list);
    list.Add(PropSpanWeeks, new CRuzaAppointmentProperty((long)m_nSpanWeeks));
    list.Add(PropDays, new CRuzaAppointmentProperty((long)m_dwDays));
}

void CRuzaRecurrenceRuleWeekly::SetProperties(const CRuzaAppointmentPropertyList& list) {
    CRuzaRecurrenceBaseRule::SetProperties(list);
    if (list.IsEmpty()) return;
    if (const auto* p = RuzaRuleValue(list, PropSpanWeeks)) m_nSpanWeeks = (int)p->GetLong();
    if (const auto* p = RuzaRuleValue(list, PropDays)) SetDays((DWORD)p->GetLong());
}

void CRuzaRecurrenceRuleWeekly::SetDays(DWORD mask) {
    if (mask == 0 || mask == m_dwDays) return;
    // The mask has to be set first, because the three calls below read it.
    m_dwDays = mask;
    m_dwFirstDay = GetFirstDay();
    m_dwLastDay = GetLastDay();
    m_dwDaysCount = GetDaysCount();
}

DWORD CRuzaRecurrenceRuleWeekly::GetFirstDay() const {
    for (DWORD bit = Monday; bit <= Sunday; bit <<= 1)
        if (m_dwDays & bit) return bit;
    return Monday;
}

// Looks only at later days of the same week and gives Monday when there is none, chosen or not, so
// GetNextOccurrence handles the last day itself.
DWORD CRuzaRecurrenceRuleWeekly::GetNextDay(DWORD bit) const {
    for (DWORD b = bit << 1; b != 0 && b <= Sunday; b <<= 1)
        if (m_dwDays & b) return b;
    return Monday;
}

DWORD CRuzaRecurrenceRuleWeekly::GetLastDay() const {
    DWORD last = GetFirstDay();
    for (DWORD bit = last; bit <= Sunday; bit <<= 1)
        if (m_dwDays & bit) last = bit;
    return last;
}

DWORD CRuzaRecurrenceRuleWeekly::GetDaysCount() const {
    DWORD n = 0;
    for (DWORD bit = Monday; bit <= Sunday; bit <<= 1)
        if (m_dwDays & bit) ++n;
    return n;
}

// The results are COleDateTime's numbers, Sunday 1 to Saturday 7, while the date arithmetic here
// uses Monday 1 to Sunday 7.
int CRuzaRecurrenceRuleWeekly::DayBitToDayOfWeek(DWORD bit) {
    switch (bit) {
    case Monday: return 2;
    case Tuesday: return 3;
    case Wednesday: return 4;
    case Thursday: return 5;
    case Friday: return 6;
    case Saturday: return 7;
    case Sunday: return 1;
    default: return 0;
    }
}

DWORD CRuzaRecurrenceRuleWeekly::DayOfWeekToDayBit(int dayOfWeek) {
    switch (dayOfWeek) {
    case 1: return Sunday;
    case 2: return Monday;
    case 3: return Tuesday;
    case 4: return Wednesday;
    case 5: return Thursday;
    case 6: return Friday;
    case 7: return Saturday;
    default: return Monday;
    }
}

void CRuzaRecurrenceRuleWeekly::CorrectStart() {
    // With Tuesday and Friday chosen, a Thursday start gives (2 - 4) % 7 = -2, which the added 7
    // makes 5: the next Tuesday.
    const int wd = RuzaRuleWeekdayNumber(m_dtStart);
    const int fd = RuzaWeeklyBitWeekday(GetFirstDay());
    // As asked: the first selected day of the Monday-to-Sunday order on or
    // after the start, even when a later selected day of the week is nearer.
    if (wd != fd) SetDateStart(RuzaRuleAddDays(m_dtStart, ((fd - wd) % 7 + 7) % 7));
}

COleDateTime CRuzaRecurrenceRuleWeekly::GetNextOccurrence(const COleDateTime& date) const {
    if (date < m_dtStart) return COleDateTime();
    // Our choice: an interval below 1 counts as 1, so that a walk advances.
    const long long weeks = m_nSpanWeeks < 1 ? 1 : m_nSpanWeeks;
    const int wd = RuzaRuleWeekdayNumber(date);
    const int lw = RuzaWeeklyBitWeekday(GetLastDay());
    COleDateTime r;
    if (wd == lw) {
        const int fw = RuzaWeeklyBitWeekday(GetFirstDay());
        // With Monday and Friday every 2 weeks, Friday the 5th goes back to Monday the 1st and
        // then 14 days on to the 15th.
        r = RuzaRuleAddDays(GetWeekStart(date, 2), weeks * 7 + fw - 1);
    } else {
        const DWORD nb = GetNextDay(DayOfWeekToDayBit(date.GetDayOfWeek()));
        const int nd = RuzaWeeklyBitWeekday(nb);
        r = RuzaRuleAddDays(date, ((nd - wd) % 7 + 7) % 7);
    }
    if (r.GetStatus() != COleDateTime::valid) return COleDateTime();
    if (m_nLimitType == LimitCount) {
        // 64 bits and unsigned division, as the count is kept.
        const unsigned long long k = GetDaysCount();
        // A mask of bits past Sunday alone selects no day: nothing to count.
        if (k == 0) return COleDateTime();
        const unsigned long long count = (unsigned int)m_nLimitCount;
        // lim counts days from the Monday of the start's week until the count is used up: whole
        // rounds of k occurrences, then the weekday of the last odd one. Count 5 with Monday and
        // Friday every week gives 14 + 1 = 15, so day 14 is kept and day 18 refused.
        unsigned long long lim = (count / k) * 7ull * (unsigned long long)weeks;
        const unsigned long long rest = count % k;
        if (rest > 0) {
            DWORD bit = GetFirstDay();
            for (unsigned long long i = 1; i < rest; ++i) bit = GetNextDay(bit);
            lim += (unsigned long long)RuzaWeeklyBitWeekday(bit);
        }
        const long long passed = RuzaRuleDaysBetween(GetWeekStart(m_dtStart, 2), r);
        // The sign is tested first, since a negative value would become huge as unsigned.
        if (passed >= 0 && (unsigned long long)passed >= lim) return COleDateTime();
    }
    return CheckLimitDate(r);
}
