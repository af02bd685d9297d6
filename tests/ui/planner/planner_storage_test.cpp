// The default appointment storage: filing by day, range queries, recurring
// masters and their occurrences, auto-delete, several resources.
#include "PlannerStorageSupport.h"

#include "ui/planner/RuzaAppointmentPropertyList.h"
#include "ui/planner/RuzaAppointmentStorage.h"
#include "ui/planner/RuzaRecurrence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <random>

// Sets the storage's answers against answers worked out separately: literal lists, a plain
// reference list for one day's order, and PlannerExpectedQuery for ranges. The fixture's File
// hands a new appointment to the shared storage and also notes its pointer, so a test can ask for
// a range and compute the same range from its own notes. Range results are compared by address,
// while the planner order is checked apart, on the unsorted arrays. Tests that switch auto-delete
// off, or that need a storage of their own, build a local one. The deletion counter defined here
// is static, so it outlives each fixture.
int PlannerCountedAppointment::s_nDeleted = 0;

namespace {
// The storage keeps its default of auto-delete on, so an appointment passed to File belongs to the
// storage from then on. No test deletes one it filed this way.
struct PlannerStorageFixture : ::testing::Test {
    CRuzaAppointmentStorage storage;
    // Every pointer File made, in filing order, also after the storage has removed and deleted it.
    // Give it to PlannerExpectedQuery only in a test that removes nothing.
    std::vector<CRuzaAppointment*> filed;

    // GoogleTest builds a new fixture for each test, but a static counter carries over, so
    // deletions from an earlier test would be counted without this.
    void SetUp() override { PlannerCountedAppointment::s_nDeleted = 0; }

    // The all-day flag is set before Add, so the storage already sees an all-day appointment when
    // it files it. A refused Add is reported but does not stop the test, and the pointer is noted
    // all the same.
    CRuzaAppointment* File(const COleDateTime& start, const COleDateTime& finish, LPCTSTR text = _T("a"),
                           UINT resource = 0, BOOL allDay = FALSE) {
        CRuzaAppointment* p = new PlannerCountedAppointment(start, finish, text, resource);
        if (allDay) p->SetAllDay(TRUE);
        EXPECT_TRUE(storage.Add(p));
        filed.push_back(p);
        return p;
    }
    // Returns the order QueryAll gives, untouched, for tests about order. The pointers are copied
    // out, so the result outlives the local array.
    std::vector<CRuzaAppointment*> ListOrder() {
        PlannerAppArray ar;
        storage.QueryAll(ar);
        return std::vector<CRuzaAppointment*>(ar.GetData(), ar.GetData() + ar.GetSize());
    }
    // The planner order is checked on the array as it came, since the returned vector is sorted by
    // address and has lost that order. An expected list must be sorted by address too before it is
    // compared.
    std::vector<CRuzaAppointment*> Query(const COleDateTime& d1, const COleDateTime& d2) {
        PlannerAppArray ar;
        storage.Query(ar, d1, d2);
        EXPECT_TRUE(PlannerIsSorted(ar));
        return PlannerSortedPointers(ar);
    }
};

// The order a day list must have, from the filing rule walked on a plain
// list (hour and minute only).
struct PlannerDayReference {
    std::list<CRuzaAppointment*> items;
    // Minute of the day, without date or seconds: 09:30 gives 570, and both 10:00:00 and 10:00:40
    // give 600.
    static int M(const COleDateTime& t) { return t.GetHour() * 60 + t.GetMinute(); }
    // Two rules in turn. An appointment with the same start and finish as filed ones goes behind
    // the last of them; otherwise it goes before the first that starts later, or to the end. With
    // 09:30-10:00 and 10:00-11:00 filed, 10:00-12:00 finds no equal and no later start and is
    // appended; another 10:00-11:00 then lands before it, behind its equal.
    void Add(CRuzaAppointment* p) {
        // Searched from the back, so the match is the last of a run of equals and the run stays in
        // filing order.
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (M((*it)->GetStart()) == M(p->GetStart()) && M((*it)->GetFinish()) == M(p->GetFinish())) {
                // The base of a reverse iterator is the position just after its element, so this
                // inserts directly behind the match.
                items.insert(it.base(), p);
                return;
            }
        // Only a strictly later start stops the search, so a new appointment goes behind those
        // that share its start but not its finish.
        for (auto it = items.begin(); it != items.end(); ++it)
            if (M((*it)->GetStart()) > M(p->GetStart())) {
                items.insert(it, p);
                return;
            }
        items.push_back(p);
    }
};
}  // namespace

TEST_F(PlannerStorageFixture, ADayKeepsTheFilingOrderByHourAndMinute) {
    // Two 10:00-11:00, one 09:30-10:00, then a third 10:00-11:00.
    CRuzaAppointment* first = File(PlannerDate(2024, 5, 7, 10), PlannerDate(2024, 5, 7, 11));
    CRuzaAppointment* second = File(PlannerDate(2024, 5, 7, 10), PlannerDate(2024, 5, 7, 11));
    CRuzaAppointment* early = File(PlannerDate(2024, 5, 7, 9, 30), PlannerDate(2024, 5, 7, 10));
    CRuzaAppointment* third = File(PlannerDate(2024, 5, 7, 10), PlannerDate(2024, 5, 7, 11));
    // The 09:30 one was filed third but comes first, and the later 10:00-11:00 joins the end of
    // its run.
    EXPECT_EQ((std::vector<CRuzaAppointment*>{early, first, second, third}), ListOrder());
    // A longer one at 10:00 goes after the run; seconds do not count.
    CRuzaAppointment* longer = File(PlannerDate(2024, 5, 7, 10), PlannerDate(2024, 5, 7, 12));
    // Read to the minute this is 600 to 660, the same as the run of three, so it goes behind them
    // and before the longer one filed earlier.
    CRuzaAppointment* fourth = File(PlannerDate(2024, 5, 7, 10, 0, 40), PlannerDate(2024, 5, 7, 11, 0, 20));
    EXPECT_EQ((std::vector<CRuzaAppointment*>{early, first, second, third, fourth, longer}), ListOrder());
}

TEST_F(PlannerStorageFixture, RandomFilingAndRemovalKeepTheRuleOrder) {
    // A fixed seed gives the same sequence on each run, so a failing round can be repeated.
    std::mt19937 rng(64);
    PlannerDayReference reference;
    for (int i = 0; i < 600; ++i) {
        // Starts fall on the half hours from 08:00 to 13:30 and lengths are 30, 60 or 90 minutes.
        // That is 36 different intervals for 600 appointments, so runs of equals are certain, and
        // the latest finish is 15:00, so all stay on one day.
        const int start = (int)(rng() % 12) * 30, length = 30 * (1 + (int)(rng() % 3));
        CRuzaAppointment* p = File(PlannerDate(2024, 5, 7, 8) + COleDateTimeSpan(0, 0, start, 0),
                                   PlannerDate(2024, 5, 7, 8) + COleDateTimeSpan(0, 0, start + length, 0));
        reference.Add(p);
        if (i % 5 == 4) {
            // Take one out from anywhere and check the rest still files right.
            auto it = reference.items.begin();
            // Five were added since the last removal, so the list is not empty and the remainder
            // is defined.
            std::advance(it, rng() % reference.items.size());
            CRuzaAppointment* gone = *it;
            // Taken out of the reference as well, because the storage deletes the appointment on
            // removal and a later reference Add would read its times.
            reference.items.erase(it);
            ASSERT_TRUE(storage.Remove(gone));
        }
        // Compared after every round and stopped at the first difference, so the message names the
        // filing or removal that caused it.
        ASSERT_EQ(std::vector<CRuzaAppointment*>(reference.items.begin(), reference.items.end()), ListOrder())
            << "after " << i;
    }
}

TEST_F(PlannerStorageFixture, LongAppointmentsAreKeptInThePlannerOrder) {
    CRuzaAppointment* late = File(PlannerDate(2024, 5, 9, 22), PlannerDate(2024, 5, 10));
    CRuzaAppointment* wide = File(PlannerDate(2024, 5, 1), PlannerDate(2024, 5, 20), _T("w"));
    // Starts and finishes within one day, so it must stay out of the long list, which is why three
    // are expected and not four.
    File(PlannerDate(2024, 5, 9, 8), PlannerDate(2024, 5, 9, 9));
    // Starts before all the others, so only its resource number can put it last.
    CRuzaAppointment* other = File(PlannerDate(2024, 4, 1), PlannerDate(2024, 4, 3), _T("o"), 2);
    const PlannerAppArray& list = storage.GetMultiDayList();
    ASSERT_EQ(3, list.GetSize()) << "22:00 to midnight is on two days";
    EXPECT_EQ(wide, list[0]);
    EXPECT_EQ(late, list[1]);
    EXPECT_EQ(other, list[2]) << "by resource first";
    EXPECT_TRUE(PlannerIsSorted(list));
}

TEST_F(PlannerStorageFixture, LongOnesOfOneDayTakeThePlannerOrderInAnyFilingOrder) {
    // On 9 May: the ones of a day or more before the one across midnight
    // that starts earlier; of one start the longer first; of one start and
    // length by text. The day before and after by start alone.
    std::vector<std::unique_ptr<CRuzaAppointment>> mine;
    // Gives an appointment owned by the vector above, not by a storage, so the same objects can be
    // filed again and again.
    auto make = [&](const COleDateTime& start, const COleDateTime& finish, LPCTSTR text, BOOL allDay = FALSE) {
        mine.emplace_back(new CRuzaAppointment);
        mine.back()->SetInterval(start, finish);
        mine.back()->SetDescription(text);
        if (allDay) mine.back()->SetAllDay(TRUE);
        return mine.back().get();
    };
    // Written in the order the list must have. On 9 May that is the all-day one, then 72 hours and
    // twice 24 hours from 10:00, then 35 hours from 21:00. The one from 08:00 to 02:00 lasts only
    // 18 hours, so it comes after them although it starts earlier than the timed ones.
    const std::vector<CRuzaAppointment*> expected = {
        make(PlannerDate(2024, 5, 8, 23), PlannerDate(2024, 5, 9, 1), _T("z")),
        make(PlannerDate(2024, 5, 9), PlannerDate(2024, 5, 10), _T("y"), TRUE),
        make(PlannerDate(2024, 5, 9, 10), PlannerDate(2024, 5, 12, 10), _T("x")),
        make(PlannerDate(2024, 5, 9, 10), PlannerDate(2024, 5, 10, 10), _T("b")),
        make(PlannerDate(2024, 5, 9, 10), PlannerDate(2024, 5, 10, 10), _T("c")),
        make(PlannerDate(2024, 5, 9, 21), PlannerDate(2024, 5, 11, 8), _T("a")),
        make(PlannerDate(2024, 5, 9, 8), PlannerDate(2024, 5, 10, 2), _T("a")),
        make(PlannerDate(2024, 5, 10, 1), PlannerDate(2024, 5, 11, 2), _T("a")),
    };
    std::vector<size_t> order(expected.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::mt19937 rng(9);
    for (int round = 0; round < 40; ++round) {
        // Shuffles positions and leaves the expected list alone. Each round goes on from the order
        // of the round before.
        std::shuffle(order.begin(), order.end(), rng);
        CRuzaAppointmentStorage local;
        // The test owns these appointments and files them into a new storage in each round, so no
        // storage may delete them.
        local.SetAutoDelete(FALSE);
        for (size_t i : order) ASSERT_TRUE(local.Add(expected[i]));
        const PlannerAppArray& list = local.GetMultiDayList();
        EXPECT_EQ(expected, std::vector<CRuzaAppointment*>(list.GetData(), list.GetData() + list.GetSize()))
            << "round " << round;
    }
}

TEST_F(PlannerStorageFixture, RangeEnds) {
    // Sunday 5 May 2024 to Monday 6 May.
    CRuzaAppointment* sundayToMidnight = File(PlannerDate(2024, 5, 5, 8), PlannerDate(2024, 5, 6));
    CRuzaAppointment* allDaySunday = File(PlannerDate(2024, 5, 5), PlannerDate(2024, 5, 6), _T("d"), 0, TRUE);
    CRuzaAppointment* tuesday = File(PlannerDate(2024, 5, 7, 9), PlannerDate(2024, 5, 7, 10));
    // Half an hour long, but it crosses midnight and so counts as a long one. That is why it also
    // turns up in the range whose ends are reversed.
    CRuzaAppointment* tuesdayLate = File(PlannerDate(2024, 5, 7, 23, 59), PlannerDate(2024, 5, 8, 0, 30));
    CRuzaAppointment* wednesday = File(PlannerDate(2024, 5, 8, 9), PlannerDate(2024, 5, 8, 10));
    CRuzaAppointment* longOne = File(PlannerDate(2024, 5, 1), PlannerDate(2024, 5, 7, 12), _T("l"));
    struct Case {
        COleDateTime d1, d2;
        std::vector<CRuzaAppointment*> expected;
        const char* what;
    };
    // The ends are taken as whole days: with 7 May 00:00 at both ends the 09:00 appointment is
    // still found. In the reversed case the two expected ones begin before 8 May and end after 6
    // May 00:00.
    const Case cases[] = {
        {PlannerDate(2024, 5, 6), PlannerDate(2024, 5, 6, 23, 59, 59), {allDaySunday, longOne},
         "a midnight finish is left out unless all-day"},
        {PlannerDate(2024, 5, 7), PlannerDate(2024, 5, 7), {tuesday, tuesdayLate, longOne}, "one day"},
        {PlannerDate(2024, 5, 7), PlannerDate(2024, 5, 8), {tuesday, tuesdayLate, wednesday, longOne}, "both ends"},
        {PlannerDate(2024, 5, 8), PlannerDate(2024, 5, 6), {tuesdayLate, longOne},
         "date2 before date1: no day, the long ones begun before that end after date2"},
        {PlannerDate(2024, 5, 5), PlannerDate(2024, 5, 5, 23, 59, 59), {sundayToMidnight, allDaySunday, longOne},
         "starting on the day"},
    };
    for (const Case& c : cases) {
        std::vector<CRuzaAppointment*> expected = c.expected;
        // Query returns its pointers by address, so the list written in reading order has to be
        // brought into the same form.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, Query(c.d1, c.d2)) << c.what;
        // Also holds the helper's rule against the hand-written cases, since other tests rely on
        // PlannerExpectedQuery alone.
        EXPECT_EQ(PlannerExpectedQuery(filed, c.d1, c.d2), Query(c.d1, c.d2)) << c.what;
    }
}

TEST_F(PlannerStorageFixture, AStartAfterMidnightReturnsThatDaysEarlierLongOnesTwice) {
    // Kept: the caller passes 00:00; a later time finds the day in both steps.
    CRuzaAppointment* longOne = File(PlannerDate(2024, 5, 7, 8), PlannerDate(2024, 5, 9, 8));
    PlannerAppArray ar;
    storage.Query(ar, PlannerDate(2024, 5, 7, 12), PlannerDate(2024, 5, 7, 23, 59, 59));
    // The appointment begins at 08:00 on 7 May. It is found once when that day is visited and once
    // more among the long ones begun before 12:00. With a range start of 00:00 it would not count
    // as begun before, and would come once.
    ASSERT_EQ(2, ar.GetSize());
    EXPECT_EQ(longOne, ar[0]);
    EXPECT_EQ(longOne, ar[1]);
}

TEST_F(PlannerStorageFixture, LeapDaysAndTheLastDayOfALeapYear) {
    for (int d : {27, 28, 29}) File(PlannerDate(2024, 2, d, 9), PlannerDate(2024, 2, d, 10));
    File(PlannerDate(2024, 3, 1, 9), PlannerDate(2024, 3, 1, 10));
    // Runs over the leap day and the month's end, so ranges that start on 1 March must still find
    // it from 29 February.
    File(PlannerDate(2024, 2, 29, 20), PlannerDate(2024, 3, 2, 8));
    for (int d : {30, 31}) File(PlannerDate(2024, 12, d, 9), PlannerDate(2024, 12, d, 10));
    File(PlannerDate(2024, 12, 31, 22), PlannerDate(2025, 1, 1, 2));
    File(PlannerDate(2025, 1, 1, 9), PlannerDate(2025, 1, 1, 10));
    File(PlannerDate(2023, 12, 31, 9), PlannerDate(2023, 12, 31, 10));
    // The last range runs from 31 December of one year to 31 December of the next, so it holds day
    // 365 of 2023 as well as day 366 of 2024.
    const std::pair<COleDateTime, COleDateTime> ranges[] = {
        {PlannerDate(2024, 2, 28), PlannerDate(2024, 3, 1)},   {PlannerDate(2024, 2, 29), PlannerDate(2024, 2, 29)},
        {PlannerDate(2024, 3, 1), PlannerDate(2024, 3, 3)},    {PlannerDate(2024, 12, 31), PlannerDate(2024, 12, 31)},
        {PlannerDate(2024, 12, 30), PlannerDate(2025, 1, 1)},  {PlannerDate(2025, 1, 1), PlannerDate(2025, 1, 1)},
        {PlannerDate(2023, 12, 31), PlannerDate(2024, 12, 31)},
    };
    for (const auto& r : ranges) {
        const std::vector<CRuzaAppointment*> expected = PlannerExpectedQuery(filed, r.first, r.second);
        // Without this, an empty expectation would match an empty answer and the range would prove
        // nothing.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(expected, Query(r.first, r.second)) << r.first.Format().GetString();
    }
    // Day 366 of 2024 and day 1 of 2025 are different days.
    const std::vector<CRuzaAppointment*> lastDay = Query(PlannerDate(2024, 12, 31), PlannerDate(2024, 12, 31));
    // The two are the 09:00 one and the one from 22:00 into the new year. The appointment at 09:00
    // on 1 January must not be among them.
    EXPECT_EQ(2u, lastDay.size());
}

TEST_F(PlannerStorageFixture, UpdateFindsTheDayTheAppointmentWasFiledUnder) {
    CRuzaAppointment* p = File(PlannerDate(2024, 5, 7, 9), PlannerDate(2024, 5, 7, 10));
    // Moved to Thursday, told where it was.
    p->SetInterval(PlannerDate(2024, 5, 9, 9), PlannerDate(2024, 5, 9, 10));
    // The interval has already changed, so the appointment itself no longer tells which day it is
    // filed under. The old start leads the storage to 7 May.
    EXPECT_TRUE(storage.Update(p, PlannerDate(2024, 5, 7, 9), FALSE));
    EXPECT_TRUE(Query(PlannerDate(2024, 5, 7), PlannerDate(2024, 5, 7)).empty());
    EXPECT_EQ(std::vector<CRuzaAppointment*>{p}, Query(PlannerDate(2024, 5, 9), PlannerDate(2024, 5, 9)));
    // The empty date: looked up under its current start.
    EXPECT_TRUE(storage.Update(p, COleDateTime(0.0), FALSE));
    // A wrong old start without force: refused, the interval kept.
    EXPECT_FALSE(storage.Update(p, PlannerDate(2024, 5, 1, 9), FALSE));
    EXPECT_TRUE(OleDateTimeEquals(PlannerDate(2024, 5, 9, 9), p->GetStart()));
    EXPECT_TRUE(OleDateTimeEquals(PlannerDate(2024, 5, 9, 10), p->GetFinish()));
    EXPECT_EQ(0, PlannerCountedAppointment::s_nDeleted) << "Update never deletes";
    EXPECT_TRUE(storage.IsAutoDelete()) << "and restores auto-delete";
    // Neither the successful updates nor the refused one left a second entry behind.
    EXPECT_EQ(1u, ListOrder().size());
}

TEST_F(PlannerStorageFixture, AutoDeleteDecidesWhetherRemovalDeletes) {
    for (BOOL autoDelete : {TRUE, FALSE}) {
        // The first pass ends with a count of four, which would spoil the second pass.
        PlannerCountedAppointment::s_nDeleted = 0;
        CRuzaAppointmentStorage local;
        local.SetAutoDelete(autoDelete);
        std::vector<CRuzaAppointment*> mine;
        for (int i = 0; i < 4; ++i) {
            // Each runs 24 hours from 09:00 to 09:00, so it stands in the long list as well as
            // under its day, and RemoveAll has to clear both.
            mine.push_back(new PlannerCountedAppointment(PlannerDate(2024, 5, 7 + i, 9), PlannerDate(2024, 5, 8 + i, 9)));
            ASSERT_TRUE(local.Add(mine.back()));
        }
        EXPECT_TRUE(local.Remove(mine[0]));
        // With auto-delete on the pointer is already dead here, so a second removal may only be
        // tried when it is off.
        if (!autoDelete) {
            EXPECT_FALSE(local.Remove(mine[0])) << "no longer filed";
        }
        EXPECT_EQ(autoDelete ? 1 : 0, PlannerCountedAppointment::s_nDeleted);
        EXPECT_TRUE(local.RemoveAll());
        EXPECT_TRUE(local.IsEmpty());
        EXPECT_EQ(0, local.GetMultiDayList().GetSize());
        // The total over both steps: one from Remove and three from RemoveAll.
        EXPECT_EQ(autoDelete ? 4 : 0, PlannerCountedAppointment::s_nDeleted);
        // Without auto-delete all four still belong to the test, including the one removed first.
        if (!autoDelete)
            for (CRuzaAppointment* p : mine) delete p;
    }
}

TEST_F(PlannerStorageFixture, MastersGetIdsAndATakenIdIsRefused) {
    CRuzaAppointment* a = PlannerNewDailyMaster(PlannerDate(2024, 5, 1));
    EXPECT_TRUE(storage.Add(a));
    EXPECT_EQ(1u, a->GetRecurrenceID());
    CRuzaAppointment* seven = PlannerNewDailyMaster(PlannerDate(2024, 5, 1), 7);
    EXPECT_TRUE(storage.Add(seven));
    CRuzaAppointment* next = PlannerNewDailyMaster(PlannerDate(2024, 5, 1));
    EXPECT_TRUE(storage.Add(next));
    // The new id follows the 7 just stored; the unused numbers 2 to 6 are not filled in.
    EXPECT_EQ(8u, next->GetRecurrenceID());
    EXPECT_TRUE(storage.IsEmpty()) << "masters are not filed by day";

    // Another master under id 7: refused, the caller keeps it.
    std::unique_ptr<CRuzaAppointment> intruder(PlannerNewDailyMaster(PlannerDate(2024, 6, 1), 7));
    // A refused Add leaves ownership with the caller, so the unique_ptr still has to free this
    // master.
    EXPECT_FALSE(storage.Add(intruder.get()));
    EXPECT_EQ(seven, storage.GetRecurrence(7));
    EXPECT_TRUE(storage.IsEmpty());
    EXPECT_TRUE(storage.Add(seven)) << "the same master again changes nothing";

    PlannerAppArray all;
    // QueryAll hands out masters too, although IsEmpty has just reported an empty storage, since
    // that looks only at what is filed by day.
    storage.QueryAll(all);
    EXPECT_EQ((std::vector<CRuzaAppointment*>{a, seven, next}),
              std::vector<CRuzaAppointment*>(all.GetData(), all.GetData() + all.GetSize()))
        << "masters come out by ascending id";
    // Removing a master that is not the stored one removes nothing (and,
    // as for every recurring appointment, reports success).
    EXPECT_TRUE(storage.Remove(intruder.get()));
    // Removal goes by the object and not by its id alone. The stored master stays, and the other
    // one is left undeleted for its unique_ptr.
    EXPECT_EQ(seven, storage.GetRecurrence(7));
}

TEST_F(PlannerStorageFixture, OccurrencesBecomeExceptionsOfTheirMaster) {
    CRuzaAppointment* master = PlannerNewDailyMaster(PlannerDate(2024, 5, 1));
    ASSERT_TRUE(storage.Add(master));
    CRuzaRecurrence* recurrence = master->GetRecurrence();
    PlannerOccurrences week;
    storage.Query(week.items, PlannerDate(2024, 5, 6), PlannerDate(2024, 5, 12, 23, 59, 59));
    // The series runs daily from 1 May, so Monday 6 May is item 0 and Thursday 9 May is item 3.
    // The steps below rely on these positions.
    ASSERT_EQ(7, week.Count());

    // Update keeps the occurrence and records it.
    CRuzaAppointment* tuesday = week.items[1];
    tuesday->SetDescription(_T("moved"));
    EXPECT_TRUE(storage.Update(tuesday, COleDateTime(0.0), FALSE));
    EXPECT_EQ(CString(_T("moved")), tuesday->GetDescription());
    ASSERT_TRUE(recurrence->ExceptionExists(PlannerDate(2024, 5, 7)));
    EXPECT_FALSE(recurrence->GetException(PlannerDate(2024, 5, 7))->m_bDeleted);

    // Add takes the occurrence (it is deleted) and records it.
    CRuzaAppointment* wednesday = week.items[2];
    wednesday->SetDescription(_T("changed"));
    // Emptied before the hand-over, so the week holds no pointer to an occurrence that Add
    // deletes.
    week.items[2] = NULL;
    EXPECT_TRUE(storage.Add(wednesday));
    EXPECT_TRUE(recurrence->ExceptionExists(PlannerDate(2024, 5, 8)));

    // Remove records a deleted occurrence.
    CRuzaAppointment* thursday = week.items[3];
    // Remove takes over this occurrence as well, so its slot is emptied first.
    week.items[3] = NULL;
    EXPECT_TRUE(storage.Remove(thursday));
    ASSERT_TRUE(recurrence->ExceptionExists(PlannerDate(2024, 5, 9)));
    EXPECT_TRUE(recurrence->GetException(PlannerDate(2024, 5, 9))->m_bDeleted);
    EXPECT_TRUE(storage.IsEmpty()) << "no occurrence is filed";

    PlannerOccurrences again;
    storage.Query(again.items, PlannerDate(2024, 5, 6), PlannerDate(2024, 5, 12, 23, 59, 59));
    // Seven days less the removed Thursday. Tuesday and Wednesday come before the gap and so keep
    // positions 1 and 2.
    ASSERT_EQ(6, again.Count());
    EXPECT_EQ(CString(_T("moved")), again.items[1]->GetDescription());
    EXPECT_EQ(CString(_T("changed")), again.items[2]->GetDescription());
}

TEST_F(PlannerStorageFixture, AnOccurrenceWithoutItsMasterStaysAnOrdinaryAppointment) {
    // Lives outside both storages and serves both passes. It is only the pattern for the
    // occurrence, which carries its recurrence id 5.
    std::unique_ptr<CRuzaAppointment> master(PlannerNewDailyMaster(PlannerDate(2024, 5, 1), 5));
    for (BOOL autoDelete : {FALSE, TRUE}) {
        CRuzaAppointmentStorage local;
        local.SetAutoDelete(autoDelete);
        CRuzaAppointment* orphan = CRuzaAppointment::CreateRecurrenceClone(master.get(), PlannerDate(2024, 5, 7));
        ASSERT_NE(nullptr, orphan);
        ASSERT_TRUE(local.Add(orphan)) << "filed as ordinary";
        PlannerAppArray ar;
        local.Query(ar, PlannerDate(2024, 5, 7), PlannerDate(2024, 5, 7));
        ASSERT_EQ(1, ar.GetSize());
        EXPECT_EQ(orphan, ar[0]);

        // Update re-files it and keeps it.
        orphan->SetInterval(PlannerDate(2024, 5, 8, 10), PlannerDate(2024, 5, 8, 11));
        // Given the day of filing, 7 May, because the interval already says 8 May.
        EXPECT_TRUE(local.Update(orphan, PlannerDate(2024, 5, 7, 10), FALSE));
        // The range covers the old and the new day, so an entry left under 7 May would make two.
        // The count of one also shows that Query replaces what the reused array held.
        local.Query(ar, PlannerDate(2024, 5, 7), PlannerDate(2024, 5, 8));
        ASSERT_EQ(1, ar.GetSize());
        EXPECT_EQ(orphan, ar[0]);
        EXPECT_TRUE(local.GetRecurrence(5) == NULL);

        // Its master arriving later does not make the filed one an exception.
        CRuzaAppointment* stored = PlannerNewDailyMaster(PlannerDate(2024, 6, 1), 5);
        ASSERT_TRUE(local.Add(stored));
        EXPECT_TRUE(local.Remove(orphan)) << "unfiled as the ordinary appointment it was filed as";
        EXPECT_FALSE(stored->GetRecurrence()->ExceptionExists(PlannerDate(2024, 5, 7)));
        local.Query(ar, PlannerDate(2024, 5, 7), PlannerDate(2024, 5, 8));
        EXPECT_EQ(0, ar.GetSize()) << "nothing dangling is handed out";
        EXPECT_TRUE(local.IsEmpty());
        EXPECT_TRUE(local.RemoveAll());
        // Only with auto-delete off may the orphan be read after its removal, and then the test
        // must free both objects itself.
        if (!autoDelete) {
            EXPECT_EQ(CString(_T("series")), orphan->GetDescription()) << "still alive without auto-delete";
            delete orphan;
            delete stored;
        }
    }
}

// An occurrence whose master this storage does not hold, and that it never
// filed, is deleted by its removal, which succeeds.
TEST_F(PlannerStorageFixture, RemovingAnUnfiledOccurrenceWithoutItsMasterDeletesIt) {
    std::unique_ptr<CRuzaAppointment> master(PlannerNewDailyMaster(PlannerDate(2024, 5, 1), 5));
    CRuzaAppointmentStorage local;
    CRuzaAppointment* occurrence = CRuzaAppointment::CreateRecurrenceClone(master.get(), PlannerDate(2024, 5, 7));
    ASSERT_NE(nullptr, occurrence);
    // The storage has taken over the occurrence, so it is neither read nor deleted after this.
    EXPECT_TRUE(local.Remove(occurrence));
    EXPECT_TRUE(local.IsEmpty());
}

TEST_F(PlannerStorageFixture, LongOnesOfEveryResourceBegunBeforeTheRangeAreFound) {
    // Resource 1's long appointment begins inside the range; resource 2's
    // began before it and still runs.
    CRuzaAppointment* inside = File(PlannerDate(2024, 6, 7), PlannerDate(2024, 6, 9), _T("i"), 1);
    CRuzaAppointment* before1 = File(PlannerDate(2024, 5, 20), PlannerDate(2024, 5, 22), _T("p"), 1);
    // The long list goes by resource first, so its starts do not rise throughout: resource 1's 7
    // June stands before this 1 June and resource 3's 1 May. A search that gave up at the first
    // start inside or after the range would miss both running ones.
    CRuzaAppointment* running2 = File(PlannerDate(2024, 6, 1), PlannerDate(2024, 6, 20), _T("r"), 2);
    CRuzaAppointment* running3 = File(PlannerDate(2024, 5, 1), PlannerDate(2024, 7, 1), _T("s"), 3);
    // Over by 3 May, so it must stay out although it shares a resource with one that is found.
    File(PlannerDate(2024, 5, 1), PlannerDate(2024, 5, 3), _T("t"), 3);
    const std::vector<CRuzaAppointment*> got = Query(PlannerDate(2024, 6, 5), PlannerDate(2024, 6, 11));
    std::vector<CRuzaAppointment*> expected{inside, running2, running3};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, got);
    EXPECT_EQ(PlannerExpectedQuery(filed, PlannerDate(2024, 6, 5), PlannerDate(2024, 6, 11)), got);
    (void)before1;
}

TEST_F(PlannerStorageFixture, NullArgumentsAreRefused) {
    EXPECT_FALSE(storage.Add(NULL));
    EXPECT_FALSE(storage.Update(NULL, COleDateTime(0.0), TRUE));
    EXPECT_FALSE(storage.Remove(NULL));
    // Nothing has been added yet, so no master is known under any id.
    EXPECT_EQ(nullptr, storage.GetRecurrence(1));
    // Invalid range ends visit no day.
    File(PlannerDate(2024, 5, 7, 9), PlannerDate(2024, 5, 7, 10));
    COleDateTime bad;
    bad.SetStatus(COleDateTime::invalid);
    // An appointment is filed on the valid end's day, so the empty answer comes from the invalid
    // end and not from an empty storage.
    EXPECT_TRUE(Query(bad, PlannerDate(2024, 5, 7)).empty());
}
