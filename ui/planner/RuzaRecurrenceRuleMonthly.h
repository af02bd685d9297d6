// A fixed day of every n-th month, or the n-th day of a kind (day, weekday,
// weekend day, a given weekday) of every n-th month.
#pragma once

#include "ui/planner/RuzaRecurrenceBaseRule.h"

class CRuzaRecurrenceRuleMonthly : public CRuzaRecurrenceBaseRule {
    DECLARE_SERIAL(CRuzaRecurrenceRuleMonthly)
public:
    enum { PropType = 106, PropDay = 107, PropSpanMonths = 108, PropDayTypeWhich = 109, PropDayType = 110, PropSpanMonthsType = 111 };
    enum { TypeDay = 0, TypeDayOfKind = 1 };

    CRuzaRecurrenceRuleMonthly();
    ~CRuzaRecurrenceRuleMonthly() override = default;

    void Serialize(CArchive& ar) override;
    void GetProperties(CRuzaAppointmentPropertyList& list) const override;
    void SetProperties(const CRuzaAppointmentPropertyList& list) override;
    void CorrectStart() override;
    COleDateTime GetNextOccurrence(const COleDateTime& date) const override;

    // The rule's day in a month, before clamping to the month's length.
    int GetDay(int month, int year) const;

    void SetType(int type) { m_nType = type; }
    int GetType() const { return m_nType; }
    void SetDay(int day) { m_nDay = day; }
    int GetDay() const { return m_nDay; }
    void SetSpanMonths(int months) { m_nSpanMonths = months; }
    int GetSpanMonths() const { return m_nSpanMonths; }
    void SetDayTypeWhich(int which) { m_nDayTypeWhich = which; }
    int GetDayTypeWhich() const { return m_nDayTypeWhich; }
    void SetDayType(int type) { m_nDayType = type; }
    int GetDayType() const { return m_nDayType; }
    void SetSpanMonthsType(int months) { m_nSpanMonthsType = months; }
    int GetSpanMonthsType() const { return m_nSpanMonthsType; }

protected:
    DWORD GetOwnRuleID() const override { return 3; }

private:
    int m_nType;
    int m_nDay;
    int m_nSpanMonths;
    int m_nDayTypeWhich;
    int m_nDayType;
    int m_nSpanMonthsType;
};
