// The appointment storage against a std::multimap keyed by start, side by
// side: filing 20,000 appointments over one year (2,000 of them long) at
// most 4 times the multimap's inserts; 40,000 over two years at most 2.2
// times 20,000; a one-month query at most 2 times an equal_range on the
// multimap plus sorting its result in the planner order. Then the dense
// stores of the tests, with their peak memory.
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentSort.h"
#include "ui/planner/RuzaAppointmentStorage.h"
#include "ui/planner/RuzaAppointmentPropertyList.h"
#include "ui/planner/RuzaRecurrence.h"
#include "ui/planner/RuzaRecurrenceRuleDaily.h"

#include "../BenchTiming.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {
// Rounds handed to each MedianPairMs call below; the dense runs are timed once only.
constexpr int kStorageBenchRuns = 9;

// Owns the appointments through owned, while items lists the same pointers in the same order for
// plain iteration. Whatever is filled from items must neither delete them nor outlive the set.
struct StorageBenchSet {
    std::vector<std::unique_ptr<CRuzaAppointment>> owned;
    std::vector<CRuzaAppointment*> items;
};

// n appointments over the given days of 2024 on, one in ten long.
StorageBenchSet MakeSet(int n, int days) {
    StorageBenchSet set;
    // The seed depends on n alone, so a set of a given size draws from the same sequence in every
    // run.
    std::mt19937 rng(20000 + n);
    const COleDateTime first(2024, 1, 1, 0, 0, 0);
    for (int i = 0; i < n; ++i) {
        // Whole days from 0 to days - 1 after 1 January.
        const COleDateTime day = first + COleDateTimeSpan((double)(rng() % days));
        // Starts fall on quarter hours from 7:00 to 17:45.
        const COleDateTime start = day + COleDateTimeSpan(0, 7 + (int)(rng() % 11), (int)(rng() % 4) * 15, 0);
        // A long one lasts 1 to 6 whole days, the others one hour; i % 10 makes 2,000 of 20,000
        // long.
        const COleDateTime finish =
            i % 10 == 0 ? start + COleDateTimeSpan(1 + (int)(rng() % 6), 0, 0, 0) : start + COleDateTimeSpan(0, 1, 0, 0);
        std::unique_ptr<CRuzaAppointment> app(new CRuzaAppointment);
        app->SetInterval(start, finish);
        app->SetDescription(i % 3 == 0 ? L"Review" : L"Call");
        // The raw pointer has to be taken before the move below, which leaves app null.
        set.items.push_back(app.get());
        set.owned.push_back(std::move(app));
    }
    return set;
}

// Files every appointment of the set, then frees the storage.
void FileSet(const StorageBenchSet& set) {
    CRuzaAppointmentStorage storage;
    // The set keeps ownership and is filed again in the next round, so the storage must leave the
    // appointments alive.
    storage.SetAutoDelete(FALSE);
    for (CRuzaAppointment* p : set.items) storage.Add(p);
}

void MultimapSet(const StorageBenchSet& set) {
    // Keyed by the start as a number of days; equal starts are all kept. The map is freed inside
    // the timed call, as the storage is in FileSet.
    std::multimap<double, CRuzaAppointment*> map;
    for (CRuzaAppointment* p : set.items) map.emplace(p->GetStart().m_dt, p);
}

// The process's highest resident size so far, in kilobytes on Linux. It never falls, so a later
// run shows growth only where it exceeds all earlier ones.
long StoragePeakKb() {
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Peak memory of filing what make() gives, printed with its label.
template <class F>
void DenseRun(const char* label, F&& make) {
    const long before = StoragePeakKb();
    const auto start = benchtiming::Clock::now();
    // The stores built inside make() are gone when it returns, so the time printed covers freeing
    // them too.
    const INT_PTR answered = make();
    std::printf("%s: %ld answered in %.2f s, peak memory %ld MB (was %ld MB)\n", label, (long)answered,
                benchtiming::Seconds(start), StoragePeakKb() / 1024, before / 1024);
}
}  // namespace

int main(int, char**) {
    // 2024 is a leap year: 366 days cover it, and 731 reach to the end of 2025.
    const StorageBenchSet year = MakeSet(20000, 366), twoYears = MakeSet(40000, 731);
    // Each pair timed in turns, so that a busy machine slows both alike.
    const auto [fileYear, mapYear] =
        benchtiming::MedianPairMs(kStorageBenchRuns, [&] { FileSet(year); }, [&] { MultimapSet(year); });
    // The 20,000 are timed again here instead of reusing fileYear, so that both sizes share the
    // same turns.
    const auto [fileTwo, fileOne] =
        benchtiming::MedianPairMs(kStorageBenchRuns, [&] { FileSet(twoYears); }, [&] { FileSet(year); });
    // Printed for comparison only; it does not affect the exit status.
    const auto [mapTwo, mapOne] =
        benchtiming::MedianPairMs(kStorageBenchRuns, [&] { MultimapSet(twoYears); }, [&] { MultimapSet(year); });
    const double ratioFile = fileYear / mapYear, ratioGrowth = fileTwo / fileOne;
    std::printf("filing 20,000: storage %.2f ms, multimap %.2f ms, ratio %.2f (goal <= 4)\n", fileYear, mapYear,
                ratioFile);
    std::printf("filing 40,000 over two years %.2f ms, against 20,000 %.2f (goal <= 2.2; the multimap's %.2f)\n",
                fileTwo, ratioGrowth, mapTwo / mapOne);

    CRuzaAppointmentStorage storage;
    storage.SetAutoDelete(FALSE);
    std::multimap<double, CRuzaAppointment*> map;
    for (CRuzaAppointment* p : year.items) {
        storage.Add(p);
        map.emplace(p->GetStart().m_dt, p);
    }
    const COleDateTime from(2024, 6, 1, 0, 0, 0), to(2024, 6, 30, 23, 59, 59);
    INT_PTR fromStorage = 0;
    size_t fromMap = 0;
    const auto [queryMs, mapQueryMs] = benchtiming::MedianPairMs(
        kStorageBenchRuns,
        [&] {
            CArray<CRuzaAppointment*, CRuzaAppointment*> ar;
            storage.Query(ar, from, to);
            fromStorage = ar.GetSize();
        },
        [&] {
            std::vector<CRuzaAppointment*> out;
            // Goes by start alone, both ends included: an appointment of 30 May lasting three days
            // reaches into June but is not in this range. The two counts are printed and not
            // compared.
            auto range = std::make_pair(map.lower_bound(from.m_dt), map.upper_bound(to.m_dt));
            for (auto it = range.first; it != range.second; ++it) out.push_back(it->second);
            // The map orders by start only, so the full planner order still has to be made.
            std::sort(out.begin(), out.end(),
                      [](const CRuzaAppointment* a, const CRuzaAppointment* b) { return CompareAppointments(a, b) < 0; });
            fromMap = out.size();
        });
    const double ratioQuery = queryMs / mapQueryMs;
    std::printf("one-month query: storage %.3f ms (%ld), multimap + sort %.3f ms (%ld), ratio %.2f (goal <= 2)\n",
                queryMs, (long)fromStorage, mapQueryMs, (long)fromMap, ratioQuery);

    // The dense stores.
    DenseRun("100,000 on one day", [] {
        // SetAutoDelete is not called here, and the lambda keeps no pointers of its own: freeing
        // the appointments is left to the storage.
        CRuzaAppointmentStorage dense;
        std::mt19937 rng(1);
        const COleDateTime day(2024, 7, 15, 0, 0, 0);
        for (int i = 0; i < 100000; ++i) {
            CRuzaAppointment* p = new CRuzaAppointment;
            // Five-minute steps from 0 to 1435 minutes. The finish is capped at 23:59 to stay on
            // the day: a start at 1435 would end at 1495 and gets 1439.
            const int start = (int)(rng() % 288) * 5;
            p->SetInterval(day + COleDateTimeSpan(0, 0, start, 0), day + COleDateTimeSpan(0, 0, std::min(start + 60, 1439), 0));
            dense.Add(p);
        }
        CArray<CRuzaAppointment*, CRuzaAppointment*> ar;
        dense.Query(ar, day, day + COleDateTimeSpan(0, 23, 59, 59));
        return ar.GetSize();
    });
    DenseRun("10,000 long over a year", [] {
        CRuzaAppointmentStorage dense;
        std::mt19937 rng(2);
        for (int i = 0; i < 10000; ++i) {
            CRuzaAppointment* p = new CRuzaAppointment;
            // 527,040 is the number of minutes in the 366 days of 2024.
            const COleDateTime start = COleDateTime(2024, 1, 1, 0, 0, 0) + COleDateTimeSpan(0, 0, (int)(rng() % 527040), 0);
            // Lasts 1 to 365 days, so many that start long before June still reach into the month
            // queried.
            p->SetInterval(start, start + COleDateTimeSpan(1 + (double)(rng() % 365)));
            dense.Add(p);
        }
        CArray<CRuzaAppointment*, CRuzaAppointment*> ar;
        dense.Query(ar, COleDateTime(2024, 6, 1, 0, 0, 0), COleDateTime(2024, 6, 30, 23, 59, 59));
        return ar.GetSize();
    });
    DenseRun("1,000 daily series over a month", [] {
        CRuzaAppointmentStorage dense;
        for (int i = 0; i < 1000; ++i) {
            CRuzaRecurrenceRuleDaily rule;
            // First days are spread over 600 days from 1 January 2023. Offsets 579 to 599 fall on
            // 2 to 22 August 2024, so a few series begin inside the month queried.
            rule.SetDateStart(COleDateTime(2023, 1, 1, 0, 0, 0) + COleDateTimeSpan((double)(i % 600)));
            rule.SetTimeInterval(COleDateTimeSpan(0, 10, 0, 0), COleDateTimeSpan(0, 11, 0, 0));
            CRuzaAppointment* master = new CRuzaAppointment;
            CRuzaRecurrence* recurrence = new CRuzaRecurrence;
            recurrence->SetRule(&rule);
            master->SetRecurrence(recurrence);
            dense.Add(master);
        }
        CArray<CRuzaAppointment*, CRuzaAppointment*> ar;
        dense.Query(ar, COleDateTime(2024, 8, 1, 0, 0, 0), COleDateTime(2024, 8, 31, 23, 59, 59));
        const INT_PTR n = ar.GetSize();
        // The occurrences of a series are made for the query and belong to the caller, unlike the
        // stored appointments the two runs above get back.
        for (INT_PTR i = 0; i < n; ++i) delete ar[i];
        return n;
    });

    // An empty answer would make the query ratio meaningless, hence the count test. The dense runs
    // are only printed and cannot fail the benchmark.
    const bool ok = fromStorage > 0 && ratioFile <= 4 && ratioGrowth <= 2.2 && ratioQuery <= 2;
    return ok ? 0 : 1;
}
