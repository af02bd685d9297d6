// The selected weekdays of every n-th week; weeks run Monday to Sunday.
#pragma once

#include "ui/planner/RuzaRecurrenceBaseRule.h"

class CRuzaRecurrenceRuleWeekly : public CRuzaRecurrenceBaseRule {
    DECLARE_SERIAL(CRuzaRecurrenceRuleWeekly)
public:
    enum { PropSpanWeeks = 106, PropDays = 107 };
    // Day bits.
    enum { Monday = 1, Tuesday = 2, Wednesday = 4, Thursday = 8, Friday = 16, Saturday = 32, Sunday = 64 };

    CRuzaRecurrenceRuleWeekly();
    ~CRuzaRecurrenceRuleWeekly() override = default;

    void Serialize(CArchive& ar) override;
    void GetProperties(CRuzaAppointmentPropertyList& list) const override;
    void SetProperties(const CRuzaAppointmentPropertyList& list) override;
    void CorrectStart() override;
    COleDateTime GetNextOccurrence(const COleDateTime& date) const override;

    void SetSpanWeeks(int weeks) { m_nSpanWeeks = weeks; }
    int GetSpanWeeks() const { return m_nSpanWeeks; }
    // Keeps the seven day bits of mask; a mask without any is ignored.
    void SetDays(DWORD mask);
    DWORD GetDays() const { return m_dwDays; }

    DWORD GetFirstDay() const;
    DWORD GetNextDay(DWORD bit) const;
    DWORD GetLastDay() const;
    DWORD GetDaysCount() const;
    static int DayBitToDayOfWeek(DWORD bit);
    static DWORD DayOfWeekToDayBit(int dayOfWeek);

protected:
    DWORD GetOwnRuleID() const override { return 2; }

private:
    int m_nSpanWeeks;
    DWORD m_dwDays;
    DWORD m_dwFirstDay;
    DWORD m_dwLastDay;
    DWORD m_dwDaysCount;
};
