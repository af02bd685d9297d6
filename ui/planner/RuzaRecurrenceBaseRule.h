// What every recurrence rule has: the series' start date, the time of day
// and length of an occurrence as two offsets from its date, the end
// condition and the rule id; and the walk over the occurrences.
#pragma once

#include "core/oledate.h"

class CRuzaAppointmentProperty;
class CRuzaAppointmentPropertyList;

class CRuzaRecurrenceBaseRule : public CObject {
    DECLARE_SERIAL(CRuzaRecurrenceBaseRule)
public:
    // Property ids of the values every rule exports.
    enum {
        PropDateStart = 100,
        PropTimeStart = 101,
        PropTimeFinish = 102,
        PropLimitType = 103,
        PropLimitCount = 104,
        PropLimitDate = 105,
        PropRuleFirst = 106  // the rule kinds' own ids start here
    };
    // End conditions.
    enum { LimitNone = 0, LimitCount = 1, LimitDate = 2 };

    CRuzaRecurrenceBaseRule();
    ~CRuzaRecurrenceBaseRule() override = default;

    void Serialize(CArchive& ar) override;

    virtual void GetProperties(CRuzaAppointmentPropertyList& list) const;
    virtual void SetProperties(const CRuzaAppointmentPropertyList& list);
    // Moves the start date to the first date on which the rule occurs.
    virtual void CorrectStart();
    // The first occurrence on or after date; the empty date when there is none.
    virtual COleDateTime GetFirstOccurrence(const COleDateTime& date) const;
    // The occurrence after the occurrence date; the empty date when the
    // series has ended or date lies before the start date.
    virtual COleDateTime GetNextOccurrence(const COleDateTime& date) const;
    virtual COleDateTime ReservedDateQuery(const COleDateTime& date) const;
    virtual BOOL IsEqual(const CRuzaRecurrenceBaseRule& other) const;
    virtual BOOL IsNotEqual(const CRuzaRecurrenceBaseRule& other) const;

    // A new rule of this rule's class with the same values; the caller owns it.
    CRuzaRecurrenceBaseRule* CreateCopy() const;

    // The start date cut to its date (00:00:00).
    void SetDateStart(const COleDateTime& date);
    const COleDateTime& GetDateStart() const { return m_dtStart; }
    void SetTimeInterval(const COleDateTimeSpan& start, const COleDateTimeSpan& finish) {
        m_spanStart = start;
        m_spanFinish = finish;
    }
    const COleDateTimeSpan& GetTimeStart() const { return m_spanStart; }
    const COleDateTimeSpan& GetTimeFinish() const { return m_spanFinish; }
    void SetLimitType(int type) { m_nLimitType = type; }
    int GetLimitType() const { return m_nLimitType; }
    void SetLimitDate(const COleDateTime& date) { m_dtLimit = date; }
    const COleDateTime& GetLimitDate() const { return m_dtLimit; }
    void SetLimitCount(int count) { m_nLimitCount = count; }
    int GetLimitCount() const { return m_nLimitCount; }
    void SetRuleID(DWORD id) { m_dwRuleID = id; }
    DWORD GetRuleID() const { return m_dwRuleID; }

protected:
    // The rule id a loaded rule of this kind takes when it carries none.
    virtual DWORD GetOwnRuleID() const { return 0; }
    // The candidate r itself, or the empty date when the date limit ends the
    // series before it (the count limits belong to each rule).
    COleDateTime CheckLimitDate(const COleDateTime& r) const;

    COleDateTime m_dtStart;
    COleDateTimeSpan m_spanStart;
    COleDateTimeSpan m_spanFinish;
    int m_nLimitType;
    COleDateTime m_dtLimit;
    int m_nLimitCount;
    DWORD m_dwRuleID;
};

// Weekday helpers the rules share: the rules' weekday number is Monday 1 ..
// Sunday 7 (day of week minus 1, 0 taken as 7).
int RuzaRuleWeekdayNumber(const COleDateTime& date);
// The day of month of the which-th (0..3, 4 = last) day of a kind (0 day,
// 1 weekday, 2 weekend day, 3..9 Monday..Sunday) in a month, before
// clamping to the month's length.
int RuzaRuleNthDayOfKind(int which, int dayKind, int month, int year);
// The value property under an id; NULL when missing or of another class
// (a property of another class under a value id is skipped).
const CRuzaAppointmentProperty* RuzaRuleValue(const CRuzaAppointmentPropertyList& list, DWORD id);
// Whole days from a to b (b - a), as the platform's span counts them.
long long RuzaRuleDaysBetween(const COleDateTime& a, const COleDateTime& b);
// date + n days, keeping the time of day.
COleDateTime RuzaRuleAddDays(const COleDateTime& date, long long days);
