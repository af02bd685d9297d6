// Every N days, or every weekday (Monday to Friday).
#pragma once

#include "ui/planner/RuzaRecurrenceBaseRule.h"

// Adds two own values, the pattern type and the day count, to what the base rule keeps. Their
// property ids start at 106, the base rule's PropRuleFirst, so they stay clear of its ids 100 to
// 105, and the setters store what they are given unchecked.
class CRuzaRecurrenceRuleDaily : public CRuzaRecurrenceBaseRule {
    DECLARE_SERIAL(CRuzaRecurrenceRuleDaily)
public:
    enum { PropType = 106, PropSpanDays = 107 };
    enum { TypeEveryNDays = 0, TypeEveryWeekday = 1 };

    CRuzaRecurrenceRuleDaily();
    ~CRuzaRecurrenceRuleDaily() override = default;

    void Serialize(CArchive& ar) override;
    void GetProperties(CRuzaAppointmentPropertyList& list) const override;
    void SetProperties(const CRuzaAppointmentPropertyList& list) override;
    void CorrectStart() override;
    COleDateTime GetNextOccurrence(const COleDateTime& date) const override;

    void SetType(int type) { m_nType = type; }
    int GetType() const { return m_nType; }
    void SetSpanDays(int days) { m_nSpanDays = days; }
    int GetSpanDays() const { return m_nSpanDays; }

protected:
    DWORD GetOwnRuleID() const override { return 1; }

private:
    int m_nType;
    int m_nSpanDays;
};
