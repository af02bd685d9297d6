// A series and its exceptions: occurrences of a range, deleted and changed
// occurrences, the look-back of long occurrences, and the archive form.
#include "PlannerSeries.h"

#include "ui/grid/RuzaVariantHelpers.h"
#include "ui/planner/RuzaAppointmentProperty.h"
#include "ui/planner/RuzaAppointmentPropertyList.h"
#include "ui/planner/RuzaRecurrenceRuleDaily.h"
#include "ui/planner/RuzaRecurrenceRuleWeekly.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {
const COleDateTimeSpan kPlannerRecTen(0, 10, 0, 0);
const COleDateTimeSpan kPlannerRecEleven(0, 11, 0, 0);

std::unique_ptr<CRuzaAppointment> PlannerDailyMaster(int y, int m, int d, COleDateTimeSpan s = kPlannerRecTen,
                                                     COleDateTimeSpan f = kPlannerRecEleven) {
    CRuzaRecurrenceRuleDaily rule;
    rule.SetDateStart(PlannerDate(y, m, d));
    return PlannerMakeMaster(rule, s, f);
}

void PlannerEditOccurrence(CRuzaAppointment& master, const COleDateTime& date, const COleDateTime& start,
                           const COleDateTime& finish, LPCTSTR description) {
    std::unique_ptr<CRuzaAppointment> occ(master.GetRecurrence()->CreateClone(date));
    ASSERT_NE(nullptr, occ);
    occ->SetInterval(start, finish);
    if (description != nullptr) occ->SetDescription(description);
    CRuzaAppointmentPropertyList props;
    occ->GetProperties(props);
    master.GetRecurrence()->SetException(date, props, FALSE);
}
}  // namespace

TEST(PlannerRecurrence, MasterTakesTheRulesFirstOccurrence) {
    CRuzaRecurrenceRuleWeekly rule;
    rule.SetDays(CRuzaRecurrenceRuleWeekly::Friday);
    rule.SetDateStart(PlannerDate(2024, 3, 4));
    std::unique_ptr<CRuzaAppointment> master = PlannerMakeMaster(rule, kPlannerRecTen, kPlannerRecEleven);
    EXPECT_TRUE(OleDateTimeEquals(PlannerDate(2024, 3, 8, 10, 0), master->GetStart()));
    EXPECT_TRUE(OleDateTimeEquals(PlannerDate(2024, 3, 8, 11, 0), master->GetFinish()));
    EXPECT_TRUE(master->IsRecurrence());
    EXPECT_FALSE(master->IsAllDay());
}

TEST(PlannerRecurrence, DeletedAndMovedOccurrences) {
    std::unique_ptr<CRuzaAppointment> master = PlannerDailyMaster(2024, 3, 4);  // Monday
    CRuzaRecurrence* rec = master->GetRecurrence();
    CRuzaAppointmentPropertyList none;
    rec->SetException(PlannerDate(2024, 3, 5), none, TRUE);
    PlannerOccurrences out;
    rec->Query(out.items, PlannerDate(2024, 3, 4), PlannerDate(2024, 3, 6, 23, 59, 59));
    ASSERT_EQ(2, out.Count());
    EXPECT_TRUE(OleDateTimeEquals(PlannerDate(2024, 3, 4, 10, 0), out.items[0]->GetStart()));
    EXPECT_TRUE(OleDateTimeEquals(PlannerDate(2024, 3, 6, 10, 0), out.items[1]->GetStart()));
    // Monday's occurrence moved to Thursday 15:00.
    PlannerEditOccurrence(*master, PlannerDate(2024, 3, 4), PlannerDate(2024, 3, 7, 15, 0), PlannerDate(2024, 3, 7, 16, 0), nullptr);
    out.Clear();
    rec->Query(out.items, PlannerDate(2024, 3, 7), PlannerDate(2024, 3, 8));
    int moved = 0;
    for (INT_PTR i = 0; i < out.Count(); ++i)
        if (OleDateTimeEquals(out.items[i]->GetRecurrenceDate(), PlannerDate(2024, 3, 4))) {
            ++moved;
            EXPECT_TRUE(out.items[i]->IsRecurrenceException());
            EXPECT_TRUE(OleDateTimeEquals(PlannerDate(2024, 3, 7, 15, 0), out.items[i]->GetStart()));
        }
    EXPECT_EQ(1, moved);
    out.Clear();
    rec->Query(out.items, PlannerDate(2024, 3, 4), PlannerDate(2024, 3, 5));
    EXPECT_EQ(0, out.Count());  // Monday skipped by the walk, Tuesday deleted
}

TEST(PlannerRecurrence, KeptAsAskedAnExceptionEditedBackStays) {
    std::unique_ptr<CRuzaAppointment> master = PlannerDailyMaster(2024, 3, 4);
    const COleDateTime day = PlannerDate(2024, 3, 6);
    PlannerEditOccurrence(*master, day, PlannerDate(2024, 3, 6, 10, 0), PlannerDate(2024, 3, 6, 11, 0), _T("changed"));
    ASSERT_TRUE(master->GetRecurrence()->ExceptionExists(day));
    PlannerEditOccurrence(*master, day, PlannerDate(2024, 3, 6, 10, 0), PlannerDate(2024, 3, 6, 11, 0), _T("series"));
    CRuzaRecurrence::XRuzaRecurrenceException* e = master->GetRecurrence()->GetException(day);
    ASSERT_NE(nullptr, e);
    ASSERT_TRUE(e->m_Properties.PropertyExists(2));
    // The same values again change nothing: the exception stays, recording
    // the master's own description.
    PlannerEditOccurrence(*master, day, PlannerDate(2024, 3, 6, 10, 0), PlannerDate(2024, 3, 6, 11, 0), _T("series"));
    e = master->GetRecurrence()->GetException(day);
    ASSERT_NE(nullptr, e);
    EXPECT_STREQ(L"series", (LPCTSTR) static_cast<CRuzaAppointmentProperty*>(e->m_Properties.Get(2))->GetString());
    // A new rule starts a new series without exceptions.
    CRuzaRecurrenceRuleDaily other;
    other.SetDateStart(PlannerDate(2024, 4, 1));
    master->GetRecurrence()->SetRule(&other);
    EXPECT_EQ(0, master->GetRecurrence()->GetExceptions().GetCount());
}

TEST(PlannerRecurrence, LongOccurrencesReachBackIntoTheRange) {
    struct Case {
        COleDateTimeSpan start, finish;
        int expected;  // occurrences of a query over one day from 00:00
    } cases[] = {
        {COleDateTimeSpan(0, 12, 0, 0), COleDateTimeSpan(1, 12, 0, 0), 2},  // noon to noon: yesterday's too
        {COleDateTimeSpan(0, 22, 0, 0), COleDateTimeSpan(1, 2, 0, 0), 1},   // 4 hours round to 0 days back
        {COleDateTimeSpan(0, 0, 0, 0), COleDateTimeSpan(1, 0, 0, 0), 1},    // yesterday's ends exactly at from
        {COleDateTimeSpan(0, 14, 0, 0), COleDateTimeSpan(1, 10, 0, 0), 2},  // 20 hours round to a day back
        {COleDateTimeSpan(0, 13, 0, 0), COleDateTimeSpan(1, 1, 0, 0), 2},   // 12 hours: halves go up
    };
    for (const Case& c : cases) {
        std::unique_ptr<CRuzaAppointment> master = PlannerDailyMaster(2024, 3, 1, c.start, c.finish);
        PlannerOccurrences out;
        master->GetRecurrence()->Query(out.items, PlannerDate(2024, 3, 10), PlannerDate(2024, 3, 10, 23, 59, 59));
        EXPECT_EQ(c.expected, out.Count()) << c.start.m_span;
    }
    // A zero-length occurrence at the range start is returned.
    std::unique_ptr<CRuzaAppointment> zero = PlannerDailyMaster(2024, 3, 1, COleDateTimeSpan(), COleDateTimeSpan());
    PlannerOccurrences out;
    zero->GetRecurrence()->Query(out.items, PlannerDate(2024, 3, 10), PlannerDate(2024, 3, 10, 23, 59, 59));
    ASSERT_EQ(1, out.Count());
    EXPECT_TRUE(OleDateTimeEquals(PlannerDate(2024, 3, 10), out.items[0]->GetStart()));
}

TEST(PlannerRecurrence, ASpringForwardSeriesKeepsItsTimeInEveryZone) {
    PlannerZoneScope scope;
    std::vector<std::vector<double>> results;
    for (const char* zone : {"CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT,M3.2.0,M11.1.0", "UTC0"}) {
        scope.Set(zone);
        std::unique_ptr<CRuzaAppointment> master =
            PlannerDailyMaster(2024, 3, 8, COleDateTimeSpan(0, 2, 30, 0), COleDateTimeSpan(0, 3, 30, 0));
        PlannerOccurrences out;
        master->GetRecurrence()->Query(out.items, PlannerDate(2024, 3, 8), PlannerDate(2024, 4, 2));
        std::vector<double> starts;
        for (INT_PTR i = 0; i < out.Count(); ++i) {
            EXPECT_EQ(2, out.items[i]->GetStart().GetHour());
            EXPECT_EQ(30, out.items[i]->GetStart().GetMinute());
            starts.push_back(out.items[i]->GetStart().m_dt);
        }
        results.push_back(starts);
    }
    ASSERT_EQ(26u, results[0].size());
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[0], results[2]);
}

TEST(PlannerRecurrence, WithoutARuleOnlyExceptionsShowAndNothingIsCorrected) {
    // What an archive with a null rule leaves: no walk, no correction.
    std::unique_ptr<CRuzaAppointment> master(new CRuzaAppointment);
    master->SetInterval(PlannerDate(2024, 3, 4, 10, 0), PlannerDate(2024, 3, 4, 11, 0));
    master->SetRecurrence(new CRuzaRecurrence);
    master->SetRecurrenceID(2);
    EXPECT_TRUE(OleDateTimeEquals(PlannerDate(2024, 3, 4, 10, 0), master->GetStart()));
    PlannerEditOccurrence(*master, PlannerDate(2024, 3, 5), PlannerDate(2024, 3, 5, 9, 0), PlannerDate(2024, 3, 5, 9, 30), nullptr);
    PlannerOccurrences out;
    master->GetRecurrence()->Query(out.items, PlannerDate(2024, 3, 1), PlannerDate(2024, 3, 31));
    ASSERT_EQ(1, out.Count());
    EXPECT_TRUE(OleDateTimeEquals(PlannerDate(2024, 3, 5, 9, 0), out.items[0]->GetStart()));
}

TEST(PlannerRecurrence, SeriesEndAtTheCalendarsEnd) {
    // The last days of the calendar: the candidate after 31 December 9999
    // does not exist and ends the walk. (The dense run over years 100 to
    // 9999 is in the planner bench, with its time and memory.)
    std::unique_ptr<CRuzaAppointment> master = PlannerDailyMaster(9990, 1, 1);
    PlannerOccurrences out;
    master->GetRecurrence()->Query(out.items, PlannerDate(9999, 12, 1), PlannerDate(9999, 12, 31, 23, 59, 59));
    ASSERT_EQ(31, out.Count());
    EXPECT_EQ(31, out.items[30]->GetStart().GetDay());
}

TEST(PlannerRecurrence, KeptAsAskedTheEmptyDateEndsASeriesAtItsOwnMidnight) {
    // The empty date (0.0) is 30 December 1899 00:00: a series that reaches
    // that date ends there, since the rules answer it to mean "no more".
    CRuzaRecurrenceRuleDaily rule;
    rule.SetDateStart(PlannerDate(1899, 12, 25));
    std::vector<COleDateTime> dates;
    const COleDateTime empty;
    for (COleDateTime d = rule.GetDateStart(); !OleDateTimeEquals(d, empty) && dates.size() < 20; d = rule.GetNextOccurrence(d))
        dates.push_back(d);
    ASSERT_EQ(5u, dates.size());
    EXPECT_EQ(29, dates.back().GetDay());
}
