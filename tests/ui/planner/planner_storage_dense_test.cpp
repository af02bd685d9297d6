// Dense stores: every answer checked against a brute-force filter of the
// same appointments.
#include "PlannerStorageSupport.h"

#include "ui/planner/RuzaAppointmentStorage.h"
#include "ui/planner/RuzaRecurrence.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {
// Fills a store with random appointments and compares its answers with a plain filter over the
// same data. Each test keeps its own record beside the store, raw pointers or the first day of
// each series, and works out from it what a range query should return. The result is checked once
// for sort order and once for content, so a failure shows which of the two broke. After a
// successful add the tests do not delete the appointments, and the pointers they keep serve for
// comparison only.
CRuzaAppointment* PlannerDenseNew(const COleDateTime& start, const COleDateTime& finish, UINT resource = 0) {
    CRuzaAppointment* p = new CRuzaAppointment;
    p->SetInterval(start, finish);
    p->SetResourceID(resource);
    return p;
}
}  // namespace

TEST(PlannerStorageDense, AHundredThousandAppointmentsOnOneDay) {
    CRuzaAppointmentStorage storage;
    std::vector<CRuzaAppointment*> all;
    // A fixed seed gives the same appointments on every run, so a failing index can be found
    // again.
    std::mt19937 rng(100000);
    const COleDateTime day = PlannerDate(2024, 7, 15);
    for (int i = 0; i < 100000; ++i) {
        // Starts fall on 5-minute steps from 0 to 1435 and lengths run from 5 to 120 minutes. The
        // finish is capped at minute 1439, so 1435 + 120 becomes 23:59 of the same day and still
        // lies after the start.
        const int start = (int)(rng() % (24 * 12)) * 5, length = 5 * (1 + (int)(rng() % 24));
        CRuzaAppointment* p = PlannerDenseNew(day + COleDateTimeSpan(0, 0, start, 0),
                                              day + COleDateTimeSpan(0, 0, std::min(start + length, 1439), 0));
        ASSERT_TRUE(storage.Add(p));
        all.push_back(p);
    }
    // Filing order: by start time of day, each start and finish pair together.
    PlannerAppArray list;
    storage.QueryAll(list);
    ASSERT_EQ(100000, list.GetSize());
    for (INT_PTR i = 1; i < list.GetSize(); ++i) {
        const COleDateTime& a = list[i - 1]->GetStart();
        const COleDateTime& b = list[i]->GetStart();
        // Whole minutes are compared, and equal starts are allowed because many appointments share
        // one.
        ASSERT_LE(a.GetHour() * 60 + a.GetMinute(), b.GetHour() * 60 + b.GetMinute()) << i;
    }
    // Remembers the last index of each start and finish pair. A pair seen at 11 may return at 12,
    // but at 13 it fails, because another pair stood between. With at most 288 × 24 = 6912 pairs
    // for 100000 appointments, repeats are certain.
    std::map<std::pair<double, double>, INT_PTR> lastOfPair;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        const auto key = std::make_pair(list[i]->GetStart().m_dt, list[i]->GetFinish().m_dt);
        auto it = lastOfPair.find(key);
        if (it != lastOfPair.end()) {
            ASSERT_EQ(it->second, i - 1) << "pairs stay together";
        }
        lastOfPair[key] = i;
    }
    PlannerAppArray ar;
    storage.Query(ar, day, day + COleDateTimeSpan(0, 23, 59, 59));
    EXPECT_TRUE(PlannerIsSorted(ar));
    EXPECT_EQ(PlannerExpectedQuery(all, day, day + COleDateTimeSpan(0, 23, 59, 59)), PlannerSortedPointers(ar));
    // The array still holds the whole day's result, so a size of 0 also shows that a query clears
    // it first.
    storage.Query(ar, day + COleDateTimeSpan(1, 0, 0, 0), day + COleDateTimeSpan(1, 0, 0, 0));
    EXPECT_EQ(0, ar.GetSize());
}

TEST(PlannerStorageDense, TenThousandLongAppointmentsOverAYear) {
    CRuzaAppointmentStorage storage;
    std::vector<CRuzaAppointment*> all;
    std::mt19937 rng(10000);
    const COleDateTime first = PlannerDate(2024, 1, 1);
    for (int i = 0; i < 10000; ++i) {
        // 2024 has 366 days of 96 quarter hours, so the starts cover the whole leap year.
        const int startMinute = (int)(rng() % (366 * 24 * 4)) * 15;
        const int length = 60 * 24 * (1 + (int)(rng() % 365)) + (int)(rng() % 4) * 15;
        const COleDateTime start = first + COleDateTimeSpan(0, 0, startMinute, 0);
        CRuzaAppointment* p = PlannerDenseNew(start, start + COleDateTimeSpan(0, 0, length, 0), 1 + rng() % 3);
        // About one in seven is turned into an all-day appointment of two days, starting at
        // midnight of the same date.
        if (rng() % 7 == 0) {
            p->SetInterval(RuzaPlannerDateOnly(start), RuzaPlannerDateOnly(start) + COleDateTimeSpan(2, 0, 0, 0));
            p->SetAllDay(TRUE);
        }
        ASSERT_TRUE(storage.Add(p));
        all.push_back(p);
    }
    // Every appointment lasts at least a day, so all of them belong in the multi-day list.
    EXPECT_EQ(10000, storage.GetMultiDayList().GetSize());
    EXPECT_TRUE(PlannerIsSorted(storage.GetMultiDayList()));
    // The ranges include the leap day, a single day and the turn of the year. June 2025 can be
    // reached only by appointments that began in 2024 and run long.
    const std::pair<COleDateTime, COleDateTime> ranges[] = {
        {PlannerDate(2024, 1, 1), PlannerDate(2024, 1, 31, 23, 59, 59)},
        {PlannerDate(2024, 2, 26), PlannerDate(2024, 3, 3, 23, 59, 59)},
        {PlannerDate(2024, 6, 1), PlannerDate(2024, 6, 1, 23, 59, 59)},
        {PlannerDate(2024, 12, 1), PlannerDate(2025, 1, 31, 23, 59, 59)},
        {PlannerDate(2025, 6, 1), PlannerDate(2025, 6, 30, 23, 59, 59)},
    };
    for (const auto& r : ranges) {
        PlannerAppArray ar;
        storage.Query(ar, r.first, r.second);
        EXPECT_TRUE(PlannerIsSorted(ar));
        EXPECT_EQ(PlannerExpectedQuery(all, r.first, r.second), PlannerSortedPointers(ar))
            << r.first.Format().GetString();
    }
}

TEST(PlannerStorageDense, AThousandDailySeriesWithoutEndOverAMonth) {
    CRuzaAppointmentStorage storage;
    std::mt19937 rng(1000);
    std::map<DWORD, COleDateTime> firstDays;
    for (int i = 0; i < 1000; ++i) {
        // The offsets 0 to 599 reach as far as 22 August 2024, so some series begin inside the
        // month that is queried.
        const COleDateTime firstDay = PlannerDate(2023, 1, 1) + COleDateTimeSpan((double)(rng() % 600));
        CRuzaAppointment* master = PlannerNewDailyMaster(firstDay);
        ASSERT_TRUE(storage.Add(master));
        // The recurrence id leads from a returned occurrence back to its series.
        firstDays[master->GetRecurrenceID()] = firstDay;
    }
    const COleDateTime from = PlannerDate(2024, 8, 1), to = PlannerDate(2024, 8, 31, 23, 59, 59);
    PlannerOccurrences out;
    storage.Query(out.items, from, to);
    EXPECT_TRUE(PlannerIsSorted(out.items));
    // Brute force: one occurrence per day of August on or after the first day.
    std::map<DWORD, int> expected, got;
    // A series from 22 August is expected 10 times, and one that began before August 31 times.
    for (const auto& [id, firstDay] : firstDays)
        for (int d = 1; d <= 31; ++d)
            if (!(PlannerDate(2024, 8, d) < firstDay)) ++expected[id];
    for (INT_PTR i = 0; i < out.Count(); ++i) {
        // The query has to return generated occurrences, not the master appointments themselves.
        ASSERT_TRUE(out.items[i]->IsRecurrenceClone());
        ++got[out.items[i]->GetRecurrenceID()];
    }
    // Comparing counts per series shows a missing or extra occurrence even when the totals happen
    // to agree.
    EXPECT_EQ(expected, got);
}
