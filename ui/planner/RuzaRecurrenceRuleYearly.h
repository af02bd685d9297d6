// A fixed date of every year, or the n-th day of a kind in a month of
// every year.
#pragma once

#include "ui/planner/RuzaRecurrenceBaseRule.h"

class CRuzaRecurrenceRuleYearly : public CRuzaRecurrenceBaseRule {
    DECLARE_SERIAL(CRuzaRecurrenceRuleYearly)
public:
    enum { PropType = 106, PropMonth = 107, PropDay = 108, PropDayTypeWhich = 109, PropDayType = 110, PropDayTypeMonth = 111 };
    enum { TypeDay = 0, TypeDayOfKind = 1 };

    CRuzaRecurrenceRuleYearly();
    ~CRuzaRecurrenceRuleYearly() override = default;

    void Serialize(CArchive& ar) override;
    void GetProperties(CRuzaAppointmentPropertyList& list) const override;
    void SetProperties(const CRuzaAppointmentPropertyList& list) override;
    void CorrectStart() override;
    COleDateTime GetNextOccurrence(const COleDateTime& date) const override;

    // The rule's day in its month of a year, before clamping.
    int GetDay(int year) const;

    void SetType(int type) { m_nType = type; }
    int GetType() const { return m_nType; }
    void SetMonth(int month) { m_nMonth = month; }
    int GetMonth() const { return m_nMonth; }
    void SetDay(int day) { m_nDay = day; }
    int GetDay() const { return m_nDay; }
    void SetDayTypeWhich(int which) { m_nDayTypeWhich = which; }
    int GetDayTypeWhich() const { return m_nDayTypeWhich; }
    void SetDayType(int type) { m_nDayType = type; }
    int GetDayType() const { return m_nDayType; }
    void SetDayTypeMonth(int month) { m_nDayTypeMonth = month; }
    int GetDayTypeMonth() const { return m_nDayTypeMonth; }

protected:
    DWORD GetOwnRuleID() const override { return 4; }

private:
    // The month of the current kind.
    int CurrentMonth() const { return m_nType == TypeDay ? m_nMonth : m_nDayTypeMonth; }
    // The occurrence of a year, the invalid date when there is none.
    COleDateTime DateInYear(int year) const;

    int m_nType;
    int m_nMonth;
    int m_nDay;
    int m_nDayTypeWhich;
    int m_nDayType;
    int m_nDayTypeMonth;
};
