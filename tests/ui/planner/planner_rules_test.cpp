// Recurrence rules: a table of series checked for order and end, dumped for
// the calendar expansion check (tools/planner_rrule_check.py), the edge
// cases of each kind, and the mended intervals, masks and months.
#include "PlannerRuleCases.h"

#include "ui/grid/RuzaVariantHelpers.h"
#include "ui/planner/RuzaAppointmentProperty.h"
#include "ui/planner/RuzaAppointmentPropertyList.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaRecurrenceRuleRegistrator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {
// Walks recurrence rules from their first date and checks where each series goes and how it ends.
// The table test crosses many rule settings with start dates and limits and checks only general
// properties, while the smaller tests pin exact dates. A rule reports the end of a series through
// its next occurrence, which is then the empty date or, for a monthly interval below one, an
// invalid date. The number here caps a walk, since a series without a limit would otherwise run on
// to the end of the calendar.
constexpr int kPlannerRulesWalk = 40;

// Builds 251 rule settings and combines each with 7 start dates and 3 kinds of limit, which makes
// 5271 cases. Adding one setting therefore adds 21 cases.
std::vector<PlannerRuleCase> PlannerAllRuleCases() {
    // The starts sit next to leap days, year ends and the century years 1900 and 2100, which have
    // no 29 February, while 2000 has one.
    const int starts[][3] = {{1896, 2, 29}, {1900, 2, 27}, {1999, 12, 31}, {2000, 2, 28}, {2023, 7, 15}, {2099, 12, 30}, {2100, 2, 28}};
    std::vector<PlannerRuleCase> base;
    // The numbers after kind and type change meaning with the kind: days for daily, weeks and mask
    // for weekly, day and months for monthly by date, month and day for yearly by date.
    for (int n : {1, 2, 3, 10}) base.push_back({'D', 0, n, 0, 0, 0});
    base.push_back({'D', 1, 1, 0, 0, 0});
    // Monday is bit 1 and Sunday bit 64, so 17 is Monday and Friday, 21 adds Wednesday, 96 is the
    // weekend and 62 runs from Tuesday to Saturday.
    for (int mask : {1, 17, 21, 127, 96, 64, 62})
        for (int weeks = 1; weeks <= 3; ++weeks) base.push_back({'W', 0, weeks, mask, 0, 0});
    // Days 29 to 31 do not exist in every month, so these cases exercise the move to the month's
    // last day.
    for (int day : {1, 15, 28, 29, 30, 31})
        for (int months : {1, 2, 5}) base.push_back({'M', 0, day, months, 0, 0});
    // For type 1 the first number is the month interval, and the position and kind of day come
    // last. The yearly loop below puts the month itself in that first place.
    for (int which = 0; which <= 4; ++which)
        for (int kind = 0; kind <= 9; ++kind)
            for (int months : {1, 3}) base.push_back({'M', 1, months, 0, which, kind});
    const int fixed[][2] = {{1, 1}, {2, 29}, {2, 28}, {4, 30}, {5, 31}, {12, 31}, {7, 15}};
    for (const auto& f : fixed) base.push_back({'Y', 0, f[0], f[1], 0, 0});
    for (int which = 0; which <= 4; ++which)
        for (int kind = 0; kind <= 9; ++kind)
            for (int month : {2, 11}) base.push_back({'Y', 1, month, 0, which, kind});
    std::vector<PlannerRuleCase> cases;
    for (const PlannerRuleCase& b : base)
        for (const auto& s : starts)
            for (int end = 0; end <= 2; ++end) {
                PlannerRuleCase c = b;
                c.year = s[0];
                c.month = s[1];
                c.day = s[2];
                c.limitType = end;
                // Seven is well below the cap of the walk, so a series that ends after seven dates
                // was ended by its count.
                c.count = end == 1 ? 7 : 10;
                // An end date some way into the series: a few years for the
                // yearly kinds, a few months for the others.
                c.untilYear = s[0] + (b.kind == 'Y' ? 5 : b.kind == 'M' ? 1 : 0);
                // December stays December, which keeps the month valid. A daily or weekly series
                // from 31 December 1999 thus gets the end date 20 December 1999, before its own
                // start.
                c.untilMonth = s[1] == 12 ? 12 : s[1] + 1;
                c.untilDay = 20;
                cases.push_back(c);
            }
    return cases;
}
}  // namespace

TEST(PlannerRuleTable, SeriesAdvanceAndEndAsTheirLimitsSay) {
    FILE* dump = nullptr;
    // The dump is written only when the variable names a file. If that file cannot be opened the
    // pointer stays null and the checks run without it.
    if (const char* path = std::getenv("PLANNER_RULE_DUMP")) dump = std::fopen(path, "w");
    for (const PlannerRuleCase& c : PlannerAllRuleCases()) {
        std::unique_ptr<CRuzaRecurrenceBaseRule> rule = PlannerMakeRule(c);
        const std::vector<COleDateTime> dates = PlannerWalk(*rule, kPlannerRulesWalk);
        SCOPED_TRACE(testing::Message() << c.kind << c.type << " " << c.a << "," << c.b << "," << c.c << "," << c.d
                                        << " from " << PlannerIso(PlannerDate(c.year, c.month, c.day)) << " end "
                                        << c.limitType);
        // This stops the test on an empty walk, because the checks below read the first and last
        // date.
        ASSERT_FALSE(dates.empty());
        // The first date may be later than the given start, since that day need not fit the rule,
        // but it must not be earlier.
        EXPECT_FALSE(dates.front() < PlannerDate(c.year, c.month, c.day));
        // The order is strict, so a repeated date fails as well as a step backwards.
        for (size_t i = 1; i < dates.size(); ++i) ASSERT_TRUE(dates[i - 1] < dates[i]);
        if (c.limitType == 1) {
            EXPECT_EQ((size_t)c.count, dates.size());
        }
        // The first occurrence is returned even when the end date lies before it, so a series of
        // one date is left out of this check.
        if (c.limitType == 2 && dates.size() > 1) {
            EXPECT_FALSE(PlannerDate(c.untilYear, c.untilMonth, c.untilDay) < dates.back());
        }
        // A series without end runs the whole walk, unless it reaches the
        // empty date's own day (30 December 1899), which ends it.
        if (c.limitType == 0 && dates.size() < (size_t)kPlannerRulesWalk) {
            // A series on day 30 that steps into December 1899 lands on the date whose value is
            // 0.0, the same as the empty date. Asking again from the last date must give that
            // value, and the year confirms where the walk stopped.
            EXPECT_TRUE(OleDateTimeEquals(COleDateTime(), rule->GetNextOccurrence(dates.back())) && dates.back().GetYear() == 1899);
        } else if (c.limitType == 0) {
            EXPECT_EQ((size_t)kPlannerRulesWalk, dates.size());
        }
        if (dump != nullptr) {
            // Each case becomes one line: its settings, start, limit type, count and end date,
            // then every date walked. The start is read from the rule and not from the table,
            // because the rule may have moved it.
            std::fprintf(dump, "%c %d %d %d %d %d %s %d %d %s", c.kind, c.type, c.a, c.b, c.c, c.d,
                         PlannerIso(rule->GetDateStart()).c_str(), c.limitType, c.count,
                         PlannerIso(PlannerDate(c.untilYear, c.untilMonth, c.untilDay)).c_str());
            for (const COleDateTime& d : dates) std::fprintf(dump, " %s", PlannerIso(d).c_str());
            std::fprintf(dump, "\n");
        }
    }
    if (dump != nullptr) std::fclose(dump);
}

namespace {
// Turns a walk of at most n dates into text, so that a failed comparison prints readable dates.
std::vector<std::string> PlannerWalkIso(const CRuzaRecurrenceBaseRule& rule, int n) {
    std::vector<std::string> out;
    for (const COleDateTime& d : PlannerWalk(rule, n)) out.push_back(PlannerIso(d));
    return out;
}
}  // namespace

TEST(PlannerRuleKinds, DailyWeekdaysSkipWeekendsAndCountWeekdays) {
    CRuzaRecurrenceRuleDaily sat;
    sat.SetType(CRuzaRecurrenceRuleDaily::TypeEveryWeekday);
    sat.SetDateStart(PlannerDate(2024, 3, 2));  // a Saturday
    // Type and start are set first, since the correction moves the start by the rule as it stands:
    // Saturday the 2nd becomes Monday the 4th.
    sat.CorrectStart();
    EXPECT_EQ("2024-03-04", PlannerIso(sat.GetDateStart()));
    // From Friday the 8th the next weekday is Monday the 11th.
    EXPECT_EQ("2024-03-11", PlannerIso(sat.GetNextOccurrence(PlannerDate(2024, 3, 8))));
    CRuzaRecurrenceRuleDaily wed;
    wed.SetType(CRuzaRecurrenceRuleDaily::TypeEveryWeekday);
    wed.SetDateStart(PlannerDate(2024, 3, 6));
    wed.SetLimitType(1);
    wed.SetLimitCount(4);
    // Only weekdays use up the count. If the Saturday and Sunday counted too, the four would be
    // spent before Monday the 11th.
    EXPECT_EQ((std::vector<std::string>{"2024-03-06", "2024-03-07", "2024-03-08", "2024-03-11"}), PlannerWalkIso(wed, 10));
    CRuzaRecurrenceRuleDaily every2;
    every2.SetSpanDays(2);
    every2.SetDateStart(PlannerDate(2024, 3, 6));
    every2.SetLimitType(1);
    every2.SetLimitCount(3);
    EXPECT_EQ((std::vector<std::string>{"2024-03-06", "2024-03-08", "2024-03-10"}), PlannerWalkIso(every2, 10));
}

TEST(PlannerRuleKinds, WeeklyStartsOnTheFirstSelectedDayAndJumpsIntervals) {
    CRuzaRecurrenceRuleWeekly monFri;
    monFri.SetDays(CRuzaRecurrenceRuleWeekly::Monday | CRuzaRecurrenceRuleWeekly::Friday);
    monFri.SetDateStart(PlannerDate(2024, 3, 6));  // Wednesday
    monFri.CorrectStart();
    // Kept as asked: the next Monday, not that week's Friday.
    EXPECT_EQ("2024-03-11", PlannerIso(monFri.GetDateStart()));
    CRuzaRecurrenceRuleWeekly mwf;
    mwf.SetDays(CRuzaRecurrenceRuleWeekly::Monday | CRuzaRecurrenceRuleWeekly::Wednesday |
                CRuzaRecurrenceRuleWeekly::Friday);
    mwf.SetSpanWeeks(2);
    mwf.SetDateStart(PlannerDate(2024, 3, 4));
    // Friday the 8th is the last selected day of its week, so the two-week interval applies from
    // that week's Monday: 4 + 14 = 18.
    EXPECT_EQ("2024-03-18", PlannerIso(mwf.GetNextOccurrence(PlannerDate(2024, 3, 8))));
    EXPECT_EQ(3u, mwf.GetDaysCount());
    EXPECT_EQ(1u, mwf.GetFirstDay());
    EXPECT_EQ(16u, mwf.GetLastDay());
    // The search goes from Monday to the next selected day, Wednesday, and after Friday it wraps
    // round to Monday.
    EXPECT_EQ(4u, mwf.GetNextDay(1));
    EXPECT_EQ(1u, mwf.GetNextDay(16));
    // Days are numbered from 1 for Sunday. The last entry, 0, is no weekday and gives the Monday
    // bit.
    const int dows[] = {1, 2, 3, 4, 5, 6, 7, 0};
    const DWORD bits[] = {64, 1, 2, 4, 8, 16, 32, 1};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(bits[i], CRuzaRecurrenceRuleWeekly::DayOfWeekToDayBit(dows[i]));
    EXPECT_EQ(1, CRuzaRecurrenceRuleWeekly::DayBitToDayOfWeek(64));
    // Mask 3 holds two days, so there is no single day to name and the answer is 0.
    EXPECT_EQ(0, CRuzaRecurrenceRuleWeekly::DayBitToDayOfWeek(3));
}

TEST(PlannerRuleKinds, MonthlyAndYearlyClampToTheMonthsEnd) {
    CRuzaRecurrenceRuleMonthly day31;
    day31.SetDay(31);
    day31.SetDateStart(PlannerDate(2023, 1, 31));
    // The day is cut to 28 for February only. March returns to 31, so each month starts from the
    // day asked for and not from the previous occurrence.
    EXPECT_EQ((std::vector<std::string>{"2023-01-31", "2023-02-28", "2023-03-31", "2023-04-30"}), PlannerWalkIso(day31, 4));
    CRuzaRecurrenceRuleMonthly lastWeekday;  // March 2024 ends on a Sunday
    lastWeekday.SetType(1);
    lastWeekday.SetDayTypeWhich(4);
    lastWeekday.SetDayType(1);
    // The 31st is a Sunday and the 30th a Saturday, which leaves Friday the 29th as the last
    // weekday.
    EXPECT_EQ(29, lastWeekday.GetDay(3, 2024));
    CRuzaRecurrenceRuleMonthly secondWeekend;  // September 2024 begins on a Sunday
    secondWeekend.SetType(1);
    secondWeekend.SetDayTypeWhich(1);
    secondWeekend.SetDayType(2);
    // Single days are counted, not whole weekends: Sunday the 1st is the first weekend day and
    // Saturday the 7th the second.
    EXPECT_EQ(7, secondWeekend.GetDay(9, 2024));
    CRuzaRecurrenceRuleYearly leap;
    leap.SetMonth(2);
    leap.SetDay(29);
    leap.SetDateStart(PlannerDate(2024, 2, 29));
    // The 29th comes back in 2028, so the years between have not changed the stored day.
    EXPECT_EQ((std::vector<std::string>{"2024-02-29", "2025-02-28", "2026-02-28", "2027-02-28", "2028-02-29"}),
              PlannerWalkIso(leap, 5));
}

TEST(PlannerRuleKinds, FirstOccurrenceAndLimitDate) {
    CRuzaRecurrenceRuleDaily rule;
    rule.SetSpanDays(3);
    rule.SetDateStart(PlannerDate(2024, 1, 1));
    rule.SetLimitType(2);
    rule.SetLimitDate(PlannerDate(2024, 1, 10));  // an occurrence's own date
    // The end date is inclusive: the occurrence on 10 January still belongs to the series.
    EXPECT_EQ((std::vector<std::string>{"2024-01-01", "2024-01-04", "2024-01-07", "2024-01-10"}), PlannerWalkIso(rule, 10));
    const COleDateTime empty;
    // A date before the start gives the empty date and not the start itself, and so does a date
    // past the end.
    EXPECT_TRUE(OleDateTimeEquals(empty, rule.GetFirstOccurrence(PlannerDate(2023, 12, 31))));
    EXPECT_TRUE(OleDateTimeEquals(empty, rule.GetFirstOccurrence(PlannerDate(2024, 1, 11))));
    EXPECT_EQ("2024-01-01", PlannerIso(rule.GetFirstOccurrence(PlannerDate(2024, 1, 1))));
    // The search goes forward from the date given: noon on the 5th lies between the 4th and the
    // 7th.
    EXPECT_EQ("2024-01-07", PlannerIso(rule.GetFirstOccurrence(PlannerDate(2024, 1, 5, 12, 0, 0))));
    EXPECT_TRUE(OleDateTimeEquals(empty, rule.GetNextOccurrence(PlannerDate(2023, 6, 1))));
}

TEST(PlannerRuleKinds, KeptAsAskedTheFirstOccurrenceComesWithCountZeroOrAnEarlyEnd) {
    CRuzaRecurrenceRuleDaily zero;
    zero.SetDateStart(PlannerDate(2024, 1, 1));
    zero.SetLimitType(1);
    zero.SetLimitCount(0);
    // The limits govern only the occurrences after the first, so neither a count of zero nor an
    // end date in the past gives an empty series.
    EXPECT_EQ((std::vector<std::string>{"2024-01-01"}), PlannerWalkIso(zero, 10));
    CRuzaRecurrenceRuleDaily early;
    early.SetDateStart(PlannerDate(2024, 1, 1));
    early.SetLimitType(2);
    early.SetLimitDate(PlannerDate(2023, 1, 1));
    EXPECT_EQ((std::vector<std::string>{"2024-01-01"}), PlannerWalkIso(early, 10));
}

TEST(PlannerRuleMended, DailyAndWeeklyIntervalsBelowOneCountAsOne) {
    for (int bad : {0, -5}) {
        SCOPED_TRACE(bad);
        CRuzaRecurrenceRuleDaily daily;
        daily.SetSpanDays(bad);
        daily.SetDateStart(PlannerDate(2024, 1, 1));
        EXPECT_EQ((std::vector<std::string>{"2024-01-01", "2024-01-02", "2024-01-03"}), PlannerWalkIso(daily, 3));
        CRuzaRecurrenceRuleWeekly weekly;
        weekly.SetSpanWeeks(bad);
        weekly.SetDateStart(PlannerDate(2024, 1, 1));
        // No days are selected here, and the dates that come back are Mondays, the weekday of the
        // start.
        EXPECT_EQ((std::vector<std::string>{"2024-01-01", "2024-01-08", "2024-01-15"}), PlannerWalkIso(weekly, 3));
        // The first-occurrence search ends too.
        EXPECT_EQ("2024-01-22", PlannerIso(weekly.GetFirstOccurrence(PlannerDate(2024, 1, 20))));
    }
}

// The mask is stored as given; bits past Sunday select no day. A mask of
// those alone under a count limit has nothing to count: no occurrence.
TEST(PlannerRuleMended, WeeklyMaskKeepsBitsPastSunday) {
    CRuzaRecurrenceRuleWeekly weekly;
    weekly.SetDays(CRuzaRecurrenceRuleWeekly::Tuesday | 0x100);
    EXPECT_EQ((DWORD)(CRuzaRecurrenceRuleWeekly::Tuesday | 0x100), weekly.GetDays());
    // The extra bit is stored but not counted. Counting it would make the series spend its limit
    // on a day that never comes.
    EXPECT_EQ(1u, weekly.GetDaysCount());
    CRuzaRecurrenceRuleWeekly none;
    none.SetDays(0x180);
    EXPECT_EQ(0x180u, none.GetDays());
    EXPECT_EQ(0u, none.GetDaysCount());
    none.SetDateStart(PlannerDate(2024, 1, 1));
    none.SetLimitType(CRuzaRecurrenceBaseRule::LimitCount);
    none.SetLimitCount(3);
    EXPECT_TRUE(OleDateTimeEquals(COleDateTime(), none.GetNextOccurrence(PlannerDate(2024, 1, 1))));
}

// A monthly interval below 1 advances no month and takes day 0: the next
// occurrence is an invalid date, under a count limit too, and the walk ends.
TEST(PlannerRuleKinds, MonthlyIntervalBelowOneEndsTheSeries) {
    for (int bad : {0, -5}) {
        for (int type : {0, 1}) {
            SCOPED_TRACE(testing::Message() << bad << " kind " << type);
            CRuzaRecurrenceRuleMonthly monthly;
            // The two monthly types keep separate intervals with separate setters, so the bad
            // value has to go to the one in use.
            monthly.SetType(type);
            if (type == 0)
                monthly.SetSpanMonths(bad);
            else
                monthly.SetSpanMonthsType(bad);
            monthly.SetDateStart(PlannerDate(2024, 1, 1));
            monthly.SetLimitType(1);
            monthly.SetLimitCount(3);
            // This end is an invalid date and not the empty one, so code that walks a series has
            // to test for both.
            EXPECT_EQ(COleDateTime::invalid, monthly.GetNextOccurrence(PlannerDate(2024, 1, 1)).GetStatus());
            EXPECT_EQ((std::vector<std::string>{"2024-01-01"}), PlannerWalkIso(monthly, 10));
        }
    }
}

TEST(PlannerRuleMended, MasksMonthsCountsAndLongIntervalsStayInRange) {
    CRuzaRecurrenceRuleWeekly weekly;
    weekly.SetDays(CRuzaRecurrenceRuleWeekly::Wednesday);
    weekly.SetDateStart(PlannerDate(2024, 1, 3));
    weekly.SetLimitType(1);
    // The largest 32-bit count must not overflow when it is turned into weeks or days. Five steps
    // are enough to see a series that ended early.
    weekly.SetLimitCount(0x7FFFFFFF);
    EXPECT_EQ((size_t)5, PlannerWalk(weekly, 5).size());
    CRuzaRecurrenceRuleYearly month13;
    month13.SetMonth(13);
    month13.SetDateStart(PlannerDate(2024, 1, 1));
    month13.CorrectStart();
    // No year has a month 13, so the rule answers with the empty date, and correcting the start
    // before that has to return too.
    EXPECT_TRUE(OleDateTimeEquals(COleDateTime(), month13.GetNextOccurrence(PlannerDate(2024, 1, 1))));
    // A large count of a long interval does not wrap into an early end.
    CRuzaRecurrenceRuleDaily daily;
    // The step is about 274 years, so three dates fit between 1900 and 9999, while count times
    // interval is far beyond 32 bits.
    daily.SetSpanDays(100000);
    daily.SetDateStart(PlannerDate(1900, 1, 1));
    daily.SetLimitType(1);
    daily.SetLimitCount(0x7FFFFFFF);
    EXPECT_EQ((size_t)3, PlannerWalk(daily, 3).size());
    // A huge monthly interval jumps past the calendar: the series ends.
    CRuzaRecurrenceRuleMonthly monthly;
    monthly.SetSpanMonths(0x7FFFFFFF);
    monthly.SetDateStart(PlannerDate(2024, 1, 1));
    // Here the end is the empty date, unlike the invalid date that an interval below one gives.
    EXPECT_TRUE(OleDateTimeEquals(COleDateTime(), monthly.GetNextOccurrence(PlannerDate(2024, 1, 1))));
    // Day-of-kind series end on their count.
    CRuzaRecurrenceRuleMonthly kind1;
    kind1.SetType(1);
    kind1.SetDayType(3);
    kind1.SetDateStart(PlannerDate(2024, 1, 1));
    kind1.SetLimitType(1);
    kind1.SetLimitCount(2);
    EXPECT_EQ((size_t)2, PlannerWalk(kind1, 10).size());
    CRuzaRecurrenceRuleYearly yearly1;
    yearly1.SetType(1);
    yearly1.SetDayType(9);
    yearly1.SetDateStart(PlannerDate(2024, 1, 1));
    yearly1.SetLimitType(1);
    yearly1.SetLimitCount(3);
    EXPECT_EQ((size_t)3, PlannerWalk(yearly1, 10).size());
}

TEST(PlannerRuleValues, PropertiesCopiesAndEquality) {
    CRuzaRecurrenceRuleMonthly rule;
    rule.SetType(1);
    rule.SetDayTypeWhich(2);
    rule.SetDayType(5);
    rule.SetSpanMonthsType(3);
    rule.SetDateStart(PlannerDate(2024, 5, 1));
    rule.SetTimeInterval(COleDateTimeSpan(0, 9, 0, 0), COleDateTimeSpan(0, 10, 30, 0));
    rule.SetRuleID(3);
    // The copy comes back as the base class, so its real class is checked before the cast further
    // down.
    std::unique_ptr<CRuzaRecurrenceBaseRule> copy(rule.CreateCopy());
    ASSERT_TRUE(copy->IsKindOf(RUNTIME_CLASS(CRuzaRecurrenceRuleMonthly)));
    EXPECT_TRUE(rule.IsEqual(*copy));
    // One changed field in the copy is enough to break equality, and the original keeps its own
    // value.
    static_cast<CRuzaRecurrenceRuleMonthly*>(copy.get())->SetDayType(6);
    EXPECT_TRUE(rule.IsNotEqual(*copy));
    // Another class with the same id and other values.
    CRuzaRecurrenceRuleYearly yearly;
    // With equal ids the comparison cannot be decided by the id alone.
    yearly.SetRuleID(3);
    EXPECT_FALSE(rule.IsEqual(yearly));
    CRuzaAppointmentPropertyList list;
    rule.GetProperties(list);
    // The number covers every value the rule exports, so a newly exported value has to be added
    // here.
    EXPECT_EQ(12, list.GetCount());
    // A value of another class under an id is skipped, a wrong type raises.
    CRuzaRecurrenceRuleWeekly weekly;
    CRuzaAppointmentPropertyList props;
    // The text cannot be converted to a number, and the error passes through to the caller.
    props.Add(107, new CRuzaAppointmentProperty(CString(_T("x"))));
    EXPECT_THROW(weekly.SetProperties(props), _com_error);
}

TEST(PlannerRuleRegistrator, TakesRuleClassesOnly) {
    // A local object keeps these entries out of the shared instance that the next test counts.
    CRuzaRecurrenceRuleRegistrator registrator;
    EXPECT_FALSE(registrator.RegisterRule(nullptr));
    EXPECT_FALSE(registrator.RegisterRule(RUNTIME_CLASS(CRuzaAppointmentProperty)));
    EXPECT_TRUE(registrator.RegisterRule(RUNTIME_CLASS(CRuzaRecurrenceRuleDaily)));
    // Registering a class again succeeds and adds a second entry, which is why the size is 2
    // although the class is the same.
    EXPECT_TRUE(registrator.RegisterRule(RUNTIME_CLASS(CRuzaRecurrenceRuleDaily)));
    EXPECT_EQ(2, registrator.GetRules().GetSize());
}

TEST(PlannerRuleRegistrator, EachPlannerControlRegistersTheFourRules) {
    // The shared instance may already hold rules from other controls in this process, so the test
    // compares against the size before and not against a fixed number.
    const INT_PTR before = CRuzaRecurrenceRuleRegistrator::GetInstance().GetRules().GetSize();
    CRuzaPlannerManagerCtrl ctrl;
    const auto& rules = CRuzaRecurrenceRuleRegistrator::GetInstance().GetRules();
    ASSERT_EQ(before + 4, rules.GetSize());
    // The order counts too: the daily rule is the first of the four new entries and the yearly
    // rule the last.
    EXPECT_EQ(RUNTIME_CLASS(CRuzaRecurrenceRuleDaily), rules[before]);
    EXPECT_EQ(RUNTIME_CLASS(CRuzaRecurrenceRuleYearly), rules[before + 3]);
    EXPECT_FALSE(CRuzaPlannerManagerCtrl::RegisterRule(RUNTIME_CLASS(CRuzaPlannerManagerCtrl)));
}
