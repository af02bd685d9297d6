// A master appointment with a recurrence of one rule, as a storage would
// hold it (the recurrence id set).
#pragma once

#include "PlannerTestSupport.h"

#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaRecurrence.h"
#include "ui/planner/RuzaRecurrenceBaseRule.h"

#include <memory>

inline std::unique_ptr<CRuzaAppointment> PlannerMakeMaster(CRuzaRecurrenceBaseRule& rule, const COleDateTimeSpan& start,
                                                           const COleDateTimeSpan& finish, DWORD id = 1) {
    rule.SetTimeInterval(start, finish);
    std::unique_ptr<CRuzaAppointment> master(new CRuzaAppointment);
    master->SetDescription(_T("series"));
    CRuzaRecurrence* recurrence = new CRuzaRecurrence;
    recurrence->SetRule(&rule);
    master->SetRecurrence(recurrence);
    master->SetRecurrenceID(id);
    return master;
}

// Query results owned by the test.
struct PlannerOccurrences {
    CArray<CRuzaAppointment*, CRuzaAppointment*> items;
    ~PlannerOccurrences() { Clear(); }
    void Clear() {
        for (INT_PTR i = 0; i < items.GetSize(); ++i) delete items[i];
        items.RemoveAll();
    }
    INT_PTR Count() const { return items.GetSize(); }
};
