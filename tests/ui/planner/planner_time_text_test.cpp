// The planner's time and date texts in the user's locale, and its small
// date helpers.
#include "PlannerTestSupport.h"

#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaPlannerTime.h"
#include "ui/planner/RuzaPlannerView.h"

#include "core/nls.h"

#include <gtest/gtest.h>

namespace {
// Compares the planner's formatted times and date ranges with literal strings, and its date
// helpers with known numbers. The text tests load a whole locale table or override single locale
// values, and the formatting functions then read that shared state. The fixture therefore resets
// the locale before and after each test, so no override reaches the next one. The helper tests set
// no locale and do without the fixture.
class PlannerTimeTextTest : public testing::Test {
protected:
    void SetUp() override { TavResetLocale(); }
    void TearDown() override { TavResetLocale(); }
};
}  // namespace

TEST_F(PlannerTimeTextTest, FormatTimeInEachLocaleTable) {
    struct Case {
        LCID lcid;
        const wchar_t* morning;    // 09:05, no seconds
        const wchar_t* afternoon;  // 15:40:30, with seconds
        const wchar_t* range;      // 5 January 10:00 to 6 January 11:00
    } cases[] = {
        {0x0409, L"9:05AM", L"3:40:30PM", L"Jan 5   10:00AM - Jan 6   11:00AM"},
        {0x0407, L"09:05", L"15:40:30", L"05 Jan   10:00 - 06 Jan   11:00"},
        {0x040C, L"09:05", L"15:40:30", L"05 janv.   10:00 - 06 janv.   11:00"},
        // The Japanese table: 12-hour clock with the marker before the time.
        {0x0411, L"\u5348\u524D9:05", L"\u5348\u5F8C3:40:30", L"1 05   \u5348\u524D10:00 - 1 06   \u5348\u524D11:00"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(TavSetDefaultLocale(c.lcid));
        // Prints the id in decimal on a failure, so 0x0409 shows as 1033.
        SCOPED_TRACE(c.lcid);
        EXPECT_STREQ(c.morning, (LPCTSTR)FormatTime(PlannerDate(2024, 1, 5, 9, 5, 0), TIME_NOSECONDS, FALSE));
        EXPECT_STREQ(c.afternoon, (LPCTSTR)FormatTime(PlannerDate(2024, 1, 5, 15, 40, 30), 0, FALSE));
        // The range lasts 25 hours, long enough for the finish date to be written as well.
        EXPECT_STREQ(c.range, (LPCTSTR)CRuzaPlannerView::FormatDateRange(PlannerDate(2024, 1, 5, 10, 0), PlannerDate(2024, 1, 6, 11, 0)));
    }
}

TEST_F(PlannerTimeTextTest, PictureFollowsOverriddenLocaleValues) {
    const COleDateTime t = PlannerDate(2024, 1, 5, 9, 5, 0);
    struct Case {
        LCTYPE type;
        const wchar_t* value;
        const wchar_t* expected;
    } cases[] = {
        {LOCALE_ITIME, L"1", L"9:05"},
        {LOCALE_ITLZERO, L"1", L"09:05AM"},
        {LOCALE_ITIMEMARKPOSN, L"1", L"AM9:05"},
        {LOCALE_ITIMEMARKPOSN, L"2", L"9:05"},  // neither before nor after: left out
        {LOCALE_S1159, L"", L"9:05"},
        {LOCALE_STIME, L".", L"9.05AM"},
        // Read whole: a longer value still starts with its flag.
        {LOCALE_ITIME, L"10", L"9:05"},
        {LOCALE_ITLZERO, L"10", L"09:05AM"},
    };
    for (const Case& c : cases) {
        // Each override must act alone. If the 24-hour value of the first case stayed set, the
        // second would give 09:05 and not 09:05AM.
        TavResetLocale();
        TavSetLocaleValue(LOCALE_USER_DEFAULT, c.type, c.value);
        EXPECT_STREQ(c.expected, (LPCTSTR)FormatTime(t, TIME_NOSECONDS, FALSE)) << c.type << " " << c.value;
    }
    TavResetLocale();
    // On the 12-hour clock noon and the hour after midnight both show as 12, never as 0.
    EXPECT_STREQ(L"12:00PM", (LPCTSTR)FormatTime(PlannerDate(2024, 1, 5, 12, 0, 0), TIME_NOSECONDS, FALSE));
    EXPECT_STREQ(L"12:30AM", (LPCTSTR)FormatTime(PlannerDate(2024, 1, 5, 0, 30, 0), TIME_NOSECONDS, FALSE));
    // Leaving out the minutes takes the separator with them.
    EXPECT_STREQ(L"9AM", (LPCTSTR)FormatTime(t, TIME_NOMINUTESORSECONDS, FALSE));
    // Forcing the 24-hour clock drops the marker, but the missing leading zero still follows the
    // locale.
    EXPECT_STREQ(L"9:05", (LPCTSTR)FormatTime(t, TIME_NOSECONDS | TIME_FORCE24HOURFORMAT, FALSE));
    EXPECT_STREQ(L"9:05:00 AM", (LPCTSTR)FormatTime(t, 0, TRUE));  // the locale's own picture
    COleDateTime bad;
    bad.SetStatus(COleDateTime::invalid);
    EXPECT_STREQ(L"", (LPCTSTR)FormatTime(bad, TIME_NOSECONDS, FALSE));
}

TEST_F(PlannerTimeTextTest, DateRangeShowsTheFinishDateOnlyForADayOrMore) {
    // Puts the day before the month, and the next line drops its leading zero. The table's own
    // form would be Jan 5.
    TavSetLocaleValue(LOCALE_USER_DEFAULT, LOCALE_IDATE, L"1");
    TavSetLocaleValue(LOCALE_USER_DEFAULT, LOCALE_IDAYLZERO, L"0");
    EXPECT_STREQ(L"5 Jan   10:00AM - 11:00AM",
                 (LPCTSTR)CRuzaPlannerView::FormatDateRange(PlannerDate(2024, 1, 5, 10, 0), PlannerDate(2024, 1, 5, 11, 0)));
    // Exactly 24 hours already counts as a day, so the finish date appears.
    EXPECT_STREQ(L"5 Jan   10:00AM - 6 Jan   10:00AM",
                 (LPCTSTR)CRuzaPlannerView::FormatDateRange(PlannerDate(2024, 1, 5, 10, 0), PlannerDate(2024, 1, 6, 10, 0)));
}

TEST(PlannerDateHelpers, MinutesWeekStartsRoundingAndDays) {
    const int settings[] = {0, 1, 5, 10, 11, -1};
    // The settings 0 to 10 pick a step; 11 and -1 lie outside and fall back to 60 minutes.
    const int minutes[] = {60, 30, 6, 1, 60, 60};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(minutes[i], TimeDeltaToMinutes(settings[i]));
    const COleDateTime sunday = PlannerDate(2024, 3, 10, 15, 30);
    EXPECT_TRUE(sunday == GetWeekStart(sunday, 1));
    // With 2 the week begins on Monday, so Sunday 10 March goes back six days to 4 March, and the
    // time 15:30 is kept.
    EXPECT_TRUE(PlannerDate(2024, 3, 4, 15, 30) == GetWeekStart(sunday, 2));
    const double xs[] = {2.5, 2.4, -0.5, -1.7};
    // Halves go up, also below zero, as with the floor of x + 0.5: -0.5 gives 0 and -1.7 gives -2.
    const int rounded[] = {3, 2, 0, -2};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rounded[i], RoundToInt(xs[i]));
    EXPECT_TRUE(IsOneDay(PlannerDate(2024, 3, 1, 10, 0), PlannerDate(2024, 3, 1, 23, 59)));
    // Same day and month but another year, so the year has to be compared too.
    EXPECT_FALSE(IsOneDay(PlannerDate(2024, 3, 1), PlannerDate(2023, 3, 1)));
    EXPECT_FALSE(IsOneDay(PlannerDate(2024, 3, 1), PlannerDate(2024, 3, 2)));
}

TEST(PlannerDateHelpers, WhichDaysAnAppointmentOccupies) {
    CRuzaAppointment late, allDay, zero;
    late.SetInterval(PlannerDate(2024, 3, 3, 22, 0), PlannerDate(2024, 3, 4, 0, 0));
    allDay.SetAllDay(TRUE);
    allDay.SetInterval(PlannerDate(2024, 3, 3), PlannerDate(2024, 3, 5));
    // Starts and finishes at the same midnight. It still occupies 4 March, although the midnight
    // finish of the late one does not count there.
    zero.SetInterval(PlannerDate(2024, 3, 4), PlannerDate(2024, 3, 4));
    struct Case {
        const CRuzaAppointment* app;
        int day;
        BOOL in;
    } cases[] = {{&late, 3, TRUE}, {&late, 4, FALSE}, {&allDay, 3, TRUE}, {&allDay, 4, TRUE}, {&allDay, 5, TRUE},
                 {&allDay, 6, FALSE}, {&zero, 4, TRUE}, {&zero, 3, FALSE}};
    // Asked at noon, yet the one starting at 22:00 is in on 3 March: the day decides, not the time
    // passed.
    for (const Case& c : cases) EXPECT_EQ(c.in, CRuzaPlannerView::IsAppointmentInDate(c.app, PlannerDate(2024, 3, c.day, 12, 0))) << c.day;
}

// An appointment's time texts are made when its interval changes, in the
// locale of that moment.
TEST_F(PlannerTimeTextTest, AppointmentTimeTextsAreMadeWhenTheIntervalChanges) {
    CRuzaAppointment app;
    app.SetInterval(PlannerDate(2024, 1, 5, 9, 5, 0), PlannerDate(2024, 1, 5, 15, 40, 0));
    // Set after the interval, so the two checks below still expect the 12-hour texts.
    TavSetLocaleValue(LOCALE_USER_DEFAULT, LOCALE_ITIME, L"1");
    EXPECT_STREQ(L"9:05am", (LPCTSTR)app.GetStartTimeText());
    EXPECT_STREQ(L"3:40pm", (LPCTSTR)app.GetFinishTimeText());
    // The start stays the same and only the finish moves. The new finish text now comes out in
    // 24-hour form.
    app.SetInterval(PlannerDate(2024, 1, 5, 9, 5, 0), PlannerDate(2024, 1, 5, 15, 45, 0));
    EXPECT_STREQ(L"15:45", (LPCTSTR)app.GetFinishTimeText());
}
