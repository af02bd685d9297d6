/*
 * Keeps what the recurrence kinds share: start date, time spans, limit and rule id, with their
 * archiving, property exchange, comparison and copying. GetFirstOccurrence walks from the start by
 * repeated GetNextOccurrence calls, and a default COleDateTime stands for no occurrence. Property
 * lists carry the fields for IsEqual and CreateCopy, while the rule id travels beside them. The
 * free functions at the end do the weekday and day arithmetic the kinds build on.
 */
#include "ui/planner/RuzaRecurrenceBaseRule.h"

#include "ui/controls/RuzaCalendar.h"
#include "ui/planner/RuzaAppointmentProperty.h"
#include "ui/planner/RuzaAppointmentPropertyList.h"
#include "ui/planner/RuzaPlannerArchive.h"
#include "ui/planner/RuzaPlannerTime.h"

#include <memory>

IMPLEMENT_SERIAL(CRuzaRecurrenceBaseRule, CObject, VERSIONABLE_SCHEMA | 2)

namespace {
// The newest rule form; a later schema is data we cannot read.
constexpr UINT kRuzaRuleNewestSchema = 2;
}  // namespace

CRuzaRecurrenceBaseRule::CRuzaRecurrenceBaseRule()
    : m_nLimitType(LimitNone), m_nLimitCount(10), m_dwRuleID(0) {}

void CRuzaRecurrenceBaseRule::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_dtStart << m_spanStart << m_spanFinish << (LONG)m_nLimitType << m_dtLimit << (LONG)m_nLimitCount
           << (DWORD)m_dwRuleID;
        return;
    }
    const UINT nSchema = ar.GetObjectSchema();
    // A schema of -1 passes this check and is read like the newest form, rule id included.
    if (nSchema != (UINT)-1 && nSchema > kRuzaRuleNewestSchema) RuzaPlannerThrowDamaged(ar);
    LONG limitType = 0, count = 0;
    ar >> m_dtStart >> m_spanStart >> m_spanFinish >> limitType >> m_dtLimit >> count;
    m_nLimitType = limitType;
    m_nLimitCount = count;
    // Rules of schema 0 and 1 carry no rule id.
    if (nSchema != 0 && nSchema != 1) {
        DWORD id = 0;
        ar >> id;
        m_dwRuleID = id;
    }
    // The kind's own fields follow in the derived class; it sets its id.
}

void CRuzaRecurrenceBaseRule::GetProperties(CRuzaAppointmentPropertyList& list) const {
    // Because the list is emptied here, a derived GetProperties must call this one before it adds
    // its own values.
    list.RemoveAll();
    list.Add(PropDateStart, new CRuzaAppointmentProperty(m_dtStart));
    list.Add(PropTimeStart, new CRuzaAppointmentProperty(m_spanStart));
    list.Add(PropTimeFinish, new CRuzaAppointmentProperty(m_spanFinish));
    list.Add(PropLimitType, new CRuzaAppointmentProperty((long)m_nLimitType));
    list.Add(PropLimitCount, new CRuzaAppointmentProperty((long)m_nLimitCount));
    list.Add(PropLimitDate, new CRuzaAppointmentProperty(m_dtLimit));
}

// An id the list lacks keeps its current value, so a partial list changes only what it holds.
void CRuzaRecurrenceBaseRule::SetProperties(const CRuzaAppointmentPropertyList& list) {
    if (list.IsEmpty()) return;
    if (const auto* p = RuzaRuleValue(list, PropDateStart)) m_dtStart = p->GetDateTime();
    if (const auto* p = RuzaRuleValue(list, PropTimeStart)) m_spanStart = p->GetDateTimeSpan();
    if (const auto* p = RuzaRuleValue(list, PropTimeFinish)) m_spanFinish = p->GetDateTimeSpan();
    if (const auto* p = RuzaRuleValue(list, PropLimitType)) m_nLimitType = (int)p->GetLong();
    if (const auto* p = RuzaRuleValue(list, PropLimitCount)) m_nLimitCount = (int)p->GetLong();
    if (const auto* p = RuzaRuleValue(list, PropLimitDate)) m_dtLimit = p->GetDateTime();
}

void CRuzaRecurrenceBaseRule::CorrectStart() {}

// Finds the first occurrence on or after the date; a date before the start gives the default
// value. The start counts as an occurrence unchecked, so CorrectStart has to put it on one
// beforehand. Every 3 days from the 1st, asking for the 6th walks 1, 4, 7 and returns the 7th.
COleDateTime CRuzaRecurrenceBaseRule::GetFirstOccurrence(const COleDateTime& date) const {
    if (m_dtStart > date) return COleDateTime();
    const COleDateTime empty;
    COleDateTime p = m_dtStart;
    while (p < date && p != empty) p = GetNextOccurrence(p);
    // An invalid candidate is no occurrence.
    if (p.GetStatus() != COleDateTime::valid) return COleDateTime();
    return p;
}

COleDateTime CRuzaRecurrenceBaseRule::GetNextOccurrence(const COleDateTime&) const { return COleDateTime(); }

COleDateTime CRuzaRecurrenceBaseRule::ReservedDateQuery(const COleDateTime&) const { return COleDateTime(); }

BOOL CRuzaRecurrenceBaseRule::IsEqual(const CRuzaRecurrenceBaseRule& other) const {
    if (m_dwRuleID != other.m_dwRuleID) return FALSE;
    CRuzaAppointmentPropertyList mine, theirs;
    GetProperties(mine);
    other.GetProperties(theirs);
    return mine.IsEqual(theirs);
}

BOOL CRuzaRecurrenceBaseRule::IsNotEqual(const CRuzaRecurrenceBaseRule& other) const { return !IsEqual(other); }

CRuzaRecurrenceBaseRule* CRuzaRecurrenceBaseRule::CreateCopy() const {
    // The runtime class makes the copy the same kind as this rule. The smart pointer deletes it if
    // a later step fails or throws; on success the caller owns it.
    std::unique_ptr<CObject> made(GetRuntimeClass()->CreateObject());
    CRuzaRecurrenceBaseRule* copy = DYNAMIC_DOWNCAST(CRuzaRecurrenceBaseRule, made.get());
    if (copy == NULL) return NULL;
    CRuzaAppointmentPropertyList list;
    GetProperties(list);
    copy->SetProperties(list);
    // The property list has no rule id, so it is copied on its own.
    copy->SetRuleID(m_dwRuleID);
    made.release();
    return copy;
}

void CRuzaRecurrenceBaseRule::SetDateStart(const COleDateTime& date) { m_dtStart = RuzaPlannerDateOnly(date); }

COleDateTime CRuzaRecurrenceBaseRule::CheckLimitDate(const COleDateTime& r) const {
    if (m_nLimitType == LimitDate && r > m_dtLimit) return COleDateTime();
    return r;
}

// Turns Sunday 1 .. Saturday 7 into Monday 1 .. Sunday 7: Wednesday goes from 4 to 3, Sunday from
// 1 to 7.
int RuzaRuleWeekdayNumber(const COleDateTime& date) {
    const int n = date.GetDayOfWeek() - 1;
    return n == 0 ? 7 : n;
}

// A which of 0 to 3 asks for the first to fourth such day, 4 for the last. The search begins at
// the month's first or last day, b, whose weekday is w.
int RuzaRuleNthDayOfKind(int which, int dayKind, int month, int year) {
    int q = which;
    int b = q == 4 ? GetDaysInMonth(month, year) : 1;
    COleDateTime first = RuzaPlannerMakeDate(year, month, b);
    if (first.GetStatus() != COleDateTime::valid) return 0;
    int w = RuzaRuleWeekdayNumber(first);
    switch (dayKind) {
    case 0:  // any day
        // 32 lies past the end of every month; the rules cut it to the month's length.
        return q == 4 ? 32 : q + 1;
    case 1:  // Monday to Friday
        if (q == 4) {
            if (w >= 6) b -= w - 5;
            return b;
        } else {
            if (w >= 6) {
                b += 8 - w;
                w = 1;
            }
            int n = q;
            // Past Friday, b moves to that week's Sunday and n becomes a weekday of the next week.
            // Third weekday when the 1st is a Thursday: b = 4, n = 1, the 5th.
            if (w + n > 5) {
                b += 7 - w;
                n += w - 5;
            }
            return b + n;
        }
    case 2:  // Saturday or Sunday
        if (q == 4) {
            if (w <= 5) b -= w;
            return b;
        }
        if (w <= 5) {
            b += 6 - w;
            w = 6;
        }
        if (q > 0) {
            // From a Saturday the next weekend days are 1, 7 and 8 days on, from a Sunday 6, 7 and
            // 13.
            if (w == 6) {
                b += q == 1 ? 1 : q == 2 ? 7 : 8;
            } else {
                b += 6;
                if (q == 2) b += 1;
                if (q == 3) b += 7;
            }
        }
        return b;
    default: {  // 3..9: a given weekday
        const int t = dayKind - 2;
        if (q == 4) {
            if (t > w) b -= 7;
            return b + (t - w);
        }
        // Second Monday when the 1st is a Wednesday: b becomes 8, then 8 + 7 - 2 = 13.
        if (t < w) b += 7;
        return b + 7 * q + (t - w);
    }
    }
}

const CRuzaAppointmentProperty* RuzaRuleValue(const CRuzaAppointmentPropertyList& list, DWORD id) {
    return DYNAMIC_DOWNCAST(CRuzaAppointmentProperty, list.Get(id));
}

long long RuzaRuleDaysBetween(const COleDateTime& a, const COleDateTime& b) {
    return RuzaPlannerWholeDays((b - a).m_span);
}

COleDateTime RuzaRuleAddDays(const COleDateTime& date, long long days) {
    COleDateTimeSpan span;
    span.m_span = (double)days;
    return date + span;
}
