// The occurrences of a daily series over ten years (3,653) from the
// recurrence's Query, against making the same occurrences with
// CreateRecurrenceClone from a std::vector of their dates, side by side.
// Goals: Query at most 1.5 times the vector; with 100 exceptions spread over
// the years at most 1.7 times. Then a daily series without end queried over
// years 100 to 9999 (time and peak memory are printed).
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentPropertyList.h"
#include "ui/planner/RuzaRecurrence.h"
#include "ui/planner/RuzaRecurrenceRuleDaily.h"

#include "../BenchTiming.h"

#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {
constexpr int kPlannerBenchRuns = 7;

std::unique_ptr<CRuzaAppointment> MakeMaster(int year) {
    CRuzaRecurrenceRuleDaily rule;
    rule.SetDateStart(COleDateTime(year, 1, 1, 0, 0, 0));
    rule.SetTimeInterval(COleDateTimeSpan(0, 9, 0, 0), COleDateTimeSpan(0, 10, 0, 0));
    std::unique_ptr<CRuzaAppointment> master(new CRuzaAppointment);
    master->SetDescription(L"Stand-up");
    CRuzaRecurrence* recurrence = new CRuzaRecurrence;
    recurrence->SetRule(&rule);
    master->SetRecurrence(recurrence);
    master->SetRecurrenceID(1);
    return master;
}

void Free(CArray<CRuzaAppointment*, CRuzaAppointment*>& ar) {
    for (INT_PTR i = 0; i < ar.GetSize(); ++i) delete ar[i];
    ar.RemoveAll();
}

long QueryPeakKb() {
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
}  // namespace

int main(int, char**) {
    const COleDateTime from(2020, 1, 1, 0, 0, 0), to(2029, 12, 31, 23, 59, 59);
    std::unique_ptr<CRuzaAppointment> master = MakeMaster(2020);
    std::vector<COleDateTime> dates;
    for (COleDateTime d = from; d <= to; d += COleDateTimeSpan(1, 0, 0, 0)) dates.push_back(d);

    CArray<CRuzaAppointment*, CRuzaAppointment*> ar;
    INT_PTR made = 0, queried = 0, queriedWithExceptions = 0;
    const double vectorMs = benchtiming::MedianMs(kPlannerBenchRuns, [&] {
        for (const COleDateTime& d : dates) ar.Add(CRuzaAppointment::CreateRecurrenceClone(master.get(), d));
        made = ar.GetSize();
        Free(ar);
    });
    const double queryMs = benchtiming::MedianMs(kPlannerBenchRuns, [&] {
        master->GetRecurrence()->Query(ar, from, to);
        queried = ar.GetSize();
        Free(ar);
    });
    // 100 occurrences with another description, spread over the years.
    for (int i = 0; i < 100; ++i) {
        const COleDateTime day = dates[(size_t)i * dates.size() / 100];
        std::unique_ptr<CRuzaAppointment> occurrence(master->GetRecurrence()->CreateClone(day));
        occurrence->SetDescription(L"Moved to the big room");
        CRuzaAppointmentPropertyList props;
        occurrence->GetProperties(props);
        master->GetRecurrence()->SetException(day, props, FALSE);
    }
    const double exceptionsMs = benchtiming::MedianMs(kPlannerBenchRuns, [&] {
        master->GetRecurrence()->Query(ar, from, to);
        queriedWithExceptions = ar.GetSize();
        Free(ar);
    });
    const double ratio = queryMs / vectorMs, ratioExceptions = exceptionsMs / vectorMs;
    std::printf("occurrences: vector %ld, query %ld, query with exceptions %ld\n", (long)made, (long)queried,
                (long)queriedWithExceptions);
    std::printf("vector of dates %.2f ms, query %.2f ms, query/vector %.2f (goal <= 1.50)\n", vectorMs, queryMs, ratio);
    std::printf("query with 100 exceptions %.2f ms, /vector %.2f (goal <= 1.70)\n", exceptionsMs, ratioExceptions);

    // The dense run: every day of the calendar from year 100 (the series
    // stops at 30 December 1899, the empty date's own day).
    const long before = QueryPeakKb();
    std::unique_ptr<CRuzaAppointment> dense = MakeMaster(100);
    const auto start = benchtiming::Clock::now();
    dense->GetRecurrence()->Query(ar, COleDateTime(100, 1, 1, 0, 0, 0), COleDateTime(9999, 12, 31, 23, 59, 59));
    const double denseSeconds = benchtiming::Seconds(start);
    const INT_PTR denseCount = ar.GetSize();
    Free(ar);
    std::printf("dense series over years 100-9999: %ld occurrences in %.2f s, peak memory %ld MB (was %ld MB)\n",
                (long)denseCount, denseSeconds, QueryPeakKb() / 1024, before / 1024);

    const bool ok = made == 3653 && queried == 3653 && queriedWithExceptions == 3653 && ratio <= 1.5 && ratioExceptions <= 1.7;
    return ok ? 0 : 1;
}
