// Helpers of the storage tests: appointments that count their deletion, a
// brute-force answer to a range query, and daily series.
#pragma once

#include "PlannerSeries.h"

#include "ui/grid/RuzaVariantHelpers.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentSort.h"
#include "ui/planner/RuzaPlannerTime.h"
#include "ui/planner/RuzaRecurrenceRuleDaily.h"

#include <algorithm>
#include <vector>

// An appointment that counts how often one was destroyed.
class PlannerCountedAppointment : public CRuzaAppointment {
public:
    PlannerCountedAppointment(const COleDateTime& start, const COleDateTime& finish, LPCTSTR text = _T("a"),
                              UINT resource = 0) {
        SetInterval(start, finish);
        SetDescription(text);
        SetResourceID(resource);
    }
    ~PlannerCountedAppointment() override { ++s_nDeleted; }
    static int s_nDeleted;
};

typedef CArray<CRuzaAppointment*, CRuzaAppointment*> PlannerAppArray;

inline std::vector<CRuzaAppointment*> PlannerSortedPointers(const PlannerAppArray& ar) {
    std::vector<CRuzaAppointment*> v(ar.GetData(), ar.GetData() + ar.GetSize());
    std::sort(v.begin(), v.end());
    return v;
}

// What a range query of filed (not recurring) appointments must answer,
// from the definition alone: those starting on one of the days visited and
// the long ones begun before the range that reach into it.
inline std::vector<CRuzaAppointment*> PlannerExpectedQuery(const std::vector<CRuzaAppointment*>& all,
                                                           const COleDateTime& date1, const COleDateTime& date2) {
    std::vector<CRuzaAppointment*> out;
    const long long nDays = RuzaPlannerWholeDays((date2 - date1).m_span) + 1;
    const COleDateTime firstDay = RuzaPlannerDateOnly(date1);
    for (CRuzaAppointment* p : all) {
        const COleDateTime startDay = RuzaPlannerDateOnly(p->GetStart());
        const long long offset = RuzaPlannerWholeDays((startDay - firstDay).m_span);
        if (nDays > 0 && offset >= 0 && offset < nDays) out.push_back(p);
        const bool isLong = !IsOneDay(p->GetStart(), p->GetFinish());
        const COleDateTime& f = p->GetFinish();
        if (isLong && p->GetStart() < date1 && ((date1 <= f && f <= date2) || f > date2) &&
            (!OleDateTimeEquals(p->GetFinish(), firstDay) || p->IsAllDay()))
            out.push_back(p);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// True when ar is in the planner order.
inline bool PlannerIsSorted(const PlannerAppArray& ar) {
    for (INT_PTR i = 1; i < ar.GetSize(); ++i)
        if (CompareAppointments(ar[i - 1], ar[i]) > 0) return false;
    return true;
}

// A daily 10:00-11:00 series from y-m-d without end; id 0 lets the storage
// choose one.
inline CRuzaAppointment* PlannerNewDailyMaster(const COleDateTime& first, DWORD id = 0) {
    CRuzaRecurrenceRuleDaily rule;
    rule.SetDateStart(first);
    return PlannerMakeMaster(rule, COleDateTimeSpan(0, 10, 0, 0), COleDateTimeSpan(0, 11, 0, 0), id).release();
}
